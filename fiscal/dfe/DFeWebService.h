#pragma once
// The base of every SOAP web-service client of the fiscal documents. One
// object stands for one service and is reused; Executar runs the fixed cycle:
//
//   InicializarServico (Clear, address, SOAP namespace and action)
//   DefinirDadosMsg -> [DefinirParamsDiviveviri] -> DefinirEnvelopeSoap
//   SalvarEnvio -> EnviarDados -> TratarResposta -> GerarMsgLog, log, SalvarResposta
//   FinalizarServico (always, once InicializarServico passed)
//
// Every step is virtual; a service overrides the ones it needs. A failure of
// the exchange goes, with the service's GerarMsgErro text, through the
// owner's GerarException: raised unless the log handler takes it, and then
// Executar returns false and the caller goes on.
//
// Transport, in this order: the owner's OnTransmit (nothing goes to the
// network), the linked MF-e middleware, or HTTPS with the company's
// certificate through the owner's SSL.Enviar.
#include <QString>
#include <exception>

namespace dfe {

class TVUVeDFe;
class TConfiguracoes;
class TGeradorOpcoes;

class TDFeWebService {
 public:
  explicit TDFeWebService(TVUVeDFe& AOwner);
  virtual ~TDFeWebService();
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  // The name the log lines and refusals carry.
  virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }

  virtual void Clear();
  // The whole cycle: true when the answer was read and means success.
  virtual bool Executar();

  bool UsaDiviveviri() const;
  // Copies the general settings' alert format, accent and blank removal,
  // indentation and the web services' line-break text into the options of
  // a request writer. (The time zone is passed to the writers with each
  // document, never set process-wide.)
  void AjustarOpcoes(TGeradorOpcoes& Opcoes) const;

  const QString& SoapVersion() const { return FPSoapVersion; }
  const QString& SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
  const QString& HeaderElement() const { return FPHeaderElement; }
  const QString& BodyElement() const { return FPBodyElement; }
  const QString& DadosMsg() const { return FPDadosMsg; }
  const QString& EnvelopeSoap() const { return FPEnvelopeSoap; }
  const QString& RetornoWS() const { return FPRetornoWS; }
  const QString& RetWS() const { return FPRetWS; }
  const QString& Msg() const { return FPMsg; }
  const QString& URL() const { return FPURL; }
  const QString& VersaoServico() const { return FPVersaoServico; }
  const QString& ArqEnv() const { return FPArqEnv; }
  const QString& ArqResp() const { return FPArqResp; }
  const QString& Servico() const { return FPServico; }
  const QString& SoapAction() const { return FPSoapAction; }
  const QString& MimeType() const { return FPMimeType; }
  const QString& AuthorizationHeader() const { return FPAuthorizationHeader; }
  bool ValidateReturnCode() const { return FPValidateReturnCode; }
  // The HTTP status and transport error code of the last attempt.
  int HTTPResultCode() const { return FHTTPResultCode; }
  int InternalErrorCode() const { return FInternalErrorCode; }

 protected:
  virtual void FazerLog(const QString& Msg, bool Exibir);
  virtual void GerarException(const QString& Msg, const std::exception* E = nullptr);
  virtual void InicializarServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void DefinirParamsDiviveviri();
  virtual void DefinirEnvelopeSoap();
  virtual void SalvarEnvio();
  virtual void EnviarDados();
  virtual bool TratarResposta();
  virtual void SalvarResposta();
  virtual void FinalizarServico();
  virtual void VerificarSemResposta();
  virtual QString UrlWsdl();
  virtual void AssinarXML(const QString& AXML, const QString& docElement, const QString& infElement,
                          const QString& MsgErro, const QString& SignatureNode = QString(),
                          const QString& SelectionNamespaces = QString(), const QString& IdSignature = QString());
  virtual QString GerarMsgLog();
  virtual QString GerarMsgErro(const std::exception& E);
  virtual QString GerarCabecalhoSoap();
  virtual QString GerarVersaoDadosSoap();
  virtual QString GerarUFSoap();
  virtual QString GerarPrefixoArquivo();
  // Whether the saved request and answer files are readable by their owner
  // only (a service whose texts carry a secret).
  virtual bool ArquivosSomenteDono() const { return false; }

  TVUVeDFe& DFeOwner() const { return FPDFeOwner; }
  TConfiguracoes& Configuracoes() const;

  QString FPSoapVersion;
  QString FPSoapEnvelopeAtributtes;
  QString FPHeaderElement;
  QString FPBodyElement;
  QString FPCabMsg;
  QString FPDadosMsg;
  QString FPEnvelopeSoap;
  QString FPRetornoWS;
  QString FPRetWS;
  QString FPMsg;
  QString FPURL;
  QString FPVersaoServico;
  QString FPArqEnv;
  QString FPArqResp;
  QString FPServico;
  QString FPSoapAction;
  QString FPMimeType;
  QString FPAuthorizationHeader;
  bool FPValidateReturnCode = true;

 private:
  // One exchange over the middleware: the answer text, or a refusal raised.
  QString EnviarPeloDiviveviri(const QString& envelope);
  // Saves one text in the save folder as prefix-stem.xml.
  void SalvarTexto(const QString& prefixo, const QString& nome, const QString& texto);
  TVUVeDFe& FPDFeOwner;
  int FHTTPResultCode = 0;
  int FInternalErrorCode = 0;
};

// The content of the first element of that name in a SOAP text (the name
// compared without regard to case, any namespace prefix), trimmed; an escaped
// document inside it ("&lt;retConsStatServ ...") is unescaped. Empty when
// the element is missing.
QString SepararDados(const QString& texto, const QString& elemento);

// True when the text holds an XML signature ("<signature", any case).
bool TextoAssinado(const QString& texto);

}  // namespace dfe
