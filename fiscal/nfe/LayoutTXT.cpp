/*
 * Generates the text layout of the invoice form for four versions and reads a filled-in form
 * against that same layout. Two static tables hold the record templates, each row marked with the
 * versions it serves. MontarLayoutTXT picks table and version and montar joins the matching rows
 * into one upper-case text. LerFormularioTXT takes the version from the form's second line, has
 * camposPorRegistro turn the generated layout into a list of tags per record name, and pairs each
 * value with its tag by position. Writer and reader thus share the tables, and a changed row
 * alters both. A form that does not fit is refused with its line number.
 */
#include "fiscal/nfe/LayoutTXT.h"

#include <QHash>

#include <cstdint>
#include <stdexcept>
#include <iterator>

namespace vvnNFe {
namespace {

// Versions a template belongs to.
enum : std::uint8_t { V110 = 1, V200 = 2, V310 = 4, V400 = 8 };

// One row is one line of the generated layout. A template shared by several versions needs one row
// with their bits combined; as soon as a field differs, each variant needs its own row. The "O"
// record shows this: 3.10 starts with ClEnq and 4.00 has no such field, so there are two rows.
// Adding or removing a placeholder also changes how many values LerFormularioTXT demands, so forms
// written for the old row are then refused.
struct Registro {
  // A bit set of the V constants: V110 | V200 is 3, so the row is found under either version.
  std::uint8_t versoes;
  // The id is not unique and need not equal the record name: "C01" produces the records C, C02 and
  // C02a. The reader discards it and looks records up by name alone. It must stay plain ASCII,
  // because montar converts it as Latin-1.
  const char* id;      // layout id of the group that produces the record
  // Bars separate the parts, and the first part is the record name. A part ending in "¨" is a
  // field the reader expects; parts without that mark, such as the version number and ^id^ in the
  // A row, yield no tag. The mark is not ASCII, which is why this text is converted as UTF-8 and
  // not as Latin-1 like the id.
  const char* modelo;  // record name and placeholders, as written before upper-casing
};

// The first two layouts, 1.10 and 2.00, in their order.
constexpr Registro kLayoutAntigo[] = {
    {V110 | V200, "B01", "NOTA FISCAL|1"},
    {V110, "B01", "A|1.10|^id^"},
    {V200, "B01", "A|2.00|^id^"},
    {V110, "B01", "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|tpNF¨|cMunFG¨|TpImp¨|TpEmis¨|CDV¨|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨"},
    {V200, "B01", "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|hSaiEnt¨|tpNF¨|cMunFG¨|TpImp¨|TpEmis¨|CDV¨|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨|dhCont¨|xJust¨"},
    {V110 | V200, "B12a", "B13|refNFe¨"},
    {V110 | V200, "B14", "B14|cUF¨|AAMM¨|CNPJ¨|mod¨|serie¨|nNF¨"},
    {V200, "B20a", "B20a|cUF¨|AAMM¨|IE¨|mod¨|serie¨|nNF¨"},
    {V200, "B20d", "B20d|CNPJ¨"},
    {V200, "B20e", "B20e|CPF¨"},
    {V200, "B20i", "B20i|refCTe¨"},
    {V200, "B20j", "B20j|mod¨|nECF¨|nCOO¨"},
    {V110, "C01", "C|XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨"},
    {V200, "C01", "C|XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨|CRT¨"},
    {V110 | V200, "C01", "C02|CNPJ¨"},
    {V110 | V200, "C01", "C02a|CPF¨"},
    {V110 | V200, "C05", "C05|XLgr¨|Nro¨|xCpl¨|xBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"},
    {V110 | V200, "D01", "D|CNPJ¨|xOrgao¨|matr¨|xAgente¨|fone¨|UF¨|nDAR¨|dEmi¨|vDAR¨|repEmi¨|dPag¨"},
    {V110, "E01", "E|XNome¨|IE¨|ISUF¨"},
    {V200, "E01", "E|XNome¨|IE¨|ISUF¨|EMAIL¨"},
    {V110 | V200, "E01", "E02|CNPJ¨"},
    {V110 | V200, "E01", "E03|CPF¨"},
    {V110 | V200, "E05", "E05|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"},
    {V110, "F01", "F|CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {V200, "F01", "F|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {V200, "F01", "F02|CNPJ¨"},
    {V200, "F01", "F02a|CPF¨"},
    {V110, "G01", "G|CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {V200, "G01", "G|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {V200, "G01", "G02|CNPJ¨"},
    {V200, "G01", "G02a|CPF¨"},
    {V110 | V200, "H01", "H|NItem¨|InfAdProd¨"},
    {V110, "I01", "I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|Genero¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨"},
    {V200, "I01", "I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨"},
    {V110 | V200, "I18", "I18|NDI¨|DDI¨|XLocDesemb¨|UFDesemb¨|DDesemb¨|CExportador¨"},
    {V110 | V200, "I25", "I25|NAdicao¨|NSeqAdic¨|CFabricante¨|VDescDI¨"},
    {V110, "J01", "J|TpOp¨|Chassi¨|CCor¨|XCor¨|Pot¨|CM3¨|PesoL¨|PesoB¨|NSerie¨|TpComb¨|NMotor¨|CMKG¨|Dist¨|RENAVAM¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨"},
    {V200, "J01", "J|TpOp¨|Chassi¨|CCor¨|XCor¨|Pot¨|Cilin¨|PesoL¨|PesoB¨|NSerie¨|TpComb¨|NMotor¨|CMT¨|Dist¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨|cCorDENATRAN¨|lota¨|tpRest¨"},
    {V110 | V200, "K01", "K|NLote¨|QLote¨|DFab¨|DVal¨|VPMC¨"},
    {V110 | V200, "L00", "L|TpArma¨|NSerie¨|NCano¨|Descr¨"},
    {V110, "L01", "L01|CProdANP¨|CODIF¨|QTemp¨"},
    {V200, "L01", "L01|CProdANP¨|CODIF¨|QTemp¨|UFCons¨"},
    {V110 | V200, "L105", "L105|QBCProd¨|VAliqProd¨|VCIDE¨"},
    {V110 | V200, "L109", "L109|VBCICMS¨|VICMS¨|VBCICMSST¨|VICMSST¨"},
    {V110 | V200, "L114", "L114|VBCICMSSTDest¨|VICMSSTDest¨"},
    {V110 | V200, "L117", "L117|VBCICMSSTCons¨|VICMSSTCons¨|UFCons¨"},
    {V110 | V200, "M01", "M|vTotTrib¨"},
    {V110 | V200, "N01", "N"},
    {V110 | V200, "N02", "N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨"},
    {V110 | V200, "N03", "N03|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"},
    {V110 | V200, "N04", "N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨"},
    {V110 | V200, "N05", "N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"},
    {V110, "N06", "N06|Orig¨|CST¨"},
    {V200, "N06", "N06|Orig¨|CST¨|vICMS¨|motDesICMS¨"},
    {V110 | V200, "N07", "N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨"},
    {V110, "N08", "N08|Orig¨|CST¨|VBCST¨|VICMSST¨"},
    {V200, "N08", "N08|Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨"},
    {V110 | V200, "N09", "N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"},
    {V110 | V200, "N10", "N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"},
    {V200, "N10a", "N10a|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|pBCOp¨|UFST¨"},
    {V200, "N10b", "N10b|Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨|vBCSTDest¨|vICMSSTDest¨"},
    {V200, "N10c", "N10c|Orig¨|CSOSN¨|pCredSN¨|vCredICMSSN¨"},
    {V200, "N10d", "N10d|Orig¨|CSOSN¨"},
    {V200, "N10e", "N10e|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"},
    {V200, "N10f", "N10f|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨"},
    {V200, "N10g", "N10g|Orig¨|CSOSN¨|vBCSTRet¨|vICMSSTRet¨"},
    {V200, "N10h", "N10h|Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"},
    {V110 | V200, "O01", "O|ClEnq¨|CNPJProd¨|CSelo¨|QSelo¨|CEnq¨"},
    {V110 | V200, "O07", "O07|CST¨|VIPI¨"},
    {V110 | V200, "O07", "O10|VBC¨|PIPI¨"},
    {V110 | V200, "O07", "O11|QUnid¨|VUnid¨"},
    {V110 | V200, "O08", "O08|CST¨"},
    {V110 | V200, "P01", "P|VBC¨|VDespAdu¨|VII¨|VIOF¨"},
    {V110 | V200, "Q01", "Q"},
    {V110 | V200, "Q02", "Q02|CST¨|VBC¨|PPIS¨|VPIS¨"},
    {V110 | V200, "Q03", "Q03|CST¨|QBCProd¨|VAliqProd¨|VPIS¨"},
    {V110 | V200, "Q04", "Q04|CST¨"},
    {V110 | V200, "Q05", "Q05|CST¨|VPIS¨"},
    {V110 | V200, "Q05", "Q07|VBC¨|PPIS¨"},
    {V110 | V200, "Q05", "Q10|QBCProd¨|VAliqProd¨"},
    {V110 | V200, "R01", "R|VPIS¨"},
    {V110 | V200, "R01", "R02|VBC¨|PPIS¨"},
    {V110 | V200, "R01", "R04|QBCProd¨|VAliqProd¨"},
    {V110 | V200, "S01", "S"},
    {V110 | V200, "S02", "S02|CST¨|VBC¨|PCOFINS¨|VCOFINS¨"},
    {V110 | V200, "S03", "S03|CST¨|QBCProd¨|VAliqProd¨|VCOFINS¨"},
    {V110 | V200, "S04", "S04|CST¨"},
    {V110 | V200, "S05", "S05|CST¨|VCOFINS¨"},
    {V110 | V200, "S05", "S07|VBC¨|PCOFINS¨"},
    {V110 | V200, "S05", "S09|QBCProd¨|VAliqProd¨"},
    {V110 | V200, "T01", "T|VCOFINS¨"},
    {V110 | V200, "T01", "T02|VBC¨|PCOFINS¨"},
    {V110 | V200, "T01", "T04|QBCProd¨|VAliqProd¨"},
    {V110, "U01", "U|VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨"},
    {V200, "U01", "U|VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨|cSitTrib¨"},
    {V110 | V200, "W01", "W"},
    {V110, "W02", "W02|vBC¨|vICMS¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨"},
    {V200, "W02", "W02|vBC¨|vICMS¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {V110 | V200, "W17", "W17|VServ¨|VBC¨|VISS¨|VPIS¨|VCOFINS¨"},
    {V110 | V200, "W23", "W23|VRetPIS¨|VRetCOFINS¨|VRetCSLL¨|VBCIRRF¨|VIRRF¨|VBCRetPrev¨|VRetPrev¨"},
    {V110 | V200, "X01", "X|ModFrete¨"},
    {V110 | V200, "X03", "X03|XNome¨|IE¨|XEnder¨|XMun¨|UF¨"},
    {V110 | V200, "X03", "X04|CNPJ¨"},
    {V110 | V200, "X03", "X05|CPF¨"},
    {V110 | V200, "X11", "X11|VServ¨|VBCRet¨|PICMSRet¨|VICMSRet¨|CFOP¨|CMunFG¨"},
    {V110 | V200, "X18", "X18|Placa¨|UF¨|RNTC¨"},
    {V110 | V200, "X22", "X22|Placa¨|UF¨|RNTC¨"},
    {V110 | V200, "X26", "X26|QVol¨|Esp¨|Marca¨|NVol¨|PesoL¨|PesoB¨"},
    {V110 | V200, "X33", "X33|NLacre¨"},
    {V110 | V200, "Y01", "Y"},
    {V110 | V200, "Y02", "Y02|NFat¨|VOrig¨|VDesc¨|VLiq¨"},
    {V110 | V200, "Y07", "Y07|NDup¨|DVenc¨|VDup¨"},
    {V110 | V200, "Z01", "Z|InfAdFisco¨|InfCpl¨"},
    {V110 | V200, "Z04", "Z04|XCampo¨|XTexto¨"},
    {V200, "Z07", "Z07|XCampo¨|XTexto¨"},
    {V110 | V200, "Z10", "Z10|NProc¨|IndProc¨"},
    {V110 | V200, "ZA01", "ZA|UFEmbarq¨|XLocEmbarq¨"},
    {V110 | V200, "ZB01", "ZB|XNEmp¨|XPed¨|XCont¨"},
};

// The layouts 3.10 and 4.00, in their order.
constexpr Registro kLayoutNovo[] = {
    {V310 | V400, "B01", "NOTA FISCAL|1"},
    {V310, "B01", "A|3.10|^id^"},
    {V400, "B01", "A|4.00|^id^"},
    {V310, "B01", "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨"},
    {V400, "B01", "B|cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨"},
    {V310 | V400, "B12A", "BA02|refNFe¨"},
    {V310 | V400, "B14", "BA03|cUF¨|AAMM¨|CNPJ¨|mod¨|serie¨|nNF¨"},
    {V310 | V400, "B12A", "BA10|cUF¨|AAMM¨|IE¨|mod¨|serie¨|nNF¨|refCTe¨"},
    {V310 | V400, "B12A", "BA13|CNPJ¨"},
    {V310 | V400, "B12A", "BA14|CPF¨"},
    {V310 | V400, "B20J", "BA20|mod¨|nECF¨|nCOO¨"},
    {V310 | V400, "C01", "C|XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨|CRT¨"},
    {V310 | V400, "C01", "C02|CNPJ¨"},
    {V310 | V400, "C01", "C02a|CPF¨"},
    {V310 | V400, "C05", "C05|XLgr¨|Nro¨|xCpl¨|xBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"},
    {V310 | V400, "D01", "D|CNPJ¨|xOrgao¨|matr¨|xAgente¨|fone¨|UF¨|nDAR¨|dEmi¨|vDAR¨|repEmi¨|dPag¨"},
    {V310 | V400, "E01", "E|xNome¨|indIEDest¨|IE¨|ISUF¨|IM¨|email¨"},
    {V310 | V400, "E01", "E02|CNPJ¨"},
    {V310 | V400, "E01", "E03|CPF¨"},
    {V310 | V400, "E01", "E03a|idEstrangeiro¨"},
    {V310 | V400, "E05", "E05|xLgr¨|nro¨|xCpl¨|xBairro¨|cMun¨|xMun¨|UF¨|CEP¨|cPais¨|xPais¨|fone¨"},
    {V310, "F01", "F|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {V400, "F01", "F|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨|Email¨|IE¨"},
    {V310 | V400, "F01", "F02|CNPJ¨"},
    {V310 | V400, "F01", "F02a|CPF¨"},
    {V400, "F01", "F02b|xNome¨"},
    {V310, "G01", "G|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {V400, "G01", "G|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨|Email¨|IE¨"},
    {V310 | V400, "G01", "G02|CNPJ¨"},
    {V310 | V400, "G01", "G02a|CPF¨"},
    {V400, "G01", "G02b|xNome¨"},
    {V310 | V400, "G50", "GA02|CNPJ¨"},
    {V310 | V400, "G50", "GA03|CPF¨"},
    {V310 | V400, "H01", "H|NItem¨|InfAdProd¨"},
    {V310, "I01", "I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨"},
    {V400, "I01", "I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨|indEscala¨|CNPJFab¨|cBenef¨"},
    {V310 | V400, "I05A", "I05a|NVE¨"},
    {V310 | V400, "I01", "I05c|CEST¨"},
    {V310 | V400, "I18", "I18|nDI¨|dDI¨|xLocDesemb¨|UFDesemb¨|dDesemb¨|tpViaTransp¨|vAFRMM¨|tpIntermedio¨|CNPJ¨|UFTerceiro¨|cExportador¨"},
    {V310 | V400, "I25", "I25|nAdicao¨|nSeqAdic¨|cFabricante¨|vDescDI¨|nDraw¨"},
    {V310 | V400, "I50", "I50|nDraw¨"},
    {V310 | V400, "I52", "I52|nRE¨|chNFe¨|qExport¨"},
    {V400, "I80", "I80|nLote¨|qLote¨|dFab¨|dVal¨|cAgreg¨"},
    {V310 | V400, "J01", "JA|tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|cilin¨|pesoL¨|pesoB¨|nSerie¨|tpComb¨|nMotor¨|CMT¨|dist¨|anoMod¨|anoFab¨|tpPint¨|tpVeic¨|espVeic¨|VIN¨|condVeic¨|cMod¨|cCorDENATRAN¨|lota¨|tpRest¨"},
    {V310, "K01", "K|nLote¨|qLote¨|dFab¨|dVal¨|vPMC¨"},
    {V400, "K01", "K|cProdANVISA¨|xMotivoIsencao¨|vPMC¨"},
    {V310 | V400, "L01", "L|tpArma¨|nSerie¨|nCano¨|descr¨"},
    {V310, "L01", "LA|cProdANP¨|pMixGN¨|CODIF¨|qTemp¨|UFCons¨"},
    {V400, "L01", "LA|cProdANP¨|descANP¨|pGLP¨|pGNn¨|pGNi¨|vPart¨|CODIF¨|qTemp¨|UFCons¨"},
    {V310 | V400, "L105", "LA07|qBCProd¨|vAliqProd¨|vCIDE¨"},
    {V400, "LA11", "LA11|nBico¨|nBomba¨|nTanque¨|vEncIni¨|vEncFin¨"},
    {V310 | V400, "I01", "LB|nRECOPI¨"},
    {V310 | V400, "M01", "M|vTotTrib¨"},
    {V310, "N01", "N"},
    {V400, "N01", "N|"},
    {V310, "N02", "N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨"},
    {V400, "N02", "N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|pFCP¨|vFCP¨"},
    {V310, "N03", "N03|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"},
    {V400, "N03", "N03|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"},
    {V310, "N04", "N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|vICMSDeson¨|MotDesICMS¨"},
    {V400, "N04", "N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|vICMSDeson¨|MotDesICMS¨"},
    {V310, "N05", "N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vICMSDeson¨|MotDesICMS¨"},
    {V400, "N05", "N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|vICMSDeson¨|MotDesICMS¨"},
    {V310 | V400, "N06", "N06|Orig¨|CST¨|vICMSDeson¨|MotDesICMS¨"},
    {V310, "N07", "N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|vICMSOp¨|pDif¨|vICMSDif¨|VICMS¨"},
    {V400, "N07", "N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|vICMSOp¨|pDif¨|vICMSDif¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨"},
    {V310, "N08", "N08|Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨"},
    {V400, "N08", "N08|Orig¨|CST¨|vBCSTRet¨|pST¨|vICMSSubstituto¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {V310, "N09", "N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vICMSDeson¨|MotDesICMS¨"},
    {V400, "N09", "N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|vICMSDeson¨|MotDesICMS¨"},
    {V310, "N10", "N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vICMSDeson¨|MotDesICMS¨"},
    {V400, "N10", "N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|vICMSDeson¨|MotDesICMS¨"},
    {V310, "N10a", "N10a|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|pBCOp¨|UFST¨"},
    {V400, "N10a", "N10a|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pBCOp¨|UFST¨"},
    {V310, "N10b", "N10b|Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨|vBCSTDest¨|vICMSSTDest¨"},
    {V400, "N10b", "N10b|Orig¨|CST¨|vBCSTRet¨|pST¨|vICMSSubstituto¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨|vBCSTDest¨|vICMSSTDest¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {V310 | V400, "N10c", "N10c|Orig¨|CSOSN¨|pCredSN¨|vCredICMSSN¨"},
    {V310 | V400, "N10d", "N10d|Orig¨|CSOSN¨"},
    {V310, "N10e", "N10e|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"},
    {V400, "N10e", "N10e|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|vCredICMSSN¨"},
    {V310, "N10f", "N10f|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨"},
    {V400, "N10f", "N10f|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"},
    {V310, "N10g", "N10g|Orig¨|CSOSN¨|vBCSTRet¨|vICMSSTRet¨"},
    {V400, "N10g", "N10g|Orig¨|CSOSN¨|vBCSTRet¨|pST¨|vICMSSubstituto¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {V310, "N10h", "N10h|Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"},
    {V400, "N10h", "N10h|Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|vCredICMSSN¨"},
    {V310, "NA01", "NA|vBCUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨"},
    {V400, "NA01", "NA|vBCUFDest¨|vBCFCPUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨"},
    {V310, "O01", "O|ClEnq¨|CNPJProd¨|CSelo¨|QSelo¨|CEnq¨"},
    {V400, "O01", "O|CNPJProd¨|CSelo¨|QSelo¨|CEnq¨"},
    {V310 | V400, "O07", "O07|CST¨|VIPI¨"},
    {V310 | V400, "O07", "O10|VBC¨|PIPI¨|VIPI¨"},
    {V310 | V400, "O07", "O11|QUnid¨|VUnid¨|VIPI¨"},
    {V310 | V400, "O08", "O08|CST¨"},
    {V310 | V400, "P01", "P|VBC¨|VDespAdu¨|VII¨|VIOF¨"},
    {V310 | V400, "Q01", "Q"},
    {V310 | V400, "Q02", "Q02|CST¨|VBC¨|PPIS¨|VPIS¨"},
    {V310 | V400, "Q03", "Q03|CST¨|QBCProd¨|VAliqProd¨|VPIS¨"},
    {V310 | V400, "Q04", "Q04|CST¨"},
    {V310 | V400, "Q05", "Q05|CST¨|VPIS¨"},
    {V310 | V400, "Q05", "Q07|VBC¨|PPIS¨|VPIS¨"},
    {V310 | V400, "Q05", "Q10|QBCProd¨|VAliqProd¨"},
    {V310 | V400, "R01", "R|VPIS¨"},
    {V310, "R01", "R02|VBC¨|PPIS¨"},
    {V400, "R01", "R02|VBC¨|PPIS¨|VPIS¨"},
    {V310, "R01", "R04|QBCProd¨|VAliqProd¨"},
    {V400, "R01", "R04|QBCProd¨|VAliqProd¨|VPIS¨"},
    {V310 | V400, "S01", "S"},
    {V310 | V400, "S02", "S02|CST¨|VBC¨|PCOFINS¨|VCOFINS¨"},
    {V310 | V400, "S03", "S03|CST¨|QBCProd¨|VAliqProd¨|VCOFINS¨"},
    {V310 | V400, "S04", "S04|CST¨"},
    {V310 | V400, "S05", "S05|CST¨|VCOFINS¨"},
    {V310 | V400, "S05", "S07|VBC¨|PCOFINS¨"},
    {V310 | V400, "S05", "S09|QBCProd¨|VAliqProd¨"},
    {V310 | V400, "T01", "T|VCOFINS¨"},
    {V310 | V400, "T01", "T02|VBC¨|PCOFINS¨"},
    {V310 | V400, "T01", "T04|QBCProd¨|VAliqProd¨"},
    {V310 | V400, "U01", "U|vBC¨|vAliq¨|vISSQN¨|cMunFG¨|cListServ¨|vDeducao¨|vOutro¨|vDescIncond¨|vDescCond¨|vISSRet¨|indISS¨|cServico¨|cMun¨|cPais¨|nProcesso¨|indIncentivo¨"},
    {V310, "UA", "UA|pDevol¨|vIPIDevol¨"},
    {V400, "U50", "UA|pDevol¨"},
    {V400, "U60", "UA3|vIPIDevol¨"},
    {V310 | V400, "W01", "W"},
    {V310, "W02", "W02|vBC¨|vICMS¨|vICMSDeson¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {V400, "W02", "W02|vBC¨|vICMS¨|vICMSDeson¨|vFCP¨|vBCST¨|vST¨|vFCPST¨|vFCPSTRet¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vIPIDevol¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {V310 | V400, "W02", "W04c|vFCPUFDest¨"},
    {V310 | V400, "W02", "W04e|vICMSUFDest¨"},
    {V310 | V400, "W02", "W04g|vICMSUFRemet¨"},
    {V310 | V400, "W17", "W17|VServ¨|VBC¨|VISS¨|VPIS¨|VCOFINS¨|dCompet¨|vDeducao¨|vOutro¨|vDescIncond¨|vDescCond¨|vISSRet¨|cRegTrib¨"},
    {V310 | V400, "W23", "W23|VRetPIS¨|VRetCOFINS¨|VRetCSLL¨|VBCIRRF¨|VIRRF¨|VBCRetPrev¨|VRetPrev¨"},
    {V310 | V400, "X01", "X|ModFrete¨"},
    {V310 | V400, "X03", "X03|XNome¨|IE¨|XEnder¨|XMun¨|UF¨"},
    {V310 | V400, "X03", "X04|CNPJ¨"},
    {V310 | V400, "X03", "X05|CPF¨"},
    {V310 | V400, "X11", "X11|VServ¨|VBCRet¨|PICMSRet¨|VICMSRet¨|CFOP¨|CMunFG¨"},
    {V310 | V400, "X18", "X18|Placa¨|UF¨|RNTC¨"},
    {V310, "X22", "X22|Placa¨|UF¨|RNTC¨|Vagao¨|Balsa¨"},
    {V400, "X22", "X22|Placa¨|UF¨|RNTC¨"},
    {V400, "X25A", "X25a|Vagao¨"},
    {V400, "X25B", "X25b|Balsa¨"},
    {V310 | V400, "X26", "X26|QVol¨|Esp¨|Marca¨|NVol¨|PesoL¨|PesoB¨"},
    {V310 | V400, "X33", "X33|NLacre¨"},
    {V310 | V400, "Y01", "Y"},
    {V310 | V400, "Y02", "Y02|NFat¨|VOrig¨|VDesc¨|VLiq¨"},
    {V310 | V400, "Y07", "Y07|NDup¨|DVenc¨|VDup¨"},
    {V310, "YA", "YA|tPag¨|vPag¨|CNPJ¨|tBand¨|cAut¨"},
    {V400, "YA01", "YA"},
    {V400, "YA01a", "YA01|indPag¨|tPag¨|vPag¨"},
    {V400, "YA04", "YA04|tpIntegra¨|CNPJ¨|tBand¨|cAut¨"},
    {V400, "YA09", "YA09|vTroco¨"},
    {V310 | V400, "Z01", "Z|InfAdFisco¨|InfCpl¨"},
    {V310 | V400, "Z04", "Z04|XCampo¨|XTexto¨"},
    {V310 | V400, "Z07", "Z07|XCampo¨|XTexto¨"},
    {V310 | V400, "Z10", "Z10|NProc¨|IndProc¨"},
    {V310 | V400, "ZA01", "ZA|UFSaidaPais¨|xLocExporta¨|xLocDespacho¨"},
    {V310 | V400, "ZB01", "ZB|XNEmp¨|XPed¨|XCont¨"},
    {V310 | V400, "ZC01", "ZC|safra¨|ref¨|qTotMes¨|qTotAnt¨|qTotGer¨|vFor¨|vTotDed¨|vLiqFor¨"},
    {V310 | V400, "ZC04", "ZC04|dia¨|qtde¨"},
    {V310 | V400, "ZC10", "ZC10|xDed¨|vDed¨"},
    {V400, "ZD01", "ZD01|CNPJ¨|xContato¨|email¨|fone¨"},
    {V400, "ZD01", "ZD07|idCSRT¨|hashCSRT¨"},
};

// The array is taken by reference so that its length N is deduced, and the loop covers the whole
// table without an end marker or a count to maintain. The rows come out in table order, so moving
// a row moves its line in the layout. The version should be a single bit: two bits together would
// mix the variants of a record that differ between those versions.
template <std::size_t N>
QString montar(const Registro (&registros)[N], std::uint8_t versao) {
  QString texto;
  for (const Registro& r : registros) {
    // For version 2.00 the mask is 2: a row marked 3 gives 3 & 2 = 2 and is kept, while a row for
    // 1.10 alone gives 1 & 2 = 0 and is passed over.
    if (!(r.versoes & versao)) continue;
    // The blanks after the id only align the text; the generator trims them.
    texto += (QLatin1Char('<') + QString::fromLatin1(r.id) + QStringLiteral(">       ") + QString::fromUtf8(r.modelo))
                 .toUpper();
    // The line end is line feed then carriage return, the reverse of the usual pair, and it also
    // follows the last record. camposPorRegistro splits on exactly this sequence, so the two must
    // change together. The forms that LerFormularioTXT reads use the usual order instead.
    texto += QStringLiteral("\n\r");
  }
  return texto;
}

}  // namespace

// The version is compared as exact text, so "4.0" or "4.00" with a blank matches nothing. An
// unknown version gives an empty string and raises no error; LerFormularioTXT relies on this to
// detect a version it cannot read. A new version needs a bit of its own, rows carrying that bit,
// and a line here.
QString MontarLayoutTXT(const QString& Versao) {
  if (Versao == QLatin1String("1.10")) return montar(kLayoutAntigo, V110);
  if (Versao == QLatin1String("2.00")) return montar(kLayoutAntigo, V200);
  if (Versao == QLatin1String("3.10")) return montar(kLayoutNovo, V310);
  if (Versao == QLatin1String("4.00")) return montar(kLayoutNovo, V400);
  return QString();
}

namespace {

// Ends the reading by throwing std::runtime_error with the line number in front of the reason.
// Because it never returns, the code after a failed check can rely on what was checked, for
// instance that a second line exists. The line number counts from 1, as a text editor shows it, so
// callers holding a zero-based index add 1 first.
[[noreturn]] void recusarTXT(int linha, const QString& motivo) {
  throw std::runtime_error(QStringLiteral("Linha %1 do TXT: %2").arg(linha).arg(motivo).toStdString());
}

// The field tags of each record name (upper case) of a layout text.
QHash<QString, QStringList> camposPorRegistro(const QString& layout) {
  // Turns the generated text back into a lookup table. For "<C05>       C05|XLGR¨|NRO¨" and so on,
  // the key is "C05" and the value begins "XLGR", "NRO", in the order in which the form gives its
  // values. If a record name occurred twice in a layout, the first template would stay in force.
  // An empty layout gives an empty table.
  QHash<QString, QStringList> r;
  // The layout ends with a separator, so a plain split would leave an empty last item; skipping
  // empty parts drops it. The loop variable is a copy because the body cuts it down.
  for (QString modelo : layout.split(QStringLiteral("\n\r"), Qt::SkipEmptyParts)) {
    // Everything up to the first ">" is the group id and goes away, and trimming removes the
    // alignment blanks. Without the trim the key would start with blanks and no record of a form
    // would be found.
    modelo = modelo.mid(modelo.indexOf(QLatin1Char('>')) + 1).trimmed();
    const QStringList partes = modelo.split(QLatin1Char('|'));
    QStringList tags;
    // Counting starts at 1 because part 0 is the record name. The mark is one character in a
    // QString, so chopping 1 leaves the bare tag: "CNPJ¨" becomes "CNPJ". Records without marked
    // parts, such as "W" or "NOTA FISCAL|1", get an empty tag list but are still entered, so that
    // their names are known.
    for (qsizetype i = 1; i < partes.size(); ++i)
      if (partes[i].endsWith(QChar(0x00A8))) tags << partes[i].chopped(1);
    // A group-only record written "N|" has one empty field and no tag.
    if (!r.contains(partes[0])) r.insert(partes[0], tags);
  }
  return r;
}

}  // namespace

// Each line of the form either adds exactly one record or ends the reading with an exception, so a
// caller gets the whole form or nothing. Entry 0 of the result is the NOTA FISCAL line, entry 1
// the A line, and entry i comes from line i + 1. Only the record names and the number of fields
// are checked; the values are passed on as text, without looking at their content, and the order
// of the records is not tested.
QList<RegistroTXT> LerFormularioTXT(const QString& texto) {
  // Only carriage return plus line feed ends a line here. A form with bare line feeds stays a
  // single line and is refused by the next check. Empty lines at the end are dropped, but one in
  // the middle stays and is later refused, since the empty name is no record.
  QStringList linhas = texto.split(QStringLiteral("\r\n"));
  while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
  // The size is tested first, so an empty text, which leaves no lines at all, never reaches the
  // access to linhas[0]. A lone heading is refused too, because the version is on the second line.
  if (linhas.size() < 2 || !linhas[0].startsWith(QLatin1String("NOTA FISCAL|")))
    recusarTXT(1, QStringLiteral("o formulário não começa por \"NOTA FISCAL|\"."));
  // The A line must split into exactly three parts: "A|4.00|" passes with an empty ID, while
  // "A|4.00" is refused. The letter must be a capital here, unlike the record names further down,
  // which are compared regardless of case.
  const QStringList a = linhas[1].split(QLatin1Char('|'));
  if (a.size() != 3 || a[0] != QLatin1String("A")) recusarTXT(2, QStringLiteral("registro A ausente."));
  // The layout is generated and taken apart anew on each call, from the version the form itself
  // declares.
  const QHash<QString, QStringList> campos = camposPorRegistro(MontarLayoutTXT(a[1]));
  // The table is empty exactly when MontarLayoutTXT did not know the version, as each known one
  // has rows.
  if (campos.isEmpty()) recusarTXT(2, QStringLiteral("versão \"%1\" sem leiaute TXT.").arg(a[1]));
  QList<RegistroTXT> r;
  // The first two records are built by hand, since their templates have no marked fields and so no
  // tags to pair with. QUANTIDADE takes everything after the first bar: "NOTA FISCAL|1" gives "1".
  r.append({QStringLiteral("NOTA FISCAL"), {{QStringLiteral("QUANTIDADE"), linhas[0].section(QLatin1Char('|'), 1)}}});
  r.append({a[0], {{QStringLiteral("VERSAO"), a[1]}, {QStringLiteral("ID"), a[2]}}});
  // Reading starts at index 2, behind the two lines already handled. The same index, plus 1, gives
  // the line number in the messages below.
  for (qsizetype i = 2; i < linhas.size(); ++i) {
    const QStringList valores = linhas[i].split(QLatin1Char('|'));
    // The layout was put in upper case as a whole, so the name must be too: "N10a" in a form is
    // found under "N10A".
    const auto modelo = campos.constFind(valores[0].toUpper());
    if (modelo == campos.cend()) recusarTXT(int(i + 1), QStringLiteral("registro \"%1\" fora do leiaute.").arg(valores[0]));
    const QStringList& tags = *modelo;
    // The name does not count as a field. "Y07|001|2024-01-10|100.00" splits into 4 parts and has
    // 3 fields, matching NDUP, DVENC and VDUP.
    const qsizetype n = valores.size() - 1;
    // The count must match exactly, because values are told apart by position alone and one
    // missing bar would shift all later values to wrong tags. A closing bar counts as one more,
    // empty field: "C02|" plus a number and another bar has 2 fields where 1 is expected. Records
    // without tags are the exception: both "N" and "N|" are accepted, whichever way the version's
    // template writes them.
    if (n != tags.size() && !(tags.isEmpty() && n <= 1))
      recusarTXT(int(i + 1), QStringLiteral("o registro %1 tem %2 campos, o leiaute %3.").arg(valores[0]).arg(n).arg(tags.size()));
    // The record keeps its name as the form writes it, while the tags come from the layout in
    // upper case. Code that uses the result therefore looks for "NATOP", not "NatOp", and has to
    // allow for either case in record names.
    RegistroTXT reg{valores[0], {}};
    // Value k + 1 belongs to tag k, as value 0 is the record name. The check above ensures that
    // the index exists. Empty values are stored as well, so a field left blank is still present
    // under its tag.
    for (qsizetype k = 0; k < tags.size(); ++k) reg.campos.append({tags[k], valores[k + 1]});
    r.append(reg);
  }
  return r;
}

}  // namespace vvnNFe
