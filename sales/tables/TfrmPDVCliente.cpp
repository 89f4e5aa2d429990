/*
 * Runs the customer step of a sale: one query row feeds the read-only address fields, while the
 * code, CPF and name fields stay free text. A code from the constructor, the search, the record
 * form or the keyboard goes through PesquisarCliente, which opens the row through abrirCliente,
 * then counts pending receivables and checks for a block. codigoPesquisado_ holds the last code
 * looked up, so leaving the field and confirming do not repeat a finished lookup. btConfirmaClick
 * copies the result into the public fields and sets Tag to 1 before it closes.
 */
#include "sales/tables/TfrmPDVCliente.h"

#include <QGridLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The left join keeps customers without a bairro row. The delivery fee is the bairro's bai_003,
// else the company's taxadeliverypadrao, else 0.00. nro_vendas is the count of sales with sit_001
// = 1 plus one: 4 such sales give 5, none gives 1.
const QString kSqlCliente = QStringLiteral(
    "select c.cli_001 as id_cliente, c.emp_001 as id_empresa, c.cli_002 as nome, c.cli_012 as telefone1,"
    " c.cli_013 as telefone2, c.cli_004 as cpf, c.celular1, c.celular2, c.cli_014 as celular3,"
    " c.cep_004 as endereco, c.cli_008 as endereco_numero, c.cli_009 as endereco_complemento,"
    " c.cep_003 as bairro, c.cidade_desc as cidade, c.cep_002 as cep, c.cli_007 as endereco_referencia,"
    " c.pontos_atuais,"
    " (select count(*) from venda v where v.emp_001 = c.emp_001 and v.cli_001 = c.cli_001 and v.sit_001 = 1) + 1"
    "   as nro_vendas,"
    " coalesce(b.bai_003, e.taxadeliverypadrao, 0.00) as taxa_delivery"
    " from clientes c"
    " join empresas e on e.emp_001 = c.emp_001"
    " left join bairro b on b.bai_001 = c.bai_001 and b.emp_001 = c.emp_001"
    " where c.cli_001 = :id_cliente and c.emp_001 = :id_empresa");

// The customer search: active customers of the company, by name; the city is
// the customer's own text, else the name of its city.
const QString kSqlBusca = QStringLiteral(
    "select cli_001, cli_002, cli_012, cidade from ("
    " select c.cli_001, c.cli_002, c.cli_012, coalesce(nullif(c.cidade_desc, ''), ci.cid_002) as cidade,"
    " c.sit_001, c.emp_001"
    " from clientes c left join cidades ci on ci.cid_001 = c.cid_001) clientes_venda");

// Names that mean "no customer" and do not satisfy a required customer.
bool NomeReservado(const QString& nome) {
  // Case and outer blanks do not count: " Consumidor Final " is reserved too.
  const QString n = nome.trimmed().toUpper();
  return n == QLatin1String("NAO IDENTIFICADO") || n == QLatin1String("CONSUMIDOR FINAL");
}

}  // namespace

// A positive idcliente is looked up at once; zero or less leaves the code field empty. A blocked
// customer ends the construction through ui::Abort, so the caller gets no dialog.
TfrmPDVCliente::TfrmPDVCliente(QWidget* sender, int idcliente, const QString& cpfcliente, const QString& nomecliente)
    : TfrmDialogoVenda(sender) {
  setCaption(QStringLiteral("Venda - Cliente"));
  resize(640, 360);

  qrCliente = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrCliente->ReadOnly = true;
  qrCliente->SQL.setText(kSqlCliente);
  dsCliente = new dbui::DataSource(qrCliente, this);
  dsCliente->setAutoEdit(false);

  auto* grade = new QGridLayout(PnlDados);
  grade->setContentsMargins(8, 6, 8, 6);
  grade->setHorizontalSpacing(8);
  grade->setVerticalSpacing(2);
  // Captures the grid by reference and is used only while the constructor runs.
  auto rotulo = [&](const QString& texto, int linha, int coluna, int colunas = 1) {
    grade->addWidget(new QLabel(texto, PnlDados), linha, coluna, 1, colunas);
  };
  edIDCliente = new QLineEdit(PnlDados);
  edIDCliente->setObjectName(QStringLiteral("edIDCliente"));
  btPesquisarCliente = new QPushButton(QStringLiteral("..."), PnlDados);
  btPesquisarCliente->setFocusPolicy(Qt::NoFocus);
  btPesquisarCliente->setAutoDefault(false);
  btPesquisarCliente->setFixedWidth(32);
  btPesquisarCliente->setToolTip(QStringLiteral("Pesquisar cliente [F2]"));
  edNomeCliente = new QLineEdit(PnlDados);
  edNomeCliente->setObjectName(QStringLiteral("edNomeCliente"));
  edCPF = new QLineEdit(PnlDados);
  edCPF->setObjectName(QStringLiteral("edCPF"));
  rotulo(QStringLiteral("Código"), 0, 0, 2);
  rotulo(QStringLiteral("Nome"), 0, 2, 2);
  rotulo(QStringLiteral("CPF/CNPJ"), 0, 4);
  grade->addWidget(edIDCliente, 1, 0);
  grade->addWidget(btPesquisarCliente, 1, 1);
  grade->addWidget(edNomeCliente, 1, 2, 1, 2);
  grade->addWidget(edCPF, 1, 4);

  // Each call takes two grid rows, the label on linha and the field below it: 4 uses rows 4 and 5,
  // so the next block starts at 6. The fields take no focus, so Tab passes them by.
  auto endereco = [&](const QString& texto, const QString& campo, int linha, int coluna, int colunas) {
    rotulo(texto, linha, coluna, colunas);
    auto* e = new dbui::DBEdit(dsCliente, campo, PnlDados);
    e->setObjectName(campo);
    e->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(e, linha + 1, coluna, 1, colunas);
    return e;
  };
  edEndereco = endereco(QStringLiteral("Endereço"), QStringLiteral("endereco"), 2, 0, 3);
  edEnderecoNumero = endereco(QStringLiteral("Número"), QStringLiteral("endereco_numero"), 2, 3, 1);
  edBairro = endereco(QStringLiteral("Bairro"), QStringLiteral("bairro"), 2, 4, 1);
  edCEP = endereco(QStringLiteral("CEP"), QStringLiteral("cep"), 4, 0, 2);
  edCidade = endereco(QStringLiteral("Cidade"), QStringLiteral("cidade"), 4, 2, 2);
  edEnderecoComplemento = endereco(QStringLiteral("Complemento"), QStringLiteral("endereco_complemento"), 4, 4, 1);
  edEnderecoReferencia = endereco(QStringLiteral("Referência"), QStringLiteral("endereco_referencia"), 6, 0, 5);
  LblClienteReceber = new QLabel(PnlDados);
  LblClienteReceber->setObjectName(QStringLiteral("LblClienteReceber"));
  LblClienteReceber->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  grade->addWidget(LblClienteReceber, 8, 0, 1, 5);
  grade->setColumnStretch(2, 2);
  grade->setColumnStretch(4, 1);
  grade->setRowStretch(9, 1);

  btCadastrar = adicionarBotao(QStringLiteral("Cadastrar"), [this] { btCadastrarClick(); });
  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  connect(btPesquisarCliente, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarClienteClick(); }); });
  // editingFinished comes on Enter as well as on leaving the field; edIDClienteExit drops the
  // repeats by comparing the code with the last one looked up.
  connect(edIDCliente, &QLineEdit::editingFinished, this, [this] { executar([this] { edIDClienteExit(); }); });

  // The given CPF and name must be in their fields before the lookup below: abrirCliente fills
  // both from the customer when it finds the CPF field empty, and would overwrite a given name.
  id_cliente = idcliente;
  cpf = cpfcliente;
  nome_cliente = nomecliente;
  edCPF->setText(cpfcliente);
  edNomeCliente->setText(nomecliente);
  if (idcliente > 0) {
    edIDCliente->setText(QString::number(idcliente));
    if (PesquisarCliente() == Busca::Bloqueado) ui::Abort();
  }
}

// Both texts must be unchanged. Editing just one makes the pair count as typed, and the next
// lookup keeps both.
bool TfrmPDVCliente::preenchidoPeloCliente() const {
  return preenchido_ && edCPF->text() == cpfPreenchido_ && edNomeCliente->text() == nomePreenchido_;
}

// Example: customer A filled in CPF and name. Looking up B replaces both; if the name was edited
// in between, B's row opens but both fields keep their text. When no row is found the fields are
// left alone here, and PesquisarCliente decides what to clear.
bool TfrmPDVCliente::abrirCliente(int idCliente) {
  qrCliente->Close();
  qrCliente->ParamByName(QStringLiteral("id_cliente")).setAsInteger(idCliente);
  qrCliente->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrCliente->Open();
  const bool achou = !qrCliente->IsEmpty();
  if (achou && (edCPF->text().trimmed().isEmpty() || preenchidoPeloCliente())) {
    edCPF->setText(qrCliente->FieldByName(QStringLiteral("cpf")).AsString());
    edNomeCliente->setText(qrCliente->FieldByName(QStringLiteral("nome")).AsString());
    preenchido_ = true;
    cpfPreenchido_ = edCPF->text();
    nomePreenchido_ = edNomeCliente->text();
  }
  id_cliente = achou ? qrCliente->FieldByName(QStringLiteral("id_cliente")).AsInteger() : 0;
  return achou;
}

// The aggregate returns one row even when nothing matches, so the field can be read without an
// IsEmpty test; the result is then 0.
int TfrmPDVCliente::ContasPendentes(int idCliente) {
  db::Query q(&frmmenu().Conexao());
  q.SQL.setText(QStringLiteral(
      "select count(distinct r.id_creceber) as qtde from creceber r"
      " where r.status <> 2 and r.id_situacao = 4 and r.id_empresa = :id_empresa and r.id_cliente = :id_cliente"));
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.ParamByName(QStringLiteral("id_cliente")).setAsInteger(idCliente);
  q.Open();
  return q.FieldByName(QStringLiteral("qtde")).AsInteger();
}

// A customer that does not exist counts as not blocked, so btConfirmaClick can pass id 0 when only
// a CPF or a name was given.
bool TfrmPDVCliente::ClienteBloqueado(int idCliente) {
  db::Query q(&frmmenu().Conexao());
  q.SQL.setText(
      QStringLiteral("select sit_001 = 5 as bloq, cli_002 as nome, obs_bloqueio from clientes"
                     " where cli_001 = :id_cliente and emp_001 = :id_empresa"));
  q.ParamByName(QStringLiteral("id_cliente")).setAsInteger(idCliente);
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.Open();
  if (q.IsEmpty() || !q.FieldByName(QStringLiteral("bloq")).AsBoolean()) return false;
  ui::Aviso(QStringLiteral("Não é possível abrir a venda para este cliente pois o mesmo encontra-se BLOQUEADO! "
                           "Motivo do bloqueio:\n") +
            q.FieldByName(QStringLiteral("obs_bloqueio")).AsString());
  return true;
}

TfrmPDVCliente::Busca TfrmPDVCliente::PesquisarCliente() {
  // Recorded before any message can open, so a focus change during the lookup does not find the
  // same code pending and start it again.
  codigoPesquisado_ = edIDCliente->text();
  LblClienteReceber->clear();
  // An empty code is a valid answer, not an error. Closing the query is what makes btConfirmaClick
  // return id 0 afterwards; the CPF and name texts stay.
  if (edIDCliente->text().trimmed().isEmpty()) {
    qrCliente->Close();
    return Busca::Vazio;
  }
  // Text that is not a number becomes 0 and is looked up as code 0.
  if (abrirCliente(txt::StrToIntDef(edIDCliente->text(), 0))) {
    const int pendentes = ContasPendentes(id_cliente);
    // Pending receivables only show a warning; they do not change the result.
    if (pendentes > 0)
      LblClienteReceber->setText(txt::Format(QStringLiteral("Existem %d contas pendentes."), {pendentes}));
    return ClienteBloqueado(id_cliente) ? Busca::Bloqueado : Busca::Encontrado;
  }
  // Values filled in from an earlier customer go with it; what was given or typed stays.
  if (preenchidoPeloCliente()) {
    edCPF->clear();
    edNomeCliente->clear();
  }
  // The code field and codigoPesquisado_ are emptied together, and before the message, so
  // CodigoPendente is false while it is open and the failed code is not looked up again.
  preenchido_ = false;
  id_cliente = 0;
  cpf.clear();
  nome_cliente.clear();
  edIDCliente->clear();
  codigoPesquisado_.clear();
  ui::Aviso(QStringLiteral("Cliente não encontrado!"));
  return Busca::NaoEncontrado;
}

// The child widgets are destroyed by the base class, after this class's members are gone; the
// connected lambda would still reach those members.
TfrmPDVCliente::~TfrmPDVCliente() {
  // Leaving the code field as the window goes looks nothing up.
  disconnect(edIDCliente, nullptr, this, nullptr);
}

// Compares texts, not numbers: after a lookup of "7", typing "07" counts as pending.
bool TfrmPDVCliente::CodigoPendente() const { return edIDCliente->text() != codigoPesquisado_; }

// Closing the dialog also takes the focus from the field; the Fechado test keeps that from
// starting a lookup.
void TfrmPDVCliente::edIDClienteExit() {
  if (!Fechado() && CodigoPendente()) PesquisarCliente();
}

// Reopens the row straight through abrirCliente rather than PesquisarCliente, so showing the
// dialog raises no block or not-found message.
void TfrmPDVCliente::FormShow() {
  TfrmDialogoVenda::FormShow();
  abrirCliente(id_cliente);
  edIDCliente->setFocus();
  LblClienteReceber->clear();
}

// Key is set to 0 before the search opens, which marks F2 as used.
void TfrmPDVCliente::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F2) {
    Key = 0;
    btPesquisarClienteClick();
    return;
  }
  TfrmDialogoVenda::FormKeyDown(Key, Shift);
}

void TfrmPDVCliente::btPesquisarClienteClick() {
  TfrmBuscaRegistro busca(
      this, kSqlBusca, {1, 2, 3}, {QStringLiteral("Nome"), QStringLiteral("Telefone"), QStringLiteral("Cidade")}, 0, 0,
      QStringLiteral("sit_001 = 4 and emp_001 = %1").arg(Projeto.iEmp), 0, 0, false, QStringLiteral("cli_002"));
  ExibirModal(busca);
  if (busca.Tag != 1) return;
  // setText does not emit editingFinished, so the lookup has to be called explicitly.
  edIDCliente->setText(busca.valor_retorno.toString());
  PesquisarCliente();
}

// The saved code is read before the form is released. Zero or less means there is no record to
// take, and the dialog stays as it was.
void TfrmPDVCliente::btCadastrarClick() {
  auto cadastro = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), this, {0});
  ExibirModal(*cadastro);
  const int codigo = CodigoSalvoCadastro(*cadastro, QStringLiteral("cli_001"));
  cadastro.reset();
  if (codigo <= 0) return;
  edIDCliente->setText(QString::number(codigo));
  PesquisarCliente();
}

void TfrmPDVCliente::btConfirmaClick() {
  // A code typed and not yet looked up is looked up first; confirming goes on only with its customer.
  if (CodigoPendente()) {
    const Busca b = PesquisarCliente();
    if (b == Busca::NaoEncontrado || b == Busca::Bloqueado) return;
  }
  // The id comes from the open row, not from the code text, so it is 0 after an emptied code.
  id_cliente = qrCliente->Active() && !qrCliente->IsEmpty()
                   ? qrCliente->FieldByName(QStringLiteral("id_cliente")).AsInteger()
                   : 0;
  // A customer, a CPF or a name that is not reserved is enough. "Consumidor Final" alone is
  // refused, but passes when a CPF is given with it.
  if (Obrigatorio) {
    const bool identificado = id_cliente > 0 || !edCPF->text().trimmed().isEmpty() ||
                              (!edNomeCliente->text().trimmed().isEmpty() && !NomeReservado(edNomeCliente->text()));
    if (!identificado) {
      ui::Aviso(QStringLiteral("Cliente é obrigatório, verifique..."));
      return;
    }
    if (ClienteBloqueado(id_cliente)) return;
  }
  // Taken from the fields, so typed text wins over the customer's own data.
  cpf = edCPF->text();
  nome_cliente = edNomeCliente->text();
  Tag = 1;
  Close();
}
