/*
 * Turns one amount owed by a customer into a set of instalment rows and stores them as
 * receivables. The searches fill the customer and account codes, and their lookups set cod_cliente
 * and cod_conta, which the later steps use in place of the typed text. Confirming runs
 * GerarParcelas, which validates the fields and builds the rows in the memory table cdsParcelas,
 * then GravarParcelas, which copies that table to the database in one transaction. GerarParcelas
 * has to succeed first, because the writing step checks nothing itself. Tag tells the caller how
 * the form ended: 1 after a write, 0 after a cancel.
 */
#include "finance/forms/TfrmContasareceberinclusao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "finance/CalculosReceber.h"
#include "finance/forms/ApoioReceber.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// Focus moves only after the message call returns, so the user lands on the field to correct. A
// null foco just shows the message.
void alerta(const QString& texto, QWidget* foco) {
  ui::Mensagem(texto, QStringLiteral("ALERTA"), ui::Ok, ui::Icon::Warning, ui::Ok);
  if (foco) foco->setFocus();
}

}  // namespace

TfrmContasareceberinclusao::TfrmContasareceberinclusao(QWidget* owner) : TfrmModelo(owner) {
  setObjectName(QStringLiteral("frmContasareceberinclusao"));
  setCaption(QStringLiteral("Conta a Receber"));
  setTitulo(QStringLiteral("Incluir Contas a Receber"));
  resize(720, 420);

  edVencimento = new QDateEdit(app::agora().date(), PnlDados);
  edVencimento->setCalendarPopup(true);
  edVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edCodCliente = new QLineEdit(PnlDados);
  edCodCliente->setValidator(SoDigitos(edCodCliente, 10));
  btBuscaCliente = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbNomeCliente = new QLabel(PnlDados);
  edNota = new QLineEdit(PnlDados);
  edNota->setValidator(SoDigitos(edNota, 9));
  edDescricao = new QLineEdit(PnlDados);
  edDescricao->setMaxLength(150);
  edValor = new TCampoValor(PnlDados);
  edValor->setDecimals(2);
  edValor->setRange(0.0, 999999999.99);
  edQtdParcelas = new QSpinBox(PnlDados);
  edQtdParcelas->setRange(1, 99);
  edQtdParcelas->setValue(1);
  edCodConta = new QLineEdit(PnlDados);
  edCodConta->setValidator(SoDigitos(edCodConta, 10));
  btBuscaConta = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbNomeConta = new QLabel(PnlDados);
  edDocumento = new QLineEdit(PnlDados);
  edDocumento->setMaxLength(40);
  edIntervalo = new QLineEdit(PnlDados);
  edIntervalo->setValidator(SoDigitos(edIntervalo, 4));
  ckDiaFixo = new QCheckBox(QStringLiteral("Dia Fixo"), PnlDados);
  cbTipo = new QComboBox(PnlDados);
  // The position in this list is what gets stored as especie, so reordering the entries would
  // change the meaning of rows already written.
  cbTipo->addItems(TiposDocumento());
  cbTipo->setCurrentIndex(0);
  edParcelaInicial = new QLineEdit(QStringLiteral("1"), PnlDados);
  ckRepetir = new QCheckBox(QStringLiteral("Repetir"), PnlDados);

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 8, 10, 8);
  ColocarComRotulo(g, edVencimento, QStringLiteral("Vencimento"), 0, 0);
  ColocarComRotulo(g, edCodCliente, QStringLiteral("Cliente"), 1, 0);
  g->addWidget(btBuscaCliente, 1, 1, Qt::AlignBottom);
  g->addWidget(lbNomeCliente, 1, 2, 1, 3, Qt::AlignBottom);
  ColocarComRotulo(g, edNota, QStringLiteral("Nota"), 2, 0);
  ColocarComRotulo(g, edDescricao, QStringLiteral("Descrição"), 2, 2, 3);
  ColocarComRotulo(g, edValor, QStringLiteral("Valor"), 3, 0);
  ColocarComRotulo(g, edQtdParcelas, QStringLiteral("Qtd. parcelas"), 3, 2);
  ColocarComRotulo(g, edCodConta, QStringLiteral("Conta"), 4, 0);
  g->addWidget(btBuscaConta, 4, 1, Qt::AlignBottom);
  g->addWidget(lbNomeConta, 4, 2, 1, 3, Qt::AlignBottom);
  ColocarComRotulo(g, edDocumento, QStringLiteral("Documento"), 5, 0);
  ColocarComRotulo(g, edIntervalo, QStringLiteral("Intervalo (Dias)"), 5, 2);
  g->addWidget(ckDiaFixo, 5, 3, Qt::AlignBottom);
  ColocarComRotulo(g, cbTipo, QStringLiteral("Tipo"), 6, 0);
  ColocarComRotulo(g, edParcelaInicial, QStringLiteral("Parcela inicial"), 6, 2);
  g->addWidget(ckRepetir, 6, 3, Qt::AlignBottom);
  g->setColumnStretch(4, 1);
  g->setRowStretch(7, 1);

  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btBuscaCliente, &QPushButton::clicked, this, [this] { executar([this] { btBuscaClienteClick(); }); });
  connect(btBuscaConta, &QPushButton::clicked, this, [this] { executar([this] { btBuscaContaClick(); }); });
  // eventFilter sees events only from objects registered here; a further widget that should open
  // the customer search needs both a registration and a test in the filter.
  edCodCliente->installEventFilter(this);
  PnlDados->installEventFilter(this);

  // The memory table mirrors one receivable per row. Its fields are declared before CreateDataSet,
  // and GerarParcelas and GravarParcelas find them by these names, so a rename must be made in all
  // three places.
  cdsParcelas = std::make_shared<db::MemTable>();
  cdsParcelas->addField(QStringLiteral("nota"), db::FieldType::Integer);
  cdsParcelas->addField(QStringLiteral("data_vencimento"), db::FieldType::DateTime);
  // Wide enough for the 40 characters edDocumento accepts plus the suffix: at 99 instalments "-99"
  // makes 43.
  cdsParcelas->addField(QStringLiteral("documento"), db::FieldType::String, 50);
  cdsParcelas->addField(QStringLiteral("especie"), db::FieldType::Integer);
  cdsParcelas->addField(QStringLiteral("descricao"), db::FieldType::String, 150);
  cdsParcelas->addField(QStringLiteral("valor_nota"), db::FieldType::Float);
  cdsParcelas->addField(QStringLiteral("id_conta"), db::FieldType::Integer);
  cdsParcelas->addField(QStringLiteral("nro_parcela"), db::FieldType::Integer);
  cdsParcelas->CreateDataSet();
}

TfrmContasareceberinclusao::~TfrmContasareceberinclusao() = default;

// The event is still handed to the base class after the search, so the click keeps its normal
// effect on the widget. The mouse button is not tested, so releasing any of them opens the search.
bool TfrmContasareceberinclusao::eventFilter(QObject* alvo, QEvent* e) {
  // A click on the customer code or on the empty area opens the customer search.
  if (e->type() == QEvent::MouseButtonRelease && (alvo == edCodCliente || alvo == PnlDados))
    executar([this] { btBuscaClienteClick(); });
  return TfrmModelo::eventFilter(alvo, e);
}

// The base class goes first and takes Key by reference, so the shared key helper works on whatever
// value the base leaves in it.
void TfrmContasareceberinclusao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  TeclasFormularioReceber(Key, [this] { focusNextChild(); }, [this] { btCancelarClick(); });
}

void TfrmContasareceberinclusao::btBuscaClienteClick() {
  const QVariant codigo = BuscarClienteReceber(this);
  // An invalid result means nothing was chosen; the customer already on the form then stays as it
  // was.
  if (!codigo.isValid()) return;
  edCodCliente->setText(codigo.toString());
  ChecarCliente();
}

// The query is limited by emp_001 as well as by code, so a customer code counts only within its
// company. The result lands in cod_cliente, where 0 blocks the confirmation.
void TfrmContasareceberinclusao::ChecarCliente() {
  cod_cliente = ChecarCodigo(edCodCliente, lbNomeCliente,
                             QStringLiteral("select cli_002 from clientes where cli_001 = :cod and emp_001 = :emp"),
                             QStringLiteral("Clientes"));
}

void TfrmContasareceberinclusao::btBuscaContaClick() {
  // A receivable carries an account offered in receivables.
  const QVariant codigo = BuscarConta(this, UsoConta::Receber);
  if (!codigo.isValid()) return;
  edCodConta->setText(codigo.toString());
  ChecarConta();
}

// Uses the same UsoConta::Receber as the search, so both apply the same kind of account; change
// them together.
void TfrmContasareceberinclusao::ChecarConta() {
  cod_conta = ChecarContaFinanceira(edCodConta, lbNomeConta, UsoConta::Receber);
}

// All checks come before cdsParcelas is touched, so a refusal leaves its earlier contents alone.
// Only the first fault is reported.
bool TfrmContasareceberinclusao::GerarParcelas() {
  const double total = edValor->value();
  // The field's range starts at 0, so zero can be entered and has to be refused here.
  if (total <= 0) {
    alerta(QStringLiteral("O CAMPO VALOR DA NOTA NÃO PODE SER VAZIO"), edValor);
    return false;
  }
  if (cod_cliente == 0) {
    alerta(QStringLiteral("O CAMPO CLIENTE  NÃO PODE SER VAZIO"), edCodCliente);
    return false;
  }
  const int n = edQtdParcelas->value();
  if (n <= 0) {
    alerta(QStringLiteral("QUANTIDADE DE PARCELAS INVÁLIDA!, POR FAVOR INFORME UM VALOR VÁLIDO"), edQtdParcelas);
    return false;
  }
  if (edDocumento->text().isEmpty()) {
    alerta(QStringLiteral("DOCUMENTO INVÁLIDO!, POR FAVOR INFORME UM VALOR VÁLIDO"), edDocumento);
    return false;
  }
  bool ok = false;
  const int inicial = edParcelaInicial->text().trimmed().toInt(&ok);
  // The ok flag tells unreadable or blank text from a real number; "0" converts properly and is
  // accepted.
  if (!ok) {
    alerta(QStringLiteral("PARCELA INICIAL INVÁLIDA!, POR FAVOR INFORME UM VALOR VÁLIDO"), edParcelaInicial);
    return false;
  }
  if (cod_conta == 0) {
    alerta(QStringLiteral("O CAMPO CONTA NÃO PODE SER VAZIO"), edCodConta);
    return false;
  }
  // The loop below reads valores and datas at 0 to n - 1, so both helpers must return at least n
  // entries.
  const QVector<double> valores = receber::DividirParcelas(total, n, ckRepetir->isChecked());
  const QString intervalo = edIntervalo->text().trimmed();
  // With "Dia Fixo" ticked the interval text is ignored. Otherwise a blank interval is passed as
  // -1, which keeps it distinct from a typed 0.
  const QVector<QDate> datas = ckDiaFixo->isChecked()
                                   ? receber::VencimentosDiaFixo(edVencimento->date(), n)
                                   : receber::VencimentosIntervalo(edVencimento->date(), n,
                                                                   intervalo.isEmpty() ? -1 : intervalo.toInt());
  // Clears rows from an earlier attempt; without this, confirming again after a failed write would
  // store those instalments twice.
  cdsParcelas->EmptyDataSet();
  for (int k = 1; k <= n; ++k) {
    cdsParcelas->Append();
    if (!edNota->text().isEmpty()) cdsParcelas->FieldByName(QStringLiteral("nota")).setAsInteger(edNota->text().toInt());
    cdsParcelas->FieldByName(QStringLiteral("data_vencimento")).setAsDateTime(QDateTime(datas[k - 1], QTime(0, 0)));
    // The suffix counts from 1 whatever the initial instalment is, while nro_parcela starts at
    // inicial. With inicial 3 and two instalments, document "A" gives "A-1" as number 3 and "A-2"
    // as number 4.
    cdsParcelas->FieldByName(QStringLiteral("documento")).setAsString(edDocumento->text() + QStringLiteral("-") +
                                                                        QString::number(k));
    cdsParcelas->FieldByName(QStringLiteral("especie")).setAsInteger(cbTipo->currentIndex());
    cdsParcelas->FieldByName(QStringLiteral("descricao")).setAsString(edDescricao->text());
    cdsParcelas->FieldByName(QStringLiteral("valor_nota")).setAsFloat(valores[k - 1]);
    cdsParcelas->FieldByName(QStringLiteral("id_conta")).setAsInteger(cod_conta);
    cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).setAsInteger(inicial + k - 1);
    cdsParcelas->Post();
  }
  return true;
}

void TfrmContasareceberinclusao::GravarParcelas(db::Connection& c) {
  db::TransactionScope tx(c);
  // First() is needed because GerarParcelas leaves the table on the last row it appended.
  for (cdsParcelas->First(); !cdsParcelas->Eof(); cdsParcelas->Next()) {
    const double valor = cdsParcelas->FieldByName(QStringLiteral("valor_nota")).AsFloat();
    // The values are matched by position, so the list must follow the order of the placeholders in
    // the SQL. The situation 4 and localtimestamp are written in the statement and take no place
    // in the list. The same amount goes to valor_nota and valor; the customer comes from
    // cod_cliente, the account from the row.
    ExecutarSQLParametros(
        c,
        QStringLiteral("insert into creceber (id_empresa, id_cliente, id_conta, id_situacao, id_usuario, descricao, "
                       "  valor_nota, valor, data, data_vencimento, especie, documento, parcela_nota) "
                       "values (:emp, :cli, :conta, 4, :usu, :descricao, :valor_nota, :valor, localtimestamp, "
                       "  :vencimento, :especie, :documento, :parcela)"),
        {Projeto.iEmp, cod_cliente, cdsParcelas->FieldByName(QStringLiteral("id_conta")).AsInteger(), Projeto.iUsuario,
         cdsParcelas->FieldByName(QStringLiteral("descricao")).AsString(), valor, valor,
         cdsParcelas->FieldByName(QStringLiteral("data_vencimento")).AsDateTime().date(),
         cdsParcelas->FieldByName(QStringLiteral("especie")).AsInteger(),
         cdsParcelas->FieldByName(QStringLiteral("documento")).AsString(),
         cdsParcelas->FieldByName(QStringLiteral("nro_parcela")).AsInteger()});
  }
  // Reached only when every insert went through; an exception in the loop leaves the scope without
  // committing.
  tx.commit();
}

// Tag is set only after the write returns, so an exception there leaves the form open and never
// reports success.
void TfrmContasareceberinclusao::btConfirmarClick() {
  if (!GerarParcelas()) return;
  GravarParcelas(frmmenu().Conexao());
  Tag = 1;
  Close();
}

void TfrmContasareceberinclusao::btCancelarClick() {
  Tag = 0;
  Close();
}
