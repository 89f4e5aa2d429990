/*
 * Builds pg_dump's argument list, runs the program to its end and judges the outcome.
 * ExecutarPgDump starts it with a changed copy of this process's environment and waits by event
 * loop or by blocking. DumpValido then looks at the first bytes of the file, so an exit status of
 * 0 alone does not make ResultadoDump::ok() true.
 */
#include "shell/DumpBanco.h"

#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/app/AppPaths.h"

QStringList ArgumentosPgDump(const DumpBanco& d) {
  // "--name=value" throughout, so no value can be taken for an option.
  QStringList a{QStringLiteral("--host=") + d.conexao.server,
                QStringLiteral("--port=%1").arg(d.conexao.port),
                QStringLiteral("--username=") + d.conexao.username,
                QStringLiteral("--no-password"),
                QStringLiteral("--format=") + d.formato};
  if (d.objetosGrandes) a << QStringLiteral("--blobs");
  if (d.detalhado) a << QStringLiteral("--verbose");
  a << QStringLiteral("--file=") + d.arquivo;
  for (const QString& t : d.semDadosDe) a << QStringLiteral("--exclude-table-data=") + t;
  a << QStringLiteral("--dbname=") + d.conexao.database;
  return a;
}

ResultadoDump ExecutarPgDump(const DumpBanco& d) {
  ResultadoDump r;
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  // libpq prefers PGPASSWORD to the password file, so an inherited value would win over the
  // connection's own file.
  ambiente.remove(QStringLiteral("PGPASSWORD"));
  if (!d.conexao.passFile.isEmpty()) ambiente.insert(QStringLiteral("PGPASSFILE"), d.conexao.passFile);
  // The same TLS as the program's own connection.
  if (!d.conexao.sslMode.isEmpty()) ambiente.insert(QStringLiteral("PGSSLMODE"), d.conexao.sslMode);
  if (!d.conexao.sslRootCert.isEmpty()) ambiente.insert(QStringLiteral("PGSSLROOTCERT"), d.conexao.sslRootCert);
  p.setProcessEnvironment(ambiente);
  p.setWorkingDirectory(d.pasta.isEmpty() ? app::programDir() : d.pasta);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(d.arquivoLog.isEmpty() ? QProcess::nullDevice() : d.arquivoLog);
  p.start(d.pgDump, ArgumentosPgDump(d));
  if (!p.waitForStarted(-1)) return r;
  r.iniciou = true;
  if (d.processarEventos) {
    QEventLoop espera;
    QObject::connect(&p, &QProcess::finished, &espera, &QEventLoop::quit);
    // pg_dump may have ended before the connect above; finished would then not come again and exec
    // would wait forever.
    if (p.state() != QProcess::NotRunning) espera.exec();
  } else {
    p.waitForFinished(-1);
  }
  // After a crash the exit code means nothing, so codigoSaida stays -1.
  if (p.exitStatus() == QProcess::NormalExit) r.codigoSaida = p.exitCode();
  r.arquivoValido = DumpValido(d.arquivo, d.formato);
  return r;
}

bool DumpValido(const QString& arquivo, const QString& formato) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray inicio = f.read(512);
  if (formato == QLatin1String("custom")) return inicio.startsWith("PGDMP");
  // A tar header fills one 512-byte block, so a shorter file is refused before the mark is looked
  // for.
  return inicio.size() == 512 && inicio.mid(257, 5) == "ustar";
}
