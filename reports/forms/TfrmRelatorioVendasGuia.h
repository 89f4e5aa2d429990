#pragma once
// "Relatório de Vendas por Guia": the sales linked to each guide and the
// guide's commission, one row per guide and sale state (or per guide, state
// and table with "Detalhar Guia"), and the guide's pass-on slip on "CAIXA"
// with the day's parking and agency amounts (asked in TfrmGuiaConsumo) and
// the guide's CPF and PIX key. The customised variant computes the
// commission and the shown sales in the program. The menu checks the right
// and picks the variant.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/MemTable.h"
#include "reports/SlipsPessoas.h"
#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioVendasGuia : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasGuia(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasGuia() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edMovimento;
  rel::TLookupLista* lkGuia;
  QPushButton* btLimparGuia;
  QLineEdit* edMesa;
  QCheckBox* ckDetalharGuia;
  QLabel* lbComissao;
  QLabel* lbTotal;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btFiltrarClick() override;
  virtual void FiltrarGuias();
  virtual void FiltrarGuiasPorMesa();
  void btImprimirClick();
  // The parking and agency amounts of the current row's guide on the start
  // day, as confirmed in TfrmGuiaConsumo (0 and 0 when cancelled).
  void LancarConsumoGuia(double& estacionamento, double& agenciamento);
  // The pass-on slips of the listed rows.
  QString ImprimirGuias(double estacionamento, double agenciamento) const;
  QString ImprimirGuiasPorMesa(double estacionamento, double agenciamento) const;

 protected:
  TfrmRelatorioVendasGuia(QWidget* owner, bool personalizado);
  // The guide query (per guide or per table) with the filters in use.
  void AbrirGuias(bool porMesa, bool personalizado);
  virtual bool TemLinhaAtual() const { return TemLinhas(); }
  virtual db::DataSet& Dados() const { return *qrRelatorio; }
  void MostrarTotais();
  QString MontarSlip(bool porMesa, double estacionamento, double agenciamento) const;
  bool personalizado_;
};

// The customised variant: the sales basis of closed sales leaves out their
// discount and service commission, and the commission is a percentage of it
// (terminal settings for type-1 guides, 10 % for the others); the rows go
// into cdsDados, which the grid, the labels and the slips read.
class TfrmRelatorioVendasGuiaPersonalizado : public TfrmRelatorioVendasGuia {
  Q_OBJECT
 public:
  explicit TfrmRelatorioVendasGuiaPersonalizado(QWidget* owner = nullptr);
  ~TfrmRelatorioVendasGuiaPersonalizado() override;

  std::shared_ptr<db::MemTable> cdsDados;  // usu_001, Garcom, mesa, QuantidadePedidos, Comissao, TotalVenda

  void FiltrarGuias() override;
  void FiltrarGuiasPorMesa() override;

 protected:
  bool TemLinhaAtual() const override { return cdsDados->Active() && !cdsDados->IsEmpty(); }
  db::DataSet& Dados() const override { return *cdsDados; }
  void CopiarLinhas(bool porMesa);
};
