/*
 * Draws the map of tables and runs the actions on the selected one. The rows of the last reading
 * live in qrVendaMesa, whose current record is the selection; the cells, the info panel, the
 * counters and the actions all work from it. reabrirMapa swaps in a new reading and finds the
 * selected table again by its number. An action usually holds the refresh timer with
 * PausaAtualizacao, copies its target into an Alvo, checks rights and state, does its work and
 * rereads the map. AbrirMesa takes its table from FMesaPK, so its callers set that first.
 */
#include "sales/tables/TfrmMesa.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/MenuImpressao.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/AcoesMesa.h"
#include "sales/tables/ModeloCelulas.h"
#include "sales/tables/PreConta.h"
#include "sales/tables/TMesaExecute.h"
#include "sales/tables/TfrmControleMesaImpressaoCozinha.h"
#include "shell/Cancelamento.h"
#include "shell/Comissao.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/AjusteTexto.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString kSemPermissao =
    QStringLiteral("Usuário não tem permissão para este processo, verifique o cadastro do usuário!");

// The table number uses Qt's display role; the others start above Qt::UserRole, where they cannot
// clash with the roles Qt defines.
enum Papel { PapelNumero = Qt::DisplayRole, PapelStatus = Qt::UserRole + 1, PapelNome, PapelValor };

// Used by the cells and by the legend under the grid, so both change together. Statuses without a
// case of their own, such as 8 and 15, get the occupied colour.
QColor corDoStatus(int status) {
  switch (status) {
    case 4: return {0, 128, 0};     // free
    case 19: return {0, 180, 235};  // reserved
    case 21: return {231, 151, 18}; // bill printed
    default: return {185, 35, 31};  // occupied
  }
}

void log(const QString& texto) { GravarLogDiario(texto, 0); }

// The right through the shared test (supervisor fallback); the refusal says so.
bool exigirDireito(const QString& campo) {
  if (VerificaPermissao(campo)) return true;
  ui::Aviso(kSemPermissao);
  return false;
}

// A supervisor identifies for the right; false (and no message) when nobody does.
bool supervisor(const QString& campo, int& idUsuario) {
  // Reset first, so that a refused identification cannot leave a user from before in the caller's
  // variable.
  idUsuario = 0;
  return IdentificarUsuario(campo, idUsuario);
}

// Tells whether the query finds a row; the number it reads is dropped, so the first column has to
// be something readable as an integer.
bool existe(const QString& sql, const QVariantList& valores) {
  int achou = 0;
  return BuscarInteiro(achou, sql, valores);
}

// The sale has items that count (SIT_001 other than 0, 1, 2 and 3).
bool temItensAtivos(int idVenda) {
  return existe(QStringLiteral("select 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"
                               " and sit_001 not in (0, 1, 2, 3) limit 1"),
                ArrayDeVariant(idVenda, Projeto.iEmp));
}

void gravar(const QString& sql, const QVariantList& valores) { ExecutarSQLParametros(sql, valores); }

// Tag 1 of a dialog (its property when it has one, else the result of the showing).
bool confirmou(QDialog& f, int resultado) {
  const QVariant tag = f.property("Tag");
  return tag.isValid() ? tag.toInt() == 1 : resultado == QDialog::Accepted;
}

}  // namespace

// ----------------------------------------------------------------- the cells

// The map rows as cells, row after row, `colunas` to a row.
class ModeloMapaMesas : public ModeloCelulas {
 public:
  ModeloMapaMesas(std::shared_ptr<db::Query> q, QObject* pai) : ModeloCelulas(pai), q_(std::move(q)) {}

  // The rows of another reading.
  void definir(std::shared_ptr<db::Query> q) {
    // The reset makes the view drop its indexes, and the grid's current cell goes with them
    // without a currentChanged signal. That is why a selection always has to follow this call.
    beginResetModel();
    q_ = std::move(q);
    endResetModel();
  }
  // Zero until the first reading, because the constructor hands over a query that is not open yet.
  int total() const override { return q_->Active() ? q_->RecordCount() : 0; }
  QVariant data(const QModelIndex& i, int papel) const override {
    const int r = registro(i);
    if (!r) return {};
    // Reads by position, counted from 0 while records count from 1, hence r - 1. Moving the
    // query's current record instead would change the selected table whenever the grid repaints.
    auto valor = [&](const char* campo) { return q_->valueAt(r - 1, q_->FieldByName(QLatin1String(campo)).Index()); };
    switch (papel) {
      case PapelNumero: return valor("nro_mesa");
      case PapelStatus: return valor("status");
      case PapelNome: return valor("nome_reserva");
      case PapelValor: return valor("valor_venda");
      default: return {};
    }
  }
 private:
  std::shared_ptr<db::Query> q_;
};

namespace {

// A cell: the sale's name at the top, the amount at the foot, the number large
// in the band between them; each text fits its band (a small cell shrinks them).
class DelegadoMesa : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
    // Cells after the last table have no number and stay blank: 25 tables in 10 columns leave five
    // of them in the third row.
    if (!i.data(PapelNumero).isValid()) return;
    // The view uses one painter for many cells, so the pen and font set here must be undone by the
    // restore at the end.
    p->save();
    const QRect r = opcao.rect.adjusted(2, 2, -2, -2);
    p->fillRect(r, corDoStatus(i.data(PapelStatus).toInt()));
    if (opcao.state & QStyle::State_Selected) {
      p->setPen(QPen(Qt::black, 3));
      // A pen 3 pixels wide spreads one pixel to each side of its line, and drawRect runs one
      // pixel past the rectangle's width and height. The inset of 1, 1, -2, -2 keeps the whole
      // frame on the coloured area.
      p->drawRect(r.adjusted(1, 1, -2, -2));
    }
    p->setPen(Qt::white);
    QFont f = opcao.font;
    f.setPointSize(8);
    p->setFont(f);
    const int linha = QFontMetrics(f).height();
    QRect meio = r.adjusted(3, 1, -3, -1);
    const QString nome = i.data(PapelNome).toString().trimmed();
    // The name takes its band only when there is one; otherwise the number keeps that height.
    if (!nome.isEmpty()) {
      aparencia::DesenharTextoAjustado(*p, QRect(meio.left(), meio.top(), meio.width(), linha),
                                       Qt::AlignTop | Qt::AlignHCenter | Qt::TextSingleLine, nome);
      meio.setTop(meio.top() + linha);
    }
    const double valor = i.data(PapelValor).toDouble();
    if (valor != 0) {
      // QRect's bottom is its last row, so the + 1 makes the band exactly one text line high: with
      // bottom 99 and a line of 12 it starts at 88 and covers rows 88 to 99.
      aparencia::DesenharTextoAjustado(*p, QRect(meio.left(), meio.bottom() - linha + 1, meio.width(), linha),
                                       Qt::AlignBottom | Qt::AlignHCenter | Qt::TextSingleLine,
                                       txt::FormatFloat(QStringLiteral("R$ #,##0.00"), valor));
      meio.setBottom(meio.bottom() - linha);
    }
    f.setPointSize(18);
    f.setBold(true);
    // The number takes the height left between the name and the amount.
    while (f.pointSize() > 8 && QFontMetrics(f).height() > meio.height()) f.setPointSize(f.pointSize() - 1);
    p->setFont(f);
    aparencia::DesenharTextoAjustado(*p, meio, Qt::AlignCenter | Qt::TextSingleLine, i.data(PapelNumero).toString());
    p->restore();
  }
};

}  // namespace

// While an action of the map runs the periodic refresh waits; it goes on
// afterwards whatever the action's outcome.
class PausaAtualizacao {
 public:
  // Remembers whether the timer was running, which makes pauses safe to nest. btDetalhesClick,
  // edMesaKeyEnter and AbrirMesa can call one another, and an inner pause finds the timer already
  // off, so just the outermost one starts it again.
  explicit PausaAtualizacao(TfrmMesa& f) : f_(f), ativo_(f.Timer1->Enabled()) { f_.Timer1->setEnabled(false); }
  ~PausaAtualizacao() {
    if (ativo_) f_.Timer1->setEnabled(true);
  }
  // A copy would run the destructor a second time and start the timer while the action is still
  // going on.
  PausaAtualizacao(const PausaAtualizacao&) = delete;
  PausaAtualizacao& operator=(const PausaAtualizacao&) = delete;

 private:
  TfrmMesa& f_;
  bool ativo_;
};

// ----------------------------------------------------------------- construction

QString TfrmMesa::SqlVendaMesa(bool somenteOcupadas) {
  // One row per table, with its sale joined through m.id_venda. Without a sale the status is the
  // table's own, or 4 when null; a sale with sit_001 = 1 and ven_015 = 1 is reported as 15.
  // valor_venda is the total less the discount, plus a tenth of the commission items where the
  // company charges it: 100.00 with 10.00 off and 80.00 of such items gives 98.00. The argument %1
  // adds the condition that keeps tables with a sale.
  return QStringLiteral(
             "select m.mes_001 as id_mesa, m.mes_003 as nro_mesa, m.id_venda,"
             " case when v.ven_001 is null then coalesce(m.sit_001, 4)"
             "      when v.sit_001 = 1 and v.ven_015 = 1 then 15 else v.sit_001 end as status,"
             " coalesce(v.nro_pessoas, 1) as nro_pessoas,"
             " v.cli_001 as id_cliente, v.nome_cliente, v.cpf_cliente,"
             " coalesce(v.ven_029, -1) as cod_venda,"
             " case when m.sit_001 = 19 then trim(m.nome_reserva)"
             "      when v.ven_001 is not null and coalesce(trim(v.ven_027), '') <> '' then trim(v.ven_027)"
             "      else m.mes_001::text end as nro_nome_mesa,"
             " v.ven_027 as nome_reserva,"
             " coalesce(v.ven_009, 0) - coalesce(v.desconto_total, 0)"
             "   + case when e.taxa_comissao then 0.1 * coalesce(fn_total_itens_comissao(v.ven_001, v.emp_001), 0)"
             "     else 0 end as valor_venda,"
             " round(extract(epoch from (localtimestamp - v.ven_004)) / 60) as minutos,"
             " case when v.ven_001 is null then 0"
             "      else coalesce(fn_total_itens_venda(v.ven_001, v.emp_001), 0) end as total_itens"
             " from mesa m"
             " left join venda v on v.ven_001 = m.id_venda and v.emp_001 = m.emp_001"
             " left join empresas e on e.emp_001 = v.emp_001"
             " where m.emp_001 = :id_empresa%1"
             " order by m.mes_001")
      .arg(somenteOcupadas ? QStringLiteral(" and m.id_venda is not null") : QString());
}

TfrmMesa::TfrmMesa(QWidget* owner) : TfrmModelo(owner) {
  // Only a user who works tables or order slips gets here.
  bool mesa = false, comanda = false;
  BuscarPermissao(mesa, QStringLiteral("select b_acesso_venda_mesa from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  BuscarPermissao(comanda, QStringLiteral("select b_acesso_venda_comanda from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  VerificaPermissaoAcesso(mesa || comanda);

  const QString titulo = frmmenu().TituloAplicacao().toUpper();
  setCaption(titulo.startsWith(QLatin1String("QUELMAR")) || titulo.startsWith(QLatin1String("RURUZU"))
                 ? QStringLiteral("Zandri Food  |  FONE: (00)99999-9999 ")
                 : QStringLiteral("Mesas"));
  // This is the instance PreConta() hands out; btContaClick creates another one with kPreContaMesa
  // for its own printing.
  preConta_ = CriarPreConta(kPreContaRelatorios);
  FClicouConta = false;
  // These settings are read once per form, so a change in them takes effect when the map is
  // created again. A setting that is absent counts as false.
  bExigeSenhaReaberturaMesa = LerGeralBoolean(QStringLiteral("CKEXIGIRSENHAREABRIRMESA"), false);
  bExigeSenhaCancelamentoItemMesa = LerGeralBoolean(QStringLiteral("CKEXIGIRSENHACANCELAMENTOITENS"), false);
  bExigesenhaprefechamentomesa = LerGeralBoolean(QStringLiteral("CKEXIGIRSENHAPREFECHAMENTOMESA"), false);
  bExigeSenhaJuntarMesa = LerGeralBoolean(QStringLiteral("CKEXIGIRSENHAJUNTARMESA"), false);
  bExigeSenhaTranferenciaMesa = LerGeralBoolean(QStringLiteral("CKEXIGIRSENHATRANSFMESA"), false);
  bExigeGarconLancarItemMesa = LerGeralBoolean(QStringLiteral("CKEXIGIRGARCOMLANCARITEM"), false);

  // A starting value; FormShow chooses between the full and the occupied-only view each time the
  // map is shown.
  sqlMapa_ = SqlVendaMesa(false);
  // Created but not opened, so the model below has a query to ask from the start and simply
  // reports no rows.
  qrVendaMesa = std::make_shared<db::Query>(&frmmenu().Conexao());

  // ----- the grid and the table box
  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(6, 6, 6, 6);
  auto* esquerda = new QVBoxLayout;
  dados->addLayout(esquerda, 1);
  cxGridMesas = new QTableView(PnlDados);
  cxGridMesas->setObjectName(QStringLiteral("cxGridMesas"));
  modelo_ = new ModeloMapaMesas(qrVendaMesa, this);
  cxGridMesas->setModel(modelo_);
  cxGridMesas->setItemDelegate(new DelegadoMesa(cxGridMesas));
  cxGridMesas->setSelectionMode(QAbstractItemView::SingleSelection);
  cxGridMesas->setSelectionBehavior(QAbstractItemView::SelectItems);
  cxGridMesas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGridMesas->horizontalHeader()->hide();
  cxGridMesas->verticalHeader()->hide();
  cxGridMesas->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  cxGridMesas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cxGridMesas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cxGridMesas->setShowGrid(false);
  cxGridMesas->setContextMenuPolicy(Qt::CustomContextMenu);
  esquerda->addWidget(cxGridMesas, 1);
  // A child of the viewport, so the notice floats over the cells instead of taking space in the
  // layout; atualizarAvisoMesasLivres gives it its size and place.
  pnMesasLivres = new QFrame(cxGridMesas->viewport());
  pnMesasLivres->setObjectName(QStringLiteral("pnMesasLivres"));
  pnMesasLivres->setStyleSheet(QStringLiteral("QFrame#pnMesasLivres { background-color: white; border: 1px solid "
                                              "rgb(214, 220, 222); border-radius: 8px; }"));
  auto* aviso = new QVBoxLayout(pnMesasLivres);
  lbMesasLivres = new QLabel(QStringLiteral("Nenhuma mesa ocupada. As mesas livres não são mostradas no mapa "
                                            "(\"Mostrar mesas livres\" está desligado neste terminal)."),
                             pnMesasLivres);
  lbMesasLivres->setObjectName(QStringLiteral("lbMesasLivres"));
  lbMesasLivres->setWordWrap(true);
  lbMesasLivres->setAlignment(Qt::AlignCenter);
  btMostrarMesasLivres = new QPushButton(QStringLiteral("Mostrar mesas livres"), pnMesasLivres);
  btMostrarMesasLivres->setObjectName(QStringLiteral("btMostrarMesasLivres"));
  aviso->addWidget(lbMesasLivres);
  aviso->addWidget(btMostrarMesasLivres, 0, Qt::AlignHCenter);
  pnMesasLivres->hide();
  connect(btMostrarMesasLivres, &QPushButton::clicked, this,
          [this] { executar([this] { btMostrarMesasLivresClick(); }); });
  connect(cxGridMesas->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& atual) {
            // Covers mouse and keyboard alike. A blank cell has record 0 and is ignored, so the
            // table chosen before stays the query's current record.
            const int r = modelo_->registro(atual);
            if (r) executar([this, r] { linhaEscolhida(r); });
          });
  connect(cxGridMesas, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    if (modelo_->registro(i)) executar([this] { btDetalhesClick(); });
  });

  pmMesa = new QMenu(this);
  AlterarTituloMesa = pmMesa->addAction(QStringLiteral("Alterar título da mesa"));
  connect(AlterarTituloMesa, &QAction::triggered, this, [this] { executar([this] { AlterarTituloMesaClick(); }); });
  connect(cxGridMesas, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const QModelIndex i = cxGridMesas->indexAt(p);
    if (!modelo_->registro(i)) return;
    // The menu's action works on the selected table, so the table under the pointer is selected
    // before the menu opens.
    cxGridMesas->setCurrentIndex(i);
    pmMesa->popup(cxGridMesas->viewport()->mapToGlobal(p));
  });

  auto* rodape = new QHBoxLayout;
  esquerda->addLayout(rodape);
  edMesa = new QLineEdit(PnlDados);
  edMesa->setObjectName(QStringLiteral("edMesa"));
  edMesa->setPlaceholderText(QStringLiteral("Mesa"));
  // The upper limit of 999999999 fits in an int, so a typed number cannot overflow when it is
  // converted.
  edMesa->setValidator(new QIntValidator(0, 999999999, edMesa));
  edMesa->setMaximumWidth(120);
  // The filter is how this form learns that the box gained or lost the focus.
  edMesa->installEventFilter(this);
  connect(edMesa, &QLineEdit::textChanged, this, [this] { executar([this] { edMesaChange(); }); });
  rodape->addWidget(edMesa);
  for (auto [texto, status] : {std::pair{"Livre", 4}, std::pair{"Ocupada", 8}, std::pair{"Em Fechamento", 21}}) {
    auto* legenda = new QLabel(QString::fromUtf8(texto), PnlDados);
    legenda->setStyleSheet(QStringLiteral("background: %1; color: white; padding: 2px 8px; font-weight: bold;")
                               .arg(corDoStatus(status).name()));
    rodape->addWidget(legenda);
  }
  rodape->addStretch();
  lbFechamento = new QLabel(PnlDados);
  lbOcupadas = new QLabel(PnlDados);
  lbSemConsumo = new QLabel(PnlDados);
  for (QLabel* l : {lbFechamento, lbOcupadas, lbSemConsumo}) rodape->addWidget(l);

  // ----- side panel: clock, info panel, delivery and counter sale
  auto* lateral = new QVBoxLayout;
  dados->addLayout(lateral);
  lbRelogio = new QLabel(PnlDados);
  lbRelogio->setObjectName(QStringLiteral("lbRelogio"));
  lbRelogio->setAlignment(Qt::AlignCenter);
  lbRelogio->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold;"));
  lateral->addWidget(lbRelogio);
  lbPessoas = new QLabel(PnlDados);
  lbVenda = new QLabel(PnlDados);
  lbPermanencia = new QLabel(PnlDados);
  lbGarcom = new QLabel(PnlDados);
  lbAntecipado = new QLabel(PnlDados);
  lbGuia = new QLabel(PnlDados);
  for (QLabel* l : {lbPessoas, lbVenda, lbPermanencia, lbGarcom, lbAntecipado, lbGuia}) lateral->addWidget(l);
  lateral->addStretch();
  // The member pointer is copied into the click handler, which runs long after this constructor's
  // locals are gone.
  auto botaoLateral = [&](const QString& texto, void (TfrmMesa::*acao)()) {
    auto* b = new TBotaoPainel(texto, PnlDados);
    b->setMinimumHeight(60);
    lateral->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
    return b;
  };
  btDelivery = botaoLateral(QStringLiteral("DELIVERY"), &TfrmMesa::btDeliveryClick);
  btVendaRapida = botaoLateral(QStringLiteral("VENDA RÁPIDA"), &TfrmMesa::btVendaRapidaClick);

  // ----- buttons at the foot
  btDetalhes = adicionarBotao(QStringLiteral("Detalhes"), [this] { btDetalhesClick(); });
  btReabrir = adicionarBotao(QStringLiteral("Reabrir"), [this] { btReabrirClick(); });
  btConta = adicionarBotao(QStringLiteral("Conta"), [this] { btContaClick(); });
  btTransferir = adicionarBotao(QStringLiteral("Transferir"), [this] { btTransferirClick(); });
  btJuntar = adicionarBotao(QStringLiteral("Juntar"), [this] { btJuntarClick(); });
  btGuiaMesas = adicionarBotao(QStringLiteral("Guia Mesas"), [this] { btGuiaMesasClick(); });

  // The map is reread every 5 seconds and the clock every second. A tick that comes before the
  // first reading does nothing, because Timer1Timer tests for an open query.
  Timer1 = new app::TTimer(this, 5000);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  TimerRelogio = new app::TTimer(this, 1000);
  TimerRelogio->OnTimer = [this] { TimerRelogioTimer(); };

  VerificaCaixaSelecionadoAberto();
}

TfrmMesa::~TfrmMesa() {
  // The child widgets are deleted later, by the base class, when the members of this class no
  // longer exist. The timers and the box's event filter are cut off here so that they no longer
  // call into the form.
  Timer1->setEnabled(false);
  TimerRelogio->setEnabled(false);
  edMesa->removeEventFilter(this);
}

void TfrmMesa::FormShow() {
  TfrmModelo::FormShow();
  // Kept aside because the selections made below overwrite nroMesaSelecionada.
  const int lembrada = nroMesaSelecionada;
  sqlMapa_ = SqlVendaMesa(!LerMesasLivres());
  // Called directly, not through reabrirMapa: at this point there may be no earlier rows to go on
  // showing, so a failed reading is not swallowed but leaves FormShow as an exception.
  lerMapa();
  // At least 1, since the row height below is divided by the number of lines and a setting of 0
  // would divide by zero.
  linhasGrade_ = std::max(1, LerGeralInteiro(QStringLiteral("LINHAS_MESAS"), 14));
  colunasGrade_ = std::max(1, LerGeralInteiro(QStringLiteral("COLUNAS_MESAS"), 10));
  // Set before definir, whose reset makes the view ask for the grid's new shape.
  modelo_->colunas = colunasGrade_;
  modelo_->definir(qrVendaMesa);
  // Falls back to the first table when none is remembered or the remembered one is not in this
  // view; 0 stands for no selection on an empty map.
  if (lembrada < 0 || !SelecionarMesaPorNumero(lembrada)) selecionarLinha(qrVendaMesa->IsEmpty() ? 0 : 1);
  CalcularTotalizadores();
  Timer1->setEnabled(true);
  TimerRelogio->setEnabled(true);
  TimerRelogioTimer();
  edMesa->setFocus();
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect area = tela->availableGeometry();
    resize(area.width() - 20, area.height() - 65);
  }
  // Computed after the resize, from the height the viewport then has. With 14 lines, 700 pixels
  // give rows of 50; 420 pixels would give 30, which is raised to the minimum of 40.
  cxGridMesas->verticalHeader()->setDefaultSectionSize(std::max(40, cxGridMesas->viewport()->height() / linhasGrade_));
  atualizarAvisoMesasLivres();
  ArredondarFormulario(this);
  ArredondarGrade(cxGridMesas, 12);
  btGuiaMesas->setVisible(LerHabilitarGuiaMesa());
}

// ----------------------------------------------------------------- refresh and selection

void TfrmMesa::Timer1Timer() {
  // While the order entry is open the rows stay put, whoever asks for the refresh: the timer, F5
  // or the host.
  if (!qrVendaMesa->Active() || bLancandoItens) return;
  reabrirMapa();
}

void TfrmMesa::lerMapa() {
  // Each reading is a query of its own: one that fails leaves the rows shown before.
  auto q = std::make_shared<db::Query>(&frmmenu().Conexao());
  q->ReadOnly = true;
  q->SQL.setText(sqlMapa_);
  q->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q->Open();
  // The model holds its own pointer to the former query, so the grid shows the old rows until
  // modelo_->definir gets this one. The callers do that right after the reading.
  qrVendaMesa = std::move(q);
}

void TfrmMesa::reabrirMapa() {
  try {
    // The table number is kept, not the row position, because rows shift when tables enter or
    // leave the occupied-only view. With nothing selected, the last number chosen is used.
    const int nro = numeroAtual() >= 0 ? numeroAtual() : nroMesaSelecionada;
    lerMapa();
    modelo_->definir(qrVendaMesa);
    // A table that has left the view cannot be found again, and the selection then moves to the
    // first row.
    if (nro < 0 || !SelecionarMesaPorNumero(nro)) selecionarLinha(qrVendaMesa->IsEmpty() ? 0 : 1);
    CalcularTotalizadores();
    atualizarAvisoMesasLivres();
  } catch (const std::exception& e) {
    // The map goes on showing what it read before; the next tick tries again.
    GravarLogDiario(QStringLiteral("Erro ao atualizar o mapa de mesas: ") + QString::fromUtf8(e.what()), 1);
  }
}

void TfrmMesa::atualizarAvisoMesasLivres() {
  bool mostrar = false;
  // The notice is for an empty map that the setting explains: the view hides free tables and the
  // company does have tables. The count tells this apart from a company with none registered.
  if (qrVendaMesa->Active() && qrVendaMesa->IsEmpty() && !LerMesasLivres()) {
    int mesas = 0;
    BuscarInteiro(frmmenu().Conexao(), mesas, QStringLiteral("select count(*) from mesa where emp_001 = :EMP"),
                  ArrayDeVariant(Projeto.iEmp));
    mostrar = mesas > 0;
  }
  if (mostrar) {
    const QRect area = cxGridMesas->viewport()->rect();
    const int largura = std::min(560, area.width() - 20);
    // The width is fixed before adjustSize because the height of the wrapped text depends on it.
    // An area 1000 wide gives 560, one of 400 gives 380, and nothing goes below 200.
    pnMesasLivres->setFixedWidth(std::max(largura, 200));
    pnMesasLivres->adjustSize();
    pnMesasLivres->move(area.center() - pnMesasLivres->rect().center());
    pnMesasLivres->raise();
  }
  pnMesasLivres->setVisible(mostrar);
}

void TfrmMesa::btMostrarMesasLivresClick() {
  // Stored as a setting, so the free tables also appear the next time the map is shown.
  GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);
  sqlMapa_ = SqlVendaMesa(false);
  reabrirMapa();
}

void TfrmMesa::TimerRelogioTimer() { lbRelogio->setText(app::agora().toString(QStringLiteral("HH:mm"))); }

int TfrmMesa::numeroAtual() const {
  return TemMesaSelecionada() ? qrVendaMesa->FieldByName(QStringLiteral("nro_mesa")).AsInteger() : -1;
}

// Records count from 1, so 0 means that no row is current.
bool TfrmMesa::TemMesaSelecionada() const { return qrVendaMesa->Active() && qrVendaMesa->RecNo() > 0; }

void TfrmMesa::selecionarLinha(int recNo) {
  // Takes a record number from 1, or 0 to leave the grid without a selection; the query is not
  // moved for 0.
  if (recNo > 0) qrVendaMesa->setRecNo(recNo);
  const QModelIndex celula = modelo_->celula(recNo);
  // A cell that becomes current tells the grid's signal, which takes the row.
  const bool outra = celula.isValid() && cxGridMesas->currentIndex() != celula;
  cxGridMesas->setCurrentIndex(celula);
  // Qt sends no currentChanged when the cell is already current, so the row is taken here. In the
  // other case the signal has done it, and a second call would repeat the panel's queries.
  if (!outra) linhaEscolhida(recNo);
}

void TfrmMesa::linhaEscolhida(int recNo) {
  // When the user moves in the grid the query has to follow; when the call comes from
  // selecionarLinha it is already there.
  if (recNo > 0 && qrVendaMesa->RecNo() != recNo) qrVendaMesa->setRecNo(recNo);
  // With record 0 the last number is left as it was, so an empty map does not make the form forget
  // the table.
  if (recNo > 0) nroMesaSelecionada = numeroAtual();
  AtualizarPainelInfo();
}

bool TfrmMesa::SelecionarMesaPorNumero(int nroMesa) {
  if (!qrVendaMesa->Active() || nroMesa < 0 || !qrVendaMesa->Locate(QStringLiteral("nro_mesa"), nroMesa)) return false;
  selecionarLinha(qrVendaMesa->RecNo());
  return true;
}

// The id (mes_001) and the number (mes_003) are separate columns. The user types the number, while
// FMesaPK and the dialogs' results carry the id.
bool TfrmMesa::SelecionarMesaPorId(int idMesa) {
  if (!qrVendaMesa->Active() || !qrVendaMesa->Locate(QStringLiteral("id_mesa"), idMesa)) return false;
  selecionarLinha(qrVendaMesa->RecNo());
  return true;
}

void TfrmMesa::AtualizarPainelInfo() {
  const bool guia = LerHabilitarGuiaMesa();
  lbGuia->setVisible(guia);
  // With no table selected, the labels are emptied, so they do not go on showing the previous one.
  if (!TemMesaSelecionada()) {
    for (QLabel* l : {lbPessoas, lbVenda, lbPermanencia, lbGarcom, lbAntecipado, lbGuia}) l->clear();
    return;
  }
  db::Query& q = *qrVendaMesa;
  const int idVenda = q.FieldByName(QStringLiteral("id_venda")).AsInteger();
  lbPessoas->setText(QStringLiteral("Pessoas: ") + q.FieldByName(QStringLiteral("nro_pessoas")).AsString());
  lbVenda->setText(QStringLiteral("Venda: ") + (idVenda > 0 ? QString::number(idVenda) : QString()));
  lbPermanencia->setText(QStringLiteral("Permanência: ") +
                         QString::number(qRound64(q.FieldByName(QStringLiteral("minutos")).AsFloat())) +
                         QStringLiteral(" Min"));
  // The waiters, the prepayments and the guide are not in the map's rows and are looked up on each
  // selection, but only for a table that holds a sale.
  lbGarcom->setText(QStringLiteral("Garçom: ") + (idVenda > 0 ? BuscarNomesGarconsVenda(idVenda) : QString()));
  lbAntecipado->setText(txt::Format(QStringLiteral("Antecipado: R$ %.2f"),
                                    {idVenda > 0 ? BuscarTotalPagamentoAntecipado(idVenda) : 0.0}));
  if (guia) lbGuia->setText(QStringLiteral("Guia: ") + (idVenda > 0 ? BuscarNomeGuiaVenda(idVenda) : QString()));
}

void TfrmMesa::CalcularTotalizadores() {
  // From the rows just read (every table that holds a sale is among them in
  // both views), so the counters and the cells agree.
  int fechamento = 0, ocupadas = 0, semConsumo = 0;
  if (qrVendaMesa->Active()) {
    db::Query& q = *qrVendaMesa;
    // The column positions are found once, outside the loop over the rows.
    const int status = q.FieldByName(QStringLiteral("status")).Index();
    const int itens = q.FieldByName(QStringLiteral("total_itens")).Index();
    for (int r = 0; r < q.RecordCount(); ++r) {
      const int s = q.valueAt(r, status).toInt();
      // A printed bill (21) is counted apart and not as occupied; free (4) and reserved (19)
      // tables enter no counter. Statuses 4, 8, 8 and 21, with one of the 8s lacking items, give 1
      // in closing, 2 occupied and 1 without consumption.
      if (s == 21) ++fechamento;
      if (s != 8 && s != 15) continue;
      ++ocupadas;
      if (q.valueAt(r, itens).toDouble() == 0) ++semConsumo;
    }
  }
  lbFechamento->setText(QStringLiteral("Fechamento: (%1)").arg(fechamento));
  lbOcupadas->setText(QStringLiteral("Ocupadas: (%1)").arg(ocupadas));
  lbSemConsumo->setText(QStringLiteral("Sem Consumo: (%1)").arg(semConsumo));
}

void TfrmMesa::AtualizaTotalMesa(int iVenda) {
  // Run for what the function does in the database; the value it returns is not used.
  auto q = AbrirConsulta(QStringLiteral("select fn_calcula_total_venda(:idvenda,:idempresa);"),
                         ArrayDeVariant(iVenda, Projeto.iEmp));
  (void)q;
}

// ----------------------------------------------------------------- keys and the table box

void TfrmMesa::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  const bool ctrl = Shift.testFlag(Qt::ControlModifier);
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9 && !ctrl) {
    // A digit typed elsewhere on the form starts a new number in the box. If the box already has
    // the focus the key is left alone and the box handles it as ordinary typing.
    if (focusWidget() != edMesa) {
      edMesa->setFocus();
      // Clears the old text before the digit is added; the other way round the digit itself would
      // be erased.
      edMesaEnter();
      // Qt's digit keys are consecutive, so Key_7 less Key_0 is 7 and gives the character '7'.
      // Setting the text also selects that table through edMesaChange.
      edMesa->setText(edMesa->text() + QChar(u'0' + (Key - Qt::Key_0)));
      edMesa->setCursorPosition(edMesa->text().size());
      Key = 0;
    }
    return;
  }
  auto consumir = [&Key](const std::function<void()>& acao) {
    // Cleared before the action runs, so the key counts as used even if the action throws.
    Key = 0;
    acao();
  };
  if (ctrl && Key == Qt::Key_R) {
    consumir([] {
      // The report is a hook another module may or may not fill in; calling an empty std::function
      // would throw.
      if (ServicosMapa().RelatorioVendasGuia)
        ServicosMapa().RelatorioVendasGuia();
      else
        ui::Aviso(QStringLiteral("O relatório de vendas por guia ainda não está disponível neste sistema."));
    });
    return;
  }
  if (ctrl && Key == Qt::Key_G) return consumir([] { AbrirGaveta(false); });
  switch (Key) {
    case Qt::Key_F1:
      return consumir([this] {
        if (auto f = criar(QStringLiteral("TfrmAtalhos"), QStringLiteral("A ajuda de atalhos"))) ExibirModal(*f);
      });
    case Qt::Key_F3: return consumir([this] { btTransferirClick(); });
    case Qt::Key_F5:
      return consumir([this] {
        // Emptying the box does not move the selection, and the refresh then takes the same path
        // as the timer's.
        edMesa->clear();
        Timer1Timer();
      });
    case Qt::Key_F7: return consumir([this] { btContaClick(); });
    case Qt::Key_F10: return consumir([this] { btDetalhesClick(); });
    case Qt::Key_Escape: return consumir([this] { Close(); });
    default: break;
  }
}

void TfrmMesa::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  if (!enter) return;
  if (control == edMesa) {
    Key = 0;
    edMesaKeyEnter();
  } else if (control == cxGridMesas || control == cxGridMesas->viewport()) {
    // Enter on the grid opens the table's details. The viewport is tested too because it is a
    // widget of its own inside the grid.
    Key = 0;
    btDetalhesClick();
  }
}

bool TfrmMesa::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edMesa && event->type() == QEvent::FocusIn) executar([this] { edMesaEnter(); });
  if (watched == edMesa && event->type() == QEvent::FocusOut) executar([this] { edMesaExit(); });
  // The event is passed on, so the box still handles its focus changes in the normal way.
  return TfrmModelo::eventFilter(watched, event);
}

void TfrmMesa::edMesaEnter() { edMesa->clear(); }

void TfrmMesa::edMesaExit() {
  edMesa->clear();
  QFont f = edMesa->font();
  f.setPointSize(11);
  edMesa->setFont(f);
}

void TfrmMesa::edMesaChange() {
  // Runs at each change of the text: typing 12 selects table 1 and then table 12, where they
  // exist. Empty text gives 0 and leaves the selection alone, which is why the box can be cleared
  // at will.
  const int nro = txt::StrToIntDef(edMesa->text(), 0);
  if (nro > 0) SelecionarMesaPorNumero(nro);
}

void TfrmMesa::edMesaKeyEnter() {
  PausaAtualizacao pausa(*this);
  const QString texto = edMesa->text().trimmed();
  int nro = 0;
  // An empty box stands for the selected table. btDetalhesClick relies on this when it clears the
  // box before calling here.
  if (texto.isEmpty()) {
    if (!TemMesaSelecionada()) {
      ui::Aviso(QStringLiteral("Nenhuma mesa selecionada."));
      return;
    }
    nro = numeroAtual();
  } else {
    nro = txt::StrToIntDef(texto, 0);
    if (nro <= 0) return;
  }
  const QString pergunta = QStringLiteral("A mesa ainda não foi aberta, gostaria de abri-la?");
  if (SelecionarMesaPorNumero(nro)) {
    FMesaPK = qrVendaMesa->FieldByName(QStringLiteral("id_mesa")).AsString();
    // No endless loop with btDetalhesClick: that method comes here for status 4, and this one goes
    // there for 8 and 21.
    switch (qrVendaMesa->FieldByName(QStringLiteral("status")).AsInteger()) {
      case 4:
        if (PerguntaSimNao(pergunta, windowTitle(), false)) AbrirMesa();
        return;
      case 8:
      case 21: btDetalhesClick(); return;
      case 19: return;
      default: AbrirMesa(); return;
    }
  }
  // Not on the map (the occupied-only view leaves the free tables out): a free table of the company.
  int idMesa = 0;
  // The first query turns the typed number into the table's id and the second checks that the
  // table is free; a miss in either gives the same message.
  if (!BuscarInteiro(idMesa, QStringLiteral("select mes_001 from mesa where mes_003 = :NRO and emp_001 = :EMP"),
                     ArrayDeVariant(nro, Projeto.iEmp)) ||
      !existe(QStringLiteral("select mes_001 from mesa where mes_001 = :MES and emp_001 = :EMP"
                             " and coalesce(sit_001, 4) = 4"),
              ArrayDeVariant(idMesa, Projeto.iEmp))) {
    ui::Aviso(QStringLiteral("Mesa inexistente!"));
    return;
  }
  if (!PerguntaSimNao(pergunta, windowTitle(), false)) return;
  // The table is not a row of this view, so its id reaches AbrirMesa through FMesaPK instead of
  // the selection.
  FMesaPK = QString::number(idMesa);
  AbrirMesa();
}

// ----------------------------------------------------------------- opening a table

void TfrmMesa::AbrirMesa() {
  PausaAtualizacao pausa(*this);
  // Taken from FMesaPK, not from the selected row, because the table being opened may not be on
  // the map.
  const int idMesa = FMesaPK.toInt();
  log(QStringLiteral("[AbrirMesa].Etapa1"));
  if (!VerificaPermissao(QStringLiteral("mesas_abrir"))) {
    log(QStringLiteral("[AbrirMesa].Etapa2 - ERRO: Usuário não tem permissão"));
    ui::Aviso(kSemPermissao);
    return;
  }
  log(QStringLiteral("[AbrirMesa].Etapa2 - Usuário com acesso."));
  log(QStringLiteral("[AbrirMesa].Etapa3 - Valida se mesa %1 está reservada Usuário com acesso.").arg(FMesaPK));
  // The reservation is read from the rows on screen. A table that is not among them gives an
  // invalid value, and no question is asked.
  const QVariant statusNoMapa = qrVendaMesa->Active()
                                    ? qrVendaMesa->Lookup(QStringLiteral("id_mesa"), {idMesa}, QStringLiteral("status"))
                                    : QVariant();
  if (statusNoMapa.isValid() && statusNoMapa.toInt() == 19 &&
      !Pergunta(QStringLiteral("A mesa está reservada, gostaria de abrir mesmo assim?")))
    return;

  // The customer a new sale needs is asked before the opening; when the table
  // turns out to need a new sale after all (its sale was closed meanwhile) the
  // opening says so and it is asked then.
  const bool mesaCliente = LerMesaCliente();
  AberturaMesa dados{.idMesa = idMesa, .exigeCliente = mesaCliente};
  // Fills in the customer and returns true, or returns false to give up. The fields of dados are
  // set after all the checks, so a refused choice leaves them as they were.
  auto pedirCliente = [&]() -> bool {
    auto f = criar(QStringLiteral("TfrmPDVCliente"), QStringLiteral("A escolha do cliente da venda"),
                   {0, QString(), QString()});
    if (!f) return false;
    f->setProperty("Obrigatorio", true);
    const int resultado = ExibirModal(*f);
    if (!confirmou(*f, resultado)) return false;
    if (f->property("id_cliente").toInt() <= 0) {
      ui::Aviso(QStringLiteral("Para abrir a mesa um cliente deve ser selecionado, verifique..."));
      return false;
    }
    dados.comCliente = true;
    dados.idCliente = f->property("id_cliente").toInt();
    dados.cpfCliente = f->property("cpf").toString();
    dados.nomeCliente = f->property("nome_cliente").toString();
    return true;
  };

  ResultadoAberturaMesa r;
  try {
    // The tests go from cheap to costly: without the customer setting the table's sale is not even
    // read, and the customer is asked for only if that sale cannot be reused.
    if (mesaCliente && !VendaReutilizavel(LerVendaNaMesa(idMesa), dados.reuso, app::agora()) && !pedirCliente())
      return;
    // The opening is tried again after the customer is given, and the loop ends with another
    // outcome or when the user gives up.
    while ((r = AbrirVendaMesa(dados)).desfecho == ResultadoAberturaMesa::ClienteNecessario)
      if (!pedirCliente()) return;
  } catch (const ui::AbortException&) {
    // Handled apart from the errors below, so that an abort goes on to the caller instead of being
    // logged as a failed opening.
    throw;
  } catch (const std::exception& e) {
    // From here on a failure ends the opening without a message; the log tells how far it came.
    GravarLogDiario(QStringLiteral("[AbrirMesa].ERRO: ") + QString::fromUtf8(e.what()), 1);
    return;
  }

  // The steps from here on are logged after the opening is over, from the result it returned.
  // Their times in the log are therefore not the times at which the steps took place.
  log(QStringLiteral("[AbrirMesa].Etapa4 - Teste se existe ID VENDA na tabela MESA."));
  const VendaNaMesa& anterior = r.anterior;
  if (anterior.idVenda > 0) {
    log(QStringLiteral("[AbrirMesa].Etapa5 - Existe ID VENDA ") + QString::number(anterior.idVenda));
    log(QStringLiteral("[AbrirMesa].Etapa6 - Validar a data da venda ") +
        txt::Format(QStringLiteral("[AbrirMesa].Etapa6 - Data: %s   |  Status: %d"),
                    {txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), anterior.abertura), anterior.situacao}));
  } else {
    log(QStringLiteral("[AbrirMesa].Etapa5 - Não tem ID VENDA na tabela MESA (Segue para abrir a mesa)."));
    log(QStringLiteral("[AbrirMesa].Etapa6 - Processo de abertura efetiva da mesa."));
  }
  if (r.desfecho == ResultadoAberturaMesa::Reutilizada) {
    log(QStringLiteral("[AbrirMesa].Etapa7 - Venda localizada dentro de 1 dia, vai continuar com a adição de itens "
                       "nesta venda."));
  } else {
    if (anterior.idVenda > 0)
      log(QStringLiteral("[AbrirMesa].Etapa7 - Data da venda mais que um dia, vai forçar a abertura de uma nova "
                         "venda."));
    if (mesaCliente) log(QStringLiteral("[AbrirMesa].Etapa7 - Clinte obrigatório."));
    log(QStringLiteral("[AbrirMesa].Etapa8 - Localiza proximo ID VENDA: ") + QString::number(r.idVenda));
    log(QStringLiteral("[AbrirMesa].Etapa9 - Venda aberta com sucesso."));
  }
  // The map is reread before the details are opened. On the old rows the table could still have
  // status 4, and btDetalhesClick would offer to open it once more.
  reabrirMapa();
  if (SelecionarMesaPorId(idMesa)) btDetalhesClick();
}

// ----------------------------------------------------------------- the order entry

void TfrmMesa::btDetalhesClick() {
  PausaAtualizacao pausa(*this);
  if (!TemMesaSelecionada()) {
    ui::Aviso(QStringLiteral("Nenhuma mesa selecionada."));
    return;
  }
  if (qrVendaMesa->FieldByName(QStringLiteral("status")).AsInteger() == 4) {
    // With the box empty, edMesaKeyEnter takes the selected table, not a number left over from
    // typing.
    edMesa->clear();
    edMesaKeyEnter();
    return;
  }
  // A reserved table holds no sale yet: it is opened (asking about the
  // reservation) instead of showing an order entry without a sale.
  if (qrVendaMesa->FieldByName(QStringLiteral("id_venda")).AsInteger() < 1) {
    FMesaPK = qrVendaMesa->FieldByName(QStringLiteral("id_mesa")).AsString();
    AbrirMesa();
    return;
  }
  // The sale as it is now: a paid one still on its table is never reopened.
  const int situacao = alvoSelecionado().status;
  if (!VendaMesaAberta(situacao)) {
    AvisarVendaMesaEncerrada(situacao);
    reabrirMapa();
    return;
  }
  if (!exigirDireito(QStringLiteral("mesas_add_produtos"))) return;
  abrirDetalhes();
}

void TfrmMesa::abrirDetalhes() {
  db::Query& q = *qrVendaMesa;
  FMesaPK = q.FieldByName(QStringLiteral("id_mesa")).AsString();
  ArgumentosMontarItensMesa a;
  a.FMesaPK = q.FieldByName(QStringLiteral("id_mesa")).AsInteger();
  a.nroMesa = q.FieldByName(QStringLiteral("nro_mesa")).AsInteger();
  a.FIdVenda = q.FieldByName(QStringLiteral("id_venda")).AsInteger();
  a.FTipoTela = ttMesas;
  const int guia = BuscarGuiaVenda(a.FIdVenda);
  // The order entry gets -1 when the sale has no guide.
  a.FGuiaId = guia > 0 ? guia : -1;
  a.Status = q.FieldByName(QStringLiteral("status")).AsInteger();
  // If the setting is on, the waiter of the sale's newest item (the highest ite_001) is handed
  // over; a sale without items, or an item without a waiter, gives -1.
  if (LerMesaUltGarcom()) {
    QVariant garcom;
    a.FIdUltimoGarcom = BuscarVariant(garcom,
                                      QStringLiteral("SELECT GAR_001 FROM VENDAITEM WHERE VEN_001 = :VEN AND "
                                                     "EMP_001 = :EMP ORDER BY ITE_001 DESC LIMIT 1"),
                                      ArrayDeVariant(a.FIdVenda, Projeto.iEmp)) &&
                                !garcom.isNull()
                            ? garcom.toInt()
                            : -1;
  }
  // Lets the order entry ask for a refresh through AtualizarMapa while it is open.
  a.hospede = this;
  auto f = criar(QStringLiteral("TfrmMontarItensMesa"), QStringLiteral("O lançamento de itens da mesa"),
                 a.Argumentos());
  if (!f) return;
  // Set once the dialog exists, so a screen that is not available cannot leave the map frozen. The
  // paused timer alone would not be enough, since a refresh can also be asked for directly.
  bLancandoItens = true;
  // Whatever becomes of the order entry, the map comes back to life.
  struct Retorno {
    TfrmMesa& m;
    ~Retorno() {
      // The flag goes down before the map is reread. Errors of the reading are caught inside
      // reabrirMapa, which matters here because an exception leaving a destructor would end the
      // program.
      m.edMesa->clear();
      m.bLancandoItens = false;
      m.reabrirMapa();
    }
  } retorno{*this};
  ExibirModal(*f);
}

// ----------------------------------------------------------------- actions on the selected table

TfrmMesa::Alvo TfrmMesa::alvoSelecionado() const {
  // The target is a copy, so an action goes on with the same sale even if the map is reread or the
  // selection moves meanwhile. The actions take an idVenda below 1 as having no sale to work on.
  Alvo a;
  if (!TemMesaSelecionada()) return a;
  db::Query& q = *qrVendaMesa;
  a.idMesa = q.FieldByName(QStringLiteral("id_mesa")).AsInteger();
  a.nroMesa = q.FieldByName(QStringLiteral("nro_mesa")).AsInteger();
  a.idVenda = q.FieldByName(QStringLiteral("id_venda")).AsInteger();
  a.status = q.FieldByName(QStringLiteral("status")).AsInteger();
  a.nroNomeMesa = q.FieldByName(QStringLiteral("nro_nome_mesa")).AsString();
  a.valorVenda = q.FieldByName(QStringLiteral("valor_venda")).AsFloat();
  // The sale may have moved on since the last refresh: its state as it is now.
  if (a.idVenda > 0) {
    const Alvo atual = alvoDaVenda(a.idVenda);
    // If the sale can no longer be found, the status from the map stays.
    if (atual.idVenda > 0) a.status = atual.status;
  }
  return a;
}

TfrmMesa::Alvo TfrmMesa::alvoDaVenda(int idVenda) const {
  Alvo a;
  // Finds the table through the mesa row that points to the sale, and falls back to the sale's own
  // ven_025 when no table holds it. With several tables on one sale the lowest id is taken. The
  // status follows the same rule as the map's, including 15.
  auto q = AbrirConsulta(
      QStringLiteral("select v.ven_001, case when v.sit_001 = 1 and v.ven_015 = 1 then 15 else v.sit_001 end as status,"
                     " coalesce(m.mes_001, v.ven_025) as id_mesa, coalesce(m.mes_003, v.ven_025) as nro_mesa"
                     " from venda v left join mesa m on m.id_venda = v.ven_001 and m.emp_001 = v.emp_001"
                     " where v.ven_001 = :VEN and v.emp_001 = :EMP order by m.mes_001 limit 1"),
      ArrayDeVariant(idVenda, Projeto.iEmp));
  if (q->IsEmpty()) return a;
  a.idVenda = idVenda;
  a.status = q->FieldByName(QStringLiteral("status")).AsInteger();
  a.idMesa = q->FieldByName(QStringLiteral("id_mesa")).AsInteger();
  a.nroMesa = q->FieldByName(QStringLiteral("nro_mesa")).AsInteger();
  return a;
}

std::unique_ptr<QDialog> TfrmMesa::criar(const QString& classe, const QString& funcao, const QVariantList& args) {
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(funcao + QStringLiteral(" ainda não está disponível neste sistema."));
    return nullptr;
  }
  // The form is given as parent, but the caller owns the dialog through the unique_ptr and it is
  // deleted when that goes out of scope.
  return CriarFormulario(classe, this, args);
}

void TfrmMesa::btReabrirClick() {
  PausaAtualizacao pausa(*this);
  const Alvo a = alvoSelecionado();
  if (a.idVenda < 1) return;
  if (!exigirDireito(QStringLiteral("b_reabrir_mesa_comanda"))) return;
  // Only a sale whose bill was printed (21) can be reopened; for any other status nothing happens.
  if (a.status != 21) return;
  if (!Pergunta(QStringLiteral("A %1 encontra-se fechada, deseja reabrir a %1 selecionada?").arg(QStringLiteral("mesa"))))
    return;
  int supervisorId = 0;
  if (bExigeSenhaReaberturaMesa && !supervisor(QStringLiteral("b_reabrir_mesa_comanda"), supervisorId)) return;
  // The status is tested again in the update itself. If the sale was closed elsewhere while the
  // question or the password was on screen, no row changes.
  gravar(QStringLiteral(" update venda set sit_001 = 8 where emp_001 = :EMP and ven_001 = :VEN and sit_001 = 21"),
           ArrayDeVariant(Projeto.iEmp, a.idVenda));
  reabrirMapa();
}

void TfrmMesa::btContaClick() {
  log(QStringLiteral("Clicou em PRE CONTA."));
  // Ignores a second request while the first is still printing. The guard below lowers the flag on
  // every way out, exceptions included.
  if (FClicouConta) return;
  FClicouConta = true;
  struct Fim {
    bool& b;
    ~Fim() { b = false; }
  } fim{FClicouConta};
  PausaAtualizacao pausa(*this);
  const Alvo a = alvoSelecionado();
  // Items in sit_001 0 to 3 do not count, so a sale whose items are all in those states prints no
  // bill.
  if (a.idVenda < 1 || !temItensAtivos(a.idVenda)) {
    ui::Aviso(QStringLiteral("Venda sem itens!"));
    return;
  }
  if (!VendaMesaAberta(a.status)) {
    AvisarVendaMesaEncerrada(a.status);
    reabrirMapa();
    return;
  }
  if (!exigirDireito(QStringLiteral("mesas_conta"))) return;
  int supervisorId = 0;
  if (bExigesenhaprefechamentomesa && !supervisor(QStringLiteral("b_permite_prefechamento_mesa_comanda"), supervisorId))
    return;
  auto preConta = CriarPreConta(kPreContaMesa);
  QString erro;
  const PedidoPreConta pedido{.id_venda = a.idVenda,
                              .pre_visualizar = false,
                              .Conta = true,
                              .VlrComissao = BuscarValorComissaoVenda(a.idVenda),
                              .VlrTotalVenda = BuscarSaldoMesa(a.idVenda),
                              .pImpMobile = false};
  // Printing comes before the marking; the other way round, a printer failure would leave the
  // table shown as closing without a bill on paper.
  if (!preConta->ImprimeVenda(pedido, erro)) {
    // Nothing printed: the sale stays as it is.
    ui::Aviso(QStringLiteral("Não foi possível imprimir a pré-conta. Detalhes do erro:\n") + erro);
    return;
  }
  if (!MarcarContaImpressa(a.idVenda)) {
    // Closed or cancelled elsewhere while the bill printed.
    AvisarVendaMesaEncerrada(alvoDaVenda(a.idVenda).status);
    reabrirMapa();
    return;
  }
  log(QStringLiteral("PRE CONTA: Enviado comando de impressão."));
  reabrirMapa();
}

void TfrmMesa::ImgCancelarMesaClick() {
  PausaAtualizacao pausa(*this);
  cancelar(alvoSelecionado());
}

bool TfrmMesa::CancelarMesa(int idVenda) {
  PausaAtualizacao pausa(*this);
  // Works from the sale's id, so the table does not have to be selected or even be on the map.
  return cancelar(alvoDaVenda(idVenda));
}

bool TfrmMesa::cancelar(const Alvo& a) {
  if (a.idVenda < 1 || a.status == 4) {
    reabrirMapa();
    return false;
  }
  // Unlike temItensAtivos this counts items in any state. A sale with nothing but inactive items
  // therefore still goes through CancelarVenda and is not deleted.
  const bool temItens = existe(QStringLiteral("select 1 from vendaitem where ven_001 = :id_venda and emp_001 = :emp "
                                              "limit 1"),
                               ArrayDeVariant(a.idVenda, Projeto.iEmp));
  bool cancelamentoProprio = false;
  if (temItens) {
    // The rights are demanded when there is something to cancel; an empty sale skips them.
    if (!exigirDireito(QStringLiteral("mesas_cancelar"))) return false;
    BuscarPermissao(cancelamentoProprio,
                    QStringLiteral("select b_cancelamento_mesa from usuarios where usu_001 = :USU"),
                    ArrayDeVariant(Projeto.iUsuario));
    cancelamentoProprio = cancelamentoProprio || UsuarioAdministrador(Projeto.iUsuario, Projeto.sUsuario);
  }
  // A sale that is neither occupied (8) nor in closing (21) is left alone without a message.
  if (a.status != 8 && a.status != 21) return false;
  if (existe(QStringLiteral(" select 1 from venda_pag_antecipado  where id_venda = :VEN and id_situacao = 4 and "
                            "id_empresa = :EMP"),
             ArrayDeVariant(a.idVenda, Projeto.iEmp))) {
    ui::Aviso(QStringLiteral("A venda não pode ser cancelada pois já recebeu pagamento!"));
    return false;
  }
  if (!Pergunta(txt::Format(QStringLiteral("Deseja cancelar a Mesa %d ?"), {a.nroMesa}))) return false;
  if (temItens) {
    int usuario = 0;  // the session user
    // A supervisor is asked for when the setting demands it or the user lacks the right of their
    // own. With the setting off and the right held, usuario stays 0.
    if ((bExigeSenhaCancelamentoItemMesa || !cancelamentoProprio) &&
        !supervisor(QStringLiteral("b_cancelamento_mesa"), usuario))
      return false;
    if (!CancelarVenda(a.idVenda, usuario, QString(), true, true, true, false, a.nroMesa)) return false;
    reabrirMapa();
    return true;
  }
  // Nothing was ordered: the sale goes away with its movements and its table
  // is free. Under the sale's item lock, so an order confirmed meanwhile on
  // another terminal is not deleted with it.
  bool recebeuItens = false;
  {
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    // Lock first, then look again: the items were counted before the user answered the question,
    // and an order may have arrived since.
    BloquearTabelaChave(c, QStringLiteral("vendaitem"), a.idVenda);
    recebeuItens = existe(QStringLiteral("select 1 from vendaitem where ven_001 = :id_venda and emp_001 = :emp limit 1"),
                          ArrayDeVariant(a.idVenda, Projeto.iEmp));
    if (!recebeuItens) {
      // By the sale, not by the map's row: the table that holds it is the one freed.
      TMesaExecute::LiberarMesaPeloIdVenda(c, Projeto.iEmp, a.idVenda);
      // The stock movements and the sale go in the same transaction as the freeing of the table,
      // so a failure halfway does not commit a table freed from a sale that still exists.
      gravar(QStringLiteral("delete from movimentoestoque where id_venda = :id_venda and id_empresa = :emp"),
               ArrayDeVariant(a.idVenda, Projeto.iEmp));
      gravar(QStringLiteral("delete from venda where ven_001=:id_venda and emp_001=:emp"),
               ArrayDeVariant(a.idVenda, Projeto.iEmp));
      tx.commit();
    }
  }
  // The message waits until the block above has ended, so the transaction and its lock are not
  // held while the user reads it.
  if (recebeuItens) {
    ui::Aviso(QStringLiteral("A mesa recebeu itens neste momento, verifique..."));
    reabrirMapa();
    return false;
  }
  ui::Informacao(QStringLiteral("Venda cancelada com sucesso!"));
  reabrirMapa();
  return true;
}

void TfrmMesa::ImgReimprimirCozinhaClick() {
  PausaAtualizacao pausa(*this);
  reimprimir(alvoSelecionado());
}

void TfrmMesa::ReimprimirProducao(int idVenda) {
  PausaAtualizacao pausa(*this);
  reimprimir(alvoDaVenda(idVenda));
}

void TfrmMesa::reimprimir(const Alvo& a) {
  if (a.idVenda < 1) return;
  if (!exigirDireito(QStringLiteral("mesas_reimprimir_coz"))) return;
  if (bExigeGarconLancarItemMesa) {
    // Waiters' mode: the choice edits a list of the sale's items, the list is
    // written back and the main form's print cycle prints what was ticked.
    ReenviarCozinhaEmLista(this, a.idVenda);
    if (ServicosMapa().CicloImpressaoMobile) ServicosMapa().CicloImpressaoMobile();
    return;
  }
  // The choice of what prints again; confirmed, it writes the flags chosen
  // itself. Confirmed or not, the print step follows.
  auto escolha = criar(QStringLiteral("TfrmControleMesaImpressaoCozinha"), QStringLiteral("A reimpressão para a cozinha"),
                       {a.idVenda, false});
  if (!escolha) return;
  ExibirModal(*escolha);
  // The choice dialog is destroyed here, before the print question and the printing.
  escolha.reset();
  // With the setting off the production slips print without a question.
  if (!LerPerguntaImprimirProd() || Pergunta(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?"))) {
    // Tested before the flags are written, so without a print service the items keep their state.
    if (!ServicosMapa().ImprimirProducao) {
      ui::Aviso(QStringLiteral("A impressão de produção ainda não está disponível neste sistema."));
      return;
    }
    // Touches the items whose ite_008 is still 'N'; the print step that follows is given the sale,
    // not a list of items.
    gravar(QStringLiteral("UPDATE VENDAITEM SET ITE_011 = 'D' where VEN_001 = :VEN and emp_001 = :EMP and "
                            "ite_008 = 'N'"),
             ArrayDeVariant(a.idVenda, Projeto.iEmp));
    ServicosMapa().ImprimirProducao(a.idVenda, true);
  } else {
    // The pending items count as printed; nothing prints.
    gravar(QStringLiteral("UPDATE VENDAITEM SET ITE_011 = 'N', ite_008 = 'S' where VEN_001 = :VEN and emp_001 = :EMP "
                            "and ite_008 = 'N'"),
             ArrayDeVariant(a.idVenda, Projeto.iEmp));
  }
  if (ServicosMapa().CicloImpressaoMobile) ServicosMapa().CicloImpressaoMobile();
}

std::unique_ptr<QDialog> TfrmMesa::dialogoConfirmado(const QString& direito, bool exigeSenha,
                                                     const QString& direitoSenha, const QString& classe,
                                                     const QString& funcao,
                                                     const std::function<QVariantList(int usuario)>& argumentos) {
  // The steps go in a fixed order: the user's right, the supervisor, the creation, the showing,
  // the confirmation. A refusal at any of them gives a null pointer. The arguments are built after
  // the identification because they may need the supervisor's id. A confirmed dialog is returned
  // alive, so the caller can still read its properties.
  if (!exigirDireito(direito)) return nullptr;
  int usuario = 0;
  if (exigeSenha && !supervisor(direitoSenha, usuario)) return nullptr;
  auto f = criar(classe, funcao, argumentos(usuario));
  if (!f) return nullptr;
  const int resultado = ExibirModal(*f);
  if (!confirmou(*f, resultado)) return nullptr;
  return f;
}

void TfrmMesa::btTransferirClick() {
  PausaAtualizacao pausa(*this);
  const Alvo a = alvoSelecionado();
  if (a.idVenda < 1) return;
  // The supervisor who identified is the acting user of the move (0: the session user).
  auto f = dialogoConfirmado(QStringLiteral("mesas_trans"), bExigeSenhaTranferenciaMesa,
                             QStringLiteral("b_transferencia_mesa"), QStringLiteral("TfrmControleMesaJuntarTransferir"),
                             QStringLiteral("A transferência de mesa"),
                             [&](int usuario) { return QVariantList{a.idVenda, a.nroMesa, 1, usuario}; });
  // Without a confirmed dialog the destination is 0 and is not used below.
  const int destino = f ? f->property("id_mesa_destino").toInt() : 0;
  if (f) {
    FMesaPK = QString::number(destino);
    AtualizarStatusIntegracaoVenda(a.idVenda, false);
  }
  reabrirMapa();
  // The map follows the sale to its new table.
  if (f && SelecionarMesaPorId(destino)) nroMesaSelecionada = numeroAtual();
}

void TfrmMesa::btJuntarClick() {
  PausaAtualizacao pausa(*this);
  const Alvo a = alvoSelecionado();
  if (a.idVenda < 1) return;
  // Only the confirmation counts here: the returned dialog is a temporary and is already gone when
  // the body runs.
  if (dialogoConfirmado(QStringLiteral("mesas_juntar"), bExigeSenhaJuntarMesa,
                        QStringLiteral("b_permite_juntar_mesa_comanda"), QStringLiteral("TfrmControleMesaJuntar"),
                        QStringLiteral("A junção de mesas"),
                        [&](int) { return QVariantList{a.idVenda, QStringLiteral("M"), a.nroNomeMesa, a.valorVenda}; })) {
    AtualizarStatusIntegracaoVenda(a.idVenda, false);
    // Recalculated before the map is reread, so the cell shows the amount with the joined items.
    AtualizaTotalMesa(a.idVenda);
  }
  reabrirMapa();
}

void TfrmMesa::AlterarTituloMesaClick() {
  const Alvo a = alvoSelecionado();
  // The title belongs to the sale, so for a table without one the menu entry does nothing.
  if (a.idVenda > 0) abrirTela(QStringLiteral("TfrmControleMesaRenomear"), QStringLiteral("O título da mesa"), {a.idVenda});
}

void TfrmMesa::btGuiaMesasClick() {
  abrirTela(QStringLiteral("TfrmGuiaVariasMesas"), QStringLiteral("O vínculo de guia em várias mesas"));
}

void TfrmMesa::btDeliveryClick() {
  abrirTela(QStringLiteral("TfrmControleDelivery"), QStringLiteral("O painel de delivery"));
}

void TfrmMesa::btVendaRapidaClick() {
  abrirTela(QStringLiteral("TfrmVendaBalcaoTouch"), QStringLiteral("A venda rápida de balcão"));
}

void TfrmMesa::abrirTela(const QString& classe, const QString& funcao, const QVariantList& args) {
  PausaAtualizacao pausa(*this);
  // Shared by the screens that need no result. The map is reread however the screen ended, as it
  // may have changed tables or sales.
  if (auto f = criar(classe, funcao, args)) ExibirModal(*f);
  reabrirMapa();
}

// ----------------------------------------------------------------- the host

void TfrmMesa::AtualizarMapa() {
  // The request can come from a screen opened over the map, while the flag is still up; left so,
  // Timer1Timer would return without reading.
  bLancandoItens = false;
  Timer1Timer();
}

// The object belongs to this form, so the reference is good only while the form exists.
TImpressoraPreConta& TfrmMesa::PreConta() { return *preConta_; }
