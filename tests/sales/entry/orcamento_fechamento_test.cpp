// The quote closing dialog and the quote search against the real server:
// both closing kinds and their settings, percentage and value both ways, the
// instalment label, the refusal of a discount with a surcharge, the columns
// written and a reopened quote; the search's lists for its three callers, by
// code and by name (a quote mark and a "%" in the name included), and the
// checkout's import of the chosen quote.
#include <gtest/gtest.h>

#include "orcamento_apoio.h"
#include "pdv_apoio.h"
#include "sales/entry/TfrmConsultaorcamento.h"
#include "sales/entry/TfrmOrcamentofechaorcamento.h"
#include "shell/forms/FormFactory.h"

using kvtest::kAtencao;

class OrcamentoFechamentoTest : public kvtest::OrcamentoFixture {
 protected:
  // The view as the dialog writes it.
  QString gravado(int id) {
    // The columns come back joined by "|", in the order of the select, so a test can compare the
    // whole row or just its beginning.
    return linha(QStringLiteral("select id_situacao, valor_total, valor_desconto, valor_acrescimo, id_formapgto,"
                                " parcelas, tipo_fechamento from orcamento where id_orcamento = %1")
                     .arg(id));
  }
};

TEST_F(OrcamentoFechamentoTest, EachKindShowsItsControlsAndTheSettingsEnableThePercentages) {
  // One stored quote serves all three cases, as building the dialog without confirming does not
  // close it.
  orcamento(60);
  struct Caso {
    QString tipo;
    bool desconto, acrescimo;
  } const casos[] = {{QStringLiteral("O"), false, false}, {QStringLiteral("V"), true, false},
                     {QStringLiteral("V"), false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.tipo + (c.desconto ? " desconto" : "") + (c.acrescimo ? " acrescimo" : "")).toStdString());
    // Both settings are written in every round, because a value left by the previous case would
    // otherwise carry over.
    GravarGeralBoolean(QStringLiteral("CKPERMITEDESCONTOFECHAMENTOORCAMENTO"), c.desconto);
    GravarGeralBoolean(QStringLiteral("CKPERMITEACRESCIMOFECHAMENTOORCAMENTO"), c.acrescimo);
    TfrmOrcamentofechaorcamento f(nullptr, 60, c.tipo);
    const bool venda = c.tipo == QStringLiteral("V");
    // The casts give the widgets a common pointer type for the list. isHidden() reads the widget's
    // own flag, so it works although the dialog is never shown; isVisible() would be false for all
    // of them.
    for (QWidget* w : {static_cast<QWidget*>(f.cbFormaPgto), static_cast<QWidget*>(f.lbFormaPgto),
                       static_cast<QWidget*>(f.lbFinalizar), static_cast<QWidget*>(f.rgFinalizar)})
      EXPECT_EQ(!w->isHidden(), venda);
    // The instalment label is the opposite of the method controls: shown for 'O', hidden for 'V'.
    EXPECT_EQ(!f.lbValorParcelas->isHidden(), !venda);
    EXPECT_EQ(f.edPercDesconto->isEnabled(), c.desconto);
    EXPECT_EQ(f.edValorDesconto->isEnabled(), c.desconto);
    EXPECT_EQ(f.edPercAcrescimo->isEnabled(), c.acrescimo);
    EXPECT_EQ(f.edValorAcrescimo->isEnabled(), c.acrescimo);
    // The active methods of the company, the first chosen.
    ASSERT_EQ(f.cbFormaPgto->count(), inteiro(QStringLiteral("select count(*) from formapgto where sit_001 = 4 and emp_001 = 1")));
    EXPECT_NE(f.cbFormaPgto->findData(82), -1);
    EXPECT_EQ(f.cbFormaPgto->findData(81), -1);  // inactive
    EXPECT_EQ(f.cbFormaPgto->findData(84), -1);  // another company's
    // The chosen method is compared with the first entry's data rather than a fixed id, so the
    // check does not depend on what other methods company 1 has.
    EXPECT_EQ(f.FormaPagamento(), f.cbFormaPgto->itemData(0).toInt());
    EXPECT_EQ(f.lbCliente->text(), QStringLiteral("MARIA SILVA"));
    EXPECT_EQ(f.lbVenda->text(), QStringLiteral("60"));
  }
}

TEST_F(OrcamentoFechamentoTest, ClosingWritesStateFiguresMethodAndKind) {
  // With the settings off the quote is closed with what it has.
  orcamento(61, 0, QStringLiteral("P"), QDate(), {{9501, 2, 100}}, 70, 5);
  // This quote already has state 4 and kind 'N', so closing it as a sale also covers a start from
  // a state other than zero.
  orcamento(62, 4, QStringLiteral("N"));
  struct Caso {
    int id;
    QString tipo;
    bool notaFiscal;  // the operator's choice (only shown for 'V')
    // State, total, discount, surcharge, method, instalments and kind. Quote 61 has 2 x 100 - 5 =
    // 195. %1 is filled with the method the dialog had selected.
    QString esperado;
  } const casos[] = {
      {61, QStringLiteral("O"), false, QStringLiteral("4|195|5|0|%1|1|P")},
      {62, QStringLiteral("V"), true, QStringLiteral("11|10|0|0|%1|1|N")},  // stored 'N' preselects 'Nota Fiscal'
      {61, QStringLiteral("V"), false, QStringLiteral("11|195|5|0|%1|1|P")},
  };
  // The order matters: quote 61 is first closed as 'O' and reaches state 4, and the last case
  // closes that same row again as 'V', taking it to 11 with its figures unchanged.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    TfrmOrcamentofechaorcamento f(nullptr, c.id, c.tipo);
    EXPECT_EQ(f.rbNotaFiscal->isChecked(), c.notaFiscal);
    // The row holds 2 instalments, so a 1 here cannot have come from it.
    EXPECT_EQ(f.edParcelas->value(), 1);  // not the stored count
    // Read before confirming, so that the row is compared with what the dialog was showing.
    const int forma = f.FormaPagamento();
    f.btConfirmaClick();
    // Tag is the dialog's result: 1 after a successful confirmation, 0 when refused or cancelled.
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(gravado(c.id), c.esperado.arg(forma));
  }
}

TEST_F(OrcamentoFechamentoTest, PercentageAndValueBothWaysWithTheInstalmentLabel) {
  GravarGeralBoolean(QStringLiteral("CKPERMITEDESCONTOFECHAMENTOORCAMENTO"), true);
  GravarGeralBoolean(QStringLiteral("CKPERMITEACRESCIMOFECHAMENTOORCAMENTO"), true);
  // Lines of 2 x 100 give a base of 200, which makes each percentage below easy to follow.
  orcamento(63, 0, QStringLiteral("P"), QDate(), {{9501, 2, 100}});
  {
    TfrmOrcamentofechaorcamento f(nullptr, 63, QStringLiteral("O"));
    EXPECT_EQ(f.lbValorParcelas->text(), QStringLiteral("O Valor das parcelas é R$200,00"));
    f.edPercDesconto->setValue(10);
    // Setting a value in code does not leave the field, so the exit handler is called by hand; it
    // does the conversion: 10% of 200 is 20, leaving 180.
    f.edPercDescontoExit();
    EXPECT_DOUBLE_EQ(f.edValorDesconto->Value(), 20);
    EXPECT_DOUBLE_EQ(f.edValorTotal->Value(), 180);
    // No exit handler is needed here: changing the count alone refreshes the label, 180 / 3 = 60.
    f.edParcelas->setValue(3);
    EXPECT_EQ(f.lbValorParcelas->text(), QStringLiteral("O Valor das parcelas é R$60,00"));
    // A value gives its percentage, unrounded.
    f.edValorDesconto->setValue(50);
    f.edValorDescontoExit();
    // 50 of 200 is 25%.
    EXPECT_DOUBLE_EQ(f.edPercDesconto->Value(), 25);
    // Back to 20, the discount the final row is expected to hold.
    f.edValorDesconto->setValue(20);
    f.edValorDescontoExit();
    f.edPercAcrescimo->setValue(7.5);
    f.edPercAcrescimoExit();
    // 7.5% is taken on the 200 of the lines, not on the discounted 180, which would give 13.5.
    EXPECT_DOUBLE_EQ(f.edValorAcrescimo->Value(), 15);
    // Both at once are refused and nothing is written.
    dialogos->expectMessage(kAtencao, QStringLiteral("Não é possível aplicar desconto e acréscimo simultaneamente!"));
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, 0);
    // Still state 0 and total 200, as the quote was written before the dialog opened.
    EXPECT_EQ(gravado(63).left(6), QStringLiteral("0|200|"));
    // Clearing the surcharge removes the conflict, and the same open dialog can then be confirmed.
    f.edValorAcrescimo->setValue(0);
    f.edValorAcrescimoExit();
    EXPECT_DOUBLE_EQ(f.edPercAcrescimo->Value(), 0);
    f.btConfirmaClick();
    EXPECT_EQ(f.Tag, 1);
    // 200 - 20 = 180, in the three instalments typed earlier.
    EXPECT_EQ(gravado(63), QStringLiteral("4|180|20|0|%1|3|P").arg(f.FormaPagamento()));
  }
  // Reopened: the percentage comes from the stored value, the count starts at 1.
  TfrmOrcamentofechaorcamento f(nullptr, 63, QStringLiteral("V"));
  // 20 over the lines' 200 is 10%. Taken over the stored total of 180 it would be about 11.1%.
  EXPECT_DOUBLE_EQ(f.edPercDesconto->Value(), 10);
  EXPECT_EQ(f.edParcelas->value(), 1);
  // One instalment of the full 180. The label's text is kept up to date for 'V' too, although it
  // is hidden there.
  EXPECT_EQ(f.lbValorParcelas->text(), QStringLiteral("O Valor das parcelas é R$180,00"));
  // Cancelling writes nothing.
  f.edPercDesconto->setValue(50);
  // The 50% is converted in the dialog before cancelling, so there is a real change that must not
  // reach the row.
  f.edPercDescontoExit();
  f.btCancelaClick();
  EXPECT_EQ(f.Tag, 0);
  EXPECT_EQ(gravado(63).left(9), QStringLiteral("4|180|20|"));
}

TEST_F(OrcamentoFechamentoTest, LinesSummingToZeroTakeNoPercentage) {
  GravarGeralBoolean(QStringLiteral("CKPERMITEDESCONTOFECHAMENTOORCAMENTO"), true);
  // 1 x 10 with a line discount of 10 gives a base of zero, for which no percentage can be
  // computed by division.
  orcamento(64, 0, QStringLiteral("P"), QDate(), {{9501, 1, 10, 10}});
  TfrmOrcamentofechaorcamento f(nullptr, 64, QStringLiteral("V"));
  EXPECT_DOUBLE_EQ(f.edPercDesconto->Value(), 0);
  f.edPercDesconto->setValue(30);
  f.edPercDescontoExit();
  // With nothing to take 30% of, the typed percentage goes back to zero instead of staying beside
  // a zero value.
  EXPECT_DOUBLE_EQ(f.edPercDesconto->Value(), 0);
  EXPECT_DOUBLE_EQ(f.edValorDesconto->Value(), 0);
  f.edValorDesconto->setValue(5);
  f.edValorDescontoExit();
  EXPECT_DOUBLE_EQ(f.edPercDesconto->Value(), 0);
  // A value is still accepted on a zero base: 0 - 5 = -5, both in the member and on screen, while
  // the percentage stays at zero.
  EXPECT_DOUBLE_EQ(f.valor_total, -5);
  EXPECT_DOUBLE_EQ(f.edValorTotal->Value(), -5);
}

TEST_F(OrcamentoFechamentoTest, AQuoteWithoutLinesOrGoneIsNotClosed) {
  // The empty list replaces orcamento()'s default line, so only the header is written.
  orcamento(65, 0, QStringLiteral("P"), QDate(), {});
  // Building the dialog raises no message for such a quote; the refusal comes at confirmation,
  // which is why it is scripted after this line.
  TfrmOrcamentofechaorcamento f(nullptr, 65, QStringLiteral("O"));
  dialogos->expectMessage(kAtencao, QStringLiteral("Orçamento não encontrado!"));
  f.btConfirmaClick();
  EXPECT_EQ(f.Tag, 0);
  // The state is still 0, so the refusal came before any update.
  EXPECT_EQ(gravado(65).left(2), QStringLiteral("0|"));
}

// ================================================================== search

class ConsultaOrcamentoTest : public kvtest::OrcamentoFixture {
 protected:
  void SetUp() override {
    OrcamentoFixture::SetUp();
    // State, kind and validity (the clock says 10/05/2026).
    orcamento(1, 0, QStringLiteral("P"), QDate(2026, 5, 9));
    // Quotes 2 and 5 have state 1 and are still in date. Each quote has its own customer, so a
    // name search can single it out.
    orcamento(2, 1, QStringLiteral("P"), QDate(2026, 6, 1), {{9501, 1, 10}}, 71);
    // Valid until the very day of the clock, the boundary case: a quote still counts as valid on
    // its last day.
    orcamento(3, 4, QStringLiteral("N"), QDate(2026, 5, 10), {{9502, 2, 5}}, 72);
    orcamento(4, 11, QStringLiteral("N"), QDate(2026, 5, 9), {{9501, 1, 10}}, 73);
    orcamento(5, 1, QStringLiteral("N"), QDate(2026, 7, 1), {{9501, 1, 10}}, 74);
    // Belongs to company 2 and must appear in no list.
    ExecutarSQL(QStringLiteral("insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario)"
                               " values (6, 2, 79, 40)"));
  }
  // Walks the dataset in its own order, so the order of the rows is checked too. It ends on the
  // first row, because later steps act on the current one. An empty result gives an empty string.
  static QString lista(TfrmConsultaorcamento& f) {
    QStringList l;
    for (f.qrConsulta->First(); !f.qrConsulta->Eof(); f.qrConsulta->Next())
      l << f.qrConsulta->FieldByName(QStringLiteral("id_orcamento")).AsString();
    f.qrConsulta->First();
    return l.join(QLatin1Char(','));
  }
  // Field 0 searches by code and field 1 by name. The field is chosen before the button runs the
  // query.
  static void filtrar(TfrmConsultaorcamento& f, int campo, const QString& termo) {
    f.cbCampo->setCurrentIndex(campo);
    f.edBusca->setText(termo);
    f.btFiltrarClick();
  }
};

TEST_F(ConsultaOrcamentoTest, EachCallerGetsItsListAndHeading) {
  // The first list holds every quote of the company whatever its state or kind. 99 leaves out
  // quotes 2 and 5, which have state 1. 11 with 'N' goes by the kind: it keeps quote 5 despite
  // state 1 and quote 3 despite state 4.
  struct Caso {
    int situacao;
    QString tipo, esperado, titulo, botao;
  } const casos[] = {
      {4, QStringLiteral("P"), QStringLiteral("1,2,3,4,5"), QStringLiteral("ORÇAMENTOS PENDENTES"),
       QStringLiteral("F2(ALTERAR)")},
      {99, QStringLiteral("P"), QStringLiteral("1,3,4"), QStringLiteral("ORÇAMENTOS PENDENTES"),
       QStringLiteral("F2(ALTERAR)")},
      {11, QStringLiteral("N"), QStringLiteral("3,4,5"), QStringLiteral("ORÇAMENTOS CONCLUÍDOS"),
       QStringLiteral("F2(SELECIONAR)")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    TfrmConsultaorcamento f(nullptr, c.situacao, c.tipo);
    f.FormShow();
    EXPECT_EQ(lista(f), c.esperado);
    EXPECT_EQ(f.lbTitulo->text(), c.titulo);
    EXPECT_EQ(f.btAlterar->text(), c.botao);
    EXPECT_EQ(f.cbCampo->currentText(), QStringLiteral("Código"));
    // The kind filter stays after a filtering.
    filtrar(f, 1, QString());
    // An empty name matches every customer, so whatever is still missing from the list was left
    // out by the caller's own filter.
    EXPECT_EQ(lista(f), c.esperado);
  }
  // The lines follow the selected quote.
  TfrmConsultaorcamento f(nullptr, 4, QStringLiteral("P"));
  // Locate moves the current row, and the lines dataset has to reload for it. The lists are
  // already filled by the constructor, without FormShow.
  ASSERT_TRUE(f.qrConsulta->Locate(QStringLiteral("id_orcamento"), 3));
  EXPECT_EQ(f.qrItens->RecordCount(), 1);
  EXPECT_EQ(f.qrItens->FieldByName(QStringLiteral("descricao")).AsString(),
            QStringLiteral("ARROZ INTEGRAL PARBOILIZADO 5KG"));
}

// Quotes 1 and 4 ran out on 09/05, a day before the clock. Quote 4 appears under two callers, so
// the different outcome comes from the caller and not from the quote.
TEST_F(ConsultaOrcamentoTest, OnlyTheInvoicesListRefusesAnExpiredQuote) {
  struct Caso {
    int situacao;
    QString tipo;
    int id;
    bool aceito;
  } const casos[] = {{11, QStringLiteral("N"), 4, false}, {11, QStringLiteral("N"), 3, true},
                     {99, QStringLiteral("P"), 4, true}, {4, QStringLiteral("P"), 1, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.situacao).arg(c.id).toStdString());
    TfrmConsultaorcamento f(nullptr, c.situacao, c.tipo);
    ASSERT_TRUE(f.qrConsulta->Locate(QStringLiteral("id_orcamento"), c.id));
    // Scripted for the refused case alone; the accepted ones must go through without a message.
    if (!c.aceito) dialogos->expectMessage(kAtencao, QStringLiteral("Este orçamento já está vencido!"));
    f.acAlterarExecute();
    EXPECT_EQ(f.Tag, c.aceito ? 1 : 0);
    // The chosen id is handed back along with Tag 1. After a refusal it stays 0, so the caller
    // cannot pick up a quote by mistake.
    EXPECT_EQ(f.id_orcamentoretorno, c.aceito ? c.id : 0);
  }
}

TEST_F(ConsultaOrcamentoTest, SearchByCodeAndByNameBindsTheTerm) {
  TfrmConsultaorcamento f(nullptr, 4, QStringLiteral("P"));
  // One form serves all cases, so each search must fully replace the one before it.
  f.FormShow();
  // Codes are trimmed (" 4 "), and text that is no number or is empty finds nothing instead of
  // failing. Names ignore case. "%" and "_" count as plain characters: as wildcards, "100%" would
  // also match MERCADO 1000, and "mercado 100_" would find quotes instead of none.
  struct Caso {
    int campo;
    QString termo, esperado;
  } const casos[] = {
      {0, QStringLiteral("3"), QStringLiteral("3")},
      {0, QStringLiteral(" 4 "), QStringLiteral("4")},
      {0, QStringLiteral("12a"), QString()},
      {0, QString(), QString()},
      {0, QStringLiteral("6"), QString()},  // another company's
      {1, QStringLiteral("ana"), QStringLiteral("5")},
      {1, QStringLiteral("d'avila"), QStringLiteral("2")},
      {1, QStringLiteral("100%"), QStringLiteral("3")},
      {1, QStringLiteral("mercado 100_"), QString()},
      {1, QStringLiteral("natural"), QStringLiteral("3,4")},
      {1, QString(), QStringLiteral("1,2,3,4,5")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.termo.toStdString());
    filtrar(f, c.campo, c.termo);
    EXPECT_EQ(lista(f), c.esperado);
  }
  // Empties the list first, so there is no current quote to choose and the action answers with its
  // message, leaving Tag at 0.
  filtrar(f, 0, QStringLiteral("12a"));
  dialogos->expectMessage(QStringLiteral("Alerta"), QStringLiteral("Não existe orçamento para ser alterado"));
  f.acAlterarExecute();
  EXPECT_EQ(f.Tag, 0);
}

// ================================================================== the checkout's import

class OrcamentoPdvTest : public kvtest::PdvFixture {
 protected:
  // Counts the lines of a sale, to see how many of the quote's lines arrived.
  int itens(int venda) { return inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = %1").arg(venda)); }
};

TEST_F(OrcamentoPdvTest, TheCheckoutImportsTheQuoteChosenInTheSearch) {
  produtoPdv({.id = 9401, .nome = QStringLiteral("ARROZ"), .preco = 10, .codigo = QStringLiteral("789100")});
  produtoPdv({.id = 9420, .nome = QStringLiteral("FEIJAO"), .preco = 8, .codigo = QStringLiteral("789200")});
  // Two quotes that differ in state: 31 has state 11, two lines and a discount of 2; 32 has state
  // 1 and one line. Both are inserted directly, as this fixture is not the one with the
  // orcamento() helper.
  conn().execScript(QStringLiteral(
      "insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, valor_desconto, valor_acrescimo,"
      "  id_situacao, data) values (31, 1, 0, 40, 2, 0, 11, '2026-05-01'), (32, 1, 0, 40, 0, 0, 1, '2026-05-02');"
      "insert into orcamento_item (id_orcamento, item, id_empresa, id_material, quantidade, valor_unitario, valor_total,"
      "  valor_desconto, valor_acrescimo) values (31, 1, 1, 9401, 2, 10, 20, 0, 0), (31, 2, 1, 9420, 1, 8, 8, 0, 0),"
      "  (32, 1, 1, 9420, 1, 8, 8, 0, 0);"));
  // Declared outside the script, which fills it by reference while the dialog runs, so it can be
  // checked afterwards.
  QStringList listados;
  modal.reset();  // one script at a time: the fixture's goes first
  modal = kvtest::ModalScript::of<TfrmConsultaorcamento>([&](TfrmConsultaorcamento& c) {
    // Records what the search offers before choosing. The loop leaves the cursor at the end, so
    // Locate must place it again before the choice.
    for (c.qrConsulta->First(); !c.qrConsulta->Eof(); c.qrConsulta->Next())
      listados << c.qrConsulta->FieldByName(QStringLiteral("id_orcamento")).AsString();
    EXPECT_TRUE(c.qrConsulta->Locate(QStringLiteral("id_orcamento"), 31));
    c.acAlterarExecute();
    // The script's return value stands for the dialog's result, so Tag 1 tells the checkout that a
    // quote was chosen.
    return c.Tag;
  });
  auto f = abrir();
  f->acImportarOrcamentoExecute();
  EXPECT_EQ(listados, QStringList{QStringLiteral("31")});  // the used quote 32 is not offered
  ASSERT_TRUE(f->cabecalho.aberta);
  // The sale keeps the quote's id and takes as its seller user 40, the one who made the quote.
  EXPECT_EQ(linha(QStringLiteral("select id_orcamento, id_vendedor, ven_007 from venda where ven_001 = %1")
                      .arg(f->cabecalho.ven_001)),
            QStringLiteral("31|40|2"));
  // Both lines of quote 31 are expected, the rice and the beans.
  EXPECT_EQ(itens(f->cabecalho.ven_001), 2);
}
