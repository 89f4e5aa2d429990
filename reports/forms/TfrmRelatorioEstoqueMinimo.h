#pragma once
// "Relatório Estoque Minimo" (title "Listagem Mínimo"): the products that have
// a minimum stock and hold less than it in their own stock sector. Filters:
// the product (chosen in the search, else the typed text as a word of the
// name) and the category. The menu opens it without a rights check.
#include "reports/FiltroProduto.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioEstoqueMinimo : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioEstoqueMinimo(QWidget* owner = nullptr);
  ~TfrmRelatorioEstoqueMinimo() override;

  rel::TFiltroProduto* filtroProduto;
  rel::TLookupLista* lkCategoria;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override { CarregarLista(); }
  void CarregarLista();
};
