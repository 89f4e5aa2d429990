// The manual stock movement: its right, its refusals, the item lookup, the
// movement and history line of an entry or exit, and the single-movement mode
// of ingredients, and the shop record's "Mov. Estoque" that opens it.
#include <gtest/gtest.h>

#include "catalog/RegistroFormularios.h"
#include "catalog/TfrmCadProdutoLoja.h"
#include "catalog/TfrmConsultarProdutos.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "stock/RegistroFormularios.h"
#include "stock/TfrmMovimentoEstoque.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Drives the stock movement form against a test database: a test sets the widgets, calls the
// handlers directly and then reads the written tables back as one text. SetUp seeds products and
// ingredients whose codes and names collide on purpose, since much of what is checked is which
// item a typed code picks. Messages are announced to a ScriptedDialogs before the step that shows
// them, and forms that open modally are driven by a ModalScript set up before the click. The
// signed-in user in Projeto is shared state that SetUp puts back, and the fixed clock of the
// posting test is cleared by that test itself.
const QString kAtencao = QStringLiteral("Atenção");

// Callers fold a whole table into one value with string_agg or count(*), so a single comparison
// covers the rows, their order and their number.
QString texto(const QString& sql) {
  QString s;
  BuscarTexto(s, sql);
  return s;
}

class MovimentoEstoqueTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the SQL below needs the test database. The two form
    // catalogues are registered before any test creates a form by name.
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    RegistrarFormulariosEstoque();
    // Projeto outlives a test, and the test of the right changes both fields to user 9, so they
    // are set again here.
    Projeto.iUsuario = 1;
    Projeto.sUsuario = QStringLiteral("administrador");
    // FARINHA (id 10) has barcode 20, which is also the id of OVOS, and product 30 belongs to
    // company 2. FARINHA alone has a stock row, with 3 in sector 1. mat_012 is the cost that the
    // form shows, 2.5 for FARINHA.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; delete from setor_estoque_material; delete from historico_estoque;"
        " delete from movimentoestoque; delete from composicao; delete from movimento_estoque_composicao;"
        " delete from setor_estoque_composicao;"
        " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, mat_012, cat_001, uni_001, id_setor, sit_001)"
        " values (10, 1, 'FARINHA', '20', 5, 2.5, 1, 1, 1, 4), (20, 1, 'OVOS', '99', 8, 4, 1, 1, 1, 4),"
        "        (30, 2, 'DE OUTRA EMPRESA', '30', 1, 1, 1, 1, 1, 4), (40, 1, 'AZEITE', '7891234567895', 30, 20, 1, 1, 1, 4);"
        " insert into setor_estoque_material values (10, 1, 1, 3);"
        " insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_setor, id_situacao)"
        " values (1, 1, 'MOLHO DE TOMATE', 3.2, 1, 4), (2, 1, 'TOMATE', 1.1, 1, 4);"));
    dialogos_ = std::make_unique<ScriptedDialogs>();
  }
  void TearDown() override {
    // The dialog script goes before the base tear-down, the reverse of the order in SetUp.
    dialogos_.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<ScriptedDialogs> dialogos_;
};

// The right is checked while the form is being created, so the refusal reaches the caller as an
// AbortException and there is no form to close. The argument list here puts the kind before the
// number; the constructor used in the other tests takes the number first.
TEST_F(MovimentoEstoqueTest, WithoutTheStockRightNoFormIsCreated) {
  ExecutaSQLTexto(QStringLiteral(
      "insert into usuarios (usu_001, usu_002, usu_003, b_alteracao_estoque) values (9, 'ANA', 'ana', false)"));
  Projeto.iUsuario = 9;
  Projeto.sUsuario = QStringLiteral("ANA");
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("Acesso negado para o usuário ANA!"));
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmMovimentoEstoque"), nullptr, {QStringLiteral("M"), 0}),
               ui::AbortException);
}

TEST_F(MovimentoEstoqueTest, ConfirmRefusesWithoutAnItemOrAQuantity) {
  ScriptedDialogs d;
  // The lower-case c shows that the kind is accepted in either case, and that ingredients get the
  // same refusal as products.
  for (const QString& tipo : {QStringLiteral("M"), QStringLiteral("c")}) {
    SCOPED_TRACE(tipo.toStdString());
    TfrmMovimentoEstoque f(nullptr, 0, tipo);
    d.expectMessage(kAtencao, QStringLiteral("Não foi informado o produto!"));
    EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
  }
  // Product 10 is given from the start so that the item check passes and the quantity check is the
  // one that refuses.
  TfrmMovimentoEstoque f(nullptr, 10, QStringLiteral("M"));
  f.edQuantidade->setValue(0);
  d.expectMessage(kAtencao, QStringLiteral("Quantidade inválida!"));
  EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from historico_estoque")), QStringLiteral("0"));
}

TEST_F(MovimentoEstoqueTest, AProductEntryAndExitPostAMovementAndAHistoryLineAndTheFormStaysOpen) {
  // The clock says 14 March, 15:30, while edData is set to 10 March below. The movement must be
  // stored as 10/03/2026 00:00, so its date comes from the field and not from the clock.
  app::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(15, 30)); });
  TfrmMovimentoEstoque f(nullptr, 10, QStringLiteral("m"));
  f.FormShow();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Movimento de Estoque"));
  EXPECT_EQ(f.Label6->text(), QStringLiteral("Movimento Simples"));
  EXPECT_EQ(f.lbNomeProduto->text(), QStringLiteral("FARINHA"));
  EXPECT_DOUBLE_EQ(f.edPrecoCusto->value(), 2.5);
  // isHidden tells whether the widget itself was hidden. isVisible would be false for any widget
  // here, as the window is never shown.
  EXPECT_TRUE(f.mmObservacao->isHidden());

  ScriptedDialogs d;
  // One expectation serves both confirmations, the entry and the exit.
  d.expectMessage(kAtencao, QStringLiteral("Movimento de estoque inserido com sucesso!")).times(2);
  f.edQuantidade->setValue(4);
  f.edData->setDate(QDate(2026, 3, 10));
  f.btConfirmarClick();
  // A product movement leaves the form open and cleared for the next item: no product, quantity
  // back to 1, cost 0. The date is not reset, as the exit below is stored with 10 March too.
  EXPECT_FALSE(f.Fechado());
  EXPECT_EQ(f.id_produto, 0);
  EXPECT_TRUE(f.edCodigo->text().isEmpty());
  EXPECT_DOUBLE_EQ(f.edQuantidade->value(), 1);
  EXPECT_DOUBLE_EQ(f.edPrecoCusto->value(), 0);

  // An exit of another product, with its observation.
  f.edCodigo->setText(QStringLiteral("99"));
  // Setting the text does not move the focus, so the exit handler that looks up the code is called
  // by hand. Barcode 99 finds OVOS, whose cost of 4 ends up in the movement.
  f.edCodigoExit();
  f.rbSaida->setChecked(true);
  EXPECT_FALSE(f.mmObservacao->isHidden());
  f.mmObservacao->setPlainText(QStringLiteral("QUEBRA"));
  f.edQuantidade->setValue(2);
  f.btConfirmarClick();
  f.rbEntrada->setChecked(true);
  EXPECT_TRUE(f.mmObservacao->isHidden());

  // concat_ws skips nulls but keeps empty texts, so the space left after the first 00:00 shows
  // that the entry's observacao is stored as an empty text and not as null.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws(' ', id_material, tipo_movimento, quantidade, valor_custo,"
                                 " id_setor, to_char(data, 'DD/MM/YYYY HH24:MI'), observacao), ', ' order by id_movimento)"
                                 " from movimentoestoque")),
            QStringLiteral("10 E 4 2.5 1 10/03/2026 00:00 , 20 S 2 4 1 10/03/2026 00:00 QUEBRA"));
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws(' ', id_produto, tipo, modulo, qtde, custo, fornecedor,"
                                 " id_venda, id_vendaitem, obs), ', ' order by id_produto) from historico_estoque")),
            QStringLiteral("10 ENTRADA MOVIMENTO ESTOQUE 4 2.5 0 -1 -1 , 20 SAIDA MOVIMENTO ESTOQUE 2 4 0 -1 -1 QUEBRA"));
  // FARINHA goes from 3 to 3 + 4 = 7. OVOS had no stock row: the exit creates one at 0 - 2 = -2,
  // so stock may become negative.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(id_material || '=' || quantidade, ' ' order by id_material)"
                                 " from setor_estoque_material where id_setor = 1 and id_empresa = 1")),
            QStringLiteral("10=7 20=-2"));
  // The clock is set for the whole process, and later tests would otherwise run on this fixed
  // time.
  app::setClock(nullptr);
}

// The code 20 shows the order: it is FARINHA's barcode and OVOS' id, and the barcode wins. The
// code 10 is nobody's barcode and falls through to the id. Product 30 matches by barcode and id
// but belongs to company 2, so it is not found.
TEST_F(MovimentoEstoqueTest, TheCodeFindsTheBarcodeBeforeTheIdAndLettersByName) {
  ScriptedDialogs d;
  TfrmMovimentoEstoque f(nullptr, 0, QStringLiteral("M"));
  struct Caso {
    const char* digitado;
    int achado;  // 0: not found
  } casos[] = {{"20", 10},  // FARINHA's barcode before OVOS' id
               {"99", 20}, {"10", 10}, {"OVO", 20}, {"30", 0}, {"OUTRA", 0}, {"", 0},
               {"7891234567895", 40},  // an EAN-13 is beyond any id
               {" 7891234567895 ", 40}, {"78912345678950", 0}, {"AZE", 40}};
  // One form goes through the cases in turn, so a failed search must also drop the item found
  // before: OVO leaves 20, and 30 must then bring id_produto back to 0. An empty code clears the
  // item without a message.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    f.edCodigo->setText(QString::fromUtf8(c.digitado));
    if (c.achado == 0 && c.digitado[0] != '\0') d.expectMessage(kAtencao, QStringLiteral("Produto não encontrado!"));
    f.edCodigoExit();
    EXPECT_EQ(f.id_produto, c.achado);
  }
}

TEST_F(MovimentoEstoqueTest, AnIngredientMovementClosesTheFormAndIsFoundAfterASpace) {
  ScriptedDialogs d;
  TfrmMovimentoEstoque f(nullptr, 0, QStringLiteral("C"));
  EXPECT_EQ(f.lbProduto->text(), QStringLiteral("Insumo"));
  EXPECT_EQ(f.Label6->text(), QStringLiteral("Movimento Ingredientes"));
  // "TOMATE" begins a description: found only where it follows a space.
  f.edCodigo->setText(QStringLiteral("TOMATE"));
  f.edCodigoExit();
  EXPECT_EQ(f.id_produto, 1);
  EXPECT_DOUBLE_EQ(f.edPrecoCusto->value(), 3.2);
  f.edCodigo->setText(QStringLiteral("2"));
  f.edCodigoExit();
  EXPECT_EQ(f.id_produto, 2);
  f.edQuantidade->setValue(3);
  // Unlike a product movement, this one closes the form after posting.
  f.btConfirmarClick();
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(texto(QStringLiteral("select tipo || ' ' || qtde || ' ' || id_produto from historico_estoque")),
            QStringLiteral("ENTRADA 3 2"));
  // In the ingredient tables, sector 1; product 2 (OVOS) is another item and did not move.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws(' ', id_composicao, tipo_movimento, quantidade, valor_custo,"
                                 " id_setor), ',') from movimento_estoque_composicao")),
            QStringLiteral("2 E 3 1.1 1"));
  // No ingredient stock row exists beforehand, so the entry creates the one of ingredient 2 with
  // the 3 that came in.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_composicao, ':', id_setor, '=', quantidade), ',')"
                                 " from setor_estoque_composicao")),
            QStringLiteral("2:1=3"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
}

TEST_F(MovimentoEstoqueTest, TheIngredientCodeIsAnIdOrANameFollowingASpace) {
  // Ingredient 3 belongs to company 2. Both its id and the word OUTRA, which follows a space,
  // would match if the company were not checked.
  ExecutaSQLTexto(QStringLiteral("insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_setor,"
                                 " id_situacao) values (3, 2, 'MOLHO DE OUTRA EMPRESA', 1, 1, 4)"));
  ScriptedDialogs d;
  TfrmMovimentoEstoque f(nullptr, 0, QStringLiteral("C"));
  const struct {
    const char* digitado;
    int achado;  // 0: not found
  } casos[] = {{"TOMATE", 1},  // "MOLHO DE TOMATE", not "TOMATE" itself
               {"DE TOM", 1},  {"MOLHO", 0},  // the description begins with it
               {"2", 2},       {"3", 0},      {"OUTRA", 0}, {"99999999999", 0}};
  // The code 99999999999 does not fit a 32-bit id and must end as not found, not as a database
  // error.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitado);
    f.edCodigo->setText(QString::fromUtf8(c.digitado));
    if (c.achado == 0) d.expectMessage(kAtencao, QStringLiteral("Produto não encontrado!"));
    f.edCodigoExit();
    EXPECT_EQ(f.id_produto, c.achado);
    // The cost must go with the item: the code 2 leaves 1.1 in the field, and the failed 3 that
    // follows has to bring it back to 0.
    if (c.achado == 0) {
      EXPECT_DOUBLE_EQ(f.edPrecoCusto->value(), 0);
    }
  }
}

TEST_F(MovimentoEstoqueTest, MovimentoOfTheProductBrowseOpensTheMovementForTheCurrentProduct) {
  TfrmConsultarProdutos f(nullptr);
  f.FormShow();
  ASSERT_TRUE(f.qrConsulta->Locate(QStringLiteral("mat_001"), 20));
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("Movimento de estoque inserido com sucesso!"));
  // The click below opens the form modally and returns only once it is closed, so the script has
  // to exist beforehand. The cast to a reference throws if another form comes up.
  kvtest::ModalScript modal([](QDialog& dlg) {
    auto& mov = dynamic_cast<TfrmMovimentoEstoque&>(dlg);
    EXPECT_EQ(mov.id_produto, 20);
    EXPECT_EQ(mov.Label6->text(), QStringLiteral("Movimento Simples"));
    mov.rbSaida->setChecked(true);
    mov.edQuantidade->setValue(2);
    mov.btConfirmarClick();
    return 0;
  });
  f.btMovimentoClick();
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmMovimentoEstoque")});
  EXPECT_EQ(f.qrConsulta->FieldByName(QStringLiteral("mat_001")).AsInteger(), 20);  // back on the product
  EXPECT_EQ(texto(QStringLiteral("select tipo || ' ' || modulo || ' ' || qtde || ' ' || id_produto from historico_estoque")),
            QStringLiteral("SAIDA MOVIMENTO ESTOQUE 2 20"));
}

TEST_F(MovimentoEstoqueTest, TheProductSearchPutsTheChosenBarcodeIntoTheCode) {
  TfrmMovimentoEstoque f(nullptr, 0, QStringLiteral("M"));
  kvtest::ModalScript modal([](QDialog& dlg) {
    auto& busca = dynamic_cast<TfrmBuscaRegistro&>(dlg);
    // FARINHA, OVOS and AZEITE; the product of company 2 is left out.
    EXPECT_EQ(busca.qrBusca->RecordCount(), 3);  // the active products of the company
    EXPECT_TRUE(busca.qrBusca->Locate(QStringLiteral("mat_001"), 20));
    busca.btConfirmaClick();
    return 1;
  });
  f.btInserirItemClick();
  // The search form reports this name although its class is TfrmBuscaRegistro.
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmBuscafornecedores")});
  // The barcode goes into the field, not the id 20, and the item is looked up without the test
  // calling the exit handler.
  EXPECT_EQ(f.edCodigo->text(), QStringLiteral("99"));
  EXPECT_EQ(f.id_produto, 20);
  EXPECT_EQ(f.lbNomeProduto->text(), QStringLiteral("OVOS"));
}

TEST_F(MovimentoEstoqueTest, MovEstoqueOfTheShopRecordPostsThroughTheMovementFormAndReReadsTheProduct) {
  ExecutaSQLTexto(QStringLiteral("update setor_estoque_material set quantidade = 5 where id_material = 10"));
  TfrmCadProdutoLoja f(nullptr, 10);
  EXPECT_FALSE(f.btMovEstoque->isEnabled());  // only while browsing
  // The record opens in editing, and cancelling brings it back to browsing, the state in which the
  // button works.
  f.btCancelarClick();
  ASSERT_TRUE(f.btMovEstoque->isEnabled());
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("Movimento de estoque inserido com sucesso!"));
  kvtest::ModalScript modal([](QDialog& dlg) {
    auto& mov = dynamic_cast<TfrmMovimentoEstoque&>(dlg);
    EXPECT_EQ(mov.id_produto, 10);
    EXPECT_EQ(mov.tipo_item_mov, QStringLiteral("M"));
    mov.edQuantidade->setValue(4);
    mov.btConfirmarClick();
    // Confirming leaves a product movement open, so the form is closed through its cancel button.
    mov.btCancelarClick();
    return 0;
  });
  f.btMovEstoqueClick();
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmMovimentoEstoque")});
  // 5 + 4 = 9. The record was loaded with 5, so the 9 appears only if the product is read again
  // after the form closes.
  EXPECT_DOUBLE_EQ(f.Campo(QStringLiteral("estoque")).AsFloat(), 9);
  EXPECT_EQ(texto(QStringLiteral("select tipo || ' ' || modulo || ' ' || qtde from historico_estoque")),
            QStringLiteral("ENTRADA MOVIMENTO ESTOQUE 4"));
}

}  // namespace
