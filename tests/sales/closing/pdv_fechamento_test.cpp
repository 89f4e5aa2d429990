// The checkout closing form on the closing ground of FechamentoFixture: sale
// 700 (running number 31, items 40 + 30 + 20 = 90) made a checkout sale of
// seller JOAO (5 % commission), the payment lines driven as the cashier does,
// the fiscal back-end a double that every closing must call.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "FechamentoFixture.h"
#include "fiscal/emission/forms/TfrmReimpressaoCupom.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "platform/text/Format.h"
#include "printing/impressoras_teste.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/closing/TfrmPDVFechamento.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

// The literals hold accented Portuguese, so they are decoded as UTF-8 explicitly and compare equal
// to what the form shows and the database returns.
QString u(const char* s) { return QString::fromUtf8(s); }
const QString kAtencao = QStringLiteral("Atenção");

// Methods added for the checkout: a second cash method and the return credit.
enum FormaPDV { kDinheiro2 = 9, kSaldoDevolucao = 8 };

// Each test follows the same path: prepare rows, open the form on sale 700, fill the payment
// lines, queue an answer in nfce->respostas, confirm, then read the tables. Tag tells how it
// ended: 1 for a sale closed, 0 for one still open.
class PdvFechamentoTest : public FechamentoTest {
 protected:
  // The base set-up runs first because the script below mostly updates rows it relies on being
  // there. Settings and the form registration follow, so a test that needs something else changes
  // it before it opens the form.
  void SetUp() override {
    FechamentoTest::SetUp();
    // Method 8 is the one flagged b_devolucao and method 9 shares sfi_codigo 1 with no account of
    // its own. Payables and quotes are emptied so that tests can insert them under fixed ids and
    // compare the whole table.
    conn().execScript(
        u("update venda set ven_024 = 'P', sit_001 = 0, ven_025 = null, nome_cliente = null, id_vendedor = 2 "
          "  where ven_001 = 700;"
          "update mesa set id_venda = null;"
          "update usuarios set perc_comissao_vendedor = 5 where usu_001 = 2;"
          "update empresas set b_pdv_coletivo = true, b_permite_troco_todas_formas = false, conta_devolucao = 30;"
          "update clientes set saldo_devolucao = 0;"
          "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, b_devolucao, id_conta, sit_001,"
          "  invisivel) values (8, 1, 'SALDO DEVOLUCAO', 10, false, true, null, 4, false),"
          "  (9, 1, 'DINHEIRO GAVETA 2', 1, false, false, null, 4, false);"
          "delete from cpagar; delete from orcamento;"));
    Projeto.sEmpFantasia = u("KESTROVA BURGER");
    // A complete NFC-e set-up: the form says nothing of it on show.
    ExecutarSQLParametros(conn(),
                          u("update empresas set nfce_arquivopfx = 'empresa.pfx', nfce_idtoken = '1', "
                            "nfce_token = :CSC, serie_nfce = 1 where emp_001 = 1"),
                          QVariant(seg::GuardarSegredo(u("0123456789ABCDEF0123456789ABCDEF"))));
    GravarConfiguracaoTexto(u("CBNFCEUF"), u("SP"));
    // Some tests create the form by its class name through CriarFormulario, which depends on this
    // registration.
    RegistrarFormulariosFechamento();
    // The double receives the function that installs an NFC-e authoriser, so from here on a
    // closing reaches the double and its scripted answers.
    nfce = std::make_unique<NFCeTeste>(&DefinirAutorizadorNFCe);
    // No receipt unless a test asks: with one copy the fiscal document is the receipt.
    GravarOpcaoImprimir(QStringLiteral("PDV"), false);
  }
  // The double goes before the base is torn down. The checkout-screen callback is cleared because
  // it is set through a free function and would otherwise still be there for the next test.
  void TearDown() override {
    nfce.reset();
    DefinirVendaTelaPDV({});
    FechamentoTest::TearDown();
  }

  // Runs FormShow by hand because the window is never really shown, and the tests need the state
  // it prepares. The two optional arguments are the checkout's return flag and return amount; by
  // default there is no return.
  std::unique_ptr<TfrmPDVFechamento> abrir(bool devolucao = false, double valor = 0.0) {
    auto f = std::make_unique<TfrmPDVFechamento>(nullptr, 700, devolucao, valor);
    f->FormShow();
    return f;
  }
  // Every table a checkout closing touches.
  QString retratoPDV() {
    // Adds payables and quotes to the fixture's own snapshot. Whole rows are cast to text and
    // sorted, so a change in any column shows up while the physical row order does not matter. Two
    // equal snapshots mean that nothing in these tables was left changed.
    return retrato() + u("\ncpagar:\n") +
           texto(u("select string_agg(t::text, E'\\n' order by t::text) from cpagar t")) + u("\norcamento:\n") +
           texto(u("select string_agg(t::text, E'\\n' order by t::text) from orcamento t"));
  }
  std::function<bool(const PedidoNFCe&, int&, QString&)> autoriza() { return autorizaNFCe(); }

  // Holds the scripted answers (respostas) and the log of requests received (pedidos). It is a
  // pointer so that TearDown can destroy it at a chosen moment, ahead of the base class.
  std::unique_ptr<NFCeTeste> nfce;
};

// ----------------------------------------------------------------- two terminals

TEST_F(PdvFechamentoTest, AnItemAnotherTerminalChangesWhileTheClosingIsOpenRefusesIt) {
  auto f = abrir();
  // 90 is exactly the total the form loaded, so the payment balances and the only possible reason
  // for the refusal is the change made next.
  PagarLinhaPDV(*f, 1, kDinheiro, 90);
  // Another terminal raises the quantity of the last item and the sale's total.
  auto outra = database().connect();
  // The last item goes from 20 to 40, so the total becomes 40 + 30 + 40 = 110. A separate
  // connection makes the change arrive as another terminal's would.
  outra->execScript(u("update vendaitem set ite_002 = 4, ite_005 = 40 where ven_001 = 700 and ite_001 = 3;"
                      "select fn_calcula_total_venda(700, 1);"));
  // Taken after the other terminal's change, so the comparison below covers only what the refused
  // closing might have written.
  const QString antes = retratoPDV();
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("A venda 31 foi alterada em outro terminal depois que o fechamento foi aberto (itens, "
                                "total, desconto ou taxa de serviço). Nada foi gravado: feche esta tela e abra o "
                                "fechamento novamente para conferir os valores."));
    f->btConfirmarClick();
  }
  EXPECT_NE(f->Tag, 1);
  EXPECT_TRUE(nfce->pedidos.empty()) << "no document for a sale it would not have paid";
  EXPECT_EQ(retratoPDV(), antes);
  // Opened again, the closing pays the sale as it is now.
  nfce->respostas = {autoriza()};
  // A new form is needed because the first one still holds the 90 it loaded. The new one reads
  // 110, and paying that closes the sale.
  auto g = abrir();
  PagarLinhaPDV(*g, 1, kDinheiro, 110);
  {
    ScriptedDialogs d;
    g->btConfirmarClick();
  }
  EXPECT_EQ(g->Tag, 1);
  // Compares the total in the closing header with the sum of its lines. Neither query filters by
  // sale, which works because this is the only closing in the tables.
  EXPECT_EQ(texto(u("select enc_003 || ':' || (select sum(ite_003) from encerravendaitem) from encerravenda")),
            u("110:110"));
}

// ----------------------------------------------------------------- creation

struct CasoCriacao {
  // SQL run before the form is created; it puts the database in the state the constructor must
  // refuse.
  const char* preparo;
  const char* mensagem;
};
// The first case leaves no open cash session, the second gives the three items only the statuses 2
// and 0, and the third moves the sale to company 2. The last two end in the same message, so the
// message alone does not tell them apart.
const CasoCriacao kCasosCriacao[] = {
    {"update caixa set id_situacao = 1", "Não existe caixa aberto para o usuário administrador!"},
    {"update vendaitem set sit_001 = 2 where ite_001 in (1, 2); update vendaitem set sit_001 = 0 where ite_001 = 3",
     "Não é possível encerrar esta venda!"},
    {"update venda set emp_001 = 2 where ven_001 = 700", "Não é possível encerrar esta venda!"}};

// The parameter is an index into kCasosCriacao, not the case itself.
class PdvCriacaoTest : public PdvFechamentoTest, public ::testing::WithParamInterface<int> {};

TEST_P(PdvCriacaoTest, TheConstructorRefusesAndNoFormExists) {
  const CasoCriacao& c = kCasosCriacao[GetParam()];
  conn().execScript(u(c.preparo));
  const QString antes = retratoPDV();
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u(c.mensagem));
    // The constructor shows its message and then throws, so the caller gets no half-built form.
    // Going through the class name also covers the path used by screens that do not know the type.
    EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmPDVFechamento"), nullptr, {700, false, 0.0}),
                 ui::AbortException);
  }
  EXPECT_EQ(retratoPDV(), antes);
}
// Range excludes its end, so 0, 1 and 2 match the three rows. A row added to the table runs only
// when this bound is raised with it.
INSTANTIATE_TEST_SUITE_P(Casos, PdvCriacaoTest, ::testing::Range(0, 3));

TEST_F(PdvFechamentoTest, TheSaleRecordStartsFromTheSaleItsQuoteAndTheReturnAmount) {
  {
    // The block destroys this form before the sale is linked to a quote; the form opened
    // afterwards reads the sale afresh.
    auto f = abrir();
    TVendaPDV& v = f->venda();
    EXPECT_DOUBLE_EQ(v.Valor(u("total_itens")), 90);
    EXPECT_EQ(v.Inteiro(u("nro_itens")), 3);
    EXPECT_EQ(v.Texto(u("nome_vendedor")), u("JOAO"));
    EXPECT_EQ(v.Inteiro(u("id_caixa")), 5);
    EXPECT_EQ(v.Inteiro(u("cod_pag1")), kDinheiro);  // the first method of the list
    // Nothing is paid yet, so what remains is the whole total, 40 + 30 + 20.
    EXPECT_DOUBLE_EQ(v.Valor(u("valor_restante")), 90);
    EXPECT_EQ(f->cbFormaPag1->count(), 8);  // blank + every active method
    EXPECT_EQ(f->cbFormaPag2->findData(kSaldoDevolucao), -1);  // return credit on line 1 only
    EXPECT_FALSE(f->cbFormaPag2->isEnabled());
    EXPECT_EQ(f->FocoAtual, f->cbFormaPag1);
  }
  // A sale from a quote starts on the quote's method.
  conn().execScript(
      u("insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, id_formapgto, id_situacao)"
        "  values (3, 1, 10, 1, 2, 4); update venda set id_orcamento = 3 where ven_001 = 700;"));
  // The quote was stored with method 2, which replaces the default of the first method in the
  // list. The temporary form lives until the end of this statement.
  EXPECT_EQ(abrir()->venda().Inteiro(u("cod_pag1")), kCredito);
  // The checkout's return amount fills line 1 with at most the sale's total.
  struct Caso {
    double devolucao;
    double linha1;
  };
  for (const Caso& c : {Caso{30, 30}, Caso{120, 90}}) {
    auto f = abrir(true, c.devolucao);
    EXPECT_DOUBLE_EQ(f->venda().Valor(u("valor_pag1")), c.linha1);
  }
}

// ----------------------------------------------------------------- payment lines

TEST_F(PdvFechamentoTest, AmountsEnableTheNextLinesAndMoveTheFocus) {
  auto f = abrir();  // hidden: "Confirmar" takes the focus after line 1 only while the form is visible
  // Entering an empty amount field offers what is pending.
  f->edValorPagEnter(1);
  EXPECT_EQ(f->edValorPag1->text(), u("90,00"));

  PagarLinhaPDV(*f, 1, kDinheiro, 50);
  EXPECT_TRUE(f->cbFormaPag2->isEnabled());
  EXPECT_FALSE(f->cbFormaPag3->isEnabled());
  EXPECT_EQ(f->FocoAtual, f->cbFormaPag2);
  EXPECT_EQ(f->edPendente->text(), u("40,00"));

  PagarLinhaPDV(*f, 2, kCredito, 20);
  EXPECT_TRUE(f->cbFormaPag3->isEnabled());
  EXPECT_EQ(f->FocoAtual, f->cbFormaPag3);

  PagarLinhaPDV(*f, 3, kDebito, 10);  // still 10 pending: back to line 1
  EXPECT_EQ(f->FocoAtual, f->cbFormaPag1);

  PagarLinhaPDV(*f, 2, kCredito, 40);  // nothing pending after line 2
  EXPECT_FALSE(f->cbFormaPag3->isEnabled());
  EXPECT_EQ(f->FocoAtual, f->btConfirmar);

  // Line 1 covering everything keeps line 2 (it has an amount); line 3 follows its own amount.
  f->FocoAtual = nullptr;
  PagarLinhaPDV(*f, 1, kDinheiro, 90);
  EXPECT_TRUE(f->cbFormaPag2->isEnabled());
  EXPECT_EQ(f->FocoAtual, nullptr);
  PagarLinhaPDV(*f, 2, kCredito, 0);
  PagarLinhaPDV(*f, 1, kDinheiro, 100);
  EXPECT_FALSE(f->cbFormaPag2->isEnabled());
  EXPECT_TRUE(f->cbFormaPag3->isEnabled());  // line 3 still holds 10
  EXPECT_EQ(f->edTroco->text(), u("20,00"));
}

TEST_F(PdvFechamentoTest, TheReturnBalanceShowsWhenLineOneIsReturnCreditWithACustomer) {
  conn().execScript(u("update clientes set saldo_devolucao = 35.5 where cli_001 = 10"));
  auto f = abrir();
  f->cbFormaPag1->setCurrentIndex(f->cbFormaPag1->findData(kSaldoDevolucao));
  f->edValorPagEnter(1);
  // isVisibleTo asks whether the label would show if the form did. The form is hidden, so
  // isVisible would be false in both halves of the test.
  EXPECT_FALSE(f->lbSaldoDevolucao->isVisibleTo(f.get()));
  f->venda().DefinirCliente(10);
  EXPECT_EQ(f->venda().Texto(u("nome_cliente")), u("MARIA"));
  f->edValorPagEnter(1);
  EXPECT_TRUE(f->lbSaldoDevolucao->isVisibleTo(f.get()));
  EXPECT_EQ(f->lbSaldoDevolucao->text(), u("SALDO DEVOLUÇÃO: R$ 35,50"));
  // Removing the customer must reset the id to 0 and also the name; a name left behind would show
  // a customer the sale no longer has.
  f->Remover1Click();
  EXPECT_EQ(f->venda().Inteiro(u("cli_001")), 0);
  EXPECT_EQ(f->venda().Texto(u("nome_cliente")), QString());
}

// The amount the addition starts from is the total less the discount. A percentage is taken on the
// sale open on the checkout screen if there is one, and on the form's own sale otherwise, but the
// result is always added to the form's sale.
TEST_F(PdvFechamentoTest, TheAdditionInReaisAndInPercentOfTheCheckoutScreensSale) {
  conn().execScript(
      u("update venda set desconto_total = 10 where ven_001 = 700;"
        "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029) values (701, 1, 'P', 0, 32);"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001) values"
        "  (701, 1, 1, 101, 1, 210, 210, 4);"));
  auto f = abrir();
  EXPECT_EQ(f->edDesconto->text(), u("10,00"));
  struct Caso {
    const char* nome;
    int telaPDV;  // the sale on the checkout screen (0: none open)
    int tipo;     // 0 "Acréscimo - %", 1 "Acréscimo - R$"
    const char* valor;
    double acrescimo;
    double total;
  };
  // Sale 700 is worth 90 - 10 = 80 after the discount, so 12.5 in reais gives 92.5. In the third
  // case the 20 comes from sale 701 and lands on the 80 of sale 700, giving 100. An empty field
  // counts as zero.
  const Caso casos[] = {{"R$", 0, 1, "12,5", 12.5, 92.5},
                        {"% desta venda", 0, 0, "10", 8, 88},            // (90 - 10) x 10 %
                        {"% da venda da tela", 701, 0, "10", 20, 100},  // (210 - 10) x 10 %
                        {"zero", 0, 1, "0", 0, 80},
                        {"vazio", 0, 0, "", 0, 80}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Copied into a local that the callback captures by value, because the callback stays
    // installed after this iteration ends.
    const int tela = c.telaPDV;
    DefinirVendaTelaPDV([tela] { return tela; });
    f->edAcrescimo->setText(u(c.valor));
    f->cbTipoAcrescimo->setCurrentIndex(c.tipo);  // a changed choice recalculates too
    // Called directly because the combo box signals only a real change of index: the second and
    // third cases both use type 0, so setting it again recalculates nothing.
    f->edAcrescimoChange();
    EXPECT_DOUBLE_EQ(f->venda().Valor(u("acrescimo")), c.acrescimo);
    EXPECT_DOUBLE_EQ(f->venda().Valor(u("valor_total_venda")), c.total);
    // No line is paid, so the amount pending equals the total. The expected text comes from the
    // application's own formatter, so it uses the same decimal separator as the field.
    EXPECT_EQ(f->edPendente->text(), txt::Format(QStringLiteral("%.2f"), {c.total}));
  }
}

// ----------------------------------------------------------------- confirm refusals

struct CasoRecusa {
  const char* nome;
  // Database changes made before the form opens; nullptr when the standard set-up is enough.
  std::function<void(db::Connection&)> preparo;
  // Fills the payment lines, and the customer where needed, on the open form.
  std::function<void(TfrmPDVFechamento&)> linhas;
  const char* mensagem;
};
// Each case breaks a single rule and keeps the rest valid, for example by making the amounts add
// up to the total, so that no other refusal can come first.
const CasoRecusa kCasosRecusa[] = {
      {"recebido menor que a venda", nullptr, [](TfrmPDVFechamento& f) { PagarLinhaPDV(f, 1, kDinheiro, 50); },
       "O valor recebido é inferior ao valor da venda!"},
      {"cartão acima do total sem dinheiro", nullptr, [](TfrmPDVFechamento& f) { PagarLinhaPDV(f, 1, kCredito, 100); },
       "O valor recebido é superior ao valor da venda!"},
      {"dinheiro menor que o troco", nullptr,
       [](TfrmPDVFechamento& f) {
         // 5 + 100 = 105 for 90 asks for 15 of change, but only 5 came in cash. Without the
         // company's permission to give change on any method, the card line cannot supply it.
         PagarLinhaPDV(f, 1, kDinheiro, 5);
         PagarLinhaPDV(f, 2, kCredito, 100);
       },
       "Não é possivel devolver troco pois o valor recebido em dinheiro é insuficiente!"},
      {"troco em qualquer forma sem linha que o cubra",
       [](db::Connection& c) { c.execScript(u("update empresas set b_permite_troco_todas_formas = true")); },
       [](TfrmPDVFechamento& f) {
         PagarLinhaPDV(f, 1, kCredito, 45);  // 135 for 90: no line above the change of 45
         PagarLinhaPDV(f, 2, kDebito, 45);
         PagarLinhaPDV(f, 3, kPix, 45);
       },
       "Não é possivel devolver troco em nenhuma forma de pagamento informada!"},
      {"mesma forma duas vezes", nullptr,
       [](TfrmPDVFechamento& f) {
         PagarLinhaPDV(f, 1, kCredito, 50);
         PagarLinhaPDV(f, 3, kCredito, 40);
       },
       "Forma de pagamento informada mais de uma vez!"},
      {"valor sem forma", nullptr,
       [](TfrmPDVFechamento& f) {
         // Method 0 is the blank entry. The 40 completes the 90, so the missing method is the only
         // problem.
         PagarLinhaPDV(f, 1, kDinheiro, 50);
         PagarLinhaPDV(f, 2, 0, 40);
       },
       "Forma de pagamento não informada!"},
      {"desconto sem permissão",
       [](db::Connection& c) { c.execScript(u("update venda set desconto_total = 10 where ven_001 = 700")); },
       [](TfrmPDVFechamento& f) { PagarLinhaPDV(f, 1, kDinheiro, 80); }, "Não é permitido desconto na venda!"},
      {"saldo devolução sem cliente", nullptr,
       [](TfrmPDVFechamento& f) { PagarLinhaPDV(f, 1, kSaldoDevolucao, 90); },
       "Para utilizar esta forma de pagamento, é necessário selecionar um cliente, veriique..."},
      {"saldo devolução acima do saldo",
       [](db::Connection& c) { c.execScript(u("update clientes set saldo_devolucao = 89.99")); },
       [](TfrmPDVFechamento& f) {
         // The balance is 89.99, one cent below the 90 asked, which is the tightest case that must
         // still be refused.
         f.venda().DefinirCliente(10);
         PagarLinhaPDV(f, 1, kSaldoDevolucao, 90);
       },
       "O pagamento com a forma SALDO DEVOLUCAO não foi aprovado, verifique...!"},
      {"saldo devolução sem forma fiado",
       [](db::Connection& c) {
         // Return credit is stored under the on-account method, so a closing that uses it needs an
         // active one. The balance of 100 covers the 90, which lets the confirmation get past the
         // balance check.
         c.execScript(u("update clientes set saldo_devolucao = 100; update formapgto set sit_001 = 3 "
                               "where for_001 = 7"));
       },
       [](TfrmPDVFechamento& f) {
         f.venda().DefinirCliente(10);
         PagarLinhaPDV(f, 1, kSaldoDevolucao, 90);
       },
       "Não foi encontrada uma forma de pagamento do tipo Fiado!"},
      {"fiado de cliente bloqueado",
       [](db::Connection& c) { c.execScript(u("update clientes set id_situacao_spc = 5")); },
       [](TfrmPDVFechamento& f) {
         // The customer's id_situacao_spc decides the outcome of an on-account sale: 5 gives the
         // blocked message here, and 2 gives the observation message in the next case.
         f.venda().DefinirCliente(10);
         PagarLinhaPDV(f, 1, kFiado, 90);
       },
       "Não foi possível fazer a venda! Cadastro está no Bloqueado!"},
      {"fiado de cliente em observação",
       [](db::Connection& c) { c.execScript(u("update clientes set id_situacao_spc = 2")); },
       [](TfrmPDVFechamento& f) {
         f.venda().DefinirCliente(10);
         PagarLinhaPDV(f, 1, kFiado, 90);
       },
       "Não foi possível fazer a venda! Cadastro em observação!"},
  };

class PdvRecusaTest : public PdvFechamentoTest, public ::testing::WithParamInterface<int> {};

TEST_P(PdvRecusaTest, ARefusedConfirmShowsItsMessageAndWritesNothing) {
  const CasoRecusa& c = kCasosRecusa[GetParam()];
  SCOPED_TRACE(c.nome);
  // The preparation comes before the form opens. A discount written afterwards would be refused as
  // a change made by another terminal, with a different message.
  if (c.preparo) c.preparo(conn());
  auto f = abrir();
  c.linhas(*f);
  // Taken once the lines are filled, so the comparison isolates the confirmation itself.
  const QString antes = retratoPDV();
  // SetUp stored this option as false, so reading true at the end shows that the tick was saved
  // although the closing was refused.
  f->ckImprimirCupom->setChecked(true);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u(c.mensagem));
    f->btConfirmarClick();
  }
  EXPECT_EQ(retratoPDV(), antes);
  EXPECT_EQ(f->Tag, 0);
  // The button must be usable again, or the cashier could not correct the lines and retry on the
  // same form.
  EXPECT_TRUE(f->btConfirmar->isEnabled());
  EXPECT_TRUE(nfce->pedidos.empty());
  EXPECT_TRUE(LerImprimirFechamentoPdv());  // the tick is kept whatever the end
}
// The bound follows the size of the table, so a new row is run without touching this line.
INSTANTIATE_TEST_SUITE_P(Casos, PdvRecusaTest,
                         ::testing::Range(0, static_cast<int>(std::size(kCasosRecusa))));

// Two barriers stand in sequence: the question first, and the supervisor only after a yes.
// Stopping at either one must leave the database untouched.
TEST_F(PdvFechamentoTest, AnOverdueCustomerNeedsAYesAndASupervisor) {
  // The overdue check depends on the company's customer control flag, and customer 10 gets one
  // open instalment past its due date. That row has no sale, which keeps it out of the count at
  // the end.
  conn().execScript(
      u("update empresas set b_utiliza_controle_cliente = true;"
        "insert into creceber (id_empresa, data, id_cliente, valor_nota, valor, data_vencimento, id_situacao)"
        "  values (1, '2026-01-01', 10, 50, 50, '2026-02-01', 4);"));
  struct Caso {
    const char* nome;
    int resposta;
    int supervisor;  // 0: the identification is cancelled
    bool fecha;
  };
  // All three cases use the same sale, so the one that closes it has to come last. The first two
  // can share it because they write nothing.
  for (const Caso& c : {Caso{"não", ui::No, 0, false}, Caso{"sim sem supervisor", ui::Yes, 0, false},
                        Caso{"sim com supervisor", ui::Yes, 20, true}}) {
    SCOPED_TRACE(c.nome);
    QStringList pedidos;
    const int supervisor = c.supervisor;
    // The handler captures pedidos by reference, and pedidos belongs to this iteration. The
    // previous handler is kept so it can be put back before the list is destroyed.
    DialogoIdentificacao anterior =
        DefinirDialogoIdentificacao([&pedidos, supervisor](QWidget*, const QString& campo, int& id) {
          pedidos << campo;
          // The result tells whether someone was identified, and the id goes out through the
          // reference. Supervisor 0 therefore stands for a cancelled dialog.
          id = supervisor;
          return supervisor > 0;
        });
    auto f = abrir();
    f->venda().DefinirCliente(10);
    PagarLinhaPDV(*f, 1, kFiado, 90);
    const QString antes = retratoPDV();
    // An answer is queued even where none should be used. The refused cases clear it afterwards,
    // so it cannot be left over for the next case.
    nfce->respostas = {autoriza()};
    {
      ScriptedDialogs d;
      d.expectQuestion(
           u("O cliente possui contas em atraso. Deseja fazer a venda mesmo com as parcelas em atraso?   "))
          .answer(c.resposta);
      f->btConfirmarClick();
    }
    DefinirDialogoIdentificacao(anterior);
    EXPECT_EQ(f->Tag, c.fecha ? 1 : 0);
    // A no must not ask for any identification. A yes asks exactly once, for the permission to
    // sell to a customer with overdue accounts.
    EXPECT_EQ(pedidos, c.resposta == ui::Yes ? QStringList{u("b_libera_venda_conta_atraso")} : QStringList{});
    if (!c.fecha) {
      EXPECT_EQ(retratoPDV(), antes);
      nfce->respostas.clear();
    }
  }
  // The log is not cleared between cases, so one request in total proves that the two refused
  // confirmations never reached the fiscal back-end.
  EXPECT_EQ(nfce->pedidos.size(), 1u);
  EXPECT_EQ(texto(u("select count(*) from creceber where id_venda = 700")), u("3"));  // no credit-limit check
}

// The document the settings ask for, on every closing.
TEST_F(PdvFechamentoTest, EveryClosingAsksTheFiscalDocumentOfTheTerminal) {
  struct Caso {
    const char* chave;  // the setting switched on (none: the defaults)
    bool sat;
    bool contingencia;
  };
  for (const Caso& c : {Caso{nullptr, false, false}, Caso{"CKNFCEEMITIREMCONTINGENCIA", false, true},
                        Caso{"CKUTILIZASAT", true, false}}) {
    SCOPED_TRACE(c.chave ? c.chave : "padrão");
    // Reopens the sale for the next case: the closing lines are deleted before their header, and
    // the sale loses its closed status and receipt number. The first pass finds nothing to delete.
    conn().execScript(u("delete from encerravendaitem; delete from encerravenda; delete from caixaitem;"
                        "update venda set sit_001 = 0, ven_038 = null, numero_cupom = null where ven_001 = 700"));
    ini::IniFile ini(ArquivoConfiguracao());
    // Both switches are written as false first, since the configuration file keeps what the
    // previous case switched on.
    for (const char* k : {"CKNFCEEMITIREMCONTINGENCIA", "CKUTILIZASAT"}) ini.WriteBool(u("GERAL"), u(k), false);
    if (c.chave) ini.WriteBool(u("GERAL"), u(c.chave), true);
    // Checks that the setting reaches its reader before the choice of double depends on it; a
    // wrong value here would make the later failures misleading.
    ASSERT_EQ(LerUtilizaSAT(), c.sat);
    CFeTeste cfe(&DefinirAutorizadorCFe);
    // This double lives for the whole test, unlike the SAT one created for each case, so its log
    // has to be emptied by hand.
    nfce->pedidos.clear();
    if (c.sat)
      cfe.respostas = {[](const PedidoCFe& p, int&, QString&) {
        // The answer records document number 556 on the sale itself before reporting success. The
        // code and message parameters are left alone because they matter only for a refusal.
        GravarDocumentoAutorizado(p.Ven_001, 556);
        return true;
      }};
    else
      nfce->respostas = {autoriza()};
    auto f = abrir();
    PagarLinhaPDV(*f, 1, kCredito, 90);
    // The handler takes the key by reference and sets it to 0 when it has dealt with it, so a
    // variable is needed and its final value can be checked.
    int tecla = Qt::Key_F4;  // F4 confirms
    {
      ScriptedDialogs d;
      f->FormKeyDown(tecla, Qt::NoModifier);
    }
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(f->Tag, 1);
    // The two doubles are checked together: exactly one document is requested, from the back-end
    // the setting selects, and none from the other.
    EXPECT_EQ(cfe.pedidos.size(), c.sat ? 1u : 0u);
    ASSERT_EQ(nfce->pedidos.size(), c.sat ? 0u : 1u);
    if (!c.sat) {
      EXPECT_EQ(nfce->pedidos[0].em_contingencia, c.contingencia);
    }
  }
}

// ----------------------------------------------------------------- closings

TEST_F(PdvFechamentoTest, ChangeComesOffTheLastCashLineAndTheSaleCloses) {
  // Two of the three lines are cash, which shows where the change comes from: the last cash line,
  // leaving the first at its full 50.
  auto f = abrir();
  PagarLinhaPDV(*f, 1, kDinheiro, 50);
  PagarLinhaPDV(*f, 2, kCredito, 20);
  PagarLinhaPDV(*f, 3, kDinheiro2, 30);  // 100 for 90: 10 change, from line 3
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  f->btConfirmarClick();

  EXPECT_EQ(f->Tag, 1);
  ASSERT_EQ(nfce->pedidos.size(), 1u);
  const PedidoNFCe& p = nfce->pedidos[0];
  EXPECT_EQ(p.pk_venda, 700);
  EXPECT_FALSE(p.em_contingencia);
  EXPECT_FALSE(p.modoDelivery);
  EXPECT_EQ(p.pIdEmpEmissao, -1);
  EXPECT_EQ(itens(), u("1:50:0:1 2:20:0:2 3:20:10:9"));
  EXPECT_EQ(movimentos(), u("1:1:50:1:false 2:2:20:2:false 3:9:20:3:false"));
  // The commission is 5 % of the 90 sold, 4.5; the 10 of change does not enter into it.
  EXPECT_EQ(texto(u("select sit_001 || ' ' || ven_009 || ' ' || coalesce(ven_008, 0) || ' ' || coalesce(ven_007, 0) "
                    "|| ' ' || troco_novo || ' ' || vlr_comissao_vendedor from venda where ven_001 = 700")),
            u("1 90 0 0 10 4.5"));
  // The distinct aggregate yields a single S only if no item of the sale holds another value.
  EXPECT_EQ(texto(u("select string_agg(distinct ite_012, ',') from vendaitem where ven_001 = 700")), u("S"));
  // Each counter goes up once, and the checkout total takes the 90 of the sale, not the 100 handed
  // over.
  EXPECT_EQ(texto(u("select qtde_vendas || ' ' || qtde_vendas_pdv || ' ' || total_pdv from caixa")), u("1 1 90"));
  EXPECT_EQ(texto(u("select enc_003 || ' ' || for_001 from encerravenda")), u("90 1"));
  // A checkout closing marks nothing for upload and touches no stock.
  EXPECT_EQ(texto(u("select status_integracao from venda where ven_001 = 700")), u("1"));
  EXPECT_EQ(texto(u("select count(*) from historico_estoque")), u("0"));
}

TEST_F(PdvFechamentoTest, AnAmountTypedAndConfirmedWithoutLeavingItsFieldCounts) {
  auto f = abrir();
  f->edValorPag1->setText(u("100"));  // typed, F4 pressed in the field
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  int tecla = Qt::Key_F4;
  f->FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(itens(), u("1:90:10:1"));
}

TEST_F(PdvFechamentoTest, ChangeOnAnyMethodComesOffTheFirstLineThatCoversIt) {
  conn().execScript(u("update empresas set b_permite_troco_todas_formas = true"));
  auto f = abrir();
  PagarLinhaPDV(*f, 1, kDinheiro, 5);  // too little cash: the change goes to the card line
  PagarLinhaPDV(*f, 2, kCredito, 100);
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(itens(), u("1:5:0:1 2:85:15:2"));
  EXPECT_EQ(movimentos(), u("1:1:5:1:false 2:2:85:2:false"));
}

TEST_F(PdvFechamentoTest, AnOnAccountSaleWritesItsInstalmentsAndTheCustomerMovement) {
  auto f = abrir();
  PagarLinhaPDV(*f, 1, kFiado, 90);
  // garcomEscolhido is the value the fixture's search returns. It must be set before the
  // confirmation, which opens the search by itself when an on-account line has no customer.
  garcomEscolhido = 10;  // the customer search, asked for because the sale has none
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  // The document number joins the sale's running number 31 with the instalment's position, and 90
  // is split into three instalments of 30.
  EXPECT_EQ(texto(u("select string_agg(documento || ':' || valor || ':' || id_conta, ' ' order by documento) "
                    "from creceber where id_venda = 700")),
            u("31-1:30:9 31-2:30:9 31-3:30:9"));
  EXPECT_EQ(texto(u("select count(*) from movimentocontacliente")), u("1"));
  // The customer found by the search must also be written to the sale, not just to the
  // instalments.
  EXPECT_EQ(texto(u("select cli_001 from venda where ven_001 = 700")), u("10"));
  EXPECT_EQ(itens(), u("1:90:0:7"));
}

TEST_F(PdvFechamentoTest, ReturnCreditPaysOpenReturnPayablesOldestFirst) {
  // The payables carry fixed ids, so the sequence is moved to 4 and the row the closing inserts
  // gets id 5. The closed payable and the other customer's row are there to prove that they are
  // skipped.
  conn().execScript(
      u("update clientes set saldo_devolucao = 80 where cli_001 = 10;"
        "insert into cpagar (id_cpagar, id_empresa, id_fornecedor, data, id_conta, valor_nota, valor, id_situacao,"
        "  tipo_devolucao, id_cliente) values"
        "  (1, 1, 0, '2026-03-01', 30, 50, 50, 7, true, 10),"   // paid already: never matched again
        "  (2, 1, 0, '2026-04-01', 30, 20, 20, 4, true, 10),"   // oldest open: paid in full
        "  (3, 1, 0, '2026-04-20', 30, 40, 40, 4, true, 10),"   // lowered by what remains
        "  (4, 1, 0, '2026-04-02', 30, 99, 99, 4, true, 11);"  // another customer's
        "select setval('cpagar_id_cpagar_seq', 4);"));
  auto f = abrir(true, 50);
  f->venda().DefinirCliente(10);
  f->cbFormaPag1->setCurrentIndex(f->cbFormaPag1->findData(kSaldoDevolucao));
  f->edValorPagChange(1);  // 50 of return credit
  PagarLinhaPDV(*f, 2, kDinheiro, 40);
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  f->btConfirmarClick();

  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(itens(), u("1:50:0:7 2:40:0:1"));  // the credit stored under the on-account method
  EXPECT_EQ(texto(u("select count(*) from creceber")), u("0"));
  EXPECT_EQ(texto(u("select count(*) from movimentocontacliente")), u("0"));
  // The balance of 80 less the 50 used leaves 30.
  EXPECT_EQ(texto(u("select saldo_devolucao from clientes where cli_001 = 10")), u("30"));
  // The 50 first pays payable 2 in full, 20, and the remaining 30 goes to payable 3, which drops
  // from 40 to 10. The part paid of payable 3 becomes row 5, closed with 30 and pointing back to 3
  // as its origin.
  EXPECT_EQ(texto(u("select string_agg(id_cpagar || ':' || id_situacao || ':' || valor_nota || ':' || "
                    "coalesce(valor_pago::text, '-') || ':' || coalesce(id_conta_orig::text, '-'), ' ' "
                    "order by id_cpagar) from cpagar")),
            u("1:7:50:-:- 2:7:20:20:- 3:4:10:-:- 4:4:99:-:- 5:7:30:30:3"));
}

// Both lines end up under the on-account method, so the closing must still tell them apart: the 30
// comes off the balance, and only the 60 is billed.
TEST_F(PdvFechamentoTest, ReturnCreditBesideAnOnAccountLineStillBillsThatLine) {
  conn().execScript(u("update clientes set saldo_devolucao = 30 where cli_001 = 10"));
  plano = {{u("31-1"), QDate(2026, 6, 9), 60, false}};
  auto f = abrir();
  f->venda().DefinirCliente(10);
  PagarLinhaPDV(*f, 1, kSaldoDevolucao, 30);
  PagarLinhaPDV(*f, 2, kFiado, 60);
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(texto(u("select string_agg(documento || ':' || valor, ' ') from creceber")), u("31-1:60"));
  EXPECT_EQ(texto(u("select saldo_devolucao from clientes where cli_001 = 10")), u("0"));
}

TEST_F(PdvFechamentoTest, AQuoteSaleClosesItsQuote) {
  // Quote 4 is identical to quote 3 except that the sale does not point to it. It must keep its
  // status 4, which proves that the update follows the link and not the customer.
  conn().execScript(
      u("insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, id_formapgto, id_situacao)"
        "  values (3, 1, 10, 1, 2, 4), (4, 1, 10, 1, 2, 4); update venda set id_orcamento = 3 where ven_001 = 700;"));
  auto f = abrir();
  PagarLinhaPDV(*f, 1, kCredito, 90);
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(texto(u("select string_agg(id_orcamento || ':' || id_situacao, ' ' order by id_orcamento) "
                    "from orcamento")),
            u("3:1 4:4"));
}

// The document is asked for after the closing has done its work, so a refusal must undo all of it.
// The receipt number is the exception, since the retry has to use it again.
TEST_F(PdvFechamentoTest, AFailedDocumentLeavesTheDatabaseAsItWasButTheReceiptNumber) {
  conn().execScript(u("update clientes set saldo_devolucao = 20 where cli_001 = 10"));
  auto f = abrir();
  f->venda().DefinirCliente(10);
  PagarLinhaPDV(*f, 1, kSaldoDevolucao, 20);
  PagarLinhaPDV(*f, 2, kDinheiro, 80);  // 10 change
  const QString antes = retratoPDV();
  {
    ScriptedDialogs d;
    // The double reports code 539 with its text, and the form joins both in a single message.
    nfce->respostas = {recusaNFCe(539, u("Rejeicao: Duplicidade de NF-e"))};
    d.expectMessage(kAtencao, u("Código erro NFCe: 539\r\nRejeicao: Duplicidade de NF-e"));
    f->btConfirmarClick();
  }
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(nfce->pedidos.size(), 1u);
  // The number given before the request is still on the sale after everything else has been
  // undone.
  EXPECT_EQ(texto(u("select numero_cupom from venda where ven_001 = 700")), u("1"));
  // Cleared only so that the row can be compared with the snapshot, which was taken before any
  // number was given. It is put back before the retry.
  conn().execScript(u("update venda set numero_cupom = null where ven_001 = 700"));
  EXPECT_EQ(retratoPDV(), antes);  // counters, customer, commission, rows: all undone

  // Another sale takes the next number meanwhile; the retry keeps this sale's.
  conn().execScript(u("update venda set numero_cupom = 1 where ven_001 = 700;"
                      "insert into venda (ven_001, emp_001, ven_024, sit_001, numero_cupom) values (702, 1, 'P', 1, 2)"));
  nfce->respostas = {autoriza()};
  {
    ScriptedDialogs d;
    // The retry uses the same form, so the payment lines and the customer must have survived the
    // failure.
    f->btConfirmarClick();
  }
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(nfce->pedidos.size(), 2u);
  EXPECT_EQ(texto(u("select cli_001 || ' ' || sit_001 from venda where ven_001 = 700")), u("10 1"));
  EXPECT_EQ(texto(u("select numero_cupom from venda where ven_001 = 700")), u("555"));  // the document's, written by it
  // 20 - 20 leaves 0. Two attempts were made, but the credit is deducted once, as the first
  // deduction was undone.
  EXPECT_EQ(texto(u("select saldo_devolucao from clientes where cli_001 = 10")), u("0"));
  // The counter shows one sale for the two attempts.
  EXPECT_EQ(texto(u("select qtde_vendas_pdv from caixa")), u("1"));
}

TEST_F(PdvFechamentoTest, TheRetryOfAFailedDocumentAsksTheSameNumberOfTheFiscalBackend) {
  // The number the sale got before its document stays the one the document is asked with.
  auto f = abrir();
  PagarLinhaPDV(*f, 1, kCredito, 90);
  QStringList numeros;
  // Builds an answer that notes the sale's receipt number at the very moment the document is
  // requested. Inside it, the parameter autoriza hides the fixture method of the same name.
  auto anota = [&](bool autoriza) {
    return [&numeros, autoriza](const PedidoNFCe& p, int& codigo, QString& mensagem) {
      auto q = NovaQuery();
      DefinirSQL(*q, QStringLiteral("select numero_cupom from venda where ven_001 = :VEN"));
      q->ParamByName(QStringLiteral("VEN")).setAsInteger(p.pk_venda);
      q->Open();
      numeros << q->Fields(0).AsString();
      // Success returns without writing a document number, unlike the fixture's standard answer,
      // so the number the sale was given is not replaced.
      if (autoriza) return true;
      codigo = 108;
      mensagem = QStringLiteral("Servico Paralisado");
      return false;
    };
  };
  nfce->respostas = {anota(false)};
  {
    ScriptedDialogs d;
    // The wording of the refusal is not the subject here, so whatever dialog appears is accepted.
    d.allowAll();
    f->btConfirmarClick();
  }
  nfce->respostas = {anota(true)};
  {
    ScriptedDialogs d;
    f->btConfirmarClick();
  }
  // Both attempts must have seen 1. A retry that took a fresh number would show a different second
  // entry.
  EXPECT_EQ(numeros, (QStringList{u("1"), u("1")}));
  EXPECT_EQ(f->Tag, 1);
}

// ----------------------------------------------------------------- receipts on the capture printer

class PdvCupomTest : public PdvFechamentoTest {
 protected:
  // Adds a configured CAIXA printer section to the checkout set-up, which the receipts need in
  // order to have somewhere to go.
  void SetUp() override {
    PdvFechamentoTest::SetUp();
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  }
  // As a member it is constructed before SetUp runs and destroyed after TearDown. It collects the
  // printed jobs, which tests read by printer name or in order.
  imptest::Impressoras imp;
};

TEST_F(PdvCupomTest, AClosingPrintsTheCopiesAskedWithTheAmountHandedOverAndTheChange) {
  // Reverses the false stored by SetUp. It must happen before the form opens, because the tick is
  // loaded from the stored option.
  GravarOpcaoImprimir(QStringLiteral("PDV"), true);
  ini::IniFile(ArquivoConfiguracao()).WriteBool(u("GERAL"), u("CKIMPRIMIRVARIASVIASCUPOMPDV"), true);
  auto f = abrir();
  EXPECT_TRUE(f->ckImprimirCupom->isChecked());
  PagarLinhaPDV(*f, 1, kDinheiro, 100);
  nfce->respostas = {autoriza()};
  ScriptedDialogs d;
  d.expectInput(u("Informe o número de vias a imprimir")).answer("3");
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
  // The document printed one copy; the form prints the other two.
  const QStringList cupons = imp.textos(QStringLiteral("CAIXA"));
  ASSERT_EQ(cupons.size(), 2);
  EXPECT_EQ(cupons[0], cupons[1]);
  // The receipt shows 555, the number the document's answer wrote on the sale, so the form prints
  // after the document and not before it.
  EXPECT_TRUE(cupons[0].contains(u("Venda:31 Cupom: 555"))) << cupons[0].toStdString();
  EXPECT_TRUE(cupons[0].contains(u("DINHEIRO"))) << cupons[0].toStdString();
  EXPECT_TRUE(cupons[0].contains(u("100,00")));
  EXPECT_TRUE(cupons[0].contains(u("TROCO")));
  EXPECT_TRUE(cupons[0].contains(u("10,00")));
  EXPECT_EQ(f->venda().OpcoesCupom(false, 1).mensagem_comanda, QString());  // never on a checkout sale
  // The receipt shows the 100 handed over, while the table keeps 90 with 10 of change.
  EXPECT_EQ(itens(), u("1:90:10:1"));
}

TEST_F(PdvCupomTest, AReprintShowsTheAmountsHandedOverTheTotalChangeOnce) {
  // The stored lines are net of change: 30 with 20 of change, 60 by card, and a third of 0 that
  // must not reach the receipt.
  conn().execScript(
      u("update venda set sit_001 = 1, numero_cupom = 41 where ven_001 = 700;"
        "insert into encerravenda (enc_001, emp_001, ven_001, enc_003, sit_001) values (1, 1, 700, 90, 1);"
        "insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003, id_formapgto, troco_dinheiro) values"
        "  (1, 1, 1, 30, 1, 20), (1, 1, 2, 60, 2, null), (1, 1, 3, 0, 3, 0);"));
  // Built without abrir, so FormShow does not run: a reprint has to work on a form that was only
  // constructed.
  auto f = std::make_unique<TfrmPDVFechamento>(nullptr, 700, false, 0.0);  // hidden
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("Valor inválido!"));  // the empty payment is left out
  f->ReimpressaoCupom();
  db::MemTable& lista = f->venda().cdsParcelasPagamentos();
  QStringList pagamentos;
  for (lista.First(); !lista.Eof(); lista.Next())
    pagamentos << lista.FieldByName(u("desc_formapag")).AsString() + u(":") +
                      QString::number(lista.FieldByName(u("valor")).AsFloat());
  // The amount handed over is rebuilt as 30 + 20 = 50 for cash. The card line has no change, its
  // column being null, and stays at 60.
  EXPECT_EQ(pagamentos, (QStringList{u("DINHEIRO:50"), u("CARTAO CREDITO:60")}));
  // The change is reported once for the whole sale, beside a cash line that already includes it.
  EXPECT_DOUBLE_EQ(f->valorTroco(), 20);
  const QStringList cupons = imp.textos(QStringLiteral("CAIXA"));
  ASSERT_EQ(cupons.size(), 1);
  EXPECT_TRUE(cupons[0].contains(u("Cupom: 41")));
  EXPECT_TRUE(cupons[0].contains(u("50,00")));
  EXPECT_TRUE(cupons[0].contains(u("TROCO")));
  EXPECT_TRUE(cupons[0].contains(u("20,00")));
  // What reaches the receipt printer: the reprint variation, one copy, the cashier printer.
  const OpcoesVendaPOS o = f->venda().OpcoesCupom(true, 1);
  EXPECT_EQ(o.variacao_relatorio, 2);
  EXPECT_EQ(o.numero_vias, 1);
  EXPECT_EQ(o.impressora, u("CAIXA"));
}

// The reprint list of the cash session reaches the registered closing form
// hidden and prints the sale's receipt again on the cashier printer.
TEST_F(PdvCupomTest, TheReprintListPrintsTheSaleAgainThroughTheHiddenClosing) {
  // Besides the closing rows, the sale needs its movement in cash session 5, which ties it to the
  // session whose sales the list offers.
  conn().execScript(
      u("update venda set sit_001 = 1, numero_cupom = 41 where ven_001 = 700;"
        "insert into encerravenda (enc_001, emp_001, ven_001, enc_002, enc_003, sit_001)"
        "  values (1, 1, 700, '2026-05-10 19:30', 90, 1);"
        "insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003, id_formapgto, troco_dinheiro)"
        "  values (1, 1, 1, 90, 1, 0);"
        "insert into caixaitem (id_caixa, id_empresa, item, id_venda, valor) values (5, 1, 1, 700, 90);"));
  TfrmReimpressaoCupom lista(nullptr, u("C"));
  // Locate also moves the list's cursor to the sale, and the print button works on the current
  // row. Without a match the rest of the test would have no meaning.
  ASSERT_TRUE(lista.qrVendas->Locate(u("id_venda"), 700));
  ScriptedDialogs d;  // no dialog
  lista.btImprimirClick();
  const QStringList cupons = imp.textos(QStringLiteral("CAIXA"));
  ASSERT_EQ(cupons.size(), 1);
  EXPECT_TRUE(cupons[0].contains(u("Cupom: 41"))) << cupons[0].toStdString();
  EXPECT_TRUE(cupons[0].contains(u("DINHEIRO")));
  EXPECT_TRUE(cupons[0].contains(u("90,00")));
}

TEST_F(PdvCupomTest, ASaleWithoutClosingRowsPrintsAnEmptyPaymentList) {
  conn().execScript(u("update venda set ven_024 = 'B', sit_001 = 21 where ven_001 = 700"));
  auto f = CriarFormulario(QStringLiteral("TfrmPDVFechamento"), nullptr, {700, false, 0.0});
  ScriptedDialogs d;  // no dialog
  // The method is called by name, so it must stay invokable through Qt's meta-object system;
  // invokeMethod returns false when it finds no match.
  ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "ReimpressaoCupom"));
  // The cast is unchecked but sound here, as the form was created under exactly this class name.
  auto* pdv = static_cast<TfrmPDVFechamento*>(f.get());
  EXPECT_TRUE(pdv->venda().cdsParcelasPagamentos().IsEmpty());
  EXPECT_DOUBLE_EQ(f->property("valor_troco").toDouble(), 0);
  const QStringList cupons = imp.textos(QStringLiteral("CAIXA"));
  ASSERT_EQ(cupons.size(), 1);
  // With no payments the change is 0, and the receipt leaves out the change line altogether.
  EXPECT_FALSE(cupons[0].contains(u("TROCO")));
}

TEST_F(PdvCupomTest, TheCallPanelSlipPrintsItsExactTextOnTheCashierPrinter) {
  auto f = abrir();
  // The slip is built from the trade name placed in Projeto by SetUp and the sale's running number
  // 31. Line ends are CR LF and are part of the exact comparison.
  const QString esperado =
      u("</zera>\r\n</linha_dupla>\r\n</fn></ce><n>KESTROVA BURGER\r\n\r\n<e>COMANDA: 31\r\n\r\n"
        "</n></e></ae></linha_dupla>\r\n</corte>");
  EXPECT_EQ(f->venda().TextoPainelSenha(), esperado);
  f->ImprimePainelSenha();
  ASSERT_EQ(imp.jobs.size(), 1);
  EXPECT_EQ(imp.jobs[0].impressora, u("CAIXA"));
  dev::PosPrinter referencia;  // the text model of the section, as the capture port reads it
  ConfigurarImpressoraPOS(referencia, QStringLiteral("CAIXA"), nullptr);
  // The job is expected to be the initialisation command followed by the translated slip, so the
  // comparison covers the bytes sent and not only the text.
  EXPECT_EQ(imp.jobs[0].texto, QString::fromLatin1(referencia.ComandoInicializacao() +
                                                   referencia.TraduzirTexto(TextoImpressora(esperado))));
  // A trade name with tags prints them as text.
  Projeto.sEmpFantasia = u("BAR <corte>");
  // Without escaping, the tag inside the trade name would be carried out as a printer command
  // instead of being printed.
  EXPECT_TRUE(f->venda().TextoPainelSenha().contains(dev::EscaparTagsPos(u("BAR <corte>"))));
  // A printer that cannot be set up prints nothing and says nothing here.
  ini::IniFile(ArquivoImpressoras()).WriteString(u("CAIXA"), u("IMPRESSORA"), QString());
  imp.jobs.clear();
  ScriptedDialogs d;
  f->ImprimePainelSenha();
  EXPECT_TRUE(imp.jobs.isEmpty());
}

// A counter screen printing a fresh closing as the counter closing does: the
// form by class name, the payments, the number and the change, then the slip
// and the receipt copies.
TEST_F(PdvCupomTest, AHiddenFormPrintsACounterClosingThroughItsContract) {
  // The set-up made this a checkout sale. It is turned back into a counter sale because the order
  // text on the receipt is never given to a checkout one.
  conn().execScript(u("update venda set ven_024 = 'B' where ven_001 = 700"));
  ini::IniFile(ArquivoConfiguracao()).WriteBool(u("GERAL"), u("CKUTILIZAPAINELSENHABALCAO"), true);
  auto f = CriarFormulario(QStringLiteral("TfrmPDVFechamento"), nullptr, {700, false, 0.0});
  ScriptedDialogs d;
  // 50 + 45 = 95 for a sale of 90, which agrees with the 5 of change set below.
  for (const auto& [forma, descricao, valor] :
       {std::tuple{1, "DINHEIRO", 50.0}, std::tuple{2, "CARTAO CREDITO", 45.0}}) {
    bool inserida = false;
    // The arguments are matched by type at run time, so a changed signature still compiles and
    // fails only here. The boolean result is separate and tells whether the payment was added.
    ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "insereParcela", Q_RETURN_ARG(bool, inserida), Q_ARG(int, forma),
                                          Q_ARG(QString, u(descricao)), Q_ARG(bool, false), Q_ARG(bool, false),
                                          Q_ARG(bool, false), Q_ARG(QString, QString()), Q_ARG(double, valor)));
    EXPECT_TRUE(inserida);
  }
  // Switched off before the number and the change are set, so that the form's own calculation does
  // not replace the caller's values.
  f->setProperty("AutoCalcFields", false);
  f->setProperty("numero_cupom", 77);
  f->setProperty("valor_troco", 5.0);
  ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "ImprimePainelSenha"));
  ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "ImprimeCupom", Q_ARG(bool, false), Q_ARG(int, 2)));
  // One slip and two receipt copies, in the order of the two calls.
  ASSERT_EQ(imp.jobs.size(), 3);
  EXPECT_TRUE(imp.jobs[0].texto.contains(u("COMANDA: 31")));
  // The slip carries the order number only; payments belong to the receipt.
  EXPECT_FALSE(imp.jobs[0].texto.contains(u("DINHEIRO")));
  EXPECT_EQ(imp.jobs[1].texto, imp.jobs[2].texto);
  const QString& cupom = imp.jobs[1].texto;
  // The counter sale of a call-panel terminal hands its order text to the receipt.
  auto* pdv = static_cast<TfrmPDVFechamento*>(f.get());
  EXPECT_EQ(pdv->venda().OpcoesCupom(false, 2).mensagem_comanda, u("COMANDA: 31"));
  EXPECT_TRUE(cupom.contains(u("CARTAO CREDITO")));
  EXPECT_TRUE(cupom.contains(u("45,00")));
  // With the calculated fields off the caller's number and change stay as set.
  EXPECT_EQ(f->property("numero_cupom").toInt(), 77);
  EXPECT_DOUBLE_EQ(f->property("valor_troco").toDouble(), 5.0);
}

// ----------------------------------------------------------------- the receipt's data sets

TEST_F(PdvFechamentoTest, TheReceiptSetsCarrySizesNotesAddOnsAndFractionGroups) {
  // The rows are chosen so that each rule has one: item 1 has a size, a note and an addition,
  // items 2 and 3 are halves of one pizza, item 4 has status 2, and items 5 and 6 are the same
  // product.
  conn().execScript(
      u("delete from vendaitem where ven_001 = 700; delete from opcional; delete from desc_tamanho_material;"
        "insert into desc_tamanho_material (id_empresa, tamanho_g) values (1, 'GRANDE');"
        "delete from materiais where mat_001 in (101, 102, 103, 104, 300) and emp_001 = 1;"
        "insert into materiais (mat_001, emp_001, mat_003, mat_008, sit_001) values"
        "  (101, 1, 'X-BURGUER', 20, 4), (102, 1, 'PIZZA CALABRESA', 40, 4), (103, 1, 'PIZZA MUSSARELA', 40, 4),"
        "  (104, 1, 'REFRIGERANTE', 6, 4), (300, 1, 'PIZZA GRANDE', 0, 4);"
        "insert into vendatouchpai (id, produto_pai) values (1, 300);"
        "insert into opcional (id_opcional, descricao, valor, id_empresa, id_situacao) values"
        "  (1, 'BACON', 3, 1, 4), (2, 'BORDA', 4, 1, 4);"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_006,"
        "  b_venda_tamanho, tamanho, item_fracionado, touch_pai, acrescimo) values"
        "  (700, 1, 1, 101, 2, 20, 40, 4, 'SEM CEBOLA', true, 'G', null, null, 3),"
        "  (700, 1, 2, 102, 0.5, 40, 20, 4, null, false, null, 1, 1, 0),"
        "  (700, 1, 3, 103, 0.5, 40, 20, 4, 'BEM ASSADA', false, null, 1, 1, 0),"
        "  (700, 1, 4, 104, 1, 6, 6, 2, null, false, null, null, null, 0),"
        "  (700, 1, 5, 104, 1, 6, 6, 4, null, false, null, null, null, 0),"
        "  (700, 1, 6, 104, 2, 6, 12, 4, null, false, null, null, null, 0);"
        "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional) values"
        "  (700, 1, 1, 1), (700, 1, 2, 2), (700, 1, 3, 2);"));
  // Turns a data set into one text per row, with the fields joined by bars. It leaves the cursor
  // past the last row, so a later direct read has to go back to the first.
  auto linhas = [](db::DataSet& q, const QStringList& campos) {
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList l;
      for (const QString& c : campos) l << q.FieldByName(c).AsString();
      r << l.join(u("|"));
    }
    return r;
  };
  ConjuntosCupom c;
  c.Abrir(conn(), {.idVenda = 700, .idCliente = 10, .taxa10 = false});
  // Item 4 is left out for its status, and the two halves go to their own set. The order column
  // therefore counts 1, 2, 3 for items 1, 5 and 6, without gaps.
  EXPECT_EQ(linhas(c.qrVendaItemRep, {u("nro_item"), u("descricao_item"), u("valor_total"), u("valor_taxa10"),
                                      u("ordem_item")}),
            (QStringList{u("1|X-BURGUER (GRANDE)|40|0|1"), u("5|REFRIGERANTE|6|0|2"), u("6|REFRIGERANTE|12|0|3")}));
  // A quantity of 0.5 is shown as 1/2, and the name comes from the parent product 300, not from
  // the flavour.
  EXPECT_EQ(linhas(c.qrVendaItemFracionadoRep,
                   {u("nro_item"), u("qtd_fracao"), u("NomeTouchPai"), u("item_fracionado")}),
            (QStringList{u("2|1/2|PIZZA GRANDE|1"), u("3|1/2|PIZZA GRANDE|1")}));
  // The add-on is multiplied by the item's quantity, 3 x 2 = 6. The note has order 0 and so comes
  // before the add-ons.
  EXPECT_EQ(linhas(c.qrVendaItemOpcional, {u("id_vendaitem"), u("descricao"), u("valor"), u("ord")}),
            (QStringList{u("1|Obs: SEM CEBOLA|0|0"), u("1|Opcional: BACON (Valor: 6,00)|6|1")}));
  // The group's add-ons once, summed, under its last part.
  EXPECT_EQ(linhas(c.qrVendaItemFracionadoOpcional, {u("id_vendaitem"), u("descricao"), u("valor"), u("ord")}),
            (QStringList{u("3|Obs: BEM ASSADA|0|0"), u("3|Opcional: BORDA (Valor: 4,00)|4|1")}));
  EXPECT_EQ(linhas(c.qrDadosCliente, {u("nome"), u("saldo_devolucao")}), QStringList{u("MARIA|0")});

  // Grouped: equal items add up under the negative product id; the item with an addition keeps its line.
  ConjuntosCupom g;
  g.Abrir(conn(), {.idVenda = 700, .idCliente = 0, .taxa10 = true, .agruparItens = true});
  // Items 5 and 6 merge into quantity 1 + 2 = 3 and total 6 + 12 = 18 under -104. The negative
  // sign keeps a product id from being taken for an item number such as the 1 in the next row.
  EXPECT_EQ(linhas(g.qrVendaItemRep, {u("nro_item"), u("qtdevenda"), u("valor_total"), u("ordem_item")}),
            (QStringList{u("-104|3|18|999"), u("1|2|40|1")}));
  g.qrVendaItemRep.First();
  // The 10 % charge is worked out on the merged line: 18 gives 1.8, and 19.8 with the charge
  // included.
  EXPECT_NEAR(g.qrVendaItemRep.FieldByName(u("valor_taxa10")).AsFloat(), 1.8, 1e-9);
  EXPECT_NEAR(g.qrVendaItemRep.FieldByName(u("valor_total_taxa10")).AsFloat(), 19.8, 1e-9);
  // Customer 0 means that the sale has none, so the set opens empty instead of failing.
  EXPECT_TRUE(g.qrDadosCliente.IsEmpty());
  // The table closing's add-ons: the add-on product at its own price, no notes.
  conn().execScript(u("update vendaitemopcional set id_opcional = 104 where id_vendaitem = 1"));
  ConjuntosCupom m;
  m.Abrir(conn(), {.idVenda = 700, .opcionais = EstiloOpcionaisCupom::Mesa});
  // The value is the product's price of 6 and not 12, although item 1 has quantity 2: this style
  // does not multiply. The note SEM CEBOLA is also gone.
  EXPECT_EQ(linhas(m.qrVendaItemOpcional, {u("id_vendaitem"), u("descricao"), u("valor")}),
            QStringList{u("1|Opcional: REFRIGERANTE (Valor: 6,00)|6")});
  EXPECT_EQ(linhas(m.qrVendaItemFracionadoOpcional, {u("id_vendaitem"), u("descricao")}),
            QStringList{u("3|Opcional: BORDA (Valor: 4,00)")});
}

}  // namespace
}  // namespace kvtest
