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
// corners rounded by an ellipse of raio x raio pixels. The region stays with
// the control (it does not follow later resizes).
void ArredondarCantos(QWidget* controle, int raio);
// The same for a whole form, radius 20.
void ArredondarFormulario(QWidget* formulario);
// The same for a panel and for a grid (callers use radius 12).
void ArredondarPainel(QWidget* painel, int raio);
void ArredondarGrade(QWidget* grade, int raio);
