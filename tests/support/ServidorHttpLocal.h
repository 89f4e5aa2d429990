#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the web clients. It
// runs on its own thread, reads each request whole (headers and a
// Content-Length body), records it, answers with the status, headers and body
// set for it (or by a handler) and closes the connection. With silencio() it
// accepts and never answers, for time-out cases.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kvtest {

struct PedidoHttp {
  QByteArray linha;  // the request line as sent ("GET /path?query HTTP/1.1")
  QByteArray metodo;
  QByteArray caminho;  // path and query, as sent
  QList<QPair<QByteArray, QByteArray>> cabecalhos;
  QByteArray corpo;
  QByteArray cabecalho(const QByteArray& nome) const {
    for (const auto& h : cabecalhos)
      if (h.first.compare(nome, Qt::CaseInsensitive) == 0) return h.second;
    return {};
  }
};

// A listening socket on 127.0.0.1 at a port the system picks (written to
// `porta`); raises when it cannot listen.
inline int EscutarLocal(int fila, int& porta) {
  const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
  if (escuta < 0) throw std::runtime_error("socket");
  int um = 1;
  ::setsockopt(escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 || ::listen(escuta, fila) != 0) {
    ::close(escuta);
    throw std::runtime_error("bind/listen");
  }
  socklen_t tamanho = sizeof endereco;
  ::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  porta = ntohs(endereco.sin_port);
  return escuta;
}

// A port on 127.0.0.1 where nothing listens (taken from the system and freed).
inline int PortaSemServidor() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in e{};
  e.sin_family = AF_INET;
  e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&e), sizeof e);
  socklen_t t = sizeof e;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&e), &t);
  ::close(s);
  return ntohs(e.sin_port);
}

struct RespostaHttp {
  int status = 200;
  QByteArray corpo;
  QList<QPair<QByteArray, QByteArray>> cabecalhos;
  int atrasoMs = 0;  // wait this long before answering (time-out cases)
  // With a hold: answer as soon as this says so (the test has seen what it
  // wanted to see while the client waited), however long the hold.
  std::function<bool()> soltarQuando = {};
};

class ServidorHttpLocal {
 public:
  using Tratador = std::function<RespostaHttp(const PedidoHttp&)>;

  ServidorHttpLocal() {
    escuta_ = EscutarLocal(16, porta_);
    thread_ = std::thread([this] { atender(); });
  }
  // Answers every request with this status and body.
  explicit ServidorHttpLocal(const QByteArray& corpo, int status = 200) : ServidorHttpLocal() { responder(status, corpo); }
  ~ServidorHttpLocal() {
    parar_ = true;
    if (thread_.joinable()) thread_.join();
    for (int s : silenciosos_) ::close(s);
    ::close(escuta_);
  }
  ServidorHttpLocal(const ServidorHttpLocal&) = delete;
  ServidorHttpLocal& operator=(const ServidorHttpLocal&) = delete;

  int porta() const { return porta_; }
  QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta_); }

  void responder(int status, const QByteArray& corpo, const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {}) {
    std::lock_guard<std::mutex> l(lock_);
    roteando_ = false;
    tratador_ = [r = RespostaHttp{status, corpo, cabecalhos}](const PedidoHttp&) { return r; };
  }
  void tratar(Tratador t) {
    std::lock_guard<std::mutex> l(lock_);
    roteando_ = false;
    tratador_ = std::move(t);
  }
  // Answers requests by method and path (the path without its query). A route
  // added later wins over an earlier one for the same method and path; a
  // request no route takes gets 404. Replaces any handler set before.
  void rota(const QByteArray& metodo, const QByteArray& caminho, Tratador t) {
    std::lock_guard<std::mutex> l(lock_);
    if (!roteando_) {
      rotas_.clear();
      roteando_ = true;
      tratador_ = [this](const PedidoHttp& p) {
        const QByteArray semConsulta = p.caminho.left(p.caminho.indexOf('?') < 0 ? p.caminho.size() : p.caminho.indexOf('?'));
        for (auto it = rotas_.rbegin(); it != rotas_.rend(); ++it)
          if (it->metodo == p.metodo && it->caminho == semConsulta) return it->tratador(p);
        return RespostaHttp{404, "{}", {}};
      };
    }
    rotas_.push_back({metodo, caminho, std::move(t)});
  }
  void rota(const QByteArray& metodo, const QByteArray& caminho, int status, const QByteArray& corpo) {
    rota(metodo, caminho, [r = RespostaHttp{status, corpo, {}}](const PedidoHttp&) { return r; });
  }
  // The requests so far to one method and path (without query).
  std::vector<PedidoHttp> pedidos(const QByteArray& metodo, const QByteArray& caminho) const {
    std::vector<PedidoHttp> r;
    for (const PedidoHttp& p : pedidos())
      if (p.metodo == metodo && p.caminho.left(p.caminho.indexOf('?') < 0 ? p.caminho.size() : p.caminho.indexOf('?')) == caminho)
        r.push_back(p);
    return r;
  }
  // Accepts connections and never answers them.
  void silencio(bool ligado = true) { silencio_ = ligado; }

  std::vector<PedidoHttp> pedidos() const {
    std::lock_guard<std::mutex> l(lock_);
    return pedidos_;
  }
  // The request line of every request so far.
  QStringList linhasPedido() const {
    QStringList linhas;
    for (const PedidoHttp& p : pedidos()) linhas << QString::fromUtf8(p.linha);
    return linhas;
  }

 private:
  void atender() {
    while (!parar_) {
      pollfd p{escuta_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int s = ::accept(escuta_, nullptr, nullptr);
      if (s < 0) continue;
      if (silencio_) {
        silenciosos_.push_back(s);
        continue;
      }
      PedidoHttp pedido;
      if (!ler(s, pedido)) {
        ::close(s);
        continue;
      }
      RespostaHttp resposta;
      {
        std::lock_guard<std::mutex> l(lock_);
        pedidos_.push_back(pedido);
        if (tratador_) resposta = tratador_(pedido);
      }
      for (int esperado = 0; !parar_ && esperado < resposta.atrasoMs; esperado += 10) {
        if (resposta.soltarQuando && resposta.soltarQuando()) break;
        pollfd fechado{s, POLLIN, 0};
        // A client that gave up closes its end: stop waiting for it.
        if (::poll(&fechado, 1, 10) > 0) {
          char c;
          if (::recv(s, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0) break;
        }
      }
      QByteArray saida = "HTTP/1.1 " + QByteArray::number(resposta.status) + " X\r\n";
      for (const auto& h : resposta.cabecalhos) saida += h.first + ": " + h.second + "\r\n";
      saida += "Content-Length: " + QByteArray::number(resposta.corpo.size()) + "\r\nConnection: close\r\n\r\n";
      saida += resposta.corpo;
      qsizetype enviado = 0;
      while (enviado < saida.size()) {
        const ssize_t n = ::send(s, saida.constData() + enviado, static_cast<size_t>(saida.size() - enviado), MSG_NOSIGNAL);
        if (n <= 0) break;
        enviado += n;
      }
      ::close(s);
    }
  }

  static bool ler(int s, PedidoHttp& pedido) {
    QByteArray dados;
    char buf[4096];
    qsizetype fimCabecalho = -1;
    while (fimCabecalho < 0) {
      pollfd p{s, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return false;
      const ssize_t n = ::recv(s, buf, sizeof buf, 0);
      if (n <= 0) return false;
      dados.append(buf, n);
      fimCabecalho = dados.indexOf("\r\n\r\n");
    }
    const QList<QByteArray> linhas = dados.left(fimCabecalho).split('\n');
    pedido.linha = linhas.value(0).trimmed();
    const QList<QByteArray> primeira = pedido.linha.split(' ');
    pedido.metodo = primeira.value(0);
    pedido.caminho = primeira.value(1);
    qsizetype tamanho = 0;
    for (int i = 1; i < linhas.size(); ++i) {
      const QByteArray l = linhas[i].trimmed();
      const qsizetype dp = l.indexOf(':');
      if (dp <= 0) continue;
      pedido.cabecalhos.append({l.left(dp).trimmed(), l.mid(dp + 1).trimmed()});
      if (l.left(dp).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
        tamanho = l.mid(dp + 1).trimmed().toLongLong();
    }
    pedido.corpo = dados.mid(fimCabecalho + 4);
    while (pedido.corpo.size() < tamanho) {
      pollfd p{s, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return false;
      const ssize_t n = ::recv(s, buf, sizeof buf, 0);
      if (n <= 0) return false;
      pedido.corpo.append(buf, n);
    }
    return true;
  }

  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  std::atomic<bool> silencio_{false};
  std::vector<int> silenciosos_;
  mutable std::mutex lock_;
  Tratador tratador_ = [](const PedidoHttp&) { return RespostaHttp{}; };
  struct Rota {
    QByteArray metodo, caminho;
    Tratador tratador;
  };
  std::vector<Rota> rotas_;
  bool roteando_ = false;
  std::vector<PedidoHttp> pedidos_;
  std::thread thread_;
};

}  // namespace kvtest
