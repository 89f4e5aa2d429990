// The base settings form: typed settings, Enter as Tab, no Alt+F4, the
// date-step keys and the component pass of Ajusta_Componentes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "shell/forms/TfrmPadrao.h"
#include "platform/app/Clock.h"
#include "platform/db/MemTable.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

namespace {

// Every test here gets a QApplication and the program directory of the base fixture, so settings
// written by a form can be read back as a file there.
class PadraoTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    // Qt needs a QApplication before the first widget is built, and each test builds a form as
    // soon as it starts.
    kvtest::ensureQApplication();
  }
  void TearDown() override {
    // The clock is shared by the whole process. Clearing it here also covers a test that stopped
    // early on a failed ASSERT, so a fixed time can't leak into the next one.
    app::setClock({});
    ProgramDirTest::TearDown();
  }
};

TEST_F(PadraoTest, TypedSettingsGoToTheTerminalsIniFile) {
  TfrmPadrao f;
  f.GravaBoolean(QStringLiteral("CKIMPRIMIR"), true);
  f.GravaInteger(QStringLiteral("SECOPIAS"), 3);
  f.GravaFloat(QStringLiteral("EDTAXA"), 10.5);
  f.GravaString(QStringLiteral("EDNOME"), QStringLiteral("Caixa 1"));
  f.GravaDateTime(QStringLiteral("EDDATA"), QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
  // A second form reads the values while the first is still alive, so they must come from the
  // shared store and can't be leftovers in a member of the writer.
  TfrmPadrao g;
  // Written as CKIMPRIMIR and read in lower case: the key is found whatever its letter case.
  EXPECT_TRUE(g.LerBoolean(QStringLiteral("ckimprimir"), false));
  EXPECT_EQ(g.LerInteger(QStringLiteral("SECOPIAS"), 0), 3);
  EXPECT_DOUBLE_EQ(g.LerFloat(QStringLiteral("EDTAXA"), 0), 10.5);
  EXPECT_EQ(g.LerString(QStringLiteral("EDNOME"), QString()), QStringLiteral("Caixa 1"));
  EXPECT_EQ(g.LerString(QStringLiteral("EDFALTA"), QStringLiteral("padrão")), QStringLiteral("padrão"));
  // Dates have no store behind them.
  const QDateTime padrao(QDate(2000, 1, 1), QTime(0, 0));
  EXPECT_EQ(g.LerDateTime(QStringLiteral("EDDATA"), padrao), padrao);
  // The write leaves no trace either: not even the key name reaches the file.
  EXPECT_FALSE(readFile(QStringLiteral("configuracao.ini")).contains("EDDATA"));
}

TEST_F(PadraoTest, EnterMovesToTheNextControlExceptOnIgnoredOnes) {
  TfrmPadrao f;
  auto* a = new QLineEdit(f.pnCorpo);
  a->setObjectName(QStringLiteral("edA"));
  auto* b = new QLineEdit(f.pnCorpo);
  b->setObjectName(QStringLiteral("edB"));
  // Creation order and position agree, so edB comes after edA under either way of ordering.
  a->move(0, 0);
  b->move(0, 30);
  f.show();
  a->setFocus();
  ASSERT_EQ(f.focusWidget(), a);
  int key = Qt::Key_Return;
  // The handler takes the key by reference. It moves the focus but leaves the value as it was,
  // which is how a caller learns that the key was not used up.
  f.FormKeyPress(key);
  EXPECT_EQ(f.focusWidget(), b);
  EXPECT_EQ(key, Qt::Key_Return);  // not consumed

  // The list holds object names and its ownership passes to the form. With edB listed, Enter
  // leaves the focus where it is.
  f.SetIgnoraEnter2Tab(std::make_unique<QStringList>(QStringList{QStringLiteral("edB")}));
  f.FormKeyPress(key);
  EXPECT_EQ(f.focusWidget(), b);

  f.SetIgnoraEnter2Tab(nullptr);  // without a list every control passes it on
  f.FormKeyPress(key);
  EXPECT_NE(f.focusWidget(), b);
}

TEST_F(PadraoTest, AltF4NeverClosesButTheFormsOwnCloseDoes) {
  TfrmPadrao f;
  f.show();
  int key = Qt::Key_F4;
  // Alt+F4 closes nothing by itself: it raises bCloseF4, and the next FormClose answers false and
  // lowers the flag. One key press refuses one close, so the second FormClose below leaves fechar
  // true.
  f.FormKeyDown(key, Qt::AltModifier);
  EXPECT_TRUE(f.bCloseF4);
  bool fechar = true;
  f.FormClose(fechar);
  EXPECT_FALSE(fechar);
  EXPECT_FALSE(f.bCloseF4);
  fechar = true;
  f.FormClose(fechar);
  EXPECT_TRUE(fechar);

  f.FormKeyDown(key, Qt::AltModifier);
  // QWidget::close() returns false when the close event is ignored, and the window stays on
  // screen.
  EXPECT_FALSE(f.close());  // the close the window system asks for is refused
  EXPECT_TRUE(f.isVisible());
  f.Close();
  EXPECT_FALSE(f.isVisible());
}

TEST_F(PadraoTest, KeypadPlusAndMinusStepTheDateStartingFromNowWhenEmpty) {
  const QDateTime agora(QDate(2026, 12, 18), QTime(14, 5, 9));
  // The lambda holds its own copy of the time, and a fixed clock lets the results be compared to
  // the second.
  app::setClock([agora] { return agora; });
  TfrmPadrao f;
  auto* data = new QDateTimeEdit(f.pnCorpo);
  data->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  data->setSpecialValueText(QStringLiteral(" "));  // the minimum shows as an empty edit
  data->setDateTime(data->minimumDateTime());
  // The cases run in order on the same edit, each starting from the result before it: empty and
  // plus gives 19/12, minus gives 18/12, minus again gives 17/12, always at 14:05:09.
  struct Case {
    int key;
    QDateTime esperado;
  } cases[] = {{Qt::Key_Plus, agora.addDays(1)}, {Qt::Key_Minus, agora}, {Qt::Key_Minus, agora.addDays(-1)}};
  for (const Case& c : cases) {
    // A copy, since the handler sets the key to 0 to mark it as consumed.
    int key = c.key;
    f.DateEditKeyDown(data, key, Qt::KeypadModifier);
    EXPECT_EQ(data->dateTime(), c.esperado);
    EXPECT_EQ(key, 0);
  }
  // Emptied again to show that minus also starts from now: 18/12 less one day, not 1900 less one
  // day.
  data->setDateTime(data->minimumDateTime());
  int key = Qt::Key_Minus;
  f.DateEditKeyDown(data, key, Qt::KeypadModifier);
  EXPECT_EQ(data->dateTime(), agora.addDays(-1));
  key = Qt::Key_Plus;
  f.DateEditKeyDown(data, key, Qt::NoModifier);  // the main keyboard's plus is left alone
  EXPECT_EQ(data->dateTime(), agora.addDays(-1));
}

TEST_F(PadraoTest, AjustaComponentesGivesFieldsLabelsAndValueEditsTheirLook) {
  // Records the index passed to the hook on each call, to be checked at the end.
  struct Form : TfrmPadrao {
    QList<int> indices;
    void Implementa_Ajusta_Componentes(int idx) override { indices << idx; }
  } f;
  auto t = std::make_shared<db::MemTable>();
  t->addField(QStringLiteral("VALOR"), db::FieldType::Float);
  t->addField(QStringLiteral("QUANDO"), db::FieldType::DateTime);
  t->addField(QStringLiteral("PRECO"), db::FieldType::Float);
  t->CreateDataSet();
  // An edit mask of its own keeps PRECO out of the default format: its DisplayFormat is still
  // empty after the pass.
  t->FieldByName(QStringLiteral("PRECO")).EditFormat = QStringLiteral("0.000");
  t->FieldByName(QStringLiteral("VALOR")).ReadOnly = true;
  t->FieldByName(QStringLiteral("VALOR")).Required = true;
  t->Append();
  t->FieldByName(QStringLiteral("VALOR")).setAsFloat(1234.5);
  t->FieldByName(QStringLiteral("QUANDO")).setAsDateTime(QDateTime(QDate(2026, 12, 18), QTime(14, 5, 9)));
  t->Post();
  f.RegistrarDataSet(t.get());

  auto* valor = new QLineEdit(f.pnCorpo);
  // The missing frame is what sets this edit apart from comum: the pass makes it read-only and
  // takes it out of the focus order, while the framed one stays editable.
  valor->setFrame(false);
  auto* comum = new QLineEdit(f.pnCorpo);
  comum->setGeometry(40, 100, 120, 24);
  auto* rotulo = new QLabel(QStringLiteral("Nome"), f.pnCorpo);
  // The buddy ties the label to its edit. The pass moves it from (5, 5) to the left edge of the
  // edit and 16 pixels above it: x 40, y 100 - 16 = 84. A label without a buddy stays where it
  // was.
  rotulo->setBuddy(comum);
  rotulo->move(5, 5);
  auto* solto = new QLabel(QStringLiteral("Solto"), f.pnCorpo);
  solto->move(7, 9);
  auto* grupo = new QGroupBox(QStringLiteral("Grupo"), f.pnCorpo);

  f.Ajusta_Componentes();

  db::Field& v = t->FieldByName(QStringLiteral("VALOR"));
  EXPECT_FALSE(v.ReadOnly);
  EXPECT_FALSE(v.Required);
  // 1234.5 has no decimals in this mask, so it rounds up to 1235 and is shown with a dot for the
  // thousands.
  EXPECT_EQ(v.DisplayText(), QStringLiteral("1.235"));  // "#,##0"
  EXPECT_EQ(t->FieldByName(QStringLiteral("PRECO")).DisplayFormat, QString());  // had its own mask
  EXPECT_EQ(t->FieldByName(QStringLiteral("QUANDO")).DisplayText(), QStringLiteral("18/12/2026 14:05:09"));
  EXPECT_TRUE(valor->isReadOnly());
  EXPECT_EQ(valor->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(comum->isReadOnly());
  EXPECT_EQ(rotulo->pos(), QPoint(40, 84));
  EXPECT_EQ(solto->pos(), QPoint(7, 9));
  EXPECT_TRUE(grupo->styleSheet().contains(QStringLiteral("blue")));
  ASSERT_FALSE(f.indices.isEmpty());
  // The indices count up from 0 with no gap and no repeat.
  for (int i = 0; i < f.indices.size(); ++i) EXPECT_EQ(f.indices[i], i);
}

TEST_F(PadraoTest, RequiredMarksSitRightOfTheirControls) {
  TfrmPadrao f;
  auto* ed = new QLineEdit(f.pnCorpo);
  ed->setGeometry(10, 20, 100, 24);
  f.Campo_Obrigatorio({ed});
  QLabel* marca = nullptr;
  for (auto* l : f.pnCorpo->findChildren<QLabel*>())
    if (l->text() == QStringLiteral(" *")) marca = l;
  ASSERT_TRUE(marca);
  // Left edge 10 plus width 100 puts the mark at x 110, at the same height as the edit.
  EXPECT_EQ(marca->pos(), QPoint(110, 20));
}

}  // namespace
