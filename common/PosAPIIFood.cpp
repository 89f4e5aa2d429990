/*
 * Talks to iFood's order API (token, event polling, status calls) and supplies the steps that turn
 * one of its orders into a local sale. Integrar checks the order in Pedido and hands it to the
 * writer; the import steps read that same order and fill FPedidoInsert and the rows of the sale.
 * DescontoPedido runs while the header is written and leaves the totals that GerarPedidoItens
 * shares out, so the header must come before the items. At the end, the companion's writer is
 * chosen by the format the order came in.
 */
#include "common/PosAPIIFood.h"

#include <nlohmann/json.hpp>

#include "common/FuncoesIFood.h"
#include "common/IntegracaoPedido.h"
#include "common/MerchantIfood.h"
#include "platform/http/HttpClient.h"
#include "shell/SqlHelpers.h"

using dfe::Currency;
using namespace UPosAPIRetornoPedido;

namespace {

bool iguais(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

TPosAPIIFood::TPosAPIIFood(db::Connection& conexao) : TClienteIFood(conexao) { DescontoIFOOD = QStringLiteral("0"); }
TPosAPIIFood::TPosAPIIFood() : TPosAPIIFood(ConexaoPrincipal()) {}

// The reference is encoded as one path segment, so a slash or space in it cannot change the
// address. The API setting must end in a slash and acao must start with one: "v1.0", "123" and
// "/statuses/dispatch" give "v1.0/orders/123/statuses/dispatch" after it.
QString TPosAPIIFood::Pedidos(const char* versao, const QString& reference, const char* acao) const {
  return FConfiguracao.API + QLatin1String(versao) + QStringLiteral("/orders/") + http::encodePathSegment(reference) +
         QLatin1String(acao);
}

// Sets just the two references, which is enough for status calls and filing but not for an import.
// Pedido then points into this object and must not outlive it.
void TPosAPIIFood::DefinirPedidoPorId(const QString& idPedido) {
  FPedidoProprio.reference = idPedido;
  FPedidoProprio.shortReference = idPedido;
  Pedido = &FPedidoProprio;
}

// The file keeps its name: the order set may be another one.
QString TPosAPIIFood::NomeArquivoCancelado(const QString& ShortReference) const { return ShortReference; }

// ---------------------------------------------------------------- token

void TPosAPIIFood::GerarToken() {
  RenovarTokenVencido([this] {
    TFuncoesIFood::GravarLog(QStringLiteral("Iniciando geração do Token"));
    const TIFoodConfig& c = FConfiguracao;
    const QString endereco = c.API + QStringLiteral("oauth/token");
    PedirToken(endereco,
               {{QStringLiteral("client_id"), c.ClientID},
                {QStringLiteral("client_secret"), c.ClientSecret},
                {QStringLiteral("grant_type"), QStringLiteral("password")},
                {QStringLiteral("username"), c.Login},
                {QStringLiteral("password"), c.Senha}},
               [this](const QString& r) { GravarToken(r); });
    // A server that refuses can give its reason in this header. Only the header and the address
    // are logged, not the credentials sent.
    if (FAPI.resposeCode != 200)
      TFuncoesIFood::GravarLog(endereco + QLatin1Char(' ') + QString::fromUtf8(FAPI.Cabecalho("WWW-Authenticate")));
  });
}

// An answer that is empty, unreadable or without an access token leaves the current token and its
// validity as they were.
void TPosAPIIFood::GravarToken(const QString& resposta) {
  if (resposta.trimmed().isEmpty()) return;
  std::unique_ptr<TPosAPICredencial> cred;
  try {
    cred = TPosAPICredencial::JsonToClasse(resposta);
  } catch (const std::exception& e) {
    // The answer itself is never logged: it holds the token.
    TFuncoesIFood::GravarLog(QStringLiteral("GravarToken: ") + Ocultar(QString::fromUtf8(e.what())));
    return;
  }
  if (!cred || cred->Access_Token.isEmpty()) return;
  // Token and validity change together and are saved at once; a new token with the old validity
  // would be judged by the wrong time.
  FConfiguracao.TOKEN = cred->Access_Token;
  FConfiguracao.validade = ValidadeToken(cred->Expires_In);
  FConfiguracao.GravarConfig();
  ExibirLog(QStringLiteral("Token gerado com sucesso, validade: ") +
            FConfiguracao.validade.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

// ---------------------------------------------------------------- operations

QString TPosAPIIFood::Polling() {
  ExibirLog(QStringLiteral("Buscando pedidos IFOOD"));
  // %3A is the escaped colon of "events:polling".
  const QString r = Executar("GET", FConfiguracao.API + QStringLiteral("v3.0/events%3Apolling"));
  // Here 404 means that no events are waiting, so it is logged as no new orders and not as an
  // error.
  if (FAPI.resposeCode == 404) ExibirLog(QStringLiteral("sem pedidos novos"));
  return r;
}

// The version belongs to the call, not to the class: the order is read from v3.0, confirmation and
// dispatch go to v1.0, and pickup and cancellation answers to v2.0. The acknowledgment address
// takes no reference.
QString TPosAPIIFood::EnderecoPedido(ChamadaPedido chamada, const QString& reference) const {
  switch (chamada) {
    case ChamadaPedido::Eventos:
      return FConfiguracao.API + QStringLiteral("v1.0/events/acknowledgment");
    case ChamadaPedido::Buscar:
      return Pedidos("v3.0", reference, "");
    case ChamadaPedido::Confirmar:
      return Pedidos("v1.0", reference, "/statuses/confirmation");
    case ChamadaPedido::Despachar:
      return Pedidos("v1.0", reference, "/statuses/dispatch");
    case ChamadaPedido::ProntoParaRetirar:
      return Pedidos("v2.0", reference, "/statuses/readyToDeliver");
    case ChamadaPedido::AceitarCancelamento:
      return Pedidos("v2.0", reference, "/statuses/consumerCancellationAccepted");
    case ChamadaPedido::NegarCancelamento:
      return Pedidos("v2.0", reference, "/statuses/consumerCancellationDenied");
  }
  // A value without a case gives an empty address.
  return {};
}

void TPosAPIIFood::ConfirmarIntegracao(const QString& reference) {
  Executar("POST", Pedidos("v1.0", reference, "/statuses/integration"));
  ExibirLog(QStringLiteral("Pedido integrado no IFOOD referencia: ") + reference);
}

void TPosAPIIFood::CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao) {
  // The library escapes quotes and line breaks in the description. It needs UTF-8, which
  // toStdString delivers, and it builds an object because each inner pair starts with a string.
  const nlohmann::json corpo{{"cancellationCode", codigo.toStdString()}, {"details", descricao.toStdString()}};
  Executar("POST", Pedidos("v2.0", reference, "/statuses/cancellationRequested"), {QString::fromStdString(corpo.dump())});
  ExibirLog(QStringLiteral("Solicitação de cancelamento no IFOOD referencia: ") + reference);
}

// ---------------------------------------------------------------- orders

void TPosAPIIFood::Rejeitar(const QString& codigo, const QString& descricao) {
  if (!Pedido) return;
  // The order is first reported as integrated, then its cancellation is requested, and its file is
  // moved last: if a call throws, the file stays where it was.
  ConfirmarIntegracao(Pedido->reference);
  CancelarPedido(Pedido->reference, codigo, descricao);
  MoverArquivoPedido(Pedido->shortReference, QStringLiteral("Canceledos"), Pedido->shortReference);
}

bool TPosAPIIFood::Integrar() {
  // Cleared first, so that after a failure these hold nothing from the previous order.
  Justificativa.clear();
  Retorno.clear();
  if (!Pedido) return false;
  ExibirLog(QStringLiteral("Pedido encontrado referencia ") + Pedido->shortReference);
  FAPI.memo = Fmemo;
  // The first item is read right below, so an empty list or a null first entry has to stop here.
  if (Pedido->items.empty() || !Pedido->items.front())
    throw std::runtime_error(("Pedido do iFood sem itens: " + Pedido->shortReference).toStdString());
  // An order whose first item has this name counts as handled: no sale is written, nothing is
  // confirmed and its file is not moved here.
  if (Pedido->items.front()->name == QLatin1String("Sem itens selecionados")) return true;
  // iFood hears of the integration after the commit; a sale that was not
  // written is not reported.
  if (!ExecutarGravador({.pos = Pedido, .cliente = this}, [this] { ConfirmarIntegracao(Pedido->reference); }))
    return FJaIntegrado;
  AceitarEArquivar(Pedido->reference, Pedido->shortReference);
  return true;
}

// ---------------------------------------------------------------- import steps

bool TPosAPIIFood::IfoodEntrega() const {
  // A missing order or delivery method answers false, which charges the delivery as the store's
  // own. GerarPedido and GerarPedidoPagamento both rely on this answer and must agree: one leaves
  // the fee out of the sale, the other takes it off the payments.
  return Pedido && Pedido->deliveryMethod && iguais(Pedido->deliveryMethod->deliveredBy, "IFOOD");
}

bool TPosAPIIFood::ConsistirProdutos() {
  // Emptied first, so that matches of the previous order do not remain. The member pointers tell
  // the shared matching where this order format keeps its sub-items and product ids.
  FProdutos.clear();
  if (Pedido) CasarItens(Pedido->items, &TItems::subItems, &TItems::externalId);
  return true;
}

void TPosAPIIFood::PrepararCliente() {
  // Without an order the customer is still cleared, so the previous one is not written again.
  if (!Pedido) return FPedidoInsert->Cliente.Inicializar();
  const TCustomer* cli = Pedido->customer.get();
  PreencherCliente(cli, cli ? cli->phone : QString(), cli ? cli->taxPayerIdentificationNumber : QString());
  TPedidoCliente& c = FPedidoInsert->Cliente;
  c.id_bairro = -1;
  // Any value not above 0 makes ResolverCidade look the city up.
  c.id_cidade = -1;
  // The store's postal code finds the city when the customer's does not.
  if (Pedido->merchant && Pedido->merchant->address) c.Cep_Restaurante = Pedido->merchant->address->postalCode;
  if (Pedido->deliveryAddress) PreencherEndereco(*Pedido->deliveryAddress);
}

Currency TPosAPIIFood::DescontoPedido() {
  // Started from zero at each call, so a repeated call does not double the totals.
  TotalDesconto = TotalDescontoIFood = Currency();
  DescontoIFOOD = QStringLiteral("0");
  if (!Pedido) return TotalDesconto;
  for (const auto& b : Pedido->benefits) {
    if (!b || !b->sponsorshipValues) continue;
    // A benefit paid 3 by the store and 5 by iFood adds 3 to TotalDesconto and 5 to
    // TotalDescontoIFood, and sets the flag to "1". Only the store's part is returned as the
    // sale's discount.
    TotalDesconto += b->sponsorshipValues->MERCHANT;
    TotalDescontoIFood += b->sponsorshipValues->IFOOD;
    if (b->sponsorshipValues->IFOOD > Currency()) DescontoIFOOD = QStringLiteral("1");
  }
  return TotalDesconto;
}

long long TPosAPIIFood::GerarPedido(long long idCliente) {
  return GravarCabecalho([&](TIntegracaoPedido& v) {
    const TPosAPIPedido& p = *Pedido;
    // Has to come before PreencherCabecalho, which is handed the DescontoIFOOD and
    // TotalDescontoIFood this call works out.
    v.desconto = DescontoPedido().ToDouble();
    PreencherCabecalho(v, idCliente,
                       {.id = p.reference,
                        .numero = p.shortReference,
                        .cpf = p.customer ? p.customer->taxPayerIdentificationNumber : QString(),
                        .descontoIFood = DescontoIFOOD,
                        .totalDescontoIFood = TotalDescontoIFood,
                        .taxasAdicionais = p.additionalFees ? p.additionalFees->total : Currency(),
                        .agendadoUtc = p.scheduled ? p.deliveryDateTime : QDateTime()});
    // With a subtotal of 50 and a fee of 8, an order iFood delivers is written with total 50 and
    // fee 0; otherwise the fee is 8 and the total is the order's own totalPrice.
    if (IfoodEntrega()) {
      v.entrega = 0;
      v.total = p.subTotal.ToDouble();
      v.b_taxa_entrega = false;
    } else {
      v.entrega = p.deliveryFee.ToDouble();
      v.total = p.totalPrice.ToDouble();
      v.b_taxa_entrega = p.deliveryMethod && p.deliveryMethod->mode == QLatin1String("DELIVERY");
    }
    // An order delivered by iFood is marked as counter pickup too, since it has no delivery fee of
    // the store.
    v.RETIRADA_BALCAO = !v.b_taxa_entrega;
    v.observacao_ifood = p.customer ? p.customer->phone : QString();
  });
}

void TPosAPIIFood::GerarPedidoItens(long long idVenda) {
  const double subTotal = Pedido->subTotal.ToDouble();
  // One counter serves the items and their parts, so it is declared outside the loop; the loop
  // itself does not raise it.
  int sequencia = 1;
  for (const auto& item : Pedido->items) {
    if (!item) continue;
    const double quantidade = item->quantity.ToDouble();
    // Free choices without a code of the store are read by the kitchen in the note.
    GravarItem(idVenda, sequencia,
               {.linha = item.get(),
                .id = item->externalId,
                .quantidade = quantidade,
                .valorUnitario = item->price.ToDouble(),
                .desconto = TFuncoesIFood::CalcularDescontoProporcional(item->price.ToDouble() * quantidade,
                                                                        TotalDesconto.ToDouble(), subTotal),
                .obs = ObservacaoDoItem(item->observations, item->subItems)},
               static_cast<int>(item->subItems.size()));
    for (const auto& sub : item->subItems) {
      if (!sub) continue;
      LinhaIFood l{.linha = sub.get(), .id = sub->id, .obs = sub->observations};
      // A flavour of a pizza is charged as the whole pizza of that flavour times its share.
      const auto [partes, fracao] = FracaoDoNome(sub->name);
      // With partes 2 and fracao 0.5, a flavour of quantity 1 and totalPrice 20 becomes quantity
      // 0.5 at 40, which is 20 again.
      if (partes > 0) {
        l.quantidade = ArredondarMoeda4(sub->quantity.ToDouble() * fracao.ToDouble());
        l.valorUnitario = (sub->totalPrice * partes).ToDouble();
      } else {
        // A sub-item's quantity is per unit of its item: 3 of it in each of 2 items are written as
        // 6.
        l.quantidade = ArredondarMoeda4(sub->quantity.ToDouble() * quantidade);
        l.valorUnitario = sub->price.ToDouble();
      }
      GravarParteDoItem(idVenda, sequencia, l);
    }
  }
}

void TPosAPIIFood::GerarPedidoPagamento(long long idVenda) {
  std::vector<PagamentoIFood> pagamentos;
  for (const auto& pagamento : Pedido->payments) {
    if (!pagamento) continue;
    const TPayments& m = *pagamento;
    // Cash is kept as what the customer hands over; exact money (no change
    // asked) is the payment's value, never nothing.
    const bool dinheiro = m.name.toUpper() == QLatin1String("DINHEIRO");
    // Cash of 50 with change asked for 100 has valor 50 and recebido 100; with changeFor 0 both
    // are 50. A prepaid payment is mapped as IFOOD_ONLINE whatever its code, which is still kept
    // in code.
    pagamentos.push_back({.formaIFood = m.prepaid ? QStringLiteral("IFOOD_ONLINE") : m.code,
                          .code = m.code,
                          .valor = m.value,
                          .recebido = dinheiro && m.changeFor > Currency() ? m.changeFor : m.value,
                          .noLog = m.changeFor});
  }
  // When iFood delivers, the sale charges no fee: the payments give it up once.
  GravarPagamentos(idVenda, pagamentos, IfoodEntrega() ? Pedido->deliveryFee : Currency(),
                   Pedido->additionalFees ? Pedido->additionalFees->total : Currency());
}

// ---------------------------------------------------------------- the companion's writers

TGravadorPedidoIFood& TGravadorPedidoIFoodCompanheiro::de(const TPedidoImportacaoIFood& p) {
  // A filled pos decides for the PosAPI writer, otherwise the Merchant one is used. Each is
  // created at its first order and then kept, so the returned reference stays valid while this
  // object lives.
  if (p.pos) {
    if (!pos_) pos_ = std::make_unique<TGravadorPedidoPosAPI>();
    return *pos_;
  }
  if (!merchant_) merchant_ = std::make_unique<TGravadorPedidoMerchant>();
  return *merchant_;
}
