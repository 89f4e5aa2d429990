/*
 * Holds the data of one invoice item as nested value types, from TDetCollectionItem down through
 * TProd to the lists and detail groups. There is almost no behaviour: each struct derives from
 * TGrupo of itself and compares member by member, so comparing two items reaches every nested
 * group. Groups sit inside their parent by value and therefore exist even when unused. Code that
 * needs to know whether a group applies has to look at its contents. Enumerated fields start at a
 * named default, so an untouched group already carries a meaning there.
 */
#pragma once
// The items of an NF-e (det): the product group with its detail groups and
// lists, the item's taxes, additional information and observations.
#include <QString>

#include "fiscal/nfe/ConversaoNFeItens.h"
#include "fiscal/nfe/ModeloBase.h"
#include "fiscal/nfe/NFeImpostos.h"

namespace vvnNFe {

// ----- lists of the product

struct TNVECollectionItem : TGrupo<TNVECollectionItem> {
  QString NVE;

  // Being defaulted, the comparison picks up a new field by itself. A field whose type has no
  // equality would delete the operator, and code comparing these items would stop compiling.
  bool operator==(const TNVECollectionItem&) const = default;
};
using TNVECollection = TListaObjetos<TNVECollectionItem>;

// One addition of an import declaration.
struct TAdiCollectionItem : TGrupo<TAdiCollectionItem> {
  int nAdicao = 0;
  // Position within the addition, while nAdicao is the number of the addition itself.
  int nSeqAdi = 0;
  QString cFabricante;
  Currency vDescDI;
  QString nDraw;

  bool operator==(const TAdiCollectionItem&) const = default;
};
using TAdiCollection = TListaObjetos<TAdiCollectionItem>;

// One import declaration.
struct TDICollectionItem : TGrupo<TDICollectionItem> {
  QString nDi;  // tag nDI
  DataHora dDi;
  QString xLocDesemb;
  QString UFDesemb;
  DataHora dDesemb;
  // An untouched declaration already says sea transport, so other routes have to be set
  // explicitly.
  TvvnTipoViaTransp tpViaTransp = tvMaritima;
  Currency vAFRMM;
  // The default is import on the importer's own account; CNPJ and UFTerceiro describe the other
  // party when there is one.
  TvvnTipoIntermedio tpIntermedio = tiContaPropria;
  QString CNPJ;
  QString UFTerceiro;
  QString cExportador;
  TAdiCollection adi;

  bool operator==(const TDICollectionItem&) const = default;
};
using TDICollection = TListaObjetos<TDICollectionItem>;

struct TdetExportCollectionItem : TGrupo<TdetExportCollectionItem> {
  // Drawback number of the export side; the field of the same name in TAdiCollectionItem belongs
  // to the import side, and nothing links the two.
  QString nDraw;
  QString nRE;
  QString chNFe;
  Currency qExport;

  bool operator==(const TdetExportCollectionItem&) const = default;
};
using TdetExportCollection = TListaObjetos<TdetExportCollectionItem, Atribuicao::Posse>;

struct TRastroCollectionItem : TGrupo<TRastroCollectionItem> {
  QString nLote;
  // Quantity of the item that belongs to this lot, so an item drawn from several lots has one
  // entry for each.
  Currency qLote;
  DataHora dFab;
  DataHora dVal;
  QString cAgreg;

  bool operator==(const TRastroCollectionItem&) const = default;
};
using TRastroCollection = TListaObjetos<TRastroCollectionItem>;

struct TmedCollectionItem : TGrupo<TmedCollectionItem> {
  QString cProdANVISA;
  // Text giving the reason when the medicine is exempt from registration.
  QString xMotivoIsencao;
  QString nLote;
  Currency qLote;
  DataHora dFab;
  DataHora dVal;
  Currency vPMC;

  bool operator==(const TmedCollectionItem&) const = default;
};
using TmedCollection = TListaObjetos<TmedCollectionItem>;

struct TarmaCollectionItem : TGrupo<TarmaCollectionItem> {
  TvvnTipoArma tpArma = taUsoPermitido;
  QString nSerie;
  QString nCano;
  QString descr;

  bool operator==(const TarmaCollectionItem&) const = default;
};
using TarmaCollection = TListaObjetos<TarmaCollectionItem>;

// One presumed ICMS credit (group gCred).
struct TCredPresumidoCollectionItem : TGrupo<TCredPresumidoCollectionItem> {
  QString cCredPresumido;
  // Rate and value are double here, unlike the Currency amounts around them, so equality is exact
  // on binary values: 0.1 + 0.2 does not equal 0.3.
  double pCredPresumido = 0;
  double vCredPresumido = 0;

  bool operator==(const TCredPresumidoCollectionItem&) const = default;
};
using TCredPresumidoCollection = TListaObjetos<TCredPresumidoCollectionItem, Atribuicao::Posse>;

// ----- new vehicle

struct TveicProd : TGrupo<TveicProd> {
  TvvnTipoOperacao tpOP = toVendaConcessionaria;
  QString chassi;
  QString cCor;
  QString xCor;
  QString pot;
  QString Cilin;
  QString pesoL;
  QString pesoB;
  QString nSerie;
  // Kept as text, so a leading zero survives. CombDescricao reads it as a number: "16" gives "16 -
  // ALCOOL/GASOLINA", while "99" is not in the table and comes back as "99".
  QString tpComb;
  QString nMotor;
  QString CMT;
  QString dist;
  int anoMod = 0;
  int anoFab = 0;
  QString tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  QString VIN;
  // Starts as a finished vehicle, so other conditions must be set.
  TvvnCondicaoVeiculo condVeic = cvAcabado;
  QString cMod;
  QString cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;

  // The printed fuel type of tpComb (read as a number, 0 when it is none);
  // tpComb itself when it is no listed code.
  QString CombDescricao() const;

  bool operator==(const TveicProd&) const = default;
};

// The printed fuel types of the vehicle group, by tpComb.
inline constexpr TextoCodigo tabCombDescricao[] = {
    {1, "01 - ALCOOL"},
    {2, "02 - GASOLINA"},
    {3, "03 - DIESEL"},
    {4, "04 - GASOGENIO"},
    {5, "05 - GAS METANO"},
    {6, "06 - ELETRICO/FONTE INTERNA"},
    {7, "07 - ELETRICO/FONTE EXTERNA"},
    {8, "08 - GASOL/GAS NATURAL COMBUSTIVEL"},
    {9, "09 - ALCOOL/GAS NATURAL COMBUSTIVEL"},
    {10, "10 - DIESEL/GAS NATURAL COMBUSTIVEL"},
    {11, "11 - VIDE/CAMPO/OBSERVACAO"},
    {12, "12 - ALCOOL/GAS NATURAL VEICULAR"},
    {13, "13 - GASOLINA/GAS NATURAL VEICULAR"},
    {14, "14 - DIESEL/GAS NATURAL VEICULAR"},
    {15, "15 - GAS NATURAL VEICULAR"},
    {16, "16 - ALCOOL/GASOLINA"},
    {17, "17 - GASOLINA/ALCOOL/GAS NATURAL"},
    {18, "18 - GASOLINA/ELETRICO"}};

// ----- fuel

struct TCIDE : TGrupo<TCIDE> {
  Currency qBCProd;
  // An amount per unit of qBCProd rather than a percentage.
  Currency vAliqProd;
  Currency vCIDE;

  bool operator==(const TCIDE&) const = default;
};

// ICMS of the fuel (group ICMSComb).
struct TICMSComb : TGrupo<TICMSComb> {
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;

  bool operator==(const TICMSComb&) const = default;
};

struct TICMSInter : TGrupo<TICMSInter> {
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;

  bool operator==(const TICMSInter&) const = default;
};

struct TICMSCons : TGrupo<TICMSCons> {
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  // Separate from UFcons in TComb; setting one does not change the other.
  QString UFcons;

  bool operator==(const TICMSCons&) const = default;
};

// Pump meter readings.
struct Tencerrante : TGrupo<Tencerrante> {
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  // Readings before and after the sale: 1500 and 1540 mean 40 dispensed. Nothing here checks that
  // the final one is the larger.
  Currency vEncIni;
  Currency vEncFin;

  bool operator==(const Tencerrante&) const = default;
};

struct TorigCombCollectionItem : TGrupo<TorigCombCollectionItem> {
  TindImport indImport = iiNacional;
  int cUFOrig = 0;
  // Share of the fuel that comes from this origin; a blend has one entry per origin, and the
  // shares are not summed or checked here.
  Currency pOrig;

  bool operator==(const TorigCombCollectionItem&) const = default;
};
using TorigCombCollection = TListaObjetos<TorigCombCollectionItem, Atribuicao::Posse>;

struct TComb : TGrupo<TComb> {
  int cProdANP = 0;
  Currency pMixGN;
  QString descANP;
  Currency pGLP;
  Currency pGNn;
  Currency pGNi;
  Currency vPart;
  QString CODIF;
  Currency qTemp;
  QString UFcons;
  // The tax and pump groups are members, not pointers, so they need no null test but give no sign
  // of being absent either.
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  Currency pBio;
  TorigCombCollection origComb;

  bool operator==(const TComb&) const = default;
};

// ----- product and item

struct TProd : TGrupo<TProd> {
  QString cProd;
  int nItem = 0;  // the nItem attribute of det, from 1
  QString cEAN;
  QString cBarra;
  QString xProd;
  QString NCM;
  TNVECollection NVE;
  QString EXTIPI;
  QString CFOP;
  QString uCom;
  Currency qCom;
  // Unit prices are double while the line total vProd is Currency. Nothing recalculates the total
  // when price or quantity changes.
  double vUnCom = 0;
  Currency vProd;
  QString cEANTrib;
  QString cBarraTrib;
  // The taxable unit may differ from the commercial one: 2 boxes at 24.00 can be 24 pieces at
  // 2.00, both worth 48.00. The two sets are stored independently and are not converted.
  QString uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  // By default the item's value counts towards the invoice total.
  TvvnIndicadorTotal IndTot = itSomaTotalNFe;
  TDICollection DI;
  QString xPed;
  QString nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  // Vehicle, medicine, weapon and fuel details can all be filled at once as far as this type goes;
  // choosing between them is left to the code using it.
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  QString nRECOPI;
  QString nFCI;
  QString CEST;
  TvvnIndEscala indEscala = ieNenhum;
  QString CNPJFab;
  QString cBenef;
  TCredPresumidoCollection CredPresumido;

  // Stores the CFOP as given: no trimming, formatting or check.
  void SetCFOP(const QString& Value) { CFOP = Value; }

  bool operator==(const TProd&) const = default;
};

// An observation of an item (obsItem), and the observation entries of the
// additional information (obsCont, obsFisco): a field name and its text.
struct TobsItem : TGrupo<TobsItem> {
  QString xCampo;
  QString xTexto;

  bool operator==(const TobsItem&) const = default;
};

struct TDetCollectionItem : TGrupo<TDetCollectionItem> {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;     // group impostoDevol
  Currency vIPIDevol;  // group impostoDevol
  QString infAdProd;
  // A single entry of each kind per item, held by value, so a second assignment replaces the
  // first.
  TobsItem obsCont;
  TobsItem obsFisco;

  bool operator==(const TDetCollectionItem&) const = default;
};
using TDetCollection = TListaObjetos<TDetCollectionItem>;

}  // namespace vvnNFe
