#pragma once
// The NF-e / NFC-e XML writer: one TNFe becomes the national layout's XML in
// the layout version the document carries (infNFe.Versao, 2.00 to 4.00).
// Every field goes through the generator's field rule (id, tag, type, sizes,
// occurrence, description); the writer's own checks add alerts through
// wAlerta. Bad content never stops a run: the XML is always complete and
// GerarXml answers whether the alert list stayed empty.
//
// A run also writes back into the document: infNFe.ID, Ide.cNF and Ide.cDV
// from the access key, Dest.indIEDest before 3.10, and per item from 4.00 a
// blank cEAN / cEANTrib as "SEM GTIN", and an empty IPI cEnq as "999".
//
// Nothing here is process-wide: the caller hands the writer the time-zone
// choice before each run (TimeZoneConf, used with the state of Ide.cUF for
// every offset), and the city table is the file of PathArquivoMunicipios.
#include <QString>
#include <memory>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/FusoHorario.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/Municipios.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/TabelasImpostoNFeW.h"

namespace vvnNFe {

// The writer's own options (not the generator's options of the same name).
class TGeradorOpcoes {
 public:
  bool GerarTXTSimultaneamente = false;  // the legacy TXT form as well (Gerador.ArquivoFormatoTXT())
  bool NormatizarMunicipios = false;     // fill a missing city code or name from the city table
  QString PathArquivoMunicipios;         // folder of the city table file (the program's folder when empty)
  dfe::TvvnTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;

  // Fixed: there is no way to change them.
  bool GerarTagIPIparaNaoTributado() const { return true; }
  bool ValidarInscricoes() const { return false; }
  bool ValidarListaServicos() const { return false; }
};

class TNFeW {
 public:
  // Bound to the document for its lifetime; the document stays its owner's.
  explicit TNFeW(TNFe& AOwner);

  dfe::TGerador Gerador;
  TNFe& NFe;
  TGeradorOpcoes Opcoes;
  int IdCSRT = 0;
  // The time-zone choice of this run's date-times; the caller sets it before each run.
  dfe::TTimeZoneConf TimeZoneConf;
  // Where a zero numeric code is drawn from (tests fix it).
  dfe::FonteAleatoria FonteAleatoria = dfe::FonteAleatoriaPadrao();

  // The technical responsible's security code: only its hash is ever written;
  // there is deliberately no getter.
  void setCSRT(const QString& csrt) { FCSRT = csrt; }

  // One generation; true when no field rule or writer check raised an alert.
  // A failure of the city table (normaliser on) raises EVUVeDFeException.
  bool GerarXml();
  // The digits of infNFe.ID followed by "-nfe.xml".
  QString ObterNomeArquivo() const;

  // Run state, set at the start of each run.
  QString Versao;  // "4.00"
  QString ChaveNFe;
  bool Usar_tcDe4 = false;
  dfe::TvvnTipoCampo FormatoValor4ou2 = dfe::tcDe2;
  dfe::TvvnTipoCampo FormatoValor10ou4 = dfe::tcDe10;

  // The two forcing rules the ICMS writer consults.
  bool ForcarGerarTagRejeicao938() const;
  bool ForcarGerarTagRejeicao906() const;

 private:
  // Layout-version thresholds, in whole hundredths (310 for 3.10).
  bool VersaoDesde(int centesimos) const { return FVersao100 >= centesimos; }
  // The occurrence of a row that holds from / before a version, else -1 (the
  // generator then skips the row).
  int16_t Desde(int centesimos, int16_t ocorrencias) const { return VersaoDesde(centesimos) ? ocorrencias : -1; }
  int16_t Antes(int centesimos, int16_t ocorrencias) const { return VersaoDesde(centesimos) ? -1 : ocorrencias; }

  // The maximum size of a rate in the writer's rate format (FormatoValor4ou2).
  int16_t TamanhoPercentual() const { return Usar_tcDe4 ? 7 : 5; }
  // The date-time at the offset it was read with, or (none read) at the one
  // the time-zone setting gives for the issuer's state.
  QString DataHoraComFuso(const DataHora& d, const QString& fusoLido = QString()) const;
  QString UFEmitente() const;
  struct Municipio {
    int cMun = 0;
    QString xMun;
    QString UF;
  };
  Municipio NormatizarMunicipio(const QString& UF, const QString& xMun, int cMun, int cPais);
  // A field and, when `valido` is false, its "content invalid" alert.
  void wCampoConferido(dfe::TvvnTipoCampo tipo, const QString& id, const QString& tag, int16_t min, int16_t max,
                       int16_t ocorrencias, const dfe::Valor& valor, const QString& descricao, bool valido);
  // The address fields of a group (emitter, recipient, pickup, delivery),
  // the street's to the phone's, with the layout ids `letra` and two digits
  // from `primeiro` on: the municipality and the state checked, the
  // district's shortest length, the postcode required or not, the country's
  // code (its shortest length, checked when given or not) and name.
  struct EnderecoGrupo {
    QString xLgr, nro, xCpl, xBairro;
    Municipio municipio;
    int CEP = 0, cPais = 0;
    QString xPais, fone;
    int16_t minBairro, ocorrenciasCEP, minPais, minNomePais;
    bool conferirPais;
  };
  void GerarEndereco(QChar letra, int primeiro, const EnderecoGrupo& e);
  const dfe::TabelaMunicipios& TabelaMunicipios();
  void AlertaLista(const QString& ID, const QString& TAG, const QString& Descricao, int quantidade, int maximo);
  // Every entry of a list as a group `tag` (layout id `id`), its fields by
  // `campos`, then the alert when the list holds more than `maximo`.
  template <typename Lista, typename Campos>
  void GerarLista(const Lista& lista, const QString& tag, const QString& id, const QString& descricao, int maximo,
                  Campos campos) {
    for (const auto& item : lista) {
      Gerador.wGrupo(tag, id);
      campos(item);
      Gerador.wGrupo(QLatin1Char('/') + tag);
    }
    AlertaLista(id, tag, descricao, static_cast<int>(lista.Count()), maximo);
  }

  void GerarInfNFe();
  void GerarIde();
  void GerarIdeNFref();
  void GerarRefNF(const TRefNF& ref);
  void GerarRefNFP(const TRefNFP& ref);
  void GerarRefECF(const TRefECF& ref);
  void GerarEmit();
  void GerarEnderEmit();
  void GerarAvulsa();
  void GerarDest();
  void GerarEnderDest();
  void GerarLocal(const TRetirada& local, const QString& grupo, QChar letra, bool normatizar);
  void GerarAutXML();
  // The items (det), one per entry of NFe.Det in list order (NFeWItens.cpp).
  void GerarDet();
  void GerarDetProd(int i);
  void GerarDetProdGTIN(const QString& gtin, const QString& ID, const QString& TAG, const QString& Descricao);
  void GerarDetProdgCred(const TProd& p);
  void GerarDetProdDI(const TProd& p);
  void GerarDetProddetExport(const TProd& p);
  void GerarDetProdRastro(const TProd& p);
  void GerarDetProdVeicProd(const TProd& p);
  void GerarDetProdMed(const TProd& p);
  void GerarDetProdArma(const TProd& p);
  void GerarDetProdComb(const TProd& p);
  void GerarDetProdCombCIDE(const TComb& c);
  void GerarDetProdCombUFCons(const QString& UFcons);
  void GerarDetImposto(int i);
  // The item taxes (NFeWImpostos.cpp).
  void GerarDetImpostoICMS(int i);
  void GerarGrupoICMS(const GrupoICMSDef& grupo, const TICMS& icms);
  void GerarCampoICMS(CampoICMS campo, const std::vector<AjusteCampoICMS>& ajustes, const TICMS& icms);
  bool CondicaoICMSVale(CondicaoICMS condicao, const TICMS& icms) const;
  void GerarDetImpostoIPI(int i);
  void GerarDetImpostoII(int i);
  void GerarDetImpostoPISCOFINS(const DescritorPISCOFINS& d, const ValoresPISCOFINS& v);
  void GerarDetImpostoPISCOFINSST(const DescritorPISCOFINSST& d, const ValoresPISCOFINSST& v);
  void GerarPISCOFINSSTForma(const DescritorPISCOFINSST& d, const ValoresPISCOFINSST& v, bool porAliquota);
  void GerarDetImpostoISSQN(int i);
  void GerarDetImpostoICMSUFDest(int i);
  void GerarDetImpostoDevol(int i);
  void GerarDetObsItem(int i);
  void GerarTotal();
  void GerarICMSTot();
  void GerarISSQNtot();
  void GerarRetTrib();
  void GerarTransp();
  void GerarTransporta();
  void GerarRetTransp();
  void GerarVeiculo(const TveicTransp& v, const QString& grupo, const QString& IDgrupo, const QString& IDplaca,
                    const QString& IDUF, const QString& IDRNTC);
  void GerarVol();
  void GerarCobr();
  void GerarPag();
  void GerarDetPag(const TpagCollectionItem& p, bool comIndPag);
  void GerarInfIntermed();
  void GerarInfAdic();
  void GerarObs(const TobsItem& obs, const QString& grupo, const QString& IDgrupo, const QString& IDcampo,
                const QString& IDtexto, const QString& xCampo);
  void GerarExporta();
  void GerarCompra();
  void GerarCana();
  void GerarInfRespTec();
  void GerarInfNFeSupl();
  void GerarProtNFe();

  int FVersao100 = 0;
  QString FCSRT;
  QString FPastaMunicipios;
  std::unique_ptr<dfe::TabelaMunicipiosArquivo> FTabelaMunicipios;
};

}  // namespace vvnNFe
