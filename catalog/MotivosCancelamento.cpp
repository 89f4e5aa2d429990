/*
 * Lists the cancellation reasons and edits one at a time. The list hands its query, columns and
 * titles to the base class and opens the record form with id 0 for a new reason or with the id of
 * the current row. The record form sets its own statements, fields and edit, and calls Create
 * last, once these are in place.
 */
#include "catalog/MotivosCancelamento.h"

#include "shell/forms/Teclas.h"

TfrmConsultarMotivoCancelamento::TfrmConsultarMotivoCancelamento(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(owner, QStringLiteral("select id, motivo from motivo_cancelamento"), {0, 1},
                                    {0, 1}, {QStringLiteral("Id"), QStringLiteral("Motivo")}, 1, QString(), 0, 0) {
  setCaption(QStringLiteral("Motivo de Cancelamento"));
}

// The form is named by text, which the compiler does not check against the class name.
void TfrmConsultarMotivoCancelamento::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmCadastroMotivo"), 0); }

void TfrmConsultarMotivoCancelamento::btAbrirRegistroClick() {
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmCadastroMotivo"), qrConsulta->FieldByName(QStringLiteral("id")).AsInteger());
}

TfrmCadastroMotivo::TfrmCadastroMotivo(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastrar Motivo de Cancelamento"));
  resize(560, 220);
  qrCadastro->SQL.setText(QStringLiteral("select id, motivo from motivo_cancelamento where id = :id"));
  // The table has no primary key: its statements are given. The insert reads
  // back the id the serial gave, so the saved record is the one shown after.
  qrCadastro->InsertSQL = QStringLiteral("insert into motivo_cancelamento(motivo) values(:motivo) returning id");
  qrCadastro->ModifySQL = QStringLiteral("update motivo_cancelamento set motivo = :motivo where id = :Old_id");
  qrCadastro->DeleteSQL = QStringLiteral("delete from motivo_cancelamento where id = :Old_id");
  DefinirCampo(QStringLiteral("id"), QStringLiteral("Id"), false, QString(), true);
  DefinirCampo(QStringLiteral("motivo"), QStringLiteral("Motivo"), true);

  edMotivo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Motivo"), QStringLiteral("motivo"), 0, 0);
  edMotivo->setValidator(ValidadorMaiusculas(edMotivo));
  gradeDados->setColumnStretch(0, 1);
  gradeDados->setRowStretch(1, 1);

  Create(QStringLiteral("id"), QString(), id, true, true, true, QString(), 0, true);
}

void TfrmCadastroMotivo::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base class gets the key first and can change it; Escape is tested on what it leaves. Key
  // is set to 0 before closing so that it counts as handled.
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}
