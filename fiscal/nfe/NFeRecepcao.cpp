/*
 * Sends a batch of signed documents to the authorising service and joins the protocols of the
 * answer to them. TNFeRecepcao builds the batch and either gets a protocol at once or keeps a
 * receipt number; TNFeRetRecepcao then polls that receipt until processing ends, while TNFeRecibo
 * asks about it a single time. The batch classes share one TNotasFiscais list and take layout
 * version, model and state from its first document. Address, service and action, and then the
 * message have to be set in that order, as each step reads what the one before stored. Both
 * protocol paths end in AplicarProtocolo, and TNFeEnvioWebService stands apart, posting a text its
 * caller supplies.
 */
#include "fiscal/nfe/NFeRecepcao.h"

#include <QFileInfo>
#include <algorithm>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/ProcNFe.h"
#include "fiscal/nfe/VUVeXmlDocument.h"
#include "platform/app/Timers.h"
#include "platform/text/CheckDigits.h"
#include "platform/zip/GZip.h"

namespace vvnNFe {

namespace {

const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString DataHoraBR(const dfe::DataHora& d) {
  return d.EhZero() ? QString() : d.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The first named result element of the answer that has content.
QString PrimeiroResultado(const QString& resposta, std::initializer_list<const char*> nomes) {
  // The order of the names is their priority, and an element that is present but empty is passed
  // over in favour of a later one. An empty return means that no name matched with content.
  for (const char* nome : nomes) {
    const QString r = dfe::SepararDados(resposta, QString::fromLatin1(nome));
    if (!r.isEmpty()) return r;
  }
  return QString();
}

// Points into the list, so it holds only while the list keeps that document. An empty list gives
// null, which the callers test before use.
NotaFiscal* PrimeiraNota(TNotasFiscais& notas) { return notas.Count() > 0 ? &notas.Items(0) : nullptr; }

// The batch's layout: the first document's, else the configured one.
TvvnVersaoDF VersaoDoLote(TNotasFiscais& notas, TConfiguracoesNFe& conf) {
  NotaFiscal* nota = PrimeiraNota(notas);
  if (!nota) return conf.Geral().VersaoDF();
  bool ok = false;
  // Only the first document is asked, so a batch is expected to hold a single layout. A version
  // the conversion does not know falls back to the configured one instead of failing.
  const TvvnVersaoDF v = DblToVersaoDF(ok, nota->NFe().infNFe.Versao);
  return ok ? v : conf.Geral().VersaoDF();
}

// The address of a batch service: model and state of the first document
// (the configured ones when there is none), the contingency authoriser under
// SVC emission, the authorisation layout where the state has it.
void EnderecoDoLote(TVUVeNFe& nfe, TNotasFiscais& notas, TvvnVersaoDF versao, TLayOut autorizacao,
                    TLayOut recepcao, TLayOut& layout, QString& url, QString& servico, QString& acao,
                    QString& versaoServico, TVUVeTipoAmbiente& tpAmb) {
  TConfiguracoesNFe& conf = nfe.Configuracoes();
  TvvnModeloDF modelo = conf.Geral().ModeloDF();
  int cUF = conf.WebServices().UFCodigo();
  if (NotaFiscal* nota = PrimeiraNota(notas)) {
    bool ok = false;
    // The document's own model wins over the setting; a model number the conversion does not know
    // leaves the configured model in place.
    const TvvnModeloDF m = StrToModeloDF(ok, QString::number(nota->NFe().Ide.modelo));
    if (ok) modelo = m;
    cUF = nota->NFe().Ide.cUF;
    // Stops the batch before an address is looked up when the first document was generated for the
    // other environment. From here on tpAmb can be taken from the settings, since both agree.
    if (nota->NFe().Ide.tpAmb != conf.WebServices().Ambiente)
      throw EVUVeNFeException(QStringLiteral(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"));
  }
  tpAmb = conf.WebServices().Ambiente;
  // The choice is handed back through layout because DefinirServicoEAction later picks its service
  // names by it.
  layout = TVUVeNFe::EhAutorizacao(versao, modelo, cUF) ? autorizacao : recepcao;
  const QString autorizador = AutorizadorDoLote(conf, cUF);
  // Formatted into versaoServico only after the lookup, with two decimals: 4 becomes "4.00". That
  // text goes into the versao attribute of the batch and of the nfeProc.
  double v = VersaoDFToDbl(versao);
  url.clear();
  servico.clear();
  acao.clear();
  nfe.dfe::TVUVeDFe::LerServicoDeParams(modelo == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe"), autorizador,
                                        tpAmb, LayOutToServico(layout), v, url, servico, acao);
  versaoServico = QString::number(v, 'f', 2);
}

// Raised also when a log handler takes the message: a refused batch is never sent.
[[noreturn]] void Recusar(TVUVeNFe& nfe, const QString& msg) {
  nfe.GerarException(msg);
  throw EVUVeNFeException(msg);
}

}  // namespace

// The contingency forms name a national authoriser whatever the state; other forms go by the
// state's code, so 35 gives "SP".
QString AutorizadorDoLote(TConfiguracoesNFe& conf, int cUF) {
  switch (conf.Geral().FormaEmissao) {
    case dfe::teSVCAN: return QStringLiteral("SVC-AN");
    case dfe::teSVCRS: return QStringLiteral("SVC-RS");
    default: return dfe::CodigoUFToSiglaUF(cUF);
  }
}

// An XML declaration may stand only at the very start of a document, so it has to go before the
// text is nested in an nfeProc. The test looks at the first character on, so a text with leading
// blanks comes back unchanged, as does one whose declaration is never closed. A line break after
// the "?>" is kept.
QString SemDeclaracaoXML(const QString& xml) {
  if (!xml.startsWith(QLatin1String("<?xml"))) return xml;
  const qsizetype fim = xml.indexOf(QLatin1String("?>"));
  return fim < 0 ? xml : xml.mid(fim + 2);
}

// Refreshes the file the document came from, if it still exists, and then writes the computed path
// too when that differs. A note loaded from a/x.xml whose computed path is b/x.xml is written
// twice; with equal paths, once. With no source file gravado stays empty, so the computed path
// gets the text.
void GravarNotaAtualizada(TVUVeNFe& nfe, NotaFiscal& nota) {
  QString gravado;
  if (!nota.NomeArq().isEmpty() && QFileInfo::exists(nota.NomeArq())) {
    nfe.Gravar(nota.NomeArq(), nota.XMLOriginal().toUtf8(), QString(), true);
    gravado = nota.NomeArq();
  }
  if (gravado != nota.CalcularNomeArquivoCompleto()) nota.GravarXML();
}

// ------------------------------------------------------------------ joining a protocol

void AplicarProtocolo(TVUVeNFe& nfe, NotaFiscal& nota, const TProtDFeCollectionItem& prot,
                      const QString& versaoServico, const dfe::TDFeWebService& servico) {
  // Joins one protocol to its document in three stages: compare digests, copy the answer into
  // procNFe, and, for a confirmed status only, build the nfeProc and save it. The caller has
  // already matched the document by its key.
  TConfiguracoesNFe& conf = nfe.Configuracoes();
  // Runs before a field is touched, so a mismatch leaves the previous procNFe as it was. The
  // comparison is skipped when the setting is off or the protocol carries no digest.
  if (conf.Geral().ValidarDigest && !prot.digVal.isEmpty() &&
      prot.digVal != nota.NFe().signature.DigestValue)
    throw EVUVeNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID() +
                            QStringLiteral(" não confere."));
  TProcNFe& p = nota.NFe().procNFe;
  p.tpAmb = prot.tpAmb;
  p.verAplic = prot.verAplic;
  p.chNFe = prot.chDFe;
  p.dhRecbto = prot.dhRecbto;
  p.FusoRecbto.clear();  // the answer's moment, at the setting's offset
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.cStat = prot.cStat;
  p.xMotivo = prot.xMotivo;
  p.cMsg = prot.cMsg;
  p.xMsg = prot.xMsg;
  p.XML_prot = prot.XMLprotDFe;
  // A refusal ends here: its status and reason are now readable on the document, but the signed
  // text is not wrapped and no file is written.
  if (!TVUVeNFe::CstatConfirmada(prot.cStat)) return;

  TProcNFe proc;
  proc.XML_NFe = SemDeclaracaoXML(nota.XMLAssinado());
  proc.XML_prot = prot.XMLprotDFe;
  proc.Versao = versaoServico;
  servico.AjustarOpcoes(proc.Gerador.Opcoes);
  if (!proc.GerarXML())
    throw EVUVeNFeException(QStringLiteral("Falha ao montar o nfeProc do documento ") + nota.NumID() + QStringLiteral(": ") +
                            proc.Gerador.ListaDeAlertas.join(QStringLiteral("; ")));
  // The authorised text is kept before anything is written.
  nota.setXMLOriginal(proc.Gerador.ArquivoFormatoXML);

  // With SalvarApenasNFeProcessadas on, Processada() decides as well. It is asked after procNFe
  // was filled above, so it can see the new status. The joined text stays in memory either way.
  if (!conf.Arquivos().Salvar || (conf.Arquivos().SalvarApenasNFeProcessadas && !nota.Processada())) return;
  GravarNotaAtualizada(nfe, nota);
}

// ------------------------------------------------------------------ TNFeRecepcao

TNFeRecepcao::TNFeRecepcao(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais) {
  TNFeRecepcao::Clear();
}

TNFeRecepcao::~TNFeRecepcao() = default;

void TNFeRecepcao::Clear() {
  TNFeWebService::Clear();
  // Set after the base Clear so that these values stand over whatever the base puts there.
  FPStatus = stNFeRecepcao;
  FPLayout = LayNfeRecepcao;
  FPArqEnv = QStringLiteral("env-lot");
  FPArqResp = QStringLiteral("rec");
  Fversao.clear();
  FTMed = 0;
  FverAplic.clear();
  FcStat = 0;
  FxMotivo.clear();
  FRecibo.clear();
  FdhRecbto = dfe::DataHora();
  FProtocolo.clear();
  FTpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  FcUF = ConfiguracoesNFe().WebServices().UFCodigo();
  // Fresh readers, so that a field absent from the next answer cannot show the value of the
  // previous one.
  FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>(FPVersaoServico);
  FNFeRetorno = std::make_unique<TretEnvNFe>();
}

// Checks the batch size before anything is addressed or built. NFC-e goes one at a time and forces
// the synchronous mode; for NF-e 50 documents pass and 51 are refused. The model tested is the
// configured one.
void TNFeRecepcao::InicializarServico() {
  const int n = FNotasFiscais.Count();
  if (ConfiguracoesNFe().Geral().ModeloDF() == moNFCe) {
    FSincrono = true;
    if (n > 1)
      Recusar(NFe(), QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: ") +
                         QString::number(n));
  } else if (n > 50) {
    Recusar(NFe(), QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
                       QString::number(n));
  }
  // Settled once here; DefinirURL, DefinirServicoEAction, DefinirDadosMsg and TratarResposta all
  // branch on this value.
  FVersaoDF = VersaoDoLote(FNotasFiscais, ConfiguracoesNFe());
  TNFeWebService::InicializarServico();
  // The batch's own layout decides about the SOAP header.
  if (FVersaoDF < ve400) FPHeaderElement = FOldHeaderElement;
  else FPHeaderElement.clear();
}

void TNFeRecepcao::DefinirURL() {
  FPVersaoServico.clear();
  // Offers the authorisation and the older reception layout; FPLayout returns holding the one that
  // applies. FPURL, FPServico and FPSoapAction are emptied on the way, which DefinirServicoEAction
  // counts on.
  EnderecoDoLote(NFe(), FNotasFiscais, FVersaoDF, LayNfeAutorizacao, LayNfeRecepcao, FPLayout, FPURL, FPServico,
                 FPSoapAction, FPVersaoServico, FTpAmb);
}

void TNFeRecepcao::DefinirServicoEAction() {
  const QString n = UrlWsdl();
  // Names found by the address lookup are kept; the defaults below fill only what it left empty.
  // There are three generations: reception, authorisation before 4.00, and 4.00, where the action
  // is the service name plus an operation.
  if (FPLayout == LayNfeRecepcao) {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NfeRecepcao2");
    if (FPSoapAction.isEmpty()) FPSoapAction = FPServico;
  } else if (FVersaoDF < ve400) {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NfeAutorizacao");
    if (FPSoapAction.isEmpty()) FPSoapAction = FPServico;
  } else {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NFeAutorizacao4");
    if (FPSoapAction.isEmpty()) FPSoapAction = FPServico + QStringLiteral("/nfeAutorizacaoLote");
  }
  if (FZipado) {
    // Appended, not assigned: ".../nfeAutorizacaoLote" becomes ".../nfeAutorizacaoLoteZIP", and
    // before 4.00 "NfeAutorizacao" becomes "NfeAutorizacaoLoteZip". It works because DefinirURL
    // empties the action on each run; without that a second run would add the suffix twice.
    FPSoapAction += FVersaoDF < ve400 ? QStringLiteral("LoteZip") : QStringLiteral("ZIP");
    FPBodyElement = QStringLiteral("nfeDadosMsgZip");
  } else {
    FPBodyElement = QStringLiteral("nfeDadosMsg");
  }
}

void TNFeRecepcao::DefinirDadosMsg() {
  QString indSinc;
  // The tag is left out altogether for the old reception layout, unless the model is NFC-e or the
  // version is 3.10 or later.
  if (FPLayout == LayNfeAutorizacao || ConfiguracoesNFe().Geral().ModeloDF() == moNFCe || FVersaoDF >= ve310)
    indSinc = QStringLiteral("<indSinc>") + (FSincrono ? QStringLiteral("1") : QStringLiteral("0")) +
              QStringLiteral("</indSinc>");
  QString documentos;
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    const QString& assinado = FNotasFiscais.Items(i).XMLAssinado();
    // Cuts out the bare NFe element, so a declaration or a wrapper around it does not enter the
    // batch. The search is case-sensitive, which keeps "<nfeProc" from matching. The 6 is the
    // length of "</NFe>": with a = 38 and b = 5000, 4968 characters are copied. A text lacking
    // either tag adds nothing.
    const qsizetype a = assinado.indexOf(QLatin1String("<NFe"));
    const qsizetype b = a < 0 ? -1 : assinado.indexOf(QLatin1String("</NFe>"), a);
    if (b < 0) continue;
    documentos += assinado.mid(a, b + 6 - a);
  }
  // Needs FPVersaoServico, which DefinirURL fills, so the address must be settled before the
  // message is built.
  FPDadosMsg = QStringLiteral("<enviNFe xmlns=\"") + kNS + QStringLiteral("\" versao=\"") + FPVersaoServico +
               QStringLiteral("\"><idLote>") + Lote() + QStringLiteral("</idLote>") + indSinc + documentos +
               QStringLiteral("</enviNFe>");
  if (FZipado) {
    // The compressed form carries its own declaration and is encoded as UTF-8 before compression.
    // Base64 is plain ASCII, so going back through Latin-1 loses nothing.
    const QByteArray texto = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + FPDadosMsg).toUtf8();
    FPDadosMsg = QString::fromLatin1(arqzip::CompactarGZip(texto).toBase64());
  }
  // Measured on the final text, so a zipped batch is judged by its compressed, Base64 size. The
  // limit is 500 x 1024 = 512000, and exactly that still passes.
  if (FPDadosMsg.size() > 512000)
    Recusar(NFe(), QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                       QString::number(FPDadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
  // Drops the receipt of an earlier batch; until the new answer brings one, GerarPrefixoArquivo
  // falls back to the batch number.
  FRecibo.clear();
}

void TNFeRecepcao::DefinirParamsDiviveviri() {
  TNFeWebService::DefinirParamsDiviveviri();
  dfe::TVUVeDiviveviri* d = NFe().Diviveviri();
  NotaFiscal* nota = PrimeiraNota(FNotasFiscais);
  // Without the component or without a document only the base parameters are set.
  if (!d || !nota) return;
  const TNFe& doc = nota->NFe();
  d->AdicionarParametro(QStringLiteral("versaoDados"), QString::number(doc.infNFe.Versao, 'f', 2));
  // The Id has the letters "NFe" before the access key; keeping the digits leaves the 44-digit
  // key.
  d->AdicionarParametro(QStringLiteral("NumeroNFCe"), txt::ApenasDigitos(doc.infNFe.ID));
  d->AdicionarParametro(QStringLiteral("DataHoraNFCeGerado"), doc.Ide.dEmi.Formatar(QStringLiteral("yyyyMMddHHmmss")));
  d->AdicionarParametro(QStringLiteral("ValorNFCe"), doc.Total.ICMSTot.vNF.Texto(2));
  d->SetNomeMetodo(QStringLiteral("NfeAutorizacaoLote12"),
                   ConfiguracoesNFe().WebServices().Ambiente == dfe::taHomologacao);
}

bool TNFeRecepcao::TratarResposta() {
  // The wrapping element differs between service generations and between plain and zipped calls,
  // so each known name is tried.
  FPRetWS = PrimeiroResultado(FPRetornoWS, {"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult",
                                            "nfeAutorizacaoLoteZipResult", "nfeResultMsg", "nfeResultMsgZip",
                                            "nfeRecepcaoLote2Result"});
  VerificarSemResposta();
  // A batch sent as synchronous is still read as asynchronous for NF-e before 3.10: FSincrono with
  // 2.00 takes the receipt branch, with 3.10 the protocol branch below.
  const bool assincrono =
      !FSincrono || (ConfiguracoesNFe().Geral().ModeloDF() == moNFe && FVersaoDF < ve310);
  if (assincrono) {
    FNFeRetorno->Leitor.Arquivo = FPRetWS;
    FNFeRetorno->LerXml();
    Fversao = FNFeRetorno->versao;
    FTpAmb = FNFeRetorno->tpAmb;
    FverAplic = FNFeRetorno->verAplic;
    FcStat = FNFeRetorno->cStat;
    FxMotivo = FNFeRetorno->xMotivo;
    FcUF = FNFeRetorno->cUF;
    FdhRecbto = FNFeRetorno->infRec.dhRecbto;
    FTMed = FNFeRetorno->infRec.tMed;
    FPMsg = FxMotivo;
    FRecibo = FNFeRetorno->infRec.nRec;
    // Success here means only that the batch was taken in. The protocols come later, through a
    // query with the number kept in FRecibo.
    return FcStat == 103;
  }

  QString texto = FPRetWS;
  const QString alvo = texto.contains(QLatin1String("retEnviNFe"), Qt::CaseInsensitive)
                           ? QStringLiteral("retEnviNFe")
                           : QStringLiteral("retConsReciNFe");
  // TRetConsSitNFe reads an answer named retConsSitNFe, so the root is renamed in opening and
  // closing tag alike. The change is made on a copy; FPRetWS keeps the answer as received.
  texto.replace(alvo, QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
  TRetConsSitNFe& ret = *FNFeRetornoSincrono;
  ret.XmlRetorno = texto;
  ret.LerXml();
  Fversao = ret.versao;
  FTpAmb = ret.tpAmb;
  FverAplic = ret.verAplic;
  FcUF = ret.cUF;
  FRecibo = ret.nRec;
  FdhRecbto = ret.dhRecbto;
  // The document's own status and reason take precedence over the batch's: batch 104 with protocol
  // 100 shows 100. Without a protocol the batch values remain and explain why it was turned down.
  FcStat = ret.protNFe.cStat > 0 ? ret.protNFe.cStat : ret.cStat;
  FxMotivo = !ret.protNFe.xMotivo.isEmpty() ? ret.protNFe.xMotivo : ret.xMotivo;
  FPMsg = FxMotivo;
  // Tests ret.cStat and not FcStat, which by now may hold the protocol's status instead of 104.
  if (ret.cStat != 104 || !TVUVeNFe::CstatProcessado(ret.protNFe.cStat)) return false;

  FProtocolo = ret.protNFe.nProt;
  const QString chave = txt::ApenasDigitos(ret.protNFe.chDFe);
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    NotaFiscal& nota = FNotasFiscais.Items(i);
    if (nota.NumID() != chave) continue;
    // Repacks the synchronous answer in the form a receipt query delivers, so both ways share
    // AplicarProtocolo. That call may raise, on a digest mismatch for example, and the exception
    // leaves this method.
    TProtDFeCollectionItem prot;
    prot.tpAmb = ret.tpAmb;
    prot.verAplic = ret.verAplic;
    prot.chDFe = ret.protNFe.chDFe;
    prot.dhRecbto = ret.protNFe.dhRecbto;
    prot.nProt = ret.protNFe.nProt;
    prot.digVal = ret.protNFe.digVal;
    prot.cStat = ret.protNFe.cStat;
    prot.xMotivo = ret.protNFe.xMotivo;
    prot.cMsg = ret.protNFe.cMsg;
    prot.xMsg = ret.protNFe.xMsg;
    prot.XMLprotDFe = ret.XMLprotNFe;
    AplicarProtocolo(NFe(), nota, prot, FPVersaoServico, *this);
    break;
  }
  return true;
}

// The mode decides which reader is reported; the synchronous text shows the protocol's status, the
// other the batch's. The single arg call replaces the markers in one pass, so a "%1" inside a
// server text is not expanded.
QString TNFeRecepcao::GerarMsgLog() {
  const QString uf = dfe::CodigoUFToSiglaUF(FcUF);
  if (FSincrono) {
    const TRetConsSitNFe& r = *FNFeRetornoSincrono;
    return QStringLiteral(
               "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\nStatus "
               "Descrição: %5 \r\nUF: %6 \r\ndhRecbto: %7 \r\nchNFe: %8 \r\n")
        .arg(r.versao, dfe::TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.protNFe.cStat),
             r.protNFe.xMotivo, uf, DataHoraBR(r.dhRecbto), r.chNfe);
  }
  const TretEnvNFe& r = *FNFeRetorno;
  return QStringLiteral(
             "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\nStatus "
             "Descrição: %5 \r\nUF: %6 \r\nRecibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 \r\n")
      .arg(r.versao, dfe::TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo, uf,
           r.infRec.nRec, DataHoraBR(r.infRec.dhRecbto), QString::number(r.infRec.tMed));
}

// Also sets FPArqResp as a side effect in synchronous mode, since the answer then holds a result:
// "pro-rec" when a receipt number is known, "pro-lot" otherwise. The asynchronous mode leaves the
// suffix as it is.
QString TNFeRecepcao::GerarPrefixoArquivo() {
  if (!FSincrono) return Lote();
  if (!Recibo().isEmpty()) {
    FPArqResp = QStringLiteral("pro-rec");
    return Recibo();
  }
  FPArqResp = QStringLiteral("pro-lot");
  return Lote();
}

// ------------------------------------------------------------------ the receipt services

TNFeConsultaRecibo::TNFeConsultaRecibo(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais), FNFeRetorno(std::make_unique<TRetConsReciDFe>()) {}

// Common part of Clear for both receipt classes. It leaves FNFeRetorno alone, because
// TNFeRetRecepcao still needs the old answer after this call.
void TNFeConsultaRecibo::LimparResultados() {
  FPArqEnv = QStringLiteral("ped-rec");
  FPArqResp = QStringLiteral("pro-rec");
  FverAplic.clear();
  FcStat = 0;
  FxMotivo.clear();
  Fversao.clear();
  FxMsg.clear();
  FcMsg = 0;
  FTpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  FcUF = ConfiguracoesNFe().WebServices().UFCodigo();
}

void TNFeConsultaRecibo::InicializarServico() {
  FVersaoDF = VersaoDoLote(FNotasFiscais, ConfiguracoesNFe());
  TNFeWebService::InicializarServico();
  if (FVersaoDF < ve400) FPHeaderElement = FOldHeaderElement;
  else FPHeaderElement.clear();
}

void TNFeConsultaRecibo::DefinirURL() {
  FPVersaoServico.clear();
  // Same lookup as for sending, with the two query layouts, so the receipt is asked for at the
  // authoriser that the current settings and first document lead to.
  EnderecoDoLote(NFe(), FNotasFiscais, FVersaoDF, LayNfeRetAutorizacao, LayNfeRetRecepcao, FPLayout, FPURL,
                 FPServico, FPSoapAction, FPVersaoServico, FTpAmb);
}

void TNFeConsultaRecibo::DefinirServicoEAction() {
  const QString n = UrlWsdl();
  if (FPLayout == LayNfeRetRecepcao) {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NfeRetRecepcao2");
    if (FPSoapAction.isEmpty()) FPSoapAction = FPServico;
  } else if (FVersaoDF < ve400) {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NfeRetAutorizacao");
    if (FPSoapAction.isEmpty()) FPSoapAction = FPServico;
  } else {
    if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NFeRetAutorizacao4");
    if (FPSoapAction.isEmpty()) FPSoapAction = FPServico + QStringLiteral("/nfeRetAutorizacaoLote");
  }
}

void TNFeConsultaRecibo::DefinirDadosMsg() {
  // Version and environment come from DefinirURL, which therefore has to run first.
  TConsReciDFe cons(FPVersaoServico, QStringLiteral("xmlns=\"") + kNS + QLatin1Char('"'), QStringLiteral("NFe"));
  cons.tpAmb = FTpAmb;
  cons.nRec = Recibo();
  AjustarOpcoes(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

void TNFeConsultaRecibo::DefinirParamsDiviveviri() {
  TNFeWebService::DefinirParamsDiviveviri();
  dfe::TVUVeDiviveviri* d = NFe().Diviveviri();
  if (!d) return;
  d->AdicionarParametro(QStringLiteral("versaoDados"), VersaoDFToStr(ConfiguracoesNFe().Geral().VersaoDF()));
  d->SetNomeMetodo(QStringLiteral("NfeRetAutorizacaoLote12"),
                   ConfiguracoesNFe().WebServices().Ambiente == dfe::taHomologacao);
}

// Reads the answer into the fields but judges nothing; each derived TratarResposta decides by
// FcStat what its result means.
void TNFeConsultaRecibo::LerResposta() {
  FPRetWS = PrimeiroResultado(FPRetornoWS, {"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult",
                                            "nfeResultMsg", "nfeRetRecepcao2Result"});
  VerificarSemResposta();
  FNFeRetorno->Leitor.Arquivo = FPRetWS;
  FNFeRetorno->LerXML();
  Fversao = FNFeRetorno->versao;
  FTpAmb = FNFeRetorno->tpAmb;
  FverAplic = FNFeRetorno->verAplic;
  FcStat = FNFeRetorno->cStat;
  FcUF = FNFeRetorno->cUF;
  FxMotivo = FNFeRetorno->xMotivo;
  FcMsg = FNFeRetorno->cMsg;
  FxMsg = FNFeRetorno->xMsg;
  FPMsg = FxMotivo;
}

TNFeRetRecepcao::TNFeRetRecepcao(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeConsultaRecibo(AOwner, ANotasFiscais) {
  TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeRetRecepcao;
  FPLayout = LayNfeRetRecepcao;
  LimparResultados();
  // A new query forgets what the previous answer gave the same documents.
  for (const TProtDFeCollectionItem& prot : FNFeRetorno->ProtDFe) {
    // The old protocols tell which documents to reset, so this loop must finish before FNFeRetorno
    // is replaced below. On the first call there are none and nothing is reset.
    const QString chave = txt::ApenasDigitos(prot.chDFe);
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
      NotaFiscal& nota = FNotasFiscais.Items(i);
      if (nota.NumID() != chave) continue;
      TProcNFe& p = nota.NFe().procNFe;
      p.verAplic.clear();
      p.chNFe.clear();
      p.dhRecbto = dfe::DataHora();
      p.nProt.clear();
      p.digVal.clear();
      p.cStat = 0;
      p.xMotivo.clear();
      p.cMsg = 0;
      p.xMsg.clear();
    }
  }
  FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

bool TNFeRetRecepcao::TratarResposta() {
  LerResposta();
  // True means "still processing, ask again", not success. Executar uses this result as its loop
  // condition.
  return FcStat == 105;
}

// Puts back the connection type and header element that the call changed. The status is not
// touched here, since Executar holds it across all the rounds of polling.
void TNFeRetRecepcao::FinalizarServico() {
  NFe().SSL().setSSLType(FOldSSLType);
  FPHeaderElement = FOldHeaderElement;
}

bool TNFeRetRecepcao::Executar() {
  NFe().SetStatus(stNFeRetRecepcao);
  dfe::TWebServicesConf& ws = ConfiguracoesNFe().WebServices();
  FConsultas = 0;
  try {
    // Gives the authoriser time before the first question; the pauses between later questions use
    // the interval below.
    app::esperar(static_cast<int>(ws.AguardarConsultaRet));
    // An interval set below 1000 is raised to 1000, so 200 waits 1000 and 3000 stays 3000.
    const int intervalo = static_cast<int>(std::max(1000u, ws.IntervaloTentativas()));
    bool processando = TNFeWebService::Executar();
    ++FConsultas;
    // Tentativas counts repetitions after the first query: with 5, up to 6 queries go out and
    // FConsultas ends at 6. The loop ends early as soon as the status is no longer 105.
    for (int repeticoes = 0; processando && repeticoes < ws.Tentativas(); ++repeticoes) {
      app::esperar(intervalo);
      processando = TNFeWebService::Executar();
      ++FConsultas;
    }
  } catch (...) {
    // Without this an exception from a query would leave the component showing the polling status.
    NFe().SetStatus(stIdle);
    throw;
  }
  NFe().SetStatus(stIdle);
  // Also the way out when the tries run out with the batch still at 105; the protocols are then
  // left unread.
  if (FcStat != 104) return false;
  return TratarRespostaFinal();
}

bool TNFeRetRecepcao::TratarRespostaFinal() {
  const TProtDFeCollection& protocolos = FNFeRetorno->ProtDFe;
  if (!protocolos.empty()) {
    // Replaces the batch's reason by that of the first document; FPMsg may be replaced again below
    // by the list of unconfirmed documents.
    FxMotivo = protocolos.front().xMotivo;
    FPMsg = FxMotivo;
  }
  // A document that cannot take its protocol (a digest of another text)
  // must not keep the later documents of the batch from theirs: the first
  // failure is raised once every other protocol is joined and saved.
  QString falha;
  for (const TProtDFeCollectionItem& prot : protocolos) {
    const QString chave = txt::ApenasDigitos(prot.chDFe);
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
      NotaFiscal& nota = FNotasFiscais.Items(i);
      if (nota.NumID() != chave) continue;
      try {
        AplicarProtocolo(NFe(), nota, prot, FPVersaoServico, *this);
      } catch (const std::exception& e) {
        // Only the first failure's text is kept; the loop goes on to the next protocol.
        if (falha.isEmpty()) falha = QString::fromUtf8(e.what());
      }
      // Leaves only the search through the documents: one protocol goes to the first document with
      // its key.
      break;
    }
  }
  bool algumaConfirmada = false;
  QString naoConfirmadas;
  for (int i = 0; i < FNotasFiscais.Count(); ++i) {
    NotaFiscal& nota = FNotasFiscais.Items(i);
    if (nota.Confirmada()) {
      algumaConfirmada = true;
      continue;
    }
    // Document 15 with status 204 and message M gives the line "15->204-M". Documents that got no
    // protocol in this answer are listed too, with whatever status they hold.
    naoConfirmadas += QString::number(nota.NFe().Ide.nNF) + QStringLiteral("->") + QString::number(nota.cStat()) +
                      QLatin1Char('-') + nota.Msg() + QStringLiteral("\r\n");
  }
  if (!naoConfirmadas.isEmpty()) FPMsg = QStringLiteral("Nota(s) não confirmadas:\r\n") + naoConfirmadas;
  if (!protocolos.empty()) {
    FChaveNFe = protocolos.front().chDFe;
    FProtocolo = protocolos.front().nProt;
    // From here FcStat is the first document's status and no longer the batch's 104, so Executar
    // must test for 104 before calling this method.
    FcStat = protocolos.front().cStat;
  }
  if (!falha.isEmpty()) {
    // GerarException may return when a log handler takes the message, hence the explicit false
    // after it.
    GerarException(falha);
    return false;
  }
  // One confirmed document is enough for true; a caller that needs all of them confirmed has to
  // look at each document or at FPMsg.
  return algumaConfirmada;
}

QString TNFeRetRecepcao::GerarMsgLog() {
  const TRetConsReciDFe& r = *FNFeRetorno;
  // Takes the values from the answer itself, so the batch's own status is logged even after FcStat
  // was given the first protocol's.
  return QStringLiteral(
             "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\nStatus Código: %5 "
             "\r\nStatus Descrição: %6 \r\nUF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
      .arg(r.versao, dfe::TipoAmbienteToStr(r.tpAmb), r.verAplic, r.nRec, QString::number(r.cStat), r.xMotivo,
           dfe::CodigoUFToSiglaUF(r.cUF), QString::number(r.cMsg), r.xMsg);
}

QString TNFeRetRecepcao::GerarPrefixoArquivo() { return Recibo(); }

TNFeRecibo::TNFeRecibo(TVUVeNFe& AOwner, TNotasFiscais& ANotasFiscais) : TNFeConsultaRecibo(AOwner, ANotasFiscais) {
  TNFeRecibo::Clear();
}

// Unlike TNFeRetRecepcao::Clear it does not reset procNFe: this class only reports on a receipt
// and leaves the documents as they are.
void TNFeRecibo::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeRecibo;
  FPLayout = LayNfeRetRecepcao;
  LimparResultados();
  FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

bool TNFeRecibo::TratarResposta() {
  LerResposta();
  // Here true does mean that the batch is finished. The protocols stay in FNFeRetorno and are not
  // joined to the documents.
  return FcStat == 104;
}

QString TNFeRecibo::GerarMsgLog() {
  const TRetConsReciDFe& r = *FNFeRetorno;
  return QStringLiteral(
             "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\nStatus Código: %5 "
             "\r\nStatus Descrição: %6 \r\nUF: %7 \r\n")
      .arg(r.versao, dfe::TipoAmbienteToStr(r.tpAmb), r.verAplic, r.nRec, QString::number(r.cStat), r.xMotivo,
           dfe::CodigoUFToSiglaUF(r.cUF));
}

// ------------------------------------------------------------------ TNFeEnvioWebService

TNFeEnvioWebService::TNFeEnvioWebService(TVUVeNFe& AOwner) : TNFeWebService(AOwner) {
  TNFeEnvioWebService::Clear();
}

void TNFeEnvioWebService::Clear() {
  TNFeWebService::Clear();
  FPStatus = stEnvioWebService;
  FVersao.clear();
}

// Address, action and text come from the caller through URLEnvio, SoapActionEnvio and XMLEnvio,
// which must be set before the call; no lookup is made.
void TNFeEnvioWebService::DefinirURL() { FPURL = URLEnvio; }

void TNFeEnvioWebService::DefinirServicoEAction() {
  FPSoapAction = SoapActionEnvio;
  FPServico = FPSoapAction;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
  dfe::TLeitor l;
  l.Arquivo = XMLEnvio;
  // The attribute is looked up in the group text, so the whole message is made the group. The
  // version found is what GerarVersaoDadosSoap writes later.
  l.Grupo = XMLEnvio;
  FVersao = l.rAtributo(QStringLiteral("versao"));
  FPDadosMsg = XMLEnvio;
}

bool TNFeEnvioWebService::TratarResposta() {
  // Hands over the content of the SOAP body unread. No status is examined, so true says that an
  // answer came, not that the service accepted the request.
  FPRetWS = dfe::SepararDados(FPRetornoWS, QStringLiteral("soap:Body"));
  VerificarSemResposta();
  return true;
}

// The exception's own text is not used; the message names FPServico, which in this class equals
// the SOAP action.
QString TNFeEnvioWebService::GerarMsgErro(const std::exception&) {
  return QStringLiteral("WebService: ") + FPServico + QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}

// Depends on DefinirDadosMsg having run, because Clear empties FVersao.
QString TNFeEnvioWebService::GerarVersaoDadosSoap() {
  return QStringLiteral("<versaoDados>") + FVersao + QStringLiteral("</versaoDados>");
}

}  // namespace vvnNFe
