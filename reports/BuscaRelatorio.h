#pragma once
// Where a text falls on the pages of a report, for the preview's search. The
// pages are drawn as every output draws them (DesenharPagina, each text as a
// text at the place its glyphs go) onto a device that only keeps the runs of
// text and the rectangles they take, so what is found is what the preview
// shows, without a second layout of the report.
#include <QRectF>
#include <QString>
#include <QVector>

#include "reports/Relatorio.h"

namespace rel {

// One run of text as the page draws it, its rectangle in page units (tenths
// of a point from the page's top-left corner).
struct TrechoPagina {
  QString texto;
  QRectF area;
};
QVector<TrechoPagina> TrechosDaPagina(const Relatorio& relatorio, const Montagem& montagem, int pagina);

// One place the text was found: the page (0-based) and the run's rectangle.
struct Ocorrencia {
  int pagina = 0;
  QRectF area;
};
// Every run that holds the text (ignoring case), page by page from the top;
// none for an empty text.
QVector<Ocorrencia> BuscarNoRelatorio(const Relatorio& relatorio, const Montagem& montagem, const QString& texto);

}  // namespace rel
