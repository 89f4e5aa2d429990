/*
 * Configures two base forms into a category search and a category record editor. The list opens
 * the editor by form name with a code, 0 standing for a new record, and the editor passes that
 * code on to Create. Both are tied to a company: the list through a filter on emp_001, the editor
 * through the company condition in its query.
 */
#include "catalog/Categorias.h"

#include <QIntValidator>

#include "shell/Projeto.h"

TfrmConsCategoria::TfrmConsCategoria(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(owner, QStringLiteral("select cat_001, cat_002 from categoria"), {0, 1}, {0, 1},
                                    {QStringLiteral("Código"), QStringLiteral("Descrição")}, 1,
                                    QStringLiteral(" emp_001=%1").arg(Projeto.iEmp), 0, 0) {
  // The company filter is turned into text once, when the list is made: for company 3 it reads "
  // emp_001=3". A list already open keeps that company even if Projeto.iEmp changes later.
  setCaption(QStringLiteral("Categoria"));
}

void TfrmConsCategoria::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheCategoria"), 0); }

void TfrmConsCategoria::btAbrirRegistroClick() {
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheCategoria"), qrConsulta->FieldByName(QStringLiteral("cat_001")).AsInteger());
}

TfrmDetalheCategoria::TfrmDetalheCategoria(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Categoria"));
  resize(520, 260);
  qrCadastro->SQL.setText(QStringLiteral(
      "select cat_001, emp_001, cat_002, codigo_departamento_balanca, sit_001, cat_003, b_exibir_icone, arquivo_img,"
      " usu_001_1, usu_001_2, usu_001_3, dat_001_1, dat_001_2, dat_001_3"
      " from categoria where cat_001 = :cat_001 and emp_001 = :id_empresa"));
  DefinirCampo(QStringLiteral("cat_001"), QStringLiteral("Código"), true);
  DefinirCampo(QStringLiteral("emp_001"), QStringLiteral("Empresa"), true);
  DefinirCampo(QStringLiteral("cat_002"), QStringLiteral("Descrição"), true);
  DefinirCampo(QStringLiteral("codigo_departamento_balanca"), QStringLiteral("Departamento (balança)"));
  DefinirCampo(QStringLiteral("sit_001"), QStringLiteral("Situação"), true);
  DefinirCampo(QStringLiteral("cat_003"), QString(), true);
  DefinirCampo(QStringLiteral("b_exibir_icone"), QString(), true);
  DefinirCodigoAutomatico(QStringLiteral("categoria"), QStringLiteral("cat_001"), QStringLiteral("emp_001"));

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("cat_001"), 0, 0);
  edDescricao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Descrição"), QStringLiteral("cat_002"), 1, 0, 2);
  edDepartamentoBalanca = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Departamento (balança)"),
                                                       QStringLiteral("codigo_departamento_balanca"), 2, 0);
  // Typing is held to 0 to 99, so the third digit of 100 is refused as it is typed. The edit is
  // the validator's parent and destroys it.
  edDepartamentoBalanca->setValidator(new QIntValidator(0, 99, edDepartamentoBalanca));
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(3, 1);

  Create(QStringLiteral("cat_001"), QStringLiteral("sit_001"), id, true, true, true);
}

void TfrmDetalheCategoria::qrCadastroNewRecord() {
  PreencherAuditoria();
  // Neither column has an edit on this form, so a new category gets its values here and the user
  // cannot change them on this screen.
  qrCadastro->FieldByName(QStringLiteral("cat_003")).setAsInteger(1);
  qrCadastro->FieldByName(QStringLiteral("b_exibir_icone")).setAsBoolean(false);
}

bool TfrmDetalheCategoria::RegistroEmUso() {
  return ExisteLinha(QStringLiteral("select 1 from materiais where cat_001 = :cat_001 and emp_001 = :emp_001 limit 1"));
}

void TfrmDetalheCategoria::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base form sees the key first. If it sets Key to 0, the Escape test below no longer matches
  // and the form stays open.
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}
