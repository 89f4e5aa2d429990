/*
 * Lists a company's closed deliveries with their courier, shows their number and total, and prints
 * them as an A4 list or reprints one receipt. The filter button builds one SQL text and one set of
 * parameters and uses them twice, for the rows in qrRelatorio and for the sums in qrTotais, so
 * both cover the same sales. The A4 list is made from the rows already open, while the receipt
 * acts on the current row and first reads that sale's state again. Default dates are set in
 * FormShow, so they are not available during construction.
 */
#include "reports/forms/TfrmRelatorioEntregador.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/Saida.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// The company's closed deliveries of the period; the placeholders hold the
// optional filters.
const QString kSql = QStringLiteral(
    "select v.id_caixa_abertura as id_caixa, v.ven_001, v.emp_001, v.ven_029 as nro_venda,\n"
    "       c.cli_002 as nome_cliente, c.cli_012 as telefone1, c.cli_013 as telefone2,\n"
    "       u.usu_002 as nome_usuario, v.ven_004 as data_venda,\n"
    "       case when v.sit_001 in (1, 4, 21) then v.ven_009 else 0 end as total_venda,\n"
    "       v.ven_009 as valor_venda, coalesce(v.ven_007, 0.00) as desconto, coalesce(v.ven_008, 0.00) as acrescimo,\n"
    "       v.sit_001, fn_situacoes(v.sit_001) as desc_status, e.usu_002 as nome_entregador,\n"
    "       v.data_saida as datadespacho, v.data_fechamento_novo as datafechamento\n"
    "  from venda v\n"
    "  left join usuarios u on u.usu_001 = v.usu_001_1\n"
    "  left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001\n"
    "  left join usuarios e on e.usu_001 = v.id_entregador\n"
    " where v.emp_001 = :id_empresa and v.ven_004 >= :data_inicio and v.ven_004 < :data_fim\n"
    "   and v.sit_001 in (1, 4) and v.ven_024 = 'D'\n"
    "   [CLIENTE] [ENTREGADOR] [CAIXA] [VENDA]\n"
    " order by v.ven_004");

}  // namespace

// Sets up filters, totals, columns and buttons, and fills the courier list last. It runs no sales
// query.
TfrmRelatorioEntregador::TfrmRelatorioEntregador(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Histórico  de Vendas"), QStringLiteral("Vendas por Entregador")) {
  setObjectName(QStringLiteral("frmRelatorioEntregador"));
  resize(1300, 700);

  // The customer lookup consists of separate parts, so its code box, search button and name label
  // are placed one by one in columns 0 to 2. Column 2 takes the spare width to leave room for the
  // name.
  lkCliente = new rel::TLookupCodigo(PnlDados, rel::SqlNomeCliente(), rel::PesquisaClientes());
  lkCliente->edCodigo->setObjectName(QStringLiteral("edCodCliente"));
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  lkEntregador = new rel::TLookupLista(PnlDados);
  lkEntregador->setObjectName(QStringLiteral("lkEntregador"));
  edIdMovimento = new QLineEdit(PnlDados);
  edNroVenda = new QLineEdit(PnlDados);
  rel::SomenteDigitos(edIdMovimento);
  rel::SomenteDigitos(edNroVenda);
  AdicionarFiltro(lkCliente->edCodigo, QStringLiteral("Cliente"), 0);
  grFiltros->addWidget(lkCliente->btPesquisa, 0, 1, Qt::AlignBottom);
  grFiltros->addWidget(lkCliente->lbNome, 0, 2, Qt::AlignBottom);
  AdicionarFiltro(dtInicio, QStringLiteral("Data"), 3);
  AdicionarFiltro(dtFim, QStringLiteral("Á"), 4);
  AdicionarFiltro(lkEntregador, QStringLiteral("Entregador"), 5);
  AdicionarFiltro(edIdMovimento, QStringLiteral("ID Movimento"), 6);
  AdicionarFiltro(edNroVenda, QStringLiteral("Nro. Venda"), 7);
  grFiltros->addWidget(btFiltrar, 0, 8, Qt::AlignBottom);
  grFiltros->setColumnStretch(2, 1);
  lbNroVendas = new QLabel(PnlDados);
  lbTotal = new QLabel(PnlDados);
  lyTotais->addWidget(lbNroVendas);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);
  // A second query is kept for the sums so that reading them does not disturb the rows and cursor
  // behind the grid.
  qrTotais = std::shared_ptr<db::Query>(NovaQuery().release());
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("id_caixa"), QStringLiteral("Caixa"));
    m->addColumn(QStringLiteral("ven_001"), QStringLiteral("Venda"));
    m->addColumn(QStringLiteral("nome_cliente"), QStringLiteral("Cliente"));
    m->addColumn(QStringLiteral("nome_entregador"), QStringLiteral("Entregador"));
    m->addColumn(QStringLiteral("telefone1"), QStringLiteral("Telefone"));
    m->addColumn(QStringLiteral("nome_usuario"), QStringLiteral("Responsável"));
    m->addColumn(QStringLiteral("data_venda"), QStringLiteral("Data Venda"));
    m->addColumn(QStringLiteral("datadespacho"), QStringLiteral("Data Entrega"));
    m->addColumn(QStringLiteral("datafechamento"), QStringLiteral("Data Fechamento"));
    m->addColumn(QStringLiteral("valor_venda"), QStringLiteral("Total Venda")).DisplayFormat = QStringLiteral("0.00");
    m->columnsChanged();
  }
  btRelatorio = adicionarBotao(QStringLiteral("Relatório A4"), [this] { btRelatorioClick(); });
  btCupom = adicionarBotao(QStringLiteral("Cupom"), [this] { btCupomClick(); });

  lkEntregador->Abrir(frmmenu().Conexao(), rel::SqlEntregadoresAtivos());
}

TfrmRelatorioEntregador::~TfrmRelatorioEntregador() = default;

// Each show resets the period to the first of the current month up to today, replacing dates typed
// earlier. If today is the 15th, the period runs from the 1st to the 15th.
void TfrmRelatorioEntregador::FormShow() {
  const QDate hoje = app::agora().date();
  dtInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFim->setDate(hoje);
  cxGrid->EmptyText.clear();
  // Without a primary screen the size given in the constructor stays. The 30 pixels are taken off
  // the height that the desktop leaves free.
  if (QScreen* tela = QGuiApplication::primaryScreen())
    resize(tela->availableGeometry().width(), tela->availableGeometry().height() - 30);
  TfrmRelatorioModelo::FormShow();
}

// Makes Enter move to the next field, for both the main key and the keypad one. The base sees the
// key first and may use it up, and zeroing Key stops it from being handled again.
void TfrmRelatorioEntregador::FormKeyPress(int& Key) {
  TfrmRelatorioModelo::FormKeyPress(Key);
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  focusNextChild();
}

void TfrmRelatorioEntregador::btFiltrarClick() {
  // The customer box's exit step is run by hand before Codigo() is read, so the search does not
  // depend on the focus having left that box.
  lkCliente->edCodigoExit();
  const int cliente = lkCliente->Codigo();
  const int entregador = lkEntregador->Chave();
  const int caixa = rel::NumeroDigitado(edIdMovimento);
  const int venda = rel::NumeroDigitado(edNroVenda);
  // The query tests >= the start and < the end, so the limits must be of the kind with an
  // exclusive end. A plain last day used as the end would drop that day's sales.
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::FimExclusivo, dtInicio->date(), dtFim->date());
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[CLIENTE]"), rel::Condicao(cliente > 0, QStringLiteral(" and v.cli_001 = :cli_001 "))},
             {QStringLiteral("[ENTREGADOR]"),
              rel::Condicao(entregador > 0, QStringLiteral(" and v.id_entregador = :id_entregador"))},
             {QStringLiteral("[CAIXA]"), rel::Condicao(caixa > 0, QStringLiteral(" and v.id_caixa_abertura = :id_caixa"))},
             {QStringLiteral("[VENDA]"), rel::Condicao(venda > 0, QStringLiteral(" and v.ven_001 = :ven_001"))}});
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("id_empresa"), Projeto.iEmp},
                                            {QStringLiteral("data_inicio"), periodo.inicio},
                                            {QStringLiteral("data_fim"), periodo.fim}};
  // A parameter is added under the same test that put its condition in the SQL. All four filters
  // can be combined, as each condition starts with "and".
  if (cliente > 0) valores.push_back({QStringLiteral("cli_001"), cliente});
  if (entregador > 0) valores.push_back({QStringLiteral("id_entregador"), entregador});
  if (caixa > 0) valores.push_back({QStringLiteral("id_caixa"), caixa});
  if (venda > 0) valores.push_back({QStringLiteral("ven_001"), venda});

  AbrirRelatorio(*qrRelatorio, sql, valores);
  // The list query becomes the inner table of the sums, so a filter added to it applies here too.
  // A sum without grouping returns one row even when no sale matches, so there is a row to read
  // the total from. The where clause keeps sales in states 1 and 4, for which total_venda equals
  // ven_009, so the total agrees with the Total Venda column.
  AbrirRelatorio(*qrTotais,
                 QStringLiteral("select sum(total_venda) as total, sum(desconto) as total_desconto, "
                                "sum(acrescimo) as total_acrescimo from (") +
                     sql + QStringLiteral(") soma"),
                 valores);
  lbNroVendas->setText(QStringLiteral("Nro. vendas: ") + QString::number(qrRelatorio->RecordCount()));
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %s"),
                               {txt::FormatFloat(QStringLiteral("#,##0.00"),
                                                 qrTotais->FieldByName(QStringLiteral("total")).AsFloat())}));
}

// Acts on the current row of the list and does nothing when there are no rows.
void TfrmRelatorioEntregador::btCupomClick() {
  if (!TemLinhas()) return;
  const int venda = qrRelatorio->FieldByName(QStringLiteral("ven_001")).AsInteger();
  // The state as it is now: another terminal may have cancelled the sale since the list was made.
  int situacao = qrRelatorio->FieldByName(QStringLiteral("sit_001")).AsInteger();
  // The two values are given in the order in which :ven and :emp appear in the SQL. If the sale is
  // no longer found, the state from the list is kept.
  auto q = AbrirConsulta(frmmenu().Conexao(), QStringLiteral("select sit_001 from venda where ven_001 = :ven and emp_001 = :emp"),
                         {venda, qrRelatorio->FieldByName(QStringLiteral("emp_001")).AsInteger()});
  if (!q->IsEmpty()) situacao = q->FieldByName(QStringLiteral("sit_001")).AsInteger();
  if (situacao == 2) {
    ui::Aviso(QStringLiteral("Não é possível reimprimir este cupom pois a venda foi cancelada!"));
    return;
  }
  // The closing form is created by name, used for its reprint method and not shown here; f keeps
  // it alive until the end of this function.
  auto f = CriarFormulario(QStringLiteral("TfrmPDVFechamento"), this, {venda, false, 0.0});
  // The method is found by name at run time, so a rename in that form would not be caught by the
  // compiler. On the same thread the call runs directly and is finished before f goes out of
  // scope.
  QMetaObject::invokeMethod(f.get(), "ReimpressaoCupom");
}

// Builds the printed list from the open rows. The header and footer texts carry names in brackets
// that refer to the entries of variaveis, so a name has to be spelled the same in both. The
// courier entry is empty when none is chosen.
rel::Relatorio TfrmRelatorioEntregador::RelatorioLista() const {
  rel::Relatorio r(QStringLiteral("VENDAS POR ENTREGADOR"));
  r.variaveis[QStringLiteral("sTituloRep")] = QStringLiteral("VENDAS POR ENTREGADOR");
  r.variaveis[QStringLiteral("sEmpresa")] = rel::NomeFantasiaEmpresa();
  r.variaveis[QStringLiteral("sPeriodo")] = rel::TextoPeriodo(dtInicio->date(), dtFim->date(), QStringLiteral(" à "));
  r.variaveis[QStringLiteral("sEntregador")] = lkEntregador->Chave() > 0 ? lkEntregador->currentText() : QString();
  r.cabecalho << QStringLiteral("[sEmpresa]") << QStringLiteral("Período: [sPeriodo]")
              << QStringLiteral("Entregador: [sEntregador]");
  r.rodape = QStringLiteral("[sEmpresa]");
  auto& t = r.adicionar<rel::BlocoTabela>();
  // A narrower choice than the grid's columns: the person responsible and the closing date are
  // left out. The numbers are relative widths, so the customer at 2.2 gets twice the room of the
  // total at 1.1.
  t.colunas = {{QStringLiteral("Caixa"), QStringLiteral("id_caixa"), 0.7, rel::Formato::Inteiro},
               {QStringLiteral("Venda"), QStringLiteral("ven_001"), 0.7, rel::Formato::Inteiro},
               {QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 2.2},
               {QStringLiteral("Entregador"), QStringLiteral("nome_entregador"), 1.6},
               {QStringLiteral("Telefone"), QStringLiteral("telefone1"), 1.2},
               {QStringLiteral("Data Venda"), QStringLiteral("data_venda"), 1.4, rel::Formato::DataHora},
               {QStringLiteral("Data Entrega"), QStringLiteral("datadespacho"), 1.4, rel::Formato::DataHora},
               {QStringLiteral("Total Venda"), QStringLiteral("valor_venda"), 1.1, rel::Formato::Moeda, true}};
  // With the controls disabled, reading through the rows does not move the grid along. The cursor
  // returns to the first row before they are enabled again, so a later receipt reprint starts from
  // that row unless the user picks another.
  qrRelatorio->DisableControls();
  t.carregar(*qrRelatorio);
  qrRelatorio->First();
  qrRelatorio->EnableControls();
  return r;
}

void TfrmRelatorioEntregador::btRelatorioClick() {
  // The report is passed as a function, so it is built when VisualizarLinhas calls for it and not
  // before.
  VisualizarLinhas(QStringLiteral("Sem dados para exibir!"), [this] { return RelatorioLista(); });
}
