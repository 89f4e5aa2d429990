/*
 * Takes a product return through a chain of three modal forms: a sale is picked, its items and
 * quantities are chosen, and the refund is settled as credit or cash. Forms are created by name
 * through CriarFormulario and shown with ExibirModal; the opener then reads Tag, where 1 means
 * confirmed, before it trusts the other results. The lines to return live in an in-memory table
 * until GravarDevolucao stores them in one transaction at the end of the chain. The sale search,
 * the item list and that final check build on the same two SQL fragments, so they agree on which
 * items count and how much of them is left.
 */
#include "sales/tables/TfrmControleDevolucao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/Caixa.h"
#include "shell/ContaCliente.h"
#include "shell/Estoque.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/CondicaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// Returns void, which lets handlers warn and leave in one statement, as in "return aviso(...)".
void aviso(const QString& t) { ui::Mensagem(t, QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok); }

// What is already returned of one item of a sale.
const QString kDevolvido = QStringLiteral(
    "coalesce((select sum(d.quantidade) from devolucaoitem d where d.id_venda = i.ven_001 "
    "  and d.id_empresa = i.emp_001 and d.id_vendaitem = i.ite_001), 0)");

// Items that may be returned: not cancelled (0, 2 or 3).
const QString kItemValido = QStringLiteral("i.sit_001 not in (0, 2, 3)");

// Used for money and for quantities. Comparing rounded quantities keeps binary noise out: 0.3 -
// 0.1 gives 0.19999999999999998 in a double, and rounding it to 0.2 lets a request for 0.2 pass.
double dois(double v) { return txt::Arredondar(v, 2); }

// One text for two places: the warning shown while the lines are confirmed, and the exception
// raised by GravarDevolucao when its own check under the lock fails.
QString mensagemExcesso(int item, double q, double a) {
  return txt::Format(QStringLiteral("Não é possível fazer a devolução do item %d pois a quantidade informada (%.3f) "
                                    "é maior que a disponível para devolução (%.3f)"),
                     {item, q, a});
}

// Key is a reference, so setting it to 0 marks the Escape as handled for whoever looks at it
// afterwards. The forms call this after the inherited FormKeyDown, so if that one has already
// cleared Key, nothing is cancelled here.
void fecharComEsc(int& Key, const std::function<void()>& cancelar) {
  if (Key != Qt::Key_Escape) return;
  Key = 0;
  cancelar();
}

}  // namespace

// ----- the sale search

TfrmControleDevolucaoConsultaVenda::TfrmControleDevolucaoConsultaVenda(QWidget* sender, bool modo)
    : TfrmModelo(sender), modo_devolucao_pdv(modo) {
  // The user is identified before any widget is built. The id obtained here is handed to the items
  // form by btConfirmarClick and ends up in the stock history written by GravarDevolucao.
  if (!IdentificarUsuario(QStringLiteral("b_acesso_devolucao"), id_usuario_dev)) ui::Abort();
  Tag = 0;
  setCaption(QStringLiteral("Seleção de venda - Devolução"));
  setTitulo(QStringLiteral("Seleção de venda - Devolução"));
  resize(1100, 620);

  cbBuscandoPor = new QComboBox(PnlDados);
  cbBuscandoPor->addItems({QStringLiteral("Cliente"), QStringLiteral("Número da venda"), QStringLiteral("Cupom")});
  edBusca = new QLineEdit(PnlDados);
  dtInicial = new QDateEdit(PnlDados);
  dtFinal = new QDateEdit(PnlDados);
  for (QDateEdit* d : {dtInicial, dtFinal}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  btFiltrar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);

  // Just a placeholder with no SQL: btFiltrarClick, called from FormShow, replaces it with the
  // query that holds the results.
  qrVendas = std::make_shared<db::Query>(&frmmenu().Conexao());
  dsVendas = new dbui::DataSource(qrVendas, this);
  cxGrid = new dbui::DBGrid(PnlDados);
  cxGrid->setDataSource(dsVendas);
  {
    dbui::DBGridModel* m = cxGrid->gridModel();
    m->addColumn(QStringLiteral("nro_venda"), QStringLiteral("Nº Venda"));
    m->addColumn(QStringLiteral("numero_cupom"), QStringLiteral("Cupom"));
    m->addColumn(QStringLiteral("data_venda"), QStringLiteral("Data")).DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    m->addColumn(QStringLiteral("nome_cliente"), QStringLiteral("Cliente"));
    m->addColumn(QStringLiteral("valor_venda"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("tipo_venda"), QStringLiteral("Tipo"));
    m->addColumn(QStringLiteral("responsavel"), QStringLiteral("Responsável"));
    m->columnsChanged();
  }
  cxGrid->OnDblClick = [this] { btConfirmarClick(); };

  auto* filtros = new QGridLayout;
  ColocarComRotulo(filtros, cbBuscandoPor, QStringLiteral("Buscando por:"), 0, 0);
  ColocarComRotulo(filtros, edBusca, QString(), 0, 1);
  ColocarComRotulo(filtros, dtInicial, QStringLiteral("De"), 0, 2);
  ColocarComRotulo(filtros, dtFinal, QStringLiteral("Até"), 0, 3);
  filtros->addWidget(btFiltrar, 0, 4, Qt::AlignBottom);
  filtros->setColumnStretch(1, 1);
  auto* v = new QVBoxLayout(PnlDados);
  v->addLayout(filtros);
  v->addWidget(cxGrid, 1);

  // The button and a double click in the grid share btConfirmarClick, so a change to its checks
  // covers both ways in.
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btFiltrarClick(); }); });
}

// The period starts as the current month up to today, for example 1 March to 18 March when opened
// on the 18th. The dates must be set before btFiltrarClick, which reads them from the two editors.
void TfrmControleDevolucaoConsultaVenda::FormShow() {
  TfrmModelo::FormShow();
  const QDate hoje = app::agora().date();
  dtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  dtFinal->setDate(hoje);
  btFiltrarClick();
}

void TfrmControleDevolucaoConsultaVenda::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  fecharComEsc(Key, [this] { btCancelarClick(); });
}

// Static and free of the form's widgets, so it can run on whatever connection it is given.
// tipoBusca follows the order of cbBuscandoPor: 0 searches by customer name, 1 by sale number, and
// other values by coupon. The query is returned open and belongs to the caller.
std::unique_ptr<db::Query> TfrmControleDevolucaoConsultaVenda::ConsultarVendas(db::Connection& c, int tipoBusca,
                                                                                const QString& termo, const QDate& inicio,
                                                                                const QDate& fim) {
  QString filtro;
  QVariant valor;
  if (tipoBusca == 0) {
    // The customer comes from a left join, so its name is null for a sale without one. coalesce
    // turns that into an empty text, which the pattern "%%" of an empty search still matches;
    // without it such sales would drop out of the unfiltered list.
    filtro = QStringLiteral("upper(coalesce(c.cli_002, '')) like upper(:termo)");
    // EscaparLike is applied to the typed text before the outer wildcards are added, so the two
    // percent signs here keep their meaning as "anything before or after".
    valor = QStringLiteral("%") + EscaparLike(termo) + QStringLiteral("%");
  } else {
    const QString coluna = tipoBusca == 1 ? QStringLiteral("v.ven_029") : QStringLiteral("v.numero_cupom");
    bool ok = false;
    const int numero = termo.trimmed().toInt(&ok);
    // An empty term lists the sales whose number is above 0, while a typed one must match exactly.
    // "" gives "> 0", "123" gives "= 123", and "12a" fails to convert and becomes "= 0". A null
    // coupon satisfies neither comparison, so a coupon search leaves those sales out.
    filtro = coluna + (termo.isEmpty() ? QStringLiteral(" > :termo") : QStringLiteral(" = :termo"));
    valor = ok ? numero : 0;
  }
  auto q = std::make_unique<db::Query>(&c);
  // The exists clause keeps a sale as long as one valid item has something left. With items of 2
  // sold and 2 returned, and 1 sold and 0 returned, the first gives 0 and the second 1, so the
  // sale is listed. Both shared fragments refer to the sale item by the alias i, which a query
  // using them has to declare. The coalesce inside the returned sum matters too: a sum over no
  // rows is null, and the comparison would then reject items with no earlier return.
  q->SQL.setText(
      QStringLiteral(
          "select v.ven_001 as id_venda, v.ven_029 as nro_venda, v.numero_cupom, v.ven_004 as data_venda, "
          "  c.cli_002 as nome_cliente, c.cli_001 as id_cliente, v.ven_009 as valor_venda, "
          "  case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda' "
          "    when 'D' then 'Delivery' when 'P' then 'PDV' else 'Outro' end as tipo_venda, "
          "  u.usu_002 as responsavel "
          "from venda v "
          "left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
          "left join usuarios u on u.usu_001 = v.usu_001_1 "
          "where v.emp_001 = :emp and v.sit_001 = 1 and v.ven_004 >= :inicio and v.ven_004 < :fim and %1 "
          "  and exists (select 1 from vendaitem i where i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001 "
          "    and %2 and i.ite_002 - %3 > 0.0) "
          "order by v.ven_004 desc, v.ven_001 desc")
          .arg(filtro, kItemValido, kDevolvido));
  // The end date is turned into midnight of the following day and compared with "<", so the whole
  // last day counts. For a period ending on the 18th, a sale at 23:59 on the 18th is included and
  // one at 00:00 on the 19th is not. The values follow the order in which the parameters appear in
  // the SQL, with the search term last because its condition is inserted after the dates.
  q->setParams({Projeto.iEmp, QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0)), valor});
  q->Open();
  return q;
}

// Each run opens a new query and points the data source at it. Handlers must therefore go through
// the qrVendas member and not hold on to an earlier pointer.
void TfrmControleDevolucaoConsultaVenda::btFiltrarClick() {
  auto q = ConsultarVendas(frmmenu().Conexao(), cbBuscandoPor->currentIndex(), edBusca->text().trimmed(),
                           dtInicial->date(), dtFinal->date());
  qrVendas = std::shared_ptr<db::Query>(q.release());
  dsVendas->setDataSet(qrVendas);
}

// Opens the items form for the current sale and takes over its outcome. An empty list is refused
// first, because the sale id is read from the current row.
void TfrmControleDevolucaoConsultaVenda::btConfirmarClick() {
  if (qrVendas->IsEmpty()) return aviso(QStringLiteral("Nenhuma venda foi informada!"));
  auto f = CriarFormulario(QStringLiteral("TfrmControleDevolucaoDevolucaoItens"), this,
                           {id_usuario_dev, qrVendas->FieldByName(QStringLiteral("id_venda")).AsInteger()});
  ExibirModal(*f);
  // The form is held by a general type here, so its results are read as Qt properties by name.
  // Renaming Tag, credito_cliente, valor_devolucao or id_cliente_selecionado in the items form
  // would not break the build, but would make these reads come back empty.
  if (f->property("Tag").toInt() != 1) return;
  // The return just made may have used up the sale, so the list is searched again to drop it or
  // show it with what remains.
  btFiltrarClick();
  // Only a credit is reported as an amount. A return of 30.00 gives 30.00 here when credited and
  // 0.0 when paid in cash, and the customer id is 0 in the cash case as well.
  valor_devolucao_cliente = f->property("credito_cliente").toBool() ? f->property("valor_devolucao").toDouble() : 0.0;
  id_cliente_devolucao = f->property("id_cliente_selecionado").toInt();
  Tag = 1;
  // In PDV mode one return ends the form. Otherwise it stays open for further returns, and the
  // result fields describe the latest one.
  if (modo_devolucao_pdv) Close();
}

void TfrmControleDevolucaoConsultaVenda::btCancelarClick() {
  Tag = 0;
  Close();
}

// ----- the items to return

TfrmControleDevolucaoDevolucaoItens::TfrmControleDevolucaoDevolucaoItens(QWidget* sender, int id_usuario, int venda)
    : TfrmModelo(sender), id_venda(venda), id_usuario_dev(id_usuario) {
  setCaption(QStringLiteral("Seleção de itens - Devolução"));
  setTitulo(QStringLiteral("Seleção de itens - Devolução"));
  resize(1100, 640);
  db::Connection& c = frmmenu().Conexao();

  // A current cash session is required before the form opens, even for a return that ends as
  // credit, because its id is stored with the returned lines.
  VerificaCaixaAberto();
  if (Projeto.iIDCaixa <= 0) ui::Abort();
  if (!BuscarInteiro(c, id_formapag_devolucao,
                     QStringLiteral("select for_001 from formapgto where emp_001 = :emp and b_devolucao "
                                    "order by for_001 limit 1"),
                     {Projeto.iEmp}, QStringLiteral("Forma de pagamento devolução"), true))
    ui::Abort();

  // Items already returned in full are listed too, with 0 available, which is why
  // btSelecionarClick has to test the remainder itself. The order of the arg values matters: %1 is
  // the returned sum, used twice, and %2 is the filter on valid items.
  qrItens = std::shared_ptr<db::Query>(
      AbrirConsulta(c,
                    QStringLiteral("select i.ven_001 as id_venda, i.ite_001 as item, i.ite_002 as qtdevenda, "
                                   "  i.ite_003 as vlrvenda, m.mat_003 as descricao_item, i.ite_006 as observacao, "
                                   "  i.desconto, i.ite_005 as valor_total, i.mat_001 as id_material, i.item_fracionado, "
                                   "  i.b_venda_tamanho, i.tamanho, i.sit_001, %1 as quantidade_devolvida, "
                                   "  v.cli_001 as id_cliente, i.ite_002 - %1 as quantidade_disponivel, m.id_setor "
                                   "from vendaitem i "
                                   "join venda v on v.ven_001 = i.ven_001 and v.emp_001 = i.emp_001 "
                                   "left join materiais m on m.mat_001 = i.mat_001 and m.emp_001 = i.emp_001 "
                                   "where i.ven_001 = :venda and i.emp_001 = :emp and %2 order by i.ite_001")
                        .arg(kDevolvido, kItemValido),
                    {id_venda, Projeto.iEmp})
          .release());
  if (qrItens->IsEmpty()) {
    aviso(QStringLiteral("Não foram encontrados itens nesta venda!"));
    ui::Abort();
  }

  // Holds the return being prepared, one row per sale item. Here "quantidade" is the quantity
  // sold, "quantidade_dev_anterior" what earlier returns took, and "quantidade_devolucao" what the
  // user wants to return now.
  cdsDevolucao = std::make_shared<db::MemTable>();
  cdsDevolucao->addField(QStringLiteral("id_vendaitem"), db::FieldType::Integer);
  cdsDevolucao->addField(QStringLiteral("descricao"), db::FieldType::String, 100);
  cdsDevolucao->addField(QStringLiteral("quantidade_devolucao"), db::FieldType::Float);
  cdsDevolucao->addField(QStringLiteral("quantidade_dev_anterior"), db::FieldType::Float);
  cdsDevolucao->addField(QStringLiteral("valor_unitario"), db::FieldType::Float);
  cdsDevolucao->addField(QStringLiteral("quantidade"), db::FieldType::Float);
  cdsDevolucao->addField(QStringLiteral("valor_total"), db::FieldType::Float);
  cdsDevolucao->addField(QStringLiteral("id_material"), db::FieldType::Integer);
  cdsDevolucao->addField(QStringLiteral("id_setor"), db::FieldType::Integer);
  cdsDevolucao->CreateDataSet();
  // A quantity of 0 or less means "everything still left"; the line value follows.
  cdsDevolucao->FieldByName(QStringLiteral("quantidade_devolucao")).OnChange = [this](db::Field& f) {
    // The handler may assign to the very field that triggered it, which would call it again. The
    // flag stops that second call, and btSelecionarClick raises the same flag while it fills a new
    // row.
    if (b_calculando) return;
    b_calculando = true;
    // The destructor lowers the flag on every way out of the handler, including an exception from
    // a field access. A flag left raised would stop the line values from following later edits.
    struct Fim {
      bool& b;
      ~Fim() { b = false; }
    } fim{b_calculando};
    db::MemTable& t = *cdsDevolucao;
    // With 5 sold and 2 returned before, typing 0 puts 3 in the field, and at a unit price of
    // 10.00 the line value below becomes 30.00. Too large a quantity is let through here and is
    // refused in btConfirmarClick.
    if (f.AsFloat() <= 0)
      f.setAsFloat(dois(t.FieldByName(QStringLiteral("quantidade")).AsFloat() -
                        t.FieldByName(QStringLiteral("quantidade_dev_anterior")).AsFloat()));
    t.FieldByName(QStringLiteral("valor_total"))
        .setAsFloat(t.FieldByName(QStringLiteral("valor_unitario")).AsFloat() * f.AsFloat());
  };

  dsItens = new dbui::DataSource(qrItens, this);
  grdItens = new dbui::DBGrid(PnlDados);
  grdItens->setDataSource(dsItens);
  {
    dbui::DBGridModel* m = grdItens->gridModel();
    m->addColumn(QStringLiteral("item"), QStringLiteral("Item"));
    m->addColumn(QStringLiteral("descricao_item"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("qtdevenda"), QStringLiteral("Qtde.")).DisplayFormat = QStringLiteral("0.000");
    m->addColumn(QStringLiteral("quantidade_devolvida"), QStringLiteral("Qtde. Devolvida")).DisplayFormat =
        QStringLiteral("0.000");
    m->addColumn(QStringLiteral("quantidade_disponivel"), QStringLiteral("Qtde. Disponível")).DisplayFormat =
        QStringLiteral("0.000");
    m->addColumn(QStringLiteral("valor_total"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("0.00");
    m->columnsChanged();
  }
  grdItens->OnDblClick = [this] { btSelecionarClick(); };
  dsDevolucao = new dbui::DataSource(cdsDevolucao, this);
  grdDevolucao = new dbui::DBGrid(PnlDados);
  grdDevolucao->setDataSource(dsDevolucao);
  {
    dbui::DBGridModel* m = grdDevolucao->gridModel();
    m->addColumn(QStringLiteral("id_vendaitem"), QStringLiteral("Item"));
    m->addColumn(QStringLiteral("descricao"), QStringLiteral("Produto"));
    m->addColumn(QStringLiteral("quantidade_devolucao"), QStringLiteral("Qtde. Devolução")).DisplayFormat =
        QStringLiteral("0.000");
    m->addColumn(QStringLiteral("valor_unitario"), QStringLiteral("Vlr. Unit.")).DisplayFormat = QStringLiteral("0.00");
    m->addColumn(QStringLiteral("valor_total"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("0.00");
    m->columnsChanged();
  }
  lbTotal = new QLabel(PnlDados);
  // Edits made directly in the grid reach the total through these two events, without passing
  // through any button handler.
  cdsDevolucao->AfterPost = [this](db::DataSet&) { mostrarTotal(); };
  cdsDevolucao->AfterDelete = [this](db::DataSet&) { mostrarTotal(); };
  auto* v = new QVBoxLayout(PnlDados);
  v->addWidget(grdItens, 1);
  auto* meio = new QHBoxLayout;
  btSelecionar = new TBotaoPainel(QStringLiteral("Selecionar"), PnlDados);
  btRemover = new TBotaoPainel(QStringLiteral("Remover"), PnlDados);
  meio->addWidget(btSelecionar);
  meio->addWidget(btRemover);
  meio->addStretch(1);
  meio->addWidget(lbTotal);
  v->addLayout(meio);
  v->addWidget(grdDevolucao, 1);
  connect(btSelecionar, &QPushButton::clicked, this, [this] { executar([this] { btSelecionarClick(); }); });
  connect(btRemover, &QPushButton::clicked, this, [this] { executar([this] { btRemoverClick(); }); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  mostrarTotal();
}

void TfrmControleDevolucaoDevolucaoItens::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  fecharComEsc(Key, [this] { btCancelarClick(); });
}

// Walks the table with its own cursor, so the position is saved and put back; otherwise the grid
// would lose the selected row every time the total is refreshed. An empty table gives 0, and the
// test on the record number avoids restoring a position that does not exist.
double TfrmControleDevolucaoDevolucaoItens::Total() const {
  double total = 0;
  db::MemTable& t = *cdsDevolucao;
  const int atual = t.RecNo();
  for (t.First(); !t.Eof(); t.Next()) total += t.FieldByName(QStringLiteral("valor_total")).AsFloat();
  if (atual > 0) t.setRecNo(atual);
  return total;
}

void TfrmControleDevolucaoDevolucaoItens::mostrarTotal() {
  lbTotal->setText(txt::Format(QStringLiteral("Total Devolução: R$ %.2f"), {Total()}));
}

// Copies the current sale item into the lines to return, proposing everything that is left of it.
// The user can then lower the quantity in the grid.
void TfrmControleDevolucaoDevolucaoItens::btSelecionarClick() {
  if (qrItens->IsEmpty()) return;
  const int item = qrItens->FieldByName(QStringLiteral("item")).AsInteger();
  // An item may appear in a single line only. GravarDevolucao compares each line on its own with
  // what is left, so it relies on this to keep two lines from sharing the same units.
  if (cdsDevolucao->Locate(QStringLiteral("id_vendaitem"), item)) return;
  const double vendida = qrItens->FieldByName(QStringLiteral("qtdevenda")).AsFloat();
  const double anterior = qrItens->FieldByName(QStringLiteral("quantidade_devolvida")).AsFloat();
  // An item returned in full has nothing to offer: a line of 0 would write
  // empty returns and stock entries.
  if (dois(vendida - anterior) <= 0)
    return aviso(QStringLiteral("Este item já foi devolvido totalmente!"));
  // The unit price comes from the item's total, not from vlrvenda, and is rounded to cents before
  // it is multiplied. An item of 3 units with a total of 25.50 gives 8.50; with 1 returned before,
  // the proposed line is 2 units for 17.00.
  const double unitario = vendida != 0 ? dois(qrItens->FieldByName(QStringLiteral("valor_total")).AsFloat() / vendida) : 0;
  // The quantity is assigned before the unit price, so the OnChange handler would work with a
  // price not yet filled in. It is kept quiet until the row is posted, and valor_total is set by
  // hand below.
  b_calculando = true;
  cdsDevolucao->Append();
  cdsDevolucao->FieldByName(QStringLiteral("id_vendaitem")).setAsInteger(item);
  cdsDevolucao->FieldByName(QStringLiteral("descricao")).setAsString(qrItens->FieldByName(QStringLiteral("descricao_item")).AsString());
  cdsDevolucao->FieldByName(QStringLiteral("quantidade_devolucao")).setAsFloat(vendida - anterior);
  cdsDevolucao->FieldByName(QStringLiteral("quantidade_dev_anterior")).setAsFloat(anterior);
  cdsDevolucao->FieldByName(QStringLiteral("valor_unitario")).setAsFloat(unitario);
  cdsDevolucao->FieldByName(QStringLiteral("quantidade")).setAsFloat(vendida);
  cdsDevolucao->FieldByName(QStringLiteral("valor_total")).setAsFloat(unitario * (vendida - anterior));
  cdsDevolucao->FieldByName(QStringLiteral("id_material")).setAsInteger(qrItens->FieldByName(QStringLiteral("id_material")).AsInteger());
  cdsDevolucao->FieldByName(QStringLiteral("id_setor")).setAsInteger(qrItens->FieldByName(QStringLiteral("id_setor")).AsInteger());
  cdsDevolucao->Post();
  b_calculando = false;
  mostrarTotal();
}

void TfrmControleDevolucaoDevolucaoItens::btRemoverClick() {
  if (cdsDevolucao->IsEmpty()) return;
  cdsDevolucao->Delete();
  mostrarTotal();
}

// Checks the lines, asks how to refund, and only then writes. Every early return leaves the form
// open with its lines intact, so the user can correct them and confirm again.
void TfrmControleDevolucaoDevolucaoItens::btConfirmarClick() {
  db::MemTable& t = *cdsDevolucao;
  // A cell still being edited has not reached the table yet. Posting it first makes the checks and
  // the total use the quantity the user sees.
  if (t.State() != db::DataSetState::Browse && t.State() != db::DataSetState::Inactive) t.Post();
  if (t.IsEmpty()) return aviso(QStringLiteral("Nenhum item informado!"));
  // Asked again after each visit to the configuration form, since that form can be closed without
  // setting the account. Answering no is the way out, and it abandons the confirmation.
  while (!ContaDevolucaoConfigurada()) {
    if (!Pergunta(QStringLiteral("A conta de devolução não foi configurada, deseja realizar o procedimento agora?")))
      return;
    auto f = CriarFormulario(QStringLiteral("TfrmConfiguracao"), this, {-1});
    ExibirModal(*f);
  }
  Devolucao d;
  for (t.First(); !t.Eof(); t.Next()) {
    const double q = dois(t.FieldByName(QStringLiteral("quantidade_devolucao")).AsFloat());
    const double a = dois(t.FieldByName(QStringLiteral("quantidade")).AsFloat() -
                          t.FieldByName(QStringLiteral("quantidade_dev_anterior")).AsFloat());
    const int item = t.FieldByName(QStringLiteral("id_vendaitem")).AsInteger();
    // Both sides are rounded to two decimals. With 3 sold and 1.5 returned before, 1.5 is
    // available, so a request for 2 is refused. The cursor stays on the refused line, as the loop
    // is left before moving on.
    if (q > a) return aviso(mensagemExcesso(item, q, a));
    d.linhas.push_back({item, q, t.FieldByName(QStringLiteral("id_material")).AsInteger(),
                        t.FieldByName(QStringLiteral("id_setor")).AsInteger()});
  }
  // The loop leaves the cursor past the last row, and Total restores whatever position it finds,
  // so the table is first put back on a real row.
  t.First();
  valor_devolucao = Total();
  auto f = CriarFormulario(QStringLiteral("TfrmControleDevolucaoFechamento"), this,
                           {valor_devolucao, qrItens->FieldByName(QStringLiteral("id_cliente")).AsInteger()});
  ExibirModal(*f);
  // The chosen option, the customer and the observation are members of the closing form and not Qt
  // properties, so the concrete type is needed to read them.
  auto* fechamento = dynamic_cast<TfrmControleDevolucaoFechamento*>(f.get());
  if (!fechamento || fechamento->Tag != 1) return;

  d.id_venda = id_venda;
  d.id_usuario_dev = id_usuario_dev;
  d.valor = valor_devolucao;
  d.credito_cliente = fechamento->rbCredito->isChecked();
  d.id_cliente = fechamento->id_cliente;
  d.id_caixa = Projeto.iIDCaixa;
  d.observacao = fechamento->mmObservacao->toPlainText().trimmed();
  // The observation is copied to the account or cash movement, the stock movements and the
  // history, so a blank one is replaced by a text that names the sale.
  if (d.observacao.isEmpty()) d.observacao = QStringLiteral("Devolução de itens da venda ") + QString::number(id_venda);
  // If this raises, the lines below are skipped: Tag is not set to 1 and the form does not close,
  // so the caller does not take the return as done.
  GravarDevolucao(frmmenu().Conexao(), d);
  credito_cliente = d.credito_cliente;
  // The closing form may still hold a customer when cash was chosen, for instance the one from the
  // sale. It is reported as 0 in that case so the search form does not link a cash refund to a
  // customer.
  id_cliente_selecionado = d.credito_cliente ? d.id_cliente : 0;
  aviso(QStringLiteral("Devolução efetuada com sucesso!"));
  Tag = 1;
  Close();
}

// Expects at least one line, as an empty list would leave the insert without values, and no item
// twice. d.valor is taken as given and not recomputed from the lines, so the caller must pass the
// total that belongs to them.
void TfrmControleDevolucaoDevolucaoItens::GravarDevolucao(db::Connection& c, const Devolucao& d) {
  db::TransactionScope tx(c);
  // The sale's row lock: a second terminal returning from the same sale waits
  // here and then sees what this one returned.
  ExecutarSQLParametros(c, QStringLiteral("select 1 from venda where ven_001 = :venda and emp_001 = :emp for update"),
                        {d.id_venda, Projeto.iEmp});
  // Must come after the lock above. Read earlier, it could miss a return committed while this one
  // was waiting.
  auto disponivel = AbrirConsulta(
      c,
      QStringLiteral("select i.ite_001, i.ite_002 - %1 from vendaitem i "
                     "where i.ven_001 = :venda and i.emp_001 = :emp and %2")
          .arg(kDevolvido, kItemValido),
      {d.id_venda, Projeto.iEmp});
  for (const LinhaDevolucao& l : d.linhas) {
    // An item that is not found, such as one whose situation changed after the form was opened,
    // counts as 0 available and is refused. All lines are checked before the first write.
    const double a = disponivel->Locate(QStringLiteral("ite_001"), l.id_vendaitem) ? dois(disponivel->Fields(1).AsFloat()) : 0;
    if (l.quantidade_devolucao > a || l.quantidade_devolucao <= 0)
      throw std::runtime_error(mensagemExcesso(l.id_vendaitem, l.quantidade_devolucao, a).toStdString());
  }
  // Taken once from the server, so the account movement and the returned lines carry the same
  // moment whatever the terminal's clock says.
  const QDateTime agora = AgoraServidor(c);
  // The two branches exclude each other. Credit touches the customer's account, the return balance
  // and a payable entry, all with the same amount, while cash records a single movement in the
  // session's drawer.
  if (d.credito_cliente) {
    LancarMovimentoContaCliente(c, Projeto.iEmp, d.id_cliente, Projeto.iUsuario, d.valor, QStringLiteral("E"),
                                d.observacao, agora, d.id_venda, false, 0, false, false);
    CreditarSaldoDevolucao(c, d.id_cliente, d.valor);
    LancarContaPagarDevolucao(c, d.id_cliente, false, -1, d.valor);
  } else {
    InserirItemCaixa(c, Projeto.iEmp,
                     {.idCaixa = d.id_caixa,
                      .idFormaPgto = 1,
                      .sTipoMovimento = QStringLiteral("S"),
                      .dValor = d.valor,
                      .sObservacao = d.observacao,
                      .sClassificacao = QStringLiteral("D")});
  }
  auto linhas = NovaQuery(c);
  QStringList valores;
  // Builds one insert for all lines. Sale, company, date, user and cash session share one
  // parameter, while item and quantity are numbered: two lines give :item0 and :qtd0, then :item1
  // and :qtd1. The index must match the one used when the values are filled in below.
  for (int i = 0; i < d.linhas.size(); ++i)
    valores << QStringLiteral("(:venda, :emp, :item%1, :data, :qtd%1, :usuario, :caixa)").arg(i);
  linhas->SQL.setText(QStringLiteral("insert into devolucaoitem (id_venda, id_empresa, id_vendaitem, data, quantidade, "
                                     "  id_usuario, id_caixa) values ") +
                      valores.join(QStringLiteral(", ")));
  linhas->ParamByName(QStringLiteral("venda")).setAsInteger(d.id_venda);
  linhas->ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  linhas->ParamByName(QStringLiteral("data")).setAsDateTime(agora);
  linhas->ParamByName(QStringLiteral("usuario")).setAsInteger(Projeto.iUsuario);
  linhas->ParamByName(QStringLiteral("caixa")).setAsInteger(d.id_caixa);
  auto historico = NovaQuery(c);
  historico->SQL.setText(SqlHistoricoEstoque(d.linhas.size()));
  for (int i = 0; i < d.linhas.size(); ++i) {
    const LinhaDevolucao& l = d.linhas.at(i);
    linhas->ParamByName(QStringLiteral("item%1").arg(i)).setAsInteger(l.id_vendaitem);
    linhas->ParamByName(QStringLiteral("qtd%1").arg(i)).setAsFloat(l.quantidade_devolucao);
    // This call is made line by line, while the returned lines and the history are only filled in
    // here and executed once after the loop.
    LancarMovimentoEstoque(c, {.idMaterial = l.id_material,
                               .sTipoMovimento = QStringLiteral("E"),
                               .sObservacao = d.observacao,
                               .dQuantidade = l.quantidade_devolucao,
                               .sTipo = QStringLiteral("M"),
                               .idSetor = l.id_setor});
    ValoresHistoricoEstoque(*historico, i,
                            {.sTipo = QStringLiteral("ENTRADA"),
                             .sModulo = QStringLiteral("DEVOLUCAO"),
                             .idProduto = l.id_material,
                             .dQuantidade = l.quantidade_devolucao,
                             .idFornecedor = -1,
                             .idVenda = -1,
                             .idVendaItem = -1,
                             .sObservacao = d.observacao});
    // Set after ValoresHistoricoEstoque so that this value is the one that stays. The history
    // names the user who authorised the return, whereas devolucaoitem records Projeto.iUsuario.
    historico->ParamByName(QStringLiteral("H%1_USU").arg(i)).setAsInteger(d.id_usuario_dev);
  }
  linhas->ExecSQL();
  historico->ExecSQL();
  // The commit comes last: an exception in any step above leaves the function before it, so stock,
  // refund and returned lines are kept together or not at all.
  tx.commit();
}

void TfrmControleDevolucaoDevolucaoItens::btCancelarClick() {
  Tag = 0;
  Close();
}

// ----- the finishing dialog

TfrmControleDevolucaoFechamento::TfrmControleDevolucaoFechamento(QWidget* sender, double valor_dev, int cliente)
    : TfrmModelo(sender) {
  setCaption(QStringLiteral("Finalizar devolução"));
  setTitulo(QStringLiteral("Finalizar devolução"));
  resize(560, 380);
  rbCredito = new QRadioButton(QStringLiteral("Crédito ao Cliente"), PnlDados);
  rbDinheiro = new QRadioButton(QStringLiteral("Retirar Dinheiro do Caixa"), PnlDados);
  edCliente = new QLineEdit(PnlDados);
  btBuscaCliente = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  lbCliente = new QLabel(PnlDados);
  lbValor = new QLabel(txt::Format(QStringLiteral("R$ %.2f"), {valor_dev}), PnlDados);
  mmObservacao = new QPlainTextEdit(PnlDados);
  auto* g = new QGridLayout(PnlDados);
  g->addWidget(rbCredito, 0, 0, 1, 2);
  g->addWidget(rbDinheiro, 0, 2, 1, 2);
  ColocarComRotulo(g, edCliente, QStringLiteral("Cliente"), 1, 0);
  g->addWidget(btBuscaCliente, 2, 1, Qt::AlignLeft);
  g->addWidget(lbCliente, 2, 2, 1, 2);
  ColocarComRotulo(g, lbValor, QStringLiteral("Valor"), 3, 0);
  ColocarComRotulo(g, mmObservacao, QStringLiteral("Observação"), 5, 0, 4);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  connect(btBuscaCliente, &QPushButton::clicked, this, [this] { executar([this] { btBuscaClienteClick(); }); });
  // The two radio buttons share a parent, so Qt makes them exclusive and choosing cash also
  // toggles this one. Listening to the credit button alone covers both directions.
  connect(rbCredito, &QRadioButton::toggled, this, [this] { rbTipoClick(); });
  connect(edCliente, &QLineEdit::editingFinished, this, [this] { executar([this] { ChecarCliente(); }); });
  rbCredito->setChecked(true);
  rbTipoClick();
  // The sale's customer is only a suggestion. ChecarCliente looks it up and resets id_cliente to 0
  // if the company has no such record. It is called directly because setText does not emit
  // editingFinished.
  id_cliente = cliente;
  if (id_cliente > 0) {
    edCliente->setText(QString::number(id_cliente));
    ChecarCliente();
  }
}

void TfrmControleDevolucaoFechamento::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  fecharComEsc(Key, [this] { btCancelarClick(); });
}

void TfrmControleDevolucaoFechamento::rbTipoClick() {
  const bool credito = rbCredito->isChecked();
  edCliente->setEnabled(credito);
  btBuscaCliente->setEnabled(credito);
}

// Keeps id_cliente in step with the field: it is the typed code if the customer exists in the
// current company, and 0 for an empty, non-numeric, non-positive or unknown code. That 0 is what
// makes btConfirmarClick refuse a credit.
void TfrmControleDevolucaoFechamento::ChecarCliente() {
  bool ok = false;
  const int codigo = edCliente->text().trimmed().toInt(&ok);
  QString nome;
  if (ok && codigo > 0 &&
      BuscarTexto(frmmenu().Conexao(), nome,
                  QStringLiteral("select cli_002 from clientes where cli_001 = :cod and emp_001 = :emp"),
                  {codigo, Projeto.iEmp})) {
    id_cliente = codigo;
    lbCliente->setText(nome);
    return;
  }
  id_cliente = 0;
  lbCliente->clear();
}

void TfrmControleDevolucaoFechamento::btBuscaClienteClick() {
  TfrmBuscaRegistro busca(this,
                          QStringLiteral("select cli_001, cli_002, cli_012, cli_013, fn_situacoes(sit_001) as status "
                                         "from clientes "),
                          {0, 1, 2, 3, 4},
                          {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Telefone 1"),
                           QStringLiteral("Telefone 2"), QStringLiteral("Status")},
                          0, 1, QStringLiteral(" emp_001 = %1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(busca);
  if (busca.Tag != 1) return;
  // The chosen code takes the same path as a typed one, so the name and id_cliente are filled in
  // by ChecarCliente in both cases.
  edCliente->setText(busca.valor_retorno.toString());
  ChecarCliente();
}

// Credit needs a customer that was found, and cash needs a current session. The session is checked
// again at this point because the money leaves its drawer, and btConfirmarClick of the items form
// reads the session id after this dialog closes.
void TfrmControleDevolucaoFechamento::btConfirmarClick() {
  if (rbCredito->isChecked() && id_cliente < 1) {
    aviso(QStringLiteral("Cliente não informado!"));
    edCliente->setFocus();
    return;
  }
  if (rbDinheiro->isChecked()) {
    VerificaCaixaAberto();
    if (Projeto.iIDCaixa <= 0) return;
  }
  Tag = 1;
  Close();
}

void TfrmControleDevolucaoFechamento::btCancelarClick() {
  Tag = 0;
  Close();
}
