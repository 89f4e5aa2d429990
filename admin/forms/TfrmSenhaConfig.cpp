#include "admin/forms/TfrmSenhaConfig.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ini/IniFile.h"
#include "platform/security/PasswordHash.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"

namespace {

TfrmSenhaConfig::Exibicao& exibicaoAtual() {
  static TfrmSenhaConfig::Exibicao e;
  return e;
}

}  // namespace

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

  lbSenha = new QLabel(QStringLiteral("Senha"), this);
  edSenha = new QLineEdit(this);
  edSenha->setObjectName(QStringLiteral("edSenha"));
  edSenha->setMaxLength(30);
  edSenha->setEchoMode(QLineEdit::Password);
  edSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  btConfirma = new QPushButton(QStringLiteral("CONFIRMAR"), this);
  btConfirma->setObjectName(QStringLiteral("btConfirma"));
  btCancela = new QPushButton(QStringLiteral("SAIR"), this);
  btCancela->setObjectName(QStringLiteral("btCancela"));
  for (QPushButton* b : {btConfirma, btCancela}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumHeight(36);
  }
  QObject::connect(btConfirma, &QPushButton::clicked, this, [this] { btConfirmaClick(); });
  QObject::connect(btCancela, &QPushButton::clicked, this, [this] { btCancelaClick(); });

  auto* geral = new QVBoxLayout(this);
  geral->addWidget(lbSenha);
  geral->addWidget(edSenha);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btConfirma);
  botoes->addWidget(btCancela);
  geral->addLayout(botoes);
  resize(320, 140);
}

TfrmSenhaConfig::Exibicao TfrmSenhaConfig::setExibicao(Exibicao exibicao) {
  Exibicao anterior = std::move(exibicaoAtual());
  exibicaoAtual() = std::move(exibicao);
  return anterior;
}

int TfrmSenhaConfig::ShowModal() {
  fechado_ = false;
  if (exibicaoAtual()) {
    mostrado_ = true;
    FormShow();
    exibicaoAtual()(*this);
    return Tag;
  }
  frmmenu().ExibirModal(*this);
  return Tag;
}

void TfrmSenhaConfig::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!mostrado_) {
    mostrado_ = true;
    FormShow();
  }
}

void TfrmSenhaConfig::FormShow() { edSenha->setFocus(); }

void TfrmSenhaConfig::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    FormKeyDown(key, focusWidget());
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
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
