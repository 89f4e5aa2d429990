/*
 * Carries the NF-e side of the fiscal component: building its parts, sending requests to the web
 * services, finding addresses and schema files, and sorting answer codes. Construction has two
 * steps, since Inicializar makes the document set, event batches, voiding and web services that
 * the other operations dereference. The service calls fill a service object held by FWebServices,
 * run it and turn a failure into GerarException. That call may return when a log handler takes the
 * message, so a false result still has to be passed on. Lookups start from a layout, translate it
 * to a service name and combine it with the configured model, environment and version.
 */
#include "fiscal/nfe/VUVeNFe.h"

#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/InutNFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"

namespace vvnNFe {

namespace {
const QString kNameSpaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Fixed two decimals with a point: 4 gives "4.00" and 3.1 gives "3.10", the form used in schema
// file names and version texts.
QString VersaoComDuasCasas(double v) { return QString::number(v, 'f', 2); }
}  // namespace

TVUVeNFe::TVUVeNFe(QObject* AOwner) : dfe::TVUVeDFe(AOwner) {}

// Defined here rather than in the header because the unique_ptr members need the complete types of
// what they delete. The link is undone only if the printout still names this component; one since
// linked elsewhere is left alone.
TVUVeNFe::~TVUVeNFe() {
  // A printout outliving the component must not point at it.
  if (TImpressaoDANFe* d = FDANFE.data(); d && d->VUVeNFe() == this) {
    // The own pointer goes first, so if the printout answers by calling setDANFE(nullptr), that
    // call finds nothing to change and returns.
    FDANFE.clear();
    d->SetVUVeNFe(nullptr);
  }
}

void TVUVeNFe::Inicializar() {
  // The base must be ready first, because the document set reads the configuration. The null tests
  // below make a repeated call harmless: existing parts, and references handed out to them, are
  // kept.
  dfe::TVUVeDFe::Inicializar();
  if (!FNotasFiscais) FNotasFiscais = std::make_unique<TNotasFiscais>(this);
  if (!FCartaCorrecao) FCartaCorrecao = std::make_unique<TCartaCorrecao>();
  if (!FEventoNFe) FEventoNFe = std::make_unique<TEventoNFe>();
  if (!FWebServices) FWebServices = std::make_unique<TWebServices>(*this);
  if (!FInutNFe) FInutNFe = std::make_unique<TinutNFe>();
}

bool TVUVeNFe::Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
  // The model is taken from the configuration, not from the caller, so ModeloDF must be set to the
  // model whose numbers are to be voided. A refusal arrives as an exception from Inutiliza, which
  // is why reaching the end means true.
  FWebServices->Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                          ANumFinal);
  return true;
}

bool TVUVeNFe::AdministrarCSC(const QString& ARaizCNPJ, TvvnIndOperacao AIndOP, int AIdCSC,
                              const QString& ACodigoCSC) {
  // The service object is shared between calls, so all four inputs are assigned each time; a
  // default such as AIdCSC 0 then replaces the value of an earlier call.
  TAdministrarCSCNFCe& adm = FWebServices->AdministrarCSCNFCe();
  adm.RaizCNPJ = ARaizCNPJ;
  adm.indOP = AIndOP;
  adm.idCsc = AIdCSC;
  adm.codigoCsc = ACodigoCSC;
  const bool ok = adm.Executar();
  // The service's text goes through Mascarar before it is raised, because this request carries the
  // CSC and the message may end up in a log. Keep that step if the error handling changes.
  if (!ok) GerarException(adm.Mascarar(adm.Msg()));
  return ok;
}

bool TVUVeNFe::DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                               const QString& AchNFe) {
  // All three selectors (ultNSU, NSU, chNFe) are written on every call, empty ones included.
  // Otherwise a key left from an earlier query would travel with a later query by NSU.
  TDistribuicaoDFe& dist = WebServices().DistribuicaoDFe();
  dist.cUFAutor = AcUFAutor;
  dist.CNPJCPF = ACNPJCPF;
  dist.ultNSU = AultNSU;
  dist.NSU = ANSU;
  dist.chNFe = AchNFe;
  const bool ok = dist.Executar();
  if (!ok) GerarException(dist.Msg());
  return ok;
}

bool TVUVeNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU) {
  // The two trailing empty strings clear NSU and chNFe on the shared service, leaving ultNSU as
  // the one selector.
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, QString(), QString());
}

bool TVUVeNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), ANSU, QString());
}

bool TVUVeNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), QString(), AchNFe);
}

// Makes the base hold a TConfiguracoesNFe. The static_cast in Configuracoes() relies on this, so
// the type made here and the type cast to there must change together.
std::unique_ptr<dfe::TConfiguracoes> TVUVeNFe::CriarConfiguracoes() { return dfe::Criar<TConfiguracoesNFe>(this); }

// Answers 0 before Inicializar has run, unlike NotasFiscais(), which dereferences the pointer.
int TVUVeNFe::QuantidadeDocumentos() const { return FNotasFiscais ? FNotasFiscais->Count() : 0; }

// Valid indexes run from 0 to Count() - 1; anything else gives null. The pointer refers into the
// document set, so it must not be kept once that set is cleared.
const TNFe* TVUVeNFe::Documento(int Index) const {
  if (!FNotasFiscais || Index < 0 || Index >= FNotasFiscais->Count()) return nullptr;
  return &FNotasFiscais->Items(Index).NFe();
}

void TVUVeNFe::setDANFE(TImpressaoDANFe* Value) {
  if (Value == FDANFE.data()) return;
  TImpressaoDANFe* antigo = FDANFE.data();
  // The new link is stored before either printout is told, so a callback into this component
  // already sees the final state. The old printout is released only if it still points here, and
  // null as Value just unlinks.
  FDANFE = Value;
  if (antigo && antigo->VUVeNFe() == this) antigo->SetVUVeNFe(nullptr);
  if (Value) Value->SetVUVeNFe(this);
}

// Setting the current value again notifies nobody. The field is stored before the handler runs, so
// a handler that reads Status() gets the new value.
void TVUVeNFe::SetStatus(TStatusVUVeNFe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(this);
}

QString TVUVeNFe::GetNomeModeloDFe() { return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF()); }

QString TVUVeNFe::GetNameSpaceURI() { return kNameSpaceNFe; }

void TVUVeNFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe,
                           const QString& NomeArq, const QStringList* sReplyTo, const QStringList* sBCC) {
  SetStatus(stNFeEmail);
  struct Ocioso {
    TVUVeNFe* nfe;
    // Runs on normal return and while an exception unwinds, so the status cannot stay at
    // stNFeEmail. It sets stIdle, not the status that was showing before the mail.
    ~Ocioso() { nfe->SetStatus(stIdle); }
  } ocioso{this};
  dfe::TVUVeDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

// ------------------------------------------------------------------ printing

TImpressaoDANFe& TVUVeNFe::DANFEObrigatorio() {
  if (!FDANFE) GerarException(QStringLiteral("Componente DANFE não associado."));
  // A log handler that took the refusal leaves nothing to print with.
  if (!FDANFE) throw EVUVeNFeException(QStringLiteral("Componente DANFE não associado."));
  // Past both tests the pointer is set, so the print methods can use the reference without a test
  // of their own. The printout is not owned here.
  return *FDANFE;
}

void TVUVeNFe::ImprimirEvento() { DANFEObrigatorio().ImprimirEVENTO(nullptr); }
void TVUVeNFe::ImprimirEventoPDF() { DANFEObrigatorio().ImprimirEVENTOPDF(nullptr); }
void TVUVeNFe::ImprimirInutilizacao() { DANFEObrigatorio().ImprimirINUTILIZACAO(nullptr); }
void TVUVeNFe::ImprimirInutilizacaoPDF() { DANFEObrigatorio().ImprimirINUTILIZACAOPDF(nullptr); }

// ------------------------------------------------------------------ schema files

TSchemaNFe TVUVeNFe::IdentificaSchema(const QString& AXML) {
  if (AXML.contains(QStringLiteral("<infNFe"))) return schNfe;
  if (AXML.contains(QStringLiteral("<infCanc"))) return schcancNFe;
  if (AXML.contains(QStringLiteral("<infInut"))) return schInutNFe;
  if (!AXML.contains(QStringLiteral("<infEvento"))) return schNfe;
  QString tipo;
  const qsizetype ini = AXML.indexOf(QStringLiteral("<tpEvento>"));
  if (ini >= 0) {
    // 10 is the length of "<tpEvento>", so the value starts right after the tag. If either tag is
    // missing, tipo stays empty and the text ends up as schEnvCCe, like any event type not listed
    // below.
    const qsizetype de = ini + 10;
    const qsizetype fim = AXML.indexOf(QStringLiteral("</tpEvento>"), de);
    if (fim >= 0) tipo = AXML.mid(de, fim - de).trimmed();
  }
  if (tipo == QLatin1String("110111")) return schEnvEventoCancNFe;
  if (tipo == QLatin1String("210200") || tipo == QLatin1String("210210") || tipo == QLatin1String("210220") ||
      tipo == QLatin1String("210240"))
    return schEnvConfRecebto;
  if (tipo == QLatin1String("110140")) return schEnvEPEC;
  return schEnvCCe;
}

// Goes from service name to layout to schema name. An unknown or empty service name, or a layout
// whose schema is schErro, gives an empty string, which GerarNomeArqSchema passes on as "no
// schema".
QString TVUVeNFe::NomeSchemaDoServico(const QString& NomeServico) {
  bool ok = false;
  const TLayOut layout = ServicoToLayOut(ok, NomeServico);
  if (!ok || NomeServico.isEmpty()) return QString();
  const TSchemaNFe schema = LayOutToSchema(layout);
  return schema == schErro ? QString() : SchemaNFeToStr(schema);
}

QString TVUVeNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) {
  const QString nome = NomeSchemaDoServico(LayOutToServico(ALayOut));
  if (nome.isEmpty()) return QString();
  // LocalizarArquivoSchema gets a local copy, so a version it settles on does not reach the
  // caller.
  double v = VersaoServico;
  return LocalizarArquivoSchema(nome, v);
}

QString TVUVeNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico) {
  // Version 0 means no version is known and gives an empty path. Otherwise the path is only
  // composed, with no test that the file exists: folder, event schema name, the model prefix for
  // EPEC alone, then for example "_v1.00.xsd".
  if (VersaoServico == 0) return QString();
  QString pasta = Configuracoes().Arquivos().PathSchemas();
  if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\'))) pasta += QLatin1Char('/');
  return pasta + SchemaEventoToStr(ASchemaEventoNFe) +
         (ASchemaEventoNFe == schEnvEPEC ? GetNomeModeloDFe() : QString()) + QStringLiteral("_v") +
         VersaoComDuasCasas(VersaoServico) + QStringLiteral(".xsd");
}

// ------------------------------------------------------------------ service lookup

void TVUVeNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction) {
  TConfiguracoesNFe& conf = Configuracoes();
  QString autorizador;
  // Under SVC emission the contingency authoriser replaces the state as the lookup key; every
  // other emission form uses the configured UF.
  switch (conf.Geral().FormaEmissao) {
    case dfe::teSVCAN: autorizador = QStringLiteral("SVC-AN"); break;
    case dfe::teSVCRS: autorizador = QStringLiteral("SVC-RS"); break;
    default: autorizador = conf.WebServices().UF(); break;
  }
  // Versao goes in as the configured layout version and comes out as the version found, so what
  // the caller had in it is lost. The three texts are emptied so that no earlier address can pass
  // for a result.
  Versao = VersaoDFToDbl(conf.Geral().VersaoDF());
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  const QString servico = LayOutToServico(LayOutServico);
  // The base also lets the schema folder settle the version (an empty folder raises).
  dfe::TVUVeDFe::LerServicoDeParams(GetNomeModeloDFe(), autorizador, conf.WebServices().Ambiente, servico, Versao,
                                    URL, Servico, SoapAction);
}

void TVUVeNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL) {
  QString servico, acao;
  LerServicoDeParams(LayOutServico, Versao, URL, servico, acao);
}

QString TVUVeNFe::LerVersaoDeParams(TLayOut LayOutServico) {
  TConfiguracoesNFe& conf = Configuracoes();
  // Looks up by the configured UF, without the switch to a contingency authoriser made in
  // LerServicoDeParams.
  const double v = dfe::TVUVeDFe::LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(),
                                                    conf.WebServices().Ambiente, LayOutToServico(LayOutServico),
                                                    VersaoDFToDbl(conf.Geral().VersaoDF()));
  return VersaoComDuasCasas(v);
}

// ------------------------------------------------------------------ answer codes

bool TVUVeNFe::CstatConfirmada(int AValue) {
  switch (AValue) {
    case 100: case 110: case 150: case 301: case 302: case 303: return true;
    default: return false;
  }
}

// Shares the set of CstatConfirmada, so a code added there changes both answers.
bool TVUVeNFe::CstatProcessado(int AValue) { return CstatConfirmada(AValue); }

bool TVUVeNFe::CstatCancelada(int AValue) {
  switch (AValue) {
    case 101: case 135: case 151: case 155: return true;
    default: return false;
  }
}

// Below ve310 the answer is false for all. At ve310 just NFC-e with state code 13 is still
// excluded; the same model and state at a later version gives true.
bool TVUVeNFe::EhAutorizacao(TvvnVersaoDF AVersao, TvvnModeloDF AModelo, int AUFCodigo) {
  if (AVersao < ve310) return false;
  if (AVersao == ve310 && AModelo == moNFCe && AUFCodigo == 13) return false;
  return true;
}

}  // namespace vvnNFe
