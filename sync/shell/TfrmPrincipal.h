#pragma once
// The companion's main window: a small borderless window that shows for a
// few seconds after start and then lives in the notification area, doing all
// of its work from timers on the GUI thread.
//
// Every pass of work (a timer's tick, a hand-over's end, a menu item) is a job
// of the window's one runner (TFilaTrabalhos), so no pass ever starts inside
// another. The self-disabling timers (tmrIFoodSite, TmrTocaPedidos,
// tmrEnvioBkpFtp) are off from their tick until their pass has ended and on
// again after it, whether it failed or not; a failure is one general-log line
// ("Erro de integração: ..."). Timer3 sends the window to the tray once. The
// online-menu timers run only when the channel was switched on at start, and
// hand their run over after a wait (5 s and 1 s) through a single-shot timer.
//
// The work other parts of the program do (the FTP and Dropbox backups, the
// iFood cycle, the online-menu passes, the app linking) is reached through
// OperacoesSinkora, which the program installs and tests replace.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/BackupFtpConfig.h"
#include "common/FuncoesIFood.h"
#include "sync/channels/CicloIFood.h"

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TConfigECommerce;
class TFilaTrabalhos;
class TIFoodConfig;
class TInstanciaUnica;
class TIntegracaoEcommerce;
class TMerchantIfood;
class TSincronizacaoDataBase;
class TfrmPrincipal;

namespace app {
class TTimer;
}
namespace db {
class Connection;
}
namespace ui {
class IconeBandeja;
}

// What the window's timers and menu start, done elsewhere in the program.
class OperacoesSinkora {
 public:
  virtual ~OperacoesSinkora() = default;
  // The FTP backup scheduler (one step of the 30 s pass).
  virtual void BkpFTP(TfrmPrincipal&) {}
  // The iFood cycle (after the scheduler, same pass).
  virtual void PedidoIFoodVersaoMerchant(TfrmPrincipal&) {}
  // The Dropbox backup; manual: without the cash-register condition.
  virtual void BackupDropBox(TfrmPrincipal&, bool /*manual*/) {}
  // One import pass of the online menu (the orders timer and the manual item).
  virtual void BuscarPedidosComandaWeb(TfrmPrincipal&) {}
  // The queued status commands of the online menu.
  virtual void ComandaWeb_Eventos(TfrmPrincipal&) {}
  virtual void TesteIntegracaoIFood(TfrmPrincipal&) {}
};

// The installed operations (not owned; null: none, every step does nothing).
void DefinirOperacoesSinkora(OperacoesSinkora* operacoes);
OperacoesSinkora& operacoesSinkora();

class TfrmPrincipal : public QWidget {
  Q_OBJECT
 public:
  // conexao: the data module's connection, shared by every pass.
  explicit TfrmPrincipal(db::Connection& conexao, QWidget* parent = nullptr);
  ~TfrmPrincipal() override;

  // ---- window
  void FormCreate();
  void FormShow();
  void FormDestroy();
  QString GetFileVersion() const;

  // ---- waiting-order alert
  bool TemPedidosEmAprovacao();
  void ToqueIfood();

  // ---- start at log-on
  void IniciarAutomaticamente();
  // $XDG_CONFIG_HOME/autostart/ZandriSync.desktop (~/.config when unset).
  static QString ArquivoInicializacao();

  // ---- exceptions and the notification area
  // Logs "Erro de integração: <msg>" to the general log once and enables the
  // iFood timer again unless its pass is still to run. Needs no window.
  static void ApplicationEvents1Exception(const QString& mensagem);
  void ApplicationEvents1Minimize();
  // The start's showing: the window comes up without the focus.
  void MostrarSemFoco();
  void TrayIcon1Click();
  // A later start of the program asked this one to show itself.
  void OutraInstancia();

  // ---- timers
  void Timer3Timer();
  void tmrIFoodSiteTimer();
  void TmrTocaPedidosTimer();
  void tmrEnvioBkpFtpTimer();
  void TmrComandaWebTimer();
  void TmrComandaWeb_EventosTimer();

  // ---- iFood
  // One iFood cycle (sync/channels/CicloIFood.h): the status jobs handed over
  // to this window's runner, the events, the housekeeping. Nothing before
  // FormCreate or while iFood is switched off.
  void PedidoIFoodVersaoMerchant();
  void VerificarPedido(bool pAux);
  // The manual test: the timers stop, the order of the test file (config.ini
  // [INSTALACAO] IFOOD_ARQUIVO_TESTE, default teste.txt in the program
  // folder) is imported, and the iFood timer, Timer3 and the waiting-order
  // alert start again (also after an error).
  void TesteIntegracaoIFood();
  void TesteMerchant(const QString& texto);
  static QString ArquivoTesteIFood();
  // The iFood orders set aside after failing their import, each with its
  // last error, listed under the logs ("Pedidos iFood com erro", shown only
  // while there is one); "Integrar novamente" takes the chosen one again: a
  // cycle runs as the next job of the window.
  TPedidosComFalha FPedidosComFalha;
  void btnIntegrarNovamenteClick();
  void MostrarPedidosComFalha();
  // "Teste Eventos": one run of the online-menu events, then the menu hides.
  void TesteEnvento();

  // ---- online menu
  bool ComandaWebAtivada();
  void ComandaWeb_Pedidos();
  void ComandaWeb_Eventos();

  // ---- menu
  void dxBarLargeButton2Click();
  // Links the iFood app (user code, portal, authorisation code); the iFood
  // log view receives its lines.
  void VincularApp();
  // Uploads every product and category to the maker's dashboard (no control
  // of the window runs it).
  void IntegrarProdutos();
  void dxBarLargeButton7Click();
  void dxbrlrgbtn1Click();
  void dxbrlrgbtn4Click();
  void dxBarLargeButton9Click();
  void SpeedButton2Click();
  void SpeedButton114Click();
  // "Configurações": the backup accounts and the iFood linking
  // (TfrmConfiguracaoBackup).
  void btnConfiguracoesClick();
  void btnCadastroImpressoraProducaoClick();
  void prcArredondaPainel(QWidget* painel, int canto);
  void prc_controlar_menu(QWidget* botao);
  void prc_focar(QWidget* botao, bool foco);
  void prc_focar_botao(QWidget* botao, bool foco);

  // The single-instance guard the restart gives up first (not owned).
  void setInstancia(TInstanciaUnica* instancia) { instancia_ = instancia; }

  // A line at the top of a log view: "dd/mm/yyyy hh:mm:ss : <text>".
  static void AdicionarLog(QPlainTextEdit* memo, const QString& texto);

  TFilaTrabalhos& Fila() { return *fila_; }
  db::Connection& Conexao() { return conexao_; }
  static TfrmPrincipal* Instancia();

  // ---- state (Data model)
  TFuncoesIFood FFuncao;
  std::unique_ptr<TIFoodConfig> FConfig;
  std::unique_ptr<TMerchantIfood> FMerchantIntegracaoPedido;
  std::unique_ptr<TIntegracaoEcommerce> FEcommerce;
  std::unique_ptr<TConfigECommerce> FECommerceConf;
  // The branch exchange: created at start, no pass started from the window.
  std::unique_ptr<TSincronizacaoDataBase> FSincronizacaoDataBase;
  QString Fhorarios;
  std::optional<TBackupFtpConfig> FConfigBKP;
  int Fcontador = 0;
  bool FBKPAtivo = false;

  // ---- components
  app::TTimer* Timer3 = nullptr;
  app::TTimer* tmrIFoodSite = nullptr;
  app::TTimer* TmrTocaPedidos = nullptr;
  app::TTimer* tmrEnvioBkpFtp = nullptr;
  app::TTimer* TmrComandaWeb = nullptr;
  app::TTimer* TmrComandaWeb_Eventos = nullptr;
  std::unique_ptr<ui::IconeBandeja> TrayIcon1;
  QPlainTextEdit* memoLogIfood = nullptr;
  QPlainTextEdit* memoLogSite = nullptr;
  QFrame* pnlIfood = nullptr;
  QFrame* pnlSite = nullptr;
  QFrame* pnlPrincipal = nullptr;
  QLabel* lblVersao = nullptr;
  QPushButton* btnCadastros = nullptr;
  QPushButton* btnMinimizar = nullptr;
  QPushButton* btnFechar = nullptr;
  QFrame* SubMCadastros = nullptr;
  QPushButton* dxBarLargeButton2 = nullptr;
  QPushButton* btnIniciarAuto = nullptr;
  QPushButton* dxbrlrgbtn1 = nullptr;
  QPushButton* dxbrlrgbtn4 = nullptr;
  QPushButton* dxBarLargeButton9 = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton114 = nullptr;
  QPushButton* btnConfiguracoes = nullptr;
  QPushButton* btnCadastroImpressoraProducao = nullptr;
  QPushButton* btnIntegracao = nullptr;
  QFrame* pnlPedidosComFalha = nullptr;
  QListWidget* lstPedidosComFalha = nullptr;
  QPushButton* btnIntegrarNovamente = nullptr;

  static constexpr const char* kCaptionRemover = "Remover Inicialização?";
  static constexpr const char* kCaptionIniciar = "Iniciar automaticamente?";

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* objeto, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void montarTela();
  QPushButton* itemMenu(const char* nome, const QString& texto, bool visivel, void (TfrmPrincipal::*handler)());
  // Disables the timer and posts its pass; the pass enables it again when it
  // ends, also when it raised.
  void passoAutoDesligado(app::TTimer* timer, std::function<void()> trabalho);
  // An online-menu tick: its run is handed over after the wait.
  void entregarPasso(app::TTimer* timer, const QString& fonte, int esperaMs, void (TfrmPrincipal::*passo)());
  // Posts a menu item's work and hides the drop-down.
  void executarItem(std::function<void()> trabalho);

  db::Connection& conexao_;
  TFilaTrabalhos* fila_ = nullptr;
  TInstanciaUnica* instancia_ = nullptr;
  QList<app::TTimer*> aguardandoPasso_;  // self-disabling timers whose pass is still to end
  bool mostrado_ = false;
};
