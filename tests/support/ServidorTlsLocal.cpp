#include "ServidorTlsLocal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>

namespace kvtest {

namespace {

// The certificate and key of every server of the test run, made once.
struct Identidade {
  SSL_CTX* ctx = nullptr;
  QTemporaryDir pasta;
  QString caFile;

  Identidade() {
    EVP_PKEY* chave = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!chave || !cert) throw std::runtime_error("certificado de teste");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, chave);
    X509_NAME* nome = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, nome);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, valor] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                              std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"},
                              std::pair{NID_subject_key_identifier, "hash"}}) {
      X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &v3, nid, valor);
      X509_add_ext(cert, e, -1);
      X509_EXTENSION_free(e);
    }
    X509_sign(cert, chave, EVP_sha256());

    caFile = QDir(pasta.path()).filePath(QStringLiteral("ca.pem"));
    FILE* f = std::fopen(caFile.toLocal8Bit().constData(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);

    ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, chave);
    X509_free(cert);
    EVP_PKEY_free(chave);
  }
};

Identidade& identidade() {
  static Identidade i;
  return i;
}

}  // namespace

bool ConexaoTls::encher() {
  char bloco[4096];
  const int n = SSL_read(ssl_, bloco, sizeof bloco);
  if (n <= 0) return false;
  buffer_.append(bloco, n);
  return true;
}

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

bool ConexaoTls::escrever(const QByteArray& dados) {
  return SSL_write(ssl_, dados.constData(), static_cast<int>(dados.size())) == dados.size();
}

QString ServidorTlsLocal::caFile() { return identidade().caFile; }

ServidorTlsLocal::ServidorTlsLocal(Atendente atendente) : atendente_(std::move(atendente)) {
  identidade();
  escuta_ = EscutarLocal(8, porta_);
  thread_ = std::thread([this] { atender(); });
}

ServidorTlsLocal::~ServidorTlsLocal() {
  parar_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(escuta_);
}

void ServidorTlsLocal::atender() {
  while (!parar_) {
    pollfd p{escuta_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int s = ::accept(escuta_, nullptr, nullptr);
    if (s < 0) continue;
    timeval limite{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    SSL* ssl = SSL_new(identidade().ctx);
    SSL_set_fd(ssl, s);
    if (SSL_accept(ssl) == 1) {
      ConexaoTls c(ssl);
      atendente_(c);
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ERR_clear_error();
    ::close(s);
  }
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
      c.escrever("250-127.0.0.1\r\n250-AUTH PLAIN\r\n250 SIZE 20000000\r\n");
    } else if (verbo == "HELO" || verbo == "RSET" || verbo == "NOOP") {
      c.escrever("250 ok\r\n");
    } else if (verbo == "AUTH") {
      QByteArray credencial = linha.split(' ').value(2);
      if (credencial.isEmpty()) {
        c.escrever("334 \r\n");
        if (!c.lerLinha(credencial)) return;
      }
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
      QByteArray l;
      while (c.lerLinha(l) && l != ".") atual.dados += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
      {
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

void ServidorHttpsLocal::responder(const QByteArray& caminho, const QByteArray& corpo, int status) {
  std::lock_guard<std::mutex> l(lock_);
  respostas_[caminho] = RespostaHttp{status, corpo, {}};
}

void ServidorHttpsLocal::esquecer(const QByteArray& caminho) {
  std::lock_guard<std::mutex> l(lock_);
  respostas_.remove(caminho);
}

QList<QByteArray> ServidorHttpsLocal::caminhos() const {
  std::lock_guard<std::mutex> l(lock_);
  return caminhos_;
}

void ServidorHttpsLocal::sessao(ConexaoTls& c) {
  QByteArray pedido;
  if (!c.lerLinha(pedido)) return;
  QByteArray cabecalho;
  while (c.lerLinha(cabecalho) && !cabecalho.isEmpty()) {
  }
  const QByteArray caminho = pedido.split(' ').value(1);
  RespostaHttp r{404, "not found", {}};
  {
    std::lock_guard<std::mutex> l(lock_);
    caminhos_ << caminho;
    r = respostas_.value(caminho, r);
  }
  c.escrever("HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Length: " + QByteArray::number(r.corpo.size()) +
             "\r\nConnection: close\r\n\r\n" + r.corpo);
}

}  // namespace kvtest
