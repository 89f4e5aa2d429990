/*
 * Maintains the session company's suppliers with a record form, a list that opens it, and a
 * relabelled search dialog. Most of the logic hangs on field change handlers attached when the
 * record opens: the person type selects which document can be typed, CNPJ and CPF are checked for
 * validity and duplicates, and a postcode or city code fills in the address. These handlers also
 * run when code assigns a field, so the search buttons only set a value and let the handlers do
 * the rest. A shared flag stops the postcode fill from setting off the city lookup.
 */
#include "catalog/Fornecedores.h"

#include <QHBoxLayout>

#include "catalog/ApoioCadastros.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace {

// The left joins keep a postcode whose city, state or country is not registered. Column 0 is the
// internal key and is not shown; btCepClick relies on CEP_002 being column 1, since that is the
// value it returns.
const QString kSqlCep = QStringLiteral(
    "select CEP.CEP_001, CEP.CEP_002, CEP.CEP_004, CEP.CEP_003, CID.CID_002, EST.EST_003, PAI.PAI_002"
    " from CEPS CEP left join CIDADES CID on CID.CID_001 = CEP.CID_001"
    " left join ESTADOS EST on EST.EST_001 = CID.EST_001 left join PAISES PAI on PAI.PAI_001 = EST.PAI_001");

}  // namespace

// ================================================================ TfrmDetalheFornecedor

TfrmDetalheFornecedor::TfrmDetalheFornecedor(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Fornecedor"));
  resize(860, 600);
  // Both the code and the company are part of the condition, so a supplier is opened only within
  // its own company.
  qrCadastro->SQL.setText(QStringLiteral(
      "select id_fornecedor, id_empresa, nome_fantasia, razao_social, tipo_pessoa, cnpj, cpf, inscricao_estadual,"
      " inscricao_municipal, endereco_cep, endereco_logradouro, endereco_numero, endereco_complemento,"
      " endereco_bairro, id_cidade, endereco_cidade, endereco_uf, telefone1, telefone2, celular1, celular2,"
      " nome_contato1, nome_contato2, email, site, banco, agencia, conta, codigo_municipio, codigo_ibge, cnae,"
      " observacoes, data_cadastro, id_usuario_cadastro, id_situacao"
      " from fornecedor where id_fornecedor = :id_fornecedor and id_empresa = :id_empresa"));
  DefinirCampo(QStringLiteral("id_fornecedor"), QStringLiteral("Código"), false, QString(), true);
  DefinirCampo(QStringLiteral("nome_fantasia"), QStringLiteral("Fornecedor"), true);
  DefinirCampo(QStringLiteral("razao_social"), QStringLiteral("Razão social"));
  DefinirCampo(QStringLiteral("tipo_pessoa"), QStringLiteral("Tipo"), true);
  DefinirCampo(QStringLiteral("data_cadastro"), QStringLiteral("Data de cadastro"), true,
               QStringLiteral("dd/mm/yyyy hh:nn"), true);
  DefinirCampo(QStringLiteral("id_usuario_cadastro"), QStringLiteral("Usuário"), true);
  DefinirCampo(QStringLiteral("id_empresa"), QStringLiteral("Empresa"), true);
  DefinirCampo(QStringLiteral("id_situacao"), QStringLiteral("Ativo"), true);
  // Numbering is left to the base form, which is told the table, the key and the company column.
  // That is why qrCadastroNewRecord does not set id_fornecedor.
  DefinirCodigoAutomatico(QStringLiteral("fornecedor"), QStringLiteral("id_fornecedor"), QStringLiteral("id_empresa"));

  using dbui::DBEdit;
  int l = 0;
  edCodigo = AdicionarCampo<DBEdit>(QStringLiteral("Código"), QStringLiteral("id_fornecedor"), l, 0);
  rgTipoPessoa = new dbui::DBRadioGroup(QStringLiteral("Tipo"));
  // The letters are what the record stores. atualizarTipo compares against the same J and F, and
  // the list's query derives its type text from J.
  rgTipoPessoa->setItems({QStringLiteral("Jurídica"), QStringLiteral("Física")}, {QStringLiteral("J"), QStringLiteral("F")});
  colocarCampo(rgTipoPessoa, QString(), l, 1, 1);
  rgTipoPessoa->setDataField(QStringLiteral("tipo_pessoa"));
  rgTipoPessoa->setDataSource(dsCadastro);
  ckAtivo = AdicionarCampo<dbui::DBCheckBox>(QString(), QStringLiteral("id_situacao"), l, 2);
  ckAtivo->setText(QStringLiteral("Ativo"));
  // Ticked stores 4 and unticked stores 3, the two situations the list's Mostrar INATIVOS option
  // covers.
  ckAtivo->setValues(4, 3);
  edDataCadastro = AdicionarCampo<DBEdit>(QStringLiteral("Data de cadastro"), QStringLiteral("data_cadastro"), l, 3);
  ++l;
  edNomeFantasia = AdicionarCampo<DBEdit>(QStringLiteral("Fornecedor"), QStringLiteral("nome_fantasia"), l, 0, 2);
  edRazaoSocial = AdicionarCampo<DBEdit>(QStringLiteral("Razão social"), QStringLiteral("razao_social"), l, 2, 2);
  ++l;
  edCnpj = AdicionarCampo<DBEdit>(QStringLiteral("CNPJ"), QStringLiteral("cnpj"), l, 0);
  edCpf = AdicionarCampo<DBEdit>(QStringLiteral("CPF"), QStringLiteral("cpf"), l, 1);
  edInscricaoEstadual =
      AdicionarCampo<DBEdit>(QStringLiteral("Inscrição Estadual"), QStringLiteral("inscricao_estadual"), l, 2);
  edInscricaoMunicipal =
      AdicionarCampo<DBEdit>(QStringLiteral("Inscrição municipal"), QStringLiteral("inscricao_municipal"), l, 3);
  ++l;
  {
    // CEP and Cidade: an edit with its search button.
    auto comBotao = [this](DBEdit*& edit, QPushButton*& botao, const QString& rotulo, const QString& campo, int linha,
                           int coluna, std::function<void()> acao) {
      // The edit and its button share one box so that they occupy a single grid cell. Both are
      // handed back through references, which is how edCep, btCep, edIdCidade and btCidade get
      // their values.
      auto* caixa = new QWidget(PnlDados);
      auto* h = new QHBoxLayout(caixa);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(2);
      edit = new DBEdit(caixa);
      botao = new TBotaoPainel(QStringLiteral("..."), caixa);
      botao->setStyleSheet(QStringLiteral("min-width: 24px; padding: 2px 4px;"));
      h->addWidget(edit, 1);
      h->addWidget(botao);
      colocarCampo(caixa, rotulo, linha, coluna, 1);
      edit->setDataField(campo);
      edit->setDataSource(dsCadastro);
      // The action is moved into the connection because it runs on a later click, long after this
      // helper has returned.
      connect(botao, &QPushButton::clicked, this, [a = std::move(acao)] { executar(a); });
    };
    comBotao(edCep, btCep, QStringLiteral("CEP"), QStringLiteral("endereco_cep"), l, 0, [this] { btCepClick(); });
    edEndereco = AdicionarCampo<DBEdit>(QStringLiteral("Endereço"), QStringLiteral("endereco_logradouro"), l, 1, 2);
    edNumero = AdicionarCampo<DBEdit>(QStringLiteral("Número"), QStringLiteral("endereco_numero"), l, 3);
    ++l;
    edComplemento = AdicionarCampo<DBEdit>(QStringLiteral("Complemento"), QStringLiteral("endereco_complemento"), l, 0, 2);
    edBairro = AdicionarCampo<DBEdit>(QStringLiteral("Bairro"), QStringLiteral("endereco_bairro"), l, 2, 2);
    ++l;
    comBotao(edIdCidade, btCidade, QStringLiteral("Cidade"), QStringLiteral("id_cidade"), l, 0,
             [this] { btCidadeClick(); });
  }
  // The city's name continues the Cidade code on the same row, so its own caption is left blank.
  edCidade = AdicionarCampo<DBEdit>(QStringLiteral(" "), QStringLiteral("endereco_cidade"), l, 1, 2);
  edUf = AdicionarCampo<DBEdit>(QStringLiteral("UF"), QStringLiteral("endereco_uf"), l, 3);
  ++l;
  edTelefone1 = AdicionarCampo<DBEdit>(QStringLiteral("Telefone 1"), QStringLiteral("telefone1"), l, 0);
  edTelefone2 = AdicionarCampo<DBEdit>(QStringLiteral("Telefone 2"), QStringLiteral("telefone2"), l, 1);
  edCelular1 = AdicionarCampo<DBEdit>(QStringLiteral("Celular 1"), QStringLiteral("celular1"), l, 2);
  edCelular2 = AdicionarCampo<DBEdit>(QStringLiteral("Celular 2"), QStringLiteral("celular2"), l, 3);
  ++l;
  edContato1 = AdicionarCampo<DBEdit>(QStringLiteral("Nome contato 1"), QStringLiteral("nome_contato1"), l, 0, 2);
  edContato2 = AdicionarCampo<DBEdit>(QStringLiteral("Nome contato 2"), QStringLiteral("nome_contato2"), l, 2, 2);
  ++l;
  edEmail = AdicionarCampo<DBEdit>(QStringLiteral("Email"), QStringLiteral("email"), l, 0, 2);
  edSite = AdicionarCampo<DBEdit>(QStringLiteral("Site"), QStringLiteral("site"), l, 2, 2);
  ++l;
  edBanco = AdicionarCampo<DBEdit>(QStringLiteral("Banco"), QStringLiteral("banco"), l, 0, 2);
  edAgencia = AdicionarCampo<DBEdit>(QStringLiteral("Agência"), QStringLiteral("agencia"), l, 2);
  edConta = AdicionarCampo<DBEdit>(QStringLiteral("Conta"), QStringLiteral("conta"), l, 3);
  ++l;
  edCodigoMunicipio = AdicionarCampo<DBEdit>(QStringLiteral("Código do município"), QStringLiteral("codigo_municipio"), l, 0);
  edCodigoIbge = AdicionarCampo<DBEdit>(QStringLiteral("Código IBGE"), QStringLiteral("codigo_ibge"), l, 1);
  edCnae = AdicionarCampo<DBEdit>(QStringLiteral("CNAE"), QStringLiteral("cnae"), l, 2);
  ++l;
  mmObservacoes = AdicionarCampo<dbui::DBMemo>(QStringLiteral("Observações"), QStringLiteral("observacoes"), l, 0, 4);
  mmObservacoes->setFixedHeight(60);
  for (int c = 0; c < 4; ++c) gradeDados->setColumnStretch(c, 1);
  gradeDados->setRowStretch(l + 1, 1);

  // Covers two cases: a null field, when the whole record changed, and an edit of tipo_pessoa.
  // Changes to other fields are ignored, as they have no effect on which document can be typed.
  dsCadastro->OnDataChange = [this](dbui::DataSource&, db::Field* f) {
    if (!f || f->FieldName().compare(QLatin1String("tipo_pessoa"), Qt::CaseInsensitive) == 0) atualizarTipo();
  };

  // Called once the widgets exist, since the handlers and atualizarTipo use edCnpj and edCpf
  // directly. The call after it sets their state for the record just opened.
  Create(QStringLiteral("id_fornecedor"), QStringLiteral("id_situacao"), id, true, true, true);
  atualizarTipo();
}

// Attaches one member function to each field that has a rule. It is done after opening because the
// handlers belong to the query's field objects. They answer to any change of the value, whether
// typed or assigned by code.
void TfrmDetalheFornecedor::qrCadastroAfterOpen() {
  auto regra = [this](const char* campo, void (TfrmDetalheFornecedor::*handler)()) {
    qrCadastro->FieldByName(QLatin1String(campo)).OnChange = [this, handler](db::Field&) { (this->*handler)(); };
  };
  regra("tipo_pessoa", &TfrmDetalheFornecedor::TipoPessoaChange);
  regra("cnpj", &TfrmDetalheFornecedor::CnpjChange);
  regra("cpf", &TfrmDetalheFornecedor::CpfChange);
  regra("endereco_cep", &TfrmDetalheFornecedor::CepChange);
  regra("id_cidade", &TfrmDetalheFornecedor::CidadeChange);
}

// The audit columns have other names in this table than in formapgto, so they are passed
// explicitly. A new supplier starts as J (Jurídica), which makes CNPJ the document that can be
// typed.
void TfrmDetalheFornecedor::qrCadastroNewRecord() {
  PreencherAuditoria({.empresa = QStringLiteral("id_empresa"),
                      .usuario = QStringLiteral("id_usuario_cadastro"),
                      .data = QStringLiteral("data_cadastro"),
                      .situacao = QStringLiteral("id_situacao")});
  qrCadastro->FieldByName(QStringLiteral("tipo_pessoa")).setAsString(QStringLiteral("J"));
}

// The base checks come first, then two values are completed. A legal name that is empty or only
// spaces takes the trade name, so a supplier entered just as Padaria is stored with Padaria in
// both fields.
void TfrmDetalheFornecedor::qrCadastroBeforePost() {
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  db::Field& razao = qrCadastro->FieldByName(QStringLiteral("razao_social"));
  if (razao.AsString().trimmed().isEmpty())
    razao.setValue(qrCadastro->FieldByName(QStringLiteral("nome_fantasia")).Value());
  // Writes the inactive situation explicitly whenever the box is not ticked, whatever the field
  // held before.
  if (!ckAtivo->isChecked()) qrCadastro->FieldByName(QStringLiteral("id_situacao")).setAsInteger(3);
}

// Reports whether the supplier is still referred to by a material, a material's supplier list, an
// entry invoice or a payable. One row is enough to answer, so the union stops at the first. The
// company column is emp_001 in materiais and id_empresa in the other three.
bool TfrmDetalheFornecedor::RegistroEmUso() {
  return ExisteLinha(QStringLiteral(
      "select 1 from materiais where id_fornecedor = :id_fornecedor and emp_001 = :id_empresa"
      " union all select 1 from materiais_fornecedor where id_fornecedor = :id_fornecedor and id_empresa = :id_empresa"
      " union all select 1 from nota_entrada where id_fornecedor = :id_fornecedor and id_empresa = :id_empresa"
      " union all select 1 from cpagar where id_fornecedor = :id_fornecedor and id_empresa = :id_empresa limit 1"));
}

void TfrmDetalheFornecedor::dsCadastroStateChange() {
  TfrmModeloCadastroSimples::dsCadastroStateChange();
  // The null tests allow for a state change that arrives before the buttons have been created.
  if (btCep) btCep->setEnabled(emEdicao());
  if (btCidade) btCidade->setEnabled(emEdicao());
}

// At most one of the two documents is open for typing: J enables CNPJ, F enables CPF, and a closed
// query or another value disables both. A number already held by the disabled field is kept.
void TfrmDetalheFornecedor::atualizarTipo() {
  const QString tipo = qrCadastro->Active() ? qrCadastro->FieldByName(QStringLiteral("tipo_pessoa")).AsString() : QString();
  edCnpj->setEnabled(tipo == QLatin1String("J"));
  edCpf->setEnabled(tipo == QLatin1String("F"));
}

void TfrmDetalheFornecedor::TipoPessoaChange() { atualizarTipo(); }

// Common rule for both documents, run on each change of the field. It may ask up to two questions,
// one about an invalid number and one about a duplicate. Answering no to either clears the field
// and aborts the change; answering yes lets the value stand.
void TfrmDetalheFornecedor::documentoChange(const QString& campo, bool cnpj) {
  db::Field& f = qrCadastro->FieldByName(campo);
  const QString valor = f.AsString();
  // An emptied field needs no check. This also ends any repeated call caused by the Clear() below.
  if (valor.trimmed().isEmpty()) return;
  const QString nome = cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
  // The question comes up only when the validity test fails. An invalid number the user accepts
  // still goes on to the duplicate search.
  if (!(cnpj ? CNPJValido(valor) : CPFValido(valor)) &&
      !Pergunta(QStringLiteral("O %1 informado é inválido! Deseja continuar com o registro mesmo assim?").arg(nome))) {
    f.Clear();
    ui::Abort();
  }
  // The same number, punctuation aside, on another supplier of the company.
  const QString digitos = SomenteDigitos(valor);
  // Needed because the query turns missing documents into empty text: an entry such as "---" has
  // no digits and would match each supplier without a document.
  if (digitos.isEmpty()) return;
  // Both sides are compared as digits only, so 111.222.333-44 is found when stored as 11122233344.
  // The column name is inserted into the text because a parameter cannot stand for a column; the
  // callers pass only cnpj or cpf. The form "is distinct from" matters for a new supplier: with a
  // null own code a plain inequality would yield null and find nothing.
  auto q = AbrirConsulta(QStringLiteral("select id_fornecedor, nome_fantasia from fornecedor where id_empresa = :empresa"
                                " and regexp_replace(coalesce(%1, ''), '[^0-9]', '', 'g') = :digitos"
                                " and id_fornecedor is distinct from :proprio order by id_fornecedor limit 1")
                     .arg(campo),
                 {Projeto.iEmp, digitos, qrCadastro->FieldByName(QStringLiteral("id_fornecedor")).Value()});
  // When several suppliers share the number, the one with the lowest code is named in the
  // question.
  if (q->IsEmpty()) return;
  const QString texto = QStringLiteral("O %1 informado já está cadastrado para o fornecedor: \r\n").arg(nome) +
                        q->FieldByName(QStringLiteral("id_fornecedor")).AsString() + QStringLiteral(" - ") +
                        q->FieldByName(QStringLiteral("nome_fantasia")).AsString() + QStringLiteral("\r\n") +
                        QStringLiteral("Deseja continuar com o registro mesmo assim?");
  if (!Pergunta(texto)) {
    f.Clear();
    ui::Abort();
  }
}

void TfrmDetalheFornecedor::CnpjChange() { documentoChange(QStringLiteral("cnpj"), true); }
void TfrmDetalheFornecedor::CpfChange() { documentoChange(QStringLiteral("cpf"), false); }

// Completes the address from the local postcode table. A postcode not found there changes nothing,
// so the user can go on typing the address by hand.
void TfrmDetalheFornecedor::CepChange() {
  db::Field& cep = qrCadastro->FieldByName(QStringLiteral("endereco_cep"));
  if (cep.IsNull()) return;
  auto q = ConsultarCepLocal(cep.AsString());
  if (q->IsEmpty()) return;
  // Filling id_cidade below triggers CidadeChange, which would look the city up again and write
  // its name and state. The flag makes it return at once while the postcode data is being applied.
  preenchendoCep_ = true;
  // The destructor lowers the flag on every exit, including an exception while a field is
  // assigned. Left raised, it would disable the city lookup for the rest of the form's life.
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{preenchendoCep_};
  // Only what is still empty is filled: a street or city already typed stays.
  auto preencher = [this](const char* campo, const QVariant& valor) {
    // A field holding only spaces counts as empty. For example, with the street already typed and
    // the district blank, the street is kept and the district is filled.
    db::Field& f = qrCadastro->FieldByName(QLatin1String(campo));
    if (f.IsNull() || f.AsString().trimmed().isEmpty()) f.setValue(valor);
  };
  preencher("id_cidade", q->FieldByName(QStringLiteral("cid_001")).Value());
  preencher("endereco_logradouro", q->FieldByName(QStringLiteral("cep_004")).Value());
  preencher("endereco_cidade", q->FieldByName(QStringLiteral("cid_002")).Value());
  preencher("endereco_bairro", q->FieldByName(QStringLiteral("cep_003")).Value());
  preencher("endereco_uf", q->FieldByName(QStringLiteral("est_003")).Value());
}

// Runs when the city code is typed or chosen in the search, and hands the name and state fields to
// AplicarCidade along with the code.
void TfrmDetalheFornecedor::CidadeChange() {
  if (preenchendoCep_) return;
  AplicarCidade(qrCadastro->FieldByName(QStringLiteral("id_cidade")), qrCadastro->FieldByName(QStringLiteral("endereco_cidade")),
                qrCadastro->FieldByName(QStringLiteral("endereco_uf")));
}

// Only sets the postcode; the change handler then fills the address. The first number after the
// captions, 1, picks CEP_002 as the returned column. A dialog closed without a choice leaves Tag
// different from 1 and the record untouched.
void TfrmDetalheFornecedor::btCepClick() {
  if (!emEdicao()) return;
  edCep->setFocus();
  TfrmBuscaRegistro busca(this, kSqlCep, {1, 2, 3, 4, 5, 6},
                          {QStringLiteral("CEP"), QStringLiteral("Endereço"), QStringLiteral("Bairro"),
                           QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Pais")},
                          1, 0, QString(), 800, 500);
  ExibirModal(busca);
  if (busca.Tag == 1) qrCadastro->FieldByName(QStringLiteral("endereco_cep")).setValue(busca.valor_retorno);
}

// Like the postcode search, it assigns only the code and leaves the name and state to
// CidadeChange. If no city is chosen the field keeps its value.
void TfrmDetalheFornecedor::btCidadeClick() {
  if (!emEdicao()) return;
  edIdCidade->setFocus();
  QVariant cidade;
  if (PesquisarCidade(this, cidade)) qrCadastro->FieldByName(QStringLiteral("id_cidade")).setValue(cidade);
}

// ================================================================ TfrmConsFornecedor

namespace {
// The eleven columns are addressed by position in the constructor, so a column added or moved here
// has to be matched in the index lists and captions there. A type other than J, including a
// missing one, is shown as Física.
const QString kSqlFornecedores = QStringLiteral(
    "select id_fornecedor, nome_fantasia, razao_social,"
    " case when tipo_pessoa = 'J' then 'Jurídica' else 'Física' end as tipo_p, cnpj, cpf, nome_contato1,"
    " telefone1, telefone2, celular1, fn_situacoes(id_situacao) as situacao from fornecedor");
}

// The usual opening: active suppliers of the session company. The second constructor accepts
// another condition from the caller.
TfrmConsFornecedor::TfrmConsFornecedor(QWidget* owner)
    : TfrmConsFornecedor(owner, QStringLiteral("id_empresa=%1 and id_situacao=4").arg(Projeto.iEmp)) {}

// The second index list leaves out position 3, the type, because that column is computed by the
// query, and also positions 8 to 10.
TfrmConsFornecedor::TfrmConsFornecedor(QWidget* owner, const QString& filtro_where)
    : TfrmModeloConsultaTabelaUnica(
          owner, kSqlFornecedores, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 4, 5, 6, 7},
          {QStringLiteral("Código"), QStringLiteral("Fornecedor"), QStringLiteral("Razão Social"), QStringLiteral("Tipo"),
           QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("Contato"), QStringLiteral("Telefone 1"),
           QStringLiteral("Telefone 2"), QStringLiteral("Celular"), QStringLiteral("Status")},
          1, filtro_where, 900, 500) {
  setCaption(QStringLiteral("Fornecedores"));
  setTitulo(QStringLiteral("Cadastro de Fornecedor"));
  ckMostrarInativos = adicionarOpcaoBusca(QStringLiteral("Mostrar INATIVOS"));
}

// The situation text is set before the query is built, since MontaConsulta takes no arguments and
// works from the form's members. The focus goes to the search box last, so the user can type
// straight away.
void TfrmConsFornecedor::FormShow() {
  TfrmModeloConsultaTabelaUnica::FormShow();
  FAtivoInativo = QStringLiteral(" and id_situacao in (4)");
  MontaConsulta();
  edBusca->setFocus();
}

void TfrmConsFornecedor::btPesquisarClick() {
  // The session company's suppliers, active or (ticked) active and inactive;
  // searches typed afterwards keep to the same situations.
  FAtivoInativo = ckMostrarInativos->isChecked() ? QStringLiteral(" and id_situacao in (3,4)")
                                                 : QStringLiteral(" and id_situacao in (4)");
  // The [sit] mark keeps a place in the filter for the situation text set just above. This
  // assignment also replaces the condition given to the constructor, so from the first search on
  // the list covers the session company as a whole.
  filtro = QStringLiteral("id_empresa=%1 [sit]").arg(Projeto.iEmp);
  MontaConsulta();
}

// Enter in the search box starts the search, from the main keyboard (Return) or the keypad
// (Enter). Setting Key to 0 marks it as used, and the early return keeps the base form from
// handling it a second time. Other keys and controls go to the base.
void TfrmConsFornecedor::ControlKeyUp(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  if (control == edBusca && (Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
    Key = 0;
    focusNextChild();
    btPesquisarClick();
    return;
  }
  TfrmModeloConsultaTabelaUnica::ControlKeyUp(control, Key, Shift);
}

// Id 0 asks the record form for a new supplier.
void TfrmConsFornecedor::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheFornecedor"), 0); }

// Without rows there is no current code to read, so the call ends first. Unlike the payment
// methods list, it asks for no edit mode and opens the record through AbrirCadastro.
void TfrmConsFornecedor::btAbrirRegistroClick() {
  if (!TemRegistros()) return;
  AbrirCadastro(QStringLiteral("TfrmDetalheFornecedor"),
                qrConsulta->FieldByName(QStringLiteral("id_fornecedor")).AsInteger());
}

// ================================================================ TfrmBuscafornecedores

TfrmBuscafornecedores::TfrmBuscafornecedores(QWidget* sender, const QString& sql_consulta,
                                             const QVector<int>& campos_visiveis_grid,
                                             const QStringList& descricao_campos, int indice_campo_retorno,
                                             int indice_padrao_filtro, const QString& filtro_where, int largura_janela,
                                             int altura_janela, bool modo_touch, const QString& order_by)
    : TfrmBuscaRegistro(sender, sql_consulta, campos_visiveis_grid, descricao_campos, indice_campo_retorno,
                        indice_padrao_filtro, filtro_where, largura_janela, altura_janela, modo_touch, order_by) {
  // The search itself is inherited unchanged. The texts are replaced after the base constructor
  // has run, because btCadastrarCliente is created by the base.
  setWindowTitle(QStringLiteral("Pesquisa "));
  btCadastrarCliente->setText(QStringLiteral("Cad. Fornecedor"));
}
