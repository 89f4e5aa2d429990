#include "fiscal/nfe/NFeConsultaCadastro.h"

#include <algorithm>

namespace vvnNFe {

TNFeConsultaCadastro::TNFeConsultaCadastro(TVUVeNFe& AOwner) : TNFeWebService(AOwner) {
  TNFeConsultaCadastro::Clear();
}

TNFeConsultaCadastro::~TNFeConsultaCadastro() = default;

void TNFeConsultaCadastro::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeCadastro;
  FPLayout = LayNfeCadastro;
  FPArqEnv = QStringLiteral("ped-cad");
  FPArqResp = QStringLiteral("cad");
  FverAplic.clear();
  FcStat = 0;
  FxMotivo.clear();
  Fversao.clear();
  FDhCons = dfe::DataHora();
  FcUF = ConfiguracoesNFe().WebServices().UFCodigo();
  FRetConsCad = std::make_unique<TRetConsCad>();
}

void TNFeConsultaCadastro::setIE(const QString& AValue) {
  if (!AValue.isEmpty()) {
    FCNPJ.clear();
    FCPF.clear();
  }
  FIE = AValue;
}

void TNFeConsultaCadastro::setCNPJ(const QString& AValue) {
  if (!AValue.isEmpty()) {
    FIE.clear();
    FCPF.clear();
  }
  FCNPJ = AValue;
}

void TNFeConsultaCadastro::setCPF(const QString& AValue) {
  if (!AValue.isEmpty()) {
    FIE.clear();
    FCNPJ.clear();
  }
  FCPF = AValue;
}

bool TNFeConsultaCadastro::CorpoMT() const {
  return ConfiguracoesNFe().Geral().VersaoDF() == ve400 && UF.compare(QLatin1String("MT"), Qt::CaseInsensitive) == 0;
}

void TNFeConsultaCadastro::InicializarServico() {
  TNFeWebService::InicializarServico();
  FOldBodyElement = FPBodyElement;
  if (CorpoMT()) FPBodyElement = QStringLiteral("consultaCadastro");
}

void TNFeConsultaCadastro::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  double versao = VersaoDFToDbl(conf.Geral().VersaoDF());
  if (UF.isEmpty()) UF = conf.WebServices().UF();
  NFe().dfe::TVUVeDFe::LerServicoDeParams(NFe().GetNomeModeloDFe(), UF, conf.WebServices().Ambiente,
                                          LayOutToServico(LayNfeCadastro), versao, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = QString::number(versao, 'f', 2);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
  const QString n = UrlWsdl();
  if (ConfiguracoesNFe().Geral().VersaoDF() < ve400) {
    FPServico = n + QStringLiteral("CadConsultaCadastro2");
    FPSoapAction = FPServico;
    return;
  }
  if (FPServico.isEmpty()) FPServico = n + QStringLiteral("CadConsultaCadastro4");
  if (FPSoapAction.isEmpty()) FPSoapAction = FPServico + QStringLiteral("/consultaCadastro");
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
  TConsCad cons;
  cons.UF = UF;
  cons.IE = FIE;
  cons.CNPJ = FCNPJ;
  cons.CPF = FCPF;
  cons.Versao = FPVersaoServico;
  FPDadosMsg = cons.GerarXML();
  if (CorpoMT()) FPDadosMsg = QStringLiteral("<nfeDadosMsg>") + FPDadosMsg + QStringLiteral("</nfeDadosMsg>");
}

void TNFeConsultaCadastro::DefinirParamsDiviveviri() {
  TNFeWebService::DefinirParamsDiviveviri();
  dfe::TVUVeDiviveviri* d = NFe().Diviveviri();
  if (!d) return;
  d->AdicionarParametro(QStringLiteral("versaoDados"), VersaoDFToStr(ConfiguracoesNFe().Geral().VersaoDF()));
  d->SetNomeMetodo(QStringLiteral("CadConsultaCadastro2Soap12"),
                   ConfiguracoesNFe().WebServices().Ambiente == dfe::taHomologacao);
}

QString TNFeConsultaCadastro::GerarUFSoap() {
  // The state's code as written, upper case only: "mt" names no state.
  return QStringLiteral("<cUF>") + QString::number(std::max(0, dfe::SiglaUFToCodigoUF(UF))) +
         QStringLiteral("</cUF>");
}

bool TNFeConsultaCadastro::TratarResposta() {
  for (const char* nome : {"consultaCadastroResult", "consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"}) {
    FPRetWS = dfe::SepararDados(FPRetornoWS, QString::fromLatin1(nome)).trimmed();
    if (!FPRetWS.isEmpty()) break;
  }
  VerificarSemResposta();
  TRetConsCad& ret = *FRetConsCad;
  ret.XmlRetorno = FPRetWS;
  ret.LerXML();
  Fversao = ret.versao;
  FverAplic = ret.verAplic;
  FcStat = ret.cStat;
  FxMotivo = ret.xMotivo;
  FDhCons = ret.dhCons;
  FcUF = ret.cUF;
  FPMsg = FxMotivo;
  return FcStat == 111 || FcStat == 112;
}

QString TNFeConsultaCadastro::GerarMsgLog() {
  const TRetConsCad& r = *FRetConsCad;
  return LinhaLog("Versão Layout", r.versao) + LinhaLog("Versão Aplicativo", r.verAplic) +
         LinhaLog("Status Código", QString::number(r.cStat)) + LinhaLog("Status Descrição", r.xMotivo) +
         LinhaLog("UF", dfe::CodigoUFToSiglaUF(r.cUF)) + LinhaLog("Consulta", DataHoraLog(r.dhCons));
}

void TNFeConsultaCadastro::FinalizarServico() {
  TNFeWebService::FinalizarServico();
  FPBodyElement = FOldBodyElement;
}

}  // namespace vvnNFe
