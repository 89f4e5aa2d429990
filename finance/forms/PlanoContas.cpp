/*
 * Keeps the chart of accounts and the bank accounts of the session company, each with a list and a
 * record form. A new account in the chart is created beneath the row selected in the list: the
 * list hands the parent's data to the form before showing it, and FormShow displays them. Saving
 * inserts the account and then, in the same transaction, GravarHierarquia writes its level,
 * parent, type and composed code and advances the parent's counter. Bank accounts have no
 * hierarchy and take the next code of their company.
 */
#include "finance/forms/PlanoContas.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"

namespace {
// The index is the stored level, counted from 0, so a stored 2 shows as "Nível 3". The list's
// query adds 1 to the column to show the same number.
const QStringList kNiveis = {QStringLiteral("Nível 1"), QStringLiteral("Nível 2"), QStringLiteral("Nível 3"),
                             QStringLiteral("Nível 4")};
// The index is the stored type, 0 for DESPESA and 1 for RECEITA, so the order must stay.
const QStringList kTipos = {QStringLiteral("DESPESA"), QStringLiteral("RECEITA")};

// Called by both record forms after the inherited key handler: an Esc already consumed there
// arrives as 0 and does not close the form.
void fecharComEsc(TfrmModelo& f, int& Key) {
  if (Key == Qt::Key_Escape) {
    Key = 0;
    f.Close();
  }
}
}  // namespace

// ----- chart of accounts: the list

// The session company's accounts, each with its parent of the same company,
// the fields named as the grid and the search use them (the search filters
// the description, the column "conta").
TfrmConsConta::TfrmConsConta(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral("select * from (select c.codigo_montado, c.descricao as conta, "
                         "fn_situacoes(c.id_situacao) as status, c.nivel + 1 as nivel, p.descricao as contapai, "
                         "c.id_conta, c.ultimo_cod, c.tipo "
                         "from conta c left join conta p on p.id_conta = c.sub_conta and p.id_empresa = c.id_empresa "
                         "where c.id_empresa = %1) as lista")
              .arg(Projeto.iEmp),
          {0, 1, 2, 3, 4}, {1},
          {QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Status"), QStringLiteral("Nível"),
           QStringLiteral("Conta Pai")},
          0, QStringLiteral("CONTA"), 0, 0) {
  setCaption(QStringLiteral("Contas"));
  setTitulo(QStringLiteral("Cadastro de Conta"));
  // Field settings are applied again after each opening of the query. The direct call below covers
  // the present state, since this handler was not yet set while the base constructor ran.
  qrConsulta->AfterOpen = [this](db::DataSet&) { colunasConta(); };
  colunasConta();
  AtualizaCaptionsColunas();
}

// Hides every field and then shows the five named ones. The others, such as tipo and ultimo_cod,
// stay in the query because btNovoClick reads them from the current row.
void TfrmConsConta::colunasConta() {
  struct Coluna {
    const char* campo;
    const char* titulo;
  };
  static const Coluna colunas[] = {{"id_conta", "Id"},       {"conta", "Conta"}, {"nivel", "Nível"},
                                   {"contapai", "Conta Pai"}, {"codigo_montado", "Código"}};
  for (int i = 0; i < qrConsulta->FieldCount(); ++i) qrConsulta->Fields(i).Visible = false;
  for (const Coluna& c : colunas) {
    db::Field* f = qrConsulta->FindField(QString::fromUtf8(c.campo));
    // A name missing from the query is passed over and its column simply does not appear.
    if (!f) continue;
    f->Visible = true;
    f->DisplayLabel = QString::fromUtf8(c.titulo);
  }
}

void TfrmConsConta::btNovoClick() {
  // The current row becomes the parent of the new account, so with an empty list there is nothing
  // to create it under.
  if (!TemRegistros()) return;
  {
    auto f = CriarFormulario(QStringLiteral("TfrmDetalheConta"), this, {0});
    if (auto* d = dynamic_cast<TfrmDetalheConta*>(f.get())) {
      // The list's level is the stored one plus 1, which is exactly the stored level of a child. A
      // parent stored as 0 is listed as 1, and index 1 shows the new account as "Nível 2".
      d->Nivel = qrConsulta->FieldByName(QStringLiteral("nivel")).AsInteger();
      d->ContaPai = qrConsulta->FieldByName(QStringLiteral("id_conta")).AsInteger();
      d->Tipo = qrConsulta->FieldByName(QStringLiteral("tipo")).AsInteger();
      d->UltimoCod = qrConsulta->FieldByName(QStringLiteral("ultimo_cod")).AsInteger();
      d->CodMontado = qrConsulta->FieldByName(QStringLiteral("codigo_montado")).AsString();
      d->NovaConta = true;
    }
    // The parent's data must be set before this call, because FormShow reads them.
    ExibirModal(*f);
  }
  // Runs after the inner block has ended, so the form is already destroyed when the list is read
  // again.
  Atualizar();
}

void TfrmConsConta::btAbrirRegistroClick() {
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheConta"), qrConsulta->FieldByName(QStringLiteral("id_conta")).AsInteger());
}

// ----- chart of accounts: the record form

TfrmDetalheConta::TfrmDetalheConta(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Contas"));
  setTitulo(QStringLiteral("Cadastro de Conta"));
  resize(600, 340);
  qrCadastro->SQL.setText(QStringLiteral(
      "select id_conta, id_empresa, descricao, b_pagar, b_receber, id_situacao, nivel, sub_conta, tipo, "
      "  codigo_montado, ultimo_cod "
      "from conta where id_conta = :id_conta and id_empresa = :id_empresa"));
  // The serial gives the id: the insert returns it, so the hierarchy written
  // after it addresses the row just inserted.
  qrCadastro->InsertSQL = QStringLiteral(
      "insert into conta (descricao, b_pagar, b_receber, id_empresa, id_situacao) "
      "values (:descricao, :b_pagar, :b_receber, :id_empresa, :id_situacao) returning id_conta");
  // Level, parent, type and composed code are left out, so editing an account never moves it in
  // the tree. The OLD_ parameters address the row by the key it was loaded with.
  qrCadastro->ModifySQL = QStringLiteral(
      "update conta set descricao = :descricao, b_pagar = :b_pagar, b_receber = :b_receber, "
      "id_empresa = :id_empresa, id_situacao = :id_situacao "
      "where id_conta = :OLD_id_conta and id_empresa = :OLD_id_empresa");
  qrCadastro->DeleteSQL =
      QStringLiteral("delete from conta where id_conta = :OLD_id_conta and id_empresa = :OLD_id_empresa");
  DefinirCampo(QStringLiteral("id_conta"), QStringLiteral("Código"), false, QString(), true);
  DefinirCampo(QStringLiteral("descricao"), QStringLiteral("Descrição"), true);

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_conta"), 0, 0);
  edCodigo->setReadOnly(true);
  edDescricao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Descrição"), QStringLiteral("descricao"), 1, 0, 3);
  edDescricao->setMaxLength(100);
  edDescricao->setValidator(ValidadorMaiusculas(edDescricao));
  cbNivel = new QComboBox(PnlDados);
  cbNivel->addItems(kNiveis);
  // The three combo boxes only display. Level, type and parent come from the parent account and
  // are written by GravarHierarquia, not by the record's own SQL.
  cbNivel->setEnabled(false);
  colocarCampo(cbNivel, QStringLiteral("Nível"), 2, 0, 1);
  cbTipo = new QComboBox(PnlDados);
  cbTipo->addItems(kTipos);
  cbTipo->setEnabled(false);
  colocarCampo(cbTipo, QStringLiteral("Tipo Financeiro"), 2, 1, 1);
  cbContaPai = new QComboBox(PnlDados);
  cbContaPai->setEnabled(false);
  colocarCampo(cbContaPai, QStringLiteral("Conta Pai"), 3, 0, 3);
  // Stays hidden until FormShow has filled it with the accounts and picked the parent.
  cbContaPai->setVisible(false);
  gradeDados->setColumnStretch(2, 1);
  gradeDados->setRowStretch(4, 1);

  // Comes last because qrCadastroNewRecord uses cbNivel and cbContaPai without testing them, so
  // they must exist by then.
  Create(QStringLiteral("id_conta"), QStringLiteral("id_situacao"), id, true, true, true);
}

void TfrmDetalheConta::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  // A new account is offered in payables and receivables alike until the user unticks one, and 4
  // is the situation that the account searches accept.
  qrCadastro->FieldByName(QStringLiteral("b_pagar")).setAsBoolean(true);
  qrCadastro->FieldByName(QStringLiteral("b_receber")).setAsBoolean(true);
  qrCadastro->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrCadastro->FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
  cbNivel->setCurrentIndex(0);
  cbContaPai->setVisible(false);
}

void TfrmDetalheConta::carregarContasPai() {
  // Cleared first, so showing the form again does not list the accounts twice.
  cbContaPai->clear();
  // The blank item must stay at index 0, the place escolherPorDado falls back to when there is no
  // parent.
  cbContaPai->addItem(QString(), QVariant());
  auto q = AbrirConsulta(frmmenu().Conexao(),
                         QStringLiteral("select id_conta, descricao from conta where id_empresa = :emp order by id_conta"),
                         {Projeto.iEmp});
  for (q->First(); !q->Eof(); q->Next()) cbContaPai->addItem(q->Fields(1).AsString(), q->Fields(0).AsInteger());
}

// Null data and data not in the list both end at the blank first item: findData gives -1 for an
// unknown id, and that is turned into 0.
static void escolherPorDado(QComboBox* cb, const QVariant& dado) {
  const int i = dado.isNull() ? 0 : cb->findData(dado);
  cb->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmDetalheConta::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  carregarContasPai();
  // The list sets NovaConta and the parent's data after the constructor has finished, so they can
  // only be used from here on.
  const bool nova = NovaConta && qrCadastro->State() == db::DataSetState::Insert;
  if (nova) {
    // A fourth-level parent is listed as 4, which is past the last index. The child is shown at
    // index 3, "Nível 4", the same limit GravarHierarquia applies when it writes.
    if (Nivel >= 4) Nivel = 3;
    cbNivel->setCurrentIndex(qBound(0, Nivel, 3));
    escolherPorDado(cbContaPai, ContaPai);
    cbTipo->setCurrentIndex(qBound(0, Tipo, 1));
  } else if (qrCadastro->Active() && !qrCadastro->IsEmpty()) {
    // The stored level already counts from 0 and serves as the index directly; the bounds keep an
    // unexpected value inside the combo box.
    cbNivel->setCurrentIndex(qBound(0, qrCadastro->FieldByName(QStringLiteral("nivel")).AsInteger(), 3));
    escolherPorDado(cbContaPai, qrCadastro->FieldByName(QStringLiteral("sub_conta")).Value());
    cbTipo->setCurrentIndex(qBound(0, qrCadastro->FieldByName(QStringLiteral("tipo")).AsInteger(), 1));
  }
  cbContaPai->setVisible(true);
}

// Joins the parent's code and the next child number with exactly one dot: "1.2" with last number 4
// gives "1.2.5", and "3." with 0 gives "3.1". Numbers are not padded, so 10 follows 9.
QString TfrmDetalheConta::CodigoSubConta(const QString& codigoPai, int ultimoCodPai) {
  const QString separador = codigoPai.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
  return codigoPai + separador + QString::number(ultimoCodPai + 1);
}

QString TfrmDetalheConta::GravarHierarquia(db::Connection& c, int idConta, int idPai) {
  // "for update" holds the parent's row until the transaction ends, so two users adding under the
  // same parent wait for each other and cannot get the same number. It must therefore run inside
  // the caller's transaction. The counter is read here again and not taken from the list, which
  // may be out of date.
  auto pai = AbrirConsulta(c,
                           QStringLiteral("select coalesce(codigo_montado, ''), coalesce(ultimo_cod, 0), "
                                          "coalesce(nivel, 0), coalesce(tipo, 0) "
                                          "from conta where id_conta = :id and id_empresa = :emp for update"),
                           {idPai, Projeto.iEmp});
  // The exception leaves btSalvarClick before its commit, so the account inserted just before is
  // undone as well.
  if (pai->IsEmpty()) throw std::runtime_error("Conta pai não encontrada!");
  const QString codigo = CodigoSubConta(pai->Fields(0).AsString(), pai->Fields(1).AsInteger());
  // Under a fourth-level account the new one stays at the fourth level.
  const int nivel = qMin(pai->Fields(2).AsInteger() + 1, 3);
  // The type is inherited from the parent, and the counter starts at 0 so that the first child of
  // this account gets number 1.
  ExecutarSQLParametros(c,
                        QStringLiteral("update conta set nivel = :nivel, sub_conta = :pai, tipo = :tipo, "
                                       "codigo_montado = :codigo, ultimo_cod = 0 where id_conta = :id and id_empresa = :emp"),
                        {nivel, idPai, pai->Fields(3).AsInteger(), codigo, idConta, Projeto.iEmp});
  // Stores the number just used: a parent "2.1" with counter 4 gives the new account "2.1.5" and
  // goes to 5 itself. The counter tells the last number given, not how many children exist.
  ExecutarSQLParametros(c,
                        QStringLiteral("update conta set ultimo_cod = :ultimo where id_conta = :pai and id_empresa = :emp"),
                        {pai->Fields(1).AsInteger() + 1, idPai, Projeto.iEmp});
  return codigo;
}

void TfrmDetalheConta::btSalvarClick() {
  if (!emEdicao()) return;
  // Worked out before gravarRegistro, because posting the record ends the insert state tested
  // here.
  const bool nova = NovaConta && ContaPai > 0 && qrCadastro->State() == db::DataSetState::Insert;
  db::Connection& c = frmmenu().Conexao();
  {
    db::TransactionScope tx(c);
    gravarRegistro();
    // For a new account the id exists only now, returned by the insert.
    const int id = qrCadastro->FieldByName(campo_chave).AsInteger();
    // An edited account, or a new one without a parent, keeps its place as it is.
    if (nova && id > 0) GravarHierarquia(c, id, ContaPai);
    tx.commit();
  }
  // GravarHierarquia writes by direct SQL, past the open record. The key parameter is set to the
  // saved id and the row read again, so that the test below sees the stored level and parent.
  qrCadastro->ParamByName(campo_chave).setValue(qrCadastro->FieldByName(campo_chave).Value());
  qrCadastro->Refresh();
  const db::Field& nivel = qrCadastro->FieldByName(QStringLiteral("nivel"));
  // Stored level 1 or more means "Nível 2" or deeper, which needs a parent. The transaction is
  // already committed, so this only warns and the account stays saved.
  if (!nivel.IsNull() && nivel.AsInteger() >= 1 && qrCadastro->FieldByName(QStringLiteral("sub_conta")).IsNull())
    ui::Mensagem(QStringLiteral("Campo CONTA PAI é obrigatório para esta nível de conta, verifique..."),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
  Close();
}

// An account counts as in use when a payable, a receivable or a child account refers to it. One
// hit is enough, so the query stops at the first row.
bool TfrmDetalheConta::RegistroEmUso() {
  return ExisteLinha(QStringLiteral("select 1 from cpagar where id_conta = :id_conta and id_empresa = :id_empresa "
                                    "union all select 1 from creceber where id_conta = :id_conta and id_empresa = :id_empresa "
                                    "union all select 1 from conta where sub_conta = :id_conta and id_empresa = :id_empresa "
                                    "limit 1"));
}

void TfrmDetalheConta::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  fecharComEsc(*this, Key);
}

// ----- bank accounts

TfrmConsContaCorrente::TfrmConsContaCorrente(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral("select id_contacorrente, agencia, conta, banco, saldo, fn_situacoes(id_situacao) as status "
                         "from contacorrente"),
          {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3},
          {QStringLiteral("Código"), QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Banco"),
           QStringLiteral("Saldo"), QStringLiteral("Status")},
          1, QStringLiteral(" id_empresa=%1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Conta Corrente"));
  setTitulo(QStringLiteral("Cadastro de Conta Corrente"));
}

void TfrmConsContaCorrente::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheContaCorrente"), 0); }

void TfrmConsContaCorrente::btAbrirRegistroClick() {
  // Without a current row there is no code to open.
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheContaCorrente"),
                qrConsulta->FieldByName(QStringLiteral("id_contacorrente")).AsInteger());
}

TfrmDetalheContaCorrente::TfrmDetalheContaCorrente(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Conta Corrente"));
  setTitulo(QStringLiteral("Cadastro de Conta Corrente"));
  resize(600, 360);
  qrCadastro->SQL.setText(QStringLiteral(
      "select id_contacorrente, id_empresa, agencia, conta, banco, saldo, id_situacao, observacao "
      "from contacorrente where id_contacorrente = :id_contacorrente and id_empresa = :id_empresa"));
  DefinirCampo(QStringLiteral("id_contacorrente"), QStringLiteral("Código"), true);
  DefinirCampo(QStringLiteral("agencia"), QStringLiteral("Agência"), true);
  DefinirCampo(QStringLiteral("conta"), QStringLiteral("Conta"), true);
  DefinirCampo(QStringLiteral("banco"), QStringLiteral("Banco"), true);
  DefinirCampo(QStringLiteral("saldo"), QStringLiteral("Saldo"), true, QStringLiteral("#,##0.00"));
  // The table gives no id of its own: the company's next code, taken again
  // under the code lock when saved.
  DefinirCodigoAutomatico(QStringLiteral("contacorrente"), QStringLiteral("id_contacorrente"),
                          QStringLiteral("id_empresa"));

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_contacorrente"), 0, 0);
  // The user never types the code: it comes from the automatic numbering set above.
  edCodigo->setEnabled(false);
  edAgencia = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Agência"), QStringLiteral("agencia"), 1, 0);
  edConta = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Conta"), QStringLiteral("conta"), 1, 1);
  edBanco = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Banco"), QStringLiteral("banco"), 2, 0, 2);
  edSaldo = AdicionarCampo<dbui::DBCurrencyEdit>(QStringLiteral("Saldo"), QStringLiteral("saldo"), 3, 0);
  edObservacao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Observação"), QStringLiteral("observacao"), 4, 0, 2);
  edObservacao->setMaxLength(100);
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(5, 1);

  // Called once the fields, the numbering and the editors are in place, as it starts the record
  // with the given id.
  Create(QStringLiteral("id_contacorrente"), QStringLiteral("id_situacao"), id, true, true, true);
}

void TfrmDetalheContaCorrente::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  // The company has to be on the new record because the code is counted within it.
  qrCadastro->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  // The balance is a required field, so starting at zero lets an account be saved without typing
  // one.
  qrCadastro->FieldByName(QStringLiteral("saldo")).setAsFloat(0.0);
  // 4 is the situation that BuscarContaCorrente and ChecarContaCorrente filter by, so a new bank
  // account can be chosen at once.
  qrCadastro->FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
}

void TfrmDetalheContaCorrente::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  fecharComEsc(*this, Key);
}
