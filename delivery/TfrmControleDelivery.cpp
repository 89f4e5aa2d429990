/*
 * Runs the delivery panel: it reads the undelivered delivery sales of a date range, shows them by
 * tab and lets the user open, print, dispatch, finalise or cancel them. CarregarPedidosDelivery
 * copies the query's rows into the in-memory table FCdsDelivery; the table's filter picks the rows
 * of the tab held in filtroAba_, and the grid, the details and atual() read from it. Most actions
 * check the current order, ask for a right, open a dialog or update the sale, then call
 * recarregar() to rebuild the table. Ticks live in that table alone, so Timer1Timer skips its
 * reload while an order is ticked, unless FForcarRefresh is set. Actions that must not be
 * interrupted by a reload hold Timer1 stopped through PausaTimersDelivery.
 */
#include "delivery/TfrmControleDelivery.h"

#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <QEventLoop>
#include <QThread>
#include <utility>

#include "common/ClienteIFood.h"
#include "delivery/BuscaClienteDelivery.h"
#include "delivery/DespachoDelivery.h"
#include "delivery/PedidoDelivery.h"
#include "delivery/TfrmItensVenda.h"
#include "delivery/VendaDelivery.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "printing/TicketProducao.h"
#include "printing/TicketProducaoTimer.h"
#include "shell/Cancelamento.h"
#include "shell/DailyLog.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The sale's own columns the list copies, and the ones it builds.
const char* const kSelectPedidos =
    "select v.ven_001 as id_venda, v.ven_001 as nro_venda, c.cli_002 as nome_cliente,"
    " v.ven_004 as data_hora, v.ven_004::time as hora,"
    " round(extract(epoch from (localtimestamp - v.ven_004)) / 60) as minutos,"
    " round(extract(epoch from (localtimestamp - v.data_saida)) / 60) as minutos_saida,"
    " to_char(localtimestamp - v.ven_004, 'HH24:MI') as minutos_desc,"
    " to_char(localtimestamp - v.data_saida, 'HH24:MI') as minutos_saida_desc,"
    " u.usu_002 as nome_entregador,"
    " case when v.b_taxa_entrega = false then 'SIM' else '' end as retirada_balcao,"
    " coalesce(v.ven_009, 0) + coalesce(v.taxa_adicional_ifood, 0) as valor_venda,"
    " c.cli_012 as telefone1, c.cli_013 as telefone2, c.celular1, c.celular2, c.cli_014 as celular3,"
    " case when v.cliente_endereco > 0 then b.bai_002 else c.cep_003 end as bairro,"
    " left(case when v.cliente_endereco > 0"
    "   then coalesce(e.endereco, '') || ', ' || coalesce(e.numero, '') || ' - ' || coalesce(b.bai_002, '')"
    "   else coalesce(c.cep_004, '') || ', ' || coalesce(c.cli_008, '') || ' - ' || coalesce(c.cep_003, '') end,"
    "   600) as endereco_completo,"
    " case v.canal when 0 then 'PC' when 1 then 'IFOOD' when 2 then 'SITE' else 'NAO DEFINIDO' end as canaldesc,"
    " case when v.nfce_antecipado then 'SIM' else 'NAO' end as emitiu_nfce,"
    " v.troco_ifood as troco_para,"
    " v.cli_001, v.sit_001, v.data_saida, v.troco_novo, v.data_agendamento, v.hora_agendamento,"
    " v.ven_027 as observacao, v.cliente_endereco, v.flag_espera, v.canal, v.id_ifood_novo, v.confirmou_ifood,"
    " v.modo_salvar, v.flag_agendamento, v.finalizou_encomenda, v.entregue_site"
    " from venda v"
    " left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001"
    " left join clientes_enderecos e on e.id = v.cliente_endereco"
    " left join bairro b on b.bai_001 = e.bairro and b.emp_001 = v.emp_001"
    " left join usuarios u on u.usu_001 = v.id_entregador"
    " where v.ven_024 = 'D' and v.emp_001 = :empresa and coalesce(v.flag_entregue, false) = false"
    " and v.ven_004 between :inicio and :fim";

// The time of day as the older date-time fields held it (on the zero date).
QVariant soHora(const QVariant& v) {
  // A null stays null, so a missing hour is not turned into midnight.
  if (v.isNull()) return {};
  // The value may arrive as a plain time or as a date with time; both give the same result. 14:35
  // becomes 30/12/1899 14:35, whatever the date was.
  const QTime t = v.typeId() == QMetaType::QTime ? v.toTime() : v.toDateTime().time();
  return QDateTime(QDate(1899, 12, 30), t);
}

// Fits date-only and date-time values into the table's DateTime fields: a plain date becomes
// midnight of that day, and a null stays null.
QVariant comoDataHora(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  return v.toDateTime();
}

// A null becomes an empty text, so the code that tests these fields with isEmpty() needs no
// separate null case. Longer text is cut to the field size given in CriarTabelaPedidos; the two
// numbers must be kept in step.
QVariant texto(const QVariant& v, int tamanho) { return v.isNull() ? QVariant(QString()) : QVariant(v.toString().left(tamanho)); }

// Counts the company's delivery sales that meet condicao. The condition is spliced into the SQL
// text and not bound, so callers must pass fixed text written in the code, not anything typed by a
// user. The panel's date range and search are not applied here.
int contar(const QString& condicao) {
  int n = 0;
  BuscarInteiro(n,
                QStringLiteral("select count(*) from venda where ven_024 = 'D' and emp_001 = :empresa and %1").arg(condicao),
                ArrayDeVariant(Projeto.iEmp));
  return n;
}

// Paints the colour stripe of each row.
class DelegadoFaixa : public QStyledItemDelegate {
 public:
  // The delegate keeps a reference to the form, so it must not outlive it. Its parent is the grid,
  // itself a widget inside the form, which ties the lifetimes together.
  DelegadoFaixa(TfrmControleDelivery& f, QObject* pai) : QStyledItemDelegate(pai), f_(f) {}
  // Draws the whole cell itself and does not call the base class, so neither text nor selection
  // highlight appears in the stripe. It works by grid row and leaves the table's current record
  // alone, which matters because painting can happen at any moment.
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    auto* m = f_.cxGridDelivery->gridModel();
    // RETIRADA_BALCAO is loaded as "SIM" or as an empty text, so not empty means pickup at the
    // counter.
    const bool retirada = !m->value(i.row(), QStringLiteral("RETIRADA_BALCAO")).toString().isEmpty();
    const EstiloPedidoDelivery e =
        EstiloLinhaPedidoDelivery(m->value(i.row(), QStringLiteral("MINUTOS")).toDouble(), retirada,
                                  m->value(i.row(), QStringLiteral("MODO_SALVAR")).toBool(),
                                  f_.AbaSelecionada() == AbaDelivery::Encomendas);
    // One pixel is left free on each side, so the stripes of neighbouring rows stay apart.
    p->fillRect(o.rect.adjusted(1, 1, -1, -1), CorEstiloPedidoDelivery(e));
  }

 private:
  TfrmControleDelivery& f_;
};

}  // namespace

// ----------------------------------------------------------------- colours

EstiloPedidoDelivery EstiloLinhaPedidoDelivery(double minutos, bool retirada, bool modoSalvar, bool abaEncomendas) {
  // Later tests win over earlier ones: age is looked at just for orders that are not pickups,
  // modoSalvar overrides both, and the scheduled tab overrides everything. A delivery 50 minutes
  // old is red, the same one with modoSalvar is orange, and on the scheduled tab it is pink.
  // Limits belong to the higher band: 30 is yellow, 29 is green. The minutes come rounded from the
  // SQL, so 44.6 minutes arrive as 45 and already show red.
  EstiloPedidoDelivery e;
  if (retirada)
    e = EstiloPedidoDelivery::cxFundoAzul;
  else if (minutos >= 45)
    e = EstiloPedidoDelivery::cxFundoVermelho;
  else if (minutos >= 30)
    e = EstiloPedidoDelivery::cxFundoAmarelo;
  else if (minutos >= 15)
    e = EstiloPedidoDelivery::cxFundoVerde;
  else
    e = EstiloPedidoDelivery::cxZebra3;
  if (modoSalvar) e = EstiloPedidoDelivery::cxFundoLaranja;
  if (abaEncomendas) e = EstiloPedidoDelivery::cxFundoRosa;
  return e;
}

// cxZebra3 leaves the switch and takes the final return, which also serves as the fallback colour.
// There is no default label, so a compiler that checks enum switches can point out a style added
// without a colour.
QColor CorEstiloPedidoDelivery(EstiloPedidoDelivery estilo) {
  switch (estilo) {
    case EstiloPedidoDelivery::cxFundoAzul: return QColor(0x15, 0x0D, 0xB5);
    case EstiloPedidoDelivery::cxFundoVermelho: return QColor(0xFF, 0x00, 0x00);
    case EstiloPedidoDelivery::cxFundoAmarelo: return QColor(0xEE, 0xAF, 0x2D);
    case EstiloPedidoDelivery::cxFundoVerde: return QColor(0x00, 0x64, 0x00);
    case EstiloPedidoDelivery::cxFundoLaranja: return QColor(0xFF, 0x80, 0x00);
    case EstiloPedidoDelivery::cxFundoRosa: return QColor(0xFF, 0x80, 0xC0);
    case EstiloPedidoDelivery::cxZebra3: break;
  }
  return QColor(0x6C, 0xB3, 0xFB);
}

// ----------------------------------------------------------------- the list text

QString TfrmControleDelivery::SqlPedidosDelivery(bool encomendas, bool comPesquisa) {
  // The parameters must be supplied in the order they first appear: company, start, end, then the
  // numeric search id and the search text. :pesquisa occurs twice but CarregarPedidosDelivery
  // supplies it once. A parameter added here needs its value added there in the same position.
  QString sql = QString::fromLatin1(kSelectPedidos);
  // The search matches the sale number, the exact iFood id or a part of the customer's name.
  // strpos takes % and _ as ordinary characters, unlike LIKE. Just the typed text is put in upper
  // case, so the name match relies on names stored in capitals.
  if (comPesquisa)
    sql += QStringLiteral(
        " and (v.ven_001 = :pesquisa_id or v.id_ifood_novo = :pesquisa"
        " or strpos(c.cli_002, upper(:pesquisa)) > 0)");
  // For the scheduled tab the query itself keeps scheduled orders alone; for the other tabs it
  // brings scheduled ones too and the table's filter hides them by state. The sale number closes
  // both sort orders, so orders with equal times keep their places from one reload to the next.
  if (encomendas)
    sql += QStringLiteral(" and v.flag_agendamento = true order by v.data_agendamento, v.hora_agendamento, v.ven_001");
  else
    sql += QStringLiteral(" order by v.ven_004, v.ven_001");
  return sql;
}

// ----------------------------------------------------------------- creation

TfrmControleDelivery::TfrmControleDelivery(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Delivery"));
  // List, items and payments have a query each, so the details of an order can be opened and
  // closed without touching the list's query.
  qrVendaDelivery = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrVendaDelivery->ReadOnly = true;
  qrItensPedido = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrItensPedido->ReadOnly = true;
  qrPagamentosPedido = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrPagamentosPedido->ReadOnly = true;
  // Every 25 seconds Timer1 refreshes the list; FormShow enables it. The timer below looks every
  // 12 seconds for the flag file and is enabled here when the iFood integration is on.
  Timer1 = new app::TTimer(this, 25000);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  TmrAtualizaPedidosIfood = new app::TTimer(this, 12000);
  TmrAtualizaPedidosIfood->OnTimer = [this] { TmrAtualizaPedidosIfoodTimer(); };
  // The widgets must exist before the steps below, which hide a column, set the dates and load the
  // list. The queries must exist before montarTela, which ties the payments query to a grid.
  montarTela();

  // 1. The courier column starts hidden; today's scheduled orders are marked.
  mostrarColunaGrade(QStringLiteral("NOME_ENTREGADOR"), false);
  // Comes before the first load so that the orders of today are already marked when the list is
  // read.
  MarcarEncomendasDoDia();
  // 2.
  FClicouEncomenda = false;
  FForcarRefresh = false;
  // 3. The access right (refused: the message and the quiet cancellation).
  bool direito = false;
  BuscarPermissao(direito, QStringLiteral("select b_acesso_venda_delivery from usuarios where usu_001 = :usuario"),
                  ArrayDeVariant(Projeto.iUsuario));
  VerificaPermissaoAcesso(direito);
  // 4. A cash session of the user.
  if (Projeto.iIDCaixa == 0) {
    ui::Informacao(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
    ui::Abort();
  }
  // 5. Yesterday to tomorrow.
  const QDateTime agora = app::agora();
  {
    // Setting a date emits dateChanged, and each emission would reload the list. With both signals
    // blocked, the single load below does the work once, with both limits in place.
    const QSignalBlocker a(dtInicial), b(dtFinal);
    // The load turns these dates into whole days: opened on 10 March, the range runs from 9 March
    // 00:00 to 11 March 23:59:59.999.
    dtInicial->setDate(agora.addDays(-1).date());
    dtFinal->setDate(agora.addDays(1).date());
  }
  // No tab is checked yet at this point, so the load filters again with the initial filtroAba_;
  // FormShow then selects Produção.
  CarregarPedidosDelivery();
  if (IfoodAtivo()) TmrAtualizaPedidosIfood->setEnabled(true);
  VerificaCaixaSelecionadoAberto();
}

TfrmControleDelivery::~TfrmControleDelivery() {
  // Members are destroyed before the base class deletes the child widgets. Detaching the grid
  // first keeps it from pointing at a table that is being released.
  if (cxGridDelivery) cxGridDelivery->setDataSource(nullptr);
}

// Builds the widgets and wires their signals; the handlers are run through executar(). Column
// positions set here are used by number elsewhere, so the order in which grid columns are added is
// part of the contract.
void TfrmControleDelivery::montarTela() {
  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(6, 6, 6, 6);
  auto* esquerda = new QVBoxLayout;
  dados->addLayout(esquerda, 3);

  // ----- the customer box, the tabs, the range and the search
  edNomeCliente = new QLineEdit(PnlDados);
  edNomeCliente->setObjectName(QStringLiteral("edNomeCliente"));
  edNomeCliente->setPlaceholderText(QString::fromLatin1(kTextoNomeTelefone));
  // Focus changes have no signal on QLineEdit, so eventFilter catches them and calls
  // edNomeClienteEnter.
  edNomeCliente->installEventFilter(this);
  connect(edNomeCliente, &QLineEdit::returnPressed, this, [this] { executar([this] { edNomeClienteKeyEnter(); }); });
  // textEdited is emitted for typing and not for setText() or clear(), so clearing the box from
  // code starts no search.
  connect(edNomeCliente, &QLineEdit::textEdited, this, [this] { executar([this] { edNomeClienteChange(); }); });
  esquerda->addWidget(edNomeCliente);
  // Holds the result of both the name and the phone search. Its current record is the customer
  // AbrirNovoPedido takes when it is called with -1, so closing or moving it changes who would be
  // picked.
  qrClientes = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrClientes->ReadOnly = true;
  dsClientes = new dbui::DataSource(qrClientes, this);
  cxGridClientes = new dbui::DBGrid(PnlDados);
  cxGridClientes->setObjectName(QStringLiteral("cxGridClientes"));
  cxGridClientes->setDataSource(dsClientes);
  cxGridClientes->gridModel()->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"));
  cxGridClientes->gridModel()->addColumn(QStringLiteral("telefone"), QStringLiteral("Telefone"));
  cxGridClientes->gridModel()->addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
  cxGridClientes->gridModel()->columnsChanged();
  cxGridClientes->setMaximumHeight(220);
  // A double click and Enter (see ControlKeyDown) end in the same method, so both ways of choosing
  // behave alike.
  cxGridClientes->OnDblClick = [this] { executar([this] { cxGridClientesEscolher(); }); };
  cxGridClientes->hide();
  esquerda->addWidget(cxGridClientes);

  auto* filtros = new QHBoxLayout;
  esquerda->addLayout(filtros);
  auto aba = [&](const QString& texto) {
    auto* r = new QRadioButton(texto, PnlDados);
    filtros->addWidget(r);
    return r;
  };
  rbProducao = aba(QStringLiteral("Produção"));
  rbRetirada = aba(QStringLiteral("Retirada"));
  rbEntrega = aba(QStringLiteral("Entrega"));
  rbEncomendas = aba(QStringLiteral("Encomendas"));
  // clicked is emitted for the user's clicks and not for setChecked(), so code that selects one of
  // these tabs has to call rgFiltroVendasClick itself, as FormShow does.
  for (QRadioButton* r : {rbProducao, rbRetirada, rbEntrega})
    connect(r, &QRadioButton::clicked, this, [this, r] { executar([this, r] { rgFiltroVendasClick(r); }); });
  // The scheduled tab has its own handler because its rows come from a different SQL text:
  // changing the filter is not enough, the list must be read again.
  connect(rbEncomendas, &QRadioButton::clicked, this, [this] { executar([this] { rbEncomendasClick(); }); });
  filtros->addStretch();
  dtInicial = new QDateEdit(PnlDados);
  dtFinal = new QDateEdit(PnlDados);
  for (QDateEdit* d : {dtInicial, dtFinal}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    filtros->addWidget(d);
  }
  connect(dtInicial, &QDateEdit::dateChanged, this, [this] { executar([this] { dtInicialChange(); }); });
  connect(dtFinal, &QDateEdit::dateChanged, this, [this] { executar([this] { dtFinalChange(); }); });
  // kTextoPesquisa is real text in the field and not a Qt placeholder. CarregarPedidosDelivery
  // therefore compares with it to tell an idle field from a search.
  edPesquisaPedido = new QLineEdit(QString::fromLatin1(kTextoPesquisa), PnlDados);
  edPesquisaPedido->setObjectName(QStringLiteral("edPesquisaPedido"));
  edPesquisaPedido->setMaximumWidth(220);
  edPesquisaPedido->installEventFilter(this);
  // Each edit reads the list from the database again.
  connect(edPesquisaPedido, &QLineEdit::textEdited, this, [this] { executar([this] { edPesquisaPedidoChange(); }); });
  filtros->addWidget(edPesquisaPedido);

  // ----- the list
  dsDelivery = new dbui::DataSource(this);
  // Typing in the grid must not put the table into edit mode; the tick is written by MarcarPedido
  // alone.
  dsDelivery->setAutoEdit(false);
  cxGridDelivery = new dbui::DBGrid(PnlDados);
  cxGridDelivery->setObjectName(QStringLiteral("cxGridDelivery"));
  cxGridDelivery->setDataSource(dsDelivery);
  auto* m = cxGridDelivery->gridModel();
  // The tick box and the colour stripe carry no header text.
  for (auto [campo, largura] : {std::pair{"SELECAO", 28}, std::pair{"STATUS_RETIRADA", 14}}) {
    // These two are added first and so are columns 0 and 1. The click handler, the stripe delegate
    // and FormShow address them by those numbers; a column put in front of them would break all
    // three.
    dbui::DBGridColumn& c = m->addColumn(QString::fromLatin1(campo));
    c.Width = largura;
    c.NoCaption = true;
  }
  m->addColumn(QStringLiteral("ID_VENDA"), QStringLiteral("Venda"));
  m->addColumn(QStringLiteral("TELEFONE1"), QStringLiteral("Telefone"));
  m->addColumn(QStringLiteral("DATA_AGENDAMENTO"), QStringLiteral("Data")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
  m->addColumn(QStringLiteral("HORA_AGENDAMENTO"), QStringLiteral("Hora")).DisplayFormat = QStringLiteral("hh:nn");
  m->addColumn(QStringLiteral("NOME_CLIENTE"), QStringLiteral("Cliente"));
  m->addColumn(QStringLiteral("MINUTOS_DESC"), QStringLiteral("Minutos"));
  m->addColumn(QStringLiteral("TROCO"), QStringLiteral("Troco")).DisplayFormat = QStringLiteral("#,##0.00");
  m->addColumn(QStringLiteral("ENDERECO_COMPLETO"), QStringLiteral("Endereço"));
  // CEP_003 carries the district here: the load fills it from the query's "bairro" column, and
  // leaves it empty for pickups.
  m->addColumn(QStringLiteral("CEP_003"), QStringLiteral("Bairro"));
  m->addColumn(QStringLiteral("NOME_ENTREGADOR"), QStringLiteral("Entregador"));
  m->addColumn(QStringLiteral("FINALIZOU_ENCOMENDA"), QStringLiteral("Finalizou"));
  m->addColumn(QStringLiteral("VALOR_VENDA"), QStringLiteral("Total")).Visible = false;
  m->columnsChanged();
  // Column 1 is STATUS_RETIRADA. Its field is loaded empty; the column exists just to be painted.
  cxGridDelivery->setItemDelegateForColumn(1, new DelegadoFaixa(*this, cxGridDelivery));
  cxGridDelivery->setContextMenuPolicy(Qt::CustomContextMenu);
  // A click in column 0 flips the tick of the table's current record, not of i.row(), so it relies
  // on the grid having moved the record to the clicked row. The details are refreshed for a click
  // in any column.
  connect(cxGridDelivery, &QTableView::clicked, this, [this](const QModelIndex& i) {
    executar([this, i] {
      if (i.column() == 0 && FCdsDelivery && !FCdsDelivery->IsEmpty())
        MarcarPedido(!FCdsDelivery->FieldByName(QStringLiteral("SELECAO")).AsBoolean());
      cxGridDeliveryCellClick();
    });
  });
  cxGridDelivery->OnDblClick = [this] { executar([this] { btAlterarClick(); }); };
  esquerda->addWidget(cxGridDelivery, 1);

  pmGrid = new QMenu(this);
  VoltarStatusProducao = pmGrid->addAction(QStringLiteral("Voltar Status Produção"));
  AlterarCliente = pmGrid->addAction(QStringLiteral("Alterar Cliente"));
  connect(VoltarStatusProducao, &QAction::triggered, this, [this] { executar([this] { VoltarStatusProducaoClick(); }); });
  connect(AlterarCliente, &QAction::triggered, this, [this] { executar([this] { AlterarClienteClick(); }); });
  connect(cxGridDelivery, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // With no order in the list both menu actions would have nothing to work on, so the menu does
    // not open.
    if (!FCdsDelivery || FCdsDelivery->IsEmpty()) return;
    pmGrid->popup(cxGridDelivery->viewport()->mapToGlobal(p));
  });

  // ----- the details of the current order
  auto* lateral = new QVBoxLayout;
  dados->addLayout(lateral, 2);
  lbPedido = new QLabel(PnlDados);
  lbPedido->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  lbHora = new QLabel(PnlDados);
  lbTipo = new QLabel(PnlDados);
  lbTroco = new QLabel(PnlDados);
  lbMinutosSaida = new QLabel(PnlDados);
  lbCliente = new QLabel(PnlDados);
  lbBairro = new QLabel(PnlDados);
  lbEndereco = new QLabel(PnlDados);
  lbEndereco->setWordWrap(true);
  // The printer and kitchen icons beside the order number.
  auto* cabecalho = new QHBoxLayout;
  cabecalho->addWidget(lbPedido, 1);
  imgReimprimir = new QToolButton(PnlDados);
  imgReimprimir->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  imgReimprimir->setToolTip(QStringLiteral("Reimprimir"));
  imgCozinha = new QToolButton(PnlDados);
  imgCozinha->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  imgCozinha->setToolTip(QStringLiteral("Cozinha"));
  connect(imgReimprimir, &QToolButton::clicked, this, [this] { executar([this] { btReimprimirClick(); }); });
  connect(imgCozinha, &QToolButton::clicked, this, [this] { executar([this] { btCozinhaClick(); }); });
  cabecalho->addWidget(imgReimprimir);
  cabecalho->addWidget(imgCozinha);
  lateral->addLayout(cabecalho);
  for (QLabel* l : {lbHora, lbTipo, lbTroco, lbMinutosSaida, lbCliente, lbBairro, lbEndereco}) lateral->addWidget(l);
  tvItens = new QTreeWidget(PnlDados);
  tvItens->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Total")});
  tvItens->setRootIsDecorated(false);
  // The product takes the width; the number and the money their own.
  tvItens->header()->setStretchLastSection(false);
  tvItens->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tvItens->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  tvItens->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  lateral->addWidget(tvItens, 2);
  // Needs qrPagamentosPedido to exist already, which is why the constructor creates its queries
  // before calling montarTela. ExibirDetalhesPedido reopens that query and the grid follows.
  auto* dsPagamentos = new dbui::DataSource(qrPagamentosPedido, this);
  cxGridPagamentos = new dbui::DBGrid(PnlDados);
  cxGridPagamentos->setDataSource(dsPagamentos);
  cxGridPagamentos->gridModel()->addColumn(QStringLiteral("pagamento"), QStringLiteral("Pagamento"));
  cxGridPagamentos->gridModel()->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat =
      QStringLiteral("#,##0.00");
  cxGridPagamentos->gridModel()->columnsChanged();
  lateral->addWidget(cxGridPagamentos, 1);

  auto* acoes = new QGridLayout;
  lateral->addLayout(acoes);
  int n = 0;
  // Lays the buttons out four to a row in the order they are created: the first has n = 0 and goes
  // to row 0, column 0; the fifth has n = 4 and goes to row 1, column 0. Inserting a button shifts
  // those after it.
  auto botao = [&](const QString& texto, void (TfrmControleDelivery::*acao)()) {
    auto* b = new TBotaoPainel(texto, PnlDados);
    acoes->addWidget(b, n / 4, n % 4);
    ++n;
    // acao is captured by value because the click handler outlives this function; acoes and n are
    // used just while the screen is being built.
    connect(b, &QPushButton::clicked, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
    return b;
  };
  btNovoSemCliente = botao(QStringLiteral("+"), &TfrmControleDelivery::btNovoSemClienteClick);
  btAlterar = botao(QStringLiteral("Alterar"), &TfrmControleDelivery::btAlterarClick);
  btDespachar = botao(QStringLiteral("Despachar"), &TfrmControleDelivery::btDespacharClick);
  btRetirada = botao(QStringLiteral("Retirada"), &TfrmControleDelivery::btRetiradaClick);
  btFinalizar = botao(QStringLiteral("Finalizar"), &TfrmControleDelivery::btFinalizarClick);
  btCancelar = botao(QStringLiteral("Cancelar"), &TfrmControleDelivery::btCancelarClick);
  btReimprimir = botao(QStringLiteral("Reimprimir"), &TfrmControleDelivery::btReimprimirClick);
  btCozinha = botao(QStringLiteral("Cozinha"), &TfrmControleDelivery::btCozinhaClick);
  btLote = botao(QStringLiteral("Lote"), &TfrmControleDelivery::btLoteClick);
  btEntregar = botao(QStringLiteral("Entregar"), &TfrmControleDelivery::btEntregarClick);
  btMesas = botao(QStringLiteral("MESAS"), &TfrmControleDelivery::btMesasClick);
  btVendaRapida = botao(QStringLiteral("VENDA RÁPIDA"), &TfrmControleDelivery::btVendaRapidaClick);
  btFechar = adicionarBotao(QStringLiteral("Fechar"), [this] { Close(); });
}

// ----------------------------------------------------------------- the list

void TfrmControleDelivery::MarcarEncomendasDoDia() {
  // Today is both the lower and the upper limit, so orders scheduled for earlier or later days are
  // not marked.
  const QDate hoje = app::agora().date();
  ExecutarSQLParametros(QStringLiteral("update venda set veio_encomenda = true where sit_001 = 19"
                                       " and data_agendamento between :inicio and :fim"),
                        ArrayDeVariant(hoje, hoje));
}

// Gives null while no tab is checked. rgFiltroVendasClick accepts that and then just filters
// again, without touching columns or filtroAba_.
QRadioButton* TfrmControleDelivery::abaMarcada() const {
  for (QRadioButton* r : {rbProducao, rbRetirada, rbEntrega, rbEncomendas})
    if (r->isChecked()) return r;
  return nullptr;
}

// Reads the buttons and not filtroAba_; with no button checked it answers Producao.
AbaDelivery TfrmControleDelivery::AbaSelecionada() const {
  if (rbRetirada->isChecked()) return AbaDelivery::Retirada;
  if (rbEntrega->isChecked()) return AbaDelivery::Entrega;
  if (rbEncomendas->isChecked()) return AbaDelivery::Encomendas;
  return AbaDelivery::Producao;
}

// Makes a new, empty table for each load and points the grid at it. The new table knows nothing of
// the former one, so ticks and the current position do not carry over.
void TfrmControleDelivery::CriarTabelaPedidos() {
  using db::FieldType;
  auto t = std::make_shared<db::MemTable>();
  // The order of these entries is the order of the values pushed in CarregarPedidosDelivery. Rows
  // are filled by position and not by name, so a field added, removed or moved here must get the
  // same change there, or later values land in the wrong fields.
  const struct {
    const char* nome;
    FieldType tipo;
    int tamanho;
  } campos[] = {
      {"SELECAO", FieldType::Boolean, 0},          {"FINALIZOU_ENCOMENDA", FieldType::Boolean, 0},
      {"ENTREGUE_SITE", FieldType::Boolean, 0},    {"NRO_VENDA", FieldType::Integer, 0},
      {"TELEFONE1", FieldType::String, 50},        {"NOME_CLIENTE", FieldType::String, 100},
      {"NOME_ENTREGADOR", FieldType::String, 100}, {"DATA_SAIDA", FieldType::DateTime, 0},
      {"HORA", FieldType::DateTime, 0},            {"MINUTOS_DESC", FieldType::String, 30},
      {"MINUTOS_SAIDA_DESC", FieldType::String, 30}, {"SIT_001", FieldType::Integer, 0},
      {"MINUTOS", FieldType::Float, 0},            {"MINUTOS_SAIDA", FieldType::Float, 0},
      {"RETIRADA_BALCAO", FieldType::String, 100}, {"STATUS_RETIRADA", FieldType::String, 100},
      {"ID_VENDA", FieldType::Integer, 0},         {"ID_CLIENTE", FieldType::Integer, 0},
      {"VALOR_VENDA", FieldType::Float, 0},        {"TROCO", FieldType::Float, 0},
      {"TROCO_PARA", FieldType::Float, 0},         {"DATA_AGENDAMENTO", FieldType::DateTime, 0},
      {"HORA_AGENDAMENTO", FieldType::DateTime, 0}, {"OBSERVACAO", FieldType::String, 1000},
      {"ENDERECO_COMPLETO", FieldType::String, 600}, {"CLIENTE_ENDERECO", FieldType::Integer, 0},
      {"FLAG_ESPERA", FieldType::Integer, 0},      {"CANAL", FieldType::Integer, 0},
      {"CEP_003", FieldType::String, 50},          {"CANALDESC", FieldType::String, 50},
      {"ID_IFOOD", FieldType::String, 50},         {"EMAPROVACAO", FieldType::Boolean, 0},
      {"PGTOS", FieldType::String, 200},           {"MODO_SALVAR", FieldType::Boolean, 0},
  };
  for (const auto& c : campos) t->addField(QLatin1String(c.nome), c.tipo, c.tamanho);
  t->CreateDataSet();
  // filtroAba_ is read when a record is tested, not when the table is made, so changing tab needs
  // a new filter pass but no new table. Of the states, 8 is in process, 6 in transit and 19
  // scheduled. An order in any other state is loaded but appears on no tab.
  t->OnFilterRecord = [this](db::DataSet& d) {
    const int sit = d.FieldByName(QStringLiteral("SIT_001")).AsInteger();
    const bool retirada = d.FieldByName(QStringLiteral("RETIRADA_BALCAO")).AsString() == QLatin1String("SIM");
    switch (filtroAba_) {
      // Produção and Retirada share state 8 and split it by the pickup mark, so an order in
      // process appears on exactly one of them.
      case AbaDelivery::Producao: return sit == 8 && !retirada;
      case AbaDelivery::Retirada: return sit == 8 && retirada;
      case AbaDelivery::Entrega: return sit == 6;
      case AbaDelivery::Encomendas: return sit == 19;
    }
    return true;
  };
  // The member changes first and the data source follows, so the grid and the code that reads
  // FCdsDelivery end up on the same table.
  FCdsDelivery = t;
  dsDelivery->setDataSet(FCdsDelivery);
}

// Reads the list again and rebuilds the table. SELECAO is loaded as false, so ticks are lost, and
// the current record becomes the first of the tab; callers that need an order afterwards must keep
// its id beforehand. Standard exceptions end in the day's log and not at the caller, so a return
// does not prove that the list is fresh.
void TfrmControleDelivery::CarregarPedidosDelivery() {
  try {
    // 1. and 2. The text and its values.
    const QString pesquisa = edPesquisaPedido->text();
    // An empty field and the field's resting text both mean that there is no search.
    const bool comPesquisa = !pesquisa.isEmpty() && pesquisa != QLatin1String(kTextoPesquisa);
    const bool encomendas = rbEncomendas->isChecked();
    // The query is closed before its text changes; it is opened again after the new values are
    // set.
    qrVendaDelivery->Close();
    qrVendaDelivery->SQL.setText(SqlPedidosDelivery(encomendas, comPesquisa));
    // The end is the last millisecond of the final day, so orders made during that day are
    // included.
    QVariantList valores =
        ArrayDeVariant(Projeto.iEmp, QDateTime(dtInicial->date(), QTime(0, 0)),
                       QDateTime(dtFinal->date(), QTime(23, 59, 59, 999)));
    if (comPesquisa) {
      bool ok = false;
      // "123" searches for sale 123 and also for the iFood id or name "123". "JOAO", or a number
      // too large for int, sends 0 as the sale number and relies on the text. Spaces are trimmed
      // for the number, not for the text.
      const int id = pesquisa.trimmed().toInt(&ok);
      valores << QVariant(ok ? id : 0) << QVariant(pesquisa);
    }
    qrVendaDelivery->setParams(valores);
    // 3. The rows, copied into a new in-memory table.
    qrVendaDelivery->Open();
    // Comes after Open() on purpose: if the query fails, the former table is still in place and
    // the user keeps seeing the last list.
    CriarTabelaPedidos();
    FQtdePedidosEncomenda = 0;
    db::Query& q = *qrVendaDelivery;
    // Field positions are looked up once here, so the loop below reads by number and does no name
    // search for each row.
    auto idx = [&](const char* nome) { return q.FieldByName(QLatin1String(nome)).Index(); };
    const int iFinalizou = idx("finalizou_encomenda"), iSite = idx("entregue_site"), iNro = idx("nro_venda"),
              iTel = idx("telefone1"), iNome = idx("nome_cliente"), iEntregador = idx("nome_entregador"),
              iSaida = idx("data_saida"), iHora = idx("hora"), iMinDesc = idx("minutos_desc"),
              iMinSaidaDesc = idx("minutos_saida_desc"), iSit = idx("sit_001"), iMin = idx("minutos"),
              iMinSaida = idx("minutos_saida"), iRetirada = idx("retirada_balcao"), iId = idx("id_venda"),
              iCliente = idx("cli_001"), iValor = idx("valor_venda"), iTroco = idx("troco_novo"),
              iTrocoPara = idx("troco_para"), iDataAg = idx("data_agendamento"), iHoraAg = idx("hora_agendamento"),
              iObs = idx("observacao"), iEndereco = idx("endereco_completo"), iClienteEnd = idx("cliente_endereco"),
              iEspera = idx("flag_espera"), iCanal = idx("canal"), iBairro = idx("bairro"),
              iCanalDesc = idx("canaldesc"), iIfood = idx("id_ifood_novo"), iConfirmou = idx("confirmou_ifood"),
              iSalvar = idx("modo_salvar"), iAgendamento = idx("flag_agendamento");
    QVector<QVector<QVariant>> linhas;
    linhas.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
      auto v = [&](int i) { return q.valueAt(r, i); };
      const bool retirada = v(iRetirada).toString() == QLatin1String("SIM");
      // Counts scheduled orders among the rows loaded, whatever their state. The total depends on
      // the date range and the search and feeds the Encomendas caption.
      if (v(iAgendamento).toBool()) ++FQtdePedidosEncomenda;
      // The values follow the order of campos in CriarTabelaPedidos: the leading false is SELECAO
      // and the empty text after the pickup mark is STATUS_RETIRADA. Pickups get an empty address
      // and district. EMAPROVACAO is the reverse of confirmou_ifood, so it is also true for orders
      // taken on the PC that were not confirmed; code that reads it must check the channel (1 or
      // 2) as well.
      linhas.push_back({
          false,
          v(iFinalizou).toBool(),
          v(iSite).toBool(),
          v(iNro).toInt(),
          texto(v(iTel), 50),
          texto(v(iNome), 100),
          texto(v(iEntregador), 100),
          comoDataHora(v(iSaida)),
          soHora(v(iHora)),
          texto(v(iMinDesc), 30),
          texto(v(iMinSaidaDesc), 30),
          v(iSit).toInt(),
          v(iMin).isNull() ? QVariant() : QVariant(v(iMin).toDouble()),
          v(iMinSaida).isNull() ? QVariant() : QVariant(v(iMinSaida).toDouble()),
          retirada ? QStringLiteral("SIM") : QString(),
          QString(),
          v(iId).toInt(),
          v(iCliente).isNull() ? QVariant() : QVariant(v(iCliente).toInt()),
          v(iValor).toDouble(),
          v(iTroco).isNull() ? QVariant() : QVariant(v(iTroco).toDouble()),
          v(iTrocoPara).isNull() ? QVariant() : QVariant(v(iTrocoPara).toDouble()),
          comoDataHora(v(iDataAg)),
          soHora(v(iHoraAg)),
          texto(v(iObs), 1000),
          retirada ? QString() : texto(v(iEndereco), 600),
          v(iClienteEnd).isNull() ? QVariant() : QVariant(v(iClienteEnd).toInt()),
          v(iEspera).isNull() ? QVariant() : QVariant(v(iEspera).toInt()),
          v(iCanal).isNull() ? QVariant() : QVariant(v(iCanal).toInt()),
          retirada ? QString() : texto(v(iBairro), 50),
          texto(v(iCanalDesc), 50),
          texto(v(iIfood), 50),
          !v(iConfirmou).toBool(),
          QString(),
          v(iSalvar).toBool(),
      });
    }
    // In the query's order: oldest first, scheduled orders by their date and time.
    FCdsDelivery->loadRows(FCdsDelivery->fieldDefs(), linhas);
    // 4. The selected tab again, unless the scheduled tab drives it.
    if (!FClicouEncomenda) rgFiltroVendasClick(abaMarcada());
    // Done after the filter is set, so the first record is the first one of the tab and the
    // details below show an order the user can see.
    FCdsDelivery->First();
    // 5. The counts.
    escreverContagens();
  } catch (const std::exception& e) {
    // 6. The list stays as it is; the reason goes to the day's log.
    GravarLogDiario(QStringLiteral("Delivery: erro ao carregar os pedidos: ") + QString::fromUtf8(e.what()), 1);
  }
  // Has its own try block: after a failed load the details of the kept list are still shown, and a
  // failure here is logged under its own text.
  try {
    ExibirDetalhesPedido();
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Delivery: erro ao exibir o pedido: ") + QString::fromUtf8(e.what()), 1);
  }
}

// The first three counts are asked of the database for all dates, so they can differ from the
// number of rows on screen. The scheduled count comes from the rows just loaded, which is why this
// runs after the copy loop.
void TfrmControleDelivery::escreverContagens() {
  rbProducao->setText(QStringLiteral("Produção (%1)").arg(contar(QStringLiteral("b_taxa_entrega = true and sit_001 = 8"))));
  rbEntrega->setText(QStringLiteral("Entregas (%1)").arg(contar(QStringLiteral("sit_001 = 6"))));
  rbRetirada->setText(QStringLiteral("Retirada (%1)").arg(contar(QStringLiteral("b_taxa_entrega = false and sit_001 = 8"))));
  if (FQtdePedidosEncomenda > 0) rbEncomendas->setText(QStringLiteral("Encomendas (%1)").arg(FQtdePedidosEncomenda));
}

// An unknown field name is ignored, and a column that already has the wanted state returns before
// columnsChanged(). Tab changes can therefore call this freely without rebuilding the grid's
// columns each time.
void TfrmControleDelivery::mostrarColunaGrade(const QString& campo, bool visivel) {
  auto* m = cxGridDelivery->gridModel();
  if (auto* c = m->ColumnByFieldName(campo)) {
    if (c->Visible == visivel) return;
    c->Visible = visivel;
    m->columnsChanged();
  }
}

// Sets the grid's columns and the filter for the tab given as Sender. It does not read the
// database. With a null or unknown Sender the columns and filtroAba_ stay as they are and the same
// filter is applied again.
void TfrmControleDelivery::rgFiltroVendasClick(QObject* Sender) {
  const bool aba = Sender == rbProducao || Sender == rbRetirada || Sender == rbEntrega || Sender == rbEncomendas;
  if (aba) {
    btRetirada->hide();
    mostrarColunaGrade(QStringLiteral("NOME_ENTREGADOR"), false);
    mostrarColunaGrade(QStringLiteral("TELEFONE1"), true);
    mostrarColunaGrade(QStringLiteral("TROCO"), true);
    for (const char* c : {"DATA_AGENDAMENTO", "HORA_AGENDAMENTO", "FINALIZOU_ENCOMENDA"})
      mostrarColunaGrade(QLatin1String(c), false);
    // FClicouEncomenda tells a call made by rbEncomendasClick from any other. It restores the
    // date, hour and finalised columns hidden just above, and is cleared right after, so it holds
    // for one call and must be set again before the next.
    if (FClicouEncomenda) {
      for (const char* c : {"DATA_AGENDAMENTO", "HORA_AGENDAMENTO", "FINALIZOU_ENCOMENDA"})
        mostrarColunaGrade(QLatin1String(c), true);
      mostrarColunaGrade(QStringLiteral("TROCO"), false);
      mostrarColunaGrade(QStringLiteral("TELEFONE1"), false);
    }
    FClicouEncomenda = false;
    if (!FCdsDelivery) CriarTabelaPedidos();
    // Code may pass a tab that is not checked yet. Checking it here keeps AbaSelecionada in step
    // with filtroAba_.
    if (auto* r = qobject_cast<QRadioButton*>(Sender); r && !r->isChecked()) {
      const QSignalBlocker b(r);
      r->setChecked(true);
    }
    if (Sender == rbProducao) {
      filtroAba_ = AbaDelivery::Producao;
      mostrarColunaGrade(QStringLiteral("CEP_003"), true);
    } else if (Sender == rbRetirada) {
      filtroAba_ = AbaDelivery::Retirada;
      mostrarColunaGrade(QStringLiteral("CEP_003"), true);
      btRetirada->show();
    } else if (Sender == rbEntrega) {
      filtroAba_ = AbaDelivery::Entrega;
      mostrarColunaGrade(QStringLiteral("NOME_ENTREGADOR"), true);
      mostrarColunaGrade(QStringLiteral("CEP_003"), false);
    } else {
      filtroAba_ = AbaDelivery::Encomendas;
      mostrarColunaGrade(QStringLiteral("CEP_003"), false);
    }
  }
  if (FCdsDelivery) {
    // filtroAba_ has changed but the table cannot know it. Switching the filter off and on makes
    // it test the records again.
    FCdsDelivery->setFiltered(false);
    FCdsDelivery->setFiltered(true);
  }
  // The stripe's colour depends on the tab as well as on the row, so cells that kept their data
  // must be painted again too.
  cxGridDelivery->viewport()->update();
}

void TfrmControleDelivery::rbEncomendasClick() {
  if (!rbEncomendas->isChecked()) {
    const QSignalBlocker b(rbEncomendas);
    rbEncomendas->setChecked(true);
  }
  // Set before the load so that the load leaves the tab alone; the call to rgFiltroVendasClick
  // below then applies it with the scheduled columns showing.
  FClicouEncomenda = true;
  CarregarPedidosDelivery();
  FClicouEncomenda = true;
  rgFiltroVendasClick(rbEncomendas);
  // The load has already shown the details, but before this tab's filter was applied; they are
  // shown again for the order that is current now.
  ExibirDetalhesPedido();
}

// Goes through the stored rows and not through the cursor, so asking the question does not move
// the current order or disturb the details.
bool TfrmControleDelivery::ExistemPedidosSelecionados() const {
  if (!FCdsDelivery || !FCdsDelivery->Active()) return false;
  const int campo = FCdsDelivery->FieldByName(QStringLiteral("SELECAO")).Index();
  for (const auto& linha : FCdsDelivery->storageRows())
    if (linha.value(campo).toBool()) return true;
  return false;
}

// The tick is written to the in-memory table and not to the database. It lasts until the next
// load.
void TfrmControleDelivery::MarcarPedido(bool marcado) {
  if (!FCdsDelivery || FCdsDelivery->IsEmpty()) return;
  FCdsDelivery->Edit();
  FCdsDelivery->FieldByName(QStringLiteral("SELECAO")).setAsBoolean(marcado);
  FCdsDelivery->Post();
}

// ----------------------------------------------------------------- details

void TfrmControleDelivery::ExibirDetalhesPedido() {
  // Everything is cleared before the test for an empty list, so an empty tab does not keep showing
  // the previous order.
  for (QLabel* l : {lbPedido, lbHora, lbTipo, lbTroco, lbMinutosSaida, lbCliente, lbBairro, lbEndereco}) l->clear();
  tvItens->clear();
  qrItensPedido->Close();
  qrPagamentosPedido->Close();
  if (!FCdsDelivery || !FCdsDelivery->Active() || FCdsDelivery->IsEmpty()) return;
  auto f = [&](const char* nome) -> db::Field& { return FCdsDelivery->FieldByName(QLatin1String(nome)); };
  const int idVenda = f("ID_VENDA").AsInteger();
  const int canal = f("CANAL").AsInteger();
  lbPedido->setText(QStringLiteral("Pedido: ") + f("NRO_VENDA").AsString());
  QString hora = QStringLiteral("Feito às ") + f("HORA").AsDateTime().time().toString(QStringLiteral("HH:mm")) +
                 QStringLiteral(".  ");
  // Channels 1 (iFood) and 2 (site) bring an order id of their own, which is added after the hour.
  if (canal == 1 || canal == 2) hora += f("ID_IFOOD").AsString();
  lbHora->setText(hora);
  const bool retirada = !f("RETIRADA_BALCAO").AsString().isEmpty();
  lbTipo->setText((retirada ? QStringLiteral("Tipo: Retirada   Canal: ") : QStringLiteral("Tipo: Entrega   Canal: ")) +
                  f("CANALDESC").AsString());
  lbEndereco->setText(retirada ? QStringLiteral("Retirada no Balcão") : f("ENDERECO_COMPLETO").AsString());
  lbTroco->setText(txt::Format(QStringLiteral("Troco: R$ %.2f"), {f("TROCO").AsFloat()}));
  // The text is empty for an order that has not left yet; the label then stays blank from the
  // clearing above.
  if (!f("MINUTOS_SAIDA_DESC").AsString().isEmpty())
    lbMinutosSaida->setText(QStringLiteral("Minutos Saída: ") + f("MINUTOS_SAIDA_DESC").AsString());
  lbCliente->setText(f("NOME_CLIENTE").AsString());
  lbBairro->setText(f("CEP_003").AsString());

  // Items in states 0 to 3, or with no state, are left out. The left join keeps an item whose
  // product record is missing, with a blank name.
  AbrirSQL(*qrItensPedido,
           QStringLiteral("select i.ite_001 as item, m.mat_003 as produto, i.ite_005 as total, i.ite_006 as observacao"
                          " from vendaitem i left join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001"
                          " where i.ven_001 = :venda and i.emp_001 = :empresa and i.sit_001 not in (0, 1, 2, 3)"
                          " order by i.ite_001"),
           ArrayDeVariant(idVenda, Projeto.iEmp));
  for (qrItensPedido->First(); !qrItensPedido->Eof(); qrItensPedido->Next()) {
    auto* linha = new QTreeWidgetItem(
        tvItens, {qrItensPedido->FieldByName(QStringLiteral("item")).AsString(),
                  qrItensPedido->FieldByName(QStringLiteral("produto")).AsString(),
                  txt::FormatFloat(QStringLiteral("#,##0.00"), qrItensPedido->FieldByName(QStringLiteral("total")).AsFloat())});
    linha->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    const QString obs = qrItensPedido->FieldByName(QStringLiteral("observacao")).AsString();
    // The item's remark becomes a row of its own below the item, with no number or total.
    if (!obs.isEmpty()) new QTreeWidgetItem(tvItens, {QString(), obs});
  }
  // The loop left the query at its end; this puts it back on the first item.
  qrItensPedido->First();

  // The advance NFC-e took its payments from the cash movements; otherwise
  // they are the order's advance payments in force.
  if (VendaNfceAntecipado(idVenda))
    AbrirSQL(*qrPagamentosPedido,
             QStringLiteral("select distinct f.for_002 as pagamento, ci.valor, ci.id_formapgto from caixaitem ci"
                            " left join formapgto f on f.for_001 = ci.id_formapgto and f.emp_001 = ci.id_empresa"
                            " where ci.id_venda = :venda and ci.id_empresa = :empresa order by ci.id_formapgto, ci.valor"),
             ArrayDeVariant(idVenda, Projeto.iEmp));
  else
    AbrirSQL(*qrPagamentosPedido,
             QStringLiteral("select f.for_002 as pagamento, p.valor, p.id_formapgto from venda_pag_antecipado p"
                            " left join formapgto f on f.for_001 = p.id_formapgto and f.emp_001 = p.id_empresa"
                            " where p.id_venda = :venda and p.id_empresa = :empresa and p.id_situacao = 4"
                            " order by p.id_venda_pag_antecipado"),
             ArrayDeVariant(idVenda, Projeto.iEmp));
}

void TfrmControleDelivery::cxGridDeliveryCellClick() { ExibirDetalhesPedido(); }

// ----------------------------------------------------------------- timers

void TfrmControleDelivery::Timer1Timer() {
  // Stops itself first, so a slow load or a message with its own event loop cannot start a second
  // round inside this one. It is also called directly by other methods; either way it leaves the
  // timer enabled at the end.
  Timer1->setEnabled(false);
  try {
    // A reload would drop the ticks while the user is still choosing orders, so it waits until
    // none is left. FForcarRefresh overrides that after an action whose result must appear.
    if (!ExistemPedidosSelecionados() || FForcarRefresh) {
      // The scheduled tab needs its own SQL text and columns, so its reload goes through its click
      // handler.
      if (rbEncomendas->isChecked()) {
        rbEncomendasClick();
      } else {
        CarregarPedidosDelivery();
      }
      if (FCdsDelivery) FCdsDelivery->First();
      ExibirDetalhesPedido();
    }
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Delivery: erro na atualização dos pedidos: ") + QString::fromUtf8(e.what()), 1);
  }
  // Runs even when the reload was skipped or failed, because closing old deliveries does not
  // depend on the list.
  try {
    EncerrarDeliveriesAntigos();
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Delivery: erro ao encerrar os pedidos novos: ") + QString::fromUtf8(e.what()), 1);
  }
  // The forced refresh holds for one round, whether or not that round succeeded.
  FForcarRefresh = false;
  Timer1->setEnabled(true);
}

// Another part of the system signals new orders by leaving a file; this poll turns the file into a
// refresh.
void TfrmControleDelivery::TmrAtualizaPedidosIfoodTimer() {
  TmrAtualizaPedidosIfood->setEnabled(false);
  try {
    const QString arquivo = app::resolve(QString::fromLatin1(kArquivoSinal));
    if (QFile::exists(arquivo)) {
      // The file goes before the refresh: a signal written while the list is loading then makes a
      // new file, which the next round finds. If it cannot be deleted the refresh still runs, and
      // runs again every round while the file remains.
      if (!QFile::remove(arquivo))
        GravarLogDiario(QStringLiteral("Delivery: não foi possível apagar ") + arquivo, 1);
      // FForcarRefresh is not set here, so ticked orders still hold the reload back.
      Timer1Timer();
    }
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Delivery: erro ao ler o aviso de pedidos: ") + QString::fromUtf8(e.what()), 1);
  }
  TmrAtualizaPedidosIfood->setEnabled(true);
}

// ----------------------------------------------------------------- form

void TfrmControleDelivery::FormShow() {
  TfrmModelo::FormShow();
  btRetirada->hide();
  edNomeCliente->setFocus();
  // The tick box column is given its narrow width again once the form is shown.
  cxGridDelivery->horizontalHeader()->resizeSection(0, 28);
  Timer1->setEnabled(true);
  rbProducao->setChecked(true);
  // setChecked() emits no clicked signal, so the tab's handler is called by hand to set the filter
  // and the columns.
  rgFiltroVendasClick(rbProducao);
  try {
    EncerrarDeliveriesAntigos();
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Delivery: erro ao encerrar os pedidos novos: ") + QString::fromUtf8(e.what()), 1);
  }
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect r = tela->availableGeometry();
    // Fills the usable area of the main screen except for 30 pixels at the bottom.
    setGeometry(r.x(), r.y(), r.width(), r.height() - 30);
  }
  // The setting decides whether the scheduled tab and the Entregar button, which acts on finalised
  // scheduled orders, are offered at all.
  const bool encomendas = LerDeliveryEncomendas();
  rbEncomendas->setVisible(encomendas);
  btEntregar->setVisible(encomendas);
  for (const char* c : {"DATA_AGENDAMENTO", "HORA_AGENDAMENTO", "FINALIZOU_ENCOMENDA"})
    mostrarColunaGrade(QLatin1String(c), false);
}

void TfrmControleDelivery::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The key is copied because Key is set to 0 to mark it as handled. That is done before the
  // action runs, since the action may open a dialog and return much later.
  const int tecla = Key;
  if (Shift & Qt::ControlModifier) {
    if (tecla == Qt::Key_G) {
      Key = 0;
      AbrirGavetaClick();
    }
    // With Ctrl held no other shortcut applies: Ctrl+F4, for instance, does not cancel an order.
    return;
  }
  // The function keys call the same methods as the buttons, so rights and checks are the same for
  // both. A new shortcut needs a method without arguments and a line here.
  const std::pair<int, void (TfrmControleDelivery::*)()> teclas[] = {
      {Qt::Key_F1, &TfrmControleDelivery::ConsultarTaxasBairros},
      {Qt::Key_F3, &TfrmControleDelivery::btDespacharClick},
      {Qt::Key_F4, &TfrmControleDelivery::btCancelarClick},
      {Qt::Key_F5, &TfrmControleDelivery::CarregarPedidosDelivery},
      {Qt::Key_F6, &TfrmControleDelivery::btAlterarClick},
      {Qt::Key_F7, &TfrmControleDelivery::btVisualizarClick},
      {Qt::Key_F8, &TfrmControleDelivery::btReimprimirClick},
      {Qt::Key_F9, &TfrmControleDelivery::btCozinhaClick},
      {Qt::Key_F10, &TfrmControleDelivery::btFinalizarClick},
      {Qt::Key_F11, &TfrmControleDelivery::btLoteClick},
      {Qt::Key_F12, &TfrmControleDelivery::btEntregarClick},
  };
  for (const auto& [k, acao] : teclas)
    if (tecla == k) {
      Key = 0;
      (this->*acao)();
      return;
    }
  if (tecla == Qt::Key_F2) {
    Key = 0;
    edNomeCliente->setFocus();
  } else if (tecla == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}

void TfrmControleDelivery::dtInicialChange() { CarregarPedidosDelivery(); }
void TfrmControleDelivery::dtFinalChange() { CarregarPedidosDelivery(); }

void TfrmControleDelivery::edPesquisaPedidoEnter() {
  // clear() does not emit textEdited, so entering the field does not reload the list.
  if (edPesquisaPedido->text() == QLatin1String(kTextoPesquisa)) edPesquisaPedido->clear();
}

void TfrmControleDelivery::edPesquisaPedidoExit() {
  // Leaving with text in the field keeps the search in force, also for later timer reloads.
  // Leaving it empty puts the resting text back and reads the full list.
  if (!edPesquisaPedido->text().isEmpty()) return;
  edPesquisaPedido->setText(QString::fromLatin1(kTextoPesquisa));
  CarregarPedidosDelivery();
}

void TfrmControleDelivery::edPesquisaPedidoChange() { CarregarPedidosDelivery(); }

void TfrmControleDelivery::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  // Down goes from the box into the customer list when a search is showing it. The key counts as
  // handled even when the list is hidden.
  if (control == edNomeCliente && Key == Qt::Key_Down) {
    Key = 0;
    if (cxGridClientes->isVisible()) cxGridClientes->setFocus();
    return;
  }
  if (control == cxGridClientes && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
    Key = 0;
    executar([this] { cxGridClientesEscolher(); });
    return;
  }
  TfrmModelo::ControlKeyDown(control, Key, Shift);
}

// Focus events are watched and not swallowed: the base class still receives them, so the fields
// behave normally.
bool TfrmControleDelivery::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edNomeCliente && event->type() == QEvent::FocusIn) executar([this] { edNomeClienteEnter(); });
  if (watched == edPesquisaPedido) {
    if (event->type() == QEvent::FocusIn) executar([this] { edPesquisaPedidoEnter(); });
    if (event->type() == QEvent::FocusOut) executar([this] { edPesquisaPedidoExit(); });
  }
  return TfrmModelo::eventFilter(watched, event);
}

// ----------------------------------------------------------------- actions

namespace {

// The name by which the main form's hooks know the timer that prints integration orders.
const char* const kTimerIntegracao = "TmrPedidosIntegracao";

// Stops the panel's Timer1 (and the main form's integration-print timer when
// asked) while an action runs and starts them again on every way out.
class PausaTimersDelivery {
 public:
  PausaTimersDelivery(app::TTimer* timer1, bool integracao) : timer1_(timer1), integracao_(integracao) {
    timer1_->setEnabled(false);
    // The hooks are optional: a main form that set none leaves just Timer1 paused.
    if (integracao_ && frmmenu().ganchos().DesativarTimer)
      frmmenu().ganchos().DesativarTimer(QString::fromLatin1(kTimerIntegracao));
  }
  ~PausaTimersDelivery() {
    // Timer1 is switched on whatever its state was before. When one pause is nested in another,
    // the end of the inner one therefore also ends the outer one's hold; work that must not meet
    // the timer belongs before that point.
    timer1_->setEnabled(true);
    if (integracao_ && frmmenu().ganchos().AtivarTimer)
      frmmenu().ganchos().AtivarTimer(QString::fromLatin1(kTimerIntegracao));
  }
  // A copy would restart the timers when it is destroyed, while the original is still meant to
  // hold them.
  PausaTimersDelivery(const PausaTimersDelivery&) = delete;
  PausaTimersDelivery& operator=(const PausaTimersDelivery&) = delete;

 private:
  app::TTimer* timer1_;
  bool integracao_;
};

// %1 receives the condition built for a phone or a name, with one bound value. Blocked customers
// (state 5) are listed as well, so that AbrirNovoPedido can show the reason for the block. The
// address drops the separators of missing parts: street "Rua A", number 10 and district "Centro"
// give "Rua A, 10 - Centro", and without a number "Rua A - Centro".
const char* const kSqlClientesPainel =
    "select cli_001 as id, cli_002 as nome, cli_012 as telefone, sit_001, obs_bloqueio,"
    " coalesce(cep_004, '') || case when coalesce(cli_008, '') <> '' then ', ' || cli_008 else '' end"
    " || case when coalesce(cep_003, '') <> '' then ' - ' || cep_003 else '' end as endereco"
    " from clientes where sit_001 in (4, 5) %1 order by cli_002, cli_001";

const int kTentativasConfirmacaoIfood = 5;

// A guarded action goes on only with the right (a supervisor may give it);
// otherwise its refusal text is shown and it stops.
bool Permitido(const QString& direito, const QString& recusa) {
  if (VerificaPermissao(direito)) return true;
  ui::Aviso(recusa);
  return false;
}

}  // namespace

// An invalid value means that there is no current order; the actions test ID_VENDA for this before
// anything else. For the other fields an invalid value converts to 0 or false.
QVariant TfrmControleDelivery::atual(const char* campo) const {
  if (!FCdsDelivery || !FCdsDelivery->Active() || FCdsDelivery->IsEmpty()) return {};
  return FCdsDelivery->FieldByName(QLatin1String(campo)).Value();
}

void TfrmControleDelivery::recarregar() {
  // The scheduled tab must be reloaded through its handler, which sets FClicouEncomenda and so
  // keeps its columns; a plain load would lay them out as for the other tabs.
  if (rbEncomendas->isChecked())
    rbEncomendasClick();
  else
    CarregarPedidosDelivery();
}

// Gives the ids as text in the order of the stored rows, such as "12,15,20", or an empty text when
// nothing is ticked. The current record does not move.
QString TfrmControleDelivery::ListaPedidosSelecionados() const {
  QStringList ids;
  if (!FCdsDelivery || !FCdsDelivery->Active()) return {};
  const int sel = FCdsDelivery->FieldByName(QStringLiteral("SELECAO")).Index();
  const int id = FCdsDelivery->FieldByName(QStringLiteral("ID_VENDA")).Index();
  for (const auto& linha : FCdsDelivery->storageRows())
    if (linha.value(sel).toBool()) ids << linha.value(id).toString();
  return ids.join(QLatin1Char(','));
}

// ----- the customer box

void TfrmControleDelivery::edNomeClienteEnter() {
  if (edNomeCliente->text() == QLatin1String(kTextoNomeTelefone)) edNomeCliente->clear();
}

void TfrmControleDelivery::edNomeClienteChange() {
  const QString texto = edNomeCliente->text();
  // One or two letters would match too many customers, so the list stays hidden until there are
  // three.
  if (texto.size() < 3) {
    cxGridClientes->hide();
    return;
  }
  // Digits typed so far may be half a phone number; a phone is searched on Enter, not at each key.
  if (LeComoTelefone(texto)) return;
  BuscaCLiente(QStringLiteral("N"), texto);
  cxGridClientes->show();
}

void TfrmControleDelivery::edNomeClienteKeyEnter() {
  const QString texto = edNomeCliente->text();
  // A phone number is searched without its punctuation, and BuscaCLiente carries on to the address
  // and the order by itself.
  if (LeComoTelefone(texto)) {
    BuscaCLiente(QStringLiteral("T"), RemoverCaracteresEspeciais(texto));
    return;
  }
  if (qrClientes->Active() && !qrClientes->IsEmpty()) {
    cxGridClientes->hide();
    // -1 means the current record of qrClientes; without moving in the list, Enter takes the first
    // match.
    AbrirNovoPedido(-1, 0, false, true);
    return;
  }
  if (ui::Pergunta(QStringLiteral("%1 não encontrado, gostaria de cadastrar?").arg(QStringLiteral("Nome"))))
    CadastrarClientePorNome(texto);
}

void TfrmControleDelivery::cxGridClientesEscolher() {
  if (!qrClientes->Active() || qrClientes->IsEmpty()) return;
  cxGridClientes->hide();
  AbrirNovoPedido(-1, 0, false, true);
}

// A name search just fills the list and returns. A phone search goes further: it offers to
// register an unknown number, or takes the first match, asks for the address and opens the order.
void TfrmControleDelivery::BuscaCLiente(const QString& tipo, const QString& filtro) {
  const bool telefone = tipo == QLatin1String("T");
  const FiltroBuscaCliente f =
      telefone ? MontarBuscaTelefone(filtro, ColunasTelefone::Celulares) : MontarBuscaNome(filtro);
  qrClientes->Close();
  AbrirSQL(*qrClientes, QString::fromLatin1(kSqlClientesPainel).arg(f.condicao), {QVariant(f.filtro)});
  if (!telefone) return;
  if (qrClientes->IsEmpty()) {
    if (!ui::Pergunta(QStringLiteral("%1 não encontrado, gostaria de cadastrar?").arg(QStringLiteral("Telefone"))))
      return;
    auto cadastro = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), this, {0});
    // The phone is filled in beforehand when the form is a simple record form that is already in
    // edit mode; otherwise the form still opens, without it.
    if (auto* c = dynamic_cast<TfrmModeloCadastroSimples*>(cadastro.get());
        c && c->qrCadastro && c->dsCadastro->Editing()) {
      c->qrCadastro->FieldByName(QStringLiteral("cli_012")).setAsString(edNomeCliente->text());
      c->qrCadastro->FieldByName(QStringLiteral("cli_002")).setAsString(QString());
    }
    ExibirModal(*cadastro);
    // The code has to be read while the form exists. Zero or less means that nothing was saved.
    const int codigo = CodigoSalvoCadastro(*cadastro, QStringLiteral("cli_001"));
    cadastro.reset();
    // A saved customer goes straight to a new order. Otherwise the search runs again and, if the
    // number is still unknown, asks again; answering no ends it.
    if (codigo > 0)
      AbrirNovoPedido(codigo, 0, false, true);
    else
      BuscaCLiente(tipo, filtro);
    return;
  }
  // The SQL sorts by name and then by code, so among several customers with the same phone the
  // choice is the same each time.
  qrClientes->First();
  const int cliente = qrClientes->FieldByName(QStringLiteral("id")).AsInteger();
  int endereco = 0;
  // Leaving the address dialog without a choice opens no order. modoNome is false here, whereas
  // the paths that start from a name or a new record pass true.
  if (ConfirmaEndereco(cliente, qrClientes->FieldByName(QStringLiteral("nome")).AsString(), endereco))
    AbrirNovoPedido(cliente, endereco, false, false);
}

// Gives false and leaves clienteEndereco untouched when the dialog is closed without a choice. The
// address id starts at 0, and the list treats ids above 0 as extra addresses, so 0 stands for the
// customer's own address.
bool TfrmControleDelivery::ConfirmaEndereco(int idCliente, const QString& nome, int& clienteEndereco) {
  auto f = CriarFormulario(QStringLiteral("TfrmSelecionaEndereco"), this);
  f->setProperty("NomeCliente", nome);
  f->setProperty("FPkCliente", idCliente);
  f->setProperty("FEnderecoPadrao", TextoEnderecoPrincipalCliente(idCliente));
  f->setProperty("FPkClienteEndereco", 0);
  ExibirModal(*f);
  // The answers are properties of the dialog and must be read before f goes out of scope.
  if (!f->property("FSelecionouEndereco").toBool()) return false;
  clienteEndereco = f->property("FPkClienteEndereco").toInt();
  return true;
}

void TfrmControleDelivery::CadastrarClientePorNome(const QString& nome) {
  auto cadastro = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), this, {0});
  if (auto* c = dynamic_cast<TfrmModeloCadastroSimples*>(cadastro.get());
      c && c->qrCadastro && c->dsCadastro->Editing())
    c->qrCadastro->FieldByName(QStringLiteral("cli_002")).setAsString(nome);
  ExibirModal(*cadastro);
  // Read before the form is released. Without a saved record the name search runs again, so the
  // list matches the text still in the box.
  const int codigo = CodigoSalvoCadastro(*cadastro, QStringLiteral("cli_001"));
  cadastro.reset();
  if (codigo > 0)
    AbrirNovoPedido(codigo, 0, false, true);
  else
    edNomeClienteChange();
}

// The new-order actions of this panel meet here. idCliente below 0 takes the current record of
// qrClientes, and semCliente forces customer 0 and skips the checks. For a known customer it
// refuses a blocked one and asks before opening a second order beside an open one, then shows the
// order form and cleans the customer box.
void TfrmControleDelivery::AbrirNovoPedido(int idCliente, int clienteEndereco, bool semCliente, bool modoNome) {
  // 1.
  int cliente = idCliente;
  if (cliente < 0)
    cliente = qrClientes->Active() && !qrClientes->IsEmpty() ? qrClientes->FieldByName(QStringLiteral("id")).AsInteger()
                                                            : 0;
  if (semCliente) cliente = 0;
  // 2. and 3.
  if (!semCliente && cliente >= 0) {
    auto c = AbrirConsulta(QStringLiteral("select sit_001, cli_002, coalesce(obs_bloqueio, '') from clientes"
                                          " where cli_001 = :cliente"),
                           ArrayDeVariant(cliente));
    QString nome;
    if (!c->Eof()) {
      nome = c->Fields(1).AsString();
      // State 5 is a blocked customer: the stored reason is shown and no order is opened.
      if (c->Fields(0).AsInteger() == 5) {
        ui::Mensagem(QStringLiteral("Não é possível abrir a venda para este cliente pois o mesmo encontra-se BLOQUEADO! "
                                    "Motivo do bloqueio:\r\n") +
                         c->Fields(2).AsString(),
                     QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
        return;
      }
    }
    // Looks for the customer's lowest-numbered delivery sale still in transit (6), in process (8)
    // or scheduled (19); that one sale decides the question below.
    auto v = AbrirConsulta(QStringLiteral("select sit_001, data_agendamento, hora_agendamento from venda"
                                          " where cli_001 = :cliente and emp_001 = :empresa and ven_024 = 'D'"
                                          " and sit_001 in (6, 8, 19) order by ven_001 limit 1"),
                           ArrayDeVariant(cliente, Projeto.iEmp));
    if (!v->Eof()) {
      const int sit = v->Fields(0).AsInteger();
      const QString estado = sit == 6    ? QStringLiteral("em trânsito")
                             : sit == 8  ? QStringLiteral("em processo")
                             : sit == 19 ? QStringLiteral("agendada")
                                         : QStringLiteral("ativa");
      // A scheduled order whose moment has come does not raise the question: scheduled for 10:00,
      // it asks at 09:55 and not at 10:05. A missing hour counts as midnight, so from the start of
      // that day it no longer asks. Without a valid date it asks.
      bool perguntar = true;
      if (sit == 19) {
        const QDate data = v->Fields(1).AsDateTime().date();
        const QTime hora = v->Fields(2).IsNull() ? QTime(0, 0) : v->Fields(2).AsDateTime().time();
        if (data.isValid() && QDateTime(data, hora) <= app::agora()) perguntar = false;
      }
      if (perguntar &&
          !ui::Pergunta(
              QStringLiteral("Já existe uma venda %1 para o cliente %2, gostaria de abrir uma nova venda mesmo assim?")
                  .arg(estado, nome)))
        return;
    }
  }
  // 4.
  int endereco = clienteEndereco;
  // -99 marks an order without a customer's address; like 0, it is not above 0, so the list does
  // not look for an extra address.
  if (semCliente) {
    cliente = 0;
    endereco = -99;
  }
  // 5.
  cxGridClientes->hide();
  {
    // The arguments are sale, customer, sale type, view mode and name mode; sale 0 stands for a
    // new one. The block releases the form before the list is read again.
    auto f = CriarFormulario(QStringLiteral("TfrmItensVenda"), this, {0, cliente, QStringLiteral("D"), false, modoNome});
    f->setProperty("ClienteEndereco", endereco);
    ExibirModal(*f);
  }
  CarregarPedidosDelivery();
  edNomeCliente->clear();
  // Closing the query forgets the customer just used, so an Enter in the empty box cannot open
  // another order for the same person.
  qrClientes->Close();
  edNomeCliente->setFocus();
}

void TfrmControleDelivery::btNovoSemClienteClick() {
  // Taken before the question: a message box runs events, and Timer1 could reload the list behind
  // it.
  PausaTimersDelivery pausa(Timer1, false);
  if (ui::Pergunta(QStringLiteral("Deseja criar o pedido sem o cliente?"))) AbrirNovoPedido(0, -99, true, false);
}

// ----- change, view and the acceptance

void TfrmControleDelivery::abrirPedidoAtual(bool visualizar) {
  if (!atual("ID_VENDA").isValid()) return;
  // Id and channel are kept in variables because the table's current record may be another one
  // after the dialog.
  const int idVenda = atual("ID_VENDA").toInt();
  const int canal = atual("CANAL").toInt();
  bool aceitou = false;
  {
    PausaTimersDelivery pausa(Timer1, true);
    {
      auto f = CriarFormulario(QStringLiteral("TfrmItensVenda"), this,
                               {idVenda, atual("ID_CLIENTE").toInt(), QStringLiteral("D"), visualizar, false});
      f->setProperty("ClienteEndereco", atual("CLIENTE_ENDERECO").toInt());
      // EMAPROVACAO is also true for unconfirmed orders of other channels, so the channel is
      // tested too; just iFood and site orders get the acceptance mode and their external id.
      if (atual("EMAPROVACAO").toBool()) {
        if (canal == 1) f->setProperty("FPedidoIfood", true);
        if (canal == 2) f->setProperty("FPedidoSite", true);
        if (canal == 1 || canal == 2) f->setProperty("FIdIfood", atual("ID_IFOOD").toString());
      }
      if (!visualizar) {
        // The form is switched to editing first and is then told that this is a change to an
        // existing order. In view mode neither step happens.
        if (auto* e = qobject_cast<TfrmItensVenda*>(f.get())) e->btEditarClick();
        f->setProperty("ModoAlterar", true);
      }
      ExibirModal(*f);
      // The form's answer is taken inside the block, before the form is destroyed.
      aceitou = f->property("FAceitouPedido").toBool();
    }
    if ((canal == 1 || canal == 2) && aceitou) {
      // The follow-up works on the order the entry accepted.
      if (FCdsDelivery) FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), idVenda);
      BtnSalvarClick();
    }
    // Still inside the pause; the list is read again whether or not the order was changed.
    recarregar();
  }
}

void TfrmControleDelivery::btAlterarClick() {
  if (!atual("ID_VENDA").isValid()) return;
  // The state as stored now: another terminal may have dispatched the order
  // since the list was read.
  int situacao = atual("SIT_001").toInt();
  // situacao starts with the state from the list and is replaced by the stored one.
  BuscarInteiro(situacao, QStringLiteral("select coalesce(sit_001, 0) from venda where ven_001 = :venda and emp_001 = :emp"),
                ArrayDeVariant(atual("ID_VENDA").toInt(), Projeto.iEmp));
  if (situacao == 6) {
    ui::Aviso(QStringLiteral("Não é permitida alteração de pedidos EM TRANSITO!"));
    return;
  }
  if (!Permitido(QStringLiteral("b_alterar_delivery"), QStringLiteral("Sem permissão para alterar pedido!"))) return;
  // A scheduled order that was already finalised opens for viewing only.
  abrirPedidoAtual(atual("FINALIZOU_ENCOMENDA").toBool());
}

void TfrmControleDelivery::btVisualizarClick() { abrirPedidoAtual(true); }

// With the question switched off in the settings it prints without asking. The items are marked
// before the printing call; a refusal is recorded too, through MarcarProducaoDispensada.
// reimpressao is passed on to the print routine, true from the kitchen button and false after an
// acceptance.
void TfrmControleDelivery::imprimirProducao(int idVenda, bool reimpressao) {
  if (!LerPerguntaImprimirProd() || ui::Pergunta(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?"))) {
    MarcarItensParaProducao(idVenda);
    ImprimePedidoProducaoDiretaNovo(idVenda, reimpressao);
  } else {
    MarcarProducaoDispensada(idVenda);
  }
}

// Finishes the acceptance of the current order. For iFood the confirmation comes first, and a
// failure stops here with nothing printed; site orders go straight to printing.
void TfrmControleDelivery::BtnSalvarClick() {
  if (!atual("ID_VENDA").isValid()) return;
  // 1.
  const int idVenda = atual("ID_VENDA").toInt();
  const int canal = atual("CANAL").toInt();
  PausaTimersDelivery pausa(Timer1, true);
  // 2.
  if (canal == 1 && !ConfirmarPedidoIfood(idVenda)) return;
  // 3.
  imprimirProducao(idVenda, false);
  // 4. The courier slip, as "Reimprimir" prints it (its right included).
  if (LerIntegracaoImpMotoboy()) btReimprimirClick();
  // 5.
  FForcarRefresh = true;
  // The forced refresh set above is not read by this reload; it stays for the next Timer1Timer,
  // which then reloads even if an order was ticked in between.
  recarregar();
}

// Gives true after iFood took the confirmation and the sale was marked. On failure the user has
// been told and the sale is unchanged, so the acceptance can be tried again.
bool TfrmControleDelivery::ConfirmarPedidoIfood(int idVenda) {
  QString pedido;
  BuscarTexto(pedido, QStringLiteral("select coalesce(pedido_ifood, '') from venda where ven_001 = :venda"),
              ArrayDeVariant(idVenda));
  // The attempts run on a worker with its own connection and client; the
  // panel waits here, painting, taking no user input.
  struct Resultado {
    bool confirmado = false;
    QString resposta;
    QString erro;
  };
  // The worker writes the result and this method reads it after wait(), so the two do not touch it
  // at the same time and no lock is needed.
  auto resultado = std::make_shared<Resultado>();
  // Copied on this thread and handed to the worker by value, so the worker opens its own
  // connection without using the main form.
  const db::ConnectionSettings config = frmmenu().connectionSettings();
  // The wait runs events: the flag-file poll would reload the list (and
  // start Timer1) under the action, so it waits too.
  struct PausaAviso {
    app::TTimer* t;
    bool ligado;
    // Puts the poll back as it was: where the iFood integration is off and the timer was not
    // running, it stays off. As a destructor it also covers the early returns below.
    ~PausaAviso() { t->setEnabled(ligado); }
  } pausaAviso{TmrAtualizaPedidosIfood, TmrAtualizaPedidosIfood->Enabled()};
  TmrAtualizaPedidosIfood->setEnabled(false);
  QEventLoop espera;
  QThread* trabalho = QThread::create([resultado, config, pedido] {
    // An exception that escaped the thread's function would end the program, so its text is
    // carried back in the result.
    try {
      auto conexao = db::makeConnection(config);
      auto cliente = CriarClienteIFood(*conexao);
      // There is no limit in the loop's head; it ends by an accepted answer, by the test on
      // tentativas or by an exception.
      for (int tentativas = 1;; ++tentativas) {
        cliente->ConfimarPedido(pedido);
        // An answer taken at the last attempt still counts.
        if (ComandoIFoodAceito(cliente->UltimoStatus())) {
          resultado->confirmado = true;
          break;
        }
        // The test comes after the call and uses >, so with a limit of 5 the attempts 1 to 5 go
        // round again and a refused sixth one ends the loop, keeping its answer for the message.
        if (tentativas > kTentativasConfirmacaoIfood) {
          resultado->resposta = cliente->UltimaResposta();
          break;
        }
      }
    } catch (const std::exception& e) {
      resultado->erro = QString::fromUtf8(e.what());
    }
  });
  // Connected before start(), so the signal cannot be missed. The queued connection matters as
  // well: if the worker ends before exec() begins, the quit waits in the event queue, whereas a
  // direct call would come too early and leave the loop waiting.
  connect(trabalho, &QThread::finished, &espera, &QEventLoop::quit, Qt::QueuedConnection);
  trabalho->start();
  espera.exec(QEventLoop::ExcludeUserInputEvents);
  // finished is emitted shortly before the thread has really ended, and destroying a QThread that
  // still runs aborts the program.
  trabalho->wait();
  delete trabalho;
  // An exception (no connection, for instance) and a refusal by iFood are reported separately,
  // since each has its own text; both leave the order unconfirmed.
  if (!resultado->erro.isEmpty()) {
    ui::Erro(QStringLiteral("Ocorreu um erro na confirmação do IFOOD [%1]. Por favor, tente ACEITAR O PEDIDO novamente.")
                 .arg(resultado->erro));
    return false;
  }
  if (!resultado->confirmado) {
    ui::Aviso(QStringLiteral("Ocorreu um erro na confirmação do IFOOD [%1]. Por favor, tente ACEITAR O PEDIDO novamente.")
                  .arg(resultado->resposta));
    return false;
  }
  // Written just after iFood accepted. At the next load this makes EMAPROVACAO false, which lets
  // the order be dispatched.
  ExecutarSQLParametros(QStringLiteral("update venda set confirmou_ifood = true where ven_001 = :venda"),
                        ArrayDeVariant(idVenda));
  return true;
}

// ----- printing

void TfrmControleDelivery::btCozinhaClick() {
  if (!atual("ID_VENDA").isValid()) return;
  imprimirProducao(atual("ID_VENDA").toInt(), true);
  recarregar();
}

void TfrmControleDelivery::btReimprimirClick() {
  if (!atual("ID_VENDA").isValid()) return;
  if (!Permitido(QStringLiteral("b_reimprimir_delivery"),
                 QStringLiteral("Sem permissão para REIMPRIMIR pedido!")))
    return;
  TVendaDelivery venda(atual("ID_VENDA").toInt());
  // One copy, with the courier's part and the reprint mark, also when BtnSalvarClick calls this
  // for a newly accepted order.
  venda.ImprimirRelatorio({.com_entregador = true, .numero_vias = 1, .pFlagReimpressao = true});
  recarregar();
}

// ----- dispatch, ready, finalise, deliver, batch

void TfrmControleDelivery::btDespacharClick() {
  if (!atual("ID_VENDA").isValid()) return;
  if (!Permitido(QStringLiteral("b_despachar_delivery"),
                 QStringLiteral("Sem permissão para DESPACHAR pedido!")))
    return;
  // The channel and the checks come from the current order, while the courier dialog receives the
  // list of ticked ones.
  const int canal = atual("CANAL").toInt();
  // Pickups are sent to the other function, except those of iFood, which may go on from here.
  if (atual("RETIRADA_BALCAO").toString() == QLatin1String("SIM") && canal != 1) {
    ui::Aviso(QStringLiteral("Pedido para RETIRADA, utilize a função correta!"));
    return;
  }
  if (atual("EMAPROVACAO").toBool() && (canal == 1 || canal == 2)) {
    ui::Aviso(canal == 1 ? QStringLiteral("Pedido IFOOD ainda não aceito, verifique...")
                         : QStringLiteral("Pedido SITE ainda não aceito, verifique..."));
    return;
  }
  const QString lista = ListaPedidosSelecionados();
  if (lista.isEmpty()) {
    ui::Aviso(QStringLiteral("Selecione pelo menos uma venda!."));
    return;
  }
  {
    auto f = CriarFormulario(QStringLiteral("TfrmControleDeliverySelecaoEntregador"), this, {lista});
    f->setProperty("FCanal", canal);
    ExibirModal(*f);
  }
  recarregar();
}

void TfrmControleDelivery::btRetiradaClick() { ConfirmarPronto(); }

// Tells the order's source that a pickup is ready. The sale is not updated here: a site order gets
// an event "P", an iFood order gets the ready command, and for any other order the confirmation
// just reloads the list.
void TfrmControleDelivery::ConfirmarPronto() {
  if (!atual("ID_VENDA").isValid()) return;
  if (!Permitido(QStringLiteral("b_despachar_delivery"),
                 QStringLiteral("Sem permissão para DESPACHAR pedido!")))
    return;
  const int idVenda = atual("ID_VENDA").toInt();
  if (!ui::Pergunta(QStringLiteral("Deseja confirmar que o pedido [%1] está PRONTO?").arg(atual("NRO_VENDA").toInt())))
    return;
  const bool retirada = atual("RETIRADA_BALCAO").toString() == QLatin1String("SIM");
  const int canal = atual("CANAL").toInt();
  if (retirada && canal == 2) {
    QString pedido;
    BuscarTexto(pedido, QStringLiteral("select coalesce(trim(pedido_ifood), '') from venda where ven_001 = :venda"),
                ArrayDeVariant(idVenda));
    // Without an external order number there is nothing to refer to, so no event is recorded.
    if (!pedido.isEmpty()) RegistrarEventoComandaWeb(frmmenu().Conexao(), QStringLiteral("P"), pedido);
    recarregar();
    return;
  }
  if (retirada && canal == 1) {
    auto cliente = CriarClienteIFood();
    if (ComandoIFoodAceito(ProntoRetiradaIFood(*cliente, frmmenu().Conexao(), Projeto.iEmp, idVenda)))
      ui::Aviso(QStringLiteral("Comando PRONTO PARA RETIRADA realizado com sucesso!"));
  }
  recarregar();
}

void TfrmControleDelivery::btFinalizarClick() {
  if (!atual("ID_VENDA").isValid()) return;
  if (!Permitido(QStringLiteral("b_finalizar_delivery"),
                 QStringLiteral("Sem permissão para FINALIZAR pedido!")))
    return;
  // On the Produção tab the order has not been dispatched yet, so finalising it takes a second
  // right.
  if (rbProducao->isChecked() &&
      !Permitido(QStringLiteral("b_permite_finaliza_emprocesso"),
                 QStringLiteral("Pedido não pode ser FINALIZADO antes de efetuar o DESPACHAR!")))
    return;
  if (atual("FINALIZOU_ENCOMENDA").toBool()) {
    ui::Aviso(QStringLiteral("Pedido não pode ser FINALIZADO novamente!"));
    return;
  }
  // A sale without a customer has 0 or null here; null converts to 0, so both are refused.
  if (atual("ID_CLIENTE").toInt() == 0) {
    ui::Aviso(QStringLiteral("Não é possível realizar o fechamento da venda sem informar um cliente, verifique..."));
    return;
  }
  const int idVenda = atual("ID_VENDA").toInt();
  {
    auto f = CriarFormulario(QStringLiteral("TfrmControleDeliveryFinaliza"), this, {idVenda});
    f->setProperty("FCanal", atual("CANAL").toInt());
    f->setProperty("FModoFinalizacao", true);
    // A scheduled date, and not the tab, decides whether the dialog works in scheduled mode.
    f->setProperty("FModoEncomenda", !atual("DATA_AGENDAMENTO").isNull() && atual("DATA_AGENDAMENTO").isValid());
    ExibirModal(*f);
  }
  // Runs after the dialog whether or not the user went through with it, using the id kept before,
  // since the current record may have changed.
  AtualizarStatusIntegracaoVenda(idVenda, false);
  // Set so that Timer1Timer reloads even with orders ticked; that call also closes old deliveries
  // and clears the flag again.
  FForcarRefresh = true;
  Timer1Timer();
}

void TfrmControleDelivery::btEntregarClick() {
  if (!atual("ID_VENDA").isValid()) return;
  if (!atual("FINALIZOU_ENCOMENDA").toBool()) {
    ui::Aviso(QStringLiteral("Pedido não pode ser ENTREGUE sem FINALIZAR, verifique..."));
    return;
  }
  if (!Permitido(QStringLiteral("b_entregar_delivery"), QStringLiteral("Sem permissão para ENTREGAR pedidos!"))) return;
  if (!ui::Pergunta(QStringLiteral("Deseja marcar como ENTREGUE?"))) return;
  // The update sets flag_entregue, which takes the sale out of the panel's query at the next load.
  // If no row was changed the user is told, and no integration status is sent.
  const int idVenda = atual("ID_VENDA").toInt();
  // Only while it still waits as a finalised scheduled order: another
  // terminal may have cancelled it meanwhile.
  if (ExecutarSQLParametros(QStringLiteral("update venda set flag_entregue = true, sit_001 = 1"
                                           " where ven_001 = :venda and emp_001 = :empresa and sit_001 = 19"
                                           " and coalesce(finalizou_encomenda, false)"),
                            ArrayDeVariant(idVenda, Projeto.iEmp)) == 0)
    ui::Aviso(QStringLiteral("A venda %1 não está mais em aberto (já foi fechada ou cancelada)!").arg(idVenda));
  else
    AtualizarStatusIntegracaoVenda(idVenda, false);
  const bool encomendas = rbEncomendas->isChecked();
  recarregar();
  // On the scheduled tab a full timer round follows, which also runs the closing of old
  // deliveries.
  if (encomendas) Timer1Timer();
}

void TfrmControleDelivery::btLoteClick() {
  if (!Permitido(QStringLiteral("b_lote_delivery"), QStringLiteral("Sem permissão para LOTe de pedidos!"))) return;
  {
    auto f = CriarFormulario(QStringLiteral("TfrmDeliveryFinalizarEmLote"), this);
    ExibirModal(*f);
  }
  recarregar();
}

// ----- cancel and the context menu

void TfrmControleDelivery::btCancelarClick() {
  if (!FCdsDelivery || FCdsDelivery->IsEmpty()) return;
  // Works on ticked orders and not on the current one, and on the first of them alone: with
  // "12,15" it cancels sale 12 and leaves 15.
  const QString lista = ListaPedidosSelecionados();
  if (lista.isEmpty()) {
    ui::Aviso(QStringLiteral("Selecione pelo menos uma venda!."));
    return;
  }
  // The first ticked order.
  const int idVenda = lista.section(QLatin1Char(','), 0, 0).toInt();
  if (!ui::Pergunta(QStringLiteral("Deseja cancelar esta venda?"))) return;
  int supervisor = 0;
  // The person who gives the right is kept in supervisor and passed on to the cancellation; giving
  // up here leaves the sale as it was.
  if (!IdentificarUsuario(QStringLiteral("b_cancelamento_delivery"), supervisor)) return;
  int canal = 0;
  QString pedido;
  {
    // Channel and external number are read for the ticked sale, because atual() would give those
    // of the current row, which may be another order.
    auto q = AbrirConsulta(QStringLiteral("select coalesce(canal, 0), coalesce(pedido_ifood, '') from venda"
                                          " where ven_001 = :venda and emp_001 = :empresa"),
                           ArrayDeVariant(idVenda, Projeto.iEmp));
    if (!q->Eof()) {
      canal = q->Fields(0).AsInteger();
      pedido = q->Fields(1).AsString();
    }
  }
  // An imported order that was never accepted took no stock: nothing goes back.
  const bool retornarEstoque = VendaRetirouEstoque(frmmenu().Conexao(), idVenda);
  // Whether stock goes back was settled before this call, while the sale was still uncancelled.
  // The site and iFood are told afterwards, and just when the cancellation succeeded.
  const bool cancelada = CancelarVenda(idVenda, supervisor, QString(), true, retornarEstoque, true, false, 0);
  if (cancelada) {
    // The site is told without asking; for iFood the user decides.
    if (canal == 2) RegistrarEventoComandaWeb(frmmenu().Conexao(), QStringLiteral("C"), pedido);
    if (canal == 1 && ui::Pergunta(QStringLiteral("Deseja enviar o comando de cancelamento ao IFOOD?"))) {
      auto cliente = CriarClienteIFood();
      // The answer does not matter: the sale is cancelled here either way.
      cliente->RejeitarPedido(pedido, QStringLiteral("801"), QStringLiteral("Cancelamento Pedido Ifood. Detalhe: "));
    }
  }
  recarregar();
}

void TfrmControleDelivery::VoltarStatusProducaoClick() {
  // Applies to orders in transit (6). The update below goes back to state 8 and removes the
  // courier, so the order returns to the Produção tab, or to Retirada if it is a pickup.
  if (!atual("ID_VENDA").isValid() || atual("SIT_001").toInt() != 6) return;
  if (!Permitido(QStringLiteral("permitir_delivery_status"),
                 QStringLiteral("Usuário sem permissão para esta operação, reveja o cadastro!")))
    return;
  PausaTimersDelivery pausa(Timer1, false);
  if (!ui::Pergunta(QStringLiteral("Deseja retornar ao status EM PROCESSO?"))) return;
  // Only while it is still with its courier: another terminal may have finalised it.
  if (ExecutarSQLParametros(QStringLiteral("update venda set id_entregador = null, sit_001 = 8"
                                           " where ven_001 = :venda and emp_001 = :empresa and sit_001 = 6"),
                            ArrayDeVariant(atual("ID_VENDA").toInt(), Projeto.iEmp)) == 0)
    ui::Aviso(QStringLiteral("A venda %1 não está mais em trânsito!").arg(atual("ID_VENDA").toInt()));
  recarregar();
}

// ----- other screens

void TfrmControleDelivery::btMesasClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmMesa"), this);
  ExibirModal(*f);
}

void TfrmControleDelivery::btVendaRapidaClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmVendaBalcaoTouch"), this);
  ExibirModal(*f);
}

void TfrmControleDelivery::ConsultarTaxasBairros() {
  // A look-up: the row chosen is not read afterwards. The indexes 0 and 1 name the two selected
  // columns, district and fee, in the order of the SQL, and the condition keeps to the current
  // company.
  TfrmBuscaRegistro busca(this, QStringLiteral("select bai_002, bai_003 from bairro"), QVector<int>{0, 1},
                          {QStringLiteral("Bairro"), QStringLiteral("Taxa de entrega")}, 0, 0,
                          QStringLiteral(" sit_001 = 4 and emp_001 = %1").arg(Projeto.iEmp),
                          TfrmBuscaRegistro::LarguraPadrao, TfrmBuscaRegistro::AlturaPadrao, false,
                          QStringLiteral("bai_002"));
  ExibirModal(busca);
}

void TfrmControleDelivery::AbrirGavetaClick() {
  try {
    // A drawer that fails is written to the log and does not disturb the panel. AbortException is
    // caught first and passed on, so a cancellation is not logged as a drawer failure.
    AbrirGaveta(false);
  } catch (const ui::AbortException&) {
    throw;
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Delivery: gaveta: ") + QString::fromUtf8(e.what()), 1);
  }
}

void TfrmControleDelivery::AlterarClienteClick() {
  if (!FCdsDelivery || FCdsDelivery->IsEmpty()) return;
  PausaTimersDelivery pausa(Timer1, false);
  // The sale's id is taken before the dialog opens, so the update below reaches the order the user
  // started from.
  const int idVenda = FCdsDelivery->FieldByName(QStringLiteral("ID_VENDA")).AsInteger();
  auto f = CriarFormulario(QStringLiteral("TfrmAlterarCliente"), this);
  f->setProperty("ClienteSelecionado", FCdsDelivery->FieldByName(QStringLiteral("NOME_CLIENTE")).AsString());
  ExibirModal(*f);
  // Both answers are properties of the dialog and must be read before reset() destroys it.
  const bool confirmou = f->property("ConfirmouAlteracao").toBool();
  const int cliente = f->property("FIdClienteSelecionado").toInt();
  f.reset();
  // The dialog's id starts at -1, so a confirmation without a customer changes nothing.
  if (confirmou && cliente > 0)
    ExecutarSQLParametros(QStringLiteral("update venda set cli_001 = :cliente where ven_001 = :venda and emp_001 = :empresa"),
                          ArrayDeVariant(cliente, idVenda, Projeto.iEmp));
  recarregar();
}
