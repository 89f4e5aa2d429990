/*
 * Runs the NFC-e security-code service by overriding the steps of TNFeWebService: address, request
 * body, answer, log text and errors. The public inputs are copied into a TAdmCSCNFCe that makes
 * the message, and the answer is parsed into the object held by FretAdmCSCNFCe. Mascarar draws on
 * both sides, and log lines and raised messages pass through it before they reach the base class.
 */
#include "fiscal/nfe/AdministrarCSCNFCe.h"

#include "fiscal/dfe/Excecoes.h"

namespace vvnNFe {

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TVUVeNFe& AOwner) : TNFeWebService(AOwner) { TAdministrarCSCNFCe::Clear(); }

TAdministrarCSCNFCe::~TAdministrarCSCNFCe() = default;

// Replaces the answer object, so a reference taken earlier from retAdmCSCNFCe() is no longer
// valid, and the codes received leave the list Mascarar works with.
void TAdministrarCSCNFCe::Clear() {
  TNFeWebService::Clear();
  FPStatus = stAdmCSCNFCe;
  FPLayout = LayAdministrarCSCNFCe;
  FPArqEnv = QStringLiteral("ped-csc");
  FPArqResp = QStringLiteral("csc");
  FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

QString TAdministrarCSCNFCe::Mascarar(const QString& texto) const {
  QStringList codigos{codigoCsc};
  const TRetdadosCscCollection& recebidos = FretAdmCSCNFCe->dadosCsc();
  for (int i = 0; i < recebidos.Count(); ++i) codigos << recebidos.GetItem(i).codigoCsc;
  return MascararCodigoCsc(texto, codigos);
}

void TAdministrarCSCNFCe::InicializarServico() {
  TNFeWebService::InicializarServico();
  // This service takes the header at every layout.
  FPHeaderElement = QStringLiteral("nfeCabecMsg");
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
  FPServico = UrlWsdl() + QStringLiteral("CscNFCe");
  FPSoapAction = FPServico + QStringLiteral("/admCscNFCe");
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  TAdmCSCNFCe adm;
  adm.Versao = FPVersaoServico;
  adm.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  adm.indOP = indOP;
  adm.raizCNPJ = RaizCNPJ;
  adm.idCsc = idCsc;
  adm.codigoCsc = codigoCsc;
  FPDadosMsg = adm.GerarXML();
}

bool TAdministrarCSCNFCe::TratarResposta() {
  FPRetWS = dfe::SepararDados(FPRetornoWS, QStringLiteral("admCscNFCeResult")).trimmed();
  VerificarSemResposta();
  TRetAdmCSCNFCe& ret = *FretAdmCSCNFCe;
  ret.XmlRetorno = FPRetWS;
  // The result is not tested here: in a newly cleared answer cStat is 0, so a text that cannot be
  // read falls outside 150 to 153 and the method returns false.
  ret.LerXml();
  FPMsg = ret.xMotivo;
  return ret.cStat >= 150 && ret.cStat <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog() {
  const TRetAdmCSCNFCe& r = *FretAdmCSCNFCe;
  return LinhaLog("Versão Layout", r.versao) + LinhaLog("Ambiente", dfe::TipoAmbienteToStr(r.tpAmb)) +
         LinhaLog("Status Código", QString::number(r.cStat)) + LinhaLog("Status Descrição", r.xMotivo);
}

QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception&) {
  return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.");
}

void TAdministrarCSCNFCe::FazerLog(const QString& Msg, bool Exibir) { TNFeWebService::FazerLog(Mascarar(Msg), Exibir); }

void TAdministrarCSCNFCe::GerarException(const QString& Msg, const std::exception* E) {
  // The failure's text (an answer that could not be read travels in it)
  // goes to the log and into the exception masked.
  if (!E) {
    TNFeWebService::GerarException(Mascarar(Msg));
    return;
  }
  const auto* dfeErro = dynamic_cast<const dfe::EVUVeDFeException*>(E);
  const QString motivo = dfeErro ? dfeErro->Message() : QString::fromUtf8(E->what());
  // Joined before masking, so both parts are covered. E itself is not passed on, which keeps its
  // unmasked text from the base class.
  TNFeWebService::GerarException(Mascarar(Msg + QStringLiteral("\r\n") + motivo));
}

}  // namespace vvnNFe
