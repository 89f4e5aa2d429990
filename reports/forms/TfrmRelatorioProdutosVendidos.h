#pragma once
// "Relatório de Produtos Vendidos": the items sold in a period totalled per
// product and unit price, with cost (the product's cost plus its composition
// cost), discount and profit; printed as a slip by category on "CAIXA", as an
// A4 report, or written as a spreadsheet that the desktop then opens.
// Filters: period with times, cash session, category, product, ordering.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "reports/FiltroProduto.h"
#include "reports/forms/TfrmRelatorioModelo.h"
#include "shell/forms/GrupoOpcoes.h"

namespace db {
class DataSet;
}

namespace rel {

struct Slip;

// One row of the slip by category, as the list gives it.
struct LinhaProdutoVendido {
  QString categoria;
  QString produto;
  double quantidade = 0;
  double total = 0;
};
// The slip of the products sold (48 columns): heading, then per category its
// name, its rows and its "TOTAL:" line, then the grand totals and the cut.
// Pure: the heading's company, operator, stamp and period come in `cabecalho`.
QString SlipProdutosVendidos(const Slip& cabecalho, const QVector<LinhaProdutoVendido>& linhas);

// The totals walk of the list: total, profit, cost, discount (sub-total = total + discount).
struct TotaisProdutosVendidos {
  double total = 0, lucro = 0, custo = 0, desconto = 0;
  double subTotal() const { return total + desconto; }
};
TotaisProdutosVendidos SomarProdutosVendidos(db::DataSet& dados);

}  // namespace rel

class TfrmRelatorioProdutosVendidos : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioProdutosVendidos(QWidget* owner = nullptr);
  ~TfrmRelatorioProdutosVendidos() override;

  enum Ordenacao { MaiorValor = 0, MenorValor = 1 };

  QDateEdit* dtInicial;
  QLineEdit* edHoraInicial;
  QDateEdit* dtFinal;
  QLineEdit* edHoraFinal;
  QLineEdit* edCaixa;
  rel::TLookupLista* lkCategoria;
  rel::TFiltroProduto* filtroProduto;
  TGrupoOpcoes* rgOrdenacao;
  QLabel* lbLucro;
  QLabel* lbCusto;
  QLabel* lbSubTotal;
  QLabel* lbTotal;
  QLabel* lbDesconto;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btImprimirA4;
  TBotaoPainel* btExcel;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btFiltrarClick() override;
  void btImprimirClick();
  void btImprimirA4Click();
  void btExcelClick();
  void btCancelarClick() { Close(); }

  // Loads the list; grouped orders it by category first (the slip).
  void CarregarLista(bool agrupado);
  // The slip of the list as it is loaded now.
  QString MontarSlip() const;
  // The A4 report of the list; `dadosSo` leaves out heading and footer (the spreadsheet).
  rel::Relatorio MontarRelatorio(bool dadosSo) const;
  // The spreadsheet's file in the program folder.
  static QString ArquivoPlanilha();
};
