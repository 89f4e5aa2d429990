#pragma once
// "Identifique-se para continuar": the settings access code, asked before the
// settings screen opens and before the company's CNPJ and tax regime may be
// changed. Tag 1 when the typed code was right.
//
// The code is a setting of the installation: config.ini [INSTALACAO]
// SENHA_CONFIGURACAO, the delivered code when the key is missing or blank. It
// may be kept as the code itself or as a password hash (platform/security).
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class QShowEvent;

// The delivered settings access code.
inline constexpr const char* SENHA_CONFIGURACAO_PADRAO = "739158";

// The stored settings access code (the code or its hash).
QString LerSenhaConfiguracao();

class TfrmSenhaConfig : public QDialog {
 public:
  explicit TfrmSenhaConfig(QWidget* owner = nullptr);

  int Tag = 0;

  QLabel* lbSenha = nullptr;
  QLineEdit* edSenha = nullptr;
  QPushButton* btConfirma = nullptr;  // "CONFIRMAR"
  QPushButton* btCancela = nullptr;   // "SAIR"

  void FormShow();
  void FormKeyDown(int key, QWidget* foco);
  void btConfirmaClick();
  void btCancelaClick();

  bool Fechado() const { return fechado_; }

  // Shows the prompt modally (ExibirModal) and returns Tag.
  int ShowModal();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void fechar();
  bool fechado_ = false;
};
