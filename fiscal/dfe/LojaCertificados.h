#pragma once
// The certificates of this computer: the list of its certificates (what the
// certificate picker shows) and the loading of the one whose serial number
// was chosen, as a security facade (TDFeSSL over OpenSSL) holding it. On this
// platform the store is a folder of PKCS#12 files (TLojaCertificadosPasta):
// every *.pfx and *.p12 file in it, any letter case, opened with the store's
// password.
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

// The store of the settings: the folder of config.ini [INSTALACAO]
// PASTA_CERTIFICADOS (default "Certificados", relative paths from the program's
// folder) and the certificate password of the terminal settings
// (EDNFCESENHACERTIFICADO, read through the secret getter).
QString PastaCertificados();
std::unique_ptr<TLojaCertificados> LojaCertificadosConfigurada();

}  // namespace dfe
