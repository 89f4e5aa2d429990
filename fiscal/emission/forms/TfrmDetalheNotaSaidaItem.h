#pragma once
// TfrmDetalheNotaSaidaItem ("Nota Fiscal de Saida - Item"): one line of an
// outgoing invoice (nota_saida_item). Choosing the product brings its fiscal
// codes, rates and price and the CFOP that fits the invoice's purpose and the
// customer's state; each code written looks its description up; while the row
// is being edited every change of a field recomputes the line total and the
// ICMS, PIS and COFINS bases and values (qrCadastroCalcFields, one run per
// change: the writes of the calculation do not start it again).
//
// Opened by the invoice editor for a new line (id_tabela 0) or an existing
// one; the quote import uses it without showing it: Edit, qrCadastroCalcFields,
// Post. Registered by name (CriarFormulario("TfrmDetalheNotaSaidaItem", owner,
// {id_nota, id_tabela})). What it shares with the incoming invoice's item
// editor is in fiscal/emission/forms/TfrmDetalheNotaItemBase.h.
#include <QCheckBox>

#include "fiscal/emission/forms/TfrmDetalheNotaItemBase.h"

class TfrmDetalheNotaSaidaItem : public TfrmDetalheNotaItemBase {
  Q_OBJECT
 public:
  TfrmDetalheNotaSaidaItem(QWidget* owner, int id_nota, int id_tabela);

  dbui::DBEdit* edDescricaoMaterial;
  dbui::DBEdit* edCodigoANP;
  dbui::DBEdit* edBasePIS;
  dbui::DBEdit* edBaseCOFINS;
  dbui::DBCheckBox* ckEfetuarCalculos;

  // Form state, loaded when the form is created.
  int id_nota_saida = 0;
  int finalidade_nota = 0;
  bool mesma_uf_cliente = false;
  // Runs of the calculation past its guard (what one change costs).
  int calculos_executados = 0;

  void qrCadastroNewRecord() override;
  void qrCadastroAfterOpen() override;
  void FormShow() override;

 protected:
  QString sqlEstadoNota() const override;
  void estadoNota(db::DataSet& q) override;
  void calcular() override;
  QString filtroMateriais() const override;
  void cfopChange() override;

 private:
  void id_materialChange();
};
