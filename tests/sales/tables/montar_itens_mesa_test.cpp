// The table order entry: the stock each kind of item takes and gives back,
// the confirmation (its columns, numbering under the sale's lock, the reopened
// pre-bill, the production print, a failure that stores nothing), the checks of
// the insertion, the search, the scale, leaving, and the action bar.
#include <gtest/gtest.h>

#include <QMap>

#include "PortaBalancaTeste.h"
#include "ScriptedDialogs.h"
#include "montar_apoio.h"
#include "platform/app/Timers.h"
#include "platform/db/Errors.h"
#include "platform/devices/Balanca.h"
#include "support/PortaBalancaTeste.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/TfrmVendaSelecaoTamanho.h"
#include "sales/tables/ItensPendentes.h"
#include "sales/tables/TfrmVendabalcaotouchbalanca.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

using kvtest::MontarItensFixture;

using kvtest::PortaBalancaTeste;

// Seeds the rows the tests of this document share: two products, their categories, two waiters (20
// and 21) and a guide (30). Sale 700 and table 3 come from the base fixture, so its SetUp has to
// run first.
class MontarItensTest : public MontarItensFixture {
 protected:
  void SetUp() override {
    MontarItensFixture::SetUp();
    // The values here come back in later assertions: sector 2 is where its stock moves, impressora
    // 3 is read back as ite_013, the code is found by the search, and comissao ends up as
    // calcula_comissao on the stored item.
    produto({.id = 9301, .nome = QStringLiteral("CERVEJA"), .preco = 10, .setor = 2, .categoria = 7,
             .impressora = 3, .codigo = QStringLiteral("7891000"), .comissao = true});
    // Given no sector, printer or commission, it is the contrast to 9301: its stock moves in
    // sector 1 and its stored item has ite_013 0 and calcula_comissao false.
    produto({.id = 9310, .nome = QStringLiteral("AGUA"), .preco = 4, .categoria = 8});
    categoria(7, QStringLiteral("BEBIDAS"));
    categoria(8, QStringLiteral("SEM ALCOOL"));
    usuario(20, QStringLiteral("JOAO"), {QStringLiteral("b_funcao_garcom")});
    usuario(21, QStringLiteral("PEDRO"), {QStringLiteral("b_funcao_garcom")});
    usuario(30, QStringLiteral("GUIA ANA"), {QStringLiteral("b_guia")});
  }

  // Turns the scale on, answering from `respostas` (a port that refuses to open with `recusar`).
  void ligarBalanca(bool recusar = false) {
    GravarGeralBoolean(QStringLiteral("CKUTILIZABALANCA"), true);
    GravarGeralTexto(QStringLiteral("CBBALANCAMODELO"), QStringLiteral("2"));
    GravarGeralTexto(QStringLiteral("CBBALANCAPORTASERIAL"), QStringLiteral("COM1"));
    // The factory hands each port the address of respostasBalanca, not a copy of it, so a test may
    // assign new replies after this call and before the next reading. The port must not outlive
    // the fixture.
    dev::DefinirFabricaPortaBalanca([this, recusar](const QString&, const dev::TParametrosSerial&) {
      return std::make_unique<PortaBalancaTeste>(&respostasBalanca, recusar);
    });
  }
  // Raw frames as the scale would send them, such as 0x02, five characters, 0x03. An empty entry
  // stands for a scale that stays silent.
  QList<QByteArray> respostasBalanca;

  // Counts the rows of the sale whatever their sit_001, so an item stored and later cancelled
  // would still be counted.
  int itensVenda() { return inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700")); }
};

// ================================================================== stock

class EstoqueMontagemTest : public MontarItensTest {
 protected:
  // Adds a product for each way stock can be taken: by weight, wholesale, promotion, package, kit,
  // and the parts that packages and kits bring along. The scale is on for the whole class, so
  // clicking 9302 reads a weight instead of opening the weight dialog.
  void SetUp() override {
    MontarItensTest::SetUp();
    produto({.id = 9302, .nome = QStringLiteral("PICANHA KG"), .preco = 80, .setor = 3, .peso = true});
    produto({.id = 9303, .nome = QStringLiteral("REFRIGERANTE"), .preco = 5, .qtdeAtacado = 10, .valorAtacado = 4.5});
    produto({.id = 9304, .nome = QStringLiteral("PIZZA"), .preco = 40, .categoria = 9});
    produto({.id = 9305, .nome = QStringLiteral("COMBO"), .preco = 30, .pacote = true});
    produto({.id = 9306, .nome = QStringLiteral("BATATA"), .preco = 0, .setor = 2});
    produto({.id = 9307, .nome = QStringLiteral("SUCO"), .preco = 3});
    produto({.id = 9308, .nome = QStringLiteral("KIT FESTA"), .preco = 50, .kit = true, .idKit = 5});
    produto({.id = 9309, .nome = QStringLiteral("SALGADO"), .preco = 1});
    categoria(9, QStringLiteral("PIZZAS"));
    // Takes 10 percent off category 9, which puts only 9304 on promotion. The discount changes its
    // price but must leave the quantity taken from stock alone.
    promocao(9, 10);
    ligarBalanca();
  }

  // Every product in every sector it may move in, 100 each; no movement yet.
  void reiniciar() {
    // The loops below reuse one database, so rows left by the round before would spoil the counts
    // of movements and history. The total of the sale goes back to 0 with them.
    conn().execScript(QStringLiteral(
        "delete from movimentoestoque; delete from historico_estoque; delete from vendaitem;"
        "delete from vendaitemopcional; delete from cancelamentos_item; update venda set ven_009 = 0;"));
    for (const auto& [produto, setor] : setores) estoque(produto, setor, 100);
    // Reads as 1.25 kg. The literal is split in two because a hex escape takes every hex digit
    // that follows it: written in one piece, \x02 would run on into 01250.
    respostasBalanca = {QByteArray("\x02" "01250\x03")};
  }
  // These are the only pairs that conferir looks at. A product added to the class needs its pair
  // here, with the sector its stock moves in, or its takings go unchecked.
  const QVector<std::pair<int, int>> setores = {{9301, 2}, {9302, 3}, {9303, 1}, {9304, 1}, {9305, 1},
                                                {9306, 2}, {9307, 1}, {9308, 1}, {9309, 1}};

  // What the stock of each product and sector is now, against 100 less what was taken.
  void conferir(const QMap<std::pair<int, int>, double>& retirado, const char* etapa) {
    SCOPED_TRACE(etapa);
    // A pair that is not in the map counts as 0 taken, so an empty map demands that everything is
    // back at 100. The tolerance absorbs rounding of weights such as 1.25.
    for (const auto& [produto, setor] : setores)
      EXPECT_NEAR(quantidadeSetor(produto, setor), 100 - retirado.value({produto, setor}), 1e-9)
          << "produto " << produto << " setor " << setor;
  }
  // Type 'S' is stock going out and 'E' stock coming back. A return is a new row beside the
  // taking, so both counts only grow within a round.
  int movimentos(const QString& tipo) {
    return inteiro(QStringLiteral("select count(*) from movimentoestoque where tipo_movimento = '%1'").arg(tipo));
  }
  // The history is apart from the movements: movements are written while items are still pending,
  // history lines when an item is stored ('SAIDA') or a stored one is cancelled ('ENTRADA').
  int historico(const QString& tipo) {
    return inteiro(QStringLiteral("select count(*) from historico_estoque where tipo = '%1'").arg(tipo));
  }
};

// Runs six kinds of item through five endings, each on fresh stock and a fresh form. The same map
// of takings serves for all endings: it must hold after adding and after confirming, and be empty
// after a removal, an exit, a cancellation or a drop.
TEST_F(EstoqueMontagemTest, EachKindOfItemGivesBackExactlyWhatItTook) {
  kvtest::DialogosSim sim;
  // One kind of item: how to add it, what it must take by product and sector, and how many lines
  // it makes in the pending list. The lines can outnumber the products that take stock, as the kit
  // shows.
  struct Tipo {
    const char* nome;
    std::function<void(EstoqueMontagemTest&, TfrmMontarItensMesa&)> adicionar;
    QMap<std::pair<int, int>, double> retirado;
    int itens;
  };
  const Tipo tipos[] = {
      {"plain", [](auto& t, auto& f) { t.adicionar(f, 9301, QStringLiteral("3")); }, {{{9301, 2}, 3}}, 1},
      {"weighed on the scale", [](auto& t, auto& f) { t.clicar(f, 9302); }, {{{9302, 3}, 1.25}}, 1},
      {"wholesale", [](auto& t, auto& f) { t.adicionar(f, 9303, QStringLiteral("10")); }, {{{9303, 1}, 10}}, 1},
      {"promotion", [](auto& t, auto& f) { t.adicionar(f, 9304, QStringLiteral("2")); }, {{{9304, 1}, 2}}, 1},
      {"package",
       [](auto& t, auto& f) {
         // The composer answers with 2 packages, and the amounts of the parts are for one. Stock
         // must lose 2 of 9305, 1 x 2 = 2 of 9306 and 2 x 2 = 4 of 9307, spread over three pending
         // lines.
         t.responderPacote(QStringLiteral("TfrmFracionadoTouch"),
                           {{.produto = 9306, .quantidade = 1, .setor = 2, .nome = QStringLiteral("BATATA")},
                            {.produto = 9307, .quantidade = 2, .preco = 3, .nome = QStringLiteral("SUCO")}},
                           2);
         t.clicar(f, 9305);
       },
       // two packages: the dialog took one package's options, the order entry the second's
       {{{9305, 1}, 2}, {{9306, 2}, 2}, {{9307, 1}, 4}},
       3},
      {"kit",
       [](auto& t, auto& f) {
         // The part 9309 gets its own line, which makes two items, but only the kit 9308 takes
         // stock. The part's 2 units must not show up in any movement.
         t.responderKit({{.produto = 9309, .quantidade = 2, .nome = QStringLiteral("SALGADO")}});
         t.clicar(f, 9308);
       },
       {{{9308, 1}, 1}},
       2},
  };
  // The failure trace prints the ending as a number in this order, from 0 for Adicionar to 4 for
  // CancelarGravados.
  enum Acao { Adicionar, Remover, Sair, Confirmar, CancelarGravados };
  for (const Tipo& tipo : tipos) {
    for (const Acao acao : {Adicionar, Remover, Sair, Confirmar, CancelarGravados}) {
      SCOPED_TRACE(std::string(tipo.nome) + " / " + std::to_string(acao));
      reiniciar();
      auto f = abrir();
      tipo.adicionar(*this, *f);
      ASSERT_EQ(f->itens->Quantidade(), tipo.itens);
      // Kept before the ending runs, because a removal or an exit must write exactly as many
      // returns as there were takings. The count depends on the kind: a package takes from three
      // products.
      const int saidas = movimentos(QStringLiteral("S"));
      conferir(tipo.retirado, "added");
      EXPECT_EQ(historico(QStringLiteral("SAIDA")), 0);  // written once, when stored
      switch (acao) {
        case Adicionar:
          break;
        case Remover:
          // Goes back to the first line on each turn and runs until the list is empty, so it does
          // not depend on how many lines one click removes, which matters for a package or a kit.
          while (!f->itens->Vazio()) {
            f->itens->cdsItens->First();
            f->btExcluirItemClick();
          }
          conferir({}, "removed");
          EXPECT_EQ(movimentos(QStringLiteral("E")), saidas);
          EXPECT_EQ(historico(QStringLiteral("ENTRADA")), 0);
          break;
        case Sair:
          f->Close();
          conferir({}, "left");
          EXPECT_EQ(movimentos(QStringLiteral("E")), saidas);
          // Nothing was stored, so neither direction may appear in the history, even though stock
          // went out and came back.
          EXPECT_EQ(historico(QStringLiteral("SAIDA")) + historico(QStringLiteral("ENTRADA")), 0);
          break;
        // Both endings confirm first and share these checks; the second one then goes on to cancel
        // what was stored.
        case Confirmar:
        case CancelarGravados:
          f->btConfirmarClick();
          EXPECT_EQ(itensVenda(), tipo.itens);
          conferir(tipo.retirado, "confirmed");
          // One line per stored item, not per movement: the kit writes two although its part took
          // no stock.
          EXPECT_EQ(historico(QStringLiteral("SAIDA")), tipo.itens);
          // Confirming must not return the pending takings and take them afresh. The movements
          // made while adding stay and only get the number of their stored item.
          EXPECT_EQ(movimentos(QStringLiteral("E")), 0);
          // The order entry's own takings now name their stored item.
          EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where id_venda = 700"
                                           " and id_vendaitem is null")),
                    0);
          if (acao == Confirmar) break;
          // The list shows only items that are not cancelled, so it shrinks as the loop cancels
          // them. Reading the first one again each time copes with a package that goes in a single
          // step.
          while (!f->qrItensPedido->IsEmpty()) {
            f->qrItensPedido->First();
            f->btCancelarItemClick();
          }
          // State 4 is what the confirmation gives a stored item, so none may be left in it.
          EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where sit_001 = 4")), 0);
          conferir({}, "cancelled");
          // A kit part took nothing and gets nothing back.
          EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where id_material = 9309")), 0);
          break;
      }
      f.reset();  // dropped: what is still pending goes back
      // Checked for Adicionar only, where the items are still pending when the form is destroyed.
      // After Confirmar the same check would fail, since stored items keep their stock.
      if (acao == Adicionar) conferir({}, "dropped");
    }
  }
}

// The same product is added twice, as 2 and as 5, so a return by product instead of by line would
// show: removing the first line must leave exactly 5 taken.
TEST_F(EstoqueMontagemTest, LeavingAfterARemovalReturnsOnlyWhatIsLeft) {
  kvtest::DialogosSim sim;
  reiniciar();
  auto f = abrir();
  adicionar(*f, 9301, QStringLiteral("2"));
  adicionar(*f, 9301, QStringLiteral("5"));
  f->itens->cdsItens->First();
  f->btExcluirItemClick();
  conferir({{{9301, 2}, 5}}, "one removed");
  int esc = Qt::Key_Escape;
  f->FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(f->Fechado());
  conferir({}, "left with Esc");
  // One return for the removed line of 2 and one for the line of 5 given back on leaving.
  EXPECT_EQ(movimentos(QStringLiteral("E")), 2);
  f.reset();
  EXPECT_EQ(movimentos(QStringLiteral("E")), 2);  // nothing goes back twice
}

// Leaving and freeing the form both return pending stock. If the first attempt fails, the item
// must stay pending, so that the second one has something to return.
TEST_F(EstoqueMontagemTest, AReturnThatFailsOnLeavingIsTriedAgainWhenTheFormIsFreed) {
  reiniciar();
  auto f = abrir();
  adicionar(*f, 9301, QStringLiteral("4"));
  // The trigger rejects only rows of type 'E' and lets others through with "return new", so just
  // the return fails. The taking of 4 is already in the table by now.
  conn().execScript(QStringLiteral(
      "create function falhar() returns trigger language plpgsql as $$ begin"
      "  if new.tipo_movimento = 'E' then raise exception 'disco cheio'; end if; return new; end $$;"
      "create trigger falha before insert on movimentoestoque for each row execute function falhar();"));
  {
    // Close has to report the database error in a message and not let it out as an exception,
    // which would end the test here.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Erro")).containing(QStringLiteral("disco cheio"));
    f->Close();
  }
  conferir({{{9301, 2}, 4}}, "the return failed");
  EXPECT_EQ(f->itens->Quantidade(), 1);  // the item still knows what it took
  // The trigger goes first because PostgreSQL refuses to drop a function that a trigger still
  // uses.
  conn().execScript(QStringLiteral("drop trigger falha on movimentoestoque; drop function falhar();"));
  f.reset();
  conferir({}, "freed");
  // The failed attempt left no row behind, so the one return counted here is the one made while
  // the form was freed.
  EXPECT_EQ(movimentos(QStringLiteral("E")), 1);
}

// Covers what happens when the movements of a stored item are incomplete: one package item has
// none that names it, and its stock must come back all the same.
TEST_F(EstoqueMontagemTest, CancellingAStoredItemReturnsWhatItAndItsPackageTook) {
  reiniciar();
  // A package stored by another screen (its items share touch_pai 77): two of
  // its items name their sale movements, the third none; and a plain item of 3.
  conn().execScript(QStringLiteral(
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, touch_pai) values"
      "  (700, 1, 1, 9305, 1, 30, 30, 4, 77), (700, 1, 2, 9306, 2, 0, 0, 4, 77), (700, 1, 3, 9307, 1, 3, 3, 4, 77),"
      "  (700, 1, 4, 9301, 3, 10, 30, 4, null);"
      "insert into movimentoestoque (id_empresa, id_material, quantidade, tipo_movimento, id_venda, id_vendaitem,"
      "  id_setor) values (1, 9305, 1, 'S', 700, 1, 1), (1, 9306, 2, 'S', 700, 2, 2), (1, 9301, 3, 'S', 700, 4, 2);"
      "update setor_estoque_material set quantidade = quantidade - 1 where id_material in (9305, 9307);"
      "update setor_estoque_material set quantidade = quantidade - 2 where id_material = 9306;"
      "update setor_estoque_material set quantidade = quantidade - 3 where id_material = 9301;"));
  // Opened after the rows are in place, so the form lists them as stored items and its own pending
  // list is empty.
  auto f = abrir();
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Este item está relacionado a um produto tipo PACOTE. Deseja cancelar todos os "
                                    "itens deste pacote?"))
        .answer(ui::Yes);
    // Picks the second item and not the package itself. Any item of the group should raise the
    // question and take the others along through their shared touch_pai.
    f->qrItensPedido->Locate(QStringLiteral("nro_item"), 2);
    f->btCancelarItemClick();
  }
  // All three package products are back at 100, 9307 included, whose item no movement names. The
  // plain item still has its 3 out.
  conferir({{{9301, 2}, 3}}, "package cancelled");
  EXPECT_EQ(f->qrItensPedido->RecordCount(), 1);
  {
    ScriptedDialogs d;
    // A line of more than one unit asks how many to cancel. Answering 1 of 3 leaves the line in
    // place with 2.
    d.expectInput(QStringLiteral("Cancelamento de item")).answer("1");
    f->qrItensPedido->First();
    f->btCancelarItemClick();
  }
  conferir({{{9301, 2}, 2}}, "one of three cancelled");
  // One 'ENTRADA' line per cancelled item, with the quantity really cancelled: the last one says
  // 1, not the 3 the item had.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', id_produto, qtde, modulo, id_vendaitem), ','"
                                 " order by id_vendaitem) from historico_estoque where tipo = 'ENTRADA'")),
            QStringLiteral("9305:1:CANCELAMENTO ITEM:1,9306:2:CANCELAMENTO ITEM:2,9307:1:CANCELAMENTO ITEM:3,"
                           "9301:1:CANCELAMENTO ITEM:4"));
  EXPECT_EQ(valor(QStringLiteral("select observacao from movimentoestoque where tipo_movimento = 'E'"
                                 " and id_material = 9301")),
            QStringLiteral("ESTORNO DE ITEM DA VENDA CERVEJA"));
  // Two beers at 10 are all that is left of the sale, so the total has been worked out again after
  // the cancellations.
  EXPECT_EQ(inteiro(QStringLiteral("select ven_009 from venda where ven_001 = 700")), 20);
}

// ================================================================== confirmation

TEST_F(MontarItensTest, ConfirmationStoresTheColumnsAddOnsHistoryAndMarks) {
  // A stock product linked as an add-on of 9301. It must raise the unit price, be stored under its
  // item and take its own stock.
  produto({.id = 9320, .nome = QStringLiteral("BACON"), .preco = 3.5});
  ExecutarSQL(QStringLiteral("insert into materiais_opcional (id_material, id_opcional) values (9301, 9320)"));
  // Item 5 counts in the total of the sale, while item 12 is cancelled and does not. Its number is
  // still in use, so the confirmation has to go on from 13 and not from 6.
  item({.venda = 700, .item = 5, .produto = 9310, .qtde = 1, .preco = 10});
  item({.venda = 700, .item = 12, .situacao = 2});
  // Signing in as waiter 20 makes the form choose him by itself. He is also the user that the
  // history lines must name.
  entrarComo(20);
  responderOpcionais({{.produto = 9320, .nome = QStringLiteral("BACON"), .preco = 3.5, .qtde = 2}},
                     QStringLiteral("2"));
  auto f = abrir();
  EXPECT_EQ(f->GarcomSelecionado(), 20);
  f->SelecionarGuia(30);
  f->edObservacao->setText(QStringLiteral("SEM GELO"));
  clicar(*f, 9301);  // the optional products picker adds it at once
  // The waiter belongs to the line, not to the sale: the first item keeps 20 and the second, added
  // after this, has none.
  f->SelecionarGarcom(-1);
  adicionar(*f, 9310);
  ASSERT_EQ(f->itens->Quantidade(), 2);
  EXPECT_EQ(f->itens->cdsItemObs->RecordCount(), 2);  // ">>> 2 X - BACON" and "OBS: SEM GELO"

  f->btConfirmarClick();
  // The coalesce calls turn a null into '-' or -1. An expected empty text therefore means that the
  // column holds an empty string, since a null would read '-'.
  auto i = conn().exec(QStringLiteral(
      "select ite_001, emp_001, mat_001, ite_002, ite_003, ite_005, coalesce(ite_006, '-'), coalesce(gar_001, -1),"
      " ite_013, ite_012, sit_001, ite_011, ite_008, coalesce(tamanho, '-'), b_venda_tamanho,"
      " coalesce(item_fracionado, -1), quantidade_impressao, desconto, b_70pc_valor_unit is null,"
      " coalesce(produto_referencia, -1), calcula_comissao, data_registro, tipo_produto, nome_terminal"
      " from vendaitem where ven_001 = 700 and ite_001 > 12 order by ite_001"));
  ASSERT_EQ(i->rows(), 2);
  // In the order of the select. The second row checks the plain defaults: no note, no waiter,
  // printer 0 and no commission.
  const QVariantList esperado[] = {
      {13, 1, 9301, 2.0, 17.0, 34.0, QStringLiteral("SEM GELO"), 20, 3, QStringLiteral("N"), 4, QStringLiteral("D"),
       QStringLiteral("N"), QString(), false, -1, 2.0, 0.0, true, -1, true, kAgora, 0, NomeTerminal()},
      {14, 1, 9310, 1.0, 4.0, 4.0, QString(), -1, 0, QStringLiteral("N"), 4, QStringLiteral("D"), QStringLiteral("N"),
       QString(), false, -1, 1.0, 0.0, true, -1, false, kAgora, 0, NomeTerminal()},
  };
  // Compared as text, so that a 2.0 here matches whichever numeric type the driver returns.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < i->columns(); ++c)
      EXPECT_EQ(i->value(r, c).toString(), esperado[r].value(c).toString()) << "linha " << r << " coluna " << c;
  EXPECT_EQ(linha(QStringLiteral("select id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor"
                                 " from vendaitemopcional")),
            QStringLiteral("700|1|13|9320|2|3.5"));
  // The add-on has a history line of its own under the number of its item, with 2 x 3.5 = 7. The
  // last value is the user signed in, so it is 20 even for the item without a waiter.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', tipo, modulo, id_produto, qtde, total, custo,"
                                 " fornecedor, id_venda, id_vendaitem, usuario), ',' order by id_vendaitem, id_produto)"
                                 " from historico_estoque")),
            QStringLiteral("SAIDA:MESAS:9301:2:34:0:-1:700:13:20,SAIDA:MESAS:9320:2:7:0:-1:700:13:20,"
                           "SAIDA:MESAS:9310:1:4:0:-1:700:14:20"));
  // The add-on, a stock product, took its own stock for the same item.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', id_material, id_setor, quantidade, id_vendaitem),"
                                 " ',' order by id_material) from movimentoestoque")),
            QStringLiteral("9301:2:2:13,9310:1:1:14,9320:1:2:13"));
  // The total is 10 from the item stored before, plus 34 and 4, which makes 48. The cancelled item
  // 12 adds nothing.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, ven_009, id_guia, status_integracao from venda where ven_001 = 700")),
            QStringLiteral("8|48|30|1"));
  EXPECT_EQ(impressoes, (QVector<std::pair<int, bool>>{{700, false}}));
  EXPECT_EQ(ciclos, 1);
  EXPECT_TRUE(f->itens->Vazio());
  // Items 5, 13 and 14; the cancelled one is not listed.
  EXPECT_EQ(f->qrItensPedido->RecordCount(), 3);
  EXPECT_EQ(f->pcItens->currentWidget(), f->tsItensPedido);
  EXPECT_EQ(f->lbSubTotal->text(), QStringLiteral("48,00"));
}

// Pending numbers tie add-ons and notes to their line, so a number must not be given twice while
// the list is alive. The stored numbers are worked out apart from them at the confirmation, and
// the add-ons must follow.
TEST_F(MontarItensTest, PendingNumbersNeverRepeatAfterARemoval) {
  kvtest::DialogosSim sim;
  produto({.id = 9320, .nome = QStringLiteral("BACON"), .preco = 3.5, .tipo = 1});
  ExecutarSQL(QStringLiteral("insert into materiais_opcional (id_material, id_opcional) values (9310, 9320)"));
  item({.venda = 700, .item = 7});
  auto f = abrir();
  adicionar(*f, 9301);
  adicionar(*f, 9301);
  // Walks the list to its end and leaves the cursor there, so a step that works on the current
  // line has to place it again first.
  auto numeros = [&f] {
    QList<int> n;
    for (f->itens->cdsItens->First(); !f->itens->cdsItens->Eof(); f->itens->cdsItens->Next())
      n << f->itens->cdsItens->FieldByName(QStringLiteral("nro_item")).AsInteger();
    return n;
  };
  EXPECT_EQ(numeros(), (QList<int>{8, 9}));
  f->itens->cdsItens->First();
  f->btExcluirItemClick();
  responderOpcionais({{.produto = 9320, .nome = QStringLiteral("BACON"), .preco = 3.5, .qtde = 1}});
  clicar(*f, 9310);
  EXPECT_EQ(numeros(), (QList<int>{9, 10}));
  EXPECT_EQ(f->itens->cdsOpcionaisItens->RecordCount(), 1);
  // The add-on points at the pending number of its line. When stored, 9 becomes 8 and 10 becomes
  // 9, and this reference has to be changed along with it.
  EXPECT_EQ(f->itens->cdsOpcionaisItens->FieldByName(QStringLiteral("item")).AsInteger(), 10);
  f->btConfirmarClick();
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', id_vendaitem, id_opcional), ',')"
                                 " from vendaitemopcional")),
            QStringLiteral("9:9320"));  // stored as item 9: 8 and 9 follow 7
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', ite_001, mat_001), ',' order by ite_001)"
                                 " from vendaitem")),
            QStringLiteral("7:9301,8:9301,9:9310"));
  // A sale whose stored items are all cancelled numbers its next pending item 1.
  conn().execScript(QStringLiteral("update vendaitem set sit_001 = 2 where ven_001 = 700"));
  // A new list with nothing pending looks only at stored items that are not cancelled. The
  // confirmation differs: it also counts cancelled ones, as in the test where item 12 is followed
  // by 13.
  TItensPendentes outros(700);
  EXPECT_EQ(outros.ProximoNumero(), 1);
}

// Three connections take part: one holds the lock, one stores the pending items and one watches
// for the wait. The pending numbers were chosen while 12 was the last item, so they are out of
// date when the store begins.
TEST_F(MontarItensTest, NumbersItemsUnderTheSalesLockWhileAnotherConnectionAddsItems) {
  item({.venda = 700, .item = 12});
  auto f = abrir();
  adicionar(*f, 9301);
  adicionar(*f, 9310);
  auto outra = database().connect();
  auto observador = database().connect();
  // Another terminal holds the sale's item lock and has just added item 13.
  conn().StartTransaction();
  // The lock is for the item table and this sale together. Both sides must ask for the same pair,
  // or the store would not wait.
  BloquearTabelaChave(conn(), QStringLiteral("vendaitem"), 700);
  item({.venda = 700, .item = 13, .produto = 9310});
  // The first lambda stores on the second connection; the other commits the transaction that holds
  // the lock. Item 13 is invisible until that commit, so the store sees it only if it reads the
  // last number after getting the lock.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, *outra,
      [&] {
        db::TransactionScope tx(*outra);
        f->itens->GravarItensVenda(*outra);
        tx.commit();
      },
      [&] { conn().Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  // The waiting items become 14 and 15. Reading the last number before the wait would have given
  // 12 and a second item 13.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', ite_001, mat_001), ',' order by ite_001)"
                                 " from vendaitem where ven_001 = 700")),
            QStringLiteral("12:9301,13:9310,14:9301,15:9310"));
}

// State 21 is a sale whose bill has been printed and 8 an open one. New items put it back to 8,
// but only at the first confirmation that stores something.
TEST_F(MontarItensTest, ReopensAPreBilledSaleOnce) {
  ExecutarSQL(QStringLiteral("update venda set sit_001 = 21 where ven_001 = 700"));
  auto f = abrir(21);
  f->btConfirmarClick();  // nothing pending: nothing happens
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 700")), 21);
  EXPECT_TRUE(impressoes.isEmpty());
  EXPECT_EQ(ciclos, 0);
  adicionar(*f, 9301);
  f->btConfirmarClick();
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 700")), 8);
  // The form's own Status follows the sale. This is what tells the next confirmation that the
  // reopening has been done already.
  EXPECT_EQ(f->Status, 8);
  // The bill is printed again meanwhile: a later confirmation of this visit leaves it so.
  ExecutarSQL(QStringLiteral("update venda set sit_001 = 21 where ven_001 = 700"));
  adicionar(*f, 9310);
  f->btConfirmarClick();
  // Still 21, although the second item was stored, as the count below shows.
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 700")), 21);
  EXPECT_EQ(itensVenda(), 2);
}

TEST_F(MontarItensTest, PrintsOnceOrNotAtAllAfterNo) {
  // One answer to the print question and the number of prints it should lead to. The items are
  // stored in each case.
  struct Caso {
    const char* nome;
    bool perguntar;
    int resposta;  // to "Deseja imprimir as vias de PRODUÇÃO?"
    int impressoes;
  };
  for (const Caso& c : {Caso{"no question", false, 0, 1}, Caso{"Yes", true, ui::Yes, 1}, Caso{"No", true, ui::No, 0}}) {
    SCOPED_TRACE(c.nome);
    // Leaves the sale without items, so that the select at the end of the round finds just one
    // row.
    conn().execScript(QStringLiteral("delete from vendaitem; delete from movimentoestoque;"));
    impressoes.clear();
    ciclos = 0;
    GravarGeralBoolean(QStringLiteral("PERGUNTA_IMPRIMIR_PROD"), c.perguntar);
    ScriptedDialogs d;
    // Scripted only when the setting is on; in the first case no question is expected at all.
    if (c.perguntar) d.expectQuestion(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?")).answer(c.resposta);
    auto f = abrir();
    adicionar(*f, 9301);
    f->btConfirmarClick();
    EXPECT_EQ(impressoes.size(), c.impressoes);
    // The count goes up by one even when printing is refused, so it follows the confirmation and
    // not the print.
    EXPECT_EQ(ciclos, 1);
    // The print marks of the item are the same in all three cases; the answer does not change what
    // is stored.
    EXPECT_EQ(linha(QStringLiteral("select ite_011, ite_008 from vendaitem where ven_001 = 700")),
              QStringLiteral("D|N"));
  }
  // Until the production print exists the confirmation says so and stores the items all the same.
  GravarGeralBoolean(QStringLiteral("PERGUNTA_IMPRIMIR_PROD"), false);
  // An empty set of services leaves the form without a print function to call, which has to end in
  // a message and not in a failed confirmation.
  DefinirServicosMapaMesas({});
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("A impressão de produção ainda não está disponível neste sistema."));
  auto f = abrir();
  adicionar(*f, 9310);
  f->btConfirmarClick();
  // One item is left from the last round of the loop, since the rows are deleted only at the start
  // of a round, and one is new.
  EXPECT_EQ(itensVenda(), 2);
  EXPECT_TRUE(f->itens->Vazio());
}

// The log-off belongs to a confirmation that stored something. The first click in each round has
// nothing pending and must not set it off, even with the setting on.
TEST_F(MontarItensTest, SignsTheWaiterOffAfterAConfirmationOnlyWhenAsked) {
  for (const bool logoff : {false, true}) {
    SCOPED_TRACE(logoff);
    logoffs = 0;
    GravarGeralBoolean(QStringLiteral("MESAS_LOGOFF"), logoff);
    auto f = abrir();
    f->btConfirmarClick();  // nothing pending: no confirmation, no log-off
    EXPECT_EQ(logoffs, 0);
    adicionar(*f, 9310);
    f->btConfirmarClick();
    EXPECT_EQ(logoffs, logoff ? 1 : 0);
    EXPECT_FALSE(f->Fechado());  // the order entry stays open
  }
}

// The second item fails after the first one has been written, so an incomplete rollback would
// leave traces in one of the tables checked below.
TEST_F(MontarItensTest, AFailedConfirmationStoresNothingAndKeepsTheList) {
  // Starts from a printed bill without a guide, so that both changes the confirmation makes to the
  // sale, the reopening and the guide, would be visible if they survived.
  ExecutarSQL(QStringLiteral("update venda set sit_001 = 21, id_guia = null where ven_001 = 700"));
  auto f = abrir(21);
  f->SelecionarGuia(30);
  adicionar(*f, 9301, QStringLiteral("2"));
  adicionar(*f, 9310);
  // A snapshot of the takings, with 0 for those that name no stored item yet. Comparing it later
  // shows both that no movement came or went and that none kept a link to an item that was rolled
  // back.
  const QString movimentos =
      valor(QStringLiteral("select string_agg(concat_ws(':', id_movimento, coalesce(id_vendaitem, 0)), ',')"
                           " from movimentoestoque"));
  // The history line of the second item fails.
  conn().execScript(QStringLiteral(
      "create function falhar() returns trigger language plpgsql as $$ begin"
      "  if new.id_produto = 9310 then raise exception 'disco cheio'; end if; return new; end $$;"
      "create trigger falha before insert on historico_estoque for each row execute function falhar();"));
  // Here the error leaves the click handler as an exception, unlike the failed return on leaving,
  // which is shown in a message.
  EXPECT_THROW(f->btConfirmarClick(), db::Error);
  EXPECT_EQ(itensVenda(), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_estoque")), 0);
  EXPECT_EQ(linha(QStringLiteral("select sit_001, coalesce(id_guia, 0) from venda where ven_001 = 700")),
            QStringLiteral("21|0"));
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', id_movimento, coalesce(id_vendaitem, 0)), ',')"
                                 " from movimentoestoque")),
            movimentos);
  // The list and the Status of the form may change only once the transaction has been committed.
  // Clearing them earlier would lose the typed items or skip the reopening at the next try.
  EXPECT_EQ(f->itens->Quantidade(), 2);
  EXPECT_EQ(f->Status, 21);
  EXPECT_TRUE(impressoes.isEmpty());

  conn().execScript(QStringLiteral("drop trigger falha on historico_estoque; drop function falhar();"));
  // The same form confirms again without anything being typed anew. The items get 1 and 2, so the
  // failed try used up no numbers.
  f->btConfirmarClick();
  EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', ite_001, mat_001, ite_002), ',' order by ite_001)"
                                 " from vendaitem")),
            QStringLiteral("1:9301:2,2:9310:1"));
  EXPECT_EQ(linha(QStringLiteral("select sit_001, id_guia from venda where ven_001 = 700")), QStringLiteral("8|30"));
  EXPECT_EQ(impressoes.size(), 1);
}

// ================================================================== inserting

TEST_F(MontarItensTest, TheInsertionChecksWhatIsTyped) {
  // Lets the unit price be typed over, which the price cases below depend on.
  GravarGeralBoolean(QStringLiteral("CKALTERARVALORUNITARIOBALCAO"), true);
  produto({.id = 9303, .nome = QStringLiteral("REFRIGERANTE"), .preco = 5, .qtdeAtacado = 10, .valorAtacado = 4.5});
  // What is typed for one insertion and what should come of it: either a message and an empty
  // list, or one line with this total.
  struct Caso {
    const char* nome;
    int produto;
    const char* quantidade;
    const char* preco;  // null: as the product line has it
    const char* mensagem;  // null: added
    double total;
  };
  // Quantities run from 0,001 to 999999 with at most three decimals, and a price of 0 is accepted.
  // The least makes 0.001 x 10 = 0.01. Both wholesale cases give 45 by different prices: 10 x 4.5
  // from the minimum on, and 9 x 5 just below it.
  const Caso casos[] = {
      {"no quantity", 9301, "", nullptr, "Quantidade inválida!", 0},
      {"below the least", 9301, "0,0009", nullptr, "'0,0009' não é um valor válido: informe no máximo 3 casas decimais.", 0},
      {"zero", 9301, "0,000", nullptr, "Quantidade inválida!", 0},
      {"above the most", 9301, "1000000", nullptr, "Quantidade inválida!", 0},
      {"the least", 9301, "0,001", nullptr, nullptr, 0.01},
      {"the most", 9301, "999999", nullptr, nullptr, 9999990},
      {"a negative price", 9301, "1", "-1", "Valor unitário inválido!", 0},
      {"a price too high", 9301, "1", "100000000", "Valor unitário inválido!", 0},
      {"a price of 0", 9301, "1", "0", nullptr, 0},
      {"wholesale quantity", 9303, "10", nullptr, nullptr, 45},
      {"below the wholesale quantity", 9303, "9", nullptr, nullptr, 45},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs d;
    if (c.mensagem) d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    auto f = abrir();
    // The click loads the product and its price into the fields, so the quantity and price have to
    // be typed after it or they would be replaced.
    clicar(*f, c.produto);
    f->edQuantidade->setText(QString::fromUtf8(c.quantidade));
    if (c.preco) f->edValorUnitario->setText(QString::fromUtf8(c.preco));
    enter(f->edQuantidade);
    ASSERT_EQ(f->itens->Quantidade(), c.mensagem ? 0 : 1);
    if (!c.mensagem) {
      EXPECT_NEAR(f->itens->cdsItens->FieldByName(QStringLiteral("valor_total")).AsFloat(), c.total, 1e-6);
    }
    // Returns the stock of the added line, so that the cases do not add up.
    f->Close();
  }

  // Nothing selected; no list open at all.
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi informado nenhum item a adicionar!"));
  auto f = abrir();
  // Two calls but a single scripted message: with the product list closed, the second call has no
  // current product to speak of and must simply do nothing.
  f->InserirItem();
  f->qrBuscaItem->Close();
  f->InserirItem();
  EXPECT_TRUE(f->itens->Vazio());
}

// Two settings that can refuse an insertion. Each is tried once with an item that breaks the rule
// and once with one that keeps it.
TEST_F(MontarItensTest, RefusesNegativeStockAndAnItemWithoutWaiterWhenAsked) {
  // The refusal applies while this column is true. It is set to false before the second half, so
  // that the stock check plays no part there.
  ExecutarSQL(QStringLiteral("update empresas set config_vende_estoque_negativo = true"));
  estoque(9301, 2, 2);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Produto com estoque negativo, verifique..."));
    auto f = abrir();
    // Sector 2 holds 2 units: 3 would bring it to -1 and is refused, while 2 brings it to exactly
    // 0 and goes in.
    adicionar(*f, 9301, QStringLiteral("3"));
    EXPECT_TRUE(f->itens->Vazio());
    adicionar(*f, 9301, QStringLiteral("2"));
    EXPECT_EQ(f->itens->Quantidade(), 1);
  }
  ExecutarSQL(QStringLiteral("update empresas set config_vende_estoque_negativo = false"));
  GravarGeralBoolean(QStringLiteral("CKEXIGIRGARCOMLANCARITEM"), true);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Para inserir o item, deve-se selecionar um garçom, verifique..."));
  auto f = abrir();
  EXPECT_EQ(f->GarcomSelecionado(), 0);  // the session user is not a waiter
  adicionar(*f, 9310);
  EXPECT_TRUE(f->itens->Vazio());
  // Picking a waiter lifts the refusal on the same open form, and the line keeps him in id_garcom.
  f->SelecionarGarcom(21);
  adicionar(*f, 9310);
  ASSERT_EQ(f->itens->Quantidade(), 1);
  EXPECT_EQ(f->itens->cdsItens->FieldByName(QStringLiteral("id_garcom")).AsInteger(), 21);
}

// Three beers make 30, 10 percent of that is 3, and the line total is 27. The total is already
// net, so taking the discount off again later would count it twice.
TEST_F(MontarItensTest, APromotionsDiscountIsOutOfTheTotal) {
  promocao(7, 10);
  auto f = abrir();
  adicionar(*f, 9301, QStringLiteral("3"));
  db::MemTable& t = *f->itens->cdsItens;
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("desconto")).AsFloat(), 3);
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("valor_total")).AsFloat(), 27);
  f->btConfirmarClick();
  EXPECT_EQ(linha(QStringLiteral("select ite_005, desconto from vendaitem where ven_001 = 700")),
            QStringLiteral("27|3"));
  EXPECT_EQ(inteiro(QStringLiteral("select ven_009 from venda where ven_001 = 700")), 27);
}

TEST_F(MontarItensTest, SearchesFromThreeCharactersOverEveryCategory) {
  // Two matches lie in category 8, outside the one shown at first. The inactive 9313 would match
  // by name too and must not turn up in any result.
  produto({.id = 9311, .nome = QStringLiteral("CERVEJA PRETA"), .preco = 12, .categoria = 8});
  produto({.id = 9312, .nome = QStringLiteral("CERVEJA 100% MALTE"), .preco = 14, .categoria = 8});
  produto({.id = 9313, .nome = QStringLiteral("CERVEJA VELHA"), .preco = 1, .categoria = 8});
  ExecutarSQL(QStringLiteral("update materiais set sit_001 = 3 where mat_001 = 9313"));
  auto f = abrir();
  // Reads the names in display order and leaves the cursor past the last one, so tests of the
  // current product have to load the list again first.
  auto lista = [&f] {
    QStringList n;
    for (f->qrBuscaItem->First(); !f->qrBuscaItem->Eof(); f->qrBuscaItem->Next())
      n << f->qrBuscaItem->FieldByName(QStringLiteral("descricao")).AsString();
    return n.join(u',');
  };
  EXPECT_EQ(lista(), QStringLiteral("CERVEJA"));  // the first category, BEBIDAS
  // Two characters are too few to search, so the list stays at the products of the category.
  f->edPesquisa->setText(QStringLiteral("ce"));
  f->edPesquisaChange();
  EXPECT_EQ(lista(), QStringLiteral("CERVEJA"));
  // The third character starts the search. It now covers every category and finds upper-case names
  // from lower-case text.
  f->edPesquisa->setText(QStringLiteral("cer"));
  f->edPesquisaChange();
  EXPECT_EQ(lista(), QStringLiteral("CERVEJA,CERVEJA 100% MALTE,CERVEJA PRETA"));
  // Matches inside the name, and the percent sign has to be found as itself.
  f->edPesquisa->setText(QStringLiteral("0% M"));
  f->edPesquisaChange();
  EXPECT_EQ(lista(), QStringLiteral("CERVEJA 100% MALTE"));
  f->edPesquisa->setText(QStringLiteral("a%o"));  // a percent sign is searched for, not a wildcard
  f->edPesquisaChange();
  EXPECT_EQ(lista(), QString());
  // The same box also finds a product by its code.
  f->edPesquisa->setText(QStringLiteral("7891000"));
  f->edPesquisaChange();
  EXPECT_EQ(lista(), QStringLiteral("CERVEJA"));

  // Enter takes the current product; the arrows move it.
  f->edPesquisa->setText(QStringLiteral("cerveja"));
  f->edPesquisaChange();
  // Right goes from 1 to 2, Down from 2 to 3 and Left back to 2. In this list the second is
  // CERVEJA 100% MALTE, so Enter must take 9312.
  int k = Qt::Key_Right;
  f->edPesquisaKeyDown(k);
  EXPECT_EQ(f->qrBuscaItem->RecNo(), 2);
  k = Qt::Key_Down;
  f->edPesquisaKeyDown(k);
  EXPECT_EQ(f->qrBuscaItem->RecNo(), 3);
  k = Qt::Key_Left;
  f->edPesquisaKeyDown(k);
  k = Qt::Key_Return;
  f->edPesquisaKeyDown(k);
  ASSERT_TRUE(f->produto->linha.has_value());
  EXPECT_EQ(f->produto->linha->idMaterial, 9312);
  // The box is emptied once the product is taken, ready for the next search.
  EXPECT_EQ(f->edPesquisa->text(), QString());
  EXPECT_EQ(f->pcItens->currentWidget(), f->tsNovosItens);
}

TEST_F(MontarItensTest, TheScaleSaysWhyItGaveNoWeight) {
  produto({.id = 9302, .nome = QStringLiteral("PICANHA KG"), .preco = 80, .setor = 3, .peso = true});
  // A reply of the scale and the reason the user should be told. Each of these replies must leave
  // the list empty.
  struct Caso {
    const char* nome;
    QByteArray resposta;
    const char* detalhe;
  };
  // Silence and a weight of zero share one message, because the form cannot tell an empty plate
  // from a scale that is off. Letters in place of digits report a state of the scale, and a frame
  // of neither kind counts as a communication error.
  const Caso casos[] = {
      {"silence", QByteArray(), "Time out. A balança não respondeu a tempo ou não foi detectado peso (peso zero)"},
      {"empty plate", "\x02" "00000\x03", "Time out. A balança não respondeu a tempo ou não foi detectado peso (peso zero)"},
      {"unstable", "\x02IIIII\x03", "Peso instável. Faça outra leitura"},
      {"negative", "\x02NNNNN\x03", "Peso negativo"},
      {"overweight", "\x02SSSSS\x03", "Sobrepeso"},
      {"garbage", "\x02?!\x03",
       "Erro de comunicação! Verifique se a balança está ligada e conectada ao computador e se as configurações estão "
       "corretas."},
  };
  ligarBalanca();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Replaces the replies of the scale that was turned on once before the loop; the fake port
    // reads them through its pointer.
    respostasBalanca = {c.resposta};
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Não foi possível obter o peso da balança. Detalhes:\n") + QString::fromUtf8(c.detalhe));
    auto f = abrir();
    clicar(*f, 9302);
    EXPECT_TRUE(f->itens->Vazio());
  }
  // Now the port itself refuses to open. This is a different failure from a bad reading, with its
  // own message that ends in the text of the error.
  ligarBalanca(true);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Erro ao obter o peso da balança! Verifique se a balança está ligada e conectada ao "
                                 "computador e se as configurações estão corretas.\nPorta ocupada (BalancaErro)"));
  auto f = abrir();
  clicar(*f, 9302);
  EXPECT_TRUE(f->itens->Vazio());

  // A good reading goes in at once, rounded to four decimals, and is logged.
  ligarBalanca();
  // The list keeps 1.2346 while the field shows 1,235: the four decimals are for the quantity
  // sold, the three only for display.
  respostasBalanca = {QByteArray("\x02" "1.23456\x03")};
  auto g = abrir();
  clicar(*g, 9302);
  ASSERT_EQ(g->itens->Quantidade(), 1);
  EXPECT_DOUBLE_EQ(g->itens->cdsItens->FieldByName(QStringLiteral("qtdevenda")).AsFloat(), 1.2346);
  EXPECT_EQ(g->edQuantidade->text(), QStringLiteral("1,235"));
}

// The dialogs are looked up by class name, which lets the test leave one out or answer in its
// place. Without an answer nothing may be added.
TEST_F(MontarItensTest, CompositionDialogsOpenByClassAndAnAbsentOneAddsNothing) {
  produto({.id = 9305, .nome = QStringLiteral("COMBO"), .preco = 30, .pacote = true});
  produto({.id = 9302, .nome = QStringLiteral("PICANHA KG"), .preco = 80, .setor = 3, .peso = true});
  produto({.id = 9330, .nome = QStringLiteral("PIZZA GRANDE"), .preco = 0, .categoria = 7});
  // The product's own price is 0, so any price seen later comes from a size. The default is M at
  // 40, and picking G at 55 proves that the choice was used.
  conn().execScript(QStringLiteral(
      "update materiais set b_venda_tamanho = true, tamanho_padrao = 'M', valor_tam_m = 40, valor_tam_g = 55"
      " where mat_001 = 9330;"
      "delete from desc_tamanho_material; insert into desc_tamanho_material (id_empresa, tamanho_p, tamanho_m,"
      " tamanho_g, tamanho_gg, tamanho_extra) values (1, 'PEQUENA', 'MEDIA', 'GRANDE', 'GIGANTE', 'EXTRA');"));
  auto f = abrir();
  // No package dialog: the package is not added at all.
  SubstituirFormulario(QStringLiteral("TfrmFracionadoTouch"), {});
  clicar(*f, 9305);
  EXPECT_TRUE(f->itens->Vazio());
  // The selection is dropped as well; otherwise a later insertion could add the package without
  // its parts.
  EXPECT_FALSE(f->produto->linha.has_value());
  // The wizard instead of the composer when MODO_PACOTE_NOVO is on: one package.
  GravarGeralBoolean(QStringLiteral("MODO_PACOTE_NOVO"), true);
  // The answer carries 5 as the number of packages, but the wizard sells one at a time: the part
  // must come out as 2 units, not 2 x 5 = 10.
  responderPacote(QStringLiteral("TfrmPacoteNovo"), {{.produto = 9310, .quantidade = 2, .preco = 1,
                                                     .nome = QStringLiteral("AGUA")}},
                  5);
  clicar(*f, 9305);
  ASSERT_EQ(f->itens->Quantidade(), 2);
  EXPECT_EQ(abertos.last(), QStringLiteral("TfrmPacoteNovo"));
  db::MemTable& t = *f->itens->cdsItens;
  t.Last();
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("qtdevenda")).AsFloat(), 2);
  // The part refers to the package it came with by product number.
  EXPECT_EQ(t.FieldByName(QStringLiteral("produto_referencia")).AsInteger(), 9305);
  EXPECT_EQ(t.FieldByName(QStringLiteral("touch_pai")).AsInteger(), -1);
  EXPECT_EQ(t.FieldByName(QStringLiteral("tipo_produto")).AsInteger(), 1);

  // The size picker: "G" gives that size's name and price.
  aoExibir[QStringLiteral("TfrmVendaSelecaoTamanho")] = [](QDialog& d) {
    // The cast is unchecked and relies on the key above it: this handler is registered under the
    // name of this very class.
    auto& s = static_cast<TfrmVendaSelecaoTamanho&>(d);
    s.qrLista->Locate(QStringLiteral("tamanho"), QStringLiteral("G"));
    s.btConfirmaClick();
    return 1;
  };
  // The description gets the name of the size from desc_tamanho_material, not its letter.
  clicar(*f, 9330);
  EXPECT_EQ(f->produto->linha->descricao, QStringLiteral("PIZZA GRANDE (GRANDE)"));
  EXPECT_EQ(f->produto->linha->tamanho, QStringLiteral("G"));
  EXPECT_EQ(f->edValorUnitario->text(), QStringLiteral("55,00"));

  // The weight dialog without a scale: its weight goes in at once.
  aoExibir[QStringLiteral("TfrmVendabalcaotouchbalanca")] = [](QDialog& d) {
    // This test does not turn the scale on, so the product sold by weight opens the dialog for
    // typing the weight.
    auto& b = static_cast<TfrmVendabalcaotouchbalanca&>(d);
    b.edPeso->setText(QStringLiteral("0,750"));
    b.btConfirmaClick();
    return 1;
  };
  // 0.750 kg at 80 makes 60, added as the third line without a further Enter.
  clicar(*f, 9302);
  ASSERT_EQ(f->itens->Quantidade(), 3);
  t.Last();
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("qtdevenda")).AsFloat(), 0.75);
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("valor_total")).AsFloat(), 60);
}

// ================================================================== notes, stored items, opening

TEST_F(MontarItensTest, NotesOfPendingAndStoredItems) {
  item({.venda = 700, .item = 1, .produto = 9310});
  ExecutarSQL(QStringLiteral("update vendaitem set ite_006 = 'BEM GELADA' where ven_001 = 700"));
  // The handler below holds this text by reference, so assigning to it later changes what the next
  // dialog types.
  QString digitar = QStringLiteral("SEM SAL");
  aoExibir[QStringLiteral("TfrmObservacaoTouch")] = [&digitar](QDialog& d) {
    auto& o = static_cast<TfrmObservacaoTouch&>(d);
    o.edObservacaoItem->setPlainText(digitar);
    o.btConfirmaClick();
    return 1;
  };
  auto f = abrir();
  // The column holds the bare note; the prefix "OBS: " is put on for display only.
  EXPECT_EQ(f->cdsObsPedido->RecordCount(), 1);
  EXPECT_EQ(f->cdsObsPedido->FieldByName(QStringLiteral("observacao")).AsString(), QStringLiteral("OBS: BEM GELADA"));
  f->edObservacao->setText(QStringLiteral("COM LIMAO"));
  adicionar(*f, 9301);
  int f2 = Qt::Key_F2;
  // F2 opens the note of the current pending item. The new text replaces the old one and is not
  // appended to it.
  f->FormKeyDown(f2, Qt::NoModifier);
  EXPECT_EQ(f->itens->Observacao(f->itens->cdsItens->FieldByName(QStringLiteral("nro_item")).AsInteger()),
            QStringLiteral("SEM SAL"));
  ASSERT_EQ(f->itens->cdsItemObs->RecordCount(), 1);  // the line replaced
  EXPECT_EQ(f->itens->cdsItemObs->FieldByName(QStringLiteral("observacao")).AsString(), QStringLiteral("OBS: SEM SAL"));

  digitar = QStringLiteral("TROCAR COPO");
  f->qrItensPedido->First();
  // A stored item is changed in the database at once, without a confirmation, and the displayed
  // note follows.
  f->btObsItemPedidoClick();
  EXPECT_EQ(valor(QStringLiteral("select ite_006 from vendaitem where ven_001 = 700 and ite_001 = 1")),
            QStringLiteral("TROCAR COPO"));
  EXPECT_EQ(f->cdsObsPedido->FieldByName(QStringLiteral("observacao")).AsString(), QStringLiteral("OBS: TROCAR COPO"));
}

// Checks the state right after opening, for four combinations of user, setting and last waiter
// used. The totals are the same in each, since only the choice of waiter depends on the case.
TEST_F(MontarItensTest, OpeningPicksTheWaiterGuideAndTotals) {
  ExecutarSQL(QStringLiteral("update empresas set taxa_comissao = true"));
  // Subtotal 50, discount 5 and a fee of 5 give 50 - 5 + 5 = 50, so the total label happens to
  // match the subtotal.
  ExecutarSQL(QStringLiteral("update venda set ven_009 = 50, desconto_total = 5 where ven_001 = 700"));
  ExecutarSQL(QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005,"
                             " sit_001, calcula_comissao) values (700, 1, 1, 9301, 5, 10, 50, 4, true)"));
  GravarGeralBoolean(QStringLiteral("HABILITAR_GUIA_MESA"), true);
  struct Caso {
    const char* nome;
    int usuario;
    bool exigeGarcom;
    int ultimo;  // FIdUltimoGarcom
    int esperado;
    bool travado;
  };
  // A waiter signed in finds the box locked, whoever is chosen in it. Otherwise the last waiter is
  // proposed only when a waiter is required; if not, the choice is 0 and stays open.
  const Caso casos[] = {
      {"a waiter signed in", 20, false, -1, 20, true},
      {"a waiter signed in, another last", 20, true, 21, 21, true},
      {"not required: the session user", 1, false, 21, 0, false},
      {"required: the last waiter", 1, true, 21, 21, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    entrarComo(c.usuario);
    GravarGeralBoolean(QStringLiteral("CKEXIGIRGARCOMLANCARITEM"), c.exigeGarcom);
    ArgumentosMontarItensMesa a{.FMesaPK = 3, .nroMesa = 3, .FIdVenda = 700, .FTipoTela = ttMesas, .FGuiaId = 30,
                                .Status = 8, .FIdUltimoGarcom = c.ultimo};
    // Built through the factory by class name with packed arguments, the way another form would do
    // it, so the packing and unpacking are tested too.
    auto f = CriarFormulario(QStringLiteral("TfrmMontarItensMesa"), nullptr, a.Argumentos());
    auto* m = dynamic_cast<TfrmMontarItensMesa*>(f.get());
    ASSERT_NE(m, nullptr);
    m->FormShow();
    EXPECT_EQ(m->GarcomSelecionado(), c.esperado);
    EXPECT_EQ(m->cbGarcom->isEnabled(), !c.travado);
    EXPECT_EQ(m->GuiaSelecionado(), 30);
    // isHidden looks at the panel's own flag. isVisible would be false for any child of a window
    // that is not on screen.
    EXPECT_FALSE(m->pnGuia->isHidden());
    EXPECT_EQ(m->lbItensPedido->text(), QStringLiteral("Itens do Pedido - 3"));
    EXPECT_EQ(m->edMesa->text(), QStringLiteral("3"));
    EXPECT_EQ(m->pcItens->currentWidget(), m->tsItensPedido);
    EXPECT_EQ(m->qrItensPedido->RecordCount(), 1);
    EXPECT_EQ(m->lbSubTotal->text(), QStringLiteral("50,00"));
    EXPECT_EQ(m->lbDesconto->text(), QStringLiteral("5,00"));
    EXPECT_EQ(m->lbComissao->text(), QStringLiteral("5,00"));
    EXPECT_EQ(m->lbTotal->text(), QStringLiteral("50,00"));
    EXPECT_TRUE(m->TmrProdutos->Enabled());
  }
  // A revoked fee is 0; the refresh re-reads what another terminal stored.
  ExecutarSQL(QStringLiteral("update venda set revogou_comissao = true where ven_001 = 700"));
  auto f = abrir();
  EXPECT_EQ(f->lbComissao->text(), QStringLiteral("0,00"));
  item({.venda = 700, .item = 2, .produto = 9310});
  // The item was inserted directly, so the stored total has to be worked out here before the
  // refresh can show 50 + 10 = 60.
  ExecutarSQL(QStringLiteral("select fn_calcula_total_venda(700, 1)"));
  // Fires the timer by hand instead of waiting for it. The last check makes sure that it is
  // running again afterwards, or the list would refresh just once.
  f->TmrProdutos->Disparar();
  EXPECT_EQ(f->qrItensPedido->RecordCount(), 2);
  EXPECT_EQ(f->lbSubTotal->text(), QStringLiteral("60,00"));
  EXPECT_TRUE(f->TmrProdutos->Enabled());
}

// Waiters and guides share one search dialog, so the test notes which names it was given as well
// as which one was picked.
TEST_F(MontarItensTest, TheSearchButtonsPickAWaiterAndAGuide) {
  // Makes waiter 20 inactive, so the waiter search should list only 21.
  ExecutarSQL(QStringLiteral("update usuarios set sit_001 = 3 where usu_001 = 20"));
  int escolher = 0;
  QStringList listados;
  aoExibir[QStringLiteral("TfrmBuscaRegistro")] = [&](QDialog& d) {
    auto& b = static_cast<TfrmBuscaRegistro&>(d);
    listados.clear();
    for (b.qrBusca->First(); !b.qrBusca->Eof(); b.qrBusca->Next()) listados << b.qrBusca->Fields(1).AsString();
    // Captured by reference, the id is read when the dialog opens. An id that is not listed closes
    // the dialog with 0, as if the user had given up.
    if (!b.qrBusca->Locate(QStringLiteral("id_usuario"), escolher)) return 0;
    b.btConfirmaClick();
    return 1;
  };
  auto f = abrir();
  escolher = 21;
  f->btPesquisarGarcomClick();
  EXPECT_EQ(listados, QStringList{QStringLiteral("PEDRO")});  // the active waiters only
  EXPECT_EQ(f->GarcomSelecionado(), 21);
  escolher = 30;
  int insert = Qt::Key_Insert;
  // Insert in the product search box opens the search for a guide.
  f->edPesquisaKeyDown(insert);
  EXPECT_EQ(listados, QStringList{QStringLiteral("GUIA ANA")});
  EXPECT_EQ(f->GuiaSelecionado(), 30);
  // Delete clears the guide, and the selection then reads 0.
  int del = Qt::Key_Delete;
  f->cbGuiaKeyDown(del);
  EXPECT_EQ(f->GuiaSelecionado(), 0);
}

TEST_F(MontarItensTest, LeavingWritesTheGuide) {
  ExecutarSQL(QStringLiteral("update venda set id_guia = 30 where ven_001 = 700"));
  {
    auto f = abrir();  // no guide passed in: the box is empty
    // Leaving writes what the box shows, even when it is empty. As no guide was passed in, the 30
    // in the sale is replaced by null, which reads as "-" below.
    f->cxImage1Click();
  }
  EXPECT_EQ(valor(QStringLiteral("select id_guia from venda where ven_001 = 700")), QStringLiteral("-"));
  ArgumentosMontarItensMesa a{.FMesaPK = 3, .nroMesa = 3, .FIdVenda = 700, .FTipoTela = ttMesas, .FGuiaId = 30};
  TfrmMontarItensMesa naoMostrado(nullptr, a);  // never shown: it writes nothing
  ExecutarSQL(QStringLiteral("update venda set id_guia = 30 where ven_001 = 700"));
  // Ends the dialog although it was never shown. Its box was not filled, so writing it would have
  // wiped or changed the guide of the sale.
  naoMostrado.done(0);
  EXPECT_EQ(inteiro(QStringLiteral("select id_guia from venda where ven_001 = 700")), 30);
}

}  // namespace

// ================================================================== another terminal ended the sale

namespace {

const QString kVendaEncerrada = QStringLiteral(
    "A venda desta mesa foi fechada, cancelada ou movida em outro terminal. Os itens não foram gravados nem "
    "impressos e continuam na lista.");

}  // namespace

// Each case ends or moves the sale between the opening of the form and the confirmation. The
// refusal has to leave the database, the list and the Status exactly as they were.
TEST_F(MontarItensTest, AConfirmOntoASaleAnotherTerminalEndedWritesAndPrintsNothing) {
  struct Caso {
    const char* nome;
    int status;         // the state the map showed when the form opened
    const char* outro;  // what the other terminal committed meanwhile
    int situacao;       // the sale's state afterwards, untouched
  };
  // The table the sale is moved to in the last case.
  mesa({.id = 4});
  // In the last case the sale is still open, in state 8. Only its link to the table gives it away,
  // so checking the state alone would store the items on a table the user is not looking at.
  const Caso casos[] = {
      {"closed", 8, "update venda set sit_001 = 1 where ven_001 = 700; update mesa set id_venda = null where mes_001 = 3",
       1},
      {"closed after the bill", 21,
       "update venda set sit_001 = 1 where ven_001 = 700; update mesa set id_venda = null where mes_001 = 3", 1},
      {"cancelled", 8,
       "update venda set sit_001 = 2 where ven_001 = 700; update mesa set id_venda = null where mes_001 = 3", 2},
      {"joined into another sale", 21,
       "update venda set sit_001 = 2, cancelou_sistema = true where ven_001 = 700;"
       " update mesa set id_venda = null where mes_001 = 3",
       2},
      {"moved to another table", 8,
       "update venda set ven_025 = 4 where ven_001 = 700; update mesa set id_venda = null where mes_001 = 3;"
       " update mesa set id_venda = 700 where mes_001 = 4",
       8},
  };
  auto outra = database().connect();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The total of 100 does not match any items on purpose: if the refusal worked the total out
    // again, the 100 would be gone.
    conn().execScript(QStringLiteral("delete from vendaitem; delete from movimentoestoque; delete from historico_estoque;"
                                     " update venda set sit_001 = %1, ven_025 = 3, ven_009 = 100 where ven_001 = 700;"
                                     " update mesa set id_venda = null; update mesa set id_venda = 700 where mes_001 = 3")
                          .arg(c.status));
    impressoes.clear();
    ciclos = 0;
    // Opened before the other connection acts, so the form goes by the state of the sale it was
    // given.
    auto f = abrir(c.status);
    adicionar(*f, 9301, QStringLiteral("2"));
    // The stock the pending item took, once; the refusal neither takes it again nor gives it back.
    const QString estoque = valor(QStringLiteral("select string_agg(concat_ws(':', id_material, quantidade, tipo_movimento,"
                                                 " coalesce(id_vendaitem, 0)), ',') from movimentoestoque"));
    // Runs on its own connection outside a transaction, so the change is already committed when
    // the button is pressed.
    outra->execScript(QString::fromUtf8(c.outro));

    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), kVendaEncerrada);
    f->btConfirmarClick();
    EXPECT_EQ(itensVenda(), 0);
    EXPECT_EQ(linha(QStringLiteral("select sit_001, ven_009 from venda where ven_001 = 700")),
              QStringLiteral("%1|100").arg(c.situacao));
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_estoque")), 0);
    EXPECT_TRUE(impressoes.isEmpty());
    EXPECT_EQ(ciclos, 0);
    EXPECT_EQ(f->itens->Quantidade(), 1);  // the typed items wait in the list
    // A refused confirmation must not mark the form as reopened, which matters for the cases that
    // start from 21.
    EXPECT_EQ(f->Status, c.status);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', id_material, quantidade, tipo_movimento,"
                                   " coalesce(id_vendaitem, 0)), ',') from movimentoestoque")),
              estoque);
  }
}

// The closing has begun but is not committed, so a plain read would still see state 21 and an open
// table. The confirmation has to lock the row of the sale and judge its state after the wait.
TEST_F(MontarItensTest, AConfirmWaitsForAClosingInFlightAndThenRefuses) {
  ExecutarSQL(QStringLiteral("update venda set sit_001 = 21 where ven_001 = 700"));
  auto f = abrir(21);
  adicionar(*f, 9301);
  // The other terminal's closing holds the sale's row and has not committed yet.
  auto outra = database().connect();
  auto observador = database().connect();
  // The open transaction keeps the row locked until the commit in the second lambda below.
  outra->StartTransaction();
  outra->execScript(QStringLiteral("select 1 from venda where ven_001 = 700 for update;"
                                   " update venda set sit_001 = 1 where ven_001 = 700;"
                                   " update mesa set id_venda = null where mes_001 = 3;"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), kVendaEncerrada);
  // The confirmation runs on the form's own connection and blocks there. The commit then lets it
  // go on, and it must find the sale closed instead of setting it back to 8.
  const QString erro = kvtest::ConcorrerComBloqueio(*observador, conn(), [&] { f->btConfirmarClick(); },
                                                    [&] { outra->Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  // Closed once, at its own total: never set back to open, no items added to it.
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 700")), 1);
  EXPECT_EQ(itensVenda(), 0);
  EXPECT_TRUE(impressoes.isEmpty());
  EXPECT_EQ(f->itens->Quantidade(), 1);
}
