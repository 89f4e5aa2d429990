// The delivery order entry: new orders, two terminals, the fee rules, the fee
// box and the view mode.
#include <gtest/gtest.h>

#include <QDialog>

#include "delivery/TaxaEntrega.h"
#include "itens_venda_apoio.h"
#include "platform/ui/Dialogs.h"
#include "shell/VendaRotinas.h"
#include "support/TestDatabase.h"

using kvtest::ItensVendaFixture;

namespace {

// Fixture for tests that drive the order form through its handlers and then compare both the
// form's record in memory and the stored row of venda. The base class supplies the helpers:
// novoPedido and abrirPedido create the form, linha and valor read columns back as text, and
// dialogos and modal answer the dialogs that the handlers raise.
class ItensVendaTest : public ItensVendaFixture {
 protected:
  // The columns a new order is inserted with.
  QString colunasPedido(int id) {
    // linha joins the columns with '|', writes booleans as true or false and a null as '-'. For
    // customer 1 at the main address the text is true|1|0|D|N|0|1|5|true|0|7|true|true|true: the
    // tenth value is cliente_endereco 0, the eleventh the fee 7 in ven_008 and the twelfth
    // b_taxa_entrega. Changing the column order here means changing the expected strings of the
    // new-order tests.
    return linha(QStringLiteral("select ven_029 = ven_001, cli_001, sit_001, ven_024, ven_023, ven_002, usu_001_1,"
                                " id_caixa_abertura, terminal_abertura is not null, cliente_endereco, ven_008, b_taxa_entrega,"
                                " ven_026 is null, dat_001_1 = ven_004 from venda where ven_001 = %1")
                     .arg(id));
  }
};

TEST_F(ItensVendaTest, ANewOrderForACustomerStoresItsColumnsAndHoldsItsEntryLock) {
  // Declared outside the block so that the lock can still be queried by id once the form has been
  // destroyed at the closing brace.
  int id = 0;
  {
    auto f = novoPedido(1, 0);
    id = f->IdVenda();
    ASSERT_GT(id, 0);
    EXPECT_EQ(colunasPedido(id), QStringLiteral("true|1|0|D|N|0|1|5|true|0|7|true|true|true"));
    EXPECT_TRUE(PedidoDeliveryEmEdicao(id));
    // The global pointer follows the form's lifetime: it is set while the form exists and null
    // again after its destruction.
    EXPECT_EQ(frmItensVenda, f.get());
    // Shown for the main address: the customer's district fee, written into the total.
    EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 7);
    // The order has no items yet, so its total is the fee alone.
    EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("7"));
    EXPECT_EQ(valor(QStringLiteral("select status_integracao from venda where ven_001 = %1").arg(id)), QStringLiteral("0"));
  }
  EXPECT_FALSE(PedidoDeliveryEmEdicao(id));
  EXPECT_EQ(frmItensVenda, nullptr);
}

// Address key -99 stands for an order without customer. ven_008 and b_taxa_entrega stay null,
// shown as '-', which differs from a pickup order, where they hold 0 and false. In memory the fee
// still reads as 0.
TEST_F(ItensVendaTest, ANewOrderWithoutCustomerLeavesTheFeeColumnsNull) {
  auto f = novoPedido(0, -99);
  EXPECT_EQ(colunasPedido(f->IdVenda()), QStringLiteral("true|0|0|D|N|0|1|5|true|-99|-|-|true|true"));
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 0);
}

// Key -1 means pickup. Customer 1 has a district fee of 7, yet the key wins: the row stores 0 and
// false, and the fee box is hidden instead of merely unticked.
TEST_F(ItensVendaTest, APickupOrderHasNoFeeAndNoFeeBox) {
  auto f = novoPedido(1, -1);
  EXPECT_EQ(colunasPedido(f->IdVenda()), QStringLiteral("true|1|0|D|N|0|1|5|true|-1|0|false|true|true"));
  EXPECT_TRUE(f->Pedido().r.retirada_balcao);
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 0);
  EXPECT_TRUE(f->ckTaxa->isHidden());
}

TEST_F(ItensVendaTest, WithoutACashSessionTheFormIsRefused) {
  // With session id 0 the form must abort while it is being created, before the insert. The count
  // of venda at the end proves that no half-made order is left behind.
  Projeto.iIDCaixa = 0;
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existe caixa aberto para o usuário ADM!"));
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmItensVenda"), nullptr, {0, 1, QStringLiteral("D"), false, false}),
               ui::AbortException);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda")), 0);
}

TEST_F(ItensVendaTest, TwoTerminalsOpeningOrdersAtOnceGetDistinctIds) {
  // Each terminal needs its own connection, because one session's open transaction has to be able
  // to hold up the other's.
  auto outro = database().connect();
  auto observador = database().connect();
  TPedidoDelivery primeiro(conn());
  TPedidoDelivery segundo(*outro);
  // The first terminal is still inside its insert when the second one starts.
  conn().StartTransaction();
  primeiro.NovoRegistro(1, 0, true, 7);
  // The second insert runs while the first transaction is open, and the last lambda is the commit
  // that ends that transaction. The returned text is the second terminal's error, so an empty
  // string means it got through without a failure, such as a duplicate id.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, *outro, [&] { segundo.NovoRegistro(2, 0, true, 0); }, [&] { conn().Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_GT(primeiro.r.ven_001, 0);
  EXPECT_NE(primeiro.r.ven_001, segundo.r.ven_001);
  // nro_venda has to carry the order's own id even when two orders are created at the same time.
  EXPECT_EQ(segundo.r.nro_venda, segundo.r.ven_001);
  EXPECT_EQ(inteiro(QStringLiteral("select count(distinct ven_001) from venda where ven_024 = 'D'")), 2);
  // Each holds its own order's entry lock.
  EXPECT_TRUE(PedidoDeliveryEmEdicao(primeiro.r.ven_001));
  EXPECT_TRUE(PedidoDeliveryEmEdicao(segundo.r.ven_001));
}

TEST_F(ItensVendaTest, PostingARowAnotherTerminalHoldsIsRefusedAndWritesNothing) {
  pedido(70, 1, 8, 3, 20);
  TPedidoDelivery p(conn());
  ASSERT_TRUE(p.Abrir(70));
  // The record is put into edit state before the change; the edit then survives the refused Postar
  // and is posted a second time below.
  p.Editar();
  p.r.observacao = QStringLiteral("SEM CEBOLA");
  auto outro = database().connect();
  outro->StartTransaction();
  // The row lock lasts until the Rollback. Postar must answer it with PedidoDeliveryBloqueado
  // instead of waiting for the other terminal.
  outro->exec(QStringLiteral("select 1 from venda where ven_001 = 70 for update"));
  EXPECT_THROW(p.Postar(), PedidoDeliveryBloqueado);
  outro->Rollback();
  EXPECT_EQ(valor(QStringLiteral("select ven_027 from venda where ven_001 = 70")), QStringLiteral("-"));
  // The same object posts again without reloading: the refusal left the typed text and the edit
  // state in place, so the operator's input is not lost.
  p.Postar();
  EXPECT_EQ(valor(QStringLiteral("select ven_027 from venda where ven_001 = 70")), QStringLiteral("SEM CEBOLA"));
}

// ----------------------------------------------------------------- the fee rules

struct Consultas {
  std::optional<double> endereco100 = 9;   // district fee of address 100
  std::optional<double> bairroCliente = 7;  // district fee of the customer (nullopt: no customer row)
  double taxaCliente = 7;                  // the customer record's fee
  // Builds lookups that answer from fixed values, so the fee rules run without a database. The
  // init captures copy each value, which lets the result outlive this object; the tables below
  // call it on their case and pass on the temporary.
  ConsultasTaxaEntrega montar() const {
    ConsultasTaxaEntrega c;
    // Address 100 is the one that exists. Another id, such as 555, gives nullopt for a missing
    // row, which the rules distinguish from 0, a row whose district has no fee.
    c.taxaBairroEndereco = [e = endereco100](int id) { return id == 100 ? e : std::nullopt; };
    c.taxaBairroCliente = [b = bairroCliente] { return b; };
    c.taxaDeliveryCliente = [t = taxaCliente] { return t; };
    return c;
  }
};

// The first fee of an order, chosen by address key. A missing address row gives 0 here although
// the customer's fee is 7. At the main address with a district fee of 0 and a customer's fee of 5
// the result is 5, whereas the recomputation tested next gives 0 for the same values.
TEST(RegrasTaxaEntrega, InitialFeeByAddressKey) {
  struct Caso {
    const char* nome;
    bool modoNome;
    int endereco;
    Consultas c;
    double esperado;
  } casos[] = {
      {"name mode", true, -1, {}, 7},
      {"pickup", false, -1, {}, 0},
      {"main address", false, 0, {}, 7},
      {"further address", false, 100, {}, 9},
      {"missing address row", false, 555, {}, 0},
      {"without customer", false, -99, {.bairroCliente = std::nullopt, .taxaCliente = 0}, 0},
      {"company default through the customer's fee", false, 0, {.bairroCliente = 0, .taxaCliente = 5}, 5},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(TaxaInicialPedido(c.c.montar(), c.modoNome, c.endereco), c.esperado) << c.nome;
}

// RecalcularTaxaPedido returns nullopt for "leave the fee as it is", which is not the same as a
// fee of 0. Address 100 with a district fee of 0 falls back to the customer's 5, and so does the
// missing address 555. Without a customer a fee computed before, here 4, is kept, and a district
// fee of -3 is raised to 0. In name mode the address key 100 is ignored, giving 7 and not 9.
TEST(RegrasTaxaEntrega, RecomputedFeeByModeAndAddressKey) {
  struct Caso {
    const char* nome;
    SituacaoTaxaPedido s;
    Consultas c;
    std::optional<double> esperado;
  } casos[] = {
      {"change mode keeps the fee", {.modoAlterar = true, .clienteEndereco = 0}, {}, std::nullopt},
      {"not editing keeps the fee", {.editando = false, .clienteEndereco = 0}, {}, std::nullopt},
      {"pickup", {.retiradaBalcao = true, .clienteEndereco = 0}, {}, 0},
      {"main address: the district fee", {.clienteEndereco = 0}, {}, 7},
      // The company default does not stand in for a district without fee.
      {"district without fee", {.clienteEndereco = 0}, {.bairroCliente = 0, .taxaCliente = 5}, 0},
      {"name mode", {.modoNome = true, .clienteEndereco = 100}, {}, 7},
      {"customer row missing", {.clienteEndereco = 0}, {.bairroCliente = std::nullopt, .taxaCliente = 0}, 0},
      {"counter key", {.clienteEndereco = -1}, {}, 0},
      {"further address", {.clienteEndereco = 100}, {}, 9},
      {"further address without fee", {.clienteEndereco = 100}, {.endereco100 = 0, .taxaCliente = 5}, 5},
      {"missing further address", {.clienteEndereco = 555}, {.taxaCliente = 5}, 5},
      {"no customer, fee computed before", {.clienteEndereco = -99, .taxaCalculada = 4}, {}, 4},
      {"no customer", {.clienteEndereco = -99}, {.bairroCliente = std::nullopt, .taxaCliente = 0}, 0},
      {"negative district fee", {.clienteEndereco = 0}, {.bairroCliente = -3}, 0},
  };
  for (const Caso& c : casos) {
    const auto r = RecalcularTaxaPedido(c.c.montar(), c.s);
    // The assertion guarantees that both optionals are filled or both empty, so the dereference of
    // the expected value below is valid whenever r holds one.
    ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.nome;
    if (r) {
      EXPECT_DOUBLE_EQ(r->taxa, *c.esperado) << c.nome;
    }
  }
}

// The two functions part ways on a missing address: for 555 the chosen address gives 0, while the
// fee put back by the box falls to the customer's 7. With its flag false TaxaOriginalPedido gives
// 0 even for address 100, whose district fee is 9.
TEST(RegrasTaxaEntrega, ChosenAddressAndTheFeeTheBoxPutsBack) {
  const Consultas c;
  EXPECT_DOUBLE_EQ(TaxaEnderecoEscolhido(c.montar(), -1), 0);
  EXPECT_DOUBLE_EQ(TaxaEnderecoEscolhido(c.montar(), 0), 7);
  EXPECT_DOUBLE_EQ(TaxaEnderecoEscolhido(c.montar(), 100), 9);
  EXPECT_DOUBLE_EQ(TaxaEnderecoEscolhido(c.montar(), 555), 0);
  EXPECT_DOUBLE_EQ(TaxaOriginalPedido(c.montar(), true, 100), 9);
  EXPECT_DOUBLE_EQ(TaxaOriginalPedido(c.montar(), true, 0), 7);
  EXPECT_DOUBLE_EQ(TaxaOriginalPedido(c.montar(), true, 555), 7);  // no row: the customer's fee
  EXPECT_DOUBLE_EQ(TaxaOriginalPedido(c.montar(), false, 100), 0);
}

// The lookups on the database read the session company's districts, though
// district ids repeat in other companies.
TEST_F(ItensVendaTest, TheDatabaseLookupsReadTheSessionCompanysDistricts) {
  const ConsultasTaxaEntrega c = ConsultasTaxaEntregaBanco(conn(), 1);
  EXPECT_EQ(c.taxaBairroEndereco(100), std::optional<double>(9));
  // Address 101 exists but its district has no fee, hence 0. The next line asks for a row that
  // does not exist and must get nullopt, because callers treat the two differently.
  EXPECT_EQ(c.taxaBairroEndereco(101), std::optional<double>(0));
  EXPECT_EQ(c.taxaBairroEndereco(555), std::nullopt);
  EXPECT_EQ(c.taxaBairroCliente(), std::optional<double>(7));
  EXPECT_DOUBLE_EQ(c.taxaDeliveryCliente(), 7);
  // Customer 2 shows why the two customer lookups are separate: the district fee is 0, while the
  // customer's fee has already fallen back to the default 5.
  const ConsultasTaxaEntrega semTaxa = ConsultasTaxaEntregaBanco(conn(), 2);
  EXPECT_DOUBLE_EQ(semTaxa.taxaDeliveryCliente(), 5);  // the company's default
  EXPECT_EQ(semTaxa.taxaBairroCliente(), std::optional<double>(0));
  // Customer 0 has no row, so the company default is not applied either: the fee is 0, not 5.
  const ConsultasTaxaEntrega nenhum = ConsultasTaxaEntregaBanco(conn(), 0);
  EXPECT_EQ(nenhum.taxaBairroCliente(), std::nullopt);
  EXPECT_DOUBLE_EQ(nenhum.taxaDeliveryCliente(), 0);
}

TEST_F(ItensVendaTest, ChoosingAnAddressInTheDialogSetsItsFee) {
  auto f = novoPedido(1, 0);
  const int id = f->IdVenda();
  // Stands in for the address dialog. The handler runs later, inside btClienteClick, so it
  // captures the key by copy. It first checks that the form passed the customer on, then reports
  // the choice through the properties that the form reads after the dialog returns.
  auto escolher = [&](int chave) {
    modal->setHandler([chave](QDialog& d) {
      EXPECT_EQ(d.property("FPkCliente").toInt(), 1);
      d.setProperty("FSelecionouEndereco", true);
      d.setProperty("FPkClienteEndereco", chave);
      return 1;
    });
    f->btClienteClick();
  };
  escolher(100);
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 9);
  EXPECT_EQ(f->Pedido().r.cliente_endereco, 100);
  EXPECT_TRUE(f->Pedido().r.b_taxa_entrega);
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("9"));
  // Switching to pickup must undo everything the previous address set: the fee goes from 9 to 0,
  // the fee flag is cleared and the box disappears.
  escolher(-1);
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 0);
  EXPECT_TRUE(f->Pedido().r.retirada_balcao);
  EXPECT_FALSE(f->Pedido().r.b_taxa_entrega);
  EXPECT_TRUE(f->ckTaxa->isHidden());
  escolher(101);  // a district without fee: the customer's fee
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 7);
  // In transit the address stays.
  f->Pedido().r.sit_001 = 6;
  // The state was set in the form's record alone and the stored row was left as it is, which is
  // enough for the refusal.
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Pedido não pode ser alterado quando estiver EM TRÂNSITO!"));
  f->btClienteClick();
}

TEST_F(ItensVendaTest, TheFeeBoxWithoutTheRightRefusesOnceThenTicksSilently) {
  usuario(2, QStringLiteral("ANA"), {});
  // The login comes before the form is created, so the form works under user 2, who was given an
  // empty list of rights.
  entrarComo(2);
  auto f = novoPedido(1, 0);
  const int id = f->IdVenda();
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem permissão para excluir a taxa!"));
  // Setting the tick from code does not emit Qt's clicked signal, so the test calls the handler
  // itself. The handler then finds the box already changed, as after a real click, and has to tick
  // it again.
  f->ckTaxa->setChecked(false);
  f->ckTaxaClick();
  EXPECT_TRUE(f->ckTaxa->isChecked());
  f->ckTaxa->setChecked(false);
  f->ckTaxaClick();  // no second message
  EXPECT_TRUE(f->ckTaxa->isChecked());
  // Both refusals leave the stored fee at 7.
  EXPECT_EQ(valor(QStringLiteral("select ven_008 from venda where ven_001 = %1").arg(id)), QStringLiteral("7"));
}

TEST_F(ItensVendaTest, TheFeeBoxWithTheRightRemovesAndPutsBackTheFee) {
  auto f = novoPedido(1, 100);
  const int id = f->IdVenda();
  ASSERT_DOUBLE_EQ(f->Pedido().r.acrescimo, 9);
  f->ckTaxa->setChecked(false);
  f->ckTaxaClick();
  // Removing the fee sets ven_008 to 0 and keeps the old 9 in vlr_taxa_orig. The total drops from
  // 9 to 0, since the order has no items, and the address key 100 stays, so the fee can be worked
  // out again.
  EXPECT_EQ(linha(QStringLiteral("select ven_008, vlr_taxa_orig, ven_009, cliente_endereco from venda where ven_001 = %1").arg(id)),
            QStringLiteral("0|9|0|100"));
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 0);
  // Writing the fee must not end the edit: the record stays open for the rest of the entry.
  EXPECT_TRUE(f->Pedido().Editando());
  f->ckTaxa->setChecked(true);
  f->ckTaxaClick();
  // Ticking the box restores 9, the fee of address 100, and not the customer's 7.
  EXPECT_EQ(linha(QStringLiteral("select ven_008, ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("9|9"));
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 9);
}

TEST_F(ItensVendaTest, ViewModeChangesNothing) {
  pedido(80, 1, 8, 3, 50, false);
  itemPedido({.venda = 80, .item = 1});
  // The whole row is kept as text, so a change to any column of the order would show in the
  // comparison at the end.
  const QString antes = linha(QStringLiteral("select * from venda where ven_001 = 80"));
  auto f = abrirPedido(80, 1, true, 0);
  EXPECT_FALSE(f->ckTaxa->isEnabled());
  EXPECT_FALSE(f->btProduto->isEnabled());
  // The customer and sales buttons stay enabled in view mode, so their handlers must hold back by
  // themselves.
  EXPECT_TRUE(f->btCliente->isEnabled());
  EXPECT_TRUE(f->btVendas->isEnabled());
  // The handlers are called directly, which bypasses the disabled buttons. Each one has to check
  // the view mode itself, and so does AtualizaTotalVenda; none may write, remove the item or raise
  // a dialog.
  f->ckTaxa->setChecked(false);
  f->ckTaxaClick();
  f->btClienteClick();
  f->btProdutoClick();
  f->btVendasClick();
  f->btExcluirItemClick();
  f->btSalvarClick();
  f->btConfirmarClick();
  f->AtualizaTotalVenda();
  EXPECT_EQ(linha(QStringLiteral("select * from venda where ven_001 = 80")), antes);
  EXPECT_EQ(f->qrItens->RecordCount(), 1);
  // Viewing takes no entry lock, so another terminal can still edit the order.
  EXPECT_FALSE(PedidoDeliveryEmEdicao(80));
  EXPECT_TRUE(dialogos->shown().empty());
}

TEST_F(ItensVendaTest, AnOrderOpenOnAnotherTerminalIsOnlyShownHere) {
  pedido(90, 1, 8, 3, 20);
  auto outro = database().connect();
  // The other terminal is played by its entry lock alone, held on a second connection for as long
  // as this object lives.
  TravaEdicaoPedidoDelivery digitando(*outro, 90);
  ASSERT_TRUE(digitando.Obtida());
  const QString antes = linha(QStringLiteral("select * from venda where ven_001 = 90"));
  dialogos->expectMessage(QStringLiteral("Atenção"),
                          QStringLiteral("Este pedido está aberto em outro terminal. Ele será mostrado somente para consulta."));
  // The form is asked for with the view flag false. Failing to get the lock is what turns it into
  // view mode.
  auto f = abrirPedido(90, 1, false, 0);
  EXPECT_TRUE(f->Visualizar());
  EXPECT_FALSE(f->btProduto->isEnabled());
  EXPECT_EQ(linha(QStringLiteral("select * from venda where ven_001 = 90")), antes);
}

TEST_F(ItensVendaTest, AnExistingOrderInChangeModeKeepsItsFeeAndTakesASnapshot) {
  // The order stores fee 3 and total 23, with one item at 20. Customer 1's district fee is 7, so a
  // recomputation on opening would show as a fee of 7 instead of the stored 3.
  pedido(91, 1, 8, 3, 23);
  itemPedido({.venda = 91, .item = 1, .preco = 20});
  auto f = abrirPedido(91, 1, false, 0);
  EXPECT_TRUE(PedidoDeliveryEmEdicao(91));
  EXPECT_DOUBLE_EQ(f->Pedido().r.acrescimo, 3);
  EXPECT_EQ(f->cdsSnapshotItens->RecordCount(), 1);
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = 91")), QStringLiteral("23"));
}

}  // namespace
