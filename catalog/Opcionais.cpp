/*
 * Lists the optional items of the current company and edits one at a time. The list opens the
 * record form by its class name, with id 0 for a new item or the code of the current row. The
 * record form sets up statements, fields and edits before it calls Create; a new record gets its
 * first values in qrCadastroNewRecord, and RegistroEmUso tells whether products or sale items
 * refer to it.
 */
#include "catalog/Opcionais.h"

#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

// The company number is written into the filter when the form is built, so a list already open
// keeps its company if Projeto.iEmp changes. The status text comes from the database function, not
// from a stored column.
TfrmConsOpcionais::TfrmConsOpcionais(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral("select id_opcional, descricao, valor,"
                         " cast(fn_situacoes(id_situacao) as varchar(200)) as staus_desc from opcional"),
          {0, 1, 2, 3}, {0, 1, 2},
          {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Status")}, 1,
          QStringLiteral(" id_empresa=%1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Consulta de Opcionais"));
}

void TfrmConsOpcionais::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheOpcional"), 0); }

void TfrmConsOpcionais::btAbrirRegistroClick() {
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheOpcional"), qrConsulta->FieldByName(QStringLiteral("id_opcional")).AsInteger());
}

TfrmDetalheOpcional::TfrmDetalheOpcional(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Opcional"));
  resize(520, 240);
  qrCadastro->SQL.setText(QStringLiteral("select id_opcional, descricao, valor, id_empresa, id_situacao from opcional"
                                         " where id_opcional =:id_opcional and id_empresa=:id_empresa"));
  // The code is the sequence's: the insert leaves it out and reads back what the database gave.
  qrCadastro->InsertSQL = QStringLiteral(
      "insert into opcional (descricao, valor, id_empresa, id_situacao)"
      " values (:descricao, :valor, :id_empresa, :id_situacao) returning id_opcional");
  // The row is matched on the :OLD_ code and company, because the same statement also writes both
  // columns.
  qrCadastro->ModifySQL = QStringLiteral(
      "update opcional set id_opcional = :id_opcional, descricao = :descricao, valor = :valor,"
      " id_empresa = :id_empresa, id_situacao = :id_situacao"
      " where id_opcional = :OLD_id_opcional and id_empresa = :OLD_id_empresa");
  qrCadastro->DeleteSQL =
      QStringLiteral("delete from opcional where id_opcional = :OLD_id_opcional and id_empresa = :OLD_id_empresa");
  DefinirCampo(QStringLiteral("id_opcional"), QStringLiteral("Código"), false, QString(), true);
  DefinirCampo(QStringLiteral("descricao"), QStringLiteral("Descrição"), true);
  DefinirCampo(QStringLiteral("valor"), QStringLiteral("Valor"), false, QStringLiteral("#,##0.00"));

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_opcional"), 0, 0);
  edDescricao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Descrição"), QStringLiteral("descricao"), 1, 0, 2);
  edValor = AdicionarCampo<dbui::DBCurrencyEdit>(QStringLiteral("Valor"), QStringLiteral("valor"), 2, 0, 1, jvdsCadastro);
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(3, 1);

  Create(QStringLiteral("id_opcional"), QStringLiteral("id_situacao"), id, true, true, true);
}

void TfrmDetalheOpcional::qrCadastroNewRecord() {
  // What the user sees while inserting; the stored code is the sequence's.
  qrCadastro->FieldByName(QStringLiteral("id_opcional"))
      .setAsInteger(ProximoCodigo(QStringLiteral("opcional"), QStringLiteral("id_opcional"), Projeto.iEmp,
                                  QStringLiteral("id_empresa")));
  // Only company and status are named, since the record's query selects no user or date column.
  PreencherAuditoria({.empresa = QStringLiteral("id_empresa"), .usuario = {}, .data = {}, .situacao = QStringLiteral("id_situacao")});
}

bool TfrmDetalheOpcional::RegistroEmUso() {
  // One row from either table is enough, so limit 1 ends the joined result there. The test goes by
  // code alone, without the company, and both halves use the same parameter.
  return ExisteLinha(QStringLiteral("select 1 from opicional_produto where opcional = :id_opcional"
                                    " union all select 1 from vendaitemopcional where id_opcional = :id_opcional limit 1"));
}
