#pragma once
// "Gráfico de Vendas": a pie chart of the first or last entries of a ranking
// over a period, among the closed sales that moved a cash session: products
// by quantity or value (best and worst sellers), customers by visits or
// spending, products by profit, couriers and waiters by fees. The menu opens
// it with the chart chosen; it checks no right.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QSpinBox>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/db/Query.h"
#include "shell/forms/GrupoOpcoes.h"
#include "shell/forms/TfrmModelo.h"

QT_BEGIN_NAMESPACE
class QChartView;
class QPieSeries;
QT_END_NAMESPACE

class TfrmGraficoVendas : public TfrmModelo {
  Q_OBJECT
 public:
  enum Grafico { MaisVendidos = 0, MenosVendidos = 1, Clientes = 2, Lucro = 3, Taxas = 4 };

  TfrmGraficoVendas(QWidget* owner, int i_grafico);
  ~TfrmGraficoVendas() override;

  QComboBox* cbRelatorio;
  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  TGrupoOpcoes* rgFiltro;       // sale type: Todos, Mesa, Delivery, Balcão, Comanda, PDV
  TGrupoOpcoes* rgFiltroTipo;   // Quantidade / Valor
  QSpinBox* edRegistros;        // the number of entries
  TGrupoOpcoes* rgOpcoes;       // Porcentagem / Valor
  QCheckBox* cbLegenda;
  QChartView* DBChart1;
  QPieSeries* Series1;
  std::shared_ptr<db::Query> qrGrafico;  // mat_004, descricao, qtdevenda
  TBotaoPainel* btAbrir;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btSair;

  void FormShow() override;
  void cbRelatorioChange();
  void btAbrirClick();
  void btImprimirClick();
  void btSairClick() { Close(); }

  // The chart's query: the entries of one chart over the filtered sales, at
  // most `limite` of them. `filtro` is the sale-type option (0: every type),
  // `porValor` the "Valor" analysis.
  static QString SqlGrafico(int grafico, int filtro, bool porValor, int limite);
  // The sale-type condition of the "Filtrar por" option (empty for "Todos").
  static QString CondicaoTipoVenda(int filtro);
  // The text of a value in the legend: money when analysing by value and
  // showing values, else "0.###" (percentages too).
  static QString FormatarValor(double valor, bool porValor, bool porcentagem);

  // The slices as drawn: label and value.
  QStringList Rotulos() const;
  QVector<double> Valores() const;
  // The chart as an image, for the preview and the printer.
  QImage ImagemGrafico(double escala = 1.0) const;

  // Where "Imprimir" of the preview sends the chart (default: the system's
  // default printer); tests capture it. Returns the previous way.
  using ImpressaoGrafico = std::function<void(const QImage&)>;
  static ImpressaoGrafico DefinirImpressaoGrafico(ImpressaoGrafico impressao);

 private:
  void AjustarAnalise();
  void MontarSerie();
};
