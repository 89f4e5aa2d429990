/*
 * Fills one process-wide set of SAT and MF-e settings from the stored keys and prepares the
 * folders that depend on them. Loading reads the keys, picks the folder names by system type, and
 * finishes by creating the folders and putting the closing separator on their paths. The start
 * routine adds what a reload must leave alone, then runs that same load. The remaining functions
 * hand the values on, to the middleware component or as a network document, so they need a load to
 * have run first.
 */
#include "fiscal/sat/ConfiguracaoSAT.h"

#include <iterator>

#include "fiscal/sat/VFPe.h"
#include "fiscal/sat/VUVeDiviveviri.h"
#include "platform/app/AppPaths.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"

namespace vvnSAT {

namespace {
QString texto(const char* chave) { return LerConfiguracaoTexto(QLatin1String(chave), QString(), QString()); }
int inteiro(const char* chave) { return LerConfiguracaoInteiro(QLatin1String(chave), QString(), 0); }
QString segredo(const char* chave) { return LerSegredoConfiguracao(QLatin1String(chave)); }
}  // namespace

// The static is built on the first call and each later call returns the same object, so a
// reference kept by a caller shows the new values after a reload. Nothing here locks it.
ConfiguracaoSATProcesso& ConfiguracaoSAT() {
  static ConfiguracaoSATProcesso valores;
  return valores;
}

void IniciarConfiguracaoSAT() {
  ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  // Emptied here and not in CarregarConfiguracaoSAT, so reloading the settings keeps a serial
  // number already learnt.
  c.NumeroSerieSAT.clear();
  c.CaminhoSistema = IncluirBarraFinal(app::programDir());
  c.ArquivoConfiguracaoXML = app::resolve(QStringLiteral("CONF\\CONFIGURACAO.XML"));
  c.PastaLogVuve = app::resolve(QStringLiteral("Log\\LogVuve"));
  CarregarConfiguracaoSAT();
}

void CarregarConfiguracaoSAT() {
  ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  c.SATCNPJSwHouse = texto("EDSWHCNPJ");
  c.SATCaminhoDLL = texto("EDCAMINHODLLSAT");
  c.SATVersaoLayout = texto("EDSATVERSAOLAYOUT");
  c.SATTipoSistema = inteiro("RGTIPOSISSAT");
  c.SATCodigoAtivacao = segredo("EDSATCODATIVACAO");
  c.SATAssinaturaSWH = segredo("EDASSSWH");
  c.SATRedeTipoInter = inteiro("RGSATREDETIPOINTER");
  c.SATRedeSSID = texto("EDSATREDESSID");
  c.SATRedeSeg = inteiro("CBSATREDESEG");
  c.SATRedeCodigo = segredo("EDSATREDECODIGO");
  c.SATRedeTipoLan = inteiro("RGSATREDETIPOLAN");
  c.SATRedeIP = texto("EDSATREDEIP");
  c.SATRedeMask = texto("EDSATREDEMASK");
  c.SATRedeGW = texto("EDSATREDEGW");
  c.SATRedeDNS1 = texto("EDSATREDEDNS1");
  c.SATRedeDNS2 = texto("EDSATREDEDNS2");
  c.SATRedeUsuario = texto("EDSATREDEUSUARIO");
  c.SATRedeSenha = segredo("EDSATREDESENHA");
  c.SATRedeProxy = inteiro("CBSATREDEPROXY");
  c.SATRedeProxyIP = texto("EDSATREDEPROXYIP");
  c.SATRedeProxyPorta = inteiro("EDSATREDEPROXYPORTA");
  c.SATRedeProxyUser = texto("EDSATREDEPROXYUSER");
  c.SATRedeProxySenha = segredo("EDSATREDEPROXYSENHA");
  c.MFEPastaInput = PastaDiviveviri(texto("EDMFEINPUT"), kPastaInputDiviveviri);
  c.MFEPastaOutput = PastaDiviveviri(texto("EDMFEOUTPUT"), kPastaOutputDiviveviri);
  bool ok = false;
  // Read as text so that an empty or malformed entry can be told from a number: " 45 " gives 45,
  // while "", "abc", "0" and "-5" give 30.
  const int timeout = texto("EDMFETIMEOUT").trimmed().toInt(&ok);
  c.MFETimeout = ok && timeout > 0 ? timeout : 30;
  DefinirChaveAcessoValidadorFixa(texto("EDMFECHAVEVALIDADOR"));

  const bool mfe = c.SATTipoSistema == 1;
  c.PastaVendaSAT = app::resolve(mfe ? QStringLiteral("MFE\\MFEVenda") : QStringLiteral("CFeVenda"));
  c.PastaCancelamentoSAT = app::resolve(mfe ? QStringLiteral("MFE\\MFECancelamento") : QStringLiteral("CFeCanc"));
  c.PastaLogSAT = app::resolve(mfe ? QStringLiteral("Log\\MFE") : QStringLiteral("Log\\SAT"));
  c.PastaLogVuve = app::resolve(QStringLiteral("Log\\LogVuve"));
  // Must follow the folder assignments above: it creates those paths and then adds their closing
  // separators.
  CriarPastasSAT();
}

bool CriarPastasSAT() {
  ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  bool ok = true;
  // One try covers the whole loop, so the first folder that fails leaves the later ones
  // unattempted.
  try {
    for (const QString* pasta : {&c.PastaLogSAT, &c.PastaVendaSAT, &c.PastaCancelamentoSAT, &c.PastaLogVuve})
      if (!pasta->isEmpty()) GarantirDiretorio(*pasta);
  } catch (const std::exception& e) {
    // The folder's own message has been shown; this one says what stopped.
    ui::Aviso(QString::fromUtf8(e.what()));
    ok = false;
  }
  // Runs after a failure too, because code that appends a file name relies on the separator. The
  // pointers let the loop change the stored values themselves.
  for (QString* pasta : {&c.PastaLogSAT, &c.PastaVendaSAT, &c.PastaCancelamentoSAT, &c.PastaLogVuve})
    if (!pasta->isEmpty()) *pasta = IncluirBarraFinal(*pasta);
  return ok;
}

QString PastaDiviveviri(const QString& valor, const QString& padrao) {
  QString p = valor.trimmed();
  // "C:\Diviveviri\Input\" loses "C:", then its leading backslash, and "Diviveviri\Input\" is
  // resolved below the program folder.
  if (p.size() >= 2 && p.at(0).isLetter() && p.at(1) == QLatin1Char(':')) p = p.mid(2);
  while (p.startsWith(QLatin1Char('\\'))) p.remove(0, 1);
  // Tested only after the stripping, so "C:\" or a lone backslash also gets the default.
  if (p.isEmpty()) p = padrao;
  // A path starting with "/" is already absolute and is not resolved against the program folder.
  return IncluirBarraFinal(p.startsWith(QLatin1Char('/')) ? p : app::resolve(p));
}

// Passes the values as they stand at the call; a reload does not repeat it, so a component already
// set up needs another call.
void ConfigurarDiviveviri(TVUVeDiviveviri& mfe) {
  const ConfiguracaoSATProcesso& c = ConfiguracaoSAT();
  mfe.setPastaInput(c.MFEPastaInput);
  mfe.setPastaOutput(c.MFEPastaOutput);
  mfe.setTimeout(c.MFETimeout);
}

double VersaoLayoutSAT(const QString& texto) {
  double v = 0;
  return txt::TryStrToFloat(texto.trimmed(), v) ? v : 0.09;
}

vvnRede::TRede RedeDaConfiguracaoSAT(const ConfiguracaoSATProcesso& c) {
  vvnRede::TRede r;
  // The settings keep each choice as its position in the list of the screen.
  if (c.SATRedeTipoInter >= 0 && c.SATRedeTipoInter < int(std::size(vvnRede::tabTipoInterface)))
    r.tipoInter = static_cast<vvnRede::TTipoInterface>(c.SATRedeTipoInter);
  if (c.SATRedeSeg >= 0 && c.SATRedeSeg < int(std::size(vvnRede::tabSegSemFio)))
    r.seg = static_cast<vvnRede::TSegSemFio>(c.SATRedeSeg);
  if (c.SATRedeTipoLan >= 0 && c.SATRedeTipoLan < int(std::size(vvnRede::tabTipoLan)))
    r.tipoLan = static_cast<vvnRede::TTipoLan>(c.SATRedeTipoLan);
  r.SSID = c.SATRedeSSID;
  r.codigo = c.SATRedeCodigo;
  r.lanIP = c.SATRedeIP;
  r.lanMask = c.SATRedeMask;
  r.lanGW = c.SATRedeGW;
  r.lanDNS1 = c.SATRedeDNS1;
  r.lanDNS2 = c.SATRedeDNS2;
  r.usuario = c.SATRedeUsuario;
  r.senha = c.SATRedeSenha;
  r.proxy = c.SATRedeProxy;
  r.proxy_ip = c.SATRedeProxyIP;
  r.proxy_porta = c.SATRedeProxyPorta;
  r.proxy_user = c.SATRedeProxyUser;
  r.proxy_senha = c.SATRedeProxySenha;
  return r;
}

}  // namespace vvnSAT
