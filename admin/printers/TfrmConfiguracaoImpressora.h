#pragma once
// "Configuração de Impressoras": the basic settings of one printer sector
// (impressoras.ini section): model, "NOME PC IMPRESSORA" (SERVIDOR), "NOME DA
// IMPRESSORA" (IMPRESSORA), "Colunas" (COLUNAS) and "Imp 58 mm" (IMP_58), and
// a font test page printed with the values on the form.
//
//   auto f = CriarFormulario("TfrmConfiguracaoImpressora", nullptr);
//   f->setProperty("NomeImpressora", "CAIXA");
//   ExibirModal(*f);          // "Confirmar" asks, then writes those five keys only
//
// A stored MODELO outside the form's three entries shows no entry and is
// written back unchanged unless another entry is chosen.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/devices/PosPrinter.h"

class TfrmConfiguracaoImpressora : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString NomeImpressora MEMBER FNomeImpressora)

 public:
  explicit TfrmConfiguracaoImpressora(QWidget* owner = nullptr);

  QString FNomeImpressora;  // the section edited, set before showing

  dev::PosPrinter VUVePosPrinter1;  // used by the test only
  QComboBox* cbModelo = nullptr;    // "TEXTO", "EPSON", "BEMATECH"
  QLineEdit* edServidor = nullptr;  // "NOME PC IMPRESSORA"
  QLineEdit* edImpressora = nullptr;  // "NOME DA IMPRESSORA"
  QSpinBox* seColunas = nullptr;    // "Colunas", 1 to 999
  QCheckBox* cbImp58 = nullptr;     // "Imp 58 mm"
  QPushButton* btCancela = nullptr;
  QPushButton* cxButton1 = nullptr;  // "Confirmar"
  QPushButton* cxButton2 = nullptr;  // "Testar Impressão"

  void FormShow();
  void cxButton1Click();
  void btCancelaClick();
  void cxButton2Click();

  void CarregarConfiguracaoImpressora();
  void GravarConfiguracaoImpressora();
  // The form's printer set up from the fields (not the stored values) and activated.
  void AplicarConfiguracaoImpressora();
  // The model the form stands for: the list's entry, or the stored one while none is chosen.
  int ModeloEscolhido() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  int modeloLido_ = 0;
};
