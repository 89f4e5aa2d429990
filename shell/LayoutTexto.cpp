/*
 * Builds fixed-width text by counting QString characters (UTF-16 units). Padding comes from
 * RepetirCaractere, whose empty result for a negative count lets callers pass a shortfall untested
 * when the text is too long.
 */
#include "shell/LayoutTexto.h"

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

QString RepetirCaractere(QChar caractere, int quantidade) {
  return quantidade <= 0 ? QString() : QString(quantidade, caractere);
}

QString AlinharTexto(const QString& texto, const QString& alinhamento, int largura, const QString& preenchimento) {
  const QChar p = preenchimento.isEmpty() ? QLatin1Char(' ') : preenchimento[0];
  const int falta = largura - static_cast<int>(texto.size());
  QString r = texto;
  if (alinhamento == QLatin1String("E")) {
    r = texto + RepetirCaractere(p, falta);
  } else if (alinhamento == QLatin1String("D")) {
    r = RepetirCaractere(p, falta) + texto;
  } else if (alinhamento == QLatin1String("C")) {
    // "abc" in width 10 lacks 7: 3 go left and 4 right. Text over the width gets no left padding,
    // so the final cut keeps its beginning.
    const int esquerda = falta > 0 ? falta / 2 : 0;
    r = RepetirCaractere(p, esquerda) + texto + RepetirCaractere(p, falta - esquerda);
  }
  return r.left(std::max(largura, 0));
}

QString FormatarTextoColunas(const QString& texto, int largura, const QString& prefixo, const QString& sufixo) {
  QString r = prefixo + AlinharTexto(texto.left(std::max(largura, 0)), QStringLiteral("E"), largura) + sufixo;
  // The loop below advances by `largura`, so a width of 0 would never end.
  if (largura <= 0) return r;
  const QString margemEsq = RepetirCaractere(QLatin1Char(' '), static_cast<int>(prefixo.size()));
  const QString margemDir = RepetirCaractere(QLatin1Char(' '), static_cast<int>(sufixo.size()));
  // With width 4, "ABCDEFGHIJ" continues as "EFGH" and then "IJ" padded with two blanks.
  for (qsizetype i = largura; i < texto.size(); i += largura)
    r += kCrLf + margemEsq + AlinharTexto(texto.mid(i, largura), QStringLiteral("E"), largura) + margemDir;
  return r;
}

QString TextoComCodigos(const QString& texto) {
  QString r;
  for (QChar c : texto) {
    const char16_t u = c.unicode();
    // The gaps between the ranges are codes 34, 39 and 96, so a double quote becomes "#34 ".
    const bool visivel =
        u == ' ' || u == '!' || (u >= '#' && u <= '&') || (u >= '(' && u <= '_') || (u >= 'a' && u <= '~');
    if (visivel)
      r += c;
    else
      r += QLatin1Char('#') + QString::number(u);
    r += QLatin1Char(' ');
  }
  return r;
}
