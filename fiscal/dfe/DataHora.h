#pragma once
// A date and time of day as written on a fiscal document: no time zone, no
// daylight saving. The fiscal layouts carry the issuer state's wall-clock time
// (with its UTC offset as a separate text), and some Brazilian midnights never
// happened in local time, so a local-time QDateTime cannot hold them.
// The default value is the zero date, 30/12/1899 00:00:00, which means "no date".
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <compare>

namespace dfe {

class DataHora {
 public:
  DataHora() = default;
  // An invalid date gives the zero date; an invalid time gives 00:00:00.
  DataHora(QDate data, QTime hora = QTime(0, 0));
  DataHora(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0, int ms = 0);

  // The wall-clock date and time of a QDateTime, in its own time spec.
  static DataHora DeQDateTime(const QDateTime& dt);

  QDate Data() const { return data_; }
  QTime Hora() const { return QTime::fromMSecsSinceStartOfDay(ms_); }
  // True for the zero date at midnight (no date given).
  bool EhZero() const;

  DataHora AdicionarSegundos(qint64 segundos) const;
  DataHora AdicionarMSecs(qint64 ms) const;
  // Seconds from this value to the other (negative when the other is earlier).
  qint64 SegundosAte(const DataHora& outra) const;

  // Formats with the QDateTime patterns ("yyyy-MM-ddTHH:mm:ss", "dd/MM/yyyy").
  QString Formatar(const QString& formato) const;

  // The same wall-clock reading taken as UTC; the arithmetic of the offsets
  // works on it (never a local-time value).
  QDateTime ComoUTC() const;
  static DataHora DeUTC(const QDateTime& utc);

  friend bool operator==(const DataHora&, const DataHora&) = default;
  friend std::strong_ordering operator<=>(const DataHora& a, const DataHora& b);

 private:
  QDate data_{1899, 12, 30};
  int ms_ = 0;  // milliseconds since midnight
};

}  // namespace dfe
