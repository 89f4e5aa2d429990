// The text filter of the XML writers and the decoding of the reader.
#include <gtest/gtest.h>

#include "ImpressaoTeste.h"
#include "fiscal/dfe/TextoXML.h"

using namespace dfe;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(TextoXML, PrepararTextoXML) {
  struct Caso {
    const char* texto;
    bool retirarEspacos;
    bool retirarAcentos;
    bool substituirQuebras;
    const char* quebra;
    const char* esperado;
  };
  const Caso casos[] = {
      {"  Pão  &  Açúcar\r\nLtda  ", true, true, true, ";", "Pao &amp; Acucar;Ltda"},
      {"Ação", true, false, true, ";", "Ação"},
      {"Ação", true, true, true, ";", "Acao"},
      {"preço 5€ ☕", false, false, false, "", "preço 5€ ?"},  // € is in Windows-1252, ☕ is not
      {"preço 5€ ☕", false, true, false, "", "preco 5  ?"},   // € is an upper-half symbol: a blank
      {"a\tb", false, true, false, "", "a b"},
      {"a\tb", false, false, false, "", "a\tb"},
      {"Nº 10", true, true, false, "", "N 10"},
      {"1ª  vez", false, true, false, "", "1   vez"},
      {"a   b", false, true, false, "", "a   b"},
      {"   x   ", false, false, false, "", "x"},
      {"l1\r\nl2\rl3\nl4", false, false, true, "", "l1l2l3l4"},
      {"l1\r\nl2\rl3", false, false, true, "\n", "l1\nl2\nl3"},
      {"l1\r\nl2", false, false, false, ";", "l1\r\nl2"},
      {"<a href='x'>\"y\"</a>", false, false, false, "", "&lt;a href=&#39;x&#39;&gt;&quot;y&quot;&lt;/a&gt;"},
      {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß", false, true, false, "", "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"},
      {"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ", false, true, false, "", "aaaaaaaceeeeiiiionooooo/0uuuuyby"},
      {"\r\n", false, false, true, ";", ""},
      // Plain printable ASCII right at the edges of what needs no work.
      {"RUA 7 DE ABRIL, 100 - CJ. 5/B (FUNDOS) #2 ~^`|{}", true, true, true, ";",
       "RUA 7 DE ABRIL, 100 - CJ. 5/B (FUNDOS) #2 ~^`|{}"},
      {"RUA  A", true, true, true, ";", "RUA A"},
      {"RUA  A", false, true, true, ";", "RUA  A"},
      {" RUA", false, false, false, "", "RUA"},
      {"RUA ", false, false, false, "", "RUA"},
      {"A&B", false, false, false, "", "A&amp;B"},
      {"D'AVILA", false, false, false, "", "D&#39;AVILA"},
      {"a\x7f" "b", false, false, false, "", "a\x7f" "b"},
      {"a\x7f" "b", false, true, false, "", "a b"},
      {"", true, true, true, ";", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(PrepararTextoXML(c.retirarEspacos, u(c.texto), c.retirarAcentos, c.substituirQuebras, u(c.quebra)),
              u(c.esperado))
        << c.texto;
}

// A stray control character (a name pasted from elsewhere) would make the whole
// document unreadable: what XML 1.0 forbids goes, whatever the accent option;
// tab, line feed and carriage return stay where they stayed before.
TEST(TextoXML, CharactersXmlForbidsNeverReachTheDocument) {
  QString proibidos;
  for (char16_t c = 0; c < 0x20; ++c)
    if (c != '\t' && c != '\n' && c != '\r') proibidos += QChar(c);
  proibidos += QChar(0xFFFE);
  proibidos += QChar(0xFFFF);
  proibidos += QChar(0xD800);  // a high half with no low half after it
  const QString nome = QStringLiteral("Jo") + proibidos + QStringLiteral("\u00e3o") + QChar(0xDC00) +
                       QStringLiteral("\tSilva\b");
  EXPECT_EQ(PrepararTextoXML(false, nome, false, false, u("")), u("João\tSilva"));
  EXPECT_EQ(PrepararTextoXML(false, nome, true, false, u("")), u("Joao Silva"));
  EXPECT_EQ(PrepararTextoXML(true, u("a\bb\x01" "c"), true, true, u(";")), u("abc"));
  // A pair of halves is one character: outside Windows-1252 it becomes one "?".
  EXPECT_EQ(PrepararTextoXML(false, u("x😀y"), false, false, u("")), u("x?y"));
}

TEST(TextoXML, DecodificarTextoXMLDecodesOncePerReference) {
  const std::pair<const char*, const char*> casos[] = {
      {"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&apos;", "a & b <c> \"d\" 'e'"},
      {"&amp;lt;", "&lt;"},  // escaped twice: decoded once
      {"&amp;amp;", "&amp;"},
      {"&#x20AC; &#8364; &#xe9;&#233;", "€ € éé"},
      {"&#x1F600;", "😀"},
      {"&#x41", "&#x41"},  // no closing ";"
      {"&#xZZ; &#; &foo; & x", "&#xZZ; &#; &foo; & x"},
      {"&#0; &#xD800; &#x110000;", "&#0; &#xD800; &#x110000;"},
      {"<![CDATA[a &amp; b]]>", "a &amp; b"},
      {"  \t texto \r\n", "texto"},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(DecodificarTextoXML(u(texto)), u(esperado)) << texto;
}

TEST(TextoXML, WhatTheWriterEscapesTheReaderGetsBack) {
  const char* textos[] = {"Pão & Cia <Ltda> \"x\" 'y'", "&amp; já escapado", "€ 10,00"};
  for (const char* t : textos) EXPECT_EQ(DecodificarTextoXML(PrepararTextoXML(false, u(t), false, false, u(""))), u(t));
}

TEST(TextoXML, PreencherComZeros) {
  EXPECT_EQ(PreencherComZeros(42, 6), u("000042"));
  EXPECT_EQ(PreencherComZeros(1234567, 3), u("567"));
  EXPECT_EQ(PreencherComZeros(0, 2), u("00"));
  EXPECT_EQ(PreencherComZeros(5, 0), u(""));
}
