/*
 * Lists the customers who bought in a period, with their contact data, number of purchases and
 * amount bought. The constructor builds filters and grid columns, loads the customer list and runs
 * a first search for today; later searches go through btFiltrarClick. Both paths end in filtrar,
 * which completes the SQL template, binds the values, opens qrRelatorio and writes the grand
 * total. The join repeats a sale for each of its items, so purchases are counted by distinct
 * company and sale number: a sale of three items counts as 1. A sale without a counted item drops
 * out, because the conditions on vi reject its null item row.
 */
#include "reports/forms/TfrmRelatorioVendasClientes.h"

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

const QString kSqlClientes = QStringLiteral("select cli_001 as IdCliente, cli_002 as NomeCliente from clientes");

// One row per customer: each sale counted once, only its counted items summed
// (price above 0, not cancelled). The customer is read in the sale's own
// company, so a customer id used in two companies is not joined twice.
const QString kSql = QStringLiteral(
    "select c.cli_002 as nomecliente, c.cli_004 as cpfcliente, c.dat_001_1 as datacadastro,\n"
    "       c.cli_012 as telefone, c.cli_013 as telefone2, c.cep_003 as nomebairro, c.email,\n"
    "       c.cli_005 as rgie,\n"
    "       count(distinct v.emp_001 || '-' || v.ven_001) as quantidadepedidos,\n"
    "       sum(vi.ite_005) as totalvenda\n"
    "  from venda v\n"
    "  left join vendaitem vi on vi.emp_001 = v.emp_001 and vi.ven_001 = v.ven_001\n"
    "  left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001\n"
    " where v.ven_004 between :INI and :FIM\n"
    "   and vi.ite_005 > 0 and vi.sit_001 <> 2\n"
    "   and v.cli_001 is not null and c.cli_002 is not null\n"
    "   [WHERE1] [WHERE2]\n"
    " group by c.cli_002, c.cli_004, c.dat_001_1, c.cli_012, c.cli_013, c.cep_003, c.email, c.cli_005\n"
    " order by c.cli_002");

}  // namespace

// Creates every filter before the first filtrar, which reads all of them. Column names have to
// match the aliases or column names that kSql selects, since the grid looks its values up by field
// name.
TfrmRelatorioVendasClientes::TfrmRelatorioVendasClientes(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Vendas por Clientes"),
                          QStringLiteral("Relatório de Vendas por Clientes")) {
  setObjectName(QStringLiteral("frmRelatorioVendasClientes"));
  resize(1300, 680);
  FecharComEsc = true;
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  lkCliente = new rel::TLookupLista(PnlDados);
  lkCliente->setObjectName(QStringLiteral("lkCliente"));
  btLimparCliente = new QPushButton(QStringLiteral("X"), PnlDados);
  btLimparCliente->setFixedWidth(28);
  connect(btLimparCliente, &QPushButton::clicked, this, [this] { btLimparClienteClick(); });
  edIdMovimento = new QLineEdit(PnlDados);
  // Digits only, because filtrar reads this field as a number and uses it as a filter when it is
  // above 0.
  rel::SomenteDigitos(edIdMovimento);
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), 1);
  AdicionarFiltro(lkCliente, QStringLiteral("Cliente"), 2);
  grFiltros->addWidget(btLimparCliente, 0, 3, Qt::AlignBottom);
  AdicionarFiltro(edIdMovimento, QStringLiteral("ID do Movimento"), 4);
  grFiltros->addWidget(btFiltrar, 0, 5, Qt::AlignBottom);
  grFiltros->setColumnStretch(2, 1);
  lbTotal = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("nomecliente"), QStringLiteral("Cliente"));
    m->addColumn(QStringLiteral("cpfcliente"), QStringLiteral("CPF / CNPJ"));
    m->addColumn(QStringLiteral("datacadastro"), QStringLiteral("Data Cadastro"));
    m->addColumn(QStringLiteral("telefone"), QStringLiteral("Telefone 1"));
    m->addColumn(QStringLiteral("telefone2"), QStringLiteral("Telefone 2"));
    m->addColumn(QStringLiteral("nomebairro"), QStringLiteral("Bairro"));
    m->addColumn(QStringLiteral("email"), QStringLiteral("E-mail"));
    m->addColumn(QStringLiteral("rgie"), QStringLiteral("RG / IE"));
    m->addColumn(QStringLiteral("quantidadepedidos"), QStringLiteral("Qtde. Pedidos"));
    m->addColumn(QStringLiteral("totalvenda"), QStringLiteral("Total Vendas")).DisplayFormat = QStringLiteral("0.00");
    m->columnsChanged();
  }
  adicionarBotao(QStringLiteral("Sair"), [this] { Close(); });

  lkCliente->Abrir(frmmenu().Conexao(), kSqlClientes);
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
  // The first search runs once the dates hold today and the customer list is open, so the form
  // appears with today's sales already listed.
  filtrar();
  cxGrid->EmptyText.clear();
}

TfrmRelatorioVendasClientes::~TfrmRelatorioVendasClientes() = default;

// Searches first, with the customer as chosen, and only then reloads the list. The key is taken
// before Abrir and put back after it, so the next search filters by the same customer.
void TfrmRelatorioVendasClientes::btFiltrarClick() {
  filtrar();
  // The list again, keeping the choice (customers registered meanwhile show up).
  const int escolhido = lkCliente->Chave();
  lkCliente->Abrir(frmmenu().Conexao(), kSqlClientes);
  lkCliente->setChave(escolhido);
}

// An optional filter takes part in two places, the SQL text and the bound values. With cash
// session 12 and no customer chosen, the text gains the id_caixa condition, and INI, FIM and
// id_caixa are bound.
void TfrmRelatorioVendasClientes::filtrar() {
  const int caixa = rel::NumeroDigitado(edIdMovimento);
  const int cliente = lkCliente->Chave();
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE1]"), rel::Condicao(caixa > 0, QStringLiteral(" and v.id_caixa_abertura = :id_caixa"))},
             {QStringLiteral("[WHERE2]"), rel::Condicao(cliente > 0, QStringLiteral(" and c.cli_001 = :id_cliente"))}});
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}};
  // These tests have to stay the same as those given to Condicao above, or a parameter would be
  // bound that the text lacks, or be left unbound.
  if (caixa > 0) valores.push_back({QStringLiteral("id_caixa"), caixa});
  if (cliente > 0) valores.push_back({QStringLiteral("id_cliente"), cliente});
  AbrirRelatorio(*qrRelatorio, sql, valores);
  const QVector<double> soma = rel::SomarCampos(*qrRelatorio, {QStringLiteral("totalvenda")});
  // Only one field was summed, so its total is at index 0.
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {soma[0]}));
}
