/*
 * Speaks to iFood's merchant API and turns its orders into sales. Integrar hands the current
 * order, held in Pedido, to the inherited writer and accepts and archives it only once that has
 * succeeded. The import steps all read that same Pedido, so it must stay alive and unchanged until
 * they are done. DescontoPedido leaves its sums and texts in members that GerarPedido reads
 * afterwards. Each call's HTTP status is read from FAPI right after the call, before another one
 * replaces it.
 */
#include "common/MerchantIfood.h"

#include <QRegularExpression>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/IntegracaoPedido.h"
#include "platform/db/Errors.h"
#include "platform/http/HttpClient.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

using dfe::Currency;
using namespace UMerchantPedido;

namespace {

bool iguais(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The sponsors' shares of a benefit: iFood sends one per sponsor; two are read.
template <typename F>
void patrocinios(const TBenefits& b, F&& f) {
  // Every benefit sum goes through this limit, so the sums agree with each other. A null entry
  // among the first two uses up its place; the third is not read instead.
  const size_t n = std::min<size_t>(b.sponsorshipValues.size(), 2);
  for (size_t i = 0; i < n; ++i)
    if (b.sponsorshipValues[i]) f(*b.sponsorshipValues[i]);
}

// Used for both the sale's header and its payments, so the two carry the same amount.
Currency somaTaxasAdicionais(const TMerchantPedido& p) {
  Currency soma;
  for (const auto& t : p.additionalFees)
    if (t) soma += t->value;
  return soma;
}

}  // namespace

int FusoHorarioMinutos() {
  // The offset is in minutes, negative west of Greenwich; without a setting it is -180, three
  // hours behind UTC.
  return ini::IniFile(ArquivoConfig()).ReadInteger(QStringLiteral("INSTALACAO"), QStringLiteral("FUSO_HORARIO_MINUTOS"), -180);
}

QDateTime HoraLocalDeUtc(const QDateTime& utc) {
  if (!utc.isValid()) return {};
  const QDateTime l = utc.toUTC().addSecs(qint64(FusoHorarioMinutos()) * 60);
  // Rebuilt from its date and time to drop the UTC mark; otherwise a later conversion could shift
  // it again. With -180, 15:00 UTC becomes a plain 12:00. An invalid time stays invalid.
  return QDateTime(l.date(), l.time());
}

TMerchantIfood::TMerchantIfood(db::Connection& conexao) : TClienteIFood(conexao) {}
TMerchantIfood::TMerchantIfood() : TMerchantIfood(ConexaoPrincipal()) {}
TMerchantIfood::~TMerchantIfood() = default;

QString TMerchantIfood::Pedidos(const QString& reference, const char* acao) const {
  // API is joined without a separator, so it must end in a slash, while acao brings its own
  // leading one. Encoding keeps a slash or question mark in the reference from changing the path.
  return FConfiguracao.API + QStringLiteral("order/v1.0/orders/") + http::encodePathSegment(reference) +
         QLatin1String(acao);
}

// For calls that need nothing but the id. Pedido then points into this object, and the other
// fields of FPedidoProprio keep what they held.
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
      // Without a stored refresh token the authorization code is exchanged; with one, the refresh
      // token is used. All the fields are sent in either case, and only grantType tells the server
      // which to read.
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
    // The failure ends here: the caller gets no exception, only a token that has not changed. The
    // message passes through Ocultar before it is logged.
    TFuncoesIFood::GravarLogErro(QStringLiteral("TMerchantIfood.GerarToken: ") + Ocultar(QString::fromUtf8(e.what())),
                                 QStringLiteral("IFOOD\\"));
  }
}

void TMerchantIfood::GravarToken(const QString& resposta) {
  if (resposta.isEmpty()) return;
  try {
    const auto cred = TMerchantCredencial::JsonToClasse(resposta);
    // An answer without an access token must not overwrite the stored credentials.
    if (!cred || cred->accessToken.isEmpty()) return;
    FConfiguracao.TOKEN = cred->accessToken;
    // Stored along with the access token because the next GerarToken chooses its grant by whether
    // this is empty.
    FConfiguracao.refreshToken = cred->refreshToken;
    FConfiguracao.validade = ValidadeToken(cred->expiresIn);
    FConfiguracao.GravarConfig();
    ExibirLog(QStringLiteral("Token gerado com sucesso, validade: ") +
              FConfiguracao.validade.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
  } catch (const std::exception& e) {
    // An answer that cannot be read or stored leaves the stored token as it
    // was; the answer itself is never logged (it holds the token).
    TFuncoesIFood::GravarLogErro(QStringLiteral("GravarToken: ") + Ocultar(QString::fromUtf8(e.what())), QStringLiteral("IFOOD\\"));
  }
}

// ---------------------------------------------------------------- operations

QString TMerchantIfood::MerchantsPolling(const QString& merchantId) {
  // Accepts commas, semicolons and blanks as separators and keeps the first of each repeated id:
  // "12; 7,12" gives "12,7".
  QStringList lojas;
  for (const QString& m : merchantId.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
    if (!lojas.contains(m)) lojas << m;
  return lojas.join(QLatin1Char(','));
}

QString TMerchantIfood::Polling() {
  ExibirLog(QStringLiteral("Buscando pedidos IFOOD"));
  // Only this installation's stores: a token that serves several merchants
  // would otherwise hand over (and have acknowledged here) another store's events.
  QList<QPair<QByteArray, QByteArray>> cabecalhos;
  const QString lojas = MerchantsPolling(FConfiguracao.MerchantID);
  // With no merchant configured the header is left out altogether rather than sent empty.
  if (!lojas.isEmpty()) cabecalhos.append({"x-polling-merchants", lojas.toUtf8()});
  const QString r = Executar("GET", FConfiguracao.API + QStringLiteral("order/v1.0/events:polling"), {}, cabecalhos);
  if (FAPI.resposeCode == 204) ExibirLog(QStringLiteral("sem pedidos novos"));
  return r;
}

QString TMerchantIfood::EnderecoPedido(ChamadaPedido chamada, const QString& reference) const {
  switch (chamada) {
    case ChamadaPedido::Eventos:
      // The acknowledgment address belongs to no single order, so the reference is ignored here.
      return FConfiguracao.API + QStringLiteral("order/v1.0/events/acknowledgment");
    case ChamadaPedido::Buscar:
      return Pedidos(reference, "");
    case ChamadaPedido::Confirmar:
      return Pedidos(reference, "/confirm");
    case ChamadaPedido::Despachar:
      return Pedidos(reference, "/dispatch");
    case ChamadaPedido::ProntoParaRetirar:
      return Pedidos(reference, "/readyToPickup");
    case ChamadaPedido::AceitarCancelamento:
      return Pedidos(reference, "/acceptCancellation");
    case ChamadaPedido::NegarCancelamento:
      return Pedidos(reference, "/denyCancellation");
  }
  return {};
}

int TMerchantIfood::CancelarPedido(const QString& reference, const QString& codigo, const QString& descricao) {
  // The JSON library escapes quotes and line breaks in the operator's text, which pasting it into
  // a string would not.
  const nlohmann::json corpo{{"cancellationCode", codigo.toStdString()}, {"reason", descricao.toStdString()}};
  Executar("POST", Pedidos(reference, "/requestCancellation"), {QString::fromStdString(corpo.dump())});
  ExibirLog(QStringLiteral("Solicitação de cancelamento no IFOOD referencia: ") + reference);
  // The status is the answer to the request just sent; BuscarVendasCanceladas depends on it to
  // tell whether the cancellation was taken.
  return FAPI.resposeCode;
}

QString TMerchantIfood::Statusloja() {
  QString r = Executar("GET", FConfiguracao.APIMerchant + QStringLiteral("merchant/v1.0/merchants/") +
                                  http::encodePathSegment(FConfiguracao.MerchantID) + QStringLiteral("/status"));
  if (r.isEmpty()) return {};
  try {
    // The service answers with a bare array, while the parser starts from an object, so [..]
    // becomes {"Items":[..]}.
    const auto status = TMerchantStatus::FromJsonString(QStringLiteral("{\"Items\":") + r + QLatin1Char('}'));
    // Only the first entry is shown. Failure, an unreadable answer and a missing message all give
    // the same empty text.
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
  // The API knows the order by its id, the archived file by its displayId.
  MoverArquivoPedido(Pedido->displayId, QStringLiteral("Canceledos"), Pedido->displayId);
}

bool TMerchantIfood::Integrar() {
  // Texts left by the previous order must not be taken for this one's.
  Justificativa.clear();
  Retorno.clear();
  if (!Pedido) return false;
  ExibirLog(QStringLiteral("Pedido encontrado referencia ") + Pedido->displayId);
  // An order whose first item carries this text counts as handled: true is returned with no sale
  // written and no acceptance sent.
  if (!Pedido->items.empty() && Pedido->items.front() &&
      Pedido->items.front()->name == QLatin1String("Sem itens selecionados"))
    return true;
  // A failed write still answers true when the order was already a sale, so true means "nothing
  // left to import", not "written now".
  if (!ExecutarGravador({.merchant = Pedido, .cliente = this})) return FJaIntegrado;
  AceitarEArquivar(Pedido->id, Pedido->displayId);
  return true;
}

// ---------------------------------------------------------------- import steps

bool TMerchantIfood::IfoodEntrega() const {
  return Pedido && Pedido->delivery && iguais(Pedido->delivery->deliveredBy, "IFOOD");
}

bool TMerchantIfood::ConsistirProdutos() {
  // Matches are made afresh for each order; the answer is true in every case, even without an
  // order.
  FProdutos.clear();
  if (Pedido) CasarItens(Pedido->items, &TItems::options, &TItems::id);
  return true;
}

void TMerchantIfood::PrepararCliente() {
  // Without an order the customer is cleared, so that the previous buyer's data does not remain.
  if (!Pedido) return FPedidoInsert->Cliente.Inicializar();
  const TCustomer* cli = Pedido->customer.get();
  // The localizer goes after the number, separated by a space. A null customer is passed on as
  // null, with empty texts.
  PreencherCliente(cli, cli && cli->phone ? cli->phone->number + QLatin1Char(' ') + cli->phone->localizer : QString(),
                   cli ? cli->documentNumber : QString());
  if (Pedido->delivery && Pedido->delivery->deliveryAddress) PreencherEndereco(*Pedido->delivery->deliveryAddress);
}

// Returns the store's share and fills four members on the way. A benefit with IFOOD 5.00 and
// MERCHANT 3.00 gives TotalDescontoIFood 5.00, DescontoIFOOD "1", TotalDesconto 3.00 and the list
// "IFOOD 5,00, MERCHANT 3,00, ". A sponsor of another name appears in the list but in neither sum.
Currency TMerchantIfood::DescontoPedido() {
  TotalDesconto = TotalDescontoIFood = Currency();
  DescontoIFOOD = QStringLiteral("0");
  QString lista;
  if (Pedido) {
    for (const auto& b : Pedido->benefits) {
      if (!b) continue;
      patrocinios(*b, [&](const TSponsorshipValues& v) {
        if (iguais(v.name, "IFOOD")) {
          TotalDescontoIFood += v.value;
          DescontoIFOOD = QStringLiteral("1");
        } else if (iguais(v.name, "MERCHANT")) {
          TotalDesconto += v.value;
        }
        // The operators read the list: Brazilian decimal comma always.
        if (v.value > Currency())
          lista += v.name + QLatin1Char(' ') + v.value.Texto(2, QLatin1Char(',')) + QStringLiteral(", ");
      });
    }
  }
  OBSBenefits = lista;
  return TotalDesconto;
}

Currency TMerchantIfood::DescontoTaxaEntregaRestaurante() const {
  Currency soma;
  // When the store delivers, the fee is part of its own sale and the discount on it stays in the
  // sale's discount, so nothing is set apart.
  if (!Pedido || (Pedido->delivery && iguais(Pedido->delivery->deliveredBy, "MERCHANT"))) return soma;
  for (const auto& b : Pedido->benefits) {
    if (!b || !iguais(b->target, "DELIVERY_FEE")) continue;
    patrocinios(*b, [&](const TSponsorshipValues& v) {
      if (iguais(v.name, "MERCHANT")) soma += v.value;
    });
  }
  return soma;
}

long long TMerchantIfood::GerarPedido(long long idCliente) {
  return GravarCabecalho([&](TIntegracaoPedido& v) {
    const TMerchantPedido& p = *Pedido;
    // Must come before the header is filled: it sets DescontoIFOOD, TotalDescontoIFood and
    // OBSBenefits, which are read below.
    const Currency descontoLoja = DescontoPedido();
    const Currency descontoTaxa = DescontoTaxaEntregaRestaurante();
    // Stands in for a missing total, so that the amounts read below need no null test.
    const TTotal semTotal;
    const TTotal& tot = p.total ? *p.total : semTotal;
    const bool agendado = p.orderTiming == QLatin1String("SCHEDULED") && p.schedule;
    PreencherCabecalho(v, idCliente,
                       {.id = p.id,
                        .numero = p.displayId,
                        .cpf = p.customer ? p.customer->documentNumber : QString(),
                        .descontoIFood = DescontoIFOOD,
                        .totalDescontoIFood = TotalDescontoIFood,
                        .taxasAdicionais = somaTaxasAdicionais(p),
                        .agendadoUtc = agendado ? p.schedule->deliveryDateTimeStart : QDateTime(),
                        .confirmado = confirmado});
    // Of 8.00 given by the store, 3.00 of it on a fee iFood collects, the sale shows 5.00; the
    // 3.00 is settled in GerarPedidoPagamento.
    v.desconto_total = (descontoLoja - descontoTaxa).ToDouble();
    v.Nome_loja = p.merchant ? p.merchant->name : QString();
    v.Merchant_id = p.merchant ? p.merchant->id : QString();
    // GravarPedido takes this field off the total, so the discount is carried by desconto_total
    // alone.
    v.desconto = 0;
    QString notaMesa;
    if (p.orderType == QLatin1String("DELIVERY")) {
      v.DeliveryDateTime = p.delivery ? p.delivery->deliveryDateTime : QString();
      if (IfoodEntrega()) {
        v.entrega = 0;
        // The fee is not the store's here: a subtotal of 40.00 with a fee of 6.00 makes a sale of
        // 40.00.
        v.total = tot.subTotal.ToDouble();
        v.b_taxa_entrega = false;
        v.RETIRADA_BALCAO = true;
      } else {
        v.entrega = tot.deliveryFee.ToDouble();
        // The benefits are added back, because the discount is stored in its own column: an
        // orderAmount of 41.00 with benefits of 5.00 gives 46.00.
        v.total = (tot.orderAmount + tot.benefits).ToDouble();
        v.b_taxa_entrega = true;
      }
    } else {
      // Take-away, table and whatever else iFood sends: the customer comes to the store.
      v.entrega = tot.deliveryFee.ToDouble();
      v.total = tot.orderAmount.ToDouble();
      v.b_taxa_entrega = false;
      v.RETIRADA_BALCAO = true;
      if (p.orderType != QLatin1String("TAKEOUT") && p.indoor && p.indoor->mode == QLatin1String("TABLE"))
        notaMesa = QStringLiteral(" ,") + p.extraInfo;
    }
    QString obs = p.customer && p.customer->phone ? p.customer->phone->number : QString();
    if (p.payments) {
      for (const auto& m : p.payments->methods) {
        if (!m) continue;
        if (m->card) obs += QStringLiteral(", PGTO Bandeira: ") + m->card->brand + QLatin1Char(' ') + m->type;
        if (m->wallet) obs += QStringLiteral(", PGTO Bandeira: ") + m->wallet->name + QLatin1Char(' ') + m->type;
      }
    }
    obs += QLatin1Char(' ') + notaMesa;
    if (!OBSBenefits.isEmpty()) obs += QStringLiteral(" Desconto: ") + OBSBenefits;
    // GravarPedido keeps the first 200 characters at most, so the order of the parts matters: the
    // phone comes first and the list of discounts is the first to be lost.
    v.observacao_ifood = obs;
  });
}

// Pedido must be set, as it is not tested here. The item is written before its options, and one
// sequencia, starting at 1, is passed to every line of the sale.
void TMerchantIfood::GerarPedidoItens(long long idVenda) {
  int sequencia = 1;
  for (const auto& item : Pedido->items) {
    if (!item) continue;
    GravarItem(idVenda, sequencia,
               {.linha = item.get(),
                .id = item->id,
                .quantidade = double(item->quantity),
                .valorUnitario = item->unitPrice.ToDouble(),
                .obs = ObservacaoDoItem(item->observations, item->options)},
               static_cast<int>(item->options.size()));
    // iFood sends an option's quantity for the whole line (the line's
    // totalPrice is its price plus optionsPrice): it is kept as sent. The
    // flavours of a pizza are charged what iFood charges for them, so the
    // parts add up to the pizza to the cent (a third's quantity is 0.333).
    std::vector<double> precosPartes;
    for (const auto& op : item->options)
      if (op && FracaoDoNome(op->name).partes > 0)
        precosPartes.push_back(((op->unitPrice + op->addition) * std::int64_t(op->quantity)).ToDouble());
    // The totals are matched to the options by position, so the loop above must pick exactly those
    // the loop below treats as fractions, in the same order.
    const std::vector<double> totaisPartes = TotaisDasPartes(precosPartes);
    size_t parte = 0;
    for (const auto& op : item->options) {
      if (!op) continue;
      LinhaIFood l{.linha = op.get(), .id = op->id};
      // A fraction of a pizza is priced as the whole flavour, times its share.
      const Currency base = op->unitPrice + op->addition;
      // For an option named as a third, with price 20.00 and quantity 1, partes is 3 and fracao
      // 0.333: the line gets quantity 0.333 at 60.00. Their product is 19.98, which is why the
      // line's value comes from totaisPartes.
      const auto [partes, fracao] = FracaoDoNome(op->name);
      if (partes > 0) {
        l.quantidade = (fracao * op->quantity).ToDouble();
        l.valorUnitario = (base * std::int64_t(partes)).ToDouble();
        l.valorLinha = totaisPartes[parte++];
      } else {
        l.quantidade = double(op->quantity);
        l.valorUnitario = base.ToDouble();
      }
      GravarParteDoItem(idVenda, sequencia, l);
    }
  }
}

// Needs the sale's row to exist already, and replaces the change GravarPedido wrote in both
// columns.
void TMerchantIfood::AtualizarTrocoDaVenda(long long idVenda, Currency troco) {
  ExecutarSQLParametros(FConfiguracao.Conexao(),
                        QStringLiteral("UPDATE VENDA SET TROCO_IFOOD = :TROCO, TROCO_NOVO = :TROCO_NOVO WHERE VEN_001 = :ID"),
                        ArrayDeVariant(troco.ToDouble(), troco.ToDouble(), idVenda));
}

void TMerchantIfood::GerarPedidoPagamento(long long idVenda) {
  if (!Pedido->payments) return;
  std::vector<PagamentoIFood> pagamentos;
  for (const auto& m : Pedido->payments->methods) {
    if (!m) continue;
    PagamentoIFood p{.code = m->type, .valor = m->value, .recebido = m->value, .noLog = m->value};
    const bool dinheiro = m->method.toUpper() == QLatin1String("CASH");
    // The type is tested before the method, so a card paid online becomes IFOOD_ONLINE. Otherwise
    // cash keeps its method as sent, and CREDIT becomes IFOOD_CREDIT.
    if (m->type == QLatin1String("ONLINE"))
      p.formaIFood = QStringLiteral("IFOOD_ONLINE");
    else if (dinheiro)
      p.formaIFood = m->method;
    else
      p.formaIFood = QStringLiteral("IFOOD_") + m->method;
    // Cash keeps what the customer hands over; the change goes on the sale.
    if (dinheiro && m->cash && m->cash->changeFor > Currency()) {
      // For 47.00 paid with a 50.00 note, the sale gets 3.00 of change and the payment 50.00
      // received, while valor stays 47.00.
      AtualizarTrocoDaVenda(idVenda, m->cash->changeFor - m->value);
      p.recebido = m->cash->changeFor;
    }
    pagamentos.push_back(p);
  }
  // When iFood delivers, the sale charges no fee: the payments give it up
  // once, less the store's share of a discount on it (which the sale's
  // discount does not hold).
  const Currency taxa = Pedido->total ? Pedido->total->deliveryFee : Currency();
  // With a fee of 8.00, of which the store gave 3.00 as a discount, the payments give up 5.00.
  // When iFood does not deliver, the amount is zero.
  GravarPagamentos(idVenda, pagamentos, IfoodEntrega() ? taxa - DescontoTaxaEntregaRestaurante() : Currency(),
                   somaTaxasAdicionais(*Pedido));
}

void TMerchantIfood::BuscarProntoPraRetirar() {
  for (const auto& [pedido, motivo] : PedidosDaConsulta(FSQL.BuscarProntoParaRetirar())) {
    // The channel is told first and the outcome recorded afterwards, one order at a time.
    PedidoProntoParaRetirar(pedido);
    GravarRetornoDespacho(pedido);
  }
}

void TMerchantIfood::BuscarVendasCanceladas() {
  for (const auto& [pedido, motivo] : PedidosDaConsulta(FSQL.BuscarVendaIFoodCanceladoOperador())) {
    // Only 202, the request being accepted, updates the sale; after any other status the sale is
    // left as it was.
    if (CancelarPedido(pedido, QStringLiteral("501"), motivo) == 202)
      ExecutarSQLParametros(FConfiguracao.Conexao(), FSQL.AtualizarVendaIFoodCanceladoOperador(), ArrayDeVariant(pedido));
  }
}
