/*
 * Lists the cash-in entries of a period that are tied to a receivable, and totals them by kind of
 * payment. Filtrar does the work: it turns the filters into bound values, takes the SQL from
 * MontarSql, opens qrRelatorio and walks the rows once to fill the labels. MontarSql and Filtrar
 * each read the session and payment method filters, one to write the condition and the other to
 * supply its value, so a change to one must be made in both. The constructor builds the filters
 * and the grid and then runs the first load.
 */
#include "reports/forms/TfrmRelatorioRecebimentosFiado.h"

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// The receipts of every company. Payment method and customer are read in the
// entry's own company (their ids repeat across companies). Total sums the
// same receipts of the period without the session and method filters.
const QString kSql = QStringLiteral(
    "select coalesce(c.valor, 0) as Valor, f.for_002 as FormaPgto, c.data, c.id_caixa, c.id_creceber, f.sfi_codigo,\n"
    "       cl.cli_002 as Cliente,\n"
    "       (select coalesce(sum(t.valor), 0) from caixaitem t\n"
    "         where t.data between :INI and :FIM and t.tipo_movimento = 'E' and t.valor > 0\n"
    "           and t.id_creceber is not null) as Total\n"
    "  from caixaitem c\n"
    "  left join formapgto f on f.for_001 = c.id_formapgto and f.emp_001 = c.id_empresa\n"
    "  left join creceber cr on cr.id_creceber = c.id_creceber\n"
    "  left join clientes cl on cl.cli_001 = cr.id_cliente and cl.emp_001 = cr.id_empresa\n"
    " where c.data between :INI and :FIM and c.tipo_movimento = 'E' and c.valor > 0\n"
    "   and c.id_creceber is not null [WHERE3][WHERE4]\n"
    " order by c.data");

QString moeda(double v) { return txt::FormatFloat(QStringLiteral("#,##0.00"), v); }

}  // namespace

TfrmRelatorioRecebimentosFiado::TfrmRelatorioRecebimentosFiado(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Detalhamento Pagamentos de Recebimento à Prazo"),
                          QStringLiteral("Detalhamento Recebimentos à Prazo")) {
  setObjectName(QStringLiteral("frmRelatorioRecebimentosFiado"));
  resize(1100, 640);
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  edHoraInicio = rel::NovoCampoHora(PnlDados);
  edHoraFim = rel::NovoCampoHora(PnlDados);
  lkFormaPgto = new rel::TLookupLista(PnlDados);
  lkFormaPgto->setObjectName(QStringLiteral("lkFormaPgto"));
  btLimparForma = new QPushButton(QStringLiteral("X"), PnlDados);
  btLimparForma->setMaximumWidth(30);
  // Only empties the choice; this handler does not run Filtrar, so the rows already listed stay.
  connect(btLimparForma, &QPushButton::clicked, this, [this] { lkFormaPgto->Limpar(); });
  edIdMov = new QLineEdit(PnlDados);
  edIdMov->setObjectName(QStringLiteral("edIdMov"));
  edIdMov->setMaximumWidth(90);
  rel::SomenteDigitos(edIdMov);
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(edHoraInicio, QString(), 1);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), 2);
  AdicionarFiltro(edHoraFim, QString(), 3);
  AdicionarFiltro(lkFormaPgto, QStringLiteral("Forma de Pagamento"), 4);
  grFiltros->addWidget(btLimparForma, 1, 5, Qt::AlignBottom);
  AdicionarFiltro(edIdMov, QStringLiteral("Id. Mov."), 6);
  grFiltros->addWidget(btFiltrar, 1, 7, Qt::AlignBottom);
  grFiltros->setColumnStretch(8, 1);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor Pgto")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("formapgto"), QStringLiteral("Forma de Pagamento"));
    m->addColumn(QStringLiteral("data"), QStringLiteral("Data / Hora")).DisplayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    m->addColumn(QStringLiteral("id_caixa"), QStringLiteral("Id. Movimento"));
    m->addColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"));
    m->columnsChanged();
  }
  // These calls set the order on screen: the four payment kinds, then a stretch that pushes the
  // overall total to the far side.
  lbDinheiro = AdicionarTotal(QStringLiteral("lbDinheiro"));
  lbDebito = AdicionarTotal(QStringLiteral("lbDebito"));
  lbCredito = AdicionarTotal(QStringLiteral("lbCredito"));
  lbTransferencia = AdicionarTotal(QStringLiteral("lbTransferencia"));
  lyTotais->addStretch(1);
  lbTotal = AdicionarTotal(QStringLiteral("lbTotal"));
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { close(); });

  // The choices are the session company's methods with sit_001 = 4, while the receipts come from
  // every company. The filter compares for_001 alone, so a method with the same number in another
  // company matches too.
  lkFormaPgto->Abrir(frmmenu().Conexao(),
                     QStringLiteral("select for_001, for_002 from formapgto where sit_001 = 4 and emp_001 = :emp "
                                    "order by for_001"),
                     {Projeto.iEmp});
  edHoraInicio->setText(QStringLiteral("00:00"));
  edHoraFim->setText(QStringLiteral("23:59"));
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
  // Comes after the lookup is opened and the period is set, because Filtrar reads both, and after
  // the labels exist, because it writes them.
  Filtrar();
  cxGrid->EmptyText.clear();
}

TfrmRelatorioRecebimentosFiado::~TfrmRelatorioRecebimentosFiado() = default;

// A number of 0 or an empty choice leaves its condition out. The method is tested on the
// left-joined formapgto, so once a method is chosen, receipts without a matching method drop out;
// with no choice they are listed with an empty method.
QString TfrmRelatorioRecebimentosFiado::MontarSql() const {
  const int caixa = rel::NumeroDigitado(edIdMov);
  return rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE3]"), rel::Condicao(caixa > 0, QStringLiteral(" and c.id_caixa = :CAIXA"))},
             {QStringLiteral("[WHERE4]"), rel::Condicao(lkFormaPgto->Chave() > 0, QStringLiteral(" and f.for_001 = :FORMA"))}});
}

// Reads the filters afresh on each call, reloads the list and recomputes the five labels from the
// loaded rows.
void TfrmRelatorioRecebimentosFiado::Filtrar() {
  const int caixa = rel::NumeroDigitado(edIdMov);
  rel::HorasPeriodo horas;
  horas.horaInicio = edHoraInicio->text();
  horas.horaFim = edHoraFim->text();
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoDiaMes, dtInicio->date(), dtFim->date(), horas);
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}};
  // Same tests as in MontarSql, so :CAIXA and :FORMA get a value exactly when the text contains
  // them.
  if (caixa > 0) valores.push_back({QStringLiteral("CAIXA"), caixa});
  if (lkFormaPgto->Chave() > 0) valores.push_back({QStringLiteral("FORMA"), lkFormaPgto->Chave()});
  AbrirRelatorio(*qrRelatorio, MontarSql(), valores);

  // Added up from the listed rows instead of taken from the query's Total column, which ignores
  // the session and method filters. With a session chosen, the labels therefore cover that session
  // alone.
  double total = 0, dinheiro = 0, debito = 0, credito = 0, transferencia = 0;
  db::Query& q = *qrRelatorio;
  // Keeps the grid from following the cursor while the rows are walked; First() puts it back on
  // the first row before the controls are enabled.
  q.DisableControls();
  for (q.First(); !q.Eof(); q.Next()) {
    const double valor = q.FieldByName(QStringLiteral("valor")).AsFloat();
    // Every row lands in exactly one of the four sums, so they add up to the total. Receipts of
    // 50.00 with code 1, 30.00 with code 4 and 20.00 with code 2 give Dinheiro 50.00, Débito
    // 30.00, Transferência 20.00 and a total of 100.00.
    switch (q.FieldByName(QStringLiteral("sfi_codigo")).AsInteger()) {
      case 1: dinheiro += valor; break;
      case 3: credito += valor; break;
      case 4: debito += valor; break;
      default: transferencia += valor; break;  // cheque and every other kind
    }
    total += valor;
  }
  q.First();
  q.EnableControls();
  lbTotal->setText(QStringLiteral("Total R$ %1").arg(moeda(total)));
  lbDinheiro->setText(QStringLiteral("Dinheiro R$ %1").arg(moeda(dinheiro)));
  lbDebito->setText(QStringLiteral("Débito R$ %1").arg(moeda(debito)));
  lbCredito->setText(QStringLiteral("Crédito R$ %1").arg(moeda(credito)));
  lbTransferencia->setText(QStringLiteral("Transferência R$ %1").arg(moeda(transferencia)));
}
