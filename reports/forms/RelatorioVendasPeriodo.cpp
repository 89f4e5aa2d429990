/*
 * Fills an in-memory table with one row per day or month from a grouped sales query, and shows it
 * in the grid, in three labels and in an A4 report. Derived forms supply the period, the SQL and
 * the titles through virtual methods, while the steps stay here. Criar must run first, since it
 * creates the fields that btFiltrarClick writes. After that the labels are summed during filtering
 * and the report reads the table, so printing runs no new query.
 */
#include "reports/forms/RelatorioVendasPeriodo.h"

#include "platform/text/Format.h"
#include "reports/Saida.h"
#include "shell/Projeto.h"
#include "shell/ValorVenda.h"

TfrmRelatorioVendasPeriodo::TfrmRelatorioVendasPeriodo(QWidget* owner, const QString& caption,
                                                       const QString& colunaChave, const QString& colunaQuantidade,
                                                       bool chaveData)
    : TfrmRelatorioModelo(owner, caption, caption), chaveData_(chaveData) {
  resize(900, 620);
  // The table has no fields yet: the grid columns below refer by name to the ones that Criar adds,
  // so the names must match in both places.
  cdsDados = std::make_shared<db::MemTable>();
  dsRelatorio->setDataSet(cdsDados);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("data"), colunaChave);
    m->addColumn(QStringLiteral("qtdevendas"), colunaQuantidade);
    m->addColumn(QStringLiteral("totalvenda"), QStringLiteral("Total Bruto")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("totalliquido"), QStringLiteral("Total Líquido")).DisplayFormat =
        QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("ticketmedio"), QStringLiteral("Ticket Médio")).DisplayFormat =
        QStringLiteral("#,##0.00");
    m->columnsChanged();
  }
  lbQuantidade = new QLabel(PnlDados);
  lbTotal = new QLabel(PnlDados);
  lbCortesia = new QLabel(PnlDados);
  lyTotais->addWidget(lbQuantidade);
  lyTotais->addWidget(lbTotal);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbCortesia);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
}

TfrmRelatorioVendasPeriodo::~TfrmRelatorioVendasPeriodo() = default;

void TfrmRelatorioVendasPeriodo::Criar() {
  db::MemTable& t = *cdsDados;
  // The key column takes the form's kind of key, a real date or a short text, and MontarRelatorio
  // picks the matching print format from the same flag.
  t.addField(QStringLiteral("data"), chaveData_ ? db::FieldType::Date : db::FieldType::String, 7);
  t.addField(QStringLiteral("totalvenda"), db::FieldType::Float);
  t.addField(QStringLiteral("qtdevendas"), db::FieldType::Integer);
  t.addField(QStringLiteral("cortesia"), db::FieldType::Float);
  t.addField(QStringLiteral("totalliquido"), db::FieldType::Float);
  t.addField(QStringLiteral("ticketmedio"), db::FieldType::Float);
  t.CreateDataSet();
  // Filtering calls pure virtual methods, which cannot reach the derived form while this base
  // constructor runs. That is why the derived form starts it through Criar.
  btFiltrarClick();
}

double TfrmRelatorioVendasPeriodo::TicketMedio(double totalLiquido, long long quantidade) {
  // The leading :: selects the free function; without it this static method would call itself
  // without end.
  return ::TicketMedio(totalLiquido, quantidade);
}

// `chave`, `inicio` and `fim` are pasted in as SQL text, so they must be expressions or
// :parameters and not values typed by a user. "group by 1" and "order by 1" refer to the key,
// which therefore has to stay the first column. The coalesce calls give 0 where a sum has only
// nulls to add.
QString TfrmRelatorioVendasPeriodo::SqlAgrupado(const QString& chave, const QString& inicio, const QString& fim) {
  return QStringLiteral(
             "select %1 as data, coalesce(sum(%2), 0) as totalvenda, count(*) as qtdevendas,\n"
             "       coalesce(sum(%3), 0) as cortesia\n"
             "  from venda v\n"
             " where v.emp_001 = :EMP and v.ven_004 between %4 and %5 and %6\n"
             " group by 1\n"
             " order by 1")
      .arg(chave, SqlValorVenda(), SqlCortesiaVenda(), inicio, fim, SqlVendaRealizada());
}

void TfrmRelatorioVendasPeriodo::btFiltrarClick() {
  // The bounds first: a field that is no date stops here, with the rows untouched.
  const QPair<QDateTime, QDateTime> periodo = Periodo();
  db::MemTable& t = *cdsDados;
  // The old rows go before the query runs, so if opening it raises, the list stays empty and does
  // not show another period's sales.
  t.EmptyDataSet();
  const QPair<QString, QString> nomes = ParametrosPeriodo();
  AbrirRelatorio(*qrRelatorio, SqlVendas(),
                 {{nomes.first, periodo.first}, {nomes.second, periodo.second}, {QStringLiteral("EMP"), Projeto.iEmp}});

  // The labels are the sums of the rows listed.
  long long quantidade = 0;
  double total = 0, cortesiaPeriodo = 0;
  db::Query& q = *qrRelatorio;
  // The grid is held while rows are appended one by one, and it is released only after the cursor
  // is back on the first row.
  t.DisableControls();
  for (q.First(); !q.Eof(); q.Next()) {
    const QVariant chave = q.FieldByName(QStringLiteral("data")).Value();
    const double totalVenda = q.FieldByName(QStringLiteral("totalvenda")).AsFloat();
    const long long qtde = q.FieldByName(QStringLiteral("qtdevendas")).AsLargeInt();
    const double cortesia = q.FieldByName(QStringLiteral("cortesia")).AsFloat();
    t.Append();
    t.FieldByName(QStringLiteral("data")).setValue(chave);
    t.FieldByName(QStringLiteral("totalvenda")).setValue(totalVenda);
    t.FieldByName(QStringLiteral("qtdevendas")).setValue(qtde);
    t.FieldByName(QStringLiteral("cortesia")).setValue(cortesia);
    // Net and ticket are derived here and not in SQL. A day with 4 sales, 250.00 gross and 50.00
    // of courtesy gets 200.00 net and a ticket of 50.00.
    t.FieldByName(QStringLiteral("totalliquido")).setValue(totalVenda - cortesia);
    t.FieldByName(QStringLiteral("ticketmedio")).setValue(TicketMedio(totalVenda - cortesia, qtde));
    t.Post();
    quantidade += qtde;
    total += totalVenda;
    cortesiaPeriodo += cortesia;
  }
  t.First();
  t.EnableControls();
  lbQuantidade->setText(txt::Format(QStringLiteral("Quantidade Total: %d"), {quantidade}));
  // This label shows the net: with 1000.00 gross and 80.00 of courtesy it reads 920.00, and the
  // 80.00 appears apart in lbCortesia.
  lbTotal->setText(txt::Format(QStringLiteral("   Total Venda R$: %.2f"), {total - cortesiaPeriodo}));
  lbCortesia->setText(txt::Format(QStringLiteral("*Cortesia não interfere na soma do total: R$ %.2f"), {cortesiaPeriodo}));
}

// The report takes its rows from cdsDados as last filtered. The [sINI] and [sFIM] marks in the
// heading are filled from `variaveis`, so the names must be the same in both.
rel::Relatorio TfrmRelatorioVendasPeriodo::MontarRelatorio() {
  rel::Relatorio r(TituloRelatorio());
  const QPair<QString, QString> textos = TextosPeriodo();
  r.variaveis[QStringLiteral("sINI")] = textos.first;
  r.variaveis[QStringLiteral("sFIM")] = textos.second;
  r.cabecalho << QStringLiteral("DATA INICIAL: [sINI]") << QStringLiteral("DATA FINAL: [sFIM]");
  auto& b = r.adicionar<rel::BlocoTabela>();
  b.colunas = {{QStringLiteral("DATA"), QStringLiteral("data"), 1.2, chaveData_ ? rel::Formato::Data : rel::Formato::Texto},
               {QStringLiteral("Total Bruto"), QStringLiteral("totalvenda"), 1, rel::Formato::ReaisSemMilhar},
               {QStringLiteral("Ticket Médio"), QStringLiteral("ticketmedio"), 1, rel::Formato::ReaisSemMilhar},
               {QStringLiteral("Total Líquido"), QStringLiteral("totalliquido"), 1, rel::Formato::ReaisSemMilhar}};
  b.textoVazio = QString();
  b.carregar(*cdsDados);
  // Puts the grid back on its first row, whatever position loading the block left.
  cdsDados->First();
  double liquido = 0;
  // Index 3 is the fourth entry of b.colunas, Total Líquido. Inserting or reordering columns above
  // means changing this index, or the footer would total another column.
  for (int i = 0; i < b.quantidadeLinhas(); ++i) liquido += b.valores(i).at(3).toDouble();
  auto& totais = r.adicionar<rel::BlocoCampos>();
  totais.adicionar(QStringLiteral("TOTAIS:"), liquido, rel::Formato::Reais);
  return r;
}

void TfrmRelatorioVendasPeriodo::btImprimirClick() { rel::VisualizarRelatorio(MontarRelatorio(), this); }
