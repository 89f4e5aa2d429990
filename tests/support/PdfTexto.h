#pragma once
// The text of a PDF as pdftotext reads it (layout kept, pages separated by a
// form feed), so tests check what a report printed.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace kvtest {

// Raises std::runtime_error when pdftotext cannot read the file.
QString TextoPdf(const QString& arquivo);
QString TextoPdf(const QByteArray& pdf);
// The text with every run of blanks made one blank and each line trimmed:
// what a reader sees, without the layout's column widths.
QString TextoPdfSimples(const QByteArray& pdf);

// The words of a PDF with their boxes, as pdftotext -bbox reads them, page
// by page from the top left (the order they were drawn in aside).
struct PalavraPdf {
  int pagina;
  QString texto;
  double x0, y0, x1, y1;
  bool operator<(const PalavraPdf& o) const;
};
QVector<PalavraPdf> PalavrasPdf(const QByteArray& pdf);

// Page `pagina` (from 1) as pdftoppm renders it at `dpi`, and what pdfinfo
// says of the file (its "Pages:" line and any complaint on its error output).
QImage PaginaPdf(const QByteArray& pdf, int pagina, int dpi);
struct LeituraPdf {
  int paginas = 0;
  QString erros;
};
LeituraPdf LerPdf(const QByteArray& pdf);

}  // namespace kvtest
