/*
 * Declares the two forms; the list needs only an owner, while the record form also takes the id of
 * the unit to open, where 0 starts a new one.
 */
#pragma once
// Units of measure (UNIDADES): the search list and the record form.
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsUnidade : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  explicit TfrmConsUnidade(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheUnidade : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  TfrmDetalheUnidade(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edUnidade;
  dbui::DBEdit* edSigla;

  void qrCadastroNewRecord() override;
  bool RegistroEmUso() override;
  void FormShow() override;
  void FormKeyPress(int& Key) override;
};
