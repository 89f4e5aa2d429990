// The NF-e writer group by group: per group one table of layout version x
// model x case with the exact text the group comes out as, both sides of
// every version threshold at its exact version.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "apoio_nfe_w.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

// Shorthand for money literals in the tables. The value may carry more decimals than the element
// shows: c(12.3456) comes out as 12.35 where two places are written.
Currency c(double v) { return Currency::DeDouble(v); }

// One row of a group's table. The row is plain data: the document it describes is built and thrown
// away inside VerificarGrupo, so rows don't depend on each other or on their order.
struct CasoGrupo {
  const char* nome;
  int versao;  // hundredths
  int modelo;
  // Changes the base document before the key is computed and the text is generated. It may be
  // null, which means the base document is used as it stands. Being a plain function pointer, it
  // takes a lambda only if that lambda captures nothing; named functions such as estrangeiro fit
  // as well.
  void (*preparar)(TNFe&);
  // An empty string states that the group must be absent, which differs from an empty element such
  // as <NFref></NFref>. Where a group repeats, the text holds the occurrences one after the other,
  // as in the autXML table.
  const char* esperado;  // {cDV}, {ref}, {cte} and {chave} stand for the keys
};

// Runs every case on the base document and compares the group's text.
void VerificarGrupo(const char* grupo, std::initializer_list<CasoGrupo> casos) {
  for (const CasoGrupo& caso : casos) {
    // A fresh document for every row keeps the edits of one preparar from reaching the next case.
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, caso.modelo);
    if (caso.preparar) caso.preparar(doc);
    // Taken only after preparar has run, so that whatever the case changed in the document is
    // already reflected in the key used for {cDV} and {chave}.
    const QString chave = ChaveDe(doc);
    Escritor e(doc);
    // The return value is left unchecked on purpose of the comparison below: a row is judged by
    // its text alone. CobrCamposFatOpcionais is the test that also looks at the result.
    e.w.GerarXml();
    QString esperado = QString::fromUtf8(caso.esperado);
    // The last character of an access key is its check digit, so that is what {cDV} becomes. The
    // replacements run one after another; keys put in by an earlier step contain no braces and so
    // cannot be taken for a later placeholder. {ref} and {cte} rebuild the same keys that the rows
    // store through ChaveValida(55) and ChaveValida(57).
    esperado.replace(u8("{cDV}"), chave.right(1))
        .replace(u8("{chave}"), chave)
        .replace(u8("{ref}"), ChaveValida(55))
        .replace(u8("{cte}"), ChaveValida(57));
    // An EXPECT lets the remaining rows run after a mismatch, so the message has to carry the case
    // name, version and model to tell them apart. Qt treats a null and an empty QString as equal,
    // so "" matches a missing group in either form.
    EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, QString::fromLatin1(grupo)), esperado)
        << caso.nome << " (" << caso.versao << ", " << caso.modelo << ")";
  }
}

// ----------------------------------------------------------------- ide

TEST(GruposNFeW, Ide) {
  // Each expected text is the whole group, so element order is tested along with content. Layout
  // 2.00 has dEmi and dSaiEnt as bare dates and NFref right after cMunFG. The 3.00 rows have dhEmi
  // with an offset, add idDest, indFinal and indPres, and move NFref to the end. The 4.00 rows
  // drop indPag and may carry indIntermed.
  VerificarGrupo(
      "ide",
      {
          {"2.00: datas sem fuso, hora de saída, NFref depois de cMunFG", 200, 55,
           [](TNFe& d) {
             // In 2.00 the exit date and the exit time are two separate elements fed by two
             // fields. The next row sets hSaiEnt without dSaiEnt and expects neither element, so
             // the date decides whether the time is written.
             d.Ide.dSaiEnt = DataHora(2024, 6, 1);
             // 1899-12-30 is day zero of the TDateTime scale, the usual carrier for a time without
             // a date. Only 08:30:00 reaches the text.
             d.Ide.hSaiEnt = DataHora(1899, 12, 30, 8, 30, 0);
             d.Ide.NFref.New().refNFe = ChaveValida(55);
           },
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag><mod>55</mod>"
           "<serie>1</serie><nNF>123</nNF><dEmi>2024-05-31</dEmi><dSaiEnt>2024-06-01</dSaiEnt><hSaiEnt>08:30:00</hSaiEnt>"
           "<tpNF>1</tpNF><cMunFG>3550308</cMunFG><NFref><refNFe>{ref}</refNFe></NFref><tpImp>1</tpImp><tpEmis>1</tpEmis>"
           "<cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</procEmi><verProc>Kestrova 1.0</verProc></ide>"},
          {"2.00: sem data de saída não há hora de saída", 200, 55,
           [](TNFe& d) { d.Ide.hSaiEnt = DataHora(1899, 12, 30, 8, 30, 0); },
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag><mod>55</mod>"
           "<serie>1</serie><nNF>123</nNF><dEmi>2024-05-31</dEmi><tpNF>1</tpNF><cMunFG>3550308</cMunFG><tpImp>1</tpImp>"
           "<tpEmis>1</tpEmis><cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</procEmi>"
           "<verProc>Kestrova 1.0</verProc></ide>"},
          {"2.00: contingência sem fuso", 200, 65,
           [](TNFe& d) {
             d.Ide.dhCont = DataHora(2024, 5, 31, 10, 0, 0);
             // A reason alone is enough to bring out the pair: the 3.00 contingency row sets xJust
             // and leaves dhCont untouched, and the unset date then appears as
             // 1899-12-30T00:00:00-03:00. Here, in 2.00, dhCont is written without an offset.
             d.Ide.xJust = u8("SEM CONEXAO COM A SEFAZ");
           },
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag><mod>65</mod>"
           "<serie>1</serie><nNF>123</nNF><dEmi>2024-05-31</dEmi><tpNF>1</tpNF><cMunFG>3550308</cMunFG><tpImp>4</tpImp>"
           "<tpEmis>1</tpEmis><cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</procEmi>"
           "<verProc>Kestrova 1.0</verProc><dhCont>2024-05-31T10:00:00</dhCont><xJust>SEM CONEXAO COM A SEFAZ</xJust></ide>"},
          {"3.00: datas com fuso, idDest, indFinal, indPres, NFref no fim", 300, 55,
           [](TNFe& d) {
             // From 3.00 on, date and time both come from dSaiEnt, giving
             // 2024-06-01T08:30:00-03:00 with hSaiEnt left unset. The 3.10 row sets the same field
             // on model 65 and expects no dhSaiEnt, so the model matters as well as the version.
             d.Ide.dSaiEnt = DataHora(2024, 6, 1, 8, 30, 0);
             d.Ide.NFref.New().refNFe = ChaveValida(55);
           },
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag><mod>55</mod>"
           "<serie>1</serie><nNF>123</nNF><dhEmi>2024-05-31T14:05:09-03:00</dhEmi>"
           "<dhSaiEnt>2024-06-01T08:30:00-03:00</dhSaiEnt><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
           "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal>"
           "<indPres>1</indPres><procEmi>0</procEmi><verProc>Kestrova 1.0</verProc><NFref><refNFe>{ref}</refNFe></NFref></ide>"},
          {"3.00: contingência com fuso", 300, 55,
           [](TNFe& d) { d.Ide.xJust = u8("SEM CONEXAO"); },
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag><mod>55</mod>"
           "<serie>1</serie><nNF>123</nNF><dhEmi>2024-05-31T14:05:09-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
           "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>"
           "<indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>Kestrova 1.0</verProc>"
           "<dhCont>1899-12-30T00:00:00-03:00</dhCont><xJust>SEM CONEXAO</xJust></ide>"},
          {"3.10: a NFC-e nunca escreve dhSaiEnt", 310, 65,
           [](TNFe& d) { d.Ide.dSaiEnt = DataHora(2024, 6, 1, 8, 30, 0); },
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag><mod>65</mod>"
           "<serie>1</serie><nNF>123</nNF><dhEmi>2024-05-31T14:05:09-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
           "<cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>"
           "<indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>Kestrova 1.0</verProc></ide>"},
          {"4.00: sem indPag, com indIntermed", 400, 55,
           [](TNFe& d) { d.Ide.indIntermed = iiOperacaoSemIntermediador; },
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie>"
           "<nNF>123</nNF><dhEmi>2024-05-31T14:05:09-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
           "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal>"
           "<indPres>1</indPres><indIntermed>0</indIntermed><procEmi>0</procEmi><verProc>Kestrova 1.0</verProc></ide>"},
          {"4.00: sem operação de intermediador não há indIntermed", 400, 65, nullptr,
           "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>65</mod><serie>1</serie>"
           "<nNF>123</nNF><dhEmi>2024-05-31T14:05:09-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
           "<tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>{cDV}</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal>"
           "<indPres>1</indPres><procEmi>0</procEmi><verProc>Kestrova 1.0</verProc></ide>"},
      });
}

TEST(GruposNFeW, NFref) {
  // An item is a mix of alternatives: some kinds of reference exclude each other and some can
  // stand together. An item with nothing filled still yields its empty element, unlike most
  // optional groups in these tables, which vanish.
  VerificarGrupo(
      "NFref",
      {
          {"chave e chave assinada: só a chave", 400, 55,
           [](TNFe& d) {
             TNFrefCollectionItem& r = d.Ide.NFref.New();
             r.refNFe = ChaveValida(55);
             // Both key fields are filled to show which one wins: refNFe is written and refNFeSig
             // is dropped. The next row fills refNFeSig alone, and there its dots are removed from
             // the text.
             r.refNFeSig = ChaveValida(55, 78);
           },
           "<NFref><refNFe>{ref}</refNFe></NFref>"},
          {"chave assinada sozinha, sem verificação", 400, 55,
           [](TNFe& d) { d.Ide.NFref.New().refNFeSig = u8("3524.0511.2223.3300.0181.5500.1000.0000.7718.7654.3210"); },
           "<NFref><refNFeSig>35240511222333000181550010000000771876543210</refNFeSig></NFref>"},
          {"nota modelo 1", 400, 55,
           [](TNFe& d) {
             TRefNF& r = d.Ide.NFref.New().RefNF;
             r.cUF = 35;
             // AAMM is year then month, so 2404 is April 2024. It passes through as text, while
             // the CNPJ below loses its punctuation.
             r.AAMM = u8("2404");
             r.CNPJ = u8("11.444.777/0001-61");
             // The model is a number here and is padded to two digits, 1 becoming 01. The series
             // and number that follow are not padded: 2 and 4567 come out unchanged.
             r.modelo = 1;
             r.serie = 2;
             r.nNF = 4567;
           },
           "<NFref><refNF><cUF>35</cUF><AAMM>2404</AAMM><CNPJ>11444777000161</CNPJ><mod>01</mod><serie>2</serie>"
           "<nNF>4567</nNF></refNF></NFref>"},
          {"nota de produtor rural", 310, 55,
           [](TNFe& d) {
             TRefNFP& r = d.Ide.NFref.New().RefNFP;
             r.cUF = 31;
             r.AAMM = u8("2403");
             // Stripped of punctuation this has 11 digits, which selects the CPF element; the 14
             // digits of the previous row selected CNPJ.
             r.CNPJCPF = u8("529.982.247-25");
             r.IE = u8("ISENTO");
             // In this reference the model is text, yet it is padded in the same way, "4" becoming
             // 04. The series is never set and is still expected as <serie>0</serie>.
             r.modelo = u8("4");
             r.nNF = 89;
           },
           "<NFref><refNFP><cUF>31</cUF><AAMM>2403</AAMM><CPF>52998224725</CPF><IE>ISENTO</IE><mod>04</mod>"
           "<serie>0</serie><nNF>89</nNF></refNFP></NFref>"},
          {"CT-e e cupom de ECF no mesmo item, na ordem do leiaute", 400, 55,
           [](TNFe& d) {
             // Fills two kinds of reference in a single item. Both are written, refCTe first,
             // because the order follows the layout and not the order of assignment.
             TNFrefCollectionItem& r = d.Ide.NFref.New();
             r.refCTe = ChaveValida(57);
             r.RefECF.modelo = ECFModRef2C;
             // The ECF numbers are padded with zeros to fixed widths: "7" becomes 007 (three
             // digits) and "4321" becomes 004321 (six).
             r.RefECF.nECF = u8("7");
             r.RefECF.nCOO = u8("4321");
           },
           "<NFref><refCTe>{cte}</refCTe><refECF><mod>2C</mod><nECF>007</nECF><nCOO>004321</nCOO></refECF></NFref>"},
          {"item sem nenhum documento", 400, 55, [](TNFe& d) { d.Ide.NFref.New(); }, "<NFref></NFref>"},
      });
}

// ----------------------------------------------------------------- parties

TEST(GruposNFeW, Emit) {
  // The first two rows differ only in version and CRT, which puts the threshold for that element
  // between 1.10 and 2.00.
  VerificarGrupo(
      "emit",
      {
          {"1.10: sem CRT", 110, 55, nullptr,
           "<emit><CNPJ>11222333000181</CNPJ><xNome>RESTAURANTE BOM SABOR LTDA</xNome><xFant>BOM SABOR</xFant>"
           "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
           "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
           "<fone>1133334444</fone></enderEmit><IE>110042490114</IE></emit>"},
          {"2.00: CRT", 200, 55, nullptr,
           "<emit><CNPJ>11222333000181</CNPJ><xNome>RESTAURANTE BOM SABOR LTDA</xNome><xFant>BOM SABOR</xFant>"
           "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
           "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
           "<fone>1133334444</fone></enderEmit><IE>110042490114</IE><CRT>1</CRT></emit>"},
          {"CPF, ISENTO, IM com CNAE, país sempre 1058", 400, 65,
           [](TNFe& d) {
             d.Emit.CNPJCPF = kCpfOutro;
             d.Emit.xFant.clear();
             d.Emit.IE = u8("ISENTO");
             d.Emit.IEST = u8("123456789");
             d.Emit.IM = u8("998877");
             // The CNAE appears here because IM is filled too. The following row sets the same
             // CNAE without an IM and expects no trace of it.
             d.Emit.CNAE = u8("5611201");
             // A foreign code is stored to show that it is ignored for the issuer: the text still
             // has 1058. The country name is not supplied in its place; cleared in the next line,
             // xPais simply disappears.
             d.Emit.EnderEmit.cPais = 1600;
             d.Emit.EnderEmit.xPais.clear();
             d.Emit.EnderEmit.xCpl = u8("FUNDOS");
             d.Emit.CRT = crtRegimeNormal;
           },
           "<emit><CPF>52998224725</CPF><xNome>RESTAURANTE BOM SABOR LTDA</xNome><enderEmit><xLgr>RUA DAS FLORES</xLgr>"
           "<nro>100</nro><xCpl>FUNDOS</xCpl><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
           "<UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><fone>1133334444</fone></enderEmit><IE>ISENTO</IE>"
           "<IEST>123456789</IEST><IM>998877</IM><CNAE>5611201</CNAE><CRT>3</CRT></emit>"},
          {"CNAE sem IM não é escrito", 400, 55, [](TNFe& d) { d.Emit.CNAE = u8("5611201"); },
           "<emit><CNPJ>11222333000181</CNPJ><xNome>RESTAURANTE BOM SABOR LTDA</xNome><xFant>BOM SABOR</xFant>"
           "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
           "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
           "<fone>1133334444</fone></enderEmit><IE>110042490114</IE><CRT>1</CRT></emit>"},
      });
}

TEST(GruposNFeW, Avulsa) {
  // The CNPJ opens this group. With xOrgao alone nothing is written, so the full row must set the
  // CNPJ first of all.
  VerificarGrupo(
      "avulsa",
      {
          {"sem CNPJ não há grupo", 400, 55, [](TNFe& d) { d.Avulsa.xOrgao = u8("SEFAZ"); }, ""},
          {"completa", 300, 55,
           [](TNFe& d) {
             d.Avulsa.CNPJ = kCnpjDestinatario;
             d.Avulsa.xOrgao = u8("SECRETARIA DA FAZENDA");
             d.Avulsa.matr = u8("12345");
             d.Avulsa.xAgente = u8("AGENTE");
             // Only the digits survive, giving 1130002000. Text fields such as nDAR, with its
             // hyphen in DAR-1, are left alone.
             d.Avulsa.fone = u8("(11) 3000-2000");
             d.Avulsa.UF = u8("SP");
             d.Avulsa.nDAR = u8("DAR-1");
             d.Avulsa.dEmi = DataHora(2024, 5, 30);
             d.Avulsa.vDAR = c(12.5);
             d.Avulsa.repEmi = u8("POSTO 1");
             d.Avulsa.dPag = DataHora(2024, 5, 31);
           },
           "<avulsa><CNPJ>11444777000161</CNPJ><xOrgao>SECRETARIA DA FAZENDA</xOrgao><matr>12345</matr>"
           "<xAgente>AGENTE</xAgente><fone>1130002000</fone><UF>SP</UF><nDAR>DAR-1</nDAR><dEmi>2024-05-30</dEmi>"
           "<vDAR>12.50</vDAR><repEmi>POSTO 1</repEmi><dPag>2024-05-31</dPag></avulsa>"},
      });
}

// A macro and not a constant, because the rows join it to the neighbouring literals at compile
// time, which works only between string literals.
#define ENDER_DEST_SP                                                                                              \
  "<enderDest><xLgr>AVENIDA BRASIL</xLgr><nro>2000</nro><xBairro>JARDIM AMERICA</xBairro><cMun>3550308</cMun>" \
  "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01402000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderDest>"
// The street, number, district and CEP are those of the domestic address. Municipality 9999999,
// name EXTERIOR and state EX are put in by the writer once the country is foreign; the documents
// that expect this text never set them.
#define ENDER_DEST_EXTERIOR                                                                                        \
  "<enderDest><xLgr>AVENIDA BRASIL</xLgr><nro>2000</nro><xBairro>JARDIM AMERICA</xBairro><cMun>9999999</cMun>" \
  "<xMun>EXTERIOR</xMun><UF>EX</UF><CEP>01402000</CEP><cPais>1600</cPais><xPais>CHINA</xPais></enderDest>"

// Changes the country and nothing else, so the CNPJ and the São Paulo address of the base document
// stay in place. That is what lets the rows show the difference between versions: 2.00 still
// writes the CNPJ, while 3.00 writes an empty idEstrangeiro instead. It serves both as a preparar
// of its own and as a step inside another one.
void estrangeiro(TNFe& d) {
  d.Dest.EnderDest.cPais = 1600;
  d.Dest.EnderDest.xPais = u8("CHINA");
}

TEST(GruposNFeW, Dest) {
  // Two thresholds cross here. The indIEDest element is absent in the 2.00 and 3.00 rows and
  // present from 3.10. Model 55 expects name and address in every row, while model 65 writes just
  // the parts that were filled and may have no dest at all.
  VerificarGrupo(
      "dest",
      {
          {"2.00: contribuinte sem IE escreve IE vazia, sem indIEDest", 200, 55, nullptr,
           "<dest><CNPJ>11444777000161</CNPJ><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_SP "<IE/></dest>"},
          {"2.00: estrangeiro ainda com CNPJ", 200, 55, estrangeiro,
           "<dest><CNPJ>11444777000161</CNPJ><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_EXTERIOR "<IE/></dest>"},
          {"3.00: IE ISENTO sem indIEDest", 300, 55, [](TNFe& d) { d.Dest.IE = u8("ISENTO"); },
           "<dest><CNPJ>11444777000161</CNPJ><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_SP "<IE>ISENTO</IE></dest>"},
          {"3.00: estrangeiro sem documento escreve idEstrangeiro vazio", 300, 55, estrangeiro,
           "<dest><idEstrangeiro/><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_EXTERIOR "</dest>"},
          {"3.10: isento não escreve IE", 310, 55,
           [](TNFe& d) {
             d.Dest.indIEDest = dfe::inIsento;
             // The number is set to prove that it is suppressed: with inIsento the text has
             // indIEDest 2 and no IE, whatever the field holds.
             d.Dest.IE = u8("123456");
           },
           "<dest><CNPJ>11444777000161</CNPJ><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_SP
           "<indIEDest>2</indIEDest></dest>"},
          {"4.00: contribuinte, IE só com dígitos, e-mail", 400, 55,
           [](TNFe& d) {
             d.Dest.indIEDest = dfe::inContribuinte;
             // Reduced to its digits, 114814878119. The word ISENTO is the exception to that
             // reduction, as the 3.00 row shows.
             d.Dest.IE = u8("114.814.878-119");
             d.Dest.ISUF = u8("123456789");
             d.Dest.IM = u8("4455");
             d.Dest.Email = u8("a@b.com.br");
           },
           "<dest><CNPJ>11444777000161</CNPJ><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_SP
           "<indIEDest>1</indIEDest><IE>114814878119</IE><ISUF>123456789</ISUF><IM>4455</IM><email>a@b.com.br</email></dest>"},
          {"4.00: estrangeiro com documento", 400, 55,
           [](TNFe& d) {
             estrangeiro(d);
             // With an identifier present the element is no longer empty. The case leaves
             // indIEDest alone and still expects 9, without an IE. The next row gets the same 9
             // from idEstrangeiro with a Brazilian address, so the identifier alone is enough for
             // it.
             d.Dest.idEstrangeiro = u8("AB123");
           },
           "<dest><idEstrangeiro>AB123</idEstrangeiro><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_EXTERIOR
           "<indIEDest>9</indIEDest></dest>"},
          {"4.00: documento estrangeiro num endereço do Brasil", 400, 55,
           [](TNFe& d) { d.Dest.idEstrangeiro = u8("P1234"); },
           "<dest><idEstrangeiro>P1234</idEstrangeiro><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_SP
           "<indIEDest>9</indIEDest></dest>"},
          {"4.00: IE de brancos na NF-e é um elemento vazio", 400, 55,
           [](TNFe& d) {
             d.Dest.indIEDest = dfe::inContribuinte;
             // Blanks count as empty, and for a contributor on model 55 that gives <IE/>. The same
             // input on model 65, further down, leaves the element out.
             d.Dest.IE = u8("   ");
           },
           "<dest><CNPJ>11444777000161</CNPJ><xNome>CLIENTE EXEMPLO LTDA</xNome>" ENDER_DEST_SP
           "<indIEDest>1</indIEDest><IE/></dest>"},
          {"NFC-e sem identificação não tem dest", 400, 65,
           [](TNFe& d) { d.Dest.xNome = u8("CONSUMIDOR"); }, ""},
          {"NFC-e com CPF: sem nome, sem endereço", 310, 65, [](TNFe& d) { d.Dest.CNPJCPF = kCpfDestinatario; },
           "<dest><CPF>11144477735</CPF><indIEDest>1</indIEDest></dest>"},
          {"NFC-e com CPF e endereço, IE de brancos não é escrita", 400, 65,
           [](TNFe& d) {
             d.Dest.CNPJCPF = kCpfDestinatario;
             d.Dest.xNome = u8("MARIA");
             // On model 65 the address is written once it is filled in, as the row before, with
             // only a CPF, has none. The case sets neither country code nor name, yet 1058 and
             // BRASIL are expected, while the unset CEP is omitted.
             d.Dest.EnderDest.xLgr = u8("RUA A");
             d.Dest.EnderDest.nro = u8("1");
             d.Dest.EnderDest.xBairro = u8("B");
             d.Dest.EnderDest.cMun = 3550308;
             d.Dest.EnderDest.xMun = u8("SAO PAULO");
             d.Dest.EnderDest.UF = u8("SP");
             d.Dest.IE = u8("  ");
           },
           "<dest><CPF>11144477735</CPF><xNome>MARIA</xNome><enderDest><xLgr>RUA A</xLgr><nro>1</nro><xBairro>B</xBairro>"
           "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><cPais>1058</cPais><xPais>BRASIL</xPais></enderDest>"
           "<indIEDest>1</indIEDest></dest>"},
          {"NFC-e só com a UF EX", 400, 65,
           [](TNFe& d) {
             // The state EX is enough to bring out dest on model 65, whereas a name alone is not.
             // The group then holds only the indicator: no idEstrangeiro and no address.
             d.Dest.EnderDest.UF = u8("EX");
             d.Dest.indIEDest = dfe::inNaoContribuinte;
           },
           "<dest><indIEDest>9</indIEDest></dest>"},
          {"homologação: nome fixo também na NFC-e sem nome", 400, 65,
           [](TNFe& d) {
             // In the test environment a fixed phrase takes the place of the recipient's name. No
             // name is set here, so the row also shows that the phrase appears where production,
             // with the same CPF, would write no xNome.
             d.Ide.tpAmb = dfe::taHomologacao;
             d.Dest.CNPJCPF = kCpfDestinatario;
             d.Dest.indIEDest = dfe::inNaoContribuinte;
           },
           "<dest><CPF>11144477735</CPF><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
           "<indIEDest>9</indIEDest></dest>"},
      });
}

void local(TRetirada& l) {
  l.CNPJCPF = kCnpjDestinatario;
  l.xLgr = u8("RUA DO DEPOSITO");
  l.nro = u8("50");
  l.xBairro = u8("INDUSTRIAL");
  l.cMun = 3550308;
  l.xMun = u8("SAO PAULO");
  l.UF = u8("SP");
}

TEST(GruposNFeW, RetiradaEEntrega) {
  VerificarGrupo("retirada",
                 {
                     {"logradouro de brancos: sem grupo", 400, 55,
                      [](TNFe& d) {
                        local(d.Retirada);
                        // Has to come after local, which fills the street. A blank street
                        // suppresses the whole group even though the CNPJ, district and
                        // municipality are there.
                        d.Retirada.xLgr = u8("   ");
                      },
                      ""},
                     {"completa, IE ISENTO", 400, 55,
                      [](TNFe& d) {
                        TRetirada& r = d.Retirada;
                        local(r);
                        r.xNome = u8("DEPOSITO");
                        r.xCpl = u8("GALPAO 3");
                        // The postal code is held as a number and so has lost its leading zero;
                        // the writer pads it back to eight digits, 02000000.
                        r.CEP = 2000000;
                        r.cPais = 1058;
                        r.xPais = u8("BRASIL");
                        r.fone = u8("(11) 3333-4444");
                        r.Email = u8("d@e.com");
                        r.IE = u8("ISENTO");
                      },
                      "<retirada><CNPJ>11444777000161</CNPJ><xNome>DEPOSITO</xNome><xLgr>RUA DO DEPOSITO</xLgr>"
                      "<nro>50</nro><xCpl>GALPAO 3</xCpl><xBairro>INDUSTRIAL</xBairro><cMun>3550308</cMun>"
                      "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>02000000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
                      "<fone>1133334444</fone><email>d@e.com</email><IE>ISENTO</IE></retirada>"},
                 });
  VerificarGrupo("entrega",
                 {
                     {"CPF sem zeros à esquerda, IE só com dígitos, sem IE vazia", 400, 55,
                      [](TNFe& d) {
                        local(d.Entrega);
                        d.Entrega.CNPJCPF = kCpfDestinatario;
                        // Punctuation goes, leaving 123456. In the next row the IE is unset and
                        // there is no element, not even an empty one, in contrast to dest on model
                        // 55.
                        d.Entrega.IE = u8("12.345-6");
                      },
                      "<entrega><CPF>11144477735</CPF><xLgr>RUA DO DEPOSITO</xLgr><nro>50</nro>"
                      "<xBairro>INDUSTRIAL</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
                      "<IE>123456</IE></entrega>"},
                     {"um país estrangeiro na entrega fica como está", 310, 55,
                      [](TNFe& d) {
                        local(d.Entrega);
                        // Unlike dest, a foreign country here does not turn the municipality into
                        // 9999999 or the state into EX. The address stays as given, and with no
                        // xPais set only the code is written.
                        d.Entrega.cPais = 1600;
                      },
                      "<entrega><CNPJ>11444777000161</CNPJ><xLgr>RUA DO DEPOSITO</xLgr><nro>50</nro>"
                      "<xBairro>INDUSTRIAL</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
                      "<cPais>1600</cPais></entrega>"},
                 });
}

TEST(GruposNFeW, AutXML) {
  // The group repeats once per item, in insertion order. The element is chosen by the number of
  // digits left after the punctuation is removed: 14 for CNPJ, 11 for CPF.
  VerificarGrupo("autXML", {
                               {"CNPJ e CPF", 400, 55,
                                [](TNFe& d) {
                                  d.autXML.New().CNPJCPF = u8("11.444.777/0001-61");
                                  d.autXML.New().CNPJCPF = kCpfOutro;
                                },
                                "<autXML><CNPJ>11444777000161</CNPJ></autXML><autXML><CPF>52998224725</CPF></autXML>"},
                           });
}

// ----------------------------------------------------------------- totals

TEST(GruposNFeW, Total) {
  // Most totals are written even at zero, so a change of version shows up as new zero elements:
  // vICMSDeson at 3.10, then vFCP, vFCPST, vFCPSTRet and vIPIDevol at 4.00. The 10.00 in vProd and
  // vNF comes from the base document.
  VerificarGrupo(
      "total",
      {
          {"3.00: sem desoneração", 300, 55, nullptr,
           "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vBCST>0.00</vBCST><vST>0.00</vST><vProd>10.00</vProd>"
           "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS>"
           "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>10.00</vNF></ICMSTot></total>"},
          {"3.10: desoneração, partilha só quando não zero, sem FCP", 310, 55,
           [](TNFe& d) {
             d.Total.ICMSTot.vICMSUFDest = c(1.5);
             // Set to non-zero values, this field and vIPIDevol are still missing from the 3.10
             // text. That shows the version holds them back and not the amount. vICMSUFDest, by
             // contrast, depends on the amount: 1.50 is written here and its zero is not written
             // in the 4.00 row.
             d.Total.ICMSTot.vFCP = c(2);
             d.Total.ICMSTot.vIPIDevol = c(3);
             d.Total.ICMSTot.vTotTrib = c(1.23);
           },
           "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vICMSUFDest>1.50</vICMSUFDest>"
           "<vBCST>0.00</vBCST><vST>0.00</vST><vProd>10.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
           "<vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>10.00</vNF>"
           "<vTotTrib>1.23</vTotTrib></ICMSTot></total>"},
          {"4.00: FCP e IPI devolvido também zerados; monofásico com duas casas", 400, 65,
           [](TNFe& d) {
             // A quantity, but rounded to two places like the amounts around it: 12.3456 becomes
             // 12.35. The single-phase fields left at zero are omitted, unlike the FCP ones.
             d.Total.ICMSTot.qBCMono = c(12.3456);
             d.Total.ICMSTot.vICMSMonoRet = c(4);
           },
           "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
           "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><qBCMono>12.35</qBCMono>"
           "<vICMSMonoRet>4.00</vICMSMonoRet><vProd>10.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg>"
           "<vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS>"
           "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>10.00</vNF></ICMSTot></total>"},
      });
  // Deductions alone don't open this group. The other rows open it with vServ, vISS or vCOFINS.
  VerificarGrupo(
      "ISSQNtot",
      {
          {"só dedução: sem grupo", 400, 55, [](TNFe& d) { d.Total.ISSQNtot.vDeducao = c(5); }, ""},
          {"3.00: sem os campos de 3.10", 300, 55,
           [](TNFe& d) {
             d.Total.ISSQNtot.vServ = c(20);
             // Kept out of the 3.00 text, which has vServ alone; the 3.10 row sets the same 5 and
             // gets <vDeducao>5.00</vDeducao>.
             d.Total.ISSQNtot.vDeducao = c(5);
           },
           "<ISSQNtot><vServ>20.00</vServ></ISSQNtot>"},
          {"3.10: regime inicial escreve 1", 310, 55,
           [](TNFe& d) {
             // The tax regime is not set in this case, and its initial value comes out as 1. A
             // document that must not state a regime has to assign RTISSNenhum, as the next row
             // does.
             d.Total.ISSQNtot.vISS = c(1);
             d.Total.ISSQNtot.dCompet = DataHora(2024, 5, 31);
             d.Total.ISSQNtot.vDeducao = c(5);
             d.Total.ISSQNtot.vISSRet = c(0.5);
           },
           "<ISSQNtot><vISS>1.00</vISS><dCompet>2024-05-31</dCompet><vDeducao>5.00</vDeducao><vISSRet>0.50</vISSRet>"
           "<cRegTrib>1</cRegTrib></ISSQNtot>"},
          {"4.00: sem regime", 400, 55,
           [](TNFe& d) {
             d.Total.ISSQNtot.vCOFINS = c(1);
             d.Total.ISSQNtot.dCompet = DataHora(2024, 5, 31);
             d.Total.ISSQNtot.cRegTrib = dfe::RTISSNenhum;
           },
           "<ISSQNtot><vCOFINS>1.00</vCOFINS><dCompet>2024-05-31</dCompet></ISSQNtot>"},
      });
  // Fields at zero are left out one by one, and with all of them at zero the group goes too.
  VerificarGrupo("retTrib", {
                                {"nada retido: sem grupo", 400, 55, nullptr, ""},
                                {"só os valores retidos", 200, 55,
                                 [](TNFe& d) {
                                   d.Total.retTrib.vRetCSLL = c(1);
                                   d.Total.retTrib.vRetPrev = c(2.5);
                                 },
                                 "<retTrib><vRetCSLL>1.00</vRetCSLL><vRetPrev>2.50</vRetPrev></retTrib>"},
                            });
}

// ----------------------------------------------------------------- transport

TEST(GruposNFeW, Transp) {
  VerificarGrupo(
      "transp",
      {
          {"só a modalidade", 400, 65, nullptr, "<transp><modFrete>9</modFrete></transp>"},
          {"transportadora com ISENTO e sem UF; retenção; veículo; reboque; vagão; balsa", 310, 55,
           [](TNFe& d) {
             TTransp& t = d.Transp;
             t.modFrete = mfContaEmitente;
             t.Transporta.xNome = u8("TRANSPORTES LTDA");
             // ISENTO is kept even though no state is given. The next row uses lower-case "isento"
             // with a state and expects no IE element, so the comparison is case-sensitive.
             t.Transporta.IE = u8("ISENTO");
             // This non-zero rate is written with two places, 12.35. Once the group is open, the
             // amounts left at zero are written as well, as vServ, vBCRet and vICMSRet show. The
             // dot in the CFOP below is removed, giving 5353.
             t.retTransp.pICMSRet = c(12.3456);
             t.retTransp.CFOP = u8("5.353");
             t.retTransp.cMunFG = 3550308;
             t.veicTransp.placa = u8("ABC1234");
             t.veicTransp.RNTC = u8("RNTC1");
             t.Reboque.New().placa = u8("XYZ9876");
             t.vagao = u8("V1");
             t.balsa = u8("B1");
           },
           "<transp><modFrete>0</modFrete><transporta><xNome>TRANSPORTES LTDA</xNome><IE>ISENTO</IE></transporta>"
           "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>12.35</pICMSRet><vICMSRet>0.00</vICMSRet>"
           "<CFOP>5353</CFOP><cMunFG>3550308</cMunFG></retTransp><veicTransp><placa>ABC1234</placa><RNTC>RNTC1</RNTC>"
           "</veicTransp><reboque><placa>XYZ9876</placa></reboque><vagao>V1</vagao><balsa>B1</balsa></transp>"},
          {"isento em minúsculas não é reconhecido; volumes e lacres", 400, 55,
           [](TNFe& d) {
             TTransp& t = d.Transp;
             t.Transporta.CNPJCPF = kCpfOutro;
             t.Transporta.IE = u8("isento");
             t.Transporta.UF = u8("MG");
             // Added and left empty: a volume without data still produces its element, with qVol
             // 0. The weights and text fields are dropped when unset.
             t.Vol.New();
             TVolCollectionItem& v = t.Vol.New();
             v.qVol = 3;
             v.esp = u8("CAIXA");
             // Weights have three places, and this value sits exactly halfway. The expected 1.235
             // fixes rounding away from zero; rounding half to even would give 1.234.
             v.pesoL = c(1.2345);
             v.Lacres.New().nLacre = u8("L1");
           },
           "<transp><modFrete>9</modFrete><transporta><CPF>52998224725</CPF><UF>MG</UF></transporta>"
           "<vol><qVol>0</qVol></vol><vol><qVol>3</qVol><esp>CAIXA</esp><pesoL>1.235</pesoL>"
           "<lacres><nLacre>L1</nLacre></lacres></vol></transp>"},
      });
}

// ----------------------------------------------------------------- billing and payment

void faturaSoNumero(TNFe& d) { d.Cobr.Fat.nFat = u8("F1"); }

TEST(GruposNFeW, Cobr) {
  // The same invoice, with only a number, is run on both sides of 4.00. At 4.00 the three amounts
  // come out as zeros, and at 3.10 they are left out. Either an invoice or an instalment is enough
  // to open cobr.
  VerificarGrupo(
      "cobr",
      {
          {"nada: sem grupo", 400, 55, nullptr, ""},
          {"4.00 com campos obrigatórios: valores zerados", 400, 55, faturaSoNumero,
           "<cobr><fat><nFat>F1</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat></cobr>"},
          {"3.10: campos da fatura opcionais", 310, 55, faturaSoNumero, "<cobr><fat><nFat>F1</nFat></fat></cobr>"},
          {"3.10: duplicata sem número nem vencimento", 310, 55,
           [](TNFe& d) { d.Cobr.Dup.New().vDup = c(5); },
           "<cobr><dup><vDup>5.00</vDup></dup></cobr>"},
          {"4.00: duplicata completa, sem fatura", 400, 55,
           [](TNFe& d) {
             TDupCollectionItem& dup = d.Cobr.Dup.New();
             dup.nDup = u8("001");
             dup.dVenc = DataHora(2024, 6, 30);
             dup.vDup = c(5);
           },
           "<cobr><dup><nDup>001</nDup><dVenc>2024-06-30</dVenc><vDup>5.00</vDup></dup></cobr>"},
      });
}

// Repeats the steps of VerificarGrupo by hand, because that helper creates the writer itself and
// leaves no place to change an option. The document equals the 4.00 row with only the invoice
// number, so the difference in text comes from the option alone.
TEST(GruposNFeW, CobrCamposFatOpcionais) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  faturaSoNumero(doc);
  Escritor e(doc);
  // Must be set before GerarXml, which reads it while building the text. Turned off, it makes 4.00
  // treat the invoice amounts as 3.10 does, leaving out the zeros.
  e.w.Opcoes.CamposFatObrigatorios = false;
  EXPECT_TRUE(e.w.GerarXml());
  EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("cobr")), u8("<cobr><fat><nFat>F1</nFat></fat></cobr>"));
}

void doisPagamentos(TNFe& d) {
  // The base document already brings one payment of 10.00. Without this call there would be three
  // payments, and 4.00 plus 6.00 would no longer match the note's total of 10.00.
  d.pag.Clear();
  TpagCollectionItem& a = d.pag.New();
  a.indPag = ipVista;
  a.tPag = fpDinheiro;
  a.vPag = c(4);
  // The first item is complete before this second New, so the code does not depend on the first
  // reference staying valid when the collection grows. No indPag is set on this one, and none is
  // expected for it at 4.00.
  TpagCollectionItem& b = d.pag.New();
  b.tPag = fpCartaoCredito;
  b.xPag = u8("CREDITO");
  b.vPag = c(6);
  // This field decides whether card is written. The 4.00 row with change sets the brand and
  // authorisation code but not this, and expects no card.
  b.tpIntegra = dfe::tiPagNaoIntegrado;
  b.tBand = bcVisa;
  b.cAut = u8("A1");
}

TEST(GruposNFeW, Pag) {
  // The shape depends on version and model. At 2.00, and at 3.00 for model 55, payments in the
  // document are ignored. For model 65 at 3.00 and 3.10 there is one pag per payment. At 4.00 both
  // models have a single pag with one detPag per payment.
  VerificarGrupo(
      "pag",
      {
          {"2.00 NFC-e: sem pagamentos", 200, 65, [](TNFe& d) { d.pag.New().vPag = c(10); }, ""},
          {"3.00 NF-e: sem pagamentos", 300, 55, [](TNFe& d) { d.pag.New().vPag = c(10); }, ""},
          {"3.00 NFC-e: um grupo por pagamento", 300, 65, nullptr,
           "<pag><tPag>01</tPag><vPag>10.00</vPag></pag>"},
          {"3.10 NFC-e: dois grupos, sem indPag nem troco", 310, 65,
           [](TNFe& d) {
             doisPagamentos(d);
             // The change, like the indPag that doisPagamentos sets on the first payment, is
             // filled in to show that 3.10 leaves it out.
             d.pag.vTroco = c(1);
           },
           "<pag><tPag>01</tPag><vPag>4.00</vPag></pag><pag><tPag>03</tPag><xPag>CREDITO</xPag><vPag>6.00</vPag>"
           "<card><tpIntegra>2</tpIntegra><tBand>01</tBand><cAut>A1</cAut></card></pag>"},
          {"4.00: um pag, dois detPag, troco zero não escrito", 400, 65, doisPagamentos,
           "<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>4.00</vPag></detPag><detPag><tPag>03</tPag>"
           "<xPag>CREDITO</xPag><vPag>6.00</vPag><card><tpIntegra>2</tpIntegra><tBand>01</tBand><cAut>A1</cAut></card>"
           "</detPag></pag>"},
          {"4.00: troco; cartão não informado sem card; local do pagamento", 400, 55,
           [](TNFe& d) {
             // The change belongs to the collection and not to a payment, so it appears once,
             // after the last detPag. At zero it is not written.
             d.pag.vTroco = c(2.5);
             // Relies on the base document having one payment; the amount of 10.00 in the expected
             // text is the one found there.
             TpagCollectionItem& p = d.pag.Items(0);
             p.tBand = bcVisa;
             p.cAut = u8("X");
             p.dPag = DataHora(2024, 5, 31);
             p.CNPJPag = kCnpjEmitente;
             // The place of payment is a pair. The next row fills only the state and expects an
             // empty CNPJPag in front of it.
             p.UFPag = u8("SP");
           },
           "<pag><detPag><tPag>01</tPag><vPag>10.00</vPag><dPag>2024-05-31</dPag><CNPJPag>11222333000181</CNPJPag>"
           "<UFPag>SP</UFPag></detPag><vTroco>2.50</vTroco></pag>"},
          {"4.00: só a UF do pagamento: CNPJPag vazio e exigido", 400, 65,
           [](TNFe& d) { d.pag.Items(0).UFPag = u8("SP"); },
           "<pag><detPag><tPag>01</tPag><vPag>10.00</vPag><CNPJPag/><UFPag>SP</UFPag></detPag></pag>"},
          {"4.00: cartão com todos os campos", 400, 65,
           [](TNFe& d) {
             TpagCollectionItem& p = d.pag.Items(0);
             p.tPag = fpCartaoCredito;
             p.tpIntegra = dfe::tiPagIntegrado;
             // Three CNPJ fields are easy to mix up: this one goes inside card, CNPJReceb goes
             // later in the same card, and CNPJPag sits outside it in detPag. Different numbers
             // are used here and in CNPJReceb so that a swap would show.
             p.CNPJ = kCnpjDestinatario;
             p.tBand = bcVisa;
             p.cAut = u8("AUT");
             p.CNPJReceb = kCnpjEmitente;
             p.idTermPag = u8("T1");
           },
           "<pag><detPag><tPag>03</tPag><vPag>10.00</vPag><card><tpIntegra>1</tpIntegra><CNPJ>11444777000161</CNPJ>"
           "<tBand>01</tBand><cAut>AUT</cAut><CNPJReceb>11222333000181</CNPJReceb><idTermPag>T1</idTermPag></card>"
           "</detPag></pag>"},
      });
}

// ----------------------------------------------------------------- closing groups

TEST(GruposNFeW, InfIntermed) {
  // The group starts at 4.00; the first row fills it at 3.10 and expects nothing. Content made of
  // blanks does not open it either.
  VerificarGrupo("infIntermed", {
                                    {"3.10: não existe", 310, 65,
                                     [](TNFe& d) { d.infIntermed.CNPJ = kCnpjDestinatario; }, ""},
                                    {"4.00: brancos não abrem o grupo", 400, 65,
                                     [](TNFe& d) { d.infIntermed.idCadIntTran = u8("  "); }, ""},
                                    {"4.00", 400, 55,
                                     [](TNFe& d) {
                                       d.infIntermed.CNPJ = kCnpjDestinatario;
                                       d.infIntermed.idCadIntTran = u8("loja-1");
                                     },
                                     "<infIntermed><CNPJ>11444777000161</CNPJ><idCadIntTran>loja-1</idCadIntTran></infIntermed>"},
                                });
}

TEST(GruposNFeW, InfAdic) {
  VerificarGrupo(
      "infAdic",
      {
          {"nada: sem grupo", 400, 55, [](TNFe& d) { d.InfAdic.infCpl = u8("   "); }, ""},
          {"textos com quebra de linha e observações", 310, 55,
           [](TNFe& d) {
             d.InfAdic.infAdFisco = u8("Fisco");
             // Shows two conversions at once: the CR and LF pair becomes a single semicolon, and
             // the ampersand is escaped, giving "Linha 1;Linha 2 &amp; fim".
             d.InfAdic.infCpl = u8("Linha 1\r\nLinha 2 & fim");
             TobsItem& oc = d.InfAdic.obsCont.New();
             // The surrounding blanks are part of the test. The attribute of obsCont keeps them,
             // while obsFisco below is given a padded name as well and is expected trimmed.
             oc.xCampo = u8(" Pedido ");
             oc.xTexto = u8("123");
             TobsItem& of = d.InfAdic.obsFisco.New();
             of.xCampo = u8(" Regime ");
             of.xTexto = u8("SN");
           },
           "<infAdic><infAdFisco>Fisco</infAdFisco><infCpl>Linha 1;Linha 2 &amp; fim</infCpl>"
           "<obsCont xCampo=\" Pedido \"><xTexto>123</xTexto></obsCont>"
           "<obsFisco xCampo=\"Regime\"><xTexto>SN</xTexto></obsFisco></infAdic>"},
          {"processos: tpAto só da SEFAZ", 400, 55,
           [](TNFe& d) {
             // Both processes carry the same tpAto and differ in indProc. Only the ipSEFAZ one has
             // it written, as 08, so the field can stay filled for other origins without reaching
             // the text.
             TprocRefCollectionItem& a = d.InfAdic.procRef.New();
             a.nProc = u8("P1");
             a.indProc = ipSEFAZ;
             a.tpAto = taTermoAcordo;
             TprocRefCollectionItem& b = d.InfAdic.procRef.New();
             b.nProc = u8("P2");
             b.indProc = ipJusticaFederal;
             b.tpAto = taTermoAcordo;
           },
           "<infAdic><procRef><nProc>P1</nProc><indProc>0</indProc><tpAto>08</tpAto></procRef>"
           "<procRef><nProc>P2</nProc><indProc>1</indProc></procRef></infAdic>"},
      });
}

TEST(GruposNFeW, Exporta) {
  // The group changes its fields at 3.10. Up to 3.00 it has the place of embarkation, and from
  // 3.10 the place of exit with export and dispatch locations. The middle row shows that fields of
  // the newer set don't open the group in the older layout.
  VerificarGrupo(
      "exporta",
      {
          {"3.00: UFEmbarq e xLocEmbarq", 300, 55,
           [](TNFe& d) {
             d.exporta.UFembarq = u8("SP");
             d.exporta.xLocEmbarq = u8("SANTOS");
             d.exporta.UFSaidaPais = u8("RJ");
           },
           "<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>SANTOS</xLocEmbarq></exporta>"},
          {"3.00: só os campos novos não abrem o grupo", 300, 55,
           [](TNFe& d) { d.exporta.UFSaidaPais = u8("RJ"); }, ""},
          {"3.10: UFSaidaPais, xLocExporta, xLocDespacho", 310, 55,
           [](TNFe& d) {
             // Belongs to the older layout and is set to show that 3.10 drops it. The 3.00 row
             // does the reverse with UFSaidaPais.
             d.exporta.UFembarq = u8("SP");
             d.exporta.UFSaidaPais = u8("RJ");
             d.exporta.xLocExporta = u8("PORTO DO RIO");
             d.exporta.xLocDespacho = u8("RECINTO 1");
           },
           "<exporta><UFSaidaPais>RJ</UFSaidaPais><xLocExporta>PORTO DO RIO</xLocExporta>"
           "<xLocDespacho>RECINTO 1</xLocDespacho></exporta>"},
      });
}

TEST(GruposNFeW, Compra) {
  // A single blank counts as no content. The order number alone is enough for the group, and the
  // empty fields around it are left out.
  VerificarGrupo("compra", {
                               {"brancos: sem grupo", 400, 55, [](TNFe& d) { d.compra.xPed = u8(" "); }, ""},
                               {"só o pedido", 200, 55, [](TNFe& d) { d.compra.xPed = u8("PED-9"); },
                                "<compra><xPed>PED-9</xPed></compra>"},
                           });
}

TEST(GruposNFeW, Cana) {
  VerificarGrupo(
      "cana",
      {
          {"nada: sem grupo", 400, 55, nullptr, ""},
          {"fornecimentos e deduções", 310, 55,
           [](TNFe& d) {
             d.cana.safra = u8("2024");
             TForDiaCollectionItem& f = d.cana.fordia.New();
             // The day becomes an attribute of forDia and not a child element.
             f.dia = 5;
             f.qtde = c(2.5);
             d.cana.qTotMes = 2.5;
             // Cane quantities have ten places, so 1234.5678 becomes 1234.5678000000, while money
             // keeps two. The total qTotAnt is left unset and is written as zero.
             d.cana.qTotGer = 1234.5678;
             TDeducCollectionItem& x = d.cana.deduc.New();
             x.xDed = u8("FUNRURAL");
             x.vDed = c(1.5);
             // Totals are taken from the document and not calculated: with a deduction of 1.50 and
             // a supply of 100.00, vTotDed and vLiqFor are still expected as 0.00 because nobody
             // set them.
             d.cana.vFor = c(100);
           },
           "<cana><safra>2024</safra><forDia dia=\"5\"><qtde>2.5000000000</qtde></forDia>"
           "<qTotMes>2.5000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt><qTotGer>1234.5678000000</qTotGer>"
           "<deduc><xDed>FUNRURAL</xDed><vDed>1.50</vDed></deduc><vFor>100.00</vFor><vTotDed>0.00</vTotDed>"
           "<vLiqFor>0.00</vLiqFor></cana>"},
      });
}

// Has its own loop because the CSRT and its identifier are given to the writer, out of reach of a
// preparar, and because the alerts are checked too.
TEST(GruposNFeW, InfRespTec) {
  // The hash of this code and key, worked out apart from the writer.
  const auto preparar = [](TNFe& d) {
    d.infRespTec.CNPJ = u8("11.222.333/0001-81");
    d.infRespTec.xContato = u8("SUPORTE");
    d.infRespTec.email = u8("s@k.com.br");
    d.infRespTec.fone = u8("1130001000");
    // This identifier and the hash below are decoys. The expected text is built from the values
    // given to the writer, so a 09 or this string in the output would be a failure.
    d.infRespTec.idCSRT = 9;
    d.infRespTec.hashCSRT = u8("nao usado");
  };
  struct Caso {
    const char* nome;
    int versao;
    int idCSRT;
    const char* csrt;
    // Has three meanings: null for no group at all, an empty string for a group that ends after
    // the phone, and "hash" as a marker that the identifier and hash follow.
    const char* finalEsperado;
  };
  const Caso casos[] = {
      {"3.10: não existe", 310, 1, "CSRT", nullptr},
      {"sem CSRT", 400, 1, "", ""},
      {"CSRT sem identificador", 400, 0, "CSRT", ""},
      {"com CSRT: identificador com dois dígitos e hash", 400, 1, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "hash"},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 55);
    preparar(doc);
    Escritor e(doc);
    // Both settings must be in place before GerarXml. The two middle rows leave one of them out in
    // turn and expect the group without idCSRT or hashCSRT, so both are needed.
    e.w.IdCSRT = caso.idCSRT;
    e.w.setCSRT(QString::fromLatin1(caso.csrt));
    e.w.GerarXml();
    const QString grupo = Grupo(e.w.Gerador.ArquivoFormatoXML, u8("infRespTec"));
    // Null has to be dealt with first: QByteArray turns a null pointer into an empty array, so
    // further down this case would look like the one that expects the group without a hash.
    if (!caso.finalEsperado) {
      EXPECT_EQ(grupo, QString()) << caso.nome;
      continue;
    }
    QString esperado = u8("<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE</xContato><email>s@k.com.br</email>"
                          "<fone>1130001000</fone>");
    if (QByteArray(caso.finalEsperado) == "hash") {
      // The code comes first and the access key second. The key is read from the writer after
      // GerarXml, so it is the one that belongs to the generated text.
      const QByteArray base = QByteArray(caso.csrt) + e.w.ChaveNFe.toLatin1();
      // Base64 is applied to the 20 raw bytes of the SHA-1 digest, which gives 28 characters, and
      // not to its hexadecimal form. The identifier 1 is padded to 01.
      esperado += u8("<idCSRT>01</idCSRT><hashCSRT>") +
                  QString::fromLatin1(QCryptographicHash::hash(base, QCryptographicHash::Sha1).toBase64()) +
                  u8("</hashCSRT>");
    }
    esperado += u8("</infRespTec>");
    EXPECT_EQ(grupo, esperado) << caso.nome;
    // A missing CSRT or identifier is an accepted state at 4.00: the writer leaves the two
    // elements out and raises no alert. The 3.10 row has already left the loop body and is not
    // checked for this.
    EXPECT_TRUE(e.w.Gerador.ListaDeAlertas.isEmpty()) << caso.nome;
  }
}

}  // namespace
