/*
 * Holds the NF-e tax layout as constant tables and hands out references to their rows. A CST or
 * CSOSN is mapped to one group row, whose steps name single fields or shared blocks; a block lists
 * fields again, and each field row carries a function that reads its value from a TICMS. Each ICMS
 * table is built on first use and then kept unchanged for the life of the program, so the returned
 * references stay valid. PIS and COFINS, with their substitution groups, use descriptors instead,
 * plus overloads that copy either tax's values into one common struct.
 */
#include "fiscal/nfe/TabelasImpostoNFeW.h"

#include <stdexcept>

namespace vvnNFe {

using namespace dfe;

namespace {

using F = FormatoICMS;
using O = OcorrenciaICMS;
using C = CampoICMS;
using B = BlocoICMS;
using Q = CondicaoICMS;

// Expands to a lambda without captures, which is what lets it convert to the plain function
// pointer in CampoICMSDef::valor. The member name is checked against TICMS at compile time, so a
// misspelt field fails the build.
#define VALOR(campo) [](const TICMS& i) -> Valor { return i.campo; }
// For enumerated members: the row yields the code text given by the conversion function, not the
// numeric value of the enumerator.
#define CODIGO(campo, conversao) [](const TICMS& i) -> Valor { return conversao(i.campo); }

// These texts are shared by the field table and the overrides that groups pass. The tables keep
// only the pointer, so the strings need static storage, as these literals have.
const char* const kDescPctFCP = "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)";
const char* const kDescValorFCP = "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)";
const char* const kDescBaseFCP = "Valor da Base de Cálculo do FCP";
const char* const kDescBaseFCPST = "Valor da Base de Cálculo do FCP por Substituição Tributária";

// Rows must follow the order of CampoICMS exactly, because CampoICMSDe uses the enumerator as the
// index. Ids repeat (vBC and qBCMono are both N15), so a row can't be identified by its id. Tags
// repeat too: pDif and pDifMono both write the tag pDif from the same TICMS member, the first as a
// required rate, the second as an optional De4. The 1, 0 sizes on Percentual rows are not limits,
// since the layout version supplies those.
std::vector<CampoICMSDef> criarCampos() {
  return {
      {C::orig, "N11", "orig", F::Texto, 1, 1, O::Obrigatoria, "Origem da mercadoria", CODIGO(orig, OrigemMercadoriaToStr)},
      {C::CST, "N12", "CST", F::Texto, 2, 2, O::Obrigatoria, "Código da situação tributária ", CODIGO(CST, CSTIcmsToStr)},
      {C::CSOSN, "N12a", "CSOSN", F::Texto, 3, 3, O::Obrigatoria, "Código de Situação da Operação – Simples Nacional", CODIGO(CSOSN, CSOSNIcmsToStr)},
      {C::modBC, "N13", "modBC", F::Texto, 1, 1, O::Obrigatoria, "Modalidade de determinação da BC do ICMS", CODIGO(modBC, DeterminacaoBaseIcmsToStr)},
      {C::pRedBC, "N14", "pRedBC", F::Percentual, 1, 0, O::Obrigatoria, "Percentual da Redução de BC", VALOR(pRedBC)},
      {C::cBenefRBC, "N14a", "cBenefRBC", F::Texto, 8, 10, O::Opcional, "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.", VALOR(cBenefRBC)},
      {C::vBC, "N15", "vBC", F::De2, 1, 15, O::Obrigatoria, "Valor da BC do ICMS", VALOR(vBC)},
      {C::pICMS, "N16", "pICMS", F::Percentual, 1, 0, O::Obrigatoria, "Alíquota do imposto", VALOR(pICMS)},
      {C::vICMSOp, "N16a", "vICMSOp", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS", VALOR(vICMSOp)},
      {C::pDif, "N16b", "pDif", F::Percentual, 1, 0, O::Obrigatoria, "Percentual do diferimento", VALOR(pDif)},
      {C::vICMSDif, "N16c", "vICMSDif", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS", VALOR(vICMSDif)},
      {C::vICMS, "N17", "vICMS", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS", VALOR(vICMS)},
      {C::vBCFCP, "N17a", "vBCFCP", F::De2, 1, 15, O::Obrigatoria, kDescBaseFCP, VALOR(vBCFCP)},
      {C::pFCP, "N17b", "pFCP", F::Percentual, 1, 0, O::Obrigatoria, kDescPctFCP, VALOR(pFCP)},
      {C::vFCP, "N17c", "vFCP", F::De2, 1, 15, O::Obrigatoria, kDescValorFCP, VALOR(vFCP)},
      {C::pFCPDif, "N17d", "pFCPDif", F::Percentual, 1, 0, O::Obrigatoria, "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", VALOR(pFCPDif)},
      {C::vFCPDif, "N17e", "vFCPDif", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido", VALOR(vFCPDif)},
      {C::vFCPEfet, "N17f", "vFCPEfet", F::De2, 1, 15, O::Opcional, "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", VALOR(vFCPEfet)},
      {C::modBCST, "N18", "modBCST", F::Texto, 1, 1, O::Obrigatoria, "Modalidade de determinação da BC do ICMS ST", CODIGO(modBCST, DeterminacaoBaseIcmsSTToStr)},
      {C::pMVAST, "N19", "pMVAST", F::Percentual, 1, 0, O::Opcional, "Percentual da margem de valor Adicionado do ICMS ST", VALOR(pMVAST)},
      {C::pRedBCST, "N20", "pRedBCST", F::Percentual, 1, 0, O::Opcional, "Percentual da Redução de BC do ICMS ST", VALOR(pRedBCST)},
      {C::vBCST, "N21", "vBCST", F::De2, 1, 15, O::Obrigatoria, "Valor da BC do ICMS ST", VALOR(vBCST)},
      {C::pICMSST, "N22", "pICMSST", F::Percentual, 1, 0, O::Obrigatoria, "Alíquota do imposto do ICMS ST", VALOR(pICMSST)},
      {C::vICMSST, "N23", "vICMSST", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS Substituição Tributaria", VALOR(vICMSST)},
      {C::vBCFCPST, "N23a", "vBCFCPST", F::De2, 1, 15, O::Obrigatoria, kDescBaseFCPST, VALOR(vBCFCPST)},
      {C::pFCPST, "N23b", "pFCPST", F::Percentual, 1, 0, O::Obrigatoria, "Percentual do FCP retido por Substituição Tributária", VALOR(pFCPST)},
      {C::vFCPST, "N23d", "vFCPST", F::De2, 1, 15, O::Obrigatoria, "Valor do FCP retido por Substituição Tributária", VALOR(vFCPST)},
      {C::UFST, "N24", "UFST", F::Texto, 2, 2, O::Obrigatoria, "UF para qual é devido o ICMS ST", VALOR(UFST)},
      {C::pBCOp, "N25", "pBCOp", F::Percentual, 1, 0, O::Obrigatoria, "Percentual da BC operação própria", VALOR(pBCOp)},
      {C::vBCSTRet, "N26", "vBCSTRet", F::De2, 1, 15, O::Obrigatoria, "Valor da BC do ICMS ST Retido", VALOR(vBCSTRet)},
      {C::pST, "N26a", "pST", F::Percentual, 1, 0, O::Obrigatoria, "Alíquota suportada pelo Consumidor Final", VALOR(pST)},
      {C::vICMSSubstituto, "N26b", "vICMSSubstituto", F::De2, 1, 15, O::Regra938, "Valor do ICMS Substituto", VALOR(vICMSSubstituto)},
      {C::vICMSSTRet, "N27", "vICMSSTRet", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS Substituição Tributaria Retido", VALOR(vICMSSTRet)},
      {C::vBCFCPSTRet, "N27a", "vBCFCPSTRet", F::De2, 1, 15, O::Obrigatoria, kDescBaseFCP, VALOR(vBCFCPSTRet)},
      {C::pFCPSTRet, "N27b", "pFCPSTRet", F::Percentual, 1, 0, O::Obrigatoria, "Percentual do FCP retido anteriormente por Substituição Tributária", VALOR(pFCPSTRet)},
      {C::vFCPSTRet, "N27d", "vFCPSTRet", F::De2, 1, 15, O::Obrigatoria, "Valor do FCP retido por Substituição Tributária", VALOR(vFCPSTRet)},
      {C::vICMSDeson, "N27a", "vICMSDeson", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS Desoneração", VALOR(vICMSDeson)},
      {C::motDesICMS, "N28", "motDesICMS", F::Texto, 1, 2, O::Obrigatoria, "Motivo da desoneração do ICMS", CODIGO(motDesICMS, MotivoDesoneracaoICMSToStr)},
      {C::indDeduzDeson, "N28b", "indDeduzDeson", F::Texto, 1, 1, O::Opcional, "", CODIGO(indDeduzDeson, IndicadorExToStr)},
      {C::pCredSN, "N29", "pCredSN", F::Percentual, 1, 0, O::Obrigatoria, "Alíquota aplicável de cálculo do crédito (Simples Nacional).", VALOR(pCredSN)},
      {C::vCredICMSSN, "N30", "vCredICMSSN", F::De2, 1, 15, O::Obrigatoria, "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)", VALOR(vCredICMSSN)},
      {C::vBCSTDest, "N31", "vBCSTDest", F::De2, 1, 15, O::Obrigatoria, "BC do ICMS ST da UF de destino", VALOR(vBCSTDest)},
      {C::vICMSSTDest, "N32", "vICMSSTDest", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS ST da UF de destino", VALOR(vICMSSTDest)},
      {C::vICMSSTDeson, "N33a", "vICMSSTDeson", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS- ST desonerado", VALOR(vICMSSTDeson)},
      {C::motDesICMSST, "N33b", "motDesICMSST", F::Texto, 1, 2, O::Obrigatoria, "Motivo da desoneração do ICMS- ST", CODIGO(motDesICMSST, MotivoDesoneracaoICMSToStr)},
      {C::pRedBCEfet, "N34", "pRedBCEfet", F::Percentual, 1, 0, O::Obrigatoria, "Percentual de redução da base de cálculo efetiva", VALOR(pRedBCEfet)},
      {C::vBCEfet, "N35", "vBCEfet", F::De2, 1, 15, O::Obrigatoria, "Valor da base de cálculo efetiva", VALOR(vBCEfet)},
      {C::pICMSEfet, "N36", "pICMSEfet", F::Percentual, 1, 0, O::Obrigatoria, "Alíquota do ICMS efetiva", VALOR(pICMSEfet)},
      {C::vICMSEfet, "N37", "vICMSEfet", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS efetivo", VALOR(vICMSEfet)},
      {C::qBCMono, "N15", "qBCMono", F::De4, 1, 15, O::Obrigatoria, "Quantidade tributada", VALOR(qBCMono)},
      {C::adRemICMS, "N15", "adRemICMS", F::De4, 1, 5, O::Obrigatoria, "Alíquota ad rem do imposto", VALOR(adRemICMS)},
      {C::vICMSMono, "N17", "vICMSMono", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS próprio", VALOR(vICMSMono)},
      {C::qBCMonoReten, "N15", "qBCMonoReten", F::De4, 1, 15, O::Obrigatoria, "Quantidade tributada sujeita a retenção", VALOR(qBCMonoReten)},
      {C::adRemICMSReten, "N15", "adRemICMSReten", F::De4, 1, 5, O::Obrigatoria, "Alíquota ad rem do imposto com retenção", VALOR(adRemICMSReten)},
      {C::vICMSMonoReten, "N17", "vICMSMonoReten", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS com retenção", VALOR(vICMSMonoReten)},
      {C::pRedAdRem, "N17", "pRedAdRem", F::De2, 1, 5, O::Obrigatoria, "Percentual de redução do valor da alíquota adrem do ICMS", VALOR(pRedAdRem)},
      {C::motRedAdRem, "N33b", "motRedAdRem", F::Texto, 1, 1, O::Obrigatoria, "Motivo da redução do adrem", CODIGO(motRedAdRem, MotRedAdRemToStr)},
      {C::vICMSMonoOp, "N17", "vICMSMonoOp", F::De2, 1, 15, O::Opcional, "Valor do ICMS da operação", VALOR(vICMSMonoOp)},
      {C::pDifMono, "N17", "pDif", F::De4, 1, 15, O::Opcional, "Percentual do diferimento", VALOR(pDif)},
      {C::vICMSMonoDif, "N17", "vICMSMonoDif", F::De2, 1, 15, O::Opcional, "Valor do ICMS diferido", VALOR(vICMSMonoDif)},
      {C::qBCMonoRet, "N15", "qBCMonoRet", F::De4, 1, 15, O::Obrigatoria, "Quantidade tributada retida anteriormente", VALOR(qBCMonoRet)},
      {C::adRemICMSRet, "N15", "adRemICMSRet", F::De4, 1, 5, O::Obrigatoria, "Alíquota ad rem do imposto retido anteriormente", VALOR(adRemICMSRet)},
      {C::vICMSMonoRet, "N17", "vICMSMonoRet", F::De2, 1, 15, O::Obrigatoria, "Valor do ICMS retido anteriormente", VALOR(vICMSMonoRet)},
  };
}

#undef VALOR
#undef CODIGO

// Rows must follow the order of BlocoICMS, and the fields inside a row are in layout order:
// ProprioComReducao and ProprioReducaoOpcional hold the same five fields and differ only in
// whether pRedBC comes before or after vBC. The number after a block's condition is the version
// the block starts at; a number beside a field delays that field alone. STRetido in version 310
// thus gives vBCSTRet and vICMSSTRet, and from 400 also pST and vICMSSubstituto between them.
std::vector<BlocoICMSDef> criarBlocos() {
  return {
      {B::Proprio, {{C::modBC}, {C::vBC}, {C::pICMS}, {C::vICMS}}},
      {B::ProprioComReducao, {{C::modBC}, {C::pRedBC}, {C::vBC}, {C::pICMS}, {C::vICMS}}},
      {B::ProprioReducaoOpcional, {{C::modBC}, {C::vBC}, {C::pRedBC}, {C::pICMS}, {C::vICMS}}},
      {B::FCP, {{C::vBCFCP}, {C::pFCP}, {C::vFCP}}, Q::FCP, 400},
      {B::FCPSemBase, {{C::pFCP}, {C::vFCP}}, Q::FCPSemBase, 400},
      {B::FCPDiferido, {{C::pFCPDif}, {C::vFCPDif}, {C::vFCPEfet}}, Q::FCPDiferido, 400},
      {B::ST, {{C::modBCST}, {C::pMVAST}, {C::pRedBCST}, {C::vBCST}, {C::pICMSST}, {C::vICMSST}}},
      {B::FCPST, {{C::vBCFCPST}, {C::pFCPST}, {C::vFCPST}}, Q::FCPST, 400},
      {B::Desoneracao, {{C::vICMSDeson}, {C::motDesICMS}, {C::indDeduzDeson, 400}}, Q::Desoneracao, 310},
      {B::DesoneracaoST, {{C::vICMSSTDeson}, {C::motDesICMSST}}, Q::DesoneracaoST, 400},
      {B::STRetido, {{C::vBCSTRet}, {C::pST, 400}, {C::vICMSSubstituto, 400}, {C::vICMSSTRet}}, Q::STRetido},
      {B::FCPSTRetido, {{C::vBCFCPSTRet}, {C::pFCPSTRet}, {C::vFCPSTRet}}, Q::FCPSTRetido},
      {B::Efetivo, {{C::pRedBCEfet}, {C::vBCEfet}, {C::pICMSEfet}, {C::vICMSEfet}}, Q::Efetivo},
      {B::Partilha, {{C::pBCOp}, {C::UFST}}, Q::Partilha},
      {B::CreditoSN, {{C::pCredSN}, {C::vCredICMSSN}}},
  };
}

// The condition given here is added to the block's own, so Q::Sempre does not lift it:
// bloco(B::FCP) still needs one of the FCP values above zero. In a block step the campo member
// keeps its default, orig, so a reader of the steps has to test bloco before looking at campo.
PassoICMS bloco(B b, Q condicao = Q::Sempre, int desde = 0, std::vector<AjusteCampoICMS> ajustes = {}) {
  return {.bloco = b, .condicao = condicao, .desde = desde, .ajustes = std::move(ajustes)};
}
// Leaves bloco empty, which is what marks the step as a single field. With no condition or version
// limit of its own, the step applies to every item of the group.
PassoICMS campo(C c, std::vector<AjusteCampoICMS> ajustes = {}) { return {.campo = c, .ajustes = std::move(ajustes)}; }
// Puts the condition on one field alone. ICMS51 uses it to leave out modBC when no mode is set,
// while the rest of that group is unaffected.
PassoICMS campoSe(C c, Q condicao, std::vector<AjusteCampoICMS> ajustes = {}) {
  return {.campo = c, .condicao = condicao, .ajustes = std::move(ajustes)};
}
// The limit is exclusive: with antes 200 a field is written in version 199 and no longer in 200.
// Paired with a step whose desde is the same number, it switches the layout with neither a gap nor
// an overlap.
PassoICMS campoAntes(C c, int antes, Q condicao, std::vector<AjusteCampoICMS> ajustes = {}) {
  return {.campo = c, .condicao = condicao, .antes = antes, .ajustes = std::move(ajustes)};
}
// The limit is inclusive: with desde 400 the field is already present in version 400.
PassoICMS campoDesde(C c, int desde, std::vector<AjusteCampoICMS> ajustes = {}) {
  return {.campo = c, .desde = desde, .ajustes = std::move(ajustes)};
}
// Only the occurrence is replaced. The id, format, sizes and description stay at their unset
// markers (null, no value, -1), which leave the field table's entry in force.
AjusteCampoICMS opcional(C c) { return {.campo = c, .ocorrencia = O::Opcional}; }
// The pointer is stored as it is, so pass a literal or another string that lives as long as the
// tables.
AjusteCampoICMS descricao(C c, const char* d) { return {.campo = c, .descricao = d}; }

// The rows shared by two values.
std::vector<PassoICMS> passosRepasse() {
  // The retained ST fields are listed one by one instead of through B::STRetido, because that
  // block carries a condition on the amounts and here these fields belong to the group even when
  // the amounts are zero. It also lets pST follow the 938 rule, where the field table has it as
  // required. The FCPSTRetido and Efetivo blocks keep their own conditions.
  return {campo(C::orig),
          campo(C::CST),
          campo(C::vBCSTRet, {descricao(C::vBCSTRet, "BC do ICMS ST retido")}),
          campoDesde(C::pST, 400, {{.campo = C::pST, .ocorrencia = O::Regra938}}),
          campoDesde(C::vICMSSubstituto, 400),
          campo(C::vICMSSTRet),
          bloco(B::FCPSTRetido, Q::Sempre, 0,
                {{.campo = C::vBCFCPSTRet, .ocorrencia = O::Opcional, .descricao = kDescBaseFCP},
                 {.campo = C::pFCPSTRet, .ocorrencia = O::Opcional, .descricao = kDescPctFCP},
                 {.campo = C::vFCPSTRet, .ocorrencia = O::Opcional, .descricao = kDescValorFCP}}),
          campo(C::vBCSTDest),
          campo(C::vICMSSTDest),
          bloco(B::Efetivo)};
}

// Builds the rows that grupo() searches. It must not call grupo() or GruposICMS() itself, since it
// runs while the static table there is still being initialised. A tag or an id alone does not
// identify a row: ICMS60 appears under N08 and N10b, and N10 belongs to both ICMS80 and ICMS90.
// The two ICMSPart rows share both, so their relative order matters: the lookup asks for them as
// first and second.
std::vector<GrupoICMSDef> criarGrupos() {
  // Fixes pMVAST at two decimals and size 1 to 5 for ICMS90 and the second ICMSPart row, whatever
  // the version. The other groups with the ST block keep the Percentual format, which has four
  // decimals from 3.10 on.
  const AjusteCampoICMS mvaDe2{.campo = C::pMVAST, .formato = F::De2, .min = 1, .max = 5};
  // The FCP block is written as soon as one of its three values is above zero, so another may
  // still be zero. ICMS90 passes these to make each of the three optional, where the field table
  // requires them.
  const std::vector<AjusteCampoICMS> fcpOpcional{opcional(C::vBCFCP), opcional(C::pFCP), opcional(C::vFCP)};
  // The same relaxation for the FCP ST block, used by ICMS90 and by the second ICMSPart row but
  // not the first.
  const std::vector<AjusteCampoICMS> fcpstOpcional{opcional(C::vBCFCPST), opcional(C::pFCPST), opcional(C::vFCPST)};
  const PassoICMS orig = campo(C::orig);
  // For ICMSSN102 and ICMSSN900, the two groups where the origin may be left out; the others use
  // the required form above.
  const PassoICMS origOpcional = campo(C::orig, {opcional(C::orig)});
  const PassoICMS cst = campo(C::CST);
  const PassoICMS csosn = campo(C::CSOSN);
  // The steps of a row are in layout order, so moving one moves its tags. ICMS60 shows a version
  // switch: below 200 it takes vBCST and vICMSST, from 200 the STRetido block, and from 400 also
  // FCPSTRetido and Efetivo. A step's own version replaces the block's, so ICMS70 takes
  // Desoneracao from 300 although the block table says 310. Conditions such as BaseOuValor cover a
  // whole block: with vBC and vICMS both zero, ICMS90 skips all five of its own-operation fields,
  // modBC included.
  return {
      {"ICMS00", "N02", {orig, cst, bloco(B::Proprio), bloco(B::FCPSemBase)}},
      {"ICMS10", "N03", {orig, cst, bloco(B::Proprio), bloco(B::FCP), bloco(B::ST), bloco(B::FCPST), bloco(B::DesoneracaoST)}},
      {"ICMS20", "N04", {orig, cst, bloco(B::ProprioComReducao), bloco(B::FCP), bloco(B::Desoneracao)}},
      {"ICMS30", "N05", {orig, cst, bloco(B::ST), bloco(B::FCPST), bloco(B::Desoneracao)}},
      {"ICMS40", "N06",
       {orig, cst,
        bloco(B::Desoneracao, Q::Sempre, 0,
              {{.campo = C::vICMSDeson, .id = "N13a"}, {.campo = C::motDesICMS, .id = "N13b"}, {.campo = C::indDeduzDeson, .id = "N13c"}}),
        campoAntes(C::vICMS, 310, Q::Sempre, {opcional(C::vICMS)}),
        campoAntes(C::motDesICMS, 310, Q::ComVICMS, {{.campo = C::motDesICMS, .min = 1, .max = 1, .ocorrencia = O::Opcional}})}},
      {"ICMS51", "N07",
       {orig, cst, campoSe(C::modBC, Q::ComModBC), campo(C::pRedBC), campo(C::cBenefRBC), campo(C::vBC), campo(C::pICMS),
        campo(C::vICMSOp), campo(C::pDif), campo(C::vICMSDif), campo(C::vICMS), bloco(B::FCP), bloco(B::FCPDiferido)}},
      {"ICMS60", "N08",
       {orig, cst, campoAntes(C::vBCST, 200, Q::Sempre), campoAntes(C::vICMSST, 200, Q::Sempre), bloco(B::STRetido, Q::Sempre, 200),
        bloco(B::FCPSTRetido, Q::Sempre, 400), bloco(B::Efetivo, Q::Sempre, 400)}},
      {"ICMS70", "N09",
       {orig, cst, bloco(B::ProprioComReducao), bloco(B::FCP), bloco(B::ST), bloco(B::FCPST), bloco(B::Desoneracao, Q::Sempre, 300),
        bloco(B::DesoneracaoST)}},
      {"ICMS80", "N10", {orig, cst}},
      {"ICMS81", "N11", {orig, cst}},
      {"ICMS90", "N10",
       {orig, cst, bloco(B::ProprioReducaoOpcional, Q::BaseOuValor, 0, {opcional(C::pRedBC)}), bloco(B::FCP, Q::Sempre, 0, fcpOpcional),
        bloco(B::ST, Q::BaseOuValorST, 0, {mvaDe2}), bloco(B::FCPST, Q::Sempre, 0, fcpstOpcional), bloco(B::Desoneracao),
        bloco(B::DesoneracaoST)}},
      {"ICMSPart", "N10a",
       {orig, cst,
        bloco(B::ProprioReducaoOpcional, Q::Sempre, 0,
              {{.campo = C::pRedBC, .formato = F::De2, .min = 1, .max = 5, .ocorrencia = O::Opcional}}),
        bloco(B::ST), bloco(B::FCPST), bloco(B::Partilha)}},
      {"ICMSPart", "N10a",
       {orig, cst, bloco(B::ProprioReducaoOpcional, Q::BaseOuValor, 0, {opcional(C::pRedBC)}), bloco(B::ST, Q::BaseOuValorST, 0, {mvaDe2}),
        bloco(B::FCPST, Q::Sempre, 0, fcpstOpcional), bloco(B::Partilha)}},
      {"ICMSST", "N10b", passosRepasse()},
      {"ICMS60", "N10b", passosRepasse()},
      {"ICMS02", "N13", {orig, cst, campo(C::qBCMono), campo(C::adRemICMS), campo(C::vICMSMono)}},
      {"ICMS15", "N14",
       {orig, cst, campo(C::qBCMono), campo(C::adRemICMS), campo(C::vICMSMono), campo(C::qBCMonoReten), campo(C::adRemICMSReten),
        campo(C::vICMSMonoReten), campoSe(C::pRedAdRem, Q::ComRedAdRem), campoSe(C::motRedAdRem, Q::ComRedAdRem)}},
      {"ICMS53", "N15",
       {orig, cst, campo(C::qBCMono), campo(C::adRemICMS, {opcional(C::adRemICMS)}), campo(C::vICMSMonoOp), campo(C::pDifMono),
        campo(C::vICMSMonoDif), campo(C::vICMSMono, {opcional(C::vICMSMono)})}},
      {"ICMS61", "N16", {orig, cst, campo(C::qBCMonoRet), campo(C::adRemICMSRet), campo(C::vICMSMonoRet)}},
      {"ICMS", "N", {orig, cst}},
      // Simples Nacional
      {"ICMSSN101", "N10c", {orig, csosn, bloco(B::CreditoSN)}},
      {"ICMSSN102", "N10d", {origOpcional, csosn}},
      {"ICMSSN201", "N10e", {orig, csosn, bloco(B::ST), bloco(B::FCPST), bloco(B::CreditoSN)}},
      {"ICMSSN202", "N10f", {orig, csosn, bloco(B::ST), bloco(B::FCPST)}},
      {"ICMSSN500", "N10g",
       {orig, csosn, bloco(B::STRetido), bloco(B::FCPSTRetido, Q::Sempre, 400, {descricao(C::vBCFCPSTRet, kDescBaseFCPST)}),
        bloco(B::Efetivo, Q::Sempre, 400)}},
      {"ICMSSN900", "N10h",
       {origOpcional, csosn, bloco(B::ProprioReducaoOpcional, Q::BaseOuValor, 0, {opcional(C::pRedBC)}), bloco(B::ST, Q::BaseOuValorST),
        bloco(B::FCPST), bloco(B::CreditoSN, Q::ComPCredSN)}},
      {"ICMSSN", "N", {orig, csosn}},
  };
}

// The row of a group; ordem picks among rows of one tag and id (the two
// ICMSPart rows: CST 10, then 90).
const GrupoICMSDef& grupo(const char* tag, const char* id, int ordem = 0) {
  // The && chain stops at the first mismatch, so ordem is counted down only on rows whose tag and
  // id both match. With ordem 1 for ICMSPart, the first matching row compares 1 with 0 and leaves
  // 0 behind, and the second one is returned.
  for (const GrupoICMSDef& g : GruposICMS())
    if (qstrcmp(g.tag, tag) == 0 && qstrcmp(g.id, id) == 0 && ordem-- == 0) return g;
  // Reached only when a lookup below names a row that the table lacks. That is a mistake in the
  // tables rather than in the item's data, hence a logic_error.
  throw std::logic_error("grupo de ICMS sem linha");
}

}  // namespace

// The function-local static is built on the first call, and the language makes that initialisation
// thread-safe. It also avoids depending on the initialisation order of other globals.
const std::vector<CampoICMSDef>& CamposICMS() {
  static const std::vector<CampoICMSDef> campos = criarCampos();
  return campos;
}

// The tables are in the order of their enumerations; the lookups check it.
const CampoICMSDef& CampoICMSDe(CampoICMS campo) {
  // The enumerator is the row index: modBC has value 3 and must be the fourth row. If the table is
  // shorter than the enumeration, at() throws std::out_of_range instead of reading past the end.
  const CampoICMSDef& f = CamposICMS().at(static_cast<size_t>(campo));
  // Catches a row that was inserted, dropped or swapped. Only the requested row is tested, so a
  // misplaced one shows up when that field is first looked up, not when the table is built.
  if (f.campo != campo) throw std::logic_error("tabela de campos do ICMS fora de ordem");
  return f;
}

const std::vector<BlocoICMSDef>& BlocosICMS() {
  static const std::vector<BlocoICMSDef> blocos = criarBlocos();
  return blocos;
}

// Same index scheme as CampoICMSDe: a new block needs its enumerator and its table row at the same
// position, or this lookup throws for the rows that have shifted.
const BlocoICMSDef& BlocoICMSDe(BlocoICMS bloco) {
  const BlocoICMSDef& b = BlocosICMS().at(static_cast<size_t>(bloco));
  if (b.bloco != bloco) throw std::logic_error("tabela de blocos do ICMS fora de ordem");
  return b;
}

// The rows refer to blocks and fields by enumerator, not by pointer, so building this table does
// not build the other two.
const std::vector<GrupoICMSDef>& GruposICMS() {
  static const std::vector<GrupoICMSDef> grupos = criarGrupos();
  return grupos;
}

// Keep this list in step with GrupoICMSDoCST: these four codes are the ones that lead there to the
// groups ICMS02, ICMS15, ICMS53 and ICMS61.
bool CSTMonofasico(TvvnCSTIcms cst) { return cst == cst02 || cst == cst15 || cst == cst53 || cst == cst61; }

// The version affects the choice for cstRep60 alone. For the other codes the same row serves every
// version, and the differences lie in the versions of its steps.
const GrupoICMSDef& GrupoICMSDoCST(TvvnCSTIcms cst, int versao100) {
  switch (cst) {
    case cst00: return grupo("ICMS00", "N02");
    case cst10: return grupo("ICMS10", "N03");
    case cst20: return grupo("ICMS20", "N04");
    case cst30: return grupo("ICMS30", "N05");
    // Codes 40, 41 and 50 share one group; the CST field inside it tells them apart.
    case cst40:
    case cst41:
    case cst50: return grupo("ICMS40", "N06");
    case cst51: return grupo("ICMS51", "N07");
    case cst60: return grupo("ICMS60", "N08");
    case cst70: return grupo("ICMS70", "N09");
    case cst80: return grupo("ICMS80", "N10");
    case cst81: return grupo("ICMS81", "N11");
    case cst90: return grupo("ICMS90", "N10");
    // The last argument is the position among the ICMSPart rows, 0 for CST 10 and 1 for CST 90.
    // Both rows carry the same tag and id, so a swap would raise no error and would apply the
    // wrong conditions and formats.
    case cstPart10: return grupo("ICMSPart", "N10a", 0);
    case cstPart90: return grupo("ICMSPart", "N10a", 1);
    case cstRep41: return grupo("ICMSST", "N10b");
    // Both rows come from passosRepasse, so only the enclosing tag changes: version 310 gives
    // ICMS60 and version 400 gives ICMSST.
    case cstRep60: return versao100 >= 400 ? grupo("ICMSST", "N10b") : grupo("ICMS60", "N10b");
    case cst02: return grupo("ICMS02", "N13");
    case cst15: return grupo("ICMS15", "N14");
    case cst53: return grupo("ICMS53", "N15");
    case cst61: return grupo("ICMS61", "N16");
    // A CST without a case of its own does not fail: it gets the plain ICMS group, which has only
    // the origin and the CST.
    default: return grupo("ICMS", "N");
  }
}

// Takes no version, because no CSOSN changes its group between layouts. Codes that share a row are
// told apart by the CSOSN field written inside it.
const GrupoICMSDef& GrupoICMSDoCSOSN(TvvnCSOSNIcms csosn) {
  switch (csosn) {
    case csosn101: return grupo("ICMSSN101", "N10c");
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400: return grupo("ICMSSN102", "N10d");
    case csosn201: return grupo("ICMSSN201", "N10e");
    case csosn202:
    case csosn203: return grupo("ICMSSN202", "N10f");
    case csosn500: return grupo("ICMSSN500", "N10g");
    case csosn900: return grupo("ICMSSN900", "N10h");
    // As with the CST lookup, an unlisted code gets a group of just origin and CSOSN instead of an
    // exception.
    default: return grupo("ICMSSN", "N");
  }
}

// ----------------------------------------------------------------- PIS and COFINS

const DescritorPISCOFINS& DescritorPIS() {
  // The initialiser is positional and every member is a const char*, so two swapped strings would
  // still compile. Q09 stands after Q10 and Q11 because idValor is the last id member of the
  // struct, behind idqBCProd and idvAliqProd.
  static const DescritorPISCOFINS d{"PIS", "Q01", "Q02", "Q03", "Q04", "Q05", "Q06", "Q07", "Q08", "Q10", "Q11", "Q09",
                                    "pPIS", "vPIS", "Alíquota do PIS (em percentual)", "Valor do PIS",
                                    "Grupo PIS outras operações",
                                    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
  return d;
}

const DescritorPISCOFINS& DescritorCOFINS() {
  // The ids run straight through to S11 here, unlike those of PIS: the quantity is S09, the rate
  // per unit S10 and the value S11. Deriving one tax's ids from the other by changing the letter
  // would therefore give wrong ids.
  static const DescritorPISCOFINS d{"COFINS", "S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10", "S11",
                                    "pCOFINS", "vCOFINS", "Alíquota da COFINS (em percentual)", "Valor do COFINS",
                                    "Grupo COFINS outras operações",
                                    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
  return d;
}

const DescritorPISCOFINSST& DescritorPISST() {
  // The substitution struct has a different member order and no ids for a CST or for subgroups.
  // After the group id come base, rate, quantity, rate per unit, value and the sum indicator, R02
  // to R07.
  static const DescritorPISCOFINSST d{"PISST", "R01", "R02", "R03", "R04", "R05", "R06", "R07", "pPIS", "vPIS", "indSomaPISST",
                                      "Alíquota do PIS (em percentual)", "Valor do PIS",
                                      "Indica se o valor do PIS ST compõe o valor total da NF-e",
                                      "Grupo PIS Substituição Tributária",
                                      "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
  return d;
}

const DescritorPISCOFINSST& DescritorCOFINSST() {
  // Has the same layout as DescritorPISST, member for member, so a member added to the struct has
  // to be filled in both places.
  static const DescritorPISCOFINSST d{"COFINSST", "T01", "T02", "T03", "T04", "T05", "T06", "T07", "pCOFINS", "vCOFINS",
                                      "indSomaCOFINSST", "Alíquota da COFINS (em percentual)", "Valor do COFINS",
                                      "Indica se o valor da COFINS ST compõe o valor total da NF-e",
                                      "Grupo de COFINS Substituição Tributária",
                                      "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
  return d;
}

// The overload is picked by the tax's own struct, so a shared writer no longer sees names such as
// pPIS or pCOFINS. The amounts are filled by position and have one type: here the value comes
// third among them, before quantity and rate per unit.
ValoresPISCOFINS ValoresDe(const TPIS& p) { return {CstPisToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd}; }
ValoresPISCOFINS ValoresDe(const TCOFINS& c) {
  return {CstCofinsToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd};
}
// Note the different order from the plain groups: in ValoresPISCOFINSST the value comes after
// quantity and rate per unit. Copying the initialiser from the overloads above would compile and
// mix up the amounts.
ValoresPISCOFINSST ValoresDe(const TPISST& p) {
  return {p.vBc, p.pPis, p.qBCProd, p.vAliqProd, p.vPIS, IndSomaPISSTToStr(p.indSomaPISST)};
}
// The sum indicator travels as text, and an empty string means it was not given. There is no CST
// to carry over, as the substitution groups have none.
ValoresPISCOFINSST ValoresDe(const TCOFINSST& c) {
  return {c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS, IndSomaCOFINSSTToStr(c.indSomaCOFINSST)};
}

}  // namespace vvnNFe
