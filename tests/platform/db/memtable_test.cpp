// The data-set state machine, on an in-memory table (no server needed).
#include <gtest/gtest.h>

#include "platform/db/MemTable.h"

namespace {

using db::DataSetState;
using db::FieldType;

// Each test gets a fresh object of this class, so rows, handlers and sort order set in one test
// don't reach the next.
class MemTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.addField(QStringLiteral("ID"), FieldType::Integer);
    // The 10 is the longest text the column keeps: a 14-letter value is stored as its first 10
    // letters.
    t.addField(QStringLiteral("NOME"), FieldType::String, 10);
    t.addField(QStringLiteral("VALOR"), FieldType::Float);
    t.CreateDataSet();
  }
  // Ends in Browse with the new record current, so a test can call Edit straight after it. It goes
  // through the normal Append and Post, so handlers and listeners already set on the table run for
  // it too.
  void add(int id, const QString& nome, double valor) {
    t.Append();
    t.FieldByName(QStringLiteral("ID")).setAsInteger(id);
    t.FieldByName(QStringLiteral("NOME")).setAsString(nome);
    t.FieldByName(QStringLiteral("VALOR")).setAsFloat(valor);
    t.Post();
  }
  // Lists the IDs in the sort order and under the filter in force. It moves the cursor and leaves
  // it at Eof, so a caller that needs a position must move again. The lower-case name finds the
  // field added as "ID": field names match in any letter case.
  QList<int> ids() {
    QList<int> out;
    for (t.First(); !t.Eof(); t.Next()) out << t.FieldByName(QStringLiteral("id")).AsInteger();
    return out;
  }
  db::MemTable t;
};

TEST_F(MemTableTest, StatesFollowEditing) {
  QList<DataSetState> seen;
  // Attached after CreateDataSet, so the list starts with the Insert of the first Append. The
  // state is read inside the handler, which must therefore run after the state has changed.
  t.OnStateChange = [&](db::DataSet& d) { seen << d.State(); };
  EXPECT_EQ(t.State(), DataSetState::Browse);
  t.Append();
  EXPECT_EQ(t.State(), DataSetState::Insert);
  t.FieldByName(QStringLiteral("ID")).setAsInteger(1);
  t.Post();
  EXPECT_EQ(t.State(), DataSetState::Browse);
  t.Edit();
  EXPECT_EQ(t.State(), DataSetState::Edit);
  t.Cancel();
  EXPECT_EQ(t.State(), DataSetState::Browse);
  EXPECT_EQ(seen, (QList<DataSetState>{DataSetState::Insert, DataSetState::Browse, DataSetState::Edit, DataSetState::Browse}));
  t.Close();
  EXPECT_EQ(t.State(), DataSetState::Inactive);
  EXPECT_THROW(t.Append(), db::DataSetError);
}

TEST_F(MemTableTest, CancelDropsTheEditAndTheInsert) {
  add(1, QStringLiteral("um"), 1.5);
  t.Edit();
  t.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("outro"));
  // While an edit is pending, OldValue still gives the stored text and the field itself gives the
  // new one.
  EXPECT_EQ(t.FieldByName(QStringLiteral("NOME")).OldValue().toString(), QStringLiteral("um"));
  t.Cancel();
  EXPECT_EQ(t.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("um"));
  t.Append();
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(MemTableTest, SettingAFieldOutsideEditRaises) {
  add(1, QStringLiteral("um"), 1);
  // The record is in Browse: a setter raises here instead of starting an edit by itself.
  EXPECT_THROW(t.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("x")), db::DataSetError);
}

TEST_F(MemTableTest, NavigationSetsBofAndEof) {
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.Bof());
  add(1, QStringLiteral("a"), 1);
  add(2, QStringLiteral("b"), 2);
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  // Reaching the last of the two records doesn't set Eof; only the Next that finds nothing further
  // does. The loop in ids() depends on this to visit the last record.
  t.Next();
  EXPECT_EQ(t.RecNo(), 2);
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 2);  // stays on the last record
  t.Prior();
  t.Prior();
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(ids(), (QList<int>{1, 2}));
}

TEST_F(MemTableTest, NavigatingPostsAPendingEdit) {
  add(1, QStringLiteral("a"), 1);
  add(2, QStringLiteral("b"), 2);
  t.First();
  t.Edit();
  t.FieldByName(QStringLiteral("VALOR")).setAsFloat(10);
  // Moving away from a record in edit posts it first, so the 10 is still there when the cursor
  // comes back.
  t.Next();
  EXPECT_EQ(t.State(), DataSetState::Browse);
  t.First();
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("VALOR")).AsFloat(), 10);
}

TEST_F(MemTableTest, EventsCanRefuse) {
  // Runs with the proposed value before it is stored. When it throws, the field keeps what it had:
  // VALOR is still null after the -1.
  t.FieldByName(QStringLiteral("VALOR")).OnValidate = [](db::Field&, const QVariant& v) {
    if (v.toDouble() < 0) throw db::DataSetError(QStringLiteral("Valor negativo"));
  };
  int changes = 0;
  // Counts accepted values only: -1 is refused and 3 is taken, which leaves the count at 1.
  t.FieldByName(QStringLiteral("VALOR")).OnChange = [&](db::Field&) { ++changes; };
  t.OnNewRecord = [](db::DataSet& d) { d.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("novo")); };
  t.BeforePost = [](db::DataSet& d) {
    if (d.FieldByName(QStringLiteral("ID")).IsNull()) throw db::DataSetError(QStringLiteral("sem id"));
  };
  t.Append();
  EXPECT_EQ(t.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("novo"));
  EXPECT_FALSE(t.Modified());  // defaults of OnNewRecord don't count as a change
  EXPECT_THROW(t.FieldByName(QStringLiteral("VALOR")).setAsFloat(-1), db::DataSetError);
  EXPECT_TRUE(t.FieldByName(QStringLiteral("VALOR")).IsNull());
  t.FieldByName(QStringLiteral("VALOR")).setAsFloat(3);
  EXPECT_EQ(changes, 1);
  // ID is still null, so BeforePost throws and the exception reaches the caller of Post.
  EXPECT_THROW(t.Post(), db::DataSetError);
  EXPECT_EQ(t.State(), DataSetState::Insert);  // a refused post keeps the record in edit
  t.FieldByName(QStringLiteral("ID")).setAsInteger(9);
  t.Post();
  EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(MemTableTest, RequiredFieldsAreChecked) {
  t.FieldByName(QStringLiteral("ID")).Required = true;
  // The error message names the field by this label, not by its name "ID".
  t.FieldByName(QStringLiteral("ID")).DisplayLabel = QStringLiteral("Código");
  t.Append();
  try {
    t.Post();
    FAIL() << "Post without a required field";
  } catch (const db::DataSetError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("O campo 'Código' deve ter um valor"));
  }
}

TEST_F(MemTableTest, TextFieldsAreCutToTheirSizeAndValuesConverted) {
  t.Append();
  t.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("abcdefghijklmn"));
  // The comma is the decimal separator in both directions: "1,25" is stored as 1.25 and read back
  // as "1,25".
  t.FieldByName(QStringLiteral("VALOR")).setAsString(QStringLiteral("1,25"));
  t.FieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("42"));
  t.Post();
  EXPECT_EQ(t.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("abcdefghij"));
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("VALOR")).AsFloat(), 1.25);
  EXPECT_EQ(t.FieldByName(QStringLiteral("VALOR")).AsString(), QStringLiteral("1,25"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 42);
  t.Edit();
  // A text must convert as a whole; "4x" raises instead of being taken as 4.
  EXPECT_THROW(t.FieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("4x")), db::DataSetError);
}

TEST_F(MemTableTest, DeleteKeepsAValidPosition) {
  add(1, QStringLiteral("a"), 1);
  add(2, QStringLiteral("b"), 2);
  add(3, QStringLiteral("c"), 3);
  t.Last();
  // Deleting the last record moves the cursor back to the new last one, ID 2. Deleting the first,
  // further down, moves it to the record that follows, again ID 2.
  t.Delete();
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
  t.First();
  t.Delete();
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
  t.Delete();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_THROW(t.Delete(), db::DataSetError);
}

TEST_F(MemTableTest, InsertGoesBeforeTheCurrentRecord) {
  add(1, QStringLiteral("a"), 1);
  add(3, QStringLiteral("c"), 3);
  t.Last();
  // The cursor is on ID 3, so the new record lands between 1 and 3, and Post leaves it current.
  t.Insert();
  t.FieldByName(QStringLiteral("ID")).setAsInteger(2);
  t.Post();
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
  EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
}

TEST_F(MemTableTest, SortFilterAndAggregates) {
  add(1, QStringLiteral("b"), 10);
  add(2, QStringLiteral("a"), 2.5);
  add(3, QStringLiteral("c"), 7);
  t.setIndexFieldNames(QStringLiteral("NOME"));
  EXPECT_EQ(ids(), (QList<int>{2, 1, 3}));
  t.setIndexFieldNames(QStringLiteral("VALOR DESC"));
  EXPECT_EQ(ids(), (QList<int>{1, 3, 2}));
  // Keeps the values 10 and 7. The aggregates see only those rows: the sum is 17, the average 8.5,
  // and the smallest NOME is "b" because the row with "a" (2.5) is filtered out.
  t.OnFilterRecord = [](db::DataSet& d) { return d.FieldByName(QStringLiteral("VALOR")).AsFloat() > 5; };
  t.setFiltered(true);
  EXPECT_EQ(ids(), (QList<int>{1, 3}));
  EXPECT_DOUBLE_EQ(t.Sum(QStringLiteral("VALOR")), 17);
  EXPECT_DOUBLE_EQ(t.Avg(QStringLiteral("VALOR")), 8.5);
  EXPECT_EQ(t.Min(QStringLiteral("NOME")).toString(), QStringLiteral("b"));
  t.setFiltered(false);
  EXPECT_EQ(t.Max(QStringLiteral("ID")).toInt(), 3);
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(MemTableTest, LocateAndLookup) {
  add(1, QStringLiteral("Maria"), 1);
  add(2, QStringLiteral("maria"), 2);
  add(3, QStringLiteral("José"), 3);
  // Letter case counts by default, so "Maria" in record 1 is passed over. The third argument
  // ignores case and then finds record 1, even though the cursor is on 2; the fourth accepts a
  // beginning of the text, such as "Jo" for "José".
  EXPECT_TRUE(t.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("maria"))));
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
  EXPECT_TRUE(t.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("MARIA")), true));
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
  EXPECT_TRUE(t.Locate(QStringLiteral("NOME"), QVariant(QStringLiteral("Jo")), false, true));
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
  // Several fields are joined by semicolons, with their values in the same order, and all of them
  // must match.
  EXPECT_TRUE(t.Locate(QStringLiteral("ID;NOME"), QVariantList{2, QStringLiteral("maria")}));
  EXPECT_FALSE(t.Locate(QStringLiteral("ID;NOME"), QVariantList{2, QStringLiteral("Maria")}));
  EXPECT_EQ(t.FieldByName(QStringLiteral("ID")).AsInteger(), 2);  // a failed Locate doesn't move
  EXPECT_EQ(t.Lookup(QStringLiteral("ID"), {3}, QStringLiteral("NOME")).toString(), QStringLiteral("José"));
  // Without a match the result is an invalid QVariant, not an error.
  EXPECT_FALSE(t.Lookup(QStringLiteral("ID"), {9}, QStringLiteral("NOME")).isValid());
}

TEST_F(MemTableTest, FieldSettingsSurviveReopening) {
  // The pattern is written with a comma for thousands and a point for decimals, but the text shown
  // swaps them: 1234.5 becomes "1.234,50".
  t.FieldByName(QStringLiteral("VALOR")).DisplayFormat = QStringLiteral("#,##0.00");
  t.FieldByName(QStringLiteral("VALOR")).DisplayLabel = QStringLiteral("Valor");
  t.Close();
  t.CreateDataSet();
  add(1, QStringLiteral("a"), 1234.5);
  EXPECT_EQ(t.FieldByName(QStringLiteral("VALOR")).DisplayText(), QStringLiteral("1.234,50"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("VALOR")).displayLabel(), QStringLiteral("Valor"));
}

TEST_F(MemTableTest, ListenersHearChangesUnlessControlsAreDisabled) {
  int events = 0;
  const int id = t.addListener([&](db::DataSet&, db::DataEvent, int) { ++events; });
  add(1, QStringLiteral("a"), 1);
  EXPECT_GT(events, 0);
  // One add may send several events, so the count restarts before the exact checks below.
  events = 0;
  t.DisableControls();
  add(2, QStringLiteral("b"), 2);
  EXPECT_EQ(events, 0);
  t.EnableControls();
  EXPECT_EQ(events, 1);  // one DataChanged for the whole batch
  t.removeListener(id);
  add(3, QStringLiteral("c"), 3);
  EXPECT_EQ(events, 1);
}

}  // namespace
