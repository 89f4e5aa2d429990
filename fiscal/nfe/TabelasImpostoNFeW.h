#pragma once
// The item tax groups of the NF-e writer as data, so that every writer of the
// same layout (the XML writer, the legacy TXT form) walks one description.
//
// ICMS: one table of fields (id, tag, format, sizes, occurrence, description,
// where the value lies in TICMS), one table of the blocks several groups
// share (their fields in order and the condition that writes them), and one
// row per inner group: its tag, its id and its steps (a field or a block,
// under an extra condition or version, with the group's own overrides of
// id, format, size, occurrence or description). The CST and CSOSN lookups
// give the row of an item.
//
// PIS and COFINS (and their substitution groups) are one writer each over
// two descriptors: the ids, tags and descriptions of either tax.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "fiscal/dfe/Valor.h"
#include "fiscal/nfe/NFeImpostos.h"

namespace vvnNFe {

// ----------------------------------------------------------------- ICMS

enum class CampoICMS : uint8_t {
  orig, CST, CSOSN, modBC, pRedBC, cBenefRBC, vBC, pICMS, vICMSOp, pDif, vICMSDif, vICMS, vBCFCP, pFCP, vFCP,
  pFCPDif, vFCPDif, vFCPEfet, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, UFST,
  pBCOp, vBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, vICMSDeson, motDesICMS,
  indDeduzDeson, pCredSN, vCredICMSSN, vBCSTDest, vICMSSTDest, vICMSSTDeson, motDesICMSST, pRedBCEfet, vBCEfet,
  pICMSEfet, vICMSEfet,
  // single-phase fuel
  qBCMono, adRemICMS, vICMSMono, qBCMonoReten, adRemICMSReten, vICMSMonoReten, pRedAdRem, motRedAdRem,
  vICMSMonoOp, pDifMono, vICMSMonoDif, qBCMonoRet, adRemICMSRet, vICMSMonoRet
};

// Texto, De2, De4 are fixed; Percentual is the writer's rate format of the
// layout version (tcDe4 with size 1-7 from 3.10, tcDe2 with 1-5 before).
enum class FormatoICMS : uint8_t { Texto, De2, De4, Percentual };
// Regra938: required while the rejection-938 forcing rule holds, else optional.
enum class OcorrenciaICMS : uint8_t { Opcional, Obrigatoria, Regra938 };

// Conditions on the item's ICMS values (and the writer's forcing rules).
enum class CondicaoICMS : uint8_t {
  Sempre,
  FCP,             // any of vBCFCP, pFCP, vFCP > 0
  FCPSemBase,      // pFCP or vFCP > 0
  FCPST,           // any of vBCFCPST, pFCPST, vFCPST > 0
  FCPDiferido,     // any of pFCPDif, vFCPDif, vFCPEfet > 0
  Desoneracao,     // vICMSDeson > 0
  DesoneracaoST,   // vICMSSTDeson > 0
  STRetido,        // any of vBCSTRet, pST, vICMSSubstituto, vICMSSTRet > 0, or the 938 rule
  FCPSTRetido,     // any of vBCFCPSTRet, pFCPSTRet, vFCPSTRet > 0
  Efetivo,         // any of pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet > 0, or the 906 rule
  Partilha,        // UFST not empty or pBCOp != 0
  BaseOuValor,     // vBC or vICMS > 0
  BaseOuValorST,   // vBCST or vICMSST > 0
  ComModBC,        // modBC is not dbiNenhum
  ComVICMS,        // vICMS > 0
  ComPCredSN,      // pCredSN > 0
  ComRedAdRem      // pRedAdRem != 0
};

enum class BlocoICMS : uint8_t {
  Proprio,                   // modBC, vBC, pICMS, vICMS
  ProprioComReducao,         // modBC, pRedBC, vBC, pICMS, vICMS
  ProprioReducaoOpcional,    // modBC, vBC, pRedBC (0-1), pICMS, vICMS
  FCP, FCPSemBase, FCPDiferido, ST, FCPST, Desoneracao, DesoneracaoST, STRetido, FCPSTRetido, Efetivo, Partilha,
  CreditoSN
};

struct CampoICMSDef {
  CampoICMS campo;
  const char* id;
  const char* tag;
  FormatoICMS formato;
  int16_t min;  // sizes of Percentual are the version's
  int16_t max;
  OcorrenciaICMS ocorrencia;
  const char* descricao;  // UTF-8
  dfe::Valor (*valor)(const TICMS&);
};

// A field of a block, with the layout version it starts at (0: every version).
struct CampoDoBloco {
  CampoICMS campo;
  int desde = 0;
};

struct BlocoICMSDef {
  BlocoICMS bloco;
  std::vector<CampoDoBloco> campos;
  CondicaoICMS condicao = CondicaoICMS::Sempre;
  int desde = 0;  // whole hundredths of the layout version; 0: every version
};

// What one group passes for a field in place of the field table's entry.
struct AjusteCampoICMS {
  CampoICMS campo;
  const char* id = nullptr;
  std::optional<FormatoICMS> formato = std::nullopt;
  int16_t min = -1;
  int16_t max = -1;
  std::optional<OcorrenciaICMS> ocorrencia = std::nullopt;
  const char* descricao = nullptr;
};

// One step of a group: a block (when bloco is set) or one field. The step's
// condition and versions come on top of the block's own condition; a step's
// desde replaces the block's.
struct PassoICMS {
  std::optional<BlocoICMS> bloco = std::nullopt;
  CampoICMS campo = CampoICMS::orig;
  CondicaoICMS condicao = CondicaoICMS::Sempre;
  int desde = 0;
  int antes = 0;  // written only below this version; 0: no limit
  std::vector<AjusteCampoICMS> ajustes = {};
};

struct GrupoICMSDef {
  const char* tag;  // the inner group's tag ("ICMS00", "ICMSSN102", "ICMS")
  const char* id;   // its layout id ("N02", "N10d", "N")
  std::vector<PassoICMS> passos;  // orig and CST / CSOSN included
};

const std::vector<CampoICMSDef>& CamposICMS();
const CampoICMSDef& CampoICMSDe(CampoICMS campo);
const std::vector<BlocoICMSDef>& BlocosICMS();
const BlocoICMSDef& BlocoICMSDe(BlocoICMS bloco);
// Every inner group, regular, Simples Nacional and single-phase fuel.
const std::vector<GrupoICMSDef>& GruposICMS();
// The group of a CST in a layout version (whole hundredths: 400).
const GrupoICMSDef& GrupoICMSDoCST(dfe::TvvnCSTIcms cst, int versao100);
const GrupoICMSDef& GrupoICMSDoCSOSN(dfe::TvvnCSOSNIcms csosn);
// The single-phase fuel CSTs, written whatever the tax regime.
bool CSTMonofasico(dfe::TvvnCSTIcms cst);

// ----------------------------------------------------------------- PIS and COFINS

// The ids, tags and descriptions of PIS or COFINS (the same structure).
struct DescritorPISCOFINS {
  const char* grupo;  // "PIS"
  const char* id;     // "Q01"
  const char* idAliq;
  const char* idQtde;
  const char* idNT;
  const char* idOutr;
  const char* idCST;
  const char* idvBC;
  const char* idAliquota;
  const char* idqBCProd;
  const char* idvAliqProd;
  const char* idValor;
  const char* tagAliquota;  // "pPIS"
  const char* tagValor;     // "vPIS"
  const char* descricaoAliquota;
  const char* descricaoValor;
  const char* descricaoOutr;  // of the mutual-exclusion alert
  const char* mensagemExclusao;
};

// The values of one item's PIS or COFINS.
struct ValoresPISCOFINS {
  QString CST;  // the code text ("01")
  Currency vBC, aliquota, valor, qBCProd, vAliqProd;
};

struct DescritorPISCOFINSST {
  const char* grupo;  // "PISST"
  const char* id;     // "R01"
  const char* idvBC;
  const char* idAliquota;
  const char* idqBCProd;
  const char* idvAliqProd;
  const char* idValor;
  const char* idIndSoma;
  const char* tagAliquota;
  const char* tagValor;
  const char* tagIndSoma;
  const char* descricaoAliquota;
  const char* descricaoValor;
  const char* descricaoIndSoma;
  const char* descricaoGrupo;  // of the mutual-exclusion alert
  const char* mensagemExclusao;
};

struct ValoresPISCOFINSST {
  Currency vBC, aliquota, qBCProd, vAliqProd, valor;
  QString indSoma;  // the code text; empty: not given
};

const DescritorPISCOFINS& DescritorPIS();
const DescritorPISCOFINS& DescritorCOFINS();
const DescritorPISCOFINSST& DescritorPISST();
const DescritorPISCOFINSST& DescritorCOFINSST();
ValoresPISCOFINS ValoresDe(const TPIS& pis);
ValoresPISCOFINS ValoresDe(const TCOFINS& cofins);
ValoresPISCOFINSST ValoresDe(const TPISST& pisst);
ValoresPISCOFINSST ValoresDe(const TCOFINSST& cofinsst);

}  // namespace vvnNFe
