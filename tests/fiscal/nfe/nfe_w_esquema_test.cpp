// Whole documents through the NF-e writer, every group of the frame, the
// parties and the closing groups filled, validated against the published
// schemas with libxml2 and with xmllint: an NF-e 4.00 and 3.10, an NFC-e 4.00
// and the processed NFC-e (nfeProc) with its protocol.
#include <gtest/gtest.h>

#include "apoio_nfe_w.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

Currency c(double v) { return Currency::DeDouble(v); }

// Everything of an NF-e (model 55) that these groups carry.
void PreencherNFeCompleta(TNFe& doc, int versao) {
  PreencherDocumentoBase(doc, versao, 55);
  doc.Ide.dSaiEnt = DataHora(2024, 6, 1, 8, 30, 0);
  doc.Ide.indIntermed = iiOperacaoComIntermediador;
  doc.Ide.indPres = pcInternet;

  doc.Ide.NFref.New().refNFe = ChaveValida(55);
  TRefNF& nf = doc.Ide.NFref.New().RefNF;
  nf.cUF = 35;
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
    r.CEP = 2000000;
    r.cPais = 1058;
    r.xPais = u8("BRASIL");
    r.fone = u8("1133334444");
    r.Email = u8("deposito@cliente.com.br");
    r.IE = u8("ISENTO");
  } else {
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
  if (versao >= 400) en.IE = u8("12.345.678");
  else en.xNome.clear();

  doc.autXML.New().CNPJCPF = kCnpjDestinatario;
  doc.autXML.New().CNPJCPF = kCpfOutro;

  TICMSTot& t = doc.Total.ICMSTot;
  t.vBC = c(10);
  t.vICMS = c(1.8);
  t.vICMSDeson = c(0.5);
  t.vFCPUFDest = c(0.1);
  t.vICMSUFDest = c(0.2);
  t.vICMSUFRemet = c(0.3);
  t.vFCP = c(0.2);
  t.vTotTrib = c(3.45);
  if (versao >= 400) {
    t.qBCMono = c(5);
    t.vICMSMono = c(1);
  }
  TISSQNtot& iss = doc.Total.ISSQNtot;
  iss.vServ = c(20);
  iss.vBC = c(20);
  iss.vISS = c(1);
  iss.dCompet = DataHora(2024, 5, 31);
  iss.cRegTrib = dfe::RTISSEstimativa;
  TretTrib& ret = doc.Total.retTrib;
  ret.vRetPIS = c(0.65);
  ret.vIRRF = c(1.5);

  TTransp& tr = doc.Transp;
  tr.modFrete = mfContaDestinatario;
  tr.Transporta.CNPJCPF = kCnpjDestinatario;
  tr.Transporta.xNome = u8("TRANSPORTES RAPIDOS LTDA");
  tr.Transporta.IE = u8("114.814.878.119");
  tr.Transporta.xEnder = u8("RODOVIA DOS BANDEIRANTES KM 20");
  tr.Transporta.xMun = u8("CAJAMAR");
  tr.Transporta.UF = u8("SP");
  tr.retTransp.vServ = c(100);
  tr.retTransp.vBCRet = c(100);
  tr.retTransp.pICMSRet = c(12);
  tr.retTransp.vICMSRet = c(12);
  tr.retTransp.CFOP = u8("5.353");
  tr.retTransp.cMunFG = 3550308;
  // Plates of the Mercosul pattern came with 4.00.
  tr.veicTransp.placa = versao >= 400 ? u8("ABC1D23") : u8("ABC1234");
  tr.veicTransp.UF = u8("SP");
  tr.veicTransp.RNTC = u8("12345678");
  TreboqueCollectionItem& rb = tr.Reboque.New();
  rb.placa = versao >= 400 ? u8("XYZ9A87") : u8("XYZ9876");
  rb.UF = u8("MG");
  TVolCollectionItem& v = tr.Vol.New();
  v.qVol = 2;
  v.esp = u8("CAIXA");
  v.marca = u8("BOM SABOR");
  v.nVol = u8("1-2");
  v.pesoL = c(10.5);
  v.pesoB = c(11.25);
  v.Lacres.New().nLacre = u8("L0001");
  v.Lacres.New().nLacre = u8("L0002");

  doc.Cobr.Fat.nFat = u8("FAT-123");
  doc.Cobr.Fat.vOrig = c(10);
  doc.Cobr.Fat.vDesc = c(0);
  doc.Cobr.Fat.vLiq = c(10);
  TDupCollectionItem& dup = doc.Cobr.Dup.New();
  dup.nDup = u8("001");
  dup.dVenc = DataHora(2024, 6, 30);
  dup.vDup = c(10);

  if (versao >= 400) {
    doc.pag.Clear();
    TpagCollectionItem& cartao = doc.pag.New();
    cartao.indPag = ipPrazo;
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = c(8);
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
    dinheiro.vPag = c(5);
    doc.pag.vTroco = c(3);
    doc.infIntermed.CNPJ = kCnpjDestinatario;
    doc.infIntermed.idCadIntTran = u8("loja-bom-sabor");
  }

  doc.InfAdic.infAdFisco = u8("Documento emitido por ME ou EPP optante pelo Simples Nacional");
  doc.InfAdic.infCpl = u8("Pedido 123 & entrega na portaria");
  TobsItem& oc = doc.InfAdic.obsCont.New();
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
  dia.dia = 1;
  dia.qtde = c(1.5);
  cana.qTotMes = 1.5;
  cana.qTotAnt = 10;
  cana.qTotGer = 11.5;
  TDeducCollectionItem& ded = cana.deduc.New();
  ded.xDed = u8("TAXA");
  ded.vDed = c(1);
  cana.vFor = c(100);
  cana.vTotDed = c(1);
  cana.vLiqFor = c(99);

  doc.infRespTec.CNPJ = kCnpjEmitente;
  doc.infRespTec.xContato = u8("SUPORTE KESTROVA");
  doc.infRespTec.email = u8("suporte@kestrova.com.br");
  doc.infRespTec.fone = u8("1130001000");
}

// A consumer's NFC-e: a buyer identified by CPF, a card payment, the supplement.
void PreencherNFCeCompleta(TNFe& doc) {
  PreencherDocumentoBase(doc, 400, 65);
  doc.Dest.CNPJCPF = kCpfDestinatario;
  doc.Dest.xNome = u8("MARIA CONSUMIDORA");
  doc.Dest.indIEDest = dfe::inNaoContribuinte;
  doc.Entrega.CNPJCPF = kCpfDestinatario;
  doc.Entrega.xLgr = u8("RUA DA ENTREGA");
  doc.Entrega.nro = u8("7");
  doc.Entrega.xBairro = u8("VILA NOVA");
  doc.Entrega.cMun = 3550308;
  doc.Entrega.xMun = u8("SAO PAULO");
  doc.Entrega.UF = u8("SP");
  doc.pag.Clear();
  TpagCollectionItem& p = doc.pag.New();
  p.tPag = fpCartaoCredito;
  p.vPag = c(10);
  p.tpIntegra = dfe::tiPagNaoIntegrado;
  p.tBand = bcVisa;
  p.cAut = u8("998877");
  doc.InfAdic.infCpl = u8("Obrigado pela preferência");
  doc.infRespTec.CNPJ = kCnpjEmitente;
  doc.infRespTec.xContato = u8("SUPORTE KESTROVA");
  doc.infRespTec.email = u8("suporte@kestrova.com.br");
  doc.infRespTec.fone = u8("1130001000");
  const QString chave = ChaveDe(doc);
  doc.infNFeSupl.qrCode = u8("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chave +
                          u8("|2|1|1|0123456789abcdef0123456789abcdef01234567");
  doc.infNFeSupl.urlChave = u8("https://www.nfce.fazenda.sp.gov.br/consulta");
}

void Protocolar(TNFe& doc) {
  TProcNFe& p = doc.procNFe;
  p.tpAmb = dfe::taProducao;
  p.verAplic = u8("SP_NFCE_PL_009_V400");
  p.chNFe = ChaveDe(doc);
  p.dhRecbto = DataHora(2024, 5, 31, 14, 5, 20);
  p.nProt = u8("135240000012345");
  p.digVal = u8("vFL68WETQ+wDZjT4i4p2Xx9h1yE=");
  p.cStat = 100;
  p.xMotivo = u8("Autorizado o uso da NF-e");
}

struct CasoEsquema {
  const char* nome;
  int versao;
  bool nfce;
  bool protocolo;
  const char* esquema;
  bool identar = false;
};

class EsquemaNFeW : public ::testing::TestWithParam<CasoEsquema> {};

TEST_P(EsquemaNFeW, DocumentoCompletoSemAlertasEValidoNoEsquema) {
  const CasoEsquema& caso = GetParam();
  TNFe doc;
  if (caso.nfce) PreencherNFCeCompleta(doc);
  else PreencherNFeCompleta(doc, caso.versao);
  if (caso.protocolo) Protocolar(doc);
  Escritor e(doc);
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  e.w.Gerador.Opcoes.IdentarXML = caso.identar;
  e.w.IdCSRT = 1;
  e.w.setCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));

  EXPECT_TRUE(e.w.GerarXml());
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas, QStringList());
  EXPECT_EQ(e.w.Gerador.Opcoes.NivelIdentacao(), 0);
  const QString xml = ComItem(e.w.Gerador.ArquivoFormatoXML, caso.versao);
  EXPECT_EQ(ErrosEsquema(xml, QString::fromLatin1(caso.esquema)), QStringList()) << xml.toStdString();
  EXPECT_EQ(ErrosXmllint(xml, QString::fromLatin1(caso.esquema)), QString());
  // The validators do look: without its item the document is refused.
  EXPECT_NE(ErrosEsquema(e.w.Gerador.ArquivoFormatoXML, QString::fromLatin1(caso.esquema)), QStringList());
  // The groups these documents are meant to carry are there.
  for (const char* tag : {"ide", "emit", "total", "transp", "infRespTec", "Signature"}) {
    if (caso.versao < 400 && QByteArray(tag) == "infRespTec") continue;
    EXPECT_FALSE(Grupo(xml, QString::fromLatin1(tag)).isEmpty()) << tag;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, EsquemaNFeW,
    ::testing::Values(CasoEsquema{"NFe400", 400, false, false, "nfe_v4.00.xsd"},
                      CasoEsquema{"NFe310", 310, false, false, "nfe_v3.10.xsd"},
                      CasoEsquema{"NFCe400", 400, true, false, "nfe_v4.00.xsd"},
                      CasoEsquema{"NFCe400Processada", 400, true, true, "procNFe_v4.00.xsd"},
                      CasoEsquema{"NFe400Processada", 400, false, true, "procNFe_v4.00.xsd"},
                      CasoEsquema{"NFCe400ProcessadaIdentada", 400, true, true, "procNFe_v4.00.xsd", true}),
    [](const ::testing::TestParamInfo<CasoEsquema>& caso) { return std::string(caso.param.nome); });

// The groups the full documents leave out, each on a document of its own:
// a foreign recipient, a tax office's document, a carrier by wagon.
TEST(EsquemaNFeW, VariantesDoDestinatarioAvulsaETransporteSaoValidas) {
  struct Variante {
    const char* nome;
    void (*preparar)(TNFe&);
  };
  const Variante variantes[] = {
      {"estrangeiro",
       [](TNFe& d) {
         d.Dest.CNPJCPF.clear();
         d.Dest.idEstrangeiro = u8("AB123456");
         d.Dest.EnderDest.cPais = 1600;
         d.Dest.EnderDest.xPais = u8("CHINA");
         d.Dest.EnderDest.CEP = 0;
         d.Dest.indIEDest = dfe::inNaoContribuinte;
         d.Dest.IE.clear();
         d.Ide.idDest = doExterior;
       }},
      {"avulsa",
       [](TNFe& d) {
         d.Avulsa.CNPJ = kCnpjDestinatario;
         d.Avulsa.xOrgao = u8("SECRETARIA DA FAZENDA");
         d.Avulsa.matr = u8("12345");
         d.Avulsa.xAgente = u8("AGENTE FISCAL");
         d.Avulsa.fone = u8("1130002000");
         d.Avulsa.UF = u8("SP");
         d.Avulsa.nDAR = u8("DAR-1");
         d.Avulsa.dEmi = DataHora(2024, 5, 30);
         d.Avulsa.vDAR = c(12.5);
         d.Avulsa.repEmi = u8("POSTO FISCAL 1");
         d.Avulsa.dPag = DataHora(2024, 5, 30);
         d.Ide.procEmi = dfe::peAvulsaFisco;
       }},
      {"vagao",
       [](TNFe& d) {
         d.Transp.veicTransp = TveicTransp();
         d.Transp.Reboque.Clear();
         d.Transp.vagao = u8("VAG-1");
       }},
      {"nfce_sem_destinatario",
       [](TNFe& d) {
         d = TNFe();
         PreencherDocumentoBase(d, 400, 65);
         d.Ide.tpAmb = dfe::taHomologacao;
       }},
  };
  for (const Variante& v : variantes) {
    TNFe doc;
    PreencherNFeCompleta(doc, 400);
    v.preparar(doc);
    Escritor e(doc);
    e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
    EXPECT_TRUE(e.w.GerarXml()) << v.nome << ": " << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
    const QString xml = ComItem(e.w.Gerador.ArquivoFormatoXML, 400);
    EXPECT_EQ(ErrosEsquema(xml, QStringLiteral("nfe_v4.00.xsd")), QStringList()) << v.nome << "\n" << xml.toStdString();
  }
}

}  // namespace
