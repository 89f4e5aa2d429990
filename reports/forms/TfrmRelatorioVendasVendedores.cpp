/*
 * Lists sales per seller for a period and shows the grand total under the grid. The constructor
 * builds the filters, grid columns and seller lookup, then runs FiltrarVendedores once, so the
 * form opens with a filled listing; btFiltrar leads to the same method. Each run fills the two
 * markers in kSql, binds the matching values, opens qrRelatorio and sums the total from its rows.
 * Because the where clause tests item fields, a sale without a qualifying item drops out despite
 * the left join.
 */
#include "reports/forms/TfrmRelatorioVendasVendedores.h"

#include "reports/forms/RelatorioPessoas.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

// One row per seller of the session company; the sale's commission is summed
// over its item rows as the listing has always shown it. An item without a
// discount value counts whole.
const QString kSql = QStringLiteral(
    "select distinct u.usu_002 as Garcom, count(v.*) as QuantidadePedidos,\n"
    "       sum(coalesce(vi.ite_005, 0) - coalesce(vi.desconto, 0)) as TotalVenda, sum(v.VLR_COMISSAO_VENDEDOR) as TotalComissao,\n"
    "       sum(vi.ite_002) as QuantidadeVenda\n"
    "  from venda v\n"
    "  left join vendaitem vi on vi.emp_001 = v.emp_001 and vi.ven_001 = v.ven_001\n"
    "  left join usuarios u on u.usu_001 = v.id_vendedor\n"
    " where v.emp_001 = :EMP and v.ven_004 between cast(:INI as timestamp) and cast(:FIM as timestamp)\n"
    "   and v.sit_001 <> 2 and vi.sit_001 <> 2 and v.id_vendedor is not null and vi.ite_005 > 0\n"
    "   [WHERE1][WHERE2]\n"
    " group by u.usu_002\n"
    " order by u.usu_002");

}  // namespace

TfrmRelatorioVendasVendedores::TfrmRelatorioVendasVendedores(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Vendas por Vendedor"),
                          QStringLiteral("Relatório de Vendas por Vendedor")) {
  setObjectName(QStringLiteral("frmRelatorioVendasVendedores"));
  resize(950, 600);
  // The filter widgets come first: the lines below use lkVendedor, and FiltrarVendedores reads the
  // dates, the movement and the seller at the end of this constructor.
  rel::ColocarFiltrosPessoa(grFiltros,
                            rel::CriarFiltrosPessoa(PnlDados, QStringLiteral("lkVendedor"),
                                                    {dtInicio, dtFim, edMovimento, lkVendedor, btLimparVendedor}),
                            QStringLiteral("Vendedor"));
  grFiltros->addWidget(btFiltrar, 1, 5, Qt::AlignBottom);
  grFiltros->setColumnStretch(3, 1);
  lbTotal = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);
  dbui::DBGridModel* m = cxGrid->gridModel();
  // The first argument is the field name and must match an alias in kSql; renaming one side needs
  // the same change on the other.
  m->addColumn(QStringLiteral("Garcom"), QStringLiteral("Vendedor"));
  m->addColumn(QStringLiteral("QuantidadePedidos"), QStringLiteral("Qtde. Vendas"));
  m->addColumn(QStringLiteral("QuantidadeVenda"), QStringLiteral("Qtde. Produtos"));
  m->addColumn(QStringLiteral("TotalComissao"), QStringLiteral("Total Comissão")).DisplayFormat = QStringLiteral("0.00");
  m->addColumn(QStringLiteral("TotalVenda"), QStringLiteral("Total Vendas")).DisplayFormat = QStringLiteral("0.00");
  m->columnsChanged();
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  // The lookup offers only users with sit_001 = 4 and the seller flag. kSql has no such condition,
  // so a seller who is not offered here still appears in the unfiltered listing.
  lkVendedor->Abrir(frmmenu().Conexao(),
                    QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios "
                                   "where sit_001 = 4 and b_funcao_vendedor = true order by usu_002"));
  FiltrarVendedores();
}

TfrmRelatorioVendasVendedores::~TfrmRelatorioVendasVendedores() = default;

void TfrmRelatorioVendasVendedores::FiltrarVendedores() {
  const int movimento = rel::NumeroDigitado(edMovimento);
  const int vendedor = lkVendedor->Chave();
  // A marker becomes a condition only when its value is above zero. With movement 12 and no
  // seller, the query gains the :MOV condition and [WHERE2] adds none.
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE1]"), rel::Condicao(movimento > 0, QStringLiteral(" and v.id_caixa_abertura = :MOV"))},
             {QStringLiteral("[WHERE2]"), rel::Condicao(vendedor > 0, QStringLiteral(" and v.id_vendedor = :VEND"))}});
  const auto p = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
  // These three values are bound on every run, since kSql names :INI, :FIM and :EMP outside the
  // markers.
  QVector<QPair<QString, QVariant>> valores{
      {QStringLiteral("INI"), p.inicio}, {QStringLiteral("FIM"), p.fim}, {QStringLiteral("EMP"), Projeto.iEmp}};
  // The same tests as for the markers, so a value is bound only when its placeholder is in the
  // text. Change both together.
  if (movimento > 0) valores.push_back({QStringLiteral("MOV"), movimento});
  if (vendedor > 0) valores.push_back({QStringLiteral("VEND"), vendedor});
  AbrirRelatorio(*qrRelatorio, sql, valores);
  // The total is summed from the listed rows, not queried again, so it follows the filters.
  // value(0) gives 0 if the list is empty.
  const QVector<double> s = rel::SomarCampos(*qrRelatorio, {QStringLiteral("TotalVenda")});
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {s.value(0)}));
}
