/*
 * Runs an HTTP or HTTPS exchange as a sequence of overridable steps over http::send. Execute
 * resets the state, opens session, connection and request, then repeats Send and Receive until the
 * answer asks for no further redirection, and closes the handles on success and failure alike. The
 * opening steps set flags and fill FPedido; the network work happens inside SendData, and the
 * reading steps serve the stored FResposta. FLock guards the flags, the request, the answer and
 * the cancellation token, so Abortar can act from another thread. A step that returns false
 * becomes an EVUVeWinReqResp worded from InternalErrorCode.
 */
#include "fiscal/dfe/VUVeWinReqResp.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <QFile>

#include "fiscal/dfe/DFeWinCrypt.h"

namespace dfe {

namespace {

// The scheme is compared without regard to case, and every scheme other than https and ftp gets
// 80.
QString portaPadrao(const QString& prot) {
  if (prot.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return QStringLiteral("443");
  if (prot.compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0) return QStringLiteral("21");
  return QStringLiteral("80");
}

bool ehHttps(const QString& prot) { return prot.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

}  // namespace

// Zero must stay zero, because SendData takes any other result as a failure.
int CodigoWinInetDeCurl(int curlCode, const QString& detalhe) {
  switch (curlCode) {
    case 0:
      return 0;
    case CURLE_OPERATION_TIMEDOUT:
      return 12002;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return 12007;
    case CURLE_COULDNT_CONNECT:
      return 12029;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return 12030;
    case CURLE_SSL_CONNECT_ERROR:
      return 12157;
    // One libcurl code covers several certificate faults, so the error text decides between the
    // two numbers: a detail containing "expired" gives 12175, one with none of the three phrases
    // gives 12045.
    case CURLE_PEER_FAILED_VERIFICATION:
      // A certificate for another name, expired or not yet valid: errors in
      // the server's certificate; anything else: its root is not trusted.
      return detalhe.contains(QLatin1String("match"), Qt::CaseInsensitive) ||
                     detalhe.contains(QLatin1String("expired"), Qt::CaseInsensitive) ||
                     detalhe.contains(QLatin1String("not yet valid"), Qt::CaseInsensitive)
                 ? 12175
                 : 12045;
    case CURLE_SSL_CERTPROBLEM:
      return 12186;
    // An unmapped code passes through unchanged; GetWinInetError then finds no text for it and
    // shows the number alone.
    default:
      return curlCode;
  }
}

TVUVeWinReqResp::TVUVeWinReqResp() { Clear(); }

// Cancels whatever the token still covers. In a destructor the virtual FecharHandles resolves to
// this class's own version, so an override in a derived class is not run here.
TVUVeWinReqResp::~TVUVeWinReqResp() { Abortar(); }

// Resets the request settings and result codes, but keeps the URL and its parts, the proxy, the
// log file and the extra authorities. The certificate context is merely forgotten, since this
// object does not own it.
void TVUVeWinReqResp::Clear() {
  FMethod = QStringLiteral("GET");
  MimeType = QStringLiteral("text/html");
  Charsets = QStringLiteral("utf-8");
  SOAPAction.clear();
  Data.clear();
  EncodeDataToUTF8 = false;
  HeaderReq.clear();
  HeaderResp.clear();
  CertContext = nullptr;
  TimeOut = 10000;
  SSLType = LT_all;
  HttpResultCode = 0;
  InternalErrorCode = 0;
  FRedirections = 0;
}

void TVUVeWinReqResp::setURL(const QString& url) {
  FURL = url;
  QString resto = url;
  Prot = QStringLiteral("http");
  const qsizetype esquema = resto.indexOf(QLatin1String("://"));
  if (esquema >= 0) {
    Prot = resto.left(esquema);
    resto = resto.mid(esquema + 3);
  }
  const qsizetype barra = resto.indexOf(QLatin1Char('/'));
  QString autoridade = barra >= 0 ? resto.left(barra) : resto;
  URI = barra >= 0 ? resto.mid(barra) : QStringLiteral("/");
  // The last "@" ends the user part, so an "@" inside a password does not cut the host short.
  const qsizetype arroba = autoridade.lastIndexOf(QLatin1Char('@'));
  if (arroba >= 0) autoridade = autoridade.mid(arroba + 1);  // user and password: not used
  const qsizetype dois = autoridade.lastIndexOf(QLatin1Char(':'));
  Host = dois >= 0 ? autoridade.left(dois) : autoridade;
  Port = dois >= 0 ? autoridade.mid(dois + 1) : portaPadrao(Prot);
  if (Host.isEmpty()) Host = QStringLiteral("localhost");
  // An address such as "srv:/ws" has a colon but no number; it falls back to the scheme's port
  // here.
  if (Port.isEmpty()) Port = portaPadrao(Prot);
}

// Port is free text that callers may set. toInt gives 0 for text that is not a number, so "abc",
// "0" and "70000" all fall back to the scheme's port, and the cast to 16 bits cannot overflow.
quint16 TVUVeWinReqResp::PortNumber() const {
  const int n = Port.toInt();
  if (n > 0 && n < 65536) return static_cast<quint16>(n);
  return ehHttps(Prot) ? 443 : 80;
}

// "proxy" with port "3128" gives "proxy:3128"; an empty, zero or non-numeric port leaves the host
// name alone.
QString TVUVeWinReqResp::ProxyHostAndPort() const {
  return ProxyPort.toInt() != 0 ? ProxyHost + QLatin1Char(':') + ProxyPort : ProxyHost;
}

QString TVUVeWinReqResp::GetWinInetError(int errorCode) const {
  // No system message table here: the texts of the errors a fiscal send meets.
  static const QPair<int, const char*> TEXTOS[] = {
      {12002, "TimeOut de Requisição"},
      {12007, "O nome do servidor não pode ser resolvido"},
      {12029, "Conexão com o Servidor falhou"},
      {12030, "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado"},
      {12031, "A conexão com o servidor foi redefinida"},
      {12045, "Certificado raiz não é confiável pelo provedor de confiança"},
      {12057, "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline"},
      {12157, "Erro relacionado ao Canal Seguro"},
      {12175, "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"},
      {12185, "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado de "
              "cliente pode ter sido importado para o computador sem a chave privada"},
      {12186, "Falha ao obter a Chave Privada do Certificado para comunicação segura"},
  };
  QString texto;
  for (const auto& [codigo, t] : TEXTOS)
    if (codigo == errorCode) texto = QString::fromUtf8(t);
  // Code 0 with no text yields an empty string, while 12002 yields "Erro: 12002 - TimeOut de
  // Requisição".
  if (errorCode != 0) texto = QString::number(errorCode) + QStringLiteral(" - ") + texto;
  if (!texto.isEmpty()) texto = QStringLiteral("Erro: ") + texto;
  return texto;
}

// Opens and closes the file on each call, so a line is written out before the next step runs. Some
// steps call it while holding FLock, so it must not take that lock itself.
void TVUVeWinReqResp::Trace(const QString& texto) const {
  if (LogFile.isEmpty()) return;
  QFile f(LogFile);
  if (!f.open(QIODevice::Append)) return;  // a trace that cannot be written is left out
  f.write((QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral(" - ") + texto + QLatin1Char('\n'))
              .toUtf8());
}

// ---------------------------------------------------------------- the primitives

int TVUVeWinReqResp::LerCodigoHTTP() {
  std::lock_guard<std::mutex> l(FLock);
  // Gives 0 once the request is closed, even though FResposta still holds the last answer.
  return FRequisicao ? FResposta.status() : 0;
}

bool TVUVeWinReqResp::SessaoAberta() const {
  std::lock_guard<std::mutex> l(FLock);
  return FSessao;
}

// FSessao doubles as the abort signal: FecharHandles clears it, and the next step to call this
// throws. It takes FLock through SessaoAberta, and the mutex is not recursive, so the steps call
// it before taking the lock themselves.
void TVUVeWinReqResp::VerificarSeAbortado() const {
  if (!SessaoAberta()) throw EVUVeWinReqResp(QStringLiteral("Conexão foi abortada"));
}

// Copies the last error and HTTP status into the public fields. Falhar reads InternalErrorCode, so
// a step that sets FUltimoErro has to call this before it returns false.
void TVUVeWinReqResp::AtualizarCodigosErro() {
  InternalErrorCode = FUltimoErro;
  HttpResultCode = LerCodigoHTTP();
}

// Ends what an earlier run left open and zeroes the redirection count. HeaderReq is kept because
// the caller may have added headers, and FAbortarProximo because Execute tests it right
// afterwards.
void TVUVeWinReqResp::PrepararExecucao() {
  FecharHandles();
  HeaderResp.clear();
  FRedirections = 0;
  FUltimoErro = 0;
}

bool TVUVeWinReqResp::AbrirSessao() {
  std::lock_guard<std::mutex> l(FLock);
  FSessao = true;
  // Each session needs a new token, since FecharHandles cancels the old one. FPedido shares it, so
  // it stays alive for a running request after FCancelamento is reset.
  FCancelamento = std::make_shared<http::Cancelamento>();
  FPedido = http::Request();
  FPedido.cancelamento = FCancelamento;
  FPedido.ignorarProxyAmbiente = true;  // no proxy from the user's settings: only the one given
  // The system's authorities and those given (the ICP-Brasil chain of the tax servers).
  FPedido.autoridadesExtras = QStringList{ArquivoCA, PastaCA};
  if (!ProxyHost.isEmpty()) FPedido.proxy = ProxyHostAndPort();
  return true;
}

// Sets a flag and makes no network contact; the address is put together in AbrirRequisicao and
// used in SendData.
bool TVUVeWinReqResp::AbrirConexao() {
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  FConexao = true;
  return true;
}

bool TVUVeWinReqResp::AbrirRequisicao() {
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  FRequisicao = true;
  FPedido.method = FMethod.toLatin1();
  FPedido.url = Prot + QStringLiteral("://") + Host + QLatin1Char(':') + QString::number(PortNumber()) + URI;
  // Drops the certificate callback of the previous pass, so a redirection from https to http does
  // not carry it along; SetConnectionCertificate installs it again where it applies.
  FPedido.clientTls = nullptr;
  FResposta = http::Response();
  // Reading restarts at the first byte; with the old offset, ReadData would skip the start of the
  // next answer.
  FLido = 0;
  return true;
}

// The headers themselves are put together in SendData; this step reports whether a request is open
// to receive them.
bool TVUVeWinReqResp::SetHeaderReq() {
  Trace(QStringLiteral("  SetHeaderReq"));
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  return FRequisicao;
}

bool TVUVeWinReqResp::SendData(const QByteArray& body) {
  Trace(QStringLiteral("  SendData: %1 bytes").arg(body.size()));
  VerificarSeAbortado();
  const QStringList linhas = MontarCabecalhos().split(QStringLiteral("\r\n"));
  http::Request pedido;
  {
    std::lock_guard<std::mutex> l(FLock);
    if (!FRequisicao) return false;
    // Works on a copy so that http::send runs without FLock. If the lock were held during the
    // transfer, Abortar would wait for the end of the very request it should cancel.
    pedido = FPedido;
  }
  pedido.headers.clear();
  for (const QString& linha : linhas) {
    const qsizetype dois = linha.indexOf(QLatin1Char(':'));
    // Splits at the first colon, so "Host: srv:8443" keeps its port in the value. Lines without a
    // colon or without a name are skipped.
    if (dois > 0) pedido.headers.append(http::Header(linha.left(dois).trimmed().toUtf8(), linha.mid(dois + 1).trimmed().toUtf8()));
  }
  pedido.headers.append(http::Header("User-Agent", Agente().toLatin1()));
  pedido.body = body;
  http::Response r = http::send(pedido);
  FUltimoErro = CodigoWinInetDeCurl(r.curlCode(), r.curlError());
  {
    std::lock_guard<std::mutex> l(FLock);
    FResposta = std::move(r);
  }
  // Tested before the error code, so an exchange cancelled by Abortar reports "Conexão foi
  // abortada" instead of the failure that the cancellation caused in the transfer.
  VerificarSeAbortado();
  if (FUltimoErro != 0) {
    AtualizarCodigosErro();
    return false;
  }
  return true;
}

// Reads the stored answer, so it must follow a successful SendData. The status line, if there is
// one, comes first in HeaderResp.
bool TVUVeWinReqResp::ReceiveResponse() {
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  if (!FRequisicao) return false;
  HeaderResp.clear();
  if (!FResposta.statusLine().isEmpty()) HeaderResp << QString::fromLatin1(FResposta.statusLine());
  for (const http::Header& h : FResposta.headers()) HeaderResp << QString::fromLatin1(h.first + ": " + h.second);
  Trace(QStringLiteral("  Response Header: ") + HeaderResp.join(QStringLiteral("\r\n")));
  return true;
}

// Hands out the stored body in pieces: 40000 bytes read in blocks of 32768 give 32768, then 7232,
// then 0 for the end. A result of -1 means that no request is open.
qint64 TVUVeWinReqResp::ReadData(char* buffer, qint64 size) {
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  if (!FRequisicao) return -1;
  const QByteArray& corpo = FResposta.body();
  const qint64 n = std::min<qint64>(size, corpo.size() - FLido);
  std::memcpy(buffer, corpo.constData() + FLido, static_cast<size_t>(n));
  FLido += n;
  return n;
}

// Has to run after AbrirSessao, which replaces FPedido and would discard these limits.
bool TVUVeWinReqResp::SetConnectionTimeOut() {
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  // 0 or less: the library's own (libcurl: no limit on the whole exchange).
  FPedido.connectTimeoutMs = TimeOut > 0 ? TimeOut : 0;
  FPedido.timeoutMs = TimeOut > 0 ? TimeOut : 0;
  return FSessao;
}

bool TVUVeWinReqResp::SetConnectionSSL() {
  VerificarSeAbortado();
  return SessaoAberta();
}

bool TVUVeWinReqResp::SetConnectionCertificate() {
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  if (!FRequisicao) return false;
  if (ehHttps(Prot) && CertContext) {
    TCertContextWinApi* contexto = CertContext;
    // The callback keeps a bare pointer, so the certificate context must outlive the send. The
    // certificate is loaded before the key because OpenSSL then refuses a key that does not belong
    // to it.
    FPedido.clientTls = [contexto](ssl_ctx_st* ctx) {
      if (SSL_CTX_use_certificate(ctx, contexto->Certificado()) != 1) return false;
      return contexto->ComChave([ctx](EVP_PKEY* chave) { return chave && SSL_CTX_use_PrivateKey(ctx, chave) == 1; });
    };
  }
  return true;
}

bool TVUVeWinReqResp::SetConnectionSecurityFlags() {
  // The server's certificate keeps the full default checks.
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  return FRequisicao;
}

bool TVUVeWinReqResp::SetProxyUser() {
  VerificarSeAbortado();
  std::lock_guard<std::mutex> l(FLock);
  if (!FRequisicao) return false;
  // A blank user means no proxy login, and the password is then ignored. Trimming serves the test
  // alone; the values go out as given.
  if (!ProxyUser.trimmed().isEmpty()) {
    Trace(QStringLiteral("  SetProxyUser, User: ") + ProxyUser);
    FPedido.proxyUser = ProxyUser;
    if (!ProxyPass.trimmed().isEmpty()) FPedido.proxyPassword = ProxyPass;
  }
  return true;
}

// Cancels before letting go of the token, which is how a request running in another thread gets to
// know. A second call finds no token and just clears the flags again.
void TVUVeWinReqResp::FecharHandles() {
  std::lock_guard<std::mutex> l(FLock);
  FRequisicao = FConexao = FSessao = false;
  if (FCancelamento) FCancelamento->abortar();
  FCancelamento.reset();
}

// With no session open the abort is remembered, and the next Execute throws once. The inner block
// releases FLock before FecharHandles takes it again.
void TVUVeWinReqResp::Abortar() {
  {
    std::lock_guard<std::mutex> l(FLock);
    if (!FSessao) FAbortarProximo = true;
  }
  FecharHandles();
}

// ---------------------------------------------------------------- the exchange

QString TVUVeWinReqResp::MontarCabecalhos() {
  // Replaces the first header of the same name, ignoring case, so a second call does not duplicate
  // the lines set here, and a caller's own Content-Type gives way to MimeType when that is set.
  auto por = [this](const QString& nome, const QString& valor, bool noTopo) {
    const QString prefixo = nome + QLatin1Char(':');
    const QString linha = prefixo + QLatin1Char(' ') + valor;
    for (qsizetype i = 0; i < HeaderReq.size(); ++i)
      if (HeaderReq[i].startsWith(prefixo, Qt::CaseInsensitive)) {
        HeaderReq.removeAt(i);
        break;
      }
    if (noTopo)
      HeaderReq.prepend(linha);
    else
      HeaderReq.append(linha);
  };
  const bool portaPadraoDoEsquema = (ehHttps(Prot) && PortNumber() == 443) || (!ehHttps(Prot) && PortNumber() == 80);
  // The port appears only when it is not the scheme's own: "srv" for https on 443, "srv:8443"
  // otherwise.
  por(QStringLiteral("Host"), portaPadraoDoEsquema ? Host : Host + QLatin1Char(':') + Port, true);
  if (!MimeType.isEmpty()) {
    // A type that already names its charset keeps it as it is.
    const bool temCharset = MimeType.contains(QLatin1String("charset="), Qt::CaseInsensitive);
    por(QStringLiteral("Content-Type"),
        Charsets.isEmpty() || temCharset ? MimeType : MimeType + QStringLiteral("; charset=") + Charsets, false);
  }
  if (!Charsets.isEmpty()) por(QStringLiteral("Accept-Charset"), Charsets, false);
  if (!SOAPAction.isEmpty()) {
    QString acao = SOAPAction;
    acao.replace(QLatin1Char('"'), QLatin1String("\"\""));
    por(QStringLiteral("SOAPAction"), QLatin1Char('"') + acao + QLatin1Char('"'), false);
  }
  return HeaderReq.join(QStringLiteral("\r\n"));
}

// The pattern must contain %1, which receives the error text, or nothing when InternalErrorCode is
// 0.
void TVUVeWinReqResp::Falhar(const char* padrao) {
  throw EVUVeWinReqResp(QString::fromUtf8(padrao).arg(GetWinInetError(InternalErrorCode)));
}

// Runs once per Execute. The time limits, TLS range and proxy address it stores in FPedido stay in
// force for every redirected request.
void TVUVeWinReqResp::OpenSession() {
  Trace(QStringLiteral("OpenSession, URL: ") + FURL + QStringLiteral(", Proxy: ") + ProxyHostAndPort());
  if (!AbrirSessao()) Falhar("Falha abrindo Sessão HTTP. %1");
  if (!SetConnectionTimeOut()) Falhar("Falha ajustando Timeout da Conexão. %1");
  if (!SetConnectionSSL()) Falhar("Falha ajustando SSL. %1");
}

void TVUVeWinReqResp::OpenConnection() {
  Trace(QStringLiteral("OpenConnection, Port: %1, Host: %2").arg(PortNumber()).arg(Host));
  if (!AbrirConexao()) Falhar("Falha abrindo Conexão HTTP. %1");
}

// AbrirRequisicao must come first: it clears the certificate callback and sets the flag that the
// next three steps test.
void TVUVeWinReqResp::OpenRequest() {
  Trace(QStringLiteral("OpenRequest, Method: ") + FMethod + QStringLiteral(", URI: ") + URI + QStringLiteral(", UseSSL: ") +
        (ehHttps(Prot) ? QStringLiteral("True") : QStringLiteral("False")));
  if (!AbrirRequisicao()) Falhar("Falha abrindo Requisição HTTP. %1");
  if (!SetConnectionCertificate()) Falhar("Falha ajustando certificado na Conexão. %1");
  if (!SetConnectionSecurityFlags()) Falhar("Falha ajustando parâmetros de segurança na Conexão. %1");
  if (!SetProxyUser()) Falhar("Falha ajustando Usuário no Proxy. %1");
}

void TVUVeWinReqResp::Send() {
  if (!SetHeaderReq()) Falhar("Falha ajustando o Cabeçalho da Requisição. %1");
  // With the flag set, each byte is read as one Latin-1 character, so E9 goes out as C3 A9. Data
  // that is already UTF-8 needs the flag off, or it would be encoded twice.
  const QByteArray corpo = EncodeDataToUTF8 ? QString::fromLatin1(Data).toUtf8() : Data;
  if (!SendData(corpo)) Falhar("Falha Enviando a Requisição. %1");
  HeaderReq.clear();
}

void TVUVeWinReqResp::Receive(QByteArray& resp) {
  if (!ReceiveResponse()) Falhar("Falha ao Receber Resposta. %1");
  resp.clear();  // the last answer only
  char bloco[32768];
  for (;;) {
    const qint64 n = ReadData(bloco, sizeof bloco);
    Trace(QStringLiteral("  BytesRead: %1").arg(n));
    if (n < 0) Falhar("Falha ao Ler Dados da Resposta. %1");
    if (n == 0) break;
    resp.append(bloco, static_cast<qsizetype>(n));
  }
}

// Allows ten redirections, with the counter going from 0 to 9 here. After that the redirecting
// answer itself is returned as the result, without an exception.
bool TVUVeWinReqResp::PrecisaRedirecionar() const {
  const int s = HttpResultCode;
  return (s == 301 || s == 302 || s == 303 || s == 307) && FRedirections < 10;
}

void TVUVeWinReqResp::AdjustForRedirection() {
  ++FRedirections;
  QString local;
  {
    std::lock_guard<std::mutex> l(FLock);
    local = QString::fromUtf8(FResposta.header("Location"));
  }
  local = local.section(QLatin1Char(';'), 0, 0).trimmed();
  Trace(QStringLiteral("AdjustForRedirection - %1").arg(FRedirections));
  Trace(QStringLiteral("  Location: ") + local);
  if (local.startsWith(QLatin1String("//")))
    setURL(Prot + QLatin1Char(':') + local);
  else if (local.contains(QLatin1String("://")) || local.startsWith(QLatin1String("www.")))
    setURL(local);
  else
    setURL(FURL.left(FURL.lastIndexOf(QLatin1Char('/')) + 1) + local);
  Data.clear();
  HeaderReq.clear();
  HeaderResp.clear();
  MimeType = QStringLiteral("text/html");
  // A 303 turns every other method into GET, a 301 or 302 does so for POST alone, and a 307 keeps
  // the method.
  if (FMethod != QLatin1String("GET") &&
      (HttpResultCode == 303 || (FMethod == QLatin1String("POST") && (HttpResultCode == 301 || HttpResultCode == 302))))
    FMethod = QStringLiteral("GET");
}

void TVUVeWinReqResp::Execute(QByteArray& resp) {
  try {
    PrepararExecucao();
    {
      std::lock_guard<std::mutex> l(FLock);
      if (FAbortarProximo) {
        // Consumed here, so one early abort stops one exchange.
        FAbortarProximo = false;
        throw EVUVeWinReqResp(QStringLiteral("Conexão foi abortada"));
      }
    }
    // No proxy from the user's settings: only the one given.
    OpenSession();
    OpenConnection();
    OpenRequest();
    for (;;) {
      Send();
      Receive(resp);
      // Must precede the redirection test, which reads HttpResultCode; it also saves the status
      // before FecharHandles makes it unreadable.
      AtualizarCodigosErro();
      if (!PrecisaRedirecionar()) break;
      AdjustForRedirection();
      // A new request to the new address.
      OpenConnection();
      OpenRequest();
    }
  } catch (...) {
    FecharHandles();
    throw;
  }
  FecharHandles();
}

// The POST method and the data stay set afterwards, so a later call of the other overload sends
// them again unless a redirection, setMethod or Clear changed them.
void TVUVeWinReqResp::Execute(const QByteArray& dataToPost, QByteArray& resp) {
  Data = dataToPost;
  FMethod = QStringLiteral("POST");
  Execute(resp);
}

// ---------------------------------------------------------------- WinHTTP

int TVUVeWinHTTPReqResp::MascaraProtocolos(TSSLType tipo) {
  switch (tipo) {
    case LT_SSLv2:
      return 8;
    case LT_SSLv3:
      return 32;
    case LT_TLSv1:
      return 128;
    case LT_TLSv1_1:
      return 512;
    case LT_TLSv1_2:
      return 2048;
    case LT_TLSv1_3:
      return 8192;
    default:
      // The sum of 8, 32, 128, 512 and 2048: every version in this switch except TLS 1.3, whose
      // bit is 8192.
      return 2728;
  }
}

bool TVUVeWinHTTPReqResp::SetConnectionSSL() {
  if (!TVUVeWinReqResp::SetConnectionSSL()) return false;
  if (!ehHttps(Prot)) return true;
  // The mask's lowest and highest TLS versions bound the handshake; SSL 2
  // and 3 are gone from the library, so a mask of them alone fails there.
  const int mascara = MascaraProtocolos(SSLType);
  struct Versao {
    int bit;
    long curl;
  } const versoes[] = {{8, CURL_SSLVERSION_SSLv3}, {32, CURL_SSLVERSION_SSLv3}, {128, CURL_SSLVERSION_TLSv1_0},
                       {512, CURL_SSLVERSION_TLSv1_1}, {2048, CURL_SSLVERSION_TLSv1_2}, {8192, CURL_SSLVERSION_TLSv1_3}};
  // The table is in ascending order, so the first bit found gives the minimum and the last the
  // maximum. For 2728 that is SSL 3 and TLS 1.2, and the floor is then raised to TLS 1.0.
  long minimo = 0, maximo = 0;
  for (const Versao& v : versoes)
    if (mascara & v.bit) {
      if (!minimo) minimo = v.curl;
      maximo = v.curl;
    }
  const long ssl3 = CURL_SSLVERSION_SSLv3;
  if (maximo == ssl3) {
    // SSL 2 and 3 alone: the library offers neither.
    FUltimoErro = 12157;
    // Called before FLock is taken below, because it locks the same mutex; it lets Falhar report
    // 12157.
    AtualizarCodigosErro();
    return false;
  }
  std::lock_guard<std::mutex> l(FLock);
  // With SSL 3 in the mask the floor is TLS 1.0, the lowest the library has.
  FPedido.tlsMinimo = minimo == ssl3 ? static_cast<long>(CURL_SSLVERSION_TLSv1_0) : minimo;
  FPedido.tlsMaximo = maximo;
  return true;
}

}  // namespace dfe
