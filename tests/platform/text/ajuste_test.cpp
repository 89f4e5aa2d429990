// Pad, spread and wrap to a number of characters.
#include <gtest/gtest.h>

#include "platform/text/Ajuste.h"

namespace {

// The result has exactly the asked width: longer text is cut on the right, shorter text gets
// blanks, and width 0 gives an empty text.
TEST(AjusteTexto, PreencherDireitaCortaOuCompleta) {
  EXPECT_EQ(txt::PreencherDireita(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
  EXPECT_EQ(txt::PreencherDireita(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
  EXPECT_EQ(txt::PreencherDireita(QStringLiteral("abc"), 0), QString());
  EXPECT_EQ(txt::PreencherDireita(QString(), 2), QStringLiteral("  "));
}

// Separators are removed and the width left over is shared between the gaps. "a|b|c|d" in 9 has 4
// letters and 5 blanks for 3 gaps: one each, and the 2 left go to the two rightmost gaps. Blanks
// at both ends are dropped first, and text without a separator is padded on the right.
TEST(AjusteTexto, EspalharColunasRepartiOsBrancos) {
  struct Caso {
    const char* texto;
    int largura;
    const char* esperado;
  };
  const Caso casos[] = {
      {"TOTAL R$|12,50", 20, "TOTAL R$       12,50"},
      // 4 blanks over 3 separators: one each, the remainder to the rightmost.
      {"a|b|c|d", 8, "a b c  d"},
      {"a|b|c|d", 9, "a b  c  d"},
      {"  x|y  ", 6, "x    y"},
      {"sem separador", 16, "sem separador   "},
      {"muito longo|1", 8, "muito lo"},  // cut first: no separator is left
      {"ab|cd", 3, "ab "},               // cut to "ab|" first
      {"ab|cd|ef", 4, "ab c"},           // cut to "ab|c"
      {"<n>A</n>|<c>B", 14, "<n>A</n>  <c>B"},  // tag characters count
  };
  for (const Caso& c : casos)
    EXPECT_EQ(txt::EspalharColunas(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esperado))
        << c.texto << " em " << c.largura;
  // The text has 37 characters with its separators, so widths 10 to 59 cover both cutting and
  // spreading.
  for (int n = 10; n < 60; ++n) EXPECT_EQ(txt::EspalharColunas(QStringLiteral("#|COD|DESC|QTD|UN|VL UN R$|VL ITEM R$"), n).size(), n);
}

// The blank at a break is dropped. A word longer than the width is cut into pieces, and its tail
// shares a line with the next word: "kl mn" fills 5.
TEST(AjusteTexto, QuebrarLinhasNosBrancos) {
  EXPECT_EQ(txt::QuebrarLinhas(QStringLiteral("uma frase com varias palavras"), 10),
            (QStringList{QStringLiteral("uma frase"), QStringLiteral("com varias"), QStringLiteral("palavras")}));
  EXPECT_EQ(txt::QuebrarLinhas(QStringLiteral("abcdefghijkl mn"), 5),
            (QStringList{QStringLiteral("abcde"), QStringLiteral("fghij"), QStringLiteral("kl mn")}));
  // CR LF counts as one break and a lone CR as another.
  EXPECT_EQ(txt::QuebrarLinhas(QStringLiteral("linha um\r\nlinha dois\rtres"), 20),
            (QStringList{QStringLiteral("linha um"), QStringLiteral("linha dois"), QStringLiteral("tres")}));
  // An empty line between two breaks is kept.
  EXPECT_EQ(txt::QuebrarLinhas(QStringLiteral("a\n\nb"), 5), (QStringList{"a", "", "b"}));
  for (const QString& l : txt::QuebrarLinhas(QStringLiteral("Informações complementares de interesse do contribuinte, muito longas mesmo"), 12))
    EXPECT_LE(l.size(), 12);
}

}  // namespace
