/*
 * Lets the user choose the delivery address of an order, edit a customer's further addresses and
 * look through the company's districts. The chooser builds its rows in memory, two fixed ones plus
 * those of the database, and hands back a key; its Alterar button opens the edit form by class
 * name, takes over the address picked there and loads the rows again. In the edit form
 * FIdEnderecoSelecionado is both the result for the caller and the switch between insert and
 * update, so loading a row, clearing the fields and saving all depend on it. Both address forms
 * read through the same SELECT, and a confirmed choice sets Tag to 1 before closing.
 */
#include "delivery/EnderecosDelivery.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "delivery/BuscaClienteDelivery.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The customer's further addresses with their district's name.
const char* const kSqlEnderecos =
    "select e.id, e.cep, e.endereco, e.numero, e.bairro, b.bai_002 as bairro_desc,"
    " e.cidade, e.uf, e.complemento, e.referencia from clientes_enderecos e"
    " left join bairro b on b.bai_001 = e.bairro and b.emp_001 = :empresa"
    " where e.cliente = :cliente order by e.id";

QLineEdit* campoTexto(QWidget* pai) {
  auto* e = new QLineEdit(pai);
  return e;
}

}  // namespace

// ================================================================ TfrmSelecionaEndereco

TfrmSelecionaEndereco::TfrmSelecionaEndereco(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Dados Endereco"));
  setTitulo(QStringLiteral("Selecionar Endereço"));
  resize(720, 400);
  auto* v = new QVBoxLayout(PnlDados);
  v->setContentsMargins(8, 8, 8, 8);
  lblCliente = new QLabel(PnlDados);
  lblCliente->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
  v->addWidget(lblCliente);
  // A table in memory, since the pickup and main address rows do not come from clientes_enderecos
  // and a query on that table could not show them.
  cdsEnderecos = std::make_shared<db::MemTable>();
  cdsEnderecos->addField(QStringLiteral("ID"), db::FieldType::Integer);
  cdsEnderecos->addField(QStringLiteral("ENDERECO"), db::FieldType::String, 1000);
  cdsEnderecos->CreateDataSet();
  dsEnderecos = new dbui::DataSource(cdsEnderecos, this);
  dsEnderecos->setAutoEdit(false);
  cxGridEnderecos = new dbui::DBGrid(PnlDados);
  cxGridEnderecos->setDataSource(dsEnderecos);
  cxGridEnderecos->gridModel()->addColumn(QStringLiteral("ENDERECO"), QStringLiteral("Endereço"));
  cxGridEnderecos->gridModel()->columnsChanged();
  cxGridEnderecos->OnEnter = [this] { executar([this] { btConfirmarClick(); }); };
  cxGridEnderecos->OnDblClick = [this] { executar([this] { btConfirmarClick(); }); };
  v->addWidget(cxGridEnderecos, 1);
  btAlterar = adicionarBotao(QStringLiteral("Alterar"), [this] { btAlterarClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  FPkClienteEndereco = -1;
}

// A destructor's body runs before the members and the child widgets are destroyed, so the grid
// lets go of its data source while both still exist.
TfrmSelecionaEndereco::~TfrmSelecionaEndereco() { cxGridEnderecos->setDataSource(nullptr); }

// The keys -1 and 0 are put in by hand and the stored addresses follow in id order: a customer
// with the addresses 14 and 20 gets the rows -1, 0, 14, 20. The text of row 0 is whatever
// FEnderecoPadrao holds at this moment, so that has to be set before the call.
void TfrmSelecionaEndereco::CarregarEnderecos() {
  QVector<QVector<QVariant>> linhas{{-1, QString::fromUtf8(kTextoRetiradaBalcao)}, {0, FEnderecoPadrao}};
  auto q = AbrirConsulta(QString::fromLatin1(kSqlEnderecos), ArrayDeVariant(Projeto.iEmp, FPkCliente));
  for (q->First(); !q->Eof(); q->Next()) {
    auto t = [&](const char* c) { return q->FieldByName(QLatin1String(c)).AsString(); };
    linhas.push_back({q->FieldByName(QStringLiteral("id")).AsInteger(),
                      TextoEnderecoEntrega(t("endereco"), t("numero"), t("bairro_desc"), t("complemento"),
                                           t("referencia"))});
  }
  cdsEnderecos->loadRows(cdsEnderecos->fieldDefs(), linhas);
  // A key that is no longer among the rows falls back to the first one, the pickup. The move is
  // made on the table, so the grid has to be brought to the same record afterwards.
  if (!cdsEnderecos->Locate(QStringLiteral("ID"), FPkClienteEndereco)) cdsEnderecos->First();
  cxGridEnderecos->syncToRecord();
}

// The rows are loaded on showing and not in the constructor, because the caller fills in the
// customer, the main address text and the key only after the form exists.
void TfrmSelecionaEndereco::FormShow() {
  TfrmModelo::FormShow();
  CarregarEnderecos();
  cxGridEnderecos->setFocus();
}

void TfrmSelecionaEndereco::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Escape) {
    // A key set to 0 counts as used up, and the return keeps Escape from the inherited handler.
    Key = 0;
    Close();
    return;
  }
  TfrmModelo::FormKeyDown(Key, Shift);
}

// The key is copied out of the current row before closing, since the caller reads it from the
// form's fields and not from the table.
void TfrmSelecionaEndereco::btConfirmarClick() {
  if (cdsEnderecos->IsEmpty()) return;
  FSelecionouEndereco = true;
  FPkClienteEndereco = cdsEnderecos->FieldByName(QStringLiteral("ID")).AsInteger();
  Tag = 1;
  Close();
}

// FPkClienteEndereco is not put back, and btAlterarClick may have changed it, so a caller has to
// look at FSelecionouEndereco before using the key.
void TfrmSelecionaEndereco::btCancelarClick() {
  FSelecionouEndereco = false;
  Close();
}

void TfrmSelecionaEndereco::btAlterarClick() {
  // Remembered before the edit form opens, because CarregarEnderecos replaces the rows and the
  // highlight would be lost with them.
  const int destacado = cdsEnderecos->IsEmpty() ? FPkClienteEndereco
                                                : cdsEnderecos->FieldByName(QStringLiteral("ID")).AsInteger();
  auto f = CriarFormulario(QStringLiteral("TfrmClienteEnderecos"), this,
                           {FPkCliente, QStringLiteral("CLIENTE: ") + lblCliente->text()});
  ExibirModal(*f);
  // Read through the Qt property, as the form was made by class name and its type is not used
  // here; it has to happen before f is released.
  const int escolhido = f->property("FIdEnderecoSelecionado").toInt();
  f.reset();
  // The main address may have changed through the customer form.
  FEnderecoPadrao = TextoEnderecoPrincipalCliente(FPkCliente);
  // Only a real address id replaces the highlighted key. With row 14 highlighted, picking 20 in
  // the edit form moves the highlight to 20, while -1 (nothing picked) leaves it on 14. The
  // order's key is final only after btConfirmarClick.
  FPkClienteEndereco = escolhido > 0 ? escolhido : destacado;
  CarregarEnderecos();
}

// ================================================================ TfrmClienteEnderecos

TfrmClienteEnderecos::TfrmClienteEnderecos(QWidget* owner, int idCliente, const QString& rotulo)
    : TfrmModelo(owner), FPkCliente(idCliente) {
  setCaption(QStringLiteral("Endereços - Cliente"));
  resize(900, 560);
  // The default city and state: those of company 1.
  auto padrao = AbrirConsulta(QStringLiteral("select c.cid_002, e.est_003 from empresas em"
                                             " join cidades c on c.cid_001 = em.cid_001"
                                             " left join estados e on e.est_001 = c.est_001 where em.emp_001 = 1"),
                              {});
  // The inner join on cidades gives no row when company 1 has no known city, and both defaults
  // then stay empty. The state is joined from the left, so a city without one is still used.
  if (!padrao->IsEmpty()) {
    FCidadePadrao = padrao->Fields(0).AsString();
    FEstadoPadrao = padrao->Fields(1).AsString();
  }

  auto* v = new QVBoxLayout(PnlDados);
  v->setContentsMargins(8, 8, 8, 8);
  lbCliente = new QLabel(rotulo, PnlDados);
  lbCliente->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
  v->addWidget(lbCliente);
  qrEnderecos = std::make_shared<db::Query>(&frmmenu().Conexao());
  // The grid's query only shows the rows; changes go through the statements in btSalvarClick,
  // followed by a fresh load.
  qrEnderecos->ReadOnly = true;
  auto* ds = new dbui::DataSource(qrEnderecos, this);
  cxGridEnderecos = new dbui::DBGrid(PnlDados);
  cxGridEnderecos->setDataSource(ds);
  auto* m = cxGridEnderecos->gridModel();
  m->addColumn(QStringLiteral("cep"), QStringLiteral("CEP"));
  m->addColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"));
  m->addColumn(QStringLiteral("bairro_desc"), QStringLiteral("Bairro"));
  m->addColumn(QStringLiteral("numero"), QStringLiteral("N°"));
  m->columnsChanged();
  cxGridEnderecos->OnDblClick = [this] { executar([this] { cxGridEnderecosDblClick(); }); };
  v->addWidget(cxGridEnderecos, 1);

  auto* g = new QGridLayout;
  v->addLayout(g);
  edCep = campoTexto(PnlDados);
  // Up to eight digits can be typed, and fewer are accepted too, so a partial code can reach the
  // lookup. The validator does not filter setText, so a stored code appears as it is.
  edCep->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), edCep));
  // Without this registration eventFilter would not see the field lose focus, and the lookup would
  // run on Enter only.
  edCep->installEventFilter(this);
  connect(edCep, &QLineEdit::returnPressed, this, [this] { executar([this] { edCepKeyEnter(); }); });
  edEndereco = campoTexto(PnlDados);
  edNumero = campoTexto(PnlDados);
  edBairro = campoTexto(PnlDados);
  // The text has to belong to FIdBairro, which is what gets saved; typing here would change the
  // name and leave the id behind.
  edBairro->setReadOnly(true);
  edCidade = campoTexto(PnlDados);
  edUf = campoTexto(PnlDados);
  edUf->setMaxLength(2);
  edComplemento = campoTexto(PnlDados);
  edReferencia = campoTexto(PnlDados);
  // Enter in the last field saves, so an address can be entered without the mouse.
  connect(edReferencia, &QLineEdit::returnPressed, this, [this] { executar([this] { edReferenciaKeyEnter(); }); });
  btBuscaBairro = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  connect(btBuscaBairro, &QPushButton::clicked, this, [this] { executar([this] { btBuscaBairroClick(); }); });
  btConsBairro = new TBotaoPainel(QStringLiteral("Bairros"), PnlDados);
  connect(btConsBairro, &QPushButton::clicked, this, [this] { executar([this] { btConsBairroClick(); }); });
  ColocarComRotulo(g, edCep, QStringLiteral("CEP"), 0, 0);
  ColocarComRotulo(g, edEndereco, QStringLiteral("Endereço"), 0, 1, 2);
  ColocarComRotulo(g, edNumero, QStringLiteral("Número"), 0, 3);
  ColocarComRotulo(g, edBairro, QStringLiteral("Bairro"), 1, 0);
  g->addWidget(btBuscaBairro, 1, 1, Qt::AlignLeft | Qt::AlignBottom);
  g->addWidget(btConsBairro, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
  ColocarComRotulo(g, edCidade, QStringLiteral("Cidade"), 1, 3);
  ColocarComRotulo(g, edUf, QStringLiteral("UF"), 2, 0);
  ColocarComRotulo(g, edComplemento, QStringLiteral("Complemento"), 2, 1, 2);
  ColocarComRotulo(g, edReferencia, QStringLiteral("Ponto de Referência"), 2, 3);

  btNovo = adicionarBotao(QStringLiteral("Novo"), [this] { btNovoClick(); });
  btSalvar = adicionarBotao(QStringLiteral("Salvar"), [this] { btSalvarClick(); });
  btCadastro = adicionarBotao(QStringLiteral("Cadastro"), [this] { btCadastroClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
}

// Detached here for the same reason as in the chooser: qrEnderecos is a member and is released
// after this body, before the child widgets are destroyed.
TfrmClienteEnderecos::~TfrmClienteEnderecos() { cxGridEnderecos->setDataSource(nullptr); }

// Without a customer id above 0 the query is not opened, which is why cxGridEnderecosDblClick asks
// Active first. The form starts with empty fields, ready for a new address.
void TfrmClienteEnderecos::FormShow() {
  TfrmModelo::FormShow();
  if (FPkCliente > 0) CarregarEnderecos();
  LimparCampos();
}

// Closed before it is opened again, so the query runs anew and shows what was just saved.
void TfrmClienteEnderecos::CarregarEnderecos() {
  qrEnderecos->Close();
  AbrirSQL(*qrEnderecos, QString::fromLatin1(kSqlEnderecos), ArrayDeVariant(Projeto.iEmp, FPkCliente));
}

// Does more than empty the fields: with FIdEnderecoSelecionado at -1 the next save inserts a new
// address, btConfirmarClick refuses, and FIdBairro at -1 makes a district choice necessary again.
void TfrmClienteEnderecos::LimparCampos() {
  for (QLineEdit* e : {edCep, edReferencia, edEndereco, edComplemento, edNumero, edBairro}) e->clear();
  edCidade->setText(FCidadePadrao);
  edUf->setText(FEstadoPadrao);
  FIdEnderecoSelecionado = -1;
  FIdBairro = -1;
  edCep->setFocus();
}

// Loads the row into the fields and changes the form over to updating it. The same id is what
// btConfirmarClick lets through to the caller.
void TfrmClienteEnderecos::cxGridEnderecosDblClick() {
  if (!qrEnderecos->Active() || qrEnderecos->IsEmpty()) return;
  auto t = [&](const char* c) { return qrEnderecos->FieldByName(QLatin1String(c)).AsString(); };
  FIdEnderecoSelecionado = qrEnderecos->FieldByName(QStringLiteral("id")).AsInteger();
  const db::Field& bairro = qrEnderecos->FieldByName(QStringLiteral("bairro"));
  // An address stored without a district gets -1, which btSalvarClick refuses, so it cannot be
  // saved again before a district is chosen.
  FIdBairro = bairro.IsNull() ? -1 : bairro.AsInteger();
  edCep->setText(t("cep"));
  edEndereco->setText(t("endereco"));
  edNumero->setText(t("numero"));
  edBairro->setText(t("bairro_desc"));
  edCidade->setText(t("cidade"));
  edUf->setText(t("uf"));
  edComplemento->setText(t("complemento"));
  edReferencia->setText(t("referencia"));
}

// Replaces street, complement, city and state with the web answer in capitals. An empty code or a
// lookup without a result leaves what the user typed; the house number is not filled in, so the
// focus goes there.
void TfrmClienteEnderecos::BuscarCep() {
  if (edCep->text().trimmed().isEmpty()) return;
  // The count has to be checked before first() below, which needs a list with at least one
  // element.
  if (VUVeCEP1.BuscarPorCEP(edCep->text()) < 1) return;
  const TVUVeCEPEndereco& e = VUVeCEP1.Enderecos.first();
  // The kind of street and its name become one text, "Rua" and "das Flores" giving "RUA DAS
  // FLORES". The trim removes the leading space when the kind is empty.
  edEndereco->setText((e.Tipo_Logradouro + QLatin1Char(' ') + e.Logradouro).trimmed().toUpper());
  edComplemento->setText(e.Complemento.toUpper());
  edCidade->setText(e.Municipio.toUpper());
  edUf->setText(e.UF.toUpper());
  // The district of the answer, when the company has one of that name (its
  // stored name compared without accents).
  auto q = AbrirConsulta(QStringLiteral("select bai_001, bai_002 from bairro where emp_001 = :empresa"
                                        " and remove_acentos(bai_002) = :nome order by bai_001 limit 1"),
                         ArrayDeVariant(Projeto.iEmp, e.Bairro.toUpper()));
  // Id and name come from the same row, and the name shown is the company's own spelling, not that
  // of the web answer.
  if (!q->IsEmpty()) {
    FIdBairro = q->Fields(0).AsInteger();
    edBairro->setText(q->Fields(1).AsString());
  }
  edNumero->setFocus();
}

void TfrmClienteEnderecos::edCepExit() { BuscarCep(); }
void TfrmClienteEnderecos::edCepKeyEnter() { BuscarCep(); }
void TfrmClienteEnderecos::edReferenciaKeyEnter() { btSalvarClick(); }

// Only reacts to the event and hands it on, so the field still does its own work on losing focus.
bool TfrmClienteEnderecos::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edCep && event->type() == QEvent::FocusOut) executar([this] { edCepExit(); });
  return TfrmModelo::eventFilter(watched, event);
}

// Offers only districts in state 4 of the session's company. Closing the search without a choice
// leaves Tag other than 1 and the district as it was; otherwise id and name are taken over
// together.
void TfrmClienteEnderecos::btBuscaBairroClick() {
  TfrmBuscaRegistro busca(this, QStringLiteral("select bai_001, bai_002, bai_003 from bairro"), {1, 2},
                          {QStringLiteral("Bairro"), QStringLiteral("Taxa de entrega")}, 0, 1,
                          QStringLiteral("sit_001 = 4 and emp_001 = %1").arg(Projeto.iEmp), 0, 0);
  ExibirModal(busca);
  if (busca.Tag != 1) return;
  FIdBairro = busca.valor_retorno.toInt();
  edBairro->setText(busca.qrBusca->FieldByName(QStringLiteral("bai_002")).AsString());
}

// Only opens the list for upkeep. It brings no district back; choosing one is the job of
// btBuscaBairroClick.
void TfrmClienteEnderecos::btConsBairroClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmConsBairro"), this);
  ExibirModal(*f);
}

void TfrmClienteEnderecos::btNovoClick() { LimparCampos(); }

// Inserts or updates depending on FIdEnderecoSelecionado, then loads the grid again and clears the
// fields. Street and district are required; a refusal returns before anything is written and keeps
// the input.
void TfrmClienteEnderecos::btSalvarClick() {
  if (edEndereco->text().trimmed().isEmpty()) {
    ui::Aviso(QStringLiteral("O campo ENDEREÇO é obrigatório, verifique..."));
    return;
  }
  if (FIdBairro == -1) {
    ui::Aviso(QStringLiteral("O campo BAIRRO é obrigatório, verifique..."));
    return;
  }
  // The eight values stand in the order in which both statements name them. The ninth is added per
  // case: the customer for an insert, the address id for an update, so a new column has to go into
  // all three places.
  const QVariantList valores = ArrayDeVariant(edCep->text(), edEndereco->text().trimmed(), edNumero->text(), FIdBairro,
                                              edCidade->text(), edUf->text(), edComplemento->text(),
                                              edReferencia->text());
  if (FIdEnderecoSelecionado == -1) {
    // Asked only for a new address, since an update does not touch the customer column.
    if (FPkCliente <= 0) {
      ui::Aviso(QStringLiteral("Cliente não informado, verifique..."));
      return;
    }
    // The new id stays in FIdEnderecoSelecionado only until LimparCampos below sets it back to -1,
    // so a new address has to be double-clicked before it can be confirmed.
    BuscarInteiro(FIdEnderecoSelecionado,
                  QStringLiteral("insert into clientes_enderecos (cep, endereco, numero, bairro, cidade, uf, complemento,"
                                 " referencia, cliente) values (:cep, :endereco, :numero, :bairro, :cidade, :uf,"
                                 " :complemento, :referencia, :cliente) returning id"),
                  QVariantList(valores) << QVariant(FPkCliente));
  } else {
    ExecutarSQLParametros(QStringLiteral("update clientes_enderecos set cep = :cep, endereco = :endereco,"
                                         " numero = :numero, bairro = :bairro, cidade = :cidade, uf = :uf,"
                                         " complemento = :complemento, referencia = :referencia where id = :id"),
                          QVariantList(valores) << QVariant(FIdEnderecoSelecionado));
  }
  CarregarEnderecos();
  LimparCampos();
}

// Needs a row loaded by double click; merely highlighting one in the grid leaves the id at -1 and
// brings up the notice.
void TfrmClienteEnderecos::btConfirmarClick() {
  if (FIdEnderecoSelecionado <= 0) {
    ui::Aviso(QStringLiteral("Não foi selecionado nenhum endereço, verifique..."));
    return;
  }
  Tag = 1;
  Close();
}

void TfrmClienteEnderecos::btCancelarClick() { Close(); }

// Opens the customer's own record, which holds the main address. That is why the chooser reads the
// main address text again after this form closes.
void TfrmClienteEnderecos::btCadastroClick() {
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), this, {FPkCliente});
  ExibirModal(*f);
}

// ================================================================ TfrmConsBairro

TfrmConsBairro::TfrmConsBairro(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(
          owner,
          QStringLiteral("select bai_001, emp_001, bai_002, bai_003, sit_001,"
                         " cast(fn_situacoes(sit_001) as varchar(100)) as status from bairro"),
          {0, 2, 3, 5}, {0, 2},
          {QStringLiteral("Código"), QStringLiteral("Bairro"), QStringLiteral("Taxa"), QStringLiteral("Status")}, 1,
          QStringLiteral(" emp_001 = %1").arg(Projeto.iEmp), 0, 0) {
  setCaption(QStringLiteral("Bairro"));
  setTitulo(QStringLiteral("Cadastro de Bairro"));
}

// Passes 0 where btAbrirRegistroClick passes the key of an existing district.
void TfrmConsBairro::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheBairro"), 0); }

void TfrmConsBairro::btAbrirRegistroClick() {
  // An empty list has no current row to take bai_001 from, hence the test first.
  if (TemRegistros()) AbrirCadastro(QStringLiteral("TfrmDetalheBairro"), qrConsulta->FieldByName(QStringLiteral("bai_001")).AsInteger());
}
