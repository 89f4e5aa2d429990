/*
 * Edits one quote: its header row through qrOrcamento and its lines through the read-only qrItens.
 * Typed header values live in the dataset until acSalvarExecute posts them, whereas lines are
 * written to the table by direct SQL and shown again by AbrirItens. The dataset's state drives the
 * screen: dsOrcamentoStateChange enables the fields and actions, and the buttons follow their
 * actions. A new header is stored before its first line, because a line needs the quote's number.
 * Work on stored lines and on the quote's existence runs under one lock per quote, and
 * atualiza_totais then recomputes the header total from the table.
 */
#include "sales/entry/TfrmOrcamento.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/app/AppPaths.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "reports/Saida.h"
#include "sales/entry/TfrmConsultaorcamento.h"
#include "sales/entry/TfrmOrcamentofechaorcamento.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// "Atenção" (or the caption given) with the question icon, as the editor's checks show.
void Alerta(const QString& texto, const QString& titulo = kAtencao) {
  ui::Mensagem(texto, titulo, ui::Ok, ui::Icon::Question, ui::Ok);
}

// Finds a product by its code within one company and with sit_001 = 4. Should two products share a
// code, the lowest mat_001 wins; prices that are null come back as 0.
const QString kProduto = QStringLiteral(
    "select mat_001 as id_material, mat_003 as descricao, mat_004 as codigo, coalesce(mat_008, 0) as preco,"
    " coalesce(valor_tabela2, 0) as preco_prazo, coalesce(valor_atacado, 0) as preco_atacado"
    " from materiais where sit_001 = 4 and emp_001 = :EMP and mat_004 = :COD order by mat_001 limit 1");

const QString kLimiteInicial = QStringLiteral("Limite disponível:        0,00");

}  // namespace

// Uses the same index as TabelaPreco: 1 for preco_prazo, 2 for preco_atacado, and any other value
// for preco.
double TfrmOrcamento::ProdutoOrcamento::PrecoTabela(int tabela) const {
  return tabela == 1 ? preco_prazo : tabela == 2 ? preco_atacado : preco;
}

TfrmOrcamento::TfrmOrcamento(QWidget* sender, int id_orcamento) : TfrmModelo(sender) {
  int usuario = 0;
  // The permission check comes before any query or control is created, and a missing user or an id
  // of 0 ends the opening here.
  if (!IdentificarUsuario(QStringLiteral("b_permite_acesso_orcamento"), usuario) || usuario <= 0) ui::Abort();
  id_usuario_orcamento = usuario;
  setCaption(QStringLiteral("Orçamentos"));

  // ----- the header view
  qrOrcamento = std::make_shared<db::Query>(&ConexaoPrincipal());
  // The two joined names are for reading only and appear in neither the insert nor the update. The
  // left joins keep a quote visible when its seller or customer row is gone.
  qrOrcamento->SQL.setText(QStringLiteral(
      "select o.id_orcamento, o.id_empresa, o.id_cliente, o.data, o.id_usuario, o.valor_total, o.valor_desconto,"
      " o.valor_acrescimo, o.observacao, o.nome_retirada, o.id_situacao, o.parcelas, o.id_formapgto,"
      " o.data_validade, o.tipo_fechamento, u.usu_002 as nome_vendedor, c.cli_002 as nome_cliente"
      " from orcamento o"
      " left join usuarios u on u.usu_001 = o.id_usuario"
      " left join clientes c on c.cli_001 = o.id_cliente and c.emp_001 = o.id_empresa"
      " where o.id_empresa = :id_empresa and o.id_orcamento = :id_orcamento"));
  // The number is the column's default (the sequence): the insert returns it.
  qrOrcamento->InsertSQL = QStringLiteral(
      "insert into orcamento (id_empresa, id_cliente, data, id_usuario, valor_total, valor_desconto, valor_acrescimo,"
      " observacao, nome_retirada, id_situacao, parcelas, id_formapgto, data_validade)"
      " values (:id_empresa, :id_cliente, :data, :id_usuario, :valor_total, :valor_desconto, :valor_acrescimo,"
      " :observacao, :nome_retirada, :id_situacao, :parcelas, :id_formapgto, :data_validade)"
      " returning id_orcamento, tipo_fechamento");
  // The OLD_ parameters find the row by the key it was read with, so the update hits the same
  // quote whatever the fields hold now.
  qrOrcamento->ModifySQL = QStringLiteral(
      "update orcamento set id_cliente = :id_cliente, data = :data, id_usuario = :id_usuario,"
      " valor_total = :valor_total, valor_desconto = :valor_desconto, valor_acrescimo = :valor_acrescimo,"
      " observacao = :observacao, nome_retirada = :nome_retirada, id_situacao = :id_situacao,"
      " parcelas = :parcelas, id_formapgto = :id_formapgto, data_validade = :data_validade,"
      " tipo_fechamento = :tipo_fechamento"
      " where id_orcamento = :OLD_id_orcamento and id_empresa = :OLD_id_empresa");
  // Fills each row created by Append. Seller and customer stay null on purpose of the later
  // checks: acSalvarExecute refuses to store a quote without them. The expiry date counts from
  // today, so 30 days from 1 January gives 31 January.
  qrOrcamento->OnNewRecord = [this](db::DataSet& ds) {
    ds.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    ds.FieldByName(QStringLiteral("data")).setAsDateTime(app::agora());
    ds.FieldByName(QStringLiteral("valor_total")).setAsFloat(0);
    ds.FieldByName(QStringLiteral("valor_desconto")).setAsFloat(0);
    ds.FieldByName(QStringLiteral("valor_acrescimo")).setAsFloat(0);
    ds.FieldByName(QStringLiteral("id_situacao")).setAsInteger(0);
    ds.FieldByName(QStringLiteral("parcelas")).setAsInteger(1);
    ds.FieldByName(QStringLiteral("data_validade")).setAsDate(app::agora().date().addDays(dias_validade));
  };
  dsOrcamento = new dbui::DataSource(qrOrcamento, this);
  dsOrcamento->setAutoEdit(false);  // the header changes only after F2 or F4

  // ----- the line view
  qrItens = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrItens->SQL.setText(QStringLiteral(
      "select oi.id_orcamento, oi.item, oi.id_empresa, oi.id_material, oi.quantidade, oi.valor_unitario,"
      " oi.valor_total, oi.valor_desconto, oi.valor_acrescimo, m.mat_003 as descricao, m.mat_004 as codigo"
      " from orcamento_item oi"
      " join materiais m on m.mat_001 = oi.id_material and m.emp_001 = oi.id_empresa"
      " where oi.id_orcamento = :id_orcamento and oi.id_empresa = :id_empresa order by oi.item"));
  // Lines are never edited in the grid; the insert, reprice and delete statements change the table
  // and AbrirItens reads it again.
  qrItens->ReadOnly = true;
  dsItens = new dbui::DataSource(qrItens, this);

  // ----- the screen
  auto* grade = new QGridLayout(PnlDados);
  auto rotulo = [this](const QString& t) { return new QLabel(t, PnlDados); };
  // Makes one "..." button for a member function given as a pointer, so the three searches share
  // the same wiring through executar.
  auto busca = [this](void (TfrmOrcamento::*h)()) {
    auto* b = new QToolButton(PnlDados);
    b->setText(QStringLiteral("..."));
    connect(b, &QToolButton::clicked, this, [this, h] { executar([this, h] { (this->*h)(); }); });
    return b;
  };
  auto somenteLeitura = [this] {
    auto* e = new QLineEdit(PnlDados);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
  };
  edVendedor = new dbui::DBEdit(dsOrcamento, QStringLiteral("id_usuario"), PnlDados);
  btBuscaVendedor = busca(&TfrmOrcamento::btBuscaVendedorClick);
  edNomeVendedor = somenteLeitura();
  edCliente = new dbui::DBEdit(dsOrcamento, QStringLiteral("id_cliente"), PnlDados);
  btBuscaCliente = busca(&TfrmOrcamento::btBuscaClienteClick);
  edNomeCliente = somenteLeitura();
  lbLimiteCredito = rotulo(kLimiteInicial);
  edCodigoProduto = new QLineEdit(PnlDados);
  // Leaving the code (or Enter) looks the product up.
  connect(edCodigoProduto, &QLineEdit::editingFinished, this, [this] { executar([this] { edCodigoProdutoExit(); }); });
  btBuscaProduto = busca(&TfrmOrcamento::btBuscaProdutoClick);
  edDescricao = somenteLeitura();
  edQuantidade = new TCampoValor(PnlDados);
  edValorUnitario = new TCampoValor(PnlDados);
  edDesconto = new TCampoValor(PnlDados);
  edValorTotal = new TCampoValor(PnlDados);
  edValorTotal->setReadOnly(true);  // computed, never typed into
  edValorTotal->setFocusPolicy(Qt::NoFocus);
  // Leaving quantity, unit price or discount recomputes the line total, which has no input of its
  // own.
  for (TCampoValor* c : {edQuantidade, edValorUnitario, edDesconto})
    c->OnExit = [this] { executar([this] { CalcularTotalItem(); }); };
  btInserirItem = new QPushButton(QStringLiteral("+"), PnlDados);
  btInserirItem->setToolTip(QStringLiteral("Inserir item"));
  connect(btInserirItem, &QPushButton::clicked, this, [this] { executar([this] { btInserirItemClick(); }); });
  rgTabelaPreco = new QGroupBox(QStringLiteral("Tabela de preço"), PnlDados);
  auto* rl = new QHBoxLayout(rgTabelaPreco);
  rbAVista = new QRadioButton(QStringLiteral("À Vista"), rgTabelaPreco);
  rbAPrazo = new QRadioButton(QStringLiteral("À Prazo"), rgTabelaPreco);
  rbAtacado = new QRadioButton(QStringLiteral("Atacado"), rgTabelaPreco);
  rbAVista->setChecked(true);
  for (QRadioButton* r : {rbAVista, rbAPrazo, rbAtacado}) {
    rl->addWidget(r);
    // clicked fires for the operator's choice only. toggled would also fire for the button being
    // switched off and for setChecked in code, and would reprice the lines twice.
    connect(r, &QRadioButton::clicked, this, [this] { executar([this] { rgTabelaPrecoClick(); }); });
  }
  edNumeroOrcamento = somenteLeitura();
  edNumeroOrcamento->setText(QStringLiteral("0"));
  edQtdeItens = somenteLeitura();
  edQtdeItens->setText(QStringLiteral("0"));
  // The three header amounts are bound to the dataset but cannot be typed into; the editor or the
  // closing dialog determines them.
  auto valorCabecalho = [this](const char* campo) {
    auto* e = new dbui::DBEdit(dsOrcamento, QString::fromLatin1(campo), PnlDados);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
  };
  edTotal = valorCabecalho("valor_total");
  edDescontoTotal = valorCabecalho("valor_desconto");
  edAcrescimoTotal = valorCabecalho("valor_acrescimo");
  edValidade = new dbui::DBEdit(dsOrcamento, QStringLiteral("data_validade"), PnlDados);
  mmObservacao = new dbui::DBMemo(PnlDados);
  mmObservacao->setDataSource(dsOrcamento);
  mmObservacao->setDataField(QStringLiteral("observacao"));
  mmObservacao->setMaximumHeight(60);
  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setDataSource(dsItens);
  auto* m = grdItens->gridModel();
  m->addColumn(QStringLiteral("codigo"), QStringLiteral("Código"));
  m->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição produto"));
  m->addColumn(QStringLiteral("quantidade"), QStringLiteral("Quantidade")).DisplayFormat = QStringLiteral("0.00");
  m->addColumn(QStringLiteral("valor_unitario"), QStringLiteral("Valor unitário")).DisplayFormat =
      QStringLiteral("#,##0.00");
  m->addColumn(QStringLiteral("valor_desconto"), QStringLiteral("Desconto")).DisplayFormat = QStringLiteral("#,##0.00");
  m->addColumn(QStringLiteral("valor_total"), QStringLiteral("Valor total R$")).DisplayFormat =
      QStringLiteral("#,##0.00");
  m->columnsChanged();

  grade->addWidget(rotulo(QStringLiteral("Vendedor")), 0, 0);
  grade->addWidget(edVendedor, 0, 1);
  grade->addWidget(btBuscaVendedor, 0, 2);
  grade->addWidget(edNomeVendedor, 0, 3, 1, 3);
  grade->addWidget(rotulo(QStringLiteral("Nº Orçamento")), 0, 6);
  grade->addWidget(edNumeroOrcamento, 0, 7);
  grade->addWidget(rotulo(QStringLiteral("Cliente")), 1, 0);
  grade->addWidget(edCliente, 1, 1);
  grade->addWidget(btBuscaCliente, 1, 2);
  grade->addWidget(edNomeCliente, 1, 3, 1, 3);
  grade->addWidget(lbLimiteCredito, 1, 6, 1, 2);
  grade->addWidget(rotulo(QStringLiteral("Produto")), 2, 0);
  grade->addWidget(edCodigoProduto, 2, 1);
  grade->addWidget(btBuscaProduto, 2, 2);
  grade->addWidget(edDescricao, 2, 3, 1, 5);
  grade->addWidget(rotulo(QStringLiteral("Quantidade")), 3, 0);
  grade->addWidget(edQuantidade, 3, 1);
  grade->addWidget(rotulo(QStringLiteral("Valor unitário")), 3, 2);
  grade->addWidget(edValorUnitario, 3, 3);
  grade->addWidget(rotulo(QStringLiteral("Desconto")), 3, 4);
  grade->addWidget(edDesconto, 3, 5);
  grade->addWidget(rotulo(QStringLiteral("Valor total")), 3, 6);
  grade->addWidget(edValorTotal, 3, 7);
  grade->addWidget(btInserirItem, 3, 8);
  grade->addWidget(rgTabelaPreco, 4, 0, 1, 4);
  grade->addWidget(rotulo(QStringLiteral("Qtde. itens")), 4, 6);
  grade->addWidget(edQtdeItens, 4, 7);
  grade->addWidget(grdItens, 5, 0, 1, 9);
  grade->addWidget(rotulo(QStringLiteral("Validade")), 6, 0);
  grade->addWidget(edValidade, 6, 1);
  grade->addWidget(rotulo(QStringLiteral("Total")), 6, 2);
  grade->addWidget(edTotal, 6, 3);
  grade->addWidget(rotulo(QStringLiteral("Desconto")), 6, 4);
  grade->addWidget(edDescontoTotal, 6, 5);
  grade->addWidget(rotulo(QStringLiteral("Acréscimo")), 6, 6);
  grade->addWidget(edAcrescimoTotal, 6, 7);
  grade->addWidget(rotulo(QStringLiteral("Observação")), 7, 0);
  grade->addWidget(mmObservacao, 7, 1, 1, 8);

  // ----- actions and buttons
  auto acao = [this](const QString& texto, const std::function<void()>& handler) {
    auto* a = new QAction(texto, this);
    connect(a, &QAction::triggered, this, [handler] { executar(handler); });
    return a;
  };
  acIncluir = acao(QStringLiteral("F2 (NOVO)"), [this] { acIncluirExecute(); });
  acExcluir = acao(QStringLiteral("F3 (EXCLUIR ITEM)"), [this] { acExcluirExecute(); });
  acEditar = acao(QStringLiteral("F4 (EDITAR)"), [this] { acEditarExecute(); });
  acFecharcomovenda = acao(QStringLiteral("F5(FECHAR COMO VENDA)"), [this] { acFecharcomovendaExecute(); });
  acFinalizarorcamento = acao(QStringLiteral("F6(FECHAR COMO ORCAMENTO)"), [this] { acFinalizarorcamentoExecute(); });
  acLocalizar = acao(QStringLiteral("F7 (PESQUISAR ORÇAMENTO)"), [this] { acLocalizarExecute(); });
  acExcluirorcamento = acao(QStringLiteral("F8 (EXCLUIR ORÇAMENTO)"), [this] { acExcluirorcamentoExecute(); });
  AcCancelar = acao(QStringLiteral("F9 (CANCELAR)"), [this] { AcCancelarExecute(); });
  acImprimir = acao(QStringLiteral("F10(IMPRIMIR)"), [this] { acImprimirExecute(); });
  acSair = acao(QStringLiteral("Sair"), [this] { acSairExecute(); });
  acSalvar = acao(QStringLiteral("Salvar"), [this] { acSalvarExecute(); });

  pmImprimir = new QMenu(this);
  connect(pmImprimir->addAction(QStringLiteral("Impressora gráfica A4")), &QAction::triggered, this,
          [this] { executar([this] { ImprimirOrcamento(QStringLiteral("G")); }); });
  connect(pmImprimir->addAction(QStringLiteral("Impressora Térmica")), &QAction::triggered, this,
          [this] { executar([this] { ImprimirOrcamento(QStringLiteral("P")); }); });

  struct Botao {
    const char* texto;
    QAction* acao;
  };
  for (const Botao& b : {Botao{"Sair F12", acSair}, Botao{"Imprimir F10", acImprimir}, Botao{"Cancelar F9", AcCancelar},
                         Botao{"Excluir F8", acExcluirorcamento}, Botao{"Pesquisar F7", acLocalizar},
                         Botao{"Salvar F6", acFinalizarorcamento}, Botao{"Alterar F4", acEditar},
                         Botao{"Excluir Item F3", acExcluir}, Botao{"Novo F2", acIncluir}}) {
    QAction* a = b.acao;
    // A button does nothing but trigger its action, so the mouse and the function keys take the
    // same path and obey the same enabled state.
    auto* bt = adicionarBotao(QString::fromUtf8(b.texto), [a] { if (a->isEnabled()) a->trigger(); });
    // This link has to exist before dsOrcamentoStateChange runs below, or the buttons would miss
    // the first enabled states.
    connect(a, &QAction::changed, bt, [bt, a] { bt->setEnabled(a->isEnabled()); });
    if (a == acIncluir) bt->setObjectName(QStringLiteral("btNovo"));
  }

  // ----- settings
  escolher_numero_vias = LerConfiguracaoBoolean(QStringLiteral("CKIMPRIMIRVARIASVIASCUPOMORCAMENTO"), QString(), false);
  imprimir_fantasia = LerConfiguracaoBoolean(QStringLiteral("CKIMPRIMIRFANTASIAORCAMENTO"), QString(), false);
  permite_desconto = LerConfiguracaoBoolean(QStringLiteral("CKPERMITEDESCONTOITEMORCAMENTO"), QString(), false);
  permite_alterar_valor_unitario =
      LerConfiguracaoBoolean(QStringLiteral("CKPERMITEALTERARVALORUNITARIOORCAMENTO"), QString(), false);
  dias_validade = LerConfiguracaoInteiro(QStringLiteral("EDORCAMENTODIASVALIDADE"), QString(), 30);

  dsOrcamento->OnStateChange = [this](dbui::DataSource&) { dsOrcamentoStateChange(); };
  // Called once by hand, as no state change has happened yet; opening the view below brings the
  // next one.
  dsOrcamentoStateChange();
  AbrirCabecalho(id_orcamento);
  // Opening a stored quote does not go through the fields' change handlers, so the names are
  // fetched here. With an id that finds nothing the view is empty and they stay blank.
  if (!qrOrcamento->IsEmpty()) {
    AtualizarNomeVendedor();
    AtualizarNomeCliente();
  }
  resize(1100, 680);
}

// Detaches the handler first: a state change while the members are being destroyed would otherwise
// call into controls that may already be gone.
TfrmOrcamento::~TfrmOrcamento() {
  dsOrcamento->OnStateChange = nullptr;
}

void TfrmOrcamento::FormShow() {
  TfrmModelo::FormShow();
  if (auto* b = findChild<QWidget*>(QStringLiteral("btNovo"))) b->setFocus();
}

void TfrmOrcamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base class sees the key first. If it sets Key to 0, the switch below ends in default and
  // nothing more happens.
  TfrmModelo::FormKeyDown(Key, Shift);
  QAction* a = nullptr;
  switch (Key) {
    case Qt::Key_F2: a = acIncluir; break;
    case Qt::Key_F3: a = acExcluir; break;
    case Qt::Key_F4: a = acEditar; break;
    case Qt::Key_F5: a = acFecharcomovenda; break;
    case Qt::Key_F6: a = acFinalizarorcamento; break;
    case Qt::Key_F7: a = acLocalizar; break;
    case Qt::Key_F8: a = acExcluirorcamento; break;
    case Qt::Key_F9: a = AcCancelar; break;
    case Qt::Key_F10: a = acImprimir; break;
    case Qt::Key_F12: a = acSair; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter moves on, except where it belongs to the control (the observation, the grid).
      QWidget* foco = QApplication::focusWidget();
      if (foco != mmObservacao && foco != grdItens) {
        // Moving the focus on also makes the field being left finish its edit, so Enter in the
        // product code starts the lookup.
        Key = 0;
        focusNextChild();
      }
      return;
    }
    default: return;
  }
  // The key is consumed even if its action is disabled, so a function key never falls through to
  // the focused control.
  Key = 0;
  if (a->isEnabled()) a->trigger();
}

// ------------------------------------------------------------------ views

int TfrmOrcamento::IdOrcamentoAtual() const {
  // 0 stands for "no stored quote", and the methods that write to the tables test for an id above
  // 0 before they start.
  if (!qrOrcamento->Active() || qrOrcamento->IsEmpty()) return 0;
  return qrOrcamento->FieldByName(QStringLiteral("id_orcamento")).AsInteger();
}

// Loads one quote into the header view, or an empty view for id 0, and then its lines. Callers use
// 0 to get a clean start before Append and after a quote has vanished.
void TfrmOrcamento::AbrirCabecalho(int id_orcamento) {
  if (qrOrcamento->Active()) {
    // A pending edit is dropped, not saved; a caller that wants to keep it must run
    // acSalvarExecute first.
    if (dsOrcamento->Editing()) qrOrcamento->Cancel();
    qrOrcamento->Close();
  }
  qrOrcamento->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrOrcamento->ParamByName(QStringLiteral("id_orcamento")).setAsInteger(id_orcamento);
  qrOrcamento->Open();
  // Formats and change handlers are set after each Open, when the fields are there to receive
  // them.
  for (const char* campo : {"valor_total", "valor_desconto", "valor_acrescimo"})
    qrOrcamento->FieldByName(QString::fromLatin1(campo)).DisplayFormat = QStringLiteral("#,##0.00");
  // Whenever a code changes its name is read again; a code that is not found is cleared.
  qrOrcamento->FieldByName(QStringLiteral("id_usuario")).OnChange = [this](db::Field&) { AtualizarNomeVendedor(); };
  qrOrcamento->FieldByName(QStringLiteral("id_cliente")).OnChange = [this](db::Field&) { AtualizarNomeCliente(); };
  AbrirItens();
}

// Reads the lines again for the current quote and refreshes the line count and the quote number.
// It has to follow each statement that changes orcamento_item, since the grid does not notice such
// changes by itself.
void TfrmOrcamento::AbrirItens() {
  qrItens->Close();
  qrItens->ParamByName(QStringLiteral("id_orcamento")).setAsInteger(IdOrcamentoAtual());
  qrItens->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrItens->Open();
  edQtdeItens->setText(QString::number(qrItens->RecordCount()));
  edNumeroOrcamento->setText(QString::number(IdOrcamentoAtual()));
}

void TfrmOrcamento::Habilitar(bool sim, std::initializer_list<QWidget*> controles) {
  for (QWidget* w : controles) w->setEnabled(sim);
}

void TfrmOrcamento::dsOrcamentoStateChange() {
  // The state is taken from the dataset, with a guard for the case that it does not exist;
  // comRegistro means a quote is loaded and nobody is editing it.
  const db::DataSetState estado = qrOrcamento ? qrOrcamento->State() : db::DataSetState::Inactive;
  const bool editando = estado == db::DataSetState::Edit || estado == db::DataSetState::Insert;
  const bool comRegistro = estado == db::DataSetState::Browse && !qrOrcamento->IsEmpty();
  const std::initializer_list<QWidget*> entrada = {edVendedor,     btBuscaVendedor, edCliente,     btBuscaCliente,
                                                   edCodigoProduto, btBuscaProduto,  edQuantidade,  edValorUnitario,
                                                   edDesconto,     edValorTotal,    btInserirItem, edValidade,
                                                   mmObservacao};
  // Without an open dataset there is no seller or customer to show, so their names are cleared.
  // FecharOrcamento relies on this when it closes both views.
  if (estado == db::DataSetState::Inactive) {
    Habilitar(false, {edCodigoProduto, btBuscaProduto});
    edNomeVendedor->clear();
    edNomeCliente->clear();
  } else if (editando) {
    Habilitar(true, entrada);
    // The general unlock just above includes these two fields, so the settings must be applied
    // after it.
    edValorUnitario->setEnabled(permite_alterar_valor_unitario);
    edDesconto->setEnabled(permite_desconto);
  } else {
    Habilitar(false, entrada);
  }
  // New and search are offered only outside editing, because both replace the quote in the view.
  acIncluir->setEnabled(!editando);
  acLocalizar->setEnabled(!editando);
  acEditar->setEnabled(comRegistro);
  // These actions work on a quote being edited; a quote that was only loaded needs F4 first.
  for (QAction* a : {acExcluir, acFecharcomovenda, acFinalizarorcamento, acExcluirorcamento, AcCancelar, acSalvar})
    a->setEnabled(editando);
  // Printing is possible in both situations, since ImprimirOrcamento saves a pending edit by
  // itself.
  acImprimir->setEnabled(editando || comRegistro);
}

// ------------------------------------------------------------------ seller and customer

void TfrmOrcamento::CodigoNaoCadastrado(db::Field& campo, bool& mudando, const QString& mensagem, QWidget* edit) {
  // The code goes back to empty (without looking the empty code up again).
  if (dsOrcamento->Editing()) {
    // Clear fires the field's change handler, which would call the name lookup again. The flag
    // makes that nested call return at once.
    mudando = true;
    campo.Clear();
    mudando = false;
  }
  Alerta(mensagem);
  edit->setFocus();
}

// Looks up the name for the current seller code, both from the field's change handler and directly
// after loading or cancelling. An empty code just clears the name; an unknown one is also removed
// from the field, with a message.
void TfrmOrcamento::AtualizarNomeVendedor() {
  if (mudandoVendedor_) return;
  db::Field& f = qrOrcamento->FieldByName(QStringLiteral("id_usuario"));
  if (f.IsNull()) {
    edNomeVendedor->clear();
    return;
  }
  QString nome;
  if (!BuscarTexto(nome, QStringLiteral("select usu_002 from usuarios where usu_001 = :ID"),
                   ArrayDeVariant(f.AsInteger()))) {
    edNomeVendedor->clear();
    CodigoNaoCadastrado(f, mudandoVendedor_, QStringLiteral("Vendedor não cadastrado"), edVendedor);
    return;
  }
  edNomeVendedor->setText(nome);
}

// Shows the customer's name and credit limit. The same id may exist in several companies, and the
// row of the current one is preferred: with rows in companies 2 and 5 and Projeto.iEmp 5, company
// 5 wins, otherwise the lowest company number.
void TfrmOrcamento::AtualizarNomeCliente() {
  if (mudandoCliente_) return;
  db::Field& f = qrOrcamento->FieldByName(QStringLiteral("id_cliente"));
  if (f.IsNull()) {
    edNomeCliente->clear();
    lbLimiteCredito->setText(QStringLiteral("Limite de crédito:0.00"));
    return;
  }
  // By the id alone, whatever the company or state.
  auto q = AbrirConsulta(QStringLiteral("select cli_002, coalesce(limite_credito, 0) as limite_credito from clientes"
                                        " where cli_001 = :ID order by (emp_001 = :EMP) desc, emp_001 limit 1"),
                         ArrayDeVariant(f.AsInteger(), Projeto.iEmp));
  if (q->IsEmpty()) {
    edNomeCliente->clear();
    lbLimiteCredito->setText(QStringLiteral("Limite de crédito:0.00"));
    CodigoNaoCadastrado(f, mudandoCliente_, QStringLiteral("Cliente não cadastrado"), edCliente);
    return;
  }
  edNomeCliente->setText(q->FieldByName(QStringLiteral("cli_002")).AsString());
  lbLimiteCredito->setText(txt::Format(QStringLiteral("Limite de crédito: R$%.2f"),
                                       {q->FieldByName(QStringLiteral("limite_credito")).AsFloat()}));
}

void TfrmOrcamento::btBuscaVendedorClick() {
  TfrmBuscaRegistro f(this, QStringLiteral("select usu_001, usu_002, usu_003 from usuarios"), {0, 1, 2},
                      {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Vendedor")}, 0, 1,
                      QStringLiteral("sit_001 = 4 and b_funcao_vendedor"), TfrmBuscaRegistro::LarguraPadrao,
                      TfrmBuscaRegistro::AlturaPadrao);
  ExibirModal(f);
  // Tag 1 means a row was chosen. Outside editing the field must not be written, so the choice is
  // then ignored.
  if (f.Tag != 1 || !dsOrcamento->Editing()) return;
  // Setting the field is enough: its change handler fetches the name, just as for a typed code.
  qrOrcamento->FieldByName(QStringLiteral("id_usuario")).setAsInteger(f.valor_retorno.toInt());
}

void TfrmOrcamento::btBuscaClienteClick() {
  TfrmBuscaRegistro f(this, QStringLiteral("select cli_001, cli_002, limite_credito, emp_001 from clientes"),
                      {0, 1, 2}, {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Límite de crédito")},
                      0, 1, QStringLiteral("sit_001 = 4 and emp_001 = %1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(f);
  if (f.Tag != 1 || !dsOrcamento->Editing()) return;
  // As with the seller, name and credit limit follow from the field's change handler.
  qrOrcamento->FieldByName(QStringLiteral("id_cliente")).setAsInteger(f.valor_retorno.toInt());
}

// ------------------------------------------------------------------ products and lines

bool TfrmOrcamento::LocalizarProduto(const QString& codigo, ProdutoOrcamento& p) {
  auto q = AbrirConsulta(kProduto, ArrayDeVariant(Projeto.iEmp, codigo));
  // On a miss p keeps what it held before, so callers must test the result before using it.
  if (q->IsEmpty()) return false;
  p.id_material = q->FieldByName(QStringLiteral("id_material")).AsInteger();
  p.descricao = q->FieldByName(QStringLiteral("descricao")).AsString();
  p.codigo = q->FieldByName(QStringLiteral("codigo")).AsString();
  p.preco = q->FieldByName(QStringLiteral("preco")).AsFloat();
  p.preco_prazo = q->FieldByName(QStringLiteral("preco_prazo")).AsFloat();
  p.preco_atacado = q->FieldByName(QStringLiteral("preco_atacado")).AsFloat();
  return true;
}

// Puts a product into the entry fields at the price of the selected table. Quantity goes back to 1
// and discount to 0, so the line total starts as the plain unit price. A price of 0 is shown as
// such and is refused later by btInserirItemClick.
void TfrmOrcamento::AplicarProduto(const ProdutoOrcamento& p) {
  id_material = p.id_material;
  edDescricao->setText(p.descricao);
  edValorUnitario->setValue(p.PrecoTabela(TabelaPreco()));
  edQuantidade->setValue(1);
  edDesconto->setValue(0);
  if (dsOrcamento->Editing()) {
    edValorUnitario->setEnabled(permite_alterar_valor_unitario);
    edDesconto->setEnabled(permite_desconto);
  }
  CalcularTotalItem();
}

void TfrmOrcamento::LimparCamposItem() {
  // id_material 0 marks "no product looked up"; btInserirItemClick uses it to decide whether the
  // code still needs a lookup.
  id_material = 0;
  edCodigoProduto->clear();
  edDescricao->clear();
  edQuantidade->setValue(0);
  edValorUnitario->setValue(0);
  edDesconto->setValue(0);
  edValorTotal->setValue(0);
}

void TfrmOrcamento::btBuscaProdutoClick() {
  TfrmBuscaRegistro f(
      this,
      QStringLiteral("select m.mat_004, m.mat_003, m.mat_008, m.valor_tabela2,"
                     " coalesce((select s.quantidade from setor_estoque_material s where s.id_material = m.mat_001"
                     " and s.id_empresa = m.emp_001 and s.id_setor = m.id_setor limit 1), 0.0) as estoque"
                     " from materiais m"),
      {0, 1, 2, 3, 4},
      {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Preco á vista"),
       QStringLiteral("Preço á prazo"), QStringLiteral("Estoque atual")},
      0, 1, QStringLiteral("m.sit_001 = 4 and m.emp_001 = %1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(f);
  if (f.Tag == 1) edCodigoProduto->setText(f.valor_retorno.toString());
  // setText does not emit editingFinished, so the lookup is called directly. After a cancelled
  // search it runs on the code that was already in the field.
  edCodigoProdutoExit();
}

void TfrmOrcamento::edCodigoProdutoExit() {
  const QString codigo = edCodigoProduto->text().trimmed();
  // An empty code also clears the rest of the entry, so no price or description of an earlier
  // product stays behind.
  if (codigo.isEmpty()) {
    LimparCamposItem();
    return;
  }
  ProdutoOrcamento p;
  if (!LocalizarProduto(codigo, p)) {
    // The fields are cleared before the message, which also resets id_material, so the failed code
    // cannot be inserted with the previous product's id.
    LimparCamposItem();
    Alerta(QStringLiteral("Produto não encontrado"), QStringLiteral("Alerta"));
    edCodigoProduto->setFocus();
    return;
  }
  AplicarProduto(p);
}

void TfrmOrcamento::CalcularTotalItem() {
  // The discount applies to the whole line, not to each unit: 3 x 10.00 with a discount of 2.00
  // gives 28.00.
  edValorTotal->setValue(edQuantidade->Value() * edValorUnitario->Value() - edDesconto->Value());
}

void TfrmOrcamento::btInserirItemClick() {
  // A value still being typed is taken over before the total is computed, so the line is not
  // stored with the old number.
  for (TCampoValor* c : {edQuantidade, edValorUnitario, edDesconto}) c->commit();
  CalcularTotalItem();
  // A new quote gets its number from the insert, and the line needs that number. Post ends the
  // editing state, so Edit opens the header again for further lines.
  if (qrOrcamento->State() == db::DataSetState::Insert) {
    if (!acSalvarExecute()) return;
    qrOrcamento->Edit();
  }
  if (!dsOrcamento->Editing()) return;
  const QString codigo = edCodigoProduto->text().trimmed();
  // A code typed but not yet looked up is looked up now (its message when it is unknown).
  if (!codigo.isEmpty() && id_material == 0) {
    edCodigoProdutoExit();
    if (id_material == 0) return;
  }
  auto recusar = [](const QString& texto, QWidget* campo) {
    Alerta(texto);
    campo->setFocus();
  };
  // The checks stop at the first problem and put the focus on the field concerned, and nothing is
  // written to the line table until all have passed.
  if (codigo.isEmpty())
    return recusar(QStringLiteral("Produto não selecionado, Por favor informe o produto"), edCodigoProduto);
  if (edQuantidade->Value() <= 0)
    return recusar(QStringLiteral("Quantidade não selecionado, Por favor informe a quantidade"), edQuantidade);
  if (edValorUnitario->Value() <= 0)
    return recusar(QStringLiteral("Preço não selecionado, Por favor informe o preço do produto"), edValorUnitario);
  // The limit is one unit price, whatever the quantity: at 3 x 10.00 a discount of 10.00 passes
  // and 10.01 is refused.
  if (edDesconto->Value() > edValorUnitario->Value())
    return recusar(QStringLiteral("O valor do desconto permitido é maior que o valor do produto, Por favor informe um "
                                  "valor permitido!"),
                   edDesconto);
  // Seller and customer are tested here as well, because a header under edit can lose its code
  // when an unknown one is typed.
  if (qrOrcamento->FieldByName(QStringLiteral("id_usuario")).IsNull())
    return recusar(QStringLiteral("Por favor informe o vendedor"), edVendedor);
  if (qrOrcamento->FieldByName(QStringLiteral("id_cliente")).IsNull())
    return recusar(QStringLiteral("Por favor informe o cliente"), edCliente);

  const int id = IdOrcamentoAtual();
  db::Connection& c = ConexaoPrincipal();
  int inseridas = 0;
  {
    // The next number of the quote under its lock: two terminals adding to one
    // quote never take the same number. The quote must still exist (another
    // terminal may have deleted it, under the same lock).
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("orcamento_item"), id);
    inseridas = ExecutarSQLParametros(
        c,
        QStringLiteral("insert into orcamento_item (id_orcamento, item, id_empresa, id_material, quantidade,"
                       " valor_unitario, valor_total, valor_desconto, valor_acrescimo)"
                       " select :ORC, coalesce(max(item), 0) + 1, :EMP, :MAT, :QTD, :UNI, :TOT, :DESC, 0"
                       " from orcamento_item where id_orcamento = :ORC and id_empresa = :EMP"
                       " having exists (select 1 from orcamento o where o.id_orcamento = :ORC and o.id_empresa = :EMP)"),
        ArrayDeVariant(id, Projeto.iEmp, id_material, edQuantidade->Value(), edValorUnitario->Value(),
                       edValorTotal->Value(), edDesconto->Value()));
    tx.commit();
  }
  // Nothing was stored, so the method leaves before the totals and keeps the typed entry on the
  // screen.
  if (inseridas == 0) {
    ui::Aviso(QStringLiteral("Orçamento não encontrado! Ele pode ter sido excluído em outro terminal."));
    return;
  }
  // The total is summed from the table, so it must come after the commit.
  atualiza_totais();
  AbrirItens();
  LimparCamposItem();
  edCodigoProduto->setFocus();
}

// Sets the header total to the sum of the lines less the header discount plus the header
// surcharge: 150.00 - 10.00 + 5.00 = 145.00. The lines' own discounts are already inside their
// totals. Only the field is changed here; acSalvarExecute posts it.
void TfrmOrcamento::atualiza_totais() {
  if (!qrOrcamento->Active() || qrOrcamento->IsEmpty()) return;
  double soma = 0;
  BuscarDecimal(soma,
                QStringLiteral("select coalesce(sum(valor_total), 0) from orcamento_item"
                               " where id_orcamento = :ORC and id_empresa = :EMP"),
                ArrayDeVariant(IdOrcamentoAtual(), Projeto.iEmp));
  // A field can be written only while the row is in edit, so a header that was merely loaded is
  // opened first and stays open.
  if (!dsOrcamento->Editing()) qrOrcamento->Edit();
  qrOrcamento->FieldByName(QStringLiteral("valor_total"))
      .setAsFloat(soma - qrOrcamento->FieldByName(QStringLiteral("valor_desconto")).AsFloat() +
                  qrOrcamento->FieldByName(QStringLiteral("valor_acrescimo")).AsFloat());
}

// The radio buttons decide the index: 1 for À Prazo, 2 for Atacado, 0 for À Vista. PrecoTabela
// expects the same numbers.
int TfrmOrcamento::TabelaPreco() const { return rbAPrazo->isChecked() ? 1 : rbAtacado->isChecked() ? 2 : 0; }

void TfrmOrcamento::setTabelaPreco(int indice) {
  (indice == 1 ? rbAPrazo : indice == 2 ? rbAtacado : rbAVista)->setChecked(true);
  // setChecked does not emit clicked, so the repricing is started by hand.
  rgTabelaPrecoClick();
}

// Changes the price table for the product being entered and for all lines already stored. Outside
// editing the choice has no effect on the quote.
void TfrmOrcamento::rgTabelaPrecoClick() {
  if (!dsOrcamento->Editing()) return;
  const int tabela = TabelaPreco();
  ProdutoOrcamento p;
  const QString codigo = edCodigoProduto->text().trimmed();
  // The entry is filled anew from the product, which also puts its quantity back to 1 and its
  // discount to 0.
  if (!codigo.isEmpty() && LocalizarProduto(codigo, p)) AplicarProduto(p);
  const int id = IdOrcamentoAtual();
  if (id > 0) {
    // Every line repriced or none: one transaction, under the quote's lock.
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("orcamento_item"), id);
    auto linhas = AbrirConsulta(c,
                                QStringLiteral("select oi.item, oi.quantidade, oi.valor_desconto, oi.valor_acrescimo,"
                                               " m.mat_004 as codigo from orcamento_item oi"
                                               " join materiais m on m.mat_001 = oi.id_material and m.emp_001 = oi.id_empresa"
                                               " where oi.id_orcamento = :ORC and oi.id_empresa = :EMP order by oi.item"),
                                ArrayDeVariant(id, Projeto.iEmp));
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
      ProdutoOrcamento l;
      // A line is skipped and keeps its price when its product is no longer found by
      // LocalizarProduto, or when the chosen table has no price above 0 for it.
      if (!LocalizarProduto(linhas->FieldByName(QStringLiteral("codigo")).AsString(), l)) continue;
      const double preco = l.PrecoTabela(tabela);
      if (preco <= 0) continue;
      // Quantity, surcharge and discount of the line survive the change: 3 units at a new price of
      // 12.00 with a discount of 2.00 give 36.00 - 2.00 = 34.00.
      const double total = preco * linhas->FieldByName(QStringLiteral("quantidade")).AsFloat() +
                           linhas->FieldByName(QStringLiteral("valor_acrescimo")).AsFloat() -
                           linhas->FieldByName(QStringLiteral("valor_desconto")).AsFloat();
      // The item number is unique only within its quote, so the key consists of quote, item and
      // company.
      ExecutarSQLParametros(c,
                            QStringLiteral("update orcamento_item set valor_unitario = :UNI, valor_total = :TOT"
                                           " where id_orcamento = :ORC and item = :ITEM and id_empresa = :EMP"),
                            ArrayDeVariant(preco, total, id, linhas->FieldByName(QStringLiteral("item")).AsInteger(),
                                           Projeto.iEmp));
    }
    tx.commit();
  }
  // Done after the commit, so that the sum and the grid both show the new prices.
  atualiza_totais();
  AbrirItens();
}

void TfrmOrcamento::acExcluirExecute() {
  if (!qrItens->Active() || qrItens->IsEmpty()) {
    Alerta(QStringLiteral("Não existe item para ser excluído!"));
    edCodigoProduto->setFocus();
    return;
  }
  // No is the default button, so a stray Enter does not delete the line.
  if (ui::Mensagem(QStringLiteral("Deseja realmente excluir esse item?"), QStringLiteral("Alerta"), ui::Yes | ui::No,
                   ui::Icon::Warning, ui::No) != ui::Yes)
    return;
  // The line goes straight out of the table, as qrItens is read-only. The item number comes from
  // the grid's current row, so it has to be read before AbrirItens moves the view.
  ExecutarSQLParametros(
      QStringLiteral("delete from orcamento_item where item = :ITEM and id_orcamento = :ORC and id_empresa = :EMP"),
      ArrayDeVariant(qrItens->FieldByName(QStringLiteral("item")).AsInteger(), IdOrcamentoAtual(), Projeto.iEmp));
  AbrirItens();
  atualiza_totais();
  LimparCamposItem();
  edCodigoProduto->setFocus();
}

// ------------------------------------------------------------------ header actions

void TfrmOrcamento::acIncluirExecute() {
  // A new row in a view of its own: the view never holds two quotes.
  AbrirCabecalho(0);
  // Append runs OnNewRecord, which supplies company, dates and zero amounts.
  qrOrcamento->Append();
  // The new row's codes are null without having been changed, so no handler clears the names of
  // the quote shown before.
  edNomeVendedor->clear();
  edNomeCliente->clear();
  lbLimiteCredito->setText(kLimiteInicial);
  // The new row has no number yet, so this empties the grid and sets count and number to 0.
  AbrirItens();
  LimparCamposItem();
  edVendedor->setFocus();
}

// Stores the header and tells the caller whether it may go on. With nothing being edited there is
// nothing to store and the answer is true; false means that a required code is missing or the
// quote no longer exists, and the operator has been told.
bool TfrmOrcamento::acSalvarExecute() {
  if (!dsOrcamento->Editing()) return true;
  // Text still sitting in the focused control is moved into its field first; without this the
  // checks and the Post would see the old value.
  dsOrcamento->UpdateRecord();
  if (qrOrcamento->FieldByName(QStringLiteral("id_usuario")).IsNull()) {
    Alerta(QStringLiteral("Por favor informe o vendedor"));
    edVendedor->setFocus();
    return false;
  }
  if (qrOrcamento->FieldByName(QStringLiteral("id_cliente")).IsNull()) {
    Alerta(QStringLiteral("Por favor informe o cliente"));
    edCliente->setFocus();
    return false;
  }
  const int id = IdOrcamentoAtual();
  // Only a stored quote can have been deleted elsewhere. A new one goes straight to the Post
  // below, whose insert returns the number.
  if (qrOrcamento->State() == db::DataSetState::Edit && id > 0) {
    // A quote another terminal deleted meanwhile is not saved as if it were there.
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    // acExcluirorcamentoExecute takes the same lock, so no deletion through this editor can slip
    // in between the count and the Post.
    BloquearTabelaChave(c, QStringLiteral("orcamento_item"), id);
    int existe = 0;
    BuscarInteiro(c, existe,
                  QStringLiteral("select count(*) from orcamento where id_orcamento = :ORC and id_empresa = :EMP"),
                  ArrayDeVariant(id, Projeto.iEmp));
    if (existe == 0) {
      // The transaction ends before the notice appears, so it does not stay open while the
      // operator reads.
      tx.commit();
      ui::Aviso(QStringLiteral("Orçamento não encontrado! Ele pode ter sido excluído em outro terminal."));
      // Drops the pending edit and leaves an empty view, since there is no row left to update.
      AbrirCabecalho(0);
      return false;
    }
    qrOrcamento->Post();
    tx.commit();
  } else {
    qrOrcamento->Post();
  }
  // The view stays on the saved row (a new one has its number now).
  qrOrcamento->ParamByName(QStringLiteral("id_orcamento")).setAsInteger(IdOrcamentoAtual());
  AbrirItens();
  return true;
}

void TfrmOrcamento::acEditarExecute() {
  // Editing starts only from a loaded quote. The state change it causes unlocks the fields, so
  // nothing else is needed here.
  if (qrOrcamento->State() == db::DataSetState::Browse && !qrOrcamento->IsEmpty()) qrOrcamento->Edit();
}

void TfrmOrcamento::AcCancelarExecute() {
  if (!dsOrcamento->Editing()) return;
  qrOrcamento->Cancel();
  // Cancel brings the old codes back, and the names are read again to match them; for an abandoned
  // new quote they become empty.
  AtualizarNomeVendedor();
  AtualizarNomeCliente();
  AbrirItens();
}

void TfrmOrcamento::acSairExecute() { Close(); }

void TfrmOrcamento::acExcluirorcamentoExecute() {
  const int id = IdOrcamentoAtual();
  // Id 0 is accepted while editing: that is a new quote not stored yet, which is discarded below
  // without touching the tables.
  if (!qrOrcamento->Active() || qrOrcamento->IsEmpty() || (id == 0 && !dsOrcamento->Editing())) {
    Alerta(QStringLiteral("Não existe orcamento para ser excluído!"));
    if (edCodigoProduto->isEnabled()) edCodigoProduto->setFocus();
    return;
  }
  if (ui::Mensagem(QStringLiteral("Deseja realmente excluir esse orçamento?"), kAtencao, ui::Yes | ui::No,
                   ui::Icon::Warning, ui::No) != ui::Yes)
    return;
  if (id > 0) {
    // Lines, the sales' reference and the header together, or nothing.
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("orcamento_item"), id);
    // Lines and the sales' references go before the header, so at no step does a row point to a
    // quote that is already gone.
    ExecutarSQLParametros(c, QStringLiteral("delete from orcamento_item where id_orcamento = :ORC and id_empresa = :EMP"),
                          ArrayDeVariant(id, Projeto.iEmp));
    ExecutarSQLParametros(c, QStringLiteral("update venda set id_orcamento = null where id_orcamento = :ORC"),
                          ArrayDeVariant(id));
    ExecutarSQLParametros(c, QStringLiteral("delete from orcamento where id_orcamento = :ORC and id_empresa = :EMP"),
                          ArrayDeVariant(id, Projeto.iEmp));
    tx.commit();
  }
  // The edit is cancelled, not posted, because its row has just been deleted. The Refresh that
  // follows then finds nothing and leaves the view empty.
  if (dsOrcamento->Editing()) qrOrcamento->Cancel();
  edQuantidade->setValue(0);
  edDesconto->setValue(0);
  edNomeVendedor->clear();
  edNomeCliente->clear();
  lbLimiteCredito->setText(kLimiteInicial);
  qrOrcamento->Refresh();
  AbrirItens();
  edNumeroOrcamento->setText(QStringLiteral("0"));
  // After the refresh the entry fields are normally locked, and the focus moves only if the field
  // can take it.
  if (edVendedor->isEnabled()) edVendedor->setFocus();
}

// Common path of F5 and F6, which differ only in tipo, "V" or "O". A quote without lines is
// refused.
void TfrmOrcamento::FecharOrcamento(const QString& tipo) {
  if (!qrItens->Active() || qrItens->IsEmpty()) {
    Alerta(QStringLiteral("Não existe orçamento para fechar!"));
    return;
  }
  // The closing dialog receives only the quote's number, so the header has to be stored before it
  // opens.
  if (!acSalvarExecute()) return;
  TfrmOrcamentofechaorcamento f(this, IdOrcamentoAtual(), tipo);
  ExibirModal(f);
  // If the dialog is not confirmed the quote stays on the screen, saved and no longer in edit.
  if (f.Tag != 1) return;
  // Closed: the editor goes back to its empty state.
  qrItens->Close();
  // Closing the header makes the state inactive, and through that the names are cleared and the
  // actions disabled.
  qrOrcamento->Close();
  edQtdeItens->setText(QStringLiteral("0"));
  edNumeroOrcamento->setText(QStringLiteral("0"));
}

void TfrmOrcamento::acFecharcomovendaExecute() { FecharOrcamento(QStringLiteral("V")); }

void TfrmOrcamento::acFinalizarorcamentoExecute() { FecharOrcamento(QStringLiteral("O")); }

void TfrmOrcamento::acLocalizarExecute() {
  TfrmConsultaorcamento f(this, 4, QStringLiteral("P"));
  ExibirModal(f);
  if (f.Tag != 1) return;
  AbrirCabecalho(f.id_orcamentoretorno);
  // Loading does not fire the change handlers, so both names are fetched explicitly, as in the
  // constructor.
  AtualizarNomeVendedor();
  AtualizarNomeCliente();
}

// ------------------------------------------------------------------ printing

void TfrmOrcamento::acImprimirExecute() {
  // The drop-down under the button (mouse or F10).
  pmImprimir->popup(mapToGlobal(pnBotoes->geometry().bottomLeft()));
}

// Collects the header and the lines for either kind of print. It reads the open views and not the
// database, so ImprimirOrcamento must save or refresh them first.
OrcamentoImpressao TfrmOrcamento::DadosImpressao() {
  OrcamentoImpressao o;
  auto f = [this](const char* campo) -> db::Field& { return qrOrcamento->FieldByName(QString::fromLatin1(campo)); };
  o.id_orcamento = IdOrcamentoAtual();
  o.data = f("data").AsDateTime();
  // The name on the screen comes first, because the joined one dates from when the row was read
  // and may belong to an earlier customer. The joined name serves when the field is empty.
  o.nome_cliente = edNomeCliente->text().isEmpty() ? f("nome_cliente").AsString() : edNomeCliente->text();
  o.nome_vendedor = edNomeVendedor->text().isEmpty() ? f("nome_vendedor").AsString() : edNomeVendedor->text();
  o.valor_total = f("valor_total").AsFloat();
  o.valor_desconto = f("valor_desconto").AsFloat();
  o.valor_acrescimo = f("valor_acrescimo").AsFloat();
  o.data_validade = f("data_validade").AsDate();
  o.observacao = f("observacao").AsString();
  for (qrItens->First(); !qrItens->Eof(); qrItens->Next()) {
    auto i = [this](const char* campo) -> db::Field& { return qrItens->FieldByName(QString::fromLatin1(campo)); };
    // The values are matched by position with the item structure, and several neighbours are
    // numbers, so a changed order would compile and print wrong columns.
    o.itens.push_back({i("codigo").AsString(), i("descricao").AsString(), i("quantidade").AsFloat(),
                       i("valor_unitario").AsFloat(), i("valor_desconto").AsFloat(), i("valor_total").AsFloat()});
  }
  // The loop ran through the dataset behind the grid; this puts the cursor back on the first line.
  qrItens->First();
  return o;
}

// Returns 1 when the setting is off and also when the question is cancelled, so cancelling here
// prints one copy. Input such as "0", "4" or "abc" brings a message and the question again.
int TfrmOrcamento::NumeroVias() {
  if (!escolher_numero_vias) return 1;
  for (;;) {
    QString resposta = QStringLiteral("2");
    if (!ui::InputQuery(QStringLiteral("Informe o número de vias a imprimir"), QStringLiteral("Número de vias:"),
                        resposta))
      return 1;
    bool ok = false;
    const int vias = resposta.trimmed().toInt(&ok);
    if (ok && vias >= 1 && vias <= 3) return vias;
    ui::Mensagem(QStringLiteral("Valor inválido! A quantidade de impressão deve ser de 1 até 3 vias!"), kAtencao, ui::Ok,
                 ui::Icon::Information, ui::Ok);
  }
}

QString TfrmOrcamento::MontarCupom() {
  // Stays blank if the company row is not found; it is handed on only when imprimir_fantasia is
  // set, and otherwise the builder gets a null pointer.
  EmpresaOrcamentoImpressao e;
  if (imprimir_fantasia) {
    auto q = AbrirConsulta(
        QStringLiteral("select emp_003, cep_004, emp_007, cep_003, emp_013 from empresas where emp_001 = :EMP"),
        ArrayDeVariant(Projeto.iEmp));
    if (!q->IsEmpty()) {
      auto s = [&](const char* campo) { return q->FieldByName(QString::fromLatin1(campo)).AsString(); };
      // Filled by position, so the order of the columns here must follow the order of the
      // structure's fields.
      e = {s("emp_003"), s("cep_004"), s("emp_007"), s("cep_003"), s("emp_013")};
    }
  }
  int colunas = 0;
  try {
    colunas = LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), QString(), 0);
  } catch (const std::exception&) {
    colunas = 0;  // a value that cannot be read counts as none
  }
  return MontarCupomOrcamento(DadosImpressao(), imprimir_fantasia ? &e : nullptr, colunas);
}

void TfrmOrcamento::ImprimirOrcamento(const QString& modo_impressao) {
  const QString modo = modo_impressao.toUpper();
  if (dsOrcamento->Editing()) {
    // A refused save stops the printing, with its message already shown. After a good one the
    // header returns to edit, so the operator can carry on where he was.
    if (!acSalvarExecute()) return;
    qrOrcamento->Edit();
  } else if (qrOrcamento->Active()) {
    // With no edit pending, the row is read again, so changes made at another terminal appear on
    // paper.
    qrOrcamento->Refresh();
  }
  // With no quote open the id is 0, the lines come back empty and the notice below covers that
  // case too.
  AbrirItens();
  if (qrItens->IsEmpty()) {
    ui::Mensagem(QStringLiteral("Não existem itens neste orçamento!"), kAtencao, ui::Ok, ui::Icon::Information, ui::Ok);
    return;
  }
  // "G" opens the graphic report in the viewer; any other mode goes on to the receipt printer.
  if (modo == QStringLiteral("G")) {
    QString nomeEmpresa;
    if (imprimir_fantasia)
      BuscarTexto(nomeEmpresa, QStringLiteral("select emp_003 from empresas where emp_001 = :EMP"),
                  ArrayDeVariant(Projeto.iEmp));
    QImage logo;
    const QString arquivo = app::resolve(QStringLiteral("imagens\\logoOrcamento.png"));
    if (QFile::exists(arquivo)) logo.load(arquivo);  // a picture that does not load is left out
    rel::Visualizar(MontarRelatorioOrcamento(DadosImpressao(), nomeEmpresa, logo), QString(), this);
    return;
  }
  const QString texto = MontarCupom();
  // The copies are asked for before the print session is created, so the session does not stay
  // open during the question.
  const int vias = NumeroVias();
  SessaoImpressao s(QStringLiteral("CAIXA"));
  // The whole text is passed once together with the number of copies; without a configured printer
  // nothing is sent.
  if (s.Configurada()) s.Imprimir(texto, vias);
}
