/*
 * Builds the common frame of the report forms and the steps they share for opening a query and
 * previewing its rows. The constructor stacks filters, grid and totals in PnlDados, with the grid
 * taking the spare height; derived constructors then fill these layouts and start any first
 * filtering themselves.
 */
#include "reports/forms/TfrmRelatorioModelo.h"

#include <QVBoxLayout>

#include "reports/Saida.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

TfrmRelatorioModelo::TfrmRelatorioModelo(QWidget* owner, const QString& caption, const QString& titulo)
    : TfrmModelo(owner) {
  setCaption(caption);
  setTitulo(titulo);
  const rel::GradeRelatorio g = rel::CriarGrade(PnlDados, this);
  qrRelatorio = g.consulta;
  dsRelatorio = g.fonte;
  cxGrid = g.grade;
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  // The call is made at click time, so it reaches the derived form's btFiltrarClick.
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });

  grFiltros = new QGridLayout;
  lyTotais = new QHBoxLayout;
  auto* v = new QVBoxLayout(PnlDados);
  v->addLayout(grFiltros);
  v->addWidget(cxGrid, 1);
  v->addLayout(lyTotais);
}

TfrmRelatorioModelo::~TfrmRelatorioModelo() = default;

void TfrmRelatorioModelo::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  // The base form sees the key first; if it sets Key to 0, Esc no longer closes the form here.
  if (!FecharComEsc || Key != Qt::Key_Escape) return;
  Key = 0;
  Close();
}

void TfrmRelatorioModelo::AdicionarFiltro(QWidget* controle, const QString& rotulo, int coluna) {
  ColocarComRotulo(grFiltros, controle, rotulo, 0, coluna);
}

QLabel* TfrmRelatorioModelo::AdicionarTotal(const QString& nome) {
  auto* l = new QLabel(PnlDados);
  l->setObjectName(nome);
  lyTotais->addWidget(l);
  return l;
}

void TfrmRelatorioModelo::AbrirRelatorio(db::Query& q, const QString& sql,
                                         const QVector<QPair<QString, QVariant>>& valores) {
  // The same query is reused on each filtering, so it is closed before its text changes. The text
  // comes before the values, because the parameters are looked up by the names in it.
  q.Close();
  q.SQL.setText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(nome).setValue(valor);
  q.Open();
}

// `montar` runs only when there are rows, so it may rely on an open, non-empty query.
void TfrmRelatorioModelo::VisualizarLinhas(const QString& semDados, const std::function<rel::Relatorio()>& montar) {
  if (!TemLinhas()) {
    rel::AvisoSemDados(semDados);
    return;
  }
  rel::VisualizarRelatorio(montar(), this);
}
