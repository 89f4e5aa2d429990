// The delivery panel's actions against the real server: every guarded action
// with and without its right (the refusal with nothing written, or the
// effect), the forms they open by class name, cancelling the first ticked
// order with the channel told only after a cancellation, "Retirada",
// "Entregar", "Voltar Status Produção", "Alterar Cliente", and the timers an
// action stops running again after an injected error.
#include "acoes_painel_apoio.h"
#include "shell/MenuServices.h"

namespace kvtest {
namespace {

// The five orders cover the states the actions tell apart: 900 is in transit with courier 30, 901
// a desk order in production, 902 a web-channel pickup, 903 a finalised scheduled order due
// tomorrow and 904 an iFood order in production.
class AcoesPainelTest : public AcoesPainelFixture {
 protected:
  void SetUp() override {
    AcoesPainelFixture::SetUp();
    pedido({.id = 900, .sit = 6, .entregador = 30});
    pedido({.id = 901, .sit = 8, .entregador = 0});
    pedido({.id = 902, .sit = 8, .entregador = 0, .canal = 2, .pedido_ifood = "CW-902", .entrega = false});
    pedido({.id = 903, .sit = 19, .entregador = 0});
    pedido({.id = 904, .sit = 8, .entregador = 0, .canal = 1, .pedido_ifood = "IF-904"});
    // The last update has no where clause and sets status_integracao to 1 on all the orders. That
    // is what lets the tests see an action put it back to 0; starting from 0, the check would pass
    // without any write.
    conn().execScript(QStringLiteral(
        "update venda set flag_agendamento = true, finalizou_encomenda = true, data_agendamento = current_date + 1,"
        " hora_agendamento = '19:30' where ven_001 = 903;"
        "update venda set ven_023 = 'N', status_integracao = 1;"));
  }

  // Everything an action may write, as text.
  QString estado() { return retrato(); }
};

// Each row runs twice with the cashier logged in: first nobody identifies and nothing may change,
// then manager 21 identifies and the effect is checked. The refusal has to come first, since the
// effect is not undone afterwards.
TEST_F(AcoesPainelTest, EachGuardedActionRefusesWithoutItsRightAndActsWithIt) {
  struct Caso {
    const char* nome;
    int aba;  // 0 Produção, 1 Retirada, 2 Entrega, 3 Encomendas
    int venda;
    bool marcar;
    QString direito;
    QString recusa;
    std::function<void(TfrmControleDelivery&)> acao;
    // Queued in the second half alone. In the first half the refusal message is the one dialog
    // scripted, because the right is asked for before any question.
    std::function<void(ScriptedDialogs&)> perguntas;  // with the right
    std::function<void()> efeito;
  };
  // Returns a check to be run later, after the action. It copies the class name and arguments, and
  // looks at the last form opened at the time it runs.
  auto abriu = [this](const char* classe, QVariantList args) {
    return [this, classe, args] {
      ASSERT_FALSE(abertos.empty());
      EXPECT_EQ(abertos.back().classe, QString::fromLatin1(classe));
      EXPECT_EQ(abertos.back().args, args);
    };
  };
  const Caso casos[] = {
      {"Despachar", 0, 901, true, QStringLiteral("b_despachar_delivery"),
       QStringLiteral("Sem permissão para DESPACHAR pedido!"), [](auto& f) { f.btDespacharClick(); }, {},
       [&, this] {
         // The courier dialog receives the ticked orders as text, hence "901" and not 901; the
         // finalising dialog below gets a number. A desk order passes channel 0.
         abriu("TfrmControleDeliverySelecaoEntregador", {QStringLiteral("901")})();
         EXPECT_EQ(abertos.back().props.value(QStringLiteral("FCanal")).toInt(), 0);
       }},
      {"Alterar", 0, 901, false, QStringLiteral("b_alterar_delivery"),
       QStringLiteral("Sem permissão para alterar pedido!"), [](auto& f) { f.btAlterarClick(); }, {},
       [&, this] {
         // Just the class is checked here; the arguments and modes of this form have a test of
         // their own further down.
         ASSERT_FALSE(abertos.empty());
         EXPECT_EQ(abertos.back().classe, QStringLiteral("TfrmItensVenda"));
       }},
      {"Reimprimir", 0, 901, false, QStringLiteral("b_reimprimir_delivery"),
       QStringLiteral("Sem permissão para REIMPRIMIR pedido!"), [](auto& f) { f.btReimprimirClick(); }, {},
       [this] { EXPECT_EQ(impressoras->textos(QStringLiteral("DELIVERY")).size(), 1); }},
      {"Finalizar", 2, 900, false, QStringLiteral("b_finalizar_delivery"),
       QStringLiteral("Sem permissão para FINALIZAR pedido!"), [](auto& f) { f.btFinalizarClick(); }, {},
       [&, this] {
         abriu("TfrmControleDeliveryFinaliza", {900})();
         EXPECT_TRUE(abertos.back().props.value(QStringLiteral("FModoFinalizacao")).toBool());
         // The value was 1 after SetUp, so 0 shows that the action marked the sale again.
         EXPECT_EQ(inteiro(QStringLiteral("select status_integracao from venda where ven_001 = 900")), 0);
       }},
      {"Lote", 0, 901, false, QStringLiteral("b_lote_delivery"), QStringLiteral("Sem permissão para LOTe de pedidos!"),
       [](auto& f) { f.btLoteClick(); }, {}, [&] { abriu("TfrmDeliveryFinalizarEmLote", {})(); }},
      {"Retirada", 1, 902, false, QStringLiteral("b_despachar_delivery"),
       QStringLiteral("Sem permissão para DESPACHAR pedido!"), [](auto& f) { f.btRetiradaClick(); },
       [](ScriptedDialogs& d) {
         d.expectQuestion(QStringLiteral("Deseja confirmar que o pedido [902] está PRONTO?")).answer(ui::Yes);
       },
       [this] { EXPECT_EQ(eventos(), QStringLiteral("P:CW-902:false")); }},
      {"Entregar", 3, 903, false, QStringLiteral("b_entregar_delivery"),
       QStringLiteral("Sem permissão para ENTREGAR pedidos!"), [](auto& f) { f.btEntregarClick(); },
       [](ScriptedDialogs& d) { d.expectQuestion(QStringLiteral("Deseja marcar como ENTREGUE?")).answer(ui::Yes); },
       [this] {
         // Reads as flag, status, integration: the order becomes delivered, its status goes from
         // 19 to 1 and status_integracao from 1 to 0.
         EXPECT_EQ(linha(QStringLiteral("select flag_entregue, sit_001, status_integracao from venda where ven_001 = 903")),
                   QStringLiteral("true|1|0"));
       }},
      {"Voltar Status Produção", 2, 900, false, QStringLiteral("permitir_delivery_status"),
       QStringLiteral("Usuário sem permissão para esta operação, reveja o cadastro!"),
       [](auto& f) { f.VoltarStatusProducaoClick(); },
       [](ScriptedDialogs& d) {
         d.expectQuestion(QStringLiteral("Deseja retornar ao status EM PROCESSO?")).answer(ui::Yes);
       },
       [this] {
         // The courier 30 is taken off and the status goes from 6 back to 8, the one of orders in
         // production.
         EXPECT_EQ(linha(QStringLiteral("select coalesce(id_entregador, 0), sit_001 from venda where ven_001 = 900")),
                   QStringLiteral("0|8"));
       }},
  };
  substituto(QStringLiteral("TfrmItensVenda"));
  // The rows share one database and build on each other. "Finalizar" needs order 900 still in the
  // "Entrega" tab, so it has to stand before "Voltar Status Produção", which moves the order out
  // of it.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Without the right, nobody identifies: the refusal, nothing written, nothing opened.
    entrarComo(20);
    {
      auto f = abrirPainel();
      QRadioButton* abas[] = {f->rbProducao, f->rbRetirada, f->rbEntrega, f->rbEncomendas};
      irPara(*f, abas[c.aba], c.venda);
      if (c.marcar) marcar(*f, c.venda);
      // Taken after the tab, the order and the tick are set, so that anything those steps wrote is
      // already in it and the comparison judges the action alone.
      const QString antes = estado();
      abertos.clear();
      impressoras->jobs.clear();
      // 0 stands for nobody identifying at the prompt.
      identificacao->respostas = {0};
      dialogos->expectMessage(QStringLiteral("Atenção"), c.recusa);
      c.acao(*f);
      // Comparing the whole list also shows that the right was asked for once and that no second
      // right was requested.
      EXPECT_EQ(identificacao->pedidos, QStringList{c.direito});
      identificacao->pedidos.clear();
      EXPECT_EQ(estado(), antes);
      EXPECT_TRUE(abertos.empty());
      EXPECT_TRUE(impressoras->jobs.empty());
    }
    // A manager identifies for the cashier: the action runs.
    {
      // A new panel, so the second half does not start from a selection or tick left by the
      // refused attempt.
      auto f = abrirPainel();
      QRadioButton* abas[] = {f->rbProducao, f->rbRetirada, f->rbEntrega, f->rbEncomendas};
      irPara(*f, abas[c.aba], c.venda);
      if (c.marcar) marcar(*f, c.venda);
      abertos.clear();
      impressoras->jobs.clear();
      // The cashier stays logged in; the right comes from user 21 answering the identification
      // prompt.
      identificacao->respostas = {21};
      if (c.perguntas) c.perguntas(*dialogos);
      c.acao(*f);
      identificacao->pedidos.clear();
      c.efeito();
    }
  }
}

TEST_F(AcoesPainelTest, FinalisingFromProductionNeedsItsOwnRightAndAnOrderWithoutCustomerIsRefused) {
  // User 22 may finalise but lacks b_permite_finaliza_emprocesso, which separates the two rights:
  // the first passes silently and just the second can lead to a prompt.
  usuario(22, QStringLiteral("FINALIZA"), {QStringLiteral("b_acesso_venda_delivery"), QStringLiteral("b_finalizar_delivery")});
  entrarComo(22);
  {
    auto f = abrirPainel();
    irPara(*f, f->rbProducao, 901);
    identificacao->respostas = {0};
    dialogos->expectMessage(QStringLiteral("Atenção"),
                            QStringLiteral("Pedido não pode ser FINALIZADO antes de efetuar o DESPACHAR!"));
    f->btFinalizarClick();
    // The right the user holds does not appear in the list, since the prompt is shown just for a
    // right that is lacking.
    EXPECT_EQ(identificacao->pedidos, QStringList{QStringLiteral("b_permite_finaliza_emprocesso")});
    EXPECT_TRUE(abertos.empty());
    // From the "Entrega" tab the second right is not asked for.
    identificacao->pedidos.clear();
    irPara(*f, f->rbEntrega, 900);
    f->btFinalizarClick();
    EXPECT_TRUE(identificacao->pedidos.isEmpty());
    EXPECT_EQ(classes(), QStringList{QStringLiteral("TfrmControleDeliveryFinaliza")});
  }
  // An order without customer never reaches the dialog; a finalised scheduled one neither.
  abertos.clear();
  // Written before the next panel is opened, so that its list already reads the order without a
  // customer.
  conn().execScript(QStringLiteral("update venda set cli_001 = 0 where ven_001 = 900"));
  auto f = abrirPainel();
  irPara(*f, f->rbEntrega, 900);
  dialogos->expectMessage(QStringLiteral("Atenção"),
                          QStringLiteral("Não é possível realizar o fechamento da venda sem informar um cliente, "
                                         "verifique..."));
  f->btFinalizarClick();
  irPara(*f, f->rbEncomendas, 903);
  // Order 903 has finalizou_encomenda set by SetUp, which is what makes this a second
  // finalisation.
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Pedido não pode ser FINALIZADO novamente!"));
  f->btFinalizarClick();
  EXPECT_TRUE(abertos.empty());
}

// Two pickups are treated differently: 902, from the web channel, is refused with a pointer to the
// pickup function, while 904, from iFood, goes on to the courier dialog.
TEST_F(AcoesPainelTest, DispatchRefusesDeskPickupsOrdersNotAcceptedAndNothingTicked) {
  // Done before the panel opens so its list includes the changes. Order 905 takes its date from
  // 901 but belongs to channel 2 and is not yet accepted, which gives the refusal for an order
  // awaiting acceptance.
  conn().execScript(QStringLiteral(
      "update venda set b_taxa_entrega = false where ven_001 = 904;"   // an iFood pickup: dispatched as usual
      "update venda set confirmou_ifood = false where ven_001 = 901;"  // a desk order reads as awaiting acceptance only on a channel
      "insert into venda (ven_001, emp_001, ven_029, ven_024, sit_001, cli_001, ven_004, ven_009, b_taxa_entrega,"
      " cliente_endereco, canal, pedido_ifood, confirmou_ifood, ven_023)"
      " select 905, 1, 905, 'D', 8, 1, ven_004, 60, true, 0, 2, 'CW-905', false, 'N' from venda where ven_001 = 901;"));
  auto f = abrirPainel();
  struct Caso {
    int aba, venda;
    bool marcar;
    QString mensagem;  // empty: the courier dialog opens
  } casos[] = {
      {1, 902, true, QStringLiteral("Pedido para RETIRADA, utilize a função correta!")},
      {0, 905, true, QStringLiteral("Pedido SITE ainda não aceito, verifique...")},
      {0, 901, false, QStringLiteral("Selecione pelo menos uma venda!.")},
      {1, 904, true, QString()},
  };
  // Two entries suffice because the rows use just tabs 0 and 1; a row with another tab needs the
  // array extended.
  QRadioButton* abas[] = {f->rbProducao, f->rbRetirada};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.venda);
    abertos.clear();
    irPara(*f, abas[c.aba], c.venda);
    if (c.marcar) marcar(*f, c.venda);
    if (!c.mensagem.isEmpty()) dialogos->expectMessage(QStringLiteral("Atenção"), c.mensagem);
    f->btDespacharClick();
    EXPECT_EQ(abertos.size(), c.mensagem.isEmpty() ? 1u : 0u);
    if (c.mensagem.isEmpty()) {
      // The argument lists exactly the ticked orders, so a lone "904" also shows that no tick from
      // an earlier row was left.
      EXPECT_EQ(abertos[0].args, QVariantList{QStringLiteral("904")});
      EXPECT_EQ(abertos[0].props.value(QStringLiteral("FCanal")).toInt(), 1);
    }
    // One panel serves all rows. If the tick on 905 stayed, the next row, which expects "nothing
    // selected", would find an order to dispatch.
    if (c.marcar) f->MarcarPedido(false);
  }
}

// The steps run in a set order: the question, the right, the justification, the cancellation and
// last the message to the channel. Each row stops at a different step or reaches a different
// channel.
TEST_F(AcoesPainelTest, CancelActsOnTheFirstTickedOrderAndTellsTheChannelOnlyAfterACancellation) {
  ifoodLocal();
  // A route answering 202 lets the iFood row complete, and the requests counted on this server
  // show whether the channel was told.
  servidor->rota("POST", "/ifood/order/v1.0/orders/IF-904/requestCancellation", 202, "");
  struct Caso {
    const char* nome;
    QList<int> marcados;
    int supervisor;        // 0: nobody identifies
    // The first row has a text here although nobody authorises. The justification would therefore
    // go through if it were reached, so it is the missing right that stops the cancellation.
    QString motivo;        // empty: the justification is refused
    int canceladaAgora;    // the sale cancelled (0: none)
    // The commands recorded so far in the whole test, not those of the row. That is why the iFood
    // row still expects C:CW-902:false, written by the row before it.
    QString eventos;
    // Also a running total, since the server lives for the whole test: it stays 0 until the last
    // row sends its one request.
    int pedidosIfood;      // rejections sent
  } casos[] = {
      {"nobody authorises", {902, 901}, 0, QStringLiteral("X"), 0, QString(), 0},
      {"no justification", {902}, 21, QString(), 0, QString(), 0},
      // Several ticked: only the first in list order is cancelled.
      {"web channel", {902, 904}, 21, QStringLiteral("CLIENTE DESISTIU"), 902, QStringLiteral("C:CW-902:false"), 0},
      {"ifood", {904}, 21, QStringLiteral("LOJA FECHADA"), 904, QStringLiteral("C:CW-902:false"), 1},
  };
  // The row order matters: the third row ticks 902 and 904 but cancels just 902, which leaves 904
  // open for the fourth.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto f = abrirPainel();
    // Ticked in both tabs; the action runs from "Produção".
    for (int aba : {1, 0}) {
      // The pickup tab comes first and production last, so the panel is left on "Produção" when
      // the action runs. An id that is not in the tab shown is skipped, as Locate returns false
      // for it.
      f->rgFiltroVendasClick(aba == 0 ? f->rbProducao : f->rbRetirada);
      for (int id : c.marcados)
        if (f->FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), id)) f->MarcarPedido(true);
    }
    identificacao->respostas = {c.supervisor};
    justificativa(c.motivo);
    dialogos->expectQuestion(QStringLiteral("Deseja cancelar esta venda?")).answer(ui::Yes);
    // The complaint about a missing justification needs both an authorising user and an empty
    // text; in the first row the flow ends before the prompt.
    if (c.supervisor && c.motivo.isEmpty())
      dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("É necessário uma justificativa!"));
    if (c.canceladaAgora) dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
    // Just the iFood order leads to a second question. The web-channel order is announced by a
    // command row, without asking.
    if (c.canceladaAgora == 904)
      dialogos->expectQuestion(QStringLiteral("Deseja enviar o comando de cancelamento ao IFOOD?")).answer(ui::Yes);
    f->btCancelarClick();
    // value(0) gives an empty string if no right was asked for, so the check fails cleanly instead
    // of reading past the end of the list.
    EXPECT_EQ(identificacao->pedidos.value(0), QStringLiteral("b_cancelamento_delivery"));
    identificacao->pedidos.clear();
    if (c.canceladaAgora) {
      // 2 is the status of a cancelled sale; the query after the loop uses the same value to show
      // that no other order was touched.
      EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(c.canceladaAgora)), 2);
    }
    EXPECT_EQ(eventos(), c.eventos);
    EXPECT_EQ(servidor->pedidos().size(), static_cast<size_t>(c.pedidosIfood));
  }
  // The other ticked orders are untouched.
  EXPECT_EQ(lista(QStringLiteral("select string_agg(ven_001::text, ',' order by ven_001) from venda where sit_001 = 2")),
            QStringLiteral("902,904"));
  // The order that never took stock got none back.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where id_venda in (902, 904)")), 0);
}

// The empty selection is noticed first: neither the confirmation question nor the identification
// prompt may come before the message.
TEST_F(AcoesPainelTest, NothingTickedRefusesTheCancellationBeforeAnyQuestion) {
  auto f = abrirPainel();
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Selecione pelo menos uma venda!."));
  f->btCancelarClick();
  EXPECT_TRUE(identificacao->pedidos.isEmpty());
}

// A web-channel order gets a command row, an iFood order gets a request to the server with the
// result stored on the sale, and a desk order gets neither.
TEST_F(AcoesPainelTest, ReadyForPickupTellsEachChannelItsOwnWay) {
  ifoodLocal();
  servidor->rota("POST", "/ifood/order/v1.0/orders/IF-904/readyToPickup", 202, "");
  // Turns 901 and 904 into pickups so that they show in the "Retirada" tab, and clears the two
  // columns that record the iFood result, which gives the known start "-|false".
  conn().execScript(QStringLiteral("update venda set b_taxa_entrega = false where ven_001 in (901, 904);"
                                   "update venda set retorno_despachar = null, entregue_site = false;"));
  struct Caso {
    int venda;
    // An empty text and a null pointer differ: "" blanks the order's channel id, while nullptr
    // leaves the column as it is.
    const char* pedidoIfood;  // the channel id of the order
    QString sucesso;
    // Both are the state after the row, counted from the start of the test. Order 904 is read in
    // all rows, so a pickup of 902 or 901 that wrongly marked it would show.
    QString eventos, venda904;
    size_t pedidos;
  } casos[] = {
      // A web-channel pickup order without channel id writes no command row.
      {902, "", QString(), QString(), QStringLiteral("-|false"), 0},
      {902, "CW-902", QString(), QStringLiteral("P:CW-902:false"), QStringLiteral("-|false"), 0},
      // A desk pickup order sends nothing.
      {901, nullptr, QString(), QStringLiteral("P:CW-902:false"), QStringLiteral("-|false"), 0},
      {904, "IF-904", QStringLiteral("Comando PRONTO PARA RETIRADA realizado com sucesso!"),
       QStringLiteral("P:CW-902:false"), QStringLiteral("OK|true"), 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.venda);
    // Tests the pointer, not the text, so the row with "" does run the update.
    if (c.pedidoIfood)
      ExecutarSQLParametros(QStringLiteral("update venda set pedido_ifood = :p where ven_001 = :v"),
                            ArrayDeVariant(QString::fromLatin1(c.pedidoIfood), c.venda));
    auto f = abrirPainel();
    irPara(*f, f->rbRetirada, c.venda);
    // The question is asked in all rows, even where nothing is sent afterwards.
    dialogos->expectQuestion(QStringLiteral("Deseja confirmar que o pedido [%1] está PRONTO?").arg(c.venda)).answer(ui::Yes);
    if (!c.sucesso.isEmpty()) dialogos->expectMessage(QStringLiteral("Atenção"), c.sucesso);
    f->btRetiradaClick();
    EXPECT_EQ(eventos(), c.eventos);
    // The "-" makes a null retorno_despachar visible in the joined text; after the iFood row it
    // becomes "OK|true".
    EXPECT_EQ(linha(QStringLiteral("select coalesce(retorno_despachar, '-'), entregue_site from venda where ven_001 = 904")),
              c.venda904);
    EXPECT_EQ(servidor->pedidos().size(), c.pedidos);
    // The panel stays open.
    EXPECT_FALSE(f->Fechado());
  }
}

TEST_F(AcoesPainelTest, DeliverNeedsAFinalisedScheduledOrderAndBackToProductionAnOrderInTransit) {
  auto f = abrirPainel();
  irPara(*f, f->rbProducao, 901);
  // Order 901 was never finalised, so the refusal comes before the delivery question.
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Pedido não pode ser ENTREGUE sem FINALIZAR, verifique..."));
  f->btEntregarClick();
  // "Voltar Status Produção" on an order in production does nothing.
  f->VoltarStatusProducaoClick();
  // Answered No: nothing changes.
  irPara(*f, f->rbEntrega, 900);
  dialogos->expectQuestion(QStringLiteral("Deseja retornar ao status EM PROCESSO?")).answer(ui::No);
  f->VoltarStatusProducaoClick();
  // Courier 30 and status 6 are the values from SetUp, so a No leaves the row whole.
  EXPECT_EQ(linha(QStringLiteral("select id_entregador, sit_001 from venda where ven_001 = 900")), QStringLiteral("30|6"));
  irPara(*f, f->rbEncomendas, 903);
  dialogos->expectQuestion(QStringLiteral("Deseja marcar como ENTREGUE?")).answer(ui::No);
  f->btEntregarClick();
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 903")), 19);
  // The panel's timer has to be running again after a declined question too, not just after a
  // completed action.
  EXPECT_TRUE(f->Timer1->Enabled());

  // Another terminal got there first: the panel's row is old, the sale is left as that terminal left it.
  auto outro = database().connect();
  // The order is made current before the other connection writes. That leaves the panel with the
  // old row, so the refusal can come just from looking at the database when the action writes.
  irPara(*f, f->rbEncomendas, 903);
  outro->execScript(QStringLiteral("update venda set sit_001 = 2 where ven_001 = 903"));
  dialogos->expectQuestion(QStringLiteral("Deseja marcar como ENTREGUE?")).answer(ui::Yes);
  dialogos->expectMessage(QStringLiteral("Atenção"),
                          QStringLiteral("A venda 903 não está mais em aberto (já foi fechada ou cancelada)!"));
  // The question still appears and is answered Yes, because the panel's row looks valid; the
  // message follows from the sale's state in the database.
  f->btEntregarClick();
  irPara(*f, f->rbEntrega, 900);
  // The same race for the other action: the sale leaves the in-transit status behind the panel's
  // back, and so it must not be sent back to production.
  outro->execScript(QStringLiteral("update venda set sit_001 = 1 where ven_001 = 900"));
  dialogos->expectQuestion(QStringLiteral("Deseja retornar ao status EM PROCESSO?")).answer(ui::Yes);
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("A venda 900 não está mais em trânsito!"));
  f->VoltarStatusProducaoClick();
  EXPECT_EQ(linha(QStringLiteral("select sit_001, coalesce(flag_entregue, false) from venda where ven_001 = 903")),
            QStringLiteral("2|false"));
  // Status 1 and courier 30 both remain, so the refused action did not clear the courier on its
  // own either.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, id_entregador from venda where ven_001 = 900")), QStringLiteral("1|30"));
}

TEST_F(AcoesPainelTest, ChangeCustomerWritesTheConfirmedCustomerOnly) {
  ExecutaSQLTexto(QStringLiteral("insert into clientes (cli_001, emp_001, cli_002, sit_001) values (7, 1, 'PEDRO', 4)"));
  struct Caso {
    bool confirmou;
    int cliente;
    // The customer the sale has after the row. The rows run on the same sale, so the one that
    // writes 7 stands last; the first two must both leave customer 1.
    int esperado;
  } casos[] = {{false, 7, 1}, {true, 0, 1}, {true, 7, 7}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    // Plays the part of the form by setting the two properties the panel reads once it closes. The
    // result is 1 in all rows, so the dialog's return value alone cannot be what decides.
    aoExibir[QStringLiteral("TfrmAlterarCliente")] = [c](QDialog& d) {
      d.setProperty("ConfirmouAlteracao", c.confirmou);
      d.setProperty("FIdClienteSelecionado", c.cliente);
      return 1;
    };
    auto f = abrirPainel();
    irPara(*f, f->rbProducao, 901);
    abertos.clear();
    f->AlterarClienteClick();
    ASSERT_EQ(abertos.size(), 1u);
    // The form is told the name of the order's present customer. It is MARIA in each row because
    // the sale changes hands just after the last check of this kind.
    EXPECT_EQ(abertos[0].props.value(QStringLiteral("ClienteSelecionado")).toString(), QStringLiteral("MARIA"));
    EXPECT_EQ(inteiro(QStringLiteral("select cli_001 from venda where ven_001 = 901")), c.esperado);
    EXPECT_TRUE(f->Timer1->Enabled());
  }
}

TEST_F(AcoesPainelTest, KitchenReprintsProductionOrMarksItPrintedWhenDeclined) {
  struct Caso {
    const char* nome;
    bool perguntar;
    int resposta;
    // Order 901 has two items, yet a printed run yields one ticket for both.
    int tickets;
  } casos[] = {{"no question", false, 0, 1}, {"asked, yes", true, ui::Yes, 1}, {"asked, no", true, ui::No, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The preceding row leaves the items marked as printed, so they are put back to pending;
    // otherwise there would be nothing to print in the second row.
    conn().execScript(QStringLiteral("update vendaitem set ite_008 = 'N', ite_011 = 'N', quantidade_impressao = 0"
                                     " where ven_001 = 901"));
    impressoras->jobs.clear();
    // Saved before the panel is opened, so the setting holds by the time the key is pressed.
    GravarGeralBoolean(QStringLiteral("PERGUNTA_IMPRIMIR_PROD"), c.perguntar);
    auto f = abrirPainel();
    irPara(*f, f->rbProducao, 901);
    if (c.perguntar) dialogos->expectQuestion(QStringLiteral("Deseja imprimir as vias de PRODUÇÃO?")).answer(c.resposta);
    int k = Qt::Key_F9;
    // F9 goes through the form's key handler, so the key assignment is tested along with the
    // action.
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(impressoras->textos(QStringLiteral("COZINHA")).size(), c.tickets);
    // Printed or declined, nothing stays pending for the next production run.
    EXPECT_EQ(lista(QStringLiteral("select string_agg(ite_008 || ite_011, ',' order by ite_001) from vendaitem"
                                   " where ven_001 = 901")),
              QStringLiteral("SN,SN"));
  }
}

TEST_F(AcoesPainelTest, ChangeAndViewOpenTheEntryInTheirModes) {
  substituto(QStringLiteral("TfrmItensVenda"));
  struct Caso {
    const char* nome;
    int aba, venda;
    bool visualizar;   // F7 instead of F6
    QString recusa;    // empty: the entry opens
    // The entry can open for viewing although F6 was pressed: for the finalised scheduled order
    // 903 the change request turns into a view instead of a refusal.
    bool somenteVer;   // visualizar_somente of the entry
    bool despachadoEmOutro = false;  // another terminal dispatched it after the list was read
  } casos[] = {
      {"change", 0, 901, false, QString(), false},
      {"view", 0, 901, true, QString(), true},
      {"in transit", 2, 900, false, QStringLiteral("Não é permitida alteração de pedidos EM TRANSITO!"), false},
      {"in transit, viewed", 2, 900, true, QString(), true},
      {"finalised scheduled order: only viewed", 3, 903, false, QString(), true},
      {"ifood awaiting acceptance", 0, 904, false, QString(), false},
      {"dispatched meanwhile on another terminal", 0, 901, false,
       QStringLiteral("Não é permitida alteração de pedidos EM TRANSITO!"), false, true},
  };
  // Gives order 904 the state of an iFood order awaiting acceptance, with an id that the entry
  // must receive as FIdIfood.
  conn().execScript(QStringLiteral("update venda set confirmou_ifood = false, id_ifood_novo = '77' where ven_001 = 904"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    abertos.clear();
    auto f = abrirPainel();
    QRadioButton* abas[] = {f->rbProducao, f->rbRetirada, f->rbEntrega, f->rbEncomendas};
    irPara(*f, abas[c.aba], c.venda);
    // Runs after the list was read, on a connection of its own, so the panel still shows 901 in
    // production. The expected refusal shows that the status is looked up again before the entry
    // opens.
    if (c.despachadoEmOutro)
      database().connect()->exec(QStringLiteral("update venda set sit_001 = 6 where ven_001 = $1"), {QVariant(c.venda)});
    if (!c.recusa.isEmpty()) dialogos->expectMessage(QStringLiteral("Atenção"), c.recusa);
    int k = c.visualizar ? Qt::Key_F7 : Qt::Key_F6;
    f->FormKeyDown(k, Qt::NoModifier);
    // Puts 901 back in production, so a row added after this one finds the order as the table
    // assumes.
    if (c.despachadoEmOutro) conn().exec(QStringLiteral("update venda set sit_001 = 8 where ven_001 = $1"), {QVariant(c.venda)});
    if (!c.recusa.isEmpty()) {
      EXPECT_TRUE(abertos.empty());
      continue;
    }
    ASSERT_EQ(abertos.size(), 1u);
    const Aberto& a = abertos[0];
    // The first argument is the sale and the fourth says whether the entry is for viewing only;
    // order 901 with F6 gives {901, 1, "D", false, false}.
    EXPECT_EQ(a.args, (QVariantList{c.venda, 1, QStringLiteral("D"), c.somenteVer, false}));
    EXPECT_EQ(a.props.value(QStringLiteral("ClienteEndereco")).toInt(), 0);
    // ModoAlterar has to be the opposite of the view-only argument, or the entry would be told two
    // different things.
    EXPECT_EQ(a.props.value(QStringLiteral("ModoAlterar")).toBool(), !c.somenteVer);
    EXPECT_EQ(a.props.value(QStringLiteral("FPedidoIfood")).toBool(), c.venda == 904);
    EXPECT_EQ(a.props.value(QStringLiteral("FIdIfood")).toString(), c.venda == 904 ? QStringLiteral("77") : QString());
  }
}

TEST_F(AcoesPainelTest, OtherScreensOpenByClassName) {
  auto f = abrirPainel();
  f->btMesasClick();
  f->btVendaRapidaClick();
  EXPECT_EQ(classes(), (QStringList{QStringLiteral("TfrmMesa"), QStringLiteral("TfrmVendaBalcaoTouch")}));
  // F1 lists the company's active districts with their fees.
  abertos.clear();
  QStringList bairros;
  aoExibir[QStringLiteral("TfrmBuscaRegistro")] = [&bairros](QDialog& d) {
    auto& b = dynamic_cast<TfrmBuscaRegistro&>(d);
    for (b.qrBusca->First(); !b.qrBusca->Eof(); b.qrBusca->Next()) bairros << b.qrBusca->Fields(0).AsString();
    return 0;
  };
  // All districts are made active first and then 12 is set to another status, so the list must
  // come without it.
  conn().execScript(QStringLiteral("update bairro set sit_001 = 4; update bairro set sit_001 = 5 where bai_001 = 12;"));
  int k = Qt::Key_F1;
  f->FormKeyDown(k, Qt::NoModifier);
  ASSERT_EQ(classes(), QStringList{QStringLiteral("TfrmBuscaRegistro")});
  EXPECT_EQ(bairros, (QStringList{QStringLiteral("CENTRO"), QStringLiteral("PRAIA")}));
  // The detail area's icons: the slip and the kitchen tickets of the current order.
  irPara(*f, f->rbProducao, 901);
  // Dropped so that the printing order below holds just the two clicks: the slip first, then the
  // kitchen ticket.
  impressoras->jobs.clear();
  f->imgReimprimir->click();
  f->imgCozinha->click();
  EXPECT_EQ(impressoras->ordem(), (QStringList{QStringLiteral("DELIVERY"), QStringLiteral("COZINHA")}));
}

// Every timer an action stops runs again when the action fails half-way.
TEST_F(AcoesPainelTest, EveryStoppedTimerRunsAgainAfterAnInjectedError) {
  QStringList desligados, ligados;
  // A reference to the hooks of the main menu, which outlive this test. The two replaced below
  // capture local lists, so the saved copy must be put back before the test ends.
  GanchosMenu& g = frmmenu().ganchos();
  const GanchosMenu antes = g;
  g.DesativarTimer = [&](const QString& n) { desligados << n; };
  g.AtivarTimer = [&](const QString& n) { ligados << n; };
  struct Caso {
    const char* nome;
    const char* classe;  // the form whose showing fails
    // Says whether TmrPedidosIntegracao must be stopped and started once by the action; for the
    // other rows both lists have to stay empty.
    bool integracao;     // the main form's timer is stopped too
    std::function<void(TfrmControleDelivery&, ScriptedDialogs&)> acao;
  } casos[] = {
      {"Alterar", "TfrmItensVenda", true, [](auto& f, auto&) { f.btAlterarClick(); }},
      {"Visualizar", "TfrmItensVenda", true, [](auto& f, auto&) { f.btVisualizarClick(); }},
      {"+", "TfrmItensVenda", false,
       [](auto& f, ScriptedDialogs& d) {
         d.expectQuestion(QStringLiteral("Deseja criar o pedido sem o cliente?")).answer(ui::Yes);
         f.btNovoSemClienteClick();
       }},
      {"Alterar Cliente", "TfrmAlterarCliente", false, [](auto& f, auto&) { f.AlterarClienteClick(); }},
  };
  substituto(QStringLiteral("TfrmItensVenda"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    desligados.clear();
    ligados.clear();
    // The error is raised at the moment the form is shown, when the action has already stopped its
    // timers and would normally start them after the form closes.
    aoExibir[QString::fromLatin1(c.classe)] = [](QDialog&) -> int { throw std::runtime_error("falha injetada"); };
    auto f = abrirPainel();
    irPara(*f, f->rbProducao, 901);
    // Makes sure the timer was running beforehand, so that finding it on afterwards means
    // something.
    ASSERT_TRUE(f->Timer1->Enabled());
    // The error must reach the caller. An action that swallowed it and restarted the timer would
    // still fail here.
    EXPECT_THROW(c.acao(*f, *dialogos), std::runtime_error);
    EXPECT_TRUE(f->Timer1->Enabled());
    const QStringList esperado = c.integracao ? QStringList{QStringLiteral("TmrPedidosIntegracao")} : QStringList{};
    EXPECT_EQ(desligados, esperado);
    // Comparing the whole lists catches a timer that was started twice, or started without having
    // been stopped.
    EXPECT_EQ(ligados, esperado);
    aoExibir.erase(QString::fromLatin1(c.classe));
  }
  // "Voltar Status Produção" with the database failing under it.
  {
    desligados.clear();
    auto f = abrirPainel();
    irPara(*f, f->rbEntrega, 900);
    dialogos->expectQuestion(QStringLiteral("Deseja retornar ao status EM PROCESSO?")).answer(ui::Yes);
    // The trigger makes any update of a sale fail. It is created after the panel is loaded and the
    // order chosen, so the first update it meets is the one made by the action.
    conn().execScript(QStringLiteral(
        "create function falha_venda() returns trigger language plpgsql as $$ begin raise exception 'falha injetada'; end $$;"
        "create trigger falha_venda before update on venda for each row execute function falha_venda();"));
    // Any exception type will do, since this one comes from the database layer and not from the
    // injected handler used above.
    EXPECT_ANY_THROW(f->VoltarStatusProducaoClick());
    // Removed right after the call, as the trigger would make later updates of the sales table
    // fail as well.
    conn().execScript(QStringLiteral("drop trigger falha_venda on venda; drop function falha_venda();"));
    EXPECT_TRUE(f->Timer1->Enabled());
  }
  // Puts the original hooks back while desligados and ligados still exist.
  g = antes;
}

}  // namespace
}  // namespace kvtest
