#pragma once
// The database backup of this computer and the maintenance of the local tables.
//
// GerarBackupBanco dumps the shared database with pg_dump (tar format, large
// objects, messages into the run's log) into the backup folder EDREPOSITORIOBKP,
// archives the dump as a ZIP beside it and copies the folder's files into the
// second folder EDREPOSITORIOBKP2 when that one exists. The files of a run are
// named after its start: BKP_dd_mm_yyyy_hh_nn.zip (the archive, one entry: the
// .backup file, which is deleted afterwards) and Log_dd_mm_yyyy_hh_nn.txt
// (pg_dump's messages). The rows of the postal-code table CEPS stay in the
// database and out of the dump (its definition is dumped). pg_dump's exit
// status and its file decide success: a failed dump is reported and archived
// nowhere. pg_dump runs with an argument vector and reads the password from
// the connection's password file (shell/DumpBanco.h).
#include <QDateTime>
#include <QString>
#include <QStringList>

// The files of a run started at `inicio` in the backup folder (which ends with a separator).
struct ArquivosBackup {
  QString dump;  // BKP_....backup
  QString zip;   // BKP_....zip
  QString log;   // Log_....txt
};
ArquivosBackup NomesArquivosBackup(const QString& pasta, const QDateTime& inicio);

// The backup. When interativo, its messages are shown; otherwise nothing is
// shown and the outcome goes to the daily log only. One run at a time: a call
// while a run is in progress does nothing.
void GerarBackupBanco(bool interativo);

// Empties the postal-code table CEPS ("TRUNCATE CEPS" on the main connection).
void LimparTabelaCeps();

// The second copy: copies every file of the folder origem (not its
// sub-folders) into destino, except those whose copy there is newer or the
// same (same modification time and size); a copy keeps the modification time
// of its source and replaces the target only once complete. False when a file
// could not be copied (the others are still copied); `copiados` gets the names
// copied.
bool CopiarArquivosNaoMaisNovos(const QString& origem, const QString& destino, QStringList* copiados = nullptr);
