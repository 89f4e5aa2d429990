#pragma once
// The main form's timers and background work: the kitchen timer's production
// tickets and the mobile pre-bills, the automatic print of imported online
// orders, the integration lamps, the WhatsApp queue, the status texts, the
// update check and the backup warning.
//
// One object per main window, created by the program with it
// (InstalarTimersMenu from app/Instalacao.cpp) and freed with it; it fills the
// start's hooks (frmmenu().ganchos(): AtivarTimer, AtualizarBarraStatus,
// DiasSemBackup, MostrarUltimoBackup, AtualizarIndicadoresIntegracao), the
// status bar's receiver of the printer set-up (first panel) and the table
// map's print cycle.
//
// Timers (app::TTimer; tests tick them with Disparar):
//   TmImpMobile           5 s  on show   production tickets and mobile pre-bills, on a worker
//   TmrPedidosIntegracao 15 s  on show   imported online orders (GUI thread)
//   TmrAttCaixaAberto    60 s  created   the cash session again, then the lamps
//   TmrWhats            300 s  on show   the WhatsApp queue, on a worker
//   tmStatus             30 s  created   the status texts
//   TimerAtualizacao    800 ms at show's end, one tick: the update check
//   TimerMensagens        1 s  on show   switches itself off at its first tick
//   TmrComandaWeb, TmrComandaWeb_Eventos 120 s, 40 s, never enabled
// A handler switches its own timer off while it works (for a worker job: while
// it starts the run) and back to what it was after.
//
// Worker runs: each job has at most one run at a time (a tick while one is
// active starts nothing). A run opens its own connection
// (MenuServices::novaConexao), makes its own printer object and HTTP
// requests, works for the session as copied when it started, frees everything
// at its end and never touches a widget: what the user must see is handed to
// the GUI thread (TrabalhoFundo). A run's error ends the run; its rows stay
// pending for the next one; it goes to the daily log once (not again while
// the same text repeats), never on screen.
//
// The production run (CKIMPRIMEPEDIDOSCOZINHA on): ImprimirTicketsProducao
// (printing/TicketProducaoTimer.h) with the older note layout. A ticket that
// does not print keeps its items waiting for the next run; its printer's
// failure is logged and, for a print error, "Não foi possível imprimir os
// pedidos na impressora ..." is shown on the GUI thread, once per printer
// until that printer prints again (a refused set-up is told by the status
// bar). Then ImprimePrefechamentoMobile: the sales of state 21 a device asked
// the pre-bill for, each with its service charge (CalcularComissaoMobile) and
// printed through the table service's pre-bill printer
// (TfrmControleMesaRelatorios, sales/tables/PreConta.h) on the GUI thread,
// where that printer works; the request is cleared only after it printed.
//
// The WhatsApp run (this computer the server, the internet reachable):
// EVENTOS_WHATS rows not sent, oldest first, through the gateway
// (shell/WhatsGateway.h); only an answer 200 marks a row sent.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "platform/app/Timers.h"
#include "shell/Projeto.h"

class QMainWindow;
class TrabalhoFundo;
namespace db {
class Connection;
}
struct ResultadoTicketProducao;

// A lamp: a filled circle of one colour (the older shape control).
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent = nullptr);
  QColor Cor() const { return cor_; }  // fill and outline
  void setCor(const QColor& cor);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor cor_;
};

// A label that answers a click.
class TLabelClicavel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class TimersMenu : public QObject {
  Q_OBJECT
 public:
  // The lamps go to the window's status bar (its permanent area), the hidden
  // status texts under it; without a window they stay hidden with the object.
  explicit TimersMenu(QWidget* janela = nullptr);
  // Waits for the runs still going (a pre-bill still waiting for the GUI
  // thread is left pending).
  ~TimersMenu() override;

  // The hooks of the start, the printer set-up's status text and the table
  // map's print cycle go to this object.
  void InstalarGanchos();

  // ----- timers
  app::TTimer* TmImpMobile = nullptr;
  app::TTimer* TmrPedidosIntegracao = nullptr;
  app::TTimer* TmrAttCaixaAberto = nullptr;
  app::TTimer* TmrWhats = nullptr;
  app::TTimer* tmStatus = nullptr;
  app::TTimer* TimerAtualizacao = nullptr;
  app::TTimer* TimerMensagens = nullptr;
  app::TTimer* TmrComandaWeb = nullptr;
  app::TTimer* TmrComandaWeb_Eventos = nullptr;
  // Tfrmmenu.AtivarTimer: enables the timer of that name (nothing for another name).
  void AtivarTimer(const QString& nomeTimer);
  // Switches the timer of that name off (nothing for another name).
  void DesativarTimer(const QString& nomeTimer);

  // ----- lamps: online menu (ShapeCx, LblCx) and companion program (ShapeSinkora, LblSinkora)
  QWidget* pnlIndicadores = nullptr;
  TShape* ShapeCx = nullptr;
  QLabel* LblCx = nullptr;
  TShape* ShapeSinkora = nullptr;
  TLabelClicavel* LblSinkora = nullptr;

  // ----- status texts, kept hidden: five panels (user, server, computer, cash
  // session, company), the synchronisation and last-backup labels
  QWidget* pnlStatus = nullptr;
  QLabel* Panels[5] = {};
  QLabel* LblDataSincronizacao = nullptr;
  QLabel* LblBackup = nullptr;

  // ----- handlers
  void TmImpMobileTimer();
  void TmrPedidosIntegracaoTimer();
  void TmrAttCaixaAbertoTimer();
  void TmrWhatsTimer();
  void tmStatusTimer();
  void TimerAtualizacaoTimer();
  void TimerMensagensTimer();
  void TmrComandaWebTimer();
  void TmrComandaWeb_EventosTimer();

  // The automatic print of imported online orders of today and yesterday.
  void ImprimirPedidosIntegracao();
  void AtualizarIndicadoresIntegracao();
  void LblSinkoraClick();
  // Whole days since the companion program's last backup (EMPRESAS.data_envio_ftp).
  int DiasSemBackup();
  void MostrarUltimoBackup();
  void AtualizarBarraStatus();

  // ----- the runs' steps, on the run's connection (the runs call them; tests too)
  void ImprimePrefechamentoMobile(db::Connection& conexao, const TProjeto& sessao);
  static void CalcularComissaoMobile(db::Connection& conexao, int idEmpresa, int idVenda, bool revogou);
  void EnviarEventosWhats(db::Connection& conexao, const TProjeto& sessao);

  // The two worker jobs (tests wait on them).
  TrabalhoFundo& TrabalhoProducao() { return *producao_; }
  TrabalhoFundo& TrabalhoWhats() { return *whats_; }

 private:
  app::TTimer* timer(const char* nome, int intervalo, void (TimersMenu::*handler)());
  void executarProducao(const TProjeto& sessao);
  void executarWhats(const TProjeto& sessao);
  void tratarTickets(const QVector<ResultadoTicketProducao>& resultados);
  // The daily log line of a run, unless it repeats the last one of that run's kind.
  void registrar(QString& ultimo, const QString& texto);

  QPointer<QWidget> indicadores_, status_;  // gone when the window freed them first
  TrabalhoFundo* producao_ = nullptr;
  TrabalhoFundo* whats_ = nullptr;
  std::mutex m_;
  std::set<QString> impressorasEmFalha_;  // printers told of, until they print again
  QString ultimoErroProducao_, ultimoErroPreConta_, ultimoErroWhats_;
};

// Creates the timers of the main window (nothing without a window) and
// installs them in the hooks. The window owns the object.
void InstalarTimersMenu(QWidget* janela);
