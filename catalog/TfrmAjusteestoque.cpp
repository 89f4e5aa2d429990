/*
 * Collects a list of stock entries and exits in memory and posts them together on one date. Novo
 * loads the sectors, creates the empty list and opens the input fields. Each item is then resolved
 * from its typed or searched code by localizar, checked, and appended by btInserirClick. Nothing
 * reaches the database until btSalvarClick, which sends each row to LancarMovimentoEstoque inside
 * one transaction. The id_produto, codigoLocalizado_ and nomeLocalizado_ members carry the last
 * resolved item between the code field, the search and the insert, and must change together.
 */
#include "catalog/TfrmAjusteestoque.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "catalog/FerramentasProduto.h"
#include "platform/app/Clock.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/Estoque.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

const QString kAlerta = QStringLiteral("ALERTA");

void alerta(const QString& texto) { ui::Mensagem(texto, kAlerta, ui::Ok, ui::Icon::Warning, ui::Ok); }

// Leaves the calling handler through ui::Abort, so callers put the focus or clear fields before
// calling it, and no statement after it runs.
[[noreturn]] void recusar(const QString& texto) {
  alerta(texto);
  ui::Abort();
}

}  // namespace

TfrmAjusteestoque::TfrmAjusteestoque(QWidget* owner) : TfrmModelo(owner) {
  // A supervisor with the right identifies first; otherwise there is no form.
  if (!IdentificarUsuario(QStringLiteral("b_permite_transferencia_estoque"), id_usuario)) ui::Abort();

  setCaption(QStringLiteral("Ajuste de Estoque"));
  resize(860, 560);
  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* topo = new QHBoxLayout();
  raiz->addLayout(topo);
  // The two button pointers come in by reference, so one call creates the group box and fills two
  // members. Each pair has its own box and button group, which keeps the choice of type
  // independent of the choice of movement.
  auto grupo = [this, topo](const QString& titulo, QRadioButton*& a, const QString& ta, QRadioButton*& b,
                            const QString& tb) {
    auto* g = new QGroupBox(titulo, PnlDados);
    auto* l = new QHBoxLayout(g);
    a = new QRadioButton(ta, g);
    b = new QRadioButton(tb, g);
    auto* botoes = new QButtonGroup(g);
    botoes->addButton(a);
    botoes->addButton(b);
    l->addWidget(a);
    l->addWidget(b);
    topo->addWidget(g);
    return g;
  };
  gbTipoEstoque = grupo(QStringLiteral("Tipo de Estoque "), rbProdutos, QStringLiteral("PRODUTOS"), rbIngredientes,
                        QStringLiteral("INGREDIENTES"));
  gbMovimento = grupo(QStringLiteral(" Movimento "), rbEntrada, QStringLiteral("ENTRADA"), rbSaida, QStringLiteral("SAÍDA"));
  gbFiltro = new QGroupBox(QStringLiteral("  Filtro  "), PnlDados);
  auto* filtro = new QHBoxLayout(gbFiltro);
  cbSetor = new QComboBox(gbFiltro);
  cbSetor->setMinimumWidth(180);
  filtro->addWidget(cbSetor);
  topo->addWidget(gbFiltro);
  edData = new QDateEdit(PnlDados);
  edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edData->setCalendarPopup(true);
  edData->setDate(app::agora().date());
  auto* data = new QWidget(PnlDados);
  auto* gd = new QGridLayout(data);
  gd->setContentsMargins(0, 0, 0, 0);
  ColocarComRotulo(gd, edData, QStringLiteral("Data"), 0, 0);
  topo->addWidget(data);
  topo->addStretch(1);

  auto* item = new QGridLayout();
  raiz->addLayout(item);
  QWidget* produto = NovaLinhaProduto(PnlDados, edCodProduto, btPesquisarProduto, lbNomeProduto);
  edQuantidade = new TCampoValor(PnlDados);
  edQuantidade->setDecimals(2);
  // The field itself accepts 0, which is also its cleared value; btInserirClick is what refuses
  // it.
  edQuantidade->setRange(0, 9999999);
  btInserir = new QPushButton(QStringLiteral("Inserir"), PnlDados);
  ColocarComRotulo(item, produto, QStringLiteral("Produto"), 0, 0);
  ColocarComRotulo(item, edQuantidade, QStringLiteral("Quantidade"), 0, 1);
  ColocarComRotulo(item, btInserir, QString(), 0, 2);
  item->setColumnStretch(0, 1);

  // Only the columns are declared here. The table stays closed until btNovoClick calls
  // CreateDataSet. The text columns codigo, descricao and setor are for display, while id_codigo,
  // id_setor and the two type columns are what the save uses.
  cdsListaprodutos = std::make_shared<db::MemTable>();
  db::MemTable& t = *cdsListaprodutos;
  t.addField(QStringLiteral("codigo"), db::FieldType::String, 20);
  t.addField(QStringLiteral("descricao"), db::FieldType::String, 20);
  t.addField(QStringLiteral("quantidade"), db::FieldType::Float);
  t.addField(QStringLiteral("setor"), db::FieldType::String, 20);
  t.addField(QStringLiteral("id_codigo"), db::FieldType::Integer);
  t.addField(QStringLiteral("id_setor"), db::FieldType::Integer);
  t.addField(QStringLiteral("tipo_material"), db::FieldType::String, 1);
  t.addField(QStringLiteral("tipo_movimento"), db::FieldType::String, 1);
  dsLista = new dbui::DataSource(cdsListaprodutos, this);
  // Typing in the grid must not start an edit: rows enter through btInserirClick and leave through
  // ExcluirItem, so the checks made on insert stay true.
  dsLista->setAutoEdit(false);
  cxGrid = new dbui::DBGrid(PnlDados);
  cxGrid->setDataSource(dsLista);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("codigo"), QStringLiteral("Código"));
    m->addColumn(QStringLiteral("descricao"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("quantidade"), QStringLiteral("Quantidade")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("setor"), QStringLiteral("Setor"));
    m->columnsChanged();
  }
  raiz->addWidget(cxGrid, 1);

  btNovo = adicionarBotao(QStringLiteral("Novo [F2]"), [this] { btNovoClick(); });
  btSalvar = adicionarBotao(QStringLiteral("Salvar [F5]"), [this] { btSalvarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar [F3]"), [this] { btCancelarClick(); });
  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { btSairClick(); });
  connect(btInserir, &QPushButton::clicked, this, [this] { executar([this] { btInserirClick(); }); });
  connect(btPesquisarProduto, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarProdutoClick(); }); });
  // The filter gives this form the moment the code field loses focus and the Delete key pressed in
  // the grid; both are handled in eventFilter.
  edCodProduto->installEventFilter(this);
  cxGrid->installEventFilter(this);

  // The query is only prepared here; btNovoClick binds the company and opens it. Only sectors in
  // situation 4 are offered, in id order, so the preselected one is the lowest active id.
  qrSetores = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrSetores->ReadOnly = true;
  qrSetores->SQL.setText(QStringLiteral("SELECT id_setor, descricao from setor_estoque where id_empresa=:id_empresa"
                                        " and id_situacao=4 order by id_setor"));
  estadoInicial();
}

TfrmAjusteestoque::~TfrmAjusteestoque() = default;

// Disabling the two group boxes also disables the radio buttons inside them, so those are not
// listed one by one.
void TfrmAjusteestoque::habilitarEntrada(bool sim) {
  for (QWidget* w : std::initializer_list<QWidget*>{gbTipoEstoque, gbMovimento, cbSetor, edData, edCodProduto,
                                                    btPesquisarProduto, edQuantidade, btInserir})
    w->setEnabled(sim);
}

// Before Novo there is no open list, so only Novo and Sair can be used.
void TfrmAjusteestoque::estadoInicial() {
  btNovo->setEnabled(true);
  btSair->setEnabled(true);
  btCancelar->setEnabled(false);
  btSalvar->setEnabled(false);
  habilitarEntrada(false);
}

// The id is reset together with the located code and name. If an old id stayed behind, a later row
// could be tied to the previous item.
void TfrmAjusteestoque::limparItem() {
  edCodProduto->clear();
  edQuantidade->setValue(0);
  lbNomeProduto->clear();
  id_produto = 0;
  codigoLocalizado_.clear();
  nomeLocalizado_.clear();
}

// Once the table is closed, ExcluirItem and btSalvarClick return without doing anything until
// btNovoClick creates it again.
void TfrmAjusteestoque::descartarLista() { cdsListaprodutos->Close(); }

bool TfrmAjusteestoque::eventFilter(QObject* watched, QEvent* event) {
  // The lookup can end in ui::Abort, so it runs through ExecutarAcao instead of directly in the Qt
  // event handler. The event is not consumed, so the edit still completes its own focus handling.
  if (watched == edCodProduto && event->type() == QEvent::FocusOut) dbui::ExecutarAcao([this] { edCodProdutoExit(); });
  if (watched == cxGrid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    dbui::ExecutarAcao([this] { ExcluirItem(); });
    // Delete is consumed here, so the grid does not handle the same key press a second time.
    return true;
  }
  return TfrmModelo::eventFilter(watched, event);
}

void TfrmAjusteestoque::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  // The key is cleared before the action runs, so it counts as handled even when the button is
  // disabled or the action leaves through ui::Abort.
  auto atalho = [&](TBotaoPainel* botao, void (TfrmAjusteestoque::*acao)()) {
    Key = 0;
    if (botao->isEnabled()) (this->*acao)();
  };
  switch (Key) {
    case Qt::Key_F2:
      atalho(btNovo, &TfrmAjusteestoque::btNovoClick);
      break;
    case Qt::Key_F5:
      atalho(btSalvar, &TfrmAjusteestoque::btSalvarClick);
      break;
    case Qt::Key_F3:
      atalho(btCancelar, &TfrmAjusteestoque::btCancelarClick);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Inside the grid Enter keeps its own meaning. Elsewhere it moves to the next control, and
      // leaving the code field this way triggers the lookup through FocusOut.
      if (cxGrid->hasFocus()) break;
      Key = 0;
      focusNextChild();
      break;
    default:
      break;
  }
}

void TfrmAjusteestoque::btNovoClick() {
  // The query is reopened on each Novo, so sectors created or inactivated since the last
  // adjustment are taken into account.
  qrSetores->Close();
  qrSetores->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrSetores->Open();
  cbSetor->clear();
  for (qrSetores->First(); !qrSetores->Eof(); qrSetores->Next())
    cbSetor->addItem(qrSetores->FieldByName(QStringLiteral("descricao")).AsString(),
                     qrSetores->FieldByName(QStringLiteral("id_setor")).Value());
  // Index -1 leaves the box without a selection when the company has no active sector.
  cbSetor->setCurrentIndex(cbSetor->count() > 0 ? 0 : -1);
  btNovo->setEnabled(false);
  // Sair stays disabled while a list is open, so that button cannot drop unsaved rows; the user
  // has to save or cancel first.
  btSair->setEnabled(false);
  btCancelar->setEnabled(true);
  btSalvar->setEnabled(true);
  habilitarEntrada(true);
  rbProdutos->setChecked(true);
  rbEntrada->setChecked(true);
  edData->setDate(app::agora().date());
  cdsListaprodutos->Close();
  // Closing and creating the table again starts each adjustment with an empty list.
  cdsListaprodutos->CreateDataSet();
  limparItem();
  edCodProduto->setFocus();
}

// Drops the rows without asking. No stock has to be reverted, because the database is written only
// in btSalvarClick.
void TfrmAjusteestoque::btCancelarClick() {
  cbSetor->setCurrentIndex(-1);
  btNovo->setEnabled(true);
  btSair->setEnabled(true);
  btSalvar->setEnabled(false);
  btCancelar->setEnabled(false);
  limparItem();
  cbSetor->setEnabled(false);
  edData->setEnabled(false);
  btInserir->setEnabled(false);
  descartarLista();
}

void TfrmAjusteestoque::btSairClick() { Close(); }

// Resolves the typed code to an active item of the company, in composicao for ingredients and in
// materiais for products. When two items share a code, the lowest id wins: with ids 7 and 12 both
// under code 100, item 7 is taken. The chosen sector plays no part here.
void TfrmAjusteestoque::localizar() {
  const QString texto = edCodProduto->text();
  std::unique_ptr<db::Query> q;
  if (ingredientes())
    q = AbrirConsulta(QStringLiteral("select id_composicao as id_material, id_empresa as empresa, composicao.descricao as"
                                     " descricao, codigo_ref as codigo from composicao where id_empresa=:emp"
                                     " and codigo_ref=:codigo and id_situacao=4 order by id_composicao limit 1"),
                      {Projeto.iEmp, texto.trimmed()});
  else
    q = AbrirConsulta(QStringLiteral("select mat_001 as id_material, emp_001 as empresa, mat_003 as descricao, mat_004 as"
                                     " codigo from materiais where emp_001=:emp and mat_004=:mat_004 and sit_001=4"
                                     " order by mat_001 limit 1"),
                      {Projeto.iEmp, texto});
  if (q->IsEmpty()) {
    id_produto = 0;
    codigoLocalizado_.clear();
    lbNomeProduto->clear();
    // The code is emptied before the message appears. The dialog takes the focus away from the
    // field, and edCodProdutoExit then finds an empty text and does not repeat the failed search.
    edCodProduto->clear();
    edCodProduto->setFocus();
    recusar(ingredientes()
                ? QStringLiteral("INGREDIENTE NÃO ENCONTRADO, POR FAVOR INFORME UM PRODUTO QUE ESTEJA CADASTRADO!")
                : QStringLiteral("PRODUTO NÃO ENCONTRADO, POR FAVOR INFORME UM PRODUTO QUE ESTEJA CADASTRADO!"));
  }
  id_produto = q->FieldByName(QStringLiteral("id_material")).AsInteger();
  nomeLocalizado_ = q->FieldByName(QStringLiteral("descricao")).AsString();
  edCodProduto->setText(q->FieldByName(QStringLiteral("codigo")).AsString());
  // Read back from the control after it received the stored code, so the later comparisons are
  // made against exactly what the field shows, even if the database matched a different spelling
  // such as another letter case.
  codigoLocalizado_ = edCodProduto->text();
  lbNomeProduto->setText(nomeLocalizado_);
}

void TfrmAjusteestoque::edCodProdutoExit() {
  if (edCodProduto->text().trimmed().isEmpty()) return;
  // An unchanged code that is already resolved costs no second query: leaving the field again with
  // 100 returns here, while changing it to 101 runs localizar.
  if (id_produto > 0 && edCodProduto->text() == codigoLocalizado_) return;
  localizar();
}

// Offers only items that have a stock row in the selected sector, because the queries join the
// stock table and filter on id_setor. A code typed by hand has no such limit. The dialog returns
// the chosen code, not the id, so the choice goes through the same lookup as typing.
void TfrmAjusteestoque::btPesquisarProdutoClick() {
  const QVariant setor = cbSetor->currentData();
  QString escolhido;
  if (ingredientes()) {
    TfrmBuscaRegistro busca(
        this,
        QStringLiteral("select c.codigo_ref, c.descricao, c.valor_custo, sc.quantidade, se.descricao as setor, un.uni_003"
                       " from composicao c"
                       " join setor_estoque_composicao sc on sc.id_composicao = c.id_composicao and sc.id_empresa = c.id_empresa"
                       " join setor_estoque se on se.id_setor = sc.id_setor and se.id_empresa = sc.id_empresa"
                       " join unidades un on un.uni_001 = c.id_unidade and un.emp_001 = c.id_empresa"),
        {0, 1, 2, 3, 4},
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor Custo"), QStringLiteral("Quantidade"),
         QStringLiteral("Setor")},
        0, 1,
        QStringLiteral(" c.id_situacao=4 and c.id_empresa=%1 and se.id_setor=%2").arg(Projeto.iEmp).arg(setor.toInt()), 800,
        500);
    ExibirModal(busca);
    if (busca.Tag == 1) escolhido = busca.valor_retorno.toString();
  } else {
    TfrmBuscaRegistro busca(
        this,
        QStringLiteral("SELECT MAT.MAT_004, MAT.MAT_003, CAT.CAT_002, UNI.UNI_002, coalesce(s.quantidade, 0.00) as Qtde,"
                       " MAT.MAT_008 FROM MATERIAIS MAT"
                       " join setor_estoque_material s on s.id_material = mat.mat_001 and s.id_empresa = mat.emp_001"
                       " left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001"
                       " left join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001"),
        {0, 1, 2, 3, 4, 5},
        {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"), QStringLiteral("Unidade"),
         QStringLiteral("Estoque"), QStringLiteral("Preço")},
        0, 1, QStringLiteral(" mat.sit_001=4 and mat.emp_001=%1 and s.id_setor=%2").arg(Projeto.iEmp).arg(setor.toInt()),
        800, 500);
    ExibirModal(busca);
    if (busca.Tag == 1) escolhido = busca.valor_retorno.toString();
  }
  if (escolhido.isEmpty()) return;
  edCodProduto->setText(escolhido);
  // If the code field has the focus, moving it away already runs the lookup, and the call below
  // then finds the code resolved. If the search button had taken the focus, that call does the
  // lookup. When it fails, localizar puts the focus back on the code.
  edQuantidade->setFocus();
  edCodProdutoExit();
}

void TfrmAjusteestoque::btInserirClick() {
  if (edCodProduto->text().trimmed().isEmpty()) {
    edCodProduto->setFocus();
    recusar(QStringLiteral("PRODUTO NÃO PODE SER VAZIO,POR FAVOR INSIRA UM PRODUTO!"));
  }
  // The row takes the item of the code as it stands now.
  if (id_produto <= 0 || edCodProduto->text() != codigoLocalizado_) localizar();
  const double quantidade = edQuantidade->value();
  // A sale or loss is not typed as a negative number: the quantity must be above zero and the
  // direction comes from the movement buttons.
  if (!(quantidade > 0)) {
    edQuantidade->setFocus();
    recusar(QStringLiteral("QUANTIDADE INVÁLIDA!"));
  }
  if (!rbProdutos->isChecked() && !rbIngredientes->isChecked())
    recusar(QStringLiteral("CAMPO PRODUTO OU INGREDIENTE NÃO PODE SER VAZIO"));
  if (!rbEntrada->isChecked() && !rbSaida->isChecked())
    recusar(QStringLiteral("CAMPO TIPO DE MOVIMENTO NÃO PODE SER VAZIO, POR FAVIR INFORME SE O MOVIMENTO É ENTRADA OU SAIDA!"));
  db::MemTable& t = *cdsListaprodutos;
  // The ids come from two different tables, so the same number can mean a product or an
  // ingredient; the letter stored with the id tells them apart.
  const QString tipo = ingredientes() ? QStringLiteral("C") : QStringLiteral("M");
  // Checked before Append, so a refusal leaves no half-filled row in the table.
  RecusarTipoOuItemRepetido(t, QStringLiteral("tipo_material"), QStringLiteral("id_codigo"), tipo, id_produto,
                            [this] { limparItem(); }, nullptr);
  t.Append();
  // Texts are cut to the 20 characters of their columns, so a 25-character name shows its first
  // 20. This does not affect the save, which works with the ids.
  t.FieldByName(QStringLiteral("codigo")).setAsString(edCodProduto->text().left(20));
  t.FieldByName(QStringLiteral("descricao")).setAsString(nomeLocalizado_.left(20));
  t.FieldByName(QStringLiteral("quantidade")).setAsFloat(quantidade);
  t.FieldByName(QStringLiteral("setor")).setAsString(cbSetor->currentText().left(20));
  t.FieldByName(QStringLiteral("id_codigo")).setAsInteger(id_produto);
  // Sector and movement are stored per row, so changing them between two inserts affects only the
  // rows added afterwards.
  t.FieldByName(QStringLiteral("id_setor")).setValue(cbSetor->currentData());
  t.FieldByName(QStringLiteral("tipo_material")).setAsString(tipo);
  t.FieldByName(QStringLiteral("tipo_movimento")).setAsString(rbSaida->isChecked() ? QStringLiteral("S") : QStringLiteral("E"));
  t.Post();
  limparItem();
  edCodProduto->setFocus();
}

void TfrmAjusteestoque::ExcluirItem() {
  db::MemTable& t = *cdsListaprodutos;
  // Without an open table holding at least one row there is no current row to delete.
  if (t.Active() && !t.IsEmpty()) t.Delete();
}

void TfrmAjusteestoque::btSalvarClick() {
  db::MemTable& t = *cdsListaprodutos;
  if (!t.Active() || t.IsEmpty()) return;
  // The date is read once, at saving, and applies to the whole list whatever it showed when the
  // rows were inserted; the time part is midnight.
  const QDateTime data(edData->date(), QTime(0, 0));
  {
    // The whole list or nothing: a failure leaves every row to be saved again.
    db::Connection& conexao = ConexaoPrincipal();
    db::TransactionScope tx(conexao);
    for (t.First(); !t.Eof(); t.Next()) {
      const bool ingrediente = t.FieldByName(QStringLiteral("tipo_material")).AsString() == QLatin1String("C");
      // The quantity goes in positive and tipo_movimento gives the direction: a SAÍDA of 3 is sent
      // as "S" with 3.00. bMovimentarComposicao is set only for ingredient rows.
      LancarMovimentoEstoque(conexao, {.idMaterial = t.FieldByName(QStringLiteral("id_codigo")).AsInteger(),
                                       .sTipoMovimento = t.FieldByName(QStringLiteral("tipo_movimento")).AsString(),
                                       .sObservacao = QString(),
                                       .dQuantidade = t.FieldByName(QStringLiteral("quantidade")).AsFloat(),
                                       .sTipo = ingrediente ? QStringLiteral("C") : QStringLiteral("M"),
                                       .bMovimentarComposicao = ingrediente,
                                       .dData = data,
                                       .idSetor = t.FieldByName(QStringLiteral("id_setor")).AsInteger()});
    }
    tx.commit();
  }
  // Reached only after the commit. An exception in the loop leaves the method earlier, so the list
  // stays open and the buttons still allow saving or cancelling.
  alerta(QStringLiteral("PRODUTO ATUALIZADO COM SUCESSO!"));
  btNovo->setEnabled(true);
  btSair->setEnabled(true);
  btCancelar->setEnabled(false);
  btSalvar->setEnabled(false);
  limparItem();
  for (QWidget* w : std::initializer_list<QWidget*>{edCodProduto, btPesquisarProduto, edQuantidade, btInserir})
    w->setEnabled(false);
  descartarLista();
}
