/*
 * Builds a two-button dialog and turns a click on either button into an answer. Both handlers go
 * through one private method that stores the choice, marks the dialog as answered and closes it;
 * leaving in another way keeps the answer field's initial value.
 */
#include "sales/tables/TfrmSelecionaDesconto.h"

#include <QHBoxLayout>

TfrmSelecionaDesconto::TfrmSelecionaDesconto(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Seleção de tipo de desconto"));
  resize(360, 180);
  pnBotoes->hide();
  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(12, 12, 12, 12);
  dados->setSpacing(12);
  BtnDescontoItem = new QPushButton(QStringLiteral("Item"), PnlDados);
  BtnDescontoTotal = new QPushButton(QStringLiteral("Total"), PnlDados);
  for (QPushButton* b : {BtnDescontoItem, BtnDescontoTotal}) {
    b->setAutoDefault(false);
    b->setMinimumHeight(60);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dados->addWidget(b);
  }
  connect(BtnDescontoItem, &QPushButton::clicked, this, [this] { executar([this] { BtnDescontoItemClick(); }); });
  connect(BtnDescontoTotal, &QPushButton::clicked, this, [this] { executar([this] { BtnDescontoTotalClick(); }); });
}

void TfrmSelecionaDesconto::FormShow() {
  TfrmDialogoVenda::FormShow();
  BtnDescontoItem->setFocus();
}

void TfrmSelecionaDesconto::escolher(TTipoDescontoSelecionado tipo) {
  // The choice and Tag are set before Close, so code that waits for the dialog finds both in place
  // when it ends.
  FTipoDescontoSelecionado = tipo;
  Tag = 1;
  Close();
}

void TfrmSelecionaDesconto::BtnDescontoItemClick() { escolher(tdItem); }
void TfrmSelecionaDesconto::BtnDescontoTotalClick() { escolher(tdTotal); }
