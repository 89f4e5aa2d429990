/*
 * Shared building blocks for report forms: they turn filter choices into SQL text and bound
 * values, load the result into a read-only grid and total it. Text helpers raise std::logic_error
 * when a template does not have the expected shape, so a malformed query stops before it is
 * opened. The two lookups hold a chosen key for the filters, one from a filled list and the other
 * from a typed or searched code. The payment labels are created through one callback and filled
 * through another, which leaves layout and number format to the form.
 */
#include "reports/FormularioRelatorio.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <stdexcept>

#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace rel {

// For 01/03/2024 to 05/03/2024, FimExclusivo ends at 06/03/2024 and needs a "<" comparison, while
// the other modes end inside 05/03/2024 and need "<=". The QVariant type differs too: dates, texts
// or date-times, so the mode must suit the SQL it is bound to.
LimitesDoPeriodo LimitesPeriodo(Periodo modo, const QDate& inicio, const QDate& fim, const HorasPeriodo& horas) {
  switch (modo) {
    case Periodo::FimExclusivo:
      return {inicio, fim.addDays(1)};
    case Periodo::TextoHora:
      return {inicio.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
              fim.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.999999")};
    case Periodo::TextoDiaMes:
      return {inicio.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + horas.horaInicio + QStringLiteral(":00"),
              fim.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + horas.horaFim + QStringLiteral(":59.999999")};
    case Periodo::DataHora:
      return {QDateTime(inicio, QTime(0, 0)), QDateTime(fim, QTime(23, 59, 59, 999))};
  }
  // Reached only by a value outside the enumerators, since each case returns.
  throw std::logic_error("período sem codificação");
}

QString TextoPeriodo(const QDate& inicio, const QDate& fim, const QString& ligacao) {
  return inicio.toString(QStringLiteral("dd/MM/yyyy")) + ligacao + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Condicao(bool usado, const QString& condicao) { return usado ? condicao : QStringLiteral(" "); }

QString PreencherMarcadores(QString sql, const QVector<QPair<QString, QString>>& valores) {
  // Pairs are applied in order, so text inserted by one pair can itself contain a placeholder that
  // a later pair fills.
  for (const auto& [marcador, texto] : valores) sql.replace(marcador, texto, Qt::CaseInsensitive);
  // Only names starting with a letter or underscore count as leftovers: "[WHERE2]" raises, while a
  // numeric subscript such as "[1]" passes.
  static const QRegularExpression sobra(QStringLiteral("\\[[A-Za-z_][A-Za-z0-9_]*\\]"));
  const QRegularExpressionMatch m = sobra.match(sql);
  if (m.hasMatch())
    throw std::logic_error(QStringLiteral("Marcador sem valor no SQL: %1").arg(m.captured()).toStdString());
  return sql;
}

QStringList SubstituirLinhaReservada(QStringList linhas, const QString& filtro) {
  // Counted from the end: in a list of five lines the reserved one is index 3 and the ordering
  // index 4. A list with fewer than two lines gives a negative index and raises.
  const qsizetype i = linhas.size() - 2;
  if (i < 0 || !linhas[i].trimmed().startsWith(QLatin1String("where true"), Qt::CaseInsensitive))
    throw std::logic_error("linha reservada \"where true\" não encontrada no SQL");
  // The whole line is replaced, including any comment after it. The filter is appended with no
  // separator, so it must begin with a blank, as in " and x = :x".
  linhas[i] = QStringLiteral("where true") + filtro;
  return linhas;
}

int NumeroDigitado(const QLineEdit* edit) {
  const QString t = edit->text().trimmed();
  if (t.isEmpty()) return 0;
  // Nine digits at most keeps the value within int: 999999999 is below 2147483647, so toInt cannot
  // overflow.
  static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,9}$"));
  if (!inteiro.match(t).hasMatch()) {
    ui::Aviso(QStringLiteral("Número inválido: %1").arg(t));
    ui::Abort();
  }
  return t.toInt();
}

void SomenteDigitos(QLineEdit* edit) { edit->setValidator(ValidadorDigitos(edit, 9)); }

QDateEdit* NovoCampoData(QWidget* pai) {
  auto* d = new QDateEdit(pai);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  return d;
}

QLineEdit* NovoCampoHora(QWidget* pai, int largura) {
  auto* e = new QLineEdit(pai);
  // In a Qt input mask 9 requires a digit and 0 allows one without requiring it; the character
  // after the semicolon is shown in empty positions.
  e->setInputMask(QStringLiteral("90:00;_"));
  e->setMaximumWidth(largura);
  return e;
}

GradeRelatorio CriarGrade(QWidget* pai, QObject* dono) {
  GradeRelatorio g;
  // Ownership moves into a shared_ptr because the data source and the returned struct both hold
  // the query.
  g.consulta = std::shared_ptr<db::Query>(NovaQuery().release());
  g.fonte = new dbui::DataSource(g.consulta, dono);
  g.grade = new dbui::DBGrid(pai);
  g.grade->setObjectName(QStringLiteral("cxGrid"));
  g.grade->setDataSource(g.fonte);
  ConfigurarGrade(*g.grade);
  return g;
}

void ConfigurarGrade(dbui::DBGrid& grade) {
  grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade.setColumnAutoWidth(true);
  grade.EmptyText.clear();
}

// Sums come back in the order of the field names, and an empty data set gives zeros. The data set
// must be open, and its current position is lost because the walk ends on the first record.
QVector<double> SomarCampos(db::DataSet& dados, const QStringList& campos) {
  QVector<double> somas(campos.size(), 0.0);
  dados.DisableControls();
  try {
    for (dados.First(); !dados.Eof(); dados.Next())
      for (int i = 0; i < campos.size(); ++i) somas[i] += dados.FieldByName(campos[i]).AsFloat();
    dados.First();
  } catch (...) {
    // Controls are enabled again before rethrowing; otherwise a failed read would leave the grid
    // frozen.
    dados.EnableControls();
    throw;
  }
  dados.EnableControls();
  return somas;
}

void AvisoSemDados(const QString& mensagem) { ui::Informacao(mensagem); }

QString NomeFantasiaEmpresa() {
  db::Query& e = frmmenu().qrEmpresa();
  // The company query is shared with the main form, so it is opened only when closed and is left
  // open afterwards.
  if (!e.Active()) e.Open();
  return e.FieldByName(QStringLiteral("emp_003")).AsString();
}

// ----------------------------------------------------------------- lookups

TLookupLista::TLookupLista(QWidget* parent) : QComboBox(parent) {}

void TLookupLista::Abrir(db::Connection& conexao, const QString& sql, const QVariantList& valores) {
  clear();
  auto q = AbrirConsulta(conexao, sql, valores);
  for (q->First(); !q->Eof(); q->Next()) addItem(q->Fields(1).AsString(), q->Fields(0).AsInteger());
  // QComboBox selects the first item added to an empty list; without this reset, a newly filled
  // lookup would already filter by its first row.
  setCurrentIndex(-1);
}

int TLookupLista::Chave() const { return currentIndex() < 0 ? -1 : currentData().toInt(); }

// Zero and negative keys clear the selection, and so does a key missing from the list, because
// findData then returns -1.
void TLookupLista::setChave(int chave) { setCurrentIndex(chave <= 0 ? -1 : findData(chave)); }

void TLookupLista::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    Limpar();
    e->accept();
    // Returning here keeps Delete from the base class, which handles every other key.
    return;
  }
  QComboBox::keyPressEvent(e);
}

TLookupCodigo::TLookupCodigo(QWidget* parent, const QString& sqlNome, Pesquisa pesquisa)
    : QObject(parent), sqlNome_(sqlNome), pesquisa_(std::move(pesquisa)) {
  edCodigo = new QLineEdit(parent);
  edCodigo->setMaxLength(10);
  SomenteDigitos(edCodigo);
  btPesquisa = new QPushButton(QStringLiteral("..."), parent);
  lbNome = new QLabel(parent);
  edCodigo->installEventFilter(this);
  connect(btPesquisa, &QPushButton::clicked, this, [this] { btPesquisaClick(); });
}

bool TLookupCodigo::eventFilter(QObject* o, QEvent* e) {
  if (o == edCodigo && e->type() == QEvent::FocusOut) edCodigoExit();
  return QObject::eventFilter(o, e);
}

void TLookupCodigo::edCodigoExit() {
  // The result goes into codigo_, which Codigo() reports to the filters, so it reflects the last
  // lookup and not text still being typed.
  BuscarDescricaoCodigo(codigo_, edCodigo, lbNome, false, QString(), sqlNome_);
}

void TLookupCodigo::btPesquisaClick() {
  TfrmBuscaRegistro f(edCodigo->window(), pesquisa_.sql, pesquisa_.camposVisiveis, pesquisa_.titulos, 0, 1,
                      pesquisa_.filtroEmpresa, pesquisa_.largura, pesquisa_.altura);
  ExibirModal(f);
  // Any other Tag means nothing was chosen, and the previous code and name stay.
  if (f.Tag != 1) return;
  edCodigo->setText(QString::number(f.valor_retorno.toLongLong()));
  edCodigoExit();
}

QString SqlEntregadoresAtivos() {
  return QStringLiteral(
      "select usu_001 as id_usuario, usu_002 as nome from usuarios where sit_001 = 4 and b_funcao_entregador "
      "order by usu_002");
}

// Visible columns and titles pair up by position, so both lists must change together. The company
// number is written into the filter when this is called, and the result keeps that company.
TLookupCodigo::Pesquisa PesquisaClientes() {
  return {QStringLiteral(" select cli_001, cli_002, cli_012, cli_013, fn_situacoes(sit_001) from clientes "),
          {0, 1, 2, 3, 4},
          {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Telefone 1"),
           QStringLiteral("Telefone 2"), QStringLiteral("Status")},
          QStringLiteral(" emp_001=%1").arg(Projeto.iEmp),
          800,
          500};
}

QString SqlNomeCliente() {
  // The %d stays in the text as the place for the customer code, while the company number is fixed
  // at the time of the call.
  return QStringLiteral("select cli_002 from clientes where cli_001=%d and emp_001=") + QString::number(Projeto.iEmp);
}

void RotulosFormas::CriarRotulosFormas(const std::function<QLabel*(const QString& nome, const QString& titulo)>& criar,
                                       bool cortesia) {
  lbDinheiro = criar(QStringLiteral("lbDinheiro"), QStringLiteral("Dinheiro"));
  lbCredito = criar(QStringLiteral("lbCredito"), QStringLiteral("Crédito"));
  lbDebito = criar(QStringLiteral("lbDebito"), QStringLiteral("Débito"));
  lbPrazo = criar(QStringLiteral("lbPrazo"), QStringLiteral("Prazo"));
  lbOutras = criar(QStringLiteral("lbOutras"), QStringLiteral("Outras"));
  lbTransferencias = criar(QStringLiteral("lbTransferencias"), QStringLiteral("Transferências"));
  lbOnline = criar(QStringLiteral("lbOnline"), QStringLiteral("Online"));
  // Without courtesy the pointer stays null, which MostrarFormas relies on to skip that label.
  if (cortesia) lbCortesia = criar(QStringLiteral("lbCortesia"), QStringLiteral("Cortesia"));
}

void RotulosFormas::MostrarFormas(const TotaisFormas& t, const std::function<QString(double)>& formatar) const {
  // Each label is paired with its own total here, so a new payment kind needs a pair in this table
  // as well as a label and a total.
  const std::pair<QLabel*, double> rotulos[] = {{lbDinheiro, t.dinheiro}, {lbCredito, t.credito},
                                                {lbDebito, t.debito},     {lbPrazo, t.prazo},
                                                {lbOutras, t.outras},     {lbTransferencias, t.transferencias},
                                                {lbOnline, t.online},     {lbCortesia, t.cortesia}};
  for (const auto& [rotulo, valor] : rotulos)
    if (rotulo) rotulo->setText(formatar(valor));
}

}  // namespace rel
