// The parts of an iFood order that the imports of both APIs write alike
// (the customer, the header's common values, the item and payment rows);
// each client reads its own API's records into them (common/MerchantIfood.cpp,
// common/PosAPIIFood.cpp).
#include "common/ClienteIFood.h"
#include "common/IntegracaoPedido.h"
#include "common/MerchantIfood.h"
#include "platform/app/Clock.h"

using dfe::Currency;

// Inicializar and the company number come before the null test, so an order without a customer
// still leaves an initialised record of company 1. FPedidoInsert->Cliente is one shared record
// that BuscarCliente and PreencherEndereco go on using.
void TClienteIFood::PreencherCliente(const IFoodComum::CamposCliente* cliente, const QString& telefone,
                                     const QString& cpf) {
  TPedidoCliente& c = FPedidoInsert->Cliente;
  c.Inicializar();
  c.id_empresa = 1;
  if (!cliente) return;
  c.nome_fantasia = c.razao = cliente->name;
  c.telefone = telefone;
  c.cpf = cpf;
  bool ok = false;
  const long long id = cliente->id.trimmed().toLongLong(&ok);
  // Only an id that is a whole number is kept: " 42 " gives 42, while an id with letters or dashes
  // gives 0.
  c.id_ifood = ok ? id : 0;
}

int TClienteIFood::BuscarCliente() {
  return static_cast<int>(FPedidoInsert->Cliente.BuscarCliente(FConfiguracao.Conexao()));
}

// The texts are filled before ResolverCidade, which works on this same record; -1 in both ids
// means that district and city are not resolved yet.
void TClienteIFood::PreencherEndereco(const IFoodComum::CamposEnderecoEntrega& e) {
  TPedidoCliente& c = FPedidoInsert->Cliente;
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

// Writes only to v, since the method is const; the customer's id must be known beforehand.
void TClienteIFood::PreencherCabecalho(TIntegracaoPedido& v, long long idCliente, const CabecalhoIFood& c) const {
  v.id_empresa = 1;
  v.id_cliente = idCliente;
  v.id_usuario = 3;
  v.tipo = QStringLiteral("D");
  v.status = 8;
  v.canal = 1;
  v.ifood_status = 0;
  v.ven_023 = QStringLiteral("N");
  v.data_hora = v.data_hora2 = app::agora();
  v.cpf_cliente = c.cpf;
  v.pedido_ifood = c.id;
  v.chave_integracao = ChaveIntegracaoPedido(OrigemPedido::IFood, c.id);
  v.id_ifood_novo = c.numero;
  v.desconto_ifood = c.descontoIFood;
  v.total_desconto_ifood = c.totalDescontoIFood.ToDouble();
  v.TAXA_ADICIONAL_IFOOD = c.taxasAdicionais.ToDouble();
  // Either is enough: the order arrives already confirmed, or the setting accepts orders by
  // itself.
  v.confirmou_ifood = c.confirmado || ConfigAceitaAutomaticamenteIntegracao();
  // The moment is turned from UTC to local time before it is split into date and hour, as near
  // midnight the two can fall on different days. Without a valid moment v keeps its scheduling
  // fields untouched.
  if (c.agendadoUtc.isValid()) {
    const QDateTime local = HoraLocalDeUtc(c.agendadoUtc);
    v.data_agendamento = GetTimeInDate(local);
    v.hora_agendamento = GetTimeInDateTime(local);
  }
}

void TClienteIFood::CasarLinha(IFoodComum::CamposLinha& linha, const QString& id) {
  linha.item_nao_vinculado = CasarProduto(&linha, linha.name, id, linha.externalCode, linha.price);
}

// The parent and fraction fields of the shared Item must be set by the caller first, as GravarItem
// and GravarParteDoItem do. The sequence advances only after the row is written, so an exception
// leaves it where it was.
void TClienteIFood::GravarLinha(long long idVenda, int& sequencia, const LinhaIFood& l, int tipo) {
  TPedidoItem& it = FPedidoInsert->Item;
  it.id_empresa = 1;
  it.id_venda = static_cast<int>(idVenda);
  it.sequencia = sequencia;
  it.ExternalCode = l.linha->externalCode;
  it.ExternalId = it.item_id = l.id;
  it.quantidade = l.quantidade;
  it.valor_unitario = l.valorUnitario;
  it.valor_linha = l.valorLinha;
  it.desconto = l.desconto;
  it.obs = l.obs;
  it.ite_008 = it.ite_011 = it.ite_012 = QStringLiteral("N");
  it.ite_013 = 0;
  it.sit_001 = 4;
  it.item_nao_vinculado = l.linha->item_nao_vinculado;
  it.descricao = l.linha->name;
  it.Tipo_produto = tipo;
  // The product is looked up by the same record pointer that CasarLinha handed to CasarProduto, so
  // the line must be matched before it is written and stay at the same address.
  it.id_produto = ProdutoCasado(l.linha);
  it.GravarPedidoItem();
  ExibirLog(QStringLiteral("venda item gravado : ") + l.linha->name);
  ++sequencia;
}

void TClienteIFood::GravarItem(long long idVenda, int& sequencia, const LinhaIFood& l, int partes) {
  TPedidoItem& it = FPedidoInsert->Item;
  it.iTotalSubitensItens = partes;
  // Clears the parent that GravarParteDoItem reads from this shared record.
  it.id_produto_Pai = -1;
  it.touch_pai = -1;
  it.item_fracionado = 0;
  GravarLinha(idVenda, sequencia, l, 0);
}

void TClienteIFood::GravarParteDoItem(long long idVenda, int& sequencia, const LinhaIFood& l) {
  TPedidoItem& it = FPedidoInsert->Item;
  // A parent id of 57 gives touch_pai 57 and item_fracionado 1; -1 gives 0 in both.
  const bool filho = it.id_produto_Pai >= 1;
  it.touch_pai = filho ? it.id_produto_Pai : 0;
  it.item_fracionado = filho ? 1 : 0;
  GravarLinha(idVenda, sequencia, l, 1);
}

void TClienteIFood::GravarPagamentos(long long idVenda, const std::vector<PagamentoIFood>& pagamentos,
                                     Currency naoCobrado, Currency taxasAdicionais) {
  db::Connection& c = FConfiguracao.Conexao();
  TPedidoPagamento& pg = FPedidoInsert->Pagamento;
  std::vector<Currency> valores;
  for (const PagamentoIFood& p : pagamentos) valores.push_back(p.valor);
  // All the values go in together, so that what was not charged comes off once and not once per
  // payment; semTaxa is read by the payment's index.
  const std::vector<Currency> semTaxa = DescontoUmaVez(valores, naoCobrado);
  for (size_t i = 0; i < pagamentos.size(); ++i) {
    const PagamentoIFood& p = pagamentos[i];
    pg.id_venda = static_cast<int>(idVenda);
    pg.id_empresa = 1;
    int forma = FormaDoCodigo(c, p.formaIFood);
    if (forma <= 0) forma = FormaDoCodigo(c, QStringLiteral("NAO IDENTIFICADA"));
    pg.id_formapgto = forma;
    pg.valor = (p.recebido - semTaxa[i]).ToDouble();
    // The fees go on the first row alone: with fees of 0.99 and two payments the rows hold 0.99
    // and 0, and their sum stays right.
    pg.valor_adicional = i == 0 ? taxasAdicionais.ToDouble() : 0.0;
    pg.data_hora = app::agora();
    pg.id_situacao = 4;
    pg.code = p.code;
    pg.FormaVinculada = true;
    pg.GerarPagamento();
    ExibirLog(QStringLiteral("Gravando pagamento: ") + p.code + QStringLiteral(" - ") + MoedaBrasil(p.noLog));
  }
}
