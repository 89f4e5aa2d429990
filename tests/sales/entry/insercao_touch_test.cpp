// The touch item insertion ("Inserir Itens") headless against the real
// server: the code field (plain codes, quantity prefixes, scale labels of
// several layouts with the UN/PC rule, bad values, unknown codes), the
// quantity keys and the locked quantity, the scale's weight and messages,
// add-on rows per item and per fraction part, group numbers, deletions and
// renumbering, the negative-stock refusal, promotion rows and the on-screen
// keys in each field. Nothing is written to the sale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextCursor>

#include "PortaBalancaTeste.h"
#include "pdv_apoio.h"
#include "platform/devices/Balanca.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/TfrmVendaItemFracionadoTouch.h"
#include "sales/entry/TfrmVendaSelecaoTamanho.h"
#include "sales/entry/TfrmVendaTouchInsercao.h"

namespace {

// The literals in this test are UTF-8, so accented messages such as "Não" must come through
// fromUtf8 to compare equal with the form's texts.
QString S(const char* t) { return QString::fromUtf8(t); }

// Sends one left-button event at point (4, 4) of the widget. sendEvent delivers it synchronously,
// so the widget's handler has run by the time this returns. Neither a release nor the first press
// of a double click is sent along with it.
void mouse(QWidget* w, QEvent::Type tipo) {
  QMouseEvent e(tipo, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

class InsercaoTouchTest : public kvtest::PdvFixture {
 protected:
  // The base set-up runs first, because the rows below build on its database. The products differ
  // in unit, weighing, tare and minimum charge, so that a test can pick the one whose rule it
  // needs.
  void SetUp() override {
    PdvFixture::SetUp();
    // Unit 5 is removed before it is inserted, so a row already holding that id cannot collide
    // with the KG unit the weighed products use.
    ExecutarSQL(S("delete from unidades where uni_001 = 5;"
                  "insert into unidades (uni_001, emp_001, uni_002, uni_003, sit_001) values (5, 1, 'QUILO', 'KG', 4)"));
    categoria(7, S("LANCHES"));
    categoria(8, S("PIZZAS"));
    produto({.id = 9471, .nome = S("QUEIJO"), .preco = 30, .categoria = 7, .impressora = 3, .codigo = S("123")});
    produto({.id = 9472, .nome = S("PAO"), .preco = 1, .categoria = 7, .codigo = S("124")});
    produto({.id = 9473, .nome = S("SUCO"), .preco = 5, .categoria = 7, .codigo = S("7891")});
    produto({.id = 9474, .nome = S("PICANHA"), .preco = 80, .categoria = 7, .codigo = S("125"), .peso = true});
    produto({.id = 9475, .nome = S("COSTELA"), .preco = 60, .categoria = 7, .codigo = S("126"), .peso = true});
    produto({.id = 9476, .nome = S("PORCAO"), .preco = 30, .categoria = 7, .codigo = S("127")});
    produto({.id = 9477, .nome = S("CALABRESA"), .preco = 40, .categoria = 8, .codigo = S("501")});
    produto({.id = 9478, .nome = S("MUSSARELA"), .preco = 50, .categoria = 8, .codigo = S("502")});
    // The order counts: the first update gives the whole id range unit 1, and the next two then
    // move single products to KG (5) or to unit 4. Run the other way round, the range update would
    // wipe those out. The opcional table is emptied so that 901 and 902 are its whole content.
    ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 between 9470 and 9479;"
                  "update materiais set uni_001 = 5 where mat_001 in (9471, 9474, 9475);"
                  "update materiais set uni_001 = 4 where mat_001 = 9473;"
                  "update materiais set tara_balanca = 0.2 where mat_001 = 9474;"
                  "update materiais set b_exige_70pc_valor_unit = true where mat_001 = 9476;"
                  "delete from opcional;"
                  "insert into opcional (id_opcional, descricao, valor, id_empresa, id_situacao) values"
                  " (901, 'BORDA', 4, 1, 4), (902, 'CATUPIRY', 2.5, 1, 4)"));
    // The default label layout: 13 characters in total, 5 of them the product code, with 2 as the
    // leading digit. The code entry test overwrites these three settings for each of its cases.
    GravarGeralInteiro(S("EDBALANCALARGURACODIGOBARRAS"), 13);
    GravarGeralInteiro(S("EDBALANCALARGURACODIGOPRODUTO"), 5);
    GravarGeralInteiro(S("EDBALANCACODIGOBARRASDIGITOINICIAL"), 2);
    mesa({.id = 30, .numero = 12, .nome = S("MESA DOZE")});
    venda({.id = 800, .mesa = 30});
  }

  // Builds the form by its class name, with the sale id and 40, which the confirm test reads back
  // as id_garcom. The cast checks the concrete type, and release() hands the object from the base
  // pointer to the typed one, so that two smart pointers do not delete the same form.
  std::unique_ptr<TfrmVendaTouchInsercao> abrir(int venda = 800) {
    auto f = CriarFormulario(S("TfrmVendaTouchInsercao"), nullptr, {venda, 40});
    auto* t = dynamic_cast<TfrmVendaTouchInsercao*>(f.get());
    EXPECT_NE(t, nullptr);
    f.release();
    std::unique_ptr<TfrmVendaTouchInsercao> r(t);
    return r;
  }
  // Takes the same route as a user who types a code and presses the search button, so prefixes and
  // labels are parsed by the form itself.
  static void buscar(TfrmVendaTouchInsercao& f, const QString& codigo) {
    f.edCodigo->setText(codigo);
    f.btBuscarClick();
  }
  // item:id:quantity:unit:total:add-on:discount:group per row.
  static QString linhas(db::DataSet& t) {
    // Walks the dataset and leaves its cursor at the end, so a test that needs a certain row must
    // position it again afterwards. The 'g' format drops trailing zeros: one unit of product 9473
    // at 5 reads "1:9473:1:5:5:0:0:", where the empty last part means the row belongs to no
    // fractioned group.
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) {
      const auto v = [&](const char* c) -> db::Field& { return t.FieldByName(S(c)); };
      r << QStringList{v("item").AsString(), v("id_material").AsString(),
                       QString::number(v("quantidade").AsFloat(), 'g', 6),
                       QString::number(v("valor_unitario").AsFloat(), 'g', 8),
                       QString::number(v("valor_total").AsFloat(), 'g', 8),
                       QString::number(v("valor_acrescimo").AsFloat(), 'g', 8),
                       QString::number(v("desconto").AsFloat(), 'g', 8), v("item_fracionado").AsString()}
               .join(S(":"));
    }
    return r.join(S(" "));
  }
  // item:id_opcional per add-on row.
  static QString opcionais(db::DataSet& t) {
    // Like linhas, this moves the cursor to the end. The item number is what ties an add-on to its
    // row: "2:901 3:901" is the same add-on on two rows.
    QStringList r;
    for (t.First(); !t.Eof(); t.Next())
      r << t.FieldByName(S("item")).AsString() + S(":") + t.FieldByName(S("id_opcional")).AsString();
    return r.join(S(" "));
  }
};

// Runs each code through a newly opened form. An entry ends in one of three ways: a message and
// nothing loaded, a product loaded that waits for the add button, or a row inserted straight away.
TEST_F(InsercaoTouchTest, CodeEntriesGiveTheirRowOrTheirMessage) {
  struct Caso {
    const char* nome;
    const char* texto;
    int largura, produto, digito;  // the label layout
    const char* mensagem;          // nullptr: a row
    int material;
    double quantidade;
    bool logo;  // added at once
  };
  // Label "2001230015007" splits into digit 2, code 00123, weight 001500 and a last digit: product
  // 123 at 1.5. With 12 characters and a code of 4, the same weight follows 0123. For UN and PC
  // products a weight below 1 is taken as a count in thousandths: 000002 reads 0.002 and becomes
  // 2, and 000500 becomes 500, while 001500 stays 1.5.
  const Caso casos[] = {
      {"plain code", "7891", 13, 5, 2, nullptr, 9473, 1, false},
      {"quantity prefix", "3*7891", 13, 5, 2, nullptr, 9473, 3, false},
      {"quantity prefix with a comma", "2,5*7891", 13, 5, 2, nullptr, 9473, 2.5, false},
      {"quantity prefix with a point", " 2.5 * 7891 ", 13, 5, 2, nullptr, 9473, 2.5, false},
      {"label, 13 wide, digit 2", "2001230015007", 13, 5, 2, nullptr, 9471, 1.5, true},
      {"label, 12 wide, digit 0", "001230015005", 12, 4, 0, nullptr, 9471, 1.5, true},
      {"label, 14 wide, code of 6", "20001230007509", 14, 6, 2, nullptr, 9471, 0.75, true},
      {"label of a UN product", "2001240000027", 13, 5, 2, nullptr, 9472, 2, true},
      {"label of a PC product below 1", "2078910005007", 13, 5, 2, nullptr, 9473, 500, true},
      {"label of a UN product of 1 or more", "2001240015007", 13, 5, 2, nullptr, 9472, 1.5, true},
      {"the right width, another digit: a plain code", "3001230015007", 13, 5, 2, "Produto não encontrado!", 0, 0,
       false},
      {"a bad quantity before the star", "x*7891", 13, 5, 2, "Informações inválidas!", 0, 0, false},
      {"no quantity before the star", "*7891", 13, 5, 2, "Informações inválidas!", 0, 0, false},
      {"a label whose weight is not a number", "20012300A5007", 13, 5, 2, "Informações inválidas!", 0, 0, false},
      {"a label whose code is not a number", "200A230015007", 13, 5, 2, "Informações inválidas!", 0, 0, false},
      {"unknown code", "999", 13, 5, 2, "Produto não encontrado!", 0, 0, false},
      {"a quote in the code is just text", "7891' or '1'='1", 13, 5, 2, "Produto não encontrado!", 0, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The layout is stored before the form is opened, so the form under test works with the widths
    // of this case and not those of the one before.
    GravarGeralInteiro(S("EDBALANCALARGURACODIGOBARRAS"), c.largura);
    GravarGeralInteiro(S("EDBALANCALARGURACODIGOPRODUTO"), c.produto);
    GravarGeralInteiro(S("EDBALANCACODIGOBARRASDIGITOINICIAL"), c.digito);
    ScriptedDialogs d;
    // Lets whatever dialog appears pass and keeps its text, so the same script serves the cases
    // that expect a message and those that expect silence.
    d.allowAll();
    auto f = abrir();
    buscar(*f, S(c.texto));
    // A refused entry must leave no trace: exactly one message, no product loaded and no row
    // inserted.
    if (c.mensagem) {
      EXPECT_EQ(d.texts(), QStringList{S(c.mensagem)});
      EXPECT_FALSE(f->ProdutoCarregado());
      EXPECT_EQ(f->cdsItensInseridos->RecordCount(), 0);
      continue;
    }
    EXPECT_TRUE(d.texts().isEmpty()) << d.texts().join(S(" | ")).toStdString();
    // A plain or prefixed code just loads the product with its quantity, so the operator can still
    // change it. The row appears when the add button is pressed, whereas a label has already
    // inserted its own.
    if (!c.logo) {
      EXPECT_EQ(f->cdsItensInseridos->RecordCount(), 0);
      EXPECT_NEAR(f->Quantidade(), c.quantidade, 1e-9);
      f->btAdicionarClick();
    }
    // An ASSERT, because the field reads below need a current row. Once the row is in, the code
    // field must be empty, ready for the next code.
    ASSERT_EQ(f->cdsItensInseridos->RecordCount(), 1);
    EXPECT_EQ(f->cdsItensInseridos->FieldByName(S("id_material")).AsInteger(), c.material);
    EXPECT_NEAR(f->cdsItensInseridos->FieldByName(S("quantidade")).AsFloat(), c.quantidade, 1e-9);
    EXPECT_TRUE(f->edCodigo->text().isEmpty());
  }
  // With the quantity locked, a found product goes in at once with quantity 1.
  GravarGeralInteiro(S("EDBALANCALARGURACODIGOBARRAS"), 13);
  GravarGeralBoolean(S("CKNAOPERMITIRALTERARQTDMESATOUCH"), true);
  auto f = abrir();
  buscar(*f, S("7891"));
  EXPECT_EQ(linhas(*f->cdsItensInseridos), S("1:9473:1:5:5:0:0:"));
}

// The minimum charge needs both this general setting and the flag on the product. Product 9476 has
// the flag and 9473 does not, which separates the two conditions.
TEST_F(InsercaoTouchTest, TheQuantityKeysTheMinimumChargeAndTheLockedQuantity) {
  GravarGeralBoolean(S("CKEXIGIR70PCVALORUNITMESA"), true);
  auto f = abrir();
  // No product loaded: the keys do nothing.
  f->btMaisClick();
  EXPECT_DOUBLE_EQ(f->edQuantidade->Value(), 0);
  f->CategoriaClick(7);
  f->ProdutoClick(9476);
  struct Passo {
    const char* tecla;
    // Plus and minus move by one, and minus stops where a step would reach zero or less: 1 stays 1
    // and 0.5 stays 0.5. The fraction keys replace the quantity instead of adding to it, as 1.25
    // followed by 1/2 gives 0.5.
    double quantidade, valorUnit;
  };
  // Below one unit the row must still bring in 70 % of the price of 30, that is 21, so the unit
  // price rises to 21 / quantity: 42 for a half, 63 for a third, 84 for a quarter. From 1 upwards
  // it is 30 again.
  const Passo passos[] = {
      {"+", 2, 30}, {"-", 1, 30}, {"-", 1, 30},      {"1/2", 0.5, 42},  {"1/3", 1.0 / 3, 63},
      {"1/4", 0.25, 84}, {"+", 1.25, 30}, {"1/2", 0.5, 42}, {"-", 0.5, 42},
  };
  for (const Passo& p : passos) {
    SCOPED_TRACE(p.tecla);
    const QString t = S(p.tecla);
    // click() goes through the button and its connection to the form, unlike the direct handler
    // calls elsewhere in this test.
    if (t == S("+")) f->btMais->click();
    else if (t == S("-")) f->btMenos->click();
    else if (t == S("1/2")) f->btMeio->click();
    else if (t == S("1/3")) f->btTerco->click();
    else f->btQuarto->click();
    // A third has no exact decimal form, so the checks allow 0.0005 on the quantity and one cent
    // on the price.
    EXPECT_NEAR(f->Quantidade(), p.quantidade, 0.0005);
    EXPECT_NEAR(f->ValorUnitario(), p.valorUnit, 0.01);
  }
  f->btAdicionarClick();
  EXPECT_EQ(linhas(*f->cdsItensInseridos), S("1:9476:0.5:42:21:0:0:"));
  EXPECT_TRUE(f->cdsItensInseridos->FieldByName(S("b_exige_70pc_valor_unit")).AsBoolean());
  // A tap in the quantity field selects its text; a double tap on the product adds it.
  f->ProdutoClick(9476);
  // The selection is dropped first, so the text found selected afterwards can only come from the
  // press. The event loop then gets a turn, in case the selection is made by a queued call.
  f->edQuantidade->deselect();
  mouse(f->edQuantidade, QEvent::MouseButtonPress);
  QCoreApplication::processEvents();
  EXPECT_EQ(f->edQuantidade->selectedText(), f->edQuantidade->text());
  // The tiles carry their product id in the "id" property, and the search goes by that rather than
  // by position, which depends on how the category is sorted.
  QPushButton* tile = nullptr;
  for (QPushButton* b : f->btProdutos)
    if (b->property("id").toInt() == 9476) tile = b;
  ASSERT_NE(tile, nullptr);
  mouse(tile, QEvent::MouseButtonDblClick);
  EXPECT_EQ(f->cdsItensInseridos->RecordCount(), 2);
  // A product without the flag keeps its price at any quantity.
  f->ProdutoClick(9473);
  // The general setting is still on here, so the unchanged price of 5 shows that the product's own
  // flag decides.
  f->btMeio->click();
  EXPECT_DOUBLE_EQ(f->ValorUnitario(), 5);

  GravarGeralBoolean(S("CKNAOPERMITIRALTERARQTDMESATOUCH"), true);
  // A second form is opened after the setting is stored, as the first one was opened with the
  // quantity unlocked.
  auto g = abrir();
  g->CategoriaClick(7);
  g->ProdutoClick(9476);
  EXPECT_FALSE(g->edQuantidade->isEnabled());
  // These calls go directly to the handlers and so get past the disabled controls. The quantity
  // must stay at 1 because the handlers themselves refuse, not merely because a button is greyed
  // out.
  g->btMaisClick();
  g->btFracaoClick(0.5);
  g->PressionaTeclaQuantidade(S("5"));
  EXPECT_DOUBLE_EQ(g->Quantidade(), 1);
}

// Tapping a weighed product asks the scale for its weight. A good reading becomes the locked
// quantity, and a bad one shows its reason and unloads the product.
TEST_F(InsercaoTouchTest, TheScaleWeightWithAndWithoutTareAndEachCodesMessage) {
  ligarBalanca();
  GravarGeralInteiro(S("EDBALANCATIMEOUT"), 50);
  struct Caso {
    const char* nome;
    int produto;
    QByteArray resposta;
    double quantidade;    // 0: nothing loaded, the detail shown
    const char* detalhe;
  };
  // A reply is five characters between the bytes 02 and 03, and 01000 reads as 1.000. With the
  // tare of 0.2 that leaves 0.8, but 0.150 is less than the tare and is kept as read, so the
  // quantity does not go negative. The literal is split after \x02 because a hex escape would
  // otherwise swallow the digits that follow it.
  const Caso casos[] = {
      {"tare taken off", 9474, "\x02" "01000\x03", 0.8, nullptr},
      {"below the tare: the weight as read", 9474, "\x02" "00150\x03", 0.15, nullptr},
      {"no tare", 9475, "\x02" "01000\x03", 1, nullptr},
      {"silence", 9474, QByteArray(), 0, "Time out. A balança não respondeu a tempo ou não foi detectado peso (peso zero)"},
      {"unstable", 9474, "\x02IIIII\x03", 0, "Peso instável. Faça outra leitura"},
      {"negative", 9474, "\x02NNNNN\x03", 0, "Peso negativo"},
      {"overweight", 9474, "\x02SSSSS\x03", 0, "Sobrepeso"},
      {"garbage", 9474, "\x02?!\x03", 0,
       "Erro de comunicação! Verifique se a balança está ligada e conectada ao computador e se as configurações estão "
       "corretas."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The simulated port takes its replies from this list, so it must be filled before the product
    // is tapped.
    respostasBalanca = {c.resposta};
    ScriptedDialogs d;
    if (c.detalhe) d.expectMessage(S("Atenção"), S("Não foi possível obter o peso da balança. Detalhes:\n") + S(c.detalhe));
    auto f = abrir();
    ASSERT_NE(f->Balanca(), nullptr);
    f->CategoriaClick(7);
    // The note and the code are filled in beforehand so that the failure branch can show them
    // cleared. Without this, the empty checks below would pass even if the form cleared nothing.
    f->edObservacao->setPlainText(S("BEM PASSADA"));
    f->edCodigo->setText(S("125"));
    f->ProdutoClick(c.produto);
    // The quantity of a weighed product cannot be typed, whether the reading worked or failed.
    EXPECT_FALSE(f->edQuantidade->isEnabled());
    EXPECT_NEAR(f->Quantidade(), c.quantidade, 1e-9);
    if (c.quantidade > 0) {
      f->btAdicionarClick();
      EXPECT_NEAR(f->cdsItensInseridos->FieldByName(S("quantidade")).AsFloat(), c.quantidade, 1e-9);
    } else {
      EXPECT_TRUE(f->edObservacao->toPlainText().isEmpty());
      EXPECT_TRUE(f->edCodigo->text().isEmpty());
    }
  }
  // A scale that does not open: the error box and quantity 0.
  dev::DefinirFabricaPortaBalanca([this](const QString&, const dev::TParametrosSerial&) {
    return std::make_unique<kvtest::PortaBalancaTeste>(&respostasBalanca, true);
  });
  ScriptedDialogs d;
  d.allowAll();
  auto f = abrir();
  f->CategoriaClick(7);
  f->ProdutoClick(9474);
  ASSERT_EQ(d.texts().size(), 1);
  // Just the start is compared: the text after the line break is the detail of the error itself.
  EXPECT_TRUE(d.texts()[0].startsWith(S("Erro ao obter o peso da balança! Verifique se a balança está ligada e "
                                        "conectada ao computador e se as configurações estão corretas.\n")));
  EXPECT_DOUBLE_EQ(f->Quantidade(), 0);
}

// Follows one form through a single item, two compositions and their deletion, so each step
// depends on the rows and numbers the previous one left behind.
TEST_F(InsercaoTouchTest, AddOnRowsGroupsDeletionsAndRenumbering) {
  auto f = abrir();
  EXPECT_EQ(f->lbMesa->text(), S("MESA DOZE"));
  EXPECT_EQ(f->lbGarcom->text(), S("CAIXA"));
  // A single item with two add-ons, quantity 2: the add-ons count twice and are in its total.
  f->CategoriaClick(7);
  f->ProdutoClick(9473);
  f->btMaisClick();
  f->OpcionalClick(901);
  f->OpcionalClick(902);
  // The running total is for one unit, 4 + 2.5. The quantity comes in when the row is added: 2 x
  // 6.5 = 13 of add-ons plus 2 x 5 for the product gives 23.
  EXPECT_DOUBLE_EQ(f->total_opcionais, 6.5);
  f->btAdicionarClick();
  EXPECT_DOUBLE_EQ(f->total_opcionais, 0);
  EXPECT_DOUBLE_EQ(f->SomaOpcionais(), 0);  // the tiles cleared
  // Two fractioned items from the touch composer, the first with one add-on.
  int composicoes = 0;
  // Returns 0 for a dialog that is not the composer, leaving it unhandled, and 1 once it has
  // confirmed one. The script stays active to the end of the test, so it also answers the last
  // composition.
  kvtest::ModalScript m([&](QDialog& d) {
    auto* c = dynamic_cast<TfrmVendaItemFracionadoTouch*>(&d);
    if (!c) return 0;
    for (const char* codigo : {"501", "502"}) {
      c->edCodigo->setText(S(codigo));
      c->btBuscarClick();
      c->ProdutoClick(c->qrBuscaItem->FieldByName(S("id_material")).AsInteger());
      c->btAdicionarClick();
    }
    // The counter gives the add-on to the first composition alone; the later ones go in without
    // it.
    if (composicoes++ == 0) c->OpcionalClick(901);
    c->btConfirmarClick();
    return 1;
  });
  f->btInserirFracionadoClick();
  f->btInserirFracionadoClick();
  // Two parts make halves. The add-on of 4 is split between them, so part 2 costs 0.5 x 40 + 2 =
  // 22 and part 3 costs 0.5 x 50 + 2 = 27, each with its own add-on row. With the 23 before them
  // and the 20 and 25 of the second group, the total is 117.
  EXPECT_EQ(linhas(*f->cdsItensInseridos),
            S("1:9473:2:5:23:13:0: 2:9477:0.5:40:22:2:0:1 3:9478:0.5:50:27:2:0:1 4:9477:0.5:40:20:0:0:2"
              " 5:9478:0.5:50:25:0:0:2"));
  EXPECT_EQ(opcionais(*f->cdsOpcionaisInseridos), S("1:901 1:902 2:901 3:901"));
  // item_atual holds the number the next row will get, one above the last row.
  EXPECT_EQ(f->item_atual, 6);
  EXPECT_EQ(f->lbTotalParcial->text(), S("117,00"));
  // Deleting a part removes its whole group and the group's add-ons.
  {
    ScriptedDialogs d;
    d.expectQuestion(S("Este item faz parte de uma composição (item fracionado), todos os itens serão removidos. "
                       "Deseja continuar?"))
        .answer(ui::Yes);
    // The cursor is put on the second part of group 1, to show that either part takes the whole
    // group along. The rows that remain keep their numbers 4 and 5.
    ASSERT_TRUE(f->cdsItensInseridos->Locate(S("item"), 3));
    f->btExcluirClick();
  }
  EXPECT_EQ(linhas(*f->cdsItensInseridos), S("1:9473:2:5:23:13:0: 4:9477:0.5:40:20:0:0:2 5:9478:0.5:50:25:0:0:2"));
  EXPECT_EQ(opcionais(*f->cdsOpcionaisInseridos), S("1:901 1:902"));
  // "No" keeps the row; the last row deleted frees its number for the next item.
  {
    ScriptedDialogs d;
    d.expectQuestion(S("Este item faz parte de uma composição (item fracionado), todos os itens serão removidos. "
                       "Deseja continuar?"))
        .answer(ui::No);
    d.expectQuestion(S("Este item faz parte de uma composição (item fracionado), todos os itens serão removidos. "
                       "Deseja continuar?"))
        .answer(ui::Yes);
    d.expectQuestion(S("Deseja exluir o registro?")).answer(ui::Yes);
    // The cursor is on row 5, part of group 2. After the "No" the three rows are still there;
    // after the "Yes" rows 4 and 5 go together and the next number falls back to 2, one above the
    // row left.
    f->cdsItensInseridos->Last();
    f->btExcluirClick();
    EXPECT_EQ(f->cdsItensInseridos->RecordCount(), 3);
    f->btExcluirClick();
    EXPECT_EQ(f->item_atual, 2);
    // The row left is a single item, so the form now asks the plain question instead of the one
    // about compositions.
    f->cdsItensInseridos->Last();
    f->btExcluirClick();
  }
  EXPECT_EQ(f->cdsItensInseridos->RecordCount(), 0);
  EXPECT_EQ(f->cdsOpcionaisInseridos->RecordCount(), 0);
  EXPECT_EQ(f->item_atual, 1);
  f->ProdutoClick(9473);
  f->btAdicionarClick();
  EXPECT_EQ(linhas(*f->cdsItensInseridos), S("1:9473:1:5:5:0:0:"));
  // Number 1 is used again here. An add-on row left over from the deleted item 1 would attach
  // itself to this new item, which is why the deletion has to clear both datasets.
  EXPECT_TRUE(f->cdsOpcionaisInseridos->IsEmpty());
  // With no group left the next fractioned item is group 1 again.
  f->btInserirFracionadoClick();
  f->cdsItensInseridos->Last();
  EXPECT_EQ(f->cdsItensInseridos->FieldByName(S("item_fracionado")).AsInteger(), 1);
}

TEST_F(InsercaoTouchTest, ASizedProductAsksItsSizeOnEveryTap) {
  // The base price of 1 differs from both size prices, so a row at 60 or 40 proves that the size's
  // price was used.
  produto({.id = 9479, .nome = S("PIZZA"), .preco = 1, .categoria = 8, .codigo = S("700")});
  ExecutarSQL(S("update materiais set uni_001 = 1, b_venda_tamanho = true, tamanho_padrao = 'M', valor_tam_m = 40,"
                " valor_tam_g = 60 where mat_001 = 9479"));
  QString tamanho = S("G");
  int perguntas = 0;
  // The fixture's own dialog script is destroyed before the new one is built, so that the two do
  // not overlap.
  modal.reset();
  // tamanho is captured by reference, which lets the test change the answer between taps. The
  // counter goes up before the empty check, so a cancelled question is counted too.
  modal = std::make_unique<kvtest::ModalScript>([&](QDialog& d) {
    auto* s = dynamic_cast<TfrmVendaSelecaoTamanho*>(&d);
    if (!s) return 0;
    ++perguntas;
    if (tamanho.isEmpty()) return 0;
    s->qrLista->Locate(S("tamanho"), tamanho);
    s->btConfirmaClick();
    return 1;
  });
  auto f = abrir();
  f->CategoriaClick(8);
  f->ProdutoClick(9479);
  f->btAdicionarClick();
  tamanho.clear();  // cancelled: the default size and its price
  f->ProdutoClick(9479);
  f->btAdicionarClick();
  tamanho = S("G");  // chosen, then another product tapped: the row forgets the size
  f->ProdutoClick(9479);
  f->ProdutoClick(9477);
  f->ProdutoClick(9479);
  // The sized product is tapped four times and asks each time, even when it was chosen a moment
  // ago. The tap on 9477 does not ask.
  EXPECT_EQ(perguntas, 4);
  EXPECT_EQ(linhas(*f->cdsItensInseridos), S("1:9479:1:60:60:0:0: 2:9479:1:40:40:0:0:"));
  QStringList descricoes;
  for (f->cdsItensInseridos->First(); !f->cdsItensInseridos->Eof(); f->cdsItensInseridos->Next())
    descricoes << f->cdsItensInseridos->FieldByName(S("descricao")).AsString() + S("/") +
                      f->cdsItensInseridos->FieldByName(S("tamanho")).AsString() + S("/") +
                      f->cdsItensInseridos->FieldByName(S("b_venda_tamanho")).AsString();
  // A chosen size is added to the description as "(GRANDE)". The default size leaves the
  // description alone but is still stored in tamanho.
  EXPECT_EQ(descricoes, (QStringList{S("PIZZA (GRANDE)/G/True"), S("PIZZA/M/True")}));
}

TEST_F(InsercaoTouchTest, NegativeStockPromotionsAndConfirm) {
  // With this company switch on, adding more than the stock holds is refused, as the first block
  // below shows.
  ExecutarSQL(S("update empresas set config_vende_estoque_negativo = true"));
  // Product 9473 has 2 in stock, so 3 is refused and exactly 2 is accepted. The 100 of product
  // 9477 keep stock out of the promotion check.
  estoque(9473, 1, 2);
  estoque(9477, 1, 100);
  promocao(8, 10);
  auto f = abrir();
  {
    ScriptedDialogs d;
    d.expectMessage(QString(), S("Produto com estoque negativo, verifique..."));
    d.expectMessage(S("Atenção"), S("Nenhum item foi selecionado!"));
    buscar(*f, S("3*7891"));
    f->btAdicionarClick();
    EXPECT_TRUE(f->cdsItensInseridos->IsEmpty());
    // The refused item left no row, so confirming now is refused as well and the form stays open.
    f->btConfirmarClick();
    EXPECT_FALSE(f->Fechado());
  }
  buscar(*f, S("2*7891"));
  f->btAdicionarClick();
  // 3 x 3.33 with the category's 10 %: the discount comes off the product, the add-on stays in full.
  ExecutarSQL(S("update materiais set mat_008 = 3.33 where mat_001 = 9477"));
  buscar(*f, S("3*501"));
  f->OpcionalClick(901);
  f->btAdicionarClick();
  // The product comes to 9.99, and 10 % of that is 0.999, for which the row must hold 0.99 and not
  // 1.00. The add-on is 3 x 4 = 12, so the total is 9.99 - 0.99 + 12 = 21.
  EXPECT_EQ(linhas(*f->cdsItensInseridos), S("1:9473:2:5:10:0:0: 2:9477:3:3.33:21:12:0.99:"));
  f->btConfirmarClick();
  // Tag tells the opener how the form ended: 1 after confirming, 0 after cancelling.
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  // The opener gets the results by dataset name, so both names must lead to the very objects the
  // form filled. The sale still has no item in the database at this point.
  EXPECT_EQ(ConjuntoDoFormulario(*f, "cdsItensInseridos"), f->cdsItensInseridos.get());
  EXPECT_EQ(ConjuntoDoFormulario(*f, "cdsOpcionaisInseridos"), f->cdsOpcionaisInseridos.get());
  EXPECT_EQ(f->property("id_garcom").toInt(), 40);
  EXPECT_EQ(inteiro(S("select count(*) from vendaitem where ven_001 = 800")), 0);
  // An order slip shows its number and reads the COMANDA switches.
  venda({.id = 801, .ocupar = false, .tipo = S("C")});
  ExecutarSQL(S("update venda set ven_026 = 77 where ven_001 = 801"));
  GravarGeralBoolean(S("CKNAOPERMITIRALTERARQTDCOMANDATOUCH"), true);
  auto c = abrir(801);
  EXPECT_EQ(c->lbMesa->text(), S("COMANDA 77"));
  EXPECT_TRUE(c->bNaoAlterarQuantidade);
  c->btCancelarClick();
  EXPECT_EQ(c->Tag, 0);
}

// PressionaTecla writes into the field that has the focus, so each part below sets the focus
// first.
TEST_F(InsercaoTouchTest, TheOnScreenKeysInEachField) {
  auto f = abrir();
  // The code field: the character at the caret, "back" before it.
  f->edCodigo->setFocus();
  f->edCodigo->setText(S("7891"));
  f->edCodigo->setCursorPosition(2);
  // The caret moves on with each character, so the five keys land in order between 78 and 91. It
  // then stands at 7, and "back" removes the A and leaves it at 6.
  for (const char* t : {"Ç", ";", ",", " ", "A"}) f->PressionaTecla(S(t));
  EXPECT_EQ(f->edCodigo->text(), S("78Ç;, A91"));
  f->PressionaTecla(S("back"));
  EXPECT_EQ(f->edCodigo->text(), S("78Ç;, 91"));
  EXPECT_EQ(f->edCodigo->cursorPosition(), 6);
  // Through the keyboard's own buttons, and ENTER searching.
  f->edCodigo->clear();
  // Digit keys named with and without the N prefix must both type the bare digit.
  for (const char* t : {"N7", "N8", "9", "1"}) f->grKeyboard3->Tecla(S(t))->click();
  EXPECT_EQ(f->edCodigo->text(), S("7891"));
  f->grKeyboard3->Tecla(S("ENTER"))->click();
  EXPECT_TRUE(f->ProdutoCarregado());
  // The memo: at its caret too; "LIMPAR" empties it whatever has the focus.
  f->edObservacao->setFocus();
  f->edObservacao->setPlainText(S("SEM CEBOLA"));
  // textCursor() returns a copy, so moving it has no effect on the memo until setTextCursor puts
  // it back.
  QTextCursor cursor = f->edObservacao->textCursor();
  cursor.setPosition(3);
  f->edObservacao->setTextCursor(cursor);
  f->PressionaTecla(S(","));
  EXPECT_EQ(f->edObservacao->toPlainText(), S("SEM, CEBOLA"));
  f->PressionaTecla(S("back"));
  // The first "back" removes the comma just typed and the second the M before it, so deletion goes
  // on from the caret and not from the end of the text.
  f->PressionaTecla(S("back"));
  EXPECT_EQ(f->edObservacao->toPlainText(), S("SE CEBOLA"));
  // The quantity field takes digits and one comma only.
  f->edQuantidade->setFocus();
  // With everything selected, the first digit replaces the old quantity instead of being added to
  // it.
  f->edQuantidade->selectAll();
  f->PressionaTecla(S("2"));
  f->PressionaTecla(S("A"));
  EXPECT_EQ(f->edQuantidade->text(), S("2"));
  f->PressionaTecla(S(","));
  f->PressionaTecla(S("5"));
  f->PressionaTecla(S(","));  // after the comma: ignored
  EXPECT_EQ(f->edQuantidade->text(), S("2,5"));
  EXPECT_DOUBLE_EQ(f->Quantidade(), 2.5);
  f->edQuantidade->setCursorPosition(0);
  f->PressionaTecla(S(","));  // before it: the caret moves on, the text stays
  EXPECT_EQ(f->edQuantidade->text(), S("2,5"));
  EXPECT_EQ(f->edQuantidade->cursorPosition(), 1);
  // The quantity field has the focus here, yet the memo is the one emptied and 2,5 stays.
  f->grKeyboard3->Tecla(S("LIMPAR"))->click();
  EXPECT_TRUE(f->edObservacao->toPlainText().isEmpty());
  EXPECT_EQ(f->edQuantidade->text(), S("2,5"));
}

}  // namespace
