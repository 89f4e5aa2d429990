// The keyboard checkout against the real server: the sale this computer left
// open, opening a sale (with and without a required seller), the code entries
// (each writing one item with its stock exit and history), the stock rule,
// cancelling and leaving, the hand-over to the closing, the quote import, the
// variant picker and the rights that stop an action.
#include <gtest/gtest.h>

#include "pdv_apoio.h"
#include "platform/ui/Dialogs.h"
#include "sales/entry/TfrmGradeSelecao.h"
#include "shell/Projeto.h"

namespace {

// Caption expected on the plain messages below. The yes/no questions carry a caption of their own,
// checked in TheTwoCancelQuestionsAreTheProgramsQuestionBox.
const QString kAtencao = QStringLiteral("Atenção");

// Starts each case with one sellable product: 9401, price 10, code 789100, 100 units in sector 1.
// The stock figures further down count from that 100, so a change here moves them all.
class PdvTest : public kvtest::PdvFixture {
 protected:
  void SetUp() override {
    PdvFixture::SetUp();
    // Ids from 9400 to 9499 are the ones PdvFixture::SetUp deletes from materiais, so a product
    // numbered in that range does not meet its own leftover from an earlier run.
    produtoPdv({.id = 9401, .nome = QStringLiteral("ARROZ"), .preco = 10, .codigo = QStringLiteral("789100")});
    estoque(9401, 1, 100);
  }
  // Counts the sale's rows whatever their state, so an item that was cancelled but kept as a row
  // would still be counted.
  int itens(int venda) { return inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = %1").arg(venda)); }
};

// ================================================================== opening

TEST_F(PdvTest, OpeningResumesOnlyThisComputersCheckoutSale) {
  // An older counter sale of this computer in state 0 and another computer's
  // checkout sale must not be taken up; this computer's checkout sale is.
  vendaPdv(790, QString(), QStringLiteral("B"));
  // A terminal name that is given is written as it is; the empty one used for 790 and 800 becomes
  // NomeComputador().
  vendaPdv(795, QStringLiteral("OUTRO-CAIXA"));
  vendaPdv(800);
  item({.venda = 800, .item = 1, .produto = 9401, .qtde = 2, .preco = 10});
  // ite_005 is the line total, here 2 x 10 = 20, and it is the figure total_itens must show after
  // the sale is taken up again.
  ExecutarSQL(QStringLiteral("update vendaitem set ite_005 = 20 where ven_001 = 800"));
  auto f = abrir();
  ASSERT_TRUE(f->cabecalho.aberta);
  EXPECT_EQ(f->cabecalho.ven_001, 800);
  EXPECT_EQ(f->qrItens->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(f->cabecalho.total_itens, 20);
  // VendaAbertaNaTela is asked of the class, not of the form, so it has to follow the form's life:
  // 800 while the screen holds the sale, 0 once the form is destroyed.
  EXPECT_EQ(TfrmPDV::VendaAbertaNaTela(), 800);
  EXPECT_FALSE(f->acAberturaVenda->isEnabled());
  EXPECT_TRUE(f->acFecharVenda->isEnabled());
  f.reset();
  EXPECT_EQ(TfrmPDV::VendaAbertaNaTela(), 0);

  // With 800 gone, 790 (type B) and 795 (another terminal) are still in the table in state 0. The
  // free checkout below therefore shows that neither of them is taken up.
  ExecutarSQL(QStringLiteral("delete from vendaitem; delete from venda where ven_001 = 800"));
  auto outro = abrir();
  EXPECT_FALSE(outro->cabecalho.aberta);
  // With no sale open the code box itself shows this text; entrar replaces it with setText, so a
  // code can be entered straight from this state.
  EXPECT_EQ(outro->edtCodigo->text(), QStringLiteral("CAIXA LIVRE"));
  EXPECT_TRUE(outro->acAberturaVenda->isEnabled());
  EXPECT_FALSE(outro->acCancelaItem->isEnabled());
}

// Goes through FormKeyDown, so the key's binding to the action is covered as well as the opening
// itself.
TEST_F(PdvTest, F1OpensACheckoutSaleOfThisComputer) {
  auto f = abrir();
  int tecla = Qt::Key_F1;
  f->FormKeyDown(tecla, Qt::NoModifier);
  ASSERT_TRUE(f->cabecalho.aberta);
  const int id = f->cabecalho.ven_001;
  // In column order: type P, state 0, ven_029 equal to the sale's own number, company 1, cashier
  // 40, cash session 5, this computer as the opening terminal, ven_023 at N, and no seller, which
  // coalesce turns into 0.
  EXPECT_EQ(linha(QStringLiteral("select ven_024, sit_001, ven_029 = ven_001, emp_001, usu_001_1, id_caixa_abertura,"
                                 " terminal_abertura = '%1', ven_023, coalesce(id_vendedor, 0) from venda"
                                 " where ven_001 = %2")
                      .arg(NomeComputador())
                      .arg(id)),
            QStringLiteral("P|0|true|1|40|5|true|N|0"));
  // With the sale open F1 is off; its handler says why.
  dialogos->expectMessage(kAtencao, QStringLiteral("Venda já encontra-se aberta!"));
  f->acAberturaVendaExecute();
  // The handler was called directly, past the disabled action, and still must not write a second
  // sale.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda")), 1);
}

// The same substituted form serves both attempts. Its respostas are read each time a form is
// created, so replacing the map between the two calls changes the second answer without
// registering the class again.
TEST_F(PdvTest, F1WithARequiredSeller) {
  GravarGeralBoolean(QStringLiteral("CKEXIGEVENDEDORPDV"), true);
  auto f = abrir();
  // No choice confirmed: no sale.
  auto& vendedor = substituir(QStringLiteral("TfrmVendaSelecaoVendedor"), {{QStringLiteral("Tag"), 0}});
  dialogos->expectMessage(kAtencao, QStringLiteral("Para iniciar uma nova venda, é necessário informar o vendedor!"));
  f->acAberturaVendaExecute();
  EXPECT_FALSE(f->cabecalho.aberta);
  // The seller is asked for before the sale is written, so giving up leaves no row behind to clean
  // up.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda")), 0);
  // A confirmed seller becomes the sale's.
  vendedor.respostas = {{QStringLiteral("Tag"), 1}, {QStringLiteral("id_usuario"), 40}};
  f->acAberturaVendaExecute();
  ASSERT_TRUE(f->cabecalho.aberta);
  EXPECT_EQ(inteiro(QStringLiteral("select id_vendedor from venda where ven_001 = %1").arg(f->cabecalho.ven_001)), 40);
  // One form for the refused attempt and one for the confirmed attempt: the first refusal is not
  // remembered.
  EXPECT_EQ(vendedor.chamadas.size(), 2u);
}

// ================================================================== code entries

class EntradaCodigoTest : public PdvTest {
 protected:
  // Adds to 9401 one product for each branch of the code lookup: sold by weight, by unit,
  // inactive, hidden, of another company, wholesale, with a second price, and with variants. The
  // cases in the table below refer to them by their codes.
  void SetUp() override {
    PdvTest::SetUp();
    // Layout of a scale barcode: 13 digits, starting with 2, then six digits of product code and
    // five of value. 2001234012347 reads as 2, 001234, 01234, 7: product code 1234 and 12.34. The
    // last digit takes no part in the value.
    GravarGeralInteiro(QStringLiteral("EDBALANCALARGURACODIGOBARRAS"), 13);
    GravarGeralInteiro(QStringLiteral("EDBALANCALARGURACODIGOPRODUTO"), 6);
    GravarGeralInteiro(QStringLiteral("EDBALANCACODIGOBARRASDIGITOINICIAL"), 2);
    // On for the whole table, yet the price form is expected just once, for 9408, which is given a
    // second price below.
    GravarGeralBoolean(QStringLiteral("CKUTILIZAPRECOAPRAZOPDV"), true);
    produtoPdv({.id = 9402, .nome = QStringLiteral("BALA"), .preco = 24.68, .codigo = QStringLiteral("1234")});
    // Unit 4 is the PECA row the fixture inserts. It makes the scale barcode's value count as a
    // quantity: 2000042000045 carries 00004, read as 0.04 units, and 0.04 x 1000 = 40.
    produtoPdv({.id = 9403, .nome = QStringLiteral("PREGO"), .preco = 1000, .codigo = QStringLiteral("42")}, 4);
    produtoPdv({.id = 9404, .nome = QStringLiteral("VELHO"), .preco = 3, .codigo = QStringLiteral("555")});
    // State 3 is found and refused as inactive, with a message of its own; state 5, given to 9405
    // below, is answered as if the product did not exist.
    ExecutarSQL(QStringLiteral("update materiais set sit_001 = 3 where mat_001 = 9404"));
    produtoPdv({.id = 9405, .nome = QStringLiteral("FORA"), .preco = 3, .codigo = QStringLiteral("556")});
    ExecutarSQL(QStringLiteral("update materiais set sit_001 = 5 where mat_001 = 9405"));
    // Another company's product under a code the session company does not use.
    ExecutarSQL(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_008, mat_004, sit_001, uni_001)"
                               " values (9406, 2, 'OUTRA EMPRESA', 5, '777', 4, 1)"));
    // The wholesale price starts at exactly 12 units: 12 x 4.5 = 54, while 11 units stay at the
    // normal price, 11 x 5 = 55.
    produtoPdv({.id = 9407, .nome = QStringLiteral("REFRI"), .preco = 5, .codigo = QStringLiteral("600"),
                .qtdeAtacado = 12, .valorAtacado = 4.5});
    produtoPdv({.id = 9408, .nome = QStringLiteral("VINHO"), .preco = 10, .codigo = QStringLiteral("700")});
    // Differs from the normal price of 10, so the unit price written in the item tells which of
    // the two was used.
    ExecutarSQL(QStringLiteral("update materiais set valor_tabela2 = 12 where mat_001 = 9408"));
    // A master with two variants.
    produtoPdv({.id = 9410, .nome = QStringLiteral("CAMISA"), .preco = 30, .codigo = QStringLiteral("900")});
    produtoPdv({.id = 9411, .nome = QStringLiteral("CAMISA P"), .preco = 31, .codigo = QStringLiteral("901")});
    produtoPdv({.id = 9412, .nome = QStringLiteral("CAMISA G"), .preco = 35, .codigo = QStringLiteral("902")});
    // All three carry the grade switch, but just the variants point to 9410. That link is what
    // separates code 900, which opens the picker, from code 901, which is sold directly.
    ExecutarSQL(QStringLiteral("update materiais set trabalha_grade = true where mat_001 in (9410, 9411, 9412);"
                               "update materiais set produto_grade_pk = 9410 where mat_001 in (9411, 9412)"));
    // 9401 already has its stock from PdvTest::SetUp. 9405 and 9406 are left out because no case
    // sells them.
    for (int p : {9402, 9403, 9404, 9407, 9408, 9410, 9411, 9412}) estoque(p, 1, 100);
  }
};

// Runs the whole table through one form and one sale, so the cases build on each other: item
// numbers go on from case to case and the total at the end adds up every accepted line. A case
// added to the table must also be added to that sum.
TEST_F(EntradaCodigoTest, EachEntryWritesOneItemWithItsStockExit) {
  auto& preco = substituir(QStringLiteral("TfrmVendaSelecaoPreco"),
                           {{QStringLiteral("Tag"), 1}, {QStringLiteral("valor"), 12.0}});
  // Answers the picker with 9412, so code 900 must write the chosen variant at its own price of
  // 35, not the master 9410 at 30.
  auto& grade = substituir(QStringLiteral("TfrmGradeSelecao"),
                           {{QStringLiteral("Selecionou"), true}, {QStringLiteral("ItemSelecionado"), 9412}});
  // One entry as typed and what it must leave behind. With mensagem null the last four fields are
  // compared with the written item; otherwise they are not read.
  struct Caso {
    const char* nome;
    const char* codigo;
    const char* mensagem;  // a refusal: nothing written
    int produto;
    double qtde, unitario, total;
  } const casos[] = {
      {"plain", "789100", nullptr, 9401, 1, 10, 10},
      {"quantity prefix", "3*789100", nullptr, 9401, 3, 10, 30},
      {"bad prefix", "AB*789100", "Informações inválidas!", 0, 0, 0, 0},
      {"weight barcode, price in cents", "2001234012347", nullptr, 9402, 0.5, 24.68, 12.34},
      {"weight barcode of a unit product", "2000042000045", nullptr, 9403, 0.04, 1000, 40},
      {"weight barcode of another company's product", "2000777001005", "Produto não encontrado!", 0, 0, 0, 0},
      {"weight barcode of an inactive product", "2000555001005",
       "Não foi possível fazer a venda desse produto, pois se encontra inativo!", 0, 0, 0, 0},
      {"not found", "424242", "Produto não encontrado!", 0, 0, 0, 0},
      {"state 5 is not found", "556", "Produto não encontrado!", 0, 0, 0, 0},
      {"another company", "777", "Produto não encontrado!", 0, 0, 0, 0},
      {"inactive", "555", "Não foi possível fazer a venda desse produto, pois se encontra inativo!", 0, 0, 0, 0},
      {"wholesale from its quantity", "12*600", nullptr, 9407, 12, 4.5, 54},
      {"below the wholesale quantity", "11*600", nullptr, 9407, 11, 5, 55},
      {"term price chosen", "700", nullptr, 9408, 1, 12, 12},
      {"master with variants", "900", nullptr, 9412, 1, 35, 35},
      {"a variant itself", "2*901", nullptr, 9411, 2, 31, 62},
  };
  auto f = abrir();
  int esperados = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Before the first code there is no sale to count in, so the count starts at 0.
    const int antes = f->cabecalho.aberta ? itens(f->cabecalho.ven_001) : 0;
    // Has to be scripted before the code is entered, since the message appears while entrar is
    // still running.
    if (c.mensagem) dialogos->expectMessage(kAtencao, QString::fromUtf8(c.mensagem));
    entrar(*f, QString::fromUtf8(c.codigo));
    ASSERT_TRUE(f->cabecalho.aberta);  // the first Enter opened the sale
    const int venda = f->cabecalho.ven_001;
    // A refusal does not raise esperados, so the next accepted code must take the next item number
    // with no gap.
    if (c.mensagem) {
      EXPECT_EQ(itens(venda), antes);
      continue;
    }
    ++esperados;
    ASSERT_EQ(itens(venda), antes + 1);
    const int item = inteiro(QStringLiteral("select max(ite_001) from vendaitem where ven_001 = %1").arg(venda));
    EXPECT_EQ(item, esperados);
    // The line total is rounded to cents in the query, so it can be compared with the table's
    // two-decimal figures.
    const QString l = linha(QStringLiteral("select mat_001, ite_002, ite_003, round(cast(ite_005 as numeric), 2),"
                                           " sit_001, ite_011, ite_008 from vendaitem where ven_001 = %1 and ite_001 = %2")
                                .arg(venda)
                                .arg(item));
    const QStringList v = l.split(u'|');
    // Stops the case before the indexes below are used if the row is missing or has a different
    // number of columns.
    ASSERT_EQ(v.size(), 7) << l.toStdString();
    // The price reading of a scale barcode gives the quantity by division: 12.34 / 24.68 = 0.5 of
    // product 9402.
    EXPECT_EQ(v[0].toInt(), c.produto);
    EXPECT_NEAR(v[1].toDouble(), c.qtde, 1e-9);
    EXPECT_NEAR(v[2].toDouble(), c.unitario, 1e-9);
    EXPECT_NEAR(v[3].toDouble(), c.total, 1e-9);
    // The last three columns: item state 4, then ite_011 and ite_008, both N.
    EXPECT_EQ(v.mid(4).join(u'|'), QStringLiteral("4|N|N"));
    // Its stock went out of the product's sector, named by the item, with one history line.
    EXPECT_NEAR(valor(QStringLiteral("select sum(quantidade) from movimentoestoque where id_venda = %1 and"
                                     " id_vendaitem = %2 and tipo_movimento = 'S' and id_material = %3")
                          .arg(venda)
                          .arg(item)
                          .arg(c.produto))
                    .toDouble(),
                c.qtde, 1e-9);
    // The history is counted by sale and product, without an item number, so it is compared with
    // the number of items of that product. After 789100 and 3*789100 there are two items of 9401
    // and there must be two lines.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_estoque where id_venda = %1 and id_produto = %2"
                                     " and tipo = 'SAIDA' and modulo = 'DELIVERY'")
                          .arg(venda)
                          .arg(c.produto)),
              inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = %1 and mat_001 = %2")
                          .arg(venda)
                          .arg(c.produto)));
    // The quantity goes back to one after each accepted code, so the 3 of 3*789100 does not carry
    // over to the next product.
    EXPECT_FALSE(f->b_flag_busca_valida);
    EXPECT_EQ(f->edtQuantidade->text(), QStringLiteral("1,000"));
  }
  // One price choice and one variant choice in the whole table: entering 901, a variant's own
  // code, must not open the picker.
  EXPECT_EQ(preco.chamadas.size(), 1u);
  ASSERT_EQ(grade.chamadas.size(), 1u);
  // The totals follow every insert: the sum of the items.
  EXPECT_NEAR(f->cabecalho.total_venda, 10 + 30 + 12.34 + 40 + 54 + 55 + 12 + 35 + 62, 1e-9);
  // The header on screen and the stored sale must agree, not just the screen with the sum.
  EXPECT_NEAR(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(f->cabecalho.ven_001)).toDouble(),
              f->cabecalho.total_venda, 1e-9);
  // The terminal marked each item.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = %1 and coalesce(nome_terminal, '') = ''")
                        .arg(f->cabecalho.ven_001)),
            0);
}

// Go by the value, not by the column's name: with config_vende_estoque_negativo true the checkout
// refuses to go below zero, and with false it sells. The switch is changed while the form is open,
// so it has to be read again at each code.
TEST_F(PdvTest, NegativeStockIsRefusedOnlyUnderTheCompanySwitch) {
  // Replaces the 100 of the set-up with less than the two units asked for, so the sale would end
  // at 1.5 - 2 = -0.5.
  estoque(9401, 1, 1.5);
  auto f = abrir();
  ExecutarSQL(QStringLiteral("update empresas set config_vende_estoque_negativo = true"));
  dialogos->expectMessage(kAtencao, QStringLiteral("Produto com estoque negativo, verifique..."));
  entrar(*f, QStringLiteral("2*789100"));
  EXPECT_EQ(itens(f->cabecalho.ven_001), 0);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 1.5);
  ExecutarSQL(QStringLiteral("update empresas set config_vende_estoque_negativo = false"));
  entrar(*f, QStringLiteral("2*789100"));
  EXPECT_EQ(itens(f->cabecalho.ven_001), 1);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), -0.5);
}

// ================================================================== cancelling and leaving

TEST_F(PdvTest, F8DeletesASaleWithoutItemsAndCancelsOneWithItems) {
  auto f = abrir();
  f->acAberturaVendaExecute();
  // Kept before F8, because the row is looked up by its number after the sale has left the screen.
  const int vazia = f->cabecalho.ven_001;
  dialogos->expectQuestion(QStringLiteral("Confirma o cancelamento da venda atual?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, QStringLiteral("Venda cancelada com sucesso!"));
  int tecla = Qt::Key_F8;
  f->FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_FALSE(f->cabecalho.aberta);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda where ven_001 = %1").arg(vazia)), 0);

  // Entering a code on the free checkout opens a new sale by itself. Four units leave 100 - 4 =
  // 96.
  entrar(*f, QStringLiteral("4*789100"));
  const int venda = f->cabecalho.ven_001;
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 96);
  // "No" keeps the sale.
  dialogos->expectQuestion(QStringLiteral("Confirma o cancelamento da venda atual?")).answer(ui::No);
  f->acCancelarVendaExecute();
  EXPECT_TRUE(f->cabecalho.aberta);
  dialogos->expectQuestion(QStringLiteral("Confirma o cancelamento da venda atual?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, QStringLiteral("Venda cancelada com sucesso!"));
  f->acCancelarVendaExecute();
  EXPECT_TRUE(f->b_flag_venda_cancelada);
  EXPECT_FALSE(f->cabecalho.aberta);
  // A sale with items keeps its row and goes to state 2, while the empty one above was deleted.
  // The four units come back: 96 + 4 = 100.
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(venda)), 2);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 100);
  // Cancelling sets this to 1; in the closing test below the sale still has 0.
  EXPECT_EQ(inteiro(QStringLiteral("select status_integracao from venda where ven_001 = %1").arg(venda)), 1);
}

// Both questions are the program's own question box: its caption, "Não" first.
TEST_F(PdvTest, TheTwoCancelQuestionsAreTheProgramsQuestionBox) {
  auto f = abrir();
  entrar(*f, QStringLiteral("789100"));
  // The dialogs shown so far are skipped, so just the two questions asked from here on are
  // examined.
  const size_t antes = dialogos->shown().size();
  // Answered No so that the sale stays open; otherwise the second question would have nothing to
  // ask about.
  dialogos->expectQuestion(QStringLiteral("Confirma o cancelamento da venda atual?")).answer(ui::No);
  f->acCancelarVendaExecute();
  dialogos->expectQuestion(QStringLiteral("A venda atual está em aberto, gostaria de cancelar?")).answer(ui::No);
  EXPECT_FALSE(f->ConfirmaCancelaVenda());
  const auto vistos = dialogos->shown();
  // Also proves that a No brings up no further message, and protects the indexes in the loop.
  ASSERT_EQ(vistos.size(), antes + 2);
  for (size_t i = antes; i < vistos.size(); ++i) {
    SCOPED_TRACE(vistos[i].text.toStdString());
    EXPECT_EQ(vistos[i].caption, QStringLiteral("ZandriFood - Pergunta"));
    EXPECT_EQ(vistos[i].buttons, ui::Yes | ui::No);
    // With No as the default button, an Enter pressed by habit at the keyboard does not cancel the
    // sale.
    EXPECT_EQ(vistos[i].defaultButton, ui::No);
    EXPECT_EQ(vistos[i].icon, ui::Icon::Question);
  }
  EXPECT_TRUE(f->cabecalho.aberta);
}

TEST_F(PdvTest, LeavingDeletesAnEmptySaleAndAsksForOneWithItems) {
  {
    // The inner block destroys this form before the next one is opened, so two checkouts never
    // exist at once.
    auto f = abrir();
    f->acAberturaVendaExecute();
    const int vazia = f->cabecalho.ven_001;
    // Qt turns Esc in a dialog into done(0), so the close is driven from there. The empty sale
    // must be gone afterwards.
    f->done(0);  // Esc: no question
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda where ven_001 = %1").arg(vazia)), 0);
    EXPECT_TRUE(f->Fechado() || !f->cabecalho.aberta);
  }
  auto f = abrir();
  entrar(*f, QStringLiteral("789100"));
  const int venda = f->cabecalho.ven_001;
  dialogos->expectQuestion(QStringLiteral("A venda atual está em aberto, gostaria de cancelar?")).answer(ui::No);
  // False tells the caller to stay where it is. The sale is untouched, so the same question can be
  // asked again.
  EXPECT_FALSE(f->ConfirmaCancelaVenda());
  EXPECT_TRUE(f->cabecalho.aberta);
  dialogos->expectQuestion(QStringLiteral("A venda atual está em aberto, gostaria de cancelar?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, QStringLiteral("Venda cancelada com sucesso!"));
  // True is returned after the sale has been cancelled, not just agreed to: state 2 is already
  // stored when the call comes back.
  EXPECT_TRUE(f->ConfirmaCancelaVenda());
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(venda)), 2);
}

// ================================================================== closing and quotes

TEST_F(PdvTest, F6HandsTheSaleAndItsReturnCreditToTheClosing) {
  // The return form is confirmed with Tag 1 and publishes the amount returned, with 0 as the
  // customer.
  auto& devolucao = substituir(QStringLiteral("TfrmControleDevolucaoConsultaVenda"),
                               {{QStringLiteral("Tag"), 1}, {QStringLiteral("valor_devolucao_cliente"), 10.0},
                                {QStringLiteral("id_cliente_devolucao"), 0}});
  auto& fechamento = substituir(QStringLiteral("TfrmPDVFechamento"), {{QStringLiteral("Tag"), 0}});
  auto f = abrir();
  entrar(*f, QStringLiteral("789100"));
  const int venda = f->cabecalho.ven_001;
  f->acAbreDevolucaoExecute();
  // The second return answers with a different amount, which shows that credits add up: 10 + 5.5 =
  // 15.5. Keeping just the last would give 5.5.
  devolucao.respostas[QStringLiteral("valor_devolucao_cliente")] = 5.5;
  f->acAbreDevolucaoExecute();
  ASSERT_EQ(devolucao.chamadas.size(), 2u);
  EXPECT_EQ(devolucao.chamadas[0], QVariantList{true});
  // A cancelled closing leaves the sale open with the same credit.
  f->acFecharVendaExecute();
  ASSERT_EQ(fechamento.chamadas.size(), 1u);
  // The closing receives the sale's number, true, and the accumulated credit. 15.5 has an exact
  // binary form, so the lists can be compared for equality.
  EXPECT_EQ(fechamento.chamadas[0], (QVariantList{venda, true, 15.5}));
  EXPECT_TRUE(f->cabecalho.aberta);
  // The closing now answers as confirmed. It must be handed the same 15.5 again, neither cleared
  // nor doubled by the attempt that was given up.
  fechamento.respostas[QStringLiteral("Tag")] = 1;
  f->acFecharVendaExecute();
  ASSERT_EQ(fechamento.chamadas.size(), 2u);
  EXPECT_EQ(fechamento.chamadas[1], (QVariantList{venda, true, 15.5}));
  EXPECT_FALSE(f->cabecalho.aberta);
  EXPECT_EQ(f->edtCodigo->text(), QStringLiteral("CAIXA LIVRE"));
  EXPECT_EQ(inteiro(QStringLiteral("select status_integracao from venda where ven_001 = %1").arg(venda)), 0);
  // The credit belongs to the sale just closed; left in place it would be handed to the next
  // customer's closing.
  EXPECT_DOUBLE_EQ(f->valor_ultima_devolucao, 0);
}

// Importing has to free the checkout first, through the same question as leaving, and then writes
// the quote's items into a sale of its own.
TEST_F(PdvTest, F5ImportsAQuoteIntoANewSale) {
  produtoPdv({.id = 9420, .nome = QStringLiteral("FEIJAO"), .preco = 8, .codigo = QStringLiteral("789200")});
  conn().execScript(QStringLiteral(
      "insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, valor_desconto, valor_acrescimo)"
      "  values (31, 1, 0, 40, 2, 1);"
      "insert into orcamento_item (id_orcamento, item, id_empresa, id_material, quantidade, valor_unitario, valor_total,"
      "  valor_desconto, valor_acrescimo) values (31, 1, 1, 9401, 2, 10, 20, 0, 0), (31, 2, 1, 9420, 1, 8, 8, 0, 0);"));
  auto& consulta = substituir(QStringLiteral("TfrmConsultaorcamento"),
                              {{QStringLiteral("Tag"), 1}, {QStringLiteral("id_orcamentoretorno"), 31}});
  auto f = abrir();
  // An open sale with items must be given up first; "No" imports nothing.
  entrar(*f, QStringLiteral("789100"));
  const int anterior = f->cabecalho.ven_001;
  dialogos->expectQuestion(QStringLiteral("A venda atual está em aberto, gostaria de cancelar?")).answer(ui::No);
  f->acImportarOrcamentoExecute();
  // After No, the quote lookup is not even opened.
  EXPECT_TRUE(consulta.chamadas.empty());
  EXPECT_EQ(f->cabecalho.ven_001, anterior);

  dialogos->expectQuestion(QStringLiteral("A venda atual está em aberto, gostaria de cancelar?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, QStringLiteral("Venda cancelada com sucesso!"));
  f->acImportarOrcamentoExecute();
  ASSERT_EQ(consulta.chamadas.size(), 1u);
  EXPECT_EQ(consulta.chamadas[0], (QVariantList{99, QStringLiteral("P")}));
  ASSERT_TRUE(f->cabecalho.aberta);
  const int venda = f->cabecalho.ven_001;
  // The cancelled sale is not used again; the quote gets a new number.
  EXPECT_NE(venda, anterior);
  EXPECT_EQ(linha(QStringLiteral("select id_orcamento, id_vendedor, ven_007, ven_008, ven_009 from venda where ven_001 = %1")
                      .arg(venda)),
            QStringLiteral("31|40|2|1|29"));
  EXPECT_EQ(itens(venda), 2);
  // The first sale took one unit and its cancellation gave it back, so just the quote's two units
  // are out: 100 - 1 + 1 - 2 = 98.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 98);
}

// ================================================================== rights

TEST_F(PdvTest, RefusedRightsShowTheirMessages) {
  // Each abrir below takes this sale up again, so the actions have an open sale with an item to
  // work on and can be stopped by the right alone.
  vendaPdv(800);
  item({.venda = 800, .item = 1, .produto = 9401, .qtde = 1, .preco = 10});
  substituir(QStringLiteral("TfrmSelecionaDesconto"), {{QStringLiteral("FTipoDescontoSelecionado"), 0}});
  // Each row takes away a single right and leaves the others, so the refusal can come from nothing
  // but that right.
  struct Caso {
    const char* direito;
    const char* mensagem;
    std::function<void(TfrmPDV&)> acao;
    QString forma;  // the form the action would have opened
  } const casos[] = {
      {"b_cancel_item_pdv", "Sem permissão para cancelar item!", [](TfrmPDV& f) { f.acCancelaItemExecute(); },
       QStringLiteral("TfrmControleMesaItensAcoes")},
      {"b_desc_item_pdv", "Sem permissão para desconto no item!", [](TfrmPDV& f) { f.LancarDescontoItem(); },
       QStringLiteral("TfrmControleMesaItensAcoes")},
      {"b_desconto_pdv", "Sem permissão para desconto total!", [](TfrmPDV& f) { f.LancarDescontoTotal(); },
       QStringLiteral("TfrmDescontoTotalPdv")},
      {"b_import_orca_pdv", "Sem permissão para importar!", [](TfrmPDV& f) { f.acImportarOrcamentoExecute(); },
       QStringLiteral("TfrmConsultaorcamento")},
      {"b_devolucao_pdv", "Sem permissão para devolução!", [](TfrmPDV& f) { f.acAbreDevolucaoExecute(); },
       QStringLiteral("TfrmControleDevolucaoConsultaVenda")},
      {"b_recebimento_pdv", "Sem permissão para recebimento!", [](TfrmPDV& f) { f.acRecebimentoClienteExecute(); },
       QStringLiteral("TfrmControleContasReceberFiado")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.direito);
    QStringList direitos = kDireitosCaixa;
    direitos.removeAll(QString::fromUtf8(c.direito));
    // Writes user 40 again and signs in before the form is built, because the form already checks
    // rights in its constructor.
    caixa(direitos);
    // The item actions form is substituted twice in this loop. Each call starts with an empty list
    // of calls, and the fixture keeps just the first creator it replaced, so TearDown puts the
    // real form back.
    auto& forma = substituir(c.forma, {{QStringLiteral("Tag"), 0}});
    auto f = abrir();
    dialogos->expectMessage(kAtencao, QString::fromUtf8(c.mensagem));
    c.acao(*f);
    EXPECT_TRUE(forma.chamadas.empty());
    // The last right asked for must be the one taken away. value() gives an empty string when
    // nothing was asked, so that case fails the comparison and does not read out of range.
    EXPECT_EQ(identificacao->pedidos.value(identificacao->pedidos.size() - 1), QString::fromUtf8(c.direito));
  }
  // Cancelling the sale, refused, keeps it open.
  QStringList direitos = kDireitosCaixa;
  direitos.removeAll(QStringLiteral("b_cancelamento_pdv"));
  caixa(direitos);
  auto f = abrir();
  // The question comes before the check of the right: the cashier answers Yes and is refused after
  // that.
  dialogos->expectQuestion(QStringLiteral("Confirma o cancelamento da venda atual?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, QStringLiteral("Sem permissão para Cancelar!"));
  f->acCancelarVendaExecute();
  EXPECT_TRUE(f->cabecalho.aberta);
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from venda where ven_001 = 800")), 0);
  f.reset();
  // Without the access right the screen does not open.
  caixa({});
  dialogos->expectMessage(kAtencao, QStringLiteral("Acesso negado para o usuário CAIXA!"));
  // The constructor itself refuses by throwing, so there is no form on which FormShow could be
  // called.
  EXPECT_THROW(TfrmPDV tela, ui::AbortException);
}

// ================================================================== variant picker

TEST_F(PdvTest, VariantPickerListsTheMasterAndItsVariants) {
  produtoPdv({.id = 10, .nome = QStringLiteral("TENIS"), .preco = 100});
  produtoPdv({.id = 12, .nome = QStringLiteral("TENIS 38"), .preco = 110.5});
  produtoPdv({.id = 15, .nome = QStringLiteral("TENIS 40"), .preco = 120});
  // The master gets no produto_grade_pk: the picker has to list it by its own id, next to the two
  // rows that point to it.
  ExecutarSQL(QStringLiteral("update materiais set produto_grade_pk = 10 where mat_001 in (12, 15);"
                             "update materiais set discriminacao = 'N' || mat_001 where mat_001 in (10, 12, 15)"));
  // Stock is given to one variant alone, so the 0,00 shown for the master proves that the panel
  // does not add up its variants.
  estoque(12, 1, 3);
  TfrmGradeSelecao g;
  EXPECT_FALSE(g.Selecionou);
  EXPECT_EQ(g.ItemSelecionado, -1);
  // Has to be set before FormShow, which fills the list from it.
  g.Produto = 10;
  g.FormShow();
  ASSERT_EQ(g.DBLookupComboBoxEnderecos->count(), 3);
  // Each row carries its product id as item data; that id, not the row's position, ends up in
  // ItemSelecionado.
  EXPECT_EQ(g.DBLookupComboBoxEnderecos->itemData(0).toInt(), 10);
  EXPECT_EQ(g.DBLookupComboBoxEnderecos->itemData(2).toInt(), 15);
  EXPECT_EQ(g.pnEstoque->text(), QStringLiteral("0,00"));
  EXPECT_EQ(g.pnPreco->text(), QStringLiteral("R$ 100,00"));
  // Moving to another row must refresh both panels with that product's own stock and price.
  g.DBLookupComboBoxEnderecos->setCurrentIndex(1);
  EXPECT_EQ(g.pnEstoque->text(), QStringLiteral("3,00"));
  EXPECT_EQ(g.pnPreco->text(), QStringLiteral("R$ 110,50"));
  int tecla = Qt::Key_Return;
  g.DBLookupComboBoxEnderecosKeyDown(tecla);
  EXPECT_TRUE(g.Selecionou);
  EXPECT_EQ(g.ItemSelecionado, 12);

  // A fresh picker, because the first one already holds a choice. After Esc the caller sees
  // Selecionou false and the initial -1, which is no product's id.
  TfrmGradeSelecao esc;
  esc.Produto = 10;
  esc.FormShow();
  tecla = Qt::Key_Escape;
  esc.DBLookupComboBoxEnderecosKeyDown(tecla);
  EXPECT_FALSE(esc.Selecionou);
  EXPECT_EQ(esc.ItemSelecionado, -1);
}

}  // namespace
