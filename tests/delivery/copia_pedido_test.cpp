// Copies of a customer's earlier delivery orders: the picker and the copy.
#include <gtest/gtest.h>

#include "delivery/TfrmControleDeliveryVendaAnterior.h"
#include "itens_venda_apoio.h"
#include "platform/ui/Dialogs.h"

using kvtest::ItensVendaFixture;

namespace {

class CopiaPedidoTest : public ItensVendaFixture {
 protected:
  void SetUp() override {
    ItensVendaFixture::SetUp();
    produto({.id = 9501, .nome = QStringLiteral("PIZZA CALABRESA"), .preco = 40});
    produto({.id = 9502, .nome = QStringLiteral("PIZZA MUSSARELA"), .preco = 36});
    produto({.id = 9503, .nome = QStringLiteral("REFRIGERANTE"), .preco = 8});
    ExecutaSQLTexto(QStringLiteral(
        "update materiais set b_venda_tamanho = true, valor_tam_g = 50, valor_tam_p = 30 where mat_001 = 9502;"
        "insert into opcional (id_opcional, descricao, valor, id_empresa) values (31, 'BACON', 4, 1), (32, 'BORDA', 6, 1);"));
    // Order 60 (older): a half-and-half in group 1 and a drink with two add-ons.
    pedido(60, 1, 1, 0, 100, true, QStringLiteral("2026-05-01 20:00"));
    itemPedido({.venda = 60, .item = 1, .produto = 9501, .qtde = 0.5, .preco = 30, .fracionado = 1});
    itemPedido({.venda = 60, .item = 2, .produto = 9502, .qtde = 0.5, .preco = 30, .fracionado = 1, .tamanho = QStringLiteral("G")});
    itemPedido({.venda = 60, .item = 3, .produto = 9503, .qtde = 2, .preco = 5, .obs = QStringLiteral("GELADO")});
    itemPedido({.venda = 60, .item = 4, .produto = 9503, .qtde = 1, .preco = 5, .sit = 2});
    ExecutaSQLTexto(QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor)"
                                   " values (60, 1, 3, 31, 2, 1), (60, 1, 3, 32, 1, 1)"));
    // Order 61 (newer): another half-and-half, also group 1.
    pedido(61, 1, 8, 0, 50, true, QStringLiteral("2026-05-05 20:00"));
    itemPedido({.venda = 61, .item = 1, .produto = 9502, .qtde = 0.5, .preco = 30, .fracionado = 1, .tamanho = QStringLiteral("P")});
    itemPedido({.venda = 61, .item = 2, .produto = 9501, .qtde = 0.5, .preco = 30, .fracionado = 1});
    // Not listed: another customer's, a counter sale, an open order.
    pedido(62, 2, 8);
    itemPedido({.venda = 62, .item = 1});
    pedido(63, 1, 0);
    itemPedido({.venda = 63, .item = 1});
  }
  QString itens(int venda) {
    return valor(QStringLiteral("select string_agg(ite_001 || ':' || mat_001 || ':' || ite_002 || ':' || ite_003 || ':'"
                                " || ite_005 || ':' || coalesce(item_fracionado, 0) || ':' || coalesce(tamanho, ''),"
                                " ' ' order by ite_001) from vendaitem where ven_001 = %1")
                     .arg(venda));
  }
  void marcar(TfrmControleDeliveryVendaAnterior& p, int venda, int item) {
    ASSERT_TRUE(p.cdsItens->Locate(QStringLiteral("id_venda;nro_item"), QVariantList{venda, item}));
    p.Marcar(true);
  }
};

TEST_F(CopiaPedidoTest, ThePickerListsTheCustomersOtherDeliveryItemsNewestFirst) {
  TfrmControleDeliveryVendaAnterior p(nullptr, 1, 63);
  QStringList linhas;
  for (p.cdsItens->First(); !p.cdsItens->Eof(); p.cdsItens->Next())
    linhas << p.cdsItens->FieldByName(QStringLiteral("id_venda")).AsString() + QStringLiteral(":") +
                  p.cdsItens->FieldByName(QStringLiteral("nro_item")).AsString() + QStringLiteral(":") +
                  p.cdsItens->FieldByName(QStringLiteral("possui_opcional")).AsString();
  EXPECT_EQ(linhas.join(u' '), QStringLiteral("61:1:False 61:2:False 60:1:False 60:2:False 60:3:True"));
  p.cdsItens->First();
  EXPECT_EQ(p.cdsItens->FieldByName(QStringLiteral("desc_venda")).AsString(),
            QStringLiteral("61 Data: 05/05/2026 Total venda: R$ 50,00"));
  EXPECT_EQ(p.lbCliente->text(), QStringLiteral("MARIA"));
}

TEST_F(CopiaPedidoTest, ThePickerRefusesACustomerWithoutOtherOrdersAndAnEmptyChoice) {
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existem vendas anteriores para este cliente!"));
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleDeliveryVendaAnterior"), nullptr, {2, 62}), ui::AbortException);
  TfrmControleDeliveryVendaAnterior p(nullptr, 1, 0);
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum item selecionado!"));
  p.btConfirmarClick();
  EXPECT_EQ(p.FTag, 0);
  EXPECT_FALSE(p.Fechado());
  marcar(p, 60, 3);
  p.btConfirmarClick();
  EXPECT_EQ(p.FTag, 1);
  ASSERT_EQ(p.ItensSelecionados.size(), 1);
  EXPECT_TRUE(p.ItensSelecionados[0].possui_opcional);
  EXPECT_TRUE(p.ItensSelecionadosFracionados.isEmpty());
}

TEST_F(CopiaPedidoTest, CopiesWholeGroupsRenumberedInOrderAtTodaysPricesWithTheirAddOns) {
  auto f = novoPedido(1, -1);
  const int id = f->IdVenda();
  itemPedido({.venda = id, .item = 1, .produto = 9503, .qtde = 1, .preco = 8, .fracionado = 2});
  modal->setHandler([&](QDialog& d) {
    auto& p = dynamic_cast<TfrmControleDeliveryVendaAnterior&>(d);
    marcar(p, 61, 2);  // one half of each group
    marcar(p, 60, 1);
    marcar(p, 60, 3);
    p.btConfirmarClick();
    return 1;
  });
  f->btVendasClick();
  // Groups 3 and 4 follow the order's group 2; order 60's group first (by order).
  EXPECT_EQ(itens(id).toStdString(), "1:9503:1:8:8:2: 2:9501:0.5:40:20:3: 3:9502:0.5:50:25:3:G 4:9502:0.5:30:15:4:P"
                                     " 5:9501:0.5:40:20:4: 6:9503:2:8:16:0:");
  EXPECT_EQ(valor(QStringLiteral("select ite_006 from vendaitem where ven_001 = %1 and ite_001 = 6").arg(id)),
            QStringLiteral("GELADO"));
  EXPECT_EQ(valor(QStringLiteral("select string_agg(id_vendaitem || ':' || id_opcional || ':' || qtde || ':' || valor, ' '"
                                 " order by id_opcional) from vendaitemopcional where id_venda = %1")
                      .arg(id)),
            QStringLiteral("6:31:2:4 6:32:1:6"));
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("104"));
}

TEST(MontaFiltroItens, OneConditionPerOrder) {
  const QVector<ItemVenda> itens{{60, 3, 0, true}, {60, 5, 0, false}, {61, 1, 0, false}};
  EXPECT_EQ(MontaFiltroItens(itens, false),
            QStringLiteral("( vi.ven_001=60 and vi.ite_001 in(3,5) ) or ( vi.ven_001=61 and vi.ite_001 in(1) )"));
  const QVector<ItemVenda> grupos{{61, 2, 1, false}, {60, 1, 1, false}};
  EXPECT_EQ(MontaFiltroItens(grupos, true),
            QStringLiteral("( vi.ven_001=61 and vi.item_fracionado in(1) ) or ( vi.ven_001=60 and vi.item_fracionado in(1) )"));
}

}  // namespace
