// The reader's rules, one table per family: layout-version switches, the
// fallbacks of the enumerated fields, the head groups' defaults, the ICMS CST
// refinement by child group, the IPI CST by direction, payments by version,
// items (numbers, order, line breaks), the supplement's CDATA, the two
// identity errors, an nfeProc and its bare NFe, and supplier texts in UTF-8
// and in Windows-1252.
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "apoio_nfe_documentos.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/nfe/NFeR.h"

using namespace vvnNFe;
using namespace kvtest;
using namespace kvtest::documentos;

namespace {

// The prefix NFe followed by 44 digits. The identity test compares infNFe.ID with this whole
// string, so the reader is expected to keep the prefix as part of the ID.
const char* kId = "NFe35240511222333000181550010000000011000000019";

// A document text around the given infNFe content.
QString Doc(const char* versao, const QString& corpo) {
  // The content is pasted in raw, with no escaping. Callers rely on this to step outside infNFe:
  // content that begins with the closing infNFe tag and ends with a fresh opening one places its
  // groups beside infNFe, as the protNFe and infNFeSupl cases do. The pieces are joined with +
  // rather than arg, so a percent sign in the content stays as it is.
  return u8("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"") + u8(versao) + u8("\" Id=\"") +
         u8(kId) + u8("\">") + corpo + u8("</infNFe></NFe>");
}


// ----------------------------------------------------------------- version switches

TEST(RegrasNFeR, TrocasDeVersao) {
  // Old and new date tags stand side by side with different years, 2010 in dEmi and 2014 in dhEmi,
  // so the value that comes out shows which tag the reader took for each version. The other tags
  // carry codes that differ from the field defaults, which makes an ignored tag visible as well.
  const QString ide =
      u8("<ide><cNF>00000001</cNF><dEmi>2010-01-02</dEmi><dSaiEnt>2010-01-03</dSaiEnt><hSaiEnt>08:30:00</hSaiEnt>"
         "<dhEmi>2014-05-06T10:00:00-03:00</dhEmi><dhSaiEnt>2014-05-07T11:00:00-03:00</dhSaiEnt><idDest>2</idDest>"
         "<indFinal>1</indFinal><indPres>1</indPres><indIntermed>1</indIntermed></ide>"
         "<dest><CNPJ>1</CNPJ><idEstrangeiro>E1</idEstrangeiro><indIEDest>9</indIEDest><IM>77</IM></dest>");
  // One row holds what the same text must yield under one layout version. Only the versao
  // attribute changes between rows, so a differing result can come from nothing but the version
  // switch.
  struct Caso {
    const char* versao;
    DataHora dEmi, dSaiEnt, hSaiEnt;
    TvvnDestinoOperacao idDest;
    TvvnConsumidorFinal indFinal;
    TindIntermed indIntermed;
    const char* idEstrangeiro;
    dfe::TvvnindIEDest indIEDest;
  };
  // Under 2.00 the tags idDest, indFinal and indIEDest are present but must be ignored, so the
  // defaults are expected: idDest 2 still gives doInterna. The lone time 08:30:00 sits on
  // 1899-12-30, day zero of that date type. From 3.10 on, hSaiEnt stays at its default because the
  // time arrives inside dhSaiEnt, and 10:00:00-03:00 is kept as 10:00 without applying the offset.
  // indIntermed counts in the 4.00 row but not yet in 3.10.
  const Caso casos[] = {
      {"2.00", DataHora(2010, 1, 2), DataHora(2010, 1, 3), DataHora(1899, 12, 30, 8, 30), doInterna, cfNao,
       iiSemOperacao, "", dfe::inContribuinte},
      {"3.10", DataHora(2014, 5, 6, 10), DataHora(2014, 5, 7, 11), DataHora(), doInterestadual, cfConsumidorFinal,
       iiSemOperacao, "E1", dfe::inNaoContribuinte},
      {"4.00", DataHora(2014, 5, 6, 10), DataHora(2014, 5, 7, 11), DataHora(), doInterestadual, cfConsumidorFinal,
       iiOperacaoComIntermediador, "E1", dfe::inNaoContribuinte},
  };
  for (const Caso& c : casos) {
    const TNFe d = LerNFe(Doc(c.versao, ide));
    EXPECT_EQ(d.Ide.dEmi, c.dEmi) << c.versao;
    EXPECT_EQ(d.Ide.dSaiEnt, c.dSaiEnt) << c.versao;
    EXPECT_EQ(d.Ide.hSaiEnt, c.hSaiEnt) << c.versao;
    EXPECT_EQ(d.Ide.idDest, c.idDest) << c.versao;
    EXPECT_EQ(d.Ide.indFinal, c.indFinal) << c.versao;
    EXPECT_EQ(d.Ide.indIntermed, c.indIntermed) << c.versao;
    EXPECT_EQ(d.Dest.idEstrangeiro, u8(c.idEstrangeiro)) << c.versao;
    EXPECT_EQ(d.Dest.indIEDest, c.indIEDest) << c.versao;
    // Wrapping versao in a QByteArray makes == compare the characters; two plain const char
    // pointers would be compared by address. IM is expected empty for 2.00 although the text holds
    // 77.
    EXPECT_EQ(d.Dest.IM, QString::fromLatin1(QByteArray(c.versao) == "2.00" ? "" : "77")) << c.versao;
  }
  // The version written with a comma is a number too; 4.00 is kept as 4.
  EXPECT_DOUBLE_EQ(LerNFe(Doc("4,00", QString())).infNFe.Versao, 4.0);
  // The version is held as a number, so the trailing zero is lost: 3.10 becomes 3.1. Code that
  // compares versions has to compare numbers, not the text 3.10.
  EXPECT_DOUBLE_EQ(LerNFe(Doc("3.10", QString())).infNFe.Versao, 3.1);
}

// ----------------------------------------------------------------- the two identity errors

TEST(RegrasNFeR, ErrosDeIdentidade) {
  struct Caso {
    QString xml;
    const char* mensagem;
  };
  // An Id of just NFe has nothing after the prefix and counts as missing, like an absent
  // attribute. The rows about versao carry a usable Id, so the error can only concern the version.
  // The texts nan and inf need rows of their own because common text-to-double conversions accept
  // them, and a version that is not finite would make the version comparisons meaningless.
  const Caso casos[] = {
      {u8("<NFe><infNFe versao=\"4.00\" Id=\"NFe\"></infNFe></NFe>"), "Não encontrei o atributo: Id"},
      {u8("<NFe><infNFe versao=\"4.00\"></infNFe></NFe>"), "Não encontrei o atributo: Id"},
      {u8("<NFe><infNFe versao=\"\" Id=\"NFe1234\"></infNFe></NFe>"), "Não encontrei o atributo: versao"},
      {u8("<NFe><infNFe versao=\"x\" Id=\"NFe1234\"></infNFe></NFe>"), "Não encontrei o atributo: versao"},
      {u8("<NFe><infNFe Id=\"NFe1234\"></infNFe></NFe>"), "Não encontrei o atributo: versao"},
      {u8("<NFe><infNFe versao=\"nan\" Id=\"NFe1234\"></infNFe></NFe>"), "Não encontrei o atributo: versao"},
      {u8("<NFe><infNFe versao=\"inf\" Id=\"NFe1234\"></infNFe></NFe>"), "Não encontrei o atributo: versao"},
  };
  for (const Caso& c : casos) {
    // A fresh document for each row, so whatever a failed read left behind cannot reach the next
    // one.
    TNFe d;
    TNFeR r(d);
    // The text has to be in Leitor.Arquivo before LerXml runs; the results then land in the
    // document given to the constructor, here d.
    r.Leitor.Arquivo = c.xml;
    try {
      r.LerXml();
      // Reached only if LerXml returned normally. Without it a reader that accepted the bad
      // document would pass, since the check on the message sits in the catch block. An exception
      // of another type is not caught here and fails the test through the framework.
      ADD_FAILURE() << c.mensagem;
    } catch (const dfe::EVUVeDFeException& e) {
      EXPECT_EQ(e.Message(), u8(c.mensagem));
    }
  }
  // The version of an enclosing nfeProc is passed over.
  const TNFe d = LerNFe(u8("<nfeProc versao=\"4.00\">") + Doc("3.10", QString()) + u8("</nfeProc>"));
  // The outer element says 4.00 and the inner one 3.10, so 3.1 proves that the version comes from
  // infNFe. Taking the first versao in the text would give 4.
  EXPECT_DOUBLE_EQ(d.infNFe.Versao, 3.1);
  EXPECT_EQ(d.infNFe.ID, u8(kId));
}

// ----------------------------------------------------------------- enumerated fields: absent and unlisted

TEST(RegrasNFeR, EnumeradosAusentesEForaDaTabela) {
  // Each row: the group around the tag, the field, its value with the tag absent and with an unlisted code.
  struct Linha {
    const char* nome;
    const char* grupo;  // the text around the tag, %1 standing for the tag element
    // The XML tag, used both to build the element and to predict the warning text. It can differ
    // from the field: the field tpOP is read from tpOp, and RefECF.modelo from mod.
    const char* tag;
    // Casting each enumeration to int lets one table hold fields of unrelated types. The price is
    // that the compiler no longer checks that the expected values belong to the field's own
    // enumeration, so a new row needs care.
    std::function<int(const TNFe&)> ler;
    // Kept apart from the unlisted result because the two can differ. An absent orig gives
    // oeVazio, while an unlisted code in it gives oeNacional; modBC, motDesICMS and tBand show the
    // same split.
    int ausente;
    int fora;
  };
  // Each row needs surroundings in which its tag is actually read. The motRedAdRem row therefore
  // supplies pRedAdRem 10.00, since that tag is skipped while the rate is 0, and the procNFe row
  // closes infNFe first so that protNFe becomes its sibling. A field added to the reader's tables
  // should get a row here with both fallbacks.
  const Linha linhas[] = {
      {"Ide.indPag", "<ide>%1</ide>", "indPag", [](const TNFe& d) { return int(d.Ide.indPag); }, ipNenhum, ipVista},
      {"Ide.tpNF", "<ide>%1</ide>", "tpNF", [](const TNFe& d) { return int(d.Ide.tpNF); }, dfe::tnEntrada, dfe::tnEntrada},
      {"Ide.idDest", "<ide>%1</ide>", "idDest", [](const TNFe& d) { return int(d.Ide.idDest); }, doInterna, doInterna},
      {"Ide.tpImp", "<ide>%1</ide>", "tpImp", [](const TNFe& d) { return int(d.Ide.tpImp); }, dfe::tiSemGeracao, dfe::tiSemGeracao},
      {"Ide.tpEmis", "<ide>%1</ide>", "tpEmis", [](const TNFe& d) { return int(d.Ide.tpEmis); }, dfe::teNormal, dfe::teNormal},
      {"Ide.tpAmb", "<ide>%1</ide>", "tpAmb", [](const TNFe& d) { return int(d.Ide.tpAmb); }, dfe::taProducao, dfe::taProducao},
      {"Ide.finNFe", "<ide>%1</ide>", "finNFe", [](const TNFe& d) { return int(d.Ide.finNFe); }, fnNormal, fnNormal},
      {"Ide.indFinal", "<ide>%1</ide>", "indFinal", [](const TNFe& d) { return int(d.Ide.indFinal); }, cfNao, cfNao},
      {"Ide.indPres", "<ide>%1</ide>", "indPres", [](const TNFe& d) { return int(d.Ide.indPres); }, pcNao, pcNao},
      {"Ide.indIntermed", "<ide>%1</ide>", "indIntermed", [](const TNFe& d) { return int(d.Ide.indIntermed); }, iiSemOperacao, iiSemOperacao},
      {"Ide.procEmi", "<ide>%1</ide>", "procEmi", [](const TNFe& d) { return int(d.Ide.procEmi); }, dfe::peAplicativoContribuinte, dfe::peAplicativoContribuinte},
      {"RefECF.modelo", "<ide><NFref><refECF>%1</refECF></NFref></ide>", "mod",
       [](const TNFe& d) { return int(d.Ide.NFref.Items(0).RefECF.modelo); }, ECFModRefVazio, ECFModRefVazio},
      {"Emit.CRT", "<emit>%1</emit>", "CRT", [](const TNFe& d) { return int(d.Emit.CRT); }, crtRegimeNormal, crtRegimeNormal},
      {"Dest.indIEDest", "<dest>%1</dest>", "indIEDest", [](const TNFe& d) { return int(d.Dest.indIEDest); }, dfe::inContribuinte, dfe::inContribuinte},
      {"Prod.indEscala", "<det nItem=\"1\"><prod>%1</prod></det><total/>", "indEscala",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.indEscala); }, ieNenhum, ieRelevante},
      {"Prod.IndTot", "<det nItem=\"1\"><prod>%1</prod></det><total/>", "indTot",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.IndTot); }, itNaoSomaTotalNFe, itNaoSomaTotalNFe},
      {"DI.tpViaTransp", "<det nItem=\"1\"><prod><DI>%1</DI></prod></det><total/>", "tpViaTransp",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.DI.Items(0).tpViaTransp); }, tvMaritima, tvMaritima},
      {"DI.tpIntermedio", "<det nItem=\"1\"><prod><DI>%1</DI></prod></det><total/>", "tpIntermedio",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.DI.Items(0).tpIntermedio); }, tiContaPropria, tiContaPropria},
      {"veicProd.tpOP", "<det nItem=\"1\"><prod><veicProd>%1</veicProd></prod></det><total/>", "tpOp",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.veicProd.tpOP); }, toVendaConcessionaria, toVendaConcessionaria},
      {"veicProd.condVeic", "<det nItem=\"1\"><prod><veicProd>%1</veicProd></prod></det><total/>", "condVeic",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.veicProd.condVeic); }, cvAcabado, cvAcabado},
      {"arma.tpArma", "<det nItem=\"1\"><prod><arma>%1</arma></prod></det><total/>", "tpArma",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.arma.Items(0).tpArma); }, taUsoPermitido, taUsoPermitido},
      {"origComb.indImport", "<det nItem=\"1\"><prod><comb><origComb>%1</origComb></comb></prod></det><total/>", "indImport",
       [](const TNFe& d) { return int(d.Det.Items(0).Prod.comb.origComb.Items(0).indImport); }, iiNacional, iiNacional},
      {"ICMS.orig", "<det nItem=\"1\"><imposto><ICMS><ICMS00>%1</ICMS00></ICMS></imposto></det><total/>", "orig",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.orig); }, dfe::oeVazio, dfe::oeNacional},
      {"ICMS.CST", "<det nItem=\"1\"><imposto><ICMS><ICMS00>%1</ICMS00></ICMS></imposto></det><total/>", "CST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.CST); }, dfe::cstVazio, dfe::cstVazio},
      {"ICMS.CSOSN", "<det nItem=\"1\"><imposto><ICMS><ICMSSN>%1</ICMSSN></ICMS></imposto></det><total/>", "CSOSN",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.CSOSN); }, dfe::csosnVazio, dfe::csosnVazio},
      {"ICMS.modBC", "<det nItem=\"1\"><imposto><ICMS><ICMS00>%1</ICMS00></ICMS></imposto></det><total/>", "modBC",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.modBC); }, dbiNenhum, dbiMargemValorAgregado},
      {"ICMS.modBCST", "<det nItem=\"1\"><imposto><ICMS><ICMS10>%1</ICMS10></ICMS></imposto></det><total/>", "modBCST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.modBCST); }, dbisNenhum, dbisPrecoTabelado},
      {"ICMS.motDesICMS", "<det nItem=\"1\"><imposto><ICMS><ICMS40>%1</ICMS40></ICMS></imposto></det><total/>", "motDesICMS",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.motDesICMS); }, mdiNenhum, mdiTaxi},
      {"ICMS.motDesICMSST", "<det nItem=\"1\"><imposto><ICMS><ICMS70>%1</ICMS70></ICMS></imposto></det><total/>", "motDesICMSST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.motDesICMSST); }, mdiNenhum, mdiTaxi},
      {"ICMS.motRedAdRem", "<det nItem=\"1\"><imposto><ICMS><ICMS02><pRedAdRem>10.00</pRedAdRem>%1</ICMS02></ICMS></imposto></det><total/>",
       "motRedAdRem", [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ICMS.motRedAdRem); }, motTranspColetivo, motTranspColetivo},
      {"IPI.CST", "<det nItem=\"1\"><imposto><IPI><IPITrib>%1</IPITrib></IPI></imposto></det><total/>", "CST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.IPI.CST); }, ipi00, ipi00},
      {"PIS.CST", "<det nItem=\"1\"><imposto><PIS><PISAliq>%1</PISAliq></PIS></imposto></det><total/>", "CST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.PIS.CST); }, dfe::pis01, dfe::pis01},
      {"COFINS.CST", "<det nItem=\"1\"><imposto><COFINS><COFINSAliq>%1</COFINSAliq></COFINS></imposto></det><total/>", "CST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.COFINS.CST); }, dfe::cof01, dfe::cof01},
      {"PISST.indSomaPISST", "<det nItem=\"1\"><imposto><PISST>%1</PISST></imposto></det><total/>", "indSomaPISST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.PISST.indSomaPISST); }, ispNenhum, ispNenhum},
      {"COFINSST.indSomaCOFINSST", "<det nItem=\"1\"><imposto><COFINSST>%1</COFINSST></imposto></det><total/>", "indSomaCOFINSST",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.COFINSST.indSomaCOFINSST); }, iscNenhum, iscNenhum},
      {"ISSQN.cSitTrib", "<det nItem=\"1\"><imposto><ISSQN>%1</ISSQN></imposto></det><total/>", "cSitTrib",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ISSQN.cSitTrib); }, ISSQNcSitTribVazio, ISSQNcSitTribVazio},
      {"ISSQN.indISS", "<det nItem=\"1\"><imposto><ISSQN>%1</ISSQN></imposto></det><total/>", "indISS",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ISSQN.indISS); }, iiExigivel, iiExigivel},
      {"ISSQN.indIncentivo", "<det nItem=\"1\"><imposto><ISSQN>%1</ISSQN></imposto></det><total/>", "indIncentivo",
       [](const TNFe& d) { return int(d.Det.Items(0).Imposto.ISSQN.indIncentivo); }, dfe::iiSim, dfe::iiSim},
      {"ISSQNtot.cRegTrib", "<total><ISSQNtot>%1</ISSQNtot></total>", "cRegTrib",
       [](const TNFe& d) { return int(d.Total.ISSQNtot.cRegTrib); }, dfe::RTISSNenhum, dfe::RTISSNenhum},
      {"Transp.modFrete", "<transp>%1</transp>", "modFrete", [](const TNFe& d) { return int(d.Transp.modFrete); }, mfContaEmitente, mfContaEmitente},
      {"pag.indPag", "<pag><detPag>%1</detPag></pag>", "indPag", [](const TNFe& d) { return int(d.pag.Items(0).indPag); }, ipNenhum, ipVista},
      {"pag.tPag", "<pag><detPag>%1</detPag></pag>", "tPag", [](const TNFe& d) { return int(d.pag.Items(0).tPag); }, fpDinheiro, fpDinheiro},
      {"pag.tpIntegra", "<pag><detPag><card>%1</card></detPag></pag>", "tpIntegra",
       [](const TNFe& d) { return int(d.pag.Items(0).tpIntegra); }, dfe::tiNaoInformado, dfe::tiNaoInformado},
      {"pag.tBand", "<pag><detPag><card>%1</card></detPag></pag>", "tBand",
       [](const TNFe& d) { return int(d.pag.Items(0).tBand); }, bcNenhum, bcVisa},
      {"procRef.indProc", "<infAdic><procRef>%1</procRef></infAdic>", "indProc",
       [](const TNFe& d) { return int(d.InfAdic.procRef.Items(0).indProc); }, ipSEFAZ, ipSEFAZ},
      {"procRef.tpAto", "<infAdic><procRef>%1</procRef></infAdic>", "tpAto",
       [](const TNFe& d) { return int(d.InfAdic.procRef.Items(0).tpAto); }, taNenhum, taNenhum},
      {"procNFe.tpAmb", "</infNFe><protNFe><infProt>%1</infProt></protNFe><infNFe>", "tpAmb",
       [](const TNFe& d) { return int(d.procNFe.tpAmb); }, dfe::taProducao, dfe::taProducao},
  };
  // The reader's warnings of a text: a code it could not map is never stored silently.
  auto avisos = [](const QString& xml) {
    // The warnings belong to the reader, not to the document, and LerNFe hands back only the
    // document. This helper therefore runs a reader of its own and returns a copy of its list.
    TNFe d;
    TNFeR r(d);
    r.Leitor.Arquivo = xml;
    r.LerXml();
    return r.Avisos;
  };
  for (const Linha& l : linhas) {
    const QString grupo = u8(l.grupo);
    // The card and the protocol need something in their group for it to be found.
    const QString recheio = u8("<xx>1</xx>");
    // The filler xx is a tag the reader does not know, which keeps the group non-empty while the
    // tag under test is missing. The empty warning list expected below also shows that neither an
    // absent enumerated tag nor an unknown element counts as an unmapped code.
    const TNFe ausente = LerNFe(Doc("4.00", grupo.arg(recheio)));
    EXPECT_EQ(l.ler(ausente), l.ausente) << l.nome << " ausente";
    EXPECT_EQ(avisos(Doc("4.00", grupo.arg(recheio))), QStringList()) << l.nome << " ausente";
    // Two substitutions, inner one first. For indPag the inner arg replaces both places of its
    // pattern and gives an indPag element holding ZZ99; the outer arg then sets that element into
    // the ide group.
    const QString xmlFora = Doc("4.00", grupo.arg(u8("<%1>ZZ99</%1>").arg(u8(l.tag))));
    const TNFe fora = LerNFe(xmlFora);
    EXPECT_EQ(l.ler(fora), l.fora) << l.nome << " fora da tabela";
    // The whole list is compared, so there must be exactly one warning and it must name the XML
    // tag. A second warning, or the same one given twice, fails the row.
    EXPECT_EQ(avisos(xmlFora), QStringList{u8("Código \"ZZ99\" desconhecido em <%1>: lido com o valor padrão.").arg(u8(l.tag))})
        << l.nome << " fora da tabela";
  }
  // A payment kind newer than the tables and an unknown environment, each named; known codes say nothing.
  EXPECT_EQ(avisos(Doc("4.00", u8("<ide><tpAmb>7</tpAmb></ide><pag><detPag><tPag>23</tPag></detPag></pag>"))),
            (QStringList{u8("Código \"7\" desconhecido em <tpAmb>: lido com o valor padrão."),
                         u8("Código \"23\" desconhecido em <tPag>: lido com o valor padrão.")}));
  // The counterpart of the case above with codes the tables do hold: tpAmb 2 and tPag 17 must map
  // without a message, so a reader that warned about every enumerated field would fail here.
  EXPECT_EQ(avisos(Doc("4.00", u8("<ide><tpAmb>2</tpAmb></ide><pag><detPag><tPag>17</tPag></detPag></pag>"))), QStringList());
}

// ----------------------------------------------------------------- head-group defaults

TEST(RegrasNFeR, PadroesDosGruposDoCabecalho) {
  // No dest: no taxpayer; enderEmit without its country is in Brazil; entrega keeps none.
  const TNFe a = LerNFe(Doc("4.00", u8("<ide><cNF>00000000</cNF></ide><emit><CNPJ>1</CNPJ><enderEmit><xLgr>R</xLgr></enderEmit>"
                                    "</emit><entrega><xLgr>R</xLgr></entrega>")));
  EXPECT_EQ(a.Dest.indIEDest, dfe::inNaoContribuinte);
  EXPECT_EQ(a.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(a.Emit.EnderEmit.xPais, u8("BRASIL"));
  // Only the addresses of emit and dest get a default country. For entrega the code stays 0 and
  // the name empty; QString() compares equal to any empty string, so this does not tell a null
  // text from an empty one.
  EXPECT_EQ(a.Entrega.cPais, 0);
  EXPECT_EQ(a.Entrega.xPais, QString());
  EXPECT_EQ(a.Ide.cNF, -2);  // a zero code stays zero when written again
  // cNF absent gives the same; a present code is kept.
  EXPECT_EQ(LerNFe(Doc("4.00", u8("<ide><nNF>1</nNF></ide>"))).Ide.cNF, -2);
  // Leading zeros go when the code becomes a number, so 00000042 gives 42. The special value -2 is
  // expected just for a code that is zero or absent.
  EXPECT_EQ(LerNFe(Doc("4.00", u8("<ide><cNF>00000042</cNF></ide>"))).Ide.cNF, 42);
  // enderDest takes the same defaults; a country written is kept.
  const TNFe b = LerNFe(Doc("4.00", u8("<dest><CPF>11144477735</CPF><enderDest><cPais>1600</cPais></enderDest></dest>")));
  // The CPF and CNPJ tags share one field, so the text alone, 11 digits here, shows which of the
  // two was written.
  EXPECT_EQ(b.Dest.CNPJCPF, u8("11144477735"));
  EXPECT_EQ(b.Dest.EnderDest.cPais, 1600);
  // Code and name are defaulted independently. The written 1600 is kept, yet the missing name
  // still becomes BRASIL, so the two fields need not agree after reading.
  EXPECT_EQ(b.Dest.EnderDest.xPais, u8("BRASIL"));
  // The reverse of the first document, where a missing dest group gave inNaoContribuinte. Whether
  // the group exists decides between the two defaults, so they must not be merged into one.
  EXPECT_EQ(b.Dest.indIEDest, dfe::inContribuinte);  // a 4.00 dest without indIEDest
  // A referenced producer's invoice keeps its model as text without zeros.
  const TNFe c = LerNFe(Doc("4.00", u8("<ide><NFref><refNFP><cUF>35</cUF><AAMM>2405</AAMM><CPF>11144477735</CPF><IE>ISENTO</IE>"
                                    "<mod>04</mod><serie>1</serie><nNF>9</nNF></refNFP></NFref><NFref><refNFe>3524</refNFe>"
                                    "</NFref></ide>")));
  // ASSERT rather than EXPECT, because the lines below index both entries and a short list must
  // stop the test first.
  ASSERT_EQ(c.Ide.NFref.Count(), 2);
  // The model passes through a number and back to text: 04 becomes 4, and it is compared as a
  // string.
  EXPECT_EQ(c.Ide.NFref.Items(0).RefNFP.modelo, u8("4"));
  EXPECT_EQ(c.Ide.NFref.Items(0).RefNFP.CNPJCPF, u8("11144477735"));
  // This entry holds refNFP only, so the ECF part must report the empty model rather than a real
  // one.
  EXPECT_EQ(c.Ide.NFref.Items(0).RefECF.modelo, ECFModRefVazio);
  EXPECT_EQ(c.Ide.NFref.Items(1).refNFe, u8("3524"));
}

// ----------------------------------------------------------------- ICMS CST by child group, IPI CST by direction

TEST(RegrasNFeR, CSTDoICMSPeloGrupoFilho) {
  struct Caso {
    const char* icms;
    dfe::TvvnCSTIcms cst;
    dfe::TvvnCSOSNIcms csosn;
  };
  // The same CST text gives different values depending on the child group around it: 60 gives
  // cst60 inside ICMS60 but cstRep60 inside ICMSST, and 90 gives cst90 inside ICMS90 but cstPart90
  // inside ICMSPart. In the last row only CSOSN is written, so CST must stay cstVazio.
  const Caso casos[] = {
      {"<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", dfe::cst60, dfe::csosnVazio},
      {"<ICMSST><orig>0</orig><CST>60</CST></ICMSST>", dfe::cstRep60, dfe::csosnVazio},
      {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", dfe::cstRep41, dfe::csosnVazio},
      {"<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", dfe::cstPart90, dfe::csosnVazio},
      {"<ICMSPart><orig>0</orig><CST>10</CST></ICMSPart>", dfe::cstPart10, dfe::csosnVazio},
      {"<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", dfe::cst90, dfe::csosnVazio},
      {"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", dfe::cstVazio, dfe::csosn102},
  };
  for (const Caso& c : casos) {
    const TNFe d = LerNFe(Doc("4.00", u8("<det nItem=\"1\"><prod/><imposto><ICMS>") + u8(c.icms) +
                                       u8("</ICMS></imposto></det><total/>")));
    EXPECT_EQ(d.Det.Items(0).Imposto.ICMS.CST, c.cst) << c.icms;
    EXPECT_EQ(d.Det.Items(0).Imposto.ICMS.CSOSN, c.csosn) << c.icms;
  }
  // indDeduzDeson and motRedAdRem.
  const QString base = u8("<det nItem=\"1\"><prod/><imposto><ICMS><ICMS20>%1</ICMS20></ICMS></imposto></det><total/>");
  EXPECT_EQ(LerNFe(Doc("4.00", base.arg(u8("<indDeduzDeson>1</indDeduzDeson>")))).Det.Items(0).Imposto.ICMS.indDeduzDeson, dfe::tieSim);
  // Three states are kept apart: 1 is yes, 0 is no, and an absent tag is tieNenhum. Folding absent
  // into no would lose the difference between a tag that was written and one that was not.
  EXPECT_EQ(LerNFe(Doc("4.00", base.arg(u8("<indDeduzDeson>0</indDeduzDeson>")))).Det.Items(0).Imposto.ICMS.indDeduzDeson, dfe::tieNao);
  EXPECT_EQ(LerNFe(Doc("4.00", base.arg(QString()))).Det.Items(0).Imposto.ICMS.indDeduzDeson, dfe::tieNenhum);
  // motRedAdRem is not read while pRedAdRem is 0: the field keeps its value.
  const TNFe m = LerNFe(Doc("4.00", base.arg(u8("<motRedAdRem>9</motRedAdRem>"))));
  // Compared with a newly built TICMS instead of a named value, so the check says untouched
  // whatever the type's initial value is. The text does contain a 9, but ICMS20 has no pRedAdRem
  // here, so the rate is 0.
  EXPECT_EQ(m.Det.Items(0).Imposto.ICMS.motRedAdRem, TICMS{}.motRedAdRem);
}

// Without a CST the direction in tpNF decides: 1 gives ipi03 and 0 gives ipi53. A written CST wins
// over it, which the last two rows show by pairing each direction with a code from the other side,
// 53 with tpNF 1 and 50 with tpNF 0. An IPITrib group without its CST is a different case, for
// which the enumerated-field table expects ipi00.
TEST(RegrasNFeR, CSTDoIPIPelaDirecao) {
  struct Caso {
    const char* tpNF;
    const char* ipi;
    TvvnCstIpi cst;
  };
  const Caso casos[] = {
      {"1", "<cEnq>999</cEnq>", ipi03},
      {"0", "<cEnq>999</cEnq>", ipi53},
      {"1", "<cEnq>999</cEnq><IPINT><CST>53</CST></IPINT>", ipi53},
      {"0", "<cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>10.00</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib>", ipi50},
  };
  for (const Caso& c : casos) {
    const TNFe d = LerNFe(Doc("4.00", u8("<ide><tpNF>") + u8(c.tpNF) + u8("</tpNF></ide><det nItem=\"1\"><prod/><imposto><IPI>") +
                                       u8(c.ipi) + u8("</IPI></imposto></det><total/>")));
    EXPECT_EQ(d.Det.Items(0).Imposto.IPI.CST, c.cst) << c.tpNF << c.ipi;
    EXPECT_EQ(d.Det.Items(0).Imposto.IPI.cEnq, u8("999"));
  }
}

// ----------------------------------------------------------------- payments by version

TEST(RegrasNFeR, PagamentosPorVersao) {
  // In 4.00 there is a single pag group holding repeated detPag entries and one vTroco for all of
  // them.
  const QString p400 = u8("<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag><detPag><tPag>03</tPag><vPag>5.00</vPag>"
                          "<card><tpIntegra>2</tpIntegra><tBand>02</tBand><cAut>77</cAut></card></detPag>"
                          "<vTroco>5.00</vTroco></pag>");
  // In 3.10 pag itself repeats and there is no change amount, hence the expected vTroco of 0. The
  // same text is used for 2.00, where it must be ignored.
  const QString p310 = u8("<pag><tPag>01</tPag><vPag>10.00</vPag></pag><pag><tPag>04</tPag><vPag>2.00</vPag></pag>");
  struct Caso {
    const char* versao;
    QString texto;
    int entradas;
    double troco;
  };
  // The 1 expected for 2.00 is the entry put in before reading, not one of the two in the text.
  const Caso casos[] = {{"4.00", p400, 2, 5}, {"3.10", p310, 2, 0}, {"2.00", p310, 1, 0}};
  for (const Caso& c : casos) {
    TNFe d;
    // The entry also checks the other versions. For 4.00 and 3.10 the count must be 2 and not 3,
    // so the reader has to empty the list before it fills it.
    d.pag.New().vPag = Currency::DeDouble(99);  // what 2.00 leaves untouched
    TNFeR r(d);
    r.Leitor.Arquivo = Doc(c.versao, c.texto);
    r.LerXml();
    EXPECT_EQ(d.pag.Count(), c.entradas) << c.versao;
    EXPECT_EQ(d.pag.vTroco, Currency::DeDouble(c.troco)) << c.versao;
  }
  const TNFe d = LerNFe(Doc("4.00", p400));
  EXPECT_EQ(d.pag.Items(1).tPag, fpCartaoCredito);
  EXPECT_EQ(d.pag.Items(1).tpIntegra, dfe::tiPagNaoIntegrado);
  EXPECT_EQ(d.pag.Items(1).tBand, bcMasterCard);
  EXPECT_EQ(d.pag.Items(1).cAut, u8("77"));
  EXPECT_EQ(d.pag.Items(0).tBand, TpagCollectionItem{}.tBand);  // no card: untouched
  // Starting from an empty document, 2.00 yields no payments at all, which confirms that the
  // single entry counted above came from the test itself.
  EXPECT_EQ(LerNFe(Doc("2.00", p310)).pag.Count(), 0);
}

// ----------------------------------------------------------------- items

TEST(RegrasNFeR, ItensNumerosOrdemEQuebras) {
  // The numbers run 3, 1, 2 so that sorting by nItem, or numbering by position, would show. Line
  // breaks appear both inside infAdProd and between two det elements, where they must not disturb
  // the splitting into items.
  const QString itens = u8("<det nItem=\"3\"><prod><cProd>C</cProd><xProd>TERCEIRO</xProd></prod><infAdProd>linha 1\r\n"
                           "linha 2</infAdProd></det>\r\n<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
                           "<det nItem=\"2\"><prod><cProd>B</cProd><comb><cProdANP>210203001</cProdANP>"
                           "<pMixGN>12.5</pMixGN></comb></prod></det><total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>");
  const TNFe d = LerNFe(Doc("4.00", itens));
  ASSERT_EQ(d.Det.Count(), 3);
  EXPECT_EQ(d.Det.Items(0).Prod.nItem, 3);  // document order, numbers as written
  EXPECT_EQ(d.Det.Items(1).Prod.nItem, 1);
  EXPECT_EQ(d.Det.Items(2).Prod.nItem, 2);
  EXPECT_EQ(d.Det.Items(0).Prod.cProd, u8("C"));
  // The CR LF pair is removed and nothing is put in its place, so the words on either side of a
  // break end up joined.
  EXPECT_EQ(d.Det.Items(0).infAdProd, u8("linha 1linha 2"));
  EXPECT_EQ(d.Det.Items(2).Prod.comb.pMixGN, Currency::DeDouble(12.5));
  EXPECT_EQ(d.Det.Items(2).Prod.comb.cProdANP, 210203001);
  EXPECT_EQ(d.Total.ICMSTot.vNF, Currency::DeDouble(1));
  // Single quotes throughout: the item numbers are read with them.
  QString simples = Doc("4.00", itens);
  // Every double quote in the document is swapped, those of versao, Id and xmlns included, so the
  // head attributes are read with single quotes here as well.
  simples.replace(QLatin1Char('"'), QLatin1Char('\''));
  EXPECT_EQ(LerNFe(simples).Det.Count(), 3);
  EXPECT_EQ(LerNFe(simples).Det.Items(0).Prod.nItem, 3);
  // An item number that is no number is the platform's conversion error.
  TNFe e;
  TNFeR r(e);
  r.Leitor.Arquivo = Doc("4.00", u8("<det nItem=\"x\"><prod/></det><total/>"));
  // Any exception type is accepted at this point, unlike the cMunFG case further down, which
  // requires std::invalid_argument.
  EXPECT_ANY_THROW(r.LerXml());
}

// ----------------------------------------------------------------- supplement and the nfeProc

TEST(RegrasNFeR, QRCodeEmCDATAENFeProc) {
  const QString supl = u8("</infNFe><infNFeSupl><qrCode><![CDATA[https://x/qr?chNFe=1&nVersao=100]]></qrCode>"
                          "<urlChave>https://x/c</urlChave></infNFeSupl><infNFe>");
  const TNFe d = LerNFe(Doc("4.00", supl));
  // Inside CDATA the ampersand is written bare, and it must come out unchanged, with the CDATA
  // markers gone.
  EXPECT_EQ(d.infNFeSupl.qrCode, u8("https://x/qr?chNFe=1&nVersao=100"));
  EXPECT_EQ(d.infNFeSupl.urlChave, u8("https://x/c"));

  // This one text is read both bare and inside nfeProc, so any difference between the two results
  // must come from the wrapper or the protocol.
  const QString nfe = Doc("4.00", u8("<ide><cUF>35</cUF><nNF>12</nNF></ide><det nItem=\"1\"><prod><cProd>A</cProd></prod>"
                                     "</det><total/>"));
  const QString prot = u8("<protNFe versao=\"4.00\"><infProt Id=\"ID1\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                          "<chNFe>3524</chNFe><dhRecbto>2024-05-31T14:05:09-03:00</dhRecbto><nProt>135</nProt>"
                          "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                          "</infProt></protNFe>");
  const TNFe nu = LerNFe(nfe);
  TNFe proc = LerNFe(u8("<?xml version=\"1.0\"?><nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                  nfe + prot + u8("</nfeProc>"));
  EXPECT_EQ(proc.procNFe.nProt, u8("135"));
  EXPECT_EQ(proc.procNFe.tpAmb, dfe::taHomologacao);
  // The offset -03:00 is not applied: the local time 14:05:09 is stored as written, as with the
  // dates of ide.
  EXPECT_EQ(proc.procNFe.dhRecbto, DataHora(2024, 5, 31, 14, 5, 9));
  EXPECT_EQ(proc.procNFe.cStat, 100);
  // The protocol is the one part expected to differ, so it is overwritten with the bare document's
  // before comparing. The equality then covers the rest of the document, and a new field takes
  // part only if TNFe's operator== includes it.
  proc.procNFe = nu.procNFe;
  EXPECT_EQ(proc, nu);  // alike but for the protocol
}

// ----------------------------------------------------------------- supplier texts and their encodings

TEST(RegrasNFeR, TextosDeFornecedorComAcentos) {
  const QString corpo = Doc("4.00", u8("<emit><xNome>PADARIA SÃO JOÃO</xNome><enderEmit><xMun>São Paulo</xMun></enderEmit>"
                                       "</emit>"));
  // UTF-8 without a declaration.
  TNFe a;
  // SetXMLString is given bytes, so decoding is part of what is tested here. The tests that fill
  // Leitor.Arquivo pass a QString, which is already decoded.
  a.SetXMLString(corpo.toUtf8());
  EXPECT_EQ(a.Emit.xNome, u8("PADARIA SÃO JOÃO"));
  EXPECT_EQ(a.Emit.EnderEmit.xMun, u8("São Paulo"));
  // Windows-1252, declared so.
  QStringEncoder cp1252("windows-1252");
  // Which encodings QStringEncoder offers beyond the Unicode ones and Latin-1 depends on the Qt
  // build. Stopping here makes a missing codec show up as such instead of as a wrong supplier
  // name.
  ASSERT_TRUE(cp1252.isValid());
  // The letter ã is the single byte E3 in Windows-1252 but the pair C3 A3 in UTF-8, so the names
  // come out right only if the declared encoding is honoured.
  const QByteArray bytes = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>") + QByteArray(cp1252(corpo));
  TNFe b;
  b.SetXMLString(bytes);
  EXPECT_EQ(b.Emit.xNome, u8("PADARIA SÃO JOÃO"));
  EXPECT_EQ(b.Emit.EnderEmit.xMun, u8("São Paulo"));
}

// ----------------------------------------------------------------- numbers held as text

TEST(RegrasNFeR, NumerosEmTexto) {
  const TNFe d = LerNFe(Doc("4.00", u8("<transp><modFrete>0</modFrete><retTransp><vServ>10.00</vServ><cMunFG>3550308</cMunFG>"
                                    "</retTransp></transp><cana><safra>2024</safra><forDia dia=\"5\"><qtde>1.5</qtde></forDia>"
                                    "</cana>")));
  EXPECT_EQ(d.Transp.retTransp.cMunFG, 3550308);
  ASSERT_EQ(d.cana.fordia.Count(), 1);
  // The day comes from the attribute dia and the quantity from a child element, so one entry
  // exercises both ways of reading a number.
  EXPECT_EQ(d.cana.fordia.Items(0).dia, 5);
  EXPECT_EQ(d.cana.fordia.Items(0).qtde, Currency::DeDouble(1.5));
  // Absent reads 0; a text that is no number is the conversion error.
  EXPECT_EQ(LerNFe(Doc("4.00", u8("<transp><retTransp><vServ>1</vServ></retTransp></transp>"))).Transp.retTransp.cMunFG, 0);
  TNFe e;
  TNFeR r(e);
  r.Leitor.Arquivo = Doc("4.00", u8("<transp><retTransp><cMunFG>SP</cMunFG></retTransp></transp>"));
  // The exact type matters: callers can catch std::invalid_argument for a malformed number, and a
  // silent 0 would look the same as an absent tag.
  EXPECT_THROW(r.LerXml(), std::invalid_argument);
}

// A value past the money range (41 digits and more) is an invalid field that
// names its tag, never an overflow escaping the reader.
TEST(RegrasNFeR, ValorForaDaFaixaDaMoeda) {
  // 41 nines before the decimal point, the shortest length the comment above names as out of
  // range. The second case puts a minus sign in front, so both ends of the range are tried.
  const QString grande = QString(41, QLatin1Char('9')) + QStringLiteral(".00");
  struct Caso {
    QString corpo, tag;
  } casos[] = {
      {u8("<transp><modFrete>0</modFrete><retTransp><vServ>") + grande + u8("</vServ><cMunFG>3550308</cMunFG></retTransp></transp>"),
       QStringLiteral("vServ")},
      {u8("<transp><modFrete>0</modFrete><retTransp><vServ>-") + grande + u8("</vServ></retTransp></transp>"),
       QStringLiteral("vServ")},
  };
  for (const Caso& c : casos) {
    TNFe e;
    TNFeR r(e);
    r.Leitor.Arquivo = Doc("4.00", c.corpo);
    try {
      r.LerXml();
      ADD_FAILURE() << "lido sem erro: " << c.corpo.toStdString();
    } catch (const std::invalid_argument& erro) {
      // Finding the tag in angle brackets, here vServ, ties the message to the field that failed.
      // An exception such as std::out_of_range or std::overflow_error does not derive from
      // std::invalid_argument, so it would pass by this handler and fail the test.
      EXPECT_TRUE(QString::fromStdString(erro.what()).contains(QStringLiteral("<%1>").arg(c.tag))) << erro.what();
    }
  }
  // A large amount within the range still reads.
  const TNFe d = LerNFe(Doc("4.00", u8("<transp><retTransp><vServ>123456789012.34</vServ></retTransp></transp>")));
  // Comparing the text with two decimals checks every digit of the amount without going through a
  // double.
  EXPECT_EQ(d.Transp.retTransp.vServ.Texto(2), QStringLiteral("123456789012.34"));
}

}  // namespace
