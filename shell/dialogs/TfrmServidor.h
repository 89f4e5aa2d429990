#pragma once
// "Informe o Servidor": the database server prompt of the program start, shown
// when config.ini names no server. "Confirmar" writes the name typed into
// CONF\SERVER.XML and closes with ModalResult 1; "Cancelar" closes with 2. The
// caller takes the text of edServidor after the prompt closes.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmServidor : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmServidor(QWidget* parent = nullptr);

  QLabel* lblOps = nullptr;
  QLabel* lblTitulo = nullptr;
  QLabel* lblDica = nullptr;
  QLabel* lblDicaServidor = nullptr;
  QLabel* lblDicaTerminal = nullptr;
  QLineEdit* edServidor = nullptr;
  QPushButton* btConfirmar = nullptr;
  QPushButton* btCancelar = nullptr;

  // 0 while open, 1 after "Confirmar", 2 after "Cancelar".
  int ModalResult = 0;

  void FormShow();
  // Refuses an empty (or blank) name with "É necessário informar um Servidor.";
  // otherwise writes CONF\SERVER.XML with the name as typed and closes.
  void btConfirmarClick();
  void btCancelarClick();

  // CONF\SERVER.XML below the program folder: the server name as a one-field
  // data packet. The folder is created when missing; a file that cannot be
  // written raises db::DataSetError.
  static void GravarArquivoServidor(const QString& servidor);
  // The name kept in CONF\SERVER.XML; empty when the file is missing or holds none.
  static QString LerArquivoServidor();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
