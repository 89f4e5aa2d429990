/*
 * Implements the instalment dialog for the part of a sale paid on account. The constructor loads
 * the payment terms and the customer; GerarParcelas then builds the plan, first a row paid from
 * the customer's balance and then the rest split by the chosen term or as one free line. Grid
 * edits go through the table's post events, which guard the balance row and refresh the total.
 * Confirming checks credit limit and sum before Tag becomes 1. Money is compared in whole cents
 * throughout.
 */
#include "sales/closing/TfrmVendaFiadoCrediarioPlano.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "finance/CalculosReceber.h"
#include "finance/forms/ApoioReceber.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/ContaCliente.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {
const QString kAtencao = QStringLiteral("Atenção");
void aviso(const QString& t) { ui::Mensagem(t, kAtencao, ui::Ok, ui::Icon::Warning, ui::Ok); }
// Limits a stored day to 0 to 31, where 0 means no fixed day: 31 stays, 45 and -1 become 0. A
// stored negative can therefore never pass for the -1 that dia_cliente_ uses as its own marker.
int diaValido(int dia) { return dia < 0 || dia > 31 ? 0 : dia; }
}  // namespace

TfrmVendaFiadoCrediarioPlano::TfrmVendaFiadoCrediarioPlano(QWidget* sender, int venda, int cliente, double fiado)
    : TfrmVendaFiadoCrediario(sender, venda, cliente, fiado) {
  resize(760, 560);
  db::Connection& c = frmmenu().Conexao();
  btBuscaCliente = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  // Follows the same rule as the customer box of the base class: a customer given by the sale
  // cannot be exchanged here.
  btBuscaCliente->setEnabled(cliente <= 0);
  lbNomeCliente = new QLabel(PnlDados);
  edLancamento = new QDateEdit(app::agora().date(), PnlDados);
  edLancamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edLancamento->setEnabled(false);
  edVenda = new QLineEdit(PnlDados);
  edVenda->setReadOnly(true);
  edDocumento = new QLineEdit(PnlDados);
  lbValorCrediario = new QLabel(txt::Format(QStringLiteral("%m"), {valor_fiado}), PnlDados);
  cbCondicao = new QComboBox(PnlDados);
  edDiaVencimento = new QLineEdit(PnlDados);
  edDiaVencimento->setReadOnly(true);
  btGerarParcelas = new TBotaoPainel(QStringLiteral("Gerar Parcelas"), PnlDados);
  ckLancamentoAvulso = new QCheckBox(QStringLiteral("Lançamento Avulso?"), PnlDados);
  btIncluirParcela = new TBotaoPainel(QStringLiteral("Incluir Parcela"), PnlDados);
  btExcluirParcela = new TBotaoPainel(QStringLiteral("Excluir Parcela"), PnlDados);
  lbTotalParcelas = new QLabel(PnlDados);

  // The sale's running number.
  QString numero;
  BuscarTexto(c, numero, QStringLiteral("select ven_029 from venda where ven_001 = :ven and emp_001 = :emp"),
              {id_venda, Projeto.iEmp});
  edVenda->setText(numero);
  // The sale's number is the starting text; whatever the field holds becomes the prefix of each
  // instalment's document.
  edDocumento->setText(numero);

  // A local copy of the terms lets DiaVencimento look up a term's day without another query each
  // time the choice changes.
  cdsCondicaoPagamento.addField(QStringLiteral("id_condicaopagamento"), db::FieldType::Integer);
  cdsCondicaoPagamento.addField(QStringLiteral("descricao"), db::FieldType::String, 100);
  cdsCondicaoPagamento.addField(QStringLiteral("periodicidade_inicio"), db::FieldType::Integer);
  cdsCondicaoPagamento.CreateDataSet();
  {
    auto q = AbrirConsulta(c,
                           QStringLiteral("select id_condicaopagamento, descricao, coalesce(periodicidade_inicio, 0) "
                                          "from condicaopagamento where id_empresa = :emp and id_situacao = 4 "
                                          "order by id_condicaopagamento"),
                           {Projeto.iEmp});
    for (q->First(); !q->Eof(); q->Next()) {
      cdsCondicaoPagamento.Append();
      cdsCondicaoPagamento.FieldByName(QStringLiteral("id_condicaopagamento")).setAsInteger(q->Fields(0).AsInteger());
      cdsCondicaoPagamento.FieldByName(QStringLiteral("descricao")).setAsString(q->Fields(1).AsString());
      cdsCondicaoPagamento.FieldByName(QStringLiteral("periodicidade_inicio")).setAsInteger(diaValido(q->Fields(2).AsInteger()));
      cdsCondicaoPagamento.Post();
      cbCondicao->addItem(q->Fields(1).AsString(), q->Fields(0).AsInteger());
    }
    // Without a term the index is -1, and GerarParcelas then produces the balance row only, unless
    // a free line is chosen.
    cbCondicao->setCurrentIndex(cbCondicao->count() > 0 ? 0 : -1);
  }
  carregarCliente();

  dsParcelas = new dbui::DataSource(this);
  dsParcelas->setDataSet(&cdsParcelasFiado);
  dsParcelas->setAutoEdit(true);
  cdsParcelasFiado.FieldByName(QStringLiteral("documento")).DisplayLabel = QStringLiteral("Documento");
  cdsParcelasFiado.FieldByName(QStringLiteral("vencimento")).DisplayLabel = QStringLiteral("Vencimento");
  cdsParcelasFiado.FieldByName(QStringLiteral("valor")).DisplayLabel = QStringLiteral("Valor");
  cdsParcelasFiado.FieldByName(QStringLiteral("valor")).DisplayFormat = QStringLiteral("#,##0.00");
  cdsParcelasFiado.FieldByName(QStringLiteral("parcela_saldo_cliente")).Visible = false;
  // The balance line pays from the customer's balance: its value is not the operator's.
  cdsParcelasFiado.BeforePost = [this](db::DataSet& d) {
    if (d.FieldByName(QStringLiteral("parcela_saldo_cliente")).AsBoolean())
      d.FieldByName(QStringLiteral("valor")).setAsFloat(valor_parcela_saldo);
  };
  // Covers rows edited in the grid as well as those added by code, since both end in a post.
  cdsParcelasFiado.AfterPost = [this](db::DataSet&) { mostrarTotal(); };
  grdParcelas = new dbui::DBGrid(PnlDados);
  grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
  grdParcelas->setDataSource(dsParcelas);
  grdParcelas->setEditable(true);
  edParcelaVencimento = new dbui::DBEdit(PnlDados);
  edParcelaVencimento->setDataField(QStringLiteral("vencimento"));
  edParcelaVencimento->setDataSource(dsParcelas);
  edParcelaValor = new dbui::DBEdit(PnlDados);
  edParcelaValor->setDataField(QStringLiteral("valor"));
  edParcelaValor->setDataSource(dsParcelas);

  // The base class has already given the panel a vertical layout holding the customer box. The box
  // is taken out of it and placed in the grid, which then goes in at the top.
  auto* base = qobject_cast<QVBoxLayout*>(PnlDados->layout());
  base->removeWidget(edCodCliente);
  auto* g = new QGridLayout;
  ColocarComRotulo(g, edCodCliente, QStringLiteral("Cliente"), 0, 0);
  g->addWidget(btBuscaCliente, 0, 1, Qt::AlignBottom);
  g->addWidget(lbNomeCliente, 0, 2, 1, 2, Qt::AlignBottom);
  ColocarComRotulo(g, edLancamento, QStringLiteral("Lançamento"), 1, 0);
  ColocarComRotulo(g, edVenda, QStringLiteral("Venda"), 1, 1);
  ColocarComRotulo(g, edDocumento, QStringLiteral("Documento"), 1, 2);
  ColocarComRotulo(g, lbValorCrediario, QStringLiteral("Valor Crediário"), 1, 3);
  ColocarComRotulo(g, cbCondicao, QStringLiteral("Condição de Pagamento"), 2, 0, 2);
  ColocarComRotulo(g, edDiaVencimento, QStringLiteral("Dia de Vencimento"), 2, 2);
  g->addWidget(btGerarParcelas, 2, 3, Qt::AlignBottom | Qt::AlignLeft);
  {
    auto* avulso = new QHBoxLayout;
    avulso->addWidget(ckLancamentoAvulso);
    avulso->addStretch(1);
    avulso->addWidget(btIncluirParcela);
    avulso->addWidget(btExcluirParcela);
    g->addLayout(avulso, 3, 0, 1, 4);
  }
  g->addWidget(grdParcelas, 4, 0, 1, 4);
  ColocarComRotulo(g, edParcelaVencimento, QStringLiteral("Vencimento"), 5, 0);
  ColocarComRotulo(g, edParcelaValor, QStringLiteral("Valor"), 5, 1);
  ColocarComRotulo(g, lbTotalParcelas, QStringLiteral("Valor das parcelas"), 5, 3);
  g->setRowStretch(4, 1);
  g->setColumnStretch(3, 1);
  base->insertLayout(0, g, 1);

  // Handlers are connected after the loading above, so filling the combo did not trigger them;
  // that is why the due day and the total are set by hand at the end.
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  connect(btBuscaCliente, &QPushButton::clicked, this, [this] { executar([this] { btBuscaClienteClick(); }); });
  connect(btGerarParcelas, &QPushButton::clicked, this, [this] { executar([this] { GerarParcelas(); }); });
  connect(ckLancamentoAvulso, &QCheckBox::toggled, this, [this] { executar([this] { ckLancamentoAvulsoClick(); }); });
  connect(btIncluirParcela, &QPushButton::clicked, this, [this] { executar([this] { btIncluirParcelaClick(); }); });
  connect(btExcluirParcela, &QPushButton::clicked, this, [this] { executar([this] { btExcluirParcelaClick(); }); });
  connect(cbCondicao, &QComboBox::currentIndexChanged, this,
          [this] { edDiaVencimento->setText(QString::number(DiaVencimento())); });
  // Adding and deleting rows belongs to the free mode, which is off at the start.
  btIncluirParcela->setEnabled(false);
  btExcluirParcela->setEnabled(false);
  edDiaVencimento->setText(QString::number(DiaVencimento()));
  mostrarTotal();
}

// The source goes while the instalment list it listens to is still alive: as a
// child of the form it would outlive that member of the base class.
TfrmVendaFiadoCrediarioPlano::~TfrmVendaFiadoCrediarioPlano() { delete dsParcelas; }

// Clears name and day before reading, so a customer who is missing or not found leaves nothing of
// the previous one behind.
void TfrmVendaFiadoCrediarioPlano::carregarCliente() {
  nome_cliente.clear();
  // -1 means the customer has no say in the due day and the term decides; 0 or more overrides the
  // term.
  dia_cliente_ = -1;
  lbNomeCliente->clear();
  if (id_cliente <= 0) return;
  auto q = AbrirConsulta(frmmenu().Conexao(),
                         QStringLiteral("select c.cli_002, coalesce(c.dia_vencimento, 0), "
                                        "  coalesce(e.b_utiliza_controle_cliente, false) "
                                        "from clientes c join empresas e on e.emp_001 = c.emp_001 "
                                        "where c.cli_001 = :cli and c.emp_001 = :emp"),
                         {id_cliente, Projeto.iEmp});
  if (q->IsEmpty()) return;
  nome_cliente = q->Fields(0).AsString();
  lbNomeCliente->setText(nome_cliente);
  edCodCliente->setText(QString::number(id_cliente));
  // The customer's day counts only when the company uses customer control. A customer without a
  // day then gives 0, which leads to the term's day counts, not to its fixed day.
  if (q->Fields(2).AsBoolean()) dia_cliente_ = diaValido(q->Fields(1).AsInteger());
}

// Answers the fixed due day, or 0 for none. With a customer day of 10 and a term day of 5 the
// result is 10; with dia_cliente_ at -1 it is 5.
int TfrmVendaFiadoCrediarioPlano::DiaVencimento() const {
  if (cbCondicao->currentIndex() < 0) return 0;
  if (dia_cliente_ >= 0) return dia_cliente_;
  // Locate moves the table's cursor, which a const method may not do directly; the rows themselves
  // are not changed.
  auto& t = const_cast<db::MemTable&>(cdsCondicaoPagamento);
  if (!t.Locate(QStringLiteral("id_condicaopagamento"), cbCondicao->currentData())) return 0;
  return t.FieldByName(QStringLiteral("periodicidade_inicio")).AsInteger();
}

void TfrmVendaFiadoCrediarioPlano::mostrarTotal() {
  lbTotalParcelas->setText(txt::Format(QStringLiteral("%m"), {cdsParcelasFiado.Sum(QStringLiteral("valor"))}));
}

void TfrmVendaFiadoCrediarioPlano::FormShow() {
  TfrmModelo::FormShow();
  // The plan is built here and not in the constructor, so a caller that never shows the dialog
  // still has to run FormShow before confirming.
  GerarParcelas();
}

// Posting sets off BeforePost and AfterPost, so each row added this way also updates the total on
// screen.
void TfrmVendaFiadoCrediarioPlano::linha(const QString& documento, const QDate& vencimento, double valor,
                                         bool saldoCliente) {
  cdsParcelasFiado.Append();
  cdsParcelasFiado.FieldByName(QStringLiteral("documento")).setAsString(documento);
  cdsParcelasFiado.FieldByName(QStringLiteral("vencimento")).setAsDate(vencimento);
  cdsParcelasFiado.FieldByName(QStringLiteral("valor")).setAsFloat(valor);
  cdsParcelasFiado.FieldByName(QStringLiteral("parcela_saldo_cliente")).setAsBoolean(saldoCliente);
  cdsParcelasFiado.Post();
}

// Writes the balance row and answers what is left for instalments. For 100.00 on account, a
// balance of 30.00 gives a row of 30.00 and leaves 70.00; a balance of 150.00 gives 100.00 and
// leaves 0; a zero or negative balance gives a row of 0.00 and leaves 100.00.
double TfrmVendaFiadoCrediarioPlano::linhaSaldo() {
  double saldo = 0, limite = 0;
  // Only the balance is wanted here, so the answer about the limit is ignored; btConfirmaClick
  // asks again and acts on it.
  VerificaLimiteCreditoCliente(frmmenu().Conexao(), saldo, limite, id_cliente, Projeto.iEmp, valor_fiado);
  const double A = receber::Arredondar2(valor_fiado);
  double T = 0;
  if (receber::Centavos(saldo) >= receber::Centavos(A)) {
    valor_parcela_saldo = A;
  } else if (saldo > 0) {
    valor_parcela_saldo = receber::Arredondar2(saldo);
    T = receber::Arredondar2(A - saldo);
  } else {
    valor_parcela_saldo = 0;
    T = A;
  }
  // valor_parcela_saldo must be set before this call, because BeforePost writes that member into
  // the balance row whatever value is passed.
  linha(QStringLiteral("Saldo do cliente"), app::agora().date(), valor_parcela_saldo, true);
  return T;
}

void TfrmVendaFiadoCrediarioPlano::GerarParcelas() {
  // Starts from an empty table, so rows added or edited by hand are lost on each new run.
  cdsParcelasFiado.EmptyDataSet();
  if (id_cliente <= 0) {
    aviso(QStringLiteral("Cliente não informado!"));
    return;
  }
  const double T = linhaSaldo();
  const QDate hoje = app::agora().date();
  if (ckLancamentoAvulso->isChecked()) {
    // The free mode proposes the whole remainder as a single line one month ahead, which the
    // operator can then divide. addMonths stays inside the target month: 31 January leads to the
    // last day of February.
    if (T > 0) linha(txt::Format(QStringLiteral("%s-%d"), {edDocumento->text(), 1}), hoje.addMonths(1), T, false);
  } else if (cbCondicao->currentIndex() >= 0 && T > 0) {
    QVector<int> prazos;
    // The term's rows give both the number of instalments and their days; their order matters, as
    // the n-th day count belongs to the n-th instalment.
    auto q = AbrirConsulta(frmmenu().Conexao(),
                           QStringLiteral("select coalesce(dias_prazo, 0) from condicaopagamentoparcela "
                                          "where id_condicaopagamento = :cond and id_empresa = :emp order by nro_parcela"),
                           {cbCondicao->currentData().toInt(), Projeto.iEmp});
    for (q->First(); !q->Eof(); q->Next()) prazos << q->Fields(0).AsInteger();
    const int n = prazos.size();
    if (n > 0) {
      const QVector<double> valores = receber::DividirParcelas(T, n);
      const int dia = DiaVencimento();
      // A fixed day takes precedence and the day counts are then not used; they set the dates only
      // when the day is 0.
      const QVector<QDate> datas =
          dia > 0 ? receber::VencimentosDiaVencimento(hoje, dia, n) : receber::VencimentosPrazos(hoje, prazos);
      for (int i = 0; i < n; ++i)
        linha(txt::Format(QStringLiteral("%s-%d"), {edDocumento->text(), i + 1}), datas[i], valores[i], false);
    }
  }
  edDiaVencimento->setText(QString::number(DiaVencimento()));
  cdsParcelasFiado.First();
  mostrarTotal();
}

// The term with its button and the row buttons exclude each other. Changing the mode rebuilds the
// plan, so no row of one mode survives into the other.
void TfrmVendaFiadoCrediarioPlano::ckLancamentoAvulsoClick() {
  const bool avulso = ckLancamentoAvulso->isChecked();
  cbCondicao->setEnabled(!avulso);
  btGerarParcelas->setEnabled(!avulso);
  btIncluirParcela->setEnabled(avulso);
  btExcluirParcela->setEnabled(avulso);
  GerarParcelas();
}

void TfrmVendaFiadoCrediarioPlano::btIncluirParcelaClick() {
  if (!ckLancamentoAvulso->isChecked() || id_cliente <= 0) return;
  // A row still being edited is written and posted first; otherwise its new value or date would be
  // missing from the count and the sum below.
  dsParcelas->UpdateRecord();
  if (cdsParcelasFiado.State() == db::DataSetState::Edit || cdsParcelasFiado.State() == db::DataSetState::Insert)
    cdsParcelasFiado.Post();
  int n = 0;
  // Starting from today means the new line falls due at least one month from now, even when all
  // existing dates lie in the past.
  QDate ultimo = app::agora().date();
  for (cdsParcelasFiado.First(); !cdsParcelasFiado.Eof(); cdsParcelasFiado.Next()) {
    if (cdsParcelasFiado.FieldByName(QStringLiteral("parcela_saldo_cliente")).AsBoolean()) continue;
    ++n;
    ultimo = std::max(ultimo, cdsParcelasFiado.FieldByName(QStringLiteral("vencimento")).AsDate());
  }
  // The new line takes what is still missing: with 100.00 on account and rows adding up to 60.00
  // it gets 40.00. If nothing is missing it gets 0.00, which the confirm refuses until the
  // operator changes the values.
  const long long falta =
      receber::Centavos(valor_fiado) - receber::Centavos(cdsParcelasFiado.Sum(QStringLiteral("valor")));
  linha(txt::Format(QStringLiteral("%s-%d"), {edDocumento->text(), n + 1}), ultimo.addMonths(1),
        falta > 0 ? static_cast<double>(falta) / 100.0 : 0.0, false);
  mostrarTotal();
}

void TfrmVendaFiadoCrediarioPlano::btExcluirParcelaClick() {
  if (!ckLancamentoAvulso->isChecked() || cdsParcelasFiado.IsEmpty()) return;
  // The balance row belongs to the plan itself and cannot be deleted.
  if (cdsParcelasFiado.FieldByName(QStringLiteral("parcela_saldo_cliente")).AsBoolean()) return;
  cdsParcelasFiado.Delete();
  mostrarTotal();
}

void TfrmVendaFiadoCrediarioPlano::btConfirmaClick() {
  // Brings the value still in an edit field into the table, so that the checks see what is on the
  // screen.
  dsParcelas->UpdateRecord();
  if (cdsParcelasFiado.State() == db::DataSetState::Edit || cdsParcelasFiado.State() == db::DataSetState::Insert)
    cdsParcelasFiado.Post();
  if (id_cliente <= 0) {
    aviso(QStringLiteral("Cliente não informado!"));
    return;
  }
  double saldo = 0, limite = 0;
  // The same call also fills saldo and limite, which the message then shows.
  if (!VerificaLimiteCreditoCliente(frmmenu().Conexao(), saldo, limite, id_cliente, Projeto.iEmp, valor_fiado)) {
    aviso(txt::Format(QStringLiteral("O cliente %s não possui saldo suficente!\r\nSaldo: %m\r\nLimite: %m"),
                      {nome_cliente, saldo, limite}));
    return;
  }
  // Adding up whole cents keeps the comparison exact: 33.33, 33.33 and 33.34 make 10000, equal to
  // 100.00, where a sum of doubles might differ slightly.
  long long soma = 0;
  bool zerada = false;
  for (cdsParcelasFiado.First(); !cdsParcelasFiado.Eof(); cdsParcelasFiado.Next()) {
    const long long valor = receber::Centavos(cdsParcelasFiado.FieldByName(QStringLiteral("valor")).AsFloat());
    soma += valor;
    // A balance row of zero is normal, as linhaSaldo writes it even without a balance; only a real
    // instalment must be above zero.
    if (!cdsParcelasFiado.FieldByName(QStringLiteral("parcela_saldo_cliente")).AsBoolean() && valor <= 0) zerada = true;
  }
  cdsParcelasFiado.First();
  if (soma != receber::Centavos(valor_fiado)) {
    aviso(QStringLiteral("O valor das parcelas é diferente do valor do crediário!"));
    return;
  }
  if (zerada) {
    aviso(QStringLiteral("Foi informada parcela de valor zero!"));
    return;
  }
  Tag = 1;
  Close();
}

void TfrmVendaFiadoCrediarioPlano::btCancelaClick() {
  Tag = 0;
  Close();
}

void TfrmVendaFiadoCrediarioPlano::btBuscaClienteClick() {
  // Keeps a call made from code, not from a click, from changing a customer that is fixed by the
  // sale.
  if (!btBuscaCliente->isEnabled()) return;
  const QVariant codigo = BuscarClienteCrediario(this);
  if (!codigo.isValid()) return;
  id_cliente = codigo.toInt();
  // Must precede GerarParcelas, which needs the new customer's due day.
  carregarCliente();
  GerarParcelas();
}

void TfrmVendaFiadoCrediarioPlano::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmVendaFiadoCrediario::FormKeyDown(Key, Shift);
  // Passes the key on to the handler shared with the receivables forms, giving it this dialog's
  // ways of moving to the next field and of cancelling.
  TeclasFormularioReceber(Key, [this] { focusNextChild(); }, [this] { btCancelaClick(); });
}
