// Moving items and sales between tables, joining tables, the kitchen resend
// choice, the table items view and the guide for several tables, headless
// against the real server: what each writes (quantities, totals, the split
// discount, add-ons, groups, history, cancellations, freed tables), what each
// refuses, and destinations that another connection closes or takes while
// the operator confirms.
#include <gtest/gtest.h>

#include <QThread>

#include "ScriptedDialogs.h"
#include "mapa_apoio.h"
#include "platform/app/Timers.h"
#include "platform/db/Connection.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/MovimentacaoMesas.h"
#include "sales/tables/RegistroFormularios.h"
#include "sales/tables/TfrmControleMesaImpressaoCozinha.h"
#include "sales/tables/TfrmControleMesaJuntar.h"
#include "sales/tables/TfrmControleMesaJuntarTransferir.h"
#include "sales/tables/TfrmGuiaVariasMesas.h"
#include "sales/tables/TfrmItensMesas.h"
#include "sales/tables/TfrmTransferenciaitem.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"

namespace {

// The item transfer shows this text when the destination is missing, free, reserved, the source
// itself or closed meanwhile. It needs an occupied table, whereas the move of a whole sale needs a
// free one, so the two texts are not interchangeable.
const QString kMesaNaoLiberadaItens =
    QStringLiteral("Mesa não localizada ou não liberada para transferência, verifique...");
const QString kMesaNaoLiberadaVenda =
    QStringLiteral("Mesa inexistente ou não liberada para transferência, verifique...");

// Company 1. Tables 1 to 9: 5 holds sale 500 (the source: 5 beers with a
// discount, an addition and an add-on, 2 sodas, a half-and-half pizza and a
// cancelled beer), 7 holds sale 700 (a soda and a fraction group 3), 8 is
// reserved, the others are free. Company 2 has a table 7 of its own.
class MovimentacaoTest : public kvtest::VendaMesaFixture {
 protected:
  // The tests that loop over cases call this again inside their bodies, after the test runner has
  // already called it once. It must therefore be repeatable and bring back the same sales 500 and
  // 700 whatever the last case moved.
  void SetUp() override {
    VendaMesaFixture::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosMesas();
    // Replaces the real wait, so a test does not sleep. The length of the pause is recorded first,
    // then naEspera runs if it is set. That puts a test's code exactly between the operator's
    // confirmation and the write, where another terminal could step in.
    app::setEspera([this](int ms) {
      esperas.push_back(ms);
      if (naEspera) naEspera();
    });
    produto(9301, QStringLiteral("CERVEJA"), 10);
    produto(9302, QStringLiteral("MEIA CALABRESA"), 30);
    produto(9303, QStringLiteral("MEIA MUSSARELA"), 30);
    produto(9304, QStringLiteral("REFRIGERANTE"), 5);
    produto(9305, QStringLiteral("LIMAO"), 2);
    // The tests read these tables without a filter and count their rows, so leftovers from an
    // earlier case would break the expected history.
    conn().execScript(QStringLiteral("delete from historico_transf_item; delete from historico_transf_mesas;"));
    for (int m = 1; m <= 9; ++m) mesa({.id = m, .situacao = m == 8 ? 19 : 4});
    // The same number under another company makes a query that forgets the company find two tables
    // 7. That is why the checks on mesa filter by emp_001 = 1.
    mesa({.id = 7, .empresa = 2});
    venda({.id = 500, .mesa = 5});
    item({.venda = 500, .item = 1, .produto = 9301, .qtde = 5, .preco = 10, .garcom = 20});
    item({.venda = 500, .item = 2, .produto = 9304, .qtde = 2, .preco = 5});
    item({.venda = 500, .item = 3, .produto = 9302, .qtde = 0.5, .preco = 30});
    item({.venda = 500, .item = 4, .produto = 9303, .qtde = 0.5, .preco = 30});
    // This cancelled row stays out of totals and lists, yet it still counts in two ways: it holds
    // number 5 when new rows are numbered, and it keeps sale 500 from being empty once its active
    // items are gone.
    item({.venda = 500, .item = 5, .produto = 9301, .qtde = 1, .preco = 10, .situacao = 2});
    // The recalculation at the end must follow the updates. It gives 50 + 10 + 15 + 15 = 90, the
    // figure later tests build on. The discount of 5 and the addition of 1 on the beer row are not
    // part of that sum.
    conn().execScript(QStringLiteral(
        "update vendaitem set desconto = 5, acrescimo = 1, ite_006 = 'SEM GELO' where ven_001 = 500 and ite_001 = 1;"
        "update vendaitem set item_fracionado = 1 where ven_001 = 500 and ite_001 in (3, 4);"
        "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
        "  values (500, 1, 1, 9305, 2, 1.5);"
        "select fn_calcula_total_venda(500, 1);"));
    venda({.id = 700, .mesa = 7});
    item({.venda = 700, .item = 1, .produto = 9304, .qtde = 1, .preco = 5});
    item({.venda = 700, .item = 2, .produto = 9302, .qtde = 1, .preco = 30});
    // Group 3 is deliberately not 1: a pizza group arriving here must become 4, which shows that
    // numbering continues from the highest group at the destination. The sale's total is 5 + 30 =
    // 35.
    conn().execScript(QStringLiteral("update vendaitem set item_fracionado = 3 where ven_001 = 700 and ite_001 = 2;"
                                     "select fn_calcula_total_venda(700, 1);"));
  }
  // Looping tests also call this at the end of each case, and the test runner calls it once more
  // afterwards, so running it twice in a row must be harmless.
  void TearDown() override {
    // The replaced wait captures this fixture, so it has to be put back before the fixture object
    // is destroyed.
    app::resetEspera();
    VendaMesaFixture::TearDown();
  }

  // Prepares the form the way the tests need it: built for one sale and its table, with FormShow
  // run by hand because the dialog is not executed. The caller then ticks items, sets quantities
  // and clicks confirm.
  std::unique_ptr<TfrmTransferenciaitem> transferencia(int venda = 500, int mesa = 5) {
    auto f = std::make_unique<TfrmTransferenciaitem>(nullptr, venda, mesa);
    f->FormShow();
    return f;
  }
  // The items of a sale as "item:product:qty:total:discount:addition:group" in item order.
  QString itens(int venda) {
    // Only active rows (situation 4) are listed. With no such row the aggregate is NULL, which the
    // expectations read as "-". A discount, addition or group that is NULL shows as 0, so the
    // number of parts stays the same for those columns.
    return valor(QStringLiteral("select string_agg(concat_ws(':', ite_001, mat_001, ite_002, ite_005, coalesce(desconto, 0),"
                                " coalesce(acrescimo, 0), coalesce(item_fracionado, 0)), ' ' order by ite_001)"
                                " from vendaitem where ven_001 = %1 and sit_001 = 4")
                     .arg(venda));
  }
  // Add-ons hang on the sale and the item's number, not on a key of their own row. When an item is
  // renumbered, its add-ons must get the new number too, and this text shows whether they did.
  QString opcionais(int venda) {
    return valor(QStringLiteral("select string_agg(concat_ws(':', id_vendaitem, id_opcional, qtde, valor), ' '"
                                " order by id_vendaitem) from vendaitemopcional where id_venda = %1")
                     .arg(venda));
  }
  // What a refusal must leave as it was.
  QString retrato() {
    // Joins the rows into one text so that a single comparison covers items, sales, company 1's
    // tables and the row counts of add-ons and history. Because concat_ws skips NULLs, a free
    // table 1 in situation 4 reads "1:4", while table 5 reads "5:500:4". Kitchen flags, notes and
    // row discounts are not in it, so tests about those read them separately.
    return linha(QStringLiteral("select concat_ws('|', (select string_agg(concat_ws(':', ven_001, ite_001, ite_002,"
                                " sit_001), ',' order by ven_001, ite_001) from vendaitem),"
                                " (select string_agg(concat_ws(':', ven_001, sit_001, ven_025, ven_009), ','"
                                "   order by ven_001) from venda),"
                                " (select string_agg(concat_ws(':', mes_001, id_venda, sit_001), ',' order by mes_001)"
                                "   from mesa where emp_001 = 1),"
                                " (select count(*) from vendaitemopcional), (select count(*) from historico_transf_item),"
                                " (select count(*) from historico_transf_mesas))"));
  }

  // Lengths of the pauses in milliseconds, in the order they were asked for. SetUp does not empty
  // it, so a test that looks at one step clears it first.
  std::vector<int> esperas;
  // Runs inside each pause when set. A test fills it with what the other terminal does at that
  // moment.
  std::function<void()> naEspera;
};

// ================================================================ item transfer

TEST_F(MovimentacaoTest, TransferSplitsDiscountAndAdditionByQuantityToTheCent) {
  // One row's start values, the quantity moved, and what both halves must look like afterwards. An
  // empty origem means that the row must be gone from the source.
  struct Caso {
    double qtde, desconto, acrescimo, move;
    QString destino, origem;  // "qty:total:discount:addition" of the moved and of the kept row
  };
  // The moved share is rounded to the cent and the source keeps the remainder. For 1.00 off 3
  // units, moving 1 takes 1/3 = 0.33 and leaves 0.67. Moving 2 takes 0.67 and leaves 0.33. A
  // discount of 0.01 gives 0.0033, rounded to 0, so the cent stays behind. Rounding both halves on
  // their own could lose or create a cent.
  const std::vector<Caso> casos = {
      {5, 5, 1, 2, QStringLiteral("2:20:2:0.4"), QStringLiteral("3:30:3:0.6")},
      {3, 1, 0.1, 1, QStringLiteral("1:10:0.33:0.03"), QStringLiteral("2:20:0.67:0.07")},
      {3, 1, 0.1, 2, QStringLiteral("2:20:0.67:0.07"), QStringLiteral("1:10:0.33:0.03")},
      {3, 0.01, 0, 1, QStringLiteral("1:10:0:0"), QStringLiteral("2:20:0.01:0")},
      {4, 1, 0.5, 4, QStringLiteral("4:40:1:0.5"), QString()},
  };
  for (const Caso& c : casos) {
    SetUp();
    SCOPED_TRACE(c.destino.toStdString());
    // The first value fills both places marked %1, so the row's total is its quantity at 10 each.
    // The sale's own total is not recalculated, since this test compares only rows.
    conn().execScript(QStringLiteral("update vendaitem set ite_002 = %1, ite_005 = %1 * 10, desconto = %2,"
                                     " acrescimo = %3 where ven_001 = 500 and ite_001 = 1")
                          .arg(c.qtde)
                          .arg(c.desconto)
                          .arg(c.acrescimo));
    auto f = transferencia();
    f->MarcarItem(1);
    // Ticking alone offers the full quantity, so the lower one has to be set after the tick.
    f->DefinirQuantidade(1, c.move);
    f->edMesaDestino->setText(QStringLiteral("7"));
    // The answers are queued before the click because the question opens and is answered inside
    // btConfirmarClick.
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja Transferir os itens? \n\nDE: MESA 5\nPARA: 7")).answer(ui::Yes);
    f->btConfirmarClick();
    ASSERT_EQ(f->Tag, 1);
    EXPECT_EQ(f->property("id_venda_destino").toInt(), 700);
    // Sale 700 already has items 1 and 2, so the moved row is found as item 3.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(':', ite_002, ite_005, desconto, acrescimo) from vendaitem"
                                   " where ven_001 = 700 and ite_001 = 3")),
              c.destino);
    // In the case that moves 4 of 4 the query finds no row, which gives an empty text and matches
    // the empty origem.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(':', ite_002, ite_005, desconto, acrescimo) from vendaitem"
                                   " where ven_001 = 500 and ite_001 = 1")),
              c.origem);
    TearDown();
  }
}

TEST_F(MovimentacaoTest, TransferSplitsARowsTotalByQuantitySoTheBillStaysTheSame) {
  struct Caso {
    const char* nome;
    double qtde, total, move;
    QString destino, origem;  // "qty:total" of the moved and of the kept row
  };
  // The row's stored total is split in proportion to the quantity: 120 x 2 / 5 = 48 goes and 72
  // stays, 34.5 / 3 = 11.5 goes and 23 stays, 10 / 3 = 3.33 goes and 6.67 stays.
  const Caso casos[] = {
      // 5 promoted beers of 25.00 for 24.00 each: two move, the two tables still come to 120.00.
      {"category promotion", 5, 120, 2, QStringLiteral("2:48"), QStringLiteral("3:72")},
      // An add-on amount kept in the total (3 x 10 + 3 x 1.50).
      {"add-on in the total", 3, 34.5, 1, QStringLiteral("1:11.5"), QStringLiteral("2:23")},
      // Thirds to the cent: the rest stays on the source, together the old total.
      {"cents", 3, 10, 1, QStringLiteral("1:3.33"), QStringLiteral("2:6.67")},
  };
  for (const Caso& c : casos) {
    SetUp();
    SCOPED_TRACE(c.nome);
    // The unit price is set to 25 in the three cases so that it disagrees with the stored total.
    // Working from the price would move 2 x 25 = 50 in the first case instead of 48, and the bill
    // would change.
    conn().execScript(QStringLiteral("update vendaitem set ite_002 = %1, ite_003 = 25, ite_005 = %2, desconto = 0,"
                                     " acrescimo = 0 where ven_001 = 500 and ite_001 = 1;"
                                     " select fn_calcula_total_venda(500, 1);")
                          .arg(c.qtde)
                          .arg(c.total));
    // Both sums are taken after the row was changed and before the transfer: one over the active
    // rows, the other over the two sales' stored totals. Comparing them later shows that rows and
    // bills still agree with what they were.
    const double antes = valor(QStringLiteral("select sum(ite_005) from vendaitem where sit_001 = 4")).toDouble();
    const double contas = valor(QStringLiteral("select sum(ven_009) from venda where ven_001 in (500, 700)")).toDouble();
    // Calls the transfer without the form, so there is neither a question nor a pause. Each entry
    // is an item number at the source and the quantity to move.
    const ResultadoMovimentacao r =
        TransferirItens({.idVendaOrigem = 500, .idMesaOrigem = 5, .idMesaDestino = 7, .itens = {{1, c.move}}});
    ASSERT_TRUE(r.feito) << r.recusa.toStdString();
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(':', ite_002, ite_005) from vendaitem where ven_001 = 700"
                                   " and ite_001 = 3")),
              c.destino);
    EXPECT_EQ(valor(QStringLiteral("select concat_ws(':', ite_002, ite_005) from vendaitem where ven_001 = 500"
                                   " and ite_001 = 1")),
              c.origem);
    // Nothing of the bill was lost or made up between the two tables.
    EXPECT_NEAR(valor(QStringLiteral("select sum(ite_005) from vendaitem where sit_001 = 4")).toDouble(), antes, 1e-9);
    // The stored totals of the two sales are checked apart from the rows, because they are right
    // only if both sales were recalculated after the move.
    EXPECT_NEAR(valor(QStringLiteral("select sum(ven_009) from venda where ven_001 in (500, 700)")).toDouble(), contas,
                1e-9);
    TearDown();
  }
}

TEST_F(MovimentacaoTest, PartialTransferKeepsTheRestAndCopiesTheAddOns) {
  auto f = transferencia();
  EXPECT_EQ(f->CdsItens->RecordCount(), 4);  // the cancelled beer is not offered
  ASSERT_TRUE(f->CdsItens->Locate(QStringLiteral("id_item"), 1));
  // The list shows the whole row first, 5 x 10 = 50. Once the quantity is lowered to 2 the same
  // field must follow and show 20, so the operator sees the amount that will move.
  EXPECT_EQ(f->CdsItens->FieldByName(QStringLiteral("valor_total_iten")).AsFloat(), 50);
  EXPECT_EQ(f->CdsItens->FieldByName(QStringLiteral("descricao_mesa")).AsString(), QStringLiteral("MESA 5"));
  f->MarcarItem(1);
  f->DefinirQuantidade(1, 2);
  EXPECT_EQ(f->CdsItens->FieldByName(QStringLiteral("valor_total_iten")).AsFloat(), 20);
  f->edMesaDestino->setText(QStringLiteral("7"));
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::Yes);
  f->btConfirmarClick();
  // Exactly one pause of 700 ms was asked for between the answer and the end of the transfer.
  EXPECT_EQ(esperas, std::vector<int>{700});
  // The moved beers become item 3 with 2/5 of the discount (2 of 5) and of the addition (0.4 of
  // 1). The row already in group 3 is untouched.
  EXPECT_EQ(itens(700), QStringLiteral("1:9304:1:5:0:0:0 2:9302:1:30:0:0:3 3:9301:2:20:2:0.4:0"));
  EXPECT_EQ(itens(500), QStringLiteral("1:9301:3:30:3:0.6:0 2:9304:2:10:0:0:0 3:9302:0.5:15:0:0:1 4:9303:0.5:15:0:0:1"));
  // The copy keeps the whole add-on row; the kept part keeps its own.
  EXPECT_EQ(opcionais(700), QStringLiteral("3:9305:2:1.5"));
  EXPECT_EQ(opcionais(500), QStringLiteral("1:9305:2:1.5"));
  // The copy keeps the waiter and the note of the original row and gains its trail: the table it
  // came from, the table it went to and a terminal name.
  EXPECT_EQ(linha(QStringLiteral("select gar_001, ite_006, mesa_transferencia, mesa_destino, nome_terminal is not null"
                                 " from vendaitem where ven_001 = 700 and ite_001 = 3")),
            QStringLiteral("20|SEM GELO|5|7|true"));
  // The item column holds the number at the source, 1, and not the new number 3. Quantity and
  // value are those of the moved part, 2 and 20.
  EXPECT_EQ(linha(QStringLiteral("select mesa_anterior, mesa_nova, id_venda_anterior, id_venda_nova, id_material, item,"
                                 " id_garcom, qtde, vlr_total from historico_transf_item")),
            QStringLiteral("5|7|500|700|9301|1|20|2|20"));
  // Totals, the open source and the upload marks of both sales.
  EXPECT_EQ(linha(QStringLiteral("select ven_009, sit_001, status_integracao from venda where ven_001 = 700")),
            QStringLiteral("55|8|0"));
  // The 20 that moved leaves 90 - 20 = 70 here and makes 35 + 20 = 55 at the destination. Both
  // sales must be recalculated and have their status_integracao put back to 0.
  EXPECT_EQ(linha(QStringLiteral("select ven_009, sit_001, status_integracao from venda where ven_001 = 500")),
            QStringLiteral("70|8|0"));
  EXPECT_EQ(inteiro(QStringLiteral("select id_venda from mesa where mes_001 = 5 and emp_001 = 1")), 500);
}

TEST_F(MovimentacaoTest, WholeTransferTakesTheAddOnsAlongAndGroupsMoveWholeUnderNewNumbers) {
  auto f = transferencia();
  f->MarcarItem(1);
  f->MarcarItem(3);               // one half of the pizza ticked ...
  f->DefinirQuantidade(3, 0.25);  // ... and lowered: the group still moves whole
  f->edMesaDestino->setText(QStringLiteral("7"));
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::Yes);
  f->btConfirmarClick();
  ASSERT_EQ(f->Tag, 1);
  // Only item 3 was ticked, yet item 4 follows because both are in group 1. Sale 700 already uses
  // group 3, so the pair arrives as group 4. The beer moved whole takes its full discount of 5 and
  // addition of 1 along.
  EXPECT_EQ(itens(700), QStringLiteral("1:9304:1:5:0:0:0 2:9302:1:30:0:0:3 3:9301:5:50:5:1:0 4:9302:0.5:15:0:0:4"
                                       " 5:9303:0.5:15:0:0:4"));
  // The row left at the source keeps its number 2. Items are not renumbered to close the gap.
  EXPECT_EQ(itens(500), QStringLiteral("2:9304:2:10:0:0:0"));
  // The row moved whole leaves nothing behind for a later item 1.
  EXPECT_EQ(opcionais(700), QStringLiteral("3:9305:2:1.5"));
  EXPECT_EQ(opcionais(500), QStringLiteral("-"));
  // One history row for the beer and one for each half of the pizza, the unticked half included.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_transf_item")), 3);
}

TEST_F(MovimentacaoTest, SourceIsCancelledAndFreedOnlyWhenNoRowIsLeft) {
  // This sale has a single active item and no cancelled one, so moving that item leaves it with no
  // row at all. Sale 500 is the contrast.
  venda({.id = 600, .mesa = 6});
  item({.venda = 600, .item = 1, .produto = 9301, .qtde = 2, .preco = 10});
  struct Caso {
    int venda, mesa;
    QVector<int> marcar;
    bool cancelada;
  };
  // Sale 500 keeps its cancelled beer: moving all its active items leaves it open.
  for (const Caso& c : {Caso{500, 5, {1, 2, 3}, false}, Caso{600, 6, {1}, true}}) {
    SCOPED_TRACE(c.venda);
    // The cases share the data: the second one runs against what the first left in sale 700.
    auto f = transferencia(c.venda, c.mesa);
    for (int i : c.marcar) f->MarcarItem(i);
    f->edMesaDestino->setText(QStringLiteral("7"));
    ScriptedDialogs d;
    d.expectQuestion().answer(ui::Yes);
    f->btConfirmarClick();
    ASSERT_EQ(f->Tag, 1);
    EXPECT_EQ(itens(c.venda), QStringLiteral("-"));
    // The columns are the state, the table the sale is on, the cancellation reason, whether the
    // system cancelled it and the user who did. The NULLs are replaced so that an open sale gives
    // a fixed text too.
    const QString estado = linha(QStringLiteral("select sit_001, coalesce(ven_025, 0), coalesce(ven_027, ''),"
                                                " coalesce(cancelou_sistema, false), coalesce(usu_001_2, 0)"
                                                " from venda where ven_001 = %1")
                                     .arg(c.venda));
    const int mesaVenda = inteiro(QStringLiteral("select coalesce(id_venda, 0) from mesa where mes_001 = %1 and emp_001 = 1")
                                      .arg(c.mesa));
    // A cancelled sale lets go of its table from both sides: ven_025 is emptied in the sale and
    // id_venda in the table. If one side were left, the table would still look taken.
    if (c.cancelada) {
      EXPECT_EQ(estado, QStringLiteral("2|0|TRANSFERENCIA DE TODOS OS ITENS DA MESA|true|1"));
      EXPECT_EQ(mesaVenda, 0);
    } else {
      // The cancelled beer is still a row of this sale, so the sale stays open with no reason set
      // and keeps table 5.
      EXPECT_EQ(estado, QStringLiteral("8|5||false|0"));
      EXPECT_EQ(mesaVenda, c.venda);
    }
  }
  // The two items of sale 700, four from sale 500 (item 4 came along with item 3) and one from
  // sale 600 make 7.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700 and sit_001 = 4")), 7);
}

TEST_F(MovimentacaoTest, PrepaymentMustStayCoveredByWhatTheSourceKeeps) {
  // Sale 500 holds 50 + 10 + 15 + 15 = 90 in active items.
  struct Caso {
    // The name explains the sum in the failure trace. An antecipado of 0 means that no valid
    // prepayment is recorded, and each pair in marcar is an item number with the quantity to move.
    QString nome;
    double antecipado;
    QVector<std::pair<int, double>> marcar;
    bool recusa;
  };
  // What stays is 90 minus what really moves. Five beers leave 40, three leave 60, the sodas with
  // the whole pizza leave 50, which is enough for a prepayment of 50. With 61 paid, ticking one
  // half moves both: 90 - 30 = 60 is too little, though counting just the ticked half would leave
  // 75 and wrongly pass.
  const std::vector<Caso> casos = {
      {QStringLiteral("keeps 40 < 50"), 50, {{1, 5}}, true},
      {QStringLiteral("keeps 60 >= 50"), 50, {{1, 3}}, false},    // the rest of a partial row counts
      {QStringLiteral("keeps 50 = 50"), 50, {{2, 2}, {3, 0.5}}, false},
      {QStringLiteral("the group's other half goes too: 60 < 61"), 61, {{3, 0.5}}, true},
      {QStringLiteral("a cancelled prepayment does not count"), 0, {{1, 5}, {2, 2}, {3, 0.5}}, false},
  };
  for (const Caso& c : casos) {
    SetUp();
    SCOPED_TRACE(c.nome.toStdString());
    if (c.antecipado > 0) prepagamento(500, c.antecipado);
    // A cancelled prepayment of 500 is present in every case. It is larger than the whole bill of
    // 90, so counting it would turn every case into a refusal.
    prepagamento(500, 500, 2);
    auto f = transferencia();
    for (const auto& [i, q] : c.marcar) {
      f->MarcarItem(i);
      f->DefinirQuantidade(i, q);
    }
    f->edMesaDestino->setText(QStringLiteral("7"));
    // Ticks and quantities live in the form's list, so the picture taken here is still the
    // untouched database.
    const QString antes = retrato();
    ScriptedDialogs d;
    // The question comes first even in the refused cases: the prepayment is checked after the
    // operator has confirmed.
    d.expectQuestion().answer(ui::Yes);
    // Queued after the question, in the order the form shows them. The amount is written with two
    // decimals and a comma, so 50 appears as 50,00.
    if (c.recusa)
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("Não será possível fazer a tranferência destes itens pois esta venda já recebeu "
                                     "R$%1 de valor antecipado e os itens restantes têm valor inferior!")
                          .arg(QString::number(c.antecipado, 'f', 2).replace(u'.', u',')));
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, c.recusa ? 0 : 1);
    if (c.recusa) {
      EXPECT_EQ(retrato(), antes);
    }
    TearDown();
  }
}

TEST_F(MovimentacaoTest, TransferRefusesBadDestinationsBeforeAndAfterTheQuestion) {
  struct Caso {
    QString digitado;
    bool marcar;
    bool pergunta;  // passes the first look-up
    QString mensagem;
  };
  // Refusals come at two stages. An empty field, no ticked item and a table that cannot be found
  // stop before the question. Tables 1, 5 and 8 do exist, so they pass that first look-up and are
  // refused only after "Yes", when the destination must be another table with an open sale.
  const std::vector<Caso> casos = {
      {QString(), true, false, QStringLiteral("Selecione a mesa de destino!")},
      {QStringLiteral("7"), false, false, QStringLiteral("Nenhum item selecionado, verifique...")},
      {QStringLiteral("99"), true, false, kMesaNaoLiberadaItens},   // no such table
      {QStringLiteral("X"), true, false, kMesaNaoLiberadaItens},    // not a number
      {QStringLiteral("1"), true, true, kMesaNaoLiberadaItens},     // a free table
      {QStringLiteral("5"), true, true, kMesaNaoLiberadaItens},     // the source table
      {QStringLiteral("8"), true, true, kMesaNaoLiberadaItens},     // a reserved table
  };
  // Taken once for the whole list: as no case may change anything, every later comparison uses the
  // same picture.
  const QString antes = retrato();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado.toStdString());
    auto f = transferencia();
    if (c.marcar) f->MarcarItem(2);
    f->edMesaDestino->setText(c.digitado);
    ScriptedDialogs d;
    if (c.pergunta) d.expectQuestion().answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    f->btConfirmarClick();
    EXPECT_EQ(f->Tag, 0);
    EXPECT_EQ(retrato(), antes);
  }
  // "No" to the question moves nothing either, and does not wait.
  esperas.clear();
  auto f = transferencia();
  f->MarcarItem(2);
  f->edMesaDestino->setText(QStringLiteral("7"));
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::No);
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(retrato(), antes);
  // The list of pauses was emptied just before this attempt, so an entry here would mean that the
  // form waited although the answer was "No".
  EXPECT_TRUE(esperas.empty());
}

TEST_F(MovimentacaoTest, TransferRefusesAQuantityAboveWhatTheSourceHoldsNow) {
  auto f = transferencia();
  f->MarcarItem(2);
  f->DefinirQuantidade(2, 3);  // the row holds 2
  // The beer is a valid choice next to the bad soda row. It must stay where it is too, because one
  // refused row stops the whole transfer.
  f->MarcarItem(1);
  f->edMesaDestino->setText(QStringLiteral("7"));
  const QString antes = retrato();
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Quantidade informada superior ao permitido, verifique..."));
  f->btConfirmarClick();
  EXPECT_EQ(retrato(), antes);
  // Nothing to move is no quantity either.
  f->DefinirQuantidade(2, 0);
  // A quantity of 0 has a message of its own, different from the one for too much. The same form
  // is used again, so a refusal must leave it ready for another try.
  d.expectQuestion().answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Quantidade informada inválida, verifique..."));
  f->btConfirmarClick();
  EXPECT_EQ(retrato(), antes);
  // Another terminal cancels the beer while the list is open.
  f->DefinirQuantidade(2, 2);
  // The form's list still shows 5 beers, but the database row is now cancelled. The check has to
  // read the current row, where nothing is left to take, and therefore answers that the quantity
  // is too high.
  conn().exec(QStringLiteral("update vendaitem set sit_001 = 2 where ven_001 = 500 and ite_001 = 1"));
  // The cancellation itself changed the data, so the comparison needs a new picture. The earlier
  // one would differ even after a correct refusal.
  const QString cancelado = retrato();
  d.expectQuestion().answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Quantidade informada superior ao permitido, verifique..."));
  f->btConfirmarClick();
  EXPECT_EQ(retrato(), cancelado);
  EXPECT_EQ(f->Tag, 0);
}

TEST_F(MovimentacaoTest, TransferRefusesADestinationAnotherTerminalClosedDuringThePause) {
  // A second connection makes the change take effect independently of the form's own connection,
  // as it would from another terminal.
  auto outra = database().connect();
  // Runs in the pause, after table 7 has passed the first look-up and the operator has confirmed.
  // The transfer must look at the destination again instead of trusting what it found before.
  naEspera = [&] {
    // The other terminal closes table 7's sale and frees the table.
    outra->execScript(QStringLiteral("update venda set sit_001 = 1 where ven_001 = 700;"
                                     "update mesa set id_venda = null where mes_001 = 7 and emp_001 = 1;"));
  };
  auto f = transferencia();
  f->MarcarItem(2);
  f->edMesaDestino->setText(QStringLiteral("7"));
  ScriptedDialogs d;
  d.expectQuestion().answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"), kMesaNaoLiberadaItens);
  // Only the source's items are compared. The full picture would change anyway, because the other
  // terminal closes sale 700 and frees table 7 in the meantime.
  const QString itensAntes = itens(500);
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(itens(500), itensAntes);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700")), 2);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_transf_item")), 0);
}

TEST_F(MovimentacaoTest, TransferWaitsForTheDestinationsLockAndSeesItClosed) {
  // Three connections take part: this one holds the lock, the second watches, and the test's own
  // one tries the transfer.
  auto outra = database().connect();
  auto observador = database().connect();
  // Another terminal is closing table 7: it holds the table's lock.
  outra->StartTransaction();
  // Taken inside the open transaction, so it is held until the commit. The transfer has to ask for
  // the lock of the same table number, otherwise it would not wait and would still see sale 700 as
  // open.
  BloquearTabelaChave(*outra, QStringLiteral("mesa"), 7);
  outra->execScript(QStringLiteral("update venda set sit_001 = 1 where ven_001 = 700;"
                                   "update mesa set id_venda = null where mes_001 = 7 and emp_001 = 1;"));
  ResultadoMovimentacao r;
  // The first function is the transfer that has to wait, the second commits and so releases it.
  // Once the lock is free the transfer must read the destination anew and find it closed. An empty
  // text means that the run went as planned.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, conn(),
      [&] { r = TransferirItens({.idVendaOrigem = 500, .idMesaOrigem = 5, .idMesaDestino = 7, .itens = {{2, 2}}}); },
      [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_FALSE(r.feito);
  EXPECT_EQ(r.recusa, kMesaNaoLiberadaItens);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700")), 2);
}

// ================================================================ moving a sale

TEST_F(MovimentacaoTest, MovesASaleToAFreeTable) {
  // Situation 21 is a sale whose bill is printed. It may still move, and the later check expects
  // the state to stay 21 instead of falling back to 8.
  venda({.id = 600, .mesa = 6, .situacao = 21});
  TfrmControleMesaJuntarTransferir f(nullptr, 600, 6, 1, 0);
  f.FormShow();
  f.edMesaDestino->setText(QStringLiteral("9"));
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Deseja mesmo transferir a venda da mesa 6 para a mesa 9?")).answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda transferida com sucesso!"));
  f.btConfirmarClick();
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.property("id_mesa_destino").toInt(), 9);
  // Only the table number changes from 6 to 9, and the sale is marked with status_integracao 0.
  EXPECT_EQ(linha(QStringLiteral("select ven_025, sit_001, status_integracao from venda where ven_001 = 600")),
            QStringLiteral("9|21|0"));
  // Both tables are read together: the old one must be freed and the new one must point at the
  // sale. A move that did one half would leave the sale on two tables or on none.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', mes_001, coalesce(id_venda, 0)), ',' order by mes_001)"
                                 " from mesa where emp_001 = 1 and mes_001 in (6, 9)")),
            QStringLiteral("6:0,9:600"));
  // The sale keeps its id, so the history shows 600 on both sides. An item transfer records two
  // different sales instead.
  EXPECT_EQ(linha(QStringLiteral("select mesa_anterior, mesa_nova, id_venda_anterior, id_venda_nova, usuario"
                                 " from historico_transf_mesas")),
            QStringLiteral("6|9|600|600|1"));
}

TEST_F(MovimentacaoTest, MoveRefusesTablesThatAreNotFree) {
  // Table 3 is free on the map, but an open sale still points at it.
  venda({.id = 300, .mesa = 3, .ocupar = false});
  struct Caso {
    QString digitado, mensagem;
  };
  // No question is queued, because these destinations are refused before one is asked. This is
  // stricter than the item transfer, where an existing table gets as far as the question.
  const std::vector<Caso> casos = {
      {QString(), QStringLiteral("Selecione a mesa de destino!")},
      {QStringLiteral("8"), kMesaNaoLiberadaVenda},   // reserved
      {QStringLiteral("7"), kMesaNaoLiberadaVenda},   // occupied
      {QStringLiteral("5"), kMesaNaoLiberadaVenda},   // its own table
      {QStringLiteral("3"), kMesaNaoLiberadaVenda},   // an open sale points at it
      {QStringLiteral("99"), kMesaNaoLiberadaVenda},  // no such table
  };
  const QString antes = retrato();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado.toStdString());
    TfrmControleMesaJuntarTransferir f(nullptr, 500, 5, 1, 0);
    f.edMesaDestino->setText(c.digitado);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    f.btConfirmarClick();
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(retrato(), antes);
  }
}

TEST_F(MovimentacaoTest, MoveNeedsAnAuthoriserWhoHoldsTheRight) {
  // The two users differ in their right. BIA's mesas_trans is not enough for this dialog, CAIO's
  // b_transferencia_mesa is.
  usuario(30, QStringLiteral("CAIO"), {QStringLiteral("b_transferencia_mesa")});
  usuario(31, QStringLiteral("BIA"), {QStringLiteral("mesas_trans")});
  struct Caso {
    int sessao, autorizador;
    QString recusa;  // empty: the dialog opens
  };
  // An authoriser of 0 means that the logged-in user's own right counts. Any other id is checked
  // instead of the user's, so BIA passes with CAIO's id, while CAIO is refused with the unknown id
  // 99 although he holds the right. The message names the logged-in user, not the authoriser.
  const std::vector<Caso> casos = {
      {31, 30, QString()},
      {31, 31, QStringLiteral("Acesso negado para o usuário BIA!")},
      {30, 99, QStringLiteral("Acesso negado para o usuário CAIO!")},  // nobody of that id
      {30, 0, QString()},
      {31, 0, QStringLiteral("Acesso negado para o usuário BIA!")},
      {1, 0, QString()},  // the administrator
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sessao * 100 + c.autorizador);
    entrarComo(c.sessao);
    ScriptedDialogs d;
    if (c.recusa.isEmpty()) {
      // The arguments go in the constructor's order: sale, table, a further value and the
      // authoriser last.
      EXPECT_NO_THROW(CriarFormulario(QStringLiteral("TfrmControleMesaJuntarTransferir"), nullptr,
                                      {500, 5, 1, c.autorizador}));
    } else {
      d.expectMessage(QStringLiteral("Atenção"), c.recusa);
      // A refusal shows its message and then aborts the creation, so the caller gets no form at
      // all.
      EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleMesaJuntarTransferir"), nullptr,
                                   {500, 5, 1, c.autorizador}),
                   ui::AbortException);
    }
  }
}

TEST_F(MovimentacaoTest, MoveRefusesAFreeTableAnotherTerminalTakesMeanwhile) {
  auto outra = database().connect();
  auto observador = database().connect();
  // Another terminal is opening table 9: it holds the table's lock.
  outra->StartTransaction();
  BloquearTabelaChave(*outra, QStringLiteral("mesa"), 9);
  // Until the commit these rows are invisible to the other connections, so table 9 still looks
  // free to a move that does not wait for the lock.
  outra->execScript(QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_025, ven_004)"
                                   " values (900, 1, 'M', 8, 9, now());"
                                   "update mesa set id_venda = 900 where mes_001 = 9 and emp_001 = 1;"));
  ResultadoMovimentacao r;
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, conn(), [&] { r = MoverVendaMesa({.idVenda = 500, .nroMesaAtual = 5, .nroMesaDestino = 9}); },
      [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_FALSE(r.feito);
  EXPECT_EQ(r.recusa, kMesaNaoLiberadaVenda);
  // The sale and its table must still point at each other after the refusal, so this side and the
  // next one are both checked.
  EXPECT_EQ(linha(QStringLiteral("select ven_025 from venda where ven_001 = 500")), QStringLiteral("5"));
  EXPECT_EQ(inteiro(QStringLiteral("select id_venda from mesa where mes_001 = 5 and emp_001 = 1")), 500);
}

// ================================================================ joining tables

// Table 6's sale 600: two beers (one with an add-on), a cancelled one, a fraction
// group 1, a prepayment with its advance cash movement and a total discount of 3.
class JuncaoTest : public MovimentacaoTest {
 protected:
  // Runs after the base data, which sales 500 and 700 come from. Sale 500 is the main sale that
  // sale 600 is joined to.
  void SetUp() override {
    MovimentacaoTest::SetUp();
    venda({.id = 600, .mesa = 6, .descontoTotal = 3, .antecipado = 20});
    item({.venda = 600, .item = 1, .produto = 9301, .qtde = 1, .preco = 10});
    item({.venda = 600, .item = 2, .produto = 9301, .qtde = 1, .preco = 10, .situacao = 2});
    item({.venda = 600, .item = 3, .produto = 9302, .qtde = 0.5, .preco = 30});
    item({.venda = 600, .item = 4, .produto = 9303, .qtde = 0.5, .preco = 30});
    // The cancelled item 2 gets an add-on as well, so a test can see that it stays behind with its
    // item. Of the two cash movements only the first is an advance. The active items come to 10 +
    // 15 + 15 = 40.
    conn().execScript(QStringLiteral(
        "update vendaitem set item_fracionado = 1 where ven_001 = 600 and ite_001 in (3, 4);"
        "update venda set ven_007 = 3 where ven_001 = 600;"
        "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
        "  values (600, 1, 1, 9305, 1, 2), (600, 1, 2, 9305, 1, 2);"
        "insert into vendadesconto (valor, id_venda, motivo) values (3, 600, 'CORTESIA');"
        "insert into caixaitem (id_caixa, id_empresa, item, valor, id_venda, antecipado, tipo_movimento)"
        "  values (5, 1, 1, 20, 600, true, 'E'), (5, 1, 2, 7, 600, false, 'E');"
        "select fn_calcula_total_venda(600, 1);"));
    // Matches the 20 stored in the sale itself, so the payment row and the sale's amount can be
    // followed separately through the join.
    prepagamento(600, 20);
  }
};

TEST_F(JuncaoTest, JoinsSalesIntoTheMainOne) {
  venda({.id = 400, .mesa = 4});
  // Starts at number 7 on purpose: the number in the joined sale must not matter, as the row
  // becomes item 6 of sale 500.
  item({.venda = 400, .item = 7, .produto = 9304, .qtde = 2, .preco = 5});
  TfrmControleMesaJuntar f(nullptr, 500, QStringLiteral("M"), QStringLiteral("MESA 5"), 90);
  EXPECT_EQ(f.lbPrincipal->text(), QStringLiteral("Mesa Principal"));
  EXPECT_EQ(f.lbValor->text(), QStringLiteral("R$ 90,00"));
  // Ticked in the opposite order of the tables. The join works by table number, which decides who
  // gets the lower item numbers.
  f.MarcarVenda(600);
  f.MarcarVenda(400);
  EXPECT_EQ(f.RegistrosSelecionados(), (QVector<int>{400, 600}));  // by table number
  ScriptedDialogs d;
  d.expectQuestion(QStringLiteral("Deseja mesmo juntar as vendas selecionadas à MESA 5?")).answer(ui::Yes);
  f.btConfirmarClick();
  ASSERT_EQ(f.Tag, 1);
  // Numbered after the main sale's highest (5, a cancelled one); 600's group becomes 2.
  EXPECT_EQ(itens(500), QStringLiteral("1:9301:5:50:5:1:0 2:9304:2:10:0:0:0 3:9302:0.5:15:0:0:1 4:9303:0.5:15:0:0:1"
                                       " 6:9304:2:10:0:0:0 7:9301:1:10:0:0:0 8:9302:0.5:15:0:0:2 9:9303:0.5:15:0:0:2"));
  // Each row remembers its own table, so rows from different tables can still be told apart in the
  // main sale.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', ite_001, mesa_transferencia), ' ' order by ite_001)"
                                 " from vendaitem where ven_001 = 500 and ite_001 > 5")),
            QStringLiteral("6:4 7:6 8:6 9:6"));
  // The add-on of item 1 in sale 600 now belongs to item 7, the new number of its beer. The main
  // sale's own add-on is left as it was.
  EXPECT_EQ(opcionais(500), QStringLiteral("1:9305:2:1.5 7:9305:1:2"));
  // The joined sale keeps its cancelled item (with its add-on) for the record.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', ite_001, sit_001), ' ') from vendaitem"
                                 " where ven_001 = 600")),
            QStringLiteral("2:2"));
  EXPECT_EQ(opcionais(600), QStringLiteral("2:9305:1:2"));
  // Its money goes to the main sale.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(id_venda::text, ',') from venda_pag_antecipado")),
            QStringLiteral("500"));
  // The advance of 20 follows the sale it paid for, while the other cash movement stays with sale
  // 600.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', item, id_venda), ',' order by item) from caixaitem")),
            QStringLiteral("1:500,2:600"));
  EXPECT_EQ(valor(QStringLiteral("select string_agg(id_venda::text, ',') from vendadesconto")), QStringLiteral("500"));
  // 90 + 10 from sale 400 + 40 from sale 600 = 140. The discount of 3 and the advance of 20 arrive
  // with sale 600.
  EXPECT_EQ(linha(QStringLiteral("select ven_009, desconto_total, ven_007, total_pgto_antecipado, status_integracao"
                                 " from venda where ven_001 = 500")),
            QStringLiteral("140|3|3|20|0"));
  // The amounts handed over must be cleared in the cancelled sales, or the discount and the
  // advance would count twice.
  for (int v : {400, 600}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(linha(QStringLiteral("select sit_001, ven_027, cancelou_sistema, coalesce(desconto_total, 0),"
                                   " coalesce(total_pgto_antecipado, 0) from venda where ven_001 = %1")
                        .arg(v)),
              QStringLiteral("2|JUNCAO DE MESA|true|0|0"));
  }
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', mes_001, coalesce(id_venda, 0)), ',' order by mes_001)"
                                 " from mesa where emp_001 = 1 and mes_001 in (4, 5, 6)")),
            QStringLiteral("4:0,5:500,6:0"));
  // One history row per sale joined: its last item copied, the main sale's next number then.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', mesa_anterior, mesa_nova, id_venda_anterior,"
                                 " id_venda_nova, id_material, item, qtde, vlr_total), ' ' order by id)"
                                 " from historico_transf_item")),
            QStringLiteral("4:-1:400:500:9304:7:2:10 6:-1:600:500:9303:10:0.5:15"));
}

TEST_F(JuncaoTest, OffersOpenTableSalesOfTheWindowOnly) {
  // The two old sales sit on either side of the limit and are only three hours apart: this one at
  // 00:30 is inside the window, the next at 21:30 the evening before is outside. The limit follows
  // whole days, not a number of hours back from now.
  venda({.id = 100, .mesa = 1, .abertura = kAgora.addDays(-2).addSecs(-21 * 3600)});  // day before yesterday, 00:30
  venda({.id = 200, .mesa = 2, .abertura = kAgora.addDays(-3)});                      // three days ago
  venda({.id = 300, .mesa = 3, .situacao = 1});                                       // closed
  venda({.id = 400, .mesa = 4, .situacao = 21});                                      // bill printed
  venda({.id = 900, .mesa = 9, .ocupar = false});                                     // not on its table
  venda({.id = 950, .mesa = 7, .empresa = 2});                                        // another company
  // The main sale itself must not appear among its own candidates, although it is open and on its
  // table.
  TfrmControleMesaJuntar f(nullptr, 500, QStringLiteral("M"), QStringLiteral("MESA 5"), 90);
  QStringList candidatos;
  for (f.cdsVenda->First(); !f.cdsVenda->Eof(); f.cdsVenda->Next())
    candidatos << f.cdsVenda->FieldByName(QStringLiteral("id_venda")).AsString() + QLatin1Char(':') +
                      f.cdsVenda->FieldByName(QStringLiteral("nro_nome_mesa")).AsString();
  // A sale with its bill printed can still be joined. The list is in the order of the tables.
  EXPECT_EQ(candidatos, (QStringList{QStringLiteral("100:MESA 1"), QStringLiteral("400:MESA 4"),
                                     QStringLiteral("600:MESA 6"), QStringLiteral("700:MESA 7")}));
}

TEST_F(JuncaoTest, RefusesWithoutCandidatesOrTicksAndWhenACandidateWasClosedMeanwhile) {
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existem comandas em aberto para juntar à COMANDA 3"));
    // Sales 600 and 700 are the only other open ones, so closing both leaves nothing to offer.
    // They are reopened after the check because the rest of the test needs them.
    conn().execScript(QStringLiteral("update venda set sit_001 = 1 where ven_001 in (600, 700)"));
    // The kind "C" changes the wording of the message to comandas. With no candidate the
    // constructor itself aborts, so no empty list is shown.
    EXPECT_THROW(TfrmControleMesaJuntar(nullptr, 500, QStringLiteral("C"), QStringLiteral("COMANDA 3"), 0),
                 ui::AbortException);
    conn().execScript(QStringLiteral("update venda set sit_001 = 8 where ven_001 in (600, 700)"));
  }
  const QString antes = retrato();
  TfrmControleMesaJuntar f(nullptr, 500, QStringLiteral("M"), QStringLiteral("MESA 5"), 90);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum item selecionado!"));
  f.btConfirmarClick();
  // 700 is paid at another terminal while the list is open: nothing is joined.
  f.MarcarVenda(600);
  f.MarcarVenda(700);
  auto outra = database().connect();
  outra->execScript(QStringLiteral("update venda set sit_001 = 1 where ven_001 = 700;"
                                   "update mesa set id_venda = null where mes_001 = 7 and emp_001 = 1;"));
  // Taken after the other terminal has closed sale 700, so it holds exactly what the refused join
  // has to leave alone.
  const QString fechada = retrato();
  d.expectQuestion().answer(ui::Yes);
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("A venda 700 não está mais em aberto"));
  f.btConfirmarClick();
  EXPECT_EQ(f.Tag, 0);
  // Sale 600 was still open and could have been joined, yet it stays as well: one closed candidate
  // stops the whole join.
  EXPECT_EQ(retrato(), fechada);
  // Makes sure that the picture reacts to the other terminal's change. Otherwise the equality
  // above would prove little.
  EXPECT_NE(retrato().toStdString(), antes.toStdString());
}

// ================================================================ kitchen resend

TEST_F(MovimentacaoTest, ResendChoiceInStoredModeWritesOnlyTheChangedRows) {
  // The rows start in different states: a printed beer without a print quantity, a soda with the
  // mark "D" and a quantity of 2, and two pizza halves that nobody will touch. The size name is
  // set with an upsert because the company may already have its row.
  conn().execScript(QStringLiteral(
      "update vendaitem set ite_008 = 'S', ite_011 = 'N', quantidade_impressao = 0 where ven_001 = 500 and ite_001 = 1;"
      "update vendaitem set ite_008 = 'N', ite_011 = 'D', quantidade_impressao = 2, ite_013 = 3 where ven_001 = 500"
      "  and ite_001 = 2;"
      "update vendaitem set ite_008 = 'S', ite_011 = 'N' where ven_001 = 500 and ite_001 in (3, 4);"
      "update materiais set b_venda_tamanho = true where mat_001 = 9304;"
      "update vendaitem set b_venda_tamanho = true, tamanho = 'G' where ven_001 = 500 and ite_001 = 2;"
      "insert into desc_tamanho_material (id_empresa, tamanho_g) values (1, 'GRANDE')"
      "  on conflict (id_empresa) do update set tamanho_g = 'GRANDE';"));
  // The picture holds no kitchen flags, so it must be the same even after confirming: the resend
  // choice may not alter quantities, states or totals.
  const QString antes = retrato();
  const auto linhas = [&] {
    // A NULL print quantity is skipped by concat_ws, so such a row has one part fewer. The pizza
    // halves read "3:N:S:0:-", where the 0 is ite_013.
    return valor(QStringLiteral("select string_agg(concat_ws(':', ite_001, ite_011, ite_008, quantidade_impressao,"
                                " coalesce(ite_013, 0), coalesce(b_producao::text, '-')), ' ' order by ite_001)"
                                " from vendaitem where ven_001 = 500 and sit_001 = 4"));
  };
  const QString flags = linhas();
  {
    // In its own block so that this dialog is gone before the next is built from the same rows.
    // Its tick must be lost on cancel.
    TfrmControleMesaImpressaoCozinha cancelada(nullptr, 500, false, nullptr);
    cancelada.MarcarImpressao(1);
    cancelada.btCancelarClick();
    EXPECT_EQ(cancelada.Tag, 0);
    EXPECT_EQ(linhas(), flags);
  }
  TfrmControleMesaImpressaoCozinha f(nullptr, 500, false, nullptr);
  db::MemTable& t = *f.cdsVendaItem;
  QStringList mostradas;
  for (t.First(); !t.Eof(); t.Next())
    mostradas << QStringLiteral("%1:%2:%3:%4")
                     .arg(t.FieldByName(QStringLiteral("ordem_item")).AsInteger())
                     .arg(t.FieldByName(QStringLiteral("descricao_item")).AsString())
                     .arg(t.FieldByName(QStringLiteral("ite_011")).AsString())
                     .arg(t.FieldByName(QStringLiteral("quantidade_impressao")).AsFloat());
  // The stored mark "D" is shown as ticked. A print quantity of 0 or NULL is shown as the row's
  // full quantity: 5 for the beer, 0.5 for each half, while the soda keeps its own 2.
  EXPECT_EQ(mostradas, (QStringList{QStringLiteral("1:CERVEJA:N:5"), QStringLiteral("2:REFRIGERANTE (GRANDE):S:2"),
                                    QStringLiteral("3:MEIA CALABRESA:N:0.5"), QStringLiteral("4:MEIA MUSSARELA:N:0.5")}));
  // The printed beer goes again, 3 of its 5; the soda is unticked (its printed mark stays).
  f.MarcarImpressao(1);
  // Puts the cursor on the beer before the edit below, since Edit works on the current row.
  ASSERT_TRUE(t.Locate(QStringLiteral("nro_item"), 1));
  // Ticking an item already turns its printed mark to "N" in the list, so that it can be printed
  // again.
  EXPECT_EQ(t.FieldByName(QStringLiteral("ite_008")).AsString(), QStringLiteral("N"));
  t.Edit();
  t.FieldByName(QStringLiteral("quantidade_impressao")).setAsFloat(3);
  t.Post();
  f.MarcarImpressao(2, false);
  f.btConfirmarClick();
  EXPECT_EQ(f.Tag, 1);
  // The beer is marked again with 3 units, and the soda loses its mark but keeps its quantity and
  // its 3. Both changed rows get b_producao true. The halves still show "-" and no print quantity,
  // which proves that they were not written, although the list displayed 0.5 for them.
  EXPECT_EQ(linhas().toStdString(), "1:S:N:3:0:true 2:N:N:2:3:true 3:N:S:0:- 4:N:S:0:-");
  EXPECT_EQ(retrato(), antes);
}

TEST_F(MovimentacaoTest, ResendChoiceInListModeCopiesTheChoicesBackOnlyWhenConfirmed) {
  for (bool confirma : {false, true}) {
    SCOPED_TRACE(confirma);
    // The list belongs to the caller and is built anew in each pass, so the confirmed pass does
    // not start from the cancelled one's data.
    auto lista = ItensReenvioCozinha(500);
    lista->First();
    lista->Edit();
    // These two values differ from what the dialog will hold after the tick, so it is visible
    // later whether they were copied back.
    lista->FieldByName(QStringLiteral("quantidade_impressao")).setAsFloat(0);
    lista->FieldByName(QStringLiteral("ite_008")).setAsString(QStringLiteral("S"));
    lista->Post();
    // The dialog receives a plain pointer to the list. The list is declared first and so is
    // destroyed last, as the dialog must not outlive it.
    auto f = CriarFormulario(QStringLiteral("TfrmControleMesaImpressaoCozinha"), nullptr,
                             {500, true, ArgumentoConjunto(lista.get())});
    auto& r = dynamic_cast<TfrmControleMesaImpressaoCozinha&>(*f);
    ASSERT_EQ(r.cdsVendaItem->RecordCount(), 4);
    ASSERT_TRUE(r.cdsVendaItem->Locate(QStringLiteral("nro_item"), 1));
    // The 0 in the caller's list is already shown as the full 5 here, before anything is
    // confirmed.
    EXPECT_EQ(r.cdsVendaItem->FieldByName(QStringLiteral("quantidade_impressao")).AsFloat(), 5);
    r.MarcarImpressao(1);
    r.cdsVendaItem->Edit();
    r.cdsVendaItem->FieldByName(QStringLiteral("observacao")).setAsString(QStringLiteral("BEM GELADA"));
    r.cdsVendaItem->Post();
    if (confirma)
      r.btConfirmarClick();
    else
      r.btCancelarClick();
    ASSERT_TRUE(lista->Locate(QStringLiteral("nro_item"), 1));
    // When cancelled, the list keeps its "S", its old note and the 0. When confirmed, it gets "N",
    // the new note and the 5. The first part is "S" either way, because the list arrives with the
    // items ticked.
    EXPECT_EQ(QStringLiteral("%1:%2:%3:%4")
                  .arg(lista->FieldByName(QStringLiteral("ite_011")).AsString(),
                       lista->FieldByName(QStringLiteral("ite_008")).AsString(),
                       lista->FieldByName(QStringLiteral("observacao")).AsString())
                  .arg(lista->FieldByName(QStringLiteral("quantidade_impressao")).AsFloat()),
              confirma ? QStringLiteral("S:N:BEM GELADA:5") : QStringLiteral("S:S:SEM GELO:0"));
  }
  // The dialog itself writes nothing in list mode.
  EXPECT_EQ(valor(QStringLiteral("select ite_006 from vendaitem where ven_001 = 500 and ite_001 = 1")),
            QStringLiteral("SEM GELO"));
}

// Works on the map's own fixture, so none of the sales set up above exist here and the test
// creates its table and sale itself.
class ReenvioMapaTest : public kvtest::MapaMesasFixture {};

TEST_F(ReenvioMapaTest, WaitersModeWritesTheListBackAndLeavesPrintingToTheCycle) {
  produto(9301, QStringLiteral("CERVEJA"), 10);
  mesa({.id = 2});
  venda({.id = 201, .mesa = 2});
  item({.venda = 201, .item = 1, .qtde = 2, .preco = 10, .ite008 = QStringLiteral("S"), .ite011 = QStringLiteral("N")});
  // A cancelled item that must not reach the list handed to the dialog.
  item({.venda = 201, .item = 2, .qtde = 1, .preco = 10, .situacao = 2, .ite008 = QStringLiteral("S")});
  GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);
  GravarGeralBoolean(QStringLiteral("CKEXIGIRGARCOMLANCARITEM"), true);
  int ciclos = 0, impressoes = 0;
  // Both ways of printing are replaced by counters, so the test can tell which one the map used.
  ServicosMapaMesas servicos;
  servicos.ImprimirProducao = [&](int, bool) { ++impressoes; };
  servicos.CicloImpressaoMobile = [&] { ++ciclos; };
  DefinirServicosMapaMesas(servicos);
  for (bool confirma : {false, true}) {
    SCOPED_TRACE(confirma);
    QStringList recebidos;
    // Takes the dialog's place when the map opens it and gets the same arguments: position 1 says
    // list mode, position 2 is the list. It is set again in each pass because it holds a reference
    // to that pass's recebidos.
    aoExibir[QStringLiteral("TfrmControleMesaImpressaoCozinha")] = [&](QDialog& d) {
      auto& s = static_cast<kvtest::FormularioTeste&>(d);
      db::DataSet* lista = s.args.value(2).value<db::DataSet*>();
      EXPECT_EQ(s.args.value(1).toBool(), true);
      for (lista->First(); !lista->Eof(); lista->Next())
        recebidos << lista->FieldByName(QStringLiteral("nro_item")).AsString();
      // The choice ticks the printed beer again.
      lista->First();
      lista->Edit();
      lista->FieldByName(QStringLiteral("ite_011")).setAsString(QStringLiteral("S"));
      lista->FieldByName(QStringLiteral("ite_008")).setAsString(QStringLiteral("N"));
      lista->Post();
      // The map reads the decision from Tag, where 1 means confirmed. The returned 0 is the same
      // in both passes and so decides nothing.
      s.setProperty("Tag", confirma ? 1 : 0);
      return 0;
    };
    // An impossible total for 2 beers at 10. If it becomes 20, the sale was recalculated, and if
    // it stays 0, nothing was done.
    conn().exec(QStringLiteral("update venda set ven_009 = 0 where ven_001 = 201"));
    entrarComo(1);
    auto mapa = abrirMapa();
    ASSERT_TRUE(mapa->SelecionarMesaPorNumero(2));
    ScriptedDialogs d;  // no production question: the cycle prints
    mapa->ImgReimprimirCozinhaClick();
    EXPECT_EQ(recebidos, QStringList{QStringLiteral("1")});  // the sale's active items
    // The hook changes the list in both passes, so the unconfirmed pass shows that a changed list
    // alone does not reach the database. That pass has to come first, as the confirmed one leaves
    // its values stored.
    EXPECT_EQ(linha(QStringLiteral("select ite_011, ite_008 from vendaitem where ven_001 = 201 and ite_001 = 1")),
              confirma ? QStringLiteral("S|N") : QStringLiteral("N|S"));
    EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = 201")),
              confirma ? QStringLiteral("20") : QStringLiteral("0"));
  }
  // Two runs of the cycle over the two passes and no direct print: production printing is left to
  // the cycle in this mode.
  EXPECT_EQ(ciclos, 2);
  EXPECT_EQ(impressoes, 0);
}

// ================================================================ items view

class HospedeTeste : public THospedeMesa {
 public:
  // The view needs a host to be created. These tests use only its map refresh, so the other calls
  // do nothing or fail.
  bool CancelarMesa(int) override { return false; }
  void ReimprimirProducao(int) override {}
  void AtualizarMapa() override { ++atualizacoes; }
  // Throws because there is no pre-bill object to return by reference. A test that got here by
  // mistake would stop at once.
  TImpressoraPreConta& PreConta() override { throw std::logic_error("sem pré-conta"); }
  // How often the view asked for the map to be redrawn, which is how the tests see that it changed
  // the sale.
  int atualizacoes = 0;
};

TEST_F(MovimentacaoTest, ItemsViewShowsTheLinesDetailsAndFooter) {
  usuario(20, QStringLiteral("JOAO"), {QStringLiteral("b_funcao_garcom")});
  usuario(40, QStringLiteral("GUIA MARIA"), {QStringLiteral("b_guia")});
  conn().execScript(QStringLiteral("update venda set id_guia = 40, id_usuario_conta = 20 where ven_001 = 500;"
                                   "update vendaitem set mesa_transferencia = 3 where ven_001 = 500 and ite_001 = 2;"));
  HospedeTeste hospede;
  // The view keeps working with the host passed here, so the host is declared first and outlives
  // it.
  auto f = CriarFormulario(QStringLiteral("TfrmItensMesas"), nullptr, {ArgumentoHospede(&hospede)});
  // The values are set by name, as a caller that knows only the dialog's base type would do it,
  // and before FormShow, which needs them to load the sale.
  f->setProperty("FPkVenda", 500);
  f->setProperty("Mesa", 5);
  f->setProperty("NomeCliente", QStringLiteral("ANA"));
  f->setProperty("CpfCliente", QString());
  auto& v = dynamic_cast<TfrmItensMesas&>(*f);
  v.FormShow();
  EXPECT_EQ(v.Label6->text(), QStringLiteral("Itens da Mesa - 5"));
  QStringList itensVistos;
  for (v.qrItens->First(); !v.qrItens->Eof(); v.qrItens->Next())
    itensVistos << v.qrItens->FieldByName(QStringLiteral("produto")).AsString() + QLatin1Char(':') +
                       v.qrItens->FieldByName(QStringLiteral("garcom")).AsString() + QLatin1Char(':') +
                       v.qrItens->FieldByName(QStringLiteral("mesa_origem")).AsString();
  // The cancelled beer is missing. Only the first item has a waiter, and only the soda, marked
  // above as coming from table 3, shows an origin.
  EXPECT_EQ(itensVistos, (QStringList{QStringLiteral("CERVEJA:JOAO:"), QStringLiteral("REFRIGERANTE::3"),
                                      QStringLiteral("MEIA CALABRESA::"), QStringLiteral("MEIA MUSSARELA::")}));
  // The details follow the current item: its observation, then its add-ons.
  v.qrItens->First();
  QStringList detalhes;
  for (v.cdsDetalhes->First(); !v.cdsDetalhes->Eof(); v.cdsDetalhes->Next())
    detalhes << v.cdsDetalhes->FieldByName(QStringLiteral("descricao")).AsString() + QLatin1Char('=') +
                    v.cdsDetalhes->FieldByName(QStringLiteral("valor")).AsString();
  // The observation comes first with a value of 0. The add-on shows its unit value, 1,5, and not
  // the 3 that its quantity of 2 would make.
  EXPECT_EQ(detalhes, (QStringList{QStringLiteral("SEM GELO=0"), QStringLiteral("Opc: LIMAO=1,5")}));
  // The soda has neither an observation nor add-ons, so moving to it must empty the details left
  // by the beer.
  v.qrItens->Next();
  EXPECT_EQ(v.cdsDetalhes->RecordCount(), 0);
  EXPECT_EQ(v.lbRodape->text(), QStringLiteral("Itens: 4 | Total R$ 90,00"));
  EXPECT_EQ(v.lbCliente->text(), QStringLiteral("Cliente: ANA"));
  // The form is not on screen, so isVisible would be false for every label. isVisibleTo asks
  // whether the label would show along with its form.
  EXPECT_FALSE(v.lbCpf->isVisibleTo(&v));
  EXPECT_EQ(v.lbGuia->text(), QStringLiteral("Guia: GUIA MARIA"));
  EXPECT_EQ(v.lbPreConta->text(), QStringLiteral("Pré-Conta: JOAO"));
  // With active items present the view only displays: it neither redraws the map nor, as the next
  // check shows, touches the sale's total.
  EXPECT_EQ(hospede.atualizacoes, 0);
  EXPECT_EQ(inteiro(QStringLiteral("select ven_009 from venda where ven_001 = 500")), 90);
}

TEST_F(MovimentacaoTest, ItemsViewResetsASaleLeftWithoutItems) {
  struct Caso {
    double total, antecipado;
    bool zera;
  };
  // The stored total is 50 in each case. Without a prepayment or with 20 paid the amounts are
  // reset, while a prepayment of 50 covers the total and keeps them.
  for (const Caso& c : {Caso{50, 0, true}, Caso{50, 50, false}, Caso{50, 20, true}}) {
    SCOPED_TRACE(c.antecipado);
    // Puts the amounts back for each pass, since the one before may have zeroed them. The total is
    // written directly and not recalculated, so the sale has 50 on record without an active item.
    conn().execScript(QStringLiteral("update vendaitem set sit_001 = 2 where ven_001 = 500;"
                                     "delete from venda_pag_antecipado;"
                                     "update venda set ven_009 = %1, ven_007 = 4, ven_008 = 6 where ven_001 = 500")
                          .arg(c.total));
    if (c.antecipado > 0) prepagamento(500, c.antecipado);
    HospedeTeste hospede;
    TfrmItensMesas v(nullptr, &hospede);
    v.FPkVenda = 500;
    v.Mesa = 5;
    v.FormShow();
    // The footer adds up the listed items, so it shows zero even where the sale keeps its stored
    // 50.
    EXPECT_EQ(v.lbRodape->text(), QStringLiteral("Itens: 0 | Total R$ 0,00"));
    EXPECT_EQ(linha(QStringLiteral("select ven_009, ven_007, ven_008 from venda where ven_001 = 500")),
              c.zera ? QStringLiteral("0|0|0") : QStringLiteral("50|4|6"));
    // The map is redrawn only when the sale was reset, because only then does the table's amount
    // change.
    EXPECT_EQ(hospede.atualizacoes, c.zera ? 1 : 0);
  }
}

// ================================================================ guides

TEST_F(MovimentacaoTest, GuideOpensAFreeTablesSaleAndRelinksAnOccupiedOne) {
  usuario(40, QStringLiteral("GUIA MARIA"), {QStringLiteral("b_guia")});
  usuario(41, QStringLiteral("NAO GUIA"), {});
  // New sales get ids from 1000 up, clear of the fixed ids of the test data, so a sale opened by
  // the form is easy to recognise.
  conn().exec(QStringLiteral("alter sequence seq_venda_id restart 1000"));
  TfrmGuiaVariasMesas f(nullptr);
  f.FormShow();
  // User 41 lacks the right b_guia, so only user 40 is offered.
  EXPECT_EQ(f.cbGuia->count(), 1);
  ScriptedDialogs d;
  // The guide is checked before the tables: with both missing, this is the message that appears.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Guia não selecionado!"));
  f.btConfirmarClick();
  ASSERT_TRUE(f.SelecionarGuia(40));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhuma mesa selecionada!"));
  f.btConfirmarClick();
  struct Entrada {
    QString texto, mensagem;
  };
  // The order matters, as the second 7 is a duplicate only because the first was accepted. Zero
  // and text that is not a number get the same message, which differs from that for a number
  // without a table.
  for (const Entrada& e : {Entrada{QStringLiteral("0"), QStringLiteral("Informe a mesa!")},
                           Entrada{QStringLiteral("abc"), QStringLiteral("Informe a mesa!")},
                           Entrada{QStringLiteral("99"), QStringLiteral("Mesa não cadastrada!")},
                           Entrada{QStringLiteral("1"), QString()}, Entrada{QStringLiteral("7"), QString()},
                           Entrada{QStringLiteral("7"), QStringLiteral("Mesa já inserida!")}}) {
    SCOPED_TRACE(e.texto.toStdString());
    if (!e.mensagem.isEmpty()) d.expectMessage(QStringLiteral("Atenção"), e.mensagem);
    f.edMesa->setText(e.texto);
    f.edMesaKeyEnter();
    // An accepted number is cleared to make room for the next one, and a refused one stays in the
    // field so that it can be corrected.
    EXPECT_EQ(f.edMesa->text(), e.mensagem.isEmpty() ? QString() : e.texto);
  }
  EXPECT_EQ(f.cdsMesas->RecordCount(), 2);
  const QString antes = retrato();
  // After "No" the free table 1 must still have no sale. The form keeps its guide and tables, so
  // the next click asks again.
  d.expectQuestion(QStringLiteral("Deseja vincular o guia a todas as mesas?")).answer(ui::No);
  f.btConfirmarClick();
  EXPECT_EQ(retrato(), antes);
  d.expectQuestion().answer(ui::Yes);
  f.btConfirmarClick();
  EXPECT_EQ(f.Tag, 1);
  const int nova = inteiro(QStringLiteral("select coalesce(id_venda, 0) from mesa where mes_001 = 1 and emp_001 = 1"));
  EXPECT_GE(nova, 1000);
  // The free table gets a complete open sale: state 8, kind "M", its table number, the guide and
  // the cash register 5 it was opened under.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, ven_024, ven_025, id_guia, id_caixa_abertura from venda"
                                 " where ven_001 = %1")
                      .arg(nova)),
            QStringLiteral("8|M|1|40|5"));
  // The occupied table keeps its sale 700, which only gets the guide and the mark 0 in
  // status_integracao.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, id_guia, status_integracao from venda where ven_001 = 700")),
            QStringLiteral("8|40|0"));
  EXPECT_EQ(inteiro(QStringLiteral("select id_venda from mesa where mes_001 = 7 and emp_001 = 1")), 700);
  // One newly opened sale and one linked sale. A second sale for table 7 would make it three.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda where id_guia = 40")), 2);
}

TEST_F(MovimentacaoTest, GuideLinksTheSaleATableGotMeanwhile) {
  usuario(40, QStringLiteral("GUIA MARIA"), {QStringLiteral("b_guia")});
  // Table 1 was free when listed; another terminal opens it before the link.
  venda({.id = 100, .mesa = 1});
  // The call gets table numbers, not sales, so it has to look up each table's sale at the moment
  // of linking.
  const ResultadoMovimentacao r = VincularGuiaMesas(40, {1});
  EXPECT_TRUE(r.feito);
  EXPECT_EQ(linha(QStringLiteral("select id_guia from venda where ven_001 = 100")), QStringLiteral("40"));
  // A second sale on table 1 would mean that the call had relied on the table being free as it was
  // listed.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda where ven_025 = 1")), 1);
}

}  // namespace
