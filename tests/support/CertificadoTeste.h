#pragma once
// Certificates for the tests, made with the openssl command, never real ones:
// a test certification authority, certificates it issues (with the ICP-Brasil
// otherName values, a chosen serial and fixed or relative validity dates),
// self-signed ones, their PKCS#12 files with or without a password, and the
// openssl command itself for the tests that compare with it.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvtest {

struct CertificadoTeste {
  QString pfx;          // the PKCS#12 file
  QString certificado;  // the certificate alone, PEM
  QString chave;        // its private key, PEM (no password)
};

// A test certification authority: its key and certificate, PEM.
struct AutoridadeTeste {
  QString certificado;
  QString chave;
};

// Writes <pasta>/<nome>.crt.pem and <nome>.key.pem of a self-signed CA whose
// subject is `subject` ("/C=BR/O=ICP-Brasil/CN=AC TESTE RFB v5").
AutoridadeTeste CriarAutoridadeTeste(const QString& pasta, const QString& nome, const QString& subject);

struct OpcoesCertificado {
  QString subject;                       // openssl's form: "/C=BR/O=.../CN=EMPRESA:11222333000181"
  QString serial = QStringLiteral("01");  // hexadecimal octets ("0100A3")
  QByteArray senha;                      // of the PKCS#12; empty: exported with an empty password
  int dias = 365;                        // validity from now, when no fixed dates are given
  QString inicio, fim;                   // fixed validity, openssl's form ("301231235959Z", or 15 characters for a GeneralizedTime)
  QString cnpjOutroNome;                 // otherName 2.16.76.1.3.3 (the company's CNPJ), OCTET STRING
  QString dadosTitularOutroNome;         // otherName 2.16.76.1.3.1 (birth date, CPF, ...), OCTET STRING
};

// Writes <pasta>/<nome>.pfx, <nome>.crt.pem and <nome>.key.pem of a
// certificate that `ac` issues. Fails the calling test when openssl does not run.
CertificadoTeste CriarCertificadoTeste(const QString& pasta, const QString& nome, const AutoridadeTeste& ac,
                                       const OpcoesCertificado& opcoes);

// A self-signed certificate: `serial` in hexadecimal ("0100A3"), `subject` in
// openssl's form ("/C=BR/CN=...").
CertificadoTeste CriarCertificadoTeste(const QString& pasta, const QString& nome, const QByteArray& senha,
                                       const QString& serial, const QString& subject, int dias = 365);

// Runs openssl with the arguments (and the bytes on its standard input);
// true when it ended with status 0. A failure is not reported to the test.
bool ExecutarOpenssl(const QStringList& argumentos, QByteArray* saida = nullptr, const QByteArray& entrada = {});

// True when `assinatura` (raw bytes) is the RSA-SHA256 signature of `dados`
// made with the key of the certificate, as `openssl dgst -verify` judges it.
bool AssinaturaConfere(const CertificadoTeste& cert, const QByteArray& dados, const QByteArray& assinatura);

}  // namespace kvtest
