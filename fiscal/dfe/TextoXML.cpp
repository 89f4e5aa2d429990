#include "fiscal/dfe/TextoXML.h"

#include <QStringView>

#include "platform/text/Cp1252.h"

namespace dfe {
namespace {

// What no XML 1.0 parser accepts in a document, not even as a reference: the C0
// controls but tab, line feed and carriage return, U+FFFE, U+FFFF and halves of
// surrogate pairs standing alone. A stray one in a customer's name would make the
// whole document unreadable, so it goes before anything else looks at the text.
QString semCaracteresProibidos(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
      r += texto[i];
      r += texto[++i];
      continue;
    }
    if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) continue;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    r += texto[i];
  }
  return r;
}

QString escaparXML(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto) {
    switch (c.unicode()) {
      case '&':
        r += QLatin1StringView("&amp;");
        break;
      case '<':
        r += QLatin1StringView("&lt;");
        break;
      case '>':
        r += QLatin1StringView("&gt;");
        break;
      case '"':
        r += QLatin1StringView("&quot;");
        break;
      case '\'':
        r += QLatin1StringView("&#39;");
        break;
      default:
        r += c;
    }
  }
  return r;
}

QString colapsarBrancos(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto)
    if (c != QLatin1Char(' ') || !r.endsWith(QLatin1Char(' '))) r += c;
  return r;
}

bool ehBrancoOuControle(QChar c) { return c.unicode() <= ' '; }

// The character a reference names ("amp", "#233", "#xE9"); false when it names none.
bool decodificarReferencia(QStringView nome, QString& saida) {
  static constexpr struct {
    const char* nome;
    char caractere;
  } kEntidades[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& e : kEntidades) {
    if (nome == QLatin1StringView(e.nome)) {
      saida += QLatin1Char(e.caractere);
      return true;
    }
  }
  if (nome.size() < 2 || nome[0] != QLatin1Char('#')) return false;
  const bool hexa = nome[1] == QLatin1Char('x') || nome[1] == QLatin1Char('X');
  const QStringView digitos = nome.mid(hexa ? 2 : 1);
  if (digitos.isEmpty() || digitos.size() > 8) return false;
  for (QChar c : digitos) {
    const char16_t u = c.unicode();
    const bool decimal = u >= '0' && u <= '9';
    if (!(decimal || (hexa && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))))) return false;
  }
  bool ok = false;
  const uint codigo = digitos.toUInt(&ok, hexa ? 16 : 10);
  // Code points XML allows in a document: no NUL, no surrogates, nothing past U+10FFFF.
  if (!ok || codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) return false;
  const char32_t cp = codigo;
  saida += QString::fromUcs4(&cp, 1);
  return true;
}

}  // namespace

QString EscaparXML(const QString& texto) { return escaparXML(texto); }

QString TrimControle(const QString& texto) {
  qsizetype ini = 0;
  qsizetype fim = texto.size();
  while (ini < fim && ehBrancoOuControle(texto[ini])) ++ini;
  while (fim > ini && ehBrancoOuControle(texto[fim - 1])) --fim;
  return texto.mid(ini, fim - ini);
}

// Most fields (codes, numbers, names typed in capitals) are printable ASCII
// that needs no reference, no blank collapsed and nothing trimmed: every step
// below gives them back as they are, so one pass over the text tells.
bool semNadaAPreparar(const QString& texto, bool retirarEspacos) {
  const qsizetype n = texto.size();
  if (n == 0 || texto[0] == QLatin1Char(' ') || texto[n - 1] == QLatin1Char(' ')) return false;
  char16_t anterior = 0;
  for (const QChar ch : texto) {
    const char16_t c = ch.unicode();
    if (c < 0x20 || c > 0x7E) return false;
    if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
    if (retirarEspacos && c == ' ' && anterior == ' ') return false;
    anterior = c;
  }
  return true;
}

QString PrepararTextoXML(bool retirarEspacos, const QString& texto, bool retirarAcentos, bool substituirQuebras,
                         const QString& quebraLinha) {
  if (semNadaAPreparar(texto, retirarEspacos)) return texto;
  QByteArray bytes = txt::ToCp1252(semCaracteresProibidos(texto));
  if (retirarAcentos) bytes = txt::RetirarAcentos(bytes);
  QString r = escaparXML(txt::FromCp1252(bytes));
  if (retirarEspacos) r = colapsarBrancos(r);
  if (substituirQuebras && !r.trimmed().isEmpty()) {
    r.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (quebraLinha != QLatin1StringView("\n")) r.replace(QLatin1Char('\n'), quebraLinha);
  }
  return TrimControle(r);
}

QString DecodificarTextoXML(const QString& texto) {
  static const QString kInicioCData = QStringLiteral("<![CDATA[");
  if (texto.contains(kInicioCData)) {
    QString r = texto;
    r.remove(r.indexOf(kInicioCData), kInicioCData.size());
    const qsizetype fim = r.indexOf(QLatin1StringView("]]>"));
    if (fim >= 0) r.remove(fim, 3);
    return TrimControle(r);
  }
  QString r;
  r.reserve(texto.size());
  qsizetype i = 0;
  while (i < texto.size()) {
    const QChar c = texto[i];
    if (c == QLatin1Char('&')) {
      const qsizetype fim = texto.indexOf(QLatin1Char(';'), i + 1);
      // Names and references are short; a far ";" belongs to something else.
      if (fim > i + 1 && fim - i <= 12 && decodificarReferencia(QStringView(texto).mid(i + 1, fim - i - 1), r)) {
        i = fim + 1;
        continue;
      }
    }
    r += c;
    ++i;
  }
  return TrimControle(r);
}

QString PreencherComZeros(qint64 numero, int largura) {
  if (largura <= 0) return QString();
  return QString::number(numero).rightJustified(largura, QLatin1Char('0')).right(largura);
}

}  // namespace dfe
