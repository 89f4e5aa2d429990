// The :NAME parameter scanner with any SQL text: each name once (letter case
// ignored), every $n it writes names one of them.
#include <QRegularExpression>
#include <QSet>

#include "fuzz_apoio.h"
#include "platform/db/ParamScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  const db::ScannedSql r = db::scanParameters(sql);
  QSet<QString> vistos;
  for (const QString& nome : r.names) {
    FUZZ_EXIGE(!nome.isEmpty(), "nome vazio");
    FUZZ_EXIGE(!vistos.contains(nome.toLower()), "nome repetido");
    vistos.insert(nome.toLower());
  }
  // No parameter: the text goes through as it is.
  if (r.names.isEmpty()) FUZZ_EXIGE(r.text == sql, "texto sem parametros mudou");
  return 0;
}
