#pragma once
// "Leitura de Peso": the weight of a product sold by weight, typed on the
// keyboard or on the on-screen keypad when no serial scale is read. The
// product (active, of the session's company) is read at creation; confirming
// checks the weight against its price per kilogram. When Tag is 1 the caller
// reads `quantidade` (the weight) and `resultado` (weight × price, rounded to
// cents, halves to even). Nothing is written.
#include <QLabel>
#include <QLineEdit>

#include "sales/entry/DialogoVenda.h"
#include "sales/entry/TecladoNumerico.h"

class TfrmVendabalcaotouchbalanca : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(double quantidade MEMBER quantidade)
  Q_PROPERTY(double resultado MEMBER resultado)
 public:
  TfrmVendabalcaotouchbalanca(QWidget* sender, int id_material);

  std::shared_ptr<db::Query> qrMaterial;  // mat_001, mat_003, mat_004, mat_008, tara_balanca
  QLabel* lbInformePeso;                  // "Informe o Peso"
  QLineEdit* edPeso;                      // 0 to 99.99, three decimals
  TTecladoNumerico* TouchKeyboard;
  TBotaoPainel* btConfirma;
  TBotaoPainel* btCancela;

  double quantidade = 0.0;
  double resultado = 0.0;

  // The weight typed (0 when the field is empty or not a number).
  double Peso() const;

  void FormShow() override;
  void btConfirmaClick() override;
  // Enter in the weight confirms, Esc cancels.
  void edPesoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void recusar(const QString& mensagem);
};
