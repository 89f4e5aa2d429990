#pragma once
// The NF-e component: the one object through which the program issues NF-e
// (model 55) and NFC-e (model 65). On the fiscal base component it adds the
// NF-e configuration, the service lookup by layout, the schema files of the
// services and events, the classes of the authorities' answer codes, the
// activity status the web services report, and the link to a DANFE printout.
//
//   auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
//   nfe->Configuracoes().Geral().setModeloDF(vvnNFe::moNFCe);
//   vvnNFe::TNFeStatusServico status(*nfe);   // NFeWebServices.h
//   if (status.Executar()) ...
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/money/Currency.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/VUVeDFe.h"
#include "fiscal/nfe/ConfiguracoesNFe.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/DANFeReport.h"
#include "fiscal/nfe/ExcecoesNFe.h"

namespace vvnNFe {

struct TNFe;
class TNotasFiscais;
class TWebServices;
class TEventoNFe;

// The correction letters to send (EnviarCartaCorrecao): its own batch.
class TCartaCorrecao {
 public:
  TCartaCorrecao();
  ~TCartaCorrecao();
  TEventoNFe& CCe() const { return *FCCe; }

 private:
  std::unique_ptr<TEventoNFe> FCCe;
};

class TinutNFe;

class TVUVeNFe : public dfe::TVUVeDFe {
 public:
  explicit TVUVeNFe(QObject* AOwner = nullptr);
  ~TVUVeNFe() override;

  // The base's second step, then the document set (it reads the configuration).
  void Inicializar() override;

  TConfiguracoesNFe& Configuracoes() const {
    return static_cast<TConfiguracoesNFe&>(dfe::TVUVeDFe::Configuracoes());
  }

  // The documents this component works on (NotasFiscais.h); owned.
  TNotasFiscais& NotasFiscais() const { return *FNotasFiscais; }
  // The web services (WebServicesNFe.h); owned, made with the document set.
  TWebServices& WebServices() const { return *FWebServices; }
  // The event batch EnviarEvento sends (EnvEvento.h); owned.
  TEventoNFe& EventoNFe() const { return *FEventoNFe; }
  TCartaCorrecao& CartaCorrecao() const { return *FCartaCorrecao; }

  // A voiding read from a file, for the voiding printout (InutNFe.h); owned.
  TinutNFe& InutNFe() const { return *FInutNFe; }

  // Signs, validates and sends the loaded documents as one batch (an NFC-e
  // alone and synchronously); prints the authorised ones when asked and a
  // printout is linked. Raises when nothing is loaded, the batch is refused
  // or no document came back authorised.
  bool Enviar(const QString& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
  bool Enviar(std::int64_t ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false) {
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
  }
  // Sends the documents as they were signed (a document loaded from its
  // signed XML goes out byte for byte, its signature and QR code kept):
  // validated, never signed again; printing is the caller's.
  bool EnviarAssinadas(const QString& ALote, bool Sincrono = false, bool Zipado = false);
  // Brings the documents up to date from the authority: with a key, the set
  // is emptied and that key is asked for; else every loaded document's key.
  bool Consultar(const QString& AChave = QString(), bool AExtrairEventos = false);
  // Voids numbers ANumInicial to ANumFinal of the configured model and that
  // series (TWebServices::Inutiliza); raises on any refusal.
  bool Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie, int ANumInicial,
                  int ANumFinal);
  // Consults, renews or revokes the NFC-e security codes at the authority;
  // a refusal is raised with its reason. The codes received are in
  // WebServices().AdministrarCSCNFCe().retAdmCSCNFCe(), never in the settings.
  bool AdministrarCSC(const QString& ARaizCNPJ, TvvnIndOperacao AIndOP, int AIdCSC = 0,
                      const QString& ACodigoCSC = QString());
  // Asks the national environment for the documents and events that concern
  // ACNPJCPF (WebServices().DistribuicaoDFe()): after AultNSU, or the one
  // ANSU, or the one key AchNFe; a refusal is raised with its reason. The
  // shortcuts leave the two other selectors empty.
  bool DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                       const QString& AchNFe = QString());
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU);
  bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe);

  // ---- events (VUVeNFeEventos.cpp)
  // Completes and sends the batch of EventoNFe(): at least one event and at
  // most 20; sequence 1 for 0, the configured environment, and from a loaded
  // document (by key) the author's CNPJ, the key and a cancellation's
  // protocol (from the document, else from a protocol query). Raises the
  // service's message when the batch was not processed.
  bool EnviarEvento(std::int64_t idLote);
  // Sends the letters of CartaCorrecao() as correction letters.
  bool EnviarCartaCorrecao(std::int64_t idLote);
  // Cancels every loaded document: its protocol query, then the event. A
  // failure is raised with the answer's reason when it has one, else with
  // its own text.
  bool Cancelamento(const QString& AJustificativa, std::int64_t ALote = 0);
  // The event batch's request, in Windows-1252, in place of the stream's content.
  bool GravarStream(QIODevice& AStream);
  // Mails the events: the request as "<identifier digits>-procEventoNFe.xml"
  // and their printout as PDF, beside the given attachments.
  void EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                         const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                         const QStringList* sReplyTo = nullptr);

  // The linked printout (not owned; empty when none or when it went).
  TImpressaoDANFe* DANFE() const { return FDANFE.data(); }
  void setDANFE(TImpressaoDANFe* Value);

  // The loaded documents in their order, as the linked printout reads them
  // (the folder of a PDF, a print of every document): the document set's.
  virtual int QuantidadeDocumentos() const;
  virtual const TNFe* Documento(int Index) const;

  TStatusVUVeNFe Status() const { return FStatus; }
  // Stores a different value and tells OnStatusChange.
  void SetStatus(TStatusVUVeNFe stNewStatus);

  QString GetNomeModeloDFe() override;
  QString GetNameSpaceURI() override;

  // Mails as the base does, showing stNFeEmail meanwhile (stIdle afterwards,
  // also when sending fails).
  void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                   const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                   QIODevice* StreamNFe = nullptr, const QString& NomeArq = QString(),
                   const QStringList* sReplyTo = nullptr, const QStringList* sBCC = nullptr) override;

  // Print the loaded events or voiding through the linked printout
  // ("Componente DANFE não associado." without one).
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();

  // ---- schema files
  // The schema of a signed XML text, by its markers.
  static TSchemaNFe IdentificaSchema(const QString& AXML);
  // The full path of the request schema of a service at a version (or the
  // highest below it); empty when the layout has no schema or no file fits.
  QString GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
  QString GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);

  // ---- service lookup
  // The address, SOAP namespace and action of a service for the configured
  // model, authoriser (the contingency one under SVC-AN/SVC-RS emission),
  // environment and layout version; Versao comes back as the version found.
  void LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                          QString& SoapAction);
  void LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL);
  // The version of a service in the configured state, as "4.00".
  QString LerVersaoDeParams(TLayOut LayOutServico);
  using dfe::TVUVeDFe::LerServicoDeParams;
  using dfe::TVUVeDFe::LerVersaoDeParams;

  // ---- NFC-e QR code and the paper-contingency key (QRCodeNFCe.cpp)
  // The QR-code version a layout takes: from 4.00 the larger of the asked
  // version and version 1; before it always version 0.
  static TvvnVersaoQrCode AjustarVersaoQRCode(TvvnVersaoQrCode AVersaoQRCode, TvvnVersaoDF AVersaoXML);
  // The NFC-e QR-code text: the state's "URL-QRCode" address of the table
  // (for the QR-code version the layout Versao takes), the entry, the CSC
  // identifier and the SHA-1 hash over the entry, identifier and CSC. Without
  // a CSC it raises EVUVeNFeException kErroSemCSC: a code of our own would
  // make a QR code the authority refuses.
  QString GetURLQRCode(int CUF, dfe::TvvnTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                       const QString& Destinatario, const dfe::DataHora& DataHoraEmissao,
                       dfe::Currency ValorTotalNF, dfe::Currency ValorTotalICMS, const QString& DigestValue,
                       double Versao, const QString& FusoEmissao = QString());
  // The state's "URL-ConsultaNFCe" address, chosen by version the same way.
  QString GetURLConsultaNFCe(int CUF, dfe::TvvnTipoAmbiente TipoAmbiente, double Versao);
  // The 36 digits printed on an NF-e issued in paper contingency.
  static QString GerarChaveContingencia(const TNFe& FNFe);
  static const QString kErroSemCSC;

  // ---- answer codes
  static bool CstatConfirmada(int AValue);
  static bool CstatProcessado(int AValue);
  static bool CstatCancelada(int AValue);
  // Whether the authorisation services replace the old reception ones.
  static bool EhAutorizacao(TvvnVersaoDF AVersao, TvvnModeloDF AModelo, int AUFCodigo);

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;
  QString NomeSchemaDoServico(const QString& NomeServico) override;

 private:
  TImpressaoDANFe& DANFEObrigatorio();
  // The send services cleared and the batch's size checked (1 to 50 documents).
  void PrepararLote();
  QString LerURLNFCe(int CUF, dfe::TvvnTipoAmbiente TipoAmbiente, const QString& Chave, double Versao,
                     TvvnVersaoQrCode& VersaoQR);
  QPointer<TImpressaoDANFe> FDANFE;
  TStatusVUVeNFe FStatus = stIdle;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
  std::unique_ptr<TEventoNFe> FEventoNFe;
  std::unique_ptr<TWebServices> FWebServices;
  std::unique_ptr<TinutNFe> FInutNFe;
};

}  // namespace vvnNFe
