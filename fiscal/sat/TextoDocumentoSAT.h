#pragma once
// How the SAT documents (the CF-e, its cancellation, the network settings)
// keep and take their XML texts, in one place so that they all agree: what a
// writer made is kept as UTF-8 under the UTF-8 declaration, and a text read
// back is decoded by what it declares.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vvnCFe {

// The writer's document as a SAT document keeps it: taken through
// Windows-1252 (the code page the device's side reads; what it cannot hold
// becomes "?"), as UTF-8, with the UTF-8 declaration put in front when the
// text does not declare it.
QByteArray TextoDocumentoSAT(const QString& gerado);

// Stored or received bytes as a reader takes them: a text that declares UTF-8
// (within its first 50 characters) loses its declaration and is decoded as
// UTF-8, or as Windows-1252 when it is no valid UTF-8; any other text is
// Windows-1252.
QString TextoParaLeitura(const QByteArray& bytes);

// The lines of a file joined by CR LF, each line closed by one (a final
// CR LF included). A byte-order mark names the encoding and the text then
// goes on in the system code page; without one the bytes stay as they are.
// Raises EVUVeDFeException when the file cannot be read.
QByteArray LerLinhasArquivoSAT(const QString& AFileName);

// The text's lines (ended by CR LF, CR or LF) each closed by CR LF.
QByteArray LinhasCRLF(const QByteArray& bytes);

// What a document's GerarXML does with its writer: the document's options
// in, one run (its alerts do not stop the document, they go to `alertas`
// when given), the text as kept.
template <class Escritor, class Documento>
QByteArray GerarTextoSAT(Documento& doc, bool apenasTagsAplicacao, QStringList* alertas = nullptr) {
  Escritor escritor(doc);
  escritor.AplicarOpcoesDoDocumento();
  escritor.GerarXml(apenasTagsAplicacao);
  if (alertas) *alertas = escritor.Gerador.ListaDeAlertas;
  return TextoDocumentoSAT(escritor.Gerador.ArquivoFormatoXML);
}

// What a document's SetXMLString does with its reader: the text decoded and
// read, then kept as given in `original`. The reader's errors propagate and
// leave `original` as the reading left it.
template <class Leitor, class Documento>
void LerTextoSAT(Documento& doc, const QByteArray& texto, QByteArray& original) {
  Leitor leitor(doc);
  leitor.Leitor.Arquivo = TextoParaLeitura(texto);
  leitor.LerXml();
  original = texto;
}

}  // namespace vvnCFe
