#pragma once
// The SQL texts of the channel clients and of the imported-order writer. Each
// method returns the text; every value is a :NAME parameter bound by the
// caller (channel texts never go into the SQL).
#include <QString>

namespace db {
class Connection;
}

class TSQL {
 public:
  // MAT_001 AS ID, MAT_003 AS DESCRICAO, MAT_004 AS CODIGO, TRABALHA_PACOTE of
  // the company's products (:ID_EMPRESA): with pItemId by ID_INTEGRACAO =
  // :ITEM_ID, else by MAT_004 = :CODIGO or MAT_004 = :CODIGO2. Lowest id first.
  QString BuscarProduto(bool pItemId) const;
  // The same columns for the product named :DESCRICAO.
  QString BuscarProdutoNome() const;
  // A product made for a line the catalogue does not know (:ID, :ID_EMPRESA,
  // :DESCRICAO, :CODIGO, :PRECO, :SETOR, :INTEGRACAO, :CATEGORIA) with the
  // fixed unit, kind, printer sector and tax values of such products.
  QString InserirMaterial() const;
  // The VENDA insert of the imported-order writer.
  QString InserirVenda() const;
  QString InserirVendaItem() const;
  QString InserirVendaPagamento() const;
  // CLI_001 AS ID, EMP_001 AS ID_EMPRESA, CLI_002 AS NOME_FANTASIA, CLI_003 AS
  // RAZAO, CLI_012 AS TELEFONE, CLI_004 AS CPF_CNPJ of the company's
  // (:ID_EMPRESA) customers: with pNome CLI_002 = :PARAM, else CLI_012 = :PARAM.
  QString BuscarCliente(bool pNome) const;
  QString InserirCliente() const;
  // Updates the customer :id of company :id_empresa; without bEndereco the
  // stored address stays as it is.
  QString UpdateClienteCliente(bool bEndereco = true) const;
  // One more purchase of the customer (nothing for an id of 0 or below).
  void QtdeCompraCliente(db::Connection& conexao, long long pIdCliente) const;
  // Every column of the sales whose PEDIDO_IFOOD is :REFERENCE.
  QString BuscarPedido() const;

  // The condition of the sales iFood sent (key IFOOD:, or before keys a
  // merchant id): the jobs never report another channel's sale to iFood.
  static QString CondicaoVendaIFood();
  // pedido_ifood of today's iFood sales in transit (state 6) whose dispatch
  // was not told yet.
  QString BuscarDespacho() const;
  // The same for the web store's sales (CANAL 2).
  QString BuscarDespachoSite() const;
  // The same, for take-away orders (no delivery fee) with an empty answer.
  QString BuscarProntoParaRetirar() const;
  // ven_027 (the operator's reason) and pedido_ifood of today's iFood sales
  // cancelled in the program and not yet told, nor cancelled by iFood itself.
  QString BuscarVendaIFoodCanceladoOperador() const;
  // :RETORNO, :REFERENCE.
  QString AtualizarBuscarDespacho() const;
  // :pedido_ifood.
  QString AtualizarVendaIFoodCanceladoOperador() const;
  // :pedido_ifood: the sale was cancelled by iFood, not by the program.
  QString UpdateCancelamentoPedido() const;
  // The imported order's sale: iFood confirmed it (same parameters).
  QString UpdatePedidoConnfirmado() const;

  // ---- the companion shell's statements. Dates are bound as dates
  // (:DATA, :DATA_INICIAL, :DATA_FINAL); the optional conditions its callers
  // add are chosen by a flag, never passed as SQL.

  // U.usu_002 and C.* of the cash sessions closed on :DATA; with
  // soNaoIntegrados only those not backed up yet (INTEGRADO = FALSE).
  QString SelectCaixaFechado(bool soNaoIntegrados) const;
  // :INTEGRADO, :ID_CAIXA.
  QString UpdateCaixa() const;
  QString BuscarCategorias() const;
  // One row per product and stock sector that holds it.
  QString BuscarProdutos() const;
  // Sales of :DATA_INICIAL..:DATA_FINAL (SIT_001 > 0) with their cash
  // session's date and payment totals; with soNaoIntegradas only those whose
  // STATUS_INTEGRACAO is empty or 0.
  QString BuscarVenda(bool soNaoIntegradas) const;
  // Ids of the closed sales (SIT_001 = 1) of the range with items not sent yet.
  QString BuscarVendaItensNaoIntegrados() const;
  // Active items (SIT_001 = 4) of sale :VEN_001; with soNaoIntegrados only
  // those not sent yet.
  QString BuscarVendaItens(bool soNaoIntegrados) const;
  // :STATUS_INTEGRACAO, :VEN_001.
  QString UpdateVenda() const;
  QString UpdateVendaItens() const;

  // Kept in the catalogue; nothing runs them.
  QString SelectDadosTabelaCaixaAbertura() const;  // :DATA
  // :DATA_INICIAL, :DATA_FINAL; with soNaoIntegrados the sessions not taken yet.
  QString SelectDadosTabelaCaixaFechado(bool soNaoIntegrados) const;
  QString Buscarformapagamento() const;  // :CODE
  QString BuscarformapagamentoDinheiro() const;
  QString BuscarProdutoComposicao() const;
  QString BuscarProdutoComposicaoEstoque() const;
  QString InsertIntegracaoPedido() const;
  QString InsertIntegracaoPedidoCliente() const;
  QString InsertIntegracaoPedidoItem() const;
  QString InsertIntegracaoPedidoPagamento() const;
  QString InsertIntegracaoPedidoSubItem() const;
  // The branch-exchange switch of company 1 (SICRONIZACAO_DADOS) and its
  // update (:SICRONIZACAO_DADOS).
  QString Configuracao() const;
  QString AtualizarConfiguracaoSincronizacao() const;
};

// The first stock sector (lowest id), or 1 when there is none: the sector of
// a product the imported-order writer creates. Raises on a database error.
int IdSetor(db::Connection& conexao);
