/*
 * Lists the ingredients of the session company and edits one of them in a record form. The list
 * opens the form by its class name, with id 0 for a new ingredient or the id_composicao of the
 * current row. The form's constructor lays down the SQL, field rules, lookups and controls before
 * it calls Create, and the qrCadastro handlers then act on the row as it is opened, started and
 * posted. Stock belongs to a sector and is only displayed here. A save can go on to recalculate
 * product costs, depending on a company setting read when the form is shown.
 */
#include "catalog/Composicoes.h"

#include <QPushButton>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Estoque.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// These are the id_situacao values behind the "Ativo" check box. The insert statement carries the
// 4 as a literal, so a change here has to be made there too.
constexpr int kAtivo = 4;
constexpr int kInativo = 3;

}  // namespace

// ================================================================ TfrmConsComposicao

// The stock comes from a subquery, so the searched columns stay those of COMPOSICAO alone.
TfrmConsComposicao::TfrmConsComposicao(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral(" SELECT c.id_composicao, c.descricao, c.valor_custo, c.estoque_minimo,"
                         " cast(fn_situacoes(c.id_situacao) as varchar(200)) as staus_desc,"
                         " coalesce((select sum(sec.quantidade) from setor_estoque_composicao sec"
                         "   where sec.id_composicao=c.id_composicao and sec.id_empresa=c.id_empresa"
                         "   and sec.id_setor=c.id_setor), 0.00) as estoque"
                         " FROM composicao c"),
          {0, 1, 2, 3, 4}, {0, 1},
          {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor Custo"),
           QStringLiteral("Estoque Min."), QStringLiteral("Status")},
          1, QStringLiteral(" c.id_empresa=%1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Consulta Ingrediente/Item de Composição"));
}

void TfrmConsComposicao::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheComposicao"), 0); }

void TfrmConsComposicao::btAbrirRegistroClick() {
  // An empty list has no current row to take id_composicao from, so the click does nothing.
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheComposicao"),
                qrConsulta->FieldByName(QStringLiteral("id_composicao")).AsInteger());
}

// ================================================================ TfrmDetalheComposicao

TfrmDetalheComposicao::TfrmDetalheComposicao(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Ingrediente/Item de Composição"));
  setTitulo(QStringLiteral("Cadastro de Composição"));
  resize(640, 380);

  // The left join keeps an ingredient that has no stock row in its sector; estoque is then null.
  // That column is for display, and neither the insert nor the update writes it.
  qrCadastro->SQL.setText(QStringLiteral(
      "select c.id_composicao, c.id_empresa, c.descricao, c.valor_custo, c.estoque_minimo, c.id_unidade,"
      " c.rendimento, c.codigo_ref, c.id_setor, c.id_situacao, sec.quantidade as estoque"
      " from composicao c"
      " left join setor_estoque_composicao sec on sec.id_composicao = c.id_composicao"
      "   and sec.id_empresa = c.id_empresa and sec.id_setor = c.id_setor"
      " where c.id_composicao = :id_composicao and c.id_empresa = :id_empresa"));
  // Written by key and company; a new ingredient is active, and neither is uploaded yet.
  qrCadastro->InsertSQL = QStringLiteral(
      "insert into composicao (id_composicao, id_empresa, descricao, valor_custo, estoque_minimo, id_unidade,"
      " rendimento, codigo_ref, id_setor, id_situacao, integrado)"
      " values (:id_composicao, :id_empresa, :descricao, :valor_custo, :estoque_minimo, :id_unidade,"
      " :rendimento, :codigo_ref, :id_setor, 4, false)");
  // Every saved edit puts integrado back to false, so a row that was already uploaded counts as
  // pending again. The status comes from the record here: unticking "Ativo" stores 3.
  qrCadastro->ModifySQL = QStringLiteral(
      "update composicao set descricao = :descricao, valor_custo = :valor_custo, estoque_minimo = :estoque_minimo,"
      " id_unidade = :id_unidade, rendimento = :rendimento, codigo_ref = :codigo_ref, id_setor = :id_setor,"
      " id_situacao = :id_situacao, integrado = false"
      " where id_composicao = :OLD_id_composicao and id_empresa = :OLD_id_empresa");
  qrCadastro->DeleteSQL = QStringLiteral(
      "delete from composicao where id_composicao = :OLD_id_composicao and id_empresa = :OLD_id_empresa");
  DefinirCampo(QStringLiteral("id_composicao"), QStringLiteral("Código"), true, QString(), true);
  DefinirCampo(QStringLiteral("id_empresa"), QStringLiteral("Empresa"), true);
  DefinirCampo(QStringLiteral("descricao"), QStringLiteral("Descrição"), true);
  DefinirCampo(QStringLiteral("valor_custo"), QStringLiteral("Valor Custo"), false, QStringLiteral("#,##0.00"));
  DefinirCampo(QStringLiteral("estoque_minimo"), QStringLiteral("Estoque Mínimo"), false, QStringLiteral("#,##0.000"));
  DefinirCampo(QStringLiteral("id_unidade"), QStringLiteral("Unidade de Medida"), true);
  DefinirCampo(QStringLiteral("rendimento"), QStringLiteral("Rendimento %"), false, QStringLiteral("#,##0.00"));
  DefinirCampo(QStringLiteral("codigo_ref"), QStringLiteral("Código de Referência"));
  DefinirCampo(QStringLiteral("id_setor"), QStringLiteral("Setor de estoque"), true);
  DefinirCodigoAutomatico(QStringLiteral("composicao"), QStringLiteral("id_composicao"), QStringLiteral("id_empresa"));

  // The lists of the session company: active units ("UN - UNIDADE") and the stock sectors.
  auto lista = [this](std::shared_ptr<db::Query>& q, const QString& sql) {
    // q refers to a member of the form, so the form keeps its own hold on the query next to the
    // data source built on it.
    q = std::make_shared<db::Query>(&frmmenu().Conexao());
    q->ReadOnly = true;
    q->SQL.setText(sql);
    // Both statements passed to this helper must contain :id_empresa, and it has to be bound
    // before Open runs them.
    q->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    q->Open();
    return new dbui::DataSource(q, this);
  };
  // A unit that has been made inactive drops out of this list even if an ingredient still refers
  // to it.
  auto* dsUnidades = lista(qrUnidades, QStringLiteral("SELECT uni_001, emp_001, cast(concat(uni_003, ' - ', uni_002)"
                                                      " as varchar(100)) as descricao FROM unidades"
                                                      " where sit_001=4 and emp_001=:id_empresa order by uni_003"));
  auto* dsSetores = lista(qrSetores, QStringLiteral("select id_setor, descricao from setor_estoque"
                                                    " where id_empresa=:id_empresa order by descricao"));

  // The trailing numbers place each control by row and column, with an optional column span: the
  // description sits in row 1, column 0 and covers all three columns.
  edCodigo = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código"), QStringLiteral("id_composicao"), 0, 0);
  ckAtivo = AdicionarCampo<dbui::DBCheckBox>(QString(), QStringLiteral("id_situacao"), 0, 2);
  ckAtivo->setText(QStringLiteral("Ativo"));
  ckAtivo->setValues(kAtivo, kInativo);
  edDescricao = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Descrição"), QStringLiteral("descricao"), 1, 0, 3);
  edValorCusto =
      AdicionarCampo<dbui::DBCurrencyEdit>(QStringLiteral("Valor Custo"), QStringLiteral("valor_custo"), 2, 0);
  edEstoqueMinimo =
      AdicionarCampo<dbui::DBEdit>(QStringLiteral("Estoque Mínimo"), QStringLiteral("estoque_minimo"), 2, 1);
  edRendimento = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Rendimento %"), QStringLiteral("rendimento"), 2, 2);
  cbUnidade = AdicionarCampo<dbui::DBLookupComboBox>(QStringLiteral("Unidade de Medida"), QStringLiteral("id_unidade"), 3, 0);
  // The combo shows descricao but stores uni_001 in id_unidade.
  cbUnidade->setListSource(dsUnidades, QStringLiteral("uni_001"), QStringLiteral("descricao"));
  edCodigoRef = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Código de Referência"), QStringLiteral("codigo_ref"), 3, 1, 2);
  cbSetor = AdicionarCampo<dbui::DBLookupComboBox>(QStringLiteral("Setor de estoque"), QStringLiteral("id_setor"), 4, 0);
  cbSetor->setListSource(dsSetores, QStringLiteral("id_setor"), QStringLiteral("descricao"));
  // This is a plain edit, not bound to estoque, because it must follow the sector being chosen
  // while the loaded field stays with the sector the row was read with. qrCadastroAfterOpen and
  // SetorChange fill it.
  edEstoqueSetor = new QLineEdit(PnlDados);
  edEstoqueSetor->setReadOnly(true);
  edEstoqueSetor->setEnabled(false);
  colocarCampo(edEstoqueSetor, QStringLiteral("Estoque no setor"), 4, 1, 1);
  gradeDados->setColumnStretch(2, 1);
  // Row 5 lies below the last row in use, so it takes the spare height and the fields stay
  // together at the top.
  gradeDados->setRowStretch(5, 1);

  // Keep this last: the handler that runs after the query opens writes to edEstoqueSetor, which
  // must exist by then.
  Create(QStringLiteral("id_composicao"), QStringLiteral("id_situacao"), id, true, true, true);
}

// The company's flag lands in atualiza_custo, which btSalvarClick consults later.
void TfrmDetalheComposicao::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  BuscarPermissao(atualiza_custo,
                  QStringLiteral("select b_atualiza_custo_material_composicao from empresas where emp_001 = :EMP"),
                  QVariantList{Projeto.iEmp});
}

// Enter moves to the next control, except on a button, where it keeps its usual effect. The base
// form sees the key first, and clearing Key marks it as handled.
void TfrmDetalheComposicao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
    Key = 0;
    focusNextChild();
  }
}

void TfrmDetalheComposicao::qrCadastroNewRecord() {
  // User and date are left blank because the form's query selects no such columns.
  PreencherAuditoria({.empresa = QStringLiteral("id_empresa"), .usuario = {}, .data = {}, .situacao = QStringLiteral("id_situacao")});
  // The yield is a percentage, so a new ingredient starts with no loss.
  qrCadastro->FieldByName(QStringLiteral("rendimento")).setAsFloat(100);
}

void TfrmDetalheComposicao::qrCadastroAfterOpen() {
  qrCadastro->FieldByName(QStringLiteral("id_setor")).OnChange = [this](db::Field&) { SetorChange(); };
  const db::Field& estoque = qrCadastro->FieldByName(QStringLiteral("estoque"));
  // A null estoque, meaning no stock row for the sector, is shown as zero with three decimals.
  edEstoqueSetor->setText(txt::FormatFloat(QStringLiteral("0.000"), estoque.IsNull() ? 0.0 : estoque.AsFloat()));
}

void TfrmDetalheComposicao::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  // Zero is accepted as a cost. A negative one gives the message, returns the focus to the cost
  // field and aborts the post.
  if (qrCadastro->FieldByName(QStringLiteral("valor_custo")).AsFloat() < 0) {
    ui::Aviso(QStringLiteral("O valor de custo não pode ser negativo!"));
    edValorCusto->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheComposicao::SetorChange() {
  // Zero is the figure shown for a sector where the ingredient has no stock row.
  double quantidade = 0;
  BuscarDecimal(quantidade,
                QStringLiteral("select quantidade from setor_estoque_composicao"
                               " where id_composicao = :COMP and id_setor = :SETOR and id_empresa = :EMP"),
                QVariantList{qrCadastro->FieldByName(QStringLiteral("id_composicao")).AsInteger(),
                 qrCadastro->FieldByName(QStringLiteral("id_setor")).AsInteger(), Projeto.iEmp});
  edEstoqueSetor->setText(txt::FormatFloat(QStringLiteral("0.000"), quantidade));
}

// An ingredient is in use once a product sheet or a stock movement refers to it; a row in
// setor_estoque_composicao alone does not count. The limit applies to the whole union, as one
// match is enough.
bool TfrmDetalheComposicao::RegistroEmUso() {
  return ExisteLinha(QStringLiteral(
      "select 1 from materiais_composicao where id_composicao = :id_composicao and id_empresa = :id_empresa"
      " union all select 1 from movimento_estoque_composicao"
      "   where id_composicao = :id_composicao and id_empresa = :id_empresa limit 1"));
}

// The recalculation receives only the ingredient's id, not its cost, so the save has to come
// first.
void TfrmDetalheComposicao::btSalvarClick() {
  TfrmModeloCadastroSimples::btSalvarClick();
  // The products whose sheet holds the ingredient take its new cost.
  if (atualiza_custo) RecalcularCustoComposicao(qrCadastro->FieldByName(QStringLiteral("id_composicao")).AsInteger());
}
