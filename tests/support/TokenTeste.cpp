/*
 * Builds a SoftHSM2 token by running command-line tools in sequence: it writes the configuration,
 * initialises the token, imports the private key, converts the certificate to DER and stores it
 * beside the key. Each step relies on the one before it, so the first failure ends the chain and
 * fails the calling test.
 */
#include "TokenTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace kvtest {

namespace {

bool executar(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  // Covers a tool that cannot start, one still running after 60 seconds, a crash and a non-zero
  // exit code.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << programa.toStdString() << " " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                  << p.readAllStandardError().toStdString() << p.readAllStandardOutput().toStdString();
    return false;
  }
  return true;
}

}  // namespace

bool CriarTokenTeste(const QString& pasta, const CertificadoTeste& certificado, const QByteArray& pin,
                     const QString& rotulo) {
  QDir().mkpath(pasta + QStringLiteral("/tokens"));
  QFile conf(pasta + QStringLiteral("/softhsm2.conf"));
  if (!conf.open(QIODevice::WriteOnly)) {
    ADD_FAILURE() << "softhsm2.conf em " << pasta.toStdString();
    return false;
  }
  conf.write(("directories.tokendir = " + pasta + "/tokens\nobjectstore.backend = file\nlog.level = ERROR\n").toUtf8());
  conf.close();
  // Must be set before the first tool runs: child processes inherit the environment, and SoftHSM2
  // finds the token folder through this file.
  qputenv("SOFTHSM2_CONF", conf.fileName().toUtf8());
  const QString p = QString::fromLatin1(pin);
  const QString der = pasta + QStringLiteral("/token.der");
  // The label given here is how the later import finds the token. Key and certificate both get the
  // id a1b2, which lets PKCS#11 programs pair them.
  return executar(QStringLiteral("softhsm2-util"), {QStringLiteral("--init-token"), QStringLiteral("--free"),
                                                    QStringLiteral("--label"), rotulo, QStringLiteral("--pin"), p,
                                                    QStringLiteral("--so-pin"), QStringLiteral("87654321")}) &&
         executar(QStringLiteral("softhsm2-util"),
                  {QStringLiteral("--import"), certificado.chave, QStringLiteral("--token"), rotulo,
                   QStringLiteral("--label"), QStringLiteral("chave"), QStringLiteral("--id"), QStringLiteral("a1b2"),
                   QStringLiteral("--pin"), p}) &&
         ExecutarOpenssl({QStringLiteral("x509"), QStringLiteral("-in"), certificado.certificado,
                          QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), der}) &&
         executar(QStringLiteral("pkcs11-tool"),
                  {QStringLiteral("--module"), kModuloSoftHSM, QStringLiteral("--login"), QStringLiteral("--pin"), p,
                   QStringLiteral("--write-object"), der, QStringLiteral("--type"), QStringLiteral("cert"),
                   QStringLiteral("--id"), QStringLiteral("a1b2"), QStringLiteral("--label"),
                   QStringLiteral("certificado")});
}

}  // namespace kvtest
