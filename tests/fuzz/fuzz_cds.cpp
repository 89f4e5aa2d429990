// The client-data-set packet reader with any bytes; a packet it reads is
// written back and read again with the same fields and rows.
#include "fuzz_apoio.h"
#include "platform/db/CdsXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QByteArray xml(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  db::CdsPacket p;
  try {
    p = db::parseCdsPacket(xml);
  } catch (const db::DataSetError&) {
    return 0;
  }
  QByteArray escrito;
  try {
    escrito = db::formatCdsPacket(p.fields, p.rows);
  } catch (const db::DataSetError&) {
    return 0;  // a packet that cannot be written is refused, not written half
  }
  const db::CdsPacket relido = db::parseCdsPacket(escrito);
  FUZZ_EXIGE(relido.fields.size() == p.fields.size(), "campos relidos");
  FUZZ_EXIGE(relido.rows.size() == p.rows.size(), "linhas relidas");
  return 0;
}
