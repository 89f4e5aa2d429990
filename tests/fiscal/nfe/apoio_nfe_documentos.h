/*
 * Fills models item by item, each item starting from the shared simple one and then getting the
 * tax groups its case needs. Document totals and payments are typed in by hand, so changing an
 * item's value means redoing them. The tax amounts mostly follow from the bases and rates beside
 * them, rounded to cents, which lets a maintainer check a change by arithmetic. The reading helper
 * closes the circle by turning written XML back into a model that a test can compare with the
 * first.
 */
#pragma once
// Whole test documents with generated items: a restaurant's NFC-e 4.00 under
// the Simples Nacional paid in cash and by card with change, and an NF-e
// (4.00 or 3.10) under the normal regime with several CSTs, IPI, an import
// with II, PIS and COFINS of each form, a service item, the destination
// state's share and returned goods; and a text read back by the reader.
#include <gtest/gtest.h>

#include "apoio_nfe_itens.h"
#include "fiscal/nfe/NFeR.h"

namespace kvtest::documentos {

using namespace vvnNFe;

inline Currency c(double v) { return Currency::DeDouble(v); }

// Every ICMS value set, each group writing the ones it has.
inline void PreencherICMSTudo(TICMS& i) {
  // Sets neither CST nor CSOSN, nor the origin: the caller chooses the group, and the same values
  // then serve for each one.
  i.modBC = dbiValorOperacao;
  i.pRedBC = c(10);
  i.cBenefRBC = u8("SP123456");
  i.vBC = c(100);
  i.pICMS = c(18);
  // 18% of the base after its 10% reduction: 90 x 0.18 = 16.2, which vICMSEfet repeats.
  i.vICMS = c(16.2);
  i.modBCST = dbisMargemValorAgregado;
  i.pMVAST = c(40);
  i.pRedBCST = c(5);
  // The base of 100 raised by the 40% margin. The ST tax below is 140 x 0.18 = 25.2, less the own
  // 16.2, which leaves 9.
  i.vBCST = c(140);
  i.pICMSST = c(18);
  i.vICMSST = c(9);
  i.UFST = u8("RJ");
  i.pBCOp = c(60);
  i.vBCSTRet = c(50);
  i.vICMSSTRet = c(4);
  i.motDesICMS = mdiOutros;
  i.pCredSN = c(2.5);
  i.vCredICMSSN = c(0.25);
  i.vBCSTDest = c(30);
  i.vICMSSTDest = c(3);
  i.vICMSDeson = c(1.5);
  i.vICMSOp = c(18);
  i.pDif = c(33.33);
  // A third of vICMSOp deferred: 18 x 0.3333 = 5.9994, rounded to 6.
  i.vICMSDif = c(6);
  i.vBCFCP = c(100);
  i.pFCP = c(2);
  i.vFCP = c(2);
  i.vBCFCPST = c(140);
  i.pFCPST = c(2);
  // 2% of 140 is 2.8, less the own FCP of 2.
  i.vFCPST = c(0.8);
  i.vBCFCPSTRet = c(50);
  i.pFCPSTRet = c(2);
  i.vFCPSTRet = c(1);
  i.pST = c(18);
  i.pRedBCEfet = c(10);
  i.vBCEfet = c(90);
  i.pICMSEfet = c(18);
  i.vICMSEfet = c(16.2);
  i.vICMSSubstituto = c(5);
  i.vICMSSTDeson = c(0.5);
  i.motDesICMSST = mdiOutros;
  i.pFCPDif = c(1);
  i.vFCPDif = c(0.5);
  i.vFCPEfet = c(1.5);
  i.adRemICMS = c(1.2);
  // Single-stage ICMS is quantity times a fixed amount per unit: 10 x 1.2 = 12. The retained 11
  // and the previously collected 10 follow the same way from 1.1 and 1.
  i.vICMSMono = c(12);
  i.qBCMono = c(10);
  i.adRemICMSReten = c(1.1);
  i.vICMSMonoReten = c(11);
  i.qBCMonoReten = c(10);
  i.pRedAdRem = c(5);
  i.motRedAdRem = motOutros;
  i.vICMSMonoOp = c(12);
  i.vICMSMonoDif = c(4);
  i.adRemICMSRet = c(1);
  i.vICMSMonoRet = c(10);
  i.qBCMonoRet = c(10);
  i.indDeduzDeson = dfe::tieSim;
}

// Unit price and total get the same value, which fits a quantity of one. A caller that changes the
// quantity must set vProd again. The returned reference is for such adjustments.
inline TDetCollectionItem& Item(TNFe& doc, const char* cProd, const char* xProd, double valor) {
  TDetCollectionItem& d = AdicionarItemSimples(doc);
  d.Prod.cProd = u8(cProd);
  d.Prod.xProd = u8(xProd);
  d.Prod.vUnCom = valor;
  d.Prod.vUnTrib = valor;
  d.Prod.vProd = c(valor);
  return d;
}

inline void PreencherNFCeRestaurante(TNFe& doc) {
  PreencherDocumentoBase(doc, 400, 65);
  // Under the Simples Nacional the ICMS situation is given by CSOSN, so the items below set that
  // and not CST.
  doc.Emit.CRT = crtSimplesNacional;
  TDetCollectionItem& prato = Item(doc, "101", "FEIJOADA COMPLETA", 45.9);
  prato.Imposto.vTotTrib = c(6.2);
  prato.infAdProd = u8("Sem torresmo");
  TDetCollectionItem& refri = Item(doc, "202", "REFRIGERANTE LATA 350ML", 6.5);
  refri.Prod.cEAN = u8("7891000315507");
  refri.Prod.cEANTrib = u8("7891000315507");
  refri.Prod.NCM = u8("22021000");
  refri.Prod.CEST = u8("03.007.00");
  refri.Prod.CFOP = u8("5405");
  refri.Prod.qCom = c(2);
  refri.Prod.qTrib = c(2);
  // Replaces the total set by Item, since the quantity is now 2: 2 x 6.5 = 13.
  refri.Prod.vProd = c(13);
  refri.Imposto.ICMS.CSOSN = dfe::csosn500;
  refri.Imposto.ICMS.vBCSTRet = c(10);
  refri.Imposto.ICMS.pST = c(18);
  // The tax collected earlier is split in two: 18% of 10 is 1.8, of which 1 is the substitute's
  // own and 0.8 is the ST part.
  refri.Imposto.ICMS.vICMSSubstituto = c(1);
  refri.Imposto.ICMS.vICMSSTRet = c(0.8);
  refri.Imposto.PIS.CST = dfe::pis49;
  refri.Imposto.COFINS.CST = dfe::cof49;
  TDetCollectionItem& sobremesa = Item(doc, "303", "PUDIM", 12);
  sobremesa.Prod.vDesc = c(2);
  sobremesa.Imposto.ICMS.CSOSN = dfe::csosn103;
  sobremesa.Imposto.PIS.CST = dfe::pis01;  // taxed at zero: an NFC-e leaves the group out
  sobremesa.Imposto.COFINS.CST = dfe::cof01;
  // The items add up to 45.9 + 13 + 12 = 70.9, and the dessert's discount of 2 leaves 68.9.
  doc.Total.ICMSTot.vProd = c(70.9);
  doc.Total.ICMSTot.vDesc = c(2);
  doc.Total.ICMSTot.vNF = c(68.9);
  doc.pag.Clear();
  TpagCollectionItem& dinheiro = doc.pag.New();
  dinheiro.tPag = fpDinheiro;
  dinheiro.vPag = c(50);
  TpagCollectionItem& cartao = doc.pag.New();
  cartao.tPag = fpCartaoDebito;
  cartao.vPag = c(23.9);
  cartao.tpIntegra = dfe::tiPagNaoIntegrado;
  cartao.tBand = bcMasterCard;
  cartao.cAut = u8("123456");
  // The payments exceed the total by the change: 50 + 23.9 - 5 = 68.9.
  doc.pag.vTroco = c(5);
  // Read once the document is filled, because the QR code must carry this document's own key.
  const QString chave = ChaveDe(doc);
  doc.infNFeSupl.qrCode = u8("https://www.nfce.fazenda.sp.gov.br/qrcode?p=") + chave +
                          u8("|2|1|1|0123456789abcdef0123456789abcdef01234567");
  doc.infNFeSupl.urlChave = u8("https://www.nfce.fazenda.sp.gov.br/consulta");
}

inline void PreencherNFeRegimeNormal(TNFe& doc, int versao) {
  PreencherDocumentoBase(doc, versao, 55);
  doc.Emit.CRT = crtRegimeNormal;
  // An interstate sale to a final consumer is what calls for the destination state's share in item
  // 1. State, city code and city name change together because they must name the same place.
  doc.Ide.idDest = doInterestadual;
  doc.Dest.EnderDest.UF = u8("RJ");
  doc.Dest.EnderDest.cMun = 3304557;
  doc.Dest.EnderDest.xMun = u8("RIO DE JANEIRO");
  doc.Ide.indFinal = cfConsumidorFinal;

  // 1: ICMS 00 with FCP, IPI by rate, PIS and COFINS by rate, observations.
  TDetCollectionItem& a = Item(doc, "A1", "PANELA DE PRESSAO", 100);
  TICMS& i1 = a.Imposto.ICMS;
  i1.CST = dfe::cst00;
  i1.modBC = dbiValorOperacao;
  i1.vBC = c(100);
  i1.pICMS = c(12);
  // 12% of 100; the FCP of 2% is kept apart and not added to it.
  i1.vICMS = c(12);
  i1.pFCP = c(2);
  i1.vFCP = c(2);
  a.Imposto.IPI.cEnq = u8("999");
  a.Imposto.IPI.CST = ipi50;
  a.Imposto.IPI.vBC = c(100);
  a.Imposto.IPI.pIPI = c(5);
  a.Imposto.IPI.vIPI = c(5);
  a.Imposto.PIS.CST = dfe::pis01;
  a.Imposto.PIS.vBC = c(100);
  a.Imposto.PIS.pPIS = c(1.65);
  a.Imposto.PIS.vPIS = c(1.65);
  a.Imposto.COFINS.CST = dfe::cof01;
  a.Imposto.COFINS.vBC = c(100);
  a.Imposto.COFINS.pCOFINS = c(7.6);
  a.Imposto.COFINS.vCOFINS = c(7.6);
  TICMSUFDest& u = a.Imposto.ICMSUFDest;
  u.vBCUFDest = c(100);
  u.vBCFCPUFDest = c(100);
  u.pFCPUFDest = c(2);
  u.pICMSUFDest = c(20);
  u.pICMSInter = c(12);
  u.pICMSInterPart = c(100);
  u.vFCPUFDest = c(2);
  // The difference between the internal and interstate rates: 20% - 12% = 8% of 100, all of it for
  // the destination, as pICMSInterPart is 100.
  u.vICMSUFDest = c(8);
  a.infAdProd = u8("Garantia de 12 meses");
  if (versao >= 400) {  // the item observations came with 4.00
    a.obsCont.xCampo = u8("Pedido");
    a.obsCont.xTexto = u8("PED-1");
  }

  // 2: ICMS 10 with ST, IPI by unit, PIS and COFINS by quantity, PISST and COFINSST.
  TDetCollectionItem& b = Item(doc, "B2", "CERVEJA LATA", 4);
  b.Prod.NCM = u8("22030000");
  TICMS& i2 = b.Imposto.ICMS;
  i2.CST = dfe::cst10;
  i2.vBC = c(4);
  i2.pICMS = c(18);
  i2.vICMS = c(0.72);
  i2.modBCST = dbisMargemValorAgregado;
  i2.pMVAST = c(70);
  i2.vBCST = c(6.8);
  i2.pICMSST = c(18);
  // 4 raised by 70% gives 6.8; 18% of that is 1.224, less the own 0.72, which leaves 0.504,
  // rounded to 0.5.
  i2.vICMSST = c(0.5);
  b.Imposto.IPI.CST = ipi50;
  // By unit the IPI takes a quantity and a value per unit in place of base and rate: 0.35 x 0.2 =
  // 0.07.
  b.Imposto.IPI.qUnid = c(0.35);
  b.Imposto.IPI.vUnid = c(0.2);
  b.Imposto.IPI.vIPI = c(0.07);
  b.Imposto.PIS.CST = dfe::pis03;
  b.Imposto.PIS.qBCProd = c(1);
  b.Imposto.PIS.vAliqProd = c(0.1);
  b.Imposto.PIS.vPIS = c(0.1);
  b.Imposto.COFINS.CST = dfe::cof03;
  b.Imposto.COFINS.qBCProd = c(1);
  b.Imposto.COFINS.vAliqProd = c(0.4);
  b.Imposto.COFINS.vCOFINS = c(0.4);
  // PISST goes by rate (4 x 1.65% = 0.066, rounded to 0.07) and COFINSST by quantity, so that both
  // forms are covered in one item.
  b.Imposto.PISST.vBc = c(4);
  b.Imposto.PISST.pPis = c(1.65);
  b.Imposto.PISST.vPIS = c(0.07);
  b.Imposto.COFINSST.qBCProd = c(1);
  b.Imposto.COFINSST.vAliqProd = c(0.3);
  b.Imposto.COFINSST.vCOFINS = c(0.3);
  if (versao >= 400) {
    b.Imposto.PISST.indSomaPISST = ispPISSTNaoCompoe;
    b.Imposto.COFINSST.indSomaCOFINSST = iscCOFINSSTCompoe;
  }

  // 3: an import with its declaration and II, ICMS 90, PIS and COFINS of other operations.
  TDetCollectionItem& imp = Item(doc, "C3", "MAQUINA IMPORTADA", 1000);
  // Takes the version along, as the declaration's fields depend on the layout.
  ComDI(imp.Prod, versao);
  imp.Imposto.ICMS.CST = dfe::cst90;
  imp.Imposto.ICMS.orig = dfe::oeEstrangeiraImportacaoDireta;
  imp.Imposto.II.vBc = c(1000);
  imp.Imposto.II.vDespAdu = c(50);
  imp.Imposto.II.vII = c(140);
  imp.Imposto.II.vIOF = c(3.8);
  imp.Imposto.PIS.CST = dfe::pis99;
  imp.Imposto.PIS.vBC = c(1000);
  imp.Imposto.PIS.pPIS = c(2.1);
  // By rate, 1000 x 2.1% = 21, while COFINS below goes by quantity, 1 x 96.5.
  imp.Imposto.PIS.vPIS = c(21);
  imp.Imposto.COFINS.CST = dfe::cof99;
  imp.Imposto.COFINS.qBCProd = c(1);
  imp.Imposto.COFINS.vAliqProd = c(96.5);
  imp.Imposto.COFINS.vCOFINS = c(96.5);

  // 4: a service item with its ISSQN.
  TDetCollectionItem& s = Item(doc, "S4", "INSTALACAO", 20);
  // A service has no goods classification, and "00" is the code the layout takes in its place.
  s.Prod.NCM = u8("00");
  s.Prod.CFOP = u8("5933");
  TISSQN& iss = s.Imposto.ISSQN;
  iss.vBC = c(20);
  iss.vAliq = c(5);
  // 5% of 20.
  iss.vISSQN = c(1);
  iss.cMunFG = 3550308;
  iss.cListServ = u8("07.02");
  iss.indISS = iiExigivel;
  iss.indIncentivo = dfe::iiNao;
  s.Imposto.PIS.CST = dfe::pis06;
  s.Imposto.COFINS.CST = dfe::cof06;

  // 5: returned goods, ICMS 41 with relief.
  TDetCollectionItem& dev = Item(doc, "D5", "CAFETEIRA DEVOLVIDA", 80);
  dev.Imposto.ICMS.CST = dfe::cst41;
  // The relieved amount, 12% of 80, needs its reason beside it: the layout takes the two together.
  dev.Imposto.ICMS.vICMSDeson = c(9.6);
  dev.Imposto.ICMS.motDesICMS = mdiOutros;
  // The returned share and its IPI belong to the item itself and not to its tax group.
  dev.pDevol = c(100);
  dev.vIPIDevol = c(4);

  // 6: ICMS 20, 51 and 60 side by side.
  TDetCollectionItem& r = Item(doc, "E6", "ARROZ 5KG", 25);
  r.Imposto.ICMS.CST = dfe::cst20;
  r.Imposto.ICMS.modBC = dbiValorOperacao;
  r.Imposto.ICMS.pRedBC = c(33.33);
  // 25 less 33.33% is 16.6675, rounded to 16.67; 18% of it gives the 3 below.
  r.Imposto.ICMS.vBC = c(16.67);
  r.Imposto.ICMS.pICMS = c(18);
  r.Imposto.ICMS.vICMS = c(3);
  TDetCollectionItem& dif = Item(doc, "F7", "MILHO", 30);
  dif.Imposto.ICMS.CST = dfe::cst51;
  dif.Imposto.ICMS.modBC = dbiValorOperacao;
  dif.Imposto.ICMS.vBC = c(30);
  dif.Imposto.ICMS.pICMS = c(18);
  dif.Imposto.ICMS.vICMSOp = c(5.4);
  // Full deferral: the whole 5.4 (30 x 0.18) goes to vICMSDif, and vICMS is not set.
  dif.Imposto.ICMS.pDif = c(100);
  dif.Imposto.ICMS.vICMSDif = c(5.4);
  TDetCollectionItem& st = Item(doc, "G8", "AGUA MINERAL", 2);
  st.Imposto.ICMS.CST = dfe::cst60;
  st.Imposto.ICMS.vBCSTRet = c(2);
  st.Imposto.ICMS.pST = c(18);
  st.Imposto.ICMS.vICMSSubstituto = c(0.1);
  // 18% of 2 is 0.36: 0.1 is the substitute's part and 0.26 the retained part.
  st.Imposto.ICMS.vICMSSTRet = c(0.26);

  // The sum of the eight items: 100 + 4 + 1000 + 20 + 80 + 25 + 30 + 2 = 1261.
  doc.Total.ICMSTot.vProd = c(1261);
  doc.Total.ICMSTot.vNF = c(1261);
  if (versao >= 400) {
    // Adjusts the payment the base document already carries, so that one must exist for 4.00.
    doc.pag.Items(0).vPag = c(1261);
  }
}

// A text read into a new document by the reader.
inline TNFe LerNFe(const QString& xml) {
  TNFe lido;
  TNFeR r(lido);
  // Takes the XML text itself, not a file path, and must be set before LerXml.
  r.Leitor.Arquivo = xml;
  // EXPECT marks the test as failed and goes on, so after a failed read the caller still gets a
  // document, perhaps partly filled. ASSERT would not compile in a function that returns a value.
  EXPECT_TRUE(r.LerXml());
  return lido;
}

}  // namespace kvtest::documentos
