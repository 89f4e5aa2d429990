// The tag reader: groups by occurrence and level, fields by tag and type,
// attributes, the stored groups, and files in their encodings.
#include "fiscal/dfe/Leitor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "apoio_dfe.h"
#include "fiscal/dfe/Excecoes.h"

namespace {

using namespace dfe;

// Item i carries cProd "P<i>", so a test can tell from the field alone which occurrence was found.
// The tag goes in first because arg() fills the lowest marker left, in all its places: "det" takes
// both %1, then the number takes both %2.
QString itens(int n, const char* tag = "det") {
  QString t = QStringLiteral("<infNFe><ide/>");
  for (int i = 1; i <= n; ++i) t += QStringLiteral("<%1 nItem=\"%2\"><prod><cProd>P%2</cProd></prod></%1>").arg(QLatin1String(tag)).arg(i);
  return t + QStringLiteral("<total/></infNFe>");
}

TEST(Leitor, ExtractsTheNthGroupWithItsAttributes) {
  TLeitor l;
  l.Arquivo = itens(5);
  EXPECT_EQ(l.rExtrai(1, "det", "", 3), QStringLiteral("<det nItem=\"3\"><prod><cProd>P3</cProd></prod></det>"));
  // rExtrai returns the group and also leaves it in Grupo, which is where rCampo reads on the next
  // line.
  EXPECT_EQ(l.Grupo, l.rExtrai(1, "det", "", 3));
  EXPECT_EQ(l.rCampo(tcStr, "cProd").AsString(), QStringLiteral("P3"));
  // Asking for item 6 of 5 is a normal miss. It must also empty Grupo, or the next rCampo would
  // still read P3 from the earlier extraction.
  EXPECT_EQ(l.rExtrai(1, "det", "", 6), QString());
  EXPECT_EQ(l.Grupo, QString());
  EXPECT_EQ(l.rCampo(tcStr, "cProd").AsString(), QString());  // an empty group reads empty
  // An item group named with its number attribute, closed by the bare name.
  EXPECT_EQ(l.rExtrai(1, "det nItem=\"1\"", "det"), QStringLiteral("<det nItem=\"1\"><prod><cProd>P1</cProd></prod></det>"));
  // A level out of range raises, unlike a tag that is not found, which gives an empty group.
  EXPECT_THROW(l.rExtrai(0, "det"), std::out_of_range);
  EXPECT_THROW(l.rExtrai(11, "det"), std::out_of_range);
}

TEST(Leitor, LevelsSearchInsideTheirParentGroup) {
  TLeitor l;
  // ICMS00 stands once inside det with CST 00 and once outside it with CST 99, so the CST shows
  // which scope was searched.
  l.Arquivo = QStringLiteral("<det><imposto><ICMS><ICMS00><CST>00</CST></ICMS00></ICMS></imposto></det>"
                             "<ICMS00><CST>99</CST></ICMS00>  \r\n");
  ASSERT_FALSE(l.rExtrai(1, "imposto").isEmpty());
  EXPECT_EQ(l.rExtrai(2, "ICMS00"), QStringLiteral("<ICMS00><CST>00</CST></ICMS00>"));
  EXPECT_EQ(l.rCampo(tcStr, "CST").AsString(), QStringLiteral("00"));
  EXPECT_EQ(l.rExtrai(2, "ICMS10"), QString());
  // Level 1 searches the whole Arquivo again, whatever was extracted before, so the second ICMS00
  // is the one outside det.
  EXPECT_EQ(l.rExtrai(1, "ICMS00", "", 2), QStringLiteral("<ICMS00><CST>99</CST></ICMS00>"));  // trailing blanks go
  // A level-2 group comes from the level-1 group extracted last.
  EXPECT_TRUE(l.rExtrai(1, "det").endsWith(QLatin1String("</imposto></det>")));
  // Arquivo has two ICMS00, but det, now the level-1 group, holds just one, so occurrence 2 does
  // not exist at this level.
  EXPECT_EQ(l.rExtrai(2, "ICMS00", "", 2), QString());
}

TEST(Leitor, GroupsWithAttributesPrefixesOrWithoutEnd) {
  TLeitor l;
  l.Arquivo = QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135\"><nProt>135</nProt>"
                             "<vItem12741 tipo=\"x\">5.10</vItem12741></infProt></protNFe>");
  // The bare name matches a start tag that has attributes, and the returned group keeps them. The
  // first 25 characters reach just past that start tag.
  EXPECT_EQ(l.rExtrai(1, "infProt").left(25), QStringLiteral("<infProt Id=\"ID135\"><nPro"));
  EXPECT_EQ(l.rCampo(tcStr, "nProt").AsString(), QStringLiteral("135"));
  EXPECT_EQ(l.rCampo(tcDe2, "vItem12741"), Valor(5.1));  // read after its start tag with attributes

  l.Arquivo = QStringLiteral("<ret><ns2:infProt><ns2:cStat>100</ns2:cStat></ns2:infProt></ret>");
  EXPECT_EQ(l.rExtrai(1, "infProt"), QString());  // prefixes are not stripped
  EXPECT_EQ(l.rExtrai(1, "ns2:infProt"), QStringLiteral("<ns2:infProt><ns2:cStat>100</ns2:cStat></ns2:infProt>"));

  // The inner b is complete; only a lacks its end tag.
  l.Arquivo = QStringLiteral("<a><b>1</b>");
  EXPECT_EQ(l.rExtrai(1, "a"), QString());  // no closing tag: no group
  EXPECT_EQ(l.Grupo, QString());
}

// Walking the items in order resumes after the previous one; any other
// order, or another text, starts from the beginning again.
TEST(Leitor, WalkingItemsGivesWhatAFreshSearchGives) {
  // The second replace turns P1 into Q1 and thereby also P10 to P19 into Q10 to Q19. Item 11
  // therefore differs between a and b while every offset and the total length stay the same.
  const QString a = itens(40), b = itens(40, "dex").replace(QLatin1String("dex"), QLatin1String("det"))
                                                  .replace(QLatin1String("P1"), QLatin1String("Q1"));
  ASSERT_EQ(a.size(), b.size());
  TLeitor walk;
  walk.Arquivo = a;
  // The order mixes steps forward, a jump (3 to 7), a repeat (8, 8), a step back (8 to 2), the
  // last item, a miss (41) and a search after that miss.
  const int ordem[] = {1, 2, 3, 7, 8, 8, 2, 40, 41, 5, 39, 40};
  for (const int i : ordem) {
    // A reader with no earlier search has no position to resume from, so its answer serves as the
    // reference.
    TLeitor novo;
    novo.Arquivo = a;
    SCOPED_TRACE(i);
    EXPECT_EQ(walk.rExtrai(1, "det", "", i), novo.rExtrai(1, "det", "", i));
  }
  // Leaves walk positioned just before item 11 of the old text, so that the next request would be
  // a plain continuation if Arquivo had not changed.
  walk.rExtrai(1, "det", "", 10);
  walk.Arquivo = b;  // same length, other text
  TLeitor novo;
  novo.Arquivo = b;
  EXPECT_EQ(walk.rExtrai(1, "det", "", 11), novo.rExtrai(1, "det", "", 11));
  EXPECT_EQ(walk.rCampo(tcStr, "cProd").AsString(), QStringLiteral("Q11"));
  // The character is already '<', so the content stays equal to b while the string is modified
  // without an assignment to Arquivo.
  walk.Arquivo.replace(0, 1, QLatin1Char('<'));  // changed in place
  EXPECT_EQ(walk.rExtrai(1, "det", "", 12), novo.rExtrai(1, "det", "", 12));
}

TEST(Leitor, FieldsByTagAndStopTag) {
  TLeitor l;
  // Grupo can be filled directly, without rExtrai. semFim has no end tag and so reads as empty.
  l.Grupo = QStringLiteral("<emit><xNome>A &amp; B</xNome><xFant><![CDATA[A &amp; B]]></xFant><IE/>"
                           "<xMun>Sao Paulo</xMun></emit><dest><CNPJ>11222333000181</CNPJ><CPF>1</CPF></dest>"
                           "<nNF>-12</nNF><vazio></vazio><semFim>5");
  struct Caso {
    // tcStr decodes entities and tcEsp returns them as written. CDATA content is not decoded even
    // for tcStr, so xFant keeps its "&amp;". Tag names match without regard to case.
    TvvnTipoCampo tipo;
    const char* tag;
    // A field counts only if it comes before the stop tag: with "dest", xMun is found and CNPJ is
    // not. A stop tag that does not occur sets no limit.
    const char* parada;
    // An absent or empty field gives the default of its type, not an error. tcInt drops the sign,
    // so -12 reads as 12, and a number that does not fit reads as 0 while tcInt64 keeps it.
    Valor esperado;
  } casos[] = {
      {tcStr, "xNome", "", "A & B"},      {tcStr, "xnome", "", "A & B"},    {tcEsp, "xNome", "", "A &amp; B"},
      {tcStr, "xFant", "", "A &amp; B"},  {tcStr, "IE", "", ""},            {tcStr, "ausente", "", ""},
      {tcStr, "CNPJ", "dest", ""},        {tcStr, "xMun", "dest", "Sao Paulo"}, {tcStr, "CNPJ", "naoha", "11222333000181"},
      {tcInt, "nNF", "", 12},             {tcInt, "vazio", "", 0},          {tcInt, "ausente", "", 0},
      {tcInt64, "CNPJ", "", std::int64_t{11222333000181}}, {tcInt, "CNPJ", "", 0},  // too big for 32 bits
      {tcStr, "semFim", "", ""},          {tcDe2, "ausente", "", 0.0},      {tcDat, "ausente", "", DataHora()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(l.rCampo(c.tipo, c.tag, c.parada), c.esperado);
  }
  // With both present the CNPJ wins; a CNPJ of blanks counts as empty and lets the CPF through.
  EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("11222333000181"));
  l.Grupo = QStringLiteral("<dest><CNPJ> </CNPJ><CPF>11144477735</CPF></dest>");
  EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("11144477735"));
}

TEST(Leitor, Decimals) {
  struct Caso {
    // The last separator is the decimal one, so "1.234,56" and "1,234.567" both read correctly.
    // Trailing rubbish spoils the whole number: "1.5x" gives 0, not 1.5.
    const char* conteudo;
    TvvnTipoCampo tipo;
    // With FloatIsIntString the text has no separator and the type sets the decimal places: "1050"
    // as tcDe2 is 1050 / 100 = 10.5, and "5" as tcDe3 is 0.005.
    bool inteiro;
    double esperado;
  } casos[] = {
      {"1.234,56", tcDe2, false, 1234.56}, {"10.50", tcDe2, false, 10.5},  {"1,234.567", tcDe3, false, 1234.567},
      {" -3,25 ", tcDe2, false, -3.25},    {"abc", tcDe2, false, 0},       {"1.5x", tcDe4, false, 0},
      {"1050", tcDe2, true, 10.5},         {"5", tcDe3, true, 0.005},      {"-1050", tcDe2, true, -10.5},
      {"12345678", tcDe10, true, 0.0012345678},
      // Spellings of no number a layout writes: what is not a number reads as 0.
      {"nan", tcDe2, false, 0},            {"-inf", tcDe2, false, 0},      {"INFINITY", tcDe4, false, 0},
      {"+NaN", tcDe3, false, 0},           {"1e400", tcDe2, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conteudo);
    TLeitor l;
    l.FloatIsIntString = c.inteiro;
    l.Grupo = QStringLiteral("<v>%1</v>").arg(QLatin1String(c.conteudo));
    EXPECT_EQ(l.rCampo(c.tipo, "v"), Valor(c.esperado));
  }
}

TEST(Leitor, DatesAndTimesInEveryForm) {
  struct Caso {
    TvvnTipoCampo tipo;
    const char* conteudo;
    // The zone offset is ignored, so 14:05:09-03:00 stays 14:05:09. Missing seconds read as 0, a
    // time alone is placed on 1899-12-30, and empty content gives an empty DataHora.
    DataHora esperado;
  } casos[] = {
      {tcDat, "2024-05-31", DataHora(2024, 5, 31)},
      {tcDatHor, "2024-05-31T14:05:09-03:00", DataHora(2024, 5, 31, 14, 5, 9)},
      {tcDatHor, "31/05/2024 14:05", DataHora(2024, 5, 31, 14, 5)},
      {tcDatHor, "31/05/2024T14:05:09", DataHora(2024, 5, 31, 14, 5, 9)},
      {tcDatHor, "31/05/202414:05:09", DataHora(2024, 5, 31, 14, 5, 9)},
      {tcHor, "14:05:09", DataHora(QDate(1899, 12, 30), QTime(14, 5, 9))},
      {tcDatCFe, "20240531", DataHora(2024, 5, 31)},
      {tcHorCFe, "140509", DataHora(QDate(1899, 12, 30), QTime(14, 5, 9))},
      {tcDatHorCFe, "20240531140509", DataHora(2024, 5, 31, 14, 5, 9)},
      {tcDatVcto, "31/05/2024", DataHora(2024, 5, 31)},
      {tcDatBol, "31052024", DataHora(2024, 5, 31)},
      {tcDat, "", DataHora()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conteudo);
    TLeitor l;
    l.Grupo = QStringLiteral("<d>%1</d>").arg(QLatin1String(c.conteudo));
    EXPECT_EQ(l.rCampo(c.tipo, "d"), Valor(c.esperado));
  }
  // Unlike numbers, which fall back to 0, a date that is filled in but impossible, malformed or
  // cut short raises.
  for (const char* ruim : {"2024-02-30", "2024-0A-31", "2024"}) {
    TLeitor l;
    l.Grupo = QStringLiteral("<d>%1</d>").arg(QLatin1String(ruim));
    EXPECT_THROW(l.rCampo(tcDat, "d"), std::invalid_argument) << ruim;
  }
  TLeitor l;
  l.Grupo = QStringLiteral("<d>2024-05-31T25:00:00</d>");
  EXPECT_THROW(l.rCampo(tcDatHor, "d"), std::invalid_argument);
}

TEST(Leitor, UnreadableTypesRaiseEvenWhenAbsent) {
  TLeitor l;
  l.Grupo = QStringLiteral("<a>true</a>");
  for (const TvvnTipoCampo t : {tcBoolStr, tcStrOrig, tcNumStr, tcDe1}) {
    try {
      l.rCampo(t, "a");
      // Reached only when rCampo returned instead of raising.
      ADD_FAILURE() << int(t);
    } catch (const EVUVeDFeException& e) {
      // The message shows the tag in capitals, although it was asked for as "a", followed by the
      // content found.
      EXPECT_EQ(e.Message(), QString::fromUtf8("Tag <A> com conteúdo inválido. true"));
    }
  }
  EXPECT_THROW(l.rCampo(tcBoolStr, "ausente"), EVUVeDFeException);
}

TEST(Leitor, Attributes) {
  TLeitor l;
  // versao occurs twice, so the value tells which element was read. c has no closing quote and
  // therefore reads as empty.
  l.Grupo = QStringLiteral("<nfeProc versao=\"9.99\"><infNFe Id=\"NFe1\" versao=\"4.00\"><x a='um &amp; dois' b=\"\" c=\"sem fim/>");
  struct Caso {
    const char* atributo;
    // The search starts at this tag; with an empty tag, or one that does not occur, it covers the
    // whole group and finds the first match, 9.99.
    const char* tag;
    const char* esperado;
  } casos[] = {
      {"versao", "infNFe", "4.00"}, {"versao", "", "9.99"},  {"Id", "infNFe", "NFe1"}, {"Id=", "", "NFe1"},
      {"a", "", "um & dois"},       {"b", "", ""},           {"c", "", ""},            {"  ", "", ""},
      {"ausente", "", ""},          {"versao", "naoha", "9.99"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.atributo);
    EXPECT_EQ(l.rAtributo(c.atributo, c.tag), QString::fromUtf8(c.esperado));
  }
  l.Grupo = QStringLiteral("<Reference URI = \"#NFe35\">");
  EXPECT_EQ(l.rAtributo("URI"), QStringLiteral("#NFe35"));  // found by the name and a blank
}

TEST(Leitor, StoredGroupsAndLastPosition) {
  TLeitor l;
  l.Arquivo = QStringLiteral("<a><b>1</b></a>");
  l.GroupRestore(false);
  EXPECT_EQ(l.Grupo, l.Arquivo);  // nothing stored: the whole text
  l.Grupo = QStringLiteral("um");
  l.GroupStore();
  l.Grupo = QStringLiteral("dois");
  l.GroupStore();
  // Cleared so that the next value can only come from the store.
  l.Grupo.clear();
  // The groups come back last in, first out. With false the group stays stored, with true it is
  // removed, which is why "dois" appears twice before "um".
  l.GroupRestore(false);
  EXPECT_EQ(l.Grupo, QStringLiteral("dois"));
  l.GroupRestore(true);
  EXPECT_EQ(l.Grupo, QStringLiteral("dois"));
  l.GroupRestore(true);
  EXPECT_EQ(l.Grupo, QStringLiteral("um"));
  // The store is empty again, so this falls back to the whole Arquivo.
  l.GroupRestore();
  EXPECT_EQ(l.Grupo, l.Arquivo);

  // Positions count from 1, which leaves 0 free to mean not found: the last "ab" starts at the
  // fifth character.
  EXPECT_EQ(TLeitor::PosLast("ab", "xabyab"), 5);
  EXPECT_EQ(TLeitor::PosLast("ab", "xyz"), 0);
}

TEST(Leitor, FilesInTheirEncodings) {
  QTemporaryDir pasta;
  const QString texto = QString::fromUtf8("<x>Ação</x>");
  struct Caso {
    const char* nome;
    // The UTF-16 bytes need their explicit length of 24, because QByteArray would otherwise stop
    // at the first zero byte.
    QByteArray bytes;
    // Loading by name turns every line end into CRLF and adds one at the end if missing, but an
    // empty file stays empty. A byte order mark is dropped, and bytes that are not valid UTF-8 are
    // read as Latin-1.
    QString esperado;
  } casos[] = {
      {"utf8", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x>A\xC3\xA7\xC3\xA3o</x>"),
       QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<x>Ação</x>\r\n")},
      {"sem declaracao", QByteArray("<x>A\xC3\xA7\xC3\xA3o</x>\r\n"), texto + "\r\n"},
      {"bom", QByteArray("\xEF\xBB\xBF<x>A\xC3\xA7\xC3\xA3o</x>\r"), texto + "\r\n"},
      {"utf16", QByteArray("\xFF\xFE<\0x\0>\0A\0\xE7\0\xE3\0o\0<\0/\0x\0>\0", 24), texto + "\r\n"},
      {"latin1", QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><x>A\xE7\xE3o</x>\n\n"),
       QString::fromUtf8("<?xml version='1.0' encoding='ISO-8859-1'?><x>Ação</x>\r\n\r\n")},
      {"utf8 invalido", QByteArray("<x>A\xE7\xE3o</x>"), texto + "\r\n"},
      {"vazio", QByteArray(), QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QFile f(pasta.filePath(QString::fromLatin1(c.nome)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closing flushes the bytes to disk before the reader opens the same file by name.
    f.close();
    TLeitor l;
    EXPECT_TRUE(l.CarregarArquivo(f.fileName()));
    EXPECT_EQ(l.Arquivo, c.esperado);
  }
  QByteArray bytes("<x>A\xC3\xA7\xC3\xA3o</x>\n");
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TLeitor l;
  EXPECT_TRUE(l.CarregarArquivo(buffer));
  // Loading from a device keeps the line ends as they are: the lone \n is not turned into CRLF.
  EXPECT_EQ(l.Arquivo, texto + "\n");
  EXPECT_THROW(l.CarregarArquivo(pasta.filePath("naoexiste.xml")), EVUVeDFeException);
}

}  // namespace
