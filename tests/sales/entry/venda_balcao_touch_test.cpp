// The touch counter sale against the real server: the access right and the
// seller, a new sale's row, each kind of tap checked in the database (item and
// add-on rows, stock, history), the money of promotions and wholesale, the
// limits and the negative-stock switch, item cancellation, hold, take-up,
// cancel and leaving, the payment hand-over with the production marks and
// tickets, two terminals adding to one sale, and a failure that writes nothing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <algorithm>
#include <thread>

#include "PortaBalancaTeste.h"
#include "pdv_apoio.h"
#include "platform/db/MemTable.h"
#include "platform/devices/Balanca.h"
#include "platform/ui/Dialogs.h"
#include "printing/impressoras_teste.h"
#include "sales/entry/ItemBalcao.h"
#include "sales/entry/TfrmObservacaoTouch.h"
#include "sales/entry/TfrmVendaBalcaoTouch.h"
#include "shell/MenuServices.h"
#include "shell/Estoque.h"
#include "shell/Projeto.h"
#include "shell/VendaRotinas.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Decodes the literal as UTF-8, so accented words in expected messages and SQL values compare
// equal to the text that the dialogs and the server give back.
QString S(const char* t) { return QString::fromUtf8(t); }

// Every test starts from a session user holding the counter rights, category 7 and four products
// with 100 units each. REFRI is stocked in sector 2 and the others in sector 1, so a movement that
// names the wrong sector shows up in the checks.
class BalcaoTouchTest : public kvtest::PdvFixture {
 protected:
  void SetUp() override {
    PdvFixture::SetUp();
    // The later expectations read this session user as id 40 with the name CAIXA. Calling caixa
    // again with another list changes the rights while a form is already open.
    caixa(kDireitosBalcao);
    categoria(7, S("LANCHES"));
    produto({.id = 9401, .nome = S("X-BURGUER"), .preco = 20, .setor = 1, .categoria = 7, .impressora = 2,
             .codigo = S("1001")});
    produto({.id = 9402, .nome = S("REFRI"), .preco = 5, .setor = 2, .categoria = 7, .qtdeAtacado = 12,
             .valorAtacado = 4.5});
    produto({.id = 9403, .nome = S("BACON"), .preco = 1.5, .setor = 1, .categoria = 7});
    produto({.id = 9404, .nome = S("CHEDDAR"), .preco = 2.25, .setor = 1, .categoria = 7});
    // This reaches only the rows that exist now. Products that a test adds afterwards need the
    // same update, which is why the tests that sell such products repeat it.
    ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 between 9400 and 9499"));
    // The quantities checked with quantidadeSetor count from these 100 units: 97 means three units
    // have left, and 100 means all of them came back.
    for (int p : {9401, 9403, 9404}) estoque(p, 1, 100);
    estoque(9402, 2, 100);
  }

  // Some tests go down to the first right alone to reach the refusal and supervisor paths. The
  // third name is also the one the identification request must carry when an item is cancelled.
  inline static const QStringList kDireitosBalcao = {S("b_acesso_venda_balcao"), S("b_cancelamento_balcao"),
                                                     S("b_senha_canc_itemBalcao")};

  // Runs FormShow by hand instead of showing a window. Rights, settings, categories and the scale
  // have to be prepared before this call, because the constructor already checks the access right
  // and opening already reads the categories and the scale settings.
  std::unique_ptr<TfrmVendaBalcaoTouch> abrir() {
    auto f = std::make_unique<TfrmVendaBalcaoTouch>();
    f->FormShow();
    return f;
  }
  // A tap on the product (its category's products shown first), then Enter.
  static void tocar(TfrmVendaBalcaoTouch& f, int produto, int categoria = 7) {
    f.CarregarProdutosCategoria(categoria);
    // For a plain product this leaves f.produto prepared and writes no item. Weighed products,
    // packages, kits and products with optional items are written by the tap itself and leave
    // f.produto empty, so tests of those stop here instead of going through vender.
    f.TocarProduto(produto);
  }
  // Returns false when the tap prepared nothing, which is also the outcome of a composed tap that
  // succeeded. The quantity goes in after the tap and is text as typed at the counter, so decimals
  // take a comma.
  static bool vender(TfrmVendaBalcaoTouch& f, int produto, const QString& quantidade = S("1"), int categoria = 7) {
    tocar(f, produto, categoria);
    if (!f.produto) return false;
    f.edtQuantidade->setText(quantidade);
    return f.btInserirClick();
  }
  // Gives the highest counter sale id, or 0 when there is none. It stands for the sale just made
  // only while no newer counter sale exists, which the table-driven test ensures by emptying venda
  // before each case.
  int venda() { return inteiro(S("select coalesce(max(ven_001), 0) from venda where ven_024 = 'B'")); }
  // One line per sale with eight places per item: 1:9401:3:20:60:0:0:0 is item 1, product 9401,
  // three at 20 making 60. concat_ws drops nulls together with their separator, so the last three
  // columns are coalesced to keep the places from shifting.
  QString itens(int v) {
    return valor(S("select string_agg(concat_ws(':', ite_001, mat_001, ite_002, ite_003, ite_005, coalesce(desconto, 0),"
                   " coalesce(tipo_produto, 0), coalesce(touch_pai, 0)), ' ' order by ite_001)"
                   " from vendaitem where ven_001 = %1")
                     .arg(v));
  }
  // The stock movements of the sale: item:product:kind:quantity:sector, in order.
  QString movimentos(int v) {
    // Ordering by id_movimento makes the string show the sequence of writing. An add-on's movement
    // carries the number of the item it belongs to, so 1:9415 is followed by 1:9403 and 1:9404.
    return valor(S("select string_agg(concat_ws(':', id_vendaitem, id_material, tipo_movimento, quantidade, id_setor),"
                   " ' ' order by id_movimento) from movimentoestoque where id_venda = %1")
                     .arg(v));
  }
  // Its stock history lines, kind:module:product:quantity:total, sorted.
  QString historico(int v) {
    // The lines are sorted as text and not by time, so expected strings must be written in that
    // order: the add-on 9403 comes before its parent 9415 although the parent's movement was
    // written first.
    return valor(S("select string_agg(h, ' ' order by h) from (select concat_ws(':', tipo, modulo, id_produto, qtde,"
                   " total) as h from historico_estoque where id_venda = %1) x")
                     .arg(v));
  }

  // A composer's answer: its rows (product, quantity, price, what it took) in a memory table.
  std::shared_ptr<db::MemTable> linhasComposicao(const QVector<std::tuple<int, double, double, double>>& linhas) {
    // Builds the table a composer dialog hands back. The description, sector and printer are the
    // same in all rows because the tests vary only product, quantity, price and the amount taken.
    auto t = std::make_shared<db::MemTable>();
    t->addField(S("id_material"), db::FieldType::Integer);
    t->addField(S("quantidade"), db::FieldType::Float);
    t->addField(S("valor_unit"), db::FieldType::Float);
    t->addField(S("descricao"), db::FieldType::String, 100);
    t->addField(S("observacao"), db::FieldType::String, 100);
    t->addField(S("id_setor"), db::FieldType::Integer);
    t->addField(S("cod_impressora"), db::FieldType::Integer);
    t->addField(S("qtde_estoque"), db::FieldType::Float);
    t->CreateDataSet();
    for (const auto& [id, q, v, tomado] : linhas) {
      t->Append();
      t->FieldByName(S("id_material")).setAsInteger(id);
      t->FieldByName(S("quantidade")).setAsFloat(q);
      t->FieldByName(S("valor_unit")).setAsFloat(v);
      t->FieldByName(S("descricao")).setAsString(S("PARTE"));
      t->FieldByName(S("id_setor")).setAsInteger(1);
      t->FieldByName(S("cod_impressora")).setAsInteger(3);
      // The amount the composer has already removed from stock by the time it answers. It is
      // separate from the quantity sold, and it is what must be given back when writing the
      // package fails: with 1 here, a stock of 99 returns to 100.
      t->FieldByName(S("qtde_estoque")).setAsFloat(tomado);
      t->Post();
    }
    // The scripted answers hold the table through a raw pointer from t.get(). Keeping a shared
    // owner in the fixture lets the table outlive the local variable of the test that asked for
    // it.
    conjuntos_.push_back(t);
    return t;
  }

 private:
  // Owns the composer tables until the fixture is destroyed, so that pointers stored in dialog
  // answers stay valid for the whole test.
  std::vector<std::shared_ptr<db::MemTable>> conjuntos_;
};

// ================================================================== access, seller, new sale

TEST_F(BalcaoTouchTest, AccessRightAndRequiredSeller) {
  // With no rights at all the constructor shows the refusal and throws, so no form object comes
  // into being and there is nothing to close.
  caixa({});
  dialogos->expectMessage(kAtencao, S("Acesso negado para o usuário CAIXA!"));
  EXPECT_THROW(TfrmVendaBalcaoTouch(), ui::AbortException);

  caixa(kDireitosBalcao);
  GravarGeralBoolean(S("CKEXIGEVENDEDORBALCAO"), true);
  auto f = abrir();
  // The returned reference lets the test change the dialog's answers later. Tag 0 means the dialog
  // was left without a choice; the tap must then prepare no product and create no sale row, which
  // the count of 0 confirms.
  auto& vendedor = substituir(S("TfrmVendaSelecaoVendedor"), {{S("Tag"), 0}});
  dialogos->expectMessage(kAtencao, S("Para iniciar uma nova venda, é necessário informar o vendedor!"));
  tocar(*f, 9401);
  EXPECT_FALSE(f->cdsVenda.aberta);
  EXPECT_FALSE(f->produto);
  EXPECT_EQ(inteiro(S("select count(*) from venda")), 0);

  // The same form is used again: the refused tap left no sale open, so this one asks for the
  // seller again and takes user 40. That id must reach the row in id_vendedor.
  vendedor.respostas = {{S("Tag"), 1}, {S("id_usuario"), 40}};
  ASSERT_TRUE(vender(*f, 9401));
  EXPECT_EQ(inteiro(S("select id_vendedor from venda where ven_001 = %1").arg(f->cdsVenda.ven_001)), 40);
}

// A category whose icon is switched on shows its picture on its button; one
// switched off, or whose file is missing or no picture, shows its name only.
// A product shows its picture when its file is there.
TEST_F(BalcaoTouchTest, CategoriesAndProductsShowTheirPictures) {
  QTemporaryDir pasta;
  const QString figura = pasta.filePath(S("lanche.png"));
  // The picture is 120 pixels wide, well over the limit of 64 checked below, so the width check
  // fails if the button takes the picture's own size.
  QImage img(120, 90, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(figura));
  const QString lixo = pasta.filePath(S("lixo.png"));
  {
    // The inner scope closes the file, so its bytes are on disk before the form tries to read them
    // as a picture.
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  categoria(8, S("BEBIDAS"));
  categoria(9, S("DOCES"));
  categoria(10, S("PORCOES"));
  produto({.id = 9405, .nome = S("SUCO"), .preco = 6, .setor = 2, .categoria = 8});
  produto({.id = 9406, .nome = S("PUDIM"), .preco = 6, .setor = 2, .categoria = 9});
  produto({.id = 9407, .nome = S("FRITAS"), .preco = 6, .setor = 2, .categoria = 10});
  // One category per combination: 7 is switched on with a good file, 8 has the good file but is
  // switched off, 9 is on with a path that does not exist, and 10 is on with a file that is no
  // picture. Only 7 may end up with an icon.
  conn().exec(S("update categoria set b_exibir_icone = (cat_001 in (7, 9, 10)), arquivo_img = case cat_001 "
                "when 7 then $1 when 8 then $1 when 9 then $2 else $3 end where cat_001 in (7, 8, 9, 10)"),
              {figura, pasta.filePath(S("falta.png")), lixo});
  // The products have no switch, so the file alone decides: 9401 gets the good picture, 9402 the
  // unreadable one, and 9403 keeps no path.
  conn().exec(S("update materiais set arquivo_img = $1 where mat_001 = 9401"), {figura});
  conn().exec(S("update materiais set arquivo_img = $1 where mat_001 = 9402"), {lixo});
  auto f = abrir();
  QMap<QString, bool> comFigura;
  // Keyed by the button's text, so comparing the whole map also fails when a category button is
  // absent or an unexpected one appears.
  for (QPushButton* b : f->btCategorias) comFigura[b->text()] = !b->icon().isNull();
  EXPECT_EQ(comFigura, (QMap<QString, bool>{{S("LANCHES"), true}, {S("BEBIDAS"), false}, {S("DOCES"), false},
                                             {S("PORCOES"), false}}));
  for (QPushButton* b : f->btCategorias) {
    if (b->text() == S("LANCHES")) {
      EXPECT_LE(b->iconSize().width(), 64);
    }
  }
  // The screen opens on the first category by name, which is BEBIDAS here, so LANCHES has to be
  // loaded before its product buttons exist.
  f->CarregarProdutosCategoria(7);
  QMap<QString, bool> produtos;
  for (QPushButton* b : f->btProdutos) produtos[b->text()] = !b->icon().isNull();
  EXPECT_TRUE(produtos.value(S("X-BURGUER")));
  // The default of true makes a button that is not there fail the check as well. The line above
  // gets the same effect from the built-in default of false.
  EXPECT_FALSE(produtos.value(S("REFRI"), true));
  EXPECT_FALSE(produtos.value(S("BACON"), true));
}

// Checks the columns a first sale fills and then that a second sale gets a number of its own. The
// comparisons inside the select come back as true or false, so ids and timestamps need not be
// known beforehand.
TEST_F(BalcaoTouchTest, ANewSaleIsACounterRowNumberedByItsId) {
  auto f = abrir();
  ASSERT_TRUE(vender(*f, 9401));
  const int primeira = f->cdsVenda.ven_001;
  // Reads one row as text joined by vertical bars. The sale's visible number must equal its id,
  // state 8 is a sale in progress, user 40 and till session 5 are recorded as the opener, and no
  // customer or seller is set.
  EXPECT_EQ(linha(S("select ven_024, sit_001, ven_029 = ven_001, emp_001, usu_001_1, id_caixa_abertura,"
                    " terminal_abertura = '%1', ven_023, cli_001, ven_002, coalesce(id_vendedor, 0), ven_026 is null,"
                    " ven_004 = dat_001_1 from venda where ven_001 = %2")
                      .arg(NomeComputador())
                      .arg(primeira)),
            S("B|8|true|1|40|5|true|N|0|0|0|true|true"));
  EXPECT_EQ(f->cdsVenda.sit_001, 8);
  // Hold it; the next sale takes the next id, and the sequence is past it.
  dialogos->expectQuestion(S("Deseja realmente colocar esta venda em espera?")).answer(ui::Yes);
  // Putting the sale on hold detaches it from the form, which is what makes the next insertion
  // open a new sale instead of adding item 2 to this one.
  f->btSalvarVendaClick();
  ASSERT_TRUE(vender(*f, 9401));
  const int segunda = f->cdsVenda.ven_001;
  EXPECT_GT(segunda, primeira);
  EXPECT_EQ(inteiro(S("select ven_029 from venda where ven_001 = %1").arg(segunda)), segunda);
  EXPECT_GT(ProximoIdVenda(), segunda);
}

// ================================================================== taps

TEST_F(BalcaoTouchTest, EachKindOfTapWritesItsRowsAndStock) {
  produto({.id = 9410, .nome = S("PIZZA"), .preco = 30, .setor = 1, .categoria = 7});
  // The size dialog is scripted to answer P, so the item must cost 25. Finding 30 would mean the
  // base price was used, and 40 the price of the default size G.
  ExecutarSQL(S("update materiais set b_venda_tamanho = true, tamanho_padrao = 'G', valor_tam_p = 25,"
                " valor_tam_g = 40 where mat_001 = 9410"));
  produto({.id = 9411, .nome = S("VINHO"), .preco = 50, .setor = 1, .categoria = 7});
  produto({.id = 9412, .nome = S("PICANHA KG"), .preco = 80, .setor = 1, .categoria = 7, .peso = true});
  produto({.id = 9413, .nome = S("COMBO"), .preco = 30, .setor = 1, .categoria = 7, .pacote = true});
  // 10.125 is exact in binary, so the total is a true tie between two cents. The expected 10.12
  // fixes how ties are rounded, while the unit price keeps its third decimal.
  produto({.id = 9414, .nome = S("KIT FESTA"), .preco = 10.125, .setor = 1, .categoria = 7, .kit = true, .idKit = 5});
  produto({.id = 9415, .nome = S("LANCHE"), .preco = 10, .setor = 1, .categoria = 7});
  produto({.id = 9416, .nome = S("MOVIMENTO DELIVERY"), .preco = 0, .setor = 1, .categoria = 7});
  produto({.id = 9420, .nome = S("BATATA"), .preco = 0, .setor = 1, .categoria = 7});
  // The link in materiais_opcional is what makes a tap on 9415 open the list of optional products.
  ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 between 9400 and 9499;"
                "insert into materiais_opcional (id_material, id_opcional) values (9415, 9403)"));
  // Stock is set once for all cases and not restored between them. The cases therefore compare
  // movements and history lines, not the quantity left.
  for (int p : {9410, 9411, 9412, 9413, 9414, 9415, 9416, 9420}) estoque(p, 1, 100);

  // The scripted dialogs of this test are installed once and shared by all cases. Each case
  // reaches just the one that its product or its form setting calls for.
  substituir(S("TfrmVendaSelecaoTamanho"), {{S("Tag"), 1}, {S("tamanho"), S("P")}});
  substituir(S("TfrmVendaSelecaoPreco"), {{S("Tag"), 1}, {S("valor"), 55.0}});
  substituir(S("TfrmVendabalcaotouchbalanca"), {{S("Tag"), 1}, {S("quantidade"), 0.75}});
  // Both tables describe a single package. For two packages the form multiplies the quantities
  // sold, 1 to 2 and 2 to 4, while the amounts taken already come doubled from the composer.
  auto partes = linhasComposicao({{9420, 1, 0, 1}, {9403, 2, 1.5, 2}});
  auto partes2 = linhasComposicao({{9420, 1, 0, 2}, {9403, 2, 1.5, 4}});
  auto kit = linhasComposicao({{9420, 1, 0, 0}});
  auto opcionais = std::make_shared<db::MemTable>();
  for (const char* n : {"mat_001", "qtde"}) opcionais->addField(S(n), db::FieldType::Integer);
  opcionais->addField(S("mat_003"), db::FieldType::String, 100);
  opcionais->addField(S("mat_008"), db::FieldType::Float);
  opcionais->CreateDataSet();
  // The chosen add-ons are 2 x 1.5 + 1 x 2.25 = 5.25, so the product of 10 sells at 15.25 and two
  // of them at 30.5. The row with quantity 0 was not chosen and must leave no price, no movement
  // and no vendaitemopcional row.
  for (auto [id, nome, preco, q] : {std::tuple{9403, "BACON", 1.5, 2}, std::tuple{9404, "CHEDDAR", 2.25, 1},
                                    std::tuple{9401, "NADA", 9.0, 0}}) {
    opcionais->Append();
    opcionais->FieldByName(S("mat_001")).setAsInteger(id);
    opcionais->FieldByName(S("mat_003")).setAsString(S(nome));
    opcionais->FieldByName(S("mat_008")).setAsFloat(preco);
    opcionais->FieldByName(S("qtde")).setAsInteger(q);
    opcionais->Post();
  }
  // Answers as the package dialogs do: confirmed, how many packages, and the parts. The map
  // carries a raw pointer, so the table must still exist when the tap reads it.
  auto composicao = [&](const std::shared_ptr<db::MemTable>& t, double quantidade) {
    return QVariantMap{{S("SelecionouFracionados"), true}, {S("Quantidade"), quantidade},
                       {S("cdsItens"), ArgumentoConjunto(t.get())}};
  };
  // References are kept to these two because single cases replace their answers just before the
  // tap.
  auto& pacoteNovo = substituir(S("TfrmPacoteNovo"), composicao(partes, 1));
  auto& fracionado = substituir(S("TfrmFracionadoTouch"), composicao(partes, 1));
  substituir(S("TfrmMontaKIT"), composicao(kit, 1));
  substituir(S("TfrmListaOpcionais"),
             {{S("DeuEsc"), false}, {S("CdsDados"), ArgumentoConjunto(opcionais.get())}, {S("edtQtde"), S("2")}});

  // A case is a tap plus the three strings the database must then give in the formats of itens,
  // movimentos and historico. A fresh form runs each case, so flags set on the form do not carry
  // over, but settings and scripted answers do.
  struct Caso {
    const char* nome;
    std::function<void(TfrmVendaBalcaoTouch&)> tocar;
    const char* itens;        // item:product:qty:unit:total:discount:type:touch_pai
    const char* movimentos;   // item:product:kind:qty:sector
    const char* historico;    // kind:module:product:qty:total
    // Number of vendaitemopcional rows expected for item 1. It stays 0 except in the case with
    // optional products, where the two chosen add-ons count and the one with quantity 0 does not.
    int opcionais = 0;
  };
  // For packages and kits the parts are rows of their own with touch_pai -1, yet the movement and
  // the history line belong to the parent alone. Optional products are the reverse: one item row
  // whose price includes them, and a separate movement and history line for each.
  const Caso casos[] = {
      {"plain, quantity 3", [](auto& f) { vender(f, 9401, S("3")); }, "1:9401:3:20:60:0:0:0", "1:9401:S:3:1",
       "SAIDA:DELIVERY:9401:3:60"},
      {"term price",
       [](auto& f) {
         f.bUtilizaPrecoPrazo = true;
         vender(f, 9411);
       },
       "1:9411:1:55:55:0:0:0", "1:9411:S:1:1", "SAIDA:DELIVERY:9411:1:55"},
      {"size P of a G product", [](auto& f) { vender(f, 9410); }, "1:9410:1:25:25:0:0:0", "1:9410:S:1:1",
       "SAIDA:DELIVERY:9410:1:25"},
      {"typed weight, written at once", [](auto& f) { tocar(f, 9412); }, "1:9412:0.75:80:60:0:0:0",
       "1:9412:S:0.75:1", "SAIDA:DELIVERY:9412:0.75:60"},
      {"package by the composer, quantity 1", [](auto& f) { tocar(f, 9413); },
       "1:9413:1:30:30:0:0:0 2:9420:1:0:0:0:1:-1 3:9403:2:1.5:3:0:1:-1", "1:9413:S:1:1", "SAIDA:DELIVERY:9413:1:30"},
      {"package by the composer, quantity 2",
       [&](auto& f) {
         // This answer stays in place for the rest of the table. The later cases do not use this
         // composer, so a new package case added below has to set its own answer.
         fracionado.respostas = composicao(partes2, 2);
         tocar(f, 9413);
       },
       "1:9413:2:30:60:0:0:0 2:9420:2:0:0:0:1:-1 3:9403:4:1.5:6:0:1:-1", "1:9413:S:2:1", "SAIDA:DELIVERY:9413:2:60"},
      {"package by the wizard",
       [&](auto& f) {
         // The switch is stored as a setting and not on the form, so it would send later package
         // taps to the wizard too. It is put back at the end of the case.
         GravarGeralBoolean(S("MODO_PACOTE_NOVO"), true);
         pacoteNovo.respostas = composicao(partes, 1);
         // The wizard is shown with the sale its movements name.
         QVariant vendaDoAssistente;
         // The sale id can be read from the dialog only while it is shown, so the handler copies
         // the property out. It must match the form's sale, which means the sale exists before the
         // wizard opens.
         modal->setHandler([&](QDialog& d) {
           vendaDoAssistente = d.property("IdVendaPacote");
           return 0;
         });
         tocar(f, 9413);
         // The previous handler refers to a local variable of this lambda by reference, so it must
         // be replaced before the lambda returns.
         modal->setHandler([](QDialog&) { return 0; });
         EXPECT_EQ(vendaDoAssistente.toInt(), f.cdsVenda.ven_001);
         GravarGeralBoolean(S("MODO_PACOTE_NOVO"), false);
       },
       "1:9413:1:30:30:0:0:0 2:9420:1:0:0:0:1:-1 3:9403:2:1.5:3:0:1:-1", "1:9413:S:1:1", "SAIDA:DELIVERY:9413:1:30"},
      {"kit priced 10.125", [](auto& f) { tocar(f, 9414); }, "1:9414:1:10.125:10.12:0:0:0 2:9420:1:0:0:0:1:-1",
       "1:9414:S:1:1", "SAIDA:DELIVERY:9414:1:10.12"},
      {"optional products", [](auto& f) { tocar(f, 9415); }, "1:9415:2:15.25:30.5:0:0:0",
       "1:9415:S:2:1 1:9403:S:2:1 1:9404:S:1:1",
       "SAIDA:DELIVERY:9403:2:1.5 SAIDA:DELIVERY:9404:1:2.25 SAIDA:DELIVERY:9415:2:30.5", 2},
      {"MOVIMENTO DELIVERY takes a typed price",
       [](auto& f) {
         // The product is stored with price 0 and the tap does not write it. The price field is
         // open for typing, and the typed 7,50 becomes both the unit price and the total of one
         // unit.
         tocar(f, 9416);
         EXPECT_TRUE(f.edtValorUnitario->isEnabled());
         f.edtValorUnitario->setText(S("7,50"));
         f.btInserirClick();
       },
       "1:9416:1:7.5:7.5:0:0:0", "1:9416:S:1:1", "SAIDA:DELIVERY:9416:1:7.5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Emptying the tables lets item numbers start at 1 and makes venda() return this case's sale.
    ExecutarSQL(S("delete from vendaitem; delete from vendaitemopcional; delete from movimentoestoque;"
                  " delete from historico_estoque; delete from venda"));
    auto f = abrir();
    c.tocar(*f);
    const int v = venda();
    ASSERT_GT(v, 0);
    EXPECT_EQ(itens(v), S(c.itens));
    EXPECT_EQ(movimentos(v), S(c.movimentos));
    EXPECT_EQ(historico(v), S(c.historico));
    EXPECT_EQ(inteiro(S("select count(*) from vendaitemopcional where id_venda = %1 and id_vendaitem = 1").arg(v)),
              c.opcionais);
    // Every row carries this terminal; a composed product is no longer prepared.
    EXPECT_EQ(inteiro(S("select count(*) from vendaitem where ven_001 = %1 and nome_terminal is distinct from '%2'")
                          .arg(v)
                          .arg(NomeTerminal())),
              0);
    // The total kept by the form is compared with the one computed from the database, so a tap
    // that writes rows without refreshing the form's total is caught.
    EXPECT_DOUBLE_EQ(f->cdsVenda.total_venda,
                     BuscarTotalVenda(v));
    f->cdsVenda.Fechar();  // nothing to ask when the case's screen goes
  }
}

// A composed product is written during the tap, so what the form held for it must be used and
// dropped within that one call. The test follows the note and the add-ons into the database and
// the note lines, then sells another item to see that nothing is left over.
TEST_F(BalcaoTouchTest, AComposedTapIsReleasedAndItsAddOnsShowAsNoteLines) {
  produto({.id = 9415, .nome = S("LANCHE"), .preco = 10, .setor = 1, .categoria = 7});
  ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 = 9415;"
                "insert into materiais_opcional (id_material, id_opcional) values (9415, 9403)"));
  estoque(9415, 1, 100);
  // A single add-on with quantity 2 on one unit of the product, which is where the 2 in the
  // expected note line comes from.
  auto opcionais = std::make_shared<db::MemTable>();
  for (const char* n : {"mat_001", "qtde"}) opcionais->addField(S(n), db::FieldType::Integer);
  opcionais->addField(S("mat_003"), db::FieldType::String, 100);
  opcionais->addField(S("mat_008"), db::FieldType::Float);
  opcionais->CreateDataSet();
  opcionais->Append();
  opcionais->FieldByName(S("mat_001")).setAsInteger(9403);
  opcionais->FieldByName(S("mat_003")).setAsString(S("BACON"));
  opcionais->FieldByName(S("mat_008")).setAsFloat(1.5);
  opcionais->FieldByName(S("qtde")).setAsInteger(2);
  opcionais->Post();
  substituir(S("TfrmListaOpcionais"),
             {{S("DeuEsc"), false}, {S("CdsDados"), ArgumentoConjunto(opcionais.get())}, {S("edtQtde"), S("1")}});
  auto f = abrir();
  // The note is set before the tap because the tap already writes the item. It has to arrive in
  // that item's ite_006 and be empty afterwards, or it would go to the next item as well.
  f->observacao_item = S("SEM CEBOLA");
  tocar(*f, 9415);
  EXPECT_FALSE(f->produto);
  EXPECT_TRUE(f->observacao_item.isEmpty());
  // Enter now sells nothing: there is no prepared product.
  dialogos->expectMessage(kAtencao, S("Não foi informado nenhum item a adicionar!"));
  EXPECT_FALSE(f->btInserirClick());
  ASSERT_EQ(f->qrItens->RecordCount(), 1);
  EXPECT_EQ(valor(S("select ite_006 from vendaitem where ven_001 = %1").arg(venda())), S("SEM CEBOLA"));
  QStringList linhas;
  // The note lines come in a fixed order: the item's own note first, then one line per add-on with
  // its quantity and name.
  for (f->cdsObservacoes->First(); !f->cdsObservacoes->Eof(); f->cdsObservacoes->Next())
    linhas << f->cdsObservacoes->FieldByName(S("observacao")).AsString();
  EXPECT_EQ(linhas, (QStringList{S("SEM CEBOLA"), S(">>> 2 X - BACON")}));
  // The note button rewrites the item's note and its line; the add-on line stays.
  auto nota = kvtest::ModalScript::of<TfrmObservacaoTouch>([](TfrmObservacaoTouch& o) {
    // Runs inside the note dialog when it opens, doing what the cashier would: replace the text
    // and confirm.
    o.edObservacaoItem->setPlainText(S("COM CEBOLA"));
    o.btConfirmaClick();
    return 1;
  });
  // Acts on the current item of the list. The dialog script stays in force while nota exists, so
  // it is released only after this click.
  f->cxGridItensDBTableView1Column2PropertiesButtonClick();
  EXPECT_EQ(valor(S("select ite_006 from vendaitem where ven_001 = %1").arg(venda())), S("COM CEBOLA"));
  linhas.clear();
  for (f->cdsObservacoes->First(); !f->cdsObservacoes->Eof(); f->cdsObservacoes->Next())
    linhas << f->cdsObservacoes->FieldByName(S("observacao")).AsString();
  EXPECT_EQ(linhas, (QStringList{S("COM CEBOLA"), S(">>> 2 X - BACON")}));
  nota.reset();
  // A second plain item takes no add-on exit of the first again.
  ASSERT_TRUE(vender(*f, 9401));
  // Both counts stay at 1 from the first item. A count of 2 would mean the form kept its pending
  // add-ons and wrote them again with the plain product.
  EXPECT_EQ(inteiro(S("select count(*) from movimentoestoque where id_material = 9403")), 1);
  EXPECT_EQ(inteiro(S("select count(*) from vendaitemopcional")), 1);
}

// Each case feeds one raw reply to the scale reader and taps the weighed product. A usable weight
// is written by the tap itself, and a bad reading shows its detail and writes nothing.
TEST_F(BalcaoTouchTest, TheScaleReadingAndItsCodes) {
  produto({.id = 9412, .nome = S("PICANHA KG"), .preco = 80, .setor = 1, .categoria = 7, .peso = true});
  // The tare of 0.2 lies between the two good readings, so one case tests a weight below it and
  // the other a weight above it.
  ExecutarSQL(S("update materiais set uni_001 = 1, tara_balanca = 0.2 where mat_001 = 9412"));
  estoque(9412, 1, 100);
  // Has to come before the form opens, because the scale settings are read during opening.
  ligarBalanca();
  struct Caso {
    const char* nome;
    QByteArray resposta;
    // The weight that must reach both the item and its stock movement.
    double quantidade;  // 0: nothing written, the detail shown
    const char* detalhe;
  };
  // A good reply is five digits in grams between the bytes 02 and 03. 00150 is 0.150 kg, less than
  // the tare, and is kept as it is; 01000 is 1.000 - 0.2 = 0.8. The literals are split after \x02
  // because a hex escape would otherwise swallow the digits that follow it.
  const Caso casos[] = {
      {"below the tare", "\x02" "00150\x03", 0.15, nullptr},
      {"tare taken off", "\x02" "01000\x03", 0.8, nullptr},
      {"silence", QByteArray(), 0, "Time out. A balança não respondeu a tempo ou não foi detectado peso (peso zero)"},
      {"unstable", "\x02IIIII\x03", 0, "Peso instável. Faça outra leitura"},
      {"negative", "\x02NNNNN\x03", 0, "Peso negativo"},
      {"overweight", "\x02SSSSS\x03", 0, "Sobrepeso"},
      {"garbage", "\x02?!\x03", 0,
       "Erro de comunicação! Verifique se a balança está ligada e conectada ao computador e se as configurações estão "
       "corretas."},
  };
  // The silent case has to wait until the reading gives up, so a small time limit keeps the test
  // quick.
  GravarGeralInteiro(S("EDBALANCATIMEOUT"), 50);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The checks below select without naming a sale, so the rows of the previous case must be
    // gone.
    ExecutarSQL(S("delete from vendaitem; delete from movimentoestoque; delete from historico_estoque"));
    // One reply for the single reading of this case; the empty one means that the scale says
    // nothing.
    respostasBalanca = {c.resposta};
    // A dialog script per case ties the expected message to that case, and a message shown during
    // a good reading has no expectation to match.
    ScriptedDialogs d;
    if (c.detalhe)
      d.expectMessage(kAtencao, S("Não foi possível obter o peso da balança. Detalhes:\n") + S(c.detalhe));
    auto f = abrir();
    ASSERT_NE(f->Balanca(), nullptr);
    // Set in both kinds of case. After a failed reading the note must be cleared too, or it would
    // attach itself to the next product sold.
    f->observacao_item = S("BEM PASSADA");
    tocar(*f, 9412);
    if (c.quantidade > 0) {
      EXPECT_EQ(valor(S("select ite_002 from vendaitem")), QString::number(c.quantidade));
      EXPECT_EQ(valor(S("select quantidade from movimentoestoque")), QString::number(c.quantidade));
    } else {
      EXPECT_EQ(inteiro(S("select count(*) from vendaitem")), 0);
      EXPECT_TRUE(f->observacao_item.isEmpty());
    }
    f->cdsVenda.Fechar();
  }
}

// ================================================================== money and limits

TEST_F(BalcaoTouchTest, PromotionWholesaleLimitsAndNegativeStock) {
  // One sale collects the promotion and the wholesale items so that the total can be checked as a
  // sum. The same form then goes through the input limits and the stock check.
  produto({.id = 9430, .nome = S("SUCO"), .preco = 3.33, .setor = 1, .categoria = 8});
  categoria(8, S("SUCOS"));
  ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 = 9430"));
  estoque(9430, 1, 100);
  promocao(8, 10);
  // The discount is marked for the counter and not for tables, so it applies here only if the form
  // asks for the counter kind.
  ExecutarSQL(S("update promocao set tipo_balcao = true, tipo_mesa = false"));
  auto f = abrir();
  // 10 % of 3 x 3.33: the discount gives up a cent so that the total divides by the quantity.
  ASSERT_TRUE(vender(*f, 9430, S("3"), 8));
  // Wholesale from 12 units; 11 keep the ordinary price; the field returns to it afterwards.
  ASSERT_TRUE(vender(*f, 9402, S("12")));
  EXPECT_EQ(f->edtValorUnitario->text(), S("5,00"));
  ASSERT_TRUE(vender(*f, 9402, S("11")));
  const int v = f->cdsVenda.ven_001;
  // 3 x 3.33 is 9.99, and ten percent rounds to 1.00, leaving 8.99, which three units cannot share
  // in whole cents. A discount of 0.99 leaves 9.00, or 3.00 each. Wholesale gives 12 x 4.5 = 54,
  // while eleven at the ordinary price cost 55.
  EXPECT_EQ(itens(v), S("1:9430:3:3.33:9:0.99:0:0 2:9402:12:4.5:54:0:0:0 3:9402:11:5:55:0:0:0"));
  // 9 + 54 + 55 = 118. The form's own total and the stored ven_009 must both show it.
  EXPECT_DOUBLE_EQ(f->cdsVenda.total_venda, 118);
  EXPECT_EQ(valor(S("select ven_009 from venda where ven_001 = %1").arg(v)), S("118"));

  // The limits of the quantity and the price.
  struct Limite {
    const char* quantidade;
    const char* preco;  // nullptr: not typed
    // The exact text of the refusal, or nullptr when the insertion must succeed.
    const char* mensagem;
  };
  // Opens the unit price to editing, so that the rows with a typed price reach the range check.
  f->bAlterarValorUnitario = f->b_alteracao_precou_venda = true;
  // 0,0005 and 0,0004 lie on both sides of the rounding point of the third decimal, and both are
  // refused as text instead of becoming 0.001 or 0. 0,000 is well formed but not above zero. The
  // accepted ends are 0,001 and 999999.
  const Limite limites[] = {{"0,0005", nullptr, "'0,0005' não é um valor válido: informe no máximo 3 casas decimais."},
                            {"0,0004", nullptr, "'0,0004' não é um valor válido: informe no máximo 3 casas decimais."},
                            {"0,000", nullptr, "Quantidade inválida!"}, {"1000000", nullptr, "Quantidade inválida!"},
                            {"0,001", nullptr, nullptr},                 {"999999", nullptr, nullptr},
                            {"1", "-1", "Valor unitário inválido!"},       {"1", "100000000", "Valor unitário inválido!"}};
  for (const Limite& l : limites) {
    SCOPED_TRACE(l.quantidade);
    // The accepted rows add items as the loop runs, so each case compares with the count just
    // before it.
    const int antes = inteiro(S("select count(*) from vendaitem"));
    tocar(*f, 9401);
    f->edtValorUnitario->setEnabled(true);
    f->edtQuantidade->setText(S(l.quantidade));
    if (l.preco) f->edtValorUnitario->setText(S(l.preco));
    if (l.mensagem) dialogos->expectMessage(kAtencao, S(l.mensagem));
    EXPECT_EQ(f->btInserirClick(), l.mensagem == nullptr);
    EXPECT_EQ(inteiro(S("select count(*) from vendaitem")), antes + (l.mensagem ? 0 : 1));
  }

  // Negative stock: refused only under the company switch; the product stays prepared.
  estoque(9403, 1, 1);
  // With this column true, a sale that would take the stock below zero is refused; with false it
  // goes through, as the end of the test shows.
  ExecutarSQL(S("update empresas set config_vende_estoque_negativo = true"));
  tocar(*f, 9403);
  f->edtQuantidade->setText(S("2"));
  dialogos->expectMessage(kAtencao, S("Produto com estoque negativo, verifique..."));
  EXPECT_FALSE(f->btInserirClick());
  ASSERT_TRUE(f->produto);
  EXPECT_EQ(f->produto->id_material, 9403);
  // One unit is exactly what is left. Reaching 0 is allowed, so the refusal starts below zero and
  // not at it.
  f->edtQuantidade->setText(S("1"));
  EXPECT_TRUE(f->btInserirClick());
  ExecutarSQL(S("update empresas set config_vende_estoque_negativo = false"));
  // No new tap is needed here: a plain product stays prepared after an insertion that succeeded,
  // just as it did after the refused one.
  f->edtQuantidade->setText(S("5"));
  EXPECT_TRUE(f->btInserirClick());
  // The stock was set to 1, then 1 and 5 were sold: 1 - 1 - 5 = -5.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9403, 1), -5);
}

// ================================================================== item cancellation

TEST_F(BalcaoTouchTest, CancellingAnItemWithTheRightOrBySupervisor) {
  // The printer section, the setting that turns on cancellation tickets and the object that
  // collects the jobs must all be in place before the first cancellation, or there is no ticket to
  // examine.
  imptest::SecaoImpressora(S("COZINHA"), 48);
  frmmenu().GravaBoolean(S("IMPRIMIR_CANCELAMENTOS"), true);
  imptest::Impressoras imp;
  auto f = abrir();
  ASSERT_TRUE(vender(*f, 9401, S("2")));
  ASSERT_TRUE(vender(*f, 9403));
  ASSERT_TRUE(vender(*f, 9401));
  const int v = f->cdsVenda.ven_001;
  // Two units in item 1 and one in item 3 have left the 100; item 2 is another product.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 97);

  // The last item: the question, the right, the state, the stock, the audit row, the ticket.
  f->qrItens->Last();
  dialogos->expectQuestion(S("Deseja exluir o registro?")).answer(ui::Yes);
  // The button cancels the current row of qrItens, so the position set beforehand decides which
  // item is meant.
  f->cxGrid2DBTableView1Column1PropertiesButtonClick();
  // Cancelling keeps the row: it moves to state 2, records user 40 and the time, and the note
  // column now holds the reason.
  EXPECT_EQ(linha(S("select sit_001, id_usuario_cancelamento, ite_006, data_cancelamento is not null from vendaitem"
                    " where ven_001 = %1 and ite_001 = 3")
                      .arg(v)),
            S("2|40|Cancelamento item  - Balcão Touch|true"));
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 98);
  // The audit row has its own wording for the reason, different from the one written in the item.
  EXPECT_EQ(linha(S("select item, qtde, justificativa from cancelamentos_item where id_venda = %1").arg(v)),
            S("3|1|Cancelamento item BALCAO"));
  ASSERT_EQ(imp.textos(S("COZINHA")).size(), 1);
  EXPECT_TRUE(imp.textos(S("COZINHA"))[0].contains(S("CANCELAMENTO ITEM")));
  EXPECT_EQ(f->qrItens->RecordCount(), 2);
  // Items 1 and 2 are left: 2 x 20 + 1.5 = 41.5. The cancelled row still exists in the table but
  // counts neither in the list nor in the total.
  EXPECT_DOUBLE_EQ(f->cdsVenda.total_venda, 41.5);
  // The next item after cancelling the last one is 4.
  ASSERT_TRUE(vender(*f, 9403));
  EXPECT_EQ(inteiro(S("select max(ite_001) from vendaitem where ven_001 = %1").arg(v)), 4);

  // Without the right: a supervisor may authorise; nobody: nothing changes.
  caixa({S("b_acesso_venda_balcao")});
  // The right belongs to user 41 and no longer to the cashier, although the form was opened while
  // the cashier still had it. The check therefore has to happen at the click.
  usuario(41, S("GERENTE"), {S("b_senha_canc_itemBalcao")});
  f->qrItens->First();
  // The scripted identification returns a user id, and 0 means that nobody identified himself.
  // Item 1 must then stay in state 4, the state of an active item.
  identificacao->respostas = {0};
  dialogos->expectQuestion(S("Deseja exluir o registro?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, S("Sem permissão para Cancelar item!"));
  f->cxGrid2DBTableView1Column1PropertiesButtonClick();
  EXPECT_EQ(inteiro(S("select sit_001 from vendaitem where ven_001 = %1 and ite_001 = 1").arg(v)), 4);
  identificacao->respostas = {41};
  dialogos->expectQuestion(S("Deseja exluir o registro?")).answer(ui::Yes);
  f->cxGrid2DBTableView1Column1PropertiesButtonClick();
  EXPECT_EQ(inteiro(S("select sit_001 from vendaitem where ven_001 = %1 and ite_001 = 1").arg(v)), 2);
  // The two units of item 1 are added to the 98 left after the first cancellation.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 100);
  // Two requests for three cancellations tried: the first was made while the cashier held the
  // right, so nobody was asked.
  EXPECT_EQ(identificacao->pedidos, (QStringList{S("b_senha_canc_itemBalcao"), S("b_senha_canc_itemBalcao")}));
  f->cdsVenda.Fechar();
}

// The two halves are separate items joined by a shared group number. Cancelling one must take the
// other with it and leave the plain item of the same sale alone.
TEST_F(BalcaoTouchTest, CancellingAPartOfAFractionGroupCancelsTheGroupAndReturnsEachPartsStock) {
  imptest::SecaoImpressora(S("COZINHA"), 48);
  frmmenu().GravaBoolean(S("IMPRIMIR_CANCELAMENTOS"), true);
  imptest::Impressoras imp;
  auto f = abrir();
  ASSERT_TRUE(vender(*f, 9401));
  const int v = f->cdsVenda.ven_001;
  // Two halves of one pizza that another screen wrote, their stock taken.
  item({.venda = v, .item = 2, .produto = 9403, .qtde = 0.5, .preco = 10});
  item({.venda = v, .item = 3, .produto = 9404, .qtde = 0.5, .preco = 12});
  // The shared value is what makes items 2 and 3 a group. Item 1 keeps none, so it must survive.
  ExecutarSQL(S("update vendaitem set item_fracionado = 7 where ven_001 = %1 and ite_001 in (2, 3)").arg(v));
  // The rows above were written straight into the table, so their stock exits are posted here.
  // Without them the returns would push the stock over 100 and prove nothing.
  for (const auto& [ite, produto] : {std::pair{2, 9403}, std::pair{3, 9404}})
    LancarMovimentoEstoque(frmmenu().Conexao(), {.idMaterial = produto,
                                                 .sTipoMovimento = S("S"),
                                                 .dQuantidade = 0.5,
                                                 .idVenda = v,
                                                 .idVendaItem = ite,
                                                 .idSetor = 1});
  ASSERT_DOUBLE_EQ(quantidadeSetor(9403, 1), 99.5);
  ASSERT_DOUBLE_EQ(quantidadeSetor(9404, 1), 99.5);
  // The rows were added without the form knowing, so its list is read again before item 2 can be
  // found in it.
  f->AbrirItensVenda();
  ASSERT_TRUE(f->qrItens->Locate(S("nro_item"), 2));
  dialogos->expectQuestion(S("Este item faz parte de uma composição (item fracionado), todos os itens serão removidos. "
                             "Deseja continuar?"))
      .answer(ui::Yes);
  f->cxGrid2DBTableView1Column1PropertiesButtonClick();
  // Item 3 was never selected, yet it reaches state 2 together with item 2.
  EXPECT_EQ(valor(S("select string_agg(ite_001 || ':' || sit_001, ' ' order by ite_001) from vendaitem"
                    " where ven_001 = %1")
                    .arg(v)),
            S("1:4 2:2 3:2"));
  // Each part's stock comes back, once; no ticket, no audit row.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9403, 1), 100);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9404, 1), 100);
  // One entry movement of 0.5 per part, each under its own item number and with its own product's
  // name in the remark. Two entries for one part would mean that the group and the single item
  // were both returned.
  EXPECT_EQ(valor(S("select string_agg(id_vendaitem || ':' || quantidade || ':' || observacao, ' ' order by"
                    " id_vendaitem) from movimentoestoque where id_venda = %1 and tipo_movimento = 'E'")
                      .arg(v)),
            S("2:0.5:EXCLUSAO DE ITEM DA VENDA") + valor(S("select mat_003 from materiais where mat_001 = 9403")) +
                S(" 3:0.5:EXCLUSAO DE ITEM DA VENDA") + valor(S("select mat_003 from materiais where mat_001 = 9404")));
  // Tickets for cancellations are switched on in this test, so an empty job list shows that the
  // group path does not print them.
  EXPECT_TRUE(imp.jobs.isEmpty());
  EXPECT_EQ(inteiro(S("select count(*) from cancelamentos_item")), 0);
  EXPECT_EQ(f->qrItens->RecordCount(), 1);
  f->cdsVenda.Fechar();
}

TEST_F(BalcaoTouchTest, AScaleSettingThatIsNoNumberIsShownAndTheScreenStillOpens) {
  ligarBalanca();
  GravarGeralTexto(S("CBBALANCABAUD"), QString());
  // Compares just the fixed beginning of the message, since the detail behind it comes from the
  // conversion error.
  dialogos->expectMessage(kAtencao).containing(S("Ocorreu um erro na leitura dos dados da balança, verifique. Detalhe: "));
  auto f = abrir();
  // The error is reported and opening goes on: abrir returns a form that still has its scale
  // object.
  EXPECT_NE(f->Balanca(), nullptr);
}

// ================================================================== hold, take-up, cancel, leave

TEST_F(BalcaoTouchTest, HoldTakeUpCancelAndLeave) {
  auto f = abrir();
  // Without a sale: the message only.
  dialogos->expectMessage(kAtencao, S("Não existe venda para ser fechada!, Por favor inicie uma venda"));
  f->acVendaemesperaExecute();
  // A sale without items: the question first, then the refusal.
  tocar(*f, 9401);
  // A plain tap already creates the sale, before any item is written. That is why a sale without
  // items can exist, and why holding, cancelling and leaving each have to deal with one.
  ASSERT_TRUE(f->cdsVenda.aberta);
  const int vazia = f->cdsVenda.ven_001;
  dialogos->expectQuestion(S("Deseja realmente colocar esta venda em espera?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, S("Não existe venda para ser fechada!, Por favor inicie uma venda"));
  f->acVendaemesperaExecute();
  EXPECT_TRUE(f->cdsVenda.aberta);
  // With an item: state 21, the screen without a sale, the notes gone.
  f->observacao_item = S("PONTO");
  // The product prepared by the tap above outlives the refused hold, so the insertion works
  // without another tap and goes into the same sale.
  f->edtQuantidade->setText(S("1"));
  ASSERT_TRUE(f->btInserirClick());
  EXPECT_EQ(vazia, f->cdsVenda.ven_001);
  dialogos->expectQuestion(S("Deseja realmente colocar esta venda em espera?")).answer(ui::Yes);
  f->btSalvarVendaClick();
  EXPECT_FALSE(f->cdsVenda.aberta);
  EXPECT_EQ(f->cdsObservacoes->RecordCount(), 0);
  EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = %1").arg(vazia)), 21);

  // "Buscar" does nothing while the open sale has an item.
  auto& pesquisa = substituir(S("TfrmPesquisavendabalcao1"), {{S("Tag"), 1}, {S("IdVendaSelecionada"), vazia}});
  // With no sale open after the hold, this insertion starts a second one and gives the next check
  // an open sale with an item.
  ASSERT_TRUE(vender(*f, 9403));
  const int outra = f->cdsVenda.ven_001;
  // The empty call list proves that the search dialog was not even opened, so the current sale
  // cannot be swapped for another one.
  f->AdvGlowButton3Click();
  EXPECT_TRUE(pesquisa.chamadas.empty());
  EXPECT_EQ(f->cdsVenda.ven_001, outra);
  dialogos->expectQuestion(S("Deseja realmente colocar esta venda em espera?")).answer(ui::Yes);
  f->btSalvarVendaClick();
  // Taken up: the dialog's state stands, the items and notes come back.
  ExecutarSQL(S("update venda set sit_001 = 0 where ven_001 = %1").arg(vazia));
  // No sale is open now, so the search runs and its scripted answer names the first sale.
  f->AdvGlowButton3Click();
  ASSERT_EQ(pesquisa.chamadas.size(), 1u);
  ASSERT_TRUE(f->cdsVenda.aberta);
  EXPECT_EQ(f->cdsVenda.ven_001, vazia);
  EXPECT_EQ(f->qrItens->RecordCount(), 1);
  // The form had dropped its note lines on hold, so this one was rebuilt from the note stored with
  // the item.
  EXPECT_EQ(f->cdsObservacoes->RecordCount(), 1);

  // F8 with items needs the right: without it and nobody authorising, nothing changes.
  caixa({S("b_acesso_venda_balcao")});
  // Nobody authorises, so the form must keep the sale open. No question precedes the refusal.
  identificacao->respostas = {0};
  dialogos->expectMessage(kAtencao, S("Sem permissão para Cancelar!"));
  int tecla = Qt::Key_F8;
  f->FormKeyDown(tecla, Qt::NoModifier);
  EXPECT_TRUE(f->cdsVenda.aberta);
  caixa(kDireitosBalcao);
  dialogos->expectMessage(kAtencao, S("Venda cancelada com sucesso!"));
  f->acCancelarVendaExecute();
  EXPECT_FALSE(f->cdsVenda.aberta);
  // A sale with items is kept in state 2 and its unit of 9401 goes back to stock, which makes 100
  // again.
  EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = %1").arg(vazia)), 2);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9401, 1), 100);

  // F8 on a sale without items deletes it.
  tocar(*f, 9401);
  const int semItens = f->cdsVenda.ven_001;
  dialogos->expectMessage(kAtencao, S("Venda cancelada com sucesso!"));
  f->acCancelarVendaExecute();
  // Unlike the sale with items, an empty one leaves no row behind when the cashier cancels it.
  EXPECT_EQ(inteiro(S("select count(*) from venda where ven_001 = %1").arg(semItens)), 0);

  // Leaving with an empty sale marks it cancelled by the system.
  tocar(*f, 9401);
  const int deixada = f->cdsVenda.ven_001;
  // Leaving treats an empty sale differently from F8: the row stays, in state 2 and flagged as
  // cancelled by the system, and the user is neither asked nor told. The true result means that
  // the screen may close.
  EXPECT_TRUE(f->FormClose());
  EXPECT_EQ(linha(S("select sit_001, usu_001_2, usu_001_3, cancelou_sistema, ifood_cancelado_automatico,"
                    " status_integracao, dat_001_2 is not null from venda where ven_001 = %1")
                      .arg(deixada)),
            S("2|40|40|true|false|1|true"));
  // Leaving with items asks; No keeps the screen and the sale.
  ASSERT_TRUE(vender(*f, 9401));
  const int comItens = f->cdsVenda.ven_001;
  dialogos->expectQuestion(S("A venda atual está em aberto, gostaria de cancelar?")).answer(ui::No);
  // False tells the caller not to close. Answering Yes below goes through the ordinary
  // cancellation, including its success message.
  EXPECT_FALSE(f->FormClose());
  EXPECT_TRUE(f->cdsVenda.aberta);
  dialogos->expectQuestion(S("A venda atual está em aberto, gostaria de cancelar?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, S("Venda cancelada com sucesso!"));
  EXPECT_TRUE(f->FormClose());
  EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = %1").arg(comItens)), 2);
}

// ================================================================== payment

TEST_F(BalcaoTouchTest, PaymentMarksAndPrintsTheProductionTickets) {
  // Runs the payment action through the ways production tickets can be printed, declined or
  // switched off, and compares the two marks on the item with the number of tickets.
  imptest::SecaoImpressora(S("COZINHA"), 48);
  imptest::Impressoras imp;
  auto& fechamento = substituir(S("TfrmControleBalcaoFechamento"), {{S("Tag"), 0}});
  auto f = abrir();
  // With no sale at all the message is the one about items, and the payment dialog is not opened.
  dialogos->expectMessage(kAtencao, S("Esta venda não possui itens!"));
  f->acFecharVendaExecute();
  EXPECT_TRUE(fechamento.chamadas.empty());

  struct Caso {
    const char* nome;
    bool pergunta;
    // Read only when the question is switched on; the 0 in the other rows has no effect.
    int resposta;
    bool naoImprimir;
    const char* marcas;  // ite_011:ite_008 of the item after the payment (a printed ticket marks it printed)
    int tickets;
  };
  // Answering no suppresses the ticket but still leaves the item marked N:S. Only the form's own
  // flag against kitchen printing leaves it at N:N, so the marks do not by themselves tell whether
  // a ticket came out.
  const Caso casos[] = {
      {"no question", false, 0, false, "N:S", 1},
      {"question answered yes", true, ui::Yes, false, "N:S", 1},
      {"question answered no", true, ui::No, false, "N:S", 0},
      {"no production printing", false, 0, true, "N:N", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The jobs of the previous case are dropped, so the ticket count below belongs to this case.
    imp.jobs.clear();
    GravarGeralBoolean(S("PERGUNTA_IMPRIMIR_PROD"), c.pergunta);
    // All cases share one form, so the flag has to be set each time and not just in the case that
    // needs it.
    f->bNaoImprimirCozinha = c.naoImprimir;
    ASSERT_TRUE(vender(*f, 9401));
    const int v = f->cdsVenda.ven_001;
    // Left without confirmation: the sale stays.
    fechamento.respostas = {{S("Tag"), 0}};
    // No question is expected at this point, even in the cases that have one. It comes only after
    // the payment dialog was confirmed.
    f->acFecharVendaExecute();
    EXPECT_TRUE(f->cdsVenda.aberta);
    fechamento.respostas = {{S("Tag"), 1}};
    // The name is typed before the confirmed attempt. It must be stored with the sale and then
    // cleared, or the next customer's sale would carry it.
    f->edtNomeComanda->setText(S("JOANA"));
    if (c.pergunta) dialogos->expectQuestion(S("Deseja imprimir as vias de PRODUÇÃO?")).answer(c.resposta);
    f->acFecharVendaExecute();
    EXPECT_FALSE(f->cdsVenda.aberta);
    EXPECT_EQ(f->cdsObservacoes->RecordCount(), 0);
    EXPECT_TRUE(f->edtNomeComanda->text().isEmpty());
    EXPECT_EQ(valor(S("select nome_comanda from venda where ven_001 = %1").arg(v)), S("JOANA"));
    // linha joins columns with a vertical bar, which is changed to a colon to match the notation
    // of the table.
    EXPECT_EQ(linha(S("select ite_011, ite_008 from vendaitem where ven_001 = %1").arg(v)).replace(u'|', u':'),
              S(c.marcas));
    EXPECT_EQ(imp.textos(S("COZINHA")).size(), c.tickets);
    ASSERT_FALSE(fechamento.chamadas.empty());
  }
}

// ================================================================== the lists and the neighbours

TEST_F(BalcaoTouchTest, CategoriesAndTheSearchBox) {
  categoria(8, S("BEBIDAS"));
  // This product is found by the beginning of its name and also by its code. The next one has ABC
  // at the end of its name, so the search must look inside names.
  produto({.id = 9440, .nome = S("ABCOLA"), .preco = 6, .setor = 1, .categoria = 8, .codigo = S("XYZ")});
  produto({.id = 9441, .nome = S("SUCO ABC"), .preco = 7, .setor = 1, .categoria = 8});
  produto({.id = 9442, .nome = S("ABC INATIVO"), .preco = 7, .setor = 1, .categoria = 8});
  produto({.id = 9443, .nome = S("ABC ADICIONAL"), .preco = 7, .setor = 1, .categoria = 8, .tipo = 2});
  // Puts 9442 in state 3. Together with 9443, which has another product type, it matches ABC by
  // name but must appear neither in the category nor in the search.
  ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 between 9440 and 9443;"
                "update materiais set sit_001 = 3 where mat_001 = 9442"));
  auto f = abrir();
  // Walks the dataset to its end and leaves it there. The test changes the filter text before it
  // uses the current row, so the list is read again in between.
  auto ids = [&] {
    QStringList r;
    for (f->qrProdutos->First(); !f->qrProdutos->Eof(); f->qrProdutos->Next())
      r << f->qrProdutos->FieldByName(S("id_material")).AsString();
    return r.join(u',');
  };
  // The first category by name is shown (BEBIDAS before LANCHES); its buttons too.
  EXPECT_EQ(ids(), S("9440,9441"));
  EXPECT_EQ(f->btProdutos.size(), 2);
  EXPECT_EQ(f->btCategorias.size(), 2);
  f->CarregarProdutosCategoria(7);
  // The order is by name and not by id: BACON, CHEDDAR, REFRI, X-BURGUER.
  EXPECT_EQ(ids(), S("9403,9404,9402,9401"));
  // Two characters leave the list; three search names and barcodes, bound as typed.
  f->filtroProdutos->setText(S("AB"));
  EXPECT_EQ(ids(), S("9403,9404,9402,9401"));
  f->filtroProdutos->setText(S("ABC"));
  // Category 7 is the one on screen, yet these products belong to category 8, so the search is not
  // limited to the chosen category.
  EXPECT_EQ(ids(), S("9440,9441"));
  f->filtroProdutos->setText(S("XYZ"));
  EXPECT_EQ(ids(), S("9440"));
  f->filtroProdutos->setText(S("A'B%"));
  // The quote would end the string early if the text were pasted into the SQL. As a bound value it
  // is an ordinary character that matches no product.
  EXPECT_EQ(ids(), S(""));
  // Enter prepares the current product with quantity 1 and starts the sale.
  f->filtroProdutos->setText(S("XYZ"));
  int tecla = Qt::Key_Return;
  // The filter is emptied by this key, so the next search starts clean, and the prepared product
  // is sold below without touching the quantity field.
  f->filtroProdutosKeyDown(tecla);
  ASSERT_TRUE(f->produto);
  EXPECT_EQ(f->produto->id_material, 9440);
  EXPECT_TRUE(f->cdsVenda.aberta);
  EXPECT_TRUE(f->filtroProdutos->text().isEmpty());
  ASSERT_TRUE(f->btInserirClick());
  EXPECT_EQ(itens(f->cdsVenda.ven_001), S("1:9440:1:6:6:0:0:0"));
}

TEST_F(BalcaoTouchTest, CustomerPromptsAddOnsPanelAndDrawer) {
  // Customer id 0 means that no registered customer was chosen; the tax number and the name are
  // still stored with the sale.
  auto& cliente = substituir(S("TfrmPDVCliente"), {{S("Tag"), 1}, {S("id_cliente"), 0}, {S("cpf"), S("12345678909")},
                                                   {S("nome_cliente"), S("nao identificado")}});
  GravarGeralBoolean(S("CKSOLICITARCLIENTEVENDABALCAO"), true);
  auto f = abrir();
  // The first item of the sale asks for the customer (plain: the name as chosen), the second does not.
  ASSERT_TRUE(vender(*f, 9401));
  ASSERT_TRUE(vender(*f, 9401));
  // Two insertions and one call: the question depends on the sale getting its first item, not on
  // each insertion.
  ASSERT_EQ(cliente.chamadas.size(), 1u);
  const int v = f->cdsVenda.ven_001;
  EXPECT_EQ(linha(S("select coalesce(cli_001, 0), cpf_cliente, nome_cliente from venda where ven_001 = %1").arg(v)),
            S("0|12345678909|nao identificado"));
  // "Cliente" stores that name as empty and counts no purchase here.
  cliente.respostas[S("id_cliente")] = 10;
  // The customer starts with three purchases, and the value is read again after the button to show
  // that choosing a customer does not count one.
  ExecutarSQL(S("insert into clientes (cli_001, emp_001, cli_002, qtde_compra) values (10, 1, 'CARLOS', 3)"
                " on conflict do nothing"));
  f->cxButton2Click();
  EXPECT_EQ(linha(S("select cli_001, nome_cliente from venda where ven_001 = %1").arg(v)), S("10|"));
  // The dialog is handed what the sale held before this change: id 0, the number and the name from
  // the first prompt.
  EXPECT_EQ(cliente.chamadas.back(), (QVariantList{0, S("12345678909"), S("nao identificado")}));
  EXPECT_EQ(inteiro(S("select qtde_compra from clientes where cli_001 = 10")), 3);
  // Ctrl+O: the item actions in add-on mode for the sale and the session user.
  auto& acoes = substituir(S("TfrmControleMesaItensAcoes"));
  int tecla = Qt::Key_O;
  f->FormKeyDown(tecla, Qt::ControlModifier);
  ASSERT_EQ(acoes.chamadas.size(), 1u);
  EXPECT_EQ(acoes.chamadas[0], (QVariantList{v, 40, 4, false, false}));
  // "Painel" opens the call panel by class name.
  auto& painel = substituir(S("TfrmPainelChamada"));
  f->cxButton3Click();
  EXPECT_EQ(painel.chamadas.size(), 1u);
  f->cdsVenda.Fechar();
}

// ================================================================== two terminals, failures

TEST_F(BalcaoTouchTest, TwoTerminalsAddingToOneSaleGetDistinctNumbers) {
  auto f = abrir();
  ASSERT_TRUE(vender(*f, 9401));
  const int v = f->cdsVenda.ven_001;
  // Terminal A holds its insertion open; terminal B's waits for the item lock
  // and numbers after it.
  auto a = database().connect();
  // Each terminal needs its own connection. PostgreSQL grants an advisory lock again to the
  // session that already holds it, so on one connection the second insertion would not wait.
  auto b = database().connect();
  // Written by the other thread and read after the join; it stays 0 if that insertion did not
  // finish.
  std::atomic<int> itemB = 0;
  std::thread outro;
  {
    // The lock taken by the insertion lasts as long as this transaction, so the second terminal is
    // held back until the commit at the end of the block.
    db::TransactionScope tx(*a);
    const int itemA = GravarItemBalcao(*a, {.idVenda = v, .idMaterial = 9403, .qtde = 1, .valorUnit = 1.5,
                                            .valorTotal = 1.5}, {});
    EXPECT_EQ(itemA, 2);
    // The second insertion blocks inside the call, so it runs in a thread while this one goes on
    // to watch the lock and commit.
    outro = std::thread([&] {
      db::TransactionScope txb(*b);
      itemB = GravarItemBalcao(*b, {.idVenda = v, .idMaterial = 9403, .qtde = 1, .valorUnit = 1.5,
                                    .valorTotal = 1.5}, {});
      txb.commit();
    });
    // B is waiting on the lock meanwhile.
    for (int i = 0; i < 6000 && inteiro(S("select count(*) from pg_locks where locktype = 'advisory' and not granted")) == 0;
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop waits up to 6000 x 10 ms for the second terminal to queue up. Committing before
    // that could let the two insertions run one after the other, and the test would pass without
    // any waiting.
    EXPECT_EQ(inteiro(S("select count(*) from pg_locks where locktype = 'advisory' and not granted")), 1);
    // Releases the lock. The second terminal then sees item 2 as committed and takes 3.
    tx.commit();
  }
  outro.join();
  EXPECT_EQ(itemB.load(), 3);
  EXPECT_EQ(valor(S("select string_agg(ite_001::text, ',' order by ite_001) from vendaitem where ven_001 = %1").arg(v)),
            S("1,2,3"));
  // A sale held on another terminal takes no more items.
  ExecutarSQL(S("update venda set sit_001 = 21 where ven_001 = %1").arg(v));
  // The form still believes the sale is open, so the tap prepares the product as usual. The state
  // is checked against the database when the item is written.
  tocar(*f, 9401);
  dialogos->expectMessage(S("Erro"), S("Esta venda não está mais em aberto, verifique!"));
  EXPECT_FALSE(f->btInserirClick());
  EXPECT_EQ(inteiro(S("select count(*) from vendaitem where ven_001 = %1").arg(v)), 3);
  // Closed there, it is not put on hold here.
  ExecutarSQL(S("update venda set sit_001 = 1 where ven_001 = %1").arg(v));
  dialogos->expectQuestion(S("Deseja realmente colocar esta venda em espera?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao, S("Esta venda não está mais em aberto, verifique!"));
  // The hold must not replace state 1 with 21. The form lets go of the sale all the same, since
  // nothing more can be done with it here.
  f->btSalvarVendaClick();
  EXPECT_EQ(inteiro(S("select sit_001 from venda where ven_001 = %1").arg(v)), 1);
  EXPECT_FALSE(f->cdsVenda.aberta);
}

TEST_F(BalcaoTouchTest, AFailureInTheStockRoutineWritesNothing) {
  produto({.id = 9413, .nome = S("COMBO"), .preco = 30, .setor = 1, .categoria = 7, .pacote = true});
  produto({.id = 9420, .nome = S("BATATA"), .preco = 0, .setor = 1, .categoria = 7});
  ExecutarSQL(S("update materiais set uni_001 = 1 where mat_001 in (9413, 9420)"));
  estoque(9413, 1, 100);
  estoque(9420, 1, 99);  // the composer took one
  auto f = abrir();
  ASSERT_TRUE(vender(*f, 9403));
  const int v = f->cdsVenda.ven_001;
  // Rejects stock exits of 9401 and 9413 alone. Product 9420 is not in the list, so giving back
  // the part taken by the composer still works while the package itself fails.
  conn().execScript(S(
      "create function falha_estoque() returns trigger language plpgsql as $$"
      " begin if new.id_material in (9401, 9413) and new.tipo_movimento = 'S' then raise exception 'disco cheio'; end if;"
      " return new; end $$;"
      "create trigger falha_estoque before insert on movimentoestoque for each row execute function falha_estoque();"));
  tocar(*f, 9401);
  dialogos->expectMessage(S("Erro")).containing(S("disco cheio"));
  // The item and its stock movement stand or fall together: after the refusal the sale still has
  // its one earlier item, and there is no history line for 9401.
  EXPECT_FALSE(f->btInserirClick());
  EXPECT_EQ(inteiro(S("select count(*) from vendaitem where ven_001 = %1").arg(v)), 1);
  EXPECT_EQ(inteiro(S("select count(*) from historico_estoque where id_produto = 9401")), 0);
  // The product stays prepared, so the cashier can try again without another tap.
  ASSERT_TRUE(f->produto);
  EXPECT_EQ(f->produto->id_material, 9401);

  // A package whose insertion fails gives back what its composer took.
  auto partes = linhasComposicao({{9420, 1, 0, 1}});
  substituir(S("TfrmFracionadoTouch"), {{S("SelecionouFracionados"), true}, {S("Quantidade"), 1.0},
                                        {S("cdsItens"), ArgumentoConjunto(partes.get())}});
  dialogos->expectMessage(S("Erro")).containing(S("disco cheio"));
  // Packages are written by the tap, so the error appears here and not at an insertion click.
  tocar(*f, 9413);
  EXPECT_EQ(inteiro(S("select count(*) from vendaitem where ven_001 = %1").arg(v)), 1);
  // The stock started at 99 and the row says that 1 was taken, so the return makes 100. Without it
  // the unit would be lost, since no sale holds it.
  EXPECT_DOUBLE_EQ(quantidadeSetor(9420, 1), 100);
  // A composed product is dropped after a failure, unlike the plain one above, because its parts
  // have been given back and would have to be chosen again.
  EXPECT_FALSE(f->produto);
  // Removed before the test ends, so that later stock exits in this database are not rejected.
  conn().execScript(S("drop trigger falha_estoque on movimentoestoque; drop function falha_estoque()"));
  f->cdsVenda.Fechar();
}

// The look, for docs/screens (run by hand with KV_TELA_PNG set to the file to write).
TEST_F(BalcaoTouchTest, DISABLED_Tela) {
  auto f = abrir();
  ASSERT_TRUE(vender(*f, 9401, S("2")));
  ASSERT_TRUE(vender(*f, 9402));
  f->show();
  // The tap comes last, so the picture shows a product being prepared next to the two items
  // already sold.
  tocar(*f, 9403);
  const QString arquivo = qEnvironmentVariable("KV_TELA_PNG");
  if (!arquivo.isEmpty()) {
    EXPECT_TRUE(f->grab().save(arquivo));
  }
  f->cdsVenda.Fechar();
}

// ================================================================== benchmark

// One insertion, tap to commit, against the same statements sent by psql.
// The statements of one insertion are taken from libpq's trace of the main
// connection (each Parse with its Bind values becomes one literal statement),
// written N times as one transaction each, and psql runs the file; an empty
// file's run is taken off. Run by hand:
//   build/bin/test_sales_entry --gtest_also_run_disabled_tests --gtest_filter='*DesempenhoInsercao*'
// (against the test cluster: see scripts/test.sh for the PG* variables).
TEST_F(BalcaoTouchTest, DISABLED_DesempenhoInsercao) {
  auto f = abrir();
  // Creates the sale and its first item outside the timing, so the measured insertions do not
  // include starting a sale.
  ASSERT_TRUE(vender(*f, 9401));
  auto inserir = [&] {
    tocar(*f, 9401);
    f->edtQuantidade->setText(S("1"));
    ASSERT_TRUE(f->btInserirClick());
  };
  // Both sides start from a sale of one item and grow it by kVezes items.
  const int v = f->cdsVenda.ven_001;
  // Brings the sale back to one item in the tables, so each measured run grows it from the same
  // size. The movements of item 1 are kept, while the history of the whole sale is cleared.
  auto reiniciar = [&] {
    conn().execScript(S("delete from vendaitem where ven_001 = %1 and ite_001 > 1;"
                        "delete from movimentoestoque where id_venda = %1 and id_vendaitem > 1;"
                        "delete from historico_estoque where id_venda = %1;")
                          .arg(v));
  };
  constexpr int kVezes = 200;
  std::vector<double> tempos;
  reiniciar();
  for (int i = 0; i < kVezes; ++i) {
    QElapsedTimer t;
    t.start();
    inserir();
    // Nanoseconds divided by 1e6 give milliseconds, the unit used in the printed figures.
    tempos.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(tempos.begin(), tempos.end());

  // The statements of one insertion.
  const QString arquivoTrace = programDir() + S("/trace.txt");
  FILE* trace = std::fopen(arquivoTrace.toLocal8Bit().constData(), "w");
  PQtrace(conn().nativeHandle(), trace);
  // Without timestamps each trace line starts with the direction letter, which the patterns below
  // are anchored to.
  PQsetTraceFlags(conn().nativeHandle(), PQTRACE_SUPPRESS_TIMESTAMPS);
  // Traced after the timed loop, so writing the trace does not slow down the measured insertions.
  inserir();
  // Tracing must stop before the file is closed, because libpq writes to that handle as long as
  // tracing is on.
  PQuntrace(conn().nativeHandle());
  std::fclose(trace);
  QFile t(arquivoTrace);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  QStringList comandos;
  QString pendente;
  // Captures the SQL between the statement name and the parameter count. The greedy match runs to
  // the last quote before the count, so quotes inside the SQL do not cut it short.
  const QRegularExpression parse(S("^F\\t\\d+\\tParse\\t \"[^\"]*\" \"(.*)\" \\d+"));
  const QRegularExpression query(S("^F\\t\\d+\\tQuery\\t \"(.*)\"$"));
  // Matches -1 for a null, or a length followed by a quoted value. In "1 4 '9401'" the 1 is
  // skipped because no quote follows it, and 9401 is captured. A doubled quote counts as part of
  // the value.
  const QRegularExpression valorBind(S("(-1|\\d+ '((?:[^']|'')*)')"));
  // Parse keeps its SQL in pendente and the Bind that follows turns it into a literal statement.
  // Simple queries are taken as they are, and other trace lines, including the server's replies,
  // are passed over.
  for (const QByteArray& bruta : t.readAll().split('\n')) {
    const QString l = QString::fromUtf8(bruta);
    if (auto m = parse.match(l); m.hasMatch()) {
      pendente = m.captured(1).replace(S("\\\""), S("\""));
    } else if (auto q = query.match(l); q.hasMatch()) {
      comandos << q.captured(1);
    } else if (l.contains(S("\tBind\t")) && !pendente.isEmpty()) {
      // F len Bind "" "" nformats [formats] nparams len 'value' ...
      QStringList valores;
      auto it = valorBind.globalMatch(l.mid(l.indexOf(S("Bind")) + 10));
      while (it.hasNext()) {
        const auto achado = it.next();
        // The value goes back between quotes with its doubled quotes untouched, so it is again a
        // valid SQL literal; nulls become the bare word.
        valores << (achado.captured(1) == S("-1") ? S("null") : S("'") + achado.captured(2) + S("'"));
      }
      QString sql = pendente;
      // Goes from the highest number down. Starting at 1 would replace the front of $10 as well
      // and leave the first value followed by a stray 0.
      for (int i = valores.size(); i >= 1; --i) sql.replace(S("$%1").arg(i), valores[i - 1]);
      comandos << sql;
      pendente.clear();
    }
  }
  ASSERT_FALSE(comandos.isEmpty());
  std::printf("%lld comandos por insercao:\n%s\n", static_cast<long long>(comandos.size()),
              comandos.join(S(";\n")).toUtf8().constData());

  // Writes the captured statements blocos times, lets psql run them and returns the elapsed
  // milliseconds. With 0 blocks the script is empty, and the result is the cost of starting psql
  // and connecting.
  auto rodarPsql = [&](int blocos) {
    QFile script(programDir() + S("/bloco.sql"));
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < blocos; ++i) {
      QStringList bloco = comandos;
      // The trace contains the form's own BEGIN and COMMIT. They are taken out because each block
      // is wrapped in its own pair, giving one transaction per insertion.
      bloco.removeAll(S("BEGIN"));
      bloco.removeAll(S("COMMIT"));
      script.write(("BEGIN;\n" + bloco.join(S(";\n")) + ";\nCOMMIT;\n").toUtf8());
    }
    script.close();
    // The connection data go to psql through its environment variables, so both sides work on the
    // same server and database.
    const db::ConnectionSettings c = database().settings();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("PGHOST"), c.server);
    env.insert(S("PGPORT"), QString::number(c.port));
    env.insert(S("PGDATABASE"), c.database);
    env.insert(S("PGUSER"), c.username);
    if (!c.passFile.isEmpty()) env.insert(S("PGPASSFILE"), c.passFile);
    p.setProcessEnvironment(env);
    QElapsedTimer relogio;
    relogio.start();
    // The personal startup file is skipped and query results are thrown away, so neither adds to
    // the time. ON_ERROR_STOP turns a failing statement into a non-zero exit code, which the check
    // below reports with psql's error text.
    p.start(S("psql"), {S("-X"), S("-q"), S("-o"), S("/dev/null"), S("-v"), S("ON_ERROR_STOP=1"), S("-f"), script.fileName()});
    p.waitForFinished(-1);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return relogio.nsecsElapsed() / 1e6;
  };
  std::vector<double> vazios, cheios;
  // Empty and full runs alternate, so a change in the machine's load during the measurement
  // touches both series.
  for (int r = 0; r < 5; ++r) {
    reiniciar();
    vazios.push_back(rodarPsql(0));
    cheios.push_back(rodarPsql(kVezes));
  }
  std::sort(vazios.begin(), vazios.end());
  std::sort(cheios.begin(), cheios.end());
  // Index 2 of five sorted values is the median. The difference removes the start-up cost, and
  // dividing by 200 gives the time of one insertion.
  const double psql = (cheios[2] - vazios[2]) / kVezes;
  // With 200 sorted times, index 100 gives the median and index 180 the 90th percentile.
  std::printf("insercao (toque ate o commit): mediana %.3f ms, p90 %.3f ms em %d vezes\n", tempos[kVezes / 2],
              tempos[kVezes * 9 / 10], kVezes);
  std::printf("os mesmos comandos pelo psql: %.3f ms por insercao (mediana de 5 execucoes de %d)\n", psql, kVezes);
  f->cdsVenda.Fechar();
}

}  // namespace
