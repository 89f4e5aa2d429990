/*
 * Lists the session company's payment terms and edits one term together with its instalments. The
 * term is the record of qrCadastro, while its instalments sit in the memory table cdsParcelas,
 * loaded when the query opens, refilled by the generate button and changed by hand through the
 * grid's editor. Nothing typed there reaches the database before btSalvarClick, which posts the
 * term and replaces its instalment rows in one transaction. When that fails after the post, the
 * form reopens the record and puts the typed values back, and restaurando_ keeps the instalments
 * from being cleared or reloaded meanwhile.
 */
#include "finance/forms/CondicaoPagamento.h"

#include <QIntValidator>

#include "finance/CalculosReceber.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {
const QString kAtencao = QStringLiteral("Atenção");

void aviso(const QString& texto) { ui::Mensagem(texto, kAtencao, ui::Ok, ui::Icon::Warning, ui::Ok); }
}  // namespace

// ----- the list

TfrmConsCondicaoPagamento::TfrmConsCondicaoPagamento(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral("select id_condicaopagamento, descricao, numero_parcelas, fn_situacoes(id_situacao) as status "
                         "from condicaopagamento"),
          {0, 1, 2, 3}, {0, 1},
          {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Nro. Parcelas"), QStringLiteral("Status")},
          1, QStringLiteral(" id_empresa=%1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Condição de Pagamento"));
  setTitulo(QStringLiteral("Cadastro de Condição de Pagamento"));
}

void TfrmConsCondicaoPagamento::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheCondicaoPagamento"), 0); }

void TfrmConsCondicaoPagamento::btAbrirRegistroClick() {
  // An empty list has no current row to take the code from.
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheCondicaoPagamento"),
                qrConsulta->FieldByName(QStringLiteral("id_condicaopagamento")).AsInteger());
}

// ----- the record form

TfrmDetalheCondicaoPagamento::TfrmDetalheCondicaoPagamento(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Condição de Pagamento"));
  setTitulo(QStringLiteral("Cadastro de Condição de Pagamento"));
  resize(560, 520);
  qrCadastro->SQL.setText(QStringLiteral(
      "select id_condicaopagamento, id_empresa, descricao, id_situacao, numero_parcelas, periodicidade, "
      "  periodicidade_inicio, possui_entrada "
      "from condicaopagamento where id_condicaopagamento = :id_condicaopagamento and id_empresa = :id_empresa"));
  DefinirCampo(QStringLiteral("id_condicaopagamento"), QStringLiteral("Código"), true);
  DefinirCampo(QStringLiteral("id_empresa"), QStringLiteral("Empresa"), true);
  DefinirCampo(QStringLiteral("descricao"), QStringLiteral("Descrição"), true);
  DefinirCampo(QStringLiteral("id_situacao"), QStringLiteral("Situação"), true);
  DefinirCampo(QStringLiteral("numero_parcelas"), QStringLiteral("Número de parcelas"), true);
  DefinirCampo(QStringLiteral("periodicidade"), QStringLiteral("Periodicidade em dias para venc."), true);
  DefinirCampo(QStringLiteral("periodicidade_inicio"), QString(), true);
  DefinirCampo(QStringLiteral("possui_entrada"), QStringLiteral("Parcelamento com entrada?"), true);
  // The code is counted per company, so the same number can exist in two companies. That is why
  // the record query, the instalment query and the delete filter by both columns.
  DefinirCodigoAutomatico(QStringLiteral("condicaopagamento"), QStringLiteral("id_condicaopagamento"),
                          QStringLiteral("id_empresa"));

  // The table is made before Create() runs at the end, because the record hooks fill or empty it
  // and skip that work while it is null.
  cdsParcelas = std::make_shared<db::MemTable>();
  cdsParcelas->addField(QStringLiteral("nro_parcela"), db::FieldType::Integer);
  cdsParcelas->addField(QStringLiteral("dias_prazo"), db::FieldType::Integer);
  cdsParcelas->CreateDataSet();
  cdsParcelas->FieldByName(QStringLiteral("dias_prazo")).DisplayLabel = QStringLiteral("Dias de prazo");
  // The number follows from the generation and is not for the user to change, so only the days are
  // shown.
  cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).Visible = false;
  dsParcelas = new dbui::DataSource(cdsParcelas, this);

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_condicaopagamento"), 0, 0);
  edCodigo->setReadOnly(true);
  edDescricao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Descrição"), QStringLiteral("descricao"), 1, 0, 3);
  edDescricao->setMaxLength(100);
  edNumeroParcelas =
      AdicionarCampo<dbui::DBEdit>(QStringLiteral("Número de parcelas"), QStringLiteral("numero_parcelas"), 2, 0);
  // The validator limits typing but lets the field be empty, so btGerarParcelasClick still has to
  // test for null.
  edNumeroParcelas->setValidator(new QIntValidator(0, 999, edNumeroParcelas));
  edPeriodicidade = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Periodicidade em dias para venc."),
                                                 QStringLiteral("periodicidade"), 2, 1);
  edPeriodicidade->setValidator(new QIntValidator(0, 9999, edPeriodicidade));
  ckPossuiEntrada = AdicionarCampo<dbui::DBCheckBox>(QString(), QStringLiteral("possui_entrada"), 2, 2);
  ckPossuiEntrada->setText(QStringLiteral("Parcelamento com entrada?"));
  ckPossuiEntrada->setValues(true, false);

  btGerarParcelas = new TBotaoPainel(QStringLiteral("Gerar parcelas"), PnlDados);
  QObject::connect(btGerarParcelas, &TBotaoPainel::clicked, this, [this] { executar([this] { btGerarParcelasClick(); }); });
  gradeDados->addWidget(btGerarParcelas, 3, 0);
  grdParcelas = new dbui::DBGrid(PnlDados);
  grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
  grdParcelas->setDataSource(dsParcelas);
  gradeDados->addWidget(grdParcelas, 4, 0, 1, 3);
  // Bound to dsParcelas and not to the term's own source, so it edits the instalment on which the
  // grid stands.
  edDiasPrazo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Dias de prazo"), QStringLiteral("dias_prazo"), 5, 0, 1,
                                             dsParcelas);
  edDiasPrazo->setValidator(new QIntValidator(0, 99999, edDiasPrazo));
  // Typing puts the instalment into edit state without an explicit Edit(). A row can therefore
  // still be pending when the term is saved, and both btSalvarClick and qrCadastroBeforePost post
  // it first.
  dsParcelas->setAutoEdit(true);
  gradeDados->setColumnStretch(2, 1);
  gradeDados->setRowStretch(4, 1);

  Create(QStringLiteral("id_condicaopagamento"), QStringLiteral("id_situacao"), id, true, true, true);
  // Called once by hand so that the button and the days editor start out matching the state in
  // which Create() left the record.
  dsCadastroStateChange();
}

// A new term starts as one instalment, 30 days, without a down payment. Its instalments start
// empty, except while a failed save is being restored: the Append done there also comes through
// here and must not wipe the typed rows.
void TfrmDetalheCondicaoPagamento::qrCadastroNewRecord() {
  qrCadastro->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrCadastro->FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
  qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).setAsInteger(1);
  qrCadastro->FieldByName(QStringLiteral("periodicidade")).setAsInteger(30);
  qrCadastro->FieldByName(QStringLiteral("periodicidade_inicio")).setAsInteger(0);
  qrCadastro->FieldByName(QStringLiteral("possui_entrada")).setAsBoolean(false);
  if (cdsParcelas && !restaurando_) cdsParcelas->EmptyDataSet();
}

void TfrmDetalheCondicaoPagamento::qrCadastroAfterOpen() { carregarParcelas(); }

void TfrmDetalheCondicaoPagamento::carregarParcelas() {
  // During a restore the query is opened again, and loading here would replace the typed
  // instalments with the saved ones.
  if (!cdsParcelas || restaurando_) return;
  // Emptied before the test for a record, so a new or missing term does not keep the rows of the
  // one shown before.
  cdsParcelas->EmptyDataSet();
  if (!qrCadastro->Active() || qrCadastro->IsEmpty()) return;
  auto q = AbrirConsulta(frmmenu().Conexao(),
                         QStringLiteral("select nro_parcela, dias_prazo from condicaopagamentoparcela "
                                        "where id_condicaopagamento = :id and id_empresa = :emp order by nro_parcela"),
                         {qrCadastro->FieldByName(QStringLiteral("id_condicaopagamento")).AsInteger(), Projeto.iEmp});
  for (q->First(); !q->Eof(); q->Next()) {
    // The rows are copied, not bound to the query, so changing or regenerating them stays in
    // memory until GravarParcelas writes them.
    cdsParcelas->Append();
    cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).setAsInteger(q->Fields(0).AsInteger());
    cdsParcelas->FieldByName(QStringLiteral("dias_prazo")).setAsInteger(q->Fields(1).AsInteger());
    cdsParcelas->Post();
  }
  cdsParcelas->First();
}

void TfrmDetalheCondicaoPagamento::dsCadastroStateChange() {
  TfrmModeloCadastroSimples::dsCadastroStateChange();
  // Instalments are saved only along with their term, so they can be generated or typed only while
  // the term is in edit.
  const bool editando = emEdicao();
  btGerarParcelas->setEnabled(editando);
  edDiasPrazo->setEnabled(editando);
}

void TfrmDetalheCondicaoPagamento::btGerarParcelasClick() {
  if (!emEdicao()) return;
  // Brings the text of the editors into the record first; otherwise a count typed just before the
  // click would not be seen below.
  dsCadastro->UpdateRecord();
  const db::Field& numero = qrCadastro->FieldByName(QStringLiteral("numero_parcelas"));
  // Null stands for a cleared field. Zero passes this test.
  if (numero.IsNull() || numero.AsInteger() < 0) {
    aviso(QStringLiteral("Número de parcelas inválido!"));
    edNumeroParcelas->setFocus();
    return;
  }
  const db::Field& periodo = qrCadastro->FieldByName(QStringLiteral("periodicidade"));
  if (periodo.IsNull() || periodo.AsInteger() < 0) {
    aviso(QStringLiteral("Periodicidade inválida!"));
    edPeriodicidade->setFocus();
    return;
  }
  const QVector<int> prazos = receber::PrazosCondicao(
      numero.AsInteger(), periodo.AsInteger(), qrCadastro->FieldByName(QStringLiteral("possui_entrada")).AsBoolean());
  // Generating again discards days changed by hand.
  cdsParcelas->EmptyDataSet();
  for (int i = 0; i < prazos.size(); ++i) {
    cdsParcelas->Append();
    // Instalments are numbered from 1 in the order of the offsets: 30, 60, 90 become instalment 1
    // with 30 days, 2 with 60 and 3 with 90.
    cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).setAsInteger(i + 1);
    cdsParcelas->FieldByName(QStringLiteral("dias_prazo")).setAsInteger(prazos[i]);
    cdsParcelas->Post();
  }
  cdsParcelas->First();
}

void TfrmDetalheCondicaoPagamento::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  // A row still being typed is posted first, so that the count below includes it.
  if (cdsParcelas->State() == db::DataSetState::Edit || cdsParcelas->State() == db::DataSetState::Insert)
    cdsParcelas->Post();
  if (cdsParcelas->IsEmpty()) {
    aviso(QStringLiteral("Não foram informadas as parcelas da condição de pagamento!"));
    ui::Abort();
  }
  // Catches a count changed after the generation: with 3 rows generated and the count then set to
  // 4, 3 differs from 4 and the save stops with the focus on the count. Days changed by hand do
  // not matter here.
  if (cdsParcelas->RecordCount() != qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).AsInteger()) {
    aviso(QStringLiteral("A quantidade de parcelas informada é diferente das pasrcelas geradas!"));
    edNumeroParcelas->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheCondicaoPagamento::GravarParcelas(db::Connection& c, int idCondicao, int idEmpresa,
                                                  db::DataSet& parcelas) {
  // Deleting all rows before inserting means a plan cut from 6 to 3 instalments leaves no rows 4
  // to 6 behind. If an insert fails after this, only the caller's rollback brings the old rows
  // back.
  ExecutarSQLParametros(c,
                        QStringLiteral("delete from condicaopagamentoparcela "
                                       "where id_condicaopagamento = :id and id_empresa = :emp"),
                        {idCondicao, idEmpresa});
  // The walk moves the cursor of `parcelas`, which is left on the first row at the end.
  for (parcelas.First(); !parcelas.Eof(); parcelas.Next()) {
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into condicaopagamentoparcela "
                                         "(id_condicaopagamento, id_empresa, nro_parcela, dias_prazo) "
                                         "values (:id, :emp, :nro, :dias)"),
                          {idCondicao, idEmpresa, parcelas.FieldByName(QStringLiteral("nro_parcela")).AsInteger(),
                           parcelas.FieldByName(QStringLiteral("dias_prazo")).AsInteger()});
  }
  parcelas.First();
}

void TfrmDetalheCondicaoPagamento::btSalvarClick() {
  if (!emEdicao()) return;
  dsCadastro->UpdateRecord();
  // Both sources are flushed, because the last text typed may belong to the term or to an
  // instalment.
  dsParcelas->UpdateRecord();
  if (cdsParcelas->State() == db::DataSetState::Edit || cdsParcelas->State() == db::DataSetState::Insert)
    cdsParcelas->Post();
  // What the user typed, to put back when the save fails after the post.
  const bool novo = qrCadastro->State() == db::DataSetState::Insert;
  QVector<QVariant> valores;
  for (int i = 0; i < qrCadastro->FieldCount(); ++i) valores << qrCadastro->Fields(i).Value();
  db::Connection& c = frmmenu().Conexao();
  try {
    // Declared inside the try, so on an exception it is destroyed, and the work undone, before the
    // handler runs. The queries in the handler then read the state from before the save.
    db::TransactionScope tx(c);
    gravarRegistro();
    // The code is read after gravarRegistro, since a new term's final code is only settled while
    // it is saved.
    GravarParcelas(c, qrCadastro->FieldByName(QStringLiteral("id_condicaopagamento")).AsInteger(), Projeto.iEmp,
                   *cdsParcelas);
    tx.commit();
  } catch (...) {
    // If the record is still in edit, the post itself was refused and the typed values are still
    // in place, so the error is just passed on.
    if (!emEdicao()) {
      // The row was posted but the transaction rolled back: the form goes
      // back to editing what was typed, instalments included.
      restaurando_ = true;
      // Clears the flag on every way out of this block, also when Open() or Refresh() throws. Left
      // set, it would stop the instalments from being loaded for as long as the form lives.
      struct Fim {
        bool& f;
        ~Fim() { f = false; }
      } fim{restaurando_};
      if (novo) {
        qrCadastro->Close();
        // Code 0 opens the query without a row, and the Append then starts a fresh record.
        qrCadastro->ParamByName(QStringLiteral("id_condicaopagamento")).setAsInteger(0);
        qrCadastro->Open();
        qrCadastro->Append();
      } else {
        qrCadastro->Refresh();
        qrCadastro->Edit();
      }
      for (int i = 0; i < qrCadastro->FieldCount() && i < valores.size(); ++i) {
        // The code of a new term is not put back; the record keeps what the Append gave it, and
        // the next save settles the code again.
        if (novo && qrCadastro->Fields(i).FieldName() == QLatin1String("id_condicaopagamento")) continue;
        qrCadastro->Fields(i).setValue(valores[i]);
      }
    }
    // The caller still gets the error, with the form already back in editing where that was
    // needed.
    throw;
  }
  // A new term was opened under another key value, so the parameter takes the saved code;
  // otherwise the Refresh would not find the row just written.
  qrCadastro->ParamByName(campo_chave).setValue(qrCadastro->FieldByName(campo_chave).Value());
  qrCadastro->Refresh();
  Close();
}

void TfrmDetalheCondicaoPagamento::btCancelarClick() {
  TfrmModeloCadastroSimples::btCancelarClick();
  // The inherited cancel deals with the term's record only; the instalments are a separate table
  // and have to be read again to drop what was typed.
  carregarParcelas();
}

void TfrmDetalheCondicaoPagamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  // Tested after the inherited handler, so an Esc it has consumed by zeroing Key does not close
  // the form as well.
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}
