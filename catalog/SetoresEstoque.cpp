/*
 * Lists the stock sectors of the session company and edits one of them. The list opens the record
 * form by its class name through AbrirCadastro, passing the id of the current row. The form's
 * constructor first sets the query, the field rules and the automatic code, then builds the
 * controls and calls Create last, since Create works on what was declared before it. Deleting goes
 * through the reserved-sector check before it reaches the base form.
 */
#include "catalog/SetoresEstoque.h"

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"

TfrmConsSetor::TfrmConsSetor(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner, QStringLiteral("select id_setor, descricao, fn_situacoes(id_situacao) as situacao from setor_estoque"),
          {0, 1, 2}, {0, 1}, {QStringLiteral("Código"), QStringLiteral("Setor"), QStringLiteral("Status")}, 1,
          QStringLiteral(" id_empresa=%1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Setores de Estoque"));
}

// Id 0 stands for no existing row, where btAbrirRegistroClick passes the id_setor of the current
// one.
void TfrmConsSetor::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheSetor"), 0); }

void TfrmConsSetor::btAbrirRegistroClick() {
  // With an empty list there is no current row to read id_setor from.
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheSetor"), qrConsulta->FieldByName(QStringLiteral("id_setor")).AsInteger());
}

TfrmDetalheSetor::TfrmDetalheSetor(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Setor"));
  setTitulo(QStringLiteral("Cadastro de Setor"));
  resize(480, 240);
  qrCadastro->SQL.setText(
      QStringLiteral("select id_setor, id_empresa, descricao, id_situacao from setor_estoque"
                     " where id_setor = :id_setor and id_empresa = :id_empresa"));
  DefinirCampo(QStringLiteral("id_setor"), QStringLiteral("Código"), true);
  DefinirCampo(QStringLiteral("descricao"), QStringLiteral("Descrição"), true);
  DefinirCampo(QStringLiteral("id_situacao"), QStringLiteral("Status"));
  DefinirCodigoAutomatico(QStringLiteral("setor_estoque"), QStringLiteral("id_setor"), QStringLiteral("id_empresa"));

  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_setor"), 0, 0);
  cbStatus = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Status"), QStringLiteral("id_situacao"), 0, 1);
  // The texts pair with the stored values by position: ATIVO writes 4 and INATIVO writes 3 to
  // id_situacao.
  cbStatus->setItems({QStringLiteral("ATIVO"), QStringLiteral("INATIVO")}, {4, 3});
  edDescricao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Descrição"), QStringLiteral("descricao"), 1, 0, 2);
  gradeDados->setColumnStretch(0, 1);
  gradeDados->setRowStretch(2, 1);

  Create(QStringLiteral("id_setor"), QStringLiteral("id_situacao"), id, true, true, true);
}

void TfrmDetalheSetor::qrCadastroNewRecord() {
  PreencherAuditoria(
      {.empresa = QStringLiteral("id_empresa"), .usuario = {}, .data = {}, .situacao = QStringLiteral("id_situacao")});
}

void TfrmDetalheSetor::btExcluirClick() {
  if (!btExcluir->isEnabled()) return;
  // Sector 1 is refused here, before the base class runs its own delete steps.
  if (qrCadastro->FieldByName(QStringLiteral("id_setor")).AsInteger() == 1) {
    ui::Mensagem(QStringLiteral("Este registro é reservado pelo sistema e não pode ser excluído!"),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Information, ui::Ok);
    return;
  }
  TfrmModeloCadastroSimples::btExcluirClick();
}

// A sector counts as used when a product names it or when it has a product stock row, even one
// with quantity 0, because the quantity is not tested.
bool TfrmDetalheSetor::RegistroEmUso() {
  return ExisteLinha(QStringLiteral("select 1 from materiais where id_setor = :id_setor and emp_001 = :id_empresa"
                                    " union all select 1 from setor_estoque_material"
                                    " where id_setor = :id_setor and id_empresa = :id_empresa limit 1"));
}
