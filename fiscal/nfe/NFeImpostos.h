#pragma once
// The tax groups of one NF-e item (imposto). One ICMS group holds the fields
// of every CST and CSOSN; the writer picks what a document carries from CST
// or CSOSN. Amounts in reais, rates in percent, quantities in the product's
// unit, all with four decimals.
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/nfe/ConversaoNFeItens.h"
#include "fiscal/nfe/ModeloBase.h"

namespace vvnNFe {

struct TICMS : TGrupo<TICMS> {
  dfe::TvvnOrigemMercadoria orig = dfe::oeNacional;
  dfe::TvvnCSTIcms CST = dfe::cst00;
  dfe::TvvnCSOSNIcms CSOSN = dfe::csosnVazio;
  TvvnDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TvvnDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  QString UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TvvnMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  Currency vBCFCP;
  Currency pFCP;
  Currency vFCP;
  Currency vBCFCPST;
  Currency pFCPST;
  Currency vFCPST;
  Currency vBCFCPSTRet;
  Currency pFCPSTRet;
  Currency vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet;
  Currency vBCEfet;
  Currency pICMSEfet;
  Currency vICMSEfet;
  Currency vICMSSubstituto;
  Currency vICMSSTDeson;
  TvvnMotivoDesoneracaoICMS motDesICMSST = mdiTaxi;
  Currency pFCPDif;
  Currency vFCPDif;
  Currency vFCPEfet;
  Currency adRemICMS;
  Currency vICMSMono;
  Currency qBCMono;
  Currency adRemICMSReten;
  Currency vICMSMonoReten;
  Currency qBCMonoReten;
  Currency pRedAdRem;
  TmotRedAdRem motRedAdRem = motTranspColetivo;
  Currency vICMSMonoOp;
  Currency vICMSMonoDif;
  Currency adRemICMSRet;
  Currency vICMSMonoRet;
  Currency qBCMonoRet;
  dfe::TIndicadorEx indDeduzDeson = dfe::tieNenhum;
  QString cBenefRBC;

  bool operator==(const TICMS&) const = default;
};

struct TIPI : TGrupo<TIPI> {
  QString clEnq;
  QString CNPJProd;
  QString cSelo;
  int qSelo = 0;
  QString cEnq;
  TvvnCstIpi CST = ipi00;
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;

  bool operator==(const TIPI&) const = default;
};

struct TII : TGrupo<TII> {
  Currency vBc;  // tag vBC
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;

  bool operator==(const TII&) const = default;
};

struct TPIS : TGrupo<TPIS> {
  dfe::TvvnCstPis CST = dfe::pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;

  bool operator==(const TPIS&) const = default;
};

struct TPISST : TGrupo<TPISST> {
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
  TIndSomaPISST indSomaPISST = ispNenhum;

  bool operator==(const TPISST&) const = default;
};

struct TCOFINS : TGrupo<TCOFINS> {
  dfe::TvvnCstCofins CST = dfe::cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;
  Currency vAliqProd;
  Currency qBCProd;

  bool operator==(const TCOFINS&) const = default;
};

struct TCOFINSST : TGrupo<TCOFINSST> {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST = iscNenhum;

  bool operator==(const TCOFINSST&) const = default;
};

struct TISSQN : TGrupo<TISSQN> {
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int cMunFG = 0;
  QString cListServ;
  TvvnISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;  // layout 2.00
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TvvnindISSRet indISSRet = iirSim;
  Currency vISSRet;
  TvvnindISS indISS = iiExigivel;
  QString cServico;
  int cMun = 0;
  int cPais = 0;
  QString nProcesso;
  dfe::TvvnindIncentivo indIncentivo = dfe::iiSim;

  bool operator==(const TISSQN&) const = default;
};

// ICMS due to the destination state in interstate sales to final consumers.
struct TICMSUFDest : TGrupo<TICMSUFDest> {
  Currency vBCUFDest;
  Currency vBCFCPUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;

  bool operator==(const TICMSUFDest&) const = default;
};

struct TImposto : TGrupo<TImposto> {
  Currency vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;

  bool operator==(const TImposto&) const = default;
};

}  // namespace vvnNFe
