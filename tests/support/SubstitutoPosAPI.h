#pragma once
// A stand-in for iFood's older POS API on 127.0.0.1: the password-grant token
// path, the event queue and its acknowledgment, orders served by reference and
// the status paths of each order, each answering a scripted status. It keeps
// every request; the token forms come back decoded and the JSON bodies parsed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "ServidorHttpLocal.h"
#include "SubstitutoIFood.h"

namespace kvtest {

class SubstitutoPosAPI {
 public:
  static constexpr const char* kCaminhoToken = "/oauth/token";
  static constexpr const char* kCaminhoEventos = "/v3.0/events%3Apolling";
  static constexpr const char* kCaminhoAck = "/v1.0/events/acknowledgment";

  // The status paths of an order and the API version each is under.
  struct Acao {
    const char* versao;
    const char* nome;
  };
  static constexpr Acao kAcoes[] = {{"v1.0", "integration"},
                                    {"v1.0", "confirmation"},
                                    {"v1.0", "dispatch"},
                                    {"v2.0", "readyToDeliver"},
                                    {"v2.0", "cancellationRequested"},
                                    {"v2.0", "consumerCancellationAccepted"},
                                    {"v2.0", "consumerCancellationDenied"}};

  SubstitutoPosAPI() {
    servidor.rota("POST", kCaminhoToken, [this](const PedidoHttp&) { return resposta(token_); });
    servidor.rota("GET", kCaminhoEventos, [this](const PedidoHttp&) { return resposta(eventos_); });
    servidor.rota("POST", kCaminhoAck, 202, "");
  }

  // The API root as the settings keep it (ending with "/").
  QString base() const { return servidor.endereco() + QLatin1Char('/'); }

  void responderToken(int status, const QByteArray& corpo, const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {}) {
    definir(token_, status, corpo, cabecalhos);
  }
  // The event queue's answer (404: nothing new).
  void responderEventos(int status, const QByteArray& corpo) { definir(eventos_, status, corpo); }

  static QByteArray CaminhoPedido(const QString& reference) { return "/v3.0/orders/" + reference.toUtf8(); }
  static QByteArray CaminhoAcao(const QString& reference, const char* acao) {
    for (const Acao& a : kAcoes)
      if (QByteArray(a.nome) == acao)
        return QByteArray("/") + a.versao + "/orders/" + reference.toUtf8() + "/statuses/" + acao;
    return {};
  }
  void servirPedido(const QString& reference, const QByteArray& json) {
    servidor.rota("GET", CaminhoPedido(reference), 200, json);
  }
  // What one status call of one order answers (a call not scripted: 404).
  void responderAcao(const QString& reference, const char* acao, int status) {
    servidor.rota("POST", CaminhoAcao(reference, acao), status, "");
  }
  // Every status call of the orders answers 202.
  void aceitarAcoes(const QStringList& references) {
    for (const QString& r : references)
      for (const Acao& a : kAcoes) responderAcao(r, a.nome, 202);
  }

  std::vector<PedidoHttp> pedidosAcao(const QString& reference, const char* acao) const {
    return servidor.pedidos("POST", CaminhoAcao(reference, acao));
  }
  std::vector<PedidoHttp> pedidosToken() const { return servidor.pedidos("POST", kCaminhoToken); }
  QList<CamposFormulario> formulariosToken() const {
    QList<CamposFormulario> r;
    for (const PedidoHttp& p : pedidosToken()) r << CamposDoFormulario(p.corpo);
    return r;
  }
  // The JSON bodies sent to a path, in order (a body that is not JSON: discarded).
  std::vector<nlohmann::json> corposJson(const QByteArray& metodo, const QByteArray& caminho) const {
    std::vector<nlohmann::json> r;
    for (const PedidoHttp& p : servidor.pedidos(metodo, caminho))
      r.push_back(nlohmann::json::parse(p.corpo.toStdString(), nullptr, false));
    return r;
  }
  // "METHOD /path" of every request, in order.
  QStringList chamadas() const {
    QStringList r;
    for (const PedidoHttp& p : servidor.pedidos()) r << QString::fromUtf8(p.metodo + ' ' + p.caminho);
    return r;
  }

 private:
  struct Resposta {
    int status = 200;
    QByteArray corpo = "{}";
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
  };
  RespostaHttp resposta(const Resposta& r) {
    std::lock_guard<std::mutex> l(lock_);
    return RespostaHttp{r.status, r.corpo, r.cabecalhos};
  }
  void definir(Resposta& r, int status, const QByteArray& corpo,
               const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {}) {
    std::lock_guard<std::mutex> l(lock_);
    r = {status, corpo, cabecalhos};
  }

  std::mutex lock_;
  Resposta token_;
  Resposta eventos_{404, "", {}};

 public:
  // Last, so that it stops answering before the answers above go.
  ServidorHttpLocal servidor;
};

}  // namespace kvtest
