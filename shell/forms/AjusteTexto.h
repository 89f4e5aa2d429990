#pragma once
// Captions that fit their control. A caption wider than the place it is drawn
// in wraps at its blanks when the control has the height for the lines;
// otherwise, or when the lines do not fit either, it is drawn in a smaller
// font, down to 60 % of its size (7 px at least). The application's style
// (InstalarAjusteTexto, which both programs install at start) does this for
// every caption a style draws: push, tool and check buttons, labels, group
// titles, a grid's column captions; a combo box's current entry is data and
// stays as it is. A column caption that does not fit even so is not reported
// (the column's width is the grid's, which the user may widen). Controls
// that paint their own text draw it with DesenharTextoAjustado.
#include <QFont>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

namespace aparencia {

struct TextoAjustado {
  QFont fonte;
  int flags = 0;     // the alignment given, with Qt::TextWordWrap when the text wraps
  bool cabe = true;  // false: not even the smallest font fits (drawn in it all the same)
};
// How `texto` is drawn in `area` with `fonte` and the alignment `flags`.
TextoAjustado AjustarTexto(const QFont& fonte, const QRect& area, int flags, const QString& texto);

// Draws the text fitted to the area with the painter's font and pen.
void DesenharTextoAjustado(QPainter& p, const QRect& area, int flags, const QString& texto);

// Told of every text that does not fit its place even in the smallest font
// (the screen tests record them); returns the previous one.
using AvisoTextoCortado = std::function<void(const QString& texto, const QRect& area)>;
AvisoTextoCortado DefinirAvisoTextoCortado(AvisoTextoCortado aviso);

// Makes the application's style fit the captions it draws (once; later calls do nothing).
void InstalarAjusteTexto();

}  // namespace aparencia
