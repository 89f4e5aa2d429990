/*
 * Shows the outgoing invoices of the session company in a filtered grid and starts the work on
 * them: editing, deleting, sending, printing, saving the XML and the follow-ups. The constructor
 * builds the widgets, sets up the NF-e component and runs the first search; from then on
 * btPesquisarClick turns the filter widgets into a condition and reopens the one list query.
 * Actions read the invoice's id and state from the current row of that query, so they take the id
 * before a refresh moves the row, and then go through listarNovamente to find it again. Printing,
 * sending and the follow-ups share the form's single component, so documents and events loaded
 * earlier are cleared before others are printed.
 */
#include "fiscal/emission/forms/TfrmNFe.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "fiscal/emission/EnvioNFeSaida.h"
#include "fiscal/emission/EventosNFeSaida.h"
#include "fiscal/emission/ListaNotaSaida.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "fiscal/nfe/EnvEvento.h"
#include "fiscal/nfe/NFeConsulta.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

const char* const kSemNota = "Nenhuma nota selecionada!";

QDateEdit* novaData(QWidget* pai) {
  auto* d = new QDateEdit(pai);
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  d->setCalendarPopup(true);
  return d;
}

// The hourglass while the authority or the printer is busy.
struct Ampulheta {
  // Qt stacks override cursors, so each set needs exactly one restore. The destructor gives it
  // even when the guarded call throws, and copying is deleted because a copy would restore once
  // more than was set.
  Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Ampulheta() { QApplication::restoreOverrideCursor(); }
  Ampulheta(const Ampulheta&) = delete;
  Ampulheta& operator=(const Ampulheta&) = delete;
};

// Lets callers append a file name directly: "C:/xml" becomes "C:/xml/", while "C:/xml/" stays as
// it is.
QString comBarra(QString pasta) {
  if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
  return pasta;
}

// Replaces an existing file of the same name. True needs every byte accepted and no error left
// after closing, because buffered data may reach the disk only at the close.
bool gravarArquivo(const QString& arquivo, const QByteArray& dados) {
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool ok = f.write(dados) == dados.size();
  f.close();
  return ok && f.error() == QFileDevice::NoError;
}

}  // namespace

QString TfrmNFe::MensagemConfiguracao() {
  return QStringLiteral(
      "As configurações da NFE não estão corretas, confira a parametrização nas configurações do sistema antes de "
      "continuar!");
}

TfrmNFe::TfrmNFe(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Nota Fiscal Eletrônica"));
  resize(1300, 680);
  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(6, 6, 6, 6);

  auto* filtros = new QGridLayout();
  raiz->addLayout(filtros);
  cbTipoData = new QComboBox(PnlDados);
  // The order is a contract with btPesquisarClick, which casts the index to TipoDataNotaSaida; a
  // new entry needs its enum value at the same position and a wider clamp there.
  cbTipoData->addItems({QStringLiteral("Emissão"), QStringLiteral("Saída"), QStringLiteral("Cancelamento")});
  edDataInicio = novaData(PnlDados);
  edDataFim = novaData(PnlDados);
  cbSituacao = new QComboBox(PnlDados);
  // The index picks an entry of the situacoes table in btPesquisarClick, so both lists must keep
  // the same order and length.
  cbSituacao->addItems({QStringLiteral("Todas"), QStringLiteral("Em digitação"), QStringLiteral("Autorizada"),
                        QStringLiteral("Cancelada")});
  cbFinalidade = new QComboBox(PnlDados);
  cbFinalidade->addItems({QStringLiteral("Todas"), QStringLiteral("Normal (Saída)"), QStringLiteral("Devolução (Saída)"),
                          QStringLiteral("Devolução (Entrada)"), QStringLiteral("Normal (Entrada)"),
                          QStringLiteral("Garantia (Saída)")});
  edCFOP = new QLineEdit(PnlDados);
  // Zero digits must match too. Qt holds editingFinished back while the validator does not accept
  // the text, and emptying the field has to reach edCFOPExit so that the old description goes
  // away. The same holds for the customer field and edClienteExit.
  edCFOP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edCFOP));
  edCFOP->setMaximumWidth(70);
  btBuscaCFOP = new QPushButton(QStringLiteral("..."), PnlDados);
  btBuscaCFOP->setFixedWidth(32);
  lbCFOP = new QLabel(PnlDados);
  lbCFOP->setMinimumWidth(180);
  edCliente = new QLineEdit(PnlDados);
  edCliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edCliente));
  edCliente->setMaximumWidth(100);
  btBuscaCliente = new QPushButton(QStringLiteral("..."), PnlDados);
  btBuscaCliente->setFixedWidth(32);
  lbCliente = new QLabel(PnlDados);
  lbCliente->setMinimumWidth(220);
  SpeedButton8 = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);

  // Packs field, search button and description into one widget, so that the three fill a single
  // grid cell under one caption; the label takes the spare width.
  auto linha = [this](QLineEdit* e, QPushButton* b, QLabel* l) {
    auto* w = new QWidget(PnlDados);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e);
    h->addWidget(b);
    h->addWidget(l, 1);
    return w;
  };
  ColocarComRotulo(filtros, cbTipoData, QStringLiteral("Data"), 0, 0);
  ColocarComRotulo(filtros, edDataInicio, QStringLiteral("Início"), 0, 1);
  ColocarComRotulo(filtros, edDataFim, QStringLiteral("Fim"), 0, 2);
  ColocarComRotulo(filtros, cbSituacao, QStringLiteral("Situação"), 0, 3);
  ColocarComRotulo(filtros, cbFinalidade, QStringLiteral("Finalidade"), 0, 4);
  ColocarComRotulo(filtros, linha(edCliente, btBuscaCliente, lbCliente), QStringLiteral("Cliente"), 1, 0, 3);
  ColocarComRotulo(filtros, linha(edCFOP, btBuscaCFOP, lbCFOP), QStringLiteral("CFOP"), 1, 3, 2);
  SpeedButton8->setMinimumWidth(120);
  filtros->addWidget(SpeedButton8, 1, 5, Qt::AlignBottom | Qt::AlignLeft);
  filtros->setColumnStretch(5, 1);

  qrDadosEmpresa = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrDadosEmpresa->ReadOnly = true;
  // One row for the session company, provided its city and state exist, since the joins are inner
  // ones. The postal code loses its punctuation: "12.345-678" comes out as "12345678".
  // documentoArquivado reads cnpj and ie from this row to build the archive folder.
  qrDadosEmpresa->SQL.setText(QStringLiteral(
      "select em.emp_004 as cnpj, em.emp_005 as ie, em.emp_002 as razao_social, em.emp_003 as nome_fantasia,"
      " em.emp_013 as telefone, em.emp_006 as inscmun, est.est_003 as emit_uf,"
      " left(replace(replace(replace(em.cep_002, '-', ''), '.', ''), ' ', ''), 9) as emit_cep,"
      " em.cep_004 as emit_logradouro, em.emp_007 as emit_end_numero, em.emp_008 as emit_end_complemento,"
      " em.cep_003 as emit_bairro, cid.cid_002 as emit_cidade, replace(cid.cid_003, '.', '') as emit_codmunicip_ibge,"
      " coalesce(em.crt_codigo, 0) as regime"
      " from empresas em join cidades cid on cid.cid_001 = em.cid_001 join estados est on est.est_001 = cid.est_001"
      " where em.emp_001 = :id_empresa"));

  qrNotaSaida = std::make_shared<db::Query>(&ConexaoPrincipal());
  qrNotaSaida->ReadOnly = true;
  qrNotaSaida->SQL.setText(SqlListaNotaSaida());
  dsNotaSaida = new dbui::DataSource(qrNotaSaida, this);
  dsNotaSaida->setAutoEdit(false);
  cxGrid1 = new dbui::DBGrid(PnlDados);
  cxGrid1->setDataSource(dsNotaSaida);
  {
    dbui::DBGridModel* m = cxGrid1->gridModel();
    // The names must be fields of SqlListaNotaSaida. The handlers also read fields that have no
    // column here, such as id_nota_saida, id_situacao, id_cliente and chave_cancelamento, so those
    // have to stay in the query as well.
    for (const auto& [campo, legenda] : std::initializer_list<std::pair<const char*, const char*>>{
             {"numero", "Número"},
             {"serie", "Série"},
             {"data_emissao", "Emissão"},
             {"data_saida", "Saída"},
             {"nome_cliente", "Cliente"},
             {"cfop", "CFOP"},
             {"valor_produtos", "Valor Produtos"},
             {"valor_total", "Valor Total"},
             {"situacao", "Situação"},
             {"chave_autorizacao", "Chave de Autorização"}})
      m->addColumn(QLatin1String(campo), QString::fromUtf8(legenda));
    m->columnsChanged();
  }
  cxGrid1->OnDblClick = [this] { executar([this] { cxGrid1DblClick(); }); };
  raiz->addWidget(cxGrid1, 1);

  SpeedButton1 = adicionarBotao(QStringLiteral("Incluir"), [this] { SpeedButton1Click(); });
  SpeedButton3 = adicionarBotao(QStringLiteral("Alterar"), [this] { SpeedButton3Click(); });
  SpeedButton2 = adicionarBotao(QStringLiteral("Excluir"), [this] { SpeedButton2Click(); });
  SpeedButton7 = adicionarBotao(QStringLiteral("Enviar"), [this] { SpeedButton7Click(); });
  SpeedButton6 = adicionarBotao(QStringLiteral("Imprimir"), [this] { SpeedButton6Click(); });
  SpeedButton4 = adicionarBotao(QStringLiteral("Cancelar"), [this] { SpeedButton4Click(); });
  SpeedButton5 = adicionarBotao(QStringLiteral("Relatório"), [this] { SpeedButton5Click(); });
  btOpcoes = adicionarBotao(QStringLiteral("Opções"), [this] { btOpcoesClick(); });
  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { Close(); });

  pmOpcoes = new QMenu(this);
  // Adds a menu entry bound to a method of the form. The method pointer is captured by value
  // because this helper's parameters are gone by the time the entry is chosen. The helper for the
  // push buttons below works the same way.
  auto item = [this](const QString& texto, void (TfrmNFe::*acao)()) {
    QAction* a = pmOpcoes->addAction(texto);
    connect(a, &QAction::triggered, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
    return a;
  };
  Inutilizao1 = item(QStringLiteral("Inutilizar"), &TfrmNFe::Inutilizao1Click);
  Enviarporemail1 = item(QStringLiteral("Email"), &TfrmNFe::Enviarporemail1Click);
  Cartadecorreo1 = item(QStringLiteral("Carta de correção"), &TfrmNFe::Cartadecorreo1Click);
  Editarcliente1 = item(QStringLiteral("Cliente"), &TfrmNFe::Editarcliente1Click);
  ImportarOramento1 = item(QStringLiteral("Importar Orçamento"), &TfrmNFe::ImportarOramento1Click);
  S1 = item(QStringLiteral("Salvar XML"), &TfrmNFe::S1Click);

  auto clique = [this](QAbstractButton* b, void (TfrmNFe::*acao)()) {
    connect(b, &QAbstractButton::clicked, this, [this, acao] { executar([this, acao] { (this->*acao)(); }); });
  };
  clique(SpeedButton8, &TfrmNFe::btPesquisarClick);
  clique(btBuscaCFOP, &TfrmNFe::btBuscaCFOPClick);
  clique(btBuscaCliente, &TfrmNFe::btBuscaClienteClick);
  connect(edCFOP, &QLineEdit::editingFinished, this, [this] { executar([this] { edCFOPExit(); }); });
  connect(edCliente, &QLineEdit::editingFinished, this, [this] { executar([this] { edClienteExit(); }); });

  // FormCreate
  cod_cliente = 0;
  id_usuario_nota = Projeto.iUsuario;
  // The default posting, handed to the send through its options. Being a public member it can be
  // replaced after construction; LancarEstoque calls the same function directly and would not
  // follow such a change.
  lancarEstoqueNFe = nfesaida::LancarEstoqueNFeSaida;
  qrDadosEmpresa->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrDadosEmpresa->Open();
  // The starting period runs from the first day of the current month to today, both taken from one
  // reading of the application's clock: opened on the 17th, it covers the 1st to the 17th.
  const QDate hoje = app::agora().date();
  edDataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  edDataFim->setDate(hoje);
  cbTipoData->setCurrentIndex(0);
  cbSituacao->setCurrentIndex(0);
  cbFinalidade->setCurrentIndex(0);
  // The result is kept for the form's lifetime: sending and printing test it first, and the
  // follow-ups receive it as an argument.
  b_config_nfe_ok = ConfiguraVUVENFE();
  // Position of the filter within the list's SQL, counted from the end of the text: with 40 lines
  // it is 38. It is taken once, from the unfiltered text and before the first search, and every
  // search reuses it, so a change to the last lines of SqlListaNotaSaida has to respect this
  // offset.
  i_where = qrNotaSaida->SQL.Count() - 2;
  btPesquisarClick();
}

TfrmNFe::~TfrmNFe() = default;

// Copies the component's folders, environment and emission form into the form's own members, also
// when the set-up reports failure. It does not touch b_config_nfe_ok; whoever calls it again must
// store the result there.
bool TfrmNFe::ConfiguraVUVENFE() {
  const bool ok = nfe.ConfiguraVUVENFE();
  path_cancelamento = nfe.path_cancelamento;
  path_correcao = nfe.path_correcao;
  iAmbiente = nfe.iAmbiente;
  iFormaEmissao = nfe.iFormaEmissao;
  return ok;
}

// The base class sees the key first. Setting Key to 0 tells the caller, through the reference,
// that the key was used up here: Escape closes the form and Enter moves to the next field as Tab
// does.
void TfrmNFe::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}

// ----------------------------------------------------------------- the list

void TfrmNFe::btPesquisarClick() {
  // The customer comes from cod_cliente, which edClienteExit has checked, and not from the text in
  // the field. The CFOP goes in as typed, whether or not a description was found for it.
  FiltroNotaSaida f;
  f.idEmpresa = Projeto.iEmp;
  f.tipoData = static_cast<TipoDataNotaSaida>(std::clamp(cbTipoData->currentIndex(), 0, 2));
  f.inicio = edDataInicio->date();
  f.fim = edDataFim->date();
  f.idCliente = cod_cliente;
  // Translates the combo's index to the stored state, with -1 standing for "Todas": index 2,
  // "Autorizada", gives kNotaSaidaAutorizada. The clamp turns the -1 of a combo without selection
  // into index 0, which is "Todas" again.
  static constexpr int situacoes[] = {-1, kNotaSaidaEmDigitacao, kNotaSaidaAutorizada, kNotaSaidaCancelada};
  f.situacao = situacoes[std::clamp(cbSituacao->currentIndex(), 0, 3)];
  f.cfop = edCFOP->text().trimmed();
  f.finalidade = FinalidadeDoFiltro(cbFinalidade->currentIndex());
  const CondicaoNotaSaida c = MontarFiltroNotaSaida(f);
  AbrirComFiltro(*qrNotaSaida, i_where, c.where, c.parametros);
}

// Only refreshes the description beside the field; an empty or unknown code leaves it blank and is
// not refused.
void TfrmNFe::edCFOPExit() {
  const QString cfop = edCFOP->text().trimmed();
  QString descricao;
  if (cfop.isEmpty() ||
      !BuscarTexto(descricao, QStringLiteral("select cfop_descricao from cfop where cfop_codigo = :cfop"),
                   QVariantList{cfop}))
    descricao.clear();
  lbCFOP->setText(descricao);
}

void TfrmNFe::btBuscaCFOPClick() {
  TfrmBuscaRegistro busca(this, QStringLiteral("select cfop_codigo, cfop_descricao from cfop "), {0, 1},
                          {QStringLiteral("CFOP"), QStringLiteral("Descrição")}, 0, 1, QString(), 0, 0);
  ExibirModal(busca);
  // Tag is 1 when a record was chosen; otherwise the filter keeps its former value.
  if (busca.Tag != 1) return;
  edCFOP->setText(busca.valor_retorno.toString());
  // Setting the text from code does not emit editingFinished, so the exit handler is called by
  // hand to refresh the description.
  edCFOPExit();
}

// Keeps cod_cliente in step with the field. A positive number belonging to a customer of the
// session company is taken over with its name. Anything else resets the filter to 0, and text that
// was not empty also gets the focus back for correction.
void TfrmNFe::edClienteExit() {
  const QString digitado = edCliente->text().trimmed();
  bool ok = false;
  const qlonglong codigo = digitado.toLongLong(&ok);
  QString nome;
  if (ok && codigo > 0 &&
      BuscarTexto(nome, QStringLiteral("select cli_002 from clientes where cli_001 = :cli and emp_001 = :emp"),
                  QVariantList{codigo, Projeto.iEmp})) {
    // Narrowing to int comes after the lookup: the field admits ten digits, more than an int
    // holds, and only a code found in the table gets this far.
    cod_cliente = static_cast<int>(codigo);
    lbCliente->setText(nome);
    return;
  }
  cod_cliente = 0;
  lbCliente->clear();
  if (!digitado.isEmpty()) edCliente->setFocus();
}

void TfrmNFe::btBuscaClienteClick() {
  TfrmBuscaRegistro busca(this,
                          QStringLiteral(" select cli_001, cli_002, cli_012, cli_013, "
                                         "cast(fn_situacoes(sit_001) as varchar(100)) as status from clientes "),
                          {0, 1, 2, 3, 4},
                          {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Telefone 1"),
                           QStringLiteral("Telefone 2"), QStringLiteral("Status")},
                          0, 1, QStringLiteral(" emp_001=%1").arg(Projeto.iEmp), 0, 0);
  ExibirModal(busca);
  if (busca.Tag != 1) return;
  edCliente->setText(busca.valor_retorno.toString());
  // cod_cliente, which the search uses, is set only in the exit handler, and setText does not
  // trigger it. Without this call the chosen customer would appear in the field but not filter the
  // list.
  edClienteExit();
}

bool TfrmNFe::temNota() const { return qrNotaSaida->Active() && !qrNotaSaida->IsEmpty(); }

bool TfrmNFe::temNotaAviso() const {
  if (temNota()) return true;
  ui::Informacao(QString::fromUtf8(kSemNota));
  return false;
}

// Returns 0 when the list is closed or empty, which listarNovamente reads as "no invoice to find
// again".
int TfrmNFe::idNotaAtual() const {
  return temNota() ? qrNotaSaida->FieldByName(QStringLiteral("id_nota_saida")).AsInteger() : 0;
}

// Searches with the filters as they stand now, so the invoice may have dropped out: one just
// authorised is no longer listed under "Em digitação", and Locate then finds nothing. An id of 0
// skips the positioning.
void TfrmNFe::listarNovamente(int idNota) {
  btPesquisarClick();
  if (idNota > 0) qrNotaSaida->Locate(QStringLiteral("id_nota_saida"), idNota);
}

// ----------------------------------------------------------------- editing

void TfrmNFe::SpeedButton1Click() {
  // The 0 in the place of the invoice's id opens the editor for a new invoice; SpeedButton3Click
  // passes the current id there.
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheNotaSaida"), this, {id_usuario_nota, 0});
  ExibirModal(*f);
  listarNovamente(0);
}

void TfrmNFe::SpeedButton3Click() {
  if (!temNotaAviso()) return;
  const int id = idNotaAtual();
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheNotaSaida"), this, {id_usuario_nota, id});
  ExibirModal(*f);
  listarNovamente(id);
}

void TfrmNFe::cxGrid1DblClick() { SpeedButton3Click(); }

void TfrmNFe::SpeedButton2Click() {
  if (!temNotaAviso()) return;
  const QString recusa = QStringLiteral("Esta nota já foi enviada à SEFAZ, não será possível sua exclusão!");
  // A first check against the state as listed, which spares the question. ExcluirNotaSaida reports
  // the decisive outcome, because the row may be older than the database.
  if (qrNotaSaida->FieldByName(QStringLiteral("id_situacao")).AsInteger() != kNotaSaidaEmDigitacao) {
    ui::Informacao(recusa);
    return;
  }
  const int numero = qrNotaSaida->FieldByName(QStringLiteral("numero")).AsInteger();
  if (!ui::Pergunta(QStringLiteral("Confirma a exclusão da nota %1?").arg(numero))) return;
  switch (ExcluirNotaSaida(ConexaoPrincipal(), idNotaAtual(), Projeto.iEmp)) {
    case ExclusaoNotaSaida::Excluida:
      ui::Informacao(QStringLiteral("Nota excluída com sucesso!"));
      break;
    case ExclusaoNotaSaida::JaEnviada:  // sent from another terminal since it was listed
      ui::Informacao(recusa);
      break;
    case ExclusaoNotaSaida::NaoEncontrada:
      ui::Informacao(QString::fromUtf8(kSemNota));
      break;
  }
  // Runs after all three outcomes, since a refusal also means that the list was out of date.
  listarNovamente(0);
}

// ----------------------------------------------------------------- sending

void TfrmNFe::SpeedButton7Click() {
  if (!b_config_nfe_ok) {
    ui::Informacao(MensagemConfiguracao());
    return;
  }
  if (!temNotaAviso()) return;
  // Taken before sending, because the refresh afterwards reopens the query and loses the current
  // row.
  const int id = idNotaAtual();
  OpcoesEnvioNFeSaida o;
  o.idEmpresa = Projeto.iEmp;
  o.iAmbiente = iAmbiente;
  o.iFormaEmissao = iFormaEmissao;
  o.verProc = VersaoProgramaAtual();
  o.imprimir = true;
  o.lancarEstoque = lancarEstoqueNFe;
  VUVeNFeDANFeRL1().MostraPreview = true;
  {
    // The inner block ends the hourglass before the list is refreshed, and also when the send
    // throws.
    Ampulheta espera;
    EnviarNFeSaida(VUVeNFe1(), ConexaoPrincipal(), id, o);
  }
  listarNovamente(id);
}

bool TfrmNFe::verificaNFeAutorizada(const QString& pChave) {
  return nfesaida::NFeAutorizadaNaSefaz(VUVeNFe1(), pChave);
}

void TfrmNFe::LancarEstoque(const QString& Movimento) {
  if (!temNota()) return;
  nfesaida::LancarEstoqueNFeSaida(ConexaoPrincipal(), idNotaAtual(), Movimento);
}

// ----------------------------------------------------------------- printing

QString TfrmNFe::arquivoCancelamento(const QString& idEvento, const QDate& dataCancelamento) const {
  const QString nome = NomeArquivoChave(idEvento) + QStringLiteral("-procEventoNFe.xml");
  // Filed under the month the authority registered it, which is not kept:
  // the cancellation date's month first, then any month.
  const QString provavel = comBarra(comBarra(path_cancelamento) + dataCancelamento.toString(QStringLiteral("yyyyMM"))) + nome;
  // Without an id the name would be just the suffix, so no search is made. The likely path is
  // returned even if no such file exists; the caller tests for it and names it in its message.
  if (NomeArquivoChave(idEvento).isEmpty() || QFileInfo(provavel).isFile()) return provavel;
  QDirIterator it(path_cancelamento, {nome}, QDir::Files, QDirIterator::Subdirectories);
  return it.hasNext() ? it.next() : provavel;
}

// Looks in three places, from cheapest to dearest: the folder of the issue month, the folder of
// the month written in the key, then the whole archive tree. When none has the file, the first
// path comes back, so the caller must test that it exists.
QString TfrmNFe::documentoArquivado(const QString& chave, const QDate& emissao) const {
  vvnNFe::TArquivosConfNFe& arquivos = VUVeNFe1().Configuracoes().Arquivos();
  const QString nome = chave + QStringLiteral("-nfe.xml");
  auto doMes = [&](const QDate& d) {
    return comBarra(arquivos.GetPathNFe(dfe::DataHora(d), qrDadosEmpresa->FieldByName(QStringLiteral("cnpj")).AsString(),
                                        qrDadosEmpresa->FieldByName(QStringLiteral("ie")).AsString(), 55)) +
           nome;
  };
  // The folder is the document's month of issue; the invoice's issue date
  // becomes the day it was authorised, and the key keeps the document's month.
  const QString provavel = doMes(emissao);
  if (chave.isEmpty() || QFileInfo(provavel).isFile()) return provavel;
  // Characters 2 to 5 of the 44-digit key hold year and month: "2403" gives the first day of March
  // 2024. A key too short or malformed gives month 0 or another impossible one, and the invalid
  // date is then passed over.
  const QDate daChave(2000 + chave.mid(2, 2).toInt(), chave.mid(4, 2).toInt(), 1);
  if (chave.size() == 44 && daChave.isValid() && QFileInfo(doMes(daChave)).isFile()) return doMes(daChave);
  if (!arquivos.PathNFe.isEmpty()) {
    QDirIterator it(arquivos.PathNFe, {nome}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext()) return it.next();
  }
  return provavel;
}

// Finds the XML, loads it into the component and prints according to the state. The XML stored
// with the invoice comes first, then the archived file. Working copies are reported through
// copiasTrabalho instead of being deleted here, because the component still reads them and
// printing may throw; the caller removes them.
void TfrmNFe::imprimirNota(int idNota, int situacao, QStringList& copiasTrabalho) {
  db::Connection& c = ConexaoPrincipal();
  const XmlNotaSaida guardado = LerXmlNotaSaida(c, idNota, Projeto.iEmp);
  const QString chave = NomeArquivoChave(guardado.chave);
  QString arquivo;
  if (!guardado.xml.isEmpty()) {
    arquivo = comBarra(app::programDir()) + chave + QStringLiteral(".XML");
    if (gravarArquivo(arquivo, guardado.xml)) copiasTrabalho << arquivo;
  } else {
    // The archived document, kept with the invoice once found.
    arquivo = documentoArquivado(chave, qrNotaSaida->FieldByName(QStringLiteral("data_emissao")).AsDateTime().date());
    if (!chave.isEmpty() && QFileInfo(arquivo).isFile()) {
      QFile f(arquivo);
      // Once stored, the next printing takes the XML from the database and no longer depends on
      // the archive folder of this computer.
      if (f.open(QIODevice::ReadOnly)) GravarXmlNotaSaida(c, idNota, Projeto.iEmp, f.readAll());
    }
  }

  vvnNFe::TNotasFiscais& notas = VUVeNFe1().NotasFiscais();
  if (!chave.isEmpty() && QFileInfo(arquivo).isFile()) {
    // The component is shared with sending, so documents left from earlier work must go before
    // this one is loaded.
    notas.Clear();
    bool carregado = false;
    // A false return, an exception and a file without invoices all count as the same failure and
    // end in one message.
    try {
      carregado = notas.LoadFromFile(arquivo) && notas.Count() > 0;
    } catch (const std::exception&) {
      carregado = false;
    }
    if (!carregado) {
      frmmenu().MostrarMensagem(QStringLiteral("Não foi possível carregar o xml no caminho %1").arg(arquivo));
      ui::Abort();
    }
  } else {
    if (!Pergunta(QStringLiteral("O arquivo XML desta nota não foi encontrado salvo neste computador, gostaria de "
                                 "tentar baixar o XML a partir dos servidores da SEFAZ?")))
      return;
    // Nothing is fetched from the authority's distribution service here.
    notas.Clear();
    frmmenu().MostrarMensagem(QStringLiteral("XML da nota não encontrado no caminho %1").arg(arquivo));
    return;
  }

  // The caller lets only authorised and cancelled invoices through, so whatever passes this branch
  // is a cancelled one and prints its event instead of the DANFE.
  if (situacao == kNotaSaidaAutorizada) {
    VUVeNFeDANFeRL1().MostraPreview = true;
    VUVeNFeDANFeRL1().ImprimirDANFE();
    return;
  }
  vvnNFe::TEventoNFe& eventos = VUVeNFe1().EventoNFe();
  // Events of an earlier printing would otherwise remain in the list beside the one read here.
  eventos.Evento().Clear();
  const QString evento =
      arquivoCancelamento(qrNotaSaida->FieldByName(QStringLiteral("chave_cancelamento")).AsString(),
                          qrNotaSaida->FieldByName(QStringLiteral("data_cancelamento")).AsDateTime().date());
  bool lido = false;
  if (QFileInfo(evento).isFile()) {
    try {
      lido = eventos.LerXML(evento) && eventos.Evento().Count() > 0;
    } catch (const std::exception&) {
      lido = false;
    }
  }
  if (!lido) {
    eventos.Evento().Clear();
    frmmenu().MostrarMensagem(QStringLiteral("Não foi possível carregar o xml de cancelamento no caminho %1").arg(evento));
    ui::Abort();
  }
  VUVeNFe1().ImprimirEvento();
}

void TfrmNFe::SpeedButton6Click() {
  if (!b_config_nfe_ok) {
    ui::Informacao(MensagemConfiguracao());
    return;
  }
  if (!temNotaAviso()) return;
  const int id = idNotaAtual();
  const int situacao = qrNotaSaida->FieldByName(QStringLiteral("id_situacao")).AsInteger();
  // Tested before any file is touched, as imprimirNota treats each state other than authorised as
  // cancelled.
  if (situacao != kNotaSaidaAutorizada && situacao != kNotaSaidaCancelada) {
    ui::Informacao(QStringLiteral("Não é possível imprimir esta nota pois a mesma não foi enviada à SEFAZ!"));
    listarNovamente(id);
    return;
  }
  QStringList copias;
  try {
    // Declared inside the try, so the normal cursor is back before the warning in the handler
    // appears.
    Ampulheta espera;
    imprimirNota(id, situacao, copias);
  } catch (const std::exception& e) {
    ui::Aviso(QStringLiteral("Erro ao imprimir! Detalhes do erro:\n") + QString::fromUtf8(e.what()));
  }
  for (const QString& copia : copias) QFile::remove(copia);
  listarNovamente(id);
}

// ----------------------------------------------------------------- saving the XML

void TfrmNFe::S1Click() {
  if (!temNotaAviso()) return;
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Directory;
  pedido.caption = QStringLiteral("Selecione a pasta");
  const QString pasta = ui::dialogs().file(pedido);
  // A cancelled folder dialog ends here without a message.
  if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) return;
  // Only an authorised or cancelled invoice's XML is the authority's
  // document; one being typed may hold the signed copy of a failed attempt.
  const int situacao = qrNotaSaida->FieldByName(QStringLiteral("id_situacao")).AsInteger();
  // For an invoice still being typed the empty record stands in for the stored one, so it falls
  // into the "no XML" message below.
  const XmlNotaSaida guardado = situacao == kNotaSaidaEmDigitacao
                                    ? XmlNotaSaida()
                                    : LerXmlNotaSaida(ConexaoPrincipal(), idNotaAtual(), Projeto.iEmp);
  const QString chave = NomeArquivoChave(guardado.chave);
  if (guardado.xml.isEmpty() || chave.isEmpty()) {
    ui::Informacao(QStringLiteral("Esta nota não possui XML armazenado!"));
    return;
  }
  // The file is named after the access key, so saving the same invoice twice into one folder
  // overwrites the first file.
  const QString arquivo = comBarra(pasta) + chave + QStringLiteral(".XML");
  if (!gravarArquivo(arquivo, guardado.xml)) {
    ui::Aviso(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
    return;
  }
  frmmenu().MostrarMensagem(QStringLiteral("Arquivo gerado com sucesso."));
}

// ----------------------------------------------------------------- menu and follow-ups

void TfrmNFe::SpeedButton5Click() {
  auto f = CriarFormulario(QStringLiteral("TfrmRelatorioVendas"), this, {14});
  ExibirModal(*f);
}

// Opens the menu with its top left corner at the button's lower left one. popup returns at once;
// the chosen entry runs later through its own triggered signal.
void TfrmNFe::btOpcoesClick() { pmOpcoes->popup(btOpcoes->mapToGlobal(QPoint(0, btOpcoes->height()))); }

void TfrmNFe::Inutilizao1Click() {
  auto f = CriarFormulario(QStringLiteral("TfrmInutilizacaoNFCe"), this, {QStringLiteral("NFE")});
  ExibirModal(*f);
}

void TfrmNFe::Editarcliente1Click() {
  if (!temNota()) return;
  const int id = idNotaAtual();
  auto f = CriarFormulario(QStringLiteral("TfrmDetalheCliente"), this,
                           {qrNotaSaida->FieldByName(QStringLiteral("id_cliente")).AsInteger()});
  // Puts the record into edit before it is shown. The cast gives null if the factory delivers a
  // form of another class, and the form then opens without this step.
  if (auto* cadastro = qobject_cast<TfrmModeloCadastroSimples*>(f.get())) cadastro->btEditarClick();
  ExibirModal(*f);
  listarNovamente(id);
}

// The action is also called when the list is open but empty, with id 0, so each follow-up has to
// cope with 0. The handlers are tried in order: the quiet abort stands first so that it raises no
// warning. The refresh follows success, abort and reported failure alike.
void TfrmNFe::acaoPosterior(const std::function<void(int idNota)>& acao) {
  if (!qrNotaSaida->Active()) return;
  const int id = idNotaAtual();
  try {
    acao(id);
  } catch (const ui::AbortException&) {
    // the action ended quietly
  } catch (const std::exception& e) {
    ui::Aviso(QString::fromUtf8(e.what()));
  }
  listarNovamente(id);
}

void TfrmNFe::SpeedButton4Click() {
  acaoPosterior([this](int id) {
    // The set-up result is passed on instead of being tested here, unlike in sending and printing;
    // the follow-up itself decides whether it needs it.
    nfesaida::CancelarNFeSaida({this, nfe, ConexaoPrincipal(), b_config_nfe_ok, id});
  });
}

void TfrmNFe::Cartadecorreo1Click() {
  acaoPosterior([this](int id) {
    nfesaida::CartaCorrecaoNFeSaida({this, nfe, ConexaoPrincipal(), b_config_nfe_ok, id});
  });
}

void TfrmNFe::Enviarporemail1Click() {
  acaoPosterior([this](int id) {
    nfesaida::EnviarEmailNFeSaida({this, nfe, ConexaoPrincipal(), b_config_nfe_ok, id});
  });
}

void TfrmNFe::ImportarOramento1Click() {
  if (!qrNotaSaida->Active()) return;
  int nova = 0;
  try {
    nova = nfesaida::ImportarOrcamentoNFeSaida(this, ConexaoPrincipal());
  } catch (const ui::AbortException&) {
  } catch (const std::exception& e) {
    ui::Aviso(QString::fromUtf8(e.what()));
  }
  // After an import the new invoice becomes current if the filters show it. When the import was
  // aborted or failed, nova is still 0 and the invoice that was current is kept.
  listarNovamente(nova > 0 ? nova : idNotaAtual());
}
