/*
 * Lists a company's payables under the chosen filters and lets the user add, pay, edit, cancel or
 * reverse them, plus an edit dialog for a single payable. The first form turns its filter widgets
 * into SQL, loads the rows into the in-memory cdsContas, and reads grid, detail labels, total and
 * report from that one table. Actions take the ticked ids, check them against the loaded rows and
 * reload the list afterwards. Cancelling and reversing check again inside a transaction, on locked
 * rows. In situation codes, 4 is open, 7 paid and 2 cancelled.
 */
#include "finance/forms/TfrmControleContasPagar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "finance/CalculosReceber.h"
#include "finance/forms/ApoioReceber.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/Relatorio.h"
#include "reports/Saida.h"
#include "shell/Caixa.h"
#include "shell/ContaCliente.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");
void aviso(const QString& t) { ui::Mensagem(t, kAtencao, ui::Ok, ui::Icon::Warning, ui::Ok); }
// No is the default button, so a stray Enter does not confirm a cancellation or a reversal.
bool perguntaAtencao(const QString& t) {
  return ui::Mensagem(t, kAtencao, ui::Yes | ui::No, ui::Icon::Question, ui::No) == ui::Yes;
}

// The company's payables with their names, the status on the server's date
// (:hoje) and the kind's caption. Each search adds its conditions below.
const QString kListaSql = QStringLiteral(
    "select cp.id_cpagar, cp.descricao, cp.nota, cp.data, cp.data_vencimento, cp.documento, cp.valor, "
    "  coalesce(cp.valor_pago, 0) as valor_pago, cp.id_situacao, cp.data_cancelamento, cp.data_pagamento, "
    "  cp.id_caixa, cp.itemcaixaitem, cp.id_movimentocc, coalesce(cp.tipo_devolucao, false) as tipo_devolucao, "
    "  cp.id_cliente, cp.especie, f.nome_fantasia as nome_fornecedor, c.descricao as conta_desc, "
    "  ui.usu_002 as usuario_insercao, up.usu_002 as usuario_pagamento, uc.usu_002 as usuario_cancelamento, "
    "  case when cp.id_situacao = 7 then 0 "
    "       when cp.id_situacao = 4 and cp.data_vencimento < :hoje then 1 "
    "       when cp.id_situacao = 4 and cp.data_vencimento = :hoje then 2 "
    "       when cp.id_situacao = 2 then 4 else 3 end as cod_status_pag, "
    "  case when cp.id_situacao = 7 then 'PAGO' "
    "       when cp.id_situacao = 4 and cp.data_vencimento < :hoje then 'VENCIDO' "
    "       when cp.id_situacao = 4 and cp.data_vencimento = :hoje then 'VENCE HOJE' "
    "       when cp.id_situacao = 2 then 'CANCELADO' else 'PENDENTE' end as status_pag, "
    "  case cp.especie when 0 then 'Boleto' when 1 then 'Cartao' when 2 then 'Cheque' when 3 then 'Crediario' "
    "       when 4 then 'Debito Conta' when 5 then 'Duplicata' when 6 then 'Nota avulsa' "
    "       when 7 then 'Promissoria' else 'Não informado' end as especie_desc "
    "from cpagar cp "
    "left join fornecedor f on f.id_fornecedor = cp.id_fornecedor and f.id_empresa = cp.id_empresa "
    "left join conta c on c.id_conta = cp.id_conta "
    "left join usuarios ui on ui.usu_001 = cp.id_usuario "
    "left join usuarios up on up.usu_001 = cp.id_usuario_pagamento "
    "left join usuarios uc on uc.usu_001 = cp.id_usuario_cancelamento "
    "where cp.id_empresa = :emp ");

// Indexed by the row chosen in cbTipoData, so both lists must keep the same order: row 1,
// Vencimento, gives cp.data_vencimento. A bound parameter cannot stand for a column name, which is
// why these fixed names are spliced into the SQL text.
const char* const kColunasData[] = {"cp.data", "cp.data_vencimento", "cp.data_pagamento", "cp.data_cancelamento"};

// Shared by the list's supplier filter and the edit dialog. The company is part of the condition,
// so a code that exists only in another company is not found.
const QString kSqlFornecedor =
    QStringLiteral("select nome_fantasia from fornecedor where id_fornecedor = :cod and id_empresa = :emp");
// Used by the edit dialog: an account qualifies only if it is in situation 4, is flagged b_pagar
// and belongs to the company. The list's filter goes through ChecarContaFinanceira instead of this
// query.
const QString kSqlConta = QStringLiteral(
    "select descricao from conta where id_conta = :cod and id_situacao = 4 and b_pagar and id_empresa = :emp");

// Builds the exception without throwing it, so each caller writes the throw itself. It also serves
// when a payable's cash or bank movement can no longer be found.
std::runtime_error alteradaEmOutroTerminal(int id) {
  return std::runtime_error(txt::Format(QStringLiteral("A conta a pagar %d foi alterada em outro terminal. "
                                                       "Filtre a lista novamente."),
                                        {id})
                                .toStdString());
}

// The ticked payables locked in id order and read again; raises unless every
// one is still of the situation `situacao`.
std::unique_ptr<db::Query> travarContas(db::Connection& c, const QVector<int>& ids, int situacao) {
  // The row locks last until the transaction ends, so the caller must already have one open.
  // Locking in id order keeps two terminals that ticked the same payables in different orders from
  // waiting on each other in a circle.
  auto q = AbrirConsulta(c,
                         QStringLiteral("select id_cpagar, id_situacao, coalesce(tipo_devolucao, false) as tipo_devolucao, "
                                        "  coalesce(id_cliente, 0) as id_cliente, coalesce(valor, 0) as valor, "
                                        "  id_caixa, itemcaixaitem, id_movimentocc, documento "
                                        "from cpagar where id_empresa = :emp and id_cpagar = any(:ids::integer[]) "
                                        "order by id_cpagar for update"),
                         {Projeto.iEmp, receber::ArrayIds(ids)});
  // A missing id and a changed situation are treated alike, so one stale row rejects the whole
  // batch. With ids 10, 11, 12 and situation 4, if 11 was paid meanwhile the loop throws for 11
  // before the caller has written anything.
  for (int id : ids)
    if (!q->Locate(QStringLiteral("id_cpagar"), id) || q->FieldByName(QStringLiteral("id_situacao")).AsInteger() != situacao)
      throw alteradaEmOutroTerminal(id);
  // The searches above have moved the cursor, so a caller must go to First or Locate a row before
  // reading fields.
  return q;
}

}  // namespace

TfrmControleContasPagar::TfrmControleContasPagar(QWidget* sender) : TfrmModelo(sender) {
  // Identification comes before any widget is built; a refusal aborts the constructor. The
  // identified user, and not necessarily the one logged in, is later passed on to inclusion,
  // payment, cancellation and reversal.
  int identificado = 0;
  if (!IdentificarUsuario(QStringLiteral("b_acesso_cpagar_creceber"), identificado)) ui::Abort();
  // The supervisor who identified himself is the one recorded.
  id_usuario_contas_pagar = identificado;
  setObjectName(QStringLiteral("frmControleContasPagar"));
  setCaption(QStringLiteral("Contas a Pagar"));
  setTitulo(QStringLiteral("Contas a Pagar"));
  resize(1300, 700);

  rbTodasDatas = new QRadioButton(QStringLiteral("Todas as datas"), PnlDados);
  rbIntervaloDatas = new QRadioButton(QStringLiteral("No intervalo de datas"), PnlDados);
  cbTipoData = new QComboBox(PnlDados);
  // The order is the index into kColunasData, so a new entry needs its column at the same position
  // there.
  cbTipoData->addItems({QStringLiteral("Lançamento"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento"),
                        QStringLiteral("Cancelamento")});
  dtInicial = new QDateEdit(PnlDados);
  dtFinal = new QDateEdit(PnlDados);
  for (QDateEdit* d : {dtInicial, dtFinal}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  cbCampo = new QComboBox(PnlDados);
  // btFiltrarClick goes by position: 0 searches the numeric cp.nota, 1 the document and any other
  // row the description.
  cbCampo->addItems({QStringLiteral("Nota"), QStringLiteral("Documento"), QStringLiteral("Histórico")});
  edTexto = new QLineEdit(PnlDados);
  cbSituacao = new QComboBox(PnlDados);
  // The positions are the case numbers of the switch in btFiltrarClick. Reordering the captions
  // without the cases would filter by the wrong situation.
  cbSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Pendentes"), QStringLiteral("Vencidas"),
                        QStringLiteral("Pagas"), QStringLiteral("Canceladas")});
  edCodFornecedor = new QLineEdit(PnlDados);
  // Nine digits at most keep the code within an int: 999999999 is below the limit of 2147483647.
  edCodFornecedor->setValidator(SoDigitos(edCodFornecedor, 9));
  btBuscaFornecedor = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbFornecedor = new QLabel(PnlDados);
  edCodConta = new QLineEdit(PnlDados);
  edCodConta->setValidator(SoDigitos(edCodConta, 9));
  btBuscaConta = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbConta = new QLabel(PnlDados);
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);

  // The list's structure, read once; each search fills it again.
  cdsContas = ListaMarcavel(kListaSql, {QDate::currentDate(), Projeto.iEmp});
  i_where = kListaSql.count(QLatin1Char('\n')) + 1;
  dsContas = new dbui::DataSource(cdsContas, this);
  cxGrid = new dbui::DBGrid(PnlDados);
  cxGrid->setObjectName(QStringLiteral("cxGrid"));
  cxGrid->setDataSource(dsContas);
  {
    // Column 0 holds the tick and stays editable. The loop below therefore starts at 1 when it
    // makes the other columns read-only.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("selecionado"), QString());
    m->addColumn(QStringLiteral("data_vencimento"), QStringLiteral("Vencimento"));
    m->addColumn(QStringLiteral("nome_fornecedor"), QStringLiteral("Fornecedor"));
    m->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    m->addColumn(QStringLiteral("conta_desc"), QStringLiteral("Conta"));
    m->addColumn(QStringLiteral("documento"), QStringLiteral("N° Doc"));
    m->addColumn(QStringLiteral("especie_desc"), QStringLiteral("Tipo"));
    m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("status_pag"), QStringLiteral("Status"));
    // Only the ticks change in the list.
    for (int i = 1; i < m->ColumnCount(); ++i) m->Columns(i).ReadOnly = true;
    m->columnsChanged();
    cxGrid->setEditable(true);
  }
  // A double click anywhere on a row flips its tick, as an alternative to the tick cell itself.
  cxGrid->OnDblClick = [this] {
    if (!cdsContas->IsEmpty()) MarcarSelecao(!cdsContas->FieldByName(QStringLiteral("selecionado")).AsBoolean());
  };
  // Moving to another row refreshes the payment and cancellation labels, which belong to the
  // current row and not to the ticked ones.
  dsContas->OnDataChange = [this](dbui::DataSource&, db::Field*) { mostrarDetalhe(); };

  lbDataPagamento = new QLabel(PnlDados);
  lbValorPago = new QLabel(PnlDados);
  lbResponsavelPagamento = new QLabel(PnlDados);
  lbDataCancelamento = new QLabel(PnlDados);
  lbResponsavelCancelamento = new QLabel(PnlDados);
  lbTotalGeral = new QLabel(PnlDados);

  auto* filtros = new QGridLayout;
  filtros->addWidget(rbTodasDatas, 0, 0);
  filtros->addWidget(rbIntervaloDatas, 1, 0);
  ColocarComRotulo(filtros, cbTipoData, QStringLiteral("Data"), 0, 1);
  ColocarComRotulo(filtros, dtInicial, QStringLiteral("De"), 0, 2);
  ColocarComRotulo(filtros, dtFinal, QStringLiteral("Até"), 0, 3);
  ColocarComRotulo(filtros, cbCampo, QStringLiteral("Campo"), 0, 4);
  ColocarComRotulo(filtros, edTexto, QStringLiteral("Texto"), 0, 5);
  ColocarComRotulo(filtros, cbSituacao, QStringLiteral("Situação"), 0, 6);
  ColocarComRotulo(filtros, edCodFornecedor, QStringLiteral("Fornecedor"), 2, 1);
  filtros->addWidget(btBuscaFornecedor, 3, 2, Qt::AlignLeft);
  filtros->addWidget(lbFornecedor, 3, 3, 1, 2);
  ColocarComRotulo(filtros, edCodConta, QStringLiteral("Conta"), 2, 5);
  filtros->addWidget(btBuscaConta, 3, 6, Qt::AlignLeft);
  filtros->addWidget(lbConta, 3, 7);
  filtros->addWidget(btFiltrar, 3, 8, Qt::AlignBottom);
  filtros->setColumnStretch(5, 1);

  auto* detalhe = new QVBoxLayout;
  // Adds a caption and its value label one under the other, so the order of the calls below is the
  // order on screen.
  const auto par = [detalhe, this](const QString& rotulo, QLabel* valor) {
    detalhe->addWidget(new QLabel(rotulo, PnlDados));
    detalhe->addWidget(valor);
  };
  par(QStringLiteral("Data Pagamento:"), lbDataPagamento);
  par(QStringLiteral("Valor Pago:"), lbValorPago);
  par(QStringLiteral("Responsável:"), lbResponsavelPagamento);
  par(QStringLiteral("Data Cancelamento:"), lbDataCancelamento);
  par(QStringLiteral("Responsável:"), lbResponsavelCancelamento);
  detalhe->addStretch(1);
  par(QStringLiteral("Total Geral:"), lbTotalGeral);
  auto* meio = new QHBoxLayout;
  meio->addWidget(cxGrid, 1);
  meio->addLayout(detalhe);
  auto* v = new QVBoxLayout(PnlDados);
  v->addLayout(filtros);
  v->addLayout(meio, 1);

  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { btSairClick(); });
  btIncluir = adicionarBotao(QStringLiteral("Incluir"), [this] { btIncluirClick(); });
  btAlterar = adicionarBotao(QStringLiteral("Alterar"), [this] { btAlterarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btPagamento = adicionarBotao(QStringLiteral("Pagamento"), [this] { btPagamentoClick(); });
  btEstorno = adicionarBotao(QStringLiteral("Estorno"), [this] { btEstornoClick(); });
  btRelatorio = adicionarBotao(QStringLiteral("Relatório"), [this] { btRelatorioClick(); });
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });
  connect(btBuscaFornecedor, &QPushButton::clicked, this, [this] { executar([this] { btBuscaFornecedorClick(); }); });
  connect(btBuscaConta, &QPushButton::clicked, this, [this] { executar([this] { btBuscaContaClick(); }); });
  // The two radio buttons share a parent and exclude each other, so turning either one on toggles
  // this one. A single connection covers both directions.
  connect(rbTodasDatas, &QRadioButton::toggled, this, [this] { rbDatasClick(); });
  connect(edCodFornecedor, &QLineEdit::editingFinished, this, [this] { executar([this] { ChecarFornecedor(); }); });
  connect(edCodConta, &QLineEdit::editingFinished, this, [this] { executar([this] { ChecarConta(); }); });

  // The initial filter: this month to today, every date, by invoice, all situations.
  const QDate hoje = app::agora().date();
  // The dates are filled in even though the filter starts on all dates, so switching to the
  // interval offers the first of this month up to today.
  dtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFinal->setDate(hoje);
  rbTodasDatas->setChecked(true);
  rbDatasClick();
}

TfrmControleContasPagar::~TfrmControleContasPagar() = default;

// The list is filled as soon as the form appears, but the total that the search has just written
// is wiped again. It stays blank until the list is next filtered, by the button or after an
// action. The order matters: clearing first would leave the total showing.
void TfrmControleContasPagar::FormShow() {
  TfrmModelo::FormShow();
  btFiltrarClick();
  lbTotalGeral->clear();
}

void TfrmControleContasPagar::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  TeclasFormularioReceber(Key, [this] { focusNextChild(); }, [this] { Close(); });
}

// F2 in a code field opens the matching search. Zeroing Key marks the keystroke as used, and in
// other controls F2 passes through untouched.
void TfrmControleContasPagar::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::ControlKeyDown(control, Key, Shift);
  if (Key != Qt::Key_F2) return;
  if (control == edCodFornecedor) {
    Key = 0;
    btBuscaFornecedorClick();
  } else if (control == edCodConta) {
    Key = 0;
    btBuscaContaClick();
  }
}

// The date type and both dates can be edited only while the interval option is on, matching
// btFiltrarClick, which ignores them otherwise.
void TfrmControleContasPagar::rbDatasClick() {
  const bool intervalo = rbIntervaloDatas->isChecked();
  cbTipoData->setEnabled(intervalo);
  dtInicial->setEnabled(intervalo);
  dtFinal->setEnabled(intervalo);
}

// Rebuilds the query from the filter widgets and reloads cdsContas. Each parameter name takes one
// value, in the order the names first appear in the SQL: :hoje occurs several times but has a
// single entry, ahead of :emp. A new condition must therefore append its text and its value at the
// same point, or the later values shift to the wrong names.
void TfrmControleContasPagar::btFiltrarClick() {
  db::Connection& c = frmmenu().Conexao();
  const QDateTime agora = AgoraServidor(c);
  QString sql = kListaSql;
  QVariantList valores{agora.date(), Projeto.iEmp};
  if (rbIntervaloDatas->isChecked()) {
    // The end date's whole day, and not the day after it.
    sql += QStringLiteral(" and %1 >= :inicio and %1 < :fim")
               .arg(QString::fromLatin1(kColunasData[qBound(0, cbTipoData->currentIndex(), 3)]));
    // With the interval from 01/03 to 31/03 the bounds are 01/03 00:00 and 01/04 00:00. A row
    // stamped 31/03 23:59 is included and one at 01/04 00:00 is not.
    valores << QDateTime(dtInicial->date(), QTime(0, 0)) << QDateTime(dtFinal->date().addDays(1), QTime(0, 0));
  }
  const QString texto = edTexto->text().trimmed();
  if (!texto.isEmpty()) {
    if (cbCampo->currentIndex() == 0) {
      // Text that is not a whole number, or is too large for an int, searches for invoice 0
      // instead of raising an error on the numeric column.
      bool ok = false;
      const int nota = texto.toInt(&ok);
      sql += QStringLiteral(" and cp.nota = :nota");
      valores << (ok ? nota : 0);
    } else {
      // The percent signs on both sides match the text anywhere in the column. EscaparLike handles
      // the typed text before they are added, so these two stay wildcards.
      sql += cbCampo->currentIndex() == 1 ? QStringLiteral(" and cp.documento like :texto")
                                          : QStringLiteral(" and cp.descricao like :texto");
      valores << QStringLiteral("%") + EscaparLike(texto) + QStringLiteral("%");
    }
  }
  // Row 0 and an empty selection fall to the default, which admits situations 2, 4 and 7 and
  // leaves out rows in any other.
  switch (cbSituacao->currentIndex()) {
    case 1: sql += QStringLiteral(" and cp.id_situacao = 4"); break;
    case 2:
      // The comparison is with the current moment, not the date, so a payable due today at 00:00
      // appears here from midnight on. Its status column still reads VENCE HOJE, because VENCIDO
      // there needs a due date before today.
      sql += QStringLiteral(" and cp.id_situacao = 4 and cp.data_vencimento <= :agora");
      valores << agora;
      break;
    case 3: sql += QStringLiteral(" and cp.id_situacao = 7"); break;
    case 4: sql += QStringLiteral(" and cp.id_situacao = 2"); break;
    default: sql += QStringLiteral(" and cp.id_situacao in (2, 4, 7)"); break;
  }
  // The code comes from the last ChecarFornecedor, not from the text of the field, and zero means
  // no supplier filter. cod_conta works the same way below.
  if (cod_fornecedor > 0) {
    sql += QStringLiteral(" and cp.id_fornecedor = :fornecedor");
    valores << cod_fornecedor;
  }
  if (cod_conta > 0) {
    sql += QStringLiteral(" and cp.id_conta = :conta");
    valores << cod_conta;
  }
  // The id breaks ties between equal due dates, so repeated searches return the rows in a stable
  // order.
  sql += QStringLiteral(" order by cp.data_vencimento, cp.id_cpagar");
  // The existing table is refilled and not replaced, because the data source and the grid are
  // bound to that object.
  CarregarListaMarcavel(*AbrirConsulta(c, sql, valores), *cdsContas);
  // The total adds the face value of every listed row, whether ticked or not, including paid and
  // cancelled ones. Amounts actually paid are not used.
  lbTotalGeral->setText(txt::Format(QStringLiteral("R$ %.2f"), {cdsContas->Sum(QStringLiteral("valor"))}));
  // Called directly so that the labels also match the new result when the search returns no rows.
  mostrarDetalhe();
}

// Shows the current row's payment and cancellation data, or clears the five labels when the list
// is empty, so nothing from the previous search lingers.
void TfrmControleContasPagar::mostrarDetalhe() {
  if (cdsContas->IsEmpty()) {
    for (QLabel* l : {lbDataPagamento, lbValorPago, lbResponsavelPagamento, lbDataCancelamento, lbResponsavelCancelamento})
      l->clear();
    return;
  }
  // A null date gives an empty text. An unpaid payable thus shows no payment date, while its paid
  // value reads R$ 0.00, since the query turns a null valor_pago into 0.
  const auto data = [this](const char* campo) {
    const db::Field& f = cdsContas->FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QString() : f.AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  };
  lbDataPagamento->setText(data("data_pagamento"));
  lbValorPago->setText(txt::Format(QStringLiteral("R$ %.2f"), {cdsContas->FieldByName(QStringLiteral("valor_pago")).AsFloat()}));
  lbResponsavelPagamento->setText(cdsContas->FieldByName(QStringLiteral("usuario_pagamento")).AsString());
  lbDataCancelamento->setText(data("data_cancelamento"));
  lbResponsavelCancelamento->setText(cdsContas->FieldByName(QStringLiteral("usuario_cancelamento")).AsString());
}

// An invalid result means nothing was picked and leaves the filter as it was. The explicit check
// is needed because setText does not emit editingFinished, so cod_fornecedor and the name would
// otherwise keep their old values.
void TfrmControleContasPagar::btBuscaFornecedorClick() {
  const QVariant codigo = BuscarFornecedorPagar(this);
  if (!codigo.isValid()) return;
  edCodFornecedor->setText(codigo.toString());
  ChecarFornecedor();
}

void TfrmControleContasPagar::btBuscaContaClick() {
  const QVariant codigo = BuscarContaReceber(this);
  if (!codigo.isValid()) return;
  edCodConta->setText(codigo.toString());
  ChecarConta();
}

// An emptied field switches the supplier filter off by zeroing cod_fornecedor. Otherwise the
// result of the lookup becomes the filter for the next search; the list itself is not reloaded
// here.
void TfrmControleContasPagar::ChecarFornecedor() {
  if (edCodFornecedor->text().trimmed().isEmpty()) {
    cod_fornecedor = 0;
    lbFornecedor->clear();
    return;
  }
  cod_fornecedor = ChecarCodigo(edCodFornecedor, lbFornecedor, kSqlFornecedor, QStringLiteral("Fornecedor"));
}

// Works as the supplier check does, with cod_conta at zero when the field is empty.
void TfrmControleContasPagar::ChecarConta() {
  if (edCodConta->text().trimmed().isEmpty()) {
    cod_conta = 0;
    lbConta->clear();
    return;
  }
  cod_conta = ChecarContaFinanceira(edCodConta, lbConta);
}

// Writes the tick into the in-memory row only. The list is not tied to the database, so nothing is
// saved there.
void TfrmControleContasPagar::MarcarSelecao(bool marcado) {
  if (cdsContas->IsEmpty()) return;
  cdsContas->Edit();
  cdsContas->FieldByName(QStringLiteral("selecionado")).setAsBoolean(marcado);
  cdsContas->Post();
}

QVector<int> TfrmControleContasPagar::RegistrosSelecionados() const {
  return IdsMarcados(*cdsContas, QStringLiteral("id_cpagar"));
}

// Looks at the rows as last loaded, which spares a query but may be out of date. For cancelling
// and reversing, travarContas repeats the check on the locked rows.
bool TfrmControleContasPagar::ContemStatus(const QVector<int>& Registros, int id_status) const {
  return AlgumaLinha(*cdsContas, QStringLiteral("id_cpagar"), Registros, [id_status](db::MemTable& t) {
    return t.FieldByName(QStringLiteral("id_situacao")).AsInteger() == id_status;
  });
}

// The list is reloaded once the dialog closes, whatever its outcome.
void TfrmControleContasPagar::btIncluirClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmContasPagarInclusao"), this, {id_usuario_contas_pagar});
  ExibirModal(*f);
  btFiltrarClick();
}

// Refuses a selection with a paid or cancelled row, then hands the rest to the payment dialog,
// which does the actual work.
void TfrmControleContasPagar::btPagamentoClick() {
  const QVector<int> ids = RegistrosSelecionados();
  if (ContemPago(ids))
    return aviso(QStringLiteral("Não é possivel efetuar o pagamento pois uma conta já paga foi selecionada!"));
  if (ContemCancelado(ids))
    return aviso(QStringLiteral("Não é possivel efetuar o pagamento pois uma conta cancelada foi selecionada!"));
  if (ids.isEmpty()) return aviso(QStringLiteral("Nenhum item selecionado!"));
  // The ids travel as one nested list, so the dialog receives two arguments however many payables
  // are ticked.
  QVariantList lista;
  for (int id : ids) lista << id;
  auto f = CriarFormulario(QStringLiteral("TfrmContasPagarPagamento"), this, {lista, id_usuario_contas_pagar});
  ExibirModal(*f);
  btFiltrarClick();
}

// The edit dialog opens a single id, so none or several ticks are refused. After the size test
// ids.first() is certain to exist.
void TfrmControleContasPagar::btAlterarClick() {
  const QVector<int> ids = RegistrosSelecionados();
  if (ids.size() != 1) return aviso(QStringLiteral("É necessário selecionar apenas um registro para editar!"));
  if (ContemPago(ids)) return aviso(QStringLiteral("Não é possivel editar conta paga!"));
  if (ContemCancelado(ids)) return aviso(QStringLiteral("Não é possivel editar uma conta cancelada!"));
  auto f = CriarFormulario(QStringLiteral("TfrmControleContasPagarEditar"), this, {ids.first()});
  ExibirModal(*f);
  btFiltrarClick();
}

// The checks here only give an early, clear message. Cancelar enforces the open situation itself,
// under lock.
void TfrmControleContasPagar::btCancelarClick() {
  const QVector<int> ids = RegistrosSelecionados();
  if (ContemPago(ids))
    return aviso(QStringLiteral("Não é possivel excluir a(s) conta(s) pois uma conta paga foi selecionada!"));
  if (ContemCancelado(ids))
    return aviso(QStringLiteral("Não é possivel excluir a(s) conta(s) pois uma conta já cancelada foi selecionada!"));
  if (ids.isEmpty()) return aviso(QStringLiteral("Nenhum item selecionado!"));
  if (!perguntaAtencao(QStringLiteral("Confirma o cancelamento da(s) conta(s) selecionada(s)?"))) return;
  Cancelar(frmmenu().Conexao(), ids, id_usuario_contas_pagar);
  btFiltrarClick();
}

// Cancels open payables as one unit: lock and verify, adjust the customers' return balances, then
// mark the rows. Any exception leaves before the commit, so the balances and the situations change
// together or not at all.
void TfrmControleContasPagar::Cancelar(db::Connection& c, const QVector<int>& ids, int idUsuario) {
  db::TransactionScope tx(c);
  auto q = travarContas(c, ids, 4);
  // First is required because the checks in travarContas left the cursor on the last id they
  // looked up.
  for (q->First(); !q->Eof(); q->Next()) {
    const int cliente = q->FieldByName(QStringLiteral("id_cliente")).AsInteger();
    // A payable that came from a return is taken back out of the customer's balance: one of 50.00
    // posts -50.00. A null customer was read as 0, and such rows are skipped.
    if (q->FieldByName(QStringLiteral("tipo_devolucao")).AsBoolean() && cliente > 0)
      CreditarSaldoDevolucao(c, cliente, -q->FieldByName(QStringLiteral("valor")).AsFloat());
  }
  // The lock has already established situation 4; the test against 7 is a second barrier that
  // keeps a paid row from being overwritten. The cancellation time comes from the server, so the
  // clocks of different terminals do not matter.
  ExecutarSQLParametros(c,
                        QStringLiteral("update cpagar set id_situacao = 2, data_cancelamento = :agora, "
                                       "  id_usuario_cancelamento = :usuario "
                                       "where id_empresa = :emp and id_cpagar = any(:ids::integer[]) and id_situacao <> 7"),
                        {AgoraServidor(c), idUsuario, Projeto.iEmp, receber::ArrayIds(ids)});
  tx.commit();
}

// Accepts only paid payables and confirms before reversing. The checks read the loaded list;
// Estornar requires situation 7 again on the locked rows.
void TfrmControleContasPagar::btEstornoClick() {
  const QVector<int> ids = RegistrosSelecionados();
  if (ContemNaoPago(ids))
    return aviso(QStringLiteral("Não é possivel estornar a(s) conta(s) pois uma conta não paga foi selecionada!"));
  if (ContemCancelado(ids))
    return aviso(QStringLiteral("Não é possivel estornar a(s) conta(s) pois uma conta cancelada foi selecionada!"));
  if (ids.isEmpty()) return aviso(QStringLiteral("Nenhum item selecionado!"));
  // An iIDCaixa of zero means no cash session is open. That blocks the reversal as soon as one
  // ticked payable was paid through a cash session, while a selection paid entirely through bank
  // accounts can go ahead.
  if (Projeto.iIDCaixa == 0 &&
      AlgumaLinha(*cdsContas, QStringLiteral("id_cpagar"), ids,
                  [](db::MemTable& t) { return !t.FieldByName(QStringLiteral("id_caixa")).IsNull(); }))
    return aviso(QStringLiteral("Não é possivel estornar a(s) conta(s) pois o método de pagamento selecionado de uma "
                                  "das conta foi CAIXA e não existe caixa aberto para receber o estorno!"));
  if (!perguntaAtencao(QStringLiteral("Confirma o estono da(s) conta(s) selecionada(s)?"))) return;
  Estornar(frmmenu().Conexao(), ids, id_usuario_contas_pagar, Projeto.iIDCaixa);
  aviso(QStringLiteral("Conta(s) estornada(s) com sucesso!"));
  btFiltrarClick();
}

// Undoes payments and reopens the payables in a single transaction, so a failure on one undoes the
// batch. The row tells where the money came from: a filled id_caixa leads to the cash session, and
// a bank movement counts only when id_caixa is null. If any row was paid in cash, idCaixaAtual
// must be an open session.
void TfrmControleContasPagar::Estornar(db::Connection& c, const QVector<int>& ids, int idUsuario, int idCaixaAtual) {
  db::TransactionScope tx(c);
  auto q = travarContas(c, ids, 7);
  const QDateTime agora = AgoraServidor(c);
  for (int id : ids) {
    // The result needs no test, since travarContas has already found every id. The field
    // references below follow the cursor, so they are taken again for each payable.
    q->Locate(QStringLiteral("id_cpagar"), id);
    const QString observacao =
        QStringLiteral("Estorno de conta a pagar ") + q->FieldByName(QStringLiteral("documento")).AsString();
    const db::Field& caixa = q->FieldByName(QStringLiteral("id_caixa"));
    const db::Field& movimento = q->FieldByName(QStringLiteral("id_movimentocc"));
    if (caixa.IsNull() && !movimento.IsNull()) {
      // Account and amount come from the original movement, not from the payable, whose face value
      // may differ from what was paid.
      auto m = AbrirConsulta(c,
                             QStringLiteral("select id_contacorrente, valor from movimentocontacorrente "
                                            "where id_movimento = :mov and id_empresa = :emp"),
                             {movimento.AsInteger(), Projeto.iEmp});
      if (m->IsEmpty()) throw alteradaEmOutroTerminal(id);
      // Posts an opposite movement of type E to the same account and leaves the original in place,
      // so the statement shows both.
      LancarMovimentoContaCorrente(c, Projeto.iEmp, m->Fields(0).AsInteger(), idUsuario, m->Fields(1).AsFloat(),
                                   QStringLiteral("E"), observacao, agora, id, 0);
      // Returns the payable to situation 4 and clears its payment, discount and surcharge, along
      // with the link to the movement. The due date is untouched, so a payable due last week shows
      // as VENCIDO again at once.
      ExecutarSQLParametros(c,
                            QStringLiteral("update cpagar set id_movimentocc = null, data_pagamento = null, "
                                           "  id_usuario_pagamento = null, id_situacao = 4, valor_pago = 0, "
                                           "  valor_desconto = 0, valor_acrescimo = 0 "
                                           "where id_cpagar = :id and id_empresa = :emp"),
                            {id, Projeto.iEmp});
    } else if (!caixa.IsNull()) {
      const int sessao = caixa.AsInteger();
      const int item = q->FieldByName(QStringLiteral("itemcaixaitem")).AsInteger();
      // A payment made in the session that is still current is reversed there directly. If that
      // session turns out to be closed, the exception drops the whole batch.
      if (sessao == idCaixaAtual) {
        if (!EstornarMovimentoCaixa(c, sessao, item, Projeto.iEmp)) throw CaixaFechadoErro(sessao);
      } else {
        // The payment belongs to another session, whose entry is only read. Paid in session 12 and
        // reversed in session 15, the money comes back as a new entry in 15.
        auto m = AbrirConsulta(c,
                               QStringLiteral("select id_formapgto, valor, id_venda, id_encerravenda, item_encerravenda, "
                                              "  coalesce(antecipado, false) from caixaitem "
                                              "where id_caixa = :caixa and item = :item and id_empresa = :emp"),
                               {sessao, item, Projeto.iEmp});
        if (m->IsEmpty()) throw alteradaEmOutroTerminal(id);
        // The values are picked by position, so the select above and these indexes must change
        // together: Fields(1) is the amount and Fields(5) the advance flag. Copying the payment
        // form and the sale references keeps the new entry comparable with the one it offsets.
        InserirItemCaixa(c, Projeto.iEmp,
                         {.idCaixa = idCaixaAtual,
                          .idFormaPgto = m->Fields(0).AsInteger(),
                          .sTipoMovimento = QStringLiteral("E"),
                          .dValor = m->Fields(1).AsFloat(),
                          .sObservacao = observacao,
                          .idVenda = m->Fields(2).AsInteger(),
                          .idEncerraVenda = m->Fields(3).AsInteger(),
                          .iItemEncerraVenda = m->Fields(4).AsInteger(),
                          .bAntecipado = m->Fields(5).AsBoolean(),
                          .sClassificacao = QStringLiteral("C"),
                          .idCPagar = id});
      }
      // Both cash routes end here. It differs from the bank update in clearing the session and its
      // item instead of the movement; without that the payable would still point to a payment that
      // was undone.
      ExecutarSQLParametros(c,
                            QStringLiteral("update cpagar set id_caixa = null, itemcaixaitem = null, data_pagamento = null, "
                                           "  id_usuario_pagamento = null, id_situacao = 4, valor_pago = 0, "
                                           "  valor_desconto = 0, valor_acrescimo = 0 "
                                           "where id_cpagar = :id and id_empresa = :emp"),
                            {id, Projeto.iEmp});
    }
  }
  tx.commit();
}

QString TfrmControleContasPagar::LinhaFiltro() const {
  if (!rbIntervaloDatas->isChecked())
    return QStringLiteral("Situação: %1 | Período de %2: TODOS").arg(cbSituacao->currentText(), cbTipoData->currentText());
  return QStringLiteral("Situação: %1 | Período de %2: %3 a %4")
      .arg(cbSituacao->currentText(), cbTipoData->currentText(),
           dtInicial->date().toString(QStringLiteral("dd/MM/yyyy")), dtFinal->date().toString(QStringLiteral("dd/MM/yyyy")));
}

// Builds the report from the rows already loaded, without a new query, so it prints the same rows
// as the grid whether or not they are ticked.
rel::Relatorio TfrmControleContasPagar::RelatorioLista() const {
  rel::Relatorio r(QStringLiteral("RELATÓRIO DE CONTAS A PAGAR"));
  r.cabecalho << Projeto.sEmp << LinhaFiltro();
  r.rodape = app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  r.paginacao = QStringLiteral("Página %1 / %2");
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.rotuloTotal = QStringLiteral("TOTAL");
  // The second text of each column names a field of cdsContas, so renaming an alias in kListaSql
  // must be followed here.
  t.colunas = {{QStringLiteral("VENCIMENTO"), QStringLiteral("data_vencimento"), 1.2, rel::Formato::Data},
               {QStringLiteral("NOTA"), QStringLiteral("nota"), 0.8, rel::Formato::Inteiro},
               {QStringLiteral("VALOR"), QStringLiteral("valor"), 1.1, rel::Formato::Moeda, true},
               {QStringLiteral("DOC."), QStringLiteral("documento"), 1.1},
               {QStringLiteral("EMISSAO"), QStringLiteral("data"), 1.2, rel::Formato::Data},
               {QStringLiteral("FORNECEDOR"), QStringLiteral("nome_fornecedor"), 2.6},
               {QStringLiteral("VL. PAGO"), QStringLiteral("valor_pago"), 1.1, rel::Formato::Moeda, true},
               {QStringLiteral("PAGAMENTO"), QStringLiteral("data_pagamento"), 1.2, rel::Formato::Data}};
  db::MemTable& d = *cdsContas;
  // Loading the table may move the cursor that the grid shares, so the current row is remembered
  // and restored. The test above zero covers a table with no current row.
  const int atual = d.RecNo();
  t.carregar(d);
  if (atual > 0) d.setRecNo(atual);
  return r;
}

void TfrmControleContasPagar::btRelatorioClick() {
  if (cdsContas->IsEmpty()) return aviso(QStringLiteral("Sem dados para exibir no relatório!"));
  rel::VisualizarRelatorio(RelatorioLista(), this);
}

void TfrmControleContasPagar::btSairClick() { Close(); }

// ----- the edit dialog

TfrmControleContasPagarEditar::TfrmControleContasPagarEditar(QWidget* owner, int id_cpagar)
    : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Editar Conta a Pagar"));
  setTitulo(QStringLiteral("Contas a Pagar - Editar"));
  // The statements are set before Create, which needs them to open the record. The selected
  // columns are the same ones the update writes, so a field added to one belongs in the other too.
  qrCadastro->SQL.setText(QStringLiteral(
      "select id_cpagar, id_empresa, data, id_fornecedor, id_conta, nota, descricao, valor, data_vencimento, "
      "  documento, id_situacao, especie from cpagar where id_cpagar = :id_cpagar and id_empresa = :id_empresa"));
  qrCadastro->ModifySQL = (QStringLiteral(
      "update cpagar set id_cpagar = :id_cpagar, id_empresa = :id_empresa, data = :data, id_fornecedor = :id_fornecedor, "
      "  id_conta = :id_conta, nota = :nota, descricao = :descricao, valor = :valor, "
      "  data_vencimento = :data_vencimento, documento = :documento, id_situacao = :id_situacao, especie = :especie "
      "where id_cpagar = :OLD_id_cpagar and id_empresa = :OLD_id_empresa"));
  DefinirCampo(QStringLiteral("data"), QStringLiteral("Data de Lançamento"), true);
  DefinirCampo(QStringLiteral("nota"), QStringLiteral("Nota"));
  DefinirCampo(QStringLiteral("descricao"), QStringLiteral("Histórico"));
  DefinirCampo(QStringLiteral("data_vencimento"), QStringLiteral("Data de Vencimento"), true);
  DefinirCampo(QStringLiteral("documento"), QStringLiteral("Documento"));
  DefinirCampo(QStringLiteral("valor"), QStringLiteral("Valor"), true, QStringLiteral("0.00"));
  DefinirCampo(QStringLiteral("id_fornecedor"), QStringLiteral("Fornecedor"));
  DefinirCampo(QStringLiteral("id_conta"), QStringLiteral("Conta"));
  DefinirCampo(QStringLiteral("especie"), QStringLiteral("Espécie"));

  edData = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Data de Lançamento"), QStringLiteral("data"), 0, 0);
  edNota = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Nota"), QStringLiteral("nota"), 0, 1);
  edDocumento = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Documento"), QStringLiteral("documento"), 0, 2);
  edHistorico = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Histórico"), QStringLiteral("descricao"), 2, 0, 3);
  edDataVencimento =
      AdicionarCampo<dbui::DBEdit>(QStringLiteral("Data de Vencimento"), QStringLiteral("data_vencimento"), 4, 0);
  edValor = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor"), QStringLiteral("valor"), 4, 1);
  cbEspecie = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Espécie"), QStringLiteral("especie"), 4, 2);
  // The stored codes 0 to 7 pair with the captions by position, and the especie case in kListaSql
  // translates the same codes. A new kind has to be added in both places.
  cbEspecie->setItems(TiposDocumento(), {0, 1, 2, 3, 4, 5, 6, 7});
  edFornecedor = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Fornecedor"), QStringLiteral("id_fornecedor"), 6, 0);
  btBuscaFornecedor = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbFornecedor = new QLabel(PnlDados);
  // Fields are placed two rows apart because the caption takes a row of its own. The editor added
  // at row 6 sits in row 7, and so do its button and name label.
  gradeDados->addWidget(btBuscaFornecedor, 7, 1, Qt::AlignLeft);
  gradeDados->addWidget(lbFornecedor, 7, 2);
  edConta = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Conta"), QStringLiteral("id_conta"), 8, 0);
  btBuscaConta = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbConta = new QLabel(PnlDados);
  gradeDados->addWidget(btBuscaConta, 9, 1, Qt::AlignLeft);
  gradeDados->addWidget(lbConta, 9, 2);
  connect(btBuscaFornecedor, &QPushButton::clicked, this, [this] { executar([this] { btBuscaFornecedorClick(); }); });
  connect(btBuscaConta, &QPushButton::clicked, this, [this] { executar([this] { btBuscaContaClick(); }); });

  // Create comes after the fields and controls are in place. An empty result, such as an id from
  // another company, ends in a message and an abort, so the dialog does not open without a record.
  Create(QStringLiteral("id_cpagar"), QStringLiteral("id_situacao"), id_cpagar, false, false, false);
  if (qrCadastro->IsEmpty()) {
    aviso(QStringLiteral("Conta a pagar não encontrada!"));
    ui::Abort();
  }
  // Silent checks fill in the names beside the stored codes without bothering the user about old
  // data, and the record then goes straight into edit mode.
  ChecarFornecedor(false);
  ChecarConta(false);
  qrCadastro->Edit();
}

// Validates the supplier in the record and shows its name; the parameter decides whether a failure
// is reported or silent. The label is cleared first, so a rejected code does not keep the previous
// supplier's name beside it. Null, zero and negative codes fail without a query.
bool TfrmControleContasPagarEditar::ChecarFornecedor(bool mensagem) {
  const db::Field& f = qrCadastro->FieldByName(QStringLiteral("id_fornecedor"));
  lbFornecedor->clear();
  if (f.IsNull() || f.AsInteger() <= 0) {
    if (mensagem) AvisoAtencao(QStringLiteral("É necessário informar um fornecedor!"), edFornecedor);
    return false;
  }
  QString nome;
  if (!BuscarTexto(frmmenu().Conexao(), nome, kSqlFornecedor, {f.AsInteger(), Projeto.iEmp},
                   QStringLiteral("Fornecedor"), mensagem))
    return false;
  lbFornecedor->setText(nome);
  return true;
}

// Same scheme as for the supplier, but kSqlConta also rejects an account that exists and is not in
// situation 4 or not meant for payables.
bool TfrmControleContasPagarEditar::ChecarConta(bool mensagem) {
  const db::Field& f = qrCadastro->FieldByName(QStringLiteral("id_conta"));
  lbConta->clear();
  if (f.IsNull() || f.AsInteger() <= 0) {
    if (mensagem) AvisoAtencao(QStringLiteral("É necessário informar uma conta!"), edConta);
    return false;
  }
  QString nome;
  if (!BuscarTexto(frmmenu().Conexao(), nome, kSqlConta, {f.AsInteger(), Projeto.iEmp}, QStringLiteral("Conta"),
                   mensagem))
    return false;
  lbConta->setText(nome);
  return true;
}

// A field can be written only in edit mode, hence the test before assigning. The assignment
// already triggers the silent check through OnChange; the second call repeats it with messages on.
void TfrmControleContasPagarEditar::btBuscaFornecedorClick() {
  const QVariant codigo = BuscarFornecedorPagar(this);
  if (!codigo.isValid()) return;
  if (!emEdicao()) qrCadastro->Edit();
  qrCadastro->FieldByName(QStringLiteral("id_fornecedor")).setAsInteger(codigo.toInt());
  ChecarFornecedor(true);
}

void TfrmControleContasPagarEditar::btBuscaContaClick() {
  const QVariant codigo = BuscarContaReceber(this);
  if (!codigo.isValid()) return;
  if (!emEdicao()) qrCadastro->Edit();
  qrCadastro->FieldByName(QStringLiteral("id_conta")).setAsInteger(codigo.toInt());
  ChecarConta(true);
}

// The handlers are attached here because the fields are available once the query is open. They
// keep the name labels in step with typed codes, silently, since the full check waits until
// posting.
void TfrmControleContasPagarEditar::qrCadastroAfterOpen() {
  TfrmModeloCadastroSimples::qrCadastroAfterOpen();
  qrCadastro->FieldByName(QStringLiteral("id_fornecedor")).OnChange = [this](db::Field&) { ChecarFornecedor(false); };
  qrCadastro->FieldByName(QStringLiteral("id_conta")).OnChange = [this](db::Field&) { ChecarConta(false); };
}

// Last barrier before the record is written: each failed rule warns and aborts, which stops the
// post. Zero and negative values are refused, and the account is checked only once the supplier
// has passed, so the user sees one message at a time.
void TfrmControleContasPagarEditar::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  if (qrCadastro->FieldByName(QStringLiteral("valor")).AsFloat() <= 0) {
    AvisoAtencao(QStringLiteral("Valor inválido!"), edValor);
    ui::Abort();
  }
  // Only the days are compared. A payable entered on the 10th at 14:30 and due on the 10th at
  // 00:00 is accepted, although its due time is the earlier one.
  if (qrCadastro->FieldByName(QStringLiteral("data_vencimento")).AsDateTime().date() <
      qrCadastro->FieldByName(QStringLiteral("data")).AsDateTime().date()) {
    AvisoAtencao(QStringLiteral("A data de vencimento não pode ser inferior à data do lançamento da conta!"),
                 edDataVencimento);
    ui::Abort();
  }
  if (!ChecarFornecedor(true) || !ChecarConta(true)) ui::Abort();
}

// The tag becomes 1 only after the base save has returned; an abort raised in the checks before
// posting skips it.
void TfrmControleContasPagarEditar::btSalvarClick() {
  TfrmModeloCadastroSimples::btSalvarClick();
  Tag = 1;
}

// The base class discards the edit first, then the tag goes back to 0 and the dialog closes.
void TfrmControleContasPagarEditar::btCancelarClick() {
  TfrmModeloCadastroSimples::btCancelarClick();
  Tag = 0;
  Close();
}
