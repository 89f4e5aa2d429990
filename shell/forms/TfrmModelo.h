#pragma once
// TfrmModelo: the look most windows share. A borderless window on a light grey
// background with a rounded main panel holding a white title strip (bold
// title, close image), a white data area and a white button strip.
//
// Derived forms put their controls into PnlDados and their buttons into
// pnBotoes (adicionarBotao), override the handlers they extend and call the
// inherited one first. The form's key handlers see every key before the
// focused control (key preview); a handler sets Key to 0 to consume it.
// Showing the form runs FormShow; tests call FormShow and the handlers directly.
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "shell/forms/Aparencia.h"

class PreVisualizacaoTeclas;

class TfrmModelo : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmModelo(QWidget* owner = nullptr);
  ~TfrmModelo() override;

  QFrame* PnlPrincipal;
  QFrame* pnTopo;
  QLabel* Label6;            // title
  TImagemFechar* cxImage1;   // close image
  QFrame* PnlDados;
  QFrame* pnBotoes;
  QFrame* AdvPanel2;         // hidden panel of the data area

  int Tag = 0;  // 1 when the form was confirmed

  // Window caption and title strip text (the title follows the caption unless set).
  void setCaption(const QString& caption);
  void setTitulo(const QString& titulo);

  virtual void FormShow();
  // The close image; a form that must ask or undo something first overrides it.
  virtual void cxImage1Click();
  virtual void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  virtual void FormKeyPress(int& Key);
  virtual void FormKeyUp(int& Key, Qt::KeyboardModifiers Shift);

  // Closes the form (ends a modal showing).
  void Close();
  bool Fechado() const { return fechado_; }

 protected:
  // A button at the right end of the button strip, its click wired to the handler.
  TBotaoPainel* adicionarBotao(const QString& caption, std::function<void()> handler);
  // Key handlers of one control (edBuscaKeyUp ...), run after the form's own.
  virtual void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift);
  virtual void ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift);
  // Wires a signal-free handler to a widget action, with the error handling of user actions.
  static void executar(const std::function<void()>& acao);

  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QHBoxLayout* botoes_;
  PreVisualizacaoTeclas* teclas_ = nullptr;
  bool fechado_ = false;
  bool tituloProprio_ = false;
};
