/*
 * Prepares, sends and reads NF-e web service calls, with the service status query as the concrete
 * case. The base class saves connection settings before a call and restores them afterwards, looks
 * up address, version and service names from the parameters, and keeps NF-e sends away from the
 * middleware. The status service adds its message, its SOAP names and the reading of the answer.
 * Version and address must be resolved before the message and names are built, since both steps
 * use them. The answer overwrites fields that Clear had filled from the configuration.
 */
#include "fiscal/nfe/NFeWebServices.h"

#include <QHostAddress>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/FusoHorario.h"
#include "fiscal/nfe/ConsStatServ.h"
#include "platform/app/Clock.h"

namespace vvnNFe {

namespace {

QString DataHoraBR(const dfe::DataHora& d) {
  return d.EhZero() ? QString() : d.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Whether the state keeps daylight saving at that wall-clock time.
bool EmHorarioDeVerao(int cUF, const dfe::DataHora& local) {
  // An unknown state code or a time zone the system lacks gives false. CorrigirRecebimentoSVRS
  // takes that as standard time, so its correction then goes ahead.
  const QString uf = dfe::CodigoUFToSiglaUF(cUF);
  if (uf.isEmpty()) return false;
  const QTimeZone zona(dfe::FusoHorarioUF(uf).toUtf8());
  if (!zona.isValid()) return false;
  return zona.isDaylightTime(QDateTime(local.Data(), local.Hora(), zona));
}

}  // namespace

// ------------------------------------------------------------------ TNFeWebService

TNFeWebService::TNFeWebService(TVUVeNFe& AOwner) : dfe::TDFeWebService(AOwner), FNFe(AOwner) {
  TNFeWebService::Clear();
}

void TNFeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  FPStatus = stIdle;
  FNFe.SSL().setUseCertificateHTTP(true);
}

// The model written in the key wins over the configuration, so a key of model 65 is treated as
// such even when model 55 is configured. A blank key, or one whose model does not convert, falls
// back to the configured model.
TvvnModeloDF TNFeWebService::ModeloDaChave(const QString& AChave) const {
  const QString chave = AChave.trimmed();
  if (!chave.isEmpty()) {
    bool ok = false;
    const TvvnModeloDF m = StrToModeloDF(ok, dfe::ExtrairModeloChaveAcesso(chave));
    if (ok) return m;
  }
  return ConfiguracoesNFe().Geral().ModeloDF();
}

// Pairs with FinalizarServico, which puts back the two values saved here. A second call before
// that would save the header element already cleared for 4.00, and the original would be lost.
void TNFeWebService::InicializarServico() {
  dfe::TDFeWebService::InicializarServico();
  FOldSSLType = FNFe.SSL().SSLType();
  FOldHeaderElement = FPHeaderElement;
  if (ConfiguracoesNFe().Geral().VersaoDF() == ve400) FPHeaderElement.clear();
  FNFe.SetStatus(FPStatus);
}

// Everything is cleared first so that no value of an earlier call survives a lookup that leaves it
// unset. The version is kept as text with two decimals: 3.1 becomes 3.10 and 4 becomes 4.00.
void TNFeWebService::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double versao = 0;
  FNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = QString::number(versao, 'f', 2);
}

void TNFeWebService::DefinirParamsDiviveviri() {
  dfe::TDFeWebService::DefinirParamsDiviveviri();
  if (dfe::TVUVeDiviveviri* d = FNFe.Diviveviri()) d->setNomeComponente(FNFe.GetNomeModeloDFe().toUpper());
}

void TNFeWebService::EnviarDados() {
  // A QPointer, so if the middleware object is destroyed during the send, the relinking below
  // stores null and not a dangling pointer.
  QPointer<dfe::TVUVeDiviveviri> middleware = FNFe.Diviveviri();
  if (!middleware || ConfiguracoesNFe().Geral().ModeloDF() != moNFe) {
    dfe::TDFeWebService::EnviarDados();
    return;
  }
  // An NF-e never goes through the middleware: unlinked for the send only.
  FNFe.setDiviveviri(nullptr);
  // The link has to return on both ways out. On an exception it is restored first and the same
  // exception then goes on to the caller.
  try {
    dfe::TDFeWebService::EnviarDados();
  } catch (...) {
    FNFe.setDiviveviri(middleware.data());
    throw;
  }
  FNFe.setDiviveviri(middleware.data());
}

void TNFeWebService::FinalizarServico() {
  FNFe.SSL().setSSLType(FOldSSLType);
  FPHeaderElement = FOldHeaderElement;
  FNFe.SetStatus(stIdle);
}

QString TNFeWebService::DataHoraLog(const dfe::DataHora& d) { return DataHoraBR(d); }

QString TNFeWebService::GerarVersaoDadosSoap() {
  if (FPVersaoServico.isEmpty()) FPVersaoServico = FNFe.LerVersaoDeParams(FPLayout);
  return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

// ------------------------------------------------------------------ TNFeStatusServico

TNFeStatusServico::TNFeStatusServico(TVUVeNFe& AOwner) : TNFeWebService(AOwner) { TNFeStatusServico::Clear(); }

// The base Clear runs first because it sets FPStatus to stIdle, which is replaced here. FPLayout
// has to be set before DefinirURL, which looks the service up by it.
void TNFeStatusServico::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeStatusServico;
  FPLayout = LayNfeStatusServico;
  FPArqEnv = QStringLiteral("ped-sta");
  FPArqResp = QStringLiteral("sta");
  Fversao.clear();
  FverAplic.clear();
  FcStat = 0;
  FxMotivo.clear();
  FdhRecbto = dfe::DataHora();
  FTMed = 0;
  FdhRetorno = dfe::DataHora();
  FxObs.clear();
  FtpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  FcUF = ConfiguracoesNFe().WebServices().UFCodigo();
}

// Below 4.00 the names are set unconditionally, replacing what the parameters gave. From 4.00 on
// only blank names are filled, so configured ones are kept. State code 29 has its own name and
// action for NF-e 3.10 in normal issue.
void TNFeStatusServico::DefinirServicoEAction() {
  const QString n = UrlWsdl();
  const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
  if (geral.VersaoDF() < ve400) {
    if (ConfiguracoesNFe().WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe &&
        geral.VersaoDF() == ve310 && geral.FormaEmissao == dfe::teNormal) {
      FPServico = n + QStringLiteral("NfeStatusServico");
      FPSoapAction = FPServico + QStringLiteral("/NfeStatusServicoNF");
    } else {
      FPServico = n + QStringLiteral("NfeStatusServico2");
      FPSoapAction = FPServico;
    }
    return;
  }
  if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NFeStatusServico4");
  if (FPSoapAction.isEmpty()) FPSoapAction = FPServico + QStringLiteral("/nfeStatusServicoNF");
}

void TNFeStatusServico::DefinirDadosMsg() {
  TConsStatServ cons(FPVersaoServico, QStringLiteral("xmlns=\"") + NFe().GetNameSpaceURI() + QLatin1Char('"'),
                     QString(), true);
  // Environment and state come from the configuration and not from FtpAmb and FcUF, which an
  // earlier answer may have changed.
  cons.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  cons.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  FPDadosMsg = cons.GerarXML();
}

void TNFeStatusServico::DefinirParamsDiviveviri() {
  TNFeWebService::DefinirParamsDiviveviri();
  dfe::TVUVeDiviveviri* d = NFe().Diviveviri();
  if (!d) return;
  d->AdicionarParametro(QStringLiteral("versaoDados"), VersaoDFToStr(ConfiguracoesNFe().Geral().VersaoDF()));
  d->SetNomeMetodo(QStringLiteral("NfeStatusServico2Soap12"),
                   ConfiguracoesNFe().WebServices().Ambiente == dfe::taHomologacao);
}

dfe::DataHora TNFeStatusServico::CorrigirRecebimentoSVRS(const dfe::DataHora& answered) const {
  const QString host = HostStatusSVRS(NFe());
  if (host.isEmpty() || answered.EhZero()) return answered;
  if (!FPURL.contains(host, Qt::CaseInsensitive)) return answered;
  const dfe::DataHora agora = dfe::DataHora::DeQDateTime(app::agora());
  // The limit is 3000 seconds, so a one-hour offset is still recognised when the clocks differ by
  // a few minutes. With the local clock at 14:00:00, an answer of 15:00:10 is 3610 seconds away
  // and becomes 14:00:10, while one of 14:20:00 stays as it is.
  if (std::abs(answered.SegundosAte(agora)) <= 50 * 60) return answered;
  if (EmHorarioDeVerao(FcUF, answered)) return answered;
  return answered.AdicionarSegundos(-3600);
}

bool TNFeStatusServico::TratarResposta() {
  // The result element has different names across service versions. The first one with content
  // wins; if none has any, FPRetWS stays empty for VerificarSemResposta.
  for (const char* elemento : {"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"}) {
    FPRetWS = dfe::SepararDados(FPRetornoWS, QString::fromLatin1(elemento));
    if (!FPRetWS.isEmpty()) break;
  }
  VerificarSemResposta();

  TRetConsStatServ ret;
  ret.XmlRetorno = FPRetWS;
  ret.LerXml();
  Fversao = ret.versao;
  FtpAmb = ret.tpAmb;
  FverAplic = ret.verAplic;
  FcStat = ret.cStat;
  FxMotivo = ret.xMotivo;
  // Has to come before the next line, because the correction reads FcUF to find the state's time
  // zone.
  FcUF = ret.cUF;
  FdhRecbto = CorrigirRecebimentoSVRS(ret.dhRecbto);
  FTMed = ret.tMed;
  FdhRetorno = ret.dhRetorno;
  FxObs = ret.xObs;
  FPMsg = FxMotivo + QStringLiteral("\r\n") + FxObs;

  dfe::TWebServicesConf& ws = ConfiguracoesNFe().WebServices();
  // Seconds become milliseconds: 2 gives 2000. A negative time is raised to 0 first, as it would
  // turn into a huge wait when converted to unsigned.
  if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = static_cast<unsigned>(std::max(FTMed, 0)) * 1000u;
  return FcStat == 107;
}

QString TNFeStatusServico::GerarMsgLog() {
  // The call with nine values replaces %1 to %9 in a single pass, and %10 is left for the second
  // arg.
  return QStringLiteral(
             "Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\nStatus "
             "Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\nObservação: %10\r\n")
      .arg(Fversao, dfe::TipoAmbienteToStr(FtpAmb), FverAplic, QString::number(FcStat), FxMotivo,
           dfe::CodigoUFToSiglaUF(FcUF), DataHoraBR(FdhRecbto), QString::number(FTMed), DataHoraBR(FdhRetorno))
      .arg(FxObs);
}

QString TNFeStatusServico::GerarMsgErro(const std::exception&) {
  return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

// ------------------------------------------------------------------ the SVRS host

QString HostStatusSVRS(TVUVeNFe& nfe) {
  // A failed parameter lookup yields an empty host, which CorrigirRecebimentoSVRS reads as no
  // correction, so the status answer is still processed.
  try {
    const QString url = nfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SVRS"),
                                           nfe.Configuracoes().WebServices().Ambiente,
                                           LayOutToServico(LayNfeStatusServico), 4.0);
    // The shared part of the host ("svrs.rs.gov.br"), so the NF-e and NFC-e
    // hosts of the authoriser ("nfe.", "nfce-homologacao.") both carry it.
    const QString host = QUrl(url).host();
    QHostAddress ip;
    // A numeric address must keep its first part, and a name with a single dot would shrink to its
    // last label, which could match unrelated URLs. Both are returned whole.
    if (ip.setAddress(host) || host.count(QLatin1Char('.')) < 2) return host;
    return host.mid(host.indexOf(QLatin1Char('.')) + 1);
  } catch (const std::exception&) {
    return QString();
  }
}

QString LinhaLog(const char* rotulo, const QString& valor) {
  return QString::fromUtf8(rotulo) + QStringLiteral(": ") + valor + QStringLiteral(" \r\n");
}

}  // namespace vvnNFe
