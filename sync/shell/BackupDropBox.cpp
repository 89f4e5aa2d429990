#include "sync/shell/BackupDropBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

#include "common/FuncoesIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/http/HttpClient.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "sync/shell/BackupFtp.h"

namespace bkp {

namespace {

const QString kSecao = QStringLiteral("DROPBOX");
const QString kAreaLog = QStringLiteral("BKP_FTP\\");

QString comBarra(QString s) {
  s = s.trimmed();
  if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
  return s;
}

}  // namespace

ConfigDropBox LerConfigDropBox() {
  ini::IniFile ini(ArquivoConfig());
  ConfigDropBox c;
  c.api = comBarra(ini.ReadString(kSecao, QStringLiteral("API"), c.api));
  c.conteudo = comBarra(ini.ReadString(kSecao, QStringLiteral("CONTEUDO"), c.conteudo));
  c.clientId = ini.ReadString(kSecao, QStringLiteral("CLIENT_ID"), QString()).trimmed();
  c.clientSecret = seg::LerSegredo(ini.ReadString(kSecao, QStringLiteral("CLIENT_SECRET"), QString()));
  c.refreshToken = seg::LerSegredo(ini.ReadString(kSecao, QStringLiteral("REFRESH_TOKEN"), QString()));
  c.caFile = ini.ReadString(kSecao, QStringLiteral("CA_FILE"), QString());
  return c;
}

void GravarConfigDropBox(const ConfigDropBox& c) {
  ini::IniFile ini(ArquivoConfig());
  ini.WriteString(kSecao, QStringLiteral("API"), c.api);
  ini.WriteString(kSecao, QStringLiteral("CONTEUDO"), c.conteudo);
  ini.WriteString(kSecao, QStringLiteral("CLIENT_ID"), c.clientId);
  ini.WriteString(kSecao, QStringLiteral("CLIENT_SECRET"), seg::GuardarSegredo(c.clientSecret));
  ini.WriteString(kSecao, QStringLiteral("REFRESH_TOKEN"), seg::GuardarSegredo(c.refreshToken));
  ini.WriteString(kSecao, QStringLiteral("CA_FILE"), c.caFile);
}

QString TBackupDropBoxAcessConfiguracao::Arquivo() { return QDir(app::workDir()).filePath(QStringLiteral("DropBox.ini")); }

TBackupDropBoxAcessConfiguracao::TBackupDropBoxAcessConfiguracao() {
  ini::IniFile ini(Arquivo());
  QString token;
  // An entry that cannot be opened counts as absent.
  if (!seg::AbrirSegredo(ini.ReadString(QStringLiteral("TOKEN"), QStringLiteral("TOKEN"), QString()), token)) token.clear();
  Access_token = token;
  expires_in = ini.ReadDateTime(QStringLiteral("TOKEN"), QStringLiteral("EXPIRES_IN"), app::agora());
  ControleBKP = ini.ReadString(QStringLiteral("BKP"), QStringLiteral("CONTROLE_BKP"), QString());
}

void TBackupDropBoxAcessConfiguracao::Gravar() const {
  ini::IniFile ini(Arquivo());
  ini.WriteString(QStringLiteral("TOKEN"), QStringLiteral("TOKEN"), seg::GuardarSegredo(Access_token));
  ini.WriteDateTime(QStringLiteral("TOKEN"), QStringLiteral("EXPIRES_IN"), expires_in);
  ini.WriteString(QStringLiteral("BKP"), QStringLiteral("CONTROLE_BKP"), ControleBKP);
}

TBackUpDropBox::TBackUpDropBox(db::Connection& conexao, ConfigDropBox config)
    : conexao_(conexao), config_(std::move(config)) {}

bool TBackUpDropBox::RefreshToken() {
  const QDateTime agora = app::agora();
  if (!configuracao_.Access_token.isEmpty() && agora <= configuracao_.expires_in) return true;
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
  q.addQueryItem(QStringLiteral("client_id"), config_.clientId);
  q.addQueryItem(QStringLiteral("client_secret"), config_.clientSecret);
  q.addQueryItem(QStringLiteral("refresh_token"), config_.refreshToken);
  http::Request r;
  r.method = "POST";
  r.url = config_.api + QStringLiteral("oauth2/token?") + q.toString(QUrl::FullyEncoded);
  r.caFile = config_.caFile;
  ++pedidosToken_;
  const http::Response resposta = http::send(r);
  if (!resposta.ok()) {
    TFuncoesIFood::GravarLog(QStringLiteral("TBackUpDropBox.RefreshToken: %1").arg(resposta.answered() ? QString::number(resposta.status()) : resposta.error()), kAreaLog);
    return false;
  }
  const auto j = nlohmann::json::parse(resposta.body().toStdString(), nullptr, false);
  if (!j.is_object() || !j.contains("access_token") || !j["access_token"].is_string()) return false;
  configuracao_.Access_token = QString::fromStdString(j["access_token"].get<std::string>());
  const long long validade = j.contains("expires_in") && j["expires_in"].is_number_integer() ? j["expires_in"].get<long long>() : 0;
  configuracao_.expires_in = agora.addSecs(validade - 600);
  configuracao_.Gravar();
  return !configuracao_.Access_token.isEmpty();
}

bool TBackUpDropBox::UploadFile(const QString& arquivo) {
  const QString pasta = PastaDaEmpresa(conexao_);
  const QString local = QDir(QDir(app::workDir()).filePath(QStringLiteral("BKP_FTP"))).filePath(arquivo);
  QFile f(local);
  if (!f.open(QIODevice::ReadOnly)) return false;
  nlohmann::ordered_json arg;
  arg["autorename"] = false;
  arg["mode"] = "add";
  arg["mute"] = false;
  arg["path"] = (QLatin1Char('/') + pasta + QLatin1Char('/') + arquivo).toStdString();
  arg["strict_conflict"] = false;
  http::Request r;
  r.method = "POST";
  r.url = config_.conteudo + QStringLiteral("2/files/upload");
  r.caFile = config_.caFile;
  r.timeoutMs = 30 * 60 * 1000;
  r.headers = {{"Content-Type", "application/octet-stream"},
               {"Authorization", "Bearer " + configuracao_.Access_token.toUtf8()},
               {"Dropbox-API-Arg", QByteArray::fromStdString(arg.dump())}};
  r.body = f.readAll();
  const http::Response resposta = http::send(r);
  TFuncoesIFood::GravarLog(QStringLiteral("TBackUpDropBox.UploadFile REQUEST: ") + local, kAreaLog);
  TFuncoesIFood::GravarLog(QStringLiteral("TBackUpDropBox.UploadFile RESPONSE: ") + QString::fromUtf8(resposta.body()), kAreaLog);
  if (!resposta.ok() || resposta.body().isEmpty()) return false;
  QStringList lista = configuracao_.ControleBKP.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  lista << pasta + QLatin1Char('/') + arquivo;
  configuracao_.ControleBKP = lista.join(QLatin1Char(';'));
  configuracao_.Gravar();
  return true;
}

void TBackUpDropBox::DeleteFile() {
  QStringList lista = configuracao_.ControleBKP.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  while (lista.size() > 3) {
    http::Request r;
    r.method = "POST";
    r.url = config_.api + QStringLiteral("2/files/delete_v2");
    r.caFile = config_.caFile;
    r.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + configuracao_.Access_token.toUtf8()}};
    r.body = "{\"path\": " + QByteArray::fromStdString(nlohmann::json((QLatin1Char('/') + lista.first()).toStdString()).dump()) +
             "}\r\n";
    http::send(r);
    lista.removeFirst();
  }
  configuracao_.ControleBKP = lista.join(QLatin1Char(';'));
  configuracao_.Gravar();
}

bool ExisteCaixaFechado(db::Connection& conexao, const QDate& hoje, int* idCaixa) {
  const QString sql = QStringLiteral(
      "UPDATE CAIXA SET INTEGRADO = TRUE WHERE (ID_CAIXA, ID_EMPRESA) = ("
      "SELECT ID_CAIXA, ID_EMPRESA FROM CAIXA WHERE CAST(DATA_FECHAMENTO AS date) = :DATA AND INTEGRADO = FALSE "
      "ORDER BY DATA_FECHAMENTO, ID_CAIXA LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING ID_CAIXA");
  TFuncoesIFood::GravarLog(sql);
  db::Query q(&conexao);
  q.SQL.setText(sql);
  q.ParamByName(QStringLiteral("DATA")).setValue(hoje);
  q.Open();
  if (q.IsEmpty()) return false;
  if (idCaixa) *idCaixa = static_cast<int>(q.FieldByName(QStringLiteral("ID_CAIXA")).AsInteger());
  return true;
}

bool BackupDropBox(db::Connection& conexao, bool manual) {
  ExecucaoBackup execucao;
  if (!execucao.Tomada()) return false;  // the FTP run goes on; the next tick looks again
  int caixa = 0;
  if (!manual && !ExisteCaixaFechado(conexao, app::agora().date(), &caixa)) return false;
  TBackUpDropBox dropbox(conexao, LerConfigDropBox());
  const QString raiz = QDir(app::workDir()).filePath(QStringLiteral("BKP_FTP"));
  QString zip;
  try {
    zip = GerarArquivoBackup(conexao, raiz, NomeBackup(app::agora()));
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("Backup DropBox do caixa %1 não gerado: %2").arg(caixa).arg(QString::fromUtf8(e.what())), kAreaLog);
    throw;
  }
  if (!dropbox.RefreshToken()) return false;
  dropbox.UploadFile(QFileInfo(zip).fileName());
  dropbox.DeleteFile();
  return true;
}

}  // namespace bkp
