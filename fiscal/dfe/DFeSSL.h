#pragma once
// The security facade of the fiscal components: the one object through which
// they reach the company's certificate, digests, RSA signatures, HMACs, XML
// signing and HTTPS. It does none of this itself: it forwards to three
// providers (crypto, HTTP, XML signature), each chosen by a setting from one
// table of factories; a choice that is not available raises
// EVUVeDFeException and keeps the current provider.
//
//   dfe::TDFeSSL ssl;
//   ssl.setSSLCryptLib(dfe::cryOpenSSL);
//   ssl.setArquivoPFX(arquivo);             // or setDadosPFX, setURLPFX, setNumeroSerie
//   ssl.setSenha(senha);
//   QString cnpj = ssl.CertCNPJ();          // loads the certificate on demand
//   QByteArray b64 = ssl.CalcHash(texto, dfe::dgstSHA256, dfe::outBase64, true);
//
// The certificate password is kept scrambled in memory; it is never logged
// nor part of a message.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "fiscal/dfe/Certificados.h"
#include "fiscal/dfe/SSLTipos.h"

class QIODevice;

namespace dfe {

class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;

// Lets the application sign instead of the provider: a handler that changes
// the text makes it the result; one that leaves it lets the provider sign.
using TDFeSSLAntesDeAssinar =
    std::function<void(QString& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature)>;

// The send lock of a facade, shared with its send threads: one send at a
// time, and a count of the workers alive, which the facade waits for before
// it goes (their providers were made for it).
struct TTravaEnvio {
  std::mutex envio;  // held for the whole exchange of every send
  void Entrar();
  void Sair();
  void AguardarTrabalhadores();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int trabalhadores_ = 0;
};

// Scrambling of passwords kept in memory: each byte XORed with the key's byte
// in turn, except a byte equal to it, which stays. The same routine with the
// same key gives the text back; an empty key leaves it as it is.
QByteArray Embaralhar(const QByteArray& texto, const QByteArray& chave);

class TDFeSSL {
 public:
  TDFeSSL();
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  QString ClassName() const { return QStringLiteral("TDFeSSL"); }

  // Back to the initial settings, with fresh base providers.
  void Clear();

  // ---- providers
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void setSSLCryptLib(TSSLCryptLib v);
  void setSSLHttpLib(TSSLHttpLib v);
  void setSSLXmlSignLib(TSSLXmlSignLib v);
  // The current providers, never missing.
  TDFeSSLCryptClass& SSLCryptClass() const { return *FSSLCryptClass; }
  TDFeSSLHttpClass& SSLHttpClass() const { return *FSSLHttpClass; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() const { return *FSSLXmlSignClass; }
  // An HTTP provider made by the caller in place of the setting's (a test's
  // local transport); SSLHttpLib stays as it is.
  void SubstituirSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass> provedor);

  // ---- plain settings
  TSSLType SSLType() const { return FSSLType; }
  void setSSLType(TSSLType v) { FSSLType = v; }
  TSSLDgst SSLDgst() const { return FSSLDgst; }
  void setSSLDgst(TSSLDgst v) { FSSLDgst = v; }
  TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
  void setStoreLocation(TSSLStoreLocation v) { FStoreLocation = v; }
  const QString& StoreName() const { return FStoreName; }
  void setStoreName(const QString& v) { FStoreName = v; }
  const QString& ProxyHost() const { return FProxyHost; }
  void setProxyHost(const QString& v) { FProxyHost = v; }
  const QString& ProxyPort() const { return FProxyPort; }
  void setProxyPort(const QString& v) { FProxyPort = v; }
  const QString& ProxyUser() const { return FProxyUser; }
  void setProxyUser(const QString& v) { FProxyUser = v; }
  const QString& ProxyPass() const { return FProxyPass; }
  void setProxyPass(const QString& v) { FProxyPass = v; }
  int TimeOut() const { return FTimeOut; }  // milliseconds
  void setTimeOut(int ms) { FTimeOut = ms; }
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void setTimeOutPorThread(bool v) { FTimeOutPorThread = v; }
  const QString& NameSpaceURI() const { return FNameSpaceURI; }
  void setNameSpaceURI(const QString& v) { FNameSpaceURI = v; }
  bool UseCertificateHTTP() const { return FUseCertificateHTTP; }
  void setUseCertificateHTTP(bool v) { FUseCertificateHTTP = v; }
  // Authorities trusted besides the system's for the servers' certificates
  // (the fiscal servers chain to a root the system bundle lacks): a PEM file
  // and a folder of hashed PEM files. Empty: the system's only.
  const QString& ArquivoCA() const { return FArquivoCA; }
  void setArquivoCA(const QString& v) { FArquivoCA = v; }
  const QString& PastaCA() const { return FPastaCA; }
  void setPastaCA(const QString& v) { FPastaCA = v; }

  // ---- certificate sources. A non-empty value empties the sources it
  // replaces and unloads the certificate (see each setter).
  const QString& ArquivoPFX() const { return FArquivoPFX; }
  void setArquivoPFX(const QString& v);  // empties NumeroSerie, DadosPFX
  const QByteArray& DadosPFX() const { return FDadosPFX; }
  void setDadosPFX(const QByteArray& v);  // empties ArquivoPFX, URLPFX, NumeroSerie
  // With ArquivoPFX set, ArquivoPFX is the local cache of the download.
  const QString& URLPFX() const { return FURLPFX; }
  void setURLPFX(const QString& v);  // empties NumeroSerie, DadosPFX
  const QString& NumeroSerie() const { return FNumeroSerie; }
  void setNumeroSerie(const QString& v);  // stored without blanks, upper case; empties the other three
  // The password in the clear, for the providers only.
  QByteArray Senha() const;
  // Unloads the certificate unless the password is the one already held.
  void setSenha(const QByteArray& v);

  // ---- the certificate
  bool CertificadoLido() const;
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  // The serial number the user chose (empty when cancelled); a chosen one is loaded.
  QString SelecionarCertificado();
  // Unloads, then loads a certificate without key from the Base64 of its DER
  // (false for an empty argument or data that is no certificate).
  virtual bool CarregarCertificadoPublico(const QByteArray& dadosX509Base64);
  // Raises when the document's CNPJ does not belong to the certificate's
  // company (another branch of the same company is accepted; a CPF on either
  // side is not checked).
  void ValidarCNPJCertificado(const QString& cnpjDocumento);

  // Facts of the loaded certificate, loading it on demand.
  void* CertContextWinApi();
  QString CertNumeroSerie();
  QString CertSubjectName();
  QString CertRazaoSocial();
  QString CertCNPJ();
  QString CertIssuerName();
  QString CertCertificadora();
  DataHora CertDataVenc();
  TSSLTipoCertificado CertTipo();
  // The provider's record and store list, as they are (nothing is loaded).
  TDadosCertificado& DadosCertificado();
  TListaCertificados& ListaCertificados();

  // ---- digests. The result is upper-case hexadecimal, Base64 (no line
  // breaks) or the raw bytes; with `assina` the RSA signature of the digest.
  QByteArray CalcHash(QIODevice* dados, TSSLDgst digest, TSSLHashOutput saida, bool assina);
  QByteArray CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput saida, bool assina);
  // The lines, each followed by CR LF, in Windows-1252.
  QByteArray CalcHash(const QStringList& linhas, TSSLDgst digest, TSSLHashOutput saida, bool assina);
  QByteArray CalcHashArquivo(const QString& arquivo, TSSLDgst digest, TSSLHashOutput saida, bool assina);
  // `hash` raw: the digest itself, or with `assinado` a signature of it.
  bool ValidarHash(QIODevice* dados, TSSLDgst digest, const QByteArray& hash, bool assinado);
  bool ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado);
  bool ValidarHash(const QStringList& linhas, TSSLDgst digest, const QByteArray& hash, bool assinado);
  // The raw HMAC of the bytes with the key, over the digest's own block.
  QByteArray CalcHMAC(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest);

  // ---- XML signature, through the XML-signature provider.
  // The signed text; a UTF-8 declaration of the input comes back exactly as
  // it was written (quotes, standalone), any other declaration is dropped.
  QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                  const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                  const QString& IdSignature = {}, const QString& IdAttr = {}, const QString& IdSignatureValue = {});
  // True when valid against the schema file; otherwise MsgErro says why.
  // No schema given or a missing file raises.
  bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
  bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement = {},
                           const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                           const QString& IdSignature = {}, const QString& IdAttr = {});
  TDFeSSLAntesDeAssinar AntesDeAssinar;

  // ---- HTTP
  // One SOAP or HTTP exchange under the send lock: POST of `conteudo` (the
  // envelope, UTF-8) or GET when it is empty; the body of the answer. Loads
  // the certificate first when UseCertificateHTTP is on. With
  // TimeOutPorThread the exchange runs on a send thread, which the caller
  // abandons after TimeOut milliseconds ("Timeout - Não foi possível obter a
  // resposta do servidor").
  QByteArray Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
                    const QString& mimeType = QString(), const QString& authorizationHeader = QString(),
                    bool validarRetorno = true);
  // GET through the HTTP provider: the response body (the status in HTTPResultCode).
  QByteArray HTTPGet(const QString& url);
  QByteArray HTTPPost(const QByteArray& dados, const QString& url);
  // The provider's HTTPMethod with whatever its request holds (nothing is cleared).
  void HTTPMethod(const QString& metodo, const QString& url);
  const std::shared_ptr<TTravaEnvio>& TravaEnvio() const { return FHttpSendCriticalSection; }
  int HTTPResultCode() const;
  int InternalErrorCode() const;

 private:
  void descarregarSeLido();
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
  std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
  std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
  TSSLType FSSLType = LT_TLSv1_2;
  TSSLDgst FSSLDgst = dgstSHA1;
  TSSLStoreLocation FStoreLocation = slCurrentUser;
  QString FStoreName = QStringLiteral("My");
  QString FArquivoPFX;
  QByteArray FDadosPFX;
  QString FURLPFX;
  QString FNumeroSerie;
  QByteArray FSenha;  // scrambled with FK
  QString FK;
  QString FProxyHost, FProxyPort, FProxyUser, FProxyPass;
  int FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  QString FNameSpaceURI;
  bool FUseCertificateHTTP = true;
  QString FArquivoCA, FPastaCA;
  std::shared_ptr<TTravaEnvio> FHttpSendCriticalSection = std::make_shared<TTravaEnvio>();
};

}  // namespace dfe
