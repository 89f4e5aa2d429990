#pragma once
// The crypto provider over OpenSSL's libcrypto: an A1 certificate held as
// PKCS#12 bytes, its facts, digests, RSA signatures (PKCS#1 v1.5) and their
// checks. It knows no certificate store: loading by serial number, listing a
// store and choosing a certificate are refused ("não suportado em: TDFeOpenSSL").
// Digests are taken from the library by name; one the library does not offer
// raises "Erro ao carregar Digest: <name>".
#include <QByteArray>
#include <QString>
#include <memory>

#include "fiscal/dfe/DFeSSLCrypt.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct evp_md_st EVP_MD;
typedef struct x509_st X509;
typedef struct asn1_string_st ASN1_TIME;

namespace dfe {

class TCertContextWinApi;

class TDFeOpenSSL : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSL(TDFeSSL& ssl);
  ~TDFeOpenSSL() override;
  QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }

  // The certificate context (TCertContextWinApi, DFeWinCrypt.h) made from the
  // facade's DadosPFX and password once per load, for the HTTP clients that
  // present a client certificate; its failures pass to the caller.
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
  std::unique_ptr<TCertContextWinApi> FCertContext;
  QString FVersion;
  bool FOldVersion = false;
};

// The OpenSSL name of each digest ("sha256").
const char* NomeDigestOpenSSL(TSSLDgst digest);

// The raw HMAC of the bytes with the key (OpenSSL's HMAC, over the digest's
// own block size); a digest the library lacks raises "Erro ao carregar Digest".
QByteArray CalcHMACOpenSSL(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest);

// The facts of a certificate as every provider reads them (Tipo tpcA1).
void PreencherDadosCertificadoX509(TDadosCertificado& dados, X509* cert);

// A validity date of a certificate as this computer's wall clock (the zone of
// app::agora(), with the offset in force at that date). UTCTime years follow
// RFC 5280 (50 to 99 are 19xx, 00 to 49 20xx) and the time's own zone is
// honoured; a time OpenSSL cannot read is the zero date moved by the current
// offset. None: the zero date.
DataHora DataValidadeX509(const ASN1_TIME* t);

// The raw digest, the raw RSA signature (PKCS#1 v1.5) and its check over the
// whole device, read from its start; false on a library failure.
bool DigestEVP(QIODevice& dados, const EVP_MD* md, QByteArray& saida);
bool AssinarEVP(QIODevice& dados, const EVP_MD* md, EVP_PKEY* chave, QByteArray& saida);
bool VerificarAssinaturaEVP(QIODevice& dados, const EVP_MD* md, EVP_PKEY* publica, const QByteArray& assinatura);
// The certificate of the Base64 of its DER (the caller frees it); null for
// data that is no certificate.
X509* X509DeBase64(const QByteArray& dadosX509Base64);
// True when `informado` is the digest itself (compared in constant time).
bool DigestConfere(const QByteArray& calculado, const QByteArray& informado);

// Compares dotted versions part by part from the left; parts made of digits
// compare as numbers (01 equals 1), others as text; a missing part is zero.
int CompararVersoes(const QString& a, const QString& b);

}  // namespace dfe
