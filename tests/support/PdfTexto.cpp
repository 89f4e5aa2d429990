#include "PdfTexto.h"

#include <QProcess>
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

}  // namespace kvtest
