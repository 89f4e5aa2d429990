#pragma once
// Fitting texts into a fixed number of characters: the receipts printed as
// text and the legends of the drawn printouts share these three rules. Tag
// characters ("<n>", "</ce>") count as characters like any other.
#include <QString>
#include <QStringList>

namespace txt {

// Pad to N: the text cut to `largura` characters, or filled with blanks on
// the right up to it.
QString PreencherDireita(const QString& texto, int largura);

// Spread to N: "|" separates columns. The text is cut to `largura`
// characters; without a separator it is padded with blanks on the right.
// With separators it is trimmed and every "|" becomes blanks so that the
// result has exactly `largura` characters: each separator gets the same
// number of blanks, the remainder goes one each to the rightmost separators.
// A text whose columns alone are wider keeps its columns, joined without blanks.
QString EspalharColunas(const QString& texto, int largura, QChar separador = QLatin1Char('|'));

// Wrap to N: the text broken into lines of at most `largura` characters at
// blanks; a word longer than a line is cut where the line ends. Line breaks
// already in the text (CR LF, CR, LF) are kept.
QStringList QuebrarLinhas(const QString& texto, int largura);

}  // namespace txt
