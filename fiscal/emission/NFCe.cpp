/*
 * Turns the terminal's stored settings into a ready NFC-e component and holds the helpers its
 * operations share. Constructing the component does the whole set-up; the authorisation profile,
 * when wanted, is laid over it afterwards, and an installed preparation can then adjust the
 * result. The functions for web services, authorities and files take only the part they configure,
 * so another component can use them too. The rest checks beforehand that the set-up is complete,
 * interprets status and transport codes, and files registered events by month.
 */
#include "fiscal/emission/NFCe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/VUVeWinReqResp.h"
#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "platform/app/AppPaths.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// Both the printer path and the 58 mm flag are looked up under this name, so paper width and
// printer stay matched.
const QString kImpressoraCaixa = QStringLiteral("CAIXA");

QString texto(const char* chave) { return LerConfiguracaoTexto(QLatin1String(chave), QString(), QString()); }
int inteiro(const char* chave, int padrao) { return LerConfiguracaoInteiro(QLatin1String(chave), QString(), padrao); }
bool booleano(const char* chave) { return LerConfiguracaoBoolean(QLatin1String(chave), QString(), false); }

// An ordinal of the settings screen, taken when it names a value of the
// enumeration; anything else keeps the table's default.
template <class E>
E ordinal(const char* chave, E padrao, E ultimo) {
  // Only a range test: the enumeration must count up from 0 without gaps, and ultimo must be its
  // last value.
  const int v = inteiro(chave, static_cast<int>(padrao));
  return v >= 0 && v <= static_cast<int>(ultimo) ? static_cast<E>(v) : padrao;
}

// Raises instead of falling back to a default, so a caller that allows blank must replace it
// before the call.
int inteiroDoTexto(const QString& t) {
  int v = 0;
  if (!txt::TryStrToInt(t, v))
    throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(t).toStdString());
  return v;
}

// The signing providers this platform has: what cannot sign here (none, the
// xmlsec and Capicom choices of the other platform) signs with libxml2, so
// every operation can sign whatever the screen stored. The stored value is
// left as it is.
dfe::TSSLXmlSignLib provedorAssinatura(int valor) {
  switch (valor) {
    case dfe::xsNone:
    case dfe::xsXmlSec:
    case dfe::xsMsXmlCapicom:
      return dfe::xsLibXml2;
    default:
      return static_cast<dfe::TSSLXmlSignLib>(valor);
  }
}

}  // namespace

QString PastaNFCe(const QString& subpasta) {
  QString p = app::resolve(QStringLiteral("NFCe\\") + subpasta);
  if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
  return p;
}

// "5" gives 5000, "999" gives 999000, "1000" stays 1000 and "-3" gives 0. The result is never
// negative, which the casts to unsigned in AplicarWebServicesTerminal rely on, and the product
// cannot overflow because only values below 1000 are multiplied.
int TempoNFCeMilissegundos(const QString& valor, const QString& padrao) {
  const QString t = valor.trimmed().isEmpty() ? padrao : valor;
  const int v = inteiroDoTexto(t);
  if (v < 0) return 0;  // no wait is shorter than none
  return v >= 1000 ? v : v * 1000;
}

void AplicarWebServicesTerminal(dfe::TWebServicesConf& ws) {
  ws.setUF(texto("CBNFCEUF"), QStringLiteral("\"Selecione UF de Destino\" (CBNFCEUF)"));
  // Only 1 selects homologation; a missing key or another number means production.
  ws.Ambiente = inteiro("RGNFCETIPOAMB", 0) == 1 ? dfe::taHomologacao : dfe::taProducao;
  ws.Visualizar = booleano("CKNCFEVISUALIZAR");
  ws.Salvar = booleano("CKNCFESALVARSOAP");
  ws.AjustaAguardaConsultaRet = booleano("CKNCFEAJUSTARAUT");
  ws.AguardarConsultaRet =
      static_cast<unsigned>(TempoNFCeMilissegundos(texto("EDNFCEAGUARDAR"), QStringLiteral("1000")));
  ws.setIntervaloTentativas(
      static_cast<unsigned>(TempoNFCeMilissegundos(texto("EDNFCEINTERVALO"), QStringLiteral("1000"))));
  // Blank means 5 attempts; a text that is no number raises and so ends the set-up of the
  // component.
  const QString tentativas = texto("EDNFCETENTATIVAS");
  ws.setTentativas(inteiroDoTexto(tentativas.trimmed().isEmpty() ? QStringLiteral("5") : tentativas));
  ws.setProxyHost(texto("EDNFCEPROXYHOST"));
  ws.setProxyPort(texto("EDNFCEPROXYPORTA"));
  ws.setProxyUser(texto("EDNFCEPROXYUSER"));
  QString senhaProxy = LerSegredoConfiguracao(QStringLiteral("EDNFCEPROXYSENHA"));
  ws.setProxyPass(senhaProxy);
  senhaProxy.fill(QChar(0));
  senhaProxy.clear();
}

void AplicarAutoridadesTerminal(dfe::TDFeSSL& ssl) {
  // Blank stays blank, so the test below can tell an unset folder from a given one.
  auto caminho = [](const QString& t) {
    const QString v = t.trimmed();
    return v.isEmpty() || QDir::isAbsolutePath(v) ? v : app::resolve(v);
  };
  const QString arquivo = caminho(texto("EDNFCEARQUIVOCA"));
  QString pasta = caminho(texto("EDNFCEPASTACA"));
  // The fallback applies only to an unset folder. One that is set but does not exist is passed on
  // as given, and the file setting plays no part in the choice.
  if (pasta.isEmpty()) {
    const QString padrao = app::resolve(QStringLiteral("ICP-Brasil"));
    if (QFileInfo(padrao).isDir()) pasta = padrao;
  }
  ssl.setArquivoCA(arquivo);
  ssl.setPastaCA(pasta);
}

// The constructor fills PastasTerminal by position and its five members are all QString, so
// reordering them would still compile and send files to the wrong folders.
void AplicarArquivosTerminal(vvnNFe::TArquivosConfNFe& arq, const PastasTerminal& pastas) {
  arq.Salvar = true;
  arq.setSepararPorMes(true);
  arq.AdicionarLiteral = false;
  arq.EmissaoPathNFe = true;
  arq.SalvarEvento = true;
  arq.SepararPorCNPJ = false;
  arq.SepararPorModelo = false;
  arq.setPathSalvar(pastas.logs);
  arq.setPathSchemas(pastas.schemas);
  arq.PathNFe = pastas.documentos;
  arq.PathInu = pastas.inutilizacao;
  arq.PathEvento = pastas.eventos;
}

// Has 35 characters, so it passes the minimum of 15 that the constructor tests.
QString TNFCe::JustificativaContingenciaPadrao() { return QStringLiteral("Problemas com a conexão de internet"); }

// When a step raises, the destructor body does not run; only the members and the base already
// built are undone. Nothing made here may therefore rely on ~TNFCe for its release.
TNFCe::TNFCe() : vvnNFe::TVUVeNFe(nullptr) {
  Inicializar();
  vvnNFe::TConfiguracoesNFe& conf = Configuracoes();

  // 1. Folders. The schemas come with the program; the others are made here.
  const QString pathSchemas = PastaNFCe(QStringLiteral("Schemas"));
  // This folder and the next three reach the component in step 6; the cancellation and contingency
  // folders are only kept as fields, for the operations to use.
  const QString pathVenda = PastaNFCe(QStringLiteral("NFCeVenda"));
  const QString pathInutilizacao = PastaNFCe(QStringLiteral("NFCeInutilizacao"));
  const QString pathEvento = PastaNFCe(QStringLiteral("NFCeEvento"));
  const QString pathLogs = PastaNFCe(QStringLiteral("NFCeLogs"));
  path_cancelamento = PastaNFCe(QStringLiteral("NFCeCancelamento"));
  path_contingencia = PastaNFCe(QStringLiteral("NFCeContingencia"));
  for (const QString& p : {pathVenda, pathInutilizacao, pathEvento, pathLogs, path_cancelamento, path_contingencia})
    GarantirDiretorio(p);

  // 2. The receipt printout on the cashier printer, narrower on 58 mm paper.
  FDanfeFortes = std::make_unique<vvnLayouts::TVUVeNFeDANFCeFortes>();
  vvnLayouts::TVUVeNFeDANFCeFortes& d = *FDanfeFortes;
  d.SetTipoDANFE(ordinal("CBNFCETIPODANFE", dfe::tiSemGeracao, dfe::tiMsgEletronica));
  d.Impressora = CaminhoImpressora(kImpressoraCaixa);
  d.MostraPreview = false;
  d.Site = Projeto.sSiteDevSistema;
  d.Sistema = Projeto.sInfoDevSistema1;
  d.ImprimeTributos = vvnLayouts::trbSeparadamente;
  d.MostraSetup = false;
  if (LerImpressora58mm(kImpressoraCaixa)) {
    d.MargemDireita = 0.5;
    d.MargemEsquerda = 0.3;
    d.LarguraBobina = 200;
  } else {
    d.MargemDireita = 5.2;
    d.MargemEsquerda = 1.5;
    d.LarguraBobina = 290;
  }
  setDANFE(&d);

  // 3. Certificate and the taxpayer's security code of company 1.
  QString arquivoPFX, senha, numeroSerie, idCSC, csc;
  // One call fills all five strings; the CSC and its identifier are kept until step 4, where the
  // general settings take them.
  CarregarCertificadoNFCe(arquivoPFX, senha, numeroSerie, idCSC, csc, 1);
  conf.Certificados().setArquivoPFX(arquivoPFX);
  conf.Certificados().setSenha(senha.toUtf8());
  conf.Certificados().setNumeroSerie(numeroSerie);
  senha.fill(QChar(0));
  senha.clear();

  // 4. General settings. The preset sets the three providers at once; the
  // three keys after it then choose each one.
  vvnNFe::TGeralConfNFe& geral = conf.Geral();
  geral.ExibirErroSchema = booleano("CKNFCEEXIBIRERROSCHEMA");
  geral.RetirarAcentos = booleano("CKNFCERETIRARACENTOS");
  geral.setFormatoAlerta(texto("EDNFCEFORMATOALERTA"));
  // Not read from the settings: each new component starts in normal emission.
  geral.FormaEmissao = dfe::teNormal;
  geral.setModeloDF(vvnNFe::moNFCe);
  geral.setVersaoDF(ordinal("CBNFCEVERSAODF", vvnNFe::ve200, vvnNFe::ve400));
  geral.setIdCSC(idCSC);
  geral.setCSC(csc);
  csc.fill(QChar(0));
  csc.clear();
  geral.Salvar = booleano("CKNFCESALVAR");
  geral.setSSLLib(static_cast<dfe::TSSLLib>(inteiro("CBNFCETIPOEMISSAOSSLLIB", dfe::libOpenSSL)));
  geral.setSSLCryptLib(static_cast<dfe::TSSLCryptLib>(inteiro("CBNFCECRYPTLIB", dfe::cryOpenSSL)));
  geral.setSSLHttpLib(static_cast<dfe::TSSLHttpLib>(inteiro("CBNFCEHTTPLIB", dfe::httpOpenSSL)));
  // With nothing stored the default is xsXmlSec, which provedorAssinatura turns into xsLibXml2, so
  // a terminal that never chose a provider signs with libxml2.
  geral.setSSLXmlSignLib(provedorAssinatura(inteiro("CBNFCEXMLSIGNLIB", dfe::xsXmlSec)));

  // 5. Web services, and the authorities their servers' certificates chain to.
  AplicarWebServicesTerminal(conf.WebServices());
  AplicarAutoridadesTerminal(SSL());
  // Keeps the raw index, while the web services hold the enumeration made from the same key.
  iAmbiente = inteiro("RGNFCETIPOAMB", 0);

  // 6. Files: documents by the year and month of their emission.
  AplicarArquivosTerminal(conf.Arquivos(), {pathLogs, pathSchemas, pathVenda, pathInutilizacao, pathEvento});

  // 7. Own fields.
  justificativa_contingencia = texto("EDNFCEJUSTIFICATIVACONTINGENCIA");
  // The NF-e layout refuses a contingency reason under 15 characters: a text of 14 gives way to
  // the default, one of 15 is kept.
  if (justificativa_contingencia.size() < 15) justificativa_contingencia = JustificativaContingenciaPadrao();
  numero_vias_impressao = inteiro("edNFCeNumeroVias", 1);
  if (numero_vias_impressao <= 0) numero_vias_impressao = 1;
}

// The base class is destroyed after this body and after the members. Unlinking before the reset
// means it never holds a pointer to a printout already freed.
TNFCe::~TNFCe() {
  // The printout goes first; the link is weak on both sides.
  setDANFE(nullptr);
  FDanfeFortes.reset();
}

// Overwrites what the constructor read, so it must run after construction and before documents are
// built. The stored settings are not touched: the next TNFCe starts from them again.
void TNFCe::AplicarPerfilAutorizacao() {
  vvnNFe::TConfiguracoesNFe& conf = Configuracoes();
  vvnNFe::TGeralConfNFe& geral = conf.Geral();
  geral.setModeloDF(vvnNFe::moNFCe);
  geral.setVersaoDF(vvnNFe::ve400);
  // The TLS version is set on the SSL object and on the web services alike, so the two agree.
  SSL().setSSLType(dfe::LT_TLSv1_2);
  conf.WebServices().setSSLType(dfe::LT_TLSv1_2);
  // The preset has to precede the three setters after it, as in the constructor, or it would
  // replace their choices.
  geral.setSSLLib(dfe::libWinCrypt);
  geral.setSSLCryptLib(dfe::cryWinCrypt);
  geral.setSSLHttpLib(dfe::httpWinINet);
  geral.setSSLXmlSignLib(dfe::xsMsXml);
  geral.Salvar = true;
  geral.VersaoQRCode = vvnNFe::veqr200;
}

namespace {
// A static inside a function is built on first use, so the preparation can be installed even while
// other static objects are still being initialised. Replacing it is not synchronised with running
// operations.
PreparoNFCe& preparoInstalado() {
  static PreparoNFCe p;
  return p;
}
}  // namespace

// Handing back the previous preparation lets the caller restore it later by passing it in again.
PreparoNFCe DefinirPreparoNFCe(PreparoNFCe preparo) {
  PreparoNFCe anterior = std::move(preparoInstalado());
  preparoInstalado() = std::move(preparo);
  return anterior;
}

void AplicarPreparoNFCe(TNFCe& nfce) {
  // The condition tests whether a function is installed; calling an empty std::function would
  // raise std::bad_function_call.
  if (const PreparoNFCe& p = preparoInstalado()) p(nfce);
}

// Collects every gap instead of stopping at the first, so the user can complete the settings in
// one go.
QStringList PendenciasConfiguracaoNFCe(int empresa) {
  QStringList faltas;
  QString pfx, senha, serieCertificado, idCSC, csc;
  CarregarCertificadoNFCe(pfx, senha, serieCertificado, idCSC, csc, empresa);
  senha.fill(QChar(0));
  // Must be tested before the fill: zero characters are not trimmed as blanks, so a CSC of spaces
  // would afterwards count as present.
  const bool temCsc = !csc.trimmed().isEmpty();
  csc.fill(QChar(0));
  // Either one is enough; the line appears only when both the file and the serial number are
  // blank.
  if (pfx.trimmed().isEmpty() && serieCertificado.trimmed().isEmpty())
    faltas << QStringLiteral("Certificado digital: escolha o arquivo do certificado A1 (.pfx) em \"Caminho\", ou o "
                             "certificado A1/A3 em \"Selecionar Certificado\", e a sua senha (Configurações > Fiscal > "
                             "Certificado).");
  int idNumero = 0;
  // The identifier is stored as text but must be a positive whole number: "1" passes, while blank,
  // "0" and "abc" are all reported.
  if (!txt::TryStrToInt(idCSC.trimmed(), idNumero) || idNumero <= 0)
    faltas << QStringLiteral("Identificador do CSC: informe o \"IdToken/IdCSC\" recebido da SEFAZ do seu estado "
                             "(Configurações > Fiscal > Geral).");
  if (!temCsc)
    faltas << QStringLiteral("CSC não configurado: informe o \"Token/CSC\" recebido da SEFAZ do seu estado "
                             "(Configurações > Fiscal > Geral).");
  if (texto("CBNFCEUF").trimmed().isEmpty())
    faltas << QStringLiteral("Estado: escolha a UF em \"Selecione UF de Destino:\" (Configurações > Fiscal > "
                             "WebService).");
  bool temSerie = false;
  // A missing row and a null series both count as unset; any other stored value counts as set.
  auto serieDefinida = [](const QString& sql, const QVariant& chave) {
    const auto q = AbrirConsulta(ConexaoPrincipal(), sql, {chave});
    return !q->IsEmpty() && !q->Fields(0).IsNull();
  };
  // The terminal's own series counts only when the terminal is configured to have one. Without it
  // the company's series is looked up, so the gap is reported only when neither gives a value.
  if (LerNfceConfigTerminal())
    temSerie = serieDefinida(QStringLiteral("SELECT SERIE_NFCE FROM TERMINAL WHERE NOME = :NOM"), NomeTerminal());
  if (!temSerie)
    temSerie = serieDefinida(QStringLiteral("SELECT SERIE_NFCE FROM EMPRESAS WHERE EMP_001 = :EMP"), empresa);
  if (!temSerie)
    faltas << QStringLiteral("Série: informe a série da NFC-e em \"Série\" (Configurações > Fiscal > Dados NFCe).");
  return faltas;
}

// An empty list still yields the opening sentence, so the caller must check the list first.
QString MensagemConfiguracaoNFCe(const QStringList& pendencias) {
  QString m = QStringLiteral("A configuração da NFC-e está incompleta; a venda não pode emitir o documento fiscal "
                             "até que se informe:");
  for (const QString& p : pendencias) m += QStringLiteral("\r\n- ") + p;
  return m;
}

// A status in neither group, such as 0, answers false here and in DenegadaNFCe; "not authorised"
// does not mean "denied".
bool AutorizadaNFCe(int cStat) { return cStat == 100 || cStat == 150; }
bool DenegadaNFCe(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302; }

bool EnvioNaoChegouNFCe(int codigoInterno) {
  // The OpenSSL transport reports libcurl's code: read as the WinINet number
  // of the certificate-store transport.
  switch (dfe::CodigoWinInetDeCurl(codigoInterno, QString())) {
    case 12007:  // name (or proxy) not resolved
    case 12029:  // cannot connect
    case 12045:  // the server's root is not trusted
    case 12157:  // TLS handshake
    case 12175:  // the server's certificate
    case 12186:  // no client certificate
      // Every listed code means the failure came before the request was sent. A timeout, WinINet
      // 12002, is left out because the request may already have arrived, and treating it as not
      // sent could lead to a second document for the same sale.
      return true;
    default:
      return false;
  }
}

bool ConsultarAutorizadaNFCe(TNFCe& nfce, int* cStat) {
  // Cleared first, so the caller reads 0 and no stale status when there is no document or the
  // query raises.
  if (cStat) *cStat = 0;
  if (nfce.NotasFiscais().Count() == 0) return false;
  nfce.Consultar();
  // Counted again after the query, because Items(0) needs a document to be there.
  if (nfce.NotasFiscais().Count() == 0) return false;
  const int situacao = nfce.NotasFiscais().Items(0).cStat();
  if (cStat) *cStat = situacao;
  return AutorizadaNFCe(situacao);
}

QString ArquivarEventoNoMes(const vvnNFe::TRetInfEvento& registro, const QString& pasta) {
  const QString salvo = registro.NomeArquivo;
  if (salvo.isEmpty() || !QFile::exists(salvo)) return {};
  QString destino = pasta;
  if (!destino.endsWith(QLatin1Char('/'))) destino += QLatin1Char('/');
  // The month comes from the registration time, not from today's date: an event registered on 31
  // March and filed on 1 April goes to the March folder.
  destino += registro.dhRegEvento.Formatar(QStringLiteral("yyyyMM"));
  GarantirDiretorio(destino);
  destino += QLatin1Char('/') + QFileInfo(salvo).fileName();
  // QFile::copy does not overwrite, so an earlier file of the same name has to go first; filing
  // the same event twice leaves one copy.
  if (QFile::exists(destino)) QFile::remove(destino);
  if (!QFile::copy(salvo, destino)) return {};
  // Removed only after the copy succeeded, so a failure before this point leaves the saved file in
  // place.
  QFile::remove(salvo);
  return destino;
}
