#pragma once
// The groups that close an NF-e after its items: totals, transport, billing,
// payment, intermediary, additional information, export, purchase, sugar
// cane, the NFC-e supplement and the technical responsible. The totals are
// plain fields: nothing here sums the items.
#include <QString>

#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ConversaoNFeItens.h"
#include "fiscal/nfe/ModeloBase.h"
#include "fiscal/nfe/NFeItens.h"

namespace vvnNFe {

// ----- totals

struct TICMSTot : TGrupo<TICMSTot> {
  Currency vBC;
  Currency vICMS;
  Currency vICMSDeson;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  Currency vFCP;
  Currency vBCST;
  Currency vST;
  Currency vFCPST;
  Currency vFCPSTRet;
  Currency vProd;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vII;
  Currency vIPI;
  Currency vIPIDevol;
  Currency vPIS;
  Currency vCOFINS;
  Currency vOutro;
  Currency vNF;
  Currency vTotTrib;
  Currency vICMSMono;
  Currency vICMSMonoReten;
  Currency vICMSMonoRet;
  Currency qBCMono;
  Currency qBCMonoReten;
  Currency qBCMonoRet;

  bool operator==(const TICMSTot&) const = default;
};

struct TISSQNtot : TGrupo<TISSQNtot> {
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  DataHora dCompet;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  dfe::TvvnRegTribISSQN cRegTrib = dfe::RTISSMicroempresaMunicipal;

  bool operator==(const TISSQNtot&) const = default;
};

// Withheld federal taxes.
struct TretTrib : TGrupo<TretTrib> {
  Currency vRetPIS;
  Currency vRetCOFINS;
  Currency vRetCSLL;
  Currency vBCIRRF;
  Currency vIRRF;
  Currency vBCRetPrev;
  Currency vRetPrev;

  bool operator==(const TretTrib&) const = default;
};

struct TTotal : TGrupo<TTotal> {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;

  bool operator==(const TTotal&) const = default;
};

// ----- transport

struct TTransporta : TGrupo<TTransporta> {
  QString CNPJCPF;
  QString xNome;
  QString IE;
  QString xEnder;
  QString xMun;
  QString UF;

  bool operator==(const TTransporta&) const = default;
};

// ICMS withheld on the carriage.
struct TretTransp : TGrupo<TretTransp> {
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  QString CFOP;
  int cMunFG = 0;

  bool operator==(const TretTransp&) const = default;
};

// The towing vehicle, and each trailer (the same fields).
struct TveicTransp : TGrupo<TveicTransp> {
  QString placa;
  QString UF;
  QString RNTC;

  bool operator==(const TveicTransp&) const = default;
};
using TreboqueCollectionItem = TveicTransp;
using TreboqueCollection = TListaObjetos<TreboqueCollectionItem>;

struct TLacresCollectionItem : TGrupo<TLacresCollectionItem> {
  QString nLacre;

  bool operator==(const TLacresCollectionItem&) const = default;
};
using TLacresCollection = TListaObjetos<TLacresCollectionItem>;

struct TVolCollectionItem : TGrupo<TVolCollectionItem> {
  int qVol = 0;
  QString esp;
  QString marca;
  QString nVol;
  Currency pesoL;  // kg
  Currency pesoB;  // kg
  TLacresCollection Lacres;

  bool operator==(const TVolCollectionItem&) const = default;
};
using TVolCollection = TListaObjetos<TVolCollectionItem>;

struct TTransp : TGrupo<TTransp> {
  TvvnModalidadeFrete modFrete = mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  QString vagao;
  QString balsa;

  bool operator==(const TTransp&) const = default;
};

// ----- billing

struct TFat : TGrupo<TFat> {
  QString nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;

  bool operator==(const TFat&) const = default;
};

struct TDupCollectionItem : TGrupo<TDupCollectionItem> {
  QString nDup;
  DataHora dVenc;
  Currency vDup;

  bool operator==(const TDupCollectionItem&) const = default;
};
using TDupCollection = TListaObjetos<TDupCollectionItem>;

struct TCobr : TGrupo<TCobr> {
  TFat Fat;
  TDupCollection Dup;

  bool operator==(const TCobr&) const = default;
};

// ----- payment

// One payment (detPag).
struct TpagCollectionItem : TGrupo<TpagCollectionItem> {
  TvvnIndicadorPagamento indPag = ipNenhum;
  TvvnFormaPagamento tPag = fpDinheiro;
  QString xPag;
  Currency vPag;
  dfe::TtpIntegra tpIntegra = dfe::tiNaoInformado;  // group card
  QString CNPJ;                                     // group card
  TvvnBandeiraCartao tBand = bcNenhum;              // group card
  QString cAut;                                     // group card
  DataHora dPag;
  QString CNPJPag;
  QString UFPag;
  QString CNPJReceb;
  QString idTermPag;

  bool operator==(const TpagCollectionItem&) const = default;
};

// The payments and the change given: Assign copies vTroco and every entry.
struct TpagCollection : TListaObjetos<TpagCollectionItem>, TGrupo<TpagCollection> {
  Currency vTroco;

  using TGrupo<TpagCollection>::Assign;
  bool operator==(const TpagCollection&) const = default;
};

// ----- the other closing groups

struct TinfIntermed : TGrupo<TinfIntermed> {
  QString CNPJ;
  QString idCadIntTran;

  bool operator==(const TinfIntermed&) const = default;
};

using TobsContCollectionItem = TobsItem;
using TobsContCollection = TListaObjetos<TobsContCollectionItem>;
using TobsFiscoCollectionItem = TobsItem;
using TobsFiscoCollection = TListaObjetos<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem : TGrupo<TprocRefCollectionItem> {
  QString nProc;
  TvvnIndicadorProcesso indProc = ipSEFAZ;
  TtpAto tpAto = taNenhum;

  bool operator==(const TprocRefCollectionItem&) const = default;
};
using TprocRefCollection = TListaObjetos<TprocRefCollectionItem>;

struct TInfAdic : TGrupo<TInfAdic> {
  QString infAdFisco;
  QString infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;

  bool operator==(const TInfAdic&) const = default;
};

struct TExporta : TGrupo<TExporta> {
  QString UFembarq;
  QString xLocEmbarq;
  QString UFSaidaPais;
  QString xLocExporta;
  QString xLocDespacho;

  bool operator==(const TExporta&) const = default;
};

struct TCompra : TGrupo<TCompra> {
  QString xNEmp;
  QString xPed;
  QString xCont;

  bool operator==(const TCompra&) const = default;
};

// Sugar-cane supply.
struct TForDiaCollectionItem : TGrupo<TForDiaCollectionItem> {
  int dia = 0;
  Currency qtde;

  bool operator==(const TForDiaCollectionItem&) const = default;
};
using TForDiaCollection = TListaObjetos<TForDiaCollectionItem>;

struct TDeducCollectionItem : TGrupo<TDeducCollectionItem> {
  QString xDed;
  Currency vDed;

  bool operator==(const TDeducCollectionItem&) const = default;
};
using TDeducCollection = TListaObjetos<TDeducCollectionItem>;

struct TCana : TGrupo<TCana> {
  QString safra;
  QString ref;
  TForDiaCollection fordia;
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;

  bool operator==(const TCana&) const = default;
};

// The NFC-e supplement: the QR-code text and the consultation address.
struct TinfNFeSupl : TGrupo<TinfNFeSupl> {
  QString qrCode;
  QString urlChave;

  bool operator==(const TinfNFeSupl&) const = default;
};

struct TinfRespTec : TGrupo<TinfRespTec> {
  QString CNPJ;
  QString xContato;
  QString email;
  QString fone;
  int idCSRT = 0;
  QString hashCSRT;

  bool operator==(const TinfRespTec&) const = default;
};

}  // namespace vvnNFe
