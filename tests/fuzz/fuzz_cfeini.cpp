// The CF-e INI form with any INI text, as an integration hands a sale over.
// Reading never raises (a failure is false and an empty document); the same
// text reads into the same document; what the writer writes of a document
// read, the reader takes; and after the losses the form knows of (a third
// reading), writing and reading change nothing more.
#include "fiscal/dfe/FormularioIni.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeIni.h"
#include "fuzz_apoio.h"

using vvnCFe::TCFe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  // Anything else is a file name: no file is opened here.
  if (!dfe::EhTextoIni(texto)) return 0;

  TCFe a;
  const bool ok = a.LoadFromIni(texto);
  FUZZ_EXIGE(ok || a == TCFe(), "uma falha deixou parte do documento");
  TCFe outro;
  FUZZ_EXIGE(outro.LoadFromIni(texto) == ok && outro == a, "a mesma leitura deu outro documento");
  if (!ok) return 0;

  TCFe b, c, d;
  FUZZ_EXIGE(b.LoadFromIni(vvnCFe::GerarIniCFe(a)), "o texto escrito não se lê");
  FUZZ_EXIGE(c.LoadFromIni(vvnCFe::GerarIniCFe(b)), "o texto escrito não se lê");
  const QString terceiro = vvnCFe::GerarIniCFe(c);
  FUZZ_EXIGE(d.LoadFromIni(terceiro), "o texto escrito não se lê");
  FUZZ_EXIGE(d == c && vvnCFe::GerarIniCFe(d) == terceiro, "escrever e ler de novo mudou o documento");
  return 0;
}
