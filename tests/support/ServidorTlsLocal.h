#pragma once
// Small TLS servers on 127.0.0.1 for the tests of the clients that speak TLS
// from the first byte: an SMTP server (the e-mail) and an HTTPS server (the
// updater). Each listens on a free port and serves one connection at a time on
// its own thread. Their certificate is made for the test run (EC P-256,
// self-signed, for the address 127.0.0.1); caFile() is that certificate as a
// PEM file, which the client under test is told to trust.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CertificadoTeste.h"
#include "ServidorHttpLocal.h"

struct ssl_st;
struct ssl_ctx_st;

namespace kvtest {

// One accepted connection, after the TLS handshake.
class ConexaoTls {
 public:
  explicit ConexaoTls(ssl_st* ssl) : ssl_(ssl) {}
  // The next line without its CR LF; false at the end of the stream.
  bool lerLinha(QByteArray& linha);
  bool escrever(const QByteArray& dados);
  // The next `n` bytes (after what lerLinha left); false when the stream ends first.
  bool ler(qsizetype n, QByteArray& dados);
  // Waits up to `ms`; true when the client closed the connection meanwhile.
  bool fechadaPeloCliente(int ms);
  // The subject of the client's certificate ("/C=BR/.../CN=..."); empty without one.
  QByteArray subjectCliente() const;

 private:
  bool encher();
  ssl_st* ssl_;
  QByteArray buffer_;
};

class ServidorTlsLocal {
 public:
  using Atendente = std::function<void(ConexaoTls&)>;
  explicit ServidorTlsLocal(Atendente atendente);
  // With a TLS context of its own (taken; freed with the server).
  ServidorTlsLocal(Atendente atendente, ssl_ctx_st* ctx);
  ~ServidorTlsLocal();
  ServidorTlsLocal(const ServidorTlsLocal&) = delete;
  ServidorTlsLocal& operator=(const ServidorTlsLocal&) = delete;

  int porta() const { return porta_; }
  // The server's certificate as a PEM file (the authority to trust).
  static QString caFile();

 private:
  void atender();
  void atenderConexao(int s);
  Atendente atendente_;
  ssl_ctx_st* ctx_ = nullptr;
  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  std::thread thread_;
  // Each connection is served on a thread of its own, as a real server does:
  // a held answer never keeps the next client waiting. The sockets still
  // open, so that the server's end can wake their reads.
  std::mutex conexoesLock_;
  std::vector<std::thread> conexoes_;
  std::vector<int> abertas_;
};

// An SMTP server over TLS. It offers AUTH PLAIN, accepts the one user and
// password it was made with (any other login gets 535) and keeps every message
// it was given.
class ServidorSmtpsLocal {
 public:
  struct Mensagem {
    QByteArray usuario;
    QByteArray de;                // MAIL FROM, without the angle brackets
    QList<QByteArray> para;       // RCPT TO
    QByteArray dados;             // the message as sent (dot-stuffing removed), CR LF lines
  };

  ServidorSmtpsLocal(const QByteArray& usuario, const QByteArray& senha);
  int porta() const { return servidor_->porta(); }
  std::vector<Mensagem> mensagens() const;
  int loginsRecusados() const { return recusados_; }
  // Every command line received, in order (the AUTH lines as sent).
  QList<QByteArray> comandos() const;

 private:
  void sessao(ConexaoTls& c);
  QByteArray usuario_, senha_;
  mutable std::mutex lock_;
  std::vector<Mensagem> mensagens_;
  QList<QByteArray> comandos_;
  std::atomic<int> recusados_{0};
  std::unique_ptr<ServidorTlsLocal> servidor_;
};

// How a ServidorHttpsLocal made with options shows itself: a certificate its
// test authority issued for 127.0.0.1, one it issued for another name, or a
// self-signed one; and whether it demands a client certificate chained to
// its authority.
struct OpcoesHttps {
  enum class Certificado { Confiavel, NomeErrado, NaoConfiavel };
  Certificado certificado = Certificado::Confiavel;
  bool exigirCliente = false;
};

struct PedidoHttps;

// The scripted answer to a path.
struct RoteiroHttps {
  int status = 200;
  QByteArray corpo;
  QList<QPair<QByteArray, QByteArray>> cabecalhos;
  QByteArray redirecionar;  // a Location header
  int segurarMs = 0;        // wait this long before answering (-1: until the client or the server goes)
  bool fechar = false;      // close the connection without answering
  // When set, makes the answer from the request (on the server's thread).
  std::function<RoteiroHttps(const PedidoHttps&)> gerar;
  // With a hold: answer as soon as this says so (the test has done what it
  // had to do while the client waited), however long the hold.
  std::function<bool()> soltarQuando = {};
};

// A request as the server read it, with the client certificate's subject.
struct PedidoHttps : PedidoHttp {
  QByteArray subjectCliente;
};

// An HTTPS server that answers requests by path ("/Kestrova/versao") from
// a table; an unknown path gets 404. Keeps the paths asked for and, made with
// options, every request whole.
class ServidorHttpsLocal {
 public:
  ServidorHttpsLocal();
  explicit ServidorHttpsLocal(const OpcoesHttps& opcoes);
  ~ServidorHttpsLocal();
  ServidorHttpsLocal(const ServidorHttpsLocal&) = delete;
  ServidorHttpsLocal& operator=(const ServidorHttpsLocal&) = delete;
  // The test authority of the servers made with options (PEM files), the one
  // a client is told to trust, and a client certificate it issued (its
  // PKCS#12 has the password senhaCliente()).
  static const AutoridadeTeste& autoridade();
  static const CertificadoTeste& certificadoCliente();
  static QByteArray senhaCliente() { return "cliente123"; }
  void roteiro(const QByteArray& caminho, const RoteiroHttps& r);
  // The answer to one method and path; it wins over the path's own answer.
  void roteiro(const QByteArray& metodo, const QByteArray& caminho, const RoteiroHttps& r);
  std::vector<PedidoHttps> pedidos() const;
  QString endereco() const { return QStringLiteral("https://127.0.0.1:%1").arg(servidor_->porta()); }
  int porta() const { return servidor_->porta(); }
  void responder(const QByteArray& caminho, const QByteArray& corpo, int status = 200);
  void esquecer(const QByteArray& caminho);
  QList<QByteArray> caminhos() const;

 private:
  void sessao(ConexaoTls& c);
  mutable std::mutex lock_;
  QMap<QByteArray, RoteiroHttps> respostas_;
  QList<QByteArray> caminhos_;
  std::vector<PedidoHttps> pedidos_;
  std::atomic<bool> parar_{false};
  std::unique_ptr<ServidorTlsLocal> servidor_;
};

}  // namespace kvtest
