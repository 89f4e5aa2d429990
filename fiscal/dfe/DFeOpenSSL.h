#pragma once
// The crypto provider over OpenSSL's libcrypto: an A1 certificate held as
// PKCS#12 bytes, its facts, digests, RSA signatures (PKCS#1 v1.5) and their
// checks. It knows no certificate store: loading by serial number, listing a
// store and choosing a certificate are refused ("não suportado em: TDFeOpenSSL").
// Digests are taken from the library by name; one the library does not offer
// raises "Erro ao carregar Digest: <name>".
#include <QByteArray>
#include <QString>

#include "fiscal/dfe/DFeSSLCrypt.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace dfe {

class TDFeOpenSSL : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSL(TDFeSSL& ssl);
  ~TDFeOpenSSL() override;
  QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }

  // No platform context exists here: loads the certificate when needed, then null.
  void* CertContextWinApi() override;
  // Opens the facade's DadosPFX with its password. Raises "Erro ao ler
  // informações do Certificado.\r\nProvavelmente a senha está errada\r\n" +
  // OpenSSL's error for data that is no PKCS#12, a wrong password or a
  // PKCS#12 without a certificate.
  void CarregarCertificadoDeDadosPFX() override;
  void Clear() override;
  QString Versao() override { return OpenSSLVersion(); }
  QByteArray CalcHash(QIODevice& dados, TSSLDgst digest, bool assina) override;
  bool ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) override;
  void DescarregarCertificado() override;
  bool CarregarCertificadoPublico(const QByteArray& dadosX509Base64) override;

  // "OpenSSL 3.0.x  <date>" of the library.
  QString OpenSSLVersion();
  // True when the library is older than 1.1.0.
  bool OpenSSLOldVersion();
  // The dotted version worked out from the library's number ("03.00.00.110").
  const QString& VersaoNumerica() {
    OpenSSLOldVersion();
    return FVersion;
  }

  X509* Certificado() const { return FCert; }

 private:
  bool AbrirPKCS12(const QByteArray& dados);
  EVP_PKEY* FPrivKey = nullptr;
  X509* FCert = nullptr;
  QString FVersion;
  bool FOldVersion = false;
};

// The OpenSSL name of each digest ("sha256").
const char* NomeDigestOpenSSL(TSSLDgst digest);

// The raw HMAC of the bytes with the key (OpenSSL's HMAC, over the digest's
// own block size); a digest the library lacks raises "Erro ao carregar Digest".
QByteArray CalcHMACOpenSSL(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest);

// Compares dotted versions part by part from the left; parts made of digits
// compare as numbers (01 equals 1), others as text; a missing part is zero.
int CompararVersoes(const QString& a, const QString& b);

}  // namespace dfe
