#include "sync/shell/BackupFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/FuncoesIFood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/DumpBanco.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"

namespace bkp {

namespace {

const QString kSecao = QStringLiteral("BACKUP_FTP");
const QString kAreaLog = QStringLiteral("BKP\\");
bool g_emAndamento = false;

}  // namespace

ftp::ConfigFtp LerConfigFtp() {
  ini::IniFile ini(ArquivoConfig());
  ftp::ConfigFtp c;
  c.servidor = ini.ReadString(kSecao, QStringLiteral("SERVIDOR"), QString()).trimmed();
  c.porta = ini.ReadInteger(kSecao, QStringLiteral("PORTA"), 21);
  c.usuario = ini.ReadString(kSecao, QStringLiteral("USUARIO"), QString());
  c.senha = seg::LerSegredo(ini.ReadString(kSecao, QStringLiteral("SENHA"), QString()));
  c.tls = ini.ReadInteger(kSecao, QStringLiteral("TLS"), 0) == 1;
  c.caFile = ini.ReadString(kSecao, QStringLiteral("CA_FILE"), QString());
  return c;
}

void GravarConfigFtp(const ftp::ConfigFtp& c) {
  ini::IniFile ini(ArquivoConfig());
  ini.WriteString(kSecao, QStringLiteral("SERVIDOR"), c.servidor);
  ini.WriteInteger(kSecao, QStringLiteral("PORTA"), c.porta);
  ini.WriteString(kSecao, QStringLiteral("USUARIO"), c.usuario);
  ini.WriteString(kSecao, QStringLiteral("SENHA"), seg::GuardarSegredo(c.senha));
  ini.WriteInteger(kSecao, QStringLiteral("TLS"), c.tls ? 1 : 0);
  ini.WriteString(kSecao, QStringLiteral("CA_FILE"), c.caFile);
}

QString PastaFerramentasPg() {
  return ini::IniFile(ArquivoConfig()).ReadString(kSecao, QStringLiteral("PGDUMP"), QString()).trimmed();
}

QString PastaRemota(const QString& fantasia) {
  return RemoverAcentos(fantasia.trimmed()).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString PastaDaEmpresa(db::Connection& conexao) {
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral("select emp_003 from empresas where emp_001 = 1"));
  q.Open();
  return PastaRemota(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("emp_003")).AsString());
}

QString LocalizarPgDump(db::Connection& conexao, const QString& pasta) {
  if (!pasta.isEmpty()) {
    const QString p = QDir(pasta).filePath(QStringLiteral("pg_dump"));
    return QFileInfo(p).isExecutable() ? p : QString();
  }
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral("select current_setting('server_version_num')::int / 10000 as versao"));
  q.Open();
  const int servidor = static_cast<int>(q.FieldByName(QStringLiteral("versao")).AsInteger());
  int melhor = 0;
  for (const QString& d : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const int v = d.toInt(&ok);
    if (ok && v >= servidor && v > melhor &&
        QFileInfo(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(v)).isExecutable())
      melhor = v;
  }
  return melhor ? QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(melhor) : QString();
}

ExecucaoBackup::ExecucaoBackup() {
  if (g_emAndamento) return;
  g_emAndamento = tomada_ = true;
}

ExecucaoBackup::~ExecucaoBackup() {
  if (tomada_) g_emAndamento = false;
}

bool ExecucaoBackup::EmAndamento() { return g_emAndamento; }

bool PassoAgendador(const std::optional<TBackupFtpConfig>& config, int& contador, bool& ativo, const QTime& agora,
                    const std::function<void()>& backup) {
  if (!config) return false;
  contador += 30;
  ativo = contador < 60;
  const QString minuto = agora.toString(QStringLiteral("HH:mm"));
  for (int n = 1; n <= 3; ++n) {
    const std::optional<THorario>& h = config->slot(n);
    if (ativo || !h || !h->ativo() || h->Hora != minuto) continue;
    backup();  // a failure raises before the counter starts again: the next tick of the minute retries
    ativo = true;
    contador = 0;
    return true;
  }
  return false;
}

QString NomeBackup(const QDateTime& momento) {
  return QStringLiteral("Backup_") + momento.toString(QStringLiteral("dd_MM_yyyy_HH_mm"));
}

QString GerarArquivoBackup(db::Connection& conexao, const QString& raiz, const QString& nome) {
  QDir().mkpath(raiz);
  DumpBanco d;
  d.pgDump = LocalizarPgDump(conexao, PastaFerramentasPg());
  if (d.pgDump.isEmpty()) throw std::runtime_error("pg_dump não encontrado (informe [BACKUP_FTP] PGDUMP em config.ini)");
  d.conexao = conexao.settings();
  d.formato = QStringLiteral("custom");
  d.objetosGrandes = true;
  d.arquivo = QDir(raiz).filePath(nome + QStringLiteral(".backup"));
  d.arquivoLog = QDir(raiz).filePath(nome + QStringLiteral(".log"));
  d.processarEventos = true;
  const ResultadoDump r = ExecutarPgDump(d);
  QFile::remove(d.arquivoLog);
  if (!r.ok()) {
    QFile::remove(d.arquivo);
    throw std::runtime_error(r.iniciou ? QStringLiteral("pg_dump terminou com o código %1").arg(r.codigoSaida).toStdString()
                                       : std::string("pg_dump não pôde ser iniciado"));
  }
  const QString zip = QDir(raiz).filePath(nome + QStringLiteral(".zip"));
  QFile::remove(zip);
  try {
    TFuncoesIFood f;
    f.CriarZipFile(zip, d.arquivo);
  } catch (...) {
    QFile::remove(d.arquivo);
    QFile::remove(zip);
    throw;
  }
  QFile::remove(d.arquivo);
  return zip;
}

// ---- FTP

TFTP::TFTP(db::Connection& conexao, ftp::ConfigFtp config, Registro log)
    : cliente_(std::move(config)), pasta_(PastaDaEmpresa(conexao)), log_(std::move(log)) {}

QStringList TFTP::Vencidos(const QStringList& nomes, const QString& pasta, const QDateTime& agora) {
  static const QRegularExpression backup(QStringLiteral("^Backup_(\\d{2}_\\d{2}_\\d{4})_(\\d{2}_\\d{2})"));
  QStringList r;
  for (const QString& n : nomes) {
    QString nome = n;
    if (nome.startsWith(pasta + QLatin1Char('/'))) nome = nome.mid(pasta.size() + 1);
    if (nome == QLatin1String(".") || nome == QLatin1String("..")) continue;
    const QRegularExpressionMatch m = backup.match(nome);
    if (!m.hasMatch()) continue;
    const QDateTime quando(QDate::fromString(m.captured(1), QStringLiteral("dd_MM_yyyy")),
                           QTime::fromString(m.captured(2), QStringLiteral("HH_mm")));
    if (quando.isValid() && quando.secsTo(agora) > 24 * 60 * 60) r << nome;
  }
  return r;
}

void TFTP::Conectar(const QDateTime& agora) {
  log_(QStringLiteral("Conectando no FTP"));
  QString erro;
  // An empty folder lists nothing, like a missing one: it is entered first
  // and made only when it cannot be.
  if (!cliente_.ExistePasta(pasta_, &erro)) {
    if (!cliente_.CriarPasta(pasta_, &erro))
      throw std::runtime_error(QStringLiteral("FTP: não foi possível criar a pasta %1: %2").arg(pasta_, erro).toStdString());
    return;
  }
  bool ok = false;
  const QStringList nomes = cliente_.Listar(pasta_, ok, &erro);
  if (!ok) throw std::runtime_error(QStringLiteral("FTP: %1").arg(erro).toStdString());
  for (const QString& n : Vencidos(nomes, pasta_, agora))
    if (!cliente_.Excluir(pasta_ + QLatin1Char('/') + n, &erro)) log_(QStringLiteral("Não excluído do FTP: %1 (%2)").arg(n, erro));
}

bool TFTP::EnviarArquivo(const QString& arquivo) {
  QString erro;
  if (cliente_.Enviar(arquivo, pasta_ + QLatin1Char('/') + QFileInfo(arquivo).fileName(), &erro)) {
    log_(QStringLiteral("Envio do BKP para o FTP Concluido..."));
    return true;
  }
  log_(erro);
  TFuncoesIFood::GravarLog(QStringLiteral("TFTP.EnviarArquivo: ") + erro);
  return false;
}

// ---- one run

TBackupFtp::TBackupFtp(db::Connection& conexao, ftp::ConfigFtp config)
    : conexao_(conexao), config_(std::move(config)), raiz_(QDir(app::workDir()).filePath(QStringLiteral("BKP_FTP"))) {}

void TBackupFtp::ExibirLog(const QString& texto) { TFuncoesIFood::GravarLog(texto, kAreaLog); }

void TBackupFtp::Execute() {
  TFuncoesIFood::DeleteFileOld(raiz_ + QLatin1Char('/'), 2, QStringLiteral("zip"));
  TFuncoesIFood::DeleteFileOld(QDir(app::workDir()).filePath(QStringLiteral("LOGS/BKP/")), 10, QStringLiteral("txt"));
  ExibirLog(QStringLiteral("iniciando BKP"));
  const QDateTime agora = app::agora();
  ExibirLog(QStringLiteral("Iniciando bkp da base de dados"));
  QString zip;
  try {
    zip = GerarArquivoBackup(conexao_, raiz_, NomeBackup(agora));
  } catch (const std::exception& e) {
    ExibirLog(QStringLiteral("BKP não gerado: ") + QString::fromUtf8(e.what()));
    throw;
  }
  ExibirLog(QStringLiteral("Compactação finalizada em : ") + zip);
  ExibirLog(QStringLiteral("Preparando para enviar arquivo para o FTP"));
  TFTP ftp(conexao_, config_, [this](const QString& t) { ExibirLog(t); });
  ftp.Conectar(agora);
  if (ftp.EnviarArquivo(zip)) {
    // Only what reached the server counts: Kestrova warns when this date is old.
    db::Query q(&conexao_);
    q.SQL.setText(QStringLiteral("UPDATE EMPRESAS SET DATA_ENVIO_FTP = :DATA WHERE EMP_001 = 1"));
    q.ParamByName(QStringLiteral("DATA")).setValue(agora.date());
    q.ExecSQL();
  }
  ExibirLog(QStringLiteral("Finalizado o envio do arquivo para FTP"));
  ExibirLog(QStringLiteral("BKP Finalizado"));
}

}  // namespace bkp
