// Payables payment: the amount rules of a row, the refusals, the source of
// the money, and the confirmation's movements, links and balances, with a
// second terminal paying in between and a payment made again after a reversal.
#include <gtest/gtest.h>

#include <QComboBox>
#include "platform/ui/CampoValor.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "../linhas_apoio.h"
#include "../receber_apoio.h"

#include "finance/forms/TfrmContasPagarPagamento.h"
#include "platform/ui/Dialogs.h"
#include "shell/ContaCliente.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Seeds payables straight into cpagar, opens the payment form over their ids, drives its fields
// and then compares what the confirmation left in the database. SetUp empties the payable and bank
// tables and starts the one bank account at 0, so counts and balances can be compared as absolute
// numbers. To pay from the bank a test calls banco() first, makes the amount match the payables
// and then calls confirmar(), which answers the question. Tests that expect a refusal click the
// button themselves, with their own scripted dialogs.
class ContasPagarPagamentoTest : public recebertest::ReceberTest {
 protected:
  // The base fixture must run first, because the script below uses its connection. Accounts 900
  // and 901 accept payables, while 902 takes only receivables and serves as the code that must be
  // refused.
  void SetUp() override {
    ReceberTest::SetUp();
    Projeto.iUsuario = 10;
    conn().execScript(QStringLiteral(
        "delete from cpagar; delete from movimentocontacorrente; delete from contacorrente;"
        "delete from fornecedor where id_fornecedor = 900;"
        "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, id_situacao, data_cadastro, "
        "  id_usuario_cadastro) values (900, 1, 'DISTRIBUIDORA SUL', 'J', 4, localtimestamp, 1);"
        "insert into conta (id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao) values "
        "  (900, 1, 'MERCADORIAS', true, false, 4), (901, 1, 'FRETES', true, false, 4), "
        "  (902, 1, 'SO RECEBER', false, true, 4);"
        "insert into contacorrente (id_contacorrente, id_empresa, agencia, conta, banco, saldo, id_situacao) values "
        "  (1, 1, '0001', '12345-6', 'BANCO DO BRASIL', 0, 4);"));
  }
  // Inserts a pending payable (id_situacao 4) and returns its generated id. The discount is stored
  // apart from the amount: pagar(100, 10) keeps valor at 100 and the form then opens with 90 to
  // pay.
  int pagar(double valor, double desconto = 0) {
    auto r = conn().exec(
        QStringLiteral("insert into cpagar (id_empresa, id_fornecedor, data, id_conta, nota, valor_nota, descricao, "
                       "  valor, data_vencimento, documento, especie, parcela_nota, id_usuario, valor_pago, "
                       "  valor_desconto, id_situacao) "
                       "values (1, 900, '2027-03-01', 900, 55, $1, 'BOLETO', $1, '2027-03-20', '55/1', 0, 1, 10, 0, "
                       "  $2, 4) returning id_cpagar"),
        {valor, desconto});
    return r->value(0, 0).toInt();
  }
  // Rows come back joined by commas and cells by bars, so two paid rows read as "7|50,7|30".
  static QString linhas(const QString& sql) { return recebertest::Linhas(sql); }
  // Runs the lookup by hand after filling in the code, because setText does not emit
  // editingFinished.
  static void banco(TfrmContasPagarPagamento& f, int codigo = 1) {
    f.edCodContaCorrente->setText(QString::number(codigo));
    f.ChecarContaCorrente();
  }
  // The scripted answer lives only for this click, so a payment stopped before the question would
  // leave the expected question unasked.
  static void confirmar(TfrmContasPagarPagamento& f) {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o pagamento das contas?")).answer(ui::Yes);
    f.btConfirmarClick();
  }
  // Reads from the dataset's current row and does not move it, which is enough for the tests with
  // a single payable.
  static db::Field& campo(TfrmContasPagarPagamento& f, const char* nome) {
    return f.cdsContas->FieldByName(QString::fromUtf8(nome));
  }
};

TEST_F(ContasPagarPagamentoTest, NoPayableChosenRefusesTheForm) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum item selecionado!"));
  // The form is created by name through the factory with an empty id list. The refusal arrives as
  // an exception after the message, so the caller never receives a form.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmContasPagarPagamento"), nullptr, {QVariantList{}, 10}),
               ui::AbortException);
}

TEST_F(ContasPagarPagamentoTest, AmountRulesInBothDirections) {
  const int id = pagar(100.0, 10.0);
  TfrmContasPagarPagamento f(nullptr, {id}, 10);
  // The row opens paid in full net of its discount: 100 - 10 = 90.
  EXPECT_DOUBLE_EQ(campo(f, "valor_pago").AsFloat(), 90.0);
  // The cases run on one row and each starts from what the previous one left, so their order
  // matters. Typing the paid amount derives the other two: 105 gives a surcharge of 5, 95 a
  // discount of 5. Typing a discount or surcharge derives the paid amount: after the discount of
  // 20, a surcharge of 3.5 gives 100 - 20 + 3.5 = 83.5. Paying exactly 100 clears both.
  struct Caso {
    const char* campo;
    double valor;
    double desconto, acrescimo, pago;
  } casos[] = {
      {"valor_pago", 105.0, 0.0, 5.0, 105.0}, {"valor_pago", 95.0, 5.0, 0.0, 95.0},
      {"valor_desconto", 20.0, 20.0, 0.0, 80.0}, {"valor_acrescimo", 3.5, 20.0, 3.5, 83.5},
      {"valor_pago", 100.0, 0.0, 0.0, 100.0},
  };
  for (const Caso& c : casos) {
    f.cdsContas->Edit();
    campo(f, c.campo).setAsFloat(c.valor);
    // Post is called only if the assignment has left the row in edit mode.
    if (f.cdsContas->State() != db::DataSetState::Browse) f.cdsContas->Post();
    EXPECT_DOUBLE_EQ(campo(f, "valor_desconto").AsFloat(), c.desconto) << c.campo << " " << c.valor;
    EXPECT_DOUBLE_EQ(campo(f, "valor_acrescimo").AsFloat(), c.acrescimo) << c.campo << " " << c.valor;
    EXPECT_DOUBLE_EQ(campo(f, "valor_pago").AsFloat(), c.pago) << c.campo << " " << c.valor;
  }
  // The discount limit is the payable's own amount, so 100.01 fails by one cent. Account 902
  // exists and is active, but is reported as not found because it does not accept payables.
  struct Recusa {
    const char* campo;
    QVariant valor;
    const char* mensagem;
  } recusas[] = {{"valor_desconto", 100.01, "Valor inválido!"},
                 {"valor_desconto", -1.0, "Valor inválido!"},
                 {"valor_acrescimo", -0.01, "Valor inválido!"},
                 {"valor_pago", -5.0, "Valor inválido!"},
                 {"id_conta", QVariant(), "É necessário informar uma conta!"},
                 {"id_conta", 902, "Conta não encontrada(o)!"}};
  for (const Recusa& r : recusas) {
    f.cdsContas->Edit();
    // Taken before the assignment to prove that a refused value leaves the field as it was, not
    // empty or half changed.
    const QVariant antes = campo(f, r.campo).Value();
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(r.mensagem));
    EXPECT_THROW(campo(f, r.campo).setValue(r.valor), ui::AbortException) << r.campo;
    EXPECT_EQ(campo(f, r.campo).Value(), antes) << r.campo;
    // The exception leaves the row in edit mode, so it is cancelled before the next case calls
    // Edit again.
    f.cdsContas->Cancel();
  }
  f.cdsContas->Edit();
  campo(f, "id_conta").setAsInteger(901);
  // The description follows the new account at once, before any Post.
  EXPECT_EQ(campo(f, "conta_desc").AsString(), QStringLiteral("FRETES"));
}

TEST_F(ContasPagarPagamentoTest, TheSourceSwitchMovesTheTotal) {
  TfrmContasPagarPagamento f(nullptr, {pagar(50.0), pagar(30.0)}, 10);
  EXPECT_TRUE(f.rbContaBancaria->isChecked());
  // Checking one source unchecks the other. The whole total, 50 + 30 = 80, moves to the chosen
  // side, the other side drops to 0, and the payment form is enabled only for cash.
  f.rbCaixa->setChecked(true);
  EXPECT_DOUBLE_EQ(f.edValorCaixa->value(), 80.0);
  EXPECT_DOUBLE_EQ(f.edValorBanco->value(), 0.0);
  EXPECT_TRUE(f.cbFormaPagamento->isEnabled());
  EXPECT_FALSE(f.edCodContaCorrente->isEnabled());
  f.rbContaBancaria->setChecked(true);
  EXPECT_DOUBLE_EQ(f.edValorBanco->value(), 80.0);
  EXPECT_DOUBLE_EQ(f.edValorCaixa->value(), 0.0);
  EXPECT_FALSE(f.cbFormaPagamento->isEnabled());
}

TEST_F(ContasPagarPagamentoTest, Refusals) {
  // The three blocks follow the order of the checks: the bank account, then the total, then the
  // question. Each block puts right what stopped the one before it.
  TfrmContasPagarPagamento f(nullptr, {pagar(50.0), pagar(30.0)}, 10);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi informada a conta corrente!"));
    f.btConfirmarClick();
  }
  banco(f);
  // One cent short of 80 is already a difference; no tolerance applies.
  f.edValorBanco->setValue(79.99);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("O valor informado para pagamento é diferente do total informado nas contas a pagar!"));
    f.btConfirmarClick();
  }
  f.edValorBanco->setValue(80.0);
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o pagamento das contas?")).answer(ui::No);
    f.btConfirmarClick();
  }
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from cpagar where id_situacao = 7")), QStringLiteral("0"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from movimentocontacorrente")), QStringLiteral("0"));
  // Answering No leaves Tag at 0, whereas a completed payment sets it to 1.
  EXPECT_EQ(f.Tag, 0);
}

TEST_F(ContasPagarPagamentoTest, FromTheBankEachPayableLinkedToItsMovement) {
  const int a = pagar(50.0), b = pagar(30.0);
  // User 11 is given to the form while the session user is 10, so the query below can tell which
  // of them lands in which column.
  TfrmContasPagarPagamento f(nullptr, {a, b}, 11);
  banco(f);
  EXPECT_EQ(f.lbContaCorrente->text(), QStringLiteral("AG: 0001 | CC: 12345-6 | BANCO DO BRASIL"));
  f.edValorBanco->setValue(80.0);
  f.mmObservacao->setPlainText(QStringLiteral("PAGO NO APP"));
  confirmar(f);
  EXPECT_EQ(f.Tag, 1);
  // The join demands the link in both directions, payable to movement and movement to payable, so
  // a row linked on one side only would drop out of the result. The single total of 80 becomes two
  // movements, 50 and 30. The payable records user 10 and the movement user 11.
  EXPECT_EQ(linhas(QStringLiteral(
                "select cp.id_situacao, cp.valor_pago, cp.id_usuario_pagamento, m.valor, m.tipo_movimento, "
                "m.id_usuario, m.observacao, cp.id_caixa is null from cpagar cp "
                "join movimentocontacorrente m on m.id_movimento = cp.id_movimentocc and m.id_cpagar = cp.id_cpagar "
                "order by cp.id_cpagar")),
            QStringLiteral("7|50|10|50|S|11|PAGO NO APP|true,7|30|10|30|S|11|PAGO NO APP|true"));
  // 0 - 50 - 30 = -80: the account may go below zero.
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente where id_contacorrente = 1")), QStringLiteral("-80"));
}

TEST_F(ContasPagarPagamentoTest, FromTheCashWithNoSessionOpensOne) {
  conn().execScript(QStringLiteral("delete from caixa"));
  // With the table empty and the id at 0 there is no cash session, so the payment has to open one
  // and store its id here.
  Projeto.iIDCaixa = 0;
  const int a = pagar(40.0);
  TfrmContasPagarPagamento f(nullptr, {a}, 10);
  f.rbCaixa->setChecked(true);
  // Selects by the stored id, not by position; the same 3 is expected in id_formapgto.
  f.cbFormaPagamento->setCurrentIndex(f.cbFormaPagamento->findData(3));
  confirmar(f);
  ASSERT_GT(Projeto.iIDCaixa, 0);
  // The payable must point at its cash item by session and item number, and must have no bank
  // movement.
  EXPECT_EQ(linhas(QStringLiteral("select ci.id_caixa = cp.id_caixa, ci.item = cp.itemcaixaitem, ci.tipo_movimento, "
                                  "ci.valor, ci.classificacao, ci.id_formapgto, cp.id_movimentocc is null "
                                  "from cpagar cp join caixaitem ci on ci.id_cpagar = cp.id_cpagar")),
            QStringLiteral("true|true|S|40|D|3|true"));
}

TEST_F(ContasPagarPagamentoTest, APayablePaidMeanwhileRefusesTheWhole) {
  const int a = pagar(50.0), b = pagar(30.0);
  TfrmContasPagarPagamento f(nullptr, {a, b}, 10);
  banco(f);
  // Matches the total, so the confirmation gets past the amount check and fails only when it meets
  // the changed row.
  f.edValorBanco->setValue(80.0);
  // A second terminal pays b first.
  auto outra = database().connect();
  // This runs on its own connection after the form has loaded its rows, so the form still shows b
  // as pending.
  outra->exec(QStringLiteral("update cpagar set id_situacao = 7, valor_pago = 30 where id_cpagar = $1"), {b});
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o pagamento das contas?")).answer(ui::Yes);
    EXPECT_ANY_THROW(f.btConfirmarClick());
  }
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from movimentocontacorrente")), QStringLiteral("0"));
  // Payable a was still payable, yet it stays pending too: the payment is written whole or not at
  // all.
  EXPECT_EQ(linhas(QStringLiteral("select id_situacao from cpagar where id_cpagar = ")+QString::number(a)), QStringLiteral("4"));
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente")), QStringLiteral("0"));
}

TEST_F(ContasPagarPagamentoTest, PaidReversedAndPaidAgainLinksTheLastMovement) {
  const int a = pagar(50.0);
  {
    TfrmContasPagarPagamento f(nullptr, {a}, 10);
    banco(f);
    f.edValorBanco->setValue(50.0);
    confirmar(f);
  }
  // The reversal: the opposite movement, the payable pending again.
  conn().execScript(QStringLiteral("update cpagar set id_situacao = 4, valor_pago = 0, data_pagamento = null, "
                                   "  id_movimentocc = null where id_cpagar = ") + QString::number(a));
  // The entry of 50 brings the balance from -50 back to 0, which the next check confirms before
  // the second payment.
  LancarMovimentoContaCorrente(conn(), 1, 1, 10, 50.0, QStringLiteral("E"), QStringLiteral("Estorno"),
                               QDateTime(QDate(2027, 3, 10), QTime(11, 0)), a, 0);
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente")), QStringLiteral("0"));
  {
    // A new form is needed so that the payable is loaded in its pending state again.
    TfrmContasPagarPagamento f(nullptr, {a}, 10);
    banco(f);
    f.edValorBanco->setValue(50.0);
    confirmar(f);
  }
  // Three movements now belong to the payable: payment, reversal, payment. The link must name the
  // newest "S" one, not the first payment that was reversed.
  EXPECT_EQ(linhas(QStringLiteral("select cp.id_movimentocc = (select max(id_movimento) from movimentocontacorrente "
                                  "  where id_cpagar = cp.id_cpagar and tipo_movimento = 'S'), "
                                  "(select count(*) from movimentocontacorrente where id_cpagar = cp.id_cpagar) "
                                  "from cpagar cp")),
            QStringLiteral("true|3"));
  EXPECT_EQ(linhas(QStringLiteral("select saldo from contacorrente")), QStringLiteral("-50"));
}

}  // namespace
