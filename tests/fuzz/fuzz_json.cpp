// LerValorJSON with any text and key: never raises, never overflows the stack
// (the corpus holds deeply nested documents).
#include "fuzz_apoio.h"
#include "shell/Utilidades.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  FuzzedDataProvider d(dados, tamanho);
  const QString chave = textoDe(d, 16);
  const std::string resto = d.ConsumeRemainingBytesAsString();
  (void)LerValorJSON(QString::fromUtf8(resto.data(), static_cast<qsizetype>(resto.size())), chave);
  return 0;
}
