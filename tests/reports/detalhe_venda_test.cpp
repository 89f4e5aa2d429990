// The sale detail against the real server: the heading of a table sale, of a
// delivery with courier and guide and of an online order paid in advance;
// the amounts (a commission hides the addition); the observation and add-on
// lines under their item; the cancelled items or their absence; payments by
// channel.
#include <gtest/gtest.h>

#include "QtApp.h"
#include "TestDatabase.h"
#include "reports/forms/TfrmItensVendaHist.h"

namespace {

// The script clears the tables it fills, because the tests expect exact lists. Sale 301 is a table
// sale with a cancelled third item, 302 a delivery with a commission, and 303 an open order
// without a customer. The cash row of 99 belongs to sale 999 and must not show up among the
// payments of 301.
const char* kDados = R"SQL(
  delete from venda; delete from vendaitem; delete from vendaitemopcional; delete from venda_pag_antecipado;
  delete from caixaitem; delete from clientes; delete from opcional; delete from usuarios where usu_001 >= 50;
  delete from formapgto where for_001 in (911, 912, 913);
  delete from materiais where mat_001 in (71, 72);
  insert into usuarios (usu_001, usu_002, sit_001) values (50, 'CAIXA ANA', 4), (51, 'GARCOM BIA', 4),
    (52, 'MOTO JOAO', 4), (53, 'GUIA LUIZ', 4), (54, 'GERENTE RUI', 4);
  insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, sit_001) values
    (911, 1, 'DINHEIRO', 1, false, 4), (912, 1, 'DEBITO', 4, false, 4), (913, 1, 'PIX APP', 12, false, 4);
  insert into materiais (mat_001, emp_001, mat_003) values (71, 1, 'PIZZA GRANDE'), (72, 1, 'REFRIGERANTE');
  insert into clientes (cli_001, emp_001, cli_002, cep_004, cli_008, cep_003, cidade_desc, uf) values
    (1, 1, 'MARIA SOUZA', 'RUA DAS FLORES', '10', 'CENTRO', 'SANTOS', 'SP'),
    (2, 1, 'JOSE SEM BAIRRO', 'AV BRASIL', '200', null, null, null);
  insert into opcional (id_opcional, descricao, valor, id_empresa) values (1, 'BORDA CATUPIRY', 8, 1), (2, 'BACON', 5, 1);
  insert into venda (ven_001, emp_001, ven_024, sit_001, canal, ven_004, data_fechamento_novo, ven_009, ven_008,
                     desconto_total, valor_comissao, troco_novo, cli_001, usu_001_1, id_garcom_abertura,
                     id_entregador, id_guia, ven_027, id_ifood_novo) values
    (301, 1, 'M', 1, 0, '2026-12-19 20:30:00', '2026-12-19 22:10:00', 61.5, 4.5, 2, null, 3.5, 1, 50, 51,
     null, null, null, null),
    (302, 1, 'D', 1, 1, '2026-12-19 19:05:00', '2026-12-19 19:50:00', 40, 4, 0, 3, 0, 2, 50, null, 52, 53,
     'CLIENTE DESISTIU', '8A1F'),
    (303, 1, 'C', 1, 2, '2026-12-19 18:00:00', null, 12, 0, 0, 0, 0, null, 50, null, null, null, null, 'VM-77');
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, ite_006, sit_001, gar_001,
                         data_hora_lancamento, id_usuario_cancelamento, data_cancelamento, justificativa_cancelamento) values
    (301, 1, 1, 71, 1, 50, 50, 'SEM CEBOLA', 4, 51, '2026-12-19 20:35:00', null, null, null),
    (301, 1, 2, 72, 2, 4.5, 9, null, 4, 51, '2026-12-19 20:36:00', null, null, null),
    (301, 1, 3, 72, 1, 4.5, 4.5, null, 2, 51, '2026-12-19 20:37:00', 54, '2026-12-19 21:00:00', 'LANCADO ERRADO'),
    (302, 1, 1, 71, 1, 40, 40, null, 4, null, '2026-12-19 19:05:00', null, null, null),
    (303, 1, 1, 72, 2, 6, 12, null, 4, null, '2026-12-19 18:00:00', null, null, null);
  insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional) values (301, 1, 1, 2), (301, 1, 1, 1);
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, classificacao) values
    (5, 1, 1, 'E', 40, 911, 301, 'V'), (5, 1, 2, 'E', 21.5, 912, 301, 'V'), (5, 1, 3, 'E', 99, 911, 999, 'V');
  insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor) values (302, 1, 913, 44), (303, 1, 913, 12);
)SQL";

// Every test starts from the same three sales, builds its own form for one of them and reads the
// result from the form's labels, grids and queries through the static helpers below.
class DetalheVendaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Qt needs a QApplication before the first widget is constructed, and the form is made of
    // widgets.
    kvtest::ensureQApplication();
    conn().execScript(QString::fromUtf8(kDados));
  }
  // Returns the heading labels in a fixed order. The expected lists are compared by position, so a
  // label added or moved here must be moved in the tests too.
  static QStringList cabecalho(TfrmItensVendaHist& f) {
    return {f.lbVenda->text(),    f.lbFeitoEm->text(),    f.lbFechamento->text(),
            f.lbTipoCanal->text(), f.lbCliente->text(),    f.lbEndereco->text(),
            f.lbGuia->text(),     f.lbEntregador->text(), f.lbMotivoCancelamento->text()};
  }
  // The order is subtotal, discount, addition, total, change, commission, as formatted text, so
  // the comparison covers decimal commas and two places as well.
  static QStringList valores(TfrmItensVendaHist& f) {
    return {f.lbSubTotal->text(), f.lbDesconto->text(), f.lbAcrescimo->text(),
            f.lbTotal->text(),    f.lbTroco->text(),    f.lbComissao->text()};
  }
  // Walks the payment query to its end and leaves it there. A test that wants to read a payment
  // row afterwards has to call First() again. QString::number ignores the locale, hence "21.5"
  // with a point here while the labels show commas.
  static QStringList pagamentos(TfrmItensVendaHist& f) {
    QStringList r;
    db::Query& q = *f.qrPgtos;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName("desc_forma").AsString() + "=" + QString::number(q.FieldByName("valor").AsFloat());
    return r;
  }
  // Each item and, indented, the lines beneath it.
  static QStringList itens(TfrmItensVendaHist& f) {
    QStringList r;
    for (int i = 0; i < f.cxGridItens->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = f.cxGridItens->topLevelItem(i);
      QStringList cols;
      // The six columns are name, quantity, unit price, line amount, time of entry and waiter.
      // Lines beneath an item fill just the name and the amount column, which is why the inner
      // loop reads columns 0 and 3.
      for (int c = 0; c < 6; ++c) cols << it->text(c);
      r << cols.join('|');
      for (int j = 0; j < it->childCount(); ++j) r << "  " + it->child(j)->text(0) + "|" + it->child(j)->text(3);
    }
    return r;
  }
};

TEST_F(DetalheVendaTest, ATableSaleWithObservationAddOnsCancelledItemAndCashPayments) {
  // The caller hands over the sale number and its total. The title is checked before FormShow, so
  // it has to be set during construction.
  TfrmItensVendaHist f(nullptr, 301, 61.5);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Itens da Venda"));
  // The form is never shown on screen, so the test calls the show handler itself to load the sale.
  f.FormShow();
  // The two blanks after each full stop belong to the text. The online order number follows them
  // in the "Feito em" line and is empty here, as are the guide, the courier and the cancellation
  // reason.
  EXPECT_EQ(cabecalho(f), (QStringList{"Venda: 301", "Feito em 19/12/26 20:30.  ", "Fechamento: 19/12/26 22:10.  ",
                                       "Tipo: Mesa    Canal: Desktop", "MARIA SOUZA",
                                       "RUA DAS FLORES 10 Bairro: CENTRO Cidade: SANTOS SP", "Guia: ", "Entregador: ",
                                       "Motivo Cancelamento: "}));
  // The subtotal is 50 + 9 = 59; the cancelled 4.50 stays out. Then 59 - 2 discount + 4.50
  // addition = 61.50. The commission is null in the database and must appear as 0,00.
  EXPECT_EQ(valores(f), (QStringList{"59,00", "2,00", "4,50", "61,50", "3,50", "0,00"}));
  // The observation comes before the add-ons and carries an amount of 0,00. BACON has id 2 and
  // BORDA CATUPIRY id 1, so the add-ons are not sorted by id. The cancelled soft drink must not be
  // listed.
  EXPECT_EQ(itens(f), (QStringList{"PIZZA GRANDE|1|50,00|50,00|19/12/26 20:35|GARCOM BIA", "  Obs: SEM CEBOLA|0,00",
                                   "  Opc: BACON|5,00", "  Opc: BORDA CATUPIRY|8,00",
                                   "REFRIGERANTE|2|4,50|9,00|19/12/26 20:36|GARCOM BIA"}));
  // 40 + 21.50 covers the total of 61.50. Both rows come from the cash session entries of this
  // sale.
  EXPECT_EQ(pagamentos(f), (QStringList{"DINHEIRO=40", "DEBITO=21.5"}));
  // The helper has just run the query past its last row, so it must be rewound. The flag is true
  // for DINHEIRO (sfi_codigo 1) and false for DEBITO (sfi_codigo 4).
  f.qrPgtos->First();
  EXPECT_TRUE(f.qrPgtos->FieldByName("flag_dinheiro").AsBoolean());
  f.qrPgtos->Next();
  EXPECT_FALSE(f.qrPgtos->FieldByName("flag_dinheiro").AsBoolean());

  f.imgCanceladosClick();
  // With at least one cancelled item the click brings up the grid; the third test covers the other
  // page. This is an ASSERT, like the count below, because the cell checks after it need that one
  // row.
  ASSERT_EQ(f.pgItens->currentWidget(), f.cxGridCancelados);
  ASSERT_EQ(f.qrItemCanc->RecordCount(), 1);
  // Columns 6 to 8 tell who cancelled, when and why. User 54 cancelled the item while user 51 had
  // entered it, so mixing up the two user columns would fail here.
  EXPECT_EQ(f.cxGridCancelados->gridModel()->cellText(0, 6), QStringLiteral("GERENTE RUI"));
  EXPECT_EQ(f.cxGridCancelados->gridModel()->cellText(0, 7), QStringLiteral("19/12/26 21:00"));
  EXPECT_EQ(f.cxGridCancelados->gridModel()->cellText(0, 8), QStringLiteral("LANCADO ERRADO"));
  f.imgItensClick();
  EXPECT_EQ(f.pgItens->currentWidget(), f.cxGridItens);
}

// The customer has no district, city or state, so the address must end after the number, without
// the words "Bairro:" and "Cidade:" that the first test expects.
TEST_F(DetalheVendaTest, ADeliveryWithCourierAndGuideWhereTheCommissionHidesTheAddition) {
  TfrmItensVendaHist f(nullptr, 302, 44);
  f.FormShow();
  EXPECT_EQ(cabecalho(f), (QStringList{"Venda: 302", "Feito em 19/12/26 19:05.  8A1F", "Fechamento: 19/12/26 19:50.  ",
                                       "Tipo: Delivery    Canal: Ifood", "JOSE SEM BAIRRO", "AV BRASIL 200",
                                       "Guia: GUIA LUIZ", "Entregador: MOTO JOAO",
                                       "Motivo Cancelamento: CLIENTE DESISTIU"}));
  // The sale holds 40 in ven_009 and 4 in ven_008, and its total is 44. Because a commission of 3
  // is recorded, the addition shows 0,00 instead of 4,00, so the labels do not add up to the total
  // here.
  EXPECT_EQ(valores(f), (QStringList{"40,00", "0,00", "0,00", "44,00", "0,00", "3,00"}));
  EXPECT_EQ(pagamentos(f), QStringList{"PIX APP=44"});  // the advance payments of an online order
}

// This sale has neither a customer nor a closing time, and its type 'C' has no name of its own on
// the form, so the test pins down what the labels show when data is absent.
TEST_F(DetalheVendaTest, AnOnlineOrderSlipPaidInAdvanceWithoutCancelledItems) {
  TfrmItensVendaHist f(nullptr, 303, 12);
  f.FormShow();
  EXPECT_EQ(f.lbTipoCanal->text(), QStringLiteral("Tipo: Não Definido    Canal: Zandri Web"));
  EXPECT_EQ(f.lbFeitoEm->text(), QStringLiteral("Feito em 19/12/26 18:00.  VM-77"));
  // A null closing time leaves just the date out; the fixed text around it stays.
  EXPECT_EQ(f.lbFechamento->text(), QStringLiteral("Fechamento: .  "));
  // Without a customer a single blank remains of the address, so the label is not quite empty.
  EXPECT_EQ(f.lbEndereco->text(), QStringLiteral(" "));
  EXPECT_EQ(pagamentos(f), QStringList{"PIX APP=12"});
  f.imgCanceladosClick();
  // When nothing was cancelled the pages switch to a label with a message rather than to an empty
  // grid.
  EXPECT_EQ(f.pgItens->currentWidget(), f.lbSemCancelados);
  EXPECT_EQ(f.lbSemCancelados->text(), QStringLiteral("Não existe itens cancelados!"));
}

}  // namespace
