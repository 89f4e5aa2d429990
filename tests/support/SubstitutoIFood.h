#pragma once
// A stand-in for iFood on 127.0.0.1: it answers the user-code and token paths
// with scripted texts and keeps the form bodies it was sent, decoded, in
// order; it serves orders by id and answers each order's actions with a
// status of its own. It keeps an event queue per merchant: a poll serves the
// events not acknowledged yet (204 when there are none), an acknowledgment
// takes the events it names out of the queue.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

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
    servidor.rota("GET", kCaminhoPolling, [this](const PedidoHttp& p) { return polling(p); });
    servidor.rota("POST", kCaminhoAck, [this](const PedidoHttp& p) { return reconhecer(p); });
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

  // What fetching an order answers (a failure, a text that is no order).
  void responderPedido(const QString& id, int status, const QByteArray& corpo) {
    servidor.rota("GET", CaminhoPedido(id), status, corpo);
  }

  // ----- the event queue
  static constexpr const char* kCaminhoPolling = "/order/v1.0/events:polling";
  static constexpr const char* kCaminhoAck = "/order/v1.0/events/acknowledgment";
  // Queues an event of the merchant; its short code follows the full one.
  void adicionarEvento(const QString& merchant, const QString& id, const QString& codigo, const QString& idPedido) {
    std::lock_guard<std::mutex> l(lock_);
    eventos_.push_back({merchant, id, codigo, idPedido});
  }
  // The ids of the events still queued (of one merchant; empty: all), in order.
  QStringList eventosPendentes(const QString& merchant = QString()) const {
    std::lock_guard<std::mutex> l(lock_);
    QStringList r;
    for (const Evento& e : eventos_)
      if (merchant.isEmpty() || e.merchant == merchant) r << e.id;
    return r;
  }
  // Every event id acknowledged so far, in order, repeats included.
  QStringList reconhecidos() const {
    std::lock_guard<std::mutex> l(lock_);
    return reconhecidos_;
  }
  // The next polls answer this instead of the queue (status 0: the queue again).
  void responderPolling(int status, const QByteArray& corpo = {}) {
    std::lock_guard<std::mutex> l(lock_);
    polling_ = {status, corpo};
  }
  static QString CodigoCurto(const QString& codigo) {
    static const std::map<QString, QString> curtos{
        {QStringLiteral("PLACED"), QStringLiteral("PLC")},       {QStringLiteral("CONFIRMED"), QStringLiteral("CFM")},
        {QStringLiteral("CANCELLED"), QStringLiteral("CAN")},    {QStringLiteral("CANCELLATION_REQUESTED"), QStringLiteral("CAR")},
        {QStringLiteral("DISPATCHED"), QStringLiteral("DSP")},   {QStringLiteral("CONCLUDED"), QStringLiteral("CON")},
        {QStringLiteral("READY_TO_PICKUP"), QStringLiteral("RTP")}};
    const auto it = curtos.find(codigo);
    return it == curtos.end() ? codigo.left(3) : it->second;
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

  struct Evento {
    QString merchant, id, codigo, idPedido;
  };
  // The merchants a poll asks for (x-polling-merchants, comma-separated); none: all.
  RespostaHttp polling(const PedidoHttp& p) {
    std::lock_guard<std::mutex> l(lock_);
    if (polling_.status != 0) return RespostaHttp{polling_.status, polling_.corpo, {}};
    const QStringList lojas = QString::fromUtf8(p.cabecalho("x-polling-merchants")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    nlohmann::json lista = nlohmann::json::array();
    for (const Evento& e : eventos_) {
      if (!lojas.isEmpty() && !lojas.contains(e.merchant)) continue;
      lista.push_back({{"id", e.id.toStdString()},
                       {"code", CodigoCurto(e.codigo).toStdString()},
                       {"fullCode", e.codigo.toStdString()},
                       {"orderId", e.idPedido.toStdString()},
                       {"merchantId", e.merchant.toStdString()},
                       {"createdAt", "2026-12-19T13:00:00.000Z"}});
    }
    if (lista.empty()) return RespostaHttp{204, "", {}};
    return RespostaHttp{200, QByteArray::fromStdString(lista.dump()), {}};
  }
  RespostaHttp reconhecer(const PedidoHttp& p) {
    std::lock_guard<std::mutex> l(lock_);
    const nlohmann::json corpo = nlohmann::json::parse(p.corpo.toStdString(), nullptr, false);
    if (!corpo.is_array()) return RespostaHttp{400, "{}", {}};
    for (const auto& item : corpo) {
      if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) return RespostaHttp{400, "{}", {}};
      const QString id = QString::fromStdString(item["id"].get<std::string>());
      reconhecidos_ << id;
      std::erase_if(eventos_, [&](const Evento& e) { return e.id == id; });
    }
    return RespostaHttp{202, "", {}};
  }

  mutable std::mutex lock_;
  std::vector<Evento> eventos_;
  QStringList reconhecidos_;
  struct {
    int status = 0;
    QByteArray corpo;
  } polling_;
  Resposta userCode;
  Resposta token;

 public:
  // Last, so that it stops answering before the answers above go.
  ServidorHttpLocal servidor;
};

}  // namespace kvtest
