#include "common/MerchantIfood.h"

#include <QRegularExpression>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/IntegracaoPedido.h"
#include "platform/app/Clock.h"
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
  const size_t n = std::min<size_t>(b.sponsorshipValues.size(), 2);
  for (size_t i = 0; i < n; ++i)
    if (b.sponsorshipValues[i]) f(*b.sponsorshipValues[i]);
}

Currency somaTaxasAdicionais(const TMerchantPedido& p) {
  Currency soma;
  for (const auto& t : p.additionalFees)
    if (t) soma += t->value;
  return soma;
}

}  // namespace

int FusoHorarioMinutos() {
  return ini::IniFile(ArquivoConfig()).ReadInteger(QStringLiteral("INSTALACAO"), QStringLiteral("FUSO_HORARIO_MINUTOS"), -180);
}

QDateTime HoraLocalDeUtc(const QDateTime& utc) {
  if (!utc.isValid()) return {};
  const QDateTime l = utc.toUTC().addSecs(qint64(FusoHorarioMinutos()) * 60);
  return QDateTime(l.date(), l.time());
}

TMerchantIfood::TMerchantIfood(db::Connection& conexao) : TClienteIFood(conexao) {}
TMerchantIfood::TMerchantIfood() : TMerchantIfood(ConexaoPrincipal()) {}
TMerchantIfood::~TMerchantIfood() = default;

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
    TFuncoesIFood::GravarLogErro(QStringLiteral("TMerchantIfood.GerarToken: ") + Ocultar(QString::fromUtf8(e.what())),
                                 QStringLiteral("IFOOD\\"));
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
  } catch (const std::exception& e) {
    // An answer that cannot be read or stored leaves the stored token as it
    // was; the answer itself is never logged (it holds the token).
    TFuncoesIFood::GravarLogErro(QStringLiteral("GravarToken: ") + Ocultar(QString::fromUtf8(e.what())), QStringLiteral("IFOOD\\"));
  }
}

// ---------------------------------------------------------------- operations

QString TMerchantIfood::MerchantsPolling(const QString& merchantId) {
  QStringList lojas;
  for (const QString& m : merchantId.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
    if (!lojas.contains(m)) lojas << m;
  return lojas.join(QLatin1Char(','));
}

void TMerchantIfood::ACK(const QString& reference) {
  const nlohmann::json corpo = nlohmann::json::array({{{"id", reference.toStdString()}}});
  Executar("POST", FConfiguracao.API + QStringLiteral("order/v1.0/events/acknowledgment"),
           {QString::fromStdString(corpo.dump())});
}

QString TMerchantIfood::Polling() {
  ExibirLog(QStringLiteral("Buscando pedidos IFOOD"));
  // Only this installation's stores: a token that serves several merchants
  // would otherwise hand over (and have acknowledged here) another store's events.
  QList<QPair<QByteArray, QByteArray>> cabecalhos;
  const QString lojas = MerchantsPolling(FConfiguracao.MerchantID);
  if (!lojas.isEmpty()) cabecalhos.append({"x-polling-merchants", lojas.toUtf8()});
  const QString r = Executar("GET", FConfiguracao.API + QStringLiteral("order/v1.0/events:polling"), {}, cabecalhos);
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
  Justificativa.clear();
  Retorno.clear();
  if (!Pedido) return false;
  ExibirLog(QStringLiteral("Pedido encontrado referencia ") + Pedido->displayId);
  if (!Pedido->items.empty() && Pedido->items.front() &&
      Pedido->items.front()->name == QLatin1String("Sem itens selecionados"))
    return true;
  if (!ExecutarGravador({.merchant = Pedido, .cliente = this})) return FJaIntegrado;
  AceitarEArquivar(Pedido->id, Pedido->displayId);
  return true;
}

// ---------------------------------------------------------------- import steps

bool TMerchantIfood::IfoodEntrega() const {
  return Pedido && Pedido->delivery && iguais(Pedido->delivery->deliveredBy, "IFOOD");
}

bool TMerchantIfood::ConsistirProdutos() {
  FProdutos.clear();
  if (!Pedido) return true;
  for (const auto& item : Pedido->items) {
    if (!item) continue;
    item->item_nao_vinculado = CasarProduto(item.get(), item->name, item->id, item->externalCode, item->price);
    for (const auto& op : item->options) {
      if (!op) continue;
      op->item_nao_vinculado = CasarProduto(op.get(), op->name, op->id, op->externalCode, op->price);
    }
  }
  return true;
}

void TMerchantIfood::PrepararCliente() {
  TPedidoCliente& c = FPedidoInsert->Cliente;
  c.Inicializar();
  if (!Pedido) return;
  c.id_empresa = 1;
  if (const TCustomer* cli = Pedido->customer.get()) {
    c.nome_fantasia = c.razao = cli->name;
    if (cli->phone) c.telefone = cli->phone->number + QLatin1Char(' ') + cli->phone->localizer;
    c.cpf = cli->documentNumber;
    bool ok = false;
    const long long id = cli->id.trimmed().toLongLong(&ok);
    c.id_ifood = ok ? id : 0;
  }
  if (Pedido->delivery && Pedido->delivery->deliveryAddress) {
    const TDeliveryAddress& e = *Pedido->delivery->deliveryAddress;
    c.complemento = e.complement;
    c.logradouro = e.streetName;
    c.id_bairro = -1;
    c.bairro = e.neighborhood;
    c.id_cidade = -1;
    c.cep = e.postalCode;
    c.cidade_desc = e.city;
    c.uf = e.state;
    c.numero = e.streetNumber;
    c.referencia = e.reference;
    c.ResolverCidade(FConfiguracao.Conexao());
  }
}

int TMerchantIfood::BuscarCliente() {
  return static_cast<int>(FPedidoInsert->Cliente.BuscarCliente(FConfiguracao.Conexao()));
}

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
    const Currency descontoLoja = DescontoPedido();
    const Currency descontoTaxa = DescontoTaxaEntregaRestaurante();
    const TTotal semTotal;
    const TTotal& tot = p.total ? *p.total : semTotal;
    v.id_empresa = 1;
    v.id_cliente = idCliente;
    v.id_usuario = 3;
    v.tipo = QStringLiteral("D");
    v.status = 8;
    v.canal = 1;
    v.ifood_status = 0;
    v.ven_023 = QStringLiteral("N");
    v.data_hora = v.data_hora2 = app::agora();
    v.cpf_cliente = p.customer ? p.customer->documentNumber : QString();
    v.pedido_ifood = p.id;
    v.chave_integracao = ChaveIntegracaoPedido(OrigemPedido::IFood, p.id);
    v.id_ifood_novo = p.displayId;
    v.desconto_total = (descontoLoja - descontoTaxa).ToDouble();
    v.desconto_ifood = DescontoIFOOD;
    v.total_desconto_ifood = TotalDescontoIFood.ToDouble();
    v.TAXA_ADICIONAL_IFOOD = somaTaxasAdicionais(p).ToDouble();
    v.confirmou_ifood = confirmado || ConfigAceitaAutomaticamenteIntegracao();
    v.Nome_loja = p.merchant ? p.merchant->name : QString();
    v.Merchant_id = p.merchant ? p.merchant->id : QString();
    v.desconto = 0;
    QString notaMesa;
    if (p.orderType == QLatin1String("DELIVERY")) {
      v.DeliveryDateTime = p.delivery ? p.delivery->deliveryDateTime : QString();
      if (IfoodEntrega()) {
        v.entrega = 0;
        v.total = tot.subTotal.ToDouble();
        v.b_taxa_entrega = false;
        v.RETIRADA_BALCAO = true;
      } else {
        v.entrega = tot.deliveryFee.ToDouble();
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
    v.observacao_ifood = obs;
    if (p.orderTiming == QLatin1String("SCHEDULED") && p.schedule && p.schedule->deliveryDateTimeStart.isValid()) {
      const QDateTime local = HoraLocalDeUtc(p.schedule->deliveryDateTimeStart);
      v.data_agendamento = GetTimeInDate(local);
      v.hora_agendamento = GetTimeInDateTime(local);
    }
  });
}

void TMerchantIfood::GerarPedidoItens(long long idVenda) {
  TPedidoItem& it = FPedidoInsert->Item;
  int sequencia = 1;
  // What every row of the order shares, and its write.
  const auto gravar = [&](const void* chave, const QString& nome, int tipo, bool naoVinculado) {
    it.id_empresa = 1;
    it.id_venda = static_cast<int>(idVenda);
    it.sequencia = sequencia;
    it.desconto = 0;
    it.ite_008 = it.ite_011 = it.ite_012 = QStringLiteral("N");
    it.ite_013 = 0;
    it.sit_001 = 4;
    it.item_nao_vinculado = naoVinculado;
    it.descricao = nome;
    it.Tipo_produto = tipo;
    it.id_produto = ProdutoCasado(chave);
    it.GravarPedidoItem();
    ExibirLog(QStringLiteral("venda item gravado : ") + nome);
    ++sequencia;
  };
  for (const auto& item : Pedido->items) {
    if (!item) continue;
    QString obs = item->observations.isEmpty() ? QString() : item->observations + QLatin1Char(',');
    for (const auto& op : item->options)
      if (op && op->price <= Currency() && op->externalCode.isEmpty()) obs += op->name + QLatin1Char(',');
    obs.chop(1);
    it.iTotalSubitensItens = static_cast<int>(item->options.size());
    it.valor_unitario = item->unitPrice.ToDouble();
    it.ExternalCode = item->externalCode;
    it.ExternalId = item->id;
    it.item_id = item->id;
    it.id_produto_Pai = -1;
    it.quantidade = item->quantity;
    it.obs = obs;
    it.touch_pai = -1;
    it.item_fracionado = 0;
    gravar(item.get(), item->name, 0, item->item_nao_vinculado);
    // iFood sends an option's quantity for the whole line (the line's
    // totalPrice is its price plus optionsPrice): it is kept as sent. The
    // flavours of a pizza are charged what iFood charges for them, so the
    // parts add up to the pizza to the cent (a third's quantity is 0.333).
    std::vector<double> precosPartes;
    for (const auto& op : item->options)
      if (op && FracaoDoNome(op->name).partes > 0)
        precosPartes.push_back(((op->unitPrice + op->addition) * std::int64_t(op->quantity)).ToDouble());
    const std::vector<double> totaisPartes = TotaisDasPartes(precosPartes);
    size_t parte = 0;
    for (const auto& op : item->options) {
      if (!op) continue;
      it.ExternalCode = op->externalCode;
      it.ExternalId = op->id;
      it.item_id = op->id;
      // A fraction of a pizza is priced as the whole flavour, times its share.
      const Currency base = op->unitPrice + op->addition;
      const auto [partes, fracao] = FracaoDoNome(op->name);
      if (partes > 0) {
        it.quantidade = (fracao * op->quantity).ToDouble();
        it.valor_unitario = (base * std::int64_t(partes)).ToDouble();
        it.valor_linha = totaisPartes[parte++];
      } else {
        it.quantidade = double(op->quantity);
        it.valor_unitario = base.ToDouble();
      }
      const bool filho = it.id_produto_Pai >= 1;
      it.touch_pai = filho ? it.id_produto_Pai : 0;
      it.item_fracionado = filho ? 1 : 0;
      it.obs.clear();
      gravar(op.get(), op->name, 1, op->item_nao_vinculado);
    }
  }
}

void TMerchantIfood::AtualizarTrocoDaVenda(long long idVenda, Currency troco) {
  ExecutarSQLParametros(FConfiguracao.Conexao(),
                        QStringLiteral("UPDATE VENDA SET TROCO_IFOOD = :TROCO, TROCO_NOVO = :TROCO_NOVO WHERE VEN_001 = :ID"),
                        ArrayDeVariant(troco.ToDouble(), troco.ToDouble(), idVenda));
}

void TMerchantIfood::GerarPedidoPagamento(long long idVenda) {
  if (!Pedido->payments) return;
  db::Connection& c = FConfiguracao.Conexao();
  TPedidoPagamento& pg = FPedidoInsert->Pagamento;
  const bool ifoodEntrega = IfoodEntrega();
  const Currency taxa = Pedido->total ? Pedido->total->deliveryFee : Currency();
  // When iFood delivers, the sale charges no fee: the payments give it up
  // once, less the store's share of a discount on it (which the sale's
  // discount does not hold).
  std::vector<const TMethods*> metodos;
  std::vector<Currency> valores;
  for (const auto& m : Pedido->payments->methods)
    if (m) metodos.push_back(m.get()), valores.push_back(m->value);
  const std::vector<Currency> semTaxa =
      DescontoUmaVez(valores, ifoodEntrega ? taxa - DescontoTaxaEntregaRestaurante() : Currency());
  bool primeira = true;
  for (size_t i = 0; i < metodos.size(); ++i) {
    const TMethods* m = metodos[i];
    pg.id_venda = static_cast<int>(idVenda);
    pg.id_empresa = 1;
    const bool dinheiro = m->method.toUpper() == QLatin1String("CASH");
    int forma = 0;
    if (m->type == QLatin1String("ONLINE"))
      forma = FormaDoCodigo(c, QStringLiteral("IFOOD_ONLINE"));
    else if (dinheiro)
      forma = FormaDoCodigo(c, m->method);
    else
      forma = FormaDoCodigo(c, QStringLiteral("IFOOD_") + m->method);
    if (forma <= 0) forma = FormaDoCodigo(c, QStringLiteral("NAO IDENTIFICADA"));
    pg.id_formapgto = forma;
    Currency valor = m->value;
    if (dinheiro && m->cash && m->cash->changeFor > Currency()) {
      AtualizarTrocoDaVenda(idVenda, m->cash->changeFor - m->value);
      valor = m->cash->changeFor;
    }
    pg.valor = (valor - semTaxa[i]).ToDouble();
    pg.valor_adicional = primeira ? somaTaxasAdicionais(*Pedido).ToDouble() : 0.0;
    primeira = false;
    pg.data_hora = app::agora();
    pg.id_situacao = 4;
    pg.code = m->type;
    pg.FormaVinculada = true;
    pg.GerarPagamento();
    ExibirLog(QStringLiteral("Gravando pagamento: ") + m->type + QStringLiteral(" - ") + MoedaBrasil(m->value));
  }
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
