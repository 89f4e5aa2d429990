// Leaving the delivery order entry: save, confirm (through the real
// payments-only closing) and discard as tables over states and delivery
// dates, the schedule dialog, the close question, and a discard that leaves
// items, add-ons and stock as they were at opening.
#include <QLineEdit>

#include "delivery/TfrmAgendamentoDelivery.h"
#include "delivery/TfrmControleDeliveryFechamento.h"
#include "itens_venda_apoio.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "shell/Estoque.h"

namespace kvtest {
namespace {

// Every test starts with product 9501 priced at 40, ten units of it in sector 1, and a scripted
// payments closing already waiting. A test steers that closing through fechamentoConfirma and
// reads from fechamentoArgs how it was opened.
class SalvarPedidoTest : public ItensVendaFixture {
 protected:
  void SetUp() override {
    ItensVendaFixture::SetUp();
    produto({.id = 9501, .nome = QStringLiteral("PIZZA CALABRESA"), .preco = 40, .categoria = 7});
    estoque(9501, 1, 10);
    // Emptying formapgto first leaves DINHEIRO and CARTAO CREDITO as the only payment methods in
    // the table, so the script below can pay by card whatever earlier tests left there.
    conn().execScript(QStringLiteral(
        "delete from venda_pag_antecipado; delete from formapgto;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, id_conta, sit_001, invisivel) values"
        "  (1, 1, 'DINHEIRO', 1, false, null, 4, false), (2, 1, 'CARTAO CREDITO', 3, false, null, 4, false);"));
    // No kitchen tickets and no slip: what is asserted here is the order's state.
    GravarConfiguracaoBoolean(QStringLiteral("CKNAOIMPRIMIRCOZINHADELIVERY"), true);
    GravarGeralBoolean(QStringLiteral("NFCE_ANTECIPADO"), false);
    GravarOpcaoImprimir(QStringLiteral("DELIVERY"), false);
    // The real payments-only closing: the cashier pays what remains by card
    // and confirms, or cancels.
    fechamento = ModalScript::of<TfrmControleDeliveryFechamento>([this](TfrmControleDeliveryFechamento& f) {
      // Recorded before the branch, so a cancelled closing leaves its trace too. An empty list
      // therefore means the closing was never opened in this test.
      fechamentoArgs = {f.Venda().FIdVenda, f.venda_concluida};
      // Read through this when the dialog runs, not when the script is made, so a test can switch
      // the answer after SetUp and even between two orders.
      if (!fechamentoConfirma) {
        f.btCancelarClick();
        return f.FTag;
      }
      // An order with nothing left to pay goes straight to the confirm button; no payment of zero
      // is entered.
      const double restante = f.Venda().Valor(QStringLiteral("valor_restante"));
      if (restante > 0) {
        // The amount has to be in the edit before the method button is pressed, since that press
        // enters the payment.
        f.edValorPagamento->setText(txt::Format(QStringLiteral("%.2f"), {restante}));
        f.Venda().lista.btonclick(2);
      }
      f.btConfirmaClick();
      // FTag is read after the click, so the script returns whatever the button's handler left in
      // it.
      return f.FTag;
    });
  }
  // The script's lambda holds this fixture, so it is dropped before the base class takes its own
  // things down.
  void TearDown() override {
    fechamento.reset();
    ItensVendaFixture::TearDown();
  }

  // Adds the product through the form's own order object instead of by SQL, so stock moves as it
  // does for a cashier: the default 2 units at 40 make a total of 80 and take sector 1 from 10 to
  // 8.
  int itemCodigo(TfrmItensVenda& f, double qtde = 2) {
    return f.Pedido().InserirItemCodigo({.id_material = 9501, .quantidade = qtde, .valor_unit = 40, .valor_total = 40 * qtde});
  }
  // Joins state, waiting flag, save mode and schedule flag with bars, a null waiting flag counting
  // as 0. "8|1|true|false" is state 8, waiting, saved by the save button, not ticked for
  // scheduling.
  QString estado(int venda) {
    return linha(QStringLiteral("select sit_001, coalesce(flag_espera, 0), modo_salvar, flag_agendamento from venda"
                                " where ven_001 = %1").arg(venda));
  }

  // A new order (state 0) or an existing one in that state under the next id, open for editing.
  std::unique_ptr<TfrmItensVenda> pedidoNoEstado(int sit, int& id) {
    // A new order leaves id alone, so callers must ask the form for the number; an existing one
    // advances it, so no two table rows share an order. Starting from 300, the first existing
    // order is 301.
    if (sit == 0) return novoPedido(1, 0);
    pedido(++id, 1, sit, 0, 0);
    return abrirPedido(id, 1, false, 0);
  }

  // GoogleTest builds a fresh fixture for each test, so a test that sets this to false does not
  // affect the next one.
  bool fechamentoConfirma = true;
  QVariantList fechamentoArgs;
  std::unique_ptr<ModalScript> fechamento;
};

// Only an order still in state 0 gets a new state: 19 with a delivery date, 8 without. An existing
// one keeps its state even when dated, as the row in state 8 shows. The last column follows the
// tick box, not the date, so a dated but unticked order gives "19|1|true|false".
TEST_F(SalvarPedidoTest, SavingSetsTheStateOfANewOrderOnlyAndFlagsItWaiting) {
  const QDate amanha = app::agora().date().addDays(1);
  const struct {
    const char* caso;
    int sit;  // 0: a new order
    bool data;
    bool agendar;
    const char* esperado;
  } casos[] = {
      {"new, no date", 0, false, false, "8|1|true|false"},
      {"new, with a date", 0, true, false, "19|1|true|false"},
      {"new, ticked", 0, true, true, "19|1|true|true"},
      {"in production, with a date", 8, true, false, "8|1|true|false"},
      {"in transit", 6, false, false, "6|1|true|false"},
  };
  int id = 300;
  for (const auto& c : casos) {
    auto f = pedidoNoEstado(c.sit, id);
    // Taken from the form because id is not set for a new order, and kept for the query made after
    // the form has closed.
    const int venda = f->IdVenda();
    if (c.data) f->Pedido().r.data_agendamento = amanha;
    f->ckAgendar->setChecked(c.agendar);
    f->btSalvarClick();
    EXPECT_TRUE(f->Fechado()) << c.caso;
    EXPECT_EQ(estado(venda), QString::fromLatin1(c.esperado)) << c.caso;
  }
}

// Unlike saving, confirming can also move an existing order: a date turns state 6 into 19, and
// removing the date turns 19 into 8. Without a date, state 6 stays 6, so an order already on its
// way is not sent back to production. Waiting flag and save mode end as 0 and false.
TEST_F(SalvarPedidoTest, ConfirmingGivesTheStateByTheDeliveryDateAfterConfirmedPayments) {
  const QDate amanha = app::agora().date().addDays(1);
  const struct {
    const char* caso;
    int sit;
    bool data;
    bool agendar;
    const char* esperado;
  } casos[] = {
      {"new, no date", 0, false, false, "8|0|false|false"},
      {"new, dated, unticked", 0, true, false, "19|0|false|false"},
      {"in transit, no date", 6, false, false, "6|0|false|false"},
      {"in transit, dated", 6, true, true, "19|0|false|true"},
      {"scheduled, date removed", 19, false, false, "8|0|false|false"},
  };
  int id = 400;
  for (const auto& c : casos) {
    auto f = pedidoNoEstado(c.sit, id);
    const int venda = f->IdVenda();
    // Assigned in every row, with an empty date where none is wanted, so the "date removed" case
    // does not depend on what was loaded from the table.
    f->Pedido().r.data_agendamento = c.data ? amanha : QDate();
    f->ckAgendar->setChecked(c.agendar);
    f->btConfirmarClick();
    EXPECT_TRUE(f->Fechado()) << c.caso;
    EXPECT_EQ(estado(venda), QString::fromLatin1(c.esperado)) << c.caso;
    // The order number ties the recorded call to this row, so a closing left over from an earlier
    // order would not match.
    EXPECT_EQ(fechamentoArgs, (QVariantList{venda, false})) << c.caso;
  }
}

TEST_F(SalvarPedidoTest, PaymentsLeftUnconfirmedKeepTheStateAndTheFormOpen) {
  fechamentoConfirma = false;
  // The -1 in place of a fee opens the order as a pickup, which is why the row below has no
  // delivery fee and a true retirada_balcao.
  auto f = novoPedido(1, -1);
  const int venda = f->IdVenda();
  f->btConfirmarClick();
  EXPECT_FALSE(f->Fechado());
  // The pickup mark is written before the payments.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, b_taxa_entrega, retirada_balcao from venda where ven_001 = %1").arg(venda)),
            QStringLiteral("0|false|true"));
}

TEST_F(SalvarPedidoTest, AnOrderWithoutCustomerIsNeitherSavedNorConfirmed) {
  auto f = novoPedido(1, 0);
  const int venda = f->IdVenda();
  // The customer is removed in the table behind the open form, and the two buttons must still
  // notice it.
  ExecutaSQLTexto(QStringLiteral("update venda set cli_001 = null where ven_001 = %1").arg(venda));
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi informado o cliente!")).times(2);
  EXPECT_THROW(f->btSalvarClick(), ui::AbortException);
  // Both handlers stop by throwing, after one message each, hence times(2). The customer is
  // checked before the closing opens, so fechamentoArgs stays empty.
  EXPECT_THROW(f->btConfirmarClick(), ui::AbortException);
  EXPECT_TRUE(fechamentoArgs.isEmpty());
  EXPECT_EQ(estado(venda), QStringLiteral("0|0|false|false"));
}

// Items and add-ons are deleted, but the sale row stays, in state 2 with the cancelling user on
// it. Stock goes from 10 to 8 with the item and back to 10 with the discard.
TEST_F(SalvarPedidoTest, DiscardingANewOrderCancelsItAndGivesItsStockBack) {
  auto f = novoPedido(1, 0);
  const int venda = f->IdVenda();
  itemCodigo(*f);
  ExecutaSQLTexto(QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional)"
                                 " values (%1, 1, 1, 1)").arg(venda));
  EXPECT_DOUBLE_EQ(quantidadeSetor(9501, 1), 8);
  f->btCancelarClick();
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = %1").arg(venda)), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitemopcional where id_venda = %1").arg(venda)), 0);
  EXPECT_EQ(linha(QStringLiteral("select sit_001, cancelou_sistema, ifood_cancelado_automatico, usu_001_2, usu_001_3"
                                 " from venda where ven_001 = %1").arg(venda)),
            QStringLiteral("2|true|false|1|1"));
  EXPECT_DOUBLE_EQ(quantidadeSetor(9501, 1), 10);
  // The cancel button discards without asking; the question belongs to the close image and Escape.
  EXPECT_TRUE(dialogos->shown().empty());
}

// Stock runs 10, 8 after the earlier movement, 5 with the three units added here, and 8 again
// after the discard. Ending at 10 would mean that the movement made before the opening had been
// undone too.
TEST_F(SalvarPedidoTest, DiscardingAnExistingOrderPutsItsItemsAddOnsAndStockBackAsAtOpening) {
  pedido(500, 1, 8, 0, 80);
  itemPedido({.venda = 500, .item = 1, .produto = 9501, .qtde = 2, .preco = 40});
  ExecutaSQLTexto(QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional)"
                                 " values (500, 1, 1, 7)"));
  // Stock moved for the order before this opening stays moved.
  LancarMovimentoEstoque(conn(), {.idMaterial = 9501, .sTipoMovimento = QStringLiteral("S"), .dQuantidade = 2,
                                  .idVenda = 500, .idVendaItem = 1, .idSetor = 1});
  // The whole row is taken before the form opens, so a restore that loses or changes one column
  // fails the comparison.
  const QString antesItens = linha(QStringLiteral("select * from vendaitem where ven_001 = 500"));
  auto f = abrirPedido(500, 1, false, 0);
  itemCodigo(*f, 3);
  // Swaps the add-ons in the table while the form is open: 1:7 goes and 2:8 comes. Getting 1:7
  // back needs a copy made at opening, as the table no longer holds it.
  ExecutaSQLTexto(QStringLiteral("delete from vendaitemopcional where id_venda = 500;"
                                 "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional)"
                                 " values (500, 1, 2, 8)"));
  EXPECT_DOUBLE_EQ(quantidadeSetor(9501, 1), 5);
  f->btCancelarClick();
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(linha(QStringLiteral("select * from vendaitem where ven_001 = 500")), antesItens);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 500")), 1);
  EXPECT_EQ(valor(QStringLiteral("select string_agg(id_vendaitem || ':' || id_opcional, ',') from vendaitemopcional"
                                 " where id_venda = 500")),
            QStringLiteral("1:7"));
  EXPECT_DOUBLE_EQ(quantidadeSetor(9501, 1), 8);
  // Discarding changes to an existing order does not cancel it, in contrast to a new one, which
  // ends in state 2.
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 500")), 8);
}

TEST_F(SalvarPedidoTest, TheScheduleDialogRefusesThePastAndItsCancelDropsTheUnpostedChanges) {
  // The 30 seconds matter: 12:00 on the same day still counts as valid, so the comparison works on
  // whole minutes. A missing time is refused for the same day but accepted for a later one.
  const QDateTime meioDia(QDate(2026, 5, 9), QTime(12, 0, 30));
  const struct {
    QDate data;
    QTime hora;
    bool valida;
  } datas[] = {{QDate(), QTime(13, 0), false},          {QDate(2026, 5, 8), QTime(23, 59), false},
               {QDate(2026, 5, 9), QTime(11, 59), false}, {QDate(2026, 5, 9), QTime(12, 0), true},
               {QDate(2026, 5, 9), QTime(), false},       {QDate(2026, 5, 10), QTime(), true}};
  for (const auto& d : datas)
    EXPECT_EQ(TfrmAgendamentoDelivery::DataValida(d.data, d.hora, meioDia), d.valida) << d.data.toString().toStdString();

  const QDateTime agora = app::agora();

  auto f = novoPedido(1, 0);
  const int venda = f->IdVenda();
  const QDate amanha = agora.date().addDays(1);
  // One script serves both openings of the dialog; the counter tells the first, which fills it in,
  // from the second, which cancels.
  int vez = 0;
  auto script = ModalScript::of<TfrmAgendamentoDelivery>([&](TfrmAgendamentoDelivery& d) {
    if (vez++ == 0) {
      d.edData->setText(agora.date().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
      d.edHora->setText(QStringLiteral("10:00"));
      dialogos->expectMessage(QStringLiteral("Atenção"),
                              QStringLiteral("A Data de agendamento não pode ser menor que HOJE, verifique..."));
      d.btConfirmarClick();
      EXPECT_FALSE(d.Fechado());
      // A refused date is cleared, leaving just the separators of the edit mask, so it has to be
      // typed again.
      EXPECT_EQ(d.edData->text(), QStringLiteral("//"));
      d.edData->setText(amanha.toString(QStringLiteral("dd/MM/yyyy")));
      d.edHora->setText(QStringLiteral("19:30"));
      d.edObservacao->setText(QStringLiteral("PORTAO AZUL"));
      d.btConfirmarClick();
      EXPECT_TRUE(d.Fechado());
    } else {
      d.edData->setText(amanha.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
      d.btCancelarClick();
    }
    return 0;
  });
  f->btAgendarClick();
  EXPECT_EQ(f->Pedido().r.data_agendamento, amanha);
  EXPECT_EQ(f->Pedido().r.hora_agendamento, QTime(19, 30));
  EXPECT_EQ(f->Pedido().r.observacao, QStringLiteral("PORTAO AZUL"));
  // Nothing is written before the order is saved or confirmed.
  EXPECT_EQ(valor(QStringLiteral("select data_agendamento from venda where ven_001 = %1").arg(venda)), QStringLiteral("-"));
  f->btAgendarClick();
  // The cancel drops more than the date typed in the second opening: tomorrow's date from the
  // first one goes as well, because it had not been posted.
  EXPECT_FALSE(f->Pedido().r.data_agendamento.isValid());
  EXPECT_FALSE(f->btSalvar->isEnabled());
  // Confirming still works: the record is edited again first.
  f->Pedido().r.data_agendamento = amanha;
  f->btConfirmarClick();
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(venda)), 19);
}

// Each block owns its form, which is destroyed before the next order is opened. Cancel keeps the
// form open, Yes takes the same way as the confirm button, and No discards the order.
TEST_F(SalvarPedidoTest, TheCloseQuestionConfirmsDiscardsOrStays) {
  const QString pergunta = QStringLiteral("Esta venda não foi salva, gostaria de salvá-la?");
  {
    auto f = novoPedido(1, 0);
    dialogos->expectQuestion(pergunta).answer(ui::Cancel);
    f->cxImage1Click();
    EXPECT_FALSE(f->Fechado());
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(f->IdVenda())), 0);
  }
  {
    // Yes, and the payments are left unconfirmed: the form closes, the order stays new.
    fechamentoConfirma = false;
    auto f = novoPedido(1, 0);
    dialogos->expectQuestion(pergunta).answer(ui::Yes);
    f->cxImage1Click();
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(f->IdVenda())), 0);
  }
  {
    // Set back by hand, since all the blocks share one fixture.
    fechamentoConfirma = true;
    auto f = novoPedido(1, 0);
    dialogos->expectQuestion(pergunta).answer(ui::Yes);
    // Escape asks the same question as the close image; with the payments confirmed the new order
    // reaches state 8.
    int esc = Qt::Key_Escape;
    f->FormKeyDown(esc, Qt::NoModifier);
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(f->IdVenda())), 8);
  }
  {
    auto f = novoPedido(1, 0);
    dialogos->expectQuestion(pergunta).answer(ui::No);
    f->cxImage1Click();
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(f->IdVenda())), 2);
  }
  {
    // Nothing asked in view mode.
    pedido(600, 1, 8, 0, 0);
    // The third argument opens the order for viewing only.
    auto f = abrirPedido(600, 1, true, 0);
    f->cxImage1Click();
    EXPECT_TRUE(f->Fechado());
  }
}

// The title strip's close image runs the form's own closing, question included.
TEST_F(SalvarPedidoTest, TheCloseImageAsksBeforeClosingAnUnsavedOrder) {
  auto f = novoPedido(1, 0);
  dialogos->expectQuestion(QStringLiteral("Esta venda não foi salva, gostaria de salvá-la?")).answer(ui::Cancel);
  // Emits the signal instead of calling the handler, so the test also fails if the image is not
  // connected to it.
  emit f->cxImage1->clicked();
  EXPECT_FALSE(f->Fechado());
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(f->IdVenda())), 0);
}

}  // namespace
}  // namespace kvtest
