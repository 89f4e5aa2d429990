// The courier dialog against the real server and capture printers: a
// dispatch of several ticked orders (one courier, state and time, one slip
// run, command rows only for web-channel orders with an id, the upload marks,
// the print choice kept), a dispatch refused for no courier or an order closed
// meanwhile, an injected failure that rolls every order back, the courier
// search, and "Pronto Retirada" against a local iFood stand-in.
#include "ServidorHttpLocal.h"
#include "common/ClienteIFood.h"
#include "common/IFoodConfig.h"
#include "delivery/DespachoDelivery.h"
#include "delivery/TfrmControleDeliverySelecaoEntregador.h"
#include "finalizacao_apoio.h"
#include "platform/security/Segredos.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {
namespace {

// Comparisons go through std::string so that a failed expectation prints readable text.
std::string s(const QString& t) { return t.toStdString(); }

// The four orders start alike, in state 8 and without a courier, and differ in channel and channel
// id. That pair decides which of them gets a command row: 802 has channel 2 and an id, 803 has the
// channel but no id, and 804 belongs to channel 1.
class DespachoDeliveryTest : public FinalizacaoDeliveryFixture {
 protected:
  void SetUp() override {
    FinalizacaoDeliveryFixture::SetUp();
    pedido({.id = 801, .sit = 8, .entregador = 0});
    pedido({.id = 802, .sit = 8, .entregador = 0, .canal = 2, .pedido_ifood = "CW-802"});
    pedido({.id = 803, .sit = 8, .entregador = 0, .canal = 2});  // web channel without its id
    pedido({.id = 804, .sit = 8, .entregador = 0, .canal = 1, .pedido_ifood = "IF-804"});
  }
  // Opens the dialog without showing it: the tests call FormShow and the click handlers
  // themselves. FCanal has to be set before FormShow, as a caller of the dialog would do, and the
  // sales go in as one comma-separated text.
  std::unique_ptr<TfrmControleDeliverySelecaoEntregador> abrir(const QString& lista, int canal = 0) {
    auto f = std::make_unique<TfrmControleDeliverySelecaoEntregador>(nullptr, lista);
    f->FCanal = canal;
    f->FormShow();
    return f;
  }
  // The current courier row on the given one.
  static void escolher(TfrmControleDeliverySelecaoEntregador& f, int entregador) {
    // The return inside the loop leaves the dataset standing on the wanted courier, which is the
    // row the confirm then takes. If the loop runs out, the cursor is at the end and the test is
    // marked as failed but goes on.
    auto& q = *f.qrEntregador;
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName(QStringLiteral("id_usuario")).AsInteger() == entregador) return;
    ADD_FAILURE() << "courier " << entregador << " not listed";
  }
  static QStringList nomes(TfrmControleDeliverySelecaoEntregador& f) {
    QStringList r;
    auto& q = *f.qrEntregador;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("nome")).AsString();
    return r;
  }
  // Gives one entry per sale in the table: number, state, courier, whether a departure time is
  // set, motoboy_app_saiu, retorno_despachar and status_integracao. The coalesce calls matter
  // because joining a null with || gives null and string_agg skips nulls, so an order would vanish
  // from the text instead of showing an empty field.
  QString despachos() {
    return lista(QStringLiteral(
        "select string_agg(ven_001 || ':' || sit_001 || ':' || coalesce(id_entregador, 0) || ':' || "
        "(data_saida is not null) || ':' || coalesce(motoboy_app_saiu, false) || ':' || "
        "coalesce(retorno_despachar, '-') || ':' || status_integracao, ' ' order by ven_001) from venda"));
  }
};

// 804 is left out of the list on purpose: its entry must still read as it did before the dispatch,
// state 8 with courier 0.
TEST_F(DespachoDeliveryTest, SeveralOrdersLeaveWithOneCourierAtOneTimeAndOneSlipRun) {
  auto f = abrir(QStringLiteral("801,802,803"));
  EXPECT_TRUE(f->ckImprimir->isChecked());  // the remembered choice
  escolher(*f, 31);
  f->btConfirmarClick();
  EXPECT_EQ(f->FTag, 1);
  EXPECT_TRUE(f->Fechado());
  // The web order with its id got the empty notice and its command row; the
  // one without an id kept its notice; the iFood order was not listed.
  EXPECT_EQ(s(despachos()), s(QStringLiteral("801:6:31:true:true:ANTES:0 802:6:31:true:true::0 "
                                             "803:6:31:true:true:ANTES:0 804:8:0:false:false:ANTES:1")));
  // count(distinct) ignores nulls, so this line proves one shared time only together with the
  // three "true" flags checked above.
  EXPECT_EQ(valor(QStringLiteral("select count(distinct data_saida) from venda where ven_001 between 801 and 803")),
            QStringLiteral("1"));
  EXPECT_EQ(s(eventos()), "P:CW-802:false");
  // One slip per listed sale, in list order, with the courier's name.
  const QStringList slips = impressoras->textos(QStringLiteral("DELIVERY"));
  ASSERT_EQ(slips.size(), 3);
  // The courier is stored as JOÃO, and the slip is expected to carry the name without its accent.
  for (const QString& t : slips) EXPECT_TRUE(t.contains(QStringLiteral("Entregador: JOAO"))) << s(t);
  EXPECT_TRUE(LerImprimirDespacho());
}

// The first dialog is destroyed at the end of the inner block, so the second one can know the
// unticked choice only from where the confirm stored it.
TEST_F(DespachoDeliveryTest, WithoutThePrintTickNothingPrintsAndTheNextDialogStartsUnticked) {
  {
    auto f = abrir(QStringLiteral("801"));
    f->ckImprimir->setChecked(false);
    escolher(*f, 30);
    f->btConfirmarClick();
    EXPECT_EQ(f->FTag, 1);
  }
  EXPECT_TRUE(impressoras->textos(QStringLiteral("DELIVERY")).isEmpty());
  EXPECT_FALSE(abrir(QStringLiteral("802"))->ckImprimir->isChecked());
}

// One unfit order among three is enough to refuse the whole dispatch: 801 could leave in each
// case, yet it must stay untouched too.
TEST_F(DespachoDeliveryTest, RefusalsWriteNothing) {
  struct Caso {
    const char* nome;
    // preparo and desfaz are a pair: the cases run one after another on the same rows, so what one
    // case changes has to be put back before the next. Null means there is nothing to run.
    const char* preparo;
    const char* desfaz;
    const char* pesquisa;  // typed in the search box
    const char* mensagem;
  };
  const Caso casos[] = {
      {"no courier listed", nullptr, nullptr, "NINGUEM", "Não foi selecionado o entregador!"},
      {"an order closed on another terminal meanwhile", "update venda set sit_001 = 1 where ven_001 = 802",
       "update venda set sit_001 = 8 where ven_001 = 802", "",
       "A(s) venda(s) 802 não está(ão) mais em aberto (já foram fechadas ou canceladas em outro terminal). Nenhum "
       "pedido foi despachado."},
      {"an order of another company", "update venda set emp_001 = 2 where ven_001 = 803",
       "update venda set emp_001 = 1 where ven_001 = 803", "",
       "A(s) venda(s) 803 não está(ão) mais em aberto (já foram fechadas ou canceladas em outro terminal). Nenhum "
       "pedido foi despachado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.preparo) conn().execScript(QString::fromUtf8(c.preparo));
    // Taken after the preparation, so that the comparison below sees only what the dialog itself
    // wrote.
    const QString antes = retrato();
    {
      auto f = abrir(QStringLiteral("801,802,803"));
      // Setting the text filters the courier list. NINGUEM matches nobody and leaves no current
      // row; an empty text keeps the full list, and the row it stands on counts as the choice, so
      // those cases get past the courier check and reach the check of the orders.
      f->edPesquisa->setText(QString::fromUtf8(c.pesquisa));
      dialogos->expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
      f->btConfirmarClick();
      EXPECT_EQ(f->FTag, 0);
      EXPECT_FALSE(f->Fechado());
    }
    EXPECT_EQ(s(retrato()), s(antes));
    EXPECT_TRUE(impressoras->textos(QStringLiteral("DELIVERY")).isEmpty());
    if (c.desfaz) conn().execScript(QString::fromUtf8(c.desfaz));
  }
}

// The order of the list matters: 801 has no channel id and needs no command row, so its writes go
// through before 802 reaches the failing insert. Without one transaction around both, 801 would
// stay dispatched.
TEST_F(DespachoDeliveryTest, AFailureOnTheWayLeavesNoOrderHalfDispatched) {
  // The command row of the second order fails after the first order's writes.
  conn().execScript(QStringLiteral(
      "create function pg_temp.falha_evento() returns trigger language plpgsql as $$"
      " begin raise exception 'disco cheio'; end $$;"
      "create trigger falha_evento before insert on eventos_comandaweb"
      " for each row execute function pg_temp.falha_evento();"));
  const QString antes = retrato();
  auto f = abrir(QStringLiteral("801,802"));
  escolher(*f, 30);
  // The database error leaves the click handler as an exception, before FTag is set and before a
  // slip is printed.
  EXPECT_ANY_THROW(f->btConfirmarClick());
  EXPECT_EQ(f->FTag, 0);
  EXPECT_EQ(s(retrato()), s(antes));
  EXPECT_TRUE(impressoras->textos(QStringLiteral("DELIVERY")).isEmpty());
  // The trigger sits on the real table, so it has to be removed by hand; while it exists, an
  // insert into eventos_comandaweb raises.
  conn().execScript(QStringLiteral("drop trigger falha_evento on eventos_comandaweb"));
}

// The text may match anywhere in the name: "osé" finds JOSÉ, and "jo" finds both names that start
// with JO. The entry with a quote must list nobody, which shows that the typed text is compared as
// a value and does not become part of the SQL.
TEST_F(DespachoDeliveryTest, TheSearchComparesTheTypedTextAndTheNamesUpperCasedWithoutAccents) {
  struct Caso {
    const char* texto;
    QStringList nomes;
  };
  // In the server's order of the names.
  const Caso casos[] = {
      {"", {QStringLiteral("CARLOS"), QStringLiteral("JOSÉ"), QStringLiteral("JOÃO")}},  // active couriers only
      {"JO", {QStringLiteral("JOSÉ"), QStringLiteral("JOÃO")}},
      {"JOAO", {QStringLiteral("JOÃO")}},
      {"jo", {QStringLiteral("JOSÉ"), QStringLiteral("JOÃO")}},
      {"joão", {QStringLiteral("JOÃO")}},
      {"osé", {QStringLiteral("JOSÉ")}},
      {"' or 1=1 --", {}},
  };
  auto f = abrir(QStringLiteral("801"));
  for (const Caso& c : casos) {
    // One dialog serves all the cases; changing the text is enough to renew the list, with no
    // further call.
    f->edPesquisa->setText(QString::fromUtf8(c.texto));
    EXPECT_EQ(nomes(*f), c.nomes) << c.texto;
  }
}

// The factory returns a general form pointer, so the cast proves which class was built, and
// id_venda proves that the argument list reached its constructor.
TEST_F(DespachoDeliveryTest, TheDialogIsReachedByClassName) {
  auto f = CriarFormulario(QStringLiteral("TfrmControleDeliverySelecaoEntregador"), nullptr,
                           {QStringLiteral("801,803")});
  auto* d = dynamic_cast<TfrmControleDeliverySelecaoEntregador*>(f.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(IdsVendasDaLista(d->id_venda), (QVector<int>{801, 803}));
}

TEST(IdsVendasDaListaTest, KeepsWholeNumbersAboveZeroOnceInOrder) {
  // Traced: " 5" is accepted despite its blank, "abc" and the empty entry are no numbers, 0 and -3
  // are not above zero, the second 12 is a repeat and 7.5 is not whole. That leaves 12, 5 and 9 in
  // the order typed.
  EXPECT_EQ(IdsVendasDaLista(QStringLiteral("12, 5,abc,,0,-3,12,7.5,9")), (QVector<int>{12, 5, 9}));
  EXPECT_TRUE(IdsVendasDaLista(QString()).isEmpty());
}

// ---------------------------------------------------------------- ready for pickup

class ProntoRetiradaTest : public DespachoDeliveryTest {
 protected:
  // Points the iFood address at the local server and stores a token that is valid until tomorrow.
  // With a current token no renewal request is made, so the requests counted in the tests are the
  // pickup commands alone.
  void SetUp() override {
    DespachoDeliveryTest::SetUp();
    GravarCredencialIFood(false, {servidor.endereco() + QStringLiteral("/ifood"),
                                  QStringLiteral("c1d2e3f4-0000-1111-2222-333344445555"), QStringLiteral("segredo")});
    ExecutarSQLParametros(QStringLiteral("update empresas set ifood_ativo = true, ifood_versao = 'merchant',"
                                         " ifood_merchantid = 'loja-42', ifood_token = :T, ifood_validade = :V"),
                          ArrayDeVariant(seg::GuardarSegredo(QStringLiteral("token-valido")), agora.addDays(1)));
  }
  ServidorHttpLocal servidor;
};

TEST_F(ProntoRetiradaTest, WritesTheSaleOnlyWhenIFoodTookTheCommand) {
  struct Caso {
    int status;
    const char* venda;  // retorno_despachar, entregue_site afterwards
  };
  // Both 200 and 202 count as taken; for 400 and 500 the sale must keep the values it was reset
  // to.
  const Caso casos[] = {{200, "OK|true"}, {202, "OK|true"}, {400, "ANTES|false"}, {500, "ANTES|false"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.status);
    // An accepted case writes OK and true, so the columns are reset before each case; otherwise a
    // later refusal would seem to have written them.
    conn().execScript(QStringLiteral("update venda set retorno_despachar = 'ANTES', entregue_site = false"));
    servidor.rota("POST", "/ifood/order/v1.0/orders/IF-804/readyToPickup", c.status, "");
    auto f = abrir(QStringLiteral("804"), 1);
    // isVisibleTo is asked instead of isVisible because the form itself is never shown.
    EXPECT_TRUE(f->btProntoRetirada->isVisibleTo(f.get()));
    if (c.status < 300)
      dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Comando PRONTO PARA RETIRADA realizado com sucesso!"));
    f->btProntoRetiradaClick();
    EXPECT_EQ(f->Fechado(), c.status < 300);
    EXPECT_EQ(s(linha(QStringLiteral("select retorno_despachar, entregue_site from venda where ven_001 = 804"))),
              c.venda);
    // Neither the courier nor the state changed.
    EXPECT_EQ(s(linha(QStringLiteral("select sit_001, coalesce(id_entregador, 0) from venda where ven_001 = 804"))),
              "8|0");
  }
  // One request for each of the four cases, which also shows that a 400 or a 500 is not tried
  // again.
  EXPECT_EQ(servidor.pedidos().size(), 4u);
}

// The route would answer 200, so an empty request list means that the dialog stopped by itself
// before sending.
TEST_F(ProntoRetiradaTest, AnOrderWithoutChannelIdSendsNothing) {
  servidor.rota("POST", "/ifood/order/v1.0/orders/IF-804/readyToPickup", 200, "");
  auto f = abrir(QStringLiteral("801"), 0);
  f->btProntoRetiradaClick();
  EXPECT_FALSE(f->Fechado());
  EXPECT_TRUE(servidor.pedidos().empty());
}

}  // namespace
}  // namespace kvtest
