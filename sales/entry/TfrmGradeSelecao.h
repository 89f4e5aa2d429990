#pragma once
// "Seleção de opção da GRADE": the checkout sells a master product with
// variants; the cashier chooses the variant (the master itself or one of the
// products whose produto_grade_pk names it), seeing its stock and price. The
// dialog writes nothing. The caller sets Produto, shows it and reads
// Selecionou and ItemSelecionado (also Qt properties).
#include <QComboBox>
#include <QLabel>
#include <memory>

#include "platform/db/Query.h"
#include "sales/entry/DialogoVenda.h"

class TfrmGradeSelecao : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int Produto MEMBER Produto)
  Q_PROPERTY(bool Selecionou MEMBER Selecionou)
  Q_PROPERTY(int ItemSelecionado MEMBER ItemSelecionado)
 public:
  explicit TfrmGradeSelecao(QWidget* owner = nullptr);

  int Produto = -1;
  bool Selecionou = false;
  int ItemSelecionado = -1;

  QLabel* Label1;                       // "Selecione a grade para venda"
  QComboBox* DBLookupComboBoxEnderecos; // discriminacao, keyed by mat_001
  QLabel* pnEstoque;                    // "Estoque"
  QLabel* pnPreco;                      // "Preço"
  TBotaoPainel* btSalvar;               // "Adicionar"
  TBotaoPainel* btCancela;              // "Cancelar"

  std::shared_ptr<db::Query> qrGrade;

  void FormCreate();
  void FormShow() override;
  void qrGradeAfterScroll();
  void btSalvarClick();
  void btCancelaClick() override;
  void DBLookupComboBoxEnderecosKeyDown(int& Key);
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};
