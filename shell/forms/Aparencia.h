#pragma once
// The shared look of the base forms: colours, font, the style sheet of the
// strips and buttons, the grid row styles of the main form, the panel button
// and close image, and the window-rounding routines.
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "platform/ui/db/DBGrid.h"

namespace aparencia {

inline const QColor CorFundo{0xEA, 0xEA, 0xEA};   // window and main panel
inline const QColor CorFaixa{0xFF, 0xFF, 0xFF};   // title strip, button strip, data area
inline const QColor CorBotao{0x40, 0x00, 0x3F};   // button panels (white caption)
inline const QColor CorTexto{0x40, 0x00, 0x3F};   // panel text
inline const QColor CorSelecao{0xC0, 0xC0, 0xC0}; // selected grid row (silver)

// Style sheet of the base forms (Tahoma 13 px, strips, button panels, grid).
QString FolhaEstilo();

// Row styles of the main form that grids share.
dbui::RowStyle cxZebra1();
dbui::RowStyle cxZebra2();
dbui::RowStyle cxFundoVermelho();
// Zebra rows on a grid (cxZebra1 on even rows, cxZebra2 on odd rows).
void AplicarZebra(dbui::DBGrid& grade);

}  // namespace aparencia

// A button of the strips: a coloured panel with a white caption that takes no
// focus and never acts as a dialog's default button.
class TBotaoPainel : public QPushButton {
  Q_OBJECT
 public:
  explicit TBotaoPainel(const QString& caption, QWidget* parent = nullptr);
};

// The close image of the title strip (hand cursor, clickable).
class TImagemFechar : public QLabel {
  Q_OBJECT
 public:
  explicit TImagemFechar(QWidget* parent = nullptr);
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// Gives the control a window region shaped as its current rectangle with the
// corners rounded by an ellipse of raio x raio pixels. The region follows the
// control's later resizes (a form enlarged after it was shown is drawn and
// clickable over its whole area); calling it again only changes the radius.
void ArredondarCantos(QWidget* controle, int raio);

// Lays a form out to the screen it opens on: its lists no longer widen it to
// their longest entry (each shows at least a dozen characters and opens as
// wide as it needs), and it is no larger than the screen's free area (the
// smallest the layout allows) and centred on it, so every button is on screen.
void AjustarFormularioTela(QWidget* formulario);
// The same for a whole form, radius 20.
void ArredondarFormulario(QWidget* formulario);
// The same for a panel and for a grid (callers use radius 12).
void ArredondarPainel(QWidget* painel, int raio);
void ArredondarGrade(QWidget* grade, int raio);
