// What a connection sends and how: the statements and round trips it counts,
// the texts it prepares once they come back (by text and parameter types, so
// a value that needs a wider type does not run on a narrower plan), a table
// that changes under a prepared text, and the pipeline of statements that do
// not depend on each other.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

class EnvioTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().execScript(QStringLiteral("drop table if exists env_item; create table env_item (id bigint primary key,"
                                     " nome text); insert into env_item values (1, 'um'), (2, 'dois');"));
  }
  long long preparados() {
    auto r = conn().exec(QStringLiteral("select count(*) from pg_prepared_statements"));
    return r->value(0, 0).toLongLong();
  }
};

TEST_F(EnvioTest, CountsStatementsAndRoundTripsAndPreparesATextOnItsSecondUse) {
  std::vector<db::SentStatement> enviados;
  conn().OnStatement = [&](const db::SentStatement& s) { enviados.push_back(s); };
  const long long instrucoes = conn().statementCount(), idas = conn().roundTripCount();
  const long long antes = preparados();
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select nome from env_item where id = :ID"));
  for (int id : {1, 2, 1}) {
    q.Close();
    q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), id == 1 ? QStringLiteral("um") : QStringLiteral("dois"));
  }
  // Three statements; the second use prepared the text (one more round trip).
  EXPECT_EQ(conn().statementCount() - instrucoes, 3 + 1);  // + the count of prepared statements
  EXPECT_EQ(conn().roundTripCount() - idas, 1 + 1 + 2 + 1);
  EXPECT_EQ(preparados() - antes, 1);
  conn().OnStatement = nullptr;
  ASSERT_GE(enviados.size(), 4u);
  EXPECT_EQ(enviados[1].sql, QByteArray("select nome from env_item where id = $1"));
  ASSERT_EQ(enviados[1].values.size(), 1u);
  EXPECT_EQ(*enviados[1].values[0], QByteArray("1"));
  EXPECT_EQ(enviados[1].types[0], db::oid::Int4);

  // A value beyond int4 goes as int8: another plan, not an overflow of the first.
  q.Close();
  q.ParamByName(QStringLiteral("ID")).setAsInteger(5000000000LL);
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  q.Close();
  q.ParamByName(QStringLiteral("ID")).setAsInteger(5000000000LL);
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  // Nulls and texts are typed apart as well.
  for (int i = 0; i < 2; ++i) {
    q.Close();
    q.ParamByName(QStringLiteral("ID")).Clear();
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
  }
}

// A text that reads a report's rows is sent with its values every time, so
// the server plans it for them (a prepared text runs, from its sixth time on,
// by the plan made for any values); a short one stays prepared.
TEST_F(EnvioTest, ATextThatReadsAReportsRowsIsPlannedForItsValuesEveryTime) {
  conn().execScript(QStringLiteral("insert into env_item select g, 'item ' || g from generate_series(3, 1500) g;"));
  db::Query longo(&conn()), curto(&conn());
  longo.SQL.setText(QStringLiteral("select nome from env_item where id between :DE and :ATE"));
  curto.SQL.setText(QStringLiteral("select nome from env_item where id = :ID"));
  for (int i = 0; i < 8; ++i) {
    longo.Close();
    longo.ParamByName(QStringLiteral("DE")).setAsInteger(1);
    longo.ParamByName(QStringLiteral("ATE")).setAsInteger(1500 - i % 2);
    longo.Open();
    EXPECT_EQ(longo.RecordCount(), 1500 - i % 2);
    curto.Close();
    curto.ParamByName(QStringLiteral("ID")).setAsInteger(1 + i % 2);
    curto.Open();
    EXPECT_EQ(curto.Fields(0).AsString(), i % 2 ? QStringLiteral("dois") : QStringLiteral("um"));
  }
  // So does a text of few rows that takes long (a period's totals).
  db::Query totais(&conn());
  totais.SQL.setText(QStringLiteral("select count(*), pg_sleep(0.06)::text from env_item where id between :DE and :ATE"));
  for (int i = 0; i < 3; ++i) {
    totais.Close();
    totais.ParamByName(QStringLiteral("DE")).setAsInteger(1);
    totais.ParamByName(QStringLiteral("ATE")).setAsInteger(1500);
    totais.Open();
    EXPECT_EQ(totais.Fields(0).AsInteger(), 1500);
  }
  auto r = conn().exec(QStringLiteral("select statement from pg_prepared_statements where statement like "
                                      "'%from env_item where id%' order by statement"));
  ASSERT_EQ(r->rows(), 1);
  EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("select nome from env_item where id = $1"));
}

TEST_F(EnvioTest, ATableChangedUnderAPreparedTextIsReadWithItsNewColumns) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select * from env_item where id = :ID"));
  auto abrir = [&] {
    q.Close();
    q.ParamByName(QStringLiteral("ID")).setAsInteger(1);
    q.Open();
    return q.FieldCount();
  };
  EXPECT_EQ(abrir(), 2);
  EXPECT_EQ(abrir(), 2);  // prepared now
  // On this connection: the change forgets the prepared texts.
  conn().exec(QStringLiteral("alter table env_item add column extra integer default 7"));
  EXPECT_EQ(abrir(), 3);
  EXPECT_EQ(abrir(), 3);
  // On another connection, outside a transaction: the stale plan is dropped
  // and the statement runs again as text.
  auto outra = database().connect();
  outra->exec(QStringLiteral("alter table env_item add column mais integer default 8"));
  EXPECT_EQ(abrir(), 4);
  EXPECT_EQ(q.FieldByName(QStringLiteral("mais")).AsInteger(), 8);
  EXPECT_EQ(abrir(), 4);
}

TEST_F(EnvioTest, APipelineRunsIndependentStatementsInOneRoundTrip) {
  const long long instrucoes = conn().statementCount(), idas = conn().roundTripCount();
  db::TransactionScope tx(conn());
  auto r = conn().execPipeline({{QStringLiteral("insert into env_item values ($1, $2)"), {QVariant(3), QVariant("três")}},
                                {QStringLiteral("update env_item set nome = $1 where id = 1"), {QVariant("UM")}},
                                {QStringLiteral("select string_agg(nome, ',' order by id) from env_item"), {}}});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0]->rowsAffected(), 1);
  EXPECT_EQ(r[1]->rowsAffected(), 1);
  EXPECT_EQ(r[2]->value(0, 0).toString(), QStringLiteral("UM,dois,três"));
  tx.commit();
  EXPECT_EQ(conn().statementCount() - instrucoes, 5);  // BEGIN, three, COMMIT
  EXPECT_EQ(conn().roundTripCount() - idas, 3);

  // A failure raises after every answer; inside a transaction it aborts it
  // and the statements after it are skipped.
  {
    db::TransactionScope t2(conn());
    try {
      conn().execPipeline({{QStringLiteral("insert into env_item values ($1, 'x')"), {QVariant(4)}},
                           {QStringLiteral("insert into env_item values ($1, 'y')"), {QVariant(1)}},
                           {QStringLiteral("insert into env_item values ($1, 'z')"), {QVariant(5)}}});
      ADD_FAILURE() << "the duplicate key did not raise";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
    }
    EXPECT_TRUE(conn().TransactionAborted());
  }
  auto n = conn().exec(QStringLiteral("select count(*) from env_item"));
  EXPECT_EQ(n->value(0, 0).toInt(), 3);
  // The connection goes on as before.
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select nome from env_item where id = :ID"));
  q.ParamByName(QStringLiteral("ID")).setAsInteger(3);
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("três"));
}

}  // namespace
