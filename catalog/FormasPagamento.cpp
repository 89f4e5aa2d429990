/*
 * Keeps a company's payment methods: fixed option tables, a record form bound to one formapgto
 * row, and a list that opens it. The option tables supply the combos, and two of them also give
 * meaning to stored positions. The record form builds its widgets first, then opens the record,
 * and field hooks keep the account name, the account controls and the fee group in step with the
 * data. Saving pushes typed text into the fields, checks it, and for a new method draws the code
 * again under a table lock inside the inserting transaction. The list writes its own statement for
 * each search and reloads after the form closes.
 */
#include "catalog/FormasPagamento.h"

#include <QHBoxLayout>
#include <QScopeGuard>

#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// Turns a literal table into options. The texts are decoded as UTF-8 because several carry
// accents; the QVariant lets one table store numbers and another store letters.
QVector<OpcaoForma> opcoes(std::initializer_list<std::pair<const char*, QVariant>> lista) {
  QVector<OpcaoForma> v;
  for (const auto& [texto, valor] : lista) v.push_back({QString::fromUtf8(texto), valor});
  return v;
}

// Used together with valores() on the same table: both walk it in order, so text i and value i
// belong together when a combo takes the two lists.
QStringList textos(const QVector<OpcaoForma>& lista) {
  QStringList t;
  for (const OpcaoForma& o : lista) t << o.texto;
  return t;
}

QVariantList valores(const QVector<OpcaoForma>& lista) {
  QVariantList v;
  for (const OpcaoForma& o : lista) v << o.valor;
  return v;
}

// The kinds whose methods carry no card fee: cash, cheque, on account, other,
// transfer and online.
bool tipoSemTaxa(int sfi_codigo) {
  // Decides whether the fee group is usable when a record opens: kind 1 (Dinheiro) gives true and
  // disables it, kind 3 (Cartao de Crédito) gives false and leaves it enabled.
  return sfi_codigo == 1 || sfi_codigo == 2 || sfi_codigo == 5 || sfi_codigo == 10 || sfi_codigo == 11 ||
         sfi_codigo == 12;
}

}  // namespace

// Gaps are not reused: with codes 1, 2, 7 and 10000003 in the table the result is 8, since the
// online code is outside the limit. The coalesce turns an empty range into 0, hence 1. The value
// is only a proposal unless the caller holds the table lock.
int ProximoCodigoNovaFormaPgto(db::Connection& conexao) {
  int codigo = 0;
  BuscarInteiro(conexao, codigo, QStringLiteral("select coalesce(max(for_001), 0) + 1 from formapgto where for_001 < :limite"),
                {kInicioCodigosFormaPgtoOnline});
  return codigo;
}

// Position and stored value differ here: the values jump from 12 to 17, so position 12 holds 17.
// Code that needs the kind must therefore use the value (sfi_codigo), not the combo's index. The
// static is built on first use and the same list is returned afterwards.
const QVector<OpcaoForma>& TiposFormaPgto() {
  static const QVector<OpcaoForma> tipos = opcoes({
      {"Dinheiro", 1},
      {"Cheque", 2},
      {"Cartao de Crédito", 3},
      {"Cartao de Débito", 4},
      {"Prazo (Conta Ass.)", 5},
      {"Vale Alimentação", 6},
      {"Vale Refeição", 7},
      {"Vale Presente", 8},
      {"Vale Combustivel", 9},
      {"Outros", 10},
      {"Transferência", 11},
      {"Online", 12},
      {"Pagamento Instantâneo (PIX)", 17},
      {"Transferência bancária, Carteira Digital", 18},
      {"Programa de fidelidade, Cashback, Crédito Virtual", 19},
  });
  return tipos;
}

// Both parts of an entry get stored: the letter in bandeira_cartao and the position in
// bandeira_index. Inserting or reordering entries would make positions already saved point to
// another brand, so a new brand belongs at the end. The letters must stay distinct, and they are
// not always the initial: Aura is U because A is American Express.
const QVector<OpcaoForma>& BandeirasCartao() {
  static const QVector<OpcaoForma> bandeiras = opcoes({
      {"Master Card", QStringLiteral("M")}, {"Visa", QStringLiteral("V")},      {"American Express", QStringLiteral("A")},
      {"Elo", QStringLiteral("E")},         {"Hipercard", QStringLiteral("H")}, {"Outro", QStringLiteral("O")},
      {"Sorocred", QStringLiteral("S")},    {"Aura", QStringLiteral("U")},      {"Cabal", QStringLiteral("C")},
      {"Alelo", QStringLiteral("X")},       {"Banescard", QStringLiteral("B")}, {"Discover", QStringLiteral("D")},
      {"Goodcard", QStringLiteral("G")},    {"Greencard", QStringLiteral("Y")}, {"Hiper", QStringLiteral("Z")},
      {"Maxvan", QStringLiteral("N")},      {"Policard", QStringLiteral("P")},  {"Rede Compras", QStringLiteral("R")},
      {"Sodexo", QStringLiteral("L")},      {"Vale Card", QStringLiteral("K")}, {"VR", QStringLiteral("J")},
      {"Ticket", QStringLiteral("T")},
  });
  return bandeiras;
}

// There is no separate value, so the order is part of the stored data: 0 is Nenhuma, 4 is Pix, 13
// is Ifood. Moving an entry would change the meaning of link_comandaweb in existing rows.
const QStringList& FormasCardapioWeb() {
  static const QStringList formas = {
      QStringLiteral("Nenhuma"),        QStringLiteral("Dinheiro"),
      QStringLiteral("Cartão de Crédito"), QStringLiteral("Cartão de Débito"),
      QStringLiteral("Pix"),            QStringLiteral("Pix Automático"),
      QStringLiteral("Vale Refeição"),  QStringLiteral("Vale Alimentação"),
      QStringLiteral("Transferência Bancária"), QStringLiteral("Boleto"),
      QStringLiteral("Pic Pay"),        QStringLiteral("Crédito Próprio"),
      QStringLiteral("Cartão de Crédito ONLINE"), QStringLiteral("Ifood"),
  };
  return formas;
}

// ================================================================ TfrmDetalheFormaPgto

TfrmDetalheFormaPgto::TfrmDetalheFormaPgto(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
  setCaption(QStringLiteral("Cadastro de Forma de Pagamento"));
  resize(760, 460);
  // The row must match both the code and the session company, so a code belonging to another
  // company opens nothing, even though codes are unique over the whole table.
  qrCadastro->SQL.setText(QStringLiteral(
      "select for_001, emp_001, for_002, dat_001_1, dat_001_2, usu_001_1, usu_001_2, sfi_codigo, bandeira_cartao,"
      " bandeira_index, link_comandaweb, b_fiado, id_conta, prazo, b_devolucao, b_tef, flag_recebimento,"
      " imprimir_maquineta, invisivel, taxa, diasrepasse, codigo_ecf, sit_001,"
      " cast(fn_situacoes(sit_001) as varchar(40)) as situacao"
      " from formapgto where for_001 = :for_001 and emp_001 = :id_empresa"));
  DefinirCampo(QStringLiteral("for_001"), QStringLiteral("Código"), true, QString(), true);
  DefinirCampo(QStringLiteral("emp_001"), QStringLiteral("Empresa"), true);
  DefinirCampo(QStringLiteral("for_002"), QStringLiteral("Descrição"), true);
  DefinirCampo(QStringLiteral("dat_001_1"), QStringLiteral("Data Cadastro"), false, QStringLiteral("dd/mm/yyyy hh:nn"),
               true);
  DefinirCampo(QStringLiteral("sfi_codigo"), QStringLiteral("Tipo de forma de pagamento (SAT)"), true);
  DefinirCampo(QStringLiteral("bandeira_cartao"), QStringLiteral("Bandeira"));
  DefinirCampo(QStringLiteral("b_fiado"), QStringLiteral("Tipo À PRAZO"), true);
  DefinirCampo(QStringLiteral("id_conta"), QStringLiteral("Conta"));
  DefinirCampo(QStringLiteral("prazo"), QStringLiteral("Prazo"));
  DefinirCampo(QStringLiteral("b_devolucao"), QStringLiteral("Tipo Devolução"), true);
  DefinirCampo(QStringLiteral("b_tef"), QStringLiteral("Utiliza TEF"), true);
  DefinirCampo(QStringLiteral("taxa"), QStringLiteral("Taxa"), false, QStringLiteral("0.00"));
  DefinirCampo(QStringLiteral("diasrepasse"), QStringLiteral("Dias Repasse"));
  DefinirCampo(QStringLiteral("codigo_ecf"), QStringLiteral("Código ECF"), true);
  DefinirCampo(QStringLiteral("sit_001"), QStringLiteral("Ativo"), true);
  DefinirCampo(QStringLiteral("situacao"), QStringLiteral("Situação"), false, QString(), true);

  using dbui::DBCheckBox;
  using dbui::DBEdit;
  // The caption goes on the check box itself, so the field label is passed empty. Field names are
  // plain ASCII and need no decoding, unlike the captions.
  auto marcar = [this](const char* campo, const char* texto, int linha, int coluna) {
    auto* c = AdicionarCampo<DBCheckBox>(QString(), QLatin1String(campo), linha, coluna);
    c->setText(QString::fromUtf8(texto));
    return c;
  };
  int l = 0;
  edCodigo = AdicionarCampo<DBEdit>(QStringLiteral("Código"), QStringLiteral("for_001"), l, 0);
  // Not editable because the code is assigned by the program, and on a new record it can still
  // change at the moment of saving.
  edCodigo->setEnabled(false);
  edDataCadastro = AdicionarCampo<DBEdit>(QStringLiteral("Data Cadastro"), QStringLiteral("dat_001_1"), l, 1);
  edDataCadastro->setEnabled(false);
  ckAtivo = marcar("sit_001", "Ativo", l, 2);
  // Ticked stores 4, the situation the list treats as active; unticked stores 1.
  ckAtivo->setValues(4, 1);
  lbSituacao = AdicionarCampo<dbui::DBText>(QStringLiteral("Situação"), QStringLiteral("situacao"), l, 3);
  ++l;
  edDescricao = AdicionarCampo<DBEdit>(QStringLiteral("Descrição"), QStringLiteral("for_002"), l, 0, 4);
  ++l;
  cbTipo = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Tipo de forma de pagamento"), QStringLiteral("sfi_codigo"),
                                            l, 0, 2);
  cbTipo->setItems(textos(TiposFormaPgto()), valores(TiposFormaPgto()));
  cbBandeira = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Bandeira"), QStringLiteral("bandeira_cartao"), l, 2);
  cbBandeira->setItems(textos(BandeirasCartao()), valores(BandeirasCartao()));
  // A plain combo with no data field behind it: FormShow sets its position from link_comandaweb
  // and btSalvarClick writes it back. A change made here does not reach the record before that.
  cbFormaWeb = new QComboBox(PnlDados);
  cbFormaWeb->setObjectName(QStringLiteral("cbFormaWeb"));
  cbFormaWeb->addItems(FormasCardapioWeb());
  colocarCampo(cbFormaWeb, QStringLiteral("Forma Zandri Web"), l, 3, 1);
  ++l;
  ckFiado = marcar("b_fiado", "Tipo À PRAZO", l, 0);
  {
    // "Conta": the account code, its search button and its name.
    auto* caixa = new QWidget(PnlDados);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    edConta = new DBEdit(caixa);
    btConta = new TBotaoPainel(QStringLiteral("..."), caixa);
    btConta->setStyleSheet(QStringLiteral("min-width: 24px; padding: 2px 4px;"));
    lbConta = new QLabel(caixa);
    lbConta->setObjectName(QStringLiteral("lbConta"));
    h->addWidget(edConta);
    h->addWidget(btConta);
    h->addWidget(lbConta, 1);
    colocarCampo(caixa, QStringLiteral("Conta"), l, 1, 2);
    // The edit lives inside the composite box instead of being made by AdicionarCampo, so its
    // field and data source have to be set by hand.
    edConta->setDataField(QStringLiteral("id_conta"));
    edConta->setDataSource(dsCadastro);
    connect(btConta, &QPushButton::clicked, this, [this] { executar([this] { btContaClick(); }); });
  }
  edPrazo = AdicionarCampo<DBEdit>(QStringLiteral("Prazo"), QStringLiteral("prazo"), l, 3);
  ++l;
  ckDevolucao = marcar("b_devolucao", "Tipo Devolução", l, 0);
  ckTef = marcar("b_tef", "Utiliza TEF", l, 1);
  ckRecebimento = marcar("flag_recebimento", "Tipo Recebimento", l, 2);
  ckMaquineta = marcar("imprimir_maquineta", "Levar Maquineta", l, 3);
  ++l;
  ckInvisivel = marcar("invisivel", "Invisível", l, 0);
  gbTaxa = new QGroupBox(QStringLiteral("Taxa"), PnlDados);
  {
    auto* g = new QGridLayout(gbTaxa);
    edTaxa = new dbui::DBCurrencyEdit(gbTaxa);
    edTaxa->setDataField(QStringLiteral("taxa"));
    edTaxa->setDataSource(dsCadastro);
    edDiasRepasse = new DBEdit(gbTaxa);
    edDiasRepasse->setDataField(QStringLiteral("diasrepasse"));
    edDiasRepasse->setDataSource(dsCadastro);
    ColocarComRotulo(g, edTaxa, QStringLiteral("Taxa"), 0, 0);
    ColocarComRotulo(g, edDiasRepasse, QStringLiteral("Dias Repasse"), 0, 1);
  }
  // The group takes columns 1 and 2 of the row whose column 0 holds the Invisível box.
  gradeDados->addWidget(gbTaxa, l, 1, 1, 2);
  for (int c = 0; c < 4; ++c) gradeDados->setColumnStretch(c, 1);
  // The empty row below the last one takes the spare height, which keeps the fields together at
  // the top.
  gradeDados->setRowStretch(l + 1, 1);

  // A null field means the change concerns the record as a whole, not one edited field. The name
  // is then looked up again; with the data set closed an empty value is passed, which just clears
  // the label. Edits of id_conta itself are handled by its OnValidate.
  dsCadastro->OnDataChange = [this](dbui::DataSource&, db::Field* f) {
    if (!f) AtualizarNomeConta(qrCadastro->Active() ? qrCadastro->FieldByName(QStringLiteral("id_conta")).Value()
                                                    : QVariant());
  };

  // Has to come after the widgets are built and bound, because the overridden hooks use lbConta,
  // gbTaxa, edConta, btConta and cbFormaWeb without testing them for null.
  Create(QStringLiteral("for_001"), QStringLiteral("sit_001"), id, true, true, true);
  habilitarConta();
}

// Gives a new method its starting values. The code set here is for display and may be replaced
// when saving. The brand starts as O (Outro), and b_fiado starts false, which keeps the account
// controls disabled until it is ticked.
void TfrmDetalheFormaPgto::qrCadastroNewRecord() {
  PreencherAuditoria();
  qrCadastro->FieldByName(QStringLiteral("for_001")).setAsInteger(ProximoCodigoNovaFormaPgto(frmmenu().Conexao()));
  for (const char* campo : {"b_fiado", "b_devolucao", "b_tef", "invisivel"})
    qrCadastro->FieldByName(QLatin1String(campo)).setAsBoolean(false);
  qrCadastro->FieldByName(QStringLiteral("bandeira_cartao")).setAsString(QStringLiteral("O"));
  qrCadastro->FieldByName(QStringLiteral("codigo_ecf")).setAsInteger(1);
  qrCadastro->FieldByName(QStringLiteral("prazo")).setAsInteger(0);
}

// The handlers sit on the field objects of the open query, so they are attached here and not in
// the constructor. Changing either the account or b_fiado re-evaluates whether the account
// controls are usable.
void TfrmDetalheFormaPgto::qrCadastroAfterOpen() {
  db::Field& conta = qrCadastro->FieldByName(QStringLiteral("id_conta"));
  // A code that is not an active account of the company is refused as it is entered.
  conta.OnValidate = [this](db::Field&, const QVariant& novo) {
    if (!AtualizarNomeConta(novo)) ui::Abort();
  };
  conta.OnChange = [this](db::Field&) { habilitarConta(); };
  qrCadastro->FieldByName(QStringLiteral("b_fiado")).OnChange = [this](db::Field&) { habilitarConta(); };
  AtualizarNomeConta(conta.Value());
  // The fee group follows the kind shown when the record opened, and keeps
  // that state while the form is open.
  const db::Field& tipo = qrCadastro->FieldByName(QStringLiteral("sfi_codigo"));
  // An empty data set or a record without a kind leaves the group enabled; only a known kind
  // without a fee disables it.
  gbTaxa->setEnabled(qrCadastro->IsEmpty() || tipo.IsNull() || !tipoSemTaxa(tipo.AsInteger()));
}

// Serves both as display and as validation. The label is cleared first, so a failed lookup never
// leaves the previous account's name beside the new code. A null account is accepted, which lets
// the user empty the field; whether it may stay empty is decided in qrCadastroBeforePost.
bool TfrmDetalheFormaPgto::AtualizarNomeConta(const QVariant& conta) {
  lbConta->clear();
  if (conta.isNull() || !conta.isValid()) return true;
  QString nome;
  if (!BuscarTexto(nome, QStringLiteral("select descricao from conta where id_situacao=4 and id_conta=:conta and id_empresa=:empresa"),
                   {conta, Projeto.iEmp}, QStringLiteral("Conta"), true))
    return false;
  lbConta->setText(nome);
  return true;
}

// The account can be entered only while the record is being edited and b_fiado is set. Active() is
// tested first so that no field is read from a closed query. Disabling the controls does not clear
// an account already stored.
void TfrmDetalheFormaPgto::habilitarConta() {
  const bool fiado = qrCadastro->Active() && emEdicao() && qrCadastro->FieldByName(QStringLiteral("b_fiado")).AsBoolean();
  edConta->setEnabled(fiado);
  btConta->setEnabled(fiado);
}

// The web combo is not bound to the data source, so it has to be enabled and disabled here along
// with the edit state.
void TfrmDetalheFormaPgto::dsCadastroStateChange() {
  TfrmModeloCadastroSimples::dsCadastroStateChange();
  habilitarConta();
  cbFormaWeb->setEnabled(emEdicao());
}

// A null link_comandaweb, or a position outside the list, shows as entry 0 (Nenhuma): 13 selects
// Ifood, 14 falls back to 0. The combo is loaded before edit mode is entered, so saving without
// touching it writes back the position shown.
void TfrmDetalheFormaPgto::FormShow() {
  TfrmModeloCadastroSimples::FormShow();
  const db::Field& web = qrCadastro->FieldByName(QStringLiteral("link_comandaweb"));
  const int posicao = web.IsNull() ? 0 : web.AsInteger();
  cbFormaWeb->setCurrentIndex(posicao >= 0 && posicao < cbFormaWeb->count() ? posicao : 0);
  if (FEditar) btEditarClick();
}

// The search is limited to active accounts of the session company, the same condition
// AtualizarNomeConta checks. Column 0, id_conta, is the value returned.
void TfrmDetalheFormaPgto::btContaClick() {
  edConta->setFocus();
  TfrmBuscaRegistro busca(this,
                          QStringLiteral(" select id_conta, descricao,  cast(fn_situacoes(id_situacao) as varchar(100)) as "
                                         "situacao from conta "),
                          {0, 1, 2}, {QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Status")}, 0, 1,
                          QStringLiteral(" id_situacao=4 and id_empresa=%1").arg(Projeto.iEmp), 0, 0);
  ExibirModal(busca);
  // Tag is 1 when a row was chosen. Assigning the field runs its validation and change handlers,
  // so the account's name is filled in without further code here.
  if (busca.Tag == 1 && emEdicao())
    qrCadastro->FieldByName(QStringLiteral("id_conta")).setValue(busca.valor_retorno);
}

// Runs the base checks first, then requires an account for a method on credit. It is reached from
// Post, and also directly from btSalvarClick for a new record; in that second case the validado_
// flag keeps the checks from running twice.
void TfrmDetalheFormaPgto::qrCadastroBeforePost() {
  if (validado_) return;  // checked before the code lock was taken
  TfrmModeloCadastroSimples::qrCadastroBeforePost();
  if (qrCadastro->FieldByName(QStringLiteral("b_fiado")).AsBoolean() &&
      qrCadastro->FieldByName(QStringLiteral("id_conta")).IsNull()) {
    ui::Informacao(QStringLiteral("Informe o tipo de conta para Fiado!"));
    // A disabled widget cannot take the focus, so the state is tested first.
    if (edConta->isEnabled()) edConta->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheFormaPgto::btSalvarClick() {
  if (!emEdicao()) return;
  // Text still sitting in an edit is moved into the record before anything is read from it.
  // Without this the checks below and the saved row could miss the last value typed.
  dsCadastro->UpdateRecord();
  jvdsCadastro->UpdateRecord();
  // Kind 2 stays in the combo, so existing records can show it, but neither a new nor an existing
  // method can be saved with it.
  if (qrCadastro->FieldByName(QStringLiteral("sfi_codigo")).AsInteger() == 2) {
    ui::Informacao(QStringLiteral("Forma CHEQUE desabilitada."));
    ui::Abort();
  }
  // The letter is already in the record through the bound combo; this adds the position. For Visa
  // the row holds V in bandeira_cartao and 1 in bandeira_index.
  qrCadastro->FieldByName(QStringLiteral("bandeira_index")).setAsInteger(cbBandeira->currentIndex());
  qrCadastro->FieldByName(QStringLiteral("link_comandaweb")).setAsInteger(cbFormaWeb->currentIndex());
  if (qrCadastro->State() == db::DataSetState::Insert) {
    // The code proposed on "Novo" may have been taken meanwhile by another
    // terminal: take it again under the lock of the table (codes are global)
    // and insert in the same transaction. The messages come before the lock.
    qrCadastroBeforePost();
    // Makes the hook that Post triggers return at once, so no message box can hold up the table
    // lock while waiting for the user.
    validado_ = true;
    // Resets the flag on every way out, including an exception from Post. Left set, it would make
    // the next save skip its checks.
    const auto fim = qScopeGuard([this] { validado_ = false; });
    db::Connection& c = frmmenu().Conexao();
    db::TransactionScope tx(c);
    BloquearTabelaChave(c, QStringLiteral("formapgto"), 0);
    // Read only once the lock is held. If two terminals were both offered 42, the first saves 42
    // and the second, after waiting, reads 43.
    qrCadastro->FieldByName(QStringLiteral("for_001")).setAsInteger(ProximoCodigoNovaFormaPgto(c));
    qrCadastro->Post();
    tx.commit();
  } else {
    qrCadastro->Post();
  }
  // A form opened for a new method was queried with id 0. The parameter has to take the saved code
  // first, or the refresh would look for the old one and not find the new row.
  qrCadastro->ParamByName(QStringLiteral("for_001")).setValue(qrCadastro->FieldByName(QStringLiteral("for_001")).Value());
  qrCadastro->Refresh();
  Close();
}

// ================================================================ TfrmConsFormaPgto

namespace {
// The column order is relied on by the index lists and captions in the constructor: 0 is the code,
// 1 the description, 2 the situation. It carries no where clause because each user appends its
// own.
const QString kSqlFormas = QStringLiteral(
    "select for_001, for_002, cast(fn_situacoes(sit_001) as varchar(100)) as desc_status from formapgto");
}

// The opening filter already ends in an order by, so a further condition could not simply be
// appended to it. That is why btPesquisarClick rebuilds the statement from kSqlFormas.
TfrmConsFormaPgto::TfrmConsFormaPgto(QWidget* owner)
    : TfrmModeloConsultaTabelaUnica(owner, kSqlFormas, {0, 1, 2}, {0, 1},
                                    {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Status")}, 1,
                                    QStringLiteral(" emp_001 = %1 and sit_001 = 4 order by for_001").arg(Projeto.iEmp),
                                    0, 0) {
  setCaption(QStringLiteral("Formas de Pagamento"));
  setTitulo(QStringLiteral("Cadastro de Forma de Pagamento"));
  ckEncerradas = adicionarOpcaoBusca(QStringLiteral("ENCERRADAS"));
  // The list searches on every change of the text with its own statement (in
  // place of the base list's search, which appends to the menu's filter).
  disconnect(edBusca, &QLineEdit::textChanged, this, nullptr);
  connect(edBusca, &QLineEdit::textChanged, this, [this] { executar([this] { btPesquisarClick(); }); });
  // The clicked signal follows the user's clicks only; setting the box from code does not start a
  // search.
  connect(ckEncerradas, &QCheckBox::clicked, this, [this] { executar([this] { btPesquisarClick(); }); });
}

// Assembles the conditions first and sets the parameters afterwards under the same tests on campo,
// so a parameter is set only when its placeholder is in the text. Without ENCERRADAS only
// situation 4 is listed; with it the situation is not restricted.
void TfrmConsFormaPgto::btPesquisarClick() {
  QString sql = kSqlFormas + QStringLiteral(" where emp_001 = :empresa");
  if (!ckEncerradas->isChecked()) sql += QStringLiteral(" and sit_001 = 4");
  const QString texto = edBusca->text();
  const int campo = campoFiltroSelecionado();
  if (campo == 0)
    sql += QStringLiteral(" and for_001 = :codigo");
  else if (campo == 1)
    sql += QStringLiteral(" and for_002 like :descricao");
  sql += QStringLiteral(" order by for_001");
  qrConsulta->Close();
  qrConsulta->SQL.setText(sql);
  qrConsulta->ParamByName(QStringLiteral("empresa")).setAsInteger(Projeto.iEmp);
  // The code is matched exactly. Text that is not a number becomes 0 instead of raising an error
  // while the user is typing.
  if (campo == 0) qrConsulta->ParamByName(QStringLiteral("codigo")).setAsInteger(txt::StrToIntDef(texto, 0));
  // The description is matched anywhere in the text: typing pix searches for %pix%. The input goes
  // through EscaparLike before the outer signs are added, so that only those two are meant as
  // wildcards.
  if (campo == 1)
    qrConsulta->ParamByName(QStringLiteral("descricao"))
        .setAsString(QLatin1Char('%') + EscaparLike(texto) + QLatin1Char('%'));
  qrConsulta->Open();
  // Opening the new statement comes first, since captions and record count both refer to the
  // result just loaded.
  AtualizaCaptionsColunas();
  lbReg->setText(txt::Format(QStringLiteral("Total de %d registros localizados"), {qrConsulta->RecordCount()}));
}

void TfrmConsFormaPgto::btNovoClick() { AbrirCadastro(QStringLiteral("TfrmDetalheFormaPgto"), 0); }

void TfrmConsFormaPgto::btAbrirRegistroClick() {
  if (!TemRegistros()) return;
  {
    // The form is created here instead of through AbrirCadastro because FEditar has to be set
    // between creation and showing; FormShow reads it to enter edit mode.
    auto f = CriarFormulario(QStringLiteral("TfrmDetalheFormaPgto"), this,
                             {qrConsulta->FieldByName(QStringLiteral("for_001")).AsInteger()});
    f->setProperty("FEditar", true);
    ExibirModal(*f);
  }
  // The record may have been renamed or deactivated in the form, so the list is loaded again.
  Atualizar();
}
