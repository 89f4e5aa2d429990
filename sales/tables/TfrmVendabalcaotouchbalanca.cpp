/*
 * Turns a typed weight into a quantity and a price for one product. The constructor reads the
 * product once, and confirming works on that row, so a price changed while the dialog is open is
 * not seen. btConfirmaClick checks weight, price and rounded total in that order; a refusal goes
 * through recusar and keeps the dialog open. Enter and Esc are handled by the weight field first
 * and reach the inherited key handling only when it has not consumed them.
 */
#include "sales/tables/TfrmVendabalcaotouchbalanca.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QValidator>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// Checked apart from the format, which alone would let 99,999 through.
constexpr double kPesoMaximo = 99.99;

// Up to two integer digits and three decimals (comma or point), at most 99.99.
class ValidadorPeso : public QValidator {
 public:
  using QValidator::QValidator;
  // There is no Intermediate state: an empty field or a half-typed "1," is already Acceptable.
  // QLineEdit emits editingFinished only for acceptable text, so the reformatting also runs on
  // such input.
  State validate(QString& input, int&) const override {
    static const QRegularExpression formato(QStringLiteral("^\\d{0,2}([.,]\\d{0,3})?$"));
    if (!formato.match(input).hasMatch()) return Invalid;
    double valor = 0;
    if (txt::TryStrToFloat(input, valor) && valor > kPesoMaximo) return Invalid;
    return Acceptable;
  }
};

}  // namespace

TfrmVendabalcaotouchbalanca::TfrmVendabalcaotouchbalanca(QWidget* sender, int id_material) : TfrmDialogoVenda(sender) {
  setCaption(QStringLiteral("SISTEMA PARA RESURARANTE PESO BALANÇA"));
  setTitulo(QStringLiteral("Leitura de Peso"));
  resize(360, 420);

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  lbInformePeso = new QLabel(QStringLiteral("Informe o Peso"), PnlDados);
  edPeso = new QLineEdit(PnlDados);
  edPeso->setObjectName(QStringLiteral("edPeso"));
  edPeso->setAlignment(Qt::AlignRight);
  edPeso->setPlaceholderText(QStringLiteral("0,000"));
  edPeso->setValidator(new ValidadorPeso(edPeso));
  TouchKeyboard = new TTecladoNumerico(PnlDados);
  TouchKeyboard->setObjectName(QStringLiteral("TouchKeyboard"));
  dados->addWidget(lbInformePeso);
  dados->addWidget(edPeso);
  dados->addWidget(TouchKeyboard, 1);
  // Fixed notation with three decimals once the weight is typed.
  connect(edPeso, &QLineEdit::editingFinished, this, [this] {
    // An empty field is left alone, so the placeholder stays visible instead of a formatted zero.
    if (!edPeso->text().isEmpty()) edPeso->setText(txt::FormatFloat(QStringLiteral("0.000"), Peso()));
  });

  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  // An inactive product, or one of another company, gives no row. That is not reported here;
  // btConfirmaClick treats it as a price of 0 and refuses.
  qrMaterial = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrMaterial->SQL.setText(
      QStringLiteral("select mat_001, mat_003, mat_004, mat_008, tara_balanca from materiais"
                     " where sit_001 = 4 and emp_001 = :id_empresa and mat_001 = :id_material"));
  qrMaterial->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrMaterial->ParamByName(QStringLiteral("id_material")).setAsInteger(id_material);
  qrMaterial->Open();
}

double TfrmVendabalcaotouchbalanca::Peso() const { return txt::StrToFloatDef(edPeso->text(), 0.0); }

void TfrmVendabalcaotouchbalanca::FormShow() {
  // The inherited handling comes first so that the focus set here is the last one.
  TfrmDialogoVenda::FormShow();
  edPeso->setFocus();
}

// Callers return right after this, before Tag is set, so the user can correct the weight and
// confirm again.
void TfrmVendabalcaotouchbalanca::recusar(const QString& mensagem) {
  ui::Mensagem(mensagem, QStringLiteral("Alerta"), ui::Ok, ui::Icon::Question, ui::Ok);
  edPeso->setFocus();
}

void TfrmVendabalcaotouchbalanca::btConfirmaClick() {
  const double peso = Peso();
  // Written as a negation so that a NaN is refused too; a plain peso <= 0 would let it pass. The
  // price and total tests follow the same form.
  if (!(peso > 0)) {
    edPeso->clear();
    recusar(QStringLiteral("VALOR DO PESO NÃO PODE SER 0, POR FAVOR INFORME CORRETAMENTE O VALOR DO PESO!"));
    return;
  }
  const double preco = qrMaterial->IsEmpty() ? 0.0 : qrMaterial->FieldByName(QStringLiteral("mat_008")).AsFloat();
  if (!(preco > 0)) {
    recusar(QStringLiteral("VALOR DO PRODUTO NÃO PODE SER 0, POR FAVOR INFORME CORRETAMENTE O VALOR DO PRODUTO!"));
    return;
  }
  // A positive weight and price can still round to nothing: 0.001 at 4.00 is 0.004, which becomes
  // 0.00 and is refused below. 0.250 at 40.00 gives 10.00.
  resultado = txt::Arredondar(peso * preco, 2);
  if (!(resultado > 0)) {
    recusar(
        QStringLiteral("VALOR DO TOTAL NÃO PODE SER 0, POR FAVOR INFORME CORRETAMENTE O VALOR DO TOTAL, VERIFIQUE "
                       "SE O VALOR DO PESO É MAIOR QUE O DA TARA!"));
    return;
  }
  quantidade = peso;
  Tag = 1;
  Close();
}

void TfrmVendabalcaotouchbalanca::edPesoKeyDown(int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    // Zero marks the key as consumed; FormKeyDown then skips the inherited handler, which could
    // otherwise act on the same key again.
    Key = 0;
    btConfirmaClick();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelaClick();
  }
}

void TfrmVendabalcaotouchbalanca::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The weight field has its own Enter and Esc; elsewhere the dialog's keys.
  if (ControleAtivo() == edPeso) edPesoKeyDown(Key, Shift);
  if (Key) TfrmDialogoVenda::FormKeyDown(Key, Shift);
}
