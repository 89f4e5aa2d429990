#pragma once
// "Desconto no Total": the keyboard checkout screen's one total discount per
// sale, logged in VENDADESCONTO with an optional reason, and its removal. The
// caller sets FIdVenda, shows the form and reads FLancouDesconto,
// DescontoLancado and PercentualLancado to update the sale itself. Registered
// as "TfrmDescontoTotalPdv" (owner only); the fields are also properties, so a
// screen below this folder reads them by name.
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "shell/forms/TfrmModelo.h"

class QLineEdit;
class QTableWidget;

class TfrmDescontoTotalPdv : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int FIdVenda MEMBER FIdVenda)
  Q_PROPERTY(bool FLancouDesconto MEMBER FLancouDesconto)
  Q_PROPERTY(double DescontoLancado MEMBER DescontoLancado)
  Q_PROPERTY(double PercentualLancado MEMBER PercentualLancado)

 public:
  explicit TfrmDescontoTotalPdv(QWidget* owner = nullptr);
  ~TfrmDescontoTotalPdv() override;

  int FIdVenda = -1;
  bool FLancouDesconto = false;
  double DescontoLancado = 0.0;
  double PercentualLancado = 0.0;

  TCampoValor* edtValor;        // three decimals
  TCampoValor* edtPorcentagem;  // three decimals
  QLineEdit* edtMotivo;
  // The sale's VENDADESCONTO rows; the grid shows VALOR ("Valor") and MOTIVO ("Obs").
  std::unique_ptr<db::Query> QryDescontos;
  QTableWidget* gridDescontos;

  // What the percentage refers to: the sale total plus its service charge.
  double ValorBaseDesconto();
  double ValorTaxaServico();
  void CarregarDescontos();
  void LancarDesconto();

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  void edtValorExit();
  void edtPorcentagemExit();
  void btCancelarClick();
  void btConfirmarClick();
  void btExcluirClick();
};
