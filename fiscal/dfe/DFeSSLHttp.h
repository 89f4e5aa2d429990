#pragma once
// The HTTP provider of the security facade: one request at a time, with the
// facade's proxy, TLS version, time-out and client certificate. This base
// performs no request: an empty answer with HTTPResultCode 0. The transport
// providers derive from it and do the request in Execute.
//
// TDFeSendThread runs one send on a worker thread with a provider of its own,
// so the facade's caller can give up after its time-out; the worker holds the
// facade's send lock (shared with it, so it may outlive the facade) until its
// request ends, and then frees itself.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "fiscal/dfe/DFeSSLProvedor.h"
#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

class TCertContextWinApi;
class TDFeSSL;
struct TTravaEnvio;

// The facade's settings a request needs, read at the start of every request
// (or once, on the caller's thread, for a send thread's provider).
struct TParametrosHttp {
  QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  int TimeOut = 5000;  // milliseconds
  TSSLType SSLType = LT_TLSv1_2;
  bool UseCertificateHTTP = true;
  QByteArray CertPFXData;  // client certificate as PKCS#12 ...
  QByteArray Senha;        // ... and its password
  // Or a store context (a token's certificate); not owned: the facade lives
  // until its send threads have ended.
  TCertContextWinApi* CertContext = nullptr;
  QString ArquivoCA, PastaCA;  // authorities trusted besides the system's
};

class TDFeSSLHttpClass : public TDFeSSLProvedor {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL& ssl);
  QString ClassName() const override { return QStringLiteral("TDFeSSLHttpClass"); }

  QByteArray DataReq;      // request body
  QByteArray DataResp;     // response body
  QStringList HeaderReq;   // "Name: value" lines
  QStringList HeaderResp;  // response headers as text lines
  QString URL, Method, SoapAction, MimeType;
  int HTTPResultCode = 0;     // status of the last request (0 before any)
  int InternalErrorCode = 0;  // transport error of the last request (0 when none)

  // The transport's last error text (empty here).
  virtual QString LastErrorDesc() const { return QString(); }
  // Empties the response and the codes; a provider then hands its client the request.
  virtual void ConfigurarConexao();
  // Runs ConfigurarConexao; a provider then performs the request.
  virtual void Execute();
  // Interrupts a request under way, from another thread.
  virtual void Abortar() {}
  // A fresh provider of the same class for the same facade (a send thread's).
  virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const;

  // Empties the request, the response and the codes.
  void Clear();
  void HTTPMethod(const QString& metodo, const QString& url);
  // Adds a header line, replacing one of the same name.
  void AdicionarHeaderReq(const QString& nome, const QString& valor);

  // One exchange: POST of `conteudo` (GET when empty) with the headers; the
  // body of the answer. With `validarRetorno`, a status outside 200-202
  // fails. Every failure raises EVUVeDFeException with the codes, the
  // address, LastErrorDesc and the body.
  QByteArray Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
                    const QString& mimeType, const QString& authorizationHeader, bool validarRetorno);

  // The settings of the next request: the fixed ones when set, else the facade's now.
  TParametrosHttp Parametros() const;
  // Reads the facade's settings once and keeps them for every later request.
  void FixarParametros() { FParametrosFixos = LerParametros(); }

 protected:
  // The facade's settings; a provider adds the client certificate it presents.
  virtual TParametrosHttp LerParametros() const;

 private:
  std::optional<TParametrosHttp> FParametrosFixos;
};

// One SOAP send on a worker thread (see the facade's Enviar).
class TDFeSendThread {
 public:
  // Raises "TDFeSendThread, parâmetros inválidos" without a facade, a content or an address.
  TDFeSendThread(TDFeSSL* ssl, const TDFeSSLHttpClass& modelo, const QByteArray& conteudo, const QString& url,
                 const QString& soapAction, const QString& mimeType, const QString& authorizationHeader,
                 bool validarRetorno);
  // Waits for the worker unless it was abandoned with Abort.
  ~TDFeSendThread();
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  // The worker ended, or has an answer or an error.
  bool Done() const;
  QByteArray Response() const;
  QString ExceptMessage() const;
  // Leaves the worker to end (and free itself) on its own, interrupting its request.
  void Abort();

  // Workers still running (abandoned ones included), across the program.
  static int EmAndamento();

 private:
  struct Estado;
  static void Executar(const std::shared_ptr<Estado>& e);
  std::shared_ptr<Estado> estado_;
  std::thread thread_;
};

// What a send to a server whose certificate chains to no trusted authority
// tells first: the server (host and port of the address) and the setting that
// adds the ICP-Brasil chain of the tax servers.
QString MensagemServidorNaoConfiavel(const QString& url);

}  // namespace dfe
