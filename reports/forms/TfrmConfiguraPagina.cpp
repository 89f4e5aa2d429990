/*
 * Lets the user choose orientation and margin for a report page, starting from the values passed
 * in. The caller reads Paisagem() and MargemMm() after the dialog closes, and Tag tells whether
 * the choice was confirmed.
 */
#include "reports/forms/TfrmConfiguraPagina.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmConfiguraPagina::TfrmConfiguraPagina(QWidget* owner, bool paisagem, double margemMm, bool bobina) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmConfiguraPagina"));
  setCaption(QStringLiteral("Configurar Página"));
  setTitulo(QStringLiteral("Configurar Página"));
  auto* orientacao = new QGroupBox(QStringLiteral("Orientação"), PnlDados);
  rbRetrato = new QRadioButton(QStringLiteral("Retrato"), orientacao);
  rbPaisagem = new QRadioButton(QStringLiteral("Paisagem"), orientacao);
  (paisagem ? rbPaisagem : rbRetrato)->setChecked(true);
  auto* lo = new QHBoxLayout(orientacao);
  lo->addWidget(rbRetrato);
  lo->addWidget(rbPaisagem);
  // A roll is as wide as its paper.
  orientacao->setEnabled(!bobina);
  edMargem = new QDoubleSpinBox(PnlDados);
  edMargem->setObjectName(QStringLiteral("edMargem"));
  edMargem->setRange(0, 40);
  edMargem->setDecimals(1);
  edMargem->setSuffix(QStringLiteral(" mm"));
  edMargem->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Set after the range and the decimals, so the spin box fits the value to them: 55 becomes 40.0.
  edMargem->setValue(margemMm);
  auto* lm = new QHBoxLayout;
  lm->addWidget(new QLabel(QStringLiteral("Margens (mm)"), PnlDados));
  lm->addWidget(edMargem);
  lm->addStretch(1);
  auto* v = new QVBoxLayout(PnlDados);
  v->addWidget(orientacao);
  v->addLayout(lm);
  v->addStretch(1);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  resize(360, 220);
}

void TfrmConfiguraPagina::btConfirmarClick() {
  // Set before Close, so the mark is in place when the caller resumes; "Cancelar" closes without
  // touching Tag.
  Tag = 1;
  Close();
}
