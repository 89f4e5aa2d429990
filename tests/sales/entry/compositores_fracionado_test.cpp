// Both fraction composers against the real server: the size picked once and
// reused, the five refusals, a part's observation, the touch add-on tiles and
// their totals, the keyboard composer's unit-price switch, deleting a part,
// and Tag after confirm and cancel (through the form factory).
#include <gtest/gtest.h>

#include <functional>

#include "pdv_apoio.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/TfrmVendaItemFracionado.h"
#include "sales/entry/TfrmVendaItemFracionadoTouch.h"
#include "sales/entry/TfrmVendaSelecaoTamanho.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// The literals here hold accented text such as "Não". Decoding them explicitly as UTF-8 is what
// makes them equal to the texts the forms and the server give back.
QString S(const char* t) { return QString::fromUtf8(t); }

// The tests share this fixture's products, the modal script held in the base fixture's modal
// member, and the picker count. Products 501 to 506 are sold without a size; 601 and 602 are sold
// by size.
class CompositoresFracionadoTest : public kvtest::PdvFixture {
 protected:
  void SetUp() override {
    PdvFixture::SetUp();
    categoria(7, S("PIZZAS"));
    categoria(8, S("DOCES"));
    produto({.id = 9451, .nome = S("CALABRESA"), .preco = 40, .categoria = 7, .impressora = 2, .codigo = S("501")});
    produto({.id = 9452, .nome = S("MUSSARELA"), .preco = 50, .categoria = 7, .codigo = S("502")});
    produto({.id = 9453, .nome = S("CHOCOLATE"), .preco = 45, .categoria = 8, .codigo = S("503")});
    produto({.id = 9454, .nome = S("PORTUGUESA"), .preco = 30, .categoria = 7, .codigo = S("504")});
    produto({.id = 9455, .nome = S("ATUM"), .preco = 35, .categoria = 7, .codigo = S("505")});
    produto({.id = 9456, .nome = S("SEM PRECO"), .preco = 0, .categoria = 7, .codigo = S("506")});
    // The two sized pizzas have a catalogue price of 1 and take their real prices from the size
    // columns set below. A part valued at 1 would therefore show that the chosen size was ignored.
    produto({.id = 9461, .nome = S("PIZZA A"), .preco = 1, .categoria = 7, .codigo = S("601")});
    produto({.id = 9462, .nome = S("PIZZA B"), .preco = 1, .categoria = 7, .codigo = S("602")});
    // The add-on table is emptied first, so the touch composer's tiles can be compared as an exact
    // list. Add-ons 903 and 904 each miss by one column: 903 has situation 2 instead of 4, and 904
    // belongs to company 2.
    ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 between 9450 and 9469;"
                  "update materiais set b_venda_tamanho = true, tamanho_padrao = 'M', valor_tam_p = 20,"
                  " valor_tam_m = 40, valor_tam_g = 60, valor_tam_gg = 80, valor_tam_extra = 90 where mat_001 = 9461;"
                  "update materiais set b_venda_tamanho = true, tamanho_padrao = 'M', valor_tam_p = 25,"
                  " valor_tam_m = 50, valor_tam_g = 70, valor_tam_gg = 85, valor_tam_extra = 95 where mat_001 = 9462;"
                  "delete from opcional;"
                  "insert into opcional (id_opcional, descricao, valor, id_empresa, id_situacao) values"
                  " (901, 'BORDA', 4, 1, 4), (902, 'CATUPIRY', 2.5, 1, 4), (903, 'INATIVO', 9, 1, 2),"
                  " (904, 'OUTRA EMPRESA', 1, 2, 4)"));
  }

  // The size picker answers with `tamanho` (empty: cancelled); counts its showings.
  void tamanhoEscolhido(const QString& tamanho) {
    // The script reads this member when the picker opens, not when the script is made, so it has
    // to be set before a form asks for a size.
    tamanho_ = tamanho;
    modal.reset();  // the one it replaces must be gone first: it restores its own predecessor
    modal = std::make_unique<kvtest::ModalScript>([this](QDialog& d) {
      auto* s = dynamic_cast<TfrmVendaSelecaoTamanho*>(&d);
      // Any other dialog gets 0 and is not counted, so picker_ counts size pickers alone.
      if (!s) return 0;
      // Counted before the branch, so a cancelled picker counts as a showing too.
      ++picker_;
      if (tamanho_.isEmpty()) {
        s->btCancelaClick();
        return 0;
      }
      // Confirming takes the row the list stands on, so the cursor is moved to the wanted size
      // first.
      s->qrLista->Locate(S("tamanho"), tamanho_);
      s->btConfirmaClick();
      return 1;
    });
  }
  // Installing a new script does not reset this. A test that starts a fresh count sets it to 0
  // itself, and a count may run across two scripts.
  int picker_ = 0;
  QString tamanho_;

  // Goes through the form factory, so the order of the argument list is tested along with the
  // form. The factory's pointer is of a base type: the cast finds the composer, release() gives up
  // the first owner, and the new unique_ptr becomes the only one. FormShow is called by hand
  // because the form is never shown modally here.
  static std::unique_ptr<TfrmVendaItemFracionado> teclado(bool preco, bool H, bool S70) {
    auto f = CriarFormulario(S("TfrmVendaItemFracionado"), nullptr, {preco, H, S70});
    auto* t = dynamic_cast<TfrmVendaItemFracionado*>(f.get());
    EXPECT_NE(t, nullptr);
    f.release();
    auto r = std::unique_ptr<TfrmVendaItemFracionado>(t);
    r->FormShow();
    return r;
  }
  // Same transfer of ownership as for the keyboard composer, but the touch form takes two
  // switches: it has none for the unit price.
  static std::unique_ptr<TfrmVendaItemFracionadoTouch> toque(bool H, bool S70) {
    auto f = CriarFormulario(S("TfrmVendaItemFracionadoTouch"), nullptr, {H, S70});
    auto* t = dynamic_cast<TfrmVendaItemFracionadoTouch*>(f.get());
    EXPECT_NE(t, nullptr);
    f.release();
    auto r = std::unique_ptr<TfrmVendaItemFracionadoTouch>(t);
    r->FormShow();
    return r;
  }
  // A part by its code, as a user adds it on each composer.
  static void adicionar(TfrmVendaItemFracionado& f, const QString& codigo) {
    f.edCodigo->setText(codigo);
    // Leaving the code field does the lookup and returns false when no product was loaded, for an
    // unknown code or a cancelled size. The add button is pressed only after a successful lookup.
    if (f.edCodigoExit()) f.btAdicionarClick();
  }
  static void adicionar(TfrmVendaItemFracionadoTouch& f, const QString& codigo) {
    f.edCodigo->setText(codigo);
    f.btBuscarClick();
    // The touch composer needs a product picked from the search result before it can be added.
    // With an empty result there is no row to read an id from, hence the check.
    if (f.ProdutoCarregado()) f.ProdutoClick(f.qrBuscaItem->FieldByName(S("id_material")).AsInteger());
    // Pressed even when nothing was found, so that the composer's own refusal is what a test sees.
    f.btAdicionarClick();
  }
  // id:tamanho:tamanho_desc:valor_unit_ref:valor_unit:valor_fracionado per part.
  static QString partes(db::DataSet& t) {
    // Walking the set leaves its cursor past the last part, so a test that goes on to delete or
    // read a part moves it with First or Last. Empty fields keep their colons: a part without a
    // size reads 9451:::40:40:40. QString::number drops trailing zeros, giving 30 and 31.5.
    QStringList r;
    for (t.First(); !t.Eof(); t.Next())
      r << QStringList{t.FieldByName(S("id_material")).AsString(), t.FieldByName(S("tamanho")).AsString(),
                       t.FieldByName(S("tamanho_desc")).AsString(),
                       QString::number(t.FieldByName(S("valor_unit_ref")).AsFloat()),
                       QString::number(t.FieldByName(S("valor_unit")).AsFloat()),
                       QString::number(t.FieldByName(S("valor_fracionado")).AsFloat())}
               .join(S(":"));
    return r.join(S(" "));
  }
};

TEST_F(CompositoresFracionadoTest, TheSizeIsPickedOnceAndReusedOnBothComposers) {
  tamanhoEscolhido(S("G"));
  {
    auto f = teclado(false, false, false);
    adicionar(*f, S("601"));
    adicionar(*f, S("602"));
    // The second sized product took the G of the first without another question.
    EXPECT_EQ(picker_, 1);
    // Each part is worth half its own G price: 60 / 2 = 30 and 70 / 2 = 35, which makes the 65,00
    // below.
    EXPECT_EQ(partes(*f->cdsItens), S("9461:G:GRANDE:60:60:30 9462:G:GRANDE:70:70:35"));
    EXPECT_EQ(f->lbValorItem->text(), S("R$ 65,00"));
  }
  // The keyboard composer's showing must not count towards the touch composer's.
  picker_ = 0;
  {
    auto f = toque(true, false);
    adicionar(*f, S("601"));
    adicionar(*f, S("602"));
    EXPECT_EQ(picker_, 1);
    // With the first touch switch on, both parts are charged at 70, the higher of the two G
    // prices, so each half is 35 and the total 70. The reference price of 9461 stays at its own
    // 60.
    EXPECT_EQ(partes(*f->cdsItens), S("9461:G:GRANDE:60:70:35 9462:G:GRANDE:70:70:35"));
    EXPECT_EQ(f->lbValorTotal->text(), S("R$ 70,00"));
    // The last part gone, the size goes too: the next sized product asks again.
    f->cdsItens->First();
    f->btExcluirClick();
    // The cursor is not moved between the two deletions: once the first row is gone, the remaining
    // part is the current one.
    f->btExcluirClick();
    EXPECT_TRUE(f->partes.tamanho.isEmpty());
    tamanhoEscolhido(S("P"));
    adicionar(*f, S("602"));
    // One showing for G and one for P, since the count was not reset between them.
    EXPECT_EQ(picker_, 2);
    // A part on its own is charged whole: 25 is the P price of 9462, not half of it.
    EXPECT_EQ(partes(*f->cdsItens), S("9462:P:PEQUENA:25:25:25"));
  }
  // A cancelled picker with no size yet: no product row, no part.
  tamanhoEscolhido(QString());
  picker_ = 0;
  auto f = teclado(false, false, false);
  f->edCodigo->setText(S("601"));
  EXPECT_FALSE(f->edCodigoExit());
  EXPECT_FALSE(f->qrBuscaItem->Active());
  // After the cancelled size no product is loaded, so the add button neither adds a part nor opens
  // the picker again, as the count of 1 below shows.
  f->btAdicionarClick();
  EXPECT_EQ(f->cdsItens->RecordCount(), 0);
  EXPECT_EQ(picker_, 1);
}

TEST_F(CompositoresFracionadoTest, TheFiveRefusalsOnBothComposers) {
  struct Caso {
    const char* nome;
    QStringList codigos;  // added in order
    bool confirmar;
    const char* mensagem;
    int partes;           // parts left
  };
  // Each refusal concerns the last step only. The parts accepted before it must stay, so the
  // fifth-part case ends with 4 and the others with 1.
  const Caso casos[] = {
      {"no price", {S("501"), S("506")}, false, "Valor unitário inválido!", 1},
      {"the same product", {S("501"), S("501")}, false, "Item já informado!", 1},
      {"a fifth part", {S("501"), S("502"), S("503"), S("504"), S("505")}, false, "Não é possível informar mais itens!",
       4},
      {"one part confirmed", {S("501")}, true, "É necessário informar pelo menos dois itens!", 1},
  };
  for (int composer = 0; composer < 2; ++composer) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(testing::Message() << (composer ? "touch " : "keyboard ") << c.nome);
      ScriptedDialogs d;
    d.allowAll();
  d.allowAll();
      d.allowAll();
      // Owns the form beyond the branch that made it. The checks below still read its data set,
      // which would be destroyed with the form.
      std::unique_ptr<TfrmDialogoVenda> janela;
      db::MemTable* itens = nullptr;
      if (composer == 0) {
        auto f = teclado(false, false, false);
        for (const QString& k : c.codigos) adicionar(*f, k);
        if (c.confirmar) f->btConfirmarClick();
        // Taken before the move. Moving the unique_ptr does not move the form, so the address
        // stays good.
        itens = f->cdsItens.get();
        janela = std::move(f);
      } else {
        auto f = toque(false, false);
        for (const QString& k : c.codigos) adicionar(*f, k);
        if (c.confirmar) f->btConfirmarClick();
        itens = f->cdsItens.get();
        janela = std::move(f);
      }
      // Compares the whole list, so a second message after the right one would fail as well.
      EXPECT_EQ(d.texts(), QStringList{S(c.mensagem)});
      EXPECT_EQ(itens->RecordCount(), c.partes);
      // A refusal must leave the composer open and unconfirmed, so the user can correct the parts.
      EXPECT_EQ(janela->Tag, 0);
      EXPECT_FALSE(janela->Fechado());
    }
  }
  // The touch list open and empty (an unknown code), then "Adicionar Produto".
  ScriptedDialogs d;
  d.allowAll();
  auto f = toque(false, false);
  f->btAdicionarClick();  // no list yet: nothing said
  f->edCodigo->setText(S("999"));
  f->btBuscarClick();
  f->btAdicionarClick();
  EXPECT_EQ(d.texts(), (QStringList{S("Produto não encontrado!"), S("Não foi informado nenhum item a adicionar!")}));
  // An unknown code on the keyboard composer empties the field.
  auto k = teclado(false, false, false);
  // The same script still holds the two messages of the touch composer, which would otherwise show
  // up in the next comparison.
  d.clearShown();
  k->edCodigo->setText(S("999"));
  EXPECT_FALSE(k->edCodigoExit());
  EXPECT_TRUE(k->edCodigo->text().isEmpty());
  EXPECT_EQ(d.texts(), QStringList{S("Produto não encontrado!")});
}

TEST_F(CompositoresFracionadoTest, APartsObservationAndDeletingAPart) {
  auto k = teclado(false, false, false);
  adicionar(*k, S("501"));
  // Setting the text from code moves no focus, so the test calls the enter and exit handlers
  // itself, in the order a user's visit to the field would cause.
  k->edObservacaoEnter();
  k->edObservacao->setPlainText(S("SEM CEBOLA"));
  k->edObservacaoExit();
  adicionar(*k, S("502"));
  k->cdsItens->First();
  // The note belongs to the part that was current when it was written; adding 502 afterwards
  // neither moves nor copies it.
  EXPECT_EQ(k->cdsItens->FieldByName(S("observacao")).AsString(), S("SEM CEBOLA"));
  k->cdsItens->Last();
  EXPECT_TRUE(k->cdsItens->FieldByName(S("observacao")).AsString().isEmpty());
  // Deleting one of two parts leaves one whole part; confirming then refuses.
  ScriptedDialogs d;
  d.allowAll();
  // The cursor stands on the last part, 502, so that one is deleted and 501 goes from half its
  // price, 20, back to the full 40.
  k->btExcluirClick();
  EXPECT_EQ(partes(*k->cdsItens), S("9451:::40:40:40"));
  EXPECT_DOUBLE_EQ(k->cdsItens->FieldByName(S("quantidade")).AsFloat(), 1);
  k->btConfirmarClick();
  EXPECT_EQ(d.texts(), QStringList{S("É necessário informar pelo menos dois itens!")});

  auto t = toque(false, false);
  t->edCodigo->setText(S("501"));
  t->btBuscarClick();
  // Picks by product id, not by the code typed: 9451 is the product with code 501.
  t->ProdutoClick(9451);
  t->edObservacao->setPlainText(S("BEM ASSADA"));
  t->btAdicionarClick();
  // On the touch composer the note is typed before the part is added. Adding takes it into the new
  // part and clears the memo, so the next part does not inherit it.
  EXPECT_TRUE(t->edObservacao->toPlainText().isEmpty());
  EXPECT_EQ(t->cdsItens->FieldByName(S("observacao")).AsString(), S("BEM ASSADA"));
  // The on-screen keys type into the focused field; ENTER there searches; LIMPAR empties the focused field.
  t->edCodigo->setFocus();
  // The keys are found by name: 5, 0 and the one named N2 must together leave 502 in the field.
  for (const char* tecla : {"5", "0", "N2"}) t->grKeyboard3->Tecla(S(tecla))->click();
  EXPECT_EQ(t->edCodigo->text(), S("502"));
  t->grKeyboard3->Tecla(S("ENTER"))->click();
  // An assertion that ends the test, because the next line reads a field of the loaded product.
  ASSERT_TRUE(t->ProdutoCarregado());
  EXPECT_EQ(t->qrBuscaItem->FieldByName(S("id_material")).AsInteger(), 9452);
  t->edObservacao->setFocus();
  t->edObservacao->setPlainText(S("MASSA FINA"));
  t->grKeyboard3->Tecla(S("LIMPAR"))->click();
  EXPECT_TRUE(t->edObservacao->toPlainText().isEmpty());
  t->edCodigo->setFocus();
  t->grKeyboard3->Tecla(S("LIMPAR"))->click();
  EXPECT_TRUE(t->edCodigo->text().isEmpty());
}

TEST_F(CompositoresFracionadoTest, TheTouchAddOnTilesAndTheirTotals) {
  auto f = toque(false, true);
  QList<int> tiles;
  for (QPushButton* b : f->btOpcionais) tiles << b->property("id").toInt();
  EXPECT_EQ(tiles, (QList<int>{901, 902}));  // the company's active add-ons only
  adicionar(*f, S("501"));
  adicionar(*f, S("503"));  // another category: 70 % of each
  // With the second touch switch on and two categories, each part costs 70 % of its price: 28 of
  // 40 and 31.5 of 45. The unit value is twice that, 56 and 63, because a part is half an item.
  EXPECT_EQ(partes(*f->cdsItens), S("9451:::40:56:28 9453:::45:63:31.5"));
  EXPECT_EQ(f->lbComplementos->text(), S("R$ 0,00"));
  EXPECT_EQ(f->lbValorTotal->text(), S("R$ 59,50"));
  f->OpcionalClick(901);
  f->OpcionalClick(902);
  EXPECT_EQ(f->lbComplementos->text(), S("R$ 6,50"));
  // The parts' 59,50 plus 4 and 2,50 of add-ons.
  EXPECT_EQ(f->lbValorTotal->text(), S("R$ 66,00"));
  // The tile toggles the 70 % values do not move.
  EXPECT_EQ(partes(*f->cdsItens), S("9451:::40:56:28 9453:::45:63:31.5"));
  // A second click on a chosen tile takes it off again, leaving 59,50 + 4 = 63,50.
  f->OpcionalClick(902);
  EXPECT_DOUBLE_EQ(f->property("SomaOpcionais").toDouble(), 4);
  EXPECT_EQ(f->lbValorTotal->text(), S("R$ 63,50"));
  EXPECT_TRUE(f->btOpcionais[0]->property("selecionado").toBool());
  EXPECT_FALSE(f->btOpcionais[1]->property("selecionado").toBool());
  // Deleting the part of the other category brings the other back to its price.
  f->cdsItens->Last();
  f->btExcluirClick();
  // With a single category left the 70 % rule no longer applies, and the lone part is charged
  // whole.
  EXPECT_EQ(partes(*f->cdsItens), S("9451:::40:40:40"));
  ScriptedDialogs d;
  d.expectMessage(S("Atenção"), S("É necessário informar pelo menos dois itens!"));
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 0);
  // The refused confirmation left the form usable: a second part is added and the same button now
  // confirms.
  adicionar(*f, S("502"));
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  // Both sets are fetched by name from a form that has already closed. The chosen add-on must have
  // survived the deletion and the refusal, and the parts must be the very same object, not a copy.
  db::DataSet* opcionais = ConjuntoDoFormulario(*f, "cdsOpcional");
  ASSERT_NE(opcionais, nullptr);
  ASSERT_TRUE(opcionais->Locate(S("id_opcional"), 901));
  EXPECT_TRUE(opcionais->FieldByName(S("flag_selecionado")).AsBoolean());
  EXPECT_EQ(ConjuntoDoFormulario(*f, "cdsItens"), f->cdsItens.get());
}

TEST_F(CompositoresFracionadoTest, TheKeyboardUnitPriceSwitch) {
  {
    auto f = teclado(false, false, false);
    f->edCodigo->setText(S("501"));
    ASSERT_TRUE(f->edCodigoExit());
    EXPECT_FALSE(f->edValorUnit->isEnabled());
    EXPECT_EQ(f->edValorUnit->text(), S("40,00"));
    // setText works on a disabled field too, so the box can show 99 while the part must still be
    // added at 40.
    f->edValorUnit->setText(S("99,00"));  // cannot be typed into: the catalogue price stays
    f->btAdicionarClick();
    EXPECT_EQ(partes(*f->cdsItens), S("9451:::40:40:40"));
  }
  auto f = teclado(true, false, false);
  f->edCodigo->setText(S("501"));
  ASSERT_TRUE(f->edCodigoExit());
  EXPECT_TRUE(f->edValorUnit->isEnabled());
  ScriptedDialogs d;
  d.allowAll();
  f->edValorUnit->setText(S("0"));
  f->btAdicionarClick();
  EXPECT_EQ(d.texts(), QStringList{S("Valor unitário inválido!")});
  // The cursor is put on the field to correct and the product stays loaded, so the next add needs
  // no new lookup.
  EXPECT_EQ(f->ControleAtivo(), f->edValorUnit);
  f->edValorUnit->setText(S("55,5"));
  f->btAdicionarClick();
  // A typed price replaces the reference price as well as the charged one: all three values are
  // 55.5.
  EXPECT_EQ(partes(*f->cdsItens), S("9451:::55.5:55.5:55.5"));
  EXPECT_FALSE(f->edValorUnit->isEnabled());  // the row closed
}

TEST_F(CompositoresFracionadoTest, TheKeyboardProductSearchAddsThePickedProductAtOnce) {
  auto f = teclado(false, false, false);
  adicionar(*f, S("501"));
  QString colunas;
  auto busca = kvtest::ModalScript::of<TfrmBuscaRegistro>([&](TfrmBuscaRegistro& b) {
    for (const QString& c : b.caption_campos) colunas += c + S(" ");
    // Stands for a user picking a row: the chosen code is handed back and Tag 1 marks the search
    // as confirmed.
    b.valor_retorno = S("503");
    b.Tag = 1;
    return 1;
  });
  // The handler takes the key by reference and sets it to 0 once it has used it, so a variable is
  // needed here.
  int k = Qt::Key_F2;
  f->FormKeyDown(k, Qt::NoModifier);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(colunas, S("Código Produto Categoria Unidade Preço "));
  // No add button is pressed: the picked code becomes a part by itself. The categories differ, but
  // with the 70 % switch off each part is plainly half its price, 20 + 22.5.
  EXPECT_EQ(partes(*f->cdsItens), S("9451:::40:40:20 9453:::45:45:22.5"));
  EXPECT_EQ(f->lbValorItem->text(), S("R$ 42,50"));
  // Nothing picked: the code field's text is looked up and waits for "Adicionar".
  busca = kvtest::ModalScript::of<TfrmBuscaRegistro>([](TfrmBuscaRegistro&) { return 0; });
  f->edCodigo->setText(S("502"));
  f->btPesquisar->click();
  EXPECT_TRUE(f->qrBuscaItem->Active());
  // The product is loaded but not added, so the count is still the two parts from before.
  EXPECT_EQ(f->cdsItens->RecordCount(), 2);
}

TEST_F(CompositoresFracionadoTest, TagAfterConfirmAndCancelThroughTheModalSeam) {
  struct Caso {
    const char* nome;
    bool confirmar;
    int tag;
  };
  for (const Caso c : {Caso{"confirm", true, 1}, Caso{"cancel", false, 0}}) {
    SCOPED_TRACE(c.nome);
    for (const char* classe : {"TfrmVendaItemFracionado", "TfrmVendaItemFracionadoTouch"}) {
      SCOPED_TRACE(classe);
      kvtest::ModalScript m([&](QDialog& d) {
        if (auto* k = dynamic_cast<TfrmVendaItemFracionado*>(&d)) {
          adicionar(*k, S("501"));
          adicionar(*k, S("502"));
          c.confirmar ? k->btConfirmarClick() : k->btCancelarClick();
        } else if (auto* t = dynamic_cast<TfrmVendaItemFracionadoTouch*>(&d)) {
          adicionar(*t, S("501"));
          adicionar(*t, S("502"));
          c.confirmar ? t->btConfirmarClick() : t->btCancelarClick();
        }
        // The same result for both outcomes, so the Tag checked below can come only from the
        // button pressed.
        return 0;
      });
      // The keyboard form takes the unit-price switch first and then the same two switches as the
      // touch form.
      const QVariantList args = QString::fromLatin1(classe).endsWith(S("Touch")) ? QVariantList{true, false}
                                                                                 : QVariantList{false, true, false};
      auto f = CriarFormulario(S(classe), nullptr, args);
      ExibirModal(*f);
      EXPECT_EQ(f->property("Tag").toInt(), c.tag);
      db::DataSet* itens = ConjuntoDoFormulario(*f, "cdsItens");
      ASSERT_NE(itens, nullptr);
      // Cancelling does not empty the parts, so a caller has to look at Tag and not at whether the
      // list has rows.
      EXPECT_EQ(itens->RecordCount(), 2);
      // Only the composer itself was shown: products sold without a size open no picker.
      EXPECT_EQ(m.shown().size(), 1);
    }
  }
}

}  // namespace
