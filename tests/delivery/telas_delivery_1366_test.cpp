// The delivery screens on a 1366x768 screen: the order entry's item grid
// ("Itens do Delivery") and the delivery panel show their columns by caption,
// money as money and quantities with the decimal comma, and hide the codes.
// The pictures go to docs/screens (TelaCaixa.h, GuardarTela).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "TelaCaixa.h"
#include "delivery_apoio.h"
#include "itens_venda_apoio.h"

namespace kvtest {
namespace {

// The visible columns of a grid: "caption|cell of the first row".
QStringList colunasVisiveis(dbui::DBGrid& g) {
  // Columns come in the model's order, which stays the same even if the header shows them moved.
  // Cells are read by their display text, so the formatting is compared and not the stored number;
  // a grid without rows gives "caption|".
  QStringList r;
  auto* m = g.model();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (g.isColumnHidden(c)) continue;
    r << m->headerData(c, Qt::Horizontal).toString() + QLatin1Char('|') +
             (m->rowCount() ? m->index(0, c).data().toString() : QString());
  }
  return r;
}

// Skips its tests when the process already has a screen of another size, because the expected
// picture belongs to that one screen.
class TelaItensDelivery : public ItensVendaFixture {
 protected:
  void SetUp() override {
    // Goes before the base SetUp, as the size can no longer be chosen once the application has
    // made its screen.
    TelaDoCaixa();
    ItensVendaFixture::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kTelaCaixa)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
  }
};

// The item total is 1.5 x 25.90 = 38.85, shown as "38,85", and the quantity keeps three decimals.
// The 7 of delivery fee is in the order's total but in none of the item's cells. The last column
// has no caption, only its "Excluir" cell.
TEST_F(TelaItensDelivery, TheItemGridShowsItsCaptionsAndMoneyAsMoney) {
  produto({.id = 9501, .nome = QStringLiteral("PIZZA MUSSARELA"), .preco = 25.9});
  pedido(900, 1, 8, 7, 25.9 * 1.5 + 7);
  itemPedido({.venda = 900, .item = 1, .produto = 9501, .qtde = 1.5, .preco = 25.9, .obs = QStringLiteral("SEM CEBOLA")});
  auto f = abrirPedido(900, 1, false);
  f->show();
  GuardarTela(*f, "itens-delivery-1366.png");
  EXPECT_EQ(colunasVisiveis(*f->cxGridItens),
            (QStringList{QStringLiteral("Item|1"), QStringLiteral("Produto|PIZZA MUSSARELA"), QStringLiteral("Qtde|1,500"),
                         QStringLiteral("Valor Unit.|25,90"), QStringLiteral("Taxa|"), QStringLiteral("Desconto|0,00"),
                         QStringLiteral("Total|38,85"), QStringLiteral("|Excluir")}));
  EXPECT_EQ(colunasVisiveis(*f->cxGridDetalhes),
            (QStringList{QStringLiteral("Observações e opcionais|Observações: SEM CEBOLA")}));
}

// Same screen rule as above, on the panel's own fixture. The rows are written after the size
// check, so a skipped run leaves none of them behind.
class TelaPainelDelivery : public DeliveryFixture {
 protected:
  void SetUp() override {
    TelaDoCaixa();
    DeliveryFixture::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kTelaCaixa)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
    // Materials 1 and 2 and the payment methods above 900 are deleted first, so the fixed numbers
    // used below are free.
    ExecutaSQLTexto(QStringLiteral(
        "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) values (1, 1, 'CENTRO', 5, 4);"
        "insert into clientes (cli_001, emp_001, cli_002, cli_012, cep_004, cli_008, cep_003, sit_001) values"
        " (1, 1, 'MARIA SOUZA', '(11) 3333-4444', 'RUA A', '10', 'CENTRO', 4);"
        "delete from materiais where mat_001 in (1, 2);"
        "insert into materiais (mat_001, emp_001, mat_003) values (1, 1, 'PIZZA MUSSARELA'), (2, 1, 'REFRIGERANTE');"
        "delete from formapgto where for_001 > 900;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values (903, 1, 'PIX', 17, 4);"));
    pedido({.id = 101, .minutos = 10});
    // The figures agree with each other: 25.90 + 2 x 505 = 1035.90, which is both the sale's total
    // and the amount paid in advance. The 1010 is there to show the thousands separator.
    ExecutaSQLTexto(QStringLiteral(
        "update venda set troco_novo = 12.5, ven_009 = 1035.9 where ven_001 = 101;"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, ite_006, sit_001) values"
        " (101, 1, 1, 1, 1, 25.9, 25.9, 'BORDA RECHEADA', 4), (101, 1, 2, 2, 2, 505, 1010, null, 4);"
        "insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_situacao) values"
        " (101, 1, 903, 1035.9, 4);"));
  }
  ScriptedDialogs dialogos;
};

TEST_F(TelaPainelDelivery, ThePanelShowsItsColumnsByCaptionAndMoneyWithTheComma) {
  auto f = abrirPainel();
  f->show();
  f->ExibirDetalhesPedido();
  GuardarTela(*f, "painel-delivery-1366.png");
  const QStringList colunas = colunasVisiveis(*f->cxGridDelivery);
  // Two columns without caption and seven with one are compared below; stopping here keeps a
  // shorter list from failing as a confusing text difference. Columns after the ninth are not
  // checked.
  ASSERT_GE(colunas.size(), 9);
  // The tick box and the colour stripe carry no header text; money with the comma.
  EXPECT_EQ(colunas.mid(0, 2), (QStringList{QStringLiteral("|"), QStringLiteral("|")}));
  EXPECT_EQ(colunas.mid(2, 7),
            (QStringList{QStringLiteral("Venda|101"), QStringLiteral("Telefone|(11) 3333-4444"),
                         QStringLiteral("Cliente|MARIA SOUZA"), QStringLiteral("Minutos|00:10"),
                         QStringLiteral("Troco|12,50"), QStringLiteral("Endereço|RUA A, 10 - CENTRO"),
                         QStringLiteral("Bairro|CENTRO")}));
  QStringList itens;
  // Two items give three top-level rows. The middle one has no amount; the first item carries a
  // note, "BORDA RECHEADA", and the second has none.
  for (int i = 0; i < f->tvItens->topLevelItemCount(); ++i) itens << f->tvItens->topLevelItem(i)->text(2);
  EXPECT_EQ(itens, (QStringList{QStringLiteral("25,90"), QString(), QStringLiteral("1.010,00")}));
}

}  // namespace
}  // namespace kvtest
