#pragma once
// "Texto": one line of free text under a heading the caller sets. Enter or
// Esc (in the form or the edit), "Confirmar" and the close icon all close it;
// the caller reads the text however it was closed. Callers that reach it by
// class name use the properties Rotulo (the heading) and Texto (the edit).
#include <QLabel>
#include <QLineEdit>

#include "shell/forms/TfrmModelo.h"

class TfrmTextoLivre : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(QString Rotulo READ rotulo WRITE setRotulo)
  Q_PROPERTY(QString Texto READ texto WRITE setTexto)
 public:
  explicit TfrmTextoLivre(QWidget* owner = nullptr);
  ~TfrmTextoLivre() override;

  QLabel* LblTexto;
  QLineEdit* edtTexto;
  TBotaoPainel* btConfirmar;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btConfirmarClick();

  QString rotulo() const { return LblTexto->text(); }
  void setRotulo(const QString& t) { LblTexto->setText(t); }
  QString texto() const { return edtTexto->text(); }
  void setTexto(const QString& t) { edtTexto->setText(t); }
};
