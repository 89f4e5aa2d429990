#include "platform/http/HttpClient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <memory>
#include <mutex>

namespace http {

namespace {

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
  return size * count;
}

struct HeaderSink {
  QList<Header>* headers;
  QByteArray* statusLine;
};

size_t writeHeader(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<HeaderSink*>(user);
  auto* headers = sink->headers;
  const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
  // A new status line (after a redirect or a 100 Continue) starts the list again.
  if (line.startsWith("HTTP/")) {
    headers->clear();
    *sink->statusLine = line;
  } else {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) headers->append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  }
  return size * count;
}

QString errorText(CURLcode code, const char* detail) {
  QString motivo;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      motivo = QStringLiteral("endereço não encontrado");
      break;
    case CURLE_COULDNT_CONNECT:
      motivo = QStringLiteral("conexão recusada");
      break;
    case CURLE_OPERATION_TIMEDOUT:
      motivo = QStringLiteral("tempo limite esgotado");
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
      motivo = QStringLiteral("falha na conexão segura (certificado)");
      break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      motivo = QStringLiteral("endereço inválido");
      break;
    default:
      motivo = QStringLiteral("falha na comunicação");
      break;
  }
  const QString d = detail && *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
  return QStringLiteral("Erro de comunicação: %1 (%2)").arg(motivo, d);
}

int reportProgressAndAbort(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

struct ProgressSink {
  const std::function<void(qint64, qint64)>* progresso;
  Cancelamento* cancelamento;
};

// The certificates of one file (PEM, one or more, or DER) into the store.
void acrescentarArquivo(X509_STORE* store, const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.read(4 * 1024 * 1024);
  if (bytes.contains("-----BEGIN")) {
    BIO* bio = BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size()));
    if (!bio) return;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      X509_STORE_add_cert(store, cert);  // a certificate already there is no failure
      X509_free(cert);
    }
    BIO_free(bio);
  } else {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (X509* cert = d2i_X509(nullptr, &p, static_cast<long>(bytes.size()))) {
      X509_STORE_add_cert(store, cert);
      X509_free(cert);
    }
  }
}

void acrescentarAutoridades(ssl_ctx_st* ctx, const QStringList& extras) {
  X509_STORE* store = SSL_CTX_get_cert_store(ctx);
  if (!store) return;
  for (const QString& caminho : extras) {
    if (caminho.trimmed().isEmpty()) continue;
    const QFileInfo info(caminho);
    if (info.isDir()) {
      for (const QFileInfo& arquivo : QDir(caminho).entryInfoList(QDir::Files, QDir::Name))
        acrescentarArquivo(store, arquivo.absoluteFilePath());
    } else if (info.isFile()) {
      acrescentarArquivo(store, caminho);
    }
  }
  ERR_clear_error();  // duplicates and files without certificates leave their errors behind
}

CURLcode setUpTls(CURL*, void* sslCtx, void* user) {
  const auto* request = static_cast<const Request*>(user);
  auto* ctx = static_cast<ssl_ctx_st*>(sslCtx);
  acrescentarAutoridades(ctx, request->autoridadesExtras);
  if (request->clientTls && !request->clientTls(ctx)) return CURLE_SSL_CERTPROBLEM;
  return CURLE_OK;
}

}  // namespace

// The sockets of an abortable request pass through here, so abortar() can
// shut the open one down from another thread without racing its close.
class Conexao {
 public:
  static curl_socket_t abrir(void* user, curlsocktype, curl_sockaddr* a) {
    auto* c = static_cast<Cancelamento*>(user);
    std::lock_guard<std::mutex> l(c->lock_);
    if (c->abortado_) return CURL_SOCKET_BAD;
    const int s = ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
    if (s >= 0) c->socket_ = s;
    return s;
  }
  static int fechar(void* user, curl_socket_t s) {
    auto* c = static_cast<Cancelamento*>(user);
    std::lock_guard<std::mutex> l(c->lock_);
    if (c->socket_ == s) c->socket_ = -1;
    return ::close(s);
  }
  static void abortar(Cancelamento& c) {
    std::lock_guard<std::mutex> l(c.lock_);
    c.abortado_ = true;
    if (c.socket_ >= 0) ::shutdown(c.socket_, SHUT_RDWR);
  }
};

void Cancelamento::abortar() { Conexao::abortar(*this); }

namespace {

int reportProgressAndAbort(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* sink = static_cast<ProgressSink*>(user);
  if (sink->cancelamento && sink->cancelamento->abortado()) return 1;
  if (sink->progresso && *sink->progresso) (*sink->progresso)(static_cast<qint64>(now), static_cast<qint64>(total));
  return 0;
}

}  // namespace

void initialise() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray Response::header(const QByteArray& name) const {
  for (const Header& h : headers_)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

Response send(const Request& request) {
  initialise();
  Response r;
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    r.error_ = QStringLiteral("Erro de comunicação: não foi possível iniciar o cliente HTTP");
    return r;
  }
  CURL* c = easy.get();
  const QByteArray url = request.url.toUtf8();
  const QByteArray method = request.method.toUpper();
  const QByteArray caFile = request.caFile.toLocal8Bit();
  const QByteArray caPath = request.caPath.toLocal8Bit();
  const QByteArray proxy = request.proxy.toUtf8();
  const QByteArray proxyUser = request.proxyUser.toUtf8();
  const QByteArray proxyPassword = request.proxyPassword.toUtf8();
  const QByteArray certFile = request.clientCertFile.toLocal8Bit();
  const QByteArray keyFile = request.clientKeyFile.toLocal8Bit();
  char detail[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // safe on worker threads
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
  if (!caPath.isEmpty()) curl_easy_setopt(c, CURLOPT_CAPATH, caPath.constData());
  // An empty text keeps the environment's proxy out.
  if (!proxy.isEmpty() || request.ignorarProxyAmbiente) curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
  if (!proxyUser.isEmpty()) curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.constData());
  if (!proxyPassword.isEmpty()) curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
  curl_blob pfx{};
  if (!request.clientPfx.isEmpty()) {
    pfx.data = const_cast<char*>(request.clientPfx.constData());
    pfx.len = static_cast<size_t>(request.clientPfx.size());
    pfx.flags = CURL_BLOB_COPY;
    curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &pfx);
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(c, CURLOPT_KEYPASSWD, request.clientPfxPassword.constData());
  }
  if (request.clientTls || !request.autoridadesExtras.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, setUpTls);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, const_cast<void*>(static_cast<const void*>(&request)));
    // The store gets this request's authorities: it is never shared with another.
    if (!request.autoridadesExtras.isEmpty()) curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  }
  if (!certFile.isEmpty()) curl_easy_setopt(c, CURLOPT_SSLCERT, certFile.constData());
  if (!keyFile.isEmpty()) curl_easy_setopt(c, CURLOPT_SSLKEY, keyFile.constData());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  if (request.tlsMinimo || request.tlsMaximo)
    curl_easy_setopt(c, CURLOPT_SSLVERSION, request.tlsMinimo | (request.tlsMaximo << 16));
  else if (request.tls12Minimo)
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // whatever libcurl can decode

  if (method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    if (method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    if (method == "POST" || !request.body.isEmpty()) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
  }

  curl_slist* raw = nullptr;
  for (const Header& h : request.headers) raw = curl_slist_append(raw, (h.first + ": " + h.second).constData());
  // No "Expect: 100-continue" round trip on larger bodies.
  raw = curl_slist_append(raw, "Expect:");
  std::unique_ptr<curl_slist, ListDeleter> headerList(raw);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body_);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, writeHeader);
  HeaderSink sink{&r.headers_, &r.statusLine_};
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &sink);
  ProgressSink progress{&request.progresso, request.cancelamento.get()};
  if (request.progresso || request.cancelamento) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgressAndAbort);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  if (request.cancelamento) {
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, Conexao::abrir);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, request.cancelamento.get());
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, Conexao::fechar);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, request.cancelamento.get());
  }

  CURLcode code = curl_easy_perform(c);
  // A connection shut down by abortar() fails as a broken read or write.
  if (code != CURLE_OK && request.cancelamento && request.cancelamento->abortado()) {
    code = CURLE_ABORTED_BY_CALLBACK;
    detail[0] = 0;
  }
  if (code != CURLE_OK) {
    r.body_.clear();
    r.headers_.clear();
    r.statusLine_.clear();
    r.error_ = errorText(code, detail);
    r.curlCode_ = static_cast<int>(code);
    r.curlError_ = *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
    return r;
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  r.status_ = static_cast<int>(status);
  if (r.status_ <= 0) r.error_ = QStringLiteral("Erro de comunicação: resposta sem status HTTP");
  return r;
}

Response get(const QString& url, const QList<Header>& headers, int timeoutMs) {
  Request q;
  q.url = url;
  q.headers = headers;
  q.timeoutMs = timeoutMs;
  return send(q);
}

Response post(const QString& url, const QByteArray& body, const QByteArray& contentType, const QList<Header>& headers,
              int timeoutMs) {
  Request q;
  q.method = "POST";
  q.url = url;
  q.body = body;
  q.headers = headers;
  if (!contentType.isEmpty()) q.headers.prepend({"Content-Type", contentType});
  q.timeoutMs = timeoutMs;
  return send(q);
}

QString encodeQueryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString encodePathSegment(const QString& value) {
  QString segment = encodeQueryValue(value);
  // "." and ".." stay as they are in the encoding, and libcurl would take them
  // as dot segments and climb the path.
  if (segment == QLatin1String(".") || segment == QLatin1String("..")) segment.replace(QLatin1Char('.'), QLatin1String("%2E"));
  return segment;
}

}  // namespace http
