/*
 * Builds the same kind of fractioned item from touch tiles, with add-ons that count once for the
 * whole item. The catalogue base class supplies the product query, the code and note fields and
 * the add-on set. TocarProduto prices the touched row, btAdicionarClick copies it with its note
 * into `partes`, and rateiaValores refreshes the totals. The same refresh runs when the add-ons
 * change, through OpcionaisAlterados.
 */
#include "sales/entry/TfrmVendaItemFracionadoTouch.h"

#include <QHBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/entry/DialogosComposicao.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
QString reais(double v) { return S("R$ ") + txt::FormatFloat(S("0.00"), v); }

}  // namespace

TfrmVendaItemFracionadoTouch::TfrmVendaItemFracionadoTouch(QWidget* sender, bool H, bool S70)
    : TfrmCatalogoTouch(sender, S("Inserir Item Fracionado"), 7), partes(H, S70) {
  btAdicionar = new QPushButton(S("Adicionar Produto"), PnlDados);
  btAdicionar->setMinimumHeight(44);
  pnCentro->addWidget(btAdicionar);
  grdItens = GradePartes(PnlDados, partes);
  pnDireita->addWidget(grdItens, 1);
  btExcluir = new QPushButton(S("Excluir"), PnlDados);
  pnDireita->addWidget(btExcluir);
  lbValorItem = new QLabel(PnlDados);
  lbComplementos = new QLabel(PnlDados);
  lbValorTotal = new QLabel(PnlDados);
  QFont f = lbValorTotal->font();
  f.setPointSize(14);
  f.setBold(true);
  lbValorTotal->setFont(f);
  auto linha = [&](const QString& legenda, QLabel* valor) {
    auto* l = new QHBoxLayout;
    l->addWidget(new QLabel(legenda, PnlDados));
    l->addStretch(1);
    l->addWidget(valor);
    pnDireita->addLayout(l);
  };
  linha(S("Complementos:"), lbComplementos);
  linha(S("Valor total do item:"), lbValorTotal);
  lbValorItem->hide();
  btConfirmar = adicionarBotao(S("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(S("Cancelar"), [this] { btCancelarClick(); });
  connect(btBuscar, &QPushButton::clicked, this, [this] { executar([this] { btBuscarClick(); }); });
  connect(btAdicionar, &QPushButton::clicked, this, [this] { executar([this] { btAdicionarClick(); }); });
  connect(btExcluir, &QPushButton::clicked, this, [this] { executar([this] { btExcluirClick(); }); });
  resize(1366, 768);  // as large as the screen lets it be
  // Has to come after the three value labels are created, because it writes to all of them.
  rateiaValores();
}

QVariant TfrmVendaItemFracionadoTouch::conjuntoItens() const { return ArgumentoConjunto(cdsItens.get()); }
QVariant TfrmVendaItemFracionadoTouch::conjuntoOpcionais() const { return ArgumentoConjunto(cdsOpcional.get()); }

void TfrmVendaItemFracionadoTouch::FormShow() {
  TfrmCatalogoTouch::FormShow();
  edCodigo->setFocus();
}

void TfrmVendaItemFracionadoTouch::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // Enter in the code field means search. Key is zeroed and the base handler skipped, so the same
  // key press does nothing further in the dialog.
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ControleAtivo() == edCodigo) {
    Key = 0;
    btBuscarClick();
    return;
  }
  TfrmCatalogoTouch::FormKeyDown(Key, Shift);
}

// Add-ons are summed on top and never spread over the parts: with parts worth 30.00 and add-ons of
// 5.00, the labels show 5.00 for the add-ons and 35.00 in total, while partes.valor_item stays
// 30.00.
void TfrmVendaItemFracionadoTouch::rateiaValores() {
  partes.rateiaValores();
  const double opcionais = SomaOpcionais();
  lbValorItem->setText(reais(partes.valor_item + opcionais));
  lbComplementos->setText(reais(opcionais));
  lbValorTotal->setText(reais(partes.valor_item + opcionais));
}

void TfrmVendaItemFracionadoTouch::valida70pc() {
  partes.valida70pc();
  rateiaValores();
}

void TfrmVendaItemFracionadoTouch::btBuscarClick() {
  // The text goes to LIKE with no wildcard added here, so the user decides: "12%" asks for codes
  // starting with 12, plain "12" for that code alone.
  AbrirProdutos(S(" and m.mat_004 like :cod_ref"), {edCodigo->text()});
  if (qrBuscaItem->IsEmpty()) {
    ui::Informacao(S("Produto não encontrado!"));
    edCodigo->setFocus();
  }
}

void TfrmVendaItemFracionadoTouch::TocarProduto() {
  double preco = 0;
  if (!partes.PrecoNoTamanho(this, *qrBuscaItem, true, preco)) {
    // Closing the query keeps a product whose price was not settled from remaining as the prepared
    // one.
    qrBuscaItem->Close();
    edCodigo->setFocus();
    return;
  }
  // The settled price lives only in this unposted edit until btAdicionarClick has copied the row.
  // The note is emptied because it belongs to the next part, not to the product touched before.
  qrBuscaItem->Edit();
  qrBuscaItem->FieldByName(S("valor_unit")).setAsFloat(preco);
  edObservacao->clear();
}

void TfrmVendaItemFracionadoTouch::btAdicionarClick() {
  if (!ProdutoParaParte(*qrBuscaItem)) {
    edCodigo->setFocus();
    return;
  }
  TPartesFracionadas::NovaParte p = ParteDoProduto(*qrBuscaItem);
  p.observacao = edObservacao->toPlainText();
  const QString recusa = partes.Adicionar(p);
  if (!recusa.isEmpty()) {
    ui::Informacao(recusa);
    return;
  }
  edCodigo->clear();
  edObservacao->clear();
  // Cancelling drops the price written by TocarProduto, and reopening reads the same list again
  // with its stored prices, ready for another part. A refused part returns earlier and keeps both
  // price and note.
  if (qrBuscaItem->State() != db::DataSetState::Browse) qrBuscaItem->Cancel();
  qrBuscaItem->Close();
  qrBuscaItem->Open();
  rateiaValores();  // the 70 % rule included
  if (partes.Quantidade() >= 4)
    btConfirmar->setFocus();
  else
    edCodigo->setFocus();
}

// Removes only the current part. The chosen add-ons belong to the item, so they stay selected and
// still count in the total.
void TfrmVendaItemFracionadoTouch::btExcluirClick() {
  if (cdsItens->IsEmpty()) return;
  partes.ExcluirAtual();
  rateiaValores();  // the 70 % rule included
}

void TfrmVendaItemFracionadoTouch::btConfirmarClick() {
  ConfirmarFracionado(*this, partes, edCodigo);
}

void TfrmVendaItemFracionadoTouch::btCancelarClick() {
  Tag = 0;
  Close();
}
