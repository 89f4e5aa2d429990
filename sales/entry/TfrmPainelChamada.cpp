/*
 * Keeps one read-only query of today's orders behind the grid and reloads it on show, on a timer
 * tick, on a filter change and after an order is called. CarregarPedidos is the one place that
 * builds and opens that query, so the filter box alone decides what the list holds. Calling an
 * order writes two flags and a time on its sale row, and the reload then shows the result. Actions
 * that must not meet a tick hold a Pausa on Timer1, which FormShow starts and btnCancelClick
 * stops.
 */
#include "sales/entry/TfrmPainelChamada.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// In milliseconds.
constexpr int kIntervalo = 10000;

// Today's counter orders and delivery orders collected at the counter, open
// (8) or closed (1), of the session company; the filter line is appended.
const QString kSqlPedidos = QStringLiteral(
    "select v.ven_001,"
    " case when coalesce(v.painel_numero_chamada, 0) > 0 then v.painel_numero_chamada else v.ven_001 end as IdPedido,"
    " case when v.nome_cliente = 'NAO IDENTIFICADO' then '' else coalesce(v.nome_cliente, '') end as Nome_Cliente,"
    " v.ven_004, %1 as Status"
    " from venda v"
    " where v.emp_001 = :EMP and v.ven_004 >= :INICIO and v.ven_004 < :FIM and v.sit_001 in (1, 8)"
    " and (v.ven_024 = 'B' or (v.ven_024 = 'D' and coalesce(v.retirada_balcao, false) = true))"
    " and %2 order by v.ven_001 desc");

// Stops the timer while an action runs and starts it again however it ends.
struct Pausa {
  // Borrowed, not owned: the timer must outlive the guard.
  app::TTimer* t;
  explicit Pausa(app::TTimer* timer) : t(timer) { t->setEnabled(false); }
  // Turns the timer on whatever its state was before. Guards must therefore not be nested, since
  // the inner one would restart the timer while the outer action still runs; CarregarPedidos takes
  // none because its callers may hold one.
  ~Pausa() { t->setEnabled(true); }
};

}  // namespace

TfrmPainelChamada::TfrmPainelChamada(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("PAINEL CHAMADA"));
  resize(720, 600);
  qrPedidos = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrPedidos->ReadOnly = true;
  auto* l = new QVBoxLayout(PnlDados);
  auto* topo = new QHBoxLayout;
  l->addLayout(topo);
  auto* cabecalho = new QLabel(QStringLiteral("Últimos Pedidos"), PnlDados);
  cabecalho->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  topo->addWidget(cabecalho, 1);
  CbbFiltro = new QComboBox(PnlDados);
  CbbFiltro->setObjectName(QStringLiteral("CbbFiltro"));
  CbbFiltro->addItems({QStringLiteral("PENDENTES"), QStringLiteral("CHAMADOS")});
  CbbFiltro->setCurrentIndex(0);
  topo->addWidget(CbbFiltro);
  edtPedido = new QLineEdit(PnlDados);
  edtPedido->setObjectName(QStringLiteral("edtPedido"));
  // The upper bound keeps the number within a 32-bit int for the conversion in edtPedidoKeyDown.
  edtPedido->setValidator(new QIntValidator(0, 999999999, edtPedido));
  edtPedido->setPlaceholderText(QStringLiteral("Pedido"));
  topo->addWidget(edtPedido);
  grdPedidos = new dbui::DBGrid(PnlDados);
  grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
  grdPedidos->setDataSource(new dbui::DataSource(qrPedidos, grdPedidos));
  auto* m = grdPedidos->gridModel();
  m->addColumn(QStringLiteral("IdPedido"), QStringLiteral("Pedido"));
  m->addColumn(QStringLiteral("Nome_Cliente"), QStringLiteral("Cliente"));
  m->addColumn(QStringLiteral("Status"), QStringLiteral("Status"));
  m->columnsChanged();
  l->addWidget(grdPedidos, 1);
  btnCancel = adicionarBotao(QStringLiteral("ESC - Cancelar"), [this] { btnCancelClick(); });
  btnEntrar = adicionarBotao(QStringLiteral("F5 - Chamar TremolinPainel"), [this] { btnEntrarClick(); });
  cxButton1 = adicionarBotao(QStringLiteral("F6 - Chamar"), [this] { cxButton1Click(); });
  btZerarNumero = adicionarBotao(QStringLiteral("F7 - Zerar Numeração"), [this] { btZerarNumeroClick(); });
  // Connected after the first index is set, so building the form runs no query; the first load is
  // FormShow's.
  connect(CbbFiltro, &QComboBox::currentIndexChanged, this, [this] { executar([this] { CbbFiltroChange(); }); });
  edtPedido->installEventFilter(this);
  // Stays hidden until FormShow has read the setting; F7 follows this visibility too.
  btZerarNumero->setVisible(false);
  Timer1 = new app::TTimer(this, kIntervalo);
  Timer1->OnTimer = [this] { executar([this] { Timer1Timer(); }); };
}

void TfrmPainelChamada::FormShow() {
  TfrmModelo::FormShow();
  grdPedidos->EmptyText.clear();
  CarregarPedidos();
  Timer1->setEnabled(true);
  btZerarNumero->setVisible(LerPainelZerarDia());
  edtPedido->setFocus();
}

void TfrmPainelChamada::CarregarPedidos() {
  const bool chamados = CbbFiltro->currentIndex() == 1;
  const QString status = chamados ? QStringLiteral("'CHAMADO'") : QStringLiteral("'PENDENTE'");
  // An order with painel_chamar set but painel_pedido_chamado not set appears under neither
  // filter.
  const QString filtro = chamados ? QStringLiteral("coalesce(v.painel_pedido_chamado, false) = true")
                                  : QStringLiteral("coalesce(v.painel_pedido_chamado, false) = false"
                                                   " and coalesce(v.painel_chamar, false) = false");
  const QDate hoje = app::agora().date();
  qrPedidos->Close();
  qrPedidos->SQL.setText(kSqlPedidos.arg(status, filtro));
  qrPedidos->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  qrPedidos->ParamByName(QStringLiteral("INICIO")).setAsDateTime(QDateTime(hoje, QTime(0, 0)));
  // The end is exclusive: on the 5th the range runs from the 5th 00:00 to the 6th 00:00, so a sale
  // at 23:59:59 is in and one at midnight belongs to the next day.
  qrPedidos->ParamByName(QStringLiteral("FIM")).setAsDateTime(QDateTime(hoje.addDays(1), QTime(0, 0)));
  qrPedidos->Open();
  grdPedidos->syncToRecord();
}

void TfrmPainelChamada::Timer1Timer() {
  Pausa p(Timer1);
  CarregarPedidos();
}

void TfrmPainelChamada::CbbFiltroChange() { CarregarPedidos(); }

void TfrmPainelChamada::cxButton1Click() {
  Pausa p(Timer1);
  // Even on this early return the guard restarts the timer.
  if (!qrPedidos->Active() || qrPedidos->IsEmpty()) return;
  // Both flags are set together, so a pending order moves to the CHAMADOS list at the next load.
  // Calling it again from there sets painel_chamar once more and renews the time. The row is found
  // by ven_001, not by the displayed IdPedido, which may be a call number: sale 5071 with call
  // number 12 is shown as 12.
  ExecutarSQLParametros(QStringLiteral("update venda set painel_chamar = true, painel_pedido_chamado = true,"
                                       " data_chamada_painel = :DATA where ven_001 = :VEN and emp_001 = :EMP"),
                        ArrayDeVariant(app::agora(), qrPedidos->FieldByName(QStringLiteral("ven_001")).AsInteger(),
                                       Projeto.iEmp));
  CarregarPedidos();
  edtPedido->clear();
}

void TfrmPainelChamada::edtPedidoKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  // With an empty box Key stays as it was, so ControlKeyDown passes Enter on to the base form.
  if (edtPedido->text().isEmpty()) return;
  Key = 0;
  Pausa p(Timer1);
  // Reloading first lets an order entered since the last tick be found. The search covers just the
  // rows of the current filter, and it only moves the selection; calling is a separate step.
  CarregarPedidos();
  // The box finds the order by its sale id, whatever call number the list shows.
  qrPedidos->Locate(QStringLiteral("ven_001"), txt::StrToIntDef(edtPedido->text(), 0));
  grdPedidos->syncToRecord();
}

void TfrmPainelChamada::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  if (control == edtPedido) {
    edtPedidoKeyDown(Key);
    // Zero means the box has used the key, so the base form must not handle it again.
    if (Key == 0) return;
  }
  TfrmModelo::ControlKeyDown(control, Key, Shift);
}

void TfrmPainelChamada::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  switch (Key) {
    case Qt::Key_F5:
      Key = 0;
      CarregarPedidos();
      return;
    case Qt::Key_F6:
      Key = 0;
      cxButton1Click();
      return;
    case Qt::Key_F7:
      Key = 0;
      // A hidden button must not be reachable by its key, yet F7 is consumed either way.
      if (btZerarNumero->isVisibleTo(this)) btZerarNumeroClick();
      return;
    case Qt::Key_Escape:
      Key = 0;
      btnCancelClick();
      return;
    default:
      TfrmModelo::FormKeyDown(Key, Shift);
  }
}

void TfrmPainelChamada::btnEntrarClick() { frmmenu().ganchos().ReiniciarPainelChamada(); }

void TfrmPainelChamada::btZerarNumeroClick() {
  if (!Pergunta(QStringLiteral("Deseja zerar a numeração de chamada do Pedido?"))) return;
  // Only the counter is reset; call numbers already stored on sales remain and the list keeps
  // showing them.
  ExecutarSQL(QStringLiteral("update empresas set painel_numero_chamada = 0"));
  ui::Informacao(QStringLiteral("Numeração zerada com sucesso!"));
}

void TfrmPainelChamada::btnCancelClick() {
  // Stopped before closing so that no tick queries for a closed screen; FormShow starts it again.
  Timer1->setEnabled(false);
  Close();
}
