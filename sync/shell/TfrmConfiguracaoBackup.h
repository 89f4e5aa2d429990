#pragma once
// The companion's own settings (the window's "Cadastros > Configurações"):
// the FTP account of the scheduled backup and the Dropbox app of the backup
// after each closing (common/ContasBackup.h), and the linking of the iFood
// app. The secrets are stored ciphered; the form never shows them: an empty
// secret field keeps what is stored, and every save writes the stored ones in
// the ciphered form again (an older clear value included).
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmConfiguracaoBackup : public QDialog {
 public:
  // vincularIFood: what "Vincular app - Ifood" runs (none: the button hides).
  explicit TfrmConfiguracaoBackup(QWidget* owner, std::function<void()> vincularIFood = {});

  // Checks and writes both accounts; the form closes when they were written.
  void btGravarClick();
  void btCancelarClick();
  void ckFtpTlsClick();
  void btFtpCaClick();
  void btDropBoxCaClick();
  void btVincularIfoodClick();

  QLineEdit* edFtpServidor = nullptr;
  QSpinBox* edFtpPorta = nullptr;
  QLineEdit* edFtpUsuario = nullptr;
  QLineEdit* edFtpSenha = nullptr;
  QCheckBox* ckFtpTls = nullptr;
  QLabel* lblFtpSemTls = nullptr;
  QLineEdit* edFtpCa = nullptr;
  QPushButton* btFtpCa = nullptr;
  QLineEdit* edDropBoxClientId = nullptr;
  QLineEdit* edDropBoxSegredo = nullptr;
  QLineEdit* edDropBoxRefreshToken = nullptr;
  QLineEdit* edDropBoxCa = nullptr;
  QPushButton* btDropBoxCa = nullptr;
  QPushButton* btVincularIfood = nullptr;
  QPushButton* btGravar = nullptr;
  QPushButton* btCancelar = nullptr;

  static constexpr const char* kSegredoGuardado = "(guardada; deixe em branco para manter)";

 private:
  QString escolherArquivo(const QString& atual);
  std::function<void()> vincularIFood_;
  // What is stored now (the secrets a blank field keeps).
  QString senhaFtp_, segredoDropBox_, refreshDropBox_;
};
