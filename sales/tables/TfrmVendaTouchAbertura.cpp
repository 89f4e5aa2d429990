/*
 * Builds one touch dialog for three uses and lets the mode decide which users are listed, which
 * panels show and which checks run on confirming. The constructor adds its controls to the panel
 * of the inherited list, opens the user query and then hides what the mode does not need. Touching
 * a user moves the focus to the password when it is shown; the keypad writes there and its enter
 * key leads to btConfirmaClick. That method fills the result fields, and only its last step sets
 * Tag to 1, so the results count only when Tag is 1.
 */
#include "sales/tables/TfrmVendaTouchAbertura.h"

#include <QEvent>
#include <QGridLayout>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/security/PasswordHash.h"
#include "platform/ui/Dialogs.h"
#include "sales/entry/TecladoTouch.h"
#include "shell/DireitosUsuario.h"

namespace {

// A cover count: empty counts 0; anything but a whole number is no count.
bool lerContagem(const QString& texto, int& valor) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) {
    valor = 0;
    return true;
  }
  bool ok = false;
  // A text such as "2,5" or "x" returns false and leaves valor at 0, because toInt yields 0 when
  // it fails; " 3 " is trimmed first and gives 3.
  valor = t.toInt(&ok);
  return ok;
}

QLineEdit* caixaContagem(QWidget* pai) {
  auto* e = new QLineEdit(QStringLiteral("0"), pai);
  e->setMaximumWidth(90);
  e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

TfrmVendaTouchAbertura::TfrmVendaTouchAbertura(QWidget* sender, bool exigeSenha, bool exigeCouvert, int modo,
                                               const QString& campo)
    : TfrmSelecaoGrade(sender),
      b_exige_senha_garcom(exigeSenha),
      b_exige_couvert(exigeCouvert),
      modo_tela(modo),
      campo_permissao_usuario(campo) {
  setCaption(QStringLiteral("Abertura de Venda"));
  // A second handle on the list's own query: the record the list stands on is the user
  // btConfirmaClick reads, with no copy to keep in step.
  qrGarcom = qrLista;
  resize(620, 560);
  // The cast is unchecked, so the inherited panel must keep a QVBoxLayout. Index 0 puts the label
  // above the inherited list; the later widgets are appended below it.
  auto* dados = static_cast<QVBoxLayout*>(PnlDados->layout());
  lbGarcom = new QLabel(QStringLiteral("Selecione o garçom"), PnlDados);
  dados->insertWidget(0, lbGarcom);

  lbSenha = new QLabel(QStringLiteral("Senha de acesso"), PnlDados);
  edSenha = new QLineEdit(PnlDados);
  edSenha->setObjectName(QStringLiteral("edSenha"));
  edSenha->setEchoMode(QLineEdit::Password);
  dados->addWidget(lbSenha);
  dados->addWidget(edSenha);
  teclado = new TTecladoTouch(PnlDados, true, true);
  dados->addWidget(teclado);
  // Keys go to edSenha by name, not to the focused control, so this keypad does not fill the
  // couvert counts.
  connect(teclado, &TTecladoTouch::Pressionada, this, [this](const QString& tecla) {
    if (tecla == QLatin1String("enter")) {
      executar([this] { btConfirmaClick(); });
    } else if (tecla == QLatin1String("limpar")) {
      LimparControle(edSenha);
    } else {
      DigitarNoControle(edSenha, tecla);
    }
  });

  pnCouvert = new QWidget(PnlDados);
  auto* couvert = new QGridLayout(pnCouvert);
  couvert->setContentsMargins(0, 0, 0, 0);
  couvert->addWidget(new QLabel(QStringLiteral("COUVERT"), pnCouvert), 0, 0, 1, 2);
  edCouvertM = caixaContagem(pnCouvert);
  edCouvertF = caixaContagem(pnCouvert);
  edCouvertM->setObjectName(QStringLiteral("edCouvertM"));
  edCouvertF->setObjectName(QStringLiteral("edCouvertF"));
  couvert->addWidget(new QLabel(QStringLiteral("Masculino"), pnCouvert), 1, 0);
  couvert->addWidget(edCouvertM, 1, 1);
  couvert->addWidget(new QLabel(QStringLiteral("Feminino"), pnCouvert), 2, 0);
  couvert->addWidget(edCouvertF, 2, 1);
  dados->addWidget(pnCouvert);
  pnConsumacao = new QWidget(PnlDados);
  auto* consumacao = new QHBoxLayout(pnConsumacao);
  consumacao->setContentsMargins(0, 0, 0, 0);
  consumacao->addWidget(new QLabel(QStringLiteral("CONSUMAÇÃO MÍNIMA"), pnConsumacao));
  edConsumacao = new QLineEdit(QStringLiteral("0,00"), pnConsumacao);
  edConsumacao->setMaximumWidth(120);
  consumacao->addWidget(edConsumacao);
  consumacao->addStretch();
  dados->addWidget(pnConsumacao);
  btConfirma->setText(QStringLiteral("Confirma"));

  // The right's column comes from the catalogue only: nothing else reaches the text.
  const QString direito = modo_tela == ModoPermissao
                              ? direitos::ColunaDireito(campo_permissao_usuario)
                              : QStringLiteral("false");
  // The column permitido exists in each mode, as the literal false outside mode 3, and a null
  // right counts as not held. Mode 3 drops the waiter filter so that another active user can
  // authorise; users without the right are still listed and are turned down on confirming.
  AbrirLista(QStringLiteral("select usu_001 as id_garcom, usu_002::varchar(30) as nome_gacom, usu_004 as senha,"
                            " coalesce(%1, false) as permitido"
                            " from usuarios where sit_001 = 4%2 order by usu_002, usu_001")
                 .arg(direito, modo_tela == ModoPermissao ? QString()
                                                          : QStringLiteral(" and coalesce(b_funcao_garcom, false)")),
             {}, {{QStringLiteral("nome_gacom"), QStringLiteral("Selecione o garçom"), QString()}});
  qrGarcom->First();
  RecusarListaVazia(QStringLiteral("Não foi encontrado nenhum garçom!"));

  lbSenha->setVisible(b_exige_senha_garcom);
  edSenha->setVisible(b_exige_senha_garcom);
  teclado->setVisible(b_exige_senha_garcom);
  // The hidden counts keep their initial "0", so modes 2 and 3 report no couvert and one person.
  if (modo_tela != ModoAbertura) {
    pnCouvert->hide();
    pnConsumacao->hide();
    setCaption(QStringLiteral("Informe o usuário"));
  }
  // A touch on a user moves on to the password.
  connect(cxGrid1, &QAbstractItemView::clicked, this, [this] {
    // Without a password field the focus stays on the list.
    if (edSenha->isVisible() && edSenha->isEnabled()) edSenha->setFocus();
  });
  for (QLineEdit* e : {edCouvertM, edCouvertF}) e->installEventFilter(this);
}

bool TfrmVendaTouchAbertura::SelecionarUsuario(int idUsuario) {
  // Locate moves only the query, so the grid has to be synchronised afterwards; a miss returns
  // before the grid is touched.
  if (!qrGarcom->Locate(QStringLiteral("id_garcom"), idUsuario)) return false;
  cxGrid1->syncToRecord();
  return true;
}

void TfrmVendaTouchAbertura::FormShow() { TfrmSelecaoGrade::FormShow(); }

// The selection waits for the event loop because the mouse press that gave the focus is handled
// after FocusIn and would clear it. The event is still passed on, so the field gets its normal
// focus handling.
bool TfrmVendaTouchAbertura::eventFilter(QObject* o, QEvent* e) {
  // Each count selects its text when it is entered, so a touch types over it.
  if (e->type() == QEvent::FocusIn && (o == edCouvertM || o == edCouvertF))
    QTimer::singleShot(0, static_cast<QLineEdit*>(o), &QLineEdit::selectAll);
  return TfrmSelecaoGrade::eventFilter(o, e);
}

bool TfrmVendaTouchAbertura::EnterConfirma(QWidget* foco) const {
  return foco == edSenha || TfrmSelecaoGrade::EnterConfirma(foco);
}

void TfrmVendaTouchAbertura::btConfirmaClick() {
  // Reset first, so every refusal below leaves the dialog open and unconfirmed.
  Tag = 0;
  int m = 0, f = 0;
  // One unreadable count discards both: "2" and "x" give 0 and 0, hence one person. With "2" and
  // "1" the sale gets three people.
  if (!lerContagem(edCouvertM->text(), m) || !lerContagem(edCouvertF->text(), f)) m = f = 0;
  qtd_couvert_m = m;
  qtd_couvert_f = f;
  qtd_pessoas = std::max(1, m + f);
  if (!TemLinhas()) return;
  // Only an opening can go without the password; the other two modes check it whatever the flag
  // says.
  if (b_exige_senha_garcom || modo_tela != ModoAbertura) {
    if (!seg::VerificaSenha(edSenha->text(), qrGarcom->FieldByName(QStringLiteral("senha")).AsString())) {
      // Drops the id of an earlier confirmation, so a failed password leaves no waiter behind.
      id_garcom = 0;
      ui::Aviso(QStringLiteral("Senha inválida!"));
      edSenha->clear();
      return;
    }
  }
  if (modo_tela == ModoAbertura && b_exige_couvert && m + f < 1) {
    ui::Aviso(QStringLiteral("Quantidade de couvert informada é inválida!"));
    return;
  }
  // Tested after the password, so the message about a missing right appears only to someone who
  // has identified himself.
  if (modo_tela == ModoPermissao && !qrGarcom->FieldByName(QStringLiteral("permitido")).AsBoolean()) {
    ui::Aviso(QStringLiteral("Usuário %1 não possui esta permissão!")
                  .arg(qrGarcom->FieldByName(QStringLiteral("nome_gacom")).AsString().trimmed()));
    return;
  }
  id_garcom = qrGarcom->FieldByName(QStringLiteral("id_garcom")).AsInteger();
  Tag = 1;
  Close();
}

void TfrmVendaTouchAbertura::btCancelaClick() {
  Tag = 0;
  Close();
}
