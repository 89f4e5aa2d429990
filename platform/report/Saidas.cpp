/*
 * Turns a laid-out document into its outputs: printer jobs, PDF, HTML, text dumps, page images and
 * tagged text for receipt printers. DesenharPagina is the common painting routine behind the
 * printer, the PDF and the preview images; the dumps and the receipt text read the page elements
 * directly. ImprimirDocumento picks the route of a job: the receipt printer hook for roll pages,
 * else an installed print hook, else a Qt printer queue. The hooks and the progress object live in
 * function-level statics shared by the whole process, so they must be installed before the job
 * that should use them. Cancelling from the progress window travels up as ui::AbortException.
 */
#include "platform/report/Saidas.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/devices/PosPrinterTags.h"
#include "platform/ui/Dialogs.h"

namespace rpt {

namespace {

// ----- painting

QFont fonteNoDispositivo(const TRLFont& fonte, const QPainter& p) {
  // The painter is scaled from report pixels: the font's size must be given
  // in report pixels too, whatever the device's own resolution.
  QFont f = FonteRenderizador(fonte);
  // The font has to cancel the device's own resolution because the painter's scale is applied on
  // top. At 600 dpi a 10-point font becomes 10 * 96 / 600 = 1.6 points, or 13.3 device pixels; the
  // painter's scale of 6.25 then brings it to 83.3, which is 10 points at 600 dpi.
  const int dpi = p.device() ? p.device()->logicalDpiY() : static_cast<int>(kDpi);
  f.setPointSizeF(qMax(1.0, fonte.Size) * kDpi / qMax(1, dpi));
  return f;
}

// Lines were already broken during layout, so the text is drawn as a single line and never wrapped
// again. A text slightly wider than its box runs past the edge instead of losing its last glyph.
int flagsAlinhamento(TRLAlignment a) {
  const int h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  return h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
}

// Reads the image as one byte per pixel, so the module image must have an 8-bit format, with
// values under 128 for dark modules.
void desenharModulos(QPainter& p, const TRLElemento& e) {
  const QImage& m = e.imagem;
  if (m.isNull()) return;
  const double mw = e.rect.width() / m.width();
  const double mh = e.rect.height() / m.height();
  p.save();
  // Smoothing would blur the module edges and leave pale seams between neighbouring rectangles.
  // The surrounding save and restore give the caller its own setting back.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int y = 0; y < m.height(); ++y) {
    const uchar* linha = m.constScanLine(y);
    int x = 0;
    while (x < m.width()) {
      if (linha[x] >= 128) {
        ++x;
        continue;
      }
      // Neighbouring dark modules of a row are merged into one rectangle. With modules 2 pixels
      // wide, a run from x = 3 up to but not including 7 is filled from left + 6 with a width of
      // 8.
      int fim = x;
      while (fim < m.width() && linha[fim] < 128) ++fim;
      p.fillRect(QRectF(e.rect.left() + x * mw, e.rect.top() + y * mh, (fim - x) * mw, mh), Qt::black);
      x = fim;
    }
  }
  p.restore();
}

QPageLayout layoutDaPagina(const TRLPagina& pg) {
  // Roll widths go through the whole-millimetre rounding; other pages convert directly, so 794 x
  // 1123 pixels give about 210.1 x 297.1 mm.
  const double wmm = pg.rolo ? LarguraRoloMm(pg.largura) : pg.largura / kPixelsPorMm;
  const double hmm = pg.altura / kPixelsPorMm;
  // Pixel sizes are rounded, so they rarely hit the paper size exactly. Within one millimetre the
  // page counts as real A4 and the printer receives a standard paper size instead of a custom one.
  auto perto = [](double a, double b) { return std::abs(a - b) < 1.0; };
  if (perto(wmm, 210) && perto(hmm, 297))
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  // The paper stays A4 and only the orientation turns; a custom size of 297 x 210 would not be
  // recognised as A4 paper.
  if (perto(wmm, 297) && perto(hmm, 210))
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
  // ExactMatch keeps Qt from replacing the size with a similar standard one. Width and height are
  // passed as they are, so the orientation stays portrait even for a wide page.
  return QPageLayout(QPageSize(QSizeF(wmm, hmm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF());
}

// The program's progress window: a window-modal dialog that shows itself only
// when the job lasts (and only in a program with windows).
class ProgressoJanela : public TRLProgresso {
 public:
  // Outside a QApplication or off its GUI thread no dialog is created. The job still runs: Avancar
  // then answers true for each page and Terminar has nothing to close.
  void Iniciar(const QString& titulo, int paginas) override {
    total_ = paginas;
    // Windows only in a program with windows, and only on its GUI thread.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    dialogo_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancelar"), 0, paginas);
    dialogo_->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Impressão") : titulo);
    dialogo_->setWindowModality(Qt::ApplicationModal);
    dialogo_->setMinimumDuration(700);
    // The dialog is closed by Terminar alone, not by reaching its maximum value.
    dialogo_->setAutoClose(false);
    dialogo_->setLabelText(QStringLiteral("Imprimindo página 1 de %1").arg(paginas));
    dialogo_->setValue(0);
  }
  bool Avancar(int feitas) override {
    if (!dialogo_) return true;
    // The label names the page about to be drawn, not the one finished: after page 3 of 5 it says
    // 4 of 5. The cap keeps the last call at 5 of 5.
    dialogo_->setLabelText(QStringLiteral("Imprimindo página %1 de %2").arg(qMin(feitas + 1, total_)).arg(total_));
    // For a modal dialog setValue also processes pending events. That is how a click on Cancelar
    // gets through while pages are drawn, so the cancel state is read after it.
    dialogo_->setValue(feitas);
    return !dialogo_->wasCanceled();
  }
  void Terminar() override { dialogo_.reset(); }

 private:
  std::unique_ptr<QProgressDialog> dialogo_;
  int total_ = 0;
};

// Null means that no progress object was installed; desenharPaginas then creates a ProgressoJanela
// for the job.
std::shared_ptr<TRLProgresso>& progressoInstalado() {
  static std::shared_ptr<TRLProgresso> p;
  return p;
}

// Draws every page on a paged device (PDF writer, printer); with the progress
// window a cancellation runs `abandonar` (the printer's abort) and raises the
// quiet cancellation.
void desenharPaginas(const TRLDocumento& doc, QPagedPaintDevice& device, int resolucao, bool progresso = false,
                     const std::function<void()>& abandonar = {}) {
  if (doc.paginas.empty()) return;
  std::shared_ptr<TRLProgresso> andamento;
  if (progresso) andamento = progressoInstalado() ? progressoInstalado() : std::make_shared<ProgressoJanela>();
  // Closes the progress display on every way out, including the exceptions thrown below. It is
  // declared before the painter, so the painter is destroyed first.
  struct Fim {
    TRLProgresso* a;
    ~Fim() {
      if (a) a->Terminar();
    }
  } fim{andamento.get()};
  if (andamento) andamento->Iniciar(doc.titulo, static_cast<int>(doc.paginas.size()));
  // The layout of the first page must be set before the painter begins; for later pages it is set
  // before newPage, because a page takes its size when it is started.
  device.setPageLayout(layoutDaPagina(doc.paginas.front()));
  QPainter p;
  if (!p.begin(&device)) throw std::runtime_error("Não foi possível iniciar a impressão");
  for (size_t i = 0; i < doc.paginas.size(); ++i) {
    if (i > 0) {
      device.setPageLayout(layoutDaPagina(doc.paginas[i]));
      if (!device.newPage()) throw std::runtime_error("Não foi possível iniciar uma nova página");
    }
    // The painter keeps its transform across newPage, so without the reset the scales would
    // multiply: 6.25 on the first page at 600 dpi, about 39 on the second.
    p.resetTransform();
    p.scale(resolucao / kDpi, resolucao / kDpi);
    DesenharPagina(p, doc.paginas[i]);
    // A cancellation after the last page is ignored, since everything is already drawn and the job
    // may as well finish.
    if (andamento && !andamento->Avancar(static_cast<int>(i) + 1) && i + 1 < doc.paginas.size()) {
      // The abort has to come before the painter ends, because ending it normally completes the
      // job and hands it to the queue.
      if (abandonar) abandonar();
      p.end();
      throw ui::AbortException();
    }
  }
  p.end();
}

// HTML escaping replaces only &, <, > and the double quote, with entities that XML also
// predefines, so the result is valid in the metadata.
QString escaparXml(const QString& s) { return s.toHtmlEscaped(); }

// The title is written even when empty, while the other properties appear only when they have a
// value. Values are escaped one by one, so a title such as "A & B" cannot break the XML.
QByteArray metadadosXmp(const TRLDocumentInfo& info, const QString& titulo) {
  QString x;
  x += QStringLiteral("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
  x += QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n");
  x += QStringLiteral("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");
  x += QStringLiteral(
      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
      "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n");
  x += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
           .arg(escaparXml(titulo));
  if (!info.Author.isEmpty())
    x += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n").arg(escaparXml(info.Author));
  if (!info.Subject.isEmpty())
    x += QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:description>\n")
             .arg(escaparXml(info.Subject));
  if (!info.Keywords.isEmpty()) x += QStringLiteral("<pdf:Keywords>%1</pdf:Keywords>\n").arg(escaparXml(info.Keywords));
  if (!info.Creator.isEmpty()) x += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(escaparXml(info.Creator));
  x += QStringLiteral("</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
  return x.toUtf8();
}

// Opens and truncates the file before the callback runs, so earlier content is lost even if
// writing then fails.
void gravarArquivo(const QString& nome, const std::function<void(QIODevice&)>& escrever) {
  QFile f(nome);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(nome).toStdString());
  escrever(f);
  f.close();
  // Writes are buffered, so a full disk may show up only when close flushes them. Checking the
  // error after the close catches that as well.
  if (f.error() != QFileDevice::NoError)
    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(nome).toStdString());
}

// QString::number ignores the locale and always uses a decimal point, which the CSS lengths of
// DespejoHtml depend on.
QString n1(double v) { return QString::number(v, 'f', 1); }

// The style letters and the colour are added only where they differ from plain black text: bold
// underlined Arial at 10 points gives "Arial 10 N S".
QString descreverFonte(const TRLFont& f) {
  QString s = QStringLiteral("%1 %2").arg(f.Name, QString::number(f.Size, 'g', 4));
  if (f.Bold) s += QStringLiteral(" N");
  if (f.Italic) s += QStringLiteral(" I");
  if (f.Underline) s += QStringLiteral(" S");
  if (f.Color != QColor(Qt::black)) s += QLatin1Char(' ') + f.Color.name();
  return s;
}

// An invalid colour and a fully transparent one both give "-". DespejoHtml compares against that
// mark to write "transparent", so the two must change together.
QString descreverCor(const QColor& c) { return c.isValid() && c.alpha() > 0 ? c.name() : QStringLiteral("-"); }

// While this function is empty, ImprimirDocumento prints through imprimirNaFila.
ImpressaoRelatorio& impressaoAtual() {
  static ImpressaoRelatorio i;
  return i;
}

ImpressoraRolo& impressoraRolo() {
  static ImpressoraRolo i;
  return i;
}

// An empty queue name leaves the printer Qt chose by default. For a named queue the name is read
// back after being set, so the job is refused rather than sent to a different printer.
void imprimirNaFila(const TRLDocumento& doc, const TRLTrabalhoImpressao& t) {
  QPrinter printer(QPrinter::HighResolution);
  if (!t.fila.isEmpty()) printer.setPrinterName(t.fila);
  const QString erro = QStringLiteral("Impressora não encontrada: %1").arg(t.fila);
  if (!printer.isValid() || (!t.fila.isEmpty() && printer.printerName() != t.fila))
    throw std::runtime_error(erro.toStdString());
  printer.setDocName(t.titulo);
  printer.setCopyCount(qMax(1, t.copias));
  printer.setDuplex(t.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
  // Report pixels count from the corner of the paper and the layout already holds the margins, so
  // the origin must not move to the printable area.
  printer.setFullPage(true);
  desenharPaginas(doc, printer, printer.resolution(), t.progresso, [&printer] { printer.abort(); });
}

// ----- receipt printer text

struct Trecho {
  // Position and width stay in report pixels; compor turns them into character columns once the
  // line is complete.
  double x = 0, largura = 0;
  QString texto;
  TRLAlignment alinhamento = taLeftJustify;
  bool negrito = false;
};

// The top and height come from the first text put on the line and decide which later texts still
// belong to it.
struct Linha {
  double topo = 0, altura = 0;
  std::vector<Trecho> trechos;
};

// Places the texts of one printed line on a grid of fixed columns. On a 288-pixel page with 48
// columns a column is 6 pixels wide: a right-aligned text of 5 characters whose box ends at 288
// starts at 48 - 5 = 43, and a centred one of 10 characters in the full width starts at 24 - 5 =
// 19.
QString compor(const Linha& l, double larguraPagina, int colunas) {
  const double cw = larguraPagina / qMax(1, colunas);
  struct Posto {
    int inicio;
    QString texto;
    bool negrito;
  };
  std::vector<Posto> postos;
  for (const Trecho& t : l.trechos) {
    // Texts made only of blanks are dropped so that they take no columns from their neighbours;
    // other texts keep their leading and trailing blanks.
    const QString s = t.texto.trimmed().isEmpty() ? QString() : t.texto;
    if (s.isEmpty()) continue;
    const int n = static_cast<int>(s.size());
    int inicio = 0;
    if (t.alinhamento == taRightJustify)
      inicio = static_cast<int>(std::lround((t.x + t.largura) / cw)) - n;
    else if (t.alinhamento == taCenter)
      inicio = static_cast<int>(std::lround((t.x + t.largura / 2) / cw - n / 2.0));
    else
      inicio = static_cast<int>(std::lround(t.x / cw));
    // Keeps the whole text on the row where it fits. A text longer than the row starts at column 0
    // and is cut to the row's width.
    inicio = std::clamp(inicio, 0, qMax(0, colunas - n));
    postos.push_back({inicio, s.left(colunas), t.negrito});
  }
  // The loop below compares each run only with the end of the one before it, which works only from
  // left to right.
  std::sort(postos.begin(), postos.end(), [](const Posto& a, const Posto& b) { return a.inicio < b.inicio; });
  QString saida;
  int coluna = 0;
  for (Posto& p : postos) {
    // A run that would overlap the one before starts after it.
    if (p.inicio < coluna) p.inicio = coluna + (coluna > 0 ? 1 : 0);
    // The clamp above keeps starts inside the row, so only a run pushed right by its neighbour
    // gets here. It and the runs after it are left out.
    if (p.inicio >= colunas) break;
    const QString texto = p.texto.left(colunas - p.inicio);
    saida += QString(p.inicio - coluna, QLatin1Char(' '));
    // Escaping comes after the cut, and the column count below uses the unescaped text, because
    // escapes and bold tags take no room on the paper.
    const QString dado = dev::EscaparTagsPos(texto);
    saida += p.negrito ? QStringLiteral("<n>") + dado + QStringLiteral("</n>") : dado;
    coluna = p.inicio + static_cast<int>(texto.size());
  }
  return saida;
}

// Converts the picture to one bit per printer dot at the size of its box. A very small box still
// gives at least one dot each way.
QString rasterDaImagem(const TRLElemento& e) {
  const int largura = qMax(1, static_cast<int>(std::lround(e.rect.width() / kPixelsPorMm * kPontosPorMmRolo)));
  const int altura = qMax(1, static_cast<int>(std::lround(e.rect.height() / kPixelsPorMm * kPontosPorMmRolo)));
  QImage img = e.imagem.convertToFormat(QImage::Format_ARGB32)
                   .scaled(largura, altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Rows are padded to whole bytes: 20 dots take 3 bytes.
  const int bytesLinha = (largura + 7) / 8;
  QByteArray bits(bytesLinha * altura, '\0');
  for (int y = 0; y < altura; ++y) {
    for (int x = 0; x < largura; ++x) {
      const QRgb c = img.pixel(x, y);
      // Transparent pixels are paper; the rest is black below mid grey.
      const bool preto = qAlpha(c) >= 128 && qGray(c) < 128;
      // The leftmost dot is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of
      // the row.
      if (preto) bits[y * bytesLinha + x / 8] = static_cast<char>(bits[y * bytesLinha + x / 8] | (0x80 >> (x % 8)));
    }
  }
  return QStringLiteral("<raster>%1;%2;%3</raster>")
      .arg(largura)
      .arg(altura)
      .arg(QString::fromLatin1(bits.toBase64()));
}

}  // namespace

// Expects a painter already scaled so that one unit is one report pixel. Elements are painted in
// list order, so later ones cover earlier ones, and the caller's painter state is restored at the
// end.
void DesenharPagina(QPainter& p, const TRLPagina& pagina) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const TRLElemento& e : pagina.elementos) {
    switch (e.tipo) {
      case TRLElemento::Texto: {
        if (e.fundo.isValid()) p.fillRect(e.rect, e.fundo);
        p.setFont(fonteNoDispositivo(e.fonte, p));
        p.setPen(e.fonte.Color);
        if (e.rotacionado) {
          p.save();
          // The origin moves to the bottom left corner of the box and turns, so the text runs
          // upwards and the box swaps its sides. A box at (100, 200), 12 wide and 80 tall, gets
          // its origin at (100, 280) and is drawn as 80 long by 12 high.
          p.translate(e.rect.left(), e.rect.bottom());
          p.rotate(-90);
          if (e.altaQualidade) {
            // Four times the size, scaled back into the same box.
            constexpr double k = 4;
            TRLFont grande = e.fonte;
            // The larger font and the painter's reduction to a quarter cancel out, so the text
            // keeps its size; the drawing box is multiplied by the same factor to stay aligned.
            grande.Size *= k;
            p.setFont(fonteNoDispositivo(grande, p));
            p.scale(1 / k, 1 / k);
            p.drawText(QRectF(0, 0, e.rect.height() * k, e.rect.width() * k), flagsAlinhamento(e.alinhamento),
                       e.texto);
          } else {
            p.drawText(QRectF(0, 0, e.rect.height(), e.rect.width()), flagsAlinhamento(e.alinhamento), e.texto);
          }
          p.restore();
        } else {
          p.drawText(e.rect, flagsAlinhamento(e.alinhamento), e.texto);
        }
        break;
      }
      case TRLElemento::Linha:
        p.setPen(QPen(QBrush(e.cor), e.espessura, e.estilo));
        p.drawLine(e.rect.topLeft(), e.rect.bottomRight());
        break;
      case TRLElemento::Retangulo:
        // A Qt pen of width 0 still draws a one-pixel line, so a rectangle without a border needs
        // NoPen.
        p.setPen(e.espessura > 0 && e.cor.alpha() > 0 ? QPen(QBrush(e.cor), e.espessura, e.estilo) : QPen(Qt::NoPen));
        p.setBrush(e.preenchimento.isValid() ? QBrush(e.preenchimento) : QBrush(Qt::NoBrush));
        p.drawRect(e.rect);
        p.setBrush(Qt::NoBrush);
        break;
      case TRLElemento::Imagem: p.drawImage(e.rect, e.imagem); break;
      case TRLElemento::Modulos: desenharModulos(p, e); break;
    }
  }
  p.restore();
}

// Sizes are rounded up so that a fraction of a pixel at the edge is not cut off: 794 x 1123 at
// scale 2 gives 1588 x 2246. The minimum of one pixel avoids a null image, which could not be
// painted on.
QImage ImagemDaPagina(const TRLPagina& pagina, double escala) {
  QImage img(qMax(1, static_cast<int>(std::ceil(pagina.largura * escala))),
             qMax(1, static_cast<int>(std::ceil(pagina.altura * escala))), QImage::Format_RGB32);
  // The resolution follows the scale, 3780 dots per metre at scale 1. It must be set before the
  // painter starts, as fonteNoDispositivo divides by the resolution it reads from the device.
  const int dpm = static_cast<int>(std::lround(kDpi * escala / 0.0254));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(escala, escala);
  DesenharPagina(p, pagina);
  p.end();
  return img;
}

// Writes one line per element with the coordinates at one decimal, which makes two layouts easy to
// compare as text. The report number is shown from 1 although it is stored from 0.
QString DespejoTexto(const TRLDocumento& doc) {
  QString s;
  for (const TRLPagina& pg : doc.paginas) {
    s += QStringLiteral("== página %1/%2 do relatório %3 (%4 x %5)\n")
             .arg(pg.numero)
             .arg(pg.total)
             .arg(pg.relatorio + 1)
             .arg(n1(pg.largura), n1(pg.altura));
    for (const TRLElemento& e : pg.elementos) {
      const QString caixa = QStringLiteral("%1,%2 %3x%4").arg(n1(e.rect.left()), n1(e.rect.top()), n1(e.rect.width()),
                                                              n1(e.rect.height()));
      switch (e.tipo) {
        case TRLElemento::Texto:
          // The values go in through one multi-argument call, which replaces the placeholders in a
          // single pass. A "%1" inside the printed text therefore stays as it is.
          s += QStringLiteral("T %1 %2 [%3]%4 \"%5\"\n")
                   .arg(caixa, e.origem, descreverFonte(e.fonte), e.rotacionado ? (e.altaQualidade ? QStringLiteral(" ^4") : QStringLiteral(" ^")) : QString(),
                        e.texto);
          break;
        case TRLElemento::Linha:
          s += QStringLiteral("L %1 %2 %3%4\n")
                   .arg(caixa, e.origem, n1(e.espessura),
                        e.estilo == Qt::DotLine ? QStringLiteral(" pontilhada") : QString());
          break;
        case TRLElemento::Retangulo:
          s += QStringLiteral("R %1 %2 %3 %4\n").arg(caixa, e.origem, descreverCor(e.cor), descreverCor(e.preenchimento));
          break;
        case TRLElemento::Imagem:
          s += QStringLiteral("I %1 %2 %3x%4\n").arg(caixa, e.origem).arg(e.imagem.width()).arg(e.imagem.height());
          break;
        case TRLElemento::Modulos:
          // The encoded data comes last in the chain, so no later arg call can replace a "%"
          // sequence inside it.
          s += QStringLiteral("M %1 %2 %3 %4x%5 \"%6\"\n")
                   .arg(caixa, e.origem, e.simbologia)
                   .arg(e.imagem.width())
                   .arg(e.imagem.height())
                   .arg(e.dados);
          break;
      }
    }
  }
  return s;
}

// A title passed in wins over the document's own. Elements are placed absolutely within their
// page's div, using report pixels as CSS pixels.
QString DespejoHtml(const TRLDocumento& doc, const QString& titulo) {
  QString s = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                             "<style>.pagina{position:relative;margin:8px auto;border:1px solid #999;"
                             "background:#fff;overflow:hidden}.pagina *{position:absolute;margin:0;"
                             "white-space:pre}</style></head><body>\n")
                  .arg((titulo.isEmpty() ? doc.titulo : titulo).toHtmlEscaped());
  for (const TRLPagina& pg : doc.paginas) {
    s += QStringLiteral("<div class=\"pagina\" style=\"width:%1px;height:%2px\">\n").arg(n1(pg.largura), n1(pg.altura));
    for (const TRLElemento& e : pg.elementos) {
      const QString pos = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px")
                              .arg(n1(e.rect.left()), n1(e.rect.top()), n1(e.rect.width()), n1(e.rect.height()));
      switch (e.tipo) {
        case TRLElemento::Texto: {
          const QString alinhar = e.alinhamento == taRightJustify ? QStringLiteral("right")
                                  : e.alinhamento == taCenter     ? QStringLiteral("center")
                                                                  : QStringLiteral("left");
          s += QStringLiteral("<span style=\"%1;font-family:'%2';font-size:%3pt;font-weight:%4;color:%5;text-align:%6\">%7</span>\n")
                   .arg(pos, e.fonte.Name.toHtmlEscaped(), QString::number(e.fonte.Size, 'g', 4),
                        e.fonte.Bold ? QStringLiteral("bold") : QStringLiteral("normal"), e.fonte.Color.name(), alinhar,
                        e.texto.toHtmlEscaped());
          break;
        }
        case TRLElemento::Linha:
          s += QStringLiteral("<hr style=\"%1;border:0;border-top:%2px solid %3\">\n")
                   .arg(pos, n1(e.espessura), e.cor.name());
          break;
        case TRLElemento::Retangulo:
          s += QStringLiteral("<div style=\"%1;border:%2px solid %3;background:%4\"></div>\n")
                   .arg(pos, n1(e.espessura), descreverCor(e.cor) == QStringLiteral("-") ? QStringLiteral("transparent") : e.cor.name(),
                        descreverCor(e.preenchimento) == QStringLiteral("-") ? QStringLiteral("transparent")
                                                                            : e.preenchimento.name());
          break;
        case TRLElemento::Imagem:
        case TRLElemento::Modulos: {
          // Pictures are embedded as base64 PNG, so the page needs no other files. A module image
          // has one pixel per module and is enlarged with "pixelated" to keep its edges sharp.
          QByteArray png;
          QBuffer b(&png);
          b.open(QIODevice::WriteOnly);
          e.imagem.save(&b, "PNG");
          s += QStringLiteral("<img style=\"%1;image-rendering:%2\" alt=\"%3\" src=\"data:image/png;base64,%4\">\n")
                   .arg(pos, e.tipo == TRLElemento::Modulos ? QStringLiteral("pixelated") : QStringLiteral("auto"),
                        e.dados.toHtmlEscaped(), QString::fromLatin1(png.toBase64()));
          break;
        }
      }
    }
    s += QStringLiteral("</div>\n");
  }
  s += QStringLiteral("</body></html>\n");
  return s;
}

void GravarPdf(const TRLDocumento& doc, QIODevice& saida, const TRLDocumentInfo& info, bool progresso) {
  QPdfWriter w(&saida);
  // The same title goes to the document information and to the XMP metadata, so the two agree.
  const QString titulo = info.Title.isEmpty() ? doc.titulo : info.Title;
  w.setTitle(titulo);
  w.setCreator(info.Creator);
  w.setDocumentXmpMetadata(metadadosXmp(info, titulo));
  // At 600 dpi one report pixel becomes 6.25 device units.
  w.setResolution(600);
  if (doc.paginas.empty()) {
    // A report without pages still gives a valid (blank) file.
    QPainter p(&w);
    p.end();
    return;
  }
  desenharPaginas(doc, w, w.resolution(), progresso);
}

void TRLPDFFilter::FilterPages(const TRLDocumento& doc, QIODevice& saida) const {
  GravarPdf(doc, saida, DocumentInfo, ShowProgress);
}

void TRLPDFFilter::FilterPages(const TRLDocumento& doc) const {
  try {
    // When the exception reaches the catch below, the QFile inside gravarArquivo is already
    // destroyed and closed, so the file can be removed even where open files cannot be deleted.
    gravarArquivo(FileName, [&](QIODevice& f) { FilterPages(doc, f); });
  } catch (const ui::AbortException&) {
    QFile::remove(FileName);  // a cancelled export leaves no half file
    throw;
  }
}

void TRLHTMLFilter::FilterPages(const TRLDocumento& doc, QIODevice& saida) const {
  saida.write(DespejoHtml(doc).toUtf8());
}

void TRLHTMLFilter::FilterPages(const TRLDocumento& doc) const {
  gravarArquivo(FileName, [&](QIODevice& f) { FilterPages(doc, f); });
}

// Reduces a network path to its last part, so "\\servidor\Caixa" gives "Caixa"; other names are
// only trimmed.
QString FilaDaImpressora(const QString& nome) {
  const QString t = nome.trimmed();
  if (!t.startsWith(QStringLiteral("\\\\"))) return t;
  return t.section(QLatin1Char('\\'), -1);
}

// Hands back the previous hook so that a caller can put it in place again. An empty one restores
// printing through the Qt queue.
ImpressaoRelatorio DefinirImpressaoRelatorio(ImpressaoRelatorio impressao) {
  ImpressaoRelatorio anterior = std::move(impressaoAtual());
  impressaoAtual() = std::move(impressao);
  return anterior;
}

void DefinirImpressoraRolo(ImpressoraRolo impressora) { impressoraRolo() = std::move(impressora); }

// A job already running holds its own reference, so replacing the object here does not pull it
// away from that job.
std::shared_ptr<TRLProgresso> DefinirProgresso(std::shared_ptr<TRLProgresso> progresso) {
  std::shared_ptr<TRLProgresso> anterior = std::move(progressoInstalado());
  progressoInstalado() = std::move(progresso);
  return anterior;
}

void ImprimirDocumento(const TRLDocumento& doc, const TRLPrinterWrapper& impressora, bool progresso) {
  // A report whose hook printed nothing sends no job.
  if (doc.paginas.empty()) return;
  const int copias = qMax(1, impressora.Copies);
  const bool rolo = !doc.paginas.empty() &&
                    std::all_of(doc.paginas.begin(), doc.paginas.end(), [](const TRLPagina& p) { return p.rolo; });
  const ImpressoraRolo& pos = impressoraRolo();
  QString setor;
  int colunas = 48;
  // The receipt route needs a document made only of roll pages, both callbacks and a printer
  // chosen by name. The lookup is called last because it also fills in the sector and may change
  // the 48 columns; if it answers false, the job goes on to the queue.
  if (rolo && pos.setor && pos.imprimir && !impressora.NomeSelecionado().trimmed().isEmpty() &&
      pos.setor(impressora.NomeSelecionado().trimmed(), setor, colunas)) {
    pos.imprimir(setor, TextoTagsRolo(doc, colunas), copias);
    return;
  }
  TRLTrabalhoImpressao t;
  t.titulo = doc.titulo;
  // An empty name stays empty here and stands for the default printer.
  t.fila = FilaDaImpressora(impressora.NomeSelecionado());
  t.copias = copias;
  t.duplex = impressora.Duplex;
  t.progresso = progresso;
  if (impressaoAtual())
    impressaoAtual()(doc, t);
  else
    imprimirNaFila(doc, t);
}

QString TextoTagsRolo(const TRLDocumento& doc, int colunas) {
  QString s = QStringLiteral("</zera>");
  for (const TRLPagina& pg : doc.paginas) {
    // Elements in reading order; texts at one height make one printed line.
    std::vector<const TRLElemento*> els;
    for (const TRLElemento& e : pg.elementos) els.push_back(&e);
    // The stable sort keeps elements at the same height in the order in which they were laid out.
    std::stable_sort(els.begin(), els.end(),
                     [](const TRLElemento* a, const TRLElemento* b) { return a->rect.top() < b->rect.top() - 0.01; });
    Linha atual;
    bool aberta = false;
    // Writes the collected texts as one printed line and starts afresh. With no line open it
    // writes nothing, so it can be called before any other element.
    auto fechar = [&] {
      if (aberta) s += QStringLiteral("</ae>") + compor(atual, pg.largura, colunas) + QStringLiteral("\r\n");
      aberta = false;
      atual = Linha();
    };
    for (const TRLElemento* e : els) {
      switch (e->tipo) {
        case TRLElemento::Texto: {
          if (e->rotacionado) break;
          // A text joins the open line while its top is above the middle of that line's first
          // text. With a first text at 100 and 16 tall, one at 107 joins and one at 108 starts a
          // new line.
          if (aberta && e->rect.top() >= atual.topo + atual.altura / 2) fechar();
          if (!aberta) {
            atual.topo = e->rect.top();
            atual.altura = e->rect.height();
            aberta = true;
          }
          atual.trechos.push_back({e->rect.left(), e->rect.width(), e->texto, e->alinhamento, e->fonte.Bold});
          break;
        }
        case TRLElemento::Linha:
          // Horizontal rules across most of the roll; short or vertical strokes are decoration.
          if (std::abs(e->rect.height()) < 0.5 && std::abs(e->rect.width()) > pg.largura / 2) {
            // The pending text has to go out first, or the rule would print above the line it
            // follows.
            fechar();
            s += QStringLiteral("</linha_simples>\r\n");
          }
          break;
        case TRLElemento::Modulos:
          // Codes are sent as tagged data rather than as drawn modules, with the symbology naming
          // the tag, so the receipt printer builds the symbol itself.
          fechar();
          if (e->simbologia == QStringLiteral("qrcode"))
            s += QStringLiteral("</ce><qrcode>") + dev::EscaparTagsPos(e->dados) + QStringLiteral("</qrcode>\r\n");
          else
            s += QStringLiteral("</ce><%1>").arg(e->simbologia) + dev::EscaparTagsPos(e->dados) +
                 QStringLiteral("</%1>\r\n").arg(e->simbologia);
          break;
        case TRLElemento::Imagem:
          fechar();
          s += QStringLiteral("</ce>") + rasterDaImagem(*e) + QStringLiteral("\r\n");
          break;
        case TRLElemento::Retangulo: break;
      }
    }
    // The last text line has no element after it to close it, so it is written here, before the
    // cut.
    fechar();
    s += QStringLiteral("</ae></corte>");
  }
  return s;
}

// ----- the report's own print and preview

namespace {
std::function<bool(const QString&)>& consultaDuplex() {
  static std::function<bool(const QString&)> c;
  return c;
}
}  // namespace

// A name made only of blanks counts as none chosen.
QString TRLPrinterWrapper::PrinterName() const {
  return nome_.trimmed().isEmpty() ? QPrinterInfo::defaultPrinterName() : nome_;
}

bool TRLPrinterWrapper::SupportsDuplex() const {
  const QString fila = FilaDaImpressora(PrinterName());
  if (consultaDuplex()) return consultaDuplex()(fila);
  // A queue Qt does not know gives an empty list of modes, and the answer is then false.
  const QList<QPrinter::DuplexMode> modos = QPrinterInfo::printerInfo(fila).supportedDuplexModes();
  return std::any_of(modos.begin(), modos.end(), [](QPrinter::DuplexMode m) { return m != QPrinter::DuplexNone; });
}

void TRLPrinterWrapper::DefinirConsultaDuplex(std::function<bool(const QString&)> consulta) {
  consultaDuplex() = std::move(consulta);
}

namespace {
// The print of laid-out pages: the print dialog first when asked for
// (cancelled: nothing printed, false).
bool imprimirPreparado(const TRLDocumento& doc, const TRLPrinterWrapper& Printer, bool PrintDialog,
                       const QString& Title, bool progresso) {
  // Works on a copy, so the printer and copies picked in the dialog apply to this job and the
  // report's own settings stay unchanged.
  TRLPrinterWrapper impressora = Printer;
  if (PrintDialog) {
    ui::PrintSetupRequest q;
    q.caption = Title;
    q.printer = Printer.NomeSelecionado();
    q.copies = Printer.Copies;
    q.pageCount = static_cast<int>(doc.paginas.size());
    if (!ui::dialogs().printSetup(q)) return false;
    impressora.SelectPrinter(q.printer);
    impressora.Copies = q.copies;
  }
  ImprimirDocumento(doc, impressora, progresso);
  // True means that the dialog was not cancelled; a document without pages also gets here,
  // although no job is sent.
  return true;
}
}  // namespace

// The layout runs before the dialog, which needs the page count, so the report's hooks have
// already run even if the user then cancels.
bool TRLReport::Print() { return imprimirPreparado(Prepare(), Printer, PrintDialog, Title, ShowProgress); }

void TRLReport::Preview() {
  // The pages are laid out once and used for both the preview and the print, so the paper shows
  // what was on the screen and the record loops do not run a second time.
  const TRLDocumento doc = Prepare();
  ui::PreviewRequest q;
  q.caption = Title;
  q.pageCount = static_cast<int>(doc.paginas.size());
  // The callback holds the document by reference and is valid only during this call, which the
  // modal preview respects. A page index out of range gives a null image.
  q.page = [&doc](int i, double escala) {
    return i >= 0 && i < static_cast<int>(doc.paginas.size()) ? ImagemDaPagina(doc.paginas[static_cast<size_t>(i)], escala)
                                                             : QImage();
  };
  if (ui::dialogs().preview(q) == ui::Ok) imprimirPreparado(doc, Printer, PrintDialog, Title, ShowProgress);
}

}  // namespace rpt
