#include "fiscal/dfe/DataHora.h"

#include <QTimeZone>

namespace dfe {

DataHora::DataHora(QDate data, QTime hora) {
  if (data.isValid()) data_ = data;
  if (hora.isValid()) ms_ = hora.msecsSinceStartOfDay();
}

DataHora::DataHora(int ano, int mes, int dia, int hora, int minuto, int segundo, int ms)
    : DataHora(QDate(ano, mes, dia), QTime(hora, minuto, segundo, ms)) {}

DataHora DataHora::DeQDateTime(const QDateTime& dt) { return DataHora(dt.date(), dt.time()); }

bool DataHora::EhZero() const { return *this == DataHora(); }

QDateTime DataHora::ComoUTC() const { return QDateTime(data_, Hora(), QTimeZone::utc()); }

DataHora DataHora::DeUTC(const QDateTime& utc) { return DeQDateTime(utc.toUTC()); }

DataHora DataHora::AdicionarMSecs(qint64 ms) const { return DeUTC(ComoUTC().addMSecs(ms)); }

DataHora DataHora::AdicionarSegundos(qint64 segundos) const { return AdicionarMSecs(segundos * 1000); }

qint64 DataHora::SegundosAte(const DataHora& outra) const { return ComoUTC().secsTo(outra.ComoUTC()); }

QString DataHora::Formatar(const QString& formato) const { return ComoUTC().toString(formato); }

std::strong_ordering operator<=>(const DataHora& a, const DataHora& b) {
  if (auto c = a.data_.toJulianDay() <=> b.data_.toJulianDay(); c != 0) return c;
  return a.ms_ <=> b.ms_;
}

}  // namespace dfe
