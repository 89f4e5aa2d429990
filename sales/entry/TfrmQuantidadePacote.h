#pragma once
// The small quantity dialogs of the package and kit composers.
//
// "Quantidade Pacote" (TfrmQuantidadePacote): a whole quantity changed by 1
// with "+" and "-" (or the keypad's plus and minus keys), never below 1; the
// caller may put its own heading into Label6 and reads Quantidade however the
// dialog was closed (Enter, "Confirmar", Esc or the close image).
//
// "Informe a Quantidade" (TfrmQuantidadeAlterar): the caller puts the proposed
// quantity into edtQtde (three decimals) and the maximum into QtdeMaxima;
// Enter or "Confirmar" accepts a value not above the maximum (Confirmou true),
// Esc closes without confirming. The caller reads edtQtde when Confirmou.
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/CampoValor.h"
#include <QPushButton>

#include "sales/entry/DialogoVenda.h"

class TfrmQuantidadePacote : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int Quantidade MEMBER Quantidade)
 public:
  explicit TfrmQuantidadePacote(QWidget* owner = nullptr);

  int Quantidade = 1;
  QLabel* lblQuantidade;
  QPushButton* imgMais;   // "+"
  QPushButton* imgMenos;  // "-"
  TBotaoPainel* btConfirma;  // "Confirmar"

  void imgMaisClick();
  void imgMenosClick();
  void btConfirmaClick() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void mostrar();
};

class TfrmQuantidadeAlterar : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(double QtdeMaxima MEMBER QtdeMaxima)
  Q_PROPERTY(bool Confirmou MEMBER Confirmou)
 public:
  explicit TfrmQuantidadeAlterar(QWidget* owner = nullptr);

  double QtdeMaxima = 1.0;
  bool Confirmou = false;
  TCampoValor* edtQtde;  // three decimals
  TBotaoPainel* btConfirma;  // "Confirmar"
  TBotaoPainel* btCancela;   // "Cancelar"

  void FormShow() override;
  void btConfirmaClick() override;
  // The typed quantity (0 when it is not a number).
  double Valor() const;
  void Propor(double quantidade);

 protected:
  bool EnterConfirma(QWidget* foco) const override;
};
