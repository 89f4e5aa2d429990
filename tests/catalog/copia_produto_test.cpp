// New products from an existing one against the real server: the variant of a
// grid product and the duplicate, with their technical sheet and stock row, the
// code rules, the refusals, and one transaction for the whole copy.
#include <gtest/gtest.h>

#include "catalog/TfrmProdutoDuplicar.h"
#include "catalog/TfrmProdutoGrade.h"
#include "platform/app/Clock.h"
#include "platform/db/Errors.h"
#include "ferramentas_apoio.h"
#include "shell/SqlHelpers.h"

namespace {

using kvtest::inteiro;
using kvtest::texto;

const QString kAtencao = QStringLiteral("Atenção");

// Fixture with a fully filled parent (10), a plain product (11) and a product 12 of another
// company. The highest id in company 1 is 11, so a copy takes 12, an id that company 2 already
// uses: ids are unique only within a company.
class CopiaProdutoTest : public kvtest::FerramentaProdutoTest {
 protected:
  void SetUp() override {
    FerramentaProdutoTest::SetUp();
    // Dropping falhar and its function with cascade also removes the failing trigger, so a test
    // that stopped halfway cannot break the next one. The sheet line (10, 2, 4, 9) is company 2's
    // and must not follow a copy. Movements and history are emptied because a test expects them to
    // stay at zero.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; delete from setor_estoque_material; delete from materiais_composicao;"
        " drop table if exists falhar cascade; drop function if exists falha_estoque() cascade;"
        " delete from setor_estoque where id_setor = 2; delete from usuarios where usu_001 = 2;"
        " delete from movimentoestoque; delete from historico_estoque; update empresas set ramo_atividade = 0;"
        " insert into setor_estoque (id_setor, id_empresa, descricao, id_situacao) values (2, 1, 'BAR', 4);"
        // The parent: sector 2, a credit and a wholesale price, a margin, fiscal data and three sheet lines.
        " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, mat_012, mat_018, valor_tabela2,"
        "   valor_atacado, cat_001, uni_001, id_setor, sit_001, ncm, cest, cfop_consumidor, trabalha_grade, mtp_001,"
        "   discriminacao, tipo_producao)"
        " values (10, 1, 'Camiseta', '7891', 50, 20, 150, 55, 45, 1, 1, 2, 4, '61091000', '2806400', '5102', true,"
        "   null, 'P', 'P'),"
        "  (11, 1, 'BONÉ', '11', 30, 10, 200, 0, 0, 1, 1, 1, 4, null, null, null, false, 2, null, 'P'),"
        // Another company's products: one with the id the copies will take.
        "  (12, 2, 'OUTRA EMPRESA', '12', 1, 1, 0, 0, 0, 1, 1, 1, 4, null, null, null, false, 1, null, 'P');"
        " insert into materiais_composicao (id_material, id_empresa, id_composicao, quantidade) values"
        "  (10, 1, 1, 0.2), (10, 1, 2, 1.5), (10, 1, 3, 3), (10, 2, 4, 9);"
        " insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (10, 2, 1, 7);"));
  }
  // An empty function takes away the fixed time, so the clock set by the duplicate test does not
  // reach later tests.
  void TearDown() override {
    app::setClock({});
    FerramentaProdutoTest::TearDown();
  }
};

// ---------------------------------------------------------------- variants

TEST_F(CopiaProdutoTest, AVariantCopiesTheParentWithItsSheetAndStockRowAndPointsBackToIt) {
  TfrmProdutoGrade f(nullptr, 10);
  f.FormShow();
  EXPECT_EQ(f.edCodigo->text(), QStringLiteral("12"));  // the session company's next code
  EXPECT_FALSE(f.edCodigo->isEnabled());
  // The parent is stored as 'Camiseta'; the form offers the name in capitals.
  EXPECT_EQ(f.edDescricao->text(), QStringLiteral("CAMISETA"));
  EXPECT_DOUBLE_EQ(f.edValorVenda->value(), 50);
  // Each value typed differs from the parent's, so the checks below can tell what came from the
  // form (52.5 instead of 50, 4.25 in stock instead of 7) from what was copied.
  f.edDescricao->setText(QStringLiteral("CAMISETA AZUL M"));
  f.edValorVenda->setValue(52.5);
  f.edQtdeEstoque->setValue(4.25);
  f.edtDiscriminacao->setText(QStringLiteral("AZUL M"));
  f.btConfirmaClick();
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(f.IdProdutoGerado, 12);

  // The copy with the form's values; margin, credit and wholesale price cleared, the unit of measure type set.
  EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', mat_003, mat_004, mat_008::float8, mat_012, mat_018, valor_tabela2,"
                                 " valor_atacado, discriminacao, produto_grade_pk, ncm, cest, cfop_consumidor, id_setor,"
                                 " trabalha_grade, mtp_001, usu_001_1, dat_001_1 is not null)"
                                 " from materiais where mat_001 = 12 and emp_001 = 1")),
            QStringLiteral("CAMISETA AZUL M|12|52.5|20|0|0|0|AZUL M|10|61091000|2806400|5102|2|t|1|1|t"));
  EXPECT_EQ(texto(QStringLiteral("select string_agg(id_composicao || ':' || quantidade, ',' order by id_composicao)"
                                 " from materiais_composicao where id_material = 12 and id_empresa = 1")),
            QStringLiteral("1:0.2,2:1.5,3:3"));
  // The row goes to the parent's sector 2 but holds the quantity typed, not the parent's 7.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(id_setor || ':' || quantidade, ',') from setor_estoque_material"
                                 " where id_material = 12 and id_empresa = 1")),
            QStringLiteral("2:4.25"));
  // No movement and no history line for the initial stock; the other company's product 12 untouched.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque")), 0);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_estoque")), 0);
  EXPECT_EQ(texto(QStringLiteral("select coalesce(produto_grade_pk::text, 'null') from materiais where mat_001 = 12 and emp_001 = 2")),
            QStringLiteral("null"));
  // The sheet lines must be written under the session company; a copy by material id alone would
  // bring company 2's line along.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_composicao where id_material = 12 and id_empresa = 2")), 0);
}

TEST_F(CopiaProdutoTest, AVariantWithNoStockStillGetsItsRowAndTheRefusalsKeepTheFormOpen) {
  // The next code is someone's barcode: the variant cannot be made here.
  ExecutaSQLTexto(QStringLiteral("update materiais set mat_004 = '12' where mat_001 = 11"));
  {
    TfrmProdutoGrade f(nullptr, 10);
    f.FormShow();
    // The expected message is registered before the click, since the dialog is answered while the
    // click is still running.
    dialogos_->expectMessage(kAtencao, QStringLiteral("Este código já foi cadastrado para o produto: \r\nBONÉ"));
    EXPECT_THROW(f.btConfirmaClick(), ui::AbortException);
    // Two spaces count as no description. The barcode conflict still stands, yet this message is
    // the one that appears, so the description is checked before the code.
    f.edDescricao->setText(QStringLiteral("  "));
    dialogos_->expectMessage(kAtencao, QStringLiteral("Descrição não informada!"));
    EXPECT_THROW(f.btConfirmaClick(), ui::AbortException);
    EXPECT_FALSE(f.Fechado());
    // Products 10 and 11 only: neither refusal wrote anything.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais where emp_001 = 1")), 2);
  }
  ExecutaSQLTexto(QStringLiteral("update materiais set mat_004 = '11' where mat_001 = 11"));
  TfrmProdutoGrade f(nullptr, 10);
  f.FormShow();
  f.btConfirmaClick();
  // The quantity was left untouched, so the row must exist with 0 rather than be missing.
  EXPECT_EQ(texto(QStringLiteral("select id_setor || ':' || quantidade from setor_estoque_material where id_material = 12")),
            QStringLiteral("2:0"));
}

// ---------------------------------------------------------------- duplicates

TEST_F(CopiaProdutoTest, ADuplicateTakesTheNextCodeOrPrefixesItWithTheTime) {
  // The prefix is the hour and the minute without leading zeros, placed before the next code: 9:07
  // and 12 give 9712, 14:05 and 12 give 14512.
  struct Caso {
    const char* nome;
    const char* barras;  // barcodes given to product 11 and to a third product (empty: none)
    const char* terceiro;
    QTime hora;
    QString codigo;  // empty: refused
  } casos[] = {
      {"livre", "11", "", QTime(14, 5), QStringLiteral("12")},
      {"próximo tomado às 9:07", "12", "", QTime(9, 7), QStringLiteral("9712")},
      {"às 14:05", "12", "", QTime(14, 5), QStringLiteral("14512")},
      {"prefixado também tomado", "12", "14512", QTime(14, 5), QString()},
  };
  // Removes the copy made by the previous case, so the next code is 12 again each time. Company
  // 2's product 12 stays.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutaSQLTexto(QStringLiteral("delete from materiais where emp_001 = 1 and mat_001 not in (10, 11);"
                                   " delete from setor_estoque_material where id_material <> 10;"
                                   " delete from materiais_composicao where id_material <> 10;"));
    // With barcode 11 the code 12 is free; with barcode 12 product 11 already holds it and the
    // duplicate needs the prefix.
    ExecutarSQLParametros(QStringLiteral("update materiais set mat_004 = :c where mat_001 = 11"), QVariant(QString::fromUtf8(c.barras)));
    // The third product has id 5, below 11, so it does not move the next code; only its barcode
    // gets in the way.
    if (*c.terceiro)
      ExecutarSQLParametros(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor, sit_001)"
                                           " values (5, 1, 'TERCEIRO', :c, 1, 4)"),
                            QVariant(QString::fromUtf8(c.terceiro)));
    // The hour is captured by value because the clock keeps the function beyond this pass of the
    // loop.
    app::setClock([h = c.hora] { return QDateTime(QDate(2026, 3, 2), h); });
    TfrmProdutoDuplicar f(nullptr, 10);
    f.FormShow();
    EXPECT_EQ(f.edDescricao->text(), QStringLiteral("CAMISETA"));
    // The credit price is loaded even though its field is hidden, and the copy keeps it, as the 55
    // in the query below shows.
    EXPECT_DOUBLE_EQ(f.edValorVenda2->value(), 55);
    EXPECT_TRUE(f.edValorVenda2->isHidden());  // a restaurant has no credit price here
    f.edDescricao->setText(QStringLiteral("CAMISETA GOLA V"));
    if (c.codigo.isEmpty()) {
      // The prefix is tried once. When 14512 is taken too, the form refuses, names the product
      // that holds it and leaves the prefixed code in the field.
      dialogos_->expectMessage(kAtencao, QStringLiteral("Este código já foi cadastrado para o produto: \r\nTERCEIRO"));
      EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
      EXPECT_EQ(f.edCodigo->text(), QStringLiteral("14512"));
      EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais where mat_003 = 'CAMISETA GOLA V'")), 0);
      continue;
    }
    f.btConfirmarClick();
    EXPECT_TRUE(f.Fechado());
    // Only the barcode takes the prefix; the id stays 12. Unlike a variant, a duplicate keeps the
    // credit price and has no parent. concat_ws leaves nulls out, so coalesce turns the missing
    // parent into a visible 0.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', mat_001, mat_004, mat_008::float8, mat_012, mat_018, valor_tabela2,"
                                   " valor_atacado, discriminacao, coalesce(produto_grade_pk, 0), id_setor)"
                                   " from materiais where emp_001 = 1 and mat_003 = 'CAMISETA GOLA V'")),
              QStringLiteral("%1|%2|50|20|0|55|0|P|0|2").arg(*c.terceiro ? 13 : 12).arg(c.codigo));
    // Joins on both id and company, because material 12 alone could also mean company 2's product.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_composicao m join materiais p on p.mat_001 = m.id_material"
                                     " and p.emp_001 = m.id_empresa where p.mat_003 = 'CAMISETA GOLA V'")),
              3);
    // A duplicate starts with an empty stock row in the parent's sector, whatever the parent has
    // in stock.
    EXPECT_EQ(texto(QStringLiteral("select s.id_setor || ':' || s.quantidade from setor_estoque_material s"
                                   " join materiais p on p.mat_001 = s.id_material and p.emp_001 = s.id_empresa"
                                   " where p.mat_003 = 'CAMISETA GOLA V'")),
              QStringLiteral("2:0"));
  }
}

TEST_F(CopiaProdutoTest, ADuplicateIntoAnExistingNameIsRefusedAndAShopSetsTheCreditPrice) {
  {
    TfrmProdutoDuplicar f(nullptr, 10);
    f.FormShow();
    f.edDescricao->setText(QStringLiteral("BONÉ"));
    dialogos_->expectMessage(kAtencao, QStringLiteral("Já existe um produto cadastrado com este nome, verifique..."));
    EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
    // The cursor stands after the four letters of BONÉ, ready for the name to be corrected.
    EXPECT_EQ(f.edDescricao->cursorPosition(), 4);
    EXPECT_FALSE(f.Fechado());
  }
  ExecutaSQLTexto(QStringLiteral("update empresas set ramo_atividade = 1 where emp_001 = 1"));
  TfrmProdutoDuplicar f(nullptr, 10);
  f.FormShow();
  EXPECT_FALSE(f.edValorVenda2->isHidden());
  f.edDescricao->setText(QStringLiteral("CAMISETA LISA"));
  f.edValorVenda2->setValue(60.1);
  f.btConfirmarClick();
  // The cast to float8 drops any trailing zeros of the stored number, so the text compared is 60.1
  // whatever the column's scale.
  EXPECT_EQ(texto(QStringLiteral("select valor_tabela2::float8::text from materiais where mat_001 = 12 and emp_001 = 1")),
            QStringLiteral("60.1"));
}

TEST_F(CopiaProdutoTest, AFailureAfterTheInsertLeavesNoProductAndASecondTryWorks) {
  // The stock row, the last step, fails once.
  ExecutaSQLTexto(QStringLiteral(
      "create table falhar (n int); insert into falhar values (1);"
      " create function falha_estoque() returns trigger language plpgsql as $$"
      " begin if exists (select 1 from falhar) then raise exception 'falha no estoque'; end if; return new; end $$;"
      " create trigger tg_falha before insert on setor_estoque_material for each row execute function falha_estoque();"));
  // Both forms run the same script through their common base, and the second pass relies on the
  // cleanup at the end of the first.
  for (const char* forma : {"variante", "duplicado"}) {
    SCOPED_TRACE(forma);
    std::unique_ptr<TfrmCopiaProduto> f;
    if (QLatin1String(forma) == QLatin1String("variante"))
      f = std::make_unique<TfrmProdutoGrade>(nullptr, 10);
    else
      f = std::make_unique<TfrmProdutoDuplicar>(nullptr, 10);
    f->FormShow();
    f->edDescricao->setText(QStringLiteral("CAMISETA NOVA"));
    // The two forms name their confirm handler differently and the test holds only a base pointer,
    // so the cast picks the right one.
    auto confirmar = [&] {
      if (auto* g = dynamic_cast<TfrmProdutoGrade*>(f.get()))
        g->btConfirmaClick();
      else
        dynamic_cast<TfrmProdutoDuplicar&>(*f).btConfirmarClick();
    };
    // The trigger's exception must reach the caller as db::Error and leave the form open.
    EXPECT_THROW(confirmar(), db::Error);
    EXPECT_FALSE(f->Fechado());
    // The product and its sheet lines are written before the stock row, so counts of 2 and 0 show
    // that they were rolled back with it.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais where emp_001 = 1")), 2);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_composicao where id_material = 12")), 0);

    // With falhar empty the trigger lets the row through. The same form object is confirmed again,
    // so it must have kept its values and still be able to take code 12.
    ExecutaSQLTexto(QStringLiteral("delete from falhar"));
    confirmar();
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais where emp_001 = 1 and mat_001 = 12")), 1);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from materiais_composicao where id_material = 12")), 3);
    // Puts back the starting state for the other form: code 12 is free again and the row in falhar
    // makes its first try fail.
    ExecutaSQLTexto(QStringLiteral("delete from materiais where mat_001 = 12 and emp_001 = 1;"
                                   " delete from materiais_composicao where id_material = 12;"
                                   " delete from setor_estoque_material where id_material = 12; insert into falhar values (1);"));
  }
}

TEST_F(CopiaProdutoTest, TheSourceMustBeTheSessionCompanysAndTheUserNeedsTheProductRight) {
  // Registered before the form is built, because the constructor itself refuses.
  dialogos_->expectMessage(kAtencao, QStringLiteral("Produto não encontrado!"));
  EXPECT_THROW(TfrmProdutoDuplicar(nullptr, 12), ui::AbortException);  // company 2's
  // User 2 exists and is active but lacks the product right. Product 10 is a valid source, so the
  // right is what stops the form here.
  Projeto.iUsuario = 2;
  Projeto.sUsuario = QStringLiteral("CAIXA");
  ExecutaSQLTexto(QStringLiteral("insert into usuarios (usu_001, usu_002, sit_001, b_acesso_produtos) values (2, 'CAIXA', 4, false)"));
  dialogos_->expectMessage(kAtencao).containing(QStringLiteral("Acesso negado"));
  EXPECT_THROW(TfrmProdutoGrade(nullptr, 10), ui::AbortException);
}

}  // namespace
