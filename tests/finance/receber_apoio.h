#pragma once
// Fixture of the receivable tests: on top of the cash tests' users, clocks and
// captured CAIXA printer, an open cash session 5 of ANA, customers 50 MARIA
// and 51 JOSE of company 1 (and 52 of company 2), payment methods that take
// receipts (1 DINHEIRO, 3 PIX; 2 is on account, 4 inactive) and the company's
// receipt lines. Receivables are written by receber().
#include "caixa_apoio.h"
#include "finance/RegistroFormularios.h"

namespace recebertest {

class ReceberTest : public caixatest::CaixaTest {
 protected:
  void SetUp() override {
    CaixaTest::SetUp();
    agora = QDateTime(QDate(2027, 3, 10), QTime(10, 15));
    agoraServidor = QDateTime(QDate(2027, 3, 10), QTime(10, 15, 30));
    conn().execScript(QStringLiteral(
        "delete from creceber; delete from creceber_parcela; delete from movimentocontacliente; "
        "delete from clientes where cli_001 >= 50; delete from formapgto; delete from conta;"
        "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
        "  terminal, total_recebimento_fiado, qtde_recebimento_fiado) values "
        "  (5, 1, '2027-03-10 08:00', '08:00', 0, 10, 4, 'CAIXA-1', 0, 0);"
        "insert into clientes (cli_001, emp_001, cli_002, sit_001, cep_004, cli_008, cep_003, cidade_desc, cli_012, "
        "  cli_004, saldo_atual, limite_credito, b_limite_fiado, taxa_juros, dia_vencimento) values "
        "  (50, 1, 'MARIA DA SILVA', 4, 'RUA DAS FLORES', '12', 'CENTRO', 'CAMPINAS', '(19) 3333-4444', "
        "   '123.456.789-09', -100, 500, true, 0, 0), "
        "  (51, 1, 'JOSE SOUZA', 4, null, null, null, null, null, null, 0, 0, false, 5, 0), "
        "  (52, 2, 'FILIAL', 4, null, null, null, null, null, null, 0, 0, false, 0, 0);"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, sit_001, flag_recebimento) values "
        "  (1, 1, 'DINHEIRO', 1, false, 4, true), (2, 1, 'PRAZO', 5, true, 4, true), "
        "  (3, 1, 'PIX', 17, false, 4, true), (4, 1, 'ANTIGA', 1, false, 3, true);"
        "update empresas set emp_003 = 'PIZZARIA MODELO', emp_004 = '12.345.678/0001-95', cep_004 = 'AV BRASIL', "
        "  emp_007 = '100', cep_003 = 'JARDIM', emp_013 = '(19) 3232-1010', b_utiliza_controle_cliente = true, "
        "  taxa_juros = 2, tipo_calculo_juros = 1 where emp_001 = 1;"));
    conn().exec(QStringLiteral("update usuarios set b_acesso_cpagar_creceber = true where usu_001 in (10, 11)"));
    Projeto.iEmp = 1;
    Projeto.iIDCaixa = 5;
    Projeto.sInfoDevSistema2 = QStringLiteral("Zandri Food");
    DefinirRegistroFormularios(RegistrarFormulariosFinanceiro);
  }
  // A receivable of company 1; returns its id.
  int receber(int cliente, double valor, const QDate& vencimento, int situacao = 4, int venda = 0,
              const QString& documento = QStringLiteral("DOC"), const QDate& lancamento = QDate(2027, 1, 5)) {
    auto r = conn().exec(
        QStringLiteral("insert into creceber (id_empresa, data, id_cliente, id_conta, id_usuario, id_venda, descricao, "
                       "  documento, valor_nota, valor, valor_pago, data_vencimento, id_situacao) "
                       "values (1, $1, $2, null, 10, $3, 'CONTA', $4, $5, $5, 0, $6, $7) returning id_creceber"),
        {QVariant(QDateTime(lancamento, QTime(9, 0))), cliente, venda > 0 ? QVariant(venda) : QVariant(), documento, valor,
         vencimento, situacao});
    return r->value(0, 0).toInt();
  }
};

}  // namespace recebertest
