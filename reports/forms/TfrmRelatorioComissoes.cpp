/*
 * Fills a grid with the recorded commission changes and shows two sums beneath it, on top of the
 * frame that TfrmRelatorioModelo provides. The constructor builds the filters and columns and then
 * runs the first search itself, so rows are loaded before the form is shown. Every search goes
 * through FiltrarComissoes: it turns the filter boxes into SQL conditions with matching
 * parameters, opens qrRelatorio and sums the opened rows for the labels. The base's filter button
 * reaches the same method through btFiltrarClick.
 */
#include "reports/forms/TfrmRelatorioComissoes.h"

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"

namespace {

// The waiter column: 'VARIOS' when more than one item row of the sale has a
// waiter (two items of one waiter too), else the login of the one waiter
// (null when no item has one). A sale deleted since shows total 0.
const QString kSql = QStringLiteral(
    "select v.*, case when v.tipo = 0 then 'REVOGAR' else 'ALTERAR' end as TipoStatus,\n"
    "       u.usu_002 as NomeUsuario, coalesce(vda.ven_009, 0.00) as TotalVenda, vda.ven_025 as NumMesa,\n"
    "       case when (select count(*) from vendaitem gi where gi.ven_001 = v.id_venda and gi.gar_001 is not null) > 1\n"
    "            then 'VARIOS'\n"
    "            else (select g.usu_003 from vendaitem gi join usuarios g on g.usu_001 = gi.gar_001\n"
    "                   where gi.ven_001 = v.id_venda and gi.gar_001 is not null limit 1) end as NomeGarcom\n"
    "  from historico_comissao v\n"
    "  left join usuarios u on u.usu_001 = v.usuario\n"
    "  left join venda vda on vda.ven_001 = v.id_venda\n"
    " where v.data between :INI and :FIM\n"
    "   [WHERE2][WHERE1][WHERE3]\n"
    " order by v.data desc, v.id desc");

}  // namespace

TfrmRelatorioComissoes::TfrmRelatorioComissoes(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Comissões"), QStringLiteral("Comissões")) {
  setObjectName(QStringLiteral("frmRelatorioComissoes"));
  resize(1100, 620);
  // The clock is read once, so both defaults come from the same day: if today is the 10th, the
  // first list covers the 9th and the 10th.
  const QDate hoje = app::agora().date();
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  dtInicio->setDate(hoje.addDays(-1));
  dtFim->setDate(hoje);
  edVenda = new QLineEdit(PnlDados);
  rel::SomenteDigitos(edVenda);
  lkUsuario = new rel::TLookupLista(PnlDados);
  lkUsuario->setObjectName(QStringLiteral("lkUsuario"));
  cbStatus = new QComboBox(PnlDados);
  cbStatus->addItems({QStringLiteral("TODOS"), QStringLiteral("REVOGAR"), QStringLiteral("ALTERAR")});
  cbStatus->setCurrentIndex(0);
  AdicionarFiltro(dtInicio, QStringLiteral("Data Inicial"), 0);
  AdicionarFiltro(dtFim, QStringLiteral("Data Final"), 1);
  AdicionarFiltro(edVenda, QStringLiteral("Venda"), 2);
  AdicionarFiltro(lkUsuario, QStringLiteral("Usuário"), 3);
  AdicionarFiltro(cbStatus, QStringLiteral("Status"), 4);
  grFiltros->addWidget(btFiltrar, 1, 5, Qt::AlignBottom);
  grFiltros->setColumnStretch(3, 1);
  lbTotalComissao = new QLabel(PnlDados);
  lbTotalVenda = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotalComissao);
  lyTotais->addWidget(lbTotalVenda);
  // The field names must match the columns and aliases of kSql apart from case (nummesa for
  // NumMesa), so renaming an alias there means renaming it here as well.
  dbui::DBGridModel* m = cxGrid->gridModel();
  m->addColumn(QStringLiteral("id_venda"), QStringLiteral("ID Venda"));
  m->addColumn(QStringLiteral("nummesa"), QStringLiteral("N° Mesa"));
  m->addColumn(QStringLiteral("data"), QStringLiteral("Data / Hora"));
  m->addColumn(QStringLiteral("nomeusuario"), QStringLiteral("Usuário"));
  m->addColumn(QStringLiteral("valor_comissao"), QStringLiteral("Valor Comissão")).DisplayFormat = QStringLiteral("0.00");
  m->addColumn(QStringLiteral("totalvenda"), QStringLiteral("Total Venda")).DisplayFormat = QStringLiteral("0.00");
  m->addColumn(QStringLiteral("tipostatus"), QStringLiteral("Status"));
  m->addColumn(QStringLiteral("nomegarcom"), QStringLiteral("Garçom"));
  m->columnsChanged();
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  // Only users with sit_001 = 4 are offered as a filter. Changes made by other users still appear
  // in the list while no user is chosen, since the main query does not test that state.
  lkUsuario->Abrir(frmmenu().Conexao(), QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios "
                                                       "where sit_001 = 4 order by usu_002"));
  // Must stay last: it reads the dates, the lookup and the status box and writes to both labels,
  // so all of them have to exist by now.
  FiltrarComissoes();
}

TfrmRelatorioComissoes::~TfrmRelatorioComissoes() = default;

// A user or sale number of zero or less counts as "no filter".
void TfrmRelatorioComissoes::FiltrarComissoes() {
  const int usuario = lkUsuario->Chave();
  const int venda = rel::NumeroDigitado(edVenda);
  const QString status = cbStatus->currentText();
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE2]"), rel::Condicao(usuario > 0, QStringLiteral(" and v.usuario = :USU"))},
             {QStringLiteral("[WHERE1]"), rel::Condicao(venda > 0, QStringLiteral(" and v.id_venda = :VDA"))},
             {QStringLiteral("[WHERE3]"), status == QLatin1String("REVOGAR")   ? QStringLiteral(" and v.tipo = 0 ")
                                          : status == QLatin1String("ALTERAR") ? QStringLiteral(" and v.tipo = 2 ")
                                                                               : QStringLiteral(" ")}});
  const auto p = rel::LimitesPeriodo(rel::Periodo::DataHora, dtInicio->date(), dtFim->date());
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), p.inicio}, {QStringLiteral("FIM"), p.fim}};
  // These tests repeat those used for the markers: :USU and :VDA are in the SQL only under the
  // same conditions, so text and values have to change together.
  if (usuario > 0) valores.push_back({QStringLiteral("USU"), usuario});
  if (venda > 0) valores.push_back({QStringLiteral("VDA"), venda});
  AbrirRelatorio(*qrRelatorio, sql, valores);
  // The sums come back in the order of the names given, so index 0 is the commission and index 1
  // the sale total. value() yields 0 for a missing index instead of failing.
  const QVector<double> s =
      rel::SomarCampos(*qrRelatorio, {QStringLiteral("valor_comissao"), QStringLiteral("TotalVenda")});
  lbTotalComissao->setText(txt::Format(QStringLiteral("  Total Comissão R$: %.2f"), {s.value(0)}));
  lbTotalVenda->setText(txt::Format(QStringLiteral("Total Venda R$: %.2f"), {s.value(1)}));
}

// The base handles the key first, so Escape closes the form only if the base left the key in
// place. Key is zeroed before Close to mark it as used.
void TfrmRelatorioComissoes::ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) {
  TfrmRelatorioModelo::ControlKeyDown(control, Key, Shift);
  if (control == lkUsuario && Key == Qt::Key_Escape) {
    Key = 0;
    Close();
  }
}
