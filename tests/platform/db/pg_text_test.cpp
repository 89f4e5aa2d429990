// Dates and times as the server writes them, read by position, checked against
// the server's own reading of the same values (its epoch and its fields).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "TestDatabase.h"
#include "ZonaDoTeste.h"
#include "platform/db/PgText.h"
#include "platform/db/Query.h"

namespace {

class PgTextTest : public kvtest::DbTest {
 protected:
  void TearDown() override {
    conn().exec(QStringLiteral("reset timezone"));
    DbTest::TearDown();
  }
  // The server's text of `expr` and its epoch in milliseconds (cut, as we cut).
  struct Lido {
    QByteArray texto;
    qint64 epochMs = 0;
  };
  Lido doServidor(const QString& expr) {
    auto r = conn().exec(QStringLiteral("select (%1)::text, floor(extract(epoch from %1) * 1000)::bigint").arg(expr));
    return {r->raw(0, 0), r->value(0, 1).toLongLong()};
  }
  // The value as the data set hands it out.
  QVariant pelaConsulta(const QString& expr) {
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select %1 as v").arg(expr));
    q.Open();
    return q.FieldByName(QStringLiteral("v")).Value();
  }
};

TEST_F(PgTextTest, TimestampsReadAsTheServerReadsThem) {
  // Wall-clock readings: midnight, a leap day, microseconds (cut to the
  // millisecond), a three-digit year.
  for (const char* t : {"2024-02-29 00:00:00", "2023-12-31 23:59:59.999999", "2026-01-01 00:00:00.000001",
                        "2000-03-01 12:34:56.5", "0999-06-15 08:00:00.123"}) {
    const Lido s = doServidor(QStringLiteral("timestamp '%1'").arg(QString::fromLatin1(t)));
    db::PgTimestamp p;
    ASSERT_TRUE(db::parseIsoTimestamp(s.texto.constData(), s.texto.size(), false, p)) << s.texto.constData();
    EXPECT_FALSE(p.instant);
    EXPECT_EQ(p.msecs, s.epochMs) << t;
    const QDateTime noRelogio = QDateTime::fromMSecsSinceEpoch(s.epochMs, QTimeZone::utc());
    const QDateTime v = pelaConsulta(QStringLiteral("timestamp '%1'").arg(QString::fromLatin1(t))).toDateTime();
    EXPECT_EQ(v.timeSpec(), Qt::LocalTime) << t;
    EXPECT_EQ(v.date(), noRelogio.date()) << t;
    EXPECT_EQ(v.time(), noRelogio.time()) << t;
  }
}

TEST_F(PgTextTest, TimestampsWithZoneKeepTheirInstantUnderAnyOffset) {
  // The session's zone decides the offset the server writes: negative ones,
  // half hours, and the seconds of a local mean time of the nineteenth century.
  struct Caso {
    const char* zona;
    const char* instante;
    const char* sufixo;  // the offset the server is expected to write
  } casos[] = {
      {"America/Sao_Paulo", "2024-02-29 03:00:00+00", "-03"},
      {"America/Noronha", "2024-07-01 00:00:00.999999+00", "-02"},
      {"America/St_Johns", "2024-01-15 12:00:00+00", "-03:30"},
      {"Asia/Kolkata", "2024-01-15 12:00:00.25+00", "+05:30"},
      {"America/Sao_Paulo", "1890-01-01 12:00:00+00", "-03:06:28"},
      {"America/Sao_Paulo", "2019-02-17 01:30:00+00", "-02"},  // the repeated hour, first time
      {"America/Sao_Paulo", "2019-02-17 01:30:00-01", "-03"},  // ... and second time
      {"UTC", "2026-12-18 19:20:00+00", "+00"},
  };
  for (const Caso& c : casos) {
    conn().exec(QStringLiteral("set timezone to '%1'").arg(QString::fromLatin1(c.zona)));
    const QString expr = QStringLiteral("timestamptz '%1'").arg(QString::fromLatin1(c.instante));
    const Lido s = doServidor(expr);
    ASSERT_TRUE(s.texto.endsWith(c.sufixo)) << s.texto.constData();
    db::PgTimestamp p;
    ASSERT_TRUE(db::parseIsoTimestamp(s.texto.constData(), s.texto.size(), true, p)) << s.texto.constData();
    EXPECT_TRUE(p.instant);
    EXPECT_EQ(p.msecs, s.epochMs) << s.texto.constData();
    const QDateTime v = pelaConsulta(expr).toDateTime();
    EXPECT_EQ(v.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(v.toMSecsSinceEpoch(), s.epochMs) << s.texto.constData();
  }
}

TEST_F(PgTextTest, DatesAndTimesOfTheDay) {
  struct Caso {
    const char* expr;
    QVariant esperado;
  } casos[] = {
      {"date '2024-02-29'", QDate(2024, 2, 29)},
      {"date '0001-01-01'", QDate(1, 1, 1)},
      {"time '00:00:00'", QTime(0, 0)},
      {"time '23:59:59.999999'", QTime(23, 59, 59, 999)},
      {"time '12:00:00.05'", QTime(12, 0, 0, 50)},
  };
  for (const Caso& c : casos) {
    const QString expr = QString::fromLatin1(c.expr);
    const QByteArray texto = conn().exec(QStringLiteral("select (%1)::text").arg(expr))->raw(0, 0);
    if (c.esperado.typeId() == QMetaType::QDate) {
      QDate d;
      ASSERT_TRUE(db::parseIsoDate(texto.constData(), texto.size(), d)) << c.expr;
      EXPECT_EQ(d, c.esperado.toDate()) << c.expr;
    } else {
      QTime t;
      ASSERT_TRUE(db::parseIsoTime(texto.constData(), texto.size(), t)) << c.expr;
      EXPECT_EQ(t, c.esperado.toTime()) << c.expr;
    }
    EXPECT_EQ(pelaConsulta(expr), c.esperado) << c.expr;
  }
}

TEST_F(PgTextTest, TextsOutsideTheFixedShapeGoTheGeneralWay) {
  // Infinity, BC, years past 9999 and the time 24:00 are not read by
  // position; the general reading gives them as no valid date or time, as it
  // always has, and the fields read them without failing.
  struct Caso {
    const char* expr;
    unsigned tipo;
  } casos[] = {
      {"timestamp 'infinity'", db::oid::Timestamp},         {"timestamp '-infinity'", db::oid::Timestamp},
      {"timestamptz 'infinity'", db::oid::TimestampTz},     {"date 'infinity'", db::oid::Date},
      {"timestamp '0044-03-15 12:00:00 BC'", db::oid::Timestamp}, {"date '10000-01-01'", db::oid::Date},
      {"timestamp '10000-01-01 00:00:00'", db::oid::Timestamp},   {"time '24:00:00'", db::oid::Time},
  };
  for (const Caso& c : casos) {
    const QString expr = QString::fromLatin1(c.expr);
    const QByteArray texto = conn().exec(QStringLiteral("select (%1)::text").arg(expr))->raw(0, 0);
    db::PgTimestamp p;
    QDate d;
    QTime t;
    const bool porPosicao = c.tipo == db::oid::Date   ? db::parseIsoDate(texto.constData(), texto.size(), d)
                            : c.tipo == db::oid::Time ? db::parseIsoTime(texto.constData(), texto.size(), t)
                                                      : db::parseIsoTimestamp(texto.constData(), texto.size(),
                                                                              c.tipo == db::oid::TimestampTz, p);
    EXPECT_FALSE(porPosicao) << texto.constData();
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select %1 as v").arg(expr));
    q.Open();
    db::Field& f = q.FieldByName(QStringLiteral("v"));
    EXPECT_FALSE(f.IsNull()) << c.expr;
    const QVariant v = f.Value();
    const bool valido = c.tipo == db::oid::Date   ? v.toDate().isValid()
                        : c.tipo == db::oid::Time ? v.toTime().isValid()
                                                  : v.toDateTime().isValid();
    EXPECT_FALSE(valido) << c.expr;
    EXPECT_TRUE(f.AsString().isEmpty()) << c.expr;
  }
}

TEST_F(PgTextTest, DaylightSavingDaysInBrazilianZones) {
  // Sao Paulo and Cuiaba moved their clocks forward at midnight of
  // 2018-11-04 (00:00 became 01:00) and back at midnight of 2019-02-17 (the
  // hour 23 of 02-16 ran twice).
  for (const char* zona : {"America/Sao_Paulo", "America/Cuiaba"}) {
    kvtest::ZonaDoTeste local(zona);
    // A wall-clock reading in the skipped hour keeps its date: it reads as the
    // moment after the skip.
    const QDateTime meiaNoite = pelaConsulta(QStringLiteral("timestamp '2018-11-04 00:00:00'")).toDateTime();
    ASSERT_TRUE(meiaNoite.isValid()) << zona;
    EXPECT_EQ(meiaNoite.date(), QDate(2018, 11, 4)) << zona;
    EXPECT_EQ(meiaNoite.time(), QTime(1, 0)) << zona;
    const QDateTime dentro = pelaConsulta(QStringLiteral("timestamp '2018-11-04 00:30:15.5'")).toDateTime();
    EXPECT_EQ(dentro.time(), QTime(1, 30, 15, 500)) << zona;
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select timestamp '2018-11-04 00:00:00' as v"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("04/11/2018 01:00:00")) << zona;
    // The day before and after, and the repeated hour, as written.
    for (const char* t : {"2018-11-03 23:59:59", "2018-11-04 01:00:00", "2019-02-16 23:30:00", "2019-02-17 00:00:00"}) {
      const QDateTime v = pelaConsulta(QStringLiteral("timestamp '%1'").arg(QString::fromLatin1(t))).toDateTime();
      EXPECT_EQ(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString::fromLatin1(t)) << zona;
    }
    // Instants across both changes, whatever the server's zone writes.
    conn().exec(QStringLiteral("set timezone to '%1'").arg(QString::fromLatin1(zona)));
    for (const char* t : {"2018-11-04 02:59:59+00", "2018-11-04 04:00:00+00", "2019-02-17 01:59:59.999+00",
                          "2019-02-17 02:00:00+00", "2019-02-17 03:00:00+00"}) {
      const QString expr = QStringLiteral("timestamptz '%1'").arg(QString::fromLatin1(t));
      const Lido s = doServidor(expr);
      EXPECT_EQ(pelaConsulta(expr).toDateTime().toMSecsSinceEpoch(), s.epochMs) << zona << " " << s.texto.constData();
    }
    conn().exec(QStringLiteral("reset timezone"));
  }
}

}  // namespace
