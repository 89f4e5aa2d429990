// The CF-e reader with any text, as the SAT device's answer or a saved file
// reaches it, then the writer in both modes on what was read. A text it
// reads is one it reads again into the same values; whatever it refuses, it
// refuses with the fiscal exception or a conversion error, never a crash;
// the writer writes whatever the reader left, without raising.
#include <stdexcept>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/CFe.h"
#include "fuzz_apoio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  vvnCFe::TCFe doc;
  try {
    doc.SetXMLString(bytes);
  } catch (const dfe::EVUVeDFeException&) {
    return 0;
  } catch (const std::invalid_argument&) {
    return 0;  // an impossible date or an item number that is none
  } catch (const std::out_of_range&) {
    return 0;
  }
  FUZZ_EXIGE(doc.XMLOriginal() == bytes, "o texto lido não ficou guardado");
  vvnCFe::TCFe outra;
  outra.SetXMLString(bytes);
  FUZZ_EXIGE(outra == doc, "a mesma leitura deu outro documento");
  const QByteArray completo = doc.GerarXML(false);
  const QByteArray aplicacao = doc.GerarXML(true);
  FUZZ_EXIGE(completo.startsWith("<?xml") && aplicacao.startsWith("<?xml"), "documento sem declaração");
  return 0;
}
