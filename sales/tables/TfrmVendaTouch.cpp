/*
 * Runs the touch counter: a map of tables or order slips on the left, the chosen sale's items and
 * actions on the right. lerMapa reads both kinds in one query, aplicarFiltro hands the grid model
 * the rows of the kind on show, and carregarVenda loads the selected cell's items and enables what
 * AcoesPorEstado allows. A typical action copies vendaSelecionada, opens a form through criar and
 * has the map read again. The selection is a visible record counted from 1, with 0 for none;
 * nroMesaSelecionada serves to find the cell again after a reading.
 */
#include "sales/tables/TfrmVendaTouch.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/AcoesMesa.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/ModeloCelulas.h"
#include "sales/tables/PedidoTouch.h"
#include "sales/tables/PreConta.h"
#include "sales/tables/TMesaExecute.h"
#include "shell/Cancelamento.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

namespace {

// Converts literals as UTF-8, which keeps the accented captions intact.
QString S(const char* t) { return QString::fromUtf8(t); }

// The text uses Qt's own display role; the other three are numbered upwards from UserRole + 1,
// clear of the roles Qt reserves.
enum Papel { PapelTexto = Qt::DisplayRole, PapelStatus = Qt::UserRole + 1, PapelTipo, PapelTitulo };

QColor corDoStatus(int status) {
  switch (status) {
    case 4: return {0, 128, 0};       // free
    case 19: return {0, 180, 235};    // reserved
    case 8: return {185, 35, 31};     // occupied
    case 15: return {120, 120, 120};  // waiting to be released
    default: return {231, 151, 18};   // pre-bill printed
  }
}

bool confirmou(QDialog& f, int resultado) {
  // A form that has a Tag property is judged by it alone: Tag 1 means confirmed, whatever result
  // the dialog ended with. Only a form without that property falls back to QDialog::Accepted.
  const QVariant tag = f.property("Tag");
  return tag.isValid() ? tag.toInt() == 1 : resultado == QDialog::Accepted;
}

}  // namespace

// The one place where a state is turned into permitted actions; HabilitarAcoes merely copies the
// flags. For example, an occupied order slip (8, 'C') with items may have an item cancelled but
// gets no transfer, while the same state with 'M' gets both transfers. A state that is not listed,
// such as -1 for no selection, switches nothing on.
AcoesVendaTouch AcoesPorEstado(int status, QChar tipo, bool temItens) {
  AcoesVendaTouch a;
  const bool mesa = tipo == QLatin1Char('M');
  switch (status) {
    case 4:
    case 19: a.abertura = true; break;
    case 8:
      a.inserir = a.preFechamento = a.fechar = a.pagamentoParcial = a.cancelarVenda = a.alterarTitulo = true;
      // Cancelling or moving items needs at least one active row, so temItens takes part; moving
      // the whole table does not.
      a.cancelarItem = temItens;
      a.transferirMesa = mesa;
      a.transferirItens = mesa && temItens;
      break;
    case 21: a.fechar = a.reabrir = a.cancelarVenda = a.alterarTitulo = true; break;
    case 15: a.liberar = true; break;
    default: break;
  }
  return a;
}

// ----------------------------------------------------------------- the cells

// The records of the kind shown as cells, `colunas` to a row.
class ModeloVendaTouch : public ModeloCelulas {
 public:
  explicit ModeloVendaTouch(QObject* pai) : ModeloCelulas(pai) {}
  int selecionado = 0;  // the selected cell's visible record (1-based)

  // Rebuilds the list of rows to show. linhas_ holds 0-based record numbers of the data set: with
  // the kinds M, C, C, M and 'C' asked for, it becomes {1, 2}, and visible record 1 is data set
  // record 1. The model shares ownership of the query, so its row numbers stay valid until the
  // next call. A null or closed query gives an empty map.
  void definir(std::shared_ptr<db::Query> q, QChar tipo) {
    beginResetModel();
    q_ = std::move(q);
    linhas_.clear();
    if (q_ && q_->Active()) {
      const int campo = q_->FieldByName(S("tipo_venda")).Index();
      for (int r = 0; r < q_->RecordCount(); ++r)
        if (q_->valueAt(r, campo).toString() == QString(tipo)) linhas_.push_back(r);
    }
    endResetModel();
  }
  // Changing the column count moves nearly every record to another cell, hence the full model
  // reset. The count never falls below 1.
  void definirColunas(int c) {
    beginResetModel();
    colunas = std::max(1, c);
    endResetModel();
  }
  int total() const override { return static_cast<int>(linhas_.size()); }
  // The data set's record (0-based) of a visible record (1-based).
  int linhaDe(int visivel) const { return visivel >= 1 && visivel <= total() ? linhas_[visivel - 1] : -1; }
  QVariant data(const QModelIndex& i, int papel) const override {
    // Cells after the last record have no row and return an empty value; the delegate relies on
    // this to leave them unpainted.
    const int r = linhaDe(registro(i));
    if (r < 0) return {};
    auto valor = [&](const char* campo) { return q_->valueAt(r, q_->FieldByName(S(campo)).Index()); };
    switch (papel) {
      case PapelTexto: return valor("nro_nome_mesa");
      case PapelStatus: return valor("status");
      case PapelTipo: return valor("tipo_venda");
      // This role answers whether there is a title, not the title itself; a title of blanks counts
      // as none.
      case PapelTitulo: return !valor("obs_mesa").toString().trimmed().isEmpty();
      default: return {};
    }
  }

 private:
  std::shared_ptr<db::Query> q_;
  std::vector<int> linhas_;
};

namespace {

// A cell: the state's colour, the selected one inset by 6 pixels (others by 1),
// the number and title in bold, centred (a titled table at 9 points, else 12).
class DelegadoVendaTouch : public QStyledItemDelegate {
 public:
  DelegadoVendaTouch(const ModeloVendaTouch* m, QObject* pai) : QStyledItemDelegate(pai), m_(m) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
    // A filler cell in the last row has no text and is left blank.
    if (!i.data(PapelTexto).isValid()) return;
    p->save();
    // The selection is drawn from the model's `selecionado`, not from Qt's selection, which the
    // grid has switched off.
    const int margem = m_->registro(i) == m_->selecionado ? 6 : 1;
    const QRect r = opcao.rect.adjusted(margem, margem, -margem, -margem);
    p->fillRect(r, corDoStatus(i.data(PapelStatus).toInt()));
    QFont f = opcao.font;
    f.setBold(true);
    f.setPointSize(i.data(PapelTipo).toString() == QLatin1String("M") && i.data(PapelTitulo).toBool() ? 9 : 12);
    p->setFont(f);
    p->setPen(Qt::white);
    p->drawText(r, Qt::AlignCenter | Qt::TextWordWrap, i.data(PapelTexto).toString());
    p->restore();
  }

 private:
  // Not owned. It is read at each painting, so a new selection shows after a repaint of the
  // viewport, without a model reset.
  const ModeloVendaTouch* m_;
};

}  // namespace

// ----------------------------------------------------------------- construction

QString TfrmVendaTouch::SqlVendaMesa() {
  // The company's sales on the map are read once; a table shows the newest of
  // its own, and the item counts are taken once for all of them.
  return S(
      "with vendas as materialized ("
      "  select v.ven_001, v.ven_024, v.ven_025, v.ven_026, v.ven_027, v.ven_009, v.id_garcom_abertura,"
      "   case when v.sit_001 = 1 and v.ven_015 = 1 then 15 else v.sit_001 end as status"
      "  from venda v where v.emp_001 = :id_empresa"
      "   and (v.sit_001 in (8, 21) or (v.sit_001 = 1 and v.ven_015 = 1))),"
      " itens as ("
      "  select it.ven_001, count(*) filter (where it.sit_001 = 4) as ativos,"
      "   count(*) filter (where it.sit_001 = 2) as cancelados"
      "  from vendaitem it where it.emp_001 = :id_empresa and it.ven_001 in (select ven_001 from vendas)"
      "  group by it.ven_001),"
      " mesas as (select distinct on (ven_025) * from vendas where ven_025 is not null order by ven_025, ven_001 desc)"
      " select 0 as metade, m.mes_003 as nro_mesa, m.mes_001 as id_mesa, v.ven_001 as id_venda,"
      "  coalesce(v.status, m.sit_001) as status, coalesce(v.ven_024, 'M')::varchar(1) as tipo_venda,"
      "  trim(m.mes_003::text || ' ' || coalesce(v.ven_027, '')) as nro_nome_mesa,"
      "  v.ven_027 as obs_mesa, coalesce(v.ven_009, 0) as valor_venda,"
      "  coalesce(i.ativos, 0) as nro_itens, coalesce(i.cancelados, 0) as nro_itens_cacelados,"
      "  v.id_garcom_abertura"
      " from mesa m left join mesas v on v.ven_025 = m.mes_001 left join itens i on i.ven_001 = v.ven_001"
      " where m.emp_001 = :id_empresa and m.sit_001 in (4, 19)"
      " union all"
      " select 1, v.ven_026, null, v.ven_001, v.status, 'C', trim(v.ven_026::text || ' ' || coalesce(v.ven_027, '')),"
      "  v.ven_027, coalesce(v.ven_009, 0), coalesce(i.ativos, 0), coalesce(i.cancelados, 0), v.id_garcom_abertura"
      " from vendas v left join itens i on i.ven_001 = v.ven_001 where v.ven_024 = 'C'"
      " order by metade, nro_mesa, id_venda");
}

// ordem_item numbers the listed rows from 1 without gaps, while nro_item keeps the item's real
// number: if items 1, 2 and 4 are listed, they appear as 1, 2 and 3. For a product sold by size,
// the company's own name for the size is put after the description, and the bare code such as 'GG'
// is used when no name is set.
QString TfrmVendaTouch::SqlVendaItem() {
  return S(
      "select row_number() over (order by i.ite_001) as ordem_item, m.mat_004 as cod_produto,"
      " m.mat_003 || case when coalesce(i.b_venda_tamanho, false) and i.tamanho in ('P', 'M', 'G', 'GG', 'E')"
      "   then ' (' || coalesce(case i.tamanho when 'P' then d.tamanho_p when 'M' then d.tamanho_m when 'G' then d.tamanho_g"
      "     when 'GG' then d.tamanho_gg else d.tamanho_extra end, i.tamanho) || ')' else '' end as descricao_item,"
      " i.ite_003 as vlrvenda, i.ite_002 as qtdevenda, coalesce(i.desconto, 0) as desconto,"
      " i.ite_005 as valor_total, i.ite_006 as observacao, i.ite_001 as nro_item, i.mat_001 as id_material,"
      " i.tamanho"
      " from vendaitem i"
      " join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001"
      " left join desc_tamanho_material d on d.id_empresa = i.emp_001"
      " where i.emp_001 = :id_empresa and i.ven_001 = :id_venda and i.sit_001 not in (0, 1, 2, 3)"
      " order by i.ite_001");
}

TfrmVendaTouch::TfrmVendaTouch(QWidget* owner) : TfrmModelo(owner) {
  // Comes first because the access test on the next line and the visibility of the totals at the
  // end use what it reads.
  CarregaParametrosConfig();
  // The touch right alone is not enough; the user also needs the right to tables or to order
  // slips.
  if (!(bAcessoTouch && (bAcessoMesa || bAcessoComanda))) VerificaPermissaoAcesso(false);
  VerificaCaixaSelecionadoAberto();
  setCaption(S("SISTEMA DE GERENCIAMENTO DE MESA"));
  qrVendaMesa = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrVendaItem = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrVendaItem->ReadOnly = true;
  preConta_ = CriarPreConta(kPreContaRelatorios);

  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(6, 6, 6, 6);
  // ----- left: the kind, the cells, the legend and the total
  auto* esquerda = new QVBoxLayout;
  dados->addLayout(esquerda, 3);
  auto* topo = new QHBoxLayout;
  esquerda->addLayout(topo);
  lbTipo = new QLabel(S("MESA"), PnlDados);
  lbTipo->setStyleSheet(S("font-size: 20px; font-weight: bold;"));
  topo->addWidget(lbTipo);
  topo->addStretch();
  // Makes the plain buttons. Each keeps its own copy of the action and runs it through executar,
  // as the grid and menu handlers do.
  auto botao = [this](const QString& texto, const std::function<void()>& acao) {
    auto* b = new QToolButton(PnlDados);
    b->setText(texto);
    b->setMinimumSize(96, 44);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(b, &QToolButton::clicked, this, [acao] { executar(acao); });
    return b;
  };
  btTipoMesa = botao(S("Exibir Mesas"), [this] { btTipoMesaClick(); });
  btTipoComanda = botao(S("Exibir Comandas"), [this] { btTipoComandaClick(); });
  topo->addWidget(btTipoMesa);
  topo->addWidget(btTipoComanda);
  cxGridMesas = new QTableView(PnlDados);
  cxGridMesas->setObjectName(S("cxGridMesas"));
  modelo_ = new ModeloVendaTouch(this);
  cxGridMesas->setModel(modelo_);
  cxGridMesas->setItemDelegate(new DelegadoVendaTouch(modelo_, cxGridMesas));
  cxGridMesas->setSelectionMode(QAbstractItemView::NoSelection);
  cxGridMesas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGridMesas->horizontalHeader()->hide();
  cxGridMesas->verticalHeader()->hide();
  cxGridMesas->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  cxGridMesas->verticalHeader()->setDefaultSectionSize(64);
  cxGridMesas->setShowGrid(false);
  cxGridMesas->setContextMenuPolicy(Qt::CustomContextMenu);
  esquerda->addWidget(cxGridMesas, 1);
  connect(cxGridMesas, &QTableView::clicked, this, [this](const QModelIndex& i) {
    // registro gives 0 for a filler cell, so a click there does nothing.
    if (const int r = modelo_->registro(i)) executar([this, r] { SelecionarCelula(r); });
  });
  connect(cxGridMesas, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    // Double-clicking is a shortcut for releasing a table. The first click has already selected
    // the cell, so the enabled flag tests that cell's state.
    if (modelo_->registro(i) && acLimparMesa->isEnabled()) executar([this] { acLimparMesaExecute(); });
  });
  auto* legenda = new QHBoxLayout;
  esquerda->addLayout(legenda);
  // The legend takes its colours from corDoStatus, the function the cells are painted with, so the
  // two cannot drift apart. State 21 gets that function's default colour.
  for (auto [texto, status] : {std::pair{"Livre", 4}, std::pair{"Ocupada", 8}, std::pair{"Fechada", 21},
                               std::pair{"Ag. Limpeza", 15}}) {
    auto* l = new QLabel(S(texto), PnlDados);
    l->setStyleSheet(S("background: %1; color: white; padding: 2px 8px; font-weight: bold;")
                         .arg(corDoStatus(status).name()));
    legenda->addWidget(l);
  }
  legenda->addStretch();
  lbTotalVendas = new QLabel(S("TOTAL VENDAS:"), PnlDados);
  lbValorTotal = new QLabel(PnlDados);
  legenda->addWidget(lbTotalVendas);
  legenda->addWidget(lbValorTotal);

  // ----- right: the number box, the keys, the items and the actions
  auto* direita = new QVBoxLayout;
  dados->addLayout(direita, 2);
  auto* numero = new QHBoxLayout;
  direita->addLayout(numero);
  edNumero = new QLineEdit(PnlDados);
  edNumero->setObjectName(S("edNumero"));
  // Keeps the typed number to digits and at most 999999999, which fits an int when btOKClick
  // converts it.
  edNumero->setValidator(new QIntValidator(0, 999999999, edNumero));
  connect(edNumero, &QLineEdit::returnPressed, this, [this] { executar([this] { btOKClick(); }); });
  numero->addWidget(edNumero, 1);
  btOK = botao(S("OK"), [this] { btOKClick(); });
  btLimpar = botao(S("Limpar"), [this] { btLimparClick(); });
  numero->addWidget(btOK);
  numero->addWidget(btLimpar);
  auto* teclas = new QGridLayout;
  direita->addLayout(teclas);
  const char* digitos[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
  // Lays the keys out three to a row: "5" is k = 4 and goes to row 1, column 1. The last key, "0",
  // has k = 9 and is moved from column 0 to column 1, under the "2".
  for (int k = 0; k < 10; ++k) {
    const QString d = S(digitos[k]);
    auto* b = botao(d, [this, d] { TeclaNumero(d); });
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(60, 40);
    teclas->addWidget(b, k / 3, k == 9 ? 1 : k % 3);
  }
  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setObjectName(S("grdItens"));
  // The grid is bound to this one query object. That is why carregarVenda closes and reopens
  // qrVendaItem instead of replacing it, as lerMapa does with qrVendaMesa.
  grdItens->setDataSource(new dbui::DataSource(qrVendaItem, grdItens));
  {
    dbui::DBGridModel* m = grdItens->gridModel();
    m->clearColumns();
    for (auto [campo, titulo, formato] :
         {std::tuple{"ordem_item", "Item", ""}, std::tuple{"cod_produto", "Código", ""},
          std::tuple{"descricao_item", "Produto", ""}, std::tuple{"vlrvenda", "Valor Unit.", "#,##0.00"},
          std::tuple{"qtdevenda", "Qtde.", "0.000"}, std::tuple{"valor_total", "Valor Total", "#,##0.00"},
          std::tuple{"observacao", "Observação", ""}})
      m->addColumn(S(campo), S(titulo)).DisplayFormat = S(formato);
    m->columnsChanged();
  }
  direita->addWidget(grdItens, 1);

  pmCelula = new QMenu(this);
  auto* acoes = new QGridLayout;
  direita->addLayout(acoes);
  int n = 0;
  // Creates one QAction and uses it three times: as a shortcut of the form, as an entry of the
  // cell menu and behind a button. Enabling it or changing its text therefore reaches all three.
  // The counter n places the buttons two to a row in the order of the calls below.
  auto acao = [&](const QString& texto, const QKeySequence& tecla, const std::function<void()>& h) {
    auto* a = new QAction(texto, this);
    if (!tecla.isEmpty()) a->setShortcut(tecla);
    connect(a, &QAction::triggered, this, [h] { executar(h); });
    addAction(a);
    pmCelula->addAction(a);
    auto* b = new QToolButton(PnlDados);
    b->setDefaultAction(a);
    b->setMinimumSize(150, 40);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    acoes->addWidget(b, n / 2, n % 2);
    ++n;
    return a;
  };
  acAberturaDeMesa = acao(S("Abertura [F1]"), Qt::Key_F1, [this] { acAberturaDeMesaExecute(); });
  acPesquisarItem = acao(S("Inserir item"), {}, [this] { acPesquisarItemExecute(); });
  acCancelaItem = acao(S("Cancelar item"), Qt::Key_F3, [this] { acCancelaItemExecute(); });
  acPreFechamentoImprimir = acao(S("&Pré fechamento"), Qt::Key_F5, [this] { acPreFechamentoImprimirExecute(); });
  acFecharMesa = acao(S("&Fechar mesa [F6]"), Qt::Key_F6, [this] { acFecharMesaExecute(); });
  acTranferenciaMesa = acao(S("Transferir mesa [F8]"), Qt::Key_F8, [this] { acTranferenciaMesaExecute(); });
  acTranferenciaItem = acao(S("Tranferir itens [F9]"), Qt::Key_F9, [this] { acTranferenciaItemExecute(); });
  acPagamentoAntecipado =
      acao(S("&Pagamento parcial [F10]"), Qt::Key_F10, [this] { acPagamentoAntecipadoExecute(); });
  acReabrirMesa = acao(S("Rea&brir mesa [Ctrl+A]"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { acReabrirMesaExecute(); });
  acCancelaMesa = acao(S("Cancelar venda"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] { acCancelaMesaExecute(); });
  acAlterarTituloMesa = acao(S("Alterar nome da mesa"), {}, [this] { acAlterarTituloMesaExecute(); });
  acLimparMesa = acao(S("Liberar mesa"), {}, [this] { acLimparMesaExecute(); });
  connect(cxGridMesas, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // For a scroll area such as this grid, the position arrives in viewport coordinates; indexAt
    // expects those, and the viewport does the mapping to the screen for the menu.
    const int r = modelo_->registro(cxGridMesas->indexAt(p));
    if (!r) return;
    executar([this, r, p] {
      registroAtual_ = 0;
      // The cell is selected before the menu appears, so that the entries are enabled for the cell
      // under the pointer and not for the one chosen earlier.
      SelecionarCelula(r);
      pmCelula->popup(cxGridMesas->viewport()->mapToGlobal(p));
    });
  });
  btSair = new QToolButton(PnlDados);
  btSair->setText(S("Sair"));
  btSair->setMinimumHeight(40);
  connect(btSair, &QToolButton::clicked, this, [this] { Close(); });
  direita->addWidget(btSair);

  // Only the display is switched off; lerMapa goes on computing the total.
  lbTotalVendas->setVisible(!bOcultarValores);
  lbValorTotal->setVisible(!bOcultarValores);
  // Nothing is selected yet, so the state is -1 and every action starts disabled.
  HabilitarAcoes();
}

TfrmVendaTouch::~TfrmVendaTouch() = default;

void TfrmVendaTouch::CarregaParametrosConfig() {
  const QVariantList usuario = ArrayDeVariant(Projeto.iUsuario);
  BuscarPermissao(bAcessoTouch, S("select b_acesso_venda_touch from usuarios where usu_001 = :USU"), usuario);
  BuscarPermissao(bAcessoMesa, S("select b_acesso_venda_mesa from usuarios where usu_001 = :USU"), usuario);
  BuscarPermissao(bAcessoComanda, S("select b_acesso_venda_comanda from usuarios where usu_001 = :USU"), usuario);
  // Fills a pair of settings: element 0 for tables, element 1 for order slips. AbrirMesa and
  // AbrirComanda read their elements by fixed index, while the other actions index with kind(), so
  // the order must not change. Both reads pass false as the default.
  auto par = [](bool (&destino)[2], const char* mesa, const char* comanda) {
    destino[0] = LerGeralBoolean(S(mesa), false);
    destino[1] = LerGeralBoolean(S(comanda), false);
  };
  par(bExigeGarcom, "CKEXIGIRGARCOMLANCARITEM", "CKEXIGIRGARCOMLANCARITEMCOMANDA");
  par(bExigeCouvert, "CKCOUVERTMESA", "CKCOUVERTCOMANDA");
  par(bAgrupar, "CKAGRUPARITENSIGUAISMESA", "CKAGRUPARITENSIGUAISCOMANDA");
  par(bSenhaCancelaItem, "CKEXIGIRSENHACANCELAMENTOITENS", "CKEXIGIRSENHACANCELAMENTOITENSCOMANDA");
  par(bSenhaCancelaVenda, "ckExigirsenhacancelarmesa", "ckExigirSenhaCancelamentoComanda");
  par(bSenhaPreFechamento, "ckExigirsenhaprefechamentomesa", "ckExigirsenhaprefechamentocomanda");
  par(bSenhaFechamento, "ckExigirsenhafechamentomesa", "ckExigirsenhafechamentocomanda");
  par(bExigePreFechamento, "CKEXIGEPREFECHAMENTOMESA", "CKEXIGEPREFECHAMENTOCOMANDA");
  par(bSenhaReabrir, "CKEXIGIRSENHAREABRIRMESA", "CKEXIGIRSENHAREABRIRCOMANDA");
  // The two transfer settings are single values, because AcoesPorEstado offers transfers for
  // tables only.
  bSenhaTransfMesa = LerGeralBoolean(S("CKEXIGIRSENHATRANSFMESA"), false);
  bSenhaTransfItem = LerGeralBoolean(S("CKEXIGIRSENHATRANSFERIRITEM"), false);
  bOcultarValores = LerGeralBoolean(S("CKOCULTARVALORESMESA"), false);
  // The range of slip numbers that btOKClick accepts for opening. A limit that is null in the
  // database is read as 0; with both at 0, a number above 0 is turned down.
  BuscarInteiro(iNroComandaInicio, S("select coalesce(numero_comanda_inicio, 0) from empresas where emp_001 = :EMP"),
                ArrayDeVariant(Projeto.iEmp));
  BuscarInteiro(iNroComandaFim, S("select coalesce(numero_comanda_fim, 0) from empresas where emp_001 = :EMP"),
                ArrayDeVariant(Projeto.iEmp));
}

QString TfrmVendaTouch::Faixa() {
  // The edition's banner: only where the main window carries that edition's name.
  const QString edicao = S("Quelmar");
  // An empty result tells FormShow to keep the caption set in the constructor.
  if (!frmmenu().TituloAplicacao().startsWith(edicao, Qt::CaseInsensitive)) return QString();
  QString revenda, fone;
  auto q = NovaQuery();
  q->SQL.setText(S("select coalesce(nullif(trim(revenda_fantasia), ''), trim(revenda_nome)) as nome,"
                   " trim(revenda_telefone) as fone from empresas where emp_001 = :EMP"));
  q->ParamByName(S("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (!q->IsEmpty()) {
    revenda = q->FieldByName(S("nome")).AsString();
    fone = q->FieldByName(S("fone")).AsString();
  }
  const QString web = ini::IniFile(ArquivoConfig())
                          .ReadString(S("INSTALACAO"), S("PORTAL_WEB"), S("https://www.zandrifood.com.br"))
                          .trimmed();
  // Parts without text are left out before joining, so the caption never shows two separators in a
  // row.
  QStringList partes{edicao + S(" RESTAURANTE")};
  if (!revenda.isEmpty()) partes << revenda;
  if (!fone.isEmpty()) partes << S("FONE: ") + fone;
  if (!web.isEmpty()) partes << web;
  return partes.join(S("  |  "));
}

void TfrmVendaTouch::FormShow() {
  TfrmModelo::FormShow();
  if (const QString faixa = Faixa(); !faixa.isEmpty()) setCaption(faixa);
  // The map must be loaded first: AlternaMesaComanda only filters rows that were already read. A
  // user without the right to tables starts on the order slips.
  lerMapa();
  tipoVendaSelecionada = bAcessoMesa ? QLatin1Char('M') : QLatin1Char('C');
  AlternaMesaComanda(tipoVendaSelecionada);
  edNumero->setFocus();
}

void TfrmVendaTouch::resizeEvent(QResizeEvent* e) {
  TfrmModelo::resizeEvent(e);
  // As many 64-pixel columns as the grid holds, again on every resize.
  if (modelo_) {
    // A grid 700 pixels wide gives 10 columns, and the stretched header shares out the 60 pixels
    // left over. The model is reset only when the count really changes, not at each pixel of a
    // drag.
    const int colunas = std::max(1, cxGridMesas->width() / 64);
    if (colunas != modelo_->colunas) {
      modelo_->definirColunas(colunas);
    }
  }
}

// ----------------------------------------------------------------- map and selection

void TfrmVendaTouch::lerMapa() {
  // A reading that fails leaves the rows shown before.
  auto q = std::make_shared<db::Query>(&frmmenu().Conexao());
  q->ReadOnly = true;
  q->SQL.setText(SqlVendaMesa());
  q->ParamByName(S("id_empresa")).setAsInteger(Projeto.iEmp);
  q->Open();
  // Only the form's query is exchanged here. The model still holds the previous one with its row
  // numbers, so aplicarFiltro has to follow before linhaDe is used to position the new data set.
  qrVendaMesa = std::move(q);
  // Sums the sales of both kinds, whichever is on show; a table without a sale counts as 0.
  double total = 0;
  const int valor = qrVendaMesa->FieldByName(S("valor_venda")).Index();
  for (int r = 0; r < qrVendaMesa->RecordCount(); ++r) total += qrVendaMesa->valueAt(r, valor).toDouble();
  lbValorTotal->setText(txt::FormatFloat(S("R$ #,##0.00"), total));
}

// Drops the selection because visible records are renumbered. nroMesaSelecionada is left alone on
// purpose: AtualizarMapa and the table transfer use it to find the cell again.
void TfrmVendaTouch::aplicarFiltro() {
  modelo_->definir(qrVendaMesa, tipoVendaSelecionada);
  registroAtual_ = 0;
  modelo_->selecionado = 0;
}

int TfrmVendaTouch::RegistrosVisiveis() const { return modelo_->total(); }

void TfrmVendaTouch::AtualizarMapa() {
  // The number is kept because a visible record may shift when sales come and go. SelecionarNumero
  // loads the sale itself when it finds the cell; otherwise carregarVenda runs with no selection
  // and empties the item list.
  const int nro = nroMesaSelecionada;
  lerMapa();
  aplicarFiltro();
  if (nro < 0 || !SelecionarNumero(nro)) carregarVenda();
}

// Searches the rows on show and returns the visible record counted from 1, or 0 when there is
// none. It moves the data set's cursor as it goes and leaves it there, so a reader must position
// it again, as carregarVenda and StatusSelecionado do. If two slips share a number, the one with
// the lower sale id is found, because the query sorts that way.
int TfrmVendaTouch::localizar(const char* campo, int valor) const {
  for (int v = 1; v <= modelo_->total(); ++v) {
    // linhaDe counts from 0 and setRecNo from 1, hence the + 1.
    qrVendaMesa->setRecNo(modelo_->linhaDe(v) + 1);
    if (qrVendaMesa->FieldByName(S(campo)).AsInteger() == valor) return v;
  }
  return 0;
}

bool TfrmVendaTouch::selecionar(const char* campo, int valor) {
  const int v = localizar(campo, valor);
  // A failed search leaves the selection as it was; SelecionarNumero, unlike this method, then
  // clears it.
  if (!v) return false;
  registroAtual_ = v;
  carregarVenda();
  return true;
}

bool TfrmVendaTouch::SelecionarNumero(int numero) {
  if (selecionar("nro_mesa", numero)) return true;
  // Clears the record number without touching the item list; the caller refreshes that with
  // carregarVenda.
  registroAtual_ = 0;
  return false;
}

bool TfrmVendaTouch::SelecionarMesaPorId(int idMesa) { return selecionar("id_mesa", idMesa); }

void TfrmVendaTouch::irPara(int idVenda) { selecionar("id_venda", idVenda); }

// The selected cell's sale: its items and the actions its state allows.
void TfrmVendaTouch::carregarVenda() {
  // The delegate reads the selection from the model, so it is copied there before the repaint is
  // asked for.
  modelo_->selecionado = registroAtual_;
  cxGridMesas->viewport()->update();
  // Closed and zeroed up front, so a free table or an empty selection ends with no items and sale
  // 0, and the actions that test for a sale below 1 return at once.
  qrVendaItem->Close();
  vendaSelecionada = 0;
  if (registroAtual_ > 0) {
    qrVendaMesa->setRecNo(modelo_->linhaDe(registroAtual_) + 1);
    nroMesaSelecionada = qrVendaMesa->FieldByName(S("nro_mesa")).AsInteger();
    const QString tipo = qrVendaMesa->FieldByName(S("tipo_venda")).AsString();
    tipoVendaSelecionada = tipo.isEmpty() ? QLatin1Char('M') : tipo.at(0);
    vendaSelecionada = qrVendaMesa->FieldByName(S("id_venda")).AsInteger();
    // A free table has no sale, so its item query stays closed.
    if (vendaSelecionada > 0) {
      qrVendaItem->SQL.setText(SqlVendaItem());
      qrVendaItem->ParamByName(S("id_empresa")).setAsInteger(Projeto.iEmp);
      qrVendaItem->ParamByName(S("id_venda")).setAsInteger(vendaSelecionada);
      qrVendaItem->Open();
    }
    cxGridMesas->scrollTo(modelo_->celula(registroAtual_));
  }
  // Must come last: the actions depend on the state, the kind and the item list loaded above.
  HabilitarAcoes();
}

int TfrmVendaTouch::StatusSelecionado() const {
  // -1 stands for no selection and matches no state.
  if (registroAtual_ < 1) return -1;
  // Besides answering, this puts qrVendaMesa on the selected record. Callers rely on it when they
  // read further fields afterwards, such as id_mesa in cliqueAbertura and id_garcom_abertura when
  // ordering.
  qrVendaMesa->setRecNo(modelo_->linhaDe(registroAtual_) + 1);
  return qrVendaMesa->FieldByName(S("status")).AsInteger();
}

bool TfrmVendaTouch::temItens() const { return qrVendaItem->Active() && !qrVendaItem->IsEmpty(); }

void TfrmVendaTouch::HabilitarAcoes() {
  const AcoesVendaTouch a = AcoesPorEstado(StatusSelecionado(), tipoVendaSelecionada, temItens());
  acAberturaDeMesa->setEnabled(a.abertura);
  acPesquisarItem->setEnabled(a.inserir);
  acCancelaItem->setEnabled(a.cancelarItem);
  acPreFechamentoImprimir->setEnabled(a.preFechamento);
  acFecharMesa->setEnabled(a.fechar);
  acTranferenciaMesa->setEnabled(a.transferirMesa);
  acTranferenciaItem->setEnabled(a.transferirItens);
  acPagamentoAntecipado->setEnabled(a.pagamentoParcial);
  acReabrirMesa->setEnabled(a.reabrir);
  acCancelaMesa->setEnabled(a.cancelarVenda);
  acAlterarTituloMesa->setEnabled(a.alterarTitulo);
  acLimparMesa->setEnabled(a.liberar);
}

void TfrmVendaTouch::btTipoMesaClick() {
  if (bAcessoMesa) AlternaMesaComanda(QLatin1Char('M'));
}

void TfrmVendaTouch::btTipoComandaClick() {
  if (bAcessoComanda) AlternaMesaComanda(QLatin1Char('C'));
}

void TfrmVendaTouch::AlternaMesaComanda(QChar tipo) {
  const bool comanda = tipo == QLatin1Char('C');
  // The right is tested before labels, buttons and filter are touched, so a refusal leaves the
  // screen as it was.
  if (!(comanda ? bAcessoComanda : bAcessoMesa)) {
    ui::Aviso(S("Acesso negado para o usuário %1!").arg(Projeto.sUsuario));
    return;
  }
  tipoVendaSelecionada = tipo;
  lbTipo->setText(comanda ? S("COMANDA") : S("MESA"));
  acFecharMesa->setText(comanda ? S("&Fechar comanda [F6]") : S("&Fechar mesa [F6]"));
  acReabrirMesa->setText(comanda ? S("Rea&brir comanda [Ctrl+A]") : S("Rea&brir mesa [Ctrl+A]"));
  acLimparMesa->setText(comanda ? S("Liberar comanda") : S("Liberar mesa"));
  acAlterarTituloMesa->setText(comanda ? S("Alterar nome da comanda") : S("Alterar nome da mesa"));
  // The button of the kind on show is disabled, and the other one leads back.
  btTipoMesa->setEnabled(comanda);
  btTipoComanda->setEnabled(!comanda);
  // Forgets the number, because table 5 and slip 5 are different sales and a later refresh must
  // not jump from one to the other.
  nroMesaSelecionada = -1;
  aplicarFiltro();
  carregarVenda();
}

void TfrmVendaTouch::SelecionarCelula(int registro) {
  // Records outside 1 to the number of visible cells are ignored.
  if (registro < 1 || registro > modelo_->total()) return;
  registroAtual_ = registro;
  carregarVenda();
  edNumero->setText(QString::number(nroMesaSelecionada));
  // Selecting has consequences: depending on the state, this may ask to open or to reopen the
  // sale.
  cliqueAbertura();
}

void TfrmVendaTouch::cliqueAbertura() {
  edNumero->selectAll();
  HabilitarAcoes();
  const int status = StatusSelecionado();
  // An occupied table, or no selection, needs no question.
  if (status == 8 || status < 0) return;
  if (status == 4 || status == 19) {
    const QString pergunta = status == 4 ? S("A mesa ainda não foi aberta, gostaria de abri-la?")
                                         : S("A mesa encontra-se reservada, gostaria de abrir a mesa mesmo assim?");
    if (PerguntaSimNao(pergunta, windowTitle(), true)) {
      AbrirMesa(qrVendaMesa->FieldByName(S("id_mesa")).AsInteger());
    } else {
      edNumero->clear();
    }
    return;
  }
  // Reached by the states that are neither free, reserved nor occupied. acReabrirMesaExecute acts
  // on 21 alone, so a table waiting to be released passes without a question.
  acReabrirMesaExecute();
}

void TfrmVendaTouch::TeclaNumero(const QString& digito) {
  if (!edNumero->hasFocus()) edNumero->insert(digito);
}

void TfrmVendaTouch::btLimparClick() { edNumero->clear(); }

void TfrmVendaTouch::btOKClick() {
  // With an empty box, OK repeats the choice of the selected cell.
  if (edNumero->text().trimmed().isEmpty()) {
    if (registroAtual_ < 1) return;
    edNumero->setText(QString::number(nroMesaSelecionada));
  }
  const int numero = edNumero->text().trimmed().toInt();
  // The kind is taken from the label the operator sees, and tipoVendaSelecionada is brought into
  // line with it before the search.
  const QChar tipo = lbTipo->text() == QLatin1String("COMANDA") ? QLatin1Char('C') : QLatin1Char('M');
  tipoVendaSelecionada = tipo;
  // A number on the map is treated exactly like a click on its cell.
  if (const int v = localizar("nro_mesa", numero)) {
    SelecionarCelula(v);
    return;
  }
  // An order slip appears on the map only while it has a sale there, so a missing number may just
  // be unopened. With a range of 1 to 200, 37 leads to the offer to open it and 250 is refused. A
  // table is on the map even when free, so a missing table number is simply rejected.
  if (tipo == QLatin1Char('C')) {
    if (numero < iNroComandaInicio || numero > iNroComandaFim) {
      ui::Mensagem(S("Comanda inexistente!"), windowTitle(), ui::Ok, ui::Icon::Warning, ui::Ok);
    } else if (PerguntaSimNao(S("A comanda ainda não foi aberta, gostaria de abri-la?"), windowTitle(), true)) {
      AbrirComanda(numero);
      return;
    }
    edNumero->clear();
    edNumero->setFocus();
    return;
  }
  edNumero->clear();
  ui::Mensagem(S("Mesa inexistente!"), windowTitle(), ui::Ok, ui::Icon::Warning, ui::Ok);
}

// ----------------------------------------------------------------- forms

std::unique_ptr<QDialog> TfrmVendaTouch::criar(const QString& classe, const QString& funcao,
                                               const QVariantList& args) {
  // A class that is not registered gives a notice naming the function and a null pointer, which
  // callers test before showing the form. The arguments are passed by position.
  if (!FormularioRegistrado(classe)) {
    ui::Aviso(funcao + S(" ainda não está disponível neste sistema."));
    return nullptr;
  }
  return CriarFormulario(classe, this, args);
}

bool TfrmVendaTouch::mostrar(QDialog& f) { return confirmou(f, ExibirModal(f)); }

bool TfrmVendaTouch::identificar(const QString& campo, int& idUsuario) {
  // The caller's value is overwritten with 0 at once, so after a false return it must not be used.
  // True needs both a confirmed form and a user id above 0.
  idUsuario = 0;
  auto f = criar(S("TfrmVendaTouchAbertura"), S("A identificação do usuário"), {true, false, 3, campo});
  if (!f || !mostrar(*f)) return false;
  idUsuario = f->property("id_garcom").toInt();
  return idUsuario > 0;
}

// ----------------------------------------------------------------- opening

void TfrmVendaTouch::acAberturaDeMesaExecute() {
  // Without a selected cell there is neither a number nor a table id to open.
  if (registroAtual_ < 1) return;
  if (tipoVendaSelecionada == QLatin1Char('C')) {
    AbrirComanda(nroMesaSelecionada);
  } else {
    AbrirMesa(qrVendaMesa->FieldByName(S("id_mesa")).AsInteger());
  }
}

void TfrmVendaTouch::AbrirMesa(int idMesa) {
  int situacao = 0;
  // Read from the database again, since the map may be older than a reservation made on another
  // terminal.
  BuscarInteiro(situacao, S("select sit_001 from mesa where mes_001 = :MES and emp_001 = :EMP"),
                ArrayDeVariant(idMesa, Projeto.iEmp));
  if (situacao == 19 && !PerguntaSimNao(S("A mesa está reservada, gostaria de abrir mesmo assim?"), windowTitle(), true))
    return;
  auto f = criar(S("TfrmVendaTouchAbertura"), S("A abertura de venda"), {bExigeGarcom[0], bExigeCouvert[0], 1, QString()});
  if (!f || !mostrar(*f)) return;
  const int garcom = f->property("id_garcom").toInt();
  AberturaMesa a{.idMesa = idMesa};
  a.nroPessoas = f->property("qtd_pessoas").toInt();
  a.couvertM = f->property("qtd_couvert_m").toInt();
  a.couvertF = f->property("qtd_couvert_f").toInt();
  a.idGarcomAbertura = garcom;
  const ResultadoAberturaMesa r = AbrirVendaMesa(a);
  // The kind is set before aplicarFiltro, which filters by it, and the sale is selected before
  // ordering starts, because acPesquisarItemExecute works on the selected sale and requires state
  // 8.
  tipoVendaSelecionada = QLatin1Char('M');
  lerMapa();
  aplicarFiltro();
  // The table's id is tried first; the id of the opened sale is the second way to reach the cell.
  if (!SelecionarMesaPorId(idMesa)) irPara(r.idVenda);
  // A sale opened meanwhile on another terminal is only shown.
  if (r.desfecho == ResultadoAberturaMesa::Nova) acPesquisarItemExecute(garcom);
}

void TfrmVendaTouch::AbrirComanda(int numero) {
  // Same course as AbrirMesa with the settings of the order slips, but the slip is named by its
  // number, as it has no row of its own in the table map.
  auto f = criar(S("TfrmVendaTouchAbertura"), S("A abertura de venda"), {bExigeGarcom[1], bExigeCouvert[1], 1, QString()});
  if (!f || !mostrar(*f)) return;
  const int garcom = f->property("id_garcom").toInt();
  AberturaMesa a;
  a.nroPessoas = f->property("qtd_pessoas").toInt();
  a.couvertM = f->property("qtd_couvert_m").toInt();
  a.couvertF = f->property("qtd_couvert_f").toInt();
  a.idGarcomAbertura = garcom;
  const ResultadoAberturaMesa r = AbrirVendaComanda(numero, a);
  lerMapa();
  tipoVendaSelecionada = QLatin1Char('C');
  aplicarFiltro();
  SelecionarNumero(numero);
  // As with a table, ordering starts at once only for a sale that this call created.
  if (r.desfecho == ResultadoAberturaMesa::Nova) acPesquisarItemExecute(garcom);
}

// ----------------------------------------------------------------- ordering

void TfrmVendaTouch::acPesquisarItemExecute(int idGarcom) {
  // Copied because the selection can change while the forms below are open; the items must go to
  // the sale chosen now.
  const int venda = vendaSelecionada;
  if (venda < 1 || StatusSelecionado() != 8) return;
  // The waiter is settled in three steps: the one passed in by the opening, else one asked for
  // when the setting demands it, else the one who opened the sale. So a new sale does not ask
  // twice.
  int garcom = idGarcom;
  if (bExigeGarcom[kind()] && garcom < 1) {
    auto id = criar(S("TfrmVendaTouchAbertura"), S("A identificação do garçom"), {true, false, 2, QString()});
    if (!id || !mostrar(*id)) return;
    garcom = id->property("id_garcom").toInt();
  }
  if (garcom < 1) garcom = qrVendaMesa->FieldByName(S("id_garcom_abertura")).AsInteger();
  auto f = criar(S("TfrmVendaTouchInsercao"), S("A inserção de itens"), {venda, garcom});
  if (!f) return;
  // The destructor does its work when the method is left, after the map is refreshed and also when
  // an exception passes through. It is declared after the form check, so a form that cannot be
  // created starts no print round.
  struct Ciclo {
    ~Ciclo() {
      // Whatever the round's outcome, the new items reach production at once.
      if (ServicosMapa().CicloImpressaoMobile) ServicosMapa().CicloImpressaoMobile();
    }
  } ciclo;
  // A round that could not be written is kept: the dialog comes back with it.
  while (mostrar(*f)) {
    // Both sets are looked up by name in the form and used only while the form is alive.
    db::DataSet* itens = ConjuntoDoFormulario(*f, "cdsItensInseridos");
    db::DataSet* opcionais = ConjuntoDoFormulario(*f, "cdsOpcionaisInseridos");
    // Confirming without items ends the loop and writes nothing.
    if (!itens || !opcionais || itens->IsEmpty()) break;
    try {
      GravarPedidoTouch({.idVenda = venda, .idGarcom = garcom, .agrupar = bAgrupar[kind()]}, *itens, *opcionais);
      break;
    } catch (const VendaNaoAbertaErro& e) {
      // A sale that is no longer open would fail again on a new try, so the loop ends here. After
      // other errors there is no break, and the same form is shown again.
      ui::Aviso(QString::fromUtf8(e.what()));
      break;
    } catch (const std::exception& e) {
      ui::Erro(S("Os itens não foram gravados: ") + QString::fromUtf8(e.what()));
    }
  }
  // Runs after a cancelled round too, which also brings in what other terminals have done.
  AtualizarMapa();
}

void TfrmVendaTouch::AtualizaTotalMesa(int iVenda) {
  // Callers may pass an id that was never set; the item transfer, for instance, reads it from a
  // form property.
  if (iVenda < 1) return;
  ExecutarSQLParametros(S("select fn_calcula_total_venda(:VEN, :EMP)"), ArrayDeVariant(iVenda, Projeto.iEmp));
}

// ----------------------------------------------------------------- actions

void TfrmVendaTouch::acCancelaItemExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1) return;
  if (!temItens()) {
    ui::Aviso(S("Esta venda não possui itens!"));
    return;
  }
  // The signed-in user is the default; identificar replaces it with the person who identified
  // himself, and that id goes to the form.
  int usuario = Projeto.iUsuario;
  if (bSenhaCancelaItem[kind()] && !identificar(S("b_cancelamento_mesa"), usuario)) return;
  auto f = criar(S("TfrmControleMesaItensAcoes"), S("O cancelamento de itens"), {venda, usuario, 3, true, false});
  if (!f) return;
  // The form's result is not consulted: the total and the map are refreshed however it was closed.
  ExibirModal(*f);
  AtualizaTotalMesa(venda);
  AtualizarMapa();
}

bool TfrmVendaTouch::imprimirPreConta(int idVenda) {
  QString erro;
  // Printing comes before marking, so a failed print shows its error and does not mark the bill as
  // printed.
  if (!preConta_->ImprimeVenda({.id_venda = idVenda, .pre_visualizar = false, .Conta = false}, erro)) {
    ui::Aviso(erro);
    return false;
  }
  return MarcarContaImpressa(idVenda);
}

void TfrmVendaTouch::acPreFechamentoImprimirExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1) return;
  if (!temItens()) {
    ui::Aviso(S("Esta venda não possui itens!"));
    return;
  }
  if (!ui::Pergunta(S("Confirma o encerramento da venda atual?"))) return;
  // Serves only to receive the identification; the id is not used further.
  int usuario = 0;
  if (bSenhaPreFechamento[kind()] && !identificar(S("b_permite_prefechamento_mesa_comanda"), usuario)) return;
  // The result can be ignored, as a print error has already been shown and the map is read again
  // either way.
  imprimirPreConta(venda);
  AtualizarMapa();
}

void TfrmVendaTouch::acFecharMesaExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1) return;
  int usuario = 0;
  if (bSenhaFechamento[kind()] && !identificar(S("b_permite_fechamento_mesa_comanda"), usuario)) return;
  // The state is asked for again after the identification instead of being taken from the map, as
  // another terminal may have changed the sale meanwhile. Only 8 and 21 can go on.
  const int status = SituacaoVendaMesa(venda);
  if (status != 8 && status != 21) return;
  if (!temItens()) {
    ui::Aviso(S("Esta venda não possui itens!"));
    return;
  }
  // The conditions are tested in order, so the pre-bill is printed only when the setting demands
  // it and the sale is not yet in state 21. If printing or marking fails, closing stops here.
  if (bExigePreFechamento[kind()] && status != 21 && !imprimirPreConta(venda)) {
    AtualizarMapa();
    return;
  }
  if (auto f = criar(S("TfrmControleMesaFechamento"), S("O fechamento da venda"), {venda, true, false}))
    ExibirModal(*f);
  AtualizarMapa();
}

void TfrmVendaTouch::acReabrirMesaExecute() {
  const int venda = vendaSelecionada;
  // cliqueAbertura calls this for several states and depends on this test to filter them.
  if (venda < 1 || StatusSelecionado() != 21) return;
  if (!PerguntaSimNao(S("A %1 encontra-se fechada, deseja reabrir a %1 selecionada?").arg(nomeTipo()), windowTitle(), true))
    return;
  bool direito = false;
  BuscarPermissao(direito, S("select b_reabrir_mesa_comanda from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  int usuario = 0;
  // Somebody has to identify himself when the setting asks for it, or when the signed-in user
  // lacks the right to reopen. A user with the right and no such setting goes straight on.
  if ((bSenhaReabrir[kind()] || !direito) && !identificar(S("b_reabrir_mesa_comanda"), usuario)) return;
  // The condition on state 21 in the update makes it change nothing if another terminal has
  // reopened or finished the sale in the meantime.
  ExecutarSQLParametros(S("update venda set sit_001 = 8 where emp_001 = :EMP and ven_001 = :VEN and sit_001 = 21"),
                        ArrayDeVariant(Projeto.iEmp, venda));
  AtualizarMapa();
}

void TfrmVendaTouch::acTranferenciaMesaExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1 || tipoVendaSelecionada != QLatin1Char('M')) return;
  int usuario = Projeto.iUsuario;
  if (bSenhaTransfMesa && !identificar(S("b_transferencia_mesa"), usuario)) return;
  auto f = criar(S("TfrmControleMesaJuntarTransferir"), S("A transferência de mesa"),
                 {venda, nroMesaSelecionada, 1, usuario});
  if (!f) return;
  const bool ok = mostrar(*f);
  // Read while the form still exists, before the map is reloaded.
  const int destino = f->property("id_mesa_destino").toInt();
  lerMapa();
  aplicarFiltro();
  // After a confirmed transfer the selection follows the sale to its new table, and
  // nroMesaSelecionada already holds the new number when the box is filled. Otherwise the old
  // number is looked up, and if that is gone too the item list is emptied.
  if (ok && destino > 0 && SelecionarMesaPorId(destino)) {
    edNumero->setText(QString::number(nroMesaSelecionada));
  } else if (!SelecionarNumero(nroMesaSelecionada)) {
    carregarVenda();
  }
}

void TfrmVendaTouch::acTranferenciaItemExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1) return;
  if (!temItens()) {
    ui::Aviso(S("Esta venda não possui itens!"));
    return;
  }
  int usuario = 0;
  if (bSenhaTransfItem && !identificar(S("b_permite_transferencia_item"), usuario)) return;
  auto f = criar(S("TfrmTransferenciaitem"), S("A transferência de itens"), {venda, 0});
  if (!f) return;
  if (mostrar(*f)) {
    // Items left one sale and joined another, so both totals are recalculated. A cancelled dialog
    // moved nothing and needs neither.
    AtualizaTotalMesa(venda);
    AtualizaTotalMesa(f->property("id_venda_destino").toInt());
  }
  AtualizarMapa();
}

void TfrmVendaTouch::acPagamentoAntecipadoExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1) return;
  if (auto f = criar(S("TfrmControleMesaPagamentoAntecipado"), S("O pagamento parcial"),
                     {venda, true, 0.0, ArgumentoHospede(nullptr)}))
    ExibirModal(*f);
  AtualizarMapa();
}

void TfrmVendaTouch::acAlterarTituloMesaExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1) return;
  if (auto f = criar(S("TfrmControleMesaRenomear"), S("O nome da venda"), {venda})) ExibirModal(*f);
  // The title is part of the cell text and decides its font size, so the map has to be read again.
  AtualizarMapa();
}

void TfrmVendaTouch::acCancelaMesaExecute() {
  const int venda = vendaSelecionada;
  const int status = StatusSelecionado();
  if (venda < 1 || (status != 8 && status != 21)) return;
  int antecipado = 0;
  // Checked before the operator is asked anything: one partial payment in state 4 is enough to
  // refuse the cancellation.
  if (BuscarInteiro(antecipado,
                    S("select 1 from venda_pag_antecipado where id_venda = :VEN and id_empresa = :EMP"
                      " and id_situacao = 4 limit 1"),
                    ArrayDeVariant(venda, Projeto.iEmp))) {
    ui::Aviso(S("A venda não pode ser cancelada pois já recebeu pagamento!"));
    return;
  }
  if (!PerguntaSimNao(S("Deseja cancelar esta venda?"), windowTitle(), true)) return;
  int algum = 0;
  // Looks for items in any state. A sale whose items were all cancelled still has rows and takes
  // the longer path below, through CancelarVenda.
  if (!BuscarInteiro(algum, S("select 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP limit 1"),
                     ArrayDeVariant(venda, Projeto.iEmp))) {
    // Nothing was ordered: the sale goes, and its table is free again. Only
    // while it is still open and itemless (another terminal may have ordered).
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    // The lock on the sale's items is taken before the check is repeated, since the answer
    // obtained outside the transaction may be out of date. The "for update" then holds the sale's
    // row until the commit.
    BloquearTabelaChave(c, S("vendaitem"), venda);
    int vazia = 0;
    const bool apagar = BuscarInteiro(
        c, vazia,
        S("select 1 from venda v where v.ven_001 = :VEN and v.emp_001 = :EMP and v.sit_001 in (8, 21)"
          " and not exists (select 1 from vendaitem i where i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001)"
          " for update"),
        ArrayDeVariant(venda, Projeto.iEmp));
    if (apagar) {
      // The table is released through the sale's id, so this goes before the row is deleted.
      TMesaExecute::LiberarMesaPeloIdVenda(c, Projeto.iEmp, venda);
      ExecutarSQLParametros(c, S("delete from venda where ven_001 = :VEN and emp_001 = :EMP"),
                            ArrayDeVariant(venda, Projeto.iEmp));
    }
    // Committed even when nothing was deleted, which ends the transaction and its row lock. The
    // success message waits until after it.
    tx.commit();
    if (apagar) ui::Informacao(S("Venda cancelada com sucesso!"));
    AtualizarMapa();
    return;
  }
  bool direito = false;
  BuscarPermissao(direito, S("select b_cancelamento_mesa from usuarios where usu_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  int usuario = Projeto.iUsuario;
  // Same rule as for reopening: the setting or a missing right calls for identification, and the
  // cancellation is then recorded under that user instead of the signed-in one.
  if ((bSenhaCancelaVenda[kind()] || !direito) && !identificar(S("b_cancelamento_mesa"), usuario)) return;
  // The last argument is the table's number; an order slip passes 0.
  CancelarVenda(venda, usuario, S("Cancelamento"), true, true, true, false,
                tipoVendaSelecionada == QLatin1Char('M') ? nroMesaSelecionada : 0);
  AtualizarMapa();
}

void TfrmVendaTouch::acLimparMesaExecute() {
  const int venda = vendaSelecionada;
  if (venda < 1 || StatusSelecionado() != 15) return;
  if (!PerguntaSimNao(S("Deseja liberar esta %1?").arg(nomeTipo()), windowTitle(), true)) return;
  db::Connection& c = ConexaoPrincipal();
  // Both changes belong in one transaction. With ven_015 at 0 the finished sale no longer meets
  // the map's condition for state 15, and the table must become free in the same step.
  db::TransactionScope tx(c);
  ExecutarSQLParametros(c, S("update venda set ven_015 = 0 where ven_001 = :VEN and emp_001 = :EMP"),
                        ArrayDeVariant(venda, Projeto.iEmp));
  TMesaExecute::LiberarMesaPeloIdVenda(c, Projeto.iEmp, venda);
  tx.commit();
  // Read after the commit, so the map shows the released table.
  AtualizarMapa();
}
