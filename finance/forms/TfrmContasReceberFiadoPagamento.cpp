/*
 * Receives full or partial payments on customer receivables and records them as installments.
 * carregar puts the receivables in cdsContas; posting a row runs RecalcularLinha before, for
 * interest and total, and atualizarTotais after, for the label and the amount field.
 * btConfirmarClick posts the pending row, validates a snapshot from PagamentoDaTela and passes it
 * to GravarPagamento, which writes in one transaction and returns the amount recorded per row.
 * imprimirRecibo then walks the same table beside that list, so the rows must keep their order in
 * between.
 */
#include "finance/forms/TfrmContasReceberFiadoPagamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "finance/CalculosReceber.h"
#include "finance/TextosReceber.h"
#include "finance/forms/ApoioReceber.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "shell/Caixa.h"
#include "shell/ContaCliente.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Returns after the message, so the callers have to leave by themselves, with a return or with
// Abort.
void aviso(const QString& t) { ui::Mensagem(t, kAtencao, ui::Ok, ui::Icon::Warning, ui::Ok); }
// The cast lets callers that hold a const DataSet use FieldByName; the field is just read.
double f(const db::DataSet& d, const char* campo) {
  return const_cast<db::DataSet&>(d).FieldByName(QString::fromLatin1(campo)).AsFloat();
}
QString moeda(double v) { return txt::Format(QStringLiteral("%.2f"), {txt::ArredondarMoeda(v)}); }

}  // namespace

TfrmContasReceberFiadoPagamento::TfrmContasReceberFiadoPagamento(QWidget* sender, const QVector<int>& ItensSelecionados,
                                                                 int id_usuario_pagamento)
    : TfrmModelo(sender), id_usuario_contas_pagar(id_usuario_pagamento), ids_(ItensSelecionados) {
  if (ItensSelecionados.isEmpty()) {
    aviso(QStringLiteral("Nenhum item selecionado!"));
    ui::Abort();
  }
  setObjectName(QStringLiteral("frmContasReceberFiadoPagamento"));
  setCaption(QStringLiteral("Contas a Receber - À PRAZO - Pagamento"));
  setTitulo(QStringLiteral("Pagamento Contas e Receber"));
  resize(1180, 640);
  qtd_contas = ItensSelecionados.size();
  impressora_modo_pos = true;
  // Has to be known before carregar, because posting each loaded row already computes interest
  // with this type.
  BuscarInteiro(frmmenu().Conexao(), tipo_calculo_juros,
                QStringLiteral("select coalesce(tipo_calculo_juros, 0) from empresas where emp_001 = :emp"),
                {Projeto.iEmp});

  cdsContas = std::make_shared<db::MemTable>();
  struct Campo {
    const char* nome;
    db::FieldType tipo;
    const char* rotulo;
  };
  // A null label hides the field, yet the code still uses it: meses_vencimento, for one, goes into
  // the interest. carregar fills the row by name, so this order is not tied to the columns of its
  // query.
  const Campo campos[] = {
      {"id_creceber", db::FieldType::Integer, "Código"},
      {"documento", db::FieldType::String, "Documento"},
      {"id_cliente", db::FieldType::Integer, nullptr},
      {"id_conta", db::FieldType::Integer, nullptr},
      {"id_usuario_pagamento", db::FieldType::Integer, nullptr},
      {"nota", db::FieldType::Integer, nullptr},
      {"descricao", db::FieldType::String, "Descrição"},
      {"valor", db::FieldType::Float, "Valor Conta"},
      {"valor_pago_db", db::FieldType::Float, "Já Pago"},
      {"valor_desconto", db::FieldType::Float, "Desconto"},
      {"valor_acrescimo", db::FieldType::Float, "Acréscimo"},
      {"data_vencimento", db::FieldType::Date, "Vencimento"},
      {"data_pagamento", db::FieldType::DateTime, nullptr},
      {"dias_vencimento", db::FieldType::Integer, "Dias Atraso"},
      {"meses_vencimento", db::FieldType::Integer, nullptr},
      {"taxa_juros", db::FieldType::Float, "Taxa Juros"},
      {"valor_juros_db", db::FieldType::Float, nullptr},
      {"valor_juros", db::FieldType::Float, "Valor juros"},
      {"valor_restante_calc", db::FieldType::Float, "Total"},
      {"valor_pago", db::FieldType::Float, "Pagamento"},
      {"tipo_venda", db::FieldType::String, "Tipo Venda"},
  };
  for (const Campo& c : campos)
    cdsContas->addField(QString::fromLatin1(c.nome), c.tipo, c.tipo == db::FieldType::String ? 150 : 0);
  cdsContas->CreateDataSet();
  for (const Campo& c : campos) {
    db::Field& campo = cdsContas->FieldByName(QString::fromLatin1(c.nome));
    if (c.rotulo) campo.DisplayLabel = QString::fromUtf8(c.rotulo);
    else campo.Visible = false;
    if (c.tipo == db::FieldType::Float) campo.DisplayFormat = QStringLiteral("0.00");
  }
  // Computing before the post puts interest and total into the record in that same post. The sums
  // wait until after it, so that they include the row just stored.
  cdsContas->BeforePost = [this](db::DataSet&) { RecalcularLinha(); };
  cdsContas->AfterPost = [this](db::DataSet&) { atualizarTotais(); };
  dsContas = new dbui::DataSource(cdsContas, this);
  dsContas->setAutoEdit(true);

  grdContas = new dbui::DBGrid(PnlDados);
  grdContas->setObjectName(QStringLiteral("grdContas"));
  grdContas->setDataSource(dsContas);
  edDesconto = new dbui::DBEdit(PnlDados);
  edAcrescimo = new dbui::DBEdit(PnlDados);
  edTaxaJuros = new dbui::DBEdit(PnlDados);
  edPagamento = new dbui::DBEdit(PnlDados);
  const std::pair<dbui::DBEdit*, const char*> edicoes[] = {{edDesconto, "valor_desconto"},
                                                          {edAcrescimo, "valor_acrescimo"},
                                                          {edTaxaJuros, "taxa_juros"},
                                                          {edPagamento, "valor_pago"}};
  for (const auto& [e, campo] : edicoes) {
    e->setDataField(QString::fromLatin1(campo));
    e->setDataSource(dsContas);
    // Leaving an editor posts the row at once, which recalculates it and refreshes the totals
    // without waiting for the user to move to another row.
    connect(e, &QLineEdit::editingFinished, this, [this] { executar([this] { postarLinha(); }); });
  }
  lbTotais = new QLabel(PnlDados);
  lbTotais->setObjectName(QStringLiteral("lbTotais"));

  auto* gbDados = new QGroupBox(QStringLiteral("Dados do pagamento"), PnlDados);
  edValorPagamento = new TCampoValor(gbDados);
  edValorPagamento->setDecimals(2);
  edValorPagamento->setRange(0.0, 999999999.99);
  ckCaixa = new QCheckBox(QStringLiteral("Caixa"), gbDados);
  ckCaixa->setChecked(true);
  edCodContaCorrente = new QLineEdit(gbDados);
  edCodContaCorrente->setObjectName(QStringLiteral("edCodContaCorrente"));
  edCodContaCorrente->setValidator(SoDigitos(edCodContaCorrente, 11));
  btBuscaContaCorrente = new TBotaoPainel(QStringLiteral("..."), gbDados);
  lbContaCorrente = new QLabel(gbDados);
  cbFormaPagamento = new QComboBox(gbDados);
  mmObservacao = new QPlainTextEdit(gbDados);
  mmObservacao->setMaximumHeight(60);
  {
    // Nulls count as false in the three flags: a form with a null flag_recebimento is left out,
    // while a null b_fiado or b_devolucao does not exclude it. The code kept as item data is what
    // PagamentoDaTela reads as idForma.
    auto q = AbrirConsulta(frmmenu().Conexao(),
                           QStringLiteral("select for_001, for_002 from formapgto where emp_001 = :emp "
                                          "and coalesce(flag_recebimento, false) and sit_001 = 4 "
                                          "and not coalesce(b_fiado, false) and not coalesce(b_devolucao, false) "
                                          "order by for_001"),
                           {Projeto.iEmp});
    for (q->First(); !q->Eof(); q->Next()) cbFormaPagamento->addItem(q->Fields(1).AsString(), q->Fields(0).AsInteger());
    cbFormaPagamento->setCurrentIndex(cbFormaPagamento->count() > 0 ? 0 : -1);
  }
  auto* gd = new QGridLayout(gbDados);
  ColocarComRotulo(gd, edValorPagamento, QStringLiteral("Valor"), 0, 0);
  gd->addWidget(ckCaixa, 0, 1, Qt::AlignBottom);
  ColocarComRotulo(gd, cbFormaPagamento, QStringLiteral("Forma de pagamento"), 0, 2);
  ColocarComRotulo(gd, edCodContaCorrente, QStringLiteral("Conta corrente"), 1, 0);
  gd->addWidget(btBuscaContaCorrente, 1, 1, Qt::AlignBottom | Qt::AlignLeft);
  gd->addWidget(lbContaCorrente, 1, 2, Qt::AlignBottom);
  ColocarComRotulo(gd, mmObservacao, QStringLiteral("Observação"), 2, 0, 3);
  connect(ckCaixa, &QCheckBox::toggled, this, [this] { ckCaixaClick(); });
  connect(btBuscaContaCorrente, &QPushButton::clicked, this,
          [this] { executar([this] { btBuscaContaCorrenteClick(); }); });
  connect(edCodContaCorrente, &QLineEdit::editingFinished, this, [this] {
    // a code typed without the search is not taken
    if (edCodContaCorrente->text().isEmpty()) cod_conta_corrente = 0;
  });
  // The box was checked before its signal was connected, so the handler is called by hand to start
  // with the bank fields disabled.
  ckCaixaClick();

  auto* g = new QGridLayout(PnlDados);
  g->addWidget(grdContas, 0, 0, 1, 4);
  ColocarComRotulo(g, edDesconto, QStringLiteral("Desconto"), 1, 0);
  ColocarComRotulo(g, edAcrescimo, QStringLiteral("Acréscimo"), 1, 1);
  ColocarComRotulo(g, edTaxaJuros, QStringLiteral("Taxa Juros"), 1, 2);
  ColocarComRotulo(g, edPagamento, QStringLiteral("Pagamento"), 1, 3);
  g->addWidget(lbTotais, 2, 0, 1, 4);
  g->addWidget(gbDados, 3, 0, 1, 4);
  g->setRowStretch(0, 1);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  // Comes last, since posting the loaded rows already writes to lbTotais and edValorPagamento.
  carregar(ItensSelecionados);
}

TfrmContasReceberFiadoPagamento::~TfrmContasReceberFiadoPagamento() = default;

// Loads by due date and id, the order that numbers the items in the warnings of btConfirmarClick.
// What was already paid is the sum of the installments, not a column of the receivable. The rate
// is the customer's unless it is zero or null, then the company's: 0 and 2 give 2, 1.5 and 2 give
// 1.5; with b_utiliza_controle_cliente off it is 0. A receivable without a sale shows "Outro".
void TfrmContasReceberFiadoPagamento::carregar(const QVector<int>& ids) {
  auto q = AbrirConsulta(
      frmmenu().Conexao(),
      QStringLiteral(
          "select cr.id_creceber, cr.documento, cr.id_cliente, cr.id_conta, cr.id_usuario_pagamento, cr.nota, "
          "  cr.descricao, coalesce(cr.valor, 0), coalesce(cr.valor_desconto, 0), coalesce(cr.valor_acrescimo, 0), "
          "  cr.data_vencimento, cr.data_pagamento, "
          "  coalesce((select sum(p.valor) from creceber_parcela p "
          "            where p.id_creceber = cr.id_creceber and p.id_empresa = cr.id_empresa), 0), "
          "  case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda' "
          "    when 'D' then 'Delivery' when 'P' then 'PDV' else 'Outro' end, "
          "  case when coalesce(e.b_utiliza_controle_cliente, false) "
          "    then coalesce(nullif(c.taxa_juros, 0), e.taxa_juros, 0) else 0 end, "
          "  cr.valor_juros "
          "from creceber cr "
          "join empresas e on e.emp_001 = cr.id_empresa "
          "left join venda v on v.ven_001 = cr.id_venda and v.emp_001 = cr.id_empresa "
          "left join clientes c on c.cli_001 = cr.id_cliente and c.emp_001 = cr.id_empresa "
          "where cr.id_empresa = :emp and cr.id_creceber = any(:ids::integer[]) "
          "order by cr.data_vencimento, cr.id_creceber"),
      {Projeto.iEmp, receber::ArrayIds(ids)});
  // Taken once, so days and months in arrears are counted from the same day for all rows, even if
  // the load crosses midnight.
  const QDate hoje = AgoraServidor().date();
  cdsContas->DisableControls();
  for (q->First(); !q->Eof(); q->Next()) {
    cdsContas->Append();
    auto set = [&](const char* campo, const QVariant& v) { cdsContas->FieldByName(QString::fromLatin1(campo)).setValue(v); };
    const QDate vencimento = q->Fields(10).AsDate();
    set("id_creceber", q->Fields(0).AsInteger());
    set("documento", q->Fields(1).AsString());
    set("id_cliente", q->Fields(2).AsInteger());
    set("id_conta", q->Fields(3).Value());
    set("id_usuario_pagamento", q->Fields(4).Value());
    set("nota", q->Fields(5).Value());
    set("descricao", q->Fields(6).AsString());
    set("valor", q->Fields(7).AsFloat());
    set("valor_desconto", q->Fields(8).AsFloat());
    set("valor_acrescimo", q->Fields(9).AsFloat());
    set("data_vencimento", vencimento);
    set("data_pagamento", q->Fields(11).Value());
    set("valor_pago_db", q->Fields(12).AsFloat());
    set("tipo_venda", q->Fields(13).AsString());
    set("taxa_juros", q->Fields(14).AsFloat());
    set("valor_juros_db", q->Fields(15).Value());
    set("dias_vencimento", receber::DiasAtraso(vencimento, hoje));
    set("meses_vencimento", receber::MesesAtraso(vencimento, hoje));
    set("valor_juros", 0.0);
    set("valor_restante_calc", 0.0);
    set("valor_pago", 0.0);  // equal to the not yet calculated Total: the row opens paid in full
    // This post runs RecalcularLinha. If the total comes out as 72.00, the payment and the
    // previous total were both 0 and therefore equal, so the payment becomes 72.00 too.
    cdsContas->Post();
  }
  cdsContas->First();
  cdsContas->EnableControls();
  atualizarTotais();
}

void TfrmContasReceberFiadoPagamento::RecalcularLinha() {
  // Keeps the method from starting again while its own assignments are under way; Fim clears the
  // flag even when the calculation raises.
  if (flag_calculando) return;
  flag_calculando = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{flag_calculando};
  db::DataSet& d = *cdsContas;
  auto campo = [&](const char* nome) -> db::Field& { return d.FieldByName(QString::fromLatin1(nome)); };
  // A blank or negative rate, surcharge or discount becomes 0 without a message. For the payment
  // just a blank is replaced; a negative one stays as typed and is refused in btConfirmarClick.
  for (const char* nome : {"taxa_juros", "valor_acrescimo", "valor_desconto"})
    if (campo(nome).IsNull() || campo(nome).AsFloat() < 0) campo(nome).setAsFloat(0.0);
  if (campo("valor_pago").IsNull()) campo("valor_pago").setAsFloat(0.0);
  // Both values are read before the total is replaced below. Read later, the comparison would be
  // against the new total, and a payment that should follow would look like one typed by hand.
  const double totalAntes = f(d, "valor_restante_calc");
  const double pagamentoAntes = f(d, "valor_pago");
  const double valor = f(d, "valor");
  const double juros = receber::CalcularJuros(tipo_calculo_juros, valor, f(d, "taxa_juros"),
                                              campo("dias_vencimento").AsInteger(), campo("meses_vencimento").AsInteger());
  campo("valor_juros").setAsFloat(juros);
  const double total =
      receber::TotalRestante(valor, f(d, "valor_pago_db"), f(d, "valor_desconto"), f(d, "valor_acrescimo"), juros);
  campo("valor_restante_calc").setAsFloat(total);
  // Comparing doubles exactly works here, because a payment that follows the total was copied from
  // that very value.
  if (pagamentoAntes == totalAntes) campo("valor_pago").setAsFloat(total);
}

// UpdateRecord goes first, so that text still pending in an editor reaches the row before the
// post. With no row in edit nothing is posted, and the totals and the amount field stay as they
// are.
void TfrmContasReceberFiadoPagamento::postarLinha() {
  dsContas->UpdateRecord();
  if (cdsContas->State() == db::DataSetState::Edit) cdsContas->Post();
}

double TfrmContasReceberFiadoPagamento::TotalPagamentos() const { return cdsContas->Sum(QStringLiteral("valor_pago")); }

// Runs after each post and overwrites edValorPagamento with the sum of the row payments. An amount
// typed there lasts until the next row is posted, so the rows have to be edited first and the
// amount adjusted last.
void TfrmContasReceberFiadoPagamento::atualizarTotais() {
  db::DataSet& d = *cdsContas;
  lbTotais->setText(QStringLiteral("Valor Conta: %1   Já pago: %2   Desconto: %3   Acréscimo: %4   Juros: %5   "
                                   "Total: %6   Pagamento: %7")
                        .arg(moeda(d.Sum(QStringLiteral("valor"))), moeda(d.Sum(QStringLiteral("valor_pago_db"))),
                             moeda(d.Sum(QStringLiteral("valor_desconto"))),
                             moeda(d.Sum(QStringLiteral("valor_acrescimo"))), moeda(d.Sum(QStringLiteral("valor_juros"))),
                             moeda(d.Sum(QStringLiteral("valor_restante_calc"))), moeda(TotalPagamentos())));
  edValorPagamento->setValue(txt::ArredondarMoeda(TotalPagamentos()));
}

void TfrmContasReceberFiadoPagamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  TeclasFormularioReceber(Key, [this] { focusNextChild(); }, [this] { btCancelarClick(); });
}

// Going to cash forgets the bank account, code and text alike, so a return to the bank requires
// choosing it again; otherwise btConfirmarClick refuses.
void TfrmContasReceberFiadoPagamento::ckCaixaClick() {
  const bool banco = !ckCaixa->isChecked();
  edCodContaCorrente->setEnabled(banco);
  btBuscaContaCorrente->setEnabled(banco);
  if (!banco) {
    cod_conta_corrente = 0;
    edCodContaCorrente->clear();
    lbContaCorrente->clear();
  }
}

void TfrmContasReceberFiadoPagamento::btBuscaContaCorrenteClick() {
  cod_conta_corrente = EscolherContaCorrente(this, edCodContaCorrente, lbContaCorrente);
}

void TfrmContasReceberFiadoPagamento::ChecarContaCorrente() {
  cod_conta_corrente = ::ChecarContaCorrente(edCodContaCorrente, lbContaCorrente);
}

void TfrmContasReceberFiadoPagamento::btCancelarClick() {
  Tag = 0;
  Close();
}

// Takes the values the confirmation works with, so validation and writing see the same numbers.
// The lines keep the order of the table, which gravados relies on, and the cursor is put back
// because imprimirRecibo takes the customer from the current row.
TfrmContasReceberFiadoPagamento::Pagamento TfrmContasReceberFiadoPagamento::PagamentoDaTela() const {
  Pagamento p;
  db::DataSet& d = *cdsContas;
  const int atual = d.RecNo();
  for (d.First(); !d.Eof(); d.Next()) {
    p.linhas.push_back({.id_creceber = d.FieldByName(QStringLiteral("id_creceber")).AsInteger(),
                        .id_cliente = d.FieldByName(QStringLiteral("id_cliente")).AsInteger(),
                        .descricao = d.FieldByName(QStringLiteral("descricao")).AsString(),
                        .valor = f(d, "valor"),
                        .desconto = f(d, "valor_desconto"),
                        .acrescimo = f(d, "valor_acrescimo"),
                        .juros = f(d, "valor_juros"),
                        .jaPago = f(d, "valor_pago_db"),
                        .total = f(d, "valor_restante_calc"),
                        .pagamento = f(d, "valor_pago")});
  }
  if (atual > 0) d.setRecNo(atual);
  p.valorPagamento = edValorPagamento->value();
  p.idForma = cbFormaPagamento->currentData().toInt();
  p.observacao = mmObservacao->toPlainText();
  p.caixa = ckCaixa->isChecked();
  p.idContaCorrente = cod_conta_corrente;
  return p;
}

// The pending row is posted before the snapshot, because the post can change its total and payment
// and also edValorPagamento. Refusals return with the form still open. Tag 1 and Close are reached
// after a successful write, and also when no payment is above zero, in which case nothing is
// written or printed.
void TfrmContasReceberFiadoPagamento::btConfirmarClick() {
  postarLinha();
  id_usuario_contas_pagar = Projeto.iUsuario;
  const Pagamento p = PagamentoDaTela();
  if (!p.caixa && p.idContaCorrente <= 0) {
    AvisoAtencao(QStringLiteral("Não foi informada a conta corrente!"), edCodContaCorrente);
    return;
  }
  if (p.caixa) {
    VerificaCaixaAberto();
    if (Projeto.iIDCaixa <= 0) return;
  }
  // With several rows the field has to match their sum to the cent: 50.00 and 30.00 require 80.00.
  // A single row may differ, since GravarPagamento then takes the amount from the field.
  if (p.linhas.size() > 1 && receber::Centavos(p.valorPagamento) != receber::Centavos(TotalPagamentos())) {
    aviso(QStringLiteral("O valor informado para pagamento é diferente do total informado nas contas a receber!"));
    return;
  }
  bool falhou = false;
  // The loop goes on after a bad row, so the user gets a warning for each of them, numbered from
  // 1, before the confirmation is given up.
  for (int i = 0; i < p.linhas.size(); ++i) {
    const long long pagamento = receber::Centavos(p.linhas[i].pagamento);
    if (pagamento > receber::Centavos(p.linhas[i].total)) {
      aviso(txt::Format(QStringLiteral("O valor de pagamento informado do item %d é superior ao valor da conta!"), {i + 1}));
      falhou = true;
    } else if (pagamento < 0) {
      aviso(txt::Format(QStringLiteral("O valor de pagamento informado do item %d é inváilido!"), {i + 1}));
      falhou = true;
    }
  }
  if (falhou) return;
  bool algum = false;
  for (const LinhaPagamento& l : p.linhas) algum = algum || receber::Centavos(l.pagamento) > 0;
  // A form of payment is demanded just when there is something to record.
  if (algum) {
    if (p.idForma <= 0) {
      aviso(QStringLiteral("Selecione a forma de pagamento!"));
      return;
    }
    QVector<double> gravados;
    QString recusa;
    // A false return brings the reason in recusa and has left nothing in the database; the form
    // stays open with the values it had loaded. Database errors leave by exception instead.
    if (!GravarPagamento(frmmenu().Conexao(), p, gravados, recusa)) {
      aviso(recusa);
      return;
    }
    double gravado = 0;
    for (double w : gravados) gravado += w;
    // Printing comes after the commit, so a printer failure cannot undo the payment. The recorded
    // amounts decide, not the typed ones: a single receivable with 0 in the amount field records 0
    // and prints nothing.
    if (receber::Centavos(gravado) > 0) imprimirRecibo(p, gravados);
  }
  Tag = 1;
  Close();
}

// Records the payments and fills gravados with one amount per line of p. A refusal can come after
// earlier lines were already written by the loop; leaving without commit discards them, and
// gravados is emptied so that it does not report them.
bool TfrmContasReceberFiadoPagamento::GravarPagamento(db::Connection& c, const Pagamento& p, QVector<double>& gravados,
                                                      QString& recusa) {
  gravados.clear();
  QVector<int> ids;
  for (const LinhaPagamento& l : p.linhas) ids << l.id_creceber;
  db::TransactionScope tx(c);
  // The receivables locked in id order (two confirmations over the same ones
  // wait for each other instead of crossing) and read again.
  auto atual = AbrirConsulta(
      c,
      QStringLiteral("select cr.id_creceber, cr.id_situacao, "
                     "  coalesce((select sum(p.valor) from creceber_parcela p "
                     "            where p.id_creceber = cr.id_creceber and p.id_empresa = cr.id_empresa), 0) "
                     "from creceber cr where cr.id_empresa = :emp and cr.id_creceber = any(:ids::integer[]) "
                     "order by cr.id_creceber for update of cr"),
      {Projeto.iEmp, receber::ArrayIds(ids)});
  // Decides where the amount comes from. With several lines, each records its own payment; a
  // single one owing 100.00 records 60.00 when 60.00 was entered and 100.00 when 120.00 was.
  const int n = p.linhas.size();
  double soma = 0;
  for (const LinhaPagamento& l : p.linhas) {
    // With one receivable the payment value is recorded, up to what it owes.
    const double w = receber::Centavos(l.pagamento) <= 0 ? 0.0
                     : n > 1 ? receber::Arredondar2(l.pagamento)
                             : qMin(receber::Arredondar2(p.valorPagamento), receber::Arredondar2(l.total));
    if (receber::Centavos(w) > 0) {
      // Besides being in situation 4, the receivable must still have the installments the screen
      // showed. If another terminal received 20.00 after the load, a jaPago of 30.00 meets 50.00
      // and the line is refused, as its total is out of date. The sum is taken as in carregar, so
      // the two can be compared.
      if (!atual->Locate(QStringLiteral("id_creceber"), l.id_creceber) || atual->Fields(1).AsInteger() != 4 ||
          receber::Centavos(atual->Fields(2).AsFloat()) != receber::Centavos(l.jaPago)) {
        recusa = txt::Format(QStringLiteral("A conta a receber %d foi alterada em outro terminal. "
                                            "Abra o recebimento novamente."),
                             {l.id_creceber});
        gravados.clear();
        return false;  // rolled back: nothing of this confirmation stays
      }
      // The whole value of the account, without deducting what was paid, because it is compared
      // with the sum of the installments: 100.00 + 0 + 5.00 - 10.00 = 95.00.
      const double contaTotal = l.valor + l.acrescimo + l.juros - l.desconto;
      // The installment number is the highest one plus 1, or 1 for the first. The lock held on the
      // receivable keeps another confirmation from arriving at the same number. A bank payment
      // stores a null register.
      ExecutarSQLParametros(
          c,
          QStringLiteral("insert into creceber_parcela (parcela, id_creceber, id_empresa, valor, data, id_situacao, "
                         "  id_usuario, id_caixa, id_forma) "
                         "values ((select coalesce(max(parcela), 0) + 1 from creceber_parcela "
                         "         where id_creceber = :cr and id_empresa = :emp), "
                         "  :cr, :emp, :valor, localtimestamp, 4, :usu, :caixa, :forma)"),
          {l.id_creceber, Projeto.iEmp, w, Projeto.iUsuario, p.caixa ? QVariant(Projeto.iIDCaixa) : QVariant(),
           p.idForma});
      double pago = 0;
      // Read after the insert and inside the same transaction, so the sum already includes w.
      BuscarDecimal(c, pago,
                    QStringLiteral("select coalesce(sum(valor), 0) from creceber_parcela "
                                   "where id_creceber = :cr and id_empresa = :emp and id_situacao = 4"),
                    {l.id_creceber, Projeto.iEmp});
      // With a contaTotal of 95.00, an earlier 30.00 plus 65.00 now reaches it and gives 7. With
      // 40.00 now the sum is 70.00, and the account stays in 4, open to another payment.
      const int situacao = receber::MesmoValorCentavos(pago, contaTotal) ? 7 : 4;
      // valor_pago receives the accumulated sum, not just w, while interest, discount and
      // surcharge are stored as they stood on the screen.
      ExecutarSQLParametros(
          c,
          QStringLiteral("update creceber set id_usuario_pagamento = :usu, descricao = :descricao, valor_pago = :pago, "
                         "  data_pagamento = localtimestamp, id_situacao = :situacao, valor_juros = :juros, "
                         "  valor_total = :total, valor_desconto = :desconto, valor_acrescimo = :acrescimo "
                         "where id_creceber = :cr and id_empresa = :emp"),
          {Projeto.iUsuario, l.descricao, pago, situacao, l.juros, contaTotal, l.desconto, l.acrescimo, l.id_creceber,
           Projeto.iEmp});
      if (p.caixa)
        InserirItemCaixa(c, Projeto.iEmp,
                         {.idCaixa = Projeto.iIDCaixa,
                          .idFormaPgto = p.idForma,
                          .sTipoMovimento = QStringLiteral("E"),
                          .dValor = w,
                          .sObservacao = p.observacao,
                          .sClassificacao = QStringLiteral("C"),
                          .idCReceber = l.id_creceber});
      else  // an entry that raises the bank account's balance
        LancarMovimentoContaCorrenteId(c, Projeto.iEmp, p.idContaCorrente, Projeto.iUsuario, w, QStringLiteral("E"),
                                       p.observacao, app::agora(), 0, l.id_creceber);
      // Done for both origins: the payment also enters the customer's account, whether the money
      // went to the register or to the bank.
      LancarMovimentoContaCliente(c, Projeto.iEmp, l.id_cliente, Projeto.iUsuario, w, QStringLiteral("E"),
                                  QStringLiteral("Pagamento de conta "), app::agora(), QVariant(), false, 0, false,
                                  false);
      soma += w;
    }
    // Lines without a payment add their 0 as well. Skipping them would shift the list against the
    // rows, which imprimirRecibo pairs by index.
    gravados << w;
  }
  // Called once with the sum of the recorded lines, before the commit, so it stands or falls
  // together with the register entries above.
  if (soma > 0 && p.caixa) SomarRecebimentoFiadoCaixa(c, Projeto.iIDCaixa, Projeto.iEmp, soma);
  tx.commit();
  return true;
}

// Expects cdsContas with the rows and order it had when the snapshot was taken. A company or
// customer that is not found leaves its part of the receipt with default values.
void TfrmContasReceberFiadoPagamento::imprimirRecibo(const Pagamento& p, const QVector<double>& gravados) {
  db::Connection& c = frmmenu().Conexao();
  DadosReciboReceber d;
  auto e = AbrirConsulta(c,
                         QStringLiteral("select emp_003, emp_004, cep_004, emp_007, cep_003, emp_013 from empresas "
                                        "where emp_001 = :emp"),
                         {Projeto.iEmp});
  if (!e->IsEmpty())
    d.empresa = {e->Fields(0).AsString(), e->Fields(1).AsString(), e->Fields(2).AsString(),
                 e->Fields(3).AsString(), e->Fields(4).AsString(), e->Fields(5).AsString()};
  // Read from the current row, and before the loop below, which leaves the cursor past the last
  // one.
  const int cliente = cdsContas->FieldByName(QStringLiteral("id_cliente")).AsInteger();
  auto cl = AbrirConsulta(c,
                          QStringLiteral("select cli_002, trim(coalesce(cep_004, '') || ' ' || coalesce(cli_008, '')), "
                                         "cep_003, cidade_desc, cli_012, cli_004 from clientes "
                                         "where cli_001 = :cli and emp_001 = :emp"),
                          {cliente, Projeto.iEmp});
  if (!cl->IsEmpty())
    d.cliente = {cl->Fields(0).AsString(), cl->Fields(1).AsString(), cl->Fields(2).AsString(),
                 cl->Fields(3).AsString(), cl->Fields(4).AsString(), cl->Fields(5).AsString()};
  d.data = app::agora();
  double total = 0;
  db::DataSet& t = *cdsContas;
  int i = 0;
  for (t.First(); !t.Eof(); t.Next(), ++i) {
    // value(i) gives 0 for an index outside the list instead of failing. A row that received
    // nothing is still listed, with 0.
    const double w = gravados.value(i);
    d.linhas.push_back({t.FieldByName(QStringLiteral("documento")).AsString(),
                        t.FieldByName(QStringLiteral("data_vencimento")).AsDate(), w});
    total += w;
  }
  d.formaPagamento = cbFormaPagamento->currentText();
  // The total comes from the recorded amounts, so it can be lower than the amount entered: 120.00
  // against a single receivable owing 100.00 is printed as 100.00.
  d.valorPago = total;
  d.infoSistema = Projeto.sInfoDevSistema2;
  d.versao = VersaoProgramaAtual();
  (void)p;
  ImprimirCaixaReceber(MontarReciboReceber(d), QStringLiteral("Erro ao imprimir o recibo de pagamento"));
}
