// The items of the CF-e writer: one det per entry of Det with its product,
// its observations for the tax office, its taxes and its additional text.
// Which ICMS, PIS and COFINS group an item gets is data (the tables below);
// each writer walks its table.
#include <array>

#include "fiscal/dfe/TextoXML.h"
#include "fiscal/dfe/Validacoes.h"
#include "fiscal/sat/CFeW.h"
#include "fiscal/sat/CFeWApoio.h"
#include "fiscal/sat/ConversaoCFe.h"

namespace vvnCFe {

using namespace dfe;
using namespace escritaCFe;

// ------------------------------------------------------------------ the tables

namespace {

// The ICMS groups of the layout: regime normal by CST, Simples Nacional by CSOSN.
struct GrupoICMSCFe {
  // Without a slash: GerarDetImpostoICMS puts it in front to close the group.
  const char* tag;
  const char* id;
  bool csosn;     // CSOSN (N10) in place of CST (N07)
  bool aliquota;  // pICMS, and in full mode vICMS
};
// Two of the four groups carry a rate, ICMS00 and ICMSSN900; the other two hold just the origin
// and the code.
constexpr GrupoICMSCFe kICMS00{"ICMS00", "N02", false, true};
constexpr GrupoICMSCFe kICMS40{"ICMS40", "N03", false, false};
constexpr GrupoICMSCFe kICMSSN102{"ICMSSN102", "N04", true, false};
constexpr GrupoICMSCFe kICMSSN900{"ICMSSN900", "N05", true, true};

// One row of the tables below. Several codes share a group, so the row points at its constant
// instead of repeating it.
struct CodigoGrupoICMS {
  const char* codigo;
  const GrupoICMSCFe* grupo;
};
// The group's name does not repeat the code: an item with CST 20 is written in the group ICMS00
// with 20 as its CST. A code without a row here, such as 10, gets no group and raises the alert in
// GerarDetImpostoICMS.
constexpr CodigoGrupoICMS kGrupoDoCST[] = {
    {"00", &kICMS00}, {"20", &kICMS00}, {"90", &kICMS00}, {"01", &kICMS00}, {"12", &kICMS00}, {"13", &kICMS00},
    {"14", &kICMS00}, {"21", &kICMS00}, {"72", &kICMS00}, {"73", &kICMS00}, {"74", &kICMS00}, {"30", &kICMS40},
    {"40", &kICMS40}, {"41", &kICMS40}, {"50", &kICMS40}, {"60", &kICMS40}, {"61", &kICMS40}};
// Only 900 leads to a group with a rate. A code outside the table, such as 101, ends in the same
// alert as an unlisted CST.
constexpr CodigoGrupoICMS kGrupoDoCSOSN[] = {
    {"102", &kICMSSN102}, {"300", &kICMSSN102}, {"400", &kICMSSN102}, {"500", &kICMSSN102}, {"900", &kICMSSN900}};

// The group of a code; none (the ICMS group stays empty) for any other.
template <std::size_t N>
const GrupoICMSCFe* grupoDoCodigo(const QString& codigo, const CodigoGrupoICMS (&tabela)[N]) {
  // Codes are compared as text, so the leading zero matters: "01" is found, "1" is not. The size
  // comes from the array itself, so a table can grow without a change here.
  for (const CodigoGrupoICMS& linha : tabela)
    if (codigo == QLatin1String(linha.codigo)) return linha.grupo;
  // The caller has to test for null before it uses the group.
  return nullptr;
}

// The order of the names is an index: subgrupos and idsSubgrupos are read by the number of the
// enumerator. Aliquota is 0 and gives PISAliq with Q02, Outras is 4 and gives PISOutr with Q06.
// Moving or adding a name here calls for the same change in both lists of kPIS and of kCOFINS.
enum class FormaPISCOFINS : std::uint8_t { Aliquota, Quantidade, NaoTributado, Simples, Outras };
struct FaixaCST {
  // Both ends are included: the range 6 to 9 takes the codes 06, 07, 08 and 09. Numbers that no
  // range holds, such as 0 or 10 to 48, have no shape, and the tax's group then stays without a
  // subgroup.
  int de, ate;
  FormaPISCOFINS forma;
};
// By the number of the CST; 50 and above is the group of other operations.
constexpr FaixaCST kFormaDoCST[] = {
    {1, 2, FormaPISCOFINS::Aliquota},     {3, 3, FormaPISCOFINS::Quantidade}, {4, 4, FormaPISCOFINS::NaoTributado},
    {5, 5, FormaPISCOFINS::Aliquota},     {6, 9, FormaPISCOFINS::NaoTributado}, {49, 49, FormaPISCOFINS::Simples},
    {50, 99, FormaPISCOFINS::Outras}};

}  // namespace

// PIS and COFINS: the same choice and shape under their own tags and ids.
struct DescritorPISCOFINSCFe {
  const char* grupo;                        // PIS
  const char* id;                           // Q01
  std::array<const char*, 5> subgrupos;     // by FormaPISCOFINS: PISAliq ...
  std::array<const char*, 5> idsSubgrupos;  // Q02 ...
  const char* idCST;                        // Q07
  const char* idVBC;                        // Q08
  const char* tagAliquota;                  // pPIS, Q09
  const char* idAliquota;
  const char* tagValor;  // vPIS, Q10
  const char* idValor;
  // These two rows take the place of vBC and the rate when the tax is charged by quantity.
  const char* idQBCProd;    // Q11
  const char* idVAliqProd;  // Q12
  // This minimum and the next each serve a single form, CST 01, 02 and 05 for the rate and CST 03
  // for the quantity. The group of other operations uses fixed minimums in the writer instead.
  std::int16_t minValorAliquota;     // the value's minimum size in the rate form
  std::int16_t minQBCProdQuantidade;  // qBCProd's minimum size in the quantity form
  // Text of the alert on an item of the group of other operations that carries both a rate basis
  // and a quantity basis; the description below names the group in it.
  const char* alertaOutras;
  const char* descricaoOutras;
};
// GerarDetImposto fills this by position, so the order of the members is part of the contract.
// Four-decimal money and quantities share the type Currency: swapping two of these members would
// still compile and would write the values under each other's tags.
struct ValoresPISCOFINSCFe {
  QString CST;
  Currency vBC, aliquota, valor, qBCProd, vAliqProd;
};

// The tax substitution groups have neither CST nor subgroups, so there is no form to look up:
// GerarDetImpostoPISCOFINSST picks the rows from the values alone.
struct DescritorPISCOFINSSTCFe {
  const char* grupo;  // PISST, R01
  const char* id;
  const char* idVBC;        // R02
  const char* tagAliquota;  // pPIS, R03
  const char* idAliquota;
  const char* idQBCProd;    // R04
  const char* idVAliqProd;  // R05
  const char* tagValor;     // vPIS, R06
  const char* idValor;
  // One minimum for both quantity rows, 5 for PISST and 4 for COFINSST.
  std::int16_t minQuantidades;  // qBCProd and vAliqProd
  std::int16_t minValor;
  std::int16_t ocorrenciaValor;  // PISST writes its value also when 0, COFINSST leaves it out
};
// Also filled by position, but in another order than ValoresPISCOFINSCFe: valor comes last here
// and directly after the rate there.
struct ValoresPISCOFINSSTCFe {
  Currency vBC, aliquota, qBCProd, vAliqProd, valor;
};

namespace {

// The entries follow the order of the members, so a member inserted in the middle of the
// descriptor shifts every entry after it. The two numbers are minValorAliquota and
// minQBCProdQuantidade.
constexpr DescritorPISCOFINSCFe kPIS{
    "PIS", "Q01", {"PISAliq", "PISQtde", "PISNT", "PISSN", "PISOutr"}, {"Q02", "Q03", "Q04", "Q05", "Q06"},
    "Q07", "Q08", "pPIS", "Q09", "vPIS", "Q10", "Q11", "Q12", 1, 1,
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo PIS outras operações"};
// Differs from PIS in more than names and ids: the two minimum sizes are 3 and 5 instead of 1 and
// 1.
constexpr DescritorPISCOFINSCFe kCOFINS{
    "COFINS", "S01", {"COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSSN", "COFINSOutr"},
    {"S02", "S03", "S04", "S05", "S06"}, "S07", "S08", "pCOFINS", "S09", "vCOFINS", "S10", "S11", "S12", 3, 5,
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "Grupo COFINS outras operações"};
// The three numbers are minQuantidades, minValor and ocorrenciaValor, in this order.
constexpr DescritorPISCOFINSSTCFe kPISST{"PISST", "R01", "R02", "pPIS", "R03", "R04", "R05", "vPIS", "R06", 5, 3, 1};
constexpr DescritorPISCOFINSSTCFe kCOFINSST{"COFINSST", "T01", "T02", "pCOFINS", "T03", "T04", "T05", "vCOFINS", "T06", 4, 1, 0};

// The table texts are UTF-8 and some have accents, such as "não podem ser informadas"; reading
// them as Latin-1 would garble the alerts.
QString t(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// ------------------------------------------------------------------ det, prod

void TCFeW::GerarDet() {
  TGerador& g = Gerador;
  // The reference must not be const or a copy: GerarDetProd stores indRegra in the item, and the
  // document is meant to keep it.
  for (TDetCollectionItem& item : CFe.Det) {
    // The number is the one the document holds; items are not renumbered by their position in the
    // list.
    g.wGrupo(QStringLiteral("det nItem=\"") + QString::number(item.nItem) + QLatin1Char('"'), QStringLiteral("H01"));
    GerarDetProd(item);
    GerarDetImposto(item);
    g.wCampo(tcStr, QStringLiteral("V01"), QStringLiteral("infAdProd"), 1, 500, 0, item.infAdProd, QStringLiteral("Informações adicionais do produto"));
    g.wGrupo(QStringLiteral("/det"));
  }
  // The count is checked after the loop, so with 501 items all of them have been written and the
  // alert only reports it.
  AlertaLista(QStringLiteral("H02"), QStringLiteral("nItem"), CFe.Det.Count(), 500);
}

void TCFeW::GerarDetProd(TDetCollectionItem& item) {
  TGerador& g = Gerador;
  TProd& p = item.Prod;
  // The rule follows the item's kind, whatever the filler put there.
  p.indRegra = p.EhCombustivel ? irTruncamento : irArredondamento;
  // Layout 0.10 changes three rows of the product: cEAN and NCM become required, and cANP is
  // added.
  const bool desde010 = VersaoDesde(kVersao010);
  // From 0.10 on, a product without a code is written as "SEM GTIN", whose eight characters just
  // meet the row's minimum of 8. The text goes into a local variable, so the document keeps its
  // blank cEAN.
  const QString cEAN = desde010 && emBranco(p.cEAN) ? QStringLiteral("SEM GTIN") : p.cEAN;

  g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
  g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, p.cProd, QStringLiteral("Código do produto"));
  g.wCampo(tcStr, QStringLiteral("I03"), QStringLiteral("cEAN"), 8, 14, desde010 ? 1 : 0, cEAN, QStringLiteral("GTIN do produto"));
  g.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, p.xProd, QStringLiteral("Descrição do produto"));
  g.wCampo(tcStr, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, desde010 ? 1 : 0, p.NCM, QStringLiteral("Código NCM"));
  g.wCampo(tcStr, QStringLiteral("I05w"), QStringLiteral("CEST"), 7, 7, se(VersaoDesde(kVersao008), 0), p.CEST, QStringLiteral("Código CEST"));
  // Punctuation is dropped first: "5.102" is written as 5102.
  g.wCampo(tcEsp, QStringLiteral("I06"), QStringLiteral("CFOP"), 4, 4, 1, digitos(p.CFOP), QStringLiteral("CFOP"));
  g.wCampo(tcStr, QStringLiteral("I07"), QStringLiteral("uCom"), 1, 6, 1, p.uCom, QStringLiteral("Unidade comercial"));
  g.wCampo(tcDe4, QStringLiteral("I08"), QStringLiteral("qCom"), 5, 15, 1, p.qCom, QStringLiteral("Quantidade comercial"));
  // Fuel is priced with three decimals and other goods with two, so 5.899 keeps its last digit
  // only when EhCombustivel is set. The same flag chose truncation as the calculation rule above.
  g.wCampo(p.EhCombustivel ? tcDe3 : tcDe2, QStringLiteral("I09"), QStringLiteral("vUnCom"), 3, 15, 1, p.vUnCom, QStringLiteral("Valor unitário"));
  // Full mode requires vProd and vItem and treats vRatDesc and vRatAcr as optional; application
  // mode skips all four, as the device computes them. vDesc and vOutro between them come from the
  // point of sale and are written in both modes.
  g.wCampo(tcDe2, QStringLiteral("I10"), QStringLiteral("vProd"), 3, 15, Completo(1), p.vProd, QStringLiteral("Valor bruto do produto"));
  g.wCampo(tcStr, QStringLiteral("I11"), QStringLiteral("indRegra"), 1, 1, 1, indRegraToStr(p.indRegra), QStringLiteral("Regra de cálculo"));
  g.wCampo(tcDe2, QStringLiteral("I12"), QStringLiteral("vDesc"), 3, 15, 0, p.vDesc, QStringLiteral("Valor do desconto"));
  g.wCampo(tcDe2, QStringLiteral("I13"), QStringLiteral("vOutro"), 3, 15, 0, p.vOutro, QStringLiteral("Outras despesas acessórias"));
  g.wCampo(tcDe2, QStringLiteral("I14"), QStringLiteral("vItem"), 3, 15, Completo(1), p.vItem, QStringLiteral("Valor líquido do item"));
  g.wCampo(tcDe2, QStringLiteral("I15"), QStringLiteral("vRatDesc"), 3, 15, Completo(0), p.vRatDesc, QStringLiteral("Rateio do desconto sobre o subtotal"));
  g.wCampo(tcDe2, QStringLiteral("I16"), QStringLiteral("vRatAcr"), 3, 15, Completo(0), p.vRatAcr, QStringLiteral("Rateio do acréscimo sobre o subtotal"));
  // The call stands here because the layout places the observations, I18 and I19, inside prod and
  // ahead of cANP, I20.
  GerarDetObsFiscoDet(p);
  g.wCampo(tcInt64, QStringLiteral("I20"), QStringLiteral("cANP"), 9, 9, se(desde010, 0), p.cANP, QStringLiteral("Código ANP do combustível"));
  g.wGrupo(QStringLiteral("/prod"));
}

// There is no enclosing group for the list, so an item without observations writes nothing here.
void TCFeW::GerarDetObsFiscoDet(const TProd& p) {
  TGerador& g = Gerador;
  for (const TobsFiscoDetCollectionItem& obs : p.obsFiscoDet) {
    // The field name goes as given; only the characters XML reserves are escaped.
    g.wGrupo(QStringLiteral("obsFiscoDet xCampoDet=\"") + EscaparXML(obs.xCampoDet) + QLatin1Char('"'), QStringLiteral("I18"));
    g.wCampo(tcStr, QStringLiteral("I19"), QStringLiteral("xTextoDet"), 1, 60, 1, obs.xTextoDet, QStringLiteral("Conteúdo do campo"));
    g.wGrupo(QStringLiteral("/obsFiscoDet"));
  }
}

// ------------------------------------------------------------------ imposto

void TCFeW::GerarDetImposto(const TDetCollectionItem& item) {
  TGerador& g = Gerador;
  const TImposto& i = item.Imposto;
  g.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
  g.wCampo(tcDe2, QStringLiteral("M02"), QStringLiteral("vItem12741"), 3, 15, 0, i.vItem12741, QStringLiteral("Tributos aproximados do item"));
  // cNatOp alone decides whether the item is goods or a service. Above 0 it is a service and its
  // ICMS fields are ignored, even when filled; at 0 or below it gets ICMS. The two groups exclude
  // each other in an item.
  if (i.ISSQN.cNatOp <= 0) GerarDetImpostoICMS(i.ICMS, item.nItem);
  else GerarDetImpostoISSQN(i.ISSQN);
  // PIS and COFINS follow for goods and services alike. The values in braces match the members of
  // the Valores structures by position, which is where a mix-up would go unnoticed.
  GerarDetImpostoPISCOFINS(kPIS, {CstPisToStr(i.PIS.CST), i.PIS.vBC, i.PIS.pPIS, i.PIS.vPIS, i.PIS.qBCProd, i.PIS.vAliqProd});
  GerarDetImpostoPISCOFINSST(kPISST, {i.PISST.vBc, i.PISST.pPis, i.PISST.qBCProd, i.PISST.vAliqProd, i.PISST.vPIS});
  GerarDetImpostoPISCOFINS(kCOFINS, {CstCofinsToStr(i.COFINS.CST), i.COFINS.vBC, i.COFINS.pCOFINS, i.COFINS.vCOFINS,
                                     i.COFINS.qBCProd, i.COFINS.vAliqProd});
  GerarDetImpostoPISCOFINSST(kCOFINSST, {i.COFINSST.vBC, i.COFINSST.pCOFINS, i.COFINSST.qBCProd,
                                         i.COFINSST.vAliqProd, i.COFINSST.vCOFINS});
  g.wGrupo(QStringLiteral("/imposto"));
}

void TCFeW::GerarDetImpostoICMS(const TICMS& icms, int nItem) {
  TGerador& g = Gerador;
  // The issuer's regime picks the table, not the item: when an item has both CST and CSOSN filled,
  // only the one of the regime is looked up and written.
  const bool simples = CFe.Emit.cRegTrib == RTSimplesNacional;
  const GrupoICMSCFe* grupo = simples ? grupoDoCodigo(CSOSNIcmsToStr(icms.CSOSN), kGrupoDoCSOSN)
                                      : grupoDoCodigo(CSTIcmsCFeToStr(icms.CST), kGrupoDoCST);
  g.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
  // A code the layout has no group for leaves ICMS empty, which the device
  // refuses: said here, so the sale is refused before it reaches the device.
  if (!grupo) {
    // The message names the item, because the row's id and tag are the same for every item and
    // would not tell which one to correct.
    const QString codigo = simples ? CSOSNIcmsToStr(icms.CSOSN) : CSTIcmsCFeToStr(icms.CST);
    g.wAlerta(simples ? QStringLiteral("N10") : QStringLiteral("N07"),
              simples ? QStringLiteral("CSOSN") : QStringLiteral("CST"),
              simples ? QStringLiteral("Código de situação da operação no Simples Nacional")
                      : QStringLiteral("Tributação do ICMS"),
              QStringLiteral("Item %1: o código \"%2\" não tem grupo de ICMS no CF-e").arg(nItem).arg(codigo));
  }
  if (grupo) {
    g.wGrupo(t(grupo->tag), t(grupo->id));
    g.wCampo(tcStr, QStringLiteral("N06"), QStringLiteral("Orig"), 1, 1, 1, OrigemMercadoriaToStr(icms.orig), QStringLiteral("Origem da mercadoria"));
    if (grupo->csosn)
      g.wCampo(tcStr, QStringLiteral("N10"), QStringLiteral("CSOSN"), 3, 3, 1, CSOSNIcmsToStr(icms.CSOSN), QStringLiteral("Código de situação da operação no Simples Nacional"));
    else
      g.wCampo(tcStr, QStringLiteral("N07"), QStringLiteral("CST"), 2, 2, 1, CSTIcmsCFeToStr(icms.CST), QStringLiteral("Tributação do ICMS"));
    // The group decides on these rows, not the value: CST 20 with a rate of 0 still writes pICMS,
    // while CST 40 leaves out a rate of 18 that was filled in.
    if (grupo->aliquota) {
      g.wCampo(tcDe2, QStringLiteral("N08"), QStringLiteral("pICMS"), 3, 5, 1, icms.pICMS, QStringLiteral("Alíquota efetiva do ICMS"));
      g.wCampo(tcDe2, QStringLiteral("N09"), QStringLiteral("vICMS"), 3, 15, Completo(1), icms.vICMS, QStringLiteral("Valor do ICMS"));
    }
    g.wGrupo(QLatin1Char('/') + t(grupo->tag));
  }
  g.wGrupo(QStringLiteral("/ICMS"));
}

void TCFeW::GerarDetImpostoPISCOFINS(const DescritorPISCOFINSCFe& d, const ValoresPISCOFINSCFe& v) {
  TGerador& g = Gerador;
  // "01" becomes 1. A text that is no number becomes 0, which no range holds, so it is treated
  // like an unlisted code.
  const int numero = v.CST.toInt();
  // Only a starting value: forma is not used unless a range was found.
  FormaPISCOFINS forma = FormaPISCOFINS::NaoTributado;
  bool achou = false;
  // The ranges do not overlap, so at most one matches and the loop needs no early exit. A new
  // range has to keep it so, or the last match would win.
  for (const FaixaCST& f : kFormaDoCST) {
    if (numero >= f.de && numero <= f.ate) {
      forma = f.forma;
      achou = true;
    }
  }
  g.wGrupo(t(d.grupo), t(d.id));
  if (achou) {
    const auto k = static_cast<std::size_t>(forma);
    const QString subgrupo = t(d.subgrupos[k]);
    const QString idSubgrupo = t(d.idsSubgrupos[k]);
    // One of the two above zero is enough. somaPositiva also answers for values whose sum would
    // overflow, which a document read from a file may carry.
    const bool porQuantidade = somaPositiva(v.vAliqProd, v.qBCProd);
    // With vBC 100.00, a rate of 1.65 and qBCProd 2, both sums are positive and the alert is
    // raised; the quantity then takes precedence, and vBC and the rate are left out of the XML.
    if (forma == FormaPISCOFINS::Outras && somaPositiva(v.aliquota, v.vBC) && porQuantidade)
      g.wAlerta(idSubgrupo, subgrupo, t(d.descricaoOutras), t(d.alertaOutras));

    g.wGrupo(subgrupo, idSubgrupo);
    g.wCampo(tcStr, t(d.idCST), QStringLiteral("CST"), 2, 2, 1, v.CST, QStringLiteral("Código de situação tributária"));
    // Other operations, CST 50 to 99, take one of the two forms: quantity when porQuantidade is
    // true, rate otherwise, so all zeros give the rate rows with zeros. For the untaxed codes and
    // CST 49 both flags are false, and the subgroup holds the CST alone.
    const bool aliquota = forma == FormaPISCOFINS::Aliquota || (forma == FormaPISCOFINS::Outras && !porQuantidade);
    const bool quantidade = forma == FormaPISCOFINS::Quantidade || (forma == FormaPISCOFINS::Outras && porQuantidade);
    if (aliquota) {
      g.wCampo(tcDe2, t(d.idVBC), QStringLiteral("vBC"), 3, 15, 1, v.vBC, QStringLiteral("Base de cálculo"));
      g.wCampo(tcDe4, t(d.idAliquota), t(d.tagAliquota), 5, 5, 1, v.aliquota, QStringLiteral("Alíquota"));
    }
    if (quantidade) {
      // For CST 03 the minimum comes from the table, 1 for PIS and 5 for COFINS; other operations
      // use 5 for both taxes.
      const std::int16_t minQBC = forma == FormaPISCOFINS::Quantidade ? d.minQBCProdQuantidade : 5;
      g.wCampo(tcDe4, t(d.idQBCProd), QStringLiteral("qBCProd"), minQBC, 16, 1, v.qBCProd, QStringLiteral("Quantidade vendida"));
      g.wCampo(tcDe4, t(d.idVAliqProd), QStringLiteral("vAliqProd"), 5, 15, 1, v.vAliqProd, QStringLiteral("Alíquota em valor"));
    }
    if (aliquota || quantidade) {
      // The table's minimum applies to the rate form only, 1 for PIS and 3 for COFINS. In the
      // other forms it is 3.
      const std::int16_t minValor = forma == FormaPISCOFINS::Aliquota ? d.minValorAliquota : 3;
      g.wCampo(tcDe2, t(d.idValor), t(d.tagValor), minValor, 15, Completo(1), v.valor, QStringLiteral("Valor"));
    }
    g.wGrupo(QLatin1Char('/') + subgrupo);
  }
  g.wGrupo(QLatin1Char('/') + t(d.grupo));
}

void TCFeW::GerarDetImpostoPISCOFINSST(const DescritorPISCOFINSSTCFe& d, const ValoresPISCOFINSSTCFe& v) {
  // Substitution is the exception among items, so the group is written only when one of its five
  // values is above zero. The return comes before the group is opened.
  if (!(positivo(v.vBC) || positivo(v.aliquota) || positivo(v.qBCProd) || positivo(v.vAliqProd) || positivo(v.valor)))
    return;
  TGerador& g = Gerador;
  g.wGrupo(t(d.grupo), t(d.id));
  // The values choose the rows: with qBCProd 2 and vAliqProd 0 the sum is positive, so the
  // quantity rows are written and vBC and the rate are not.
  if (!somaPositiva(v.vAliqProd, v.qBCProd)) {
    g.wCampo(tcDe2, t(d.idVBC), QStringLiteral("vBC"), 3, 15, 0, v.vBC, QStringLiteral("Base de cálculo"));
    g.wCampo(tcDe4, t(d.idAliquota), t(d.tagAliquota), 5, 5, 0, v.aliquota, QStringLiteral("Alíquota"));
  } else {
    g.wCampo(tcDe4, t(d.idQBCProd), QStringLiteral("qBCProd"), d.minQuantidades, 16, 0, v.qBCProd, QStringLiteral("Quantidade vendida"));
    g.wCampo(tcDe4, t(d.idVAliqProd), QStringLiteral("vAliqProd"), d.minQuantidades, 15, 0, v.vAliqProd, QStringLiteral("Alíquota em valor"));
  }
  // Application mode skips the value for both taxes. In full mode a value of zero is written for
  // PISST, whose occurrence is 1, and left out for COFINSST, whose occurrence is 0.
  g.wCampo(tcDe2, t(d.idValor), t(d.tagValor), d.minValor, 15, Completo(d.ocorrenciaValor), v.valor, QStringLiteral("Valor"));
  g.wGrupo(QLatin1Char('/') + t(d.grupo));
}

void TCFeW::GerarDetImpostoISSQN(const TISSQN& s) {
  // GerarDetImposto already calls this with cNatOp above 0, so in practice the four amounts
  // decide. When none is above zero, the item gets neither ISSQN nor ICMS.
  if (!(s.cNatOp > 0 && (positivo(s.vDeducISSQN) || positivo(s.vBC) || positivo(s.vAliq) || positivo(s.vISSQN))))
    return;
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
  g.wCampo(tcDe2, QStringLiteral("U02"), QStringLiteral("vDeducISSQN"), 3, 15, 1, s.vDeducISSQN, QStringLiteral("Valor das deduções"));
  // vBC and vISSQN are left to the device in application mode; the deductions and the rate have to
  // come from the point of sale and are required in both modes.
  g.wCampo(tcDe2, QStringLiteral("U03"), QStringLiteral("vBC"), 3, 15, Completo(1), s.vBC, QStringLiteral("Base de cálculo do ISSQN"));
  g.wCampo(tcDe2, QStringLiteral("U04"), QStringLiteral("vAliq"), 5, 5, 1, s.vAliq, QStringLiteral("Alíquota do ISSQN"));
  g.wCampo(tcDe2, QStringLiteral("U05"), QStringLiteral("vISSQN"), 3, 15, Completo(1), s.vISSQN, QStringLiteral("Valor do ISSQN"));
  g.wCampo(tcInt, QStringLiteral("U06"), QStringLiteral("cMunFG"), 7, 7, 0, s.cMunFG, QStringLiteral("Município do fato gerador"));
  // 0 stands for no municipality given, which the optional row allows, so only a filled code is
  // checked.
  if (s.cMunFG != 0 && !ValidarMunicipio(s.cMunFG))
    g.wAlerta(QStringLiteral("U06"), QStringLiteral("cMunFG"), QStringLiteral("Município do fato gerador"), kConteudoInvalido);
  g.wCampo(tcStr, QStringLiteral("U07"), QStringLiteral("cListServ"), 5, 5, 0, s.cListServ, QStringLiteral("Item da lista de serviços"));
  // Checked only on request, as the option is off by default. The list is searched by number, so
  // "14.01" is looked up as 1401; a blank item is not checked.
  if (Opcoes.ValidarListaServicos && !emBranco(s.cListServ) &&
      !ValidarItemListaServicos(digitos(s.cListServ).toInt()))
    g.wAlerta(QStringLiteral("U07"), QStringLiteral("cListServ"), QStringLiteral("Item da lista de serviços"), kConteudoInvalido);
  g.wCampo(tcStr, QStringLiteral("U08"), QStringLiteral("cServTribMun"), 20, 20, 0, s.cServTribMun, QStringLiteral("Código de tributação municipal"));
  g.wCampo(tcInt, QStringLiteral("U09"), QStringLiteral("cNatOp"), 2, 2, 1, s.cNatOp, QStringLiteral("Natureza da operação"));
  g.wCampo(tcStr, QStringLiteral("U10"), QStringLiteral("indIncFisc"), 1, 1, 1, indIncentivoToStr(s.indIncFisc), QStringLiteral("Incentivo fiscal"));
  g.wGrupo(QStringLiteral("/ISSQN"));
}

}  // namespace vvnCFe
