#pragma once
// Ingredients (COMPOSICAO): the search list "Consulta Ingrediente/Item de
// Composição" and the record form "Cadastro de Ingrediente/Item de
// Composição". Ingredients make up the technical sheets of the products
// (MATERIAIS_COMPOSICAO); their stock lives per sector in
// SETOR_ESTOQUE_COMPOSICAO, moved by LancarMovimentoEstoque as kind "C", and
// their cost (valor_custo) makes up the sheet cost of the products that use
// them (CustoComposicao, shell/Estoque.h).
#include <QLineEdit>
#include <memory>

#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

class TfrmConsComposicao : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  // As the main menu opens it: the ingredients of the session company with
  // their stock in their own sector.
  explicit TfrmConsComposicao(QWidget* owner);
  void btNovoClick() override;
  void btAbrirRegistroClick() override;
};

class TfrmDetalheComposicao : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  // id 0: a new ingredient of the session company.
  TfrmDetalheComposicao(QWidget* owner, int id);

  // EMPRESAS.b_atualiza_custo_material_composicao, read when the form is shown:
  // each save then recomputes the cost and margin of the products that use it.
  bool atualiza_custo = false;

  std::shared_ptr<db::Query> qrUnidades;
  std::shared_ptr<db::Query> qrSetores;

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edDescricao;
  dbui::DBCurrencyEdit* edValorCusto;
  dbui::DBEdit* edEstoqueMinimo;
  dbui::DBLookupComboBox* cbUnidade;
  dbui::DBEdit* edRendimento;
  dbui::DBEdit* edCodigoRef;
  dbui::DBLookupComboBox* cbSetor;
  dbui::DBCheckBox* ckAtivo;
  QLineEdit* edEstoqueSetor;  // "Estoque no setor", read-only

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  bool RegistroEmUso() override;
  void btSalvarClick() override;
  // The stock of the ingredient in the chosen sector (0 without a row).
  void SetorChange();
};
