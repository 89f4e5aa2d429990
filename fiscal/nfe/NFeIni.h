#pragma once
// The NF-e INI form: one whole NF-e or NFC-e handed over as INI text, key by
// key, and written back the same way, for integrations that do not build the
// model in code. The point of sale builds its documents in code; the form is
// for the document set's LoadFromIni / GerarIni.
//
//   vvnNFe::InstalarFormularioIniNFe();                  // once, at the start
//   nfe->NotasFiscais().LoadFromIni(textoOuArquivo);     // read, then GerarXML
//   QString ini = nfe->NotasFiscais().GerarIni();        // the first document
//
// The reader takes many keys under two or three names (the first present one
// wins, even empty); the writer writes one. Sections and their keys are
// tables (NFeIniCampos.h).
#include <QString>

namespace vvnNFe {

class NotaFiscal;

// Reads the form (INI text or the name of an INI file) into the document's
// model, over what it holds, then generates its XML. Every failure raises
// (the two texts of dfe::CarregarIni, a date or strict integer that does not
// convert, the writer's errors); true otherwise.
bool LerNFeIni(NotaFiscal& nota, const QString& AIniString);
// The document as the form's text: CR LF after every line, no empty line.
// Raises "<NFe|NFCe> Inconsistente para gerar INI. Chave Inválida." for a
// document without a valid key, and names a list longer than its numbering
// allows; nothing is written then.
QString GerarNFeIni(const NotaFiscal& nota);

// Puts the form behind NotaFiscal::LerArqIni / GerarNFeIni.
void InstalarFormularioIniNFe();

}  // namespace vvnNFe
