/*
 * Takes the name and prices for a copy of a product and hands them to GravarCopia of the base
 * form. FormShow asks whether the company is a shop and keeps the answer in varejo_, which decides
 * if the credit price is visible and which field confirms on Enter. btConfirmarClick checks empty
 * fields, then the name, then the code, and saves only when all pass.
 */
#include "catalog/TfrmProdutoDuplicar.h"

#include "platform/app/Clock.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "shell/VendaRotinas.h"

TfrmProdutoDuplicar::TfrmProdutoDuplicar(QWidget* owner, int id_material) : TfrmCopiaProduto(owner, id_material) {
  setCaption(QStringLiteral("Duplicar Produto"));
  resize(520, 280);
  // These inputs get no place in the layout and exist only to supply values to GravarCopia.
  auto oculto = [this] {
    auto* e = new TCampoValor(PnlDados);
    e->setRange(0, 999999999.0);
    e->setDecimals(2);
    e->hide();
    return e;
  };
  edValorVenda2 = new TCampoValor(PnlDados);
  edValorVenda2->setDecimals(2);
  edValorVenda2->setRange(0, 999999999.0);
  edValorporcentagem = oculto();
  edValoratacado = oculto();
  edQtdeEstoque->hide();
  // Filled even when FormShow hides the field, so a company that is not a shop still passes on the
  // source product's credit price.
  edValorVenda2->setValue(registro->Campo(QStringLiteral("valor_tabela2")).AsFloat());

  colocar(edCodigo, QStringLiteral("Código"), 0, 0);
  colocar(edDescricao, QStringLiteral("Descrição"), 1, 0, 2);
  colocar(edValorVenda, QStringLiteral("Valor de Venda"), 2, 0);
  colocar(edValorVenda2, QStringLiteral("Valor a prazo"), 2, 1);
  grade->setRowStretch(3, 1);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

void TfrmProdutoDuplicar::FormShow() {
  TfrmCopiaProduto::FormShow();
  edCodigo->setEnabled(false);
  varejo_ = EmpresaEhMercado();
  // The field with its label.
  edValorVenda2->setVisible(varejo_);
  edValorVenda2->parentWidget()->setVisible(varejo_);
  edDescricao->setFocus();
}

// Outside a shop the sale price is the last visible field, so Enter there confirms. In a shop the
// credit price still follows it.
bool TfrmProdutoDuplicar::EnterConfirma(QWidget* foco) const { return !varejo_ && foco == edValorVenda; }

void TfrmProdutoDuplicar::btConfirmarClick() {
  RecusarVazios();
  const QString descricao = edDescricao->text();
  if (ProdutoDescricaoExiste(descricao)) {
    ui::Informacao(QStringLiteral("Já existe um produto cadastrado com este nome, verifique..."));
    edDescricao->setFocus();
    edDescricao->setCursorPosition(static_cast<int>(descricao.size()));
    ui::Abort();
  }
  QString codigo = edCodigo->text().trimmed();
  QString outro;
  if (ProdutoComCodigo(codigo, outro)) {
    // The hour and minute as plain numbers in front (9:07 and 12 give "9712").
    const QTime agora = app::agora().time();
    codigo = QString::number(agora.hour()) + QString::number(agora.minute()) + codigo;
    edCodigo->setText(codigo);
    // The prefixed code is tried only once; if it is taken as well, the copy is refused and
    // nothing is saved.
    if (ProdutoComCodigo(codigo, outro)) RecusarCodigo(outro);
  }
  GravarCopia({.codigo = codigo,
               .descricao = descricao,
               .custo = edValorCusto->value(),
               .venda = edValorVenda->value(),
               .prazo = edValorVenda2->value(),
               .margem = edValorporcentagem->value(),
               .atacado = edValoratacado->value(),
               .estoque = edQtdeEstoque->value()});
}

void TfrmProdutoDuplicar::btCancelarClick() { Close(); }
