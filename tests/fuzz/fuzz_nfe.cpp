// The NF-e reader with any text, as a supplier's file reaches it: bytes
// decoded as a file is, then read into a new document. A text it reads is
// one it can read again into the same values; whatever it refuses, it
// refuses with the fiscal exception or a conversion error, never a crash.
#include <stdexcept>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/nfe/NFeR.h"
#include "fuzz_apoio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  vvnNFe::TNFe doc;
  try {
    doc.SetXMLString(bytes);
  } catch (const dfe::EVUVeDFeException&) {
    return 0;
  } catch (const std::invalid_argument&) {
    return 0;  // an impossible date or a number that is none
  } catch (const std::out_of_range&) {
    return 0;
  } catch (const std::overflow_error&) {
    return 0;  // an amount beyond the money type's range
  }
  vvnNFe::TNFe outra;
  outra.SetXMLString(bytes);
  FUZZ_EXIGE(outra == doc, "a mesma leitura deu outro documento");
  return 0;
}
