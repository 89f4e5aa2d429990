// The kit composer (groups within their option count and total quantity, the
// quantity dialog's proposal, changes and deletions, an untouched group
// refused, no stock moved) and the optional products picker (quantities,
// multiplier, both totals rounded per row, the searches without accents, a
// reload, the refused multiplier and Esc) against the real server.
#include <gtest/gtest.h>

#include "pacote_apoio.h"
#include "sales/entry/TfrmListaOpcionais.h"
#include "sales/entry/TfrmMontaKIT.h"
#include "support/ScriptedDialogs.h"

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// Sets up kits straight in the database and answers the quantity dialog the composer opens when a
// product is tapped.
class KitTest : public kvtest::PacoteFixture {
 public:
  // A group has two separate limits: opcoes is how many products may be picked from it, and max is
  // the total quantity they share. The same product may be listed in several groups.
  void grupo(int id, int kit, const QString& descricao, double opcoes, int max, const QVector<int>& produtos) {
    ExecutarSQLParametros(QStringLiteral("insert into kit_funcoes (id, id_kit, descricao, qtde_opcoes, max)"
                                         " values (:ID, :KIT, :DES, :OPC, :MAX)"),
                          ArrayDeVariant(id, kit, descricao, opcoes, max));
    for (int p : produtos)
      ExecutarSQLParametros(QStringLiteral("insert into kit_produtos (id_funcao, id_produto) values (:F, :P)"),
                            ArrayDeVariant(id, p));
  }
  // The quantity dialog: what it proposed and its maximum, answered in turn
  // (a negative answer: not confirmed).
  void responder(QVector<double> respostas) {
    propostas.clear();
    modal.reset();  // before the next script takes the previous one's place
    modal = kvtest::ModalScript::of<TfrmQuantidadeAlterar>([this, respostas, i = 0](TfrmQuantidadeAlterar& f) mutable {
      // Recorded before answering, since Propor changes the text the dialog came up with.
      propostas << std::make_pair(f.edtQtde->text(), f.QtdeMaxima);
      const double r = i < respostas.size() ? respostas[i++] : -1;
      if (r < 0) {
        f.btCancelaClick();
        return 0;
      }
      f.Propor(r);
      f.btConfirmaClick();
      return 1;
    });
  }
  QVector<std::pair<QString, double>> propostas;
  // PkKit must be set before FormShow, which loads the groups of that kit. The handler is called
  // directly because the form is not really shown.
  std::unique_ptr<TfrmMontaKIT> abrir(int kit = 1) {
    auto f = std::make_unique<TfrmMontaKIT>();
    f->PkKit = kit;
    f->FormShow();
    return f;
  }
};

// Works through one kit of two groups. BEBIDAS allows 2 products and 3 units, LANCHES 1 and 1, and
// product 9411 is in both.
TEST_F(KitTest, AGroupsQuantityAndOptionCount) {
  for (int p : {9411, 9412, 9413, 9421}) produto(p, QStringLiteral("P%1").arg(p), 5);
  grupo(1, 1, QStringLiteral("BEBIDAS"), 2, 3, {9411, 9412, 9413});
  grupo(2, 1, QStringLiteral("LANCHES"), 1, 1, {9421, 9411});
  auto f = abrir();
  EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("BEBIDAS"));
  EXPECT_DOUBLE_EQ(f->QuantidadeTotalKit, 3);
  EXPECT_EQ(f->Botoes.size(), 3);
  EXPECT_EQ(f->Botao(9411)->text(), QStringLiteral("P9411"));
  responder({2, 1});
  f->BotaoClick(9411);
  f->BotaoClick(9412);
  ASSERT_EQ(propostas.size(), 2);
  // The dialog proposes what the group has left, which is also its maximum: 3 at first, then 1
  // after 2 were taken.
  EXPECT_EQ(propostas[0], std::make_pair(QStringLiteral("3,000"), 3.0));
  EXPECT_EQ(propostas[1], std::make_pair(QStringLiteral("1,000"), 1.0));
  EXPECT_DOUBLE_EQ(f->QuantidadeTotalKit, 0);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Inserido todos os itens disponíveis, verifique a quantidade já informada."));
    // Both limits are reached here, and the message about the quantity is the one that appears.
    f->BotaoClick(9413);
  }
  // a change of the first row: 2 -> 1 frees one unit, the third product then
  // hits the option count and the composer moves on
  f->cdsItens->First();
  responder({1});
  f->btQuantidadeClick();
  // For a change, the maximum is the rest of the group plus the row's own quantity: 0 + 2 = 2.
  // Leaving out the row's own share would make it impossible to keep the old value.
  EXPECT_EQ(propostas[0], std::make_pair(QStringLiteral("2,000"), 2.0));
  EXPECT_DOUBLE_EQ(f->QuantidadeTotalKit, 1);
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Já foi selecionadas todas as opções desta operação, verifique..."));
    f->BotaoClick(9413);
  }
  EXPECT_EQ(f->FIdFuncao, 2);
  // the same product again in another group
  responder({1});
  f->BotaoClick(9411);
  // The second 9411 gets its own row because it belongs to the other group; it is not merged with
  // the first.
  EXPECT_EQ(f->cdsItens->RecordCount(), 3);
  // a deletion (of the row on the cursor: the last) frees its quantity
  f->cdsItens->Last();
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja excluir ")).answer(ui::Yes);
    f->btExcluirClick();
  }
  EXPECT_EQ(f->cdsItens->RecordCount(), 2);
  // The deleted row held the single unit of LANCHES, so that group has 1 free again.
  EXPECT_DOUBLE_EQ(f->QuantidadeTotalKit, 1);
  {
    ScriptedDialogs d;
    // LANCHES is now without a row, and the message names it. The form has to stay open so that
    // the choice can be completed.
    d.expectMessage(kAtencao, QStringLiteral("Existe pacote(s) (LANCHES) sem seleção de item, verifique..."));
    f->btConfirmarClick();
  }
  EXPECT_FALSE(f->Fechado());
  responder({1});
  f->BotaoClick(9421);
  // BEBIDAS holds 2 of its 3 units and the kit is still accepted: a group needs a row, not its
  // full quantity.
  f->btConfirmarClick();
  EXPECT_TRUE(f->SelecionouFracionados);
  db::MemTable& t = *f->cdsItens;
  double total = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    // Parts of a kit carry no price of their own, and the quantities left are 1 + 1 + 1 = 3.
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("valor_unit")).AsFloat(), 0);
    total += t.FieldByName(QStringLiteral("quantidade")).AsFloat();
  }
  EXPECT_DOUBLE_EQ(total, 3);
  t.First();
  EXPECT_EQ(t.FieldByName(QStringLiteral("NomeFuncao")).AsString(), QStringLiteral("BEBIDAS"));
  EXPECT_EQ(movimentos(), 0);  // a kit takes no stock
}

TEST_F(KitTest, TheDialogNotConfirmedAddsNothingAndCancelLeaves) {
  produto(9411, QStringLiteral("SUCO"), 5);
  grupo(1, 1, QStringLiteral("BEBIDAS"), 1, 3, {9411});
  auto f = abrir();
  // With a single group there is nothing to advance to. isVisibleTo is used because isVisible
  // would be false for any child of a form that is not shown.
  EXPECT_FALSE(f->btAvancar->isVisibleTo(f.get()));
  responder({-1});
  f->BotaoClick(9411);
  EXPECT_EQ(f->cdsItens->RecordCount(), 0);
  int esc = Qt::Key_Escape;
  f->FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(f->Fechado());
  // This flag is how the opener tells a confirmed kit from one that was left with Esc.
  EXPECT_FALSE(f->SelecionouFracionados);
}

class OpcionaisTest : public kvtest::PacoteFixture {
 public:
  // An optional is an ordinary product plus a link row to the main product. The qualified call
  // reaches the version of produto that also takes a category and a code.
  void opcional(int produto, int id, const QString& nome, double preco, int categoria = 0, const QString& codigo = {}) {
    VendaMesaFixture::produto({.id = id, .nome = nome, .preco = preco, .categoria = categoria, .codigo = codigo});
    ExecutarSQLParametros(QStringLiteral("insert into materiais_opcional (id_material, id_opcional) values (:M, :O)"),
                          ArrayDeVariant(produto, id));
  }
  std::unique_ptr<TfrmListaOpcionais> abrir() {
    auto f = std::make_unique<TfrmListaOpcionais>();
    f->IdProduto = 9430;
    f->FormShow();
    return f;
  }
  // Adds n taps of plus to the quantity the row already has. A failed ASSERT leaves this helper
  // only, and the test that called it goes on.
  static void qtde(TfrmListaOpcionais& f, int id, int n) {
    ASSERT_TRUE(f.CdsDados->Locate(QStringLiteral("mat_001"), id));
    for (int i = 0; i < n; ++i) f.btMaisClick();
  }
  // Keeps the order of the list, so comparisons check the sorting too. The cursor ends past the
  // last row, and a test must locate a row before using it.
  static QVector<int> ids(TfrmListaOpcionais& f) {
    QVector<int> r;
    for (f.CdsDados->First(); !f.CdsDados->Eof(); f.CdsDados->Next())
      r << f.CdsDados->FieldByName(QStringLiteral("mat_001")).AsInteger();
    return r;
  }
  void SetUp() override {
    PacoteFixture::SetUp();
    produto(9430, QStringLiteral("HAMBURGUER"), 20);
    categoria(7, QStringLiteral("MOLHOS DA CASA"));
    categoria(8, QStringLiteral("AÇAÍ E CREMES"));
    opcional(9430, 9431, QStringLiteral("BACON"), 3.5, 7, QStringLiteral("bc1"));
    opcional(9430, 9432, QStringLiteral("CHEDDAR"), 3.5, 7);
    opcional(9430, 9433, QStringLiteral("PURÊ"), 0.125, 8);
    opcional(9430, 9434, QStringLiteral("CREME"), 0.125, 8);
    opcional(9430, 9435, QStringLiteral("GUARDANAPO"), 0);
    // This product is not linked to 9430, so a search must not find it.
    produto(9439, QStringLiteral("OUTRO"), 1);
  }
};

TEST_F(OpcionaisTest, QuantitiesMultiplierAndBothTotals) {
  auto f = abrir();
  // The list is sorted by name: BACON, CHEDDAR, CREME, GUARDANAPO, PURÊ.
  EXPECT_EQ(ids(*f), (QVector<int>{9431, 9432, 9434, 9435, 9433}));
  EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total R$ 0,00"));
  qtde(*f, 9431, 2);
  qtde(*f, 9432, 1);
  f->edtQtde->setText(QStringLiteral("2"));
  // The label includes the multiplier and CalculaTotalItens does not: 2 x 3.5 + 3.5 = 10.5, and
  // twice that is 21.
  EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total R$ 21,00"));
  EXPECT_DOUBLE_EQ(f->CalculaTotalItens(), 10.5);
  // each row rounds to the cent (halves to even) before the sum
  qtde(*f, 9433, 1);
  qtde(*f, 9434, 1);
  qtde(*f, 9435, 3);
  // Both rows at 0.125 round to 0.12, giving 10.5 + 0.24 = 10.74. Rounding halves up would give
  // 10.76, and rounding after the sum would not give 10.74 either.
  EXPECT_DOUBLE_EQ(f->CalculaTotalItens(), 10.74);
  EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total R$ 21,48"));
  // minus, and the keypad keys on the current row
  ASSERT_TRUE(f->CdsDados->Locate(QStringLiteral("mat_001"), 9434));
  f->btMenosClick();
  // The second minus finds the quantity at 0 and must leave it there.
  f->btMenosClick();
  EXPECT_EQ(f->CdsDados->FieldByName(QStringLiteral("qtde")).AsInteger(), 0);
  int mais = Qt::Key_Plus;
  f->FormKeyDown(mais, Qt::KeypadModifier);
  EXPECT_EQ(f->CdsDados->FieldByName(QStringLiteral("qtde")).AsInteger(), 1);
  f->btConfirmaClick();
  EXPECT_TRUE(f->Fechado());
  EXPECT_FALSE(f->DeuEsc);
  EXPECT_EQ(f->property("edtQtde").toString(), QStringLiteral("2"));
}

TEST_F(OpcionaisTest, SearchesByCategoryCodeAndNameWithoutAccents) {
  auto f = abrir();
  struct Busca {
    bool categoria;
    const char* texto;
    QVector<int> esperado;
  };
  // In category mode the text matches the category's id or name, otherwise the product's code,
  // name or id. "%" and "_" find nothing, which shows they are matched as plain characters and not
  // as SQL wildcards.
  const Busca buscas[] = {
      {true, "7", {9431, 9432}},
      {true, "acai", {9434, 9433}},
      {true, "AÇAÍ", {9434, 9433}},
      {true, "%", {}},
      {false, "BC1", {9431}},
      {false, "pure", {9433}},
      {false, "9435", {9435}},
      {false, "9439", {}},  // a product that is not an optional of this one
      {false, "_", {}},
  };
  for (const Busca& b : buscas) {
    SCOPED_TRACE(b.texto);
    // The mode is set before the text, so the search started by the new text runs in the right
    // mode.
    f->ckCategoria->setChecked(b.categoria);
    f->edBusca->setText(QString::fromUtf8(b.texto).toUpper());
    EXPECT_EQ(ids(*f), b.esperado);
  }
  // a reload drops the quantities chosen before it
  f->edBusca->clear();
  qtde(*f, 9431, 2);
  // The two text changes reload the list twice. The quantity of 2 is gone afterwards, and the
  // total has to go back to zero with it.
  f->edBusca->setText(QStringLiteral("B"));
  f->edBusca->clear();
  ASSERT_TRUE(f->CdsDados->Locate(QStringLiteral("mat_001"), 9431));
  EXPECT_EQ(f->CdsDados->FieldByName(QStringLiteral("qtde")).AsInteger(), 0);
  EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total R$ 0,00"));
}

TEST_F(OpcionaisTest, TheMultiplierMustBeAWholeNumberAndEscCancels) {
  auto f = abrir();
  qtde(*f, 9431, 1);
  // An item is chosen, so the multiplier of 0 is the one reason for the refusal.
  f->edtQtde->setText(QStringLiteral("0"));
  {
    ScriptedDialogs d;
    d.expectMessage(kAtencao, QStringLiteral("Quantidade inválida!"));
    f->btConfirmaClick();
  }
  EXPECT_FALSE(f->Fechado());
  int f2 = Qt::Key_F2;
  f->edBusca->setText(QStringLiteral("BACON"));
  // F2 empties the search field and leaves the form open.
  f->FormKeyDown(f2, Qt::NoModifier);
  EXPECT_TRUE(f->edBusca->text().isEmpty());
  int esc = Qt::Key_Escape;
  f->FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(f->Fechado());
  // The multiplier is still 0 at this point, and Esc closes the form without checking it. DeuEsc
  // lets the opener ignore the quantities.
  EXPECT_TRUE(f->DeuEsc);
}

}  // namespace
