/*
 * Runs one SOAP exchange from building the request to reading the answer, with the concrete steps
 * left to derived services. Executar drives the steps in a fixed order and they pass data through
 * shared members: FPDadosMsg goes into FPEnvelopeSoap, EnviarDados sends that and fills
 * FPRetornoWS, and TratarResposta works from there. Steps that a service must supply raise an
 * error here when they are not overridden. GerarException hands errors to the owner and may return
 * instead of raising, so code after such a call can still run. SepararDados and TextoAssinado work
 * on the raw text without an XML parser.
 */
#include "fiscal/dfe/DFeWebService.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/VUVeDFe.h"
#include "platform/app/Clock.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Dialogs.h"

namespace dfe {

namespace {

const QString kDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// An EVUVeDFeException carries its own message text, so that is used; other exceptions give bytes,
// which are read as UTF-8.
QString mensagemDe(const std::exception& e) {
  if (const auto* d = dynamic_cast<const EVUVeDFeException*>(&e)) return d->Message();
  return QString::fromUtf8(e.what());
}

// Base64 as the middleware answers it: a length that is a multiple of 4, only
// the alphabet, at most two "=" at the end.
bool PareceBase64(const QString& s) {
  // An empty answer does not count as Base64, so EnviarPeloDiviveviri hands it back as it came.
  if (s.isEmpty() || s.size() % 4 != 0) return false;
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
  return re.match(s).hasMatch();
}

// Without an application object the result is false, so FazerLog opens no dialog.
bool NaThreadDaInterface() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

QString SepararDados(const QString& texto, const QString& elemento) {
  const QString nome = QRegularExpression::escape(elemento);
  // The name must be followed by a blank or the closing bracket, so a search for "ret" does not
  // stop at "retorno". The lookbehind keeps a self-closed element with attributes from counting as
  // an opening tag.
  const QRegularExpression abre(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?") + nome + QStringLiteral("(?:\\s[^>]*)?(?<!/)>"),
                                QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch a = abre.match(texto);
  if (!a.hasMatch()) return QString();
  const QRegularExpression fecha(QStringLiteral("</(?:[A-Za-z_][\\w.-]*:)?") + nome + QStringLiteral("\\s*>"),
                                 QRegularExpression::CaseInsensitiveOption);
  // The search starts after the opening tag and takes the first closing tag of that name, so the
  // element must not be nested inside itself.
  const QRegularExpressionMatch f = fecha.match(texto, a.capturedEnd());
  if (!f.hasMatch()) return QString();
  QString conteudo = texto.mid(a.capturedEnd(), f.capturedStart() - a.capturedEnd()).trimmed();
  // 9 is the length of the CDATA opening and 12 adds the 3 characters of its end: a text of 20
  // characters yields the 8 that start at position 9.
  if (conteudo.startsWith(QStringLiteral("<![CDATA[")) && conteudo.endsWith(QStringLiteral("]]>")))
    conteudo = conteudo.mid(9, conteudo.size() - 12).trimmed();
  else if (conteudo.startsWith(QStringLiteral("&lt;"))) {
    conteudo.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    conteudo.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    conteudo.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    conteudo.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand comes last so that only one level is undone: "&amp;lt;" ends as "&lt;".
    // Replaced first, it would turn into a real bracket and change the inner document.
    conteudo.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  }
  return conteudo;
}

bool TextoAssinado(const QString& texto) { return texto.contains(QStringLiteral("<signature"), Qt::CaseInsensitive); }

TDFeWebService::TDFeWebService(TVUVeDFe& AOwner)
    : FPSoapVersion(QStringLiteral("soap12")),
      FPSoapEnvelopeAtributtes(
          QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                         "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"")),
      FPHeaderElement(QStringLiteral("nfeCabecMsg")),
      FPBodyElement(QStringLiteral("nfeDadosMsg")),
      FPDFeOwner(AOwner) {
  // Clear is virtual: a derived service clears its own results in its constructor.
  TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

TConfiguracoes& TDFeWebService::Configuracoes() const { return FPDFeOwner.Configuracoes(); }

bool TDFeWebService::UsaDiviveviri() const { return FPDFeOwner.Diviveviri() != nullptr; }

void TDFeWebService::AjustarOpcoes(TGeradorOpcoes& Opcoes) const {
  const TGeralConf& geral = Configuracoes().Geral();
  Opcoes.FormatoAlerta = geral.FormatoAlerta();
  Opcoes.RetirarAcentos = geral.RetirarAcentos;
  Opcoes.RetirarEspacos = geral.RetirarEspacos;
  Opcoes.IdentarXML = geral.IdentarXML;
  Opcoes.QuebraLinha = Configuracoes().WebServices().QuebradeLinha;
}

// Runs at construction and at the start of each cycle, so a reused object does not show the
// previous answer. The middleware's parameters go too, so they can only be added after this.
void TDFeWebService::Clear() {
  FPDadosMsg.clear();
  FPRetornoWS.clear();
  FPRetWS.clear();
  FPMsg.clear();
  if (TVUVeDiviveviri* d = FPDFeOwner.Diviveviri()) d->Clear();
}

// ------------------------------------------------------------------ the cycle

bool TDFeWebService::Executar() {
  FazerLog(QStringLiteral("Inicio ") + ClassName(), false);
  // Stands outside the try, so a failure here does not reach FinalizarServico. An override that
  // acquires something and then fails must release it itself.
  InicializarServico();
  bool resultado = false;
  try {
    DefinirDadosMsg();
    if (UsaDiviveviri()) DefinirParamsDiviveviri();
    DefinirEnvelopeSoap();
    SalvarEnvio();
    // The inner try covers only the exchange. An error from the steps above skips GerarMsgErro and
    // goes to the outer catch, which finalises and passes it on.
    try {
      EnviarDados();
      // Shared by both ways out of TratarResposta, so an answer that could not be read is still
      // logged and saved. It does not run when EnviarDados throws.
      auto relatar = [this] {
        FazerLog(GerarMsgLog(), true);
        SalvarResposta();
      };
      try {
        resultado = TratarResposta();
      } catch (...) {
        relatar();
        throw;
      }
      relatar();
    } catch (const std::exception& E) {
      // Needed because relatar may fail after TratarResposta has already returned true; if
      // GerarException then returns, the caller must still get false.
      resultado = false;
      GerarException(GerarMsgErro(E), &E);
    }
  } catch (...) {
    FinalizarServico();
    throw;
  }
  FinalizarServico();
  return resultado;
}

void TDFeWebService::InicializarServico() {
  Clear();
  DefinirURL();
  if (FPURL.isEmpty()) GerarException(QStringLiteral("URL não definida para: ") + ClassName());
  DefinirServicoEAction();
  if (FPServico.isEmpty()) GerarException(QStringLiteral("Servico não definido para: ") + ClassName());
  if (FPSoapAction.isEmpty()) GerarException(QStringLiteral("SoapAction não definido para: ") + ClassName());
  // An asterisk lets a service state that its action is empty on purpose. It is emptied only after
  // the check above, which would refuse an empty action.
  if (FPSoapAction == QLatin1String("*")) FPSoapAction.clear();
}

void TDFeWebService::FazerLog(const QString& Msg, bool Exibir) {
  if (Msg.isEmpty()) return;
  bool tratado = false;
  // The owner sees the message first; when it sets tratado, the dialog below is skipped.
  FPDFeOwner.FazerLog(Msg, tratado);
  // A dialog only on the GUI thread: a service run by a worker just logs.
  if (!tratado && Exibir && Configuracoes().WebServices().Visualizar && NaThreadDaInterface())
    ui::Informacao(Msg);
}

void TDFeWebService::GerarException(const QString& Msg, const std::exception* E) {
  FPDFeOwner.GerarException(Msg, E);
}

void TDFeWebService::DefinirServicoEAction() {
  // Emptied before the error, so that the checks in InicializarServico still find nothing if
  // GerarException returns.
  FPServico.clear();
  FPSoapAction.clear();
  GerarException(QStringLiteral("DefinirServicoEAction não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirURL() {
  GerarException(QStringLiteral("DefinirURL não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirDadosMsg() {
  FPDadosMsg.clear();
  GerarException(QStringLiteral("DefinirDadosMsg não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirParamsDiviveviri() {
  TVUVeDiviveviri* d = FPDFeOwner.Diviveviri();
  if (!d) return;
  d->Clear();
  d->AdicionarParametro(QStringLiteral("versaoDados"), FPVersaoServico);
  d->AdicionarParametro(QStringLiteral("cUF"), QString::number(Configuracoes().WebServices().UFCodigo()));
}

void TDFeWebService::DefinirEnvelopeSoap() {
  // The prefix comes from FPSoapVersion but its namespace is declared in FPSoapEnvelopeAtributtes.
  // A service that changes one must change the other, or the envelope uses an undeclared prefix.
  const QString& p = FPSoapVersion;
  QString texto = QLatin1Char('<') + p + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes + QLatin1Char('>');
  // An empty FPHeaderElement leaves out the whole header and the call to GerarCabecalhoSoap, whose
  // version part raises an error unless overridden.
  if (!FPHeaderElement.isEmpty())
    texto += QLatin1Char('<') + p + QStringLiteral(":Header><") + FPHeaderElement + QStringLiteral(" xmlns=\"") +
             FPServico + QStringLiteral("\">") + GerarCabecalhoSoap() + QStringLiteral("</") + FPHeaderElement +
             QStringLiteral("></") + p + QStringLiteral(":Header>");
  // FPDadosMsg goes in unescaped, so it must be well-formed XML without a declaration of its own,
  // which XML allows only at the very start of a document.
  texto += QLatin1Char('<') + p + QStringLiteral(":Body><") + FPBodyElement + QStringLiteral(" xmlns=\"") + FPServico +
           QStringLiteral("\">") + FPDadosMsg + QStringLiteral("</") + FPBodyElement + QStringLiteral("></") + p +
           QStringLiteral(":Body></") + p + QStringLiteral(":Envelope>");
  FPEnvelopeSoap = texto;
}

void TDFeWebService::SalvarTexto(const QString& prefixo, const QString& nome, const QString& texto) {
  FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + nome + QStringLiteral(".xml"), texto.toUtf8(), QString(), true,
                    ArquivosSomenteDono());
}

void TDFeWebService::SalvarEnvio() {
  // An empty FPArqEnv turns off both files. Otherwise the two settings act separately: with the
  // stem "ped", one saves prefix-ped.xml with the bare request and the other prefix-ped-soap.xml
  // with the envelope. This runs before sending, so the request is kept even when the transmission
  // fails.
  if (FPArqEnv.isEmpty()) return;
  const QString prefixo = GerarPrefixoArquivo();
  if (Configuracoes().Geral().Salvar) SalvarTexto(prefixo, FPArqEnv, FPDadosMsg);
  if (Configuracoes().WebServices().Salvar) SalvarTexto(prefixo, FPArqEnv + QStringLiteral("-soap"), FPEnvelopeSoap);
}

void TDFeWebService::SalvarResposta() {
  if (FPArqResp.isEmpty()) return;
  // The prefix is computed anew, so the answer may carry a later second than its request; the two
  // cannot be paired by prefix alone.
  const QString prefixo = GerarPrefixoArquivo();
  if (Configuracoes().Geral().Salvar) SalvarTexto(prefixo, FPArqResp, FPRetWS);
  if (Configuracoes().WebServices().Salvar) SalvarTexto(prefixo, FPArqResp + QStringLiteral("-soap"), FPRetornoWS);
}

QString TDFeWebService::EnviarPeloDiviveviri(const QString& envelope) {
  TVUVeDiviveviri& d = *FPDFeOwner.Diviveviri();
  // The envelope travels as Base64 of its Windows-1252 bytes. Base64 is plain ASCII, so the
  // Latin-1 conversion loses nothing.
  d.AdicionarParametro(QStringLiteral("dados"), QString::fromLatin1(txt::ToCp1252(envelope).toBase64()));
  d.Enviar(true);
  const QStringList partes = d.Respostas();
  // The answer is the seventh piece; a shorter answer that still has pieces
  // carries the middleware's refusal in the third one.
  if (partes.size() >= 7) {
    const QString resposta = partes.at(6);
    if (!PareceBase64(resposta)) return resposta;
    return txt::DecodificarTexto(QByteArray::fromBase64(resposta.toLatin1()));
  }
  if (partes.size() >= 2) {
    // With exactly two pieces value(2) gives an empty text instead of reading out of range, and
    // the general message is used.
    const QString motivo = partes.value(2);
    throw EVUVeDFeException(motivo.isEmpty() ? QStringLiteral("Resposta do Diviveviri inválida") : motivo);
  }
  throw EVUVeDFeException(QStringLiteral("Resposta do Diviveviri inválida"));
}

void TDFeWebService::EnviarDados() {
  FPRetWS.clear();
  FPRetornoWS.clear();
  TVUVeDFe& dono = FPDFeOwner;
  TConfiguracoes& conf = Configuracoes();

  const TCertificadosConf& cert = conf.Certificados();
  // The expiry date is tested before a transport is chosen, so it also applies to OnTransmit and
  // the middleware. With no certificate source set, the test is skipped.
  if ((!cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty()) &&
      cert.VerificarValidade) {
    const DataHora vencimento = dono.SSL().CertDataVenc();
    if (vencimento < DataHora::DeQDateTime(app::agora()))
      throw EVUVeDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ") +
                              vencimento.Formatar(QStringLiteral("dd/MM/yyyy")));
  }

  // The declaration is added to a copy, so FPEnvelopeSoap and its saved file stay without it. An
  // empty FPMimeType counts as XML, and an envelope that holds a signature is sent unchanged.
  QString dados = FPEnvelopeSoap;
  if ((FPMimeType.isEmpty() || FPMimeType.contains(QStringLiteral("xml"), Qt::CaseInsensitive)) &&
      !dados.isEmpty() && !TextoAssinado(dados) && !dados.startsWith(kDeclaracaoUTF8))
    dados = kDeclaracaoUTF8 + dados;

  bool retentar = true;
  while (retentar) {
    retentar = false;
    bool tratado = false;
    // Each attempt starts with empty answers and zero codes, so OnTransmitError does not receive
    // values from an earlier one. On the middleware branch both codes stay 0.
    FPRetWS.clear();
    FPRetornoWS.clear();
    FHTTPResultCode = 0;
    FInternalErrorCode = 0;
    try {
      if (dono.OnTransmit) {
        QString resposta;
        dono.OnTransmit(dados, FPURL, FPSoapAction, FPMimeType, resposta, FHTTPResultCode, FInternalErrorCode);
        FPRetornoWS = resposta;
        if (FInternalErrorCode != 0) throw EVUVeDFeException(QStringLiteral("Erro ao Transmitir"));
      } else if (UsaDiviveviri()) {
        FPRetornoWS = EnviarPeloDiviveviri(dados);
      } else {
        TDFeSSL& ssl = dono.SSL();
        auto codigos = [&] {
          FHTTPResultCode = ssl.HTTPResultCode();
          FInternalErrorCode = ssl.InternalErrorCode();
        };
        try {
          FPRetornoWS = txt::DecodificarTexto(
              ssl.Enviar(dados.toUtf8(), FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader, FPValidateReturnCode));
        } catch (...) {
          // Copied on failure too, because OnTransmitError and the public getters need the codes
          // of the failed attempt.
          codigos();
          throw;
        }
        codigos();
      }
    } catch (const std::exception&) {
      if (!dono.OnTransmitError) throw;
      dono.OnTransmitError(FHTTPResultCode, FInternalErrorCode, FPURL, dados, FPSoapAction, retentar, tratado);
      // With retentar the loop goes round again. With tratado alone the method returns normally,
      // and TratarResposta runs on whatever FPRetornoWS holds. With neither, the original
      // exception goes on with its type intact.
      if (!retentar && !tratado) throw;
    }
  }
}

bool TDFeWebService::TratarResposta() {
  GerarException(QStringLiteral("TratarResposta não implementado para: ") + ClassName());
  return false;
}

void TDFeWebService::FinalizarServico() {}

void TDFeWebService::VerificarSemResposta() {
  // Nothing in this class fills FPRetWS, so a service must set it from FPRetornoWS before calling
  // this. The raw answer, if there is one, is added to the message.
  if (!FPRetWS.isEmpty()) return;
  QString texto = QStringLiteral("Erro ao obter resposta do webservice.");
  if (!FPRetornoWS.isEmpty()) texto += QStringLiteral("\r\n") + FPRetornoWS;
  throw EVUVeDFeException(texto);
}

QString TDFeWebService::UrlWsdl() { return FPDFeOwner.GetNameSpaceURI() + QStringLiteral("/wsdl/"); }

void TDFeWebService::AssinarXML(const QString& AXML, const QString& docElement, const QString& infElement,
                                const QString& MsgErro, const QString& SignatureNode,
                                const QString& SelectionNamespaces, const QString& IdSignature) {
  try {
    // Assigned only when signing succeeds; if GerarException returns after a failure, FPDadosMsg
    // keeps its earlier content.
    FPDadosMsg = FPDFeOwner.SSL().Assinar(AXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                          IdSignature, QString(), QString());
  } catch (const std::exception& e) {
    GerarException(MsgErro + (MsgErro.isEmpty() ? QString() : QStringLiteral("\r\n")) + mensagemDe(e));
  }
}

QString TDFeWebService::GerarMsgLog() { return QString(); }

QString TDFeWebService::GerarMsgErro(const std::exception&) { return QString(); }

QString TDFeWebService::GerarCabecalhoSoap() { return GerarUFSoap() + GerarVersaoDadosSoap(); }

QString TDFeWebService::GerarVersaoDadosSoap() {
  GerarException(QStringLiteral("GerarVersaoDadosSoap não implementado para: ") + ClassName());
  return QString();
}

QString TDFeWebService::GerarUFSoap() {
  return QStringLiteral("<cUF>") + QString::number(Configuracoes().WebServices().UFCodigo()) +
         QStringLiteral("</cUF>");
}

// The prefix goes down to whole seconds, so 14:15:07 ends in 141507, and two runs within the same
// second share it.
QString TDFeWebService::GerarPrefixoArquivo() { return app::agora().toString(QStringLiteral("yyyyMMddHHmmss")); }

}  // namespace dfe
