#pragma once
// The certificate-store provider of the security facade (SSLCryptLib
// cryWinCrypt, preset libWinCrypt): it lists, picks, loads and signs with the
// company certificates of this terminal, A1 and A3 alike. The store ("My";
// StoreLocation changes nothing) is the certificate folder of the settings
// (LojaCertificados.h: PKCS#12 files, opened with the facade's password, the
// store's, then none) followed by the certificates of the PKCS#11 token
// module the settings name (ModuloTokenPKCS11; empty: no token). A token's
// key never leaves the token: its PIN is the facade's password, handed once
// per process (SeriesComPINDefinido) and withdrawn when the certificate is
// unloaded; a wrong PIN empties the password, so the token is not locked by
// repeated attempts.
//
//   ssl.setSSLCryptLib(dfe::cryWinCrypt);
//   ssl.setNumeroSerie(serie);   ssl.setSenha(pin);
//   QByteArray assinatura = ssl.CalcHash(texto, dfe::dgstSHA256, dfe::outBase64, true);
//
// Error codes in the messages are the OpenSSL or PKCS#11 codes as eight
// upper-case hexadecimal digits.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "fiscal/dfe/Certificados.h"
#include "fiscal/dfe/DFeSSLCrypt.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace dfe {

class TCertificadoToken;

// A certificate context: the certificate and the way to its private key (held
// in memory for a PKCS#12, on the token for an A3). What the store provider
// loads, what CertContextWinApi of the crypto providers hands out, and what
// the transport presents as client certificate.
class TCertContextWinApi {
 public:
  // A PKCS#12 certificate: takes both objects; `pfx` are its bytes.
  TCertContextWinApi(X509* cert, EVP_PKEY* chave, const QByteArray& pfx);
  // A token certificate.
  explicit TCertContextWinApi(std::unique_ptr<TCertificadoToken> token);
  // A certificate without key (signature checks); takes the object.
  explicit TCertContextWinApi(X509* cert);
  ~TCertContextWinApi();
  TCertContextWinApi(const TCertContextWinApi&) = delete;
  TCertContextWinApi& operator=(const TCertContextWinApi&) = delete;

  X509* Certificado() const;
  // True for a key on a token (A3).
  bool ChavePrivadaEmHardware() const { return token_ != nullptr; }
  TCertificadoToken* Token() const { return token_.get(); }
  // The PKCS#12 bytes a file certificate came from (empty for the others).
  const QByteArray& DadosPFX() const { return pfx_; }
  // Runs `usar` with the private key (null when there is none or the token
  // does not show it yet); a token's key is used under the token's lock.
  bool ComChave(const std::function<bool(EVP_PKEY*)>& usar) const;

  // Whether the PKCS#12 opened with the facade's own password (otherwise its
  // bytes are exported again under that password for the transport).
  bool AbertoComSenhaDaFachada = true;

 private:
  X509* cert_ = nullptr;
  EVP_PKEY* chave_ = nullptr;
  QByteArray pfx_;
  std::unique_ptr<TCertificadoToken> token_;
};

class TDFeWinCrypt : public TDFeSSLCryptClass {
 public:
  explicit TDFeWinCrypt(TDFeSSL& ssl);
  ~TDFeWinCrypt() override;
  QString ClassName() const override { return QStringLiteral("TDFeWinCrypt"); }

  // Loads when needed; the TCertContextWinApi of the loaded certificate.
  void* CertContextWinApi() override;
  // The PKCS#12 bytes: the facade's DadosPFX, else those of the store's file
  // (under the facade's password). A token certificate raises
  // EVUVeDFeExceptionNoPrivateKey "Certificado não permite Exportar Chave Privada.".
  QByteArray CertPFXData() override;
  void CarregarCertificadoDeDadosPFX() override;
  void CarregarCertificadoDeNumeroSerie() override;
  void LerInfoCertificadoCarregado() override;
  // The libraries in use ("OpenSSL 3.0.x ..., libp11 0.4.12").
  QString Versao() override;
  QByteArray CalcHash(QIODevice& dados, TSSLDgst digest, bool assina) override;
  bool ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) override;
  void DescarregarCertificado() override;
  // Asks the certificate seam (SubstituirSeletorCertificado) for one of the
  // store's certificates; the chosen serial becomes the facade's NumeroSerie.
  QString SelecionarCertificado() override;
  void LerCertificadosStore() override;
  bool CarregarCertificadoPublico(const QByteArray& dadosX509Base64) override;

  TCertContextWinApi* Certificado() const { return FpCertContext.get(); }

 private:
  void AbrirStore();
  void FecharStore();
  std::unique_ptr<TCertContextWinApi> FpCertContext;
  std::vector<std::unique_ptr<TCertContextWinApi>> FpStore;
  bool FpStoreAberta = false;
  QByteArray FpPFXData;
};

// PKCS#12 bytes and their password to a context holding the certificate that
// has the private key. Raises EVUVeDFeException:
//   "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"
//   "PFXDataToCertContextWinApi: Senha informada está errada"
//   "PFXDataToCertContextWinApi: Falha em \"PFXImportCertStore\" Erro: " + code
//   "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."
std::unique_ptr<TCertContextWinApi> PFXDataToCertContextWinApi(const QByteArray& dados, const QByteArray& senha);

// Hands the PIN to the key's token (an empty PIN withdraws it); nothing for a
// key in memory. A wrong PIN and a locked token raise their texts; another
// failure raises "Falha ao Definir PIN do Certificado. Erro: " + code only
// with `raiseOnOther`.
void DefinirPINCertificado(const TCertContextWinApi& contexto, const QByteArray& pin, bool raiseOnOther);

// The serials whose PIN this process has handed, each followed by a comma.
QString SeriesComPINDefinido();

// The certificate picker: the store's certificates, the title and the
// prompt; the serial chosen, empty when cancelled. The program sets it to its
// picker form; tests script it. Returns the previous one.
using SeletorCertificado =
    std::function<QString(const TListaCertificados& lista, const QString& titulo, const QString& prompt)>;
SeletorCertificado SubstituirSeletorCertificado(SeletorCertificado seletor);

}  // namespace dfe
