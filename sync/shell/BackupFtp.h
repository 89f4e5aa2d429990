#pragma once
// The companion's scheduled backup: at the hours of EMPRESAS.horario_bkp the
// shared database is dumped with pg_dump (custom format with large objects),
// zipped with config.ini and configuracao.ini of the working folder, sent to
// an FTP server into a folder named after the company, old archives pruned
// here and there, and EMPRESAS.DATA_ENVIO_FTP set to today only when the
// archive reached the server.
//
// FTP and Dropbox runs never overlap (they share the work folder): a run
// holds the process-wide flag ExecucaoBackup while it lasts, and a tick of
// either that finds it held starts nothing.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/BackupFtpConfig.h"
#include "common/ContasBackup.h"
#include "platform/ftp/ClienteFtp.h"

namespace db {
class Connection;
}

namespace bkp {

// The FTP account and the Dropbox app: common/ContasBackup.h. PGDUMP of
// [BACKUP_FTP] names the PostgreSQL tools folder (else the newest pg_dump not
// older than the server is looked for).
QString PastaFerramentasPg();

// The remote folder of a trade name: blanks to "_", accents removed.
QString PastaRemota(const QString& fantasia);
// The backups' folder of the establishment: PastaRemota of company 1's trade name.
QString PastaDaEmpresa(db::Connection& conexao);
// The pg_dump to run: the one in `pasta` when given, else the newest of
// /usr/lib/postgresql/<n>/bin whose major version is not below the server's;
// empty when none.
QString LocalizarPgDump(db::Connection& conexao, const QString& pasta);

// Held while a backup runs; Tomar is false when another one holds it.
class ExecucaoBackup {
 public:
  ExecucaoBackup();
  ~ExecucaoBackup();
  ExecucaoBackup(const ExecucaoBackup&) = delete;
  ExecucaoBackup& operator=(const ExecucaoBackup&) = delete;
  bool Tomada() const { return tomada_; }
  static bool EmAndamento();

 private:
  bool tomada_ = false;
};

// One step of the scheduler in the 30 s pass (the window keeps the slots, the
// counter and the flag): adds 30 s to the counter; once 60 s have gone by
// since start or the last backup, the first active slot whose hour is the
// current minute runs the backup and the counter starts again. Nothing
// without slots. True when the backup ran.
bool PassoAgendador(const std::optional<TBackupFtpConfig>& config, int& contador, bool& ativo, const QTime& agora,
                    const std::function<void()>& backup);

using Registro = std::function<void(const QString&)>;

// The FTP side of one upload. It works on plain values only (the account,
// the company folder, a log that collects lines), so it runs off the window's
// thread; nothing of it touches the database or a widget.
class TFTP {
 public:
  TFTP(ftp::ConfigFtp config, QString pasta, Registro log);
  // Lists the company folder and deletes its archives older than 24 hours;
  // enters the folder, creating it only when it cannot be entered. A failure
  // raises (the run ends there).
  void Conectar(const QDateTime& agora);
  // Uploads into the company folder; false (logged, the reason in *erro) when refused.
  bool EnviarArquivo(const QString& arquivo, QString* erro = nullptr);
  // The listed names to delete: backup names ("Backup_dd_mm_yyyy_hh_mm...",
  // with or without the folder before them) more than 24 hours before now.
  static QStringList Vencidos(const QStringList& nomes, const QString& pasta, const QDateTime& agora);
  const QString& Pasta() const { return pasta_; }

 private:
  ftp::ClienteFtp cliente_;
  QString pasta_;
  Registro log_;
};

// Sends one archive to the FTP account into the company folder: the folder's
// name is read here, the connection, pruning and upload run off the window's
// thread (the window goes on meanwhile), then their lines go to `log` and,
// after a good upload, EMPRESAS.DATA_ENVIO_FTP becomes today. A plain-FTP
// account gets a warning line at every upload. False with the reason in *erro
// when the server could not be reached or refused the file.
bool EnviarBackupAoFtp(db::Connection& conexao, const ftp::ConfigFtp& config, const QString& arquivo,
                       const QDateTime& agora, const Registro& log, QString* erro = nullptr);

// One scheduled run (every step logged to the area BKP\).
class TBackupFtp {
 public:
  TBackupFtp(db::Connection& conexao, ftp::ConfigFtp config);
  // Raises when the dump, the archive, the connection or the upload fails
  // (the scheduler then tries again in the same minute); the date is written
  // only after a good upload.
  void Execute();
  QString Raiz() const { return raiz_; }

 private:
  void ExibirLog(const QString& texto);
  db::Connection& conexao_;
  ftp::ConfigFtp config_;
  QString raiz_;
};

// Dumps the data module's database into <raiz>/<nome>.backup and zips it with
// the two settings files into <raiz>/<nome>.zip; raises with the reason when
// pg_dump fails or leaves no valid dump. Answers the archive's path.
QString GerarArquivoBackup(db::Connection& conexao, const QString& raiz, const QString& nome);
// "Backup_dd_mm_yyyy_hh_mm" of the moment.
QString NomeBackup(const QDateTime& momento);

}  // namespace bkp
