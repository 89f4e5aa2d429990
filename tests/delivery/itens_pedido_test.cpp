// Items of a delivery order: the order builder, the code line with its scale
// barcodes and the scale, the 70 % rule, promotions, fractions, removals and a
// second terminal adding items meanwhile.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

#include "itens_venda_apoio.h"
#include "platform/db/MemTable.h"
#include "platform/devices/Balanca.h"
#include "sales/entry/CodigoDelivery.h"
#include "sales/entry/RegistroFormularios.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/TfrmMontaComandaProdutos.h"
#include "support/PortaBalancaTeste.h"
#include "support/TestDatabase.h"

using kvtest::ItensVendaFixture;

namespace {

// Builds an in-memory table of the kind the dialogs hand back. The fields are declared before
// CreateDataSet opens it for rows; text fields get a width of 200 and the other types 0.
std::shared_ptr<db::MemTable> tabela(std::initializer_list<std::pair<const char*, db::FieldType>> campos) {
  auto t = std::make_shared<db::MemTable>();
  for (const auto& [nome, tipo] : campos) t->addField(QString::fromLatin1(nome), tipo, tipo == db::FieldType::String ? 200 : 0);
  t->CreateDataSet();
  return t;
}

// Appends one row. A field left out of the list is not assigned, as with observacao in the
// builder's second item.
void linhaTabela(db::MemTable& t, std::initializer_list<std::pair<const char*, QVariant>> valores) {
  t.Append();
  for (const auto& [campo, v] : valores) t.FieldByName(QString::fromLatin1(campo)).setValue(v);
  t.Post();
}

class ItensPedidoTest : public ItensVendaFixture {
 protected:
  // The codes serve different paths: 789 is typed, 12 is the one inside the scale barcode and 300
  // is sold by weight. Only the pizzas get stock, 10 each in sector 1, the sector that estoqueDe
  // reads.
  void SetUp() override {
    ItensVendaFixture::SetUp();
    produto({.id = 9501, .nome = QStringLiteral("PIZZA CALABRESA"), .preco = 40, .categoria = 7, .impressora = 2,
             .codigo = QStringLiteral("789")});
    produto({.id = 9502, .nome = QStringLiteral("PIZZA MUSSARELA"), .preco = 36, .categoria = 7,
             .codigo = QStringLiteral("12")});
    produto({.id = 9503, .nome = QStringLiteral("QUEIJO KG"), .preco = 50, .categoria = 8, .codigo = QStringLiteral("300"),
             .peso = true});
    estoque(9501, 1, 10);
    estoque(9502, 1, 10);
  }

  // The tests call this before novoPedido, so the form finds the value when it opens. With it the
  // code panel is expected to be visible.
  void mercado() { ExecutaSQLTexto(QStringLiteral("update empresas set ramo_atividade = 1")); }

  // Types a code and presses Enter, then inserts what was looked up.
  bool digitar(TfrmItensVenda& f, const QString& codigo) {
    // False has two causes: the code was refused and left no lookup, or the insertion was refused.
    // Expected messages of both steps must be queued before the call.
    f.edCodigo->setText(codigo);
    f.edCodigoKeyEnter();
    if (!f.lookup) return false;
    return f.InserirItemLookup();
  }
  // Gives one group per row, cancelled ones included: number, product, quantity, unit price,
  // total, discount, fraction group and state. Decimals come with a comma here ("0,5") but with a
  // point in the texts from linha and valor ("0.5").
  QString itens(int venda) {
    QStringList r;
    auto q = AbrirConsulta(QStringLiteral("select ite_001, mat_001, ite_002, ite_003, ite_005, coalesce(desconto, 0),"
                                          " coalesce(item_fracionado, 0), sit_001 from vendaitem where ven_001 = :v"
                                          " order by ite_001"),
                           ArrayDeVariant(venda));
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList c;
      for (int i = 0; i < 8; ++i) c << q->Fields(i).AsString();
      r << c.join(u'|');
    }
    return r.join(u' ');
  }
  double estoqueDe(int produto) { return quantidadeSetor(produto, 1); }

  // The scale's replies. The port doubles hold a pointer to this list, so a test can replace the
  // replies after the form is open, and the list must outlive the ports.
  QList<QByteArray> respostasBalanca;
  void ligarBalanca() {
    GravarGeralBoolean(QStringLiteral("CKUTILIZABALANCA"), true);
    GravarGeralTexto(QStringLiteral("CBBALANCAMODELO"), QStringLiteral("2"));
    GravarGeralTexto(QStringLiteral("CBBALANCAPORTASERIAL"), QStringLiteral("COM1"));
    // Whatever port name and serial parameters are asked for, the factory answers with a double,
    // so the COM1 stored above is not opened.
    dev::DefinirFabricaPortaBalanca([this](const QString&, const dev::TParametrosSerial&) {
      return std::make_unique<kvtest::PortaBalancaTeste>(&respostasBalanca);
    });
  }
  void TearDown() override {
    // The factory captures this fixture, so it is removed before the fixture goes away.
    dev::DefinirFabricaPortaBalanca({});
    ItensVendaFixture::TearDown();
  }
};

// ----------------------------------------------------------------- the order builder

TEST_F(ItensPedidoTest, BuilderItemsGetTheNextNumbersAndTheirAddOnsAfterCancelledItems) {
  // The cancelled items written next keep numbers 1 and 2, so the builder's own 1 and 2 must
  // become 3 and 4. The second argument 0 brings the district fee of 7, which the -1 of other
  // tests leaves out.
  auto f = novoPedido(1, 0);
  const int id = f->IdVenda();
  itemPedido({.venda = id, .item = 1, .sit = 2});
  itemPedido({.venda = id, .item = 2, .sit = 2});
  auto cdsItens = tabela({{"nro_item", db::FieldType::Integer}, {"id_material", db::FieldType::Integer},
                          {"qtdevenda", db::FieldType::Float}, {"vlrvenda", db::FieldType::Float},
                          {"valor_total", db::FieldType::Float}, {"observacao", db::FieldType::String},
                          {"b_venda_tamanho", db::FieldType::Boolean}, {"desc_tamanho", db::FieldType::String},
                          {"desconto", db::FieldType::Float}, {"tipo_produto", db::FieldType::Integer},
                          {"item_fracionado", db::FieldType::Integer}, {"touch_pai", db::FieldType::Integer}});
  linhaTabela(*cdsItens, {{"nro_item", 1}, {"id_material", 9501}, {"qtdevenda", 1.0}, {"vlrvenda", 40.0},
                          {"valor_total", 40.0}, {"observacao", QStringLiteral("BEM ASSADA")}, {"b_venda_tamanho", true},
                          {"desc_tamanho", QStringLiteral("G")}, {"desconto", 0.0}, {"tipo_produto", 0},
                          {"item_fracionado", 0}, {"touch_pai", 0}});
  linhaTabela(*cdsItens, {{"nro_item", 2}, {"id_material", 9502}, {"qtdevenda", 2.0}, {"vlrvenda", 36.0},
                          {"valor_total", 72.0}, {"b_venda_tamanho", false}, {"desconto", 0.0}, {"tipo_produto", 0},
                          {"item_fracionado", 0}, {"touch_pai", 7}});
  auto cdsOpcionais = tabela({{"Item", db::FieldType::Integer}, {"id_opcional", db::FieldType::Integer},
                              {"qtde", db::FieldType::Float}, {"valor", db::FieldType::Float},
                              {"descricao", db::FieldType::String}});
  // Item holds the builder's number, not the stored one. The add-ons come in reverse order, so
  // matching them by position would swap bacon and crust.
  linhaTabela(*cdsOpcionais, {{"Item", 2}, {"id_opcional", 31}, {"qtde", 2.0}, {"valor", 3.0},
                              {"descricao", QStringLiteral("BACON")}});
  linhaTabela(*cdsOpcionais, {{"Item", 1}, {"id_opcional", 32}, {"qtde", 1.0}, {"valor", 4.0},
                              {"descricao", QStringLiteral("BORDA")}});
  // A plain QDialog stands in for the builder. The order form gets the results from the dynamic
  // properties that the handler sets.
  substituir(QStringLiteral("TfrmMontaComandaProdutos"),
             [](QWidget*, const QVariantList&) { return std::make_unique<QDialog>(); });
  int idVendaPedido = 0;
  // Runs inside btProdutoClick. IdVendaPedido is copied here to show that the sale's number was
  // already set while the dialog was open.
  modal->setHandler([&](QDialog& d) {
    idVendaPedido = IdVendaPedido;
    d.setProperty("FinalizouPedido", true);
    // The table is passed as a raw pointer; the shared_ptr of the test keeps it alive until the
    // form has read it.
    d.setProperty("cdsItens", ArgumentoConjunto(cdsItens.get()));
    d.setProperty("cdsOpcionaisItens", ArgumentoConjunto(cdsOpcionais.get()));
    return 1;
  });
  f->btProdutoClick();
  EXPECT_EQ(idVendaPedido, id);
  // The cancelled rows stay as they were. The new ones take 3 and 4 in the builder's order, and
  // the second costs 2 x 36 = 72.
  EXPECT_EQ(itens(id), QStringLiteral("1|9501|1|10|10|0|0|2 2|9501|1|10|10|0|0|2 3|9501|1|40|40|0|0|4 4|9502|2|36|72|0|0|4"));
  // A touch_pai of 0 is expected as null, while the 7 of the next item is kept as it is.
  EXPECT_EQ(linha(QStringLiteral("select ite_006, tamanho, ite_013, touch_pai is null, nome_terminal is not null,"
                                 " quantidade_impressao, ite_008 from vendaitem where ven_001 = %1 and ite_001 = 3")
                      .arg(id)),
            QStringLiteral("BEM ASSADA|G|2|true|true|1|N"));
  EXPECT_EQ(valor(QStringLiteral("select touch_pai from vendaitem where ven_001 = %1 and ite_001 = 4").arg(id)),
            QStringLiteral("7"));
  EXPECT_EQ(valor(QStringLiteral("select string_agg(id_vendaitem || ':' || id_opcional || ':' || qtde || ':' || valor, ' '"
                                 " order by id_vendaitem) from vendaitemopcional where id_venda = %1")
                      .arg(id)),
            QStringLiteral("3:32:1:4 4:31:2:3"));
  // The total: the active items and the fee.
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("119"));
  // 40 + 72 + 7 = 119. Neither the cancelled pair nor the add-ons (1 x 4 and 2 x 3) change the
  // total.
  EXPECT_DOUBLE_EQ(f->Pedido().r.total_venda, 119);
  // The note lines of the add-ons under their new items.
  QStringList notas;
  for (f->cdsDetalhes->First(); !f->cdsDetalhes->Eof(); f->cdsDetalhes->Next())
    notas << f->cdsDetalhes->FieldByName(QStringLiteral("nro_item")).AsString() + QStringLiteral(":") +
                 f->cdsDetalhes->FieldByName(QStringLiteral("linha")).AsString();
  EXPECT_TRUE(notas.contains(QStringLiteral("4:>>> 2 X - BACON"))) << notas.join(u'/').toStdString();
  EXPECT_TRUE(notas.contains(QStringLiteral("3:>>> 1 X - BORDA"))) << notas.join(u'/').toStdString();
  // Four rows are stored, but the list shows only the two that are not cancelled.
  EXPECT_EQ(f->qrItens->RecordCount(), 2);
}

TEST_F(ItensPedidoTest, ABuilderLeftWithoutFinishingAddsNothing) {
  auto f = novoPedido(1, 0);
  substituir(QStringLiteral("TfrmMontaComandaProdutos"),
             [](QWidget*, const QVariantList&) { return std::make_unique<QDialog>(); });
  // Neither FinalizouPedido nor the tables are set, and the result is 0: this is how an abandoned
  // builder looks to the order form.
  modal->setHandler([](QDialog&) { return 0; });
  f->btProdutoClick();
  EXPECT_EQ(itens(f->IdVenda()), QString());
}

// ----------------------------------------------------------------- the code line

TEST(CodigoDelivery, TypedCodes) {
  // A scale barcode has 13 digits, starts with 2 and carries a product code of 5 digits; the code
  // line test below stores the same values as settings.
  const LayoutCodigoBalanca layout{13, 5, 2};
  // In 2000120000507 the leading 2 marks the scale, 00012 is product 12 without its zeros, 000050
  // is 50 cents and the last digit is left out. The quantity stays 0 because it depends on the
  // price, which is not known yet.
  struct Caso {
    const char* texto;
    bool mercado;
    const char* campo;
    TipoCodigoDelivery tipo;
    const char* codigo;
    double quantidade;
    double centavos;
  } casos[] = {
      {"", true, "1", TipoCodigoDelivery::Vazio, "", 1, 0},
      {"2*789", true, "1", TipoCodigoDelivery::Quantidade, "789", 2, 0},
      {" 1,5 * 789 ", false, "1", TipoCodigoDelivery::Quantidade, "789", 1.5, 0},
      {"x*789", true, "1", TipoCodigoDelivery::Invalido, "", 0, 0},
      {"3*", true, "1", TipoCodigoDelivery::Invalido, "", 0, 0},
      {"2000120000507", true, "1", TipoCodigoDelivery::Balanca, "12", 0, 50},
      {"20001A0000507", true, "1", TipoCodigoDelivery::Invalido, "", 0, 0},
      {"3000120000507", true, "1", TipoCodigoDelivery::Simples, "3000120000507", 1, 0},
      {"789", true, "4,000", TipoCodigoDelivery::Simples, "789", 4, 0},
      {"789", true, "0", TipoCodigoDelivery::Simples, "789", 1, 0},
      {"789", false, "4,000", TipoCodigoDelivery::Simples, "789", 1, 0},
  };
  for (const Caso& c : casos) {
    // The quantity field counts only in market mode: "4,000" gives 4 there and 1 elsewhere, and a
    // field of 0 also gives 1. A quantity typed before the asterisk is used in both modes.
    const CodigoDigitadoDelivery r =
        LerCodigoDelivery(QString::fromUtf8(c.texto), layout, c.mercado, QString::fromLatin1(c.campo));
    EXPECT_EQ(r.tipo, c.tipo) << c.texto;
    // For an empty or refused text only the kind is compared; the other values are not part of
    // what this test fixes.
    if (r.tipo == TipoCodigoDelivery::Invalido || r.tipo == TipoCodigoDelivery::Vazio) continue;
    EXPECT_EQ(r.codigo, QString::fromLatin1(c.codigo)) << c.texto;
    EXPECT_DOUBLE_EQ(r.quantidade, c.quantidade) << c.texto;
    EXPECT_DOUBLE_EQ(r.valorCentavos, c.centavos) << c.texto;
  }
  // The quantity is the printed amount divided by the price: 0.50 / 1.00 = 0.5, and 10.00 / 3.00
  // is cut to three decimals. A price of 0 gives 0, so there is no division by zero.
  EXPECT_DOUBLE_EQ(QuantidadeBalancaDelivery(50, 1.0), 0.5);
  EXPECT_DOUBLE_EQ(QuantidadeBalancaDelivery(1000, 3.0), 3.333);
  EXPECT_DOUBLE_EQ(QuantidadeBalancaDelivery(50, 0), 0);
}

TEST(CodigoDelivery, TheSeventyPercentRule) {
  // Both flags must be on and the quantity must lie strictly between 0 and 0.7; exactly 0.7 is
  // already outside the rule.
  EXPECT_TRUE(Aplica70pc(true, true, 0.5));
  EXPECT_FALSE(Aplica70pc(true, true, 0.7));
  EXPECT_FALSE(Aplica70pc(true, false, 0.5));
  EXPECT_FALSE(Aplica70pc(false, true, 0.5));
  EXPECT_FALSE(Aplica70pc(true, true, 0));
  EXPECT_DOUBLE_EQ(ValorUnitario70pc(40, 40, 0.5), 56);  // 1.4 x the full price
  // The unit price rises so that the part costs 70 % of a whole one: 0.25 x 112 = 28, the same as
  // 0.5 x 56. A quantity of 1 leaves the price at 40.
  EXPECT_DOUBLE_EQ(ValorUnitario70pc(40, 40, 0.25), 112);
  EXPECT_DOUBLE_EQ(ValorUnitario70pc(40, 40, 1), 40);
}

TEST_F(ItensPedidoTest, CodeLineEntriesWriteTheirItemsAndTakeTheirStock) {
  mercado();
  // The barcode layout comes from these settings, stored before the form is opened. Without them
  // the scale label typed below could not be told from a plain code.
  GravarGeralTexto(QStringLiteral("EDBALANCALARGURACODIGOBARRAS"), QStringLiteral("13"));
  GravarGeralTexto(QStringLiteral("EDBALANCALARGURACODIGOPRODUTO"), QStringLiteral("5"));
  GravarGeralTexto(QStringLiteral("EDBALANCACODIGOBARRASDIGITOINICIAL"), QStringLiteral("2"));
  // The same code's price in another company does not count.
  ExecutaSQLTexto(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_008, id_setor, mat_004, sit_001)"
                                 " values (9590, 2, 'OUTRA', 100, 1, '12', 4)"));
  auto f = novoPedido(1, -1);
  const int id = f->IdVenda();
  EXPECT_FALSE(f->pnCodigo->isHidden());
  EXPECT_TRUE(digitar(*f, QStringLiteral("2*789")));
  // The note is typed before the second code, so it belongs to item 2, as the later check of
  // ite_006 shows.
  f->edObservacao->setText(QStringLiteral("SEM CEBOLA"));
  // The price changes while the form is open and the lookup must use the new one: 0.50 / 1.00
  // gives 0.5. The other company's price of 100 would give 0.005.
  ExecutaSQLTexto(QStringLiteral("update materiais set mat_008 = 1 where mat_001 = 9502"));
  EXPECT_TRUE(digitar(*f, QStringLiteral("2000120000507")));
  EXPECT_EQ(itens(id), QStringLiteral("1|9501|2|40|80|0|0|4 2|9502|0,5|1|0,5|0|0|4"));
  // The stock falls by the quantity written, 10 - 2 here and 10 - 0.5 for the product of the scale
  // label.
  EXPECT_DOUBLE_EQ(estoqueDe(9501), 8);
  EXPECT_DOUBLE_EQ(estoqueDe(9502), 9.5);
  EXPECT_EQ(valor(QStringLiteral("select ite_006 from vendaitem where ven_001 = %1 and ite_001 = 2").arg(id)),
            QStringLiteral("SEM CEBOLA"));
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("80.5"));
  // A successful insertion clears the lookup and the code field, so pressing Enter again cannot
  // write the same item twice.
  EXPECT_FALSE(f->lookup.has_value());
  EXPECT_EQ(f->edCodigo->text(), QString());
}

TEST_F(ItensPedidoTest, RefusedCodeLineEntriesWriteNothing) {
  mercado();
  // A product that requires a price leaves the unit price field enabled after the lookup, which
  // the negative price below depends on.
  produto({.id = 9504, .nome = QStringLiteral("VINHO"), .preco = 60, .codigo = QStringLiteral("400"), .exigePreco = true});
  auto f = novoPedido(1, -1);
  const int id = f->IdVenda();
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Produto não encontrado!"));
  EXPECT_FALSE(digitar(*f, QStringLiteral("555")));
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Informações inválidas!"));
  EXPECT_FALSE(digitar(*f, QStringLiteral("x*789")));
  // Too much.
  f->edCodigo->setText(QStringLiteral("789"));
  // This lookup succeeds, so the quantity refused next is rejected for its size and not for lack
  // of a product.
  f->edCodigoKeyEnter();
  ASSERT_TRUE(f->lookup.has_value());
  f->edQuantidade->setText(QStringLiteral("1000000"));
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Quantidade inválida!"));
  f->edQuantidadeKeyEnter();
  // A price typed below zero.
  f->edQuantidade->setText(QStringLiteral("1"));
  f->edCodigo->setText(QStringLiteral("400"));
  f->edCodigoKeyEnter();
  ASSERT_TRUE(f->edValorUnit->isEnabled());
  f->edValorUnit->setText(QStringLiteral("-1"));
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor unitário inválido!"));
  f->edValorUnitKeyEnter();
  // Stock that would go below zero.
  ExecutaSQLTexto(QStringLiteral("update empresas set config_vende_estoque_negativo = true"));
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Produto com estoque negativo, verifique..."));
  // 11 against a stock of 10 would leave -1. With the setting above turned on, the entry is
  // refused and the stock stays at 10.
  EXPECT_FALSE(digitar(*f, QStringLiteral("11*789")));
  // A refused entry may leave its lookup behind; it is dropped here so that the insertion really
  // starts with nothing to add.
  f->lookup.reset();
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi informado nenhum item a adicionar!"));
  EXPECT_FALSE(f->InserirItemLookup());
  EXPECT_EQ(itens(id), QString());
  EXPECT_DOUBLE_EQ(estoqueDe(9501), 10);
}

TEST_F(ItensPedidoTest, TheScaleWeighsAProductLessItsTare) {
  mercado();
  ligarBalanca();
  // The tare is taken off the weight read: 1.250 - 0.250 = 1.000, the quantity that the first case
  // expects.
  ExecutaSQLTexto(QStringLiteral("update materiais set tara_balanca = 0.25 where mat_001 = 9503"));
  auto f = novoPedido(1, -1);
  const int id = f->IdVenda();
  // A reply is five characters between the bytes 02 and 03. The literals are split after \x02
  // because a hex escape takes in all the hex digits that follow, and would swallow the weight.
  struct Caso {
    QByteArray resposta;
    const char* detalhe;  // empty: a weight
    double quantidade;
  } casos[] = {
      {QByteArray("\x02" "01250\x03"), "", 1.0},
      {QByteArray("\x02" "IIIII\x03"), "Peso instável. Faça outra leitura", 0},
      {QByteArray("\x02" "SSSSS\x03"), "Sobrepeso", 0},
      {QByteArray(), "Time out. A balança não respondeu a tempo ou não foi detectado peso (peso zero)", 0},
  };
  for (const Caso& c : casos) {
    // The list is replaced for each case, so an unread reply cannot reach the next weighing. The
    // empty reply stands for a scale that stays silent.
    respostasBalanca = {c.resposta};
    if (*c.detalhe)
      dialogos->expectMessage(QStringLiteral("Atenção"),
                              QStringLiteral("Não foi possível obter o peso da balança. Detalhes:\n") +
                                  QString::fromUtf8(c.detalhe));
    const bool inseriu = digitar(*f, QStringLiteral("300"));
    EXPECT_EQ(inseriu, c.quantidade > 0) << c.detalhe;
  }
  // Only the first case wrote a row: 1 kg at 50. The three failed readings left neither an item
  // nor a gap in the numbers.
  EXPECT_EQ(itens(id), QStringLiteral("1|9503|1|50|50|0|0|4"));
  // A quantity typed with the code stays for a weighed product.
  respostasBalanca = {QByteArray("\x02" "01250\x03")};
  // The scale would again give 1.000, so the 3 stored below can only come from the typed quantity.
  EXPECT_TRUE(digitar(*f, QStringLiteral("3*300")));
  EXPECT_EQ(valor(QStringLiteral("select ite_002 from vendaitem where ven_001 = %1 and ite_001 = 2").arg(id)),
            QStringLiteral("3"));
}

TEST_F(ItensPedidoTest, APartBelowSeventyPercentCostsSeventyPercentOfAWholeOne) {
  mercado();
  // The general setting and the product's own flag are both turned on, as the rule needs the two
  // together.
  GravarGeralBoolean(QStringLiteral("CKEXIGIR70PCVALORUNITDELIVERY"), true);
  ExecutaSQLTexto(QStringLiteral("update materiais set b_exige_70pc_valor_unit = true where mat_001 = 9501"));
  auto f = novoPedido(1, -1);
  EXPECT_TRUE(digitar(*f, QStringLiteral("0,5*789")));
  // Half a pizza is charged at 0.5 x 56 = 28, which is 70 % of 40, and the item is marked as
  // raised.
  EXPECT_EQ(linha(QStringLiteral("select ite_002, ite_003, ite_005, b_70pc_valor_unit from vendaitem where ven_001 = %1")
                      .arg(f->IdVenda())),
            QStringLiteral("0.5|56|28|true"));
}

// The raise is worked out from the product's price whenever the quantity
// changes: a half typed back to a whole costs the whole price again.
TEST_F(ItensPedidoTest, TheSeventyPercentPriceFollowsTheQuantityTypedAfterIt) {
  mercado();
  GravarGeralBoolean(QStringLiteral("CKEXIGIR70PCVALORUNITDELIVERY"), true);
  ExecutaSQLTexto(QStringLiteral("update materiais set b_exige_70pc_valor_unit = true where mat_001 = 9501"));
  auto f = novoPedido(1, -1);
  // 0.6 gives 40 x 0.7 / 0.6 = 46.67 and a total of 28. 0.7 also totals 28, but at the plain price
  // of 40 and without the mark, since the rule stops there.
  const struct {
    const char* quantidade;
    const char* gravado;  // ite_002|ite_003|ite_005|b_70pc_valor_unit
  } casos[] = {
      {"1", "1|40|40|false"},
      {"0,6", "0.6|46.67|28|true"},
      {"0,7", "0.7|40|28|false"},
  };
  int item = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.quantidade);
    // Each case starts from a half at the raised price of 56, so a price left over from the first
    // quantity would show in the stored row.
    f->edCodigo->setText(QStringLiteral("0,5*789"));
    f->edCodigoKeyEnter();
    ASSERT_TRUE(f->lookup);
    EXPECT_DOUBLE_EQ(f->lookup->valor_unit, 56);
    f->edQuantidade->setText(QString::fromLatin1(c.quantidade));
    // For this product Enter in the quantity field also inserts the item, so the row is read
    // without a call to InserirItemLookup.
    f->edQuantidadeKeyEnter();
    ++item;
    // 46.666... is rounded only for the comparison. The cast to float8 drops the trailing zeros,
    // so 40.00 reads "40".
    EXPECT_EQ(linha(QStringLiteral("select ite_002, round(ite_003::numeric, 2)::float8, round(ite_005::numeric, 2)::float8,"
                                   " b_70pc_valor_unit from vendaitem where ven_001 = %1 and ite_001 = %2")
                        .arg(f->IdVenda())
                        .arg(item)),
              QString::fromLatin1(c.gravado));
  }
}

// A percentage discount keeps its percentage of the items and the fee when
// items are added or removed afterwards; the stored total follows.
TEST_F(ItensPedidoTest, APercentageDiscountFollowsTheItemsAddedAfterIt) {
  mercado();
  auto f = novoPedido(1, 0);  // the customer's district fee: 7
  ASSERT_TRUE(digitar(*f, QStringLiteral("789")));  // 40
  const int v = f->IdVenda();
  // 10 % of 47 given at the payments, as the closing stores it.
  ExecutaSQLTexto(QStringLiteral("update venda set ven_007 = 4.70, desconto_total = 4.70, ven_009 = 42.30"
                                 " where ven_001 = %1").arg(v));
  // Only amounts are written above, so the percentage must be worked out again on reopening: 4.70
  // of 40 + 7 is 10 %.
  f->Pedido().Reabrir();
  EXPECT_NEAR(f->Pedido().r.desconto_percent, 10, 1e-9);
  ASSERT_TRUE(digitar(*f, QStringLiteral("12")));  // 36
  // The new base is 40 + 36 + 7 = 83. Keeping the old amount of 4.70 would leave a total of 78.30
  // in place of 74.70.
  EXPECT_NEAR(f->Pedido().r.desconto, 8.30, 1e-9);  // 10 % of 83
  EXPECT_EQ(linha(QStringLiteral("select round(ven_007::numeric, 2)::float8, round(desconto_total::numeric, 2)::float8,"
                                 " round(ven_009::numeric, 2)::float8 from venda where ven_001 = %1")
                      .arg(v)),
            QStringLiteral("8.3|8.3|74.7"));
  // Reopening once more must give the same figures, so the percentage does not drift when it is
  // derived from the stored amount.
  f->Pedido().Reabrir();
  EXPECT_NEAR(f->Pedido().r.desconto, 8.30, 1e-9);
  EXPECT_NEAR(f->Pedido().r.desconto_percent, 10, 1e-9);
}

TEST_F(ItensPedidoTest, ADeliveryPromotionOfTheCategoryTakesItsShare) {
  mercado();
  // All the weekday flags are true, so the result does not depend on the day. The second promotion
  // is for tables only, and its 50 % must not reach a delivery item.
  ExecutarSQLParametros(
      QStringLiteral("insert into promocao (id_promocao, id_empresa, id_categoria, id_situacao, descricao, desconto,"
                     " dia_seg, dia_ter, dia_qua, dia_qui, dia_sex, dia_sab, dia_dom, tipo_delivery, tipo_mesa)"
                     " values (1, 1, 7, 4, 'PROMO', 10, true, true, true, true, true, true, true, true, false),"
                     " (2, 1, 8, 4, 'SO MESA', 50, true, true, true, true, true, true, true, false, true)"),
      QVariantList{});
  auto f = novoPedido(1, -1);
  // 2 x 40 = 80 less 10 % is 72. The unit price stays 40 and the 8 is stored as the discount of
  // the whole line.
  EXPECT_TRUE(digitar(*f, QStringLiteral("2*789")));
  // With the weighing flag off, code 300 enters with quantity 1 and the test needs no scale.
  ExecutaSQLTexto(QStringLiteral("update materiais set b_peso_balanca = false where mat_001 = 9503"));
  EXPECT_TRUE(digitar(*f, QStringLiteral("300")));
  EXPECT_EQ(itens(f->IdVenda()), QStringLiteral("1|9501|2|40|72|8|0|4 2|9503|1|50|50|0|0|4"));
  // 72 + 50 = 122; the order was opened without a fee.
  EXPECT_DOUBLE_EQ(f->Pedido().r.total_venda, 122);
}

// ----------------------------------------------------------------- fractions and removals

class FracionadoTest : public ItensPedidoTest {
 protected:
  // Two halves through the composer's stand-in; returns the order's form.
  std::unique_ptr<TfrmItensVenda> pizzaMeia() {
    // The table is a member because the handler below uses it after this block, when the composer
    // is shown.
    partes = tabela({{"nro_item", db::FieldType::Integer}, {"id_material", db::FieldType::Integer},
                     {"quantidade", db::FieldType::Float}, {"valor_unit", db::FieldType::Float},
                     {"valor_fracionado", db::FieldType::Float}, {"observacao", db::FieldType::String},
                     {"cod_impressora", db::FieldType::Integer}, {"tamanho", db::FieldType::String},
                     {"id_categoria", db::FieldType::Integer}});
    linhaTabela(*partes, {{"nro_item", 1}, {"id_material", 9501}, {"quantidade", 0.5}, {"valor_unit", 40.0},
                          {"valor_fracionado", 20.0}, {"cod_impressora", 2}, {"tamanho", QStringLiteral("G")},
                          {"id_categoria", 0}});
    linhaTabela(*partes, {{"nro_item", 2}, {"id_material", 9502}, {"quantidade", 0.5}, {"valor_unit", 36.0},
                          {"valor_fracionado", 18.0}, {"cod_impressora", 2}, {"tamanho", QStringLiteral("G")},
                          {"id_categoria", 0}});
    substituir(QStringLiteral("TfrmVendaItemFracionado"), [this](QWidget*, const QVariantList& args) {
      argumentos = args;
      return std::make_unique<QDialog>();
    });
    // Tag 1 tells the order form that the composer was confirmed; the parts travel in the cdsItens
    // property.
    modal->setHandler([this](QDialog& d) {
      d.setProperty("Tag", 1);
      d.setProperty("cdsItens", ArgumentoConjunto(partes.get()));
      return 1;
    });
    auto f = novoPedido(1, -1);
    // An item of fraction group 3 is already there, so the new parts must get group 4 and not join
    // it.
    itemPedido({.venda = f->IdVenda(), .item = 1, .produto = 9502, .qtde = 1, .preco = 36, .fracionado = 3});
    f->btInserirFracionadoClick();
    return f;
  }
  std::shared_ptr<db::MemTable> partes;
  QVariantList argumentos;
};

TEST_F(FracionadoTest, TheComposersPartsBecomeOneNewGroup) {
  GravarGeralBoolean(QStringLiteral("CKFACIONADOMAIORVALORDELIVERY"), true);
  auto f = pizzaMeia();
  EXPECT_EQ(argumentos, (QVariantList{false, true, false}));
  // Both parts share group 4 but have item numbers of their own. The dearer price is not applied
  // to the cheaper half here: the parts are stored as the composer gave them, 20 and 18.
  EXPECT_EQ(itens(f->IdVenda()),
            QStringLiteral("1|9502|1|36|36|0|3|4 2|9501|0,5|40|20|0|4|4 3|9502|0,5|36|18|0|4|4"));
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(f->IdVenda())), QStringLiteral("74"));
}

TEST_F(FracionadoTest, RemovingOnePartRemovesTheGroupGivingBackEachPartsStock) {
  auto f = pizzaMeia();
  const int id = f->IdVenda();
  f->AbrirItens();
  // The second part is chosen, so the removal of item 2 shows that the group is followed and not
  // just the selected row.
  ASSERT_TRUE(f->qrItens->Locate(QStringLiteral("nro_item"), 3));
  dialogos->expectQuestion(QStringLiteral("Deseja exluir o registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  // After the usual question a second one mentions the fractioned item, as the answer takes away
  // more than the chosen row.
  dialogos->expectQuestion().containing(QStringLiteral("item fracionado")).answer(ui::Yes);
  f->btExcluirItemClick();
  // The rows of the group are gone altogether. itens does not filter by state, so parts that were
  // merely cancelled would still be listed.
  EXPECT_EQ(itens(id), QStringLiteral("1|9502|1|36|36|0|3|4"));
  // Each removed part leaves its own cancellation record with the quantity of 0.5 it had.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(id_material || ':' || item || ':' || qtde, ' ' order by item)"
                                 " from cancelamentos_item where id_venda = %1")
                      .arg(id)),
            QStringLiteral("9501:2:0.5 9502:3:0.5"));
  EXPECT_DOUBLE_EQ(estoqueDe(9501), 10.5);
  EXPECT_DOUBLE_EQ(estoqueDe(9502), 10.5);
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("36"));
}

TEST_F(ItensPedidoTest, RemovingAnItemCancelsAllOrPartOrNothing) {
  mercado();
  auto f = novoPedido(1, -1);
  const int id = f->IdVenda();
  ASSERT_TRUE(digitar(*f, QStringLiteral("3*789")));
  ASSERT_DOUBLE_EQ(estoqueDe(9501), 7);
  // The cases build on one another and their order matters: 0 is refused and leaves 3, removing 1
  // leaves 2, and removing the last 2 cancels the row. The number of cancellations is cumulative.
  struct Caso {
    const char* resposta;  // the quantity typed in the cancellation prompt
    const char* itensDepois;
    double estoque;
    int cancelamentos;
  } casos[] = {
      {"0", "1|9501|3|40|120|0|0|4", 7, 0},
      {"1", "1|9501|2|40|80|0|0|4", 8, 1},
      {"2", "1|9501|2|40|80|0|0|2", 10, 2},
  };
  for (const Caso& c : casos) {
    // The list is loaded again so that the removal works on the quantity left by the case before.
    f->AbrirItens();
    dialogos->expectQuestion(QStringLiteral("Deseja exluir o registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
    dialogos->expectInput(QStringLiteral("Cancelamento de item")).answer(QString::fromLatin1(c.resposta));
    if (QLatin1String(c.resposta) == QLatin1String("0"))
      dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Quantidade inválida, verifique..."));
    f->btExcluirItemClick();
    EXPECT_EQ(itens(id), QString::fromLatin1(c.itensDepois)) << c.resposta;
    EXPECT_DOUBLE_EQ(estoqueDe(9501), c.estoque) << c.resposta;
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from cancelamentos_item where id_venda = %1").arg(id)),
              c.cancelamentos)
        << c.resposta;
  }
  // The cancelled row still holds its quantity and its 80, but the sale's total counts it as
  // nothing.
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("0"));
  EXPECT_EQ(valor(QStringLiteral("select string_agg(distinct observacao, '|') from movimentoestoque where id_venda = %1"
                                 " and tipo_movimento = 'E'")
                      .arg(id)).toStdString(),
            "ESTORNO DE ITEM DA VENDA PIZZA CALABRESA");
}

TEST_F(ItensPedidoTest, RemovingWithoutTheRightIsRefusedUnlessTheOrderWasOnlySaved) {
  mercado();
  // The user has an empty list of rights and logs in before the order is opened.
  usuario(2, QStringLiteral("ANA"), {});
  entrarComo(2);
  auto f = novoPedido(1, -1);
  ASSERT_TRUE(digitar(*f, QStringLiteral("789")));
  f->AbrirItens();
  dialogos->expectQuestion(QStringLiteral("Deseja exluir o registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  // The right is checked after the user has confirmed, so the question comes first and then the
  // refusal; the item stays in state 4.
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem permissão para Excluir Item pedido!"));
  f->btExcluirItemClick();
  EXPECT_EQ(itens(f->IdVenda()), QStringLiteral("1|9501|1|40|40|0|0|4"));
  // An order in this mode skips the check of the right, and the same user can cancel the item.
  f->Pedido().r.modo_salvar = true;
  dialogos->expectQuestion(QStringLiteral("Deseja exluir o registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  // With a quantity of 1 there is nothing to split, so a plain question takes the place of the
  // prompt for a quantity.
  dialogos->expectQuestion(QStringLiteral("Deseja cancelar este item?")).answer(ui::Yes);
  f->btExcluirItemClick();
  EXPECT_EQ(itens(f->IdVenda()), QStringLiteral("1|9501|1|40|40|0|0|2"));
}

TEST_F(ItensPedidoTest, ASecondTerminalAddingItemsMeanwhileRepeatsNoNumber) {
  auto f = novoPedido(1, -1);
  const int id = f->IdVenda();
  // The second terminal needs its own connection to have its own transaction; the observer is a
  // third one, apart from the two that compete.
  auto outro = database().connect();
  auto observador = database().connect();
  TPedidoDelivery segundo(*outro);
  ASSERT_TRUE(segundo.Abrir(id));
  segundo.Editar();
  const ItemCodigoDelivery item{.id_material = 9501, .quantidade = 1, .valor_unit = 40, .valor_total = 40};
  // The transaction stays open after the first insertion, so its item is not yet visible to the
  // other connection when that one starts to insert.
  conn().StartTransaction();
  f->Pedido().InserirItemCodigo(item);
  // The first terminal's commit is handed over as the last step. If the second took its number
  // without waiting for it, both items would be number 1.
  const QString erro = kvtest::ConcorrerComBloqueio(
      *observador, *outro, [&] { segundo.InserirItemCodigo(item); }, [&] { conn().Commit(); });
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(itens(id), QStringLiteral("1|9501|1|40|40|0|0|4 2|9501|1|40|40|0|0|4"));
}

}  // namespace

namespace {

TEST_F(ItensPedidoTest, TheObservationAndTheDiscountOfAnItemGoThroughTheirDialogs) {
  RegistrarFormulariosLancamentoVenda();
  auto f = novoPedido(1, -1);
  const int id = f->IdVenda();
  // Without items the discount ends in this message. It is tested before the first item is
  // written, as the dialog would be opened afterwards.
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Esta venda não possui itens!"));
  f->DescontoItem();
  itemPedido({.venda = id, .item = 1, .produto = 9501, .qtde = 2, .preco = 40});
  f->AbrirItens();
  // The cast is to a reference, so a dialog of another type throws and fails the test instead of
  // being used by mistake.
  modal->setHandler([](QDialog& d) {
    auto& o = dynamic_cast<TfrmObservacaoTouch&>(d);
    o.edObservacaoItem->setPlainText(QStringLiteral("SEM CEBOLA"));
    o.btConfirmaClick();
    return 1;
  });
  f->btObsClick();
  EXPECT_EQ(valor(QStringLiteral("select ite_006 from vendaitem where ven_001 = %1").arg(id)), QStringLiteral("SEM CEBOLA"));
  // The note must also reach the detail lines on the screen, not just the database.
  ASSERT_TRUE(f->cdsDetalhes->Locate(QStringLiteral("linha"), QStringLiteral("Observações: SEM CEBOLA")));
  QVariantList argumentos;
  substituir(QStringLiteral("TfrmControleMesaItensAcoes"), [&](QWidget*, const QVariantList& args) {
    argumentos = args;
    return std::make_unique<QDialog>();
  });
  // The handler now replaces the one for the note. It writes to the item as the real dialog would,
  // and the form has to recalculate afterwards: 80 becomes 70.
  modal->setHandler([&](QDialog&) {
    // The dialog's own write: a discount on the item.
    ExecutaSQLTexto(QStringLiteral("update vendaitem set ite_005 = 70 where ven_001 = %1").arg(id));
    return 1;
  });
  f->DescontoItem();
  EXPECT_EQ(argumentos, (QVariantList{id, 1, 2, false, false}));
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(id)), QStringLiteral("70"));
}

TEST_F(ItensPedidoTest, ASizeProductOfTheCodeLineTakesThePickedSizesPrice) {
  mercado();
  // The price for size G, 55, differs from the product's 40, so the stored price shows which of
  // them was used.
  ExecutaSQLTexto(QStringLiteral("update materiais set b_venda_tamanho = true, valor_tam_g = 55 where mat_001 = 9501"));
  substituir(QStringLiteral("TfrmVendaSelecaoTamanho"), [](QWidget*, const QVariantList&) { return std::make_unique<QDialog>(); });
  // The size is picked during the lookup, so the handler must be in place before Enter is pressed
  // in the code field.
  modal->setHandler([](QDialog& d) {
    d.setProperty("Tag", 1);
    d.setProperty("tamanho", QStringLiteral("G"));
    return 1;
  });
  auto f = novoPedido(1, -1);
  f->edCodigo->setText(QStringLiteral("789"));
  f->edCodigoKeyEnter();
  ASSERT_TRUE(f->lookup.has_value());
  // The label spells out the letter returned by the dialog, while the item below stores the letter
  // itself.
  EXPECT_EQ(f->lbProduto->text(), QStringLiteral("PIZZA CALABRESA (GRANDE)"));
  ASSERT_TRUE(f->InserirItemLookup());
  EXPECT_EQ(linha(QStringLiteral("select ite_003, tamanho, b_venda_tamanho from vendaitem where ven_001 = %1").arg(f->IdVenda())),
            QStringLiteral("55|G|true"));
}

}  // namespace

namespace {

// The item list shows the Part's columns and a delete button in each row: its
// click removes that row's item (not the current one); F12 in the code line
// opens the observation of the list's last item, F4 stays the current one's.
TEST_F(ItensPedidoTest, TheRowsDeleteButtonAndTheLastItemsObservationKey) {
  RegistrarFormulariosLancamentoVenda();
  auto f = novoPedido(1, -1);
  f->resize(1366, 768);
  const int id = f->IdVenda();
  itemPedido({.venda = id, .item = 1, .produto = 9501, .qtde = 2, .preco = 40});
  itemPedido({.venda = id, .item = 2, .produto = 9501, .qtde = 1, .preco = 40});
  itemPedido({.venda = id, .item = 3, .produto = 9501, .qtde = 1, .preco = 40});
  f->AbrirItens();
  dbui::DBGridModel& m = *f->cxGridItens->gridModel();
  QStringList titulos;
  for (int c = 0; c < m.columnCount(); ++c) titulos << m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  // The last column has no title and holds the button, which is why its index is taken from
  // columnCount below.
  EXPECT_EQ(titulos, (QStringList{QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Qtde"),
                                  QStringLiteral("Valor Unit."), QStringLiteral("Taxa"), QStringLiteral("Desconto"),
                                  QStringLiteral("Total"), QString()}));
  EXPECT_EQ(m.cellText(0, 2), QStringLiteral("2,000"));
  const int botao = m.columnCount() - 1;
  EXPECT_EQ(m.data(m.index(1, botao), Qt::DisplayRole).toString(), QStringLiteral("Excluir"));

  // The current row is the first; the button of the second row removes the second.
  f->qrItens->First();
  dialogos->expectQuestion(QStringLiteral("Deseja exluir o registro? Esta ação não pode ser desfeita")).answer(ui::Yes);
  dialogos->expectQuestion(QStringLiteral("Deseja cancelar este item?")).answer(ui::Yes);
  QStyleOptionViewItem opcao;
  opcao.rect = QRect(0, 0, 60, 22);
  // The release goes straight to the delegate, so the row need not be painted. Its point, 30 by
  // 11, is the middle of the 60 by 22 cell given in the option.
  QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(30, 11), QPointF(30, 11), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  // The index names row 1 while the current record is the first, so a handler that used the
  // current record would cancel item 1.
  EXPECT_TRUE(f->cxGridItens->itemDelegate()->editorEvent(&clique, &m, opcao, m.index(1, botao)));
  EXPECT_EQ(valor(QStringLiteral("select string_agg(ite_001 || ':' || sit_001, ' ' order by ite_001) from vendaitem "
                                 "where ven_001 = %1")
                      .arg(id)),
            QStringLiteral("1:4 2:2 3:4"));
  // The list was reloaded by the removal and no longer shows the cancelled item.
  EXPECT_EQ(f->qrItens->RecordCount(), 2);

  // F12 in the code field: the last item's observation.
  f->qrItens->First();
  // The current record is the first again, so a note on item 3 can only come from the choice of
  // the last one.
  modal->setHandler([](QDialog& d) {
    auto& o = dynamic_cast<TfrmObservacaoTouch&>(d);
    o.edObservacaoItem->setPlainText(QStringLiteral("BEM PASSADO"));
    o.btConfirmaClick();
    return 1;
  });
  f->edCodigo->setFocus();
  QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QApplication::sendEvent(f->edCodigo, &f12);
  int chave = Qt::Key_F12;
  // A window that is not active may not give the field the focus. In that case the key handler is
  // called directly, so the test does not depend on the desktop.
  if (QApplication::focusWidget() != f->edCodigo) f->ControlKeyDown(f->edCodigo, chave, Qt::NoModifier);
  // Item 1 stays without a note and item 3 has it. Item 2 is missing because only state 4 is read.
  EXPECT_EQ(valor(QStringLiteral("select string_agg(ite_001 || ':' || coalesce(ite_006, ''), ' ' order by ite_001) "
                                 "from vendaitem where ven_001 = %1 and sit_001 = 4")
                      .arg(id)),
            QStringLiteral("1: 3:BEM PASSADO"));
}

}  // namespace
