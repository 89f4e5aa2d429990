#pragma once
// "Seleção de Tamanho": the five sizes of a product sold by size (P, M, G, GG,
// E) with the company's captions and the product's prices, starting on the
// product's default size. The caller reads `tamanho` when Tag is 1 and looks
// the price and caption up in its own product row.
//
// A product that is not in the session's company (or a company without size
// captions) is refused at construction: "Produto não encontrado!" and the
// quiet cancellation, so no dialog exists.
#include "sales/entry/DialogoVenda.h"

class TfrmVendaSelecaoTamanho : public TfrmSelecaoGrade {
  Q_OBJECT
  Q_PROPERTY(QString tamanho MEMBER tamanho)
 public:
  TfrmVendaSelecaoTamanho(QWidget* sender, int id_material);

  // The rows desc, padrao, tamanho, desc_tamanho and valor, in size order.
  std::shared_ptr<db::Query> qrTamanhoMaterial;

  QString tamanho;  // code of the chosen size, empty until confirmed

  void FormShow() override;
  void btConfirmaClick() override;
};
