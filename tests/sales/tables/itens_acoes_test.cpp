// The item actions dialog in its four modes: cancelling (reached through the
// checkout's F3: stock back, audit row, the ticket by sale type, fraction
// groups whole), discounts (through F10: the cent correction, the log, earlier
// discounts undone, a promotion neither doubled nor lost), observations and
// add-ons (fraction groups, untouched rows kept with their quantity and value).
#include <gtest/gtest.h>

#include "reports/Relatorio.h"
#include "reports/Saida.h"
#include "sales/entry/pdv_apoio.h"
#include "sales/tables/RegistroFormularios.h"
#include "sales/tables/TfrmControleMesaItensAcoes.h"
#include "sales/tables/TfrmSelecionaDesconto.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");

class ItensAcoesTest : public kvtest::PdvFixture {
 protected:
  // The products are created before their stock is set, and both need the database that the base
  // SetUp prepares.
  void SetUp() override {
    PdvFixture::SetUp();
    RegistrarFormulariosMesas();
    // The codes are what the tests type at the checkout: "3*789100" sells three of this product.
    produtoPdv({.id = 9401, .nome = QStringLiteral("ARROZ"), .preco = 10, .codigo = QStringLiteral("789100")});
    produtoPdv({.id = 9402, .nome = QStringLiteral("SABAO"), .preco = 3.33, .codigo = QStringLiteral("789200")});
    // The stock figures in the tests count from this 100 in sector 1.
    estoque(9401, 1, 100);
    estoque(9402, 1, 100);
    // Replaces the global print function, so tickets are collected instead of printed. The report
    // and queue name are copied, because the references belong to the call. The function replaced
    // here is kept for TearDown.
    impressaoAnterior_ = rel::DefinirImpressao([this](const rel::Relatorio& r, const QString& fila) {
      impressos.push_back({r, fila});
    });
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it has to be taken out before the fixture goes
    // away.
    rel::DefinirImpressao(impressaoAnterior_);
    PdvFixture::TearDown();
  }

  // The checkout with sale of 3 x ARROZ (item 1) and 3 x SABAO (item 2).
  std::unique_ptr<TfrmPDV> pdvComItens() {
    auto f = abrir();
    entrar(*f, QStringLiteral("3*789100"));
    entrar(*f, QStringLiteral("3*789200"));
    return f;
  }
  // The dialog, when it is shown, is handed to `acao`.
  void aoMostrar(std::function<void(TfrmControleMesaItensAcoes&)> acao) {
    // The handler keeps its own copy of `acao`, but whatever that function captured by reference
    // must still exist when the dialog is shown. Dialogs of another class are passed over and
    // simply answered with 0.
    modal->setHandler([acao](QDialog& d) {
      if (auto* f = dynamic_cast<TfrmControleMesaItensAcoes*>(&d)) acao(*f);
      return 0;
    });
  }
  std::unique_ptr<TfrmControleMesaItensAcoes> dialogo(int venda, int modo) {
    // The 40 is the user; the form is built for the given sale and mode and is not shown, so the
    // tests work on it directly.
    auto f = CriarFormulario(QStringLiteral("TfrmControleMesaItensAcoes"), nullptr, {venda, 40, modo, false, false});
    // The factory hands back the base type; release() and the new unique_ptr pass the ownership on
    // under the concrete type.
    return std::unique_ptr<TfrmControleMesaItensAcoes>(dynamic_cast<TfrmControleMesaItensAcoes*>(f.release()));
  }
  static void irPara(TfrmControleMesaItensAcoes& f, int item) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(f.cdsVendaItem->Locate(QStringLiteral("nro_item"), item));
    // Called by hand after the move, so the edits and labels belong to the chosen item before a
    // test reads or fills them.
    f.cdsVendaItemAfterScroll();
  }
  static void justificar(TfrmControleMesaItensAcoes& f, const QString& texto) {
    f.edJustificativa->setPlainText(texto);
  }

  struct Impresso {
    rel::Relatorio relatorio;
    QString fila;
  };
  // In the order of printing; a test that prints in several rounds has to clear it between them.
  std::vector<Impresso> impressos;

 private:
  rel::Impressao impressaoAnterior_;
};

// ================================================================== cancel

TEST_F(ItensAcoesTest, F3CancelsTheItemWithItsStockAndAuditRow) {
  GravarGeralBoolean(QStringLiteral("CKEXIGEJUSTIFICATIVACANCITEMPDV"), true);
  // The table and order-slip tickets never print for a checkout sale.
  GravarGeralBoolean(QStringLiteral("CKIMPRIMIRCUPOMCANCELAMENTOITEMMESA"), true);
  // Both ticket settings are on, so the empty print list at the end is owed to the sale type and
  // not to a setting that is off.
  GravarGeralBoolean(QStringLiteral("CKIMPRIMIRCUPOMCANCELAMENTOITEMCOMANDA"), true);
  auto f = pdvComItens();
  const int venda = f->cabecalho.ven_001;
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 97);
  int modo = 0;
  // Only stored here; it runs when F3 shows the dialog, inside the FormKeyDown call below. The
  // mode is copied out because the dialog can be reached only within the handler.
  aoMostrar([&](TfrmControleMesaItensAcoes& d) {
    modo = d.FModoTela;
    irPara(d, 1);
    // Without a justification the setting of the checkout refuses.
    dialogos->expectMessage(kAtencao, QStringLiteral("Informe o motivo do cancelamento para continuar!"));
    d.btConfirmarClick();
    // The refusal leaves the dialog open and the item at 4, so the same dialog can be confirmed
    // again with a reason.
    EXPECT_FALSE(d.Fechado());
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from vendaitem where ite_001 = 1")), 4);
    justificar(d, QStringLiteral("CLIENTE DESISTIU"));
    d.btConfirmarClick();
    EXPECT_EQ(d.Tag, 1);
  });
  int tecla = Qt::Key_F3;
  f->FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(modo, TfrmControleMesaItensAcoes::mCancelamento);
  // Situation 2 marks the cancelled item; the row stays in the table with the user and the reason.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, id_usuario_cancelamento, justificativa_cancelamento from vendaitem"
                                 " where ven_001 = %1 and ite_001 = 1")
                      .arg(venda)),
            QStringLiteral("2|40|CLIENTE DESISTIU"));
  // The three units are back: 97 + 3.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 100);
  // The audit value is that of the whole line, 3 x 10 = 30, not the unit price.
  EXPECT_EQ(linha(QStringLiteral("select item, id_material, qtde, valor, justificativa from cancelamentos_item"
                                 " where id_venda = %1")
                      .arg(venda)),
            QStringLiteral("1|9401|3|30|CLIENTE DESISTIU"));
  EXPECT_TRUE(impressos.empty());
  // The screen shows what is left: one item, its total saved.
  EXPECT_EQ(f->qrItens->RecordCount(), 1);
  // What is left is 3 x 3.33 = 9.99; the tolerance absorbs the binary rounding of the decimals.
  EXPECT_NEAR(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(venda)).toDouble(), 9.99, 1e-9);
  // The next item takes the next number, not the cancelled one's.
  entrar(*f, QStringLiteral("789100"));
  // Items 1 and 2 are used and the cancelled row still holds its number. Counting only the active
  // items would give 2 again, which belongs to SABAO.
  EXPECT_EQ(inteiro(QStringLiteral("select max(ite_001) from vendaitem where ven_001 = %1").arg(venda)), 3);
}

TEST_F(ItensAcoesTest, TheCancellationTicketFollowsTheSaleType) {
  GravarGeralTexto(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("FILA-CAIXA"));
  GravarGeralBoolean(QStringLiteral("CKIMPRIMIRCUPOMCANCELAMENTOITEMMESA"), true);
  GravarGeralBoolean(QStringLiteral("CKIMPRIMIRCUPOMCANCELAMENTOITEMCOMANDA"), true);
  struct Caso {
    const char* tipo;
    bool imprime;
  } const casos[] = {{"M", true}, {"C", true}, {"P", false}, {"B", false}};
  int id = 700;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    // The list gathers tickets over the whole test, and each case must see only its own.
    impressos.clear();
    ++id;
    mesa({.id = id, .numero = id - 690});
    // Only the "M" sale is tied to a table; the other types pass 0.
    venda({.id = id, .mesa = c.tipo == QLatin1String("M") ? id : 0, .tipo = QString::fromUtf8(c.tipo)});
    item({.venda = id, .item = 1, .produto = 9401, .qtde = 2, .preco = 10});
    auto d = dialogo(id, TfrmControleMesaItensAcoes::mCancelamento);
    // No reason is typed: this test does not switch on the setting that demands one.
    d->btConfirmarClick();
    // The item is cancelled for all four types; they differ only in the ticket.
    EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from vendaitem where ven_001 = %1").arg(id)), 2);
    ASSERT_EQ(impressos.size(), c.imprime ? 1u : 0u);
    if (!c.imprime) continue;
    const rel::Relatorio& r = impressos[0].relatorio;
    EXPECT_EQ(impressos[0].fila, QStringLiteral("FILA-CAIXA"));
    EXPECT_EQ(r.titulo, QStringLiteral("CANCELAMENTO DE ITEM"));
    EXPECT_TRUE(r.cabecalho.contains(QStringLiteral("VENDA: %1").arg(id)));
    EXPECT_TRUE(r.cabecalho.contains(QStringLiteral("USUÁRIO: CAIXA")));
    // The ticket carries the fixture's time kAgora, so the text can be compared exactly to the
    // minute.
    EXPECT_TRUE(r.cabecalho.contains(QStringLiteral("DATA: ") +
                                     kAgora.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
    ASSERT_NE(r.primeiro<rel::BlocoTabela>(), nullptr);
    // The row holds the product, the quantity with three decimals and a third cell that is empty
    // here.
    EXPECT_EQ(r.primeiro<rel::BlocoTabela>()->textos().value(0),
              (QStringList{QStringLiteral("ARROZ"), QStringLiteral("2,000"), QString()}));
  }
}

TEST_F(ItensAcoesTest, AFractionGroupIsCancelledWholeWithEachPartsStockAndAuditRow) {
  vendaPdv(800);
  // Items 1 and 2 are halves of ARROZ, item 3 is half a SABAO that stays outside the group.
  for (int i = 1; i <= 3; ++i) item({.venda = 800, .item = i, .produto = i == 3 ? 9402 : 9401, .qtde = 0.5, .preco = 20});
  // The shared number in item_fracionado is what binds the two rows into one composition.
  ExecutarSQL(QStringLiteral("update vendaitem set item_fracionado = 5 where ven_001 = 800 and ite_001 in (1, 2)"));
  auto d = dialogo(800, TfrmControleMesaItensAcoes::mCancelamento);
  // Starts from the second part, so item 1 can only be cancelled by following the group and not by
  // its position.
  irPara(*d, 2);
  const QString pergunta = QStringLiteral(
      "Este item faz parte de uma composição (item fracionado), todos os itens serão removidos. Deseja continuar?");
  // Answering No must change nothing and keep the dialog open, since the second attempt uses it
  // again.
  dialogos->expectQuestion(pergunta).answer(ui::No);
  d->btConfirmarClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where sit_001 = 2")), 0);
  EXPECT_FALSE(d->Fechado());
  dialogos->expectQuestion(pergunta).answer(ui::Yes);
  d->btConfirmarClick();
  EXPECT_EQ(valor(QStringLiteral("select string_agg(ite_001 || ':' || sit_001, ',' order by ite_001) from vendaitem")),
            QStringLiteral("1:2,2:2,3:4"));
  // The items were written without taking stock, so the two returned halves raise it above the
  // start: 100 + 0.5 + 0.5 = 101.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 101);
  // One audit row for each part with its own quantity, not one row of 1 for the group.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(item || ':' || qtde, ',' order by item) from cancelamentos_item")),
            QStringLiteral("1:0.5,2:0.5"));
}

// ================================================================== discount

TEST_F(ItensAcoesTest, F10ItemDiscountWithTheCentCorrectionAndEarlierDiscountsUndone) {
  auto f = pdvComItens();
  const int venda = f->cabecalho.ven_001;
  // One handler answers both dialogs: the choice of the discount kind falls through to the 0 at
  // the end, and the item dialog is filled in and confirmed.
  modal->setHandler([&](QDialog& d) {
    if (auto* a = dynamic_cast<TfrmControleMesaItensAcoes*>(&d)) {
      EXPECT_EQ(a->FModoTela, TfrmControleMesaItensAcoes::mDesconto);
      irPara(*a, 2);
      a->edDescontoPerc->setText(QStringLiteral("10"));
      // Called explicitly after setting the text; it derives the money value and the item's new
      // total from the percentage.
      a->edDescontoPercChange();
      // 10 % of 3 x 3.33 is 1.00, but 8.99 does not divide into cents: 0.99 off, 9.00 left.
      EXPECT_EQ(a->edDescontoValor->text(), QStringLiteral("0,99"));
      // 9.00 over 3 units is 3.00 each, while 8.99 would give 2.9967 each.
      EXPECT_DOUBLE_EQ(a->cdsVendaItem->FieldByName(QStringLiteral("valor_total_calc")).AsFloat(), 9.00);
      a->btConfirmarClick();
    }
    return 0;  // the discount kind dialog closed without a choice: item
  });
  int tecla = Qt::Key_F10;
  f->FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_NEAR(valor(QStringLiteral("select desconto from vendaitem where ven_001 = %1 and ite_001 = 2").arg(venda)).toDouble(),
              0.99, 1e-9);
  EXPECT_EQ(linha(QStringLiteral("select valor, motivo, id_usuario from vendadesconto where id_venda = %1").arg(venda)),
            QStringLiteral("0.99|DESCONTO NO ITEM|40"));
  // The header total follows the corrected discount: 39.99 - 0.99 = 39.00.
  EXPECT_NEAR(f->cabecalho.total_venda, 30 + 9.99 - 0.99, 1e-9);
  // The checkout's own item list must show the new total after the dialog closes, not just the
  // database.
  ASSERT_TRUE(f->qrItens->Locate(QStringLiteral("nro_item"), 2));
  EXPECT_NEAR(f->qrItens->FieldByName(QStringLiteral("valor_total")).AsFloat(), 9.00, 1e-9);

  // Everything back to zero: the earlier discount is undone and a zero row logged.
  aoMostrar([&](TfrmControleMesaItensAcoes& a) {
    irPara(a, 2);
    // The dialog opens with the discount saved before, so changing it replaces the 0.99 and does
    // not add to it.
    EXPECT_EQ(a.edDescontoValor->text(), QStringLiteral("0,99"));
    a.edDescontoValor->setText(QStringLiteral("0"));
    // The other direction from before: here the money value is entered and its own handler does
    // the work.
    a.edDescontoValorChange();
    a.btConfirmarClick();
  });
  f->LancarDescontoItem();
  // Without the undo the old row would still be listed and the text would begin with 0.99.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(valor || ':' || motivo, ',') from vendadesconto where id_venda = %1")
                      .arg(venda)),
            QStringLiteral("0:DESCONTO NO ITEM"));
  // The sale goes back to its full 39.99; coalesce lets a discount column that is null count as 0.
  EXPECT_EQ(linha(QStringLiteral("select coalesce(ven_007, 0), coalesce(desconto_total, 0), ven_009 from venda"
                                 " where ven_001 = %1")
                      .arg(venda)),
            QStringLiteral("0|0|39.99"));
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select desconto from vendaitem where ite_001 = 2")).toDouble(), 0);
}

TEST_F(ItensAcoesTest, APromotionIsShownOnceAndKeptByTheDiscountDialog) {
  categoria(7, QStringLiteral("LIMPEZA"));
  // The promotion is tied to the category, so the product has to be in it before it is sold.
  ExecutarSQL(QStringLiteral("update materiais set cat_001 = 7 where mat_001 = 9401"));
  promocao(7, 10);
  ExecutarSQL(QStringLiteral("update promocao set tipo_pdv = true"));
  auto f = abrir();
  entrar(*f, QStringLiteral("2*789100"));
  const int venda = f->cabecalho.ven_001;
  // The item is written net of the promotion, with the promotion as its discount.
  EXPECT_EQ(linha(QStringLiteral("select ite_005, desconto from vendaitem where ven_001 = %1").arg(venda)),
            QStringLiteral("18|2"));
  ASSERT_EQ(f->qrItens->RecordCount(), 1);
  // ite_005 is already net, so subtracting the stored discount once more would show 16.
  EXPECT_DOUBLE_EQ(f->qrItens->FieldByName(QStringLiteral("valor_total")).AsFloat(), 18);
  EXPECT_DOUBLE_EQ(f->cabecalho.total_venda, 18);
  // The dialog offers only what it gives itself; confirming a 5 % discount adds to the promotion.
  aoMostrar([&](TfrmControleMesaItensAcoes& a) {
    // The row carries a discount of 2, but that belongs to the promotion and must not appear as
    // one given here.
    EXPECT_EQ(a.edDescontoValor->text(), QStringLiteral("0,00"));
    a.edDescontoValor->setText(QStringLiteral("1"));
    a.edDescontoValorChange();
    a.btConfirmarClick();
  });
  f->LancarDescontoItem();
  // The promotion's 2 and the new 1 are stored together as 3, which leaves 20 - 3 = 17 in the list
  // and in the header.
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select desconto from vendaitem where ven_001 = %1").arg(venda)).toDouble(), 3);
  EXPECT_DOUBLE_EQ(f->qrItens->FieldByName(QStringLiteral("valor_total")).AsFloat(), 17);
  EXPECT_DOUBLE_EQ(f->cabecalho.total_venda, 17);
}

TEST_F(ItensAcoesTest, ADiscountOfAHundredPercentIsRefused) {
  vendaPdv(800);
  item({.venda = 800, .item = 1, .produto = 9401, .qtde = 1, .preco = 10});
  auto d = dialogo(800, TfrmControleMesaItensAcoes::mDesconto);
  d->edDescontoPerc->setText(QStringLiteral("100"));
  d->edDescontoPercChange();
  dialogos->expectMessage(kAtencao, QStringLiteral("Desconto não pode ser maior que 99,99%, verifique..."));
  d->btConfirmarClick();
  EXPECT_FALSE(d->Fechado());
  // The refusal also resets the percentage, so the refused figure is not left for a second
  // confirmation.
  EXPECT_EQ(d->edDescontoPerc->text(), QStringLiteral("0,00"));
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendadesconto")), 0);
  // A money value above the item is cut to it.
  d->edDescontoValor->setText(QStringLiteral("50"));
  // The 50 is cut to the item's 10, which is 100 %. The cut comes while editing; the refusal above
  // came only on confirming.
  d->edDescontoValorChange();
  EXPECT_EQ(d->edDescontoPerc->text(), QStringLiteral("100,00"));
}

// ================================================================== observations and add-ons

TEST_F(ItensAcoesTest, ObservationsOfEveryItemAreWritten) {
  vendaPdv(800);
  item({.venda = 800, .item = 1, .produto = 9401});
  item({.venda = 800, .item = 2, .produto = 9402});
  auto d = dialogo(800, TfrmControleMesaItensAcoes::mObservacao);
  // The text typed for one item has to survive the move to the next, since there is a single
  // confirmation at the end.
  irPara(*d, 1);
  d->edObservacao->setPlainText(QStringLiteral("SEM SAL"));
  irPara(*d, 2);
  // The text of item 1 must not carry over into the edit of item 2.
  EXPECT_EQ(d->edObservacao->toPlainText(), QString());
  d->edObservacao->setPlainText(QString(250, u'X'));
  d->btConfirmarClick();
  EXPECT_EQ(d->Tag, 1);
  EXPECT_EQ(valor(QStringLiteral("select ite_006 from vendaitem where ite_001 = 1")), QStringLiteral("SEM SAL"));
  // The 250 characters typed for item 2 are stored cut to 200, without a refusal.
  EXPECT_EQ(valor(QStringLiteral("select length(ite_006) from vendaitem where ite_001 = 2")), QStringLiteral("200"));
}

TEST_F(ItensAcoesTest, AddOnsFollowTheFractionGroupAndKeepTheRowsNotTouched) {
  vendaPdv(800);
  for (int i = 1; i <= 3; ++i) item({.venda = 800, .item = i, .produto = 9401});
  // Items 1 and 2 form a group and item 3 stands alone. Add-on 63 is inactive and 64 belongs to
  // company 2, so only 61 and 62 can be offered. Item 3 already has 62 at 3.25 with quantity 2,
  // unlike the 3.5 of the catalogue, so a rewritten row would be noticed.
  conn().execScript(QStringLiteral(
      "update vendaitem set item_fracionado = 7 where ite_001 in (1, 2);"
      "delete from opcional;"
      "insert into opcional (id_opcional, descricao, valor, id_empresa, id_situacao) values"
      " (61, 'BACON', 4.5, 1, 4), (62, 'CATUPIRY', 3.5, 1, 4), (63, 'VELHO', 1, 1, 3), (64, 'OUTRA', 1, 2, 4);"
      "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
      " values (800, 1, 3, 62, 2, 3.25);"));
  auto d = dialogo(800, TfrmControleMesaItensAcoes::mOpcionais);
  EXPECT_EQ(d->qrOpcional->RecordCount(), 2);
  irPara(*d, 3);
  // The total is the stored 3.25: neither the catalogue's 3.50 nor 3.25 multiplied by the quantity
  // of 2.
  EXPECT_EQ(d->lblTotalOpcionais->text(), QStringLiteral("Total: R$ 3,25"));
  irPara(*d, 1);
  EXPECT_EQ(d->lblItensOpcionais->text(), QStringLiteral("Itens: 0 "));
  ASSERT_TRUE(d->qrOpcional->Locate(QStringLiteral("id_opcional"), 61));
  d->btAdicionarClick();
  d->btAdicionarClick();  // the item has it already
  EXPECT_EQ(d->lblItensOpcionais->text(), QStringLiteral("Itens: 1 "));
  ASSERT_TRUE(d->qrOpcional->Locate(QStringLiteral("id_opcional"), 62));
  d->btAdicionarClick();
  // 4.50 + 3.50 = 8.00; a second BACON would have made it 12.50.
  EXPECT_EQ(d->lblTotalOpcionais->text(), QStringLiteral("Total: R$ 8,00"));
  // Removing from one part removes from the group.
  irPara(*d, 2);
  // Both add-ons were added while standing on item 1, and its partner has them too.
  EXPECT_EQ(d->lblItensOpcionais->text(), QStringLiteral("Itens: 2 "));
  ASSERT_TRUE(d->cdsVendaItemOpcional->Locate(QStringLiteral("id_opcional"), 62));
  d->btRemoverClick();
  d->btConfirmarClick();
  // Item 1 lost 62 although it was removed while standing on item 2. New rows get quantity 1 and
  // the catalogue value, and item 3 keeps its 2 and 3.25.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(id_vendaitem || ':' || id_opcional || ':' || coalesce(qtde, 0) || ':'"
                                 " || valor, ',' order by id_vendaitem, id_opcional) from vendaitemopcional"
                                 " where id_venda = 800")),
            QStringLiteral("1:61:1:4.5,2:61:1:4.5,3:62:2:3.25"));
}

}  // namespace
