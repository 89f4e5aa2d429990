// The stock adjustment against the real server: the supervisor identification,
// the list's rules (one kind, each item once), one movement per row for
// products and for ingredients in their own tables, and the whole list or
// nothing.
#include <gtest/gtest.h>

#include "catalog/TfrmAjusteestoque.h"
#include "platform/app/Clock.h"
#include "platform/db/Errors.h"
#include "shell/Permissoes.h"
#include "ferramentas_apoio.h"
#include "shell/SqlHelpers.h"

namespace {

using kvtest::inteiro;
using kvtest::texto;

const QString kAlerta = QStringLiteral("ALERTA");

// Fixture for the stock adjustment form. SetUp fixes the clock, reseeds the stock tables and puts
// a scripted supervisor dialog in place, so a test can build the form without a person answering.
// The tests call the form's handlers directly and then read the tables back with SQL.
class AjusteEstoqueTest : public kvtest::FerramentaProdutoTest {
 protected:
  void SetUp() override {
    FerramentaProdutoTest::SetUp();
    // The form proposes this day as the movement date, so the tests can compare it with a fixed
    // value.
    app::setClock([] { return QDateTime(QDate(2026, 5, 4), QTime(10, 30)); });
    // The cascade also drops the trigger that the failure test hangs on this function, so it can't
    // break the inserts of a later test. Sector 1 is kept and serves as the default sector. In
    // these rows situation 4 is active and 3 inactive: product 333 and sector 3 exist but must not
    // be usable. Only product 1 and ingredient 1 start with a stock row, so the other items show
    // what a first movement does.
    ExecutaSQLTexto(QStringLiteral(
        "drop function if exists falha_movimento() cascade;"
        " delete from materiais; delete from composicao; delete from setor_estoque_material;"
        " delete from setor_estoque_composicao; delete from movimentoestoque; delete from movimento_estoque_composicao;"
        " delete from setor_estoque where id_setor > 1;"
        " insert into setor_estoque (id_setor, id_empresa, descricao, id_situacao) values"
        "  (2, 1, 'BAR', 4), (3, 1, 'DEPÓSITO ANTIGO', 3);"
        " insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, id_setor, sit_001) values"
        "  (1, 1, 'REFRIGERANTE LATA 350ML GELADO', '111', 6, 1, 4), (2, 1, 'AGUA', '222', 3, 1, 4),"
        "  (3, 1, 'SUCO ANTIGO', '333', 5, 1, 3), (4, 1, 'CERVEJA', '444', 9, 1, 4);"
        " insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (1, 1, 1, 3);"
        // Ingredient 1 shares its id with product 1.
        " insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_unidade, codigo_ref, id_setor,"
        "   id_situacao) values (1, 1, 'FARINHA', 4, 2, 'FAR', 1, 4), (2, 1, 'OVO', 1, 1, 'OVO', 1, 4);"
        " insert into setor_estoque_composicao (id_composicao, id_setor, id_empresa, quantidade) values (1, 1, 1, 10);"));
    // Stands in for the identification dialog: it notes which permission was asked for and answers
    // user 7, or 0 and false when confirma_ is off. The lambda holds this, so TearDown has to put
    // the previous dialog back before the fixture is gone.
    anterior_ = DefinirDialogoIdentificacao([this](QWidget*, const QString& campo, int& id) {
      pedidos_ << campo;
      id = confirma_ ? 7 : 0;
      return confirma_;
    });
  }
  void TearDown() override {
    DefinirDialogoIdentificacao(anterior_);
    app::setClock({});
    FerramentaProdutoTest::TearDown();
  }

  // One item into the list as the operator does it: code, leaving the field, quantity, direction, "Inserir".
  void inserir(TfrmAjusteestoque& f, const QString& codigo, double quantidade, bool saida = false) {
    // Setting the text from code moves no focus, so the exit handler that looks the code up is
    // called by hand.
    f.edCodProduto->setText(codigo);
    f.edCodProdutoExit();
    f.edQuantidade->setValue(quantidade);
    (saida ? f.rbSaida : f.rbEntrada)->setChecked(true);
    f.btInserirClick();
  }

  // The rows as text, in list order: code, description, quantity, sector, item id, kind and
  // direction. The walk leaves the cursor past the last row, so position it again before acting on
  // a current row.
  QStringList lista(TfrmAjusteestoque& f) {
    QStringList l;
    db::MemTable& t = *f.cdsListaprodutos;
    for (t.First(); !t.Eof(); t.Next())
      l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
               .arg(t.FieldByName(QStringLiteral("codigo")).AsString(), t.FieldByName(QStringLiteral("descricao")).AsString(),
                    t.FieldByName(QStringLiteral("quantidade")).AsString(), t.FieldByName(QStringLiteral("setor")).AsString(),
                    t.FieldByName(QStringLiteral("id_codigo")).AsString(),
                    t.FieldByName(QStringLiteral("tipo_material")).AsString(),
                    t.FieldByName(QStringLiteral("tipo_movimento")).AsString());
    return l;
  }

  DialogoIdentificacao anterior_;
  // Set to false before the form is built to make the identification fail.
  bool confirma_ = true;
  // Permission fields asked for, in order, one entry per dialog.
  QStringList pedidos_;
};

TEST_F(AjusteEstoqueTest, OpensOnlyAfterASupervisorIdentified) {
  confirma_ = false;
  // The refusal comes out of the constructor, so no form exists afterwards.
  EXPECT_THROW(TfrmAjusteestoque(nullptr), ui::AbortException);
  confirma_ = true;
  TfrmAjusteestoque f(nullptr);
  EXPECT_EQ(f.id_usuario, 7);
  // Two equal entries: one from the refused attempt, one from the accepted one.
  EXPECT_EQ(pedidos_, QStringList(2, QStringLiteral("b_permite_transferencia_estoque")));
  // After creation only "Novo" and "Sair".
  EXPECT_TRUE(f.btNovo->isEnabled());
  EXPECT_TRUE(f.btSair->isEnabled());
  EXPECT_FALSE(f.btSalvar->isEnabled());
  EXPECT_FALSE(f.btCancelar->isEnabled());
  EXPECT_FALSE(f.edCodProduto->isEnabled());
  // F2 does the work of "Novo" and opens the fields for editing.
  int f2 = Qt::Key_F2;
  f.FormKeyDown(f2, Qt::NoModifier);
  EXPECT_TRUE(f.edCodProduto->isEnabled());
  EXPECT_FALSE(f.btNovo->isEnabled());
  EXPECT_TRUE(f.rbProdutos->isChecked());
  EXPECT_TRUE(f.rbEntrada->isChecked());
  EXPECT_EQ(f.edData->date(), QDate(2026, 5, 4));
  EXPECT_EQ(f.cbSetor->count(), 2);  // active sectors only
  EXPECT_EQ(f.cbSetor->currentText(), QStringLiteral("ESTOQUE GERAL"));
}

TEST_F(AjusteEstoqueTest, ProductsPostOneMovementPerRowAndTheListRefusesRepeatsAndMixedKinds) {
  TfrmAjusteestoque f(nullptr);
  f.btNovoClick();
  inserir(f, QStringLiteral("111"), 5, true);  // an exit of 5 from a stock of 3
  f.cbSetor->setCurrentIndex(1);               // BAR
  inserir(f, QStringLiteral("222"), 2.5);
  // The description is cut to 20 characters, and the quantity is shown with a decimal comma. Each
  // row keeps the sector chosen when it was inserted, so one list can span several sectors.
  EXPECT_EQ(lista(f), (QStringList{QStringLiteral("111|REFRIGERANTE LATA 35|5|ESTOQUE GERAL|1|M|S"),
                                   QStringLiteral("222|AGUA|2,5|BAR|2|M|E")}));
  EXPECT_TRUE(f.edCodProduto->text().isEmpty());
  EXPECT_TRUE(f.lbNomeProduto->text().isEmpty());

  // The same product again, whatever the direction: refused and cleared.
  f.edCodProduto->setText(QStringLiteral("111"));
  f.edCodProdutoExit();
  f.edQuantidade->setValue(1);
  // The expected message is registered before the click, because the dialog is answered while the
  // handler runs.
  dialogos_->expectMessage(kAlerta, QStringLiteral("ESSE PRODUTO JÁ FOI TRANSFERIDO, POR FAVOR INSIRA OUTRO PRODUTO!"));
  EXPECT_THROW(f.btInserirClick(), ui::AbortException);
  EXPECT_TRUE(f.edCodProduto->text().isEmpty());
  // An ingredient into a list of products.
  f.rbIngredientes->setChecked(true);
  // FAR has id 1, like product 111 already in the list, yet the refusal must name the kind and not
  // a repeated item.
  f.edCodProduto->setText(QStringLiteral("FAR"));
  f.edCodProdutoExit();
  f.edQuantidade->setValue(1);
  dialogos_->expectMessage(kAlerta).containing(QStringLiteral("SÓ É POSSÍVEL INSERIR UM TIPO DE MATERIAL POR TRANSFERÊNCIA!"));
  EXPECT_THROW(f.btInserirClick(), ui::AbortException);
  // Other refusals: inactive or unknown code, empty code, no quantity.
  f.rbProdutos->setChecked(true);
  // This product is in the table but inactive, and gets the same answer as an unknown code.
  f.edCodProduto->setText(QStringLiteral("333"));
  dialogos_->expectMessage(kAlerta,
                           QStringLiteral("PRODUTO NÃO ENCONTRADO, POR FAVOR INFORME UM PRODUTO QUE ESTEJA CADASTRADO!"));
  EXPECT_THROW(f.edCodProdutoExit(), ui::AbortException);
  EXPECT_TRUE(f.edCodProduto->text().isEmpty());
  dialogos_->expectMessage(kAlerta, QStringLiteral("PRODUTO NÃO PODE SER VAZIO,POR FAVOR INSIRA UM PRODUTO!"));
  EXPECT_THROW(f.btInserirClick(), ui::AbortException);
  f.edCodProduto->setText(QStringLiteral("444"));
  f.edQuantidade->setValue(0);
  dialogos_->expectMessage(kAlerta, QStringLiteral("QUANTIDADE INVÁLIDA!"));
  EXPECT_THROW(f.btInserirClick(), ui::AbortException);
  // None of the refused attempts left a row behind.
  EXPECT_EQ(f.cdsListaprodutos->RecordCount(), 2);

  // "Salvar", even with the kind switched to ingredients meanwhile: the rows stay products.
  f.rbIngredientes->setChecked(true);
  // A date other than the clock's, to show that the movement takes the date of the field.
  f.edData->setDate(QDate(2026, 5, 1));
  dialogos_->expectMessage(kAlerta, QStringLiteral("PRODUTO ATUALIZADO COM SUCESSO!"));
  int f5 = Qt::Key_F5;
  f.FormKeyDown(f5, Qt::NoModifier);
  // The user column holds 1, not the 7 who identified himself to open the form. The date is stored
  // with midnight as its time.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws('|', id_material, tipo_movimento, quantidade, id_setor,"
                                 " id_usuario, data), ',' order by id_material) from movimentoestoque")),
            QStringLiteral("1|S|5|1|1|2026-05-01 00:00:00,2|E|2.5|2|1|2026-05-01 00:00:00"));
  // Stock may go negative: 3 - 5 = -2. Product 2 had no row in sector 2, so its entry creates one
  // with 2.5.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_material, ':', id_setor, '=', quantidade), ','"
                                 " order by id_material, id_setor) from setor_estoque_material")),
            QStringLiteral("1:1=-2,2:2=2.5"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimento_estoque_composicao")), QStringLiteral("0"));
  // The state after a save: a new list can be started, the old one is gone.
  EXPECT_TRUE(f.btNovo->isEnabled());
  EXPECT_FALSE(f.btSalvar->isEnabled());
  EXPECT_FALSE(f.edCodProduto->isEnabled());
  EXPECT_FALSE(f.cdsListaprodutos->Active());
}

TEST_F(AjusteEstoqueTest, IngredientsMoveInTheirOwnTablesAndLeaveTheProductOfTheSameIdAlone) {
  TfrmAjusteestoque f(nullptr);
  f.btNovoClick();
  f.rbIngredientes->setChecked(true);
  // The blanks around the code are dropped: the list shows FAR.
  inserir(f, QStringLiteral(" FAR "), 4);
  inserir(f, QStringLiteral("OVO"), 1, true);
  EXPECT_EQ(lista(f), (QStringList{QStringLiteral("FAR|FARINHA|4|ESTOQUE GERAL|1|C|E"),
                                   QStringLiteral("OVO|OVO|1|ESTOQUE GERAL|2|C|S")}));
  // A product into a list of ingredients.
  f.rbProdutos->setChecked(true);
  // The exit handler is not called here, so the refusal comes from the insert itself.
  f.edCodProduto->setText(QStringLiteral("111"));
  f.edQuantidade->setValue(1);
  dialogos_->expectMessage(kAlerta).containing(QStringLiteral("É DIFERENTE DOS PRODUTOS JÁ SELECIONADAS"));
  EXPECT_THROW(f.btInserirClick(), ui::AbortException);
  dialogos_->expectMessage(kAlerta, QStringLiteral("PRODUTO ATUALIZADO COM SUCESSO!"));
  f.btSalvarClick();
  // Ingredient 1 goes from 10 to 14. Ingredient 2 had no stock row, and its exit of 1 creates one
  // with -1.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_composicao, ':', id_setor, '=', quantidade), ','"
                                 " order by id_composicao) from setor_estoque_composicao")),
            QStringLiteral("1:1=14,2:1=-1"));
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat_ws('|', id_composicao, tipo_movimento, quantidade), ','"
                                 " order by id_composicao) from movimento_estoque_composicao")),
            QStringLiteral("1|E|4,2|S|1"));
  // Product 1 shares the id of FARINHA and must still have its seeded 3.
  EXPECT_EQ(texto(QStringLiteral("select quantidade from setor_estoque_material where id_material = 1")),
            QStringLiteral("3"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
}

TEST_F(AjusteEstoqueTest, AFailureAtTheThirdRowPostsNothingAndTheListCanBeSavedAgain) {
  // The trigger raises for product 4 only while falhar_movimento has a row. Deleting that row
  // later turns the failure off without touching the trigger.
  ExecutaSQLTexto(QStringLiteral(
      "create table if not exists falhar_movimento (n int); delete from falhar_movimento;"
      " insert into falhar_movimento values (1);"
      " create function falha_movimento() returns trigger language plpgsql as $$"
      " begin if new.id_material = 4 and exists (select 1 from falhar_movimento) then"
      "   raise exception 'falha no terceiro item'; end if; return new; end $$;"
      " create trigger tg_falha_movimento before insert on movimentoestoque for each row"
      "   execute function falha_movimento();"));
  TfrmAjusteestoque f(nullptr);
  f.btNovoClick();
  inserir(f, QStringLiteral("111"), 1);
  inserir(f, QStringLiteral("222"), 2);
  // Product 4 goes in last, so two rows have already been worked through when the save fails.
  inserir(f, QStringLiteral("444"), 3, true);
  EXPECT_THROW(f.btSalvarClick(), db::Error);
  // The movements of the first two rows are undone with the third.
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
  // Product 1 is back at 3 rather than 4, and products 2 and 4 have no stock row.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_material, '=', quantidade), ',') from setor_estoque_material")),
            QStringLiteral("1=3"));
  // The form is still editing the whole list; "Salvar" again posts each row once.
  EXPECT_EQ(f.cdsListaprodutos->RecordCount(), 3);
  EXPECT_TRUE(f.btSalvar->isEnabled());
  ExecutaSQLTexto(QStringLiteral("delete from falhar_movimento"));
  dialogos_->expectMessage(kAlerta, QStringLiteral("PRODUTO ATUALIZADO COM SUCESSO!"));
  f.btSalvarClick();
  // Anything left from the failed attempt would show here as a repeated entry.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(concat(id_material, tipo_movimento, quantidade), ',' order by id_material)"
                                 " from movimentoestoque")),
            QStringLiteral("1E1,2E2,4S3"));
}

TEST_F(AjusteEstoqueTest, CancelAndDeleteDiscardTheListOrOneRow) {
  TfrmAjusteestoque f(nullptr);
  f.btNovoClick();
  inserir(f, QStringLiteral("111"), 1);
  inserir(f, QStringLiteral("222"), 2);
  // ExcluirItem removes the row under the cursor, so the cursor is put on 111 first.
  f.cdsListaprodutos->First();
  f.ExcluirItem();
  EXPECT_EQ(lista(f), QStringList{QStringLiteral("222|AGUA|2|ESTOQUE GERAL|2|M|E")});
  f.btCancelarClick();
  EXPECT_FALSE(f.cdsListaprodutos->Active());
  EXPECT_TRUE(f.btNovo->isEnabled());
  EXPECT_FALSE(f.btSalvar->isEnabled());
  // No sector stays selected after a cancel.
  EXPECT_EQ(f.cbSetor->currentIndex(), -1);
  // The handler is called although its button is disabled and the list is closed; it must return
  // without posting.
  f.btSalvarClick();  // nothing to save
  EXPECT_EQ(texto(QStringLiteral("select count(*) from movimentoestoque")), QStringLiteral("0"));
}

}  // namespace
