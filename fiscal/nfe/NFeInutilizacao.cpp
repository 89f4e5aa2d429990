/*
 * Voids a range of invoice numbers: the overrides resolve the service address, build and sign the
 * request from the public inputs, and read the reply into the result fields. Order matters,
 * because the steps share state. DefinirURL leaves the version in FPVersaoServico, which goes into
 * the request and later into the stored document. DefinirServicoEAction completes the names
 * DefinirURL looked up, and TratarResposta needs the FID that DefinirDadosMsg stored.
 */
#include "fiscal/nfe/NFeInutilizacao.h"

#include "fiscal/nfe/InutNFe.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

// XML allows a declaration only at the very start, so the joined document gets this one and both
// parts lose theirs.
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The text without an XML declaration in front, so two documents can be
// joined into one.
QString SemDeclaracao(const QString& texto) {
  // Trimming comes first, since a leading line break would hide the declaration from startsWith.
  const QString t = texto.trimmed();
  if (!t.startsWith(QStringLiteral("<?xml"))) return t;
  const qsizetype fim = t.indexOf(QStringLiteral("?>"));
  // fim points at the question mark, so fim + 2 is the first character after the closing pair. A
  // declaration that is never closed leaves the text whole.
  return fim < 0 ? t : t.mid(fim + 2).trimmed();
}

}  // namespace

TNFeInutilizacao::TNFeInutilizacao(TVUVeNFe& AOwner) : TNFeWebService(AOwner) { TNFeInutilizacao::Clear(); }

// The base class clears first, so the status, layout and file names set below are the ones that
// remain.
void TNFeInutilizacao::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeInutilizacao;
  FPLayout = LayNfeInutilizacao;
  FPArqEnv = QStringLiteral("ped-inu");
  FPArqResp = QStringLiteral("inu");
  FverAplic.clear();
  FcStat = 0;
  FxMotivo.clear();
  Fversao.clear();
  FdhRecbto = dfe::DataHora();
  FProtocolo.clear();
  FXML_ProcInutNFe.clear();
  // Until a reply is read, environment and state code show the configured values; TratarResposta
  // replaces both with those of the reply.
  FTpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  FcUF = ConfiguracoesNFe().WebServices().UFCodigo();
}

void TNFeInutilizacao::setJustificativa(const QString& AValue) {
  // The length test sees the trimmed text: ten letters padded with blanks to twenty count as 10
  // and are refused.
  const QString texto = AValue.trimmed();
  if (texto.isEmpty())
    NFe().GerarException(
        QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
  else if (texto.size() < 15)
    NFe().GerarException(QStringLiteral(
        "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"));
  FJustificativa = texto;
}

void TNFeInutilizacao::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  bool ok = false;
  const TvvnModeloDF modelo = StrToModeloDF(ok, QString::number(Modelo));
  // An unknown model stops here, with the four service fields already emptied, so no address of an
  // earlier call lingers.
  if (!ok) throw EVUVeNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  double versao = VersaoDFToDbl(conf.Geral().VersaoDF());
  NFe().dfe::TVUVeDFe::LerServicoDeParams(ModeloDFToPrefixo(modelo), conf.WebServices().UF(),
                                          conf.WebServices().Ambiente, LayOutToServico(LayNfeInutilizacao), versao,
                                          FPURL, FPServico, FPSoapAction);
  // Two fixed decimals: 4 becomes 4.00 and 3.1 becomes 3.10.
  FPVersaoServico = QString::number(versao, 'f', 2);
}

void TNFeInutilizacao::DefinirServicoEAction() {
  const QString n = UrlWsdl();
  const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
  // From 4.00 on, looked-up names win and only empty ones are filled. The action is built on
  // FPServico, so the service has to be settled first.
  if (geral.VersaoDF() >= ve400) {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NFeInutilizacao4");
    if (FPSoapAction.isEmpty()) FPSoapAction = FPServico + QStringLiteral("/nfeInutilizacaoNF");
    return;
  }
  // This one combination keeps a looked-up service name but always rebuilds the action.
  if (ConfiguracoesNFe().WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF() == ve310 &&
      geral.FormaEmissao == dfe::teNormal) {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NfeInutilizacao");
    FPSoapAction = FPServico + QStringLiteral("/NfeInutilizacao");
  } else {
    // Here both looked-up names are overwritten, and action and service are the same text.
    FPServico = n + QStringLiteral("NfeInutilizacao2");
    FPSoapAction = FPServico;
  }
}

void TNFeInutilizacao::DefinirDadosMsg() {
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  TinutNFe inut;
  inut.tpAmb = conf.WebServices().Ambiente;
  inut.cUF = conf.WebServices().UFCodigo();
  inut.ano = Ano;
  inut.CNPJ = CNPJ;
  inut.modelo = Modelo;
  inut.serie = Serie;
  inut.nNFIni = NumeroInicial;
  inut.nNFFin = NumeroFinal;
  inut.xJust = FJustificativa;
  inut.Versao = FPVersaoServico;
  const QString pedido = inut.GerarXML();
  // Read after GerarXML has run; the digits of this identifier later name the stored file.
  FID = inut.ID;
  AssinarXML(pedido, QStringLiteral("inutNFe"), QStringLiteral("infInut"),
             QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
}

void TNFeInutilizacao::DefinirParamsDiviveviri() {
  TNFeWebService::DefinirParamsDiviveviri();
  dfe::TVUVeDiviveviri* d = NFe().Diviveviri();
  if (!d) return;
  d->AdicionarParametro(QStringLiteral("versaoDados"), VersaoDFToStr(ConfiguracoesNFe().Geral().VersaoDF()));
  d->SetNomeMetodo(QStringLiteral("NfeInutilizacao2Soap12"),
                   ConfiguracoesNFe().WebServices().Ambiente == dfe::taHomologacao);
}

QString TNFeInutilizacao::GerarPrefixoArquivo() { return txt::ApenasDigitos(FID).trimmed(); }

bool TNFeInutilizacao::TratarResposta() {
  // The reply's wrapper element varies, so the names are tried in turn and the first with content
  // wins. If none matches, FPRetWS is empty when VerificarSemResposta runs.
  for (const char* nome : {"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"}) {
    FPRetWS = dfe::SepararDados(FPRetornoWS, QString::fromLatin1(nome)).trimmed();
    if (!FPRetWS.isEmpty()) break;
  }
  VerificarSemResposta();

  TRetInutNFe ret;
  ret.XmlRetorno = FPRetWS;
  ret.LerXml();
  Fversao = ret.versao;
  FTpAmb = ret.tpAmb;
  FverAplic = ret.verAplic;
  FcStat = ret.cStat;
  FxMotivo = ret.xMotivo;
  FcUF = ret.cUF;
  FdhRecbto = ret.dhRecbto;
  FProtocolo = ret.nProt;
  FPMsg = FxMotivo;

  if (FcStat == 102 || FcStat == 563) {
    FXML_ProcInutNFe = kDeclaracao + QStringLiteral("<ProcInutNFe versao=\"") + FPVersaoServico +
                       QStringLiteral("\" xmlns=\"") + NFe().GetNameSpaceURI() + QStringLiteral("\">") +
                       SemDeclaracao(FPDadosMsg) + SemDeclaracao(FPRetWS) + QStringLiteral("</ProcInutNFe>");
    TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
    QString pasta = arquivos.GetPathInu(arquivos.SepararPorCNPJ ? txt::ApenasDigitos(CNPJ) : QString(), QString());
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\'))) pasta += QLatin1Char('/');
    // Name and document are set even when Salvar is off; that switch governs only the writing to
    // disk.
    FNomeArquivo = pasta + GerarPrefixoArquivo() + QStringLiteral("-procInutNFe.xml");
    if (arquivos.Salvar) NFe().Gravar(FNomeArquivo, FXML_ProcInutNFe);
  }
  return FcStat == 102;
}

QString TNFeInutilizacao::GerarMsgLog() {
  return LinhaLog("Versão Layout", Fversao) + LinhaLog("Ambiente", dfe::TipoAmbienteToStr(FTpAmb)) +
         LinhaLog("Versão Aplicativo", FverAplic) + LinhaLog("Status Código", QString::number(FcStat)) +
         LinhaLog("Status Descrição", FxMotivo) + LinhaLog("UF", dfe::CodigoUFToSiglaUF(FcUF)) +
         LinhaLog("Recebimento", DataHoraLog(FdhRecbto));
}

}  // namespace vvnNFe
