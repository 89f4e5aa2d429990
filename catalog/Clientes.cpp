/*
 * Loads, edits and saves one customer, posts credits and debits to that customer's account, and
 * lists the customers of the session company. The record form works on one dataset: edits write
 * into its fields, and rules attached in qrCadastroAfterOpen fill dependent fields or reject a
 * value. The situation code sit_001 and the dataset's state together decide which buttons are
 * live. The account dialog writes to the database in its own transaction, so it opens only while
 * the record is being browsed, and the record is reread afterwards. The search list opens the
 * record form by name, with a code or with 0 for a new customer.
 */
#include "catalog/Clientes.h"

#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QVBoxLayout>

#include "catalog/ApoioCadastros.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/ContaCliente.h"
#include "shell/DireitosUsuario.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// Columns the record form writes back. saldo_atual (changed only by the
// account movements), saldo_devolucao and the computed texts are read only.
const QStringList kColunasGravadas = {
    QStringLiteral("cli_002"),           QStringLiteral("cli_003"),        QStringLiteral("cli_004"),
    QStringLiteral("cli_005"),           QStringLiteral("cli_006"),        QStringLiteral("cli_007"),
    QStringLiteral("cli_008"),           QStringLiteral("cli_009"),        QStringLiteral("cli_012"),
    QStringLiteral("cli_013"),           QStringLiteral("cli_014"),        QStringLiteral("cli_017"),
    QStringLiteral("celular1"),          QStringLiteral("celular2"),       QStringLiteral("cep_002"),
    QStringLiteral("cep_003"),           QStringLiteral("cep_004"),        QStringLiteral("bai_001"),
    QStringLiteral("cid_001"),           QStringLiteral("cidade_desc"),    QStringLiteral("uf"),
    QStringLiteral("codigo_fidelidade"), QStringLiteral("data_nascimento"), QStringLiteral("usu_001_1"),
    QStringLiteral("usu_001_2"),         QStringLiteral("dat_001_2"),      QStringLiteral("ram_001"),
    QStringLiteral("for_001"),           QStringLiteral("con_001"),        QStringLiteral("filiacao_mae"),
    QStringLiteral("filiacao_pai"),      QStringLiteral("nome_conjuge"),   QStringLiteral("profissao"),
    QStringLiteral("estado_civil"),      QStringLiteral("observacao"),     QStringLiteral("email"),
    QStringLiteral("tipo_pessoa"),       QStringLiteral("situacao_ie"),    QStringLiteral("sexo"),
    QStringLiteral("sit_001"),           QStringLiteral("obs_bloqueio"),   QStringLiteral("limite_credito"),
    QStringLiteral("b_limite_fiado"),    QStringLiteral("pontos_atuais"),  QStringLiteral("data_consulta_spc"),
    QStringLiteral("dia_vencimento"),    QStringLiteral("num_dias_atraso"), QStringLiteral("num_dias_aviso"),
    QStringLiteral("taxa_juros"),        QStringLiteral("id_situacao_spc"),
};

// The column list and the parameter list both come from kColunasGravadas in the same order, so
// each column meets its own parameter: "cli_002, cli_003" against ":cli_002, :cli_003". dat_001_1
// is written only here, from the database clock, because it is not in the shared list.
QString sqlInsercao() {
  QStringList valores;
  for (const QString& c : kColunasGravadas) valores << QLatin1Char(':') + c;
  // The code is the company's highest plus one, taken inside the statement
  // (under the table's lock, see btSalvarClick); RETURNING gives the row as
  // inserted, so the form knows the code it really got.
  return QStringLiteral("insert into clientes (cli_001, emp_001, dat_001_1, %1) values ("
                        "(select coalesce(max(cli_001), 0) + 1 from clientes where emp_001 = :emp_001),"
                        " :emp_001, localtimestamp, %2) returning *")
      .arg(kColunasGravadas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

// Gives "cli_002 = :cli_002, cli_003 = :cli_003" and so on for the shared list. The code, the
// company and the creation date are not in that list, so an update never changes them. The row is
// found through the OLD_ parameters, kept apart from the values being set.
QString sqlAlteracao() {
  QStringList atribuicoes;
  for (const QString& c : kColunasGravadas) atribuicoes << c + QStringLiteral(" = :") + c;
  return QStringLiteral("update clientes set %1 where cli_001 = :OLD_cli_001 and emp_001 = :OLD_emp_001 returning *")
      .arg(atribuicoes.join(QStringLiteral(", ")));
}

// Binds a control to a column and hands the same pointer back with its own type, so a control can
// be created, bound and stored in one expression. The name is read as Latin-1, which suits plain
// column names.
template <typename C>
C* ligado(C* controle, dbui::DataSource* fonte, const char* campo) {
  controle->setDataField(QLatin1String(campo));
  controle->setDataSource(fonte);
  return controle;
}

// An edit with a small button beside it (search, lookup).
QWidget* comBotao(QWidget* edit, QPushButton*& botao, const QString& texto, QPushButton** segundo = nullptr,
                  const QString& textoSegundo = QString()) {
  // The layout makes this box the parent of the edit and the buttons, so they are destroyed with
  // it. The box itself has no parent until the caller places it in a grid, so a caller must always
  // lay it out.
  auto* caixa = new QWidget;
  auto* h = new QHBoxLayout(caixa);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  h->addWidget(edit, 1);
  botao = new TBotaoPainel(texto, caixa);
  botao->setStyleSheet(QStringLiteral("min-width: 24px; padding: 2px 4px;"));
  h->addWidget(botao);
  // The second button is made only when the caller passes somewhere to store it, as the district
  // field does for its "+" button.
  if (segundo) {
    *segundo = new TBotaoPainel(textoSegundo, caixa);
    (*segundo)->setStyleSheet(QStringLiteral("min-width: 24px; padding: 2px 4px;"));
    h->addWidget(*segundo);
  }
  return caixa;
}

// The district field: the code of a district, or the name of a registered
// district of the company, offered while it is typed and turned into its code.
// A name that is not registered is said so and the field keeps what it had.
class TEditBairro : public dbui::DBEdit {
 public:
  // The completer matches anywhere in the name and ignores case, so "cent" offers "VILA CENTRAL".
  // It reads from nomes_, so carregarNomes can replace the names later without building a new
  // completer.
  TEditBairro() : nomes_(new QStringListModel(this)) {
    setPlaceholderText(QStringLiteral("Código ou nome"));
    auto* c = new QCompleter(nomes_, this);
    c->setCaseSensitivity(Qt::CaseInsensitive);
    c->setFilterMode(Qt::MatchContains);
    setCompleter(c);
  }
  // The names offered: the company's active districts.
  void carregarNomes() {
    // The list is built in full and then swapped in at once, so calling this again after a
    // district is added leaves no old or doubled entries.
    QStringList lista;
    auto q = AbrirConsulta(
        QStringLiteral("select bai_002 from bairro where emp_001 = :empresa and sit_001 = 4 order by bai_002"),
        {Projeto.iEmp});
    for (q->First(); !q->Eof(); q->Next()) lista << q->Fields(0).AsString();
    nomes_->setStringList(lista);
  }

 protected:
  void writeTyped(db::Field& f, const QString& typed) override {
    const QString nome = typed.trimmed();
    int codigo = 0;
    // An empty text or a whole number goes to the normal edit, so "12" is taken as a code. This
    // also means that a district whose name is only digits cannot be found by name here.
    if (nome.isEmpty() || txt::TryStrToInt(nome, codigo)) {
      DBEdit::writeTyped(f, typed);
      return;
    }
    // Both sides are put in upper case, so "centro" finds "CENTRO". When several active districts
    // share a name, the one with the lowest code is taken.
    auto q = AbrirConsulta(QStringLiteral("select bai_001 from bairro where emp_001 = :empresa and sit_001 = 4"
                                          " and upper(bai_002) = upper(:nome) order by bai_001 limit 1"),
                           {Projeto.iEmp, nome});
    if (q->IsEmpty()) {
      ui::Aviso(QStringLiteral("O bairro '%1' não está cadastrado. Escolha um bairro da lista ou inclua-o pelo botão +.")
                    .arg(nome));
      // Abort leaves the method, so the assignment below never runs on an empty result and the
      // field is not touched.
      ui::Abort();
    }
    // Writing the code sets off BairroChange, which brings in the district's name.
    f.setAsInteger(q->Fields(0).AsInteger());
  }

 private:
  QStringListModel* nomes_;
};

// '.', ' ', '-' and '/' left out, as the documents are compared.
QString semPontuacao(const QString& documento) {
  QString s = documento;
  s.remove(QLatin1Char('.')).remove(QLatin1Char(' ')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
  return s;
}

// Must strip the same four characters as semPontuacao, because CpfCnpjChange compares the two
// results. With both in step, a stored "12.345/6-7" equals a typed "1234567". A null document
// becomes an empty text, which never matches because empty input is not looked up.
const char* const kSqlDocumentoSemPontuacao =
    "replace(replace(replace(replace(coalesce(cli_004, ''), '.', ''), ' ', ''), '-', ''), '/', '')";

}  // namespace

// ================================================================ shared rules

const QVector<QPair<QString, QVariant>>& PadroesNovoCliente() {
  // Active from the start: the sale and delivery screens list active customers only.
  static const QVector<QPair<QString, QVariant>> padroes = {
      {QStringLiteral("sexo"), QStringLiteral("N")},       {QStringLiteral("tipo_pessoa"), QStringLiteral("F")},
      {QStringLiteral("b_limite_fiado"), true},            {QStringLiteral("id_situacao_spc"), 1},
      {QStringLiteral("sit_001"), 4},
  };
  // Built once and shared by reference with each caller. The order of the pairs counts: sexo
  // stands before tipo_pessoa, and the rule on tipo_pessoa reads sexo when it runs.
  return padroes;
}

// Finds a city code by exact name and state. If the table holds the same pair twice, the lowest
// code wins. No match gives 0, which lets callers test the result directly in an if. The state is
// part of the test because the same city name can exist in several states.
int CidadePeloNome(db::Connection& conexao, const QString& nome, const QString& uf) {
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("select cid.cid_001 from cidades cid"
                                        " join estados est on est.est_001 = cid.est_001"
                                        " where cid.cid_002 = :nome and est.est_003 = :uf"
                                        " order by cid.cid_001 limit 1"),
                         {nome, uf});
  return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

// ================================================================ TfrmDetalheCliente

TfrmDetalheCliente::TfrmDetalheCliente(QWidget* owner, int id_cliente)
    : TfrmModeloCadastroSimples(owner), qrDetalhe(qrCadastro.get()) {
  // The right first: without it no form is made.
  {
    // The column holding the right is put into the text by ColunaDireito, since SQL cannot take a
    // column name as a parameter. A user who is not found counts as having no right: the empty
    // test comes first, so the field is not read from an empty result.
    auto q = AbrirConsulta(QStringLiteral("select ") + direitos::ColunaDireito(QStringLiteral("b_acesso_clientes")) +
                                       QStringLiteral(" from usuarios where usu_001 = :usuario"),
                                   {Projeto.iUsuario});
    VerificaPermissaoAcesso(!q->IsEmpty() && q->Fields(0).AsBoolean());
  }

  setCaption(QStringLiteral("Cadastro de Cliente"));
  resize(900, 620);
  // The joins are left joins, so a customer without a city or without a recorded user still loads.
  // The situation text, the city name and the two user names are computed by the select and are
  // absent from kColunasGravadas, so they are never written back.
  qrCadastro->SQL.setText(QStringLiteral(
      "select c.cli_001, c.emp_001, c.cli_002, c.cli_003, c.cli_004, c.cli_005, c.cli_006, c.cli_007, c.cli_008,"
      " c.cli_009, c.cli_012, c.cli_013, c.cli_014, c.cli_017, c.celular1, c.celular2, c.cep_002, c.cep_003,"
      " c.cep_004, c.bai_001, c.cid_001, c.cidade_desc, c.uf, c.codigo_fidelidade, c.data_nascimento, c.usu_001_1,"
      " c.usu_001_2, c.dat_001_1, c.dat_001_2, c.ram_001, c.for_001, c.con_001, c.filiacao_mae, c.filiacao_pai,"
      " c.nome_conjuge, c.profissao, c.estado_civil, c.observacao, c.email, c.tipo_pessoa, c.situacao_ie, c.sexo,"
      " c.sit_001, cast(fn_situacoes(c.sit_001) as varchar(40)) as situacao, c.obs_bloqueio, c.saldo_atual,"
      " c.limite_credito, c.b_limite_fiado, c.pontos_atuais, c.saldo_devolucao, c.data_consulta_spc,"
      " c.dia_vencimento, c.num_dias_atraso, c.num_dias_aviso, c.taxa_juros, c.id_situacao_spc,"
      " cid.cid_002 as nome_cidade, ui.usu_002 as inclusao, ue.usu_002 as edicao"
      " from clientes c left join cidades cid on cid.cid_001 = c.cid_001"
      " left join usuarios ui on ui.usu_001 = c.usu_001_1 left join usuarios ue on ue.usu_001 = c.usu_001_2"
      " where c.cli_001 = :cli_001 and c.emp_001 = :id_empresa"));
  // The select draws on several tables, while these three statements write to clientes alone. The
  // insert and the update return the stored row, which is how a new customer's code comes back.
  qrCadastro->InsertSQL = sqlInsercao();
  qrCadastro->ModifySQL = sqlAlteracao();
  qrCadastro->DeleteSQL = QStringLiteral("delete from clientes where cli_001 = :OLD_cli_001 and emp_001 = :OLD_emp_001");
  // The fields below whose last argument is true are filled by code or by the database: cep_003 by
  // BairroChange, pontos_atuais by the + and - buttons, obs_bloqueio by the blocking buttons,
  // situacao by SituacaoChange.
  DefinirCampo(QStringLiteral("cli_001"), QStringLiteral("Código"), false, QString(), true);
  DefinirCampo(QStringLiteral("cli_002"), QStringLiteral("Nome / Razão social"));
  DefinirCampo(QStringLiteral("cep_003"), QStringLiteral("Bairro"), false, QString(), true);
  DefinirCampo(QStringLiteral("cidade_desc"), QStringLiteral("Cidade"), false, QString(), true);
  DefinirCampo(QStringLiteral("dat_001_1"), QStringLiteral("Data de cadastro"), false, QStringLiteral("dd/mm/yyyy"), true);
  DefinirCampo(QStringLiteral("data_nascimento"), QStringLiteral("Data Nascimento"), false, QStringLiteral("dd/mm/yyyy"));
  DefinirCampo(QStringLiteral("saldo_atual"), QStringLiteral("Saldo"), false, QStringLiteral("#,##0.00"), true);
  DefinirCampo(QStringLiteral("saldo_devolucao"), QStringLiteral("Saldo devolução"), false, QStringLiteral("#,##0.00"),
               true);
  DefinirCampo(QStringLiteral("limite_credito"), QStringLiteral("Limite"), false, QStringLiteral("#,##0.00"));
  DefinirCampo(QStringLiteral("pontos_atuais"), QStringLiteral("Pontos atuais"), false, QString(), true);
  DefinirCampo(QStringLiteral("situacao"), QStringLiteral("STATUS"), false, QString(), true);
  DefinirCampo(QStringLiteral("obs_bloqueio"), QStringLiteral("Motivo de bloqueio:"), false, QString(), true);

  pgcCliente = new QTabWidget(PnlDados);
  gradeDados->addWidget(pgcCliente, 0, 0);
  auto* dados = new QWidget;
  auto* avancado = new QWidget;
  auto* adicionais = new QWidget;
  auto* financeiro = new QWidget;
  pgcCliente->addTab(dados, QStringLiteral("Dados"));
  pgcCliente->addTab(avancado, QStringLiteral("Avançado"));
  pgcCliente->addTab(adicionais, QStringLiteral("Adicionais"));
  pgcCliente->addTab(financeiro, QStringLiteral("Financeiro"));
  // The pages must be built before the buttons are connected below, because these calls create the
  // buttons and store them in the members.
  montarDados(dados);
  montarAvancado(avancado);
  {
    auto* g = new QGridLayout(adicionais);
    mmObservacoes = ligado(new dbui::DBMemo, dsCadastro, "observacao");
    ColocarComRotulo(g, mmObservacoes, QStringLiteral("Observações"), 0, 0);
    g->setRowStretch(1, 1);
  }
  montarFinanceiro(financeiro);

  // Ties a button to a member function and runs the handler through executar. The form is the
  // context object of the connection, so Qt drops the connection when the form is destroyed.
  auto acao = [this](QPushButton* b, void (TfrmDetalheCliente::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { executar([this, handler] { (this->*handler)(); }); });
  };
  acao(btBuscaCep, &TfrmDetalheCliente::btBuscaCepClick);
  acao(btBuscaBairro, &TfrmDetalheCliente::btBuscaBairroClick);
  acao(btIncluirBairro, &TfrmDetalheCliente::btIncluirBairroClick);
  acao(btEditarBairro, &TfrmDetalheCliente::btEditarBairroClick);
  acao(btBuscaCidade, &TfrmDetalheCliente::btBuscaCidadeClick);
  acao(btAtivar, &TfrmDetalheCliente::btAtivarClick);
  acao(btBloquear, &TfrmDetalheCliente::btBloquearClick);
  acao(btDesbloquear, &TfrmDetalheCliente::btDesbloquearClick);
  acao(btPontosMais, &TfrmDetalheCliente::btPontosMaisClick);
  acao(btPontosMenos, &TfrmDetalheCliente::btPontosMenosClick);
  acao(btLancarCredito, &TfrmDetalheCliente::btLancarCreditoClick);
  acao(btLancarDebito, &TfrmDetalheCliente::btLancarDebitoClick);

  // Comes after the SQL, the fields, the pages and the button connections, so that everything it
  // may touch through this class's overrides already exists.
  Create(QStringLiteral("cli_001"), QStringLiteral("sit_001"), id_cliente, true, true, true);
  if (id_cliente != 0) {
    // An existing customer opens ready for editing. A code that finds no row leaves the dataset
    // empty, and then there is nothing to edit.
    if (!qrCadastro->IsEmpty()) qrCadastro->Edit();
  } else {
    // A customer made for a caller starts without the credit-limit block.
    campo("b_limite_fiado").setAsBoolean(false);
  }
  // The lists read the customer's code from the dataset, so they can be filled only after Create.
  // The state handler then sets the buttons for the state reached at the end of construction.
  abrirListas();
  dsCadastroStateChange();
}

TfrmDetalheCliente::~TfrmDetalheCliente() = default;

// The method is const but returns a field that can be changed, so const methods such as
// cidadePeloNome can use it as well as the handlers that write.
db::Field& TfrmDetalheCliente::campo(const char* nome) const { return qrCadastro->FieldByName(QLatin1String(nome)); }

void TfrmDetalheCliente::montarDados(QWidget* pagina) {
  using dbui::DBEdit;
  auto* g = new QGridLayout(pagina);
  g->setHorizontalSpacing(10);
  g->setVerticalSpacing(4);
  // Running grid row, raised after each line of controls. It reaches 8 for the account and points
  // boxes, and row 9 then takes the spare height. A new line needs its own ++l, or its controls
  // land on top of the next ones.
  int l = 0;
  edCodigo = ligado(new DBEdit, dsCadastro, "cli_001");
  ColocarComRotulo(g, edCodigo, QStringLiteral("Código"), l, 0);
  edNome = ligado(new DBEdit, dsCadastro, "cli_002");
  edNome->setValidator(ValidadorMaiusculas(edNome));
  ColocarComRotulo(g, edNome, QStringLiteral("Nome / Razão social"), l, 1, 3);
  ++l;
  rgTipoPessoa = new dbui::DBRadioGroup(QStringLiteral("Tipo"));
  // The first list is what the user sees and the second is what is stored: choosing "Jurídica"
  // writes J to tipo_pessoa, which in turn runs TipoPessoaChange.
  rgTipoPessoa->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")}, {QStringLiteral("F"), QStringLiteral("J")});
  ligado(rgTipoPessoa, dsCadastro, "tipo_pessoa");
  ColocarComRotulo(g, rgTipoPessoa, QString(), l, 0);
  cbSituacaoIE = new dbui::DBComboBox;
  cbSituacaoIE->setItems({QStringLiteral("Isento"), QStringLiteral("Contribuinte"), QStringLiteral("Não contribuinte")},
                         {QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("N")});
  ligado(cbSituacaoIE, dsCadastro, "situacao_ie");
  ColocarComRotulo(g, cbSituacaoIE, QStringLiteral("Situação IE"), l, 1);
  cbSexo = new dbui::DBComboBox;
  cbSexo->setItems({QStringLiteral("Feminino"), QStringLiteral("Masculino"), QStringLiteral("Não se aplica")},
                   {QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("N")});
  ligado(cbSexo, dsCadastro, "sexo");
  ColocarComRotulo(g, cbSexo, QStringLiteral("Sexo"), l, 2);
  lbStatus = ligado(new dbui::DBText, dsCadastro, "situacao");
  ColocarComRotulo(g, lbStatus, QStringLiteral("STATUS"), l, 3);
  ++l;
  edCpfCnpj = ligado(new DBEdit, dsCadastro, "cli_004");
  ColocarComRotulo(g, edCpfCnpj, QStringLiteral("CPF / CNPJ:"), l, 0);
  edRgIe = ligado(new DBEdit, dsCadastro, "cli_005");
  ColocarComRotulo(g, edRgIe, QStringLiteral("RG / I.E:"), l, 1);
  edDataNascimento = ligado(new DBEdit, dsCadastro, "data_nascimento");
  ColocarComRotulo(g, edDataNascimento, QStringLiteral("Data Nascimento"), l, 2);
  edDataCadastro = ligado(new DBEdit, dsCadastro, "dat_001_1");
  ColocarComRotulo(g, edDataCadastro, QStringLiteral("Data de cadastro"), l, 3);
  ++l;
  edCep = ligado(new DBEdit, dsCadastro, "cep_002");
  ColocarComRotulo(g, comBotao(edCep, btBuscaCep, QStringLiteral("...")), QStringLiteral("Cep"), l, 0);
  edEndereco = ligado(new DBEdit, dsCadastro, "cep_004");
  edEndereco->setValidator(ValidadorMaiusculas(edEndereco));
  ColocarComRotulo(g, edEndereco, QStringLiteral("Endereço"), l, 1, 2);
  edNumero = ligado(new DBEdit, dsCadastro, "cli_008");
  ColocarComRotulo(g, edNumero, QStringLiteral("Número"), l, 3);
  ++l;
  edComplemento = ligado(new DBEdit, dsCadastro, "cli_009");
  ColocarComRotulo(g, edComplemento, QStringLiteral("Complemento"), l, 0, 2);
  edReferencia = ligado(new DBEdit, dsCadastro, "cli_007");
  ColocarComRotulo(g, edReferencia, QStringLiteral("Referência"), l, 2, 2);
  ++l;
  // Kept in a local of its real type so that carregarNomes can be called, then stored as a plain
  // DBEdit. btIncluirBairroClick casts edBairro back to TEditBairro without a check, so this
  // control must stay of that class.
  auto* bairro = ligado(new TEditBairro, dsCadastro, "bai_001");
  bairro->carregarNomes();
  edBairro = bairro;
  ColocarComRotulo(g, comBotao(edBairro, btBuscaBairro, QStringLiteral("..."), &btIncluirBairro, QStringLiteral("+")),
          QStringLiteral("Bairro"), l, 0);
  btIncluirBairro->setToolTip(QStringLiteral("Incluir bairro"));
  // The customer row keeps a copy of the district's name here, beside the code in bai_001.
  // BairroChange refreshes the copy when the code changes, and btEditarBairroClick refreshes it
  // when the district itself is renamed.
  edNomeBairro = ligado(new DBEdit, dsCadastro, "cep_003");
  {
    auto* caixa = new QWidget;
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(edNomeBairro, 1);
    btEditarBairro = new TBotaoPainel(QStringLiteral("✎"), caixa);
    btEditarBairro->setToolTip(QStringLiteral("Incluir bairro"));
    h->addWidget(btEditarBairro);
    ColocarComRotulo(g, caixa, QStringLiteral(" "), l, 1);
  }
  edCidade = ligado(new DBEdit, dsCadastro, "cid_001");
  ColocarComRotulo(g, comBotao(edCidade, btBuscaCidade, QStringLiteral("...")), QStringLiteral("Cidade"), l, 2);
  edNomeCidade = ligado(new DBEdit, dsCadastro, "cidade_desc");
  edUf = ligado(new DBEdit, dsCadastro, "uf");
  {
    auto* caixa = new QWidget;
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edNomeCidade, 3);
    h->addWidget(edUf, 1);
    ColocarComRotulo(g, caixa, QStringLiteral("UF"), l, 3);
  }
  ++l;
  edTelefone1 = ligado(new DBEdit, dsCadastro, "cli_012");
  ColocarComRotulo(g, edTelefone1, QStringLiteral("Telefone 1"), l, 0);
  edTelefone2 = ligado(new DBEdit, dsCadastro, "cli_013");
  ColocarComRotulo(g, edTelefone2, QStringLiteral("Telefone 2"), l, 1);
  // Bound to celular2, the same column as "CELULAR ( 2 )" on the advanced page. Both edits show
  // one value, so a change in either is a change to both.
  edTelefone3 = ligado(new DBEdit, dsCadastro, "celular2");
  ColocarComRotulo(g, edTelefone3, QStringLiteral("Telefone 3"), l, 2);
  for (DBEdit* e : {edTelefone1, edTelefone2, edTelefone3}) e->setMaxLength(11);
  edFidelidade = ligado(new DBEdit, dsCadastro, "codigo_fidelidade");
  ColocarComRotulo(g, edFidelidade, QStringLiteral("Fidelidade"), l, 3);
  ++l;
  edEmail = ligado(new DBEdit, dsCadastro, "email");
  ColocarComRotulo(g, edEmail, QStringLiteral("E-mail"), l, 0, 2);
  btAtivar = new TBotaoPainel(QStringLiteral("Desativar Cliente"));
  ColocarComRotulo(g, btAtivar, QString(), l, 3);
  ++l;

  auto* conta = new QGroupBox(QStringLiteral("Conta corrente"));
  auto* gc = new QGridLayout(conta);
  edSaldo = ligado(new DBEdit, dsCadastro, "saldo_atual");
  ColocarComRotulo(gc, edSaldo, QStringLiteral("Saldo"), 0, 0);
  edLimite = ligado(new dbui::DBCurrencyEdit, dsCadastro, "limite_credito");
  ColocarComRotulo(gc, edLimite, QStringLiteral("Limite"), 0, 1);
  edSaldoDevolucao = ligado(new DBEdit, dsCadastro, "saldo_devolucao");
  ColocarComRotulo(gc, edSaldoDevolucao, QStringLiteral("Saldo devolução"), 0, 2);
  ckLimiteFiado = ligado(new dbui::DBCheckBox(QStringLiteral("Bloquear fiado ao atingir limite")), dsCadastro,
                         "b_limite_fiado");
  gc->addWidget(ckLimiteFiado, 1, 0, 1, 2);
  btLancarCredito = new TBotaoPainel(QStringLiteral("Lancar Crédito"));
  btLancarDebito = new TBotaoPainel(QStringLiteral("Lancar Débito"));
  gc->addWidget(btLancarCredito, 1, 2);
  gc->addWidget(btLancarDebito, 1, 3);
  g->addWidget(conta, l, 0, 1, 3);

  auto* pontos = new QGroupBox(QStringLiteral("Pontos atuais"));
  auto* hp = new QHBoxLayout(pontos);
  edPontos = ligado(new DBEdit, dsCadastro, "pontos_atuais");
  btPontosMais = new TBotaoPainel(QStringLiteral("+"));
  btPontosMenos = new TBotaoPainel(QStringLiteral("-"));
  hp->addWidget(edPontos, 1);
  hp->addWidget(btPontosMais);
  hp->addWidget(btPontosMenos);
  g->addWidget(pontos, l, 3);
  for (int c = 0; c < 4; ++c) g->setColumnStretch(c, 1);
  g->setRowStretch(l + 1, 1);
}

void TfrmDetalheCliente::montarAvancado(QWidget* pagina) {
  using dbui::DBEdit;
  auto* g = new QGridLayout(pagina);
  edCelular1 = ligado(new DBEdit, dsCadastro, "celular1");
  ColocarComRotulo(g, edCelular1, QStringLiteral("CELULAR 1 (PARA SMS)"), 0, 0);
  edCelular2 = ligado(new DBEdit, dsCadastro, "celular2");
  ColocarComRotulo(g, edCelular2, QStringLiteral("CELULAR ( 2 )"), 0, 1);
  edCelular3 = ligado(new DBEdit, dsCadastro, "cli_014");
  ColocarComRotulo(g, edCelular3, QStringLiteral("CELULAR ( 3 )"), 0, 2);
  for (DBEdit* e : {edCelular1, edCelular2, edCelular3}) e->setMaxLength(11);
  // Shares the observacao column with the memo on the "Adicionais" page, so the two memos show and
  // edit the same text.
  mmObservacao = ligado(new dbui::DBMemo, dsCadastro, "observacao");
  mmObservacao->setFixedHeight(80);
  ColocarComRotulo(g, mmObservacao, QStringLiteral("Observação"), 1, 0, 3);

  auto* bloqueio = new QGroupBox(QStringLiteral("Bloquear cliente para delivery"));
  auto* gb = new QGridLayout(bloqueio);
  btBloquear = new TBotaoPainel(QStringLiteral("Bloquear cliente"));
  btDesbloquear = new TBotaoPainel(QStringLiteral("Desbloquear cliente"));
  gb->addWidget(btBloquear, 0, 0);
  gb->addWidget(btDesbloquear, 0, 1);
  lbMotivoBloqueio = ligado(new dbui::DBText, dsCadastro, "obs_bloqueio");
  lbMotivoBloqueio->setWordWrap(true);
  ColocarComRotulo(gb, lbMotivoBloqueio, QStringLiteral("Motivo de bloqueio:"), 1, 0, 2);
  g->addWidget(bloqueio, 2, 0, 1, 3);
  g->setRowStretch(3, 1);
}

void TfrmDetalheCliente::montarFinanceiro(QWidget* pagina) {
  auto* v = new QVBoxLayout(pagina);
  // Creates a query, its data source and its grid, and stores query and grid in the members passed
  // by reference. The query gets only its connection here; abrirListas supplies the SQL. The lists
  // are for reading: the query is read only and the source does not start an edit when someone
  // types in the grid.
  auto grade = [this](std::shared_ptr<db::Query>& q, dbui::DBGrid*& g) {
    q = std::make_shared<db::Query>(&frmmenu().Conexao());
    q->ReadOnly = true;
    auto* fonte = new dbui::DataSource(q, this);
    fonte->setAutoEdit(false);
    g = new dbui::DBGrid;
    g->setDataSource(fonte);
  };
  grade(qrHistorico, grdHistorico);
  grade(qrProdutos, grdProdutos);
  grade(qrContasReceber, grdContasReceber);
  grade(qrContasRecebidas, grdContasRecebidas);

  pgcFinanceiro = new QTabWidget;
  auto* historico = new QWidget;
  auto* vh = new QVBoxLayout(historico);
  vh->addWidget(grdHistorico, 1);
  auto* linhaTotal = new QHBoxLayout;
  linhaTotal->addStretch();
  linhaTotal->addWidget(new QLabel(QStringLiteral("Total:")));
  // Shows a zero total until abrirListas has added up the history.
  lbTotal = new QLabel(txt::Format(QStringLiteral("R$ %.2f"), {0.0}));
  linhaTotal->addWidget(lbTotal);
  vh->addLayout(linhaTotal);
  pgcFinanceiro->addTab(historico, QStringLiteral("Histórico"));
  pgcFinanceiro->addTab(grdProdutos, QStringLiteral("Produtos"));
  v->addWidget(pgcFinanceiro, 1);

  pgcContas = new QTabWidget;
  pgcContas->addTab(grdContasReceber, QStringLiteral("Contas a receber"));
  pgcContas->addTab(grdContasRecebidas, QStringLiteral("Contas recebidas"));
  v->addWidget(pgcContas, 1);
}

void TfrmDetalheCliente::abrirListas() {
  // With no row loaded, or for a new customer whose code is still 0, the lists are opened for
  // customer 0. Codes start at 1, so they come up empty but with their columns and headings in
  // place.
  const int cliente = qrCadastro->IsEmpty() ? 0 : campo("cli_001").AsInteger();
  auto abrir = [&](db::Query& q, const QString& sql, const QStringList& rotulos) {
    // Closing first allows the same query to be given new text and opened again. Each statement
    // passed in must use both :cliente and :empresa, because both are set without a check.
    q.Close();
    q.SQL.setText(sql);
    q.ParamByName(QStringLiteral("cliente")).setAsInteger(cliente);
    q.ParamByName(QStringLiteral("empresa")).setAsInteger(Projeto.iEmp);
    q.Open();
    // Headings go to columns by position, so the labels must follow the order of the select. The
    // double bound lets either list be the shorter one. Number and date formats follow the
    // column's type, not its name.
    for (int i = 0; i < q.FieldCount() && i < rotulos.size(); ++i) {
      db::Field& f = q.Fields(i);
      f.DisplayLabel = rotulos[i];
      if (f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Numeric)
        f.DisplayFormat = QStringLiteral("#,##0.00");
      else if (f.DataType() == db::FieldType::Date || f.DataType() == db::FieldType::DateTime)
        f.DisplayFormat = QStringLiteral("dd/mm/yyyy");
    }
  };
  // Rows that share sale, amount and date fold into one. A sale of 300.00 stored as three such
  // rows therefore shows once and adds 300.00 to the total, not 900.00. The date is already text
  // here, so the date format above does not apply to it.
  abrir(*qrHistorico,
        QStringLiteral("select id_venda, valor_nota, to_char(data, 'dd/mm/yyyy') as data from creceber"
                       " where id_cliente = :cliente and id_empresa = :empresa"
                       " group by id_venda, valor_nota, to_char(data, 'dd/mm/yyyy') order by id_venda"),
        {QStringLiteral("Número da venda"), QStringLiteral("Total"), QStringLiteral("Data")});
  abrir(*qrProdutos,
        QStringLiteral("select vi.mat_001, m.mat_003, vi.ite_002, vi.ite_003, vi.ite_005 from vendaitem vi"
                       " join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001"
                       " join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
                       " where v.cli_001 = :cliente and v.emp_001 = :empresa order by vi.mat_001"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
         QStringLiteral("Valor unitário"), QStringLiteral("Total")});
  // Takes the entries in situation 4, while the next list takes those in situation 7, so no entry
  // appears in both. Nulls count as zero in the remainder: 100.00 with nothing paid leaves 100.00,
  // and with 30.00 paid leaves 70.00.
  abrir(*qrContasReceber,
        QStringLiteral("select id_venda as venda, data_vencimento, valor, valor_pago,"
                       " coalesce(valor, 0) - coalesce(valor_pago, 0) as valor_restante from creceber"
                       " where id_cliente = :cliente and id_empresa = :empresa and id_situacao = 4 order by id_venda"),
        {QStringLiteral("venda"), QStringLiteral("Data vencimento"), QStringLiteral("Parcela"),
         QStringLiteral("Valor pago"), QStringLiteral("Valor restante")});
  abrir(*qrContasRecebidas,
        QStringLiteral("select id_venda as venda, data_vencimento, valor_total, data_pagamento from creceber"
                       " where id_cliente = :cliente and id_empresa = :empresa and id_situacao = 7 order by id_venda"),
        {QStringLiteral("venda"), QStringLiteral("Data vencimento"), QStringLiteral("Valor total"),
         QStringLiteral("Data do pagamento")});
  double total = 0;
  for (qrHistorico->First(); !qrHistorico->Eof(); qrHistorico->Next())
    total += qrHistorico->FieldByName(QStringLiteral("valor_nota")).AsFloat();
  // Adding up the total moves the cursor to the end, so it is brought back for the grid to start
  // at the first sale.
  qrHistorico->First();
  lbTotal->setText(txt::Format(QStringLiteral("R$ %.2f"), {total}));
  for (dbui::DBGrid* g : {grdHistorico, grdProdutos, grdContasReceber, grdContasRecebidas})
    g->gridModel()->CreateAllItems();
}

void TfrmDetalheCliente::qrCadastroAfterOpen() {
  // The rules are tied to fields looked up in the open dataset, which is why this happens after
  // opening. They also run when code writes a field, and other methods count on that: setting
  // cid_001 is enough to bring in the city's name and state.
  auto regra = [this](const char* nome, void (TfrmDetalheCliente::*handler)()) {
    campo(nome).OnChange = [this, handler](db::Field&) { (this->*handler)(); };
  };
  regra("cli_002", &TfrmDetalheCliente::NomeChange);
  regra("cli_004", &TfrmDetalheCliente::CpfCnpjChange);
  regra("bai_001", &TfrmDetalheCliente::BairroChange);
  regra("cid_001", &TfrmDetalheCliente::CidadeChange);
  regra("cep_002", &TfrmDetalheCliente::CepChange);
  regra("tipo_pessoa", &TfrmDetalheCliente::TipoPessoaChange);
  regra("sit_001", &TfrmDetalheCliente::SituacaoChange);
}

void TfrmDetalheCliente::qrCadastroNewRecord() {
  campo("emp_001").setAsInteger(Projeto.iEmp);
  // A placeholder only. The real code is worked out by the insert statement, and until then 0
  // matches no stored customer, so the duplicate check in CpfCnpjChange excludes nobody by
  // mistake.
  campo("cli_001").setAsInteger(0);
  for (const auto& [coluna, valor] : PadroesNovoCliente()) qrCadastro->FieldByName(coluna).setValue(valor);
  // Gives the form a date to show, with no time of day. The stored value comes from the database
  // clock in the insert statement.
  campo("dat_001_1").setAsDateTime(QDateTime(app::agora().date(), QTime(0, 0)));
  // The company's own city is offered as a start, unless a city name is already present. Only the
  // code is set; CidadeChange carries it over to the name and state. A company without a city
  // leaves the fields empty.
  if (campo("cidade_desc").AsString().isEmpty()) {
    auto q = AbrirConsulta(QStringLiteral("select cid_001 from empresas where emp_001 = :empresa"), {Projeto.iEmp});
    if (!q->IsEmpty() && !q->Fields(0).IsNull()) campo("cid_001").setValue(q->Fields(0).Value());
  }
}

// ----------------------------------------------------------------- field rules

void TfrmDetalheCliente::NomeChange() {
  // cli_003 has no edit on this form and follows cli_002, so each change of name overwrites it.
  // Outside an edit nothing is copied, because the dataset is not open for writing then.
  if (emEdicao()) campo("cli_003").setValue(campo("cli_002").Value());
}

void TfrmDetalheCliente::CpfCnpjChange() {
  db::Field& f = campo("cli_004");
  const QString digitado = semPontuacao(f.AsString());
  // An empty document is never compared, so customers without one do not clash with each other. It
  // also ends the rule at once if clearing the field below makes it run again.
  if (digitado.isEmpty()) return;
  // The customer's own code is left out, so retyping the same document on an existing record
  // raises no question. Of several matches, the one with the lowest code is named.
  auto q = AbrirConsulta(QStringLiteral("select cli_001, cli_002 from clientes where emp_001 = :empresa and ") +
                                     QLatin1String(kSqlDocumentoSemPontuacao) +
                                     QStringLiteral(" = :documento and cli_001 <> :proprio order by cli_001 limit 1"),
                                 {Projeto.iEmp, digitado, campo("cli_001").AsInteger()});
  if (q->IsEmpty()) return;
  const QString texto = QStringLiteral("O CPF/CNPJ informado já está cadastrado para o cliente: \r\n") +
                        q->FieldByName(QStringLiteral("cli_001")).AsString() + QStringLiteral(" - ") +
                        q->FieldByName(QStringLiteral("cli_002")).AsString() + QStringLiteral("\r\n") +
                        QStringLiteral("Deseja continuar com o registro mesmo assim?");
  // A repeated document is allowed if the user confirms it, so other code must not treat cli_004
  // as unique. A refusal empties the field and aborts the change.
  if (!Pergunta(texto)) {
    f.Clear();
    ui::Abort();
  }
}

void TfrmDetalheCliente::BairroChange() {
  db::Field& f = campo("bai_001");
  // Clearing the code leaves the district's name as it was. This return also stops the rule from
  // going round again when the unknown code below is cleared.
  if (f.IsNull()) return;
  auto q = AbrirConsulta(
      QStringLiteral("select bai_002 from bairro where bai_001 = :bairro and emp_001 = :empresa"),
      {f.AsInteger(), Projeto.iEmp});
  if (q->IsEmpty()) {
    ui::Aviso(QStringLiteral("Bairro") + QStringLiteral(" não encontrada(o)!"));
    f.Clear();
    ui::Abort();
  }
  campo("cep_003").setValue(q->Fields(0).Value());
}

void TfrmDetalheCliente::CidadeChange() { AplicarCidade(campo("cid_001"), campo("cidade_desc"), campo("uf")); }

// Looks the postal code up in the local table as soon as the field changes; the button handler
// btBuscaCepClick asks the lookup component instead. An unknown code changes nothing, so an
// address typed by hand survives. cid_001 is written first, which lets the city rule run before
// the city name of the found row is set.
void TfrmDetalheCliente::CepChange() {
  const QString cep = campo("cep_002").AsString();
  if (cep.isEmpty()) return;
  auto q = ConsultarCepLocal(cep);
  if (q->IsEmpty()) return;
  campo("cid_001").setValue(q->FieldByName(QStringLiteral("cid_001")).Value());
  campo("cep_004").setValue(q->FieldByName(QStringLiteral("cep_004")).Value());
  campo("cidade_desc").setValue(q->FieldByName(QStringLiteral("cid_002")).Value());
}

void TfrmDetalheCliente::TipoPessoaChange() {
  // Applies only to a new customer; changing the type of a stored one leaves the other fields
  // alone. Example: with sexo M, choosing J sets situacao_ie to C and sexo to N. Going back to F
  // then sets situacao_ie to N and sexo to F, so the earlier M is not restored.
  if (qrCadastro->State() != db::DataSetState::Insert) return;
  const QString tipo = campo("tipo_pessoa").AsString();
  if (tipo == QLatin1String("J")) {
    campo("situacao_ie").setAsString(QStringLiteral("C"));
    campo("sexo").setAsString(QStringLiteral("N"));
  } else if (tipo == QLatin1String("F")) {
    campo("situacao_ie").setAsString(QStringLiteral("N"));
    if (campo("sexo").AsString() == QLatin1String("N")) campo("sexo").setAsString(QStringLiteral("F"));
  }
}

void TfrmDetalheCliente::SituacaoChange() {
  const db::Field& sit = campo("sit_001");
  // In this form 3 is inactive, 4 is active and 5 is blocked; a null counts as 0 and enables
  // nothing. A blocked customer cannot be activated or deactivated, only unblocked, since the
  // first button is off for 5 and the unblock button is on for 5 alone.
  const int s = sit.IsNull() ? 0 : sit.AsInteger();
  const bool editando = emEdicao();
  if (s == 3) {
    btAtivar->setText(QStringLiteral("Ativar Cliente"));
    btAtivar->setEnabled(editando);
  } else if (s == 4) {
    btAtivar->setText(QStringLiteral("Desativar Cliente"));
    btAtivar->setEnabled(editando);
  } else {
    btAtivar->setEnabled(false);
  }
  btBloquear->setEnabled(editando && s == 4);
  btDesbloquear->setEnabled(editando && s == 5);
  // The buttons are set in any state, but the text may be written only during an edit. The
  // situation text is computed by the select, so after a change of code it has to be fetched
  // again, or the form would show the old status until the next reread.
  if (!editando) return;
  auto q = AbrirConsulta(QStringLiteral("select cast(fn_situacoes(:situacao) as varchar(40))"), {sit.Value()});
  campo("situacao").setValue(q->IsEmpty() ? QVariant() : q->Fields(0).Value());
}

// ----------------------------------------------------------------- buttons and states

void TfrmDetalheCliente::dsCadastroStateChange() {
  TfrmModeloCadastroSimples::dsCadastroStateChange();
  if (!btAtivar) return;  // still being built
  const auto s = qrCadastro->State();
  const bool editando = s == db::DataSetState::Edit || s == db::DataSetState::Insert;
  const bool navegando = s == db::DataSetState::Browse;
  const bool temLinha = qrCadastro->Active() && !qrCadastro->IsEmpty();
  // Account entries need a stored row with no edit under way: lancarMovimento ends by rereading
  // the record, which has no place among unsaved changes.
  btLancarCredito->setEnabled(navegando && temLinha);
  btLancarDebito->setEnabled(navegando && temLinha);
  for (QPushButton* b : {btBuscaBairro, btIncluirBairro, btEditarBairro, btBuscaCidade, btBuscaCep})
    b->setEnabled(editando);
  // Points can be changed on an existing customer only, so Insert is left out although it counts
  // as editing elsewhere. The two handlers test for the same state.
  btPontosMais->setEnabled(s == db::DataSetState::Edit);
  btPontosMenos->setEnabled(s == db::DataSetState::Edit);
  if (editando) {
    // While editing, the three situation buttons depend on the customer's situation, so
    // SituacaoChange decides. Otherwise all three are off.
    SituacaoChange();
  } else {
    btAtivar->setEnabled(false);
    btBloquear->setEnabled(false);
    btDesbloquear->setEnabled(false);
  }
}

void TfrmDetalheCliente::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  // The first page is brought forward before the focus is set, because the name edit lies on that
  // page.
  pgcCliente->setCurrentIndex(0);
  pgcContas->setCurrentIndex(0);
  edNome->setFocus();
}

void TfrmDetalheCliente::btNovoClick() {
  if (!btNovo->isEnabled()) return;
  // btExcluirClick closes the dataset after a removal, so it may have to be opened again before a
  // row can be appended.
  if (!qrCadastro->Active()) qrCadastro->Open();
  qrCadastro->Append();
  pgcCliente->setCurrentIndex(0);
  edNome->setFocus();
}

void TfrmDetalheCliente::verificarNome() {
  // A name of spaces alone counts as missing. Abort ends the caller too, so nothing after the
  // check is carried out. The save handler calls this early, and qrCadastroBeforePost repeats it
  // for a post that comes by another way.
  if (campo("cli_002").AsString().trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("Favor informar o nome"));
    edNome->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheCliente::qrCadastroBeforePost() { verificarNome(); }

int TfrmDetalheCliente::cidadePeloNome() const {
  return CidadePeloNome(frmmenu().Conexao(), campo("cidade_desc").AsString(), campo("uf").AsString());
}

void TfrmDetalheCliente::btSalvarClick() {
  if (!emEdicao()) return;
  // F5 can save while the cursor is still in an edit. These calls move the text on screen into the
  // fields first, so the checks and the post below see what the user typed.
  dsCadastro->UpdateRecord();
  jvdsCadastro->UpdateRecord();
  // The city code follows the city name and state; without a match it stays.
  if (const int cidade = cidadePeloNome()) campo("cid_001").setAsInteger(cidade);
  verificarNome();  // before any lock is taken
  if (qrCadastro->State() == db::DataSetState::Insert) {
    // New codes of the company's customers are taken one at a time.
    db::Connection& c = frmmenu().Conexao();
    // The lock comes before the post and lasts until the transaction ends, so reading the highest
    // code and inserting the next one cannot be split by another terminal. Without it, two
    // terminals could both read 41 and both try to insert 42. An error before commit leaves the
    // transaction unconfirmed.
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("clientes"), Projeto.iEmp);
    qrCadastro->Post();
    tx.commit();
  } else {
    qrCadastro->Post();
  }
  // The row as the database holds it, by the code the insert returned.
  qrCadastro->ParamByName(QStringLiteral("cli_001")).setValue(campo("cli_001").Value());
  // The insert and the update return only the columns of clientes. The reread also brings the
  // joined ones, such as the city's name and the users' names.
  qrCadastro->Refresh();
  Close();
}

void TfrmDetalheCliente::btExcluirClick() {
  if (!btExcluir->isEnabled()) return;
  // The statement passed in keeps the row and marks it inactive with 3, a state that btAtivarClick
  // can turn back to 4. The record is closed only when the call reports success; otherwise it
  // stays on screen.
  if (ExcluirRegistroInativando(
          QStringLiteral("update clientes set sit_001 = 3 where cli_001 = :codigo and emp_001 = :empresa"),
          {campo("cli_001").Value(), Projeto.iEmp}))
    qrCadastro->Close();
}

void TfrmDetalheCliente::btAtivarClick() {
  if (!emEdicao()) return;
  db::Field& sit = campo("sit_001");
  // The else matters: two separate tests would turn 3 into 4 and straight back into 3. Other
  // situations, such as 5, are left alone. Writing the field runs SituacaoChange, which renews the
  // button's caption, and the change is stored when the record is saved.
  if (sit.AsInteger() == 3)
    sit.setAsInteger(4);
  else if (sit.AsInteger() == 4)
    sit.setAsInteger(3);
}

void TfrmDetalheCliente::btBloquearClick() {
  // Only an active customer can be blocked. The state is tested again here, whatever the button
  // showed.
  if (!emEdicao() || campo("sit_001").AsInteger() != 4) return;
  QString motivo;
  SolicitarJustificativa(QStringLiteral("Motivo de bloqueio de cliente"), QStringLiteral("Cliente"),
                         campo("cli_001").AsString(), 0, motivo);
  // A blank reason cancels the blocking before any field is changed, so a customer blocked through
  // this button has a reason recorded.
  if (motivo.trimmed().isEmpty()) return;
  campo("sit_001").setAsInteger(5);
  campo("obs_bloqueio").setAsString(motivo);
}

void TfrmDetalheCliente::btDesbloquearClick() {
  if (!emEdicao() || campo("sit_001").AsInteger() != 5) return;
  if (!Pergunta(QStringLiteral("Confirma o desbloqueio do cliente?"))) return;
  // Returns the customer to active and removes the reason, which would otherwise remain on the
  // advanced page for a customer who is no longer blocked.
  campo("sit_001").setAsInteger(4);
  campo("obs_bloqueio").Clear();
}

void TfrmDetalheCliente::btPontosMaisClick() {
  if (qrCadastro->State() != db::DataSetState::Edit) return;
  // Changes the record being edited, not the database. Several clicks add up on screen, are stored
  // together by the save, and are lost if the edit is cancelled.
  campo("pontos_atuais").setAsInteger(campo("pontos_atuais").AsInteger() + 1);
}

void TfrmDetalheCliente::btPontosMenosClick() {
  if (qrCadastro->State() != db::DataSetState::Edit) return;
  campo("pontos_atuais").setAsInteger(campo("pontos_atuais").AsInteger() - 1);
}

void TfrmDetalheCliente::lancarMovimento(const QString& movimento) {
  // The credit and debit buttons are always enabled and disabled together, so testing one of them
  // serves for both kinds of movement.
  if (!btLancarCredito->isEnabled()) return;
  {
    TfrmDetalheClienteMovimentoConta dialogo(this, movimento, campo("cli_001").AsInteger());
    ExibirModal(dialogo);
  }
  // The dialog is destroyed by now and its movement, if any, is in the database. The reread brings
  // the new balance, which this form never writes itself. It is also done after a cancel, where it
  // simply shows the current row.
  qrCadastro->Refresh();
}

void TfrmDetalheCliente::btLancarCreditoClick() { lancarMovimento(QStringLiteral("C")); }
void TfrmDetalheCliente::btLancarDebitoClick() { lancarMovimento(QStringLiteral("D")); }

void TfrmDetalheCliente::btBuscaCepClick() {
  if (!emEdicao()) return;
  // Brings a postal code that is still being typed into the field, since the lookup reads the
  // field and not the edit.
  dsCadastro->UpdateRecord();
  const QString cep = campo("cep_002").AsString();
  if (cep.trimmed().isEmpty()) return;
  if (VUVeCEP1.BuscarPorCEP(cep) < 1) return;
  // Only the first address found is used. This is a reference into the component's result list, so
  // another search must not be started while it is still being read.
  const TVUVeCEPEndereco& e = VUVeCEP1.Enderecos.first();
  // A type "Rua" and a street "das Flores" give "RUA DAS FLORES". Trimming removes the leading
  // blank that an answer without a street type would leave.
  campo("cep_004").setAsString((e.Tipo_Logradouro + QLatin1Char(' ') + e.Logradouro).trimmed().toUpper());
  campo("cli_009").setAsString(e.Complemento);
  // The name and the state must both be written before cidadePeloNome runs, because it reads them
  // from these two fields.
  campo("cidade_desc").setAsString(e.Municipio.toUpper());
  campo("uf").setAsString(e.UF);
  // The city of the answer, when the city table knows it, becomes the city
  // code; the city rule then writes the name and state of the code held.
  if (const int cidade = cidadePeloNome())
    campo("cid_001").setAsInteger(cidade);
  else
    CidadeChange();
  edNumero->setFocus();
}

void TfrmDetalheCliente::btBuscaBairroClick() {
  if (!emEdicao()) return;
  edBairro->setFocus();
  // The numbers 2 and 3 pick bai_002 and bai_003 from the select for display. The filter limits
  // the search to active districts of the session company.
  TfrmBuscaRegistro busca(this, QStringLiteral("select bai_001, emp_001, bai_002, bai_003 from bairro"), {2, 3},
                          {QStringLiteral("Bairro"), QStringLiteral("Taxa de entrega")}, 0, 0,
                          QStringLiteral("sit_001=4 and emp_001=%1").arg(Projeto.iEmp), 0, 0);
  ExibirModal(busca);
  // Tag 1 means that a district was chosen; any other value leaves the customer unchanged. Setting
  // the code runs BairroChange, which fills in the name.
  if (busca.Tag == 1) campo("bai_001").setValue(busca.valor_retorno);
}

void TfrmDetalheCliente::btIncluirBairroClick() {
  if (!emEdicao()) return;
  {
    auto f = CriarFormulario(QStringLiteral("TfrmDetalheBairro"), this, {0});
    ExibirModal(*f);
  }
  // The names offered were read when the form was built, so they are read again to include a
  // district just added. The search then opens for the user to pick it, because adding a district
  // does not select it for the customer.
  static_cast<TEditBairro*>(edBairro)->carregarNomes();
  btBuscaBairroClick();
}

void TfrmDetalheCliente::btEditarBairroClick() {
  if (!emEdicao()) return;
  const int bairro = campo("bai_001").AsInteger();
  if (bairro <= 0) return;
  {
    auto f = CriarFormulario(QStringLiteral("TfrmDetalheBairro"), this, {bairro});
    // Puts the district form into editing before it is shown. If the form made is of another kind,
    // the cast gives null and it is shown as it stands.
    if (auto* cadastro = dynamic_cast<TfrmModeloCadastroSimples*>(f.get())) cadastro->btEditarClick();
    ExibirModal(*f);
  }
  // The district may have been renamed while its code stayed the same, so no change of bai_001
  // sets off BairroChange. The copied name is therefore read again here.
  auto q = AbrirConsulta(QStringLiteral("select bai_002 from bairro where bai_001 = :bairro and emp_001 = :empresa"),
                                 {bairro, Projeto.iEmp});
  if (!q->IsEmpty()) campo("cep_003").setValue(q->Fields(0).Value());
}

void TfrmDetalheCliente::btBuscaCidadeClick() {
  if (!emEdicao()) return;
  edCidade->setFocus();
  QVariant cidade;
  // Only the code is taken from the search; CidadeChange brings the name and the state.
  if (PesquisarCidade(this, cidade)) campo("cid_001").setValue(cidade);
}

// ----------------------------------------------------------------- keys

void TfrmDetalheCliente::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloCadastroSimples::ControlKeyDown(control, Key, Shift);
  // FormKeyDown leaves Enter alone when the focus is in the postal code, so that it reaches this
  // branch and starts the lookup instead of moving to the next control.
  if (control == edCep && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
    Key = 0;
    btBuscaCepClick();
    return;
  }
  // F2 depends on where the cursor is: it searches districts in the district edit and cities in
  // either city edit, and elsewhere it starts a new customer if that is allowed. In the postal
  // code it does nothing. The key is used up in each case.
  if (Key != Qt::Key_F2) return;
  Key = 0;
  if (control == edBairro)
    btBuscaBairroClick();
  else if (control == edCidade || control == edNomeCidade)
    btBuscaCidadeClick();
  else if (control != edCep && btNovo->isEnabled())
    btNovoClick();
}

void TfrmDetalheCliente::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModeloCadastroSimples::FormKeyDown(Key, Shift);
  // The key is cleared even when the button is disabled, so a shortcut that is not available now
  // does not go on to another control. The switch has already read Key by then, so clearing it
  // does not affect the choice of case.
  auto pressionar = [&Key](QPushButton* b, const std::function<void()>& acao) {
    Key = 0;
    if (b->isEnabled()) acao();
  };
  switch (Key) {
    case Qt::Key_F3: pressionar(btEditar, [this] { btEditarClick(); }); break;
    case Qt::Key_F4: pressionar(btExcluir, [this] { btExcluirClick(); }); break;
    case Qt::Key_F5: pressionar(btSalvar, [this] { btSalvarClick(); }); break;
    case Qt::Key_F6: pressionar(btCancelar, [this] { btCancelarClick(); }); break;
    case Qt::Key_Escape:
      Key = 0;
      Close();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      QWidget* foco = focusWidget();
      if (foco == edCep) break;  // the postal-code lookup (ControlKeyDown)
      // Enter works like Tab and moves to the next control. Clearing the key keeps the control
      // being left from acting on it as well.
      Key = 0;
      focusNextChild();
      break;
    }
    default: break;
  }
}

// ================================================================ TfrmDetalheClienteMovimentoConta

TfrmDetalheClienteMovimentoConta::TfrmDetalheClienteMovimentoConta(QWidget* owner, const QString& movimento,
                                                                   int id_cliente)
    : TfrmModelo(owner), FMovimento(movimento.toUpper()), FIdCliente(id_cliente) {
  setCaption(QStringLiteral("Cliente - Movimento de Conta"));
  resize(420, 240);
  auto* g = new QGridLayout(PnlDados);
  // Zero lies within the accepted range, so the edit alone does not stop an empty movement;
  // btConfirmaClick tests for it.
  edValor = new TCampoValor(PnlDados, 0, 999999999999.99);
  edValor->setObjectName(QStringLiteral("edValor"));
  edObservacao = new QLineEdit(PnlDados);
  edObservacao->setObjectName(QStringLiteral("edObservacao"));
  edObservacao->setMaxLength(200);
  rbDebito = new QRadioButton(QStringLiteral("Débito"), PnlDados);
  rbCredito = new QRadioButton(QStringLiteral("Crédito"), PnlDados);
  // The caller has already chosen the kind of movement, so the radio buttons only show it and are
  // disabled below. FMovimento was put in upper case, so "d" works like "D". Confirming reads
  // FMovimento, not these buttons.
  rbDebito->setChecked(FMovimento == QLatin1String("D"));
  rbCredito->setChecked(FMovimento == QLatin1String("C"));
  rbDebito->setEnabled(false);
  rbCredito->setEnabled(false);
  ColocarComRotulo(g, edValor, QStringLiteral("Valor"), 0, 0);
  auto* tipo = new QWidget(PnlDados);
  auto* h = new QHBoxLayout(tipo);
  h->addWidget(rbDebito);
  h->addWidget(rbCredito);
  g->addWidget(tipo, 0, 1);
  ColocarComRotulo(g, edObservacao, QStringLiteral("Observação"), 1, 0, 2);
  g->setRowStretch(2, 1);
  btConfirma = adicionarBotao(QStringLiteral("Confirma"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

void TfrmDetalheClienteMovimentoConta::FormShow() {
  TfrmModelo::FormShow();
  edValor->setFocus();
}

void TfrmDetalheClienteMovimentoConta::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  // Enter confirms from any field of this dialog, unlike in the customer form, where it moves the
  // focus.
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    btConfirmaClick();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  }
}

void TfrmDetalheClienteMovimentoConta::btConfirmaClick() {
  if (!edValor->commit()) return;  // not an amount, or past the amounts taken: said why
  double valor = edValor->Value();  // within the edit's range
  // The test is made on the rounded amount, so one that is too small to survive rounding is
  // refused like zero. The same rounding is then applied to the value that is tested against the
  // limit and posted.
  if (txt::ArredondarMoeda(valor) <= 0) {
    ui::Aviso(QStringLiteral("Valor inválido!"));
    edValor->setFocus();
    return;
  }
  valor = txt::ArredondarMoeda(valor);
  const QString observacao = edObservacao->text().trimmed();
  // Each movement needs a reason, and spaces alone do not count. On these early returns the dialog
  // stays open with what was typed.
  if (observacao.isEmpty()) {
    ui::Aviso(QStringLiteral("Informe o motivo do lançamento!"));
    edObservacao->setFocus();
    return;
  }
  const bool debito = FMovimento == QLatin1String("D");
  double saldo = 0, limite = 0;
  // Carries the refusal out of the block, so that the message appears after the transaction has
  // ended. Shown inside it, the message would keep the customer's row locked until the user
  // answered.
  bool recusado = false;
  {
    // The limit test and the movement hold the customer's row, so two
    // terminals never both spend the same credit.
    db::Connection& c = frmmenu().Conexao();
    db::TransactionScope tx(c);
    // The row stays locked until the transaction ends, so a second terminal taking this same lock
    // waits here and then tests the limit against the new balance.
    c.exec(QStringLiteral("select 1 from clientes where cli_001 = $1 and emp_001 = $2 for update"),
           {QVariant(FIdCliente), QVariant(Projeto.iEmp)});
    // Only a debit is tested against the limit; a credit goes straight to the posting. The balance
    // and the limit obtained by the test are used in the message below.
    if (debito && !VerificaLimiteCreditoCliente(saldo, limite, FIdCliente, Projeto.iEmp, valor)) {
      recusado = true;
    } else {
      // The dialog's letters are translated for the account: "D" becomes "S" and anything else
      // becomes "E". Only this branch commits, so a refused debit leaves the block with nothing
      // confirmed.
      LancarMovimentoContaCliente(Projeto.iEmp, FIdCliente, Projeto.iUsuario, valor,
                                  debito ? QStringLiteral("S") : QStringLiteral("E"), observacao, app::agora(),
                                  QVariant(), false, 0, true, false);
      tx.commit();
    }
  }
  if (recusado) {
    ui::Aviso(txt::Format(QStringLiteral("O cliente não possui saldo suficente!\r\nSaldo: %m\r\nLimite: %m"),
                          {saldo, limite}));
    edValor->setFocus();
    return;
  }
  // Tag tells the outcome to whoever opened the dialog: 1 for a posted movement, 0 for a cancel.
  Tag = 1;
  Close();
}

void TfrmDetalheClienteMovimentoConta::btCancelarClick() {
  Tag = 0;
  Close();
}

// ================================================================ TfrmConsCliente

TfrmConsCliente::TfrmConsCliente(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          // A derived table, so the situation's text is searched like a column.
          QStringLiteral("select * from (select cli_001, emp_001, cli_002, cli_012, cli_013, codigo_fidelidade,"
                         " cidade_desc, cast(fn_situacoes(sit_001) as varchar(40)) as situacao, cli_004 from clientes)"
                         " clientes"),
          {0, 2, 3, 4, 5, 6, 7, 8}, {0, 2, 3, 4, 5, 6, 7, 8},
          {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Telefone 1"), QStringLiteral("Telefone 2"),
           QStringLiteral("Cód. Fidelidade"), QStringLiteral("Cidade"), QStringLiteral("Status"),
           QStringLiteral("CPF/CNPJ")},
          1, QStringLiteral("emp_001=%1").arg(Projeto.iEmp), 900, 500) {
  // The column numbers passed above count the derived table's select from 0. Number 1, emp_001, is
  // skipped in the display but must stay in the select, because the company filter refers to it.
  // The headings follow the same order as the numbers, so a column added in the middle shifts both
  // lists.
  setCaption(QStringLiteral("Clientes"));
  setTitulo(QStringLiteral("Cadastro de Cliente"));
}

void TfrmConsCliente::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheCliente"), 0); }

void TfrmConsCliente::btAbrirRegistroClick() {
  // With an empty list there is no current row to read a code from. Without this test, the form
  // could be opened with a code that belongs to no customer, or with 0, which means a new one.
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheCliente"), qrConsulta->FieldByName(QStringLiteral("cli_001")).AsInteger());
}
