#pragma once
// TCFe: one CF-e-SAT sale document (model 59) in memory. The point of sale
// fills the application's part (the software house, the cash desk, the
// issuer's registrations, items, totals and payments), the writer turns it
// into the XML the SAT device takes (application mode) or into the whole
// document (full mode), and the device's signed CF-e is read back into the
// same object, which then keeps that text byte for byte.
//
// The model is data, built as the NF-e model is (fiscal/nfe/ModeloBase.h):
// plain structs whose member initialisers are the initial values, deep
// copies, equality all the way down, owning lists whose entries stay where
// they are while the list grows. Property names are the layout's tag names.
//
// Two levels of clearing: ClearSessao empties one sale and keeps the point
// of sale's data (versions, the fixed identification, the issuer); Clear
// empties both.
#include <QByteArray>
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "platform/money/Currency.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/Signature.h"
#include "fiscal/nfe/ModeloBase.h"

namespace vvnCFe {

using dfe::Currency;
using dfe::DataHora;
using vvnNFe::TGrupo;
using vvnNFe::TListaObjetos;

// Equality of every field; and every group's Clear: back to its initial
// values (lists emptied).
#define KV_CFE_IGUAL(T) bool operator==(const T&) const = default;
#define KV_CFE_GRUPO(T) \
  KV_CFE_IGUAL(T)       \
  void Clear() { *this = T{}; }

struct TInfCFe : TGrupo<TInfCFe> {
  Currency versao;          // layout of a CF-e issued by the device
  Currency versaoDadosEnt;  // layout of the data the application sends; the writer chooses fields by it
  int versaoSB = 0;         // the device's software version
  QString ID;               // after reading a device CF-e: the access key, digits only
  KV_CFE_GRUPO(TInfCFe)
};

struct Tide : TGrupo<Tide> {
  int cUF = 0;
  int cNF = 0;
  int modelo = 0;
  int nserieSAT = 0;
  int nCFe = 0;
  DataHora dhEmi;  // issue date and time; dEmi and hEmi are its two views
  int cDV = 0;
  dfe::TvvnTipoAmbiente tpAmb = dfe::taHomologacao;
  QString CNPJ;  // the software house
  QString signAC;
  QString assinaturaQRCODE;
  int numeroCaixa = 0;

  // The date part (at midnight) and the time part (on the zero date).
  DataHora dEmi() const { return DataHora(dhEmi.Data()); }
  DataHora hEmi() const { return DataHora(DataHora().Data(), dhEmi.Hora()); }
  // Each replaces its own part and keeps the other.
  void setdEmi(const DataHora& d) { dhEmi = DataHora(d.Data(), dhEmi.Hora()); }
  void sethEmi(const DataHora& h) { dhEmi = DataHora(dhEmi.Data(), h.Hora()); }

  // Everything, the point of sale's fixed identification included.
  KV_CFE_IGUAL(Tide)
  void Clear() { *this = Tide{}; }
  // What belongs to one sale: the numbers the device draws, the date, the QR signature.
  void ClearSessao() {
    cNF = 0;
    nCFe = 0;
    dhEmi = DataHora();
    cDV = 0;
    assinaturaQRCODE.clear();
  }
};

struct TenderEmit : TGrupo<TenderEmit> {
  QString xLgr, nro, xCpl, xBairro, xMun;
  int CEP = 0;
  KV_CFE_GRUPO(TenderEmit)
};

struct TEmit : TGrupo<TEmit> {
  QString CNPJ, xNome, xFant, IE, IM;
  TenderEmit EnderEmit;
  dfe::TvvnRegTrib cRegTrib = dfe::RTSimplesNacional;
  dfe::TvvnRegTribISSQN cRegTribISSQN = dfe::RTISSNenhum;
  dfe::TvvnindRatISSQN indRatISSQN = dfe::irSim;
  KV_CFE_GRUPO(TEmit)
};

struct TDest : TGrupo<TDest> {
  QString CNPJCPF, xNome;
  KV_CFE_GRUPO(TDest)
};

struct TEntrega : TGrupo<TEntrega> {
  QString xLgr, nro, xCpl, xBairro, xMun, UF;
  KV_CFE_GRUPO(TEntrega)
};

struct TobsFiscoDetCollectionItem : TGrupo<TobsFiscoDetCollectionItem> {
  QString xCampoDet, xTextoDet;
  KV_CFE_IGUAL(TobsFiscoDetCollectionItem)
};
using TobsFiscoDetCollection = TListaObjetos<TobsFiscoDetCollectionItem>;

struct TProd : TGrupo<TProd> {
  QString cProd, cEAN, xProd, NCM, CEST, CFOP, uCom;
  bool EhCombustivel = false;  // decides indRegra and the decimals of vUnCom when written
  double qCom = 0;
  double vUnCom = 0;
  Currency vProd;
  dfe::TvvnindRegra indRegra = dfe::irArredondamento;
  Currency vDesc, vOutro;
  Currency vItem, vRatDesc, vRatAcr;
  TobsFiscoDetCollection obsFiscoDet;
  int cANP = 0;
  KV_CFE_GRUPO(TProd)
};

struct TICMS : TGrupo<TICMS> {
  dfe::TvvnOrigemMercadoria orig = dfe::oeNacional;
  dfe::TvvnCSTIcms CST = dfe::cst00;
  dfe::TvvnCSOSNIcms CSOSN = dfe::csosnVazio;
  Currency pICMS, vICMS;
  KV_CFE_GRUPO(TICMS)
};

struct TPIS : TGrupo<TPIS> {
  dfe::TvvnCstPis CST = dfe::pis01;
  Currency vBC, pPIS, vPIS, qBCProd, vAliqProd;
  KV_CFE_GRUPO(TPIS)
};

struct TPISST : TGrupo<TPISST> {
  Currency vBc, pPis, qBCProd, vAliqProd, vPIS;
  KV_CFE_GRUPO(TPISST)
};

struct TCOFINS : TGrupo<TCOFINS> {
  dfe::TvvnCstCofins CST = dfe::cof01;
  Currency vBC, pCOFINS, vCOFINS, vAliqProd, qBCProd;
  KV_CFE_GRUPO(TCOFINS)
};

struct TCOFINSST : TGrupo<TCOFINSST> {
  Currency vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
  KV_CFE_GRUPO(TCOFINSST)
};

struct TISSQN : TGrupo<TISSQN> {
  Currency vDeducISSQN, vBC, vAliq, vISSQN;
  int cMunFG = 0;  // IBGE city code
  QString cListServ, cServTribMun;
  int cNatOp = 0;
  dfe::TvvnindIncentivo indIncFisc = dfe::iiNao;
  KV_CFE_GRUPO(TISSQN)
};

struct TImposto : TGrupo<TImposto> {
  Currency vItem12741;  // approximate taxes of the item (federal law 12741/12)
  TICMS ICMS;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  KV_CFE_GRUPO(TImposto)
};

struct TDetCollectionItem : TGrupo<TDetCollectionItem> {
  int nItem = 0;  // as written in the XML; nothing numbers items automatically
  TProd Prod;
  TImposto Imposto;
  QString infAdProd;
  KV_CFE_GRUPO(TDetCollectionItem)
};
using TDetCollection = TListaObjetos<TDetCollectionItem>;

struct TICMSTot : TGrupo<TICMSTot> {
  Currency vICMS, vProd, vDesc, vPIS, vCOFINS, vPISST, vCOFINSST, vOutro;
  KV_CFE_GRUPO(TICMSTot)
};

struct TISSQNtot : TGrupo<TISSQNtot> {
  Currency vBC, vISS, vPIS, vCOFINS, vPISST, vCOFINSST;
  KV_CFE_GRUPO(TISSQNtot)
};

struct TDescAcrEntr : TGrupo<TDescAcrEntr> {
  Currency vDescSubtot, vAcresSubtot;  // discount and addition on the subtotal
  KV_CFE_GRUPO(TDescAcrEntr)
};

struct TTotal : TGrupo<TTotal> {
  Currency vCFe;
  Currency vCFeLei12741;
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TDescAcrEntr DescAcrEntr;
  KV_CFE_GRUPO(TTotal)
};

struct TMPCollectionItem : TGrupo<TMPCollectionItem> {
  dfe::TvvnCodigoMP cMP = dfe::mpDinheiro;
  Currency vMP;
  int cAdmC = 0;  // card acquirer
  QString cAut;   // authorisation number
  KV_CFE_IGUAL(TMPCollectionItem)
};

// The payments and the change.
class TMPCollection : public TListaObjetos<TMPCollectionItem> {
 public:
  Currency vTroco;
  // Copies of the other's entries and its change.
  void Assign(const TMPCollection& Source) { *this = Source; }
  // The entries and the change.
  void Clear() {
    TListaObjetos::Clear();
    vTroco = Currency();
  }
  friend bool operator==(const TMPCollection& a, const TMPCollection& b) {
    return a.vTroco == b.vTroco &&
           static_cast<const TListaObjetos<TMPCollectionItem>&>(a) == static_cast<const TListaObjetos<TMPCollectionItem>&>(b);
  }
};

struct TobsFiscoCollectionItem : TGrupo<TobsFiscoCollectionItem> {
  QString xCampo, xTexto;
  KV_CFE_IGUAL(TobsFiscoCollectionItem)
};
using TobsFiscoCollection = TListaObjetos<TobsFiscoCollectionItem>;

struct TInfAdic : TGrupo<TInfAdic> {
  QString infCpl;                // for the consumer, up to 5000 characters
  TobsFiscoCollection obsFisco;  // layouts up to 0.07
  KV_CFE_GRUPO(TInfAdic)
};

#undef KV_CFE_GRUPO
#undef KV_CFE_IGUAL

class TCFe {
 public:
  TInfCFe infCFe;
  Tide ide;
  TEmit Emit;
  TDest Dest;
  TEntrega Entrega;
  TDetCollection Det;
  TTotal Total;
  TMPCollection Pagto;
  TInfAdic InfAdic;
  TobsFiscoCollection obsFisco;  // document level, layouts from 0.08
  dfe::TSignature signature;
  QString NomeArquivo;  // the file last loaded or saved

  // The writer's options, copied into each writer GerarXML creates.
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;
  bool AjustarTagNro = true;  // a numeric address number of one or two digits padded to three

  // Empties the document, the point of sale's data included; the writer's options stay.
  void Clear();
  // Empties one sale: keeps infCFe, the fixed identification and the issuer.
  void ClearSessao();

  // The XML of the document (only the fields the application supplies, or
  // the whole CF-e), taken through Windows-1252 (the system code page:
  // characters outside it become "?"), as UTF-8 under the XML declaration;
  // kept as XMLOriginal. Alerts of the writer do not stop it; they are kept
  // in Alertas (empty when the document follows the layout).
  QByteArray GerarXML(bool ApenasTagsAplicacao);
  const QStringList& Alertas() const { return FAlertas; }
  // The text last generated or read; the whole document generated when there is none.
  QByteArray AsXMLString();
  // Reads the text into the document (a device CF-e clears it first) and
  // keeps it unchanged as XMLOriginal. The reader's errors propagate and then
  // leave XMLOriginal as it was.
  void SetXMLString(const QByteArray& AValue);
  void setAsXMLString(const QByteArray& AValue) { SetXMLString(AValue); }
  const QByteArray& XMLOriginal() const { return FXMLOriginal; }

  // The file's lines (a byte-order mark decides their encoding; without one
  // the bytes are taken as they are), joined by CR LF, read by SetXMLString.
  // Raises EVUVeDFeException when the file cannot be read.
  bool LoadFromFile(const QString& AFileName);
  // Writes AsXMLString to the file, replacing it whole (no final line break,
  // no folders created). Nothing is written for an empty name, nor over an
  // existing file when the text is empty. Raises EVUVeDFeException when the
  // file cannot be written.
  bool SaveToFile(const QString& AFileName);

  // Reads the CF-e INI form (INI text, or the name of a file holding it; see
  // CFeIni.h) over what the document holds: fields take the keys' values or
  // their defaults, items, payments and observations are appended. A bad
  // argument raises ("String INI informada não é válida.", "Arquivo: <nome>
  // não encontrado."); a failure while reading clears the document and gives
  // false. The kept XML text no longer describes the document and is dropped.
  bool LoadFromIni(const QString& IniArquivoOuString);

  // The same document: every group, list and signature value (the kept text,
  // the file name and the writer's options are not part of it).
  friend bool operator==(const TCFe& a, const TCFe& b) {
    return a.infCFe == b.infCFe && a.ide == b.ide && a.Emit == b.Emit && a.Dest == b.Dest && a.Entrega == b.Entrega &&
           a.Det == b.Det && a.Total == b.Total && a.Pagto == b.Pagto && a.InfAdic == b.InfAdic &&
           a.obsFisco == b.obsFisco && a.signature == b.signature;
  }

 private:
  QByteArray FXMLOriginal;
  QStringList FAlertas;  // of the last GerarXML
};

// The bytes as the whole content of the file, replaced whole or not at all
// (no final line break, no folders created); an empty text leaves an
// existing file untouched. Raises EVUVeDFeException when it cannot write.
void GravarArquivoCFe(const QString& AFileName, const QByteArray& texto);

// Documents read in a batch. New creates one with its initial values.
class TLoteCFeCollection : private TListaObjetos<TCFe> {
 public:
  using TListaObjetos::Clear;
  using TListaObjetos::Count;
  using TListaObjetos::Items;
  using TListaObjetos::New;
  using TListaObjetos::SetItem;
  using TListaObjetos::begin;
  using TListaObjetos::end;
};

}  // namespace vvnCFe
