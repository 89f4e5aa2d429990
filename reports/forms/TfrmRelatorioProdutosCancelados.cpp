/*
 * Lists cancelled sale items from the cancellation records, joined to their sale, item, product
 * and users. Filtrar turns the controls into conditions, binds their values, opens qrRelatorio and
 * then shows the summed value and the number of rows. The days and the cash session exclude each
 * other: a session number switches the date condition off. The product comes from the key held by
 * lkProduto, which the user sets in the list itself or through the search window of
 * btPesquisaProdutoClick.
 */
#include "reports/forms/TfrmRelatorioProdutosCancelados.h"

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// The quantity is the sale item's, the total the cancellation's value, the
// waiter the item's and the user the one who cancelled. A cancellation names
// no company: its sale, item and product are read in the session company
// (their numbers repeat across companies).
const QString kSql = QStringLiteral(
    "select distinct u.usu_002 as Garcom, vi.ite_002 as qtde, v.id_caixa_abertura as IdMovimento, c.valor as TotalItem,\n"
    "       uc.usu_002 as UsuarioCancelamento, c.data as data_cancelamento, c.id_material as CodigoProduto,\n"
    "       m.mat_003 as ProdutoNome, c.justificativa, c.id_venda, v.ven_025 as NumeroMesa,\n"
    "       case v.ven_024 when 'M' then 'MESA' when 'B' then 'BALCÃO' when 'C' then 'COMANDA' when 'D' then 'DELIVERY'\n"
    "                      when 'P' then 'PDV' end as Modulo\n"
    "  from cancelamentos_item c\n"
    "  left outer join venda v on v.ven_001 = c.id_venda and v.emp_001 = :EMP\n"
    "  left outer join vendaitem vi on vi.ven_001 = c.id_venda and vi.ite_001 = c.item and vi.emp_001 = :EMP\n"
    "  left outer join usuarios u on u.usu_001 = vi.gar_001\n"
    "  left outer join usuarios uc on uc.usu_001 = c.id_usuario\n"
    "  left outer join materiais m on m.mat_001 = c.id_material and m.emp_001 = :EMP\n"
    " where c.id_material is not null and c.id_material > 0 [WHERE5][WHERE1][WHERE2][WHERE3][WHERE4][WHERE6][WHERE7]\n"
    " order by c.data");

}  // namespace

TfrmRelatorioProdutosCancelados::TfrmRelatorioProdutosCancelados(QWidget* owner)
    : TfrmRelatorioModelo(owner, QStringLiteral("Relatório de Produtos Cancelados"), QStringLiteral("Produtos Cancelados")) {
  setObjectName(QStringLiteral("frmRelatorioProdutosCancelados"));
  resize(1300, 680);
  dtInicio = rel::NovoCampoData(PnlDados);
  dtFim = rel::NovoCampoData(PnlDados);
  edCaixa = new QLineEdit(PnlDados);
  lkProduto = new rel::TLookupLista(PnlDados);
  lkProduto->setObjectName(QStringLiteral("lkProduto"));
  btPesquisaProduto = new QPushButton(QStringLiteral("..."), PnlDados);
  lkGarcom = new rel::TLookupLista(PnlDados);
  lkGarcom->setObjectName(QStringLiteral("lkGarcom"));
  edJustificativa = new QLineEdit(PnlDados);
  edVenda = new QLineEdit(PnlDados);
  edMesa = new QLineEdit(PnlDados);
  // The three fields that Filtrar reads as numbers take digits only and are kept narrow; the
  // justification stays free text.
  for (QLineEdit* e : {edCaixa, edVenda, edMesa}) {
    rel::SomenteDigitos(e);
    e->setMaximumWidth(90);
  }
  AdicionarFiltro(dtInicio, QStringLiteral("Data"), 0);
  AdicionarFiltro(dtFim, QString(), 1);
  AdicionarFiltro(edCaixa, QStringLiteral("Caixa"), 2);
  AdicionarFiltro(lkProduto, QStringLiteral("Produto"), 3);
  grFiltros->addWidget(btPesquisaProduto, 1, 4, Qt::AlignBottom);
  AdicionarFiltro(lkGarcom, QStringLiteral("Garçom"), 5);
  AdicionarFiltro(edJustificativa, QStringLiteral("Justificativa"), 6);
  AdicionarFiltro(edVenda, QStringLiteral("Venda"), 7);
  AdicionarFiltro(edMesa, QStringLiteral("Mesa"), 8);
  grFiltros->addWidget(btFiltrar, 1, 9, Qt::AlignBottom);
  grFiltros->setColumnStretch(6, 1);
  FecharComEsc = true;
  connect(btPesquisaProduto, &QPushButton::clicked, this, [this] { executar([this] { btPesquisaProdutoClick(); }); });
  {
    // Each name is an alias of kSql in lower case: IdMovimento there is idmovimento here. An alias
    // changed in the query has to be changed here too.
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("codigoproduto"), QStringLiteral("Cód. Prod"));
    m->addColumn(QStringLiteral("idmovimento"), QStringLiteral("Caixa"));
    m->addColumn(QStringLiteral("qtde"), QStringLiteral("Qtde"));
    m->addColumn(QStringLiteral("produtonome"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("justificativa"), QStringLiteral("Justificativa"));
    m->addColumn(QStringLiteral("garcom"), QStringLiteral("Garçom"));
    m->addColumn(QStringLiteral("modulo"), QStringLiteral("Módulo"));
    m->addColumn(QStringLiteral("id_venda"), QStringLiteral("Venda"));
    m->addColumn(QStringLiteral("numeromesa"), QStringLiteral("Mesa"));
    m->addColumn(QStringLiteral("usuariocancelamento"), QStringLiteral("Usuário"));
    m->addColumn(QStringLiteral("data_cancelamento"), QStringLiteral("Data")).DisplayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    m->addColumn(QStringLiteral("totalitem"), QStringLiteral("Total Item")).DisplayFormat = QStringLiteral("#,##0.00");
    m->columnsChanged();
  }
  // Several rows can be selected at once, in ranges or one by one.
  cxGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbTotal = new QLabel(PnlDados);
  lbRegistros = new QLabel(PnlDados);
  lyTotais->addWidget(lbRegistros);
  lyTotais->addStretch(1);
  lyTotais->addWidget(lbTotal);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { close(); });

  // Both lookups are opened before the first filtering, because Filtrar asks them for their keys.
  lkGarcom->Abrir(frmmenu().Conexao(),
                  QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios "
                                 "where sit_001 = 4 and b_funcao_garcom order by usu_002"));
  lkProduto->Abrir(frmmenu().Conexao(),
                   QStringLiteral("select mat_001, mat_003 from materiais where sit_001 = 4 order by mat_003"));
  // Both days start as today, so the form opens with today's cancellations.
  const QDate hoje = app::agora().date();
  dtInicio->setDate(hoje);
  dtFim->setDate(hoje);
  // Runs after both total labels have been created, since it writes to them.
  Filtrar();
  cxGrid->EmptyText.clear();
}

TfrmRelatorioProdutosCancelados::~TfrmRelatorioProdutosCancelados() = default;

// Reads the controls afresh on each call and keeps no filter state of its own. A number counts as
// a filter only above 0, so an empty field and a typed 0 both mean no filter.
void TfrmRelatorioProdutosCancelados::Filtrar() {
  const int caixa = rel::NumeroDigitado(edCaixa);
  const int venda = rel::NumeroDigitado(edVenda);
  const int mesa = rel::NumeroDigitado(edMesa);
  // The text is taken as typed, without trimming, so a single blank already counts as a filter.
  const QString justificativa = edJustificativa->text();
  // Sale, item and product are outer joined, so a cancellation with no match is still listed, with
  // those columns empty. The filters on cash session, waiter, sale and table test joined columns
  // and therefore drop such rows; those on product, justification and days test the cancellation
  // itself and keep them.
  const QString sql = rel::PreencherMarcadores(
      kSql,
      {// A cash session lists its cancellations whatever the days.
       {QStringLiteral("[WHERE5]"), caixa > 0 ? QString() : QStringLiteral(" and c.data between :INI and :FIM ")},
       {QStringLiteral("[WHERE1]"), rel::Condicao(caixa > 0, QStringLiteral(" and v.id_caixa_abertura = :CAIXA "))},
       {QStringLiteral("[WHERE2]"), rel::Condicao(lkGarcom->Chave() > 0, QStringLiteral(" and vi.gar_001 = :GARCOM "))},
       {QStringLiteral("[WHERE3]"), rel::Condicao(lkProduto->Chave() > 0, QStringLiteral(" and c.id_material = :PRODUTO "))},
       {QStringLiteral("[WHERE4]"),
        rel::Condicao(!justificativa.isEmpty(), QStringLiteral(" and c.justificativa like :JUSTIFICATIVA "))},
       {QStringLiteral("[WHERE6]"), rel::Condicao(venda > 0, QStringLiteral(" and v.ven_001 = :VENDA "))},
       {QStringLiteral("[WHERE7]"), rel::Condicao(mesa > 0, QStringLiteral(" and v.ven_025 = :MESA "))}});
  // The company is bound on every filtering, because :EMP stands in the joins, outside the
  // placeholders.
  QVector<QPair<QString, QVariant>> valores{{QStringLiteral("EMP"), Projeto.iEmp}};
  // Follows the choice made between [WHERE5] and [WHERE1]. With cash session 120 the text holds
  // :CAIXA but neither :INI nor :FIM, so the dates must not be bound; with no session it is the
  // other way round.
  if (caixa > 0) {
    valores.push_back({QStringLiteral("CAIXA"), caixa});
  } else {
    const auto p = rel::LimitesPeriodo(rel::Periodo::TextoHora, dtInicio->date(), dtFim->date());
    valores << qMakePair(QStringLiteral("INI"), p.inicio) << qMakePair(QStringLiteral("FIM"), p.fim);
  }
  // The waiter and product keys are tested just as in the text above, so that a parameter gets a
  // value only when its condition is there. A new filter needs both parts under one test.
  if (lkGarcom->Chave() > 0) valores.push_back({QStringLiteral("GARCOM"), lkGarcom->Chave()});
  if (lkProduto->Chave() > 0) valores.push_back({QStringLiteral("PRODUTO"), lkProduto->Chave()});
  // The word after a blank, anywhere in the justification.
  if (!justificativa.isEmpty())
    valores.push_back({QStringLiteral("JUSTIFICATIVA"), QStringLiteral("% ") + justificativa + QStringLiteral("%")});
  // The sale and the table are further conditions beside the period: sale 50 is found only if its
  // cancellation falls within the chosen days, unless a cash session is given.
  if (venda > 0) valores.push_back({QStringLiteral("VENDA"), venda});
  if (mesa > 0) valores.push_back({QStringLiteral("MESA"), mesa});
  AbrirRelatorio(*qrRelatorio, sql, valores);
  // Sums c.valor, the value stored with the cancellation, and not a price worked out from the
  // item's quantity.
  const QVector<double> s = rel::SomarCampos(*qrRelatorio, {QStringLiteral("totalitem")});
  // value(0) gives 0 if the vector is empty, where an index would go out of bounds.
  lbTotal->setText(txt::Format(QStringLiteral("Total Cancelamento: R$ %.2f"), {s.value(0)}));
  lbRegistros->setText(txt::Format(QStringLiteral("Registros: %d"), {qrRelatorio->RecordCount()}));
}

// Lets the user look a product up by more columns than the lookup list offers. Positions count
// from 0 in the select: 1 to 5 are shown under the five captions, while mat_001 at position 0
// stays out of the list. Only active products of the session company are offered.
void TfrmRelatorioProdutosCancelados::btPesquisaProdutoClick() {
  TfrmBuscaRegistro f(this,
                      QStringLiteral(" SELECT MAT.MAT_001,  MAT.MAT_004,  MAT.MAT_003,  CAT.CAT_002,  UNI.UNI_002,  MAT.MAT_008 "
                                     " FROM MATERIAIS MAT"
                                     " LEFT JOIN UNIDADES UNI ON UNI.UNI_001 = MAT.UNI_001 AND UNI.EMP_001 = MAT.EMP_001"
                                     " LEFT JOIN CATEGORIA CAT ON CAT.CAT_001 = MAT.CAT_001 AND CAT.EMP_001 = MAT.EMP_001"),
                      {1, 2, 3, 4, 5},
                      {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Categoria"),
                       QStringLiteral("Unidade"), QStringLiteral("Preço")},
                      0, 1, QStringLiteral(" mat.sit_001=4 and MAT.emp_001 = ") + QString::number(Projeto.iEmp), 800, 500);
  ExibirModal(f);
  // Without a choice, marked by Tag 1, the product already set in the filter is kept.
  if (f.Tag != 1) return;
  // The returned value is used as a whole-number key, the same mat_001 that fills lkProduto and is
  // compared with c.id_material. The method does not call Filtrar, so it only prepares the filter
  // for the next filtering.
  lkProduto->setChave(f.valor_retorno.toInt());
}
