#pragma once
// What the closing forms that take their payments through the button area
// share (the table and counter closings here, the delivery closing above):
// the button area and the amount field whose keys it hears, the fiscal tick,
// the CPF and cancel buttons, and the "Imprimir" tick stored as the form closes.
#include <functional>

#include "sales/closing/FechamentoVenda.h"
#include "shell/forms/TfrmModelo.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class TAreaBotoesPagamento;
class TCampoValor;
class TListaPagamentos;

class TfrmFechamentoPagamentos : public TfrmModelo {
  Q_OBJECT

 public:
  explicit TfrmFechamentoPagamentos(QWidget* owner) : TfrmModelo(owner) {}

  TAreaBotoesPagamento* ScrollBox1 = nullptr;
  QCheckBox* ckFiscal = nullptr;
  QPushButton* btCancelar = nullptr;
  QPushButton* btCPF = nullptr;

  // The amount field's keys go to the button area as well, down and up.
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  void ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;

 protected:
  // The form's amount field, set as the form builds it.
  TCampoValor* campoValor_ = nullptr;
  // Stores the variant's "Imprimir" tick; a settings file that cannot be
  // written loses it (the tick is a convenience).
  static void GuardarOpcaoImprimir(VarianteFechamento variante, bool imprimir);
  // Runs the confirm with its button off, on again however the confirm ends.
  static void ComBotaoDesligado(QPushButton* botao, const std::function<void()>& confirmar);
  // The list's payments into the grid: text and amount.
  static void MostrarParcelas(QListWidget* grade, TListaPagamentos& lista);
};
