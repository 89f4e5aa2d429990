#include "platform/text/Mascara.h"

#include <QRegularExpression>

namespace txt {

namespace {

// A key whose value is a credential.
const QString kChave = QStringLiteral(
    "[A-Za-z0-9_.\\-]*(?:token|secret|verifier|password|passwd|senha|api[_\\-]?key)[A-Za-z0-9_.\\-]*");

const QRegularExpression& jsonTexto() {
  static const QRegularExpression re(QStringLiteral("(\"") + kChave + QStringLiteral("\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\""),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression& jsonOutro() {
  // Numbers and bare words given as a credential's value.
  static const QRegularExpression re(QStringLiteral("(\"") + kChave + QStringLiteral("\"\\s*:\\s*)(?![\\s\"{\\[]|null\\b)[^,}\\]\\s]+"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression& parNomeValor() {
  // key=value in a query, a form body or a settings line; stops at & ; blanks
  // and quotes, so the rest of the text stays readable.
  static const QRegularExpression re(QStringLiteral("((?:^|[?&;\\s,])") + kChave + QStringLiteral("\\s*=\\s*)[^&;\\s\"']+"),
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  return re;
}

const QRegularExpression& portador() {
  static const QRegularExpression re(QStringLiteral("\\b(Bearer|Basic)\\s+(?![A-Za-z]+=\")[A-Za-z0-9._~+/=\\-]+"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

}  // namespace

QString MascararSegredos(const QString& texto) {
  if (texto.isEmpty()) return texto;
  QString r = texto;
  r.replace(jsonTexto(), QStringLiteral("\\1\"***\""));
  r.replace(jsonOutro(), QStringLiteral("\\1\"***\""));
  r.replace(parNomeValor(), QStringLiteral("\\1***"));
  r.replace(portador(), QStringLiteral("\\1 ***"));
  return r;
}

}  // namespace txt
