#include "common/PosAPIIFood.h"

#include <nlohmann/json.hpp>

#include "platform/http/HttpClient.h"
#include "shell/SqlHelpers.h"

TPosAPIIFood::TPosAPIIFood(db::Connection& conexao) : TClienteIFood(conexao) {}
TPosAPIIFood::TPosAPIIFood() : TPosAPIIFood(ConexaoPrincipal()) {}

QString TPosAPIIFood::Pedidos(const char* versao, const QString& reference, const char* acao) const {
  return FConfiguracao.API + QLatin1String(versao) + QStringLiteral("/orders/") + http::encodePathSegment(reference) +
         QLatin1String(acao);
}

void TPosAPIIFood::DefinirPedidoPorId(const QString& idPedido) {
  FPedidoProprio.Reference = idPedido;
  FPedidoProprio.ShortReference = idPedido;
  Pedido = &FPedidoProprio;
}

QString TPosAPIIFood::NomeArquivoCancelado(const QString& ShortReference) const {
  return Pedido ? Pedido->ShortReference : ShortReference;
}

// ---------------------------------------------------------------- token

void TPosAPIIFood::GerarToken() {
  RenovarTokenVencido([this] {
    const TIFoodConfig& c = FConfiguracao;
    PedirToken(c.API + QStringLiteral("oauth/token"),
               {{QStringLiteral("client_id"), c.ClientID},
                {QStringLiteral("client_secret"), c.ClientSecret},
                {QStringLiteral("grant_type"), QStringLiteral("password")},
                {QStringLiteral("username"), c.Login},
                {QStringLiteral("password"), c.Senha}},
               [this](const QString& r) { GravarToken(r); });
  });
}

void TPosAPIIFood::GravarToken(const QString& resposta) {
  TPosAPICredencial cred;
  try {
    cred = TPosAPICredencial::JsonToClasse(resposta);
  } catch (const ErroRegistroIFood&) {
    return;
  }
  if (cred.Access_Token.isEmpty()) return;
  FConfiguracao.TOKEN = cred.Access_Token;
  FConfiguracao.validade = ValidadeToken(cred.Expires_In);
  FConfiguracao.GravarConfig();
  ExibirLog(QStringLiteral("Token gerado com sucesso, validade: ") +
            FConfiguracao.validade.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

// ---------------------------------------------------------------- operations

void TPosAPIIFood::ACK(const QString& reference) {
  const nlohmann::json corpo = nlohmann::json::array({{{"id", reference.toStdString()}}});
  Executar("POST", FConfiguracao.API + QStringLiteral("v1.0/events/acknowledgment"),
           {QString::fromStdString(corpo.dump())});
}

QString TPosAPIIFood::Polling() {
  ExibirLog(QStringLiteral("Buscando pedidos IFOOD"));
  const QString r = Executar("GET", FConfiguracao.API + QStringLiteral("v3.0/events%3Apolling"));
  if (FAPI.resposeCode == 404) ExibirLog(QStringLiteral("sem pedidos novos"));
  return r;
}

QString TPosAPIIFood::BuscarPedido(const QString& reference) { return Executar("GET", Pedidos("v3.0", reference, "")); }

void TPosAPIIFood::ConfimarPedido(const QString& reference) {
  Executar("POST", Pedidos("v1.0", reference, "/statuses/confirmation"));
  ExibirLog(QStringLiteral("Pedido Confirmado no IFOOD referencia: ") + reference);
}

void TPosAPIIFood::ConfirmarIntegracao(const QString& reference) {
  Executar("POST", Pedidos("v1.0", reference, "/statuses/integration"));
  ExibirLog(QStringLiteral("Pedido integrado no IFOOD referencia: ") + reference);
}

QString TPosAPIIFood::ConfirmarDispacho(const QString& reference) {
  const QString r = Executar("POST", Pedidos("v1.0", reference, "/statuses/dispatch"));
  ExibirLog(QStringLiteral("Pedido dispachado no IFOOD referencia: ") + reference);
  return r;
}

int TPosAPIIFood::PedidoProntoParaRetirar(const QString& reference) {
  Executar("POST", Pedidos("v2.0", reference, "/statuses/readyToDeliver"));
  return FAPI.resposeCode;
}

int TPosAPIIFood::ProntoParaRetirar(const QString& reference) { return PedidoProntoParaRetirar(reference); }

void TPosAPIIFood::CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao) {
  const nlohmann::json corpo{{"cancellationCode", codigo.toStdString()}, {"details", descricao.toStdString()}};
  Executar("POST", Pedidos("v2.0", reference, "/statuses/cancellationRequested"), {QString::fromStdString(corpo.dump())});
  ExibirLog(QStringLiteral("Solicitação de cancelamento no IFOOD referencia: ") + reference);
}

void TPosAPIIFood::ConfirmarCancelamento(const QString& reference) {
  Executar("POST", Pedidos("v2.0", reference, "/statuses/consumerCancellationAccepted"));
  ExibirLog(QStringLiteral("Pedido cancelado Confirmado no IFOOD referencia: ") + reference);
}

void TPosAPIIFood::ConfirmarCancelamentoNegado(const QString& reference) {
  Executar("POST", Pedidos("v2.0", reference, "/statuses/consumerCancellationDenied"));
  ExibirLog(QStringLiteral("cancelamento do pedido negado no IFOOD referencia: ") + reference);
}

// ---------------------------------------------------------------- orders

void TPosAPIIFood::Rejeitar(const QString& codigo, const QString& descricao) {
  if (!Pedido) return;
  ConfirmarIntegracao(Pedido->Reference);
  CancelarPedido(Pedido->Reference, codigo, descricao);
  MoverArquivoPedido(Pedido->ShortReference, QStringLiteral("Canceledos"), Pedido->ShortReference);
}

bool TPosAPIIFood::Integrar() {
  if (!Pedido) return false;
  ExibirLog(QStringLiteral("Pedido encontrado referencia ") + Pedido->ShortReference);
  // iFood hears of the integration before the sale is marked finished.
  if (!ExecutarGravador({.pos = Pedido}, [this] { ConfirmarIntegracao(Pedido->Reference); })) return false;
  ArquivarIntegrado(Pedido->ShortReference);
  return true;
}
