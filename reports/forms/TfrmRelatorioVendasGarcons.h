#pragma once
// "Relatório de Vendas por Garçom": per waiter, the item rows of products
// that earn a commission, their sales, the stored item commissions and the
// waiter's own share of them ("Comissão 2"), printed as the waiters slip or
// as one waiter's products slip on "CAIXA". The customised variant shows a
// percentage of the sales in place of the stored commissions. Filters: the
// days with their times, the cash session and the waiter ("X" clears it).
// The menu checks the right and picks the variant.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/MemTable.h"
#include "reports/SlipsPessoas.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioVendasGarcons : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasGarcons(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasGarcons() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edHoraInicio;
  QLineEdit* edHoraFim;
  QLineEdit* edMovimento;
  rel::TLookupLista* lkGarcom;
  QPushButton* btLimparGarcom;
  QLabel* lbComissao;
  QLabel* lbComissao2;
  QLabel* lbTotal;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btProdutosVendidos;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override { FiltrarGarcons(); }
  virtual void FiltrarGarcons();
  void btImprimirClick();
  void btProdutosVendidosClick();

  // The slips of the listed rows (narrow and wide layouts).
  QString MontarCupomGarcons42() const { return MontarCupomGarcons(32); }
  QString MontarCupomGarcons48() const { return MontarCupomGarcons(48); }
  QString MontarCupomProdutosGarcom42() { return MontarCupomProdutosGarcom(32); }
  QString MontarCupomProdutosGarcom48() { return MontarCupomProdutosGarcom(48); }

 protected:
  TfrmRelatorioVendasGarcons(QWidget* owner, bool personalizada);
  // The waiter query's text with the filters in use, and its bound values.
  QString SqlGarcons(QVector<QPair<QString, QVariant>>& valores, const QString& sufixo) const;
  // The rows the grid and the waiters slip show, and the field of the
  // commission printed (Comissao2 here, the customised Comissao there).
  virtual db::DataSet& Dados() const { return *qrRelatorio; }
  virtual QString CampoComissao() const { return QStringLiteral("Comissao2"); }
  bool TemLinhaAtual() const { return Dados().Active() && !Dados().IsEmpty(); }
  QVector<rel::LinhaSlipGarcom> LinhasCupom() const;
  QString MontarCupomGarcons(int colunas) const;
  QString MontarCupomProdutosGarcom(int colunas);
  rel::CabecalhoSlip Cabecalho() const;
  // The period texts of both waiter queries (the time fields checked).
  rel::LimitesDoPeriodo Periodo() const;
  std::shared_ptr<db::Query> qrProdutos;
};

// The same report with the commission a percentage of the sales (terminal
// settings): the rows go into cdsDados, which the grid and the slip read.
class TfrmRelatorioVendasGarconsPersonalizada : public TfrmRelatorioVendasGarcons {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasGarconsPersonalizada(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasGarconsPersonalizada() override;

  std::shared_ptr<db::MemTable> cdsDados;  // Garcom, gar_001, mesa, QuantidadePedidos, QuantidadeProd, Comissao, TotalVenda

  void FiltrarGarcons() override;

 protected:
  db::DataSet& Dados() const override { return *cdsDados; }
  QString CampoComissao() const override { return QStringLiteral("Comissao"); }
};
