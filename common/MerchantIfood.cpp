#include "common/MerchantIfood.h"

#include <nlohmann/json.hpp>

#include "platform/http/HttpClient.h"
#include "shell/DailyLog.h"
#include "shell/SqlHelpers.h"

TMerchantIfood::TMerchantIfood(db::Connection& conexao) : TClienteIFood(conexao) {}
TMerchantIfood::TMerchantIfood() : TMerchantIfood(ConexaoPrincipal()) {}

QString TMerchantIfood::Pedidos(const QString& reference, const char* acao) const {
  return FConfiguracao.API + QStringLiteral("order/v1.0/orders/") + http::encodePathSegment(reference) +
         QLatin1String(acao);
}

void TMerchantIfood::DefinirPedidoPorId(const QString& idPedido) {
  FPedidoProprio.id = idPedido;
  FPedidoProprio.displayId = idPedido;
  Pedido = &FPedidoProprio;
}

QString TMerchantIfood::NomeArquivoCancelado(const QString& ShortReference) const {
  return Pedido ? Pedido->displayId : ShortReference;
}

// ---------------------------------------------------------------- token

void TMerchantIfood::GerarToken() {
  try {
    RenovarTokenVencido([this] {
      const TIFoodConfig& c = FConfiguracao;
      PedirToken(c.API + QStringLiteral("authentication/v1.0/oauth/token"),
                 {{QStringLiteral("grantType"),
                   c.refreshToken.isEmpty() ? QStringLiteral("authorization_code") : QStringLiteral("refresh_token")},
                  {QStringLiteral("clientId"), c.ClientID},
                  {QStringLiteral("clientSecret"), c.ClientSecret},
                  {QStringLiteral("authorizationCode"), c.authorizationCode},
                  {QStringLiteral("authorizationCodeVerifier"), c.authorizationCodeVerifier},
                  {QStringLiteral("refreshToken"), c.refreshToken}},
                 [this](const QString& r) { GravarToken(r); });
    });
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Erro gerar token ifood: ") + Ocultar(QString::fromUtf8(e.what())), 0);
  }
}

void TMerchantIfood::GravarToken(const QString& resposta) {
  if (resposta.isEmpty()) return;
  try {
    const auto cred = TMerchantCredencial::JsonToClasse(resposta);
    if (!cred || cred->accessToken.isEmpty()) return;
    FConfiguracao.TOKEN = cred->accessToken;
    FConfiguracao.refreshToken = cred->refreshToken;
    FConfiguracao.validade = ValidadeToken(cred->expiresIn);
    FConfiguracao.GravarConfig();
    ExibirLog(QStringLiteral("Token gerado com sucesso, validade: ") +
              FConfiguracao.validade.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
  } catch (const std::exception&) {
    // An answer that cannot be read or stored leaves the stored token as it was.
  }
}

// ---------------------------------------------------------------- operations

void TMerchantIfood::ACK(const QString& reference) {
  const nlohmann::json corpo = nlohmann::json::array({{{"id", reference.toStdString()}}});
  Executar("POST", FConfiguracao.API + QStringLiteral("order/v1.0/events/acknowledgment"),
           {QString::fromStdString(corpo.dump())});
}

QString TMerchantIfood::Polling() {
  ExibirLog(QStringLiteral("Buscando pedidos IFOOD"));
  const QString r = Executar("GET", FConfiguracao.API + QStringLiteral("order/v1.0/events:polling"));
  if (FAPI.resposeCode == 204) ExibirLog(QStringLiteral("sem pedidos novos"));
  return r;
}

QString TMerchantIfood::BuscarPedido(const QString& reference) { return Executar("GET", Pedidos(reference, "")); }

void TMerchantIfood::ConfimarPedido(const QString& reference) {
  Executar("POST", Pedidos(reference, "/confirm"));
  ExibirLog(QStringLiteral("Pedido Confirmado no IFOOD referencia: ") + reference);
}

QString TMerchantIfood::ConfirmarDispacho(const QString& reference) {
  const QString r = Executar("POST", Pedidos(reference, "/dispatch"));
  ExibirLog(QStringLiteral("Pedido dispachado no IFOOD referencia: ") + reference);
  return r;
}

int TMerchantIfood::PedidoProntoParaRetirar(const QString& reference) {
  Executar("POST", Pedidos(reference, "/readyToPickup"));
  return FAPI.resposeCode;
}

int TMerchantIfood::ProntoParaRetirar(const QString& reference) { return PedidoProntoParaRetirar(reference); }

int TMerchantIfood::CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao) {
  const nlohmann::json corpo{{"cancellationCode", codigo.toStdString()}, {"reason", descricao.toStdString()}};
  Executar("POST", Pedidos(reference, "/requestCancellation"), {QString::fromStdString(corpo.dump())});
  ExibirLog(QStringLiteral("Solicitação de cancelamento no IFOOD referencia: ") + reference);
  return FAPI.resposeCode;
}

void TMerchantIfood::ConfirmarCancelamento(const QString& reference) {
  Executar("POST", Pedidos(reference, "/acceptCancellation"));
  ExibirLog(QStringLiteral("Pedido cancelado Confirmado no IFOOD referencia: ") + reference);
}

void TMerchantIfood::ConfirmarCancelamentoNegado(const QString& reference) {
  Executar("POST", Pedidos(reference, "/denyCancellation"));
  ExibirLog(QStringLiteral("cancelamento do pedido negado no IFOOD referencia: ") + reference);
}

QString TMerchantIfood::Statusloja() {
  QString r = Executar("GET", FConfiguracao.APIMerchant + QStringLiteral("merchant/v1.0/merchants/") +
                                  http::encodePathSegment(FConfiguracao.MerchantID) + QStringLiteral("/status"));
  if (r.isEmpty()) return {};
  try {
    const auto status = TMerchantStatus::FromJsonString(QStringLiteral("{\"Items\":") + r + QLatin1Char('}'));
    if (!status || status->Items.empty() || !status->Items.front()->message) return {};
    const UMerchantStatus::TMessage& m = *status->Items.front()->message;
    QString texto = m.title;
    if (!m.subtitle.isEmpty()) texto += QStringLiteral(", ") + m.subtitle;
    if (!m.description.isEmpty()) texto += QStringLiteral(", ") + m.description;
    return texto;
  } catch (const std::exception&) {
    return {};
  }
}

// ---------------------------------------------------------------- orders

void TMerchantIfood::Rejeitar(const QString& codigo, const QString& descricao) {
  if (!Pedido) return;
  CancelarPedido(Pedido->id, codigo, descricao);
  MoverArquivoPedido(Pedido->displayId, QStringLiteral("Canceledos"), Pedido->displayId);
}

bool TMerchantIfood::Integrar() {
  if (!Pedido) return false;
  ExibirLog(QStringLiteral("Pedido encontrado referencia ") + Pedido->displayId);
  Retorno.clear();
  if (!ExecutarGravador({.merchant = Pedido})) return false;
  ArquivarIntegrado(Pedido->displayId);
  return true;
}

void TMerchantIfood::BuscarProntoPraRetirar() {
  for (const auto& [pedido, motivo] : PedidosDaConsulta(FSQL.BuscarProntoParaRetirar())) {
    PedidoProntoParaRetirar(pedido);
    GravarRetornoDespacho(pedido);
  }
}

void TMerchantIfood::BuscarVendasCanceladas() {
  for (const auto& [pedido, motivo] : PedidosDaConsulta(FSQL.BuscarVendaIFoodCanceladoOperador())) {
    if (CancelarPedido(pedido, QStringLiteral("501"), motivo) == 202)
      ExecutarSQLParametros(FConfiguracao.Conexao(), FSQL.AtualizarVendaIFoodCanceladoOperador(), ArrayDeVariant(pedido));
  }
}
