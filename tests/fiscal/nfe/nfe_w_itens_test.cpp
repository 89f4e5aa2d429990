// The items of the NF-e writer: det and prod with every detail group. One
// document per detail group validates against the schemas of 4.00 and 3.10;
// the layouts without a schema here (2.00, 3.00, and the old fuel tail
// before 2.00) have golden texts; the product rules and count limits are
// checked on their own.
#include <gtest/gtest.h>

#include "apoio_nfe_itens.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

Currency c(double v) { return Currency::DeDouble(v); }

// One row per detail group. The name serves three ends: it is the element looked for under prod,
// the key by which a golden case finds its filler, and part of the test name, so it must be unique
// and match the tag. GLP is the one row whose name is not a tag.
struct GrupoDetalhe {
  const char* nome;
  // Takes the layout version as well as the product, so each caller passes the version of the
  // document being filled.
  void (*preencher)(TProd&, int);
  int desde;  // the first layout with a schema that knows the group
};

// Shared by the schema tests and the golden texts: a golden case whose group has no row here stops
// its test.
const GrupoDetalhe kGrupos[] = {
    {"NVE", ComNVE, 310},           {"gCred", ComCredito, 400},   {"DI", ComDI, 310},
    {"detExport", ComExportacao, 310}, {"rastro", ComRastro, 400}, {"veicProd", ComVeiculo, 310},
    {"med", ComMedicamento, 310},   {"arma", ComArma, 310},       {"comb", ComCombustivel, 310},
    {"GLP", ComGLP, 400},
};

struct CasoDetalhe {
  GrupoDetalhe grupo;
  int versao;
};

// Pairs each group with the schema layouts that know it. NVE (310) yields 310 and 400, while
// rastro (400) yields only 400; the ten rows make 17 cases.
std::vector<CasoDetalhe> casosDetalhe() {
  std::vector<CasoDetalhe> r;
  for (const GrupoDetalhe& g : kGrupos)
    for (const int v : {310, 400})
      if (v >= g.desde) r.push_back({g, v});
  return r;
}

class DetalheNFeW : public ::testing::TestWithParam<CasoDetalhe> {};

TEST_P(DetalheNFeW, DocumentoSemAlertasEValido) {
  const CasoDetalhe& caso = GetParam();
  TNFe doc;
  PreencherDocumentoBase(doc, caso.versao, 55);
  // In the normal regime an NF-e item states its ICMS by CST, not by CSOSN, so the regime and the
  // CST of the item are set together.
  doc.Emit.CRT = crtRegimeNormal;
  TDetCollectionItem& d = AdicionarItemSimples(doc);
  d.Imposto.ICMS.CST = dfe::cst00;
  caso.grupo.preencher(d.Prod, caso.versao);
  Escritor e(doc);
  // The schema demands a Signature element. Nothing is signed here, so the tag is asked for
  // outright; without it validation would fail for a reason that has nothing to do with the group.
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  EXPECT_TRUE(e.w.GerarXml()) << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
  const QString xml = e.w.Gerador.ArquivoFormatoXML;
  // Only 310 and 400 come out of casosDetalhe, so the second branch stands for 3.10 alone.
  const QString esquema = caso.versao >= 400 ? u8("nfe_v4.00.xsd") : u8("nfe_v3.10.xsd");
  // The schema is checked twice, by two helpers that report an empty list and an empty string when
  // they find no error.
  EXPECT_EQ(ErrosEsquema(xml, esquema), QStringList()) << Grupo(xml, u8("prod")).toStdString();
  EXPECT_EQ(ErrosXmllint(xml, esquema), QString());
  // GLP is a fuel filled in another way, so its element is comb. Wrapping one side in std::string
  // compares the text instead of the pointers.
  const QString tag = caso.grupo.nome == std::string("GLP") ? u8("comb") : QString::fromLatin1(caso.grupo.nome);
  // Detail groups are optional in the schema, so a writer that dropped the group would still
  // validate. This check makes sure it was really written, as a direct child of prod.
  EXPECT_TRUE(Filhos(xml, u8("prod")).contains(tag)) << Grupo(xml, u8("prod")).toStdString();
}

// The suffix joins group and version, as in NVE_310. Test names must be unique and hold only
// letters, digits and underscores, which limits what a group may be called.
INSTANTIATE_TEST_SUITE_P(Grupos, DetalheNFeW, ::testing::ValuesIn(casosDetalhe()),
                         [](const ::testing::TestParamInfo<CasoDetalhe>& p) {
                           return std::string(p.param.grupo.nome) + "_" + std::to_string(p.param.versao);
                         });

// ----------------------------------------------------------------- golden texts of the layouts without a schema

struct CasoDourado {
  // Must equal a nome in kGrupos, which supplies the function that fills the product.
  const char* grupo;
  int versao;
  const char* esperado;  // the prod group
};

TEST(DouradosNFeW, GruposDoProdutoEm200E300) {
  const CasoDourado casos[] = {
#include "dourados_prod.inc"
  };
  for (const CasoDourado& caso : casos) {
    const GrupoDetalhe* g = nullptr;
    for (const GrupoDetalhe& x : kGrupos)
      if (std::string(x.nome) == caso.grupo) g = &x;
    // The pointer is dereferenced below, so an unknown group has to end the test here and not just
    // be recorded.
    ASSERT_NE(g, nullptr) << caso.grupo;
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 55);
    doc.Emit.CRT = crtRegimeNormal;
    TDetCollectionItem& d = AdicionarItemSimples(doc);
    g->preencher(d.Prod, caso.versao);
    Escritor e(doc);
    e.w.GerarXml();
    // The whole prod text is compared, so a change in the order of elements, in the number of
    // decimals or in the handling of empty fields shows up as well.
    EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("prod")), QString::fromUtf8(caso.esperado))
        << caso.grupo << " " << caso.versao;
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, QStringList()) << caso.grupo << " " << caso.versao;
  }
}

// Before 2.00 a fuel with the old ICMS values takes the old tail; without
// them it takes the current one.
TEST(DouradosNFeW, CaudasDoCombustivelAntesDe200) {
  TNFe doc;
  PreencherDocumentoBase(doc, 110, 55);
  TDetCollectionItem& d = AdicionarItemSimples(doc);
  ComCombustivel(d.Prod, 110);
  // One value in each of the three old groups. The other fields of those groups stay at zero and
  // are still written: vBCICMS comes out as 100.00 beside a vICMS of 0.00. In this tail UFCons
  // sits inside ICMSCons, and no encerrante follows.
  d.Prod.comb.ICMS.vBCICMS = c(100);
  d.Prod.comb.ICMSInter.vICMSSTDest = c(2);
  d.Prod.comb.ICMSCons.UFcons = u8("RJ");
  Escritor e(doc);
  e.w.GerarXml();
  EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("comb")),
            u8("<comb><cProdANP>320102001</cProdANP><CODIF>123456789</CODIF><qTemp>40.5000</qTemp>"
               "<CIDE><qBCProd>40.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>4.00</vCIDE></CIDE>"
               "<ICMSComb><vBCICMS>100.00</vBCICMS><vICMS>0.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb>"
               "<ICMSInter><vBCICMSSTDest>0.00</vBCICMSSTDest><vICMSSTDest>2.00</vICMSSTDest></ICMSInter>"
               "<ICMSCons><vBCICMSSTCons>0.00</vBCICMSSTCons><vICMSSTCons>0.00</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons></comb>"));
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas, QStringList());

  // The same fuel and layout without the old values: UFCons now comes straight after qTemp, with
  // the filler's SP, and the pump readings close the group.
  TNFe atual;
  PreencherDocumentoBase(atual, 110, 55);
  ComCombustivel(AdicionarItemSimples(atual).Prod, 110);
  Escritor e2(atual);
  e2.w.GerarXml();
  EXPECT_EQ(Grupo(e2.w.Gerador.ArquivoFormatoXML, u8("comb")),
            u8("<comb><cProdANP>320102001</cProdANP><CODIF>123456789</CODIF><qTemp>40.5000</qTemp><UFCons>SP</UFCons>"
               "<CIDE><qBCProd>40.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>4.00</vCIDE></CIDE>"
               "<encerrante><nBico>1</nBico><nBomba>2</nBomba><nTanque>3</nTanque><vEncIni>1000.000</vEncIni>"
               "<vEncFin>1040.500</vEncFin></encerrante></comb>"));
  // From 2.00 the old values change nothing: the current tail, UFCons first.
  TNFe v400;
  PreencherDocumentoBase(v400, 400, 55);
  TProd& p400 = AdicionarItemSimples(v400).Prod;
  ComCombustivel(p400, 400);
  // This value alone is enough to choose the old tail below 2.00; here it must leave no trace.
  p400.comb.ICMS.vBCICMS = c(100);
  // A default CIDE replaces the one from the filler, and the group then disappears from the
  // expected children.
  p400.comb.CIDE = TCIDE();
  Escritor e3(v400);
  e3.w.GerarXml();
  EXPECT_EQ(Filhos(e3.w.Gerador.ArquivoFormatoXML, u8("comb")).join(QLatin1Char(' ')),
            u8("cProdANP descANP CODIF qTemp UFCons encerrante pBio origComb"));
}

// ----------------------------------------------------------------- rules of det and prod

TEST(ItensNFeW, NumeroDoItemComoDadoEDuplicadoAssimMesmo) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // The same number is given to both items on purpose. The count of two below shows that the
  // writer takes nItem as it stands, neither renumbering the items nor dropping the second.
  AdicionarItemSimples(doc).Prod.nItem = 7;
  AdicionarItemSimples(doc).Prod.nItem = 7;
  Escritor e(doc);
  e.w.GerarXml();
  EXPECT_EQ(e.w.Gerador.ArquivoFormatoXML.count(u8("<det nItem=\"7\">")), 2);
}

TEST(ItensNFeW, MaisDe990ItensTodosEscritosComUmAlerta) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // 991 is the smallest count past the limit of 990.
  for (int i = 0; i < 991; ++i) AdicionarItemSimples(doc);
  Escritor e(doc);
  // The alert alone turns the result to false; the XML is still complete, so a false result does
  // not mean that there is no text.
  EXPECT_FALSE(e.w.GerarXml());
  // Closing tags are counted because the opening ones carry nItem and differ from item to item.
  EXPECT_EQ(e.w.Gerador.ArquivoFormatoXML.count(u8("</det>")), 991);
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas,
            QStringList{u8("TAG: ID:H02/nItem(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 990.")});
}

TEST(ItensNFeW, SemGTINA400FicaNoModelo) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // A code made only of blanks must be treated like an empty one.
  AdicionarItemSimples(doc).Prod.cEANTrib = u8("  ");
  Escritor e(doc);
  EXPECT_TRUE(e.w.GerarXml());
  const QString prod = Grupo(e.w.Gerador.ArquivoFormatoXML, u8("prod"));
  EXPECT_TRUE(prod.contains(u8("<cEAN>SEM GTIN</cEAN>")));
  EXPECT_TRUE(prod.contains(u8("<cEANTrib>SEM GTIN</cEANTrib>")));
  // The replacement is also made in the document handed to the writer, so generating the XML
  // changes the caller's data under 4.00.
  EXPECT_EQ(doc.Det.Items(0).Prod.cEAN, u8("SEM GTIN"));
  EXPECT_EQ(doc.Det.Items(0).Prod.cEANTrib, u8("SEM GTIN"));

  TNFe antigo;
  PreencherDocumentoBase(antigo, 310, 55);
  AdicionarItemSimples(antigo);
  Escritor e310(antigo);
  EXPECT_TRUE(e310.w.GerarXml());
  // Under 3.10 the empty code stays an empty element, and the document keeps its empty value.
  EXPECT_TRUE(Grupo(e310.w.Gerador.ArquivoFormatoXML, u8("prod")).contains(u8("<cEAN/>")));
  EXPECT_EQ(antigo.Det.Items(0).Prod.cEAN, QString());
}

TEST(ItensNFeW, VerificacaoDoGTIN) {
  struct Caso {
    const char* gtin;
    const char* mensagem;  // nullptr: no alert
  };
  // The check digit weighs the digits 1 and 3 in turn from the left: 400638133393 sums to 89, so 1
  // completes the ten and a final 2 is refused. 2000000000008 has a correct digit (2 + 8 = 10) and
  // fails by its prefix alone. A letter among 13 characters gets the same message as a wrong
  // length.
  const Caso casos[] = {
      {"7891000315507", nullptr},
      {"4006381333931", nullptr},
      {"SEM GTIN", nullptr},
      {"4006381333932", "Dígito verificador do GTIN inválido"},
      {"12345", "GTIN deve ter 8, 12, 13 ou 14 dígitos"},
      {"78910003155A7", "GTIN deve ter 8, 12, 13 ou 14 dígitos"},
      {"2000000000008", "Prefixo do GTIN inválido"},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, 400, 55);
    TProd& p = AdicionarItemSimples(doc).Prod;
    // Both fields get the same code, so a bad one must raise two alerts, cEAN first. The lists are
    // compared in order and in full, and a good code must raise none at all.
    p.cEAN = u8(caso.gtin);
    p.cEANTrib = u8(caso.gtin);
    Escritor e(doc);
    e.w.GerarXml();
    QStringList esperado;
    if (caso.mensagem) {
      esperado << u8("TAG:<det nItem=\"1\"><prod> ID:I03/cEAN(Código de Barra do Item) - ") + u8(caso.mensagem) + u8(".")
               << u8("TAG:<det nItem=\"1\"><prod> ID:I12/cEANTrib(Código de Barra do Item Tributação) - ") + u8(caso.mensagem) +
                      u8(".");
    }
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, esperado) << caso.gtin;
  }
}

TEST(ItensNFeW, DescricaoDeHomologacaoSoNoItem1DaNFCe) {
  // With two items, model 65 gives one replaced description and one original; model 55 gives none
  // replaced and two originals.
  for (const int modelo : {65, 55}) {
    TNFe doc;
    PreencherDocumentoBase(doc, 400, modelo);
    doc.Ide.tpAmb = dfe::taHomologacao;
    AdicionarItemSimples(doc);
    AdicionarItemSimples(doc);
    Escritor e(doc);
    e.w.GerarXml();
    const QString xml = e.w.Gerador.ArquivoFormatoXML;
    const int homologacao = static_cast<int>(xml.count(u8("<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>")));
    EXPECT_EQ(homologacao, modelo == 65 ? 1 : 0) << modelo;
    EXPECT_EQ(static_cast<int>(xml.count(u8("<xProd>PRATO EXECUTIVO</xProd>"))), modelo == 65 ? 1 : 2) << modelo;
  }
}

TEST(ItensNFeW, NCMComDoisOuOitoDigitos) {
  struct Caso {
    int versao;
    const char* ncm;
    // An empty text means that NCM must not appear in prod at all.
    const char* elemento;
    QStringList alertas;
  };
  const QString nivel = u8("TAG:<det nItem=\"1\"><prod> ID:I05/NCM(Código NCM) - ");
  // 2106.90.90 is written with its points and alerted for its ten characters, without the content
  // alert that 2106 gets. An empty code is an empty element with two alerts in 2.00, but no
  // element and one alert in 1.10.
  const Caso casos[] = {
      {400, "21", "<NCM>21</NCM>", {}},
      {400, "2106.90.90", "<NCM>2106.90.90</NCM>", {nivel + u8("Tamanho maior que o máximo permitido [2106.90.90].")}},
      {400, "2106", "<NCM>2106</NCM>", {nivel + u8("Conteúdo inválido.")}},
      {200, "", "<NCM/>", {nivel + u8("Nenhum valor informado."), nivel + u8("Conteúdo inválido.")}},
      {110, "", "", {nivel + u8("Conteúdo inválido.")}},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 55);
    AdicionarItemSimples(doc).Prod.NCM = u8(caso.ncm);
    Escritor e(doc);
    e.w.GerarXml();
    const QString prod = Grupo(e.w.Gerador.ArquivoFormatoXML, u8("prod"));
    if (*caso.elemento) EXPECT_TRUE(prod.contains(u8(caso.elemento))) << caso.ncm << " " << prod.toStdString();
    else EXPECT_FALSE(prod.contains(u8("NCM"))) << prod.toStdString();
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, caso.alertas) << caso.versao << " " << caso.ncm;
  }
}

TEST(ItensNFeW, CESTComEscalaEFabricante) {
  struct Caso {
    int versao;
    const char* cest;
    // The text runs unbroken from NCM to the opening of CFOP, so an extra element between them
    // would break the match.
    const char* esperado;  // from NCM to EXTIPI
  };
  // The points of CEST are removed: 01.001.00 becomes 0100100. Without a CEST, indEscala and
  // CNPJFab are left out although both are set, while cBenef does not depend on it. Under 3.10
  // only CEST remains of the four.
  const Caso casos[] = {
      {400, "01.001.00", "<NCM>21069090</NCM><CEST>0100100</CEST><indEscala>S</indEscala><CNPJFab>11444777000161</CNPJFab>"
                         "<cBenef>SP123456</cBenef><CFOP>"},
      {400, "", "<NCM>21069090</NCM><cBenef>SP123456</cBenef><CFOP>"},
      {310, "01.001.00", "<NCM>21069090</NCM><CEST>0100100</CEST><CFOP>"},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 55);
    TProd& p = AdicionarItemSimples(doc).Prod;
    p.CEST = u8(caso.cest);
    p.indEscala = ieRelevante;
    p.CNPJFab = kCnpjDestinatario;
    p.cBenef = u8("SP123456");
    Escritor e(doc);
    e.w.GerarXml();
    EXPECT_TRUE(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("prod")).contains(u8(caso.esperado)))
        << caso.versao << " " << Grupo(e.w.Gerador.ArquivoFormatoXML, u8("prod")).toStdString();
  }
}

TEST(ItensNFeW, ValorUnitarioComDezOuQuatroCasas) {
  // One layout on each side of the change: 1.5 is written with ten decimals in 2.00 and with four
  // in 1.10.
  for (const int versao : {200, 110}) {
    TNFe doc;
    PreencherDocumentoBase(doc, versao, 55);
    TProd& p = AdicionarItemSimples(doc).Prod;
    p.vUnCom = 1.5;
    p.vUnTrib = 1.5;
    Escritor e(doc);
    e.w.GerarXml();
    const QString prod = Grupo(e.w.Gerador.ArquivoFormatoXML, u8("prod"));
    const QString texto = versao >= 200 ? u8("1.5000000000") : u8("1.5000");
    EXPECT_TRUE(prod.contains(u8("<vUnCom>") + texto + u8("</vUnCom>"))) << prod.toStdString();
    EXPECT_TRUE(prod.contains(u8("<vUnTrib>") + texto + u8("</vUnTrib>"))) << prod.toStdString();
  }
}

TEST(ItensNFeW, AFRMMObrigatorioSoPorViaMaritima) {
  for (const auto via : {tvMaritima, tvAerea}) {
    TNFe doc;
    PreencherDocumentoBase(doc, 400, 55);
    TProd& p = AdicionarItemSimples(doc).Prod;
    ComDI(p, 400);
    p.DI.Items(0).tpViaTransp = via;
    // A zero amount tells the two routes apart: by sea it is written as 0.00, by air the element
    // is left out. Neither route raises an alert. The filler runs first, since it creates the DI
    // changed here.
    p.DI.Items(0).vAFRMM = Currency();
    Escritor e(doc);
    e.w.GerarXml();
    EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("DI")).contains(u8("<vAFRMM>0.00</vAFRMM>")), via == tvMaritima);
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, QStringList());
  }
}

TEST(ItensNFeW, PercentuaisDoGLP) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  ComGLP(AdicionarItemSimples(doc).Prod, 400);
  Escritor e(doc);
  e.w.GerarXml();
  EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("comb")),
            u8("<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP><pGNn>0.0000</pGNn>"
               "<pGNi>0.0000</pGNi><vPart>5.50</vPart><UFCons>SP</UFCons></comb>"));
  // Not LPG: none of the shares.
  TNFe outro;
  PreencherDocumentoBase(outro, 400, 55);
  TProd& p = AdicionarItemSimples(outro).Prod;
  ComGLP(p, 400);
  // Only the product code changes, by one in its last digit; the values from the filler stay in
  // the document. So it is the code that decides whether the three shares and vPart are written,
  // and for the LPG code even zero shares are.
  p.comb.cProdANP = 210203002;
  Escritor e2(outro);
  e2.w.GerarXml();
  EXPECT_EQ(Filhos(e2.w.Gerador.ArquivoFormatoXML, u8("comb")).join(QLatin1Char(' ')), u8("cProdANP descANP UFCons"));
}

TEST(ItensNFeW, MedicamentoEm400) {
  const QString nivel = u8("TAG:<det nItem=\"1\"><prod><med> ID:K01a/cProdANVISA(Código de Produto da ANVISA) - Valor inválido..");
  struct Caso {
    const char* codigo;
    bool alerta;
  };
  // ISENTO is accepted as a word and ABCDEF, of the same length, is not; the third code is
  // accepted for its 13 digits.
  for (const Caso& caso : {Caso{"ABCDEF", true}, Caso{"ISENTO", false}, Caso{"1234567890123", false}}) {
    TNFe doc;
    PreencherDocumentoBase(doc, 400, 55);
    TProd& p = AdicionarItemSimples(doc).Prod;
    ComMedicamento(p, 400);
    p.med.Items(0).cProdANVISA = u8(caso.codigo);
    Escritor e(doc);
    e.w.GerarXml();
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, caso.alerta ? QStringList{nivel} : QStringList()) << caso.codigo;
  }
  TNFe dois;
  PreencherDocumentoBase(dois, 400, 55);
  TProd& p = AdicionarItemSimples(dois).Prod;
  ComMedicamento(p, 400);
  // Each call appends one med, so the second goes past the limit of one. Both are written, and the
  // alert carries the path of prod and not that of a med.
  ComMedicamento(p, 400);
  Escritor e(dois);
  e.w.GerarXml();
  EXPECT_EQ(e.w.Gerador.ArquivoFormatoXML.count(u8("</med>")), 2);
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas,
            QStringList{u8("TAG:<det nItem=\"1\"><prod> ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo "
                           "permitido - Máximo 1.")});
}

// Every list of prod is written whole past its limit, with one alert.
TEST(ItensNFeW, LimitesDasListasDoProduto) {
  struct Caso {
    const char* tag;
    const char* id;
    int maximo;
    // Adds at least one entry to the list under test. The lambdas capture nothing, which is what
    // lets them convert to this plain function pointer.
    void (*acrescentar)(TProd&);
  };
  const Caso casos[] = {
      {"NVE", "I05a", 8, [](TProd& p) { p.NVE.New().NVE = u8("AB1234"); }},
      {"gCred", "I05g", 4, [](TProd& p) { ComCredito(p, 400); }},
      {"DI", "I18", 100, [](TProd& p) { ComDI(p, 400); }},
      {"adi", "I25", 999,
       [](TProd& p) {
         // The limit of adi is counted within one DI, so the DI is created on the first call only
         // and all later entries go into that same one.
         if (p.DI.Count() == 0) ComDI(p, 400);
         TAdiCollectionItem& a = p.DI.Items(0).adi.New();
         a.nSeqAdi = 1;
         a.cFabricante = u8("F");
       }},
      {"detExport", "I50", 500, [](TProd& p) { p.detExport.New(); }},
      {"rastro", "I80", 500, [](TProd& p) { ComRastro(p, 400); }},
      {"arma", "L01", 500, [](TProd& p) { ComArma(p, 400); }},
      {"origComb", "LA18", 30,
       [](TProd& p) {
         // A product code of zero marks a fuel not yet filled, so the filler runs once and later
         // calls only add origins.
         if (p.comb.cProdANP == 0) ComGLP(p, 400);
         TorigCombCollectionItem& o = p.comb.origComb.New();
         o.cUFOrig = 35;
         o.pOrig = c(1);
       }},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, 400, 55);
    TProd& p = AdicionarItemSimples(doc).Prod;
    // The real size of the list is read after each addition, so entries that a filler brings along
    // are counted too. The loop ends just past the limit: with NVE, at nine for a maximum of
    // eight.
    while (true) {
      caso.acrescentar(p);
      // The last branch counts arma for whatever tag is not named above it. A new row in the table
      // needs its own branch here, or its count stays at zero and the loop does not end.
      const int n = QString::fromLatin1(caso.tag) == u8("adi")        ? p.DI.Items(0).adi.Count()
                    : QString::fromLatin1(caso.tag) == u8("origComb") ? p.comb.origComb.Count()
                    : QString::fromLatin1(caso.tag) == u8("NVE")      ? p.NVE.Count()
                    : QString::fromLatin1(caso.tag) == u8("gCred")    ? p.CredPresumido.Count()
                    : QString::fromLatin1(caso.tag) == u8("DI")       ? p.DI.Count()
                    : QString::fromLatin1(caso.tag) == u8("detExport") ? p.detExport.Count()
                    : QString::fromLatin1(caso.tag) == u8("rastro")   ? p.rastro.Count()
                                                                      : p.arma.Count();
      if (n > caso.maximo) break;
    }
    Escritor e(doc);
    e.w.GerarXml();
    const QString fim = QString::fromLatin1(caso.tag) == u8("NVE") ? u8("</NVE>") : u8("</") + u8(caso.tag) + u8(">");
    const qsizetype escritos = e.w.Gerador.ArquivoFormatoXML.count(fim);
    EXPECT_EQ(escritos, caso.maximo + 1) << caso.tag;
    const QString esperado = u8("ID:") + u8(caso.id) + u8("/") + u8(caso.tag) +
                             u8("(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo ") +
                             QString::number(caso.maximo) + u8(".");
    // The entries added here are minimal or repeated and may raise alerts of other kinds, so only
    // those about the number of occurrences are kept.
    const QStringList achados = e.w.Gerador.ListaDeAlertas.filter(u8("Número de ocorrências"));
    // The first element is read next, so a wrong number of alerts has to stop the test.
    ASSERT_EQ(achados.size(), 1) << caso.tag << " " << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
    // Only the end is compared, because the path in front depends on where the list sits.
    EXPECT_TRUE(achados[0].endsWith(esperado)) << achados[0].toStdString();
  }
}

TEST(ItensNFeW, CombustivelA400EscreveUFConsECIDESoComValor) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  TProd& p = AdicionarItemSimples(doc).Prod;
  ComCombustivel(p, 400);
  // Old ICMS values in two of the groups must not bring back the old tail in 4.00.
  p.comb.ICMS.vICMS = c(10);
  p.comb.ICMSCons.vICMSSTCons = c(1);
  // With all three amounts at zero the CIDE group is left out whole, where the old tail writes
  // zero fields of its ICMS groups.
  p.comb.CIDE.qBCProd = Currency();
  p.comb.CIDE.vAliqProd = Currency();
  p.comb.CIDE.vCIDE = Currency();
  Escritor e(doc);
  e.w.GerarXml();
  EXPECT_EQ(Filhos(e.w.Gerador.ArquivoFormatoXML, u8("comb")).join(QLatin1Char(' ')),
            u8("cProdANP descANP CODIF qTemp UFCons encerrante pBio origComb"));
}

}  // namespace
