#pragma once
// The column layout of every printed text (receipts, bills, tickets, the SAT
// server log): exact to the character, no database.
#include <QChar>
#include <QString>

// The character repeated; empty for a count of 0 or less.
QString RepetirCaractere(QChar caractere, int quantidade);
// Pads the text to the width with the first character of the fill: "E" text
// then fill, "D" fill then text, "C" centred with the smaller half on the left;
// any other letter leaves the text as it is. The result is then cut to its
// first `largura` characters, whatever the alignment.
QString AlinharTexto(const QString& texto, const QString& alinhamento, int largura,
                     const QString& preenchimento = QStringLiteral(" "));
// A long text as a column: the first line is prefixo + the first `largura`
// characters padded to the width + sufixo; each further chunk of `largura`
// characters goes on its own line (CR LF before it) with blanks in place of the
// prefix and the suffix. No final line break.
QString FormatarTextoColunas(const QString& texto, int largura, const QString& prefixo, const QString& sufixo);
// The text character by character for diagnostics: printable characters as
// themselves and a blank; control characters, the quotes, the grave accent and
// everything above "~" as "#" + the decimal code and a blank.
QString TextoComCodigos(const QString& texto);
