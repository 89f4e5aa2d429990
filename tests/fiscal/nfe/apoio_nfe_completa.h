/*
 * Fills document models in memory by starting from a shared base document and one simple item,
 * then adding or replacing groups. The version passed in decides which groups and fields are
 * filled, because the 3.10 layout lacks some that 4.00 has. Totals are set by hand and not summed
 * from the items, so a changed amount must be followed through billing and payments. In each list
 * an entry is finished before the next New() on that list, so the code does not rely on earlier
 * references surviving its growth.
 */
#pragma once
// The complete test documents: an NF-e (model 55, 4.00 or 3.10) with every
// group of the frame, the parties and the closing groups filled, and a
// consumer's NFC-e 4.00; both schema-valid once written.
#include "apoio_nfe_w.h"

namespace kvtest {

using namespace vvnNFe;  // the fillers name the model's types unqualified

// Everything of an NF-e (model 55) that these groups carry.
inline void PreencherNFeCompleta(TNFe& doc, int versao) {
  // Runs before everything else, since the lines below override parts of what it sets.
  PreencherDocumentoBase(doc, versao, 55);
  AdicionarItemSimples(doc);
  doc.Ide.dSaiEnt = DataHora(2024, 6, 1, 8, 30, 0);
  // Announces an intermediary, which infIntermed names further down for 4.00.
  doc.Ide.indIntermed = iiOperacaoComIntermediador;
  doc.Ide.indPres = pcInternet;

  // Five references follow, each in an entry of its own with a single kind filled, because the
  // schema makes the kinds a choice within one NFref.
  doc.Ide.NFref.New().refNFe = ChaveValida(55);
  TRefNF& nf = doc.Ide.NFref.New().RefNF;
  nf.cUF = 35;
  // Year and month in two digits each: 2404 is April 2024.
  nf.AAMM = u8("2404");
  nf.CNPJ = kCnpjDestinatario;
  nf.modelo = 1;
  nf.serie = 2;
  nf.nNF = 4567;
  TRefNFP& nfp = doc.Ide.NFref.New().RefNFP;
  nfp.cUF = 35;
  nfp.AAMM = u8("2403");
  nfp.CNPJCPF = kCpfOutro;
  nfp.IE = u8("ISENTO");
  nfp.modelo = u8("04");
  nfp.serie = 0;
  nfp.nNF = 89;
  doc.Ide.NFref.New().refCTe = ChaveValida(57);
  TRefECF& ecf = doc.Ide.NFref.New().RefECF;
  ecf.modelo = ECFModRef2D;
  ecf.nECF = u8("1");
  ecf.nCOO = u8("123");

  doc.Emit.EnderEmit.xCpl = u8("LOJA 2");
  doc.Emit.IM = u8("12345678");
  doc.Emit.CNAE = u8("5611201");

  TDest& d = doc.Dest;
  d.EnderDest.xCpl = u8("SALA 5");
  d.EnderDest.fone = u8("11 5555-6666");
  d.indIEDest = dfe::inContribuinte;
  // The state registration has dots here, and the phone above a space and a hyphen, while the
  // schema takes digits alone, so these values exercise the removal of punctuation on writing.
  d.IE = u8("114.814.878.119");
  d.Email = u8("compras@cliente.com.br");

  TRetirada& r = doc.Retirada;
  r.CNPJCPF = kCnpjDestinatario;
  r.xNome = u8("DEPOSITO CENTRAL");
  r.xLgr = u8("RUA DO DEPOSITO");
  r.nro = u8("50");
  r.xBairro = u8("INDUSTRIAL");
  r.cMun = 3550308;
  r.xMun = u8("SAO PAULO");
  r.UF = u8("SP");
  if (versao >= 400) {  // the pick-up place's contact fields came with 4.00
    // The postal code is held as a number, so its leading zero is lost: 2000000 is 02000-000, and
    // the written form needs all eight digits.
    r.CEP = 2000000;
    r.cPais = 1058;
    r.xPais = u8("BRASIL");
    r.fone = u8("1133334444");
    r.Email = u8("deposito@cliente.com.br");
    r.IE = u8("ISENTO");
  } else {
    // The name was set above for both versions, but the 3.10 group has no place for it.
    r.xNome.clear();
  }
  TEntrega& en = doc.Entrega;
  en.CNPJCPF = kCpfDestinatario;
  en.xNome = u8("JOAO DA SILVA");
  en.xLgr = u8("RUA DA ENTREGA");
  en.nro = u8("7");
  en.xBairro = u8("VILA NOVA");
  en.cMun = 3304557;
  en.xMun = u8("RIO DE JANEIRO");
  en.UF = u8("RJ");
  // As with the pick-up place, the registration goes in from 4.00 and the name comes out for 3.10.
  if (versao >= 400) en.IE = u8("12.345.678");
  else en.xNome.clear();

  // One CNPJ and one CPF through the same field, so that both forms of the element are covered.
  doc.autXML.New().CNPJCPF = kCnpjDestinatario;
  doc.autXML.New().CNPJCPF = kCpfOutro;

  TICMSTot& t = doc.Total.ICMSTot;
  t.vBC = Currency::DeDouble(10);
  t.vICMS = Currency::DeDouble(1.8);
  t.vICMSDeson = Currency::DeDouble(0.5);
  t.vFCPUFDest = Currency::DeDouble(0.1);
  t.vICMSUFDest = Currency::DeDouble(0.2);
  t.vICMSUFRemet = Currency::DeDouble(0.3);
  t.vFCP = Currency::DeDouble(0.2);
  t.vTotTrib = Currency::DeDouble(3.45);
  // The totals of single-stage ICMS exist in the 4.00 layout only.
  if (versao >= 400) {
    t.qBCMono = Currency::DeDouble(5);
    t.vICMSMono = Currency::DeDouble(1);
  }
  TISSQNtot& iss = doc.Total.ISSQNtot;
  iss.vServ = Currency::DeDouble(20);
  iss.vBC = Currency::DeDouble(20);
  // 5% of the service base of 20.
  iss.vISS = Currency::DeDouble(1);
  iss.dCompet = DataHora(2024, 5, 31);
  iss.cRegTrib = dfe::RTISSEstimativa;
  TretTrib& ret = doc.Total.retTrib;
  ret.vRetPIS = Currency::DeDouble(0.65);
  ret.vIRRF = Currency::DeDouble(1.5);

  TTransp& tr = doc.Transp;
  tr.modFrete = mfContaDestinatario;
  tr.Transporta.CNPJCPF = kCnpjDestinatario;
  tr.Transporta.xNome = u8("TRANSPORTES RAPIDOS LTDA");
  tr.Transporta.IE = u8("114.814.878.119");
  tr.Transporta.xEnder = u8("RODOVIA DOS BANDEIRANTES KM 20");
  tr.Transporta.xMun = u8("CAJAMAR");
  tr.Transporta.UF = u8("SP");
  tr.retTransp.vServ = Currency::DeDouble(100);
  tr.retTransp.vBCRet = Currency::DeDouble(100);
  tr.retTransp.pICMSRet = Currency::DeDouble(12);
  // 12% of the retained base: 100 x 0.12 = 12.
  tr.retTransp.vICMSRet = Currency::DeDouble(12);
  tr.retTransp.CFOP = u8("5.353");
  tr.retTransp.cMunFG = 3550308;
  // Plates of the Mercosul pattern came with 4.00.
  tr.veicTransp.placa = versao >= 400 ? u8("ABC1D23") : u8("ABC1234");
  tr.veicTransp.UF = u8("SP");
  tr.veicTransp.RNTC = u8("12345678");
  TreboqueCollectionItem& rb = tr.Reboque.New();
  // The trailer's plate follows the same version rule as the vehicle's.
  rb.placa = versao >= 400 ? u8("XYZ9A87") : u8("XYZ9876");
  rb.UF = u8("MG");
  TVolCollectionItem& v = tr.Vol.New();
  // Two volumes, numbered "1-2" and closed by two seals, with the net weight below the gross.
  v.qVol = 2;
  v.esp = u8("CAIXA");
  v.marca = u8("BOM SABOR");
  v.nVol = u8("1-2");
  v.pesoL = Currency::DeDouble(10.5);
  v.pesoB = Currency::DeDouble(11.25);
  v.Lacres.New().nLacre = u8("L0001");
  v.Lacres.New().nLacre = u8("L0002");

  doc.Cobr.Fat.nFat = u8("FAT-123");
  doc.Cobr.Fat.vOrig = Currency::DeDouble(10);
  doc.Cobr.Fat.vDesc = Currency::DeDouble(0);
  // Original value less discount: 10 - 0 = 10. The single instalment below covers all of it.
  doc.Cobr.Fat.vLiq = Currency::DeDouble(10);
  TDupCollectionItem& dup = doc.Cobr.Dup.New();
  dup.nDup = u8("001");
  dup.dVenc = DataHora(2024, 6, 30);
  dup.vDup = Currency::DeDouble(10);

  if (versao >= 400) {
    // Removes payments already in the document, which would otherwise be written beside these two.
    // The amounts balance with the change: 8 + 5 - 3 = 10, the net value of the invoice.
    doc.pag.Clear();
    TpagCollectionItem& cartao = doc.pag.New();
    cartao.indPag = ipPrazo;
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = Currency::DeDouble(8);
    cartao.dPag = DataHora(2024, 5, 31);
    cartao.CNPJPag = kCnpjEmitente;
    cartao.UFPag = u8("SP");
    cartao.tpIntegra = dfe::tiPagIntegrado;
    cartao.CNPJ = kCnpjDestinatario;
    cartao.tBand = bcVisa;
    cartao.cAut = u8("AUT123456");
    cartao.CNPJReceb = kCnpjEmitente;
    cartao.idTermPag = u8("TERM01");
    TpagCollectionItem& dinheiro = doc.pag.New();
    dinheiro.indPag = ipVista;
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = Currency::DeDouble(5);
    doc.pag.vTroco = Currency::DeDouble(3);
    doc.infIntermed.CNPJ = kCnpjDestinatario;
    doc.infIntermed.idCadIntTran = u8("loja-bom-sabor");
  }

  doc.InfAdic.infAdFisco = u8("Documento emitido por ME ou EPP optante pelo Simples Nacional");
  // The model holds plain text; the & must be escaped when the XML is written.
  doc.InfAdic.infCpl = u8("Pedido 123 & entrega na portaria");
  TobsItem& oc = doc.InfAdic.obsCont.New();
  // xCampo is written as an attribute, so its quotes matter as well as the & and the angle
  // brackets.
  oc.xCampo = u8("Pedido \"web\" & <app>");
  oc.xTexto = u8("12345");
  TobsItem& of = doc.InfAdic.obsFisco.New();
  of.xCampo = u8("Regime");
  of.xTexto = u8("Simples Nacional");
  TprocRefCollectionItem& pr = doc.InfAdic.procRef.New();
  pr.nProc = u8("PROC-2024-1");
  // The act type (written for the tax office's processes) came with 4.00.
  pr.indProc = versao >= 400 ? ipSEFAZ : ipJusticaFederal;
  pr.tpAto = taTermoAcordo;

  doc.exporta.UFSaidaPais = u8("SP");
  doc.exporta.xLocExporta = u8("PORTO DE SANTOS");
  doc.exporta.xLocDespacho = u8("SANTOS");
  doc.compra.xNEmp = u8("EMP-1");
  doc.compra.xPed = u8("PED-2");
  doc.compra.xCont = u8("CONT-3");

  TCana& cana = doc.cana;
  cana.safra = u8("2023/2024");
  cana.ref = u8("05/2024");
  TForDiaCollectionItem& dia = cana.fordia.New();
  // The supply figures agree: this day's 1.5 is the month's total, and with the earlier 10 it
  // gives 11.5. Below, 100 less the deduction of 1 leaves 99.
  dia.dia = 1;
  dia.qtde = Currency::DeDouble(1.5);
  cana.qTotMes = 1.5;
  cana.qTotAnt = 10;
  cana.qTotGer = 11.5;
  TDeducCollectionItem& ded = cana.deduc.New();
  ded.xDed = u8("TAXA");
  ded.vDed = Currency::DeDouble(1);
  cana.vFor = Currency::DeDouble(100);
  cana.vTotDed = Currency::DeDouble(1);
  cana.vLiqFor = Currency::DeDouble(99);

  doc.infRespTec.CNPJ = kCnpjEmitente;
  doc.infRespTec.xContato = u8("SUPORTE KESTROVA");
  doc.infRespTec.email = u8("suporte@kestrova.com.br");
  doc.infRespTec.fone = u8("1130001000");
}

// A consumer's NFC-e: a buyer identified by CPF, a card payment, the supplement.
inline void PreencherNFCeCompleta(TNFe& doc) {
  // The layout is fixed at 4.00 here; only the model changes to 65.
  PreencherDocumentoBase(doc, 400, 65);
  AdicionarItemSimples(doc);
  doc.Dest.CNPJCPF = kCpfDestinatario;
  doc.Dest.xNome = u8("MARIA CONSUMIDORA");
  // A buyer identified by CPF with no state registration is declared a non-contributor.
  doc.Dest.indIEDest = dfe::inNaoContribuinte;
  doc.Entrega.CNPJCPF = kCpfDestinatario;
  doc.Entrega.xLgr = u8("RUA DA ENTREGA");
  doc.Entrega.nro = u8("7");
  doc.Entrega.xBairro = u8("VILA NOVA");
  doc.Entrega.cMun = 3550308;
  doc.Entrega.xMun = u8("SAO PAULO");
  doc.Entrega.UF = u8("SP");
  // Starts from an empty list so that the card payment of 10 is the only one.
  doc.pag.Clear();
  TpagCollectionItem& p = doc.pag.New();
  p.tPag = fpCartaoCredito;
  p.vPag = Currency::DeDouble(10);
  // A payment that is not integrated with the till, so no acquirer CNPJ is given, unlike the card
  // in the NF-e above.
  p.tpIntegra = dfe::tiPagNaoIntegrado;
  p.tBand = bcVisa;
  p.cAut = u8("998877");
  doc.InfAdic.infCpl = u8("Obrigado pela preferência");
  doc.infRespTec.CNPJ = kCnpjEmitente;
  doc.infRespTec.xContato = u8("SUPORTE KESTROVA");
  doc.infRespTec.email = u8("suporte@kestrova.com.br");
  doc.infRespTec.fone = u8("1130001000");
  // The key is derived from the document, so this must come after whatever changes a part of it;
  // otherwise the QR code would name another key.
  const QString chave = ChaveDe(doc);
  // The p parameter is a list parted by "|" that opens with the access key; the other parts are
  // the same for any document.
  doc.infNFeSupl.qrCode = u8("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chave +
                          u8("|2|1|1|0123456789abcdef0123456789abcdef01234567");
  doc.infNFeSupl.urlChave = u8("https://www.nfce.fazenda.sp.gov.br/consulta");
}

}  // namespace kvtest
