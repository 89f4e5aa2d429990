/*
 * Provides two quantity dialogs: one steps a whole number with buttons or keys, the other takes a
 * typed value and checks it against a limit. In the first, a change goes to Quantidade and then
 * through mostrar, which corrects it and refreshes the label. In the second, the number lives in
 * edtQtde itself; confirming commits the text, compares it with QtdeMaxima and then sets Confirmou
 * and Tag.
 */
#include "sales/entry/TfrmQuantidadePacote.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

// ---------------------------------------------------------------- TfrmQuantidadePacote

TfrmQuantidadePacote::TfrmQuantidadePacote(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Quantidade Pacote"));
  setTitulo(QStringLiteral("Informe a quantidade"));
  resize(380, 220);
  auto* dados = new QHBoxLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  imgMenos = new QPushButton(QStringLiteral("-"), PnlDados);
  imgMenos->setObjectName(QStringLiteral("imgMenos"));
  // The button takes no focus, so a tap on it does not move the keyboard focus.
  imgMenos->setFocusPolicy(Qt::NoFocus);
  imgMenos->setMinimumSize(70, 70);
  lblQuantidade = new QLabel(PnlDados);
  lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
  lblQuantidade->setAlignment(Qt::AlignCenter);
  QFont fonte = lblQuantidade->font();
  fonte.setPointSize(28);
  fonte.setBold(true);
  lblQuantidade->setFont(fonte);
  imgMais = new QPushButton(QStringLiteral("+"), PnlDados);
  imgMais->setObjectName(QStringLiteral("imgMais"));
  imgMais->setFocusPolicy(Qt::NoFocus);
  imgMais->setMinimumSize(70, 70);
  dados->addWidget(imgMenos);
  dados->addWidget(lblQuantidade, 1);
  dados->addWidget(imgMais);
  connect(imgMais, &QPushButton::clicked, this, [this] { executar([this] { imgMaisClick(); }); });
  connect(imgMenos, &QPushButton::clicked, this, [this] { executar([this] { imgMenosClick(); }); });
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  mostrar();
}

// Holds the lower bound for both buttons and keys: imgMenosClick may take 1 down to 0, and this
// puts it back to 1 before it is shown.
void TfrmQuantidadePacote::mostrar() {
  if (Quantidade <= 0) Quantidade = 1;
  lblQuantidade->setText(QString::number(Quantidade));
}

void TfrmQuantidadePacote::imgMaisClick() {
  ++Quantidade;
  mostrar();
}

void TfrmQuantidadePacote::imgMenosClick() {
  --Quantidade;
  mostrar();
}

void TfrmQuantidadePacote::btConfirmaClick() {
  Tag = 1;
  Close();
}

// Setting Key to 0 marks the key as used; keys not handled here go on to the base dialog.
void TfrmQuantidadePacote::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Plus) {
    Key = 0;
    imgMaisClick();
    return;
  }
  if (Key == Qt::Key_Minus) {
    Key = 0;
    imgMenosClick();
    return;
  }
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    btConfirmaClick();
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

// ---------------------------------------------------------------- TfrmQuantidadeAlterar

TfrmQuantidadeAlterar::TfrmQuantidadeAlterar(QWidget* owner) : TfrmDialogoVenda(owner) {
  setCaption(QStringLiteral("Informe a Quantidade"));
  resize(360, 200);
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  edtQtde = new TCampoValor(PnlDados, -txt::kMaiorValor, txt::kMaiorValor, 3);
  edtQtde->setObjectName(QStringLiteral("edtQtde"));
  QFont fonte = edtQtde->font();
  fonte.setPointSize(20);
  edtQtde->setFont(fonte);
  dados->addWidget(edtQtde);
  // Starts at 1, the same as the default QtdeMaxima, until the caller proposes another value.
  Propor(1);
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

// With the proposed value selected, the first digit typed replaces it.
void TfrmQuantidadeAlterar::FormShow() {
  TfrmDialogoVenda::FormShow();
  edtQtde->setFocus();
  edtQtde->selectAll();
}

void TfrmQuantidadeAlterar::Propor(double quantidade) { edtQtde->setValue(quantidade); }

double TfrmQuantidadeAlterar::Valor() const { return edtQtde->Value(); }

// The text must be committed before Valor is read. The 1e-9 margin only absorbs floating-point
// error: with a maximum of 2.5, 2.500 passes, while 2.501, the next value three decimals allow, is
// refused and the dialog stays open.
void TfrmQuantidadeAlterar::btConfirmaClick() {
  if (!edtQtde->commit()) return;  // not a quantity: the box said so
  if (Valor() > QtdeMaxima + 1e-9) {
    ui::Aviso(QStringLiteral("Quantidade máxima atingida, verifique..."));
    return;
  }
  Confirmou = true;
  Tag = 1;
  Close();
}

bool TfrmQuantidadeAlterar::EnterConfirma(QWidget*) const { return true; }
