#pragma once
// "Tremolin Food - INFORMA": the information box that shows a text the user
// acknowledges. "Confirmar", Enter or Escape close it; it returns nothing.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TfrmMensagem : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmMensagem(QWidget* parent = nullptr);

  QFrame* PnlTopo = nullptr;
  QLabel* LblMensagem = nullptr;
  QFrame* Panel2 = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* btConfirma = nullptr;

  // The text shown (line breaks break the lines; nothing else wraps).
  QString Msg() const;
  void setMsg(const QString& texto);

  void btConfirmaClick();
  // Enter (13) and Escape (27) close the box.
  void FormKeyPress(int tecla);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
