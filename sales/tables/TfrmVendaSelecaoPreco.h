#pragma once
// "Seleção de preço de venda": the cash price ("A vista", mat_008) or the term
// price ("A prazo", valor_tabela2) of one product of the session's company.
// The caller reads `valor` when Tag is 1. A price of 0 or less is refused with
// "Valor inválido!". A product that is not found is refused at construction
// ("Produto não encontrado!" and the quiet cancellation).
#include "sales/entry/DialogoVenda.h"

class TfrmVendaSelecaoPreco : public TfrmSelecaoGrade {
  Q_OBJECT
  Q_PROPERTY(double valor MEMBER valor)
 public:
  TfrmVendaSelecaoPreco(QWidget* sender, int id_material);

  std::shared_ptr<db::Query> qrTamanhoMaterial;  // desc, descricao, valor: cash price first

  double valor = 0.0;  // the chosen price

  void btConfirmaClick() override;
};
