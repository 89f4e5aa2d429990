// The CF-e reader: the device's signed CF-e read back into the model it was
// written from and written again byte for byte, the application's text read
// into a prepared document, and the reader's substring rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "apoio_cfe.h"
#include "fiscal/sat/CFeR.h"
#include "platform/text/Cp1252.h"

using namespace cfeteste;
using namespace vvnCFe;

namespace {

// The digits repeat fields of the device's document in order: cUF 35, year and month 2405, the
// issuer's CNPJ 11222333000181, modelo 59, nserieSAT 900004019, nCFe 000123, cNF 456789 and cDV 7.
// Change one of them in the test data and this key has to follow.
const QString kChave = QStringLiteral("35240511222333000181599000040190001234567897");

struct CasoIdaVolta {
  Documento documento;
  std::int64_t versao;
};

std::vector<CasoIdaVolta> CasosIdaVolta() {
  std::vector<CasoIdaVolta> casos;
  for (const Documento& d : kDocumentos)
    for (const std::int64_t v : kVersoes) casos.push_back({d, v});
  return casos;
}

class IdaVoltaCFe : public ::testing::TestWithParam<CasoIdaVolta> {};

// Equality of the models shows that nothing was lost in reading, and equality of the bytes shows
// that nothing the writer uses was read in another form. Either check alone could miss a field:
// one that == skips, or one that is not written.
TEST_P(IdaVoltaCFe, TheDevicesCFeReadsIntoTheModelAndWritesBackByteForByte) {
  const CasoIdaVolta& c = GetParam();
  TCFe escrito;
  c.documento.preencher(escrito, c.versao);
  PreencherDispositivo(escrito);
  const QByteArray xml = escrito.GerarXML(false);

  // Into a document that held another sale: only the text's sale remains.
  TCFe lido;
  PreencherVendaNormal(lido, v010);
  lido.Emit.xNome = QStringLiteral("Outro emitente");
  // The writer's options belong to the document and are not in the text, so lido has to be told by
  // itself to keep accents; the second text must have those of the first.
  lido.RetirarAcentos = false;
  lido.SetXMLString(xml);
  EXPECT_TRUE(lido == escrito);
  EXPECT_EQ(lido.XMLOriginal(), xml);
  EXPECT_EQ(lido.Det.Count(), escrito.Det.Count());
  EXPECT_EQ(lido.infCFe.ID, kChave);
  EXPECT_EQ(lido.signature.URI, QStringLiteral("#CFe") + kChave);
  EXPECT_EQ(lido.GerarXML(false), xml);

  // KV_CORPUS_CFE=<folder> keeps each text there: the fuzz driver's seeds.
  if (const QString pasta = qEnvironmentVariable("KV_CORPUS_CFE"); !pasta.isEmpty()) {
    QFile f(QDir(pasta).filePath(QStringLiteral("%1_%2.xml").arg(QString::fromLatin1(c.documento.nome)).arg(c.versao)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
  }
}

// The version has to be in the name: the same kind of sale comes back once for each version, and
// GoogleTest does not accept duplicate names.
INSTANTIATE_TEST_SUITE_P(Vendas, IdaVoltaCFe, ::testing::ValuesIn(CasosIdaVolta()), [](const auto& caso) {
  return std::string(caso.param.documento.nome) + "_" + std::to_string(caso.param.versao);
});

// ------------------------------------------------------------------ the application's text

QByteArray TextoAplicacao(void (*preencher)(TCFe&, std::int64_t), std::int64_t versao) {
  TCFe doc;
  preencher(doc, versao);
  return doc.GerarXML(true);
}

// Absence has two meanings here. The issuer's name and address are missing from the application's
// text and stay as they were, while the fields that the device assigns are read as zero or empty
// when their tags are missing.
TEST(LeitorCFe, TheApplicationsTextKeepsWhatItLacksAndZeroesTheDevicesFields) {
  TCFe doc;
  PreencherCabecalho(doc, v008);
  PreencherDispositivo(doc);  // a document the component prepared and a sale left behind
  // A copy, not a reference: reading changes doc.Emit, and the checks need its state from before.
  const TEmit emitente = doc.Emit;
  doc.ide.tpAmb = dfe::taHomologacao;

  doc.SetXMLString(TextoAplicacao(PreencherVendaSimples, v008));
  EXPECT_EQ(doc.Emit.xNome, emitente.xNome);
  EXPECT_EQ(doc.Emit.xFant, emitente.xFant);
  EXPECT_EQ(doc.Emit.EnderEmit, emitente.EnderEmit);
  EXPECT_EQ(doc.Emit.CNPJ, emitente.CNPJ);
  EXPECT_EQ(doc.ide.cUF, 0);
  EXPECT_EQ(doc.ide.nCFe, 0);
  EXPECT_EQ(doc.ide.nserieSAT, 0);
  EXPECT_TRUE(doc.ide.dhEmi.EhZero());
  // The application's text has no tpAmb, and the reader takes that as taProducao even though the
  // document stood at taHomologacao. Whoever needs the other environment sets it after reading.
  EXPECT_EQ(doc.ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(doc.ide.numeroCaixa, 1);
  EXPECT_TRUE(doc.infCFe.ID.isEmpty()) << "the Id is always taken, absent or not";
  EXPECT_EQ(doc.infCFe.versao, C("0.08"));
  EXPECT_EQ(doc.Det.Count(), 2);
  EXPECT_EQ(doc.Pagto.Count(), 2);

  // Another application text adds its items and payments to those there.
  doc.SetXMLString(TextoAplicacao(PreencherVendaSimples, v008));
  EXPECT_EQ(doc.Det.Count(), 4);
  EXPECT_EQ(doc.Pagto.Count(), 4);
  // Item numbers come from the text and are not continued: 2 items plus 2 make 4, and the last is
  // again number 2. A caller who wants just the new sale empties the lists first, as ClearSessao()
  // does.
  EXPECT_EQ(doc.Det.Items(3).nItem, 2);
}

// What decides is the versao the document has before reading, not the versaoDadosEnt of the text.
// The same 0.10 text gives CEST, cAut and obsFisco to a document at 0.10 and withholds them from
// one at 0 or 0.07.
TEST(LeitorCFe, AFreshDocumentReadsNoFieldOfALaterLayout) {
  QByteArray xml = TextoAplicacao(PreencherVendaSimples, v010);
  // The group is spliced in by hand because the writer puts no obsFisco into the application's
  // text.
  xml.replace("</infCFe>", "<obsFisco xCampo=\"a\"><xTexto>b</xTexto></obsFisco></infCFe>");
  // Without this guard, a sample sale that had lost these tags would let the rows that expect
  // empty fields pass for the wrong reason.
  ASSERT_TRUE(xml.contains("<CEST>1706200</CEST>") && xml.contains("<cAut>A12345</cAut>"));
  struct Caso {
    const char* versao;  // of the document before reading
    bool lidos;
  };
  for (const Caso& c : {Caso{"0", false}, Caso{"0.07", false}, Caso{"0.10", true}}) {
    TCFe doc;
    doc.infCFe.versao = C(c.versao);
    doc.SetXMLString(xml);
    EXPECT_EQ(doc.infCFe.versaoDadosEnt, C("0.10"));
    EXPECT_EQ(doc.Det.Items(0).Prod.CEST.isEmpty(), !c.lidos) << c.versao;
    EXPECT_EQ(doc.Pagto.Items(1).cAut.isEmpty(), !c.lidos) << c.versao;
    EXPECT_EQ(doc.obsFisco.Count(), c.lidos ? 1 : 0) << c.versao;
  }
}

// ------------------------------------------------------------------ substring rules

QByteArray TextoDispositivo(void (*preencher)(TCFe&, std::int64_t), std::int64_t versao) {
  TCFe doc;
  preencher(doc, versao);
  PreencherDispositivo(doc);
  return doc.GerarXML(false);
}

// The ID keeps the digits alone, so "CFECFe" before them gives the same key as no prefix at all.
// The signature's URI is not reduced that way: it keeps "#CFe", since it has to match the
// reference as written.
TEST(LeitorCFe, TheKeyIsTheIdsDigitsAndTheReferenceKeepsItsHash) {
  for (const char* id : {"CFe", "cfe", "CFECFe", ""}) {
    QByteArray xml = TextoDispositivo(PreencherVendaCombustivel, v009);
    xml.replace("Id=\"CFe", "Id=\"" + QByteArray(id));
    TCFe doc;
    doc.SetXMLString(xml);
    EXPECT_EQ(doc.infCFe.ID, kChave) << id;
    EXPECT_EQ(doc.signature.URI, QStringLiteral("#CFe") + kChave);
    EXPECT_EQ(doc.signature.Digest, dfe::dgstSHA256);
  }
}

TEST(LeitorCFe, SingleQuotedAttributesGiveTheItemNumbers) {
  QByteArray xml = TextoDispositivo(PreencherVendaNormal, v008);
  // This must come before the quotes are swapped, as its pattern has double quotes. The two-digit
  // 14 shows that the number is read up to the closing quote and not as one digit.
  xml.replace("nItem=\"4\"", "nItem=\"14\"");
  xml.replace('"', '\'');
  ASSERT_TRUE(xml.contains("versao='0.08'"));
  TCFe doc;
  doc.SetXMLString(xml);
  ASSERT_EQ(doc.Det.Count(), 5);
  const int esperados[] = {1, 2, 3, 14, 5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(doc.Det.Items(i).nItem, esperados[i]);
  EXPECT_EQ(doc.infCFe.versao, C("0.08"));
  // The item numbered 14 is still at index 3: the list follows the order of the text, not nItem.
  EXPECT_EQ(doc.Det.Items(3).Imposto.PISST.vPIS, C("0.20"));
}

// EhCombustivel is derived from indRegra: "T" makes the item fuel, "A" or an empty tag does not.
// The cANP code has no say in it, being the same in all three runs, and the third decimal of the
// price is read either way.
TEST(LeitorCFe, FuelReadsFromItsRule) {
  for (const char* regra : {"T", "A", ""}) {
    QByteArray xml = TextoDispositivo(PreencherVendaCombustivel, v010);
    xml.replace("<indRegra>T</indRegra>", "<indRegra>" + QByteArray(regra) + "</indRegra>");
    TCFe doc;
    doc.SetXMLString(xml);
    EXPECT_EQ(doc.Det.Items(0).Prod.EhCombustivel, QByteArray(regra) == "T") << regra;
    EXPECT_EQ(doc.Det.Items(0).Prod.cANP, 320102001);
    EXPECT_DOUBLE_EQ(doc.Det.Items(0).Prod.vUnCom, 5.432);
  }
}

// The nonzero totals differ from one another, so a value taken from a neighbouring tag would show.
TEST(LeitorCFe, EachServiceTotalKeepsItsOwnValue) {
  TCFe doc;
  doc.SetXMLString(TextoDispositivo(PreencherVendaServico, v008));
  const TISSQNtot& s = doc.Total.ISSQNtot;
  EXPECT_EQ(s.vPIS, C("1.00"));
  EXPECT_EQ(s.vPISST, C("2.00"));
  EXPECT_EQ(s.vISS, C("2.50"));
  EXPECT_EQ(s.vBC, C("50.00"));
  EXPECT_TRUE(s.vCOFINS.Zero() && s.vCOFINSST.Zero());
  EXPECT_EQ(doc.Det.Items(0).Imposto.ISSQN.cListServ, QStringLiteral("16.01"));
  EXPECT_EQ(doc.Emit.cRegTribISSQN, dfe::RTISSMEEPP);
}

TEST(LeitorCFe, ObservationsOfLayout007AreListedTwice) {
  TCFe origem;
  PreencherVendaSimples(origem, v007);
  PreencherDispositivo(origem);
  // In C++17 the right side is evaluated first, so the reference to item 0 must stay valid while
  // New() adds to the same list.
  origem.InfAdic.obsFisco.New() = origem.InfAdic.obsFisco.Items(0);
  origem.InfAdic.obsFisco.Items(1).xCampo = QStringLiteral("xCampo2");
  const QByteArray xml = origem.GerarXML(false);
  ASSERT_EQ(xml.count("<obsFisco "), 2);
  TCFe doc;
  doc.SetXMLString(xml);
  ASSERT_EQ(doc.InfAdic.obsFisco.Count(), 2);
  ASSERT_EQ(doc.obsFisco.Count(), 2);
  EXPECT_EQ(doc.obsFisco.Items(1).xCampo, QStringLiteral("xCampo2"));
  // The reader fills both lists from the one group inside infAdic, so code that looks only at
  // doc.obsFisco also finds the observations of layout 0.07.
  EXPECT_EQ(doc.obsFisco.Items(0), doc.InfAdic.obsFisco.Items(0));
}

// Items are found by searching the text, not by walking a parsed tree. A damaged "total" tag
// therefore raises no error but changes the item count: with the opening tag gone, five written
// items are read as none.
TEST(LeitorCFe, ItemsAreTheStretchBeforeTheTotals) {
  struct Caso {
    const char* de;
    const char* para;
    int itens;
  };
  const Caso casos[] = {
      {"<total>", "<total>", 5},
      {"<total>", "<totalX>", 5},  // the stretch ends at "<total" whatever follows
      {"<total><ICMSTot>", "<ICMSTot>", 0},  // no "<total": no item
      {"</det><det nItem=\"5\">", "</det><dt nItem=\"5\">", 4},  // an element the reader does not know is no item
  };
  for (const Caso& c : casos) {
    QByteArray xml = TextoDispositivo(PreencherVendaNormal, v009);
    xml.replace(c.de, c.para);
    TCFe doc;
    doc.SetXMLString(xml);
    EXPECT_EQ(doc.Det.Count(), c.itens) << c.para;
  }
}

TEST(LeitorCFe, AnUnreadableDateOrItemNumberStopsTheReading) {
  struct Caso {
    bool dispositivo;
    const char* de;
    const char* para;
  };
  // 146015 is refused for its 60 minutes and "2024AB02" for its letters. An empty item number is
  // an error as well and does not count as zero.
  const Caso casos[] = {{true, "<dEmi>20240502</dEmi>", "<dEmi>2024AB02</dEmi>"},
                        {true, "<hEmi>143015</hEmi>", "<hEmi>146015</hEmi>"},
                        {true, "nItem=\"2\"", "nItem=\"dois\""},
                        {false, "nItem=\"2\"", "nItem=\"\""}};
  for (const Caso& c : casos) {
    QByteArray xml = c.dispositivo ? TextoDispositivo(PreencherVendaSimples, v009) : TextoAplicacao(PreencherVendaSimples, v009);
    xml.replace(c.de, c.para);
    TCFe doc;
    doc.SetXMLString(TextoAplicacao(PreencherVendaNormal, v008));
    const QByteArray antes = doc.XMLOriginal();
    EXPECT_THROW(doc.SetXMLString(xml), std::invalid_argument) << c.para;
    if (c.dispositivo) {
      // The device's text cleared the document first, its kept text with it.
      EXPECT_TRUE(doc.XMLOriginal().isEmpty());
      EXPECT_EQ(doc.Dest.xNome, QString());
    } else {
      // Nothing is rolled back. The five items of the first sale are joined by item 1 of the
      // broken text, which makes six, while the kept text is still the first one. Whoever catches
      // the exception holds a partly read document.
      EXPECT_EQ(doc.XMLOriginal(), antes);
      EXPECT_EQ(doc.Entrega.xLgr, QStringLiteral("Rua das Flores")) << "what the text lacks stays";
      EXPECT_EQ(doc.Det.Count(), 6) << "the items before the broken one were read";
    }
  }
}

TEST(LeitorCFe, TheDeclarationDecidesTheDecoding) {
  struct Caso {
    QByteArray declaracao;
    QByteArray nome;  // bytes of "Forno à Lenha"
    bool acentos;
  };
  // The byte E0 followed by a space is not valid UTF-8, so that text falls back to Windows-1252
  // and gives "à". The pair C3 A0 read as Windows-1252 gives two characters, and the name no
  // longer matches.
  const QByteArray utf8 = "Forno \xC3\xA0 Lenha";
  const QByteArray cp1252 = "Forno \xE0 Lenha";
  const Caso casos[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8, true},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", cp1252, true},  // no valid UTF-8: the code page
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", cp1252, true},
      {"", cp1252, true},
      {"", utf8, false},  // no declaration: the code page, whatever the bytes
  };
  for (const Caso& c : casos) {
    const QByteArray xml = c.declaracao + "<CFe><infCFe versao=\"0.08\"><ide><nserieSAT>1</nserieSAT></ide><emit><xFant>" +
                           c.nome + "</xFant></emit></infCFe></CFe>";
    TCFe doc;
    doc.SetXMLString(xml);
    EXPECT_EQ(doc.Emit.xFant == QStringLiteral("Forno à Lenha"), c.acentos) << c.declaracao.toStdString();
    // The kept text is the input byte for byte; the decoding serves only to fill the model.
    EXPECT_EQ(doc.XMLOriginal(), xml);
  }
}

TEST(LeitorCFe, ReadingWithTheReaderAloneLeavesTheKeptTextAlone) {
  TCFe doc;
  TCFeR leitor(doc);
  // Arquivo must be set before LerXml() and takes text that is already decoded. Decoding the bytes
  // and keeping them is the work of SetXMLString(), which is not called here.
  leitor.Leitor.Arquivo = QString::fromUtf8(TextoDispositivo(PreencherVendaCombustivel, v010));
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(doc.Det.Count(), 1);
  EXPECT_TRUE(doc.XMLOriginal().isEmpty());
}

}  // namespace

namespace {

TEST(LeitorCFe, AnIndentedTextReadsAsTheFlatOne) {
  TCFe escrito;
  PreencherVendaNormal(escrito, v010);
  PreencherDispositivo(escrito);
  escrito.IdentarXML = true;
  escrito.TamanhoIdentacao = 2;
  const QByteArray xml = escrito.GerarXML(false);
  // With two spaces a level, ide at the second level gets four and cUF six. The guard makes sure
  // that the text really is indented; the blanks between tags must not end up in any value.
  ASSERT_TRUE(xml.contains("\r\n    <ide>\r\n      <cUF>35</cUF>\r\n"));
  TCFe lido;
  lido.SetXMLString(xml);
  EXPECT_TRUE(lido == escrito);
}

}  // namespace
