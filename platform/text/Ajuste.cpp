/*
 * Cuts, pads, spreads and wraps text to a width counted in QString units, where a character
 * outside the BMP counts as two. A width of zero or less gives an empty result.
 */
#include "platform/text/Ajuste.h"

#include <QRegularExpression>

namespace txt {

QString PreencherDireita(const QString& texto, int largura) {
  if (largura <= 0) return QString();
  if (texto.size() >= largura) return texto.left(largura);
  return texto + QString(largura - texto.size(), QLatin1Char(' '));
}

QString EspalharColunas(const QString& texto, int largura, QChar separador) {
  if (largura <= 0) return QString();
  QString t = texto.left(largura);
  if (!t.contains(separador)) return PreencherDireita(t, largura);
  // Trimming removes blanks only, so a visible separator survives it and separadores is at least 1
  // for the divisions below.
  t = t.trimmed();
  const QStringList partes = t.split(separador);
  const int separadores = static_cast<int>(partes.size()) - 1;
  int letras = 0;
  for (const QString& p : partes) letras += static_cast<int>(p.size());
  // "A|B|C" in 10 places has 3 letters and 7 blanks: 3 for each separator and 1 left over, giving
  // 3 blanks and then 4.
  const int brancos = qMax(0, largura - letras);
  const int cada = brancos / separadores;
  const int resto = brancos % separadores;
  QString r;
  r.reserve(largura);
  for (int i = 0; i < partes.size(); ++i) {
    r += partes[i];
    if (i == separadores) break;
    // The remainder goes to the rightmost separators.
    const int n = cada + (i >= separadores - resto ? 1 : 0);
    r += QString(n, QLatin1Char(' '));
  }
  return r;
}

QStringList QuebrarLinhas(const QString& texto, int largura) {
  QStringList saida;
  if (largura <= 0) return saida;
  // CR LF comes first in the pattern, so the pair counts as one break.
  static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
  for (const QString& paragrafo : texto.split(quebra)) {
    QString linha;
    // Runs of blanks collapse, and leading ones disappear.
    const QStringList palavras = paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (palavras.isEmpty()) {
      saida << QString();
      continue;
    }
    for (QString palavra : palavras) {
      // With width 5, "abcdefgh" after "xy" gives "xy ab", then "cdefg", and "h" stays for the
      // normal path.
      while (palavra.size() > largura) {
        // A word longer than a line fills what is left of it, then whole lines.
        const int livre = linha.isEmpty() ? largura : largura - static_cast<int>(linha.size()) - 1;
        // No room after the joining blank: the line is emitted and the same word is tried again on
        // an empty one.
        if (livre <= 0) {
          saida << linha;
          linha.clear();
          continue;
        }
        linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra.left(livre);
        palavra = palavra.mid(livre);
        saida << linha;
        linha.clear();
      }
      if (palavra.isEmpty()) continue;
      if (linha.isEmpty())
        linha = palavra;
      else if (linha.size() + 1 + palavra.size() <= largura)
        linha += QLatin1Char(' ') + palavra;
      else {
        saida << linha;
        linha = palavra;
      }
    }
    if (!linha.isEmpty()) saida << linha;
  }
  return saida;
}

}  // namespace txt
