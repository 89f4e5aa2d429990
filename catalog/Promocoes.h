#pragma once
// Category promotions (PROMOCAO): the search list "Promoções" and the record
// form "Ativar Promoção ". A promotion is a percentage discount for every
// product of one category, on the chosen weekdays and sale types; the sale
// screens find it through DescontoPromocaoCategoria (shell/Comissao.h).
//
// The record form is created only after a supervisor holding the right
// b_acesso_promocao identified himself (IdentificarUsuario); otherwise the
// quiet cancellation leaves the constructor and nothing opens.
#include <QLabel>
#include <QPushButton>

#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsPromocao : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  // As the main menu opens it: the promotions of the session company.
  explicit TfrmConsPromocao(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalhePromocao : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new promotion of the session company.
  TfrmDetalhePromocao(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edStatus;
  dbui::DBEdit* edDescricao;
  dbui::DBEdit* edDesconto;
  dbui::DBEdit* edCategoria;
  QPushButton* btBuscaCategoria;
  QLabel* lbCategoria;  // the category's name
  dbui::DBMemo* mmObservacao;
  dbui::DBCheckBox* ckSegunda;
  dbui::DBCheckBox* ckTerca;
  dbui::DBCheckBox* ckQuarta;
  dbui::DBCheckBox* ckQuinta;
  dbui::DBCheckBox* ckSexta;
  dbui::DBCheckBox* ckSabado;
  dbui::DBCheckBox* ckDomingo;
  dbui::DBCheckBox* ckMesa;
  dbui::DBCheckBox* ckDelivery;
  dbui::DBCheckBox* ckComanda;
  dbui::DBCheckBox* ckBalcao;
  dbui::DBCheckBox* ckPDV;
  QPushButton* btAtivarPromocao = nullptr;  // "Ativar promoção" / "Desativar promoção"

  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  void dsCadastroStateChange() override;
  // Flips the status between active (4) and inactive (3).
  void btAtivarPromocaoClick();
  void btBuscaCategoriaClick();
  // The category's name beside its code; a code of no category is cleared.
  void CategoriaChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
