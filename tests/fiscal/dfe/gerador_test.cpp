// The field-rule generator: what each type writes for each kind of value and
// occurrence, the alerts it lists, the group tags and their indentation, the
// CNPJ/CPF fields, and the saved file. Every element a row writes is read back
// by the tag reader to the value written.
#include "fiscal/dfe/Gerador.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>

#include "apoio_dfe.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/Leitor.h"

namespace {

using namespace dfe;

// The alert lists are compared whole, so changing a single accent in the generator's wording fails
// the rows that use that message. A size alert also quotes the value in brackets, as in kMaior + "
// [ABCDEF]".
const QString kNenhum = QStringLiteral("Nenhum valor informado");
const QString kMenor = QStringLiteral("Tamanho menor que o mínimo permitido");
const QString kMaior = QStringLiteral("Tamanho maior que o máximo permitido");
const QString kInvalido = QStringLiteral("Conteúdo inválido");

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Indented, a line ends in CR LF and a field one level deep gets three spaces; flat, nothing goes
// between the elements. The level must be back at 0 after /ide, or whatever is written next would
// start shifted.
TEST(Gerador, IdeExampleInBothIndentationModes) {
  for (const bool identar : {false, true}) {
    TGerador g;
    g.Opcoes.IdentarXML = identar;
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35, QStringLiteral("Código da UF"));
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, QStringLiteral("VENDA"));
    g.wGrupo(QStringLiteral("/ide"));
    EXPECT_EQ(g.ArquivoFormatoXML, identar ? QStringLiteral("<ide>\r\n   <cUF>35</cUF>\r\n   <natOp>VENDA</natOp>\r\n</ide>\r\n")
                                           : QStringLiteral("<ide><cUF>35</cUF><natOp>VENDA</natOp></ide>"));
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty());
    EXPECT_EQ(g.Opcoes.NivelIdentacao(), 0);
    TLeitor leitor;  // read back, indented or not
    leitor.Grupo = g.ArquivoFormatoXML;
    EXPECT_EQ(leitor.rCampo(tcInt, QStringLiteral("cUF")).AsInteger(), 35);
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("natOp")).AsString(), QStringLiteral("VENDA"));
  }
}

// What a CNPJ/CPF field wrote, as the reader's CNPJ-or-CPF read gives it back.
QString digitosEscritos(const QString& xml) {
  // Takes the text between the first '>' and the last '<'. With a CNPJ element of fourteen digits
  // these are at 5 and 20, so mid(6, 14) gives the digits. In the short empty form the '>' comes
  // after the '<', and in an empty text both are -1: either way the result is empty.
  const qsizetype ini = xml.indexOf(QLatin1Char('>'));
  const qsizetype fim = xml.lastIndexOf(QLatin1Char('<'));
  return ini >= 0 && fim > ini ? xml.mid(ini + 1, fim - ini - 1) : QString();
}

// 1234567890 has ten digits against a maximum of nine but still fits a 32-bit integer, so the size
// alert is the only one. The group is never closed, which is why the expected XML has no end tag
// and the alert names ide as the current group.
TEST(Gerador, AlertLineOfTheDefaultFormat) {
  TGerador g;
  g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
  g.wCampo(tcInt, QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, 1234567890, QStringLiteral("Numero do Documento Fiscal"));
  ASSERT_EQ(g.ListaDeAlertas.size(), 1);
  EXPECT_EQ(g.ListaDeAlertas[0], s("TAG:<ide> ID:B08/nNF(Numero do Documento Fiscal) - Tamanho maior que o máximo permitido [1234567890]."));
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<ide><nNF>1234567890</nNF>"));  // nothing is cut
}

// ---- one table: type x value x occurrence --------------------------------

struct Linha {
  TvvnTipoCampo tipo;
  // In the rows, occurrence 1 writes an element even for an empty value. 0 leaves out an empty
  // text, a zero number or a zero date, though a false Boolean is still written. -1 leaves an
  // empty text out without an alert, even with a minimum of 1.
  int min, max, ocorrencias;
  Valor valor;
  QString xml;                 // what is appended inside <g>
  QStringList alertas;         // messages, in order
  std::optional<Valor> lido;   // what the reader gives back for the element
};

const DataHora kData(2024, 5, 31);
const DataHora kDataHora(2024, 5, 31, 14, 5, 9);
// A time read alone comes back on the day 30 December 1899, so a tcHor field written from
// kDataHora must read back as kHora.
const DataHora kHora(QDate(1899, 12, 30), QTime(14, 5, 9));

// The decimal rows fix the rounding: halves go away from zero (0.125 gives 0.13, -0.125 gives
// -0.13), and 2.675 gives 2.68 although its double lies slightly below. DeBruto takes
// ten-thousandths, so DeBruto(1250) is 0.125. Sizes count digits without the separator: a minimum
// of 6 turns 1.50 into 0001.50, and 12345678901234.56 has sixteen digits, over the 15 allowed. An
// unreadable number is written as 0.00, with two decimals even for tcDe4.
QList<Linha> tabela() {
  // One such character takes two UTF-16 units, so three of them are six units but count as three:
  // a maximum of 3 passes and a maximum of 2 gives an alert. The XML gets one question mark for
  // each, while the alert quotes the original.
  const QString emoji = s("\xF0\x9F\x98\x80");
  return {
      // texts
      {tcStr, 1, 60, 1, "VENDA", "<campo>VENDA</campo>", {}, Valor("VENDA")},
      {tcStr, 1, 60, 1, "  VENDA  ", "<campo>VENDA</campo>", {}, Valor("VENDA")},
      {tcStr, 0, 60, 0, "", "", {}, {}},
      {tcStr, 1, 60, 1, "", "<campo/>", {kNenhum}, {}},
      {tcStr, 1, 60, 1, "   ", "<campo/>", {kNenhum}, {}},
      {tcStr, 0, 60, 1, Valor(), "<campo/>", {}, {}},
      {tcStr, 1, 60, -1, "", "", {}, {}},
      {tcStr, 1, 5, 1, "ABCDEF", "<campo>ABCDEF</campo>", {kMaior + " [ABCDEF]"}, Valor("ABCDEF")},
      {tcStr, 3, 5, 0, "AB", "<campo>AB</campo>", {kMenor + " [AB]"}, Valor("AB")},
      {tcStr, 1, 60, 1, "A & B <c> \"d\" 'e'", "<campo>A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39;</campo>", {},
       Valor("A & B <c> \"d\" 'e'")},
      {tcStr, 1, 60, 1, s("Pão  de   Açúcar"), "<campo>Pao de Acucar</campo>", {}, Valor("Pao de Acucar")},
      {tcStr, 1, 3, 1, emoji + emoji + emoji, "<campo>\?\?\?</campo>", {}, Valor("???")},  // sizes in code points
      {tcStr, 1, 2, 1, emoji + emoji + emoji, "<campo>\?\?\?</campo>", {kMaior + " [" + emoji + emoji + emoji + "]"}, Valor("???")},
      {tcStr, 1, 60, 1, 35, "<campo>35</campo>", {}, Valor("35")},
      {tcStr, 1, 60, 1, 0.1, "<campo>0.1</campo>", {}, Valor("0.1")},
      {tcStr, 1, 60, 1, Currency::DeBruto(15000), "<campo>1.5</campo>", {}, Valor("1.5")},
      {tcStrOrig, 0, 5, 1, "  a  b  ", "<campo>a b</campo>", {kMaior + " [  a  b  ]"}, {}},
      {tcNumStr, 4, 4, 1, 12, "<campo>0012</campo>", {}, {}},
      {tcNumStr, 4, 4, 0, "", "", {}, {}},
      {tcEsp, 1, 10, 1, "0123", "<campo>0123</campo>", {}, Valor("0123")},
      {tcEsp, 1, 10, 1, "12.3", "<campo>12.3</campo>", {kInvalido}, Valor("12.3")},
      {tcEsp, 14, 14, 0, "", "", {}, {}},
      {tcEsp, 14, 14, 1, "", "<campo/>", {kInvalido, kNenhum}, {}},
      // integers
      {tcInt, 2, 2, 1, 35, "<campo>35</campo>", {}, Valor(35)},
      {tcInt, 1, 9, 1, 0, "<campo>0</campo>", {}, Valor(0)},
      {tcInt, 1, 9, 0, 0, "", {}, {}},
      {tcInt, 3, 9, 0, 7, "<campo>007</campo>", {}, Valor(7)},
      {tcInt, 1, 9, 1, "42", "<campo>42</campo>", {}, Valor(42)},
      {tcInt, 1, 9, 1, "abc", "<campo>0</campo>", {kInvalido + " [abc]"}, Valor(0)},
      {tcInt, 1, 9, 0, "abc", "", {kInvalido + " [abc]"}, {}},
      {tcInt, 1, 9, 1, "", "<campo>0</campo>", {}, Valor(0)},
      {tcInt, 1, 9, 1, 3.0, "<campo>3</campo>", {}, Valor(3)},
      {tcInt, 1, 9, 1, 3.5, "<campo>0</campo>", {kInvalido + " [3.5]"}, Valor(0)},
      {tcInt, 1, 15, 1, std::int64_t{5000000000}, "<campo>0</campo>", {kInvalido + " [5000000000]"}, Valor(0)},
      {tcInt64, 1, 15, 1, std::int64_t{5000000000}, "<campo>5000000000</campo>", {}, Valor(std::int64_t{5000000000})},
      {tcInt, 1, 9, 1, true, "<campo>0</campo>", {kInvalido + " [True]"}, Valor(0)},
      // decimals
      {tcDe2, 1, 15, 1, 0.125, "<campo>0.13</campo>", {}, Valor(0.13)},
      {tcDe2, 1, 15, 1, -0.125, "<campo>-0.13</campo>", {}, Valor(-0.13)},
      {tcDe2, 1, 15, 1, 2.675, "<campo>2.68</campo>", {}, Valor(2.68)},
      {tcDe2, 1, 15, 1, 1234567.5, "<campo>1234567.50</campo>", {}, Valor(1234567.5)},
      {tcDe2, 1, 15, 1, Currency::DeBruto(1250), "<campo>0.13</campo>", {}, Valor(0.13)},
      {tcDe2, 1, 15, 1, Currency::DeBruto(-1250), "<campo>-0.13</campo>", {}, Valor(-0.13)},
      {tcDe2, 1, 15, 1, 5, "<campo>5.00</campo>", {}, Valor(5.0)},
      {tcDe2, 1, 15, 1, "12,5", "<campo>12.50</campo>", {}, Valor(12.5)},
      {tcDe2, 1, 15, 1, 1234567890123.45, "<campo>1234567890123.45</campo>", {}, Valor(1234567890123.45)},
      {tcDe2, 1, 15, 1, Currency::DeBruto(123456789012345600), "<campo>12345678901234.56</campo>",
       {kMaior + " [12345678901234.56]"}, Valor(12345678901234.56)},
      {tcDe2, 6, 15, 1, 1.5, "<campo>0001.50</campo>", {}, Valor(1.5)},
      {tcDe2, 1, 15, 0, 0.0, "", {}, {}},
      {tcDe2, 1, 15, 1, 0.0, "<campo>0.00</campo>", {}, Valor(0.0)},
      {tcDe2, 1, 15, 0, Currency(), "", {}, {}},
      {tcDe2, 1, 15, 1, "abc", "<campo>0.00</campo>", {kInvalido + " [abc]"}, Valor(0.0)},
      {tcDe4, 1, 15, 1, "abc", "<campo>0.00</campo>", {kInvalido + " [abc]"}, Valor(0.0)},
      {tcDe4, 1, 15, 1, "", "<campo>0.00</campo>", {}, Valor(0.0)},
      {tcDe1, 1, 15, 1, 2.25, "<campo>2.3</campo>", {}, {}},
      {tcDe3, 1, 15, 1, 1.0, "<campo>1.000</campo>", {}, Valor(1.0)},
      {tcDe4, 1, 15, 1, Currency::DeBruto(-1), "<campo>-0.0001</campo>", {}, Valor(-0.0001)},
      {tcDe6, 1, 15, 1, Currency::DeBruto(12345), "<campo>1.234500</campo>", {}, Valor(1.2345)},
      {tcDe8, 1, 15, 1, 0.123456785, "<campo>0.12345679</campo>", {}, Valor(0.12345679)},
      {tcDe10, 1, 15, 1, 1.0 / 3.0, "<campo>0.3333333333</campo>", {}, Valor(0.3333333333)},
      // dates and times
      {tcDat, 10, 10, 1, kData, "<campo>2024-05-31</campo>", {}, Valor(kData)},
      {tcDat, 10, 10, 1, "31/05/2024", "<campo>2024-05-31</campo>", {}, Valor(kData)},
      {tcDat, 10, 10, 1, DataHora(), "<campo/>", {kNenhum}, {}},
      {tcDat, 0, 10, 1, DataHora(), "<campo/>", {}, {}},
      {tcDat, 10, 10, 0, DataHora(), "", {}, {}},
      {tcDat, 10, 10, 0, Valor(), "", {}, {}},
      {tcDatHor, 19, 19, 1, kDataHora, "<campo>2024-05-31T14:05:09</campo>", {}, Valor(kDataHora)},
      {tcHor, 8, 8, 1, kDataHora, "<campo>14:05:09</campo>", {}, Valor(kHora)},
      {tcHor, 8, 8, 0, kData, "", {}, {}},
      {tcDatCFe, 8, 8, 1, kDataHora, "<campo>20240531</campo>", {}, Valor(kData)},
      {tcHorCFe, 6, 6, 1, kDataHora, "<campo>140509</campo>", {}, Valor(kHora)},
      {tcDatHorCFe, 14, 14, 1, kDataHora, "<campo>20240531140509</campo>", {}, Valor(kDataHora)},
      {tcDatVcto, 10, 10, 1, kData, "<campo>31/05/2024</campo>", {}, Valor(kData)},
      {tcDatBol, 8, 8, 1, kData, "<campo>31052024</campo>", {}, Valor(kData)},
      // Booleans
      {tcBoolStr, 4, 5, 1, true, "<campo>true</campo>", {}, {}},
      {tcBoolStr, 4, 5, 0, false, "<campo>false</campo>", {}, {}},
      {tcBoolStr, 4, 5, 1, "talvez", "<campo>false</campo>", {kInvalido + " [talvez]"}, {}},
  };
}

// Runs each row under two alert formats: %MSG% gives the bare messages, and the default wraps the
// same messages in group, id, name and description. The XML must not depend on the format.
TEST(Gerador, TypeValueAndOccurrenceTable) {
  const QString formatos[] = {QStringLiteral("%MSG%"), kFormatoAlertaPadrao};
  for (const QString& formato : formatos) {
    for (const Linha& l : tabela()) {
      SCOPED_TRACE(testing::Message() << "type " << int(l.tipo) << " occ " << l.ocorrencias << " value \""
                                      << l.valor.AsString().toStdString() << "\" format " << formato.toStdString());
      TGerador g;
      g.Opcoes.FormatoAlerta = formato;
      g.wGrupo(QStringLiteral("g"));
      // The casts narrow the row's int to 16 bits, so a limit in the table has to stay within
      // 32767.
      g.wCampo(l.tipo, QStringLiteral("Z01"), QStringLiteral("campo"), static_cast<std::int16_t>(l.min),
               static_cast<std::int16_t>(l.max), static_cast<std::int16_t>(l.ocorrencias), l.valor,
               QStringLiteral("Campo de teste"));
      g.wGrupo(QStringLiteral("/g"));
      EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<g>") + l.xml + QStringLiteral("</g>"));
      QStringList esperados = l.alertas;
      if (formato == kFormatoAlertaPadrao) {
        for (QString& a : esperados) a = QStringLiteral("TAG:<g> ID:Z01/campo(Campo de teste) - ") + a + QLatin1Char('.');
      }
      EXPECT_EQ(g.ListaDeAlertas, esperados);

      // One read per row is enough because both runs must give the same XML. The element is read
      // with the type that wrote it: 31/05/2024 as tcDatVcto and 31052024 as tcDatBol both have to
      // give kData.
      if (l.lido && formato == kFormatoAlertaPadrao) {
        TLeitor leitor;
        leitor.Grupo = g.ArquivoFormatoXML;
        EXPECT_EQ(leitor.rCampo(l.tipo, QStringLiteral("campo")), *l.lido);
      }
    }
  }
}

// A day that does not exist and an integer given as a date raise out of wCampo, unlike an
// unreadable number, which becomes 0 and an alert. A writer that passes dates as text must be
// ready for the exception.
TEST(Gerador, UnreadableDateRaisesToTheWriter) {
  TGerador g;
  EXPECT_THROW(g.wCampo(tcDat, "B09", "dEmi", 10, 10, 1, "31/02/2024"), std::invalid_argument);
  EXPECT_THROW(g.wCampo(tcDatHor, "B09", "dhEmi", 19, 19, 1, 5), std::invalid_argument);
}

// ---- options ---------------------------------------------------------------

TEST(Gerador, DecimalOptions) {
  struct Caso {
    QChar separador;
    // When set, decimals that are all zero go together with the separator: 5.00 becomes 5, but
    // 5.25 stays. The minimum size applies to what is left, so 7 with a minimum of 3 gives 007.
    bool suprimir;
    Valor valor;
    int min;
    const char* xml;
  } casos[] = {
      {',', false, 0.125, 1, "<v>0,13</v>"},    {'.', true, 5.0, 1, "<v>5</v>"},
      {'.', true, 5.25, 1, "<v>5.25</v>"},      {'.', true, -3.0, 1, "<v>-3</v>"},
      {'.', true, Currency::DeInteiro(7), 3, "<v>007</v>"}, {',', true, Currency::DeBruto(12500), 1, "<v>1,25</v>"},
      {',', false, "abc", 1, "<v>0,00</v>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    TGerador g;
    g.Opcoes.DecimalChar = c.separador;
    g.Opcoes.SuprimirDecimais = c.suprimir;
    g.wCampo(tcDe2, "W01", "v", static_cast<std::int16_t>(c.min), 15, 1, c.valor);
    EXPECT_EQ(g.ArquivoFormatoXML, QString::fromLatin1(c.xml));
  }
}

TEST(Gerador, TextOptionsAndEmptyForms) {
  TGerador g;
  // With this and the next option off, the accents and the double space survive; the table's "Pao
  // de Acucar" row shows what the defaults do to them.
  g.Opcoes.RetirarAcentos = false;
  g.Opcoes.RetirarEspacos = false;
  // The CR LF pair counts as one break and gives a single semicolon.
  g.Opcoes.QuebraLinha = QStringLiteral(";");
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  g.wCampo(tcStr, "Z01", "a", 1, 60, 1, s("Ação  feita\r\nLinha 2"));
  g.wCampo(tcStr, "Z02", "b", 0, 60, 1, "", "", true, "Id=\"x1\"");
  // The false turns escaping off and the ampersand goes out raw, so the caller must hand over text
  // already fit for XML.
  g.wCampo(tcStr, "Z03", "c", 0, 60, 1, "A & B", "", false);
  g.wCampo(tcStr, "Z04", "d", 0, 60, 1, "X", "", true, "  nItem=\"1\"  ");
  EXPECT_EQ(g.ArquivoFormatoXML, s("<a>Ação  feita;Linha 2</a><b Id=\"x1\"></b><c>A & B</c><d nItem=\"1\">X</d>"));

  TGerador curto;
  curto.wCampo(tcStr, "Z02", "b", 0, 60, 1, "", "", true, "Id=\"x1\"");
  EXPECT_EQ(curto.ArquivoFormatoXML, QStringLiteral("<b Id=\"x1\"/>"));
}

// Fields are still checked when only validating: the empty xNome gives its alert, "Loja" is within
// 2 to 60 and gives none, and neither reaches the XML.
TEST(Gerador, OnlyValidatingWritesGroupsButNoFields) {
  TGerador g;
  g.Opcoes.SomenteValidar = true;
  g.Opcoes.FormatoAlerta = QStringLiteral("%MSG%");
  g.wGrupo("emit", "C01");
  g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "");
  g.wCampo(tcStr, "C04", "xFant", 2, 60, 1, "Loja");
  g.wGrupo("/emit");
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<emit></emit>"));
  EXPECT_EQ(g.ListaDeAlertas, QStringList{kNenhum});
}

TEST(Gerador, IndentationFollowsTheOpenGroups) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  // The prolog has no end tag. Written with false as the third argument it leaves the level alone,
  // so the next group starts at column 0.
  g.wGrupo(R"(?xml version="1.0" encoding="UTF-8"?)", "", false);
  g.wGrupo("a");
  g.wGrupo("b");
  // Two groups are open here, so the field line starts with six spaces; the end tag of b then
  // drops to three and that of a to none.
  g.wCampo(tcStr, "X", "c", 1, 9, 1, "v");
  g.wGrupo("/b");
  g.wGrupo("/a");
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n   <b>\r\n      "
                                                "<c>v</c>\r\n   </b>\r\n</a>\r\n"));

  TGerador l;
  l.Opcoes.IdentarXML = true;
  l.Opcoes.TamanhoIdentacao = 1;
  // Self-closing elements go in as start tags; the listed ones give the level back.
  l.FIgnorarTagIdentacao = QStringLiteral("|Metodo|/a|");
  l.wGrupo("a");
  l.wGrupo(R"(Canon Algorithm="x"/)");
  l.wGrupo(R"(Metodo Algorithm="y"/)");
  l.wGrupo("/a");
  EXPECT_EQ(l.ArquivoFormatoXML,
            QStringLiteral("<a>\r\n <Canon Algorithm=\"x\"/>\r\n <Metodo Algorithm=\"y\"/>\r\n</a>\r\n"));
  // Back at 0 although two elements went in without an end-tag call; a level kept by either would
  // shift whatever is written next.
  EXPECT_EQ(l.Opcoes.NivelIdentacao(), 0);
}

TEST(Gerador, GroupPathOfTheAlerts) {
  TGerador g;
  // Tags that begin with one of these entries stay out of the path: the entry "infNFe versao"
  // matches that tag with its attribute values. The det group is not listed, so it is shown,
  // attribute included.
  g.FIgnorarTagNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
  g.Opcoes.FormatoAlerta = QStringLiteral("%TAGNIVEL%");
  // Reads the current path by adding an alert, whose text is the path alone under this format, and
  // taking it off again. The message must not be blank: a blank one adds no line, and takeLast
  // would have nothing to take.
  auto caminho = [&g](const char* tag) {
    g.wAlerta("", tag, "", "x");
    return g.ListaDeAlertas.takeLast();
  };
  g.wGrupo(R"(?xml version="1.0" encoding="UTF-8"?)", "", false);
  g.wGrupo(R"(NFe xmlns="http://www.portalfiscal.inf.br/nfe")");
  g.wGrupo(R"(infNFe versao="4.00" Id="NFe1")");
  g.wGrupo("ide");
  g.wGrupo("NFref");
  EXPECT_EQ(caminho("refNFe"), QStringLiteral("<ide><NFref>"));
  g.wGrupo("/NFref");
  g.wGrupo("/ide");
  EXPECT_EQ(caminho("x"), QString());
  g.wGrupo(R"(det nItem="1")");
  g.wGrupo("prod");
  g.wGrupo("imposto");
  EXPECT_EQ(caminho("x"), QStringLiteral("<det nItem=\"1\"><prod><imposto>"));
  g.wGrupo("/det");  // ends the item whatever is still open in it
  EXPECT_EQ(caminho("x"), QString());
  g.wGrupo(R"(obsCont xCampo="a")");
  EXPECT_EQ(caminho("x"), QString());
  g.wGrupo("/obsCont");
  // A group opened with an attribute leaves the path at its end tag.
  g.wGrupo("cana");
  g.wGrupo(R"(forDia dia="1")");
  EXPECT_EQ(caminho("x"), QStringLiteral("<cana><forDia dia=\"1\">"));
  g.wGrupo("/forDia");
  g.wGrupo(R"(forDia dia="2")");
  g.wGrupo("/forDia");
  // An entry left behind by either round of forDia, with its different attribute, would show here.
  EXPECT_EQ(caminho("x"), QStringLiteral("<cana>"));
  g.wGrupo("/cana");
  EXPECT_EQ(caminho("x"), QString());

  TGerador p;
  // The prefix goes on start tags, end tags and field tags alike. The path must still end up
  // empty, so closing a group has to work with the prefix set.
  p.Prefixo = QStringLiteral("ns2:");
  p.wGrupo("a");
  p.wCampo(tcInt, "X", "n", 1, 2, 1, 1);
  p.wGrupo("/a");
  EXPECT_EQ(p.ArquivoFormatoXML, QStringLiteral("<ns2:a><ns2:n>1</ns2:n></ns2:a>"));
  EXPECT_EQ(p.TagNivel(), QString());
}

TEST(Gerador, AlertTemplateReplacesEveryPlaceholder) {
  TGerador g;
  g.Opcoes.FormatoAlerta = QStringLiteral("%ID%|%TAG%|%DESCRICAO%|%MSG%|%ID%");
  g.wAlerta("E02", "CNPJ", "  CNPJ do destinatario  ", "Conteúdo inválido");
  g.wAlerta("E02", "CNPJ", "x", "   ");  // blank: no line
  EXPECT_EQ(g.ListaDeAlertas, QStringList{s("E02|CNPJ|CNPJ do destinatario|Conteúdo inválido|E02")});
  // Appended as it stands, without the escaping that wCampo does by default.
  g.wTexto(QStringLiteral("<pronto>&</pronto>"));
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<pronto>&</pronto>"));
}

// ---- CNPJ and CPF ------------------------------------------------------------

TEST(Gerador, CnpjOrCpfByTheNumberOfDigits) {
  struct Caso {
    const char* numero;
    // With zeros the digits are filled on the left to fourteen or eleven: the thirteen digits
    // 1222333000128 become a CNPJ starting with 0, and the ten digits 1234567890 become the CPF
    // 01234567890. Without it a short number is written as given and draws two alerts. An empty
    // optional number writes nothing; an empty required one falls to the CNPJ tag.
    bool obrigatorio, zeros;
    const char* xml;
    QStringList alertas;
  } casos[] = {
      {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
      {"111.444.777-35", true, true, "<CPF>11144477735</CPF>", {}},
      {"1222333000128", true, true, "<CNPJ>01222333000128</CNPJ>", {}},
      {"1234567890", false, true, "<CPF>01234567890</CPF>", {}},
      {"", false, true, "", {}},
      {"", true, false, "<CNPJ/>", {}},
      {"", true, true, "<CNPJ>00000000000000</CNPJ>", {s("C02/CNPJ(CNPJ) - Conteúdo inválido")}},
      {"11222333000182", true, true, "<CNPJ>11222333000182</CNPJ>", {s("C02/CNPJ(CNPJ) - Conteúdo inválido")}},
      {"1222333000128", true, false, "<CNPJ>1222333000128</CNPJ>",
       {s("C02/CNPJ(CNPJ) - Conteúdo inválido"), s("C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido")}},
      {"1234567", false, false, "<CPF>1234567</CPF>",
       {s("C02a/CPF(CPF) - Conteúdo inválido"), s("C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido")}},
      // A longer number is written whole, not cut to another number.
      {"112223330001810", true, true, "<CNPJ>112223330001810</CNPJ>",
       {s("C02/CNPJ() - Tamanho maior que o máximo permitido [112223330001810]"), s("C02/CNPJ(CNPJ) - Conteúdo inválido"),
        s("C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    TGerador g;
    g.Opcoes.FormatoAlerta = QStringLiteral("%ID%/%TAG%(%DESCRICAO%) - %MSG%");
    // An alert on the number carries the id of the tag chosen; the one for a wrong count of digits
    // carries both ids, as C02-C02a.
    g.wCampoCNPJCPF("C02", "C02a", QString::fromLatin1(c.numero), c.obrigatorio, c.zeros);
    EXPECT_EQ(g.ArquivoFormatoXML, QString::fromLatin1(c.xml));
    EXPECT_EQ(g.ListaDeAlertas, c.alertas);
    TLeitor leitor;
    leitor.Grupo = g.ArquivoFormatoXML;
    // Compared with the digits in the XML rather than with the input, because punctuation is
    // dropped and zeros may have been added.
    EXPECT_EQ(leitor.rCampoCNPJCPF(), digitosEscritos(g.ArquivoFormatoXML));
  }
}

TEST(Gerador, CnpjAndCpfOfAPartyByCountry) {
  struct Caso {
    bool cpf;
    const char* numero;
    // With 1058 the number is checked and written. With 1600 the element is written empty and
    // without alerts, both for "123" as a required CNPJ and for an empty optional CPF.
    int pais;
    // Under 1058 an empty optional number writes nothing. An empty required CNPJ writes the empty
    // element and lists three alerts, the invalid one before and after the missing one, compared
    // in that order.
    bool obrigatorio;
    const char* xml;
    QStringList alertas;
  } casos[] = {
      {false, "11.222.333/0001-81", 1058, true, "<CNPJ>11222333000181</CNPJ>", {}},
      {false, "", 1058, false, "", {}},  // an empty optional number is no fault
      {false, "11222333000182", 1058, false, "<CNPJ>11222333000182</CNPJ>", {s("B17/CNPJ(CNPJ(MF)) - Conteúdo inválido")}},
      {false, "", 1058, true, "<CNPJ/>",
       {s("B17/CNPJ(CNPJ(MF)) - Conteúdo inválido"), s("B17/CNPJ(CNPJ(MF)) - Nenhum valor informado"),
        s("B17/CNPJ(CNPJ(MF)) - Conteúdo inválido")}},
      {false, "123", 1600, true, "<CNPJ/>", {}},
      {true, "111.444.777-35", 1058, true, "<CPF>11144477735</CPF>", {}},
      {true, "", 1058, false, "", {}},
      {true, "11144477736", 1058, false, "<CPF>11144477736</CPF>", {s("B17/CPF(CPF) - Conteúdo inválido")}},
      {true, "", 1600, false, "<CPF/>", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    TGerador g;
    g.Opcoes.FormatoAlerta = QStringLiteral("%ID%/%TAG%(%DESCRICAO%) - %MSG%");
    if (c.cpf) g.wCampoCPF("B17", QString::fromLatin1(c.numero), c.pais, c.obrigatorio);
    else g.wCampoCNPJ("B17", QString::fromLatin1(c.numero), c.pais, c.obrigatorio);
    EXPECT_EQ(g.ArquivoFormatoXML, QString::fromLatin1(c.xml));
    EXPECT_EQ(g.ListaDeAlertas, c.alertas);
    TLeitor leitor;
    leitor.Grupo = g.ArquivoFormatoXML;
    EXPECT_EQ(leitor.rCampoCNPJCPF(), digitosEscritos(g.ArquivoFormatoXML));
  }
}

// ---- the saved file --------------------------------------------------------

TEST(Gerador, SavedXmlIsUtf8AndTxtIsWindows1252) {
  QTemporaryDir pasta;
  TGerador g;
  g.ArquivoFormatoXML = s("<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>Ação €</x>");
  g.LayoutArquivoTXT = {s("<X>A|Ação|")};
  // The record enters the TXT form when its group id is opened, and gtAjustarRegistros then strips
  // the id marker. Without this call there would be no record to save.
  g.gtNivel("X");
  g.gtAjustarRegistros("");
  const QString xml = pasta.filePath("nota.xml"), txt = pasta.filePath("nota.txt");
  EXPECT_TRUE(g.SalvarArquivo(xml, fgXML));
  EXPECT_TRUE(g.SalvarArquivo(txt, fgTXT));
  QFile fx(xml), ft(txt);
  ASSERT_TRUE(fx.open(QIODevice::ReadOnly));
  ASSERT_TRUE(ft.open(QIODevice::ReadOnly));
  // Saving adds a CR LF that the form did not have. In the literal the letter o ends the hex
  // escape before it; a letter from a to f there would be taken into the escape.
  EXPECT_EQ(fx.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>A\xC3\xA7\xC3\xA3o \xE2\x82\xAC</x>\r\n"));
  EXPECT_EQ(ft.readAll(), QByteArray("A|A\xE7\xE3o|\r\n\r\n"));  // the closed record, then the file's line break

  TLeitor leitor;  // and the reader takes it back as written
  leitor.CarregarArquivo(xml);
  EXPECT_EQ(leitor.Arquivo, g.ArquivoFormatoXML + QStringLiteral("\r\n"));

  // The missing folder gives an exception, so a caller cannot rely on the returned value alone to
  // notice a failed save.
  EXPECT_THROW(g.SalvarArquivo(pasta.filePath("nao/existe/nota.xml")), EVUVeDFeException);
}

}  // namespace
