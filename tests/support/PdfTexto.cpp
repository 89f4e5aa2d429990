/*
 * Reads PDFs back through the poppler tools, run by RodarFerramenta, whose exceptions pass on to
 * the caller. PDFs given as bytes are first written to a temporary folder that lives until the
 * function returns, so results are fully read into memory before it goes.
 */
#include "PdfTexto.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "FerramentasTeste.h"

namespace kvtest {

namespace {

// The PDF written into the folder, for a poppler tool to read.
QString gravar(const QTemporaryDir& dir, const QByteArray& pdf) {
  // One fixed name is enough, as each caller brings its own folder. The file is closed on return,
  // so its data is flushed before the tool opens it.
  const QString arquivo = dir.filePath(QStringLiteral("p.pdf"));
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) throw std::runtime_error("arquivo temporário");
  return arquivo;
}

}  // namespace

QString TextoPdf(const QString& arquivo) {
  return QString::fromUtf8(RodarFerramenta(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")}));
}

QString TextoPdf(const QByteArray& pdf) {
  QTemporaryDir dir;
  return TextoPdf(gravar(dir, pdf));
}

QString TextoPdfSimples(const QByteArray& pdf) {
  QStringList linhas;
  static const QRegularExpression brancos(QStringLiteral("[ \\t]+"));
  // trimmed also strips the form feed that opens a new page, so page breaks do not survive here;
  // empty lines do.
  for (QString l : TextoPdf(pdf).split(QLatin1Char('\n'))) {
    l.replace(brancos, QStringLiteral(" "));
    linhas << l.trimmed();
  }
  return linhas.join(QLatin1Char('\n'));
}

bool PalavraPdf::operator<(const PalavraPdf& o) const {
  // Rounding keeps the order consistent for sorting, which a tolerance would not: 100.001 and
  // 100.004 both become 10000 and sort by x0, while 100.01 becomes 10001, the next line.
  const long long linha = std::llround(y0 * 100), outra = std::llround(o.y0 * 100);  // a line to 1/100 pt
  return std::tie(pagina, linha, x0) < std::tie(o.pagina, outra, o.x0);
}

QVector<PalavraPdf> PalavrasPdf(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QByteArray saida =
      RodarFerramenta(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), gravar(dir, pdf), QStringLiteral("-")});
  static const QRegularExpression palavra(QStringLiteral(
      R"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re"));
  QVector<PalavraPdf> r;
  const QStringList paginas = QString::fromUtf8(saida).split(QStringLiteral("<page "));
  // Piece 0 is what precedes the first page tag, so the index is the page number.
  for (int pagina = 1; pagina < paginas.size(); ++pagina)
    for (auto it = palavra.globalMatch(paginas[pagina]); it.hasNext();) {
      const auto m = it.next();
      r.push_back({pagina, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                   m.captured(4).toDouble()});
    }
  std::sort(r.begin(), r.end());
  return r;
}

QImage PaginaPdf(const QByteArray& pdf, int pagina, int dpi) {
  QTemporaryDir dir;
  const QString n = QString::number(pagina);
  // With -singlefile the output is named exactly pagina.png, without a page number.
  RodarFerramenta(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n,
                   QStringLiteral("-l"), n, QStringLiteral("-singlefile"), gravar(dir, pdf),
                   dir.filePath(QStringLiteral("pagina"))});
  return QImage(dir.filePath(QStringLiteral("pagina.png")));
}

LeituraPdf LerPdf(const QByteArray& pdf) {
  QTemporaryDir dir;
  QByteArray erros;
  const QByteArray saida = RodarFerramenta(QStringLiteral("pdfinfo"), {gravar(dir, pdf)}, &erros);
  LeituraPdf r;
  // Complaints from a run that succeeded; a failing exit code raises instead.
  r.erros = QString::fromUtf8(erros).trimmed();
  // Multiline lets ^ match at any line of the output; without a match paginas stays 0.
  static const QRegularExpression paginas(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
  const auto m = paginas.match(QString::fromUtf8(saida));
  if (m.hasMatch()) r.paginas = m.captured(1).toInt();
  return r;
}

}  // namespace kvtest
