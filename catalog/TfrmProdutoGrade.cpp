/*
 * Takes the data of one grid variant, starting from its parent product, and passes it to
 * GravarCopia of the base form. btConfirmaClick first refuses empty fields and a code already in
 * use, so a refused variant leaves nothing saved.
 */
#include "catalog/TfrmProdutoGrade.h"

#include "shell/forms/Teclas.h"

TfrmProdutoGrade::TfrmProdutoGrade(QWidget* owner, int id_material) : TfrmCopiaProduto(owner, id_material) {
  setCaption(QStringLiteral("Dados produto Grade"));
  setTitulo(QStringLiteral("PRODUTO GRADE"));
  resize(520, 300);
  edtDiscriminacao = new QLineEdit(PnlDados);
  edtDiscriminacao->setValidator(ValidadorMaiusculas(edtDiscriminacao));
  edtDiscriminacao->setMaxLength(100);
  colocar(edCodigo, QStringLiteral("EAN"), 0, 0);
  colocar(edDescricao, QStringLiteral("Descrição"), 1, 0, 2);
  colocar(edValorVenda, QStringLiteral("Valor de Venda"), 2, 0);
  colocar(edQtdeEstoque, QStringLiteral("Qtde. Estoque"), 2, 1);
  colocar(edtDiscriminacao, QStringLiteral("Discriminação"), 3, 0, 2);
  grade->setRowStretch(4, 1);
  btConfirma = adicionarBotao(QStringLiteral("Confirma"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

void TfrmProdutoGrade::FormShow() {
  TfrmCopiaProduto::FormShow();
  // The code is shown but cannot be typed over, so the operator starts at the discrimination.
  edCodigo->setEnabled(false);
  edtDiscriminacao->setFocus();
}

void TfrmProdutoGrade::btConfirmaClick() {
  RecusarVazios();
  const QString codigo = edCodigo->text().trimmed();
  QString outro;
  // No other code is tried here: one already in use ends the save.
  if (ProdutoComCodigo(codigo, outro)) RecusarCodigo(outro);
  // Values not named here keep the defaults of the structure. The variante flag makes this copy a
  // variant tied to its parent, not an independent product.
  GravarCopia({.codigo = codigo,
               .descricao = edDescricao->text(),
               .custo = edValorCusto->value(),
               .venda = edValorVenda->value(),
               .estoque = edQtdeEstoque->value(),
               .discriminacao = edtDiscriminacao->text(),
               .variante = true});
}

void TfrmProdutoGrade::btCancelarClick() { Close(); }
