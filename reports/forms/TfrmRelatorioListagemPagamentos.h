#pragma once
// "Relatório Lista de Pagamentos" (title "Total por Pagamento"): the sale
// payments of the cash sessions opened in a period, totalled per kind of
// payment in tiles and in an eight-row list (cdsDados), printed on the
// cashier's printer or previewed on A4. The menu checks the right.
#include <QDateEdit>
#include <QLabel>
#include <QVector>
#include <memory>

#include "platform/db/MemTable.h"
#include "reports/SlipTexto.h"
#include "reports/forms/TfrmRelatorioModelo.h"

namespace rel {

struct LinhaPagamentoSlip {
  QString forma;
  double total = 0;
};
// The 48-column slip: heading, one line per row, and the total label's text
// right-aligned (pure: no database, clock or printer).
QString SlipListaPagamentos(const CabecalhoSlip& cabecalho, const QVector<LinhaPagamentoSlip>& linhas,
                            const QString& textoTotal);

}  // namespace rel

class TfrmRelatorioListagemPagamentos : public TfrmRelatorioModelo, public rel::RotulosFormas {
  Q_OBJECT
 public:
  explicit TfrmRelatorioListagemPagamentos(QWidget* owner = nullptr);
  ~TfrmRelatorioListagemPagamentos() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  std::shared_ptr<db::MemTable> CdsDados;  // Forma, Total
  QLabel* lbTotal;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btA4;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override { FiltrarTotaisPagamento(); }
  void FiltrarTotaisPagamento();
  void ImprimirListaPagamentos();
  void btA4Click();

  QString MontarSlip() const;
  rel::Relatorio MontarRelatorio() const;
};
