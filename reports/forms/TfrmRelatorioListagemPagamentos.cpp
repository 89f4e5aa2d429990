/*
 * Sums the payments of a period by kind and keeps the result in a small memory table, which feeds
 * everything the form shows and prints. FiltrarTotaisPagamento opens a short-lived query, copies
 * its sums into local numbers, and from them fills the tiles, the total label and the table behind
 * the grid. The slip and the A4 report run no query of their own: they read the table and, for the
 * slip, the label text, so their figures are those of the last filtering. The constructor filters
 * once, at its very end, when all these parts exist.
 */
#include "reports/forms/TfrmRelatorioListagemPagamentos.h"

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "reports/ConsultasRelatorioCaixa.h"
#include "reports/Saida.h"
#include "reports/Slip.h"
#include "shell/LayoutTexto.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// The one format for the tiles and the total label, with two decimals. MostrarFormas takes it as
// the function that turns a sum into text.
QString tile(double v) { return txt::FormatFloat(QStringLiteral("####,##0.00"), v); }

}  // namespace

namespace rel {

QString SlipListaPagamentos(const CabecalhoSlip& c, const QVector<LinhaPagamentoSlip>& linhas,
                            const QString& textoTotal) {
  SlipTexto s(48);
  s.Topo(c, 48);
  s.Separador();
  s.Linha(SlipTexto::Centro(QStringLiteral("LISTA DE PAGAMENTOS"), 48));
  s.Separador();
  // The cells of 36 and 12 columns fill the 48 of the slip exactly; if one grows, the other has to
  // shrink by as much.
  for (const LinhaPagamentoSlip& l : linhas)
    s.Celulas({{l.forma, {36, QStringLiteral("E")}}, {MoedaSlip(l.total), {12, QStringLiteral("D")}}});
  s.Separador();
  s.Linha(QString());
  s.Linha(AlinharTexto(textoTotal, QStringLiteral("D"), 48));
  s.Corte();
  return s.Texto();
}

}  // namespace rel

TfrmRelatorioListagemPagamentos::TfrmRelatorioListagemPagamentos(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório Lista de Pagamentos"), QStringLiteral("Total por Pagamento")) {
  setObjectName(QStringLiteral("frmRelatorioListagemPagamentos"));
  resize(1000, 600);
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), 1);
  grFiltros->addWidget(btFiltrar, 1, 2, Qt::AlignBottom);
  grFiltros->setColumnStretch(3, 1);
  FecharComEsc = true;

  // The grid shows this table and not qrRelatorio, which the base form had connected to
  // dsRelatorio. TemLinhas looks at qrRelatorio, so it says nothing about the rows of this form.
  CdsDados = std::make_shared<db::MemTable>();
  CdsDados->addField(QStringLiteral("Forma"), db::FieldType::String, 100);
  CdsDados->addField(QStringLiteral("Total"), db::FieldType::Float);
  CdsDados->CreateDataSet();
  dsRelatorio->setDataSet(CdsDados);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("Forma"), QStringLiteral("Forma de Pagamento"));
    m->addColumn(QStringLiteral("Total"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("#,##0.00");
    m->columnsChanged();
  }

  // The tiles: each kind's caption over its sum.
  auto* tiles = new QGridLayout;
  // Each call puts a caption in row 0 and its value in row 1 of the same column, and only then
  // moves on: the first kind takes column 0, the second column 1. The counter is a local captured
  // by reference, so the callback must not be kept after the constructor ends.
  int coluna = 0;
  CriarRotulosFormas(
      [this, tiles, &coluna](const QString& nome, const QString& titulo) {
        auto* cabeca = new QLabel(titulo, PnlDados);
        auto* valor = new QLabel(PnlDados);
        valor->setObjectName(nome);
        valor->setAlignment(Qt::AlignCenter);
        cabeca->setAlignment(Qt::AlignCenter);
        tiles->addWidget(cabeca, 0, coluna);
        tiles->addWidget(valor, 1, coluna++);
        return valor;
      },
      true);
  lyTotais->addLayout(tiles, 1);
  lbTotal = new QLabel(PnlDados);
  lbTotal->setObjectName(QStringLiteral("lbTotal"));
  lyTotais->addWidget(lbTotal);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { close(); });
  btA4 = adicionarBotao(QStringLiteral("A4"), [this] { btA4Click(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { ImprimirListaPagamentos(); });

  // The period starts as the current month up to today: opened on the 17th, it runs from the 1st
  // to the 17th.
  const QDate hoje = app::agora().date();
  dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFim->setDate(hoje);
  // Has to stay last: it reads both dates and writes to the table, the tiles and lbTotal.
  FiltrarTotaisPagamento();
}

TfrmRelatorioListagemPagamentos::~TfrmRelatorioListagemPagamentos() = default;

void TfrmRelatorioListagemPagamentos::FiltrarTotaisPagamento() {
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::DataHora, dtInicio->date(), dtFim->date());
  // The eight rows are appended anew on each filtering; without this they would pile up under the
  // old ones.
  CdsDados->EmptyDataSet();
  auto q = NovaQuery(frmmenu().Conexao());
  AbrirRelatorio(*q, MontarSqlTotaisPagamento(),
                 {{QStringLiteral("ID_EMPRESA"), Projeto.iEmp},
                  {QStringLiteral("DATAINI"), periodo.inicio},
                  {QStringLiteral("DATAFIM"), periodo.fim}});
  // Reads a column of the row the query stands on. There is no loop, as all the sums come side by
  // side in one row.
  auto v = [&q](const char* campo) { return q->FieldByName(QString::fromLatin1(campo)).AsFloat(); };
  // SUBTOTAL is a column of its own and not added up here; the label adds only the transfers to
  // it, so a subtotal of 900 with transfers of 100 shows 1000.
  const double dinheiro = v("TOTALDINHEIRO"), credito = v("TOTALCREDITO"), debito = v("TOTALDEBITO"),
               prazo = v("TOTALPRAZO"), outras = v("TOTALOUTROS"), transf = v("TOTALTRANSFERENCIA"),
               online = v("TOTALONLINE"), cortesia = v("TOTALCORTESIA"), subtotal = v("SUBTOTAL");
  // The sums go by position, credit before debit, while the list below puts debit first. Keep the
  // two orders apart when adding a kind.
  MostrarFormas({dinheiro, credito, debito, prazo, outras, transf, online, cortesia}, tile);
  // Courtesy is no money received: it stays out of the total.
  lbTotal->setText(QStringLiteral("Total R$ ") + tile(subtotal + transf));

  // A kind with no payment keeps its row, with zero, so the list has the same eight rows for any
  // period.
  const QVector<QPair<QString, double>> linhas{
      {QStringLiteral("DINHEIRO"), dinheiro}, {QStringLiteral("DÉBITO"), debito},
      {QStringLiteral("CRÉDITO"), credito},   {QStringLiteral("À PRAZO"), prazo},
      {QStringLiteral("OUTRAS"), outras},     {QStringLiteral("TRANSFERÊNCIAS"), transf},
      {QStringLiteral("ONLINE"), online},     {QStringLiteral("CORTESIA"), cortesia}};
  db::MemTable& t = *CdsDados;
  // Keeps the grid from following each appended row; the cursor goes back to the first row before
  // the controls are enabled again.
  t.DisableControls();
  for (const auto& [forma, total] : linhas) {
    t.Append();
    t.FieldByName(QStringLiteral("Forma")).setAsString(forma);
    t.FieldByName(QStringLiteral("Total")).setAsFloat(total);
    t.Post();
  }
  t.First();
  t.EnableControls();
}

QString TfrmRelatorioListagemPagamentos::MontarSlip() const {
  rel::CabecalhoSlip c;
  c.empresa = rel::NomeFantasiaEmpresa();
  c.operador = Projeto.sUsuario;
  c.agora = app::agora();
  QVector<rel::LinhaPagamentoSlip> linhas;
  db::MemTable& t = *CdsDados;
  // Although the method is const, it moves the cursor of the table the grid shows, hence the
  // disabled controls and the return to the first row.
  t.DisableControls();
  for (t.First(); !t.Eof(); t.Next())
    linhas.push_back({t.FieldByName(QStringLiteral("Forma")).AsString(), t.FieldByName(QStringLiteral("Total")).AsFloat()});
  t.First();
  t.EnableControls();
  return rel::SlipListaPagamentos(c, linhas, lbTotal->text());
}

void TfrmRelatorioListagemPagamentos::ImprimirListaPagamentos() { rel::ImprimirSlip(MontarSlip()); }

rel::Relatorio TfrmRelatorioListagemPagamentos::MontarRelatorio() const {
  rel::Relatorio r(QStringLiteral("RELATÓRIO LISTA DE PAGAMENTOS"));
  // The names in brackets in the heading lines stand for these entries, so a key renamed here must
  // be renamed there too.
  r.variaveis[QStringLiteral("sINI")] = dtInicio->date().toString(QStringLiteral("dd/MM/yyyy"));
  r.variaveis[QStringLiteral("sFIM")] = dtFim->date().toString(QStringLiteral("dd/MM/yyyy"));
  r.cabecalho << QStringLiteral("DATA INICIAL: [sINI]") << QStringLiteral("DATA FINAL: [sFIM]");
  auto& b = r.adicionar<rel::BlocoTabela>();
  b.colunas = {{QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("forma"), 3},
               {QStringLiteral("TOTAL"), QStringLiteral("total"), 1, rel::Formato::ReaisSemMilhar, true}};
  b.rotuloTotal = QStringLiteral("TOTAL GERAL:");
  b.textoVazio = QString();
  b.carregar(*CdsDados);
  // Loading the block walks the shared table, so the cursor is put back on the first row for the
  // grid.
  CdsDados->First();
  return r;
}

void TfrmRelatorioListagemPagamentos::btA4Click() { rel::VisualizarRelatorio(MontarRelatorio(), this); }
