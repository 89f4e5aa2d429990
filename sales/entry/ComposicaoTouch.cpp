/*
 * Builds the common window of the step-by-step composers and passes its clicks, search text and
 * keys to the virtual handlers of the derived forms. A derived form first hands its rows to
 * DefinirItens, which also publishes them as a property for callers, and then calls MontarBotoes
 * to show a step's options. Botoes is the shared list behind that: LimparBotoes empties it,
 * MontarBotoes refills it, and dispor places whatever it holds. Ways of leaving the window without
 * confirming (Esc, the close image, reject) go through btCancelarClick, so a derived form has one
 * place to undo its choices.
 */
#include "sales/entry/ComposicaoTouch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "sales/entry/SelecaoPacote.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/Teclas.h"

TfrmComposicaoTouch::TfrmComposicaoTouch(QWidget* owner, const QString& caption, const QString& tituloGrade)
    : TfrmDialogoVenda(owner) {
  setCaption(caption);
  resize(1000, 680);

  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  auto* esquerda = new QVBoxLayout;
  lblTitulo = new QLabel(PnlDados);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  QFont f = lblTitulo->font();
  f.setPointSize(14);
  f.setBold(true);
  lblTitulo->setFont(f);
  esquerda->addWidget(lblTitulo);
  edtPesquisa = new QLineEdit(PnlDados);
  edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
  edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar"));
  edtPesquisa->setValidator(ValidadorMaiusculas(edtPesquisa));
  // LimparPesquisa raises limpando_ while it empties the field, so only a change of text from
  // elsewhere reaches edtPesquisaChange.
  connect(edtPesquisa, &QLineEdit::textChanged, this, [this] {
    if (!limpando_) executar([this] { edtPesquisaChange(); });
  });
  esquerda->addWidget(edtPesquisa);
  sbOpcoes = new QScrollArea(PnlDados);
  sbOpcoes->setObjectName(QStringLiteral("sbOpcoes"));
  sbOpcoes->setWidgetResizable(false);
  sbOpcoes->setWidget(new QWidget);
  sbOpcoes->setMinimumWidth(560);
  RolarPorRoda(sbOpcoes->viewport(), [this](int n) { RolarArea(sbOpcoes, n, 8); });
  esquerda->addWidget(sbOpcoes, 1);
  dados->addLayout(esquerda, 3);

  auto* direita = new QVBoxLayout;
  auto* titulo = new QLabel(tituloGrade, PnlDados);
  titulo->setFont(f);
  direita->addWidget(titulo);
  dsItens = new dbui::DataSource(this);
  dsItens->setAutoEdit(false);
  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setObjectName(QStringLiteral("grdItens"));
  aparencia::AplicarZebra(*grdItens);
  direita->addWidget(grdItens, 1);
  pnAcoes = new QHBoxLayout;
  auto* acoes = pnAcoes;
  btObservacao = new QPushButton(QStringLiteral("Observação"), PnlDados);
  btObservacao->setObjectName(QStringLiteral("btObservacao"));
  btExcluir = new QPushButton(QStringLiteral("Excluir"), PnlDados);
  btExcluir->setObjectName(QStringLiteral("btExcluir"));
  connect(btObservacao, &QPushButton::clicked, this, [this] { executar([this] { btObservacaoClick(); }); });
  connect(btExcluir, &QPushButton::clicked, this, [this] { executar([this] { btExcluirClick(); }); });
  acoes->addWidget(btObservacao);
  acoes->addWidget(btExcluir);
  direita->addLayout(acoes);
  dados->addLayout(direita, 2);

  btVoltar = adicionarBotao(QStringLiteral("Voltar"), [this] { btVoltarClick(); });
  btAvancar = adicionarBotao(QStringLiteral("Avançar"), [this] { btAvancarClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

// The form shares ownership of the rows through cdsItens, but the property carries a plain
// pointer, so a caller must finish reading it before the form is destroyed.
void TfrmComposicaoTouch::DefinirItens(std::shared_ptr<db::MemTable> itens, const QVector<Coluna>& colunas) {
  cdsItens = std::move(itens);
  // The pointer is stored as db::DataSet*, the type ConjuntoDoFormulario tries first when it reads
  // the property back.
  setProperty("cdsItens", QVariant::fromValue<db::DataSet*>(cdsItens.get()));
  dsItens->setDataSet(cdsItens);
  grdItens->setDataSource(dsItens);
  dbui::DBGridModel* m = grdItens->gridModel();
  // Clearing first lets a second call replace the columns instead of appending to them.
  m->clearColumns();
  for (const Coluna& c : colunas) m->addColumn(c.campo, c.titulo).DisplayFormat = c.formato;
  m->columnsChanged();
}

// Compares the "id" property that MontarBotoes set. If two rows carried the same product, the
// first button would be returned.
QPushButton* TfrmComposicaoTouch::Botao(int idProduto) const {
  for (QPushButton* b : Botoes)
    if (b->property("id").toInt() == idProduto) return b;
  return nullptr;
}

void TfrmComposicaoTouch::LimparBotoes() {
  // Later: the tapped button may be the one whose click is running.
  for (QPushButton* b : Botoes) {
    // Deletion waits for the event loop, so the old button is hidden now or it would stay visible
    // among the new ones.
    b->hide();
    b->deleteLater();
  }
  Botoes.clear();
}

// Walks the query from its first row, so its position on entry does not matter, and leaves it at
// the end. `legenda` is called with the query on the button's row and may read any of its fields.
// An empty result leaves the step without buttons.
void TfrmComposicaoTouch::MontarBotoes(db::Query& q, const std::function<QString(db::Query&)>& legenda) {
  LimparBotoes();
  QWidget* area = sbOpcoes->widget();
  for (q.First(); !q.Eof(); q.Next()) {
    auto* b = new QPushButton(legenda(q), area);
    // The id is copied into the click handler because the query will have moved on by the time the
    // button is tapped.
    const int id = q.FieldByName(QStringLiteral("mat_001")).AsInteger();
    b->setProperty("id", id);
    // A tap leaves the focus where it was, so an Enter pressed afterwards does not click the
    // option again through FormKeyDown.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #2f6f9f; font-weight: bold; "
                                    "font-size: 8pt; border-radius: 4px; }"));
    connect(b, &QPushButton::clicked, this, [this, id] { executar([this, id] { BotaoClick(id); }); });
    Botoes << b;
  }
  dispor();
}

// Runs after each rebuild and each resize. The buttons are copied into a second list because a
// vector of QPushButton pointers does not convert to one of QWidget pointers.
void TfrmComposicaoTouch::dispor() {
  QVector<QWidget*> w;
  for (QPushButton* b : Botoes) w << b;
  DisporEmGrade(sbOpcoes, w, 85, 70, 87, 72, 5);
}

void TfrmComposicaoTouch::resizeEvent(QResizeEvent* e) {
  TfrmDialogoVenda::resizeEvent(e);
  dispor();
}

// clear() emits textChanged before it returns, so the flag must be raised before the call and
// lowered after it. The caller rebuilds the options itself, as edtPesquisaChange is not called
// here.
void TfrmComposicaoTouch::LimparPesquisa() {
  limpando_ = true;
  edtPesquisa->clear();
  limpando_ = false;
}

// Steps count from 0. With n = 3, step 0 shows only "Avançar", step 1 both and step 2 only
// "Voltar"; with n = 1 neither is shown.
void TfrmComposicaoTouch::MostrarNavegacao(int i, int n) {
  btVoltar->setVisible(i > 0);
  btAvancar->setVisible(i < n - 1);
}

bool TfrmComposicaoTouch::ConfirmarExclusao() {
  return ui::Mensagem(QStringLiteral("Deseja excluir "), QStringLiteral("Atenção"), ui::Yes | ui::No,
                      ui::Icon::Information, ui::No) == ui::Yes;
}

// Works on the grid's current row and does nothing without rows. When the editor returns false the
// row is never put into edit mode.
void TfrmComposicaoTouch::btObservacaoClick() {
  if (!cdsItens->Active() || cdsItens->IsEmpty()) return;
  QString obs = cdsItens->FieldByName(QStringLiteral("observacao")).AsString();
  if (!EditarObservacaoItem(this, obs)) return;
  cdsItens->Edit();
  // Longer text is cut without a message: of 520 characters the last 20 are lost.
  cdsItens->FieldByName(QStringLiteral("observacao")).setAsString(obs.left(500));
  cdsItens->Post();
}

// Setting Key to 0 marks the key as used. F2 counts only while the focus is in the grid, and Esc
// is answered here before the base forms see it.
void TfrmComposicaoTouch::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F2 && (ControleAtivo() == grdItens || grdItens->isAncestorOf(ControleAtivo()))) {
    Key = 0;
    btObservacaoClick();
    return;
  }
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

// When the window is already closed the cancellation is skipped, so it does not run a second time.
// If btCancelarClick leaves the window open, the base reject still goes ahead.
void TfrmComposicaoTouch::reject() {
  // A window closed some other way gives its choices up as "Cancelar" does.
  if (!Fechado()) {
    executar([this] { btCancelarClick(); });
    if (Fechado()) return;
  }
  TfrmDialogoVenda::reject();
}
