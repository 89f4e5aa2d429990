/*
 * Checks the exact entity text that txt::CodificarEntidadesHTML gives for each sample, plain ASCII
 * included.
 */
#include "platform/text/Html.h"

#include <gtest/gtest.h>

namespace {

// Latin-1 characters become named entities and those above it decimal codes: the emoji gives one
// code, 128512, not two for its UTF-16 halves.
TEST(Html, EncodesMarkupAndEveryCharacterBeyondAscii) {
  const struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"Feijão & arroz <kg> \"tipo 1\" d'água", "Feij&atilde;o &amp; arroz &lt;kg&gt; &quot;tipo 1&quot; d&#39;&aacute;gua"},
      {"nº 5 ª", "n&ordm; 5 &ordf;"},
      {"\xC2\xA0ÀÇ×÷ÿ", "&nbsp;&Agrave;&Ccedil;&times;&divide;&yuml;"},
      {"€ – “x” 😀", "&#8364; &#8211; &#8220;x&#8221; &#128512;"},
      {"texto simples 123", "texto simples 123"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(txt::CodificarEntidadesHTML(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

}  // namespace
