#pragma once
// What tests read their material with: the command-line tools that read
// printouts back (zbarimg for the symbols of an image, pdfinfo for a PDF's
// properties; run under LANG=C, so their texts do not depend on the
// computer's language) and the data folders of the source tree.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kvtest {

// Runs the program with the arguments; raises std::runtime_error when it
// cannot start or fails. Returns its standard output (and, into `erros`, its
// error output).
QByteArray RodarFerramenta(const QString& programa, const QStringList& argumentos, QByteArray* erros = nullptr);

// The bytes of the one bar code or QR code in the image, as zbarimg decodes
// them (raw, no character set conversion); empty when none is found.
QByteArray DecodificarSimbolo(const QImage& imagem);

// pdfinfo of the file (with `-meta`: its XMP metadata).
QString InfoPdf(const QString& arquivo, bool meta = false);

// A folder of the source tree ("tests/fiscal/dfe/data"): below KV_SOURCE_DIR,
// or found upwards from the working folder and from the test program.
QString PastaDadosTeste(const QString& relativo);

}  // namespace kvtest
