/*
 * Keeps the users and their rights: a list filtered by role and situation, and a record form whose
 * tick boxes are generated from the catalogue in direitos::DireitosUsuario().
 * TfrmModeloCadastroUsuario carries the common save: btSalvarClick checks the input with validar,
 * locks the table, asks recusaSobTrava, posts, lets depoisDeGravar finish and commits.
 * TfrmDetalheUsuario supplies those hooks, the controls and its three roles. The list opens the
 * record form by name, with 0 for a new user. In sit_001, 4 means active and 3 inactive.
 */
#include "catalog/Usuarios.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "admin/Usuarios.h"
#include "catalog/ApoioCadastros.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"
#include "platform/ui/Dialogs.h"
#include "shell/DireitosUsuario.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

using direitos::DireitoUsuario;
using direitos::Pagina;
using direitos::PadraoNovo;

// These names fill the role combo, where validar finds the chosen role by its text, and the list's
// role filter. The SQL in TfrmConsultaUsuarios spells the same words again, so a change here needs
// one there.
const QString kFuncionario = QStringLiteral("Funcionário");
const QString kGarcom = QStringLiteral("Garçom");
const QString kVendedor = QStringLiteral("Vendedor");

// The columns of the user's own data that the record form writes.
const QStringList kColunasUsuario = {
    QStringLiteral("usu_002"),   QStringLiteral("usu_003"),   QStringLiteral("usu_004"),   QStringLiteral("usu_005"),
    QStringLiteral("sit_001"),   QStringLiteral("usu_001_1"), QStringLiteral("usu_001_2"), QStringLiteral("usu_001_3"),
    QStringLiteral("dat_001_1"), QStringLiteral("dat_001_2"), QStringLiteral("dat_001_3"),
    QStringLiteral("perc_comissao_vendedor"), QStringLiteral("celular"),
};

// Every column the insert and the update write: the user's data and every
// right of the catalogue but b_imprime_caixa, which its own statement writes.
QStringList colunasGravadas() {
  // usu_001 is not in the list: DefinirColunasGravadas adds it to the insert itself, and the
  // update must not change it.
  QStringList colunas = kColunasUsuario;
  for (const DireitoUsuario& d : direitos::DireitosUsuario())
    if (d.Coluna() != QLatin1String("b_imprime_caixa")) colunas << d.Coluna();
  return colunas;
}

// Gives the tab caption of a page, which montarDireitos also uses as part of its group key, so two
// pages must not share a name. SemControle has no tab and yields an empty string.
QString paginaNome(Pagina p) {
  switch (p) {
    case Pagina::Mesa: return QStringLiteral("Mesa");
    case Pagina::Delivery: return QStringLiteral("Delivery");
    case Pagina::Balcao: return QStringLiteral("Balcão");
    case Pagina::PDV: return QStringLiteral("PDV");
    case Pagina::Caixa: return QStringLiteral("Caixa");
    case Pagina::Pedidos: return QStringLiteral("Pedidos");
    case Pagina::Menu: return QStringLiteral("Menu");
    case Pagina::Relatorios: return QStringLiteral("Relatórios");
    case Pagina::SemControle: break;
  }
  return QString();
}

}  // namespace

// ================================================================ shared

int ProximoCodigoUsuario() {
  // An empty table gives 1, a highest code of 12 gives 13. The number is only read, not reserved:
  // another session can get the same one until a row is inserted.
  auto q = AbrirConsulta(QStringLiteral("select coalesce(max(usu_001), 0) + 1 from usuarios"), {});
  return q->Fields(0).AsInteger();
}

// funcoes and flags run in parallel: the role at index i is stored in the boolean column flags[i],
// so both need the same length and order. papeisLimpos names the columns switched off before the
// chosen one is switched on; it may hold roles the combo does not offer.
TfrmModeloCadastroUsuario::TfrmModeloCadastroUsuario(QWidget* owner, const QStringList& funcoes,
                                                     const QStringList& flags, const QStringList& papeisLimpos)
    : TfrmModeloCadastroSimples(owner), funcoes_(funcoes), flags_(flags), papeisLimpos_(papeisLimpos) {}

// Builds the three statements from one column list. For usu_002 and usu_003 the insert gets
// "usu_002, usu_003" and ":usu_002, :usu_003", the update "usu_002 = :usu_002, usu_003 =
// :usu_003". Update and delete find the row by the code it had when read. A column left out of the
// list is shown but not saved.
void TfrmModeloCadastroUsuario::DefinirColunasGravadas(const QStringList& colunas) {
  QStringList valores, atribuicoes;
  for (const QString& c : colunas) {
    valores << QLatin1Char(':') + c;
    atribuicoes << c + QStringLiteral(" = :") + c;
  }
  // The code is computed again inside the insert, under the table lock of btSalvarClick, so the
  // one shown while editing may differ from the one stored; "returning *" hands the stored row
  // back.
  qrCadastro->InsertSQL =
      QStringLiteral("insert into usuarios (usu_001, %1) values ((select coalesce(max(usu_001), 0) + 1 from usuarios),"
                     " %2) returning *")
          .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
  qrCadastro->ModifySQL = QStringLiteral("update usuarios set %1 where usu_001 = :OLD_usu_001 returning *")
                              .arg(atribuicoes.join(QStringLiteral(", ")));
  qrCadastro->DeleteSQL = QStringLiteral("delete from usuarios where usu_001 = :OLD_usu_001");
}

// A provisional code for display; the insert statement works out the final one.
void TfrmModeloCadastroUsuario::qrCadastroNewRecord() {
  qrCadastro->FieldByName(QStringLiteral("usu_001")).setAsInteger(ProximoCodigoUsuario());
}

// Puts the current row in edit state if it is only being browsed, then rebuilds the role combo
// from the row's flags. It also serves a new record, which is already in insert state and skips
// the Edit call.
void TfrmModeloCadastroUsuario::btEditarClick() {
  if (qrCadastro->Active() && qrCadastro->State() == db::DataSetState::Browse && !qrCadastro->IsEmpty())
    qrCadastro->Edit();
  if (!qrCadastro->Active()) return;
  if (emEdicao() && !ckAtivo->isChecked()) qrCadastro->FieldByName(QStringLiteral("sit_001")).setAsInteger(4);
  // Cleared first because this runs again on later clicks, and the roles would otherwise be listed
  // twice.
  cbFuncoes->clear();
  cbFuncoes->addItems(funcoes_);
  cbFuncoes->setCurrentIndex(-1);
  // Without a row there are no flags to read, so the combo stays filled but unselected.
  if (qrCadastro->IsEmpty() && qrCadastro->State() != db::DataSetState::Insert) return;
  // The first flag that is on wins, in list order: with b_funcao_garcom and b_funcao_vendedor both
  // on, the loop stops at index 1, Garçom. With none on, the combo stays unselected and validar
  // leaves the flags alone.
  for (int i = 0; i < flags_.size(); ++i)
    if (qrCadastro->FieldByName(flags_[i]).AsBoolean()) {
      cbFuncoes->setCurrentIndex(i);
      break;
    }
  passoEdicao();
}

void TfrmModeloCadastroUsuario::btNovoClick() {
  if (!btNovo->isEnabled()) return;
  // Append needs an open dataset, and btExcluirClick may have closed it.
  if (!qrCadastro->Active()) qrCadastro->Open();
  qrCadastro->Append();
  qrCadastro->FieldByName(QStringLiteral("sit_001")).setAsInteger(4);
  edNome->setFocus();
}

void TfrmModeloCadastroUsuario::validar() {
  // The role chosen: its flag on, the other role flags off; none chosen: as they are.
  const int escolhido = funcoes_.indexOf(cbFuncoes->currentText());
  if (escolhido >= 0) {
    // Clearing comes before setting, since the chosen flag is among those cleared. Choosing Garçom
    // turns off all five role columns of TfrmDetalheUsuario, b_guia and b_funcao_entregador
    // included, and then turns b_funcao_garcom back on.
    for (const QString& papel : papeisLimpos_) qrCadastro->FieldByName(papel).setAsBoolean(false);
    qrCadastro->FieldByName(flags_[escolhido]).setAsBoolean(true);
  }
  // Only user 1 may bear this name. Case and outer spaces do not matter: " Administrador " is
  // refused for user 7.
  if (qrCadastro->FieldByName(QStringLiteral("usu_001")).AsInteger() != 1 &&
      qrCadastro->FieldByName(QStringLiteral("usu_002")).AsString().trimmed().toUpper() == QLatin1String("ADMINISTRADOR")) {
    ui::Informacao(QStringLiteral("O nome ADMINISTRADOR é reservado ao administrador do sistema!"));
    edNome->setFocus();
    ui::Abort();
  }
  verificar();
  if (!ckAtivo->isChecked()) qrCadastro->FieldByName(QStringLiteral("sit_001")).setAsInteger(3);
}

// Catches a post that does not come from btSalvarClick. When it does, validado_ is already set and
// the checks are not run a second time, which would also hash a typed password again.
void TfrmModeloCadastroUsuario::qrCadastroBeforePost() {
  // In place of the base form's required-field message: the data layer still
  // refuses the required fields left empty.
  if (!validado_) validar();
}

// Saves in a fixed order: controls into the row, checks, lock, refusal under the lock, post,
// follow-up statement, commit. Outside insert or edit state it does nothing. A failed check leaves
// through ui::Abort, with the record still being edited.
void TfrmModeloCadastroUsuario::btSalvarClick() {
  if (!emEdicao()) return;
  // Has to precede validar, which reads the fields and not the controls.
  dsCadastro->UpdateRecord();
  jvdsCadastro->UpdateRecord();
  prepararGravacao();
  validar();  // the messages come before any lock is taken
  validado_ = true;
  // Resets the mark on every way out, an exception from Post included, so that the next save is
  // checked afresh.
  const auto fim = qScopeGuard([this] { validado_ = false; });
  QString recusa;
  {
    db::Connection& c = frmmenu().Conexao();
    db::TransactionScope tx(c);
    // Taken before both the refusal check and the insert's max + 1, so that two sessions saving at
    // once cannot settle on the same login or code.
    BloquearTabelaChave(c, QStringLiteral("usuarios"), 0);
    recusa = recusaSobTrava();
    if (recusa.isEmpty()) {
      qrCadastro->Post();
      // Still before the commit, and after Post, because it needs the code of the written row.
      depoisDeGravar();
      tx.commit();
    }
  }
  // Told only here, after the block above has ended without a commit, so the lock is not held
  // while the user reads the message.
  if (!recusa.isEmpty()) {
    ui::Informacao(recusa);
    ui::Abort();
  }
  // After an insert the query's parameter has to name the new code, or Refresh would look for
  // another row. The refresh also picks up what depoisDeGravar wrote with its own statement.
  qrCadastro->ParamByName(QStringLiteral("id_usuario")).setValue(qrCadastro->FieldByName(QStringLiteral("usu_001")).Value());
  qrCadastro->Refresh();
}

// Hands over a statement that marks the user inactive instead of removing the row. The dataset is
// closed only when the call reports success, so a refusal leaves the record on screen.
void TfrmModeloCadastroUsuario::btExcluirClick() {
  if (!btExcluir->isEnabled()) return;
  if (ExcluirRegistroInativando(QStringLiteral("update usuarios set sit_001 = 3 where usu_001 = :codigo"),
                                {qrCadastro->FieldByName(QStringLiteral("usu_001")).Value()}))
    qrCadastro->Close();
}

// ================================================================ TfrmDetalheUsuario

TfrmDetalheUsuario::TfrmDetalheUsuario(QWidget* owner, int id_usuario)
    : TfrmModeloCadastroUsuario(owner, {kFuncionario, kGarcom, kVendedor},
                                {QStringLiteral("b_funcionario"), QStringLiteral("b_funcao_garcom"),
                                 QStringLiteral("b_funcao_vendedor")},
                                {QStringLiteral("b_funcionario"), QStringLiteral("b_funcao_garcom"),
                                 QStringLiteral("b_funcao_vendedor"), QStringLiteral("b_guia"),
                                 QStringLiteral("b_funcao_entregador")}) {
  // Identification comes before any control is built. A refusal throws out of the constructor, so
  // no form exists; btAbrirRegistroClick of the list catches that.
  int identificado = 0;
  if (!IdentificarUsuario(QStringLiteral("b_acesso_usuarios"), identificado)) ui::Abort();

  setCaption(QStringLiteral("Cadastro de Usuários"));
  setTitulo(QStringLiteral("Cadastro de Usuário"));
  resize(860, 600);
  btSalvar->setText(QStringLiteral("Salvar"));
  btCopiarPermissoes = adicionarBotao(QStringLiteral("Copiar Permissões"), [this] { btCopiarPermissoesClick(); });

  qrCadastro->SQL.setText(QStringLiteral("select * from usuarios where usu_001 = :id_usuario"));
  // The select reads every column, but only these are written back; b_imprime_caixa is left to
  // depoisDeGravar.
  DefinirColunasGravadas(colunasGravadas());
  DefinirCampo(QStringLiteral("usu_001"), QStringLiteral("ID"), false, QString(), true);
  DefinirCampo(QStringLiteral("usu_002"), QStringLiteral("Nome"));
  DefinirCampo(QStringLiteral("usu_003"), QStringLiteral("Login"));
  DefinirCampo(QStringLiteral("perc_comissao_vendedor"), QStringLiteral("Comissão vendedor"), false,
               QStringLiteral("0.00%"));

  pgcUsuario = new QTabWidget(PnlDados);
  gradeDados->addWidget(pgcUsuario, 0, 0);
  auto* basicos = new QWidget;
  pgcUsuario->addTab(basicos, QStringLiteral("Detalhes Básicos"));
  {
    auto* v = new QVBoxLayout(basicos);
    auto* grupo = new QGroupBox(QStringLiteral("Cadastro"));
    v->addWidget(grupo);
    v->addStretch();
    auto* g = new QGridLayout(grupo);
    auto rotulo = [g](const QString& texto, int linha) { g->addWidget(new QLabel(texto), linha, 0); };
    auto editar = [this](const char* campo) {
      auto* e = new dbui::DBEdit;
      e->setDataField(QLatin1String(campo));
      e->setDataSource(dsCadastro);
      return e;
    };
    rotulo(QStringLiteral("ID"), 0);
    g->addWidget(edCodigo = editar("usu_001"), 0, 1);
    rotulo(QStringLiteral("Nome"), 1);
    g->addWidget(edNome = editar("usu_002"), 1, 1);
    edNome->setValidator(ValidadorMaiusculas(edNome));
    rotulo(QStringLiteral("Login"), 2);
    g->addWidget(edLogin = editar("usu_003"), 2, 1);
    rotulo(QStringLiteral("Senha"), 3);
    // A plain line edit, not bound to dsCadastro: usu_004 holds a hash, which verificar computes
    // from this text. Left empty, it keeps the stored password.
    edSenha = new QLineEdit;
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setPlaceholderText(QStringLiteral("(sem alteração)"));
    g->addWidget(edSenha, 3, 1);
    rotulo(QStringLiteral("Comissão vendedor"), 4);
    g->addWidget(edComissao = editar("perc_comissao_vendedor"), 4, 1);
    rotulo(QStringLiteral("Celular"), 5);
    g->addWidget(edCelular = editar("celular"), 5, 1);
    rotulo(QStringLiteral("Funções"), 6);
    cbFuncoes = new QComboBox;
    cbFuncoes->setObjectName(QStringLiteral("cbFuncoes"));
    g->addWidget(cbFuncoes, 6, 1);
    ckAtivo = new dbui::DBCheckBox(QStringLiteral("Ativo"));
    // Ticked stands for 4 and unticked for 3, the same two values the list filters on.
    ckAtivo->setValues(4, 3);
    ckAtivo->setDataField(QStringLiteral("sit_001"));
    ckAtivo->setDataSource(dsCadastro);
    g->addWidget(ckAtivo, 7, 1);
  }
  pgcModulos = new QTabWidget;
  pgcUsuario->addTab(pgcModulos, QStringLiteral("Módulos"));
  montarDireitos();

  Create(QStringLiteral("id_usuario"), QStringLiteral("sit_001"), id_usuario, true, true, true, QString(), 0, true);
  // Both tests matter: an id of 0 alone does not prove that Create has started a new row to write
  // to.
  if (id_usuario == 0 && qrCadastro->State() == db::DataSetState::Insert) {
    // A new user from the list: every right, then the standard set again,
    // and the three special rights off.
    for (int i = 0; i < qrCadastro->FieldCount(); ++i)
      if (qrCadastro->Fields(i).DataType() == db::FieldType::Boolean) qrCadastro->Fields(i).setAsBoolean(true);
    // Has to follow the loop, which would overwrite it. Rights whose standard is Vazio therefore
    // stay on here, whereas after qrCadastroNewRecord alone they are still empty.
    aplicarPadraoNovo();
    for (const char* c : {"b_permissao_especial_comanda", "b_valor_unit_pdv", "b_altera_qtd_pdv"})
      qrCadastro->FieldByName(QLatin1String(c)).setAsBoolean(false);
  }
  // Brings the copy button in line with the state that Create left behind.
  dsCadastroStateChange();
}

// Creates pages and groups on first use, in catalogue order. The map entries are held by
// reference, so assigning to pagina or grade also fills the map, and the next right of the same
// group finds the widget there.
void TfrmDetalheUsuario::montarDireitos() {
  // One page per page of the catalogue, a group box per group of a page.
  QMap<Pagina, QWidget*> paginas;
  QMap<QString, QGridLayout*> grupos;  // page + group
  QMap<QGridLayout*, int> linhas;
  for (const DireitoUsuario& d : direitos::DireitosUsuario()) {
    // A right without a page or caption gets no tick box, and ckDireito returns null for it.
    if (d.pagina == Pagina::SemControle || !d.legenda) continue;
    QWidget*& pagina = paginas[d.pagina];
    if (!pagina) {
      pagina = new QWidget;
      new QVBoxLayout(pagina);
      if (d.pagina == Pagina::Relatorios)
        pgcUsuario->addTab(pagina, paginaNome(d.pagina));
      else
        pgcModulos->addTab(pagina, paginaNome(d.pagina));
    }
    const QString grupoNome = d.grupo ? QString::fromUtf8(d.grupo) : QString();
    // The page name is part of the key, so groups of the same name on two pages get separate
    // boxes.
    QGridLayout*& grade = grupos[paginaNome(d.pagina) + QLatin1Char('|') + grupoNome];
    if (!grade) {
      auto* caixa = new QGroupBox(grupoNome.isEmpty() ? QStringLiteral("Sistema") : grupoNome);
      grade = new QGridLayout(caixa);
      static_cast<QVBoxLayout*>(pagina->layout())->addWidget(caixa);
    }
    auto* ck = new dbui::DBCheckBox(d.Legenda());
    ck->setObjectName(d.Coluna());
    ck->setDataField(d.Coluna());
    ck->setDataSource(dsCadastro);
    ck->setVisible(d.visivel);
    ckDireitos.insert(d.Coluna().toLower(), ck);
    // A hidden right keeps its bound tick box, reachable through ckDireito, but takes no cell and
    // so leaves no gap in the grid.
    if (!d.visivel) continue;
    const int n = linhas[grade]++;
    // Cells fill row by row. The fifth right of a group has n = 4: with three per row it lands in
    // row 1, column 1, with two per row in row 2, column 0. A group's counter starts at 0 on its
    // first use.
    const int colunasPorLinha = d.pagina == Pagina::Relatorios ? 3 : 2;
    grade->addWidget(ck, n / colunasPorLinha, n % colunasPorLinha);
  }
  // Added after all group boxes, so the spare height falls below them.
  for (QWidget* p : paginas) static_cast<QVBoxLayout*>(p->layout())->addStretch();
}

// Case does not matter, since montarDireitos stores the keys in lower case too. An unknown column
// gives null.
dbui::DBCheckBox* TfrmDetalheUsuario::ckDireito(const QString& coluna) const { return ckDireitos.value(coluna.toLower()); }

void TfrmDetalheUsuario::aplicarPadraoNovo() {
  // The standard set names only the columns it sets; the others keep their value.
  for (const DireitoUsuario& d : direitos::DireitosUsuario())
    if (d.novo != PadraoNovo::Vazio)
      qrCadastro->FieldByName(d.Coluna()).setAsBoolean(d.novo == PadraoNovo::Verdadeiro);
}

// Opens on the first tab and goes straight to editing: btEditarClick puts an existing row in edit
// state and loads the role combo, which nothing else fills.
void TfrmDetalheUsuario::FormShow() {
  TfrmModeloCadastroUsuario::FormShow();
  pgcUsuario->setCurrentIndex(0);
  btEditarClick();
}

void TfrmDetalheUsuario::dsCadastroStateChange() {
  TfrmModeloCadastroUsuario::dsCadastroStateChange();
  // The test covers a state change that arrives while the button is still null.
  if (btCopiarPermissoes) btCopiarPermissoes->setEnabled(emEdicao());
}

void TfrmDetalheUsuario::qrCadastroNewRecord() {
  // Every column empty but the code and the standard set.
  TfrmModeloCadastroUsuario::qrCadastroNewRecord();
  aplicarPadraoNovo();
}

// Checks what this form requires beyond the common rules: a password and a login. Each refusal
// shows its message, puts the focus on the field and aborts the save.
void TfrmDetalheUsuario::verificar() {
  db::Field& senha = qrCadastro->FieldByName(QStringLiteral("usu_004"));
  // A typed password is stored as its hash; an untouched field keeps the stored value.
  if (!edSenha->text().isEmpty()) senha.setAsString(seg::HashSenha(edSenha->text()));
  // Tested after the typed text has been taken over, so this mainly meets a new user saved without
  // a password; an existing one passes on the stored hash.
  if (senha.IsNull() || senha.AsString().isEmpty()) {
    ui::Informacao(QStringLiteral("O campo senha deve ser preenchido!"));
    edSenha->setFocus();
    ui::Abort();
  }
  if (qrCadastro->FieldByName(QStringLiteral("usu_003")).AsString().trimmed().isEmpty()) {
    ui::Informacao(QStringLiteral("O campo login deve ser preenchido!"));
    edLogin->setFocus();
    ui::Abort();
  }
}

// Returns the reason to refuse the save, or an empty string to let it go on. It shows nothing
// itself, because btSalvarClick still holds the lock. While editing user 7 the row with usu_001 =
// 7 is left out; for a new user every row counts, since the code in the field is only provisional.
QString TfrmDetalheUsuario::recusaSobTrava() {
  // Logins are unique without regard to letter case, whatever the row's situation.
  const bool editando = qrCadastro->State() == db::DataSetState::Edit;
  auto q = AbrirConsulta(
      QStringLiteral("select 1 from usuarios where upper(usu_003) = upper(:login) and (not :editando or usu_001 <> :proprio)"),
      {qrCadastro->FieldByName(QStringLiteral("usu_003")).AsString().trimmed(), editando,
       qrCadastro->FieldByName(QStringLiteral("usu_001")).AsInteger()});
  if (q->IsEmpty()) return QString();
  edLogin->setFocus();
  return QStringLiteral("Já existe usuário com o login informado!");
}

// Empties the password box so that the next save does not hash the old text again, then writes the
// one right that the main statements leave out. It takes the value from the tick box, so the
// catalogue must give b_imprime_caixa a page and a caption.
void TfrmDetalheUsuario::depoisDeGravar() {
  edSenha->clear();
  ExecutarSQLParametros(QStringLiteral("UPDATE USUARIOS SET B_IMPRIME_CAIXA = :FLAG WHERE USU_001 = :COD"),
                        QVariantList{ckDireito(QStringLiteral("b_imprime_caixa"))->isChecked(),
                                     qrCadastro->FieldByName(QStringLiteral("usu_001")).AsInteger()});
}

// Copies another user's rights into the row being edited; they reach the table only with the next
// save. The search offers active users other than this one.
void TfrmDetalheUsuario::btCopiarPermissoesClick() {
  if (!emEdicao()) return;
  TfrmBuscaRegistro busca(this, QStringLiteral("select usu_001, usu_002, usu_003 from usuarios "), {0, 1, 2},
                          {QStringLiteral("Código"), QStringLiteral("Usuário"), QStringLiteral("Login")}, 0, 1,
                          QStringLiteral("sit_001=4 and usu_001<>%1")
                              .arg(qrCadastro->FieldByName(QStringLiteral("usu_001")).AsInteger()),
                          0, 0);
  ExibirModal(busca);
  // Going on takes both a confirmed search and a value; closing the search form changes nothing.
  if (busca.Tag != 1 || !busca.valor_retorno.isValid() || busca.valor_retorno.isNull()) return;
  auto origem = AbrirConsulta(QStringLiteral("select * from usuarios where usu_001 = :usuario"),
                                      {busca.valor_retorno.toInt()});
  if (origem->IsEmpty()) return;
  if (!ui::Pergunta(QStringLiteral("Deseja copiar as permissões do usuário %1?")
                        .arg(origem->FieldByName(QStringLiteral("usu_002")).AsString())))
    return;
  // Every boolean column of the other user that this row has too (role flags
  // included: the role combo decides them again at the save).
  for (int i = 0; i < origem->FieldCount(); ++i) {
    const db::Field& f = origem->Fields(i);
    if (f.DataType() != db::FieldType::Boolean) continue;
    // A column that this row's query lacks is skipped. The value is copied as it is, so an empty
    // right arrives empty.
    if (db::Field* destino = qrCadastro->FindField(f.FieldName())) destino->setValue(f.Value());
  }
}

// ================================================================ the lists

TfrmConsultaUsuariosBase::TfrmConsultaUsuariosBase(QWidget* owner, const QString& sql, const QVector<int>& visiveis,
                                                   const QVector<int>& filtros, const QStringList& legendas,
                                                   const QString& filtroFixo, const QVector<Funcao>& funcoes,
                                                   const QString& formularioCadastro)
    : TfrmModeloConsultaTabelaUnica(owner, sql, visiveis, filtros, legendas, 1, filtroFixo, 0, 0),
      formularioCadastro_(formularioCadastro),
      funcoes_(funcoes) {
  btInativar = adicionarBotao(QStringLiteral("Inativar"), [this] { btInativarClick(); });
  ckMostrarInativos = adicionarOpcaoBusca(QStringLiteral("Mostrar INATIVOS"));
  cmbFuncao = new QComboBox(PnlTopoInfo);
  cmbFuncao->setObjectName(QStringLiteral("cmbFuncao"));
  for (const Funcao& f : funcoes_) cmbFuncao->addItem(f.nome);
  cmbFuncao->setCurrentIndex(0);
  // The filter combo is placed only if the top panel has a grid layout; it exists either way,
  // because btPesquisarClick reads it.
  if (auto* topo = qobject_cast<QGridLayout*>(PnlTopoInfo->layout())) {
    topo->addWidget(new QLabel(QStringLiteral("Função:"), PnlTopoInfo), 0, 3);
    topo->addWidget(cmbFuncao, 1, 3);
  }
  FAtivoInativo = QStringLiteral(" AND sit_001 in (4)");
  // An empty role list gives an empty filter, as value() returns a default entry for a missing
  // index.
  FOutrosFiltros = funcoes_.value(0).filtro;
}

// Searches at once, so the list opens filled, and leaves the cursor in the search box.
void TfrmConsultaUsuariosBase::FormShow() {
  TfrmModeloConsulta::FormShow();
  btPesquisarClick();
  edBusca->setFocus();
}

// Turns the two controls into SQL fragments for the base search. For Garçom without inactive users
// they are " and sit_001 in (4)" and " and (b_funcao_garcom = True) order by usu_001".
void TfrmConsultaUsuariosBase::btPesquisarClick() {
  FAtivoInativo = ckMostrarInativos->isChecked() ? QStringLiteral(" and sit_001 in (3,4)")
                                                 : QStringLiteral(" and sit_001 in (4)");
  // The ordering has to close this text: a condition added after it would break the statement.
  FOutrosFiltros = funcoes_.value(cmbFuncao->currentIndex()).filtro + QStringLiteral(" order by usu_001");
  TfrmModeloConsultaTabelaUnica::btPesquisarClick();
}

void TfrmConsultaUsuariosBase::btNovoClick() { AbrirCadastro(formularioCadastro_, 0); }

// Sets the situation to 3 and keeps the row, so the user can still be found with the option for
// inactive ones.
void TfrmConsultaUsuariosBase::btInativarClick() {
  if (!TemRegistros()) return;
  if (qrConsulta->FieldByName(QStringLiteral("usu_002")).AsString() == QLatin1String("administrador")) {
    ui::Aviso(QStringLiteral("Função bloqueada para o administrador!"));
    return;
  }
  ExecutarSQLParametros(QStringLiteral("update usuarios set sit_001 = 3 where usu_001 = :codigo"),
                        QVariantList{qrConsulta->FieldByName(QStringLiteral("usu_001")).AsInteger()});
  // Searches again, so the user drops out of the list unless inactive ones are shown.
  btPesquisarClick();
}

// The query yields ten columns: the first six are shown and the first four can be searched.
// sit_001 and the three role flags stay hidden but must remain in the inner select, because the
// filters refer to them from outside it.
TfrmConsultaUsuarios::TfrmConsultaUsuarios(QWidget* owner)
    : TfrmConsultaUsuariosBase(
          owner,
          // A derived table, so the texts of situation and role are searched like columns.
          QStringLiteral("select * from (select usu_001, usu_002, usu_003,"
                         " cast(fn_situacoes(sit_001) as varchar(100)) as status,"
                         " cast(case when b_funcao_garcom then 'Garçom' when b_funcao_vendedor then 'Vendedor'"
                         " else 'Funcionário' end as varchar(15)) as funcoes, celular, sit_001, b_funcao_garcom,"
                         " b_funcao_vendedor, b_funcionario from usuarios) usuarios"),
          {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3},
          {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Login"), QStringLiteral("Status "),
           QStringLiteral("Função"), QStringLiteral("Celular")},
          QString(),
          {{QStringLiteral("Todos"),
            QStringLiteral(" and ((b_funcao_garcom = True) or (b_funcao_vendedor = True) or (b_funcionario = True))")},
           {kFuncionario, QStringLiteral(" and (b_funcionario = True)")},
           {kGarcom, QStringLiteral(" and (b_funcao_garcom = True)")},
           {kVendedor, QStringLiteral(" and (b_funcao_vendedor = True)")}},
          QStringLiteral("TfrmDetalheUsuario")) {
  setCaption(QStringLiteral("Usuários"));
}

// Opens the selected user for editing.
void TfrmConsultaUsuarios::btAbrirRegistroClick() {
  try {
    if (TemRegistros()) {
      if (qrConsulta->FieldByName(QStringLiteral("usu_002")).AsString() == QLatin1String("administrador")) {
        ExibirMensagemInforma(QStringLiteral("Não é permitido alteração deste usuário."));
      } else {
        auto f =
            CriarFormulario(formularioCadastro_, this, {qrConsulta->FieldByName(QStringLiteral("usu_001")).AsInteger()});
        ExibirModal(*f);
      }
    }
  } catch (const ui::AbortException&) {
    // identification refused: no form, the list is read again all the same
  }
  // Runs after every outcome, also with no row or a refused identification. The rights are
  // reloaded because the record just saved may belong to the user of this session.
  Atualizar();
  RecarregaPermissoesUsuario();
}
