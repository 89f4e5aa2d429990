/*
 * Lists, edits and deletes the rows of cidades through two screens built on the shared base forms.
 * The list opens the record form by name through the form factory, with 0 for a new city or
 * cid_001 for an existing one. The record form prepares its statement, field rules and controls
 * first and calls Create last with that id. Its overrides then supply the proposed state, the
 * guarded deletion and the handling of Enter.
 */
#include "fiscal/emission/forms/Cidades.h"

#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// The form factory finds the record form by this text, so it must equal the name used at
// registration; both ways of opening a city depend on it.
const QString kDetalhe = QStringLiteral("TfrmDetalheCidade");

}  // namespace

// The join is an inner one: a city whose est_001 matches no row of estados does not appear in the
// list.
TfrmConsCidade::TfrmConsCidade(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral("select c.cid_001, c.cid_002, c.cid_003, e.est_003 from cidades c"
                         " join estados e on c.est_001=e.est_001"),
          {0, 1, 2, 3}, {1, 2},
          {QStringLiteral("Código"), QStringLiteral("Cidade"), QStringLiteral("Código IBGE"), QStringLiteral("UF")}, 0,
          QString(), 0, 0) {
  setCaption(QStringLiteral("Cidades"));
  setTitulo(QStringLiteral("Cadastro de Cidade"));
}

void TfrmConsCidade::btNovoClick() {
  // The list is not read again: a new city is looked for by its name.
  auto f = CriarFormulario(kDetalhe, this, {0});
  ExibirModal(*f);
}

void TfrmConsCidade::btAbrirRegistroClick() {
  // With no row in the list there is no cid_001 to open.
  if (!TemRegistros()) return;
  AbrirCadastro(kDetalhe, qrConsulta->FieldByName(QStringLiteral("cid_001")).AsInteger());
}

// Follows company, city and state through inner joins, so a company without a valid city yields no
// row and falls to 26, as does a state number of 0 or less. A company whose city has est_001 = 11
// gets 11.
int EstadoPadraoNovaCidade(int empresa) {
  int estado = 0;
  if (BuscarInteiro(estado,
                    QStringLiteral("select est.est_001 from empresas emp join cidades cid on cid.cid_001 = emp.cid_001"
                                   " join estados est on est.est_001 = cid.est_001 where emp.emp_001 = :emp"),
                    QVariantList{empresa}) &&
      estado > 0)
    return estado;
  return 26;
}

TfrmDetalheCidade::TfrmDetalheCidade(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Cidade"));
  setTitulo(QStringLiteral("Cadastro de Cidades"));
  resize(520, 240);
  // The company parameter the base form binds is compared with itself: the
  // table has no company.
  qrCadastro->SQL.setText(QStringLiteral("select cid_001, cid_002, cid_003, est_001 from cidades"
                                         " where cid_001 = :cid_001 and :id_empresa = :id_empresa"));
  DefinirCampo(QStringLiteral("cid_001"), QStringLiteral("Código"), true, QString(), true);
  DefinirCampo(QStringLiteral("cid_002"), QStringLiteral("Cidade"), true);
  DefinirCampo(QStringLiteral("cid_003"), QStringLiteral("Código IBGE"));
  DefinirCampo(QStringLiteral("est_001"), QStringLiteral("UF"), true);
  DefinirCodigoAutomatico(QStringLiteral("cidades"), QStringLiteral("cid_001"), QString());

  // The list of states feeds the combo box only, hence read-only. It is separate from qrCadastro,
  // so moving through it does not touch the city being edited.
  qrEstados = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrEstados->ReadOnly = true;
  // The aliases id_estado and uf are the names setListSource is given below; rename them in both
  // places.
  qrEstados->SQL.setText(QStringLiteral("select est_001 as id_estado, est_003 as uf from estados order by est_003"));
  qrEstados->Open();
  dsEstados = new dbui::DataSource(qrEstados, this);

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("cid_001"), 0, 0);
  // The number comes from the automatic code defined above, so the user sees it but cannot type
  // it.
  edCodigo->setEnabled(false);
  cbUF = AdicionarCampo<dbui::DBLookupComboBox>(QStringLiteral("UF"), QStringLiteral("est_001"), 0, 1);
  cbUF->setListSource(dsEstados, QStringLiteral("id_estado"), QStringLiteral("uf"));
  edCidade = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Cidade"), QStringLiteral("cid_002"), 1, 0, 2);
  edCidade->setMaxLength(75);
  edIBGE = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código IBGE"), QStringLiteral("cid_003"), 2, 0);
  edIBGE->setMaxLength(10);
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(3, 1);

  // Stays last, once the statement, fields and controls exist. Called from this constructor's
  // body, its virtual calls reach the overrides of this class; from the base constructor they
  // would not.
  Create(QStringLiteral("cid_001"), QString(), id, true, true, true);
}

// Only a proposal, taken from the session company; the user can still choose another state in
// cbUF.
void TfrmDetalheCidade::qrCadastroNewRecord() {
  qrCadastro->FieldByName(QStringLiteral("est_001")).setAsInteger(EstadoPadraoNovaCidade(Projeto.iEmp));
}

void TfrmDetalheCidade::btExcluirClick() {
  // The method is public and can be called without a click, so the button's enabled state is
  // enforced here as well.
  if (!btExcluir->isEnabled()) return;
  if (ui::Mensagem(QStringLiteral("Confirma a exclusão do registro? Esta ação não pode ser desfeita"),
                   QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::No) != ui::Yes)
    return;
  // The database keeps no references of its own: the check and the delete are
  // one statement, so a customer saved meanwhile on another terminal still counts.
  int apagadas = 0;
  try {
    // The result is the number of rows deleted: 1 when the city was free, 0 when a listed table
    // points to it or the row is already gone. A new table that refers to cidades needs its own
    // "not exists" here. The single value serves every :cid.
    apagadas = ExecutarSQLParametros(
        QStringLiteral("delete from cidades c where c.cid_001 = :cid"
                       " and not exists (select 1 from clientes where cid_001 = :cid)"
                       " and not exists (select 1 from empresas where cid_001 = :cid or revenda_id_cidade = :cid)"
                       " and not exists (select 1 from fornecedor where id_cidade = :cid)"
                       " and not exists (select 1 from ceps where cid_001 = :cid)"),
        QVariantList{qrCadastro->FieldByName(QStringLiteral("cid_001")).AsInteger()});
  } catch (const db::Error&) {
    // A database error is treated like a refusal, so the user gets the same message and the form
    // stays open on the record.
    apagadas = 0;
  }
  if (apagadas == 0) {
    ui::Mensagem(QStringLiteral("Erro ao excluir o registro. A exclusão não é possível caso o item já tenha sido "
                                "usado no sistema!"),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
    return;
  }
  // The row no longer exists, so the query is closed first and ValidaBotoes then sets the buttons
  // for a form without a record.
  qrCadastro->Close();
  ValidaBotoes();
}

void TfrmDetalheCidade::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  // After the base class's FormShow, so that the focus set here is the one that remains.
  edCidade->setFocus();
}

void TfrmDetalheCidade::FormKeyPress(int& Key) {
  TfrmModeloCadastroSimples::FormKeyPress(Key);
  // Enter acts like Tab. The base form sees the key first, and if it sets Key to 0 the focus does
  // not move; the 0 set here likewise marks the key as used.
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}
