// The package and kit registers against the real server: create, edit, copy
// with their items and delete with their links (each copy and delete in one
// transaction, new ids from their own inserts), the price-function rule, the
// product lookup and search, and the refusals of items without a product and
// groups without a kit.
#include <gtest/gtest.h>

#include "consultas_apoio.h"
#include "catalog/Kits.h"
#include "catalog/Pacotes.h"
#include "catalog/RegistroFormularios.h"
#include "platform/ui/Dialogs.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

using kvtest::inteiro;
using kvtest::texto;

// Works the package form and the kit form as a user would, by filling fields, calling handlers and
// answering scripted dialogs, then checks the stored rows with SQL. The forms act on two things:
// the current row of their queries, which locate moves, and the record loaded into the fields,
// held in FCodPacote and FCodItem, where -1 means none. A test therefore positions the query,
// loads the record and only then edits or saves. Saving clears the loaded code again, so a further
// change needs another load or lookup.
const QString kAtencao = QStringLiteral("Atenção");

// Products of company 1: rice and beans with barcodes, a salad without one; a
// product of company 2 with the rice's id and name.
class PacotesKitsTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    // Product 901 is ARROZ in both companies, at 5.5 in company 1 and 9 in company 2, so a lookup
    // that ignored the company could show the wrong price. SALADA's empty barcode serves the
    // search test.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; delete from pacote_produtos; delete from materiais_pacotes; delete from pacote;"
        "delete from kit_produtos; delete from kit_funcoes; delete from kit;"
        "insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, cat_001, uni_001, sit_001) values"
        "  (901, 1, 'ARROZ', '789001', 5.5, 1, 1, 4), (902, 1, 'FEIJAO', '789002', 4, 1, 1, 4),"
        "  (903, 1, 'SALADA', '', 7, 1, 1, 4), (901, 2, 'ARROZ', '889001', 9, 1, 1, 4);"));
  }

  // A package as the sale screens read it, with its items.
  static int novoPacote(const char* nome, int tipo, int funcao, int min, int max) {
    // The insert returns its own id, so a test can use the new package without reading the table
    // again. The values match the named parameters by position.
    return AbrirConsulta(QStringLiteral("insert into pacote (descricao, tipo, funcao, min, max)"
                                        " values (:d, :t, :f, :mi, :ma) returning id"),
                         {QString::fromLatin1(nome), tipo, funcao, min, max})
        ->Fields(0)
        .AsInteger();
  }
  // Moves the form's cursor, which decides the record that the load, copy and delete handlers work
  // on. The assertion leaves only this helper when it fails; the calling test goes on.
  static void locate(db::Query& q, int id) { ASSERT_TRUE(q.Locate(QStringLiteral("id"), id)); }
};

// ----------------------------------------------------------------- packages

TEST_F(PacotesKitsTest, APackageIsCreatedEditedAndTakesItsItems) {
  ScriptedDialogs d;
  TfrmPacote f(nullptr);
  EXPECT_FALSE(f.btnSalvarPacote->isEnabled());
  // An item before any package is loaded writes nothing.
  d.expectMessage(kAtencao, QStringLiteral("Selecione um pacote para depois inserir o produto."));
  f.btnSalvarItemClick();

  // Starts a new package; until then the save button is disabled.
  f.btnNovoPacoteClick();
  f.edtDescricao->setText(QStringLiteral("ACOMPANHAMENTOS"));
  f.ComboBoxSelecao->setCurrentIndex(0);
  f.ComboBoxFuncao->setCurrentIndex(3);
  f.edtQtdeMin->setValue(1);
  f.edtQtdeMax->setValue(2);
  f.btnSalvarPacoteClick();
  EXPECT_EQ(f.FCodPacote, -1);  // saved and cleared
  EXPECT_EQ(f.QryPacotes->RecordCount(), 1);
  const int id = inteiro(QStringLiteral("select id from pacote"));
  // The digits after the name are type 0, function 3, minimum 1 and maximum 2.
  EXPECT_EQ(texto(QStringLiteral("select descricao || tipo || funcao || min || max from pacote")),
            QStringLiteral("ACOMPANHAMENTOS0312"));

  f.CarregarPacote();
  // With a code loaded, the next save rewrites this package instead of adding one.
  EXPECT_EQ(f.FCodPacote, id);
  EXPECT_EQ(f.edtDescricao->text(), QStringLiteral("ACOMPANHAMENTOS"));
  f.edtDescricao->setText(QStringLiteral("GUARNICOES"));
  f.btnSalvarPacoteClick();
  EXPECT_EQ(texto(QStringLiteral("select descricao from pacote")), QStringLiteral("GUARNICOES"));
  EXPECT_EQ(f.QryPacotes->FieldByName(QStringLiteral("selecao")).AsString(), QStringLiteral("Inteiro"));
  EXPECT_EQ(f.QryPacotes->FieldByName(QStringLiteral("funcaodesc")).AsString(), QStringLiteral("Soma"));

  // The product by barcode: company 1's rice (not company 2's), its price as default.
  f.CarregarPacote();
  // Setting the text is not enough: the lookup runs when the field is left, which the next call
  // stands for.
  f.edtProduto->setText(QStringLiteral("789001"));
  f.edtProdutoExit();
  EXPECT_EQ(f.FCodItem, 901);
  EXPECT_EQ(f.edtProduto->text(), QStringLiteral("ARROZ"));
  EXPECT_DOUBLE_EQ(f.edtPrecoItem->value(), 5.5);
  // The product's price is only a proposal, and a value typed over it is what the item keeps.
  f.edtPrecoItem->setValue(6);
  f.btnSalvarItemClick();
  // The chosen product is dropped after the save, so the next item needs a lookup of its own.
  EXPECT_EQ(f.FCodItem, -1);
  // The same product again: one row holding the last price and limits.
  f.edtProduto->setText(QStringLiteral("ARROZ"));  // by exact name
  f.edtProdutoExit();
  f.edtPrecoItem->setValue(7.25);
  f.edtQtdeMinProd->setValue(0);
  f.edtQtdeMaxProd->setValue(3);
  f.btnSalvarItemClick();
  // The aggregates put the row count and the values in one text. "1 7.250 0 3" means one row,
  // price 7.25 with three decimals, minimum 0 and maximum 3.
  EXPECT_EQ(texto(QStringLiteral("select count(*) || ' ' || max(preco) || ' ' || max(min) || ' ' || max(max)"
                                 " from pacote_produtos where id_produto = 901 and id_pacote = %1")
                      .arg(id)),
            QStringLiteral("1 7.250 0 3"));
  ASSERT_EQ(f.QryItens->RecordCount(), 1);
  EXPECT_EQ(f.QryItens->FieldByName(QStringLiteral("descproduto")).AsString(), QStringLiteral("ARROZ"));

  // A product not found empties the field and leaves nothing chosen: the item is refused.
  f.CarregarItem();
  // Item 901 is loaded on purpose before the failed lookup: if its code survived, the save below
  // would silently write the rice again.
  EXPECT_EQ(f.FCodItem, 901);
  f.edtProduto->setText(QStringLiteral("NAO EXISTE"));
  d.expectMessage(kAtencao, QStringLiteral("Produto não localizado, verifique..."));
  f.edtProdutoExit();
  EXPECT_TRUE(f.edtProduto->text().isEmpty());
  d.expectMessage(kAtencao, QStringLiteral("Localize o produto antes de salvar o item."));
  f.btnSalvarItemClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos")), 1);

  // Deleting the item deletes the product last loaded into the item fields.
  f.CarregarItem();
  d.expectQuestion(QStringLiteral("Deseja excluir este item?")).answer(ui::Yes);
  f.btnExcluirItemClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos")), 0);
}

// The two checks run in order, name first. A new package starts with no type or function chosen,
// so the second message appears as soon as a name is given.
TEST_F(PacotesKitsTest, APackageWithoutNameOrTypeIsRefused) {
  ScriptedDialogs d;
  TfrmPacote f(nullptr);
  f.btnNovoPacoteClick();
  d.expectMessage(kAtencao, QStringLiteral("Informe a descrição do pacote."));
  f.btnSalvarPacoteClick();
  f.edtDescricao->setText(QStringLiteral("BEBIDAS"));
  d.expectMessage(kAtencao, QStringLiteral("Informe o tipo de seleção e a função de preço do pacote."));
  f.btnSalvarPacoteClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote")), 0);
}

TEST_F(PacotesKitsTest, ThePriceFunctionSetsAndLocksTheSelectionType) {
  TfrmPacote f(nullptr);
  // For the locked functions the type starts at the opposite value, so the forced change is
  // visible: function 1 turns 0 into 1, and function 3 turns 1 into 0.
  struct Caso {
    int funcao;
    int selecaoAntes;
    int selecaoDepois;
    bool livre;
  } casos[] = {
      {1, 0, 1, false},  // "Média": "Fracionado", locked
      {3, 1, 0, false},  // "Soma": "Inteiro", locked
      {0, 1, 1, true},   // "Mínimo": the user's choice
      {2, 0, 0, true},   // "Máximo": the user's choice
  };
  // All cases share one form, so function 0 coming right after the locked function 3 also checks
  // that the type list is unlocked again.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.funcao);
    f.ComboBoxSelecao->setCurrentIndex(c.selecaoAntes);
    f.ComboBoxFuncao->setCurrentIndex(c.funcao);
    // Selecting an index from code stands for the choice only; this call applies the rule.
    f.ComboBoxFuncaoClick();
    EXPECT_EQ(f.ComboBoxSelecao->currentIndex(), c.selecaoDepois);
    EXPECT_EQ(f.ComboBoxSelecao->isEnabled(), c.livre);
  }
}

TEST_F(PacotesKitsTest, AFractionedPackageHidesThePerProductQuantitiesAndEnterInThePriceSaves) {
  const int inteiroId = novoPacote("COMBO", 0, 0, 1, 1);
  const int fracionado = novoPacote("PIZZA MEIO A MEIO", 1, 1, 1, 2);
  TfrmPacote f(nullptr);
  // In Qt a child widget reports isVisible() as false while its window is hidden, so without this
  // the checks on the quantity fields would prove nothing.
  f.show();
  locate(*f.QryPacotes, inteiroId);
  f.CarregarPacote();
  EXPECT_TRUE(f.edtQtdeMinProd->isVisible());
  EXPECT_TRUE(f.lblQtdeMaxProd->isVisible());

  locate(*f.QryPacotes, fracionado);
  f.CarregarPacote();
  EXPECT_FALSE(f.edtQtdeMinProd->isVisible());
  EXPECT_FALSE(f.lblQtdeMinProd->isVisible());
  f.edtProduto->setText(QStringLiteral("789002"));
  f.edtProdutoExit();
  // The key handler acts according to the focused field, so the focus has to be on the price
  // before Enter is sent.
  f.edtPrecoItem->setFocus();
  int key = Qt::Key_Return;
  f.FormKeyDown(key, Qt::NoModifier);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos where id_pacote = %1 and id_produto = 902")
                        .arg(fracionado)),
            1);
}

// Another terminal has meanwhile made package 500 (the newest row): the copy's
// items go to the copy all the same.
TEST_F(PacotesKitsTest, ACopyTakesTheItemsButNotTheProductLinks) {
  const int origem = novoPacote("SOBREMESAS", 1, 2, 1, 3);
  // Three items with different prices and limits make a lost or swapped value show up in the copy.
  // Package 500 has the highest id, so a copy that took the newest row for its own would attach
  // the items there.
  ExecutaSQLTexto(QStringLiteral(
      "insert into pacote_produtos (id_pacote, id_produto, preco, min, max) values"
      "  (%1, 901, 1.5, 0, 1), (%1, 902, 2.5, 0, 2), (%1, 903, 3.5, 1, 1);"
      "insert into materiais_pacotes (id_pacote, id_produto, ordem) values (%1, 901, 1);"
      "insert into pacote (id, descricao, tipo, funcao) values (500, 'OUTRO TERMINAL', 0, 0);")
                      .arg(origem));
  ScriptedDialogs d;
  TfrmPacote f(nullptr);
  locate(*f.QryPacotes, origem);
  // A name made only of blanks counts as no name: the form warns and creates nothing, which leaves
  // the two packages of the setup.
  d.expectInput(QStringLiteral("Pacote")).answer(QStringLiteral("   "));
  d.expectMessage(kAtencao, QStringLiteral("É necessário informar o nome do pacote"));
  f.btnDuplicarClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote")), 2);

  d.expectInput(QStringLiteral("Pacote")).answer(QStringLiteral("SOBREMESAS 2"));
  d.expectMessage(kAtencao, QStringLiteral("Pacote duplicado com sucesso"));
  f.btnDuplicarClick();
  const int copia = inteiro(QStringLiteral("select id from pacote where descricao = 'SOBREMESAS 2'"));
  EXPECT_NE(copia, 500);
  // Reads as type 1, function 2, minimum 1 and maximum 3. The first value is cast to text because
  // PostgreSQL has no || between two integers.
  EXPECT_EQ(texto(QStringLiteral("select tipo::text || funcao || min || max from pacote where id = %1").arg(copia)),
            QStringLiteral("1213"));
  // Without the order inside string_agg the rows could arrive in any sequence and the comparison
  // would be unstable.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(id_produto || '/' || preco || '/' || min || '/' || max, ' '"
                                 " order by id_produto) from pacote_produtos where id_pacote = %1")
                      .arg(copia)),
            QStringLiteral("901/1.500/0/1 902/2.500/0/2 903/3.500/1/1"));
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos where id_pacote = 500")), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos where id_pacote = %1").arg(origem)), 3);
  // The only link is still the one from the source package: a copy is not attached to the products
  // that offer the original.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_pacotes")), 1);
  EXPECT_EQ(f.FCodPacote, -1);
}

TEST_F(PacotesKitsTest, DeletingAPackageTakesItsItemsAndLinksAllOrNothing) {
  const int id = novoPacote("BEBIDAS", 0, 0, 1, 1);
  const int outro = novoPacote("MOLHOS", 0, 0, 1, 1);
  // Both packages hold product 901 and a link to it, so a deletion that matched on the product
  // instead of the package would also hit the second one.
  ExecutaSQLTexto(QStringLiteral(
      "insert into pacote_produtos (id_pacote, id_produto, preco) values (%1, 901, 1), (%1, 902, 1), (%2, 901, 1);"
      "insert into materiais_pacotes (id_pacote, id_produto, ordem) values (%1, 901, 1), (%2, 901, 2);")
                      .arg(id)
                      .arg(outro));
  ScriptedDialogs d;
  TfrmPacote f(nullptr);
  locate(*f.QryPacotes, id);
  // Answering No has to leave both packages in place.
  d.expectQuestion(QStringLiteral("Deseja realmente cancelar o pacote selecionado?")).answer(ui::No);
  f.btnExcluirPacoteClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote")), 2);

  // The last step fails on the server: the links and items stay.
  ExecutaSQLTexto(QStringLiteral(
      "create function recusar_exclusao() returns trigger language plpgsql as $$ begin raise exception 'recusado'; end $$;"
      "create trigger recusar before delete on pacote for each row execute function recusar_exclusao();"));
  d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja realmente cancelar o pacote selecionado?"))
      .answer(ui::Yes);
  // The trigger refuses the deletion of the package row itself. The error reaches the caller, and
  // the links and items come through intact because all the deletions share one transaction.
  EXPECT_THROW(f.btnExcluirPacoteClick(), db::Error);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_pacotes where id_pacote = %1").arg(id)), 1);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos where id_pacote = %1").arg(id)), 2);

  ExecutaSQLTexto(QStringLiteral("drop trigger recusar on pacote"));
  // The cursor is set again after the failed attempt, so the deletion surely acts on this package.
  locate(*f.QryPacotes, id);
  d.expectQuestion(QStringLiteral("Deseja realmente cancelar o pacote selecionado?")).answer(ui::Yes);
  f.btnExcluirPacoteClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote where id = %1").arg(id)), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_pacotes where id_pacote = %1").arg(id)), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos where id_pacote = %1").arg(id)), 0);
  // The other package keeps everything.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pacote_produtos where id_pacote = %1").arg(outro)), 1);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_pacotes where id_pacote = %1").arg(outro)), 1);
}

// The search dialog (opened by typing) gets the typed text; the chosen barcode
// is looked up; a chosen product without a barcode looks nothing up.
TEST_F(PacotesKitsTest, TheProductSearchHandsTheBarcodeToTheLookup) {
  TfrmPacote f(nullptr);
  struct Caso {
    const char* digitado;
    int achado;
    const char* campo;
  } casos[] = {{"FEI", 902, "FEIJAO"}, {"SAL", -1, ""}};
  // "FEI" finds FEIJAO, whose barcode leads the lookup to product 902. "SAL" finds SALADA, which
  // has no barcode, so no product is chosen and the field ends up empty.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    // Clears the product of the previous case; otherwise the -1 expected in the second case would
    // be checked against a leftover 902.
    f.LimparItem();
    f.edtProduto->setText(QString::fromLatin1(c.digitado));
    // Has to be in place before edtProdutoChange, which opens the search dialog and returns only
    // after it closes.
    kvtest::ModalScript modal([&](QDialog& dlg) {
      auto& busca = dynamic_cast<TfrmBuscaRegistro&>(dlg);
      EXPECT_EQ(busca.edBusca->text(), QString::fromLatin1(c.digitado));
      // Exactly one match, so confirming takes that row without having to move the cursor first.
      EXPECT_EQ(busca.qrBusca->RecordCount(), 1);
      busca.btConfirmaClick();
      return 1;
    });
    f.edtProdutoChange();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmBuscaRegistro")});
    EXPECT_EQ(f.FCodItem, c.achado);
    EXPECT_EQ(f.edtProduto->text(), QString::fromLatin1(c.campo));
  }
}

// ----------------------------------------------------------------- kits

TEST_F(PacotesKitsTest, AKitTakesGroupsAndProductsAndRefusesOrphans) {
  // Kit 10 is the only one when the form opens, so its code and its single group are what the
  // first checks expect to find.
  ExecutaSQLTexto(QStringLiteral(
      "insert into kit (id, descricao) values (10, 'PRIMEIRO');"
      "insert into kit_funcoes (id, id_kit, descricao, max, qtde_opcoes) values (100, 10, 'BEBIDA', 1, 1);"));
  ScriptedDialogs d;
  TfrmCadastrarKIT f(nullptr);
  // Opening lists the first kit's groups while its fields stay empty.
  EXPECT_EQ(f.FCodPacote, 10);
  EXPECT_EQ(f.qrFuncoes->RecordCount(), 1);
  EXPECT_TRUE(f.edtDescricao->text().isEmpty());
  EXPECT_FALSE(f.btnSalvarKit->isEnabled());

  f.btnNovoKitClick();
  f.edtDescricao->setText(QStringLiteral("COMBO FAMILIA"));
  f.btnSalvarKitClick();
  const int kit = inteiro(QStringLiteral("select id from kit where descricao = 'COMBO FAMILIA'"));
  // Only the name was typed; the total of 1 is supplied by the form.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit where id = %1 and qtde_total = 1").arg(kit)), 1);
  EXPECT_EQ(f.FCodPacote, -1);  // saved and cleared

  // A group with the kit fields cleared has no kit: refused.
  f.btnNovoFuncaoClick();
  f.edtDescFuncao->setText(QStringLiteral("PRATO"));
  d.expectMessage(kAtencao, QStringLiteral("Selecione um KIT para depois inserir a opção."));
  f.btnSalvarFuncaoClick();
  // Looks for a group stored under -1 or 0, the trace a save without a loaded kit would leave.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_funcoes where id_kit < 1")), 0);

  locate(*f.QryPacotes, kit);
  f.CarregarKit();
  EXPECT_EQ(f.FCodPacote, kit);
  f.btnNovoFuncaoClick();
  f.edtDescFuncao->setText(QStringLiteral("PRATO"));
  f.edtMaxFuncao->setValue(2);
  f.edtOpcoes->setValue(3);
  f.edtOpcoes->setFocus();
  // Qt::Key_Enter is the key of the numeric keypad and Key_Return the main one; the package test
  // sends the latter, so both are exercised.
  int key = Qt::Key_Enter;  // Enter in "Opções" saves the group
  f.FormKeyDown(key, Qt::NoModifier);
  // The digits are the maximum 2 and the number of choices 3.
  EXPECT_EQ(texto(QStringLiteral("select descricao || max || qtde_opcoes from kit_funcoes where id_kit = %1").arg(kit)),
            QStringLiteral("PRATO23"));

  // A product with no group loaded, then with no product looked up.
  d.expectMessage(kAtencao, QStringLiteral("Selecione um pacote para depois inserir o produto."));
  // The save has cleared the group fields. The group is checked before the product, so this
  // message comes first although no product is chosen either.
  f.btnSalvarItemClick();
  f.CarregarFuncao();
  EXPECT_EQ(f.edtOpcoes->value(), 3);
  d.expectMessage(kAtencao, QStringLiteral("Localize o produto antes de salvar o item."));
  f.btnSalvarItemClick();
  // The product is looked up again on each round because an item save needs a freshly chosen
  // product.
  for (int vez = 0; vez < 2; ++vez) {  // the same product twice: one row
    f.edtProduto->setText(QStringLiteral("789002"));
    f.edtProdutoExit();
    EXPECT_EQ(f.edtProduto->text(), QStringLiteral("FEIJAO"));
    f.btnSalvarItemClick();
  }
  // Products hang from a group and not from the kit, so the kit is reached through kit_funcoes.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_produtos kp join kit_funcoes kf on kf.id = kp.id_funcao"
                                   " where kf.id_kit = %1 and kp.id_produto = 902")
                        .arg(kit)),
            1);
  ASSERT_EQ(f.QryItens->RecordCount(), 1);
  EXPECT_EQ(f.QryItens->FieldByName(QStringLiteral("nomeproduto")).AsString(), QStringLiteral("FEIJAO"));
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_produtos where id_funcao < 1")), 0);
}

// Another terminal has meanwhile made kit 900 and group 9000: the copy's groups
// and products go to the copy all the same.
TEST_F(PacotesKitsTest, ACopyOfAKitTakesItsGroupsAndTheirProducts) {
  // Group 200 has 2 choices, so the reset to 1 in the copy is visible. The group's products must
  // follow the new group ids, and 9000 being the highest id catches a copy that picks the newest
  // group.
  ExecutaSQLTexto(QStringLiteral(
      "insert into kit (id, descricao) values (20, 'ALMOCO');"
      "insert into kit_funcoes (id, id_kit, descricao, max, qtde_opcoes) values"
      "  (200, 20, 'PRATO', 1, 2), (201, 20, 'BEBIDA', 2, 1);"
      "insert into kit_produtos (id_funcao, id_produto) values"
      "  (200, 901), (200, 902), (200, 903), (201, 901), (201, 902), (201, 903);"
      "insert into kit (id, descricao) values (900, 'OUTRO TERMINAL');"
      "insert into kit_funcoes (id, id_kit, descricao) values (9000, 900, 'OUTRO');"));
  ScriptedDialogs d;
  TfrmCadastrarKIT f(nullptr);
  locate(*f.QryPacotes, 20);
  // Cancelling the name prompt gives the same warning as a blank name, and no kit is created.
  d.expectInput(QStringLiteral("KIT")).cancel();
  d.expectMessage(kAtencao, QStringLiteral("É necessário informar o nome do pacote"));
  f.btnDuplicarClick();
  d.expectInput(QStringLiteral("KIT")).answer(QStringLiteral("JANTAR"));
  d.expectMessage(kAtencao, QStringLiteral("KIT duplicado com sucesso"));
  f.btnDuplicarClick();

  const int copia = inteiro(QStringLiteral("select id from kit where descricao = 'JANTAR'"));
  EXPECT_NE(copia, 900);
  // Names and units kept; the choices start at 1.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(descricao || '/' || max || '/' || qtde_opcoes, ' ' order by id)"
                                 " from kit_funcoes where id_kit = %1")
                      .arg(copia)),
            QStringLiteral("PRATO/1/1 BEBIDA/2/1"));
  // Two groups with three products each make 6.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_produtos kp join kit_funcoes kf on kf.id = kp.id_funcao"
                                   " where kf.id_kit = %1")
                        .arg(copia)),
            6);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_produtos where id_funcao = 9000")), 0);
  // The original's groups keep their own 6 products: the copy adds rows and moves none.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_produtos where id_funcao in (200, 201)")), 6);
}

TEST_F(PacotesKitsTest, DeletingAKitOrAGroupTakesWhatHangsFromIt) {
  // Product 903 belongs to a group of kit 31 and, separately, names kit 30 as the kit it sells.
  // The two relations are checked apart, since deletion affects only the first.
  ExecutaSQLTexto(QStringLiteral(
      "insert into kit (id, descricao) values (30, 'LANCHE'), (31, 'CAFE');"
      "insert into kit_funcoes (id, id_kit, descricao) values (300, 30, 'PAO'), (301, 30, 'SUCO'), (310, 31, 'XICARA');"
      "insert into kit_produtos (id_funcao, id_produto) values (300, 901), (301, 902), (310, 903);"
      "update materiais set trabalha_kit = true, id_kit = 30 where mat_001 = 903 and emp_001 = 1;"));
  ScriptedDialogs d;
  TfrmCadastrarKIT f(nullptr);
  // A group of kit 31 with its product.
  locate(*f.QryPacotes, 31);
  f.CarregarKit();
  d.expectQuestion(QStringLiteral("Deseja realmente excluir a opção selecionado?")).answer(ui::Yes);
  // Acts on the current group of the loaded kit, which is the only one kit 31 has, so no separate
  // load of the group is needed.
  f.btnExcluirFuncaoClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_funcoes where id_kit = 31")), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_produtos where id_funcao = 310")), 0);

  locate(*f.QryPacotes, 30);
  d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja realmente excluir o kit selecionado?")).answer(ui::Yes);
  f.btnExcluirKitClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit where id = 30")), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_funcoes where id_kit = 30")), 0);
  // The whole table can be counted here because group 310's product went with its group earlier;
  // what kit 30 held in groups 300 and 301 must be gone too.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit_produtos")), 0);
  // The product that sold the kit keeps naming it.
  EXPECT_EQ(inteiro(QStringLiteral("select id_kit from materiais where mat_001 = 903 and emp_001 = 1")), 30);
  // Kit 31 remains: losing its last group does not remove the kit.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from kit")), 1);
}

TEST_F(PacotesKitsTest, TheRegistersOpenByClassName) {
  // Both classes are created with an empty argument list, unlike the record forms that take a
  // code. The names resolve because SetUp registered the catalogue forms.
  for (const char* classe : {"TfrmPacote", "TfrmCadastrarKIT"}) {
    SCOPED_TRACE(classe);
    auto f = CriarFormulario(QLatin1String(classe), nullptr, {});
    ASSERT_TRUE(f);
  }
}

}  // namespace
