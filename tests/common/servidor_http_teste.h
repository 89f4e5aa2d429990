/*
 * Gives a test a real HTTP endpoint whose answer it controls and whose received requests it can
 * inspect. The constructor opens the listening socket and starts the thread, which takes one
 * connection at a time until the destructor raises the stop flag. The test's thread and the
 * server's share the status, the body and the request list under one mutex. A test can change the
 * answer between requests without restarting the server.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests of the web clients: it runs on
// its own thread, answers every request with the status and body set, closes
// the connection and records each request line ("GET /path?query HTTP/1.1").
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace kvtest {

class ServidorHttpTeste {
 public:
  explicit ServidorHttpTeste(QByteArray corpo = QByteArray("5"), int status = 200)
      : corpo_(std::move(corpo)), status_(status) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (escuta_ < 0) throw std::runtime_error("socket");
    int um = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so tests running at once do not collide; getsockname
    // then tells which it was.
    endereco.sin_port = 0;
    if (::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 || ::listen(escuta_, 8) != 0)
      throw std::runtime_error("bind/listen");
    socklen_t tamanho = sizeof endereco;
    ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    porta_ = ntohs(endereco.sin_port);
    // Started last, when the socket is already listening and the port is known, so porta_ needs no
    // lock.
    thread_ = std::thread([this] { atender(); });
  }

  ~ServidorHttpTeste() {
    // The join comes before the close, so the thread never polls a closed descriptor. Destroying a
    // thread still joinable would end the program.
    parar_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(escuta_);
  }

  // The thread holds this object's address, so the object must be neither copied nor moved.
  ServidorHttpTeste(const ServidorHttpTeste&) = delete;
  ServidorHttpTeste& operator=(const ServidorHttpTeste&) = delete;

  int porta() const { return porta_; }
  QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta_); }

  void responder(int status, const QByteArray& corpo) {
    std::lock_guard<std::mutex> l(lock_);
    status_ = status;
    corpo_ = corpo;
  }

  QStringList pedidos() const {
    std::lock_guard<std::mutex> l(lock_);
    return pedidos_;
  }

 private:
  void atender() {
    while (!parar_) {
      pollfd p{escuta_, POLLIN, 0};
      // Waits at most 50 ms, so the stop flag is soon noticed even when no client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int cliente = ::accept(escuta_, nullptr, nullptr);
      if (cliente < 0) continue;
      QByteArray pedido;
      const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // A request may arrive in pieces; reading goes on to the blank line that ends the headers,
      // or for 5 seconds at most.
      while (!pedido.contains("\r\n\r\n") && std::chrono::steady_clock::now() < limite) {
        pollfd c{cliente, POLLIN, 0};
        if (::poll(&c, 1, 50) <= 0) continue;
        char buf[2048];
        const ssize_t n = ::recv(cliente, buf, sizeof buf, 0);
        if (n <= 0) break;
        pedido.append(buf, static_cast<int>(n));
      }
      QByteArray resposta;
      {
        // Held while building the answer, so status, length and body belong together, but not
        // while sending. The request is recorded first, so a client that has its answer finds its
        // line in pedidos().
        std::lock_guard<std::mutex> l(lock_);
        pedidos_ << QString::fromUtf8(pedido.left(pedido.indexOf("\r\n")));
        resposta = "HTTP/1.1 " + QByteArray::number(status_) + " Resposta\r\nContent-Type: text/html\r\n" +
                   "Content-Length: " + QByteArray::number(corpo_.size()) + "\r\nConnection: close\r\n\r\n" + corpo_;
      }
      ::send(cliente, resposta.constData(), static_cast<size_t>(resposta.size()), MSG_NOSIGNAL);
      ::close(cliente);
    }
  }

  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  // Mutable so that the const pedidos() can lock it.
  mutable std::mutex lock_;
  QByteArray corpo_;
  int status_;
  QStringList pedidos_;
  std::thread thread_;
};

}  // namespace kvtest
