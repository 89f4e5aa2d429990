/*
 * Holds two small report forms, one for the manual account movements of customers in a period and
 * one for the customers with a birthday in a month. Both work in the same way: the print button
 * opens the form's query with the current filter values, stops with a notice when there are no
 * rows, and otherwise turns the open rows into a report for the preview. The report builders read
 * the query as they find it, so the opening method has to run first. They also take the period or
 * month in the heading from the fields, which must still hold the values the query was opened
 * with.
 */
#include "reports/forms/TfrmRelatorioClientes.h"

#include <QGridLayout>

#include "platform/app/Clock.h"
#include "reports/Saida.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// Manual movements only (those a sale made are in the sale's own reports);
// the end day counts whole and midnight of the next day belongs to the next
// period.
const QString kSqlMovimento = QStringLiteral(
    "select mc.id_cliente, c.cli_002 as cliente, mc.data as data_movimento, c.saldo_atual, c.limite_credito,\n"
    "       case when mc.tipo_movimento = 'E' then 'Crédito' else 'Débito' end as credito_debito,\n"
    "       mc.valor, mc.id_venda, mc.observacao, u.usu_002 as responsavel, mc.lancamento_manual\n"
    "  from movimentocontacliente mc\n"
    "  join clientes c on c.cli_001 = mc.id_cliente and c.emp_001 = mc.id_empresa\n"
    "  left join usuarios u on u.usu_001 = mc.id_usuario\n"
    " where mc.lancamento_manual\n"
    "   and (mc.id_cliente = :id_cliente or :id_cliente = 0)\n"
    "   and mc.id_empresa = :id_empresa\n"
    "   and mc.data >= :data_1 and mc.data < :data_2\n"
    " order by mc.id_cliente, mc.tipo_movimento, mc.data");

// The inner select finds each customer's latest sale, and the left join keeps customers who never
// bought, with that date empty. Only the month of birth is compared, so the year does not matter,
// and a customer without a birth date matches no month. Rows come in order of day, then name.
const QString kSqlAniversariantes = QStringLiteral(
    "select c.cli_001 as codigo, c.cli_002 as nome, c.cli_012 as telefone1, c.cli_013 as telefone2,\n"
    "       c.celular1, c.data_nascimento, substr(c.observacao, 1, 200) as observacao, c.email,\n"
    "       uv.data_ultima_venda\n"
    "  from clientes c\n"
    "  left join (select cli_001, emp_001, max(ven_004) as data_ultima_venda from venda\n"
    "              where cli_001 <> 0 group by cli_001, emp_001) uv\n"
    "    on uv.cli_001 = c.cli_001 and uv.emp_001 = c.emp_001\n"
    " where c.emp_001 = :id_empresa and date_part('month', c.data_nascimento) = :mes\n"
    " order by date_part('day', c.data_nascimento), c.cli_002");

}  // namespace

// ------------------------------------------------------------ account movements

TfrmRelatorioMovimentoContaCliente::TfrmRelatorioMovimentoContaCliente(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmRelatorioMovimentoContaCliente"));
  setCaption(QStringLiteral("Relatório de movimento de conta cliente"));
  resize(620, 260);
  // The lookup brings three widgets, the code field, the search button and the name label, which
  // are placed one by one in the grid below.
  lkCliente = new rel::TLookupCodigo(PnlDados, rel::SqlNomeCliente(), rel::PesquisaClientes());
  lkCliente->edCodigo->setObjectName(QStringLiteral("edCliente"));
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  auto* g = new QGridLayout(PnlDados);
  ColocarComRotulo(g, lkCliente->edCodigo, QStringLiteral("Cliente"), 0, 0);
  g->addWidget(lkCliente->btPesquisa, 0, 1, Qt::AlignBottom);
  g->addWidget(lkCliente->lbNome, 0, 2, Qt::AlignBottom);
  ColocarComRotulo(g, dtInicio, QStringLiteral("Início"), 1, 0);
  ColocarComRotulo(g, dtFim, QStringLiteral("Fim"), 1, 2);
  g->setColumnStretch(2, 1);
  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { Close(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  // release() passes ownership of the new query to the shared pointer, which deletes it with its
  // last holder.
  qrMovimento = std::shared_ptr<db::Query>(NovaQuery().release());

  // The period starts as the current month so far: on 17 March it runs from 1 to 17 March.
  const QDate hoje = app::agora().date();
  dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFim->setDate(hoje);
  // Zero selects all customers in AbrirMovimentos, so printing without touching the field covers
  // everyone.
  lkCliente->edCodigo->setText(QStringLiteral("0"));
}

TfrmRelatorioMovimentoContaCliente::~TfrmRelatorioMovimentoContaCliente() = default;

// Makes Enter move to the next field. The base class sees the key first; if it sets Key to zero,
// the test below fails and the focus stays.
void TfrmRelatorioMovimentoContaCliente::FormKeyPress(int& Key) {
  TfrmModelo::FormKeyPress(Key);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  // Key is a reference, so the caller sees zero and does not handle Enter a second time.
  Key = 0;
  focusNextChild();
}

bool TfrmRelatorioMovimentoContaCliente::AbrirMovimentos() {
  // A blank or unknown code lists every customer.
  int cliente = 0;
  // Blank and "0" skip the lookup and leave cliente at 0, which satisfies ":id_cliente = 0" in the
  // query and so switches the customer condition off.
  if (!lkCliente->edCodigo->text().trimmed().isEmpty() && lkCliente->edCodigo->text().trimmed() != QLatin1String("0")) {
    // Runs the field's exit handling here so that Codigo() answers for the text as it stands now,
    // even if the focus has not left the field.
    lkCliente->edCodigoExit();
    cliente = lkCliente->Codigo();
  }
  qrMovimento->Close();
  qrMovimento->SQL.setText(kSqlMovimento);
  qrMovimento->ParamByName(QStringLiteral("id_cliente")).setValue(cliente);
  qrMovimento->ParamByName(QStringLiteral("id_empresa")).setValue(Projeto.iEmp);
  // The upper limit is exclusive, to match "mc.data < :data_2". For 1 to 31 March the limits are 1
  // March and 1 April at midnight, so a movement at 23:59 on 31 March is included.
  const auto p = rel::LimitesPeriodo(rel::Periodo::FimExclusivo, dtInicio->date(), dtFim->date());
  qrMovimento->ParamByName(QStringLiteral("data_1")).setValue(p.inicio);
  qrMovimento->ParamByName(QStringLiteral("data_2")).setValue(p.fim);
  qrMovimento->Open();
  return !qrMovimento->IsEmpty();
}

// Starts a heading block and a table whenever the customer changes, relying on the query being
// sorted by id_cliente; in another order one customer would be split over several blocks. It is
// const, yet it moves the cursor of qrMovimento, which the shared pointer allows.
rel::Relatorio TfrmRelatorioMovimentoContaCliente::RelatorioMovimento() const {
  rel::Relatorio r(QStringLiteral("RELATÓRIO DE MOVIMENTO CONTA DO CLIENTE"));
  r.cabecalho << rel::NomeFantasiaEmpresa()
              << QStringLiteral("Período: ") + rel::TextoPeriodo(dtInicio->date(), dtFim->date());
  db::Query& q = *qrMovimento;
  q.DisableControls();
  int cliente = -1;
  rel::BlocoTabela* tabela = nullptr;
  for (q.First(); !q.Eof(); q.Next()) {
    const int id = q.FieldByName(QStringLiteral("id_cliente")).AsInteger();
    // The null test opens the first block whatever the first id is. After that, tabela points to
    // the current customer's table until the id changes.
    if (!tabela || id != cliente) {
      cliente = id;
      auto& cab = r.adicionar<rel::BlocoCampos>();
      cab.titulo = QStringLiteral("CLIENTE: ") + q.FieldByName(QStringLiteral("cliente")).AsString();
      // Balance and limit belong to the customer and repeat on each of their rows, so reading them
      // from the first row of the group is enough.
      cab.adicionar(QStringLiteral("SALDO ATUAL"), q.FieldByName(QStringLiteral("saldo_atual")).AsFloat(),
                    rel::Formato::Moeda);
      cab.adicionar(QStringLiteral("LIMITE CRÉDITO"), q.FieldByName(QStringLiteral("limite_credito")).AsFloat(),
                    rel::Formato::Moeda);
      cab.espacoDepois = 0;
      tabela = &r.adicionar<rel::BlocoTabela>();
      tabela->colunas = {{QStringLiteral("DATA"), QStringLiteral("data_movimento"), 1.2, rel::Formato::DataHora},
                         {QStringLiteral("TIPO"), QStringLiteral("credito_debito"), 0.8},
                         {QStringLiteral("VALOR"), QStringLiteral("valor"), 0.9, rel::Formato::Moeda, true},
                         {QStringLiteral("OBSERVAÇÃO"), QStringLiteral("observacao"), 2.6},
                         {QStringLiteral("USUÁRIO"), QStringLiteral("responsavel"), 1.2}};
      // Subtotals follow the kind of movement, and sorting by tipo_movimento within the customer
      // keeps the credits together. Credits of 50.00 and 20.00 and a debit of 30.00 give subtotals
      // of 70.00 and 30.00.
      tabela->campoGrupo = QStringLiteral("credito_debito");
      tabela->rotuloSubtotal = QStringLiteral("TOTAL %1");
      // No line adds both kinds together; the query passes valor on without giving it a sign for
      // its kind.
      tabela->linhaTotal = false;
    }
    const QString tipo = q.FieldByName(QStringLiteral("credito_debito")).AsString();
    // The values go by position and must keep the order of colunas above. The kind is passed
    // twice: once as the TIPO cell, once as the group the row belongs to.
    tabela->adicionarLinha({q.FieldByName(QStringLiteral("data_movimento")).AsDateTime(), tipo,
                            q.FieldByName(QStringLiteral("valor")).AsFloat(),
                            q.FieldByName(QStringLiteral("observacao")).AsString(),
                            q.FieldByName(QStringLiteral("responsavel")).AsString()},
                           tipo);
  }
  // Puts the cursor back on the first row before the controls are enabled, undoing the walk above.
  q.First();
  q.EnableControls();
  return r;
}

// The query is opened anew at each click, so changed filters take effect without a separate step.
void TfrmRelatorioMovimentoContaCliente::btImprimirClick() {
  if (!AbrirMovimentos()) {
    rel::AvisoSemDados(QStringLiteral("Sem dados para exibir!"));
    return;
  }
  rel::VisualizarRelatorio(RelatorioMovimento(), this);
}

// ------------------------------------------------------------------ birthdays

TfrmRelatorioAniversariantes::TfrmRelatorioAniversariantes(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmRelatorioAniversariantes"));
  setCaption(QStringLiteral("Relatório de Aniversariantes"));
  resize(420, 220);
  cbMes = new QComboBox(PnlDados);
  // The order of the names is the month number less one; AbrirAniversariantes depends on it, so
  // the list must not be sorted or extended at the front.
  cbMes->addItems({QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                   QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"),
                   QStringLiteral("Agosto"), QStringLiteral("Setembro"), QStringLiteral("Outubro"),
                   QStringLiteral("Novembro"), QStringLiteral("Dezembro")});
  auto* g = new QGridLayout(PnlDados);
  ColocarComRotulo(g, cbMes, QStringLiteral("Mês"), 0, 0);
  g->setColumnStretch(1, 1);
  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { Close(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  qrAniversariantes = std::shared_ptr<db::Query>(NovaQuery().release());
  // Preselects the current month: in March month() is 3 and the index is 2.
  cbMes->setCurrentIndex(app::agora().date().month() - 1);
}

TfrmRelatorioAniversariantes::~TfrmRelatorioAniversariantes() = default;

bool TfrmRelatorioAniversariantes::AbrirAniversariantes() {
  qrAniversariantes->Close();
  qrAniversariantes->SQL.setText(kSqlAniversariantes);
  qrAniversariantes->ParamByName(QStringLiteral("id_empresa")).setValue(Projeto.iEmp);
  // Turns the index back into the month number that date_part gives: Março has index 2 and is sent
  // as 3.
  qrAniversariantes->ParamByName(QStringLiteral("mes")).setValue(cbMes->currentIndex() + 1);
  qrAniversariantes->Open();
  return !qrAniversariantes->IsEmpty();
}

rel::Relatorio TfrmRelatorioAniversariantes::RelatorioAniversariantes() const {
  rel::Relatorio r(QStringLiteral("RELATÓRIO DE ANIVERSARIANTES"));
  r.cabecalho << rel::NomeFantasiaEmpresa() << QStringLiteral("Mês: ") + cbMes->currentText();
  auto& t = r.adicionar<rel::BlocoTabela>();
  // The second value of each column is the field it is filled from, so it must match an alias or
  // column of kSqlAniversariantes. The columns are set before carregar reads the rows.
  t.colunas = {{QStringLiteral("Cód."), QStringLiteral("codigo"), 0.6, rel::Formato::Inteiro},
               {QStringLiteral("Cliente"), QStringLiteral("nome"), 2.4},
               {QStringLiteral("Telefone 1"), QStringLiteral("telefone1"), 1.1},
               {QStringLiteral("Celular"), QStringLiteral("celular1"), 1.1},
               {QStringLiteral("Email"), QStringLiteral("email"), 1.8},
               {QStringLiteral("Últ. Compra "), QStringLiteral("data_ultima_venda"), 0.9, rel::Formato::Data},
               {QStringLiteral("Dt. Nasc."), QStringLiteral("data_nascimento"), 0.9, rel::Formato::Data}};
  // Loading runs through the data set, so the controls are held off meanwhile and the cursor is
  // returned to the first row afterwards.
  qrAniversariantes->DisableControls();
  t.carregar(*qrAniversariantes);
  qrAniversariantes->First();
  qrAniversariantes->EnableControls();
  return r;
}

// An empty month ends in the notice, and no preview opens.
void TfrmRelatorioAniversariantes::btImprimirClick() {
  if (!AbrirAniversariantes()) {
    rel::AvisoSemDados(QStringLiteral("Nenhum registro encontrado!"));
    return;
  }
  rel::VisualizarRelatorio(RelatorioAniversariantes(), this);
}
