/*
 * Runs a table of SQL texts through db::scanParameters and compares both results: the text with
 * its :name markers turned into $1, $2 and so on, and the list of names. A position in that list
 * plus one is the number in the text, which is how values are later matched to parameters.
 */
#include <gtest/gtest.h>

#include "platform/db/ParamScanner.h"

namespace {

struct ScanCase {
  const char* sql;
  const char* text;
  // In order of first appearance and in the spelling used there: "Valor" stays when :VALOR
  // follows.
  QStringList names;
};

class ParamScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ParamScannerTest, RewritesNamedParameters) {
  const ScanCase& c = GetParam();
  // The literals hold letters outside ASCII, as in :ação, so they are decoded as UTF-8.
  const db::ScannedSql s = db::scanParameters(QString::fromUtf8(c.sql));
  EXPECT_EQ(s.text.toStdString(), std::string(c.text));
  EXPECT_EQ(s.names, c.names);
}

// Colons inside quotes, comments and dollar-quoted bodies stay as they are, and so do casts (::),
// assignments (:=) and slices (1:2). Block comments nest: :ainda comes after the inner close but
// is still inside the outer comment. An unterminated quote runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamScannerTest,
    ::testing::Values(
        ScanCase{"select * from t where a = :A and b = :b", "select * from t where a = $1 and b = $2", {"A", "b"}},
        // one name used twice (in any letter case) is one parameter
        ScanCase{"update t set x = :Valor where y = :VALOR or z = :id", "update t set x = $1 where y = $1 or z = $2",
                 {"Valor", "id"}},
        ScanCase{"select now()::timestamp(0), :x::integer", "select now()::timestamp(0), $1::integer", {"x"}},
        ScanCase{"select ':nao', 'it''s :nao', :sim", "select ':nao', 'it''s :nao', $1", {"sim"}},
        ScanCase{"select E'\\' :nao', :sim", "select E'\\' :nao', $1", {"sim"}},
        ScanCase{"select \":nao\" from t where c = :sim", "select \":nao\" from t where c = $1", {"sim"}},
        ScanCase{"select 1 -- :nao\n, :sim", "select 1 -- :nao\n, $1", {"sim"}},
        ScanCase{"select /* :nao /* :aninhado */ :ainda */ :sim", "select /* :nao /* :aninhado */ :ainda */ $1", {"sim"}},
        ScanCase{"do $$ begin x := :nao; end $$; select :sim", "do $$ begin x := :nao; end $$; select $1", {"sim"}},
        ScanCase{"create function f() returns int as $body$ select :nao $body$ language sql",
                 "create function f() returns int as $body$ select :nao $body$ language sql", {}},
        ScanCase{"select a[1:2], :p_1 from t", "select a[1:2], $1 from t", {"p_1"}},
        ScanCase{"insert into t values (:par0,:par1,:par10)", "insert into t values ($1,$2,$3)", {"par0", "par1", "par10"}},
        ScanCase{"select 'unterminated :x", "select 'unterminated :x", {}},
        ScanCase{"select :ação", "select $1", {"ação"}},
        // a lone minus, slash or dollar is text; what follows them is scanned
        ScanCase{"select 4-:a/:b, $1-:a, x$y", "select 4-$1/$2, $1-$1, x$y", {"a", "b"}}));

}  // namespace
