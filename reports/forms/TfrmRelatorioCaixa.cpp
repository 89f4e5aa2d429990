/*
 * Lists the cash sessions of a period, shows the stored totals of the current one and offers its
 * reports, its details, its closing check and sending it by WhatsApp. FiltrarCaixas fills qrCaixa,
 * and ExibirTotaisCaixa then loads the current session's totals into the panel through a query of
 * its own. Most actions start from IdCaixaAtual and stop when it gives 0; the period list works
 * from the date fields instead. The closing reports themselves are produced by another form,
 * created by class name and called through Qt's meta-object system.
 */
#include "reports/forms/TfrmRelatorioCaixa.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "reports/ConsultasRelatorioCaixa.h"
#include "reports/Saida.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"

namespace {

QString moeda(double v) { return txt::FormatFloat(QStringLiteral("#,##0.00"), v); }

QLabel* novoRotulo(QWidget* pai, QLayout* layout, const QString& nome) {
  auto* l = new QLabel(pai);
  l->setObjectName(nome);
  layout->addWidget(l);
  return l;
}

const QString kInsertEvento = QStringLiteral(
    "INSERT INTO EVENTOS_WHATS(DATA, USUARIO, ARQUIVO, TEXTO, FLAG_ENVIADO) VALUES(:DAT, :USU, :ARQ, :TEX, :FLA)");

// Adds one row to the message log, which is also the queue: a row with the flag false waits for
// the main form's sender. The callers fill either the file or the text and leave the other null.
void gravarEvento(const QVariant& arquivo, const QVariant& texto, bool enviado) {
  auto q = NovaQuery(frmmenu().Conexao());
  DefinirSQL(*q, kInsertEvento);
  q->ParamByName(QStringLiteral("DAT")).setAsDateTime(app::agora());
  q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
  q->ParamByName(QStringLiteral("ARQ")).setValue(arquivo);
  q->ParamByName(QStringLiteral("TEX")).setValue(texto);
  q->ParamByName(QStringLiteral("FLA")).setAsBoolean(enviado);
  q->ExecSQL();
}

// The gateway's refusal, or why no answer came.
void avisarFalha(const RespostaWhats& r) {
  // Status 0 means that no answer arrived, so there is no body to take result_message from and the
  // local error text is used.
  const QString motivo = r.status != 0 ? LerValorJSON(r.texto, QStringLiteral("result_message")) : r.erro;
  ui::Aviso(QStringLiteral("Erro no envio do Whats.\r\n\r\n") + motivo);
}

}  // namespace

// The date is put into the template before the operator's name is added, so a "%1" inside a name
// stays as typed. The non-breaking space keeps "operador" and the name from being split at a line
// end.
QString SaudacaoFechamentoCaixa(const QDate& dia, const QString& operador) {
  return QStringLiteral("Olá, \r\n\r\nSegue fechamento de caixa detalhado do dia %1, operador").arg(dia.toString(QStringLiteral("dd/MM/yyyy"))) +
         QChar(0x00A0) + operador + QStringLiteral(".");
}

TfrmRelatorioCaixa::TfrmRelatorioCaixa(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Caixa"), QStringLiteral("Relatório de Caixa")) {
  setObjectName(QStringLiteral("frmRelatorioCaixa"));
  resize(1300, 700);
  FecharComEsc = true;
  // A second name for the base form's query, not a second query: whatever opens or moves one does
  // so for both.
  qrCaixa = qrRelatorio;
  // The totals and the printed list have their own queries, so loading them leaves the session
  // list and its current row alone.
  qrAux2 = std::shared_ptr<db::Query>(NovaQuery().release());
  qrCaixaLista = std::shared_ptr<db::Query>(NovaQuery().release());

  dtInicial = rel::NovoCampoData(PnlDados);
  dtFinal = rel::NovoCampoData(PnlDados);
  edCaixa = new QLineEdit(PnlDados);
  edTurno = new QLineEdit(PnlDados);
  edCaixa->setObjectName(QStringLiteral("edCaixa"));
  edTurno->setObjectName(QStringLiteral("edTurno"));
  rel::SomenteDigitos(edCaixa);
  rel::SomenteDigitos(edTurno);
  AdicionarFiltro(dtInicial, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(dtFinal, QStringLiteral("Data Final"), 1);
  AdicionarFiltro(edCaixa, QStringLiteral("Caixa"), 2);
  AdicionarFiltro(edTurno, QStringLiteral("Turno"), 3);
  grFiltros->addWidget(btFiltrar, 0, 4, Qt::AlignBottom);
  grFiltros->setColumnStretch(5, 1);

  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("id_caixa"), QStringLiteral("Caixa"));
    m->addColumn(QStringLiteral("data_abertura"), QStringLiteral("Abertura")).DisplayFormat = QStringLiteral("dd/MM/yy hh:mm");
    m->addColumn(QStringLiteral("data_fechamento"), QStringLiteral("Fechamento")).DisplayFormat =
        QStringLiteral("dd/MM/yy hh:mm");
    m->addColumn(QStringLiteral("nome_usuario"), QStringLiteral("Usuário"));
    m->addColumn(QStringLiteral("valor_inicial"), QStringLiteral("Valor Abertura")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("turno"), QStringLiteral("Turno"));
    m->columnsChanged();
  }
  // Several rows can be marked, but the actions work on one session only: the query's current row.
  cxGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(cxGrid, &QAbstractItemView::clicked, this, [this] { dbui::ExecutarAcao([this] { cxGridCellClick(); }); });
  connect(cxGrid, &QAbstractItemView::doubleClicked, this, [this] { dbui::ExecutarAcao([this] { cxGridCellClick(); }); });
  pmGrade = new QMenu(this);
  pmGrade->addAction(QStringLiteral("Editar Conferência"), this,
                     [this] { dbui::ExecutarAcao([this] { EditarConferencia1Click(); }); });
  // With this policy Qt emits a signal and shows no menu itself. The position comes in viewport
  // coordinates, hence the mapping through viewport() and not through the grid.
  cxGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmGrade->popup(cxGrid->viewport()->mapToGlobal(p)); });

  // "Detalhes do Caixa"
  auto* painel = new QGroupBox(QStringLiteral("Detalhes do Caixa"), PnlDados);
  painel->setObjectName(QStringLiteral("pnDetalhes"));
  pnDetalhes = painel;
  auto* ly = new QHBoxLayout(painel);
  auto* tiles = new QVBoxLayout;
  auto* linhas = new QVBoxLayout;
  ly->addLayout(tiles);
  ly->addLayout(linhas);
  // The helper decides which payment labels exist and calls back for each; this function only
  // creates the label under the given name and ignores the second argument.
  CriarRotulosFormas([painel, tiles](const QString& nome, const QString&) { return novoRotulo(painel, tiles, nome); },
                     false);
  lbAbertura = novoRotulo(painel, linhas, QStringLiteral("lbAbertura"));
  lbSuprimentos = novoRotulo(painel, linhas, QStringLiteral("lbSuprimentos"));
  lbSangrias = novoRotulo(painel, linhas, QStringLiteral("lbSangrias"));
  lbRecebimentoPrazo = novoRotulo(painel, linhas, QStringLiteral("lbRecebimentoPrazo"));
  lbDevolucao = novoRotulo(painel, linhas, QStringLiteral("lbDevolucao"));
  lbTotal = novoRotulo(painel, linhas, QStringLiteral("lbTotal"));
  lyTotais->addWidget(painel);

  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btA4 = adicionarBotao(QStringLiteral("A4"), [this] { btA4Click(); });
  btLista = adicionarBotao(QStringLiteral("Lista"), [this] { btListaClick(); });
  btDetalhe = adicionarBotao(QStringLiteral("Detalhe"), [this] { btDetalheClick(); });
  btWhats = adicionarBotao(QStringLiteral("Whats"), [this] { btWhatsClick(); });

  const QDate hoje = app::agora().date();
  // Today and the two days before it: opened on the 10th, the list starts at the 8th.
  dtInicial->setDate(hoje.addDays(-2));
  dtFinal->setDate(hoje);
  cxGrid->EmptyText.clear();
}

TfrmRelatorioCaixa::~TfrmRelatorioCaixa() = default;

// The order matters: stored totals are refreshed first, so the list and the panel read current
// figures.
void TfrmRelatorioCaixa::FormShow() {
  db::Connection& c = frmmenu().Conexao();
  // Open sessions only: the closing's own routine keeps them current; a
  // closed session's stored totals are its closing's.
  for (int id : CaixasAbertosRecentes(c, AgoraServidor(), Projeto.iEmp)) AtualizarTotaisCaixa(c, Projeto.iEmp, id);
  FiltrarCaixas();
  TfrmRelatorioModelo::FormShow();
  ArredondarCantos(pnDetalhes, 12);
}

// Gives 0 when the list is empty, which the callers take as "no session".
int TfrmRelatorioCaixa::IdCaixaAtual() const {
  return TemLinhas() ? static_cast<int>(qrCaixa->FieldByName(QStringLiteral("id_caixa")).AsInteger()) : 0;
}

// The two flags passed to MontarSqlCaixas use the same tests as the optional parameters, so a
// condition and its value are always added together. An empty or zero field leaves its filter out.
void TfrmRelatorioCaixa::FiltrarCaixas() {
  const int caixa = rel::NumeroDigitado(edCaixa);
  const int turno = rel::NumeroDigitado(edTurno);
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("DATAINI"), dtInicial->date()},
                                            {QStringLiteral("DATAFIM"), dtFinal->date()},
                                            {QStringLiteral("ID_EMPRESA"), Projeto.iEmp}};
  if (caixa > 0) valores.push_back({QStringLiteral("ID_CAIXA"), caixa});
  if (turno > 0) valores.push_back({QStringLiteral("TURNO"), turno});
  AbrirRelatorio(*qrCaixa, MontarSqlCaixas(caixa > 0, turno > 0), valores);
  // A new list has a new current row, so the panel must be read again.
  ExibirTotaisCaixa();
}

void TfrmRelatorioCaixa::ExibirTotaisCaixa() {
  AbrirRelatorio(*qrAux2, MontarSqlTotaisCaixa(),
                 {{QStringLiteral("CAI"), IdCaixaAtual()}, {QStringLiteral("ID_EMPRESA"), Projeto.iEmp}});
  auto v = [this](const char* campo) { return qrAux2->FieldByName(QString::fromLatin1(campo)).AsFloat(); };
  // A supply is posted as an entry, normally in cash: the tile takes it out again.
  MostrarFormas({.dinheiro = v("TOTALDINHEIRO") - v("TOTALSUPRIMENTOS"),
                 .credito = v("TOTALCREDITO"),
                 .debito = v("TOTALDEBITO"),
                 .prazo = v("TOTALPRAZO"),
                 .outras = v("TOTALOUTROS"),
                 .transferencias = v("TOTALTRANSFERENCIA"),
                 .online = v("TOTALONLINE")},
                moeda);
  lbAbertura->setText(QStringLiteral("Abertura ") + moeda(v("ABERTURA")));
  lbSuprimentos->setText(QStringLiteral("Suprimentos ") + moeda(v("TOTALSUPRIMENTOS")));
  lbSangrias->setText(QStringLiteral("Sangrias ") + moeda(v("TOTALSANGRIAS")));
  lbRecebimentoPrazo->setText(QStringLiteral("Recebimento Prazo ") + moeda(v("TOTALRECEBIMENTOSFIADO")));
  lbDevolucao->setText(QStringLiteral("Devolução ") + moeda(v("TOTALDEVOLUCOES")));
  // The total comes ready from the query; it is not added up from the tiles.
  lbTotal->setText(QStringLiteral("Total ") + moeda(v("TOTAL")));
}

// Prepares the status form without showing it: asks it for the text of the named query, then has
// it open that text with the given values. The caller owns the result and must keep it while
// calling the report method.
std::unique_ptr<QDialog> TfrmRelatorioCaixa::statusCaixa(const QString& consulta, const QVariantMap& valores) {
  auto f = CriarFormulario(QStringLiteral("TfrmCaixaStatus"), this, {false, false});
  QString sql;
  // A direct connection runs the method before this call returns, which is what fills sql. The
  // call gives false when the form has no such method, and there is then no query to open.
  if (!QMetaObject::invokeMethod(f.get(), "TextoConsulta", Qt::DirectConnection, Q_RETURN_ARG(QString, sql),
                                 Q_ARG(QString, consulta)))
    throw std::runtime_error("TfrmCaixaStatus.TextoConsulta indisponível");
  QMetaObject::invokeMethod(f.get(), "AbrirCaixaSql", Qt::DirectConnection, Q_ARG(QString, sql),
                            Q_ARG(QVariantMap, valores));
  return f;
}

void TfrmRelatorioCaixa::btImprimirClick() {
  const int id = IdCaixaAtual();
  if (id == 0) return;
  // A reprint of a closed session shows what its closing stored, untouched.
  AtualizarTotaisCaixa(frmmenu().Conexao(), Projeto.iEmp, id);
  // The bounds cover the day of opening, from 00:00 to 23:59:59.999, also for a session closed
  // after midnight: opened on the 5th at 22:00 and closed on the 6th, it is looked up under the
  // 5th.
  const QDate dia = qrCaixa->FieldByName(QStringLiteral("data_abertura")).AsDateTime().date();
  auto f = statusCaixa(QStringLiteral("qrCaixa2"), {{QStringLiteral("data1"), QDateTime(dia, QTime(0, 0))},
                                                    {QStringLiteral("data2"), QDateTime(dia, QTime(23, 59, 59, 999))},
                                                    {QStringLiteral("id_caixa"), id},
                                                    {QStringLiteral("id_empresa"), Projeto.iEmp}});
  QMetaObject::invokeMethod(f.get(), "ImprimeRelatorioDetalhadoCaixa", Qt::DirectConnection, Q_ARG(int, 0));
}

void TfrmRelatorioCaixa::btA4Click() {
  const int id = IdCaixaAtual();
  if (id == 0) return;
  auto f = statusCaixa(QStringLiteral("qrCaixa3"),
                       {{QStringLiteral("id_empresa"), Projeto.iEmp}, {QStringLiteral("id_caixa"), id}});
  // The same report method serves btWhatsClick, which passes true and then looks for a PDF on
  // disk.
  QMetaObject::invokeMethod(f.get(), "RelatorioFechamentoWhats", Qt::DirectConnection, Q_ARG(bool, false));
}

// Takes the period from the date fields as they stand now, not from the last filter, and ignores
// the Caixa and Turno fields. Heading and rows still agree, as both use the same dates.
rel::Relatorio TfrmRelatorioCaixa::RelatorioLista() {
  AbrirRelatorio(*qrCaixaLista, SqlCaixaLista(),
                 {{QStringLiteral("INI"), dtInicial->date()},
                  {QStringLiteral("FIM"), dtFinal->date()},
                  {QStringLiteral("EMP"), Projeto.iEmp}});
  rel::Relatorio r(QStringLiteral("RELATÓRIO DE CAIXA"));
  r.FormatoPaisagem();  // seventeen columns
  r.variaveis[QStringLiteral("sPeriodo")] = dtInicial->date().toString(QStringLiteral("dd/MM/yyyy"));
  r.variaveis[QStringLiteral("sPeriodo2")] = dtFinal->date().toString(QStringLiteral("dd/MM/yyyy"));
  r.cabecalho << QStringLiteral("Período: [sPeriodo] à [sPeriodo2]");
  auto& t = r.adicionar<rel::BlocoTabela>();
  using rel::Formato;
  // Describes a money column of normal width, summed in the total row unless told otherwise.
  // Titles are read as UTF-8 because of their accents; field names are plain ASCII.
  auto m = [](const char* titulo, const char* campo, bool somar = true) {
    return rel::Coluna{QString::fromUtf8(titulo), QString::fromLatin1(campo), 1.0, Formato::Moeda, somar};
  };
  // The opening value is the one money column left out of the total row. The field names must
  // match the aliases returned by SqlCaixaLista.
  t.colunas = {{QStringLiteral("Id. Mov"), QStringLiteral("id_caixa"), 0.7, Formato::Inteiro},
               {QStringLiteral("Abertura"), QStringLiteral("data_abertura"), 1.3, Formato::DataHora},
               {QStringLiteral("Fechamento"), QStringLiteral("data_fechamento"), 1.3, Formato::DataHora},
               {QStringLiteral("Usuário"), QStringLiteral("nome_usuario"), 1.3},
               m("Vlr Aber.", "valor_inicial", false),
               m("Dinheiro", "totaldinheiro"),
               m("Crédito", "totalcredito"),
               m("Débito", "totaldebito"),
               m("Prazo", "totalprazo"),
               m("Outras", "totaloutros"),
               m("Online", "totalonline"),
               m("Sub-Total", "subtotal"),
               m("Suprimento", "totalsuprimentos"),
               m("Transf.", "totaltransferencia"),
               m("Sangria", "totalsangrias"),
               m("Receb.", "totalrecebimentosfiado"),
               m("TOTAL R$", "total")};
  t.rotuloTotal = QStringLiteral("TOTAIS R$");
  t.carregar(*qrCaixaLista);
  return r;
}

// Needs no current session, so unlike the other buttons it does not check for one.
void TfrmRelatorioCaixa::btListaClick() { rel::VisualizarRelatorio(RelatorioLista(), this); }

void TfrmRelatorioCaixa::btDetalheClick() {
  const int id = IdCaixaAtual();
  if (id == 0) return;
  if (!VerificaPermissao(QStringLiteral("relatorio_pagamentos"))) {
    ui::Aviso(QStringLiteral("Usuário sem permissão para acessar este relatório!"));
    return;
  }
  auto f = CriarFormulario(QStringLiteral("TfrmRelatorioCaixaItem"), this);
  // The session is passed as a property and must be set before the form is shown, so that it is
  // already there when the form opens.
  f->setProperty("IdCaixa", id);
  ExibirModal(*f);
}

void TfrmRelatorioCaixa::EditarConferencia1Click() {
  const int id = IdCaixaAtual();
  if (id == 0) return;
  if (!VerificaPermissao(QStringLiteral("b_estornar_fechamento"))) {
    ui::Aviso(QStringLiteral("Usuário sem permissão estornar fechamento"));
    return;
  }
  // Here the session id goes in with the creation arguments, not as a property set afterwards.
  auto f = CriarFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"), this, {QStringLiteral("R"), id});
  ExibirModal(*f);
}

// ------------------------------------------------------------------ WhatsApp

GatewayWhats TfrmRelatorioCaixa::CarregarDadosWhats() { return LerGatewayWhatsCaixa(frmmenu().Conexao(), Projeto.iEmp); }

// Does nothing without a session or with this sending switched off in the settings. Otherwise it
// checks the number, has the PDF made and sends it.
void TfrmRelatorioCaixa::btWhatsClick() {
  const int id = IdCaixaAtual();
  if (id == 0 || !LerEnviarRelatorioCxWhats()) return;
  const GatewayWhats gateway = CarregarDadosWhats();
  const QString& fone = gateway.destinatario;
  // The length test is the strictest of the three: a number passes only with exactly 13
  // characters, and both an empty one and "55" would fail on length as well.
  if (fone.isEmpty() || fone == QLatin1String("55") || fone.length() != 13) {
    ui::Aviso(QStringLiteral("Telefone %1 da empresa não preenchido corretamente, verifique!").arg(fone));
    return;
  }
  {
    // The inner block destroys the status form before the file is looked for and read.
    auto f = statusCaixa(QStringLiteral("qrCaixa3"),
                         {{QStringLiteral("id_empresa"), Projeto.iEmp}, {QStringLiteral("id_caixa"), id}});
    QMetaObject::invokeMethod(f.get(), "RelatorioFechamentoWhats", Qt::DirectConnection, Q_ARG(bool, true));
  }
  // The name must match the one used by the form that writes the PDF: session 42 gives
  // RelatorioCaixa42.PDF. When the file is not there, nothing is sent.
  const QString arquivo = app::resolve(QStringLiteral("RelatorioCaixa%1.PDF").arg(id));
  if (QFile::exists(arquivo)) EnviarRelatorioWhats(gateway, arquivo);
}

// Sends the greeting first and the PDF only once the greeting was accepted. What fails is reported
// to the user and stored with the flag false, for a later attempt by the queue.
void TfrmRelatorioCaixa::EnviarRelatorioWhats(const GatewayWhats& gateway, const QString& arquivo) {
  const QDateTime fechamento = qrCaixa->FieldByName(QStringLiteral("data_fechamento")).AsDateTime();
  // A session that is still open has no closing time, so the greeting then names the day it was
  // opened.
  const QDate dia = fechamento.isValid() ? fechamento.date()
                                         : qrCaixa->FieldByName(QStringLiteral("data_abertura")).AsDateTime().date();
  const QString saudacao =
      SaudacaoFechamentoCaixa(dia, qrCaixa->FieldByName(QStringLiteral("nome_usuario")).AsString());
  // The bytes are read up front because the queue stores the document itself, not its path, and
  // the file is deleted at the end.
  QByteArray pdf;
  {
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) pdf = f.readAll();
  }
  // Each send is a request of its own: the queue sender of the main form's
  // timer never shares one with it.
  const RespostaWhats texto = EnviarWhatsResposta(gateway, CorpoTextoWhats(gateway, Projeto.sEmpFantasia, saudacao));
  // Logged whatever the outcome: an accepted greeting is marked as sent, a refused one stays in
  // the queue.
  gravarEvento(QVariant(), saudacao, texto.aceita());
  if (texto.aceita()) {
    // The line breaks are taken out so that the document travels as one unbroken string.
    const QString base64 = ArquivoParaBase64(arquivo).remove(QStringLiteral("\r\n"));
    const RespostaWhats documento =
        EnviarWhatsResposta(gateway, CorpoDocumentoWhats(gateway, Projeto.sEmpFantasia, base64));
    if (documento.aceita()) {
      gravarEvento(QVariant(), saudacao, true);
    } else {
      avisarFalha(documento);
      // Only the document goes to the queue here, since the greeting has already been delivered.
      gravarEvento(pdf, QVariant(), false);
    }
  } else {
    // A refusal, or no answer at all (no network, time-out): the document
    // waits in the queue for the main form's sender.
    avisarFalha(texto);
    // Together with the greeting logged above this makes two waiting rows, the text before the
    // document.
    gravarEvento(pdf, QVariant(), false);
  }
  // The file is only a carrier for this send and goes away on success and on failure alike.
  if (QFile::exists(arquivo)) QFile::remove(arquivo);
}
