/*
 * Shows one row of EMPRESAS in bound controls and saves it back. FormShow opens the row of
 * Projeto.iEmp, or starts a new one when it is missing, and then loads the plain edits from
 * company 1. Handlers hooked to the record's fields carry a change onwards: the CEP sets the city,
 * and the city sets state, country and IBGE code. The flag desbloqueado_ decides which controls
 * accept typing and is applied again after an opening. Confirming moves pending text into the
 * record, writes inside a transaction, and touches the shared Projeto values after the commit.
 */
#include "admin/forms/TfrmConfiguracaoEmpresa.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "admin/forms/TfrmSenhaConfig.h"
#include "platform/db/Connection.h"
#include "platform/http/HttpClient.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// LEFT JOINs keep the company row even when its city, state or country is missing; an inner join
// would return nothing and the form would start a new row instead. The joined names, the IBGE code
// and idRamoAtividade are read for display and are absent from COLUNAS, so no save writes them.
const char* const SQL_EMPRESA =
    "SELECT EMP.emp_001, EMP.emp_002, EMP.emp_003, EMP.emp_004, EMP.emp_005, EMP.emp_006, EMP.emp_007, EMP.emp_008,"
    " EMP.emp_012, EMP.emp_013, EMP.emp_014, EMP.cid_001, EMP.cep_002, EMP.cep_003, EMP.cep_004, EMP.crt_codigo,"
    " EMP.MENSAGEM_FISCAL, EMP.CHAVE_PIX, CID.cid_002, CID.CID_003 as cod_ibge, EST.est_003, PAI.pai_002,"
    " EMP.TELEFONE_PROPRIETARIO, EMP.idRamoAtividade"
    " FROM EMPRESAS EMP"
    " LEFT JOIN CIDADES CID ON CID.CID_001 = EMP.CID_001"
    " LEFT JOIN ESTADOS EST ON EST.EST_001 = CID.EST_001"
    " LEFT JOIN PAISES PAI ON PAI.PAI_001 = EST.PAI_001"
    " WHERE EMP_001 = :ID";

// The columns the update and the insert write, in that order.
const char* const COLUNAS[] = {"emp_001", "emp_002", "emp_003", "emp_004",  "emp_005",  "emp_006",
                               "emp_007", "emp_008", "emp_012", "emp_013",  "emp_014",  "cid_001",
                               "cep_002", "cep_003", "cep_004", "crt_codigo", "mensagem_fiscal", "chave_pix",
                               "telefone_proprietario"};

// Both halves of an INSERT come from this one list, which keeps names and parameters in step: an
// empty prefix gives "emp_001, emp_002, ..." and ":" gives ":emp_001, :emp_002, ...".
QString listaColunas(const QString& prefixo) {
  QStringList l;
  for (const char* c : COLUNAS) l << prefixo + QLatin1String(c);
  return l.join(QStringLiteral(", "));
}

// Reads one key without throwing for a missing one: an absent key or a JSON null gives a null
// QString. Text comes back without its quotes, and another kind of value comes back as its JSON
// text, so the number 120 becomes "120".
QString textoJson(const nlohmann::json& o, const char* nome) {
  const auto it = o.find(nome);
  if (it == o.end() || it->is_null()) return QString();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

// What is typed into the edit goes in upper case.
void maiusculas(QLineEdit* e) {
  // textEdited fires for the user's typing and not for setText, so the replacement below does not
  // call this handler again.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    if (t == t.toUpper()) return;
    // setText moves the cursor to the end. Without putting it back, a letter typed in the middle
    // of a word would send the next one to the end of the text.
    const int cursor = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(cursor);
  });
}

}  // namespace

// The setting is read from the file at each call, so a changed address is used by the next lookup.
// A value made of blanks counts as missing because it is trimmed before the test.
QString TfrmConfiguracaoEmpresa::URLConsultaCNPJ() {
  const QString url = ini::IniFile(ArquivoConfig())
                          .ReadString(QStringLiteral("INSTALACAO"), QLatin1String(CHAVE_URL_CNPJ), QString())
                          .trimmed();
  return url.isEmpty() ? URLConsultaCNPJPadrao() : url;
}

// Creates queries, controls and connections but opens no query; that waits for FormShow. The
// second argument is ignored. The order matters in places: the data sources must exist before the
// controls bound to them, and the buttons before their clicks are connected.
TfrmConfiguracaoEmpresa::TfrmConfiguracaoEmpresa(QWidget* owner, int) : TfrmPadrao(owner) {
  setObjectName(QStringLiteral("frmConfiguracaoEmpresa"));
  setWindowTitle(QStringLiteral("Configurações  Empresa"));
  SetSufix(QStringLiteral("ConfiguracaoEmpresa"));
  resize(820, 560);

  db::Connection* c = &frmmenu().Conexao();
  qrEmpresa = std::make_shared<db::Query>(c);
  qrEmpresa->SQL.setText(QLatin1String(SQL_EMPRESA));
  QStringList atribuicoes;
  // arg replaces both %1 marks with the same name, giving for example "emp_002 = :emp_002".
  for (const char* col : COLUNAS) atribuicoes << QStringLiteral("%1 = :%1").arg(QLatin1String(col));
  // The key column is itself in the SET list, so the WHERE needs a parameter of its own. With
  // :emp_001 in both places, a changed code would look for the row under its new number.
  qrEmpresa->ModifySQL =
      QStringLiteral("UPDATE EMPRESAS SET ") + atribuicoes.join(QStringLiteral(", ")) + QStringLiteral(" WHERE emp_001 = :OLD_emp_001");
  qrEmpresa->InsertSQL = QStringLiteral("INSERT INTO EMPRESAS (") + listaColunas(QString()) + QStringLiteral(") VALUES (") +
                         listaColunas(QStringLiteral(":")) + QStringLiteral(")");
  qrEmpresa->DeleteSQL = QStringLiteral("DELETE FROM EMPRESAS WHERE emp_001 = :OLD_emp_001");
  // The field rules and change handlers are attached from here, so reopening the query in
  // abrirEmpresa brings them back without a separate call.
  qrEmpresa->AfterOpen = [this](db::DataSet&) { ligarCampos(); };
  qrRegime = std::make_shared<db::Query>(c);
  qrRegime->SQL.setText(QStringLiteral("select distinct crt_codigo, crt_descricao from regime_tributario order by crt_codigo"));
  qrRamo = std::make_shared<db::Query>(c);
  qrRamo->SQL.setText(QStringLiteral("select * from ramo_atividade order by id"));
  dsEmpresa = new dbui::DataSource(qrEmpresa, this);
  dsRegime = new dbui::DataSource(qrRegime, this);
  dsRamo = new dbui::DataSource(qrRamo, this);
  RegistrarDataSet(qrEmpresa.get());

  auto* v = new QVBoxLayout(pnCorpo);
  auto* titulo = new QHBoxLayout;
  lbTitulo = new QLabel(QStringLiteral("Dados Empresa"), pnCorpo);
  lbTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  cxImage1 = new QToolButton(pnCorpo);
  cxImage1->setText(QStringLiteral("✕"));
  cxImage1->setAutoRaise(true);
  cxImage1->setObjectName(QStringLiteral("cxImage1"));
  titulo->addWidget(lbTitulo);
  titulo->addStretch();
  titulo->addWidget(cxImage1);
  v->addLayout(titulo);

  auto* g = new QGridLayout;
  v->addLayout(g, 1);
  int linha = 0;
  // Makes an edit bound to a column of qrEmpresa. The column must be one that SQL_EMPRESA returns,
  // under its alias where it has one, as with cod_ibge.
  auto editar = [this](const char* campo, const char* nome) {
    auto* e = new dbui::DBEdit(dsEmpresa, QLatin1String(campo), pnCorpo);
    e->setObjectName(QLatin1String(nome));
    return e;
  };
  // A labelled control takes two grid rows, the label in row l and the control in row l + 1, which
  // is why linha advances by 2 after a band. With linha at 2, the labels sit in row 2, the
  // controls in row 3, and the next band starts at 4.
  auto rotulo = [&](const QString& texto, QWidget* controle, int l, int coluna, int colunas = 1) {
    auto* r = new QLabel(texto, pnCorpo);
    r->setBuddy(controle);
    g->addWidget(r, l, coluna, 1, colunas);
    g->addWidget(controle, l + 1, coluna, 1, colunas);
  };
  auto acao = [this](QPushButton* b, void (TfrmConfiguracaoEmpresa::*h)()) {
    connect(b, &QPushButton::clicked, this, [this, h] { dbui::ExecutarAcao([this, h] { (this->*h)(); }); });
  };
  // Puts the edit and a search button side by side in one container and returns the container,
  // which is what goes into the grid. The button is handed back through the reference, so btCep
  // and btCidade are set only after this call.
  auto comBotao = [&](dbui::DBEdit* edit, QPushButton*& botao) {
    auto* caixa = new QWidget(pnCorpo);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    edit->setParent(caixa);
    botao = new QPushButton(QStringLiteral(". . ."), caixa);
    h->addWidget(edit, 1);
    h->addWidget(botao);
    return caixa;
  };

  cxDBTextEdit6 = editar("emp_001", "cxDBTextEdit6");
  dbeRazaoSocial = editar("emp_002", "dbeRazaoSocial");
  cxDBTextEdit2 = editar("emp_003", "cxDBTextEdit2");
  rotulo(QStringLiteral("Código"), cxDBTextEdit6, linha, 0);
  rotulo(QStringLiteral("Razão Social"), dbeRazaoSocial, linha, 1, 2);
  rotulo(QStringLiteral("Nome Fantasia"), cxDBTextEdit2, linha, 3, 2);
  linha += 2;

  cbTipo = new dbui::DBComboBox(dsEmpresa, QStringLiteral("emp_012"), pnCorpo);
  cbTipo->setObjectName(QStringLiteral("cbTipo"));
  // Labels and stored values are paired by position, so "CPF" stores 2. The switch in CNPJ_CPF
  // uses the same numbers; a new kind has to be added in both places.
  cbTipo->setItems({QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("Outros")}, {1, 2, 3});
  edtCnpj = editar("emp_004", "edtCnpj");
  maiusculas(edtCnpj);
  Image1 = new QToolButton(pnCorpo);
  Image1->setText(QStringLiteral("🔒"));
  Image1->setAutoRaise(true);
  Image1->setToolTip(QStringLiteral("Desbloquear"));
  Image1->setObjectName(QStringLiteral("Image1"));
  auto* cnpj = new QWidget(pnCorpo);
  {
    auto* h = new QHBoxLayout(cnpj);
    h->setContentsMargins(0, 0, 0, 0);
    edtCnpj->setParent(cnpj);
    h->addWidget(edtCnpj, 1);
    h->addWidget(Image1);
    BitBtn1 = new QPushButton(QStringLiteral("Consultar CNPJ"), cnpj);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Starts hidden because the lookup overwrites fields that are still locked; editaveis shows it
    // together with the unlocked controls.
    BitBtn1->setVisible(false);
    h->addWidget(BitBtn1);
  }
  cxDBTextEdit4 = editar("emp_005", "cxDBTextEdit4");
  cxDBTextEdit5 = editar("emp_006", "cxDBTextEdit5");
  rotulo(QStringLiteral("Tipo"), cbTipo, linha, 0);
  rotulo(QStringLiteral("CNPJ / CPF / Outros"), cnpj, linha, 1, 2);
  rotulo(QStringLiteral("Insc. Est. / RG"), cxDBTextEdit4, linha, 3);
  rotulo(QStringLiteral("Inscrição Munícipal"), cxDBTextEdit5, linha, 4);
  linha += 2;

  DBLookupComboBox1 = new dbui::DBLookupComboBox(pnCorpo);
  DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->setDataSource(dsEmpresa);
  DBLookupComboBox1->setDataField(QStringLiteral("crt_codigo"));
  // The company's crt_codigo is matched against the list's crt_codigo, and the description beside
  // it is what the user sees. The list is empty until FormShow opens qrRegime.
  DBLookupComboBox1->setListSource(dsRegime, QStringLiteral("crt_codigo"), QStringLiteral("crt_descricao"));
  edTelefone = editar("emp_013", "edTelefone");
  // In a Qt input mask each 9 is a required digit, and the character after the semicolon is what
  // an unfilled position shows. Eleven digits fill it: two for the area and nine for the number.
  edTelefone->setInputMask(QStringLiteral("(99)99999-9999;_"));
  maiusculas(edTelefone);
  edMail = editar("emp_014", "edMail");
  rotulo(QStringLiteral("Regime tributário"), DBLookupComboBox1, linha, 0, 2);
  rotulo(QStringLiteral("Telefone"), edTelefone, linha, 2);
  rotulo(QStringLiteral("E-mail"), edMail, linha, 3, 2);
  linha += 2;

  edtTelefoneProprietario = editar("telefone_proprietario", "edtTelefoneProprietario");
  DBLookupComboBox2 = new dbui::DBLookupComboBox(pnCorpo);
  DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
  DBLookupComboBox2->setDataSource(dsEmpresa);
  DBLookupComboBox2->setDataField(QStringLiteral("idramoatividade"));
  DBLookupComboBox2->setListSource(dsRamo, QStringLiteral("id"), QStringLiteral("descricao"));
  rotulo(QStringLiteral("Telefone Proprietário"), edtTelefoneProprietario, linha, 0, 2);
  rotulo(QStringLiteral("Ramo de Atividade"), DBLookupComboBox2, linha, 2, 3);
  linha += 2;

  // " Localização "
  g->addWidget(new QLabel(QStringLiteral(" Localização "), pnCorpo), linha++, 0, 1, 5);
  // The section heading above used a single grid row, so the bands from here on start at odd rows:
  // this one at 9, the next at 11.
  edEndereco = editar("cep_004", "edEndereco");
  edNumero = editar("emp_007", "edNumero");
  edComplemento = editar("emp_008", "edComplemento");
  rotulo(QStringLiteral("Endereço"), edEndereco, linha, 0, 3);
  rotulo(QStringLiteral("Número"), edNumero, linha, 3);
  rotulo(QStringLiteral("Complemento"), edComplemento, linha, 4);
  linha += 2;
  edBairro = editar("cep_003", "edBairro");
  edIdCep = editar("cep_002", "edIdCep");
  QWidget* cep = comBotao(edIdCep, btCep);
  edIdCidade = editar("cid_001", "edIdCidade");
  QWidget* cidade = comBotao(edIdCidade, btCidade);
  edCidade = editar("cid_002", "edCidade");
  rotulo(QStringLiteral("Bairro"), edBairro, linha, 0, 2);
  rotulo(QStringLiteral("CEP"), cep, linha, 2);
  rotulo(QStringLiteral("Cidade"), cidade, linha, 3);
  // The blank label keeps the city name level with the city code beside it, since rotulo puts the
  // control one row below its label.
  rotulo(QStringLiteral(" "), edCidade, linha, 4);
  linha += 2;
  edUF = editar("est_003", "edUF");
  edPais = editar("pai_002", "edPais");
  edIBGE = editar("cod_ibge", "edIBGE");
  rotulo(QStringLiteral("UF"), edUF, linha, 0);
  rotulo(QStringLiteral("País"), edPais, linha, 1);
  rotulo(QStringLiteral("IBGE"), edIBGE, linha, 2);
  linha += 2;

  // This edit and the three after it are plain ones, not bound to the record. Their text is loaded
  // by carregarEdits, and btConfirmarClick must copy the PIX key and the fiscal message into the
  // record by hand.
  edtChavePix = new QLineEdit(pnCorpo);
  edtChavePix->setObjectName(QStringLiteral("edtChavePix"));
  edtChavePix->setMaxLength(200);
  edtEmpMsgFiscal = new QLineEdit(pnCorpo);
  edtEmpMsgFiscal->setObjectName(QStringLiteral("edtEmpMsgFiscal"));
  edtEmpMsgFiscal->setMaxLength(300);
  // Hidden and placed in no layout, yet still needed: it carries the loaded fiscal message through
  // to the save. Without it the save would have no value to write back to that column.
  edtEmpMsgFiscal->setVisible(false);
  edtTokenWhats = new QLineEdit(pnCorpo);
  edtTokenWhats->setObjectName(QStringLiteral("edtTokenWhats"));
  edtTokenWhats->setReadOnly(true);
  edtTokenWhats->setEchoMode(QLineEdit::Password);
  edtFoneWhats = new QLineEdit(pnCorpo);
  edtFoneWhats->setObjectName(QStringLiteral("edtFoneWhats"));
  edtFoneWhats->setReadOnly(true);
  rotulo(QStringLiteral("Chave PIX geração QRCODE"), edtChavePix, linha, 0, 3);
  rotulo(QStringLiteral("Token Whats"), edtTokenWhats, linha, 3);
  rotulo(QStringLiteral("Telefone Whats"), edtFoneWhats, linha, 4);
  linha += 2;
  // After the last band linha is 17, an empty row. Giving it the stretch sends spare height there
  // and keeps the bands together at the top.
  g->setRowStretch(linha, 1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btConfirmar = new QPushButton(QStringLiteral("Confirmar"), pnCorpo);
  btCancela = new QPushButton(QStringLiteral("Cancelar"), pnCorpo);
  botoes->addWidget(btConfirmar);
  botoes->addWidget(btCancela);
  v->addLayout(botoes);

  acao(btConfirmar, &TfrmConfiguracaoEmpresa::btConfirmarClick);
  acao(btCancela, &TfrmConfiguracaoEmpresa::btCancelaClick);
  acao(BitBtn1, &TfrmConfiguracaoEmpresa::btnPesquisaReceitaClick);
  acao(btCep, &TfrmConfiguracaoEmpresa::edIdCepButtonClick);
  acao(btCidade, &TfrmConfiguracaoEmpresa::edIdCidadeButtonClick);
  // The lock and the close image are QToolButtons, which the acao helper cannot take because it
  // expects a QPushButton, so they are connected here with the same ExecutarAcao wrapping.
  connect(Image1, &QToolButton::clicked, this, [this] { dbui::ExecutarAcao([this] { Image1Click(); }); });
  connect(cxImage1, &QToolButton::clicked, this, [this] { dbui::ExecutarAcao([this] { cxImage1Click(); }); });
  editaveis(false);
}

TfrmConfiguracaoEmpresa::~TfrmConfiguracaoEmpresa() = default;

// The field rules, again after every opening (the fields are made by it).
void TfrmConfiguracaoEmpresa::ligarCampos() {
  campo("emp_001").Required = true;
  campo("emp_001").DisplayLabel = QStringLiteral("Código");
  campo("emp_002").Required = true;
  campo("emp_002").DisplayLabel = QStringLiteral("Razão Social");
  campo("emp_004").Required = true;
  campo("emp_004").DisplayLabel = QStringLiteral("CNPJ / CPF / Outros");
  // The three handlers form a chain. A new kind changes the mask, a new CEP looks up its address
  // and sets cid_001, and cid_001 in turn fills the names that depend on the city. Code that sets
  // cep_002 or cid_001 can therefore leave the rest to them.
  campo("emp_012").OnChange = [this](db::Field& f) { dbui::ExecutarAcao([this, &f] { CNPJ_CPF(f); }); };
  campo("cep_002").OnChange = [this](db::Field&) { dbui::ExecutarAcao([this] { qrEmpresacep_002Change(); }); };
  campo("cid_001").OnChange = [this](db::Field&) { dbui::ExecutarAcao([this] { qrEmpresacid_001Change(); }); };
  edtChavePix->setText(campo("chave_pix").AsString());
}

// Applies the locked or unlocked state to the controls and remembers it in desbloqueado_. The PIX
// edit is left out on purpose of the lists, which keeps it typable in both states.
void TfrmConfiguracaoEmpresa::editaveis(bool sim) {
  for (dbui::DBEdit* e : {cxDBTextEdit6, dbeRazaoSocial, cxDBTextEdit2, cxDBTextEdit4, cxDBTextEdit5, edTelefone, edMail,
                          edtTelefoneProprietario, edEndereco, edNumero, edComplemento, edBairro, edIdCep, edIdCidade})
    e->setEnabled(sim);
  for (QWidget* w : {static_cast<QWidget*>(cbTipo), static_cast<QWidget*>(edtCnpj),
                     static_cast<QWidget*>(DBLookupComboBox1), static_cast<QWidget*>(btCep),
                     static_cast<QWidget*>(btCidade)})
    w->setEnabled(sim);
  // Shown, never typed into.
  for (dbui::DBEdit* e : {edCidade, edUF, edPais, edIBGE}) e->setEnabled(false);
  // Stays locked in both states: idramoatividade is not among COLUNAS, so a choice made here would
  // not be saved.
  DBLookupComboBox2->setEnabled(false);
  BitBtn1->setVisible(sim);
  desbloqueado_ = sim;
}

// Closes first so that the new ID takes effect on opening. A found row goes straight into edit and
// a missing one into append, so the controls always have a record to write to and btConfirmarClick
// can tell the two cases apart by the state.
void TfrmConfiguracaoEmpresa::abrirEmpresa() {
  qrEmpresa->Close();
  qrEmpresa->ParamByName(QStringLiteral("ID")).setAsInteger(Projeto.iEmp);
  qrEmpresa->Open();
  if (!qrEmpresa->IsEmpty())
    qrEmpresa->Edit();
  else
    qrEmpresa->Append();
  // Works out the mask for the row just loaded, without waiting for the user to change the kind.
  CNPJ_CPF(campo("emp_012"));
  // The data-aware lists enable themselves with the edit: locked again here.
  editaveis(desbloqueado_);
}

// Reads company 1 whatever Projeto.iEmp holds, and replaces the PIX text that ligarCampos took
// from the opened row. It must therefore run after abrirEmpresa. Without a row 1 the four edits
// are emptied, so nothing remains from an earlier showing.
void TfrmConfiguracaoEmpresa::carregarEdits() {
  auto q = AbrirConsulta(QStringLiteral("SELECT mensagem_fiscal, chave_pix, token_whats, telefone_whats FROM EMPRESAS "
                                        "where emp_001 = 1"),
                         {});
  edtEmpMsgFiscal->setText(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("mensagem_fiscal")).AsString());
  edtChavePix->setText(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("chave_pix")).AsString());
  edtTokenWhats->setText(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("token_whats")).AsString());
  edtFoneWhats->setText(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("telefone_whats")).AsString());
}

void TfrmConfiguracaoEmpresa::FormShow() {
  TfrmPadrao::FormShow();
  // Puts the form's centre on the centre of the usable screen. On a 1920 x 1040 area starting at
  // 0,0 the centres are (959, 519) and, for an 820 x 560 form, (409, 279), so the form moves to
  // (550, 240).
  if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
  abrirEmpresa();
  carregarEdits();
  // The lookup lists are closed before opening, so showing the form again reads them afresh.
  qrRegime->Close();
  qrRegime->Open();
  qrRamo->Close();
  qrRamo->Open();
}

void TfrmConfiguracaoEmpresa::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // Esc anywhere closes the form.
  if (Key == Qt::Key_Escape) {
    // Zeroing the key marks it as used, and the return below keeps the base class from handling
    // Esc a second time.
    Key = 0;
    btCancelaClick();
    return;
  }
  TfrmPadrao::FormKeyDown(Key, Shift);
}

// Chooses the mask from the kind: 1 takes 14 digits, 2 takes 11, and null, 0 or 3 leave the
// document without a mask. It takes the field as an argument so that the change handler and
// abrirEmpresa can share it.
void TfrmConfiguracaoEmpresa::CNPJ_CPF(db::Field& tipo) {
  switch (tipo.IsNull() ? 0 : tipo.AsInteger()) {
    case 1: mascara_ = QStringLiteral("99.999.999/9999-99"); break;
    case 2: mascara_ = QStringLiteral("999.999.999-99"); break;
    default: mascara_.clear(); break;
  }
  // emp_004 can be reached only while the query is open, hence the test; the mask itself is set
  // either way.
  if (qrEmpresa->Active()) FormatarCampoDocumento(campo("emp_004"), mascara_);
}

void TfrmConfiguracaoEmpresa::Image1Click() {
  TfrmSenhaConfig senha(this);
  // A result other than 1 leaves the lock as it was. After a 1 the controls are enabled before the
  // focus moves, because a disabled widget cannot take the focus. Nothing here locks the form
  // again: the state lasts as long as the form object.
  if (senha.ShowModal() != 1) return;
  editaveis(true);
  edtCnpj->setFocus();
  edtCnpj->selectAll();
}

void TfrmConfiguracaoEmpresa::cxImage1Click() { btCancelaClick(); }

// The common way out for Cancelar, Esc and the close image. The record is cancelled only while it
// is being edited or inserted, and Tag is not set, so the opener can tell this from a confirmed
// save.
void TfrmConfiguracaoEmpresa::btCancelaClick() {
  if (qrEmpresa->Active() && (qrEmpresa->State() == db::DataSetState::Edit || qrEmpresa->State() == db::DataSetState::Insert))
    qrEmpresa->Cancel();
  Close();
}

void TfrmConfiguracaoEmpresa::qrEmpresacep_002Change() {
  const QString cep = campo("cep_002").AsString();
  auto q = AbrirConsulta(QStringLiteral("SELECT CEP.CEP_001, CEP.CID_001, CEP.CEP_002, CEP.CEP_004, CEP.CEP_003,"
                                        " CID.CID_002, EST.EST_003, PAI.PAI_002 FROM CEPS CEP"
                                        " LEFT JOIN CIDADES CID ON CID.CID_001 = CEP.CID_001"
                                        " LEFT JOIN ESTADOS EST ON EST.EST_001 = CID.EST_001"
                                        " LEFT JOIN PAISES PAI ON PAI.PAI_001 = EST.PAI_001"
                                        " where CEP.CEP_002 = :CEP"),
                         {cep});
  // A CEP that is not in the table is accepted as typed, and the address and city already on the
  // form stay as they are.
  if (q->IsEmpty()) return;
  // Setting the city code runs qrEmpresacid_001Change, which brings state, country and IBGE code;
  // that is why they are not copied here although the query joins their tables.
  campo("cid_001").setValue(q->FieldByName(QStringLiteral("cid_001")).Value());
  campo("cid_002").setValue(q->FieldByName(QStringLiteral("cid_002")).Value());
  campo("cep_004").setValue(q->FieldByName(QStringLiteral("cep_004")).Value());
}

void TfrmConfiguracaoEmpresa::qrEmpresacid_001Change() {
  db::Field& cidade = campo("cid_001");
  // Without a city the four derived fields are emptied, so the names of the previous city do not
  // stay beside an empty code.
  if (cidade.IsNull() || cidade.AsString().trimmed().isEmpty()) {
    for (const char* c : {"cid_002", "est_003", "pai_002", "cod_ibge"}) campo(c).Clear();
    return;
  }
  const int id = cidade.AsInteger();
  QString nome;
  if (!BuscarTexto(nome, QStringLiteral("select cid_002 from cidades where cid_001 = :CID"), {id},
                   QStringLiteral("Cidade"), true)) {
    // The code was not found, so it is taken out of the record instead of being kept without a
    // matching city.
    cidade.Clear();
    return;
  }
  campo("cid_002").setAsString(nome);
  // These are inner joins, so a city without a state or a country gives no row at all. The valor
  // helper then returns an empty QVariant for the three fields, and the IBGE warning below appears
  // as well.
  auto q = AbrirConsulta(QStringLiteral("select e.est_003, p.pai_002, c.cid_003 from cidades c"
                                        " join estados e on c.est_001 = e.est_001"
                                        " join paises p on e.pai_001 = p.pai_001 where c.cid_001 = :CID"),
                         {id});
  const auto valor = [&](const char* c) { return q->IsEmpty() ? QVariant() : q->FieldByName(QLatin1String(c)).Value(); };
  campo("est_003").setValue(valor("est_003"));
  campo("pai_002").setValue(valor("pai_002"));
  campo("cod_ibge").setValue(valor("cid_003"));
  // Only a warning: the chosen city stays in the record and the save does not test the code again.
  if (campo("cod_ibge").AsString().trimmed().isEmpty())
    ui::Mensagem(QStringLiteral("A cidade selecionada não possui código de IBGE. Este é um campo obrigatório para SAT e NFCe!"),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Information, ui::Ok);
}

void TfrmConfiguracaoEmpresa::edIdCepButtonClick() {
  if (!qrEmpresa->Active()) return;
  edIdCep->setFocus();
  // The numbers 1 to 6 line up with the six headings when the select's columns are counted from 0:
  // 1 is CEP_002 under "CEP", 2 is CEP_004 under "Endereço". Column 0, CEP_001, has no heading.
  // Reordering the select means reordering both lists.
  TfrmBuscaRegistro busca(this,
                          QStringLiteral("SELECT CEP.CEP_001, CEP.CEP_002, CEP.CEP_004, CEP.CEP_003, CID.CID_002,"
                                         " EST.EST_003, PAI.PAI_002 FROM CEPS CEP"
                                         " LEFT JOIN CIDADES CID ON CID.CID_001 = CEP.CID_001"
                                         " LEFT JOIN ESTADOS EST ON EST.EST_001 = CID.EST_001"
                                         " LEFT JOIN PAISES PAI ON PAI.PAI_001 = EST.PAI_001"),
                          {1, 2, 3, 4, 5, 6},
                          {QStringLiteral("CEP"), QStringLiteral("Endereço"), QStringLiteral("Bairro"),
                           QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Pais")},
                          1, 0, QString(), 800, 500);
  ExibirModal(busca);
  // Without a confirmed choice the record is left alone. With one, setting cep_002 is enough,
  // because its change handler fetches the address and city.
  if (busca.Tag != 1) return;
  campo("cep_002").setValue(busca.valor_retorno);
}

void TfrmConfiguracaoEmpresa::edIdCidadeButtonClick() {
  if (!qrEmpresa->Active()) return;
  edIdCidade->setFocus();
  QVariant cidade;
  if (PesquisarCidade(this, cidade)) campo("cid_001").setValue(cidade);
}

void TfrmConfiguracaoEmpresa::btnPesquisaReceitaClick() {
  // Moves text still pending in an edit into the record first; otherwise the lookup would read the
  // CNPJ as it was before the last typing.
  dsEmpresa->UpdateRecord();
  QString base = URLConsultaCNPJ();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  // Only the CNPJ's digits go into the path.
  const QString cnpj = SomenteDigitos(campo("emp_004").AsString());
  http::Request pedido;
  pedido.url = base + QStringLiteral("/v1/cnpj/") + cnpj;
  pedido.headers = {{"Accept", "application/json"}};
  // The request is made in place and the handler waits for its answer, so these limits also bound
  // how long the form can stand still: 15 seconds to connect, 30 for the request.
  pedido.connectTimeoutMs = 15000;
  pedido.timeoutMs = 30000;
  const http::Response r = http::send(pedido);
  nlohmann::json resposta;
  QString erro;
  if (!r.answered()) {
    erro = r.error();
  } else {
    // Decoding to QString and encoding again replaces broken UTF-8 sequences, which the JSON
    // parser would otherwise reject.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString corpo = utf8(r.body());
    try {
      resposta = nlohmann::json::parse(corpo.toStdString());
    } catch (const nlohmann::json::exception&) {
      // An unreadable body becomes a JSON null, which fails the is_object test below. An HTML
      // error page sent with code 502 thus ends as "o serviço respondeu com o código 502".
      resposta = nlohmann::json();
    }
    if (!resposta.is_object())
      erro = QStringLiteral("o serviço respondeu com o código %1").arg(r.status());
    else if (textoJson(resposta, "status") != QLatin1String("OK"))
      erro = textoJson(resposta, "message");
  }
  // No field has been filled up to this point, so leaving here keeps the record as the user typed
  // it.
  if (!erro.isNull()) {
    ui::Aviso(QStringLiteral("Ocorreu um erro na consulta do CNPJ, detalhe: ") + erro);
    return;
  }
  const QString fantasia = textoJson(resposta, "fantasia");
  const QString nome = textoJson(resposta, "nome");
  // A company without a trade name gets its legal name in both fields.
  campo("emp_003").setAsString(fantasia.trimmed().isEmpty() ? nome : fantasia);
  campo("emp_002").setAsString(nome);
  // This must come before the address fields. Its change handler fills city and street from the
  // local CEP table, and the lines below then put the service's street over it. The city is taken
  // from that table alone, as the answer's own city is not read.
  campo("cep_002").setAsString(RemoverCaracteresEspeciais(textoJson(resposta, "cep")).remove(QLatin1Char('.')));
  campo("cep_004").setAsString(textoJson(resposta, "logradouro"));
  campo("emp_007").setAsString(textoJson(resposta, "numero"));
  campo("emp_008").setAsString(textoJson(resposta, "complemento"));
  campo("cep_003").setAsString(textoJson(resposta, "bairro"));
  campo("emp_013").setAsString(textoJson(resposta, "telefone"));
  campo("emp_014").setAsString(textoJson(resposta, "email"));
}

void TfrmConfiguracaoEmpresa::btConfirmarClick() {
  if (!PerguntaSimNao(QStringLiteral("Confirma as alterações?"), QStringLiteral("ATENÇÃO"), true)) return;
  // Brings the last edited control into the record, so a value typed just before the click is part
  // of the save.
  dsEmpresa->UpdateRecord();
  db::Connection& c = frmmenu().Conexao();
  {
    // The scope covers the row lock, the post and the statements after it. An exception on the way
    // leaves the block before commit is reached, and the lines that update Projeto and close the
    // form are skipped.
    db::TransactionScope tx(c);
    if (qrEmpresa->Active()) {
      // The state is taken before Post, which ends the insert. A new row gets code 1 whatever was
      // typed as its code.
      const bool novo = qrEmpresa->State() == db::DataSetState::Insert;
      if (novo) campo("emp_001").setAsInteger(1);
      if (qrEmpresa->State() == db::DataSetState::Edit || novo) {
        // An unset kind is stored as 0, which CNPJ_CPF treats like null: no mask.
        if (campo("emp_012").IsNull()) campo("emp_012").setAsInteger(0);
        campo("chave_pix").setAsString(edtChavePix->text());
        campo("mensagem_fiscal").setAsString(edtEmpMsgFiscal->text());
        // The lock looks for the row by the old value of the key, since the code can be edited and
        // its new value may not exist in the table yet. A new row has nothing to lock.
        if (!novo)
          AbrirConsulta(c, QStringLiteral("SELECT * FROM empresas WHERE emp_001 = :Old_emp_001 FOR UPDATE NOWAIT"),
                        {campo("emp_001").OldValue()});
        qrEmpresa->Post();
      }
      // The two edits were loaded from company 1, so they are written back there too. Post alone
      // would reach that row only when it is the one opened.
      ExecutarSQLParametros(c, QStringLiteral("UPDATE EMPRESAS SET CHAVE_PIX = :PIX, MENSAGEM_FISCAL = :FISC WHERE EMP_001 = 1"),
                            {edtChavePix->text(), edtEmpMsgFiscal->text()});
    }
    // Counted after the post and on the same connection, so a row inserted just above is already
    // seen. The insert below therefore runs only when the table is still empty, for instance
    // because the query was not open.
    int empresas = 0;
    BuscarInteiro(c, empresas, QStringLiteral("select count(*) from empresas"));
    if (empresas == 0) {
      QVariantList valores;
      for (const char* col : COLUNAS) valores << (qrEmpresa->Active() ? campo(col).Value() : QVariant());
      // The positions follow COLUNAS counted from 0: 0 is emp_001, 16 is mensagem_fiscal and 17 is
      // chave_pix. Adding or moving a column before them means changing these numbers.
      valores[0] = 1;
      valores[16] = edtEmpMsgFiscal->text();
      valores[17] = edtChavePix->text();
      ExecutarSQLParametros(c, QStringLiteral("INSERT INTO EMPRESAS (") + listaColunas(QString()) + QStringLiteral(") VALUES (") +
                                   listaColunas(QStringLiteral(":")) + QStringLiteral(")"),
                            valores);
    }
    tx.commit();
  }
  // Done after the commit, so a failed save leaves the program's current company as it was.
  Projeto.sEmp = campo("emp_002").AsString();
  Projeto.sEmpFantasia = campo("emp_003").AsString();
  Projeto.iEmp = 1;
  // Tells the opener that the data was confirmed; the cancel path closes without setting it.
  Tag = 1;
  Close();
}
