#include "fiscal/nfe/NFeW.h"

#include "fiscal/nfe/LayoutTXT.h"
#include "fiscal/nfe/NFeWApoio.h"

#include <cmath>

#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/dfe/Validacoes.h"
#include "platform/text/CheckDigits.h"

// Every group writer below mirrors its layout table: one generator call per
// row, in the row's order, with its id, tag, type, sizes, occurrence and
// description. A row that holds only from or before a layout version, or
// under a condition, gets the occurrence -1 otherwise (the generator skips
// it), so the condition stays on the row's own line.

namespace vvnNFe {

using namespace dfe;
using namespace escrita;

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString kIsento = QStringLiteral("ISENTO");
const QString kExterior = QStringLiteral("EXTERIOR");
constexpr int kMunicipioExterior = 9999999;

// "ISENTO" as it is, any other registration as its digits.
QString inscricao(const QString& ie) { return TrimControle(ie) == kIsento ? ie : digitos(ie); }
bool informada(const DataHora& d) { return d > DataHora(); }

const QString kFormatoDataHora = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

}  // namespace

TNFeW::TNFeW(TNFe& AOwner) : NFe(AOwner) {
  Gerador.FIgnorarTagNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
  Gerador.Opcoes.QuebraLinha = QStringLiteral(";");
}

QString TNFeW::ObterNomeArquivo() const { return digitos(NFe.infNFe.ID) + QStringLiteral("-nfe.xml"); }

namespace {
bool forcar(TForcarGeracaoTag regra, TvvnTipoAmbiente ambiente) {
  return regra == fgtSempre || (regra == fgtSomenteProducao && ambiente == taProducao) ||
         (regra == fgtSomenteHomologacao && ambiente == taHomologacao);
}
}  // namespace

bool TNFeW::ForcarGerarTagRejeicao938() const { return forcar(Opcoes.ForcarGerarTagRejeicao938, NFe.Ide.tpAmb); }

bool TNFeW::ForcarGerarTagRejeicao906() const {
  return NFe.Ide.indFinal == cfConsumidorFinal && forcar(Opcoes.ForcarGerarTagRejeicao906, NFe.Ide.tpAmb);
}

QString TNFeW::UFEmitente() const { return CodigoUFToSiglaUF(NFe.Ide.cUF); }

QString TNFeW::DataHoraComFuso(const DataHora& d, const QString& fusoLido) const {
  return d.Formatar(kFormatoDataHora) + (fusoLido.isEmpty() ? OffsetUTCTexto(TimeZoneConf, UFEmitente(), d) : fusoLido);
}

void TNFeW::AlertaLista(const QString& ID, const QString& TAG, const QString& Descricao, int quantidade, int maximo) {
  if (quantidade > maximo) Gerador.wAlerta(ID, TAG, Descricao, kMaximoOcorrencias + QString::number(maximo));
}

// ----------------------------------------------------------------- the run

bool TNFeW::GerarXml() {
  TGerador& g = Gerador;
  g.Reiniciar();

  // Whole hundredths, so 3.10 is never 3.0999... at a threshold.
  FVersao100 = static_cast<int>(std::llround(NFe.infNFe.Versao * 100));
  Versao = QString::number(FVersao100 / 100) + QLatin1Char('.') +
           QString::number(std::abs(FVersao100 % 100)).rightJustified(2, QLatin1Char('0'));
  const QString atributoVersao = QStringLiteral("versao=\"") + Versao + QLatin1Char('"');
  Usar_tcDe4 = VersaoDesde(310);
  FormatoValor4ou2 = Usar_tcDe4 ? tcDe4 : tcDe2;
  FormatoValor10ou4 = VersaoDesde(200) ? tcDe10 : tcDe4;

  DadosChaveAcesso dados;
  dados.codigoUF = NFe.Ide.cUF;
  dados.emissao = NFe.Ide.dEmi;
  dados.cnpjCpf = emBranco(NFe.Avulsa.CNPJ) ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
  dados.serie = NFe.Ide.serie;
  dados.numero = NFe.Ide.nNF;
  dados.tipoEmissao = TipoEmissaoToStr(NFe.Ide.tpEmis).toInt();
  dados.codigo = NFe.Ide.cNF;
  dados.modelo = NFe.Ide.modelo;
  ChaveNFe = GerarChaveAcesso(dados, FonteAleatoria);
  NFe.infNFe.ID = QStringLiteral("NFe") + ChaveNFe;
  NFe.Ide.cDV = ExtrairDigitoChaveAcesso(NFe.infNFe.ID);
  NFe.Ide.cNF = ExtrairCodigoChaveAcesso(NFe.infNFe.ID);

  // The legacy TXT form only on request: with no layout loaded the
  // generator does no TXT work at all.
  g.LayoutArquivoTXT.clear();
  if (Opcoes.GerarTXTSimultaneamente) g.CarregarLayoutTXT(MontarLayoutTXT(Versao));

  const bool processada = !NFe.procNFe.nProt.isEmpty();
  if (processada) {
    g.wGrupo(QStringLiteral("nfeProc ") + atributoVersao + QStringLiteral(" xmlns=\"") + kNamespaceNFe + QLatin1Char('"'));
  }
  g.wGrupo(QStringLiteral("NFe xmlns=\"") + kNamespaceNFe + QLatin1Char('"'));
  g.wGrupo(QStringLiteral("infNFe ") + atributoVersao + QStringLiteral(" Id=\"") + NFe.infNFe.ID + QLatin1Char('"'));
  GerarInfNFe();
  g.wGrupo(QStringLiteral("/infNFe"));
  GerarInfNFeSupl();
  GerarTagAssinatura(g, NFe.signature, Opcoes.GerarTagAssinatura, QStringLiteral("#NFe") + digitos(NFe.infNFe.ID));
  g.wGrupo(QStringLiteral("/NFe"));
  if (processada) {
    GerarProtNFe();
    g.wGrupo(QStringLiteral("/nfeProc"));
  }
  g.gtAjustarRegistros(NFe.infNFe.ID);
  return g.ListaDeAlertas.isEmpty();
}

void TNFeW::GerarInfNFe() {
  GerarIde();
  GerarEmit();
  if (!emBranco(NFe.Avulsa.CNPJ)) GerarAvulsa();
  if (!NFe.Dest.CNPJCPF.isEmpty() || !NFe.Dest.idEstrangeiro.isEmpty() || NFe.Dest.EnderDest.UF == QStringLiteral("EX") ||
      NFe.Ide.modelo != 65) {
    GerarDest();
  }
  if (!emBranco(NFe.Retirada.xLgr)) GerarLocal(NFe.Retirada, QStringLiteral("retirada"), QLatin1Char('F'), true);
  if (!emBranco(NFe.Entrega.xLgr)) GerarLocal(NFe.Entrega, QStringLiteral("entrega"), QLatin1Char('G'), false);
  GerarAutXML();
  GerarDet();
  GerarTotal();
  GerarTransp();
  GerarCobr();
  if ((VersaoDesde(300) && NFe.Ide.modelo != 55) || VersaoDesde(400)) GerarPag();
  if (VersaoDesde(400)) GerarInfIntermed();
  GerarInfAdic();
  GerarExporta();
  GerarCompra();
  GerarCana();
  if (VersaoDesde(400)) GerarInfRespTec();
}

void TNFeW::GerarInfNFeSupl() {
  const TinfNFeSupl& s = NFe.infNFeSupl;
  if (s.qrCode.isEmpty()) return;
  TGerador& g = Gerador;
  const QString qrCode = s.qrCode.contains(QLatin1String("?p=")) ? s.qrCode
                                                                 : QStringLiteral("<![CDATA[") + s.qrCode + QStringLiteral("]]>");
  g.wGrupo(QStringLiteral("infNFeSupl"), QStringLiteral("ZX01"));
  g.wCampo(tcStr, "ZX02", "qrCode", 100, 600, 1, qrCode, "Texto com o QR-Code impresso no DANFE NFC-e.", false);
  g.wCampo(tcStr, "ZX03", "urlChave", 21, 85, Desde(400, 1), s.urlChave, "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
  g.wGrupo(QStringLiteral("/infNFeSupl"));
}

void TNFeW::GerarProtNFe() {
  const TProcNFe& p = NFe.procNFe;
  const QString dhRecbto =
      VersaoDesde(310) ? DataHoraComFuso(p.dhRecbto, p.FusoRecbto) : p.dhRecbto.Formatar(kFormatoDataHora);
  Gerador.wTexto(TextoProtNFe(p, Versao, dhRecbto));
}

// ----------------------------------------------------------------- ide

void TNFeW::GerarIde() {
  TGerador& g = Gerador;
  const TIde& ide = NFe.Ide;
  const bool comContingencia = informada(ide.dhCont) || !ide.xJust.isEmpty();
  g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
  wCampoConferido(tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF", ValidarCodigoUF(ide.cUF));
  g.wCampo(tcStr, "B03", "cNF", 8, 8, 1, PreencherComZeros(ExtrairCodigoChaveAcesso(NFe.infNFe.ID), 8), "Código do Documento Fiscal");
  g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
  g.wCampo(tcStr, "B05", "indPag", 1, 1, Antes(400, 1), IndicadorPagamentoToStr(ide.indPag), "Indicador da forma de pagamento");
  g.wCampo(tcInt, "B06", "mod", 2, 2, 1, ide.modelo, "Modelo do Documento Fiscal");
  g.wCampo(tcInt, "B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
  g.wCampo(tcInt, "B08", "nNF", 1, 9, 1, ide.nNF, "Numero do Documento Fiscal");
  if (!VersaoDesde(300)) {
    g.wCampo(tcDat, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
    g.wCampo(tcDat, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, "Data de saída ou entrada da mercadoria/produto");
    g.wCampo(tcHor, "B10a", "hSaiEnt", 8, 8, se(informada(ide.dSaiEnt), 0), ide.hSaiEnt, "Hora de saída ou entrada da mercadoria/produto");
  } else {
    g.wCampo(tcStr, "B09", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dEmi, ide.FusoEmi), "Data de emissão");
    if (ide.modelo == 55 && informada(ide.dSaiEnt))
      g.wCampo(tcStr, "B10", "dhSaiEnt", 25, 25, 0, DataHoraComFuso(ide.dSaiEnt, ide.FusoSaiEnt), "Data de saída ou entrada da mercadoria/produto");
  }
  g.wCampo(tcStr, "B11", "tpNF", 1, 1, 1, TipoNFeToStr(ide.tpNF), "Tipo do Documento Fiscal");
  g.wCampo(tcStr, "B11a", "idDest", 1, 1, Desde(300, 1), DestinoOperacaoToStr(ide.idDest), "Destino da Operação");
  wCampoConferido(tcInt, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG", ValidarMunicipio(ide.cMunFG));
  if (!VersaoDesde(300)) GerarIdeNFref();
  g.IDNivel = QStringLiteral("B01");  // the following fields belong to the B record again
  g.wCampo(tcStr, "B21", "tpImp", 1, 1, 1, TipoImpressaoToStr(ide.tpImp), "Formato de Impressão do Documento Auxiliar");
  g.wCampo(tcStr, "B22", "tpEmis", 1, 1, 1, TipoEmissaoToStr(ide.tpEmis), "Tipo de Emissão");
  g.wCampo(tcInt, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  g.wCampo(tcStr, "B24", "tpAmb", 1, 1, 1, TipoAmbienteToStr(ide.tpAmb), "Identificação do Ambiente");
  g.wCampo(tcStr, "B25", "finNFe", 1, 1, 1, FinalidadeNFeToStr(ide.finNFe), "Finalidade de emissão da NFe");
  g.wCampo(tcStr, "B25a", "indFinal", 1, 1, Desde(300, 1), ConsumidorFinalToStr(ide.indFinal), "Indicador de Operação com Consumidor Final");
  g.wCampo(tcStr, "B25b", "indPres", 1, 1, Desde(300, 1), PresencaCompradorToStr(ide.indPres), "Indicador de Presença do Consumidor Final");
  g.wCampo(tcStr, "B25b", "indIntermed", 1, 1, Desde(400, 0), IndIntermedToStr(ide.indIntermed), "Indicador de Intermediador/marketplace");
  g.wCampo(tcStr, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoToStr(ide.procEmi), "Processo de emissão do DF-e");
  g.wCampo(tcStr, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
  if (comContingencia) {
    if (!VersaoDesde(300))
      g.wCampo(tcStr, "B28", "dhCont", 19, 19, 1, ide.dhCont.Formatar(kFormatoDataHora), "Data e Hora da entrada em contingência");
    else
      g.wCampo(tcStr, "B28", "dhCont", 25, 25, 1, DataHoraComFuso(ide.dhCont, ide.FusoCont), "Data e Hora da entrada em contingência");
    g.wCampo(tcStr, "B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa da entrada em contingência");
  }
  if (VersaoDesde(300)) GerarIdeNFref();
  g.wGrupo(QStringLiteral("/ide"));
}

void TNFeW::GerarIdeNFref() {
  TGerador& g = Gerador;
  for (const TNFrefCollectionItem& ref : NFe.Ide.NFref) {
    g.wGrupo(QStringLiteral("NFref"), QStringLiteral("B12a"));
    if (!ref.refNFe.isEmpty()) {
      wCampoConferido(tcEsp, "B13", "refNFe", 44, 44, 1, digitos(ref.refNFe), "Chave de acesso das NF-e referenciadas", ValidarChaveAcesso(ref.refNFe));
    } else if (!ref.refNFeSig.isEmpty()) {
      g.wCampo(tcEsp, "B13", "refNFeSig", 44, 44, 1, digitos(ref.refNFeSig), "Chave de acesso das NF-e referenciadas");
    }
    if (ref.RefNF.nNF > 0) GerarRefNF(ref.RefNF);
    if (ref.RefNFP.nNF > 0) GerarRefNFP(ref.RefNFP);
    if (!ref.refCTe.isEmpty()) {
      wCampoConferido(tcEsp, "B20i", "refCTe", 44, 44, 1, digitos(ref.refCTe), "Chave de acesso do CT-e referenciado", ValidarChaveAcesso(ref.refCTe));
    }
    if (!ref.RefECF.nCOO.isEmpty()) GerarRefECF(ref.RefECF);
    g.wGrupo(QStringLiteral("/NFref"));
  }
  AlertaLista("B12a", "NFref", "Quantidade de Documento Fiscal", NFe.Ide.NFref.Count(), 999);
}

void TNFeW::GerarRefNF(const TRefNF& ref) {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("refNF"), QStringLiteral("B14"));
  wCampoConferido(tcInt, "B15", "cUF", 2, 2, 1, ref.cUF, "Código IBGE da UF", ValidarCodigoUF(ref.cUF));
  g.wCampo(tcEsp, "B16", "AAMM", 4, 4, 1, ref.AAMM, "Ano e Mês");
  if (!ValidarAnoMes(ref.AAMM)) g.wAlerta("B16", "AAMM", "Ano e Mês", "Periodo inválido");
  g.wCampoCNPJ("B17", ref.CNPJ, kBrasil, true);
  g.wCampo(tcInt, "B18", "mod", 2, 2, 1, ref.modelo, "Modelo do Documento Fiscal");
  if (!ValidarModeloRefNF(ref.modelo, FVersao100 / 100.0))
    g.wAlerta("B18", "mod", "Modelo do Documento Fiscal", "Modelo de documento inválido");
  g.wCampo(tcInt, "B19", "serie", 1, 3, 1, ref.serie, "Série do Documento Fiscal");
  g.wCampo(tcInt, "B20", "nNF", 1, 9, 1, ref.nNF, "Numero do Documento Fiscal");
  g.wGrupo(QStringLiteral("/refNF"));
}

void TNFeW::GerarRefNFP(const TRefNFP& ref) {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("refNFP"), QStringLiteral("B20a"));
  // From 3.10 the TXT form holds a producer's invoice in the reference's own
  // records (BA10 with the CT-e key, BA13 / BA14).
  if (VersaoDesde(310)) g.IDNivel = QStringLiteral("B12A");
  wCampoConferido(tcInt, "B20b", "cUF", 2, 2, 1, ref.cUF, "Código IBGE da UF", ValidarCodigoUF(ref.cUF));
  g.wCampo(tcEsp, "B20c", "AAMM", 4, 4, 1, ref.AAMM, "Ano e Mês");
  if (!ValidarAnoMes(ref.AAMM)) g.wAlerta("B20c", "AAMM", "Ano e Mês", "Periodo inválido");
  g.wCampoCNPJCPF("B20d", "B20e", ref.CNPJCPF, true, true);
  g.wCampo(tcStr, "B20f", "IE", 1, 14, 1, ref.IE, "Inscrição Estadual");
  g.wCampo(tcInt, "B20f", "mod", 2, 2, 1, ref.modelo, "Modelo do Documento Fiscal");
  g.wCampo(tcInt, "B20g", "serie", 1, 3, 1, ref.serie, "Série do Documento Fiscal");
  g.wCampo(tcInt, "B20h", "nNF", 1, 9, 1, ref.nNF, "Numero do Documento Fiscal");
  g.wGrupo(QStringLiteral("/refNFP"));
}

void TNFeW::GerarRefECF(const TRefECF& ref) {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("refECF"), QStringLiteral("B20j"));
  g.wCampo(tcStr, "B20k", "mod", 2, 2, 1, ECFModRefToStr(ref.modelo), "Modelo do Documento Fiscal");
  g.wCampo(tcInt, "B20l", "nECF", 3, 3, 1, ref.nECF, "Número de ordem seqüencial do ECF");
  g.wCampo(tcInt, "B20m", "nCOO", 6, 6, 1, ref.nCOO, "Número do Contador de Ordem de Operação - COO");
  g.wGrupo(QStringLiteral("/refECF"));
}

// ----------------------------------------------------------------- parties

TNFeW::Municipio TNFeW::NormatizarMunicipio(const QString& UF, const QString& xMun, int cMun, int cPais) {
  // A country not given is Brazil: only a country named otherwise is abroad.
  Municipio m;
  if (cPais == kBrasil || cPais == 0) {
    m = {cMun, xMun, UF};
  } else {
    m = {kMunicipioExterior, kExterior, QStringLiteral("EX")};
  }
  if (!Opcoes.NormatizarMunicipios) return m;
  if (m.cMun == 0 && m.xMun != kExterior) {
    m.cMun = BuscarCodigoMunicipio(TabelaMunicipios(), m.xMun, m.UF);
    return m;
  }
  if (emBranco(m.xMun) && m.cMun != kMunicipioExterior) BuscarMunicipioPorCodigo(TabelaMunicipios(), m.cMun, m.UF, m.xMun, true);
  return m;
}

const TabelaMunicipios& TNFeW::TabelaMunicipios() {
  // One table per folder: the file is read once however many runs use it.
  if (!FTabelaMunicipios || FPastaMunicipios != Opcoes.PathArquivoMunicipios) {
    FPastaMunicipios = Opcoes.PathArquivoMunicipios;
    FTabelaMunicipios = std::make_unique<TabelaMunicipiosArquivo>(FPastaMunicipios);
  }
  return *FTabelaMunicipios;
}

void TNFeW::GerarEmit() {
  TGerador& g = Gerador;
  const TEmit& e = NFe.Emit;
  g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
  g.wCampoCNPJCPF("C02", "C02a", e.CNPJCPF, true, true);
  g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome");
  g.wCampo(tcStr, "C04", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
  GerarEnderEmit();
  g.IDNivel = QStringLiteral("C01");
  g.wCampo(tcStr, "C17", "IE", 0, 14, 1, inscricao(e.IE), "Inscrição Estadual");
  g.wCampo(tcStr, "C18", "IEST", 2, 14, 0, e.IEST, "Inscrição Estadual do Substituto tributário");
  g.wCampo(tcStr, "C19", "IM", 1, 15, 0, e.IM, "Inscrição Municipal");
  g.wCampo(tcStr, "C20", "CNAE", 7, 7, se(!e.IM.isEmpty(), 0), e.CNAE, "Classificação Nacional de Atividades Econômicas");
  g.wCampo(tcStr, "C21", "CRT", 1, 1, Desde(200, 1), CRTToStr(e.CRT), "Código de Regime Tributário");
  g.wGrupo(QStringLiteral("/emit"));
}

void TNFeW::wCampoConferido(TvvnTipoCampo tipo, const QString& id, const QString& tag, int16_t min, int16_t max,
                            int16_t ocorrencias, const Valor& valor, const QString& descricao, bool valido) {
  Gerador.wCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao);
  if (!valido) Gerador.wAlerta(id, tag, descricao, kConteudoInvalido);
}

void TNFeW::GerarEndereco(QChar letra, int primeiro, const EnderecoGrupo& e) {
  TGerador& g = Gerador;
  int n = primeiro;
  const auto id = [letra, &n] { return QStringLiteral("%1%2").arg(letra).arg(n++, 2, 10, QLatin1Char('0')); };
  g.wCampo(tcStr, id(), "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
  g.wCampo(tcStr, id(), "nro", 1, 60, 1, e.nro, "Número do Logradouro");
  g.wCampo(tcStr, id(), "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  g.wCampo(tcStr, id(), "xBairro", e.minBairro, 60, 1, e.xBairro, "Bairro");
  wCampoConferido(tcInt, id(), QStringLiteral("cMun"), 1, 7, 1, e.municipio.cMun, QStringLiteral("Código IBGE do município"),
                  ValidarMunicipio(e.municipio.cMun));
  g.wCampo(tcStr, id(), "xMun", 2, 60, 1, e.municipio.xMun, "Nome do município");
  wCampoConferido(tcStr, id(), QStringLiteral("UF"), 2, 2, 1, e.municipio.UF, QStringLiteral("Sigla da UF"),
                  ValidarUF(e.municipio.UF));
  g.wCampo(tcInt, id(), "CEP", 8, 8, e.ocorrenciasCEP, e.CEP, "CEP");
  wCampoConferido(tcInt, id(), QStringLiteral("cPais"), e.minPais, 4, 0, e.cPais, QStringLiteral("Código do País"),
                  !e.conferirPais || e.cPais <= 0 || ValidarCodigoPais(e.cPais) == 1);
  g.wCampo(tcStr, id(), "xPais", e.minNomePais, 60, 0, e.xPais, "Nome do País");
  g.wCampo(tcStr, id(), "fone", 6, 14, 0, digitos(e.fone), "Telefone");
}

void TNFeW::GerarEnderEmit() {
  TGerador& g = Gerador;
  const TenderEmit& e = NFe.Emit.EnderEmit;
  const Municipio m = NormatizarMunicipio(e.UF, e.xMun, e.cMun, kBrasil);
  g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
  GerarEndereco(QLatin1Char('C'), 6, {e.xLgr, e.nro, e.xCpl, e.xBairro, m, e.CEP, kBrasil, e.xPais, e.fone, 2, 1, 4, 1, false});
  g.wGrupo(QStringLiteral("/enderEmit"));
}

void TNFeW::GerarAvulsa() {
  TGerador& g = Gerador;
  const TAvulsa& a = NFe.Avulsa;
  g.wGrupo(QStringLiteral("avulsa"), QStringLiteral("D01"));
  g.wCampo(tcStr, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
  g.wCampo(tcStr, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
  g.wCampo(tcStr, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
  g.wCampo(tcStr, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
  g.wCampo(tcStr, "D06", "fone", 6, 14, 0, digitos(a.fone), "Telefone");
  wCampoConferido(tcStr, "D07", "UF", 2, 2, 1, a.UF, "Sigla da UF", ValidarUF(a.UF));
  g.wCampo(tcStr, "D08", "nDAR", 1, 60, 0, a.nDAR, "Número do Documento Arrecadação de Receita");
  g.wCampo(tcDat, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
  g.wCampo(tcDe2, "D10", "vDAR", 1, 15, 0, a.vDAR, "Valor total constante no Documento de arrecadação de Receita");
  g.wCampo(tcStr, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
  g.wCampo(tcDat, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do Documento de Arrecadação");
  g.wGrupo(QStringLiteral("/avulsa"));
}

void TNFeW::GerarDest() {
  TGerador& g = Gerador;
  TDest& d = NFe.Dest;
  const bool nfce = NFe.Ide.modelo == 65;
  const int16_t exigido = nfce ? 0 : 1;
  const int cPais = d.EnderDest.cPais;
  const bool estrangeiro = VersaoDesde(300) && (!d.idEstrangeiro.isEmpty() || (cPais != 0 && cPais != kBrasil));
  const QString xNome = NFe.Ide.tpAmb == taHomologacao
                            ? QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                            : d.xNome;
  g.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
  if (!estrangeiro) g.wCampoCNPJCPF("E02", "E03", d.CNPJCPF, !nfce, true);
  g.wCampo(tcStr, "E03a", "idEstrangeiro", 0, 20, se(estrangeiro, 1), d.idEstrangeiro, "Documento de Identificação do Estrangeiro");
  g.wCampo(tcStr, "E04", "xNome", 2, 60, exigido, xNome, "Razão social ou Nome");
  if (!nfce || !d.EnderDest.xLgr.isEmpty()) GerarEnderDest();
  g.IDNivel = QStringLiteral("E01");
  if (VersaoDesde(310))
    g.wCampo(tcStr, "E16a", "indIEDest", 1, 1, 1, indIEDestToStr(d.indIEDest), "Indicador da IE do Destinatário");
  else
    d.indIEDest = inContribuinte;
  if (d.indIEDest != inIsento && (!d.IE.isEmpty() || !VersaoDesde(300))) {
    const QString ie = inscricao(d.IE);
    g.wCampo(tcStr, "E17", "IE", 0, 14, se(!(nfce && emBranco(d.IE)), 1), ie, "Inscrição Estadual");
  }
  g.wCampo(tcStr, "E18", "ISUF", 8, 9, 0, d.ISUF, "Inscrição na SUFRAMA");
  g.wCampo(tcStr, "E18a", "IM", 1, 15, 0, d.IM, "Inscrição Municipal");
  g.wCampo(tcStr, "E19", "email", 1, 60, 0, d.Email, "Endereço de E-mail");
  g.wGrupo(QStringLiteral("/dest"));
}

void TNFeW::GerarEnderDest() {
  TGerador& g = Gerador;
  const TenderDest& e = NFe.Dest.EnderDest;
  const Municipio m = NormatizarMunicipio(e.UF, e.xMun, e.cMun, e.cPais);
  g.wGrupo(QStringLiteral("enderDest"), QStringLiteral("E05"));
  GerarEndereco(QLatin1Char('E'), 6, {e.xLgr, e.nro, e.xCpl, e.xBairro, m, e.CEP, e.cPais, e.xPais, e.fone, 1, 0, 2, 2, true});
  g.wGrupo(QStringLiteral("/enderDest"));
}

void TNFeW::GerarLocal(const TRetirada& l, const QString& grupo, QChar letra, bool normatizar) {
  TGerador& g = Gerador;
  const auto id = [letra](const char* sufixo) { return QString(letra) + QLatin1String(sufixo); };
  const Municipio m = normatizar ? NormatizarMunicipio(l.UF, l.xMun, l.cMun, NFe.Emit.EnderEmit.cPais)
                                 : Municipio{l.cMun, l.xMun, l.UF};
  const bool isento = TrimControle(l.IE) == kIsento;
  g.wGrupo(grupo, id("01"));
  g.wCampoCNPJCPF(id("02"), id("02a"), l.CNPJCPF, true, false);
  g.wCampo(tcStr, id("02b"), "xNome", 2, 60, 0, l.xNome, "Razão social ou Nome");
  GerarEndereco(letra, 3, {l.xLgr, l.nro, l.xCpl, l.xBairro, m, l.CEP, l.cPais, l.xPais, l.fone, 1, 0, 2, 2, true});
  g.wCampo(tcStr, id("14"), "email", 1, 60, 0, l.Email, "Endereço de E-mail");
  g.wCampo(tcStr, id("15"), "IE", 0, 14, se(isento, 1), l.IE, "Inscrição Estadual");
  g.wCampo(tcStr, id("15"), "IE", 2, 14, se(!isento, 0), digitos(l.IE), "Inscrição Estadual");
  g.wGrupo(QLatin1Char('/') + grupo);
}

void TNFeW::GerarAutXML() {
  TGerador& g = Gerador;
  GerarLista(NFe.autXML, QStringLiteral("autXML"), QStringLiteral("G50"), QString(), 10, [&](const TautXMLCollectionItem& a) {
    g.wCampoCNPJCPF("G51", "G52", a.CNPJCPF, true, true);
  });
}

// ----------------------------------------------------------------- totals

void TNFeW::GerarTotal() {
  TGerador& g = Gerador;
  g.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
  GerarICMSTot();
  GerarISSQNtot();
  GerarRetTrib();
  g.wGrupo(QStringLiteral("/total"));
}

void TNFeW::GerarICMSTot() {
  TGerador& g = Gerador;
  const TICMSTot& t = NFe.Total.ICMSTot;
  g.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
  g.wCampo(tcDe2, "W03", "vBC", 1, 15, 1, t.vBC, "Valor da BC do ICMS");
  g.wCampo(tcDe2, "W04", "vICMS", 1, 15, 1, t.vICMS, "Valor do ICMS");
  g.wCampo(tcDe2, "W04a", "vICMSDeson", 1, 15, Desde(310, 1), t.vICMSDeson, "Valor do ICMS Desoneração");
  g.wCampo(tcDe2, "W04c", "vFCPUFDest", 1, 15, Desde(310, 0), t.vFCPUFDest, "Valor do ICMS");
  g.wCampo(tcDe2, "W04e", "vICMSUFDest", 1, 15, Desde(310, 0), t.vICMSUFDest, "Valor do ICMS");
  g.wCampo(tcDe2, "W04g", "vICMSUFRemet", 1, 15, Desde(310, 0), t.vICMSUFRemet, "Valor do ICMS");
  g.wCampo(tcDe2, "W04h", "vFCP", 1, 15, Desde(400, 1), t.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  g.wCampo(tcDe2, "W05", "vBCST", 1, 15, 1, t.vBCST, "Valor da BC do ICMS ST");
  g.wCampo(tcDe2, "W06", "vST", 1, 15, 1, t.vST, "Valor TOTAL Icms substituição Tributária");
  g.wCampo(tcDe2, "W06a", "vFCPST", 1, 15, Desde(400, 1), t.vFCPST, "Valor do FCP retido por Substituição Tributária");
  g.wCampo(tcDe2, "W06b", "vFCPSTRet", 1, 15, Desde(400, 1), t.vFCPSTRet, "Valor do FCP retido por Substituição Tributária");
  g.wCampo(tcDe2, "W06b1", "qBCMono", 1, 15, Desde(400, 0), t.qBCMono, "Quantidade tributada");
  g.wCampo(tcDe2, "W06c", "vICMSMono", 1, 15, Desde(400, 0), t.vICMSMono, "Valor do ICMS próprio");
  g.wCampo(tcDe2, "W06c1", "qBCMonoReten", 1, 15, Desde(400, 0), t.qBCMonoReten, "Quantidade tributada sujeita a retenção");
  g.wCampo(tcDe2, "W06d", "vICMSMonoReten", 1, 15, Desde(400, 0), t.vICMSMonoReten, "Valor do ICMS com retenção");
  g.wCampo(tcDe2, "W06d1", "qBCMonoRet", 1, 15, Desde(400, 0), t.qBCMonoRet, "Quantidade tributada retida anteriormente");
  g.wCampo(tcDe2, "W06e", "vICMSMonoRet", 1, 15, Desde(400, 0), t.vICMSMonoRet, "Valor do ICMS retido anteriormente");
  g.wCampo(tcDe2, "W07", "vProd", 1, 15, 1, t.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  g.wCampo(tcDe2, "W08", "vFrete", 1, 15, 1, t.vFrete, "Valor Total do Frete");
  g.wCampo(tcDe2, "W09", "vSeg", 1, 15, 1, t.vSeg, "Valor Total do Seguro");
  g.wCampo(tcDe2, "W10", "vDesc", 1, 15, 1, t.vDesc, "Valor do desconto");
  g.wCampo(tcDe2, "W11", "vII", 1, 15, 1, t.vII, "Valor do Imposto de Importação");
  g.wCampo(tcDe2, "W12", "vIPI", 1, 15, 1, t.vIPI, "Valor do Imposto sobre Produtos Industrializados");
  g.wCampo(tcDe2, "W12a", "vIPIDevol", 1, 15, Desde(400, 1), t.vIPIDevol, "Valor do IPI Devolvido");
  g.wCampo(tcDe2, "W13", "vPIS", 1, 15, 1, t.vPIS, "Valor do PIS");
  g.wCampo(tcDe2, "W14", "vCOFINS", 1, 15, 1, t.vCOFINS, "Valor do COFINS");
  g.wCampo(tcDe2, "W15", "vOutro", 1, 15, 1, t.vOutro, "Outras Despesas Acessórias");
  g.wCampo(tcDe2, "W16", "vNF", 1, 15, 1, t.vNF, "Valor Total do DF-e");
  g.wCampo(tcDe2, "W16a", "vTotTrib", 1, 15, 0, t.vTotTrib, "Valor Aproximado Total de Tributos");
  g.wGrupo(QStringLiteral("/ICMSTot"));
}

void TNFeW::GerarISSQNtot() {
  TGerador& g = Gerador;
  const TISSQNtot& t = NFe.Total.ISSQNtot;
  if (!positivo(t.vServ) && !positivo(t.vBC) && !positivo(t.vISS) && !positivo(t.vPIS) && !positivo(t.vCOFINS)) return;
  g.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W17"));
  g.wCampo(tcDe2, "W18", "vServ", 1, 15, 0, t.vServ, "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
  g.wCampo(tcDe2, "W19", "vBC", 1, 15, 0, t.vBC, "Valor da BC do ICMS");
  g.wCampo(tcDe2, "W20", "vISS", 1, 15, 0, t.vISS, "Valor do Imposto sobre Serviço");
  g.wCampo(tcDe2, "W21", "vPIS", 1, 15, 0, t.vPIS, "Valor do PIS");
  g.wCampo(tcDe2, "W22", "vCOFINS", 1, 15, 0, t.vCOFINS, "Valor do COFINS");
  g.wCampo(tcDat, "W22a", "dCompet", 10, 10, Desde(310, 1), t.dCompet, "Data da Prestação do Serviço");
  g.wCampo(tcDe2, "W22b", "vDeducao", 1, 15, Desde(310, 0), t.vDeducao, "Valor da Dedução");
  g.wCampo(tcDe2, "W22c", "vOutro", 1, 15, Desde(310, 0), t.vOutro, "Valor Outras Deduções");
  g.wCampo(tcDe2, "W22d", "vDescIncond", 1, 15, Desde(310, 0), t.vDescIncond, "Valor Desconto Incondicionado");
  g.wCampo(tcDe2, "W22e", "vDescCond", 1, 15, Desde(310, 0), t.vDescCond, "Valor Desconto Condicionado");
  g.wCampo(tcDe2, "W22f", "vISSRet", 1, 15, Desde(310, 0), t.vISSRet, "Valor Retenção ISS");
  g.wCampo(tcStr, "W22g", "cRegTrib", 1, 1, se(VersaoDesde(310) && t.cRegTrib != RTISSNenhum, 0), RegTribISSQNToStr(t.cRegTrib), "Código do Regime Especial de Tributação");
  g.wGrupo(QStringLiteral("/ISSQNtot"));
}

void TNFeW::GerarRetTrib() {
  TGerador& g = Gerador;
  const TretTrib& t = NFe.Total.retTrib;
  if (!positivo(t.vRetPIS) && !positivo(t.vRetCOFINS) && !positivo(t.vRetCSLL) && !positivo(t.vBCIRRF) &&
      !positivo(t.vIRRF) && !positivo(t.vBCRetPrev) && !positivo(t.vRetPrev)) {
    return;
  }
  g.wGrupo(QStringLiteral("retTrib"), QStringLiteral("W23"));
  g.wCampo(tcDe2, "W24", "vRetPIS", 1, 15, 0, t.vRetPIS, "Valor Retido do PIS");
  g.wCampo(tcDe2, "W25", "vRetCOFINS", 1, 15, 0, t.vRetCOFINS, "Valor Retido do COFINS");
  g.wCampo(tcDe2, "W26", "vRetCSLL", 1, 15, 0, t.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
  g.wCampo(tcDe2, "W27", "vBCIRRF", 1, 15, 0, t.vBCIRRF, "Base de Cálculo do IRRF");
  g.wCampo(tcDe2, "W28", "vIRRF", 1, 15, 0, t.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
  g.wCampo(tcDe2, "W29", "vBCRetPrev", 1, 15, 0, t.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
  g.wCampo(tcDe2, "W30", "vRetPrev", 1, 15, 0, t.vRetPrev, "Valor da Retenção da Previdência Social");
  g.wGrupo(QStringLiteral("/retTrib"));
}

// ----------------------------------------------------------------- transport

void TNFeW::GerarTransp() {
  TGerador& g = Gerador;
  const TTransp& t = NFe.Transp;
  g.wGrupo(QStringLiteral("transp"), QStringLiteral("X01"));
  g.wCampo(tcStr, "X02", "modFrete", 1, 1, 1, ModalidadeFreteToStr(t.modFrete), "Modalidade do Frete");
  GerarTransporta();
  GerarRetTransp();
  const TveicTransp& v = t.veicTransp;
  if (!emBranco(v.placa) || !emBranco(v.UF) || !emBranco(v.RNTC)) GerarVeiculo(v, "veicTransp", "X18", "X19", "X20", "X21");
  AlertaLista("X22", "reboque", "Reboque", t.Reboque.Count(), 5);
  for (const TreboqueCollectionItem& r : t.Reboque) GerarVeiculo(r, "reboque", "X22", "X23", "X24", "X25");
  // The TXT form keeps wagon and barge in records of their own (4.00) or in
  // the last trailer's (3.10).
  if (!VersaoDesde(400)) g.IDNivel = QStringLiteral("X22");
  if (VersaoDesde(400) && !emBranco(t.vagao)) g.gtNivel(QStringLiteral("X25A"));
  g.wCampo(tcStr, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
  if (VersaoDesde(400) && !emBranco(t.balsa)) g.gtNivel(QStringLiteral("X25B"));
  g.wCampo(tcStr, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
  GerarVol();
  g.wGrupo(QStringLiteral("/transp"));
}

void TNFeW::GerarTransporta() {
  TGerador& g = Gerador;
  const TTransporta& t = NFe.Transp.Transporta;
  if (emBranco(t.CNPJCPF) && emBranco(t.xNome) && emBranco(t.IE) && emBranco(t.xEnder) && emBranco(t.xMun) && emBranco(t.UF))
    return;
  g.wGrupo(QStringLiteral("transporta"), QStringLiteral("X03"));
  if (!emBranco(t.CNPJCPF)) g.wCampoCNPJCPF("X04", "X05", t.CNPJCPF, true, true);
  g.wCampo(tcStr, "X06", "xNome", 1, 60, 0, t.xNome, "Razão social ou Nome");
  g.wCampo(tcStr, "X07", "IE", 2, 14, 0, inscricao(t.IE), "Inscrição Estadual");
  g.wCampo(tcStr, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
  g.wCampo(tcStr, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do município");
  if (!emBranco(t.UF)) {
    wCampoConferido(tcStr, "X10", "UF", 1, 2, 0, t.UF, "Sigla da UF", ValidarUF(t.UF));
  }
  g.wGrupo(QStringLiteral("/transporta"));
}

void TNFeW::GerarRetTransp() {
  TGerador& g = Gerador;
  const TretTransp& r = NFe.Transp.retTransp;
  if (!positivo(r.vServ) && !positivo(r.vBCRet) && !positivo(r.pICMSRet) && !positivo(r.vICMSRet) && emBranco(r.CFOP) &&
      r.cMunFG <= 0) {
    return;
  }
  g.wGrupo(QStringLiteral("retTransp"), QStringLiteral("X11"));
  g.wCampo(tcDe2, "X12", "vServ", 1, 15, 1, r.vServ, "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
  g.wCampo(tcDe2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
  g.wCampo(tcDe2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da Retenção");
  g.wCampo(tcDe2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
  g.wCampo(tcEsp, "X16", "CFOP", 4, 4, 1, digitos(r.CFOP), "CFOP");
  wCampoConferido(tcStr, "X17", "cMunFG", 7, 7, 1, QString::number(r.cMunFG), "Código do Município FG", ValidarMunicipio(r.cMunFG));
  g.wGrupo(QStringLiteral("/retTransp"));
}

void TNFeW::GerarVeiculo(const TveicTransp& v, const QString& grupo, const QString& IDgrupo, const QString& IDplaca,
                         const QString& IDUF, const QString& IDRNTC) {
  TGerador& g = Gerador;
  g.wGrupo(grupo, IDgrupo);
  g.wCampo(tcStr, IDplaca, "placa", 6, 7, 1, v.placa, "Placa do Veículo");
  g.wCampo(tcStr, IDUF, "UF", 2, 2, 0, v.UF, "Sigla da UF");
  if (!emBranco(v.UF) && !ValidarUF(v.UF)) g.wAlerta(IDUF, "UF", "Sigla da UF", kConteudoInvalido);
  g.wCampo(tcStr, IDRNTC, "RNTC", 1, 20, 0, v.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
  g.wGrupo(QLatin1Char('/') + grupo);
}

void TNFeW::GerarVol() {
  TGerador& g = Gerador;
  for (const TVolCollectionItem& v : NFe.Transp.Vol) {
    g.wGrupo(QStringLiteral("vol"), QStringLiteral("X26"));
    g.wCampo(tcInt, "X27", "qVol", 1, 15, 1, v.qVol, "Quantidade de volumes transportados");
    g.wCampo(tcStr, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
    g.wCampo(tcStr, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
    g.wCampo(tcStr, "X30", "nVol", 1, 60, 0, v.nVol, "Numeração dos volumes transportados");
    g.wCampo(tcDe3, "X31", "pesoL", 1, 15, 0, v.pesoL, "Peso Líquido (em kg)");
    g.wCampo(tcDe3, "X32", "pesoB", 1, 15, 0, v.pesoB, "Peso Bruto (em kg)");
    for (const TLacresCollectionItem& l : v.Lacres) {
      g.wGrupo(QStringLiteral("lacres"), QStringLiteral("X33"));
      g.wCampo(tcStr, "X34", "nLacre", 1, 60, 1, l.nLacre, "Número dos Lacres");
      g.wGrupo(QStringLiteral("/lacres"));
    }
    g.wGrupo(QStringLiteral("/vol"));
  }
}

// ----------------------------------------------------------------- billing and payment

void TNFeW::GerarCobr() {
  TGerador& g = Gerador;
  const TCobr& c = NFe.Cobr;
  const bool semFatura = emBranco(c.Fat.nFat) && !positivo(c.Fat.vOrig) && !positivo(c.Fat.vDesc) && !positivo(c.Fat.vLiq);
  if (semFatura && c.Dup.Count() == 0) return;
  const int16_t fat = Opcoes.CamposFatObrigatorios && VersaoDesde(400) ? 1 : 0;
  g.wGrupo(QStringLiteral("cobr"), QStringLiteral("Y01"));
  if (!semFatura) {
    g.wGrupo(QStringLiteral("fat"), QStringLiteral("Y02"));
    g.wCampo(tcStr, "Y03", "nFat", 1, 60, fat, c.Fat.nFat, "Número da fatura");
    g.wCampo(tcDe2, "Y04", "vOrig", 1, 15, fat, c.Fat.vOrig, "Valor Original da Fatura");
    g.wCampo(tcDe2, "Y05", "vDesc", 1, 15, fat, c.Fat.vDesc, "Valor do desconto");
    g.wCampo(tcDe2, "Y06", "vLiq", 1, 15, fat, c.Fat.vLiq, "Valor Líquido da Fatura");
    g.wGrupo(QStringLiteral("/fat"));
  }
  GerarLista(c.Dup, QStringLiteral("dup"), QStringLiteral("Y07"), QStringLiteral("Numero do item"), 120, [&](const TDupCollectionItem& d) {
    g.wCampo(tcStr, "Y08", "nDup", 1, 60, VersaoDesde(400) ? 1 : 0, d.nDup, "Número da duplicata");
    g.wCampo(tcDat, "Y09", "dVenc", 10, 10, VersaoDesde(400) ? 1 : 0, d.dVenc, "Data de vencimento");
    g.wCampo(tcDe2, "Y10", "vDup", 1, 15, 1, d.vDup, "Valor da duplicata");
  });
  g.wGrupo(QStringLiteral("/cobr"));
}

void TNFeW::GerarPag() {
  TGerador& g = Gerador;
  const TpagCollection& pag = NFe.pag;
  if (VersaoDesde(400)) {
    g.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
    // The layout needs at least one detPag: an empty pag is written as the
    // document holds it, and the alert says what is missing.
    if (pag.Count() == 0) g.wAlerta("YA01a", "detPag", QString(), "Nenhum valor informado");
    for (const TpagCollectionItem& p : pag) {
      g.wGrupo(QStringLiteral("detPag"), QStringLiteral("YA01a"));
      GerarDetPag(p, true);
      g.wGrupo(QStringLiteral("/detPag"));
    }
    // The change has a record of its own in the TXT form, after the details.
    if (!pag.vTroco.Zero()) g.gtNivel(QStringLiteral("YA09"));
    g.wCampo(tcDe2, "YA09", "vTroco", 1, 15, 0, pag.vTroco, "Valor do Pagamento");
    g.wGrupo(QStringLiteral("/pag"));
  } else {
    for (const TpagCollectionItem& p : pag) {
      g.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
      GerarDetPag(p, false);
      g.wGrupo(QStringLiteral("/pag"));
    }
  }
  AlertaLista("YA01", "pag", QString(), pag.Count(), 100);
}

void TNFeW::GerarDetPag(const TpagCollectionItem& p, bool comIndPag) {
  TGerador& g = Gerador;
  const bool comLocal = !p.CNPJPag.isEmpty() || !p.UFPag.isEmpty();
  g.wCampo(tcStr, "YA01b", "indPag", 1, 1, se(comIndPag, 0), IndicadorPagamentoToStr(p.indPag), "Indicador da forma de pagamento");
  g.wCampo(tcStr, "YA02", "tPag", 2, 2, 1, FormaPagamentoToStr(p.tPag), "Forma de Pagamento");
  g.wCampo(tcStr, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
  g.wCampo(tcDe2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
  g.wCampo(tcDat, "YA03a", "dPag", 10, 10, 0, p.dPag, "Data de pagamento do Documento de Arrecadação");
  g.wCampo(tcStr, "YA03c", "CNPJPag", 14, 14, se(comLocal, 1), p.CNPJPag, "CNPJ Transacional do Pagamento");
  g.wCampo(tcStr, "YA03d", "UFPag", 2, 2, se(comLocal, 1), p.UFPag, "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
  if (p.tpIntegra == tiNaoInformado) return;
  g.wGrupo(QStringLiteral("card"), QStringLiteral("YA04"));
  g.wCampo(tcStr, "YA04a", "tpIntegra", 1, 1, 1, tpIntegraToStr(p.tpIntegra), "Tipo de Integração para pagamento");
  g.wCampo(tcStr, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
  g.wCampo(tcStr, "YA06", "tBand", 2, 2, 0, BandeiraCartaoToStr(p.tBand), "Bandeira da Operadora de Cartão");
  g.wCampo(tcStr, "YA07", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
  g.wCampo(tcStr, "YA07a", "CNPJReceb", 14, 14, 0, p.CNPJReceb, "CNPJ do beneficiário do pagamento");
  g.wCampo(tcStr, "YA07b", "idTermPag", 0, 40, 0, p.idTermPag, "Identificador do terminal de pagamento");
  g.wGrupo(QStringLiteral("/card"));
}

// ----------------------------------------------------------------- closing groups

void TNFeW::GerarInfIntermed() {
  TGerador& g = Gerador;
  const TinfIntermed& i = NFe.infIntermed;
  if (emBranco(i.CNPJ) && emBranco(i.idCadIntTran)) return;
  g.wGrupo(QStringLiteral("infIntermed"), QStringLiteral("YB01"));
  g.wCampo(tcStr, "YB02", "CNPJ", 14, 14, 1, i.CNPJ, "CNPJ do Intermediador da Transação");
  g.wCampo(tcStr, "YB03", "idCadIntTran", 2, 60, 1, i.idCadIntTran, "Nome do usuário ou identificação do perfil do vendedor no site do intermediador");
  g.wGrupo(QStringLiteral("/infIntermed"));
}

void TNFeW::GerarInfAdic() {
  TGerador& g = Gerador;
  const TInfAdic& a = NFe.InfAdic;
  if (emBranco(a.infAdFisco) && emBranco(a.infCpl) && a.obsCont.Count() == 0 && a.obsFisco.Count() == 0 &&
      a.procRef.Count() == 0) {
    return;
  }
  g.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
  g.wCampo(tcStr, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
  g.wCampo(tcStr, "Z03", "infCpl", 1, 5000, 0, a.infCpl, "Informações complementares de interesse do Contribuinte");
  AlertaLista("Z04", "obsCont", "Observações de interesse do Contribuite", a.obsCont.Count(), 10);
  for (const TobsItem& o : a.obsCont) GerarObs(o, "obsCont", "Z04", "Z05", "Z06", o.xCampo);
  AlertaLista("Z07", "obsFisco", "Observações de interesse do Fisco", a.obsFisco.Count(), 10);
  for (const TobsItem& o : a.obsFisco) GerarObs(o, "obsFisco", "Z07", "Z08", "Z09", TrimControle(o.xCampo));
  GerarLista(a.procRef, QStringLiteral("procRef"), QStringLiteral("Z10"), QString(), 100, [&](const TprocRefCollectionItem& p) {
    g.wCampo(tcStr, "Z11", "nProc", 1, 60, 1, p.nProc, "Identificador do processo ou ato concessório");
    g.wCampo(tcStr, "Z12", "indProc", 1, 1, 1, IndicadorProcessoToStr(p.indProc), "Indicador da origem do processo");
    g.wCampo(tcStr, "Z13", "tpAto", 2, 2, se(p.indProc == ipSEFAZ, 0), TpAtoToStr(p.tpAto), "Tipo do Ato Concessório");
  });
  g.wGrupo(QStringLiteral("/infAdic"));
}

void TNFeW::GerarObs(const TobsItem& obs, const QString& grupo, const QString& IDgrupo, const QString& IDcampo,
                     const QString& IDtexto, const QString& xCampo) {
  TGerador& g = Gerador;
  // The field name is an attribute value: escaped, so a quote or an
  // ampersand in it cannot break the document.
  g.wGrupo(grupo + QStringLiteral(" xCampo=\"") + EscaparXML(xCampo) + QLatin1Char('"'), IDgrupo);
  const QString nome = TrimControle(obs.xCampo);
  if (nome.toUcs4().size() > 20) g.wAlerta(IDcampo, "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
  if (nome.isEmpty()) g.wAlerta(IDcampo, "xCampo", "Identificação do Campo", "Nenhum valor informado");
  g.wCampo(tcStr, IDtexto, "xTexto", 1, 60, 1, obs.xTexto, "Conteúdo do Campo");
  g.wGrupo(QLatin1Char('/') + grupo);
}

void TNFeW::GerarExporta() {
  TGerador& g = Gerador;
  const TExporta& e = NFe.exporta;
  const QString descricaoUF = QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos");
  if (VersaoDesde(310)) {
    if (emBranco(e.UFSaidaPais) && emBranco(e.xLocExporta)) return;
    g.wGrupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
    g.wCampo(tcStr, "ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, descricaoUF);
    if (!ValidarUF(e.UFSaidaPais)) g.wAlerta("ZA02", "UFSaidaPais", descricaoUF, kConteudoInvalido);
    g.wCampo(tcStr, "ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, "Local onde ocorrerá o embarque dos produtos");
    g.wCampo(tcStr, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
  } else {
    if (emBranco(e.UFembarq) && emBranco(e.xLocEmbarq)) return;
    g.wGrupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
    g.wCampo(tcStr, "ZA02", "UFEmbarq", 2, 2, 1, e.UFembarq, descricaoUF);
    if (!ValidarUF(e.UFembarq)) g.wAlerta("ZA02", "UFEmbarq", descricaoUF, kConteudoInvalido);
    g.wCampo(tcStr, "ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, "Local onde ocorrerá o embarque dos produtos");
  }
  g.wGrupo(QStringLiteral("/exporta"));
}

void TNFeW::GerarCompra() {
  TGerador& g = Gerador;
  const TCompra& c = NFe.compra;
  if (emBranco(c.xNEmp) && emBranco(c.xPed) && emBranco(c.xCont)) return;
  g.wGrupo(QStringLiteral("compra"), QStringLiteral("ZB01"));
  g.wCampo(tcStr, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
  g.wCampo(tcStr, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
  g.wCampo(tcStr, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
  g.wGrupo(QStringLiteral("/compra"));
}

void TNFeW::GerarCana() {
  TGerador& g = Gerador;
  const TCana& c = NFe.cana;
  if (emBranco(c.safra) && emBranco(c.ref) && c.fordia.Count() == 0 && c.deduc.Count() == 0) return;
  g.wGrupo(QStringLiteral("cana"), QStringLiteral("ZC01"));
  g.wCampo(tcStr, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
  g.wCampo(tcStr, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
  AlertaLista("ZC04", "forDia", "Grupo de Fornecimento diário de cana", c.fordia.Count(), 31);
  for (const TForDiaCollectionItem& f : c.fordia) {
    g.wGrupo(QStringLiteral("forDia dia=\"") + QString::number(f.dia) + QLatin1Char('"'), QStringLiteral("ZC04"));
    g.wCampo(tcDe10, "ZC06", "qtde", 11, 21, 1, f.qtde, "Quantidade");
    g.wGrupo(QStringLiteral("/forDia"));
  }
  g.IDNivel = QStringLiteral("ZC01");  // the totals are the sugar cane record's, after the days
  g.wCampo(tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
  g.wCampo(tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
  g.wCampo(tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
  AlertaLista("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", c.deduc.Count(), 10);
  for (const TDeducCollectionItem& d : c.deduc) {
    g.wGrupo(QStringLiteral("deduc"), QStringLiteral("ZC10"));
    g.wCampo(tcStr, "ZC11", "xDed", 1, 60, 1, d.xDed, "Descrição da Dedução");
    g.wCampo(tcDe2, "ZC12", "vDed", 1, 15, 1, d.vDed, "Valor da Dedução");
    g.wGrupo(QStringLiteral("/deduc"));
  }
  g.IDNivel = QStringLiteral("ZC01");
  g.wCampo(tcDe2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos Fornecimentos");
  g.wCampo(tcDe2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor Total da Dedução");
  g.wCampo(tcDe2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor, "Valor Líquido dos Fornecimentos");
  g.wGrupo(QStringLiteral("/cana"));
}

void TNFeW::GerarInfRespTec() {
  TGerador& g = Gerador;
  const TinfRespTec& r = NFe.infRespTec;
  if (r.CNPJ.isEmpty()) return;
  const bool comCSRT = IdCSRT != 0 && !FCSRT.isEmpty();
  g.wGrupo(QStringLiteral("infRespTec"), QStringLiteral("ZD01"));  // its records of the TXT form
  g.wCampoCNPJ("#82", r.CNPJ, kBrasil, true);
  g.wCampo(tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
  g.wCampo(tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail");
  g.wCampo(tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
  g.wCampo(tcInt, "#086", "idCSRT", 2, 2, se(comCSRT, 1), IdCSRT, "Identificador do código de segurança do responsável técnico");
  g.wCampo(tcStr, "#087", "hashCSRT", 28, 28, se(comCSRT, 1), comCSRT ? CalcularHashCSRT(FCSRT, ChaveNFe) : QString(), "Hash do token do código de segurança do responsável técnico");
  g.wGrupo(QStringLiteral("/infRespTec"));
}

}  // namespace vvnNFe
