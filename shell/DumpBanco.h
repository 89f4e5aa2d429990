#pragma once
// A dump of the shared database with PostgreSQL's pg_dump, for the backups of
// both programs.
//
// pg_dump is started directly with an argument vector (no shell, no batch
// file) and the program waits for it. The connection values go on its command
// line; the password never does: pg_dump reads it from the connection's
// libpq password file, named to it by PGPASSFILE in its own environment.
// Nothing here writes the password anywhere.
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

struct DumpBanco {
  QString pgDump;                 // the pg_dump program
  db::ConnectionSettings conexao; // server, port, user, database and password file
  QString formato = QStringLiteral("tar");  // "tar" or "custom"
  bool objetosGrandes = true;     // --blobs
  bool detalhado = true;          // --verbose
  QString arquivo;                // the dump (--file)
  QString arquivoLog;             // where pg_dump's messages go; empty: discarded
  QStringList semDadosDe;         // tables dumped without their rows (--exclude-table-data)
  QString pasta;                  // current folder of pg_dump; empty: the program's folder
  // Waits in a local event loop, so the window's timers and painting go on
  // while pg_dump runs (a program whose work runs as queued jobs).
  bool processarEventos = false;
};

struct ResultadoDump {
  bool iniciou = false;    // false: pg_dump could not be started
  int codigoSaida = -1;    // pg_dump's exit status (-1 when it did not end normally)
  bool arquivoValido = false;  // the dump file is there and begins as its format does
  bool ok() const { return iniciou && codigoSaida == 0 && arquivoValido; }
};

// The arguments pg_dump is given (tests read them).
QStringList ArgumentosPgDump(const DumpBanco& d);

// Runs pg_dump and waits for it without a time limit.
ResultadoDump ExecutarPgDump(const DumpBanco& d);

// True when the file holds a dump of that format: a tar archive ("ustar" at
// byte 257) or a custom-format dump (beginning "PGDMP").
bool DumpValido(const QString& arquivo, const QString& formato);
