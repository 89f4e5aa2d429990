/*
 * Gives record forms the whole cycle of one record: open by key, insert, edit, save, delete or
 * inactivate. A derived form supplies the SQL, field rules and hooks, then calls Create, which
 * binds the key, opens the query and starts a new record for key 0. Query events drive the rest:
 * opening applies the field rules, a new record gets a proposed code, posting checks required
 * fields, and state changes switch buttons and controls. Saving a record that still has its
 * proposed code takes the number again under a lock.
 */
#include "shell/forms/TfrmModeloCadastroSimples.h"

#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

TfrmModeloCadastroSimples::TfrmModeloCadastroSimples(QWidget* owner) : TfrmModelo(owner) {
  btNovo = adicionarBotao(QStringLiteral("Novo"), [this] { btNovoClick(); });
  btEditar = adicionarBotao(QStringLiteral("Editar"), [this] { btEditarClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  btSalvar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btSalvarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  qrCadastro = std::make_shared<db::Query>(&frmmenu().Conexao());
  // The code set here is only a proposal, made without holding the lock until the save. It is
  // remembered so that gravarRegistro can tell whether the user replaced it. The form's own hook
  // runs afterwards and may rely on the code being filled.
  qrCadastro->OnNewRecord = [this](db::DataSet&) {
    if (!codigo_.tabela.isEmpty()) {
      codigoProposto_ = ProximoCodigo(codigo_.tabela, codigo_.campoId, chaveCodigo(), campoChaveCodigo());
      qrCadastro->FieldByName(codigo_.campoId).setValue(codigoProposto_);
    }
    qrCadastroNewRecord();
  };
  // The mark skips the checks for one post only, the one gravarRegistro has already checked, and
  // is cleared as soon as it is used.
  qrCadastro->BeforePost = [this](db::DataSet&) {
    if (verificado_) {
      verificado_ = false;  // already checked, outside the code lock
      return;
    }
    qrCadastroBeforePost();
  };
  // The rules are applied at each opening, before the form's hook, so the hook can still change
  // what they set.
  qrCadastro->AfterOpen = [this](db::DataSet&) {
    aplicarCampos();
    qrCadastroAfterOpen();
  };

  dsCadastro = new dbui::DataSource(qrCadastro, this);
  dsCadastro->setAutoEdit(false);
  jvdsCadastro = new dbui::DataSource(qrCadastro, this);
  jvdsCadastro->setAutoEdit(false);
  // Both data sources share the query, so listening to one of them is enough to follow its state.
  dsCadastro->OnStateChange = [this](dbui::DataSource&) { dsCadastroStateChange(); };

  gradeDados = new QGridLayout(PnlDados);
  gradeDados->setContentsMargins(10, 8, 10, 8);
  gradeDados->setHorizontalSpacing(10);
  gradeDados->setVerticalSpacing(6);
  ValidaBotoes();
}

TfrmModeloCadastroSimples::~TfrmModeloCadastroSimples() = default;

// Puts label and control into a box of their own, so that they take a single grid cell and stay
// together. The buddy link lets a shortcut in the label move the focus to the control; with an
// empty text no label is created.
void ColocarComRotulo(QGridLayout* grade, QWidget* controle, const QString& rotulo, int linha, int coluna, int colunas) {
  auto* caixa = new QWidget(grade->parentWidget());
  auto* v = new QVBoxLayout(caixa);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);
  if (!rotulo.isEmpty()) {
    auto* l = new QLabel(rotulo, caixa);
    l->setBuddy(controle);
    v->addWidget(l);
  }
  v->addWidget(controle);
  grade->addWidget(caixa, linha, coluna, 1, colunas, Qt::AlignTop);
}

void TfrmModeloCadastroSimples::colocarCampo(QWidget* controle, const QString& rotulo, int linha, int coluna,
                                             int colunas) {
  ColocarComRotulo(gradeDados, controle, rotulo, linha, coluna, colunas);
}

// May be called before or after opening: an open query gets the rules at once, a closed one when
// it opens.
void TfrmModeloCadastroSimples::DefinirCampo(const QString& nome, const QString& rotulo, bool obrigatorio,
                                             const QString& formato, bool somenteLeitura) {
  campos_.push_back({nome, rotulo, formato, obrigatorio, somenteLeitura});
  if (qrCadastro->Active()) aplicarCampos();
}

void TfrmModeloCadastroSimples::DefinirCodigoAutomatico(const QString& tabela, const QString& campoId,
                                                        const QString& campoEmpresa) {
  codigo_ = {tabela, campoId, campoEmpresa};
}

// A table without a company column numbers over all its rows: the key is a
// constant compared with itself, and every terminal takes the same lock.
int TfrmModeloCadastroSimples::chaveCodigo() const { return codigo_.campoEmpresa.isEmpty() ? 0 : Projeto.iEmp; }

QString TfrmModeloCadastroSimples::campoChaveCodigo() const {
  return codigo_.campoEmpresa.isEmpty() ? QStringLiteral("0") : codigo_.campoEmpresa;
}

// Names the query does not have are skipped. An empty label or format leaves the field's own, but
// Required and ReadOnly are overwritten either way.
void TfrmModeloCadastroSimples::aplicarCampos() {
  for (const auto& d : campos_) {
    db::Field* f = qrCadastro->FindField(d.nome);
    if (!f) continue;
    if (!d.rotulo.isEmpty()) f->DisplayLabel = d.rotulo;
    f->Required = d.obrigatorio;
    f->ReadOnly = d.somenteLeitura;
    if (!d.formato.isEmpty()) f->DisplayFormat = d.formato;
  }
}

// The SQL must already be set, with parameters named like the key fields, because btSalvarClick
// uses the same name for both. It also needs an id_empresa parameter unless semIdEmpresa is true.
void TfrmModeloCadastroSimples::Create(const QString& nome_campo_chave, const QString& nome_campo_status,
                                       int id_tabela, bool permite_novo_, bool permite_editar_,
                                       bool permite_excluir_, const QString& nome_campo_chave2, int id_tabela2,
                                       bool semIdEmpresa) {
  qrCadastro->ParamByName(nome_campo_chave).setAsInteger(id_tabela);
  if (!nome_campo_chave2.isEmpty()) qrCadastro->ParamByName(nome_campo_chave2).setAsInteger(id_tabela2);
  if (!semIdEmpresa) qrCadastro->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrCadastro->Open();

  campo_chave = nome_campo_chave;
  campo_chave2 = nome_campo_chave2;
  campo_status = nome_campo_status;
  permite_novo = permite_novo_;
  permite_editar = permite_editar_;
  permite_excluir = permite_excluir_;
  btNovo->setVisible(permite_novo);
  btExcluir->setVisible(permite_excluir);
  btEditar->setVisible(permite_editar);

  if (id_tabela == 0) qrCadastro->Append();
  // Opening the query already switched the buttons, but before the permissions were stored, so
  // they are worked out again here.
  ValidaBotoes();
}

bool TfrmModeloCadastroSimples::emEdicao() const {
  const auto s = qrCadastro->State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// Derives the buttons from the query's state: closed allows only a new record, browsing allows
// editing and deleting when there is a row, and any other state leaves just Confirmar and
// Cancelar.
void TfrmModeloCadastroSimples::ValidaBotoes() {
  const auto s = qrCadastro->State();
  if (s == db::DataSetState::Inactive) {
    btNovo->setEnabled(permite_novo);
    btEditar->setEnabled(false);
    btExcluir->setEnabled(false);
    btSalvar->setEnabled(false);
    btCancelar->setEnabled(false);
  } else if (s == db::DataSetState::Browse) {
    const bool temLinha = !qrCadastro->IsEmpty();
    btNovo->setEnabled(permite_novo);
    btEditar->setEnabled(permite_editar && temLinha);
    btExcluir->setEnabled(permite_excluir && temLinha);
    btSalvar->setEnabled(false);
    btCancelar->setEnabled(false);
  } else {
    btNovo->setEnabled(false);
    btEditar->setEnabled(false);
    btExcluir->setEnabled(false);
    btSalvar->setEnabled(true);
    btCancelar->setEnabled(true);
  }
}

// Only controls bound to jvdsCadastro are switched on and off with editing; those bound to
// dsCadastro keep their state. The cast picks out the data-bound ones among all child widgets.
void TfrmModeloCadastroSimples::ValidaCamposTJValidate() {
  const bool editando = emEdicao();
  for (QWidget* w : findChildren<QWidget*>()) {
    auto* link = dynamic_cast<dbui::DataLink*>(w);
    if (link && link->dataSource() == jvdsCadastro) w->setEnabled(editando);
  }
}

void TfrmModeloCadastroSimples::dsCadastroStateChange() {
  ValidaBotoes();
  ValidaCamposTJValidate();
}

void TfrmModeloCadastroSimples::btNovoClick() {
  // The handler can also be called directly, without a click, so the button's state is checked
  // here as the permission.
  if (!btNovo->isEnabled()) return;
  // The query is closed after a deletion; it has to be open again before a record can be appended.
  if (!qrCadastro->Active()) qrCadastro->Open();
  qrCadastro->Append();
}

void TfrmModeloCadastroSimples::btEditarClick() {
  if (!btEditar->isEnabled()) return;
  qrCadastro->Edit();
}

void TfrmModeloCadastroSimples::btCancelarClick() {
  qrCadastro->Cancel();
  if (qrCadastro->Active()) qrCadastro->Refresh();
}

void TfrmModeloCadastroSimples::gravarRegistro() {
  // Brings text still pending in the controls of both sources into the record, before the code is
  // compared and the record posted.
  dsCadastro->UpdateRecord();
  jvdsCadastro->UpdateRecord();
  // With 12 proposed, a record still holding 12 is numbered again at saving, while one where the
  // user typed 50 is posted as it is.
  const bool codigoNovo = qrCadastro->State() == db::DataSetState::Insert && !codigo_.tabela.isEmpty() &&
                          db::compareValues(qrCadastro->FieldByName(codigo_.campoId).Value(), codigoProposto_) == 0;
  if (!codigoNovo) {
    qrCadastro->Post();
    return;
  }
  // The proposed code may have been taken meanwhile by another terminal:
  // take it again under the lock and insert in the same transaction. The
  // checks (and their messages) run before the lock is taken.
  qrCadastroBeforePost();
  verificado_ = true;
  // Clears the mark even when the insert fails before reaching the post; otherwise the next save
  // would skip the required-field checks.
  struct Limpa {
    bool& f;
    ~Limpa() { f = false; }
  } limpa{verificado_};
  // The callback writes the code it receives over the proposal, so a record shown with 12 may be
  // saved as 13.
  InserirComProximoCodigo(codigo_.tabela, codigo_.campoId, chaveCodigo(), campoChaveCodigo(), QString(),
                          [this](int codigo) {
                            qrCadastro->FieldByName(codigo_.campoId).setAsInteger(codigo);
                            qrCadastro->Post();
                          });
}

void TfrmModeloCadastroSimples::btSalvarClick() {
  gravarRegistro();
  // A new record was opened with key 0, so reading it again would not find it. With the saved key
  // in the parameters, say 13, Refresh brings the stored row, which CodigoSalvoCadastro can read
  // after the form closes.
  qrCadastro->ParamByName(campo_chave).setValue(qrCadastro->FieldByName(campo_chave).Value());
  if (!campo_chave2.isEmpty())
    qrCadastro->ParamByName(campo_chave2).setValue(qrCadastro->FieldByName(campo_chave2).Value());
  qrCadastro->Refresh();
  Close();
}

void TfrmModeloCadastroSimples::btExcluirClick() {
  if (!btExcluir->isEnabled()) return;
  if (ui::Mensagem(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita"),
                   QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) != ui::Yes)
    return;
  bool excluido = false;
  // A record known to be in use is not sent to the server at all. Only database errors lead to the
  // offer below; other exceptions leave the method.
  if (!RegistroEmUso()) {
    try {
      qrCadastro->Delete();
      excluido = true;
    } catch (const db::Error&) {
      // referenced elsewhere (or refused by the server): offer to inactivate
    }
  }
  if (excluido) {
    // Closing the query puts the buttons in their inactive state, where only a new record can be
    // started.
    qrCadastro->Close();
    return;
  }
  if (ui::Mensagem(QStringLiteral("Erro ao excluir o registro. A exclusão não é possível caso o item já tenha sido "
                                  "usado no sistema. Gostaria de inativar o item?"),
                   QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Error, ui::No) != ui::Yes)
    return;
  qrCadastro->Edit();
  qrCadastro->FieldByName(campo_status).setAsInteger(3);
  // This post goes through the required-field checks too, so a record with an empty required field
  // is not inactivated until it is filled.
  qrCadastro->Post();
}

// Stops at the first required field that is null or, for text, empty. A zero or a text of blanks
// counts as filled.
void TfrmModeloCadastroSimples::qrCadastroBeforePost() {
  for (int i = 0; i < qrCadastro->FieldCount(); ++i) {
    db::Field& f = qrCadastro->Fields(i);
    if (!f.Required) continue;
    const bool vazio = f.IsNull() || (dbui::campoTexto(f.DataType()) && f.AsString().isEmpty());
    if (vazio) {
      ui::Aviso(QStringLiteral("O campo obrigatório ") + f.displayLabel() + QStringLiteral(" não foi preenchido!"));
      ui::Abort();
    }
  }
}

void TfrmModeloCadastroSimples::qrCadastroNewRecord() {}

void TfrmModeloCadastroSimples::PreencherAuditoria() { PreencherAuditoria(CamposAuditoria{}); }

// An empty field name leaves that item out; a name that is given must be a field of qrCadastro.
void TfrmModeloCadastroSimples::PreencherAuditoria(const CamposAuditoria& campos) {
  if (!campos.empresa.isEmpty()) qrCadastro->FieldByName(campos.empresa).setAsInteger(Projeto.iEmp);
  if (!campos.usuario.isEmpty()) qrCadastro->FieldByName(campos.usuario).setAsInteger(Projeto.iUsuario);
  if (!campos.data.isEmpty()) qrCadastro->FieldByName(campos.data).setAsDateTime(app::agora());
  if (!campos.situacao.isEmpty()) qrCadastro->FieldByName(campos.situacao).setAsInteger(4);
}

void TfrmModeloCadastroSimples::qrCadastroAfterOpen() {}

// Unless a form overrides this, deletion is always tried and a refusal by the database is what
// reveals the use.
bool TfrmModeloCadastroSimples::RegistroEmUso() { return false; }

// Each parameter takes the value of the current record's field of the same name, so the SQL may
// only use field names of qrCadastro as parameters.
bool TfrmModeloCadastroSimples::ExisteLinha(const QString& sql) const {
  db::Query q(&frmmenu().Conexao());
  q.SQL.setText(sql);
  for (int i = 0; i < q.ParamCount(); ++i) q.Params(i).setValue(qrCadastro->FieldByName(q.Params(i).Name()).Value());
  q.Open();
  return !q.IsEmpty();
}

// Gives 0 for another kind of form, a closed or empty query, or an unknown field. A record merely
// opened and left unchanged also returns its code, so a nonzero result does not prove that
// something was saved.
int CodigoSalvoCadastro(QDialog& formulario, const QString& campo) {
  auto* cadastro = dynamic_cast<TfrmModeloCadastroSimples*>(&formulario);
  if (!cadastro || !cadastro->qrCadastro || !cadastro->qrCadastro->Active() || cadastro->qrCadastro->IsEmpty())
    return 0;
  db::Field* f = cadastro->qrCadastro->FindField(campo);
  return f ? f->AsInteger() : 0;
}
