#pragma once
// A stand-in of the online menu's partner API over TLS (the test authority):
// it scripts the closed-order list, the orders and the four status paths
// below its root, and answers them whether the client joins root and path
// with one slash or two. Every request must carry the establishment's key in
// X-API-KEY (401 otherwise); the list must ask for status[]=closed, raw or
// percent-encoded (400 otherwise). An unscripted path gets 404.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ServidorTlsLocal.h"

namespace kvtest {

class SubstitutoComandaWeb {
 public:
  explicit SubstitutoComandaWeb(QByteArray chave = "chave-123", QByteArray raiz = "/api/partner/v1")
      : servidor_(OpcoesHttps{}), chave_(std::move(chave)), raiz_(std::move(raiz)) {}

  // The root as an installation keeps it (with its trailing slash).
  QString raizUrl() const { return servidor_.endereco() + QString::fromLatin1(raiz_) + QLatin1Char('/'); }
  static QString caFile() { return ServidorHttpsLocal::autoridade().certificado; }
  const QByteArray& raiz() const { return raiz_; }

  void lista(const QByteArray& corpo, int status = 200) {
    rotear("GET", "orders", corpo, status, [](const PedidoHttps& p) {
      if (p.caminho.indexOf('?') < 0) return false;
      for (const QByteArray& par : p.caminho.mid(p.caminho.indexOf('?') + 1).split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual > 0 && QByteArray::fromPercentEncoding(par.left(igual)) == "status[]" &&
            QByteArray::fromPercentEncoding(par.mid(igual + 1)) == "closed")
          return true;
      }
      return false;
    });
  }
  void pedido(long long id, const QByteArray& corpo, int status = 200) {
    rotear("GET", "orders/" + QByteArray::number(id), corpo, status);
  }
  // acao: confirm, ready, cancel or finalize.
  void comando(const char* acao, long long id, int status = 204, int segurarMs = 0, bool fechar = false) {
    rotear("POST", "orders/" + QByteArray::number(id) + '/' + acao, {}, status, {}, segurarMs, fechar);
  }
  // Held answers go as soon as this says so (set before the request comes).
  void soltarSeguradosQuando(std::function<bool()> condicao) { soltar_ = std::move(condicao); }

  // The requests so far, with the path below the root (one slash, no query).
  struct Chamada {
    QByteArray metodo, caminho, consulta, chave, corpo;
  };
  std::vector<Chamada> chamadas() const {
    std::vector<Chamada> r;
    for (const PedidoHttps& p : servidor_.pedidos()) {
      QByteArray caminho = p.caminho.split('?').value(0);
      if (caminho.startsWith(raiz_)) caminho = caminho.mid(raiz_.size());
      while (caminho.startsWith('/')) caminho = caminho.mid(1);
      const qsizetype q = p.caminho.indexOf('?');
      r.push_back({p.metodo, caminho, q < 0 ? QByteArray() : p.caminho.mid(q + 1), p.cabecalho("X-API-KEY"), p.corpo});
    }
    return r;
  }
  // "POST orders/12/confirm" ... in the order they came.
  QStringList linhas() const {
    QStringList r;
    for (const Chamada& c : chamadas()) r << QString::fromLatin1(c.metodo + ' ' + c.caminho);
    return r;
  }

 private:
  void rotear(const QByteArray& metodo, const QByteArray& caminho, const QByteArray& corpo, int status,
              std::function<bool(const PedidoHttps&)> valido = {}, int segurarMs = 0, bool fechar = false) {
    RoteiroHttps r;
    r.gerar = [=, this, chave = chave_](const PedidoHttps& p) {
      RoteiroHttps a;
      a.segurarMs = segurarMs;
      if (soltar_) a.soltarQuando = soltar_;
      a.fechar = fechar;
      a.cabecalhos = {{"Content-Type", "application/json"}};
      if (p.cabecalho("X-API-KEY") != chave) {
        a.status = 401;
        a.corpo = R"({"message":"invalid api key"})";
      } else if (valido && !valido(p)) {
        a.status = 400;
        a.corpo = R"({"message":"bad request"})";
      } else {
        a.status = status;
        a.corpo = corpo;
      }
      return a;
    };
    for (const QByteArray& juncao : {QByteArray("/"), QByteArray("//")})
      servidor_.roteiro(metodo, raiz_ + juncao + caminho, r);
  }

  ServidorHttpsLocal servidor_;
  QByteArray chave_, raiz_;
  std::function<bool()> soltar_;
};

}  // namespace kvtest
