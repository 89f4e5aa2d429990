#pragma once
// Time zones of the fiscal documents. The date-times of a document carry the
// UTC offset of the issuer's state at that moment; which offset is chosen is a
// setting of the fiscal component (TTimeZoneConf) that is passed, with the
// state, to every routine that needs it. Nothing here changes a process-wide
// setting, so documents of different components can be written at once.
#include <QString>
#include <cstdint>

#include "fiscal/dfe/DataHora.h"

namespace dfe {

// How the offset is chosen: the computer's own zone, the zone of the issuer's
// state (tzdata, past daylight saving included), or a fixed text.
enum TTimeZoneModoDeteccao : uint8_t { tzSistema, tzVVN, tzManual };

class TTimeZoneConf {
 public:
  TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
  void setModoDeteccao(TTimeZoneModoDeteccao modo) { modo_ = modo; }
  // The offset of manual mode, a signed hours-and-minutes text ("-03:00").
  const QString& TimeZoneStr() const { return timeZoneStr_; }
  // Raises EVUVeDFeException for a text that is not an offset from -14:00 to
  // +14:00 written as +HH:MM or -HH:MM; an empty text is accepted (no offset set).
  void setTimeZoneStr(const QString& texto);

  friend bool operator==(const TTimeZoneConf&, const TTimeZoneConf&) = default;

 private:
  TTimeZoneModoDeteccao modo_ = tzSistema;
  QString timeZoneStr_;
};

// The zone of a state's capital ("America/Sao_Paulo"); empty for any other text.
QString FusoHorarioUF(const QString& uf);

// The UTC offset, in seconds, in force at a wall-clock time of the state:
// - tzSistema: the computer's zone;
// - tzVVN: the zone of the state's capital; other texts (SV, EX ...) -03:00;
// - tzManual: the configured text (EVUVeDFeException when it is empty).
// A time that a spring change skipped takes the offset in force before it; a
// time that an autumn change repeated takes its first occurrence's.
// A zone missing from the system's zone data raises EVUVeDFeException.
int OffsetUTCSegundos(const TTimeZoneConf& conf, const QString& uf, const DataHora& local);
// The same as text: "-03:00".
QString OffsetUTCTexto(const TTimeZoneConf& conf, const QString& uf, const DataHora& local);
// An offset in seconds as "+HH:MM" / "-HH:MM".
QString FormatarOffsetUTC(int segundos);

// Now (app::agora()) as the wall-clock time of the configured zone: the
// computer's own time with tzSistema, otherwise the same instant in the
// state's zone (tzVVN) or at the fixed offset (tzManual).
DataHora DataHoraNoFuso(const TTimeZoneConf& conf, const QString& uf);

}  // namespace dfe
