// The item taxes other than ICMS, one table per tax (model x code x values)
// with the exact text of the group (empty when it is left out) and the exact
// alerts: IPI, II, PIS, PISST, COFINS, COFINSST, ISSQN, ICMSUFDest,
// impostoDevol and obsItem; the service-item switch at its exact versions.
#include <gtest/gtest.h>

#include "apoio_nfe_w.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

Currency c(double v) { return Currency::DeDouble(v); }

// One table row. Rows are filled by position, so a new field must go at the end or all the tables
// shift.
struct CasoImposto {
  const char* nome;
  // The layout version times one hundred: 310 stands for 3.10 and 400 for 4.00. The next field is
  // the document model, 55 for NF-e and 65 for NFC-e.
  int versao;
  int modelo;
  // A plain function pointer, so the lambdas in the tables can't capture anything. It changes the
  // item before the writer is created.
  void (*preparar)(TDetCollectionItem&);
  const char* esperado;
  // A row that omits this list still checks alerts: the empty default means that the writer must
  // raise none.
  QStringList alertas = {};
};

// Start of the alert path for a tax group. The item number is fixed at 1, which fits because these
// tests add a single item to each document.
const char* const kItem = "TAG:<det nItem=\"1\"><imposto>";

// Builds the path part of an alert: the tags open below the imposto element, then the field id and
// text. With "<IPI>" as the level it yields TAG:<det nItem="1"><imposto><IPI> followed by the
// rest. An empty level means the alert is raised directly under imposto, as happens for PISST and
// COFINSST.
QString alerta(const char* nivel, const char* resto) { return u8(kItem) + u8(nivel) + u8(resto); }

// Runs each row on a fresh document, so no value or alert carries over from one row to the next.
// The checks are EXPECT, not ASSERT: a failing row prints its name and the rows after it still
// run.
void Verificar(const char* grupo, std::initializer_list<CasoImposto> casos) {
  for (const CasoImposto& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, caso.modelo);
    TDetCollectionItem& det = AdicionarItemSimples(doc);
    caso.preparar(det);
    Escritor e(doc);
    // The return value is left aside here because some rows provoke alerts on purpose; the text
    // and the alert list carry the verdict.
    e.w.GerarXml();
    EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, QString::fromLatin1(grupo)), QString::fromUtf8(caso.esperado))
        << caso.nome;
    // Compares the whole list, order included, so an alert raised by some other part of the base
    // document also fails the row.
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, caso.alertas) << caso.nome;
  }
}

// The tail of the alert raised when both ways of calculating the tax are filled in. It is joined
// to the path from alerta, and the writer's message must match it character by character, accents
// included.
const QString kExclusaoIPI = u8("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>.");
// Shared by the PIS and PISST tables, which expect the same sentence after different ids.
const QString kExclusaoPIS = u8("As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.");
const QString kExclusaoCOFINS =
    u8("As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.");

// The CST picks the subgroup: 00, 50 and 99 go to IPITrib, 52 goes to IPINT. An item with only the
// tax amount is enough to open the group, and its untouched CST comes out as 00.
TEST(ImpostosNFeW, IPI) {
  Verificar(
      "IPI",
      {
          {"intocado não é escrito", 400, 55, [](TDetCollectionItem&) {}, ""},
          {"enquadramento vazio vira 999", 400, 55, [](TDetCollectionItem& d) { d.Imposto.IPI.vIPI = c(1); },
           "<IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>1.00</vIPI></IPITrib></IPI>"},
          {"não tributado", 400, 55, [](TDetCollectionItem& d) { d.Imposto.IPI.CST = ipi52; },
           "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>"},
          {"NFC-e nunca", 400, 65, [](TDetCollectionItem& d) { d.Imposto.IPI.vIPI = c(1); }, ""},
          {"3.10 por unidade com classe e selo", 310, 55,
           [](TDetCollectionItem& d) {
             // The per-unit form is chosen by the quantity and unit value, with base and rate left
             // at zero: 10 units at 0.50 give the 5.00 entered as the tax. The writer takes that
             // amount as given.
             TIPI& i = d.Imposto.IPI;
             i.clEnq = u8("ABC");
             i.CNPJProd = kCnpjDestinatario;
             i.cSelo = u8("SELO1");
             i.qSelo = 3;
             i.cEnq = u8("101");
             i.CST = ipi50;
             i.qUnid = c(10);
             i.vUnid = c(0.5);
             i.vIPI = c(5);
           },
           "<IPI><clEnq>ABC</clEnq><CNPJProd>11444777000161</CNPJProd><cSelo>SELO1</cSelo><qSelo>3</qSelo><cEnq>101</cEnq>"
           "<IPITrib><CST>50</CST><qUnid>10.0000</qUnid><vUnid>0.5000</vUnid><vIPI>5.00</vIPI></IPITrib></IPI>"},
          {"4.00 sem classe", 400, 55,
           [](TDetCollectionItem& d) {
             // The same class code that the 3.10 row expects in the output; in 4.00 it is dropped
             // without an alert.
             d.Imposto.IPI.clEnq = u8("ABC");
             d.Imposto.IPI.CST = ipi99;
             d.Imposto.IPI.vBC = c(100);
             d.Imposto.IPI.pIPI = c(5);
             d.Imposto.IPI.vIPI = c(5);
           },
           "<IPI><cEnq>999</cEnq><IPITrib><CST>99</CST><vBC>100.00</vBC><pIPI>5.0000</pIPI><vIPI>5.00</vIPI></IPITrib></IPI>"},
          {"as duas formas: alerta e forma por unidade", 400, 55,
           [](TDetCollectionItem& d) {
             // Base and quantity together raise the exclusion alert, yet the group is still
             // written. The per-unit form wins: the base of 100 disappears and the unit value,
             // never set, is printed as 0.0000.
             d.Imposto.IPI.vBC = c(100);
             d.Imposto.IPI.qUnid = c(1);
             d.Imposto.IPI.vIPI = c(5);
           },
           "<IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><qUnid>1.0000</qUnid><vUnid>0.0000</vUnid><vIPI>5.00</vIPI></IPITrib></IPI>",
           {alerta("<IPI>", " ID:O07/IPITrib(IPI Tributável) - ") + kExclusaoIPI}},
      });
}

TEST(ImpostosNFeW, EnquadramentoDoIPIFicaNoModelo) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  AdicionarItemSimples(doc).Imposto.IPI.vIPI = c(1);
  Escritor e(doc);
  e.w.GerarXml();
  // Read after GerarXml on purpose: the default 999 must be stored in the caller's document, not
  // just printed. Code that reuses the document after writing sees the filled value.
  EXPECT_EQ(doc.Det.Items(0).Imposto.IPI.cEnq, u8("999"));
}

// The group appears for an item with CFOP 3102 even when its four amounts are zero, while the base
// item, with no amounts, gets none. One nonzero amount is enough without that CFOP, as the IOF row
// shows.
TEST(ImpostosNFeW, II) {
  Verificar("II", {
                      {"importação sem valores", 400, 55, [](TDetCollectionItem& d) { d.Prod.CFOP = u8("3102"); },
                       "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"},
                      {"venda interna sem valores", 400, 55, [](TDetCollectionItem&) {}, ""},
                      {"IOF basta", 310, 55, [](TDetCollectionItem& d) { d.Imposto.II.vIOF = c(1.5); },
                       "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>1.50</vIOF></II>"},
                  });
}

TEST(ImpostosNFeW, IdDoIOFNosAlertas) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // Fourteen digits before the decimal point, enough to make the writer raise an alert that
  // carries the id under test.
  AdicionarItemSimples(doc).Imposto.II.vIOF = c(12345678901234.0);
  Escritor e(doc);
  e.w.GerarXml();
  // ASSERT rather than EXPECT, since the next check indexes the first alert and an empty list must
  // stop the test here.
  ASSERT_EQ(e.w.Gerador.ListaDeAlertas.size(), 1);
  EXPECT_TRUE(e.w.Gerador.ListaDeAlertas[0].contains(u8("ID:P05/vIOF(Valor do Imposto sobre operações Financeiras)")))
      << e.w.Gerador.ListaDeAlertas[0].toStdString();
}

// The CST selects the subgroup: 01 and 02 PISAliq, 03 PISQtde, 06 PISNT, and 49, 70 and 99
// PISOutr. A CST 01 item with all amounts at zero is left out for model 65 but written for model
// 55; CST 49 and 06 are kept for model 65 even without amounts.
TEST(ImpostosNFeW, PIS) {
  Verificar(
      "PIS",
      {
          {"NFC-e, CST 49 sem valores: mantido", 400, 65, [](TDetCollectionItem& d) { d.Imposto.PIS.CST = dfe::pis49; },
           "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
          {"NFC-e, CST 01 sem valores: fora", 400, 65, [](TDetCollectionItem& d) { d.Imposto.PIS.CST = dfe::pis01; }, ""},
          {"NF-e, CST 01 sem valores", 400, 55, [](TDetCollectionItem& d) { d.Imposto.PIS.CST = dfe::pis01; },
           "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"},
          {"NFC-e, CST 01 com valor", 400, 65,
           [](TDetCollectionItem& d) {
             d.Imposto.PIS.CST = dfe::pis02;
             d.Imposto.PIS.vBC = c(10);
             d.Imposto.PIS.pPIS = c(0.65);
             // 10.00 at 0.65 percent is 0.065, entered here already rounded to 0.07.
             d.Imposto.PIS.vPIS = c(0.07);
           },
           "<PIS><PISAliq><CST>02</CST><vBC>10.00</vBC><pPIS>0.6500</pPIS><vPIS>0.07</vPIS></PISAliq></PIS>"},
          {"por quantidade", 400, 55,
           [](TDetCollectionItem& d) {
             // CST 03 takes quantity and value per unit: 10 times 0.10 gives the 1.00 set below.
             d.Imposto.PIS.CST = dfe::pis03;
             d.Imposto.PIS.qBCProd = c(10);
             d.Imposto.PIS.vAliqProd = c(0.1);
             d.Imposto.PIS.vPIS = c(1);
           },
           "<PIS><PISQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>1.00</vPIS></PISQtde></PIS>"},
          {"NFC-e não tributado", 400, 65, [](TDetCollectionItem& d) { d.Imposto.PIS.CST = dfe::pis06; },
           "<PIS><PISNT><CST>06</CST></PISNT></PIS>"},
          {"3.00: alíquota com duas casas", 300, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.PIS.CST = dfe::pis99;
             // Printed as 1.65 in 3.00, whereas the 4.00 rows print the rate with four places, as
             // in 0.6500.
             d.Imposto.PIS.pPIS = c(1.65);
           },
           "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>1.65</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
          {"outras por quantidade", 400, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.PIS.CST = dfe::pis70;
             // In PISOutr the form depends on the amounts, not on the CST: a quantity alone
             // switches from base and rate to quantity and unit value.
             d.Imposto.PIS.qBCProd = c(2);
           },
           "<PIS><PISOutr><CST>70</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.00</vPIS></PISOutr></PIS>"},
          {"outras com as duas formas", 400, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.PIS.CST = dfe::pis99;
             // One field from each form is enough for the alert. The quantity form is the one
             // written, so this base of 10 is lost and the unset quantity is printed as 0.0000.
             d.Imposto.PIS.vBC = c(10);
             d.Imposto.PIS.vAliqProd = c(1);
           },
           "<PIS><PISOutr><CST>99</CST><qBCProd>0.0000</qBCProd><vAliqProd>1.0000</vAliqProd><vPIS>0.00</vPIS></PISOutr></PIS>",
           {alerta("<PIS><PISOutr>", " ID:Q05/PISOutr(Grupo PIS outras operações) - ") + kExclusaoPIS}},
      });
}

// Follows the PIS pattern with its own codes: 01 goes to COFINSAliq, 03 to COFINSQtde, 04 to
// COFINSNT, 49 and 99 to COFINSOutr. For model 65, CST 02 without amounts is left out and CST 99
// is kept.
TEST(ImpostosNFeW, COFINS) {
  Verificar(
      "COFINS",
      {
          {"NF-e, CST 01", 400, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.COFINS.CST = dfe::cof01;
             d.Imposto.COFINS.vBC = c(10);
             d.Imposto.COFINS.pCOFINS = c(3);
             d.Imposto.COFINS.vCOFINS = c(0.3);
           },
           "<COFINS><COFINSAliq><CST>01</CST><vBC>10.00</vBC><pCOFINS>3.0000</pCOFINS><vCOFINS>0.30</vCOFINS></COFINSAliq></COFINS>"},
          {"NFC-e, CST 02 sem valores: fora", 400, 65, [](TDetCollectionItem& d) { d.Imposto.COFINS.CST = dfe::cof02; }, ""},
          {"NFC-e, CST 99 sem valores: mantido", 400, 65, [](TDetCollectionItem& d) { d.Imposto.COFINS.CST = dfe::cof99; },
           "<COFINS><COFINSOutr><CST>99</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>"},
          {"por quantidade", 310, 55,
           [](TDetCollectionItem& d) {
             // 5 units at 0.20 make the 1.00 entered as the tax. Quantity and unit value already
             // have four places in 3.10.
             d.Imposto.COFINS.CST = dfe::cof03;
             d.Imposto.COFINS.qBCProd = c(5);
             d.Imposto.COFINS.vAliqProd = c(0.2);
             d.Imposto.COFINS.vCOFINS = c(1);
           },
           "<COFINS><COFINSQtde><CST>03</CST><qBCProd>5.0000</qBCProd><vAliqProd>0.2000</vAliqProd><vCOFINS>1.00</vCOFINS>"
           "</COFINSQtde></COFINS>"},
          {"não tributado", 400, 55, [](TDetCollectionItem& d) { d.Imposto.COFINS.CST = dfe::cof04; },
           "<COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS>"},
          {"outras com as duas formas", 400, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.COFINS.CST = dfe::cof49;
             // Here the clash comes from the rate and the quantity, with the base left at zero,
             // and the quantity form is again the one written.
             d.Imposto.COFINS.pCOFINS = c(3);
             d.Imposto.COFINS.qBCProd = c(1);
           },
           "<COFINS><COFINSOutr><CST>49</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vCOFINS>0.00</vCOFINS>"
           "</COFINSOutr></COFINS>",
           {alerta("<COFINS><COFINSOutr>", " ID:S05/COFINSOutr(Grupo COFINS outras operações) - ") + kExclusaoCOFINS}},
      });
}

// Unlike PISOutr, filling both forms writes both of them, as two PISST elements in a row, each
// with its own vPIS, plus the alert. The tax amount alone opens no group: without base, rate,
// quantity or unit value nothing is written.
TEST(ImpostosNFeW, PISST) {
  Verificar(
      "PISST",
      {
          {"as duas formas: dois grupos e o alerta", 400, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.PISST.vBc = c(100);
             d.Imposto.PISST.pPis = c(1);
             d.Imposto.PISST.qBCProd = c(2);
             d.Imposto.PISST.vAliqProd = c(3);
           },
           "<PISST><vBC>100.00</vBC><pPIS>1.0000</pPIS><vPIS>0.00</vPIS></PISST>"
           "<PISST><qBCProd>2.0000</qBCProd><vAliqProd>3.0000</vAliqProd><vPIS>0.00</vPIS></PISST>",
           {alerta("", " ID:R01/PISST(Grupo PIS Substituição Tributária) - ") + kExclusaoPIS}},
          {"só o valor: nada", 400, 55, [](TDetCollectionItem& d) { d.Imposto.PISST.vPIS = c(5); }, ""},
          {"indicador de soma em 4.00", 400, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.PISST.vBc = c(100);
             d.Imposto.PISST.vPIS = c(1);
             // Written as 1 in 4.00. The first row, also 4.00, leaves the indicator unset and
             // expects no tag for it.
             d.Imposto.PISST.indSomaPISST = ispPISSTCompoe;
           },
           "<PISST><vBC>100.00</vBC><pPIS>0.0000</pPIS><vPIS>1.00</vPIS><indSomaPISST>1</indSomaPISST></PISST>"},
          {"sem indicador de soma em 3.10", 310, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.PISST.qBCProd = c(1);
             // Set just as in the row above, so the missing tag in the expected text is due to
             // version 3.10 alone.
             d.Imposto.PISST.indSomaPISST = ispPISSTCompoe;
           },
           "<PISST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.00</vPIS></PISST>"},
      });
}

TEST(ImpostosNFeW, COFINSST) {
  Verificar(
      "COFINSST",
      {
          {"as duas formas: dois grupos e o alerta", 400, 55,
           [](TDetCollectionItem& d) {
             // A base from one form and a unit value from the other give two groups; the fields
             // not set are printed as zeros in each.
             d.Imposto.COFINSST.vBC = c(100);
             d.Imposto.COFINSST.vAliqProd = c(3);
           },
           "<COFINSST><vBC>100.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSST>"
           "<COFINSST><qBCProd>0.0000</qBCProd><vAliqProd>3.0000</vAliqProd><vCOFINS>0.00</vCOFINS></COFINSST>",
           {alerta("", " ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - ") + kExclusaoCOFINS}},
          {"indicador de soma que não compõe", 400, 55,
           [](TDetCollectionItem& d) {
             d.Imposto.COFINSST.pCOFINS = c(3);
             // The tag comes out with 0, so "does not add" must stay distinct from an indicator
             // that was never set, which writes no tag.
             d.Imposto.COFINSST.indSomaCOFINSST = iscCOFINSSTNaoCompoe;
           },
           "<COFINSST><vBC>0.00</vBC><pCOFINS>3.0000</pCOFINS><vCOFINS>0.00</vCOFINS><indSomaCOFINSST>0</indSomaCOFINSST>"
           "</COFINSST>"},
          {"nada informado", 400, 55, [](TDetCollectionItem&) {}, ""},
      });
}

void Servico(TDetCollectionItem& d) {
  TISSQN& s = d.Imposto.ISSQN;
  s.vBC = c(100);
  s.vAliq = c(5);
  s.vISSQN = c(5);
  s.cMunFG = 3550308;
  // Five characters with the dot. It is accepted in 3.10 and 4.00 but is too long for 2.00, which
  // is why the 3.00 row replaces it with 0101.
  s.cListServ = u8("01.01");
}

TEST(ImpostosNFeW, ISSQN) {
  Verificar(
      "ISSQN",
      {
          {"3.10 pelo código da lista", 310, 55,
           [](TDetCollectionItem& d) {
             Servico(d);
             d.Imposto.ISSQN.vISSRet = c(1);
             d.Imposto.ISSQN.cServico = u8("0101");
             // Comes out as 3, and the incentive below as 2. When neither is set, as in the
             // invalid municipality row, both tags are still written, with 1.
             d.Imposto.ISSQN.indISS = iiIsencao;
             d.Imposto.ISSQN.indIncentivo = dfe::iiNao;
           },
           "<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG><cListServ>01.01</cListServ>"
           "<vISSRet>1.00</vISSRet><indISS>3</indISS><cServico>0101</cServico><indIncentivo>2</indIncentivo></ISSQN>"},
          {"2.00: situação e lista longa demais", 200, 55,
           [](TDetCollectionItem& d) {
             Servico(d);
             // Needed twice in 2.00: it makes the item a service and it is printed as N. The list
             // code that is too long is reported but still written in full.
             d.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
           },
           "<ISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG><cListServ>01.01</cListServ>"
           "<cSitTrib>N</cSitTrib></ISSQN>",
           {u8("TAG:<det nItem=\"1\"><imposto><ISSQN> ID:U06/cListServ(Lista Prestação de Serviços) - Tamanho maior que o máximo "
               "permitido [01.01].")}},
          {"3.00: nem situação nem campos de 3.10", 300, 55,
           [](TDetCollectionItem& d) {
             Servico(d);
             d.Imposto.ISSQN.cListServ = u8("0101");
             // Without this status a 3.00 item would get ICMS instead of ISSQN, yet 3.00 does not
             // print it, so the expected text has no cSitTrib.
             d.Imposto.ISSQN.cSitTrib = ISSQNcSitTribRETIDA;
           },
           "<ISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG><cListServ>0101</cListServ></ISSQN>"},
          {"município inválido", 400, 55,
           [](TDetCollectionItem& d) {
             Servico(d);
             // Differs from the valid 3550308 just in its last digit, the check digit of the
             // municipality code. The alert is raised and the number is written as given.
             d.Imposto.ISSQN.cMunFG = 3550309;
           },
           "<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550309</cMunFG><cListServ>01.01</cListServ>"
           "<indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>",
           {alerta("<ISSQN>", " ID:U05/cMunFG(Código do Município FG) - Conteúdo inválido.")}},
      });
}

// Which tax groups an item carries: a service item from the ISSQN status, and
// from 3.10 also from the service-list code.
TEST(ImpostosNFeW, ItemDeServicoNasVersoesExatas) {
  struct Caso {
    int versao;
    // Whether the row sets cSitTrib; the service-list code is present in all rows through Servico.
    bool situacao;
    // Names of the children of imposto in document order, separated by blanks, so a group in the
    // wrong place fails too.
    const char* filhos;
  };
  // The pair 310 and 300 without status marks the boundary: the list code alone gives ISSQN in
  // 3.10 but ICMS in 3.00. The 200 row with status has no IPI, while the 300 row with status has
  // IPI before ISSQN.
  const Caso casos[] = {
      {400, true, "IPI ISSQN PIS COFINS"},   {310, false, "IPI ISSQN PIS COFINS"}, {300, false, "ICMS IPI PIS COFINS"},
      {300, true, "IPI ISSQN PIS COFINS"},   {200, true, "ISSQN PIS COFINS"},      {200, false, "ICMS IPI PIS COFINS"},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 55);
    TDetCollectionItem& d = AdicionarItemSimples(doc);
    Servico(d);
    if (caso.situacao) d.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
    // Gives the item an IPI that would be written. Without it, the missing IPI in the 2.00 service
    // row would prove nothing about the switch.
    d.Imposto.IPI.CST = ipi53;
    Escritor e(doc);
    e.w.GerarXml();
    EXPECT_EQ(Filhos(e.w.Gerador.ArquivoFormatoXML, u8("imposto")).join(QLatin1Char(' ')), QString::fromUtf8(caso.filhos))
        << caso.versao << " " << caso.situacao;
  }
}

TEST(ImpostosNFeW, ICMSUFDest) {
  // Captures nothing, so it converts to the function pointer of the table and serves both versions
  // with the same amounts.
  const auto partilha = [](TDetCollectionItem& d) {
    TICMSUFDest& u = d.Imposto.ICMSUFDest;
    u.vBCUFDest = c(100);
    // Written in 4.00 and dropped in 3.10; the two expected texts differ in this tag alone.
    u.vBCFCPUFDest = c(100);
    u.pFCPUFDest = c(2);
    u.pICMSUFDest = c(18);
    // The one rate here printed with two places, 12.00; the other three have four.
    u.pICMSInter = c(12);
    u.pICMSInterPart = c(100);
    u.vFCPUFDest = c(2);
    // 100.00 times the difference of 18 and 12 percent is 6.00, all of it for the destination
    // because the share is 100 percent. The amount for the origin state stays unset and is printed
    // as 0.00. The last row shows that a base alone does not open the group.
    u.vICMSUFDest = c(6);
  };
  Verificar("ICMSUFDest",
            {
                {"4.00", 400, 55, partilha,
                 "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.00</vBCFCPUFDest><pFCPUFDest>2.0000</pFCPUFDest>"
                 "<pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart>"
                 "<vFCPUFDest>2.00</vFCPUFDest><vICMSUFDest>6.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>"},
                {"3.10 sem base do FCP", 310, 55, partilha,
                 "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest>"
                 "<pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>2.00</vFCPUFDest>"
                 "<vICMSUFDest>6.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>"},
                {"sem partilha", 400, 55, [](TDetCollectionItem& d) { d.Imposto.ICMSUFDest.vBCUFDest = c(100); }, ""},
            });
}

TEST(ImpostosNFeW, ImpostoDevol) {
  Verificar("impostoDevol", {
                                {"devolução", 400, 55,
                                 [](TDetCollectionItem& d) {
                                   // This percentage opens the group: the row that sets just the
                                   // 5.00 of returned IPI expects nothing. Both fields belong to
                                   // the item itself, not to its Imposto.
                                   d.pDevol = c(100);
                                   d.vIPIDevol = c(5);
                                 },
                                 "<impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>5.00</vIPIDevol></IPI></impostoDevol>"},
                                {"sem percentual", 400, 55, [](TDetCollectionItem& d) { d.vIPIDevol = c(5); }, ""},
                            });
}

TEST(ImpostosNFeW, ObsItem) {
  Verificar(
      "obsItem",
      {
          {"nome longo escrito inteiro", 400, 55,
           [](TDetCollectionItem& d) {
             // Twenty-five characters, over the limit of the field. The alert is raised but the
             // name is not cut. Its path has no imposto level, so it is spelled out instead of
             // built with alerta.
             d.obsCont.xCampo = u8("CAMPO_COM_VINTE_E_CINCO_C");
             d.obsCont.xTexto = u8("texto");
           },
           "<obsItem><obsCont xCampo=\"CAMPO_COM_VINTE_E_CINCO_C\"><xTexto>texto</xTexto></obsCont></obsItem>",
           {u8("TAG:<det nItem=\"1\"><obsItem> ID:VA03/xCampo(Identificação do "
               "Campo) - Tamanho maior que o máximo permitido.")}},
          {"fisco sem nome", 400, 55,
           [](TDetCollectionItem& d) {
             // Blanks alone count as no value for the alert, yet they are written unchanged in the
             // attribute. The group opens because the text is filled; the last row, with a name
             // and no text, writes nothing.
             d.obsFisco.xCampo = u8("  ");
             d.obsFisco.xTexto = u8("texto");
           },
           "<obsItem><obsFisco xCampo=\"  \"><xTexto>texto</xTexto></obsFisco></obsItem>",
           {u8("TAG:<det nItem=\"1\"><obsItem> ID:VA06/xCampo(Identificação do Campo) - Nenhum valor "
               "informado.")}},
          {"sem textos", 400, 55, [](TDetCollectionItem& d) { d.obsCont.xCampo = u8("A"); }, ""},
      });
}

// The field name went into the tag text as it was, so a quote, an
// ampersand or a "<" broke the document: it is escaped as an attribute
// value, and kept untrimmed.
TEST(CorrecoesNFeW, NomeDoCampoDaObservacaoDoItemEscapado) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  TDetCollectionItem& d = AdicionarItemSimples(doc);
  // Blanks at both ends check that nothing is trimmed. The quote would end the attribute early,
  // and a bare ampersand or "<" is not allowed inside it.
  d.obsCont.xCampo = u8(" a\"b&c<d ");
  d.obsCont.xTexto = u8("1");
  // Covers the apostrophe and ">", so the two names together exercise the five characters that XML
  // escapes.
  d.obsFisco.xCampo = u8("x'y>z");
  d.obsFisco.xTexto = u8("2");
  Escritor e(doc);
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  // Needs a true result as well as the text; on failure the alerts are printed to show the cause.
  EXPECT_TRUE(e.w.GerarXml()) << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
  EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("obsItem")),
            u8("<obsItem><obsCont xCampo=\" a&quot;b&amp;c&lt;d \"><xTexto>1</xTexto></obsCont>"
               "<obsFisco xCampo=\"x&#39;y&gt;z\"><xTexto>2</xTexto></obsFisco></obsItem>"));
  const QByteArray bytes = e.w.Gerador.ArquivoFormatoXML.toUtf8();
  // A real parser confirms that the whole document is well formed, not just the group compared
  // above. The byte array has to outlive this call, and XML_PARSE_NONET keeps libxml2 off the
  // network.
  xmlDocPtr lido = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "nfe.xml", "UTF-8", XML_PARSE_NONET);
  EXPECT_NE(lido, nullptr);
  // Reached even when parsing failed, since the check above is an EXPECT; xmlFreeDoc accepts a
  // null pointer.
  xmlFreeDoc(lido);
  // Without the blanks the layout refuses at the ends, the document validates.
  d.obsCont.xCampo = u8("a\"b&c<d");
  // A second writer on the same document, so the schema check reads text generated after the name
  // was changed through the reference d.
  Escritor e2(doc);
  // The NF-e schema requires the signature element, so it is requested here before validating.
  e2.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  e2.w.GerarXml();
  EXPECT_EQ(ErrosEsquema(e2.w.Gerador.ArquivoFormatoXML, u8("nfe_v4.00.xsd")), QStringList());
}

}  // namespace
