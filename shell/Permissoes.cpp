/*
 * Answers whether the signed-in user may perform an action and, where he may not, lets another
 * user authorise it. The checks turn a right's name into a column through the catalogue, read it
 * from USUARIOS for Projeto.iUsuario and, in VerificaPermissao, fall back on an installed dialog
 * callback, leaving the authorising user in Projeto.iUsuarioRetornado. The second half is the memo
 * dialog behind SolicitarJustificativa: its buttons set Tag and close it, and ShowModal hands Tag
 * back as the result. Login must have filled Projeto before any right is asked.
 */
#include "shell/Permissoes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/DireitosUsuario.h"
#include "shell/forms/FormFactory.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/SqlHelpers.h"

// ----------------------------------------------------------------- rights

bool UsuarioAdministrador(int idUsuario, const QString& nome) {
  return idUsuario == 1 || nome.toUpper() == QLatin1String("ADMINISTRADOR");
}

namespace {

// The right of the signed-in user as stored (NULL and a missing row read as false).
bool direitoDoUsuario(const QString& coluna) {
  bool valor = false;
  // A column name cannot be bound as a parameter, so it is joined into the text. Callers must
  // therefore pass only what direitos::ColunaDireito returned, never a name from elsewhere.
  BuscarPermissao(valor, QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM USUARIOS WHERE USU_001 = :USU"),
                  ArrayDeVariant(Projeto.iUsuario));
  return valor;
}

// The holder is created on first use, so a dialog can be installed at any point of the start-up.
// It is an empty function until then.
DialogoIdentificacao& dialogoIdentificacao() {
  static DialogoIdentificacao d;
  return d;
}

// Shows the identification dialog for the right (or "true"): whether it was
// confirmed, and the identified user.
bool identificar(const QString& campo, int& idUsuario) {
  // Cleared before anything else, so the caller reads 0 when no dialog is installed.
  idUsuario = 0;
  const DialogoIdentificacao& dialogo = dialogoIdentificacao();
  // The test comes first because calling an empty std::function throws std::bad_function_call;
  // without a dialog the answer is simply false.
  return dialogo && dialogo(acoesMenuSessao().dono, campo, idUsuario);
}

}  // namespace

DialogoIdentificacao DefinirDialogoIdentificacao(DialogoIdentificacao dialogo) {
  // The old callback is moved out before the new one takes its place, so a caller can keep it and
  // put it back later.
  DialogoIdentificacao anterior = std::move(dialogoIdentificacao());
  dialogoIdentificacao() = std::move(dialogo);
  return anterior;
}

bool UsuarioTemDireito(const QString& campo) {
  // Resolved before the administrator test, so that an unknown name raises for every user and not
  // only for those without full rights.
  const QString coluna = direitos::ColunaDireito(campo);
  return UsuarioAdministrador(Projeto.iUsuario, Projeto.sUsuario) || direitoDoUsuario(coluna);
}

bool VerificaPermissao(const QString& campo) {
  if (UsuarioTemDireito(campo)) {
    Projeto.iUsuarioRetornado = Projeto.iUsuario;
    return true;
  }
  int identificado = 0;
  const bool permitido = identificar(direitos::ColunaDireito(campo), identificado);
  // Written on refusal too, so the id of an earlier authorisation does not survive. Read it right
  // after the check, since the next check overwrites it.
  Projeto.iUsuarioRetornado = identificado;
  return permitido;
}

bool PermiteReabrirMesaComanda() { return VerificaPermissao(QStringLiteral("b_reabrir_mesa_comanda")); }

bool PermiteRevogarComissao() { return VerificaPermissao(QStringLiteral("b_revogar_comissao")); }

// Reads the column directly instead of going through UsuarioTemDireito, so the administrator has
// no exemption here: with the column false he gets false.
bool PermiteLogoffPagar() { return direitoDoUsuario(direitos::ColunaDireito(QStringLiteral("b_logoff_pagar"))); }

bool IdentificarUsuario(const QString& campo, int& idUsuario) {
  return identificar(direitos::ColunaDireito(campo), idUsuario);
}

bool ConfirmarSenhaUsuarioAtual() {
  int identificado = 0;
  // The word "true" goes straight to the dialog because it is no right of the catalogue, and
  // ColunaDireito would raise on it.
  return identificar(QStringLiteral("true"), identificado);
}

void VerificaPermissaoAcesso(bool flag) {
  if (flag) return;
  ui::Aviso(QStringLiteral("Acesso negado para o usuário %1!").arg(Projeto.sUsuario));
  ui::Abort();
}

void SolicitarJustificativa(const QString& nomeJanela, const QString& titulo, const QString& corpoTitulo, int idMesa,
                            QString& texto) {
  // Emptied first, so a text the caller passed in does not come back as a justification after a
  // cancel.
  texto.clear();
  auto f = TfrmMemo::Criar_Justificativa(nomeJanela, titulo, corpoTitulo, idMesa, acoesMenuSessao().dono);
  if (f->ShowModal() == 1) texto = f->Memo1->toPlainText();
}

// ----------------------------------------------------------------- TfrmMemo

TfrmMemo::TfrmMemo(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Justificativa"));
  lbTitulo = new QLabel(QStringLiteral("Título"), PnlDados);
  edTitulo = new QLineEdit(PnlDados);
  edTitulo->setObjectName(QStringLiteral("edTitulo"));
  edTitulo->setReadOnly(true);
  edTitulo->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
  lbObs = new QLabel(QStringLiteral("Justificativa"), PnlDados);
  lbNumCaracteres = new QLabel(QStringLiteral("0 Caracter(es)"), PnlDados);
  lbNumCaracteres->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Memo1 = new QPlainTextEdit(PnlDados);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  // Mouse events of a scrolling text widget arrive at its viewport, not at the widget itself, so
  // the filter has to sit there for Memo1Click to run.
  Memo1->viewport()->installEventFilter(this);

  auto* dados = new QVBoxLayout(PnlDados);
  dados->addWidget(lbTitulo);
  dados->addWidget(edTitulo);
  auto* linhaObs = new QHBoxLayout;
  linhaObs->addWidget(lbObs);
  linhaObs->addStretch();
  linhaObs->addWidget(lbNumCaracteres);
  dados->addLayout(linhaObs);
  dados->addWidget(Memo1, 1);

  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  resize(480, 320);
}

std::unique_ptr<TfrmMemo> TfrmMemo::Criar_Justificativa(const QString& Nome_Janela, const QString& Titulo,
                                                        const QString& Corpo_Titulo, int pIdMesa, QWidget* owner) {
  // The constructor is private, which std::make_unique cannot reach, hence the plain new handed to
  // the pointer at once.
  std::unique_ptr<TfrmMemo> f(new TfrmMemo(owner));
  f->setCaption(Nome_Janela);
  f->lbTitulo->setText(Titulo);
  f->edTitulo->setText(Corpo_Titulo);
  f->lbObs->setText(QStringLiteral("Justificativa"));
  if (pIdMesa > 0) f->setTitulo(QStringLiteral("N° MESA: ") + QString::number(pIdMesa));
  return f;
}

std::unique_ptr<TfrmMemo> TfrmMemo::Criar_Historico(const QString& Nome_Janela, const QString& Titulo,
                                                    const QString& Corpo_Titulo, const QString& Historico,
                                                    QWidget* owner) {
  std::unique_ptr<TfrmMemo> f(new TfrmMemo(owner));
  f->setCaption(Nome_Janela);
  f->lbTitulo->setText(Titulo);
  f->edTitulo->setText(Corpo_Titulo);
  f->lbObs->setText(QStringLiteral("Histórico"));
  f->Memo1->setPlainText(Historico);
  f->Memo1->setReadOnly(true);
  return f;
}

int TfrmMemo::ShowModal() {
  ExibirModal(*this);
  return Tag;
}

void TfrmMemo::FormShow() {
  TfrmModelo::FormShow();
  Memo1->setFocus();
}

void TfrmMemo::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  // Both the main and the keypad key count, with focus reported as the memo or its viewport. Shift
  // is not tested, so Shift+Enter confirms as well.
  if ((control == Memo1 || control == Memo1->viewport()) && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
    // Enter confirms instead of breaking the line.
    Key = 0;
    btConfirmaClick();
  }
}

// Only observes the click: the result is the base class's, so the click still places the cursor.
bool TfrmMemo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonPress) Memo1Click();
  return TfrmModelo::eventFilter(watched, event);
}

void TfrmMemo::Memo1Click() {
  // Counts without the blanks at both ends, the same text the confirmation tests: "  abc " shows
  // 3.
  lbNumCaracteres->setText(QStringLiteral("%1 Caracter(es)").arg(Memo1->toPlainText().trimmed().length()));
}

void TfrmMemo::btConfirmaClick() {
  // Blanks alone count as empty. The dialog then stays open and Tag is left as it was.
  if (Memo1->toPlainText().trimmed().isEmpty()) {
    ui::Informacao(QStringLiteral("É necessário informar uma justificativa."));
    Memo1->setFocus();
    return;
  }
  // Set before closing, because ShowModal reads Tag as soon as the modal display ends.
  Tag = 1;
  Close();
}

void TfrmMemo::btCancelaClick() {
  Tag = 0;
  Close();
}

// Qt calls this for the Escape key; taking the cancel path makes sure Tag is 0.
void TfrmMemo::reject() { btCancelaClick(); }
