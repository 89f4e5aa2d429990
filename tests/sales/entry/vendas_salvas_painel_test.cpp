// The held counter sales (taking one up on one terminal of two, the question,
// the empty list) and the order-call panel (its two lists over a day of
// sales, the call, the order box, the reset of the numbering and the restart
// of the panel program).
#include <gtest/gtest.h>

#include <QFile>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "VendaMesaFixture.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/TfrmPainelChamada.h"
#include "sales/entry/TfrmPesquisavendabalcao1.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/VendaRotinas.h"
#include "shell/util_apoio.h"

namespace {

// Reads the literal as UTF-8, so accented expected texts match whatever the platform's default
// encoding is.
QString u(const char* s) { return QString::fromUtf8(s); }
const QString kAtencao = QStringLiteral("Atenção");

// Each test starts from an empty sales table and adds its own rows, so the exact lists and status
// strings it compares depend on nothing else in the database.
class VendasSalvasTest : public kvtest::VendaMesaFixture {
 protected:
  void SetUp() override {
    VendaMesaFixture::SetUp();
    // Qt needs the application object before any widget is created, so this comes before a test
    // opens a form.
    kvtest::ensureQApplication();
    RegistrarFormulariosLancamentoVenda();
    conn().execScript(u("delete from venda;"));
  }
  // Inserts one sale through the base fixture, then sets the customer name with a separate update.
  // The total follows from the id: sale 101 gets 1010.
  void balcao(int id, int situacao, const QString& cliente = u("CONSUMIDOR"), int empresa = 1,
              const QString& tipo = u("B")) {
    venda({.id = id, .situacao = situacao, .empresa = empresa, .total = 10.0 * id, .ocupar = false, .tipo = tipo});
    ExecutarSQLParametros(u("update venda set nome_cliente = :N where ven_001 = :V"), ArrayDeVariant(cliente, id));
  }
  // Calls FormShow directly instead of running the dialog modally, so the test keeps control and
  // can press buttons itself. The caller owns the form.
  std::unique_ptr<TfrmPesquisavendabalcao1> abrir() {
    auto f = std::make_unique<TfrmPesquisavendabalcao1>();
    f->FormShow();
    return f;
  }
  // Puts every sale and its status in one string, such as "101:21,105:0". The order by inside the
  // aggregate keeps the text independent of the order the rows are stored in.
  QString situacoes() {
    return valor(u("select string_agg(ven_001 || ':' || sit_001, ',' order by ven_001) from venda"));
  }
};

TEST_F(VendasSalvasTest, TheListHoldsTheCompanysHeldCounterSalesAndOpensOnTheNewest) {
  // The ids go in as 101, 110, 105, so the expected order shows sorting by id, and "newest" means
  // the highest id (110), not the row inserted last.
  balcao(101, 21);
  balcao(110, 21);
  balcao(105, 21);
  balcao(106, 8);                               // open, not held
  balcao(107, 21, u("X"), 2);                   // another company's
  balcao(108, 21, u("X"), 1, u("D"));           // a held delivery sale
  auto f = abrir();
  QStringList ids;
  for (f->qrVendas->First(); !f->qrVendas->Eof(); f->qrVendas->Next())
    ids << f->qrVendas->FieldByName(u("ven_001")).AsString();
  EXPECT_EQ(ids, (QStringList{u("101"), u("105"), u("110")}));
  // The loop above left the cursor past the last row; loading the list again must put it back on
  // the newest sale.
  f->AbrirVendas();
  EXPECT_EQ(f->IdVendaSelecionada(), 110);
  EXPECT_EQ(f->property("IdVendaSelecionada").toInt(), 110);
  EXPECT_EQ(f->property("IdEmpresaSelecionada").toInt(), 1);
}

TEST_F(VendasSalvasTest, ConfirmingTakesTheCurrentSaleUpAndNoLeavesEverySaleHeld) {
  balcao(101, 21);
  balcao(105, 21);
  {
    auto f = abrir();
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("Deseja realmente retornar a essa venda?")).answer(ui::No);
    f->btConfirmaClick();
    // The form closes on No as well, so Fechado alone does not tell the outcome: Tag stays 0 here
    // and becomes 1 only when a sale was taken up.
    EXPECT_EQ(f->Tag, 0);
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(situacoes(), u("101:21,105:21"));
  }
  auto f = abrir();
  // Moves off 105, the row the list opens on, so the test proves that the current row is taken and
  // not simply the newest. Sale 101 goes from status 21 to 0.
  f->qrVendas->Locate(u("ven_001"), 101);
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("Deseja realmente retornar a essa venda?")).answer(ui::Yes);
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(f->IdVendaSelecionada(), 101);  // the caller reads the row after the dialog closed
  EXPECT_EQ(situacoes(), u("101:0,105:21"));
}

TEST_F(VendasSalvasTest, AnEmptyListSaysSoAndClosesWithoutAChoice) {
  // Status 8 is not a held sale, so the table has a row but the list is empty. Confirming then
  // gives the notice alone, without the question.
  balcao(106, 8);
  auto f = abrir();
  // The held-sales list keeps the grids' own empty text; the call panel's Part clears it.
  EXPECT_EQ(f->grdVendas->EmptyText, u("<Sem dados para exibir>"));
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("Não existe vendas a serem fechadas! "));
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 0);
  EXPECT_TRUE(f->Fechado());
  // Printing with no row does nothing.
  f->cxButton1Click();
}

// Both lists are opened before either one confirms, so both stand on 105 and the second works from
// a row that has become stale.
TEST_F(VendasSalvasTest, OfTwoTerminalsTakingOneSaleUpOnlyTheFirstGetsIt) {
  balcao(101, 21);
  balcao(105, 21);
  // Declared before the forms, so it is destroyed after them and a form never outlives this
  // connection.
  auto outra = database().connect();
  auto primeiro = abrir();
  frmmenu().setConexao(outra.get());
  std::unique_ptr<TfrmPesquisavendabalcao1> segundo;
  // If opening fails, the menu must get the fixture's connection back before the exception leaves,
  // because outra is destroyed as the stack unwinds and the menu would keep a dangling pointer.
  try {
    segundo = abrir();
  } catch (...) {
    frmmenu().setConexao(&conn());
    throw;
  }
  // Restored ahead of the ASSERT, which returns from the test at once when it fails.
  frmmenu().setConexao(&conn());
  ASSERT_EQ(segundo->IdVendaSelecionada(), 105);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("Deseja realmente retornar a essa venda?")).answer(ui::Yes);
    primeiro->btConfirmaClick();
  }
  EXPECT_EQ(primeiro->Tag, 1);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("Deseja realmente retornar a essa venda?")).answer(ui::Yes);
    // The Yes was given for 105, which the first terminal has already set to 0. The second form
    // must report that, reload and stay open; sale 101, now current, must not be taken on the
    // strength of that answer.
    d.expectMessage(kAtencao, u("Esta venda já foi retomada em outro terminal. A lista foi atualizada."));
    segundo->btConfirmaClick();
  }
  EXPECT_EQ(segundo->Tag, 0);
  EXPECT_FALSE(segundo->Fechado());
  EXPECT_EQ(segundo->IdVendaSelecionada(), 101);  // the list again, without the sale taken
  EXPECT_EQ(segundo->qrVendas->RecordCount(), 1);
  EXPECT_EQ(situacoes(), u("101:21,105:0"));
}

// ================================================================== the call panel

class PainelChamadaTest : public VendasSalvasTest {
 protected:
  void SetUp() override {
    VendasSalvasTest::SetUp();
    // With manual timers the panel reloads only when a test calls Disparar, so no list changes in
    // the middle of a check.
    app::setTimersManuais(true);
    // A value other than zero, so that a reset of the numbering can be seen.
    conn().execScript(u("update empresas set painel_numero_chamada = 7"));
    const QDateTime hoje = kAgora;
    const QDateTime ontem = kAgora.addDays(-1);
    // 20 hours before 21:30 is 01:30 on the same date, so this sale still belongs to today.
    pedido(201, 8, u("B"), hoje.addSecs(-3600 * 20), u("ANA"));          // today, early
    pedido(202, 1, u("B"), hoje, u("NAO IDENTIFICADO"), 0, false, 3);    // closed, with a call number
    pedido(203, 8, u("B"), ontem, u("ONTEM"));                           // yesterday
    pedido(204, 21, u("B"), hoje, u("SALVA"));                           // held
    pedido(205, 2, u("B"), hoje, u("CANCELADA"));                        // cancelled
    pedido(206, 8, u("D"), hoje, u("RETIRA"), 0, true);                  // pickup delivery
    pedido(207, 8, u("D"), hoje, u("ENTREGA"));                          // delivered to the door
    pedido(208, 1, u("B"), hoje, u("CHAMADO"), 0, false, 0, true);       // called
    pedido(209, 8, u("B"), hoje, u("OUTRA"), 2);                         // another company's
    pedido(210, 8, u("B"), ontem, u("ONTEM CHAMADO"), 0, false, 0, true);
    // Later than the test clock but on the same date: the list goes by the calendar day and does
    // not stop at the current time.
    pedido(211, 8, u("B"), QDateTime(kAgora.date(), QTime(23, 59, 59)), u("NOITE"));
  }
  void TearDown() override {
    // The switch is global to the process, so it is put back for the tests that run afterwards.
    app::setTimersManuais(false);
    VendasSalvasTest::TearDown();
  }
  // An empresa of 0 stands for company 1. A numero of 0 means no call number, and the panel then
  // shows the sale id. The chamado value goes into both call flags.
  void pedido(int id, int situacao, const QString& tipo, const QDateTime& quando, const QString& cliente,
              int empresa = 0, bool retirada = false, int numero = 0, bool chamado = false) {
    venda({.id = id, .situacao = situacao, .empresa = empresa ? empresa : 1, .abertura = quando, .ocupar = false,
           .tipo = tipo});
    // The name :C occurs twice but takes one value, so five values are passed, in the order in
    // which the names first appear.
    ExecutarSQLParametros(u("update venda set nome_cliente = :N, retirada_balcao = :R, painel_numero_chamada = :P,"
                            " painel_pedido_chamado = :C, painel_chamar = :C where ven_001 = :V"),
                          ArrayDeVariant(cliente, retirada, numero, chamado, id));
  }
  std::unique_ptr<TfrmPainelChamada> painel() {
    auto f = std::make_unique<TfrmPainelChamada>();
    f->FormShow();
    return f;
  }
  // Writes each row as number:name:status, so sale 202 reads "3::PENDENTE". It leaves the cursor
  // past the end; a test that needs a current row must locate it again.
  static QString lista(TfrmPainelChamada& f) {
    QStringList r;
    db::Query& q = *f.qrPedidos;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName(u("IdPedido")).AsString() + u(":") + q.FieldByName(u("Nome_Cliente")).AsString() + u(":") +
               q.FieldByName(u("Status")).AsString();
    return r.join(u(","));
  }
};

TEST_F(PainelChamadaTest, ThePendingAndCalledListsHoldOnlyTodaysCounterAndPickupOrders) {
  auto f = painel();
  EXPECT_TRUE(f->grdPedidos->EmptyText.isEmpty());
  EXPECT_TRUE(f->Timer1->Enabled());
  EXPECT_EQ(f->Timer1->Interval(), 10000);
  // Newest first; the call number where the sale has one; no name for the unidentified customer.
  EXPECT_EQ(lista(*f), u("211:NOITE:PENDENTE,206:RETIRA:PENDENTE,3::PENDENTE,201:ANA:PENDENTE"));
  // Changing the index is enough to reload the list. Sale 210 was called too, but yesterday, so
  // only 208 appears.
  f->CbbFiltro->setCurrentIndex(1);
  EXPECT_EQ(lista(*f), u("208:CHAMADO:CHAMADO"));
}

TEST_F(PainelChamadaTest, ACallFlagsTheOrderWithTheTimeAndMovesItToTheCalledList) {
  auto f = painel();
  f->qrPedidos->Locate(u("ven_001"), 206);
  // Filled in beforehand so that the check for an empty box after the call means something.
  f->edtPedido->setText(u("206"));
  // Moves the clock from 21:30:00 to 21:31:30, so the stored call time cannot be confused with the
  // opening time of the sale.
  app::setClock([] { return kAgora.addSecs(90); });
  int tecla = Qt::Key_F6;
  f->FormKeyDown(tecla, {});
  EXPECT_EQ(linha(u("select painel_chamar, painel_pedido_chamado,"
                    " to_char(data_chamada_painel, 'YYYY-MM-DD HH24:MI:SS') from venda where ven_001 = 206")),
            u("true|true|2026-05-10 21:31:30"));
  EXPECT_EQ(f->edtPedido->text(), QString());
  EXPECT_TRUE(f->Timer1->Enabled());  // paused during the call only
  EXPECT_EQ(lista(*f), u("211:NOITE:PENDENTE,3::PENDENTE,201:ANA:PENDENTE"));
  f->CbbFiltro->setCurrentIndex(1);
  EXPECT_EQ(lista(*f), u("208:CHAMADO:CHAMADO,206:RETIRA:CHAMADO"));
  // The other sales kept their flags.
  EXPECT_EQ(valor(u("select count(*) from venda where painel_chamar")), u("3"));
}

TEST_F(PainelChamadaTest, TheOrderBoxFindsBySaleIdWhileTheListShowsTheCallNumber) {
  auto f = painel();
  f->edtPedido->setText(u("202"));
  int tecla = Qt::Key_Return;
  f->edtPedidoKeyDown(tecla);
  // The handler takes the key by reference and sets it to 0 to mark it as used.
  EXPECT_EQ(tecla, 0);
  EXPECT_EQ(f->qrPedidos->FieldByName(u("ven_001")).AsInteger(), 202);
  EXPECT_EQ(f->qrPedidos->FieldByName(u("IdPedido")).AsInteger(), 3);
  // The call number itself is not a sale id here.
  f->edtPedido->setText(u("3"));
  tecla = Qt::Key_Return;
  f->edtPedidoKeyDown(tecla);
  EXPECT_NE(f->qrPedidos->FieldByName(u("ven_001")).AsInteger(), 3);
  // An empty list: a call does nothing.
  conn().execScript(u("delete from venda"));
  // The rows already loaded would survive the delete, so the timer is fired to run the query
  // again.
  f->Timer1->Disparar();
  EXPECT_TRUE(f->qrPedidos->IsEmpty());
  f->cxButton1Click();
  EXPECT_TRUE(f->Timer1->Enabled());
}

TEST_F(PainelChamadaTest, TheTimerReloadsTheListAndAMidnightEmptiesIt) {
  auto f = painel();
  // Inserted while the panel is open; it shows up only after the timer fires.
  pedido(212, 8, u("B"), kAgora, u("NOVO"));
  EXPECT_TRUE(f->Timer1->Disparar());
  EXPECT_TRUE(lista(*f).startsWith(u("212:NOVO:PENDENTE,")));
  EXPECT_TRUE(f->Timer1->Enabled());
  // Five seconds past midnight every sale belongs to the day before, even 211, opened six seconds
  // earlier.
  app::setClock([] { return QDateTime(kAgora.date().addDays(1), QTime(0, 0, 5)); });
  f->Timer1->Disparar();
  EXPECT_EQ(lista(*f), QString());
}

TEST_F(PainelChamadaTest, F7ResetsTheNumberingOfEveryCompanyOnlyWithTheSettingAndAYes) {
  conn().execScript(u("update empresas set painel_numero_chamada = 7"));
  {
    auto f = painel();  // setting off: hidden, and F7 does nothing
    // isVisibleTo asks whether the button would show if the form did, so the check needs no window
    // on screen.
    EXPECT_FALSE(f->btZerarNumero->isVisibleTo(f.get()));
    ScriptedDialogs d;  // no question
    int tecla = Qt::Key_F7;
    f->FormKeyDown(tecla, {});
    EXPECT_EQ(valor(u("select min(painel_numero_chamada) from empresas")), u("7"));
  }
  // Written after the first form is gone; the form opened next picks the setting up.
  GravarGeralBoolean(u("PAINEL_ZERAR_DIA"), true);
  auto f = painel();
  EXPECT_TRUE(f->btZerarNumero->isVisibleTo(f.get()));
  {
    ScriptedDialogs d;
    d.expectMessage(u("ZandriFood - Pergunta"), u("Deseja zerar a numeração de chamada do Pedido?")).answer(ui::No);
    int tecla = Qt::Key_F7;
    f->FormKeyDown(tecla, {});
    // The minimum still being 7 shows that no company was reset; after the Yes, a maximum of 0
    // shows that none was left out.
    EXPECT_EQ(valor(u("select min(painel_numero_chamada) from empresas")), u("7"));
  }
  ScriptedDialogs d;
  d.expectMessage(u("ZandriFood - Pergunta"), u("Deseja zerar a numeração de chamada do Pedido?")).answer(ui::Yes);
  d.expectMessage(kAtencao, u("Numeração zerada com sucesso!"));
  int tecla = Qt::Key_F7;
  f->FormKeyDown(tecla, {});
  EXPECT_EQ(valor(u("select max(painel_numero_chamada) from empresas")), u("0"));
  // Counting resumes from the stored 0, so the next call number is 1.
  EXPECT_EQ(AvancarNumeroChamadaPainel(), 1);
}

TEST_F(PainelChamadaTest, ThePanelButtonRestartsTheProgramThroughTheHookAndF5OnlyReloads) {
  kvtest::SistemaFalso sistema;
  // Registers a fake running process, number 40, under the same resolved path that the panel is
  // expected to end and start.
  sistema.processo(40, app::resolve(u("zandripainel")));
  auto f = painel();
  {
    int tecla = Qt::Key_F5;  // the key reloads only
    f->FormKeyDown(tecla, {});
    EXPECT_TRUE(sistema.encerrados.isEmpty());
    EXPECT_TRUE(sistema.iniciados.isEmpty());
  }
  // The file is missing: the running one is ended, nothing is started.
  f->btnEntrarClick();
  EXPECT_EQ(sistema.encerrados, QList<qint64>{40});
  EXPECT_TRUE(sistema.iniciados.isEmpty());
  // An empty file is enough: the form only needs the program to exist, and the fake system records
  // the start instead of running it.
  QFile arquivo(app::resolve(u("zandripainel")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.close();
  f->btnEntrarClick();
  // An ASSERT, because the next line reads the first element and must not run on an empty list.
  ASSERT_EQ(sistema.iniciados.size(), 1);
  EXPECT_EQ(sistema.iniciados[0].programa, app::resolve(u("zandripainel")));
}

TEST_F(PainelChamadaTest, BothFormsAreRegisteredByClassName) {
  for (const char* classe : {"TfrmPainelChamada", "TfrmPesquisavendabalcao1"}) {
    // Builds each form from its name alone, through the registration done in SetUp. The class name
    // then comes from the meta-object, which would give the base class's name if the form lacked
    // its own Q_OBJECT.
    auto f = CriarFormulario(QString::fromLatin1(classe), nullptr);
    ASSERT_TRUE(f) << classe;
    EXPECT_EQ(QString::fromLatin1(f->metaObject()->className()), QString::fromLatin1(classe));
  }
}

}  // namespace
