// The counter closing form, its discount dialogs and the free-text prompt, on
// the closing ground of FechamentoFixture: sale 700 (running number 31, items
// 40 + 30 + 20 = 90), the fiscal back-end a double, the receipts on the
// capture printer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "FechamentoFixture.h"
#include "printing/impressoras_teste.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/closing/AreaBotoesPagamento.h"
#include "sales/closing/TfrmControleBalcaoFechamento.h"
#include "sales/closing/TfrmDescontoSeparado.h"
#include "sales/closing/TfrmDescontoTotalPdv.h"
#include "sales/closing/TfrmInformarDados.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace kvtest {
namespace {

// Literals go through UTF-8 so that accented texts such as BALCÃO or Atenção compare equal to what
// the forms and messages hold.
QString u(const char* s) { return QString::fromUtf8(s); }

// Common ground for the counter tests. The fixture's modal runner hands each dialog that opens to
// one handler, and the handler turns to the hooks below: a test sets noDesconto, noTexto or
// clienteEscolhido first and then clicks on the form. The form is driven by direct calls to its
// methods, and results are read back both from its fields and from the database.
class BalcaoFechamentoTest : public FechamentoTest {
 protected:
  void SetUp() override {
    FechamentoTest::SetUp();
    RegistrarFormulariosFechamento();
    guarda = std::make_unique<ScriptedDialogs>();  // an unexpected dialog fails the test
    // Materials that already exist are left as they are by the conflict clause, so the commission
    // flag is set by a separate update that reaches old and new rows alike. People and couvert
    // counts are zeroed so that a total holds the items alone until a test adds charges.
    conn().execScript(
        u("insert into materiais (mat_001, emp_001, mat_003, tipo_produto, b_peso_balanca, b_exporta_peso_balanca,"
          "  b_exige_alterar_preco_venda) values (101, 1, 'X-BURGER', 0, false, false, false),"
          "  (102, 1, 'REFRI', 0, false, false, false), (103, 1, 'BATATA', 0, false, false, false)"
          "  on conflict do nothing;"
          "update materiais set calcula_comissao = true where mat_001 in (101, 102, 103);"
          "update venda set nro_pessoas = 0, nro_couvert_m = 0, nro_couvert_f = 0 where ven_001 = 700;"
          "update empresas set b_pdv_coletivo = true;"));
    // The handler's return value is the modal result the caller sees, so the discount and text
    // dialogs pass on the Tag their own buttons left behind. A hook that is not set leaves the
    // dialog untouched. A dialog of another type fails the test and counts as cancelled.
    modal->setHandler([this](QDialog& d) -> int {
      if (auto* s = dynamic_cast<TfrmDescontoSeparado*>(&d)) {
        abertosDesconto++;
        if (noDesconto) noDesconto(*s);
        return s->Tag;
      }
      if (auto* i = dynamic_cast<TfrmInformarDados*>(&d)) {
        tituloTexto = i->lblTitulo->text();
        textoInicial = i->edtMemo->text();
        if (noTexto) noTexto(*i);
        return i->Tag;
      }
      if (auto* b = dynamic_cast<TfrmBuscaRegistro*>(&d)) {
        // Zero or less plays the operator closing the search without a pick. A positive id is put
        // straight into valor_retorno, so no search is run and the id need not be in the result
        // grid.
        if (clienteEscolhido <= 0) return 0;
        b->valor_retorno = clienteEscolhido;
        b->Tag = 1;
        return 1;
      }
      ADD_FAILURE() << "janela inesperada: " << d.metaObject()->className();
      return 0;
    });
  }

  // Shows the counter form for sale 700 as the caller does.
  std::unique_ptr<TfrmControleBalcaoFechamento> abrir() {
    auto f = std::make_unique<TfrmControleBalcaoFechamento>();
    // The sale id has to be set before FormShow, which loads the sale. FormShow is called
    // directly, so no window appears on screen.
    f->FIdVenda = 700;
    f->FormShow();
    return f;
  }
  // Also puts the sale back to sit_001 = 0. Call it before abrir(), because the form picks its
  // settings by the type it finds when it opens.
  void tipo(const char* t) {
    conn().execScript(u("update venda set ven_024 = '%1', sit_001 = 0 where ven_001 = 700").arg(u(t)));
  }
  // The cashier pays through the payment buttons.
  static void pagar(TfrmControleBalcaoFechamento& f, int forma, double valor) {
    // The amount goes into the box before the button is pressed, since btonclick is told only the
    // payment form. CalculaValorPago then brings the paid amount and the change up to date.
    f.edtValor->setText(QString::number(valor));
    f.lista.carregaPagamentosBotoes();
    f.lista.btonclick(forma);
    f.CalculaValorPago();
  }
  // A discount confirmed in the dialog: percentage or amount, reason.
  void descontoConfirmado(const QString& percentual, const QString& valor, const QString& motivo) {
    // The texts are captured by value because the lambda runs later, when the dialog opens, and
    // the arguments may be temporaries. It stays in place until replaced, so a second click on the
    // discount button would replay it.
    noDesconto = [=](TfrmDescontoSeparado& s) {
      s.edDescontoPercent->setText(percentual);
      s.AplicarPercentual();
      // The amount is applied after the percentage and so has the last word: with "0" and "20" the
      // owner first receives 0 % and then 20.00. An empty amount leaves the percentage in force.
      if (!valor.isEmpty()) {
        s.edDescontoValor->setText(valor);
        s.AplicarValor();
      }
      s.edtMotivo->setText(motivo);
      s.btConfirmarClick();
    };
  }
  // One "item:discount" pair per item in item order, with a missing discount shown as 0. Cancelled
  // items are listed too, which lets a test prove that they received no share.
  QString descontosItens() {
    return texto(u("select string_agg(ite_001 || ':' || coalesce(desconto, 0), ' ' order by ite_001) from vendaitem "
                   "where ven_001 = 700"));
  }
  // One "amount:reason:user" group per log row in the order written. With no rows the aggregate is
  // null, which the tests compare with an empty QString.
  QString logDescontos() {
    return texto(u("select string_agg(valor || ':' || coalesce(motivo, '') || ':' || coalesce(id_usuario, 0), ' ' "
                   "order by id) from vendadesconto"));
  }

  void TearDown() override {
    // The guard was created after the base SetUp and goes before the base TearDown, in reverse
    // order.
    guarda.reset();
    FechamentoTest::TearDown();
  }

  std::unique_ptr<ScriptedDialogs> guarda;
  std::function<void(TfrmDescontoSeparado&)> noDesconto;
  std::function<void(TfrmInformarDados&)> noTexto;
  int abertosDesconto = 0;
  // The customer the search dialog returns; 0 means the search is cancelled.
  int clienteEscolhido = 0;
  QString tituloTexto, textoInicial;
};

// ----------------------------------------------------------------- opening

TEST_F(BalcaoFechamentoTest, PercentAndApostropheInTheAmountMoveToThePaymentButtons) {
  // A fresh form for each key, so the focus left on a button by the first key cannot make the
  // second one pass.
  for (const auto& [tecla, caractere] : {std::pair{int(Qt::Key_Percent), "%"}, std::pair{int(Qt::Key_Apostrophe), "'"}}) {
    SCOPED_TRACE(caractere);
    auto f = abrir();
    // first() must not be called on an empty list, so the test stops here if no payment button was
    // built.
    ASSERT_FALSE(f->ScrollBox1->Botoes().isEmpty());
    QWidget* foco = kvtest::TeclaNoValorDePagamento(*f, *f->edtValor, tecla, QString::fromLatin1(caractere));
    EXPECT_EQ(foco, f->ScrollBox1->Botoes().first());
  }
}

// The switches are turned on for slips, tables and counter together, so a false in a row below
// proves that the sale type ignores the switch and not that the switch was off.
TEST_F(BalcaoFechamentoTest, SettingsFollowTheSaleType) {
  for (const char* chave :
       {"TAXAADICIONALCOMANDA", "CKCOUVERTCOMANDA", "CKCOUVERTMESA", "CKLIBERACAOPOSFECHAMENTOCOMANDA",
        "CKUTILIZAPAINELSENHABALCAO", "CKCEDERTROCOGARCOMCOMANDA", "CKCEDERTROCOGARCOMMESA",
        "CKIMPRIMIRVARIASVIASCUPOMBALCAO", "CKAGRUPARITENSIGUAISIMPRESSAOMESA"})
    GravarConfiguracaoBoolean(u(chave), true);
  GravarConfiguracaoDecimal(u("EDVALORCOUVERTMASC"), 12);
  GravarConfiguracaoDecimal(u("EDVALORCOUVERTMASCCOMANDA"), 7);
  GravarConfiguracaoTexto(u("EDMENSAGEMTXSERVICO"), u("TAXA MESA"));
  GravarConfiguracaoTexto(u("EDMENSAGEMTXSERVICOCOMANDA"), u("TAXA COMANDA"));
  // A text of blanks counts as not set: the table sale falls back to the built-in "Couvert (+):",
  // the same label the counter sale gets.
  GravarConfiguracaoTexto(u("EDMENSAGEMCOUVERTMESA"), u("  "));
  GravarConfiguracaoTexto(u("EDMENSAGEMCOUVERTCOMANDA"), u("COUVERT COMANDA"));
  // The table sale takes its service fee from this company flag, while the slip has its own
  // setting. With the flag off the M row expects no fee and the C row still expects one.
  conn().execScript(u("update empresas set taxa_comissao = false"));  // TAXAADICIONAL
  struct Caso {
    const char* tipo;
    bool taxa, couvert, liberacao, painel, troco, vias, agrupa;
    double masc;
    const char* mensagemTaxa;
    const char* mensagemCouvert;
    const char* descricao;
  };
  // Each row is the outcome for one type. The couvert price, for example, is 0 at the counter, 7
  // from the slip setting and 12 from the table setting, although both settings are stored during
  // all three runs.
  for (const Caso& c : {Caso{"B", false, false, false, true, false, true, false, 0, "", "Couvert (+):", "BALCÃO"},
                        Caso{"C", true, true, true, false, true, false, false, 7, "TAXA COMANDA", "COUVERT COMANDA",
                             "COMANDA 15"},
                        Caso{"M", false, true, false, false, true, false, true, 12, "TAXA MESA", "Couvert (+):",
                             "MESA 3"}}) {
    SCOPED_TRACE(c.tipo);
    tipo(c.tipo);
    // The number 15 is stored for all three types, but only the slip's description shows it, as
    // "COMANDA 15"; the table keeps "MESA 3".
    conn().execScript(u("update venda set ven_026 = 15 where ven_001 = 700"));
    auto f = abrir();
    EXPECT_EQ(f->b_taxa_adicional, c.taxa);
    EXPECT_EQ(f->b_couvert, c.couvert);
    EXPECT_EQ(f->b_aguarda_liberacao, c.liberacao);
    EXPECT_EQ(f->utiliza_painel_senha, c.painel);
    EXPECT_EQ(f->cede_troco_garcom, c.troco);
    EXPECT_EQ(f->imprime_varias_vias_cupom, c.vias);
    EXPECT_EQ(f->agrupa_itens_cupom, c.agrupa);
    EXPECT_DOUBLE_EQ(f->Valor(u("couvert_m")), c.masc);
    EXPECT_EQ(f->sMensagemTxServico, u(c.mensagemTaxa));
    EXPECT_EQ(f->sMensagemCouvert, u(c.mensagemCouvert));
    EXPECT_EQ(f->Texto(u("descricao_mesa")), u(c.descricao));
    // isHidden() tells whether the label itself was hidden. isVisible() would be false for all
    // types here, because the form is never shown on screen.
    EXPECT_EQ(f->lblNomePainel->isHidden(), u(c.tipo) == u("B"));
  }
}

TEST_F(BalcaoFechamentoTest, NoOpenCashSessionRefusesTheShowing) {
  conn().execScript(u("update caixa set id_situacao = 1"));
  // The cash session is gone in both places, the table and the id kept in Projeto, so the form
  // finds none in either.
  Projeto.iIDCaixa = 0;
  auto f = std::make_unique<TfrmControleBalcaoFechamento>();
  f->FIdVenda = 700;
  ScriptedDialogs d;
  d.expectMessage(u("Atenção"), u("Não existe caixa aberto para o usuário administrador!"));
  f->FormShow();
  // After the refusal the sale is not loaded: the dataset stays empty and Tag stays 0, which a
  // caller reads as not closed.
  EXPECT_EQ(f->Tag, 0);
  EXPECT_EQ(f->cdsVendaMesa.RecordCount(), 0);
}

TEST_F(BalcaoFechamentoTest, TotalsCoverChargesFeeAndAmountsPerPerson) {
  tipo("M");
  GravarConfiguracaoBoolean(u("CKCOUVERTMESA"), true);
  GravarConfiguracaoDecimal(u("EDVALORCOUVERTMASC"), 10);
  // Raising item 3 to 30 brings the items to 40 + 30 + 30 = 100, in step with ven_009. The fee is
  // 10 % of that, 10; two couverts at 10 make 20; the total is 100 + 10 + 20 = 130, or 32.50 for
  // each of four people.
  conn().execScript(
      u("update empresas set taxa_comissao = true;"
        "update venda set ven_009 = 100, nro_couvert_m = 2, nro_pessoas = 4 where ven_001 = 700;"
        "update vendaitem set ite_005 = 30 where ven_001 = 700 and ite_001 = 3;"));
  {
    auto f = abrir();
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_tx")), 10);
    EXPECT_DOUBLE_EQ(f->Valor(u("total_couvert")), 20);
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_total_venda")), 130);
    EXPECT_EQ(f->lblValorDesconto->text(), u("0,00"));  // beside "Desconto: " the discount given (none yet)
    // The total label shows the items without fee and couvert, while the amount box proposes the
    // full 130 still to be paid.
    EXPECT_EQ(f->lblValorTotal->text(), u("100,00"));
    EXPECT_EQ(f->edtValor->text(), u("130,00"));
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_pessoa_total")), 32.5);
  }
  // With 30 paid ahead, 130 - 30 = 100 remains and valor_pessoa becomes 100 / 4 = 25.
  // valor_pessoa_total keeps dividing the whole 130, so it stays at 32.50.
  antecipar(kDinheiro, 30);
  {
    auto f = abrir();
    EXPECT_DOUBLE_EQ(f->Valor(u("total_pago_antecipado")), 30);
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_pessoa")), 25);
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_pessoa_total")), 32.5);
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_restante")), 100);
  }
  // The fee: only items that bear it, none when revoked, the stored one when set by hand.
  struct Caso {
    const char* sql;
    double taxa;
  };
  // The rows build on each other, as the database is not reset between them. Without item 3 the
  // fee base is 70, giving 7; revoking gives 0 whatever the base; the last row lifts the
  // revocation and stores 4.5, which is taken as it is instead of being worked out from the items.
  for (const Caso& c : {Caso{"update materiais set calcula_comissao = false where mat_001 = 103", 7},
                        Caso{"update venda set revogou_comissao = true where ven_001 = 700", 0},
                        Caso{"update venda set revogou_comissao = false, alterou_comissao = true, "
                             "valor_comissao = 4.5 where ven_001 = 700",
                             4.5}}) {
    SCOPED_TRACE(c.sql);
    conn().execScript(u(c.sql));
    auto f = abrir();
    EXPECT_DOUBLE_EQ(f->Valor(u("valor_tx")), c.taxa);
  }
  // No people counted: the amounts per person are the totals.
  conn().execScript(u("update venda set nro_pessoas = 0 where ven_001 = 700"));
  auto f = abrir();
  EXPECT_DOUBLE_EQ(f->Valor(u("valor_pessoa_total")), f->Valor(u("valor_total_venda")));
}

TEST_F(BalcaoFechamentoTest, StoredNameRules) {
  tipo("B");
  // The placeholder name is not a customer's name: opening the form clears it in the database
  // itself, without waiting for a confirmation.
  conn().execScript(u("update venda set nome_cliente = 'NAO IDENTIFICADO' where ven_001 = 700"));
  {
    auto f = abrir();
    EXPECT_EQ(texto(u("select coalesce(nome_cliente, '') from venda where ven_001 = 700")), QString());
    EXPECT_TRUE(f->edtNomeCliente->isHidden());
  }
  // The name box of a counter sale is hidden until this setting is on, as the opening before it
  // and the one after it show.
  GravarConfiguracaoBoolean(u("BALCAO_CLIENTE_FECHAMENTO"), true);
  // Customer 11 carries the placeholder in lower case, so the pick below also proves that the
  // comparison ignores case. The purchase count starts at 3 so that an increment by the pick would
  // show.
  conn().execScript(
      u("update venda set nome_cliente = 'PEDRO' where ven_001 = 700;"
        "insert into clientes (cli_001, emp_001, cli_002, cli_004, sit_001) values"
        "  (11, 1, 'nao identificado', '', 4);"
        "update clientes set qtde_compra = 3 where cli_001 = 10;"));
  auto f = abrir();
  EXPECT_FALSE(f->edtNomeCliente->isHidden());
  EXPECT_EQ(f->edtNomeCliente->text(), u("PEDRO"));
  // A confirmed pick: the customer and its name stored and shown; its purchase
  // is counted by the closing, not by the pick.
  clienteEscolhido = 10;
  EXPECT_EQ(f->Alterar1Click(), 10);
  EXPECT_EQ(texto(u("select nome_cliente || ':' || (select qtde_compra from clientes where cli_001 = 10) "
                    "from venda where ven_001 = 700")),
            u("MARIA:3"));
  EXPECT_EQ(f->edtNomeCliente->text(), u("MARIA"));
  // The unidentified customer leaves the stored name empty; a cancelled pick changes nothing.
  clienteEscolhido = 11;
  f->Alterar1Click();
  EXPECT_EQ(texto(u("select coalesce(nome_cliente, '') from venda where ven_001 = 700")), QString());
  clienteEscolhido = 0;
  // A cancelled search returns the customer already on the sale, here 11 from the pick before it,
  // and not 0.
  EXPECT_EQ(f->Alterar1Click(), 11);
  f->Remover1Click();
  EXPECT_EQ(f->Inteiro(u("cli_001")), 0);
  // An order slip keeps the label and an empty box.
  tipo("C");
  auto c = abrir();
  EXPECT_FALSE(c->lblNomePainel->isHidden());
  EXPECT_EQ(c->edtNomeCliente->text(), QString());
}

TEST_F(BalcaoFechamentoTest, CpfThroughTheFreeTextPrompt) {
  tipo("B");
  conn().execScript(u("update venda set cpf_cliente = '111' where ven_001 = 700"));
  auto f = abrir();
  struct Caso {
    const char* digitado;
    bool confirma;
    const char* fica;
    bool aviso;
  };
  // The rows share one form, so the stored number carries over. Cancelling and confirming an empty
  // text both leave 111. The third number has correct check digits and replaces it. The last one
  // draws the warning but is stored all the same: the check informs and does not block.
  for (const Caso& c : {Caso{"52998224725", false, "111", false}, Caso{"", true, "111", false},
                        Caso{"52998224725", true, "52998224725", false}, Caso{"123", true, "123", true}}) {
    SCOPED_TRACE(c.digitado);
    // The lambda refers to the current row, which is enough because the prompt opens and closes
    // inside btCPFClick of the same round.
    noTexto = [&](TfrmInformarDados& i) {
      i.edtMemo->setText(u(c.digitado));
      c.confirma ? i.btConfirmarClick() : i.btCancelarClick();
    };
    ScriptedDialogs d;
    if (c.aviso) d.expectMessage(u("Atenção"), u("CPF/CNPJ inválido"));
    f->btCPFClick();
    EXPECT_EQ(tituloTexto, u("Informe o CPF"));
    EXPECT_EQ(f->Texto(u("cpf_cliente")), u(c.fica));
  }
}

// ----------------------------------------------------------------- discounts

TEST_F(BalcaoFechamentoTest, TheDiscountRightIsCheckedAndASupervisorMayGiveIt) {
  tipo("B");
  Projeto.iUsuario = 2;
  Projeto.sUsuario = u("JOAO");
  conn().execScript(u("update usuarios set b_descontofechamentobalcao = false where usu_001 = 2"));
  auto f = abrir();
  int supervisor = 0;
  QStringList pedidos;
  // The identification dialog is replaced through a global setter that returns the previous one.
  // The replacement refers to locals of this test, so the previous one has to be put back before
  // they go out of scope.
  DialogoIdentificacao anterior = DefinirDialogoIdentificacao([&](QWidget*, const QString& campo, int& id) {
    pedidos << campo;
    id = supervisor;
    return supervisor > 0;
  });
  {
    ScriptedDialogs d;
    d.expectMessage(u("Atenção"), u("Sem permissão para desconto no fechamento!"));
    f->btDescontosClick();
  }
  EXPECT_EQ(abertosDesconto, 0);
  supervisor = 20;
  noDesconto = [](TfrmDescontoSeparado& s) { s.btCancelarClick(); };
  f->btDescontosClick();
  EXPECT_EQ(abertosDesconto, 1);
  // One request for the refused click and one for the granted click: the refusal is not
  // remembered.
  EXPECT_EQ(pedidos.size(), 2);
  DefinirDialogoIdentificacao(anterior);
}

TEST_F(BalcaoFechamentoTest, DiscountsByPercentageAndAmountWithItemSharesAndLog) {
  tipo("B");
  // Items 1, 2 and 4 (40 + 40 + 20) make up the 100 of ven_009. Item 3 is set to sit_001 = 2 and
  // must get no share. Item 2 already has a discount of 1, which has to survive whatever is
  // applied and undone below.
  conn().execScript(
      u("update venda set ven_009 = 100 where ven_001 = 700;"
        "update vendaitem set ite_003 = 40, ite_005 = 40, desconto = 1 where ven_001 = 700 and ite_001 = 2;"
        "update vendaitem set sit_001 = 2 where ven_001 = 700 and ite_001 = 3;"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012)"
        "  values (700, 1, 4, 103, 1, 20, 20, 4, 'N');"));
  auto f = abrir();
  // 10 % of 100: the items of 40, 40 and 20 get 4, 4 and 2 on top of what they had.
  descontoConfirmado(u("10"), QString(), u("CLIENTE FIEL"));
  f->btDescontosClick();
  EXPECT_DOUBLE_EQ(f->desconto(), 10);
  EXPECT_DOUBLE_EQ(f->Valor(u("valor_total_venda")), 90);
  EXPECT_EQ(descontosItens(), u("1:4 2:5 3:0 4:2"));
  EXPECT_EQ(logDescontos(), u("10:CLIENTE FIEL:1"));
  // A second discount, by amount, replaces the first: shares from the amount's percentage, one log row.
  descontoConfirmado(u("0"), u("20"), u("GERENTE"));
  f->btDescontosClick();
  EXPECT_DOUBLE_EQ(f->desconto(), 20);
  EXPECT_DOUBLE_EQ(f->desconto_percent(), 20);
  // The shares are 20 % of 40, 40 and 20, added to the items' own discounts and not to the first
  // shares: item 2 ends at 1 + 8 = 9, where adding to its 5 would give 13.
  EXPECT_EQ(descontosItens(), u("1:8 2:9 3:0 4:4"));
  EXPECT_EQ(logDescontos(), u("20:GERENTE:1"));
  // A cancelled dialog writes nothing (the form keeps what the dialog applied).
  noDesconto = [](TfrmDescontoSeparado& s) {
    s.edDescontoPercent->setText(u("50"));
    s.AplicarPercentual();
    s.btCancelarClick();
  };
  f->btDescontosClick();
  EXPECT_EQ(descontosItens(), u("1:8 2:9 3:0 4:4"));
  EXPECT_EQ(logDescontos(), u("20:GERENTE:1"));
  // Abandoning the form gives the items their discounts back and drops the log row.
  f->btCancelarClick();
  f.reset();
  EXPECT_EQ(descontosItens(), u("1:0 2:1 3:0 4:0"));
  EXPECT_EQ(logDescontos(), QString());
  // A new opening starts again from the items' own discounts.
  auto g = abrir();
  EXPECT_DOUBLE_EQ(g->desconto(), 0);
  descontoConfirmado(u("10"), QString(), u("DE NOVO"));
  g->btDescontosClick();
  // Item 2 shows 1 + 4 = 5 again, so nothing of the abandoned 20 % was left in the base.
  EXPECT_EQ(descontosItens(), u("1:4 2:5 3:0 4:2"));
}

TEST_F(BalcaoFechamentoTest, OneItemTakesTheWholeAmountAndAZeroBaseGivesNoPercentage) {
  tipo("B");
  // With one item of 40 left there is nothing to split. The 3.33 is 8.325 % of the total, and the
  // item must still receive exactly 3.33, with no cent lost on the way through the percentage.
  conn().execScript(u("delete from vendaitem where ven_001 = 700 and ite_001 > 1; "
                      "update venda set ven_009 = 40 where ven_001 = 700;"));
  auto f = abrir();
  descontoConfirmado(u("0"), u("3.33"), u("ARREDONDA"));
  f->btDescontosClick();
  EXPECT_EQ(descontosItens(), u("1:3.33"));
  EXPECT_EQ(logDescontos(), u("3.33:ARREDONDA:1"));
  conn().execScript(u("update venda set ven_009 = 0 where ven_001 = 700"));
  auto g = abrir();
  // Called without the dialog, with 2 for an amount. On a total of 0 the percentage cannot be
  // worked out and is kept at 0, while the amount of 5 stays.
  g->aplicaDesconto(2, 5);
  EXPECT_DOUBLE_EQ(g->desconto_percent(), 0);
  EXPECT_DOUBLE_EQ(g->desconto(), 5);
}

// ----------------------------------------------------------------- the closing

class BalcaoCupomTest : public BalcaoFechamentoTest {
 protected:
  // Adds what a complete closing needs: a CAIXA printer section, and a fiscal double that receives
  // the authorisation requests for as long as it lives.
  void SetUp() override {
    BalcaoFechamentoTest::SetUp();
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
    nfce = std::make_unique<NFCeTeste>(&DefinirAutorizadorNFCe);
  }
  void TearDown() override {
    // The double is destroyed first, while the base fixture it was set up on is still in place.
    nfce.reset();
    BalcaoFechamentoTest::TearDown();
  }
  // As a member it is built before SetUp runs, so the capture already exists when the CAIXA
  // section is configured.
  imptest::Impressoras imp;
  std::unique_ptr<NFCeTeste> nfce;
};

// One closing followed through its records. 90 less 10 % is 81, and 100 in cash gives 19 change.
// The call number goes from 41 to 42, and the sale ends with a discount of 9 and a total of 81.
TEST_F(BalcaoCupomTest, ACounterSaleClosesWithReceiptCallSlipCallNumberAndStock) {
  tipo("B");
  Projeto.sEmpFantasia = u("KESTROVA BURGER");
  GravarConfiguracaoBoolean(u("CKUTILIZAPAINELSENHABALCAO"), true);
  GravarConfiguracaoBoolean(u("CKEMITEFISCALBALCAO"), true);
  GravarConfiguracaoBoolean(u("PAINEL_ZERAR_DIA"), true);
  GravarConfiguracaoBoolean(u("BALCAO_CLIENTE_FECHAMENTO"), true);
  GravarOpcaoImprimir(u("MESA_BALCAO"), true);
  conn().execScript(
      u("update empresas set painel_numero_chamada = 41;"
        "insert into materiais (mat_001, emp_001, mat_003, tipo_produto, b_peso_balanca, b_exporta_peso_balanca,"
        "  b_exige_alterar_preco_venda) values (201, 1, 'BACON', 0, false, false, false) on conflict do nothing;"
        "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
        "  values (700, 1, 1, 201, 2, 6);"));
  auto f = abrir();
  EXPECT_TRUE(f->ckFiscal->isChecked());
  f->edtNomeCliente->setText(u("CARLOS"));
  // Picked twice: the purchase is counted once, by the closing.
  conn().execScript(u("update clientes set qtde_compra = 3 where cli_001 = 10"));
  clienteEscolhido = 10;
  f->Alterar1Click();
  f->Alterar1Click();
  // The pick has put the customer's own name on the sale, so CARLOS is typed again. The typed name
  // is the one stored by the closing, and the customer's purchase is still counted.
  f->edtNomeCliente->setText(u("CARLOS"));
  descontoConfirmado(u("10"), QString(), u("PROMO"));
  f->btDescontosClick();
  pagar(*f, kDinheiro, 100);
  EXPECT_DOUBLE_EQ(f->lista.valor_troco, 19);
  // One scripted answer, and below one request counted: the closing asks for authorisation a
  // single time.
  nfce->respostas = {autorizaNFCe()};
  ScriptedDialogs d;
  d.allowAll();
  f->btConfirmarClick();
  ASSERT_EQ(f->Tag, 1);
  EXPECT_TRUE(f->b_imprimir_fechamento);
  EXPECT_EQ(nfce->pedidos.size(), 1u);
  EXPECT_EQ(texto(u("select sit_001 || ':' || painel_numero_chamada || ':' || nome_cliente || ':' || ven_007 || ':' "
                    "|| ven_009 from venda where ven_001 = 700")),
            u("1:42:CARLOS:9:81"));
  // The payment is stored as the 81 due with the 19 of change beside it, and not as the 100 handed
  // over.
  EXPECT_EQ(itens(), u("1:81:19:1"));
  EXPECT_EQ(texto(u("select qtde_compra from clientes where cli_001 = 10")), u("4"));
  // The discount shares stay after a closing.
  EXPECT_EQ(descontosItens(), u("1:4 2:3 3:2"));
  EXPECT_EQ(logDescontos(), u("9:PROMO:1"));
  // The history has a line for each product sold and for the add-on, whose quantity is 2. The
  // movement table checked next receives the add-on alone.
  EXPECT_EQ(texto(u("select string_agg(id_produto || ':' || qtde || ':' || modulo, ' ' order by id_produto) "
                    "from historico_estoque")),
            u("101:1:BALCAO 102:1:BALCAO 103:2:BALCAO 201:2:BALCAO"));
  EXPECT_EQ(texto(u("select string_agg(id_material || ':' || quantidade || ':' || tipo_movimento, ' ') "
                    "from movimentoestoque where id_venda = 700")),
            u("201:2:S"));
  // The call slip first, then the receipt (the fiscal document was the only copy asked: none).
  ASSERT_GE(imp.jobs.size(), 1);
  EXPECT_TRUE(imp.jobs[0].texto.contains(u("COMANDA: 31"))) << imp.jobs[0].texto.toStdString();
  // Destroying the form undoes the discount only after an abandoned closing; here the log row must
  // survive it.
  f.reset();  // the closed sale keeps its discount
  EXPECT_EQ(logDescontos(), u("9:PROMO:1"));
}

// The fiscal switch is not set, so the box starts unticked and a plain receipt is the single print
// job. Paying 95 on a sale of 90 gives the change line its 5,00.
TEST_F(BalcaoCupomTest, WithoutFiscalDocumentTheCounterReceiptGoesThroughTheHiddenForm) {
  tipo("B");
  GravarOpcaoImprimir(u("MESA_BALCAO"), true);
  auto f = abrir();
  EXPECT_FALSE(f->ckFiscal->isChecked());
  pagar(*f, kDinheiro, 95);
  ScriptedDialogs d;
  d.allowAll();
  f->btConfirmarClick();
  ASSERT_EQ(f->Tag, 1);
  ASSERT_EQ(imp.jobs.size(), 1);
  const QString& cupom = imp.jobs[0].texto;
  EXPECT_TRUE(cupom.contains(u("Venda: 31"))) << cupom.toStdString();
  EXPECT_TRUE(cupom.contains(u("Dinheiro")));
  EXPECT_TRUE(cupom.contains(u("95,00")));
  EXPECT_TRUE(cupom.contains(u("TROCO")));
  EXPECT_TRUE(cupom.contains(u("5,00")));
}

TEST_F(BalcaoCupomTest, AnAddOnWhoseStockTheTouchScreenTookIsNotTakenAgain) {
  // Item 1's BACON left stock when the touch counter wrote the item; item 2's
  // CHEDDAR came from a screen that takes add-ons at the closing.
  tipo("B");
  // The last insert plays the touch counter: an outgoing movement already tied to sale 700, item 1
  // and BACON. Nothing of the kind exists for CHEDDAR.
  conn().execScript(
      u("insert into materiais (mat_001, emp_001, mat_003, tipo_produto, b_peso_balanca, b_exporta_peso_balanca,"
        "  b_exige_alterar_preco_venda) values (201, 1, 'BACON', 0, false, false, false),"
        "  (202, 1, 'CHEDDAR', 0, false, false, false) on conflict do nothing;"
        "insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
        "  values (700, 1, 1, 201, 2, 6), (700, 1, 2, 202, 1, 3);"
        "insert into movimentoestoque (id_empresa, id_material, quantidade, tipo_movimento, id_venda, id_vendaitem)"
        "  values (1, 201, 2, 'S', 700, 1);"));
  auto f = abrir();
  pagar(*f, kDinheiro, 95);
  ScriptedDialogs d;
  d.allowAll();
  f->btConfirmarClick();
  ASSERT_EQ(f->Tag, 1);
  // In order of writing, the row that was there comes first and the closing adds CHEDDAR's alone.
  // A second BACON row would take the same stock twice.
  EXPECT_EQ(texto(u("select string_agg(id_material || ':' || id_vendaitem || ':' || quantidade, ' ' order by id_movimento)"
                    " from movimentoestoque where id_venda = 700 and tipo_movimento = 'S'")),
            u("201:1:2 202:2:1"));
  // Both keep their history line.
  EXPECT_EQ(texto(u("select count(*) from historico_estoque where id_produto in (201, 202)")), u("2"));
}

// The first function key uses up the keyboard confirmation even when it is refused: controle turns
// true and the later F6 does nothing, although the sale is by then paid in full. The button is not
// bound by that flag and still closes the sale.
TEST_F(BalcaoCupomTest, FunctionKeysConfirmOncePerOpening) {
  tipo("B");
  auto f = abrir();
  ScriptedDialogs d;
  d.allowAll();
  int tecla = Qt::Key_F4;  // nothing paid: refused
  f->FormKeyDown(tecla, {});
  EXPECT_TRUE(f->controle);
  EXPECT_EQ(f->Tag, 0);
  pagar(*f, kDinheiro, 90);
  tecla = Qt::Key_F6;
  f->FormKeyDown(tecla, {});
  EXPECT_EQ(f->Tag, 0);
  f->btConfirmarClick();
  EXPECT_EQ(f->Tag, 1);
}

// ----------------------------------------------------------------- the total-discount dialog

class DescontoTotalPdvTest : public BalcaoFechamentoTest {
 protected:
  std::unique_ptr<TfrmDescontoTotalPdv> abrirTotal() {
    auto f = std::make_unique<TfrmDescontoTotalPdv>();
    f->FIdVenda = 700;
    f->FormShow();
    return f;
  }
  // No focus event arrives in these tests, so the exit handler is called by hand. It works out the
  // percentage from the amount and has to run before the confirmation.
  static void digitar(TfrmDescontoTotalPdv& f, const char* valor, const char* motivo) {
    f.edtValor->setText(u(valor));
    f.edtValorExit();
    f.edtMotivo->setText(u(motivo));
  }
};

TEST_F(DescontoTotalPdvTest, RefusalsAndTheBaseWithTheServiceCharge) {
  conn().execScript(u("update empresas set taxa_comissao = true"));  // base 90 + 9
  struct Caso {
    const char* valor;
    const char* mensagem;  // null: recorded
  };
  // The order of the rows matters. 99.01 is one cent over the base of 99, and 99 is exactly the
  // limit and is recorded as 100 %. The 5 would fit by itself and is refused only because the row
  // before it left a discount on the sale.
  for (const Caso& c : {Caso{"0", "Informe o valor do desconto"},
                        Caso{"99.01", "Valor do desconto não pode ser maior que o total da venda, verifique..."},
                        Caso{"99", nullptr},
                        Caso{"5", "Já existe um desconto lançado, para efetuar um novo desconto no total exclua o "
                                  "desconto atual e lance novamente!"}}) {
    SCOPED_TRACE(c.valor);
    auto f = abrirTotal();
    digitar(*f, c.valor, "ANIVERSARIO");
    ScriptedDialogs d;
    if (c.mensagem) d.expectMessage(u("Atenção"), u(c.mensagem));
    int enter = Qt::Key_Return;
    // Enter in the reason box confirms, just as the button does.
    f->ControlKeyDown(f->edtMotivo, enter, {});
    EXPECT_EQ(f->FLancouDesconto, c.mensagem == nullptr);
    if (!c.mensagem) {
      EXPECT_DOUBLE_EQ(f->DescontoLancado, 99);
      EXPECT_DOUBLE_EQ(f->PercentualLancado, 100);
      EXPECT_EQ(f->edtValor->text(), u("0,000"));
    }
  }
  EXPECT_EQ(logDescontos(), u("99:ANIVERSARIO:1"));
  EXPECT_EQ(texto(u("select desconto_total from venda where ven_001 = 700")), u("99"));
}

TEST_F(DescontoTotalPdvTest, ConfirmRecordsWhatWasTypedAndCancelRecordsNothing) {
  {
    auto f = abrirTotal();
    f->edtPorcentagem->setText(u("10"));
    f->edtPorcentagemExit();
    // Leaving the percentage box fills the amount: 10 % of 90 is 9. Cancelling then leaves the log
    // empty, so working out the amount writes nothing.
    EXPECT_EQ(f->edtValor->text(), u("9,000"));
    f->btCancelarClick();
    EXPECT_FALSE(f->FLancouDesconto);
  }
  EXPECT_EQ(logDescontos(), QString());
  {
    auto f = abrirTotal();
    // The fixture's guard would fail the test on a message, so this also proves that an untouched
    // dialog closes without a complaint.
    f->btConfirmarClick();  // nothing typed: closes
    EXPECT_FALSE(f->FLancouDesconto);
  }
  EXPECT_EQ(logDescontos(), QString());
  auto f = abrirTotal();
  digitar(*f, "9", "");
  f->btConfirmarClick();
  EXPECT_TRUE(f->FLancouDesconto);
  EXPECT_DOUBLE_EQ(f->PercentualLancado, 10);
  // The reason is optional in this dialog, hence the empty middle part.
  EXPECT_EQ(logDescontos(), u("9::1"));
  // A sale without total: the percentage is 0, not a division by zero.
  conn().execScript(u("update venda set ven_009 = 0 where ven_001 = 700"));
  auto g = abrirTotal();
  g->edtValor->setText(u("5"));
  g->edtValorExit();
  EXPECT_EQ(g->edtPorcentagem->text(), u("0,000"));
}

TEST_F(DescontoTotalPdvTest, RemovalGivesTheSaleItsTotalBack) {
  // As the checkout screen does: the discount recorded, then the sale total lowered.
  {
    auto f = abrirTotal();
    digitar(*f, "15", "X");
    int enter = Qt::Key_Return;
    f->ControlKeyDown(f->edtMotivo, enter, {});
    ASSERT_TRUE(f->FLancouDesconto);
  }
  // The three items of 5 add up to the 15 recorded. Removal has to bring back 75 + 15 = 90, and to
  // clear the item shares and both discount columns of the sale along with the log row.
  conn().execScript(
      u("update venda set ven_009 = 75, ven_007 = 15 where ven_001 = 700;"
        "update vendaitem set desconto = 5 where ven_001 = 700;"));
  auto f = abrirTotal();
  ASSERT_EQ(f->gridDescontos->rowCount(), 1);
  {
    ScriptedDialogs d;
    d.expectMessage(u("Atenção"), u("Desconto excluido com sucesso."));
    f->btExcluirClick();
  }
  EXPECT_EQ(texto(u("select ven_009 || ':' || ven_007 || ':' || desconto_total from venda where ven_001 = 700")),
            u("90:0:0"));
  EXPECT_EQ(descontosItens(), u("1:0 2:0 3:0"));
  EXPECT_EQ(logDescontos(), QString());
  ScriptedDialogs d;
  d.expectMessage(u("Atenção"), u("Nenhum desconto lançado, verifique..."));
  f->btExcluirClick();
}

// ----------------------------------------------------------------- the separate dialog and the prompt

// An owner that keeps what it was asked.
struct DonoTeste : DonoDescontoSeparado {
  double valor = 0, percentual = 0;
  QStringList chamadas;
  void aplicaDesconto(int tipo, double v) override {
    // Calls are kept as "type:value", so "1:5" is a percentage of 5 and "2:12" an amount of 12.
    chamadas << QString::number(tipo) + u(":") + QString::number(v);
    if (tipo == 1) {
      percentual = v;
      valor = v;  // base 100
    } else {
      valor = v;
      percentual = v;
    }
  }
  double desconto() const override { return valor; }
  double desconto_percent() const override { return percentual; }
};

TEST(DescontoSeparadoTest, TheReasonIsRequiredAndEscLeavesItUnconfirmed) {
  // These tests use no database fixture, and Qt widgets cannot be created before an application
  // object exists.
  ensureQApplication();
  DonoTeste dono;
  TfrmDescontoSeparado f;
  // The owner must be set before FormShow, which applies the preset percentage through it at once
  // and then shows the owner's amount.
  f.FormBalcao = &dono;
  f.edDescontoPercent->setText(u("5"));
  f.FormShow();  // the preset percentage is applied
  EXPECT_EQ(dono.chamadas, QStringList{u("1:5")});
  EXPECT_EQ(f.edDescontoValor->text(), u("5,00"));
  {
    ScriptedDialogs d;
    d.expectMessage(u("Atenção"), u("MOTIVO é obrigatório, verifique..."));
    f.edDescontoValor->setText(u("12"));
    // The missing reason is reported and the dialog stays unconfirmed, so the same object can go
    // on being used below.
    f.btConfirmarClick();
    EXPECT_FALSE(f.FConfirmouOperacao);
  }
  // Enter in the amount applies it (three decimals), Esc closes unconfirmed; the owner keeps the amount.
  int enter = Qt::Key_Return;
  f.ControlKeyDown(f.edDescontoValor, enter, {});
  EXPECT_EQ(f.edDescontoPercent->text(), u("12,000"));
  int esc = Qt::Key_Escape;
  f.ControlKeyDown(f.edDescontoValor, esc, {});
  EXPECT_FALSE(f.FConfirmouOperacao);
  EXPECT_DOUBLE_EQ(dono.desconto(), 12);
  // With a reason: confirmed.
  f.FormShow();
  f.edtMotivo->setText(u("OK"));
  f.btConfirmarClick();
  EXPECT_TRUE(f.FConfirmouOperacao);
}

TEST(InformarDadosTest, ConfirmouOnlyByConfirmOrEnter) {
  ensureQApplication();
  struct Caso {
    const char* como;
    bool confirmou;
  };
  for (const Caso& c : {Caso{"confirmar", true}, Caso{"enter", true}, Caso{"cancelar", false}, Caso{"esc", false},
                        Caso{"esc no campo", false}}) {
    SCOPED_TRACE(c.como);
    TfrmInformarDados f;
    // Preset to true so that FormShow has something to clear. Otherwise a form used again could
    // report the confirmation of its previous showing.
    f.Confirmou = true;
    f.FormShow();
    EXPECT_FALSE(f.Confirmou);
    f.edtMemo->setText(u("texto digitado"));
    const QString como = u(c.como);
    // Only the three keyboard routes use the key. Escape is tried on the form and in the text box
    // because each has its own handler.
    int tecla = como == u("enter") ? Qt::Key_Return : Qt::Key_Escape;
    if (como == u("confirmar")) f.btConfirmarClick();
    if (como == u("cancelar")) f.btCancelarClick();
    if (como == u("enter") || como == u("esc no campo")) f.ControlKeyDown(f.edtMemo, tecla, {});
    if (como == u("esc")) f.FormKeyDown(tecla, {});
    EXPECT_EQ(f.Confirmou, c.confirmou);
  }
}

}  // namespace
}  // namespace kvtest
