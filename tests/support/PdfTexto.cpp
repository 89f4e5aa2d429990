#include "PdfTexto.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <stdexcept>

namespace kvtest {

QString TextoPdf(const QString& arquivo) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                        arquivo, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error("pdftotext falhou: " + p.readAllStandardError().toStdString());
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoPdf(const QByteArray& pdf) {
  QTemporaryFile f;
  if (!f.open()) throw std::runtime_error("arquivo temporário");
  f.write(pdf);
  f.flush();
  return TextoPdf(f.fileName());
}

QString TextoPdfSimples(const QByteArray& pdf) {
  QStringList linhas;
  static const QRegularExpression brancos(QStringLiteral("[ \\t]+"));
  for (QString l : TextoPdf(pdf).split(QLatin1Char('\n'))) {
    l.replace(brancos, QStringLiteral(" "));
    linhas << l.trimmed();
  }
  return linhas.join(QLatin1Char('\n'));
}

bool PalavraPdf::operator<(const PalavraPdf& o) const {
  const long long linha = std::llround(y0 * 100), outra = std::llround(o.y0 * 100);  // a line to 1/100 pt
  return std::tie(pagina, linha, x0) < std::tie(o.pagina, outra, o.x0);
}

namespace {

// Runs a poppler tool on the PDF written to a temporary file.
QProcess& rodar(QProcess& p, const QTemporaryDir& dir, const QByteArray& pdf, const QString& programa,
                QStringList argumentos) {
  const QString arquivo = dir.filePath(QStringLiteral("p.pdf"));
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) throw std::runtime_error("arquivo temporário");
  f.close();
  for (QString& a : argumentos) a.replace(QStringLiteral("@PDF"), arquivo);
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  p.setProcessEnvironment(ambiente);
  p.start(programa, argumentos);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
    throw std::runtime_error(programa.toStdString() + " falhou: " + p.readAllStandardError().toStdString());
  return p;
}

}  // namespace

QVector<PalavraPdf> PalavrasPdf(const QByteArray& pdf) {
  QTemporaryDir dir;
  QProcess p;
  rodar(p, dir, pdf, QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("@PDF"), QStringLiteral("-")});
  static const QRegularExpression palavra(QStringLiteral(
      R"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re"));
  QVector<PalavraPdf> r;
  const QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QStringLiteral("<page "));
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
  QProcess p;
  const QString n = QString::number(pagina);
  rodar(p, dir, pdf, QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n, QStringLiteral("-l"),
         n, QStringLiteral("-singlefile"), QStringLiteral("@PDF"), dir.filePath(QStringLiteral("pagina"))});
  return QImage(dir.filePath(QStringLiteral("pagina.png")));
}

LeituraPdf LerPdf(const QByteArray& pdf) {
  QTemporaryDir dir;
  QProcess p;
  rodar(p, dir, pdf, QStringLiteral("pdfinfo"), {QStringLiteral("@PDF")});
  LeituraPdf r;
  r.erros = QString::fromUtf8(p.readAllStandardError()).trimmed();
  if (p.exitCode() != 0 && r.erros.isEmpty()) r.erros = QStringLiteral("pdfinfo: saída %1").arg(p.exitCode());
  static const QRegularExpression paginas(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
  const auto m = paginas.match(QString::fromUtf8(p.readAllStandardOutput()));
  if (m.hasMatch()) r.paginas = m.captured(1).toInt();
  return r;
}

}  // namespace kvtest
