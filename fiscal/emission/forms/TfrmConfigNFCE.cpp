/*
 * Edits the NFC-e series and number held in this computer's TERMINAL row. The constructor builds
 * the fields and then calls FormCreate to fill them, from that row or from company 1. Confirming
 * checks both numbers, updates the row by the computer's name and sets Tag to 1; cancelling or
 * pressing Escape closes with Tag untouched.
 */
#include "fiscal/emission/forms/TfrmConfigNFCE.h"

#include <QEvent>
#include <QGridLayout>
#include <QRegularExpressionValidator>

#include "platform/ui/Dialogs.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The digits of the text as a number; 0 when there are none.
int numeroDigitado(const QLineEdit* e) {
  // Other characters are dropped rather than refused, so "1.234" reads as 1234.
  QString digitos;
  for (const QChar c : e->text())
    if (c.isDigit()) digitos += c;
  // Nine digits keep the value within an int: 999999999 is below 2147483647. A longer text would
  // overflow and toInt() would then return 0.
  return digitos.left(9).toInt();
}

}  // namespace

TfrmConfigNFCE::TfrmConfigNFCE(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Configuração NFCE"));
  resize(380, 220);
  auto* grade = new QGridLayout(PnlDados);
  grade->setContentsMargins(12, 10, 12, 10);
  // Nine digits at most: the columns are integers.
  edSerie = NovoCampoDigitos(PnlDados, 9);
  edSerie->setObjectName(QStringLiteral("edSerie"));
  edNumero = NovoCampoDigitos(PnlDados, 9);
  edNumero->setObjectName(QStringLiteral("edNumero"));
  ColocarComRotulo(grade, edSerie, QStringLiteral("Série NFC-E"), 0, 0);
  ColocarComRotulo(grade, edNumero, QStringLiteral("Número NFC-E"), 0, 1);
  grade->setRowStretch(1, 1);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  // The filter lets this form hear about property changes on the strip, which is another object.
  // FormCreate comes last because it writes into the two fields.
  pnTopo->installEventFilter(this);
  FormCreate();
}

bool TfrmConfigNFCE::eventFilter(QObject* objeto, QEvent* evento) {
  // The main form names the computer through the strip's "text"; the title shows it.
  if (objeto == pnTopo && evento->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(evento)->propertyName() == "text")
    setTitulo(pnTopo->property("text").toString());
  // The event is only observed; the base class still decides what happens to it.
  return TfrmModelo::eventFilter(objeto, evento);
}

void TfrmConfigNFCE::FormCreate() {
  auto q = AbrirConsulta(QStringLiteral("SELECT * FROM TERMINAL WHERE NOME = :NOM"), QVariantList{NomeTerminal()});
  // A series of 0 counts as not set. The fallback then replaces the whole query, so series and
  // number come from the same source: a terminal with series 0 and number 50 shows company 1's
  // pair, not its own 50.
  const bool proprio = !q->IsEmpty() && q->FieldByName(QStringLiteral("SERIE_NFCE")).AsInteger() != 0;
  if (!proprio)
    q = AbrirConsulta(QStringLiteral("SELECT SERIE_NFCE, NUMERO_NFCE FROM EMPRESAS WHERE EMP_001 = 1"), QVariantList{});
  // q is captured by reference, so the lambda reads whichever query was kept. A null or a missing
  // row gives an empty field instead of a 0.
  const auto texto = [&q](const char* campo) {
    if (q->IsEmpty()) return QString();
    const db::Field& f = q->FieldByName(QLatin1String(campo));
    return f.IsNull() ? QString() : QString::number(f.AsInteger());
  };
  edSerie->setText(texto("SERIE_NFCE"));
  edNumero->setText(texto("NUMERO_NFCE"));
}

void TfrmConfigNFCE::FormShow() {
  TfrmModelo::FormShow();
  edSerie->setFocus();
}

void TfrmConfigNFCE::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}

void TfrmConfigNFCE::FormKeyPress(int& Key) {
  TfrmModelo::FormKeyPress(Key);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    // Enter moves on to the next control, so the form can be filled in from the keyboard.
    focusNextChild();
  }
}

void TfrmConfigNFCE::btConfirmarClick() {
  // The series is checked before the number; the first failing field gets the focus and nothing is
  // written. 0 covers both an empty field and a typed zero.
  const int serie = numeroDigitado(edSerie);
  if (serie <= 0) {
    ui::Aviso(QStringLiteral("Série inválida, verifique!"));
    edSerie->setFocus();
    return;
  }
  const int numero = numeroDigitado(edNumero);
  if (numero <= 0) {
    ui::Aviso(QStringLiteral("Número NF inválida, verifique!"));
    edNumero->setFocus();
    return;
  }
  const QString nome = NomeTerminal();
  // The number of updated rows tells whether the terminal is registered: the statement changes an
  // existing row and does not insert one, even when the values shown came from company 1.
  const int gravadas = ExecutarSQLParametros(
      QStringLiteral("UPDATE TERMINAL SET SERIE_NFCE = :SER, NUMERO_NFCE = :NUM WHERE NOME = :NOM"),
      QVariantList{serie, numero, nome});
  if (gravadas == 0) {
    // Nothing to write to: say so rather than close as if it were saved.
    ui::Aviso(QStringLiteral("Terminal \"%1\" não cadastrado, verifique!").arg(nome));
    return;
  }
  // Set only once a row was written, so whoever opened the form can tell a save from a cancel.
  Tag = 1;
  Close();
}

void TfrmConfigNFCE::btCancelarClick() { Close(); }
