/*
 * Assembles the PostgreSQL statements for channel orders, customers, cash sessions and sales;
 * apart from QtdeCompraCliente and IdSetor, which work on a connection, the functions only return
 * text. Flags choose between fixed fragments, so in some statements the set of parameters to bind
 * changes with the flag. Searches and updates work in pairs: a search finds rows whose status
 * column is still open, and the matching update fills that column so that the next search skips
 * them. The condition for iFood sales is shared by those pairs, which keeps both sides on the same
 * rows.
 */
#include "common/TSQL.h"

#include "common/ChaveIntegracao.h"
#include "platform/db/Query.h"
#include "shell/VendaRotinas.h"

// The flag also decides which parameters exist: true leaves only :ITEM_ID to bind beside the
// company, false needs both :CODIGO and :CODIGO2.
QString TSQL::BuscarProduto(bool pItemId) const {
  QString sql = QStringLiteral(
      "SELECT MAT_001 AS ID, MAT_003 AS DESCRICAO, MAT_004 AS CODIGO, TRABALHA_PACOTE FROM MATERIAIS "
      "WHERE EMP_001 = :ID_EMPRESA AND ");
  // AND binds tighter than OR: without the parentheses a product of another company would match
  // through :CODIGO2.
  sql += pItemId ? QStringLiteral("ID_INTEGRACAO = :ITEM_ID") : QStringLiteral("(MAT_004 = :CODIGO OR MAT_004 = :CODIGO2)");
  return sql + QStringLiteral(" ORDER BY MAT_001");
}

// The name is compared with a plain =, so a % in the description is an ordinary character. When
// several products share the name, the order puts the one with the lowest id first.
QString TSQL::BuscarProdutoNome() const {
  return QStringLiteral(
      "SELECT MAT_001 AS ID, MAT_003 AS DESCRICAO, MAT_004 AS CODIGO, TRABALHA_PACOTE FROM MATERIAIS "
      "WHERE EMP_001 = :ID_EMPRESA AND MAT_003 = :DESCRICAO ORDER BY MAT_001");
}

QString TSQL::InserirMaterial() const {
  // Columns and values pair by position, so a new column needs its value at the same place in the
  // second list. The fixed 1, 1, 0 after :PRECO belong to UNI_001, MTP_001 and MAT_009, and 102
  // belongs to cso_codigo.
  return QStringLiteral(
      "INSERT INTO MATERIAIS (MAT_001, EMP_001, MAT_003, MAT_004, MAT_008, UNI_001, MTP_001, MAT_009, ID_SETOR, MAT_021, "
      "ID_INTEGRACAO, CAT_001, orm_codigo, cso_codigo, ncm, cest, pis_codigo_saida, cof_codigo_saida, cfop_consumidor, "
      "icms, pis, cofins, cst_consumidor) "
      "VALUES (:ID, :ID_EMPRESA, :DESCRICAO, :CODIGO, :PRECO, 1, 1, 0, :SETOR, 2, "
      ":INTEGRACAO, :CATEGORIA, 0, 102, '21069090', '1710100', 49, 49, '5102', 0, 0, 0, 0)");
}

// The key written to CHAVE_INTEGRACAO decides later whether CondicaoVendaIFood counts the sale as
// iFood's, and CANAL which dispatch search can find it. VEN_008, VEN_009 and VEN_007 take
// :ENTREGA, :TOTAL and :DESCONTO; BuscarVenda computes its subtotal from these three.
QString TSQL::InserirVenda() const {
  // The double colons are PostgreSQL casts, not parameters. They turn a bound text into a date,
  // time or timestamp: NULL passes through, while a text that cannot be read as one makes the
  // whole insert fail.
  return QStringLiteral(
      "INSERT INTO VENDA (VEN_001, EMP_001, CLI_001, USU_001_1, VEN_008, VEN_009, VEN_024, VEN_029, SIT_001, VEN_004, "
      "DAT_001_1, VEN_023, CPF_CLIENTE, ID_CAIXA_ABERTURA, PEDIDO_IFOOD, VEN_007, DESCONTO_IFOOD, OBSERVACAO_IFOOD, "
      "DATA_AGENDAMENTO, HORA_AGENDAMENTO, B_TAXA_ENTREGA, IFOOD_STATUS, CANAL, ID_IFOOD_NOVO, RETIRADA_BALCAO, "
      "TOTAL_DESCONTO_IFOOD, TAXA_ADICIONAL_IFOOD, TROCO_IFOOD, TROCO_NOVO, CONFIRMOU_IFOOD, DELIVERYDATETIME, "
      "MERCHANT_ID, NOME_LOJA, DESCONTO_TOTAL, VEN_025, CHAVE_INTEGRACAO) "
      "VALUES (:ID, :ID_EMPRESA, :ID_CLIENTE, :ID_USUARIO, :ENTREGA, :TOTAL, :TIPO, :SEQUENCIA, :STATUS, :DATA_HORA, "
      ":DATA_HORA2, :VEN_023, :CPF_CLIENTE, :ID_CAIXA_ABERTURA, :PEDIDO_IFOOD, :DESCONTO, :DESCONTO_IFOOD, "
      ":OBSERVACAO_IFOOD, :DATA_AGENDAMENTO::date, :HORA_AGENDAMENTO::time, :B_TAXA_ENTREGA, :IFOOD_STATUS, "
      ":CANAL, :ID_IFOOD_NOVO, :RETIRADA_BALCAO, :TOTAL_DESCONTO_IFOOD, :TAXA_ADICIONAL_IFOOD, :TROCO_IFOOD, "
      ":TROCO_NOVO, :CONFIRMOU_IFOOD, :DELIVERYDATETIME::timestamp, :MERCHANT_ID, :NOME_LOJA, :DESCONTO_TOTAL, :VEN_025, "
      ":CHAVE_INTEGRACAO)");
}

// The line total is stored as bound and not computed here: quantity 2 at 5.00 needs 10.00 in
// :VALOR_TOTAL. BuscarVendaItens reads back only items whose SIT_001 is 4, so the state bound here
// decides whether the line is seen there.
QString TSQL::InserirVendaItem() const {
  return QStringLiteral(
      "INSERT INTO VENDAITEM (EMP_001, VEN_001, ITE_001, MAT_001, ITE_002, ITE_003, ITE_005, ITE_006, ITE_008, ITE_011, "
      "ITE_012, ITE_013, SIT_001, DESCONTO, ITEM_NAO_VINCULADO, TOUCH_PAI, ITEM_FRACIONADO, TIPO_PRODUTO) "
      "VALUES (:ID_EMPRESA, :ID_VENDA, :SEQUENCIA, :ID_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO, :VALOR_TOTAL, :OBS, "
      ":ITE_008, :ITE_011, :ITE_012, :ITE_013, :SIT_001, :DESCONTO, :ITEM_NAO_VINCULADO, :TOUCH_PAI::integer, "
      ":ITEM_FRACIONADO, :TIPO_PRODUTO)");
}

// These are payments recorded with the order in a table of their own. The payment totals of
// BuscarVenda are summed from CAIXAITEM and do not read this table.
QString TSQL::InserirVendaPagamento() const {
  return QStringLiteral(
      "INSERT INTO venda_pag_antecipado (ID_VENDA, ID_EMPRESA, ID_FORMAPGTO, VALOR, DATA_HORA, ID_SITUACAO, CODE_IFOOD, "
      "FORMA_VINCULADA, VALOR_ADICIONAL) "
      "VALUES (:ID_VENDA, :ID_EMPRESA, :ID_FORMAPGTO, :VALOR, :DATA_HORA, :ID_SITUACAO, :CODE, :VINCULADA, "
      ":VALOR_ADICIONAL)");
}

// Both variants use the name :PARAM, so the caller binds the same two parameters whatever the
// flag. The phone is compared exactly as stored: "9876-5432" does not find "98765432".
QString TSQL::BuscarCliente(bool pNome) const {
  return QStringLiteral(
             "SELECT CLI_001 AS ID, EMP_001 AS ID_EMPRESA, CLI_002 AS NOME_FANTASIA, CLI_003 AS RAZAO, "
             "CLI_012 AS TELEFONE, CLI_004 AS CPF_CNPJ FROM CLIENTES WHERE EMP_001 = :ID_EMPRESA AND ") +
         (pNome ? QStringLiteral("CLI_002 = :PARAM") : QStringLiteral("CLI_012 = :PARAM")) +
         QStringLiteral(" ORDER BY CLI_001");
}

// District and city are each stored twice, as an id (BAI_001, CID_001) and as text (CEP_003,
// CIDADE_DESC). The delivery address text reads CEP_003, so filling only the id would leave the
// district out of it.
QString TSQL::InserirCliente() const {
  return QStringLiteral(
      "INSERT INTO CLIENTES (cli_001, emp_001, cli_002, cli_003, cli_012, CLI_004, CLI_009, CEP_004, BAI_001, CEP_003, "
      "CID_001, CEP_002, CIDADE_DESC, UF, CLI_008, ID_IFOOD, CLI_007) "
      "VALUES (:id, :id_empresa, :nome_fantasia, :razao, :telefone, :CPF, :COMPLEMENTO, :LOGRADOURO, :ID_BAIRRO, "
      ":BAIRRO, :ID_CIDADE, :CEP, :CIDADE_DESC, :UF, :NUMERO, :ID_IFOOD, :REFERENCIA)");
}

QString TSQL::UpdateClienteCliente(bool bEndereco) const {
  QString sql = QStringLiteral("UPDATE CLIENTES SET cli_002 = :nome_fantasia, cli_003 = :razao, cli_012 = :telefone, "
                               "CLI_004 = :CPF, ID_IFOOD = :ID_IFOOD");
  // The fragment starts with a comma because it continues the SET list above. Its ten parameters
  // exist only on this path; without the flag there is nothing to bind for them.
  if (bEndereco)
    sql += QStringLiteral(
        ", CLI_009 = :COMPLEMENTO, CEP_004 = :LOGRADOURO, BAI_001 = :ID_BAIRRO, CEP_003 = :BAIRRO, CID_001 = :ID_CIDADE, "
        "CEP_002 = :CEP, CIDADE_DESC = :CIDADE_DESC, UF = :UF, CLI_008 = :NUMERO, CLI_007 = :REFERENCIA");
  // Added last on both paths, since the SET list must be complete first. Both keys are needed to
  // confine the change to one company's customer.
  return sql + QStringLiteral(" WHERE cli_001 = :id AND emp_001 = :id_empresa");
}

// Unlike the text methods this one acts at once, on the connection the caller passes.
void TSQL::QtdeCompraCliente(db::Connection& conexao, long long pIdCliente) const {
  IncrementarComprasCliente(conexao, pIdCliente);
}

// Looks at neither channel nor company and sets no order, so a reference used by two sales returns
// both, in no fixed sequence.
QString TSQL::BuscarPedido() const {
  return QStringLiteral("SELECT * FROM VENDA WHERE PEDIDO_IFOOD = :REFERENCE");
}

// Channel 1 also holds online-menu orders of iFood's sales channel: only
// sales iFood sent are reported to it, known by their key or, written before
// keys existed, by the merchant id the iFood import kept.
QString TSQL::CondicaoVendaIFood() {
  // The outer parentheses let callers append this after AND without the OR escaping their other
  // conditions. COALESCE makes a NULL key count as empty: key 'IFOOD:1' passes, a NULL key with
  // merchant id 'M1' passes, but key 'X:1' with the same merchant id does not. The columns carry
  // no table alias, so a query that joins another table with such columns would make them
  // ambiguous.
  return QStringLiteral(
      "(chave_integracao LIKE 'IFOOD:%' OR (COALESCE(chave_integracao, '') = '' AND COALESCE(merchant_id, '') <> ''))");
}

// CURRENT_DATE is the date of the database session, so a sale entered at 23:50 is no longer found
// after midnight. An answer already written, whatever its text, takes the sale out because the
// test is for NULL.
QString TSQL::BuscarDespacho() const {
  return QStringLiteral(
             "SELECT pedido_ifood FROM venda"
             " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 6 AND retorno_despachar IS NULL AND CANAL = 1"
             " AND ") +
         CondicaoVendaIFood() + QStringLiteral(" ORDER BY ven_001");
}

// The channel number alone identifies these sales, so the iFood key condition is not added.
QString TSQL::BuscarDespachoSite() const {
  return QStringLiteral(
      "SELECT pedido_ifood FROM venda"
      " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 6 AND retorno_despachar IS NULL AND CANAL = 2"
      " ORDER BY ven_001");
}

// B_TAXA_ENTREGA must really be FALSE; a NULL there does not match. A take-away sale with a NULL
// answer is found by BuscarDespacho as well, because that search does not look at the fee.
QString TSQL::BuscarProntoParaRetirar() const {
  return QStringLiteral(
             "SELECT pedido_ifood FROM venda"
             " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 6"
             " AND (retorno_despachar IS NULL OR retorno_despachar = '') AND CANAL = 1 AND B_TAXA_ENTREGA = FALSE"
             " AND ") +
         CondicaoVendaIFood() + QStringLiteral(" ORDER BY ven_001");
}

// Two columns close this search: AtualizarVendaIFoodCanceladoOperador sets IFOOD_STATUS to 1 once
// the cancellation is handled, and UpdateCancelamentoPedido sets IFOOD_CANCELADO_AUTOMATICO to
// TRUE, which keeps iFood's own cancellations from being sent back to it. A NULL in either column
// also leaves the sale out.
QString TSQL::BuscarVendaIFoodCanceladoOperador() const {
  return QStringLiteral(
             "SELECT ven_027, pedido_ifood FROM venda"
             " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 2 AND IFOOD_STATUS = 0 AND CANAL = 1"
             " AND IFOOD_CANCELADO_AUTOMATICO = FALSE AND ") +
         CondicaoVendaIFood() + QStringLiteral(" ORDER BY ven_001");
}

// Any :RETORNO other than NULL removes the sale from BuscarDespacho; binding NULL leaves it to be
// found again. There is no date condition, so an older iFood sale with the same reference is
// changed too.
QString TSQL::AtualizarBuscarDespacho() const {
  return QStringLiteral("UPDATE venda SET retorno_despachar = :RETORNO WHERE pedido_ifood = :REFERENCE AND CANAL = 1 AND ") +
         CondicaoVendaIFood();
}

// Belongs after the cancellation has been reported: run earlier, it takes the sale out of the
// search, and a failed report would not be tried again.
QString TSQL::AtualizarVendaIFoodCanceladoOperador() const {
  return QStringLiteral("UPDATE venda SET IFOOD_STATUS = 1 WHERE pedido_ifood = :pedido_ifood AND CANAL = 1 AND ") +
         CondicaoVendaIFood();
}

// The WHERE is the same shared condition as in UpdatePedidoConnfirmado, so both updates address
// the order in the same way and take the same parameters.
QString TSQL::UpdateCancelamentoPedido() const {
  return QStringLiteral("UPDATE venda SET cancelou_sistema = false, IFOOD_CANCELADO_AUTOMATICO = TRUE WHERE ") +
         CondicaoPedidoIntegrado();
}

// Marks the sale without looking at its present state, so running it twice has the same result as
// once.
QString TSQL::UpdatePedidoConnfirmado() const {
  return QStringLiteral("UPDATE venda SET CONFIRMOU_IFOOD = TRUE WHERE ") + CondicaoPedidoIntegrado();
}

// ---------------------------------------------------------------- the shell's statements

namespace {

// Ends before the WHERE and with a blank, so that each search can append its own. The inner join
// drops a cash session whose user row is missing. The appended conditions refer to the alias C.
const QString kColunasCaixa = QStringLiteral(
    "SELECT U.usu_002, C.* FROM CAIXA C "
    "JOIN USUARIOS U ON U.usu_001 = C.id_usuario ");

// "INSERT INTO t (A, B) VALUES (:A, :B)".
QString inserirColunas(const QString& tabela, const QStringList& colunas) {
  // The first colon comes from the text before the second join and the others from its ", :"
  // separator, so each parameter is named exactly like its column. The list must not be empty,
  // since that would give "VALUES (:)". Table and column names enter the SQL as they are and
  // therefore have to be constants from the code.
  return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) +
         QStringLiteral(") VALUES (:") + colunas.join(QStringLiteral(", :")) + QStringLiteral(")");
}

// One payment total of a sale: the sum of its movements of these kinds.
QString totalPagamento(const QString& kinds, const QString& nome) {
  // The subquery refers to CI of the query around it, so it works only where CAIXAITEM is joined
  // under that alias. SUM over no rows is NULL, not 0: a sale with no payment of these kinds gives
  // an empty total, which the reader must accept. The kinds go straight into the IN list, so they
  // must be constants.
  return QStringLiteral(
             "(SELECT SUM(CI2.VALOR) FROM FORMAPGTO F JOIN CAIXAITEM CI2 ON CI2.ID_FORMAPGTO = F.FOR_001 "
             "WHERE CI2.ID_VENDA = CI.ID_VENDA AND F.SFI_CODIGO IN (") +
         kinds + QStringLiteral(")) AS ") + nome;
}

}  // namespace

// A session still open has a NULL closing date and matches no day. With the flag, INTEGRADO must
// be FALSE; a NULL does not count as FALSE here.
QString TSQL::SelectCaixaFechado(bool soNaoIntegrados) const {
  return kColunasCaixa + QStringLiteral("WHERE CAST(C.DATA_FECHAMENTO AS date) = CAST(:DATA AS date)") +
         (soNaoIntegrados ? QStringLiteral(" AND INTEGRADO = FALSE") : QString());
}

// Setting INTEGRADO to TRUE takes the session out of the searches that ask for sessions not yet
// integrated.
QString TSQL::UpdateCaixa() const {
  return QStringLiteral("UPDATE CAIXA SET  INTEGRADO = :INTEGRADO WHERE ID_CAIXA  = :ID_CAIXA");
}

// The condition (1=1) is true for every row, so the whole table is returned.
QString TSQL::BuscarCategorias() const {
  return QStringLiteral("SELECT C.CAT_001 AS ID, C.CAT_002 AS DESCRICAO FROM CATEGORIA C WHERE (1=1) ORDER BY ID");
}

// The inner join leaves out a product that no stock sector holds. A product with 5 in one sector
// and 3 in another comes back as two rows, so a reader who wants the stock as a whole has to add
// them up.
QString TSQL::BuscarProdutos() const {
  return QStringLiteral(
      "SELECT DISTINCT M.MAT_001 AS ID, M.MAT_003 AS DESCRICAO, M.CAT_001 AS ID_CATEGORIA, M.MAT_014 AS ESTOQUEMIN, "
      "SEM.QUANTIDADE, M.MAT_012 AS CUSTO, M.MAT_008 AS VALOR FROM MATERIAIS M "
      "INNER JOIN SETOR_ESTOQUE_MATERIAL SEM ON SEM.ID_MATERIAL = M.MAT_001 ORDER BY M.MAT_001");
}

// The range includes both end days, because the time of day is cut off by the casts. A sale needs
// an existing cash session to appear (inner join), while payments, people and cancellation are
// optional (left joins) and come back as NULL.
QString TSQL::BuscarVenda(bool soNaoIntegradas) const {
  // Joining CAIXAITEM gives one row per payment movement, and DISTINCT folds them: a sale paid
  // with 30 in cash and 20 on credit joins twice, both rows read VALORDINHEIRO 30 and VALORCREDITO
  // 20, and one remains. Selecting a column of CI itself would break this. The subtotal undoes
  // discount and surcharge: total 45, VEN_007 10 and VEN_008 5 give 50. The kind lists do not
  // overlap, so no movement is counted in two totals; a new kind shows only after being added to
  // one of them.
  return QStringLiteral(
             "SELECT DISTINCT V.CANAL AS CANAL, CAIXA.DATA_ABERTURA AS DATACAIXA, V.SIT_001 AS STATUS, "
             "V.VLR_COMISSAO_VENDEDOR AS VALORCOMISSAO, USUO.USU_002 AS OPERADOR, USUV.USU_002 AS VENDEDOR, "
             "USUE.USU_002 AS ENTREGADOR, USUG.USU_002 AS GARCOM, V.VEN_025 AS NMESA, V.VEN_001 AS IDVENDALOCAL, "
             "V.VEN_004 AS DATAHORA, V.VEN_009 AS TOTAL, V.DESCONTO_TOTAL AS DESCONTO, V.VEN_008 AS ACRESCIMO, "
             "V.VEN_009 + V.VEN_007 - V.VEN_008 AS subtotal, C.JUSTIFICATIVA, USUC.USU_002 AS OPERADOR, "
             "CASE V.VEN_024 WHEN 'B' THEN 'BALCAO' WHEN 'M' THEN 'MESA' WHEN 'D' THEN 'DELIVERY' "
             "WHEN 'P' THEN 'PDV' ELSE NULL END AS tipoVenda, V.id_caixa_abertura AS idcaixa, ") +
         totalPagamento(QStringLiteral("1"), QStringLiteral("VALORDINHEIRO")) + QStringLiteral(", ") +
         totalPagamento(QStringLiteral("3"), QStringLiteral("VALORCREDITO")) + QStringLiteral(", ") +
         totalPagamento(QStringLiteral("4"), QStringLiteral("VALORDEBITO")) + QStringLiteral(", ") +
         totalPagamento(QStringLiteral("5"), QStringLiteral("VALORFIADO")) + QStringLiteral(", ") +
         totalPagamento(QStringLiteral("11"), QStringLiteral("VALORTRANSFERENCIA")) + QStringLiteral(", ") +
         totalPagamento(QStringLiteral("12"), QStringLiteral("VALORONLINE")) + QStringLiteral(", ") +
         totalPagamento(QStringLiteral("2, 8, 10, 13, 14, 16, 17, 18, 19, 90, 99"), QStringLiteral("VALOROUTROS")) +
         QStringLiteral(
             " FROM VENDA V "
             "INNER JOIN CAIXA ON CAIXA.ID_CAIXA = V.ID_CAIXA_ABERTURA "
             "LEFT JOIN CAIXAITEM CI ON CI.ID_VENDA = V.VEN_001 "
             "LEFT JOIN USUARIOS USUO ON USUO.USU_001 = V.USU_001_1 "
             "LEFT JOIN USUARIOS USUG ON USUG.USU_001 = V.USU_001_1 "
             "LEFT JOIN USUARIOS USUV ON USUV.USU_001 = V.ID_VENDEDOR "
             "LEFT JOIN USUARIOS USUE ON USUE.USU_001 = V.ID_ENTREGADOR "
             "LEFT JOIN CANCELAMENTOS C ON C.ID_VENDA = V.VEN_001 "
             "LEFT JOIN USUARIOS USUC ON USUC.USU_001 = C.ID_USUARIO "
             "WHERE CAST(V.VEN_004 AS date) >= CAST(:DATA_INICIAL AS date) "
             "AND CAST(V.VEN_004 AS date) <= CAST(:DATA_FINAL AS date) AND V.SIT_001 > 0") +
         (soNaoIntegradas ? QStringLiteral(" AND (V.STATUS_INTEGRACAO IS NULL OR V.STATUS_INTEGRACAO = 0 )") : QString());
}

// The join yields a row per open item and DISTINCT reduces them to one id, so a sale with three
// unsent items appears once. The item's own SIT_001 is not tested here, so BuscarVendaItens may
// find no active item for an id returned.
QString TSQL::BuscarVendaItensNaoIntegrados() const {
  return QStringLiteral(
      "SELECT DISTINCT V.VEN_001 AS IDVENDALOCAL FROM VENDA V INNER JOIN VENDAITEM VI ON V.VEN_001 = VI.VEN_001 "
      "WHERE CAST(V.VEN_004 AS date) >= CAST(:DATA_INICIAL AS date) AND CAST(V.VEN_004 AS date) <= CAST(:DATA_FINAL AS date) "
      "AND (VI.STATUS_INTEGRACAO IS NULL OR VI.STATUS_INTEGRACAO = 0) AND (V.SIT_001 = 1)");
}

// The optional part needs its parentheses: without them the OR would bring in items of other
// sales. The state condition follows it and applies with or without the flag.
QString TSQL::BuscarVendaItens(bool soNaoIntegrados) const {
  return QStringLiteral(
             "SELECT VEN_001 AS IDVENDALOCAL, MAT_001 AS IDITEMLOCAL, ITE_003 AS VALORITEM, ITE_002 AS QTDE "
             "FROM VENDAITEM WHERE VEN_001 = :VEN_001") +
         (soNaoIntegrados ? QStringLiteral(" AND (STATUS_INTEGRACAO IS NULL OR STATUS_INTEGRACAO = 0)") : QString()) +
         QStringLiteral(" AND SIT_001 = 4");
}

// NULL and 0 both mean not sent to the searches, so only another value takes the sale out of them.
QString TSQL::UpdateVenda() const {
  return QStringLiteral("UPDATE VENDA SET  STATUS_INTEGRACAO = :STATUS_INTEGRACAO  WHERE VEN_001     = :VEN_001");
}

// Marks all items of the sale together, whatever their state. It therefore fits only after the
// whole sale has been sent; a single item cannot be marked with it.
QString TSQL::UpdateVendaItens() const {
  return QStringLiteral("UPDATE VENDAITEM SET  STATUS_INTEGRACAO = :STATUS_INTEGRACAO  WHERE VEN_001 = :VEN_001");
}

// Only sessions without a closing date are taken, and here a NULL in INTEGRADO counts as not
// integrated.
QString TSQL::SelectDadosTabelaCaixaAbertura() const {
  return kColunasCaixa + QStringLiteral(
                             "WHERE CAST(C.DATA_ABERTURA AS date) = CAST(:DATA AS date) AND C.DATA_FECHAMENTO IS NULL "
                             "AND ((INTEGRADO = FALSE) OR (INTEGRADO IS NULL))");
}

// A session must lie wholly inside the range: opened on the 31st and closed on the 1st, it is
// found by neither month asked for alone. Open sessions are left out, as their NULL closing date
// fails the comparison.
QString TSQL::SelectDadosTabelaCaixaFechado(bool soNaoIntegrados) const {
  return kColunasCaixa +
         QStringLiteral(
             "WHERE CAST(C.DATA_ABERTURA AS date) >= CAST(:DATA_INICIAL AS date) "
             "AND CAST(C.DATA_FECHAMENTO AS date) <= CAST(:DATA_FINAL AS date)") +
         (soNaoIntegrados ? QStringLiteral(" AND ((INTEGRADO = FALSE) OR (INTEGRADO IS NULL))") : QString());
}

// Goes from the iFood payment code through the link table to the program's own payment form. A
// code that is not linked returns no row, and one linked twice returns two in no fixed order.
QString TSQL::Buscarformapagamento() const {
  return QStringLiteral(
      "SELECT PIL.ID_FORMA FROM pgtos_ifood_ligacao pil join pgtos_ifood pi on pi.id = pil.id_ifood WHERE PI.CODE = :CODE ");
}

// Returns the id under the same alias ID_FORMA as Buscarformapagamento, so either result can be
// read in the same way.
QString TSQL::BuscarformapagamentoDinheiro() const {
  return QStringLiteral("SELECT FOR_001 AS ID_FORMA  FROM FORMAPGTO WHERE FOR_002 = 'DINHEIRO'");
}

QString TSQL::BuscarProdutoComposicao() const {
  return QStringLiteral(
      "SELECT ID_COMPOSICAO, DESCRICAO, VALOR_CUSTO, ESTOQUE_MINIMO, ID_SITUACAO, ID_EMPRESA, ID_UNIDADE, RENDIMENTO, "
      "CODIGO_REF, ID_SETOR FROM COMPOSICAO WHERE (1=1)");
}

// Stock rows drive the result: a composition that has none does not appear, and one held in two
// sectors appears twice.
QString TSQL::BuscarProdutoComposicaoEstoque() const {
  return QStringLiteral(
      "SELECT SEM.*, C.DESCRICAO FROM SETOR_ESTOQUE_COMPOSICAO SEM "
      "INNER JOIN COMPOSICAO C ON C.ID_COMPOSICAO = SEM.ID_COMPOSICAO");
}

// The :ID bound here is the value the customer, item and payment rows carry as
// ID_INTEGRACAO_PEDIDO, so it has to be known before those are written.
QString TSQL::InsertIntegracaoPedido() const {
  return inserirColunas(QStringLiteral("INTEGRACAO_PEDIDO"),
                        {QStringLiteral("ID"), QStringLiteral("ID_IFOOD"), QStringLiteral("ORIGEM_PEDIDO"),
                         QStringLiteral("REFERENCE"), QStringLiteral("SHORTREFERENCE"), QStringLiteral("SCHEDULED"),
                         QStringLiteral("ISTEST"), QStringLiteral("PREPARATIONTIMEINSECONDS"), QStringLiteral("CREATEDAT"),
                         QStringLiteral("PREPARATIONSTARTDATETIME"), QStringLiteral("DELIVERYDATETIME"),
                         QStringLiteral("SUBTOTAL"), QStringLiteral("TOTALPRICE"), QStringLiteral("DELIVERYFEE"),
                         QStringLiteral("DELIVERYMETHOD_ID"), QStringLiteral("DELIVERYMETHOD_VALUE"),
                         QStringLiteral("DELIVERYMETHOD_MINTIME"), QStringLiteral("DELIVERYMETHOD_MAXTIME"),
                         QStringLiteral("DELIVERYMETHOD_MODE"), QStringLiteral("DELIVERYMETHOD_DELIVEREDBY")});
}

QString TSQL::InsertIntegracaoPedidoCliente() const {
  return inserirColunas(
      QStringLiteral("INTEGRACAO_CLIENTE"),
      {QStringLiteral("ID"), QStringLiteral("ID_INTEGRACAO_PEDIDO"), QStringLiteral("ID_CLIENTE"), QStringLiteral("NAME"),
       QStringLiteral("TAXPAYERIDENTIFICATIONNUMBER"), QStringLiteral("PHONE"),
       QStringLiteral("DELIVERYADDRESS_FORMATTEDADDRESS"), QStringLiteral("DELIVERYADDRESS_COUNTRY"),
       QStringLiteral("DELIVERYADDRESS_STATE"), QStringLiteral("DELIVERYADDRESS_CITY"),
       QStringLiteral("DELIVERYADDRESS_NEIGHBORHOOD"), QStringLiteral("DELIVERYADDRESS_STREETNAME"),
       QStringLiteral("DELIVERYADDRESS_STREETNUMBER"), QStringLiteral("DELIVERYADDRESS_POSTALCODE"),
       QStringLiteral("DELIVERYADDRESS_REFERENCE")});
}

QString TSQL::InsertIntegracaoPedidoItem() const {
  return inserirColunas(QStringLiteral("INTEGRACAO_PEDIDO_ITEM"),
                        {QStringLiteral("ID"), QStringLiteral("ID_INTEGRACAO_PEDIDO"), QStringLiteral("NAME"),
                         QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("SUBITEMSPRICE"),
                         QStringLiteral("TOTALPRICE"), QStringLiteral("DISCOUNT"), QStringLiteral("ADDITION"),
                         QStringLiteral("EXTERNALCODE")});
}

QString TSQL::InsertIntegracaoPedidoPagamento() const {
  return inserirColunas(QStringLiteral("INTEGRACAO_PEDIDO_PAGAMENTO"),
                        {QStringLiteral("ID"), QStringLiteral("ID_INTEGRACAO_PEDIDO"), QStringLiteral("NAME"),
                         QStringLiteral("CODE"), QStringLiteral("VALUE"), QStringLiteral("PREPAID"),
                         QStringLiteral("CHANGEFOR")});
}

// Refers to the item's ID and not to the order's, so the item's id must be kept while its subitems
// are written.
QString TSQL::InsertIntegracaoPedidoSubItem() const {
  return inserirColunas(QStringLiteral("INTEGRACAO_PEDIDO_SUBITEM"),
                        {QStringLiteral("ID"), QStringLiteral("ID_INTEGRACAO_PEDIDO_ITEM"), QStringLiteral("NAME"),
                         QStringLiteral("QUANTITY"), QStringLiteral("PRICE"), QStringLiteral("TOTALPRICE"),
                         QStringLiteral("DISCOUNT"), QStringLiteral("ADDITION"), QStringLiteral("EXTERNALCODE")});
}

int IdSetor(db::Connection& conexao) {
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral("select id_setor from setor_estoque order by id_setor"));
  q.Open();
  // Eof is tested before the field is read, since an empty result has no row to read from. Only
  // the first row is used, which the ORDER BY makes the lowest id.
  return q.Eof() ? 1 : q.FieldByName(QStringLiteral("ID_SETOR")).AsInteger();
}

QString TSQL::Configuracao() const {
  return QStringLiteral("SELECT\r\n  SICRONIZACAO_DADOS\r\nFROM\r\n  EMPRESAS\r\nWHERE\r\n  (EMP_001 = 1)");
}

// The row is fixed to company 1, so there is no company to bind. If that row does not exist the
// update changes nothing and raises no error.
QString TSQL::AtualizarConfiguracaoSincronizacao() const {
  return QStringLiteral(
      "UPDATE EMPRESAS SET\r\n  SICRONIZACAO_DADOS = :SICRONIZACAO_DADOS\r\nWHERE\r\n  (EMP_001 = 1)");
}
