#pragma once
// The certificates of this computer: the list of its certificates (what the
// certificate picker shows) and the loading of the one whose serial number
// was chosen, as a security facade (TDFeSSL) holding it. On this platform
// the store is a folder of PKCS#12 files (TLojaCertificadosPasta: every *.pfx
// and *.p12 file in it, any letter case, opened with the store's password)
// and, for the settings, that folder and the A3 token
// (TLojaCertificadosEstacao).
//
//   auto loja = LojaCertificadosConfigurada();               // the folder and password of the settings
//   for (const TDadosCertificado& d : loja->Listar()) ...    // the picker's rows
//   auto ssl = loja->Carregar("0100A3");                     // raises EVUVeDFeException
//   QByteArray hash = ssl->CalcHash(texto, dgstSHA256, outBase64, true);
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "fiscal/dfe/Certificados.h"
#include "fiscal/dfe/DFeSSL.h"

namespace dfe {

class TLojaCertificados {
 public:
  virtual ~TLojaCertificados() = default;
  // One entry per certificate the store can open, in the store's order.
  virtual TListaCertificados Listar() = 0;
  // A facade holding the certificate of that serial number (blanks and letter
  // case ignored), already loaded; raises EVUVeDFeException `Certificado
  // Série: "<serial>", não encontrado!` when the store has none.
  virtual std::unique_ptr<TDFeSSL> Carregar(const QString& numeroSerie) = 0;
};

// The store as a folder of PKCS#12 files (*.pfx, *.p12, any letter case), each
// opened with the store's password, then with an empty one. A file that opens
// with neither is left out of the list (Ilegiveis names them).
class TLojaCertificadosPasta : public TLojaCertificados {
 public:
  TLojaCertificadosPasta(const QString& pasta, const QByteArray& senha);

  const QString& Pasta() const { return pasta_; }
  TListaCertificados Listar() override;
  std::unique_ptr<TDFeSSL> Carregar(const QString& numeroSerie) override;
  // The files of the last Listar or Carregar that did not open.
  const QStringList& Ilegiveis() const { return ilegiveis_; }

 private:
  QStringList arquivos() const;
  std::unique_ptr<TDFeSSL> abrir(const QString& arquivo) const;
  QString pasta_;
  QByteArray senha_;
  QStringList ilegiveis_;
};

// The store of this computer as the fiscal components see it: the PKCS#12
// files of the certificate folder followed by the certificates of the A3
// token module of the settings (ModuloTokenPKCS11), through the
// certificate-store provider (cryWinCrypt, DFeWinCrypt.h). Listing needs no
// PIN; a certificate is loaded with the store's password, which is the
// token's PIN for an A3 (its facts, CNPJ and validity, read without it).
class TLojaCertificadosEstacao : public TLojaCertificados {
 public:
  explicit TLojaCertificadosEstacao(const QByteArray& senha);
  TListaCertificados Listar() override;
  std::unique_ptr<TDFeSSL> Carregar(const QString& numeroSerie) override;

 private:
  QByteArray senha_;
};

// The store of the settings (TLojaCertificadosEstacao): the folder of
// config.ini [INSTALACAO] PASTA_CERTIFICADOS (default "Certificados",
// relative paths from the program's folder), the token module of
// MODULO_PKCS11, and the certificate password of the terminal settings
// (EDNFCESENHACERTIFICADO, read through the secret getter).
QString PastaCertificados();
std::unique_ptr<TLojaCertificados> LojaCertificadosConfigurada();
// The store's password (the terminal's certificate password).
QByteArray SenhaLojaCertificados();
// The PKCS#11 module of the terminal's A3 token: config.ini [INSTALACAO]
// MODULO_PKCS11 (a relative path from the program's folder); empty: no token.
QString ModuloTokenPKCS11();

// The PKCS#12 files of a folder (*.pfx, *.p12, any letter case), by name.
QStringList ArquivosCertificados(const QString& pasta);

}  // namespace dfe
