#include "fiscal/nfe/NFeEnvEvento.h"

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Diviveviri.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

const QString kNsAssinatura = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

QString Barra(const QString& pasta) {
  return pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')) ? pasta : pasta + QLatin1Char('/');
}

// The text without its XML declaration (the first one) and that declaration.
QString SepararDeclaracao(QString& texto) {
  if (!texto.startsWith(QLatin1String("<?xml"))) return QString();
  const qsizetype fim = texto.indexOf(QLatin1String("?>"));
  if (fim < 0) return QString();
  const QString declaracao = texto.left(fim + 2);
  texto.remove(0, fim + 2);
  return declaracao;
}

// The types whose events go to the national environment rather than to the
// key's authoriser.
bool VaiAoAmbienteNacional(dfe::TvvnTpEvento t) {
  switch (t) {
    case dfe::teCCe:
    case dfe::teCancelamento:
    case dfe::teCancSubst:
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2:
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2: return false;
    default: return true;
  }
}

bool VaiAoSVRS(dfe::TvvnTpEvento t) {
  return t == dfe::teInsucessoEntregaNFe || t == dfe::teCancInsucessoEntregaNFe || t == dfe::teConcFinanceira ||
         t == dfe::teCancConcFinanceira;
}

bool Registrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

}  // namespace

bool CopiarDetalhesEvento(dfe::TvvnTpEvento tipo, const TDetEvento& de, TDetEvento& para, TSchemaNFe& schema) {
  auto autor = [&] {
    para.cOrgaoAutor = de.cOrgaoAutor;
    para.tpAutor = de.tpAutor;
    para.verAplic = de.verAplic;
  };
  switch (tipo) {
    case dfe::teCCe:
      para.xCorrecao = de.xCorrecao;
      para.setxCondUso(de.xCondUso());
      schema = schEnvCCe;
      return true;
    case dfe::teCancelamento:
      para.nProt = de.nProt;
      para.xJust = de.xJust;
      schema = schcancNFe;
      return true;
    case dfe::teManifDestConfirmacao: schema = schManifDestConfirmacao; return true;
    case dfe::teManifDestCiencia: schema = schManifDestCiencia; return true;
    case dfe::teManifDestDesconhecimento: schema = schManifDestDesconhecimento; return true;
    case dfe::teManifDestOperNaoRealizada:
      para.xJust = de.xJust;
      schema = schManifDestOperNaoRealizada;
      return true;
    case dfe::teEPECNFe:
      autor();
      para.dhEmi = de.dhEmi;
      para.tpNF = de.tpNF;
      para.IE = de.IE;
      para.dest = de.dest;
      para.vNF = de.vNF;
      para.vICMS = de.vICMS;
      para.vST = de.vST;
      schema = schEnvEPEC;
      return true;
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2:
      para.nProt = de.nProt;
      for (const auto& item : de.itemPedido) {
        auto& novo = para.itemPedido.New();
        novo.numItem = item.numItem;
        novo.qtdeItem = item.qtdeItem;
      }
      schema = tipo == dfe::tePedProrrog1 ? schPedProrrog1 : schPedProrrog2;
      return true;
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2:
      para.idPedidoCancelado = de.idPedidoCancelado;
      para.nProt = de.nProt;
      schema = tipo == dfe::teCanPedProrrog1 ? schCanPedProrrog1 : schCanPedProrrog2;
      return true;
    case dfe::teCancSubst:
      autor();
      para.nProt = de.nProt;
      para.xJust = de.xJust;
      para.chNFeRef = de.chNFeRef;
      schema = schCancSubst;
      return true;
    case dfe::teComprEntregaNFe:
      autor();
      para.dhEntrega = de.dhEntrega;
      para.nDoc = de.nDoc;
      para.xNome = de.xNome;
      para.latGPS = de.latGPS;
      para.longGPS = de.longGPS;
      para.hashComprovante = de.hashComprovante;
      para.dhHashComprovante = de.dhHashComprovante;
      schema = schCompEntrega;
      return true;
    case dfe::teCancComprEntregaNFe:
      autor();
      para.nProtEvento = de.nProtEvento;
      schema = schCancCompEntrega;
      return true;
    case dfe::teAtorInteressadoNFe:
      autor();
      for (const auto& a : de.autXML) para.autXML.New().CNPJCPF = a.CNPJCPF;
      para.tpAutorizacao = de.tpAutorizacao;
      para.setxCondUso(de.xCondUso());
      schema = schAtorInteressadoNFe;
      return true;
    case dfe::teInsucessoEntregaNFe:
      para.cOrgaoAutor = de.cOrgaoAutor;
      para.verAplic = de.verAplic;
      para.dhTentativaEntrega = de.dhTentativaEntrega;
      para.nTentativa = de.nTentativa;
      para.tpMotivo = de.tpMotivo;
      para.xJustMotivo = de.xJustMotivo;
      para.latGPS = de.latGPS;
      para.longGPS = de.longGPS;
      para.hashTentativaEntrega = de.hashTentativaEntrega;
      para.dhHashTentativaEntrega = de.dhHashTentativaEntrega;
      para.UF = de.UF;
      schema = schInsucessoEntregaNFe;
      return true;
    case dfe::teCancInsucessoEntregaNFe:
      para.cOrgaoAutor = de.cOrgaoAutor;
      para.verAplic = de.verAplic;
      para.nProtEvento = de.nProtEvento;
      schema = schCancInsucessoEntregaNFe;
      return true;
    case dfe::teConcFinanceira:
      para.verAplic = de.verAplic;
      for (const auto& p : de.detPag) para.detPag.New() = p;
      schema = schConcFinanceira;
      return true;
    case dfe::teCancConcFinanceira:
      para.verAplic = de.verAplic;
      para.nProtEvento = de.nProtEvento;
      schema = schCancConcFinanceira;
      return true;
    default: return false;
  }
}

std::vector<int> ResultadosDosEventos(const TInfEventoCollection& eventos, const TRetInfEventoCollection& resultados) {
  std::vector<int> r(static_cast<size_t>(eventos.Count()), -1);
  std::vector<bool> usado(static_cast<size_t>(resultados.Count()), false);
  for (int i = 0; i < eventos.Count(); ++i) {
    const TInfEvento& ev = eventos.Items(i).InfEvento;
    for (int j = 0; j < resultados.Count(); ++j) {
      const TRetInfEvento& res = resultados.Items(j).RetInfEvento;
      if (usado[static_cast<size_t>(j)] || res.chNFe != ev.chNFe) continue;
      // A result that names its type and sequence belongs to that event only.
      if (res.tpEvento != dfe::teNaoMapeado && res.tpEvento != ev.tpEvento) continue;
      if (res.nSeqEvento != 0 && res.nSeqEvento != ev.nSeqEvento) continue;
      usado[static_cast<size_t>(j)] = true;
      r[static_cast<size_t>(i)] = j;
      break;
    }
  }
  return r;
}

TNFeEnvEvento::TNFeEnvEvento(TVUVeNFe& AOwner, TEventoNFe& AEvento, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FEvento(AEvento), FNotasFiscais(ANotasFiscais) {
  TNFeEnvEvento::Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

void TNFeEnvEvento::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeEvento;
  FPLayout = LayNFeEvento;
  FPArqEnv = QStringLiteral("ped-eve");
  FPArqResp = QStringLiteral("eve");
  FcStat = 0;
  FxMotivo.clear();
  FCNPJ.clear();
  FIE.clear();
  FTpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL() {
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  FPLayout = LayNFeEvento;
  double versao = VersaoDFToDbl(conf.Geral().VersaoDF());
  QString chave;
  dfe::TvvnTpEvento tipo = dfe::teNaoMapeado;
  if (FEvento.Evento().Count() > 0) {
    const TInfEvento& primeiro = FEvento.Evento().Items(0).InfEvento;
    FCNPJ = primeiro.CNPJ;
    FTpAmb = primeiro.tpAmb;
    FIE = primeiro.detEvento.IE;
    chave = primeiro.chNFe;
    tipo = primeiro.tpEvento;
  }
  const QString prefixo = ModeloDFToPrefixo(ModeloDaChave(chave));
  QString secao;
  if (conf.Geral().FormaEmissao == dfe::teSVCAN)
    secao = QStringLiteral("SVC-AN");
  else if (conf.Geral().FormaEmissao == dfe::teSVCRS)
    secao = QStringLiteral("SVC-RS");
  else
    secao = dfe::CodigoUFToSiglaUF(dfe::ExtrairUFChaveAcesso(chave));

  if (tipo == dfe::teEPECNFe && conf.WebServices().UFCodigo() == 35 && conf.Geral().ModeloDF() == moNFCe) {
    FPLayout = LayNFCeEPEC;
  } else if (VaiAoAmbienteNacional(tipo)) {
    FPLayout = LayNFeEventoAN;
    secao = QStringLiteral("AN");
    if (VaiAoSVRS(tipo)) {
      FPLayout = LayNFeEvento;
      secao = QStringLiteral("SVRS");
    }
  }

  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  NFe().dfe::TVUVeDFe::LerServicoDeParams(prefixo, secao, FTpAmb, LayOutToServico(FPLayout), versao, FPURL,
                                          FPServico, FPSoapAction);
  FPVersaoServico = QString::number(versao, 'f', 2);
}

void TNFeEnvEvento::DefinirServicoEAction() {
  const QString n = UrlWsdl();
  if (ConfiguracoesNFe().Geral().VersaoDF() < ve400) {
    FPServico = n + QStringLiteral("RecepcaoEvento");
    FPSoapAction = FPServico;
    return;
  }
  if (FPServico.isEmpty()) FPServico = n + QStringLiteral("NFeRecepcaoEvento4");
  if (FPSoapAction.isEmpty()) FPSoapAction = FPServico + QStringLiteral("/nfeRecepcaoEvento");
}

void TNFeEnvEvento::DefinirDadosMsg() {
  TEventoNFe lote;
  lote.idLote = idLote;
  lote.Versao = FPVersaoServico;
  lote.TimeZoneConf = ConfiguracoesNFe().WebServices().TimeZoneConf();
  TSchemaNFe schemaEvento = schErro;
  bool temSchema = false;
  for (const TInfEventoCollectionItem& item : FEvento.Evento()) {
    const TInfEvento& de = item.InfEvento;
    TInfEvento& para = lote.Evento().New().InfEvento;
    para.tpAmb = FTpAmb;
    para.CNPJ = de.CNPJ;
    para.chNFe = de.chNFe;
    para.dhEvento = de.dhEvento;
    para.tpEvento = de.tpEvento;
    para.nSeqEvento = de.nSeqEvento;
    para.versaoEvento = de.versaoEvento;
    para.setcOrgao(de.cOrgao());
    TSchemaNFe s = schErro;
    if (CopiarDetalhesEvento(de.tpEvento, de.detEvento, para.detEvento, s)) {
      schemaEvento = s;
      temSchema = true;
    }
  }
  lote.GerarXml();
  const QString mensagem = lote.XmlEnvio;

  const qsizetype inicio = mensagem.indexOf(QLatin1String("<evento "));
  const QString cabecalho = inicio < 0 ? mensagem.left(mensagem.lastIndexOf(QLatin1String("</envEvento>")))
                                       : mensagem.left(inicio);
  QString eventos;
  if (inicio >= 0) {
    eventos = mensagem.mid(inicio);
    const qsizetype fim = eventos.lastIndexOf(QLatin1String("</envEvento>"));
    if (fim >= 0) eventos.truncate(fim);
  }

  // Each event is signed on its own; the signed texts are joined exactly as
  // they came back, so every signature still holds in the message.
  QString assinados, declaracao;
  const QString fecha = QStringLiteral("</evento>");
  while (!eventos.isEmpty()) {
    const qsizetype fim = eventos.indexOf(fecha);
    const QString um = fim < 0 ? eventos : eventos.left(fim + fecha.size());
    eventos.remove(0, um.size());
    const QString falha = QStringLiteral("Falha ao assinar o Envio de Evento ");
    FPDadosMsg.clear();
    AssinarXML(um, QStringLiteral("evento"), QStringLiteral("infEvento"), falha);
    // A log handler that took the failure leaves no signed text: nothing
    // half-signed may go out.
    if (FPDadosMsg.isEmpty()) throw EVUVeNFeException(falha.trimmed());
    QString assinado = FPDadosMsg;
    const QString d = SepararDeclaracao(assinado);
    if (declaracao.isEmpty()) declaracao = d;
    assinados += assinado;
  }
  FPDadosMsg = declaracao + cabecalho + assinados + QStringLiteral("</envEvento>");

  const double versao = FPVersaoServico.toDouble();
  QString erro;
  const QString arquivoSchema = NFe().GerarNomeArqSchema(FPLayout, versao);
  const bool valido = temSchema && !arquivoSchema.isEmpty() && NFe().SSL().Validar(FPDadosMsg, arquivoSchema, erro);
  if (!valido) {
    if (erro.isEmpty() && !temSchema) erro = QStringLiteral("Schema do Evento não foi definido");
    throw EVUVeNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") + erro);
  }

  const QString arquivoEvento = NFe().GerarNomeArqSchemaEvento(schemaEvento, versao);
  dfe::TLeitor leitor;
  leitor.Arquivo = mensagem;
  for (int i = 1; i <= lote.Evento().Count(); ++i) {
    const QString det = leitor.rExtrai(1, QStringLiteral("detEvento"), QString(), i);
    const qsizetype abre = det.indexOf(QLatin1Char('>'));
    const qsizetype fechaDet = det.lastIndexOf(QLatin1String("</detEvento>"));
    const QString conteudo = abre < 0 || fechaDet < abre ? QString() : det.mid(abre + 1, fechaDet - abre - 1);
    const QString envolto = QStringLiteral("<detEvento versao=\"") + FPVersaoServico + QStringLiteral("\" xmlns=\"") +
                            kNamespaceNFe + QStringLiteral("\">") + conteudo + QStringLiteral("</detEvento>");
    erro.clear();
    if (!NFe().SSL().Validar(envolto, arquivoEvento, erro))
      throw EVUVeNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + erro);
  }

  for (int i = 0; i < FEvento.Evento().Count() && i < lote.Evento().Count(); ++i)
    FEvento.Evento().Items(i).InfEvento.id = lote.Evento().Items(i).InfEvento.id;
}

void TNFeEnvEvento::DefinirParamsDiviveviri() {
  TNFeWebService::DefinirParamsDiviveviri();
  dfe::TVUVeDiviveviri* d = NFe().Diviveviri();
  if (!d) return;
  if (FEvento.Evento().Count() > 0 && FEvento.Evento().Items(0).InfEvento.tpEvento == dfe::teCancelamento &&
      FNotasFiscais.Count() > 0) {
    const TNFe& nfe = FNotasFiscais.Items(0).NFe();
    d->AdicionarParametro(QStringLiteral("versaoDados"), QString::number(nfe.infNFe.Versao, 'f', 2));
    d->AdicionarParametro(QStringLiteral("NumeroNFCe"), txt::ApenasDigitos(nfe.infNFe.ID));
    d->AdicionarParametro(QStringLiteral("DataHoraNFCeGerado"), nfe.Ide.dEmi.Formatar(QStringLiteral("yyyyMMddHHmmss")));
    d->AdicionarParametro(QStringLiteral("ValorNFCe"), nfe.Total.ICMSTot.vNF.Texto(2));
  }
  d->SetNomeMetodo(QStringLiteral("RecepcaoEvento"), ConfiguracoesNFe().WebServices().Ambiente == dfe::taHomologacao);
}

bool TNFeEnvEvento::TratarResposta() {
  FEvento.idLote = idLote;
  FPRetWS.clear();
  for (const char* nome : {"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"}) {
    FPRetWS = dfe::SepararDados(FPRetornoWS, QString::fromLatin1(nome));
    if (!FPRetWS.isEmpty()) break;
  }
  VerificarSemResposta();
  FEventoRetorno->XmlRetorno = FPRetWS;
  FEventoRetorno->LerXml();
  FcStat = FEventoRetorno->cStat;
  FxMotivo = FEventoRetorno->xMotivo;
  FTpAmb = FEventoRetorno->tpAmb;
  FPMsg = FxMotivo;
  if (FcStat != 128) return false;

  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  TInfEventoCollection& eventos = FEvento.Evento();
  TRetInfEventoCollection& resultados = FEventoRetorno->retEvento;
  const std::vector<int> par = ResultadosDosEventos(eventos, resultados);
  for (int i = 0; i < eventos.Count(); ++i) {
    const int j = par[static_cast<size_t>(i)];
    if (j < 0) continue;
    TInfEventoCollectionItem& evento = eventos.Items(i);
    TRetInfEvento& resultado = resultados.Items(j).RetInfEvento;
    TRetInfEvento& ret = evento.RetInfEvento;
    ret.tpAmb = resultado.tpAmb;
    ret.nProt = resultado.nProt;
    ret.dhRegEvento = resultado.dhRegEvento;
    ret.cStat = resultado.cStat;
    ret.xMotivo = resultado.xMotivo;

    QByteArray texto;
    if (Registrado(resultado.cStat)) {
      // Kept as built: the pieces are XML already, so decoding their
      // entities would break a text holding "&amp;".
      QString proc = TextoProcEvento(i + 1, j + 1);
      if (!proc.left(50).contains(QLatin1String("encoding=\"utf-8\""), Qt::CaseInsensitive))
        proc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + proc;
      texto = proc.toUtf8();
      if (conf.Arquivos().Salvar) {
        const QString pasta = Barra(conf.Arquivos().GetPathEvento(eventos.Items(0).InfEvento.tpEvento,
                                                                  evento.InfEvento.CNPJ, evento.InfEvento.detEvento.IE,
                                                                  dfe::DataHora::DeQDateTime(app::agora())));
        const QString nome = pasta + txt::ApenasDigitos(evento.InfEvento.id) + QStringLiteral("-procEventoNFe.xml");
        NFe().Gravar(nome, texto, QString(), true);
        resultado.NomeArquivo = nome;
        ret.NomeArquivo = nome;
      }
    }
    resultado.XML = texto;
    ret.XML = texto;
  }
  return true;
}

QString TNFeEnvEvento::TextoProcEvento(int n, int m) {
  const QString v = NFe().LerVersaoDeParams(LayNFeEvento);
  dfe::TLeitor pedido;
  pedido.Arquivo = FPDadosMsg;
  dfe::TLeitor resposta;
  resposta.Arquivo = FPRetWS;
  const QString evento = pedido.rExtrai(1, QStringLiteral("evento"), QString(), n);
  dfe::TLeitor um;
  um.Arquivo = evento;
  auto peca = [&um](const char* tag) { return um.rExtrai(1, QString::fromLatin1(tag)); };
  return QStringLiteral("<procEventoNFe versao=\"") + v + QStringLiteral("\" xmlns=\"") + kNamespaceNFe +
         QStringLiteral("\"><evento versao=\"") + v + QStringLiteral("\">") + peca("infEvento") +
         QStringLiteral("<Signature xmlns=\"") + kNsAssinatura + QStringLiteral("\">") + peca("SignedInfo") +
         peca("SignatureValue") + peca("KeyInfo") + QStringLiteral("</Signature></evento><retEvento versao=\"") + v +
         QStringLiteral("\">") + resposta.rExtrai(1, QStringLiteral("infEvento"), QString(), m) +
         QStringLiteral("</retEvento></procEventoNFe>");
}

QString TNFeEnvEvento::GerarMsgLog() {
  const TRetEventoNFe& r = *FEventoRetorno;
  QString s = LinhaLog("Versão Layout", r.versao) + LinhaLog("Ambiente", dfe::TipoAmbienteToStr(r.tpAmb)) +
              LinhaLog("Versão Aplicativo", r.verAplic) + LinhaLog("Status Código", QString::number(r.cStat)) +
              LinhaLog("Status Descrição", r.xMotivo);
  if (r.retEvento.Count() > 0) {
    const dfe::DataHora d = r.retEvento.Items(0).RetInfEvento.dhRegEvento;
    s += LinhaLog("Recebimento", d.EhZero() ? QString() : d.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  }
  return s;
}

QString TNFeEnvEvento::GerarPrefixoArquivo() { return QString::number(idLote); }

}  // namespace vvnNFe
