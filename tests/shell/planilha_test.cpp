// The spreadsheet export read back from the file: one sheet "Planilha 1", the
// header and data styles, and each kind of field written as its rule says.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>

#include "PlanilhaLida.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/db/MemTable.h"
#include "platform/zip/Zip.h"
#include "shell/Planilha.h"

namespace {

using kvtest::Celula;
using kvtest::Planilha;

// The table has one record with every field filled and one with mostly nulls, so each rule can be
// checked on a value and on its absence.
class PlanilhaTest : public kvtest::ProgramDirTest {
 protected:
  // Two records of every kind of field the export tells apart.
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    t.addField("codigo", db::FieldType::Integer);
    t.addField("nome", db::FieldType::String, 40);
    t.addField("preco", db::FieldType::Float);
    t.addField("peso", db::FieldType::Float);
    t.addField("ativo", db::FieldType::Boolean);
    t.addField("dia", db::FieldType::Date);
    t.addField("hora", db::FieldType::Time);
    t.addField("quando", db::FieldType::DateTime);
    t.addField("valor", db::FieldType::Numeric);
    t.CreateDataSet();
    // The blanks around the label are there to be trimmed: the header cell reads Código.
    t.FieldByName("codigo").DisplayLabel = "  Código ";
    // peso brings its own mask, while preco has none and gets #0.000 in the sheet.
    t.FieldByName("peso").DisplayFormat = "#,##0.00";
    t.Append();
    t.FieldByName("codigo").setAsInteger(7);
    t.FieldByName("nome").setAsString("Pizza Calabresa");
    t.FieldByName("preco").setAsFloat(2.5);
    // The cell receives the rounded number, not just a rounded display: 1234.567 is stored as
    // 1234.57 under a mask with two decimals. In the same way 0.1235 becomes 0.124 with three.
    t.FieldByName("peso").setAsFloat(1234.567);
    t.FieldByName("ativo").setAsBoolean(true);
    t.FieldByName("dia").setAsDate(QDate(2025, 3, 5));
    t.FieldByName("hora").setValue(QTime(14, 30, 0));
    t.FieldByName("quando").setAsDateTime(QDateTime(QDate(2025, 3, 5), QTime(9, 5, 7)));
    t.FieldByName("valor").setAsFloat(12.5);
    t.Post();
    // The fields not set here, such as nome and peso, stay null.
    t.Append();
    t.FieldByName("codigo").setAsInteger(8);
    t.FieldByName("ativo").setAsBoolean(false);
    t.FieldByName("preco").setAsFloat(0.1235);
    t.Post();
  }
  QString arquivo() const { return programDir() + "/vendas.xlsx"; }
  db::MemTable t;
};

TEST_F(PlanilhaTest, EveryKindOfFieldReadsBackWithItsFormat) {
  ASSERT_TRUE(GravarDataSetXLSX(t, false, arquivo()));
  const Planilha p(arquivo());
  EXPECT_EQ(p.nomeFolha(), "Planilha 1");
  // The header row and two records.
  EXPECT_EQ(p.linhas(), 3);

  struct Caso {
    const char* ref;
    bool numero;
    const char* valor;
    const char* formato;
  } casos[] = {
      {"A1", false, "Código", ""},
      {"B1", false, "nome", ""},  // no label: the field name
      {"A2", false, "7", ""},      // integers as text
      {"B2", false, "Pizza Calabresa", ""},
      {"C2", true, "2.5", "#0.000"},
      {"D2", true, "1234.57", "#,##0.00"},
      {"E2", false, "VERDADEIRO", ""},
      {"F2", false, "05/03/2025", ""},
      {"G2", false, "14:30:00", ""},
      {"H2", false, "05/03/2025 09:05:07", ""},
      {"I2", false, "12,5", ""},  // fixed-point: its text
      {"C3", true, "0.124", "#0.000"},
      {"E3", false, "FALSO", ""},
      {"B3", false, "", ""},  // null: an empty cell
  };
  for (const Caso& c : casos) {
    const Celula cel = p.celula(c.ref);
    // A null still gets a cell with the data style, so B3 must exist even though it is empty.
    EXPECT_TRUE(cel.existe) << c.ref;
    EXPECT_EQ(cel.numero, c.numero) << c.ref;
    EXPECT_EQ(cel.valor, QString::fromUtf8(c.valor)) << c.ref;
    EXPECT_EQ(cel.formato, QString::fromUtf8(c.formato)) << c.ref;
    EXPECT_EQ(cel.fonte, "Tahoma") << c.ref;
    EXPECT_EQ(cel.tamanho, "10") << c.ref;
  }
  const Celula cabecalho = p.celula("A1");
  EXPECT_TRUE(cabecalho.negrito);
  EXPECT_EQ(cabecalho.alinhamento, "left");
  EXPECT_FALSE(p.celula("A2").negrito);
}

TEST_F(PlanilhaTest, OnlyVisibleFieldsWhenAsked) {
  t.FieldByName("preco").Visible = false;
  t.FieldByName("dia").Visible = false;
  ASSERT_TRUE(GravarDataSetXLSX(t, true, arquivo()));
  const Planilha p(arquivo());
  // Two of the nine fields are hidden. The rest close up with no gap, so peso moves from column D
  // to C.
  EXPECT_EQ(p.colunas(1), 7);
  EXPECT_EQ(p.celula("C1").valor, "peso");
  // Saving to the same name replaces the file, and with false the Visible flags are ignored: all
  // nine columns are back.
  ASSERT_TRUE(GravarDataSetXLSX(t, false, arquivo()));
  EXPECT_EQ(Planilha(arquivo()).colunas(1), 9);
  for (int i = 0; i < t.FieldCount(); ++i) t.Fields(i).Visible = false;
  // With nothing visible there is nothing to write: the result is false and no file is created.
  EXPECT_FALSE(GravarDataSetXLSX(t, true, programDir() + "/nada.xlsx"));
  EXPECT_FALSE(QFileInfo::exists(programDir() + "/nada.xlsx"));
}

TEST_F(PlanilhaTest, TheSaveDialogDecidesWhereAndWhether) {
  // Stands in for the user: each expectFile() scripts the answer to one file dialog.
  ScriptedDialogs d;
  d.expectFile().cancel();
  ExportarDataSetXLSX(t, false);
  EXPECT_TRUE(QDir(programDir()).entryList({"*.xlsx"}).isEmpty());

  // The name is given without an extension, and the export adds .xlsx.
  d.expectFile().answer(programDir() + "/relatorio");
  ExportarDataSetXLSX(t, false);
  EXPECT_TRUE(QFileInfo::exists(programDir() + "/relatorio.xlsx"));
  EXPECT_EQ(t.FieldByName("codigo").AsInteger(), 8);  // left on the last record
  EXPECT_EQ(d.shown().size(), 2u);

  db::MemTable vazia;
  vazia.addField("x", db::FieldType::Integer);
  vazia.CreateDataSet();
  ExportarDataSetXLSX(vazia, false);  // no dialog: the script has none left
  // Still the two dialogs from before: a table without records ends the export before it asks for
  // a name.
  EXPECT_EQ(d.shown().size(), 2u);

  // A folder that does not exist raises an exception, unlike the case without visible fields,
  // which returns false. Callers have to handle both.
  EXPECT_THROW(GravarDataSetXLSX(t, false, programDir() + "/sem/pasta/x.xlsx"), std::runtime_error);
}

}  // namespace
