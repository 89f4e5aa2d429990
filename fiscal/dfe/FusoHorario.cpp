/*
 * Finds the UTC offset that a document's date-time carries, and the current time in the chosen
 * zone. TTimeZoneConf selects the source: the computer's zone, the zone listed for the state, or a
 * fixed text. OffsetUTCSegundos starts from a wall-clock time, which may be skipped or repeated by
 * a clock change, and leaves that to offsetDaHoraLocal. DataHoraNoFuso starts from a known instant
 * and can ask the zone directly. Offsets are in seconds, positive east of UTC.
 */
#include "fiscal/dfe/FusoHorario.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cstdlib>
#include <vector>

#include "fiscal/dfe/Excecoes.h"
#include "platform/app/Clock.h"

namespace dfe {
namespace {

// Used in tzVVN mode when the state text has no row in kZonasUF.
constexpr int kOffsetPadrao = -3 * 3600;
constexpr int kOffsetMaximo = 14 * 3600;

// Each state's capital, by the zones of the system's tzdata.
constexpr struct {
  const char* uf;
  const char* zona;
} kZonasUF[] = {{"AC", "America/Rio_Branco"},  {"AL", "America/Maceio"},    {"AP", "America/Belem"},
                {"AM", "America/Manaus"},      {"BA", "America/Bahia"},     {"CE", "America/Fortaleza"},
                {"DF", "America/Sao_Paulo"},   {"ES", "America/Sao_Paulo"}, {"GO", "America/Sao_Paulo"},
                {"MA", "America/Fortaleza"},   {"MT", "America/Cuiaba"},    {"MS", "America/Campo_Grande"},
                {"MG", "America/Sao_Paulo"},   {"PA", "America/Belem"},     {"PB", "America/Fortaleza"},
                {"PR", "America/Sao_Paulo"},   {"PE", "America/Recife"},    {"PI", "America/Fortaleza"},
                {"RJ", "America/Sao_Paulo"},   {"RN", "America/Fortaleza"}, {"RS", "America/Sao_Paulo"},
                {"RO", "America/Porto_Velho"}, {"RR", "America/Boa_Vista"}, {"SC", "America/Sao_Paulo"},
                {"SP", "America/Sao_Paulo"},   {"SE", "America/Maceio"},    {"TO", "America/Araguaina"}};

// The offset of a "+HH:MM" text; false when it is not one.
bool lerOffset(const QString& texto, int& segundos) {
  static const QRegularExpression re(QStringLiteral("^([+-])(\\d{2}):(\\d{2})$"));
  const QRegularExpressionMatch m = re.match(texto);
  if (!m.hasMatch()) return false;
  const int minutos = m.captured(3).toInt();
  const int valor = m.captured(2).toInt() * 3600 + minutos * 60;
  // The limit is tested on the whole value: "14:00" gives 50400 and passes, "14:01" gives 50460
  // and fails. On false segundos is left untouched.
  if (minutos > 59 || valor > kOffsetMaximo) return false;
  segundos = m.captured(1) == QLatin1StringView("-") ? -valor : valor;
  return true;
}

QTimeZone zonaDoSistema(const QByteArray& id) {
  const QTimeZone zona(id);
  // An unknown id gives an invalid zone object, not an error, so it has to be tested before an
  // offset is asked of it.
  if (!zona.isValid())
    throw EVUVeDFeException(QStringLiteral("Fuso horário \"%1\" não encontrado nos dados de fuso do sistema (tzdata).")
                                .arg(QString::fromLatin1(id)));
  return zona;
}

// The offset at a wall-clock time of the zone. The candidates are the offsets
// in force around that time, earliest first; the first one that maps the time
// back onto itself is taken (the first occurrence of a repeated hour). A time
// no candidate reaches lies in a spring gap: the offset before the change.
int offsetDaHoraLocal(const QTimeZone& zona, const DataHora& local) {
  const QDateTime comoUtc = local.ComoUTC();
  // The wall-clock time is first treated as if it were UTC. The true instant is hours away at
  // most, so two days on either side take in the changes that can affect it.
  const QDateTime inicio = comoUtc.addDays(-2);
  int antes = zona.offsetFromUtc(inicio);
  struct Mudanca {
    qint64 instante;
    int antes;
    int depois;
  };
  std::vector<int> candidatos{antes};
  std::vector<Mudanca> mudancas;
  for (const QTimeZone::OffsetData& t : zona.transitions(inicio, comoUtc.addDays(2))) {
    mudancas.push_back({t.atUtc.toSecsSinceEpoch(), antes, t.offsetFromUtc});
    candidatos.push_back(t.offsetFromUtc);
    antes = t.offsetFromUtc;
  }
  const qint64 parede = comoUtc.toSecsSinceEpoch();
  // Suppose the offset falls from -2 h to -3 h at 02:00 UTC. The local time 23:30 then happens
  // twice; -2 h is tried first, gives 01:30 UTC, where -2 h is in force, and wins.
  for (int offset : candidatos)
    if (zona.offsetFromUtc(QDateTime::fromSecsSinceEpoch(parede - offset, QTimeZone::utc())) == offset) return offset;
  // Suppose the offset rises from -3 h to -2 h at 03:00 UTC, so that 00:00 to 01:00 is skipped.
  // For 00:30 the candidates give 03:30 and 02:30 UTC, neither with its own offset in force; the
  // time lies within the gap and -3 h is returned.
  for (const Mudanca& m : mudancas)
    if (m.depois > m.antes && parede >= m.instante + m.antes && parede < m.instante + m.depois) return m.antes;
  return candidatos.front();
}

int offsetManual(const TTimeZoneConf& conf) {
  int segundos = 0;
  // setTimeZoneStr accepts an empty text, so a manual mode without an offset comes to light here,
  // at first use.
  if (!lerOffset(conf.TimeZoneStr(), segundos))
    throw EVUVeDFeException(QStringLiteral("Fuso horário manual não informado."));
  return segundos;
}

}  // namespace

void TTimeZoneConf::setTimeZoneStr(const QString& texto) {
  const QString t = texto.trimmed();
  int segundos = 0;
  // The parsed seconds are thrown away; the call serves as a test. It precedes the assignment, so
  // a refused text leaves the old setting in place.
  if (!t.isEmpty() && !lerOffset(t, segundos))
    throw EVUVeDFeException(
        QStringLiteral("Fuso horário inválido: \"%1\". Informe o deslocamento no formato -03:00.").arg(texto));
  timeZoneStr_ = t;
}

QString FusoHorarioUF(const QString& uf) {
  for (const auto& z : kZonasUF)
    if (uf == QLatin1StringView(z.uf)) return QString::fromLatin1(z.zona);
  return QString();
}

QString FormatarOffsetUTC(int segundos) {
  // The sign is written separately, so an offset under an hour keeps it: -1800 gives 30 minutes
  // and "-00:30". Seconds short of a whole minute are dropped.
  const int minutos = std::abs(segundos) / 60;
  return QStringLiteral("%1%2:%3")
      .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
      .arg(minutos / 60, 2, 10, QLatin1Char('0'))
      .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

int OffsetUTCSegundos(const TTimeZoneConf& conf, const QString& uf, const DataHora& local) {
  switch (conf.ModoDeteccao()) {
    case tzManual:
      return offsetManual(conf);
    case tzVVN: {
      const QString zona = FusoHorarioUF(uf);
      return zona.isEmpty() ? kOffsetPadrao : offsetDaHoraLocal(zonaDoSistema(zona.toLatin1()), local);
    }
    case tzSistema:
      break;
  }
  return offsetDaHoraLocal(QTimeZone::systemTimeZone(), local);
}

QString OffsetUTCTexto(const TTimeZoneConf& conf, const QString& uf, const DataHora& local) {
  return FormatarOffsetUTC(OffsetUTCSegundos(conf, uf, local));
}

DataHora DataHoraNoFuso(const TTimeZoneConf& conf, const QString& uf) {
  const QDateTime agora = app::agora();
  if (conf.ModoDeteccao() == tzSistema) return DataHora::DeQDateTime(agora);
  const QDateTime utc = agora.toUTC();
  int offset = kOffsetPadrao;
  if (conf.ModoDeteccao() == tzManual) {
    offset = offsetManual(conf);
  } else if (const QString zona = FusoHorarioUF(uf); !zona.isEmpty()) {
    offset = zonaDoSistema(zona.toLatin1()).offsetFromUtc(utc);
  }
  // The UTC time is shifted so that its own fields show the local clock: 15:00 UTC at -3 h reads
  // 12:00.
  return DataHora::DeUTC(utc.addSecs(offset));
}

}  // namespace dfe
