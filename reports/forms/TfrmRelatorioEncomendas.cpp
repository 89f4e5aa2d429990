/*
 * Loads delivery sales into an in-memory table, shows them as a tree grouped by scheduled day, and
 * prints them as a simple or a detailed report. A search copies qrRelatorio into cdsEncomendas and
 * works out the group of each row; the tree and both reports are then built from that table, not
 * from the query. frxItens is shared: it holds the items of the order selected in the tree, and
 * the detailed report reopens it for each order it prints. The constructor must create the table
 * and frxItens before FormShow runs the first search.
 */
#include "reports/forms/TfrmRelatorioEncomendas.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <exception>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/Saida.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kSql = QStringLiteral(
    "select v.ven_001, v.id_caixa_abertura, c.cli_002 as nome_cliente,\n"
    "       coalesce(v.ven_009, 0.00) - coalesce(v.total_desconto_ifood, 0.00) + coalesce(v.taxa_adicional_ifood, 0.00)\n"
    "         as valor_venda,\n"
    "       v.data_agendamento, v.hora_agendamento, v.ven_027 as observacao, coalesce(v.finalizou_encomenda, false) as finalizou\n"
    "  from venda v\n"
    "  left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001\n"
    " where v.emp_001 = :emp and v.ven_024 = 'D' and v.ven_004 between :DT_INI and :DT_FIM\n"
    "   [WHERE] [WHERE1]\n"
    " order by v.data_agendamento, v.ven_029");

// The left join keeps an item whose product row is not found; its NomeProduto is then null. An
// item with a null sit_001 is left out, since the comparison with 2 is not true for null.
const QString kSqlItens = QStringLiteral(
    "select m.mat_003 as NomeProduto, it.ite_001 as Item, it.ite_002 as Qtde, it.ite_003 as Preco, it.ite_005 as TotalItem\n"
    "  from vendaitem it\n"
    "  left join materiais m on m.mat_001 = it.mat_001 and m.emp_001 = it.emp_001\n"
    " where it.ven_001 = :venda and it.emp_001 = :emp and it.sit_001 <> 2\n"
    " order by it.ite_001");

}  // namespace

// The leading digit is part of the design: the tree sorts groups by this text, so the digits put
// them in time order. If today is the 10th, the 9th gives group 1, the 10th group 2, the 11th
// group 3 and the 12th or later group 4. An invalid date is tested first, so it never reaches the
// comparisons with today.
QString TfrmRelatorioEncomendas::GrupoAgendamento(const QDate& agendamento, const QDate& hoje) {
  if (!agendamento.isValid() || agendamento < hoje) return QStringLiteral("1. Encomendas (Antigas)");
  if (agendamento == hoje) return QStringLiteral("2. Encomendas (Hoje)");
  if (agendamento == hoje.addDays(1)) return QStringLiteral("3. Encomendas (Amanhã)");
  return QStringLiteral("4. Encomendas (Futuras)");
}

// Builds the filters, swaps the base's grid for a tree, and prepares the table and the item query.
// No search is made here; that waits for FormShow.
TfrmRelatorioEncomendas::TfrmRelatorioEncomendas(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Encomendas"), QStringLiteral("Relatório de Encomendas")) {
  setObjectName(QStringLiteral("frmRelatorioEncomendas"));
  resize(1200, 680);
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  edNroVenda = new QLineEdit(PnlDados);
  edNroCaixa = new QLineEdit(PnlDados);
  rel::SomenteDigitos(edNroVenda);
  rel::SomenteDigitos(edNroCaixa);
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), 1);
  AdicionarFiltro(edNroVenda, QStringLiteral("N° Venda"), 2);
  AdicionarFiltro(edNroCaixa, QStringLiteral("N° Caixa"), 3);
  grFiltros->addWidget(btFiltrar, 0, 4, Qt::AlignBottom);
  grFiltros->setColumnStretch(5, 1);

  // The grouped list stands where the plain grid would be.
  cxGrid->hide();
  tvEncomendas = new QTreeWidget(PnlDados);
  tvEncomendas->setHeaderLabels({QStringLiteral("N° Venda"), QStringLiteral("N° Caixa"), QStringLiteral("Cliente"),
                                 QStringLiteral("Valor"), QStringLiteral("Data"), QStringLiteral("Hora "),
                                 QStringLiteral("Status Finalizacao")});
  tvEncomendas->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  tvEncomendas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The cast is unchecked, so it relies on the base giving PnlDados a QVBoxLayout. Index 1 places
  // the tree second in that layout, and the stretch of 1 lets it take the spare height.
  static_cast<QVBoxLayout*>(PnlDados->layout())->insertWidget(1, tvEncomendas, 1);
  // Group nodes have no parent and open nothing; clearing the tree may report a null item, which
  // is skipped too. The sale number is read back from the text of column 0, so that column must
  // stay the plain number.
  connect(tvEncomendas, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual) {
    if (atual && atual->parent()) executar([this, atual] { AbrirItens(atual->text(0).toInt()); });
  });
  lbTotal = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);

  const QDateTime agora = app::agora();
  dtInicio->setDate(agora.date());
  dtFim->setDate(agora.date().addDays(10));

  // Fields have to be declared before CreateDataSet builds the table. NRO_VENDA receives ven_001,
  // the key by which AbrirItens finds the items. STATUS has three characters, enough for "SIM" and
  // "NÃO".
  cdsEncomendas = std::make_shared<db::MemTable>();
  cdsEncomendas->addField(QStringLiteral("NRO_VENDA"), db::FieldType::Integer);
  cdsEncomendas->addField(QStringLiteral("ID_CAIXA"), db::FieldType::Integer);
  cdsEncomendas->addField(QStringLiteral("NOME_CLIENTE"), db::FieldType::String, 100);
  cdsEncomendas->addField(QStringLiteral("VALOR_VENDA"), db::FieldType::Float);
  cdsEncomendas->addField(QStringLiteral("DATA_AGENDAMENTO"), db::FieldType::Date);
  cdsEncomendas->addField(QStringLiteral("HORA_AGENDAMENTO"), db::FieldType::Time);
  cdsEncomendas->addField(QStringLiteral("OBSERVACAO"), db::FieldType::String, 500);
  cdsEncomendas->addField(QStringLiteral("STATUS"), db::FieldType::String, 3);
  cdsEncomendas->addField(QStringLiteral("STATUS_RETIRADA"), db::FieldType::String, 40);
  cdsEncomendas->CreateDataSet();
  // Ownership moves from the pointer returned by NovaQuery to the shared member. One query object
  // then serves the tree selection and the detailed report.
  frxItens = std::shared_ptr<db::Query>(NovaQuery().release());

  btRelatorioDetalhado = adicionarBotao(QStringLiteral("Relatório Detalhado"), [this] { btRelatorioDetalhadoClick(); });
  btRelatorioSimples = adicionarBotao(QStringLiteral("Relatório Simples"), [this] { btRelatorioSimplesClick(); });
  adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
}

TfrmRelatorioEncomendas::~TfrmRelatorioEncomendas() = default;

// The search runs on every show, after the base's own work, so reopening the form refreshes the
// list with the dates still in the boxes.
void TfrmRelatorioEncomendas::FormShow() {
  TfrmRelatorioModelo::FormShow();
  btFiltrarClick();
}

// Table and tree are emptied before the query runs, so a failed search does not leave old rows on
// screen. The method then makes three passes: query to table, table to group names, table to tree
// rows.
void TfrmRelatorioEncomendas::btFiltrarClick() {
  cdsEncomendas->EmptyDataSet();
  tvEncomendas->clear();
  double total = 0;
  try {
    const int venda = rel::NumeroDigitado(edNroVenda);
    const int caixa = rel::NumeroDigitado(edNroCaixa);
    // As in the parameter list below, a number of zero or less means the box is not used. Both
    // places must test the same condition, or the SQL would name a parameter that gets no value.
    const QString sql = rel::PreencherMarcadores(
        kSql, {{QStringLiteral("[WHERE]"), rel::Condicao(venda > 0, QStringLiteral(" and v.ven_001 = :venda"))},
               {QStringLiteral("[WHERE1]"), rel::Condicao(caixa > 0, QStringLiteral(" and v.ID_CAIXA_ABERTURA = :caixa"))}});
    QVector<QPair<QString, QVariant>> valores{{QStringLiteral("emp"), Projeto.iEmp},
                                              {QStringLiteral("DT_INI"), dtInicio->date()},
                                              {QStringLiteral("DT_FIM"), dtFim->date()}};
    if (venda > 0) valores.push_back({QStringLiteral("venda"), venda});
    if (caixa > 0) valores.push_back({QStringLiteral("caixa"), caixa});
    AbrirRelatorio(*qrRelatorio, sql, valores);

    // Today is read once for the whole load, so the rows are all grouped against the same day even
    // if midnight passes during the loop.
    const QDate hoje = app::agora().date();
    db::Query& q = *qrRelatorio;
    db::MemTable& t = *cdsEncomendas;
    for (q.First(); !q.Eof(); q.Next()) {
      const QDate dia = q.FieldByName(QStringLiteral("data_agendamento")).AsDateTime().date();
      t.Append();
      t.FieldByName(QStringLiteral("NRO_VENDA")).setValue(q.FieldByName(QStringLiteral("ven_001")).AsInteger());
      t.FieldByName(QStringLiteral("ID_CAIXA")).setValue(q.FieldByName(QStringLiteral("id_caixa_abertura")).Value());
      t.FieldByName(QStringLiteral("NOME_CLIENTE")).setValue(q.FieldByName(QStringLiteral("nome_cliente")).AsString());
      t.FieldByName(QStringLiteral("VALOR_VENDA")).setValue(q.FieldByName(QStringLiteral("valor_venda")).AsFloat());
      // The raw Value() is passed on for day and time so that a null stays null; the tree tests
      // IsNull on both and shows an empty cell.
      t.FieldByName(QStringLiteral("DATA_AGENDAMENTO")).setValue(q.FieldByName(QStringLiteral("data_agendamento")).Value());
      t.FieldByName(QStringLiteral("HORA_AGENDAMENTO")).setValue(q.FieldByName(QStringLiteral("hora_agendamento")).Value());
      t.FieldByName(QStringLiteral("OBSERVACAO")).setValue(q.FieldByName(QStringLiteral("observacao")).AsString());
      t.FieldByName(QStringLiteral("STATUS"))
          .setValue(q.FieldByName(QStringLiteral("finalizou")).AsBoolean() ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
      t.FieldByName(QStringLiteral("STATUS_RETIRADA")).setValue(GrupoAgendamento(dia, hoje));
      t.Post();
      total += q.FieldByName(QStringLiteral("valor_venda")).AsFloat();
    }
    // The grid: one node per group, in the groups' order, every group expanded.
    QMap<QString, QTreeWidgetItem*> grupos;
    // The first order in table order, kept so that it can be selected once the tree is complete.
    QTreeWidgetItem* primeiro = nullptr;
    for (t.First(); !t.Eof(); t.Next()) {
      const QString g = t.FieldByName(QStringLiteral("STATUS_RETIRADA")).AsString();
      if (!grupos.contains(g)) grupos[g] = nullptr;
    }
    // The nodes are created only after all group names are known, because QMap walks its keys in
    // sorted order. Creating them while reading rows would order them by first appearance, and an
    // order without a day could put group 1 after the others.
    for (auto it = grupos.begin(); it != grupos.end(); ++it) {
      it.value() = new QTreeWidgetItem(tvEncomendas, {it.key()});
      it.value()->setFirstColumnSpanned(true);
    }
    for (t.First(); !t.Eof(); t.Next()) {
      const db::Field& data = t.FieldByName(QStringLiteral("DATA_AGENDAMENTO"));
      const db::Field& hora = t.FieldByName(QStringLiteral("HORA_AGENDAMENTO"));
      auto* linha = new QTreeWidgetItem(
          grupos[t.FieldByName(QStringLiteral("STATUS_RETIRADA")).AsString()],
          {t.FieldByName(QStringLiteral("NRO_VENDA")).AsString(), t.FieldByName(QStringLiteral("ID_CAIXA")).AsString(),
           t.FieldByName(QStringLiteral("NOME_CLIENTE")).AsString(),
           txt::FormatFloat(QStringLiteral("#,##0.00"), t.FieldByName(QStringLiteral("VALOR_VENDA")).AsFloat()),
           data.IsNull() ? QString() : data.AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")),
           hora.IsNull() ? QString() : hora.Value().toTime().toString(QStringLiteral("hh:mm")),
           t.FieldByName(QStringLiteral("STATUS")).AsString()});
      if (!primeiro) primeiro = linha;
    }
    tvEncomendas->expandAll();
    t.First();
    lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {total}));
    // Closing first means that an empty result leaves no items from the previous search. Otherwise
    // the items of the first row are opened, and selecting that same row in the tree keeps the
    // selection and frxItens on one order.
    frxItens->Close();
    if (!t.IsEmpty()) AbrirItens(t.FieldByName(QStringLiteral("NRO_VENDA")).AsInteger());
    if (primeiro) tvEncomendas->setCurrentItem(primeiro);
  } catch (const ui::AbortException&) {
    throw;
  } catch (const std::exception& e) {
    ui::Erro(QStringLiteral("Erro na query: ") + QString::fromUtf8(e.what()));
  }
}

// Replaces whatever frxItens held, so a caller must finish with one order's items before asking
// for the next.
void TfrmRelatorioEncomendas::AbrirItens(int venda) {
  AbrirRelatorio(*frxItens, kSqlItens, {{QStringLiteral("venda"), venda}, {QStringLiteral("emp"), Projeto.iEmp}});
}

// Walks cdsEncomendas from start to end, adding each order's value to soma for the closing total,
// and puts the cursor back on the first row. The simple form makes one table grouped by day; the
// detailed form makes a small table per order followed by a table of its items.
rel::Relatorio TfrmRelatorioEncomendas::Montar(bool detalhado) {
  rel::Relatorio r(detalhado ? QStringLiteral("RELATÓRIO ENCOMENDAS - DETALHADO")
                             : QStringLiteral("RELATÓRIO ENCOMENDAS - SIMPLES"));
  r.cabecalho << rel::NomeFantasiaEmpresa();
  const QVector<rel::Coluna> colunas{
      {QStringLiteral("N° Venda"), QStringLiteral("NRO_VENDA"), 0.8, rel::Formato::Inteiro},
      {QStringLiteral("Cliente "), QStringLiteral("NOME_CLIENTE"), 2.6},
      {QStringLiteral("TOTAL"), QStringLiteral("VALOR_VENDA"), 1.0, rel::Formato::Moeda, true},
      {QStringLiteral("Data"), QStringLiteral("DATA_AGENDAMENTO"), 1.0, rel::Formato::Data},
      {QStringLiteral("Hora"), QStringLiteral("HORA_AGENDAMENTO"), 0.7, rel::Formato::Hora},
      {QStringLiteral("Status Finalizado"), QStringLiteral("STATUS"), 1.1}};
  db::MemTable& t = *cdsEncomendas;
  double soma = 0;
  if (!detalhado) {
    auto& b = r.adicionar<rel::BlocoTabela>();
    b.colunas = colunas;
    // The second argument of adicionarLinha below carries the group value of the row, here the
    // scheduled day.
    b.campoGrupo = QStringLiteral("DATA_AGENDAMENTO");
    b.tituloGrupo = QStringLiteral("Data");
    b.formatoGrupo = rel::Formato::Data;
    for (t.First(); !t.Eof(); t.Next()) {
      QVector<QVariant> v;
      for (const rel::Coluna& c : colunas) v << t.FieldByName(c.campo).Value();
      b.adicionarLinha(v, t.FieldByName(QStringLiteral("DATA_AGENDAMENTO")).Value());
      soma += t.FieldByName(QStringLiteral("VALOR_VENDA")).AsFloat();
    }
  } else {
    // Starts as a text that is no date, so the first scheduled day differs from it and gets a
    // heading. Orders on the 10th, 10th and 11th give headings before the first and the third.
    QVariant diaAnterior = QStringLiteral("-");
    for (t.First(); !t.Eof(); t.Next()) {
      const QVariant dia = t.FieldByName(QStringLiteral("DATA_AGENDAMENTO")).Value();
      if (dia != diaAnterior) {
        auto& g = r.adicionar<rel::BlocoTexto>();
        g.texto = QStringLiteral("Data: ") + rel::FormatarValor(dia, rel::Formato::Data);
        g.negrito = true;
        diaAnterior = dia;
      }
      auto& pedido = r.adicionar<rel::BlocoTabela>();
      pedido.colunas = colunas;
      // Index 2 is the TOTAL column, so this is tied to the order of colunas. Each table here has
      // a single order, and a sum line would just repeat its value.
      pedido.colunas[2].somar = false;
      pedido.zebrado = false;
      QVector<QVariant> v;
      for (const rel::Coluna& c : colunas) v << t.FieldByName(c.campo).Value();
      pedido.adicionarLinha(v);
      soma += t.FieldByName(QStringLiteral("VALOR_VENDA")).AsFloat();
      // The items must be loaded into their block before the next turn of the loop, which reopens
      // the same query for another order.
      AbrirItens(t.FieldByName(QStringLiteral("NRO_VENDA")).AsInteger());
      auto& itens = r.adicionar<rel::BlocoTabela>();
      itens.colunas = {{QStringLiteral("Item"), QStringLiteral("Item"), 0.6, rel::Formato::Inteiro},
                       {QStringLiteral("Produto"), QStringLiteral("NomeProduto"), 3.0},
                       {QStringLiteral("Qtde."), QStringLiteral("Qtde"), 0.8, rel::Formato::Decimal3},
                       {QStringLiteral("Preço"), QStringLiteral("Preco"), 1.0, rel::Formato::Moeda},
                       {QStringLiteral("Total item"), QStringLiteral("TotalItem"), 1.0, rel::Formato::Moeda}};
      itens.carregar(*frxItens);
    }
  }
  auto& totais = r.adicionar<rel::BlocoCampos>();
  // The sum is gathered in the loops and not taken from the tables, so both forms end with the
  // same figure: orders of 50.00 and 30.00 print 80.00.
  totais.adicionar(QStringLiteral("TOTAIS:"), soma, rel::Formato::Moeda);
  t.First();
  return r;
}

rel::Relatorio TfrmRelatorioEncomendas::RelatorioSimples() { return Montar(false); }
rel::Relatorio TfrmRelatorioEncomendas::RelatorioDetalhado() { return Montar(true); }

// Prints the rows of the last search; filters changed since then have no effect until the list is
// filtered again. With no rows it warns and opens no preview.
void TfrmRelatorioEncomendas::Imprimir(bool detalhado) {
  if (cdsEncomendas->IsEmpty()) {
    rel::AvisoSemDados(QStringLiteral("Nenhuma registro encontrado, verifique..."));
    return;
  }
  rel::VisualizarRelatorio(Montar(detalhado), this);
}

void TfrmRelatorioEncomendas::btRelatorioSimplesClick() { Imprimir(false); }
void TfrmRelatorioEncomendas::btRelatorioDetalhadoClick() { Imprimir(true); }
