// The add-on, promotion and ingredient registers on the base forms, against the
// real server: add-ons per company with the code the sequence gave; the
// promotion form only after identification, its refusal of a zero discount and
// the sale's promotion lookup finding what it saved; ingredients with their
// defaults, their stock apart from the products' and the cost recalculation of
// the products that use them.
#include <gtest/gtest.h>

#include "consultas_apoio.h"
#include "catalog/Composicoes.h"
#include "catalog/Opcionais.h"
#include "catalog/Promocoes.h"
#include "catalog/RegistroFormularios.h"
#include "platform/ui/Dialogs.h"
#include "shell/Comissao.h"
#include "shell/Estoque.h"
#include "shell/Permissoes.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

using kvtest::inteiro;
using kvtest::decimal;
using kvtest::texto;

// Opens the add-on, promotion and ingredient forms on known rows and checks the outcome through
// SQL and through the shell functions that use the same data, such as DescontoPromocaoCategoria
// and LancarMovimentoEstoque. RegistrosVendaTest prepares the tables, and PromocaoTest builds on
// it with category 7, a fixed server clock and a scripted identification. The clock and the
// identification are set through free functions, so TearDown has to clear them before the next
// test. Forms are built directly with a record code, 0 meaning a new one, or by class name through
// CriarFormulario, which needs the registration done in SetUp.
const QString kAtencao = QStringLiteral("Atenção");

class RegistrosVendaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosCatalogo();
    // Sectors above 1 are removed and sector 2 is put back, so the tests can count on exactly two.
    // The company switch for recalculating product costs starts off; the cost test turns it on
    // itself.
    ExecutaSQLTexto(QStringLiteral(
        "delete from opcional; delete from promocao; delete from materiais; delete from materiais_composicao;"
        "delete from composicao; delete from setor_estoque_composicao; delete from setor_estoque_material;"
        "delete from movimentoestoque; delete from movimento_estoque_composicao;"
        "delete from setor_estoque where id_setor > 1;"
        "insert into setor_estoque (id_setor, id_empresa, descricao, id_situacao) values (2, 1, 'COZINHA', 4);"
        "update empresas set b_atualiza_custo_material_composicao = false;"));
  }
  // Empty callables take out the dialog and clock replacements. The identification replacement
  // captures the fixture, so it must not stay registered once the fixture is gone.
  void TearDown() override {
    DefinirDialogoIdentificacao({});
    setRelogioServidor({});
    DbTest::TearDown();
  }
};

// ----------------------------------------------------------------- add-ons

// The sequence also numbers the older product links, so it runs ahead of the
// company's highest code.
TEST_F(RegistrosVendaTest, AnAddOnTakesTheCodeTheSequenceGave) {
  // Company 1's highest code is 2 while the sequence stands at 40. The form therefore shows 3 (2 +
  // 1) before the save, and the stored row gets 41, the sequence's next value.
  ExecutaSQLTexto(QStringLiteral(
      "insert into opcional (id_opcional, descricao, valor, id_empresa, id_situacao) values"
      "  (1, 'BACON', 3, 1, 4), (2, 'CHEDDAR', 2.5, 1, 4), (7, 'DE OUTRA EMPRESA', 1, 2, 4);"
      "select setval('opcional_id_opcional_seq', 40);"));
  TfrmConsOpcionais lista(nullptr);
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 2);  // the session company's only

  // The script has to exist before btNovoClick, because the list opens the record form modally and
  // this function plays the user inside it.
  kvtest::ModalScript modal([](QDialog& dlg) {
    // The cast to a reference throws if the list opened any other form, so a wrong dialog cannot
    // go unnoticed.
    auto& f = dynamic_cast<TfrmDetalheOpcional&>(dlg);
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("id_opcional")).AsInteger(), 3);  // what is shown
    f.qrCadastro->FieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("OVO"));
    f.qrCadastro->FieldByName(QStringLiteral("valor")).setAsFloat(1.75);
    f.btSalvarClick();
    // The record reloaded is the stored one.
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("id_opcional")).AsInteger(), 41);
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("OVO"));
    return 1;
  });
  lista.btNovoClick();
  // The text reads code, price, company and situation. The test typed only the description and the
  // price, so company 1 and situation 4 come from the form.
  EXPECT_EQ(texto(QStringLiteral("select id_opcional || ' ' || valor || ' ' || id_empresa || ' ' || id_situacao"
                                 " from opcional where descricao = 'OVO'")),
            QStringLiteral("41 1.75 1 4"));
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 3);
  // Finding code 41 shows that the list was read again after the dialog closed, without a separate
  // refresh here.
  EXPECT_TRUE(lista.qrConsulta->Locate(QStringLiteral("id_opcional"), 41));
  EXPECT_EQ(lista.qrConsulta->FieldByName(QStringLiteral("staus_desc")).AsString(), QStringLiteral("ATIVO"));

  // Editing keeps the code; another company's add-on does not open.
  TfrmDetalheOpcional f(nullptr, 41);
  f.btEditarClick();
  f.qrCadastro->FieldByName(QStringLiteral("valor")).setAsFloat(2);
  f.btSalvarClick();
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select valor from opcional where id_opcional = 41")), 2);
  TfrmDetalheOpcional outra(nullptr, 7);
  // Code 7 does exist, but for company 2: the form opens with an empty dataset and raises no
  // error.
  EXPECT_TRUE(outra.qrCadastro->IsEmpty());
}

// ----------------------------------------------------------------- promotions

class PromocaoTest : public RegistrosVendaTest {
 protected:
  void SetUp() override {
    RegistrosVendaTest::SetUp();
    // The conflict clause lets the setup run whether or not the base data already has category 7.
    ExecutaSQLTexto(QStringLiteral(
        "insert into categoria (cat_001, emp_001, cat_002, sit_001) values (7, 1, 'PIZZAS', 4)"
        " on conflict do nothing;"));
    // Thursday on the server.
    setRelogioServidor([](db::Connection&) { return QDateTime(QDate(2026, 3, 12), QTime(20, 0)); });
  }
  // The identification dialog answers for the right asked.
  void identificacao(bool confirma) {
    // Notes which right was asked for, then answers with user 5 on success or 0 on refusal, so a
    // test can check both the question and its effect.
    DefinirDialogoIdentificacao([this, confirma](QWidget*, const QString& campo, int& id) {
      pedidos.append(campo);
      id = confirma ? 5 : 0;
      return confirma;
    });
  }
  QStringList pedidos;
};

TEST_F(PromocaoTest, WithoutIdentificationNoPromotionFormOpens) {
  identificacao(false);
  // The refusal comes out of the factory as an exception, so the caller never receives a form it
  // could show.
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmDetalhePromocao"), nullptr, {0}), ui::AbortException);
  EXPECT_EQ(pedidos, QStringList{QStringLiteral("b_acesso_promocao")});
  // Nor from the list: its "Novo" ends quietly.
  TfrmConsPromocao lista(nullptr);
  // This script should never run: the empty shown() list below proves that the click was stopped
  // before any dialog opened.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  EXPECT_THROW(lista.btNovoClick(), ui::AbortException);
  EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(PromocaoTest, ASavedPromotionIsWhatTheSaleFinds) {
  identificacao(true);
  ScriptedDialogs d;
  TfrmDetalhePromocao f(nullptr, 0);
  EXPECT_EQ(pedidos.size(), 1);
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("desc_situacao")).AsString(), QStringLiteral("ATIVA"));
  EXPECT_EQ(f.btAtivarPromocao->text(), QStringLiteral("Desativar promoção"));
  EXPECT_TRUE(f.btAtivarPromocao->isEnabled());
  // A reference to the form's own dataset. It stays usable after the save because closing the form
  // does not destroy f, which lives until the end of the test.
  auto& q = *f.qrCadastro;
  q.FieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("QUINTA DA PIZZA"));
  q.FieldByName(QStringLiteral("id_categoria")).setAsInteger(7);
  EXPECT_EQ(f.lbCategoria->text(), QStringLiteral("PIZZAS"));
  // The day and the table flag decide whether the lookup below finds the promotion: the clock is
  // fixed on 12 March 2026, a Thursday, and "M" asks for table sales.
  q.FieldByName(QStringLiteral("dia_qui")).setAsBoolean(true);
  q.FieldByName(QStringLiteral("tipo_mesa")).setAsBoolean(true);
  // Everything else is filled in at this point, so the zero discount is the only reason left for
  // the refusal.
  q.FieldByName(QStringLiteral("desconto")).setAsFloat(0);
  d.expectMessage(kAtencao, QStringLiteral("Informe o desconto da promoção!"));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from promocao")), 0);

  // The same form accepts the corrected value after the refusal; nothing typed earlier has to be
  // entered again.
  q.FieldByName(QStringLiteral("desconto")).setAsFloat(12.5);
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  double desconto = 0;
  EXPECT_TRUE(DescontoPromocaoCategoria(QStringLiteral("M"), 7, desconto));
  EXPECT_DOUBLE_EQ(desconto, 12.5);
  EXPECT_FALSE(DescontoPromocaoCategoria(QStringLiteral("D"), 7, desconto));  // not for delivery
  const int id = inteiro(QStringLiteral("select id_promocao from promocao"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("id_promocao")).AsInteger(), id);  // from the sequence, read back

  // Switched off, the sale no longer finds it.
  TfrmDetalhePromocao g(nullptr, id);
  // An existing promotion opens for reading, where the switch is disabled; on the new record above
  // it was enabled from the start.
  EXPECT_FALSE(g.btAtivarPromocao->isEnabled());
  EXPECT_EQ(g.lbCategoria->text(), QStringLiteral("PIZZAS"));
  // The mask affects the display only: the stored number is 12.5, shown with a decimal comma and
  // two places.
  EXPECT_EQ(g.qrCadastro->FieldByName(QStringLiteral("desconto")).DisplayText(), QStringLiteral("12,50 %"));
  g.btEditarClick();
  // Changes the record being edited and the button caption; the sale lookup is checked only after
  // the save has stored it.
  g.btAtivarPromocaoClick();
  EXPECT_EQ(g.btAtivarPromocao->text(), QStringLiteral("Ativar promoção"));
  EXPECT_EQ(g.qrCadastro->FieldByName(QStringLiteral("desc_situacao")).AsString(), QStringLiteral("INATIVO(A)"));
  g.btSalvarClick();
  EXPECT_FALSE(DescontoPromocaoCategoria(QStringLiteral("M"), 7, desconto));
}

TEST_F(PromocaoTest, ACategoryOfNoRecordIsCleared) {
  identificacao(true);
  TfrmDetalhePromocao f(nullptr, 0);
  // A valid category goes in first, so the field and the label both have something to lose when
  // 999 finds no record.
  f.qrCadastro->FieldByName(QStringLiteral("id_categoria")).setAsInteger(7);
  f.qrCadastro->FieldByName(QStringLiteral("id_categoria")).setAsInteger(999);
  EXPECT_TRUE(f.qrCadastro->FieldByName(QStringLiteral("id_categoria")).IsNull());
  EXPECT_TRUE(f.lbCategoria->text().isEmpty());
}

// ----------------------------------------------------------------- ingredients

TEST_F(RegistrosVendaTest, ANewIngredientTakesTheNextCodeAndItsDefaults) {
  // Company 1's highest code is 4, so the new ingredient gets 5; company 2's 9 does not count. The
  // stock row lists its values in table order: ingredient, sector, company, quantity.
  ExecutaSQLTexto(QStringLiteral(
      "insert into composicao (id_composicao, id_empresa, descricao, id_unidade, id_setor, id_situacao) values"
      "  (4, 1, 'SAL', 1, 1, 4), (9, 2, 'DE OUTRA EMPRESA', 1, 1, 4);"
      "insert into setor_estoque_composicao values (5, 1, 1, 8);"));
  TfrmDetalheComposicao f(nullptr, 0);
  // Called by hand because the test never displays the form.
  f.FormShow();
  auto& q = *f.qrCadastro;
  EXPECT_EQ(q.FieldByName(QStringLiteral("id_composicao")).AsInteger(), 5);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("rendimento")).AsFloat(), 100);
  EXPECT_TRUE(f.ckAtivo->isChecked());
  EXPECT_EQ(f.cbUnidade->count(), 3);  // "UN - UNIDADE" ...
  EXPECT_EQ(f.cbUnidade->itemText(2), QStringLiteral("UN - UNIDADE"));
  // Choosing a sector shows the ingredient's stock there (a leftover row of code 5), 0 where it has none,
  // with the decimal comma.
  ASSERT_EQ(f.cbSetor->count(), 2);
  // Asks keyAt which sector each entry stands for, so the check does not depend on the order of
  // the list.
  for (int i = 0; i < f.cbSetor->count(); ++i) {
    ASSERT_TRUE(f.cbSetor->choose(i));
    EXPECT_EQ(f.edEstoqueSetor->text(), f.cbSetor->keyAt(i).toInt() == 1 ? QStringLiteral("8,000") : QStringLiteral("0,000"));
  }
  q.FieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("FARINHA"));
  q.FieldByName(QStringLiteral("id_unidade")).setAsInteger(2);
  q.FieldByName(QStringLiteral("id_setor")).setAsInteger(2);
  // The negative cost is refused with the rest of the record complete, and the same form then
  // saves once the cost is 4.2.
  q.FieldByName(QStringLiteral("valor_custo")).setAsFloat(-1);
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("O valor de custo não pode ser negativo!"));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  q.FieldByName(QStringLiteral("valor_custo")).setAsFloat(4.2);
  f.btSalvarClick();
  // The last three values, 100, 4 and false, were never typed: they are the defaults for yield,
  // situation and integrado.
  EXPECT_EQ(texto(QStringLiteral("select descricao || ' ' || valor_custo || ' ' || id_unidade || ' ' || id_setor || ' ' ||"
                                 " rendimento || ' ' || id_situacao || ' ' || integrado from composicao"
                                 " where id_composicao = 5 and id_empresa = 1")),
            QStringLiteral("FARINHA 4.2 2 2 100 4 false"));
}

// Ingredient 5 and product 5 are different things: a sale of a pizza whose
// sheet holds ingredient 5 moves the ingredient, not the product.
TEST_F(RegistrosVendaTest, SellingAProductMovesItsIngredientsStockOnly) {
  // One pizza takes 0.25 of ingredient 5, so selling 2 takes 0.5 and leaves 10 - 0.5 = 9.5.
  // Product 5 shares the number and has its own stock of 12, which would drop if the two codes
  // were mixed up.
  ExecutaSQLTexto(QStringLiteral(
      "insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_unidade, id_setor, id_situacao)"
      "  values (5, 1, 'MUSSARELA', 30, 2, 2, 4);"
      "insert into materiais (mat_001, emp_001, mat_003, mat_008, cat_001, uni_001, id_setor, sit_001) values"
      "  (5, 1, 'REFRIGERANTE', 6, 1, 1, 1, 4), (6, 1, 'PIZZA', 50, 1, 1, 1, 4);"
      "insert into materiais_composicao (id_material, id_empresa, id_composicao, quantidade) values (6, 1, 5, 0.25);"
      "insert into setor_estoque_material values (5, 1, 1, 12);"
      "insert into setor_estoque_composicao values (5, 2, 1, 10);"));
  // The movement names sector 1, but the ingredient's stock sits in its own sector 2 and is taken
  // from there.
  LancarMovimentoEstoque(ConexaoPrincipal(), {.idMaterial = 6, .sTipoMovimento = QStringLiteral("S"),
                                              .sObservacao = QStringLiteral("MESA 4"), .dQuantidade = 2,
                                              .idVenda = 70, .bMovimentarComposicao = true, .idSetor = 1});
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select quantidade from setor_estoque_composicao where id_composicao = 5")), 9.5);
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select quantidade from setor_estoque_material where id_material = 5")), 12);
  // A stock of 12 alone could hide two movements that cancel out, so the movement table is checked
  // as well.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where id_material = 5")), 0);

  TfrmConsComposicao lista(nullptr);
  // Stops the test if the row is missing, since the stock read next comes from wherever the cursor
  // stands.
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("id_composicao"), 5));
  EXPECT_DOUBLE_EQ(lista.qrConsulta->FieldByName(QStringLiteral("estoque")).AsFloat(), 9.5);
  // Searching by code works on the list's own columns.
  lista.cbCampoFiltro->setCurrentIndex(0);
  lista.edBusca->setText(QStringLiteral("5"));
  lista.btPesquisarClick();
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 1);
  TfrmDetalheComposicao f(nullptr, 5);
  // Opening the record shows the stock of the ingredient's own sector at once, without choosing a
  // sector first.
  EXPECT_EQ(f.edEstoqueSetor->text(), QStringLiteral("9,500"));
}

TEST_F(RegistrosVendaTest, SavingANewCostRecomputesTheProductsWhenTheCompanyAsks) {
  // The pizza's stored sheet cost of 8.5 matches none of the costs its sheet gives here: 9.5 with
  // the cheese at 30, 12 at 40, 17 at 60. A recalculation at any of these steps would therefore be
  // visible.
  ExecutaSQLTexto(QStringLiteral(
      "insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_unidade, id_setor, id_situacao)"
      "  values (5, 1, 'MUSSARELA', 30, 2, 2, 4), (8, 1, 'MOLHO', 4, 2, 2, 4);"
      "insert into materiais (mat_001, emp_001, mat_003, mat_008, mat_012, mat_006, mat_018, cat_001, uni_001, sit_001)"
      "  values (5, 1, 'REFRIGERANTE', 6, 3, 0, 100, 1, 1, 4), (6, 1, 'PIZZA', 50, 5, 8.5, 0, 1, 1, 4);"
      "insert into materiais_composicao (id_material, id_empresa, id_composicao, quantidade) values"
      "  (6, 1, 5, 0.25), (6, 1, 8, 0.5);"));
  // Builds a new form on each call, so the second save starts from the stored record and works
  // under the company switch as it stands then.
  auto salvarCusto = [](double custo) {
    TfrmDetalheComposicao f(nullptr, 5);
    f.FormShow();
    f.btEditarClick();
    f.qrCadastro->FieldByName(QStringLiteral("valor_custo")).setAsFloat(custo);
    f.btSalvarClick();
  };
  salvarCusto(40);  // switch off: nothing recomputed
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select mat_006 from materiais where mat_001 = 6")), 8.5);

  // Has to be set before the next salvarCusto call, which is the one expected to recalculate.
  ExecutaSQLTexto(QStringLiteral("update empresas set b_atualiza_custo_material_composicao = true"));
  salvarCusto(60);
  // Sheet cost 0.25 x 60 + 0.5 x 4 = 17; margin 50 / (5 + 17) - 1.
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select mat_006 from materiais where mat_001 = 6")), 17);
  // The margin is stored as a percentage: 50 / 22 - 1 is about 1.2727, so roughly 127.27. The
  // tolerance allows for rounding in the division.
  EXPECT_NEAR(decimal(QStringLiteral("select mat_018 from materiais where mat_001 = 6")), (50.0 / 22 - 1) * 100, 1e-9);
  // Product 5 does not use the ingredient 5.
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select mat_018 from materiais where mat_001 = 5")), 100);
}

TEST_F(RegistrosVendaTest, TheListsAndRecordsOpenByClassName) {
  // TfrmDetalhePromocao asks for identification before it opens and this test registers no answer
  // for it, so its opening is covered by the PromocaoTest cases.
  for (const char* classe : {"TfrmConsOpcionais", "TfrmDetalheOpcional", "TfrmConsPromocao", "TfrmConsComposicao",
                             "TfrmDetalheComposicao"}) {
    SCOPED_TRACE(classe);
    auto f = CriarFormulario(QLatin1String(classe), nullptr, {0});
    ASSERT_TRUE(f);
  }
}

}  // namespace
