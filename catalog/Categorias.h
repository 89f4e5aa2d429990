#pragma once
// Product categories (CATEGORIA): the search list and the record form.
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsCategoria : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  // As the main menu opens it: the categories of the session company.
  explicit TfrmConsCategoria(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheCategoria : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new category.
  TfrmDetalheCategoria(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;
  dbui::DBEdit* edDepartamentoBalanca;

  void qrCadastroNewRecord() override;
  bool RegistroEmUso() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};
