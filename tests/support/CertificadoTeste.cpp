#include "CertificadoTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace kvtest {

namespace {

bool openssl(const QStringList& argumentos, const QByteArray& senha = {}, QByteArray* saida = nullptr) {
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("KV_SENHA_TESTE"), QString::fromUtf8(senha));
  p.setProcessEnvironment(ambiente);
  p.start(QStringLiteral("openssl"), argumentos);
  if (!p.waitForFinished(60000)) return false;
  if (saida) *saida = p.readAllStandardOutput();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << "openssl " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    return false;
  }
  return true;
}

bool gravar(const QString& arquivo, const QByteArray& bytes) {
  QFile f(arquivo);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

CertificadoTeste CriarCertificadoTeste(const QString& pasta, const QString& nome, const QByteArray& senha,
                                       const QString& serial, const QString& subject, int dias) {
  QDir().mkpath(pasta);
  CertificadoTeste c;
  c.pfx = pasta + QLatin1Char('/') + nome + QStringLiteral(".pfx");
  c.certificado = pasta + QLatin1Char('/') + nome + QStringLiteral(".crt.pem");
  QTemporaryDir trabalho;
  const QString chave = trabalho.filePath(QStringLiteral("chave.pem"));
  EXPECT_TRUE(openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), chave, QStringLiteral("-out"), c.certificado,
                       QStringLiteral("-days"), QString::number(dias), QStringLiteral("-subj"), subject,
                       QStringLiteral("-set_serial"), QStringLiteral("0x") + serial}));
  EXPECT_TRUE(openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), chave,
                       QStringLiteral("-in"), c.certificado, QStringLiteral("-out"), c.pfx, QStringLiteral("-passout"),
                       QStringLiteral("env:KV_SENHA_TESTE")},
                      senha));
  return c;
}

bool AssinaturaConfere(const CertificadoTeste& cert, const QByteArray& dados, const QByteArray& assinatura) {
  QTemporaryDir trabalho;
  const QString publica = trabalho.filePath(QStringLiteral("publica.pem"));
  const QString arqDados = trabalho.filePath(QStringLiteral("dados.bin"));
  const QString arqAssinatura = trabalho.filePath(QStringLiteral("assinatura.bin"));
  QByteArray pem;
  if (!openssl({QStringLiteral("x509"), QStringLiteral("-pubkey"), QStringLiteral("-noout"), QStringLiteral("-in"),
                cert.certificado},
               {}, &pem))
    return false;
  if (!gravar(publica, pem) || !gravar(arqDados, dados) || !gravar(arqAssinatura, assinatura)) return false;
  QProcess p;
  p.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"), publica,
                                      QStringLiteral("-signature"), arqAssinatura, arqDados});
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace kvtest
