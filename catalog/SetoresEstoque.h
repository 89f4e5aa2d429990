#pragma once
// Stock sectors (SETOR_ESTOQUE): the search list and the record form. Sector 1
// is the default sector of new products and cannot be deleted.
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsSetor : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsSetor(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheSetor : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmDetalheSetor(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;
  dbui::DBComboBox* cbStatus;

  void qrCadastroNewRecord() override;
  void btExcluirClick() override;
  bool RegistroEmUso() override;
};
