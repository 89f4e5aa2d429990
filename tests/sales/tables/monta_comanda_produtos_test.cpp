// The delivery item picker: the net stock (sector quantities, movements,
// history lines) each kind of item leaves after adding, removing, cancelling
// and confirming; the visit's own numbering; the checks of the insertion;
// promotions of delivery sales only; and the result sets as the delivery entry
// reads them.
#include <gtest/gtest.h>

#include <QMap>

#include "ScriptedDialogs.h"
#include "montar_apoio.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/TfrmMontaComandaProdutos.h"
#include "sales/tables/TfrmVendabalcaotouchbalanca.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kAtencao = QStringLiteral("Atenção");

// The listar, clicar and adicionar helpers below take the delivery picker and hide the base
// fixture's helpers of the same names, which take the table order entry. They are static so that
// the case tables can call them through a MontaComandaTest reference: from the class that TEST_F
// derives, C++ refuses a protected non-static member reached that way.
class MontaComandaTest : public kvtest::MontarItensFixture {
 protected:
  // The base SetUp comes first because it prepares the database and the dialog script that the
  // rest builds on. The products cover one way of selling each: plain, weighed, wholesale from 10
  // units at 4.5, package, kit, and a product with add-ons.
  void SetUp() override {
    MontarItensFixture::SetUp();
    produto({.id = 9301, .nome = u("CERVEJA"), .preco = 10, .setor = 2, .categoria = 7});
    produto({.id = 9302, .nome = u("PICANHA KG"), .preco = 80, .setor = 3, .peso = true});
    produto({.id = 9303, .nome = u("REFRIGERANTE"), .preco = 5, .qtdeAtacado = 10, .valorAtacado = 4.5});
    produto({.id = 9304, .nome = u("PIZZA"), .preco = 40, .categoria = 9});
    produto({.id = 9305, .nome = u("COMBO"), .preco = 30, .pacote = true});
    produto({.id = 9306, .nome = u("BATATA"), .preco = 0, .setor = 2});
    produto({.id = 9307, .nome = u("SUCO"), .preco = 3});
    produto({.id = 9308, .nome = u("KIT FESTA"), .preco = 50, .kit = true, .idKit = 5});
    produto({.id = 9309, .nome = u("SALGADO"), .preco = 1});
    produto({.id = 9311, .nome = u("LANCHE"), .preco = 20});
    produto({.id = 9312, .nome = u("BACON"), .preco = 2});
    produto({.id = 9313, .nome = u("MOLHO"), .preco = 1, .tipo = 1});  // not a stock product
    produto({.id = 9314, .nome = u("ESFIHA"), .preco = 5, .categoria = 10});
    categoria(7, u("BEBIDAS"));
    categoria(9, u("PIZZAS"));
    categoria(10, u("SALGADOS"));
    // Both add-ons hang from 9311, one a stock product and the other not, so one sale shows the
    // difference in what leaves the stock.
    ExecutarSQL(u("insert into materiais_opcional (id_material, id_opcional) values (9311, 9312), (9311, 9313)"));
    // A promotion for delivery sales (pizzas) and one for counter sales only (esfihas).
    ExecutarSQL(u("insert into promocao (id_promocao, id_empresa, id_categoria, id_situacao, descricao, desconto,"
                  " dia_seg, dia_ter, dia_qua, dia_qui, dia_sex, dia_sab, dia_dom, tipo_delivery)"
                  " values (71, 1, 9, 4, 'PIZZA', 10, true, true, true, true, true, true, true, true);"
                  "insert into promocao (id_promocao, id_empresa, id_categoria, id_situacao, descricao, desconto,"
                  " dia_seg, dia_ter, dia_qua, dia_qui, dia_sex, dia_sab, dia_dom, tipo_balcao)"
                  " values (72, 1, 10, 4, 'ESFIHA', 50, true, true, true, true, true, true, true, true)"));
    // Answers the scale dialog whenever the picker opens it. The weight is typed with a decimal
    // comma, so a weighed product is sold as 1.25. The cast relies on the key being the dialog's
    // class name, which is how the modal script finds this action.
    aoExibir[u("TfrmVendabalcaotouchbalanca")] = [](QDialog& d) {
      auto& b = static_cast<TfrmVendabalcaotouchbalanca&>(d);
      b.edPeso->setText(u("1,250"));
      b.btConfirmaClick();
      return 1;
    };
  }

  // The sale number is handed over in the global IdVendaPedido, so it must be set before the form
  // is built. FormShow is called directly, without a modal loop, and the caller owns the form.
  std::unique_ptr<TfrmMontaComandaProdutos> abrirPedido(int venda = 800) {
    IdVendaPedido = venda;
    auto f = std::make_unique<TfrmMontaComandaProdutos>();
    f->FormShow();
    return f;
  }
  // The search works on text and may list several products, so the id is turned into its name
  // first and the exact row is then located by id. ASSERT_TRUE needs a function that returns void,
  // and a failure ends this helper alone, not the test that called it.
  static void listar(TfrmMontaComandaProdutos& f, int idProduto) {
    auto q = AbrirConsulta(u("select mat_003 from materiais where mat_001 = :ID and emp_001 = 1"),
                           ArrayDeVariant(idProduto));
    f.ListarProdutosBusca(q->Fields(0).AsString());
    ASSERT_TRUE(f.produto->qrBuscaItem->Locate(u("id_material"), idProduto)) << idProduto;
  }
  static void clicar(TfrmMontaComandaProdutos& f, int idProduto) {
    listar(f, idProduto);
    f.grdProdutosClick();
  }
  // The click comes first because it chooses the product the quantity applies to; Enter in the
  // quantity box then adds it. Products that open a dialog, such as the weighed one or the
  // package, are added by clicar alone.
  static void adicionar(TfrmMontaComandaProdutos& f, int idProduto, const QString& quantidade = u("1")) {
    clicar(f, idProduto);
    f.edQuantidade->setText(quantidade);
    int k = Qt::Key_Return;
    f.edQuantidadeKeyDown(k);
  }

  // The product and sector pairs that are stocked before a test and compared after each step.
  // Where produto() above names a sector, the pair here must use the same one. 9314 is not listed,
  // so a test that sells it has to stock it itself.
  const QVector<std::pair<int, int>> setores = {{9301, 2}, {9302, 3}, {9303, 1}, {9304, 1}, {9305, 1}, {9306, 2},
                                                {9307, 1}, {9308, 1}, {9309, 1}, {9311, 1}, {9312, 1}, {9313, 1}};
  // Brings the stock back to a known start. The first test runs 8 kinds with 4 actions each, 32
  // rounds in one database, and without this the movements and history of one round would be
  // counted in the next.
  void reiniciar() {
    conn().execScript(u("delete from movimentoestoque; delete from historico_estoque;"));
    for (const auto& [p, s] : setores) estoque(p, s, 100);
  }
  // Goes through all the pairs, not just those in the map, so stock taken from a wrong product or
  // sector is caught too. A pair missing from the map reads as 0 and is expected at 100; {9301, 2}
  // with 3 is expected at 97. An empty map therefore means that everything is back.
  void conferir(const QMap<std::pair<int, int>, double>& retirado, const char* etapa) {
    SCOPED_TRACE(etapa);
    for (const auto& [p, s] : setores)
      EXPECT_NEAR(quantidadeSetor(p, s), 100 - retirado.value({p, s}), 1e-9) << "produto " << p << " setor " << s;
  }
  // The history lines, "tipo modulo produto quantidade" in the order written.
  QString historico() {
    // The quantity is rounded to three decimals so that 3 always reads 3.000 and 1.25 reads 1.250.
    // With no rows string_agg gives null, which coalesce turns into an empty text. The order is
    // the row's physical position, ctid, taken as the order of writing.
    return valor(u("select coalesce(string_agg(tipo || ' ' || modulo || ' ' || id_produto || ' ' ||"
                   " round(qtde::numeric, 3), ',' order by ctid), '') from historico_estoque"));
  }
  // Counts movements of one type: 'S' takes stock out and 'E' brings it back.
  int movimentos(const char* tipo) {
    return inteiro(u("select count(*) from movimentoestoque where tipo_movimento = '%1'").arg(QLatin1String(tipo)));
  }
};

// Runs each kind of item through four endings: left in the list, removed line by line, cancelled
// and confirmed. The quantities per sector, the history text and the movement counts are checked
// separately, since a wrong pair of movements could still leave the right balance.
TEST_F(MontaComandaTest, EachKindOfItemLeavesExactlyItsNetStockAndHistory) {
  kvtest::DialogosSim sim;
  struct Tipo {
    const char* nome;
    std::function<void(MontaComandaTest&, TfrmMontaComandaProdutos&)> adicionar;
    QMap<std::pair<int, int>, double> retirado;
    // Lines in the picker's list, which is not the number of products sold: the parts of a package
    // or kit are lines of their own, add-ons are not.
    int itens;
    const char* saidas;    // history lines written when added
    const char* entradas;  // and when the picker is cancelled
  };
  // For a package the stock taken and the history differ on purpose of the check. Adding writes a
  // history line for the package alone, because the options' stock is taken by the dialog, while
  // cancelling writes one for the package and one for each option.
  const Tipo tipos[] = {
      {"plain", [](auto& t, auto& f) { t.adicionar(f, 9301, u("3")); }, {{{9301, 2}, 3}}, 1,
       "SAIDA DELIVERY 9301 3.000", "ENTRADA CANCELAMENTO ITEM 9301 3.000"},
      {"weighed", [](auto& t, auto& f) { t.clicar(f, 9302); }, {{{9302, 3}, 1.25}}, 1,
       "SAIDA DELIVERY 9302 1.250", "ENTRADA CANCELAMENTO ITEM 9302 1.250"},
      {"wholesale", [](auto& t, auto& f) { t.adicionar(f, 9303, u("10")); }, {{{9303, 1}, 10}}, 1,
       "SAIDA DELIVERY 9303 10.000", "ENTRADA CANCELAMENTO ITEM 9303 10.000"},
      {"promotion", [](auto& t, auto& f) { t.adicionar(f, 9304, u("2")); }, {{{9304, 1}, 2}}, 1,
       "SAIDA DELIVERY 9304 2.000", "ENTRADA CANCELAMENTO ITEM 9304 2.000"},
      {"package wizard",
       [](auto& t, auto& f) {
         // The setting decides which package dialog opens, and it is stored, so it outlives the
         // round. It is switched off again after the click because the next case answers
         // TfrmFracionadoTouch, and a dialog with no answer fails the test.
         GravarGeralBoolean(u("MODO_PACOTE_NOVO"), true);
         t.responderPacote(u("TfrmPacoteNovo"), {{.produto = 9306, .quantidade = 1, .setor = 2, .nome = u("BATATA")},
                                                 {.produto = 9307, .quantidade = 2, .preco = 3, .nome = u("SUCO")}});
         t.clicar(f, 9305);
         GravarGeralBoolean(u("MODO_PACOTE_NOVO"), false);
       },
       {{{9305, 1}, 1}, {{9306, 2}, 1}, {{9307, 1}, 2}}, 3, "SAIDA DELIVERY 9305 1.000",
       "ENTRADA CANCELAMENTO ITEM 9305 1.000,ENTRADA CANCELAMENTO ITEM 9306 1.000,ENTRADA CANCELAMENTO ITEM 9307 2.000"},
      {"package composer of 2",
       [](auto& t, auto& f) {
         t.responderPacote(u("TfrmFracionadoTouch"),
                           {{.produto = 9306, .quantidade = 1, .setor = 2, .nome = u("BATATA")},
                            {.produto = 9307, .quantidade = 2, .preco = 3, .nome = u("SUCO")}},
                           2);
         t.clicar(f, 9305);
       },
       {{{9305, 1}, 2}, {{9306, 2}, 2}, {{9307, 1}, 4}}, 3, "SAIDA DELIVERY 9305 2.000",
       "ENTRADA CANCELAMENTO ITEM 9305 2.000,ENTRADA CANCELAMENTO ITEM 9306 2.000,ENTRADA CANCELAMENTO ITEM 9307 4.000"},
      {"kit",
       [](auto& t, auto& f) {
         // The part is a line of the list but its stock stays at 100: only the kit itself leaves,
         // one unit of 9308.
         t.responderKit({{.produto = 9309, .quantidade = 2, .nome = u("SALGADO")}});
         t.clicar(f, 9308);
       },
       {{{9308, 1}, 1}}, 2, "SAIDA DELIVERY 9308 1.000", "ENTRADA CANCELAMENTO ITEM 9308 1.000"},
      {"optional products with add-ons",
       [](auto& t, auto& f) {
         t.responderOpcionais({{.produto = 9312, .nome = u("BACON"), .preco = 2, .qtde = 2},
                               {.produto = 9313, .nome = u("MOLHO"), .preco = 1, .qtde = 1}});
         t.clicar(f, 9311);
       },
       // only the add-on that is a stock product leaves
       {{{9311, 1}, 1}, {{9312, 1}, 2}}, 1, "SAIDA DELIVERY 9311 1.000,SAIDA DELIVERY 9312 2.000",
       "ENTRADA CANCELAMENTO ITEM 9311 1.000,ENTRADA CANCELAMENTO ITEM 9312 2.000"},
  };
  // The failure trace shows the action as a number, from 0 for Adicionar to 3 for Confirmar.
  enum Acao { Adicionar, Remover, Cancelar, Confirmar };
  for (const Tipo& tipo : tipos) {
    for (const Acao acao : {Adicionar, Remover, Cancelar, Confirmar}) {
      SCOPED_TRACE(std::string(tipo.nome) + " / " + std::to_string(acao));
      // The picker of the previous round is already destroyed here, as it lives inside the loop
      // body. Whatever its end did to the stock is wiped before the next one opens.
      reiniciar();
      auto f = abrirPedido();
      tipo.adicionar(*this, *f);
      ASSERT_EQ(f->itens->Quantidade(), tipo.itens);
      conferir(tipo.retirado, "added");
      const QString saidas = u(tipo.saidas);
      EXPECT_EQ(historico(), saidas);
      // The picker's own movements name the delivery sale.
      EXPECT_EQ(inteiro(u("select count(*) from movimentoestoque where tipo_movimento = 'S' and id_venda = 800")),
                inteiro(u("select count(*) from movimentoestoque where tipo_movimento = 'S' and id_venda is not null")));
      // Kept to show further down that confirming posts no second exit for items that already left
      // the stock when they were added.
      const int saidasMov = movimentos("S");
      switch (acao) {
        case Adicionar:
          break;
        case Remover:
          // Loops until the list is empty instead of counting lines, and goes to the first row
          // each time because btExcluirItemClick works on the current one.
          while (!f->itens->Vazio()) {
            f->itens->cdsItens->First();
            f->btExcluirItemClick();
          }
          conferir({}, "removed");
          EXPECT_EQ(historico(), saidas);  // a removal writes no history line
          // Comparing this count with the total of entries shows that each return made by a
          // removal carries the removal's text.
          EXPECT_EQ(inteiro(u("select count(*) from movimentoestoque where tipo_movimento = 'E'"
                              " and observacao like 'EXCLUSAO DE ITEM DA VENDA%'")),
                    movimentos("E"));
          f->btCancelarClick();
          EXPECT_FALSE(f->FinalizouPedido());
          break;
        case Cancelar:
          f->btCancelarClick();
          conferir({}, "cancelled");
          // The exits stay in the history and the entries are appended after them, in the order of
          // the items.
          EXPECT_EQ(historico(), saidas + u(",") + u(tipo.entradas));
          EXPECT_TRUE(f->itens->Vazio());
          EXPECT_FALSE(f->FinalizouPedido());
          break;
        case Confirmar:
          f->btConfirmarClick();
          EXPECT_TRUE(f->FinalizouPedido());
          EXPECT_EQ(f->itens->Quantidade(), tipo.itens);
          f.reset();  // freeing it after the confirmation gives nothing back
          conferir(tipo.retirado, "confirmed");
          EXPECT_EQ(historico(), saidas);
          EXPECT_EQ(movimentos("E"), 0);
          EXPECT_EQ(movimentos("S"), saidasMov);
          break;
      }
    }
  }
}

// Follows the numbers through a removal. After 1, 2 and 3, taking out 2 leaves two lines, so a
// number made from the line count would repeat 3; the next item must get 4. A new visit starts
// again at 1.
TEST_F(MontaComandaTest, NumbersStartAtOneOnEachVisitAndAreNeverReused) {
  kvtest::DialogosSim sim;
  for (const auto& [p, s] : setores) estoque(p, s, 100);
  venda({.id = 800, .ocupar = false, .tipo = u("D")});
  item({.venda = 800, .item = 5, .produto = 9301});  // what the sale holds does not count
  // Reading the numbers moves the cursor to the end of the list, so a caller must locate a row
  // again before acting on the current one.
  auto numeros = [](TfrmMontaComandaProdutos& f) {
    QStringList r;
    for (f.itens->cdsItens->First(); !f.itens->cdsItens->Eof(); f.itens->cdsItens->Next())
      r << f.itens->cdsItens->FieldByName(u("nro_item")).AsString();
    return r.join(u(","));
  };
  {
    auto f = abrirPedido();
    adicionar(*f, 9301);
    adicionar(*f, 9303);
    adicionar(*f, 9307);
    EXPECT_EQ(numeros(*f), u("1,2,3"));
    // The removal acts on the current row, so number 2 is located first.
    f->itens->cdsItens->Locate(u("nro_item"), 2);
    f->btExcluirItemClick();
    adicionar(*f, 9309);
    EXPECT_EQ(numeros(*f), u("1,3,4"));
    f->btCancelarClick();
  }
  auto f = abrirPedido();
  adicionar(*f, 9301);
  EXPECT_EQ(numeros(*f), u("1"));
  EXPECT_TRUE(f->itens->cdsItens->FieldByName(u("id_garcom")).IsNull());
}

// Confirming an empty list closes the picker but leaves FinalizouPedido false, so the caller can
// tell that there is nothing to collect. With an item in the list, Esc has the effect of
// confirming: the 2 units stay out and the sector keeps 98.
TEST_F(MontaComandaTest, AnEmptyListConfirmedHandsNothingOverAndEscConfirms) {
  {
    auto f = abrirPedido();
    f->btConfirmarClick();
    EXPECT_FALSE(f->FinalizouPedido());
    EXPECT_TRUE(f->Fechado());
  }
  kvtest::DialogosSim sim;
  for (const auto& [p, s] : setores) estoque(p, s, 100);
  auto f = abrirPedido();
  adicionar(*f, 9301, u("2"));
  int k = Qt::Key_Escape;
  f->FormKeyDown(k, {});
  EXPECT_TRUE(f->FinalizouPedido());
  EXPECT_TRUE(f->Fechado());
  EXPECT_NEAR(quantidadeSetor(9301, 2), 98, 1e-9);
}

// With 5 units in each sector, the first five cases fail on the typed quantity or price, and the
// last, with 6, on the stock. The list must stay empty after each one.
TEST_F(MontaComandaTest, TheInsertionRefusesWhatItCannotAdd) {
  for (const auto& [p, s] : setores) estoque(p, s, 5);
  auto f = abrirPedido();
  struct Caso {
    const char* quantidade;
    const char* preco;
    const char* mensagem;
  };
  const Caso casos[] = {{"", "10", "Quantidade inválida!"},
                        {"0", "10", "Quantidade inválida!"},
                        {"1000000", "10", "Quantidade inválida!"},
                        {"1", "-1", "Valor unitário inválido!"},
                        {"1", "100000000", "Valor unitário inválido!"},
                        {"6", "10", "Produto com estoque negativo, verifique..."}};
  ExecutarSQL(u("update empresas set config_vende_estoque_negativo = true"));
  GravarGeralBoolean(u("CKALTERARVALORUNITARIOBALCAO"), true);
  // Opened again so that the picker under test is built and shown with both settings already in
  // force.
  f = abrirPedido();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.quantidade + std::string(" / ") + c.preco);
    // The product is clicked again in each round, before the texts are set, so that no case
    // depends on what the previous refusal left in the boxes.
    clicar(*f, 9301);
    f->edQuantidade->setText(u(c.quantidade));
    f->edValorUnitario->setText(u(c.preco));
    // Declared after the click, so this script covers just the message of the insertion, one per
    // case.
    ScriptedDialogs d;
    d.expectMessage(kAtencao, u(c.mensagem));
    f->InserirItem();
    EXPECT_TRUE(f->itens->Vazio());
  }
  // No product chosen.
  f->ListarProdutosBusca(u("NADA DISSO"));
  ScriptedDialogs d;
  d.expectMessage(kAtencao, u("Não foi informado nenhum item a adicionar!"));
  f->InserirItem();
  // Covers all the refusals above at once: none of them may have taken stock before it was
  // refused.
  EXPECT_EQ(movimentos("S"), 0);
}

// The expected total is 72 + 10 + 45 = 127. The pizzas are 2 x 40 = 80 less 8, and the esfihas
// stay at 2 x 5 because their 50 % promotion is for the counter. Removing the wholesale line takes
// off its 45 and leaves 82.
TEST_F(MontaComandaTest, PromotionsOfDeliverySalesOnlyAndTheWholesaleTotal) {
  kvtest::DialogosSim sim;
  for (const auto& [p, s] : setores) estoque(p, s, 100);
  // This product is not in setores, so the loop above gave it no stock.
  estoque(9314, 1, 100);
  auto f = abrirPedido();
  adicionar(*f, 9304, u("2"));   // 80 with 10 % off
  adicionar(*f, 9314, u("2"));   // counter promotion: none here
  adicionar(*f, 9303, u("10"));  // wholesale: 10 x 4.5
  QStringList r;
  db::MemTable& t = *f->itens->cdsItens;
  for (t.First(); !t.Eof(); t.Next())
    r << t.FieldByName(u("valor_total")).AsString() + u("/") + t.FieldByName(u("desconto")).AsString() + u("/") +
             t.FieldByName(u("vlrvenda")).AsString();
  // Each entry is line total, discount and unit price. The wholesale price shows up as the unit
  // price itself, 4,5, with a discount of 0.
  EXPECT_EQ(r, (QStringList{u("72/8/40"), u("10/0/5"), u("45/0/4,5")}));
  EXPECT_DOUBLE_EQ(f->FTotalVenda, 127);
  EXPECT_EQ(f->lbTotal->text(), u("Total: 127,00"));
  f->itens->cdsItens->Locate(u("nro_item"), 3);
  f->btExcluirItemClick();
  EXPECT_EQ(f->lbTotal->text(), u("Total: 82,00"));
  f->btCancelarClick();
}

// Goes the way a caller does that knows just the class name: the factory builds the form, and the
// results are read from the plain form through a property and named data sets. A renamed property,
// data set or field breaks this test even if the picker still works.
TEST_F(MontaComandaTest, TheDeliveryEntryReadsTheItemsAndAddOnsAfterTheConfirmation) {
  kvtest::DialogosSim sim;
  for (const auto& [p, s] : setores) estoque(p, s, 100);
  IdVendaPedido = 800;
  auto f = CriarFormulario(u("TfrmMontaComandaProdutos"), nullptr);
  ASSERT_TRUE(f);
  auto* picker = qobject_cast<TfrmMontaComandaProdutos*>(f.get());
  ASSERT_TRUE(picker);
  picker->FormShow();
  // The answer must be in place before the click, since the dialog is opened and answered during
  // it.
  responderOpcionais({{.produto = 9312, .nome = u("BACON"), .preco = 2, .qtde = 2}});
  clicar(*picker, 9311);
  picker->edObservacao->setText(u("SEM CEBOLA"));
  responderKit({{.produto = 9309, .quantidade = 3, .preco = 0, .nome = u("SALGADO")}});
  clicar(*picker, 9308);
  picker->btConfirmarClick();
  // As the delivery entry reads them: by property, then field by field.
  ASSERT_TRUE(f->property("FinalizouPedido").toBool());
  db::DataSet* itens = ConjuntoDoFormulario(*f, "cdsItens");
  db::DataSet* opcionais = ConjuntoDoFormulario(*f, "cdsOpcionaisItens");
  ASSERT_TRUE(itens && opcionais);
  QStringList linhas;
  for (itens->First(); !itens->Eof(); itens->Next()) {
    QStringList campos;
    for (const char* c : {"nro_item", "id_material", "qtdevenda", "vlrvenda", "valor_total", "desconto",
                          "b_venda_tamanho", "tipo_produto", "item_fracionado", "touch_pai", "produto_referencia"})
      campos << itens->FieldByName(QString::fromLatin1(c)).AsString();
    linhas << campos.join(u("|"));
  }
  EXPECT_EQ(linhas, (QStringList{u("1|9311|1|24|24|0|False|0|0||"), u("2|9308|1|50|50|0|False|0|0||"),
                                 u("3|9309|3|0|0|0|False|1|0|-1|9308")}));
  ASSERT_EQ(opcionais->RecordCount(), 1);
  opcionais->First();
  // The add-on is tied to its line through item, which holds that line's nro_item.
  EXPECT_EQ(opcionais->FieldByName(u("item")).AsInteger(), 1);
  EXPECT_EQ(opcionais->FieldByName(u("id_opcional")).AsInteger(), 9312);
  EXPECT_EQ(opcionais->FieldByName(u("qtde")).AsInteger(), 2);
  EXPECT_DOUBLE_EQ(opcionais->FieldByName(u("valor")).AsFloat(), 2);
  EXPECT_EQ(opcionais->FieldByName(u("descricao")).AsString(), u("BACON"));
}

}  // namespace
