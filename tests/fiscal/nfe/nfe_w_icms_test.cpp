// The ICMS group of an item: one table over every CST and CSOSN value under
// the layout versions, tax regimes and forcing rules that change its group,
// giving the inner group's tag, id and child tags in order. Every row whose
// group the schema of its version knows is also validated in a whole document.
#include <gtest/gtest.h>

#include <cctype>

#include "apoio_nfe_documentos.h"
#include "fiscal/nfe/TabelasImpostoNFeW.h"

using namespace vvnNFe;
using namespace kvtest;
using namespace kvtest::documentos;

namespace {

// With every value of the ICMS model set (PreencherICMSTudo), so that every block a group has shows.
enum Valores { zeros, tudo };

// One row of the table below: the inputs that choose and fill an item's ICMS group, and the group
// they must give. It stays a plain aggregate so that rows can be written as brace lists in field
// order; inserting a field in the middle shifts the meaning of the values after it.
struct CasoICMS {
  // Not just a label: usaRegra938 and usaRegra906 look for "regra 938" and "regra 906" in it to
  // turn the forcing options on, and the test name is built from it. Rewording such a row can
  // silently change what it tests.
  const char* nome;
  // The layout version times one hundred: 400 is 4.00, 310 is 3.10 and 110 is 1.10.
  int versao;
  // Decides which of the two codes below counts. Under crtSimplesNacional and crtMEI it is the
  // CSOSN, except when the CST is one that CSTMonofasico accepts; under the other regimes it is
  // the CST. The row still gives both, so the code that does not count is a filler such as cst00
  // or csosnVazio.
  TvvnCRT crt;
  dfe::TvvnCSTIcms cst;
  dfe::TvvnCSOSNIcms csosn;
  // With zeros the item keeps what AdicionarItemSimples gave it, so the row shows which tags are
  // written even without values. SN203 with zeros still has modBCST, vBCST, pICMSST and vICMSST,
  // while SN202 with every value set adds pMVAST, pRedBCST and the three FCPST tags.
  Valores valores;
  const char* tag;
  // Does not identify the group on its own: ICMS80 and ICMS90 both have N10, and the codes without
  // a group of their own share the bare N.
  const char* id;
  // The direct children exactly as written, in order and separated by one blank, because the test
  // joins the found tags with a blank and compares the whole string.
  const char* filhos;  // blank-separated
  // Only true leads to a check. A false row is not required to fail validation, its document is
  // simply not validated.
  bool valida;         // the document validates: false where the version's schema lacks the group or refuses what the rules write
  // Last change to the document or its ICMS before writing; null when the row leaves it out. It
  // runs after PreencherICMSTudo, so it can take a single value away again: "15 sem redução"
  // zeroes pRedAdRem and thereby loses both pRedAdRem and motRedAdRem.
  void (*ajustar)(TNFe&, TICMS&) = nullptr;
};

using namespace dfe;

const char* const kST = "modBCST pMVAST pRedBCST vBCST pICMSST vICMSST";
const char* const kFCPST = "vBCFCPST pFCPST vFCPST";

// Neighbouring rows often differ in one input to pin down one condition. For CST 15 a reduction of
// -1 still writes pRedAdRem and motRedAdRem, so the block depends on the value being other than
// zero, not above it. For Part90 a UFST alone is enough to bring out pBCOp as well. Codes such as
// 45 or 72 expect a group called ICMS inside the outer ICMS, with just orig and CST. A row's
// position goes into its test name, so inserting one renames the tests after it.
const CasoICMS kCasos[] = {
    // regular regime, layout 4.00, every value set
    {"00", 400, crtRegimeNormal, cst00, csosnVazio, tudo, "ICMS00", "N02", "orig CST modBC vBC pICMS vICMS pFCP vFCP", true},
    {"10", 400, crtRegimeNormal, cst10, csosnVazio, tudo, "ICMS10", "N03",
     "orig CST modBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST "
     "vICMSSTDeson motDesICMSST", true},
    {"20", 400, crtRegimeNormal, cst20, csosnVazio, tudo, "ICMS20", "N04",
     "orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP vICMSDeson motDesICMS indDeduzDeson", true},
    {"30", 400, crtRegimeNormal, cst30, csosnVazio, tudo, "ICMS30", "N05",
     "orig CST modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS indDeduzDeson", true},
    {"40", 400, crtRegimeNormal, cst40, csosnVazio, tudo, "ICMS40", "N06", "orig CST vICMSDeson motDesICMS indDeduzDeson", true},
    {"41", 400, crtRegimeNormal, cst41, csosnVazio, tudo, "ICMS40", "N06", "orig CST vICMSDeson motDesICMS indDeduzDeson", true},
    {"50", 400, crtRegimeNormal, cst50, csosnVazio, zeros, "ICMS40", "N06", "orig CST", true},
    {"51", 400, crtRegimeNormal, cst51, csosnVazio, tudo, "ICMS51", "N07",
     "orig CST modBC pRedBC cBenefRBC vBC pICMS vICMSOp pDif vICMSDif vICMS vBCFCP pFCP vFCP pFCPDif vFCPDif vFCPEfet", true},
    {"60", 400, crtRegimeNormal, cst60, csosnVazio, tudo, "ICMS60", "N08",
     "orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet vICMSEfet", true},
    {"70", 400, crtRegimeNormal, cst70, csosnVazio, tudo, "ICMS70", "N09",
     "orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST "
     "vFCPST vICMSDeson motDesICMS indDeduzDeson vICMSSTDeson motDesICMSST", true},
    {"80", 400, crtRegimeNormal, cst80, csosnVazio, tudo, "ICMS80", "N10", "orig CST", false},
    {"81", 400, crtRegimeNormal, cst81, csosnVazio, tudo, "ICMS81", "N11", "orig CST", false},
    {"90", 400, crtRegimeNormal, cst90, csosnVazio, tudo, "ICMS90", "N10",
     "orig CST modBC vBC pRedBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST "
     "vFCPST vICMSDeson motDesICMS indDeduzDeson vICMSSTDeson motDesICMSST", true},
    {"90 sem valores", 400, crtRegimeNormal, cst90, csosnVazio, zeros, "ICMS90", "N10", "orig CST", true},
    {"Part10", 400, crtRegimeNormal, cstPart10, csosnVazio, tudo, "ICMSPart", "N10a",
     "orig CST modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pBCOp UFST", true},
    {"Part90", 400, crtRegimeNormal, cstPart90, csosnVazio, tudo, "ICMSPart", "N10a",
     "orig CST modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pBCOp UFST", true},
    {"Part90 sem partilha", 400, crtRegimeNormal, cstPart90, csosnVazio, zeros, "ICMSPart", "N10a", "orig CST", false},
    {"Part90 só com a UF", 400, crtRegimeNormal, cstPart90, csosnVazio, zeros, "ICMSPart", "N10a", "orig CST pBCOp UFST", false,
     [](TNFe&, TICMS& i) { i.UFST = u8("RJ"); }},
    {"Rep41", 400, crtRegimeNormal, cstRep41, csosnVazio, tudo, "ICMSST", "N10b",
     "orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest vICMSSTDest pRedBCEfet "
     "vBCEfet pICMSEfet vICMSEfet", true},
    {"Rep41 sem valores", 400, crtRegimeNormal, cstRep41, csosnVazio, zeros, "ICMSST", "N10b",
     "orig CST vBCSTRet vICMSSTRet vBCSTDest vICMSSTDest", true},
    {"Rep41 sem valores, regra 938", 400, crtRegimeNormal, cstRep41, csosnVazio, zeros, "ICMSST", "N10b",
     "orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet vBCSTDest vICMSSTDest", true,
     [](TNFe&, TICMS&) {}},
    {"Rep60", 400, crtRegimeNormal, cstRep60, csosnVazio, zeros, "ICMSST", "N10b",
     "orig CST vBCSTRet vICMSSTRet vBCSTDest vICMSSTDest", true},
    {"02", 400, crtRegimeNormal, cst02, csosnVazio, tudo, "ICMS02", "N13", "orig CST qBCMono adRemICMS vICMSMono", true},
    {"15", 400, crtRegimeNormal, cst15, csosnVazio, tudo, "ICMS15", "N14",
     "orig CST qBCMono adRemICMS vICMSMono qBCMonoReten adRemICMSReten vICMSMonoReten pRedAdRem motRedAdRem", true},
    {"15 sem redução", 400, crtRegimeNormal, cst15, csosnVazio, tudo, "ICMS15", "N14",
     "orig CST qBCMono adRemICMS vICMSMono qBCMonoReten adRemICMSReten vICMSMonoReten", true,
     [](TNFe&, TICMS& i) { i.pRedAdRem = Currency(); }},
    {"15 redução negativa", 400, crtRegimeNormal, cst15, csosnVazio, zeros, "ICMS15", "N14",
     "orig CST qBCMono adRemICMS vICMSMono qBCMonoReten adRemICMSReten vICMSMonoReten pRedAdRem motRedAdRem", false,
     [](TNFe&, TICMS& i) { i.pRedAdRem = c(-1); }},
    {"53", 400, crtRegimeNormal, cst53, csosnVazio, tudo, "ICMS53", "N15",
     "orig CST qBCMono adRemICMS vICMSMonoOp pDif vICMSMonoDif vICMSMono", true},
    {"53 sem valores", 400, crtRegimeNormal, cst53, csosnVazio, zeros, "ICMS53", "N15", "orig CST qBCMono", true},
    {"61", 400, crtRegimeNormal, cst61, csosnVazio, tudo, "ICMS61", "N16", "orig CST qBCMonoRet adRemICMSRet vICMSMonoRet", true},
    {"61 no Simples Nacional", 400, crtSimplesNacional, cst61, csosn102, tudo, "ICMS61", "N16",
     "orig CST qBCMonoRet adRemICMSRet vICMSMonoRet", true},
    {"45", 400, crtRegimeNormal, cst45, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"vazio", 400, crtRegimeNormal, cstVazio, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"outra UF", 400, crtRegimeNormal, cstICMSOutraUF, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"SN", 400, crtRegimeNormal, cstICMSSN, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"01", 400, crtRegimeNormal, cst01, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"12", 400, crtRegimeNormal, cst12, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"13", 400, crtRegimeNormal, cst13, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"14", 400, crtRegimeNormal, cst14, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"21", 400, crtRegimeNormal, cst21, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"72", 400, crtRegimeNormal, cst72, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"73", 400, crtRegimeNormal, cst73, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"74", 400, crtRegimeNormal, cst74, csosnVazio, tudo, "ICMS", "N", "orig CST", false},
    {"excesso de receita é regime normal", 400, crtSimplesExcessoReceita, cst00, csosn102, tudo, "ICMS00", "N02",
     "orig CST modBC vBC pICMS vICMS pFCP vFCP", true},
    // the forcing rules
    {"60 sem valores", 400, crtRegimeNormal, cst60, csosnVazio, zeros, "ICMS60", "N08", "orig CST", true},
    {"60 sem valores, regra 938", 400, crtRegimeNormal, cst60, csosnVazio, zeros, "ICMS60", "N08",
     "orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet", true, [](TNFe&, TICMS&) {}},
    {"60 sem valores, regra 906 a consumidor final", 400, crtRegimeNormal, cst60, csosnVazio, zeros, "ICMS60", "N08",
     "orig CST pRedBCEfet vBCEfet pICMSEfet vICMSEfet", true, [](TNFe& d, TICMS&) { d.Ide.indFinal = cfConsumidorFinal; }},
    {"60 sem valores, regra 906 sem consumidor final", 400, crtRegimeNormal, cst60, csosnVazio, zeros, "ICMS60", "N08",
     "orig CST", true, [](TNFe& d, TICMS&) { d.Ide.indFinal = cfNao; }},
    {"51 sem modalidade", 400, crtRegimeNormal, cst51, csosnVazio, zeros, "ICMS51", "N07",
     "orig CST pRedBC vBC pICMS vICMSOp pDif vICMSDif vICMS", true, [](TNFe&, TICMS& i) { i.modBC = dbiNenhum; }},
    // layout 3.10: no FCP, no ST relief, relief without indDeduzDeson, rates with four decimals
    {"00 em 3.10", 310, crtRegimeNormal, cst00, csosnVazio, tudo, "ICMS00", "N02", "orig CST modBC vBC pICMS vICMS", true},
    {"10 em 3.10", 310, crtRegimeNormal, cst10, csosnVazio, tudo, "ICMS10", "N03",
     "orig CST modBC vBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST", true},
    {"20 em 3.10", 310, crtRegimeNormal, cst20, csosnVazio, tudo, "ICMS20", "N04",
     "orig CST modBC pRedBC vBC pICMS vICMS vICMSDeson motDesICMS", true},
    {"40 em 3.10", 310, crtRegimeNormal, cst40, csosnVazio, tudo, "ICMS40", "N06", "orig CST vICMSDeson motDesICMS", true},
    {"51 em 3.10", 310, crtRegimeNormal, cst51, csosnVazio, tudo, "ICMS51", "N07",
     "orig CST modBC pRedBC cBenefRBC vBC pICMS vICMSOp pDif vICMSDif vICMS", false},
    {"60 em 3.10", 310, crtRegimeNormal, cst60, csosnVazio, tudo, "ICMS60", "N08", "orig CST vBCSTRet vICMSSTRet", true},
    {"70 em 3.10", 310, crtRegimeNormal, cst70, csosnVazio, tudo, "ICMS70", "N09",
     "orig CST modBC pRedBC vBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vICMSDeson motDesICMS", true},
    {"90 em 3.10", 310, crtRegimeNormal, cst90, csosnVazio, tudo, "ICMS90", "N10",
     "orig CST modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vICMSDeson motDesICMS", true},
    {"Part10 em 3.10", 310, crtRegimeNormal, cstPart10, csosnVazio, tudo, "ICMSPart", "N10a",
     "orig CST modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST pBCOp UFST", true},
    {"Rep41 em 3.10", 310, crtRegimeNormal, cstRep41, csosnVazio, tudo, "ICMSST", "N10b",
     "orig CST vBCSTRet vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest vICMSSTDest pRedBCEfet vBCEfet pICMSEfet vICMSEfet",
     false},
    {"Rep41 sem valores em 3.10", 310, crtRegimeNormal, cstRep41, csosnVazio, zeros, "ICMSST", "N10b",
     "orig CST vBCSTRet vICMSSTRet vBCSTDest vICMSSTDest", true},
    {"Rep60 em 3.10", 310, crtRegimeNormal, cstRep60, csosnVazio, zeros, "ICMS60", "N10b",
     "orig CST vBCSTRet vICMSSTRet vBCSTDest vICMSSTDest", false},
    {"02 em 3.10", 310, crtRegimeNormal, cst02, csosnVazio, tudo, "ICMS02", "N13", "orig CST qBCMono adRemICMS vICMSMono", false},
    // layout 3.00: relief only for ICMS70, the 40 group's old form
    {"20 em 3.00", 300, crtRegimeNormal, cst20, csosnVazio, tudo, "ICMS20", "N04", "orig CST modBC pRedBC vBC pICMS vICMS", false},
    {"70 em 3.00", 300, crtRegimeNormal, cst70, csosnVazio, tudo, "ICMS70", "N09",
     "orig CST modBC pRedBC vBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vICMSDeson motDesICMS", false},
    {"40 em 3.00", 300, crtRegimeNormal, cst40, csosnVazio, tudo, "ICMS40", "N06", "orig CST vICMS motDesICMS", false},
    {"40 em 3.00 sem ICMS", 300, crtRegimeNormal, cst40, csosnVazio, zeros, "ICMS40", "N06", "orig CST", false},
    // layout 2.00 and older: the retained ST of ICMS60
    {"60 em 2.00", 200, crtRegimeNormal, cst60, csosnVazio, tudo, "ICMS60", "N08", "orig CST vBCSTRet vICMSSTRet", false},
    {"60 em 1.10", 110, crtRegimeNormal, cst60, csosnVazio, tudo, "ICMS60", "N08", "orig CST vBCST vICMSST", false},
    // Simples Nacional
    {"SN101", 400, crtSimplesNacional, cst00, csosn101, tudo, "ICMSSN101", "N10c", "orig CSOSN pCredSN vCredICMSSN", true},
    {"SN102", 400, crtSimplesNacional, cst00, csosn102, tudo, "ICMSSN102", "N10d", "orig CSOSN", true},
    {"SN103", 400, crtSimplesNacional, cst00, csosn103, tudo, "ICMSSN102", "N10d", "orig CSOSN", true},
    {"SN300", 400, crtSimplesNacional, cst00, csosn300, tudo, "ICMSSN102", "N10d", "orig CSOSN", true},
    {"SN400", 400, crtSimplesNacional, cst00, csosn400, tudo, "ICMSSN102", "N10d", "orig CSOSN", true},
    {"SN102 MEI sem origem", 400, crtMEI, cst00, csosn102, tudo, "ICMSSN102", "N10d", "CSOSN", false,
     [](TNFe&, TICMS& i) { i.orig = oeVazio; }},
    {"SN201", 400, crtSimplesNacional, cst00, csosn201, tudo, "ICMSSN201", "N10e",
     "orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN", true},
    {"SN202", 400, crtSimplesNacional, cst00, csosn202, tudo, "ICMSSN202", "N10f",
     "orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST", true},
    {"SN203", 400, crtSimplesNacional, cst00, csosn203, zeros, "ICMSSN202", "N10f",
     "orig CSOSN modBCST vBCST pICMSST vICMSST", true},
    {"SN500", 400, crtSimplesNacional, cst00, csosn500, tudo, "ICMSSN500", "N10g",
     "orig CSOSN vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet vICMSEfet",
     true},
    {"SN500 sem valores", 400, crtSimplesNacional, cst00, csosn500, zeros, "ICMSSN500", "N10g", "orig CSOSN", true},
    {"SN900", 400, crtSimplesNacional, cst00, csosn900, tudo, "ICMSSN900", "N10h",
     "orig CSOSN modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN "
     "vCredICMSSN", true},
    {"SN900 sem valores", 400, crtMEI, cst00, csosn900, zeros, "ICMSSN900", "N10h", "orig CSOSN", true},
    {"SN vazio", 400, crtSimplesNacional, cst00, csosnVazio, tudo, "ICMSSN", "N", "orig CSOSN", false},
    {"SN500 em 3.10", 310, crtSimplesNacional, cst00, csosn500, tudo, "ICMSSN500", "N10g", "orig CSOSN vBCSTRet vICMSSTRet", true},
    {"SN201 em 3.10", 310, crtSimplesNacional, cst00, csosn201, tudo, "ICMSSN201", "N10e",
     "orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST pCredSN vCredICMSSN", true},
};

// Reads the switch from the row's name, which is why the "regra 938" rows can carry an ajustar
// that does nothing. With the option on, CST 60 without values goes from orig and CST alone to
// also having vBCSTRet, pST, vICMSSubstituto and vICMSSTRet.
bool usaRegra938(const CasoICMS& caso) { return QByteArray(caso.nome).contains("regra 938"); }
// Same switch by name for the other option. Its two rows differ only in indFinal: with
// cfConsumidorFinal the four "Efet" tags are forced out, with cfNao none of them is, so the option
// by itself is not enough.
bool usaRegra906(const CasoICMS& caso) { return QByteArray(caso.nome).contains("regra 906"); }

// Carries no state of its own. It exists so that each row becomes a separate test with a fresh
// document, and a failing row neither stops nor affects the others.
class GruposICMS : public ::testing::TestWithParam<CasoICMS> {};

// Builds a one-item document from the row, writes it, then checks the result from three sides: the
// tags found in the XML, the tag and id in the group table, and, for rows marked valid, the alerts
// and the schema. Checking the XML and the table separately shows whether a mismatch lies in the
// table or in the writing.
TEST_P(GruposICMS, GrupoIdEFilhosEmOrdem) {
  const CasoICMS& caso = GetParam();
  TNFe doc;
  PreencherDocumentoBase(doc, caso.versao, 55);
  doc.Emit.CRT = caso.crt;
  // A reference into the item held by the document, not a copy, so the assignments below reach
  // what the writer later reads.
  TICMS& icms = AdicionarItemSimples(doc).Imposto.ICMS;
  icms.CST = caso.cst;
  icms.CSOSN = caso.csosn;
  // Has to come before ajustar, or filling in every value would overwrite the row's own
  // adjustment.
  if (caso.valores == tudo) PreencherICMSTudo(icms);
  if (caso.ajustar) caso.ajustar(doc, icms);
  Escritor e(doc);
  // The NF-e schema requires a Signature element, and this document is not signed. Having the
  // writer put the signature tag in every time lets the validation below judge the ICMS group
  // instead of stopping at a missing signature.
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  // The options must be set before GerarXml, which acts on them while writing. Rows that do not
  // name a rule keep the option as Escritor left it.
  if (usaRegra938(caso)) e.w.Opcoes.ForcarGerarTagRejeicao938 = fgtSempre;
  if (usaRegra906(caso)) e.w.Opcoes.ForcarGerarTagRejeicao906 = fgtSempre;
  // The result is not checked here because rows marked as not valid may well raise alerts; for the
  // valid ones the alert list is compared further down.
  e.w.GerarXml();
  const QString xml = e.w.Gerador.ArquivoFormatoXML;
  const QString tag = QString::fromUtf8(caso.tag);

  // Compares the whole list, so a missing inner group or a second one beside it fails, not just a
  // wrong tag.
  EXPECT_EQ(Filhos(xml, u8("ICMS")), QStringList{tag});
  // The group id the writer passes for this CST / CSOSN in this version.
  const bool monofasico = CSTMonofasico(caso.cst);
  // Repeats the choice the writer has to make, so that the table is asked for the same group. In
  // "61 no Simples Nacional" the regime points to CSOSN 102, but CST 61 is single-phase and wins,
  // giving ICMS61. crtSimplesExcessoReceita is not in the condition, so that regime goes by CST
  // like the regular one.
  const bool simples = !monofasico && (caso.crt == crtSimplesNacional || caso.crt == crtMEI);
  const GrupoICMSDef& def = simples ? GrupoICMSDoCSOSN(caso.csosn) : GrupoICMSDoCST(caso.cst, caso.versao);
  EXPECT_EQ(QString::fromUtf8(def.tag), tag);
  // Tag and id are checked apart because they do not move together: Rep60 in 3.10 has the tag
  // ICMS60 but keeps the id N10b.
  EXPECT_EQ(QString::fromUtf8(def.id), QString::fromUtf8(caso.id));
  // The inner group sits inside ICMS: cut from there, since "ICMS" also names the outer group.
  const QString interno = Grupo(Grupo(xml, u8("ICMS")).mid(6), tag);
  // The cut above drops the six characters of the outer opening tag. It matters most for rows
  // whose inner group is also called ICMS: without it Grupo would find the outer group again, and
  // the children would read "ICMS" instead of "orig CST".
  EXPECT_EQ(Filhos(interno, tag).join(QLatin1Char(' ')), QString::fromUtf8(caso.filhos));
  // The version guard goes with the choice of schema below, which knows only 4.00 and 3.10. A 3.00
  // row marked valid would otherwise be held against the 3.10 schema.
  if (caso.valida && caso.versao >= 310) {
    // The writer's own rules must agree with the schema: a document that validates but raises an
    // alert fails here.
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, QStringList());
    const QString esquema = caso.versao >= 400 ? u8("nfe_v4.00.xsd") : u8("nfe_v3.10.xsd");
    EXPECT_EQ(ErrosEsquema(xml, esquema), QStringList()) << interno.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(CSTeCSOSN, GruposICMS, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoICMS>& p) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name and requires names to be unique. Row 13, "90 sem
                           // valores", becomes 90_sem_valores_13.
                           std::string n;
                           // Goes byte by byte, so an accented letter in UTF-8 gives one
                           // underscore per byte. The cast to unsigned char is needed because
                           // isalnum is undefined for the negative values such bytes have where
                           // char is signed.
                           for (const char ch : std::string(p.param.nome))
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           // The index keeps names apart even if two rows become equal once their
                           // other characters are replaced.
                           return n + "_" + std::to_string(p.index);
                         });

// Every CST and CSOSN value has a row, and the rows' ids are those of the
// shared code tables.
TEST(TabelasICMS, CadaValorTemGrupoComOIdDaTabelaDeCodigos) {
  // Walks the enum by number, so it relies on the values from cst00 to cst74 being contiguous. A
  // value declared after cst74 would not be visited until the bound is moved.
  for (int v = cst00; v <= cst74; ++v) {
    const auto cst = static_cast<TvvnCSTIcms>(v);
    for (const int versao : {310, 400}) {
      const GrupoICMSDef& g = GrupoICMSDoCST(cst, versao);
      // The same id is expected in both versions, even where the tag changes: Rep60 is ICMSST in
      // 4.00 and ICMS60 in 3.10, with N10b in both.
      EXPECT_EQ(QString::fromUtf8(g.id), u8("N") + CSTIcmsToIdGrupo(cst)) << v;
      // An ASSERT rather than an EXPECT, since the next two lines index the first two steps and
      // would read past the end of a shorter list. On failure it leaves the whole test, including
      // the loops below.
      ASSERT_GE(g.passos.size(), 2u);
      // Each group opens with the origin and then the code. This is about the steps in the table,
      // not about what gets written: the MEI row with an empty origin shows CSOSN as its only
      // child.
      EXPECT_EQ(g.passos[0].campo, CampoICMS::orig);
      EXPECT_EQ(g.passos[1].campo, CampoICMS::CST);
    }
  }
  // Unlike the CST loop this one starts at the empty value, which has a group too, with the tag
  // ICMSSN and the id N.
  for (int v = csosnVazio; v <= csosn900; ++v) {
    const auto csosn = static_cast<TvvnCSOSNIcms>(v);
    const GrupoICMSDef& g = GrupoICMSDoCSOSN(csosn);
    EXPECT_EQ(QString::fromUtf8(g.tag), u8("ICMSSN") + CSOSNIcmsToGrupo(csosn)) << v;
    EXPECT_EQ(QString::fromUtf8(g.id), u8("N") + CSOSNIcmsToIdGrupo(csosn)) << v;
    EXPECT_EQ(g.passos[1].campo, CampoICMS::CSOSN);
  }
  // The lookups by field and block find their own rows.
  for (const CampoICMSDef& f : CamposICMS()) EXPECT_EQ(&CampoICMSDe(f.campo), &f) << f.tag;
  // Compares addresses, so the lookup must return the very row of the table. If two rows had the
  // same key, the lookup could find only one of them and the other would fail here.
  for (const BlocoICMSDef& b : BlocosICMS()) EXPECT_EQ(&BlocoICMSDe(b.bloco), &b);
}

// The values as they come out: rates by version, the forced zero, the
// shared CST codes.
TEST(TextosICMS, ValoresPorVersaoERegra) {
  // Where the table above checks which tags appear, these rows check the text inside them, so the
  // expected string is the whole inner group with no blanks or line breaks between tags.
  struct Caso {
    const char* nome;
    int versao;
    TvvnCSTIcms cst;
    // A flag of its own, since here the name is only used in the failure message.
    bool regra938;
    // May be null when the defaults set in the loop are all the row needs.
    void (*preparar)(TICMS&);
    const char* esperado;
  };
  // The decimals are the main point. A pICMS of 18 comes out as 18.0000 in 4.00 and 3.10 but as
  // 18.00 in 3.00, while pRedBC and pMVAST have two decimals even in 4.00. The internal codes must
  // also turn into the official ones: Part90 writes 90 and Rep41 writes 41.
  const Caso casos[] = {
      {"00 em 4.00 com FCP sem base", 400, cst00, false,
       [](TICMS& i) {
         i.modBC = dbiValorOperacao;
         i.vBC = c(10);
         i.pICMS = c(18);
         // Base, rate and value agree with each other: 10.00 at 18% is 1.80, and the FCP of 2% on
         // the same base is 0.20. No vBCFCP is expected, as ICMS00 carries the rate and value of
         // the FCP without a base.
         i.vICMS = c(1.8);
         i.pFCP = c(2);
         i.vFCP = c(0.2);
       },
       "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.0000</pICMS><vICMS>1.80</vICMS>"
       "<pFCP>2.0000</pFCP><vFCP>0.20</vFCP></ICMS00>"},
      {"00 em 3.10 sem FCP", 310, cst00, false,
       [](TICMS& i) {
         i.pICMS = c(18);
         // Set although 3.10 has no FCP in this group, to show that the version drops it even when
         // a value is there.
         i.pFCP = c(2);
       },
       "<ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>18.0000</pICMS><vICMS>0.00</vICMS></ICMS00>"},
      {"00 em 3.00 com duas casas", 300, cst00, false, [](TICMS& i) { i.pICMS = c(18); },
       "<ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>18.00</pICMS><vICMS>0.00</vICMS></ICMS00>"},
      {"60 forçado escreve o substituto zero", 400, cst60, true, nullptr,
       "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSubstituto>0.00</vICMSSubstituto>"
       "<vICMSSTRet>0.00</vICMSSTRet></ICMS60>"},
      {"Part90 escreve o código 90", 400, cstPart90, false, [](TICMS& i) { i.pBCOp = c(50); i.UFST = u8("MG"); },
       "<ICMSPart><orig>0</orig><CST>90</CST><pBCOp>50.0000</pBCOp><UFST>MG</UFST></ICMSPart>"},
      {"Part10: redução com duas casas em toda versão", 400, cstPart10, false, [](TICMS& i) { i.pRedBC = c(10); },
       "<ICMSPart><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC><pRedBC>10.00</pRedBC><pICMS>0.0000</pICMS>"
       "<vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMSPart>"},
      {"90: margem com duas casas", 400, cst90, false, [](TICMS& i) { i.vBCST = c(1); i.pMVAST = c(40); },
       "<ICMS90><orig>0</orig><CST>90</CST><modBCST>0</modBCST><pMVAST>40.00</pMVAST><vBCST>1.00</vBCST>"
       "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMS90>"},
      {"Rep41 escreve o código 41", 400, cstRep41, false, nullptr,
       "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet><vBCSTDest>0.00</vBCSTDest>"
       "<vICMSSTDest>0.00</vICMSSTDest></ICMSST>"},
      {"Rep60 em 3.10 é ICMS60 com código 60", 310, cstRep60, false, nullptr,
       "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet><vBCSTDest>0.00</vBCSTDest>"
       "<vICMSSTDest>0.00</vICMSSTDest></ICMS60>"},
      {"15 com redução", 400, cst15, false, [](TICMS& i) { i.pRedAdRem = c(5); i.motRedAdRem = motTranspColetivo; },
       "<ICMS15><orig>0</orig><CST>15</CST><qBCMono>0.0000</qBCMono><adRemICMS>0.0000</adRemICMS><vICMSMono>0.00</vICMSMono>"
       "<qBCMonoReten>0.0000</qBCMonoReten><adRemICMSReten>0.0000</adRemICMSReten><vICMSMonoReten>0.00</vICMSMonoReten>"
       "<pRedAdRem>5.00</pRedAdRem><motRedAdRem>1</motRedAdRem></ICMS15>"},
  };
  for (const Caso& caso : casos) {
    // A new document for each row, so that no value prepared for one case leaks into the next.
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 55);
    // Needed for the CST to count: the base document's own regime leads to the CSOSN groups, as
    // the alert test below shows by getting ICMSSN101 without setting a CRT.
    doc.Emit.CRT = crtRegimeNormal;
    TICMS& icms = AdicionarItemSimples(doc).Imposto.ICMS;
    icms.CST = caso.cst;
    // Both modalities start at the option written as 0, which is where the zeros in the expected
    // modBC and modBCST come from. The row's preparar runs afterwards and can replace them, as the
    // first case does to get 3.
    icms.modBC = dbiMargemValorAgregado;
    icms.modBCST = dbisPrecoTabelado;
    if (caso.preparar) caso.preparar(icms);
    Escritor e(doc);
    if (caso.regra938) e.w.Opcoes.ForcarGerarTagRejeicao938 = fgtSempre;
    e.w.GerarXml();
    const QString icmsXml = Grupo(e.w.Gerador.ArquivoFormatoXML, u8("ICMS"));
    // Removes the outer group's tags, six characters in front and seven behind, hence the 13. If
    // the group were not found, mid on the empty string would give an empty string and the
    // comparison would fail with the case's name.
    EXPECT_EQ(icmsXml.mid(6, icmsXml.size() - 13), QString::fromUtf8(caso.esperado)) << caso.nome;
  }
}

// The group writes what the generator's rules find: an empty origin under a
// group that requires it, the description left open by the layout.
TEST(AlertasICMS, OrigemVaziaObrigatoriaEDescricaoDoSTDestino) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  TICMS& icms = AdicionarItemSimples(doc).Imposto.ICMS;
  // No CRT is set here, because the base document's regime already selects by CSOSN.
  icms.CSOSN = csosn101;
  icms.orig = oeVazio;
  Escritor e(doc);
  // An alert makes GerarXml return false, even though the rest of the document is in order.
  EXPECT_FALSE(e.w.GerarXml());
  // The exact list shows that the empty origin raises one alert and nothing else. The text leads
  // to the field through the open tags, including the item number, followed by the field's id, its
  // name and its description.
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas,
            QStringList{u8("TAG:<det nItem=\"1\"><imposto><ICMS><ICMSSN101> ID:N11/orig(Origem da mercadoria) - Nenhum valor informado.")});

  TNFe normal;
  PreencherDocumentoBase(normal, 400, 55);
  normal.Emit.CRT = crtRegimeNormal;
  TICMS& rep = AdicionarItemSimples(normal).Imposto.ICMS;
  rep.CST = cstRep41;
  // Fourteen digits before the decimal point, one more than the 13 the NF-e layout allows for
  // money values. This provokes an alert, which is the way to get the field's description into a
  // text the test can read.
  rep.vICMSSTDest = c(12345678901234.0);
  Escritor e2(normal);
  e2.w.GerarXml();
  // Looks only for the id, name and description, so the wording of the complaint itself and any
  // other alert do not matter. The list is printed on failure to show what was raised instead.
  EXPECT_TRUE(e2.w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).contains(u8("N32/vICMSSTDest(Valor do ICMS ST da UF de destino)")))
      << e2.w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
