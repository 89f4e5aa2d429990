#pragma once
// How the SAT documents (the CF-e, its cancellation, the network settings)
// keep and take their XML texts, in one place so that they all agree: what a
// writer made is kept as UTF-8 under the UTF-8 declaration, and a text read
// back is decoded by what it declares.
#include <QByteArray>
#include <QString>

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

}  // namespace vvnCFe
