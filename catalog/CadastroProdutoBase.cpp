/*
 * Binds a window of data controls to the single product record inherited from TRegistroProduto.
 * The constructor creates the shared controls without placing most of them, since each derived
 * form has its own layout. Changes of state or data in qrDetalhe come back through dsDetalhe and
 * refresh the buttons and the situation box. Clicks go through small handlers that test the button
 * and then call the record's operations. Focus and key events are matched against per-control
 * tables filled while the controls are built.
 */
#include "catalog/CadastroProdutoBase.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/db/Acao.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

// The window base is built first, then the record, and the controls last, so the inherited queries
// can already be handed to the data sources here. An exception thrown by the record's constructor
// therefore leaves no form behind.
TfrmCadastroProdutoBase::TfrmCadastroProdutoBase(QWidget* owner, RamoProduto ramo, int id_material)
    : TfrmModelo(owner), TRegistroProduto(ramo, id_material) {
  setCaption(QStringLiteral("Cadastro de produtos"));
  dsDetalhe = new dbui::DataSource(qrDetalhe, this);
  // Typing in a control does not start an edit by itself; the record has to be put into edit or
  // insert state first, which is what btEditar and btNovo do.
  dsDetalhe->setAutoEdit(false);
  dsTamanho = new dbui::DataSource(qrTamanho, this);
  dsTamanho->setAutoEdit(false);

  // The lambdas call virtual methods at click time, when the object is complete, so an override in
  // the derived form is the one that runs.
  btNovo = adicionarBotao(QStringLiteral("Novo"), [this] { btNovoClick(); });
  btEditar = adicionarBotao(QStringLiteral("Editar"), [this] { btEditarClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  btSalvar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btSalvarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  ckSituacao = new QCheckBox(QStringLiteral("Situação do produto"));
  // Connected to clicked, not toggled: the setChecked calls in AtualizarSituacao and
  // ckSituacaoClick must not run the handler again.
  connect(ckSituacao, &QCheckBox::clicked, this, [this] { executar([this] { ckSituacaoClick(); }); });
  btIncluirCategoria = botao(QStringLiteral("Incluir categoria"), nullptr, &TfrmCadastroProdutoBase::btIncluirCategoriaClick);
  btIncluirUnidade =
      botao(QStringLiteral("Incluir unidade de medida"), nullptr, &TfrmCadastroProdutoBase::btIncluirUnidadeClick);
  btPesquisarNcm = botao(QStringLiteral("..."), nullptr, &TfrmCadastroProdutoBase::btPesquisarNcmClick);
  btPesquisarCest = botao(QStringLiteral("..."), nullptr, &TfrmCadastroProdutoBase::btPesquisarCestClick);

  const bool varejo = ramo == RamoProduto::Varejo;
  edId = editar(QStringLiteral("mat_001"));
  edId->setReadOnly(true);
  edId->setFocusPolicy(Qt::NoFocus);
  edCodigo = editarMaiusculas(QStringLiteral("mat_004"));
  edDescricao = editarMaiusculas(QStringLiteral("mat_003"));
  edDiscriminacao = editarMaiusculas(QStringLiteral("discriminacao"));
  cbCategoria = lista(QStringLiteral("cat_001"), qrCategorias);
  cbSetor = lista(QStringLiteral("id_setor"), qrSetores);
  cbUnidade = lista(QStringLiteral("uni_001"), qrUnidades);
  edEstoqueMinimo = editarNumero(QStringLiteral("mat_014"));
  edEstoqueMaximo = editarNumero(QStringLiteral("mat_015"));
  edEstoque = editarNumero(QStringLiteral("estoque"));
  aoSair(edEstoque, [this] { edEstoqueExit(); });
  edQtdeAtacado = editar(QStringLiteral("qtdeatacado"));
  edCusto = editarNumero(QStringLiteral("mat_012"));
  edLucro = editarNumero(QStringLiteral("mat_018"));
  edValorVenda = editarValor(QStringLiteral("mat_008"));
  edValorPrazo = editarValor(QStringLiteral("valor_tabela2"));
  edValorAtacado = editarValor(QStringLiteral("valor_atacado"));
  edNcm = editar(QStringLiteral("ncm"));
  edCest = editar(QStringLiteral("cest"));
  edIcms = editarNumero(QStringLiteral("icms"));
  edPis = editarNumero(QStringLiteral("pis"));
  edCofins = editarNumero(QStringLiteral("cofins"));
  cbCstIcms = lista(QStringLiteral("cst_consumidor"), qrCstIcms);
  cbCsosn = lista(QStringLiteral("cso_codigo"), qrCsosn);
  cbCstPis = lista(QStringLiteral("pis_codigo_saida"), qrCstPis);
  cbCstCofins = lista(QStringLiteral("cof_codigo_saida"), qrCstCofins);
  // Both CFOP boxes list the rows of the same query, each through its own data source, but write
  // to different fields.
  cbCfopVenda = lista(QStringLiteral("cfop_consumidor"), qrCfop);
  cbCfopVendaOutraUf = lista(QStringLiteral("cfop_venda_outra_uf"), qrCfop);
  btDefinirIsento = botao(varejo ? QStringLiteral("Isento") : QStringLiteral("Definir como Isento"), nullptr,
                          &TfrmCadastroProdutoBase::btDefinirIsentoClick);
  btDefinirTributado = botao(varejo ? QStringLiteral("Tributado") : QStringLiteral("Definir como Tributado"), nullptr,
                             &TfrmCadastroProdutoBase::btDefinirTributadoClick);
  btDefinirST = botao(varejo ? QStringLiteral("ST") : QStringLiteral("Definir como ST"), nullptr,
                      &TfrmCadastroProdutoBase::btDefinirSTClick);
  {
    QGridLayout* b = novoGrupo(gbBalanca, QStringLiteral("Balança"));
    ckPesoBalanca = marcar(QStringLiteral("b_peso_balanca"), QStringLiteral("Habilita venda por peso na balança"));
    ckExportaPesoBalanca = marcar(QStringLiteral("b_exporta_peso_balanca"), QStringLiteral("Exporta peso para balança"));
    edTara = editar(QStringLiteral("tara_balanca"));
    colocar(b, ckPesoBalanca, QString(), 0, 0);
    colocar(b, ckExportaPesoBalanca, QString(), 1, 0);
    colocar(b, edTara, QStringLiteral("Tara:"), 2, 0);
  }

  // Attached only now because ValidaBotoes and AtualizarSituacao use buttons and a check box that
  // must already exist.
  dsDetalhe->OnStateChange = [this](dbui::DataSource&) { ValidaBotoes(); };
  dsDetalhe->OnDataChange = [this](dbui::DataSource&, db::Field* f) {
    // A null field means the change is not tied to one field, as when another record is shown, so
    // the situation is read again. A change to another single field, such as mat_003, is skipped.
    if (!f || f->FieldName() == QLatin1String("sit_001")) AtualizarSituacao();
  };
  // Catches up with the state the record reached before the callbacks were attached. During
  // construction this call runs the version of this class, not an override; a derived form that
  // extends ValidaBotoes has to call it again once its own controls exist.
  ValidaBotoes();
  AtualizarSituacao();
}

TfrmCadastroProdutoBase::~TfrmCadastroProdutoBase() = default;

// ---------------------------------------------------------------- controls

QGridLayout* TfrmCadastroProdutoBase::novaGrade(QWidget* w) {
  auto* g = new QGridLayout(w);
  g->setContentsMargins(8, 6, 8, 6);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(4);
  return g;
}

QGridLayout* TfrmCadastroProdutoBase::novoGrupo(QGroupBox*& grupo, const QString& titulo) {
  grupo = new QGroupBox(titulo);
  return novaGrade(grupo);
}

void TfrmCadastroProdutoBase::colocar(QGridLayout* grade, QWidget* controle, const QString& rotulo, int linha,
                                      int coluna, int colunas) {
  ColocarComRotulo(grade, controle, rotulo, linha, coluna, colunas);
}

// Without a source the edit is bound to dsDetalhe. The object name comes from the field, so
// mat_004 gives "ed_mat_004".
dbui::DBEdit* TfrmCadastroProdutoBase::editar(const QString& campo, dbui::DataSource* fonte) {
  auto* e = new dbui::DBEdit(fonte ? fonte : dsDetalhe, campo);
  e->setObjectName(QStringLiteral("ed_") + campo);
  return e;
}

dbui::DBEdit* TfrmCadastroProdutoBase::editarMaiusculas(const QString& campo) {
  auto* e = editar(campo);
  e->setValidator(ValidadorMaiusculas(e));
  return e;
}

// Registers the edit in semMenos_, the set that ControlKeyDown consults to drop the minus key.
dbui::DBEdit* TfrmCadastroProdutoBase::editarNumero(const QString& campo, dbui::DataSource* fonte) {
  auto* e = editar(campo, fonte);
  semMenos_.insert(e);
  return e;
}

// Builds the currency edit directly because editar creates a plain DBEdit; the object name and the
// minus rule are therefore repeated here.
dbui::DBEdit* TfrmCadastroProdutoBase::editarValor(const QString& campo) {
  auto* e = new dbui::DBCurrencyEdit(dsDetalhe, campo);
  e->setObjectName(QStringLiteral("ed_") + campo);
  semMenos_.insert(e);
  return e;
}

// The query must return columns named codigo and descricao: the first is the key matched with the
// product's field, the second is the text shown. The form owns the new data source.
dbui::DBLookupComboBox* TfrmCadastroProdutoBase::lista(const QString& campo, const std::shared_ptr<db::Query>& consulta) {
  auto* fonte = new dbui::DataSource(consulta, this);
  auto* c = new dbui::DBLookupComboBox();
  c->setObjectName(QStringLiteral("cb_") + campo);
  c->setListSource(fonte, QStringLiteral("codigo"), QStringLiteral("descricao"));
  c->setDataField(campo);
  c->setDataSource(dsDetalhe);
  return c;
}

dbui::DBCheckBox* TfrmCadastroProdutoBase::marcar(const QString& campo, const QString& texto) {
  auto* c = new dbui::DBCheckBox(texto);
  c->setDataField(campo);
  c->setDataSource(dsDetalhe);
  return c;
}

// Calling through the member pointer still honours virtual methods, so a handler overridden in the
// derived form is reached.
QPushButton* TfrmCadastroProdutoBase::botao(const QString& texto, QWidget* pai, void (TfrmCadastroProdutoBase::*acao)()) {
  return botao(texto, pai, [this, acao] { (this->*acao)(); });
}

QPushButton* TfrmCadastroProdutoBase::botao(const QString& texto, QWidget* pai, std::function<void()> acao) {
  auto* b = new TBotaoPainel(texto, pai);
  connect(b, &QPushButton::clicked, this, [a = std::move(acao)] { executar(a); });
  return b;
}

QWidget* TfrmCadastroProdutoBase::comBotoes(QWidget* controle, std::initializer_list<QWidget*> botoes) {
  auto* caixa = new QWidget();
  auto* h = new QHBoxLayout(caixa);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  // Only the edit has a stretch factor, so it takes the extra width while the buttons keep their
  // size.
  h->addWidget(controle, 1);
  for (QWidget* b : botoes) h->addWidget(b);
  return caixa;
}

// The table holds one handler per control, so a second call for the same control replaces the
// first. A control may still have both an exit and an entry handler; Qt keeps a single filter
// registration for it.
void TfrmCadastroProdutoBase::aoSair(QWidget* controle, std::function<void()> acao) {
  aoSair_.insert(controle, std::move(acao));
  controle->installEventFilter(this);
}

void TfrmCadastroProdutoBase::aoEntrar(QWidget* controle, std::function<void()> acao) {
  aoEntrar_.insert(controle, std::move(acao));
  controle->installEventFilter(this);
}

// The filter sees the event before the control does, so on FocusOut the control has not yet done
// its own leaving work. The event then goes on to the base filter, so the normal focus handling
// still takes place.
bool TfrmCadastroProdutoBase::eventFilter(QObject* watched, QEvent* event) {
  // The handlers write the control's typed value first.
  if (event->type() == QEvent::FocusOut && aoSair_.contains(watched)) dbui::ExecutarAcao(aoSair_.value(watched));
  if (event->type() == QEvent::FocusIn && aoEntrar_.contains(watched)) dbui::ExecutarAcao(aoEntrar_.value(watched));
  return TfrmModelo::eventFilter(watched, event);
}

// ---------------------------------------------------------------- states

void TfrmCadastroProdutoBase::ValidaBotoes() {
  const auto s = qrDetalhe->State();
  const bool editando = s == db::DataSetState::Edit || s == db::DataSetState::Insert;
  const bool navegando = s == db::DataSetState::Browse;
  btNovo->setEnabled(!editando);
  btEditar->setEnabled(navegando && !qrDetalhe->IsEmpty());
  btExcluir->setEnabled(navegando && !qrDetalhe->IsEmpty());
  btSalvar->setEnabled(editando);
  btCancelar->setEnabled(editando);
  btIncluirCategoria->setEnabled(editando);
  btIncluirUnidade->setEnabled(editando);
  ckSituacao->setEnabled(editando);
}

void TfrmCadastroProdutoBase::AtualizarSituacao() {
  if (!qrDetalhe->Active()) return;
  // An empty result has no situation to read, except while a record is being edited or inserted.
  if (qrDetalhe->IsEmpty() && !EmEdicao()) return;
  const int sit = Campo(QStringLiteral("sit_001")).AsInteger();
  // Any other value leaves the caption and the tick as they were.
  if (sit == 4) {
    ckSituacao->setText(QStringLiteral("Produto Ativo"));
    ckSituacao->setChecked(true);
  } else if (sit == 3) {
    ckSituacao->setText(QStringLiteral("Produto Inativo"));
    ckSituacao->setChecked(false);
  }
}

// Goes through the child widgets and stops at the first usable one bound to this field of
// dsDetalhe. Controls over other sources are passed over even if their field has the same name,
// and the comparison ignores case, so "MAT_003" finds mat_003.
void TfrmCadastroProdutoBase::FocarCampo(const QString& campo) {
  for (QWidget* w : findChildren<QWidget*>()) {
    // DataLink is a separate base of the data controls, so this sideways cast needs dynamic_cast;
    // it gives null for labels, panels and other plain widgets.
    auto* link = dynamic_cast<dbui::DataLink*>(w);
    if (!link || link->dataSource() != dsDetalhe || link->dataField().compare(campo, Qt::CaseInsensitive) != 0) continue;
    if (!w->isEnabled() && !w->isVisible()) continue;
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setCursorPosition(e->text().size());
    return;
  }
}

void TfrmCadastroProdutoBase::FecharGravado() {
  // Set before Close, so the value is already in place while the form closes.
  Tag = 1;
  Close();
}

// ---------------------------------------------------------------- handlers

void TfrmCadastroProdutoBase::FormShow() {
  if (FArredondar) TfrmModelo::FormShow();
  // A new product: the record appended at creation, untouched, gives way to
  // one with the id read now (another terminal may have taken it meanwhile).
  if (bNovoReg && qrDetalhe->State() == db::DataSetState::Insert && !qrDetalhe->Modified() &&
      ProximoCodigo(QStringLiteral("materiais"), QStringLiteral("mat_001"), Projeto.iEmp, QStringLiteral("emp_001")) !=
          Campo(QStringLiteral("mat_001")).AsInteger())
    Novo();
  ValidaBotoes();
  AtualizarSituacao();
}

void TfrmCadastroProdutoBase::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base handler goes first; a key it has set to 0 matches neither branch below.
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}

void TfrmCadastroProdutoBase::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  // Setting the key to 0 marks it as used up. Qt reports the minus of the numeric keypad with the
  // same key code, so both keys are covered.
  if (Key == Qt::Key_Minus && semMenos_.contains(control)) Key = 0;
}

void TfrmCadastroProdutoBase::btNovoClick() {
  if (!btNovo->isEnabled()) return;
  Novo();
  AtivarDadosCadastrais();
  // The id edit takes no focus, so entry begins at the code.
  edCodigo->setFocus();
}

void TfrmCadastroProdutoBase::btEditarClick() {
  if (!btEditar->isEnabled()) return;
  Editar();
}

void TfrmCadastroProdutoBase::btExcluirClick() {
  if (!btExcluir->isEnabled()) return;
  Excluir();
}

void TfrmCadastroProdutoBase::btCancelarClick() {
  if (!btCancelar->isEnabled()) return;
  Cancelar();
}

void TfrmCadastroProdutoBase::ckSituacaoClick() {
  // The click has already flipped the box, so isChecked is the situation being asked for. The
  // record answers with the one that holds afterwards, and the box is set to that answer, which
  // may undo the click.
  const bool ativo = AlternarSituacao(ckSituacao->isChecked());
  ckSituacao->setChecked(ativo);
}

void TfrmCadastroProdutoBase::btPesquisarNcmClick() { PesquisarNcm(this); }
void TfrmCadastroProdutoBase::btPesquisarCestClick() { PesquisarCest(this); }
void TfrmCadastroProdutoBase::btIncluirCategoriaClick() { IncluirCategoria(this); }
void TfrmCadastroProdutoBase::btIncluirUnidadeClick() { IncluirUnidade(this); }
void TfrmCadastroProdutoBase::btDefinirIsentoClick() { DefinirComoIsento(); }
void TfrmCadastroProdutoBase::btDefinirTributadoClick() { DefinirComoTributado(); }
void TfrmCadastroProdutoBase::btDefinirSTClick() { DefinirComoST(); }

void TfrmCadastroProdutoBase::edEstoqueExit() {
  // The exit handler runs before the edit's own FocusOut processing, so the typed quantity has to
  // be written to the record first; otherwise the check would work with the previous value.
  edEstoque->commit();
  VerificarEstoqueSetor();
}

// ---------------------------------------------------------------- the record of a form

TRegistroProduto& RegistroDoCadastro(QDialog& formulario) { return dynamic_cast<TRegistroProduto&>(formulario); }
