/*
 * Asks the tax office for the situation of one NF-e by its access key and carries the answer into
 * the query's fields and the matching loaded document. The key has to be set first, because
 * DefinirURL takes the model and the UF from it. DefinirURL in turn settles the environment and
 * version that DefinirDadosMsg writes into the request, and DefinirServicoEAction completes the
 * service names. TratarResposta then reads the answer, refreshes the protocol and XML of the
 * document with that key, and saves files where the settings ask for it.
 */
#include "fiscal/nfe/NFeConsulta.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeRecepcao.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Works on the first de and the first ate after it; if either is absent the result is empty, the
// same as for an element with no content.
QString Entre(const QString& texto, const QString& de, const QString& ate) {
  const qsizetype a = texto.indexOf(de);
  if (a < 0) return QString();
  const qsizetype ini = a + de.size();
  const qsizetype b = texto.indexOf(ate, ini);
  return b < 0 ? QString() : texto.mid(ini, b - ini);
}

QString Barra(const QString& pasta) {
  return pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')) ? pasta : pasta + QLatin1Char('/');
}

}  // namespace

QString NomeArquivoEvento(const QString& bloco) {
  // The 6 skips Id=, the opening quote and the letters ID, which leaves the 52 digits of the
  // identifier.
  const qsizetype id = bloco.indexOf(QLatin1String("Id="));
  if (id >= 0) {
    const QString nome = bloco.mid(id + 6, 52);
    // Only an event identifier names the file: an answer's text never
    // reaches the file system.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{52}$"));
    if (digitos.match(nome).hasMatch()) return nome;
  }
  // Without a valid identifier the name is the current time to the second, e.g. 20240131154500.
  return app::agora().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Takes the first CNPJ element of the block; a block without one gives an empty text.
QString CNPJDoEvento(const QString& bloco) {
  return txt::ApenasDigitos(Entre(bloco, QStringLiteral("<CNPJ>"), QStringLiteral("</CNPJ>")));
}

TNFeConsulta::TNFeConsulta(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais) {
  // Creates the three result objects too, so TratarResposta and GerarMsgLog can dereference them
  // without a null test.
  TNFeConsulta::Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

// The base is reset first so that the values set here prevail. The result objects are replaced,
// not emptied, so references to the earlier ones end here. FNFeChave is not reset.
void TNFeConsulta::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeConsulta;
  FPLayout = LayNfeConsulta;
  FPArqEnv = QStringLiteral("ped-sit");
  FPArqResp = QStringLiteral("sit");
  FverAplic.clear();
  FcStat = 0;
  FXMotivo.clear();
  FProtocolo.clear();
  FDhRecbto = dfe::DataHora();
  Fversao.clear();
  FRetNFeDFe.clear();
  FArquivosEventos.clear();
  FTpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  FcUF = ConfiguracoesNFe().WebServices().UFCodigo();
  FprotNFe = std::make_unique<TProcNFe>();
  FretCancNFe = std::make_unique<TRetCancNFe>();
  FprocEventoNFe = std::make_unique<TRetEventoNFeCollection>();
}

// Accepts a key with separators and stores only its digits. An invalid key raises and leaves the
// stored one as it was; a text equal to the stored key returns before any validation.
void TNFeConsulta::setNFeChave(const QString& AValue) {
  if (AValue == FNFeChave) return;
  const QString digitos = txt::ApenasDigitos(AValue);
  if (!dfe::ValidarChaveAcesso(digitos))
    throw EVUVeNFeException(QStringLiteral("Chave \"") + AValue + QStringLiteral("\" inválida."));
  FNFeChave = digitos;
}

void TNFeConsulta::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  const TvvnModeloDF modelo = ModeloDaChave(FNFeChave);
  // The key's first two digits are its UF code: a key starting with 35 gives 35, replacing the
  // configured UF that Clear put here.
  FcUF = FNFeChave.left(2).toInt();
  double versao = VersaoDFToDbl(conf.Geral().VersaoDF());
  // The first loaded document decides the environment; the setting counts only when the list is
  // empty.
  FTpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0).NFe().Ide.tpAmb : conf.WebServices().Ambiente;
  const QString autorizador = AutorizadorDoLote(conf, FcUF);
  FPServico.clear();
  FPSoapAction.clear();
  NFe().dfe::TVUVeDFe::LerServicoDeParams(modelo == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe"),
                                          autorizador, FTpAmb, LayOutToServico(LayNfeConsulta), versao, FPURL,
                                          FPServico, FPSoapAction);
  // Two decimals give the layout's own spelling: 4.0 becomes "4.00".
  FPVersaoServico = QString::number(versao, 'f', 2);
}

// Below 4.00 the names are set here whatever DefinirURL found. From 4.00 on only blank ones are
// filled, so names read from the service parameters are kept. The action builds on the service
// name and so comes second.
void TNFeConsulta::DefinirServicoEAction() {
  const QString n = UrlWsdl();
  const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
  if (geral.VersaoDF() < ve400) {
    if (ConfiguracoesNFe().WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF() == ve310 &&
        geral.FormaEmissao == dfe::teNormal)
      FPServico = n + QStringLiteral("NfeConsulta");
    else
      FPServico = n + QStringLiteral("NfeConsulta2");
    FPSoapAction = FPServico;
    return;
  }
  if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NFeConsultaProtocolo4");
  if (FPSoapAction.isEmpty()) FPSoapAction = FPServico + QStringLiteral("/nfeConsultaNF");
}

void TNFeConsulta::DefinirDadosMsg() {
  TConsSitNFe cons;
  cons.tpAmb = FTpAmb;
  cons.chNFe = FNFeChave;
  cons.Versao = FPVersaoServico;
  FPDadosMsg = cons.GerarXML();
}

void TNFeConsulta::DefinirParamsDiviveviri() {
  TNFeWebService::DefinirParamsDiviveviri();
  dfe::TVUVeDiviveviri* d = NFe().Diviveviri();
  if (!d) return;
  d->AdicionarParametro(QStringLiteral("versaoDados"), VersaoDFToStr(ConfiguracoesNFe().Geral().VersaoDF()));
  d->SetNomeMetodo(QStringLiteral("NfeConsulta2Soap12"),
                   ConfiguracoesNFe().WebServices().Ambiente == dfe::taHomologacao);
}

QString TNFeConsulta::GerarUFSoap() { return QStringLiteral("<cUF>") + QString::number(FcUF) + QStringLiteral("</cUF>"); }

QString TNFeConsulta::GerarPrefixoArquivo() { return FNFeChave.trimmed(); }

QString TNFeConsulta::GerarMsgLog() {
  return LinhaLog("Versão Layout", Fversao) + LinhaLog("Identificador", FNFeChave) +
         LinhaLog("Ambiente", dfe::TipoAmbienteToStr(FTpAmb)) + LinhaLog("Versão Aplicativo", FverAplic) +
         LinhaLog("Status Código", QString::number(FcStat)) + LinhaLog("Status Descrição", FXMotivo) +
         LinhaLog("UF", dfe::CodigoUFToSiglaUF(FcUF)) + LinhaLog("Chave Acesso", FNFeChave) +
         LinhaLog("Recebimento", DataHoraLog(FDhRecbto)) +
         LinhaLog("Protocolo", FProtocolo) + LinhaLog("Digest Value", FprotNFe->digVal);
}

// True only for a processed or cancelled status. The query's fields are filled in either case, but
// loaded documents and files are touched only after that test. A digest mismatch raises.
bool TNFeConsulta::TratarResposta() {
  FPRetWS.clear();
  // The element wrapping the result has different names across services; the first one with
  // content is used.
  for (const char* nome : {"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"}) {
    FPRetWS = dfe::SepararDados(FPRetornoWS, QString::fromLatin1(nome)).trimmed();
    if (!FPRetWS.isEmpty()) break;
  }
  VerificarSemResposta();
  TRetConsSitNFe ret(FPVersaoServico);
  ret.XmlRetorno = FPRetWS;
  ret.LerXml();

  Fversao = ret.versao;
  FTpAmb = ret.tpAmb;
  FverAplic = ret.verAplic;
  FcStat = ret.cStat;
  FXMotivo = ret.xMotivo;
  FcUF = ret.cUF;
  FPMsg = FXMotivo;
  // Set once a cancellation has supplied protocol, moment and message, so that the authorisation
  // protocol further down does not overwrite them.
  bool achou = false;

  if (ret.retCancNFe.cStat > 0) {
    *FretCancNFe = ret.retCancNFe;
    achou = true;
    FProtocolo = ret.retCancNFe.nProt;
    FDhRecbto = ret.retCancNFe.dhRecbto;
    FPMsg = ret.xMotivo;
  }

  // Copied field by field because the two protocol types name their fields differently (chDFe here
  // becomes chNFe); the version is the answer's.
  TProcNFe& p = *FprotNFe;
  p.PathNFe = ret.protNFe.PathDFe;
  p.PathRetConsReciNFe = ret.protNFe.PathRetConsReciDFe;
  p.PathRetConsSitNFe = ret.protNFe.PathRetConsSitDFe;
  p.tpAmb = ret.protNFe.tpAmb;
  p.verAplic = ret.protNFe.verAplic;
  p.chNFe = ret.protNFe.chDFe;
  p.dhRecbto = ret.protNFe.dhRecbto;
  p.nProt = ret.protNFe.nProt;
  p.digVal = ret.protNFe.digVal;
  p.cStat = ret.protNFe.cStat;
  p.xMotivo = ret.protNFe.xMotivo;
  p.cMsg = ret.protNFe.cMsg;
  p.xMsg = ret.protNFe.xMsg;
  p.Versao = Fversao;

  if (ret.procEventoNFe.Count() > 0) {
    FprocEventoNFe->Clear();
    for (int i = 0; i < ret.procEventoNFe.Count(); ++i) {
      const TRetEventoNFe& ev = ret.procEventoNFe.GetItem(i);
      FprocEventoNFe->New() = ev;
      for (const auto& r : ev.retEvento) {
        const TRetInfEvento& inf = r.RetInfEvento;
        // Cancellation events override what retCancNFe gave, and with several of them the last in
        // the answer's order stays.
        if (inf.tpEvento == dfe::teCancelamento || inf.tpEvento == dfe::teCancSubst) {
          achou = true;
          FProtocolo = inf.nProt;
          FDhRecbto = inf.dhRegEvento;
          FPMsg = inf.xMotivo;
        }
      }
    }
  }

  if (!achou && !ret.protNFe.nProt.isEmpty()) {
    FProtocolo = ret.protNFe.nProt;
    FDhRecbto = ret.protNFe.dhRecbto;
    FPMsg = ret.protNFe.xMotivo;
  }

  const bool resultado = TVUVeNFe::CstatProcessado(FcStat) || TVUVeNFe::CstatCancelada(FcStat);
  if (!resultado) return false;

  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  const bool cancelada = TVUVeNFe::CstatCancelada(FcStat);
  const qsizetype inicioEventos = FPRetWS.indexOf(QLatin1String("<procEventoNFe"));
  // Cuts the events out of the raw answer, up to the closing retConsSitNFe tag; if that tag is
  // absent, the length -1 takes the rest of the text.
  auto textoEventos = [&] {
    if (inicioEventos < 0) return QString();
    const qsizetype fim = FPRetWS.indexOf(QLatin1String("</retConsSitNFe"), inicioEventos);
    return FPRetWS.mid(inicioEventos, fim < 0 ? -1 : fim - inicioEventos);
  };

  // With no document loaded there is nothing to update, but the events can still be saved.
  if (FNotasFiscais.Count() == 0) {
    if (ExtrairEventos && conf.Arquivos().Salvar && inicioEventos >= 0) SalvarEventos(textoEventos());
    return true;
  }

  NotaFiscal* nota = nullptr;
  for (int i = 0; i < FNotasFiscais.Count() && !nota; ++i)
    if (FNotasFiscais.Items(i).NumID() == txt::ApenasDigitos(FNFeChave)) nota = &FNotasFiscais.Items(i);
  // The query itself succeeded, so a key that matches no loaded document still counts as success.
  if (!nota) return true;

  // Protocol XML in the answer asks for an update, and a cancelled status with
  // AtualizarXMLCancelado off withdraws it. A protocol whose own status is processed asks for it
  // again: such a cancelled document then takes the second branch below and receives its
  // authorisation protocol.
  bool atualizar = !ret.XMLprotNFe.isEmpty();
  if (cancelada && !conf.Geral().AtualizarXMLCancelado) atualizar = false;
  if (!atualizar && TVUVeNFe::CstatProcessado(ret.protNFe.cStat)) atualizar = true;

  const QString digestDoc = nota->NFe().signature.DigestValue;
  // Compared before the document is changed, so a mismatch leaves it untouched. If either digest
  // is empty there is no comparison.
  if (conf.Geral().ValidarDigest && !ret.protNFe.digVal.isEmpty() && !digestDoc.isEmpty() &&
      ret.protNFe.digVal.compare(digestDoc, Qt::CaseInsensitive) != 0)
    throw EVUVeNFeException(QStringLiteral("DigestValue do documento ") + nota->NumID() +
                            QStringLiteral(" não confere."));

  TProcNFe& doc = nota->NFe().procNFe;
  // Recorded even when atualizar is false; the second branch below replaces it with the protocol's
  // own status.
  doc.cStat = FcStat;
  if (atualizar && cancelada && conf.Geral().AtualizarXMLCancelado) {
    doc.tpAmb = FTpAmb;
    doc.verAplic = FverAplic;
    doc.chNFe = ret.chNfe;
    doc.cStat = FcStat;
    doc.xMotivo = FXMotivo;
    doc.dhRecbto = FDhRecbto;
    doc.FusoRecbto.clear();  // the answer's moment, at the setting's offset
    // The cancellation's protocol number when one was found above, otherwise the authorisation's.
    doc.nProt = FProtocolo;
    doc.digVal = ret.protNFe.digVal;
    doc.Versao = Fversao;
    nota->GerarXML();
  } else if (atualizar) {
    doc.tpAmb = ret.protNFe.tpAmb;
    doc.verAplic = ret.protNFe.verAplic;
    doc.chNFe = ret.protNFe.chDFe;
    doc.dhRecbto = ret.protNFe.dhRecbto;
    doc.FusoRecbto.clear();
    doc.nProt = ret.protNFe.nProt;
    doc.digVal = ret.protNFe.digVal;
    doc.cStat = ret.protNFe.cStat;
    doc.xMotivo = ret.protNFe.xMotivo;
    doc.cMsg = ret.protNFe.cMsg;
    doc.xMsg = ret.protNFe.xMsg;
    doc.Versao = Fversao;
    TProcNFe proc;
    // The declaration is removed because the document becomes an inner element of the joined XML,
    // where a declaration is not allowed.
    proc.XML_NFe = SemDeclaracaoXML(nota->XMLOriginal());
    proc.XML_prot = QString(ret.XMLprotNFe).replace(QLatin1Char('\''), QLatin1Char('"'));
    proc.Versao = Fversao.isEmpty() ? FPVersaoServico : Fversao;
    AjustarOpcoes(proc.Gerador.Opcoes);
    // The document's XML is replaced only when the joined one was generated.
    if (proc.GerarXML()) nota->setXMLOriginal(proc.Gerador.ArquivoFormatoXML);
    doc.XML_prot = proc.XML_prot;
  }

  // Runs after the update so that it picks up the new XML. Entre returns the text right after
  // "<nfeProc", attributes included, hence the cut at the first '>': from versao="4.00"><NFe/>
  // only <NFe/> remains. XML without an nfeProc leaves procNFe empty.
  if (inicioEventos >= 0) {
    const QString nfeProc = Entre(nota->XMLOriginal(), QStringLiteral("<nfeProc"), QStringLiteral("</nfeProc>"));
    const qsizetype fimAbre = nfeProc.indexOf(QLatin1Char('>'));
    FRetNFeDFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"") + Fversao +
                 QStringLiteral("\">") + (fimAbre < 0 ? QString() : nfeProc.mid(fimAbre + 1)) +
                 QStringLiteral("</procNFe><procEventoNFe versao=\"") + Fversao + QStringLiteral("\">") +
                 textoEventos() + QStringLiteral("</procEventoNFe></NFeDFe>");
  }

  if (conf.Arquivos().Salvar && atualizar) {
    const TNFe& n = nota->NFe();
    const QString pasta = Barra(conf.Arquivos().GetPathNFe(conf.Arquivos().EmissaoPathNFe ? n.Ide.dEmi : dfe::DataHora(),
                                                           n.Emit.CNPJCPF, n.Emit.IE, n.Ide.modelo));
    if (!FRetNFeDFe.isEmpty())
      NFe().Gravar(pasta + FNFeChave + QStringLiteral("-NFeDFe.xml"), FRetNFeDFe.toUtf8(), QString(), true);
    GravarNotaAtualizada(NFe(), *nota);
    // Needs no test for events: an empty text ends the loop in SalvarEventos at once.
    if (ExtrairEventos) SalvarEventos(textoEventos());
  }
  return true;
}

// Takes its text by value because the loop consumes it block by block, stopping at the first block
// that is not complete. Each saved path is added to FArquivosEventos.
void TNFeConsulta::SalvarEventos(QString eventos) {
  const QString fecha = QStringLiteral("</procEventoNFe>");
  while (!eventos.isEmpty()) {
    const qsizetype a = eventos.indexOf(QLatin1String("<procEventoNFe"));
    const qsizetype b = a < 0 ? -1 : eventos.indexOf(fecha, a);
    if (b < 0) break;
    const QString bloco = eventos.mid(a, b + fecha.size() - a);
    eventos = eventos.mid(b + fecha.size());
    const qsizetype fimAbre = bloco.indexOf(QLatin1Char('>'));
    // Drops both outer tags. With '>' at 20, a block of 38 characters and a closing tag of 16, the
    // length is 38 - 16 - 20 - 1 = 1, a single character of content.
    const QString conteudo = bloco.mid(fimAbre + 1, bloco.size() - fecha.size() - fimAbre - 1);
    // The opening tag is rebuilt with the namespace, since a block cut from the answer loses one
    // declared on an outer element.
    const QString texto = QStringLiteral("<procEventoNFe versao=\"") + Fversao + QStringLiteral("\" xmlns=\"") + kNS +
                          QStringLiteral("\">") + conteudo + fecha;
    bool ok = false;
    const dfe::TvvnTpEvento tipo =
        StrToTpEventoNFe(ok, Entre(texto, QStringLiteral("<tpEvento>"), QStringLiteral("</tpEvento>")).trimmed());
    // An unrecognised event type is still saved, under the path for teNaoMapeado.
    const QString pasta = Barra(ConfiguracoesNFe().Arquivos().GetPathEvento(ok ? tipo : dfe::teNaoMapeado,
                                                                            CNPJDoEvento(texto), QString()));
    const QString nome = pasta + NomeArquivoEvento(texto) + QStringLiteral("-procEventoNFe.xml");
    NFe().Gravar(nome, texto.toUtf8(), QString(), true);
    FArquivosEventos << nome;
  }
}

}  // namespace vvnNFe
