// The stock of package options, end to end: the package wizard and the touch
// composer opened through the order screens' seam (ComporPacote), whole and
// fraction steps, one and two packages, picks, deletions, cancels and
// confirmations, then the caller's pending items taking the parts and giving
// them back. After every path each option's net exit is what the caller
// sells (row quantity x package quantity), and nothing once given back.
#include <gtest/gtest.h>

#include <QMap>

#include "montar_apoio.h"
#include "sales/entry/TfrmFracionadoTouch.h"
#include "sales/entry/pacote_apoio.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/ItensPendentes.h"
#include "sales/tables/RegistroFormularios.h"
#include "sales/tables/TfrmPacoteNovo.h"
#include "sales/entry/TfrmListaOpcionais.h"
#include "sales/entry/TfrmMontaKIT.h"
#include "shell/Settings.h"
#include "support/ScriptedDialogs.h"

namespace {

// B is the option kept in sector 2 and D the one with a limit of 3 units; the others are in sector
// 1 with a limit of 1. The cases below rely on these differences, so a changed option changes the
// expected figures.
constexpr int A = 9501, B = 9502, C = 9503, D = 9504;

class PacoteEstoqueTest : public kvtest::PacoteFixture {
 protected:
  // Table 3 and sale 700 are created once per test and outlive every montar() call; the pending
  // items and IdVendaPacote both refer to that sale.
  void SetUp() override {
    PacoteFixture::SetUp();
    RegistrarFormulariosMesas();
    mesa({.id = 3});
    venda({.id = 700, .mesa = 3});
  }

 public:
  // Rebuilds package 9500 with a single step of the given type, at most three picks and the mean
  // as its price function. The first test calls it once per case, so it has to leave the same
  // starting point however the previous case ended.
  void montar(int tipo) {
    // Movements are deleted along with the package rows, so that saida() counts only what the
    // current case moved. Product 9500 is not deleted, so produto() has to accept an id that is
    // already there.
    conn().execScript(QStringLiteral("delete from pacote; delete from pacote_produtos; delete from materiais_pacotes;"
                                     "delete from movimentoestoque; delete from movimento_estoque_composicao;"));
    produto({.id = 9500, .nome = QStringLiteral("COMBO"), .preco = 30, .pacote = true});
    passo(1, 9500, 1, QStringLiteral("ESCOLHA"), tipo, fpMedia, 0, 3);
    opcao(1, A, QStringLiteral("ALFA"), 10, 1, 1);
    opcao(1, B, QStringLiteral("BETA"), 12, 1, 2);
    opcao(1, C, QStringLiteral("GAMA"), 14, 1, 1);
    opcao(1, D, QStringLiteral("DELTA"), 5, 3, 1);
    // Every option starts at 10 units, each in the sector its opcao() call named. An exit booked
    // against the wrong sector would show up in noSetor() even when the total exit is right.
    for (int p : {A, C, D}) estoque(p, 1, 10);
    estoque(B, 2, 10);
  }
  // Balance of the option in its own sector, repeating the split made in montar(): 2 for B, 1 for
  // the rest. Both places must change together.
  double noSetor(int p) { return setor(p, p == B ? 2 : 1); }
};

// The actions of one path, the same on either dialog.
struct Dialogo {
  // Takes the product id of the option, not its position among the cards.
  std::function<void(int)> escolher;
  std::function<void(int)> excluir;  // the row of the product
  std::function<void()> confirmar;
  std::function<void()> cancelar;
};

// The actions keep a reference to the dialog, so they may be used only while it is open. The
// number of packages is typed right before confirming, after the picks and deletions, so the
// expected exits of the two-package cases depend on the dialog applying a quantity that arrives
// last.
Dialogo doCompositor(TfrmFracionadoTouch& f, double quantidade) {
  return {[&f](int p) { f.BotaoClick(p); },
          [&f](int p) {
            // The delete button takes no argument and works on the dataset's current row, so the
            // row has to be located first. A failed ASSERT leaves only this lambda: the deletion
            // is skipped, and the rest of the path still runs.
            ASSERT_TRUE(f.cdsItens->Locate(QStringLiteral("id_material"), p));
            f.btExcluirClick();
          },
          [&f, quantidade] {
            f.edtQuantidade->setText(QString::number(quantidade));
            f.btConfirmarClick();
          },
          [&f] { f.btCancelarClick(); }};
}

// There is no quantity here: the wizard composes one package, which the test checks later through
// r.quantidade.
Dialogo doAssistente(TfrmPacoteNovo& f) {
  return {[&f](int p) { f.btonclick(p); },
          [&f](int p) {
            // Unlike the composer, the wizard deletes by row number, so the product is located
            // only to read its nro_item.
            ASSERT_TRUE(f.cdsItens->Locate(QStringLiteral("id_material"), p));
            f.imgDeleteonclick(f.cdsItens->FieldByName(QStringLiteral("nro_item")).AsInteger());
          },
          [&f] { f.btConfirmaClick(); },
          [&f] { f.btCancelaClick(); }};
}

// Each case plays one dialog and compares the stock with its map. An accepted composition then
// goes on to the pending items, which must record the parts without moving stock again and finally
// undo the dialog's exits.
TEST_F(PacoteEstoqueTest, NetStockAfterEveryPathOfBothDialogsAndTheCallersGiveBack) {
  struct Caso {
    const char* nome;
    bool assistente;
    int tipo;
    double quantidade;  // packages (the composer's field)
    const char* passos; // "A B -B ok" / "... x" (x: cancel); D asks 2 units
    // Left empty for a cancelled path, which is also how the test knows that ComporPacote must
    // return false. An option that is not listed must end at zero.
    QMap<int, double> saida;  // net exit of each option after the dialog
  };
  const double t = 1.0 / 3;
  // In a fraction step the remaining picks share one unit per package: three picks of two packages
  // leave 2/3 each, and B alone, after A is deleted, leaves 1 x 2 = 2. In a whole step each pick
  // keeps its own units, so D at 2 units in two packages leaves 4 and A leaves 2.
  const Caso casos[] = {
      {"composer, fraction: three picks and cancel", false, tpFracionado, 1, "A B C x", {}},
      {"composer, fraction: a deletion, one package", false, tpFracionado, 1, "A B C -C ok", {{A, 0.5}, {B, 0.5}}},
      {"composer, fraction: two packages", false, tpFracionado, 2, "A B C ok", {{A, 2 * t}, {B, 2 * t}, {C, 2 * t}}},
      {"composer, fraction: delete the first, two packages", false, tpFracionado, 2, "A B -A ok", {{B, 2}}},
      {"composer, whole: two packages", false, tpInteiro, 2, "A D ok", {{A, 2}, {D, 4}}},
      {"composer, whole: a deletion, one package", false, tpInteiro, 1, "A D -A ok", {{D, 2}}},
      {"composer, whole: cancel after two packages were typed", false, tpInteiro, 2, "A D x", {}},
      {"wizard, fraction: three picks", true, tpFracionado, 1, "A B C ok", {{A, t}, {B, t}, {C, t}}},
      {"wizard, fraction: a deletion", true, tpFracionado, 1, "A B C -B ok", {{A, 0.5}, {C, 0.5}}},
      {"wizard, fraction: cancel", true, tpFracionado, 1, "A B x", {}},
      {"wizard, whole", true, tpInteiro, 1, "D A ok", {{A, 1}, {D, 2}}},
  };
  // A letter missing from this map would silently become product 0, so a new option has to be
  // added here as well as in montar().
  const QMap<QString, int> nomes{{"A", A}, {"B", B}, {"C", C}, {"D", D}};
  kvtest::DialogosSim sim;  // "Deseja excluir " answered Yes
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    montar(c.tipo);
    // The setting is written to agree with the flag passed to ComporPacote, so both name the same
    // dialog.
    GravarGeralBoolean(QStringLiteral("MODO_PACOTE_NOVO"), c.assistente);
    // Quantities are answered with 2 here and in the TfrmQuantidadePacote branch of the script;
    // D's 2 units per package come from this.
    responderQuantidades({2, 2, 2});
    // Plays the words of the path in order. The two closing words and the minus sign are tested
    // first, because whatever is left is taken as an option to pick.
    auto acoes = [&](Dialogo d) {
      for (const QString& p : QString::fromLatin1(c.passos).split(u' ')) {
        if (p == QLatin1String("ok")) d.confirmar();
        else if (p == QLatin1String("x")) d.cancelar();
        else if (p.startsWith(u'-')) d.excluir(nomes.value(p.mid(1)));
        else d.escolher(nomes.value(p));
      }
      // The value is 1 after a cancel too, so the false expected from ComporPacote has to come
      // from elsewhere.
      return 1;
    };
    // The dialog as the order screens open it: by class name, through the seam.
    kvtest::ModalScript roteiro([&](QDialog& d) -> int {
      // A quantity dialog opened by a pick enters this handler again while acoes is still playing
      // the outer dialog, so it needs an answer of its own.
      if (auto* q = dynamic_cast<TfrmQuantidadePacote*>(&d)) {
        q->Quantidade = 2;
        return 1;
      }
      if (auto* w = dynamic_cast<TfrmPacoteNovo*>(&d)) return acoes(doAssistente(*w));
      if (auto* f = dynamic_cast<TfrmFracionadoTouch*>(&d)) return acoes(doCompositor(*f, c.quantidade));
      // A dialog nobody expected fails the case under its class name instead of being left without
      // an answer.
      ADD_FAILURE() << d.metaObject()->className();
      return 0;
    });
    ComposicaoEscolhida r;
    const bool escolheu = ComporPacote(nullptr, c.assistente, 9500, false, r);
    EXPECT_EQ(escolheu, !c.saida.isEmpty());
    // All four options are checked, not just the picked ones: value() gives 0 for those not in the
    // map, which catches a deleted or cancelled pick that kept its exit. For "A B -A ok" with two
    // packages, B must read 10 - 2 = 8 in sector 2 and A must be back at 10.
    for (int p : {A, B, C, D}) {
      EXPECT_NEAR(saida(p), c.saida.value(p), 1e-9) << p;
      EXPECT_NEAR(noSetor(p), 10 - c.saida.value(p), 1e-9) << p;
    }
    // A cancelled dialog leaves no parts to sell.
    if (!escolheu) continue;
    EXPECT_DOUBLE_EQ(r.quantidade, c.assistente ? 1 : c.quantidade);
    // The caller sells each part at row quantity x packages: nothing more leaves.
    TItensPendentes itens(700);
    // The stock already left while the dialog was open. Adding the parts must not write another
    // movement, or each unit would leave twice.
    const int movimentosAntes = movimentos();
    for (const PartePendente& p : r.partes) {
      // quantidade is per package and qtdeRetirada is the whole exit: with two packages and D at 2
      // units, 2 x 2 = 4.
      EXPECT_NEAR(p.qtdeRetirada, p.quantidade * r.quantidade, 1e-9) << p.idMaterial;
      itens.AdicionarParte(p, r.quantidade, 9500, QStringLiteral("COMBO"), 0);
    }
    EXPECT_EQ(movimentos(), movimentosAntes);
    db::MemTable& t2 = *itens.cdsItens;
    // The pending row holds the total for all packages, so it is compared with the exit itself,
    // without multiplying again.
    for (t2.First(); !t2.Eof(); t2.Next())
      EXPECT_NEAR(t2.FieldByName(QStringLiteral("qtdevenda")).AsFloat(),
                  c.saida.value(t2.FieldByName(QStringLiteral("id_material")).AsInteger()), 1e-9);
    // ... and gives back exactly that.
    itens.VoltarEstoque();
    // Both views must agree after the return: no net exit, and the 10 units back in the sector
    // they came from.
    for (int p : {A, B, C, D}) {
      EXPECT_NEAR(saida(p), 0, 1e-9) << p;
      EXPECT_NEAR(noSetor(p), 10, 1e-9) << p;
    }
  }
}

TEST_F(PacoteEstoqueTest, FractionSharesMoveWithEveryPickAndTheWizardNamesItsSale) {
  montar(tpFracionado);
  // The sale is announced through this global, which has to be set before the wizard is created
  // and shown.
  IdVendaPacote = 700;
  TfrmPacoteNovo f;
  f.ProdutoSelecionado = 9500;
  f.FormShow();
  // Cleared before the first pick, so the movements can name sale 700 only if the wizard took the
  // number by then.
  IdVendaPacote = 0;
  f.btonclick(A);
  f.btonclick(B);
  // Picking B also gives back half of A, whose share falls from 1 to 0.5; the third pick lowers
  // both again to 1/3.
  EXPECT_NEAR(saida(A), 0.5, 1e-9);
  EXPECT_NEAR(saida(B), 0.5, 1e-9);
  f.btonclick(C);
  for (int p : {A, B, C}) EXPECT_NEAR(saida(p), 1.0 / 3, 1e-9);
  // "is distinct from" also counts movements whose sale is null, which a plain <> would pass over.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where id_venda is distinct from 700")), 0);
  // the cards: the total on the button, each row's line at its share
  EXPECT_EQ(f.btConfirma->text(), QStringLiteral("CONFIRMAR   R$ 12,00"));
  ASSERT_EQ(f.Selecionados.size(), 3);
  // The row shows the step's mean price, (10 + 12 + 14) / 3 = 12, not ALFA's own 10, and its third
  // of a unit with three decimals.
  EXPECT_EQ(f.Selecionados[0]->findChild<QLabel*>(QStringLiteral("lblLinha"))->text(),
            QStringLiteral("0,333 X R$ 12,00   ESCOLHA"));
  f.btCancelaClick();
  for (int p : {A, B, C}) EXPECT_NEAR(saida(p), 0, 1e-9);
}

TEST_F(PacoteEstoqueTest, WizardStepsLimitsAndMessages) {
  // COMBO gets the twelve steps below, while VAZIO stays a package without any step for the last
  // part of the test.
  produto({.id = 9500, .nome = QStringLiteral("COMBO"), .pacote = true});
  produto({.id = 9509, .nome = QStringLiteral("VAZIO"), .pacote = true});
  // twelve steps: every one has its panel, and a late minimum can be met
  for (int i = 1; i <= 12; ++i)
    passo(i, 9500, i, QStringLiteral("PASSO %1").arg(i), tpInteiro, i == 1 ? fpMinimo : fpSoma, i == 12 ? 1 : 0,
          i == 2 ? 0 : 2);
  // Prices 10 and 0 share step 1, which charges the minimum. Step 2 has a maximum of 0 and so
  // refuses GAMA, and step 12 is the one step that demands a pick.
  opcao(1, A, QStringLiteral("ALFA"), 10);
  opcao(1, B, QStringLiteral("BETA"), 0);
  opcao(2, C, QStringLiteral("GAMA"), 1);
  opcao(12, C, QStringLiteral("GAMA"), 3);
  TfrmPacoteNovo f;
  f.ProdutoSelecionado = 9500;
  f.FormShow();
  ASSERT_EQ(f.PnlCat.size(), 12);
  // Object names count from 1, while PnlCat and the argument of PnlCat1Click count from 0.
  EXPECT_EQ(f.PnlCat[11]->objectName(), QStringLiteral("PnlCat12"));
  EXPECT_EQ(f.LblCat[0]->text(), QStringLiteral("PASSO 1"));
  EXPECT_EQ(f.FIdPacote, 1);
  ASSERT_NE(f.Cartao(A), nullptr);
  f.btonclick(A);
  f.btonclick(B);  // a free option is the minimum
  db::MemTable& t = *f.cdsItens;
  // The minimum applies to every row of the step, so ALFA drops from 10 to 0 as well.
  for (t.First(); !t.Eof(); t.Next()) EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("valor_unit")).AsFloat(), 0);
  f.imgDeleteonclick(2);  // without the free one: ALFA's own price again
  t.First();
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("valor_unit")).AsFloat(), 10);
  // Index 1 is step 2, the one that allows no pick.
  f.PnlCat1Click(1);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Já foi selecionadas todas as opções deste pacote, verifique..."));
    f.btonclick(C);  // MAX 0
  }
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Existe pacote(s) (PASSO 12) sem seleção de item, verifique..."));
    f.btConfirmaClick();
  }
  // The refused confirmation must leave the wizard open, since the missing pick is made next in
  // the same dialog.
  EXPECT_FALSE(f.Fechado());
  f.PnlCat1Click(11);
  f.btonclick(C);
  f.btConfirmaClick();
  EXPECT_TRUE(f.SelecionouFracionados);
  EXPECT_DOUBLE_EQ(f.Quantidade, 1);
  // ALFA and GAMA remain: BETA was deleted, and the pick in step 2 was refused.
  EXPECT_EQ(f.cdsItens->RecordCount(), 2);

  TfrmPacoteNovo v;
  v.ProdutoSelecionado = 9509;
  v.FormShow();
  EXPECT_TRUE(v.PnlCat.isEmpty());
  EXPECT_TRUE(v.Cartoes.isEmpty());
  {
    ScriptedDialogs d;
    // With no steps there is no name to list, so the parentheses are empty, and the package still
    // cannot be confirmed.
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Existe pacote(s) () sem seleção de item, verifique..."));
    v.btConfirmaClick();
  }
  int esc = Qt::Key_Escape;
  v.FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(v.Fechado());
  EXPECT_FALSE(v.SelecionouFracionados);
}

// The table order entry with the real dialogs: a package of two, a kit and
// optional products become pending items; leaving gives the stock back.
class ComposicaoMesaTest : public kvtest::MontarItensFixture {};

// Scripts are kept by dialog class name and must be registered before the click that opens the
// dialog. The three products are added to the same order, so the final list also checks their
// sequence.
TEST_F(ComposicaoMesaTest, TheOrderEntryTurnsEachDialogsResultIntoItems) {
  produto({.id = 9500, .nome = QStringLiteral("COMBO"), .preco = 30, .pacote = true});
  produto({.id = 9501, .nome = QStringLiteral("BATATA"), .preco = 9, .setor = 2});
  produto({.id = 9502, .nome = QStringLiteral("SUCO"), .preco = 7});
  produto({.id = 9520, .nome = QStringLiteral("KIT FESTA"), .preco = 50, .kit = true, .idKit = 4});
  produto({.id = 9530, .nome = QStringLiteral("HAMBURGUER"), .preco = 20});
  produto({.id = 9531, .nome = QStringLiteral("BACON"), .preco = 3.5});
  // The step's own prices, 8 and 6, differ from the products' 9 and 7, so the rows show which of
  // them was charged.
  conn().execScript(QStringLiteral(
      "delete from pacote; delete from pacote_produtos; delete from materiais_pacotes; delete from kit_funcoes;"
      "delete from kit_produtos; delete from materiais_opcional;"
      "insert into pacote (id, descricao, tipo, funcao, min, max) values (1, 'MEIA PORCAO', 1, 3, 2, 2);"
      "insert into materiais_pacotes (id_pacote, id_produto, ordem) values (1, 9500, 1);"
      "insert into pacote_produtos (id_pacote, id_produto, preco, max) values (1, 9501, 8, 1), (1, 9502, 6, 1);"
      "insert into kit_funcoes (id, id_kit, descricao, qtde_opcoes, max) values (40, 4, 'SALGADOS', 1, 50);"
      "insert into kit_produtos (id_funcao, id_produto) values (40, 9502);"
      "insert into materiais_opcional (id_material, id_opcional) values (9530, 9531);"));
  estoque(9501, 2, 10);
  estoque(9502, 1, 10);
  auto f = abrir();
  // The key is the class name of the dialog, and the static_cast relies on that match.
  aoExibir[QStringLiteral("TfrmFracionadoTouch")] = [](QDialog& d) {
    auto& c = static_cast<TfrmFracionadoTouch&>(d);
    c.BotaoClick(9501);
    c.BotaoClick(9502);
    c.edtQuantidade->setText(QStringLiteral("2"));
    c.btConfirmarClick();
    return 1;
  };
  clicar(*f, 9500);
  aoExibir[QStringLiteral("TfrmMontaKIT")] = [](QDialog& d) {
    auto& k = static_cast<TfrmMontaKIT&>(d);
    k.BotaoClick(9502);
    k.btConfirmarClick();
    return 1;
  };
  // Registered before the kit is clicked because it sets the part's quantity: the 20 comes back in
  // the SUCO row below.
  aoExibir[QStringLiteral("TfrmQuantidadeAlterar")] = [](QDialog& d) {
    auto& q = static_cast<TfrmQuantidadeAlterar&>(d);
    q.Propor(20);
    q.btConfirmaClick();
    return 1;
  };
  clicar(*f, 9520);
  aoExibir[QStringLiteral("TfrmListaOpcionais")] = [](QDialog& d) {
    auto& o = static_cast<TfrmListaOpcionais&>(d);
    // Two units of BACON at 3.5 add 7 to the HAMBURGUER's 20, which gives the price of 27; the 3
    // typed afterwards is the quantity of the product itself.
    o.btMaisClick();
    o.btMaisClick();
    o.edtQtde->setText(QStringLiteral("3"));
    o.btConfirmaClick();
    return 1;
  };
  clicar(*f, 9530);
  EXPECT_TRUE(abertos.contains(QStringLiteral("TfrmFracionadoTouch"))) << abertos.join(u',').toStdString();
  db::MemTable& t = *f->itens->cdsItens;
  QStringList linhas;
  for (t.First(); !t.Eof(); t.Next())
    linhas << QStringLiteral("%1 %2 %3 %4")
                  .arg(t.FieldByName(QStringLiteral("id_material")).AsInteger())
                  .arg(t.FieldByName(QStringLiteral("qtdevenda")).AsFloat())
                  .arg(t.FieldByName(QStringLiteral("vlrvenda")).AsFloat())
                  .arg(t.FieldByName(QStringLiteral("produto_referencia")).AsInteger());
  // The last figure is 0 for a product sold on its own and the parent's id for a part. Each half
  // of the package counts 0.5 x 2 = 1, and the kit's part costs 0 because the kit carries the
  // price.
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("9500 2 30 0"), QStringLiteral("9501 1 8 9500"),
                                 QStringLiteral("9502 1 6 9500"), QStringLiteral("9520 1 50 0"),
                                 QStringLiteral("9502 20 0 9520"), QStringLiteral("9530 3 27 0")}));
  // the package's parts took their share of two packages, the kit none
  EXPECT_DOUBLE_EQ(quantidadeSetor(9501, 2), 9);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9502, 1), 9);
  // Only what left may return: giving back the kit's 20 SUCO as well would bring sector 1 to 30
  // instead of 10.
  f->itens->VoltarEstoque();
  EXPECT_DOUBLE_EQ(quantidadeSetor(9501, 2), 10);
  EXPECT_DOUBLE_EQ(quantidadeSetor(9502, 1), 10);
}

}  // namespace
