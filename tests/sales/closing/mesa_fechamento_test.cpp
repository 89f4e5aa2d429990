// The table closing form on the closing ground of FechamentoFixture: sale 700
// of table 3 (running number 31, items 40 + 30 + 20 = 90, products that bear
// the service fee), paid through the form's amount field and buttons, the fee
// dialog and the fiscal back-end replaced by doubles.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <sys/stat.h>

#include "FechamentoFixture.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "printing/impressoras_teste.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/closing/AreaBotoesPagamento.h"
#include "sales/closing/TfrmControleMesaFechamento.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace kvtest {
namespace {

// The literals hold accented Portuguese text, so they are decoded as UTF-8 before they are
// compared with messages or sent as SQL.
QString u(const char* s) { return QString::fromUtf8(s); }
const QString kAtencao = QStringLiteral("Atenção");

// Writes one switch of the GERAL section to the settings file. The tests call it before abrir(),
// so that the form comes up with the value.
void opcao(const char* chave, bool valor) {
  ini::IniFile(ArquivoConfiguracao()).WriteBool(u("GERAL"), QString::fromLatin1(chave), valor);
}

// Opens the real form on sale 700, drives it through its public handlers and fields, and reads the
// outcome from Tag (1 once closed, 0 otherwise) and from the database.
class MesaFechamentoTest : public FechamentoTest {
 protected:
  // The products are deleted and inserted again so that their prices and fee flags are known. All
  // products of the sale bear the fee, so 10 % is 9 on 90; only the add-on BACON does not. The
  // null purchase count lets a test tell "never counted" from a number.
  void SetUp() override {
    FechamentoTest::SetUp();
    conn().execScript(
        u("update empresas set b_pdv_coletivo = true;"
          "delete from materiais where mat_001 in (101, 102, 103, 104, 105) and emp_001 = 1;"
          "insert into materiais (mat_001, emp_001, mat_003, mat_008, calcula_comissao, sit_001) values"
          "  (101, 1, 'PRATO', 40, true, 4), (102, 1, 'VINHO', 30, true, 4), (103, 1, 'AGUA', 10, true, 4),"
          "  (104, 1, 'CERVEJA', 8, true, 4), (105, 1, 'BACON', 3, false, 4);"
          "update clientes set qtde_compra = null where cli_001 = 10;"));
    // Makes the form available by class name, which CriarFormulario() needs in the first test
    // below.
    RegistrarFormulariosFechamento();
    nfce = std::make_unique<NFCeTeste>(&DefinirAutorizadorNFCe);
    // The stored receipt tick starts as off. Tests that compare the tick with the stored one, or
    // expect a key to set it, rely on this.
    GravarOpcaoImprimir(QStringLiteral("MESA_BALCAO"), false);
  }
  // The fiscal double goes before the fixture it was set up on, in the reverse order of SetUp.
  void TearDown() override {
    nfce.reset();
    FechamentoTest::TearDown();
  }

  // FormShow() is called by hand because the form is never put on screen. Amounts and advance
  // payments are read at this point, so data must be prepared before the call, and every call
  // stands for a new opening.
  std::unique_ptr<TfrmControleMesaFechamento> abrir() {
    auto f = std::make_unique<TfrmControleMesaFechamento>(nullptr, 700, false, true);
    f->FormShow();
    return f;
  }
  // The cashier types the amount and presses the method's button.
  static void pagarNaTela(TfrmControleMesaFechamento& f, int forma, double valor) {
    // The amount goes in as text, with a decimal comma (44.5 becomes "44,50"), so that the form's
    // own reading of the field is exercised as well.
    f.edValorPagamento->setText(txt::Format(QStringLiteral("%.2f"), {valor}));
    f.lista.btonclick(forma);
  }
  // Status and customer of the stored sale: "8:-" is the open table without a customer, "1:10" the
  // sale closed for customer 10.
  QString situacaoVenda() { return texto(u("select sit_001 || ':' || coalesce(cli_001::text, '-') from venda where ven_001 = 700")); }
  // Null is spelled out so that it cannot be mistaken for a count of 0 or for a missing row.
  QString compras() { return texto(u("select coalesce(qtde_compra::text, 'null') from clientes where cli_001 = 10")); }

  // Takes the place of the fiscal back-end: respostas holds the scripted answers, pedidos the
  // requests received.
  std::unique_ptr<NFCeTeste> nfce;
};

// ----------------------------------------------------------------- creation and amounts

TEST_F(MesaFechamentoTest, WithoutAnOpenCashSessionNoFormExists) {
  // Puts every cash session out of the open state, so the administrator has none left.
  conn().execScript(u("update caixa set id_situacao = 1"));
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("Não existe caixa aberto para o usuário administrador!"));
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleMesaFechamento"), nullptr, {700, false, true}),
               ui::AbortException);
}

TEST_F(MesaFechamentoTest, TheAmountsShownFollowTheFeeItsRevocationAndAHandChange) {
  struct Caso {
    const char* nome;
    const char* preparo;
    double comissao;
    double restante;
  };
  // Each case runs on what the previous ones stored. The last one drops the fee set by hand and
  // adds a discount: 90 + 9 - 12.50 = 86.50, so the fee is still taken on the full 90.
  const Caso casos[] = {
      {"sem taxa", "update empresas set taxa_comissao = false", 0, 90},
      {"taxa de 10 %", "update empresas set taxa_comissao = true", 9, 99},
      {"taxa revogada", "update empresas set taxa_comissao = true; update venda set revogou_comissao = true", 0, 90},
      {"taxa alterada à mão",
       "update empresas set taxa_comissao = true;"
       "update venda set revogou_comissao = false, alterou_comissao = true, valor_comissao = 5",
       5, 95},
      {"desconto total", "update empresas set taxa_comissao = true; update venda set alterou_comissao = false, "
                         "desconto_total = 12.5", 9, 86.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().execScript(u(c.preparo));
    // A new form for each case, as the amounts are loaded on opening.
    auto f = abrir();
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_comissao")), c.comissao);
    EXPECT_DOUBLE_EQ(f->lista.valor_restante, c.restante);
    // The field proposes what remains due, so that the cashier can pay it all without typing.
    EXPECT_EQ(f->edValorPagamento->text(), txt::Format(QStringLiteral("%.2f"), {c.restante}));
    EXPECT_EQ(f->lbRestante->text(), txt::Format(QStringLiteral("%.2f"), {c.restante}));
  }
}

TEST_F(MesaFechamentoTest, AdvancePaymentsComeFirstAndCannotBeRemoved) {
  // Stored before the form opens, so that the opening has to bring it in: 90 - 25 leaves 65.
  antecipar(kCredito, 25);
  auto f = abrir();
  ASSERT_EQ(f->lista.Parcelas().size(), 1);
  EXPECT_TRUE(f->lista.Parcelas()[0].antecipado);
  EXPECT_DOUBLE_EQ(f->lista.valor_restante, 65);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("Não é possível excluir um pagamento antecipado!"));
    // The argument is the row: 0 is the advance, 1 further down is the cash payment just added.
    f->cxGrid1DBTableView1Column1PropertiesButtonClick(0);
  }
  pagarNaTela(*f, kDinheiro, 20);
  EXPECT_DOUBLE_EQ(f->lista.valor_restante, 45);
  {
    ScriptedDialogs d;
    d.expectQuestion(u("Deseja exluir o registro?")).answer(ui::Yes);
    f->cxGrid1DBTableView1Column1PropertiesButtonClick(1);
  }
  // Removing the 20 puts it back on the amount due, 45 + 20 = 65, and only the advance remains in
  // the grid.
  EXPECT_DOUBLE_EQ(f->lista.valor_restante, 65);
  EXPECT_EQ(f->cxGrid1->count(), 1);
}

// ----------------------------------------------------------------- customer, CPF, fee

TEST_F(MesaFechamentoTest, TheCustomerPickAndRemovalCountNoPurchase) {
  auto f = abrir();
  // Despite its name this field decides what any search of the double returns; here it is a
  // customer id.
  garcomEscolhido = 10;  // the search dialog double answers this id
  f->btClienteClick();   // no customer yet: the search opens at once
  EXPECT_EQ(f->Inteiro(u("cli_001")), 10);
  EXPECT_EQ(f->Texto(u("nome_cliente")), u("MARIA"));
  EXPECT_EQ(f->lbCliente->text(), u("MARIA"));
  EXPECT_EQ(f->Alterar1Click(), 10);
  EXPECT_EQ(compras(), u("null"));  // picked twice, counted never
  f->Remover1Click();
  EXPECT_EQ(f->Inteiro(u("cli_001")), 0);
  EXPECT_EQ(f->Texto(u("nome_cliente")), QString());
  // An abandoned closing leaves the sale and the count alone.
  f->Alterar1Click();
  // The customer picked so far lives in the form only. Cancelling must leave nothing of it in the
  // sale.
  f->btCancelarClick();
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(situacaoVenda(), u("8:-"));
  EXPECT_EQ(compras(), u("null"));
}

// The count belongs to the closing and not to the pick: it goes up once, along with the sale's
// change of status.
TEST_F(MesaFechamentoTest, TheClosingCountsOnePurchaseForTheCustomerItClosesWith) {
  auto f = abrir();
  garcomEscolhido = 10;
  f->Alterar1Click();
  pagarNaTela(*f, kDinheiro, 90);
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(situacaoVenda(), u("1:10"));
  EXPECT_EQ(compras(), u("2"));  // a null count counts as 1
}

TEST_F(MesaFechamentoTest, AnItemAnotherTerminalAddsWhileTheFormIsOpenIsNeverClosedUnpaid) {
  auto f = abrir();
  pagarNaTela(*f, kDinheiro, 90);
  // The waiter's order entry on another terminal stores one more beer.
  auto outra = database().connect();
  // Runs on a connection of its own, as another terminal would, after the form has read its 90.
  // The function then brings the sale's stored total up to 98.
  outra->execScript(u("insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001,"
                      " ite_012) values (700, 1, 4, 104, 1, 8, 8, 4, 'N'); select fn_calcula_total_venda(700, 1);"));
  {
    ScriptedDialogs d;
    // The payment of 90 matches what the form shows but no longer what is stored, so the
    // confirmation has to compare with the database and stop.
    d.expectMessage(u("Atenção")).containing(u("foi alterada em outro terminal"));
    f->btConfirmaClick();
  }
  EXPECT_NE(f->Tag, 1);
  EXPECT_EQ(situacaoVenda(), u("8:-"));
  // The refusal must come before anything is written: neither a cash movement nor a closing record
  // may be left behind.
  EXPECT_EQ(texto(u("select count(*) from caixaitem")), u("0"));
  EXPECT_EQ(texto(u("select count(*) from encerravenda")), u("0"));
  // Opened again, the form pays for the whole sale.
  auto g = abrir();
  pagarNaTela(*g, kDinheiro, 98);
  g->btConfirmaClick();
  EXPECT_EQ(g->Tag, 1);
  // The closing record and the sum of its items both have to reach 98 = 90 + 8, so the late beer
  // is paid for and listed.
  EXPECT_EQ(texto(u("select enc_003 || ':' || (select sum(ite_003) from encerravendaitem) from encerravenda")),
            u("98:98"));
}

TEST_F(MesaFechamentoTest, TheCpfPromptKeepsWhatWasTypedAndSaysWhenItIsInvalid) {
  struct Caso {
    const char* resposta;  // null: the prompt is cancelled
    const char* esperado;
    bool invalido;
  };
  // Eleven digits pass as a CPF and fourteen as a CNPJ. An invalid or empty answer is still
  // stored, with a message, while a cancelled prompt keeps the former number.
  const Caso casos[] = {{"52998224725", "52998224725", false},
                        {"11222333000181", "11222333000181", false},
                        {"123", "123", true},
                        {"", "", true},
                        {nullptr, "52998224725", false}};
  auto f = abrir();
  f->Definir(u("cpf_cliente"), u("52998224725"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta ? c.resposta : "cancelado");
    ScriptedDialogs d;
    if (c.resposta)
      d.expectInput(u("CPF")).answer(u(c.resposta));
    else
      d.expectInput(u("CPF")).cancel();
    if (c.invalido) d.expectMessage(kAtencao, u("CPF/CNPJ inválido"));
    f->btCPFClick();
    EXPECT_EQ(f->Texto(u("cpf_cliente")), u(c.esperado));
    // Puts the known number back, so that no case starts from the answer of the one before; the
    // cancelled case depends on finding it.
    f->Definir(u("cpf_cliente"), u("52998224725"));
  }
}

TEST_F(MesaFechamentoTest, TheFeeDialogChangesWhatIsDueAndTheAmountsAreReadBack) {
  conn().execScript(u("update empresas set taxa_comissao = true"));
  QVariantMap recebido;
  // The maker that was registered is kept and put back after the click, as the registry outlives
  // this test.
  auto anterior = SubstituirFormulario(
      QStringLiteral("TfrmComissao"), [](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
        auto d = std::make_unique<QDialog>(owner);
        // The script below recognises the dialog by this name; without it the dialog would not be
        // matched.
        d->setObjectName(QStringLiteral("TfrmComissao"));
        return d;
      });
  ModalScript dialogo([](QDialog& d) { return d.objectName() == QLatin1String("TfrmComissao"); },
                      [&](QDialog& d) {
                        // Copies the properties the form set on the dialog before running it; they
                        // are checked after the dialog has gone.
                        for (const char* p : {"FIdVenda", "FVlrComissaoMaxima", "FComissao", "FTotal", "FTotalSemComissao"})
                          recebido[QString::fromLatin1(p)] = d.property(p);
                        // The dialog stores a fee of 4.50 set by hand.
                        conn().execScript(u("update venda set alterou_comissao = true, valor_comissao = 4.5 where ven_001 = 700"));
                        // The result of an accepted dialog, on which the form reads the amounts
                        // again.
                        return 1;
                      });
  auto f = abrir();
  pagarNaTela(*f, kDinheiro, 50);
  f->btComissaoClick();
  SubstituirFormulario(QStringLiteral("TfrmComissao"), anterior);
  EXPECT_EQ(recebido[u("FIdVenda")].toInt(), 700);
  EXPECT_DOUBLE_EQ(recebido[u("FVlrComissaoMaxima")].toDouble(), 9);
  EXPECT_DOUBLE_EQ(recebido[u("FComissao")].toDouble(), 9);
  // The dialog gets the amounts of the whole sale, 90 + 9 = 99, and not the 49 left after the
  // payment of 50.
  EXPECT_DOUBLE_EQ(recebido[u("FTotal")].toDouble(), 99);
  EXPECT_DOUBLE_EQ(recebido[u("FTotalSemComissao")].toDouble(), 90);
  EXPECT_DOUBLE_EQ(f->Valor(u("valor_comissao")), 4.5);
  // 90 + 4.50 - 50 = 44.50: the new fee counts and the payment entered before the dialog is kept.
  EXPECT_DOUBLE_EQ(f->lista.valor_restante, 44.5);
  EXPECT_EQ(f->edValorPagamento->text(), u("44,50"));
  // The closing takes the fee read back.
  pagarNaTela(*f, kDinheiro, 44.5);
  f->btConfirmaClick();
  ASSERT_EQ(f->Tag, 1);
  // The fee has a column of its own; ven_009 stays at 90 without it.
  EXPECT_EQ(texto(u("select valor_comissao || ':' || ven_009 from venda where ven_001 = 700")), u("4.5:90"));
  EXPECT_EQ(texto(u("select enc_006::text from encerravenda")), u("4.5"));
}

TEST_F(MesaFechamentoTest, AnUnregisteredFeeDialogIsSaidToBeUnavailable) {
  // An empty maker takes the dialog out of the registry. The former one is put back at the end for
  // the tests that follow.
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmComissao"), {});
  auto f = abrir();
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("A alteração da comissão ainda não está disponível neste sistema."));
  f->btComissaoClick();
  SubstituirFormulario(QStringLiteral("TfrmComissao"), anterior);
}

// ----------------------------------------------------------------- keys

TEST_F(MesaFechamentoTest, PercentAndApostropheInTheAmountMoveToThePaymentButtons) {
  for (const auto& [tecla, caractere] : {std::pair{int(Qt::Key_Percent), "%"}, std::pair{int(Qt::Key_Apostrophe), "'"}}) {
    SCOPED_TRACE(caractere);
    auto f = abrir();
    // Guards first() below, which must not be called on an empty list.
    ASSERT_FALSE(f->ScrollBox1->Botoes().isEmpty());
    // Sends the key together with its character to the amount field and returns the widget that
    // has the focus afterwards.
    QWidget* foco = kvtest::TeclaNoValorDePagamento(*f, *f->edValorPagamento, tecla, QString::fromLatin1(caractere));
    EXPECT_EQ(foco, f->ScrollBox1->Botoes().first());
  }
}

// A confirm key is spent by its first use even if the closing is refused, so a repeated or held
// key cannot confirm again. The button is not bound by this, and a new opening starts afresh.
TEST_F(MesaFechamentoTest, EachConfirmKeyWorksOncePerOpeningAlsoAfterARefusal) {
  auto f = abrir();
  pagarNaTela(*f, kDinheiro, 50);  // 40 short
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("O valor recebido é inferior ao valor da venda!"));
    // The key is passed by reference, hence the variable: the form sets it to 0 to show that it
    // has dealt with it.
    int k = Qt::Key_F6;
    f->FormKeyDown(k, Qt::NoModifier);
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(f->ckImprimirCupom->isChecked());
    // Spent: no further confirm by key, whatever key.
    for (int tecla : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F4}) {
      int t = tecla;
      f->FormKeyDown(t, Qt::NoModifier);
    }
    EXPECT_TRUE(f->ckImprimirCupom->isChecked());  // F7 did not untick it
    EXPECT_FALSE(f->controle);
  }
  EXPECT_EQ(situacaoVenda(), u("8:-"));
  EXPECT_TRUE(f->btConfirma->isEnabled());  // the button still confirms
  // 50 + 40 covers the 90, and the button closes the sale although the keys are spent.
  pagarNaTela(*f, kDinheiro, 40);
  f->ckImprimirCupom->setChecked(false);
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 1);
  EXPECT_EQ(situacaoVenda(), u("1:-"));
}

// Through the form: an amount of 21 digits, a mistyped 90.000,00, card
// 900,00 for the 90,00 the table owes and a sale on account whose customer
// pick was cancelled are each refused with their message; the sale, its
// payments, the cash movements and the customer account stay as they were.
TEST_F(MesaFechamentoTest, AbsurdAmountsAndAnOnAccountSaleWithoutCustomerAreRefusedWithTheirMessage) {
  // Taken before the form opens, so the comparison also covers whatever the opening itself might
  // write.
  const QString antes = retrato();
  auto f = abrir();
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("'100000000000000000000' não é um valor válido: o maior valor aceito é "
                                "9.999.999.999.999,99."));
    f->edValorPagamento->setText(u("100000000000000000000"));
    f->lista.btonclick(kDinheiro);
    d.expectMessage(kAtencao, u("O valor de R$ 90.000,00 é muito maior que o valor a pagar (R$ 90,00). "
                                "Confira o valor digitado."));
    f->edValorPagamento->setText(u("90.000,00"));
    f->lista.btonclick(kDinheiro);
    EXPECT_TRUE(f->lista.Parcelas().isEmpty());
    f->edValorPagamento->setText(u("900,00"));
    // The list accepts 900 on the card, ten times the amount due, and the refusal comes at the
    // confirmation: money over the amount is allowed as change for cash, not on a card.
    f->lista.btonclick(kCredito);
    ASSERT_EQ(f->lista.Parcelas().size(), 1);
    d.expectMessage(kAtencao, u("O valor recebido é superior ao valor da venda!"));
    f->btConfirmaClick();
    EXPECT_EQ(f->Tag, 0);
  }
  // The stored data is compared as a whole, so a partial write by the refused confirmation shows
  // up here.
  EXPECT_EQ(retrato(), antes);
  auto g = abrir();
  // 0 is the double's answer for a search closed without a choice; an on-account payment cannot be
  // confirmed without a customer.
  garcomEscolhido = 0;  // the customer pick is cancelled
  pagarNaTela(*g, kFiado, 90);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u("Não foi informado o cliente!"));
    g->btConfirmaClick();
    EXPECT_EQ(g->Tag, 0);
  }
  EXPECT_EQ(retrato(), antes);
}

TEST_F(MesaFechamentoTest, FourConfirmsWithoutFiscalDocumentAndTheTickIsStoredOnClose) {
  // Starts with the fiscal tick on, so that the test can see F4 take it off.
  opcao("CKEMITEFISCALBALCAO", true);
  auto f = abrir();
  EXPECT_TRUE(f->ckFiscal->isChecked());
  pagarNaTela(*f, kDinheiro, 90);
  f->ckImprimirCupom->setChecked(false);
  int k = Qt::Key_F4;
  f->FormKeyDown(k, Qt::NoModifier);  // no NFC-e scripted: a call would fail the test
  EXPECT_EQ(f->Tag, 1);
  // Set after a closing that went through; the refused one in the key test leaves it false.
  EXPECT_TRUE(f->controle);
  EXPECT_FALSE(f->ckFiscal->isChecked());
  EXPECT_TRUE(nfce->pedidos.empty());
  EXPECT_FALSE(LerImprimirFechamentoMesaBalcao());

  // Cancelling stores the tick too.
  conn().execScript(u("update venda set sit_001 = 8 where ven_001 = 700; delete from encerravendaitem; "
                      "delete from encerravenda; delete from caixaitem;"));
  // The sale was put back to status 8 and its closing rows removed, so the same sale can be opened
  // a second time.
  auto g = abrir();
  g->ckImprimirCupom->setChecked(true);
  int esc = Qt::Key_Escape;
  // Escape cancels: Tag stays 0, but the receipt tick is a preference and is stored all the same.
  g->FormKeyDown(esc, Qt::NoModifier);
  EXPECT_EQ(g->Tag, 0);
  EXPECT_TRUE(LerImprimirFechamentoMesaBalcao());
}

TEST_F(MesaFechamentoTest, TheSettingsFileIsRewrittenOnlyWhenTheTickChanged) {
  // Every write of the file replaces it (a new file renamed over the old one):
  // its identity on disk tells whether a closing wrote it.
  const auto identidade = [] {
    struct stat st {};
    // The inode number, or 0 if the file cannot be read. A replacement is created while the old
    // file still exists, so it cannot have the same number.
    return ::stat(ArquivoConfiguracao().toLocal8Bit().constData(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  const ino_t antes = identidade();
  // Without this check a missing file would give 0 before and after, and the comparisons for "not
  // written" would pass for nothing.
  ASSERT_NE(antes, ino_t{0});
  auto f = abrir();
  pagarNaTela(*f, kDinheiro, 90);
  f->ckImprimirCupom->setChecked(false);  // as stored
  f->btConfirmaClick();
  ASSERT_EQ(f->Tag, 1);
  f->Close();
  EXPECT_EQ(identidade(), antes) << "the closing and the close kept the stored tick: nothing to write";

  // Another sale closed with the tick changed: written, and read back.
  conn().execScript(u("update venda set sit_001 = 8 where ven_001 = 700; delete from encerravendaitem; "
                      "delete from encerravenda; delete from caixaitem;"));
  auto g = abrir();
  pagarNaTela(*g, kDinheiro, 90);
  g->ckImprimirCupom->setChecked(true);
  {
    ScriptedDialogs d;  // the receipt may not reach a printer here
    d.allowAll();
    g->btConfirmaClick();
  }
  ASSERT_EQ(g->Tag, 1);
  // The new reference value: the confirmation has written the changed tick, and Close() must find
  // nothing left to store.
  const ino_t depois = identidade();
  EXPECT_NE(depois, antes);
  EXPECT_TRUE(LerImprimirFechamentoMesaBalcao());
  g->Close();
  EXPECT_EQ(identidade(), depois) << "closing the form stores the same tick again: no second write";
}

// ----------------------------------------------------------------- end to end, with the receipt

class MesaCupomTest : public MesaFechamentoTest {
 protected:
  // Replaces the items by three beers and a plate, 3 x 8 + 40 = 64, with an add-on on the plate
  // only. The second switch brings up the question for the number of copies, which each test here
  // has to answer.
  void SetUp() override {
    MesaFechamentoTest::SetUp();
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
    // Three equal beers without add-ons and a plate with one.
    conn().execScript(
        u("delete from vendaitem where ven_001 = 700;"
          "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012,"
          "  acrescimo, desconto) values"
          "  (700, 1, 1, 104, 1, 8, 8, 4, 'N', 0, 0), (700, 1, 2, 101, 1, 40, 40, 4, 'N', 3, 0),"
          "  (700, 1, 3, 104, 1, 8, 8, 4, 'N', 0, 0), (700, 1, 4, 104, 1, 8, 8, 4, 'N', 0, 0);"
          "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional) values (700, 1, 2, 105);"
          "update venda set ven_009 = 64 where ven_001 = 700;"));
    opcao("CKEMITEFISCALBALCAO", true);
    opcao("CKIMPRIMIRVARIASVIASCUPOMMESA", true);
  }
  imptest::Impressoras imp;

  // Closes the sale with 70 in cash and returns the text printed on CAIXA. The single scripted
  // answer authorises the fiscal document, and of the two copies asked for, only one comes out as
  // a separate receipt.
  QString fecharImprimindo() {
    auto f = abrir();
    f->ckImprimirCupom->setChecked(true);
    pagarNaTela(*f, kDinheiro, 70);
    nfce->respostas = {autorizaNFCe()};
    ScriptedDialogs d;
    d.expectInput(u("Informe o número de vias a imprimir")).answer("2");
    f->btConfirmaClick();
    EXPECT_EQ(f->Tag, 1);
    EXPECT_TRUE(f->b_imprimir_fechamento);
    const QStringList cupons = imp.textos(QStringLiteral("CAIXA"));
    EXPECT_EQ(cupons.size(), 1);  // the document printed the other copy
    // Gives an empty string if nothing was printed, so the caller's text checks fail instead of
    // reading past the end.
    return cupons.value(0);
  }
};

TEST_F(MesaCupomTest, AClosingThroughTheDocumentPrintsTheReceiptItemByItem) {
  const QString cupom = fecharImprimindo();
  EXPECT_EQ(nfce->pedidos.size(), 1u);
  EXPECT_EQ(situacaoVenda(), u("1:-"));
  EXPECT_EQ(itens(), u("1:64:6:1"));
  // Without grouping each beer has its own line; the change printed below is 70 - 64 = 6.
  EXPECT_EQ(cupom.count(u("CERVEJA")), 3) << cupom.toStdString();
  EXPECT_TRUE(cupom.contains(u("Opcional: BACON (Valor: 3,00)"))) << cupom.toStdString();
  EXPECT_TRUE(cupom.contains(u("Dinheiro: 70,00"))) << cupom.toStdString();
  EXPECT_TRUE(cupom.contains(u("Troco: 6,00"))) << cupom.toStdString();
}

TEST_F(MesaCupomTest, GroupingPrintsEqualItemsWithoutAddOnsAsOneLine) {
  // Set before the form is opened and the receipt built.
  opcao("CKAGRUPARITENSIGUAISIMPRESSAOMESA", true);
  const QString cupom = fecharImprimindo();
  EXPECT_EQ(cupom.count(u("CERVEJA")), 1) << cupom.toStdString();
  // Quantity, unit price and total of the merged line: 3 x 8,00 = 24,00. The plate keeps its own
  // line, with its add-on below it.
  EXPECT_TRUE(cupom.contains(u(" 3     CERVEJA                     8,00    24,00"))) << cupom.toStdString();
  EXPECT_EQ(cupom.count(u("PRATO")), 1);
  EXPECT_TRUE(cupom.contains(u("Opcional: BACON (Valor: 3,00)"))) << cupom.toStdString();
}

TEST_F(MesaCupomTest, AFailedDocumentLeavesTheSaleOpenAndPrintsNothing) {
  auto f = abrir();
  f->ckImprimirCupom->setChecked(true);
  pagarNaTela(*f, kDinheiro, 64);
  // Taken after the payment was typed, which stays in the form until the closing, so any
  // difference afterwards comes from the confirmation.
  const QString antes = retrato();
  nfce->respostas = {recusaNFCe(539, u("Rejeição: duplicidade"))};
  ScriptedDialogs d;
  // The number of copies is asked before the document is sent, so the question appears even though
  // the document is then refused.
  d.expectInput(u("Informe o número de vias a imprimir")).answer("1");
  d.expectMessage(kAtencao).containing(u("539"));
  f->btConfirmaClick();
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(retrato(), antes);
  // The receipt waits for the fiscal answer: after a refusal no print job may exist.
  EXPECT_TRUE(imp.jobs.isEmpty());
}

}  // namespace
}  // namespace kvtest
