// The pre-bill forms: the data sets of a table sale and of an order slip,
// grouped and not, with add-ons, prepayments and fraction parts, what the
// table layout prints from them, and a bill that does not reach the printer.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "QtApp.h"
#include "VendaMesaFixture.h"
#include "platform/db/MemTable.h"
#include "printing/CupomVenda.h"
#include "sales/tables/PreContaMesa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

// Sale 700 on table 3 is the starting point of each test here, and the quantities and amounts they
// expect come from SetUp. A changed price or quantity there moves the lines, the add-on texts and
// the totals of several tests at once.
class PreContaTest : public kvtest::VendaMesaFixture {
 protected:
  void SetUp() override {
    VendaMesaFixture::SetUp();
    kvtest::ensureQApplication();
    produto(9501, QStringLiteral("CERVEJA"), 10);
    produto(9502, QStringLiteral("COMBO"), 30);
    produto(9503, QStringLiteral("CALABRESA"), 40);
    produto(9504, QStringLiteral("MUSSARELA"), 36);
    produto(9505, QStringLiteral("BACON"), 3);
    mesa({.id = 3, .nome = QStringLiteral("VARANDA 3")});
    // The total starts at 0 because fn_calcula_total_venda fills it in once the items exist. The
    // 15 in antecipado matches the prepayment row written at the end of SetUp; change both
    // together.
    venda({.id = 700, .mesa = 3, .total = 0, .pessoas = 2, .antecipado = 15});
    // 1-3: the same beer at the same price, item 2 with an add-on; 4: a package
    // part; 5: cancelled; 6-7: a half-and-half pizza with an add-on on 6.
    item({.venda = 700, .item = 1, .produto = 9501, .qtde = 1, .preco = 10});
    item({.venda = 700, .item = 2, .produto = 9501, .qtde = 2, .preco = 10});
    item({.venda = 700, .item = 3, .produto = 9501, .qtde = 1, .preco = 10});
    item({.venda = 700, .item = 4, .produto = 9502, .qtde = 1, .preco = 30});
    item({.venda = 700, .item = 5, .produto = 9501, .qtde = 1, .preco = 10, .situacao = 2});
    // The two halves each carry their full price with quantity 0.5, so they come to 20 and 18, 38
    // for the pizza.
    item({.venda = 700, .item = 6, .produto = 9503, .qtde = 0.5, .preco = 40});
    item({.venda = 700, .item = 7, .produto = 9504, .qtde = 0.5, .preco = 36});
    // The marks that the item helper is not given here are set afterwards in SQL. The total is
    // worked out last, when the items are in place: 10 + 20 + 10 + 30 + 20 + 18 = 108, with
    // cancelled item 5 left out.
    conn().execScript(QStringLiteral(
        "update vendaitem set tipo_produto = 0 where ven_001 = 700;"
        "update vendaitem set tipo_produto = 1 where ven_001 = 700 and ite_001 = 4;"
        "update vendaitem set item_fracionado = 1 where ven_001 = 700 and ite_001 in (6, 7);"
        "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
        "  values (700, 1, 2, 9505, 1, 3), (700, 1, 6, 9505, 1, 4), (700, 1, 7, 9505, 1, 4);"
        "select fn_calcula_total_venda(700, 1);"));
    prepagamento(700, 15);
    prepagamento(700, 99, 2);  // cancelled: counts nowhere
  }

  // Reads one column top to bottom as text, so a number comes out as "15" and not "15,00". It
  // moves the set's cursor and puts it back on the first row for whoever reads next.
  static QStringList coluna(db::DataSet& ds, const char* campo) {
    QStringList l;
    for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName(QString::fromLatin1(campo)).AsString();
    ds.First();
    return l;
  }
  // "nro_item x qtde = total" per line.
  static QStringList linhas(db::DataSet& ds) {
    // QString's arg writes a double without trailing zeros, which is why the expected lines say
    // "x0.5" and "=20".
    QStringList l;
    for (ds.First(); !ds.Eof(); ds.Next())
      l << QStringLiteral("%1 x%2 =%3")
               .arg(ds.FieldByName(QStringLiteral("nro_item")).AsInteger())
               .arg(ds.FieldByName(QStringLiteral("qtdevenda")).AsFloat())
               .arg(ds.FieldByName(QStringLiteral("valor_total")).AsFloat());
    ds.First();
    return l;
  }
  // The add-ons of the printed lines, as "line: text".
  static QStringList opcionais(db::DataSet& ds) {
    QStringList l;
    for (ds.First(); !ds.Eof(); ds.Next())
      l << ds.FieldByName(QStringLiteral("id_vendaitem")).AsString() + QStringLiteral(": ") +
               ds.FieldByName(QStringLiteral("descricao")).AsString();
    // The cursor stays past the last row here, so a direct field read after this call needs its
    // own First.
    return l;
  }
};

// With grouping off the printed lines are the plain items followed by the fraction parts. Item 5
// is cancelled and must be missing from each list.
TEST_F(PreContaTest, ATableSaleUngroupedListsItemsAddOnsPaymentsAndFractionParts) {
  TfrmRelatorioImpressaoMesa p;
  ASSERT_TRUE(p.Preparar({.id_venda = 700}));
  db::MemTable& h = *p.qrVendaMesaRep;
  EXPECT_EQ(h.FieldByName(QStringLiteral("tipo_venda")).AsString(), QStringLiteral("M"));
  EXPECT_EQ(h.FieldByName(QStringLiteral("descricao_mesa")).AsString(), QStringLiteral("VARANDA 3"));
  // The items outside fraction groups, by number; the parts apart with their fraction text.
  EXPECT_EQ(coluna(*p.qrVendaItemRep, "nro_item"), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(coluna(*p.qrVendaItemFracionadoRep, "nro_item"), (QStringList{"6", "7"}));
  EXPECT_EQ(coluna(*p.qrVendaItemFracionadoRep, "qtd_fracao"), (QStringList{"1/2", "1/2"}));
  // The add-on's amount is multiplied by the quantity of its item: item 2 has 2 beers and a 3,00
  // add-on, so the text says 6,00. In the fraction group each half counts 0.5 x 4, which gives
  // 4,00 and not 8,00.
  EXPECT_EQ(coluna(*p.qrVendaItemOpcional, "descricao"), (QStringList{"Opcional: BACON (Valor: 6,00)"}));
  // The group's add-ons summed per add-on, under its highest item.
  EXPECT_EQ(opcionais(*p.qrVendaItemFracionadoOpcional), (QStringList{"7: Opcional: BACON (Valor: 4,00)"}));
  // Two rows are expected: the 15 that was paid and a pending row with value 0. The cancelled
  // prepayment of 99 must not show up.
  EXPECT_EQ(coluna(*p.qrVendaPagAntecipado, "desc_formapag"), (QStringList{"DINHEIRO", "PAGAMENTO PENDENTE"}));
  EXPECT_EQ(coluna(*p.qrVendaPagAntecipado, "valor"), (QStringList{"15", "0"}));
  // Printed: every line with the fraction parts in item order.
  EXPECT_EQ(linhas(*p.cdsLinhas), (QStringList{"1 x1 =10", "2 x2 =20", "3 x1 =10", "4 x1 =30", "6 x0.5 =20",
                                               "7 x0.5 =18"}));
  EXPECT_EQ(opcionais(*p.cdsLinhasOpcionais),
            (QStringList{"2: Opcional: BACON (Valor: 6,00)", "7: Opcional: BACON (Valor: 4,00)"}));
  // The grouped set stays empty as long as the setting is off.
  EXPECT_TRUE(p.CdsItemAgrupado->IsEmpty());
}

// The merged line keeps the lowest item number and adds up quantity and amount: 1 + 2 + 1 = 4
// beers for 40. Fraction parts are not merged, even with the setting on.
TEST_F(PreContaTest, TheTableGroupingMergesEqualItemsWithTheirAddOnsButNotForAMobileRequest) {
  GravarGeralBoolean(QStringLiteral("CKAGRUPARITENSIGUAISIMPRESSAOMESA"), true);
  TfrmRelatorioImpressaoMesa p;
  ASSERT_TRUE(p.Preparar({.id_venda = 700}));
  // Items 1-3 on one line; the package part stays on its own.
  EXPECT_EQ(linhas(*p.CdsItemAgrupado), (QStringList{"1 x4 =40", "4 x1 =30"}));
  EXPECT_EQ(linhas(*p.cdsLinhas), (QStringList{"1 x4 =40", "4 x1 =30", "6 x0.5 =20", "7 x0.5 =18"}));
  // The add-on of item 2 follows the line item 2 went into.
  EXPECT_EQ(opcionais(*p.cdsLinhasOpcionais),
            (QStringList{"1: Opcional: BACON (Valor: 6,00)", "7: Opcional: BACON (Valor: 4,00)"}));

  // The same object is prepared a second time on purpose: the groups of the first call must be
  // gone, and the six separate lines must be back although the setting is still on.
  ASSERT_TRUE(p.Preparar({.id_venda = 700, .pImpMobile = true}));
  EXPECT_TRUE(p.CdsItemAgrupado->IsEmpty());
  EXPECT_EQ(linhas(*p.cdsLinhas).size(), 6);
}

// The add-on texts show 6,00 and 4,00, yet the totals stay at 108, so add-on amounts are printed
// as information and not added to the sum.
TEST_F(PreContaTest, TheBillPrintsTheFractionPartsAndTheGroupedAddOnsAndCountsThemInTheTotal) {
  GravarGeralBoolean(QStringLiteral("CKAGRUPARITENSIGUAISIMPRESSAOMESA"), true);
  TfrmRelatorioImpressaoMesa p;
  const PedidoPreConta pedido{.id_venda = 700};
  ASSERT_TRUE(p.Preparar(pedido));
  // Opcoes is called on the object that Preparar has just filled and with the same request, so the
  // text is built from the sets checked in the tests above.
  const QString texto = MontarCupomVendaPOS(p.Opcoes(pedido)).texto;
  EXPECT_TRUE(texto.contains(QStringLiteral("1/2    CALABRESA"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("1/2    MUSSARELA")));
  // The positions prove the order on paper: the add-on stands below the beer line and above the
  // next item. indexOf gives -1 for a missing text, so a line that is not printed fails these
  // comparisons too.
  const int linhaCerveja = texto.indexOf(QStringLiteral("CERVEJA"));
  const int bacon = texto.indexOf(QStringLiteral("Opcional: BACON (Valor: 6,00)"));
  ASSERT_GT(linhaCerveja, 0);
  EXPECT_GT(bacon, linhaCerveja);
  EXPECT_LT(bacon, texto.indexOf(QStringLiteral("COMBO")));
  // 40 + 30 + 20 + 18: the total the sale's items come to (Sub total), nothing left out.
  EXPECT_TRUE(texto.contains(QStringLiteral("Sub total: 108,00")));
  // The number of blanks between label and amount depends on the column width, hence the pattern.
  // The dollar sign is escaped because it would otherwise mean the end of the text.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("TOTAL +R\\$ 108,00")))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("DINHEIRO: 15,00")));
  // 108 less the prepayment of 15 leaves 93 to pay.
  EXPECT_TRUE(texto.contains(QStringLiteral("A PAGAR: 93,00")));
}

// Here the grouping is already done in qrVendaItemRep and not in a separate set. A merged line has
// no single item behind it and carries the negated product number, -9501, which cannot be mistaken
// for an item number. Item 3 keeps its own number so that its add-on still finds it.
TEST_F(PreContaTest, AnOrderSlipGroupedInTheQueryKeepsAnItemWithAddOnsOnItsOwnLine) {
  GravarGeralBoolean(QStringLiteral("CKAGRUPARITENSIGUAISIMPRESSAOCOMANDA"), true);
  venda({.id = 710, .total = 0, .tipo = QStringLiteral("C")});
  // ven_026 holds the slip number, which the header turns into "COMANDA 12".
  conn().execScript(QStringLiteral("update venda set ven_026 = 12 where ven_001 = 710"));
  for (int i = 1; i <= 4; ++i) item({.venda = 710, .item = i, .produto = 9501, .qtde = 1, .preco = 10});
  conn().execScript(QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde,"
                             " valor) values (710, 1, 3, 9505, 1, 2)"));
  TfrmControleMesaRelatorios p;
  ASSERT_TRUE(p.Preparar({.id_venda = 710}));
  EXPECT_EQ(p.qrVendaMesaRep->FieldByName(QStringLiteral("descricao_mesa")).AsString(), QStringLiteral("COMANDA 12"));
  EXPECT_EQ(linhas(*p.qrVendaItemRep), (QStringList{"-9501 x3 =30", "3 x1 =10"}));
  EXPECT_EQ(opcionais(*p.cdsLinhasOpcionais), (QStringList{"3: Opcional: BACON (Valor: 2,00)"}));

  GravarGeralBoolean(QStringLiteral("CKAGRUPARITENSIGUAISIMPRESSAOCOMANDA"), false);
  // A fresh object is prepared after the setting is switched off; the four equal items then come
  // out one by one.
  TfrmControleMesaRelatorios sem;
  ASSERT_TRUE(sem.Preparar({.id_venda = 710}));
  EXPECT_EQ(coluna(*sem.qrVendaItemRep, "nro_item"), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(PreContaTest, TheHeaderWorksOutTheCoverChargeAndTheAmountPerPerson) {
  // The cover charge is the head count times the price for men and women: 1 x 12 + 2 x 8 = 28.
  GravarGeralBoolean(QStringLiteral("CKCOUVERTMESA"), true);
  GravarGeralDecimal(QStringLiteral("EDVALORCOUVERTMASC"), 12);
  GravarGeralDecimal(QStringLiteral("EDVALORCOUVERTFEM"), 8);
  // A message of blanks counts as no message, so the default label checked below is used.
  GravarGeralTexto(QStringLiteral("EDMENSAGEMCOUVERTMESA"), QStringLiteral("   "));
  conn().execScript(QStringLiteral("update venda set nro_couvert_m = 1, nro_couvert_f = 2, ven_007 = 4 where ven_001 = 700"));
  TfrmRelatorioImpressaoMesa p;
  // Neither the 3 of VlrComissao nor the 93 of VlrTotalVenda is part of the 132 expected below;
  // the header works its total out from the sale itself.
  ASSERT_TRUE(p.Preparar({.id_venda = 700, .VlrComissao = 3, .VlrTotalVenda = 93}));
  db::MemTable& h = *p.qrVendaMesaRep;
  EXPECT_DOUBLE_EQ(h.FieldByName(QStringLiteral("total_couvert")).AsFloat(), 28);
  // items 108 + cover 28 - ven_007 4; less the prepayment of 15, for two people.
  EXPECT_DOUBLE_EQ(h.FieldByName(QStringLiteral("valor_total_venda")).AsFloat(), 132);
  // (132 - 15) / 2 = 58.5, with the two people taken from the sale.
  EXPECT_DOUBLE_EQ(h.FieldByName(QStringLiteral("valor_pessoa")).AsFloat(), 58.5);
  EXPECT_EQ(p.sMensagemCouvert, QStringLiteral("Couvert (+):"));
  const CabecalhoPreConta c = p.CabecalhoVenda(700);
  EXPECT_TRUE(c.encontrado);
  EXPECT_EQ(c.descricao_mesa, QStringLiteral("VARANDA 3"));
  EXPECT_EQ(c.abertura, kAgora);
}

// The 15 already paid stays on the list even though nothing is left to print; just the pending row
// disappears.
TEST_F(PreContaTest, ASaleWithEveryItemCancelledHasNoPendingPayment) {
  conn().execScript(QStringLiteral("update vendaitem set sit_001 = 2 where ven_001 = 700"));
  TfrmRelatorioImpressaoMesa p;
  ASSERT_TRUE(p.Preparar({.id_venda = 700}));
  EXPECT_EQ(coluna(*p.qrVendaPagAntecipado, "desc_formapag"), (QStringList{"DINHEIRO"}));
  EXPECT_TRUE(p.cdsLinhas->IsEmpty());
}

TEST_F(PreContaTest, ABillThatDoesNotReachThePrinterSaysWhyAndLeavesTheSaleAlone) {
  // These three columns are read before and after the attempt, so a bill that was not printed must
  // leave the sale's state, its total and the user of the bill as they were.
  const QString antes = linha(QStringLiteral("select sit_001, ven_009, coalesce(id_usuario_conta, 0) from venda"
                                             " where ven_001 = 700"));
  for (const char* classe : {"TfrmRelatorioImpressaoMesa", "TfrmControleMesaRelatorios"}) {
    SCOPED_TRACE(classe);
    RegistrarPreContas();
    QString erro;
    EXPECT_FALSE(CriarPreConta(QString::fromLatin1(classe))->ImprimeVenda({.id_venda = 700}, erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(linha(QStringLiteral("select sit_001, ven_009, coalesce(id_usuario_conta, 0) from venda"
                                   " where ven_001 = 700")),
              antes);
    // An unknown sale is reported in the same erro variable, so the text of the earlier failure
    // has to be overwritten.
    EXPECT_FALSE(CriarPreConta(QString::fromLatin1(classe))->ImprimeVenda({.id_venda = 999}, erro));
    EXPECT_EQ(erro, QStringLiteral("Venda não encontrada!"));
  }
  // Takes the registered creator away again, so that it does not stay behind for the tests that
  // follow.
  DefinirCriadorPreConta({});
}

}  // namespace
