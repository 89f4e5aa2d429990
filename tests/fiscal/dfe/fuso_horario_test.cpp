// UTC offsets by state, past daylight saving included, and the manual offset.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "ImpressaoTeste.h"
#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/FusoHorario.h"
#include "platform/app/Clock.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TTimeZoneConf conf(TTimeZoneModoDeteccao modo, const char* texto = "") {
  TTimeZoneConf c;
  c.setModoDeteccao(modo);
  c.setTimeZoneStr(u(texto));
  return c;
}

}  // namespace

TEST(FusoHorario, OffsetsOfTheStatesCapitals) {
  const TTimeZoneConf porUF = conf(tzVVN);
  struct Caso {
    const char* uf;
    DataHora local;
    const char* offset;
  };
  const Caso casos[] = {
      {"SP", DataHora(2018, 1, 15, 12, 0), "-02:00"},  // summer time, until 2019
      {"SP", DataHora(2024, 1, 15, 12, 0), "-03:00"},
      {"RS", DataHora(2018, 1, 15, 12, 0), "-02:00"},
      {"BA", DataHora(2018, 1, 15, 12, 0), "-03:00"},  // the north-east kept no summer time then
      {"AM", DataHora(2024, 5, 31, 14, 5), "-04:00"},
      {"AC", DataHora(2024, 5, 31, 14, 5), "-05:00"},
      {"AC", DataHora(2010, 5, 31, 14, 5), "-04:00"},  // Acre's zone was moved 2008 to 2013
      {"MS", DataHora(2018, 1, 15, 12, 0), "-03:00"},
      {"RN", DataHora(2024, 5, 31, 14, 5), "-03:00"},
      // The spring change of 4 November 2018 skipped the hour after midnight:
      // a time in the gap takes the offset in force before it.
      {"SP", DataHora(2018, 11, 4, 0, 0), "-03:00"},
      {"SP", DataHora(2018, 11, 4, 0, 59, 59), "-03:00"},
      {"SP", DataHora(2018, 11, 3, 23, 59, 59), "-03:00"},
      {"SP", DataHora(2018, 11, 4, 1, 0), "-02:00"},
      // On 17 February 2018 the hour before midnight came twice: the first one counts.
      {"SP", DataHora(2018, 2, 17, 23, 30), "-02:00"},
      {"SP", DataHora(2018, 2, 18, 0, 0), "-03:00"},
      {"SP", DataHora(2018, 2, 17, 22, 59), "-02:00"},
      // Not a state: Brasília's standard time.
      {"SV", DataHora(2018, 1, 15, 12, 0), "-03:00"},
      {"EX", DataHora(2018, 1, 15, 12, 0), "-03:00"},
      {"sp", DataHora(2018, 1, 15, 12, 0), "-03:00"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(OffsetUTCTexto(porUF, u(c.uf), c.local), u(c.offset))
        << c.uf << " " << c.local.Formatar(u("yyyy-MM-dd HH:mm:ss")).toStdString();
}

TEST(FusoHorario, EveryStateHasItsZoneInTheSystemData) {
  for (const UFCodigo& uf : tabUF) {
    const QString sigla = QString::fromLatin1(uf.sigla);
    EXPECT_FALSE(FusoHorarioUF(sigla).isEmpty()) << uf.sigla;
    const int offset = OffsetUTCSegundos(conf(tzVVN), sigla, DataHora(2024, 7, 1, 12, 0));
    EXPECT_GE(offset, -5 * 3600) << uf.sigla;
    EXPECT_LE(offset, -3 * 3600) << uf.sigla;
  }
}

TEST(FusoHorario, ManualOffset) {
  const std::pair<const char*, int> bons[] = {
      {"-03:00", -10800}, {"+05:30", 19800}, {"-14:00", -50400}, {"+00:00", 0}, {" -04:00 ", -14400}};
  for (const auto& [texto, segundos] : bons)
    EXPECT_EQ(OffsetUTCSegundos(conf(tzManual, texto), u("SP"), DataHora(2018, 1, 15)), segundos) << texto;

  const char* ruins[] = {"-3:00", "03:00", "-03", "-15:00", "+14:01", "-03:60", "abc", "-03:00x", "−03:00"};
  for (const char* texto : ruins) {
    TTimeZoneConf c;
    EXPECT_THROW(c.setTimeZoneStr(u(texto)), EVUVeDFeException) << texto;
    EXPECT_EQ(c.TimeZoneStr(), u("")) << texto;  // a refused text leaves the setting as it was
  }
  EXPECT_THROW(OffsetUTCSegundos(conf(tzManual), u("SP"), DataHora(2018, 1, 15)), EVUVeDFeException);
  EXPECT_EQ(FormatarOffsetUTC(-9000), u("-02:30"));
}

TEST(FusoHorario, NowInTheConfiguredZone) {
  app::setClock([] { return QDateTime(QDate(2018, 1, 15), QTime(12, 0, 5), QTimeZone::utc()); });
  EXPECT_EQ(DataHoraNoFuso(conf(tzVVN), u("SP")), DataHora(2018, 1, 15, 10, 0, 5));
  EXPECT_EQ(DataHoraNoFuso(conf(tzVVN), u("AM")), DataHora(2018, 1, 15, 8, 0, 5));
  EXPECT_EQ(DataHoraNoFuso(conf(tzVVN), u("SV")), DataHora(2018, 1, 15, 9, 0, 5));
  EXPECT_EQ(DataHoraNoFuso(conf(tzManual, "+01:00"), u("SP")), DataHora(2018, 1, 15, 13, 0, 5));
  EXPECT_EQ(DataHoraNoFuso(conf(tzSistema), u("SP")), DataHora(2018, 1, 15, 12, 0, 5));

  // The computer's own clock a zone ahead: the same instant.
  app::setClock([] { return QDateTime(QDate(2018, 1, 15), QTime(15, 0), QTimeZone(3 * 3600)); });
  EXPECT_EQ(DataHoraNoFuso(conf(tzVVN), u("SP")), DataHora(2018, 1, 15, 10, 0));
  EXPECT_EQ(DataHoraNoFuso(conf(tzSistema), u("SP")), DataHora(2018, 1, 15, 15, 0));
  // The night the clocks went forward: 02:59 UTC is 23:59 of the 3rd, 03:00 UTC is 01:00 of the 4th.
  app::setClock([] { return QDateTime(QDate(2018, 11, 4), QTime(3, 0), QTimeZone::utc()); });
  EXPECT_EQ(DataHoraNoFuso(conf(tzVVN), u("SP")), DataHora(2018, 11, 4, 1, 0));
  app::setClock({});
}
