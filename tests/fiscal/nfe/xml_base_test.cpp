// The node readers: each content kind over the forms the answers bring, the
// CNPJ/CPF pair, the signature block, the environment and code tables, and
// the text filter of the writers.
#include "fiscal/nfe/VUVeXmlBase.h"

#include <gtest/gtest.h>

#include <limits>

#include "fiscal/dfe/Signature.h"

using namespace vvnNFe;
using TC = TVUVeXmlTipoCampo;
using dfe::DataHora;
using dfe::Valor;

namespace {

// The literals hold accented text, which has to be decoded as UTF-8 for comparisons such as "Ação"
// to work on whole characters.
QString u(const char* s) { return QString::fromUtf8(s); }

// A node <v> holding the text, read by kind.
Valor ler(const QString& texto, TC tipo, bool inteiroComCasas = false) {
  // Each reading has a document of its own, so the implied-decimals setting of one case cannot
  // reach the next. The document is gone when the function returns; only the value read is handed
  // back.
  TVUVeXmlDocument d(u("v"));
  d.Root()->setContent(texto);
  d.Root()->setFloatIsIntString(inteiroComCasas);
  return LerConteudoNo(d.Root(), tipo);
}

struct Caso {
  const char* texto;
  TC tipo;
  Valor esperado;
  // False by default, so only the rows that test implied decimals need to name it.
  bool inteiroComCasas = false;
};

// A mismatch does not stop the list: each row is traced with its text and the number of its kind,
// and the rest still run.
void conferir(std::initializer_list<Caso> casos) {
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.texto << " / tipo " << static_cast<int>(c.tipo));
    const Valor v = ler(u(c.texto), c.tipo, c.inteiroComCasas);
    EXPECT_EQ(v, c.esperado) << v.AsString().toStdString();
  }
}

}  // namespace

// Unreadable or oversized integers give 0 instead of raising or stopping at the limit: 2147483647
// is kept, and one more reads as 0. A point in an integer is dropped as a thousands mark, so
// "12.345" is 12345. Text is trimmed, and tcNumStr keeps its leading zeros. For booleans the word
// "true" counts in either case, but "1" does not.
TEST(XmlBaseTest, TextsAndIntegersKeepWhatTheKindHolds) {
  conferir({
      {"  um texto  ", TC::tcStr, Valor(u("um texto"))},
      {"001", TC::tcNumStr, Valor(u("001"))},
      {"-15", TC::tcInt, Valor(15)},
      {"", TC::tcInt, Valor(0)},
      {"abc", TC::tcInt, Valor(0)},
      {"12.345", TC::tcInt, Valor(12345)},
      {"2147483647", TC::tcInt, Valor(2147483647)},
      {"2147483648", TC::tcInt, Valor(0)},  // more than 32 bits hold
      {"99999999999", TC::tcInt64, Valor(std::int64_t{99999999999})},
      {"99999999999999999999", TC::tcInt64, Valor(std::int64_t{0})},
      {"TRUE", TC::tcBool, Valor(true)},
      {"true", TC::tcBool, Valor(true)},
      {"1", TC::tcBool, Valor(false)},
      {"", TC::tcBool, Valor(false)},
  });
}

// With implied places the kind says where the point goes: "1234" as tcDe2 is 12.34, and "5" is
// 0.05. Without them, when both separators occur, the last one is the decimal mark, so "1.234,56"
// and "1,234.56" both give 1234.56. A separator in a text read with implied places makes the whole
// value 0.
TEST(XmlBaseTest, DecimalsWithImpliedPlacesOrEitherSeparator) {
  conferir({
      {"1234", TC::tcDe2, Valor(12.34), true},
      {"5", TC::tcDe2, Valor(0.05), true},
      {"-1234", TC::tcDe3, Valor(-1.234), true},
      {"1", TC::tcDe10, Valor(0.0000000001), true},
      {"12,34", TC::tcDe2, Valor(12.34)},
      {"12.34", TC::tcDe2, Valor(12.34)},
      {"1.234,56", TC::tcDe2, Valor(1234.56)},
      {"1,234.56", TC::tcDe2, Valor(1234.56)},
      {"-0.5", TC::tcDe6, Valor(-0.5)},
      {"", TC::tcDe4, Valor(0.0)},
      {"abc", TC::tcDe4, Valor(0.0)},
  });
  // Implied decimals want digits only.
  EXPECT_EQ(ler(u("12,34"), TC::tcDe2, true), Valor(0.0));
}

// A field is read from the bytes of its one text where it can; content that
// libxml2 keeps in several nodes (here the text and an empty CDATA section
// after it) is read as a whole text. Both readings must give the same value.
TEST(XmlBaseTest, AFieldReadsTheSameFromOneTextAsFromSeveralNodes) {
  // No expected values stand beside these texts; only the agreement of the two readings is tested.
  // That lets odd forms such as "-+5", "1e3", "12.3.4" or numbers too long for the type be
  // included without settling here what they should read as.
  const char* textos[] = {" 12.50 ", "12,5", "-0.5", "+3.25", "1.234,56", "1,234.56", "007", "12.", ".5", "1e3",
                          "abc", "-", "+", "-+5", "00000000000000000000001234", "123456789012345678901234567890.5",
                          "2147483648", "  texto com  espaço ", "\u00a012.5\u00a0", "inf", "5", "-1234", "0,001",
                          "12.3.4", "9999999999999999999999999999999999999999999999999999999999999999999999.25"};
  const TC tipos[] = {TC::tcStr, TC::tcInt, TC::tcInt64, TC::tcDe2, TC::tcDe3, TC::tcDe10};
  for (const char* texto : textos)
    for (TC tipo : tipos)
      for (bool inteiroComCasas : {false, true}) {
        SCOPED_TRACE(testing::Message() << texto << " / tipo " << static_cast<int>(tipo) << " / " << inteiroComCasas);
        TVUVeXmlDocument d(u("v"));
        d.Root()->setContent(u(texto));
        d.Root()->setFloatIsIntString(inteiroComCasas);
        // This reading has to come before the CDATA section is added, while the node still holds a
        // single text. The section is empty, so it changes the number of nodes but not the
        // content.
        const Valor umTexto = LerConteudoNo(d.Root(), tipo);
        d.Root()->AppendChild(d.CreateCDATA(QString()));
        // If the empty section were dropped or merged into the text, the second reading would take
        // the same way as the first and the comparison would prove nothing.
        ASSERT_EQ(d.Root()->Childrens().Count(), 2);
        EXPECT_EQ(LerConteudoNo(d.Root(), tipo), umTexto);
      }
}

// The offset is not applied: 10:20:30 stays 10:20:30 with -03:00 as with +05:30, and fractions of
// a second are dropped. Missing parts take their lowest value, so "202405" is the 1st of May and
// "10:20" has 0 seconds. A time alone falls on 1899-12-30, while empty texts and all-zero dates
// give the default DataHora. tcDatVcto reads the day first, tcDatUS the month.
TEST(XmlBaseTest, DatesAreTakenAsWrittenInEveryForm) {
  conferir({
      {"2024-05-01", TC::tcDat, Valor(DataHora(2024, 5, 1))},
      {"2024-05-01T10:20:30-03:00", TC::tcDat, Valor(DataHora(2024, 5, 1))},
      {"2024-05-01T10:20:30-03:00", TC::tcDatHor, Valor(DataHora(2024, 5, 1, 10, 20, 30))},
      {"2024-05-01T10:20:30+05:30", TC::tcDatHor, Valor(DataHora(2024, 5, 1, 10, 20, 30))},
      {"2024-05-01T10:20:30.123Z", TC::tcDatHor, Valor(DataHora(2024, 5, 1, 10, 20, 30))},
      {"2024-05-01 10:20:30", TC::tcDatHor, Valor(DataHora(2024, 5, 1, 10, 20, 30))},
      {"2024-05-01t10:20", TC::tcDatHor, Valor(DataHora(2024, 5, 1, 10, 20, 0))},
      {"202405", TC::tcDat, Valor(DataHora(2024, 5, 1))},
      {"05/2024", TC::tcDat, Valor(DataHora(2024, 5, 1))},
      {"2024-05", TC::tcDat, Valor(DataHora(2024, 5, 1))},
      {"20240501", TC::tcDat, Valor(DataHora(2024, 5, 1))},
      {"20240501", TC::tcDatCFe, Valor(DataHora(2024, 5, 1))},
      {"20240501102030", TC::tcDatHorCFe, Valor(DataHora(2024, 5, 1, 10, 20, 30))},
      {"01/05/2024", TC::tcDatVcto, Valor(DataHora(2024, 5, 1))},
      {"05/01/2024", TC::tcDatUS, Valor(DataHora(2024, 5, 1))},
      {"0000-00-00", TC::tcDat, Valor(DataHora())},
      {"00/00/0000", TC::tcDatVcto, Valor(DataHora())},
      {"", TC::tcDatHor, Valor(DataHora())},
      {"10:20:30", TC::tcHor, Valor(DataHora(1899, 12, 30, 10, 20, 30))},
      {"10:20", TC::tcHor, Valor(DataHora(1899, 12, 30, 10, 20, 0))},
      {"102030", TC::tcHorCFe, Valor(DataHora(1899, 12, 30, 10, 20, 30))},
      {"", TC::tcHor, Valor(DataHora())},
  });
}

// Dates and times are stricter than numbers: text that cannot be read raises instead of becoming
// zero. Impossible values such as 30 February or hour 25 count as unreadable, as do forms of the
// wrong shape, such as "1020" for tcHor, which wants its colon.
TEST(XmlBaseTest, WhatNoKindCanReadRaises) {
  struct Ruim {
    const char* texto;
    TC tipo;
  } ruins[] = {{"2024-13-01", TC::tcDat},   {"2024-02-30", TC::tcDatHor}, {"ontem", TC::tcDat},
               {"2024-05-01T25:00", TC::tcDatHor}, {"aa:bb", TC::tcHor}, {"25:00:00", TC::tcHor},
               {"1020", TC::tcHor},         {"10", TC::tcHorCFe}};
  for (const Ruim& r : ruins) {
    SCOPED_TRACE(r.texto);
    EXPECT_THROW(ler(u(r.texto), r.tipo), std::invalid_argument);
  }
  TVUVeXmlDocument d(u("campo"));
  d.Root()->setContent(u(" abc "));
  try {
    LerConteudoNo(d.Root(), static_cast<TC>(23));
    // Without this line the test would pass if nothing were raised at all.
    ADD_FAILURE() << "não levantou";
  } catch (const EVUVeXmlException& e) {
    // The message carries the node's name and its content already trimmed: " abc " appears as
    // "abc".
    EXPECT_EQ(e.Message(), u("Node <campo> com conteúdo inválido. abc"));
  }
  // A missing element reads empty, whatever the kind: an empty text, 0, the zero date.
  for (TC tipo : {TC::tcStr, TC::tcInt, TC::tcDatHor, TC::tcDe2, TC::tcBool}) {
    const Valor v = LerConteudoNo(nullptr, tipo);
    EXPECT_TRUE(v.EhVazio());
    EXPECT_EQ(v.AsString(), QString());
    EXPECT_EQ(v.AsInteger(), 0);
    EXPECT_DOUBLE_EQ(v.AsFloat(), 0.0);
    EXPECT_TRUE(v.AsDataHora().EhZero());
    EXPECT_FALSE(v.AsBoolean());
  }
}

TEST(XmlBaseTest, AttributesAndTheCnpjCpfPair) {
  TVUVeXmlDocument d;
  d.LoadFromXml(u("<r versao=\" 4.00 \"><a><CNPJ>12345678000195</CNPJ><CPF>1</CPF></a>"
                  "<b><CNPJ> </CNPJ><CPF>12345678909</CPF></b><c><CPF>98765432100</CPF></c><d/></r>"));
  // Attribute values are trimmed as node texts are, and a null attribute reads as an empty text.
  EXPECT_EQ(LerConteudoAtributo(d.Root()->Attributes().GetItem(u("versao"))), u("4.00"));
  EXPECT_EQ(LerConteudoAtributo(nullptr), QString());
  struct Par {
    const char* no;
    const char* esperado;
  } pares[] = {{"a", "12345678000195"}, {"b", "12345678909"}, {"c", "98765432100"}, {"d", ""}};
  for (const Par& p : pares) {
    SCOPED_TRACE(p.no);
    EXPECT_EQ(LerDocumentoCNPJCPF(d.Root()->Childrens().Find(u(p.no))), u(p.esperado));
  }
  EXPECT_EQ(LerDocumentoCNPJCPF(nullptr), QString());
}

TEST(XmlBaseTest, TheSignatureBlockWhateverItsPrefix) {
  struct Caso {
    const char* nome;
    const char* xml;
    const char* uri;
    const char* digest;
    const char* valor;
    const char* certificado;
  } casos[] = {
      {"sem prefixo",
       "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#NFe1\">"
       "<DigestValue>dg==</DigestValue></Reference></SignedInfo><SignatureValue> sv== </SignatureValue>"
       "<KeyInfo><X509Data><X509Certificate>MIIC</X509Certificate></X509Data></KeyInfo></Signature>",
       "#NFe1", "dg==", "sv==", "MIIC"},
      {"com prefixo",
       "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo><ds:Reference URI=\"#ID2\">"
       "<ds:DigestValue>d2</ds:DigestValue></ds:Reference></ds:SignedInfo><ds:SignatureValue>s2</ds:SignatureValue>"
       "<ds:KeyInfo><ds:X509Data><ds:X509Certificate>c2</ds:X509Certificate></ds:X509Data></ds:KeyInfo>"
       "</ds:Signature>",
       "#ID2", "d2", "s2", "c2"},
      {"sem KeyInfo nem Reference",
       "<Signature><SignedInfo/><SignatureValue>s3</SignatureValue></Signature>", "", "", "s3", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TVUVeXmlDocument d;
    d.LoadFromXml(u(c.xml));
    dfe::TSignature s;
    // The old values are planted to show that a part missing from the block is cleared, not left
    // over: the third case has no Reference and no KeyInfo, so both fields must come back empty.
    s.URI = u("antes");
    s.X509Certificate = u("antes");
    LerAssinatura(d.Root(), s);
    EXPECT_EQ(s.URI, u(c.uri));
    EXPECT_EQ(s.DigestValue, u(c.digest));
    EXPECT_EQ(s.SignatureValue, u(c.valor));
    EXPECT_EQ(s.X509Certificate, u(c.certificado));
  }
  dfe::TSignature s;
  // A null node is different from an incomplete block: the structure is left as it was.
  s.URI = u("fica");
  LerAssinatura(nullptr, s);
  EXPECT_EQ(s.URI, u("fica"));
}

TEST(XmlBaseTest, EnvironmentAndCodeTables) {
  bool ok = false;
  EXPECT_EQ(VUVeTipoAmbienteToStr(dfe::taProducao), u("1"));
  EXPECT_EQ(VUVeTipoAmbienteToStr(dfe::taHomologacao), u("2"));
  EXPECT_EQ(StrToVUVeTipoAmbiente(ok, u("2")), dfe::taHomologacao);
  EXPECT_TRUE(ok);
  // An unknown code still returns a usable value, production, so callers have to look at ok before
  // they trust the result.
  EXPECT_EQ(StrToVUVeTipoAmbiente(ok, u("3")), dfe::taProducao);
  EXPECT_FALSE(ok);

  enum Cor : uint8_t { corA, corB, corC, corD };
  // "A" and "a" are both in the table on purpose of the comparison: case is ignored and the last
  // matching row wins, so either text gives corC and never corA. A text that matches no row gives
  // corA with ok false.
  static constexpr dfe::CodigoEnum<Cor> tabela[] = {{"A", corA}, {"b", corB}, {"a", corC}};
  struct Caso {
    const char* texto;
    Cor valor;
    bool ok;
  } casos[] = {{"a", corC, true}, {"A", corC, true}, {"B", corB, true}, {"x", corA, false}, {"", corA, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(StrToEnumeradoXml(ok, u(c.texto), tabela), c.valor);
    EXPECT_EQ(ok, c.ok);
  }
  EXPECT_EQ(EnumeradoToStrXml(corB, tabela), u("b"));
  // corD has no row, and writing it gives an empty text, not an error.
  EXPECT_EQ(EnumeradoToStrXml(corD, tabela), QString());
}

TEST(XmlBaseTest, FiltrarTextoXmlInItsFiveSteps) {
  struct Caso {
    const char* nome;
    bool espacos;
    const char* texto;
    bool acentos;
    const char* quebra;
    bool substituir;
    // The rows also fix the order of the steps. A blank text with breaks replaced gives "" and not
    // ";", so the trimming comes before the replacement. The ampersand is escaped once only: "<"
    // becomes "&lt;", not "&amp;lt;". CR LF counts as one break, giving one ";" and not two.
    const char* esperado;
  } casos[] = {
      {"espaços e e-comercial", true, "Pão   &   Cia", false, "\n", false, "Pão &amp; Cia"},
      {"espaços mantidos", false, "a   b", false, "\n", false, "a   b"},
      {"acentos retirados", false, "Ação Ênfase ü", true, "\n", false, "Acao Enfase u"},
      {"tabulação vira branco", true, "a\tb", true, "\n", false, "a b"},
      {"os cinco caracteres", false, "<a href=\"x\">'y'</a>", false, "\n", false,
       "&lt;a href=&quot;x&quot;&gt;&#39;y&#39;&lt;/a&gt;"},
      {"CR LF e CR por ;", false, "linha1\r\nlinha2\rlinha3\nfim", false, ";", true, "linha1;linha2;linha3;fim"},
      {"quebra LF fica LF", false, "a\r\nb", false, "\n", true, "a\nb"},
      {"quebras sem substituir", false, "a\r\nb", false, ";", false, "a\r\nb"},
      {"texto em branco", true, "  \r\n  ", false, ";", true, ""},
      {"aparado nas pontas", false, " \t texto \r\n", false, "\n", false, "texto"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The replacement text matters only when the last flag is true: with ";" and false, "a\r\nb"
    // keeps its CR LF.
    EXPECT_EQ(FiltrarTextoXml(c.espacos, u(c.texto), c.acentos, u(c.quebra), c.substituir), u(c.esperado));
  }
}
