// Data-aware controls and the grid over an in-memory table (no server needed).
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>

#include "platform/db/MemTable.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "support/QtApp.h"
#include "support/EdicaoGrade.h"
#include "support/ScriptedDialogs.h"

namespace {

using db::DataSetState;
using db::FieldType;

// Each test starts with three records, the cursor on the first, and a source over the table.
// Controls are locals of the test bodies, so they are gone before TearDown deletes the source, and
// the table is released last.
class DataControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    montar(false);
    src = new dbui::DataSource(t);
  }
  // The table of three records (with a date field VENC when asked).
  void montar(bool comVencimento) {
    // This replaces the table instead of refilling it. A source made for the old one is not moved
    // along, so a test that calls this again must hand the new table to src with setDataSet.
    t = std::make_shared<db::MemTable>();
    t->addField(QStringLiteral("ID"), FieldType::Integer);
    t->addField(QStringLiteral("NOME"), FieldType::String, 10);
    t->addField(QStringLiteral("VALOR"), FieldType::Float);
    t->addField(QStringLiteral("SIT"), FieldType::Integer);
    t->addField(QStringLiteral("ATIVO"), FieldType::Boolean);
    if (comVencimento) t->addField(QStringLiteral("VENC"), FieldType::Date);
    t->CreateDataSet();
    add(1, QStringLiteral("um"), 1234.5, 4);
    // With the date column record 2 starts as 4, so ATIVO is true as well. The editable grid test
    // can then write "Inativo" (3) and untick the box as real changes.
    add(2, QStringLiteral("dois"), 2, comVencimento ? 4 : 3);
    add(3, QStringLiteral("tres"), 0.25, 4);
    // Appending leaves the cursor on the last record, while the tests count on starting at "um".
    t->First();
  }
  void TearDown() override { delete src; }
  void add(int id, const QString& nome, double valor, int sit) {
    t->Append();
    t->FieldByName(QStringLiteral("ID")).setAsInteger(id);
    t->FieldByName(QStringLiteral("NOME")).setAsString(nome);
    t->FieldByName(QStringLiteral("VALOR")).setAsFloat(valor);
    t->FieldByName(QStringLiteral("SIT")).setAsInteger(sit);
    // ATIVO is derived from sit only here. Writing SIT later does not change it.
    t->FieldByName(QStringLiteral("ATIVO")).setAsBoolean(sit == 4);
    t->Post();
  }
  // A key typed into a widget as the user would.
  static void tecla(QWidget* w, int key, const QString& text = QString()) {
    // The text argument is what a line edit inserts, so keys such as Enter and Escape are sent
    // without one. Only the press is sent, and it is handled before sendEvent returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }

  std::shared_ptr<db::MemTable> t;
  dbui::DataSource* src = nullptr;
};

TEST_F(DataControlsTest, EditShowsTheFieldAndFollowsTheRecord) {
  // Set before the edits are built, so the first text they show is already formatted: 1234.5 gives
  // "1.234,50".
  t->FieldByName(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("#,##0.00");
  dbui::DBEdit nome(src, QStringLiteral("NOME"));
  dbui::DBEdit valor(src, QStringLiteral("VALOR"));
  EXPECT_EQ(nome.text(), QStringLiteral("um"));
  EXPECT_EQ(nome.maxLength(), 10);  // the field size
  EXPECT_EQ(valor.text(), QStringLiteral("1.234,50"));
  t->Next();
  EXPECT_EQ(nome.text(), QStringLiteral("dois"));
  t->Edit();
  // The edit follows a change made by code without a Post, so the screen shows the record as it is
  // being edited.
  t->FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("outro"));  // set in code
  EXPECT_EQ(nome.text(), QStringLiteral("outro"));
  // Cancel brings back the stored "dois", and the edit must drop "outro" with it.
  t->Cancel();
  EXPECT_EQ(nome.text(), QStringLiteral("dois"));
  // A closed table has no record to show: the edit empties itself and takes no typing, but stays
  // attached without failing.
  t->Close();
  EXPECT_EQ(nome.text(), QString());
  EXPECT_TRUE(nome.isReadOnly());
}

// Typing needs both an AutoEdit source and a writable field. When either is missing the edit is
// read-only, typeText returns false and the table stays in Browse.
TEST_F(DataControlsTest, TypingStartsTheEditOnlyWhenTheSourceAllowsIt) {
  struct Case {
    bool autoEdit;
    bool fieldReadOnly;
    bool typed;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "autoEdit " << c.autoEdit << " readOnly " << c.fieldReadOnly);
    // The first case leaves the table in Edit with "novo" in the field. Cancelling restores "um"
    // and Browse, which the refused cases expect to find.
    if (t->State() != DataSetState::Browse) t->Cancel();
    src->setAutoEdit(c.autoEdit);
    t->FieldByName(QStringLiteral("NOME")).ReadOnly = c.fieldReadOnly;
    // Built anew for each case, after the two settings, so it takes them from the start.
    dbui::DBEdit nome(src, QStringLiteral("NOME"));
    EXPECT_EQ(nome.isReadOnly(), !c.typed);
    EXPECT_EQ(nome.typeText(QStringLiteral("novo")), c.typed);
    EXPECT_EQ(t->State(), c.typed ? DataSetState::Edit : DataSetState::Browse);
    // The value reaches the field when the source writes the pending texts.
    src->UpdateRecord();
    EXPECT_EQ(t->FieldByName(QStringLiteral("NOME")).AsString(), c.typed ? QStringLiteral("novo") : QStringLiteral("um"));
  }
}

TEST_F(DataControlsTest, KeysTypedIntoTheEditAreWrittenOnEnterAndUndoneOnEscape) {
  dbui::DBEdit nome(src, QStringLiteral("NOME"));
  // Puts the cursor after "um", so that the "s" gives "ums".
  nome.setCursorPosition(2);
  tecla(&nome, Qt::Key_S, QStringLiteral("s"));
  // The first key already puts the record in Edit, though the field gets its text only on Enter.
  EXPECT_EQ(t->State(), DataSetState::Edit);
  EXPECT_TRUE(nome.pendingChange());
  EXPECT_EQ(t->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("um"));  // not yet
  tecla(&nome, Qt::Key_Return);
  EXPECT_EQ(t->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("ums"));

  // Enter wrote "ums" to the field but did not post the record. Escape therefore returns to the
  // field's "ums", not to the stored "um": it undoes the pending text, not the whole edit.
  tecla(&nome, Qt::Key_X, QStringLiteral("x"));
  tecla(&nome, Qt::Key_Escape);
  EXPECT_FALSE(nome.pendingChange());
  EXPECT_EQ(nome.text(), QStringLiteral("ums"));
}

TEST_F(DataControlsTest, EmptyTextClearsAndABadNumberKeepsTheText) {
  dbui::DBEdit valor(src, QStringLiteral("VALOR"));
  // Emptied text is stored as null, not as zero.
  ASSERT_TRUE(valor.typeText(QString()));
  valor.commit();
  EXPECT_TRUE(t->FieldByName(QStringLiteral("VALOR")).IsNull());

  ASSERT_TRUE(valor.typeText(QStringLiteral("12abc")));
  // Called directly, commit() lets the exception reach its caller. The text stays and is still
  // pending, so the user can correct it instead of typing it all again.
  EXPECT_THROW(valor.commit(), db::DataSetError);
  EXPECT_TRUE(valor.pendingChange());
  EXPECT_EQ(valor.text(), QStringLiteral("12abc"));

  // The refused text left the change pending, so a new text and a second commit() are enough to
  // write it.
  valor.setText(QStringLiteral("7,5"));
  valor.commit();
  EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VALOR")).AsFloat(), 7.5);
}

TEST_F(DataControlsTest, ChoiceControlsWriteTheirValues) {
  dbui::DBComboBox combo(src, QStringLiteral("SIT"));
  // Texts and values go in pairs by position: entry 0 stands for 4 and entry 1 for 3. The field
  // holds the value, never the index.
  combo.setItems({QStringLiteral("ATIVO"), QStringLiteral("INATIVO")}, {4, 3});
  dbui::DBRadioGroup grupo(QStringLiteral("Situação"));
  grupo.setItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")}, {4, 3});
  grupo.setDataField(QStringLiteral("SIT"));
  grupo.setDataSource(src);
  dbui::DBCheckBox check(QStringLiteral("Ativo"));
  // The value stored when ticked comes first, then the one stored when cleared, so a check box can
  // sit on an integer field.
  check.setValues(4, 3);
  check.setDataField(QStringLiteral("SIT"));
  check.setDataSource(src);

  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(grupo.itemIndex(), 0);
  EXPECT_TRUE(check.isChecked());
  t->Next();  // SIT 3
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(grupo.itemIndex(), 1);
  EXPECT_FALSE(check.isChecked());

  // A choice is written at once, with no commit() as in the text edits. That is how the other two
  // controls on SIT can follow it straight away.
  ASSERT_TRUE(check.choose(true));
  EXPECT_EQ(t->FieldByName(QStringLiteral("SIT")).AsInteger(), 4);
  EXPECT_EQ(combo.currentIndex(), 0);  // the others follow the field
  EXPECT_EQ(grupo.itemIndex(), 0);
  ASSERT_TRUE(grupo.choose(1));
  EXPECT_EQ(t->FieldByName(QStringLiteral("SIT")).AsInteger(), 3);
  EXPECT_FALSE(check.isChecked());

  // Back to Browse, where record 2 holds 3. With AutoEdit off a choice may not start an edit, so
  // the combo is disabled and choose(0), which would have written 4, changes nothing.
  t->Cancel();
  src->setAutoEdit(false);
  EXPECT_FALSE(combo.choose(0));
  EXPECT_FALSE(combo.isEnabled());
  EXPECT_EQ(t->FieldByName(QStringLiteral("SIT")).AsInteger(), 3);
}

TEST_F(DataControlsTest, LookupComboListsTheOtherDataSet) {
  auto situacoes = std::make_shared<db::MemTable>();
  situacoes->addField(QStringLiteral("COD"), FieldType::Integer);
  situacoes->addField(QStringLiteral("DESCR"), FieldType::String, 20);
  situacoes->CreateDataSet();
  // The list has 3 before 4, so record 1's value, 4, is the second entry. Showing "ATIVO" proves
  // that the combo searches by COD and not by position.
  for (auto [cod, d] : {std::pair{3, "INATIVO"}, std::pair{4, "ATIVO"}}) {
    situacoes->Append();
    situacoes->FieldByName(QStringLiteral("COD")).setAsInteger(cod);
    situacoes->FieldByName(QStringLiteral("DESCR")).setAsString(QString::fromLatin1(d));
    situacoes->Post();
  }
  dbui::DataSource lista(situacoes);
  dbui::DBLookupComboBox combo;
  combo.setDataField(QStringLiteral("SIT"));
  combo.setDataSource(src);
  // The list arrives after the field and its source, so the combo must find the current value once
  // the entries are there.
  combo.setListSource(&lista, QStringLiteral("COD"), QStringLiteral("DESCR"));
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentText(), QStringLiteral("ATIVO"));
  ASSERT_TRUE(combo.choose(0));
  EXPECT_EQ(t->FieldByName(QStringLiteral("SIT")).AsInteger(), 3);
}

// The three objects are on the heap so that the test sets the order in which they go. Each must
// notice that the one it points to is gone, or the later deletes would use freed memory.
TEST_F(DataControlsTest, SourceOutlivedByItsDataSetOrTheOtherWayRound) {
  auto outra = std::make_shared<db::MemTable>();
  outra->addField(QStringLiteral("A"), FieldType::Integer);
  outra->CreateDataSet();
  auto* fonte = new dbui::DataSource(outra);
  auto* edit = new dbui::DBEdit(fonte, QStringLiteral("A"));
  // This releases the test's own pointer. The null below shows that the source does not keep the
  // table alive.
  outra.reset();  // the form's query goes first
  EXPECT_EQ(fonte->DataSet(), nullptr);
  delete fonte;   // then the source, then the control
  EXPECT_EQ(edit->dataSource(), nullptr);
  delete edit;
}

// ---------------------------------------------------------------- grid

TEST_F(DataControlsTest, GridModelShowsCaptionsFormatsAndVisibleFields) {
  t->FieldByName(QStringLiteral("NOME")).DisplayLabel = QStringLiteral("Nome");
  t->FieldByName(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("#,##0.00");
  t->FieldByName(QStringLiteral("SIT")).Visible = false;
  dbui::DBGrid grade;
  grade.setDataSource(src);
  dbui::DBGridModel* m = grade.gridModel();
  // SIT is counted although it is not Visible: the model keeps all five columns and the view hides
  // the one, so column numbers still match field order.
  ASSERT_EQ(m->columnCount(), 5);  // every field without own columns
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Nome"));
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ID"));
  EXPECT_EQ(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("1.234,50"));
  EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
  // Row 1 has SIT 3, so its ATIVO was stored as false.
  EXPECT_EQ(m->data(m->index(1, 4), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(grade.isColumnHidden(3));
  EXPECT_FALSE(grade.isColumnHidden(1));

  // The first column of its own ends the automatic set: once columnsChanged() has run, only the
  // two added here are left, numbered from 0.
  auto& col = m->addColumn(QStringLiteral("VALOR"), QStringLiteral("Preço"));
  col.DisplayFormat = QStringLiteral("0.0");
  m->addColumn(QStringLiteral("SIT")).ImageItems = {{QStringLiteral("Ativo"), 0, 4}, {QStringLiteral("Inativo"), 1, 3}};
  m->columnsChanged();
  ASSERT_EQ(m->columnCount(), 2);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Preço"));
  // The column's format wins over the field's, which would give "0,25". The half is rounded up, so
  // 0.25 shows as "0,3".
  EXPECT_EQ(m->data(m->index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("0,3"));
  EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("Inativo"));

  // Rows follow the data set's filter.
  t->OnFilterRecord = [](db::DataSet& d) { return d.FieldByName(QStringLiteral("SIT")).AsInteger() == 4; };
  t->setFiltered(true);
  // The records with SIT 4 are the first and the third.
  EXPECT_EQ(m->rowCount(), 2);
}

TEST_F(DataControlsTest, GridRowStylesZebraAndOwnStyle) {
  dbui::DBGrid grade;
  grade.setDataSource(src);
  dbui::DBGridModel* m = grade.gridModel();
  m->EvenRowStyle.Background = QColor(Qt::white);
  m->OddRowStyle.Background = QColor(Qt::lightGray);
  // The function is asked for each row; returning nullopt leaves the row to the zebra styles. The
  // true asks for bold text.
  m->OnGetRowStyle = [m](int row) -> std::optional<dbui::RowStyle> {
    if (m->value(row, QStringLiteral("SIT")).toInt() == 3) return dbui::RowStyle{QColor(Qt::red), QColor(), true};
    return std::nullopt;
  };
  EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
  // Row 1 is odd, but its own style goes before the light gray. Rows count from 0, so the first
  // and the third are even.
  EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_TRUE(m->data(m->index(1, 0), Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(m->data(m->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

TEST_F(DataControlsTest, GridSelectionAndTheCurrentRecordMoveTogether) {
  dbui::DBGrid grade;
  grade.setDataSource(src);
  int duplos = 0;
  grade.OnDblClick = [&] { ++duplos; };
  // Grid rows count from 0 and RecNo from 1: the last of three records is row 2, and row 1 is
  // RecNo 2.
  t->Last();
  EXPECT_EQ(grade.currentIndex().row(), 2);
  grade.setCurrentIndex(grade.gridModel()->index(1, 1));
  EXPECT_EQ(t->RecNo(), 2);
  EXPECT_EQ(t->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("dois"));

  // The grid is never shown, so it needs a size before visualRect can give a cell a place to
  // click.
  grade.resize(400, 200);
  const QRect r = grade.visualRect(grade.gridModel()->index(0, 1));
  QMouseEvent dbl(QEvent::MouseButtonDblClick, r.center(), grade.viewport()->mapToGlobal(r.center()), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  // Item views take mouse events on their viewport, so the double click goes there and not to the
  // grid itself.
  QApplication::sendEvent(grade.viewport(), &dbl);
  EXPECT_EQ(duplos, 1);
}

TEST_F(DataControlsTest, GridSortsByAHeaderClickOnlyWhenAsked) {
  dbui::DBGrid grade;
  grade.setDataSource(src);
  // Emitting the header's signal stands for the click. Until sorting is asked for it must leave
  // the table's order alone.
  emit grade.horizontalHeader()->sectionClicked(1);
  EXPECT_TRUE(t->IndexFieldNames().isEmpty());
  grade.setSortByColumn(true);
  // The first click sorts NOME upwards (dois, tres, um) and the second turns it round, which puts
  // "um" first.
  emit grade.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(grade.gridModel()->cellText(0, 1), QStringLiteral("dois"));
  emit grade.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(grade.gridModel()->cellText(0, 1), QStringLiteral("um"));
}

// Qt does not support exceptions thrown through its event loop. What a direct commit() would throw
// must therefore be caught in the key handler and shown as an "Erro" message, with the text still
// pending.
TEST_F(DataControlsTest, AnErrorInAControlReachesTheErrorBoxNotTheEventLoop) {
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Erro")).containing(QStringLiteral("não é um valor"));
  dbui::DBEdit valor(src, QStringLiteral("VALOR"));
  ASSERT_TRUE(valor.typeText(QStringLiteral("x1")));
  tecla(&valor, Qt::Key_Return);  // written on Enter: refused, shown, nothing thrown
  EXPECT_TRUE(valor.pendingChange());
}

}  // namespace

namespace {

// An editable grid: each cell's editor writes its record and posts it; a
// refused value is taken back; read-only columns and read-only grids refuse.
TEST_F(DataControlsTest, EditableGridWritesEachCellAndPostsIt) {
  montar(true);
  t->FieldByName(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("#,##0.00");
  src->setDataSet(t);
  dbui::DBGrid g;
  g.setDataSource(src);
  // Gives every field a column object; ColumnByFieldName below looks for one to set up.
  g.gridModel()->CreateAllItems();
  for (const auto& [valor, descricao] : {std::pair{3, "Inativo"}, std::pair{4, "Ativo"}})
    g.gridModel()->ColumnByFieldName(QStringLiteral("SIT"))->ImageItems.push_back(
        {QString::fromUtf8(descricao), -1, valor});
  g.gridModel()->ColumnByFieldName(QStringLiteral("ID"))->ReadOnly = true;
  g.gridModel()->columnsChanged();
  EXPECT_FALSE(kvtest::CelulaEditavel(g, 0, QStringLiteral("VALOR")));  // not editable until asked
  EXPECT_FALSE(kvtest::EditarCelula(g, 0, QStringLiteral("VALOR"), QStringLiteral("9")));
  g.setEditable(true);
  EXPECT_FALSE(kvtest::CelulaEditavel(g, 0, QStringLiteral("ID")));
  // Counts the posts, to show that each accepted cell posts its record exactly once.
  int posts = 0;
  t->AfterPost = [&](db::DataSet&) { ++posts; };

  struct Caso {
    const char* campo;
    const char* digitado;
    // An invalid QVariant marks the row whose field must end up null.
    QVariant gravado;
  } casos[] = {
      {"VALOR", "1.250,75", 1250.75},  // thousands dot and decimal comma
      {"VALOR", "3,5", 3.5},
      {"VALOR", "", QVariant()},       // emptied: no value
      {"NOME", "alterado", QStringLiteral("alterado")},
      {"SIT", "Inativo", 3},           // a list column stores the entry's value
      {"VENC", "28/02/2026", QDate(2026, 2, 28)},
  };
  // Row 1 is record 2. After each edit the table must be back in Browse on that same record, or
  // the next case would write elsewhere.
  for (const Caso& c : casos) {
    ASSERT_TRUE(kvtest::EditarCelula(g, 1, QString::fromUtf8(c.campo), QString::fromUtf8(c.digitado))) << c.campo;
    EXPECT_EQ(t->State(), DataSetState::Browse) << c.campo;
    EXPECT_EQ(t->RecNo(), 2) << c.campo;
    const QVariant v = t->FieldByName(QString::fromUtf8(c.campo)).Value();
    if (c.gravado.isValid())
      EXPECT_EQ(db::compareValues(v, c.gravado), 0) << c.campo << " " << v.toString().toStdString();
    else
      EXPECT_TRUE(v.isNull()) << c.campo;
  }
  EXPECT_EQ(posts, static_cast<int>(std::size(casos)));
  // The editor starts from the stored value with the decimals shown, no thousands separator.
  t->setRecNo(1);
  // The display text "1.234,50" is not used for editing; the editor gets "1234,50".
  EXPECT_EQ(g.gridModel()->data(g.gridModel()->index(0, kvtest::ColunaDaGrade(g, QStringLiteral("VALOR"))), Qt::EditRole)
                .toString(),
            QStringLiteral("1234,50"));

  // A refused record is taken back whole and the refusal shown.
  t->BeforePost = [](db::DataSet& ds) {
    // An exception thrown here stops the post, which is how a form refuses a record. The -1 typed
    // below is caught by it.
    if (ds.FieldByName(QStringLiteral("VALOR")).AsFloat() < 0) throw std::runtime_error("Valor inválido!");
  };
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Erro"), QStringLiteral("Valor inválido!"));
  // True only means that the cell could be edited. The refusal shows in what follows: the message,
  // Browse, and VALOR back at 0.25.
  ASSERT_TRUE(kvtest::EditarCelula(g, 2, QStringLiteral("VALOR"), QStringLiteral("-1")));
  EXPECT_EQ(t->State(), DataSetState::Browse);
  EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VALOR")).AsFloat(), 0.25);

  // A check column is ticked by its box.
  const QModelIndex ativo = g.gridModel()->index(1, kvtest::ColunaDaGrade(g, QStringLiteral("ATIVO")));
  EXPECT_TRUE(g.gridModel()->flags(ativo) & Qt::ItemIsUserCheckable);
  // The box writes and posts without opening an editor. BeforePost is still set, but record 2's
  // emptied VALOR does not count as below zero, so the post goes through.
  EXPECT_TRUE(g.gridModel()->setData(ativo, Qt::Unchecked, Qt::CheckStateRole));
  t->setRecNo(2);
  EXPECT_FALSE(t->FieldByName(QStringLiteral("ATIVO")).AsBoolean());
}

}  // namespace

namespace {

// An empty grid shows the grids' own "<Sem dados para exibir>"; a form that
// clears the text leaves the empty grid blank.
TEST_F(DataControlsTest, AnEmptyGridShowsItsEmptyTextUnlessCleared) {
  t->EmptyDataSet();
  dbui::DBGrid g;
  g.setDataSource(src);
  g.resize(300, 120);
  EXPECT_EQ(g.EmptyText, QStringLiteral("<Sem dados para exibir>"));
  // The text is painted, not held in the model, so the test compares pictures of the grid with and
  // without it.
  const QImage comTexto = g.grab().toImage();
  g.EmptyText.clear();
  const QImage vazio = g.grab().toImage();
  EXPECT_NE(comTexto, vazio);
  t->Append();
  t->FieldByName(QStringLiteral("ID")).setAsInteger(1);
  t->Post();
  // The text is put back so that the first picture would show it if a grid with a row still
  // painted it.
  g.EmptyText = QStringLiteral("<Sem dados para exibir>");
  const QImage comLinha = g.grab().toImage();
  g.EmptyText.clear();
  EXPECT_EQ(comLinha, g.grab().toImage());  // with a row no text is painted
}

}  // namespace
