// The product record of both lines of business (TfrmDetalheProduto for a
// restaurant, TfrmCadProdutoLoja for a shop) against the real server: new
// products and their ids, the field rules, the price composition, the stock
// question, the save rules, delete or inactivate, import mode, the access right,
// the picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "catalog/Categorias.h"
#include "catalog/Fornecedores.h"
#include "catalog/RegistroFormularios.h"
#include "catalog/TfrmCadProdutoLoja.h"
#include "catalog/TfrmDetalheProduto.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Title the warnings are expected under. The situation and delete questions use it too, while the
// stock question comes under kPergunta, so a dialog raised with the wrong title does not match its
// expectation.
const QString kAtencao = QStringLiteral("Atenção");
const QString kPergunta = QStringLiteral("ZandriFood - Pergunta");

// Runs a query for one value and returns it as text. The string starts empty, and the delete test
// counts on that: once the row is gone, the result has to equal an empty expected value.
QString texto(const QString& sql) {
  QString s;
  BuscarTexto(s, sql);
  return s;
}

// Starts at -1 so that a lookup that leaves the variable untouched cannot pass for a count or
// quantity of 0.
int inteiro(const QString& sql) {
  int v = -1;
  BuscarInteiro(v, sql);
  return v;
}

// A product of company 1 in sector 1 (category 1, unit 1), with its stock row when given.
void inserirProduto(int id, const QString& codigo, const QString& nome, double preco = 10, double custo = 5,
                    double estoque = -1, int empresa = 1) {
  // The fixed values are chosen so that a later save shows: situation 4 is active, printer 2 goes
  // with 'Cozinha', and commission and package are on, so the shop's clearing of them can be seen.
  // integrado true and sincronizado 1 mark the row as already uploaded, which the upload test
  // expects an edit to undo.
  ExecutarSQLParametros(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, mat_012,"
                                       " cat_001, uni_001, id_setor, sit_001, mat_021, impressora_producao, tipo_producao,"
                                       " calcula_comissao, trabalha_pacote, integrado, sincronizado)"
                                       " values (:id, :emp, :nome, :cod, :preco, :custo, 1, 1, 1, 4, 2, 'Cozinha', 'P',"
                                       " true, true, true, 1)"),
                        {id, empresa, nome, codigo, preco, custo});
  // The default of -1 means no stock row at all. A quantity of 0 still creates one, with 0 in it.
  if (estoque >= 0)
    ExecutarSQLParametros(QStringLiteral("insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade)"
                                         " values (:id, 1, :emp, :q)"),
                          {id, empresa, estoque});
}

// Shared ground for the product tests: the test database, a QApplication, the registered catalogue
// forms, a known user and empty product tables. Tests that expect dialogs create their own
// ScriptedDialogs in the body, on top of the one held here.
class ProdutoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    // The user is global state that some tests replace (7 and 8), so it is set again before each
    // test. Id 1 is also what the first test expects to find as the creator in usu_001_1.
    Projeto.iUsuario = 1;
    Projeto.sUsuario = QStringLiteral("administrador");
    // Several tests count rows over whole tables or expect the next id to be 1 or 2, so leftovers
    // from an earlier test would break them. The deferred price margin is switched off because it
    // would change valor_tabela2 in price tests that do not ask for it. Categories, units,
    // suppliers and users are not cleared here.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; delete from setor_estoque_material; delete from historico_estoque;"
        " delete from movimentoestoque; delete from vendaitem; delete from desc_tamanho_material;"
        " update empresas set b_utiliza_margem_preco_prazo = false, margem_preco_prazo = 0;"));
    semDialogos_ = std::make_unique<ScriptedDialogs>();  // an unexpected dialog fails the test
  }
  void TearDown() override {
    // Released before the base fixture is torn down. A ScriptedDialogs local to a test body is
    // already gone by then, so the two end in reverse order of creation.
    semDialogos_.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<ScriptedDialogs> semDialogos_;
};

// ---------------------------------------------------------------- new products

TEST_F(ProdutoTest, ANewProductGetsTheNextIdCodeAndTheDefaultsOfItsLineOfBusiness) {
  // Company 1 has 1 as its highest id and company 2 has 7. The next id for company 1 must be 2; an
  // 8 would mean that the other company was counted.
  inserirProduto(1, QStringLiteral("789"), QStringLiteral("PRIMEIRO"));
  ExecutarSQL(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor) values (7, 2, 'OUTRA', 'X', 1)"));
  // varejo picks the shop form. The other values are the defaults expected in the stored row:
  // impressora in mat_021, textoImpressora in impressora_producao and comissao in
  // calcula_comissao.
  struct Caso {
    const char* nome;
    bool varejo;
    int impressora;
    QString textoImpressora;
    bool comissao;
  } casos[] = {{"restaurante", false, 2, QStringLiteral("Cozinha"), true}, {"loja", true, 0, QString(), false}};
  // The first pass stores product 2, which stays in the table, so the second pass must be offered
  // 3.
  int esperado = 2;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::unique_ptr<TfrmCadastroProdutoBase> f;
    if (c.varejo)
      f = std::make_unique<TfrmCadProdutoLoja>(nullptr, 0);
    else
      f = std::make_unique<TfrmDetalheProduto>(nullptr, 0);
    f->FormShow();
    EXPECT_EQ(f->Campo(QStringLiteral("mat_001")).AsInteger(), esperado);  // company 1's highest plus one
    EXPECT_EQ(f->Campo(QStringLiteral("mat_004")).AsString(), QString::number(esperado));
    EXPECT_EQ(f->ckSituacao->text(), QStringLiteral("Produto Ativo"));
    f->Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("NOVO %1").arg(esperado));
    // Category and sale price are filled because the restaurant's save refuses a record without
    // them; everything else checked below comes from the defaults.
    f->Campo(QStringLiteral("cat_001")).setAsInteger(1);
    f->Campo(QStringLiteral("mat_008")).setAsFloat(12.5);
    f->btSalvarClick();
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(f->Tag, 1);
    // The restaurant row reads 2|1|1|2|Cozinha|t|4|1 and the shop row 3|1|1|0||f|4|1. concat_ws
    // skips nulls but keeps empty strings, so the two bars side by side prove that the shop stores
    // an empty printer name and not a null.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', mat_004, uni_001, id_setor, mat_021, impressora_producao,"
                                   " calcula_comissao, sit_001, usu_001_1) from materiais where emp_001 = 1 and mat_001 = %1")
                        .arg(esperado)),
              QStringLiteral("%1|1|1|%2|%3|%4|4|1")
                  .arg(esperado)
                  .arg(c.impressora)
                  .arg(c.textoImpressora, c.comissao ? QStringLiteral("t") : QStringLiteral("f")));
    // Its stock row in the sector and the history line of its creation.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from setor_estoque_material where id_material = %1 and id_setor = 1"
                                     " and id_empresa = 1 and quantidade = 0").arg(esperado)),
              1);
    // The quantity is 0 because no stock was typed, yet the creation still leaves an ENTRADA line.
    EXPECT_EQ(texto(QStringLiteral("select tipo || '|' || modulo || '|' || qtde from historico_estoque where id_produto = %1")
                        .arg(esperado)),
              QStringLiteral("ENTRADA|CAD. PRODUTO|0"));
    ++esperado;
  }
}

TEST_F(ProdutoTest, AnIdTakenByAnotherTerminalMeanwhileIsTakenAgainAndTheCodeFollowsIt) {
  // A second connection plays the other terminal: its inserts land between the moment the form
  // picks an id and the moment it uses it.
  auto outro = database().connect();
  // A proposed code is the id as text, so it has to move from 1 to 2 along with the id. A code the
  // user typed is the user's own and must survive the change of id.
  struct Caso {
    const char* nome;
    QString codigoDigitado;  // empty: the proposed code stays
    QString codigoGravado;
  } casos[] = {{"código proposto", QString(), QStringLiteral("2")},
               {"código digitado", QStringLiteral("ABC"), QStringLiteral("ABC")}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Both cases need id 1 to be free again when the form opens; without this the second would
    // start at 3.
    ExecutaSQLTexto(QStringLiteral("delete from materiais; delete from setor_estoque_material; delete from historico_estoque"));
    TfrmDetalheProduto f(nullptr, 0);
    f.FormShow();
    ASSERT_EQ(f.Campo(QStringLiteral("mat_001")).AsInteger(), 1);
    if (!c.codigoDigitado.isEmpty()) f.Campo(QStringLiteral("mat_004")).setAsString(c.codigoDigitado);
    f.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("PASTEL"));
    f.Campo(QStringLiteral("cat_001")).setAsInteger(1);
    f.Campo(QStringLiteral("mat_008")).setAsFloat(8);
    // Comes after FormShow, when the form already holds id 1, and before the save, which therefore
    // finds the id occupied.
    outro->exec(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor)"
                               " values (1, 1, 'DO OUTRO TERMINAL', '1', 1)"));
    f.btSalvarClick();
    EXPECT_EQ(texto(QStringLiteral("select mat_004 || '|' || mat_003 from materiais where emp_001 = 1 and mat_001 = 2")),
              c.codigoGravado + QStringLiteral("|PASTEL"));
    EXPECT_EQ(texto(QStringLiteral("select mat_003 from materiais where mat_001 = 1")), QStringLiteral("DO OUTRO TERMINAL"));
    // The stock row and the history line must carry the id that was finally used. Rows written
    // under the first choice, 1, would leave these counts at 0.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from setor_estoque_material where id_material = 2")), 1);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_estoque where id_produto = 2")), 1);
    EXPECT_EQ(f.Campo(QStringLiteral("mat_001")).AsInteger(), 2);  // re-read by the id taken
  }
  // Taken between the creation and the showing: the untouched record gives way to one with the next id.
  TfrmCadProdutoLoja g(nullptr, 0);
  // The last pass left products 1 and 2. The constructor alone has already chosen 3, before
  // FormShow runs, and that gap is what the next insert uses.
  ASSERT_EQ(g.Campo(QStringLiteral("mat_001")).AsInteger(), 3);
  outro->exec(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor) values (3, 1, 'OUTRO', '3', 1)"));
  g.FormShow();
  EXPECT_EQ(g.Campo(QStringLiteral("mat_001")).AsInteger(), 4);
  EXPECT_EQ(g.Campo(QStringLiteral("mat_004")).AsString(), QStringLiteral("4"));
}

TEST_F(ProdutoTest, NamesAndCodesAlreadyUsedAreRefused) {
  // Ids and codes are kept apart on purpose: code 2 belongs to product 1, so a clash on "2" can
  // come from the code alone and not from an id.
  inserirProduto(1, QStringLiteral("2"), QStringLiteral("COCA COLA"));
  inserirProduto(5, QStringLiteral("7891000"), QStringLiteral("GUARANA"));
  ScriptedDialogs d;
  const QString codigoDe1 = QStringLiteral("Este código já foi cadastrado para o produto: \r\n1 - COCA COLA");
  // The proposed code (the next id, 6) is free; a typed code of another product is cleared in a new record.
  TfrmDetalheProduto f(nullptr, 0);
  f.FormShow();
  d.expectMessage(kAtencao, codigoDe1);
  ASSERT_TRUE(f.edCodigo->typeText(QStringLiteral("2")));
  // The code rule runs on commit. In a new record it shows the message, clears the field and
  // returns normally, whereas the same mistake in an existing record throws (see the edit further
  // down).
  f.edCodigo->commit();
  EXPECT_TRUE(f.Campo(QStringLiteral("mat_004")).IsNull());
  // The exact name of another product (any company, any situation) refuses the save; a trailing space does not.
  f.Campo(QStringLiteral("mat_004")).setAsString(QStringLiteral("X1"));
  f.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("GUARANA"));
  f.Campo(QStringLiteral("cat_001")).setAsInteger(1);
  f.Campo(QStringLiteral("mat_008")).setAsFloat(5);
  d.expectMessage(kAtencao, QStringLiteral("Já existe um produto cadastrado com este nome, verifique..."));
  // The refusal is an AbortException that leaves the form open, so the same record can be
  // corrected and saved below.
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  EXPECT_FALSE(f.Fechado());
  f.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("GUARANA "));
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());

  // Editing: the duplicate code stops the change and keeps refusing the save.
  TfrmDetalheProduto g(nullptr, 5);
  d.expectMessage(kAtencao, codigoDe1);
  ASSERT_TRUE(g.edCodigo->typeText(QStringLiteral("2")));
  // Here the commit throws instead of clearing the field: the record being edited already has a
  // valid code of its own.
  EXPECT_THROW(g.edCodigo->commit(), ui::AbortException);
  // A second expectation is needed because the save runs the duplicate check again and shows the
  // same message once more.
  d.expectMessage(kAtencao, codigoDe1);
  EXPECT_THROW(g.btSalvarClick(), ui::AbortException);
  EXPECT_EQ(texto(QStringLiteral("select mat_004 from materiais where mat_001 = 5")), QStringLiteral("7891000"));
  // Its own code is no duplicate.
  g.Campo(QStringLiteral("mat_004")).setAsString(QStringLiteral("7891000"));
  // Product 5 itself holds 7891000, so the check must leave the edited record out of its search or
  // no existing product could be saved.
  g.btSalvarClick();
  EXPECT_TRUE(g.Fechado());
}

TEST_F(ProdutoTest, TheNextIdUsedAsSomeonesCodeIsReportedAtOnceAndLeavesTheCodeEmpty) {
  inserirProduto(1, QStringLiteral("2"), QStringLiteral("COCA COLA"));
  ScriptedDialogs d;
  // Expected before the form is built, because the clash is found while the record is being
  // prepared, without any typing: the highest id is 1, so the proposal is 2, and product 1 already
  // uses 2 as its code.
  d.expectMessage(kAtencao, QStringLiteral("Este código já foi cadastrado para o produto: \r\n1 - COCA COLA"));
  TfrmDetalheProduto f(nullptr, 0);
  f.FormShow();
  EXPECT_EQ(f.Campo(QStringLiteral("mat_001")).AsInteger(), 2);
  EXPECT_TRUE(f.Campo(QStringLiteral("mat_004")).IsNull());
  // Name, category and price are all filled, so the missing code is the one thing left for the
  // save to refuse.
  f.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("SEM CODIGO"));
  f.Campo(QStringLiteral("cat_001")).setAsInteger(1);
  f.Campo(QStringLiteral("mat_008")).setAsFloat(5);
  d.expectMessage(kAtencao, QStringLiteral("Favor informar um código de referência."));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
}

TEST_F(ProdutoTest, TheNcmMustBeKnownAndBringsItsCest) {
  ScriptedDialogs d;
  TfrmDetalheProduto f(nullptr, 0);
  f.FormShow();
  // No NCM or CEST rows are inserted here or in SetUp. The test depends on the database already
  // knowing 22030000 with CEST 0302100, and 19059090 without one.
  ASSERT_TRUE(f.edNcm->typeText(QStringLiteral("22030000")));
  f.edNcm->commit();
  EXPECT_EQ(f.Campo(QStringLiteral("cest")).AsString(), QStringLiteral("0302100"));

  d.expectMessage(kAtencao, QStringLiteral("NCM não encontrado!"));
  ASSERT_TRUE(f.edNcm->typeText(QStringLiteral("99999999")));
  // An unknown NCM both throws and empties the field, so the bad value cannot stay behind in the
  // record and be saved later.
  EXPECT_THROW(f.edNcm->commit(), ui::AbortException);
  EXPECT_TRUE(f.Campo(QStringLiteral("ncm")).IsNull());

  // A known NCM without a CEST keeps the CEST there is.
  d.expectMessage(kAtencao, QStringLiteral("CEST para o NCM informado não encontrada(o)!"));
  // Set on the field directly, without the edit box, so the lookup must hang on the field itself.
  // This case warns but does not throw.
  f.Campo(QStringLiteral("ncm")).setAsString(QStringLiteral("19059090"));
  EXPECT_EQ(f.Campo(QStringLiteral("cest")).AsString(), QStringLiteral("0302100"));
}

// ---------------------------------------------------------------- prices and sizes

TEST_F(ProdutoTest, PriceCompositionWorksBothWays) {
  // With cost as ficha plus custo, price = cost * (1 + margin / 100): 10 at 50% gives 15, and (2 +
  // 8) at 25% gives 12.5. The other way, margin = (price / cost - 1) * 100: 20 over 10 gives 100.
  // With a cost of 0 neither is worked out, and the other field keeps its value.
  struct Caso {
    const char* nome;
    double ficha, custo, margem;     // typed first: cost, then margin
    double precoDigitado;            // then the sale price (-1: not typed)
    double precoEsperado, margemEsperada;
  } casos[] = {
      {"custo e margem dão o preço", 0, 10, 50, -1, 15, 50},
      {"o preço dá a margem", 0, 10, 50, 20, 20, 100},
      {"a ficha conta no custo", 2, 8, 25, -1, 12.5, 25},
      {"sem custo o preço não muda a margem", 0, 0, 0, 20, 20, 0},
      {"sem custo a margem não muda o preço", 0, 0, 40, -1, 0, 40},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TfrmDetalheProduto f(nullptr, 0);
    // The order matters, since each assignment can recalculate the others. Cost comes first so
    // that the margin has something to work on, and a typed price comes last so that it overrides
    // the margin. The form is not shown: the rules work on the record alone.
    f.Campo(QStringLiteral("mat_006")).setAsFloat(c.ficha);
    f.Campo(QStringLiteral("mat_012")).setAsFloat(c.custo);
    f.Campo(QStringLiteral("mat_018")).setAsFloat(c.margem);
    if (c.precoDigitado >= 0) f.Campo(QStringLiteral("mat_008")).setAsFloat(c.precoDigitado);
    EXPECT_DOUBLE_EQ(f.Campo(QStringLiteral("mat_008")).AsFloat(), c.precoEsperado);
    EXPECT_DOUBLE_EQ(f.Campo(QStringLiteral("mat_018")).AsFloat(), c.margemEsperada);
    // The flag must be back at false once the fields have finished setting one another.
    EXPECT_FALSE(f.bDescCalculado);
  }
}

TEST_F(ProdutoTest, TheDeferredPriceFollowsTheCompanyMarginOnly) {
  for (bool ligado : {true, false}) {
    SCOPED_TRACE(ligado);
    // Has to run before the form is created for the setting to be in place when the record opens.
    // There is no where clause, so it covers every company.
    ExecutarSQLParametros(QStringLiteral("update empresas set b_utiliza_margem_preco_prazo = :b, margem_preco_prazo = 10"),
                          QVariant(ligado));
    TfrmCadProdutoLoja f(nullptr, 0);
    // A start value that no calculation here would give: if it is still 3 at the end, the deferred
    // price was left alone.
    f.Campo(QStringLiteral("valor_tabela2")).setAsFloat(3);
    f.Campo(QStringLiteral("mat_012")).setAsFloat(10);
    f.Campo(QStringLiteral("mat_018")).setAsFloat(50);
    EXPECT_DOUBLE_EQ(f.Campo(QStringLiteral("mat_008")).AsFloat(), 15);
    // With the margin on, 15 * 1.10 = 16.5. The comparison allows a tiny difference because 1.1
    // has no exact binary form.
    EXPECT_NEAR(f.Campo(QStringLiteral("valor_tabela2")).AsFloat(), ligado ? 16.5 : 3, 1e-9);
  }
}

TEST_F(ProdutoTest, TheDefaultSizeTakesTheSalePriceAndTheSizeGroupShowsOnlyForSizedProducts) {
  // The values go in by column order: company 1, then the five names from smallest to largest.
  // GRANDE is the third name, which makes it index 2 in both edNomeTamanho and the combo box.
  ExecutaSQLTexto(QStringLiteral("insert into desc_tamanho_material values (1, 'BROTO', 'MEDIA', 'GRANDE', 'FAMILIA', 'GIGANTE')"));
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("PIZZA"));
  ExecutaSQLTexto(QStringLiteral("update materiais set tamanho_padrao = 'G', valor_tam_p = 20, valor_tam_m = 30,"
                                 " valor_tam_g = 40, b_venda_tamanho = false where mat_001 = 1"));
  TfrmDetalheProduto f(nullptr, 1);
  f.FormShow();
  // isHidden reads the group's own flag. isVisible would also depend on the parent window being on
  // screen, which a test cannot count on.
  EXPECT_TRUE(f.gbTamanhos->isHidden());
  // Changing the field is enough to show the group at once, without a save or reopening the form.
  f.Campo(QStringLiteral("b_venda_tamanho")).setAsBoolean(true);
  EXPECT_FALSE(f.gbTamanhos->isHidden());
  EXPECT_EQ(f.cbTamanhoPadrao->count(), 5);
  EXPECT_EQ(f.cbTamanhoPadrao->currentText(), QStringLiteral("GRANDE"));

  // The default size is G, so 45 replaces its 40. The 30 of M and the 20 of P must stay, as they
  // are prices in their own right.
  f.Campo(QStringLiteral("mat_008")).setAsFloat(45);
  EXPECT_DOUBLE_EQ(f.Campo(QStringLiteral("valor_tam_g")).AsFloat(), 45);
  EXPECT_DOUBLE_EQ(f.Campo(QStringLiteral("valor_tam_m")).AsFloat(), 30);
  EXPECT_DOUBLE_EQ(f.Campo(QStringLiteral("valor_tam_p")).AsFloat(), 20);

  // The size names change with an existing product and are stored after it.
  ASSERT_TRUE(f.edNomeTamanho[2]->typeText(QStringLiteral("GRANDONA")));
  f.btSalvarClick();
  EXPECT_EQ(texto(QStringLiteral("select tamanho_g from desc_tamanho_material where id_empresa = 1")),
            QStringLiteral("GRANDONA"));
  // Joining a boolean with || casts it to text and gives "true", while concat_ws in the other
  // tests prints "t" or "f". The expected strings differ for that reason.
  EXPECT_EQ(texto(QStringLiteral("select valor_tam_g || '|' || b_venda_tamanho from materiais where mat_001 = 1")),
            QStringLiteral("45|true"));
  // The save also refreshes the list of the open form, so the new name shows without loading the
  // product again.
  EXPECT_EQ(f.cbTamanhoPadrao->itemText(2), QStringLiteral("GRANDONA"));
}

// ---------------------------------------------------------------- save rules of each line of business

TEST_F(ProdutoTest, TheRestaurantSaveRefusesWhatTheShopAccepts) {
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("REFRI"), 10, 5);
  ScriptedDialogs d;
  // Restaurant: a sale price above 0 and a category are required; a cost of 0 is stored as 0,01.
  {
    // Each form lives in its own block, so it is destroyed before the next one opens the same
    // product.
    TfrmDetalheProduto f(nullptr, 1);
    f.FormShow();
    f.Campo(QStringLiteral("mat_012")).setAsFloat(0);
    f.Campo(QStringLiteral("mat_008")).setAsFloat(0);
    d.expectMessage(kAtencao, QStringLiteral("Preço de venda á obrigatório!"));
    EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
    // One rule is broken at a time: the price is put right before the category is cleared, so each
    // message can be tied to its own cause.
    f.Campo(QStringLiteral("mat_008")).setAsFloat(9);
    f.Campo(QStringLiteral("cat_001")).Clear();
    d.expectMessage(kAtencao, QStringLiteral("Categoria é obrigatório!"));
    EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
    f.Campo(QStringLiteral("cat_001")).setAsInteger(1);
    f.btSalvarClick();
    // The cost typed as 0 comes back as 0.01. mat_008 prints with three fixed decimals and mat_012
    // without padding, so the two halves look different.
    EXPECT_EQ(texto(QStringLiteral("select mat_012 || '|' || mat_008 from materiais where mat_001 = 1")),
              QStringLiteral("0.01|9.000"));
  }
  // Shop: 0 is a price and a cost; what a shop does not use is cleared.
  ExecutaSQLTexto(QStringLiteral("update materiais set peso = 0.25 where mat_001 = 1"));
  {
    TfrmCadProdutoLoja f(nullptr, 1);
    f.FormShow();
    EXPECT_EQ(f.qrDetalhe->FindField(QStringLiteral("peso")), nullptr);  // the shop record leaves the portion weight alone
    f.Campo(QStringLiteral("mat_012")).setAsFloat(0);
    f.Campo(QStringLiteral("mat_008")).setAsFloat(0);
    f.btSalvarClick();
    // The product was inserted with printer 2, 'Cozinha', commission and package on, so the
    // cleared values come from this save. The two empty places are the printer names, stored as
    // empty strings, since concat_ws would drop nulls. The weight of 0.25 comes through untouched.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', mat_012, mat_008, mat_021, impressora_producao, impressao2,"
                                   " calcula_comissao, trabalha_pacote, fracionado, peso) from materiais where mat_001 = 1")),
              QStringLiteral("0|0.000|0|||f|f|f|0.25"));
  }
  {
    TfrmCadProdutoLoja f(nullptr, 1);
    // An empty price is not the same as 0: the block above stored 0 without complaint, while a
    // null is refused.
    f.Campo(QStringLiteral("mat_008")).Clear();
    d.expectMessage(kAtencao, QStringLiteral("Favor informar um Valor Unitário."));
    EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  }
}

TEST_F(ProdutoTest, ThePrinterListAndTheSecondPrinterRule) {
  // Written and closed before any form is created, as the printer list is built from it. IMP1 has
  // no name and adds no entry; IMP2 adds CHAPA after the six fixed ones, at index 6.
  QFile ini(QDir(programDir()).filePath(QStringLiteral("configuracao.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[NOVAS_IMPRESSORAS]\r\nIMP1=\r\nIMP2=CHAPA\r\n");
  ini.close();
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("X-BURGUER"));
  // Product 1 points at index 6, the extra printer, although its stored name is still 'Cozinha'.
  // Product 2 gets index 9, beyond the last valid index of 6, and is inserted by hand so that it
  // has no printer names at all.
  ExecutaSQLTexto(QStringLiteral("update materiais set mat_021 = 6, impressao2 = 'Bar' where mat_001 = 1;"
                                 " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, cat_001, uni_001,"
                                 " id_setor, sit_001, mat_021) values (2, 1, 'ANTIGO', '2', 5, 1, 1, 1, 4, 9)"));
  TfrmDetalheProduto f(nullptr, 1);
  f.FormShow();
  ASSERT_EQ(f.cbImpressora->count(), 7);  // the six fixed entries and the one named extra printer
  EXPECT_EQ(f.cbImpressora->currentText(), QStringLiteral("CHAPA"));
  EXPECT_EQ(f.cbImpressora2->currentText(), QStringLiteral("Bar"));
  f.btSalvarClick();
  // The save writes the name that belongs to the selected index, so the old 'Cozinha' gives way to
  // CHAPA.
  EXPECT_EQ(texto(QStringLiteral("select mat_021 || '|' || impressora_producao || '|' || impressao2 from materiais"
                                 " where mat_001 = 1")),
            QStringLiteral("6|CHAPA|Bar"));

  // A printer index past the list shows no printer; with no second printer either the save is refused.
  ScriptedDialogs d;
  TfrmDetalheProduto g(nullptr, 2);
  g.FormShow();
  EXPECT_EQ(g.cbImpressora->currentIndex(), -1);
  // With no selection in either list the two printers count as equal, which is why this message
  // appears and not one about a missing printer.
  d.expectMessage(kAtencao, QStringLiteral("Impressora de produção 2 não pode ser igual a impressora 1, verifique..."));
  EXPECT_THROW(g.btSalvarClick(), ui::AbortException);
  g.cbImpressora->setCurrentIndex(3);
  g.btSalvarClick();
  // Index 3 is Bar. The text ends in a bare bar instead of "-", so the second printer was stored
  // as an empty string and not as null.
  EXPECT_EQ(texto(QStringLiteral("select mat_021 || '|' || impressora_producao || '|' || coalesce(impressao2, '-')"
                                 " from materiais where mat_001 = 2")),
            QStringLiteral("3|Bar|"));
}

TEST_F(ProdutoTest, SavingAnEditedProductMarksItForUpload) {
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("SUCO"));
  // The user needs b_acesso_produtos, because without it the form's constructor refuses to open.
  // An id other than 1 lets the editor column be told apart from the default user.
  ExecutaSQLTexto(QStringLiteral("insert into usuarios (usu_001, usu_002, usu_003, b_acesso_produtos) values (7, 'MARIA', 'maria', true)"));
  Projeto.iUsuario = 7;
  TfrmCadProdutoLoja f(nullptr, 1);
  f.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("SUCO DE LARANJA"));
  f.btSalvarClick();
  // The helper stored integrado true and sincronizado 1; the save must turn them into f and 0. It
  // also records user 7 and a date as the last change.
  EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', mat_003, integrado, sincronizado, usu_001_2, dat_001_2 is not null)"
                                 " from materiais where mat_001 = 1")),
            QStringLiteral("SUCO DE LARANJA|f|0|7|t"));
}

// ---------------------------------------------------------------- stock in the sector

TEST_F(ProdutoTest, TheStockQuestionResetsTheSectorAndEntersTheTypedQuantity) {
  // Both companies hold product 1 in sector 1, with 5 and 30. A query that forgets the company
  // would read or change the wrong row, or both.
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("CERVEJA"), 10, 5, 5);
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("CERVEJA"), 10, 5, 30, 2);  // the same id in company 2
  ScriptedDialogs d;
  TfrmDetalheProduto f(nullptr, 1);
  f.FormShow();
  EXPECT_DOUBLE_EQ(f.FQuantidadeAtual, 5);

  // No: nothing is stored, and the question comes back at the save.
  ASSERT_TRUE(f.edEstoque->typeText(QStringLiteral("8")));
  d.expectMessage(kPergunta, QStringLiteral("Deseja adicionar 8,00 ao estoque?")).answer(ui::No);
  // Called by hand because the test moves no real focus. A No here keeps the typed 8 in the box,
  // which is why btSalvarClick asks again.
  f.edEstoqueExit();
  EXPECT_EQ(inteiro(QStringLiteral("select quantidade from setor_estoque_material where id_empresa = 1")), 5);

  d.expectMessage(kPergunta, QStringLiteral("Deseja adicionar 8,00 ao estoque?")).answer(ui::Yes);
  f.btSalvarClick();
  // The result is 8 and not 5 + 8 = 13: the sector is first set to zero and then receives the
  // typed quantity.
  EXPECT_EQ(inteiro(QStringLiteral("select quantidade from setor_estoque_material where id_material = 1 and id_empresa = 1")), 8);
  EXPECT_EQ(inteiro(QStringLiteral("select quantidade from setor_estoque_material where id_material = 1 and id_empresa = 2")), 30);
  // Both lines can carry the same time when written in one transaction. The second sort key, tipo
  // descending, then puts ZERAR before ENTRADA and keeps the text stable.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(tipo || ' ' || qtde || ' ' || modulo, ', ' order by data, tipo desc)"
                                 " from historico_estoque where id_produto = 1")),
            QStringLiteral("ZERAR 0 CAD. PRODUTO, ENTRADA 8 CAD. PRODUTO"));
  // Only the entry of 8 makes a stock movement. The reset appears in the history but not here.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws(' ', tipo_movimento, quantidade, id_setor), ', ')"
                                 " from movimentoestoque where id_material = 1")),
            QStringLiteral("E 8 1"));
  EXPECT_TRUE(f.Fechado());
}

TEST_F(ProdutoTest, AFailureInsideTheStockAdjustmentChangesNothing) {
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("CERVEJA"), 10, 5, 5);
  // The trigger fails on ENTRADA and lets ZERAR pass, so the adjustment breaks half way, after the
  // reset. The checks below therefore show that work already done is undone, not merely that
  // nothing had begun.
  ExecutaSQLTexto(QStringLiteral(
      "create function falha_historico() returns trigger language plpgsql as $$"
      " begin if new.tipo = 'ENTRADA' then raise exception 'falha no historico'; end if; return new; end $$;"
      " create trigger falha_historico before insert on historico_estoque for each row execute function falha_historico();"));
  // Dropping in a destructor also covers an ASSERT that leaves the test early. SetUp deletes rows
  // but not triggers, so one left behind would break later tests that write history. The trigger
  // goes first because it depends on the function. Declared before the forms, this object is
  // destroyed after them.
  struct Remove {
    ~Remove() { ExecutaSQLTexto(QStringLiteral("drop trigger falha_historico on historico_estoque; drop function falha_historico()")); }
  } remove;
  ScriptedDialogs d;
  TfrmCadProdutoLoja f(nullptr, 1);
  ASSERT_TRUE(f.edEstoque->typeText(QStringLiteral("12")));
  d.expectQuestion(QStringLiteral("Deseja adicionar 12,00 ao estoque?")).answer(ui::Yes);
  EXPECT_THROW(f.edEstoqueExit(), db::Error);
  EXPECT_EQ(inteiro(QStringLiteral("select quantidade from setor_estoque_material where id_material = 1")), 5);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_estoque")), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque")), 0);
  // The quantity kept in memory must match the rolled back database, or a second attempt would
  // start from a wrong figure.
  EXPECT_DOUBLE_EQ(f.FQuantidadeAtual, 5);
  // Still in Edit, so the user's changes are not lost and can be saved once the cause is gone.
  EXPECT_EQ(f.qrDetalhe->State(), db::DataSetState::Edit);

  // A new product is written with its sector row and history line, or not at all.
  TfrmCadProdutoLoja g(nullptr, 0);
  g.FormShow();
  g.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("CERVEJA PRETA"));
  g.Campo(QStringLiteral("cat_001")).setAsInteger(1);
  g.Campo(QStringLiteral("mat_008")).setAsFloat(9);
  // The trigger is still in place and the creation writes an ENTRADA line, so this save fails at
  // its history step.
  EXPECT_THROW(g.btSalvarClick(), db::Error);
  EXPECT_EQ(g.qrDetalhe->State(), db::DataSetState::Insert);
  // The one product and the one stock row are those of CERVEJA; nothing of CERVEJA PRETA may
  // remain.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais")), 1);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from setor_estoque_material")), 1);
}

TEST_F(ProdutoTest, TheShopChecksTheRecordWhenTheAdjustmentReReadsIt) {
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("FEIJAO"), 10, 5, 5);
  ScriptedDialogs d;
  TfrmCadProdutoLoja f(nullptr, 1);
  ASSERT_TRUE(f.edDescricao->typeText(QString()));
  // An empty description passes the field's commit. It is refused later, when the adjustment reads
  // the record again.
  f.edDescricao->commit();
  ASSERT_TRUE(f.edEstoque->typeText(QStringLiteral("7")));
  d.expectQuestion(QStringLiteral("Deseja adicionar 7,00 ao estoque?")).answer(ui::Yes);
  d.expectMessage(kAtencao, QStringLiteral("Favor informar a Descrição."));
  EXPECT_THROW(f.edEstoqueExit(), ui::AbortException);
  // The stock is already stored as 7 when the description check throws, so the exception does not
  // undo it. This differs from a failure inside the adjustment, which leaves the old quantity. The
  // emptied name did not reach the table.
  EXPECT_EQ(inteiro(QStringLiteral("select quantidade from setor_estoque_material where id_material = 1")), 7);
  EXPECT_EQ(texto(QStringLiteral("select mat_003 from materiais where mat_001 = 1")), QStringLiteral("FEIJAO"));
  EXPECT_EQ(f.qrDetalhe->State(), db::DataSetState::Edit);
  // The validation flag has to survive the aborted check.
  EXPECT_TRUE(f.FValidacao);
}

TEST_F(ProdutoTest, ANewProductStartsWithTheTypedStockWhetherOrNotASectorRowIsLeft) {
  for (bool linhaDeixada : {false, true}) {
    SCOPED_TRACE(linhaDeixada);
    ExecutaSQLTexto(QStringLiteral("delete from materiais; delete from setor_estoque_material; delete from historico_estoque"));
    // The leftover row holds 99 for an id that no longer has a product. Since the new product gets
    // id 1 again, it meets this row when it is saved.
    if (linhaDeixada)
      ExecutaSQLTexto(QStringLiteral("insert into setor_estoque_material values (1, 1, 1, 99)"));
    TfrmCadProdutoLoja f(nullptr, 0);
    f.FormShow();
    f.Campo(QStringLiteral("mat_003")).setAsString(QStringLiteral("ARROZ"));
    f.Campo(QStringLiteral("cat_001")).setAsInteger(1);
    f.Campo(QStringLiteral("mat_008")).setAsFloat(20);
    ASSERT_TRUE(f.edEstoque->typeText(QStringLiteral("12")));
    f.edEstoqueExit();  // no question for a new product
    f.btSalvarClick();
    // string_agg joins all rows of the product, so a second row would show as "99,12". The plain
    // "12" proves the old row was reused and its quantity replaced.
    EXPECT_EQ(texto(QStringLiteral("select string_agg(quantidade::text, ',') from setor_estoque_material where id_material = 1")),
              QStringLiteral("12"));
    EXPECT_EQ(texto(QStringLiteral("select tipo || ' ' || qtde from historico_estoque where id_produto = 1")),
              QStringLiteral("ENTRADA 12"));
    // The opening stock of a new product goes to the history alone; only an adjustment of an
    // existing product writes a movement.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque")), 0);
  }
}

// ---------------------------------------------------------------- situation, delete or inactivate

TEST_F(ProdutoTest, TheSituationBoxAsksOnlyBeforeInactivating) {
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("SUCO"));
  // The helper inserts products as active (4), so the inactive state (3) is set here.
  ExecutaSQLTexto(QStringLiteral("update materiais set sit_001 = 3 where mat_001 = 1"));
  ScriptedDialogs d;
  TfrmDetalheProduto f(nullptr, 1);
  EXPECT_EQ(f.ckSituacao->text(), QStringLiteral("Produto Inativo"));
  EXPECT_FALSE(f.ckSituacao->isChecked());
  // setChecked does not emit clicked, so the handler is called by hand after it, in the order a
  // real click would give: first the new tick, then the handler.
  f.ckSituacao->setChecked(true);
  f.ckSituacaoClick();  // no question
  EXPECT_EQ(f.Campo(QStringLiteral("sit_001")).AsInteger(), 4);
  EXPECT_EQ(f.ckSituacao->text(), QStringLiteral("Produto Ativo"));

  const QString pergunta =
      QStringLiteral("Deseja realmente inativar o produto? Se inativar não será possível fazer venda nesse produto.");
  d.expectMessage(kAtencao, pergunta).answer(ui::No);
  f.ckSituacao->setChecked(false);
  f.ckSituacaoClick();
  // Answering No puts the tick back, so the box and the field agree again.
  EXPECT_TRUE(f.ckSituacao->isChecked());
  EXPECT_EQ(f.Campo(QStringLiteral("sit_001")).AsInteger(), 4);
  d.expectMessage(kAtencao, pergunta).answer(ui::Yes);
  f.ckSituacao->setChecked(false);
  f.ckSituacaoClick();
  EXPECT_FALSE(f.ckSituacao->isChecked());
  EXPECT_EQ(f.ckSituacao->text(), QStringLiteral("Produto Inativo"));
}

TEST_F(ProdutoTest, DeleteOrInactivateAndTheRecordIsClosedWhateverTheAnswers) {
  const QString excluir = QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita");
  const QString inativar = QStringLiteral("Erro ao excluir o registro. A exclusão não é possível caso o item já tenha sido "
                                          "usado no sistema. Gostaria de inativar o item?");
  // A sold product has a vendaitem row, which prevents its deletion and leads to the second
  // question. Answering Yes there stores situation 3; answering No leaves the product active at 4.
  struct Caso {
    const char* nome;
    bool vendido;
    int respostaExcluir, respostaInativar;  // 0: not asked
    QString depois;                          // sit_001 afterwards, empty: deleted
  } casos[] = {{"não usado, sim", false, ui::Yes, 0, QString()},
               {"não usado, não", false, ui::No, 0, QStringLiteral("4")},
               {"vendido, inativar", true, ui::Yes, ui::Yes, QStringLiteral("3")},
               {"vendido, não inativar", true, ui::Yes, ui::No, QStringLiteral("4")}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutaSQLTexto(QStringLiteral("delete from materiais; delete from vendaitem"));
    inserirProduto(1, QStringLiteral("1"), QStringLiteral("SUCO"));
    if (c.vendido) ExecutaSQLTexto(QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, mat_001) values (1, 1, 1, 1)"));
    ScriptedDialogs d;
    d.expectMessage(kAtencao, excluir).answer(c.respostaExcluir);
    // When no second question is due, none is registered, so one that appeared would be
    // unexpected.
    if (c.respostaInativar) d.expectMessage(kAtencao, inativar).answer(c.respostaInativar);
    TfrmDetalheProduto f(nullptr, 1);
    // The form opens an existing product in edit mode. Cancelling goes back to browsing, where the
    // delete button is enabled.
    f.btCancelarClick();  // browsing
    EXPECT_TRUE(f.btExcluir->isEnabled());
    f.btExcluirClick();
    // For a deleted product the query finds no row and texto gives an empty string, which matches
    // the empty depois.
    EXPECT_EQ(texto(QStringLiteral("select sit_001::text from materiais where mat_001 = 1")), c.depois);
    // The record is closed in all four cases, even after a No, and leaves only the new button
    // usable.
    EXPECT_FALSE(f.qrDetalhe->Active());
    EXPECT_TRUE(f.btNovo->isEnabled());
    EXPECT_FALSE(f.btEditar->isEnabled());
    EXPECT_FALSE(f.btExcluir->isEnabled());
    EXPECT_FALSE(f.btSalvar->isEnabled());
  }
}

// ---------------------------------------------------------------- import mode

TEST_F(ProdutoTest, ImportModeFillsTheNewProductAndReturnsItsCode) {
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("PRIMEIRO"));
  for (bool varejo : {false, true}) {
    SCOPED_TRACE(varejo);
    std::unique_ptr<TfrmCadastroProdutoBase> f;
    if (varejo)
      f = std::make_unique<TfrmCadProdutoLoja>(nullptr, 0);
    else
      f = std::make_unique<TfrmDetalheProduto>(nullptr, 0);
    // The import fields belong to the record class beneath the form, so they are filled through
    // that type, as code with no form would do.
    TRegistroProduto& r = *f;
    const int novo = r.qrDetalhe->FieldByName(QStringLiteral("mat_001")).AsInteger();  // known before the form shows
    // All import values must be in place before FormShow, which copies them into the new record.
    r.ModoImportacao = true;
    // The product of the first pass stays in the table, so the second needs another code and name
    // or the duplicate checks would refuse it.
    r.ImpEan = varejo ? QStringLiteral("7890000000002") : QStringLiteral("7890000000001");
    r.ImpNome = varejo ? QStringLiteral("AGUA COM GAS") : QStringLiteral("AGUA MINERAL");
    r.ImpNcm = QStringLiteral("22011000");
    r.ImpCest = QStringLiteral("0300100");
    r.ImpCst = QStringLiteral("60");
    r.ImpCsosn = QStringLiteral("500");
    r.ImpCstPis = QStringLiteral("49");
    r.ImpCstCof = QStringLiteral("49");
    r.ImpCFOP = QStringLiteral("5405");
    r.ImpVlrCusto = 1.5;
    r.ImpVlrVenda = 3;
    r.ImpAliqIcms = 18;
    f->FormShow();
    // The category is not among the import values and still has to be chosen by hand.
    f->Campo(QStringLiteral("cat_001")).setAsInteger(1);
    f->btSalvarClick();
    EXPECT_EQ(r.ImpCodProdutoGerado, novo);
    EXPECT_EQ(r.qrDetalhe->FieldByName(QStringLiteral("mat_003")).AsString(), r.ImpNome);
    // orm_codigo is wrapped in coalesce because concat_ws would drop a null and shift the rest of
    // the text. The restaurant stores 1 and the shop leaves it null, shown as -1.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', mat_004, mat_003, uni_001, mat_012, mat_008, ncm, cest,"
                                   " coalesce(orm_codigo, -1), cst_consumidor, cso_codigo, pis_codigo_saida, cof_codigo_saida,"
                                   " cfop_consumidor, icms) from materiais where mat_001 = %1")
                        .arg(novo)),
              QStringLiteral("%1|%2|1|1.5|3.000|22011000|0300100|%3|60|500|49|49|5405|18")
                  .arg(r.ImpEan, r.ImpNome, varejo ? QStringLiteral("-1") : QStringLiteral("1")));
  }
}

TEST_F(ProdutoTest, ImportModeLeavesAnEanOfAnotherProductOutAndGivesItBackWhenEmptied) {
  inserirProduto(1, QStringLiteral("7890000000001"), QStringLiteral("AGUA"));
  ScriptedDialogs d;
  TfrmDetalheProduto f(nullptr, 0);
  f.ModoImportacao = true;
  f.ImpEan = QStringLiteral("7890000000001");
  f.ImpNome = QStringLiteral("AGUA MINERAL");
  d.expectMessage(kAtencao, QStringLiteral("Este código já foi cadastrado para o produto: \r\n1 - AGUA"));
  f.FormShow();
  EXPECT_TRUE(f.Campo(QStringLiteral("mat_004")).IsNull());
  // The generated id stays 0 until a save succeeds, so the caller can tell that no product was
  // created.
  EXPECT_EQ(f.ImpCodProdutoGerado, 0);
  // An emptied name takes the invoice's again on leaving the field.
  ASSERT_TRUE(f.edDescricao->typeText(QString()));
  // Also called by hand, as leaving the field is what brings the import name back.
  f.edDescricaoExit();
  EXPECT_EQ(f.Campo(QStringLiteral("mat_003")).AsString(), QStringLiteral("AGUA MINERAL"));
}

// ---------------------------------------------------------------- access, picture, quick-add and search buttons

TEST_F(ProdutoTest, WithoutTheProductRightNothingOpens) {
  ExecutaSQLTexto(QStringLiteral("insert into usuarios (usu_001, usu_002, usu_003, b_acesso_produtos) values (8, 'JOAO', 'joao', false)"));
  Projeto.iUsuario = 8;
  // The message takes the login name from here, not from the row just inserted, so both are set.
  Projeto.sUsuario = QStringLiteral("JOAO");
  ScriptedDialogs d;
  // One refusal for each of the three objects below. The check sits in the constructors, so the
  // exception comes before any object exists.
  d.expectMessage(kAtencao, QStringLiteral("Acesso negado para o usuário JOAO!")).times(3);
  EXPECT_THROW(TfrmDetalheProduto(nullptr, 0), ui::AbortException);
  EXPECT_THROW(TfrmCadProdutoLoja(nullptr, 0), ui::AbortException);
  // The copying tools use the record without a form: the same check.
  EXPECT_THROW(TRegistroProduto(RamoProduto::Restaurante, 1), ui::AbortException);
}

TEST_F(ProdutoTest, AChosenPictureIsCopiedIntoTheImagesFolder) {
  inserirProduto(1, QStringLiteral("1"), QStringLiteral("SABONETE"));
  QDir(programDir()).mkpath(QStringLiteral("origem"));
  QDir(programDir()).mkpath(QStringLiteral("Imagens"));
  const QString origem = programDir() + QStringLiteral("/origem/sabonete.png");
  const QString copia = programDir() + QStringLiteral("/Imagens/sabonete.png");
  // The folder already holds a file with the same name and other content. QFile::copy does not
  // overwrite an existing target, so finding "novo" in the copy proves the old file was replaced.
  // The contents are not real images; only the bytes are compared.
  for (auto [arquivo, conteudo] : {std::pair{origem, QByteArray("novo")}, std::pair{copia, QByteArray("velho")}}) {
    QFile a(arquivo);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(conteudo);
  }
  ScriptedDialogs d;
  d.expectFile().answer(origem);
  TfrmCadProdutoLoja f(nullptr, 1);
  f.btSelecionarImagemClick();
  QFile c(copia);
  ASSERT_TRUE(c.open(QIODevice::ReadOnly));
  EXPECT_EQ(c.readAll(), QByteArray("novo"));
  // The record keeps the path of the copy, so the product does not depend on the original file
  // staying where it was.
  EXPECT_EQ(f.Campo(QStringLiteral("arquivo_img")).AsString(), copia);
  f.btSalvarClick();
  EXPECT_EQ(texto(QStringLiteral("select arquivo_img from materiais where mat_001 = 1")), copia);
}

TEST_F(ProdutoTest, QuickAddButtonsOpenTheRegistersAndTakeWhatWasSaved) {
  // With no suppliers left, the one added below is expected to get id 1.
  ExecutaSQLTexto(QStringLiteral("delete from fornecedor"));
  TfrmDetalheProduto f(nullptr, 0);
  f.FormShow();
  // Runs for each modal dialog in place of the user: it fills the register that opened, saves it
  // and returns 1, the value of QDialog::Accepted. The cast to a reference throws if some other
  // kind of dialog appears.
  kvtest::ModalScript modal([](QDialog& dlg) {
    auto& cad = dynamic_cast<TfrmModeloCadastroSimples&>(dlg);
    if (auto* c = dynamic_cast<TfrmDetalheCategoria*>(&cad))
      c->qrCadastro->FieldByName(QStringLiteral("cat_002")).setAsString(QStringLiteral("LANCHES"));
    if (auto* s = dynamic_cast<TfrmDetalheFornecedor*>(&cad))
      s->qrCadastro->FieldByName(QStringLiteral("nome_fantasia")).setAsString(QStringLiteral("ATACADAO"));
    // The unit register is recognised by its field instead of its class. FindField gives null when
    // the field is missing, so categories and suppliers pass by.
    if (cad.qrCadastro->FindField(QStringLiteral("uni_002"))) {
      cad.qrCadastro->FieldByName(QStringLiteral("uni_002")).setAsString(QStringLiteral("PACOTE"));
      cad.qrCadastro->FieldByName(QStringLiteral("uni_003")).setAsString(QStringLiteral("PC"));
    }
    cad.btSalvarClick();
    return 1;
  });
  f.btIncluirCategoriaClick();
  f.btIncluirUnidadeClick();
  f.btIncluirFornecedorClick();
  EXPECT_EQ(modal.shown(), (QStringList{QStringLiteral("TfrmDetalheCategoria"), QStringLiteral("TfrmDetalheUnidade"),
                                        QStringLiteral("TfrmDetalheFornecedor")}));
  EXPECT_EQ(f.qrCategorias->RecordCount(), 3);  // GERAL, DESCONHECIDO and the new one
  // The list text joins the abbreviation (uni_003) and the name (uni_002). Finding it shows that
  // the list was read again after the save.
  EXPECT_TRUE(f.qrUnidades->Locate(QStringLiteral("descricao"), QStringLiteral("PC - PACOTE")));
  // The new supplier is also chosen in the product, with both its id and its name.
  EXPECT_EQ(f.Campo(QStringLiteral("id_fornecedor")).AsInteger(), 1);
  EXPECT_EQ(f.Campo(QStringLiteral("nome_fantasia")).AsString(), QStringLiteral("ATACADAO"));

  // Not editing: nothing opens.
  f.btCancelarClick();
  f.btIncluirCategoriaClick();
  // The count stays at the three dialogs from before, so the click after cancelling opened
  // nothing.
  EXPECT_EQ(modal.shown().size(), 3);
}

TEST_F(ProdutoTest, TheNcmSearchWritesThePickedRowAndRunsTheRule) {
  TfrmCadProdutoLoja f(nullptr, 0);
  kvtest::ModalScript modal([](QDialog& dlg) {
    auto& busca = dynamic_cast<TfrmBuscaRegistro&>(dlg);
    // Moves the search to the wanted row, as a user would by selecting it; confirming then takes
    // the current row.
    EXPECT_TRUE(busca.qrBusca->Locate(QStringLiteral("ncm"), QStringLiteral("22021000")));
    busca.btConfirmaClick();
    return 1;
  });
  f.btPesquisarNcmClick();
  EXPECT_EQ(f.Campo(QStringLiteral("ncm")).AsString(), QStringLiteral("22021000"));
  // The CEST was neither typed nor picked, so it shows that writing the NCM from the search runs
  // the same lookup as typing it.
  EXPECT_EQ(f.Campo(QStringLiteral("cest")).AsString(), QStringLiteral("0301000"));
}

}  // namespace
