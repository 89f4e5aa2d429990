// The typed tree writer: one table of kind x occurrence x value giving the
// element's text and the alert line byte for byte, the CNPJ/CPF field, the
// alert pattern and the signature skeleton checked against the XML-DSig
// schema.
#include "fiscal/nfe/VUVeXmlWriter.h"

#include <gtest/gtest.h>

#include "apoio_nfe_w.h"
#include "fiscal/dfe/Signature.h"

using namespace vvnNFe;
using TC = TVUVeXmlTipoCampo;
using dfe::DataHora;
using dfe::Valor;
using kvtest::u8;

namespace {

// The least a concrete writer needs: the tests call the field methods directly, so GerarXml has
// nothing to build. CriarOpcoes hands out the base options, which lets the tests see the base
// defaults.
class Escritor : public TVUVeXmlWriter {
 public:
  bool GerarXml() override { return true; }

 protected:
  std::unique_ptr<TVUVeXmlWriterOptions> CriarOpcoes() const override {
    return std::make_unique<TVUVeXmlWriterOptions>();
  }
};

// The element as the writer's document writes it: the node made the root.
QString Texto(Escritor& w, std::unique_ptr<TVUVeXmlNode> no) {
  // A field method returns null when it decides to write no element. The marker makes that outcome
  // comparable with the tables and distinct from an empty element.
  if (!no) return QStringLiteral("(nenhum)");
  // The text is taken from the writer's own document, so the writer's save options apply. An
  // earlier root is replaced.
  w.Document().setRoot(std::move(no));
  return w.Document().Xml().trimmed();
}

// Rows set these by position, so the order of the fields matters: a row with '.' and true turns on
// suprimir, one with '.', false and true turns on somenteValidar. The defaults are those of a new
// writer.
struct Opcoes {
  char decimal = '.';
  bool suprimir = false;
  bool somenteValidar = false;
};

struct Caso {
  const char* nome;
  TC tipo;
  // ocorrencias is 1 for a required field and 0 for an optional one, which is left out when empty
  // or zero. With -1 nothing is written or alerted, even for a text of 70 characters with a
  // maximum of 2.
  int min, max, ocorrencias;
  // The C++ type of the literal decides what the value holds: 0 is an integer, 0.0 a decimal and
  // QString() an empty text, so changing the literal changes the case.
  Valor valor;
  // Null stands for the value's own text inside the element, built in the test body; it saves
  // repeating the 70 characters.
  const char* xml;     // "(nenhum)": no element
  const char* alerta;  // empty: no alert
  Opcoes opcoes = {};
  const char* atributo = "";
  bool filtrar = true;
};

QString Repetido(char c, int n) { return QString(n, QLatin1Char(c)); }
// Must stay above kCasos: objects of one source file are initialized in the order they are
// written, and the table copies this string while it is being built.
const QString k70 = Repetido('x', 70);

// Being too long or too short raises an alert but does not alter the value: 100 with a maximum of
// 2 is still written. A single character below the minimum passes ("A" with minimum 15), two alert
// ("AB"). Integers are filled with zeros up to the minimum, so 7 becomes 007. What cannot be read
// as a number counts as 0, and so does 4294967296 in tcInt, since it does not fit 32 bits.
const Caso kCasos[] = {
    // texts
    {"TextoVazioObrigatorio", TC::tcStr, 1, 60, 1, QString(), "<C></C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Nenhum valor informado."},
    {"TextoVazioOpcional", TC::tcStr, 1, 60, 0, QStringLiteral("   "), "(nenhum)", ""},
    {"TextoMaiorQueOMaximo", TC::tcStr, 1, 60, 1, k70, nullptr,
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Tamanho maior que o máximo permitido [xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx]."},
    {"UmCaractereAbaixoDoMinimoNaoAlerta", TC::tcStr, 15, 60, 1, QStringLiteral("A"), "<C>A</C>", ""},
    {"DoisCaracteresAbaixoDoMinimo", TC::tcStr, 15, 60, 1, QStringLiteral("AB"), "<C>AB</C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Tamanho menor que o mínimo permitido [AB]."},
    {"TextoAparadoEFiltrado", TC::tcStr, 1, 60, 1, u8("  Ação   & <cia>  "), "<C>Acao &amp; &lt;cia&gt;</C>", ""},
    {"QuebraDeLinha", TC::tcStr, 1, 60, 1, QStringLiteral("linha 1\r\nlinha 2"), "<C>linha 1;linha 2</C>", ""},
    {"TextoSemFiltro", TC::tcStrOrig, 1, 60, 1, QStringLiteral(" a  b & c "), "<C> a  b &amp; c </C>", "", {}, "", false},
    {"NumeroComZeros", TC::tcNumStr, 3, 3, 1, QStringLiteral("7"), "<C>007</C>", ""},
    {"NumeroVazioObrigatorio", TC::tcNumStr, 3, 3, 1, QString(), "<C></C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Nenhum valor informado."},
    {"SoDigitosComLetra", TC::tcEsp, 1, 10, 1, QStringLiteral("12a"), "<C>12a</C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Conteúdo inválido."},
    {"SoDigitosVazioOpcionalAlerta", TC::tcEsp, 1, 10, 0, QString(), "(nenhum)",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Conteúdo inválido."},
    // integers
    {"InteiroZeroOpcional", TC::tcInt, 1, 2, 0, 0, "(nenhum)", ""},
    {"InteiroZeroObrigatorio", TC::tcInt, 1, 2, 1, 0, "<C>0</C>", ""},
    {"InteiroPreenchidoAteOMinimo", TC::tcInt, 3, 3, 1, 7, "<C>007</C>", ""},
    {"InteiroDeTexto", TC::tcInt, 6, 6, 1, QStringLiteral("110110"), "<C>110110</C>", ""},
    {"InteiroInvalidoVale0", TC::tcInt, 1, 2, 1, QStringLiteral("abc"), "<C>0</C>", ""},
    {"InteiroMaiorQueOMaximo", TC::tcInt, 1, 2, 1, 100, "<C>100</C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Tamanho maior que o máximo permitido [100]."},
    {"Inteiro64", TC::tcInt64, 1, 15, 1, std::int64_t{202412100000001}, "<C>202412100000001</C>", ""},
    {"Inteiro32Estourado", TC::tcInt, 1, 15, 1, std::int64_t{4294967296}, "<C>0</C>", ""},
    // decimals
    {"DecimalZeroOpcional", TC::tcDe2, 1, 15, 0, 0.0, "(nenhum)", ""},
    {"DecimalZeroObrigatorio", TC::tcDe2, 1, 15, 1, 0.0, "<C>0.00</C>", ""},
    {"ArredondaComPonto", TC::tcDe2, 1, 15, 1, 12.346, "<C>12.35</C>", ""},
    {"ArredondaComVirgula", TC::tcDe2, 1, 15, 1, 12.346, "<C>12,35</C>", "", {','}},
    {"MeioArredondaParaCima", TC::tcDe2, 1, 15, 1, 0.125, "<C>0.13</C>", ""},
    {"Moeda", TC::tcDe2, 1, 15, 1, dfe::Currency::DeBruto(15347000), "<C>1534.70</C>", ""},
    {"SeisCasasNegativo", TC::tcDe6, 1, 10, 0, -23.5505, "<C>-23.550500</C>", ""},
    {"SuprimeDecimaisDeValorInteiro", TC::tcDe2, 1, 15, 1, 15.0, "<C>15</C>", "", {'.', true}},
    {"SuprimirMantemDecimaisDeFracao", TC::tcDe2, 1, 15, 1, 15.5, "<C>15.50</C>", "", {'.', true}},
    {"DecimalIlegivel", TC::tcDe2, 1, 15, 1, QStringLiteral("abc"), "<C>0.00</C>", ""},
    {"DecimalMaiorQueOMaximo", TC::tcDe2, 1, 4, 1, 1234.5, "<C>1234.50</C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Tamanho maior que o máximo permitido [1234.5]."},
    // dates, times, Booleans
    {"Data", TC::tcDat, 10, 10, 1, DataHora(2024, 5, 31, 14, 5, 9), "<C>2024-05-31</C>", ""},
    {"DataZeroOpcional", TC::tcDat, 10, 10, 0, DataHora(), "(nenhum)", ""},
    {"DataZeroObrigatoria", TC::tcDat, 10, 10, 1, DataHora(), "<C></C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Nenhum valor informado."},
    {"DataHora", TC::tcDatHor, 19, 19, 1, DataHora(2024, 5, 31, 14, 5, 9), "<C>2024-05-31T14:05:09</C>", ""},
    {"Hora", TC::tcHor, 8, 8, 1, DataHora(2024, 5, 31, 4, 5, 9), "<C>04:05:09</C>", ""},
    {"DataCFe", TC::tcDatCFe, 8, 8, 1, DataHora(2024, 5, 1), "<C>20240501</C>", ""},
    {"HoraCFe", TC::tcHorCFe, 6, 6, 1, DataHora(2024, 5, 1, 7, 8, 9), "<C>070809</C>", ""},
    {"DataVencimento", TC::tcDatVcto, 10, 10, 1, DataHora(2024, 5, 1), "<C>01/05/2024</C>", ""},
    {"DataIlegivelValeZero", TC::tcDat, 10, 10, 0, QStringLiteral("amanhã"), "(nenhum)", ""},
    {"DataHoraCFeSemTexto", TC::tcDatHorCFe, 1, 14, 1, DataHora(2024, 5, 1), "<C></C>", ""},
    {"Booleano", TC::tcBool, 4, 5, 1, true, "<C>true</C>", ""},
    {"BooleanoIlegivelFalso", TC::tcBool, 4, 5, 1, QStringLiteral("talvez"), "<C>false</C>", ""},
    // occurrence, validation only, attribute
    {"OcorrenciaNegativa", TC::tcStr, 1, 2, -1, k70, "(nenhum)", ""},
    {"SomenteValidar", TC::tcStr, 1, 60, 1, QString(), "(nenhum)",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Nenhum valor informado.", {'.', false, true}},
    {"Atributo", TC::tcDe2, 1, 15, 1, 2.5, "<C numItem=\"3\">2.50</C>", "", {}, "  numItem = 3 "},
    {"AtributoEmCampoVazio", TC::tcStr, 1, 15, 1, QString(), "<C numItem=\"3\"></C>",
     "TAG:%TAGNIVEL% ID:X01/C(Campo) - Nenhum valor informado.", {}, "numItem=3"},
};

// Adds nothing to the base; it ties the table's row type to the test, so each row runs as a test
// of its own with a new writer.
class CampoTipado : public ::testing::TestWithParam<Caso> {};

// Decimals are rounded to the places of their type, halves upwards in the row shown: 0.125 gives
// 0.13. With suprimir a whole value loses its decimals, 15.0 to 15, but 15.5 keeps both as 15.50.
// The length alert quotes the value and not the text written: [1234.5] for 1234.50. A default
// DataHora counts as empty.
TEST_P(CampoTipado, TextoEAlerta) {
  const Caso& c = GetParam();
  Escritor w;
  // Options are set before the field is added, because the element's text and its alert are both
  // made inside AdicionarCampo.
  w.Opcoes().DecimalChar = QLatin1Char(c.opcoes.decimal);
  w.Opcoes().SuprimirDecimais = c.opcoes.suprimir;
  w.Opcoes().SomenteValidar = c.opcoes.somenteValidar;
  // Identifier, tag and description carry blanks on purpose; the expected lines show them trimmed.
  // The attribute text is split at the equals sign and trimmed as well: "  numItem = 3 " becomes
  // numItem="3".
  auto no = w.AdicionarCampo(c.tipo, QStringLiteral(" X01 "), QStringLiteral(" C "), static_cast<std::int16_t>(c.min),
                             static_cast<std::int16_t>(c.max), static_cast<std::int16_t>(c.ocorrencias), c.valor,
                             QStringLiteral(" Campo "), c.filtrar, u8(c.atributo));
  const QString esperado = c.xml ? u8(c.xml) : QStringLiteral("<C>") + c.valor.AsString() + QStringLiteral("</C>");
  EXPECT_EQ(Texto(w, std::move(no)).toStdString(), esperado.toStdString());
  // The whole list is joined, so an alert too many fails as surely as a missing one, and a row
  // with an empty string demands that there be none.
  EXPECT_EQ(w.ListaDeAlertas.join(u'\n').toStdString(), c.alerta);
}

// The row's nome becomes part of the test's name, so it has to be unique in the table and made of
// ASCII letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Tabela, CampoTipado, ::testing::ValuesIn(kCasos),
                         [](const auto& p) { return std::string(p.param.nome); });

// ----- CNPJ or CPF

struct CasoDocumento {
  const char* nome;
  const char* numero;
  // obrigatorio decides whether an empty number still gives an element; preencheZeros fills a
  // short number on the left, up to 11 digits for CPF and 14 for CNPJ.
  bool obrigatorio, preencheZeros;
  const char* xml;
  const char* alertas;
};

// Punctuation goes first; up to 11 digits make a CPF, 12 or more a CNPJ, and an empty required
// number a CNPJ. The check digits are tested after filling: 1000055 becomes 00001000055, whose
// digits are 6 * 10 mod 11 = 5 and then (7 + 5 * 2) * 10 mod 11 = 5, so no alert. Unfilled, it
// alerts twice: once under its own tag and once under the combined B1-B2 tag, because 7 digits fit
// neither length.
const CasoDocumento kDocumentos[] = {
    {"CPFPontuado", "111.444.777-35", true, false, "<CPF>11144477735</CPF>", ""},
    {"CPFCurtoPreenchido", "1000055", true, true, "<CPF>00001000055</CPF>", ""},
    {"CPFCurtoSemPreencher", "1000055", true, false, "<CPF>1000055</CPF>",
     "TAG:%TAGNIVEL% ID:B2/CPF(CPF) - Conteúdo inválido.\n"
     "TAG:%TAGNIVEL% ID:B1-B2/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."},
    {"VazioOpcional", "", false, true, "(nenhum)", ""},
    {"VazioObrigatorioZeros", "  ", true, true, "<CNPJ>00000000000000</CNPJ>",
     "TAG:%TAGNIVEL% ID:B1/CNPJ(CNPJ) - Conteúdo inválido."},
    {"VazioObrigatorioSemZeros", "", true, false, "<CNPJ></CNPJ>", ""},
    {"CNPJPontuado", "11.222.333/0001-81", true, false, "<CNPJ>11222333000181</CNPJ>", ""},
    {"CNPJDigitoErrado", "11222333000182", true, false, "<CNPJ>11222333000182</CNPJ>",
     "TAG:%TAGNIVEL% ID:B1/CNPJ(CNPJ) - Conteúdo inválido."},
    {"CNPJCurtoPreenchido", "222333000181", false, true, "<CNPJ>00222333000181</CNPJ>",
     "TAG:%TAGNIVEL% ID:B1/CNPJ(CNPJ) - Conteúdo inválido."},
    // A longer number is written whole with its length alerted: never a
    // different number.
    {"CNPJLongo", "112223330001810", true, true, "<CNPJ>112223330001810</CNPJ>",
     "TAG:%TAGNIVEL% ID:B1/CNPJ() - Tamanho maior que o máximo permitido [112223330001810].\n"
     "TAG:%TAGNIVEL% ID:B1/CNPJ(CNPJ) - Conteúdo inválido.\n"
     "TAG:%TAGNIVEL% ID:B1-B2/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."},
};

// A fixture apart from CampoTipado because a parameterized fixture has a single row type.
class CampoCNPJCPF : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(CampoCNPJCPF, ElementoEAlertas) {
  const CasoDocumento& c = GetParam();
  Escritor w;
  auto no = w.AdicionarCampoCNPJCPF(QStringLiteral("B1"), QStringLiteral("B2"), u8(c.numero), c.obrigatorio,
                                    c.preencheZeros);
  EXPECT_EQ(Texto(w, std::move(no)).toStdString(), c.xml);
  // The order of the alerts counts too: the field's own come before the combined CNPJ/CPF one.
  EXPECT_EQ(w.ListaDeAlertas.join(u'\n').toStdString(), c.alertas);
}

// The prefix may be the same as for the other table, since the fixture name tells the two apart.
INSTANTIATE_TEST_SUITE_P(Tabela, CampoCNPJCPF, ::testing::ValuesIn(kDocumentos),
                         [](const auto& p) { return std::string(p.param.nome); });

// ----- alerts, elements, the document's text

TEST(EscritorXml, AlertaMantemTagNivelEAplicaOPadrao) {
  Escritor w;
  // The description is trimmed before it goes into the pattern, and the full stop at the end of
  // the line comes from the pattern and not from the message.
  w.AdicionarAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("  CNPJ(MF) "),
                    u8("Conteúdo inválido"));
  // A message of blanks adds no line, which is why the list below has two entries for three calls.
  w.AdicionarAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("  "));
  // The pattern applies from here on and leaves the alert already in the list alone. %TAG% stands
  // in it twice to show that both places are filled, while %TAGNIVEL% has to stay as written
  // although it starts with the same letters.
  w.Opcoes().FormatoAlerta = QStringLiteral("[%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%|%TAG%]");
  w.AdicionarAlerta(QStringLiteral("A1"), QStringLiteral("x"), QStringLiteral("d"), QStringLiteral("m"));
  EXPECT_EQ(w.ListaDeAlertas, QStringList({u8("TAG:%TAGNIVEL% ID:HP10/CNPJ(CNPJ(MF)) - Conteúdo inválido."),
                                           QStringLiteral("[%TAGNIVEL%|A1|x|d|m|x]")}));
}

TEST(EscritorXml, OpcoesNovas) {
  Escritor w;
  // The typed-field table leans on these values: accents and repeated spaces leave the text by
  // default, and a line break becomes the single ";" given by QuebraLinha.
  const TVUVeXmlWriterOptions& o = w.Opcoes();
  EXPECT_EQ(o.DecimalChar, QLatin1Char('.'));
  EXPECT_FALSE(o.SomenteValidar);
  EXPECT_TRUE(o.RetirarEspacos);
  EXPECT_TRUE(o.RetirarAcentos);
  EXPECT_FALSE(o.IdentarXML);
  EXPECT_FALSE(o.SuprimirDecimais);
  EXPECT_EQ(o.FormatoAlerta, QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
  EXPECT_EQ(o.QuebraLinha, QStringLiteral(";"));
  EXPECT_TRUE(w.ListaDeAlertas.isEmpty());
  EXPECT_TRUE(w.PrefixoPadrao.isEmpty());
}

TEST(EscritorXml, PrefixoNosElementosESemDeclaracaoNemTagVazia) {
  Escritor w;
  // Applies to the elements AdicionarCampo creates. The root is made by CriarElemento, which is
  // given its namespace and prefix as arguments.
  w.PrefixoPadrao = QStringLiteral("n");
  auto raiz = w.CriarElemento(QStringLiteral("raiz"), QStringLiteral("urn:teste"), QStringLiteral("n"));
  // The fields are created on their own and come under the root by AppendChild, which takes
  // ownership. This one is empty but required, so it is written as a start and an end tag.
  raiz->AppendChild(w.AdicionarCampo(TC::tcStr, QStringLiteral("A"), QStringLiteral("vazio"), 1, 5, 1, QString()));
  raiz->AppendChild(w.AdicionarCampo(TC::tcInt, QStringLiteral("B"), QStringLiteral("n1"), 1, 5, 1, 12));
  w.Document().setRoot(std::move(raiz));
  // No save option is set in the test, so the missing declaration and the unshortened empty
  // element are what the writer's document does by itself.
  EXPECT_EQ(w.Document().Xml().trimmed().toStdString(),
            "<n:raiz xmlns:n=\"urn:teste\"><n:vazio></n:vazio><n:n1>12</n:n1></n:raiz>");
}

// ----- the signature skeleton

TEST(EscritorXml, AssinaturaValidaNoEsquemaXmlDsig) {
  Escritor w;
  dfe::TSignature s;
  // The URI goes into the Reference as given, so the leading # has to be part of the value
  // already.
  s.URI = QStringLiteral("#ID1101103524121122233300018155001000001234100001234601");
  // The XML-DSig schema types the digest, the signature and the certificate as base64, so the
  // three values must be well formed base64 for the schema checks below. They are not computed
  // from a signed content; the test looks at the structure.
  s.DigestValue = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
  s.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
  s.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
  w.Document().setRoot(w.GerarAssinatura(s));
  const QString xml = w.Document().Xml().trimmed();
  // The order of the elements is fixed by the schema. That of the two transforms is a matter of
  // meaning, since they are applied one after the other: the signature is taken out first and the
  // rest is canonicalized next.
  EXPECT_EQ(xml.toStdString(),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod>"
            "<Reference URI=\"#ID1101103524121122233300018155001000001234100001234601\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform></Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
            "<DigestValue>2jmj7l5rSw0yVb/vlWAYkK/YBwk=</DigestValue></Reference></SignedInfo>"
            "<SignatureValue>c2lnbmF0dXJl</SignatureValue><KeyInfo><X509Data>"
            "<X509Certificate>Y2VydGlmaWNhZG8=</X509Certificate></X509Data></KeyInfo></Signature>");
  // The same text goes through two separate checks against one schema, and both must come back
  // empty.
  EXPECT_EQ(kvtest::ErrosEsquema(xml, QStringLiteral("xmldsig-core-schema_v1.01.xsd")).join(u'\n').toStdString(), "");
  EXPECT_EQ(kvtest::ErrosXmllint(xml, QStringLiteral("xmldsig-core-schema_v1.01.xsd")).toStdString(), "");
}

TEST(EscritorXml, AssinaturaNaoTomaOPrefixoDoEscritor) {
  Escritor w;
  w.PrefixoPadrao = QStringLiteral("n");
  dfe::TSignature s;
  s.URI = QStringLiteral("#ID1");
  w.Document().setRoot(w.GerarAssinatura(s));
  // The signature declares its namespace as the default one, and the elements inside inherit it
  // just by having no prefix. An n: here would put them in another namespace or leave the prefix
  // undeclared. Just the start is compared because the other values are not set.
  EXPECT_TRUE(w.Document().Xml().startsWith(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>")));
}

}  // namespace
