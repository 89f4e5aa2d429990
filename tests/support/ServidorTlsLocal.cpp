/*
 * Runs TLS servers on loopback sockets and builds the certificates they show. An acceptor thread
 * gives each accepted socket a thread of its own, which does the handshake and hands a ConexaoTls
 * to a callback; the SMTP and HTTPS servers are two such callbacks. A server made without a
 * context shares one self-signed identity, while one made with options gets its own context. What
 * the sessions record is copied in and out under a mutex, so a test can read it while clients are
 * still connected. Shutdown depends on order: stop accepting, wake blocked reads, join the
 * threads, then free what they used.
 */
#include "ServidorTlsLocal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

namespace kvtest {

namespace {

// The certificate and key of every server of the test run, made once.
struct Identidade {
  SSL_CTX* ctx = nullptr;
  // Deleted with its files when the static Identidade is destroyed, so caFile stays readable until
  // the program exits.
  QTemporaryDir pasta;
  QString caFile;

  Identidade() {
    EVP_PKEY* chave = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!chave || !cert) throw std::runtime_error("certificado de teste");
    // The encoded value 2 means X.509 version 3, the version that allows the extensions added
    // below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour back tolerates small clock differences; the end is 7 * 24 * 3600 = 604800
    // seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, chave);
    X509_NAME* nome = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, nome);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    // The certificate is both issuer and subject here. The "hash" identifier below is computed
    // from its public key, so the key must already be set.
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Clients that connect to an address match it against an IP entry, not the CN. CA:TRUE with
    // keyCertSign lets the same certificate also serve as the trusted root.
    for (auto [nid, valor] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                              std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"},
                              std::pair{NID_subject_key_identifier, "hash"}}) {
      X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &v3, nid, valor);
      X509_add_ext(cert, e, -1);
      X509_EXTENSION_free(e);
    }
    // The signature covers all the fields and extensions, so it has to come after the last of
    // them.
    X509_sign(cert, chave, EVP_sha256());

    caFile = QDir(pasta.path()).filePath(QStringLiteral("ca.pem"));
    FILE* f = std::fopen(caFile.toLocal8Bit().constData(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);

    ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, chave);
    // The context holds its own references to the certificate and the key, so these can be
    // released.
    X509_free(cert);
    EVP_PKEY_free(chave);
  }
};

// Built on the first call, and only once even when several threads ask together.
Identidade& identidade() {
  static Identidade i;
  return i;
}

// ---- the test authority of the servers made with options

QTemporaryDir& pastaAutoridade() {
  static QTemporaryDir d;
  return d;
}

// The free function is a template argument, so the deleter has no state and Chave and Cert stay as
// small as a raw pointer.
template <class T, void (*F)(T*)>
struct Liberar {
  void operator()(T* p) const { F(p); }
};
using Chave = std::unique_ptr<EVP_PKEY, Liberar<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Liberar<X509, X509_free>>;

// Returns a new object that the caller owns. Raises both when the file cannot be opened and when
// it holds no readable object of the kind asked for; the file is closed before the second check.
template <class T>
T* lerPem(const QString& arquivo, T* (*ler)(FILE*, T**, pem_password_cb*, void*)) {
  FILE* f = std::fopen(arquivo.toLocal8Bit().constData(), "r");
  if (!f) throw std::runtime_error("PEM de teste");
  T* x = ler(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  if (!x) throw std::runtime_error("PEM de teste");
  return x;
}

// A server certificate for `san` ("IP:127.0.0.1"), issued by the authority.
Cert emitirServidor(EVP_PKEY* chave, const char* cn, const char* san) {
  const AutoridadeTeste& ac = ServidorHttpsLocal::autoridade();
  Cert acCert(lerPem<X509>(ac.certificado, PEM_read_X509));
  Chave acChave(lerPem<EVP_PKEY>(ac.chave, PEM_read_PrivateKey));
  Cert cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 77);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), chave);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
  // Must equal the authority's subject name, because clients build the chain by matching the two.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(acCert.get()));
  X509V3_CTX v3;
  X509V3_set_ctx_nodb(&v3);
  X509V3_set_ctx(&v3, acCert.get(), cert.get(), nullptr, nullptr, 0);
  for (auto [nid, valor] : {std::pair{NID_subject_alt_name, san}, std::pair{NID_basic_constraints, "critical,CA:FALSE"},
                            std::pair{NID_ext_key_usage, "serverAuth"}}) {
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &v3, nid, valor);
    X509_add_ext(cert.get(), e, -1);
    X509_EXTENSION_free(e);
  }
  // Signed with the authority's key; `chave` is the server's own pair, and only its public half is
  // in the certificate.
  X509_sign(cert.get(), acChave.get(), EVP_sha256());
  return cert;
}

// The caller owns the returned context; ServidorTlsLocal takes it over and frees it in its
// destructor.
SSL_CTX* contextoComOpcoes(const OpcoesHttps& o) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (o.certificado == OpcoesHttps::Certificado::NaoConfiavel) {
    SSL_CTX_free(ctx);
    ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(ctx, identidade().caFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey(ctx, SSL_CTX_get0_privatekey(identidade().ctx));
  } else {
    Chave chave(EVP_EC_gen("P-256"));
    const bool certo = o.certificado == OpcoesHttps::Certificado::Confiavel;
    Cert cert = emitirServidor(chave.get(), certo ? "127.0.0.1" : "outro.exemplo",
                               certo ? "IP:127.0.0.1" : "DNS:outro.exemplo");
    SSL_CTX_use_certificate(ctx, cert.get());
    SSL_CTX_use_PrivateKey(ctx, chave.get());
  }
  if (o.exigirCliente) {
    const QByteArray ca = ServidorHttpsLocal::autoridade().certificado.toLocal8Bit();
    SSL_CTX_load_verify_locations(ctx, ca.constData(), nullptr);
    // This list only tells the client which issuers are accepted; the locations loaded above are
    // what its certificate is verified against. The context takes ownership of the list.
    SSL_CTX_set_client_CA_list(ctx, SSL_load_client_CA_file(ca.constData()));
    // SSL_VERIFY_PEER alone would let in a client that sends no certificate; the second flag makes
    // the handshake fail then.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  return ctx;
}

}  // namespace

const AutoridadeTeste& ServidorHttpsLocal::autoridade() {
  // pastaAutoridade() finishes its own static first, so the folder outlives this object at exit.
  static const AutoridadeTeste ac =
      CriarAutoridadeTeste(pastaAutoridade().path(), QStringLiteral("ac"), QStringLiteral("/C=BR/O=Kestrova Teste/CN=AC Servidores Teste"));
  return ac;
}

const CertificadoTeste& ServidorHttpsLocal::certificadoCliente() {
  static const CertificadoTeste c = [] {
    OpcoesCertificado o;
    o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE:11222333000181");
    o.senha = senhaCliente();
    return CriarCertificadoTeste(pastaAutoridade().path(), QStringLiteral("cliente"), autoridade(), o);
  }();
  return c;
}

// Appends whatever one read yields, from 1 to 4096 bytes. False covers a close, an error and the
// receive time-out alike.
bool ConexaoTls::encher() {
  char bloco[4096];
  const int n = SSL_read(ssl_, bloco, sizeof bloco);
  if (n <= 0) return false;
  buffer_.append(bloco, n);
  return true;
}

// Bytes after the line stay in buffer_ for the next call. With "GET / HTTP/1.1\r\nHost: x\r\n"
// buffered, fim is 14, 16 bytes are removed and "Host: x\r\n" remains. An unfinished line at the
// end of the stream is not returned.
bool ConexaoTls::lerLinha(QByteArray& linha) {
  for (;;) {
    const qsizetype fim = buffer_.indexOf("\r\n");
    if (fim >= 0) {
      linha = buffer_.left(fim);
      buffer_.remove(0, fim + 2);
      return true;
    }
    if (!encher()) return false;
  }
}

// On failure `dados` is left untouched and the bytes that did arrive stay in buffer_.
bool ConexaoTls::ler(qsizetype n, QByteArray& dados) {
  while (buffer_.size() < n)
    if (!encher()) return false;
  dados = buffer_.left(n);
  buffer_.remove(0, n);
  return true;
}

// Looks at the raw socket beneath TLS. MSG_PEEK leaves the byte in place, so a later SSL_read
// still finds its record whole; a waiting byte means the client is not seen as closed.
bool ConexaoTls::fechadaPeloCliente(int ms) {
  pollfd p{SSL_get_fd(ssl_), POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return false;
  char c;
  return ::recv(p.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

QByteArray ConexaoTls::subjectCliente() const {
  // This call adds a reference, hence the X509_free below.
  X509* cert = SSL_get1_peer_certificate(ssl_);
  if (!cert) return {};
  char nome[512];
  X509_NAME_oneline(X509_get_subject_name(cert), nome, sizeof nome);
  X509_free(cert);
  return QByteArray(nome);
}

bool ConexaoTls::escrever(const QByteArray& dados) {
  return SSL_write(ssl_, dados.constData(), static_cast<int>(dados.size())) == dados.size();
}

QString ServidorTlsLocal::caFile() { return identidade().caFile; }

ServidorTlsLocal::ServidorTlsLocal(Atendente atendente) : atendente_(std::move(atendente)) {
  // Builds the shared identity now, so a failure raises here in the constructor and not on a
  // connection's thread.
  identidade();
  escuta_ = EscutarLocal(8, porta_);
  thread_ = std::thread([this] { atender(); });
}

ServidorTlsLocal::ServidorTlsLocal(Atendente atendente, ssl_ctx_st* ctx) : atendente_(std::move(atendente)), ctx_(ctx) {
  // A client that gives up mid-handshake must not end the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  escuta_ = EscutarLocal(8, porta_);
  // Started last, because atender() uses escuta_ at once.
  thread_ = std::thread([this] { atender(); });
}

ServidorTlsLocal::~ServidorTlsLocal() {
  // The acceptor is joined first, so conexoes_ can no longer grow while the rest is taken down.
  parar_ = true;
  if (thread_.joinable()) thread_.join();
  {
    // Reads still waiting for a client end now.
    std::lock_guard<std::mutex> l(conexoesLock_);
    // Only shut down, not closed: the connection's own thread still uses the descriptor and closes
    // it itself.
    for (int s : abertas_) ::shutdown(s, SHUT_RDWR);
  }
  // Joined without conexoesLock_, which each connection thread needs in order to finish; holding
  // it here would deadlock.
  for (std::thread& t : conexoes_) t.join();
  ::close(escuta_);
  if (ctx_) SSL_CTX_free(ctx_);
}

void ServidorTlsLocal::atender() {
  while (!parar_) {
    pollfd p{escuta_, POLLIN, 0};
    // The 50 ms limit is what lets the loop notice parar_ when no client comes.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int s = ::accept(escuta_, nullptr, nullptr);
    if (s < 0) continue;
    std::lock_guard<std::mutex> l(conexoesLock_);
    // Listed before its thread exists, so the std::find at the end of atenderConexao() has an
    // entry to find.
    abertas_.push_back(s);
    conexoes_.emplace_back([this, s] { atenderConexao(s); });
  }
}

void ServidorTlsLocal::atenderConexao(int s) {
  // Far above a handshake on a loaded machine; the server's end cuts it short.
  timeval limite{60, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
  SSL* ssl = SSL_new(ctx_ ? ctx_ : identidade().ctx);
  SSL_set_fd(ssl, s);
  if (SSL_accept(ssl) == 1) {
    ConexaoTls c(ssl);
    atendente_(c);
    SSL_shutdown(ssl);
  }
  // SSL_set_fd does not give the descriptor to the SSL object, so the socket is still open after
  // this and is closed below.
  SSL_free(ssl);
  ERR_clear_error();
  std::lock_guard<std::mutex> l(conexoesLock_);
  // Removal and close share one lock, so the destructor cannot shut down a descriptor number that
  // was already closed and reused.
  abertas_.erase(std::find(abertas_.begin(), abertas_.end(), s));
  ::close(s);
}

// ---------------------------------------------------------------- SMTP

ServidorSmtpsLocal::ServidorSmtpsLocal(const QByteArray& usuario, const QByteArray& senha)
    : usuario_(usuario), senha_(senha),
      servidor_(std::make_unique<ServidorTlsLocal>([this](ConexaoTls& c) { sessao(c); })) {}

std::vector<ServidorSmtpsLocal::Mensagem> ServidorSmtpsLocal::mensagens() const {
  std::lock_guard<std::mutex> l(lock_);
  return mensagens_;
}

QList<QByteArray> ServidorSmtpsLocal::comandos() const {
  std::lock_guard<std::mutex> l(lock_);
  return comandos_;
}

// Login and envelope are local to the connection; `usuario` stays empty until AUTH succeeds, which
// is what MAIL tests.
void ServidorSmtpsLocal::sessao(ConexaoTls& c) {
  Mensagem atual;
  QByteArray usuario;
  c.escrever("220 127.0.0.1 ESMTP teste\r\n");
  QByteArray linha;
  while (c.lerLinha(linha)) {
    {
      std::lock_guard<std::mutex> l(lock_);
      comandos_ << linha;
    }
    const QByteArray verbo = linha.left(linha.indexOf(' ') < 0 ? linha.size() : linha.indexOf(' ')).toUpper();
    if (verbo == "EHLO") {
      // "250-" marks a line with more to follow and "250 " the last one.
      c.escrever("250-127.0.0.1\r\n250-AUTH PLAIN\r\n250 SIZE 20000000\r\n");
    } else if (verbo == "HELO" || verbo == "RSET" || verbo == "NOOP") {
      c.escrever("250 ok\r\n");
    } else if (verbo == "AUTH") {
      // Takes both forms: "AUTH PLAIN <base64>" in one line, or the credential on the next line
      // after a 334. In the second form that line does not go into comandos_.
      QByteArray credencial = linha.split(' ').value(2);
      if (credencial.isEmpty()) {
        c.escrever("334 \r\n");
        if (!c.lerLinha(credencial)) return;
      }
      // The decoded text has three parts separated by NUL bytes: an authorization identity, the
      // user and the password. The first is usually empty and is not checked.
      const QList<QByteArray> partes = QByteArray::fromBase64(credencial).split('\0');
      if (partes.size() == 3 && partes[1] == usuario_ && partes[2] == senha_) {
        usuario = partes[1];
        c.escrever("235 2.7.0 ok\r\n");
      } else {
        ++recusados_;
        c.escrever("535 5.7.8 Authentication credentials invalid\r\n");
      }
    } else if (verbo == "MAIL") {
      if (usuario.isEmpty()) {
        c.escrever("530 5.7.0 Authentication required\r\n");
        continue;
      }
      // Starts afresh, so recipients of an earlier message on the same connection do not carry
      // over.
      atual = Mensagem{usuario, {}, {}, {}};
      const qsizetype a = linha.indexOf('<'), b = linha.indexOf('>');
      atual.de = linha.mid(a + 1, b - a - 1);
      c.escrever("250 ok\r\n");
    } else if (verbo == "RCPT") {
      const qsizetype a = linha.indexOf('<'), b = linha.indexOf('>');
      atual.para << linha.mid(a + 1, b - a - 1);
      c.escrever("250 ok\r\n");
    } else if (verbo == "DATA") {
      c.escrever("354 go ahead\r\n");
      // A lone "." ends the message. The client doubles a leading dot, so "..x" is stored as ".x".
      QByteArray l;
      while (c.lerLinha(l) && l != ".") atual.dados += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
      {
        // Stored before the 250 is sent, so a client that has the reply can already find its
        // message in mensagens().
        std::lock_guard<std::mutex> g(lock_);
        mensagens_.push_back(atual);
      }
      c.escrever("250 ok queued\r\n");
    } else if (verbo == "QUIT") {
      c.escrever("221 bye\r\n");
      return;
    } else {
      c.escrever("502 command not implemented\r\n");
    }
  }
}

// ---------------------------------------------------------------- HTTPS

ServidorHttpsLocal::ServidorHttpsLocal()
    : servidor_(std::make_unique<ServidorTlsLocal>([this](ConexaoTls& c) { sessao(c); })) {}

// servidor_ is the last member declared, so the lock and tables that sessao() uses exist before
// its thread starts.
ServidorHttpsLocal::ServidorHttpsLocal(const OpcoesHttps& opcoes)
    : servidor_(std::make_unique<ServidorTlsLocal>([this](ConexaoTls& c) { sessao(c); }, contextoComOpcoes(opcoes))) {}

ServidorHttpsLocal::~ServidorHttpsLocal() {
  // Set first so that held answers leave their loop; reset() then joins the threads while the
  // other members still exist.
  parar_ = true;
  servidor_.reset();
}

void ServidorHttpsLocal::responder(const QByteArray& caminho, const QByteArray& corpo, int status) {
  RoteiroHttps r;
  r.status = status;
  r.corpo = corpo;
  roteiro(caminho, r);
}

void ServidorHttpsLocal::roteiro(const QByteArray& caminho, const RoteiroHttps& r) {
  std::lock_guard<std::mutex> l(lock_);
  respostas_[caminho] = r;
}

void ServidorHttpsLocal::roteiro(const QByteArray& metodo, const QByteArray& caminho, const RoteiroHttps& r) {
  std::lock_guard<std::mutex> l(lock_);
  // The key is, for example, "GET /a", which shares the map with plain "/a" without clashing.
  respostas_[metodo + ' ' + caminho] = r;
}

void ServidorHttpsLocal::esquecer(const QByteArray& caminho) {
  std::lock_guard<std::mutex> l(lock_);
  // Removes the path's own answer; one set for a method and this path stays.
  respostas_.remove(caminho);
}

QList<QByteArray> ServidorHttpsLocal::caminhos() const {
  std::lock_guard<std::mutex> l(lock_);
  return caminhos_;
}

std::vector<PedidoHttps> ServidorHttpsLocal::pedidos() const {
  std::lock_guard<std::mutex> l(lock_);
  return pedidos_;
}

// Serves one request per connection: reads it, records it, picks the answer, holds it if asked,
// then writes it.
void ServidorHttpsLocal::sessao(ConexaoTls& c) {
  PedidoHttps pedido;
  if (!c.lerLinha(pedido.linha)) return;
  const QList<QByteArray> partes = pedido.linha.split(' ');
  pedido.metodo = partes.value(0);
  pedido.caminho = partes.value(1);
  QByteArray cabecalho;
  qsizetype tamanho = 0;
  while (c.lerLinha(cabecalho) && !cabecalho.isEmpty()) {
    const qsizetype dois = cabecalho.indexOf(':');
    if (dois <= 0) continue;
    pedido.cabecalhos.append({cabecalho.left(dois).trimmed(), cabecalho.mid(dois + 1).trimmed()});
    if (pedido.cabecalhos.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
      tamanho = pedido.cabecalhos.last().second.toLongLong();
  }
  if (tamanho > 0) c.ler(tamanho, pedido.corpo);
  pedido.subjectCliente = c.subjectCliente();
  // The query is dropped only for the lookup: "/a?x=1" is answered as "/a" but recorded in full.
  const QByteArray caminho = pedido.caminho.split('?').value(0);
  RoteiroHttps r;
  r.status = 404;
  r.corpo = "not found";
  {
    std::lock_guard<std::mutex> l(lock_);
    caminhos_ << pedido.caminho;
    pedidos_.push_back(pedido);
    // Method and path win, then the path alone, then the 404 prepared above.
    r = respostas_.value(pedido.metodo + ' ' + caminho, respostas_.value(caminho, r));
  }
  // Runs outside the lock, so the function may call roteiro() or pedidos() on this server. Its
  // result replaces the whole script, hold and close included.
  if (r.gerar) r = r.gerar(pedido);
  // Waits in 20 ms steps: 50 gives up to three (0, 20, 40), 0 gives none, and a negative value has
  // no time limit.
  for (int esperado = 0; !parar_ && (r.segurarMs < 0 || esperado < r.segurarMs); esperado += 20) {
    if (r.soltarQuando && r.soltarQuando()) break;
    if (c.fechadaPeloCliente(20)) return;
  }
  // Comes after the hold, so a script can keep the client waiting and then end the connection with
  // no HTTP answer.
  if (r.fechar) return;
  QByteArray resposta = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Length: " +
                        QByteArray::number(r.corpo.size()) + "\r\nConnection: close\r\n";
  if (!r.redirecionar.isEmpty()) resposta += "Location: " + r.redirecionar + "\r\n";
  for (const auto& h : r.cabecalhos) resposta += h.first + ": " + h.second + "\r\n";
  c.escrever(resposta + "\r\n" + r.corpo);
}

}  // namespace kvtest
