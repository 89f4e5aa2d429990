#include "common/PosAPIIFood.h"

#include <nlohmann/json.hpp>

#include "common/FuncoesIFood.h"
#include "common/IntegracaoPedido.h"
#include "common/MerchantIfood.h"
#include "platform/app/Clock.h"
#include "platform/http/HttpClient.h"
#include "shell/SqlHelpers.h"

using dfe::Currency;
using namespace UPosAPIRetornoPedido;

namespace {

bool iguais(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

TPosAPIIFood::TPosAPIIFood(db::Connection& conexao) : TClienteIFood(conexao) {}
TPosAPIIFood::TPosAPIIFood() : TPosAPIIFood(ConexaoPrincipal()) {}

QString TPosAPIIFood::Pedidos(const char* versao, const QString& reference, const char* acao) const {
  return FConfiguracao.API + QLatin1String(versao) + QStringLiteral("/orders/") + http::encodePathSegment(reference) +
         QLatin1String(acao);
}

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
    if (FAPI.resposeCode != 200)
      TFuncoesIFood::GravarLog(endereco + QLatin1Char(' ') + QString::fromUtf8(FAPI.Cabecalho("WWW-Authenticate")));
  });
}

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
  FConfiguracao.TOKEN = cred->Access_Token;
  FConfiguracao.validade = ValidadeToken(cred->Expires_In);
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
  ConfirmarIntegracao(Pedido->reference);
  CancelarPedido(Pedido->reference, codigo, descricao);
  MoverArquivoPedido(Pedido->shortReference, QStringLiteral("Canceledos"), Pedido->shortReference);
}

bool TPosAPIIFood::Integrar() {
  Justificativa.clear();
  Retorno.clear();
  if (!Pedido) return false;
  ExibirLog(QStringLiteral("Pedido encontrado referencia ") + Pedido->shortReference);
  FAPI.memo = Fmemo;
  if (Pedido->items.empty() || !Pedido->items.front())
    throw std::runtime_error(("Pedido do iFood sem itens: " + Pedido->shortReference).toStdString());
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
  return Pedido && Pedido->deliveryMethod && iguais(Pedido->deliveryMethod->deliveredBy, "IFOOD");
}

bool TPosAPIIFood::ConsistirProdutos() {
  FProdutos.clear();
  if (!Pedido) return true;
  for (const auto& item : Pedido->items) {
    if (!item) continue;
    item->item_nao_vinculado = CasarProduto(item.get(), item->name, item->externalId, item->externalCode, item->price);
    for (const auto& sub : item->subItems) {
      if (!sub) continue;
      sub->item_nao_vinculado = CasarProduto(sub.get(), sub->name, sub->id, sub->externalCode, sub->price);
    }
  }
  return true;
}

void TPosAPIIFood::PrepararCliente() {
  TPedidoCliente& c = FPedidoInsert->Cliente;
  c.Inicializar();
  if (!Pedido) return;
  c.id_empresa = 1;
  if (const TCustomer* cli = Pedido->customer.get()) {
    c.nome_fantasia = c.razao = cli->name;
    c.telefone = cli->phone;
    c.cpf = cli->taxPayerIdentificationNumber;
    bool ok = false;
    const long long id = cli->id.trimmed().toLongLong(&ok);
    c.id_ifood = ok ? id : 0;
  }
  c.id_bairro = -1;
  c.id_cidade = -1;
  if (const TDeliveryAddress* e = Pedido->deliveryAddress.get()) {
    c.complemento = e->complement;
    c.logradouro = e->streetName;
    c.bairro = e->neighborhood;
    c.cep = e->postalCode;
    c.cidade_desc = e->city;
    c.uf = e->state;
    c.numero = e->streetNumber;
    c.referencia = e->reference;
  }
  if (Pedido->merchant && Pedido->merchant->address) c.Cep_Restaurante = Pedido->merchant->address->postalCode;
  if (Pedido->deliveryAddress) c.ResolverCidade(FConfiguracao.Conexao());
}

int TPosAPIIFood::BuscarCliente() {
  return static_cast<int>(FPedidoInsert->Cliente.BuscarCliente(FConfiguracao.Conexao()));
}

Currency TPosAPIIFood::DescontoPedido() {
  TotalDesconto = TotalDescontoIFood = Currency();
  DescontoIFOOD = QStringLiteral("0");
  if (!Pedido) return TotalDesconto;
  for (const auto& b : Pedido->benefits) {
    if (!b || !b->sponsorshipValues) continue;
    TotalDesconto += b->sponsorshipValues->MERCHANT;
    TotalDescontoIFood += b->sponsorshipValues->IFOOD;
    if (b->sponsorshipValues->IFOOD > Currency()) DescontoIFOOD = QStringLiteral("1");
  }
  return TotalDesconto;
}

long long TPosAPIIFood::GerarPedido(long long idCliente) {
  return GravarCabecalho([&](TIntegracaoPedido& v) {
    const TPosAPIPedido& p = *Pedido;
    v.id_empresa = 1;
    v.id_cliente = idCliente;
    v.id_usuario = 3;
    if (IfoodEntrega()) {
      v.entrega = 0;
      v.total = p.subTotal.ToDouble();
      v.b_taxa_entrega = false;
    } else {
      v.entrega = p.deliveryFee.ToDouble();
      v.total = p.totalPrice.ToDouble();
      v.b_taxa_entrega = p.deliveryMethod && p.deliveryMethod->mode == QLatin1String("DELIVERY");
    }
    v.RETIRADA_BALCAO = !v.b_taxa_entrega;
    v.tipo = QStringLiteral("D");
    v.data_hora = v.data_hora2 = app::agora();
    v.ven_023 = QStringLiteral("N");
    v.cpf_cliente = p.customer ? p.customer->taxPayerIdentificationNumber : QString();
    v.pedido_ifood = p.reference;
    v.chave_integracao = ChaveIntegracaoPedido(OrigemPedido::IFood, p.reference);
    v.id_ifood_novo = p.shortReference;
    v.desconto = DescontoPedido().ToDouble();
    v.desconto_ifood = DescontoIFOOD;
    v.total_desconto_ifood = TotalDescontoIFood.ToDouble();
    v.TAXA_ADICIONAL_IFOOD = p.additionalFees ? p.additionalFees->total.ToDouble() : 0.0;
    v.observacao_ifood = p.customer ? p.customer->phone : QString();
    v.ifood_status = 0;
    v.canal = 1;
    if (p.scheduled && p.deliveryDateTime.isValid()) {
      const QDateTime local = HoraLocalDeUtc(p.deliveryDateTime);
      v.data_agendamento = GetTimeInDate(local);
      v.hora_agendamento = GetTimeInDateTime(local);
    }
    v.status = 8;
    v.confirmou_ifood = ConfigAceitaAutomaticamenteIntegracao();
  });
}

void TPosAPIIFood::GerarPedidoItens(long long idVenda) {
  TPedidoItem& it = FPedidoInsert->Item;
  const double subTotal = Pedido->subTotal.ToDouble();
  int sequencia = 1;
  // What every row of the order shares, and its write.
  const auto gravar = [&](const void* chave, const QString& nome, int tipo, bool naoVinculado) {
    it.id_empresa = 1;
    it.id_venda = static_cast<int>(idVenda);
    it.sequencia = sequencia;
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
    QStringList obs;
    if (!item->observations.isEmpty()) obs << item->observations;
    // Free choices without a code of the store are read by the kitchen in the note.
    for (const auto& sub : item->subItems)
      if (sub && sub->price <= Currency() && sub->externalCode.isEmpty()) obs << sub->name;
    const double quantidade = item->quantity.ToDouble();
    it.iTotalSubitensItens = static_cast<int>(item->subItems.size());
    it.valor_unitario = item->price.ToDouble();
    it.quantidade = quantidade;
    it.ExternalCode = item->externalCode;
    it.ExternalId = item->externalId;
    it.item_id = item->externalId;
    it.id_produto_Pai = -1;
    it.touch_pai = -1;
    it.item_fracionado = 0;
    it.desconto = TFuncoesIFood::CalcularDescontoProporcional(item->price.ToDouble() * quantidade,
                                                              TotalDesconto.ToDouble(), subTotal);
    it.obs = obs.join(QLatin1Char(','));
    gravar(item.get(), item->name, 0, item->item_nao_vinculado);
    for (const auto& sub : item->subItems) {
      if (!sub) continue;
      it.ExternalCode = sub->externalCode;
      it.ExternalId = sub->id;
      it.item_id = sub->id;
      it.desconto = 0;
      it.touch_pai = 0;
      it.item_fracionado = 0;
      it.obs = sub->observations;
      // A flavour of a pizza is charged as the whole pizza of that flavour times its share.
      const auto [partes, fracao] = FracaoDoNome(sub->name);
      if (partes > 0) {
        it.quantidade = ArredondarMoeda4(sub->quantity.ToDouble() * fracao.ToDouble());
        it.valor_unitario = (sub->totalPrice * partes).ToDouble();
      } else {
        it.quantidade = ArredondarMoeda4(sub->quantity.ToDouble() * quantidade);
        it.valor_unitario = sub->price.ToDouble();
      }
      gravar(sub.get(), sub->name, 1, sub->item_nao_vinculado);
    }
  }
}

void TPosAPIIFood::GerarPedidoPagamento(long long idVenda) {
  db::Connection& c = FConfiguracao.Conexao();
  TPedidoPagamento& pg = FPedidoInsert->Pagamento;
  // When iFood delivers, the sale charges no fee: the payments give it up once.
  std::vector<const TPayments*> lista;
  std::vector<Currency> valores;
  for (const auto& pagamento : Pedido->payments)
    if (pagamento) lista.push_back(pagamento.get()), valores.push_back(pagamento->value);
  const std::vector<Currency> semTaxa = DescontoUmaVez(valores, IfoodEntrega() ? Pedido->deliveryFee : Currency());
  bool primeira = true;
  for (size_t i = 0; i < lista.size(); ++i) {
    const TPayments& m = *lista[i];
    pg.id_venda = static_cast<int>(idVenda);
    pg.id_empresa = 1;
    pg.data_hora = app::agora();
    pg.id_situacao = 4;
    pg.code = m.code;
    pg.FormaVinculada = true;
    int forma = FormaDoCodigo(c, m.prepaid ? QStringLiteral("IFOOD_ONLINE") : m.code);
    if (forma <= 0) forma = FormaDoCodigo(c, QStringLiteral("NAO IDENTIFICADA"));
    pg.id_formapgto = forma;
    // Cash is kept as what the customer hands over; exact money (no change
    // asked) is the payment's value, never nothing.
    const bool dinheiro = m.name.toUpper() == QLatin1String("DINHEIRO");
    const Currency valor = dinheiro && m.changeFor > Currency() ? m.changeFor : m.value;
    pg.valor = (valor - semTaxa[i]).ToDouble();
    pg.valor_adicional = primeira && Pedido->additionalFees ? Pedido->additionalFees->total.ToDouble() : 0.0;
    primeira = false;
    pg.GerarPagamento();
    ExibirLog(QStringLiteral("Gravando pagamento: ") + m.code + QStringLiteral(" - ") + MoedaBrasil(m.changeFor));
  }
}

// ---------------------------------------------------------------- the companion's writers

TGravadorPedidoIFood& TGravadorPedidoIFoodCompanheiro::de(const TPedidoImportacaoIFood& p) {
  if (p.pos) {
    if (!pos_) pos_ = std::make_unique<TGravadorPedidoPosAPI>();
    return *pos_;
  }
  if (!merchant_) merchant_ = std::make_unique<TGravadorPedidoMerchant>();
  return *merchant_;
}
