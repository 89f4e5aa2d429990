#pragma once
// Certificates for the tests, made with the openssl command: a self-signed
// RSA certificate and its key, exported as a PKCS#12 file with a password,
// and the check of a signature against the certificate.
#include <QByteArray>
#include <QString>

namespace kvtest {

struct CertificadoTeste {
  QString pfx;          // the PKCS#12 file
  QString certificado;  // the certificate alone, PEM
};

// Writes <pasta>/<nome>.pfx (and <nome>.crt.pem beside it). `serial` in
// hexadecimal ("0100A3"), `subject` in openssl's form ("/C=BR/CN=...").
// Fails the calling test when openssl does not run.
CertificadoTeste CriarCertificadoTeste(const QString& pasta, const QString& nome, const QByteArray& senha,
                                       const QString& serial, const QString& subject, int dias = 365);

// True when `assinatura` (raw bytes) is the RSA-SHA256 signature of `dados`
// made with the key of the certificate, as `openssl dgst -verify` judges it.
bool AssinaturaConfere(const CertificadoTeste& cert, const QByteArray& dados, const QByteArray& assinatura);

}  // namespace kvtest
