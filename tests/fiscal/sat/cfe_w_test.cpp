// The CF-e writer: whole documents of four kinds of sale at layouts 0.07 to
// 0.10 in both modes against their golden texts and the layout's structure,
// and the rules of single groups.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "apoio_cfe.h"
#include "fiscal/sat/ConversaoCFe.h"
#include "estrutura_cfe.h"
#include "fiscal/sat/CFeW.h"
#include "support/FerramentasTeste.h"

using namespace cfeteste;
using namespace vvnCFe;

namespace {

// One run of the writer with the document's options, as TCFe::GerarXML makes it.
struct Execucao {
  // A false ok does not mean an empty xml: the text of a document that breaks a limit is still
  // written, and alertas says what is wrong with it.
  bool ok = false;
  QString xml;
  QStringList alertas;
};
Execucao Escrever(TCFe& doc, bool aplicacao) {
  TCFeW w(doc);
  // Must come before GerarXml(). TCFeW is not relied on to take the document's options by itself,
  // and settings such as AjustarTagNro would otherwise have no sure effect on the text.
  w.AplicarOpcoesDoDocumento();
  Execucao e;
  e.ok = w.GerarXml(aplicacao);
  e.xml = w.Gerador.ArquivoFormatoXML;
  e.alertas = w.Gerador.ListaDeAlertas;
  return e;
}

// The integer division drops what is below a hundredth, and the rest is padded to two digits after
// a fixed 0: a value of 750 gives 7, then "07", then "007".
QString Versao(std::int64_t v) { return QStringLiteral("0%1").arg(v / 100, 2, 10, QLatin1Char('0')); }

struct CasoDocumento {
  Documento documento;
  std::int64_t versao;
  bool aplicacao;
  // This string names the GoogleTest case and also the golden file on disk. Changing its form, or
  // the nome of a document, means renaming the golden files with it.
  std::string Nome() const {
    return std::string(documento.nome) + "_" + Versao(versao).toStdString() + (aplicacao ? "_aplicacao" : "_completo");
  }
};

// Each kind of sale is crossed with each version and both modes, so a new entry in kDocumentos or
// kVersoes brings several cases, and each of them needs a golden file of its own.
std::vector<CasoDocumento> TodosOsCasos() {
  std::vector<CasoDocumento> casos;
  for (const Documento& d : kDocumentos)
    for (const std::int64_t v : kVersoes)
      for (const bool aplicacao : {true, false}) casos.push_back({d, v, aplicacao});
  return casos;
}

// The document of a case: what the point of sale fills and, for the whole
// document, what the device adds.
void Preparar(TCFe& doc, const CasoDocumento& c) {
  c.documento.preencher(doc, c.versao);
  if (!c.aplicacao) PreencherDispositivo(doc);
}

class DocumentoCFe : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(DocumentoCFe, MatchesItsGoldenFollowsTheLayoutAndRaisesNoAlert) {
  const CasoDocumento& c = GetParam();
  TCFe doc;
  Preparar(doc, c);
  const Execucao e = Escrever(doc, c.aplicacao);
  EXPECT_TRUE(e.ok);
  EXPECT_TRUE(e.alertas.isEmpty()) << e.alertas.join(QLatin1Char('\n')).toStdString();

  // A second document is prepared because writing can change the one it is given, as with the
  // indRegra of an item. The bytes compared with the golden thus come from untouched input, by way
  // of TCFe::GerarXML() as callers use it.
  TCFe outro;
  Preparar(outro, c);
  const QByteArray bytes = outro.GerarXML(c.aplicacao);
  EXPECT_EQ(bytes, outro.XMLOriginal());
  // ASSERT stops the test before the recording step below, so a text without the expected frame
  // never becomes a golden.
  ASSERT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe>"));

  const QString golden = QDir(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data")))
                             .filePath(QString::fromStdString(c.Nome()) + QStringLiteral(".xml"));
  // With the variable set, even to an empty value, the golden is replaced and then compared with
  // itself, so that comparison proves nothing in such a run; read the differences before keeping
  // the files. The inner block also closes the file before it is opened again for reading.
  if (qEnvironmentVariableIsSet("KV_GRAVAR_CFE")) {
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QFile f(golden);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
  EXPECT_EQ(bytes, f.readAll());

  // The golden shows that a text has changed, the structure check whether the layout allows it.
  // The second does not depend on the recorded files, so a badly recorded text still fails here.
  const QStringList erros = VerificarEstruturaCFe(bytes, c.versao, c.aplicacao);
  EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vendas, DocumentoCFe, ::testing::ValuesIn(TodosOsCasos()),
                         [](const auto& caso) { return caso.param.Nome(); });

// The structure check itself refuses what the layout does not allow.
TEST(EstruturaCFe, RefusesMisplacedMissingAndOversizedFields) {
  TCFe doc;
  PreencherVendaSimples(doc, v010);
  const QString xml = Escrever(doc, true).xml;
  struct Caso {
    const char* de;
    const char* para;
    const char* erro;
  };
  // Each row breaks one rule in a text that is otherwise right, and erro is a part of the message
  // it must cause. For example, 0001 has four characters where numeroCaixa takes three, and ICMS40
  // beside ICMSSN102 puts two groups where one has to be chosen.
  const Caso casos[] = {
      {"<xProd>", "<uCom>UN</uCom><xProd>", "uCom"},                   // out of order
      {"<numeroCaixa>001</numeroCaixa>", "", "numeroCaixa: 0"},        // missing
      {"<numeroCaixa>001</numeroCaixa>", "<numeroCaixa>0001</numeroCaixa>", "tamanho 4"},
      {"<signAC>", "<nCFe>000123</nCFe><signAC>", "nCFe"},             // full mode only
      {"<ICMSSN102>", "<ICMS40><Orig>0</Orig><CST>40</CST></ICMS40><ICMSSN102>", "escolha"},
  };
  for (const Caso& c : casos) {
    // A new copy for each row, so that the damage of one does not add to the next.
    QString errado = xml;
    errado.replace(QString::fromLatin1(c.de), QString::fromLatin1(c.para));
    const QStringList erros = VerificarEstruturaCFe(errado.toUtf8(), v010, true);
    EXPECT_TRUE(erros.join(QLatin1Char(' ')).contains(QString::fromLatin1(c.erro))) << c.de << " -> " << erros.join(QLatin1Char(' ')).toStdString();
  }
  // Text that cannot be parsed gives exactly this one message and no findings about single fields.
  // Other tests search for it to learn whether a text is well formed.
  EXPECT_EQ(VerificarEstruturaCFe("<CFe><infCFe>", v010, true), QStringList{QStringLiteral("não é XML bem formado")});

  // The attributes of the whole document.
  PreencherDispositivo(doc);
  const QString completo = Escrever(doc, false).xml;
  EXPECT_TRUE(VerificarEstruturaCFe(completo.toUtf8(), v010, false).isEmpty());
  // The pairs take away the CFe prefix of the Id, one of the six digits of versaoSB, and the whole
  // versao attribute. All three have to be reported under infCFe.
  for (const auto& [de, para] : {std::pair{"Id=\"CFe", "Id=\""}, std::pair{"versaoSB=\"010000\"", "versaoSB=\"10000\""},
                                 std::pair{" versao=\"0.10\"", ""}}) {
    QString errado = completo;
    errado.replace(QString::fromLatin1(de), QString::fromLatin1(para));
    EXPECT_TRUE(VerificarEstruturaCFe(errado.toUtf8(), v010, false).join(QString()).contains(QStringLiteral("infCFe: "))) << de;
  }
}

// ------------------------------------------------------------------ the frame

TEST(CFeW, ApplicationModeOfAFreshDocumentWritesOnlyTheApplicationsFields) {
  // Several fields are filled on purpose although application mode must not write them: cUF, nCFe,
  // the issuer's name, vProd, vTroco and the total vCFe. Left empty, they would be missing from
  // the text anyway and prove nothing.
  TCFe doc;
  doc.infCFe.versaoDadosEnt = C("0.08");
  doc.ide.CNPJ = QStringLiteral("11444777000161");
  doc.ide.signAC = QStringLiteral("ASSINATURA");
  doc.ide.numeroCaixa = 1;
  doc.ide.cUF = 35;
  doc.ide.nCFe = 77;
  doc.Emit.CNPJ = QStringLiteral("11222333000181");
  // The state registration loses its dots and is filled up with blanks to twelve characters:
  // 123.456.789 is written as "123456789" and three spaces.
  doc.Emit.IE = QStringLiteral("123.456.789");
  doc.Emit.xNome = QStringLiteral("Nome do emitente");
  doc.Emit.cRegTribISSQN = dfe::RTISSMEEPP;  // not written without a municipal registration
  TDetCollectionItem& item = NovoItem(doc, v008, 1, "Cafe", 1, 4.5);
  item.Prod.vProd = C("4.50");
  item.Imposto.ICMS.CSOSN = dfe::csosn102;
  item.Imposto.PIS.CST = dfe::pis49;
  item.Imposto.COFINS.CST = dfe::cof49;
  // cMP is not set, so this payment keeps its initial value, cash, which is written as 01.
  doc.Pagto.New().vMP = C("4.50");
  doc.Pagto.vTroco = C("0.50");
  doc.Total.vCFe = C("4.50");
  const Execucao e = Escrever(doc, true);
  EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
  // A sale without a customer still has an empty dest group, with both tags. The regime set above
  // is absent because there is no IM, yet indRatISSQN appears with its initial value S.
  EXPECT_TRUE(e.xml.startsWith(QStringLiteral(
      "<CFe><infCFe versaoDadosEnt=\"0.08\"><ide><CNPJ>11444777000161</CNPJ><signAC>ASSINATURA</signAC>"
      "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ><IE>123456789   </IE>"
      "<indRatISSQN>S</indRatISSQN></emit><dest></dest><det nItem=\"1\"><prod>")))
      << e.xml.toStdString();
  EXPECT_TRUE(e.xml.endsWith(QStringLiteral(
      "<total><vCFeLei12741>0.00</vCFeLei12741></total><pgto><MP><cMP>01</cMP><vMP>4.50</vMP></MP></pgto>"
      "</infCFe></CFe>")))
      << e.xml.toStdString();
  EXPECT_FALSE(e.xml.contains(QStringLiteral("<vProd>")));
}

TEST(CFeW, FullModeCarriesTheDevicesIdentificationAndLeavesAZeroTimeOut) {
  TCFe doc;
  PreencherVendaSimples(doc, v009);
  PreencherDispositivo(doc);
  // This replaces the device's date and time by a date alone. The time tag is then left out
  // instead of being written as zeros, and cDV follows dEmi directly.
  doc.ide.dhEmi = dfe::DataHora(2024, 5, 2);
  const QString xml = Escrever(doc, false).xml;
  EXPECT_TRUE(xml.startsWith(QStringLiteral(
      "<CFe><infCFe versao=\"0.09\" versaoDadosEnt=\"0.09\" versaoSB=\"010000\" "
      "Id=\"CFe35240511222333000181599000040190001234567897\"><ide><cUF>35</cUF><cNF>456789</cNF><mod>59</mod>"
      "<nserieSAT>900004019</nserieSAT><nCFe>000123</nCFe><dEmi>20240502</dEmi><cDV>7</cDV><tpAmb>2</tpAmb>")))
      << xml.toStdString();
  // The signature refers to the element by its id.
  EXPECT_TRUE(xml.contains(QStringLiteral("<Reference URI=\"#CFe35240511222333000181599000040190001234567897\">")));
  EXPECT_EQ(doc.signature.URI, QStringLiteral("#CFe35240511222333000181599000040190001234567897"));
}

// cRegTribISSQN needs two things: an IM that is not blank and a regime other than RTISSNenhum. Two
// spaces count as no registration, so the regime disappears with it; with "987" and RTISSMEEPP the
// code 6 is written after the IM.
TEST(CFeW, TheMunicipalRegistrationDecidesItsRegime) {
  struct Caso {
    const char* IM;
    dfe::TvvnRegTribISSQN regime;
    const char* esperado;
  };
  const Caso casos[] = {
      {"", dfe::RTISSMEEPP, "<IE>111111111111</IE><indRatISSQN>"},
      {"  ", dfe::RTISSMEEPP, "<IE>111111111111</IE><indRatISSQN>"},
      {"987", dfe::RTISSNenhum, "<IE>111111111111</IE><IM>987</IM><indRatISSQN>"},
      {"987", dfe::RTISSMEEPP, "<IE>111111111111</IE><IM>987</IM><cRegTribISSQN>6</cRegTribISSQN><indRatISSQN>"},
  };
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaSimples(doc, v008);
    doc.Emit.IM = QString::fromLatin1(c.IM);
    doc.Emit.cRegTribISSQN = c.regime;
    EXPECT_TRUE(Escrever(doc, true).xml.contains(QString::fromLatin1(c.esperado))) << c.IM << "/" << int(c.regime);
  }
}

// Padding needs the option and a number made of digits alone. So 7 becomes 007, but 7A stays as it
// is, and 1000 is not cut because three digits are a minimum.
TEST(CFeW, ANumericAddressNumberIsPaddedToThreeDigitsWhenAsked) {
  struct Caso {
    const char* nro;
    bool ajustar;
    const char* escrito;
  };
  const Caso casos[] = {{"7", true, "007"}, {"42", true, "042"}, {"7", false, "7"}, {"1000", true, "1000"}, {"7A", true, "7A"}};
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaNormal(doc, v008);
    PreencherDispositivo(doc);
    doc.AjustarTagNro = c.ajustar;
    doc.Entrega.nro = QString::fromLatin1(c.nro);
    doc.Emit.EnderEmit.nro = QString::fromLatin1(c.nro);
    // Full mode is needed for the count of two below: the issuer's address is not part of the
    // application's text, which would leave the delivery address alone.
    const QString xml = Escrever(doc, false).xml;
    const QString nro = QStringLiteral("<nro>") + QString::fromLatin1(c.escrito) + QStringLiteral("</nro>");
    EXPECT_EQ(xml.count(nro), 2) << c.nro;
  }
}

// The two places do not overlap. Observations inside infAdic are written at 0.07, those after it
// from 0.08 on, and a version between the two, the 750 here, writes neither. Application mode
// leaves both out at every version tested.
TEST(CFeW, ObservationsGoWhereTheLayoutPutsThem) {
  struct Caso {
    std::int64_t versao;
    const char* dentro;  // inside infAdic
    const char* depois;  // after it
  };
  const Caso casos[] = {
      {v007, "<obsFisco xCampo=\"dentro\"><xTexto>a</xTexto></obsFisco>", nullptr},
      {750, nullptr, nullptr},
      {v008, nullptr, "<obsFisco xCampo=\"fora\"><xTexto>b</xTexto></obsFisco>"},
      {v010, nullptr, "<obsFisco xCampo=\"fora\"><xTexto>b</xTexto></obsFisco>"},
  };
  for (const Caso& c : casos) {
    for (const bool aplicacao : {false, true}) {
      TCFe doc;
      PreencherVendaSimples(doc, c.versao);
      doc.InfAdic.obsFisco.Clear();
      doc.obsFisco.Clear();
      // Two entries go inside infAdic and one outside, with different names, so the counts and
      // texts below show which list the writer used and not just that it wrote something.
      TobsFiscoCollectionItem& a = doc.InfAdic.obsFisco.New();
      a.xCampo = QStringLiteral("dentro");
      a.xTexto = QStringLiteral("a");
      doc.InfAdic.obsFisco.New() = a;
      TobsFiscoCollectionItem& b = doc.obsFisco.New();
      // The blanks around the name must be gone from the attribute, which is expected as "fora".
      b.xCampo = QStringLiteral(" fora ");
      b.xTexto = QStringLiteral("b");
      const QString xml = Escrever(doc, aplicacao).xml;
      // The text is cut at the closing tag of infAdic because the same element name is used in
      // both places and has to be counted in each by itself.
      const QString infAdic = xml.section(QStringLiteral("<infAdic>"), 1).section(QStringLiteral("</infAdic>"), 0, 0);
      const QString resto = xml.section(QStringLiteral("</infAdic>"), 1);
      EXPECT_EQ(infAdic.count(QStringLiteral("<obsFisco ")), c.dentro && !aplicacao ? 2 : 0) << c.versao;
      if (c.dentro && !aplicacao) {
        EXPECT_TRUE(infAdic.contains(QString::fromLatin1(c.dentro)));
      }
      EXPECT_EQ(resto.count(QStringLiteral("<obsFisco ")), c.depois && !aplicacao ? 1 : 0) << c.versao;
      if (c.depois && !aplicacao) {
        EXPECT_TRUE(resto.contains(QString::fromLatin1(c.depois)));
      }
    }
  }
}

// Three names are tried at once: one of 21 characters, which is too long, one that is missing, and
// one with characters that XML reserves. The first two raise one alert each; the third is merely
// escaped, which is why exactly two alerts are expected.
TEST(CFeW, ObservationFieldNamesAreCheckedAndEscapedAsAttributes) {
  TCFe doc;
  PreencherVendaSimples(doc, v008);
  PreencherDispositivo(doc);
  doc.obsFisco.Clear();
  doc.obsFisco.New().xCampo = QStringLiteral("123456789012345678901");
  doc.obsFisco.Items(0).xTexto = QStringLiteral("longo");
  doc.obsFisco.New().xTexto = QStringLiteral("sem nome");
  doc.Det.Items(1).Prod.obsFiscoDet.Items(0).xCampoDet = QStringLiteral("Lote \"A\" & <B>");
  const Execucao e = Escrever(doc, false);
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(e.xml.contains(QStringLiteral("<obsFiscoDet xCampoDet=\"Lote &quot;A&quot; &amp; &lt;B&gt;\">")));
  ASSERT_EQ(e.alertas.size(), 2) << e.alertas.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(e.alertas[0].contains(QStringLiteral("ZA02/xCampo")) && e.alertas[0].contains(QStringLiteral("Tamanho maior que o máximo permitido")));
  EXPECT_TRUE(e.alertas[1].contains(QStringLiteral("Nenhum valor informado")));
  // Alerts do not spoil the syntax: with a bad length and an empty name the text must still parse,
  // which also proves the escaping.
  EXPECT_FALSE(VerificarEstruturaCFe(e.xml.toUtf8(), v008, false).contains(QStringLiteral("não é XML bem formado")));
}

// The writer does not cut a list. Ten payments and 500 items pass without an alert; with 11 or 501
// all of them are written, one alert names the maximum, and GerarXml() returns false. It is up to
// the caller not to send such a text.
TEST(CFeW, ListsOverTheirLimitAreWrittenWholeWithAnAlert) {
  struct Caso {
    int pagamentos, itens;
    const char* alerta;
  };
  const Caso casos[] = {
      {10, 500, nullptr},
      {11, 1, "ID:WA02/MP(MP) - Número de ocorrências maior que o máximo permitido - Máximo 10."},
      {1, 501, "ID:H02/nItem(nItem) - Número de ocorrências maior que o máximo permitido - Máximo 500."},
  };
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherCabecalho(doc, v008);
    for (int i = 1; i <= c.itens; ++i) {
      TDetCollectionItem& item = NovoItem(doc, v008, i, "Item", 1, 1);
      // The tax codes are filled in so that the items raise no alerts of their own; the check for
      // exactly one alert depends on it.
      item.Imposto.ICMS.CSOSN = dfe::csosn102;
      item.Imposto.PIS.CST = dfe::pis49;
      item.Imposto.COFINS.CST = dfe::cof49;
    }
    for (int i = 0; i < c.pagamentos; ++i) doc.Pagto.New().vMP = C("1.00");
    const Execucao e = Escrever(doc, true);
    EXPECT_EQ(e.xml.count(QStringLiteral("<MP>")), c.pagamentos);
    EXPECT_EQ(e.xml.count(QStringLiteral("<det nItem=")), c.itens);
    EXPECT_EQ(e.ok, c.alerta == nullptr);
    if (c.alerta) {
      ASSERT_EQ(e.alertas.size(), 1);
      EXPECT_TRUE(e.alertas[0].endsWith(QString::fromUtf8(c.alerta))) << e.alertas[0].toStdString();
    }
  }
}

// "Signed" is judged by X509Certificate: clearing it makes taSomenteSeAssinada drop the block.
// taSempre writes the block even without a certificate, taNunca leaves it out with one, and so
// does taSomenteParaNaoAssinada, since that document counts as signed.
TEST(CFeW, TheSignaturePolicyDecidesTheBlock) {
  struct Caso {
    dfe::TvvnTagAssinatura politica;
    bool semCertificado;
    bool escrito;
  };
  const Caso casos[] = {{dfe::taSomenteSeAssinada, false, true}, {dfe::taSomenteSeAssinada, true, false},
                        {dfe::taNunca, false, false},           {dfe::taSempre, true, true},
                        {dfe::taSomenteParaNaoAssinada, false, false}};
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaSimples(doc, v008);
    PreencherDispositivo(doc);
    if (c.semCertificado) doc.signature.X509Certificate.clear();
    TCFeW w(doc);
    // The policy is set on the writer itself. AplicarOpcoesDoDocumento() is not called, so nothing
    // from the document can replace it.
    w.Opcoes.GerarTagAssinatura = c.politica;
    w.GerarXml(false);
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<Signature ")), c.escrito) << int(c.politica);
    // The root element has to be closed whether or not the signature block is written before it.
    EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.endsWith(QStringLiteral("</CFe>")));
  }
}

// The CFe prefix of the ID is dropped and "-cfe.xml" is added, so the name starts with the bare
// key.
TEST(CFeW, TheFileNameIsTheKeysDigits) {
  TCFe doc;
  doc.infCFe.ID = QStringLiteral("CFe35240511222333000181599000040190001234567897");
  EXPECT_EQ(TCFeW(doc).ObterNomeArquivo(), QStringLiteral("35240511222333000181599000040190001234567897-cfe.xml"));
}

// ------------------------------------------------------------------ items and taxes

QString Item(TCFe& doc, bool aplicacao) {
  // Writes the whole document and returns what lies between the tags of item 1. If that item is
  // missing the result is empty, so a check that something is absent would pass too; pair it with
  // one that expects some text.
  const QString xml = Escrever(doc, aplicacao).xml;
  return xml.section(QStringLiteral("<det nItem=\"1\">"), 1).section(QStringLiteral("</det>"), 0, 0);
}

// EhCombustivel overrules indRegra, so each run starts with the opposite rule. From 5.4321 the
// fuel item gets 5.432 and T, the other one 5.43 and A.
TEST(CFeWItens, FuelIsTruncatedWithThreeDecimalsOfUnitPrice) {
  for (const bool combustivel : {true, false}) {
    TCFe doc;
    PreencherVendaCombustivel(doc, v010);
    doc.Det.Items(0).Prod.EhCombustivel = combustivel;
    doc.Det.Items(0).Prod.indRegra = combustivel ? dfe::irArredondamento : dfe::irTruncamento;
    doc.Det.Items(0).Prod.vUnCom = 5.4321;
    const QString item = Item(doc, true);
    EXPECT_TRUE(item.contains(combustivel ? QStringLiteral("<vUnCom>5.432</vUnCom><indRegra>T</indRegra>")
                                          : QStringLiteral("<vUnCom>5.43</vUnCom><indRegra>A</indRegra>")))
        << item.toStdString();
    // The correction is made in the document, not just in the text: after writing, indRegra holds
    // the rule that was used. Code that compares a document before and after writing has to allow
    // for this.
    EXPECT_EQ(doc.Det.Items(0).Prod.indRegra, combustivel ? dfe::irTruncamento : dfe::irArredondamento);
  }
}

// CEST is written from 0.08 on and cANP from 0.10 on. A blank barcode and an empty NCM are left
// out up to 0.09, but at 0.10 both tags are required: the first then says SEM GTIN and the second
// is empty.
TEST(CFeWItens, ProductFieldsFollowTheLayoutVersion) {
  struct Caso {
    std::int64_t versao;
    const char* cEAN;
    const char* NCM;
    bool CEST, cANP;
  };
  const Caso casos[] = {
      {v007, nullptr, nullptr, false, false},
      {v008, nullptr, nullptr, true, false},
      {v009, nullptr, nullptr, true, false},
      {v010, "<cEAN>SEM GTIN</cEAN>", "<NCM></NCM>", true, true},
  };
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaCombustivel(doc, c.versao);
    TProd& p = doc.Det.Items(0).Prod;
    // A space instead of an empty string, to show that a barcode of blanks alone counts as none.
    p.cEAN = QStringLiteral(" ");
    p.NCM.clear();
    p.CEST = QStringLiteral("0600100");
    p.cANP = 320102001;
    const QString item = Item(doc, true);
    EXPECT_EQ(item.contains(QStringLiteral("<cEAN>")), c.cEAN != nullptr) << c.versao;
    if (c.cEAN) {
      EXPECT_TRUE(item.contains(QString::fromLatin1(c.cEAN)));
    }
    EXPECT_EQ(item.contains(QStringLiteral("<NCM")), c.NCM != nullptr) << c.versao;
    EXPECT_EQ(item.contains(QStringLiteral("<CEST>0600100</CEST>")), c.CEST) << c.versao;
    EXPECT_EQ(item.contains(QStringLiteral("<cANP>320102001</cANP>")), c.cANP) << c.versao;
    EXPECT_TRUE(p.cEAN == QStringLiteral(" ")) << "the blank barcode is only written as SEM GTIN";
    // The authorisation of a payment from 0.09 on.
    doc.Pagto.Items(0).cAut = QStringLiteral("AUT1");
    EXPECT_EQ(Escrever(doc, true).xml.contains(QStringLiteral("<vMP>57.04</vMP><cAut>AUT1</cAut></MP>")), c.versao >= v009)
        << c.versao;
  }
}

// The regime picks the code that counts: CST under RTRegimeNormal, CSOSN under RTSimplesNacional;
// the other is ignored, as in the row with cst90 and csosn900. The code then picks the group,
// whose name need not match it: 74 and 90 go into ICMS00, 61 into ICMS40, 500 into ICMSSN102. The
// value vICMS appears in full mode only.
TEST(CFeWItens, TheICMSGroupFollowsTheRegimeAndTheCode) {
  struct Caso {
    dfe::TvvnRegTrib regime;
    dfe::TvvnCSTIcms cst;
    dfe::TvvnCSOSNIcms csosn;
    const char* aplicacao;
    const char* completo;
  };
  const Caso casos[] = {
      {dfe::RTRegimeNormal, dfe::cst00, dfe::csosnVazio,
       "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>",
       "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS><vICMS>1.23</vICMS></ICMS00></ICMS>"},
      {dfe::RTRegimeNormal, dfe::cst74, dfe::csosnVazio,
       "<ICMS><ICMS00><Orig>0</Orig><CST>74</CST><pICMS>18.00</pICMS></ICMS00></ICMS>", nullptr},
      {dfe::RTRegimeNormal, dfe::cst90, dfe::csosn900,
       "<ICMS><ICMS00><Orig>0</Orig><CST>90</CST><pICMS>18.00</pICMS></ICMS00></ICMS>", nullptr},
      {dfe::RTRegimeNormal, dfe::cst61, dfe::csosnVazio, "<ICMS><ICMS40><Orig>0</Orig><CST>61</CST></ICMS40></ICMS>",
       "<ICMS><ICMS40><Orig>0</Orig><CST>61</CST></ICMS40></ICMS>"},
      {dfe::RTRegimeNormal, dfe::cst10, dfe::csosnVazio, "<ICMS></ICMS>", "<ICMS></ICMS>"},
      {dfe::RTSimplesNacional, dfe::cst00, dfe::csosn500, "<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>", nullptr},
      {dfe::RTSimplesNacional, dfe::cst00, dfe::csosn900,
       "<ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS></ICMSSN900></ICMS>",
       "<ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS><vICMS>1.23</vICMS></ICMSSN900></ICMS>"},
      {dfe::RTSimplesNacional, dfe::cst00, dfe::csosn101, "<ICMS></ICMS>", "<ICMS></ICMS>"},
  };
  for (const Caso& c : casos) {
    for (const bool aplicacao : {true, false}) {
      const char* esperado = aplicacao ? c.aplicacao : c.completo;
      // A null expectation means that the row says nothing about this mode, not that the group
      // must be absent.
      if (!esperado) continue;
      TCFe doc;
      PreencherVendaCombustivel(doc, v008);
      // Set after the sample sale is filled in, so that the row's regime and codes replace the
      // ones it brings.
      doc.Emit.cRegTrib = c.regime;
      TICMS& icms = doc.Det.Items(0).Imposto.ICMS;
      icms.CST = c.cst;
      icms.CSOSN = c.csosn;
      icms.pICMS = C("18");
      icms.vICMS = C("1.23");
      const Execucao e = Escrever(doc, aplicacao);
      EXPECT_TRUE(e.xml.contains(QString::fromLatin1(esperado))) << esperado << "\n" << e.xml.toStdString();
      // An empty ICMS group is what the device refuses: it comes with its alert.
      const bool vazio = QLatin1String(esperado) == QLatin1String("<ICMS></ICMS>");
      // The alert has to name the code that the regime selected. Under RTSimplesNacional with
      // csosn101 it speaks of the CSOSN, although a CST is set as well.
      const QString codigo = c.regime == dfe::RTSimplesNacional ? dfe::CSOSNIcmsToStr(c.csosn) : vvnCFe::CSTIcmsCFeToStr(c.cst);
      const QString alerta = QStringLiteral("Item 1: o código \"%1\" não tem grupo de ICMS no CF-e").arg(codigo);
      const bool temAlerta = e.alertas.join(QLatin1Char('\n')).contains(alerta);
      EXPECT_EQ(temAlerta, vazio) << e.alertas.join(QLatin1Char('\n')).toStdString();
      // Full mode is excused from the check for no alerts: PreencherDispositivo() is not called
      // here, so the fields of the device stand at whatever the sale left in them.
      if (!vazio) {
        EXPECT_TRUE(e.alertas.isEmpty() || !aplicacao) << e.alertas.join(QLatin1Char('\n')).toStdString();
      }
    }
  }
}

// The code alone chooses the group: 02 PISAliq, 03 PISQtde, 07 PISNT, 49 PISSN, and both 99 and 50
// PISOutr. Only PISOutr has to choose between percentage and quantity. In the last row a quantity
// of 1 wins over the base of 10, and the alert reports that both pairs were filled.
TEST(CFeWItens, PISAndCOFINSTakeTheFormOfTheirCode) {
  struct Caso {
    // One code serves both taxes: it is cast to the COFINS type further down, which works only
    // while the two enums list their codes in the same order.
    dfe::TvvnCstPis pis;
    const char *vBC, *aliquota, *qBCProd, *vAliqProd;
    const char* aplicacao;
    const char* completo;
    bool alerta;
  };
  const Caso casos[] = {
      {dfe::pis02, "10", "1.65", "0", "0", "<PISAliq><CST>02</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS></PISAliq>",
       "<PISAliq><CST>02</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>0.17</vPIS></PISAliq>", false},
      {dfe::pis03, "0", "0", "2", "0.5", "<PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd></PISQtde>",
       "<PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>0.17</vPIS></PISQtde>", false},
      {dfe::pis07, "10", "1.65", "0", "0", "<PISNT><CST>07</CST></PISNT>", "<PISNT><CST>07</CST></PISNT>", false},
      {dfe::pis49, "10", "1.65", "0", "0", "<PISSN><CST>49</CST></PISSN>", nullptr, false},
      {dfe::pis99, "10", "1.65", "0", "0", "<PISOutr><CST>99</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS></PISOutr>",
       "<PISOutr><CST>99</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>0.17</vPIS></PISOutr>", false},
      {dfe::pis50, "10", "1.65", "1", "0", "<PISOutr><CST>50</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd></PISOutr>",
       "<PISOutr><CST>50</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.17</vPIS></PISOutr>", true},
  };
  for (const Caso& c : casos) {
    for (const bool aplicacao : {true, false}) {
      const char* esperado = aplicacao ? c.aplicacao : c.completo;
      if (!esperado) continue;
      TCFe doc;
      PreencherVendaCombustivel(doc, v008);
      TImposto& i = doc.Det.Items(0).Imposto;
      // The group is emptied first, so that no value of the sample sale can tip the choice between
      // percentage and quantity.
      i.PIS = TPIS{};
      i.PIS.CST = c.pis;
      i.PIS.vBC = C(c.vBC);
      i.PIS.pPIS = C(c.aliquota);
      i.PIS.qBCProd = C(c.qBCProd);
      i.PIS.vAliqProd = C(c.vAliqProd);
      i.PIS.vPIS = C("0.17");
      // COFINS the same, under its names.
      i.COFINS.CST = static_cast<dfe::TvvnCstCofins>(c.pis);
      i.COFINS.vBC = i.PIS.vBC;
      i.COFINS.pCOFINS = i.PIS.pPIS;
      i.COFINS.qBCProd = i.PIS.qBCProd;
      i.COFINS.vAliqProd = i.PIS.vAliqProd;
      i.COFINS.vCOFINS = i.PIS.vPIS;
      const Execucao e = Escrever(doc, aplicacao);
      // The COFINS text is derived from the PIS text. Replacing the three letters everywhere turns
      // PISAliq into COFINSAliq and pPIS into pCOFINS, so the two groups have to keep the same
      // tags in the same order.
      QString cofins = QString::fromLatin1(esperado);
      cofins.replace(QStringLiteral("PIS"), QStringLiteral("COFINS"));
      EXPECT_TRUE(e.xml.contains(QStringLiteral("<PIS>") + QString::fromLatin1(esperado) + QStringLiteral("</PIS>")))
          << esperado << "\n" << e.xml.toStdString();
      EXPECT_TRUE(e.xml.contains(QStringLiteral("<COFINS>") + cofins + QStringLiteral("</COFINS>"))) << cofins.toStdString();
      QStringList esperados;
      if (c.alerta) {
        esperados << QStringLiteral("ID:Q06/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.")
                  << QStringLiteral("ID:S06/COFINSOutr(Grupo COFINS outras operações) - As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.");
      }
      QStringList fins;
      // What precedes " ID:" in an alert is cut off and the marker put back, since section() drops
      // the separator. The comparison then covers the tag, its description and the message, but
      // not the leading part.
      for (const QString& a : e.alertas) fins << a.section(QStringLiteral(" ID:"), 1).prepend(QStringLiteral("ID:"));
      if (aplicacao) {
        EXPECT_EQ(fins, esperados) << e.alertas.join(QLatin1Char('\n')).toStdString();
      }
    }
  }
}

// One nonzero value among the inputs is enough to open a group. In application mode the tax amount
// is not written, so 0.20 alone gives an empty pair of tags there.
TEST(CFeWItens, TheSTGroupsAppearOnlyWithAValue) {
  struct Caso {
    const char *vBC, *aliquota, *qBCProd, *vAliqProd, *valor;
    bool aplicacao;
    const char* pisst;
    const char* cofinsst;
  };
  // The two taxes differ in one point: with a base of 10 and an amount of 0, PISST still writes
  // vPIS as 0.00 while COFINSST leaves vCOFINS out. In the last row the quantity of 3 takes
  // precedence over the base and rate, which do not appear.
  const Caso casos[] = {
      {"0", "0", "0", "0", "0", false, nullptr, nullptr},
      {"0", "0", "0", "0", "0.20", true, "<PISST></PISST>", "<COFINSST></COFINSST>"},
      {"0", "0", "0", "0", "0.20", false, "<PISST><vPIS>0.20</vPIS></PISST>", "<COFINSST><vCOFINS>0.20</vCOFINS></COFINSST>"},
      {"10", "1.65", "0", "0", "0", false, "<PISST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>0.00</vPIS></PISST>",
       "<COFINSST><vBC>10.00</vBC><pCOFINS>1.6500</pCOFINS></COFINSST>"},
      {"10", "1.65", "3", "0.2", "0.60", true, "<PISST><qBCProd>3.0000</qBCProd><vAliqProd>0.2000</vAliqProd></PISST>",
       "<COFINSST><qBCProd>3.0000</qBCProd><vAliqProd>0.2000</vAliqProd></COFINSST>"},
  };
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaCombustivel(doc, v008);
    TImposto& i = doc.Det.Items(0).Imposto;
    i.PISST = {};
    i.PISST.vBc = C(c.vBC);
    i.PISST.pPis = C(c.aliquota);
    i.PISST.qBCProd = C(c.qBCProd);
    i.PISST.vAliqProd = C(c.vAliqProd);
    i.PISST.vPIS = C(c.valor);
    i.COFINSST = {};
    i.COFINSST.vBC = i.PISST.vBc;
    i.COFINSST.pCOFINS = i.PISST.pPis;
    i.COFINSST.qBCProd = i.PISST.qBCProd;
    i.COFINSST.vAliqProd = i.PISST.vAliqProd;
    i.COFINSST.vCOFINS = i.PISST.vPIS;
    const QString item = Item(doc, c.aplicacao);
    EXPECT_EQ(item.contains(QStringLiteral("<PISST>")), c.pisst != nullptr) << item.toStdString();
    EXPECT_EQ(item.contains(QStringLiteral("<COFINSST>")), c.cofinsst != nullptr);
    if (c.pisst) {
      EXPECT_TRUE(item.contains(QString::fromLatin1(c.pisst))) << item.toStdString();
    }
    if (c.cofinsst) {
      EXPECT_TRUE(item.contains(QString::fromLatin1(c.cofinsst))) << item.toStdString();
    }
  }
}

// cNatOp decides first: with 0 the item is taxed by ICMS, even though a rate of 5 is set. With 1
// the ICMS group is gone, and ISSQN takes its place only if vAliq is not zero, so a service at
// rate 0 has neither group.
TEST(CFeWItens, AServiceItemHasTheISSQNGroupInPlaceOfICMS) {
  struct Caso {
    int cNatOp;
    const char* vAliq;
    bool ICMS, ISSQN;
  };
  const Caso casos[] = {{1, "5", false, true}, {1, "0", false, false}, {0, "5", true, false}};
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaServico(doc, v008);
    TISSQN& s = doc.Det.Items(0).Imposto.ISSQN;
    s.cNatOp = c.cNatOp;
    s.vAliq = C(c.vAliq);
    const QString item = Item(doc, true);
    EXPECT_EQ(item.contains(QStringLiteral("<ICMS>")), c.ICMS) << item.toStdString();
    EXPECT_EQ(item.contains(QStringLiteral("<ISSQN>")), c.ISSQN) << item.toStdString();
    if (c.ISSQN) {
      // The widths are part of the expectation: the rate 5 is written as 005.00, with three digits
      // before the point, and the nature 1 as 01. A deduction of zero is written too.
      EXPECT_TRUE(item.contains(QStringLiteral(
          "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>005.00</vAliq><cMunFG>3550308</cMunFG><cListServ>16.01</cListServ>"
          "<cServTribMun>12345678901234567890</cServTribMun><cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>")))
          << item.toStdString();
    }
  }
}

// The municipality code is checked even with the option off: 3550309 differs from a good code in
// its last digit and raises U06. The service code is looked up only when ValidarListaServicos is
// on, so 99.99 passes in one row and raises U07 in the next.
TEST(CFeWItens, ServiceCodesAreChecked) {
  struct Caso {
    int cMunFG;
    const char* cListServ;
    bool validarLista;
    const char* alerta;
  };
  const Caso casos[] = {{3550308, "16.01", true, nullptr},
                        {3550309, "16.01", false, "U06/cMunFG"},
                        {3550308, "99.99", false, nullptr},
                        {3550308, "99.99", true, "U07/cListServ"}};
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaServico(doc, v008);
    doc.Det.Items(0).Imposto.ISSQN.cMunFG = c.cMunFG;
    doc.Det.Items(0).Imposto.ISSQN.cListServ = QString::fromLatin1(c.cListServ);
    TCFeW w(doc);
    w.Opcoes.ValidarListaServicos = c.validarLista;
    EXPECT_EQ(w.GerarXml(true), c.alerta == nullptr) << w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
    if (c.alerta) {
      EXPECT_TRUE(w.Gerador.ListaDeAlertas.join(QString()).contains(QString::fromLatin1(c.alerta)));
    }
  }
}

}  // namespace
