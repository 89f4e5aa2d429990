// The zone the programs fix at their start: the same zone as without TZ, and
// a TZ given by the user kept.
#include <gtest/gtest.h>

#include <ctime>

#include <QDateTime>
#include <QTimeZone>
#include <vector>

#include "ZonaDoTeste.h"
#include "platform/app/Clock.h"

namespace {

// What the local clock shows at instants of several years and seasons, and
// where local readings fall (through the C library and through Qt).
struct Leituras {
  QByteArray zona;
  std::vector<int> desvios;
  std::vector<long long> instantes;
  bool operator==(const Leituras&) const = default;
};

Leituras ler() {
  Leituras l{QTimeZone::systemTimeZoneId(), {}, {}};
  for (int ano : {1990, 2018, 2019, 2026})
    for (int mes : {1, 2, 7, 11}) {
      const QDateTime utc(QDate(ano, mes, 4), QTime(3, 0), QTimeZone::utc());
      l.desvios.push_back(QDateTime::fromMSecsSinceEpoch(utc.toMSecsSinceEpoch(), Qt::LocalTime).offsetFromUtc());
      std::tm t{};
      t.tm_year = ano - 1900;
      t.tm_mon = mes - 1;
      t.tm_mday = 4;
      t.tm_hour = 12;
      t.tm_isdst = -1;
      l.instantes.push_back(static_cast<long long>(std::mktime(&t)));
      l.instantes.push_back(QDateTime(QDate(ano, mes, 4), QTime(12, 0)).toSecsSinceEpoch());
    }
  return l;
}

TEST(ZonaLocal, WithoutTzTheProgramNamesTheSystemZoneItself) {
  kvtest::ZonaDoTeste tz;
  qunsetenv("TZ");
  tzset();
  const Leituras antes = ler();
  app::fixarZonaLocal();
  EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
  EXPECT_EQ(ler(), antes);
}

TEST(ZonaLocal, ATzGivenIsKept) {
  kvtest::ZonaDoTeste tz;
  for (const char* dado : {"America/Cuiaba", "", ":America/Noronha"}) {
    qputenv("TZ", dado);
    tzset();
    const Leituras antes = ler();
    app::fixarZonaLocal();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(dado));
    EXPECT_EQ(ler(), antes) << dado;
  }
}

}  // namespace
