#include "admin/forms/TfrmConfirmacaoSenha.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/forms/IdentificacaoSenha.h"
#include "admin/Usuarios.h"
#include "platform/ui/Dialogs.h"
#include "shell/DireitosUsuario.h"
#include "shell/forms/FormFactory.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

bool ehTrue(const QString& campo) { return campo.toUpper() == QLatin1String("TRUE"); }

}  // namespace

TfrmConfirmacaoSenha::TfrmConfirmacaoSenha(QWidget* owner, const QString& campo)
    : TfrmConfirmacaoSenha(owner, ehTrue(campo) ? Modo::UsuarioAtual : Modo::Permissao, campo) {}

TfrmConfirmacaoSenha::TfrmConfirmacaoSenha(QWidget* owner, ModoLogin) : TfrmConfirmacaoSenha(owner, Modo::Login, QString()) {}

TfrmConfirmacaoSenha::TfrmConfirmacaoSenha(QWidget* owner, Modo modo, const QString& campo)
    : QDialog(owner),
      campo_permissao(campo),
      modo_(modo),
      // Only a column of the rights catalogue ever reaches the SQL text.
      coluna_(modo == Modo::Permissao ? direitos::ColunaDireito(campo) : QString()) {
  montar();
}

TfrmConfirmacaoSenha::~TfrmConfirmacaoSenha() = default;

void TfrmConfirmacaoSenha::montar() {
  setWindowTitle(QStringLiteral("Identifique-se para continuar"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedWidth(96);
  Image1->setStyleSheet(QStringLiteral("background-color: rgb(40, 40, 40);"));

  lbUsuario = new QLabel(QStringLiteral("Usuário"), this);
  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
  senha::MontarSenhaEBotoes(*this);

  auto* campos = new QVBoxLayout;
  campos->addWidget(lbUsuario);
  campos->addWidget(DBLookupComboBox1);
  campos->addWidget(lbSenha);
  campos->addWidget(edSenha);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btConfirma);
  botoes->addWidget(btCancela);
  campos->addLayout(botoes);
  auto* geral = new QHBoxLayout(this);
  geral->addWidget(Image1);
  geral->addLayout(campos);
  resize(420, 200);
}

int TfrmConfirmacaoSenha::ShowModal() {
  ExibirModal(*this);
  return Tag;
}

void TfrmConfirmacaoSenha::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored by the window system, not shown again
  fechado_ = false;
  FormShow();
}

void TfrmConfirmacaoSenha::FormShow() {
  qrUsuario.Close();
  qrUsuario.setConnection(&frmmenu().Conexao());
  // The administrator (id 1) is always listed: the installed database gives
  // him none of the role flags, and nobody could sign in otherwise.
  qrUsuario.SQL.setText(QStringLiteral(
      "select usu_001, usu_002, usu_003 from usuarios where sit_001 = 4 and "
      "(b_funcionario = true or b_funcao_garcom = true or b_funcao_vendedor = true or usu_001 = 1) "
      "order by usu_001"));
  qrUsuario.Open();
  DBLookupComboBox1->clear();
  for (qrUsuario.First(); !qrUsuario.Eof(); qrUsuario.Next())
    DBLookupComboBox1->addItem(qrUsuario.FieldByName(QStringLiteral("usu_002")).AsString(),
                               qrUsuario.FieldByName(QStringLiteral("usu_001")).AsInteger());
  DBLookupComboBox1->setCurrentIndex(-1);
  if (UsuarioAtual()) {
    setKeyValue(Projeto.iUsuario);
    edSenha->setFocus();
  } else {
    DBLookupComboBox1->setFocus();
  }
}

int TfrmConfirmacaoSenha::KeyValue() const {
  const QVariant v = DBLookupComboBox1->currentData();
  return v.isValid() ? v.toInt() : 0;
}

void TfrmConfirmacaoSenha::setKeyValue(int usuario) { DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(usuario)); }

void TfrmConfirmacaoSenha::keyPressEvent(QKeyEvent* event) {
  if (!senha::TeclaDoFormulario(*this, event)) QDialog::keyPressEvent(event);
}

void TfrmConfirmacaoSenha::FormKeyDown(int key, QWidget* foco) {
  if (key == Qt::Key_Escape) {
    btCancelaClick();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (foco == DBLookupComboBox1)
      edSenha->setFocus();
    else if (foco == edSenha)
      btConfirmaClick();
    else
      focusNextChild();
  }
}

void TfrmConfirmacaoSenha::reject() { btCancelaClick(); }

void TfrmConfirmacaoSenha::fechar() {
  fechado_ = true;
  QDialog::done(Tag == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmConfirmacaoSenha::recusar() {
  ui::Informacao(QStringLiteral("Usuário ou senha inválidos!"));
  DBLookupComboBox1->setFocus();
}

void TfrmConfirmacaoSenha::btConfirmaClick() {
  if (Login())
    confirmarLogin();
  else
    confirmarIdentificacao();
}

void TfrmConfirmacaoSenha::confirmarLogin() {
  const int usuario = KeyValue();
  const QVariant login =
      qrUsuario.Active() ? qrUsuario.Lookup(QStringLiteral("usu_001"), {QVariant(usuario)}, QStringLiteral("usu_003")) : QVariant();
  if (usuario == 0 || !CarregaPermissoesUsuario(usuario, login.toString(), edSenha->text())) {
    recusar();
    return;
  }
  id_usuario_retorno = usuario;
  Tag = 1;
  fechar();
}

void TfrmConfirmacaoSenha::confirmarIdentificacao() {
  const int usuario = KeyValue();
  // Third column: the right asked for, or the constant true when only the
  // signed-in user may confirm.
  const QString permissao = UsuarioAtual() ? QStringLiteral("true") : QStringLiteral("USU.") + coluna_;
  db::Query q(&frmmenu().Conexao());
  q.SQL.Add(QStringLiteral("SELECT USU.USU_001, USU.USU_002, ") + permissao + QStringLiteral(" AS PERMISSAO, USU.USU_004"));
  q.SQL.Add(QStringLiteral("FROM USUARIOS USU WHERE USU.USU_001 = :USUARIO AND USU.DAT_001_3 IS NULL"));
  if (UsuarioAtual()) q.SQL.Add(QStringLiteral("AND USU.USU_001 = :IDUSUARIO"));
  q.ParamByName(QStringLiteral("USUARIO")).setAsInteger(usuario);
  if (UsuarioAtual()) q.ParamByName(QStringLiteral("IDUSUARIO")).setAsInteger(Projeto.iUsuario);
  q.Open();
  if (q.IsEmpty() ||
      !ConfereSenhaUsuario(usuario, edSenha->text(), q.FieldByName(QStringLiteral("USU_004")).AsString())) {
    recusar();
    return;
  }
  if (q.FieldByName(QStringLiteral("PERMISSAO")).AsBoolean()) {
    id_usuario_retorno = q.FieldByName(QStringLiteral("USU_001")).AsInteger();
    Tag = 1;
    fechar();
    return;
  }
  id_usuario_retorno = 0;
  Tag = 0;
  ui::Aviso(QStringLiteral("Usuário %1 não permitido!").arg(q.FieldByName(QStringLiteral("USU_002")).AsString()));
}

void TfrmConfirmacaoSenha::btCancelaClick() {
  Tag = 0;
  fechar();
}
