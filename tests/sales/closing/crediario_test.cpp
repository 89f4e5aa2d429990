// The credit dialog of a sale on account: the balance line, the split by the
// payment term, the due-day rules, its refusals, the unshown call the
// delivery closings make, and the closing reading the plan it returns.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "EdicaoGrade.h"
#include "FechamentoFixture.h"
#include "platform/app/Clock.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/closing/TfrmVendaFiadoCrediarioPlano.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

using Crediario = TfrmVendaFiadoCrediarioPlano;

// Fixes the day at 15 April 2027 and rebuilds sale, customer and terms, so the due dates can be
// written out as constants. The tests call the dialog's methods directly and compare the whole
// plan as text.
class CrediarioTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    Projeto.iEmp = 1;
    // The clock lambda reads hoje through this, so it must be taken out in TearDown before the
    // fixture is destroyed.
    app::setClock([this] { return QDateTime(hoje, QTime(20, 0)); });
    // Term 1 is inactive (3) though it has the lowest id. Term 2 is the first active one (4) and
    // has no due day, and term 3 has due day 31. Customer control starts off, so MARIA's own due
    // day 10 plays no part until a test turns it on.
    conn().execScript(QStringLiteral(
        "delete from venda; delete from condicaopagamento; delete from condicaopagamentoparcela; "
        "delete from clientes where cli_001 > 0;"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029) values (700, 1, 'B', 0, 31);"
        "insert into clientes (cli_001, emp_001, cli_002, sit_001, saldo_atual, limite_credito, b_limite_fiado, "
        "  dia_vencimento) values (10, 1, 'MARIA', 4, 0, 500, true, 10);"
        "insert into condicaopagamento values (2, 1, '30/60/90', 4, 3, 30, 0, false), "
        "  (1, 1, 'INATIVA', 3, 1, 30, 0, false), (3, 1, 'DIA 31', 4, 2, 30, 31, false);"
        "insert into condicaopagamentoparcela values (2, 1, 1, 30), (2, 1, 2, 60), (2, 1, 3, 90), "
        "  (3, 1, 1, 30), (3, 1, 2, 60), (1, 1, 1, 30);"
        "update empresas set b_utiliza_controle_cliente = false where emp_001 = 1;"));
  }
  void TearDown() override {
    app::setClock({});
    DbTest::TearDown();
  }
  static QStringList plano(TfrmVendaFiadoCrediario& f) {
    QStringList l;
    // Each line reads "document|due date|amount|balance line". Amounts print in their shortest
    // form, so 50.00 appears as 50.
    for (const ParcelaFiado& p : LerParcelasFiado(f))
      l << QStringLiteral("%1|%2|%3|%4")
               .arg(p.documento, p.vencimento.toString(Qt::ISODate))
               .arg(p.valor)
               .arg(p.parcela_saldo_cliente ? QStringLiteral("true") : QStringLiteral("false"));
    return l;
  }
  QDate hoje = QDate(2027, 4, 15);
};

TEST_F(CrediarioTest, SplitsByTheTermsDaysAfterAnEmptyBalanceLine) {
  // The customer is given, so the search button is disabled. 100 / 3 is rounded to 33.33, and the
  // last instalment takes the remaining cent as 33.34. The dates are 30, 60 and 90 calendar days
  // on, so 60 days fall on 14 June and not on the 15th.
  Crediario f(nullptr, 700, 10, 100.00);
  EXPECT_EQ(f.cbCondicao->currentText(), QStringLiteral("30/60/90"));  // the first active term
  EXPECT_EQ(f.edDocumento->text(), QStringLiteral("31"));
  EXPECT_FALSE(f.btBuscaCliente->isEnabled());
  f.FormShow();
  EXPECT_EQ(plano(f), (QStringList{QStringLiteral("Saldo do cliente|2027-04-15|0|true"),
                                   QStringLiteral("31-1|2027-05-15|33.33|false"),
                                   QStringLiteral("31-2|2027-06-14|33.33|false"),
                                   QStringLiteral("31-3|2027-07-14|33.34|false")}));
  f.btConfirmaClick();
  EXPECT_EQ(f.Tag, 1);
  EXPECT_TRUE(f.Fechado());
}

// "Gerar Parcelas" builds the plan again from the term now chosen; with
// "Lançamento Avulso?" the term is put aside and the operator adds, edits in
// the grid and removes instalments, the balance line staying.
TEST_F(CrediarioTest, GerarParcelasAndTheInstalmentsByHand) {
  Crediario f(nullptr, 700, 10, 100.00);
  f.resize(1366, 768);
  f.FormShow();
  EXPECT_EQ(f.cdsParcelasFiado.RecordCount(), 4);
  EXPECT_FALSE(f.btIncluirParcela->isEnabled());
  f.cbCondicao->setCurrentIndex(f.cbCondicao->findText(QStringLiteral("DIA 31")));
  EXPECT_EQ(f.edDiaVencimento->text(), QStringLiteral("31"));
  EXPECT_EQ(f.cdsParcelasFiado.RecordCount(), 4);  // only the button builds it again
  f.btGerarParcelas->click();
  // A due day replaces the term's 30 and 60 days. Day 31 becomes 30 in April, which is still ahead
  // of the 15th, and the second date is one month after that, 30 May and not 31 May.
  EXPECT_EQ(plano(f), (QStringList{QStringLiteral("Saldo do cliente|2027-04-15|0|true"),
                                   QStringLiteral("31-1|2027-04-30|50|false"),
                                   QStringLiteral("31-2|2027-05-30|50|false")}));

  // Ticking the box throws the generated plan away and leaves the balance line with one instalment
  // for the full 100.
  f.ckLancamentoAvulso->setChecked(true);
  EXPECT_FALSE(f.cbCondicao->isEnabled());
  EXPECT_FALSE(f.btGerarParcelas->isEnabled());
  EXPECT_EQ(plano(f), (QStringList{QStringLiteral("Saldo do cliente|2027-04-15|0|true"),
                                   QStringLiteral("31-1|2027-05-15|100|false")}));
  // Lowering the instalment to 60 leaves 40 uncovered, which is the amount the add button proposes
  // next.
  ASSERT_TRUE(kvtest::EditarCelula(*f.grdParcelas, 1, QStringLiteral("valor"), QStringLiteral("60,00")));
  f.btIncluirParcela->click();  // the 40.00 still missing, a month after the last one
  ASSERT_TRUE(kvtest::EditarCelula(*f.grdParcelas, 2, QStringLiteral("vencimento"), QStringLiteral("20/06/2027")));
  EXPECT_EQ(f.lbTotalParcelas->text(), QStringLiteral("R$ 100,00"));
  EXPECT_EQ(plano(f), (QStringList{QStringLiteral("Saldo do cliente|2027-04-15|0|true"),
                                   QStringLiteral("31-1|2027-05-15|60|false"),
                                   QStringLiteral("31-2|2027-06-20|40|false")}));
  f.btIncluirParcela->click();  // nothing missing: a zero instalment, refused at confirm
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Foi informada parcela de valor zero!"));
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, 0);
  }
  // The button removes the row the dataset stands on, so the cursor is moved first. Last() selects
  // the zero instalment; First() selects the balance line, where the removal has no effect and the
  // count stays at 3.
  f.cdsParcelasFiado.Last();
  f.btExcluirParcela->click();  // the current (last) one
  f.cdsParcelasFiado.First();
  f.btExcluirParcela->click();  // the balance line stays
  EXPECT_EQ(f.cdsParcelasFiado.RecordCount(), 3);
  f.btConfirmaClick();
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(plano(f).size(), 3);
}

TEST_F(CrediarioTest, TheBalanceLine) {
  struct Caso {
    double saldo;
    QStringList esperado;
  };
  // A credit of 40 is used up first and leaves 60, three times 20. A credit of 150 is used only up
  // to the 100 of the sale, so no instalment remains. A debt of 20 is not added to the plan: the
  // line shows 0 and the full 100 is split.
  const Caso casos[] = {
      {40.00,
       {QStringLiteral("Saldo do cliente|2027-04-15|40|true"), QStringLiteral("31-1|2027-05-15|20|false"),
        QStringLiteral("31-2|2027-06-14|20|false"), QStringLiteral("31-3|2027-07-14|20|false")}},
      {150.00, {QStringLiteral("Saldo do cliente|2027-04-15|100|true")}},
      {-20.00,
       {QStringLiteral("Saldo do cliente|2027-04-15|0|true"), QStringLiteral("31-1|2027-05-15|33.33|false"),
        QStringLiteral("31-2|2027-06-14|33.33|false"), QStringLiteral("31-3|2027-07-14|33.34|false")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.saldo);
    conn().exec(QStringLiteral("update clientes set saldo_atual = $1 where cli_001 = 10"), {c.saldo});
    Crediario f(nullptr, 700, 10, 100.00);
    f.FormShow();
    EXPECT_EQ(plano(f), c.esperado);
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, 1);
  }
  // An edit of the balance line's value is undone.
  conn().exec(QStringLiteral("update clientes set saldo_atual = 40 where cli_001 = 10"));
  Crediario f(nullptr, 700, 10, 100.00);
  f.FormShow();
  f.cdsParcelasFiado.First();
  // Edit, change and Post are the steps a grid edit goes through. The value is put back to 40 by
  // the time Post returns, so the balance line always agrees with the customer's balance.
  f.cdsParcelasFiado.Edit();
  f.cdsParcelasFiado.FieldByName(QStringLiteral("valor")).setAsFloat(55.0);
  f.cdsParcelasFiado.Post();
  EXPECT_DOUBLE_EQ(f.cdsParcelasFiado.FieldByName(QStringLiteral("valor")).AsFloat(), 40.0);
}

TEST_F(CrediarioTest, TheDueDayOfTheTermAndOfTheCustomer) {
  // With term 2 inactive the first active term is the one with due day 31.
  conn().execScript(QStringLiteral("update condicaopagamento set id_situacao = 3 where id_condicaopagamento = 2"));
  {
    Crediario f(nullptr, 700, 10, 100.00);
    EXPECT_EQ(f.DiaVencimento(), 31);
    f.FormShow();
    EXPECT_EQ(plano(f), (QStringList{QStringLiteral("Saldo do cliente|2027-04-15|0|true"),
                                     QStringLiteral("31-1|2027-04-30|50|false"),
                                     QStringLiteral("31-2|2027-05-30|50|false")}));
  }
  // With customer control the customer's day replaces the term's; the 10th has passed.
  conn().execScript(QStringLiteral("update empresas set b_utiliza_controle_cliente = true where emp_001 = 1"));
  Crediario f(nullptr, 700, 10, 100.00);
  EXPECT_EQ(f.DiaVencimento(), 10);
  f.FormShow();
  // Day 10 is already past on 15 April, so the first instalment moves to 10 May and the second
  // follows a month later.
  EXPECT_EQ(plano(f), (QStringList{QStringLiteral("Saldo do cliente|2027-04-15|0|true"),
                                   QStringLiteral("31-1|2027-05-10|50|false"),
                                   QStringLiteral("31-2|2027-06-10|50|false")}));
}

TEST_F(CrediarioTest, TheRefusalsKeepTheDialogOpen) {
  {
    Crediario f(nullptr, 700, 0, 100.00);  // no customer
    EXPECT_TRUE(f.btBuscaCliente->isEnabled());
    ScriptedDialogs d;
    // Expected twice: once when showing finds no customer to build a plan for, and once when
    // confirming.
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente não informado!")).times(2);
    f.FormShow();
    EXPECT_TRUE(f.cdsParcelasFiado.IsEmpty());
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, 0);
  }
  {
    // MARIA owes 450 and this sale adds 100, which makes 550 against a limit of 500. The debt
    // gives no credit to use, so the whole sale counts towards the limit.
    conn().execScript(QStringLiteral("update clientes set saldo_atual = -450 where cli_001 = 10"));
    Crediario f(nullptr, 700, 10, 100.00);
    f.FormShow();
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("O cliente MARIA não possui saldo suficente!\r\nSaldo: -R$ 450,00\r\nLimite: R$ 500,00"));
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, 0);
    // The cases below need a customer within the limit, or this refusal would come up in place of
    // theirs.
    conn().execScript(QStringLiteral("update clientes set saldo_atual = 0 where cli_001 = 10"));
  }
  struct Caso {
    double valor;
    const char* mensagem;
  };
  // 33.00 in place of 33.34 makes the instalments add up to 99.66 and not 100. For the zero case
  // the 33.34 moves to the instalment before it, 33.33 + 33.34 = 66.67, so the sum still matches
  // and the zero value alone causes the refusal.
  const Caso casos[] = {{33.00, "O valor das parcelas é diferente do valor do crediário!"},
                        {0.00, "Foi informada parcela de valor zero!"}};
  for (const Caso& c : casos) {
    Crediario f(nullptr, 700, 10, 100.00);
    f.FormShow();
    f.cdsParcelasFiado.Last();
    // Read before the edit, because the row's own value is overwritten below.
    const double ultimo = f.cdsParcelasFiado.FieldByName(QStringLiteral("valor")).AsFloat();
    f.cdsParcelasFiado.Edit();
    f.cdsParcelasFiado.FieldByName(QStringLiteral("valor")).setAsFloat(c.valor);
    f.cdsParcelasFiado.Post();
    if (c.valor == 0.00) {  // the sum kept: the amount moved to another instalment
      f.cdsParcelasFiado.Prior();
      f.cdsParcelasFiado.Edit();
      f.cdsParcelasFiado.FieldByName(QStringLiteral("valor")).setAsFloat(
          f.cdsParcelasFiado.FieldByName(QStringLiteral("valor")).AsFloat() + ultimo);
      f.cdsParcelasFiado.Post();
    }
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, 0);
    EXPECT_FALSE(f.Fechado());
  }
}

TEST_F(CrediarioTest, WithoutACustomerTheSearchPicksOneAndBuildsThePlan) {
  Crediario f(nullptr, 700, 0, 90.00);
  {
    // Showing without a customer reports it at once. The expectation has its own scope so that it
    // is checked before the search begins.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente não informado!"));
    f.FormShow();
  }
  QVariant escolha = 10;
  kvtest::ModalScript modal([&](QDialog& d) {
    auto& b = dynamic_cast<TfrmBuscaRegistro&>(d);
    // The row has to be found in the search result before it can be confirmed; if customer 10 is
    // not listed the search counts as cancelled and the checks below fail.
    if (!b.qrBusca->Locate(QStringLiteral("cli_001"), escolha)) return 0;
    b.btConfirmaClick();
    return 1;
  });
  f.btBuscaClienteClick();
  EXPECT_EQ(f.id_cliente, 10);
  EXPECT_EQ(f.lbNomeCliente->text(), QStringLiteral("MARIA"));
  // The plan is built as soon as the customer is picked: the balance line and three instalments of
  // 30, with no second FormShow.
  EXPECT_EQ(plano(f).size(), 4);
  f.btConfirmaClick();
  EXPECT_EQ(f.Tag, 1);
}

TEST_F(CrediarioTest, TheUnshownCallOfTheDeliveryClosings) {
  // The dialog is created by name, so the registration has to come first. The arguments go by
  // position: sale, customer, amount.
  RegistrarFormulariosFechamento();
  auto forma = CriarFormulario(QStringLiteral("TfrmVendaFiadoCrediario"), nullptr, {700, 10, 60.00});
  auto* f = dynamic_cast<TfrmVendaFiadoCrediario*>(forma.get());
  ASSERT_NE(f, nullptr);
  // The customer box is locked before FormShow. Showing and confirming are then two plain calls,
  // with no modal run and no operator, and the plan is read from the dialog afterwards.
  f->edCodCliente->setEnabled(false);
  f->FormShow();
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(plano(*f), (QStringList{QStringLiteral("Saldo do cliente|2027-04-15|0|true"),
                                    QStringLiteral("31-1|2027-05-15|20|false"),
                                    QStringLiteral("31-2|2027-06-14|20|false"),
                                    QStringLiteral("31-3|2027-07-14|20|false")}));
}

// The closing opens the registered dialog, which builds its plan when shown;
// the receivables written are its instalments.
class CrediarioNoFechamentoTest : public kvtest::FechamentoTest {};

TEST_F(CrediarioNoFechamentoTest, TheClosingReadsThePlan) {
  // One term of two instalments and a credit of 10 for the customer, so the plan for a sale of 90
  // has a balance line and two amounts of 40.
  conn().execScript(QStringLiteral(
      "delete from condicaopagamento; delete from condicaopagamentoparcela;"
      "insert into condicaopagamento values (2, 1, '30/60', 4, 2, 30, 0, false);"
      "insert into condicaopagamentoparcela values (2, 1, 1, 30), (2, 1, 2, 60);"
      "update clientes set saldo_atual = 10 where cli_001 = 10;"));
  // The replacement keeps the positional arguments of the registered form: sale, customer, amount.
  // It builds the real dialog, so the plan the closing reads is a real one.
  SubstituirFormulario(QStringLiteral("TfrmVendaFiadoCrediario"),
                       [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                         return std::make_unique<Crediario>(owner, a.value(0).toInt(), a.value(1).toInt(),
                                                            a.value(2).toDouble());
                       });
  // The handler only confirms and returns Tag, which is 1 when the plan is accepted. The closing
  // takes that as the modal result.
  modal->setHandler([](QDialog& d) {
    auto& c = dynamic_cast<Crediario&>(d);
    c.btConfirmaClick();
    return c.Tag;
  });
  ScriptedDialogs dialogos;
  // The customer step of the closing is answered with customer 10, as a sale on account is refused
  // without a customer.
  passos.Alterar1Click = [] { return 10; };
  pagar(kvtest::kFiado, 90);
  fechar();
  // 10.00 from the balance (no receivable), 80.00 in two instalments.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(documento || ':' || valor || ':' || data_vencimento, ' ' "
                                 "order by documento) from creceber where id_venda = 700")),
            QStringLiteral("31-1:40:2026-06-09 31-2:40:2026-07-09"));
}

}  // namespace
