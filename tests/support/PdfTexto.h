#pragma once
// The text of a PDF as pdftotext reads it (layout kept, pages separated by a
// form feed), so tests check what a report printed.
#include <QByteArray>
#include <QString>

namespace kvtest {

// Raises std::runtime_error when pdftotext cannot read the file.
QString TextoPdf(const QString& arquivo);
QString TextoPdf(const QByteArray& pdf);
// The text with every run of blanks made one blank and each line trimmed:
// what a reader sees, without the layout's column widths.
QString TextoPdfSimples(const QByteArray& pdf);

}  // namespace kvtest
