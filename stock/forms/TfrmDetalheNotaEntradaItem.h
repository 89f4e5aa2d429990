#pragma once
// TfrmDetalheNotaEntradaItem ("Nota Fiscal de Entrada - Item"): one item of
// an incoming invoice (nota_entrada_item), a product ('M') or an ingredient
// ('C'). Choosing the product or ingredient fills the item; each code written
// looks its description up; every change of a field while the row is edited
// recomputes the total and the ICMS, PIS and COFINS values
// (qrCadastroCalcFields, through fiscal/emission/CalculoNota.h).
//
// The ICMS and PIS/COFINS bases follow the total only after the unit price
// was changed (flag_calcula_bases); a base typed by the user stops that.
//
// "Confirmar" writes the item and the invoice's totals (freight shares
// included) in one transaction, under the lock of the invoice's header, and
// refuses when the invoice was posted meanwhile.
//
// Registered by name: CriarFormulario("TfrmDetalheNotaEntradaItem", owner,
// {id_nota, item}); item 0 starts a new item. What it shares with the
// outgoing invoice's item editor is in fiscal/emission/forms/TfrmDetalheNotaItemBase.h.
#include "fiscal/emission/forms/TfrmDetalheNotaItemBase.h"

class TfrmDetalheNotaEntradaItem : public TfrmDetalheNotaItemBase {
  Q_OBJECT
 public:
  TfrmDetalheNotaEntradaItem(QWidget* owner, int id_nota, int id_tabela);

  dbui::DBComboBox* cbTipoItem;
  dbui::DBEdit* edIdComposicao;
  dbui::DBEdit* edDescricao;
  dbui::DBEdit* edAliqICMSSub;
  dbui::DBEdit* edNaoTributadas;
  dbui::DBComboBox* cbTipoIPI;
  dbui::DBEdit* edBasePISCOFINS;

  int id_nota_entrada = 0;
  bool flag_calcula_bases = false;

  void acBuscaComposicaoExecute();

  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void qrCadastroAfterOpen() override;
  void btSalvarClick() override;
  void FormShow() override;

 protected:
  QString sqlEstadoNota() const override;
  void calcular() override;
  QString filtroMateriais() const override;

 private:
  void tipoItemChange();
  void id_materialChange();
  void id_composicaoChange();
};
