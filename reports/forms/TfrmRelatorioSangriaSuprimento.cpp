/*
 * Lists the cash withdrawals or the cash supplies of a period in a grid with their total, prints
 * that list as a 48-column slip and cancels single movements. FTipoRelatorio picks the table, the
 * titles and the questions; the filter button takes it from the combo. FiltrarMovimentos reads the
 * filters, has MontarSqlMovimentos build the text, binds the matching values and opens
 * qrRelatorio. The slip and the cancelling then work on the rows of that query, and a cancellation
 * is followed by a new listing.
 */
#include "reports/forms/TfrmRelatorioSangriaSuprimento.h"

#include <QMouseEvent>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "reports/Slip.h"
#include "shell/Caixa.h"
#include "shell/LayoutTexto.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// %1 takes the table name and the markers take optional conditions, each bringing its own leading
// "and". The left join keeps movements that match no user, between includes both limits, and id
// after data fixes the order of rows with the same time. No grid column shows id: it is selected
// for btExcluirClick, which cancels by it.
const QString kSql = QStringLiteral(
    "select distinct s.valor, s.id_caixa, u.usu_002 as UsuarioNome, s.data, s.motivo, s.id from %1 s "
    "left outer join usuarios u on u.usu_001 = s.id_usuario "
    "where s.id_emp = :EMP AND s.data between :INI and :FIM [WHERE1][WHERE3][WHERE2][WHERE4] order by s.data, s.id");

}  // namespace

namespace rel {

// The cells of a row are 14 + 1 + 18 + 1 + 14 = 48 characters wide, the width given to SlipTexto,
// so a change to one cell must be made up in another. An empty list still gives the headings and a
// zero total.
QString SlipSangriaSuprimento(const CabecalhoSlip& c, TTipoOperacao tipo, const QVector<MovimentoSlip>& linhas) {
  SlipTexto s(48);
  s.Topo(c, 48);
  s.Linha(SlipTexto::Centro(tipo == toSuprimento ? QStringLiteral("Relatório de Suprimento")
                                                 : QStringLiteral("Relatório de Sangria"),
                            48));
  s.Linha(SlipTexto::Centro(s.Periodo(c), 48));
  s.Separador();
  s.Linha(QStringLiteral("Data           Obs                         Valor"));
  s.Separador();
  double total = 0;
  for (const MovimentoSlip& m : linhas) {
    // This mask gives exactly 14 characters, the width of its cell; nn is the minutes, since mm is
    // already the month.
    s.Celulas({{txt::FormatDateTime(QStringLiteral("dd/mm/yy hh:nn"), m.data), {14, QStringLiteral("E")}},
               {QStringLiteral(" "), {1, QStringLiteral("E")}},
               {m.motivo, {18, QStringLiteral("E")}},
               {QStringLiteral(" "), {1, QStringLiteral("E")}},
               {MoedaSlip(m.valor), {14, QStringLiteral("D")}}});
    total += m.valor;
  }
  s.Separador();
  // The 7 characters of the label and the 41 of the value fill the 48 columns.
  s.Valor(QStringLiteral("Total: "), MoedaSlip(total), 41);
  s.Separador();
  s.Corte();
  return s.Texto();
}

}  // namespace rel

// Builds the filters, the grid and the buttons and sets the starting values, but lists nothing:
// the first listing is made by FormShow.
TfrmRelatorioSangriaSuprimento::TfrmRelatorioSangriaSuprimento(QWidget* owner, TTipoOperacao tipo)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Suprimento / Sangria"),
                          QStringLiteral("Relatório de Sangria / Suprimento")),
      FTipoRelatorio(tipo) {
  setObjectName(QStringLiteral("frmRelatorioSangriaSuprimento"));
  resize(1000, 620);
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  edCaixa = new QLineEdit(PnlDados);
  edCaixa->setObjectName(QStringLiteral("edCaixa"));
  rel::SomenteDigitos(edCaixa);
  edCaixa->setMaximumWidth(90);
  lkUsuario = new rel::TLookupLista(PnlDados);
  lkUsuario->setObjectName(QStringLiteral("lkUsuario"));
  edValor = new TCampoValor(PnlDados);
  edValor->setObjectName(QStringLiteral("edValor"));
  edValor->setAlignment(Qt::AlignRight);
  edValor->setMaximumWidth(110);
  chkCancelados = new QCheckBox(QStringLiteral("Somente Cancelados"), PnlDados);
  cbTipo = new QComboBox(PnlDados);
  cbTipo->setObjectName(QStringLiteral("cbTipo"));
  // The order is relied on: index 1 is read as toSuprimento here and in btFiltrarClick.
  cbTipo->addItems({QStringLiteral("Sangria"), QStringLiteral("Suprimento")});
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), 1);
  AdicionarFiltro(edCaixa, QStringLiteral("Caixa"), 2);
  AdicionarFiltro(lkUsuario, QStringLiteral("Usuário"), 3);
  AdicionarFiltro(edValor, QStringLiteral("Valor R$"), 4);
  AdicionarFiltro(cbTipo, QStringLiteral("Tipo"), 5);
  grFiltros->addWidget(chkCancelados, 1, 6, Qt::AlignBottom);
  grFiltros->addWidget(btFiltrar, 1, 7, Qt::AlignBottom);
  grFiltros->setColumnStretch(8, 1);
  FecharComEsc = true;
  {
    // The names are the result fields of kSql in lower case; usuarionome is the alias given to the
    // user's name.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("#,##0.00");
    m->addColumn(QStringLiteral("id_caixa"), QStringLiteral("ID Movimento"));
    m->addColumn(QStringLiteral("usuarionome"), QStringLiteral("Usuário"));
    m->addColumn(QStringLiteral("data"), QStringLiteral("Data / Hora")).DisplayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    m->addColumn(QStringLiteral("motivo"), QStringLiteral("Motivo"));
    m->columnsChanged();
  }
  lbTotal = new QLabel(PnlDados);
  lbTotal->setObjectName(QStringLiteral("lbTotal"));
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { close(); });
  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });

  lkUsuario->Abrir(frmmenu().Conexao(),
                   QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios where sit_001 = 4"));
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
  // Zero stands for every session, because the condition is added from 1 up.
  edCaixa->setText(QStringLiteral("0"));
  // The list shows the kind the form was opened for.
  cbTipo->setCurrentIndex(FTipoRelatorio == toSuprimento ? 1 : 0);
  cxGrid->EmptyText.clear();
}

TfrmRelatorioSangriaSuprimento::~TfrmRelatorioSangriaSuprimento() = default;

// Lists before the inherited FormShow runs, so the rows are already loaded by then.
void TfrmRelatorioSangriaSuprimento::FormShow() {
  setWindowTitle(FTipoRelatorio == toSuprimento ? QStringLiteral("Relatorio de Suprimentos")
                                                : QStringLiteral("Relatorio de Sangrias"));
  FiltrarMovimentos();
  TfrmRelatorioModelo::FormShow();
}

void TfrmRelatorioSangriaSuprimento::mousePressEvent(QMouseEvent* e) {
  // A click on the filter panel (no control under it) lists again.
  TfrmRelatorioModelo::mousePressEvent(e);
  // FTipoRelatorio is left as it is here, so a kind picked in cbTipo has no effect until the
  // filter button is used.
  executar([this] { FiltrarMovimentos(); });
}

QString TfrmRelatorioSangriaSuprimento::NomeTabela(TTipoOperacao tipo) {
  return tipo == toSuprimento ? QStringLiteral("suprimento") : QStringLiteral("sangria");
}

// Text that can't be read as a value is reported and ends the action through ui::Abort, before any
// query is touched. The result is rounded to money because the filter compares s.valor for
// equality.
double TfrmRelatorioSangriaSuprimento::ValorDigitado() const {
  const QString t = edValor->text().trimmed();
  double v = 0;
  QString motivo;
  if (!ui::LerValorDigitado(t, ui::FormatoValor{}, v, motivo)) {
    ui::Aviso(QStringLiteral("Valor inválido: %1").arg(t));
    ui::Abort();
  }
  return txt::ArredondarMoeda(v);
}

// Each condition here must be tested exactly as in FiltrarMovimentos, which binds the values;
// otherwise a parameter would stand in the text without a value, or a value without its parameter.
// With session 12, no user, a value of 50 and the box unticked, the text gains s.id_caixa =
// :CAIXA, s.valor = :VALOR and s.cancelado = false.
QString TfrmRelatorioSangriaSuprimento::MontarSqlMovimentos() const {
  const int caixa = rel::NumeroDigitado(edCaixa);
  const double valor = ValorDigitado();
  return rel::PreencherMarcadores(
      kSql.arg(NomeTabela(FTipoRelatorio)),
      {{QStringLiteral("[WHERE1]"), rel::Condicao(caixa >= 1, QStringLiteral(" and s.id_caixa = :CAIXA"))},
       {QStringLiteral("[WHERE2]"), rel::Condicao(lkUsuario->Chave() > 0, QStringLiteral(" and s.id_usuario = :USUARIO"))},
       {QStringLiteral("[WHERE3]"), rel::Condicao(valor > 0, QStringLiteral(" and s.valor = :VALOR"))},
       {QStringLiteral("[WHERE4]"), chkCancelados->isChecked() ? QStringLiteral(" and s.cancelado = true ")
                                                               : QStringLiteral(" and s.cancelado = false ")}});
}

void TfrmRelatorioSangriaSuprimento::btFiltrarClick() {
  FTipoRelatorio = cbTipo->currentIndex() == 1 ? toSuprimento : toSangria;
  FiltrarMovimentos();
}

// The typed value is read first, so an invalid one stops the action while the old list is still
// open. Only the filters in use are bound, matching the conditions that MontarSqlMovimentos adds.
void TfrmRelatorioSangriaSuprimento::FiltrarMovimentos() {
  const int caixa = rel::NumeroDigitado(edCaixa);
  const double valor = ValorDigitado();
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
  QVector<QPair<QString, QVariant>> valores{
      {QStringLiteral("EMP"), Projeto.iEmp}, {QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}};
  if (caixa >= 1) valores.push_back({QStringLiteral("CAIXA"), caixa});
  if (lkUsuario->Chave() > 0) valores.push_back({QStringLiteral("USUARIO"), lkUsuario->Chave()});
  if (valor > 0) valores.push_back({QStringLiteral("VALOR"), valor});
  AbrirRelatorio(*qrRelatorio, MontarSqlMovimentos(), valores);
  const QVector<double> soma = rel::SomarCampos(*qrRelatorio, {QStringLiteral("valor")});
  // value(0) gives 0 when the vector is empty, so the label needs no special case.
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {soma.value(0)}));
}

void TfrmRelatorioSangriaSuprimento::btExcluirClick() {
  // The permission check comes before iUsuarioRetornado is read below, as it may bring in a
  // supervisor.
  if (!VerificaPermissao(QStringLiteral("PERMITIR_EXCLUIR_SANGRIA"))) {
    ui::Aviso(QStringLiteral("Usuário sem permissão para acessar este relatório!"));
    return;
  }
  if (!TemLinhas()) return;
  // Whoever authorised it is recorded: the signed-in user or the supervisor
  // who identified himself.
  const int usuario = Projeto.iUsuarioRetornado > 0 ? Projeto.iUsuarioRetornado : Projeto.iUsuario;
  const bool sangria = FTipoRelatorio == toSangria;
  if (!ui::Pergunta(sangria ? QStringLiteral("Confirma o cancelamento da sangria selecionada?")
                            : QStringLiteral("Confirma o cancelamento do suprimento selecionado?")))
    return;
  // The id goes together with FTipoRelatorio and not with cbTipo: the two tables have separate
  // rows, and the listed ones belong to the kind last filtered.
  const int id = static_cast<int>(qrRelatorio->FieldByName(QStringLiteral("id")).AsInteger());
  if (!CancelarMovimento(frmmenu().Conexao(), FTipoRelatorio, id, usuario)) {
    ui::Aviso(QStringLiteral("Não é possível cancelar: o caixa deste movimento já foi fechado!"));
    return;
  }
  // Listing again takes the row out of the normal list, which shows only movements not cancelled.
  FiltrarMovimentos();
}

// The row is flagged, not deleted. A return before the commit leaves nothing written, and true is
// also returned for a row that does not exist.
bool TfrmRelatorioSangriaSuprimento::CancelarMovimento(db::Connection& c, TTipoOperacao tipo, int id, int usuario) {
  const QString tabela = NomeTabela(tipo);
  db::TransactionScope tx(c);
  // The row and its session, both held until the commit: a closing on another
  // terminal waits for the cancellation, or the cancellation finds it closed.
  auto q = NovaQuery(c);
  DefinirSQL(*q, QStringLiteral("SELECT ID_CAIXA FROM %1 WHERE ID = :ID AND ID_EMP = :EMP FOR UPDATE").arg(tabela));
  q->ParamByName(QStringLiteral("ID")).setAsInteger(id);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (q->IsEmpty()) return true;  // gone meanwhile: nothing to cancel
  // The session id must be read before q is given the UPDATE text, since the same query object is
  // used again.
  if (!BloquearCaixaAberto(c, static_cast<int>(q->Fields(0).AsInteger()), Projeto.iEmp)) return false;
  DefinirSQL(*q, QStringLiteral("UPDATE %1 SET CANCELADO = TRUE, ID_USUARIO_CANCELAMENTO = :USU, "
                                "DATA_CANCELAMENTO = LOCALTIMESTAMP WHERE ID = :ID AND ID_EMP = :EMP")
                     .arg(tabela));
  q->ParamByName(QStringLiteral("USU")).setAsInteger(usuario);
  q->ParamByName(QStringLiteral("ID")).setAsInteger(id);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ExecSQL();
  tx.commit();
  return true;
}

// Walks the listed rows and ends on the first one, so the grid's selection moves there. The
// controls are disabled meanwhile so that the grid does not follow each step. A query that is not
// open gives a slip without rows.
QString TfrmRelatorioSangriaSuprimento::MontarSlip() const {
  rel::CabecalhoSlip c;
  c.empresa = rel::NomeFantasiaEmpresa();
  c.operador = Projeto.sUsuario;
  c.agora = app::agora();
  c.inicio = dtInicio->date();
  c.fim = dtFim->date();
  QVector<rel::MovimentoSlip> linhas;
  db::Query& q = *qrRelatorio;
  if (q.Active()) {
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next())
      linhas.push_back({q.FieldByName(QStringLiteral("data")).AsDateTime(),
                        q.FieldByName(QStringLiteral("motivo")).AsString(),
                        q.FieldByName(QStringLiteral("valor")).AsFloat()});
    q.First();
    q.EnableControls();
  }
  // Titled by the kind listed, which the rows are of (the list may show
  // another kind chosen but not yet filtered).
  return rel::SlipSangriaSuprimento(c, FTipoRelatorio, linhas);
}

void TfrmRelatorioSangriaSuprimento::ImprimirMovimentos() {
  if (!TemLinhas()) return;
  rel::ImprimirSlip(MontarSlip());
}
