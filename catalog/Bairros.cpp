/*
 * Edits one row of bairro, selected by its code and a company id. The constructor sets the query,
 * the field rules and the controls before Create receives the record id. Saving first looks for a
 * duplicate name when the record is new, then writes the row and reads it back, while the required
 * fields are tested in qrCadastroBeforePost. Deleting keeps the row and only changes its
 * situation.
 */
#include "catalog/Bairros.h"

#include "catalog/ApoioCadastros.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

TfrmDetalheBairro::TfrmDetalheBairro(QWidget* owner, int id_bairro) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Bairros"));
  setTitulo(QStringLiteral("Cadastro de Bairro"));
  resize(520, 240);
  qrCadastro->SQL.setText(QStringLiteral(
      "select bai_001, emp_001, bai_002, bai_003, sit_001, usu_001_1, usu_001_2, usu_001_3,"
      " dat_001_1, dat_001_2, dat_001_3, cast(fn_situacoes(sit_001) as varchar(100)) as status_desc"
      " from bairro where bai_001 = :bai_001 and emp_001 = :id_empresa"));
  DefinirCampo(QStringLiteral("bai_001"), QStringLiteral("Código"), false, QString(), true);
  DefinirCampo(QStringLiteral("bai_002"), QStringLiteral("Bairro"));
  DefinirCampo(QStringLiteral("bai_003"), QStringLiteral("Taxa"), false, QStringLiteral("#,##0.00"));
  DefinirCampo(QStringLiteral("status_desc"), QStringLiteral("Status"), false, QString(), true);
  DefinirCodigoAutomatico(QStringLiteral("bairro"), QStringLiteral("bai_001"), QStringLiteral("emp_001"));

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("bai_001"), 0, 0);
  edCodigo->setEnabled(false);
  lbStatus = AdicionarCampo<dbui::DBText>(QStringLiteral("Status"), QStringLiteral("status_desc"), 0, 1);
  edBairro = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Bairro"), QStringLiteral("bai_002"), 1, 0, 2);
  edTaxa = AdicionarCampo<dbui::DBCurrencyEdit>(QStringLiteral("Taxa"), QStringLiteral("bai_003"), 2, 0);
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(3, 1);

  Create(QStringLiteral("bai_001"), QStringLiteral("sit_001"), id_bairro, true, true, true);
}

void TfrmDetalheBairro::qrCadastroNewRecord() {
  PreencherAuditoria();
}

void TfrmDetalheBairro::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  // Trimmed for the test only: a name made of blanks is refused, but the field itself is not
  // changed here.
  if (qrCadastro->FieldByName(QStringLiteral("bai_002")).AsString().trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("Descrição não informada!"));
    ui::Abort();
  }
  // A fee of 0 passes, only an empty one is refused. Abort leaves the method, so the focus has to
  // move before it.
  if (qrCadastro->FieldByName(QStringLiteral("bai_003")).IsNull()) {
    ui::Aviso(QStringLiteral("Taxa não informada!"));
    edTaxa->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheBairro::btSalvarClick() {
  // Brings the text still held by the controls into the record, so the search below compares the
  // name just typed.
  dsCadastro->UpdateRecord();
  if (qrCadastro->State() == db::DataSetState::Insert) {
    // Any district of any company and situation with exactly this name.
    db::Query q(&frmmenu().Conexao());
    q.SQL.setText(QStringLiteral("select 1 from bairro where bai_002 = :nome limit 1"));
    q.ParamByName(QStringLiteral("nome")).setAsString(qrCadastro->FieldByName(QStringLiteral("bai_002")).AsString());
    q.Open();
    if (!q.IsEmpty()) {
      ui::Aviso(QStringLiteral("Bairro ja cadastrado"));
      ui::Abort();
    }
  }
  gravarRegistro();
  // Points the query at the code just saved, so Refresh finds this row also when the form was
  // opened with id 0. The reread brings back status_desc too, which the database computes.
  qrCadastro->ParamByName(QStringLiteral("bai_001")).setValue(qrCadastro->FieldByName(QStringLiteral("bai_001")).Value());
  qrCadastro->Refresh();
}

void TfrmDetalheBairro::btNovoClick() {
  TfrmModeloCadastroSimples::btNovoClick();
  edBairro->setFocus();
}

void TfrmDetalheBairro::btExcluirClick() {
  if (!btExcluir->isEnabled()) return;
  // The values follow the order of the placeholders, :codigo then :empresa. The query closes only
  // when the routine returns true; otherwise the record stays open.
  if (ExcluirRegistroInativando(
          QStringLiteral("update bairro set sit_001 = 3 where bai_001 = :codigo and emp_001 = :empresa"),
          {qrCadastro->FieldByName(QStringLiteral("bai_001")).Value(), Projeto.iEmp}))
    qrCadastro->Close();
}

void TfrmDetalheBairro::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  // Tested after the base handler, so an Esc that it has already set to 0 does not cancel here.
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  }
}
