#pragma once
// What the two "Identifique-se para continuar" prompts (TfrmConfirmacaoSenha
// and TfrmSenhaConfig) do alike: the password field with its two buttons, and
// Enter and Escape as the form's key preview. `Form` has the public members
// lbSenha, edSenha, btConfirma, btCancela, FormKeyDown, btConfirmaClick and
// btCancelaClick.
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace senha {

// Creates lbSenha, edSenha (masked, 30 characters), "CONFIRMAR" and "SAIR"
// in this order (the focus chain follows it) and connects the buttons.
template <class Form>
void MontarSenhaEBotoes(Form& f) {
  f.lbSenha = new QLabel(QStringLiteral("Senha"), &f);
  f.edSenha = new QLineEdit(&f);
  f.edSenha->setObjectName(QStringLiteral("edSenha"));
  f.edSenha->setMaxLength(30);
  f.edSenha->setEchoMode(QLineEdit::Password);
  f.edSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  f.btConfirma = new QPushButton(QStringLiteral("CONFIRMAR"), &f);
  f.btConfirma->setObjectName(QStringLiteral("btConfirma"));
  f.btCancela = new QPushButton(QStringLiteral("SAIR"), &f);
  f.btCancela->setObjectName(QStringLiteral("btCancela"));
  // Enter is handled by the form's key preview, not by a default button.
  for (QPushButton* b : {f.btConfirma, f.btCancela}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumHeight(36);
  }
  QObject::connect(f.btConfirma, &QPushButton::clicked, &f, [&f] { f.btConfirmaClick(); });
  QObject::connect(f.btCancela, &QPushButton::clicked, &f, [&f] { f.btCancelaClick(); });
}

// Enter and Escape go to FormKeyDown with the control that has the focus;
// false for any other key (the dialog's own handling takes it).
template <class Form>
bool TeclaDoFormulario(Form& f, QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
  f.FormKeyDown(key, f.focusWidget());
  event->accept();
  return true;
}

}  // namespace senha
