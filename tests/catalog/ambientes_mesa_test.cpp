// Table environments: the range checks, the ranges read and written into
// MESA.ambiente, the names of AMBIENTE, all written together or not at all.
#include <gtest/gtest.h>

#include "catalog/AmbientesMesa.h"
#include "catalog/RegistroFormularios.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "platform/db/Errors.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Tests the environment ranges at two levels. VerificarFaixasAmbientes is called directly with
// sets of four ranges. The form TfrmVinculacaomesaeambiente is then run against rows that SetUp
// writes anew for each test. A form test puts ranges and names into the form, presses save or
// cancel, and compares the stored state through ambientes and linhaAmbiente, which turn the rows
// of mesa and ambiente into short strings. This constant is the overlap message, shared by the
// direct checks and the form test because the form shows the text the check returns.
const QString kSobreposicao = QStringLiteral(
    "Faixas de mesas inválidas! O número da mesa não deve repetir em outro ambiente, verifique se não houve "
    "sobreposição!");

TEST(FaixasAmbientes, AcceptedAndRefusedRanges) {
  // An empty mensagem means the ranges are accepted. The ambiente of a refusal counts from 1 and
  // is 0 when the message names no single environment, as with an overlap.
  struct Caso {
    FaixasAmbientes faixas;
    QString mensagem;
    int ambiente;
  } casos[] = {
      {{{{1, 10}, {11, 20}, {0, 0}, {21, 30}}}, {}, 0},
      {{{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, {}, 0},
      {{{{1, 10}, {10, 20}, {0, 0}, {0, 0}}}, kSobreposicao, 0},
      {{{{1, 10}, {11, 20}, {15, 25}, {0, 0}}}, kSobreposicao, 0},   // every environment before counts
      // First number 0: not checked itself, but its last number bounds the ones after it.
      {{{{1, 2}, {0, 5}, {4, 8}, {0, 0}}}, kSobreposicao, 0},
      {{{{1, 2}, {0, 5}, {6, 8}, {0, 0}}}, {}, 0},
      // An inverted range is named before any overlap is looked at.
      {{{{1, 10}, {5, 20}, {9, 8}, {0, 0}}}, QStringLiteral("Faixa de mesa inválida para o ambiente 3!"), 3},
      {{{{5, 1}, {0, 0}, {0, 0}, {0, 0}}}, QStringLiteral("Faixa de mesa inválida para o ambiente 1!"), 1},
      {{{{1, 10}, {0, 0}, {0, 0}, {30, 29}}}, QStringLiteral("Faixa de mesa inválida para o ambiente 4!"), 4},
  };
  // Both ends of a range belong to it: 1-10 followed by 10-20 is refused because table 10 would be
  // in both, while 1-10 followed by 11-20 passes. A range of 0-0 is an environment not in use.
  for (const Caso& c : casos) {
    const RecusaFaixas r = VerificarFaixasAmbientes(c.faixas);
    EXPECT_EQ(r.mensagem, c.mensagem) << c.faixas[0].inicial << "-" << c.faixas[1].inicial << "-" << c.faixas[2].inicial;
    EXPECT_EQ(r.ambiente, c.ambiente);
  }
}

class AmbienteTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // The first form test asks CriarFormulario for the form by its class name, so the names must
    // be registered before a test body runs.
    RegistrarFormulariosCatalogo();
    // Company 1: tables 1 to 35; 1-5 in environment 1, 6-9 in 2, 33 in 3;
    // 40 is inactive in environment 4. Company 2: tables 1 to 3 in environment 3.
    ExecutaSQLTexto(QStringLiteral(
        "delete from ambiente; delete from mesa;"
        "insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001, ambiente)"
        " select n, 1, 'MESA ' || n, n, 4, case when n <= 5 then 1 when n <= 9 then 2 when n = 33 then 3 end"
        " from generate_series(1, 35) n;"
        "insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001, ambiente) values (40, 1, 'MESA 40', 40, 3, 4);"
        "insert into mesa (mes_001, emp_001, mes_002, mes_003, sit_001, ambiente)"
        " select n, 2, 'MESA ' || n, n, 4, 3 from generate_series(1, 3) n;"));
  }
  // Gives one character per table in mes_003 order, with '-' for a table without an environment.
  // For company 1 the first 35 characters stand for tables 1 to 35, and the 36th is table 40.
  static QString ambientes(int empresa) {
    QString t;
    BuscarTexto(t, QStringLiteral("select string_agg(coalesce(ambiente::text, '-'), '' order by mes_003) from mesa"
                                  " where emp_001 = :e"),
                ArrayDeVariant(empresa));
    return t;
  }
  // The tests count environments from 1 and the edit arrays count from 0, hence the subtraction.
  static void faixa(TfrmVinculacaomesaeambiente& f, int ambiente, int de, int a) {
    f.edMesaInicial[ambiente - 1]->setValue(de);
    f.edMesaFinal[ambiente - 1]->setValue(a);
  }
  // Joins the company and the four names with slashes, a null name reading as empty. The text
  // stays empty while ambiente has no row, which the refusal test relies on.
  static QString linhaAmbiente() {
    QString t;
    BuscarTexto(t, QStringLiteral("select id_empresa || '/' || coalesce(ambiente1, '') || '/' || coalesce(ambiente2, '')"
                                  " || '/' || coalesce(ambiente3, '') || '/' || coalesce(ambiente4, '') from ambiente"));
    return t;
  }
  ScriptedDialogs semDialogos;  // an unexpected dialog fails the test
  // The 35 characters are five 1s, four 2s, 23 dashes for tables 10 to 32, the 3 of table 33 and
  // two dashes. Callers append the 4 of table 40.
  static QString antes() { return QStringLiteral("11111222") + QStringLiteral("2") + QString(23, QLatin1Char('-')) + QStringLiteral("3--"); }
};

TEST_F(AmbienteTest, TheCurrentRangesAreReadFromTheActiveTables) {
  ASSERT_EQ(ambientes(1), antes() + QStringLiteral("4"));
  auto f = CriarFormulario(QStringLiteral("TfrmVinculacaomesaeambiente"), nullptr);  // as the settings screen opens it
  auto& d = dynamic_cast<TfrmVinculacaomesaeambiente&>(*f);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Vinculação mesa e ambiente"));
  const FaixasAmbientes lidas = d.Faixas();
  const int esperado[4][2] = {{1, 5}, {6, 9}, {33, 33}, {0, 0}};  // table 40 is inactive
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(lidas[k].inicial, esperado[k][0]) << k;
    EXPECT_EQ(lidas[k].final, esperado[k][1]) << k;
  }
  // The argument is the environment number from 1, so 3 clears index 2. That range was read as
  // 33-33 just before, so the zeros come from the click.
  d.btNaoUtilizarClick(3);
  EXPECT_EQ(d.Faixas()[2].inicial, 0);
  EXPECT_EQ(d.Faixas()[2].final, 0);
  EXPECT_EQ(d.qrAmbiente->State(), db::DataSetState::Insert);  // no row yet
}

TEST_F(AmbienteTest, SaveWritesTheRangesInUseAndTheNamesOfANewRow) {
  TfrmVinculacaomesaeambiente f(nullptr);
  f.edAmbiente[0]->typeText(QStringLiteral("SALÃO"));
  f.edAmbiente[3]->typeText(QStringLiteral("VARANDA"));
  faixa(f, 1, 1, 10);
  faixa(f, 2, 11, 20);
  faixa(f, 3, 0, 0);
  faixa(f, 4, 21, 30);
  ScriptedDialogs d;
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  // Environment 3 is not written: table 33 keeps it; tables outside every range keep theirs.
  EXPECT_EQ(ambientes(1), QStringLiteral("1111111111") + QStringLiteral("2222222222") + QStringLiteral("4444444444") +
                              QStringLiteral("--3--4"));
  // Tables 1 to 3 of company 2 have numbers inside the first range just saved, yet keep
  // environment 3: the update stays within the current company.
  EXPECT_EQ(ambientes(2), QStringLiteral("333"));
  EXPECT_EQ(linhaAmbiente(), QStringLiteral("1/SALÃO///VARANDA"));

  // Opened again: the row is edited, not added.
  TfrmVinculacaomesaeambiente g(nullptr);
  EXPECT_EQ(g.qrAmbiente->State(), db::DataSetState::Edit);
  EXPECT_EQ(g.edAmbiente[0]->text(), QStringLiteral("SALÃO"));
  g.edAmbiente[1]->typeText(QStringLiteral("BAR"));
  // Taking environment 4 out of use does not clear its name: VARANDA is still in the row after the
  // save.
  faixa(g, 4, 0, 0);
  g.btSalvarClick();
  EXPECT_EQ(linhaAmbiente(), QStringLiteral("1/SALÃO/BAR//VARANDA"));
  int linhas = 0;
  // linhaAmbiente returns a single text and would not reveal a second row, so the rows are counted
  // as well.
  BuscarInteiro(linhas, QStringLiteral("select count(*) from ambiente"));
  EXPECT_EQ(linhas, 1);
}

TEST_F(AmbienteTest, ARefusalOrAFailingSaveWritesNothing) {
  {
    TfrmVinculacaomesaeambiente f(nullptr);
    faixa(f, 1, 1, 10);
    faixa(f, 2, 10, 20);
    ScriptedDialogs d;
    d.expectMessage(frmmenu().TituloAplicacao(), kSobreposicao);
    f.btSalvarClick();
    EXPECT_FALSE(f.Fechado());
  }
  {
    TfrmVinculacaomesaeambiente f(nullptr);
    // 7-6 ends before it begins, and the message names environment 2, the one that was changed.
    faixa(f, 2, 7, 6);
    ScriptedDialogs d;
    d.expectMessage(frmmenu().TituloAplicacao(), QStringLiteral("Faixa de mesa inválida para o ambiente 2!"));
    f.btSalvarClick();
    EXPECT_FALSE(f.Fechado());
  }
  // The names cannot be stored: the ranges written before them are undone.
  ExecutaSQLTexto(QStringLiteral("alter table ambiente add constraint teste_nome check (ambiente1 <> 'ERRO')"));
  {
    TfrmVinculacaomesaeambiente f(nullptr);
    f.edAmbiente[0]->typeText(QStringLiteral("ERRO"));
    faixa(f, 1, 1, 20);
    // Environment 2 was loaded as 6-9, which lies inside 1-20. Left in place it would be refused
    // as an overlap, and the save would never reach the failing constraint.
    f.btNaoUtilizarClick(2);
    f.btNaoUtilizarClick(3);
    EXPECT_THROW(f.btSalvarClick(), db::Error);
    EXPECT_FALSE(f.Fechado());
  }
  // The constraint is removed before the next form is opened, so the cancel step runs against the
  // ordinary table.
  ExecutaSQLTexto(QStringLiteral("alter table ambiente drop constraint teste_nome"));
  {
    TfrmVinculacaomesaeambiente f(nullptr);
    // The range is changed before cancelling, so the comparison below also shows that cancel
    // discards an edit.
    faixa(f, 1, 1, 20);
    f.btCancelarClick();
    EXPECT_TRUE(f.Fechado());
  }
  // One comparison covers the four attempts above: overlap, inverted range, database error and
  // cancel. Each would have left a trace in mesa or ambiente if it had written.
  EXPECT_EQ(ambientes(1), antes() + QStringLiteral("4"));
  EXPECT_TRUE(linhaAmbiente().isEmpty());
}

}  // namespace
