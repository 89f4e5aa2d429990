/*
 * Holds the shared style sheet, row styles, strip button and close image, plus two routines
 * applied to a built form: rounding and fitting to the screen. ArredondarCantos hangs a small
 * filter object on the control, which cuts the control's mask again at each resize; the form,
 * panel and grid variants all pass through it. AjustarFormularioTela may resize the form, and that
 * resize reaches the same filter, so the two routines can be called in either order.
 */
#include "shell/forms/Aparencia.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QBitmap>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>

namespace aparencia {

// The # selectors match a widget's objectName and the TBotaoPainel ones its meta-object class
// name. Renaming a strip, Label6 or the button class without changing this text drops the styling
// with no error.
QString FolhaEstilo() {
  return QStringLiteral(
      "QDialog { background-color: #EAEAEA; }"
      "QWidget { font-family: Tahoma; font-size: 13px; }"
      "QFrame#PnlPrincipal { background-color: #EAEAEA; border: none; }"
      "QFrame#pnTopo, QFrame#pnBotoes, QFrame#PnlDados { background-color: white; border: none; border-radius: 6px; }"
      "QFrame#PnlTopoInfo { background-color: white; border: none; }"
      "QLabel { color: #40003F; background: transparent; }"
      "QLabel#Label6 { font-weight: bold; }"
      "QCheckBox, QRadioButton, QGroupBox { color: #40003F; }"
      "TBotaoPainel { background-color: #40003F; color: white; border: none; border-radius: 4px;"
      "  padding: 4px 14px; min-height: 23px; min-width: 70px; }"
      "TBotaoPainel:hover { background-color: #5A1A59; }"
      "TBotaoPainel:pressed { background-color: #2C002B; }"
      "TBotaoPainel:disabled { background-color: #A58CA4; color: #EEE6EE; }"
      "QLineEdit, QComboBox, QPlainTextEdit { border: 1px solid #B9B9B9; border-radius: 3px; padding: 2px 4px;"
      "  background: white; color: black; }"
      "QLineEdit:read-only { background: #F4F4F4; }"
      "QLineEdit:disabled, QComboBox:disabled, QPlainTextEdit:disabled { background: #EFEFEF; color: #6E6E6E; }"
      "QTableView { border: 1px solid #D6D6D6; gridline-color: #E2E2E2; background: white; color: black;"
      "  selection-background-color: #C0C0C0; selection-color: black; }"
      "QHeaderView::section { background-color: #F2F2F2; color: #40003F; border: none;"
      "  border-right: 1px solid #DADADA; border-bottom: 1px solid #DADADA; padding: 3px 4px; font-weight: bold; }");
}

dbui::RowStyle cxZebra1() { return dbui::RowStyle{QColor(0xFF, 0xFF, 0xFF), QColor(), false}; }
dbui::RowStyle cxZebra2() { return dbui::RowStyle{QColor(0xF3, 0xEE, 0xF3), QColor(), false}; }
dbui::RowStyle cxFundoVermelho() { return dbui::RowStyle{QColor(0xFF, 0x00, 0x00), QColor(0, 0, 0), false}; }

void AplicarZebra(dbui::DBGrid& grade) {
  grade.gridModel()->EvenRowStyle = cxZebra1();
  grade.gridModel()->OddRowStyle = cxZebra2();
}

}  // namespace aparencia

// ---------------------------------------------------------------- buttons

TBotaoPainel::TBotaoPainel(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // A push button inside a QDialog is auto-default unless told otherwise, and Enter in an edit
  // would then press it.
  setAutoDefault(false);
  setDefault(false);
  // A click leaves the focus where it was, so the edit being typed in gets no focus-out before the
  // clicked handler runs.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

namespace {

QPixmap imagemFechar() {
  QPixmap pm(16, 16);
  // A new QPixmap has undefined contents; without this fill the corners around the circle could
  // show garbage.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(aparencia::CorBotao);
  // The half-pixel inset keeps the antialiased rim, from 0.5 to 15.5, inside the 16 pixels.
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  QPen x(Qt::white, 2);
  x.setCapStyle(Qt::RoundCap);
  p.setPen(x);
  p.drawLine(QPointF(5, 5), QPointF(11, 11));
  p.drawLine(QPointF(11, 5), QPointF(5, 11));
  return pm;
}

}  // namespace

TImagemFechar::TImagemFechar(QWidget* parent) : QLabel(parent) {
  setPixmap(imagemFechar());
  setFixedSize(16, 16);
  setCursor(Qt::PointingHandCursor);
}

// The click counts on release, and only over the image, so dragging off it before letting go
// cancels. The signal comes last, so nothing here touches the label after a slot has closed the
// form.
void TImagemFechar::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// ---------------------------------------------------------------- rounding

namespace {

QRegion regiaoArredondada(const QSize& tamanho, int raio) {
  // The ellipse is raio x raio pixels: its half is the corner radius.
  QPainterPath path;
  // Dividing by 2.0 keeps the half of an odd value: 20 gives corners of 10 px, 15 gives 7.5.
  path.addRoundedRect(QRectF(0, 0, tamanho.width(), tamanho.height()), raio / 2.0, raio / 2.0);
  return QRegion(path.toFillPolygon().toPolygon());
}

// Keeps a control's rounded region the shape of its current rectangle: forms
// that grow after they were shown (the table screens take the whole screen)
// would otherwise draw and take clicks only inside the region of their first size.
class TAcompanhaArredondamento : public QObject {
 public:
  // Being a child of the control, the filter is destroyed with it and can be found again among its
  // children.
  TAcompanhaArredondamento(QWidget* controle, int raio) : QObject(controle), raio_(raio) {}
  void definirRaio(int raio) { raio_ = raio; }
  void aplicar(QWidget* controle) const {
    // With no area there is no shape to cut; the current mask stays until a later resize brings a
    // real size.
    if (controle->width() <= 0 || controle->height() <= 0) return;
    controle->setMask(regiaoArredondada(controle->size(), raio_));
    controle->update();
  }

 protected:
  // The control already has its new size when the Resize event arrives. The comparison with
  // parent() also makes the cast valid, since the parent is the widget given to the constructor.
  // Returning false lets the control handle the resize itself.
  bool eventFilter(QObject* alvo, QEvent* e) override {
    if (e->type() == QEvent::Resize && alvo == parent()) aplicar(static_cast<QWidget*>(alvo));
    return false;
  }

 private:
  int raio_;
};

}  // namespace

void ArredondarCantos(QWidget* controle, int raio) {
  if (!controle) return;
  TAcompanhaArredondamento* acompanha = nullptr;
  // The class has no Q_OBJECT, so it is found by dynamic_cast. Each failed cast leaves the pointer
  // null, which is how the code below knows that no child matched and that a first filter must be
  // installed instead of a second one.
  for (QObject* filho : controle->children())
    if ((acompanha = dynamic_cast<TAcompanhaArredondamento*>(filho))) break;
  if (acompanha) {
    acompanha->definirRaio(raio);
  } else {
    acompanha = new TAcompanhaArredondamento(controle, raio);
    controle->installEventFilter(acompanha);
  }
  // Applied at once, because a control that already has its final size may get no further Resize
  // event.
  acompanha->aplicar(controle);
}

void AjustarFormularioTela(QWidget* formulario) {
  if (!formulario) return;
  for (QComboBox* lista : formulario->findChildren<QComboBox*>()) {
    const auto politica = lista->sizeAdjustPolicy();
    // Only lists that size themselves to their contents are changed; one with another policy keeps
    // its width.
    if (politica != QComboBox::AdjustToContents && politica != QComboBox::AdjustToContentsOnFirstShow) continue;
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (lista->minimumContentsLength() <= 0) lista->setMinimumContentsLength(12);
    // The list keeps the smallest size it computed under the old policy until
    // its style changes.
    QEvent estilo(QEvent::StyleChange);
    QCoreApplication::sendEvent(lista, &estilo);
    // The closed list may now be narrower than its entries, so the popup gets their width. It is
    // measured here once, so the lists should be filled before this routine is called.
    lista->view()->setMinimumWidth(lista->view()->sizeHintForColumn(lista->modelColumn()) + 24);
  }
  QScreen* tela = formulario->screen() ? formulario->screen() : QGuiApplication::primaryScreen();
  if (!tela) return;
  const QRect area = tela->availableGeometry();
  // The lists' new sizes reach the form: every control and layout forgets the
  // sizes it kept (a hidden page of a tab would pass on no request of its own).
  for (QWidget* w : formulario->findChildren<QWidget*>()) w->updateGeometry();
  for (QLayout* l : formulario->findChildren<QLayout*>()) l->invalidate();
  if (QLayout* l = formulario->layout()) {
    l->invalidate();
    // Recomputes the layout now instead of at the next layout event, so that the minimum size read
    // below reflects the narrower lists.
    l->activate();
  }
  const QSize minimo = formulario->minimumSizeHint().expandedTo(formulario->minimumSize());
  // The screen limits the size first, then the minimum raises it, itself limited to the screen.
  // With a free area of 1366x728, a 1500x600 form whose minimum is 900x650 first becomes 1366x600,
  // then 1366x650.
  QSize tamanho = formulario->size().boundedTo(area.size()).expandedTo(minimo.boundedTo(area.size()));
  if (tamanho != formulario->size()) formulario->resize(tamanho);
  const QRect atual = formulario->frameGeometry();
  // A form that already lies wholly inside the free area, frame included, is not moved.
  if (!area.contains(atual)) {
    QRect centrado(QPoint(0, 0), formulario->size());
    centrado.moveCenter(area.center());
    // If the form is still larger than the area, centring would push its left or top edge off the
    // screen: 1500 wide on 1366 starts near -67. The maximum holds that corner at the area's edge.
    formulario->move(std::max(centrado.left(), area.left()), std::max(centrado.top(), area.top()));
  }
}

void ArredondarFormulario(QWidget* formulario) { ArredondarCantos(formulario, 20); }
void ArredondarPainel(QWidget* painel, int raio) { ArredondarCantos(painel, raio); }
void ArredondarGrade(QWidget* grade, int raio) { ArredondarCantos(grade, raio); }
