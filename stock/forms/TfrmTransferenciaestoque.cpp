/*
 * Moves stock of products or ingredients from one sector to another and lists the past transfers
 * of a chosen day. The constructor identifies the user, builds both pages and leaves the form
 * idle; "Novo" opens a transfer, each insertion copies the current row of the origin stock query
 * into an in-memory list, and the confirmation hands that list to GravarTransferenciaEstoque
 * before showing the ticket. The typed code filters the stock query, so the query's current row is
 * the item in hand. The history page has its own queries, where the items follow the selected
 * transfer.
 */
#include "stock/forms/TfrmTransferenciaestoque.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "catalog/FerramentasProduto.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// The two type names are both the entries of the type combos and the text they are compared with,
// so a caption changed here stays consistent with ingredientes() and btFiltrarClick.
const QString kAlerta = QStringLiteral("ALERTA");
const QString kProdutos = QStringLiteral("PRODUTOS");
const QString kIngredientes = QStringLiteral("INGREDIENTES");

void alerta(const QString& texto) { ui::Mensagem(texto, kAlerta, ui::Ok, ui::Icon::Warning, ui::Ok); }

// The message, the focus on the offending control and the quiet end of the action.
[[noreturn]] void recusar(const QString& texto, QWidget* foco) {
  // The control gets the focus only after the message has been answered. Callers rely on this
  // function never returning: their checks stand one after another without else or return.
  alerta(texto);
  if (foco) foco->setFocus();
  ui::Abort();
}

// Shared by the origin, destination and history combos. The aliases codigo and descricao give the
// id and the name of each sector of the company, in id order.
const char* const kSqlSetores =
    "select id_setor as codigo, descricao from setor_estoque where id_empresa = :emp and id_situacao = 4"
    " order by id_setor";

// The text may be empty: the stock and history queries receive their SQL right before each
// opening, because it depends on the chosen type.
std::shared_ptr<db::Query> novaLista(const QString& sql) {
  auto q = std::make_shared<db::Query>(&ConexaoPrincipal());
  q->ReadOnly = true;
  q->SQL.setText(sql);
  return q;
}

void abrirSetores(db::Query& q, QComboBox* combo) {
  q.Close();
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.Open();
  PreencherLista(combo, q);
}

// A grid over a data source with its columns (field, caption).
dbui::DBGrid* novaGrade(QWidget* pai, dbui::DataSource* fonte,
                        std::initializer_list<std::pair<const char*, const char*>> colunas) {
  // The columns are added in the order given and announced once at the end by columnsChanged. The
  // delete click depends on this order, since it looks at the last column of the transfer grid.
  auto* g = new dbui::DBGrid(pai);
  g->setDataSource(fonte);
  dbui::DBGridModel* m = g->gridModel();
  for (const auto& [campo, legenda] : colunas) m->addColumn(QLatin1String(campo), QString::fromUtf8(legenda));
  m->columnsChanged();
  return g;
}

// Adding the control to this layout makes the new wrapper its parent, whatever parent it was
// created with. An empty label still takes its line, which keeps buttons such as "Inserir" level
// with the labelled fields beside them.
QWidget* comRotulo(QWidget* pai, const QString& rotulo, QWidget* controle) {
  auto* w = new QWidget(pai);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  l->addWidget(new QLabel(rotulo, w));
  l->addWidget(controle);
  return w;
}

}  // namespace

TfrmTransferenciaestoque::TfrmTransferenciaestoque(QWidget* owner) : TfrmModelo(owner) {
  // The user who signs the transfer identifies first; otherwise there is no form.
  if (!IdentificarUsuario(QStringLiteral("b_permite_transferencia_estoque"), id_usuario)) ui::Abort();
  // The name is read once here and kept for the ticket, while the transfer itself is recorded with
  // id_usuario.
  BuscarTexto(nome_usuario, QStringLiteral("select usu_002 from usuarios where usu_001 = :usu"), QVariantList{id_usuario});

  setCaption(QStringLiteral("Transferência de Estoque"));
  resize(1100, 640);
  pgPrincipal = new QTabWidget(PnlDados);
  auto* raizDados = new QVBoxLayout(PnlDados);
  raizDados->setContentsMargins(6, 6, 6, 6);
  raizDados->addWidget(pgPrincipal);

  // ----- the "Transferência" page
  tsTransferencia = new QWidget(pgPrincipal);
  pgPrincipal->addTab(tsTransferencia, QStringLiteral("Transferência"));
  auto* raiz = new QVBoxLayout(tsTransferencia);
  auto* comandos = new QHBoxLayout();
  raiz->addLayout(comandos);
  btNovo = new TBotaoPainel(QStringLiteral("Novo"), tsTransferencia);
  btConfirmarTransferencia = new TBotaoPainel(QStringLiteral("Confirmar Transferência"), tsTransferencia);
  btCancelarTransferencia = new TBotaoPainel(QStringLiteral("Cancelar Transferência"), tsTransferencia);
  edData = new QDateEdit(tsTransferencia);
  edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edData->setCalendarPopup(true);
  edHora = new QTimeEdit(tsTransferencia);
  edHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  comandos->addWidget(btNovo);
  comandos->addWidget(btConfirmarTransferencia);
  comandos->addWidget(btCancelarTransferencia);
  comandos->addStretch(1);
  comandos->addWidget(comRotulo(tsTransferencia, QStringLiteral("DATA"), edData));
  comandos->addWidget(comRotulo(tsTransferencia, QStringLiteral("HORÁRIO"), edHora));

  auto* setores = new QHBoxLayout();
  raiz->addLayout(setores);
  cbSetorOrigem = new QComboBox(tsTransferencia);
  cbSetorDestino = new QComboBox(tsTransferencia);
  cbTipoEstoque = new QComboBox(tsTransferencia);
  // PRODUTOS must stay first: estadoOcioso goes back to index 0 to make products the starting
  // type.
  cbTipoEstoque->addItems({kProdutos, kIngredientes});
  for (QComboBox* c : {cbSetorOrigem, cbSetorDestino}) c->setMinimumWidth(200);
  setores->addWidget(comRotulo(tsTransferencia, QStringLiteral("SETOR ORIGEM"), cbSetorOrigem));
  setores->addWidget(comRotulo(tsTransferencia, QStringLiteral("SETOR DESTINO"), cbSetorDestino));
  setores->addWidget(comRotulo(tsTransferencia, QStringLiteral("TIPO ESTOQUE"), cbTipoEstoque));
  setores->addStretch(1);

  auto* item = new QHBoxLayout();
  raiz->addLayout(item);
  QWidget* linhaProduto = NovaLinhaProduto(tsTransferencia, edCodigo, btPesquisar, lbDescricao);
  edQuantidade = new TCampoValor(tsTransferencia, 0, 999999999.0, 3);
  btInserir = new QPushButton(QStringLiteral("Inserir"), tsTransferencia);
  linhaProduto->setMinimumWidth(460);
  item->addWidget(comRotulo(tsTransferencia, QStringLiteral("CÓDIGO"), linhaProduto));
  item->addWidget(comRotulo(tsTransferencia, QStringLiteral("QUANTIDADE"), edQuantidade));
  item->addWidget(comRotulo(tsTransferencia, QString(), btInserir));
  item->addStretch(1);

  qrSetorOrigem = novaLista(QLatin1String(kSqlSetores));
  qrSetorDestino = novaLista(QLatin1String(kSqlSetores));
  qrEstoqueOrigem = novaLista(QString());
  // Decides which stock rows are visible while the filter is on. With filtroPorId_ the typed text
  // is compared trimmed with the id, so " 7 " finds id 7; otherwise it must equal the code
  // exactly, spaces and case included. The lambda reads the field live, so aplicarFiltroCodigo has
  // to set filtroPorId_ before it turns the filter on.
  qrEstoqueOrigem->OnFilterRecord = [this](db::DataSet& ds) {
    const QString codigo = edCodigo->text();
    return filtroPorId_ ? ds.FieldByName(QStringLiteral("id")).AsString() == codigo.trimmed()
                        : ds.FieldByName(QStringLiteral("codigo")).AsString() == codigo;
  };
  dsEstoqueOrigem = new dbui::DataSource(qrEstoqueOrigem, this);
  dsEstoqueOrigem->setAutoEdit(false);

  // The list of items waiting for confirmation. It has no database behind it, and each row carries
  // its own sectors, quantity and type, so that itensDaLista needs nothing from the input fields.
  cdsTransferencia = std::make_shared<db::MemTable>();
  {
    db::MemTable& t = *cdsTransferencia;
    t.addField(QStringLiteral("codigo"), db::FieldType::String, 40);
    t.addField(QStringLiteral("descricao"), db::FieldType::String, 50);
    t.addField(QStringLiteral("id_estoque_origem"), db::FieldType::Integer);
    t.addField(QStringLiteral("id_estoque_destino"), db::FieldType::Integer);
    t.addField(QStringLiteral("estoque_origem"), db::FieldType::String, 50);
    t.addField(QStringLiteral("estoque_destino"), db::FieldType::String, 50);
    t.addField(QStringLiteral("qtd_estoque_transferido"), db::FieldType::Float);
    t.addField(QStringLiteral("valor_total_produto"), db::FieldType::Float);
    t.addField(QStringLiteral("id_produto"), db::FieldType::Integer);
    t.addField(QStringLiteral("tipo_material"), db::FieldType::String, 1);
    t.addField(QStringLiteral("excluir"), db::FieldType::String, 10);  // the row's delete button
    t.CreateDataSet();
  }
  dsTransferencia = new dbui::DataSource(cdsTransferencia, this);
  dsTransferencia->setAutoEdit(false);

  auto* listas = new QHBoxLayout();
  raiz->addLayout(listas, 1);
  grdEstoqueOrigem = novaGrade(tsTransferencia, dsEstoqueOrigem,
                               {{"codigo", "Código"}, {"descricao", "Descrição"}, {"quantidade", "Quantidade"}});
  grdTransferencia = novaGrade(tsTransferencia, dsTransferencia,
                               {{"codigo", "CÓDIGO"},
                                {"descricao", "DESCRIÇÃO"},
                                {"estoque_origem", "ESTQ ORIGEM"},
                                {"estoque_destino", "ESTQ DESTINO"},
                                {"qtd_estoque_transferido", "QTDE TRANSFERIDA"},
                                {"valor_total_produto", "VALOR TOTAL"},
                                {"excluir", " "}});
  listas->addWidget(grdEstoqueOrigem, 1);
  listas->addWidget(grdTransferencia, 2);

  // ----- the "Itens Transferidos" page
  tsItensTransferidos = new QWidget(pgPrincipal);
  pgPrincipal->addTab(tsItensTransferidos, QStringLiteral("Itens Transferidos"));
  auto* hist = new QVBoxLayout(tsItensTransferidos);
  auto* filtros = new QHBoxLayout();
  hist->addLayout(filtros);
  cbSetorHistorico = new QComboBox(tsItensTransferidos);
  cbSetorHistorico->setMinimumWidth(200);
  edDataHistorico = new QDateEdit(tsItensTransferidos);
  edDataHistorico->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edDataHistorico->setCalendarPopup(true);
  edDataHistorico->setDate(app::agora().date());
  cbTipoHistorico = new QComboBox(tsItensTransferidos);
  cbTipoHistorico->addItems({kProdutos, kIngredientes});
  btFiltrar = new QPushButton(QStringLiteral("Filtrar"), tsItensTransferidos);
  filtros->addWidget(comRotulo(tsItensTransferidos, QStringLiteral("SETOR DE ORIGEM"), cbSetorHistorico));
  filtros->addWidget(comRotulo(tsItensTransferidos, QStringLiteral("DATA"), edDataHistorico));
  filtros->addWidget(comRotulo(tsItensTransferidos, QStringLiteral("TIPO ESTOQUE"), cbTipoHistorico));
  filtros->addWidget(comRotulo(tsItensTransferidos, QString(), btFiltrar));
  filtros->addStretch(1);
  qrSetorHistorico = novaLista(QLatin1String(kSqlSetores));
  qrTransferencias = novaLista(QString());
  qrItensTransferidos = novaLista(QString());
  // Moving to another transfer reloads the lower grid, so the items shown belong to the selected
  // row.
  qrTransferencias->AfterScroll = [this](db::DataSet&) { abrirItensTransferidos(); };
  dsTransferencias = new dbui::DataSource(qrTransferencias, this);
  dsItensTransferidos = new dbui::DataSource(qrItensTransferidos, this);
  grdTransferencias = novaGrade(tsItensTransferidos, dsTransferencias,
                                {{"data_transferencia", "DATA"},
                                 {"horario", "HORÁRIO"},
                                 {"estoque_origem", "ESTOQUE ORIGEM"},
                                 {"estoque_destino", "ESTOQUE DESTINO"},
                                 {"usuario", "USUÁRIO RESPONSÁVEL PELA TRANSFERÊNCIA"}});
  grdItensTransferidos = novaGrade(tsItensTransferidos, dsItensTransferidos,
                                   {{"codigo", "CÓDIGO"}, {"descricao", "DESCRIÇÃO"}, {"quantidade", "QUANTIDADE"},
                                    {"valor_total", "VALOR TOTAL"}});
  hist->addWidget(grdTransferencias, 1);
  hist->addWidget(grdItensTransferidos, 1);

  adicionarBotao(QStringLiteral("Sair"), [this] { Close(); });
  // Connects a button to a member handler through executar, the same wrapper used for the combo,
  // code and grid signals below. The handlers can leave through ui::Abort in the middle, so a new
  // button belongs here too rather than in a direct connect.
  auto clique = [this](QAbstractButton* b, void (TfrmTransferenciaestoque::*acao)()) {
    connect(b, &QAbstractButton::clicked, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
  };
  clique(btNovo, &TfrmTransferenciaestoque::btNovoClick);
  clique(btConfirmarTransferencia, &TfrmTransferenciaestoque::btConfirmarTransferenciaClick);
  clique(btCancelarTransferencia, &TfrmTransferenciaestoque::btCancelarTransferenciaClick);
  clique(btPesquisar, &TfrmTransferenciaestoque::btPesquisarClick);
  clique(btInserir, &TfrmTransferenciaestoque::btInserirClick);
  clique(btFiltrar, &TfrmTransferenciaestoque::btFiltrarClick);
  // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code that
  // selects a sector itself must therefore load the stock itself, as btNovoClick does.
  connect(cbSetorOrigem, &QComboBox::activated, this,
          [this] { executar([this] { cbSetorOrigemChange(); }); });
  // Unlike activated, textChanged also fires when code changes the text. The search result set by
  // btPesquisarClick is filtered this way, and the clear in limparItem takes the filter off again.
  connect(edCodigo, &QLineEdit::textChanged, this, [this] { executar([this] { edCodigoChange(); }); });
  // The last column is "excluir", whose cells act as the row's delete button. A column added after
  // it in the grid would take over the click.
  connect(grdTransferencia, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (i.column() == grdTransferencia->gridModel()->columnCount() - 1)
      executar([this] { btExcluirItemClick(); });
  });
  // The form watches the field from outside to learn when it gains the focus; eventFilter reacts
  // to that.
  edQuantidade->installEventFilter(this);

  // The page, the lists and the width of the ticket.
  pgPrincipal->setCurrentWidget(tsTransferencia);
  abrirSetores(*qrSetorOrigem, cbSetorOrigem);
  abrirSetores(*qrSetorDestino, cbSetorDestino);
  abrirSetores(*qrSetorHistorico, cbSetorHistorico);
  // Read once when the form opens and used for each ticket printed from it.
  numero_colunas_impressora = LarguraTicketTransferencia();
  estadoOcioso();
}

TfrmTransferenciaestoque::~TfrmTransferenciaestoque() = default;

void TfrmTransferenciaestoque::FormShow() { TfrmModelo::FormShow(); }

// Only observes: the event still goes on to the base class and the field, so the focus change
// itself works as usual.
bool TfrmTransferenciaestoque::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edQuantidade && event->type() == QEvent::FocusIn) edQuantidadeEnter();
  return TfrmModelo::eventFilter(watched, event);
}

// The base class sees the key first. Enter then acts like Tab, and Key is set to 0 to mark it as
// handled.
void TfrmTransferenciaestoque::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}

bool TfrmTransferenciaestoque::ingredientes() const { return cbTipoEstoque->currentText() == kIngredientes; }

// The state between transfers: "Novo" is the only command of the transfer page left enabled, the
// type is back to products, and date and time show the current moment. Sectors and the item list
// are not touched here.
void TfrmTransferenciaestoque::estadoOcioso() {
  btNovo->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{cbSetorOrigem, cbSetorDestino, cbTipoEstoque, edCodigo, btPesquisar,
                                                    edQuantidade, btInserir, btConfirmarTransferencia,
                                                    btCancelarTransferencia, edData, edHora})
    w->setEnabled(false);
  cbTipoEstoque->setCurrentIndex(0);
  const QDateTime agora = app::agora();
  edData->setDate(agora.date());
  edHora->setTime(agora.time());
}

void TfrmTransferenciaestoque::btNovoClick() {
  btNovo->setEnabled(false);
  // Confirming stays disabled until btInserirClick has put an item in the list.
  btConfirmarTransferencia->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{btInserir, btCancelarTransferencia, edData, edHora, cbSetorOrigem,
                                                    cbSetorDestino, cbTipoEstoque, edCodigo, btPesquisar, edQuantidade})
    w->setEnabled(true);
  // Taken again because the form may have been idle for a long while since estadoOcioso filled
  // these fields. The user can still change both before confirming.
  const QDateTime agora = app::agora();
  edData->setDate(agora.date());
  edHora->setTime(agora.time());
  // With no sector at all the index becomes -1. Otherwise both combos start on their first entry,
  // which is the same sector since both lists come from the same query, so the user has to change
  // one of them before btInserirClick accepts an item.
  cbSetorOrigem->setCurrentIndex(cbSetorOrigem->count() > 0 ? 0 : -1);
  cbSetorDestino->setCurrentIndex(cbSetorDestino->count() > 0 ? 0 : -1);
  edCodigo->setFocus();
  // Has to come after the sector is selected, because the query takes its sector from the combo.
  abrirEstoqueOrigem();
}

// Loads the stock of the origin sector for the current type. Both selects return the same column
// names (id, descricao, codigo, quantidade, preco, tipo), so the filter, the grid and
// btInserirClick work the same for either type; a column needed by them must be added to both. The
// constant tipo, 'C' or 'M', travels with the item into the list and on to the recording.
void TfrmTransferenciaestoque::abrirEstoqueOrigem() {
  db::Query& q = *qrEstoqueOrigem;
  q.Close();
  // The old filter is taken off before the SQL changes, and aplicarFiltroCodigo at the end puts it
  // back for the new rows according to the code still typed.
  q.setFiltered(false);
  // Keeps the type of the rows actually loaded. The code filter goes by this flag and not by the
  // combo, so its rule matches the rows it is applied to.
  origemIngredientes_ = ingredientes();
  if (origemIngredientes_)
    q.SQL.setText(QStringLiteral(
        "select c.id_composicao as id, c.descricao, c.codigo_ref as codigo, s.quantidade, c.valor_custo as preco,"
        " se.id_setor, se.descricao as setor, 'C' as tipo"
        " from composicao c"
        " join setor_estoque_composicao s on s.id_composicao = c.id_composicao and s.id_empresa = c.id_empresa"
        " join setor_estoque se on se.id_setor = s.id_setor and se.id_empresa = s.id_empresa"
        " join unidades u on u.uni_001 = c.id_unidade and u.emp_001 = c.id_empresa"
        " where c.id_empresa = :emp and c.id_situacao = 4 and s.id_setor = :setor order by c.descricao, c.id_composicao"));
  else
    q.SQL.setText(QStringLiteral(
        "select m.mat_001 as id, m.mat_003 as descricao, m.mat_004 as codigo, s.quantidade, m.mat_012 as preco,"
        " se.id_setor, se.descricao as setor, 'M' as tipo"
        " from materiais m"
        " join setor_estoque_material s on s.id_material = m.mat_001 and s.id_empresa = m.emp_001"
        " join setor_estoque se on se.id_setor = s.id_setor and se.id_empresa = s.id_empresa"
        " where m.emp_001 = :emp and s.id_setor = :setor order by m.mat_003, m.mat_001"));
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.ParamByName(QStringLiteral("setor")).setValue(CodigoEscolhido(cbSetorOrigem));
  q.Open();
  q.FieldByName(QStringLiteral("quantidade")).DisplayFormat = QStringLiteral("#,##0.000");
  aplicarFiltroCodigo();
}

void TfrmTransferenciaestoque::cbSetorOrigemChange() { abrirEstoqueOrigem(); }

// Narrows the stock list to the typed code and shows the description of the first match. When
// nothing matches, the list is empty and so is the description, which btInserirClick later reports
// as a product not found.
void TfrmTransferenciaestoque::aplicarFiltroCodigo() {
  db::Query& q = *qrEstoqueOrigem;
  const QString codigo = edCodigo->text();
  // The filter goes off first for two reasons: an empty code must show the full list again, and
  // the Locate below has to search all rows rather than those left by the previous code.
  q.setFiltered(false);
  if (!q.Active() || codigo.isEmpty()) {
    if (codigo.isEmpty()) lbDescricao->clear();
    return;
  }
  // An ingredient is found by its reference code or, as the search returns it, by its id.
  filtroPorId_ = false;
  // The reference code wins over the id. Typing "12" matches the ingredient with code "12" if the
  // sector has one, and otherwise the one with id 12; "12A" is not a number and is compared only
  // with the codes. Products are always matched by code.
  if (origemIngredientes_) {
    bool numero = false;
    codigo.trimmed().toInt(&numero);
    filtroPorId_ = numero && !q.Locate(QStringLiteral("codigo"), codigo);
  }
  q.setFiltered(true);
  // Puts the query on the first visible row. That position matters beyond the label, because
  // btInserirClick takes item, price and available quantity from the current row.
  q.First();
  lbDescricao->setText(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("descricao")).AsString());
}

void TfrmTransferenciaestoque::edCodigoChange() { aplicarFiltroCodigo(); }

// Lets the user pick an item that has a stock row in the origin sector and copies the result into
// the code field. Both searches are limited to the company and the sector, like the list the
// result is then looked up in.
void TfrmTransferenciaestoque::btPesquisarClick() {
  // Without a chosen sector this becomes 0, so the condition is still valid SQL.
  const int setor = CodigoEscolhido(cbSetorOrigem).toInt();
  QVariant escolhido;
  if (ingredientes()) {
    TfrmBuscaRegistro busca(
        this,
        QStringLiteral("select c.id_composicao, c.descricao, c.valor_custo, s.quantidade, se.descricao as setor,"
                       " u.uni_002 from composicao c"
                       " join setor_estoque_composicao s on s.id_composicao = c.id_composicao and s.id_empresa = c.id_empresa"
                       " join setor_estoque se on se.id_setor = s.id_setor and se.id_empresa = s.id_empresa"
                       " join unidades u on u.uni_001 = c.id_unidade and u.emp_001 = c.id_empresa"),
        {0, 1, 2, 3, 4},
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor Custo"), QStringLiteral("Quantidade"),
         QStringLiteral("Setor")},
        0, 1, QStringLiteral(" c.id_situacao = 4 and c.id_empresa = %1 and s.id_setor = %2").arg(Projeto.iEmp).arg(setor),
        800, 500);
    ExibirModal(busca);
    if (busca.Tag == 1) escolhido = busca.valor_retorno;
  } else {
    TfrmBuscaRegistro busca(
        this,
        QStringLiteral("select m.mat_001, m.mat_004, m.mat_003, c.cat_002, u.uni_002, m.mat_012 from materiais m"
                       " join setor_estoque_material s on s.id_material = m.mat_001 and s.id_empresa = m.emp_001"
                       " left join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001"
                       " left join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001"),
        {1, 2, 3, 4, 5},
        {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Unidade"),
         QStringLiteral("Preço")},
        1, 1, QStringLiteral(" m.sit_001 = 4 and m.emp_001 = %1 and s.id_setor = %2").arg(Projeto.iEmp).arg(setor), 800,
        500);
    ExibirModal(busca);
    if (busca.Tag == 1) escolhido = busca.valor_retorno;
  }
  // A search closed without a choice leaves escolhido invalid, and the code typed before stays.
  // Otherwise setText fires textChanged, and edCodigoChange filters the list without a call from
  // here.
  if (escolhido.isValid() && !escolhido.isNull()) edCodigo->setText(escolhido.toString());
  // Gaining the focus also sets the quantity to 1, through eventFilter.
  edQuantidade->setFocus();
}

// Runs each time the field gains the focus, so the usual single unit needs no typing. A quantity
// entered earlier is replaced as well when the user comes back to the field.
void TfrmTransferenciaestoque::edQuantidadeEnter() { edQuantidade->setValue(1); }

// Clearing the code also removes the filter through edCodigoChange, so the whole stock of the
// sector is visible again. The query's current row can change with that: read what is needed from
// it before calling this.
void TfrmTransferenciaestoque::limparItem() {
  edCodigo->clear();
  edQuantidade->setValue(0);
  lbDescricao->clear();
}

// Checks the input and adds the current stock row to the list. The checks run from the empty
// fields to the stock itself, and the first that fails ends the action, so nothing is appended
// unless they all pass.
void TfrmTransferenciaestoque::btInserirClick() {
  const QVariant origem = CodigoEscolhido(cbSetorOrigem);
  const QVariant destino = CodigoEscolhido(cbSetorDestino);
  const double quantidade = edQuantidade->value();
  if (cbTipoEstoque->currentIndex() < 0)
    recusar(QStringLiteral("CAMPO PRODUTO OU INGREDIENTE NÃO PODE SER VAZIO"), cbTipoEstoque);
  if (!origem.isValid()) recusar(QStringLiteral("POR FAVOR PREENCHER O CAMPO SETOR ORIGEM!"), cbSetorOrigem);
  if (!destino.isValid()) recusar(QStringLiteral("POR FAVOR PREENCHER O CAMPO SETOR DESTINO!"), cbSetorDestino);
  // Written as a negation so that NaN is refused too, which a test for quantidade <= 0 would let
  // through.
  if (!(quantidade > 0)) recusar(QStringLiteral("QUANTIDADE INVÁLIDA!"), edQuantidade);
  if (edCodigo->text().trimmed().isEmpty())
    recusar(QStringLiteral("PRODUTO NÃO ENCONTRADO, POR FAVOR INFORME UM PRODUTO!"), edCodigo);
  if (origem.toInt() == destino.toInt())
    recusar(QStringLiteral("O SETOR ORIGEM NÃO PODE SER O MESMO DO SETOR DESTINO, POR FAVOR VERIFIQUE OS SETORES"),
            cbSetorDestino);
  // Uses the row the query stands on: the first match of the code, or another visible row if the
  // user has moved to it in the grid.
  db::Query& q = *qrEstoqueOrigem;
  if (!q.Active() || q.IsEmpty()) recusar(QStringLiteral("PRODUTO NÃO ENCONTRADO!"), edCodigo);
  // The margin of 1e-9 absorbs the rounding of binary fractions, such as 0.1 + 0.2 coming out
  // slightly above 0.3. With 2.5 in stock, 2.5 passes and 2.501 is refused. The stock was read
  // when the list was loaded, so the recording can still find less than this.
  if (quantidade > q.FieldByName(QStringLiteral("quantidade")).AsFloat() + 1e-9)
    recusar(QStringLiteral("A QUANTIDADE A SER TRANSFERIDA É MAIOR QUE O ESTOQUE ATUAL DO PRODUTO!"), edQuantidade);
  db::MemTable& t = *cdsTransferencia;
  const QString tipo = q.FieldByName(QStringLiteral("tipo")).AsString();
  const int id = q.FieldByName(QStringLiteral("id")).AsInteger();
  // Comes before Append so that a refused item leaves no half-filled row in the list.
  RecusarTipoOuItemRepetido(t, QStringLiteral("tipo_material"), QStringLiteral("id_produto"), tipo, id,
                            [this] { limparItem(); }, edCodigo);
  t.Append();
  // The cuts to 40 and 50 characters follow the field sizes declared for this table in the
  // constructor; change both together.
  t.FieldByName(QStringLiteral("codigo")).setAsString(q.FieldByName(QStringLiteral("codigo")).AsString().left(40));
  t.FieldByName(QStringLiteral("descricao")).setAsString(q.FieldByName(QStringLiteral("descricao")).AsString().left(50));
  // The sectors are stored with the row. Choosing other sectors afterwards affects only the items
  // inserted from then on.
  t.FieldByName(QStringLiteral("id_estoque_origem")).setAsInteger(origem.toInt());
  t.FieldByName(QStringLiteral("id_estoque_destino")).setAsInteger(destino.toInt());
  t.FieldByName(QStringLiteral("estoque_origem")).setAsString(cbSetorOrigem->currentText().left(50));
  t.FieldByName(QStringLiteral("estoque_destino")).setAsString(cbSetorDestino->currentText().left(50));
  t.FieldByName(QStringLiteral("qtd_estoque_transferido")).setAsFloat(quantidade);
  // Quantity times the price loaded with the stock: 2.5 at 4.00 gives 10.00. It is for display in
  // the list; itensDaLista does not pass it on.
  t.FieldByName(QStringLiteral("valor_total_produto"))
      .setAsCurrency(quantidade * q.FieldByName(QStringLiteral("preco")).AsFloat());
  t.FieldByName(QStringLiteral("id_produto")).setAsInteger(id);
  t.FieldByName(QStringLiteral("tipo_material")).setAsString(tipo);
  t.FieldByName(QStringLiteral("excluir")).setAsString(QStringLiteral("Excluir"));
  t.Post();
  // Only after Post, since it resets the filter and may move the stock query off the row just
  // copied.
  limparItem();
  edCodigo->setFocus();
  btConfirmarTransferencia->setEnabled(true);
}

void TfrmTransferenciaestoque::btExcluirItemClick() {
  db::MemTable& t = *cdsTransferencia;
  // Cancel is the default answer, so pressing Enter by habit keeps the row.
  if (!t.IsEmpty() &&
      ui::Mensagem(QStringLiteral("DESEJA REALMENTE EXCLUIR ESSE PRODUTO?"), kAlerta, ui::Ok | ui::Cancel,
                   ui::Icon::Question, ui::Cancel) == ui::Ok)
    t.Delete();
  edCodigo->setFocus();
}

void TfrmTransferenciaestoque::btCancelarTransferenciaClick() {
  db::MemTable& t = *cdsTransferencia;
  if (!t.IsEmpty() && PerguntaSimNao(QStringLiteral("DESEJA DESCARTAR A TRANSFERÊNCIA DOS ITENS SELECIONADOS?"),
                                     QStringLiteral("ATENÇÃO"), true))
    t.EmptyDataSet();
  limparItem();
  estadoOcioso();
}

// Copies the list into plain records for the recording and the ticket. An empty list gives an
// empty vector, but the confirmation refuses that case beforehand.
QVector<ItemTransferencia> TfrmTransferenciaestoque::itensDaLista() {
  db::MemTable& t = *cdsTransferencia;
  QVector<ItemTransferencia> itens;
  // Walking the rows moves the table's current position, which the grid shares; it is restored
  // after the loop so the user's selection stays where it was.
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next())
    itens.push_back({.idProduto = t.FieldByName(QStringLiteral("id_produto")).AsInteger(),
                     .tipoMaterial = t.FieldByName(QStringLiteral("tipo_material")).AsString(),
                     .descricao = t.FieldByName(QStringLiteral("descricao")).AsString(),
                     .idSetorOrigem = t.FieldByName(QStringLiteral("id_estoque_origem")).AsInteger(),
                     .idSetorDestino = t.FieldByName(QStringLiteral("id_estoque_destino")).AsInteger(),
                     .quantidade = t.FieldByName(QStringLiteral("qtd_estoque_transferido")).AsFloat()});
  t.setRecNo(atual);
  return itens;
}

void TfrmTransferenciaestoque::btConfirmarTransferenciaClick() {
  db::MemTable& t = *cdsTransferencia;
  // The button can be enabled with an empty list, because deleting the last item does not disable
  // it again.
  if (t.IsEmpty()) recusar(QStringLiteral("NÃO EXISTE PRODUTOS A SEREM TRANSFERIDOS"), nullptr);
  const QTime hora = edHora->time();
  // Midnight stands for a time that was not filled in, so 00:00:00 is refused while 00:00:01 is
  // accepted.
  if (hora.msecsSinceStartOfDay() == 0)
    recusar(QStringLiteral("O CAMPO HORARIO NÃO PODE SER VAZIO,POR FAVOR PREENCHA O HORÁRIO DA TRANSFERÊNCIA"), edHora);
  // One moment serves the whole list, for the recording as well as the ticket.
  const QDateTime data(edData->date(), hora);
  // The ticket names the sectors of the list's current row.
  const QString origem = t.FieldByName(QStringLiteral("estoque_origem")).AsString();
  const QString destino = t.FieldByName(QStringLiteral("estoque_destino")).AsString();
  const QVector<ItemTransferencia> itens = itensDaLista();
  // The recording checks the stock on its own and throws with the item that falls short. recusar
  // then leaves before the list is emptied, so the user can delete or adjust that item and confirm
  // again.
  try {
    GravarTransferenciaEstoque(ConexaoPrincipal(), itens, data, id_usuario);
  } catch (const EstoqueInsuficienteTransferencia& e) {
    recusar(QStringLiteral("A QUANTIDADE A SER TRANSFERIDA É MAIOR QUE O ESTOQUE ATUAL DO PRODUTO!\r\n") +
                e.item.descricao,
            grdTransferencia);
  }
  // Written before the preview: cancelling the preview keeps the transfer.
  TfrmVisualizaRelatorioTexto previa(
      this, QStringLiteral("CAIXA"),
      MontarTicketTransferencia(origem, destino, nome_usuario, data, itens, numero_colunas_impressora));
  previa.ShowModal();
  alerta(QStringLiteral("PRODUTOS TRANSFERIDOS COM SUCESSO!"));
  t.EmptyDataSet();
  limparItem();
  estadoOcioso();
  // Shows the quantities left after the transfer. It follows estadoOcioso because that resets the
  // type, and the list is loaded for whatever type the combo then holds.
  abrirEstoqueOrigem();
  // The history is refreshed only if it has already been opened in this form, using the filters
  // currently chosen there.
  if (qrTransferencias->Active()) btFiltrarClick();
}

// Lists the transfers that left one sector on one day, for one type. Movements without a
// destination sector are left out, and those sharing moment, sectors and user are grouped into a
// single line. Grouping is by the full moment while horario shows only hours and minutes:
// transfers at 14:30:05 and 14:30:40 are two lines, both reading 14:30.
void TfrmTransferenciaestoque::btFiltrarClick() {
  const QVariant setor = CodigoEscolhido(cbSetorHistorico);
  if (!setor.isValid()) recusar(QStringLiteral("SETOR NÃO INFORMADO!"), cbSetorHistorico);
  const bool produtos = cbTipoHistorico->currentText() != kIngredientes;
  db::Query& q = *qrTransferencias;
  q.Close();
  q.SQL.setText(QStringLiteral(
                    "select m.data, cast(m.data as date) as data_transferencia, to_char(m.data, 'HH24:MI') as horario,"
                    " so.descricao as estoque_origem, sd.descricao as estoque_destino, u.usu_002 as usuario,"
                    " m.id_setor, m.id_setor_destino"
                    " from %1 m"
                    " left join setor_estoque so on so.id_setor = m.id_setor and so.id_empresa = m.id_empresa"
                    " left join setor_estoque sd on sd.id_setor = m.id_setor_destino and sd.id_empresa = m.id_empresa"
                    " left join usuarios u on u.usu_001 = m.id_usuario"
                    " where m.id_empresa = :emp and m.id_setor_destino is not null"
                    " and m.data >= :inicio and m.data < :fim and m.id_setor = :setor"
                    " group by m.data, so.descricao, sd.descricao, u.usu_002, m.id_setor, m.id_setor_destino"
                    " order by m.data")
                    .arg(produtos ? QStringLiteral("movimentoestoque") : QStringLiteral("movimento_estoque_composicao")));
  const QDate dia = edDataHistorico->date();
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  // The day is a half-open range: for 10 March, from 10 March 00:00 up to but not including 11
  // March 00:00. This catches the last fraction of a second of the day and compares the bare
  // column, without a cast.
  q.ParamByName(QStringLiteral("inicio")).setAsDateTime(QDateTime(dia, QTime(0, 0)));
  q.ParamByName(QStringLiteral("fim")).setAsDateTime(QDateTime(dia.addDays(1), QTime(0, 0)));
  q.ParamByName(QStringLiteral("setor")).setValue(setor);
  q.Open();
  q.FieldByName(QStringLiteral("data_transferencia")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
  // Called directly so the lower grid is right even if opening caused no scroll; with no transfers
  // found it leaves the items closed.
  abrirItensTransferidos();
}

// Loads the items of the selected transfer. A transfer has no id of its own in these queries: its
// movements are found again by company, exact moment, origin and destination, all taken from the
// selected row.
void TfrmTransferenciaestoque::abrirItensTransferidos() {
  db::Query& t = *qrTransferencias;
  db::Query& q = *qrItensTransferidos;
  // Closed before the early return, so that no items of a previous transfer remain on screen when
  // there is none selected.
  q.Close();
  if (!t.Active() || t.IsEmpty()) return;
  // The type comes from the SQL that produced the visible transfers, because the combo may have
  // been changed since without filtering again. The test works because "from
  // movimento_estoque_composicao" does not contain "from movimentoestoque"; if a table name
  // changes in btFiltrarClick, it must change here too.
  const bool produtos = t.SQL.Text().contains(QLatin1String("from movimentoestoque"));
  // The total uses the price registered at the time of viewing, not the one at the time of the
  // transfer: 3 units at a present price of 5.00 show 15.00. A null price counts as 0, so the
  // total shows zero instead of staying empty.
  q.SQL.setText(produtos
                    ? QStringLiteral("select p.mat_004 as codigo, p.mat_003 as descricao, m.quantidade,"
                                     " m.quantidade * coalesce(p.mat_012, 0) as valor_total"
                                     " from movimentoestoque m"
                                     " join materiais p on p.mat_001 = m.id_material and p.emp_001 = m.id_empresa")
                    : QStringLiteral("select c.codigo_ref as codigo, c.descricao, m.quantidade,"
                                     " m.quantidade * coalesce(c.valor_custo, 0) as valor_total"
                                     " from movimento_estoque_composicao m"
                                     " join composicao c on c.id_composicao = m.id_composicao"
                                     "  and c.id_empresa = m.id_empresa"));
  // One condition serves both selects because each calls its movement table m. Ordering by
  // id_movimento keeps the items in a stable order.
  q.SQL.Add(QStringLiteral(" where m.id_empresa = :emp and m.id_setor_destino = :destino and m.data = :data"
                           " and m.id_setor = :origem order by m.id_movimento"));
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  // The full timestamp is passed, not data_transferencia or horario, which have lost the seconds
  // or the time and would not equal m.data.
  q.ParamByName(QStringLiteral("data")).setAsDateTime(t.FieldByName(QStringLiteral("data")).AsDateTime());
  q.ParamByName(QStringLiteral("origem")).setAsInteger(t.FieldByName(QStringLiteral("id_setor")).AsInteger());
  q.ParamByName(QStringLiteral("destino")).setAsInteger(t.FieldByName(QStringLiteral("id_setor_destino")).AsInteger());
  q.Open();
  q.FieldByName(QStringLiteral("quantidade")).DisplayFormat = QStringLiteral("#,##0.000");
  q.FieldByName(QStringLiteral("valor_total")).DisplayFormat = QStringLiteral("#,##0.00");
}
