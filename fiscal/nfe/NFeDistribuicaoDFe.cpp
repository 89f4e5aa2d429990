#include "fiscal/nfe/NFeDistribuicaoDFe.h"

#include <QDir>
#include <QFileInfo>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

// The digits of an identifier of the answer, at most `largura` of them: a
// name made of them cannot leave its folder whatever the answer held.
QString Digitos(const QString& texto, int largura) { return txt::ApenasDigitos(texto).left(largura); }

bool EhEvento(dfe::TSchemaDFe s) { return s == dfe::schresEvento || s == dfe::schprocEventoNFe; }
bool EhNFe(dfe::TSchemaDFe s) { return s == dfe::schresNFe || s == dfe::schprocNFe; }

// Whether `caminho` lies inside `base` (both made absolute and clean).
bool Dentro(const QString& base, const QString& caminho) {
  const QString b = QDir::cleanPath(QDir(base).absolutePath());
  const QString c = QDir::cleanPath(QDir(caminho).absolutePath());
  return c == b || c.startsWith(b + QLatin1Char('/'));
}

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TVUVeNFe& AOwner) : TNFeWebService(AOwner) { TDistribuicaoDFe::Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  TNFeWebService::Clear();
  FPStatus = stDistDFeInt;
  FPLayout = LayDistDFeInt;
  FPArqEnv = QStringLiteral("con-dist-dfe");
  FPArqResp = QStringLiteral("dist-dfe");
  FPBodyElement = QStringLiteral("nfeDistDFeInteresse");
  FPHeaderElement.clear();
  FNomeArq.clear();
  FListaArqs.clear();
  FretDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
}

void TDistribuicaoDFe::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  double versao = VersaoDFToDbl(conf.Geral().VersaoDF());
  NFe().dfe::TVUVeDFe::LerServicoDeParams(ModeloDFToPrefixo(ModeloDaChave(chNFe)), QStringLiteral("AN"),
                                          conf.WebServices().Ambiente, LayOutToServico(LayDistDFeInt), versao, FPURL);
  FPVersaoServico = QString::number(versao, 'f', 2);
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  FPServico = UrlWsdl() + QStringLiteral("NFeDistribuicaoDFe");
  FPSoapAction = FPServico + QStringLiteral("/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt dist(FPVersaoServico, QStringLiteral("xmlns=\"") + NFe().GetNameSpaceURI() + QLatin1Char('"'),
                   QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
  dist.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  dist.cUFAutor = cUFAutor;
  dist.CNPJCPF = CNPJCPF;
  dist.ultNSU = ultNSU.trimmed();
  dist.NSU = NSU.trimmed();
  dist.Chave = chNFe.trimmed();
  AjustarOpcoes(dist.Gerador.Opcoes);
  dist.GerarXML();
  FPDadosMsg = dist.Gerador.ArquivoFormatoXML;
}

QString TDistribuicaoDFe::NomeDoDocumento(const TdocZipCollectionItem& item) {
  QString id;
  const char* sufixo = "";
  switch (item.schema) {
    case dfe::schresNFe:
      id = Digitos(item.resDFe.chDFe, 44);
      sufixo = "-resNFe.xml";
      break;
    case dfe::schresEvento: {
      const QString chave = Digitos(item.resEvento.chDFe, 44);
      if (chave.isEmpty()) return QString();
      id = Digitos(dfe::TpEventoToStr(item.resEvento.tpEvento), 6) + chave +
           QString::number(item.resEvento.nSeqEvento).rightJustified(2, QLatin1Char('0'));
      id = txt::ApenasDigitos(id);
      sufixo = "-resEventoNFe.xml";
      break;
    }
    case dfe::schprocNFe:
      id = Digitos(item.resDFe.chDFe, 44);
      sufixo = "-nfe.xml";
      break;
    case dfe::schprocEventoNFe:
      id = Digitos(item.procEvento.Id, 52);
      sufixo = "-procEventoNFe.xml";
      break;
    default:
      return QString();
  }
  // Without its identifier a document has no name of its own.
  if (id.isEmpty()) return QString();
  return id + QString::fromLatin1(sufixo);
}

QString TDistribuicaoDFe::PastaDoDocumento(const TdocZipCollectionItem& item) {
  TArquivosConfNFe& arq = ConfiguracoesNFe().Arquivos();
  dfe::DataHora data;
  if (arq.EmissaoPathNFe) {
    data = item.resDFe.dhEmi;
    if (data.EhZero()) data = item.resEvento.dhEvento;
    if (data.EhZero()) data = item.procEvento.dhEvento;
  }
  switch (item.schema) {
    case dfe::schresNFe:
    case dfe::schprocNFe:
      return arq.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE, data);
    case dfe::schresEvento:
      return arq.GetPathDownloadEvento(item.resEvento.tpEvento, item.resDFe.xNome, item.resEvento.CNPJCPF,
                                       item.resDFe.IE, data);
    case dfe::schprocEventoNFe:
      return arq.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome, item.procEvento.CNPJ,
                                       item.resDFe.IE, data);
    default:
      return QString();
  }
}

bool TDistribuicaoDFe::TratarResposta() {
  for (const char* nome : {"nfeDistDFeInteresseResult", "nfeResultMsg"}) {
    FPRetWS = dfe::SepararDados(FPRetornoWS, QString::fromLatin1(nome)).trimmed();
    if (!FPRetWS.isEmpty()) break;
  }
  VerificarSemResposta();

  TArquivosConfNFe& arq = ConfiguracoesNFe().Arquivos();
  TRetDistDFeInt& ret = *FretDistDFeInt;
  ret.TamanhoMaximoDocumento = arq.TamanhoMaximoDocumentoDownload;
  ret.Leitor.Arquivo = FPRetWS;
  ret.LerXml();

  for (int i = 0; i < ret.docZip().Count(); ++i) {
    TdocZipCollectionItem& item = ret.docZip()[i];
    if (item.XML.isEmpty()) continue;
    FNomeArq = NomeDoDocumento(item);
    if (FNomeArq.isEmpty()) {
      item.NomeArq.clear();
      continue;
    }
    const QString pasta = PastaDoDocumento(item);
    item.NomeArq = QDir(pasta).filePath(FNomeArq);
    FListaArqs.append(item.NomeArq);
    if (!arq.Salvar) continue;
    if (EhEvento(item.schema) && !arq.SalvarEvento) continue;
    if (!EhNFe(item.schema) && !EhEvento(item.schema)) continue;
    // The folders are made of settings and filtered texts only; a folder
    // outside the download folder would be a fault, never written to.
    if (!Dentro(arq.DownloadDFe().PathDownload, QFileInfo(item.NomeArq).path()))
      throw EVUVeNFeException(QStringLiteral("Pasta de download inválida: ") + item.NomeArq);
    NFe().Gravar(item.NomeArq, item.XML);
  }

  FPMsg = ret.xMotivo;
  return ret.cStat == 137 || ret.cStat == 138;
}

QString TDistribuicaoDFe::GerarMsgLog() {
  const TRetDistDFeInt& r = *FretDistDFeInt;
  return LinhaLog("Versão Layout", r.versao) + LinhaLog("Ambiente", dfe::TipoAmbienteToStr(r.tpAmb)) +
         LinhaLog("Versão Aplicativo", r.verAplic) + LinhaLog("Status Código", QString::number(r.cStat)) +
         LinhaLog("Status Descrição", r.xMotivo) + LinhaLog("Resposta", DataHoraLog(r.dhResp)) +
         LinhaLog("Último NSU", r.ultNSU) + LinhaLog("Máximo NSU", r.maxNSU);
}

QString TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
  return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

}  // namespace vvnNFe
