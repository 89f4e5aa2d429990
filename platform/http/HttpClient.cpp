#include "platform/http/HttpClient.h"

#include <curl/curl.h>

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

int reportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  (*static_cast<const std::function<void(qint64, qint64)>*>(user))(static_cast<qint64>(now), static_cast<qint64>(total));
  return 0;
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
  if (!certFile.isEmpty()) curl_easy_setopt(c, CURLOPT_SSLCERT, certFile.constData());
  if (!keyFile.isEmpty()) curl_easy_setopt(c, CURLOPT_SSLKEY, keyFile.constData());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  if (request.tls12Minimo) curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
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
  if (request.progresso) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<void*>(static_cast<const void*>(&request.progresso)));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }

  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    r.body_.clear();
    r.headers_.clear();
    r.statusLine_.clear();
    r.error_ = errorText(code, detail);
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
