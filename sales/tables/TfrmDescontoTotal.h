#pragma once
// "Lançamento de Desconto no Total" ("Desconto"): one discount on the whole bill
// of a table sale, as a value or a percentage of the base (BaseDescontoMesa:
// VEN_009 plus the service charge as the table screens count it), with a
// reason. Enter in the reason records it: the discount log VENDADESCONTO and
// VENDA.DESCONTO_TOTAL in one transaction, under the sale's discount lock so
// two terminals never both record one; the caller then spreads it over the
// items (FLancouDesconto, DescontoLancado, PercentualLancado). "Excluir"
// deletes the listed discount and clears every discount of the sale, also in
// one transaction. "Confirmar" closes without recording what is typed.
//
// Created with its owner only; the caller sets FIdVenda before showing it.
#include <QLineEdit>

#include "platform/ui/CampoValor.h"
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "sales/entry/DialogoVenda.h"

class TfrmDescontoTotal : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int FIdVenda MEMBER FIdVenda)
  Q_PROPERTY(bool FLancouDesconto MEMBER FLancouDesconto)
  Q_PROPERTY(double DescontoLancado MEMBER DescontoLancado)
  Q_PROPERTY(double PercentualLancado MEMBER PercentualLancado)
 public:
  explicit TfrmDescontoTotal(QWidget* owner = nullptr);

  int FIdVenda = 0;
  bool FLancouDesconto = false;
  double DescontoLancado = 0;    // the value, in cents
  double PercentualLancado = 0;  // the percentage as shown

  std::shared_ptr<db::Query> QryDescontos;  // the sale's VENDADESCONTO rows (id, valor, motivo)
  dbui::DBGrid* grdDescontos;
  TCampoValor* edValor;        // "Valor " (three decimals)
  TCampoValor* edPorcentagem;  // "Porcentagem" (three decimals)
  QLineEdit* edObs;          // "Obs" (100 characters)
  TBotaoPainel* btExcluir;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void edValorExit();        // the percentage from the value
  void edPorcentagemExit();  // the value from the percentage
  void LancarDesconto();     // Enter in the reason
  void btExcluirClick();
  void btConfirmarClick();
  void btCancelaClick() override;
  // The base the discount is given on.
  double BaseDesconto() const;
  // Enter in the value moves to the percentage, in the percentage to the
  // reason, in the reason records; Esc cancels.
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void AbrirDescontos();
  // The fields' values; NaN after the field's message when its text is not an amount.
  double valorDigitado();
  double percentualDigitado();
};
