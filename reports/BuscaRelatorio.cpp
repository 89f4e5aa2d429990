/*
 * Finds text in a report by drawing its pages with QPainter onto a device that records instead of
 * painting. For each page a new PaginaTexto supplies the size and resolution, and its MotorTexto
 * collects every visible text run with its rectangle. BuscarNoRelatorio goes through the pages in
 * order and keeps the runs that contain the wanted text. No page is cached, so each search draws
 * the whole report again.
 */
#include "reports/BuscaRelatorio.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace rel {

namespace {

// A paint engine that draws nothing and keeps each text run with the
// rectangle it takes on the page.
class MotorTexto : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating missing ones, which could turn text into
  // something other than drawTextItem calls.
  MotorTexto() : QPaintEngine(QPaintEngine::AllFeatures) {}
  QVector<TrechoPagina> trechos;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& estado) override {
    // The transform arrives only when it changes, so it has to be remembered for the text items
    // that follow.
    if (estado.state() & QPaintEngine::DirtyTransform) transformacao_ = estado.transform();
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QString texto = item.text();
    if (texto.trimmed().isEmpty()) return;
    // The point given is on the baseline, so the top lies one ascent above it: baseline 100,
    // ascent 8 and descent 2 give a rectangle from 92 to 102.
    const QRectF area(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    // Converts to page units. For rotated text this is the upright box around the run.
    trechos.push_back({texto, transformacao_.mapRect(area)});
  }
  // Shapes and pictures are ignored; overriding them also avoids the base class's fallbacks, which
  // pass one kind of drawing on to another.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  Type type() const override { return QPaintEngine::User; }

 private:
  QTransform transformacao_;
};

// A page-sized device in page units (one unit a pixel at 720 per inch).
class PaginaTexto : public QPaintDevice {
 public:
  explicit PaginaTexto(const QSizeF& tamanho) : tamanho_(tamanho) {}
  QPaintEngine* paintEngine() const override { return &motor_; }
  MotorTexto& motor() { return motor_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return qRound(tamanho_.width());
      case PdmHeight: return qRound(tamanho_.height());
      // Units to points, to inches, to millimetres. At ten units a point, a width of 5950 is 595
      // points, about 210 mm.
      case PdmWidthMM: return qRound(tamanho_.width() / kPonto / 72.0 * 25.4);
      case PdmHeightMM: return qRound(tamanho_.height() / kPonto / 72.0 * 25.4);
      case PdmNumColors: return 0xffffff;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return qRound(72.0 * kPonto);
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return qRound(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  QSizeF tamanho_;
  // Mutable because paintEngine() is const yet must hand out an engine that can be changed.
  mutable MotorTexto motor_;
};

}  // namespace

QVector<TrechoPagina> TrechosDaPagina(const Relatorio& relatorio, const Montagem& montagem, int pagina) {
  PaginaTexto dispositivo(QSizeF(montagem.largura, montagem.altura));
  // Never named again: it matters by existing while the page is drawn, so it must be created
  // before DesenharPagina.
  const DesenhoComTextos comTextos;
  QPainter p(&dispositivo);
  DesenharPagina(p, relatorio, montagem, pagina);
  p.end();
  return dispositivo.motor().trechos;
}

QVector<Ocorrencia> BuscarNoRelatorio(const Relatorio& relatorio, const Montagem& montagem, const QString& texto) {
  QVector<Ocorrencia> r;
  const QString t = texto.trimmed();
  if (t.isEmpty()) return r;
  for (int i = 0; i < montagem.paginas.size(); ++i)
    for (const TrechoPagina& trecho : TrechosDaPagina(relatorio, montagem, i))
      if (trecho.texto.contains(t, Qt::CaseInsensitive)) r.push_back({i, trecho.area});
  return r;
}

}  // namespace rel
