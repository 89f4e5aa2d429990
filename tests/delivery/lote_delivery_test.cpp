// The batch closing per courier against the real server: the totals per
// method as orders are ticked; a table of orders (card and cash advances, cash
// with change, the iFood discount, on account confirmed and refused, payments
// short of and above the value) giving their closing rows or the refusals;
// item numbers per order; a re-run replacing an earlier closing; unticked
// orders only marked for upload; the online-menu 'F' row; the closing's own id
// when another terminal's closing lands at the same moment.
#include "delivery/PedidoDelivery.h"
#include "delivery/TfrmDeliveryFinalizarEmLote.h"
#include "finalizacao_apoio.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {
namespace {

// Converts to std::string so that results can be compared with plain literals and a failed
// expectation prints readable text.
std::string s(const QString& t) { return t.toStdString(); }
const QString kAtencao = QStringLiteral("Atenção");

// Fixture for the batch form. A test stores orders and their advance payments, opens the form,
// runs the batch and compares short text summaries of the closing, the cash movements, the order
// state and the receivables. The summary helpers write one space-separated entry per row, with its
// fields joined by ':', and an empty string means that there are no rows.
class LoteDeliveryTest : public FinalizacaoDeliveryFixture {
 protected:
  // The list is read here, for courier 30 unless told otherwise, so orders and payments have to be
  // stored before this call. What changes afterwards is not in the form's list.
  std::unique_ptr<TfrmDeliveryFinalizarEmLote> abrir(int entregador = 30) {
    auto f = std::make_unique<TfrmDeliveryFinalizarEmLote>(nullptr);
    f->FormShow();
    f->SelecionarEntregador(entregador);
    return f;
  }
  // Gives "id:value" per listed order, for example "861:65 862:57.5", and puts the cursor back on
  // the first row.
  static QString listados(TfrmDeliveryFinalizarEmLote& f) {
    QStringList r;
    auto& t = *f.CdsPedidos;
    for (t.First(); !t.Eof(); t.Next())
      r << QStringLiteral("%1:%2").arg(t.FieldByName(QStringLiteral("ID")).AsInteger())
               .arg(t.FieldByName(QStringLiteral("Valor")).AsFloat());
    t.First();
    return r.join(QLatin1Char(' '));
  }
  static QString pagamentos(TfrmDeliveryFinalizarEmLote& f) {
    QStringList r;
    auto& t = *f.CdsPgtos;
    for (t.First(); !t.Eof(); t.Next())
      r << t.FieldByName(QStringLiteral("Forma")).AsString() + QLatin1Char(':') +
               QString::number(t.FieldByName(QStringLiteral("Valor")).AsFloat());
    return r.join(QLatin1Char(' '));
  }
  // The closing rows of a sale: item number, method, stored value, change.
  QString itens(int venda) {
    // An entry such as 2/2:1:15:0 reads as item 2 (ite_001 and ite_004), method 1, value 15 and
    // change 0. The join uses the closing id together with the company, since the id alone is not
    // the whole key.
    return lista(QStringLiteral("select string_agg(i.ite_001 || '/' || i.ite_004 || ':' || i.id_formapgto || ':' || "
                                "i.ite_003 || ':' || i.troco_dinheiro, ' ' order by i.ite_001) from encerravendaitem i "
                                "join encerravenda e on e.enc_001 = i.enc_001 and e.emp_001 = i.emp_001 "
                                "where e.ven_001 = %1")
                     .arg(venda));
  }
  QString cabecalho(int venda) {
    // An entry such as 45:2:5:20 reads as value 45, method 2, fee 5 and discount 20. The iFood
    // discount is not part of the last number: case 873 has one of 8 and shows 0.
    return lista(QStringLiteral("select string_agg(enc_003 || ':' || coalesce(for_001, 0) || ':' || enc_006 || ':' || "
                                "enc_007, ' ') from encerravenda where ven_001 = %1")
                     .arg(venda));
  }
  // The sale's cash movements: method, value, observation, closing row.
  QString movimentos(int venda) {
    // The last part is true when the movement points at the closing of its own sale. The item
    // before it is 0 if the movement names no closing row.
    return lista(QStringLiteral("select string_agg(c.id_formapgto || ':' || c.valor || ':' || coalesce(c.observacao, '') "
                                "|| ':' || coalesce(c.item_encerravenda, 0) || ':' || "
                                "(c.id_encerravenda = e.enc_001), ' ' order by c.item) "
                                "from caixaitem c left join encerravenda e on e.ven_001 = c.id_venda "
                                "and e.emp_001 = c.id_empresa where c.id_venda = %1 and c.id_empresa = 1")
                     .arg(venda));
  }
  // State, receipt number, delivery time and upload mark.
  QString estado(int venda) {
    // A closed order reads 1|-1|21:30|0, and a dispatched one that the batch left alone reads
    // 6|0|-|1. The last number is the upload mark: 0 means marked for upload, so 6|0|-|0 is an
    // order that was marked but not closed.
    return linha(QStringLiteral("select sit_001, coalesce(numero_cupom, 0), coalesce(to_char(data_entrega, 'HH24:MI'), "
                                "'-'), status_integracao from venda where ven_001 = %1")
                     .arg(venda));
  }
  QString receber(int venda) {
    // One entry per receivable: document, its own value, description and the value of the whole
    // sale, as in 874-1:32.5:Venda 874:65.
    return lista(QStringLiteral("select string_agg(documento || ':' || valor || ':' || descricao || ':' || valor_nota, ' ' "
                                "order by documento) from creceber where id_venda = %1")
                     .arg(venda));
  }
};

TEST_F(LoteDeliveryTest, ListsTheCouriersDispatchedOrdersWithTotalsThatFollowTheTicks) {
  // The default order is worth 65, which is 60 in items plus the fee of 5.
  pedido({.id = 861});
  antecipado(861, kCartao, 30);
  antecipado(861, kDinheiro, 35);
  pedido({.id = 862, .desconto = 5, .desconto_ifood = 2.5});  // 60 + 5 - 5 - 2.5
  antecipado(862, kCartao, 57.5);
  antecipado(862, kPix, 100, 2);  // cancelled: not counted
  // Two orders that must stay off the list: one belongs to courier 31, the other is in state 8 and
  // not dispatched.
  pedido({.id = 863, .entregador = 31});
  pedido({.id = 864, .sit = 8});
  auto f = abrir();
  EXPECT_EQ(s(listados(*f)), "861:65 862:57.5");
  // Payments are added up per method over the ticked orders: card 30 + 57.5 = 87.5 and cash 35,
  // together 122.5.
  EXPECT_EQ(s(pagamentos(*f)), "CARTAO CREDITO:87.5 DINHEIRO:35");
  EXPECT_EQ(f->LblTotalPedidos->text(), QStringLiteral("R$ 122,50"));
  EXPECT_EQ(f->LblTotalPgtos->text(), QStringLiteral("R$ 122,50"));
  // The argument is the position in the list, not the order id. Position 0 is order 861, so its
  // card 30 and cash 35 both leave the totals.
  f->MarcarPedido(0, false);
  EXPECT_EQ(s(pagamentos(*f)), "CARTAO CREDITO:57.5");
  EXPECT_EQ(f->LblTotalPedidos->text(), QStringLiteral("R$ 57,50"));
  f->ckMarcarTodos->setChecked(true);
  // The click handler is called by hand, because setting the tick from code does not emit clicked.
  f->ckMarcarTodosClick();
  EXPECT_EQ(f->LblTotalPgtos->text(), QStringLiteral("R$ 122,50"));
  f->ckMarcarTodos->setChecked(false);
  f->ckMarcarTodosClick();
  EXPECT_EQ(f->LblTotalPgtos->text(), QStringLiteral("R$ 0,00"));
  f->SelecionarEntregador(0);  // no courier: nothing listed
  EXPECT_EQ(s(listados(*f)), "");
}

// One order with its payments and the text expected from each summary helper afterwards. An empty
// string means no rows, and a null mensagem means that the batch ends without a message.
struct CasoLote {
  const char* nome;
  PedidoTeste pedido;
  std::vector<std::pair<int, double>> antecipados;
  bool confirmaCrediario;
  const char* itens;
  const char* cabecalho;
  const char* movimentos;
  const char* estado;
  const char* receber;
  const char* mensagem;  // at the end of the batch
};

// Lets googletest print the case name instead of the bytes of the struct. It is found by
// argument-dependent lookup, so it must stay in the namespace of CasoLote.
void PrintTo(const CasoLote& c, std::ostream* os) { *os << c.nome; }

// The fixture is already a googletest class, so just the parameter interface is added.
class LoteCasosTest : public LoteDeliveryTest, public ::testing::WithParamInterface<CasoLote> {};

TEST_P(LoteCasosTest, ClosesOrRefusesTheOrder) {
  const CasoLote& c = GetParam();
  pedido(c.pedido);
  for (const auto& [forma, v] : c.antecipados) antecipado(c.pedido.id, forma, v);
  // A static switch that decides how the credit dialog answers. It has to be set before the batch
  // runs, because the dialog opens inside FinalizarLote.
  CrediarioLote::confirmar = c.confirmaCrediario;
  auto f = abrir();
  if (c.mensagem) dialogos->expectMessage(kAtencao, QString::fromUtf8(c.mensagem));
  f->FinalizarLote();
  const int v = c.pedido.id;
  EXPECT_EQ(s(itens(v)), c.itens);
  EXPECT_EQ(s(cabecalho(v)), c.cabecalho);
  EXPECT_EQ(s(movimentos(v)), c.movimentos);
  EXPECT_EQ(s(estado(v)), c.estado);
  EXPECT_EQ(s(receber(v)), c.receber);
  // The customer's account gets exactly one movement when receivables are expected and none
  // otherwise; an empty receber text decides which.
  EXPECT_EQ(valor(QStringLiteral("select count(*) from movimentocontacliente where id_venda = %1").arg(v)),
            QString::number(c.receber[0] ? 1 : 0));
  // Checked when the credit dialog has opened: the customer is fixed by the order and must not be
  // changeable there.
  if (CrediarioLote::abertos > 0) {
    EXPECT_FALSE(CrediarioLote::clienteHabilitado);
  }
  // Nothing printed, no document asked for.
  EXPECT_TRUE(impressoras->textos(QStringLiteral("DELIVERY")).isEmpty());
  EXPECT_TRUE(pedidosNFCe.empty());
}

// Items are worth 60 and the fee is 5 unless set. Case 871 is 60 + 5 - 20 = 45: the card takes 30
// and the cash row 45 - 30 = 15, although 20 was handed over. Case 872 stores 42.5 of the 50 in
// cash. In 877 the card's 50 already exceeds 45, so nothing is left for the cash row and the order
// is refused. In 878 the same card payment without cash closes at 50. Case 873 books the iFood
// discount of 8 as a movement with method 60, without a closing row of its own.
const CasoLote kCasosLote[] = {
    {"card and cash advances: the cash row takes what the card left",
     {.id = 871, .desconto = 20}, {{kCartao, 30}, {kDinheiro, 20}}, true,
     "1/1:2:30:0 2/2:1:15:0", "45:2:5:20", "2:30::1:true 1:15::2:true", "1|-1|21:30|0", "", nullptr},
    {"cash with change stores the value", {.id = 872, .taxa = 0, .desconto = 17.5}, {{kDinheiro, 50}}, true,
     "1/1:1:42.5:0", "42.5:1:0:17.5", "1:42.5::1:true", "1|-1|21:30|0", "", nullptr},
    {"the iFood discount is the voucher's movement", {.id = 873, .canal = 1, .desconto_ifood = 8}, {{kCartao, 57}},
     true, "1/1:2:57:0", "57:2:5:0", "2:57::1:true 60:8:DESCONTO IFOOD:2:true", "1|-1|21:30|0", "", nullptr},
    {"on account, confirmed", {.id = 874}, {{kFiado, 65}}, true, "1/1:7:65:0", "65:7:5:0", "7:65::1:true",
     "1|-1|21:30|0", "874-1:32.5:Venda 874:65 874-2:32.5:Venda 874:65", nullptr},
    {"on account, refused: the order is left as it was", {.id = 875}, {{kFiado, 65}}, false, "", "", "",
     "6|0|-|1", "", nullptr},
    {"payments short of the value close as recorded", {.id = 876}, {{kCartao, 20}}, true, "1/1:2:20:0",
     "65:2:5:0", "2:20::1:true", "1|-1|21:30|0", "", nullptr},
    {"payments above the value with cash: not closed, named", {.id = 877, .desconto = 20},
     {{kCartao, 50}, {kDinheiro, 10}}, true, "", "", "", "6|0|-|0", "",
     "As vendas 877 não foram finalizadas: os pagamentos informados são maiores que o valor do pedido, verifique..."},
    {"payments above the value without cash close as recorded", {.id = 878, .desconto = 20}, {{kCartao, 50}}, true,
     "1/1:2:50:0", "45:2:5:20", "2:50::1:true", "1|-1|21:30|0", "", nullptr},
};
// Googletest allows only letters, digits and underscores in parameter names, so the index is used
// and not the descriptive text.
INSTANTIATE_TEST_SUITE_P(Casos, LoteCasosTest, ::testing::ValuesIn(kCasosLote),
                         [](const ::testing::TestParamInfo<CasoLote>& i) { return "caso" + std::to_string(i.index); });

TEST_F(LoteDeliveryTest, EachOrderNumbersItsItemsAndOnlyTickedOrdersClose) {
  pedido({.id = 851, .minutos = 50});
  antecipado(851, kCartao, 40);
  antecipado(851, kDinheiro, 30);
  pedido({.id = 852, .canal = 2, .pedido_ifood = "CW-852", .minutos = 40});
  antecipado(852, kPix, 25);
  antecipado(852, kCartao, 40);
  pedido({.id = 853, .minutos = 30});
  antecipado(853, kCartao, 65);
  auto f = abrir();
  ASSERT_EQ(s(listados(*f)), "851:65 852:65 853:65");
  // Position 2 is order 853, the last one listed.
  f->MarcarPedido(2, false);
  dialogos->expectQuestion(QStringLiteral("Confirma fechamento em lote?")).answer(ui::Yes);
  f->btConfirmarClick();
  EXPECT_TRUE(f->Fechado());
  // The value is 65, so the cash row is cut from 30 to 25 after the card's 40.
  EXPECT_EQ(s(itens(851)), "1/1:2:40:0 2/2:1:25:0");
  // Item numbers start again at 1 for each order instead of running on through the batch.
  EXPECT_EQ(s(itens(852)), "1/1:4:25:0 2/2:2:40:0");
  EXPECT_EQ(s(estado(853)), "6|0|-|0");  // only marked for upload
  EXPECT_EQ(s(itens(853)), "");
  // Order 852 is the one with channel 2 and an external order number, so the closing of 851 and
  // the upload mark of 853 raise no event.
  EXPECT_EQ(s(eventos()), "F:CW-852:false");
  EXPECT_EQ(lista(QStringLiteral("select string_agg(ven_001 || ':' || enc_001, ' ' order by enc_001) from encerravenda")),
            QStringLiteral("851:1 852:2"));
}

TEST_F(LoteDeliveryTest, AnOrderChangedOnAnotherTerminalAfterTheListIsRefusedAndTheOthersClose) {
  pedido({.id = 851, .minutos = 50});
  antecipado(851, kDinheiro, 65);
  // A half-and-half pizza more (2 x 12.50) on the second order.
  pedido({.id = 852, .minutos = 40});
  // The two halves share fraction group 1 and add 2 x 0.5 x 25 = 25, taking the order from 65 to
  // 90.
  itemPedido({.venda = 852, .item = 3, .produto = 9501, .qtde = 0.5, .preco = 25, .fracionado = 1});
  itemPedido({.venda = 852, .item = 4, .produto = 9502, .qtde = 0.5, .preco = 25, .fracionado = 1});
  // The items were added directly, so the stored total is brought up to 90 by hand. Otherwise the
  // list and the later comparison would start from a total that does not match the items.
  conn().execScript(QStringLiteral("update venda set ven_009 = 90 where ven_001 = 852"));
  antecipado(852, kDinheiro, 90);
  pedido({.id = 853, .minutos = 30});
  antecipado(853, kCartao, 40);
  antecipado(853, kDinheiro, 25);
  auto f = abrir();
  ASSERT_EQ(s(listados(*f)), "851:65 852:90 853:65");

  // Meanwhile another terminal opens the orders in its entry form: a dispatched
  // order takes no new item, but its pizza may go.
  auto outra = database().connect();
  {
    // The entry object works on its own connection and is destroyed at the end of the block,
    // before the batch runs.
    TPedidoDelivery entrada(*outra);
    ASSERT_TRUE(entrada.Abrir(851));
    // The dispatched state blocks new items. Order 851 must therefore stay as listed and close
    // normally, which the item count below confirms.
    EXPECT_THROW(entrada.InserirItemCodigo({.id_material = 9502, .quantidade = 1, .valor_unit = 10, .valor_total = 10}),
                 PedidoEmTransito);
    ASSERT_TRUE(entrada.Abrir(852));
    // Removes both halves by their group number and writes the total back from 90 to 65, so the
    // order no longer matches what the form listed.
    entrada.RemoverGrupoFracionado(1);
  }
  EXPECT_EQ(valor(QStringLiteral("select count(*) from vendaitem where ven_001 = 851")), QStringLiteral("2"));
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = 852")), QStringLiteral("65"));

  dialogos->expectMessage(kAtencao, QStringLiteral("A venda 852 foi alterada em outro terminal depois que o fechamento "
                                                   "foi aberto (itens, total, desconto ou taxa de serviço). Nada foi "
                                                   "gravado: feche esta tela e abra o fechamento novamente para conferir "
                                                   "os valores."));
  // Called directly, which skips the confirmation question. One changed order must not stop the
  // others: 851 and 853 close around it.
  f->FinalizarLote();
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(s(estado(851)), "1|-1|21:30|0");
  EXPECT_EQ(s(estado(852)), "6|0|-|0");  // not closed, marked for upload as every listed order
  EXPECT_EQ(s(estado(853)), "1|-1|21:30|0");
  EXPECT_EQ(s(itens(852)), "");
  EXPECT_EQ(s(movimentos(852)), "");
  // The money of every closed order is its payments: header, rows and movements.
  EXPECT_EQ(lista(QStringLiteral(
                "select string_agg(e.ven_001 || ':' || e.enc_003 || ':' ||"
                " (select sum(i.ite_003) from encerravendaitem i where i.enc_001 = e.enc_001 and i.emp_001 = e.emp_001)"
                " || ':' || (select sum(c.valor) from caixaitem c where c.id_venda = e.ven_001)"
                " || ':' || (select sum(p.valor) from venda_pag_antecipado p where p.id_venda = e.ven_001),"
                " ' ' order by e.ven_001) from encerravenda e")),
            QStringLiteral("851:65:65:65:65 853:65:65:65:65"));
  // Listed again, the order closes at what it holds now.
  auto g = abrir();
  // Orders 851 and 853 are closed by now and no longer listed. Order 852 comes back at 65, so its
  // cash advance of 90 is stored as 65.
  ASSERT_EQ(s(listados(*g)), "852:65");
  g->FinalizarLote();
  EXPECT_EQ(s(estado(852)), "1|-1|21:30|0");
  EXPECT_EQ(s(itens(852)), "1/1:1:65:0");
}

TEST_F(LoteDeliveryTest, NothingTickedOrTheQuestionDeclinedWritesNothing) {
  pedido({.id = 851});
  antecipado(851, kCartao, 65);
  // A snapshot taken before the form opens, so that listing, ticking and both declined
  // confirmations are all covered by the comparison at the end.
  const QString antes = retrato();
  auto f = abrir();
  f->MarcarPedido(0, false);
  dialogos->expectMessage(kAtencao, QStringLiteral("Nenhuma venda selecionada, verifique..."));
  f->btConfirmarClick();
  // Ticked again so that the second confirmation gets past the empty-selection check and reaches
  // the question.
  f->MarcarPedido(0, true);
  dialogos->expectQuestion(QStringLiteral("Confirma fechamento em lote?")).answer(ui::No);
  f->btConfirmarClick();
  EXPECT_FALSE(f->Fechado());
  EXPECT_EQ(s(retrato()), s(antes));
}

TEST_F(LoteDeliveryTest, ARefusedCreditDialogStopsTheBatchBeforeTheOrdersAfterIt) {
  pedido({.id = 851, .minutos = 50});
  antecipado(851, kCartao, 65);
  pedido({.id = 852, .minutos = 40});
  antecipado(852, kFiado, 65);
  pedido({.id = 853, .minutos = 30});
  antecipado(853, kCartao, 65);
  // Orders 851 to 853 are handled in list order, and the credit dialog belongs to the middle one.
  // The answer No must therefore meet one order already closed and one still to come.
  CrediarioLote::confirmar = false;
  auto f = abrir();
  f->FinalizarLote();
  EXPECT_FALSE(f->Fechado());
  // The first order stays closed, so each order is saved on its own and a later refusal does not
  // undo it.
  EXPECT_EQ(s(estado(851)), "1|-1|21:30|0");
  EXPECT_EQ(s(estado(852)), "6|0|-|1");
  // Even the upload mark is missing here. Leaving the batch early also skips the marking that
  // unclosed orders get in a batch that runs to its end.
  EXPECT_EQ(s(estado(853)), "6|0|-|1");
  EXPECT_EQ(lista(QStringLiteral("select string_agg(ven_001::text, ' ') from encerravenda")), QStringLiteral("851"));
}

TEST_F(LoteDeliveryTest, ARerunReplacesAnEarlierClosingAndLeavesOtherCompaniesMovements) {
  pedido({.id = 851});
  antecipado(851, kCartao, 65);
  // Seeds an earlier closing 40 with value 99 and method 4, along with its item and cash movement.
  // The last row is a movement of company 2 that carries the same sale number 851.
  conn().execScript(QStringLiteral(
      "insert into encerravenda (enc_001, emp_001, ven_001, cli_001, enc_002, enc_003, sit_001)"
      "  values (40, 1, 851, 0, localtimestamp, 99, 1);"
      "insert into encerravendaitem (emp_001, enc_001, ite_001, ite_002, ite_004, ite_003, ite_005, id_formapgto)"
      "  values (1, 40, 1, localtimestamp, 1, 99, 0, 4);"
      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, id_encerravenda,"
      "  item_encerravenda) values (5, 1, 90, 'E', 99, 4, 851, 40, 1),"
      "  (5, 2, 91, 'E', 12, 2, 851, null, null)"));
  auto f = abrir();
  f->FinalizarLote();
  EXPECT_EQ(s(cabecalho(851)), "65:2:5:0");
  EXPECT_EQ(s(itens(851)), "1/1:2:65:0");
  // The old movement of 99 is gone instead of standing beside the new one, which would count the
  // sale twice.
  EXPECT_EQ(s(movimentos(851)), "2:65::1:true");
  EXPECT_EQ(valor(QStringLiteral("select count(*) from encerravendaitem where enc_001 = 40")), QStringLiteral("0"));
  // Sale numbers repeat between companies, so the clean-up has to filter by company as well; the
  // 12 of company 2 must survive.
  EXPECT_EQ(lista(QStringLiteral("select string_agg(valor::text, ' ') from caixaitem where id_empresa = 2")),
            QStringLiteral("12"));
}

// The trigger plays the other terminal by adding a closing for sale 999 with the next number
// straight after each header. Its own insert fires it again, and the test on 999 stops that from
// recursing.
TEST_F(LoteDeliveryTest, TheClosingKeepsItsOwnIdWhenAnotherTerminalClosesAtTheSameMoment) {
  // Another terminal's closing commits right after this one's header, with
  // the next number: the company's highest is then not this closing's.
  conn().execScript(QStringLiteral(
      "create function pg_temp.outro_terminal() returns trigger language plpgsql as $$ begin"
      "  if new.ven_001 <> 999 then"
      "    insert into encerravenda (enc_001, emp_001, ven_001, cli_001, enc_002, enc_003, sit_001)"
      "      values (new.enc_001 + 1, new.emp_001, 999, 0, localtimestamp, 1, 1);"
      "  end if; return null; end $$;"
      "create trigger outro_terminal after insert on encerravenda"
      "  for each row execute function pg_temp.outro_terminal();"));
  pedido({.id = 851, .minutos = 50});
  antecipado(851, kCartao, 40);
  antecipado(851, kDinheiro, 30);
  pedido({.id = 852, .minutos = 40});
  antecipado(852, kCartao, 65);
  auto f = abrir();
  f->FinalizarLote();
  conn().execScript(QStringLiteral("drop trigger outro_terminal on encerravenda"));
  // Order 851 gets 1 and the other terminal 2, then 852 gets 3 and the other terminal 4. Reading
  // back the highest number after the insert would give 2 for order 851, and its rows would hang
  // on the closing of sale 999.
  EXPECT_EQ(lista(QStringLiteral("select string_agg(ven_001 || ':' || enc_001, ' ' order by enc_001) from encerravenda")),
            QStringLiteral("851:1 999:2 852:3 999:4"));
  // Every row and movement points at its own sale's closing.
  EXPECT_EQ(s(movimentos(851)), "2:40::1:true 1:25::2:true");
  EXPECT_EQ(s(movimentos(852)), "2:65::1:true");
  EXPECT_EQ(s(itens(851)), "1/1:2:40:0 2/2:1:25:0");
}

// The factory finds the form by its class-name string, so renaming the class without its
// registration would fail here. The cast checks the real type and not merely that some form came
// back.
TEST_F(LoteDeliveryTest, TheFormIsReachedByClassName) {
  auto f = CriarFormulario(QStringLiteral("TfrmDeliveryFinalizarEmLote"), nullptr, {});
  EXPECT_NE(dynamic_cast<TfrmDeliveryFinalizarEmLote*>(f.get()), nullptr);
}

}  // namespace
}  // namespace kvtest
