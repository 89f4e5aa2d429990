/*
 * Prepares the component that issues the A4 NF-e, with its DANFE printout, from the settings of
 * the terminal. The constructor fixes the layout values and links component and printout.
 * ConfiguraVUVENFE then applies folders, certificate, web services and file options, and checks
 * the certificate's expiry. Unusable settings are raised as exceptions inside and become one
 * warning and a false result at ConfiguraVUVENFE, while trouble in the expiry check does not stop
 * the set-up.
 */
#include "fiscal/emission/NFeSaida.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>
#include <exception>

#include "fiscal/emission/NFCe.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"

namespace {

QString texto(const char* chave) { return LerConfiguracaoTexto(QLatin1String(chave), QString(), QString()); }
int inteiro(const char* chave, int padrao) { return LerConfiguracaoInteiro(QLatin1String(chave), QString(), padrao); }
bool booleano(const char* chave) { return LerConfiguracaoBoolean(QLatin1String(chave), QString(), false); }

// An index of the settings screen as the enumeration value of that position;
// one outside the enumeration is refused like any other unusable setting.
template <class E>
E ordinal(const char* chave, E padrao, E ultimo) {
  // Both ends are allowed: with ultimo at position 3, the values 0 to 3 pass and -1 or 4 are
  // refused. The bound is only right when the enumeration runs from 0 without gaps.
  const int v = inteiro(chave, static_cast<int>(padrao));
  if (v < 0 || v > static_cast<int>(ultimo))
    throw std::invalid_argument(
        QStringLiteral("O valor %1 de %2 não é uma opção válida").arg(v).arg(QLatin1String(chave)).toStdString());
  return static_cast<E>(v);
}

}  // namespace

// The folder is resolved through the application's paths and ends in a slash, so a file name can
// be appended directly.
QString PastaNFe(const QString& subpasta) {
  QString p = app::resolve(QStringLiteral("NFe\\") + subpasta);
  if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
  return p;
}

QString TNFeSaida::MensagemFalhaConfiguracao(const QString& detalhe) {
  return QStringLiteral("Erro ao carregar parâmetros da NFE! Verifique as configurações! Detalhes do erro:") +
         QLatin1Char('\n') + detalhe;
}

TNFeSaida::TNFeSaida()
    : FNFe(dfe::Criar<vvnNFe::TVUVeNFe>()), FDANFe(std::make_unique<vvnLayouts::TVUVeNFeDANFeRL>()) {
  // What the form keeps with its layout and the set-up leaves alone.
  vvnLayouts::TVUVeNFeDANFeRL& d = *FDANFe;
  d.MargemInferior = 0.7;
  d.MargemSuperior = 0.7;
  d.MargemEsquerda = 0.7;
  d.MargemDireita = 0.7;
  d.ExpandeLogoMarcaConfig()->Esticar = true;
  d.CasasDecimais()->setqCom(2);
  d.CasasDecimais()->setvUnCom(2);
  d.CasasDecimais()->setAliquota(2);
  d.CasasDecimais()->setMaskqCom(QStringLiteral(",0.00"));
  d.CasasDecimais()->setMaskvUnCom(QStringLiteral(",0.00"));
  d.ExibeCampoFatura = false;
  FNFe->Configuracoes().WebServices().QuebradeLinha = QStringLiteral("|");
  FNFe->Configuracoes().RespTec().setIdCSRT(0);
  // The component gets a plain pointer while FDANFe keeps the ownership, which is why the
  // destructor has to undo this link before the printout is destroyed.
  FNFe->setDANFE(&d);
}

TNFeSaida::~TNFeSaida() {
  // The printout goes first; the link is weak on both sides.
  if (FNFe) FNFe->setDANFE(nullptr);
  FDANFe.reset();
}

// False means that the settings could not be applied and the user has been told. True does not
// vouch for the certificate: an expired one only produces a warning.
bool TNFeSaida::ConfiguraVUVENFE() {
  try {
    AplicarConfiguracao();
  } catch (const std::exception& e) {
    ui::Aviso(MensagemFalhaConfiguracao(QString::fromUtf8(e.what())));
    return false;
  }
  try {
    VerificarValidadeCertificado();
  } catch (...) {
    // A certificate that cannot be read is reported by the first send.
  }
  return true;
}

// Stops at the first setting it cannot use, and whatever was applied before that point stays
// applied. After a failure the whole set-up has to be run again before the component is used.
void TNFeSaida::AplicarConfiguracao() {
  vvnNFe::TConfiguracoesNFe& conf = FNFe->Configuracoes();

  // 1. Folders. The schemas come with the program; the others are made here.
  const QString pathSchemas = PastaNFe(QStringLiteral("Schemas"));
  const QString pathVenda = PastaNFe(QStringLiteral("NFeVenda"));
  const QString pathInutilizacao = PastaNFe(QStringLiteral("NFeInutilizacao"));
  const QString pathEvento = PastaNFe(QStringLiteral("NFeEvento"));
  const QString pathLogs = PastaNFe(QStringLiteral("NFeLogs"));
  // These three are members because they are needed after the set-up, while the other folders are
  // only handed to the component below.
  path_cancelamento = PastaNFe(QStringLiteral("NFeCancelamento"));
  path_correcao = PastaNFe(QStringLiteral("NFeCorrecao"));
  path_pdf = PastaNFe(QStringLiteral("PDF"));
  // A folder that cannot be made is reported with the set-up's own warning.
  for (const QString& p : {pathVenda, pathInutilizacao, pathEvento, pathLogs, path_cancelamento, path_correcao, path_pdf})
    if (!QDir().mkpath(p) || !QFileInfo(p).isDir())
      throw std::runtime_error(QStringLiteral("Diretório \"%1\" não pôde ser criado.").arg(p).toStdString());

  // 2. The A4 DANFE.
  vvnLayouts::TVUVeNFeDANFeRL& d = *FDANFe;
  d.SetTipoDANFE(ordinal("CBNFETIPODANFE", dfe::tiSemGeracao, dfe::tiMsgEletronica));
  d.MostraPreview = true;
  d.Site = Projeto.sSiteDevSistema;
  d.Sistema = Projeto.sInfoDevSistema1;
  d.ImprimeTributos = vvnLayouts::trbSeparadamente;
  const QString logo = app::resolve(QStringLiteral("Imagens\\logodanfe.png"));
  // A missing logo is no error: the path is left empty instead of pointing at a file that does not
  // exist.
  d.Logo = QFileInfo(logo).isFile() ? logo : QString();
  d.setPathPDF(path_pdf);

  // 3. The certificate of this terminal's settings.
  conf.Certificados().setArquivoPFX(texto("EDNFCECAMINHOCERTIFICADO"));
  QString senha = LerSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO"));
  conf.Certificados().setSenha(senha.toUtf8());
  // toUtf8 made a separate copy for the component, so overwriting the local text does not touch
  // the password in use. The wipe has to come after that call.
  senha.fill(QChar(0));
  senha.clear();
  conf.Certificados().setNumeroSerie(texto("EDNFCENUMSERIECERTIFICADO"));

  // General settings.
  vvnNFe::TGeralConfNFe& geral = conf.Geral();
  geral.ExibirErroSchema = true;
  geral.RetirarAcentos = booleano("CKNFCERETIRARACENTOS");
  geral.setFormatoAlerta(texto("EDNFCEFORMATOALERTA"));
  // Kept in a variable because the same value goes to the component here and into iFormaEmissao at
  // the end; the two must agree.
  const dfe::TvvnTipoEmissao forma = ordinal("CBNFCEFORMAEMISSAO", dfe::teNormal, dfe::teOffLine);
  geral.FormaEmissao = forma;
  geral.setModeloDF(vvnNFe::moNFe);
  geral.setVersaoDF(ordinal("CBNFCEVERSAODF", vvnNFe::ve200, vvnNFe::ve400));
  geral.setIdCSC(texto("EDNFCEIDTOKEN"));
  QString csc = LerSegredoConfiguracao(QStringLiteral("EDNFCETOKEN"));
  geral.setCSC(csc);
  csc.fill(QChar(0));
  csc.clear();
  geral.Salvar = booleano("CKNFCESALVAR");
  geral.setSSLLib(static_cast<dfe::TSSLLib>(inteiro("CBNFCETIPOEMISSAOSSLLIB", dfe::libOpenSSL)));

  // Web services: the NFC-e's keys, TLS 1.2 and a fixed one-minute time-out.
  dfe::TWebServicesConf& ws = conf.WebServices();
  AplicarWebServicesTerminal(ws);
  AplicarAutoridadesTerminal(FNFe->SSL());
  // Set after the terminal's web service values, so that TLS 1.2 and the time-out below replace
  // whatever those brought. The protocol goes to both the SSL object and the configuration to keep
  // them the same.
  FNFe->SSL().setSSLType(dfe::LT_TLSv1_2);
  ws.setSSLType(dfe::LT_TLSv1_2);
  ws.setTimeOut(60000);

  // Files.
  AplicarArquivosTerminal(conf.Arquivos(), {pathLogs, pathSchemas, pathVenda, pathInutilizacao, pathEvento});

  // 4. What the document builder copies into tpAmb and tpEmis.
  iAmbiente = inteiro("RGNFCETIPOAMB", 0);
  iFormaEmissao = static_cast<int>(forma);
}

// Warns about an expired certificate or one close to its end. Reading the expiry date may raise an
// exception, which ConfiguraVUVENFE swallows.
void TNFeSaida::VerificarValidadeCertificado() {
  const dfe::TCertificadosConf& cert = FNFe->Configuracoes().Certificados();
  const bool arquivoComSenha = !cert.ArquivoPFX().trimmed().isEmpty() && !cert.Senha().trimmed().isEmpty();
  // A certificate counts as configured when there is a file with a password, or else a serial
  // number. Without either there is nothing to read, and the check ends silently.
  if (!arquivoComSenha && cert.NumeroSerie().trimmed().isEmpty()) return;
  const dfe::DataHora vencimento = FNFe->SSL().CertDataVenc();
  const dfe::DataHora agora = dfe::DataHora::DeQDateTime(app::agora());
  if (vencimento < agora) {
    ui::Aviso(QStringLiteral("O certificado da empresa expirou!"));
    return;
  }
  // The division drops the partial day: 10 days and 5 hours are 882000 seconds, which gives 10 and
  // a warning, while 11 full days give none. On the last day the message says 0.
  const qint64 dias = agora.SegundosAte(vencimento) / 86400;  // whole days left
  if (dias <= 10) ui::Aviso(QStringLiteral("O certificado expira em %1 dia(s)!").arg(dias));
}
