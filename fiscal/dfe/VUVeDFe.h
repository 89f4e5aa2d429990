#pragma once
// The base of every XML fiscal document component. It owns the document
// kind's configuration (TConfiguracoes) and the security facade (TDFeSSL),
// keeps the service-address table and answers the web services' lookups
// (address, version, WSDL and SOAP-action texts of a service in a state and
// environment), finds the schema file of a service, saves XML texts, mails
// documents through a linked mail component, and funnels log lines and
// failures through OnGerarLog and EVUVeDFeException.
//
// Created in two steps so the document kind's factories run:
//
//   auto dfe = dfe::Criar<dfe::TVUVeDFe>();   // constructor, then Inicializar
//
// A document kind derives from it and replaces CriarConfiguracoes,
// NomeSchemaDoServico, GetNomeModeloDFe, GetNameSpaceURI (and EnviarEmail when
// it needs more).
//
// The service-address table is an ini text: a section <Modelo>_<UF>_<P|H>
// (or a shared authoriser's) holds <Servico>_<version with two decimals> =
// address keys, optionally "Usar" (another section to use instead), "WSDL" and
// "SoapAction" (sections holding the texts returned as Servico and SoapAction
// under the same keys). It is read once, at the first lookup, from the file
// Configuracoes.Arquivos.IniServicos when it exists, else from the built-in
// resource Configuracoes.WebServices.ResourceName.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

#include "fiscal/dfe/Configuracoes.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/Diviveviri.h"
#include "platform/mail/VUVeMail.h"

class QIODevice;

namespace ini {
class IniMemoria;
}

namespace dfe {

using TVUVeGerarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;
using TVUVeTransmit =
    std::function<void(const QString& Dados, const QString& URL, const QString& SoapAction, const QString& MimeType,
                       QString& Resposta, int& HTTPResultCode, int& InternalErrorCode)>;
using TVUVeTransmitError =
    std::function<void(int HttpError, int InternalError, const QString& URL, const QString& DadosEnviados,
                       const QString& SoapAction, bool& Retentar, bool& Tratado)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

// One message on a mail component: cleared, the recipient, the subject, the
// body with its plain alternative (markup removed), the stream attached under
// NomeArq, the files, the copies and reply-to addresses; then sent. The
// lists and the stream may be null.
void MontarEnviarEmail(mail::TVUVeMail& m, const QString& sPara, const QString& sAssunto,
                       const QStringList* sMensagem, const QStringList* sCC, const QStringList* Anexos,
                       QIODevice* Stream, const QString& NomeArq, const QStringList* sReplyTo = nullptr,
                       const QStringList* sBCC = nullptr);

class TVUVeDFe : public QObject {
 public:
  explicit TVUVeDFe(QObject* AOwner = nullptr);
  ~TVUVeDFe() override;

  // The second step: the configuration through CriarConfiguracoes, its values
  // copied into the facade. Runs once.
  virtual void Inicializar();

  TDFeSSL& SSL() const { return *FPSSL; }
  TConfiguracoes& Configuracoes() const { return *FPConfiguracoes; }

  // Links, not owned; each clears itself when the linked object goes.
  mail::TVUVeMail* MAIL() const { return FMAIL.data(); }
  void setMAIL(mail::TVUVeMail* v) { FMAIL = v; }
  TVUVeDiviveviri* Diviveviri() const { return FDiviveviri.data(); }
  void setDiviveviri(TVUVeDiviveviri* v) { FDiviveviri = v; }

  TVUVeTransmit OnTransmit;
  TVUVeTransmitError OnTransmitError;
  TNotifyEvent OnStatusChange;
  TVUVeGerarLog OnGerarLog;
  // The facade's event (not kept here).
  TDFeSSLAntesDeAssinar& OnAntesDeAssinar() { return FPSSL->AntesDeAssinar; }

  // Saves an XML text as UTF-8 under NomeArquivo (its folder, else aPath, else
  // Arquivos.PathSalvar), with a UTF-8 declaration. The text is UTF-8 bytes
  // when ConteudoEhUTF8, else Windows-1252. A failure is reported through
  // GerarException ("Erro ao salvar."): false when the log handler took it.
  // SomenteDono leaves the file readable and writable by its owner only
  // (mode 0600) from the moment it exists.
  bool Gravar(const QString& NomeArquivo, const QByteArray& ConteudoXML, const QString& aPath = QString(),
              bool ConteudoEhUTF8 = true, bool SomenteDono = false);
  bool Gravar(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath = QString());

  // Mails through MAIL ("Componente VUVeMail não associado" without one). The
  // lists and the stream may be null.
  virtual void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                           const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                           QIODevice* StreamNFe = nullptr, const QString& NomeArq = QString(),
                           const QStringList* sReplyTo = nullptr, const QStringList* sBCC = nullptr);

  // Hands a line to OnGerarLog; Tratado says whether the handler took it.
  void FazerLog(const QString& Msg, bool& Tratado);
  // Logs "ERRO: " + the text (Msg, a line break and E's message) and raises
  // EVUVeDFeException with the text, unless the log handler took it.
  void GerarException(const QString& Msg, const std::exception* E = nullptr);

  // The service lookup, following "Usar" redirections; Versao comes back as
  // the version the table (and the schema files) settle on.
  void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                          const QString& NomeServico, double& Versao, QString& URL, QString& Servico,
                          QString& SoapAction);
  void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                          const QString& NomeServico, double& Versao, QString& URL);
  virtual double LerVersaoDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                                   const QString& NomeServico, double VersaoBase);
  virtual QString LerURLDeParams(const QString& ModeloDFe, const QString& UF, TvvnTipoAmbiente TipoAmbiente,
                                 const QString& NomeServico, double VersaoBase);
  // The versioned key of a service in one section: the requested version's
  // key, else the highest listed version below it, else the unversioned key.
  void LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& URL);
  void LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& Servico) {
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
  }

  // The document model's name ("NFe"); the base has none.
  virtual QString GetNomeModeloDFe() { return QString(); }
  // The document kind's XML namespace; the base has none.
  virtual QString GetNameSpaceURI() { return QString(); }

 protected:
  virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();
  // Loads the service table (with SoSeNaoCarregado, only the first time).
  virtual void CarregarParamsServicos(bool SoSeNaoCarregado = true);
  // The schema base name of a service; the base looks none up.
  virtual QString NomeSchemaDoServico(const QString& /*NomeServico*/) { return QString(); }
  // The version text inside a schema file name ("nfe_v4.00.xsd" -> "4.00").
  virtual QString VersaoDoArquivoSchema(const QString& NomeArquivo);
  virtual QString VersaoSchemaParaTexto(double Versao);
  virtual double TextoParaVersaoSchema(const QString& Texto);
  // The schema file of a base name at a version, or the highest below it
  // (Versao then becomes that file's); empty and 0 when none.
  virtual QString LocalizarArquivoSchema(const QString& NomeSchema, double& Versao);

 private:
  std::unique_ptr<TDFeSSL> FPSSL;
  QStringList FListaDeSchemas;
  QString FPathSchemas;
  std::unique_ptr<TConfiguracoes> FPConfiguracoes;
  std::unique_ptr<ini::IniMemoria> FPIniParams;
  bool FPIniParamsCarregado = false;
  QString FPSeparadorVersaoSchema = QStringLiteral("_v");
  QPointer<mail::TVUVeMail> FMAIL;
  QPointer<TVUVeDiviveviri> FDiviveviri;
};

// Now in the component's configured time zone (WebServices.TimeZoneConf and UF).
DataHora DataHoraNoFuso(const TVUVeDFe& componente);

}  // namespace dfe
