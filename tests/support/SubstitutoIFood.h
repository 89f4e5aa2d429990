#pragma once
// A stand-in for iFood on 127.0.0.1: it answers the user-code and token paths
// with scripted texts and keeps the form bodies it was sent, decoded, in
// order; it serves orders by id and answers each order's actions with a
// status of its own.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <mutex>

#include "ServidorHttpLocal.h"

namespace kvtest {

using CamposFormulario = QList<QPair<QString, QString>>;

// The fields of an application/x-www-form-urlencoded body, in order ("+" is a blank).
inline CamposFormulario CamposDoFormulario(const QByteArray& corpo) {
  CamposFormulario r;
  if (corpo.isEmpty()) return r;
  for (QByteArray par : corpo.split('&')) {
    par.replace('+', ' ');
    const qsizetype igual = par.indexOf('=');
    r.append({QUrl::fromPercentEncoding(igual < 0 ? par : par.left(igual)),
              igual < 0 ? QString() : QUrl::fromPercentEncoding(par.mid(igual + 1))});
  }
  return r;
}

class SubstitutoIFood {
 public:
  static constexpr const char* kCaminhoUserCode = "/authentication/v1.0/oauth/userCode";
  static constexpr const char* kCaminhoToken = "/authentication/v1.0/oauth/token";

  SubstitutoIFood() {
    servidor.rota("POST", kCaminhoUserCode, [this](const PedidoHttp& p) { return guardar(p, userCode); });
    servidor.rota("POST", kCaminhoToken, [this](const PedidoHttp& p) { return guardar(p, token); });
  }

  // The API root as the settings keep it (ending with "/").
  QString base() const { return servidor.endereco() + QLatin1Char('/'); }

  // What each path answers (status and body); change before the call.
  void responderUserCode(int status, const QByteArray& corpo) { definir(userCode, status, corpo); }
  void responderToken(int status, const QByteArray& corpo) { definir(token, status, corpo); }

  // ----- the order API: an order served by its id, and what one action on one
  // order answers (an action not scripted answers 202).
  static QByteArray CaminhoPedido(const QString& id) { return "/order/v1.0/orders/" + id.toUtf8(); }
  void servirPedido(const QString& id, const QByteArray& json) { servidor.rota("GET", CaminhoPedido(id), 200, json); }
  void responderAcao(const QString& id, const char* acao, int status) {
    servidor.rota("POST", CaminhoPedido(id) + "/" + acao, status, "");
  }
  // Every action of the orders answers 202 (the token path too keeps its answer).
  void aceitarAcoes(const QStringList& ids) {
    for (const QString& id : ids)
      for (const char* a : {"confirm", "dispatch", "readyToPickup", "requestCancellation", "acceptCancellation",
                            "denyCancellation"})
        responderAcao(id, a, 202);
  }
  std::vector<PedidoHttp> pedidosAcao(const QString& id, const char* acao) const {
    return servidor.pedidos("POST", CaminhoPedido(id) + "/" + acao);
  }

  // The raw bodies and the decoded forms sent to each path.
  std::vector<PedidoHttp> pedidosUserCode() const { return servidor.pedidos("POST", kCaminhoUserCode); }
  std::vector<PedidoHttp> pedidosToken() const { return servidor.pedidos("POST", kCaminhoToken); }
  QList<CamposFormulario> formulariosUserCode() const { return formularios(pedidosUserCode()); }
  QList<CamposFormulario> formulariosToken() const { return formularios(pedidosToken()); }

 private:
  struct Resposta {
    int status = 200;
    QByteArray corpo = "{}";
  };
  RespostaHttp guardar(const PedidoHttp&, const Resposta& r) {
    std::lock_guard<std::mutex> l(lock_);
    return RespostaHttp{r.status, r.corpo, {}};
  }
  void definir(Resposta& r, int status, const QByteArray& corpo) {
    std::lock_guard<std::mutex> l(lock_);
    r = {status, corpo};
  }
  static QList<CamposFormulario> formularios(const std::vector<PedidoHttp>& pedidos) {
    QList<CamposFormulario> r;
    for (const PedidoHttp& p : pedidos) r << CamposDoFormulario(p.corpo);
    return r;
  }

  std::mutex lock_;
  Resposta userCode;
  Resposta token;

 public:
  // Last, so that it stops answering before the answers above go.
  ServidorHttpLocal servidor;
};

}  // namespace kvtest
