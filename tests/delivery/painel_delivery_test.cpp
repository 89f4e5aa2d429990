// The delivery panel: what refuses to open it, the rows, columns and details
// of each tab over orders in every state, the tab counts, the stripe colours,
// the order search, and the timed refresh with the flag file.
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "delivery_apoio.h"
#include "shell/DailyLog.h"
#include "shell/Settings.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {
namespace {

// Runs the delivery panel on a test database and checks its datasets, labels and timers, and the
// order rows left behind. Tests that need a full set of orders call fixtura() before
// abrirPainel(), because opening the panel reads the list and also changes data: order 110 goes
// from state 0 to 8 and order 113 is marked. An order added by pedido() after opening stays out of
// the list until a reload, which is how the tests tell whether one happened. campo() and linhas()
// move the cursors of the panel's own datasets, so a test that needs a certain row must locate it
// again.
class PainelDeliveryTest : public DeliveryFixture {
 protected:
  // Orders in every state, pickup and saved, inside and outside the range,
  // delivered and cancelled, and one of another company.
  void fixtura() {
    // Several rows are near misses. Bairro 2 exists in companies 1 and 2 under different names, so
    // a lookup by number alone could pick the wrong one for order 102. Client 2's own street is
    // RUA PRINCIPAL, but order 102 points to the saved address 501, RUA B. Client 3's name holds
    // an apostrophe and a percent sign for the search test.
    ExecutaSQLTexto(QStringLiteral(
        "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) values (1, 1, 'CENTRO', 5, 4),"
        " (2, 1, 'JARDIM', 7, 4), (2, 2, 'OUTRO JARDIM', 9, 4);"
        "insert into clientes (cli_001, emp_001, cli_002, cli_012, cep_004, cli_008, cep_003, sit_001) values"
        " (1, 1, 'MARIA SOUZA', '(11) 3333-4444', 'RUA A', '10', 'CENTRO', 4),"
        " (2, 1, 'JOAO 123', '11988887777', 'RUA PRINCIPAL', '1', 'CENTRO', 4),"
        " (3, 1, 'ANA D''AVILA 50%', null, 'AV C', '3', 'CENTRO', 4);"
        "insert into clientes_enderecos (id, cliente, endereco, numero, bairro) values (501, 2, 'RUA B', '20', 2);"
        "insert into usuarios (usu_001, usu_002, sit_001) values (2, 'MOTOBOY ZE', 4);"
        "delete from formapgto where for_001 > 900;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values (901, 1, 'DINHEIRO', 1, 4),"
        " (903, 1, 'PIX', 17, 4);"));
    // Members left out take the defaults of pedido(): state 8, client 1, a delivery of company 1.
    // minutos is the order's age, so 10 reads back as MINUTOS 10 and MINUTOS_DESC 00:10. The ages
    // fix the order of the production tab: 106 (35), 102 (20), 111 (12), 101 (10).
    pedido({.id = 101, .minutos = 10});
    pedido({.id = 102, .minutos = 20, .cliente = 2, .endereco = 501, .canal = 1});
    pedido({.id = 103, .minutos = 50, .entrega = false});
    pedido({.id = 104, .sit = 6, .minutos = 40});
    pedido({.id = 105, .sit = 19, .minutos = 60, .cliente = 3});
    pedido({.id = 106, .minutos = 35});
    pedido({.id = 107, .minutos = 3 * 24 * 60});  // outside the range
    pedido({.id = 108, .sit = 1, .minutos = 30});  // delivered
    pedido({.id = 109, .sit = 2, .minutos = 30});  // cancelled
    pedido({.id = 110, .sit = 0, .minutos = 5});   // still being typed
    pedido({.id = 111, .minutos = 12});
    pedido({.id = 112, .sit = 19, .minutos = 70});
    pedido({.id = 201, .minutos = 10, .empresa = 2});
    pedido({.id = 113, .sit = 19, .minutos = 2 * 24 * 60});  // scheduled for today, outside the range
    // The updates need the orders above to exist. 105 and 112 share tomorrow's date, so their
    // times decide that 12:15 comes before 19:30. Item 3 of order 101 and its payment of 99 have
    // state 2, so neither may show. Order 111 has the same cash movement of 20 twice, to be listed
    // once, and the cash movement of 7 on order 101 must not take the place of its advance payment
    // of 30.
    ExecutaSQLTexto(QStringLiteral(
        "update venda set id_ifood_novo = '7788', confirmou_ifood = false, troco_ifood = 100, ven_027 = 'SEM CEBOLA'"
        "  where ven_001 = 102;"
        "update venda set id_entregador = 2, data_saida = localtimestamp - interval '5 minutes' where ven_001 = 104;"
        "update venda set flag_agendamento = true, data_agendamento = current_date + 1, hora_agendamento = '19:30',"
        "  finalizou_encomenda = true where ven_001 = 105;"
        "update venda set flag_agendamento = true, data_agendamento = current_date + 1, hora_agendamento = '12:15'"
        "  where ven_001 = 112;"
        "update venda set flag_agendamento = true, data_agendamento = current_date where ven_001 = 113;"
        "update venda set modo_salvar = true where ven_001 = 106;"
        "update venda set flag_entregue = true where ven_001 = 108;"
        "update venda set troco_novo = 12.5, taxa_adicional_ifood = 2.5 where ven_001 = 101;"
        "update venda set nfce_antecipado = true where ven_001 = 111;"
        "delete from materiais where mat_001 in (1, 2);"
        "insert into materiais (mat_001, emp_001, mat_003) values (1, 1, 'PIZZA GRANDE'), (2, 1, 'REFRIGERANTE');"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, ite_006, sit_001) values"
        " (101, 1, 1, 1, 1, 40, 40, 'BORDA RECHEADA', 4), (101, 1, 2, 2, 2, 5, 10, null, 4),"
        " (101, 1, 3, 2, 1, 5, 5, null, 2);"
        "insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_situacao) values"
        " (101, 1, 903, 30, 4), (101, 1, 901, 99, 2);"
        "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda) values"
        " (5, 1, 1, 'E', 20, 901, 111), (5, 1, 2, 'E', 20, 901, 111), (5, 1, 3, 'E', 5, 903, 111),"
        " (5, 1, 4, 'E', 7, 903, 101);"));
  }

  // Reads a column of an order whichever tab is chosen: the filter is lifted for the lookup and
  // then put back as it was, but the cursor is not. An order that isn't loaded gives the same
  // empty string as an empty column, so a check for empty needs another one that finds the row, as
  // RETIRADA_BALCAO does for 103.
  static QString campo(TfrmControleDelivery& f, int id, const char* nome) {
    auto& t = *f.FCdsDelivery;
    const bool filtrada = t.Filtered();
    t.setFiltered(false);
    QString v;
    if (t.Locate(QStringLiteral("ID_VENDA"), id)) v = t.FieldByName(QLatin1String(nome)).AsString();
    t.setFiltered(filtrada);
    return v;
  }

  static QStringList linhas(const db::DataSet& q, const QStringList& campos) {
    QStringList r;
    // Walking the rows moves the cursor, which a const data set would not allow, hence the cast.
    // The data set is left at its end. A null field adds nothing after its bar, as in
    // 2|REFRIGERANTE|.
    auto& d = const_cast<db::DataSet&>(q);
    for (d.First(); !d.Eof(); d.Next()) {
      QStringList l;
      for (const QString& c : campos) l << d.FieldByName(c).AsString();
      r << l.join(QLatin1Char('|'));
    }
    return r;
  }
};

TEST_F(PainelDeliveryTest, CreationRefusesWithoutTheRightOrACashSessionAndOpensNothing) {
  pedido({.id = 101, .minutos = 10});
  ExecutaSQLTexto(QStringLiteral(
      "insert into usuarios (usu_001, usu_002, sit_001, b_acesso_venda_delivery) values (7, 'CAIXA', 4, false)"));
  // Each case breaks one condition: user 7 lacks the right but has cash session 5, and user 1 has
  // no session (0). The message therefore tells which check refused.
  struct Caso {
    const char* nome;
    int usuario;
    int caixa;
    QString mensagem;
  } casos[] = {
      {"sem o direito", 7, 5, QStringLiteral("Acesso negado para o usuário CAIXA!")},
      {"sem caixa", 1, 0, QStringLiteral("Não existe caixa aberto para o usuário ADM!")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The refusal depends on the user and cash session held in the shared Projeto, so they are set
    // before the form is created.
    Projeto.iUsuario = c.usuario;
    Projeto.sUsuario = c.usuario == 7 ? QStringLiteral("CAIXA") : QStringLiteral("ADM");
    Projeto.iIDCaixa = c.caixa;
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    // ADD_FAILURE records the failure and goes on, so the lambda can still return a dialog result.
    // FAIL() returns without a value and would not compile here.
    ModalScript modal([](QDialog&) {
      ADD_FAILURE() << "nothing may be shown";
      return 0;
    });
    EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleDelivery"), nullptr), ui::AbortException);
    EXPECT_TRUE(modal.shown().isEmpty());
  }
  // Nothing was moved on the way.
  int sit = -1;
  BuscarInteiro(sit, QStringLiteral("select sit_001 from venda where ven_001 = 101"));
  EXPECT_EQ(sit, 8);
}

TEST_F(PainelDeliveryTest, EachTabListsItsRowsWithTheirColumns) {
  fixtura();
  ScriptedDialogs d;
  auto f = abrirPainel();
  ASSERT_TRUE(f->rbProducao->isChecked());
  // Oldest first; the state-0, delivered, cancelled, out-of-range and other company's orders are in no tab.
  EXPECT_EQ(ids(*f), (QList<int>{106, 102, 111, 101}));
  f->rbRetirada->setChecked(true);
  // In Qt setChecked() does not emit clicked, so the test calls the click handler itself after
  // choosing a tab.
  f->rgFiltroVendasClick(f->rbRetirada);
  EXPECT_EQ(ids(*f), QList<int>{103});
  // isVisibleTo() tells whether the button would show if the panel did, so the check does not
  // depend on the window being on screen.
  EXPECT_TRUE(f->btRetirada->isVisibleTo(f.get()));
  f->rbEntrega->setChecked(true);
  f->rgFiltroVendasClick(f->rbEntrega);
  EXPECT_EQ(ids(*f), QList<int>{104});
  EXPECT_TRUE(f->cxGridDelivery->gridModel()->ColumnByFieldName(QStringLiteral("NOME_ENTREGADOR"))->Visible);
  EXPECT_FALSE(f->cxGridDelivery->gridModel()->ColumnByFieldName(QStringLiteral("CEP_003"))->Visible);
  EXPECT_FALSE(f->btRetirada->isVisibleTo(f.get()));
  // The scheduled tab reads the scheduled orders only, by their date and time.
  f->rbEncomendasClick();
  EXPECT_EQ(ids(*f), (QList<int>{112, 105}));
  auto* m = f->cxGridDelivery->gridModel();
  EXPECT_TRUE(m->ColumnByFieldName(QStringLiteral("DATA_AGENDAMENTO"))->Visible);
  EXPECT_TRUE(m->ColumnByFieldName(QStringLiteral("FINALIZOU_ENCOMENDA"))->Visible);
  EXPECT_FALSE(m->ColumnByFieldName(QStringLiteral("TROCO"))->Visible);
  EXPECT_FALSE(m->ColumnByFieldName(QStringLiteral("TELEFONE1"))->Visible);
  // Row and column indexes start at 0, so row 0 is order 112, due at 12:15.
  EXPECT_EQ(m->cellText(0, 5), QStringLiteral("12:15"));
  EXPECT_EQ(campo(*f, 105, "FINALIZOU_ENCOMENDA"), QStringLiteral("True"));
  // Opening marked today's scheduled orders only.
  int marcadas = 0;
  BuscarInteiro(marcadas, QStringLiteral("select count(*) from venda where veio_encomenda"));
  EXPECT_EQ(marcadas, 1);
  // The total of 1 and this count of 1 together show that 113, due today, was marked and that 105
  // and 112, due tomorrow, were not.
  BuscarInteiro(marcadas, QStringLiteral("select count(*) from venda where veio_encomenda and ven_001 = 113"));
  EXPECT_EQ(marcadas, 1);
  // The tab and "Entregar" are there only with the setting.
  EXPECT_FALSE(f->rbEncomendas->isVisibleTo(f.get()));
  EXPECT_FALSE(f->btEntregar->isVisibleTo(f.get()));
  GravarGeralBoolean(QStringLiteral("DELIVERY_ENCOMENDAS"), true);
  auto g = abrirPainel();
  // The setting is looked at through a second panel opened after it was written; the first one is
  // kept for the column checks below.
  EXPECT_TRUE(g->rbEncomendas->isVisibleTo(g.get()));
  EXPECT_TRUE(g->btEntregar->isVisibleTo(g.get()));

  // The columns built by the list.
  struct Caso {
    int id;
    const char* campo;
    QString valor;
  } casos[] = {
      {101, "NOME_CLIENTE", QStringLiteral("MARIA SOUZA")},
      {101, "TELEFONE1", QStringLiteral("(11) 3333-4444")},
      {101, "ENDERECO_COMPLETO", QStringLiteral("RUA A, 10 - CENTRO")},
      {101, "CEP_003", QStringLiteral("CENTRO")},
      {101, "VALOR_VENDA", QStringLiteral("27,5")},
      {101, "TROCO", QStringLiteral("12,5")},
      {101, "CANALDESC", QStringLiteral("PC")},
      {101, "MINUTOS", QStringLiteral("10")},
      {101, "MINUTOS_DESC", QStringLiteral("00:10")},
      {101, "EMAPROVACAO", QStringLiteral("False")},
      {102, "ENDERECO_COMPLETO", QStringLiteral("RUA B, 20 - JARDIM")},
      {102, "CEP_003", QStringLiteral("JARDIM")},
      {102, "CANALDESC", QStringLiteral("IFOOD")},
      {102, "ID_IFOOD", QStringLiteral("7788")},
      {102, "EMAPROVACAO", QStringLiteral("True")},
      {102, "TROCO_PARA", QStringLiteral("100")},
      {102, "OBSERVACAO", QStringLiteral("SEM CEBOLA")},
      {103, "RETIRADA_BALCAO", QStringLiteral("SIM")},
      {103, "ENDERECO_COMPLETO", QString()},
      {103, "CEP_003", QString()},
      {104, "NOME_ENTREGADOR", QStringLiteral("MOTOBOY ZE")},
      {104, "MINUTOS_SAIDA", QStringLiteral("5")},
      {104, "MINUTOS_SAIDA_DESC", QStringLiteral("00:05")},
      {106, "MODO_SALVAR", QStringLiteral("True")},
  };
  // The scheduled tab read scheduled orders only, so the ordinary list has to be loaded again
  // first. One load serves the orders of the production, pickup and delivery tabs, because those
  // tabs only filter it and campo() lifts the filter.
  f->rbProducao->setChecked(true);
  f->CarregarPedidosDelivery();
  for (const Caso& c : casos) EXPECT_EQ(campo(*f, c.id, c.campo), c.valor) << c.id << " " << c.campo;
  // The number of scheduled orders stays 2 even though the production tab is now the chosen one.
  EXPECT_EQ(f->FQtdePedidosEncomenda, 2);
}

TEST_F(PainelDeliveryTest, TheDetailsShowItemsAndPaymentsOfTheCurrentOrder) {
  fixtura();
  ScriptedDialogs d;
  auto f = abrirPainel();
  auto& t = *f->FCdsDelivery;
  // The cursor goes to the order first, because the click handler shows the details of the current
  // row.
  ASSERT_TRUE(t.Locate(QStringLiteral("ID_VENDA"), 101));
  f->cxGridDeliveryCellClick();
  EXPECT_EQ(f->lbPedido->text(), QStringLiteral("Pedido: 101"));
  EXPECT_TRUE(f->lbHora->text().startsWith(QStringLiteral("Feito às ")));
  // The channel's number comes after the full stop and two spaces. Order 101 has none and ends
  // there, while 102 ends with 7788.
  EXPECT_TRUE(f->lbHora->text().endsWith(QStringLiteral(".  ")));
  EXPECT_EQ(f->lbTipo->text(), QStringLiteral("Tipo: Entrega   Canal: PC"));
  EXPECT_EQ(f->lbTroco->text(), QStringLiteral("Troco: R$ 12,50"));
  EXPECT_TRUE(f->lbMinutosSaida->text().isEmpty());
  EXPECT_EQ(f->lbCliente->text(), QStringLiteral("MARIA SOUZA"));
  EXPECT_EQ(f->lbBairro->text(), QStringLiteral("CENTRO"));
  EXPECT_EQ(f->lbEndereco->text(), QStringLiteral("RUA A, 10 - CENTRO"));
  // The cancelled item is left out; the note goes below its item.
  EXPECT_EQ(linhas(*f->qrItensPedido, {QStringLiteral("item"), QStringLiteral("produto"), QStringLiteral("observacao")}),
            (QStringList{QStringLiteral("1|PIZZA GRANDE|BORDA RECHEADA"), QStringLiteral("2|REFRIGERANTE|")}));
  // Two items make three rows: item 1, its note, then item 2, whose null note adds no row. Index 1
  // is therefore the note.
  ASSERT_EQ(f->tvItens->topLevelItemCount(), 3);
  EXPECT_EQ(f->tvItens->topLevelItem(1)->text(1), QStringLiteral("BORDA RECHEADA"));
  // Without an advance NFC-e: the advance payments in force, not the cash movements.
  EXPECT_EQ(linhas(*f->qrPagamentosPedido, {QStringLiteral("pagamento"), QStringLiteral("valor")}),
            QStringList{QStringLiteral("PIX|30")});
  // After an advance NFC-e: the distinct methods and values of its cash movements.
  ASSERT_TRUE(t.Locate(QStringLiteral("ID_VENDA"), 111));
  f->cxGridDeliveryCellClick();
  EXPECT_EQ(linhas(*f->qrPagamentosPedido, {QStringLiteral("pagamento"), QStringLiteral("valor")}),
            (QStringList{QStringLiteral("DINHEIRO|20"), QStringLiteral("PIX|5")}));
  // An iFood order shows its number; a pickup order says so.
  ASSERT_TRUE(t.Locate(QStringLiteral("ID_VENDA"), 102));
  f->cxGridDeliveryCellClick();
  EXPECT_TRUE(f->lbHora->text().endsWith(QStringLiteral(".  7788")));
  EXPECT_EQ(f->lbTipo->text(), QStringLiteral("Tipo: Entrega   Canal: IFOOD"));
  f->rbRetirada->setChecked(true);
  f->rgFiltroVendasClick(f->rbRetirada);
  // Fills the labels from the current row of the newly filtered list. The tab holds a single
  // order, 103 here and 104 below, so no Locate is needed.
  f->ExibirDetalhesPedido();
  EXPECT_EQ(f->lbTipo->text(), QStringLiteral("Tipo: Retirada   Canal: PC"));
  EXPECT_EQ(f->lbEndereco->text(), QStringLiteral("Retirada no Balcão"));
  f->rbEntrega->setChecked(true);
  f->rgFiltroVendasClick(f->rbEntrega);
  f->ExibirDetalhesPedido();
  // The time counts from data_saida, set 5 minutes back, and not from the order's age of 40
  // minutes. Order 101 has not left, so its label was empty above.
  EXPECT_EQ(f->lbMinutosSaida->text(), QStringLiteral("Minutos Saída: 00:05"));
}

TEST_F(PainelDeliveryTest, TabCountsIgnoreTheRangeAndOtherCompanies) {
  fixtura();
  ScriptedDialogs d;
  auto f = abrirPainel();
  // Produção: 101, 102, 106, 111 and 107 of last week; Retirada: 103; Entregas: 104.
  EXPECT_EQ(f->rbProducao->text(), QStringLiteral("Produção (5)"));
  EXPECT_EQ(f->rbRetirada->text(), QStringLiteral("Retirada (1)"));
  EXPECT_EQ(f->rbEntrega->text(), QStringLiteral("Entregas (1)"));
  EXPECT_EQ(f->rbEncomendas->text(), QStringLiteral("Encomendas (2)"));
}

// Calls the rule directly, without a panel. The scheduled tab's pink wins over everything, then
// orange for a saved order, then blue for a pickup, and only after these does the age decide. A
// saved pickup of 5 minutes is thus orange, not blue.
TEST_F(PainelDeliveryTest, TheStripeColourRule) {
  using E = EstiloPedidoDelivery;
  // The ages sit on both sides of each limit: 14 and 15, 29 and 30, 44 and 45. A limit belongs to
  // the higher band, so exactly 15 minutes is already green.
  struct Caso {
    double minutos;
    bool retirada, salvo, encomendas;
    E estilo;
  } casos[] = {
      {0, false, false, false, E::cxZebra3},         {14, false, false, false, E::cxZebra3},
      {15, false, false, false, E::cxFundoVerde},    {29, false, false, false, E::cxFundoVerde},
      {30, false, false, false, E::cxFundoAmarelo},  {44, false, false, false, E::cxFundoAmarelo},
      {45, false, false, false, E::cxFundoVermelho}, {300, false, false, false, E::cxFundoVermelho},
      {3, true, false, false, E::cxFundoAzul},       {90, true, false, false, E::cxFundoAzul},
      {90, false, true, false, E::cxFundoLaranja},   {5, true, true, false, E::cxFundoLaranja},
      {90, true, true, true, E::cxFundoRosa},        {5, false, false, true, E::cxFundoRosa},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(EstiloLinhaPedidoDelivery(c.minutos, c.retirada, c.salvo, c.encomendas), c.estilo)
        << c.minutos << " " << c.retirada << c.salvo << c.encomendas;
  // QColor reads these values as 0xRRGGBB and makes them opaque: 0x006400 is red 0, green 100,
  // blue 0.
  EXPECT_EQ(CorEstiloPedidoDelivery(E::cxFundoAzul), QColor(0x150DB5));
  EXPECT_EQ(CorEstiloPedidoDelivery(E::cxFundoVermelho), QColor(0xFF0000));
  EXPECT_EQ(CorEstiloPedidoDelivery(E::cxFundoAmarelo), QColor(0xEEAF2D));
  EXPECT_EQ(CorEstiloPedidoDelivery(E::cxFundoVerde), QColor(0x006400));
  EXPECT_EQ(CorEstiloPedidoDelivery(E::cxZebra3), QColor(0x6CB3FB));
  EXPECT_EQ(CorEstiloPedidoDelivery(E::cxFundoLaranja), QColor(0xFF8000));
  EXPECT_EQ(CorEstiloPedidoDelivery(E::cxFundoRosa), QColor(0xFF80C0));
}

TEST_F(PainelDeliveryTest, TheSearchTextFiltersAsTyped) {
  fixtura();
  pedido({.id = 123, .minutos = 8, .cliente = 3});
  // One search text now has to match three different fields: 123 by its own number, 106 by
  // id_ifood_novo and 102 by the client name JOAO 123. Moving 111 to client 3 gives the name with
  // the apostrophe two orders in production.
  ExecutaSQLTexto(QStringLiteral("update venda set id_ifood_novo = '123' where ven_001 = 106;"
                                 "update venda set cli_001 = 3 where ven_001 = 111;"));
  ScriptedDialogs d;
  auto f = abrirPainel();
  // Sets the text and runs the change handler itself. The search reads the list again, which is
  // why 110 appears in later results although the list read at opening lacked it.
  const auto buscar = [&](const QString& texto) {
    f->edPesquisaPedido->setText(texto);
    f->edPesquisaPedidoChange();
    return ids(*f);
  };
  // The placeholder is the real text of the box, so entering has to empty it; otherwise the typed
  // text would be added to it.
  f->edPesquisaPedidoEnter();
  EXPECT_TRUE(f->edPesquisaPedido->text().isEmpty());
  // The sale number, the channel's number and a name that holds it.
  EXPECT_EQ(buscar(QStringLiteral("123")), (QList<int>{106, 102, 123}));
  // Quotes and % are searched for as they are, never as SQL or wildcards.
  EXPECT_EQ(buscar(QStringLiteral("d'avila 50%")), (QList<int>{111, 123}));
  // As a wildcard a lone % would match any name. Taken as text it finds just the two orders of
  // client 3. The lower-case name above also shows that case is ignored.
  EXPECT_EQ(buscar(QStringLiteral("%")), (QList<int>{111, 123}));
  EXPECT_EQ(buscar(QStringLiteral("' or '1'='1")), QList<int>{});
  // (110 went into production when the panel was shown.)
  EXPECT_EQ(buscar(QStringLiteral("maria")), (QList<int>{106, 101, 110}));
  // Leaving the empty box puts the placeholder back and the search stops filtering.
  f->edPesquisaPedido->clear();
  f->edPesquisaPedidoExit();
  EXPECT_EQ(f->edPesquisaPedido->text(), QStringLiteral("Pesquisar Pedido"));
  // The placeholder occurs in no order, so getting all six rows back shows that it is not used as
  // a search text.
  EXPECT_EQ(ids(*f), (QList<int>{106, 102, 111, 101, 123, 110}));
}

TEST_F(PainelDeliveryTest, TheTimedRefreshWaitsForTickedRowsButAlwaysMovesNewOrders) {
  fixtura();
  ScriptedDialogs d;
  auto f = abrirPainel();
  EXPECT_TRUE(f->Timer1->Enabled());
  EXPECT_EQ(f->Timer1->Interval(), 25000);
  // Shown: the new order went into production, and shows at the next reload.
  int sit = 0;
  BuscarInteiro(sit, QStringLiteral("select sit_001 from venda where ven_001 = 110"));
  EXPECT_EQ(sit, 8);

  // Rows ticked: new orders are moved, the list stays as it is.
  pedido({.id = 130, .sit = 0, .minutos = 2});
  ASSERT_TRUE(f->FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), 101));
  // Marks the current row, which is why 101 is located first.
  f->MarcarPedido(true);
  ASSERT_TRUE(f->ExistemPedidosSelecionados());
  // Disparar() runs the timer's work at once instead of after 25 seconds. Only half of it may
  // happen here: 130 goes from state 0 to 8 in the database, but a reload would drop the mark on
  // 101, so the list is left alone.
  EXPECT_TRUE(f->Timer1->Disparar());
  BuscarInteiro(sit, QStringLiteral("select sit_001 from venda where ven_001 = 130"));
  EXPECT_EQ(sit, 8);
  EXPECT_FALSE(ids(*f).contains(130));
  EXPECT_FALSE(ids(*f).contains(110));
  EXPECT_TRUE(f->ExistemPedidosSelecionados());
  EXPECT_TRUE(f->Timer1->Enabled());

  // A forced refresh reloads even so, once.
  f->FForcarRefresh = true;
  // The flag overrides the marked row and is cleared by the refresh that uses it. The reload
  // brings in 110 and 130 and loses the mark on 101.
  f->Timer1Timer();
  EXPECT_FALSE(f->FForcarRefresh);
  EXPECT_TRUE(ids(*f).contains(130));
  EXPECT_TRUE(ids(*f).contains(110));
  EXPECT_FALSE(f->ExistemPedidosSelecionados());

  // Nothing ticked: the next tick reloads and leaves the cursor on the first row.
  pedido({.id = 131, .minutos = 60});
  // The cursor is put on 101 so that ending on 131 shows the reload moved it. At 60 minutes 131 is
  // older than 106 with 35, the first row until now, and the details must follow to it.
  ASSERT_TRUE(f->FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), 101));
  f->Timer1->Disparar();
  EXPECT_EQ(ids(*f).value(0), 131);
  EXPECT_EQ(f->FCdsDelivery->FieldByName(QStringLiteral("ID_VENDA")).AsInteger(), 131);
  EXPECT_EQ(f->lbPedido->text(), QStringLiteral("Pedido: 131"));
}

TEST_F(PainelDeliveryTest, AnOrderBeingTypedElsewhereOrOfAnotherCompanyStaysNew) {
  ScriptedDialogs d;
  // The other three orders each differ from 140 in one way: 141 is locked by another connection,
  // 142 belongs to company 2 and 143 is six days old. At first only 140 may move to state 8.
  pedido({.id = 140, .sit = 0, .minutos = 3});
  pedido({.id = 141, .sit = 0, .minutos = 3});
  pedido({.id = 142, .sit = 0, .minutos = 3, .empresa = 2});
  pedido({.id = 143, .sit = 0, .minutos = 6 * 24 * 60});  // six days ago
  auto outroTerminal = database().connect();
  // The lock must be held before the panel opens, since opening already moves new orders. It uses
  // the other connection, so it is declared after it and destroyed before it.
  auto digitando = std::make_unique<TravaEdicaoPedidoDelivery>(*outroTerminal, 141);
  // Without the lock the checks on 141 would prove nothing, so the test stops here.
  ASSERT_TRUE(digitando->Obtida());
  auto f = abrirPainel();
  f->Timer1Timer();
  const auto situacao = [](int id) {
    int s = -1;
    // s starts at -1, so an order that is not found cannot pass for one in state 0.
    BuscarInteiro(s, QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(id));
    return s;
  };
  EXPECT_EQ(situacao(140), 8);
  EXPECT_EQ(situacao(141), 0);
  EXPECT_EQ(situacao(142), 0);
  EXPECT_EQ(situacao(143), 0);
  // Once the other terminal closes its entry form, the next refresh moves it.
  digitando.reset();
  f->Timer1Timer();
  EXPECT_EQ(situacao(141), 8);
}

TEST_F(PainelDeliveryTest, TheFlagFileIsDeletedAndTheListReloaded) {
  fixtura();
  // Written before the panel opens, because the flag file timer is expected to be running right
  // after that.
  ExecutaSQLTexto(QStringLiteral("update empresas set ifood_ativo = true where emp_001 = 1"));
  ScriptedDialogs d;
  auto f = abrirPainel();
  EXPECT_TRUE(f->TmrAtualizaPedidosIfood->Enabled());
  EXPECT_EQ(f->TmrAtualizaPedidosIfood->Interval(), 12000);
  const QString arquivo = QDir(programDir()).filePath(QStringLiteral("Ifood.txt"));
  // No file: nothing happens, not even a reload.
  pedido({.id = 150, .minutos = 1});
  EXPECT_TRUE(f->TmrAtualizaPedidosIfood->Disparar());
  EXPECT_FALSE(ids(*f).contains(150));
  {
    // The inner block closes the file before the timer runs, since the timer has to delete it and
    // Windows normally refuses to delete an open file.
    QFile a(arquivo);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("TremolinSistemas");
  }
  EXPECT_TRUE(f->TmrAtualizaPedidosIfood->Disparar());
  EXPECT_FALSE(QFile::exists(arquivo));
  EXPECT_TRUE(ids(*f).contains(150));
  EXPECT_TRUE(f->TmrAtualizaPedidosIfood->Enabled());
  EXPECT_TRUE(f->Timer1->Enabled());
}

TEST_F(PainelDeliveryTest, TimersStartAgainAfterAnError) {
  fixtura();
  ExecutaSQLTexto(QStringLiteral("update empresas set ifood_ativo = true where emp_001 = 1"));
  ScriptedDialogs d;  // nothing may reach the screen
  auto f = abrirPainel();
  const QList<int> antes = ids(*f);
  {
    QFile a(QDir(programDir()).filePath(QStringLiteral("Ifood.txt")));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
  }
  // The database refuses every statement of the refresh.
  ExecutaSQLTexto(QStringLiteral("alter table venda rename to venda_fora"));
  // With venda renamed, any statement that names it fails. Nothing is checked until the table has
  // its name back, so a failed check cannot leave it renamed.
  f->TmrAtualizaPedidosIfood->Disparar();
  f->Timer1->Disparar();
  ExecutaSQLTexto(QStringLiteral("alter table venda_fora rename to venda"));
  EXPECT_TRUE(f->Timer1->Enabled());
  EXPECT_TRUE(f->TmrAtualizaPedidosIfood->Enabled());
  // A failed reload must keep the former rows and not leave the list empty.
  EXPECT_EQ(ids(*f), antes);
  // The reasons went to the day's log.
  QStringList logs;
  // The log is searched for in the subfolders too, so the test does not depend on where below the
  // program folder it lies. One file is expected, shared by both failures.
  for (QDirIterator it(programDir(), {QStringLiteral("ZandriFood.log")}, QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();)
    logs << it.next();
  ASSERT_EQ(logs.size(), 1);
  QFile log(logs.first());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Latin-1 gives every byte a character and the phrases looked for are plain ASCII, so they are
  // found whatever encoding the rest has.
  const QString texto = QString::fromLatin1(log.readAll());
  EXPECT_TRUE(texto.contains(QStringLiteral("erro ao carregar os pedidos")));
  EXPECT_TRUE(texto.contains(QStringLiteral("erro ao encerrar os pedidos novos")));
  // And the next tick works again.
  pedido({.id = 160, .minutos = 1});
  f->Timer1->Disparar();
  // Finding 160 shows that the connection and the data set still work after the failed statements.
  EXPECT_TRUE(ids(*f).contains(160));
}

TEST_F(PainelDeliveryTest, TheKeysReachTheActions) {
  fixtura();
  ScriptedDialogs d;
  auto f = abrirPainel();
  // Nothing ticked: dispatch (F3) and cancel (F4) say so.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Selecione pelo menos uma venda!.")).times(2);
  for (int tecla : {Qt::Key_F3, Qt::Key_F4}) {
    // FormKeyDown takes the key by reference and sets it to 0 once it has handled it, so it needs
    // a variable and not a constant. The two messages expected above are one for each key.
    int k = tecla;
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(k, 0);
  }
  // F5 reloads.
  pedido({.id = 170, .minutos = 1});
  int f5 = Qt::Key_F5;
  f->FormKeyDown(f5, Qt::NoModifier);
  EXPECT_TRUE(ids(*f).contains(170));
}

}  // namespace
}  // namespace kvtest
