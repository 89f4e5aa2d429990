#include "shell/DailyLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/text/Cp1252.h"

namespace {

QMutex g_logLock;

const char16_t* const kMeses[12] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
                                    u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};

QString prefixo(int tipo) {
  switch (tipo) {
    case 0: return QStringLiteral("[INFORMACAO]: ");
    case 1: return QStringLiteral("[ERRO]: ");
    case 2: return QStringLiteral("[PERGUNTA]: ");
    default: return QString();
  }
}

// Every line of the file ends in CR LF, also the lines inside a multi-line text.
QString comQuebrasCrLf(const QString& texto) {
  QString out;
  out.reserve(texto.size() + 8);
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto.at(i);
    if (c == QLatin1Char('\r')) {
      out += QLatin1String("\r\n");
      if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      out += QLatin1String("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

void gravar(const QString& texto, int tipo) {
  QMutexLocker lock(&g_logLock);

  const QDateTime agora = app::agora();
  if (!agora.isValid()) return;
  const QDate data = agora.date();
  const QTime hora = agora.time();
  const QString relativo = QString::asprintf("Logs\\%.4d\\%.2d.", data.year(), data.month()) +
                           QString::fromUtf16(kMeses[data.month() - 1]) +
                           QString::asprintf("\\%.2d\\ZandriFood.log", data.day());
  const QString caminho = app::resolve(relativo);
  if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) return;

  QString linha = QString::asprintf("%.2d/%.2d/%.4d %.2d:%.2d:%.2d ", data.day(), data.month(), data.year(),
                                    hora.hour(), hora.minute(), hora.second());
  linha += prefixo(tipo);
  linha += comQuebrasCrLf(texto);
  linha += QLatin1String("\r\n");
  QByteArray bytes = txt::ToCp1252(linha);

  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadWrite)) return;
  // A file that does not end in a line break (cut short, edited by hand) gets
  // one first, so the new entry starts on its own line.
  const qint64 tamanho = arquivo.size();
  if (tamanho > 0) {
    if (!arquivo.seek(tamanho - 1)) return;
    char ultimo = 0;
    if (arquivo.read(&ultimo, 1) != 1) return;
    if (ultimo != '\n') bytes.prepend("\r\n");
  }
  if (!arquivo.seek(tamanho)) return;
  arquivo.write(bytes);
  arquivo.close();
}

}  // namespace

void GravarLogDiario(const QString& texto, int tipo) {
  try {
    gravar(texto, tipo);
  } catch (...) {
    // Logging never disturbs the operation that logs.
  }
}
