// A new restaurant's first day, through the forms' own handlers on a new
// database: sign in, open the cash session with an amount, register a table,
// open it from the map by its number, order, print the bill, close it with
// two payments, take a withdrawal and close the cash session.
#include <gtest/gtest.h>

#include <QApplication>
#include "platform/ui/CampoValor.h"
#include <QLineEdit>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "admin/forms/TfrmCadastrarMesa.h"
#include "admin/sessao_apoio.h"
#include "app/Instalacao.h"
#include "app/RegistroFormularios.h"
#include "app/Sessao.h"
#include "app/Tfrmmenu.h"
#include "finance/forms/TfrmCaixaAberturaFechamento.h"
#include "finance/forms/TfrmCaixaLancaMovimento.h"
#include "printing/impressoras_teste.h"
#include "sales/closing/TfrmControleMesaFechamento.h"
#include "sales/tables/TfrmMesa.h"
#include "sales/tables/TfrmMontarItensMesa.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"

namespace {

class EstradaRestaurante : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // Menu actions and hooks live outside the database, so the base fixture's reset of the data
    // does not cover them. They are cleared before and after the test.
    setAcoesMenuSessao({});
    frmmenu().restaurarGanchos();
    RegistrarFormulariosKestrova();
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
    // What the schema upgrade sets on the terminals it runs on.
    GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);
    // The price of 25 drives the later numbers: two units make the 50 that the payments of 30 and
    // 20 cover.
    conn().exec(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_008, cat_001, sit_001)"
                               " values (500, 1, 'X-BURGUER', 25, 1, 4)"));
  }
  void TearDown() override {
    setAcoesMenuSessao({});
    frmmenu().restaurarGanchos();
    DbTest::TearDown();
  }
  // Flattens a result into one string for comparison, with columns joined by a bar and rows by a
  // line break: the two payments become "1|30", a line break and "4|20". No rows give an empty
  // string.
  QString linha(const QString& sql) {
    auto r = conn().exec(sql);
    QStringList linhas;
    for (int i = 0; i < r->rows(); ++i) {
      QStringList partes;
      for (int c = 0; c < r->columns(); ++c) partes << r->value(i, c).toString();
      linhas << partes.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
  }
  // As a fixture member it is constructed before SetUp runs and destroyed after TearDown, so it is
  // in place for the whole test.
  imptest::Impressoras impressoras;
};

TEST_F(EstradaRestaurante, SignInCashTableOrderBillCloseWithdrawAndCloseTheCash) {
  Tfrmmenu janela;
  InstalarKestrova(&janela);
  ScriptedDialogs dialogos;
  // Any dialog is accepted from here on, so an error box would not fail the test by itself; the
  // loop at the end looks for one.
  dialogos.allowAll();

  // The administrator of a new database signs in.
  {
    sessaotest::RoteiroIdentificacao roteiro({{1, QStringLiteral("548316")}});
    // Everything that follows needs a signed-in user, so a failure stops the test here.
    ASSERT_TRUE(Logar());
  }
  ASSERT_EQ(Projeto.iUsuario, 1);

  // "Financeiro > Caixa > Abrir" with 100,00 in cash.
  {
    // The script must exist before the click, since the form is shown and answered inside
    // btAbrirCaixaClick.
    auto abertura = kvtest::ModalScript::of<TfrmCaixaAberturaFechamento>([](TfrmCaixaAberturaFechamento& f) {
      f.edValorDinheiro->setValue(100);
      f.btConfirmarClick();
      return f.Tag;
    });
    btAbrirCaixaClick();
  }
  ASSERT_GT(Projeto.iIDCaixa, 0);
  // The number is copied now because closing the session sets Projeto.iIDCaixa back to 0, and the
  // later queries still need it.
  const QString caixa = QString::number(Projeto.iIDCaixa);
  EXPECT_EQ(linha(QStringLiteral("select valor_inicial, id_situacao from caixa where id_caixa = ") + caixa), QStringLiteral("100|4"));

  // "Cadastros > Sistema > Mesas": the first table.
  {
    // This form is driven directly, without a modal script. Nothing is typed between showing and
    // saving, so the number 1 comes from the form itself.
    TfrmCadastrarMesa cadastro(nullptr);
    cadastro.FormShow();
    cadastro.btSalvarClick();
  }
  EXPECT_EQ(linha(QStringLiteral("select mes_001, mes_003, sit_001 from mesa")), QStringLiteral("1|1|4"));

  // The map by its number, the order, the bill and the closing with two payments.
  int pedidos = 0, fechamentos = 0;
  // The three scripts are registered from the innermost form outwards and run nested: the map
  // opens the table's items, whose pay button opens this closing form. All must be in place before
  // btMesaClick.
  auto fechamento = kvtest::ModalScript::of<TfrmControleMesaFechamento>([&](TfrmControleMesaFechamento& f) {
    ++fechamentos;
    f.edValorPagamento->setText(QStringLiteral("30,00"));
    // The argument is the payment form's id, which comes back as id_formapgto 1 and 4 in
    // caixaitem.
    f.lista.btonclick(1);  // DINHEIRO
    f.edValorPagamento->setText(QStringLiteral("20,00"));
    f.lista.btonclick(4);  // PIX
    f.btConfirmaClick();
    return f.Tag;
  });
  auto detalhe = kvtest::ModalScript::of<TfrmMontarItensMesa>([&](TfrmMontarItensMesa& f) {
    ++pedidos;
    f.ListarProdutosBusca(QStringLiteral("X-BURGUER"));
    // EXPECT is needed here: a fatal ASSERT returns without a value, which does not compile in a
    // lambda that returns one.
    EXPECT_TRUE(f.qrBuscaItem->Locate(QStringLiteral("id_material"), 500));
    f.grdProdutosClick();
    f.edQuantidade->setText(QStringLiteral("2"));
    int enter = Qt::Key_Return;
    f.edQuantidadeKeyDown(enter);
    f.btConfirmarClick();
    // The order is confirmed before the bill and the payment, which both work on the items it
    // adds.
    f.btContaClick();
    f.btPagarClick();
    return 1;
  });
  auto mapa = kvtest::ModalScript::of<TfrmMesa>([&](TfrmMesa& f) {
    // Typing the number of a free table raises this question, and answering yes leads on to the
    // item form.
    dialogos.expectQuestion().containing(QStringLiteral("gostaria de abri-la?")).answer(ui::Yes);
    f.edMesa->setText(QStringLiteral("1"));
    f.edMesaKeyEnter();
    return 0;
  });
  janela.btMesaClick();
  // The counters show that each form opened exactly once; a form that was not shown would skip the
  // checks inside its script without a sound.
  EXPECT_EQ(pedidos, 1);
  EXPECT_EQ(fechamentos, 1);
  const QString venda = linha(QStringLiteral("select max(ven_001) from venda"));
  EXPECT_EQ(linha(QStringLiteral("select sit_001, ven_024, ven_025 from venda where ven_001 = ") + venda), QStringLiteral("1|M|1"));
  EXPECT_EQ(linha(QStringLiteral("select mat_001, ite_002, ite_005 from vendaitem where ven_001 = ") + venda), QStringLiteral("500|2|50"));
  // Paying must release the table, so the null link is read as 0.
  EXPECT_EQ(linha(QStringLiteral("select coalesce(id_venda, 0) from mesa where mes_001 = 1")), QStringLiteral("0"));
  EXPECT_EQ(linha(QStringLiteral("select id_formapgto, valor from caixaitem where id_venda = ") + venda +
                  QStringLiteral(" order by id_formapgto")),
            QStringLiteral("1|30\n4|20"));
  EXPECT_FALSE(impressoras.textos(QStringLiteral("CAIXA")).isEmpty()) << "the bill";

  // "Financeiro > Caixa > Sangria / Suprimento": 10,00 out.
  {
    auto sangria = kvtest::ModalScript::of<TfrmCaixaLancaMovimento>([](TfrmCaixaLancaMovimento& f) {
      f.edValor->setValue(10);
      f.edObservacao->setText(QStringLiteral("TROCO DO MOTOBOY"));
      f.btConfirmarClick();
      return f.Tag;
    });
    btSangriaClick();
  }
  // The withdrawal is told from the sale's receipts by its classification 'R', and its amount is
  // positive with type 'S'.
  EXPECT_EQ(linha(QStringLiteral("select tipo_movimento, valor from caixaitem where id_caixa = ") + caixa +
                  QStringLiteral(" and classificacao = 'R'")),
            QStringLiteral("S|10"));

  // "Financeiro > Caixa > Fechar".
  {
    auto fechar = kvtest::ModalScript::of<TfrmCaixaAberturaFechamento>([](TfrmCaixaAberturaFechamento& f) {
      f.btConfirmarClick();
      return f.Tag;
    });
    btFecharCaixaClick();
  }
  // The session goes from situation 4 at opening to 1 at closing.
  EXPECT_EQ(linha(QStringLiteral("select id_situacao from caixa where id_caixa = ") + caixa), QStringLiteral("1"));
  EXPECT_EQ(Projeto.iIDCaixa, 0);
  // Nothing on the road failed on screen.
  for (const auto& d : dialogos.shown()) {
    EXPECT_FALSE(d.text.contains(QStringLiteral("Erro"), Qt::CaseInsensitive)) << d.text.toStdString();
    EXPECT_FALSE(d.text.contains(QStringLiteral("não disponível"))) << d.text.toStdString();
  }
}

}  // namespace
