#pragma once
// A small synchronous HTTP(S) client that performs one request-response
// exchange in the steps of the Windows HTTP stacks (session, connection,
// request, headers, send, receive, read), each with its own failure text:
// "Falha abrindo Sessão HTTP. Erro: 12029 - Conexão com o Servidor falhou".
// Here libcurl does the network work under the same steps; the error codes
// are WinINet's numbers for the libcurl failures they match (libcurl's own
// code otherwise), so GetWinInetError gives the same texts.
//
// TVUVeWinHTTPReqResp takes the TLS versions of SSLType; TVUVeWinINetReqResp
// leaves them to the system. Both verify the server's certificate fully.
// Redirections (301, 302, 303, 307) are followed up to 10 times, each with a
// new request to the new address; the response holds the last answer only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/SSLTipos.h"
#include "platform/http/HttpClient.h"

namespace dfe {

class TCertContextWinApi;

class EVUVeWinReqResp : public EVUVeDFeException {
 public:
  using EVUVeDFeException::EVUVeDFeException;
};

class TVUVeWinReqResp {
 public:
  TVUVeWinReqResp();
  virtual ~TVUVeWinReqResp();
  TVUVeWinReqResp(const TVUVeWinReqResp&) = delete;
  TVUVeWinReqResp& operator=(const TVUVeWinReqResp&) = delete;

  void Clear();

  const QString& URL() const { return FURL; }
  void setURL(const QString& url);
  QString Prot, Host, Port, URI;
  quint16 PortNumber() const;
  const QString& Method() const { return FMethod; }
  void setMethod(const QString& m) { FMethod = m.toUpper(); }
  QString MimeType, Charsets, SOAPAction;
  QByteArray Data;
  bool EncodeDataToUTF8 = false;
  QStringList HeaderReq, HeaderResp;
  TCertContextWinApi* CertContext = nullptr;  // not owned
  QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  QString ProxyHostAndPort() const;
  int TimeOut = 10000;  // milliseconds; 0 or less: the library's defaults
  TSSLType SSLType = LT_all;
  QString LogFile;
  // Authorities trusted besides the system's.
  QString ArquivoCA, PastaCA;
  int HttpResultCode = 0;
  int InternalErrorCode = 0;

  // Performs Method on URL; the body of the last answer into `resp`.
  void Execute(QByteArray& resp);
  void Execute(const QByteArray& dataToPost, QByteArray& resp);
  // Closes the handles; from another thread, ends a request under way.
  void Abortar();
  QString GetWinInetError(int errorCode) const;

  // The request headers as sent, lines joined by CR LF (Host first).
  QString MontarCabecalhos();

 protected:
  virtual int LerCodigoHTTP();
  virtual bool SessaoAberta() const;
  virtual void PrepararExecucao();
  virtual bool AbrirSessao();
  virtual bool AbrirConexao();
  virtual bool AbrirRequisicao();
  virtual bool SetHeaderReq();
  virtual bool SendData(const QByteArray& body);
  virtual bool ReceiveResponse();
  virtual qint64 ReadData(char* buffer, qint64 size);
  virtual bool SetConnectionTimeOut();
  virtual bool SetConnectionSSL();
  virtual bool SetConnectionCertificate();
  virtual bool SetConnectionSecurityFlags();
  virtual bool SetProxyUser();
  virtual void FecharHandles();
  virtual QString Agente() const = 0;

  void VerificarSeAbortado() const;
  void AtualizarCodigosErro();
  void Trace(const QString& texto) const;

  // The request being prepared and the answer of the last pass ("handles").
  mutable std::mutex FLock;
  bool FSessao = false, FConexao = false, FRequisicao = false;
  std::shared_ptr<http::Cancelamento> FCancelamento;
  http::Request FPedido;
  http::Response FResposta;
  qint64 FLido = 0;
  int FUltimoErro = 0;  // the "last Windows error" of the failed primitive
  int FRedirections = 0;
  bool FAbortarProximo = false;  // an abort that came before the exchange started

 private:
  void OpenSession();
  void OpenConnection();
  void OpenRequest();
  void Send();
  void Receive(QByteArray& resp);
  bool PrecisaRedirecionar() const;
  void AdjustForRedirection();
  [[noreturn]] void Falhar(const char* padrao);
  QString FURL, FMethod;
};

class TVUVeWinHTTPReqResp : public TVUVeWinReqResp {
 public:
  // The WINHTTP_OPTION_SECURE_PROTOCOLS mask of an SSLType.
  static int MascaraProtocolos(TSSLType tipo);

 protected:
  QString Agente() const override { return QStringLiteral("WinHTTP VUVe/1.0"); }
  bool SetConnectionSSL() override;
};

class TVUVeWinINetReqResp : public TVUVeWinReqResp {
 protected:
  QString Agente() const override { return QStringLiteral("WinINet VUVe/1.0"); }
};

// WinINet's number for a libcurl failure (libcurl's code when none matches).
int CodigoWinInetDeCurl(int curlCode, const QString& detalhe);

}  // namespace dfe
