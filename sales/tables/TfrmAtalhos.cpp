/*
 * Shows a fixed list of keyboard shortcuts as labels, with one button that closes the dialog.
 */
#include "sales/tables/TfrmAtalhos.h"

#include <QVBoxLayout>

TfrmAtalhos::TfrmAtalhos(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Atalhos"));
  resize(320, 240);
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  for (const QString& texto : {QStringLiteral("     F3   - Transferência de mesa"),
                               QStringLiteral("     F7   - Imprimir conta"), QStringLiteral("     F10  - Detalhes"),
                               QStringLiteral("     F11 - Juntar mesas"), QStringLiteral("     F6 - Vincular Guias")}) {
    auto* linha = new QLabel(texto, PnlDados);
    // Plain text keeps the runs of spaces that indent and align the keys; rich text would collapse
    // them.
    linha->setTextFormat(Qt::PlainText);
    dados->addWidget(linha);
    Linhas << linha;
  }
  // The stretch takes the spare height, so the lines stay together at the top.
  dados->addStretch(1);
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
}

void TfrmAtalhos::btConfirmaClick() {
  Tag = 1;
  Close();
}
