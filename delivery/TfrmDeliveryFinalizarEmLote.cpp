/*
 * Settles a courier's delivery orders in bulk: loads them with their advance payments, lets the
 * user untick some, and closes the rest. CarregaPedidosEntregador fills CdsPedidos, CdsPgtos, both
 * totals and conteudos_ in one pass, and a changed tick sends control to AtualizaTotaisSelecao,
 * which rebuilds the payment table and the totals from the ticks. FinalizarLote later uses the
 * listed Valor together with the entry of conteudos_ for the same sale, so rows and map must be
 * filled and cleared together. The payment lines come from kSqlAntecipados both for the totals and
 * for the closing, and their columns are read by position.
 */
#include "delivery/TfrmDeliveryFinalizarEmLote.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "sales/closing/FechamentoVenda.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/Aparencia.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// Every running total goes through this rounding after each addition, so the tails of binary
// fractions do not pile up over a long list.
double centavos(double v) { return txt::ArredondarMoeda(v); }
QString reais(double v) { return txt::Format(QStringLiteral("R$ %.2f"), {v}); }

// Has no "where" of its own: the box appends one with the filter, while the search dialog receives
// the filter as a separate argument. The id is column 0 and the name column 1, and both users rely
// on that order.
const QString kSqlEntregadores = QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios");
// The leading blank lets the text follow "where" directly.
const QString kFiltroEntregadores = QStringLiteral(" sit_001 = 4 and b_funcao_entregador");

// The advance payments in force of a sale with their method, highest method first.
const QString kSqlAntecipados = QStringLiteral(
    "select formapgto.for_002 as desc_formapag, venda_pag_antecipado.valor as valor, formapgto.for_001 as ID_FORMA, "
    "coalesce(formapgto.b_fiado, false), coalesce(formapgto.id_conta, 0), coalesce(formapgto.sfi_codigo, 0) "
    "from formapgto, venda_pag_antecipado "
    "where formapgto.for_001 = venda_pag_antecipado.id_formapgto "
    "and formapgto.emp_001 = venda_pag_antecipado.id_empresa "
    "and venda_pag_antecipado.id_venda = :id_venda and venda_pag_antecipado.id_empresa = :id_empresa "
    "and venda_pag_antecipado.id_situacao = 4 "
    "order by venda_pag_antecipado.id_formapgto desc, venda_pag_antecipado.id_venda_pag_antecipado");

}  // namespace

// Builds the controls, then the two memory tables, then the data sources and grids that show them.
// The courier box is filled last; no courier is chosen yet, so the lists start empty and the
// totals show zero.
TfrmDeliveryFinalizarEmLote::TfrmDeliveryFinalizarEmLote(QWidget* owner) : TfrmModelo(owner) {
  setCaption(QStringLiteral("Finalizar Delivery em Lote"));
  setTitulo(QStringLiteral("Finalizar em Lote"));
  resize(1000, 640);
  auto* v = new QVBoxLayout(PnlDados);
  auto* topo = new QHBoxLayout();
  topo->addWidget(new QLabel(QStringLiteral("Entregador:"), PnlDados));
  cbEntregador = new QComboBox(PnlDados);
  cbEntregador->setObjectName(QStringLiteral("cbEntregador"));
  cbEntregador->setMinimumWidth(320);
  topo->addWidget(cbEntregador);
  btBuscaEntregador = new TBotaoPainel(QStringLiteral("..."), PnlDados);
  topo->addWidget(btBuscaEntregador);
  topo->addStretch(1);
  ckMarcarTodos = new QCheckBox(QStringLiteral("Marcar Todos"), PnlDados);
  topo->addWidget(ckMarcarTodos);
  v->addLayout(topo);

  using db::FieldType;
  // Valor holds the amount worked out when the list was read; FinalizarLote closes the order at
  // this stored figure and does not compute it again.
  CdsPedidos = std::make_shared<db::MemTable>();
  CdsPedidos->addField(QStringLiteral("ID"), FieldType::Integer);
  CdsPedidos->addField(QStringLiteral("CLIENTE"), FieldType::String, 100);
  CdsPedidos->addField(QStringLiteral("Data"), FieldType::DateTime);
  CdsPedidos->addField(QStringLiteral("Valor"), FieldType::Float);
  CdsPedidos->addField(QStringLiteral("Selecao"), FieldType::Boolean);
  CdsPedidos->CreateDataSet();
  CdsPedidos->FieldByName(QStringLiteral("ID")).DisplayLabel = QStringLiteral("Venda");
  CdsPedidos->FieldByName(QStringLiteral("CLIENTE")).DisplayLabel = QStringLiteral("Cliente");
  CdsPedidos->FieldByName(QStringLiteral("Data")).DisplayLabel = QStringLiteral("Data / Hora");
  // The tick column gets an empty heading.
  CdsPedidos->FieldByName(QStringLiteral("Selecao")).DisplayLabel = QString();
  CdsPgtos = std::make_shared<db::MemTable>();
  CdsPgtos->addField(QStringLiteral("id_forma"), FieldType::Integer);
  CdsPgtos->addField(QStringLiteral("Forma"), FieldType::String, 100);
  CdsPgtos->addField(QStringLiteral("Valor"), FieldType::Float);
  CdsPgtos->CreateDataSet();
  // Hidden from the grid, but needed in the table: somarPagamentos finds the row of a payment
  // method by this id.
  CdsPgtos->FieldByName(QStringLiteral("id_forma")).Visible = false;
  CdsPgtos->FieldByName(QStringLiteral("Forma")).DisplayLabel = QStringLiteral("Forma de Pagamento");

  auto* meio = new QHBoxLayout();
  auto* esquerda = new QVBoxLayout();
  dsPedidos = new dbui::DataSource(CdsPedidos, this);
  cxGridPedidos = new dbui::DBGrid(PnlDados);
  cxGridPedidos->setObjectName(QStringLiteral("cxGridPedidos"));
  cxGridPedidos->setDataSource(dsPedidos);
  esquerda->addWidget(cxGridPedidos, 1);
  LblTotalPedidos = new QLabel(PnlDados);
  auto* totalPedidos = new QHBoxLayout();
  totalPedidos->addWidget(new QLabel(QStringLiteral("Total dos Pedidos :"), PnlDados));
  totalPedidos->addWidget(LblTotalPedidos);
  totalPedidos->addStretch(1);
  esquerda->addLayout(totalPedidos);
  auto* direita = new QVBoxLayout();
  dsPgtos = new dbui::DataSource(CdsPgtos, this);
  cxGridPgtos = new dbui::DBGrid(PnlDados);
  cxGridPgtos->setObjectName(QStringLiteral("cxGridPgtos"));
  cxGridPgtos->setDataSource(dsPgtos);
  direita->addWidget(cxGridPgtos, 1);
  LblTotalPgtos = new QLabel(PnlDados);
  auto* totalPgtos = new QHBoxLayout();
  totalPgtos->addWidget(new QLabel(QStringLiteral("Total :"), PnlDados));
  totalPgtos->addWidget(LblTotalPgtos);
  totalPgtos->addStretch(1);
  direita->addLayout(totalPgtos);
  meio->addLayout(esquerda, 3);
  meio->addLayout(direita, 2);
  v->addLayout(meio, 1);

  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar - F4"), [this] { btConfirmarClick(); });
  connect(btBuscaEntregador, &QAbstractButton::clicked, this, [this] { executar([this] { btBuscaEntregadorClick(); }); });
  // Qt emits activated for a choice made by the user, not for setCurrentIndex, so code that
  // changes the box itself has to load the list, as SelecionarEntregador does.
  connect(cbEntregador, &QComboBox::activated, this, [this] { executar([this] { CarregaPedidosEntregador(); }); });
  // clicked is not emitted by setChecked, so the reset in FormShow leaves the ticks of the rows
  // alone.
  connect(ckMarcarTodos, &QCheckBox::clicked, this, [this] { executar([this] { ckMarcarTodosClick(); }); });
  // A double click inverts the tick of the current order. RecNo counts from 1 and MarcarPedido
  // from 0, so record 3 is passed as row 2.
  cxGridPedidos->OnDblClick = [this] {
    executar([this] {
      if (CdsPedidos->IsEmpty()) return;
      MarcarPedido(CdsPedidos->RecNo() - 1, !CdsPedidos->FieldByName(QStringLiteral("Selecao")).AsBoolean());
    });
  };
  carregarEntregadores();
  mostrarTotais();
}

// The shared tables are members and go before the base class deletes the child widgets, so the
// grids are detached first and do not look at a data source whose table is being released.
TfrmDeliveryFinalizarEmLote::~TfrmDeliveryFinalizarEmLote() {
  cxGridPedidos->setDataSource(nullptr);
  cxGridPgtos->setDataSource(nullptr);
}

// Rebuilds the box and keeps the present choice: its id is read before the clear and looked up
// afterwards. If that courier is no longer in the list, findData gives -1 and the blank entry 0 is
// taken.
void TfrmDeliveryFinalizarEmLote::carregarEntregadores() {
  const int atual = cbEntregador->currentData().toInt();
  // Holds back the index changes that clearing and refilling the box would announce.
  const QSignalBlocker bloqueio(cbEntregador);
  cbEntregador->clear();
  // The blank entry carries 0, which CarregaPedidosEntregador treats as no courier because it
  // queries for ids above 0.
  cbEntregador->addItem(QString(), 0);
  auto q = AbrirConsulta(kSqlEntregadores + QStringLiteral(" where") + kFiltroEntregadores +
                             QStringLiteral(" order by usu_002"),
                         {});
  for (; !q->Eof(); q->Next()) cbEntregador->addItem(q->Fields(1).AsString(), q->Fields(0).AsInteger());
  cbEntregador->setCurrentIndex(std::max(0, cbEntregador->findData(atual)));
}

void TfrmDeliveryFinalizarEmLote::FormShow() {
  TfrmModelo::FormShow();
  ckMarcarTodos->setChecked(false);
  ArredondarCantos(PnlPrincipal, 12);
}

// The base class handles the key first; a key it has set to 0 matches neither branch. Setting Key
// to 0 here marks it as used before the action runs.
void TfrmDeliveryFinalizarEmLote::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    Key = 0;
    btCancelarClick();
  } else if (Key == Qt::Key_F4) {
    Key = 0;
    btConfirmarClick();
  }
}

// Refreshes the couriers first, so one registered while the form was open can be found. An id that
// is not in the list selects the blank entry, and the load then leaves both lists empty.
void TfrmDeliveryFinalizarEmLote::SelecionarEntregador(int id_usuario) {
  carregarEntregadores();
  cbEntregador->setCurrentIndex(std::max(0, cbEntregador->findData(id_usuario)));
  CarregaPedidosEntregador();
}

void TfrmDeliveryFinalizarEmLote::btBuscaEntregadorClick() {
  TfrmBuscaRegistro busca(this, kSqlEntregadores, QVector<int>{0, 1},
                          QStringList{QStringLiteral("ID"), QStringLiteral("Entregador")}, 0, 1, kFiltroEntregadores,
                          600, 550);
  ExibirModal(busca);
  // A Tag other than 1 leaves the courier and the list as they were.
  if (busca.Tag == 1) SelecionarEntregador(busca.valor_retorno.toInt());
}

// Adds the advance payments of one sale to the row of their method, creating the row the first
// time. With 20.00 already under a method, a further 15.50 makes 35.50. It only adds, so the
// caller must have emptied CdsPgtos and zeroed TotalPgtos beforehand.
void TfrmDeliveryFinalizarEmLote::somarPagamentos(int idVenda) {
  auto q = AbrirConsulta(kSqlAntecipados, ArrayDeVariant(idVenda, Projeto.iEmp));
  for (; !q->Eof(); q->Next()) {
    // Rounded once, before it goes into both the row and the total, so that the total agrees with
    // the sum of the rows.
    const double valor = centavos(q->Fields(1).AsFloat());
    const int forma = q->Fields(2).AsInteger();
    db::MemTable& p = *CdsPgtos;
    bool achou = false;
    for (p.First(); !p.Eof(); p.Next()) {
      if (p.FieldByName(QStringLiteral("id_forma")).AsInteger() != forma) continue;
      p.Edit();
      p.FieldByName(QStringLiteral("Valor")).setAsFloat(centavos(p.FieldByName(QStringLiteral("Valor")).AsFloat() + valor));
      p.Post();
      achou = true;
      // A method has one row at most, so the search can end at the first match.
      break;
    }
    if (!achou) {
      p.Append();
      p.FieldByName(QStringLiteral("id_forma")).setAsInteger(forma);
      p.FieldByName(QStringLiteral("Forma")).setAsString(q->Fields(0).AsString());
      p.FieldByName(QStringLiteral("Valor")).setAsFloat(valor);
      p.Post();
    }
    TotalPgtos = centavos(TotalPgtos + valor);
  }
}

void TfrmDeliveryFinalizarEmLote::mostrarTotais() {
  LblTotalPedidos->setText(reais(TotalPedidos));
  LblTotalPgtos->setText(reais(TotalPgtos));
}

// Empties both tables, the stored contents and the totals before looking at the courier, so
// choosing the blank entry clears the screen. The value of an order is items plus fee minus both
// discounts: 50.00 + 8.00 - 5.00 - 3.00 gives 50.00.
void TfrmDeliveryFinalizarEmLote::CarregaPedidosEntregador() {
  CdsPedidos->EmptyDataSet();
  CdsPgtos->EmptyDataSet();
  conteudos_.clear();
  TotalPedidos = TotalPgtos = 0.0;
  const int entregador = cbEntregador->currentData().toInt();
  if (entregador > 0) {
    // The list in one snapshot: each order's value and the contents its
    // closing will compare are the same moment's, so an order another
    // terminal changes after this read is refused, never paid at this value.
    db::Connection& c = ConexaoPrincipal();
    // Must be asked before the scope below opens a transaction. The isolation level can be set
    // only before the first query of a transaction, so inside a caller's transaction it is left as
    // it is.
    const bool propria = !c.InTransaction();
    db::TransactionScope instantaneo(c);
    if (propria) c.exec(QStringLiteral("set transaction isolation level repeatable read, read only"));
    // Delivery sales of this company and courier in state 6, oldest first; the sale id settles the
    // order of equal times. The left join keeps a sale whose customer is not found.
    auto q = AbrirConsulta(
        QStringLiteral("select v.ven_001 as id_venda, c.cli_002 as nome_cliente, v.ven_004 as data_hora, "
                       "coalesce(v.ven_008, 0) as acrescimo, coalesce(v.ven_007, 0) as desconto, "
                       "coalesce(v.total_desconto_ifood, 0) as total_desconto_ifood "
                       "from venda v left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
                       "where v.ven_024 = 'D' and v.emp_001 = :id_empresa and v.id_entregador = :id_entregador "
                       "and v.sit_001 = 6 order by v.ven_004, v.ven_001"),
        ArrayDeVariant(Projeto.iEmp, entregador));
    for (; !q->Eof(); q->Next()) {
      const int id = q->Fields(0).AsInteger();
      // Read in the same snapshot as the value computed below; the closing later compares the sale
      // against it.
      conteudos_.insert(id, LerConteudoVenda(c, Projeto.iEmp, id));
      // The items with the delivery fee, less the discounts (the iFood one included).
      const double valor = centavos(TotalItensVenda(id) + q->Fields(3).AsFloat() - q->Fields(4).AsFloat() -
                                    q->Fields(5).AsFloat());
      db::MemTable& t = *CdsPedidos;
      t.Append();
      t.FieldByName(QStringLiteral("ID")).setAsInteger(id);
      t.FieldByName(QStringLiteral("CLIENTE")).setAsString(q->Fields(1).AsString());
      t.FieldByName(QStringLiteral("Data")).setValue(q->Fields(2).Value());
      t.FieldByName(QStringLiteral("Valor")).setAsFloat(valor);
      // Every row starts ticked, so the totals added up in this loop already are those of the
      // selection.
      t.FieldByName(QStringLiteral("Selecao")).setAsBoolean(true);
      t.Post();
      TotalPedidos = centavos(TotalPedidos + valor);
      somarPagamentos(id);
    }
    // Comes after the last read, the payments of the final order included, so the whole list
    // belongs to one snapshot.
    instantaneo.commit();
  }
  // Appending left both cursors on the last row added.
  CdsPedidos->First();
  CdsPgtos->First();
  mostrarTotais();
}

// Starts again from zero instead of adding or subtracting one order, so ticks changed in any order
// give the same result. Order values come from the list, while the payments are read from the
// database again.
void TfrmDeliveryFinalizarEmLote::AtualizaTotaisSelecao() {
  CdsPgtos->EmptyDataSet();
  TotalPedidos = TotalPgtos = 0.0;
  db::MemTable& t = *CdsPedidos;
  // The loop moves the cursor of the table the grid shows; the position is kept to put the user
  // back on the same order.
  const int linha = t.RecNo();
  for (t.First(); !t.Eof(); t.Next()) {
    if (!t.FieldByName(QStringLiteral("Selecao")).AsBoolean()) continue;
    TotalPedidos = centavos(TotalPedidos + t.FieldByName(QStringLiteral("Valor")).AsFloat());
    somarPagamentos(t.FieldByName(QStringLiteral("ID")).AsInteger());
  }
  // With an empty table there is no record to return to.
  if (linha > 0 && linha <= t.RecordCount()) t.setRecNo(linha);
  CdsPgtos->First();
  mostrarTotais();
}

void TfrmDeliveryFinalizarEmLote::MarcarPedido(int linha, bool selecionado) {
  db::MemTable& t = *CdsPedidos;
  // A row outside the list is ignored; valid rows run from 0 to RecordCount() - 1.
  if (linha < 0 || linha >= t.RecordCount()) return;
  t.setRecNo(linha + 1);
  t.Edit();
  t.FieldByName(QStringLiteral("Selecao")).setAsBoolean(selecionado);
  t.Post();
  AtualizaTotaisSelecao();
}

// Writes the ticks directly instead of calling MarcarPedido for each row, which would read the
// payments of the whole selection again every time.
void TfrmDeliveryFinalizarEmLote::ckMarcarTodosClick() {
  db::MemTable& t = *CdsPedidos;
  const bool marcar = ckMarcarTodos->isChecked();
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName(QStringLiteral("Selecao")).setAsBoolean(marcar);
    t.Post();
  }
  t.First();
  // The totals follow the ticks, as for one order.
  AtualizaTotaisSelecao();
}

// Stops the scan at the first tick found: one ticked order is enough to go on. Nothing is written
// before the question is answered with yes.
void TfrmDeliveryFinalizarEmLote::btConfirmarClick() {
  bool algum = false;
  db::MemTable& t = *CdsPedidos;
  for (t.First(); !t.Eof() && !algum; t.Next()) algum = t.FieldByName(QStringLiteral("Selecao")).AsBoolean();
  t.First();
  if (!algum) {
    ui::Aviso(QStringLiteral("Nenhuma venda selecionada, verifique..."));
    return;
  }
  if (!Pergunta(QStringLiteral("Confirma fechamento em lote?"))) return;
  FinalizarLote();
}

void TfrmDeliveryFinalizarEmLote::btCancelarClick() { Close(); }

// Works through a copy of the list. For a ticked order it reads the sale's data and advance
// payments again, hands them to TFechamentoVenda with the listed value, and decides from the
// result whether the batch goes on.
void TfrmDeliveryFinalizarEmLote::FinalizarLote() {
  struct PedidoLote {
    int id;
    double valor;
    bool selecionado;
  };
  // Copied out of the table first, so that the batch does not depend on the cursor of a table that
  // is on screen while the closings run.
  QVector<PedidoLote> pedidos;
  db::MemTable& t = *CdsPedidos;
  for (t.First(); !t.Eof(); t.Next())
    pedidos.push_back({t.FieldByName(QStringLiteral("ID")).AsInteger(), t.FieldByName(QStringLiteral("Valor")).AsFloat(),
                       t.FieldByName(QStringLiteral("Selecao")).AsBoolean()});
  t.First();

  QStringList excedidas;
  bool interrompido = false;
  for (const PedidoLote& p : pedidos) {
    if (p.selecionado) {
      // The document number comes from the customer if it is not blank, then from the sale, else
      // it is empty. A cli_004 holding only spaces therefore falls through to cpf_cliente.
      auto q = AbrirConsulta(
          QStringLiteral("select coalesce(v.ven_008, 0), coalesce(v.ven_007, 0), "
                         "coalesce(nullif(trim(c.cli_004), ''), v.cpf_cliente, ''), coalesce(v.cli_001, 0), "
                         "coalesce(v.canal, 0) "
                         "from venda v left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
                         "where v.ven_001 = :id_venda and v.emp_001 = :id_empresa"),
          ArrayDeVariant(p.id, Projeto.iEmp));
      VendaFechamento venda;
      venda.id_venda = p.id;
      venda.nro_venda = p.id;  // the receivables say "Venda <sale id>"
      venda.tipo_venda = QStringLiteral("D");
      venda.total = p.valor;
      // The value is the one listed: the closing refuses the order when it
      // changed on another terminal since.
      if (conteudos_.contains(p.id)) venda.conteudo = conteudos_.value(p.id);
      // If the sale is not found, these fields keep their defaults and the closing still decides
      // on the order.
      if (!q->IsEmpty()) {
        venda.acrescimos = q->Fields(0).AsFloat();
        venda.descontos = q->Fields(1).AsFloat();
        venda.cpf_cliente = q->Fields(2).AsString().trimmed();
        venda.cli_001 = q->Fields(3).AsInteger();
        venda.canal = q->Fields(4).AsInteger();
      }
      QVector<ParcelaPagamento> parcelas;
      auto a = AbrirConsulta(kSqlAntecipados, ArrayDeVariant(p.id, Projeto.iEmp));
      for (; !a->Eof(); a->Next()) {
        ParcelaPagamento pp;
        pp.desc_formapag = a->Fields(0).AsString();
        pp.valor = a->Fields(1).AsFloat();
        pp.id_formapgto = a->Fields(2).AsInteger();
        pp.fiado = a->Fields(3).AsBoolean();
        pp.id_conta = a->Fields(4).AsInteger();
        // The select turns a missing sfi_codigo into 0, so a method without one does not count as
        // cash.
        pp.dinheiro = a->Fields(5).AsInteger() == 1;
        // These lines all come from kSqlAntecipados, which reads payments already registered in
        // advance.
        pp.antecipado = true;
        parcelas << pp;
      }
      PassosFechamento passos;
      passos.owner = this;
      TFechamentoVenda fechamento(VarianteFechamento::DeliveryLote, venda, parcelas, OpcoesFechamento{}, passos);
      const ResultadoFechamento r = fechamento.Executar();
      // Payments above the value are collected for one message at the end. A sale no longer open,
      // or changed since it was listed, lets the loop continue. Any other outcome that is not
      // Fechada ends the batch.
      if (r.situacao != SituacaoFechamento::Fechada) {
        if (r.pagamentosExcedemValor) {
          excedidas << QString::number(p.id);
        } else if (!r.vendaNaoAberta && !r.conteudoAlterado) {
          // The credit dialog was not confirmed (or the closing was refused):
          // the batch stops here, this order as it was.
          interrompido = true;
          // Leaves before the status call below, so neither this order nor the later ones reach
          // it.
          break;
        }
      }
    }
    // Stands outside the test of the tick, so unticked orders pass here too.
    AtualizarStatusIntegracaoVenda(p.id, false);
  }
  if (!excedidas.isEmpty())
    ui::Aviso(QStringLiteral("As vendas %1 não foram finalizadas: os pagamentos informados são maiores que o valor do "
                             "pedido, verifique...")
                  .arg(excedidas.join(QStringLiteral(", "))));
  CdsPedidos->First();
  // After an interruption the form stays open, so the user still has the list in view.
  if (!interrompido) Close();
}
