/*
 * Runs one HTTP exchange at a time through a provider object and turns its outcome into a body or
 * an EVUVeDFeException. A send fills the request fields, goes through HTTPMethod to Execute, and
 * reads the answer back from the same object's fields. The send thread gives each worker a
 * provider of its own with settings fixed beforehand, and runs the same Enviar under the shared
 * send lock. Caller and worker meet only in a jointly owned state, so the caller may poll, wait or
 * walk away while the exchange runs.
 */
#include "fiscal/dfe/DFeSSLHttp.h"

#include <QUrl>
#include <condition_variable>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeSSLCrypt.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/VUVeWinReqResp.h"

namespace dfe {

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ssl) : TDFeSSLProvedor(ssl) { Clear(); }

// Drops the previous answer and its codes but keeps the request, which HTTPMethod has already
// filled by the time Execute gets here.
void TDFeSSLHttpClass::ConfigurarConexao() {
  DataResp.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
}

void TDFeSSLHttpClass::Execute() { ConfigurarConexao(); }

// The new provider shares the facade but starts cleared: no header, body or result of this one
// goes along.
std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia() const {
  return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL());
}

void TDFeSSLHttpClass::Clear() {
  DataReq.clear();
  DataResp.clear();
  HeaderReq.clear();
  HeaderResp.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
  URL.clear();
  Method.clear();
  SoapAction.clear();
  MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const QString& metodo, const QString& url) {
  Method = metodo;
  URL = url;
  Execute();
}

// Keeps one line per header name, ignoring case. The colon is part of the comparison, so setting
// "Accept" replaces "accept: x" but leaves "Accept-Encoding: gzip" alone.
void TDFeSSLHttpClass::AdicionarHeaderReq(const QString& nome, const QString& valor) {
  const QString prefixo = nome + QLatin1Char(':');
  const QString linha = prefixo + QLatin1Char(' ') + valor;
  for (QString& l : HeaderReq)
    if (l.startsWith(prefixo, Qt::CaseInsensitive)) {
      l = linha;
      return;
    }
  HeaderReq << linha;
}

QByteArray TDFeSSLHttpClass::Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
                                    const QString& mimeType, const QString& authorizationHeader, bool validarRetorno) {
  DataReq = conteudo;
  const QString metodo = conteudo.isEmpty() ? QStringLiteral("GET") : QStringLiteral("POST");
  // Headers set by an earlier send would otherwise go out with this one, an old Authorization
  // included.
  HeaderReq.clear();
  if (!authorizationHeader.isEmpty()) AdicionarHeaderReq(QStringLiteral("Authorization"), authorizationHeader);
  SoapAction = soapAction;
  MimeType = mimeType;
  QByteArray resultado;
  bool falhou = false;
  try {
    HTTPMethod(metodo, url);
    resultado = DataResp;
    // 200 to 202 pass; 204 or 500 fails, as does the 0 left when no status was received. Without
    // validarRetorno the body is returned whatever the status, but an exception still counts as
    // failure.
    falhou = validarRetorno && (HTTPResultCode < 200 || HTTPResultCode > 202);
  } catch (const std::exception&) {
    // The provider keeps its own text in LastErrorDesc.
    falhou = true;
  }
  if (falhou) {
    // The last three texts go in with a single arg call, so a "%20" inside the URL is not taken
    // for a place marker by a later substitution.
    const QString detalhes = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3\r\n%4\r\n%5")
                                 .arg(InternalErrorCode)
                                 .arg(HTTPResultCode)
                                 .arg(url, LastErrorDesc(), QString::fromUtf8(resultado));
    // A certificate that chains to no trusted authority: what to do about it first.
    const bool naoConfiavel = InternalErrorCode == 12045 ||
                              (InternalErrorCode == 60 && CodigoWinInetDeCurl(60, LastErrorDesc()) == 12045);
    if (naoConfiavel) throw EVUVeDFeException(MensagemServidorNaoConfiavel(url) + QStringLiteral("\r\n\r\n") + detalhes);
    throw EVUVeDFeException(detalhes);
  }
  return resultado;
}

QString MensagemServidorNaoConfiavel(const QString& url) {
  const QUrl u(url);
  const QString servidor = u.host().isEmpty() ? url : u.host() + (u.port() > 0 ? QStringLiteral(":%1").arg(u.port()) : QString());
  return QStringLiteral("O servidor %1 não é confiável: o certificado dele não se liga a nenhuma autoridade "
                        "certificadora confiável deste computador. Os servidores da SEFAZ usam a cadeia ICP-Brasil, que "
                        "não vem com o sistema operacional: informe o arquivo ou a pasta dessa cadeia em "
                        "Configurações > Fiscal > WebService > \"Autoridades certificadoras\" (\"Arquivo de "
                        "autoridades\" ou \"Pasta de autoridades\").")
      .arg(servidor);
}

// Once a snapshot is held, later changes to the facade's settings no longer reach this provider.
TParametrosHttp TDFeSSLHttpClass::Parametros() const { return FParametrosFixos ? *FParametrosFixos : LerParametros(); }

TParametrosHttp TDFeSSLHttpClass::LerParametros() const {
  const TDFeSSL& ssl = FpDFeSSL();
  TParametrosHttp p;
  p.ProxyHost = ssl.ProxyHost();
  p.ProxyPort = ssl.ProxyPort();
  p.ProxyUser = ssl.ProxyUser();
  p.ProxyPass = ssl.ProxyPass();
  p.TimeOut = ssl.TimeOut();
  p.SSLType = ssl.SSLType();
  p.UseCertificateHTTP = ssl.UseCertificateHTTP();
  p.ArquivoCA = ssl.ArquivoCA();
  p.PastaCA = ssl.PastaCA();
  return p;
}

// ---------------------------------------------------------------- the send thread

namespace {
// Counts workers across all facades. It is raised before a thread starts and lowered as that
// thread's last step, or when the thread could not be created.
std::atomic<int> g_emAndamento{0};
}

// Owned by both the handle and the worker, so it lasts until the later of them lets go. The
// request fields are written before the thread starts and need no lock; m guards the outcome
// fields.
struct TDFeSendThread::Estado {
  std::shared_ptr<TTravaEnvio> trava;
  std::unique_ptr<TDFeSSLHttpClass> provedor;
  QByteArray conteudo;
  QString url, soapAction, mimeType, authorization;
  bool validarRetorno = true;
  mutable std::mutex m;
  QByteArray response;
  QString exceptMessage;
  bool terminado = false;
  bool enviado = true;  // the done flag: false while the provider sends
};

TDFeSendThread::TDFeSendThread(TDFeSSL* ssl, const TDFeSSLHttpClass& modelo, const QByteArray& conteudo,
                               const QString& url, const QString& soapAction, const QString& mimeType,
                               const QString& authorizationHeader, bool validarRetorno) {
  // Empty content is refused because Enviar would turn it into a GET.
  if (!ssl || conteudo.isEmpty() || url.isEmpty())
    throw EVUVeDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
  estado_ = std::make_shared<Estado>();
  estado_->trava = ssl->TravaEnvio();
  estado_->provedor = modelo.NovaInstancia();
  // Read here, on the caller's thread: the worker never reads the facade.
  estado_->provedor->FixarParametros();
  estado_->conteudo = conteudo;
  estado_->url = url;
  estado_->soapAction = soapAction;
  estado_->mimeType = mimeType;
  estado_->authorization = authorizationHeader;
  estado_->validarRetorno = validarRetorno;
  ++g_emAndamento;
  // Registered before the thread exists, so a facade waiting for its workers cannot miss one that
  // has yet to run.
  estado_->trava->Entrar();
  try {
    thread_ = std::thread([e = estado_]() mutable {
      Executar(e);
      { std::lock_guard<std::mutex> l(e->m); }  // after any Abort under way
      e.reset();  // an abandoned worker frees its state and provider here
      --g_emAndamento;
    });
  } catch (...) {
    estado_->trava->Sair();
    --g_emAndamento;
    throw;
  }
}

void TDFeSendThread::Executar(const std::shared_ptr<Estado>& e) {
  {
    std::lock_guard<std::mutex> l(e->m);
    e->enviado = false;
  }
  try {
    // Held for the whole exchange, while m is taken only briefly, so Done need not wait for the
    // network. The order is envio, then m; taking envio while holding m could deadlock.
    std::lock_guard<std::mutex> envio(e->trava->envio);
    QByteArray r = e->provedor->Enviar(e->conteudo, e->url, e->soapAction, e->mimeType, e->authorization, e->validarRetorno);
    std::lock_guard<std::mutex> l(e->m);
    e->response = std::move(r);
    e->enviado = true;
  } catch (const std::exception& x) {
    std::lock_guard<std::mutex> l(e->m);
    e->exceptMessage = QString::fromUtf8(x.what());
    // Done and the caller recognise a failure by a non-empty message, so an exception without text
    // must get one.
    if (e->exceptMessage.isEmpty()) e->exceptMessage = QStringLiteral("Erro desconhecido");
  }
  {
    std::lock_guard<std::mutex> l(e->m);
    e->terminado = true;
  }
  // Ends the worker's hold on the facade; after this the facade may go.
  e->trava->Sair();
}

TDFeSendThread::~TDFeSendThread() {
  // Still joinable means Abort was not called: destruction then blocks until the exchange ends.
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> l(estado_->m);
      estado_->enviado = true;
    }
    thread_.join();
  }
}

bool TDFeSendThread::Done() const {
  std::lock_guard<std::mutex> l(estado_->m);
  // terminado covers a send that succeeded with an empty body, where neither text would ever show
  // that it is over.
  return estado_->terminado || !estado_->response.isEmpty() || !estado_->exceptMessage.isEmpty();
}

QByteArray TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> l(estado_->m);
  return estado_->response;
}

QString TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> l(estado_->m);
  return estado_->exceptMessage;
}

// After the detach the thread is no longer joinable, so a second Abort does nothing and the
// destructor does not wait.
void TDFeSendThread::Abort() {
  if (!thread_.joinable()) return;
  // Under the state's lock, which the worker takes before it frees the
  // provider. Also when the worker has not started its request yet (it may
  // be waiting for the send lock): the provider keeps the abort for the
  // request it is about to start, so an abandoned send never goes out late.
  {
    std::lock_guard<std::mutex> l(estado_->m);
    estado_->enviado = true;
    estado_->provedor->Abortar();
  }
  thread_.detach();
}

// Abandoned workers are included until they really end.
int TDFeSendThread::EmAndamento() { return g_emAndamento.load(); }

}  // namespace dfe
