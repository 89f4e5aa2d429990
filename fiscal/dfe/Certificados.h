#pragma once
// The company's digital certificate (ICP-Brasil A1, kept as PKCS#12) read
// through OpenSSL, and the list of the certificates this computer holds.
//
// TCertificadoA1 opens the PKCS#12 bytes with their password and keeps the
// key, the certificate and its facts (TDadosCertificado); it computes digests
// of a text, and RSA signatures of them (PKCS#1 v1.5) with the private key.
//
// TLojaCertificados is the certificate store of this computer: the list of
// its certificates (what the certificate picker shows) and the loading of the
// one whose serial number was chosen. On this platform the store is a folder
// of PKCS#12 files (TLojaCertificadosPasta): every *.pfx and *.p12 file in it,
// any letter case, opened with the store's password.
//
//   auto loja = LojaCertificadosConfigurada();               // the folder and password of the settings
//   for (const TDadosCertificado& d : loja->Listar()) ...    // the picker's rows
//   auto cert = loja->Carregar("0100A3");                    // raises EVUVeDFeException
//   QString hash = cert->CalcHash(texto, dgstSHA256, outBase64, true);
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

// The ICP-Brasil kinds: A1 keeps the key in software, A3 on a token or smart card.
enum TSSLTipoCertificado : uint8_t { tpcDesconhecido, tpcA1, tpcA3 };
// How a digest comes back: upper-case hexadecimal, Base64, or the raw bytes.
enum TSSLHashOutput : uint8_t { outHexa, outBase64, outBinary };

// The facts of one certificate.
struct TDadosCertificado {
  QString NumeroSerie;  // the serial number's octets in upper-case hexadecimal
  QString ThumbPrint;   // SHA-1 of the certificate, upper-case hexadecimal
  QString SubjectName;  // "C=BR, O=..., OU=..., CN=EMPRESA LTDA:11222333000181"
  QString RazaoSocial;  // the holder's name, from the subject's CN
  QString CNPJ;         // 14 digits (a company) or 11 (a person's CPF); empty when none
  QString IssuerName;
  QString Certificadora;  // the issuing authority, from the issuer's CN
  DataHora DataVenc;            // end of validity, this computer's wall clock
  DataHora DataInicioValidade;  // start of validity, likewise
  QString DERBase64;            // the certificate in DER, Base64
  TSSLTipoCertificado Tipo = tpcDesconhecido;

  void Clear() { *this = TDadosCertificado{}; }
  // Sets the subject and derives RazaoSocial and CNPJ from its CN.
  void setSubjectName(const QString& subject);
  // Sets the issuer and derives Certificadora.
  void setIssuerName(const QString& issuer);
};
using TListaCertificados = QVector<TDadosCertificado>;

// A serial number as the store compares it: no blanks, upper case.
QString NormalizarNumeroSerie(const QString& numeroSerie);

// One certificate opened from its PKCS#12 bytes, with its private key.
class TCertificadoA1 {
 public:
  // Opens the PKCS#12 with the password (an empty text for none). Raises
  // EVUVeDFeException "Erro ao ler informações do Certificado.\r\nProvavelmente
  // a senha está errada\r\n" + OpenSSL's error for data that is no PKCS#12, a
  // wrong password or a PKCS#12 without a certificate.
  TCertificadoA1(const QByteArray& dadosPFX, const QByteArray& senha);
  // Reads the file first ("Arquivo: <path> não encontrado" when it is missing).
  static std::unique_ptr<TCertificadoA1> DeArquivo(const QString& arquivo, const QByteArray& senha);
  ~TCertificadoA1();
  TCertificadoA1(const TCertificadoA1&) = delete;
  TCertificadoA1& operator=(const TCertificadoA1&) = delete;

  const TDadosCertificado& Dados() const { return dados_; }

  // The raw digest of the bytes, or with `assina` the raw RSA signature of
  // that digest made with the private key ("Stream vazio" for no bytes;
  // "Erro ao carregar Digest: " + name for a digest the library lacks).
  QByteArray CalcHash(const QByteArray& dados, TSSLDgst digest, bool assina) const;
  // The same in the output form asked for (hexadecimal, Base64 or raw).
  QString CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput saida, bool assina) const;
  // With `assinado`: `hash` is a raw signature of the bytes made with this
  // certificate's key. Without: the raw digest occurs inside `hash`.
  bool ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) const;

  // "OpenSSL 3.0.x ..." of the loaded library.
  static QString VersaoOpenSSL();

 private:
  struct Chaves;
  std::unique_ptr<Chaves> chaves_;
  TDadosCertificado dados_;
};

// The certificates of this computer.
class TLojaCertificados {
 public:
  virtual ~TLojaCertificados() = default;
  // One entry per certificate the store can open, in the store's order.
  virtual TListaCertificados Listar() = 0;
  // The certificate of that serial number (blanks and letter case ignored);
  // raises EVUVeDFeException `Certificado Série: "<serial>", não encontrado!`
  // when the store has none.
  virtual std::unique_ptr<TCertificadoA1> Carregar(const QString& numeroSerie) = 0;
};

// The store as a folder of PKCS#12 files (*.pfx, *.p12, any letter case), each
// opened with the store's password, then with an empty one. A file that opens
// with neither is left out of the list (Ilegiveis names them).
class TLojaCertificadosPasta : public TLojaCertificados {
 public:
  TLojaCertificadosPasta(const QString& pasta, const QByteArray& senha);

  const QString& Pasta() const { return pasta_; }
  TListaCertificados Listar() override;
  std::unique_ptr<TCertificadoA1> Carregar(const QString& numeroSerie) override;
  // The files of the last Listar or Carregar that did not open.
  const QStringList& Ilegiveis() const { return ilegiveis_; }

 private:
  QStringList arquivos() const;
  std::unique_ptr<TCertificadoA1> abrir(const QString& arquivo) const;
  QString pasta_;
  QByteArray senha_;
  QStringList ilegiveis_;
};

// The store of the settings: the folder of config.ini [INSTALACAO]
// PASTA_CERTIFICADOS (default "Certificados", relative paths from the program's
// folder) and the certificate password of the terminal settings
// (EDNFCESENHACERTIFICADO, read through the secret getter).
QString PastaCertificados();
std::unique_ptr<TLojaCertificados> LojaCertificadosConfigurada();

}  // namespace dfe
