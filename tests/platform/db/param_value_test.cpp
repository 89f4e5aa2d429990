// The values a statement parameter takes: every kind that converts binds the
// value it holds, and a kind that does not convert does not compile.
#include <gtest/gtest.h>

#include <QRect>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <vector>

#include "TestDatabase.h"
#include "platform/db/ParamValue.h"
#include "platform/db/Query.h"

namespace {

enum class Situacao { Ativo = 4 };
struct Registro {
  int id = 0;
};

// A call that doesn't compile makes the concept false instead of stopping the build, so a refusal
// can be asserted below.
template <typename... T>
concept ListaVinculavel = requires(const T&... v) { db::toParams(v...); };
template <typename T>
concept ParametroDaQuery = requires(db::Query& q, const T& v) { q.setParams(v); };

// Refused at compile time: these used to bind a silent NULL.
static_assert(!db::Bindable<Situacao>);
static_assert(!db::Bindable<Registro>);
static_assert(!db::Bindable<QRect>);
static_assert(!db::Bindable<QStringList>);
// C++ converts a pointer to bool implicitly, so it needs its own refusal.
static_assert(!db::Bindable<int*>);
static_assert(!db::Bindable<long double>);
// One value that can't be bound refuses the whole list, even beside a valid int.
static_assert(!ListaVinculavel<int, Registro>);
static_assert(ListaVinculavel<int, float, QString>);
static_assert(!ParametroDaQuery<Situacao>);
static_assert(ParametroDaQuery<unsigned>);
// Taken: the real kinds.
static_assert(db::Bindable<float> && db::Bindable<unsigned> && db::Bindable<std::int64_t> &&
              db::Bindable<std::uint64_t> && db::Bindable<short> && db::Bindable<QLatin1String> &&
              db::Bindable<QTime> && db::Bindable<QStringView> && db::Bindable<decltype("texto")>);

class ParamValueTest : public kvtest::DbTest {};

TEST_F(ParamValueTest, EveryKindBindsTheValueItHolds) {
  // Beyond the range of a signed 64-bit integer, so a conversion through one would show up as a
  // different number.
  const std::uint64_t grande = std::numeric_limits<std::uint64_t>::max();
  const QString latin = QStringLiteral("ação");
  // Each value stands beside the text the server must give back. 2.1f must come back as "2.1", not
  // as its widened double 2.0999999046325684, and an int8_t must go as a number while a char goes
  // as a letter.
  const std::vector<std::pair<QVariant, const char*>> casos = {
      {db::toParam(2.1f), "2.1"},
      {db::toParam(-0.5f), "-0.5"},
      {db::toParam(4000000000u), "4000000000"},
      {db::toParam(std::int64_t{-9000000000}), "-9000000000"},
      {db::toParam(grande), "18446744073709551615"},
      {db::toParam(static_cast<unsigned short>(65535)), "65535"},
      {db::toParam(static_cast<std::int8_t>(-7)), "-7"},
      {db::toParam(QLatin1String("abc")), "abc"},
      {db::toParam(QStringView(latin)), "ação"},
      {db::toParam(QTime(13, 45, 10)), "13:45:10"},
      {db::toParam("literal"), "literal"},
      {db::toParam('x'), "x"},
      {db::toParam(true), "true"},
      {db::toParam(QDate(2026, 12, 18)), "2026-12-18"},
  };
  for (const auto& [valor, esperado] : casos) {
    db::Query q(&conn());
    // The cast makes the server write out what it received, so one text comparison serves every
    // kind.
    q.SQL.setText(QStringLiteral("select cast(:v as text)"));
    q.setParams(QVariantList{valor});
    q.Open();
    // Checked apart from the text, so a value that was bound as NULL is reported as such.
    EXPECT_FALSE(q.Fields(0).IsNull()) << esperado;
    EXPECT_EQ(q.Fields(0).AsString(), QString::fromUtf8(esperado)) << valor.typeName();
  }
}

TEST_F(ParamValueTest, SetParamsGoesByPositionAndRefusesSurplusValues) {
  db::Query q(&conn());
  q.SQL.setText(QStringLiteral("select :a::int + :b::int, :a::int, :c::text"));
  // :a appears twice but takes one position, so the values go to a, b and c in turn: 2 + 3 gives
  // 5, and the second column repeats the 2.
  q.setParams(2, 3u);  // :c keeps no value: NULL
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 5);
  EXPECT_EQ(q.Fields(1).AsInteger(), 2);
  EXPECT_TRUE(q.Fields(2).IsNull());
  // Four values for three distinct names: the surplus one raises instead of being dropped.
  EXPECT_THROW(q.setParams(1, 2, QStringLiteral("c"), 4), db::DataSetError);
}

}  // namespace
