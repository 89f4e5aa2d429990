/*
 * Runs one dialog for 27 sales, fiscal and financial reports, driven by a table that gives each
 * combo position an opener and a model builder. AbrirPosicao records the position and fills
 * qrDados; ModeloPosicao then turns the open rows into a report for the preview or the roll
 * printer. From the print button, fiscal positions go through GeraRelatorioCFe instead, which
 * takes its dates as arguments and can export a PDF. Builders read the rows and fields that the
 * openers leave behind, so opening comes first. Position numbers are also written out in several
 * methods, so the table's order can't change alone.
 */
#include "reports/forms/TfrmRelatorioVendas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "reports/ConsultasRelatorioVendas.h"
#include "reports/Saida.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

using F = rel::Formato;

const QString kTitulosVendas = QStringLiteral("RELATÓRIO DE VENDA DE PRODUTOS");
const QString kSemDadosPeriodo = QStringLiteral("Sem dados no período selecionado!");
const QString kSemDadosExibir = QStringLiteral("Sem dados para exibir!");

// The sale-type choices after "Todos", in the order of their letters.
const QStringList kFiltros = {QStringLiteral("Todos"),  QStringLiteral("Mesa"),    QStringLiteral("Delivery"),
                              QStringLiteral("Balcão"), QStringLiteral("Comanda"), QStringLiteral("PDV")};

// Positions 6 to 11, 23 and 24 are the SAT, NFC-e, ECF and MFE lists, which share one pair of
// queries. The remaining fiscal positions, 15 and 16, are the NF-e lists with a query of their
// own.
bool ListaConsumidor(int posicao) {
  return (posicao >= 6 && posicao <= 11) || posicao == 23 || posicao == 24;
}

// One short name for the period text, used by the dialog's reports and by the fiscal lists with
// their own dates.
QString Periodo(const QDate& ini, const QDate& fim) { return rel::TextoPeriodo(ini, fim); }

}  // namespace

// The row number is the position used everywhere: it is the combo index, the argument of
// FiltrosHabilitados and the number tested in btImprimirClick, AbrirListaFiscal and others. A new
// report therefore goes at the end; inserting one in the middle would shift, for example, the
// supplier check from position 3 to another report. Each row holds the caption, the output, the
// opener, the builder, the message for an empty result and the fiscal type that goes into the
// title.
const QVector<TfrmRelatorioVendas::Posicao>& TfrmRelatorioVendas::Posicoes() {
  using T = TfrmRelatorioVendas;
  // Built once, on the first call, and shared by all later ones, so the returned reference stays
  // valid.
  static const QVector<Posicao> posicoes = {
      {QStringLiteral("Produtos vendidos"), Saida::A4OuBobina, &T::AbrirProdutosVendidos, &T::ModeloProdutos,
       kSemDadosPeriodo, {}},
      {QStringLiteral("Produtos vendidos (agrupado por data)"), Saida::A4OuBobina, &T::AbrirProdutosAgrupado,
       &T::ModeloProdutos, kSemDadosPeriodo, {}},
      {QStringLiteral("Produtos cancelados"), Saida::A4OuBobina, &T::AbrirProdutosCancelados, &T::ModeloProdutos,
       kSemDadosPeriodo, {}},
      {QStringLiteral("Produtos vendidos por fornecedor"), Saida::A4, &T::AbrirProdutosFornecedor,
       &T::ModeloProdutosFornecedor, kSemDadosExibir, {}},
      {QStringLiteral("Taxas e serviços"), Saida::A4OuBobina, &T::AbrirTaxas, &T::ModeloTaxas, kSemDadosPeriodo, {}},
      {QStringLiteral("Taxas de Couvert"), Saida::A4, &T::AbrirCouvert, &T::ModeloTaxas, kSemDadosPeriodo, {}},
      {QStringLiteral("CFe emitidos (SAT)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo, &T::ModeloFiscalDoDialogo,
       kSemDadosPeriodo, QStringLiteral("SAT")},
      {QStringLiteral("CFe cancelados (SAT)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo, &T::ModeloFiscalDoDialogo,
       kSemDadosPeriodo, QStringLiteral("SAT")},
      {QStringLiteral("CFe emitidos (NFCe)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo, &T::ModeloFiscalDoDialogo,
       kSemDadosPeriodo, QStringLiteral("NFCE")},
      {QStringLiteral("CFe cancelados (NFCe)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo, &T::ModeloFiscalDoDialogo,
       kSemDadosPeriodo, QStringLiteral("NFCE")},
      {QStringLiteral("Cupons fiscais emitidos (ECF)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo,
       &T::ModeloFiscalDoDialogo, kSemDadosPeriodo, QStringLiteral("ECF")},
      {QStringLiteral("Cupons fiscais cancelados (ECF)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo,
       &T::ModeloFiscalDoDialogo, kSemDadosPeriodo, QStringLiteral("ECF")},
      {QStringLiteral("Caixinha dos garçons"), Saida::A4, &T::AbrirCaixinha, &T::ModeloCaixinha, kSemDadosPeriodo, {}},
      {QStringLiteral("Comissão de vendas (resumido)"), Saida::A4, &T::AbrirComissao, &T::ModeloComissao,
       kSemDadosPeriodo, {}},
      {QStringLiteral("Comissão de vendas (detalhado)"), Saida::A4, &T::AbrirComissaoDetalhado,
       &T::ModeloComissaoDetalhado, kSemDadosPeriodo, {}},
      {QStringLiteral("Notas fiscais de saida (NFe)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo,
       &T::ModeloFiscalDoDialogo, kSemDadosPeriodo, QStringLiteral("NFe")},
      {QStringLiteral("Notas fiscais de saida canceladas (NFe)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo,
       &T::ModeloFiscalDoDialogo, kSemDadosPeriodo, QStringLiteral("NFe")},
      {QStringLiteral("Pagamentos parciais (Mesa/Comanda)"), Saida::A4, &T::AbrirPagamentosParciais,
       &T::ModeloPagamentosParciais, kSemDadosPeriodo, {}},
      {QStringLiteral("Pagamentos parciais cancelados (Mesa/Comanda)"), Saida::A4, &T::AbrirPagamentosParciais,
       &T::ModeloPagamentosParciais, kSemDadosPeriodo, {}},
      {QStringLiteral("Resumo financeiro"), Saida::A4, &T::GeraRelatorioResumoFinanceiro, &T::ModeloResumoFinanceiro,
       kSemDadosPeriodo, {}},
      {QStringLiteral("Lista de produtos"), Saida::A4, &T::AbrirListaProdutos, &T::ModeloListaProdutos,
       kSemDadosExibir, {}},
      {QStringLiteral("Listagem de sangria e suprimentos"), Saida::A4, &T::AbrirSangria, &T::ModeloSangria,
       kSemDadosExibir, {}},
      {QStringLiteral("Listagem de entrada por forma de pagamento"), Saida::A4, &T::AbrirEntradaForma,
       &T::ModeloEntradaForma, kSemDadosExibir, {}},
      {QStringLiteral("CFe emitidos (MFE)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo, &T::ModeloFiscalDoDialogo,
       kSemDadosPeriodo, QStringLiteral("MFE")},
      {QStringLiteral("CFe cancelados (MFE)"), Saida::Fiscal, &T::AbrirFiscalDoDialogo, &T::ModeloFiscalDoDialogo,
       kSemDadosPeriodo, QStringLiteral("MFE")},
      {QStringLiteral("Listagem de contas á pagar"), Saida::A4, &T::AbrirContasPagar, &T::ModeloContasPagar,
       kSemDadosExibir, {}},
      {QStringLiteral("Listagem notas de compras"), Saida::A4, &T::AbrirNotasCompra, &T::ModeloNotasCompra,
       kSemDadosExibir, {}},
  };
  return posicoes;
}

// ------------------------------------------------------------------ the dialog

TfrmRelatorioVendas::TfrmRelatorioVendas(QWidget* owner, int i_relatorio) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRelatorioVendas"));
  setWindowTitle(QStringLiteral("Relatórios"));
  // On Windows this hint gives the thin frame of a dialog that the user can't resize; FormShow
  // sets the size instead.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setMinimumSize(528, 600);

  auto* v = new QVBoxLayout(this);
  cbRelatorio = new QComboBox(this);
  cbRelatorio->setObjectName(QStringLiteral("cbRelatorio"));
  // The captions are added in table order, which makes the combo index usable as the position.
  for (const Posicao& p : Posicoes()) cbRelatorio->addItem(p.legenda);
  v->addWidget(new QLabel(QStringLiteral("Relatório"), this));
  v->addWidget(cbRelatorio);

  auto* periodo = new QGridLayout();
  dtpDataInicial = rel::NovoCampoData(this);
  dtpDataInicial->setObjectName(QStringLiteral("dtpDataInicial"));
  dtpDataFinal = rel::NovoCampoData(this);
  dtpDataFinal->setObjectName(QStringLiteral("dtpDataFinal"));
  periodo->addWidget(new QLabel(QStringLiteral("Início"), this), 0, 0);
  periodo->addWidget(new QLabel(QStringLiteral("Fim"), this), 0, 1);
  periodo->addWidget(dtpDataInicial, 1, 0);
  periodo->addWidget(dtpDataFinal, 1, 1);
  v->addLayout(periodo);

  // One group under the other: side by side they do not fit the form's width.
  auto* opcoes = new QVBoxLayout();
  rgFiltro = new TGrupoOpcoes(QStringLiteral("Filtrar por"), kFiltros, this);
  rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
  rgFiltro->setItemIndex(0);
  rgImpressora = new TGrupoOpcoes(QStringLiteral("Impressora"),
                                  {QStringLiteral("Gráfica A4"), QStringLiteral("Térmica (bobina)")}, this);
  rgImpressora->setObjectName(QStringLiteral("rgImpressora"));
  // Index 0 is the A4 printer; btImprimirClick looks for index 1 to choose the roll.
  rgImpressora->setItemIndex(0);
  opcoes->addWidget(rgFiltro);
  opcoes->addWidget(rgImpressora);
  v->addLayout(opcoes);

  lbCategoria = new QLabel(QStringLiteral("Categoria"), this);
  cbFiltroCategoria = new QComboBox(this);
  cbFiltroCategoria->setObjectName(QStringLiteral("cbFiltroCategoria"));
  v->addWidget(lbCategoria);
  v->addWidget(cbFiltroCategoria);

  gbFiltroNFe = new QGroupBox(QStringLiteral("Filtro NFe"), this);
  // The lookup creates the code field, the search button and the name label itself; the form only
  // keeps a pointer to the field and places the three in the grid below.
  lkCliente = new rel::TLookupCodigo(gbFiltroNFe, rel::SqlNomeCliente(), rel::PesquisaClientes());
  edCodCliente = lkCliente->edCodigo;
  edCodCliente->setObjectName(QStringLiteral("edCodCliente"));
  lkCFOP = new rel::TLookupCodigo(gbFiltroNFe,
                                  QStringLiteral("select cfop_descricao from cfop where cfop_codigo='%d' "),
                                  {QStringLiteral("select cfop_codigo, cfop_descricao from cfop"),
                                   {0, 1},
                                   {QStringLiteral("CFOP"), QStringLiteral("Descrição")},
                                   QString(),
                                   800,
                                   500});
  edCFOP = lkCFOP->edCodigo;
  edCFOP->setObjectName(QStringLiteral("edCFOP"));
  // A CFOP code has four digits.
  edCFOP->setMaxLength(4);
  auto* g = new QGridLayout(gbFiltroNFe);
  g->addWidget(new QLabel(QStringLiteral("Cliente"), gbFiltroNFe), 0, 0);
  g->addWidget(edCodCliente, 0, 1);
  g->addWidget(lkCliente->btPesquisa, 0, 2);
  g->addWidget(lkCliente->lbNome, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("CFOP"), gbFiltroNFe), 1, 0);
  g->addWidget(edCFOP, 1, 1);
  g->addWidget(lkCFOP->btPesquisa, 1, 2);
  g->addWidget(lkCFOP->lbNome, 1, 3);
  g->setColumnStretch(3, 1);
  v->addWidget(gbFiltroNFe);

  gbFornecedor = new QGroupBox(QStringLiteral("Fornecedor"), this);
  edCodigofornecedor = new QLineEdit(gbFornecedor);
  edCodigofornecedor->setObjectName(QStringLiteral("edCodigofornecedor"));
  btPesquisaFornecedor = new QPushButton(QStringLiteral("..."), gbFornecedor);
  lbNomeFornecedor = new QLabel(gbFornecedor);
  auto* gf = new QHBoxLayout(gbFornecedor);
  gf->addWidget(edCodigofornecedor);
  gf->addWidget(btPesquisaFornecedor);
  gf->addWidget(lbNomeFornecedor, 1);
  v->addWidget(gbFornecedor);
  v->addStretch(1);

  auto* botoes = new QHBoxLayout();
  btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  btImprimir->setObjectName(QStringLiteral("btImprimir"));
  btSair = new QPushButton(QStringLiteral("Sair"), this);
  btSair->setObjectName(QStringLiteral("btSair"));
  botoes->addStretch(1);
  botoes->addWidget(btImprimir);
  botoes->addWidget(btSair);
  v->addLayout(botoes);

  // The actions that query or print run inside ExecutarAcao, while leaving the dialog and
  // switching the filters are called directly.
  connect(btImprimir, &QPushButton::clicked, this, [this] { dbui::ExecutarAcao([this] { btImprimirClick(); }); });
  connect(btSair, &QPushButton::clicked, this, [this] { reject(); });
  connect(btPesquisaFornecedor, &QPushButton::clicked, this,
          [this] { dbui::ExecutarAcao([this] { btPesquisaFornecedorClick(); }); });
  // editingFinished comes when Enter is pressed or the field loses the focus, not at each key, so
  // the supplier is not queried for half-typed codes.
  connect(edCodigofornecedor, &QLineEdit::editingFinished, this,
          [this] { dbui::ExecutarAcao([this] { edCodigofornecedorExit(); }); });
  connect(cbRelatorio, &QComboBox::currentIndexChanged, this, [this] { cbRelatorioChange(); });

  // release() gives up the query's first owner and the shared pointer takes it over, so it is
  // freed with the last holder. A const method can still pass the query on for reading, because
  // the pointer's constness does not reach the object.
  qrDados = std::shared_ptr<db::Query>(NovaQuery().release());
  qrCFeItens = std::shared_ptr<db::Query>(NovaQuery().release());
  cdsResumoFinanceiro = std::make_shared<db::MemTable>();

  // The category list, "(TODAS)" first.
  auto q = NovaQuery();
  // The added row has ord 0 and the real categories ord 1, so sorting by ord first keeps "(TODAS)"
  // on top whatever the names are. Its null cat_001 becomes 0 in Filtro(), which means no category
  // condition.
  q->SQL.setText(QStringLiteral(
      "select * from ( select cat_001, cat_002, 1 as ord from categoria where emp_001=:emp union select  null, "
      "cast('(TODAS)' as varchar(40)), 0 as ord ) qr order by ord, cat_002"));
  q->ParamByName(QStringLiteral("emp")).setValue(Projeto.iEmp);
  q->Open();
  for (q->First(); !q->Eof(); q->Next())
    cbFiltroCategoria->addItem(q->FieldByName(QStringLiteral("cat_002")).AsString(),
                               q->FieldByName(QStringLiteral("cat_001")).Value());
  cbFiltroCategoria->setCurrentIndex(0);

  i_where_nfe = static_cast<int>(rel::LinhasSqlNFe().size()) - 2;
  // A position outside the table falls back to 0 instead of leaving the combo without a selection.
  cbRelatorio->setCurrentIndex(i_relatorio >= 0 && i_relatorio < cbRelatorio->count() ? i_relatorio : 0);
  // Called directly because setCurrentIndex sends no change signal when the index is already the
  // wanted one; without this call the groups would not be enabled for position 0.
  FormShow();
}

TfrmRelatorioVendas::~TfrmRelatorioVendas() = default;

// Qt sends this when the dialog is shown, so dates set between construction and showing are
// replaced by the defaults of FormShow.
void TfrmRelatorioVendas::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

// The default period runs from the first day of the current month to today: opened on the 17th, it
// covers the 1st to the 17th.
void TfrmRelatorioVendas::FormShow() {
  const QDate hoje = app::agora().date();
  dtpDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtpDataFinal->setDate(hoje);
  cbRelatorioChange();
  // Takes the larger of each dimension: with a minimum of 528 x 600 and a hint of 560 x 580 the
  // dialog becomes 560 x 600, so no group is cut off.
  resize(minimumSize().expandedTo(minimumSizeHint()));
}

// Only enables or disables the groups. A disabled one keeps what was typed, so switching to
// another report and back loses nothing; Filtro() leaves out the sale type and the category where
// they do not apply.
void TfrmRelatorioVendas::cbRelatorioChange() {
  const rel::FiltrosDaPosicao f = rel::FiltrosHabilitados(cbRelatorio->currentIndex());
  rgFiltro->setEnabled(f.tipoVenda);
  lbCategoria->setEnabled(f.categoria);
  cbFiltroCategoria->setEnabled(f.categoria);
  gbFiltroNFe->setEnabled(f.nfe);
  gbFornecedor->setEnabled(f.fornecedor);
}

// ---------------------------------------------------------------- the filters

rel::FiltroVendas TfrmRelatorioVendas::Filtro() const {
  // The filters of the position being opened, as enabled for it.
  const int posicao = posicaoAberta_ >= 0 ? posicaoAberta_ : cbRelatorio->currentIndex();
  const rel::FiltrosDaPosicao habilitados = rel::FiltrosHabilitados(posicao);
  rel::FiltroVendas f;
  // The letter stays null when this filter is not enabled, and AbrirProdutos takes null as no sale
  // type.
  if (habilitados.tipoVenda) f.tipoVenda = rel::TipoVendaDoFiltro(rgFiltro->ItemIndex());
  // "(TODAS)" carries a null id, which toInt() turns into 0, the same value as a disabled category
  // filter.
  if (habilitados.categoria) f.categoria = cbFiltroCategoria->currentData().toInt();
  return f;
}

// Looks the name up for the typed code within the current company. A code that matches no supplier
// clears the label, so the name of an earlier one does not stay beside it.
void TfrmRelatorioVendas::edCodigofornecedorExit() {
  bool ok = false;
  const int codigo = edCodigofornecedor->text().trimmed().toInt(&ok);
  if (!ok) {
    ui::Erro(QStringLiteral("'%1' não é um valor inteiro válido").arg(edCodigofornecedor->text()));
    return;
  }
  auto q = NovaQuery();
  q->SQL.setText(rel::SqlNomeFornecedor());
  q->ParamByName(QStringLiteral("id_fornecedor")).setValue(codigo);
  q->ParamByName(QStringLiteral("id_empresa")).setValue(Projeto.iEmp);
  q->Open();
  lbNomeFornecedor->setText(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("nome_fantasia")).AsString());
}

void TfrmRelatorioVendas::btPesquisaFornecedorClick() {
  TfrmBuscaRegistro f(this, QStringLiteral(" select id_fornecedor, nome_fantasia,razao_social from fornecedor  "),
                      {0, 1, 2},
                      {QStringLiteral("Código"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social")}, 0,
                      1, QStringLiteral(" id_empresa=%1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(f);
  // Any other Tag leaves the code and the name as they were.
  if (f.Tag != 1) return;
  edCodigofornecedor->setText(QString::number(f.valor_retorno.toLongLong()));
  // setText does not send editingFinished, so the name has to be looked up by an explicit call.
  edCodigofornecedorExit();
}

// "0" is the agreed text for no CFOP; AbrirListaFiscal compares with it to decide whether the
// condition is added.
QString TfrmRelatorioVendas::CfopEscolhido() const {
  return lkCFOP->Codigo() > 0 ? QString::number(lkCFOP->Codigo()) : QStringLiteral("0");
}

// -------------------------------------------------------------- the dispatch

void TfrmRelatorioVendas::btImprimirClick() {
  const int posicao = cbRelatorio->currentIndex();
  if (posicao < 0 || posicao >= Posicoes().size()) return;
  // The row decides the path: fiscal rows are opened and shown by GeraRelatorioCFe, the others by
  // AbrirPosicao and ModeloPosicao. In both cases an empty result ends in the row's own message
  // and no report.
  const Posicao& p = Posicoes()[posicao];
  if (p.saida == Saida::Fiscal) {
    // The CFOP is passed on for the two NF-e positions only, so a code left in the disabled field
    // does not reach the consumer lists.
    if (!GeraRelatorioCFe(posicao, dtpDataInicial->date(), dtpDataFinal->date(), p.tipoFiscal, false, QString(),
                          posicao == 15 || posicao == 16 ? CfopEscolhido() : QStringLiteral("0")))
      rel::AvisoSemDados(p.semDados);
    return;
  }
  if (posicao == 3) {
    // A blank code reports supplier 0; anything but a whole number stops here.
    const QString t = edCodigofornecedor->text().trimmed();
    // Nine digits at most keep the code within an int: 999999999 is below 2147483647.
    // AbrirProdutosFornecedor can therefore convert the same text without testing the result.
    static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,9}$"));
    if (!t.isEmpty() && !inteiro.match(t).hasMatch()) {
      ui::Aviso(QStringLiteral("Fornecedor inválido, Por favor informe um fornecedor válido"));
      edCodigofornecedor->setFocus();
      return;
    }
  }
  if (!AbrirPosicao(posicao)) {
    rel::AvisoSemDados(p.semDados);
    return;
  }
  // The roll is used only if the report allows it and the second printer option is chosen. A
  // report limited to A4 ignores the option, which stays selectable for every position.
  const bool bobina = p.saida == Saida::A4OuBobina && rgImpressora->ItemIndex() == 1;
  const rel::Relatorio r = ModeloPosicao(posicao, bobina);
  // The roll prints at once; A4 opens the preview first.
  if (bobina)
    rel::ImprimirRelatorio(r);
  else
    rel::VisualizarRelatorio(r, this);
}

// The position is recorded before the opener runs, because Filtro(), AbrirPagamentosParciais and
// AbrirFiscalDoDialogo read it from posicaoAberta_. False means either a position outside the
// table or a result without rows.
bool TfrmRelatorioVendas::AbrirPosicao(int posicao) {
  if (posicao < 0 || posicao >= Posicoes().size()) return false;
  posicaoAberta_ = posicao;
  return (this->*Posicoes()[posicao].abrir)();
}

// The position is not checked here: it must be one that AbrirPosicao has just opened, since the
// builders read the query, the title and the dates set by that call.
rel::Relatorio TfrmRelatorioVendas::ModeloPosicao(int posicao, bool bobina) const {
  return (this->*Posicoes()[posicao].modelo)(bobina);
}

// Position 19 is the financial summary, whose running balance exists only in the memory table; the
// other reports are read straight from the query.
db::DataSet& TfrmRelatorioVendas::DadosPosicao(int posicao) {
  if (posicao == 19) return *cdsResumoFinanceiro;
  return *qrDados;
}

// ------------------------------------------------------------ opening the data

void TfrmRelatorioVendas::ValoresPeriodo(db::Query& q, const char* ini, const char* fim) const {
  q.ParamByName(QString::fromLatin1(ini)).setValue(dtpDataInicial->date());
  q.ParamByName(QString::fromLatin1(fim)).setValue(dtpDataFinal->date().addDays(1));
}

// The last step of most openers: the SQL must already be set and its other parameters bound, since
// only the company and the period are added here. The text has to contain emp, dtini and dtfim.
// True means that there is at least one row.
bool TfrmRelatorioVendas::PreparaQuery(db::Query& query) {
  query.Close();
  query.ParamByName(QStringLiteral("emp")).setValue(Projeto.iEmp);
  ValoresPeriodo(query, "dtini", "dtfim");
  query.Open();
  return !query.IsEmpty();
}

// Sets the text and binds the optional filters but does not open the query; PreparaQuery does
// that. The caller built the SQL from the same Filtro(), so a condition and its value appear
// together: with category 7 and no sale type, only cat_001 is bound.
void TfrmRelatorioVendas::AbrirProdutos(const QString& sql) {
  const rel::FiltroVendas f = Filtro();
  qrDados->Close();
  qrDados->SQL.setText(sql);
  if (!f.tipoVenda.isNull()) qrDados->ParamByName(QStringLiteral("tipo_venda")).setValue(QString(f.tipoVenda));
  if (f.categoria > 0) qrDados->ParamByName(QStringLiteral("cat_001")).setValue(f.categoria);
}

// These three differ only in the SQL they ask for; Filtro() is read once for the text and again in
// AbrirProdutos for the values, with nothing in between that could change it.
void TfrmRelatorioVendas::MontaSqlProdVendidos() { AbrirProdutos(rel::SqlProdutosVendidos(Filtro())); }
void TfrmRelatorioVendas::MontaSqlProdVendidosAgrupado() { AbrirProdutos(rel::SqlProdutosVendidosAgrupado(Filtro())); }
void TfrmRelatorioVendas::MontaSqlProdCancelados() { AbrirProdutos(rel::SqlProdutosCancelados(Filtro())); }

bool TfrmRelatorioVendas::AbrirProdutosVendidos() {
  // The title is kept in a field because ModeloProdutos serves three positions and can't tell them
  // apart by itself.
  sTituloRep_ = kTitulosVendas;
  MontaSqlProdVendidos();
  return PreparaQuery(*qrDados);
}
bool TfrmRelatorioVendas::AbrirProdutosAgrupado() {
  sTituloRep_ = kTitulosVendas;
  MontaSqlProdVendidosAgrupado();
  return PreparaQuery(*qrDados);
}
bool TfrmRelatorioVendas::AbrirProdutosCancelados() {
  sTituloRep_ = QStringLiteral("RELATÓRIO DE PRODUTOS CANCELADOS");
  MontaSqlProdCancelados();
  return PreparaQuery(*qrDados);
}

// A blank supplier code is bound as 0. Other text has passed the digit check of btImprimirClick by
// the time it gets here from the print button.
bool TfrmRelatorioVendas::AbrirProdutosFornecedor() {
  const QString t = edCodigofornecedor->text().trimmed();
  qrDados->Close();
  qrDados->SQL.setText(rel::SqlProdutosFornecedor());
  qrDados->ParamByName(QStringLiteral("id_fornecedor")).setValue(t.isEmpty() ? 0 : t.toInt());
  return PreparaQuery(*qrDados);
}

// The same query builder serves fees and couvert; the flag, false here and true in AbrirCouvert,
// chooses between them.
bool TfrmRelatorioVendas::AbrirTaxas() {
  sTituloRep_ = QStringLiteral(" TAXAS E SERVIÇOS");
  AbrirProdutos(rel::SqlTaxas(false, Filtro()));
  return PreparaQuery(*qrDados);
}
bool TfrmRelatorioVendas::AbrirCouvert() {
  sTituloRep_ = QStringLiteral("TAXAS DE COUVERT");
  AbrirProdutos(rel::SqlTaxas(true, Filtro()));
  return PreparaQuery(*qrDados);
}

namespace {
// For reports whose SQL takes no value beyond the company and the period. It works on the form
// passed in because PreparaQuery reads the dates from its fields.
bool AbrirFixa(db::Query& q, const QString& sql, TfrmRelatorioVendas& f) {
  q.Close();
  q.SQL.setText(sql);
  return f.PreparaQuery(q);
}
}  // namespace

bool TfrmRelatorioVendas::AbrirCaixinha() { return AbrirFixa(*qrDados, rel::SqlCaixinhaGarcons(), *this); }
bool TfrmRelatorioVendas::AbrirComissao() { return AbrirFixa(*qrDados, rel::SqlComissaoResumido(), *this); }
bool TfrmRelatorioVendas::AbrirComissaoDetalhado() { return AbrirFixa(*qrDados, rel::SqlComissaoDetalhado(), *this); }

bool TfrmRelatorioVendas::AbrirPagamentosParciais() {
  qrDados->Close();
  qrDados->SQL.setText(rel::SqlPagamentosParciais());
  // One query serves both part-payment positions; the value bound here is what separates position
  // 18, the cancelled ones, from position 17.
  qrDados->ParamByName(QStringLiteral("situacao")).setValue(posicaoAberta_ == 18 ? 2 : 4);
  return PreparaQuery(*qrDados);
}

// Copies the query into a memory table so that a running balance can be written into each row. The
// acumulado field must already be among the query's fields, as the table's structure is copied
// from it.
bool TfrmRelatorioVendas::GeraRelatorioResumoFinanceiro() {
  qrDados->Close();
  qrDados->SQL.setText(rel::SqlResumoFinanceiro());
  db::MemTable& t = *cdsResumoFinanceiro;
  // Closed before the query is tested, so an empty period does not leave the rows of an earlier
  // one open in the table.
  t.Close();
  if (!PreparaQuery(*qrDados)) return false;
  db::Query& q = *qrDados;
  // The old fields go first, or a second run would meet those of the run before.
  t.clearFields();
  t.copyStructure(q);
  t.CreateDataSet();
  t.DisableControls();
  // Each day carries the balance of the days before it.
  double acumulado = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    t.Append();
    // Fields are matched by name, so the copy does not depend on their order in the table.
    for (int i = 0; i < q.FieldCount(); ++i) t.FieldByName(q.Fields(i).FieldName()).setValue(q.Fields(i).Value());
    // The day's own balance is added before the value is written: balances of 100, -30 and 50 give
    // 100, 70 and 120. The result follows the row order of the query.
    acumulado += q.FieldByName(QStringLiteral("saldo")).AsFloat();
    t.FieldByName(QStringLiteral("acumulado")).setValue(acumulado);
    t.Post();
  }
  t.First();
  t.EnableControls();
  q.First();
  return true;
}

// Opens the query itself instead of using PreparaQuery, because a product list has no period and
// only the company is always bound. The category condition takes the place of the reserved line in
// the SQL, and its value is bound under the same test.
bool TfrmRelatorioVendas::AbrirListaProdutos() {
  const bool comCategoria = Filtro().categoria > 0;
  qrDados->Close();
  qrDados->SQL.setText(
      rel::SubstituirLinhaReservada(rel::LinhasSqlListaProdutos(), rel::FiltroListaProdutos(comCategoria))
          .join(QLatin1Char('\n')));
  qrDados->ParamByName(QStringLiteral("emp")).setValue(Projeto.iEmp);
  if (comCategoria) qrDados->ParamByName(QStringLiteral("cat_001")).setValue(Filtro().categoria);
  qrDados->Open();
  return !qrDados->IsEmpty();
}

bool TfrmRelatorioVendas::AbrirSangria() { return AbrirFixa(*qrDados, rel::SqlSangriaSuprimentos(), *this); }

bool TfrmRelatorioVendas::AbrirEntradaForma() {
  qrDados->Close();
  qrDados->SQL.setText(rel::SqlEntradaFormaPagamento());
  // These two take the chosen days as they are, without the extra day; PreparaQuery then binds
  // dtini and dtfim as well, so the SQL has to contain both pairs.
  qrDados->ParamByName(QStringLiteral("data_inicial")).setValue(dtpDataInicial->date());
  qrDados->ParamByName(QStringLiteral("data_final")).setValue(dtpDataFinal->date());
  return PreparaQuery(*qrDados);
}

bool TfrmRelatorioVendas::AbrirContasPagar() { return AbrirFixa(*qrDados, rel::SqlContasPagar(), *this); }
bool TfrmRelatorioVendas::AbrirNotasCompra() { return AbrirFixa(*qrDados, rel::SqlNotasCompra(), *this); }

// The way into the fiscal lists through the table, using the dialog's dates. The print button
// passes its position to GeraRelatorioCFe instead, and both ways meet in AbrirListaFiscal.
bool TfrmRelatorioVendas::AbrirFiscalDoDialogo() {
  const int posicao = posicaoAberta_;
  return AbrirListaFiscal(posicao, dtpDataInicial->date(), dtpDataFinal->date(),
                          posicao == 15 || posicao == 16 ? CfopEscolhido() : QStringLiteral("0"));
}

// -------------------------------------------------------------- fiscal lists

bool TfrmRelatorioVendas::AbrirListaFiscal(int indice_rel, const QDate& data_inicial, const QDate& data_final,
                                           const QString& cfop_rep) {
  // The dates, the CFOP and the kind of list are kept for ModeloListaFiscal, so that the heading
  // describes the rows that were opened even when the dates did not come from the dialog.
  inicioAberto_ = data_inicial;
  fimAberto_ = data_final;
  // A blank CFOP becomes "0", so the tests further on have a single value for no filter.
  cfopAberto_ = cfop_rep.trimmed().isEmpty() ? QStringLiteral("0") : cfop_rep.trimmed();
  listaNFe_ = !ListaConsumidor(indice_rel);
  db::Query& q = *qrDados;
  q.Close();
  if (!listaNFe_) {
    // The even positions 6, 8 and 10, and 23 for MFE, list issued documents and bind 1; their
    // neighbours 7, 9, 11 and 24 list the cancelled ones and bind 2.
    const bool emitidos = indice_rel == 6 || indice_rel == 8 || indice_rel == 10 || indice_rel == 23;
    // One lambda opens both queries, so the receipts and their CSOSN totals always cover the same
    // situation, company and period.
    const auto abrir = [&](db::Query& d, const QString& sql) {
      d.Close();
      d.SQL.setText(sql);
      d.ParamByName(QStringLiteral("situacao_venda")).setValue(emitidos ? 1 : 2);
      d.ParamByName(QStringLiteral("emp")).setValue(Projeto.iEmp);
      d.ParamByName(QStringLiteral("dtini")).setValue(data_inicial);
      d.ParamByName(QStringLiteral("dtfim")).setValue(data_final.addDays(1));
      d.Open();
    };
    abrir(q, rel::SqlCFeEmitidos());
    // The CSOSN query is not run when there are no receipts, as no report will be built.
    if (q.IsEmpty()) return false;
    abrir(*qrCFeItens, rel::SqlCFeItensCsosn());
    return true;
  }
  // The code found by the lookup comes first, then the typed text; text that is not a number gives
  // 0, which means every customer.
  const int cliente = lkCliente->Codigo() > 0 ? lkCliente->Codigo() : edCodCliente->text().trimmed().toInt();
  const bool comCfop = cfopAberto_ != QLatin1String("0");
  QStringList linhas = rel::LinhasSqlNFe();
  // The reserved line of the SQL is replaced by the conditions for the situation and the filters
  // in use. The customer and the CFOP are bound below under the same two tests, so no value is
  // given to a parameter that is not in the text.
  linhas = rel::SubstituirLinhaReservada(linhas, rel::FiltroNFe(indice_rel, cliente > 0, comCfop));
  q.SQL.setText(linhas.join(QLatin1Char('\n')));
  q.ParamByName(QStringLiteral("id_empresa")).setValue(Projeto.iEmp);
  if (cliente > 0) q.ParamByName(QStringLiteral("id_cliente")).setValue(cliente);
  if (comCfop) q.ParamByName(QStringLiteral("cfop")).setValue(cfopAberto_);
  q.ParamByName(QStringLiteral("data_inicio")).setValue(data_inicial);
  q.ParamByName(QStringLiteral("data_fim")).setValue(data_final.addDays(1));
  q.Open();
  return !q.IsEmpty();
}

// Opens the list and, if it has rows, shows or exports it. False means that there was nothing to
// report and that no window or PDF was produced; telling the user is left to the caller, as
// btImprimirClick does.
bool TfrmRelatorioVendas::GeraRelatorioCFe(int indice_rel, const QDate& data_inicial, const QDate& data_final,
                                           const QString& tipo_fiscal, bool exporta_pdf, const QString& caminho_pdf,
                                           const QString& cfop_rep) {
  if (!AbrirListaFiscal(indice_rel, data_inicial, data_final, cfop_rep)) return false;
  const rel::Relatorio r = ModeloListaFiscal(indice_rel, tipo_fiscal);
  if (exporta_pdf)
    rel::ExportarPdf(r, caminho_pdf);
  else
    rel::VisualizarRelatorio(r, this);
  return true;
}

// The output is the same for A4 and roll, so the flag is ignored. value() gives an empty row for a
// position outside the table, where an index would run past its end.
rel::Relatorio TfrmRelatorioVendas::ModeloFiscalDoDialogo(bool) const {
  return ModeloListaFiscal(posicaoAberta_, Posicoes().value(posicaoAberta_).tipoFiscal);
}

// Builds from the rows and fields left by AbrirListaFiscal, which must have succeeded with the
// same indice_rel: listaNFe_ chooses the layout, while indice_rel only chooses the title or the
// situation text.
rel::Relatorio TfrmRelatorioVendas::ModeloListaFiscal(int indice_rel, const QString& tipo_fiscal) const {
  if (!listaNFe_) {
    QString titulo;
    switch (indice_rel) {
      case 10: titulo = QStringLiteral("RELATÓRIO DE CUPONS FISCAIS EMITIDOS (%1)"); break;
      case 11: titulo = QStringLiteral("RELATÓRIO DE CUPONS FISCAIS CANCELADOS (%1)"); break;
      case 7:
      case 9:
      case 24: titulo = QStringLiteral("RELATÓRIO DE CFe CANCELADOS (%1)"); break;
      // Covers 6, 8 and 23. Position 8 with type NFCE, for example, becomes "RELATÓRIO DE CFe
      // EMITIDOS (NFCE)".
      default: titulo = QStringLiteral("RELATÓRIO DE CFe EMITIDOS (%1)"); break;
    }
    rel::Relatorio r(titulo.arg(tipo_fiscal));
    r.variaveis[QStringLiteral("sTituloRep")] = r.titulo;
    r.variaveis[QStringLiteral("sTotalRegistros")] = QString::number(qrDados->RecordCount());
    r.cabecalho << rel::NomeFantasiaEmpresa() << QStringLiteral("PERÍODO: ") + Periodo(inicioAberto_, fimAberto_);
    auto& t = r.adicionar<rel::BlocoTabela>();
    t.colunas = {{QStringLiteral("Nº CUPOM"), QStringLiteral("nro_cupom"), 1, F::Inteiro},
                 {QStringLiteral("VALOR"), QStringLiteral("valor"), 1, F::Moeda, true},
                 {QStringLiteral("DT. EMISSÃO"), QStringLiteral("data_emissao"), 1, F::Data},
                 {QStringLiteral("CLIENTE"), QStringLiteral("nome_cliente"), 3}};
    t.rotuloTotal = QStringLiteral("TOTAL R$");
    t.carregar(*qrDados);
    // Puts the query back on its first row after the table block has read it.
    qrDados->First();
    auto& q = r.adicionar<rel::BlocoCampos>();
    q.adicionar(QStringLiteral("QUANTIDADE TOTAL"), r.variaveis.value(QStringLiteral("sTotalRegistros")));
    auto& c = r.adicionar<rel::BlocoTabela>();
    c.titulo = QStringLiteral("VALORES DE PRODUTOS POR CSOSN ");
    c.colunas = {{QStringLiteral("CSOSN "), QStringLiteral("cso_codigo"), 1, F::Texto},
                 {QStringLiteral("TOTAL PRODUTOS"), QStringLiteral("valor_item"), 1, F::Moeda}};
    // The products per CSOSN are listed without a closing total.
    c.linhaTotal = false;
    c.carregar(*qrCFeItens);
    qrCFeItens->First();
    return r;
  }
  rel::Relatorio r(QStringLiteral("RELATÓRIO DE NOTA FISCAL DE SAÍDA"));
  // The situation and the CFOP are stored under the names that the heading lines quote in square
  // brackets.
  r.variaveis[QStringLiteral("sSituacao")] = indice_rel == 15   ? QStringLiteral("Autorizadas")
                                             : indice_rel == 16 ? QStringLiteral("Canceladas")
                                                                : QString();
  r.variaveis[QStringLiteral("sCFOP")] = cfopAberto_ == QLatin1String("0") ? QString() : cfopAberto_;
  r.variaveis[QStringLiteral("sPeriodo")] = Periodo(inicioAberto_, fimAberto_);
  r.cabecalho << rel::NomeFantasiaEmpresa() << QStringLiteral("SITUAÇÃO: [sSituacao]") << QStringLiteral("CFOP: [sCFOP]")
              << QStringLiteral("PERÍODO: [sPeriodo]");
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.colunas = {{QStringLiteral("NÚMERO"), QStringLiteral("numero"), 0.8, F::Inteiro},
               {QStringLiteral("EMISSÃO"), QStringLiteral("data_emissao"), 0.9, F::Data},
               {QStringLiteral("SAÍDA"), QStringLiteral("data_saida"), 0.9, F::Data},
               {QStringLiteral("DESTINATÁRIO"), QStringLiteral("nome_cliente"), 2.6},
               {QStringLiteral("SÉRIE"), QStringLiteral("serie"), 0.5, F::Inteiro},
               {QStringLiteral("CFOP"), QStringLiteral("cfop"), 0.5},
               {QStringLiteral("VALOR"), QStringLiteral("valor_total"), 1, F::Moeda, true},
               {QStringLiteral("SIT"), QStringLiteral("situacao"), 0.4}};
  // Only the VALOR column is marked for adding up, so the total line has a single amount.
  t.rotuloTotal = QStringLiteral("TOTAL");
  t.carregar(*qrDados);
  qrDados->First();
  auto& q = r.adicionar<rel::BlocoCampos>();
  q.adicionar(QStringLiteral("QUANTIDADE"), QString::number(t.quantidadeLinhas()));
  return r;
}

// ----------------------------------------------------------------- templates

rel::Relatorio TfrmRelatorioVendas::Lista(const QString& titulo, QVector<rel::Coluna> colunas, db::DataSet& dados,
                                          const QString& campoGrupo, const Ajuste& ajustar) const {
  // The company name is the first heading line of every report built here; the callers add their
  // period and other lines after it.
  rel::Relatorio r(titulo);
  r.cabecalho << rel::NomeFantasiaEmpresa();
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.colunas = std::move(colunas);
  t.campoGrupo = campoGrupo;
  // The labels and the group title are applied before the rows are loaded, while the block is
  // still empty.
  if (ajustar) ajustar(t);
  // Loading moves the cursor through the whole set; the controls are disabled meanwhile and the
  // set is put back on its first row at the end.
  dados.DisableControls();
  t.carregar(dados);
  dados.First();
  dados.EnableControls();
  return r;
}

namespace {
// Returns the adjustment that Lista applies to its table. An empty label keeps the block's own
// text, and linhaTotal = false drops the closing total while the group subtotals may stay.
TfrmRelatorioVendas::Ajuste Rotulos(const QString& subtotal, const QString& total, bool linhaTotal = true) {
  // [=] copies the strings and the flag, so the function can run after the temporaries passed in
  // by the caller are gone.
  return [=](rel::BlocoTabela& t) {
    if (!subtotal.isEmpty()) t.rotuloSubtotal = subtotal;
    if (!total.isEmpty()) t.rotuloTotal = total;
    t.linhaTotal = linhaTotal;
  };
}
}  // namespace

// Reads the dialog's dates at the time the report is built, unlike the fiscal lists, which use the
// dates kept when they were opened.
QString TfrmRelatorioVendas::TextoPeriodoDialogo() const {
  return Periodo(dtpDataInicial->date(), dtpDataFinal->date());
}

// Serves positions 0 to 2, grouped by ven_004. The opener has left the title in sTituloRep_, and
// the roll differs by its missing title, its subtotal label and the roll format.
rel::Relatorio TfrmRelatorioVendas::ModeloProdutos(bool bobina) const {
  // The roll template takes no title value.
  rel::Relatorio r = Lista(bobina ? QString() : sTituloRep_,
                           {{QStringLiteral("Código"), QStringLiteral("mat_004"), 0.8},
                            {QStringLiteral("Descrição"), QStringLiteral("mat_003"), 2.6},
                            {QStringLiteral("Qtde."), QStringLiteral("qtdevenda"), 0.6, F::Texto, true,
                             rel::Alinhamento::Direita},
                            {QStringLiteral("Total"), QStringLiteral("vlrvenda"), 0.9, F::Moeda, true}},
                           *qrDados, QStringLiteral("ven_004"),
                           Rotulos(bobina ? QStringLiteral("SubTotal:") : QStringLiteral("Sub total:"),
                                   QStringLiteral("Total:")));
  if (!bobina) r.variaveis[QStringLiteral("sTituloRep")] = sTituloRep_;
  r.cabecalho << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  if (bobina) r.FormatoBobina();
  return r;
}

rel::Relatorio TfrmRelatorioVendas::ModeloProdutosFornecedor(bool) const {
  // The name comes from the current row, the first one after opening, and has to be read before
  // Lista moves the cursor. It describes the whole report, since the query is limited to one
  // supplier.
  const QString fornecedor =
      qrDados->IsEmpty() ? QString() : qrDados->FieldByName(QStringLiteral("nome_fantasia")).AsString();
  rel::Relatorio r = Lista(QStringLiteral("RELATÓRIO PRODUTOS VENDIDOS POR FORNECEDOR"),
                           {{QStringLiteral("Código"), QStringLiteral("mat_004"), 0.8},
                            {QStringLiteral("Descrição do produto"), QStringLiteral("mat_003"), 2.6},
                            {QStringLiteral("QTDE"), QStringLiteral("qtdevenda"), 0.6, F::Texto, false,
                             rel::Alinhamento::Direita},
                            {QStringLiteral("CUSTO"), QStringLiteral("custo_produto"), 0.8, F::Moeda},
                            {QStringLiteral("VENDA"), QStringLiteral("valor_unitario"), 0.8, F::Moeda},
                            {QStringLiteral("TOTAL"), QStringLiteral("vlrvenda"), 0.9, F::Moeda, true}},
                           *qrDados, QString(), Rotulos(QString(), QStringLiteral("Valor Total: R$ ")));
  r.cabecalho << QStringLiteral("FORNECEDOR:  ") + fornecedor << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  return r;
}

rel::Relatorio TfrmRelatorioVendas::ModeloTaxas(bool bobina) const {
  // Position 5 is the couvert report; it shares this builder with position 4, the fees, and
  // differs in a column caption and in having no roll layout.
  const bool couvert = posicaoAberta_ == 5;
  const auto rotulos = Rotulos(QStringLiteral("SUB TOTAL"), QStringLiteral("TOTAL"));
  rel::Relatorio r;
  // The roll layout leaves out the date and the waiter column, keeping four narrow ones; the group
  // by entregador remains.
  if (bobina && !couvert) {
    r = Lista(QStringLiteral("ACRÉSCIMOS E TAXAS EM VENDAS"),
              {{QStringLiteral("VENDA"), QStringLiteral("tipo_venda"), 1},
               {QStringLiteral("VL. ACR."), QStringLiteral("total_acrescimo_venda"), 1, F::Moeda, true},
               {QStringLiteral("QTD."), QStringLiteral("qtd_venda"), 0.6, F::Inteiro, true},
               {QStringLiteral("V. VENDA"), QStringLiteral("total_venda"), 1, F::Moeda, true}},
              *qrDados, QStringLiteral("entregador"), rotulos);
    r.FormatoBobina();
  } else {
    const QString desc = couvert ? QStringLiteral("VL. COUVERT") : QStringLiteral("VL. ACREC.");
    // The title comes from the opener, so the same columns serve both reports.
    r = Lista(sTituloRep_,
              {{QStringLiteral("TIPO VENDA"), QStringLiteral("tipo_venda"), 0.9},
               {desc, QStringLiteral("total_acrescimo_venda"), 0.9, F::Moeda, true},
               {QStringLiteral("QTD. VENDA"), QStringLiteral("qtd_venda"), 0.7, F::Inteiro, true},
               {QStringLiteral("DATA"), QStringLiteral("data"), 0.8},
               {QStringLiteral("GARÇOM / ENTREGADOR"), QStringLiteral("entregador"), 1.6},
               {QStringLiteral("TOTAL VENDA"), QStringLiteral("total_venda"), 0.9, F::Moeda, true}},
              *qrDados, QStringLiteral("entregador"), rotulos);
    r.variaveis[QStringLiteral("sTituloRep")] = sTituloRep_;
    r.variaveis[QStringLiteral("sDescCampo")] = desc;
  }
  r.cabecalho << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  return r;
}

// Lists one total per waiter; the label goes to the closing total, as there is no group.
rel::Relatorio TfrmRelatorioVendas::ModeloCaixinha(bool) const {
  rel::Relatorio r = Lista(QStringLiteral("CAIXINHA DOS GARÇONS"),
                           {{QStringLiteral("GARÇOM"), QStringLiteral("nome"), 3},
                            {QStringLiteral("VALOR"), QStringLiteral("total"), 1, F::Moeda, true}},
                           *qrDados, QString(), Rotulos(QString(), QStringLiteral("Total:")));
  r.variaveis[QStringLiteral("sPeriodo")] = TextoPeriodoDialogo();
  r.cabecalho << QStringLiteral("PERÍODO: [sPeriodo]");
  return r;
}

// One line per seller, with the sales and the commission added up separately at the end.
rel::Relatorio TfrmRelatorioVendas::ModeloComissao(bool) const {
  rel::Relatorio r = Lista(QStringLiteral("COMISSÃO DE VENDAS"),
                           {{QStringLiteral("VENDEDOR"), QStringLiteral("nome_vendedor"), 2.5},
                            {QStringLiteral("TOTAL VENDAS"), QStringLiteral("total_vendas"), 1, F::Moeda, true},
                            {QStringLiteral("TOTAL COMISSÃO"), QStringLiteral("total_comissao"), 1, F::Moeda, true}},
                           *qrDados, QString(), Rotulos(QString(), QStringLiteral("TOTAL:")));
  r.variaveis[QStringLiteral("sPeriodo")] = TextoPeriodoDialogo();
  r.cabecalho << QStringLiteral("PERÍODO: [sPeriodo]");
  return r;
}

// Groups by the seller's id but prints the name as the group title, so two sellers with the same
// name keep separate subtotals.
rel::Relatorio TfrmRelatorioVendas::ModeloComissaoDetalhado(bool) const {
  const auto rotulos = Rotulos(QStringLiteral("TOTAL:"), QStringLiteral("TOTAL FINAL:"));
  rel::Relatorio r = Lista(QStringLiteral("COMISSÃO DE VENDAS DETALHADO"),
                           {{QStringLiteral("DATA"), QStringLiteral("data_venda"), 1, F::DataHora},
                            {QStringLiteral("VENDA"), QStringLiteral("numero_venda"), 0.7, F::Inteiro},
                            {QStringLiteral("CLIENTE"), QStringLiteral("nome_cliente"), 2.2},
                            {QStringLiteral("VALOR"), QStringLiteral("total_venda"), 1, F::Moeda, true},
                            {QStringLiteral("COMISSÃO"), QStringLiteral("total_comissao"), 1, F::Moeda, true}},
                           *qrDados, QStringLiteral("id_vendedor"), [rotulos](rel::BlocoTabela& t) {
                             rotulos(t);
                             t.tituloGrupo = QStringLiteral("VENDEDOR");
                             t.campoTituloGrupo = QStringLiteral("nome_vendedor");
                           });
  r.variaveis[QStringLiteral("sPeriodo")] = TextoPeriodoDialogo();
  r.cabecalho << QStringLiteral("PERÍODO: [sPeriodo]");
  return r;
}

// Used for positions 17 and 18 with the same title; the Status column tells the rows apart. Only
// the payment is added up: a sale with several part payments on the list would have its value
// counted once for each.
rel::Relatorio TfrmRelatorioVendas::ModeloPagamentosParciais(bool) const {
  rel::Relatorio r = Lista(QStringLiteral("PAGAMENTOS PARCIAIS"),
                           {{QStringLiteral("Venda"), QStringLiteral("numero_venda"), 0.6, F::Inteiro},
                            {QStringLiteral("Mesa/Comanda"), QStringLiteral("mesa_comanda"), 1.1},
                            {QStringLiteral("Data Venda"), QStringLiteral("data_hora_venda"), 1.1, F::DataHora},
                            {QStringLiteral("Data Movimento"), QStringLiteral("data_hora_movimento"), 1.1, F::DataHora},
                            {QStringLiteral("Responsável"), QStringLiteral("responsavel"), 1.1},
                            {QStringLiteral("Vlr. Venda"), QStringLiteral("valor_venda"), 0.8, F::Moeda},
                            {QStringLiteral("Valor Pgto."), QStringLiteral("valor_movimento"), 0.8, F::Moeda, true},
                            {QStringLiteral("Status"), QStringLiteral("situacao"), 0.8}},
                           *qrDados);
  r.cabecalho << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  return r;
}

// Reads the memory table filled by GeraRelatorioResumoFinanceiro, not qrDados. ACUMULADO is not
// added up because each row already contains the ones before it; the percentages have no sum
// either.
rel::Relatorio TfrmRelatorioVendas::ModeloResumoFinanceiro(bool) const {
  rel::Relatorio r = Lista(QStringLiteral("RESUMO FINANCEIRO"),
                           {{QStringLiteral("DATA"), QStringLiteral("data_pagamento"), 0.9, F::Data},
                            {QStringLiteral("DIA"), QStringLiteral("dia_semana"), 0.9},
                            {QStringLiteral("ACUMULADO"), QStringLiteral("acumulado"), 1, F::Moeda},
                            {QStringLiteral("RECEITAS"), QStringLiteral("total_creceber"), 1, F::Moeda, true},
                            {QStringLiteral("%"), QStringLiteral("percent_creceber"), 0.6, F::Moeda},
                            {QStringLiteral("DESPESAS"), QStringLiteral("total_cpagar"), 1, F::Moeda, true},
                            {QStringLiteral("%"), QStringLiteral("percent_cpagar"), 0.6, F::Moeda},
                            {QStringLiteral("SALDO"), QStringLiteral("saldo"), 1, F::Moeda}},
                           *cdsResumoFinanceiro, QString(), Rotulos(QString(), QStringLiteral("TOTAL")));
  r.cabecalho << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  return r;
}

// Has no period line, because the product list is opened without dates, and no column to add up.
rel::Relatorio TfrmRelatorioVendas::ModeloListaProdutos(bool) const {
  return Lista(QStringLiteral("LISTA DE PRODUTOS"),
               {{QStringLiteral("CÓDIGO"), QStringLiteral("cod_ref"), 0.8},
                {QStringLiteral("DESCRIÇÃO"), QStringLiteral("descricao"), 2.4},
                {QStringLiteral("UN"), QStringLiteral("unidade"), 0.4},
                {QStringLiteral("CUSTO"), QStringLiteral("preco_custo"), 0.8, F::Moeda},
                {QStringLiteral("LUCRO %"), QStringLiteral("margem_calc"), 0.8, F::Moeda},
                {QStringLiteral("VENDA"), QStringLiteral("preco_venda"), 0.8, F::Moeda},
                {QStringLiteral("CATEGORIA"), QStringLiteral("categoria"), 1.2}},
               *qrDados);
}

rel::Relatorio TfrmRelatorioVendas::ModeloSangria(bool) const {
  // Entries and withdrawals are never added together: no closing total.
  rel::Relatorio r = Lista(QStringLiteral("LISTAGEM DE SANGRIA E SUPRIMENTOS"),
                           {{QStringLiteral("DESCRIÇÃO"), QStringLiteral("observacao"), 2.6},
                            {QStringLiteral("DATA"), QStringLiteral("data"), 0.9, F::Data},
                            {QStringLiteral("TIPO DE MOVIMENTAÇÃO"), QStringLiteral("classif"), 1.3},
                            {QStringLiteral("VALOR"), QStringLiteral("valor"), 0.9, F::Moeda, true}},
                           *qrDados, QStringLiteral("desc_tipo_movimento"),
                           Rotulos(QStringLiteral("Total:"), QString(), false));
  r.cabecalho << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  return r;
}

// Grouped by tipo_movimento with a subtotal for each and no closing total across them. The heading
// shows the two dates on separate lines instead of the common period text.
rel::Relatorio TfrmRelatorioVendas::ModeloEntradaForma(bool) const {
  rel::Relatorio r = Lista(QStringLiteral("LISTAGEM DE PAGAMENTOS"),
                           {{QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("desc_forma"), 3},
                            {QStringLiteral("VALOR"), QStringLiteral("total_forma"), 1, F::Moeda, true}},
                           *qrDados, QStringLiteral("tipo_movimento"),
                           Rotulos(QStringLiteral("TOTAL"), QString(), false));
  r.cabecalho << QStringLiteral("DATA INICIAL: ") + dtpDataInicial->date().toString(QStringLiteral("dd/MM/yyyy"))
              << QStringLiteral("DATA FINAL: ") + dtpDataFinal->date().toString(QStringLiteral("dd/MM/yyyy"));
  return r;
}

// Adds up the amounts payable; the note and the instalment only identify each row.
rel::Relatorio TfrmRelatorioVendas::ModeloContasPagar(bool) const {
  rel::Relatorio r = Lista(QStringLiteral("RELATÓRIO DE CONTAS A PAGAR"),
                           {{QStringLiteral("EMISSAO"), QStringLiteral("data"), 0.8, F::Data},
                            {QStringLiteral("VENCIMENTO"), QStringLiteral("data_vencimento"), 0.9, F::Data},
                            {QStringLiteral("VALOR Á PAGAR"), QStringLiteral("valor"), 0.9, F::Moeda, true},
                            {QStringLiteral("FORNECEDOR"), QStringLiteral("nome_fornecedor"), 2},
                            {QStringLiteral("NOTA"), QStringLiteral("nota"), 0.6, F::Inteiro},
                            {QStringLiteral("Parcela"), QStringLiteral("documento"), 0.8}},
                           *qrDados, QString(), Rotulos(QString(), QStringLiteral("TOTAL: R$")));
  r.variaveis[QStringLiteral("sInfoFiltro")] = QString();
  r.cabecalho << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  // The time is the moment the report is built, so it stays the same on every page and during the
  // preview.
  r.rodape = app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral("  [sInfoFiltro]");
  // The two marks are for the page number and the page count.
  r.paginacao = QStringLiteral("Página %1 / %2");
  return r;
}

// The count of notes goes in a block of its own after the table, so it follows the total of the
// values.
rel::Relatorio TfrmRelatorioVendas::ModeloNotasCompra(bool) const {
  rel::Relatorio r = Lista(QStringLiteral("RELAÇÃO DE NOTA FISCAL DE COMPRA"),
                           {{QStringLiteral("EMISSÃO"), QStringLiteral("data_emissao"), 0.8, F::Data},
                            {QStringLiteral("NÚMERO "), QStringLiteral("numero"), 0.7, F::Inteiro},
                            {QStringLiteral("FORNECEDOR"), QStringLiteral("nome_fantasia"), 2},
                            {QStringLiteral("SÉRIE"), QStringLiteral("serie"), 0.5, F::Inteiro},
                            {QStringLiteral("CFOP"), QStringLiteral("cfop"), 0.5},
                            {QStringLiteral("VALOR DA NOTA"), QStringLiteral("valor_total"), 0.9, F::Moeda, true},
                            {QStringLiteral("LANCTO"), QStringLiteral("data_entrada"), 0.8, F::Data}},
                           *qrDados, QString(), Rotulos(QString(), QStringLiteral("TOTAL: R$")));
  r.cabecalho << QStringLiteral("Período: ") + TextoPeriodoDialogo();
  auto& q = r.adicionar<rel::BlocoCampos>();
  q.adicionar(QStringLiteral("Quantidade de notas:"), QString::number(qrDados->RecordCount()));
  return r;
}
