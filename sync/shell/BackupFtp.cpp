/*
 * Makes a zipped pg_dump of the database and delivers it to the company's folder on an FTP server.
 * PassoAgendador decides when a backup callback runs; TBackupFtp::Execute is one whole run: prune
 * local files, GerarArquivoBackup, then EnviarBackupAoFtp. The last reads the folder name on the
 * caller's thread, drives a TFTP object in the background (Conectar before EnviarArquivo, since it
 * makes the folder) and writes the sending date back on the caller's thread. Failures travel up as
 * exceptions. Execute does not take the process-wide flag itself; ExecucaoBackup is there for
 * that.
 */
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
#include "shell/DumpBanco.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"
#include "sync/shell/SegundoPlano.h"

namespace bkp {

namespace {

const QString kSecao = QStringLiteral("BACKUP_FTP");
const QString kAreaLog = QStringLiteral("BKP\\");
// A plain bool without a lock: ExecucaoBackup objects have to be created and destroyed on one
// thread.
bool g_emAndamento = false;

}  // namespace

QString PastaFerramentasPg() {
  return ini::IniFile(ArquivoConfig()).ReadString(kSecao, QStringLiteral("PGDUMP"), QString()).trimmed();
}

QString PastaRemota(const QString& fantasia) {
  // Trimming comes first so that outer blanks do not turn into underscores: " Pão Quente " becomes
  // "Pao_Quente".
  return RemoverAcentos(fantasia.trimmed()).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString PastaDaEmpresa(db::Connection& conexao) {
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral("select emp_003 from empresas where emp_001 = 1"));
  q.Open();
  return PastaRemota(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("emp_003")).AsString());
}

QString LocalizarPgDump(db::Connection& conexao, const QString& pasta) {
  // A configured folder is final: when it holds no executable pg_dump the answer is empty and
  // GerarArquivoBackup raises, without trying the system folders.
  if (!pasta.isEmpty()) {
    const QString p = QDir(pasta).filePath(QStringLiteral("pg_dump"));
    return QFileInfo(p).isExecutable() ? p : QString();
  }
  db::Query q(&conexao);
  // Integer division leaves the major version: 160004 / 10000 gives 16. It matters because pg_dump
  // refuses a server of a newer major version than its own.
  q.SQL.setText(QStringLiteral("select current_setting('server_version_num')::int / 10000 as versao"));
  q.Open();
  const int servidor = static_cast<int>(q.FieldByName(QStringLiteral("versao")).AsInteger());
  int melhor = 0;
  for (const QString& d : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    const int v = d.toInt(&ok);
    // Names that are not whole numbers fail toInt and are passed over. Versions compare as
    // numbers, so the listing order is irrelevant: with server 15 and folders 14, 16 and 17, 14 is
    // too old and 17 wins over 16 if its pg_dump is executable.
    if (ok && v >= servidor && v > melhor &&
        QFileInfo(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(v)).isExecutable())
      melhor = v;
  }
  return melhor ? QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(melhor) : QString();
}

ExecucaoBackup::ExecucaoBackup() {
  // When the flag is already held tomada_ stays false, so this object's destructor leaves the
  // holder's flag alone.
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
  // The counter and the flag belong to the caller and must survive between calls. After a run at
  // 10:00:05 the tick at 10:00:35 counts 30 and is blocked; the one at 10:01:05 counts 60 and is
  // free, but the minute is no longer 10:00, so the slot does not run twice.
  contador += 30;
  ativo = contador < 60;
  const QString minuto = agora.toString(QStringLiteral("HH:mm"));
  for (int n = 1; n <= 3; ++n) {
    const std::optional<THorario>& h = config->slot(n);
    // The hour is compared as text, so a slot must be zero-padded: "9:05" would not match "09:05".
    if (ativo || !h || !h->ativo() || h->Hora != minuto) continue;
    backup();  // a failure raises before the counter starts again: the next tick of the minute retries
    ativo = true;
    contador = 0;
    // Leaving at the first match means two slots with the same hour give one backup.
    return true;
  }
  return false;
}

QString NomeBackup(const QDateTime& momento) {
  // Vencidos parses this very pattern to tell an archive's age, so the two must change together.
  // The name stops at the minute: a retry within the same minute reuses it and replaces the
  // earlier zip.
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
    // A failed pg_dump can leave a partial file, which must not stay behind looking like a backup.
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
    // Neither the raw dump nor a half-written zip survives a failed compression; the original
    // exception goes on to the caller.
    QFile::remove(d.arquivo);
    QFile::remove(zip);
    throw;
  }
  QFile::remove(d.arquivo);
  return zip;
}

// ---- FTP

TFTP::TFTP(ftp::ConfigFtp config, QString pasta, Registro log)
    : cliente_(std::move(config)), pasta_(std::move(pasta)), log_(std::move(log)) {}

QStringList TFTP::Vencidos(const QStringList& nomes, const QString& pasta, const QDateTime& agora) {
  // Anchored at the start only, so any ending such as ".zip" is accepted, while files with other
  // names never match and are therefore never deleted.
  static const QRegularExpression backup(QStringLiteral("^Backup_(\\d{2}_\\d{2}_\\d{4})_(\\d{2}_\\d{2})"));
  QStringList r;
  for (const QString& n : nomes) {
    QString nome = n;
    // The folder is cut off because Conectar puts it in front again when deleting.
    if (nome.startsWith(pasta + QLatin1Char('/'))) nome = nome.mid(pasta.size() + 1);
    if (nome == QLatin1String(".") || nome == QLatin1String("..")) continue;
    const QRegularExpressionMatch m = backup.match(nome);
    if (!m.hasMatch()) continue;
    const QDateTime quando(QDate::fromString(m.captured(1), QStringLiteral("dd_MM_yyyy")),
                           QTime::fromString(m.captured(2), QStringLiteral("HH_mm")));
    // Strictly more than 86400 s: at 10:00 today an archive of 10:00 yesterday is kept, at 10:01
    // (86460 s) it goes. A name with an impossible date is kept too.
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
    // A folder just created has nothing to prune.
    return;
  }
  bool ok = false;
  const QStringList nomes = cliente_.Listar(pasta_, ok, &erro);
  if (!ok) throw std::runtime_error(QStringLiteral("FTP: %1").arg(erro).toStdString());
  // A file that cannot be deleted is only logged and does not stop the upload; its name still
  // marks it as expired at the next run.
  for (const QString& n : Vencidos(nomes, pasta_, agora))
    if (!cliente_.Excluir(pasta_ + QLatin1Char('/') + n, &erro)) log_(QStringLiteral("Não excluído do FTP: %1 (%2)").arg(n, erro));
}

bool TFTP::EnviarArquivo(const QString& arquivo, QString* erro) {
  QString motivo;
  if (cliente_.Enviar(arquivo, pasta_ + QLatin1Char('/') + QFileInfo(arquivo).fileName(), &motivo)) {
    log_(QStringLiteral("Envio do BKP para o FTP Concluido..."));
    return true;
  }
  log_(motivo);
  if (erro) *erro = motivo;
  return false;
}

namespace {

// What the upload thread hands back.
struct ResultadoEnvio {
  // Log lines are gathered here because the log callback may only be used on the caller's thread;
  // they come out together once the upload has ended.
  QStringList linhas;
  bool enviado = false;
  bool recusado = false;  // connected, the file refused
  QString erro;
};

}  // namespace

bool EnviarBackupAoFtp(db::Connection& conexao, const ftp::ConfigFtp& config, const QString& arquivo,
                       const QDateTime& agora, const Registro& log, QString* erro) {
  ftp::ConfigFtp conta = config;
  conta.caFile = AutoridadesBackup(conta.caFile);
  if (!conta.tls)
    log(QStringLiteral("ATENÇÃO: envio ao FTP sem criptografia ([BACKUP_FTP] TLS=0): a senha e o backup "
                       "trafegam em claro pela rede."));
  // Read before the background work starts, which then needs no database connection.
  const QString pasta = PastaDaEmpresa(conexao);
  // Everything is captured by value, so the thread shares no data with the caller.
  const ResultadoEnvio r = ExecutarEmSegundoPlano<ResultadoEnvio>([conta, pasta, arquivo, agora] {
    ResultadoEnvio e;
    TFTP ftp(conta, pasta, [&e](const QString& t) { e.linhas << t; });
    try {
      ftp.Conectar(agora);
    } catch (const std::exception& x) {
      e.erro = QString::fromUtf8(x.what());
      return e;
    }
    e.enviado = ftp.EnviarArquivo(arquivo, &e.erro);
    // Stays false when Conectar raised, so only a refused file also gets the line in the general
    // log.
    e.recusado = !e.enviado;
    return e;
  });
  for (const QString& l : r.linhas) log(l);
  if (r.recusado) TFuncoesIFood::GravarLog(QStringLiteral("TFTP.EnviarArquivo: ") + r.erro);
  if (!r.enviado) {
    if (erro) *erro = r.erro;
    return false;
  }
  // Only what reached the server counts: Kestrova warns when this date is old.
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral("UPDATE EMPRESAS SET DATA_ENVIO_FTP = :DATA WHERE EMP_001 = 1"));
  // The instant the run began, not the end of the upload: a run that crosses midnight records the
  // day it started.
  q.ParamByName(QStringLiteral("DATA")).setValue(agora.date());
  q.ExecSQL();
  return true;
}

// ---- one run

TBackupFtp::TBackupFtp(db::Connection& conexao, ftp::ConfigFtp config)
    : conexao_(conexao), config_(std::move(config)), raiz_(QDir(app::workDir()).filePath(QStringLiteral("BKP_FTP"))) {}

void TBackupFtp::ExibirLog(const QString& texto) { TFuncoesIFood::GravarLog(texto, kAreaLog); }

void TBackupFtp::Execute() {
  TFuncoesIFood::DeleteFileOld(raiz_ + QLatin1Char('/'), 2, QStringLiteral("zip"));
  TFuncoesIFood::DeleteFileOld(QDir(app::workDir()).filePath(QStringLiteral("LOGS/BKP/")), 10, QStringLiteral("txt"));
  ExibirLog(QStringLiteral("iniciando BKP"));
  // One instant serves the archive's name, the 24-hour pruning and the recorded date, however long
  // the dump takes.
  const QDateTime agora = app::agora();
  ExibirLog(QStringLiteral("Iniciando bkp da base de dados"));
  QString zip;
  try {
    zip = GerarArquivoBackup(conexao_, raiz_, NomeBackup(agora));
  } catch (const std::exception& e) {
    ExibirLog(QStringLiteral("BKP não gerado: ") + QString::fromUtf8(e.what()));
    // Passing the exception on keeps PassoAgendador from restarting its counter, which is what
    // allows another try.
    throw;
  }
  ExibirLog(QStringLiteral("Compactação finalizada em : ") + zip);
  ExibirLog(QStringLiteral("Preparando para enviar arquivo para o FTP"));
  QString erro;
  if (!EnviarBackupAoFtp(conexao_, config_, zip, agora, [this](const QString& t) { ExibirLog(t); }, &erro)) {
    ExibirLog(QStringLiteral("BKP não enviado ao FTP: ") + erro);
    // The archive stays here; the scheduler tries the whole run again.
    throw std::runtime_error(QStringLiteral("Backup não enviado ao FTP: %1").arg(erro).toStdString());
  }
  ExibirLog(QStringLiteral("Finalizado o envio do arquivo para FTP"));
  ExibirLog(QStringLiteral("BKP Finalizado"));
}

}  // namespace bkp
