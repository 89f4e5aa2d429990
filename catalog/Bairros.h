#pragma once
// Districts (BAIRRO): the record form. A district names a neighbourhood and
// carries the delivery fee charged for it.
#include "shell/forms/TfrmModeloCadastroSimples.h"

class TfrmDetalheBairro : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id_bairro 0: a new district of the session company.
  TfrmDetalheBairro(QWidget* owner, int id_bairro);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edBairro;
  dbui::DBCurrencyEdit* edTaxa;
  dbui::DBText* lbStatus;

  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void btSalvarClick() override;
  void btNovoClick() override;
  void btExcluirClick() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};
