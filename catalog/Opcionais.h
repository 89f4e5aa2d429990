#pragma once
// Optional add-ons of the older model (OPCIONAL): the search list "Consulta de
// Opcionais" and the record form "Cadastro de Opcional". An add-on is an extra
// with its own price that a sale item may carry; a product offers them through
// OPICIONAL_PRODUTO (the product record). Add-ons belong to a company.
//
// A new add-on's code comes from the sequence opcional_id_opcional_seq, which
// also numbers the product links: the form shows the company's next code while
// inserting and takes the code the database gave from the insert itself.
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsOpcionais : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  // As the main menu opens it: the add-ons of the session company.
  explicit TfrmConsOpcionais(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheOpcional : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new add-on of the session company.
  TfrmDetalheOpcional(QWidget* owner, int id);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;
  dbui::DBCurrencyEdit* edValor;

  void qrCadastroNewRecord() override;
  bool RegistroEmUso() override;
};
