/*
 * Searches quotes as a master list with detail lines: Listar rebuilds and opens the list query,
 * and AbrirItens reopens the line query for the current row, also whenever the list scrolls. The
 * situacao given to the constructor decides the titles, the SQL restriction, the in-memory filter
 * and the expiry test. The form ends through acAlterarExecute, which stores the quote number and
 * sets Tag to 1, or through acSairExecute, which sets Tag to 0 and leaves id_orcamentoretorno as
 * it was, so Tag has to be read first.
 */
#include "sales/entry/TfrmConsultaorcamento.h"

#include <QApplication>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/CondicaoBusca.h"

namespace {

// The customer's name by the id alone (the editor takes a customer of any
// company), the session company's row first, so a quote is listed once.
const QString kLista = QStringLiteral(
    "select distinct o.id_orcamento, o.id_empresa, o.id_cliente, o.data, o.id_usuario, o.valor_total,"
    " o.valor_desconto, o.valor_acrescimo, o.id_situacao, c.cli_001, c.cli_003 as nome_cliente, o.data_validade,"
    " o.tipo_fechamento"
    " from orcamento o"
    " left join lateral (select cli_001, cli_003 from clientes where cli_001 = o.id_cliente"
    "   order by (emp_001 = o.id_empresa) desc, emp_001 limit 1) c on true"
    " where o.id_empresa = :EMP");

}  // namespace

TfrmConsultaorcamento::TfrmConsultaorcamento(QWidget* sender, int sit, const QString& tipo)
    : TfrmModelo(sender), situacao(sit), tipo_finalizacao(tipo) {
  setCaption(QStringLiteral("Consulta de orçamento"));
  auto* l = new QVBoxLayout(PnlDados);
  lbTitulo = new QLabel(PnlDados);
  lbTeclas = new QLabel(PnlDados);
  auto* linha = new QHBoxLayout;
  edBusca = new QLineEdit(PnlDados);
  cbCampo = new QComboBox(PnlDados);
  cbCampo->addItems({QStringLiteral("Código"), QStringLiteral("Nome")});
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });
  linha->addWidget(edBusca, 1);
  linha->addWidget(cbCampo);
  linha->addWidget(btFiltrar);

  qrConsulta = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrConsulta->ReadOnly = true;
  dsConsulta = new dbui::DataSource(qrConsulta, this);
  qrItens = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrItens->ReadOnly = true;
  // The inner join leaves out a line whose product is not registered in materiais for the quote's
  // own company.
  qrItens->SQL.setText(QStringLiteral(
      "select oi.id_material, m.mat_003 as descricao, oi.quantidade, oi.valor_unitario, oi.valor_total"
      " from orcamento_item oi join materiais m on m.mat_001 = oi.id_material and m.emp_001 = oi.id_empresa"
      " where oi.id_orcamento = :ORC and oi.id_empresa = :EMP order by oi.item"));
  dsItens = new dbui::DataSource(qrItens, this);

  grdOrcamentos = new dbui::DBGrid(PnlDados);
  grdOrcamentos->setDataSource(dsConsulta);
  auto* m = grdOrcamentos->gridModel();
  m->addColumn(QStringLiteral("id_orcamento"), QStringLiteral("Orçamento"));
  m->addColumn(QStringLiteral("nome_cliente"), QStringLiteral("Cliente"));
  m->addColumn(QStringLiteral("data"), QStringLiteral("Data")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
  m->addColumn(QStringLiteral("data_validade"), QStringLiteral("Validade")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
  m->addColumn(QStringLiteral("valor_total"), QStringLiteral("Total:R$")).DisplayFormat = QStringLiteral("#,##0.00");
  m->columnsChanged();
  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setDataSource(dsItens);
  auto* mi = grdItens->gridModel();
  mi->addColumn(QStringLiteral("id_material"), QStringLiteral("Código"));
  mi->addColumn(QStringLiteral("descricao"), QStringLiteral("Produto"));
  mi->addColumn(QStringLiteral("quantidade"), QStringLiteral("Qtde")).DisplayFormat = QStringLiteral("0.00");
  mi->addColumn(QStringLiteral("valor_unitario"), QStringLiteral("Valor unitário")).DisplayFormat =
      QStringLiteral("#,##0.00");
  mi->addColumn(QStringLiteral("valor_total"), QStringLiteral("Valor total")).DisplayFormat = QStringLiteral("#,##0.00");
  mi->columnsChanged();

  l->addWidget(lbTitulo);
  l->addLayout(linha);
  l->addWidget(grdOrcamentos, 3);
  l->addWidget(grdItens, 2);
  l->addWidget(lbTeclas);
  btSair = adicionarBotao(QStringLiteral("F12(SAIR)"), [this] { acSairExecute(); });
  btAlterar = adicionarBotao(QString(), [this] { acAlterarExecute(); });

  // 11 is the one value that installs the record filter and the expiry test. 99 shares the
  // "pendentes" titles with the remaining values and differs from them just in the SQL that Listar
  // builds.
  if (situacao == 11) {
    lbTitulo->setText(QStringLiteral("ORÇAMENTOS CONCLUÍDOS"));
    lbTeclas->setText(QStringLiteral("F2| SELECIONAR ORÇAMENTO"));
    btAlterar->setText(QStringLiteral("F2(SELECIONAR)"));
    // The finishing kind, in memory, over every later filtering too.
    qrConsulta->OnFilterRecord = [this](db::DataSet& ds) {
      return ds.FieldByName(QStringLiteral("tipo_fechamento")).AsString() == tipo_finalizacao;
    };
    qrConsulta->setFiltered(true);
  } else {
    lbTitulo->setText(QStringLiteral("ORÇAMENTOS PENDENTES"));
    lbTeclas->setText(QStringLiteral("F2| ALTERAR ORÇAMENTO"));
    btAlterar->setText(QStringLiteral("F2(ALTERAR)"));
  }
  // Set once qrItens has its SQL, because AbrirItens opens that query; the first Listar below
  // already needs it.
  qrConsulta->AfterScroll = [this](db::DataSet&) { AbrirItens(); };
  // Loads the list with no search condition, so the form starts with every quote that situacao
  // lets through.
  Listar(QString(), {});
  resize(900, 600);
}

void TfrmConsultaorcamento::Listar(const QString& condicao, const QVariantList& valores) {
  QString sql = kLista;
  if (situacao == 99) sql += QStringLiteral(" and o.id_situacao <> 1");
  // condicao lands directly behind the where clause, so it must start with " and", and it must
  // come before the order by. Its values go in valores, not in the text.
  sql += condicao + QStringLiteral(" order by o.data");
  qrConsulta->Close();
  qrConsulta->SQL.setText(sql);
  // Values follow the order in which the parameters appear in the SQL: the company for :EMP in
  // kLista, then those of condicao.
  qrConsulta->setParams(QVariantList{Projeto.iEmp} + valores);
  qrConsulta->Open();
  qrConsulta->First();
  // Called outright so the lines match the new list even without a scroll event, for example when
  // the search found nothing and the lines of the previous quote must go.
  AbrirItens();
}

void TfrmConsultaorcamento::AbrirItens() {
  qrItens->Close();
  // Without a current quote the id is 0. The query is opened all the same, so the lines grid shows
  // an empty result instead of a closed one.
  const int id = qrConsulta->Active() && !qrConsulta->IsEmpty()
                     ? qrConsulta->FieldByName(QStringLiteral("id_orcamento")).AsInteger()
                     : 0;
  qrItens->setParams(ArrayDeVariant(id, Projeto.iEmp));
  qrItens->Open();
}

void TfrmConsultaorcamento::FormShow() {
  TfrmModelo::FormShow();
  // Resets the search fields only; the list stays as Listar last loaded it.
  edBusca->clear();
  cbCampo->setCurrentIndex(0);
  edBusca->setFocus();
}

void TfrmConsultaorcamento::btFiltrarClick() {
  const QString termo = edBusca->text();
  // Index 0 is "Código", so this test depends on the order in which the constructor adds the
  // items.
  if (cbCampo->currentIndex() == 0) {
    // A term that is not a whole number searches quote 0: nothing.
    Listar(QStringLiteral(" and o.id_orcamento = :ID"), ArrayDeVariant(txt::StrToIntDef(termo.trimmed(), 0)));
  } else {
    // "silva" is sent as "%silva%" and matches anywhere in the name, in upper or lower case.
    // EscaparLike is applied to the term alone, before the two outer wildcards are added, so those
    // keep their meaning. A quote whose customer was not found has a null name and cannot match.
    Listar(QStringLiteral(" and upper(c.cli_003) like upper(:NOME)"),
           ArrayDeVariant(QStringLiteral("%") + EscaparLike(termo) + QStringLiteral("%")));
  }
  // From the grid the arrow keys can pick a quote at once, and Enter is not turned into a move to
  // the next control.
  grdOrcamentos->setFocus();
}

void TfrmConsultaorcamento::acAlterarExecute() {
  if (!qrConsulta->Active() || qrConsulta->IsEmpty()) {
    ui::Mensagem(QStringLiteral("Não existe orçamento para ser alterado"), QStringLiteral("Alerta"), ui::Ok,
                 ui::Icon::Question, ui::Ok);
    edBusca->setFocus();
    return;
  }
  if (situacao == 11) {
    const QDate validade = qrConsulta->FieldByName(QStringLiteral("data_validade")).AsDate();
    // A quote without a validity date never expires, and one valid until today is still accepted;
    // it is refused from the next day on. The form stays open after the warning so that another
    // quote can be chosen.
    if (validade.isValid() && validade < app::agora().date()) {
      ui::Mensagem(QStringLiteral("Este orçamento já está vencido!"), QStringLiteral("Atenção"), ui::Ok,
                   ui::Icon::Information, ui::Ok);
      return;
    }
  }
  // The result and Tag are stored before Close, so they are in place when the caller gets control
  // back.
  id_orcamentoretorno = qrConsulta->FieldByName(QStringLiteral("id_orcamento")).AsInteger();
  Tag = 1;
  Close();
}

void TfrmConsultaorcamento::acSairExecute() {
  Tag = 0;
  Close();
}

void TfrmConsultaorcamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base class sees the key first. If it sets Key to 0, the switch below falls to its default
  // and does nothing more.
  TfrmModelo::FormKeyDown(Key, Shift);
  switch (Key) {
    case Qt::Key_F2:
      Key = 0;
      acAlterarExecute();
      return;
    case Qt::Key_F12:
      Key = 0;
      acSairExecute();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter works like Tab everywhere except in the quotes grid, where the key is passed on
      // unchanged.
      if (QApplication::focusWidget() != grdOrcamentos) {
        Key = 0;
        focusNextChild();
      }
      return;
    default: return;
  }
}
