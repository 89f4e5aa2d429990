#pragma once
// The crypto provider of the security facade: holds the loaded certificate
// and its facts, loads it from its source, computes digests and RSA
// signatures. This base knows how to read a PKCS#12 file and how to fetch one
// from an address (with a local cache); everything that needs a library is
// left to the providers (TDFeOpenSSL) and refused here with the "não
// suportado" / "não implementado" messages.
//
// Loading: CarregarCertificado unloads, takes the first source set (URLPFX,
// DadosPFX, ArquivoPFX, NumeroSerie) and marks the certificate loaded; the
// Cert* readers load on demand while the record has no serial number.
#include <QByteArray>
#include <QString>

#include "fiscal/dfe/Certificados.h"
#include "fiscal/dfe/DFeSSLProvedor.h"

class QFile;
class QIODevice;

namespace dfe {

class TDFeSSLCryptClass : public TDFeSSLProvedor {
 public:
  explicit TDFeSSLCryptClass(TDFeSSL& ssl);
  ~TDFeSSLCryptClass() override = default;
  QString ClassName() const override { return QStringLiteral("TDFeSSLCryptClass"); }

  // A platform certificate context for the HTTP clients that want one; none here.
  virtual void* CertContextWinApi() { return nullptr; }
  // The PKCS#12 bytes (the facade's DadosPFX).
  virtual QByteArray CertPFXData();

  // The loading slots, in the order CarregarCertificado tries the sources.
  virtual void CarregarCertificadoDeURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeArquivoPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  // Runs after every load.
  virtual void LerInfoCertificadoCarregado() {}

  // Empties the facts and the store list.
  virtual void Clear();
  // The library's version text (empty here).
  virtual QString Versao() { return QString(); }

  // The raw digest of the whole device (read from its start), or with
  // `assina` the raw RSA signature (PKCS#1 v1.5) of that digest.
  virtual QByteArray CalcHash(QIODevice& dados, TSSLDgst digest, bool assina);
  // With `assinado`: `hash` is a raw signature of the device's bytes made with
  // the certificate's key. Without: `hash` is their raw digest.
  virtual bool ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado);

  virtual void DescarregarCertificado();
  virtual QString SelecionarCertificado();
  virtual void LerCertificadosStore();
  // Loads a certificate without key from the Base64 of its DER (signature checks).
  virtual bool CarregarCertificadoPublico(const QByteArray& dadosX509Base64);

  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  bool CertificadoLido() const { return FCertificadoLido; }

  // The facts, loading the certificate first while the record has no serial.
  QString CertNumeroSerie();
  QString CertSubjectName();
  QString CertRazaoSocial();
  QString CertCNPJ();
  QString CertIssuerName();
  QString CertCertificadora();
  DataHora CertDataVenc();
  TSSLTipoCertificado CertTipo();

  TDadosCertificado& DadosCertificado() { return FDadosCertificado; }
  TListaCertificados& ListaCertificados() { return FListaCertificados; }

 protected:
  bool FCertificadoLido = false;

 private:
  const TDadosCertificado& dadosCarregados();
  bool carregarCacheValido(const QString& cache);
  TDadosCertificado FDadosCertificado;
  TListaCertificados FListaCertificados;
};

// Opens the file for reading; raises "Arquivo: <path> não encontrado" when it
// is missing, and "... não pode ser lido: <reason>" when it does not open.
void AbrirArquivoDFe(QFile& arquivo);

}  // namespace dfe
