// Payables entry: the refusals, the generated instalments edited in the grid,
// the closing question and the rows written together with their dates.
#include <gtest/gtest.h>

#include <QDateEdit>
#include "platform/ui/CampoValor.h"
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "../linhas_apoio.h"

#include "finance/RegistroFormularios.h"
#include "finance/forms/TfrmContasPagarInclusao.h"
#include "platform/db/Connection.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/EdicaoGrade.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Takes a supplier's bill from the typed fields to its rows in cpagar. The helper formulario fills
// a valid bill, btGerarClick turns it into instalments in cdsParcelas, a test may then edit these,
// and btConfirmarClick checks and writes them all or none. Confirming successfully closes the
// form; a refusal or an error leaves it open with its instalments. Between generating and
// confirming, an attempt to close asks first.
class ContasPagarInclusaoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosFinanceiro();
    Projeto.iEmp = 1;
    Projeto.iUsuario = 3;
    // The payables are emptied so that row counts start from zero. Supplier 900 is made anew each
    // time, while an account 900 that is already there is kept as it stands.
    ExecutaSQLTexto(QStringLiteral(
        "delete from cpagar; delete from fornecedor where id_fornecedor = 900;"
        "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, id_situacao, data_cadastro, "
        "id_usuario_cadastro) "
        "values (900, 1, 'DISTRIBUIDORA SUL', 'J', 4, localtimestamp, 1);"
        "insert into conta (id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao) "
        "values (900, 1, 'MERCADORIAS', true, false, 4) on conflict do nothing;"));
  }
  static QString linhas(const QString& sql) { return recebertest::Linhas(sql); }
  // A form filled for a bill of `valor`, due 31/01/2026, split as `modo` into n.
  static std::unique_ptr<TfrmContasPagarInclusao> formulario(double valor, int modo, int n, const QString& nota) {
    auto f = std::make_unique<TfrmContasPagarInclusao>(nullptr, 3);
    f->FormShow();
    f->edEmissao->setDate(QDate(2026, 1, 20));
    f->edCodFornecedor->setText(QStringLiteral("900"));
    // Setting a line edit's text from code does not emit editingFinished, so the lookup that fills
    // cod_fornecedor is called by hand; the account below is treated alike.
    f->ChecarFornecedor();
    f->edCodConta->setText(QStringLiteral("900"));
    f->ChecarConta();
    f->edNota->setText(nota);
    f->edDescricao->setText(QStringLiteral("COMPRA DE BEBIDAS"));
    f->edValor->setValue(valor);
    f->cbTipo->setCurrentIndex(5);
    f->edVencimento->setDate(QDate(2026, 1, 31));
    // Mode 1 divides the value among the instalments, and mode 2 repeats the full value in each
    // one.
    f->cbDividir->setCurrentIndex(modo);
    f->edQtdParcelas->setValue(n);
    return f;
  }
  // Starts at -1, which no count can give, so a query that sets nothing is not taken for an empty
  // table.
  static int contas() {
    int n = -1;
    BuscarInteiro(n, QStringLiteral("select count(*) from cpagar"));
    return n;
  }
};

TEST_F(ContasPagarInclusaoTest, OpensEmptyAndFindsSupplierAndAccount) {
  TfrmContasPagarInclusao f(nullptr, 3);
  f.FormShow();
  EXPECT_EQ(f.cod_fornecedor, 0);
  EXPECT_EQ(f.cbTipo->currentText(), QStringLiteral("Boleto"));
  // The form is never put on screen, so isVisible would be false for any field. isHidden reports
  // the field's own state, which is what the split mode changes.
  EXPECT_TRUE(f.edQtdParcelas->isHidden());
  f.cbDividir->setCurrentIndex(1);
  EXPECT_FALSE(f.edQtdParcelas->isHidden());
  f.edCodFornecedor->setText(QStringLiteral("900"));
  f.ChecarFornecedor();
  EXPECT_EQ(f.cod_fornecedor, 900);
  EXPECT_EQ(f.lbNomeFornecedor->text(), QStringLiteral("DISTRIBUIDORA SUL"));
  // The account exists but no longer takes payables. The lookup treats it as not found, clears the
  // typed code and leaves cod_conta at 0.
  ExecutaSQLTexto(QStringLiteral("update conta set b_pagar = false where id_conta = 900"));
  f.edCodConta->setText(QStringLiteral("900"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Conta não encontrada(o)!"));
  f.ChecarConta();
  EXPECT_EQ(f.cod_conta, 0);
  EXPECT_TRUE(f.edCodConta->text().isEmpty());
}

TEST_F(ContasPagarInclusaoTest, DividedInstalmentsAreWrittenWithTheirDates) {
  auto f = formulario(100.0, 1, 3, QStringLiteral("123"));
  f->btGerarClick();
  // Dividing 100,00 by 3 gives 33,33 twice, and the last instalment takes the remaining cent as
  // 33,34, so the total is exact.
  EXPECT_EQ(f->TotalParcelas(), 100.0);
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  // The due dates count months from the first one. 31/01 becomes 28/02 in the short month and then
  // 31/03 again, whereas counting from the previous instalment would give 28/03. Each document is
  // the bill's number followed by the instalment's, and valor_nota keeps the whole 100 in every
  // row.
  EXPECT_EQ(linhas(QStringLiteral(
                "select id_empresa, id_fornecedor, to_char(data, 'DD/MM/YYYY'), id_conta, nota, valor_nota, descricao, "
                "valor, to_char(data_vencimento, 'DD/MM/YYYY'), documento, especie, parcela_nota, id_usuario, "
                "valor_pago, id_situacao from cpagar order by parcela_nota")),
            QStringLiteral("1|900|20/01/2026|900|123|100|COMPRA DE BEBIDAS|33.33|31/01/2026|123/1|5|1|3|0|4,"
                           "1|900|20/01/2026|900|123|100|COMPRA DE BEBIDAS|33.33|28/02/2026|123/2|5|2|3|0|4,"
                           "1|900|20/01/2026|900|123|100|COMPRA DE BEBIDAS|33.34|31/03/2026|123/3|5|3|3|0|4"));
}

TEST_F(ContasPagarInclusaoTest, RepeatedInstalmentsNeedNotAddUp) {
  // Three instalments of 100,00 make 300,00 against a bill of 100,00, so the comparison of totals
  // that guards a divided bill must not apply to this mode.
  auto f = formulario(100.0, 2, 3, QStringLiteral("9"));
  f->btGerarClick();
  f->btConfirmarClick();
  EXPECT_EQ(linhas(QStringLiteral("select valor, documento from cpagar order by parcela_nota")),
            QStringLiteral("100|9/1,100|9/2,100|9/3"));
}

TEST_F(ContasPagarInclusaoTest, Refusals) {
  // Each case starts from a valid bill of 100,00 in two instalments and spoils one thing, so the
  // message can come from that alone.
  struct Caso {
    const char* mensagem;
    std::function<void(TfrmContasPagarInclusao&)> preparar;
  } casos[] = {
      {"Não foi gerada nenhuma parcela!", [](TfrmContasPagarInclusao&) {}},
      {"Não foi informado o fornecedor!",
       [](TfrmContasPagarInclusao& f) {
         f.btGerarClick();
         // Cleared after generating, so that the confirmation is what has to find the supplier
         // missing; the account case works the same way.
         f.cod_fornecedor = 0;
       }},
      {"Não foi informada a conta!",
       [](TfrmContasPagarInclusao& f) {
         f.btGerarClick();
         f.cod_conta = 0;
       }},
      {"Não foi informado o número da nota!",
       [](TfrmContasPagarInclusao& f) {
         // The number is removed before generating, which shows that instalments can be generated
         // without it and that only the confirmation insists on it.
         f.edNota->clear();
         f.btGerarClick();
       }},
      // an instalment edited in the grid one cent off
      {"O valor informado é diferente do total das parcelas!",
       [](TfrmContasPagarInclusao& f) {
         f.btGerarClick();
         f.cdsParcelas->First();
         f.cdsParcelas->Edit();
         // 50,01 + 50,00 is 100,01 against a bill of 100,00. The row is left in editing, and the
         // confirmation must count the pending value all the same.
         f.cdsParcelas->FieldByName(QStringLiteral("valor")).setAsFloat(50.01);
       }},
  };
  for (const Caso& c : casos) {
    auto f = formulario(100.0, 1, 2, QStringLiteral("55"));
    c.preparar(*f);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    f->btConfirmarClick();
    EXPECT_FALSE(f->Fechado()) << c.mensagem;
    EXPECT_EQ(contas(), 0) << c.mensagem;
  }
  {
    // A bill of zero is already refused when generating, so no instalments are made.
    auto f = formulario(0.0, 1, 2, QStringLiteral("55"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor inválido!"));
    f->btGerarClick();
    EXPECT_TRUE(f->cdsParcelas->IsEmpty());
  }
}

TEST_F(ContasPagarInclusaoTest, EditedInstalmentsThatStillAddUpAreTaken) {
  auto f = formulario(100.0, 1, 2, QStringLiteral("55"));
  f->btGerarClick();
  f->cdsParcelas->First();
  f->cdsParcelas->Edit();
  f->cdsParcelas->FieldByName(QStringLiteral("valor")).setAsFloat(30.0);
  f->cdsParcelas->FieldByName(QStringLiteral("data_vencimento")).setValue(QDate(2026, 2, 10));
  // The first row is posted before moving on, while the second is still being edited when the bill
  // is confirmed; both values must reach the table. The second keeps its generated date, 28/02.
  f->cdsParcelas->Post();
  f->cdsParcelas->Next();
  f->cdsParcelas->Edit();
  f->cdsParcelas->FieldByName(QStringLiteral("valor")).setAsFloat(70.0);
  f->btConfirmarClick();
  EXPECT_EQ(linhas(QStringLiteral("select valor, to_char(data_vencimento, 'DD/MM/YYYY') from cpagar "
                                  "order by parcela_nota")),
            QStringLiteral("30|10/02/2026,70|28/02/2026"));
}

// The instalments edited in their grid's cells, as a user types them: value,
// due date, document and kind; the total follows; a one-cent difference is
// refused; no cell edit adds or removes a row.
TEST_F(ContasPagarInclusaoTest, InstalmentsEditedInTheGridCells) {
  auto f = formulario(100.0, 1, 2, QStringLiteral("55"));
  f->resize(1366, 768);
  f->btGerarClick();
  dbui::DBGrid& g = *f->grdParcelas;
  // Values are typed with a decimal comma. 30,01 plus the untouched 50,00 gives the 80,01 expected
  // in the total label.
  ASSERT_TRUE(kvtest::EditarCelula(g, 0, QStringLiteral("valor"), QStringLiteral("30,01")));
  EXPECT_EQ(f->lbTotal->text(), QStringLiteral("80,01"));
  // Brings the sum back to the bill's value: 30,01 + 69,99 = 100,00.
  ASSERT_TRUE(kvtest::EditarCelula(g, 1, QStringLiteral("valor"), QStringLiteral("69,99")));
  ASSERT_TRUE(kvtest::EditarCelula(g, 1, QStringLiteral("data_vencimento"), QStringLiteral("15/03/2026")));
  ASSERT_TRUE(kvtest::EditarCelula(g, 1, QStringLiteral("documento"), QStringLiteral("55/B")));
  // The cell takes the kind by its name, but the table stores a number: Cheque is written as 2.
  ASSERT_TRUE(kvtest::EditarCelula(g, 1, QStringLiteral("especie"), QStringLiteral("Cheque")));
  EXPECT_EQ(f->cdsParcelas->RecordCount(), 2);
  EXPECT_EQ(f->lbTotal->text(), QStringLiteral("100,00"));
  {
    // Raises the sum to 100,01, one cent over. After the refusal the cell is corrected in the same
    // form, which must still confirm.
    ASSERT_TRUE(kvtest::EditarCelula(g, 0, QStringLiteral("valor"), QStringLiteral("30,02")));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor informado é diferente do total das parcelas!"));
    f->btConfirmarClick();
    EXPECT_EQ(contas(), 0);
  }
  ASSERT_TRUE(kvtest::EditarCelula(g, 0, QStringLiteral("valor"), QStringLiteral("30,01")));
  f->btConfirmarClick();
  EXPECT_EQ(linhas(QStringLiteral("select valor, to_char(data_vencimento, 'DD/MM/YYYY'), documento, especie "
                                  "from cpagar order by parcela_nota")),
            QStringLiteral("30.01|31/01/2026|55/1|5,69.99|15/03/2026|55/B|2"));
}

TEST_F(ContasPagarInclusaoTest, ClosingWithInstalmentsNotWrittenAsks) {
  auto f = formulario(100.0, 1, 2, QStringLiteral("55"));
  f->btCancelarClick();  // nothing generated: closes without asking
  EXPECT_TRUE(f->Fechado());
  // Assigning a new form destroys the one just closed, so the questions below come from a form
  // that has generated instalments.
  f = formulario(100.0, 1, 2, QStringLiteral("55"));
  f->btGerarClick();
  const QString pergunta =
      QStringLiteral("As informações geradas ainda não foram lançadas. Gostaria de sair sem salvar?");
  {
    ScriptedDialogs d;
    d.expectQuestion(pergunta).answer(ui::No);
    f->btCancelarClick();
    EXPECT_FALSE(f->Fechado());
  }
  {
    // the title bar's close image asks the same
    ScriptedDialogs d;
    d.expectQuestion(pergunta).answer(ui::No);
    // Emits the image's signal directly, so the test covers the connection to the closing question
    // as well as the question itself.
    emit f->cxImage1->clicked();
    EXPECT_FALSE(f->Fechado());
  }
  {
    ScriptedDialogs d;
    d.expectQuestion(pergunta).answer(ui::Yes);
    f->btCancelarClick();
    EXPECT_TRUE(f->Fechado());
  }
  // Answering Yes discards the instalments; leaving must not write them.
  EXPECT_EQ(contas(), 0);
}

TEST_F(ContasPagarInclusaoTest, AFailureOnALaterRowLeavesNone) {
  // The trigger lets the first two instalments in and fails on the third, so finding no rows
  // afterwards proves that the earlier ones were rolled back.
  ExecutaSQLTexto(QStringLiteral(
      "create or replace function fn_teste_falha_cpagar() returns trigger language plpgsql as $$ begin "
      "if new.parcela_nota = 3 then raise exception 'falha no terceiro'; end if; return new; end $$;"
      "create trigger tg_teste_falha_cpagar before insert on cpagar for each row execute function "
      "fn_teste_falha_cpagar();"));
  auto f = formulario(90.0, 1, 3, QStringLiteral("7"));
  f->btGerarClick();
  EXPECT_ANY_THROW(f->btConfirmarClick());
  ExecutaSQLTexto(QStringLiteral("drop trigger tg_teste_falha_cpagar on cpagar"));
  EXPECT_EQ(contas(), 0);
  // The error reaches the caller and the form stays open, unlike after a successful confirmation.
  EXPECT_FALSE(f->Fechado());
  EXPECT_EQ(f->cdsParcelas->RecordCount(), 3);  // still there to confirm again
}

}  // namespace
