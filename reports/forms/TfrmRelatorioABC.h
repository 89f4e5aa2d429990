#pragma once
// "Relatório Curva ABC": the sale items of a period summed per product or per
// category (quantity, sale value, cost, profit) with each row's share of the
// period's total and of its category's total in one measure: quantity, profit
// or sale value. Rows come by category; no classes are assigned. Free and
// cancelled items, and cancelled sales, stay out. The menu checks the right.
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>

#include "reports/Relatorio.h"
#include "reports/forms/TfrmRelatorioModelo.h"
#include "shell/forms/GrupoOpcoes.h"

class TfrmRelatorioABC : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  enum Analise { Quantidade = 0, Lucro = 1, ValorVenda = 2 };
  enum Agrupamento { Produto = 0, Categoria = 1 };

  explicit TfrmRelatorioABC(QWidget* owner = nullptr);
  ~TfrmRelatorioABC() override;

  QDateEdit* dtInicio;
  QLineEdit* edHoraInicio;
  QDateEdit* dtFim;
  QLineEdit* edHoraFim;
  TGrupoOpcoes* rgAnalise;   // "Análise por"
  TGrupoOpcoes* rgAgrupar;   // "Agrupar"
  std::shared_ptr<db::Query> qrRelatorioProdutos;  // the grid's query
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btFiltrarClick() override;
  void btImprimirClick();
  void btCancelarClick() { Close(); }

  // The query of one measure and one grouping; :emp, :dtini and :dtfim bound.
  // A period whose total of the measure is 0 gives every share 0.
  static QString SqlRelatorio(int analise, int agrupar);
  // The template of the current grouping and analysis over the last filter's rows.
  rel::Relatorio MontarRelatorio();

 private:
  QDate inicioFiltrado_;
  QDate fimFiltrado_;
};
