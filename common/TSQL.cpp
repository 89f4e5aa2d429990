#include "common/TSQL.h"

#include "shell/VendaRotinas.h"

QString TSQL::BuscarProduto(bool pItemId) const {
  QString sql = QStringLiteral(
      "SELECT MAT_001 AS ID, MAT_003 AS DESCRICAO, MAT_004 AS CODIGO, TRABALHA_PACOTE FROM MATERIAIS "
      "WHERE EMP_001 = :ID_EMPRESA AND ");
  sql += pItemId ? QStringLiteral("ID_INTEGRACAO = :ITEM_ID") : QStringLiteral("(MAT_004 = :CODIGO OR MAT_004 = :CODIGO2)");
  return sql + QStringLiteral(" ORDER BY MAT_001");
}

QString TSQL::BuscarProdutoNome() const {
  return QStringLiteral(
      "SELECT MAT_001 AS ID, MAT_003 AS DESCRICAO, MAT_004 AS CODIGO, TRABALHA_PACOTE FROM MATERIAIS "
      "WHERE EMP_001 = :ID_EMPRESA AND MAT_003 = :DESCRICAO ORDER BY MAT_001");
}

QString TSQL::InserirMaterial() const {
  return QStringLiteral(
      "INSERT INTO MATERIAIS (MAT_001, EMP_001, MAT_003, MAT_004, MAT_008, UNI_001, MTP_001, MAT_009, ID_SETOR, MAT_021, "
      "ID_INTEGRACAO, CAT_001, orm_codigo, cso_codigo, ncm, cest, pis_codigo_saida, cof_codigo_saida, cfop_consumidor, "
      "icms, pis, cofins, cst_consumidor) "
      "VALUES (:ID, :ID_EMPRESA, :DESCRICAO, :CODIGO, :PRECO, 1, 1, 0, :SETOR, 2, "
      ":INTEGRACAO, :CATEGORIA, 0, 102, '21069090', '1710100', 49, 49, '5102', 0, 0, 0, 0)");
}

QString TSQL::InserirVenda() const {
  return QStringLiteral(
      "INSERT INTO VENDA (VEN_001, EMP_001, CLI_001, USU_001_1, VEN_008, VEN_009, VEN_024, VEN_029, SIT_001, VEN_004, "
      "DAT_001_1, VEN_023, CPF_CLIENTE, ID_CAIXA_ABERTURA, PEDIDO_IFOOD, VEN_007, DESCONTO_IFOOD, OBSERVACAO_IFOOD, "
      "DATA_AGENDAMENTO, HORA_AGENDAMENTO, B_TAXA_ENTREGA, IFOOD_STATUS, CANAL, ID_IFOOD_NOVO, RETIRADA_BALCAO, "
      "TOTAL_DESCONTO_IFOOD, TAXA_ADICIONAL_IFOOD, TROCO_IFOOD, TROCO_NOVO, CONFIRMOU_IFOOD, DELIVERYDATETIME, "
      "MERCHANT_ID, NOME_LOJA, DESCONTO_TOTAL, VEN_025, CHAVE_INTEGRACAO) "
      "VALUES (:ID, :ID_EMPRESA, :ID_CLIENTE, :ID_USUARIO, :ENTREGA, :TOTAL, :TIPO, :SEQUENCIA, :STATUS, :DATA_HORA, "
      ":DATA_HORA2, :VEN_023, :CPF_CLIENTE, :ID_CAIXA_ABERTURA, :PEDIDO_IFOOD, :DESCONTO, :DESCONTO_IFOOD, "
      ":OBSERVACAO_IFOOD, :DATA_AGENDAMENTO::date, :HORA_AGENDAMENTO::timestamp, :B_TAXA_ENTREGA, :IFOOD_STATUS, "
      ":CANAL, :ID_IFOOD_NOVO, :RETIRADA_BALCAO, :TOTAL_DESCONTO_IFOOD, :TAXA_ADICIONAL_IFOOD, :TROCO_IFOOD, "
      ":TROCO_NOVO, :CONFIRMOU_IFOOD, :DELIVERYDATETIME::timestamp, :MERCHANT_ID, :NOME_LOJA, :DESCONTO_TOTAL, :VEN_025, "
      ":CHAVE_INTEGRACAO)");
}

QString TSQL::InserirVendaItem() const {
  return QStringLiteral(
      "INSERT INTO VENDAITEM (EMP_001, VEN_001, ITE_001, MAT_001, ITE_002, ITE_003, ITE_005, ITE_006, ITE_008, ITE_011, "
      "ITE_012, ITE_013, SIT_001, DESCONTO, ITEM_NAO_VINCULADO, TOUCH_PAI, ITEM_FRACIONADO, TIPO_PRODUTO) "
      "VALUES (:ID_EMPRESA, :ID_VENDA, :SEQUENCIA, :ID_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO, :VALOR_TOTAL, :OBS, "
      ":ITE_008, :ITE_011, :ITE_012, :ITE_013, :SIT_001, :DESCONTO, :ITEM_NAO_VINCULADO, :TOUCH_PAI::integer, "
      ":ITEM_FRACIONADO, :TIPO_PRODUTO)");
}

QString TSQL::InserirVendaPagamento() const {
  return QStringLiteral(
      "INSERT INTO venda_pag_antecipado (ID_VENDA, ID_EMPRESA, ID_FORMAPGTO, VALOR, DATA_HORA, ID_SITUACAO, CODE_IFOOD, "
      "FORMA_VINCULADA, VALOR_ADICIONAL) "
      "VALUES (:ID_VENDA, :ID_EMPRESA, :ID_FORMAPGTO, :VALOR, :DATA_HORA, :ID_SITUACAO, :CODE, :VINCULADA, "
      ":VALOR_ADICIONAL)");
}

QString TSQL::BuscarCliente(bool pNome) const {
  return QStringLiteral(
             "SELECT CLI_001 AS ID, EMP_001 AS ID_EMPRESA, CLI_002 AS NOME_FANTASIA, CLI_003 AS RAZAO, "
             "CLI_012 AS TELEFONE, CLI_004 AS CPF_CNPJ FROM CLIENTES WHERE EMP_001 = :ID_EMPRESA AND ") +
         (pNome ? QStringLiteral("CLI_002 = :PARAM") : QStringLiteral("CLI_012 = :PARAM")) +
         QStringLiteral(" ORDER BY CLI_001");
}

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
  if (bEndereco)
    sql += QStringLiteral(
        ", CLI_009 = :COMPLEMENTO, CEP_004 = :LOGRADOURO, BAI_001 = :ID_BAIRRO, CEP_003 = :BAIRRO, CID_001 = :ID_CIDADE, "
        "CEP_002 = :CEP, CIDADE_DESC = :CIDADE_DESC, UF = :UF, CLI_008 = :NUMERO, CLI_007 = :REFERENCIA");
  return sql + QStringLiteral(" WHERE cli_001 = :id AND emp_001 = :id_empresa");
}

void TSQL::QtdeCompraCliente(db::Connection& conexao, long long pIdCliente) const {
  IncrementarComprasCliente(conexao, pIdCliente);
}

QString TSQL::BuscarPedido() const {
  return QStringLiteral("SELECT * FROM VENDA WHERE PEDIDO_IFOOD = :REFERENCE");
}

QString TSQL::BuscarDespacho() const {
  return QStringLiteral(
      "SELECT pedido_ifood FROM venda"
      " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 6 AND retorno_despachar IS NULL AND CANAL = 1");
}

QString TSQL::BuscarProntoParaRetirar() const {
  return QStringLiteral(
      "SELECT pedido_ifood FROM venda"
      " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 6"
      " AND (retorno_despachar IS NULL OR retorno_despachar = '') AND CANAL = 1 AND B_TAXA_ENTREGA = FALSE");
}

QString TSQL::BuscarVendaIFoodCanceladoOperador() const {
  return QStringLiteral(
      "SELECT ven_027, pedido_ifood FROM venda"
      " WHERE cast(ven_004 as date) = CURRENT_DATE AND SIT_001 = 2 AND IFOOD_STATUS = 0 AND CANAL = 1"
      " AND IFOOD_CANCELADO_AUTOMATICO = FALSE");
}

QString TSQL::AtualizarBuscarDespacho() const {
  return QStringLiteral("UPDATE venda SET retorno_despachar = :RETORNO WHERE pedido_ifood = :REFERENCE");
}

QString TSQL::AtualizarVendaIFoodCanceladoOperador() const {
  return QStringLiteral("UPDATE venda SET IFOOD_STATUS = 1 WHERE pedido_ifood = :pedido_ifood");
}

QString TSQL::UpdateCancelamentoPedido() const {
  return QStringLiteral(
      "UPDATE venda SET cancelou_sistema = false, IFOOD_CANCELADO_AUTOMATICO = TRUE WHERE pedido_ifood = :pedido_ifood");
}
