// Receivable payment: the opening in full, the row recalculation, the checks
// of a confirmation, partial and final payments with everything they write,
// the cap, the receipt and two terminals paying one receivable.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/CampoValor.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

#include "finance/forms/TfrmContasReceberFiadoPagamento.h"
#include "../receber_apoio.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

namespace {

using Pagamento = TfrmContasReceberFiadoPagamento;

// Opens the form over receivables, edits its rows or its total, confirms, and compares what
// reached the instalment, cash, bank and customer tables. Amounts flow one way: days late and rate
// give the interest, the interest with discount and surcharge gives what remains, and the paid
// amounts add up to edValorPagamento. The expected values rest on the base fixture: a clock at 10
// March 2027, cash session 5, user 10 and the company's rates. Printed receipts are collected in
// captura. The campo and editar helpers move the dataset's cursor, so a later direct read sees the
// row they left.
class PagamentoReceberTest : public recebertest::ReceberTest {
 protected:
  // User 11 is passed here while the written rows are expected to carry user 10, so the two cannot
  // be mistaken for each other.
  std::unique_ptr<Pagamento> abrir(const QVector<int>& ids) { return std::make_unique<Pagamento>(nullptr, ids, 11); }
  // Rows are numbered from 1 in the dataset's order, which is by due date and not by the order of
  // the ids passed in.
  static double campo(Pagamento& f, int linha, const char* nome) {
    f.cdsContas->setRecNo(linha);
    return f.cdsContas->FieldByName(QString::fromLatin1(nome)).AsFloat();
  }
  // Runs a whole Edit, assign and Post cycle, so the row's guards and recalculation have finished
  // when it returns.
  static void editar(Pagamento& f, int linha, const char* nome, const QVariant& v) {
    f.cdsContas->setRecNo(linha);
    f.cdsContas->Edit();
    f.cdsContas->FieldByName(QString::fromLatin1(nome)).setValue(v);
    f.cdsContas->Post();
  }
};

TEST_F(PagamentoReceberTest, AnEmptySelectionOpensNothing) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum item selecionado!"));
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmContasReceberFiadoPagamento"), nullptr, {QVariantList{}, 11}),
               ui::AbortException);
}

TEST_F(PagamentoReceberTest, OpensWithEveryRowPaidInFullWithItsInterest) {
  // This one is due on the fixture's current day and is not late yet; the next is one day late.
  const int emDia = receber(50, 80.00, QDate(2027, 3, 10));
  const int atrasada = receber(50, 100.00, QDate(2027, 3, 9));
  conn().exec(QStringLiteral("update creceber set valor_desconto = 5 where id_creceber = $1"), {emDia});
  auto f = abrir({emDia, atrasada});
  EXPECT_EQ(f->tipo_calculo_juros, 1);
  EXPECT_EQ(f->qtd_contas, 2);
  // The reads below go by row number, so the test stops here if a row is missing.
  ASSERT_EQ(f->cdsContas->RecordCount(), 2);
  // ordered by due date: the late one first
  EXPECT_EQ(f->cdsContas->FieldByName(QStringLiteral("id_creceber")).AsInteger(), atrasada);
  EXPECT_EQ(campo(*f, 1, "dias_vencimento"), 1);
  EXPECT_DOUBLE_EQ(campo(*f, 1, "taxa_juros"), 2.0);  // MARIA's rate is 0: the company's
  // 2% of 100 is charged in full for a single day late: under this rule the rate is applied once,
  // not per day.
  EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_juros"), 2.00);
  EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_restante_calc"), 102.00);
  EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_pago"), 102.00);
  EXPECT_DOUBLE_EQ(campo(*f, 2, "valor_juros"), 0.00);
  // 80 less the discount of 5, with no interest.
  EXPECT_DOUBLE_EQ(campo(*f, 2, "valor_pago"), 75.00);
  // 102 + 75.
  EXPECT_DOUBLE_EQ(f->edValorPagamento->value(), 177.00);
  EXPECT_EQ(f->cbFormaPagamento->count(), 2);  // DINHEIRO and PIX
  EXPECT_EQ(f->cbFormaPagamento->currentText(), QStringLiteral("DINHEIRO"));
}

TEST_F(PagamentoReceberTest, TheRatesAndRules) {
  struct Caso {
    const char* nome;
    const char* empresa;
    int cliente;
    QDate vencimento;
    double taxa, juros;
  };
  // Customer 51 has a rate of 5, which takes precedence over the company's 2; with customer
  // control off the rate is 0, not the company's. Compound interest counts whole months: 9
  // December to 10 March makes three, and 100 x 1.02^3 = 106.12 gives 6.12. From 10 February to 10
  // March is only 28 days and does not count as a month, although the day is the same. With no
  // rule the rate is still shown but charges nothing.
  const Caso casos[] = {
      {"customer rate", "tipo_calculo_juros = 1", 51, QDate(2027, 2, 1), 5, 5.00},
      {"no customer control", "b_utiliza_controle_cliente = false", 51, QDate(2027, 2, 1), 0, 0.00},
      {"compound, 3 months", "tipo_calculo_juros = 2", 50, QDate(2026, 12, 9), 2, 6.12},
      {"compound, not a month", "tipo_calculo_juros = 2", 50, QDate(2027, 2, 10), 2, 0.00},
      {"no rule", "tipo_calculo_juros = 0", 50, QDate(2026, 1, 1), 2, 0.00},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The cases share one company row, so the defaults are restored first and the second update
    // then changes only what the case needs.
    conn().execScript(QStringLiteral("update empresas set b_utiliza_controle_cliente = true, tipo_calculo_juros = 1, "
                                     "taxa_juros = 2 where emp_001 = 1; update empresas set %1 where emp_001 = 1;")
                          .arg(QString::fromLatin1(c.empresa)));
    auto f = abrir({receber(c.cliente, 100.00, c.vencimento)});
    EXPECT_DOUBLE_EQ(campo(*f, 1, "taxa_juros"), c.taxa);
    EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_juros"), c.juros);
    // The interest is added to the proposed payment, so the row still opens as paid in full.
    EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_pago"), 100.00 + c.juros);
  }
}

TEST_F(PagamentoReceberTest, TheRowRecalculationAndItsGuards) {
  // Both are due after the current day, so no interest mixes into the figures.
  auto f = abrir({receber(50, 100.00, QDate(2027, 3, 20)), receber(51, 50.00, QDate(2027, 3, 21))});
  // Lowering "Desconto" on a row paid in full: both follow.
  editar(*f, 1, "valor_desconto", 10.0);
  EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_restante_calc"), 90.00);
  // The paid amount was equal to what remained, so it follows from 100 to 90. The second row keeps
  // its 50, which makes the total 140.
  EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_pago"), 90.00);
  EXPECT_DOUBLE_EQ(f->edValorPagamento->value(), 140.00);
  // A partial payment stays when the total changes.
  editar(*f, 2, "valor_pago", 20.0);
  editar(*f, 2, "valor_acrescimo", 3.0);
  // 50 + 3 = 53, while the 20 typed by the user is kept because it was already less than the full
  // amount.
  EXPECT_DOUBLE_EQ(campo(*f, 2, "valor_restante_calc"), 53.00);
  EXPECT_DOUBLE_EQ(campo(*f, 2, "valor_pago"), 20.00);
  // Guards: negatives and empties become 0.
  editar(*f, 2, "valor_acrescimo", -4.0);
  // An empty variant stands for a cleared cell.
  editar(*f, 2, "taxa_juros", QVariant());
  EXPECT_DOUBLE_EQ(campo(*f, 2, "valor_acrescimo"), 0.0);
  EXPECT_DOUBLE_EQ(campo(*f, 2, "taxa_juros"), 0.0);
  editar(*f, 2, "valor_pago", QVariant());
  EXPECT_DOUBLE_EQ(campo(*f, 2, "valor_pago"), 0.0);
  // 90 from the first row and 0 from the second.
  EXPECT_DOUBLE_EQ(f->edValorPagamento->value(), 90.00);
}

TEST_F(PagamentoReceberTest, TheDifferenceAndPerItemRefusalsWriteNothing) {
  auto f = abrir({receber(50, 30.00, QDate(2027, 3, 20)), receber(51, 40.00, QDate(2027, 3, 21))});
  {
    ScriptedDialogs d;
    // One cent above 30 + 40. With two receivables the total has to equal the sum of the rows,
    // since nothing says how a difference would be divided.
    f->edValorPagamento->setValue(70.01);
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("O valor informado para pagamento é diferente do total informado nas contas a receber!"));
    f->btConfirmarClick();
  }
  {
    editar(*f, 1, "valor_pago", 30.01);  // one cent above its total
    editar(*f, 2, "valor_pago", -1.0);
    // The total is set to the sum of the two wrong amounts, 30.01 - 1.00, so that the difference
    // check passes and the check of each item is reached.
    f->edValorPagamento->setValue(29.01);
    ScriptedDialogs d;
    // One click reports both items, in row order: the check goes on after the first wrong row.
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("O valor de pagamento informado do item 1 é superior ao valor da conta!"));
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor de pagamento informado do item 2 é inváilido!"));
    f->btConfirmarClick();
  }
  // The form stays open after both refusals.
  EXPECT_FALSE(f->Fechado());
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from creceber_parcela")), QStringLiteral("0"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from caixaitem")), QStringLiteral("0"));
}

TEST_F(PagamentoReceberTest, APartialThenAFinalPaymentWriteEveryRow) {
  const int id = receber(50, 100.00, QDate(2027, 3, 20));
  {
    auto f = abrir({id});
    // With a single receivable the typed total is itself the payment, so 40 against 100 is
    // accepted as a partial one.
    f->edValorPagamento->setValue(40.00);
    // The second entry of the list; its stored id, 3, is what the instalment and the cash item
    // must carry.
    f->cbFormaPagamento->setCurrentIndex(1);  // PIX
    f->mmObservacao->setPlainText(QStringLiteral("parcial"));
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 1);
    EXPECT_TRUE(f->Fechado());
  }
  // The payment becomes instalment 1 of the receivable, tied to cash session 5.
  EXPECT_EQ(linhas(QStringLiteral("select parcela, valor, id_situacao, id_usuario, id_caixa, id_forma, data is not null "
                                  "from creceber_parcela where id_creceber = %1")
                       .arg(id)),
            QStringLiteral("1|40|4|10|5|3|true"));
  // The paid amount is recorded but id_situacao stays at 4, since 60 is still owed. The total and
  // its parts are stored as well.
  EXPECT_EQ(linhas(QStringLiteral("select valor_pago, id_situacao, id_usuario_pagamento, valor_total, valor_juros, "
                                  "valor_desconto, valor_acrescimo, data_pagamento is not null from creceber "
                                  "where id_creceber = %1")
                       .arg(id)),
            QStringLiteral("40|4|10|100|0|0|0|true"));
  EXPECT_EQ(linhas(QStringLiteral("select item, tipo_movimento, valor, id_formapgto, classificacao, id_creceber, "
                                  "observacao, id_venda is null from caixaitem where id_caixa = 5")),
            QStringLiteral("1|E|40|3|C|%1|parcial|true").arg(id));
  EXPECT_EQ(linhas(QStringLiteral("select tipo_movimento, valor, observacao, id_venda is null from movimentocontacliente")),
            QStringLiteral("E|40|Pagamento de conta |true"));
  // The customer's balance rises by the payment: -100 + 40 = -60.
  EXPECT_EQ(linhas(QStringLiteral("select saldo_atual from clientes where cli_001 = 50")), QStringLiteral("-60"));
  // The session keeps a running total and a count of payments, which later checks see grow to 100
  // and 2.
  EXPECT_EQ(linhas(QStringLiteral("select total_recebimento_fiado, qtde_recebimento_fiado from caixa where id_caixa = 5")),
            QStringLiteral("40|1"));
  // Opened again: what was paid and what is left.
  auto f = abrir({id});
  // Paid before and left to pay are kept apart, and the form proposes only the remaining 60.
  EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_pago_db"), 40.00);
  EXPECT_DOUBLE_EQ(campo(*f, 1, "valor_restante_calc"), 60.00);
  EXPECT_DOUBLE_EQ(f->edValorPagamento->value(), 60.00);
  f->btConfirmarClick();
  // The second payment takes the next instalment number and leaves the first row as it was.
  EXPECT_EQ(linhas(QStringLiteral("select parcela, valor from creceber_parcela where id_creceber = %1 order by 1").arg(id)),
            QStringLiteral("1|40\n2|60"));
  // 40 + 60 reaches the full amount, which moves id_situacao from 4 to 7.
  EXPECT_EQ(linhas(QStringLiteral("select valor_pago, id_situacao from creceber where id_creceber = %1").arg(id)),
            QStringLiteral("100|7"));
  EXPECT_EQ(linhas(QStringLiteral("select total_recebimento_fiado, qtde_recebimento_fiado from caixa where id_caixa = 5")),
            QStringLiteral("100|2"));
  EXPECT_EQ(linhas(QStringLiteral("select saldo_atual from clientes where cli_001 = 50")), QStringLiteral("0"));
}

// "Caixa" unticked: the money goes into the chosen bank account (an entry
// linked to the receivable that raises its balance), with no cash movement
// and no cash session needed or counted; without an account nothing is written.
TEST_F(PagamentoReceberTest, CaixaUntickedPostsToTheChosenBankAccount) {
  // Account 1 starts at 500, not 0, so the later check shows that the payment adds to the balance
  // and does not replace it. Account 2 is inactive and must be refused.
  conn().execScript(QStringLiteral(
      "delete from movimentocontacorrente; delete from contacorrente;"
      "insert into contacorrente (id_contacorrente, id_empresa, agencia, conta, banco, saldo, id_situacao) values "
      "  (1, 1, '0001', '12345-6', 'BANCO DO BRASIL', 500, 4), (2, 1, '0002', '999', 'INATIVO', 0, 3);"));
  const int a = receber(50, 30.00, QDate(2027, 3, 20));
  const int b = receber(50, 20.00, QDate(2027, 3, 21));
  auto f = abrir({a, b});
  f->resize(1366, 768);
  // The cash box starts ticked, and the bank account can be typed only once it is unticked.
  EXPECT_FALSE(f->edCodContaCorrente->isEnabled());
  f->ckCaixa->setChecked(false);
  EXPECT_TRUE(f->edCodContaCorrente->isEnabled());
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi informada a conta corrente!"));
    f->btConfirmarClick();
    EXPECT_FALSE(f->Fechado());
  }
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta corrente não encontrada(o)!"));
    f->edCodContaCorrente->setText(QStringLiteral("2"));  // inactive
    f->ChecarContaCorrente();
    // A refused code leaves the id at 0, the same state as no account chosen.
    EXPECT_EQ(f->cod_conta_corrente, 0);
  }
  f->edCodContaCorrente->setText(QStringLiteral("1"));
  f->ChecarContaCorrente();
  EXPECT_EQ(f->lbContaCorrente->text(), QStringLiteral("AG: 0001 | CC: 12345-6 | BANCO DO BRASIL"));
  f->mmObservacao->setPlainText(QStringLiteral("deposito"));
  Projeto.iIDCaixa = 0;  // no cash session: the bank needs none
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  // Each receivable gets its own entry with its own id, even though they are paid in one
  // confirmation.
  EXPECT_EQ(linhas(QStringLiteral("select id_contacorrente, id_creceber, valor, tipo_movimento, observacao, "
                                  "id_cpagar is null or id_cpagar = 0 from movimentocontacorrente order by id_creceber")),
            QStringLiteral("1|%1|30|E|deposito|true\n1|%2|20|E|deposito|true").arg(a).arg(b));
  // 500 + 30 + 20.
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente where id_contacorrente = 1")), QStringLiteral("550"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from caixaitem")), QStringLiteral("0"));
  // The instalments are still written, but without a cash session.
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from creceber_parcela where id_caixa is not null")),
            QStringLiteral("0"));
  // Session 5 still exists in the table, so this also shows that the payment was not counted there
  // by mistake.
  EXPECT_EQ(linhas(QStringLiteral("select total_recebimento_fiado, qtde_recebimento_fiado from caixa where id_caixa = 5")),
            QStringLiteral("0|0"));
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao from creceber where id_creceber in (%1, %2)").arg(a).arg(b)),
            QStringLiteral("7\n7"));
  // Still the 30 + 20 of the two receivables: unlike the cash payment above, this one does not
  // change the customer's balance.
  EXPECT_EQ(linhas(QStringLiteral("select saldo_atual from clientes where cli_001 = 50")), QStringLiteral("-50"));
}

TEST_F(PagamentoReceberTest, ASinglePaymentIsCappedAtWhatIsStillOwed) {
  // informado is the amount typed into the total and gravado the amount that must be recorded
  // after the cap.
  struct Caso {
    const char* nome;
    double valor, jaPago, informado, gravado;
  };
  // 80 typed against 50 owed records 50; 80 against 100 with 40 already paid records 100 - 40 =
  // 60.
  const Caso casos[] = {{"nothing paid before", 50.00, 0, 80.00, 50.00},
                        {"after a partial payment", 100.00, 40.00, 80.00, 60.00}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The queries below read whole tables and session totals, so the traces of the previous case
    // are removed first.
    conn().execScript(QStringLiteral("delete from creceber_parcela; delete from caixaitem; "
                                     "update caixa set total_recebimento_fiado = 0, qtde_recebimento_fiado = 0;"));
    const int id = receber(51, c.valor, QDate(2027, 3, 20));
    // The earlier payment is inserted only as an instalment; creceber.valor_pago is not touched.
    // The form therefore has to work out what is owed from the instalments.
    if (c.jaPago > 0)
      conn().exec(QStringLiteral("insert into creceber_parcela (parcela, id_creceber, id_empresa, valor, data, "
                                 "id_situacao) values (1, $1, 1, $2, now(), 4)"),
                  {id, c.jaPago});
    auto f = abrir({id});
    f->edValorPagamento->setValue(c.informado);
    f->btConfirmarClick();
    // The highest instalment number is this payment; without that order the earlier 40 could be
    // read instead.
    EXPECT_EQ(linhas(QStringLiteral("select valor from creceber_parcela where id_creceber = %1 order by parcela desc "
                                    "limit 1").arg(id)),
              QString::number(c.gravado));
    // The receivable ends with its full amount paid, both payments together, and id_situacao 7.
    EXPECT_EQ(linhas(QStringLiteral("select valor_pago, id_situacao from creceber where id_creceber = %1").arg(id)),
              QStringLiteral("%1|7").arg(c.valor));
    // The earlier payment made no cash item, so exactly one row is expected.
    EXPECT_EQ(linhas(QStringLiteral("select valor from caixaitem")), QString::number(c.gravado));
    EXPECT_EQ(linhas(QStringLiteral("select total_recebimento_fiado from caixa where id_caixa = 5")),
              QString::number(c.gravado));
  }
}

TEST_F(PagamentoReceberTest, RowsWithoutPaymentWriteNothing) {
  // There are two ways to pay nothing: the row itself at 0, which brings the total to 0, or only
  // the total at 0 while the row keeps its 30.00. Neither may write anything.
  for (bool linhaZerada : {true, false}) {
    SCOPED_TRACE(linhaZerada);
    auto f = abrir({receber(50, 30.00, QDate(2027, 3, 20))});
    if (linhaZerada) editar(*f, 1, "valor_pago", 0.0);
    else f->edValorPagamento->setValue(0.0);  // the row still says 30.00
    f->btConfirmarClick();
    // The confirmation still ends normally, with Tag at 1, but prints no receipt.
    EXPECT_EQ(f->Tag, 1);
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from creceber_parcela")), QStringLiteral("0"));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from caixaitem")), QStringLiteral("0"));
    EXPECT_TRUE(captura->jobs.isEmpty());
  }
}

TEST_F(PagamentoReceberTest, TheReceiptShowsTheRecordedAmounts) {
  const int a = receber(50, 30.00, QDate(2027, 3, 20), 4, 0, QStringLiteral("NF12-1"));
  const int b = receber(50, 45.50, QDate(2027, 4, 20), 4, 0, QStringLiteral("NF12-2"));
  auto f = abrir({a, b});
  // A row left unpaid still appears on the receipt, with R$ 0,00, and adds nothing to the 30,00 at
  // the end.
  editar(*f, 2, "valor_pago", 0.0);
  f->btConfirmarClick();
  // One confirmation prints one receipt, however many rows it has; the next check reads the first
  // job, so the test stops if there is none.
  ASSERT_EQ(captura->jobs.size(), 1);
  // The spaces and dots are part of the expectation: they align the columns, so a change of width
  // in the layout breaks the comparison. The payment date comes from the fixture's clock.
  const QString esperado = QStringLiteral(
      "</zera>\r\n"
      "<e>**RECIBO DE PAGAMENTO**</e>\r\n"
      "</linha_dupla>\r\n"
      "</ae>PIZZARIA MODELO\r\n"
      "CNPJ: 12.345.678/0001-95                \r\n"
      "AV BRASIL                               100     \r\n"
      "JARDIM                                          \r\n"
      "FONE: (19) 3232-1010                    \r\n"
      "</linha_simples>\r\n"
      "Cliente:  MARIA DA SILVA\r\n"
      "Endereço: RUA DAS FLORES 12\r\n"
      "Bairro:   CENTRO\r\n"
      "Cidade:   CAMPINAS\r\n"
      "Telefone: (19) 3333-4444\r\n"
      "CPF:      123.456.789-09\r\n"
      "</ae></linha_dupla>\r\n"
      "<n>Data do pagamento: 10/03/2027 10:15</n>\r\n"
      "</linha_simples>\r\n"
      "Documento      Dt Vencimento        Valor pago\r\n"
      "</ae>NF12-1.........20/03/2027             R$ 30,00\r\n"
      "</ae>NF12-2.........20/04/2027              R$ 0,00\r\n"
      "</linha_simples>\r\n"
      "Forma de Pgto:DINHEIRO     R$ 30,00\r\n"
      "</linha_simples>\r\n"
      "</ce>Zandri Food\r\n"
      "Versão %1\r\n"
      "</linha_simples>\r\n"
      "\r\n"
      "\r\n"
      "</corte>")
                               .arg(VersaoProgramaAtual());
  // The expected text goes through the printer's own translation of the layout tags, so the test
  // fixes the receipt's content and not the commands the tags turn into.
  EXPECT_EQ(captura->jobs[0].toStdString(), impressora.TraduzirTexto(esperado).toStdString());
}

TEST_F(PagamentoReceberTest, TwoTerminalsPayingOneReceivable) {
  const int id = receber(50, 100.00, QDate(2027, 3, 20));
  auto primeiro = abrir({id});
  // Taken before anyone pays and used for both terminals, so each of them believes that 100 is
  // still owed.
  const Pagamento::Pagamento p = primeiro->PagamentoDaTela();
  // The other terminal pays it all on its own connection and has not committed
  // yet: this one waits for its lock and then sees the payment.
  auto c2 = database().connect();
  // A third connection is needed to watch for the wait, because the other two are busy: one holds
  // the lock and the other waits for it.
  auto observador = database().connect();
  // Held in an optional so the transaction can be started here and committed later, from inside
  // the lambda.
  std::optional<db::TransactionScope> tx2;
  tx2.emplace(*c2);
  QVector<double> gravados;
  QString recusa;
  // The payment is now written but not committed. GravarPagamento reports a refusal by returning
  // false and filling recusa, so both outcomes can be checked without a dialog.
  ASSERT_TRUE(Pagamento::GravarPagamento(*c2, p, gravados, recusa));
  EXPECT_EQ(gravados, QVector<double>{100.00});
  // Starts as true so that the false expected below can only come from the call itself.
  bool aceito = true;
  QVector<double> gravados1;
  QString recusa1;
  // The second payment has to be seen waiting before the first is committed; an empty result means
  // that this happened.
  EXPECT_EQ(kvtest::ConcorrerComBloqueio(
                *observador, conn(), [&] { aceito = Pagamento::GravarPagamento(conn(), p, gravados1, recusa1); },
                [&] { tx2->commit(); }),
            QString());
  EXPECT_FALSE(aceito);
  const QString mensagem =
      QStringLiteral("A conta a receber %1 foi alterada em outro terminal. Abra o recebimento novamente.").arg(id);
  EXPECT_EQ(recusa1, mensagem);
  // The form says so and writes nothing more.
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), mensagem);
  // The form still holds the amounts from its opening, so its confirmation is refused in the same
  // way and it stays open.
  primeiro->btConfirmarClick();
  EXPECT_FALSE(primeiro->Fechado());
  // Only the other terminal's payment exists: one instalment of 100, one cash item and one payment
  // counted in the session.
  EXPECT_EQ(linhas(QStringLiteral("select count(*), sum(valor) from creceber_parcela")), QStringLiteral("1|100"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from caixaitem")), QStringLiteral("1"));
  EXPECT_EQ(linhas(QStringLiteral("select qtde_recebimento_fiado from caixa where id_caixa = 5")), QStringLiteral("1"));
}

}  // namespace
