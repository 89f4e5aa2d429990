#pragma once
// Cancellation reasons (MOTIVO_CANCELAMENTO: id from its serial, motivo up to
// 300 characters): the list the main menu opens and the record form. The
// reasons belong to the installation, not to a company.
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsultarMotivoCancelamento : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsultarMotivoCancelamento(QWidget* owner);
  // "Novo": the record form on a new reason, then the list again.
  void btNovoClick() override;
  // "Abrir": the record form on the chosen reason, then the list again.
  void btAbrirRegistroClick() override;
};

class TfrmCadastroMotivo : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new reason.
  TfrmCadastroMotivo(QWidget* owner, int id);

  dbui::DBEdit* edMotivo;  // "Motivo", typed in upper case

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};
