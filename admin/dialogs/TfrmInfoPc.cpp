#include "admin/dialogs/TfrmInfoPc.h"

#include <QGridLayout>

#include "shell/Utilidades.h"

TfrmInfoPc::TfrmInfoPc(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmInfoPc"));
  setCaption(QStringLiteral("Informações da maquina"));
  resize(420, 220);

  auto* grade = new QGridLayout(PnlDados);
  grade->setContentsMargins(12, 10, 12, 10);
  grade->setVerticalSpacing(4);
  const auto campo = [&](const QString& rotulo, const char* nome, int linha) {
    grade->addWidget(new QLabel(rotulo, PnlDados), linha, 0);
    auto* e = new QLineEdit(PnlDados);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    grade->addWidget(e, linha + 1, 0);
    return e;
  };
  edNomePc = campo(QStringLiteral("NOME PC"), "edNomePc", 0);
  edIP = campo(QStringLiteral("IP"), "edIP", 2);
  grade->setRowStretch(4, 1);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

void TfrmInfoPc::FormShow() {
  TfrmModelo::FormShow();
  edNomePc->setText(NomeTerminal());
  edIP->setText(EnderecoIPLocal());
}

void TfrmInfoPc::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  }
}

void TfrmInfoPc::btCancelarClick() { Close(); }
