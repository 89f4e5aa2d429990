// The main form's timers and background work (see TimersMenu.h).
#include "app/TimersMenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <stdexcept>

#include "app/TrabalhoFundo.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/devices/PosPrinter.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "printing/TicketProducao.h"
#include "printing/TicketProducaoTimer.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/PreConta.h"
#include "shell/Comissao.h"
#include "shell/DailyLog.h"
#include "shell/InstanciaUnica.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/WhatsGateway.h"

namespace {

// On-colour of the lamps; kVermelho is the off-colour, and also what a new TShape shows before its
// first setCor.
const QColor kVerde(0, 128, 0);
const QColor kVermelho(255, 0, 0);

// Switches the handler's own timer off while it works and back to what it was.
class Pausa {
 public:
  // The previous state is read in the initialiser list, before the body switches the timer off. A
  // handler called directly while its timer is off, as the table map's print cycle may do,
  // therefore leaves the timer off.
  explicit Pausa(app::TTimer* t) : t_(t), estava_(t->Enabled()) { t_->setEnabled(false); }
  // Runs on early returns and exceptions alike, so the handlers can leave from any point. It
  // writes back the state seen at entry, which means a change made to the same timer while the
  // handler works does not last.
  ~Pausa() { t_->setEnabled(estava_); }
  Pausa(const Pausa&) = delete;
  Pausa& operator=(const Pausa&) = delete;

 private:
  app::TTimer* t_;
  bool estava_;
};

QString Texto(const std::exception& e) { return MenuServices::TextoExcecao(e); }

void Log(const QString& texto) { GravarLogDiario(texto, 0); }

// Circle, text colour and the " On"/" Off" ending are set together, so the lamp and its label
// cannot disagree. The label is rewritten whole from nome, not appended to, which lets callers
// repeat the call at each refresh.
void Lampada(TShape* forma, QLabel* rotulo, bool ligada, const QString& nome) {
  const QColor cor = ligada ? kVerde : kVermelho;
  forma->setCor(cor);
  rotulo->setText(nome + (ligada ? QStringLiteral(" On") : QStringLiteral(" Off")));
  QPalette p = rotulo->palette();
  p.setColor(QPalette::WindowText, cor);
  rotulo->setPalette(p);
}

// Looks for the process by bare file name, since the setting may hold a full path: a setting
// ending in "pasta/x.exe" is searched for as "x.exe".
bool SinkoraEmExecucao() {
  return ProcessoEmExecucao(QFileInfo(ExecutavelPrograma(ProgramaExterno::Integracao)).fileName());
}

// The folder Sinkora runs from (its single-instance guard is named after it):
// the setting's folder when the setting is an absolute path, else ours.
QString PastaSinkora() {
  const QString nome = ExecutavelPrograma(ProgramaExterno::Integracao);
  return QDir::isAbsolutePath(nome) ? QFileInfo(nome).absolutePath() : app::programDir();
}

// The first moment of the date-time scale: what an empty date reads as.
QDateTime DataZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

}  // namespace

// ---------------------------------------------------------------- lamp widgets

TShape::TShape(QWidget* parent) : QWidget(parent), cor_(kVermelho) { setFixedSize(14, 14); }

// update() only queues a repaint; paintEvent then draws with the stored colour, so setting it
// several times in a row costs one drawing.
void TShape::setCor(const QColor& cor) {
  cor_ = cor;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(cor_);
  p.setBrush(cor_);
  // One pixel is left free on each side, so the 14 x 14 widget gets a 12 x 12 circle and the
  // smoothed outline is not cut at the edge.
  p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

// The base class sees the press first. Other buttons and an unset OnClick do nothing more.
void TLabelClicavel::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && OnClick) OnClick();
}

// ---------------------------------------------------------------- life cycle

app::TTimer* TimersMenu::timer(const char* nome, int intervalo, void (TimersMenu::*handler)()) {
  auto* t = new app::TTimer(this, intervalo);
  t->setObjectName(QLatin1String(nome));
  t->OnTimer = [this, handler] { (this->*handler)(); };
  return t;
}

// The worker jobs and all the widgets are built before the two timers at the end are enabled,
// because the handlers use them without a null check. Both panels start without a parent and are
// handed to the window once filled.
TimersMenu::TimersMenu(QWidget* janela) : QObject(janela) {
  setObjectName(QStringLiteral("TimersMenu"));
  producao_ = new TrabalhoFundo(this);
  whats_ = new TrabalhoFundo(this);

  TmImpMobile = timer("TmImpMobile", 5000, &TimersMenu::TmImpMobileTimer);
  TmrPedidosIntegracao = timer("TmrPedidosIntegracao", 15000, &TimersMenu::TmrPedidosIntegracaoTimer);
  TmrAttCaixaAberto = timer("TmrAttCaixaAberto", 60000, &TimersMenu::TmrAttCaixaAbertoTimer);
  TmrWhats = timer("TmrWhats", 300000, &TimersMenu::TmrWhatsTimer);
  tmStatus = timer("tmStatus", 30000, &TimersMenu::tmStatusTimer);
  TimerAtualizacao = timer("TimerAtualizacao", 800, &TimersMenu::TimerAtualizacaoTimer);
  TimerMensagens = timer("TimerMensagens", 1000, &TimersMenu::TimerMensagensTimer);
  TmrComandaWeb = timer("TmrComandaWeb", 120000, &TimersMenu::TmrComandaWebTimer);
  TmrComandaWeb_Eventos = timer("TmrComandaWeb_Eventos", 40000, &TimersMenu::TmrComandaWeb_EventosTimer);

  // The lamps.
  pnlIndicadores = new QWidget;
  pnlIndicadores->setObjectName(QStringLiteral("pnlIndicadores"));
  auto* linha = new QHBoxLayout(pnlIndicadores);
  linha->setContentsMargins(6, 0, 6, 0);
  ShapeCx = new TShape(pnlIndicadores);
  ShapeCx->setObjectName(QStringLiteral("ShapeCx"));
  LblCx = new QLabel(pnlIndicadores);
  LblCx->setObjectName(QStringLiteral("LblCx"));
  ShapeSinkora = new TShape(pnlIndicadores);
  ShapeSinkora->setObjectName(QStringLiteral("ShapeSinkora"));
  LblSinkora = new TLabelClicavel(pnlIndicadores);
  LblSinkora->setObjectName(QStringLiteral("LblSinkora"));
  LblSinkora->setCursor(Qt::PointingHandCursor);
  LblSinkora->OnClick = [this] { LblSinkoraClick(); };
  for (QWidget* w : std::initializer_list<QWidget*>{ShapeCx, LblCx, ShapeSinkora, LblSinkora}) linha->addWidget(w);
  // Both lamps start as off without asking anything; the real state comes with the first
  // AtualizarIndicadoresIntegracao.
  Lampada(ShapeCx, LblCx, false, QStringLiteral("Integração"));
  Lampada(ShapeSinkora, LblSinkora, false, QStringLiteral("Sinkora"));

  // The status texts, kept hidden.
  pnlStatus = new QWidget;
  pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
  auto* status = new QHBoxLayout(pnlStatus);
  for (int i = 0; i < 5; ++i) {
    Panels[i] = new QLabel(pnlStatus);
    Panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    status->addWidget(Panels[i]);
  }
  LblDataSincronizacao = new QLabel(pnlStatus);
  LblDataSincronizacao->setObjectName(QStringLiteral("LblDataSincronizacao"));
  LblBackup = new QLabel(pnlStatus);
  LblBackup->setObjectName(QStringLiteral("LblBackup"));
  LblBackup->setStyleSheet(QStringLiteral("color: white;"));
  status->addWidget(LblDataSincronizacao);
  status->addWidget(LblBackup);
  pnlStatus->hide();

  if (auto* principal = qobject_cast<QMainWindow*>(janela)) {
    // The status bar takes ownership of the lamps here. The hidden texts go under the window
    // itself, outside any layout, and serve only to hold their values.
    principal->statusBar()->addPermanentWidget(pnlIndicadores);
    pnlStatus->setParent(principal);
    pnlStatus->hide();
  } else if (janela) {
    pnlIndicadores->setParent(janela);
    pnlStatus->setParent(janela);
    pnlStatus->hide();
  }

  // The public members are plain pointers; these guarded copies turn null when the window frees
  // the panels, which is what the destructor relies on to tell whether they still exist.
  indicadores_ = pnlIndicadores;
  status_ = pnlStatus;

  // From creation on.
  TmrAttCaixaAberto->setEnabled(true);
  tmStatus->setEnabled(true);
}

TimersMenu::~TimersMenu() {
  // The receiver of the printer messages is taken away first, so none arrives while the object is
  // being taken apart.
  DefinirAvisoBarraStatus(nullptr);
  // No tick may come once the jobs are gone: TmImpMobileTimer and TmrWhatsTimer dereference
  // producao_ and whats_.
  for (app::TTimer* t : findChildren<app::TTimer*>()) t->setEnabled(false);
  // The runs end before anything they use goes.
  delete producao_;
  delete whats_;
  producao_ = whats_ = nullptr;
  // Widgets no window took (the window frees its own, maybe already).
  for (const QPointer<QWidget>& w : {indicadores_, status_})
    if (w && !w->parent()) delete w.data();
}

// Each hook holds a guarded pointer instead of this, so a call after the object is gone does
// nothing, and DiasSemBackup then answers 0. The hooks can thus stay installed when the window
// closes.
void TimersMenu::InstalarGanchos() {
  GanchosMenu& g = frmmenu().ganchos();
  const QPointer<TimersMenu> t(this);
  g.AtivarTimer = [t](const QString& nome) {
    if (t) t->AtivarTimer(nome);
  };
  g.DesativarTimer = [t](const QString& nome) {
    if (t) t->DesativarTimer(nome);
  };
  g.AtualizarBarraStatus = [t] {
    if (t) t->AtualizarBarraStatus();
  };
  g.DiasSemBackup = [t] { return t ? t->DiasSemBackup() : 0; };
  g.MostrarUltimoBackup = [t] {
    if (t) t->MostrarUltimoBackup();
  };
  g.AtualizarIndicadoresIntegracao = [t] {
    if (t) t->AtualizarIndicadoresIntegracao();
  };
  // "Erro Impressora POS: ..." of the printer set-up goes to the first panel.
  DefinirAvisoBarraStatus([painel = QPointer<QLabel>(Panels[0])](const QString& texto) {
    if (painel) painel->setText(texto);
  });
  // The set of services is read, one entry is changed and the set is handed back, so the entries
  // other code has put there are kept. The entry calls the timer's handler directly, which makes
  // the map's cycle obey the same setting and the same one-run limit.
  ServicosMapaMesas mapa = ServicosMapa();
  mapa.CicloImpressaoMobile = [t] {
    if (t) t->TmImpMobileTimer();
  };
  DefinirServicosMapaMesas(mapa);
}

// No variable keeps the object: being the window's child is what frees it.
void InstalarTimersMenu(QWidget* janela) {
  if (!janela) return;
  auto* t = new TimersMenu(janela);
  t->InstalarGanchos();
}

// Compares the exact object name, case included. Searching direct children only keeps the match to
// timers made by timer().
void TimersMenu::AtivarTimer(const QString& nomeTimer) {
  for (app::TTimer* t : findChildren<app::TTimer*>(QString(), Qt::FindDirectChildrenOnly))
    if (t->objectName() == nomeTimer) t->setEnabled(true);
}

void TimersMenu::DesativarTimer(const QString& nomeTimer) {
  for (app::TTimer* t : findChildren<app::TTimer*>(QString(), Qt::FindDirectChildrenOnly))
    if (t->objectName() == nomeTimer) t->setEnabled(false);
}

// ---------------------------------------------------------------- production tickets and mobile pre-bills

void TimersMenu::TmImpMobileTimer() {
  Pausa pausa(TmImpMobile);
  try {
    if (!LerImprimePedidosCozinha() || producao_->Ativo()) return;
    // The run works for the session as it is now; the GUI thread alone writes it.
    const TProjeto sessao = Projeto;
    producao_->Iniciar([this, sessao] { executarProducao(sessao); });
  } catch (const std::exception& e) {
    // A broken connection is recognised by the text of the driver's message and passed to the
    // connection-lost handling. Other errors are dropped here and the next tick tries again.
    if (Texto(e).contains(QLatin1String("Error on data writing to the connection"))) frmmenu().ConexaoConnectionLost();
  }
}

// Logs a text only when it differs from the last one kept in ultimo; an empty text logs nothing
// but resets it. With the error "A" the sequence A, A, success, A gives two log lines: the first
// A, and the A after the success.
void TimersMenu::registrar(QString& ultimo, const QString& texto) {
  {
    // Both workers come through here with different texts but one mutex. The log is written after
    // the lock is released, so a slow disk does not hold up the other run.
    std::lock_guard<std::mutex> l(m_);
    if (ultimo == texto) return;
    ultimo = texto;
  }
  if (!texto.isEmpty()) GravarLogDiario(texto, 1);
}

// Body of the production run, on the worker thread. Errors are caught here and turned into a log
// entry, and the connection closes with the function whichever way it ends.
void TimersMenu::executarProducao(const TProjeto& sessao) {
  try {
    std::unique_ptr<db::Connection> conexao = frmmenu().novaConexao();
    {
      // The inner block frees the printer object before the pre-bills begin, as those print
      // through another object on the GUI thread.
      std::unique_ptr<dev::PosPrinter> impressora = NovaImpressoraTrabalho();
      tratarTickets(ImprimirTicketsProducao({.conexao = *conexao, .impressora = *impressora, .idEmpresa = sessao.iEmp},
                                            true));
    }
    // When the program is closing, the pre-bills are not begun; their flags stay set in the
    // database.
    if (!producao_->Encerrando()) ImprimePrefechamentoMobile(*conexao, sessao);
    // Reached only after both steps went through. Forgetting the last error lets the same one be
    // logged again if it returns later.
    registrar(ultimoErroProducao_, QString());
  } catch (const std::exception& e) {
    registrar(ultimoErroProducao_, QStringLiteral("TmImpMobileTimer: ") + Texto(e));
  }
}

// Turns the results of one run into at most one message per newly failing printer, using
// impressorasEmFalha_, which lives on between runs.
void TimersMenu::tratarTickets(const QVector<ResultadoTicketProducao>& resultados) {
  for (const ResultadoTicketProducao& r : resultados) {
    // Upper case makes "Cozinha" and "COZINHA" one printer, so its failures are counted together
    // however the name was typed.
    const QString chave = r.impressora.toUpper();
    bool novaFalha = false;
    {
      std::lock_guard<std::mutex> l(m_);
      if (r.impresso)
        impressorasEmFalha_.erase(chave);
      else
        novaFalha = impressorasEmFalha_.insert(chave).second;
    }
    if (!novaFalha) continue;
    const QString mensagem = r.mensagem();
    GravarLogDiario(mensagem + QStringLiteral(" (os itens continuam pendentes para a próxima impressão)"), 1);
    // A refused set-up is told by the status bar.
    if (!r.recusada) producao_->Avisar([mensagem] { ui::Aviso(mensagem); });
  }
}

// Sets the service charge of one sale to a tenth of what TotalItensComissao returns: 250.00 gives
// 25.00. The value replaces the stored one and is worked out anew from the items, so repeating it
// for a pre-bill that failed to print does not add the charge twice. A revoked charge, or a
// company without the fee, leaves the sale untouched.
void TimersMenu::CalcularComissaoMobile(db::Connection& conexao, int idEmpresa, int idVenda, bool revogou) {
  try {
    if (revogou || !LerTaxaComissaoEmpresa(conexao)) return;
    const double valor = txt::ArredondarMoeda(TotalItensComissao(conexao, idVenda, idEmpresa) / 10.0);
    ExecutarSQLParametros(conexao,
                          QStringLiteral("update venda set valor_comissao = :vlr, CALCULOU_COMISSAO_MOBILE = true "
                                         "where ven_001 = :idvenda"),
                          ArrayDeVariant(valor, idVenda));
  } catch (const std::exception&) {
    // The pre-bill prints with the charge it has.
  }
}

// Handles the requests one by one: work out the charge, read the sale again, print, then clear the
// flag. A sale that fails is skipped and the others go on; its flag stays set, so the next run
// picks it up again.
void TimersMenu::ImprimePrefechamentoMobile(db::Connection& conexao, const TProjeto& sessao) {
  const QString colunas = QStringLiteral(
      "select ven_001 as id_venda, valor_comissao, ven_025 as id_mesa, coalesce(revogou_comissao, false) as revogou_comissao, "
      "       coalesce(ven_009, 0) + coalesce(valor_comissao, 0) as TotalComComissao from venda ");
  struct Pedido {
    int id;
    bool revogou;
  };
  // The ids are gathered first and the query is closed with its block, so no result set is open on
  // this connection during the updates and the printing below.
  QVector<Pedido> pedidos;
  {
    auto q = AbrirConsulta(conexao,
                           colunas + QStringLiteral("where emp_001 = :EMP and sit_001 = 21 and "
                                                    "imprimir_prefechamento_mobile = true order by ven_001"),
                           ArrayDeVariant(sessao.iEmp));
    for (q->First(); !q->Eof(); q->Next())
      pedidos << Pedido{q->FieldByName(QStringLiteral("id_venda")).AsInteger(),
                        q->FieldByName(QStringLiteral("revogou_comissao")).AsBoolean()};
  }
  for (const Pedido& p : pedidos) {
    // Checked before each sale, so closing the program waits for one pre-bill at the most, not for
    // the whole list.
    if (producao_->Encerrando()) return;
    CalcularComissaoMobile(conexao, sessao.iEmp, p.id, p.revogou);
    // Read only now because CalcularComissaoMobile may just have changed valor_comissao. Null
    // amounts count as zero in the total: a sale of 80.00 without a charge gives 80.00, and with a
    // charge of 8.00 gives 88.00.
    auto q = AbrirConsulta(conexao, colunas + QStringLiteral("where emp_001 = :EMP and ven_001 = :VEN"),
                           ArrayDeVariant(sessao.iEmp, p.id));
    if (q->IsEmpty()) continue;
    const PedidoPreConta pedido{.id_venda = p.id,
                                .pre_visualizar = false,
                                .Conta = true,
                                .VlrComissao = q->FieldByName(QStringLiteral("valor_comissao")).AsFloat(),
                                .VlrTotalVenda = q->FieldByName(QStringLiteral("TotalComComissao")).AsFloat(),
                                .pImpMobile = true};
    // The table service's pre-bill printer works on the main form's objects:
    // it prints on the GUI thread while this run waits.
    QString erro;
    // pedido and erro are captured by reference, which holds only because this call waits for the
    // GUI thread to finish. The GUI thread in turn must not wait for this run in a way that keeps
    // the call from being served.
    const bool impresso = producao_->NaInterface([&pedido, &erro] {
      std::unique_ptr<TImpressoraPreConta> preConta = CriarPreConta(kPreContaRelatorios);
      return preConta->ImprimeVenda(pedido, erro);
    });
    // Also taken when the print never got its turn on the GUI thread; the flag is still set in
    // either case.
    if (!impresso) {
      registrar(ultimoErroPreConta_,
                QStringLiteral("ImprimePrefechamentoMobile: venda %1: %2").arg(p.id).arg(erro));
      continue;
    }
    registrar(ultimoErroPreConta_, QString());
    // Done straight after each print, not at the end of the list, so an error in a later sale does
    // not cause this one to be printed again.
    ExecutarSQLParametros(conexao,
                          QStringLiteral("update venda set imprimir_prefechamento_mobile = false "
                                         "where ven_001 = :VEN and emp_001 = :EMP"),
                          ArrayDeVariant(p.id, sessao.iEmp));
  }
}

// ---------------------------------------------------------------- imported online orders

void TimersMenu::TmrPedidosIntegracaoTimer() {
  Pausa pausa(TmrPedidosIntegracao);
  Log(QStringLiteral("frmmenu.TmrPedidosIntegracaoTimer: INICIO"));
  if (IfoodAtivo() || ComandaWebAtivo()) ImprimirPedidosIntegracao();
  Log(QStringLiteral("frmmenu.TmrPedidosIntegracaoTimer: FIM"));
}

// Prints the flagged delivery sales: the kitchen ticket, the courier slip or both, as the settings
// say. With automatic acceptance off, or both prints off, it returns before the query and the
// sales keep their flag.
void TimersMenu::ImprimirPedidosIntegracao() {
  Log(QStringLiteral("VerificaPedidosIntegracao: INICIO"));
  if (!LerIntegracaoAceitaAutomatico()) return;
  Log(QStringLiteral("VerificaPedidosIntegracao.ConfigAceitaAutomaticamenteIntegracao = HABILITADO"));
  const bool producao = LerImprimirProducaoAutomatico();
  const bool entregador = LerIntegracaoImpMotoboy();
  if (!producao && !entregador) return;
  Log(QStringLiteral("VerificaPedidosIntegracao.ConfigImprimirProducaoAutomatico ou ConfigImprimirViaMotoboy = HABILITADO"));
  try {
    // The range runs from yesterday's first millisecond to today's last: on the 10th, from the 9th
    // at 00:00:00.000 to the 10th at 23:59:59.999. Orders taken just before midnight are thus
    // still found after it.
    const QDate hoje = app::agora().date();
    auto q = AbrirConsulta(ConexaoPrincipal(),
                           QStringLiteral("SELECT * FROM VENDA WHERE IMPRIMIR_AUTOMATICO = TRUE AND VEN_004 BETWEEN :INI AND "
                                          ":FIM AND VEN_024 = 'D' ORDER BY VEN_001"),
                           ArrayDeVariant(QDateTime(hoje.addDays(-1), QTime(0, 0)),
                                          QDateTime(hoje, QTime(23, 59, 59, 999))));
    for (q->First(); !q->Eof(); q->Next()) {
      const int idVenda = q->FieldByName(QStringLiteral("ven_001")).AsInteger();
      Log(QStringLiteral("VerificaPedidosIntegracao: Encontrou a venda %1 para imprimir.").arg(idVenda));
      const auto& viaEntregador = frmmenu().ganchos().ImprimirViaEntregador;
      if (producao) {
        Log(QStringLiteral("VerificaPedidosIntegracao.LiberaItensImpressao: REALIZADO"));
        // The items have to be marked before the next call, which prints what is marked for
        // production.
        MarcarItensParaProducao(idVenda);
        Log(QStringLiteral("VerificaPedidosIntegracao.ImprimePedidoProducaoDiretaNovo: ANTES"));
        ImprimePedidoProducaoDiretaNovo(idVenda, false, false);
        Log(QStringLiteral("VerificaPedidosIntegracao.ImprimePedidoProducaoDiretaNovo: DEPOIS"));
      }
      // Without the courier slip the kitchen still gets its ticket: the slip
      // that cannot be printed is one line of the log, and the sale is done.
      if (entregador && viaEntregador)
        viaEntregador(idVenda);
      else if (entregador)
        Log(QStringLiteral("VerificaPedidosIntegracao: via do entregador da venda %1 não impressa (impressão da via "
                           "do entregador não disponível neste sistema).")
                .arg(idVenda));
      // The flag is cleared per sale, after its prints. An exception earlier in the loop ends the
      // whole pass, leaving this sale and those after it flagged for the next tick.
      ExecutarSQLParametros(QStringLiteral("UPDATE VENDA SET IMPRIMIR_AUTOMATICO = FALSE WHERE VEN_001 = :VDA"),
                            ArrayDeVariant(idVenda));
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("Erro VerificaPedidosIntegracao: ") + Texto(e));
  }
}

// ---------------------------------------------------------------- lamps and the cash session

void TimersMenu::TmrAttCaixaAbertoTimer() {
  Pausa pausa(TmrAttCaixaAberto);
  if (const auto& carregar = frmmenu().ganchos().carregaCaixaUsuario) carregar();
  // The server's clock difference, kept so the sale screens need not ask for it.
  if (frmmenu().temConexao() && frmmenu().Conexao().Connected()) SincronizarRelogioServidor(frmmenu().Conexao());
  AtualizarIndicadoresIntegracao();
}

// Asks for both states afresh at each call and keeps none, so the timer and the hook can call it
// in any order.
void TimersMenu::AtualizarIndicadoresIntegracao() {
  Lampada(ShapeCx, LblCx, ComandaWebAtivo(), QStringLiteral("Integração"));
  Lampada(ShapeSinkora, LblSinkora, SinkoraEmExecucao(), QStringLiteral("Sinkora"));
}

// Looks at the process now instead of trusting the lamp, whose colour can be up to a minute old. A
// running program is asked to show its window; otherwise the user is asked before it is started.
void TimersMenu::LblSinkoraClick() {
  if (SinkoraEmExecucao()) {
    // Its window comes up (from the notification area too) through its single-instance guard.
    TInstanciaUnica::PedirParaMostrarSemEsperar(PastaSinkora(), this, [](bool mostrou) {
      if (!mostrou)
        ui::Aviso(QStringLiteral("O Sinkora está em execução, mas não respondeu ao pedido para mostrar a janela."));
    });
    return;
  }
  if (Pergunta(QStringLiteral("Deseja abrir o Sinkora?"))) IniciarProgramaIntegracao();
}

// ---------------------------------------------------------------- WhatsApp queue

void TimersMenu::TmrWhatsTimer() {
  Pausa pausa(TmrWhats);
  try {
    const auto& internet = frmmenu().ganchos().InternetDisponivel;
    if (whats_->Ativo() || !LerTerminalServidor() || !(internet && internet())) return;
    const TProjeto sessao = Projeto;
    whats_->Iniciar([this, sessao] { executarWhats(sessao); });
  } catch (const std::exception&) {
    // The next tick tries again.
  }
}

// Body of the WhatsApp run, on the worker thread, with its own connection. The last error is
// cleared inside EnviarEventosWhats, when it gets to its end.
void TimersMenu::executarWhats(const TProjeto& sessao) {
  try {
    std::unique_ptr<db::Connection> conexao = frmmenu().novaConexao();
    EnviarEventosWhats(*conexao, sessao);
  } catch (const std::exception& e) {
    registrar(ultimoErroWhats_, QStringLiteral("EnviarEventosWhats: ") + Texto(e));
  }
}

// Sends the pending rows one at a time, marking each as soon as it is accepted, so an interrupted
// run resumes with the rows not yet marked.
void TimersMenu::EnviarEventosWhats(db::Connection& conexao, const TProjeto& sessao) {
  const GatewayWhats gateway = LerGatewayWhats(conexao, sessao.iEmp);
  struct Evento {
    int id;
    QString texto;
    QByteArray arquivo;
  };
  // The rows are copied to memory and the query closed first, so that no result set stays open
  // through the slow HTTP requests.
  QVector<Evento> eventos;
  {
    auto q = AbrirConsulta(conexao, QStringLiteral("select * from EVENTOS_WHATS where FLAG_ENVIADO = false order by data"),
                           {});
    for (q->First(); !q->Eof(); q->Next())
      eventos << Evento{q->FieldByName(QStringLiteral("ID")).AsInteger(),
                        q->FieldByName(QStringLiteral("TEXTO")).AsString(),
                        q->FieldByName(QStringLiteral("ARQUIVO")).AsBytes()};
  }
  if (eventos.isEmpty()) return;
  // Tested after the empty check, so a shop without a gateway gets this line in its log only when
  // something is really waiting.
  if (gateway.url.isEmpty()) {
    registrar(ultimoErroWhats_, QStringLiteral("EnviarEventosWhats: o endereço do gateway (WHATS_URL_GATEWAY) não está "
                                               "configurado; as mensagens continuam pendentes."));
    return;
  }
  // One fixed file name for all documents works because a job has a single run at a time and the
  // rows are sent in turn, each overwriting the file.
  const QString arquivo = app::resolve(QStringLiteral("RelatorioCaixa.PDF"));
  for (const Evento& e : eventos) {
    if (whats_->Encerrando()) return;
    bool documento = false;
    QByteArray corpo;
    // Which column is filled decides the kind of message: TEXTO is looked at first, and a row that
    // has both goes out as text.
    if (!e.texto.isEmpty()) {
      const QString texto = QStringLiteral("Olá, \r\n\r\nSegue fechamento de caixa detalhado do dia %1, operador\u00A0%2.")
                                .arg(txt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), app::agora()), sessao.sUsuarioCaixa);
      corpo = CorpoTextoWhats(gateway, sessao.sEmpFantasia, texto);
    } else if (!e.arquivo.isEmpty()) {
      QFile f(arquivo);
      // A short write, such as on a full disk, counts as failure just like a file that does not
      // open. The exception ends the run before anything is sent for this row, which stays
      // pending.
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(e.arquivo) != e.arquivo.size())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo).toStdString());
      // Closing flushes the bytes to disk; ArquivoParaBase64 opens the file again by name and
      // would otherwise read it incomplete.
      f.close();
      // Line breaks are taken out so that the document travels as one unbroken base64 string.
      corpo = CorpoDocumentoWhats(gateway, sessao.sEmpFantasia, ArquivoParaBase64(arquivo).remove(QStringLiteral("\r\n")));
      documento = true;
    } else {
      continue;  // nothing to send: it stays pending
    }
    // A refused row does not stop the ones after it. Its file stays on disk until the next
    // document overwrites it.
    if (EnviarWhats(gateway, corpo) != 200) continue;
    ExecutarSQLParametros(conexao, QStringLiteral("UPDATE EVENTOS_WHATS SET FLAG_ENVIADO = TRUE WHERE ID = :ID"),
                          ArrayDeVariant(e.id));
    if (documento) QFile::remove(arquivo);
  }
  // Having got through the list, the run forgets the last error, so that the same one is logged
  // again if it returns.
  registrar(ultimoErroWhats_, QString());
}

// ---------------------------------------------------------------- status texts, update, backups

void TimersMenu::tmStatusTimer() {
  Pausa pausa(tmStatus);
  AtualizarBarraStatus();
}

// Shows the session as it stands now; an id above zero means the cash session is open. The texts
// are written whole, so the call can be repeated freely.
void TimersMenu::AtualizarBarraStatus() {
  Panels[0]->setText(Projeto.sUsuario);
  Panels[1]->setText(QStringLiteral("SERVIDOR: ") + frmmenu().connectionSettings().server);
  Panels[2]->setText(QStringLiteral("PC LOCAL: ") + NomeComputador());
  // The id goes in by itself and the three texts in a single arg call, which fills %2 to %4 in one
  // pass, so a "%" followed by a digit in the operator's name is not taken for a placeholder.
  // Session 57 of ANA opened at 08:30 reads "(57 - ANA)", then the date and "08:30".
  if (Projeto.iIDCaixa > 0)
    Panels[3]->setText(QStringLiteral("CAIXA ABERTO: (%1 - %2) ABERTURA: %3 %4")
                           .arg(Projeto.iIDCaixa)
                           .arg(Projeto.sUsuarioCaixa,
                                txt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), Projeto.dCaixaDataAbertura),
                                txt::FormatDateTime(QStringLiteral("hh:nn"), Projeto.dCaixaHoraAbertura)));
  else
    Panels[3]->setText(QStringLiteral("CAIXA FECHADO"));
  Panels[4]->setText(Projeto.sEmp);
  QDateTime sincronizacao;
  // Takes the company with the lowest emp_001, not the one of the session. If there is no date,
  // the label keeps the text it had.
  if (BuscarDataHora(ConexaoPrincipal(), sincronizacao,
                     QStringLiteral("select DATA_SINCRONIZACAO_ENDPOINT from empresas order by emp_001 limit 1")) &&
      sincronizacao.isValid())
    LblDataSincronizacao->setText(QStringLiteral("Sincronização OK: %1 ")
                                      .arg(txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), sincronizacao)));
}

void TimersMenu::TimerAtualizacaoTimer() {
  // Switched off before the check, so no second tick arrives while the update is asked about or
  // done. Pausa would not do here, as it would switch the timer on again.
  TimerAtualizacao->setEnabled(false);  // one tick
  try {
    const GanchosMenu& g = frmmenu().ganchos();
    // The missing hook is raised as an exception so that it ends in the same log line as a check
    // that failed.
    if (!g.ExisteAtualizacao)
      throw std::runtime_error("A verificação de atualizações ainda não está disponível neste sistema.");
    if (g.ExisteAtualizacao() && g.AtualizarVersao) g.AtualizarVersao(true);
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("TimerAtualizacaoTimer: ") + Texto(e), 1);
  }
}

// This handler and the next two do no work beyond stopping their own timer, so if AtivarTimer
// enables one of them by name it ticks once and falls silent.
void TimersMenu::TimerMensagensTimer() { TimerMensagens->setEnabled(false); }
void TimersMenu::TmrComandaWebTimer() { TmrComandaWeb->setEnabled(false); }
void TimersMenu::TmrComandaWeb_EventosTimer() { TmrComandaWeb_Eventos->setEnabled(false); }

// Connects first if needed, as it can be called before the main connection is open. An error in
// connecting or reading passes to the caller.
int TimersMenu::DiasSemBackup() {
  MenuServices& menu = frmmenu();
  if (!menu.Conexao().Connected()) menu.Conectar();
  QDateTime envio;
  BuscarDataHora(menu.Conexao(), envio, QStringLiteral("SELECT data_envio_ftp FROM empresas where emp_001 = :EMP"),
                 ArrayDeVariant(Projeto.iEmp));
  // Without a recorded date the count starts at the zero date, which gives tens of thousands of
  // days and so reads as long overdue, not as up to date.
  if (!envio.isValid()) envio = DataZero();
  // The division drops the part of a day: 47 hours are 169,200,000 ms, which over 86,400,000 gives
  // 1, and 48 hours give 2. A date ahead of the clock counts by its distance, so the result is not
  // negative.
  return static_cast<int>(qAbs(envio.msecsTo(app::agora())) / (24LL * 60 * 60 * 1000));
}

// Finds the newest backup by comparing all matching files, so the order of the listing does not
// matter. A missing or empty folder leaves the date invalid and the label shows the zero date.
void TimersMenu::MostrarUltimoBackup() {
  QDateTime ultimo;
  const QDir pasta(app::resolve(QStringLiteral("BackupTremolin")));
  // BKP*.zip, letter case ignored.
  for (const QFileInfo& f : pasta.entryInfoList(QDir::Files)) {
    const QString nome = f.fileName();
    if (!nome.startsWith(QLatin1String("BKP"), Qt::CaseInsensitive) ||
        !nome.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
      continue;
    QDateTime criado = f.birthTime();
    // Not all file systems record a creation time; the last change then stands in for it, so the
    // file is still counted.
    if (!criado.isValid()) criado = f.lastModified();
    if (!ultimo.isValid() || criado > ultimo) ultimo = criado;
  }
  if (!ultimo.isValid()) ultimo = DataZero();
  LblBackup->setText(QStringLiteral("Último Backup realizado dia [%1]")
                         .arg(txt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), ultimo)));
}
