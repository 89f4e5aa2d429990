/*
 * Backs the database up after a cash session was closed, or at once when asked by hand: it makes
 * an archive, sends it to Dropbox or else by FTP, and marks the session only after the sending
 * succeeded. A failed session is remembered in two variables of this namespace, with the time
 * before which it is not tried again; they live in memory, so a restart forgets them. The Dropbox
 * part works in a fixed order of token, upload and pruning, and keeps the token and the list of
 * sent files in DropBox.ini between runs.
 */
#include "sync/shell/BackupDropBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/FuncoesIFood.h"
#include "common/TAPI.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/SqlHelpers.h"
#include "sync/shell/BackupFtp.h"
#include "sync/shell/SegundoPlano.h"

namespace bkp {

namespace {

const QString kAreaLog = QStringLiteral("BKP_FTP\\");
// Until when a closing backup that failed waits before it is tried again,
// and its session: the next try takes it first, also once its day is over.
QDateTime g_proximaTentativa;
std::optional<CaixaFechado> g_pendente;

// The failed session still to send (none when it was marked meanwhile).
bool caixaPendente(db::Connection& conexao, CaixaFechado& caixa) {
  if (!g_pendente) return false;
  // The session may have been marked since it failed, so the table decides; once it no longer
  // matches, it is forgotten and the caller goes on to look for another.
  if (AbrirConsulta(conexao,
                    QStringLiteral("SELECT 1 FROM CAIXA WHERE ID_CAIXA = :ID AND ID_EMPRESA = :EMPRESA AND INTEGRADO = FALSE"),
                    ArrayDeVariant(g_pendente->idCaixa, g_pendente->idEmpresa))
          ->IsEmpty()) {
    g_pendente.reset();
    return false;
  }
  caixa = *g_pendente;
  return true;
}

void registrar(const QString& texto) { TFuncoesIFood::GravarLog(texto, kAreaLog); }

// The helper for one Dropbox call: its log area, the account's authorities.
void prepararApi(TAPI& api, const ConfigDropBox& c) {
  api.Dir_Log = kAreaLog;
  api.CaFile = AutoridadesBackup(c.caFile);
}

}  // namespace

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

// The token goes through GuardarSegredo, the counterpart of the AbrirSegredo in the constructor,
// so the two must change together; the same holds for the date format and ReadDateTime.
void TBackupDropBoxAcessConfiguracao::Gravar() const {
  ini::IniFile(Arquivo()).WriteValues(
      {{QStringLiteral("TOKEN"), QStringLiteral("TOKEN"), seg::GuardarSegredo(Access_token)},
       {QStringLiteral("TOKEN"), QStringLiteral("EXPIRES_IN"), expires_in.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))},
       {QStringLiteral("BKP"), QStringLiteral("CONTROLE_BKP"), ControleBKP}});
}

TBackUpDropBox::TBackUpDropBox(db::Connection& conexao, ConfigDropBox config)
    : conexao_(conexao), config_(std::move(config)) {}

// Sees to it that an access token is at hand, asking Dropbox for one only when the stored one is
// empty or past its time; UploadFile and DeleteFile then send it as it is.
bool TBackUpDropBox::RefreshToken() {
  const QDateTime agora = app::agora();
  if (!configuracao_.Access_token.isEmpty() && agora <= configuracao_.expires_in) return true;
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
  q.addQueryItem(QStringLiteral("client_id"), config_.clientId);
  q.addQueryItem(QStringLiteral("client_secret"), config_.clientSecret);
  q.addQueryItem(QStringLiteral("refresh_token"), config_.refreshToken);
  TAPI api;
  prepararApi(api, config_);
  api.Method = "POST";
  api.URL = config_.api + QStringLiteral("oauth2/token?") + q.toString(QUrl::FullyEncoded);
  ++pedidosToken_;
  const QString resposta = api.Consumir();
  if (resposta.isEmpty()) return false;  // the helper logged why
  // With exceptions switched off, unreadable text gives a discarded value, for which is_object is
  // false. On a const value the [] operator needs an existing key, so contains comes first.
  const auto j = nlohmann::json::parse(resposta.toStdString(), nullptr, false);
  if (!j.is_object() || !j.contains("access_token") || !j["access_token"].is_string()) {
    registrar(QStringLiteral("TBackUpDropBox.RefreshToken: resposta sem token de acesso"));
    return false;
  }
  configuracao_.Access_token = QString::fromStdString(j["access_token"].get<std::string>());
  const long long validade = j.contains("expires_in") && j["expires_in"].is_number_integer() ? j["expires_in"].get<long long>() : 0;
  // Ten minutes are taken off so that a token is renewed before it really ends: with 14400 seconds
  // at 12:00 the stored time is 15:50. Without a usable expires_in the result is 11:50, already
  // past, so the token serves this run and the next one asks again.
  configuracao_.expires_in = agora.addSecs(validade - 600);
  configuracao_.Gravar();
  return !configuracao_.Access_token.isEmpty();
}

// Takes a bare file name and looks for it in BKP_FTP under the working folder. RefreshToken must
// have succeeded on the same object first.
bool TBackUpDropBox::UploadFile(const QString& arquivo) {
  const QString pasta = PastaDaEmpresa(conexao_);
  const QString local = QDir(QDir(app::workDir()).filePath(QStringLiteral("BKP_FTP"))).filePath(arquivo);
  nlohmann::ordered_json arg;
  arg["autorename"] = false;
  // With add and no autorename, a different file already at that path makes the upload fail
  // instead of being replaced.
  arg["mode"] = "add";
  arg["mute"] = false;
  arg["path"] = (QLatin1Char('/') + pasta + QLatin1Char('/') + arquivo).toStdString();
  arg["strict_conflict"] = false;
  TAPI api;
  prepararApi(api, config_);
  api.URL = config_.conteudo + QStringLiteral("2/files/upload");
  api.ContentType = "application/octet-stream";
  api.CustomHeaders = {{"Authorization", "Bearer " + configuracao_.Access_token.toUtf8()},
                       {"Dropbox-API-Arg", QByteArray::fromStdString(arg.dump())}};
  // A dump of a busy restaurant takes its time over a shop's line.
  api.UploadTimeout = 30 * 60 * 1000;
  // The job uses api by reference, so api has to live until the job is done; the result handed
  // back here is what the rest of the method works on.
  const QString resposta = ExecutarEmSegundoPlano<QString>([&api, local] { return api.ConsumirUpload(local); });
  registrar(QStringLiteral("TBackUpDropBox.UploadFile REQUEST: ") + local);
  registrar(QStringLiteral("TBackUpDropBox.UploadFile RESPONSE: ") + resposta);
  // An empty answer counts as a failure, and the list of sent files stays as it was.
  if (resposta.isEmpty()) return false;
  QStringList lista = configuracao_.ControleBKP.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // Appended at the end and without the leading slash. DeleteFile relies on both: the order tells
  // it which file is the oldest, and it adds the slash itself.
  lista << pasta + QLatin1Char('/') + arquivo;
  configuracao_.ControleBKP = lista.join(QLatin1Char(';'));
  configuracao_.Gravar();
  return true;
}

// Keeps the three newest entries of the list: with a;b;c;d the loop runs once, asks for the
// deletion of a and leaves b;c;d. Files on the account that are not in the list are not touched.
void TBackUpDropBox::DeleteFile() {
  QStringList lista = configuracao_.ControleBKP.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  while (lista.size() > 3) {
    TAPI api;
    prepararApi(api, config_);
    api.Method = "POST";
    api.URL = config_.api + QStringLiteral("2/files/delete_v2");
    api.ContentType = "application/json";
    api.CustomHeaders = {{"Authorization", "Bearer " + configuracao_.Access_token.toUtf8()}};
    // The path goes through the JSON writer so that quotes and backslashes in it are escaped; the
    // object around it is plain text.
    api.Params = {QStringLiteral("{\"path\": ") +
                  QString::fromStdString(nlohmann::json((QLatin1Char('/') + lista.first()).toStdString()).dump()) +
                  QLatin1Char('}')};
    api.Consumir();
    lista.removeFirst();
  }
  configuracao_.ControleBKP = lista.join(QLatin1Char(';'));
  configuracao_.Gravar();
}

// Finds the earliest session closed on the given day that is still unmarked. Of two closed at
// 15:00 and 23:00 the first is returned until it is marked, then the second, so each run handles
// one. A null caixa just asks whether there is one; when nothing is found, caixa is left
// untouched.
bool ExisteCaixaFechado(db::Connection& conexao, const QDate& hoje, CaixaFechado* caixa) {
  const QString sql = QStringLiteral(
      "SELECT ID_CAIXA, ID_EMPRESA FROM CAIXA WHERE CAST(DATA_FECHAMENTO AS date) = :DATA AND INTEGRADO = FALSE "
      "ORDER BY DATA_FECHAMENTO, ID_CAIXA LIMIT 1");
  TFuncoesIFood::GravarLog(sql);
  db::Query q(&conexao);
  q.SQL.setText(sql);
  q.ParamByName(QStringLiteral("DATA")).setValue(hoje);
  q.Open();
  if (q.IsEmpty()) return false;
  if (caixa) {
    caixa->idCaixa = static_cast<int>(q.FieldByName(QStringLiteral("ID_CAIXA")).AsInteger());
    caixa->idEmpresa = static_cast<int>(q.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger());
  }
  return true;
}

// The company is part of the condition, as in caixaPendente, so the same ID_CAIXA in another
// company is not marked.
void MarcarCaixaIntegrado(db::Connection& conexao, const CaixaFechado& caixa) {
  ExecutarSQLParametros(conexao, QStringLiteral("UPDATE CAIXA SET INTEGRADO = TRUE WHERE ID_CAIXA = :ID AND ID_EMPRESA = :EMPRESA"),
                        ArrayDeVariant(caixa.idCaixa, caixa.idEmpresa));
}

// Both go together: a pause left standing would hold back the next closed session too.
void LimparPausaBackupCaixa() {
  g_proximaTentativa = QDateTime();
  g_pendente.reset();
}

namespace {

// One archive to Dropbox: token, upload, pruning. False with the reason.
bool enviarAoDropBox(db::Connection& conexao, const ConfigDropBox& config, const QString& zip, QString& erro) {
  TBackUpDropBox dropbox(conexao, config);
  if (!dropbox.RefreshToken()) {
    erro = QStringLiteral("token de acesso do Dropbox não obtido");
    return false;
  }
  // Only the name is passed on, so the archive has to lie in the BKP_FTP folder, where
  // BackupDropBox has it made.
  if (!dropbox.UploadFile(QFileInfo(zip).fileName())) {
    erro = QStringLiteral("o Dropbox não aceitou o arquivo");
    return false;
  }
  // Old copies go only after the new one has arrived, so a failed upload costs none of them.
  dropbox.DeleteFile();
  return true;
}

}  // namespace

// True only when an archive was sent and, for a closing, its session marked; false stands for
// nothing to do as well as for a failure. A manual run ignores sessions and the pause, and works
// only with Dropbox.
bool BackupDropBox(db::Connection& conexao, bool manual) {
  ExecucaoBackup execucao;
  if (!execucao.Tomada()) return false;  // the FTP run goes on; the next tick looks again
  const ConfigDropBox dropbox = LerConfigDropBox();
  const ftp::ConfigFtp ftp = LerConfigFtp();
  const bool paraDropBox = DropBoxConfigurado(dropbox);
  if (manual && !paraDropBox) {
    registrar(QStringLiteral("Backup DropBox: a conta do Dropbox não está configurada (Cadastros > Configurações)."));
    return false;
  }
  // Nowhere to send it: the closings stay unmarked until an account is given.
  if (!paraDropBox && !FtpConfigurado(ftp)) return false;
  const QDateTime inicio = app::agora();
  if (!manual && g_proximaTentativa.isValid() && inicio < g_proximaTentativa) return false;
  CaixaFechado caixa;
  // The failed session comes first, and the day's query runs only without one. A session closed at
  // 23:50 whose backup failed is thereby still taken after midnight, when the query looks at the
  // new day.
  if (!manual && !caixaPendente(conexao, caixa) && !ExisteCaixaFechado(conexao, inicio.date(), &caixa)) return false;
  const QString qual = manual ? QStringLiteral("Backup manual") : QStringLiteral("Backup do caixa %1").arg(caixa.idCaixa);
  // Dropbox wins when both are set up; FTP does not step in when a Dropbox upload fails.
  const QString destino = paraDropBox ? QStringLiteral("Dropbox") : QStringLiteral("FTP");
  QString erro;
  bool enviado = false;
  try {
    // Making the archive is inside the try too, so a failed dump ends in the same pause and log
    // line as a failed sending.
    const QString zip = GerarArquivoBackup(conexao, QDir(app::workDir()).filePath(QStringLiteral("BKP_FTP")), NomeBackup(inicio));
    enviado = paraDropBox ? enviarAoDropBox(conexao, dropbox, zip, erro)
                          : EnviarBackupAoFtp(conexao, ftp, zip, inicio, &registrar, &erro);
  } catch (const std::exception& e) {
    erro = QString::fromUtf8(e.what());
  }
  if (!enviado) {
    if (!manual) {
      // Counted from the end of the attempt and not from inicio, so a long upload does not use up
      // the pause. The constant is in minutes: a value of 10 would give 600 seconds.
      g_proximaTentativa = app::agora().addSecs(PausaNovaTentativaCaixa * 60);
      g_pendente = caixa;
    }
    registrar(QStringLiteral("%1 não enviado ao %2: %3").arg(qual, destino, erro) +
              (manual ? QString()
                      : QStringLiteral("; nova tentativa a partir de %1")
                            .arg(g_proximaTentativa.toString(QStringLiteral("dd/MM/yyyy hh:mm")))));
    return false;
  }
  if (!manual) {
    // Marking comes before clearing: if the update raises, whatever was remembered about a failed
    // session is still there.
    MarcarCaixaIntegrado(conexao, caixa);
    LimparPausaBackupCaixa();
  }
  registrar(QStringLiteral("%1 enviado ao %2").arg(qual, destino));
  return true;
}

}  // namespace bkp
