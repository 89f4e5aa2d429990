// The CF-e INI form: the reader's key precedence and defaults over a
// document that already holds a sale, its loops and presence rules, its
// refusals and its failure; the writer's sections, keys and text; and the
// goldens through the writer and back through the reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>

#include "../dfe/apoio_dfe.h"
#include "apoio_cfe.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/CFeIni.h"
#include "fiscal/sat/ConversaoCFe.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/ini/IniAbstrato.h"
#include "support/FerramentasTeste.h"

using namespace cfeteste;
using namespace vvnCFe;

namespace {

// The sale a document held before the INI text is read over it.
TCFe DocumentoAtual() {
  TCFe d;
  PreencherVendaSimples(d, v010);
  PreencherDispositivo(d);
  // The old customer gives the cases something to lose. destVazio reads a text with no
  // [Destinatario] section and still expects both fields empty, so the reader overwrites them
  // instead of keeping them.
  d.Dest.CNPJCPF = QStringLiteral("12345678909");
  d.Dest.xNome = QStringLiteral("Cliente Antigo");
  // Only the street and the state are set by hand because the delivery cases look at them.
  // entregaSemLogradouro expects "Rua AntigaSP", the address kept although nro=5 is in the text.
  // entregaLida expects "Rua Nova5", so the old state is dropped once a new street is read.
  d.Entrega.xLgr = QStringLiteral("Rua Antiga");
  d.Entrega.UF = QStringLiteral("SP");
  return d;
}

// Decodes as UTF-8, so the accented literals in this file must be stored as UTF-8 for the
// comparisons to hold.
QString T(const char* s) { return QString::fromUtf8(s); }
// The text carries no padding zeros: layout 0.10 shows as "0.1" and a zero amount as "0". The
// expected strings in the tables depend on this.
QString V(dfe::Currency c) { return c.ToString(); }
QString N(int n) { return QString::number(n); }
// Seventeen significant digits tell any two doubles apart, so a rounding slip in the reader shows.
// The price is that 0.1 would print as 0.10000000000000001, which is why the read cases use values
// exact in binary, such as 1234.5 and 2.5.
QString D(double v) { return QString::number(v, 'g', 17); }

// The INI text as written in a test: "\n" between lines.
QString Ini(const char* texto) { return T(texto); }

// The reader appends, so the last item is the one the INI text gave. The list must not be empty,
// as Count() of 0 would ask for index -1. If the text adds no item, this returns an item held
// before, not an error. The reference belongs to the document passed in.
const TDetCollectionItem& Ultimo(const TCFe& d) { return d.Det.Items(d.Det.Count() - 1); }

// One text to read over DocumentoAtual() and one string to expect from the result. Several fields
// may be joined in a case with no separator, so the order of the terms in valor must match the
// order in esperado.
struct CasoCampo {
  const char* nome;
  const char* ini;
  std::function<QString(const TCFe&)> valor;
  const char* esperado;
};

// The fixture holds no state. Two instantiations share it, one for sections and defaults and one
// for key precedence, so a change to the test body reaches both tables.
class LeituraCampo : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(LeituraCampo, TakesTheFirstKeyThereElseItsDefaultOrTheValueHeld) {
  const CasoCampo& c = GetParam();
  // Each case gets its own freshly filled document, so a value kept by the reader can be told from
  // a default and no case sees what another one read.
  TCFe d = DocumentoAtual();
  // A false return means the document was cleared, and the field comparison would then mislead, so
  // the case stops here and prints its text.
  ASSERT_TRUE(d.LoadFromIni(Ini(c.ini))) << c.ini;
  EXPECT_EQ(c.valor(d), T(c.esperado)) << c.ini;
}

// A product section that the item loop takes (cProd is there).
#define PROD "[Produto001]\ncProd=X\n"

// Key present, key empty and key absent are three different inputs. For the layout, "versao=0.08"
// gives 0.08, "versao=" gives 0, and no versao keeps the 0.1 held, even with VersaoDadosEnt there.
// Other fields have their own rule: an unreadable cNF falls to Codigo, then to the number held,
// while an unknown UF gives a cUF of 0. cAut depends on the layout read in the same text, so
// pagCAutAntesDe009 sets 0.08 and expects it empty.
const CasoCampo kCasosCampo[] = {
    // infCFe: the layout of the data comes from "versao"; nothing else is read.
    {"versaoDeVersao", "[infCFe]\nversao=0.08\nVersaoDadosEnt=0.09", [](const TCFe& d) { return V(d.infCFe.versaoDadosEnt); }, "0.08"},
    {"versaoComVirgula", "[infCFe]\nversao=0,09", [](const TCFe& d) { return V(d.infCFe.versaoDadosEnt); }, "0.09"},
    {"versaoVazia", "[infCFe]\nversao=", [](const TCFe& d) { return V(d.infCFe.versaoDadosEnt); }, "0"},
    {"versaoAusente", "[infCFe]\nVersaoDadosEnt=0.08", [](const TCFe& d) { return V(d.infCFe.versaoDadosEnt); }, "0.1"},
    {"idNaoLido", "[infCFe]\nID=1\nversaoSB=5\nversao=0.08",
     [](const TCFe& d) { return d.infCFe.ID + N(d.infCFe.versaoSB) + V(d.infCFe.versao); },
     "35240511222333000181599000040190001234567897100000.1"},
    // Identificacao
    {"cUF", "[Identificacao]\ncUF=41\n[Emitente]\nUF=RJ", [](const TCFe& d) { return N(d.ide.cUF); }, "41"},
    {"cUFDaUF", "[Emitente]\nUF=pr", [](const TCFe& d) { return N(d.ide.cUF); }, "41"},
    {"cUFIlegivelDaUF", "[Identificacao]\ncUF=abc\n[Emitente]\nUF=RJ", [](const TCFe& d) { return N(d.ide.cUF); }, "33"},
    {"cUFUFDesconhecida", "[Emitente]\nUF=XX", [](const TCFe& d) { return N(d.ide.cUF); }, "0"},
    {"cUFAtual", "[Emitente]\nxNome=A", [](const TCFe& d) { return N(d.ide.cUF); }, "35"},
    {"cNF", "[Identificacao]\ncNF=5\nCodigo=6", [](const TCFe& d) { return N(d.ide.cNF); }, "5"},
    {"cNFCodigo", "[Identificacao]\nCodigo=6", [](const TCFe& d) { return N(d.ide.cNF); }, "6"},
    {"cNFIlegivelCodigo", "[Identificacao]\ncNF=x\nCodigo=6", [](const TCFe& d) { return N(d.ide.cNF); }, "6"},
    {"cNFAtual", "[Identificacao]\ncNF=x", [](const TCFe& d) { return N(d.ide.cNF); }, "456789"},
    {"modelo", "[Identificacao]\nModelo=65", [](const TCFe& d) { return N(d.ide.modelo); }, "65"},
    {"nCFe", "[Identificacao]\nnNF=77", [](const TCFe& d) { return N(d.ide.nCFe); }, "77"},
    {"nserieSAT", "[Identificacao]\nnserieSAT=900001", [](const TCFe& d) { return N(d.ide.nserieSAT); }, "900001"},
    {"tpAmb", "[Identificacao]\ntpAmb=1", [](const TCFe& d) { return dfe::TipoAmbienteToStr(d.ide.tpAmb); }, "1"},
    {"tpAmbDesconhecido", "[Identificacao]\ntpAmb=7", [](const TCFe& d) { return dfe::TipoAmbienteToStr(d.ide.tpAmb); }, "1"},
    {"identificacaoAtual", "[Identificacao]\ncDV=3",
     [](const TCFe& d) { return N(d.ide.cDV) + d.ide.CNPJ + N(d.ide.numeroCaixa) + N(d.ide.assinaturaQRCODE.size()); },
     "3114447770001611344"},
    // Emitente
    {"emitCNPJCPF", "[Emitente]\nCNPJCPF=99", [](const TCFe& d) { return d.Emit.CNPJ; }, "99"},
    {"emitCNPJ", "[Emitente]\nCNPJ=98\nCNPJCPF=99", [](const TCFe& d) { return d.Emit.CNPJ; }, "98"},
    {"emitNomes", "[Emitente]\nRazao=R\nFantasia=F", [](const TCFe& d) { return d.Emit.xNome + d.Emit.xFant; }, "RF"},
    {"emitEndereco", "[Emitente]\nLogradouro=L\nNumero=N\nComplemento=C\nBairro=B\nCidade=M\nCEP=1234567",
     [](const TCFe& d) {
       // Each long key carries its own letter, so the joined text L, N, C, B, M, 1234567 shows
       // both that every value arrived and that none went to a neighbouring field.
       const TenderEmit& e = d.Emit.EnderEmit;
       return e.xLgr + e.nro + e.xCpl + e.xBairro + e.xMun + N(e.CEP);
     },
     "LNCBM1234567"},
    {"emitEnderecoTag", "[Emitente]\nxLgr=L\nLogradouro=X\nxMun=M\nCidade=Y",
     [](const TCFe& d) { return d.Emit.EnderEmit.xLgr + d.Emit.EnderEmit.xMun + d.Emit.EnderEmit.nro; }, "LM1000"},
    {"emitAtual", "[Emitente]\nIM=123",
     [](const TCFe& d) { return d.Emit.xNome + d.Emit.IE + d.Emit.IM; }, "Pizzaria Forno à Lenha Ltda111111111111123"},
    {"emitCodigos", "[Emitente]\ncRegTrib=3\ncRegTribISSQN=5\nindRatISSQN=N",
     [](const TCFe& d) {
       // The codes are turned back to their text before they are compared, giving "3", "5" and
       // "N". The case so covers the conversion in both directions.
       return dfe::RegTribToStr(d.Emit.cRegTrib) + dfe::RegTribISSQNToStr(d.Emit.cRegTribISSQN) +
              dfe::indRatISSQNToStr(d.Emit.indRatISSQN);
     },
     "35N"},
    // Destinatario: empty when no key is there.
    {"destCPF", "[Destinatario]\nCPF=11", [](const TCFe& d) { return d.Dest.CNPJCPF + QLatin1Char('|') + d.Dest.xNome; }, "11|"},
    {"destCNPJ", "[Destinatario]\nCNPJ=22\nCNPJCPF=33\nNomeRazao=Z", [](const TCFe& d) { return d.Dest.CNPJCPF + d.Dest.xNome; }, "22Z"},
    {"destVazio", "[Emitente]\nIM=1", [](const TCFe& d) { return d.Dest.CNPJCPF + d.Dest.xNome; }, ""},
    // Entrega: only with its xLgr, and then every other field from its key or empty.
    {"entregaSemLogradouro", "[Entrega]\nnro=5\nxLgr=", [](const TCFe& d) { return d.Entrega.xLgr + d.Entrega.nro + d.Entrega.UF; }, "Rua AntigaSP"},
    {"entregaLida", "[Entrega]\nxLgr=Rua Nova\nnro=5", [](const TCFe& d) { return d.Entrega.xLgr + d.Entrega.nro + d.Entrega.UF; }, "Rua Nova5"},
    // Produto: a new item appended after the one held.
    {"prodLongos", "[Produto001]\nCodigo=C\nEAN=E\nDescricao=D\nUnidade=KG\nQuantidade=1.234,5\nValorUnitario=2,5\nValorTotal=10\nValorDesconto=1\nvTotTrib=3",
     [](const TCFe& d) {
       // Expected text in parts: C, E, D, KG, 1234.5, 2.5, 10, 1, 3, then nItem 1 and Count 3.
       // "1.234,5" is read with the point as thousands mark and the comma as decimal mark. nItem
       // follows the section number, not the position: the new item is third in the list but
       // numbered 1.
       const TDetCollectionItem& i = Ultimo(d);
       const TProd& p = i.Prod;
       return p.cProd + p.cEAN + p.xProd + p.uCom + D(p.qCom) + D(p.vUnCom) + V(p.vProd) + V(p.vDesc) +
              V(i.Imposto.vItem12741) + N(i.nItem) + N(d.Det.Count());
     },
     "CEDKG1234.52.5101313"},
    {"prodPadroes", PROD,
     [](const TCFe& d) {
       // With only cProd in the section, the text left is 0, 0, A, 0 and N: zero quantity and
       // amounts, rule "A", no fuel. The description and the additional text are empty and add
       // nothing.
       const TProd& p = Ultimo(d).Prod;
       return p.xProd + D(p.qCom) + V(p.vProd) + dfe::indRegraToStr(p.indRegra) + V(p.vOutro) +
              (p.EhCombustivel ? "S" : "N") + Ultimo(d).infAdProd;
     },
     "00A0N"},
    {"prodTags", "[Produto001]\ncProd=P\nCodigo=C\nindRegra=T\nvOutro=2\nvItem=3\nvRatDesc=0.5\nvRatAcr=0.25\nCombustivel=1\ncANP=5\ninfAdProd=I",
     [](const TCFe& d) {
       // Reads as P, T, 2, 3, 0.5, 0.25, S, 0, I. The code comes from cProd although Codigo is
       // there too, and the 0 is cANP, which stays at zero although the text gives 5.
       const TProd& p = Ultimo(d).Prod;
       return p.cProd + dfe::indRegraToStr(p.indRegra) + V(p.vOutro) + V(p.vItem) + V(p.vRatDesc) + V(p.vRatAcr) +
              (p.EhCombustivel ? "S" : "N") + N(p.cANP) + Ultimo(d).infAdProd;
     },
     "PT230.50.25S0I"},
    {"prodNaoNumeros", PROD "qCom=inf\nvUnCom=nan", [](const TCFe& d) { return D(Ultimo(d).Prod.qCom) + D(Ultimo(d).Prod.vUnCom); }, "00"},
    {"prodExato", PROD "vProd=123456789012345.6789\nvDesc=0,00005",
     [](const TCFe& d) { return V(Ultimo(d).Prod.vProd) + "|" + V(Ultimo(d).Prod.vDesc); }, "123456789012345.6789|0.0001"},
    {"prodCombustivelSo1", PROD "Combustivel=2", [](const TCFe& d) { return QString(Ultimo(d).Prod.EhCombustivel ? "S" : "N"); }, "N"},
    // Item taxes
    {"icmsLongos", PROD "[ICMS001]\nCST=40\nOrigem=2\nAliquota=18\nValor=1.8",
     [](const TCFe& d) {
       // Parts: origin 2, CST 40, rate 18, value 1.8.
       const TICMS& i = Ultimo(d).Imposto.ICMS;
       return dfe::OrigemMercadoriaToStr(i.orig) + CSTIcmsCFeToStr(i.CST) + V(i.pICMS) + V(i.vICMS);
     },
     "240181.8"},
    {"icmsSoCSOSN", PROD "[ICMS001]\nCSOSN=102",
     [](const TCFe& d) {
       // CSOSN alone is enough for the section to be read. Origin and CST, both missing, come out
       // as "0" and "00", followed by the "102" given.
       const TICMS& i = Ultimo(d).Imposto.ICMS;
       return dfe::OrigemMercadoriaToStr(i.orig) + CSTIcmsCFeToStr(i.CST) + dfe::CSOSNIcmsToStr(i.CSOSN);
     },
     "000102"},
    {"pisLongos", PROD "[PIS001]\nCST=02\nValorBase=10\nAliquota=1.65\nQuantidade=3\nValorAliquota=0.5\nValor=0.16",
     [](const TCFe& d) {
       // Parts: CST 02, base 10, rate 1.65, quantity 3, rate per unit 0.5, value 0.16. Every
       // amount differs, so two swapped keys would change the text.
       const TPIS& p = Ultimo(d).Imposto.PIS;
       return dfe::CstPisToStr(p.CST) + V(p.vBC) + V(p.pPIS) + V(p.qBCProd) + V(p.vAliqProd) + V(p.vPIS);
     },
     "02101.6530.50.16"},
    {"pisstLongos", PROD "[PISST001]\nValorBase=10\nAliquotaPerc=1.5\nQuantidade=2\nAliquotaValor=0.3\nValorPISST=0.15",
     [](const TCFe& d) {
       // Parts: 10, 1.5, 2, 0.3, 0.15. The long names differ from those of [PIS001]: AliquotaPerc
       // and AliquotaValor here, Aliquota and ValorAliquota there.
       const TPISST& p = Ultimo(d).Imposto.PISST;
       return V(p.vBc) + V(p.pPis) + V(p.qBCProd) + V(p.vAliqProd) + V(p.vPIS);
     },
     "101.520.30.15"},
    {"cofinsLongos", PROD "[COFINS001]\nCST=03\nValorBase=10\nAliquota=7.6\nQuantidade=3\nValorAliquota=0.5\nValor=0.76",
     [](const TCFe& d) {
       const TCOFINS& p = Ultimo(d).Imposto.COFINS;
       return dfe::CstCofinsToStr(p.CST) + V(p.vBC) + V(p.pCOFINS) + V(p.qBCProd) + V(p.vAliqProd) + V(p.vCOFINS);
     },
     "03107.630.50.76"},
    {"cofinsstLongos", PROD "[COFINSST001]\nValorBase=10\nAliquotaPerc=3\nQuantidade=2\nAliquotaValor=0.4\nValorCOFINSST=0.3",
     [](const TCFe& d) {
       const TCOFINSST& p = Ultimo(d).Imposto.COFINSST;
       return V(p.vBC) + V(p.pCOFINS) + V(p.qBCProd) + V(p.vAliqProd) + V(p.vCOFINS);
     },
     "10320.40.3"},
    {"issqnLongos", PROD "[ISSQN001]\nvDeducISSQN=1\nValorBase=50\nAliquota=5\nValorISSQN=2.5\nMunicipioFatoGerador=3550308\nCodigoServico=16.01\ncServTribMun=77\ncNatOp=2\nindIncFisc=2",
     [](const TCFe& d) {
       // Parts: 1, 50, 5, 2.5, 3550308, 16.01, 77, 2, 2. The service code is compared as text, so
       // its point is kept as typed.
       const TISSQN& s = Ultimo(d).Imposto.ISSQN;
       return V(s.vDeducISSQN) + V(s.vBC) + V(s.vAliq) + V(s.vISSQN) + N(s.cMunFG) + s.cListServ + s.cServTribMun +
              N(s.cNatOp) + dfe::indIncentivoToStr(s.indIncFisc);
     },
     "15052.5355030816.017722"},
    // without indIncFisc: no incentive, the document's own default (never "1", granted)
    {"issqnSemIndIncFisc", PROD "[ISSQN001]\nvBC=50",
     [](const TCFe& d) { return dfe::indIncentivoToStr(Ultimo(d).Imposto.ISSQN.indIncFisc) + N(Ultimo(d).Imposto.ISSQN.cMunFG); }, "20"},
    {"issqnComIncentivo", PROD "[ISSQN001]\nvBC=50\nindIncFisc=1",
     [](const TCFe& d) { return dfe::indIncentivoToStr(Ultimo(d).Imposto.ISSQN.indIncFisc); }, "1"},
    // Totals
    {"totalLongos", "[Total]\nValorICMS=1\nValorProduto=2\nValorDesconto=3\nValorPIS=4\nValorCOFINS=5\nValorPISST=6\nValorCOFINSST=7\nValorOutrasDespesas=8\nValorNota=9\nvTotTrib=10",
     [](const TCFe& d) {
       // The keys hold 1 to 10 in the order of the terms, so the expected text simply counts up.
       // The last two amounts belong to Total itself, not to ICMSTot, though they come from the
       // same section.
       const TICMSTot& t = d.Total.ICMSTot;
       return V(t.vICMS) + V(t.vProd) + V(t.vDesc) + V(t.vPIS) + V(t.vCOFINS) + V(t.vPISST) + V(t.vCOFINSST) +
              V(t.vOutro) + V(d.Total.vCFe) + V(d.Total.vCFeLei12741);
     },
     "12345678910"},
    {"totalPadroes", "[Total]\nvCFe=5",
     [](const TCFe& d) { return V(d.Total.ICMSTot.vICMS) + V(d.Total.ICMSTot.vProd) + V(d.Total.vCFeLei12741) + V(d.Pagto.vTroco); },
     "0000"},
    {"leiNaSecaoDescAcrEntrNaoLida", "[DescAcrEntr]\nvCFeLei12741=4", [](const TCFe& d) { return V(d.Total.vCFeLei12741); }, "0"},
    {"issqnTotDoTotal", "[Total]\nvBC=100\nvISS=5\nvPIS=1\nvCOFINS=2\nvPISST=3\nvCOFINSST=4",
     [](const TCFe& d) {
       // The same [Total] keys feed two groups: vPIS=1 and vCOFINS=2 reach the ISSQN totals before
       // the bar and the ICMS totals after it.
       const TISSQNtot& t = d.Total.ISSQNtot;
       return V(t.vBC) + V(t.vISS) + V(t.vPIS) + V(t.vCOFINS) + V(t.vPISST) + V(t.vCOFINSST) + "|" +
              V(d.Total.ICMSTot.vPIS) + V(d.Total.ICMSTot.vCOFINS);
     },
     "10051234|12"},
    {"issqnTotLongos", "[ISSQNtot]\nValorBaseISS=100\nValorISSQN=5\nValorPISISS=1\nValorCONFINSISS=2\nValorPISISSST=3\nValorCONFINSISSST=4\nvBC=7",
     [](const TCFe& d) {
       // In [ISSQNtot] only the long names count. vBC=7 stands beside ValorBaseISS=100 and the
       // base is still 100; the next case shows that vBC and vISS alone in this section leave both
       // at zero.
       const TISSQNtot& t = d.Total.ISSQNtot;
       return V(t.vBC) + V(t.vISS) + V(t.vPIS) + V(t.vCOFINS) + V(t.vPISST) + V(t.vCOFINSST);
     },
     "10051234"},
    {"issqnTotTagsNaoLidas", "[ISSQNtot]\nvBC=7\nvISS=1", [](const TCFe& d) { return V(d.Total.ISSQNtot.vBC) + V(d.Total.ISSQNtot.vISS); }, "00"},
    {"descAcrDoTotal", "[Total]\nvDescSubtot=1\n[DescAcrEntr]\nvDescSubtot=2\nvAcresSubtot=3",
     [](const TCFe& d) { return V(d.Total.DescAcrEntr.vDescSubtot) + V(d.Total.DescAcrEntr.vAcresSubtot); }, "13"},
    {"trocoDoTotal", "[Total]\nvTroco=2.5\n[pag001]\ncMP=01\nvTroco=9", [](const TCFe& d) { return V(d.Pagto.vTroco); }, "2.5"},
    // Payments
    {"pagLongos", "[pag001]\ncMP=04\nvPag=12,5\ncAdmC=999\ncAut=AB",
     [](const TCFe& d) {
       // Parts: 04, 12.5, 999, AB and a count of 3. Payments are appended like items, so the two
       // held before stay and the one read is last. cAut arrives because the layout held, 0.10, is
       // not below 0.09.
       const TMPCollectionItem& p = d.Pagto.Items(d.Pagto.Count() - 1);
       return dfe::CodigoMPToStr(p.cMP) + V(p.vMP) + N(p.cAdmC) + p.cAut + N(d.Pagto.Count());
     },
     "0412.5999AB3"},
    {"pagCAutAntesDe009", "[infCFe]\nversao=0.08\n[pag001]\ncMP=03\nvMP=1\ncAut=AB",
     [](const TCFe& d) { return d.Pagto.Items(d.Pagto.Count() - 1).cAut; }, ""},
    {"pagCodigoDesconhecido", "[pag001]\ncMP=77", [](const TCFe& d) { return dfe::CodigoMPToStr(d.Pagto.Items(d.Pagto.Count() - 1).cMP); }, "01"},
    // DadosAdicionais
    {"infCplComplemento", "[DadosAdicionais]\nComplemento=Mesa 4", [](const TCFe& d) { return d.InfAdic.infCpl; }, "Mesa 4"},
    {"infCplVazio", "[Emitente]\nIM=1", [](const TCFe& d) { return d.InfAdic.infCpl; }, ""},
};

#undef PROD

// The generator makes the case name part of the test name, so a failure or a filter points at the
// field. Names must be unique within the table and use only characters googletest accepts.
INSTANTIATE_TEST_SUITE_P(Secoes, LeituraCampo, ::testing::ValuesIn(kCasosCampo),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// Every field read from two keys takes the first one when both are there.
#define PROD "[Produto001]\ncProd=X\n"
// In each case the winning key holds 1 and the losing one 2, so the expected text is 1 throughout.
// The product cases open [Produto001] a second time and need the reader to see the keys under the
// repeated heading. The PISST and COFINSST cases start with ValorBase=7 so that the section passes
// its presence rule whatever key is under test. For the ISSQN totals the contest is between
// sections: [Total] wins over [ISSQNtot].
const CasoCampo kCasosPrecedencia[] = {
    {"ide_mod", "[Identificacao]\nmod=1\nModelo=2", [](const TCFe& d) -> QString { return N(d.ide.modelo); }, "1"},
    {"ide_nCFe", "[Identificacao]\nnCFe=1\nnNF=2", [](const TCFe& d) -> QString { return N(d.ide.nCFe); }, "1"},
    {"emit_xNome", "[Emitente]\nxNome=1\nRazao=2", [](const TCFe& d) -> QString { return d.Emit.xNome; }, "1"},
    {"emit_xFant", "[Emitente]\nxFant=1\nFantasia=2", [](const TCFe& d) -> QString { return d.Emit.xFant; }, "1"},
    {"emit_nro", "[Emitente]\nnro=1\nNumero=2", [](const TCFe& d) -> QString { return d.Emit.EnderEmit.nro; }, "1"},
    {"emit_xCpl", "[Emitente]\nxCpl=1\nComplemento=2", [](const TCFe& d) -> QString { return d.Emit.EnderEmit.xCpl; }, "1"},
    {"emit_xBairro", "[Emitente]\nxBairro=1\nBairro=2", [](const TCFe& d) -> QString { return d.Emit.EnderEmit.xBairro; }, "1"},
    {"dest_xNome", "[Destinatario]\nxNome=1\nNomeRazao=2", [](const TCFe& d) -> QString { return d.Dest.xNome; }, "1"},
    {"dest_CNPJCPF", "[Destinatario]\nCNPJCPF=1\nCPF=2", [](const TCFe& d) -> QString { return d.Dest.CNPJCPF; }, "1"},
    {"prod_cEAN", PROD "[Produto001]\ncProd=X\ncEAN=1\nEAN=2", [](const TCFe& d) -> QString { return Ultimo(d).Prod.cEAN; }, "1"},
    {"prod_xProd", PROD "[Produto001]\ncProd=X\nxProd=1\nDescricao=2", [](const TCFe& d) -> QString { return Ultimo(d).Prod.xProd; }, "1"},
    {"prod_uCom", PROD "[Produto001]\ncProd=X\nuCom=1\nUnidade=2", [](const TCFe& d) -> QString { return Ultimo(d).Prod.uCom; }, "1"},
    {"prod_qCom", PROD "[Produto001]\ncProd=X\nqCom=1\nQuantidade=2", [](const TCFe& d) -> QString { return D(Ultimo(d).Prod.qCom); }, "1"},
    {"prod_vUnCom", PROD "[Produto001]\ncProd=X\nvUnCom=1\nValorUnitario=2", [](const TCFe& d) -> QString { return D(Ultimo(d).Prod.vUnCom); }, "1"},
    {"prod_vProd", PROD "[Produto001]\ncProd=X\nvProd=1\nValorTotal=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Prod.vProd); }, "1"},
    {"prod_vDesc", PROD "[Produto001]\ncProd=X\nvDesc=1\nValorDesconto=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Prod.vDesc); }, "1"},
    {"prod_vItem12741", PROD "[Produto001]\ncProd=X\nvItem12741=1\nvTotTrib=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.vItem12741); }, "1"},
    {"icms_orig", PROD "[ICMS001]\nCST=00\norig=1\nOrigem=2", [](const TCFe& d) -> QString { return dfe::OrigemMercadoriaToStr(Ultimo(d).Imposto.ICMS.orig); }, "1"},
    {"icms_pICMS", PROD "[ICMS001]\nCST=00\npICMS=1\nAliquota=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.ICMS.pICMS); }, "1"},
    {"icms_vICMS", PROD "[ICMS001]\nCST=00\nvICMS=1\nValor=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.ICMS.vICMS); }, "1"},
    {"pis_vBC", PROD "[PIS001]\nCST=01\nvBC=1\nValorBase=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PIS.vBC); }, "1"},
    {"pis_pPIS", PROD "[PIS001]\nCST=01\npPIS=1\nAliquota=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PIS.pPIS); }, "1"},
    {"pis_qBCProd", PROD "[PIS001]\nCST=01\nqBCProd=1\nQuantidade=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PIS.qBCProd); }, "1"},
    {"pis_vAliqProd", PROD "[PIS001]\nCST=01\nvAliqProd=1\nValorAliquota=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PIS.vAliqProd); }, "1"},
    {"pis_vPIS", PROD "[PIS001]\nCST=01\nvPIS=1\nValor=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PIS.vPIS); }, "1"},
    {"pisst_vBC", PROD "[PISST001]\nValorBase=7\nvBC=1\nValorBase=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PISST.vBc); }, "1"},
    {"pisst_pPis", PROD "[PISST001]\nValorBase=7\npPis=1\nAliquotaPerc=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PISST.pPis); }, "1"},
    {"pisst_qBCProd", PROD "[PISST001]\nValorBase=7\nqBCProd=1\nQuantidade=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PISST.qBCProd); }, "1"},
    {"pisst_vAliqProd", PROD "[PISST001]\nValorBase=7\nvAliqProd=1\nAliquotaValor=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PISST.vAliqProd); }, "1"},
    {"pisst_vPIS", PROD "[PISST001]\nValorBase=7\nvPIS=1\nValorPISST=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.PISST.vPIS); }, "1"},
    {"cofins_vBC", PROD "[COFINS001]\nCST=01\nvBC=1\nValorBase=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINS.vBC); }, "1"},
    {"cofins_pCOFINS", PROD "[COFINS001]\nCST=01\npCOFINS=1\nAliquota=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINS.pCOFINS); }, "1"},
    {"cofins_qBCProd", PROD "[COFINS001]\nCST=01\nqBCProd=1\nQuantidade=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINS.qBCProd); }, "1"},
    {"cofins_vAliqProd", PROD "[COFINS001]\nCST=01\nvAliqProd=1\nValorAliquota=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINS.vAliqProd); }, "1"},
    {"cofins_vCOFINS", PROD "[COFINS001]\nCST=01\nvCOFINS=1\nValor=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINS.vCOFINS); }, "1"},
    {"cofinsst_vBC", PROD "[COFINSST001]\nValorBase=7\nvBC=1\nValorBase=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINSST.vBC); }, "1"},
    {"cofinsst_pCOFINS", PROD "[COFINSST001]\nValorBase=7\npCOFINS=1\nAliquotaPerc=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINSST.pCOFINS); }, "1"},
    {"cofinsst_qBCProd", PROD "[COFINSST001]\nValorBase=7\nqBCProd=1\nQuantidade=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINSST.qBCProd); }, "1"},
    {"cofinsst_vAliqProd", PROD "[COFINSST001]\nValorBase=7\nvAliqProd=1\nAliquotaValor=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINSST.vAliqProd); }, "1"},
    {"cofinsst_vCOFINS", PROD "[COFINSST001]\nValorBase=7\nvCOFINS=1\nValorCOFINSST=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.COFINSST.vCOFINS); }, "1"},
    {"issqn_vBC", PROD "[ISSQN001]\nvBC=1\nValorBase=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.ISSQN.vBC); }, "1"},
    {"issqn_vAliq", PROD "[ISSQN001]\nvAliq=1\nAliquota=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.ISSQN.vAliq); }, "1"},
    {"issqn_vISSQN", PROD "[ISSQN001]\nvISSQN=1\nValorISSQN=2", [](const TCFe& d) -> QString { return V(Ultimo(d).Imposto.ISSQN.vISSQN); }, "1"},
    {"issqn_cMunFG", PROD "[ISSQN001]\ncMunFG=1\nMunicipioFatoGerador=2", [](const TCFe& d) -> QString { return N(Ultimo(d).Imposto.ISSQN.cMunFG); }, "1"},
    {"issqn_cListServ", PROD "[ISSQN001]\ncListServ=1\nCodigoServico=2", [](const TCFe& d) -> QString { return Ultimo(d).Imposto.ISSQN.cListServ; }, "1"},
    {"total_vICMS", "[Total]\nvICMS=1\nValorICMS=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vICMS); }, "1"},
    {"total_vProd", "[Total]\nvProd=1\nValorProduto=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vProd); }, "1"},
    {"total_vDesc", "[Total]\nvDesc=1\nValorDesconto=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vDesc); }, "1"},
    {"total_vPIS", "[Total]\nvPIS=1\nValorPIS=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vPIS); }, "1"},
    {"total_vCOFINS", "[Total]\nvCOFINS=1\nValorCOFINS=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vCOFINS); }, "1"},
    {"total_vPISST", "[Total]\nvPISST=1\nValorPISST=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vPISST); }, "1"},
    {"total_vCOFINSST", "[Total]\nvCOFINSST=1\nValorCOFINSST=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vCOFINSST); }, "1"},
    {"total_vOutro", "[Total]\nvOutro=1\nValorOutrasDespesas=2", [](const TCFe& d) -> QString { return V(d.Total.ICMSTot.vOutro); }, "1"},
    {"total_vCFe", "[Total]\nvCFe=1\nValorNota=2", [](const TCFe& d) -> QString { return V(d.Total.vCFe); }, "1"},
    {"total_vCFeLei12741", "[Total]\nvCFeLei12741=1\nvTotTrib=2", [](const TCFe& d) -> QString { return V(d.Total.vCFeLei12741); }, "1"},
    {"issqntot_vBC", "[Total]\nvBC=1\n[ISSQNtot]\nValorBaseISS=2", [](const TCFe& d) -> QString { return V(d.Total.ISSQNtot.vBC); }, "1"},
    {"issqntot_vISS", "[Total]\nvISS=1\n[ISSQNtot]\nValorISSQN=2", [](const TCFe& d) -> QString { return V(d.Total.ISSQNtot.vISS); }, "1"},
    {"issqntot_vPIS", "[Total]\nvPIS=1\n[ISSQNtot]\nValorPISISS=2", [](const TCFe& d) -> QString { return V(d.Total.ISSQNtot.vPIS); }, "1"},
    {"issqntot_vCOFINS", "[Total]\nvCOFINS=1\n[ISSQNtot]\nValorCONFINSISS=2", [](const TCFe& d) -> QString { return V(d.Total.ISSQNtot.vCOFINS); }, "1"},
    {"issqntot_vPISST", "[Total]\nvPISST=1\n[ISSQNtot]\nValorPISISSST=2", [](const TCFe& d) -> QString { return V(d.Total.ISSQNtot.vPISST); }, "1"},
    {"issqntot_vCOFINSST", "[Total]\nvCOFINSST=1\n[ISSQNtot]\nValorCONFINSISSST=2", [](const TCFe& d) -> QString { return V(d.Total.ISSQNtot.vCOFINSST); }, "1"},
    {"pag_vMP", "[pag001]\ncMP=01\nvMP=1\nvPag=2", [](const TCFe& d) -> QString { return V(d.Pagto.Items(d.Pagto.Count() - 1).vMP); }, "1"},
    {"dadosAdicionais_infCpl", "[DadosAdicionais]\ninfCpl=1\nComplemento=2", [](const TCFe& d) -> QString { return d.InfAdic.infCpl; }, "1"},
    {"obsFisco_xCampo", "[ObsFisco001]\nxCampo=1\nCampo=2", [](const TCFe& d) -> QString { return d.obsFisco.Items(d.obsFisco.Count() - 1).xCampo; }, "1"},
    {"obsFisco_xTexto", "[ObsFisco001]\nxCampo=c\nxTexto=1\nTexto=2", [](const TCFe& d) -> QString { return d.obsFisco.Items(d.obsFisco.Count() - 1).xTexto; }, "1"},
};
#undef PROD

// The prefix Precedencia keeps these tests apart from the Secoes ones, which run the same body on
// the same fixture.
INSTANTIATE_TEST_SUITE_P(Precedencia, LeituraCampo, ::testing::ValuesIn(kCasosPrecedencia),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// ------------------------------------------------------------------ the issue date

struct CasoEmissao {
  const char* nome;
  const char* ini;
  // The complete date and time expected after reading, including the part the text does not
  // change.
  dfe::DataHora esperado;
};

class LeituraEmissao : public ::testing::TestWithParam<CasoEmissao> {};

TEST_P(LeituraEmissao, ReadsTheDateAndTheTimeFromTheirKeys) {
  TCFe d = DocumentoAtual();  // 02/05/2024 14:30:15
  ASSERT_TRUE(d.LoadFromIni(Ini(GetParam().ini)));
  // Both sides are compared as text down to the second, so a failure prints two readable dates.
  EXPECT_EQ(d.ide.dhEmi.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            GetParam().esperado.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// When dhEmi is there it decides alone, and only as a plain date: with 19/12/2026 the hEmi beside
// it is ignored, and with a time attached, "ontem" or nothing after the sign, the moment held
// stays and dEmi is not consulted. Without dhEmi, date and time are replaced separately:
// hEmi=25:00 is refused and 14:30:15 stays under the new date, while hEmi=08:05 alone changes only
// the time, to 08:05:00.
const CasoEmissao kCasosEmissao[] = {
    {"dhEmiData", "[Identificacao]\ndhEmi=19/12/2026\nhEmi=10:20:30", dfe::DataHora(2026, 12, 19)},
    {"dhEmiDataEHora", "[Identificacao]\ndhEmi=19/12/2026 10:20:30\ndEmi=01/01/2025", dfe::DataHora(2024, 5, 2, 14, 30, 15)},
    {"dEmiComHEmi", "[Identificacao]\ndEmi=19/12/2026\nhEmi=10:20:30", dfe::DataHora(2026, 12, 19, 10, 20, 30)},
    {"dEmiHoraInvalida", "[Identificacao]\ndEmi=19/12/2026\nhEmi=25:00", dfe::DataHora(2026, 12, 19, 14, 30, 15)},
    {"emissao", "[Identificacao]\nEmissao=01/02/2025", dfe::DataHora(2025, 2, 1, 14, 30, 15)},
    {"soHEmi", "[Identificacao]\nhEmi=08:05", dfe::DataHora(2024, 5, 2, 8, 5, 0)},
    {"dhEmiNaoData", "[Identificacao]\ndhEmi=ontem\nhEmi=10:00:00", dfe::DataHora(2024, 5, 2, 14, 30, 15)},
    {"dhEmiVazio", "[Identificacao]\ndhEmi=\ndEmi=19/12/2026", dfe::DataHora(2024, 5, 2, 14, 30, 15)},
};

INSTANTIATE_TEST_SUITE_P(Identificacao, LeituraEmissao, ::testing::ValuesIn(kCasosEmissao),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// ------------------------------------------------------------------ loops and presence

TEST(LeituraIniCFe, TheItemLoopEndsAtAGapOrAtASectionWithoutAProductCode) {
  // The first pass has no [Produto003] at all, the second has one with a description but no code.
  // In both, [Produto004] must stay unread, since the loop stops at the first number it cannot
  // take and does not look further.
  for (const char* quarto : {"", "[Produto003]\nDescricao=Sem codigo\n"}) {
    TCFe d = DocumentoAtual();
    // The held sale already has items, so positions and counts are taken relative to it.
    const int antes = d.Det.Count();
    const QString ini = T("[Produto001]\ncProd=A\n[Produto002]\nCodigo=B\n") + T(quarto) + T("[Produto004]\ncProd=D\n");
    ASSERT_TRUE(d.LoadFromIni(ini));
    // An assertion, not an expectation, because the lines below index up to antes + 1.
    ASSERT_EQ(d.Det.Count(), antes + 2) << quarto;
    // The numbers restart at 1 for the items read, following the section names, even though items
    // already stand before them in the list.
    EXPECT_EQ(d.Det.Items(antes).nItem, 1);
    EXPECT_EQ(d.Det.Items(antes + 1).nItem, 2);
    EXPECT_EQ(d.Det.Items(antes + 1).Prod.cProd, QStringLiteral("B"));
    // A second DocumentoAtual() serves as the untouched twin to compare the first item with.
    EXPECT_EQ(d.Det.Items(0), DocumentoAtual().Det.Items(0)) << "an item held is kept";
  }
  TCFe fim;
  // FIM as a product code ends the loop, but Codigo is looked at before cProd. Codigo=A here lets
  // the section through although cProd says FIM.
  ASSERT_TRUE(fim.LoadFromIni(QStringLiteral("[Produto001]\ncProd=FIM\nCodigo=A")));
  EXPECT_EQ(fim.Det.Count(), 1) << "Codigo is asked first";
  // Read over the same document, which already holds one item. Codigo=FIM closes the loop in spite
  // of cProd=A, so the count stays at 1 instead of growing to 2.
  ASSERT_TRUE(fim.LoadFromIni(QStringLiteral("[Produto001]\nCodigo=FIM\ncProd=A")));
  EXPECT_EQ(fim.Det.Count(), 1);
}

TEST(LeituraIniCFe, ItemObservationsRunWhileTheirFieldIsGiven) {
  TCFe d;
  // The section name carries the item and then the observation, three digits each:
  // OBSFISCODET001002 is the second observation of item 1. The third has an empty xCampoDet, which
  // ends the loop, so neither its text t3 nor the fourth section is read.
  ASSERT_TRUE(d.LoadFromIni(QStringLiteral(
      "[Produto001]\ncProd=A\n[OBSFISCODET001001]\nxCampoDet=c1\nxTextoDet=t1\n[OBSFISCODET001002]\nxCampoDet=c2\n"
      "[OBSFISCODET001003]\nxCampoDet=\nxTextoDet=t3\n[OBSFISCODET001004]\nxCampoDet=c4")));
  const TobsFiscoDetCollection& obs = d.Det.Items(0).Prod.obsFiscoDet;
  ASSERT_EQ(obs.Count(), 2);
  EXPECT_EQ(obs.Items(0).xCampoDet + obs.Items(0).xTextoDet, QStringLiteral("c1t1"));
  // The second observation has no text key. It is still taken, with an empty text, because only
  // the field name decides.
  EXPECT_EQ(obs.Items(1).xCampoDet + obs.Items(1).xTextoDet, QStringLiteral("c2"));
}

struct CasoPresenca {
  const char* nome;
  const char* secoes;  // after [Produto001]
  // Receives only the tax group of the one item read, so a case cannot look at anything else in
  // the document.
  std::function<QString(const TImposto&)> valor;
  const char* esperado;  // the values held are the document's initial ones
};

class PresencaImposto : public ::testing::TestWithParam<CasoPresenca> {};

// The document starts empty here, unlike in LeituraCampo, so a section that is skipped shows up as
// the type's own initial values.
TEST_P(PresencaImposto, ATaxSectionIsReadOnlyWhenItsKeyFieldsAreThere) {
  TCFe d;
  ASSERT_TRUE(d.LoadFromIni(T("[Produto001]\ncProd=A\n") + T(GetParam().secoes)));
  EXPECT_EQ(GetParam().valor(d.Det.Items(0).Imposto), T(GetParam().esperado));
}

// ICMS needs a CST or a CSOSN, PIS and COFINS a CST, and the two ST groups a base or a quantity; a
// tax value alone is not enough. Presence is what counts, not the amount: pisstComVBCZero has
// vBC=0 and is read, giving 0.2 and 0. The key texts are joined before they are compared with the
// end mark, so base "FI" and quantity "M" make FIM and close the section. ISSQN has no key field:
// in the two ISSQN cases the section number alone decides.
const CasoPresenca kCasosPresenca[] = {
    {"icmsSemCodigo", "[ICMS001]\npICMS=18\nOrigem=1", [](const TImposto& i) { return V(i.ICMS.pICMS); }, "0"},
    {"icmsComCST", "[ICMS001]\nCST=00\npICMS=18", [](const TImposto& i) { return V(i.ICMS.pICMS); }, "18"},
    {"icmsFIM", "[ICMS001]\nCST=FIM\nCSOSN=102\npICMS=18", [](const TImposto& i) { return V(i.ICMS.pICMS); }, "0"},
    {"pisSemCST", "[PIS001]\nvPIS=1", [](const TImposto& i) { return V(i.PIS.vPIS); }, "0"},
    {"pisComCST", "[PIS001]\nCST=04\nvPIS=1", [](const TImposto& i) { return dfe::CstPisToStr(i.PIS.CST) + V(i.PIS.vPIS); }, "041"},
    {"cofinsSemCST", "[COFINS001]\nvCOFINS=1", [](const TImposto& i) { return V(i.COFINS.vCOFINS); }, "0"},
    {"cofinsComCST", "[COFINS001]\nCST=99\nvCOFINS=1", [](const TImposto& i) { return dfe::CstCofinsToStr(i.COFINS.CST) + V(i.COFINS.vCOFINS); }, "991"},
    {"pisstSoValor", "[PISST001]\nValorPISST=0.2", [](const TImposto& i) { return V(i.PISST.vPIS); }, "0"},
    {"pisstComVBCZero", "[PISST001]\nValorPISST=0.2\nvBC=0", [](const TImposto& i) { return V(i.PISST.vPIS) + V(i.PISST.vBc); }, "0.20"},
    {"pisstQuantidade", "[PISST001]\nQuantidade=2\nvPIS=0.3", [](const TImposto& i) { return V(i.PISST.qBCProd) + V(i.PISST.vPIS); }, "20.3"},
    {"pisstJuntaFIM", "[PISST001]\nValorBase=FI\nQuantidade=M\nvPIS=0.3", [](const TImposto& i) { return V(i.PISST.vPIS); }, "0"},
    {"cofinsstSoValor", "[COFINSST001]\nValorCOFINSST=0.2", [](const TImposto& i) { return V(i.COFINSST.vCOFINS); }, "0"},
    {"cofinsstComQBCProd", "[COFINSST001]\nValorCOFINSST=0.2\nqBCProd=1", [](const TImposto& i) { return V(i.COFINSST.vCOFINS); }, "0.2"},
    {"issqnAusente", "[ISSQN002]\ncNatOp=3", [](const TImposto& i) { return N(i.ISSQN.cNatOp) + dfe::indIncentivoToStr(i.ISSQN.indIncFisc); }, "02"},
    {"issqnPresente", "[ISSQN001]\ncNatOp=3", [](const TImposto& i) { return N(i.ISSQN.cNatOp) + dfe::indIncentivoToStr(i.ISSQN.indIncFisc); }, "32"},
};

INSTANTIATE_TEST_SUITE_P(Impostos, PresencaImposto, ::testing::ValuesIn(kCasosPresenca),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST(LeituraIniCFe, PaymentsComeFromPagOrPagtoUntilNeitherHasAMeans) {
  TCFe d;
  // Number by number: pag001 has no cMP, so Pagto001 is used (03, 20). pag002 has one and wins
  // over Pagto002 (01, 5, not 04, 6). At 3 one means is FIM and the other empty, which ends the
  // loop, so pag004 is not reached.
  ASSERT_TRUE(d.LoadFromIni(QStringLiteral(
      "[pag001]\nvMP=9\n[Pagto001]\ncMP=03\nvMP=20\n"
      "[pag002]\ncMP=01\nvMP=5\n[Pagto002]\ncMP=04\nvMP=6\n"
      "[pag003]\ncMP=FIM\n[Pagto003]\ncMP=\n"
      "[pag004]\ncMP=01\nvMP=1")));
  // Must hold before the items are indexed. A count of 3 would mean that pag004 had been read past
  // the end mark.
  ASSERT_EQ(d.Pagto.Count(), 2);
  EXPECT_EQ(d.Pagto.Items(0).cMP, dfe::mpCartaodeCredito);
  EXPECT_EQ(d.Pagto.Items(0).vMP, C("20"));
  EXPECT_EQ(d.Pagto.Items(1).cMP, dfe::mpDinheiro);
  EXPECT_EQ(d.Pagto.Items(1).vMP, C("5"));
}

TEST(LeituraIniCFe, ObservationsGoToTheListOfTheLayoutRead) {
  // The second section uses the long names Campo and Texto. The third has an empty field name and
  // stops the loop, so two of the four are expected.
  const QString obs = QStringLiteral(
      "[ObsFisco001]\nxCampo=c1\nxTexto=t1\n[ObsFisco002]\nCampo=c2\nTexto=t2\n[ObsFisco003]\nxCampo=\n[ObsFisco004]\nxCampo=c4");
  struct Caso {
    const char* versao;
    // True when the observations must land in the list inside InfAdic, false when they must land
    // in the document's own list.
    bool infAdic;
  };
  // The border runs between 0.07 and 0.08. One version on each side of it and one further away
  // show that this is a limit and not a match on single versions.
  for (const Caso& c : {Caso{"0.07", true}, Caso{"0.06", true}, Caso{"0.08", false}, Caso{"0.10", false}}) {
    TCFe d;
    ASSERT_TRUE(d.LoadFromIni(T("[infCFe]\nversao=") + T(c.versao) + QLatin1Char('\n') + obs));
    // The list expected to be filled and the other one are both picked, because putting the
    // observations in both lists would also be wrong.
    const TobsFiscoCollection& lida = c.infAdic ? d.InfAdic.obsFisco : d.obsFisco;
    const TobsFiscoCollection& outra = c.infAdic ? d.obsFisco : d.InfAdic.obsFisco;
    ASSERT_EQ(lida.Count(), 2) << c.versao;
    EXPECT_EQ(outra.Count(), 0) << c.versao;
    EXPECT_EQ(lida.Items(1).xCampo + lida.Items(1).xTexto, QStringLiteral("c2t2"));
  }
  // Without "versao" the layout held decides.
  TCFe d = DocumentoAtual();
  // The held document may already carry observations, so the check is on the growth. Its layout is
  // 0.10, which leads to the document's own list.
  const int antes = d.obsFisco.Count();
  ASSERT_TRUE(d.LoadFromIni(obs));
  EXPECT_EQ(d.obsFisco.Count(), antes + 2);
}

// ------------------------------------------------------------------ the argument and failures

TEST(LeituraIniCFe, ABadArgumentRaisesItsTextAndLeavesTheDocument) {
  // A text with no section in it can be taken for a file name, but not at this length: 255
  // characters are refused as invalid, while the short "venda_sem_arquivo" is looked for and
  // reported as not found.
  const QString longo(255, QLatin1Char('a'));
  struct Caso {
    QString argumento;
    QString mensagem;
  };
  const Caso casos[] = {
      {QString(), T("String INI informada não é válida.")},
      {T("<CFe>[x]</CFe>"), T("String INI informada não é válida.")},
      {longo, T("String INI informada não é válida.")},
      {T("venda_sem_arquivo"), T("Arquivo: venda_sem_arquivo não encontrado.")},
  };
  for (const Caso& c : casos) {
    TCFe d = DocumentoAtual();
    // Caught by hand, and not through an exception macro, because the message is compared as well.
    // ADD_FAILURE marks the case when nothing is raised and lets the loop go on.
    try {
      d.LoadFromIni(c.argumento);
      ADD_FAILURE() << "no refusal for " << c.argumento.toStdString();
    } catch (const dfe::EVUVeDFeException& e) {
      EXPECT_EQ(QString::fromStdString(e.what()), c.mensagem);
    }
    // A refused argument leaves the document as it was. This differs from a failure during the
    // reading, which clears it.
    EXPECT_TRUE(d == DocumentoAtual());
  }
}

TEST(LeituraIniCFe, AFileNamedIsReadAsTheText) {
  kvtest::PastaProgramaTeste pasta;  // files are read from the program folder only
  const QString nome = pasta.filePath(QStringLiteral("venda.ini"));
  QFile f(nome);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Windows line ends and UTF-8 bytes: the file goes through a decoding and a line split that text
  // passed directly does not need, and the accent in the name shows whether it worked.
  f.write(QStringLiteral("[Emitente]\r\nxNome=Café\r\n[Produto001]\r\ncProd=7\r\n").toUtf8());
  // Closed before it is read, since QFile buffers its writes and the reader could otherwise meet
  // an incomplete file.
  f.close();
  TCFe d;
  ASSERT_TRUE(d.LoadFromIni(nome));
  EXPECT_EQ(d.Emit.xNome, T("Café"));
  EXPECT_EQ(d.Det.Count(), 1);
}

TEST(LeituraIniCFe, EscapesBecomeTheirCharacters) {
  TCFe d;
  // The doubled backslashes put a literal \xE9 in the INI text, which must become the letter.
  // \x0D\x0A becomes a real line break inside infCpl, so the "b" after it falls on a line of its
  // own and is lost to the value.
  ASSERT_TRUE(d.LoadFromIni(QStringLiteral("[Emitente]\nxNome=Caf\\xE9 \\x41\\x42\n[DadosAdicionais]\ninfCpl=a\\x0D\\x0Ab")));
  EXPECT_EQ(d.Emit.xNome, T("Café AB"));
  // Decoded before the lines are split: an escaped line break ends the value.
  EXPECT_EQ(d.InfAdic.infCpl, QStringLiteral("a"));
}

TEST(LeituraIniCFe, AFailureWhileReadingClearsTheWholeDocument) {
  // An amount beyond what four-decimal money holds stops the reading.
  for (const char* ini : {"[Emitente]\nxNome=Novo\n[Produto001]\ncProd=1\nvProd=1e30",
                          "[Total]\nvCFe=99999999999999999999", "[pag001]\ncMP=01\nvMP=-1e300"}) {
    TCFe d = DocumentoAtual();
    // Makes the document keep an XML, and the next line proves that it does. Without that, finding
    // it empty at the end would say nothing.
    d.GerarXML(true);
    ASSERT_FALSE(d.XMLOriginal().isEmpty());
    // The failure is reported by the return value, not by an exception, so a caller who ignores it
    // goes on with an empty document.
    EXPECT_FALSE(d.LoadFromIni(T(ini))) << ini;
    TCFe vazio;
    // In the first text the new issuer name stands before the amount that fails. Equality with an
    // empty document shows that neither the fields read so far nor those held before survive.
    EXPECT_TRUE(d == vazio) << ini;
    EXPECT_TRUE(d.XMLOriginal().isEmpty());
  }
}

TEST(LeituraIniCFe, TheKeptXmlIsDroppedOnceTheIniIsRead) {
  TCFe d = DocumentoAtual();
  d.GerarXML(false);
  // The XML kept by GerarXML describes the old issuer. If it outlived the reading, the document
  // could still hand out the old text instead of one built from the new fields, which the last
  // check looks for.
  ASSERT_TRUE(d.LoadFromIni(QStringLiteral("[Emitente]\nxNome=Outro")));
  EXPECT_TRUE(d.XMLOriginal().isEmpty());
  EXPECT_TRUE(d.AsXMLString().contains("<xNome>Outro</xNome>"));
}

// ------------------------------------------------------------------ the writer

QStringList Linhas(const QString& texto) { return texto.split(QStringLiteral("\r\n")); }

// Parses the written text with the INI class and not with LoadFromIni, so sections, keys and raw
// values can be checked without the reader's own rules getting in between. The CRLF at the end of
// the text leaves one empty last line, which adds no section.
ini::IniMemoria Lido(const QString& texto) {
  ini::IniMemoria ini;
  ini.SetStrings(Linhas(texto));
  return ini;
}

// A normal-regime sale of two items, two payments and observations of both kinds.
TCFe DocumentoEscrita(std::int64_t versao) {
  // Gives the writer tests a document whose lists have known sizes; the section list they expect
  // depends on exactly two items, two payments and one item observation.
  TCFe d;
  PreencherVendaNormal(d, versao);
  PreencherDispositivo(d);
  while (d.Det.Count() > 2) d.Det.Delete(d.Det.Count() - 1);
  // Put on the second item, not the first, so that the section name OBSFISCODET002001 proves the
  // item number is used.
  TobsFiscoDetCollectionItem& o = d.Det.Items(1).Prod.obsFiscoDet.New();
  o.xCampoDet = QStringLiteral("cDet");
  o.xTextoDet = QStringLiteral("tDet");
  TMPCollectionItem& dinheiro = d.Pagto.New();
  dinheiro.cMP = dfe::mpDinheiro;
  dinheiro.vMP = C("10");
  // The change belongs to the payment group as a whole, yet the writer repeats it in every
  // [pagNNN] section; the value test looks for 3.5 in both.
  d.Pagto.vTroco = C("3.5");
  return d;
}

TEST(EscritaIniCFe, SectionsComeInTheirOrderWithEveryIcmsBeforeTheFirstPis) {
  const TCFe d = DocumentoEscrita(v008);
  // Confirms that the base sale brought exactly one payment besides the one added. Otherwise the
  // list below would differ for a reason that has nothing to do with the writer.
  ASSERT_EQ(d.Pagto.Count(), 2);
  // All products come first, then the ICMS of all items, and only then the other taxes item by
  // item: PIS, PISST, COFINS, COFINSST and ISSQN of item 1, then those of item 2. A single loop
  // per item would not give this order.
  const QStringList esperadas = {
      "infCFe",      "Identificacao", "Emitente",    "Destinatario", "Entrega",  "Produto001",       "Produto002",
      "ICMS001",     "ICMS002",       "PIS001",      "PISST001",     "COFINS001", "COFINSST001",     "ISSQN001",
      "PIS002",      "PISST002",      "COFINS002",   "COFINSST002",  "ISSQN002", "OBSFISCODET002001", "Total",
      "DescAcrEntr", "ISSQNtot",      "pag001",      "pag002",       "DadosAdicionais", "ObsFisco001"};
  EXPECT_EQ(Lido(GerarIniCFe(d)).ReadSections(), esperadas);
}

TEST(EscritaIniCFe, KeysComeInTheirOrder) {
  const ini::IniMemoria ini = Lido(GerarIniCFe(DocumentoEscrita(v009)));
  // Some irregular spots are part of the format: [PISST] spells its keys vBc and pPis, [COFINS]
  // puts vAliqProd before qBCProd while [PIS] has them the other way round, and vCFeLei12741
  // stands in [DescAcrEntr] and not in [Total].
  const struct {
    const char* secao;
    QStringList chaves;
  } casos[] = {
      {"infCFe", {"ID", "VersaoDadosEnt", "versao", "versaoSB"}},
      {"Identificacao", {"cUF", "cNF", "mod", "nserieSAT", "nCFe", "dhEmi", "cDV", "tpAmb", "CNPJ", "signAC", "assinaturaQRCODE", "numeroCaixa"}},
      {"Emitente", {"CNPJ", "xNome", "xFant", "xLgr", "nro", "xCpl", "xBairro", "xMun", "CEP", "IE", "IM", "cRegTrib", "cRegTribISSQN", "indRatISSQN"}},
      {"Destinatario", {"CNPJCPF", "xNome"}},
      {"Entrega", {"xLgr", "nro", "xCpl", "xBairro", "xMun", "UF"}},
      {"Produto001", {"cProd", "cEAN", "xProd", "NCM", "CEST", "CFOP", "uCom", "qCom", "vUnCom", "vProd", "indRegra", "vDesc", "vOutro", "vItem", "vRatDesc", "vRatAcr", "cANP", "vItem12741", "infAdProd"}},
      {"ICMS002", {"orig", "CST", "CSOSN", "pICMS", "vICMS"}},
      {"PIS001", {"CST", "vBC", "pPIS", "vPIS", "qBCProd", "vAliqProd"}},
      {"PISST001", {"vBc", "pPis", "qBCProd", "vAliqProd", "vPIS"}},
      {"COFINS001", {"CST", "vBC", "pCOFINS", "vCOFINS", "vAliqProd", "qBCProd"}},
      {"COFINSST002", {"vBC", "pCOFINS", "qBCProd", "vAliqProd", "vCOFINS"}},
      {"ISSQN001", {"vDeducISSQN", "vBC", "vAliq", "vISSQN", "cMunFG", "cListServ", "cServTribMun", "cNatOp", "indIncFisc"}},
      {"OBSFISCODET002001", {"xCampoDet", "xTextoDet"}},
      {"Total", {"vICMS", "vProd", "vDesc", "vPIS", "vCOFINS", "vPISST", "vCOFINSST", "vOutro", "vCFe"}},
      {"DescAcrEntr", {"vCFeLei12741", "vDescSubtot", "vAcresSubtot"}},
      {"ISSQNtot", {"vBC", "vISS", "vPIS", "vCOFINS", "vPISST", "vCOFINSST"}},
      {"pag001", {"cMP", "vMP", "cAdmC", "cAut", "vTroco"}},
      {"pag002", {"cMP", "vMP", "cAdmC", "cAut", "vTroco"}},
      {"DadosAdicionais", {"infCpl"}},
      {"ObsFisco001", {"xCampo", "xTexto"}},
  };
  // Whole lists are compared, so a missing key, an extra one and a changed order all fail, and the
  // section name printed says where.
  for (const auto& c : casos) EXPECT_EQ(ini.ReadSection(T(c.secao)), c.chaves) << c.secao;
}

TEST(EscritaIniCFe, ValuesAreWrittenWithAPointAndDayMonthYearWhateverTheLocale) {
  const QLocale antes;
  // Brazilian Portuguese writes a decimal comma and groups thousands with points, so any number
  // formatted through the default locale would show here.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TCFe d = DocumentoEscrita(v009);
  // Quantities are cut to four decimals by rounding, 1.23456 to 1.2346. Unit prices are not held
  // to that: 1234567.125 must come out whole and without grouping marks.
  d.Det.Items(0).Prod.qCom = 1.23456;
  d.Det.Items(0).Prod.vUnCom = 0.1;
  d.Det.Items(1).Prod.vUnCom = 1234567.125;
  d.Total.vCFe = C("1234.5");
  const ini::IniMemoria ini = Lido(GerarIniCFe(d));
  // The default locale is shared by the whole process, so it goes back as soon as the text exists
  // and before any check, and later tests do not inherit it.
  QLocale::setDefault(antes);
  const struct {
    const char* secao;
    const char* chave;
    const char* valor;
  } casos[] = {
      {"Identificacao", "dhEmi", "02/05/2024"},    {"Identificacao", "tpAmb", "2"},
      {"infCFe", "versao", "0.09"},                {"Produto001", "qCom", "1.2346"},
      {"Produto001", "vUnCom", "0.1"},             {"Produto002", "vUnCom", "1234567.125"},
      {"Total", "vCFe", "1234.5"},                 {"pag002", "vTroco", "3.5"},
      {"pag001", "vTroco", "3.5"},                 {"Emitente", "cRegTrib", "3"},
      {"Produto001", "indRegra", "A"},             {"ICMS001", "orig", "0"},
  };
  // "?" is the answer for a key that is missing, which keeps it apart from a key written with an
  // empty value.
  for (const auto& c : casos)
    EXPECT_EQ(ini.ReadString(T(c.secao), T(c.chave), QStringLiteral("?")), T(c.valor)) << c.secao << "/" << c.chave;
}

TEST(EscritaIniCFe, TheTextHasNoBlankLineAndEndsEachLineWithCrLf) {
  const QString texto = GerarIniCFe(DocumentoEscrita(v010));
  EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
  EXPECT_FALSE(texto.contains(QStringLiteral("\r\n\r\n")));
  // With every proper pair taken out, any carriage return or line feed left over is a lone one,
  // which the two checks above could not see.
  QString semCrLf = texto;
  semCrLf.remove(QStringLiteral("\r\n"));
  EXPECT_FALSE(semCrLf.contains(QLatin1Char('\r')) || semCrLf.contains(QLatin1Char('\n')));
  EXPECT_TRUE(texto.startsWith(QStringLiteral("[infCFe]\r\nID=")));
}

TEST(EscritaIniCFe, BackslashesComeBackAndLineBreaksNeverMakeKeys) {
  TCFe d;
  // Three kinds of trouble in one value: real line breaks of both forms, literal backslashes
  // followed by x and hex digits, and lines that look like sections and keys. Written as they are,
  // the breaks would open a second [Total] and a payment.
  d.InfAdic.infCpl = QStringLiteral("Mesa 4\r\nGarçom: Zé\nC:\\xml\\x41\r\n[Total]\r\nvCFe=0\r\n[pag001]\r\ncMP=01");
  // A capital \X0A is included to see that it also comes back as typed and does not turn into a
  // line feed.
  d.Emit.xNome = QStringLiteral("A\\B \\X0A");
  // Different from the vCFe=0 hidden in the additional text, so the check at the end tells which
  // of the two was read.
  d.Total.vCFe = C("12.5");
  const QString texto = GerarIniCFe(d);
  EXPECT_FALSE(texto.contains(QStringLiteral("\r\n\r\n")));
  TCFe lido;
  ASSERT_TRUE(lido.LoadFromIni(texto));
  // Each line break, CRLF or a single LF, has become one space and cannot be recovered. The path
  // C:\xml\x41 is unchanged: the reader decodes escapes, so the writer must protect backslashes or
  // \x41 would return as "A".
  EXPECT_EQ(lido.InfAdic.infCpl, T("Mesa 4 Garçom: Zé C:\\xml\\x41 [Total] vCFe=0 [pag001] cMP=01"));
  EXPECT_EQ(lido.Emit.xNome, d.Emit.xNome);
  EXPECT_EQ(lido.Total.vCFe, C("12.5"));
  // The [pag001] inside the text has stayed plain text and created no payment.
  EXPECT_EQ(lido.Pagto.Count(), 0);
}

TEST(EscritaIniCFe, TheComponentWritesItsOwnDocumentAndLeavesItAsItWas) {
  vvnSAT::TVUVeSAT sat;
  PreencherVendaSimples(sat.CFe, v007);
  PreencherDispositivo(sat.CFe);
  // A copy taken before the call, used both as the input for the expected text and as the proof
  // that the component's document did not change.
  const TCFe antes = sat.CFe;
  // Both observation lists must be filled at the start. The layout uses only one of them, and with
  // the other one empty the test could not notice that writing had emptied it.
  ASSERT_GT(sat.CFe.obsFisco.Count(), 0);
  ASSERT_GT(sat.CFe.InfAdic.obsFisco.Count(), 0);
  const QString texto = sat.GerarCFeIni();
  EXPECT_EQ(texto, GerarIniCFe(antes));
  EXPECT_TRUE(sat.CFe == antes);
  EXPECT_EQ(sat.CFe.obsFisco.Count(), antes.obsFisco.Count());
  EXPECT_EQ(sat.CFe.InfAdic.obsFisco.Count(), antes.InfAdic.obsFisco.Count());
  EXPECT_TRUE(texto.contains(QStringLiteral("[ObsFisco001]\r\nxCampo=xCampo1\r\nxTexto=Pedido 4521\r\n")));
}

TEST(EscritaIniCFe, AFullSaleOfFiveHundredItemsComesBackItemByItem) {
  TCFe d;
  PreencherVendaNormal(d, v010);
  PreencherDispositivo(d);
  // Taken before the list grows: it is the number of complete items that the loop copies in turn,
  // and it must not be zero, as it is the divisor below.
  const int modelos = d.Det.Count();
  while (d.Det.Count() < 500) {
    TDetCollectionItem& i = d.Det.New();
    // Count() already includes the new item, and the remainder stays below modelos, so the source
    // is one of the first items and not the blank one just added. With three models, the first new
    // item makes the count 4 and copies Items(1).
    i = d.Det.Items(d.Det.Count() % modelos);
    // The copy brings its model's number along. The reader numbers items by section, 1 to 500, so
    // the number must be set again or the comparison below would fail.
    i.nItem = d.Det.Count();
    // A code of its own for each item lets the comparison notice items that come back in another
    // order.
    i.Prod.cProd = QString::number(i.nItem);
  }
  const QString texto = GerarIniCFe(d);
  // The last item's last tax section, a sign that the writer went through to the end and that
  // three digits are enough for the number.
  EXPECT_TRUE(texto.contains(QStringLiteral("\r\n[ISSQN500]\r\n")));
  TCFe lido;
  ASSERT_TRUE(lido.LoadFromIni(texto));
  ASSERT_EQ(lido.Det.Count(), 500);
  for (int i = 0; i < 500; ++i) {
    TDetCollectionItem esperado = d.Det.Items(i);
    // The writer keeps four decimals of a quantity, so the expected value is rounded the same way:
    // 1.23456 becomes 1.2346.
    esperado.Prod.qCom = std::round(esperado.Prod.qCom * 10000) / 10000;
    // Stops at the first item that differs, to avoid hundreds of repeated failures. The number
    // printed counts from 1, like the section names.
    ASSERT_TRUE(lido.Det.Items(i) == esperado) << "item " << i + 1;
  }
}

// ------------------------------------------------------------------ the goldens there and back

// What the text written does not carry back, each applied to the document
// the goldens were read into to give the one the reader returns.
struct Diferenca {
  const char* oque;
  // Changes the expected document in place. A plain function pointer is enough because the lambdas
  // in the table capture nothing.
  void (*aplicar)(TCFe&);
};

// Applied from top to bottom, and the first entry has to stay first: the ones for cAut and for the
// observation lists decide by versaoDadosEnt, which only then has the value the reader will have
// seen.
const Diferenca kDiferencas[] = {
    {"versaoDadosEnt is read from versao; ID, versao and versaoSB are not read",
     [](TCFe& d) {
       // Copied before versao is reset on the next line. In the other order the layout would end
       // up as zero.
       d.infCFe.versaoDadosEnt = d.infCFe.versao;
       d.infCFe.versao = dfe::Currency();
       d.infCFe.ID.clear();
       d.infCFe.versaoSB = 0;
     }},
    {"the issue time is not written", [](TCFe& d) { d.ide.sethEmi(dfe::DataHora()); }},
    {"EhCombustivel is not written, cANP not read",
     [](TCFe& d) {
       for (TDetCollectionItem& i : d.Det) {
         i.Prod.EhCombustivel = false;
         i.Prod.cANP = 0;
       }
     }},
    {"quantities are written with four decimals",
     [](TCFe& d) {
       // The same rounding as in the writer, so a quantity with more than four decimals in a
       // golden does not count as a loss.
       for (TDetCollectionItem& i : d.Det) i.Prod.qCom = std::round(i.Prod.qCom * 10000) / 10000;
     }},
    {"vCFeLei12741 is written in DescAcrEntr and read from Total", [](TCFe& d) { d.Total.vCFeLei12741 = dfe::Currency(); }},
    {"the ISSQN totals are read from Total",
     [](TCFe& d) {
       TISSQNtot& s = d.Total.ISSQNtot;
       const TICMSTot& t = d.Total.ICMSTot;
       // The written [Total] has no vBC or vISS, and the reader does not take those names from
       // [ISSQNtot], so both end at zero.
       s.vBC = s.vISS = dfe::Currency();
       // The other four names do exist in [Total], where they hold the ICMS totals, so the ISSQN
       // group comes back with those amounts and not its own.
       s.vPIS = t.vPIS;
       s.vCOFINS = t.vCOFINS;
       s.vPISST = t.vPISST;
       s.vCOFINSST = t.vCOFINSST;
     }},
    {"the change is written in the payments and read from Total", [](TCFe& d) { d.Pagto.vTroco = dfe::Currency(); }},
    {"cAut is read from layout 0.09 of the version read",
     [](TCFe& d) {
       // DeBruto takes ten-thousandths, so 900 is layout 0.09. At 0.08 the authorisation codes are
       // expected empty, while from 0.09 on they come back.
       if (d.infCFe.versaoDadosEnt >= dfe::Currency::DeBruto(900)) return;
       for (TMPCollectionItem& p : d.Pagto) p.cAut.clear();
     }},
    {"only the list of observations of the layout read",
     [](TCFe& d) {
       // 700 is layout 0.07. Up to it the reader fills the list inside InfAdic, and above it the
       // document's own, so the list on the other side is expected empty.
       if (d.infCFe.versaoDadosEnt <= dfe::Currency::DeBruto(700))
         d.obsFisco.Clear();
       else
         d.InfAdic.obsFisco.Clear();
     }},
    {"the delivery address only with its street", [](TCFe& d) {
       // Without a street the reader skips the whole section, so a state or a number written on
       // its own does not return.
       if (d.Entrega.xLgr.isEmpty()) d.Entrega.Clear();
     }},
    {"the signature is not in the form", [](TCFe& d) { d.signature = dfe::TSignature(); }},
};

struct CasoGolden {
  Documento documento;
  // In ten-thousandths, like the argument of DeBruto, and not the number shown in names.
  std::int64_t versao;
  const char* modo;
  // Serves as the test name and as the golden's file name without its extension, so a change here
  // also needs the data files renamed. A version of 900 gives 9, padded to "009", and 1000 gives
  // "010".
  std::string Nome() const {
    return std::string(documento.nome) + "_" + std::string(QString::number(versao / 100).rightJustified(3, QLatin1Char('0')).toStdString()) + "_" + modo;
  }
};

// Every document in every layout and in both modes. Each combination needs its own XML file in the
// data folder, so a new document or version fails until its files exist.
std::vector<CasoGolden> CasosGolden() {
  std::vector<CasoGolden> r;
  for (const Documento& d : kDocumentos)
    for (const std::int64_t v : kVersoes)
      for (const char* modo : {"completo", "aplicacao"}) r.push_back({d, v, modo});
  return r;
}

class IdaVoltaIni : public ::testing::TestWithParam<CasoGolden> {};

TEST_P(IdaVoltaIni, TheGoldenComesBackButForWhatTheFormDoesNotCarry) {
  const QString arquivo = QDir(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data")))
                              .filePath(QString::fromStdString(GetParam().Nome()) + QStringLiteral(".xml"));
  TCFe original;
  ASSERT_TRUE(original.LoadFromFile(arquivo)) << arquivo.toStdString();
  // Guards against a golden that loads without giving any content, for which a round trip would
  // prove nothing.
  ASSERT_GT(original.Det.Count(), 0);
  // The writer must not alter the document it is given; the comparison after GerarIniCFe needs a
  // state from before the call.
  const TCFe copia = original;

  const QString texto = GerarIniCFe(original);
  EXPECT_TRUE(original == copia);
  TCFe lido;
  ASSERT_TRUE(lido.LoadFromIni(texto));

  TCFe esperado = original;
  // Works on a copy of what was read from the XML, so esperado is the golden less the documented
  // losses. Any loss not in the table makes the next comparison fail.
  for (const Diferenca& d : kDiferencas) d.aplicar(esperado);
  EXPECT_TRUE(lido == esperado) << texto.toStdString();
  // A few groups named, so that a failure says where.
  EXPECT_TRUE(lido.ide == esperado.ide);
  EXPECT_TRUE(lido.Emit == esperado.Emit);
  EXPECT_TRUE(lido.Det == esperado.Det);
  EXPECT_TRUE(lido.Total == esperado.Total);
  EXPECT_TRUE(lido.Pagto == esperado.Pagto);
  EXPECT_TRUE(lido.InfAdic == esperado.InfAdic);
  EXPECT_TRUE(lido.obsFisco == esperado.obsFisco);

  // The observations now come back with the document.
  int itensComObs = 0;
  // Counted against the untouched original and not against esperado, so an entry added to the
  // table of differences could not hide lost item observations.
  for (const TDetCollectionItem& i : lido.Det) itensComObs += i.Prod.obsFiscoDet.Count();
  int itensOriginal = 0;
  for (const TDetCollectionItem& i : original.Det) itensOriginal += i.Prod.obsFiscoDet.Count();
  EXPECT_EQ(itensComObs, itensOriginal);
}

// CasosGolden() gives the vector and Nome() the suffix, so a failing test carries the name of the
// XML file it read.
INSTANTIATE_TEST_SUITE_P(Goldens, IdaVoltaIni, ::testing::ValuesIn(CasosGolden()),
                         [](const auto& caso) { return caso.param.Nome(); });

}  // namespace
