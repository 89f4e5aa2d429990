/*
 * Lists the item lines of the sales in a period, with optional filters that are written into a
 * fixed SQL text. btFiltrarClick reads the controls, replaces each [WHERE] placeholder with a
 * condition or with nothing, binds a value for each condition used, opens qrRelatorio and totals
 * the rows. The product filter has a state of its own: edProduto holds the text and idProduto what
 * edProdutoExit resolved from it, so the two must be brought into step before each query. Lines
 * whose product has no name, or whose ite_005 is not above zero, are left out by the query itself.
 */
#include "reports/forms/TfrmRelatorioPedidos.h"

#include <QKeyEvent>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "reports/FiltroProduto.h"
#include "reports/forms/TfrmRelatorioAuditoria.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// Every item line of the period; the placeholders hold the optional filters.
const QString kSql = QStringLiteral(
    "select distinct v.ven_001 as id_venda, v.ven_004 as data,\n"
    "       case v.ven_024 when 'B' then 'BALCAO' when 'M' then 'MESAS' when 'D' then 'DELIVERY'\n"
    "                      when 'P' then 'PDV' else '' end as modulo,\n"
    "       v.ven_025 as numero_mesa, m.mat_001 as cod_produto, m.mat_003 as nome_produto,\n"
    "       g.usu_002 as nome_garcom, vi.ite_001, vi.ite_002 as quantidadevenda,\n"
    "       coalesce(vi.desconto, 0.00) as totaldesconto, coalesce(vi.valor_comissao, 0.00) as comissao,\n"
    "       coalesce(vi.ite_005, 0.00) - coalesce(vi.desconto, 0.00) as totalvenda,\n"
    "       vi.justificativa_cancelamento, vi.ite_006 as obs,\n"
    "       case when vi.sit_001 = 2 then to_char(vi.data_cancelamento, 'DD/MM/YYYY HH24:MI') else '' end\n"
    "         as data_cancel,\n"
    "       uc.usu_002 as usuario_cancelamento\n"
    "  from venda v\n"
    "  left join vendaitem vi on vi.emp_001 = v.emp_001 and vi.ven_001 = v.ven_001\n"
    "  left join materiais m on m.emp_001 = vi.emp_001 and m.mat_001 = vi.mat_001\n"
    "  left join usuarios g on g.usu_001 = vi.gar_001\n"
    "  left join usuarios uc on uc.usu_001 = vi.id_usuario_cancelamento\n"
    " where v.ven_004 between :INI and :FIM and m.mat_003 is not null and vi.ite_005 > 0\n"
    "   [WHERE1] [WHERE2] [WHERE4] [WHERE3] [WHERE5] [WHERE6] [WHERE7]\n"
    " order by v.ven_001, vi.ite_001");

const char* const kModulos[] = {"", "B", "M", "D", "P"};

}  // namespace

TfrmRelatorioPedidos::TfrmRelatorioPedidos(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Pedidos Emitidos"), QStringLiteral("Lançamentos")) {
  setObjectName(QStringLiteral("frmRelatorioPedidos"));
  resize(1340, 700);
  FecharComEsc = true;
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  edCaixa = new QLineEdit(PnlDados);
  edVenda = new QLineEdit(PnlDados);
  // These two fields are later read as whole numbers, and only a value above 0 becomes a filter.
  rel::SomenteDigitos(edCaixa);
  rel::SomenteDigitos(edVenda);
  cbModulo = new QComboBox(PnlDados);
  // btFiltrarClick goes by position and not by caption. A new entry needs its letter in kModulos
  // and a wider upper limit in the two tests on `modulo`.
  cbModulo->addItems({QStringLiteral("TODOS"), QStringLiteral("BALCÃO"), QStringLiteral("MESAS"),
                      QStringLiteral("DELIVERY"), QStringLiteral("PDV")});
  edProduto = new QLineEdit(PnlDados);
  // Lets eventFilter see the field lose focus, which is when the typed text is resolved to a
  // product.
  edProduto->installEventFilter(this);
  pnTopo->installEventFilter(this);  // a click on the title closes the form
  btBuscaProduto = new QPushButton(QStringLiteral("..."), PnlDados);
  connect(btBuscaProduto, &QPushButton::clicked, this, [this] { executar([this] { btBuscaProdutoClick(); }); });
  lkGarcom = new rel::TLookupLista(PnlDados);
  lkCategoria = new rel::TLookupLista(PnlDados);
  ckSomenteCancelados = new QCheckBox(QStringLiteral("Somente Cancelados"), PnlDados);
  AdicionarFiltro(dtInicio, QStringLiteral("Data"), 0);
  AdicionarFiltro(dtFim, QString(), 1);
  AdicionarFiltro(edCaixa, QStringLiteral("Caixa"), 2);
  AdicionarFiltro(edVenda, QStringLiteral("Venda"), 3);
  AdicionarFiltro(cbModulo, QStringLiteral("Módulo"), 4);
  AdicionarFiltro(edProduto, QStringLiteral("Produto"), 5);
  grFiltros->addWidget(btBuscaProduto, 0, 6, Qt::AlignBottom);
  AdicionarFiltro(lkGarcom, QStringLiteral("Garçom"), 7);
  AdicionarFiltro(lkCategoria, QStringLiteral("Categoria"), 8);
  grFiltros->addWidget(ckSomenteCancelados, 0, 9, Qt::AlignBottom);
  grFiltros->addWidget(btFiltrar, 0, 10, Qt::AlignBottom);
  grFiltros->setColumnStretch(5, 1);
  lbTotal = new QLabel(PnlDados);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);
  {
    // Each name is an alias of kSql; an alias changed there has to be changed here as well.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("id_venda"), QStringLiteral("Venda"));
    m->addColumn(QStringLiteral("data"), QStringLiteral("Data / Hora"));
    m->addColumn(QStringLiteral("modulo"), QStringLiteral("Módulo"));
    m->addColumn(QStringLiteral("numero_mesa"), QStringLiteral("N° Mesa"));
    m->addColumn(QStringLiteral("cod_produto"), QStringLiteral("Cód. Produto"));
    m->addColumn(QStringLiteral("nome_produto"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("nome_garcom"), QStringLiteral("Garçom"));
    m->addColumn(QStringLiteral("quantidadevenda"), QStringLiteral("Quantidade"));
    m->addColumn(QStringLiteral("totaldesconto"), QStringLiteral("Desconto")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("comissao"), QStringLiteral("Comissão")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("totalvenda"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("justificativa_cancelamento"), QStringLiteral("Motivo Cancelamento"));
    m->addColumn(QStringLiteral("obs"), QStringLiteral("Observação"));
    m->addColumn(QStringLiteral("data_cancel"), QStringLiteral("Data Cancelamento"));
    m->addColumn(QStringLiteral("usuario_cancelamento"), QStringLiteral("Usuário Cancelamento"));
    m->columnsChanged();
  }
  adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });

  // The waiters are active users flagged for that function, whatever the company; the categories
  // below are limited to the session company through :emp.
  lkGarcom->Abrir(frmmenu().Conexao(),
                  QStringLiteral("select usu_001, usu_002 from usuarios where sit_001 = 4 and b_funcao_garcom "
                                 "order by usu_002"));
  lkCategoria->Abrir(frmmenu().Conexao(),
                     QStringLiteral("select cat_001, cat_002 from categoria where sit_001 = 4 and emp_001 = :emp "
                                    "order by cat_002"),
                     {Projeto.iEmp});
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
  // The first list, today's lines, is loaded here. It has to come after the lookups are open and
  // the dates set, because the filtering reads them all.
  btFiltrarClick();
  cxGrid->EmptyText.clear();
  for (QWidget* p : {PnlPrincipal, pnTopo, pnBotoes, PnlDados}) ArredondarCantos(p, 12);
}

TfrmRelatorioPedidos::~TfrmRelatorioPedidos() = default;

bool TfrmRelatorioPedidos::eventFilter(QObject* o, QEvent* e) {
  // The event is not consumed: it goes on to the base class, so the field still does its own focus
  // handling.
  if (o == edProduto && e->type() == QEvent::FocusOut) edProdutoExit();
  // The release is consumed and the method returns at once, so nothing else handles the click on a
  // form that is closing.
  if (o == pnTopo && e->type() == QEvent::MouseButtonRelease) {
    Close();
    return true;
  }
  return TfrmRelatorioModelo::eventFilter(o, e);
}

// Overwrites the earlier result each time, so a text that matches no product also clears the
// product found before.
void TfrmRelatorioPedidos::edProdutoExit() { idProduto = rel::LocalizarProduto(edProduto->text()); }

// Lets the user pick a product in a search window and puts the returned value in edProduto, as if
// it had been typed. The listed columns are positions counted from 0 in the select: 1 to 6 match
// the six captions, and mat_001 at position 0 is fetched but not shown.
void TfrmRelatorioPedidos::btBuscaProdutoClick() {
  TfrmBuscaRegistro f(this,
                      QStringLiteral(
                          " select mat.mat_001, mat.mat_004, mat.mat_003, cat.cat_002, "
                          "coalesce(sem.quantidade, 0) as quantidade, uni.uni_002, mat.mat_008 from materiais mat "
                          " left join categoria cat on cat.cat_001 = mat.cat_001 and cat.emp_001 = mat.emp_001 "
                          " left join setor_estoque_material sem on sem.id_material = mat.mat_001 "
                          "  and sem.id_empresa = mat.emp_001 and sem.id_setor = mat.id_setor "
                          " left join unidades uni on uni.uni_001 = mat.uni_001 and uni.emp_001 = mat.emp_001 "),
                      {1, 2, 3, 4, 5, 6},
                      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"),
                       QStringLiteral("Qtd. Estoque"), QStringLiteral("Unidade"), QStringLiteral("Preço")},
                      1, 2, QStringLiteral(" mat.sit_001=4 and MAT.emp_001=%1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(f);
  // Only Tag 1 means that a product was chosen; otherwise the text and idProduto stay as they
  // were.
  if (f.Tag != 1) return;
  edProduto->setText(f.valor_retorno.toString());
  // Setting the text does not make the field lose focus, so without this call idProduto would
  // still belong to the earlier text.
  edProdutoExit();
}

// Builds the query in two passes under the same tests: first the conditions, then their values.
// Each condition added to the text needs its value further down, under the very same test, because
// AbrirRelatorio binds by name.
void TfrmRelatorioPedidos::btFiltrarClick() {
  const int caixa = rel::NumeroDigitado(edCaixa);
  const int venda = rel::NumeroDigitado(edVenda);
  // Resolves the text again, since the filtering can also run with no loss of focus before it, as
  // it does from the constructor.
  edProdutoExit();
  const QString textoProduto = edProduto->text().trimmed();
  const int modulo = cbModulo->currentIndex();
  const int garcom = lkGarcom->Chave();
  const int categoria = lkCategoria->Chave();
  const bool cancelados = ckSomenteCancelados->isChecked();

  // Three cases: a resolved product is matched by its number, a text that resolved to none is
  // compared with the product name, and an empty field adds only a blank. The number wins, so the
  // text is not compared as well.
  QString produto = QStringLiteral(" ");
  if (idProduto > 0)
    produto = QStringLiteral(" and m.mat_001 = :id_produto");
  else if (!textoProduto.isEmpty())
    produto = QStringLiteral(" and m.mat_003 like :nome_produto");
  // Each placeholder is found by its name, so the order of this list is free. Every condition
  // starts with " and" because it follows the fixed part of the where clause.
  const QString sql = rel::PreencherMarcadores(
      kSql, {{QStringLiteral("[WHERE1]"), rel::Condicao(caixa > 0, QStringLiteral(" and v.id_caixa_abertura = :id_caixa"))},
             {QStringLiteral("[WHERE2]"), rel::Condicao(venda > 0, QStringLiteral(" and v.ven_001 = :id_venda"))},
             {QStringLiteral("[WHERE4]"), rel::Condicao(modulo >= 1 && modulo <= 4, QStringLiteral(" and v.ven_024 = :modulo"))},
             {QStringLiteral("[WHERE3]"), produto},
             {QStringLiteral("[WHERE5]"), rel::Condicao(cancelados, QStringLiteral(" and vi.sit_001 = 2 "))},
             {QStringLiteral("[WHERE6]"), rel::Condicao(garcom > 0, QStringLiteral(" and vi.gar_001 = :id_garcom"))},
             {QStringLiteral("[WHERE7]"), rel::Condicao(categoria > 0, QStringLiteral(" and m.cat_001 = :id_categoria"))}});
  // The two days are turned into the limits of the `between` on v.ven_004. They are bound on every
  // filtering, so a sale or cash session number narrows the period and does not replace it.
  const auto periodo = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("INI"), periodo.inicio}, {QStringLiteral("FIM"), periodo.fim}};
  // Repeats the tests of the text above. With cash session 12 and nothing else filled in, the text
  // holds :INI, :FIM and :id_caixa, and exactly those three get values.
  if (caixa > 0) valores.push_back({QStringLiteral("id_caixa"), caixa});
  if (venda > 0) valores.push_back({QStringLiteral("id_venda"), venda});
  if (modulo >= 1 && modulo <= 4) valores.push_back({QStringLiteral("modulo"), QString::fromLatin1(kModulos[modulo])});
  // Must branch just as `produto` did, so that either :id_produto or :nome_produto is bound, and
  // never both.
  if (idProduto > 0)
    valores.push_back({QStringLiteral("id_produto"), idProduto});
  else if (!textoProduto.isEmpty())
    valores.push_back({QStringLiteral("nome_produto"), QStringLiteral("% ") + textoProduto + QStringLiteral(" %")});
  if (garcom > 0) valores.push_back({QStringLiteral("id_garcom"), garcom});
  if (categoria > 0) valores.push_back({QStringLiteral("id_categoria"), categoria});
  AbrirRelatorio(*qrRelatorio, sql, valores);
  // Adds up totalvenda over the listed rows, which is ite_005 less the discount: 20.00 with 2.50
  // off counts as 17.50. Cancelled lines in the list count too. One field is asked for, so the sum
  // is at position 0.
  const QVector<double> soma = rel::SomarCampos(*qrRelatorio, {QStringLiteral("totalvenda")});
  lbTotal->setText(txt::Format(QStringLiteral("Total R$ %.2f"), {soma[0]}));
}
