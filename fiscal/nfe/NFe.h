#pragma once
// One NF-e (model 55) or NFC-e (model 65) in memory, group by group as the
// national layout arranges it. The model is data: it checks, computes and
// knows no XML (the writer, the reader and the component do), a new document
// holds the initial values written below, a copy shares nothing with its
// source, and two documents compare equal when every field does. Copying a
// document copies the values of its signature and protocol, never their
// XML generators.
#include <QByteArray>
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/ConversaoTributos.h"
#include "fiscal/dfe/Signature.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ModeloBase.h"
#include "fiscal/nfe/NFeItens.h"
#include "fiscal/nfe/NFeTotais.h"
#include "fiscal/nfe/ProcNFe.h"

namespace vvnNFe {

// The attributes of the infNFe element.
struct TInfNFe : TGrupo<TInfNFe> {
  QString ID;         // "NFe" and the 44-digit access key (the writer fills it)
  double Versao = 0;  // layout version, 4.0 for 4.00; 0 until the writer or reader sets it

  bool operator==(const TInfNFe&) const = default;
};

// ----- referenced documents

// A model 1/1A paper invoice.
struct TRefNF : TGrupo<TRefNF> {
  int cUF = 0;
  QString AAMM;  // YYMM
  QString CNPJ;
  int modelo = 0;  // tag mod
  int serie = 0;
  int nNF = 0;

  bool operator==(const TRefNF&) const = default;
};

// A rural producer's invoice.
struct TRefNFP : TGrupo<TRefNFP> {
  int cUF = 0;
  QString AAMM;
  QString CNPJCPF;
  QString IE;
  QString modelo;  // tag mod
  int serie = 0;
  int nNF = 0;

  bool operator==(const TRefNFP&) const = default;
};

// A fiscal-printer coupon.
struct TRefECF : TGrupo<TRefECF> {
  TvvnECFModRef modelo = ECFModRefVazio;  // tag mod
  QString nECF;
  QString nCOO;

  bool operator==(const TRefECF&) const = default;
};

// One referenced document; which kind it is follows from the fields filled.
struct TNFrefCollectionItem : TGrupo<TNFrefCollectionItem> {
  QString refNFe;
  QString refNFeSig;
  QString refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;

  bool operator==(const TNFrefCollectionItem&) const = default;
};
using TNFrefCollection = TListaObjetos<TNFrefCollectionItem>;

// ----- identification

struct TIde : TGrupo<TIde> {
  int cUF = 0;
  int cNF = 0;
  QString natOp;
  TvvnIndicadorPagamento indPag = ipVista;  // layouts before 4.00
  int modelo = 0;                           // tag mod, 55 or 65
  int serie = 0;
  int nNF = 0;
  DataHora dEmi;
  DataHora dSaiEnt;
  DataHora hSaiEnt;  // layout 2.00 only
  dfe::TvvnTipoNFe tpNF = dfe::tnEntrada;
  TvvnDestinoOperacao idDest = doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  dfe::TvvnTipoImpressao tpImp = dfe::tiSemGeracao;
  dfe::TvvnTipoEmissao tpEmis = dfe::teNormal;
  int cDV = 0;
  dfe::TvvnTipoAmbiente tpAmb = dfe::taProducao;
  TvvnFinalidadeNFe finNFe = fnNormal;
  TvvnConsumidorFinal indFinal = cfNao;
  TvvnPresencaComprador indPres = pcNao;
  TindIntermed indIntermed = iiSemOperacao;
  dfe::TvvnProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  QString verProc;
  DataHora dhCont;
  QString xJust;
  // The UTC offsets dhEmi, dhSaiEnt and dhCont were read with ("-02:00"), so
  // a document read is written back at its own offsets; empty for a document
  // made here, whose offsets come from the component's time-zone setting.
  QString FusoEmi, FusoSaiEnt, FusoCont;

  bool operator==(const TIde&) const = default;
};

// ----- parties

// The address of the issuer (enderEmit) and of the recipient (enderDest).
// Both start in Brazil.
struct TenderEmit : TGrupo<TenderEmit> {
  QString xLgr;
  QString nro;
  QString xCpl;
  QString xBairro;
  int cMun = 0;
  QString xMun;
  QString UF;
  int CEP = 0;
  int cPais = 1058;
  QString xPais = QStringLiteral("BRASIL");
  QString fone;

  bool operator==(const TenderEmit&) const = default;
};
using TenderDest = TenderEmit;

struct TEmit : TGrupo<TEmit> {
  QString CNPJCPF;
  QString xNome;
  QString xFant;
  TenderEmit EnderEmit;
  QString IE;
  QString IEST;
  QString IM;
  QString CNAE;
  TvvnCRT CRT = crtRegimeNormal;

  bool operator==(const TEmit&) const = default;
};

// A document issued by the tax office.
struct TAvulsa : TGrupo<TAvulsa> {
  QString CNPJ;
  QString xOrgao;
  QString matr;
  QString xAgente;
  QString fone;
  QString UF;
  QString nDAR;
  DataHora dEmi;
  Currency vDAR;
  QString repEmi;
  DataHora dPag;

  bool operator==(const TAvulsa&) const = default;
};

struct TDest : TGrupo<TDest> {
  QString CNPJCPF;
  QString idEstrangeiro;
  QString xNome;
  TenderDest EnderDest;
  dfe::TvvnindIEDest indIEDest = dfe::inContribuinte;
  QString IE;
  QString ISUF;
  QString IM;
  QString Email;  // tag email

  bool operator==(const TDest&) const = default;
};

// The pick-up place (retirada) and the delivery place (entrega). Their
// country fields start at 0 and empty.
struct TRetirada : TGrupo<TRetirada> {
  QString CNPJCPF;
  QString xNome;
  QString xLgr;
  QString nro;
  QString xCpl;
  QString xBairro;
  int cMun = 0;
  QString xMun;
  QString UF;
  int CEP = 0;
  int cPais = 0;
  QString xPais;
  QString fone;
  QString Email;  // tag email
  QString IE;

  bool operator==(const TRetirada&) const = default;
};
using TEntrega = TRetirada;

// A party authorised to download the XML.
struct TautXMLCollectionItem : TGrupo<TautXMLCollectionItem> {
  QString CNPJCPF;

  bool operator==(const TautXMLCollectionItem&) const = default;
};
using TautXMLCollection = TListaObjetos<TautXMLCollectionItem, Atribuicao::Posse>;

// ----- the document

struct TNFe : TGrupo<TNFe> {
  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TCobr Cobr;
  TpagCollection pag;
  TTransp Transp;
  TinfIntermed infIntermed;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  dfe::TSignature signature;  // the signature's values; its generator stays its own
  TProcNFe procNFe;           // the protocol's values; its generator stays its own
  TinfRespTec infRespTec;

  // Reads an NF-e XML text (any layout, bare or in an nfeProc) into this
  // document through the reader (NFeR.h); its errors pass through.
  void SetXMLString(const QByteArray& AValue);

  bool operator==(const TNFe&) const = default;
};

}  // namespace vvnNFe
