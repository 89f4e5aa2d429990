/*
 * Makes captions fit their rectangle by wrapping them or shrinking the font, and reports those
 * that still do not fit. AjustarTexto does the measuring and choosing without drawing. It is used
 * by an application-wide proxy style, for text that controls draw through the style, and by
 * DesenharTextoAjustado, for code that paints by itself. Both pass misfits to one shared callback,
 * guarded by a mutex.
 */
#include "shell/forms/AjusteTexto.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <algorithm>
#include <mutex>

namespace aparencia {

namespace {

std::mutex g_trava;
AvisoTextoCortado g_aviso;

void avisar(const QString& texto, const QRect& area) {
  // The callback is copied under the lock and called outside it, so it may itself replace the
  // callback or draw text without deadlocking on the non-recursive mutex.
  AvisoTextoCortado aviso;
  {
    std::lock_guard<std::mutex> l(g_trava);
    aviso = g_aviso;
  }
  if (aviso) aviso(texto, area);
}

bool cabe(const QFont& fonte, const QRect& area, int flags, const QString& texto) {
  // Even with wrapping, a single word wider than the area gives a wider rectangle, so the width
  // test still catches it.
  const QRect medida = QFontMetrics(fonte).boundingRect(area, flags, texto);
  // One line is judged by its width; lines (wrapped or broken) also by their height.
  const bool linhas = (flags & Qt::TextWordWrap) || texto.contains(QLatin1Char('\n'));
  return medida.width() <= area.width() && (!linhas || medida.height() <= area.height());
}

// Set while a control whose text is data, not a caption, draws it.
thread_local bool t_semAjuste = false;

// A grid's column captions (the header paints on its viewport): fitted like
// any caption, but a column too narrow even then is the grid's layout (the
// user may widen it), not a caption to report.
bool cabecalhoDeGrade(const QPainter& p) {
  const auto* w = dynamic_cast<const QWidget*>(p.device());
  if (!w) return false;
  return qobject_cast<const QHeaderView*>(w) || (w->parentWidget() && qobject_cast<const QHeaderView*>(w->parentWidget()));
}

class EstiloAjusteTexto : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawItemText(QPainter* p, const QRect& area, int flags, const QPalette& paleta, bool habilitado,
                    const QString& texto, QPalette::ColorRole papel) const override {
    if (t_semAjuste || texto.isEmpty() || !p) {
      QProxyStyle::drawItemText(p, area, flags, paleta, habilitado, texto, papel);
      return;
    }
    const TextoAjustado a = AjustarTexto(p->font(), area, flags, texto);
    if (!a.cabe && !cabecalhoDeGrade(*p)) avisar(texto, area);
    if (a.flags == flags && a.fonte == p->font()) {
      QProxyStyle::drawItemText(p, area, flags, paleta, habilitado, texto, papel);
      return;
    }
    // The painter belongs to the control, which may go on drawing: the smaller font must not leak
    // into that.
    p->save();
    p->setFont(a.fonte);
    QProxyStyle::drawItemText(p, area, a.flags, paleta, habilitado, texto, papel);
    p->restore();
  }

  void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* p,
                   const QWidget* controle) const override {
    // A combo box's entry is data: it stays as it is.
    if (elemento != CE_ComboBoxLabel) {
      QProxyStyle::drawControl(elemento, opcao, p, controle);
      return;
    }
    // The former value is put back, not plain false, so a nested call does not switch fitting on
    // again for the outer one.
    const bool antes = t_semAjuste;
    t_semAjuste = true;
    QProxyStyle::drawControl(elemento, opcao, p, controle);
    t_semAjuste = antes;
  }
};

}  // namespace

TextoAjustado AjustarTexto(const QFont& fonte, const QRect& area, int flags, const QString& texto) {
  // An area without width counts as fitting, so a control not yet laid out is neither shrunk nor
  // reported.
  if (texto.isEmpty() || area.width() <= 0 || cabe(fonte, area, flags, texto)) return {fonte, flags, true};
  // Wrapping needs a blank between words; blanks at the ends do not count.
  const bool quebra = !(flags & Qt::TextSingleLine) && texto.trimmed().contains(QLatin1Char(' '));
  const int quebrado = flags | Qt::TextWordWrap;
  if (quebra && cabe(fonte, area, quebrado, texto)) return {fonte, quebrado, true};
  // A Qt font is sized in pixels or in points, and pixelSize() is -1 for the latter. Shrinking
  // keeps the font's own unit.
  const bool pixels = fonte.pixelSize() > 0;
  const double tamanho = pixels ? fonte.pixelSize() : fonte.pointSizeF();
  const double passo = pixels ? 1.0 : 0.5;
  // The floor is 60% of the size, but at least 7 pixels or 5 points. A 9-point font has a floor of
  // 5.4, so it is tried from 8.5 down to 5.5.
  const double menor = std::max(pixels ? 7.0 : 5.0, tamanho * 0.6);
  QFont f = fonte;
  for (double t = tamanho - passo; t >= menor - 1e-6; t -= passo) {
    if (pixels)
      f.setPixelSize(static_cast<int>(t));
    else
      f.setPointSizeF(t);
    // At each size the caller's flags are tried before wrapping, and the first fit wins, so the
    // result is the largest size that works.
    if (cabe(f, area, flags, texto)) return {f, flags, true};
    if (quebra && cabe(f, area, quebrado, texto)) return {f, quebrado, true};
  }
  // f holds the smallest size tried, or the original font when it was already too near the floor
  // for one step.
  return {f, quebra ? quebrado : flags, false};
}

void DesenharTextoAjustado(QPainter& p, const QRect& area, int flags, const QString& texto) {
  const TextoAjustado a = AjustarTexto(p.font(), area, flags, texto);
  if (!a.cabe) avisar(texto, area);
  p.save();
  p.setFont(a.fonte);
  p.drawText(area, a.flags, texto);
  p.restore();
}

AvisoTextoCortado DefinirAvisoTextoCortado(AvisoTextoCortado aviso) {
  std::lock_guard<std::mutex> l(g_trava);
  // The swap hands back the former callback, so a caller can restore it later.
  std::swap(aviso, g_aviso);
  return aviso;
}

void InstalarAjusteTexto() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // A second call must not wrap the style again.
  if (dynamic_cast<EstiloAjusteTexto*>(QApplication::style())) return;
  // The base is a fresh style of the same name, because setStyle deletes the current application
  // style. The proxy owns the base, and the application owns the proxy.
  QApplication::setStyle(new EstiloAjusteTexto(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace aparencia
