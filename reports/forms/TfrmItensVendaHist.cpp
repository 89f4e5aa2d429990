/*
 * Shows one sale in full without letting the user change it. The constructor creates the queries
 * and binds two of them to grids, which show whatever those queries hold; the item tree and the
 * labels are filled by hand. FormShow opens the item queries, builds the tree, and then loads the
 * heading row, whose channel decides where the payments are read from. The queries are all keyed
 * by FPkVenda and the current company. The two list buttons only change the visible page and run
 * no query.
 */
#include "reports/forms/TfrmItensVendaHist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

// Column list shared by the current and the cancelled items. It ends with no comma or line break,
// so FormShow can append either the origin directly or further columns first.
const QString kColunasItem = QStringLiteral(
    "select ite.ite_001 as nro_item, ite.ite_002 as qtdevenda, ite.ite_003 as vlrvenda, m.mat_003 as descricao_item,\n"
    "       ite.data_hora_lancamento, ite.ite_005 as valor_total, g.usu_002 as garcom");
// Left joins keep an item whose product or waiter is not found. The text stops before the where
// clause, so the cancelled list can add one more join after it.
const QString kOrigemItem = QStringLiteral(
    "  from vendaitem ite\n"
    "  left join materiais m on m.mat_001 = ite.mat_001 and m.emp_001 = ite.emp_001\n"
    "  left join usuarios g on g.usu_001 = ite.gar_001\n");

// Both halves give item number, text, value and kind, and the final order puts the observation (0)
// before the add-ons (1). An item 3 with a note and two add-ons yields one "Obs:" row and then two
// "Opc:" rows. The add-on half does not test the item's status, so add-ons of cancelled items are
// returned too, but PreencherItens finds no parent row for them.
const QString kSqlObsOpcionais = QStringLiteral(
    "select ite_001 as nro_item, 'Obs: ' || ite_006 as descricao, 0.00::double precision as valor, 0 as tipo\n"
    "  from vendaitem\n"
    " where ven_001 = :venda and emp_001 = :emp and sit_001 not in (0, 1, 2, 3) and coalesce(ite_006, '') <> ''\n"
    "union all\n"
    "select o.id_vendaitem, 'Opc: ' || op.descricao, op.valor, 1\n"
    "  from vendaitemopcional o\n"
    "  join opcional op on op.id_opcional = o.id_opcional and op.id_empresa = o.id_empresa\n"
    " where o.id_venda = :venda and o.id_empresa = :emp\n"
    " order by 1, 4");

// The user table is joined once for each role, always as a left join, so a sale with no guide,
// courier or customer still returns its heading.
const QString kSqlCabecalho = QStringLiteral(
    "select distinct v.ven_001, v.ven_009, v.canal, v.ven_004, v.troco_novo, v.data_fechamento_novo, v.valor_comissao,\n"
    "       v.ven_027 as justificativa_cancelamento, v.id_caixa_abertura, u.usu_002 as UsuarioVenda, g.usu_002 as Garcom,\n"
    "       e.usu_002 as Entregador, gui.usu_002 as Guia, c.cli_002 as NomeCliente, c.cep_004 as Endereco,\n"
    "       c.cli_008 as EnderecoNumero, c.cep_003 as Bairro, c.cidade_desc, c.uf, v.ven_024, v.id_ifood_novo\n"
    "  from venda v\n"
    "  left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001\n"
    "  left join usuarios u on u.usu_001 = v.usu_001_1\n"
    "  left join usuarios g on g.usu_001 = v.id_garcom_abertura\n"
    "  left join usuarios e on e.usu_001 = v.id_entregador\n"
    "  left join usuarios gui on gui.usu_001 = v.id_guia\n"
    " where v.ven_001 = :venda and v.emp_001 = :emp");

QString moeda(double v) { return txt::FormatFloat(QStringLiteral("####,##0.00"), v); }
// A null date becomes empty text. This pattern is Qt's, where MM is the month and mm the minutes;
// the grid columns below use another notation, with mm for the month and nn for the minutes.
QString dataHora(const db::Field& f) {
  return f.IsNull() ? QString() : f.AsDateTime().toString(QStringLiteral("dd/MM/yy hh:mm"));
}

// Shared ownership is needed because the form and a grid's data source hold the same query.
std::shared_ptr<db::Query> novaConsulta() { return std::shared_ptr<db::Query>(NovaQuery().release()); }

// The SQL must contain both :venda and :emp, since both are bound without a check. Closing first
// lets the same query object be opened again, as happens when the form is shown a second time.
void abrir(db::Query& q, const QString& sql, int venda) {
  q.Close();
  q.SQL.setText(sql);
  q.ParamByName(QStringLiteral("venda")).setValue(venda);
  q.ParamByName(QStringLiteral("emp")).setValue(Projeto.iEmp);
  q.Open();
}

// Columns are left to the caller, which adds them to the grid model and then calls columnsChanged.
dbui::DBGrid* novaGrade(QWidget* pai, QObject* dono, const std::shared_ptr<db::Query>& q) {
  auto* fonte = new dbui::DataSource(dono);
  fonte->setDataSet(q);
  auto* g = new dbui::DBGrid(pai);
  g->setDataSource(fonte);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  return g;
}

}  // namespace

TfrmItensVendaHist::TfrmItensVendaHist(QWidget* owner, int pkVenda, double totalVenda)
    : TfrmModelo(owner), FPkVenda(pkVenda), TotalVenda(totalVenda) {
  setObjectName(QStringLiteral("frmItensVendaHist"));
  setCaption(QStringLiteral("Itens da Venda"));
  setTitulo(QStringLiteral("Detalhe da Venda"));
  resize(1100, 680);
  // Created before the widgets because novaGrade below takes qrItemCanc and qrPgtos; they stay
  // unopened until FormShow.
  qrVendaItem = novaConsulta();
  qrVendaItemOpcionalObs = novaConsulta();
  qrItemCanc = novaConsulta();
  qrAux = novaConsulta();
  qrPgtos = novaConsulta();

  auto* raiz = new QVBoxLayout(PnlDados);
  auto* cab = new QGridLayout;
  auto rotulo = [this](QGridLayout* l, int linha, int coluna) {
    auto* r = new QLabel(PnlDados);
    l->addWidget(r, linha, coluna);
    return r;
  };
  lbVenda = rotulo(cab, 0, 0);
  lbFeitoEm = rotulo(cab, 0, 1);
  lbFechamento = rotulo(cab, 0, 2);
  lbTipoCanal = rotulo(cab, 1, 0);
  lbCliente = rotulo(cab, 1, 1);
  lbEndereco = rotulo(cab, 1, 2);
  lbGuia = rotulo(cab, 2, 0);
  lbEntregador = rotulo(cab, 2, 1);
  lbMotivoCancelamento = rotulo(cab, 2, 2);
  raiz->addLayout(cab);

  auto* meio = new QHBoxLayout;
  pgItens = new QStackedWidget(PnlDados);
  cxGridItens = new QTreeWidget(pgItens);
  cxGridItens->setHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Qtde."), QStringLiteral("Preço"),
                                QStringLiteral("Total"), QStringLiteral("Data"), QStringLiteral("Garçom")});
  cxGridItens->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  cxGridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGridCancelados = novaGrade(pgItens, this, qrItemCanc);
  {
    // These field names must match the aliases in the cancelled-items query that FormShow builds.
    dbui::DBGridModel* m = cxGridCancelados->gridModel();
    m->addColumn(QStringLiteral("descricao_item"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("qtdevenda"), QStringLiteral("Qtde."));
    m->addColumn(QStringLiteral("vlrvenda"), QStringLiteral("Preço")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("valor_total"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("data_hora_lancamento"), QStringLiteral("Data")).DisplayFormat =
        QStringLiteral("dd/mm/yy hh:nn");
    m->addColumn(QStringLiteral("garcom"), QStringLiteral("Garçom"));
    m->addColumn(QStringLiteral("usuariocancelamento"), QStringLiteral("Usuário"));
    m->addColumn(QStringLiteral("data_cancelamento"), QStringLiteral("Data")).DisplayFormat =
        QStringLiteral("dd/mm/yy hh:nn");
    m->addColumn(QStringLiteral("justificativa_cancelamento"), QStringLiteral("Justificativa"));
    m->columnsChanged();
  }
  lbSemCancelados = new QLabel(QStringLiteral("Não existe itens cancelados!"), pgItens);
  lbSemCancelados->setAlignment(Qt::AlignCenter);
  pgItens->addWidget(cxGridItens);
  pgItens->addWidget(cxGridCancelados);
  pgItens->addWidget(lbSemCancelados);
  // The stretch of 3 here against 1 for the payments gives the item lists most of the width.
  meio->addWidget(pgItens, 3);

  cxGridPgtos = novaGrade(PnlDados, this, qrPgtos);
  {
    dbui::DBGridModel* m = cxGridPgtos->gridModel();
    m->addColumn(QStringLiteral("desc_forma"), QStringLiteral("Pagamento"));
    m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("0.00");
    m->columnsChanged();
  }
  meio->addWidget(cxGridPgtos, 1);
  raiz->addLayout(meio, 1);

  auto* valores = new QGridLayout;
  int col = 0;
  // Puts a caption on row 0 and its amount on row 1, then moves one column on through the captured
  // col. The order of the calls is therefore the order on screen: the subtotal lands in column 0
  // and the commission in column 5.
  auto valor = [&](const QString& nome) {
    valores->addWidget(new QLabel(nome, PnlDados), 0, col);
    auto* l = new QLabel(PnlDados);
    valores->addWidget(l, 1, col++);
    return l;
  };
  lbSubTotal = valor(QStringLiteral("SubTotal:"));
  lbDesconto = valor(QStringLiteral("Desconto:"));
  lbAcrescimo = valor(QStringLiteral("Acréscimo:"));
  lbTotal = valor(QStringLiteral("Total:"));
  lbTroco = valor(QStringLiteral("Troco:"));
  lbComissao = valor(QStringLiteral("Comissão:"));
  raiz->addLayout(valores);

  adicionarBotao(QStringLiteral("Cancelar"), [this] { Close(); });
  btItens = adicionarBotao(QStringLiteral("Itens"), [this] { imgItensClick(); });
  btCancelados = adicionarBotao(QStringLiteral("Cancelados"), [this] { imgCanceladosClick(); });
}

TfrmItensVendaHist::~TfrmItensVendaHist() = default;

void TfrmItensVendaHist::FormShow() {
  TfrmModelo::FormShow();
  // Status 2 divides the items: this list takes those with another status and the next query those
  // with exactly 2, so no item is in both.
  abrir(*qrVendaItem, kColunasItem + QStringLiteral("\n") + kOrigemItem +
                          QStringLiteral(" where ite.ven_001 = :venda and ite.emp_001 = :emp and ite.sit_001 <> 2\n"
                                         " order by ite.ite_001"),
        FPkVenda);
  // Adds who cancelled the item, when and why, with an extra user join placed between the shared
  // origin and the where clause.
  abrir(*qrItemCanc,
        kColunasItem +
            QStringLiteral(",\n       uc.usu_002 as usuariocancelamento, ite.data_cancelamento, ite.justificativa_cancelamento\n") +
            kOrigemItem +
            QStringLiteral("  left join usuarios uc on uc.usu_001 = ite.id_usuario_cancelamento\n"
                           " where ite.ven_001 = :venda and ite.emp_001 = :emp and ite.sit_001 = 2\n"
                           " order by ite.ite_001"),
        FPkVenda);
  // Must be open before PreencherItens, which walks this query once for each item.
  abrir(*qrVendaItemOpcionalObs, kSqlObsOpcionais, FPkVenda);
  PreencherItens();
  PreencherCabecalho();
  // Each showing starts on the item list, even if the cancelled page was the last one visible.
  pgItens->setCurrentWidget(cxGridItens);
  cxGridItens->setFocus();
}

void TfrmItensVendaHist::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key != Qt::Key_Escape) return;
  Key = 0;
  Close();
}

// Builds the tree by matching two open queries on the item number. The detail rows are scanned
// from the start for each item, so 20 items and 30 details cost 600 comparisons, a small price for
// one sale. Clearing first keeps a second showing from doubling the rows.
void TfrmItensVendaHist::PreencherItens() {
  cxGridItens->clear();
  db::Query& q = *qrVendaItem;
  db::Query& d = *qrVendaItemOpcionalObs;
  for (q.First(); !q.Eof(); q.Next()) {
    auto* item = new QTreeWidgetItem(cxGridItens);
    item->setText(0, q.FieldByName(QStringLiteral("descricao_item")).AsString());
    // Up to three decimals and no padding: 2 stays "2", while a weight of 0.25 keeps both its
    // decimals.
    item->setText(1, txt::FormatFloat(QStringLiteral("0.###"), q.FieldByName(QStringLiteral("qtdevenda")).AsFloat()));
    item->setText(2, txt::FormatFloat(QStringLiteral("0.00"), q.FieldByName(QStringLiteral("vlrvenda")).AsFloat()));
    item->setText(3, txt::FormatFloat(QStringLiteral("0.00"), q.FieldByName(QStringLiteral("valor_total")).AsFloat()));
    item->setText(4, dataHora(q.FieldByName(QStringLiteral("data_hora_lancamento"))));
    item->setText(5, q.FieldByName(QStringLiteral("garcom")).AsString());
    const int nro = q.FieldByName(QStringLiteral("nro_item")).AsInteger();
    for (d.First(); !d.Eof(); d.Next()) {
      if (d.FieldByName(QStringLiteral("nro_item")).AsInteger() != nro) continue;
      auto* linha = new QTreeWidgetItem(item);
      linha->setText(0, d.FieldByName(QStringLiteral("descricao")).AsString());
      // The value goes in the Total column of the child row only and is not added to the parent's
      // total. An observation shows zero here.
      linha->setText(3, txt::FormatFloat(QStringLiteral("0.00"), d.FieldByName(QStringLiteral("valor")).AsFloat()));
    }
  }
  cxGridItens->expandAll();
  // The loops leave both cursors past the last row, so they are put back at the start.
  q.First();
  d.First();
}

void TfrmItensVendaHist::PreencherCabecalho() {
  abrir(*qrAux, kSqlCabecalho, FPkVenda);
  db::Query& a = *qrAux;
  // PostgreSQL folds unquoted aliases to lower case, which is why NomeCliente in the SQL is asked
  // for here as "nomecliente".
  auto campo = [&a](const char* nome) { return a.FieldByName(QString::fromLatin1(nome)).AsString(); };
  const int canal = a.FieldByName(QStringLiteral("canal")).AsInteger();
  // AbrirPagamentos repeats this test. Another online channel would have to be added in both
  // places and given a name in nomeCanal.
  const bool online = canal == 1 || canal == 2;
  lbVenda->setText(QStringLiteral("Venda: ") + QString::number(FPkVenda));
  lbFeitoEm->setText(QStringLiteral("Feito em ") + dataHora(a.FieldByName(QStringLiteral("ven_004"))) +
                     QStringLiteral(".  ") + (online ? campo("id_ifood_novo") : QString()));
  lbFechamento->setText(QStringLiteral("Fechamento: ") + dataHora(a.FieldByName(QStringLiteral("data_fechamento_novo"))) +
                        QStringLiteral(".  "));
  const QString tipoVenda = campo("ven_024");
  // An empty or unlisted code falls through to "Não Definido".
  const QString tipo = tipoVenda == QLatin1String("M")   ? QStringLiteral("Mesa")
                       : tipoVenda == QLatin1String("D") ? QStringLiteral("Delivery")
                       : tipoVenda == QLatin1String("P") ? QStringLiteral("Pdv")
                       : tipoVenda == QLatin1String("B") ? QStringLiteral("Balcão")
                                                         : QStringLiteral("Não Definido");
  // Any channel other than 1 or 2 is shown as "Desktop".
  const QString nomeCanal = canal == 1   ? QStringLiteral("Ifood")
                            : canal == 2 ? QStringLiteral("Zandri Web")
                                         : QStringLiteral("Desktop");
  lbTipoCanal->setText(txt::Format(QStringLiteral("Tipo: %s    Canal: %s"), {tipo, nomeCanal}));
  lbCliente->setText(campo("nomecliente"));
  // District and city are added with their captions only when filled in, so no caption is left
  // without a value. The state hangs on the city: without a city it is not shown.
  QString endereco = campo("endereco") + QStringLiteral(" ") + campo("endereconumero");
  if (!campo("bairro").isEmpty()) endereco += QStringLiteral(" Bairro: ") + campo("bairro");
  if (!campo("cidade_desc").isEmpty())
    endereco += QStringLiteral(" Cidade: ") + campo("cidade_desc") + QStringLiteral(" ") + campo("uf");
  lbEndereco->setText(endereco);
  lbGuia->setText(QStringLiteral("Guia: ") + campo("guia"));
  lbEntregador->setText(QStringLiteral("Entregador: ") + campo("entregador"));
  lbMotivoCancelamento->setText(QStringLiteral("Motivo Cancelamento: ") + campo("justificativa_cancelamento"));

  const double comissao = a.FieldByName(QStringLiteral("valor_comissao")).AsFloat();
  // Subtotal, discount and addition come from the shared sale routines, not from the heading row
  // read above.
  lbSubTotal->setText(moeda(TotalItensVenda(FPkVenda)));
  lbDesconto->setText(moeda(BuscarDescontoTotalVenda(FPkVenda)));
  // A commission takes the place of the addition on these sales.
  lbAcrescimo->setText(moeda(comissao > 0 ? 0.0 : BuscarAcrescimoVenda(FPkVenda)));
  // The total is the figure passed to the constructor; it is not worked out from the amounts
  // beside it.
  lbTotal->setText(moeda(TotalVenda));
  lbTroco->setText(moeda(a.FieldByName(QStringLiteral("troco_novo")).AsFloat()));
  lbComissao->setText(moeda(comissao));
  // Payments are opened here and not in FormShow because the channel is known only once the
  // heading row is read.
  AbrirPagamentos(canal);
}

// Picks the payment table by channel. Both variants name the payment p and its form of payment f,
// and both offer id_formapgto and valor, so the single select list below fits either one. A new
// variant must keep those names.
void TfrmItensVendaHist::AbrirPagamentos(int canal) {
  const QString origem = (canal == 1 || canal == 2)
                             ? QStringLiteral("  from venda_pag_antecipado p\n"
                                              "  join formapgto f on f.for_001 = p.id_formapgto and f.emp_001 = p.id_empresa\n"
                                              " where p.id_venda = :venda and p.id_empresa = :emp\n"
                                              " order by p.id_venda_pag_antecipado")
                             : QStringLiteral("  from caixaitem p\n"
                                              "  join formapgto f on f.for_001 = p.id_formapgto and f.emp_001 = p.id_empresa\n"
                                              " where p.id_venda = :venda and p.id_empresa = :emp\n"
                                              " order by p.id_caixa, p.item");
  abrir(*qrPgtos,
        QStringLiteral("select p.id_formapgto, p.valor, f.for_002 as desc_forma, f.sfi_codigo = 1 as flag_dinheiro,\n"
                       "       f.b_fiado as flag_fiado\n") +
            origem,
        FPkVenda);
}

void TfrmItensVendaHist::imgCanceladosClick() {
  // With nothing cancelled, a message page replaces the empty grid. The casts give both branches
  // one type, as the two widget pointers do not convert to each other.
  pgItens->setCurrentWidget(qrItemCanc->IsEmpty() ? static_cast<QWidget*>(lbSemCancelados)
                                                  : static_cast<QWidget*>(cxGridCancelados));
}

void TfrmItensVendaHist::imgItensClick() { pgItens->setCurrentWidget(cxGridItens); }
