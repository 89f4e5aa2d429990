// The NF-e document model: initial values, deep copies that share nothing,
// the owning lists, the lists that take a moved list's place, and the
// protocol record with its own generator.
#include "fiscal/nfe/NFe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "../dfe/ImpressaoTeste.h"

using namespace vvnNFe;

namespace {

// Fills a document with lists nested inside lists, copies or assigns it, changes one side and
// checks that the other stays as it was. Equality is the main tool, so it is tested on its own
// with single changes at different depths. Entry addresses are compared as well, because equal
// values alone cannot tell a copy from a shared or moved entry. The list tests follow the same
// lines on smaller data: stable references, index errors, and assignment that copies against
// assignment that takes over the entries.
QString u(const char* s) { return QString::fromUtf8(s); }
// Amounts are written as plain numbers in the tests and converted here, so both sides of a
// comparison go through the same conversion.
Currency c(double v) { return Currency::DeDouble(v); }

// Field values as texts, so one table holds fields of every type.
QString texto(int v) { return QString::number(v); }
// Zero is written as 0, just as the int version writes it, so these texts compare values and not
// types.
QString texto(double v) { return QString::number(v); }
// The quotes make an empty string visible in a failure message and keep the text "0" apart from
// the number 0.
QString texto(const QString& v) { return u("\"") + v + u("\""); }
QString texto(Currency v) { return v.ToString(); }
// A date that was never set prints as a word, so it cannot be mistaken for a real date in the
// table.
QString texto(const DataHora& v) { return v.EhZero() ? u("zero") : v.Formatar(u("dd/MM/yyyy HH:mm:ss")); }

// Both values are already texts, which lets one array hold numbers, enums, amounts and dates. The
// field name is there for the failure message.
struct ValorInicial {
  const char* campo;
  QString lido;
  QString esperado;
};

// A document with nested lists in every depth the copy must follow.
std::unique_ptr<TNFe> DocumentoCompleto() {
  auto doc = std::make_unique<TNFe>();
  doc->infNFe.ID = u("NFe35240512345678000199550010000001231000001234");
  doc->infNFe.Versao = 4.0;
  doc->Ide.natOp = u("VENDA");
  doc->Ide.nNF = 123;
  doc->Ide.dEmi = DataHora(2024, 5, 31, 14, 5, 9);
  // New and Add both append an entry and return a reference to it; the two are used here so that
  // either way of filling a list ends up in the copied document.
  TNFrefCollectionItem& ref1 = doc->Ide.NFref.New();
  ref1.refNFe = u("35240512345678000199550010000000991000000990");
  TNFrefCollectionItem& ref2 = doc->Ide.NFref.Add();
  ref2.RefECF.modelo = ECFModRef2D;
  ref2.RefECF.nCOO = u("000321");
  doc->Emit.CNPJCPF = u("12345678000199");
  doc->Emit.EnderEmit.xMun = u("São Paulo");
  doc->Dest.xNome = u("Cliente Exemplo");
  doc->autXML.New().CNPJCPF = u("98765432000111");

  // Two items with different contents: the first has the price and the tax code, the second has
  // the import lists. Later tests reach them by position, 0 and 1.
  TDetCollectionItem& item1 = doc->Det.New();
  item1.Prod.nItem = 1;
  item1.Prod.xProd = u("Pizza grande");
  item1.Prod.qCom = c(2);
  item1.Prod.vUnCom = 45.9;
  item1.Imposto.ICMS.CSOSN = dfe::csosn102;
  TDetCollectionItem& item2 = doc->Det.New();
  item2.Prod.nItem = 2;
  item2.Prod.xProd = u("Vinho importado");
  // One import declaration with two additions makes the deepest path of the document, three lists
  // down: item, declaration, addition.
  TDICollectionItem& di = item2.Prod.DI.New();
  di.nDi = u("2401234567");
  di.dDi = DataHora(2024, 4, 2);
  TAdiCollectionItem& adi1 = di.adi.New();
  adi1.nAdicao = 1;
  adi1.vDescDI = c(3.25);
  di.adi.New().nAdicao = 2;
  item2.Prod.comb.origComb.New().pOrig = c(100);
  item2.obsFisco.xCampo = u("Lote");

  // The first volume gets two seals and the second just one, L-003, which the copy test looks for
  // after the source's seals were cleared.
  TVolCollectionItem& vol1 = doc->Transp.Vol.New();
  vol1.qVol = 2;
  vol1.Lacres.New().nLacre = u("L-001");
  vol1.Lacres.New().nLacre = u("L-002");
  doc->Transp.Vol.New().Lacres.New().nLacre = u("L-003");
  doc->Transp.Reboque.New().placa = u("ABC1D23");
  doc->Cobr.Dup.New().vDup = c(50);

  // The change belongs to the payment list itself and not to an entry, so a copy that only walked
  // the entries would lose it. The figures agree: 60 + 34.3 - 2.5 = 91.8, the price of 2 units at
  // 45.9.
  doc->pag.vTroco = c(2.5);
  TpagCollectionItem& dinheiro = doc->pag.New();
  dinheiro.vPag = c(60);
  TpagCollectionItem& cartao = doc->pag.New();
  cartao.tPag = fpCartaoCredito;
  cartao.tBand = bcElo;
  cartao.vPag = c(34.3);

  doc->InfAdic.obsCont.New().xTexto = u("Mesa 12");
  doc->signature.URI = u("#") + doc->infNFe.ID;
  doc->signature.DigestValue = u("ZGlnZXN0");
  // The two generator texts are filled so that the copy test can prove that they are not carried
  // along.
  doc->signature.Gerador.ArquivoFormatoXML = u("<Signature/>");
  doc->procNFe.nProt = u("135240000000001");
  doc->procNFe.cStat = 100;
  doc->procNFe.Gerador.ArquivoFormatoXML = u("<nfeProc/>");
  return doc;
}

}  // namespace

// Defaults differ between groups that look alike: the issuer's and recipient's addresses start
// with country 1058 and BRASIL, while pickup and delivery start with 0 and an empty name. Code
// that fills a document relies on these values for the fields it leaves alone.
TEST(ModeloNFe, InitialValuesOfANewDocumentItemPaymentAndImport) {
  TNFe doc;
  TDetCollectionItem& item = doc.Det.New();
  // A payment starts with no indicator and with card brand 255, and both convert to an empty code.
  // The indicator in Ide, by contrast, starts at ipVista.
  TpagCollectionItem& pag = doc.pag.New();
  TDICollectionItem& di = item.Prod.DI.New();
  const TICMS& icms = item.Imposto.ICMS;
  const TISSQN& issqn = item.Imposto.ISSQN;
  const TveicProd& veic = item.Prod.veicProd;

  // The order of the rows matters, as the initialisers run from top to bottom. The rows that
  // expect a count of 0 must come before those that call New on the same list, and
  // procRef.Items(0) needs the entry made by the row above it.
  const ValorInicial valores[] = {
      {"infNFe.Versao", texto(doc.infNFe.Versao), texto(0.0)},
      {"Emit.EnderEmit.cPais", texto(doc.Emit.EnderEmit.cPais), texto(1058)},
      {"Emit.EnderEmit.xPais", texto(doc.Emit.EnderEmit.xPais), texto(u("BRASIL"))},
      {"Dest.EnderDest.cPais", texto(doc.Dest.EnderDest.cPais), texto(1058)},
      {"Dest.EnderDest.xPais", texto(doc.Dest.EnderDest.xPais), texto(u("BRASIL"))},
      {"Retirada.cPais", texto(doc.Retirada.cPais), texto(0)},
      {"Retirada.xPais", texto(doc.Retirada.xPais), texto(u(""))},
      {"Entrega.cPais", texto(doc.Entrega.cPais), texto(0)},
      {"Entrega.xPais", texto(doc.Entrega.xPais), texto(u(""))},
      {"Ide.indPag", texto(doc.Ide.indPag), texto(ipVista)},
      {"Ide.tpNF", texto(doc.Ide.tpNF), texto(dfe::tnEntrada)},
      {"Ide.idDest", texto(doc.Ide.idDest), texto(doInterna)},
      {"Ide.tpImp", texto(doc.Ide.tpImp), texto(dfe::tiSemGeracao)},
      {"Ide.tpEmis", texto(doc.Ide.tpEmis), texto(dfe::teNormal)},
      {"Ide.tpAmb", texto(doc.Ide.tpAmb), texto(dfe::taProducao)},
      {"Ide.finNFe", texto(doc.Ide.finNFe), texto(fnNormal)},
      {"Ide.indFinal", texto(doc.Ide.indFinal), texto(cfNao)},
      {"Ide.indPres", texto(doc.Ide.indPres), texto(pcNao)},
      {"Ide.indIntermed", texto(doc.Ide.indIntermed), texto(iiSemOperacao)},
      {"Ide.procEmi", texto(doc.Ide.procEmi), texto(dfe::peAplicativoContribuinte)},
      {"Ide.dEmi", texto(doc.Ide.dEmi), texto(DataHora())},
      {"Ide.NFref", texto(doc.Ide.NFref.Count()), texto(0)},
      {"Emit.CRT", texto(doc.Emit.CRT), texto(crtRegimeNormal)},
      {"Dest.indIEDest", texto(doc.Dest.indIEDest), texto(dfe::inContribuinte)},
      {"autXML", texto(doc.autXML.Count()), texto(0)},
      {"Transp.modFrete", texto(doc.Transp.modFrete), texto(mfContaEmitente)},
      {"Transp.Vol", texto(doc.Transp.Vol.Count()), texto(0)},
      {"Cobr.Dup", texto(doc.Cobr.Dup.Count()), texto(0)},
      {"pag.vTroco", texto(doc.pag.vTroco), texto(Currency())},
      {"Total.ISSQNtot.cRegTrib", texto(doc.Total.ISSQNtot.cRegTrib), texto(dfe::RTISSMicroempresaMunicipal)},
      {"procNFe.tpAmb", texto(doc.procNFe.tpAmb), texto(dfe::taProducao)},
      {"procNFe.cStat", texto(doc.procNFe.cStat), texto(0)},
      {"Prod.indEscala", texto(item.Prod.indEscala), texto(ieNenhum)},
      {"Prod.IndTot", texto(item.Prod.IndTot), texto(itSomaTotalNFe)},
      {"Prod.vUnCom", texto(item.Prod.vUnCom), texto(0.0)},
      {"Prod.NVE", texto(item.Prod.NVE.Count()), texto(0)},
      {"Prod.detExport", texto(item.Prod.detExport.Count()), texto(0)},
      {"Prod.rastro", texto(item.Prod.rastro.Count()), texto(0)},
      {"Prod.med", texto(item.Prod.med.Count()), texto(0)},
      {"Prod.arma", texto(item.Prod.arma.Count()), texto(0)},
      {"Prod.CredPresumido", texto(item.Prod.CredPresumido.Count()), texto(0)},
      {"Prod.comb.origComb", texto(item.Prod.comb.origComb.Count()), texto(0)},
      {"Prod.comb.encerrante.vEncFin", texto(item.Prod.comb.encerrante.vEncFin), texto(Currency())},
      {"veicProd.tpOP", texto(veic.tpOP), texto(toVendaConcessionaria)},
      {"veicProd.condVeic", texto(veic.condVeic), texto(cvAcabado)},
      {"ICMS.orig", texto(icms.orig), texto(dfe::oeNacional)},
      {"ICMS.CST", texto(icms.CST), texto(dfe::cst00)},
      {"ICMS.CSOSN", texto(icms.CSOSN), texto(dfe::csosnVazio)},
      {"ICMS.modBC", texto(icms.modBC), texto(dbiMargemValorAgregado)},
      {"ICMS.modBCST", texto(icms.modBCST), texto(dbisPrecoTabelado)},
      {"ICMS.motDesICMS", texto(icms.motDesICMS), texto(mdiTaxi)},
      {"ICMS.motDesICMSST", texto(icms.motDesICMSST), texto(mdiTaxi)},
      {"ICMS.motRedAdRem", texto(icms.motRedAdRem), texto(motTranspColetivo)},
      {"ICMS.indDeduzDeson", texto(icms.indDeduzDeson), texto(dfe::tieNenhum)},
      {"ICMS.vICMS", texto(icms.vICMS), texto(Currency())},
      {"IPI.CST", texto(item.Imposto.IPI.CST), texto(ipi00)},
      {"PIS.CST", texto(item.Imposto.PIS.CST), texto(dfe::pis01)},
      {"PISST.indSomaPISST", texto(item.Imposto.PISST.indSomaPISST), texto(ispNenhum)},
      {"COFINS.CST", texto(item.Imposto.COFINS.CST), texto(dfe::cof01)},
      {"COFINSST.indSomaCOFINSST", texto(item.Imposto.COFINSST.indSomaCOFINSST), texto(iscNenhum)},
      {"ISSQN.cSitTrib", texto(issqn.cSitTrib), texto(ISSQNcSitTribVazio)},
      {"ISSQN.indISSRet", texto(issqn.indISSRet), texto(iirSim)},
      {"ISSQN.indISS", texto(issqn.indISS), texto(iiExigivel)},
      {"ISSQN.indIncentivo", texto(issqn.indIncentivo), texto(dfe::iiSim)},
      {"ISSQN.vBC", texto(issqn.vBC), texto(Currency())},
      {"pag.indPag", texto(pag.indPag), texto(ipNenhum)},
      {"pag.indPag como código", texto(IndicadorPagamentoToStr(pag.indPag)), texto(u(""))},
      {"pag.tPag", texto(pag.tPag), texto(fpDinheiro)},
      {"pag.tpIntegra", texto(pag.tpIntegra), texto(dfe::tiNaoInformado)},
      {"pag.tBand", texto(pag.tBand), texto(255)},
      {"pag.tBand como código", texto(BandeiraCartaoToStr(pag.tBand)), texto(u(""))},
      {"pag.dPag", texto(pag.dPag), texto(DataHora())},
      {"DI.tpViaTransp", texto(di.tpViaTransp), texto(tvMaritima)},
      {"DI.tpIntermedio", texto(di.tpIntermedio), texto(tiContaPropria)},
      {"DI.adi", texto(di.adi.Count()), texto(0)},
      {"arma.tpArma", texto(item.Prod.arma.New().tpArma), texto(taUsoPermitido)},
      {"origComb.indImport", texto(item.Prod.comb.origComb.New().indImport), texto(iiNacional)},
      {"NFref.RefECF.modelo", texto(doc.Ide.NFref.New().RefECF.modelo), texto(ECFModRefVazio)},
      {"procRef.indProc", texto(doc.InfAdic.procRef.New().indProc), texto(ipSEFAZ)},
      {"procRef.tpAto", texto(doc.InfAdic.procRef.Items(0).tpAto), texto(taNenhum)},
      {"Vol.Lacres", texto(doc.Transp.Vol.New().Lacres.Count()), texto(0)},
  };
  // The check is non-fatal, so one run reports every field that differs.
  for (const ValorInicial& v : valores) EXPECT_EQ(v.lido, v.esperado) << v.campo;
}

// Three copies are taken: two by construction and one by Assign. The source is then changed,
// emptied and destroyed, and the copies must still hold the starting values.
TEST(ModeloNFe, ACopySharesNothingWithItsSource) {
  std::unique_ptr<TNFe> origem = DocumentoCompleto();
  const TNFe copia(*origem);
  // The source will be gone by the time of the last comparison, so this copy stands in for its
  // starting state.
  const TNFe referencia(*origem);  // a second copy taken at the start
  TNFe atribuida;
  // The text is set before Assign so that the check below can tell a generator left alone from one
  // that was overwritten or emptied.
  atribuida.procNFe.Gerador.ArquivoFormatoXML = u("<meu/>");
  atribuida.Assign(*origem);
  ASSERT_TRUE(copia == *origem);
  ASSERT_TRUE(atribuida == *origem);
  // Fatal, because the next line reaches into this list.
  ASSERT_EQ(copia.Det.Items(1).Prod.DI.Items(0).adi.Count(), 2);
  // Equality has already passed; different addresses show that the entry itself was duplicated at
  // the deepest level.
  EXPECT_NE(&copia.Det.Items(1).Prod.DI.Items(0).adi.Items(0), &origem->Det.Items(1).Prod.DI.Items(0).adi.Items(0));

  // The generators stay with their objects: a copy starts with empty ones,
  // an assigned document keeps what its own held.
  EXPECT_EQ(copia.signature.Gerador.ArquivoFormatoXML, u(""));
  EXPECT_EQ(copia.procNFe.Gerador.ArquivoFormatoXML, u(""));
  EXPECT_EQ(copia.signature.DigestValue, u("ZGlnZXN0"));
  EXPECT_EQ(copia.procNFe.nProt, u("135240000000001"));
  EXPECT_EQ(atribuida.procNFe.Gerador.ArquivoFormatoXML, u("<meu/>"));

  // Changes at every depth of the source...
  origem->Det.Items(1).Prod.DI.Items(0).adi.Items(0).nAdicao = 7;
  // A single number changed from 1 to 7, three lists down, is enough to make the documents
  // unequal.
  EXPECT_FALSE(copia == *origem);
  // Entries are edited before their lists are cleared or shortened: after Clear or Delete the same
  // index would throw or reach another entry. The changes cover edited entries, emptied lists,
  // plain fields and the payment list's own change.
  origem->Transp.Vol.Items(0).Lacres.Items(1).nLacre = u("L-999");
  origem->Transp.Vol.Items(1).Lacres.Clear();
  origem->Ide.NFref.Items(1).RefECF.nCOO = u("1");
  origem->pag.vTroco = c(0.5);
  origem->pag.Items(1).tBand = bcVisa;
  origem->signature.DigestValue.clear();
  origem->procNFe.cStat = 110;
  origem->Emit.EnderEmit.xMun = u("Campinas");
  origem->Det.Items(0).Imposto.ICMS.CSOSN = dfe::csosn900;
  origem->Ide.NFref.Clear();
  // Deleting entry 0 shifts the import item to the front of the source. The copies must keep both
  // items in their old places.
  origem->Det.Delete(0);
  origem->pag.Clear();
  origem->autXML.Clear();
  origem.reset();  // ... and its destruction leave the copies as they were.
  // If the copies and the reference all shared data with the source, they could change together
  // and still be equal. The comparisons with fixed values below rule that out.
  EXPECT_TRUE(copia == referencia);
  EXPECT_TRUE(atribuida == referencia);
  EXPECT_EQ(copia.Transp.Vol.Items(1).Lacres.Items(0).nLacre, u("L-003"));
  EXPECT_EQ(copia.pag.vTroco, c(2.5));
  EXPECT_EQ(copia.pag.Items(1).tBand, bcElo);
}

// Each change is made on a fresh copy, so an unequal result can only come from that one change.
TEST(ModeloNFe, EqualityLooksAtEveryDepth) {
  const std::unique_ptr<TNFe> a = DocumentoCompleto();
  // The lambdas capture nothing and so convert to plain function pointers. Among the changes are
  // an added seal with no content, where only the count differs, and the delivery country name,
  // which starts out empty.
  const auto mudancas = std::vector<void (*)(TNFe&)>{
      [](TNFe& d) { d.Det.Items(1).Prod.DI.Items(0).adi.Items(1).nDraw = u("X"); },
      [](TNFe& d) { d.Det.Items(0).Imposto.COFINS.CST = dfe::cof99; },
      [](TNFe& d) { d.Transp.Vol.Items(0).Lacres.New(); },
      [](TNFe& d) { d.pag.vTroco = Currency(); },
      [](TNFe& d) { d.signature.X509Certificate = u("MII"); },
      [](TNFe& d) { d.procNFe.XML_prot = u("<protNFe/>"); },
      [](TNFe& d) { d.Entrega.xPais = u("BRASIL"); },
      [](TNFe& d) { d.cana.qTotMes = 0.5; },
  };
  for (std::size_t i = 0; i < mudancas.size(); ++i) {
    TNFe b(*a);
    mudancas[i](b);
    EXPECT_FALSE(a->operator==(b)) << "mudança " << i;
  }
  TNFe b(*a);
  b.signature.Gerador.ArquivoFormatoXML = u("outro");
  // An alert in the generator's list is left out of equality just like its text.
  b.procNFe.Gerador.ListaDeAlertas << u("alerta");
  EXPECT_TRUE(*a == b);  // the generators are no part of the values
}

TEST(ListasNFe, EntriesStayWhereTheyAreWhileTheListGrows) {
  TLacresCollection lacres;
  // The reference is taken before the list grows and used after it. It stays valid only if growing
  // never moves the entries, which code that keeps the result of New depends on.
  TLacresCollectionItem& primeiro = lacres.New();
  primeiro.nLacre = u("L-001");
  for (int i = 0; i < 1000; ++i) lacres.Add().nLacre = QString::number(i);
  EXPECT_EQ(lacres.Count(), 1001);
  EXPECT_EQ(&lacres.Items(0), &primeiro);
  EXPECT_EQ(primeiro.nLacre, u("L-001"));
  // Index 0 holds the first seal, so the loop's last value, 999, sits at index 1000.
  EXPECT_EQ(lacres.Items(1000).nLacre, u("999"));

  int n = 0;
  // Goes through the list with a range-based for and counts the filled entries: the first one plus
  // 1000 numbers, none of them empty, since even 0 is written as a character.
  for (const TLacresCollectionItem& l : lacres) n += l.nLacre.isEmpty() ? 0 : 1;
  EXPECT_EQ(n, 1001);
}

// A failed call must leave the list unchanged, so it is compared with a copy after each error.
TEST(ListasNFe, IndexErrorsLeaveTheListAsItWas) {
  TDupCollection dup;
  dup.New().nDup = u("001");
  dup.New().nDup = u("002");
  const TDupCollection antes(dup);

  // With two entries the valid indexes are 0 and 1. Index 2, one past the end, and -1 are the
  // nearest wrong values on either side, and SetItem does not append when given 2.
  const std::vector<void (*)(TDupCollection&)> erros = {
      [](TDupCollection& l) { l.Items(2); },
      [](TDupCollection& l) { l.Items(-1); },
      [](TDupCollection& l) { l.Delete(2); },
      [](TDupCollection& l) { l.SetItem(2, std::make_unique<TDupCollectionItem>()); },
      [](TDupCollection& l) { l.SetItem(-1, std::make_unique<TDupCollectionItem>()); },
  };
  for (std::size_t i = 0; i < erros.size(); ++i) {
    EXPECT_THROW(erros[i](dup), std::out_of_range) << "caso " << i;
    EXPECT_TRUE(dup == antes) << "caso " << i;
  }
  // The index is valid here, so it is the null entry that is refused, with a different exception
  // type.
  EXPECT_THROW(dup.SetItem(0, nullptr), std::invalid_argument);
  EXPECT_TRUE(dup == antes);
  const TDupCollection& constante = dup;
  // The const version of Items checks its range too.
  EXPECT_THROW(constante.Items(5), std::out_of_range);

  auto nova = std::make_unique<TDupCollectionItem>();
  nova->nDup = u("009");
  // The address is noted before the pointer is moved away, to show afterwards that SetItem took
  // over this very object instead of copying it.
  TDupCollectionItem* endereco = nova.get();
  dup.SetItem(1, std::move(nova));
  EXPECT_EQ(&dup.Items(1), endereco);
  EXPECT_EQ(dup.Items(1).nDup, u("009"));
  // The entry at 1 moves down to 0, so indexes held from before a Delete no longer fit.
  dup.Delete(0);
  ASSERT_EQ(dup.Count(), 1);
  EXPECT_EQ(dup.Items(0).nDup, u("009"));
}

TEST(ListasNFe, AssigningAListCopiesItsEntries) {
  TNFrefCollection dada;
  for (const char* chave : {"1", "2", "3"}) dada.New().refNFe = u(chave);
  const TNFrefCollectionItem* primeira = &dada.Items(0);

  TNFe doc;
  // This entry must vanish on assignment: the count expected below is 3, not 4.
  doc.Ide.NFref.New().refCTe = u("antigo");
  doc.Ide.NFref = dada;
  ASSERT_EQ(doc.Ide.NFref.Count(), 3);
  EXPECT_EQ(doc.Ide.NFref.Items(2).refNFe, u("3"));
  EXPECT_NE(&doc.Ide.NFref.Items(0), primeira);
  // Passing it as a temporary makes no difference: these lists always copy.
  doc.Ide.NFref = std::move(dada);
  // The source of the move still has its three entries, the first at the same address.
  EXPECT_EQ(dada.Count(), 3);
  EXPECT_EQ(&dada.Items(0), primeira);
  // Changing the copy must not reach the source, whose first entry still reads 1.
  doc.Ide.NFref.Items(0).refNFe = u("mudou");
  EXPECT_EQ(dada.Items(0).refNFe, u("1"));

  // pag copies its change with the entries.
  TpagCollection pag;
  pag.vTroco = c(2.5);
  pag.New().vPag = c(10);
  pag.New().tPag = fpPagamentoInstantaneo;
  // The destination starts with an entry of its own, so the count of 2 shows that Assign replaces
  // and does not append.
  doc.pag.New();
  doc.pag.Assign(pag);
  EXPECT_EQ(doc.pag.vTroco, c(2.5));
  ASSERT_EQ(doc.pag.Count(), 2);
  EXPECT_TRUE(doc.pag.Items(0) == pag.Items(0));
  EXPECT_TRUE(doc.pag.Items(1) == pag.Items(1));
  EXPECT_NE(&doc.pag.Items(1), &pag.Items(1));
  EXPECT_TRUE(doc.pag == pag);

  // Each New returns the entry just made, so this one line builds an item, a declaration and an
  // addition, one inside the other.
  doc.Det.New().Prod.DI.New().adi.New().nAdicao = 4;
  TDetCollection itens;
  itens.Assign(doc.Det);
  // The copy's addition goes to 5 while the source keeps 4, so Assign on a list follows the nested
  // lists as well.
  itens.Items(0).Prod.DI.Items(0).adi.Items(0).nAdicao = 5;
  EXPECT_EQ(doc.Det.Items(0).Prod.DI.Items(0).adi.Items(0).nAdicao, 4);
}

namespace {

// A list moved into its place is taken whole: the same entries, now owned
// by the destination, and the given list left empty. A list passed as a
// copy is copied.
template <typename Lista>
void VerificarPosse(Lista& destino, const char* nome) {
  SCOPED_TRACE(nome);
  // An entry is already in place, so the counts below also prove that assignment drops the old
  // content: 2 after the move, not 3.
  destino.New();
  Lista dada;
  // Addresses are taken before the move. Finding the same ones in the destination, in the same
  // order, proves that the entries changed owner and were not recreated.
  auto* a = &dada.New();
  auto* b = &dada.New();
  destino = std::move(dada);
  EXPECT_EQ(dada.Count(), 0);
  // A fatal failure leaves only this function; the calling test goes on with its next list.
  ASSERT_EQ(destino.Count(), 2);
  EXPECT_EQ(&destino.Items(0), a);
  EXPECT_EQ(&destino.Items(1), b);

  Lista copiada;
  copiada.New();
  // The same assignment from a named list must copy: the source keeps its entry, and the
  // destination gets one at another address.
  destino = copiada;
  EXPECT_EQ(copiada.Count(), 1);
  ASSERT_EQ(destino.Count(), 1);
  EXPECT_NE(&destino.Items(0), &copiada.Items(0));
}

}  // namespace

TEST(ListasNFe, FourListsTakeTheListMovedIn) {
  TNFe doc;
  // The reference stays usable for the whole test because the item list is not touched again.
  TProd& prod = doc.Det.New().Prod;
  // Each call leaves its list with exactly one entry, the one copied last. The use of
  // autXML.Items(0) further down depends on that.
  VerificarPosse(doc.autXML, "autXML");
  VerificarPosse(prod.detExport, "detExport");
  VerificarPosse(prod.CredPresumido, "CredPresumido");
  VerificarPosse(prod.comb.origComb, "origComb");

  // A document copy still copies them.
  doc.autXML.Items(0).CNPJCPF = u("123");
  const TNFe copia(doc);
  // Taking over entries applies to a list that is moved in; copying the whole document duplicates
  // the entry and leaves the source with its own.
  EXPECT_EQ(copia.autXML.Items(0).CNPJCPF, u("123"));
  EXPECT_NE(&copia.autXML.Items(0), &doc.autXML.Items(0));
  EXPECT_EQ(doc.autXML.Count(), 1);
}

// These names are aliases of one type each, so values can be assigned across groups. If a pair
// were split into separate types, the static_asserts would stop the build before any test ran.
TEST(ModeloNFe, GroupsWithTheSameFieldsShareOneDefinition) {
  static_assert(std::is_same_v<TenderEmit, TenderDest>);
  static_assert(std::is_same_v<TRetirada, TEntrega>);
  static_assert(std::is_same_v<TveicTransp, TreboqueCollectionItem>);
  static_assert(std::is_same_v<TobsItem, TobsContCollectionItem> && std::is_same_v<TobsItem, TobsFiscoCollectionItem>);
  TNFe doc;
  doc.Retirada.xNome = u("Depósito");
  // Works without conversion because pickup and delivery have the same type; an address field
  // added for one therefore exists in the other too.
  doc.Entrega.Assign(doc.Retirada);
  EXPECT_TRUE(doc.Entrega == doc.Retirada);
  // The towing vehicle's data goes straight into a trailer entry, and in the next line an item's
  // note goes into the document's list of fiscal notes.
  doc.Transp.Reboque.New().Assign(doc.Transp.veicTransp);
  doc.InfAdic.obsFisco.New().Assign(doc.Det.New().obsCont);
  EXPECT_EQ(doc.Transp.Reboque.Count(), 1);
}

TEST(ModeloNFe, VehicleFuelTextAndCfop) {
  // A single digit is padded before the lookup, so 2 and 02 give the same text. Codes without a
  // description come back exactly as given: 99, AB, 0 and the empty string, with 0 not padded to
  // 00.
  const struct {
    const char* tpComb;
    const char* texto;
  } casos[] = {{"02", "02 - GASOLINA"}, {"2", "02 - GASOLINA"}, {"18", "18 - GASOLINA/ELETRICO"},
               {"11", "11 - VIDE/CAMPO/OBSERVACAO"}, {"99", "99"}, {"AB", "AB"}, {"", ""}, {"0", "0"}};
  TveicProd veic;
  for (const auto& caso : casos) {
    // One object serves all rows, so the text has to follow the current code and not an earlier
    // one.
    veic.tpComb = u(caso.tpComb);
    EXPECT_EQ(veic.CombDescricao(), u(caso.texto)) << caso.tpComb;
  }

  TProd prod;
  // The value is stored as given, with the blanks around it, so callers who need a bare code must
  // trim it themselves.
  prod.SetCFOP(u(" 5102 "));
  EXPECT_EQ(prod.CFOP, u(" 5102 "));
}

// The fields get values other than their initial ones, such as taHomologacao in place of
// taProducao, so a field that Assign skipped would differ from the source.
TEST(ProtocoloNFe, AssignCopiesEveryFieldButTheGenerator) {
  TProcNFe origem;
  EXPECT_EQ(origem.tpAmb, dfe::taProducao);
  EXPECT_TRUE(origem.dhRecbto.EhZero());
  origem.PathNFe = u("nota.xml");
  origem.PathRetConsReciNFe = u("recibo.xml");
  origem.PathRetConsSitNFe = u("sit.xml");
  origem.tpAmb = dfe::taHomologacao;
  origem.verAplic = u("SP_NFE_PL009_V4");
  origem.chNFe = u("35240512345678000199550010000001231000001234");
  origem.dhRecbto = DataHora(2024, 5, 31, 14, 5, 9);
  origem.nProt = u("135240000000001");
  origem.digVal = u("ZGln");
  origem.cStat = 100;
  origem.xMotivo = u("Autorizado o uso da NF-e");
  origem.Versao = u("4.00");
  origem.cMsg = 7;
  origem.xMsg = u("Mensagem");
  origem.XML_NFe = u("<NFe/>");
  origem.XML_prot = u("<protNFe/>");
  origem.Gerador.ArquivoFormatoXML = u("<nfeProc>");

  TProcNFe destino;
  // Assign keeps this text, while the copy constructor further down starts with an empty
  // generator: the two ways of copying differ on this point.
  destino.Gerador.ArquivoFormatoXML = u("do destino");
  destino.Assign(origem);
  EXPECT_TRUE(destino == origem);
  // These direct checks hold even if equality itself overlooked one of the two fields.
  EXPECT_EQ(destino.XML_prot, u("<protNFe/>"));
  EXPECT_EQ(destino.cMsg, 7);
  EXPECT_EQ(destino.Gerador.ArquivoFormatoXML, u("do destino"));
  const TProcNFe copia(origem);
  EXPECT_EQ(copia.Gerador.ArquivoFormatoXML, u(""));
  EXPECT_EQ(copia.dhRecbto, origem.dhRecbto);
  // Emptying one field makes the records unequal, which shows that the earlier match was not
  // simply the answer for any pair.
  destino.xMotivo.clear();
  EXPECT_FALSE(destino == origem);
}
