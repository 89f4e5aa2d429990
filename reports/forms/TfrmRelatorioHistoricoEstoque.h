#pragma once
// "Relatório de Historico de Estoque": the stock history lines of a period
// (every entry and exit written by RegistrarHistoricoEstoque), filtered by
// user, product, operation and category. A grid only: no printing, no totals.
// The user shown is the login; the module the kind of the sale the line came
// from ("Outro" for lines without a sale). The menu checks the right.
#include <QComboBox>
#include <QDateEdit>

#include "reports/FiltroProduto.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioHistoricoEstoque : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioHistoricoEstoque(QWidget* owner = nullptr);
  ~TfrmRelatorioHistoricoEstoque() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  rel::TLookupLista* lkUsuario;
  rel::TFiltroProduto* filtroProduto;
  QComboBox* cbOperacao;  // "TODOS", "SAIDA", "ENTRADA"
  rel::TLookupLista* lkCategoria;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override;
  void btnFiltrarClick() { btFiltrarClick(); }
  void btCancelarClick() { Close(); }
};
