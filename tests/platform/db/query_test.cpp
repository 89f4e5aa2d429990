// Queries, parameters, editing and transactions against the real server.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TestDatabase.h"
#include "platform/db/Query.h"

namespace {

using db::FieldType;

// Drives db::Query and db::Connection against a live PostgreSQL server, on a small qt_item table
// that SetUp drops and rebuilds for each test. A typical test sets the SQL text, fills parameters
// by name, opens or executes, and checks the result through the fields. Writes are mostly
// confirmed by count(), which asks the server again instead of trusting the rows the data set
// holds. A few tests open a second connection, to change or cut something behind the back of the
// first, or to log in as another user.
class QueryTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Recreating the table restarts the serial, so Pizza is id 1 and Suco id 2; the duplicate-key
    // tests insert id 1 and count on that. Columns left out of the insert take their default:
    // criado gets now(), while foto and obs are null.
    conn().execScript(QStringLiteral(
        "drop table if exists qt_item; "
        "create table qt_item (id serial primary key, nome varchar(20) not null, preco numeric(15,3), "
        "  qtd integer default 1, ativo boolean, criado timestamp default now(), dia date, foto bytea, obs text);"
        "insert into qt_item (nome, preco, qtd, ativo, dia) values ('Pizza', 42.5, 2, true, '2026-12-18'), "
        "  ('Suco', 7.25, 1, false, null);"));
  }
  // The condition is pasted into the SQL text as it stands, so pass only literals written in the
  // tests. It runs on the fixture's connection and therefore also sees work not yet committed
  // there.
  int count(const QString& where) {
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select count(*) from qt_item where ") + where);
    q.Open();
    return q.Fields(0).AsInteger();
  }
};

TEST_F(QueryTest, FieldsByNameWithTypesAndNulls) {
  db::Query q(&conn());
  // Neither piece has a space at the joint, so << has to keep them apart; glued together, "obs"
  // and "from" would become "obsfrom" and the statement would fail.
  q.SQL << QStringLiteral("select id, nome, preco, qtd, ativo, criado, dia, foto, obs") << QStringLiteral("from qt_item order by id");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Pizza"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).Size(), 20);
  EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).DataType(), FieldType::String);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Preco")).DataType(), FieldType::Numeric);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("preco")).AsFloat(), 42.5);
  // The server writes a numeric(15,3) as 42.500; the field's text drops the trailing zeros and
  // uses a decimal comma.
  EXPECT_EQ(q.FieldByName(QStringLiteral("preco")).AsString(), QStringLiteral("42,5"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("qtd")).DataType(), FieldType::Integer);
  EXPECT_TRUE(q.FieldByName(QStringLiteral("ativo")).AsBoolean());
  EXPECT_EQ(q.FieldByName(QStringLiteral("dia")).AsDate(), QDate(2026, 12, 18));
  EXPECT_EQ(q.FieldByName(QStringLiteral("dia")).AsString(), QStringLiteral("18/12/2026"));
  EXPECT_TRUE(q.FieldByName(QStringLiteral("criado")).AsDateTime().isValid());
  EXPECT_TRUE(q.FieldByName(QStringLiteral("foto")).IsNull());
  // A null reads as empty text. QString's == treats null and empty strings as equal, so this does
  // not tell the two apart; IsNull() is the call that does.
  EXPECT_EQ(q.FieldByName(QStringLiteral("obs")).AsString(), QString());
  q.Next();
  EXPECT_FALSE(q.FieldByName(QStringLiteral("ativo")).AsBoolean());
  EXPECT_TRUE(q.FieldByName(QStringLiteral("dia")).IsNull());
  EXPECT_EQ(q.FieldByName(QStringLiteral("dia")).AsString(), QString());
  // The two lookups differ on an unknown name: FieldByName raises, FindField returns null and
  // leaves the check to the caller.
  EXPECT_THROW(q.FieldByName(QStringLiteral("naoexiste")), db::DataSetError);
  EXPECT_EQ(q.FindField(QStringLiteral("naoexiste")), nullptr);
}

TEST_F(QueryTest, ParametersAreBoundNeverFormatted) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("insert into qt_item (nome, preco, qtd, ativo, dia, foto, obs) "
                               "values (:nome, :preco, :qtd, :ativo, :dia, :foto, :obs)"));
  ASSERT_EQ(q.ParamCount(), 7);
  const QString hostil = QStringLiteral("x'); drop table qt_item; --");
  // Cut to 20 characters because nome is varchar(20) and the server refuses longer text. What
  // remains, "x'); drop table qt_i", still has the quote and semicolon that would break a
  // statement built by pasting values in.
  q.ParamByName(QStringLiteral("NOME")).setAsString(hostil.left(20));
  q.ParamByName(QStringLiteral("preco")).setAsFloat(0.1);
  q.ParamByName(QStringLiteral("qtd")).setAsString(QStringLiteral("5"));  // a text into an integer column
  q.ParamByName(QStringLiteral("ativo")).setAsBoolean(true);
  q.ParamByName(QStringLiteral("dia")).setAsDate(QDate(2027, 1, 2));
  // The length is given because the first byte is zero; without it QByteArray would stop there and
  // the value would be empty.
  q.ParamByName(QStringLiteral("foto")).setAsBytes(QByteArray("\x00\x01\xff", 3));
  // A colon followed by a name inside a value must stay data: ":nao" is not a parameter, and the
  // text is compared unchanged when read back below.
  q.ParamByName(QStringLiteral("obs")).setAsString(QStringLiteral("ação :nao ' \" %"));
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 1);

  db::Query r(&conn());
  r.SQL.setText(QStringLiteral("select * from qt_item where nome = :n and qtd = :q"));
  r.ParamByName(QStringLiteral("n")).setAsString(hostil.left(20));
  r.ParamByName(QStringLiteral("q")).setAsInteger(5);
  r.Open();
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("preco")).AsFloat(), 0.1);
  EXPECT_EQ(r.FieldByName(QStringLiteral("foto")).AsBytes(), QByteArray("\x00\x01\xff", 3));
  EXPECT_EQ(r.FieldByName(QStringLiteral("obs")).AsString(), QStringLiteral("ação :nao ' \" %"));
  EXPECT_EQ(r.FieldByName(QStringLiteral("dia")).AsDate(), QDate(2027, 1, 2));
}

TEST_F(QueryTest, ParameterValuesSurviveReopeningAndNullsBind) {
  db::Query q(&conn());
  // "is not distinct from" counts two nulls as equal, so the cleared parameter finds Suco, whose
  // dia is null. With "=" a null would match no row and the count would be 0.
  q.SQL.setText(QStringLiteral("select count(*) from qt_item where dia is not distinct from :d"));
  q.ParamByName(QStringLiteral("d")).Clear();
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
  q.Close();
  q.ParamByName(QStringLiteral("d")).setAsDate(QDate(2026, 12, 18));
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
  // same name kept when the text changes
  q.SQL.setText(QStringLiteral("select :D::date"));
  // The new text writes :D where the old one had :d. The date set before the change is still
  // bound, so the match between texts ignores letter case too.
  q.Open();
  EXPECT_EQ(q.Fields(0).AsDate(), QDate(2026, 12, 18));
}

// A statement of many rows (as the order and history writers build): every
// parameter found by name in any letter case, its value where its name is,
// kept when the text changes, and a name not in the text refused.
TEST_F(QueryTest, ManyRowParametersAreFoundByNameInAnyCase) {
  db::Query q(&conn());
  QStringList linhas;
  // arg() replaces both %1 marks, so row 3 becomes (:I3_NOME, :I3_QTD, :lote). Twelve rows give 24
  // names of their own plus the shared :lote, which counts once: 25.
  for (int i = 0; i < 12; ++i) linhas << QStringLiteral("(:I%1_NOME, :I%1_QTD, :lote)").arg(i);
  q.SQL.setText(QStringLiteral("insert into qt_item (nome, qtd, obs) values ") + linhas.join(QStringLiteral(", ")));
  ASSERT_EQ(q.ParamCount(), 25);
  for (int i = 0; i < 12; ++i) {
    q.ParamByName(QStringLiteral("I%1_NOME").arg(i)).setAsString(QStringLiteral("ITEM %1").arg(i));
    q.ParamByName(QStringLiteral("i%1_qtd").arg(i)).setAsInteger(100 + i);  // written otherwise than in the text
  }
  q.ParamByName(QStringLiteral("LOTE")).setAsString(QStringLiteral("L1"));
  // Rows run from 0 to 11, so I12 is absent although I1 and I11 exist; a lookup that accepted a
  // matching prefix would go wrong here.
  EXPECT_EQ(q.FindParam(QStringLiteral("I12_NOME")), nullptr);
  EXPECT_THROW(q.ParamByName(QStringLiteral("I12_QTD")), db::DataSetError);
  q.ExecSQL();
  // Ties each quantity to its own row: "ITEM 7" gives 7 from its sixth character on, so qtd must
  // be 107. A value bound to the wrong name would lower the count below 12.
  EXPECT_EQ(count(QStringLiteral("obs = 'L1' and qtd = 100 + substr(nome, 6)::int")), 12);

  // The names that stay keep their values; the new ones start empty.
  q.SQL.setText(QStringLiteral("select :i11_nome::text, :I3_QTD::int, :I0_QTD::int, :novo::int"));
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("ITEM 11"));
  EXPECT_EQ(q.Fields(1).AsInteger(), 103);
  EXPECT_EQ(q.Fields(2).AsInteger(), 100);
  EXPECT_TRUE(q.Fields(3).IsNull());
}

TEST_F(QueryTest, IntegersGoAsIntegersSoFunctionsResolve) {
  conn().execScript(QStringLiteral("create or replace function qt_dobro(integer) returns integer language sql as $$ select $1 * 2 $$;"));
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select qt_dobro(:x) as r, :a + :b as soma"));
  // qt_dobro takes an integer, and PostgreSQL does not convert a float to integer implicitly when
  // choosing a function, so a value sent as a float would find no match.
  q.ParamByName(QStringLiteral("x")).setAsInteger(21);
  q.ParamByName(QStringLiteral("a")).setAsInteger(1);
  // An integer and a float in one sum: the types sent with the values let the server pick the
  // operator, and the result keeps its fraction, 1 + 0.5 = 1.5.
  q.ParamByName(QStringLiteral("b")).setAsFloat(0.5);
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("r")).AsInteger(), 42);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("soma")).AsFloat(), 1.5);
}

TEST_F(QueryTest, ServerErrorsCarryStateAndEnglishText) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("insert into qt_item (id, nome) values (1, 'dup')"));
  try {
    q.ExecSQL();
    FAIL() << "duplicate key accepted";
  } catch (const db::Error& e) {
    // 23505 is the SQLSTATE for a unique violation; Pizza already holds id 1. Callers can match on
    // this code, which does not change with the language of the message.
    EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
    EXPECT_TRUE(e.message().contains(QStringLiteral("duplicate key value violates unique constraint"))) << qPrintable(e.message());
  }
  q.SQL.setText(QStringLiteral("select * from tabela_que_nao_existe"));
  EXPECT_THROW(q.Open(), db::Error);
  EXPECT_FALSE(q.Active());
}

TEST_F(QueryTest, GeneratedStatementsInsertUpdateAndDelete) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select id, nome, preco, qtd, criado from qt_item order by id"));
  q.Open();
  q.Append();
  q.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Água"));
  q.FieldByName(QStringLiteral("preco")).setAsFloat(3);
  q.Post();
  // id (serial) and the defaults come back from the server
  EXPECT_GT(q.FieldByName(QStringLiteral("id")).AsInteger(), 2);
  // qtd was never set on the new row, yet it reads 1. A column default applies only when the
  // insert leaves the column out, so an explicit null for the untouched field would break this.
  EXPECT_EQ(q.FieldByName(QStringLiteral("qtd")).AsInteger(), 1);
  EXPECT_FALSE(q.FieldByName(QStringLiteral("criado")).IsNull());
  EXPECT_EQ(count(QStringLiteral("nome = 'Água'")), 1);

  // Locate also moves to the row it finds, and Edit then works on the current row; the assert
  // stops the test before it could change another one.
  ASSERT_TRUE(q.Locate(QStringLiteral("nome"), QVariant(QStringLiteral("Pizza"))));
  q.Edit();
  q.FieldByName(QStringLiteral("preco")).setAsFloat(45);
  q.Post();
  EXPECT_EQ(count(QStringLiteral("nome = 'Pizza' and preco = 45 and qtd = 2")), 1);

  ASSERT_TRUE(q.Locate(QStringLiteral("nome"), QVariant(QStringLiteral("Suco"))));
  q.Delete();
  EXPECT_EQ(count(QStringLiteral("nome = 'Suco'")), 0);
  // Two rows at the start, one appended, one deleted: the data set follows its own changes without
  // being reopened.
  EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(QueryTest, ValuesReadOnlyWhenHandedOutBehaveAsReadAtOnce) {
  // Values stay in the server's text until first handed out: sorting,
  // searching, aggregates, grids and edits see them converted.
  conn().execScript(QStringLiteral(
      "update qt_item set criado = '2026-12-18 19:20:00', obs = 'primeira' where nome = 'Pizza';"
      "update qt_item set criado = '2026-12-19 08:00:00.5', dia = '2026-12-19' where nome = 'Suco';"
      "insert into qt_item (nome, preco, qtd, ativo, criado) values ('Água', 3.5, 6, true, '2026-12-17 23:59:59');"));
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select id, nome, preco, qtd, criado, dia, obs from qt_item order by id"));
  q.Open();
  // Newest first: Suco (19th), Pizza (18th), Água (17th). The half second on Suco checks that
  // fractions survive the conversion.
  q.setIndexFieldNames(QStringLiteral("criado DESC"));
  q.First();
  EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Suco"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("criado")).AsDateTime(), QDateTime(QDate(2026, 12, 19), QTime(8, 0, 0, 500)));
  EXPECT_DOUBLE_EQ(q.Sum(QStringLiteral("preco")), 42.5 + 7.25 + 3.5);
  EXPECT_EQ(q.Min(QStringLiteral("criado")).toDateTime(), QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59)));
  EXPECT_EQ(q.Lookup(QStringLiteral("nome"), {QStringLiteral("Pizza")}, QStringLiteral("obs")).toString(),
            QStringLiteral("primeira"));
  // Both indexes start at zero: row 2 is the third in sort order and column 1 is nome.
  EXPECT_EQ(q.valueAt(2, 1).toString(), QStringLiteral("Água"));  // the grid's view, in sort order
  // The two flags let "pi" match "Pizza", by ignoring case and accepting the beginning of the
  // value.
  ASSERT_TRUE(q.Locate(QStringLiteral("nome"), QVariant(QStringLiteral("pi")), true, true));
  EXPECT_EQ(q.FieldByName(QStringLiteral("dia")).AsDate(), QDate(2026, 12, 18));
  // An edit keeps the values it did not touch, also through a statement that writes every field.
  q.ModifySQL = QStringLiteral("update qt_item set nome = :nome, preco = :preco, criado = :criado, dia = :dia, obs = :obs "
                               "where id = :OLD_id");
  q.Edit();
  q.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Pizza G"));
  q.Post();
  EXPECT_EQ(count(QStringLiteral("nome = 'Pizza G' and preco = 42.5 and criado = '2026-12-18 19:20:00' and dia = "
                                 "'2026-12-18' and obs = 'primeira'")),
            1);
  // Called with the data set standing on the row under test. Quantities are 2, 1 and 6, so Suco
  // drops out and RecordCount reports only the rows that pass.
  q.OnFilterRecord = [](db::DataSet& d) { return d.FieldByName(QStringLiteral("qtd")).AsInteger() > 1; };
  q.setFiltered(true);
  EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(QueryTest, UpdateOfARowDeletedElsewhereFails) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select id, nome from qt_item order by id"));
  q.Open();
  auto other = database().connect();
  // Outside a transaction the delete takes effect at once, while q still holds Pizza in memory.
  // The update then touches no row, which Post must report instead of passing as a success.
  other->exec(QStringLiteral("delete from qt_item where nome = 'Pizza'"));
  q.Edit();
  q.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Calzone"));
  EXPECT_THROW(q.Post(), db::DataSetError);
  // A failed Post leaves the edit open, so the caller may correct it and post again, or cancel as
  // here.
  EXPECT_EQ(q.State(), db::DataSetState::Edit);
  q.Cancel();
}

TEST_F(QueryTest, CustomStatementsSeeNewAndOldValues) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select id, nome as descricao from qt_item order by id"));
  // Parameters take the data set's field names (descricao, the alias), while the statement names
  // the real column, nome. The OLD_ prefix gives the value from before the edit.
  q.ModifySQL = QStringLiteral("update qt_item set nome = :descricao where id = :OLD_id");
  q.InsertSQL = QStringLiteral("insert into qt_item (nome) values (:descricao) returning id");
  q.DeleteSQL = QStringLiteral("delete from qt_item where id = :OLD_ID");
  q.Open();
  q.Edit();
  q.FieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("Pizza G"));
  q.Post();
  EXPECT_EQ(count(QStringLiteral("nome = 'Pizza G'")), 1);
  q.Append();
  q.FieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("Chá"));
  q.Post();
  // The id arrives through "returning id" in InsertSQL. The Delete that follows needs it, since
  // DeleteSQL finds the row by :OLD_ID.
  EXPECT_GT(q.FieldByName(QStringLiteral("id")).AsInteger(), 0);
  q.Delete();
  EXPECT_EQ(count(QStringLiteral("nome = 'Chá'")), 0);
}

// A query opened again with another text keeps each field's settings by the
// field's name, whatever the columns before and after.
TEST_F(QueryTest, ReopeningWithOtherColumnsKeepsTheSettingsByName) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select 1 as a, 2 as b, 3 as c, 4 as d"));
  q.Open();
  q.FieldByName(QStringLiteral("c")).DisplayLabel = QStringLiteral("Cê");
  q.Close();
  q.SQL.setText(QStringLiteral("select 5 as c"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("c")).displayLabel(), QStringLiteral("Cê"));
  q.Close();
  q.SQL.setText(QStringLiteral("select 1 as a, 2 as b, 3 as c, 4 as d"));
  q.Open();
  // In the previous opening c stood first, where a stands now. Settings kept by position would
  // give a the label "Cê"; with no label set, the name itself is shown.
  EXPECT_EQ(q.FieldByName(QStringLiteral("a")).displayLabel(), QStringLiteral("a"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("c")).displayLabel(), QStringLiteral("Cê"));
}

TEST_F(QueryTest, AFailedOpenLeavesTheQueryUsable) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select 1 as a, 2 as b"));
  q.Open();
  q.FieldByName(QStringLiteral("b")).DisplayLabel = QStringLiteral("Bê");
  q.Close();
  q.SQL.setText(QStringLiteral("select nada from tabela_que_nao_existe"));
  EXPECT_THROW(q.Open(), db::Error);
  EXPECT_FALSE(q.Active());
  // The failed opening exposes no fields, yet the label given to b earlier is kept aside and
  // returns with the next successful one.
  EXPECT_EQ(q.FieldCount(), 0);
  q.SQL.setText(QStringLiteral("select 7 as b"));
  q.Open();  // read freed field definitions before
  EXPECT_EQ(q.FieldByName(QStringLiteral("b")).AsInteger(), 7);
  EXPECT_EQ(q.FieldByName(QStringLiteral("b")).displayLabel(), QStringLiteral("Bê"));
}

TEST_F(QueryTest, RefreshRereadsKeepingThePosition) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select id, nome from qt_item order by id"));
  q.Open();
  q.Next();
  conn().exec(QStringLiteral("update qt_item set nome = 'Suco de uva' where nome = 'Suco'"));
  q.Refresh();
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("Suco de uva"));
}

TEST_F(QueryTest, TransactionsAreAllOrNothing) {
  {
    db::TransactionScope tx(conn());
    conn().exec(QStringLiteral("insert into qt_item (nome) values ('t1')"));
    // an inner scope joins the outer transaction
    {
      db::TransactionScope inner(conn());
      conn().exec(QStringLiteral("insert into qt_item (nome) values ('t2')"));
      // Only marks the inner scope as done; the outer scope still decides, which is why the
      // connection remains in a transaction just below.
      inner.commit();
    }
    EXPECT_TRUE(conn().InTransaction());
    // no commit: leaving the scope rolls both back
  }
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(count(QStringLiteral("nome in ('t1','t2')")), 0);

  try {
    db::TransactionScope tx(conn());
    conn().exec(QStringLiteral("insert into qt_item (nome) values ('t3')"));
    // Id 1 is taken, so this raises before commit is reached. Unwinding destroys tx and rolls back
    // before the handler runs, so the count after it works on a connection that is no longer in an
    // aborted transaction.
    conn().exec(QStringLiteral("insert into qt_item (id, nome) values (1, 'dup')"));
    tx.commit();
  } catch (const db::Error&) {
  }
  EXPECT_EQ(count(QStringLiteral("nome = 't3'")), 0);

  conn().StartTransaction();
  conn().exec(QStringLiteral("insert into qt_item (nome) values ('t4')"));
  conn().Commit();
  EXPECT_EQ(count(QStringLiteral("nome = 't4'")), 1);
}

TEST_F(QueryTest, ALostLinkIsReported) {
  auto c = database().connect();
  int lost = 0;
  c->OnConnectionLost = [&] { ++lost; };
  // Read while the link is up, because the other connection needs this number to end the session.
  // The client notices the loss on its next use, in q.Open().
  const int pid = c->backendPid();
  conn().exec(QStringLiteral("select pg_terminate_backend($1)"), {QVariant(pid)});
  db::Query q(c.get());
  q.SQL.setText(QStringLiteral("select 1"));
  EXPECT_THROW(q.Open(), db::ConnectionLost);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(c->Connected());
}

TEST_F(QueryTest, ConnectingToAMissingDatabaseFails) {
  db::ConnectionSettings s = database().settings();
  s.database = QStringLiteral("banco_que_nao_existe");
  // The same error type covers a link that could not be made and one that dropped.
  EXPECT_THROW(db::makeConnection(s), db::ConnectionLost);
}

// A user that is not a superuser may not choose the language of the server's
// messages: the session still opens with the settings this layer needs, and
// errors still carry their SQLSTATE (what callers match), whatever the text.
TEST_F(QueryTest, AnOrdinaryUserGetsASessionWithTheServersLanguage) {
  // Roles belong to the whole server, not to one database, so the process id keeps runs at the
  // same time from sharing one.
  const QString papel = QStringLiteral("kv_comum_%1").arg(QCoreApplication::applicationPid());
  auto admin = db::makeConnection(kvtest::TestDatabase::adminSettings());
  admin->exec(QStringLiteral("drop role if exists %1").arg(papel));
  admin->exec(QStringLiteral("create role %1 login nosuperuser").arg(papel));
  // Messages of this user in Portuguese, as an installation may have them.
  admin->exec(QStringLiteral("alter role %1 set lc_messages = 'pt_BR.UTF-8'").arg(papel));
  conn().execScript(QStringLiteral("create table qt_pai (id integer primary key); "
                                   "create table qt_filho (id integer, pai integer references qt_pai); "
                                   "grant select, insert on qt_pai, qt_filho to %1;")
                        .arg(papel));
  {
    // The inner block closes this user's connection before the role is dropped.
    db::ConnectionSettings s = database().settings();
    s.username = papel;
    std::unique_ptr<db::Connection> c;
    ASSERT_NO_THROW(c = db::makeConnection(s));
    EXPECT_EQ(c->exec(QStringLiteral("show lc_messages"))->value(0, 0).toString(), QStringLiteral("pt_BR.UTF-8"));
    EXPECT_EQ(c->exec(QStringLiteral("show datestyle"))->value(0, 0).toString(), QStringLiteral("ISO, DMY"));
    EXPECT_EQ(c->exec(QStringLiteral("show bytea_output"))->value(0, 0).toString(), QStringLiteral("hex"));
    EXPECT_EQ(c->exec(QStringLiteral("show extra_float_digits"))->value(0, 0).toString(), QStringLiteral("1"));
    try {
      c->exec(QStringLiteral("insert into qt_filho values (1, 99)"));
      ADD_FAILURE() << "a missing parent was accepted";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.sqlState(), QStringLiteral("23503"));
    }
  }
  // The role still holds the grants on both tables, and PostgreSQL refuses to drop a role with
  // privileges left. "drop owned" revokes them only in the current database, so it runs on conn(),
  // where the tables were created.
  conn().execScript(QStringLiteral("drop owned by %1").arg(papel));
  admin->exec(QStringLiteral("drop role %1").arg(papel));
}

}  // namespace

namespace {

TEST_F(QueryTest, ATextWithSeveralStatementsRunsWhole) {
  db::Query q(&conn());
  q.SQL << QStringLiteral("update qt_item set qtd = 9 where nome = 'Pizza';") << QStringLiteral("update qt_item set qtd = 8 where nome = 'Suco';");
  q.ExecSQL();
  // Both updates must have run: if only one of them did, a single row would match.
  EXPECT_EQ(count(QStringLiteral("qtd in (8, 9)")), 2);
}

}  // namespace
