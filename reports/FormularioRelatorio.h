#pragma once
// What every management report form shares: the period boundaries, the SQL
// built from placeholders or from the reserved filter line, the numbers the
// user types, the list and code lookups of the filter panel, the read-only
// grid, the totals walk and the "no data" message.
//
//   QString sql = rel::PreencherMarcadores(kSql, {
//       {"[WHERE1]", rel::Condicao(caixa > 0, " and v.id_caixa_abertura = :id_caixa")},
//       {"[WHERE2]", rel::Condicao(lkEntregador->Chave() > 0, " and v.id_entregador = :id_entregador")}});
//   auto p = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
//   q->setParams(...p.inicio, p.fim...);
//
// Every value of a filter reaches the server as a bound parameter: the
// placeholders only decide which conditions are in the text.
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QPushButton;

namespace db {
class Connection;
class DataSet;
class Query;
}  // namespace db
namespace dbui {
class DBGrid;
class DataSource;
}  // namespace dbui

namespace rel {

// ----- period boundaries
// The four ways the reports compare a sale's time with the chosen days. In
// all of them the whole end day is in the period, and an end that names a
// minute (23:59) takes in every instant of it (23:59:59.5 too): stored times
// keep their fractions of a second.
enum class Periodo {
  // The start day and the day after the end, as dates: compare with >= and <.
  FimExclusivo = 1,
  // Texts "yyyy-MM-dd 00:00:00" and "yyyy-MM-dd 23:59:59.999999".
  TextoHora = 2,
  // Texts "dd/MM/yyyy" + " " + a time field ("00:00" / "23:59" by default):
  // the start at the minute's first instant (":00"), the end at its last
  // (":59.999999").
  TextoDiaMes = 3,
  // Date-times: the start at midnight, the end at the last millisecond of its day.
  DataHora = 4,
};
struct LimitesDoPeriodo {
  QVariant inicio;
  QVariant fim;
};
struct HorasPeriodo {
  QString horaInicio = QStringLiteral("00:00");
  QString horaFim = QStringLiteral("23:59");
};
LimitesDoPeriodo LimitesPeriodo(Periodo modo, const QDate& inicio, const QDate& fim,
                                const HorasPeriodo& horas = HorasPeriodo());

// The period as the reports print it: "dd/MM/yyyy<ligação>dd/MM/yyyy".
QString TextoPeriodo(const QDate& inicio, const QDate& fim, const QString& ligacao = QStringLiteral(" a "));

// ----- the SQL text
// The condition when the filter is in use, else a single blank (a placeholder
// of an unused filter is replaced too).
QString Condicao(bool usado, const QString& condicao);
// Replaces each placeholder ("[WHERE1]") by its text, every occurrence and
// without regard to case. A placeholder left in the text afterwards (a
// bracketed name nobody filled) raises std::logic_error before anything
// reaches the server.
QString PreencherMarcadores(QString sql, const QVector<QPair<QString, QString>>& valores);
// The reserved filter line: the second line from the end, which must read
// "where true" (a comment may follow), replaced by "where true" + the filter;
// the last line keeps the ordering. Raises std::logic_error when the line is
// not there.
QStringList SubstituirLinhaReservada(QStringList linhas, const QString& filtro);

// A number the user typed (sale, table, cash session): the whole number, 0
// when empty; text that is no whole number of at most nine digits shows
// "Número inválido: <text>" and ends the action (ui::Abort).
int NumeroDigitado(const QLineEdit* edit);
// Accepts digits only, at most nine.
void SomenteDigitos(QLineEdit* edit);

// ----- controls, grid, totals, messages
// A date picker of the period (calendar, "dd/MM/yyyy").
QDateEdit* NovoCampoData(QWidget* pai);
// An hour of the period ("90:00", `largura` pixels at most).
QLineEdit* NovoCampoHora(QWidget* pai, int largura = 70);
// Read-only, columns sharing the width, empty text blank.
void ConfigurarGrade(dbui::DBGrid& grade);
// A report query on the main connection, its data source (child of `dono`)
// and the grid "cxGrid" over it, configured as above.
struct GradeRelatorio {
  std::shared_ptr<db::Query> consulta;
  dbui::DataSource* fonte;
  dbui::DBGrid* grade;
};
GradeRelatorio CriarGrade(QWidget* pai, QObject* dono);
// Sums of the fields over every record, with the grid's updates held: from the
// first record to the last, then back to the first.
QVector<double> SomarCampos(db::DataSet& dados, const QStringList& campos);
// The report's "no data" message: an information box captioned "Atenção".
void AvisoSemDados(const QString& mensagem);

// The session company's trade name (emp_003 of the main form's company row), heading every slip.
QString NomeFantasiaEmpresa();

// ----- lookups
// A list lookup: the rows of a list query (key, name) in a drop-down. Its key
// is -1 (no filter) until a row is chosen; Delete clears it back to -1.
class TLookupLista : public QComboBox {
  Q_OBJECT
 public:
  explicit TLookupLista(QWidget* parent = nullptr);
  // Fills the list from the query's first two columns (key, name).
  void Abrir(db::Connection& conexao, const QString& sql, const QVariantList& valores = {});
  int Chave() const;
  void setChave(int chave);
  void Limpar() { setCurrentIndex(-1); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// A code lookup: an edit for the code, its search button and a label with the
// name. Leaving the edit looks the name up (not found: label cleared, focus
// back in the edit, code 0); the button opens the search dialog and takes the
// chosen code.
class TLookupCodigo : public QObject {
  Q_OBJECT
 public:
  struct Pesquisa {
    QString sql;                 // the search list
    QVector<int> camposVisiveis;
    QStringList titulos;
    QString filtroEmpresa;       // " emp_001=<company>"
    int largura = 800;
    int altura = 500;
  };
  TLookupCodigo(QWidget* parent, const QString& sqlNome, Pesquisa pesquisa);

  QLineEdit* edCodigo;
  QPushButton* btPesquisa;
  QLabel* lbNome;
  int Codigo() const { return codigo_; }

  void edCodigoExit();
  void btPesquisaClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QString sqlNome_;
  Pesquisa pesquisa_;
  int codigo_ = 0;
};
// The active couriers (key, name) of the courier lookups.
QString SqlEntregadoresAtivos();
// The customer search of the report filters.
TLookupCodigo::Pesquisa PesquisaClientes();
QString SqlNomeCliente();

// ----- the totals by payment kind of the cash reports
// Cash, credit, debit, on account, others, transfers, online and courtesy.
struct TotaisFormas {
  double dinheiro = 0, credito = 0, debito = 0, prazo = 0, outras = 0, transferencias = 0, online = 0, cortesia = 0;
};
// Their labels; a form that shows them derives from it, so each is its own
// lbDinheiro ... (lbCortesia null where the courtesy is not shown).
struct RotulosFormas {
  QLabel* lbDinheiro = nullptr;
  QLabel* lbCredito = nullptr;
  QLabel* lbDebito = nullptr;
  QLabel* lbPrazo = nullptr;
  QLabel* lbOutras = nullptr;
  QLabel* lbTransferencias = nullptr;
  QLabel* lbOnline = nullptr;
  QLabel* lbCortesia = nullptr;
  // Creates them in that order by `criar(name, caption)`.
  void CriarRotulosFormas(const std::function<QLabel*(const QString& nome, const QString& titulo)>& criar, bool cortesia);
  // Each label shows its kind's total through `formatar`.
  void MostrarFormas(const TotaisFormas& t, const std::function<QString(double)>& formatar) const;
};

}  // namespace rel
