/*
 * Loads the chosen payables into an in-memory table, lets the user adjust the rows and settles
 * them together. carregar fills cdsContas; later edits pass through the field events set in the
 * constructor, which validate amounts and let recalcular keep discount, surcharge and paid value
 * consistent. btConfirmarClick compares the amount entered with the sum of the rows, copies the
 * screen into a Pagamento and hands it to GravarPagamento, which uses no widget.
 * cod_conta_corrente carries the bank account from the search to the confirmation, and
 * b_calculando keeps recalcular from re-entering itself. Totals are added and compared in whole
 * cents.
 */
#include "finance/forms/TfrmContasPagarPagamento.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "finance/CalculosReceber.h"
#include "finance/forms/ApoioReceber.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBControls.h"
#include "platform/ui/db/DBGrid.h"
#include "shell/Caixa.h"
#include "shell/ContaCliente.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// Control does not come back from here: the warning is shown and Abort then leaves the caller, so
// code after a call may rely on the condition that was tested. The field events below depend on
// this to stop an assignment.
[[noreturn]] void recusar(const QString& texto) {
  AvisoAtencao(texto);
  ui::Abort();
}
}  // namespace

TfrmContasPagarPagamento::TfrmContasPagarPagamento(QWidget* sender, const QVector<int>& ItensSelecionados,
                                                   int id_usuario_pagamento)
    : TfrmModelo(sender) {
  // Tested before the table, the grid and the queries exist; an empty list ends the construction
  // here and the caller gets no form.
  if (ItensSelecionados.isEmpty()) recusar(QStringLiteral("Nenhum item selecionado!"));
  setObjectName(QStringLiteral("frmContasPagarPagamento"));
  setCaption(QStringLiteral("Contas a Pagar - Pagamento"));
  setTitulo(QStringLiteral("Pagamento de Conta"));
  resize(1000, 680);
  id_usuario_contas_pagar = id_usuario_pagamento;

  cdsContas = std::make_shared<db::MemTable>();
  struct Campo {
    const char* nome;
    db::FieldType tipo;
    const char* titulo;
  };
  // The order is a contract with the select in carregar, which copies columns by position: index 9
  // has to be id_conta and index 11 data_pagamento. A field added or moved here needs the same
  // change in the query and in those indexes.
  const Campo campos[] = {{"id_cpagar", db::FieldType::Integer, "Código"},
                          {"nota", db::FieldType::Integer, "Nota"},
                          {"documento", db::FieldType::String, "Documento"},
                          {"data_vencimento", db::FieldType::Date, "Vencimento"},
                          {"valor", db::FieldType::Float, "Valor"},
                          {"descricao", db::FieldType::String, "Histórico"},
                          {"valor_desconto", db::FieldType::Float, "Desconto"},
                          {"valor_acrescimo", db::FieldType::Float, "Acréscimo"},
                          {"valor_pago", db::FieldType::Float, "Valor Pago"},
                          {"id_conta", db::FieldType::Integer, "Cód. Conta"},
                          {"conta_desc", db::FieldType::String, "Conta"},
                          {"data_pagamento", db::FieldType::DateTime, "Data Pagamento"},
                          {"nome_fornecedor", db::FieldType::String, "Fornecedor"}};
  for (const Campo& c : campos)
    cdsContas->addField(QString::fromUtf8(c.nome), c.tipo, c.tipo == db::FieldType::String ? 150 : 0);
  cdsContas->CreateDataSet();
  for (const Campo& c : campos) {
    db::Field& f = cdsContas->FieldByName(QString::fromUtf8(c.nome));
    f.DisplayLabel = QString::fromUtf8(c.titulo);
    if (c.tipo == db::FieldType::Float) f.DisplayFormat = QStringLiteral("#,##0.00");
  }
  cdsContas->FieldByName(QStringLiteral("data_pagamento")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
  // These three amounts depend on one another, so they share their handlers: OnValidate refuses a
  // bad amount, and OnChange passes the name of the edited field to recalcular, which decides from
  // it what has to be derived.
  for (const char* n : {"valor_desconto", "valor_acrescimo", "valor_pago"}) {
    db::Field& f = cdsContas->FieldByName(QString::fromUtf8(n));
    f.OnValidate = [this](db::Field& campo, const QVariant& novo) {
      const double v = novo.toDouble();
      const double valor = cdsContas->FieldByName(QStringLiteral("valor")).AsFloat();
      const bool desconto = campo.FieldName() == QLatin1String("valor_desconto");
      // Compared in cents, so a float tail does not decide. With valor 100.00 a discount of 100.00
      // is accepted and 100.01 refused; the surcharge and the paid value have no upper limit here,
      // they just may not be negative.
      if (receber::Centavos(v) < 0 || (desconto && receber::Centavos(v) > receber::Centavos(valor)))
        recusar(QStringLiteral("Valor inválido!"));
    };
    f.OnChange = [this](db::Field& campo) { recalcular(campo.FieldName()); };
  }
  // An account is accepted when it is in situation 4, has b_pagar set and belongs to the current
  // company. A null, zero or negative code is refused before the query, and a code the query does
  // not find ends in Abort.
  cdsContas->FieldByName(QStringLiteral("id_conta")).OnValidate = [](db::Field&, const QVariant& novo) {
    if (novo.isNull() || novo.toInt() <= 0) recusar(QStringLiteral("É necessário informar uma conta!"));
    QString desc;
    if (!BuscarTexto(frmmenu().Conexao(), desc,
                     QStringLiteral("select descricao from conta where id_conta = :id and id_situacao = 4 and b_pagar "
                                    "and id_empresa = :emp"),
                     {novo.toInt(), Projeto.iEmp}, QStringLiteral("Conta"), true))
      ui::Abort();
  };
  // Keeps the description beside the code in step with it. This query filters by id alone, because
  // the status and company conditions are tested in OnValidate above.
  cdsContas->FieldByName(QStringLiteral("id_conta")).OnChange = [this](db::Field& f) {
    QString desc;
    BuscarTexto(frmmenu().Conexao(), desc, QStringLiteral("select descricao from conta where id_conta = :id"),
                {f.AsInteger()});
    cdsContas->FieldByName(QStringLiteral("conta_desc")).setAsString(desc);
  };
  dsContas = new dbui::DataSource(cdsContas, this);
  dsContas->setAutoEdit(true);
  grdContas = new dbui::DBGrid(PnlDados);
  grdContas->setObjectName(QStringLiteral("grdContas"));
  grdContas->setDataSource(dsContas);

  edDataPagamento = new dbui::DBEdit(dsContas, QStringLiteral("data_pagamento"), PnlDados);
  edHistorico = new dbui::DBEdit(dsContas, QStringLiteral("descricao"), PnlDados);
  edConta = new dbui::DBEdit(dsContas, QStringLiteral("id_conta"), PnlDados);
  btBuscaConta = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbConta = new dbui::DBText(PnlDados);
  lbConta->setDataSource(dsContas);
  lbConta->setDataField(QStringLiteral("conta_desc"));

  rbContaBancaria = new QRadioButton(QStringLiteral("Conta bancária"), PnlDados);
  rbCaixa = new QRadioButton(QStringLiteral("Caixa"), PnlDados);
  edCodContaCorrente = new QLineEdit(PnlDados);
  edCodContaCorrente->setValidator(SoDigitos(edCodContaCorrente, 11));
  btBuscaContaCorrente = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbContaCorrente = new QLabel(PnlDados);
  auto valor = [this] {
    auto* e = new TCampoValor(PnlDados);
    e->setDecimals(2);
    e->setRange(0.0, 999999999.99);
    return e;
  };
  edValorBanco = valor();
  edValorCaixa = valor();
  cbFormaPagamento = new QComboBox(PnlDados);
  mmObservacao = new QPlainTextEdit(PnlDados);
  mmObservacao->setMaximumHeight(60);
  lbTotais = new QLabel(PnlDados);

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 8, 10, 8);
  g->addWidget(grdContas, 0, 0, 1, 6);
  g->addWidget(lbTotais, 1, 0, 1, 6, Qt::AlignRight);
  ColocarComRotulo(g, edDataPagamento, QStringLiteral("Data Pagamento"), 2, 0);
  ColocarComRotulo(g, edHistorico, QStringLiteral("Histórico"), 2, 2, 4);
  ColocarComRotulo(g, edConta, QStringLiteral("Conta"), 3, 0);
  g->addWidget(btBuscaConta, 3, 1, Qt::AlignBottom);
  g->addWidget(lbConta, 3, 2, 1, 4, Qt::AlignBottom);
  g->addWidget(rbContaBancaria, 4, 0);
  g->addWidget(rbCaixa, 4, 1);
  ColocarComRotulo(g, edCodContaCorrente, QStringLiteral("Conta corrente"), 5, 0);
  g->addWidget(btBuscaContaCorrente, 5, 1, Qt::AlignBottom);
  g->addWidget(lbContaCorrente, 5, 2, 1, 4, Qt::AlignBottom);
  ColocarComRotulo(g, edValorBanco, QStringLiteral("Valor banco"), 6, 0);
  ColocarComRotulo(g, edValorCaixa, QStringLiteral("Valor caixa"), 6, 2);
  ColocarComRotulo(g, cbFormaPagamento, QStringLiteral("Forma de pagamento"), 6, 3);
  ColocarComRotulo(g, mmObservacao, QStringLiteral("Observações"), 7, 0, 6);
  g->setRowStretch(0, 1);
  g->setColumnStretch(5, 1);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btBuscaContaCorrente, &QPushButton::clicked, this,
          [this] { executar([this] { btBuscaContaCorrenteClick(); }); });
  connect(btBuscaConta, &QPushButton::clicked, this, [this] { executar([this] { btBuscaContaClick(); }); });
  connect(rbContaBancaria, &QRadioButton::toggled, this, [this] { rbOrigemClick(); });
  connect(rbCaixa, &QRadioButton::toggled, this, [this] { rbOrigemClick(); });

  // The description is the visible text and the code travels as item data, which pagamentoDaTela
  // reads back. When the query brings no row, the selected index is -1.
  auto formas = AbrirConsulta(frmmenu().Conexao(),
                              QStringLiteral("select for_001, for_002 from formapgto where emp_001 = :emp "
                                             "and sit_001 = 4 order by for_001"),
                              {Projeto.iEmp});
  for (formas->First(); !formas->Eof(); formas->Next())
    cbFormaPagamento->addItem(formas->Fields(1).AsString(), formas->Fields(0).AsInteger());
  cbFormaPagamento->setCurrentIndex(cbFormaPagamento->count() > 0 ? 0 : -1);

  // Has to come after lbTotais and the field events are set up, since loading ends in
  // mostrarTotais, which writes to that label.
  carregar(ItensSelecionados);
  rbContaBancaria->setChecked(true);
  rbOrigemClick();
  // rbOrigemClick has just put the total of the rows in the bank field; zeroing both fields
  // afterwards makes the form open without an amount. The user types it, or switches the origin,
  // which fills the field that becomes active.
  edValorBanco->setValue(0);
  edValorCaixa->setValue(0);
}

TfrmContasPagarPagamento::~TfrmContasPagarPagamento() = default;

// Reads the payables of the current company among the ids, in id order; an id that is not found
// simply yields no row. A payable with no paid value opens settled in full: valor 100.00, discount
// 5.00 and surcharge 2.00 give 97.00 to pay. One that already has a paid value opens with 0.
void TfrmContasPagarPagamento::carregar(const QVector<int>& ids) {
  auto q = AbrirConsulta(
      frmmenu().Conexao(),
      QStringLiteral("select cp.id_cpagar, cp.nota, cp.documento, cp.data_vencimento, cp.valor, cp.descricao, "
                     "  coalesce(cp.valor_desconto, 0), coalesce(cp.valor_acrescimo, 0), "
                     "  case when coalesce(cp.valor_pago, 0) = 0 "
                     "       then cp.valor - coalesce(cp.valor_desconto, 0) + coalesce(cp.valor_acrescimo, 0) "
                     "       else 0 end, "
                     "  cp.id_conta, c.descricao, cp.data_pagamento, f.nome_fantasia "
                     "from cpagar cp left join fornecedor f on f.id_fornecedor = cp.id_fornecedor "
                     "  left join conta c on c.id_conta = cp.id_conta "
                     "where cp.id_empresa = :emp and cp.id_cpagar = any(:ids::integer[]) order by cp.id_cpagar"),
      {Projeto.iEmp, receber::ArrayIds(ids)});
  // Held during the whole load, so that any recalcular raised by the assignments below returns at
  // once instead of rewriting amounts and posting a row that is still being filled. Fim clears the
  // flag on every way out, exceptions included.
  b_calculando = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{b_calculando};
  const QDateTime agora = app::agora();
  for (q->First(); !q->Eof(); q->Next()) {
    cdsContas->Append();
    for (int i = 0; i < q->FieldCount(); ++i) {
      if (i == 9) continue;  // the account without its lookup
      cdsContas->Fields(i).setValue(q->Fields(i).Value());
    }
    cdsContas->Fields(9).setValue(q->Fields(9).Value());
    // A payable without a payment date gets the moment of loading as its default; an existing date
    // is kept.
    if (q->Fields(11).IsNull()) cdsContas->Fields(11).setAsDateTime(agora);
    cdsContas->Post();
  }
  cdsContas->First();
  mostrarTotais();
}

// Restores the rule paid = valor - discount + surcharge after an edit. A new paid value is
// explained by its difference from valor: against 100.00, paying 90.00 sets discount 10.00 and
// surcharge 0, and paying 105.00 sets surcharge 5.00 and discount 0. An edit of the other two
// works the opposite way: discount 10.00 and surcharge 2.00 give 92.00 to pay.
void TfrmContasPagarPagamento::recalcular(const QString& campo) {
  // The assignments below change fields that have this same method behind their OnChange; the flag
  // makes those nested calls return before they undo the edit.
  if (b_calculando) return;
  b_calculando = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{b_calculando};
  db::DataSet& d = *cdsContas;
  const double valor = d.FieldByName(QStringLiteral("valor")).AsFloat();
  if (campo == QLatin1String("valor_pago")) {
    const double dif = receber::Arredondar2(d.FieldByName(QStringLiteral("valor_pago")).AsFloat()) -
                       receber::Arredondar2(valor);
    // Rounded once more because subtracting two rounded doubles can leave a tail: 100.10 - 100.00
    // is slightly less than 0.10.
    const double diff = receber::Arredondar2(dif);
    d.FieldByName(QStringLiteral("valor_desconto")).setAsFloat(diff > 0 ? 0.0 : -diff);
    d.FieldByName(QStringLiteral("valor_acrescimo")).setAsFloat(diff > 0 ? diff : 0.0);
    // Posting takes the row out of edit, a state in which mostrarTotais would return without
    // touching the label.
    d.Post();
  } else {
    d.FieldByName(QStringLiteral("valor_pago"))
        .setAsFloat(receber::Arredondar2(valor - d.FieldByName(QStringLiteral("valor_desconto")).AsFloat() +
                                         d.FieldByName(QStringLiteral("valor_acrescimo")).AsFloat()));
  }
  mostrarTotais();
}

// Adds whole cents, so float error does not build up over many rows, and divides by 100 at the
// end. The const covers the form's members and not the table behind the pointer: a row in edit is
// posted first so that its typed value counts, and the shared cursor is moved and then put back.
double TfrmContasPagarPagamento::TotalValorPago() const {
  long long c = 0;
  auto& d = *cdsContas;
  const int marca = d.RecNo();
  if (d.State() == db::DataSetState::Edit) d.Post();
  for (d.First(); !d.Eof(); d.Next()) c += receber::Centavos(d.FieldByName(QStringLiteral("valor_pago")).AsFloat());
  if (marca > 0) d.setRecNo(marca);
  return static_cast<double>(c) / 100.0;
}

void TfrmContasPagarPagamento::mostrarTotais() {
  long long v = 0, de = 0, ac = 0, pg = 0;
  auto& d = *cdsContas;
  // Walking the rows would disturb one that is being edited or inserted, so the label is refreshed
  // in Browse alone.
  if (d.State() != db::DataSetState::Browse) return;
  const int marca = d.RecNo();
  for (d.First(); !d.Eof(); d.Next()) {
    v += receber::Centavos(d.FieldByName(QStringLiteral("valor")).AsFloat());
    de += receber::Centavos(d.FieldByName(QStringLiteral("valor_desconto")).AsFloat());
    ac += receber::Centavos(d.FieldByName(QStringLiteral("valor_acrescimo")).AsFloat());
    pg += receber::Centavos(d.FieldByName(QStringLiteral("valor_pago")).AsFloat());
  }
  if (marca > 0) d.setRecNo(marca);
  lbTotais->setText(txt::Format(QStringLiteral("Valor: %.2f   Desconto: %.2f   Acréscimo: %.2f   Valor Pago: %.2f"),
                                {v / 100.0, de / 100.0, ac / 100.0, pg / 100.0}));
}

// One origin at a time carries an amount: the field of the other is disabled and zeroed. A switch
// makes both radio buttons emit toggled, so this runs twice; a positive amount already in the
// active field is kept, otherwise the field receives TotalValorPago.
void TfrmContasPagarPagamento::rbOrigemClick() {
  const bool banco = rbContaBancaria->isChecked();
  edValorBanco->setEnabled(banco);
  edCodContaCorrente->setEnabled(banco);
  btBuscaContaCorrente->setEnabled(banco);
  edValorCaixa->setEnabled(!banco);
  cbFormaPagamento->setEnabled(!banco);
  TCampoValor* ativo = banco ? edValorBanco : edValorCaixa;
  (banco ? edValorCaixa : edValorBanco)->setValue(0);
  if (ativo->value() <= 0) ativo->setValue(TotalValorPago());
}

void TfrmContasPagarPagamento::btBuscaContaCorrenteClick() {
  // A result of zero or less counts as no account, and btConfirmarClick refuses it when the origin
  // is the bank.
  cod_conta_corrente = EscolherContaCorrente(this, edCodContaCorrente, lbContaCorrente);
}

void TfrmContasPagarPagamento::ChecarContaCorrente() {
  cod_conta_corrente = ::ChecarContaCorrente(edCodContaCorrente, lbContaCorrente);
}

// Setting the field goes through the events of id_conta, so a picked account is checked like a
// typed one and its description follows. The table has to be in edit for that; without a code or
// without a row there is nothing to set.
void TfrmContasPagarPagamento::btBuscaContaClick() {
  const QVariant codigo = BuscarContaReceber(this);
  if (!codigo.isValid() || cdsContas->IsEmpty()) return;
  if (cdsContas->State() == db::DataSetState::Browse) cdsContas->Edit();
  cdsContas->FieldByName(QStringLiteral("id_conta")).setAsInteger(codigo.toInt());
}

// Copies the screen into plain values, so the writing does not depend on the form. It expects the
// current row to be posted already, which btConfirmarClick sees to, and leaves the cursor on the
// first row.
TfrmContasPagarPagamento::Pagamento TfrmContasPagarPagamento::pagamentoDaTela() {
  Pagamento p;
  auto& d = *cdsContas;
  for (d.First(); !d.Eof(); d.Next())
    p.linhas.push_back({.id_cpagar = d.FieldByName(QStringLiteral("id_cpagar")).AsInteger(),
                        .id_conta = d.FieldByName(QStringLiteral("id_conta")).AsInteger(),
                        .descricao = d.FieldByName(QStringLiteral("descricao")).AsString(),
                        .desconto = d.FieldByName(QStringLiteral("valor_desconto")).AsFloat(),
                        .acrescimo = d.FieldByName(QStringLiteral("valor_acrescimo")).AsFloat(),
                        .valorPago = d.FieldByName(QStringLiteral("valor_pago")).AsFloat(),
                        .dataPagamento = d.FieldByName(QStringLiteral("data_pagamento")).AsDateTime()});
  d.First();
  p.caixa = rbCaixa->isChecked();
  p.idCaixa = Projeto.iIDCaixa;
  p.idFormaPgto = cbFormaPagamento->currentData().toInt();
  p.idContaCorrente = cod_conta_corrente;
  p.idUsuario = id_usuario_contas_pagar;
  p.observacao = mmObservacao->toPlainText();
  return p;
}

// The pending row is posted before the sum is taken, then the origin and the amounts are checked,
// and the question comes last, with No as its default. Tag becomes 1 after GravarPagamento has
// returned, so an exception there leaves the form open and unmarked.
void TfrmContasPagarPagamento::btConfirmarClick() {
  if (cdsContas->State() != db::DataSetState::Browse) cdsContas->Post();
  const long long b = receber::Centavos(TotalValorPago());
  long long a = 0;
  if (rbCaixa->isChecked()) {
    a = receber::Centavos(edValorCaixa->value());
    // iIDCaixa is read after VerificaCaixaAberto has run; without a positive id there is no
    // register to record in, and the form stays open.
    VerificaCaixaAberto();
    if (Projeto.iIDCaixa <= 0) return;
  } else {
    a = receber::Centavos(edValorBanco->value());
    if (cod_conta_corrente <= 0)
      return AvisoAtencao(QStringLiteral("Não foi informada a conta corrente!"), edCodContaCorrente);
  }
  // The match has to be exact to the cent: rows paying 97.00 and 50.50 give 14750, so 147.50 must
  // have been entered.
  if (a != b)
    return AvisoAtencao(
        QStringLiteral("O valor informado para pagamento é diferente do total informado nas contas a pagar!"));
  if (ui::Mensagem(QStringLiteral("Confirma o pagamento das contas?"), kAtencao, ui::Yes | ui::No, ui::Icon::Question,
                   ui::No) != ui::Yes)
    return;
  GravarPagamento(frmmenu().Conexao(), pagamentoDaTela());
  Tag = 1;
  Close();
}

void TfrmContasPagarPagamento::GravarPagamento(db::Connection& c, const Pagamento& p) {
  QVector<int> ids;
  for (const Linha& l : p.linhas) ids << l.id_cpagar;
  db::TransactionScope tx(c);
  // Locking in id order lets two confirmations over overlapping payables wait for each other
  // instead of deadlocking.
  auto atual = AbrirConsulta(c,
                             QStringLiteral("select id_cpagar, id_situacao from cpagar where id_empresa = :emp "
                                            "and id_cpagar = any(:ids::integer[]) order by id_cpagar for update"),
                             {Projeto.iEmp, receber::ArrayIds(ids)});
  for (const Linha& l : p.linhas) {
    // Situation 4 is the one that may be paid, and the update below turns it into 7. Under
    // PostgreSQL's default isolation, a second confirmation that waited for the lock reads the
    // committed 7 and is refused. All payables are tested before the first insert.
    if (!atual->Locate(QStringLiteral("id_cpagar"), l.id_cpagar) || atual->Fields(1).AsInteger() != 4)
      throw std::runtime_error(
          txt::Format(QStringLiteral("A conta a pagar %d já foi paga ou cancelada em outro terminal. "
                                     "Abra o pagamento novamente."),
                      {l.id_cpagar})
              .toStdString());
  }
  for (const Linha& l : p.linhas) {
    const double v = receber::Arredondar2(l.valorPago);
    // These start as null and one origin fills its own: cash sets idCaixa and item, the bank sets
    // idMovimento. The update writes all three columns, so the links of the origin not used are
    // stored as null.
    QVariant idCaixa, item, idMovimento;
    if (p.caixa) {
      item = InserirItemCaixa(c, Projeto.iEmp,
                              {.idCaixa = p.idCaixa, .idFormaPgto = p.idFormaPgto, .sTipoMovimento = QStringLiteral("S"),
                               .dValor = v, .sObservacao = p.observacao, .sClassificacao = QStringLiteral("D"),
                               .idCPagar = l.id_cpagar});
      idCaixa = p.idCaixa;
    } else {
      idMovimento = LancarMovimentoContaCorrenteId(c, Projeto.iEmp, p.idContaCorrente, p.idUsuario, v,
                                                   QStringLiteral("S"), p.observacao, l.dataPagamento, l.id_cpagar, 0);
    }
    // The payment date is cut to midnight, so the default that carregar took from the clock is
    // stored without its time.
    ExecutarSQLParametros(
        c,
        QStringLiteral("update cpagar set id_conta = :conta, descricao = :descricao, valor_desconto = :desconto, "
                       "  valor_acrescimo = :acrescimo, valor_pago = :pago, data_pagamento = :data, id_situacao = 7, "
                       "  id_usuario_pagamento = :usuario, id_caixa = :caixa, itemcaixaitem = :item, "
                       "  id_movimentocc = :movimento "
                       "where id_cpagar = :id and id_empresa = :emp"),
        {l.id_conta, l.descricao, receber::Arredondar2(l.desconto), receber::Arredondar2(l.acrescimo), v,
         QDateTime(l.dataPagamento.date(), QTime(0, 0)), Projeto.iUsuario, idCaixa, item, idMovimento, l.id_cpagar,
         Projeto.iEmp});
  }
  tx.commit();
}

void TfrmContasPagarPagamento::btCancelarClick() {
  Tag = 0;
  Close();
}

// Key is a reference, so the base form handles it first and whatever it leaves there goes on to
// the shared helper, which gets moving the focus and cancelling as its two actions.
void TfrmContasPagarPagamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  TeclasFormularioReceber(Key, [this] { focusNextChild(); }, [this] { btCancelarClick(); });
}
