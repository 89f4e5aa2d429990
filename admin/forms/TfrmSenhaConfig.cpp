#include "admin/forms/TfrmSenhaConfig.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/forms/IdentificacaoSenha.h"
#include "platform/ini/IniFile.h"
#include "platform/security/PasswordHash.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

QString LerSenhaConfiguracao() {
  const QString padrao = QString::fromLatin1(SENHA_CONFIGURACAO_PADRAO);
  const QString valor =
      ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("SENHA_CONFIGURACAO"), padrao);
  // A blank code would open the settings to an empty password.
  return valor.trimmed().isEmpty() ? padrao : valor;
}

TfrmSenhaConfig::TfrmSenhaConfig(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Identifique-se para continuar"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);

  senha::MontarSenhaEBotoes(*this);

  auto* geral = new QVBoxLayout(this);
  geral->addWidget(lbSenha);
  geral->addWidget(edSenha);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btConfirma);
  botoes->addWidget(btCancela);
  geral->addLayout(botoes);
  resize(320, 140);
}

int TfrmSenhaConfig::ShowModal() {
  ExibirModal(*this);
  return Tag;
}

void TfrmSenhaConfig::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored by the window system, not shown again
  fechado_ = false;
  FormShow();
}

void TfrmSenhaConfig::FormShow() { edSenha->setFocus(); }

void TfrmSenhaConfig::keyPressEvent(QKeyEvent* event) {
  if (!senha::TeclaDoFormulario(*this, event)) QDialog::keyPressEvent(event);
}

void TfrmSenhaConfig::FormKeyDown(int key, QWidget* foco) {
  if (key == Qt::Key_Escape) {
    btCancelaClick();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (foco == edSenha)
      btConfirmaClick();
    else
      focusNextChild();
  }
}

void TfrmSenhaConfig::reject() { btCancelaClick(); }

void TfrmSenhaConfig::fechar() {
  fechado_ = true;
  QDialog::done(Tag == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmSenhaConfig::btConfirmaClick() {
  // The whole text is compared: no trimming of the typed code.
  if (seg::VerificaSenha(edSenha->text(), LerSenhaConfiguracao())) {
    Tag = 1;
    fechar();
    return;
  }
  frmmenu().MostrarMensagem(QStringLiteral("Senha inválida!"));
}

void TfrmSenhaConfig::btCancelaClick() {
  Tag = 0;
  fechar();
}
