// The production report (see RelatorioProducao.h).
#include "printing/RelatorioProducao.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMutex>
#include <QMutexLocker>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>

#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "shell/LayoutTexto.h"
#include "shell/Settings.h"

namespace {

// Must fit between the margins: 80 - 2 * 4 leaves 72 mm, and 40 characters of about 1.7 mm (8 pt
// monospace) take 68.
constexpr int kColunas = 40;      // characters of a line
constexpr double kLarguraMm = 80;
constexpr double kMargemMm = 4;

// Guards saidaInstalada, which one thread may replace while another prints. As a function static
// it is built on first use.
QMutex& travaSaida() {
  static QMutex m;
  return m;
}
SaidaRelatorioProducao saidaInstalada;

// Data texts arrive escaped for the tag language; the report prints them as written.
QString Limpo(const QString& t) {
  QString r = t;
  r.remove(QChar(dev::SEPARADOR_TAG_POS));
  return r;
}

// A text wrapped into lines of `largura` after a prefix (blanks under it on the
// further lines).
QStringList Quebrar(const QString& texto, int largura, const QString& prefixo) {
  // `largura` excludes the prefix, so callers subtract the prefix's width from kColunas to keep
  // lines within 40 characters.
  return FormatarTextoColunas(Limpo(texto), largura, prefixo, QString()).split(QStringLiteral("\r\n"));
}

const QString kRegra = QString(kColunas, QLatin1Char('-'));

struct Linha {
  QString texto;
  bool negrito = false;
};

QVector<Linha> Montar(const RelatorioProducao& r) {
  QVector<Linha> l;
  // The trim drops the joining blank when either part is empty.
  l << Linha{Limpo(r.mesaDelivery + QStringLiteral(" ") + r.nomeMesa).trimmed(), true};
  l << Linha{QStringLiteral("PEDIDO: ") + QString::number(r.idVenda), true};
  l << Linha{(QStringLiteral("EMISSÃO: ") + r.sDataHora + QStringLiteral(" ") + Limpo(r.garcom)).trimmed()};
  l << Linha{kRegra} << Linha{QStringLiteral("QTDE   DESCRIÇÃO"), true} << Linha{kRegra};
  for (qsizetype i = 0; i < r.itens.size(); ++i) {
    const ItemRelatorioProducao& it = r.itens[i];
    // The 7-character quantity field matches the heading, where DESCRIÇÃO also starts after 7
    // characters; 33 remain for the product.
    for (const QString& t : Quebrar(it.produto, kColunas - 7, AlinharTexto(it.quantidade, QStringLiteral("E"), 7)))
      l << Linha{t};
    if (!it.ingredientes.isEmpty()) {
      l << Linha{QStringLiteral("   INGREDIENTES"), true};
      // The indent of 3 and the quantity field of 8 leave 40 - 11 = 29 characters for unit and
      // description.
      for (const IngredienteProducao& g : it.ingredientes)
        for (const QString& t :
             Quebrar(g.unidade + QStringLiteral(" ") + g.descricao, kColunas - 11,
                     QStringLiteral("   ") + AlinharTexto(txt::Format(QStringLiteral("%.3f"), {g.quantidade}),
                                                          QStringLiteral("E"), 8)))
          l << Linha{t};
    }
    // A note may already hold CR LF breaks; splitting there first gives each part its own indent
    // and wrapping.
    for (const QString& o : it.observacoes)
      for (const QString& parte : Limpo(o).split(QStringLiteral("\r\n")))
        for (const QString& t : Quebrar(parte, kColunas - 3, QStringLiteral("   "))) l << Linha{t, true};
    // Only neighbours are compared, so items of one fraction must be adjacent. Groups 1, 1, 0, 0
    // get a rule after the second, third and fourth items. The size test must precede the look at
    // i + 1.
    const bool fimDoGrupo = it.grupo <= 0 || i + 1 == r.itens.size() || r.itens[i + 1].grupo != it.grupo;
    if (fimDoGrupo) l << Linha{kRegra};
  }
  if (!r.cliente.isEmpty()) l << Linha{QStringLiteral("CLIENTE: ") + Limpo(r.cliente), true};
  l << Linha{QStringLiteral(".")};
  for (Linha& x : l)
    while (x.texto.endsWith(QLatin1Char(' '))) x.texto.chop(1);
  return l;
}

// The size is in points, so the text keeps its physical size at any device resolution; the
// monospace hint keeps columns aligned if the font is replaced.
QFont Fonte(bool negrito) {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(8);
  f.setBold(negrito);
  return f;
}

// Each copy is a print job of its own, so an error on a later copy leaves the earlier ones
// printed. An empty queue name keeps Qt's default printer.
void imprimirNaFila(const QString& fila, const RelatorioProducao& relatorio, int copias) {
  for (int i = 0; i < copias; ++i) {
    QPrinter impressora(QPrinter::HighResolution);
    if (!fila.isEmpty()) impressora.setPrinterName(fila);
    // Comparing the name read back catches a queue that Qt did not accept.
    if (!impressora.isValid() || (!fila.isEmpty() && impressora.printerName() != fila))
      throw std::runtime_error(QStringLiteral("Impressora não encontrada: %1").arg(fila).toStdString());
    DesenharRelatorioProducao(impressora, relatorio);
  }
}

}  // namespace

QStringList LinhasRelatorioProducao(const RelatorioProducao& relatorio) {
  QStringList r;
  for (const Linha& l : Montar(relatorio)) r << l.texto;
  return r;
}

void DesenharRelatorioProducao(QPagedPaintDevice& dispositivo, const RelatorioProducao& relatorio) {
  // The lines are composed first because their number decides the page length.
  const QVector<Linha> linhas = Montar(relatorio);
  const QFontMetricsF medida(Fonte(false), &dispositivo);
  const double porMm = dispositivo.logicalDpiY() / 25.4;
  const double altura = medida.lineSpacing();
  // With 20 lines of 3.3 mm the page is 8 + 66 = 74 mm long.
  const double alturaMm = 2 * kMargemMm + (linhas.size() * altura) / porMm;
  // Size and margins must be set before the painter opens the first page, which takes its layout
  // from them.
  dispositivo.setPageSize(QPageSize(QSizeF(kLarguraMm, alturaMm), QPageSize::Millimeter));
  dispositivo.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter p(&dispositivo);
  if (!p.isActive()) throw std::runtime_error("Não foi possível desenhar o relatório de produção");
  // drawText places the baseline at y, so the ascent is added to keep the first line below the top
  // margin.
  double y = kMargemMm * porMm + medida.ascent();
  const double x = kMargemMm * porMm;
  for (const Linha& l : linhas) {
    p.setFont(Fonte(l.negrito));
    p.drawText(QPointF(x, y), l.texto);
    y += altura;
  }
}

QByteArray PdfRelatorioProducao(const RelatorioProducao& relatorio) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before the bytes are returned.
    QPdfWriter w(&buffer);
    w.setResolution(300);
    DesenharRelatorioProducao(w, relatorio);
  }
  return pdf;
}

void DefinirSaidaRelatorioProducao(SaidaRelatorioProducao saida) {
  QMutexLocker l(&travaSaida());
  saidaInstalada = std::move(saida);
}

void ImprimirRelatorioProducao(const QString& impressora, const RelatorioProducao& relatorio, int copias) {
  QString fila = CaminhoImpressora(impressora);
  if (fila.isEmpty()) fila = impressora;
  SaidaRelatorioProducao saida;
  {
    // Copied under the lock and called after its release, so a slow print holds up nobody and the
    // output function may itself call DefinirSaidaRelatorioProducao.
    QMutexLocker l(&travaSaida());
    saida = saidaInstalada;
  }
  if (saida)
    saida(fila, relatorio, copias);
  else
    imprimirNaFila(fila, relatorio, copias);
}
