/*
 * Builds and runs a screen that lists receivables, plus two small read-only windows for the items
 * of a sale and the payments of a receivable. The constructor sets up the widgets and the starting
 * filter, FormShow runs the first search, and btFiltrarClick turns the filter into SQL and refills
 * cdsContas, the in-memory table shared by the grid, the totals, the ticks, the A4 report and the
 * printed slip. Paying, entering and deleting end by running the search again, so the rows and
 * totals follow the database. Methods that walk cdsContas move its one cursor, which is also the
 * user's current row, so they put it back afterwards.
 */
#include "finance/forms/TfrmControleContasReceberFiado.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "finance/TextosReceber.h"
#include "finance/forms/ApoioReceber.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "reports/Relatorio.h"
#include "reports/Saida.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");
void aviso(const QString& t) { ui::Mensagem(t, kAtencao, ui::Ok, ui::Icon::Warning, ui::Ok); }

// The list: every receivable of the company with its sale and customer.
const QString kListaSql = QStringLiteral(
    "select cr.id_creceber, cr.descricao, cr.data_pagamento, cr.id_cliente, cr.data, cr.id_venda, "
    "  v.ven_004 as datavenda, cr.valor_nota, cr.valor, cr.valor_pago, cr.valor_desconto, cr.valor_acrescimo, "
    "  cr.valor_juros, cr.id_situacao, cr.id_empresa, cr.data_vencimento, c.cli_002 as nomecliente, "
    "  coalesce(cr.status, 0) as status, "
    "  case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda' "
    "    when 'D' then 'Delivery' when 'P' then 'PDV' else 'Outro' end as tipo_venda, "
    "  coalesce(cr.valor, 0) - coalesce(cr.valor_pago, 0) as valor_restante, "
    "  case cr.id_situacao when 4 then 'PENDENTE' when 7 then 'PAGO' when 2 then 'CANCELADO' end as statuscomp "
    "from creceber cr "
    "left join venda v on v.ven_001 = cr.id_venda and v.emp_001 = cr.id_empresa "
    "left join clientes c on c.cli_001 = cr.id_cliente and c.emp_001 = cr.id_empresa "
    "where cr.id_empresa = :emp ");

// Turns the index of cbTipoData into a column name: 0 is the entry date, 2 the payment date, and 1
// or anything else the due date. A column name cannot be a bound parameter, so it goes into the
// SQL text; it comes from these fixed strings and not from typed input.
QString campoData(int tipo) {
  switch (tipo) {
    case 0: return QStringLiteral("cr.data");
    case 2: return QStringLiteral("cr.data_pagamento");
    default: return QStringLiteral("cr.data_vencimento");
  }
}

// Hands the query result over to a shared_ptr, because the form's member and the grid's data
// source both hold it. After release() the shared_ptr is the owner that frees it.
std::shared_ptr<db::DataSet> consulta(const QString& sql, const QVariantList& valores) {
  return std::shared_ptr<db::DataSet>(AbrirConsulta(frmmenu().Conexao(), sql, valores).release());
}

// Shared by the three forms' FormKeyDown. Zeroing Key marks Esc as used, and a key already zeroed
// by the base handler no longer matches, so the form does not react to it twice.
void fecharComEsc(TfrmModelo& f, int& Key) {
  if (Key != Qt::Key_Escape) return;
  Key = 0;
  f.Close();
}

}  // namespace

TfrmControleContasReceberFiado::TfrmControleContasReceberFiado(QWidget* sender) : TfrmModelo(sender) {
  // The right is checked before any widget is built, and a refusal stops the construction here.
  if (!VerificaPermissao(QStringLiteral("b_acesso_cpagar_creceber"))) ui::Abort();
  // The user identified by the check is read from the shared Projeto straight away and kept in the
  // form; btPagamentoClick later passes it to the payment form.
  id_usuario_contas_pagar = Projeto.iUsuarioRetornado;
  setObjectName(QStringLiteral("frmControleContasReceberFiado"));
  setCaption(QStringLiteral("Contas a Receber - À PRAZO"));
  setTitulo(QStringLiteral("Contas a Receber"));
  resize(1300, 700);

  cbSituacao = new QComboBox(PnlDados);
  // btFiltrarClick works with the positions of these items, not their texts. Adding or reordering
  // an entry means changing the mapping there and the default index set at the end of this
  // constructor.
  cbSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Pendente"), QStringLiteral("Pago"),
                        QStringLiteral("Cancelado"), QStringLiteral("Excluido")});
  cbTipoData = new QComboBox(PnlDados);
  // The order must match campoData, which receives the index: 0 entry, 1 due date, 2 payment.
  cbTipoData->addItems({QStringLiteral("Lançamento"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento")});
  dtInicial = new QDateEdit(PnlDados);
  dtFinal = new QDateEdit(PnlDados);
  for (QDateEdit* d : {dtInicial, dtFinal}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  edCliente = new QLineEdit(PnlDados);
  btCliente = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  lbTotalVenda = new QLabel(PnlDados);
  lbTotalPago = new QLabel(PnlDados);
  lbTotalSelecionado = new QLabel(QStringLiteral("Total selecionado: R$0,00"), PnlDados);

  // The list's structure, read once; each search fills it again.
  cdsContas = ListaMarcavel(kListaSql, {Projeto.iEmp});
  dsContas = new dbui::DataSource(cdsContas, this);
  cxGrid = new dbui::DBGrid(PnlDados);
  cxGrid->setObjectName(QStringLiteral("cxGrid"));
  cxGrid->setDataSource(dsContas);
  {
    // The field names must exist in kListaSql, except for selecionado, the tick that the in-memory
    // list adds. The tick column has no caption.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("selecionado"), QString());
    m->addColumn(QStringLiteral("nomecliente"), QStringLiteral("Cliente"));
    m->addColumn(QStringLiteral("data_vencimento"), QStringLiteral("Vencimento"));
    m->addColumn(QStringLiteral("id_venda"), QStringLiteral("Cód. Venda"));
    m->addColumn(QStringLiteral("datavenda"), QStringLiteral("Data da Venda"));
    m->addColumn(QStringLiteral("valor_nota"), QStringLiteral("Valor venda")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor Parcela")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("valor_pago"), QStringLiteral("Pago")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("valor_restante"), QStringLiteral("Restante")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("data_pagamento"), QStringLiteral("Data Pgto"));
    auto& situacao = m->addColumn(QStringLiteral("id_situacao"), QStringLiteral("Situação"));
    // Shows the situation codes as words: 7 paid, 2 cancelled, 9 deleted, 4 pending. These are the
    // same codes that the filter, the status checks and btExcluirClick use, so they must change
    // together.
    situacao.ImageItems = {{QStringLiteral("PAGO"), -1, 7},
                           {QStringLiteral("CANCELADO"), -1, 2},
                           {QStringLiteral("EXCLUIDO"), -1, 9},
                           {QStringLiteral("PENDENTE"), -1, 4}};
    m->addColumn(QStringLiteral("tipo_venda"), QStringLiteral("Tipo venda"));
    // Called last, once the formats and items set through the returned column references are in
    // place.
    m->columnsChanged();
  }
  // A double click flips the tick of the current row. The empty check comes first because there is
  // no row to read a field from otherwise.
  cxGrid->OnDblClick = [this] {
    if (!cdsContas->IsEmpty()) MarcarSelecao(!cdsContas->FieldByName(QStringLiteral("selecionado")).AsBoolean());
  };

  auto* filtros = new QGridLayout;
  ColocarComRotulo(filtros, cbSituacao, QStringLiteral("Situação"), 0, 0);
  ColocarComRotulo(filtros, cbTipoData, QStringLiteral("Data"), 0, 1);
  ColocarComRotulo(filtros, dtInicial, QStringLiteral("De"), 0, 2);
  ColocarComRotulo(filtros, dtFinal, QStringLiteral("Até"), 0, 3);
  ColocarComRotulo(filtros, edCliente, QStringLiteral("Cliente"), 0, 4);
  filtros->addWidget(btCliente, 0, 5, Qt::AlignBottom);
  filtros->addWidget(btFiltrar, 0, 6, Qt::AlignBottom);
  filtros->setColumnStretch(4, 1);
  auto* totais = new QHBoxLayout;
  totais->addWidget(lbTotalVenda);
  totais->addWidget(lbTotalPago);
  totais->addStretch(1);
  totais->addWidget(lbTotalSelecionado);
  auto* v = new QVBoxLayout(PnlDados);
  v->addLayout(filtros);
  v->addWidget(cxGrid, 1);
  v->addLayout(totais);

  btPagamento = adicionarBotao(QStringLiteral("Pagamento"), [this] { btPagamentoClick(); });
  btIncluir = adicionarBotao(QStringLiteral("Incluir"), [this] { btIncluirClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  btProdVendidos = adicionarBotao(QStringLiteral("Prod. Vendidos"), [this] { btProdVendidosClick(); });
  btRelatorioA4 = adicionarBotao(QStringLiteral("Relatório A4"), [this] { btRelatorioA4Click(); });
  btImpPendentes = adicionarBotao(QStringLiteral("Imp. Pendentes"), [this] { btImpPendentesClick(); });
  btVerPagamentos = adicionarBotao(QStringLiteral("Ver Pagamentos"), [this] { btVerPagamentosClick(); });
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });
  connect(btCliente, &QPushButton::clicked, this, [this] { executar([this] { btClienteClick(); }); });

  // The initial filter: due dates from the earliest pending one (or the
  // first of the month) to 30 days ahead, pending ones, any customer.
  const QDate hoje = app::agora().date();
  QDateTime primeiro;
  // An aggregate without group by returns one row even when nothing matches, with a null minimum.
  // The having clause removes that row, so temPendente is false when the company has nothing
  // pending and the first of the month is used instead.
  const bool temPendente =
      BuscarDataHora(frmmenu().Conexao(), primeiro,
                     QStringLiteral("select min(data_vencimento)::timestamp from creceber "
                                    "where id_empresa = :emp and id_situacao = 4 having min(data_vencimento) is not null"),
                     {Projeto.iEmp});
  // Index 1 is the due date, the same date kind as the minimum just read; with another kind the
  // starting range would not fit the chosen column.
  cbTipoData->setCurrentIndex(1);
  dtInicial->setDate(temPendente && primeiro.isValid() ? primeiro.date() : QDate(hoje.year(), hoje.month(), 1));
  dtFinal->setDate(hoje.addDays(30));
  cbSituacao->setCurrentIndex(1);
  // The search adds the customer condition just for an id above zero, so both -1 and 0 mean any
  // customer.
  FIdCliente = -1;
}

// Nothing to free by hand: the widgets and the data source have Qt parents, and cdsContas is
// released with its last shared_ptr.
TfrmControleContasReceberFiado::~TfrmControleContasReceberFiado() = default;

// The constructor leaves the filter ready but loads no filtered rows, so the first search runs
// here.
void TfrmControleContasReceberFiado::FormShow() {
  TfrmModelo::FormShow();
  btFiltrarClick();
}

void TfrmControleContasReceberFiado::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  fecharComEsc(*this, Key);
}

// Key is passed by reference, so if the base handler zeroes it, edClienteKeyDown no longer sees an
// Enter.
void TfrmControleContasReceberFiado::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (control == edCliente) edClienteKeyDown(Key);
}

void TfrmControleContasReceberFiado::btFiltrarClick() {
  // kListaSql ends inside its where clause, so each condition is appended with a leading "and".
  // The values are added in the order their placeholders appear in the text: company, situation,
  // start, end, customer. A new condition must keep both in step.
  QString sql = kListaSql;
  QVariantList valores{Projeto.iEmp};
  const int situacao = cbSituacao->currentIndex();
  // Deleted receivables are marked by status 2 and appear just under "Excluido" (index 4). The
  // coalesce matters because a null status compared with <> 2 is not true, and such rows would
  // drop out of the list.
  sql += situacao == 4 ? QStringLiteral(" and coalesce(cr.status, 0) = 2") : QStringLiteral(" and coalesce(cr.status, 0) <> 2");
  if (situacao >= 1 && situacao <= 3) {
    sql += QStringLiteral(" and cr.id_situacao = :situacao");
    valores << (situacao == 1 ? 4 : situacao == 2 ? 7 : 2);
  }
  // Both %1 markers receive the same column. A row whose chosen date is null fails the comparison,
  // so filtering by payment date leaves out receivables that have none.
  sql += QStringLiteral(" and %1 >= :inicio and %1 <= :fim").arg(campoData(cbTipoData->currentIndex()));
  valores << QDateTime(dtInicial->date(), QTime(0, 0)) << QDateTime(dtFinal->date().addDays(1), QTime(0, 0));
  if (FIdCliente > 0) {
    sql += QStringLiteral(" and cr.id_cliente = :cliente");
    valores << FIdCliente;
  }
  // Keeps a customer's receivables together, earliest due first; id_creceber settles ties so that
  // the order is the same on each search.
  sql += QStringLiteral(" order by cr.id_cliente, cr.data_vencimento, cr.id_creceber");
  // The existing table is refilled rather than replaced, so the data source and the grid stay
  // attached to it.
  CarregarListaMarcavel(*AbrirConsulta(frmmenu().Conexao(), sql, valores), *cdsContas);
  lbTotalVenda->setText(txt::Format(QStringLiteral("Total Venda R$ %.2f"), {cdsContas->Sum(QStringLiteral("valor_nota"))}));
  lbTotalPago->setText(txt::Format(QStringLiteral("Total Pago  R$ %.2f"), {cdsContas->Sum(QStringLiteral("valor_pago"))}));
  // MarcarSelecao is the one place that computes this total, so a new search has to set the label
  // back to zero itself.
  lbTotalSelecionado->setText(QStringLiteral("Total selecionado: R$0,00"));
}

// Enter in the customer field looks up a typed code. After a match the field holds text such as
// "12 - Name", which does not convert to a number, so a second Enter returns early, keeps
// FIdCliente and leaves the key to others. The list changes at the next search, not here.
void TfrmControleContasReceberFiado::edClienteKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  bool ok = false;
  const int id = edCliente->text().trimmed().toInt(&ok);
  if (!ok || id <= 0) return;
  // The key is consumed once the text has proved to be a positive code, whether or not the
  // customer is then found.
  Key = 0;
  // The lookup is not limited to one company: in the ordering false comes before true, so a
  // customer of the current company wins over one with the same code elsewhere.
  QString nome;
  if (BuscarTexto(frmmenu().Conexao(), nome,
                  QStringLiteral("select cli_002 from clientes where cli_001 = :id order by emp_001 <> :emp limit 1"),
                  {id, Projeto.iEmp})) {
    FIdCliente = id;
    edCliente->setText(QString::number(id) + QStringLiteral(" - ") + nome);
  } else {
    // An unknown code drops the customer condition; the typed text stays in the field.
    FIdCliente = 0;
  }
}

void TfrmControleContasReceberFiado::btClienteClick() {
  // The previous customer is cleared before the search window opens, so closing it without a
  // choice leaves the filter on any customer.
  FIdCliente = -1;
  edCliente->clear();
  const QVariant codigo = BuscarClienteFiado(this);
  if (!codigo.isValid()) return;
  FIdCliente = codigo.toInt();
  QString nome;
  BuscarTexto(frmmenu().Conexao(), nome,
              QStringLiteral("select cli_002 from clientes where cli_001 = :id and emp_001 = :emp"),
              {FIdCliente, Projeto.iEmp});
  edCliente->setText(QString::number(FIdCliente) + QStringLiteral(" - ") + nome);
}

void TfrmControleContasReceberFiado::MarcarSelecao(bool marcado) {
  if (cdsContas->IsEmpty()) return;
  // The loop below runs to the end of the table, so the user's row is remembered first.
  const int atual = cdsContas->RecNo();
  // The tick is posted before the loop, so the sum already includes the row just changed.
  cdsContas->Edit();
  cdsContas->FieldByName(QStringLiteral("selecionado")).setAsBoolean(marcado);
  cdsContas->Post();
  double total = 0;
  // The grid is detached while the cursor runs through the rows, and attached again after the
  // cursor is back; otherwise it would follow each step.
  cdsContas->DisableControls();
  for (cdsContas->First(); !cdsContas->Eof(); cdsContas->Next())
    if (cdsContas->FieldByName(QStringLiteral("selecionado")).AsBoolean())
      total += cdsContas->FieldByName(QStringLiteral("valor")).AsFloat();
  cdsContas->setRecNo(atual);
  cdsContas->EnableControls();
  lbTotalSelecionado->setText(txt::Format(QStringLiteral("Total selecionado: %m"), {txt::ArredondarMoeda(total)}));
}

QVector<int> TfrmControleContasReceberFiado::RegistrosSelecionados() const {
  return IdsMarcados(*cdsContas, QStringLiteral("id_creceber"));
}

// Tells whether a row whose id is in Registros has the given situation. It reads the rows in
// cdsContas, as the last search loaded them.
bool TfrmControleContasReceberFiado::ContemStatus(const QVector<int>& Registros, int id_status) const {
  return AlgumaLinha(*cdsContas, QStringLiteral("id_creceber"), Registros, [id_status](db::MemTable& t) {
    return t.FieldByName(QStringLiteral("id_situacao")).AsInteger() == id_status;
  });
}

// Goes on just when something is ticked and none of it is paid or cancelled; one such row refuses
// the whole selection with its own message.
void TfrmControleContasReceberFiado::btPagamentoClick() {
  const QVector<int> ids = RegistrosSelecionados();
  if (ContemPago(ids)) {
    aviso(QStringLiteral("Não é possivel efetuar o recebimento pois uma conta já paga foi selecionada!"));
    return;
  }
  if (ContemCancelado(ids)) {
    aviso(QStringLiteral("Não é possivel efetuar o recebimento pois uma conta cancelada foi selecionada!"));
    return;
  }
  if (ids.isEmpty()) {
    aviso(QStringLiteral("Nenhum item selecionado!"));
    return;
  }
  // The ids are wrapped in one list so that the payment form receives two arguments, the list and
  // the identified user, rather than one argument per id.
  QVariantList lista;
  for (int id : ids) lista << id;
  auto f = CriarFormulario(QStringLiteral("TfrmContasReceberFiadoPagamento"), this, {lista, id_usuario_contas_pagar});
  ExibirModal(*f);
  // The list is read again however the payment form was closed.
  btFiltrarClick();
}

void TfrmControleContasReceberFiado::btIncluirClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmContasareceberinclusao"), this);
  ExibirModal(*f);
  btFiltrarClick();
}

// Works on the current row, not on the ticked ones. The record stays in the database with status 2
// and situation 9, so it leaves the list on the next search unless "Excluido" is selected, and it
// no longer counts as pending for the starting date range.
void TfrmControleContasReceberFiado::btExcluirClick() {
  if (cdsContas->IsEmpty()) return;
  if (!Pergunta(QStringLiteral("Deseja excluir esta conta a receber?"))) return;
  ExecutarSQLParametros(frmmenu().Conexao(),
                        QStringLiteral("update creceber set status = 2, id_situacao = 9 "
                                       "where id_creceber = :id and id_empresa = :emp"),
                        {cdsContas->FieldByName(QStringLiteral("id_creceber")).AsInteger(), Projeto.iEmp});
  btFiltrarClick();
}

void TfrmControleContasReceberFiado::btProdVendidosClick() {
  if (cdsContas->IsEmpty()) return;
  const int venda = cdsContas->FieldByName(QStringLiteral("id_venda")).AsInteger();
  // A receivable entered by hand has no sale behind it, so there are no items to list.
  if (venda < 1) {
    aviso(QStringLiteral("Não existe venda relacionado a esta conta, verifique..."));
    return;
  }
  auto f = CriarFormulario(QStringLiteral("TfrmListaProdutosReceber"), this, {venda});
  ExibirModal(*f);
}

void TfrmControleContasReceberFiado::btVerPagamentosClick() {
  if (cdsContas->IsEmpty()) return;
  auto f = CriarFormulario(QStringLiteral("TfrmListaPgtoReceber"), this,
                           {cdsContas->FieldByName(QStringLiteral("id_creceber")).AsInteger()});
  ExibirModal(*f);
}

rel::Relatorio TfrmControleContasReceberFiado::RelatorioLista() const {
  rel::Relatorio r(QStringLiteral("RELATÓRIO DE CONTAS A RECEBER"));
  r.cabecalho << Projeto.sEmp;
  r.rodape = app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  r.paginacao = QStringLiteral("Página %1 / %2");
  auto& t = r.adicionar<rel::BlocoTabela>();
  // The second entry of each column is a field of cdsContas, so a renamed field in kListaSql must
  // be changed here too. The report holds the rows of the last search, not just the ticked ones.
  t.colunas = {{QStringLiteral("Cliente"), QStringLiteral("nomecliente"), 3},
               {QStringLiteral("Emissão"), QStringLiteral("data"), 1.3, rel::Formato::Data},
               {QStringLiteral("Venda"), QStringLiteral("id_venda"), 0.8, rel::Formato::Inteiro},
               {QStringLiteral("Observação"), QStringLiteral("descricao"), 2.5},
               {QStringLiteral("Data pagamento"), QStringLiteral("data_pagamento"), 1.3, rel::Formato::Data},
               {QStringLiteral("Valor conta"), QStringLiteral("valor"), 1.2, rel::Formato::Moeda, true},
               {QStringLiteral("Status"), QStringLiteral("statuscomp"), 1.2},
               {QStringLiteral("Valor pago"), QStringLiteral("valor_pago"), 1.2, rel::Formato::Moeda, true}};
  // The method is const, but that covers the pointer and not the table it points to, so the cursor
  // can be moved here.
  db::MemTable& d = *cdsContas;
  const int atual = d.RecNo();
  t.carregar(d);
  // Loading the rows moves the cursor. A record number of zero means there was no current row to
  // return to.
  if (atual > 0) d.setRecNo(atual);
  return r;
}

void TfrmControleContasReceberFiado::btRelatorioA4Click() {
  if (cdsContas->IsEmpty()) {
    aviso(QStringLiteral("Sem dados para exibir no relatório!"));
    return;
  }
  rel::Visualizar(RelatorioLista(), frmmenu().LerString(QStringLiteral("CAMIMPCAIXA"), QString()), this);
}

// Collects the data of the slip from the rows already in the list and leaves the layout to
// MontarPendentesReceber. Apart from the company's trade name, nothing is read from the database.
QString TfrmControleContasReceberFiado::TextoPendentes() const {
  DadosPendentesReceber d;
  BuscarTexto(frmmenu().Conexao(), d.fantasia, QStringLiteral("select emp_003 from empresas where emp_001 = :emp"),
              {Projeto.iEmp});
  d.impressao = app::agora();
  d.operador = Projeto.sUsuario;
  db::MemTable& t = *cdsContas;
  const int atual = t.RecNo();
  // The customer's name is that of the current row, so it has to be read before First() moves the
  // cursor.
  d.cliente = t.FieldByName(QStringLiteral("nomecliente")).AsString();
  for (t.First(); !t.Eof(); t.Next()) {
    // The list may hold other situations, depending on the filter; just pending rows (4) go on the
    // slip.
    if (t.FieldByName(QStringLiteral("id_situacao")).AsInteger() != 4) continue;
    d.linhas.push_back({t.FieldByName(QStringLiteral("id_creceber")).AsInteger(),
                        t.FieldByName(QStringLiteral("valor")).AsFloat(),
                        t.FieldByName(QStringLiteral("valor_pago")).AsFloat(),
                        t.FieldByName(QStringLiteral("valor_restante")).AsFloat()});
  }
  if (atual > 0) t.setRecNo(atual);
  return MontarPendentesReceber(d);
}

void TfrmControleContasReceberFiado::btImpPendentesClick() {
  if (cdsContas->IsEmpty()) return;
  ImprimirCaixaReceber(TextoPendentes(), QStringLiteral("Erro ao imprimir as contas pendentes"));
}

// ----- the items of the sale

TfrmListaProdutosReceber::TfrmListaProdutosReceber(QWidget* owner, int id_venda) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Produtos Contas Receber"));
  resize(760, 460);
  // An item with a null situation is treated as 4 and stays in the list; only 2 is left out. The
  // left join keeps an item whose product record is missing, with an empty name.
  qrItens = consulta(QStringLiteral("select vi.ite_001, m.mat_003, vi.ite_002, vi.ite_003, vi.ite_005 "
                                    "from vendaitem vi "
                                    "left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001 "
                                    "where vi.ven_001 = :venda and vi.emp_001 = :emp and coalesce(vi.sit_001, 4) <> 2 "
                                    "order by vi.ite_001"),
                     {id_venda, Projeto.iEmp});
  // Labels and formats go by column position, so they must follow the select list: five columns,
  // with quantity, price and total at 2 to 4 shown with two decimals.
  const char* rotulos[] = {"Item", "Produto", "Qtde", "Preço", "Total"};
  for (int i = 0; i < 5; ++i) qrItens->Fields(i).DisplayLabel = QString::fromUtf8(rotulos[i]);
  for (int i = 2; i < 5; ++i) qrItens->Fields(i).DisplayFormat = QStringLiteral("0.00");
  auto* fonte = new dbui::DataSource(qrItens, this);
  cxGrid = new dbui::DBGrid(PnlDados);
  cxGrid->setDataSource(fonte);
  auto* v = new QVBoxLayout(PnlDados);
  v->addWidget(cxGrid);
  // This button just closes the window; it cancels nothing in the sale.
  adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
}

void TfrmListaProdutosReceber::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  fecharComEsc(*this, Key);
}

// ----- the payments of the receivable

TfrmListaPgtoReceber::TfrmListaPgtoReceber(QWidget* owner, int id_receber) : TfrmModelo(owner), FIdReceber(id_receber) {
  setCaption(QStringLiteral("Lista de Pagamentos Contas a Receber"));
  resize(760, 460);
  // The left joins keep a payment in the list even when its payment method or user no longer
  // exists, so the total below still counts it.
  qrPagamentos = consulta(QStringLiteral("select p.parcela, p.valor, p.data, f.for_002, u.usu_002, p.id_caixa "
                                         "from creceber_parcela p "
                                         "left join formapgto f on f.for_001 = p.id_forma and f.emp_001 = p.id_empresa "
                                         "left join usuarios u on u.usu_001 = p.id_usuario "
                                         "where p.id_creceber = :cr and p.id_empresa = :emp order by p.parcela"),
                          {FIdReceber, Projeto.iEmp});
  // These six labels follow the order of the select list, and position 1 is the paid value that
  // gets the money format. A column added to the query shifts both.
  const char* rotulos[] = {"N° Parcela", "Valor Pago", "Data Pagamento", "Forma de Pagamento", "Usuário", "ID Caixa"};
  for (int i = 0; i < 6; ++i) qrPagamentos->Fields(i).DisplayLabel = QString::fromUtf8(rotulos[i]);
  qrPagamentos->Fields(1).DisplayFormat = QStringLiteral("0.00");
  auto* fonte = new dbui::DataSource(qrPagamentos, this);
  cxGrid = new dbui::DBGrid(PnlDados);
  cxGrid->setDataSource(fonte);
  // The total is summed once from the rows just loaded; the window has no refresh, so the label
  // and the grid show the same moment.
  lbTotal = new QLabel(txt::Format(QStringLiteral("Total Pagamentos: R$ %.2f"), {qrPagamentos->Sum(QStringLiteral("valor"))}),
                       PnlDados);
  auto* v = new QVBoxLayout(PnlDados);
  v->addWidget(cxGrid);
  v->addWidget(lbTotal);
  adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
}

void TfrmListaPgtoReceber::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  fecharComEsc(*this, Key);
}
