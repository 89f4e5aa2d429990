/*
 * Builds one fractioned item, part by part, from reference codes that are typed or picked in the
 * product search. edCodigoExit opens the product in qrBuscaItem and settles its price,
 * btAdicionarClick turns that row into a part of `partes`, and rateiaValores has the item priced
 * again after each change. An open qrBuscaItem stands for a prepared product, and fecharProduto is
 * the way back to none. The parts stay in memory in cdsItens, and Tag tells the caller whether to
 * use them.
 */
#include "sales/entry/TfrmVendaItemFracionado.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/entry/ProdutosTouch.h"
#include "sales/entry/CodigoPDV.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// The class binds cdsItens as a reference into `partes`, so `partes` must stay declared before it
// in the header.
TfrmVendaItemFracionado::TfrmVendaItemFracionado(QWidget* sender, bool habilita, bool H, bool S70)
    : TfrmDialogoVenda(sender),
      partes(H, S70),
      qrBuscaItem(std::make_shared<db::Query>(&frmmenu().Conexao())),
      habilita_valor_unitario(habilita) {
  setCaption(S("Inserir Item Fracionado"));
  auto* geral = new QVBoxLayout(PnlDados);
  auto* linha = new QHBoxLayout;
  edCodigo = new QLineEdit(PnlDados);
  edCodigo->setObjectName(S("edCodigo"));
  btPesquisar = new QPushButton(S("…"), PnlDados);
  // Without focus of its own, the button leaves the cursor in edCodigo when clicked, so a
  // half-typed code is not looked up just before the search opens.
  btPesquisar->setFocusPolicy(Qt::NoFocus);
  edValorUnit = new TCampoValor(PnlDados, -txt::kMaiorValor, txt::kMaiorValor);
  edValorUnit->setObjectName(S("edValorUnit"));
  edValorUnit->setEnabled(false);
  btAdicionar = new QPushButton(S("Adicionar"), PnlDados);
  linha->addWidget(new QLabel(S("Código"), PnlDados));
  linha->addWidget(edCodigo, 2);
  linha->addWidget(btPesquisar);
  linha->addWidget(new QLabel(S("Valor unitário"), PnlDados));
  linha->addWidget(edValorUnit, 1);
  linha->addWidget(btAdicionar);
  geral->addLayout(linha);
  grdItens = GradePartes(PnlDados, partes);
  geral->addWidget(grdItens, 1);
  btExcluir = new QPushButton(S("Excluir"), PnlDados);
  geral->addWidget(btExcluir);
  edObservacao = new QPlainTextEdit(PnlDados);
  edObservacao->setMaximumHeight(70);
  geral->addWidget(new QLabel(S("Observação"), PnlDados));
  geral->addWidget(edObservacao);
  lbValorItem = new QLabel(PnlDados);
  QFont f = lbValorItem->font();
  f.setPointSize(16);
  f.setBold(true);
  lbValorItem->setFont(f);
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel(S("Valor do item:"), PnlDados));
  rodape->addWidget(lbValorItem);
  rodape->addStretch(1);
  geral->addLayout(rodape);
  btConfirmar = adicionarBotao(S("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(S("Cancelar"), [this] { btCancelarClick(); });
  connect(btPesquisar, &QPushButton::clicked, this, [this] { executar([this] { PesquisarProduto(); }); });
  connect(btAdicionar, &QPushButton::clicked, this, [this] { executar([this] { btAdicionarClick(); }); });
  connect(btExcluir, &QPushButton::clicked, this, [this] { executar([this] { btExcluirClick(); }); });
  edCodigo->installEventFilter(this);
  edObservacao->installEventFilter(this);
  resize(760, 520);
  mostrarValor();
}

QVariant TfrmVendaItemFracionado::conjuntoItens() const { return ArgumentoConjunto(cdsItens.get()); }

// The lookup runs only while qrBuscaItem is closed. Once a product is prepared, passing through
// the code field again does not reset a price typed for it.
bool TfrmVendaItemFracionado::eventFilter(QObject* o, QEvent* e) {
  // Leaving the code field with a text looks it up; a message box or the
  // search dialog taking the focus is no leaving.
  if (o == edCodigo && e->type() == QEvent::FocusOut && !pesquisando_ && !edCodigo->text().trimmed().isEmpty() &&
      !qrBuscaItem->Active()) {
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) executar([this] { edCodigoExit(); });
  }
  if (o == edObservacao && e->type() == QEvent::FocusIn) executar([this] { edObservacaoEnter(); });
  if (o == edObservacao && e->type() == QEvent::FocusOut) executar([this] { edObservacaoExit(); });
  return TfrmDialogoVenda::eventFilter(o, e);
}

void TfrmVendaItemFracionado::FormShow() {
  TfrmDialogoVenda::FormShow();
  edCodigo->setFocus();
}

void TfrmVendaItemFracionado::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F2) {
    Key = 0;
    PesquisarProduto();
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

void TfrmVendaItemFracionado::rateiaValores() {
  partes.rateiaValores();
  mostrarValor();
}

void TfrmVendaItemFracionado::valida70pc() {
  partes.valida70pc();
  mostrarValor();
}

void TfrmVendaItemFracionado::mostrarValor() {
  lbValorItem->setText(S("R$ ") + txt::FormatFloat(S("0.00"), partes.valor_item));
}

// Price field and query go together: with no product there is nothing to price, so the field
// returns to zero and is locked until the next successful lookup. The code text is left to the
// caller.
void TfrmVendaItemFracionado::fecharProduto() {
  qrBuscaItem->Close();
  edValorUnit->setValue(0);
  edValorUnit->setEnabled(false);
}

void TfrmVendaItemFracionado::PesquisarProduto() {
  edCodigo->setFocus();
  bool escolheu = false;
  {
    pesquisando_ = true;
    // Used as a scope guard: the deleter resets the flag when the block ends, also on an
    // exception. A flag left true would switch off the lookup on leaving the code field.
    const std::unique_ptr<bool, void (*)(bool*)> fim(&pesquisando_, [](bool* p) { *p = false; });
    TfrmBuscaRegistro busca(this,
                            S("select mat.mat_004, mat.mat_003, c.cat_002, u.uni_003, mat.mat_008 from materiais mat"
                              " left join categoria c on c.cat_001 = mat.cat_001 and c.emp_001 = mat.emp_001"
                              " left join unidades u on u.uni_001 = mat.uni_001 and u.emp_001 = mat.emp_001"),
                            {0, 1, 2, 3, 4}, {S("Código"), S("Produto"), S("Categoria"), S("Unidade"), S("Preço")}, 0,
                            1, QStringLiteral(" mat.sit_001=4 and mat.emp_001=%1").arg(Projeto.iEmp), 800, 500);
    ExibirModal(busca);
    if (busca.Tag == 1) {
      edCodigo->setText(busca.valor_retorno.toString());
      escolheu = true;
    }
  }
  // Runs after a cancelled search too, so a code already typed is still looked up. Only a picked
  // product is added at once; a typed one waits for its price or the add button.
  if (!edCodigoExit()) return;
  if (edValorUnit->isEnabled()) edValorUnit->setFocus();
  if (escolheu) btAdicionarClick();
}

// Returns true only with the product open and priced. The previous product is dropped first, so no
// failing path can leave it behind as the prepared one.
bool TfrmVendaItemFracionado::edCodigoExit() {
  const QString codigo = edCodigo->text().trimmed();
  fecharProduto();
  if (codigo.isEmpty()) return false;
  qrBuscaItem->SQL.setText(SqlProdutosTouch(false) + S(" and m.mat_004 = :COD"));
  qrBuscaItem->setParams({Projeto.iEmp, codigo});
  qrBuscaItem->Open();
  if (qrBuscaItem->IsEmpty()) {
    ui::Informacao(S("Produto não encontrado!"));
    // The text is cleared before the query closes, because a closed query with text in the field
    // is what makes eventFilter start a lookup.
    edCodigo->clear();
    fecharProduto();
    edCodigo->setFocus();
    return false;
  }
  double preco = 0;
  // A refusal here keeps the code in the field, unlike an unknown code, so the same product can be
  // tried again.
  if (!partes.PrecoNoTamanho(this, *qrBuscaItem, false, preco)) {
    fecharProduto();
    edCodigo->setFocus();
    return false;
  }
  // The price goes into the row itself because ParteDoProduto is given only the row. The edit is
  // not posted here; fecharProduto closes the query afterwards.
  qrBuscaItem->Edit();
  qrBuscaItem->FieldByName(S("valor_unit")).setAsFloat(preco);
  edValorUnit->setValue(preco);
  edValorUnit->setEnabled(habilita_valor_unitario);
  return true;
}

// With the price field enabled, its content decides: if the lookup gave 40.00 and 45.00 is typed,
// the part gets 45.00 and precoInformado true. An emptied field keeps the row's price with
// precoInformado false, and a locked field leaves the part as ParteDoProduto made it.
void TfrmVendaItemFracionado::btAdicionarClick() {
  if (!ProdutoParaParte(*qrBuscaItem)) {
    edCodigo->setFocus();
    return;
  }
  TPartesFracionadas::NovaParte p = ParteDoProduto(*qrBuscaItem);
  // A typed price is the part's own price.
  if (edValorUnit->isEnabled() && edValorUnit->text().trimmed().isEmpty()) {
    p.precoInformado = false;
  } else if (edValorUnit->isEnabled()) {
    const double preco = edValorUnit->ValorConfirmado();
    if (std::isnan(preco)) return;  // not an amount: the box said so
    p.valor_unit = preco;
    p.precoInformado = true;
  }
  // An empty text means the part was added. On a refusal the product stays prepared, so the price
  // can be corrected and the part added again.
  const QString recusa = partes.Adicionar(p);
  if (!recusa.isEmpty()) {
    ui::Informacao(recusa);
    // Compares the message text itself, so this literal must stay equal to the one `partes`
    // returns, or the focus no longer goes to the price.
    if (recusa == S("Valor unitário inválido!") && edValorUnit->isEnabled()) edValorUnit->setFocus();
    return;
  }
  fecharProduto();
  edCodigo->clear();
  rateiaValores();  // the 70 % rule included
  edObservacao->setPlainText(cdsItens->FieldByName(S("observacao")).AsString());
  // Four parts are the most an item takes, so the next step is to confirm; below that the cursor
  // returns for another code.
  if (partes.Quantidade() >= 4)
    btConfirmar->setFocus();
  else
    edCodigo->setFocus();
}

void TfrmVendaItemFracionado::btExcluirClick() {
  if (cdsItens->IsEmpty()) return;
  partes.ExcluirAtual();
  rateiaValores();  // the 70 % rule included
}

// Reloads the note on entry, since the current row of the grid may have changed since the memo was
// last filled.
void TfrmVendaItemFracionado::edObservacaoEnter() {
  if (cdsItens->IsEmpty()) return;
  edObservacao->setPlainText(cdsItens->FieldByName(S("observacao")).AsString());
}

// Leaving the memo is the moment its text reaches the current part, cut to 500 characters. Without
// a part there is no row to edit, so the text is not stored.
void TfrmVendaItemFracionado::edObservacaoExit() {
  if (cdsItens->IsEmpty()) return;
  cdsItens->Edit();
  cdsItens->FieldByName(S("observacao")).setAsString(edObservacao->toPlainText().left(500));
  cdsItens->Post();
}

void TfrmVendaItemFracionado::btConfirmarClick() {
  // Shares ConfirmarFracionado with the touch dialog, so a change to the confirmation rules there
  // affects both.
  ConfirmarFracionado(*this, partes, edCodigo);
}

void TfrmVendaItemFracionado::btCancelarClick() {
  // The parts are not removed on cancelling; Tag 0 is what tells the caller to ignore them.
  Tag = 0;
  Close();
}
