// The two tools that change many products at once against the real server: the
// price readjustment (its six types, rounding, refusals, row editor, one
// transaction) and the bulk fiscal update (only the chosen columns, only the
// listed products of the session company).
#include <gtest/gtest.h>

#include "catalog/FerramentasProduto.h"
#include "catalog/TfrmAtualizarFiscal.h"
#include "catalog/TfrmProdutoReajustePreco.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "platform/db/Errors.h"
#include "ferramentas_apoio.h"
#include "shell/SqlHelpers.h"

namespace {

using kvtest::inteiro;
using kvtest::texto;

const QString kAtencao = QStringLiteral("Atenção");

// Each product of the company as "id:price/cost/credit/margin", by id.
QString precos(int empresa = 1) {
  // The float8 cast drops trailing zeros, so a stored 22.00 prints as 22 and the expected strings
  // stay short. With the order by inside string_agg the text doesn't depend on the order in which
  // the rows are read.
  return texto(QStringLiteral("select string_agg(concat(mat_001, ':', mat_008::float8, '/', mat_012::float8, '/',"
                              " valor_tabela2::float8, '/', mat_018::float8), ' ' order by mat_001)"
                              " from materiais where emp_001 = %1")
                   .arg(empresa));
}

// Fixture that gives each test the same five products. AGUA has every price and fiscal column
// filled, BOLO has no cost, credit price or fiscal codes, CAFE has small prices, SUCO ANTIGO is
// the inactive one, and company 2 owns a product with the same id and code as AGUA.
class FerramentasLoteTest : public kvtest::FerramentaProdutoTest {
 protected:
  void SetUp() override {
    FerramentaProdutoTest::SetUp();
    // Runs after the base SetUp and rebuilds the rows instead of relying on what an earlier test
    // left. Dropping falha_materiais with cascade also removes the trigger tg_falha that depends
    // on it; if the trigger stayed, any later update of product 3 would raise its error.
    ExecutaSQLTexto(QStringLiteral(
        "delete from materiais; update empresas set ramo_atividade = 0;"
        " drop function if exists falha_materiais() cascade;"
        " delete from categoria where cat_001 > 1;"
        " insert into categoria (cat_001, emp_001, cat_002, sit_001) values (3, 1, 'BEBIDAS', 4);"
        " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, mat_012, valor_tabela2, mat_018, cat_001,"
        "   uni_001, id_setor, sit_001, ncm, cest, orm_codigo, cst_consumidor, cso_codigo, pis_codigo_saida,"
        "   cof_codigo_saida, icms, pis, cofins, cfop_consumidor)"
        " values (1, 1, 'AGUA', '100', 20, 10, 25, 50, 3, 1, 1, 4, '22011000', '0300100', 1, 40, 400, 49, 49, 0, 0, 0, '5405'),"
        "  (2, 1, 'BOLO', '200', 19.99, 0, 0, 0, 1, 1, 1, 4, null, null, null, null, null, null, null, null, null, null, null),"
        "  (3, 1, 'CAFE', '300', 0.75, 0.5, 1, 50, 1, 1, 1, 4, '09012100', null, 0, 0, 102, 1, 1, 1, 1, 1, '5102'),"
        "  (4, 1, 'SUCO ANTIGO', '400', 8, 4, 9, 100, 3, 1, 1, 3, null, null, null, null, null, null, null, null, null, null, null),"
        // Another company's product with the same code as AGUA.
        "  (1, 2, 'AGUA OUTRA', '100', 20, 10, 25, 50, 3, 1, 1, 4, '22011000', null, 1, 40, 400, 49, 49, 0, 0, 0, '5405');"));
  }
  void TearDown() override {
    FerramentaProdutoTest::TearDown();
  }
};

// ---------------------------------------------------------------- readjustment

TEST_F(FerramentasLoteTest, EachReadjustmentTypeGivesItsValuesRoundedToCents) {
  using F = TfrmProdutoReajustePreco;
  // One row of the table: the type and the percentage, then the current cost, sale price, credit
  // price and margin (c, v, p, g), then the three values expected back. The margin is an input
  // only.
  struct Caso {
    int tipo;
    double ajuste, c, v, p, g;
    double custo, venda, prazo;
  } casos[] = {
      {F::PrecoVenda, 10, 5, 20, 30, 0, 5, 22, 30},
      {F::PrecoVenda, 50, 0, 0.75, 0, 0, 0, 1.12, 0},  // 1.125: the half goes to the even cent
      {F::PrecoVenda, 10, 0, 19.99, 0, 0, 0, 21.99, 0}, // 21.989
      {F::PrecoVendaPrazo, 10, 5, 20, 30, 0, 5, 20, 33},
      {F::PrecoCusto, 10, 5, 20, 30, 0, 5.5, 20, 30},
      {F::VendaSobreCusto, 10, 0, 20, 30, 0, 0, 20, 30},  // no cost: the price stays
      {F::VendaSobreCusto, 100, 7.5, 20, 30, 0, 7.5, 15, 30},
      {F::PrazoSobreCusto, 10, 0, 20, 30, 0, 0, 20, 30},
      {F::PrazoSobreCusto, 10, 10, 20, 30, 0, 10, 20, 11},
      {F::CustoMantendoMargem, 10, 10, 20, 30, 50, 11, 16.5, 33},
      {F::CustoMantendoMargem, 10, 0, 20, 30, 50, 0, 20, 30},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << " ajuste " << c.ajuste << " venda " << c.v);
    // Reajustar takes a factor, not a percentage: 10 becomes 1.1. For VendaSobreCusto with 100,
    // cost 7.5 times 2 gives a sale price of 15. For CustoMantendoMargem with 10, cost 10 becomes
    // 11, the sale price is rebuilt from the margin as 11 * 1.5 = 16.5, and the credit price is
    // scaled by the factor itself, 30 to 33.
    const auto r = F::Reajustar(c.tipo, 1 + c.ajuste * 0.01, c.c, c.v, c.p, c.g);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so a result left at 21.989
    // instead of 21.99 fails here.
    EXPECT_DOUBLE_EQ(r.custo, c.custo);
    EXPECT_DOUBLE_EQ(r.venda, c.venda);
    EXPECT_DOUBLE_EQ(r.prazo, c.prazo);
  }
}

// Runs two full rounds of search and confirm on one form. The second round starts from the prices
// the first one wrote, so its expected values build on them.
TEST_F(FerramentasLoteTest, TheSearchListsTheCompanysProductsTickedAndConfirmWritesRoundedValuesOfTheTickedRows) {
  TfrmProdutoReajustePreco f(nullptr);
  f.FormShow();
  EXPECT_EQ(f.cbCategoria->itemText(0), QStringLiteral("(TODAS)"));
  EXPECT_FALSE(f.btEditar->isEnabled());
  // The expected message has to be registered before the click that shows it. Confirming with no
  // search done shows the message and then leaves the handler through AbortException.
  dialogos_->expectMessage(kAtencao, QStringLiteral("Não existem dados para atualizar!"));
  EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);

  f.edAjuste->setValue(10);
  f.btPesquisarClick();  // sale price, active ones: AGUA, BOLO, CAFE by name
  ASSERT_EQ(f.cdsMateriais->RecordCount(), 3);
  dbui::DBGridModel* m = f.cxGrid->gridModel();
  // The two new-value columns are the last of the grid, hence the count from the end. Only the one
  // that the chosen type changes is shown.
  EXPECT_TRUE(m->columnShown(m->ColumnCount() - 2));   // "Novo Valor Venda"
  EXPECT_FALSE(m->columnShown(m->ColumnCount() - 1));  // "Novo Valor Prazo"
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(m->value(r, QStringLiteral("marcado")).toBool());
  EXPECT_TRUE(f.btEditar->isEnabled());
  // CAFE, the third row, unticked by a click on its tick: it stays as it is.
  ASSERT_EQ(m->value(2, QStringLiteral("descricao")).toString(), QStringLiteral("CAFE"));
  // Emitting clicked by hand doesn't move the current cell as a mouse click would, so the row is
  // made current first.
  f.cxGrid->setCurrentIndex(m->index(2, 1));
  emit f.cxGrid->clicked(m->index(2, 1));  // another column: no change
  EXPECT_TRUE(m->value(2, QStringLiteral("marcado")).toBool());
  // Column 0 holds the tick, and only a click there toggles it.
  emit f.cxGrid->clicked(m->index(2, 0));
  EXPECT_FALSE(m->value(2, QStringLiteral("marcado")).toBool());
  dialogos_->expectMessage(kAtencao, QStringLiteral("Valores atualizados com sucesso!"));
  f.btConfirmarClick();
  // AGUA goes from 20 to 22 and BOLO from 19.99 to 21.989, stored as 21.99. CAFE was unticked and
  // SUCO ANTIGO was never listed, so both keep their prices. Cost, credit price and margin don't
  // move with this type.
  EXPECT_EQ(precos(), QStringLiteral("1:22/10/25/50 2:21.99/0/0/0 3:0.75/0.5/1/50 4:8/4/9/100"));
  EXPECT_EQ(precos(2), QStringLiteral("1:20/10/25/50"));  // the other company's AGUA untouched
  // After a successful write the list is closed and the category is back at "(TODAS)", so another
  // round needs a new filter and a new search.
  EXPECT_FALSE(f.cdsMateriais->Active());
  EXPECT_EQ(f.cbCategoria->currentIndex(), 0);

  // One category, inactive ones too, cost keeping the margin.
  f.cbCategoria->setCurrentIndex(f.cbCategoria->findText(QStringLiteral("BEBIDAS")));
  f.ckSomenteAtivos->setChecked(false);
  // The percentage isn't set again: this round relies on the 10 still standing in edAjuste.
  f.cbTipoReajuste->setCurrentIndex(TfrmProdutoReajustePreco::CustoMantendoMargem);
  f.btPesquisarClick();
  EXPECT_EQ(f.cdsMateriais->RecordCount(), 2);  // AGUA and SUCO ANTIGO
  dialogos_->expectMessage(kAtencao, QStringLiteral("Valores atualizados com sucesso!"));
  f.btConfirmarClick();
  // AGUA: cost 10 to 11, sale price 11 * 1.5 = 16.5, credit price 25 to 27.5. SUCO ANTIGO: cost 4
  // to 4.4, a margin of 100 doubles it to 8.8, credit price 9 to 9.9. BOLO keeps the 21.99 of the
  // first round.
  EXPECT_EQ(precos(), QStringLiteral("1:16.5/11/27.5/50 2:21.99/0/0/0 3:0.75/0.5/1/50 4:8.8/4.4/9.9/100"));
}

// Goes through the refusals one after the other on the same form and compares the table only after
// the third, so a write by any of them would show. The database error comes last because its
// trigger stays in place for the rest of the test.
TEST_F(FerramentasLoteTest, ReadjustmentRefusalsWriteNothing) {
  TfrmProdutoReajustePreco f(nullptr);
  f.FormShow();
  // A new sale price below one cent.
  ExecutaSQLTexto(QStringLiteral("update materiais set mat_008 = 0 where mat_001 = 2 and emp_001 = 1"));
  // The search must follow the update, since the list holds the values read at that moment. A
  // price of 0 stays 0 under any percentage, so this refusal doesn't depend on edAjuste.
  f.btPesquisarClick();
  dialogos_->expectMessage(kAtencao, QStringLiteral("Não é possível atualizar os valores. Valor de venda zerado para o item:\r\nBOLO"));
  EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
  // Cost readjustment: a product without credit price stops it.
  ExecutaSQLTexto(QStringLiteral("update materiais set mat_008 = 19.99 where mat_001 = 2 and emp_001 = 1"));
  // BOLO has its sale price back but still has neither cost nor credit price. For this type the
  // refusal names the credit price, although it is the cost that is being readjusted.
  f.cbTipoReajuste->setCurrentIndex(TfrmProdutoReajustePreco::PrecoCusto);
  f.btPesquisarClick();
  dialogos_->expectMessage(kAtencao,
                           QStringLiteral("Não é possível atualizar os valores. Valor de venda a prazo zerado para o item:\r\nBOLO"));
  EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
  // Nothing ticked.
  MarcarTodos(*f.cdsMateriais, QStringLiteral("marcado"), false);
  dialogos_->expectMessage(kAtencao, QStringLiteral("Não foi selecionado nenhum registro!"));
  EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
  EXPECT_EQ(precos(), QStringLiteral("1:20/10/25/50 2:19.99/0/0/0 3:0.75/0.5/1/50 4:8/4/9/100"));

  // A database error at the second row leaves the first as it was too.
  ExecutaSQLTexto(QStringLiteral(
      "create function falha_materiais() returns trigger language plpgsql as $$"
      " begin if new.mat_001 = 3 then raise exception 'falha no reajuste'; end if; return new; end $$;"
      " create trigger tg_falha before update on materiais for each row execute function falha_materiais();"));
  // The trigger raises only for mat_001 = 3, so AGUA and BOLO can be updated without error before
  // CAFE fails.
  f.cbTipoReajuste->setCurrentIndex(TfrmProdutoReajustePreco::PrecoVenda);
  f.edAjuste->setValue(10);
  f.btPesquisarClick();
  // A database failure leaves the handler as db::Error, not as the AbortException of a refusal,
  // and no message is expected.
  EXPECT_THROW(f.btConfirmarClick(), db::Error);
  // AGUA at 22 or BOLO at 21.99 here would mean that the rows weren't written in one transaction.
  EXPECT_EQ(precos(), QStringLiteral("1:20/10/25/50 2:19.99/0/0/0 3:0.75/0.5/1/50 4:8/4/9/100"));
}

TEST_F(FerramentasLoteTest, TheRowEditorRefusesNegativeAndEmptyValuesAndItsEditIsWritten) {
  TfrmProdutoReajustePreco f(nullptr);
  f.FormShow();
  // Both companies have a product with code 100, so the single row found also shows that the
  // search keeps to the session company.
  f.edCodProduto->setText(QStringLiteral("100"));
  f.edAjuste->setValue(10);
  f.btPesquisarClick();
  ASSERT_EQ(f.cdsMateriais->RecordCount(), 1);
  f.btEditarClick();
  EXPECT_TRUE(f.btSalvar->isEnabled());
  EXPECT_TRUE(f.btCancelarEdicao->isEnabled());
  EXPECT_FALSE(f.btEditar->isEnabled());
  db::Field& margem = f.cdsMateriais->FieldByName(QStringLiteral("margem"));
  dialogos_->expectMessage(kAtencao, QStringLiteral("Valor inválido!"));
  // The negative value is refused at the assignment itself, not at saving, and the field still
  // holds its 50 afterwards.
  EXPECT_THROW(margem.setAsFloat(-1), ui::AbortException);
  EXPECT_DOUBLE_EQ(margem.AsFloat(), 50);
  // Emptying a field raises nothing by itself; the missing value is noticed when the row is saved.
  f.cdsMateriais->FieldByName(QStringLiteral("valor_custo_reajustado")).Clear();
  dialogos_->expectMessage(kAtencao, QStringLiteral("É necessário informar todos os valores!"));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  // Cancelling ends the edit and drops the emptied cost, so the same row can be edited again
  // without a new search.
  f.btCancelarEdicaoClick();
  EXPECT_TRUE(f.btEditar->isEnabled());

  f.btEditarClick();
  // Typed with a decimal comma and three decimals. It replaces the calculated 22 and reaches the
  // table rounded to cents, as 23.46.
  ASSERT_TRUE(f.edNovoVenda->typeText(QStringLiteral("23,456")));
  f.btSalvarClick();
  dialogos_->expectMessage(kAtencao, QStringLiteral("Valores atualizados com sucesso!"));
  f.btConfirmarClick();
  EXPECT_EQ(precos(), QStringLiteral("1:23.46/10/25/50 2:19.99/0/0/0 3:0.75/0.5/1/50 4:8/4/9/100"));
}

TEST_F(FerramentasLoteTest, TheProductPickerOffersTheCompanysActiveProductsAndShowsTheChosenName) {
  TfrmProdutoReajustePreco f(nullptr);
  f.FormShow();
  QStringList oferecidos;
  // The script plays the user in the modal picker, so it has to exist before
  // btPesquisarProdutoClick opens it. The cast to a reference throws if another kind of dialog
  // appears, and the returned 1 equals QDialog::Accepted.
  kvtest::ModalScript busca([&](QDialog& d) {
    auto& b = dynamic_cast<TfrmBuscaRegistro&>(d);
    for (b.qrBusca->First(); !b.qrBusca->Eof(); b.qrBusca->Next())
      oferecidos << b.qrBusca->Fields(0).AsString() + QLatin1Char(':') + b.qrBusca->Fields(3).AsString();
    // The loop above leaves the query at its end, so a row has to be located before confirming.
    EXPECT_TRUE(b.qrBusca->Locate(QStringLiteral("mat_004"), QStringLiteral("300")));
    b.btConfirmaClick();
    return 1;
  });
  ExecutaSQLTexto(QStringLiteral("insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade)"
                                 " values (3, 1, 1, 12.5)"));
  f.btPesquisarProdutoClick();
  // Sorting makes the comparison independent of the order in which the picker lists the products.
  oferecidos.sort();
  // Field 3 is the stock quantity, 0 for products without a stock row. SUCO ANTIGO is missing
  // because it is inactive, and code 100 appears once because company 2's product isn't offered.
  EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("100:0"), QStringLiteral("200:0"), QStringLiteral("300:12,5")}));
  EXPECT_EQ(f.edCodProduto->text(), QStringLiteral("300"));
  EXPECT_EQ(f.lbNomeProduto->text(), QStringLiteral("CAFE"));
  // SetUp here doesn't clear this table, so the test removes its own row.
  ExecutaSQLTexto(QStringLiteral("delete from setor_estoque_material where id_material = 3"));
}

// ---------------------------------------------------------------- bulk fiscal update

TEST_F(FerramentasLoteTest, TheFiscalUpdateWritesOnlyTheChosenFieldsIntoTheListedProductsOfTheSessionCompany) {
  // concat_ws skips nulls, which would shift the later columns to the left; the coalesce to '-'
  // keeps each column in its place and tells null from 0. Price and name are included to show that
  // non-fiscal columns stay as they are.
  const QString colunas = QStringLiteral(
      "concat_ws('|', mat_001, emp_001, coalesce(orm_codigo::text, '-'), coalesce(cst_consumidor::text, '-'),"
      " coalesce(cso_codigo::text, '-'), coalesce(pis_codigo_saida::text, '-'), coalesce(cof_codigo_saida::text, '-'),"
      " coalesce(icms::float8::text, '-'), coalesce(pis::float8::text, '-'), coalesce(cofins::float8::text, '-'),"
      " coalesce(cfop_consumidor, '-'), coalesce(ncm, '-'), coalesce(cest, '-'), mat_008::float8, mat_003)");
  // Reads the products of both companies, company 2 last, so a write outside the session company
  // shows up too.
  auto linhas = [&] {
    return texto(QStringLiteral("select string_agg(%1, E'\\n' order by emp_001, mat_001) from materiais").arg(colunas));
  };
  const QString antes = linhas();

  TfrmAtualizarFiscal f(nullptr);
  f.FormShow();
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total de 4 registros localizados"));  // every situation, company 1 only
  EXPECT_EQ(f.cbOrigem->itemText(0), QStringLiteral("(Nenhum)"));
  // Nothing chosen: the no-op update, the message, nothing changed.
  dialogos_->expectMessage(kAtencao, QStringLiteral("Atualização realizada com sucesso!"));
  f.btConfirmarClick();
  EXPECT_EQ(linhas(), antes);

  // Beverages only; origin 0 (a code of 0 counts), CSOSN 102, ICMS 18 %, CEST alone; "(Nenhum)" for the ICMS CST.
  f.cbCategoria->setCurrentIndex(f.cbCategoria->findText(QStringLiteral("BEBIDAS")));
  // The handler is called directly to list again for the new category. The search text further
  // down needs no such call: changing it is enough.
  f.cbCategoriaClick();
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total de 2 registros localizados"));
  // findData looks for the stored code, not the position. Position 0 is "(Nenhum)", so origin 0
  // sits at another index and is a real choice.
  f.cbOrigem->setCurrentIndex(f.cbOrigem->findData(0));
  f.cbCstIcms->setCurrentIndex(0);
  f.cbCsosn->setCurrentIndex(f.cbCsosn->findData(102));
  f.edAliqIcms->setValue(18);
  f.edCest->setText(QStringLiteral("0300200"));
  dialogos_->expectMessage(kAtencao, QStringLiteral("Atualização realizada com sucesso!"));
  f.btConfirmarClick();
  // AGUA and SUCO ANTIGO receive 0, 102, 18 and 0300200. AGUA keeps its ICMS CST 40, and SUCO
  // ANTIGO keeps '-' in the columns left unchosen, including the PIS and COFINS rates that stood
  // at 0. CAFE had origin 0 and CSOSN 102 from the start.
  EXPECT_EQ(linhas(), QStringLiteral("1|1|0|40|102|49|49|18|0|0|5405|22011000|0300200|20|AGUA\n"
                                     "2|1|-|-|-|-|-|-|-|-|-|-|-|19.99|BOLO\n"
                                     "3|1|0|0|102|1|1|1|1|1|5102|09012100|-|0.75|CAFE\n"
                                     "4|1|0|-|102|-|-|18|-|-|-|-|0300200|8|SUCO ANTIGO\n"
                                     "1|2|1|40|400|49|49|0|0|0|5405|22011000|-|20|AGUA OUTRA"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total de 2 registros localizados"));  // searched again

  // By search text, the other codes: CFOP, PIS, COFINS, NCM and the rates of PIS and COFINS.
  f.cbCategoria->setCurrentIndex(-1);
  f.edPesquisa->setText(QStringLiteral("BOLO"));
  // An ASSERT, because confirming writes into every listed product; with a wrong list the rest of
  // the test would mean nothing.
  ASSERT_EQ(f.lbTotal->text(), QStringLiteral("Total de 1 registros localizados"));
  for (QComboBox* c : {f.cbOrigem, f.cbCsosn}) c->setCurrentIndex(-1);
  // A rate of 0 counts as not chosen: BOLO's ICMS rate stays null in the result below. Without
  // these resets the choices of the previous round could be written into BOLO.
  f.edAliqIcms->setValue(0);
  f.edCest->clear();
  f.cbCstPis->setCurrentIndex(f.cbCstPis->findData(1));
  f.cbCstCofins->setCurrentIndex(f.cbCstCofins->findData(1));
  // CFOP codes are kept as text, so the lookup needs a string where the other combos take an
  // integer.
  f.cbCfop->setCurrentIndex(f.cbCfop->findData(QStringLiteral("5102")));
  f.edAliqPis->setValue(1.65);
  f.edAliqCofins->setValue(7.6);
  f.edNcm->setText(QStringLiteral("19059090"));
  dialogos_->expectMessage(kAtencao, QStringLiteral("Atualização realizada com sucesso!"));
  f.btConfirmarClick();
  EXPECT_EQ(texto(QStringLiteral("select %1 from materiais where mat_001 = 2 and emp_001 = 1").arg(colunas)),
            QStringLiteral("2|1|-|-|-|1|1|-|1.65|7.6|5102|19059090|-|19.99|BOLO"));
}

}  // namespace
