#pragma once
// Tax and payment enumerations of the fiscal layouts with their code texts:
// goods origin, ICMS situation codes (CST and CSOSN), PIS and COFINS, tax
// regimes, ISSQN indicators, the rounding rule, the CF-e payment means, the
// recipient's state-registration indicator and the incentive indicator.
#include <QString>
#include <cstdint>

#include "fiscal/dfe/TabelaCodigos.h"

namespace dfe {

// ----- tables whose rows follow the declaration order

#define DFE_ORIGEM_MERCADORIA(X)                                                                             \
  X(oeNacional, "0") X(oeEstrangeiraImportacaoDireta, "1") X(oeEstrangeiraAdquiridaBrasil, "2")              \
  X(oeNacionalConteudoImportacaoSuperior40, "3") X(oeNacionalProcessosBasicos, "4")                          \
  X(oeNacionalConteudoImportacaoInferiorIgual40, "5") X(oeEstrangeiraImportacaoDiretaSemSimilar, "6")        \
  X(oeEstrangeiraAdquiridaBrasilSemSimilar, "7") X(oeNacionalConteudoImportacaoSuperior70, "8")              \
  X(oeReservadoParaUsoFuturo, "9") X(oeVazio, "")
#define DFE_CSOSN_ICMS(X)                                                                                    \
  X(csosnVazio, "") X(csosn101, "101") X(csosn102, "102") X(csosn103, "103") X(csosn201, "201")             \
  X(csosn202, "202") X(csosn203, "203") X(csosn300, "300") X(csosn400, "400") X(csosn500, "500") X(csosn900, "900")
#define DFE_CST_PIS(X)                                                                                       \
  X(pis01, "01") X(pis02, "02") X(pis03, "03") X(pis04, "04") X(pis05, "05") X(pis06, "06") X(pis07, "07")  \
  X(pis08, "08") X(pis09, "09") X(pis49, "49") X(pis50, "50") X(pis51, "51") X(pis52, "52") X(pis53, "53")  \
  X(pis54, "54") X(pis55, "55") X(pis56, "56") X(pis60, "60") X(pis61, "61") X(pis62, "62") X(pis63, "63")  \
  X(pis64, "64") X(pis65, "65") X(pis66, "66") X(pis67, "67") X(pis70, "70") X(pis71, "71") X(pis72, "72")  \
  X(pis73, "73") X(pis74, "74") X(pis75, "75") X(pis98, "98") X(pis99, "99")
#define DFE_CST_COFINS(X)                                                                                    \
  X(cof01, "01") X(cof02, "02") X(cof03, "03") X(cof04, "04") X(cof05, "05") X(cof06, "06") X(cof07, "07")  \
  X(cof08, "08") X(cof09, "09") X(cof49, "49") X(cof50, "50") X(cof51, "51") X(cof52, "52") X(cof53, "53")  \
  X(cof54, "54") X(cof55, "55") X(cof56, "56") X(cof60, "60") X(cof61, "61") X(cof62, "62") X(cof63, "63")  \
  X(cof64, "64") X(cof65, "65") X(cof66, "66") X(cof67, "67") X(cof70, "70") X(cof71, "71") X(cof72, "72")  \
  X(cof73, "73") X(cof74, "74") X(cof75, "75") X(cof98, "98") X(cof99, "99")
#define DFE_IND_RAT_ISSQN(X) X(irSim, "S") X(irNao, "N")
#define DFE_IND_REGRA(X) X(irArredondamento, "A") X(irTruncamento, "T")
#define DFE_IND_IE_DEST(X) X(inContribuinte, "1") X(inIsento, "2") X(inNaoContribuinte, "9")
#define DFE_IND_INCENTIVO(X) X(iiSim, "1") X(iiNao, "2")
// Payment means of the CF-e: value, code, printed description.
#define DFE_CODIGO_MP(X)                                                                                     \
  X(mpDinheiro, "01", "Dinheiro") X(mpCheque, "02", "Cheque") X(mpCartaodeCredito, "03", "Cartão de Crédito") \
  X(mpCartaodeDebito, "04", "Cartão de Débito") X(mpCreditoLoja, "05", "Crédito Loja")                       \
  X(mpValeAlimentacao, "10", "Vale Alimentação") X(mpValeRefeicao, "11", "Vale Refeição")                    \
  X(mpValePresente, "12", "Vale Presente") X(mpValeCombustivel, "13", "Vale Combustível")                    \
  X(mpBoletoBancario, "15", "Boleto Bancário") X(mpDepositoBancario, "16", "Depósito Bancário")              \
  X(mpPagamentoInstantaneo, "17", "Pagamento Instantâneo (PIX)")                                             \
  X(mpTransfBancario, "18", "Transferência Bancária") X(mpProgramaFidelidade, "19", "Programa de Fidelidade") \
  X(mpSemPagamento, "90", "Sem Pagamento") X(mpOutros, "99", "Outros")
#define DFE_MP_VALOR(valor, codigo, descricao) valor,
#define DFE_MP_CODIGO(valor, codigo, descricao) {codigo, valor},
#define DFE_MP_DESCRICAO(valor, codigo, descricao) {descricao, valor},

enum TvvnOrigemMercadoria : uint8_t { DFE_ORIGEM_MERCADORIA(DFE_ENUM_VALOR) };
enum TvvnCSOSNIcms : uint8_t { DFE_CSOSN_ICMS(DFE_ENUM_VALOR) };
enum TvvnCstPis : uint8_t { DFE_CST_PIS(DFE_ENUM_VALOR) };
enum TvvnCstCofins : uint8_t { DFE_CST_COFINS(DFE_ENUM_VALOR) };
enum TvvnindRatISSQN : uint8_t { DFE_IND_RAT_ISSQN(DFE_ENUM_VALOR) };
enum TvvnindRegra : uint8_t { DFE_IND_REGRA(DFE_ENUM_VALOR) };
enum TvvnindIEDest : uint8_t { DFE_IND_IE_DEST(DFE_ENUM_VALOR) };
enum TvvnindIncentivo : uint8_t { DFE_IND_INCENTIVO(DFE_ENUM_VALOR) };
enum TvvnCodigoMP : uint8_t { DFE_CODIGO_MP(DFE_MP_VALOR) };

inline constexpr CodigoEnum<TvvnOrigemMercadoria> tabOrigemMercadoria[] = {DFE_ORIGEM_MERCADORIA(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnCSOSNIcms> tabCSOSNIcms[] = {DFE_CSOSN_ICMS(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnCstPis> tabCstPis[] = {DFE_CST_PIS(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnCstCofins> tabCstCofins[] = {DFE_CST_COFINS(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnindRatISSQN> tabindRatISSQN[] = {DFE_IND_RAT_ISSQN(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnindRegra> tabindRegra[] = {DFE_IND_REGRA(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnindIEDest> tabindIEDest[] = {DFE_IND_IE_DEST(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnindIncentivo> tabindIncentivo[] = {DFE_IND_INCENTIVO(DFE_ENUM_CODIGO)};
inline constexpr CodigoEnum<TvvnCodigoMP> tabCodigoMP[] = {DFE_CODIGO_MP(DFE_MP_CODIGO)};
inline constexpr CodigoEnum<TvvnCodigoMP> tabCodigoMPDescricao[] = {DFE_CODIGO_MP(DFE_MP_DESCRICAO)};

// ----- tables in their own order

// ISSQN special tax regime; "0" (none) heads the table, so unknown codes read as none.
enum TvvnRegTribISSQN : uint8_t {
  RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI,
  RTISSMEEPP, RTISSNenhum
};
inline constexpr CodigoEnum<TvvnRegTribISSQN> tabRegTribISSQN[] = {
    {"0", RTISSNenhum},         {"1", RTISSMicroempresaMunicipal}, {"2", RTISSEstimativa},
    {"3", RTISSSociedadeProfissionais}, {"4", RTISSCooperativa}, {"5", RTISSMEI}, {"6", RTISSMEEPP}};

// Tax regime: "0" and "3" both read as the normal regime, which writes "3".
enum TvvnRegTrib : uint8_t { RTSimplesNacional, RTRegimeNormal };
inline constexpr CodigoEnum<TvvnRegTrib> tabRegTrib[] = {
    {"0", RTRegimeNormal}, {"1", RTSimplesNacional}, {"3", RTRegimeNormal}};

// ICMS situation codes. Several values write the same code; reading uses its
// own table, where the partition and repass variants have suffixed codes.
enum TvvnCSTIcms : uint8_t {
  cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90, cstPart10,
  cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60, cst02, cst15, cst53, cst61, cst01, cst12,
  cst13, cst14, cst21, cst72, cst73, cst74
};
inline constexpr CodigoEnum<TvvnCSTIcms> tabCSTIcmsEscrita[] = {
    {"00", cst00},     {"10", cst10},          {"20", cst20},         {"30", cst30},         {"40", cst40},
    {"41", cst41},     {"45", cst45},          {"50", cst50},         {"51", cst51},         {"60", cst60},
    {"70", cst70},     {"80", cst80},          {"81", cst81},         {"90", cst90},         {"10", cstPart10},
    {"90", cstPart90}, {"41", cstRep41},       {"", cstVazio},        {"90", cstICMSOutraUF}, {"SN", cstICMSSN},
    {"60", cstRep60},  {"02", cst02},          {"15", cst15},         {"53", cst53},         {"61", cst61}};
inline constexpr CodigoEnum<TvvnCSTIcms> tabCSTIcmsLeitura[] = {
    {"", cstVazio},        {"00", cst00},     {"10", cst10},         {"20", cst20},     {"30", cst30},
    {"40", cst40},         {"41", cst41},     {"45", cst45},         {"50", cst50},     {"51", cst51},
    {"60", cst60},         {"70", cst70},     {"80", cst80},         {"81", cst81},     {"90", cst90},
    {"10part", cstPart10}, {"90part", cstPart90}, {"41rep", cstRep41}, {"91", cstICMSOutraUF}, {"SN", cstICMSSN},
    {"60rep", cstRep60},   {"02", cst02},     {"15", cst15},         {"53", cst53},     {"61", cst61}};
// Suffix of the layout field id of the value's ICMS group (written after "N").
inline constexpr CodigoEnum<TvvnCSTIcms> tabCSTIcmsIdGrupo[] = {
    {"02", cst00},     {"03", cst10},      {"04", cst20},      {"05", cst30},     {"06", cst40},
    {"06", cst41},     {"06", cst50},      {"07", cst51},      {"08", cst60},     {"09", cst70},
    {"10", cst80},     {"11", cst81},      {"10", cst90},      {"10a", cstPart10}, {"10a", cstPart90},
    {"10b", cstRep41}, {"10b", cstRep60},  {"13", cst02},      {"14", cst15},     {"15", cst53},
    {"16", cst61}};
// The Simples Nacional groups: suffix of the group tag (after "ICMSSN") and of its field id (after "N").
inline constexpr CodigoEnum<TvvnCSOSNIcms> tabCSOSNIcmsGrupo[] = {
    {"101", csosn101}, {"102", csosn102}, {"102", csosn103}, {"102", csosn300}, {"102", csosn400},
    {"201", csosn201}, {"202", csosn202}, {"202", csosn203}, {"500", csosn500}, {"900", csosn900}, {"", csosnVazio}};
inline constexpr CodigoEnum<TvvnCSOSNIcms> tabCSOSNIcmsIdGrupo[] = {
    {"10c", csosn101}, {"10d", csosn102}, {"10d", csosn103}, {"10d", csosn300}, {"10d", csosn400},
    {"10e", csosn201}, {"10f", csosn202}, {"10f", csosn203}, {"10g", csosn500}, {"10h", csosn900}, {"", csosnVazio}};

// ----- converters

inline QString OrigemMercadoriaToStr(TvvnOrigemMercadoria v) { return EnumeradoToStr(v, tabOrigemMercadoria); }
inline TvvnOrigemMercadoria StrToOrigemMercadoria(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabOrigemMercadoria); }
inline QString CSOSNIcmsToStr(TvvnCSOSNIcms v) { return EnumeradoToStr(v, tabCSOSNIcms); }
inline TvvnCSOSNIcms StrToCSOSNIcms(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabCSOSNIcms); }
inline QString CstPisToStr(TvvnCstPis v) { return EnumeradoToStr(v, tabCstPis); }
inline TvvnCstPis StrToCstPis(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabCstPis); }
inline QString CstCofinsToStr(TvvnCstCofins v) { return EnumeradoToStr(v, tabCstCofins); }
inline TvvnCstCofins StrToCstCofins(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabCstCofins); }
inline QString RegTribISSQNToStr(TvvnRegTribISSQN v) { return EnumeradoToStr(v, tabRegTribISSQN); }
inline TvvnRegTribISSQN StrToRegTribISSQN(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabRegTribISSQN); }
inline QString indRatISSQNToStr(TvvnindRatISSQN v) { return EnumeradoToStr(v, tabindRatISSQN); }
inline TvvnindRatISSQN StrToindRatISSQN(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabindRatISSQN); }
inline QString indRegraToStr(TvvnindRegra v) { return EnumeradoToStr(v, tabindRegra); }
inline TvvnindRegra StrToindRegra(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabindRegra); }
inline QString indIEDestToStr(TvvnindIEDest v) { return EnumeradoToStr(v, tabindIEDest); }
inline TvvnindIEDest StrToindIEDest(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabindIEDest); }
inline QString indIncentivoToStr(TvvnindIncentivo v) { return EnumeradoToStr(v, tabindIncentivo); }
inline TvvnindIncentivo StrToindIncentivo(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabindIncentivo); }
inline QString RegTribToStr(TvvnRegTrib v) { return EnumeradoToStr(v, tabRegTrib); }
inline TvvnRegTrib StrToRegTrib(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabRegTrib); }
inline QString CodigoMPToStr(TvvnCodigoMP v) { return EnumeradoToStr(v, tabCodigoMP); }
inline TvvnCodigoMP StrToCodigoMP(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabCodigoMP); }
inline QString CodigoMPToDescricao(TvvnCodigoMP v) { return EnumeradoToStr(v, tabCodigoMPDescricao); }
inline QString CSTIcmsToStr(TvvnCSTIcms v) { return EnumeradoToStr(v, tabCSTIcmsEscrita); }
inline TvvnCSTIcms StrToCSTIcms(bool& ok, const QString& s) { return StrToEnumerado(ok, s, tabCSTIcmsLeitura); }
inline QString CSTIcmsToIdGrupo(TvvnCSTIcms v) { return EnumeradoToStr(v, tabCSTIcmsIdGrupo); }
inline QString CSOSNIcmsToGrupo(TvvnCSOSNIcms v) { return EnumeradoToStr(v, tabCSOSNIcmsGrupo); }
inline QString CSOSNIcmsToIdGrupo(TvvnCSOSNIcms v) { return EnumeradoToStr(v, tabCSOSNIcmsIdGrupo); }

}  // namespace dfe
