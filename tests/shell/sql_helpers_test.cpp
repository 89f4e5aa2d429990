/*
 * Runs the SQL helper routines against a real test database and checks their results, what they
 * leave in the output variable when no row is found, and the errors they throw. The fixture
 * rebuilds two small tables before each of its tests, so expected numbers such as 4, 7.0 and 43
 * follow from its four seed rows. The tests read and change those rows both through the helpers
 * and through the fixture's own connection. The last group works without the fixture and covers
 * joining, membership and the value types kept by ArrayDeVariant.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"

namespace {

class SqlHelpersTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Dropping first makes the script repeatable. Company 1 holds codes 1, 2 and 3 with values
    // adding up to 4.0, and company 2 holds only code 7; the whole column adds up to 7.0. Changing
    // a row here changes expectations in several tests.
    conn().execScript(QStringLiteral(
        "drop table if exists sh_cod; create table sh_cod (cod integer, emp integer, pai integer, valor double precision, nome varchar(30));"
        "insert into sh_cod values (1, 1, 10, 2.5, 'a'), (2, 1, 10, 1.25, 'b'), (7, 2, 10, 3, 'c'), (3, 1, 11, 0.25, 'd');"
        "drop table if exists sh_copia; create table sh_copia (cod integer, nome varchar(30));"));
  }
};

// The result is the highest code among the matching rows plus one. With key 1 and "pai = 10" the
// matches are codes 1 and 2, giving 3, although code 3 already exists under pai 11: a condition
// narrows the search, so the code is new only within that subset.
TEST_F(SqlHelpersTest, ProximoCodigoPerKeyAndCondition) {
  struct Case {
    int key;
    QString condicao;
    int esperado;
  } cases[] = {
      {1, QString(), 4},
      {2, QString(), 8},
      {3, QString(), 1},  // empty table part: 1
      {1, QStringLiteral("   "), 4},  // only blanks: no condition
      {1, QStringLiteral("pai = 10"), 3},
      {1, QStringLiteral("pai = 99"), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProximoCodigo(QStringLiteral("sh_cod"), QStringLiteral("cod"), c.key, QStringLiteral("emp"), c.condicao), c.esperado)
        << c.key << " " << qPrintable(c.condicao);
  // A constant in place of the key column matches the key on every row, and a condition that is
  // true everywhere, blanks around it included, must not change the result.
  EXPECT_EQ(ProximoCodigo(QStringLiteral("usuarios"), QStringLiteral("usu_001"), 1, QStringLiteral("1")),
            ProximoCodigo(QStringLiteral("usuarios"), QStringLiteral("usu_001"), 1, QStringLiteral("1"), QStringLiteral(" true ")));
}

TEST_F(SqlHelpersTest, LookupsReturnTheFirstValueAndReportMissingRows) {
  ScriptedDialogs dialogs;
  QString texto = QStringLiteral("antes");
  EXPECT_TRUE(BuscarTexto(texto, QStringLiteral("select nome from sh_cod where cod = 2")));
  EXPECT_EQ(texto, QStringLiteral("b"));
  texto = QStringLiteral("antes");
  // The label is passed but the last argument is false, so the missing row is reported by the
  // return value and no dialog is scripted.
  EXPECT_FALSE(BuscarTexto(texto, QStringLiteral("select nome from sh_cod where cod = 99"), QStringLiteral("Cidade"), false));
  EXPECT_EQ(texto, QString());  // cleared before the query runs

  int inteiro = 77;
  EXPECT_FALSE(BuscarInteiro(inteiro, QStringLiteral("select cod from sh_cod where cod = 99")));
  EXPECT_EQ(inteiro, 77);  // left as it was
  // The query yields several rows; descending order puts 7 first, and only that one is taken.
  EXPECT_TRUE(BuscarInteiro(inteiro, QStringLiteral("select cod from sh_cod order by cod desc")));
  EXPECT_EQ(inteiro, 7);

  double dec = -1;
  EXPECT_TRUE(BuscarDecimal(dec, QStringLiteral("select sum(valor) from sh_cod where emp = 1")));
  EXPECT_DOUBLE_EQ(dec, 4.0);

  QVariant v = 5;
  EXPECT_FALSE(BuscarVariant(v, QStringLiteral("select nome from sh_cod where cod = 99")));
  // A missing row resets the variant, unlike the integer lookup, which keeps the earlier value.
  EXPECT_FALSE(v.isValid());

  // Starting from true shows that a missing row does not turn the flag off. Callers must check the
  // return value or choose the starting value with that in mind.
  bool permissao = true;
  EXPECT_FALSE(BuscarPermissao(permissao, QStringLiteral("select true from sh_cod where cod = 99")));
  EXPECT_TRUE(permissao);

  QDateTime dt;
  EXPECT_TRUE(BuscarDataHora(dt, QStringLiteral("select timestamp '2026-12-18 10:11:12'")));
  EXPECT_EQ(dt, QDateTime(QDate(2026, 12, 18), QTime(10, 11, 12)));

  // The message must be scripted before the lookup that raises it.
  dialogs.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cidade não encontrada(o)!"));
  EXPECT_FALSE(BuscarInteiro(inteiro, QStringLiteral("select cod from sh_cod where cod = 99"), QStringLiteral("Cidade"), true));
}

// False is reserved for "no row"; a query the server rejects must surface as db::Error so the two
// cases cannot be confused.
TEST_F(SqlHelpersTest, ALookupErrorIsAnExceptionNotFalse) {
  QString texto;
  EXPECT_THROW(BuscarTexto(texto, QStringLiteral("select nada from lugar_nenhum")), db::Error);
}

TEST_F(SqlHelpersTest, ExecutarSQLParametrosByPosition) {
  EXPECT_EQ(ExecutarSQLParametros(QStringLiteral("update sh_cod set nome = :n where emp = :e"),
                                  ArrayDeVariant(QStringLiteral("x"), 1)),
            3);
  // a single value fills only the first parameter: the second stays NULL
  EXPECT_EQ(ExecutarSQLParametros(QStringLiteral("insert into sh_cod (cod, nome) values (:c, :n)"), QVariant(50)), 1);
  QString nome = QStringLiteral("?");
  // The coalesce turns NULL into a visible word, which tells it apart from an empty string.
  EXPECT_TRUE(BuscarTexto(nome, QStringLiteral("select coalesce(nome, 'nulo') from sh_cod where cod = 50")));
  EXPECT_EQ(nome, QStringLiteral("nulo"));
  // the same name twice is one parameter, positions follow first appearance
  EXPECT_EQ(ExecutarSQLParametros(QStringLiteral("update sh_cod set pai = :p where cod = :c and coalesce(pai, 0) <> :p"),
                                  ArrayDeVariant(12, 50)),
            1);
  // Surplus values are an error, while missing ones are tolerated as NULL.
  EXPECT_THROW(ExecutarSQLParametros(QStringLiteral("update sh_cod set pai = :p"), ArrayDeVariant(1, 2)), db::DataSetError);
  // Code 50 was inserted without a company, so only code 7 matches.
  EXPECT_EQ(ExecutarSQL(QStringLiteral("delete from sh_cod where emp = 2")), 1);
}

TEST_F(SqlHelpersTest, ServerClockIsWholeSeconds) {
  const QDateTime agora = DataHoraServidor();
  EXPECT_TRUE(agora.isValid());
  EXPECT_EQ(agora.time().msec(), 0);
  // The margin absorbs a slow run or slightly different clocks, but not an hour's offset between
  // server time and local time.
  EXPECT_LT(std::abs(agora.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(SqlHelpersTest, CopiesBetweenDataSets) {
  db::MemTable origem;
  origem.addField(QStringLiteral("cod"), db::FieldType::Integer);
  origem.addField(QStringLiteral("nome"), db::FieldType::String, 30);
  origem.CreateDataSet();
  // An empty source copies nothing and returns false.
  EXPECT_FALSE(CopiarDataSetParaTabela(origem, QStringLiteral("sh_copia")));
  for (int i = 1; i <= 3; ++i) {
    origem.Append();
    origem.FieldByName(QStringLiteral("cod")).setAsInteger(i);
    origem.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("n%1").arg(i));
    origem.Post();
  }
  // The cursor stands on the last appended row here, so getting all three rows requires the copy
  // to start from the first one itself.
  EXPECT_TRUE(CopiarDataSetParaTabela(origem, QStringLiteral("sh_copia")));
  int n = 0;
  BuscarInteiro(n, QStringLiteral("select count(*) from sh_copia"));
  EXPECT_EQ(n, 3);

  auto q = NovaQuery();
  AbrirSQL(*q, QStringLiteral("select cod, nome, valor from sh_cod order by cod"));
  db::MemTable destino;
  // Upper-case names against the query's lower-case columns, and no field for nome: fields are
  // matched regardless of case and a source column without a counterpart is skipped.
  destino.addField(QStringLiteral("COD"), db::FieldType::Integer);
  destino.addField(QStringLiteral("VALOR"), db::FieldType::Float);
  destino.CreateDataSet();
  CopiarDataSet(*q, destino);
  EXPECT_TRUE(q->Eof());
  EXPECT_EQ(destino.RecordCount(), 4);
  EXPECT_DOUBLE_EQ(SomarCampoValor(destino), 7.0);
  // The source ends at Eof while the destination is back on its first row, ready to be read.
  EXPECT_EQ(destino.RecNo(), 1);
}

TEST_F(SqlHelpersTest, ConcurrentTakeAndInsertNeverRepeatsACode) {
  // The constraint turns a repeated code into a failed insert instead of a silent duplicate.
  conn().execScript(QStringLiteral("alter table sh_cod add constraint sh_cod_un unique (cod, emp)"));
  const auto settings = database().settings();
  // Two terminals: each its own connection, taking and inserting 20 codes.
  auto terminal = [settings](int base) {
    auto c = db::makeConnection(settings);
    for (int i = 0; i < 20; ++i) {
      db::TransactionScope tx(*c);
      // The lock lasts until the transaction ends, so taking it, reading the maximum and inserting
      // must share one transaction. It holds back the other terminal only if the routine locks the
      // same pair, the hash of the lower-case table name and the key.
      c->exec(QStringLiteral("select pg_advisory_xact_lock(hashtext(lower('sh_cod')), 1)"));
      auto r = c->exec(QStringLiteral("select coalesce(max(cod),0)+1 from sh_cod where emp = 1"));
      c->exec(QStringLiteral("insert into sh_cod (cod, emp, nome) values ($1, 1, $2)"),
              {r->value(0, 0), QVariant(QStringLiteral("t%1").arg(base))});
      tx.commit();
    }
  };
  std::thread a(terminal, 1);
  // this terminal goes through the routine itself
  for (int i = 0; i < 20; ++i)
    InserirComProximoCodigo(QStringLiteral("sh_cod"), QStringLiteral("cod"), 1, QStringLiteral("emp"), QString(), [](int codigo) {
      // The insert belongs inside the callback, where the code received is still reserved.
      ExecutarSQLParametros(QStringLiteral("insert into sh_cod (cod, emp, nome) values (:c, 1, 'main')"), QVariant(codigo));
    });
  a.join();
  int n = 0;
  BuscarInteiro(n, QStringLiteral("select count(distinct cod) from sh_cod where emp = 1"));
  // 3 seed rows plus 20 from each side, all distinct.
  EXPECT_EQ(n, 43);
}

// Turns "does this call compile" into a bool, so a rejected type can be asserted rather than
// breaking the build. This works only while ArrayDeVariant rejects types in its signature; an
// error inside its body would stop compilation.
template <typename... T>
concept ListaDeValores = requires(const T&... v) { ArrayDeVariant(v...); };

TEST(ValueLists, JoinAndMembership) {
  EXPECT_EQ(JuntarInteiros({}, QStringLiteral(",")), QString());
  EXPECT_EQ(JuntarInteiros({1, 22, 3}, QStringLiteral(", ")), QStringLiteral("1, 22, 3"));
  EXPECT_EQ(JuntarLinhas({QStringLiteral("so")}, false, QStringLiteral(";")), QStringLiteral("so"));
  // With the flag true the lines are joined by CR LF and the given separator is ignored.
  EXPECT_EQ(JuntarLinhas({QStringLiteral("a"), QStringLiteral("b")}, true, QStringLiteral(";")), QStringLiteral("a\r\nb"));
  // The blank after "b" is dropped from the result.
  EXPECT_EQ(JuntarLinhas({QStringLiteral("a"), QStringLiteral("b ")}, false, QStringLiteral(";")), QStringLiteral("a;b"));
  EXPECT_TRUE(InteiroNaLista(3, {1, 2, 3}));
  EXPECT_FALSE(InteiroNaLista(4, {}));
  EXPECT_TRUE(InteiroNoArray(2, ArrayDeInteiros({5, 2})));
  QVector<int> original{1, 2};
  QVector<int> copia = CopiarArrayInteiros(original);
  // Writing to the copy must not reach the original, even though Qt containers share their data
  // until one is modified.
  copia[0] = 9;
  EXPECT_EQ(original[0], 1);
  const QVariantList v = ArrayDeVariant(1, true, 2.5, QStringLiteral("t"), 'c', QVariant());
  ASSERT_EQ(v.size(), 6);
  EXPECT_EQ(v[0].typeId(), QMetaType::Int);
  // A bool must stay a bool and not widen to an integer, since the type decides how the value is
  // bound.
  EXPECT_EQ(v[1].typeId(), QMetaType::Bool);
  EXPECT_EQ(v[2].typeId(), QMetaType::Double);
  EXPECT_EQ(v[4].toString(), QStringLiteral("c"));
  EXPECT_FALSE(v[5].isValid());  // a variant is copied: the empty one is NULL
  // Any other kind of value does not compile (it would bind a silent NULL).
  struct Outro {};
  static_assert(!ListaDeValores<int, Outro>);
  static_assert(ListaDeValores<int, float, QTime>);
  // A positive id passes through; zero and negative ids become NULL, so "none" is not stored as a
  // real id.
  EXPECT_EQ(idOuNulo(7), QVariant(7));
  EXPECT_TRUE(idOuNulo(0).isNull());
  EXPECT_TRUE(idOuNulo(-1).isNull());
}

}  // namespace
