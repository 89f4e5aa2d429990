// The POS printers of this terminal and the print session (see ImpressoraPOS.h).
#include "printing/ImpressoraPOS.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRecursiveMutex>
#include <QThread>

#include "platform/ini/IniFile.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Dialogs.h"
#include "shell/DailyLog.h"
#include "shell/Settings.h"

namespace {

// Decides which printer a ticket goes to, sets that printer up from its ini section and sends the
// text to it. A SessaoImpressao ties the steps together: it takes the print lock, picks the main
// printer or a worker's own, runs ConfigurarImpressoraPOS, prints, and deactivates at its end. Two
// mutexes share the work: this one guards the replaceable pointer and callbacks for the moment of
// reading or swapping them, while travaImpressao is held for a whole print. Set-up failures travel
// as text through erro_ to the status bar; AbrirGaveta bypasses the session and configures the
// main printer from the general settings.
QMutex& travaObjetos() {
  static QMutex m;
  return m;
}
dev::PosPrinter* substituto = nullptr;
std::function<void(const QString&)> receptorStatus;
FabricaImpressoraTrabalho fabricaTrabalho;

// Recursive, so a thread that already holds it, for example inside a session, can open the drawer
// without blocking on itself.
QRecursiveMutex& travaImpressao() {
  static QRecursiveMutex m;
  return m;
}

// Without an application object every thread counts as the GUI thread (tools
// and tests that show nothing).
bool NaThreadDaInterface() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

}  // namespace

// ---------------------------------------------------------------- address and sectors

QString EnderecoImpressora(int modelo, const QString& servidor, const QString& impressora) {
  if (modelo <= 0) return impressora;
  // The literals are escaped: server PC1 and printer COZ give \\PC1\COZ.
  return QStringLiteral("\\\\") + servidor + QStringLiteral("\\") + impressora;
}

const QStringList& SecoesProducao() {
  // The order is the sector number: ImpressoraDoSetor reads position setor - 1, so sector 2 is
  // COZINHA. Moving a name redirects tickets.
  static const QStringList secoes{QStringLiteral("PIZZA"), QStringLiteral("COZINHA"), QStringLiteral("BAR"),
                                  QStringLiteral("ESPETOS"), QStringLiteral("OUTROS")};
  return secoes;
}

QString ImpressoraDoSetor(const SetorImpressao& origem) {
  const QString segunda = origem.impressao2.trimmed();
  if (!segunda.isEmpty()) return segunda.toUpper();
  if (origem.setor >= 1 && origem.setor <= 5) {
    const QString& secao = SecoesProducao().at(origem.setor - 1);
    // The conditional covers the whole expression: sector 2 gives MOBILE_COZINHA for a timer
    // ticket while the mobile setting is on, and COZINHA otherwise. The setting is read only for
    // timer tickets.
    return origem.timerProducao && LerImpMobileAtivo() ? QStringLiteral("MOBILE_") + secao : secao;
  }
  if (origem.setor >= 6) return NomeSetorImpressao(origem.setor);
  return QString();
}

// ---------------------------------------------------------------- printers and status bar

dev::PosPrinter& PosPrinterPrincipal() {
  static dev::PosPrinter propria;
  // The lock covers only the choice of object. The returned reference is used after it is
  // released, so the print lock has to protect the printing itself.
  QMutexLocker l(&travaObjetos());
  return substituto ? *substituto : propria;
}

void DefinirPosPrinterPrincipal(dev::PosPrinter* impressora) {
  QMutexLocker l(&travaObjetos());
  // Only the pointer is kept: the object must stay alive until another one, or nullptr, is set
  // here.
  substituto = impressora;
}

void DefinirFabricaImpressoraTrabalho(FabricaImpressoraTrabalho fabrica) {
  QMutexLocker l(&travaObjetos());
  fabricaTrabalho = std::move(fabrica);
}

std::unique_ptr<dev::PosPrinter> NovaImpressoraTrabalho() {
  FabricaImpressoraTrabalho fabrica;
  {
    QMutexLocker l(&travaObjetos());
    // Copied under the lock and called after it, so a factory that itself uses one of the
    // functions locking travaObjetos does not deadlock on this non-recursive mutex.
    fabrica = fabricaTrabalho;
  }
  std::unique_ptr<dev::PosPrinter> p = fabrica ? fabrica() : nullptr;
  // A factory that returns null falls back to a plain printer too, so the caller gets a usable
  // pointer either way.
  return p ? std::move(p) : std::make_unique<dev::PosPrinter>();
}

void DefinirAvisoBarraStatus(std::function<void(const QString&)> receptor) {
  QMutexLocker l(&travaObjetos());
  receptorStatus = std::move(receptor);
}

void AvisoBarraStatus(const QString& texto) {
  if (!NaThreadDaInterface()) {
    // Widgets belong to the GUI thread: the text goes there and finds the
    // receiver installed when it arrives.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [texto] { AvisoBarraStatus(texto); }, Qt::QueuedConnection);
    return;
  }
  std::function<void(const QString&)> receptor;
  {
    QMutexLocker l(&travaObjetos());
    // The receiver runs on a copy, outside the lock, so it may take its time or install another
    // receiver.
    receptor = receptorStatus;
  }
  if (receptor) receptor(texto);
}

// ---------------------------------------------------------------- set-up

bool ConfigurarImpressoraPOS(dev::PosPrinter& p, const QString& nomeImpressora, QString* erro) {
  const ini::IniFile f(ArquivoImpressoras());
  const QString s = nomeImpressora.toUpper();
  // A printer left active by an earlier use is closed before its model and port change under it.
  if (p.Ativo()) p.Desativar();
  p.CortaPapel = true;
  try {
    const int modelo = f.ReadInteger(s, QStringLiteral("MODELO"), 0);
    // Only 1 to 3 select a model; other numbers print as plain text. The address below still uses
    // the number as read, so a 4 keeps the share form.
    p.Modelo = (modelo >= 1 && modelo <= 3) ? dev::ModeloPorIndice(modelo) : dev::ppTexto;
    p.Porta = EnderecoImpressora(modelo, f.ReadString(s, QStringLiteral("SERVIDOR"), QString()),
                                 f.ReadString(s, QStringLiteral("IMPRESSORA"), QString()));
    p.ArqLOG = f.ReadString(s, QStringLiteral("ARQLOG"), QString());
    p.LinhasBuffer = f.ReadInteger(s, QStringLiteral("LINHASBUFFER"), 0);
    p.LinhasEntreCupons = 5;
    p.EspacoEntreLinhas = f.ReadInteger(s, QStringLiteral("ESPACOENTRELINHAS"), 0);
    p.ColunasFonteNormal = LerColunasImpressora(s);
    p.ControlePorta = f.ReadBool(s, QStringLiteral("CONTROLEPORTA"), false);
    p.TraduzirTags = f.ReadBool(s, QStringLiteral("TRADUZIRTAGS"), true);
    p.IgnorarTags = f.ReadBool(s, QStringLiteral("IGNORARTAGS"), false);
    p.PaginaDeCodigo = dev::PaginaCodigoPorIndice(f.ReadInteger(s, QStringLiteral("PAGINADECODIGO"), 0));
    p.ConfigBarras.MostrarCodigo = f.ReadBool(s, QStringLiteral("HRI"), false);
    p.ConfigBarras.LarguraLinha = f.ReadInteger(s, QStringLiteral("LARGURA"), 0);
    p.ConfigBarras.Altura = f.ReadInteger(s, QStringLiteral("ALTURA"), 0);
    p.ConfigQRCode.Tipo = f.ReadInteger(s, QStringLiteral("TIPO"), 0);
    p.ConfigQRCode.LarguraModulo = f.ReadInteger(s, QStringLiteral("LARGURAMODULO"), 0);
    p.ConfigQRCode.ErrorLevel = f.ReadInteger(s, QStringLiteral("ERRORLEVEL"), 0);
    p.ConfigLogo.KeyCode1 = f.ReadInteger(s, QStringLiteral("KC1"), 32);
    p.ConfigLogo.KeyCode2 = f.ReadInteger(s, QStringLiteral("KC2"), 32);
    p.ConfigLogo.FatorX = f.ReadInteger(s, QStringLiteral("FATORX"), 1);
    p.ConfigLogo.FatorY = f.ReadInteger(s, QStringLiteral("FATORY"), 1);
    const bool parcial = f.ReadBool(s, QStringLiteral("CORTE_PARCIAL"), false);
    p.TipoCorte = parcial ? dev::ctParcial : dev::ctTotal;
    GravarLogDiario(QStringLiteral("TIPO CORTE: ") + s + (parcial ? QStringLiteral(" - PARCIAL") : QStringLiteral(" - TOTAL")),
                    0);
    // Activation comes last, once the port, model and columns are in place. If it fails, the
    // printer is not deactivated here; the session's destructor does that.
    p.Ativar();
    return true;
  } catch (const dev::PosPrinterErro& e) {
    if (erro) *erro = e.message();
  } catch (const std::exception& e) {
    if (erro) *erro = QString::fromUtf8(e.what());
  }
  return false;
}

// ---------------------------------------------------------------- lock and session

TravaImpressao::TravaImpressao() { travaImpressao().lock(); }
TravaImpressao::~TravaImpressao() { travaImpressao().unlock(); }

// The member trava_ is declared first, so the lock is already held when the printer is chosen and
// is released after propria_ is destroyed.
SessaoImpressao::SessaoImpressao(const QString& setor) : setor_(setor) {
  if (NaThreadDaInterface()) {
    impressora_ = &PosPrinterPrincipal();
  } else {
    propria_ = NovaImpressoraTrabalho();
    impressora_ = propria_.get();
  }
  configurar();
}

SessaoImpressao::SessaoImpressao(dev::PosPrinter& impressora, const QString& setor)
    : impressora_(&impressora), setor_(setor) {
  configurar();
}

// Runs before the members are destroyed, so the printer closes while the lock is still held. It
// also runs after a failed set-up, when the printer may not be active.
SessaoImpressao::~SessaoImpressao() { impressora_->Desativar(); }

void SessaoImpressao::configurar() {
  configurada_ = ConfigurarImpressoraPOS(*impressora_, setor_, &erro_);
  if (!configurada_) AvisoBarraStatus(QStringLiteral("Erro Impressora POS: ") + erro_);
}

bool SessaoImpressao::Imprimir(const QString& texto, int copias) {
  if (!configurada_) return false;
  const QString ansi = TextoImpressora(texto);
  // With copias at 0 or below nothing is sent and the result is still true. If copy 2 of 3 raises,
  // copy 1 is already out and copy 3 is not sent.
  for (int i = 0; i < copias; ++i) impressora_->Imprimir(ansi, false, true, true, 1);
  return true;
}

bool ImprimirNoSetor(const QString& setor, const QString& texto, int copias) {
  SessaoImpressao s(setor);
  return s.Imprimir(texto, copias);
}

bool ImprimirNoSetor(dev::PosPrinter& impressora, const QString& setor, const QString& texto, int copias) {
  SessaoImpressao s(impressora, setor);
  return s.Imprimir(texto, copias);
}

// The round trip limits the text to what Windows-1252 can hold: an "é" comes back unchanged, a
// character outside that page does not.
QString TextoImpressora(const QString& texto) { return txt::FromCp1252(txt::ToCp1252(texto)); }

// ---------------------------------------------------------------- cash drawer

void AbrirGaveta(bool abortar_a_erro) {
  if (!LerUtilizaGaveta()) return;
  bool falhou = false;
  QString detalhe;
  {
    TravaImpressao trava;
    dev::PosPrinter& p = PosPrinterPrincipal();
    try {
      // Only model and port are set here; columns, code page and the rest stay as the last set-up
      // left them, and the next session sets them again.
      if (p.Ativo()) p.Desativar();
      p.Modelo = dev::ModeloPorIndice(LerConfiguracaoInteiro(QStringLiteral("CBMODELOIMPGAVETA"), QString(), 0));
      p.Porta = LerConfiguracaoTexto(QStringLiteral("CBPORTAIMPGAVETA"), QString(), QString());
      p.Ativar();
      p.AbrirGaveta(1);
      p.Desativar();
    } catch (const std::exception& e) {
      detalhe = QString::fromUtf8(e.what());
      p.Desativar();
      falhou = true;
    }
  }
  // The warning waits for the user: other prints need not wait with it.
  if (!falhou) return;
  ui::Aviso(QStringLiteral("Erro ao abrir a gaveta, verifique as configurações! Detalhes do erro:\r\n") + detalhe);
  if (abortar_a_erro) ui::Abort();
}
