/*
 * Configures two base forms for the unidades table: a searchable list and a form for one record.
 * The list opens the record form by its name, with 0 for a new unit or the selected uni_001 for an
 * existing one. The record form sets up its SQL, fields and controls first and only then calls
 * Create with that id.
 */
#include "catalog/Unidades.h"

#include "shell/Projeto.h"

// The fixed filter keeps the list to the session's company: with iEmp 3 it reads emp_001=3.
TfrmConsUnidade::TfrmConsUnidade(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner, QStringLiteral("select uni_001, uni_002, uni_003 from unidades"), {0, 1, 2}, {0, 1, 2},
          {QStringLiteral("Código"), QStringLiteral("Unidade"), QStringLiteral("Sigla")}, 1,
          QStringLiteral(" emp_001=%1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Unidades de Medida"));
}

void TfrmConsUnidade::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheUnidade"), 0); }

void TfrmConsUnidade::btAbrirRegistroClick() {
  // With no rows there is no uni_001 to read.
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheUnidade"), qrConsulta->FieldByName(QStringLiteral("uni_001")).AsInteger());
}

TfrmDetalheUnidade::TfrmDetalheUnidade(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Unidade"));
  resize(480, 240);
  qrCadastro->SQL.setText(QStringLiteral(
      "select uni_001, emp_001, uni_002, uni_003, sit_001, usu_001_1, usu_001_2, usu_001_3,"
      " dat_001_1, dat_001_2, dat_001_3 from unidades where uni_001 = :uni_001 and emp_001 = :id_empresa"));
  DefinirCampo(QStringLiteral("uni_001"), QStringLiteral("Código"), true);
  DefinirCampo(QStringLiteral("uni_002"), QStringLiteral("Unidade"), true);
  DefinirCampo(QStringLiteral("uni_003"), QStringLiteral("Sigla"), true);
  DefinirCodigoAutomatico(QStringLiteral("unidades"), QStringLiteral("uni_001"), QStringLiteral("emp_001"));

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("uni_001"), 0, 0);
  edUnidade = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Unidade"), QStringLiteral("uni_002"), 1, 0);
  edSigla = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Sigla"), QStringLiteral("uni_003"), 1, 1);
  gradeDados->setColumnStretch(0, 1);
  // The empty row 2 takes the spare height, so the fields stay together at the top.
  gradeDados->setRowStretch(2, 1);

  Create(QStringLiteral("uni_001"), QStringLiteral("sit_001"), id, true, true, true);
}

void TfrmDetalheUnidade::qrCadastroNewRecord() {
  PreencherAuditoria();
}

// One material of the same company is enough to count as use, so the query stops at the first row.
bool TfrmDetalheUnidade::RegistroEmUso() {
  return ExisteLinha(QStringLiteral("select 1 from materiais where uni_001 = :uni_001 and emp_001 = :emp_001 limit 1"));
}

void TfrmDetalheUnidade::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  edUnidade->setFocus();
}

void TfrmDetalheUnidade::FormKeyPress(int& Key) {
  TfrmModeloCadastroSimples::FormKeyPress(Key);
  // Enter moves on to the next control; Key is zeroed so that the press counts as handled.
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}
