// The screens a new restaurant meets first, on a 1366x768 screen, each with
// the text it is read by: the counter closing with its discount and payments,
// the touch counter's category and product buttons, the touch table map's
// actions, the customer record's account buttons, the reports menu, the table
// map's tiles and its empty area. The pictures go to docs/screens/:
//   KV_GUARDAR_TELAS=$PWD/docs/screens KV_CTEST_ARGS="-R TelasTextos" bash scripts/test.sh
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TelaCaixa.h"
#include "VendaMesaFixture.h"

#include "app/Instalacao.h"
#include "app/RegistroFormularios.h"
#include "app/Tfrmmenu.h"
#include "catalog/Clientes.h"
#include "platform/text/Format.h"
#include "sales/closing/TfrmControleBalcaoFechamento.h"
#include "sales/entry/TfrmVendaBalcaoTouch.h"
#include "sales/tables/TfrmMesa.h"
#include "sales/tables/TfrmVendaTouch.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

class TelasTextos : public kvtest::VendaMesaFixture {
 protected:
  void SetUp() override {
    kvtest::TelaDoCaixa();
    kvtest::ensureQApplication();
    VendaMesaFixture::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kvtest::kTelaCaixa)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
    RegistrarFormulariosKestrova();
    conn().execScript(S(
        "update empresas set b_pdv_coletivo = true;"
        "delete from formapgto;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, id_conta, sit_001, invisivel) values"
        "  (1, 1, 'DINHEIRO', 1, false, null, 4, false), (2, 1, 'CARTAO CREDITO', 3, false, null, 4, false),"
        "  (3, 1, 'CARTAO DEBITO', 4, false, null, 4, false);"));
    categoria(1, S("LANCHES E BEBIDAS"));
    categoria(2, S("PORÇÕES E PETISCOS DA CASA"));
    produto({.id = 9301, .nome = S("PÃO DE QUEIJO"), .preco = 6.5, .categoria = 1});
    produto({.id = 9302, .nome = S("SUCO NATURAL DE LARANJA 500ML"), .preco = 9.9, .categoria = 1});
    produto({.id = 9303, .nome = S("X-BURGUER"), .preco = 19.4, .categoria = 1});
    produto({.id = 9304, .nome = S("BATATA FRITA"), .preco = 24, .categoria = 2});
    usuario(10, S("ANA"),
            {S("b_acesso_produtos"), S("b_acesso_caixa"), S("b_acesso_clientes"), S("b_acesso_venda_balcao"),
             S("b_acesso_venda_touch"), S("b_acesso_venda_mesa"), S("b_acesso_venda_comanda"),
             S("b_permite_fechamento_mesa_comanda"), S("b_permite_prefechamento_mesa_comanda"),
             S("b_descontoFechamentoBalcao")});
    entrarComo(10);
    dialogos.allowAll();
  }

  // A counter sale of 25.90: a cheese bread and a burger.
  void vendaBalcao() {
    venda({.id = 700, .mesa = 0, .total = 25.9, .ocupar = false, .tipo = S("B")});
    item({.venda = 700, .item = 1, .produto = 9301, .qtde = 1, .preco = 6.5});
    item({.venda = 700, .item = 2, .produto = 9303, .qtde = 1, .preco = 19.4});
  }

  static QString moeda(double v) { return txt::Format(S("%.2f"), {v}); }

  ScriptedDialogs dialogos;
};

// The counter closing shows the discount given (not the total) and lists the
// payments taken, as the table closing does.
TEST_F(TelasTextos, TheCounterClosingShowsItsDiscountAndItsPayments) {
  vendaBalcao();
  TfrmControleBalcaoFechamento f;
  f.FIdVenda = 700;
  f.show();
  f.aplicaDesconto(2, 0.9);
  f.edtValor->setText(S("10"));
  f.lista.carregaPagamentosBotoes();
  f.lista.btonclick(2);
  f.CalculaValorPago();
  kvtest::GuardarTela(f, S("fechamento-balcao-1366.png"));
  kvtest::ConferirTextosNaTela(f);
  EXPECT_EQ(f.lblValorTotal->text(), moeda(25.9));
  EXPECT_EQ(f.lblValorDesconto->text(), moeda(0.9));
  EXPECT_EQ(f.lblRestante->text(), moeda(15.0));
  auto* pagamentos = f.findChild<QListWidget*>(S("lstPagamentos"));
  ASSERT_NE(pagamentos, nullptr);
  ASSERT_EQ(pagamentos->count(), 1);
  // The method's name says its kind: the kind is not said twice.
  EXPECT_EQ(pagamentos->item(0)->text(), S("CARTAO CREDITO  ") + moeda(10));
  f.hide();
}

// The touch counter: long category and product names on their buttons.
TEST_F(TelasTextos, TheTouchCounterButtonsShowTheirWholeNames) {
  TfrmVendaBalcaoTouch f;
  f.show();
  f.CarregarProdutosCategoria(1);
  kvtest::ConferirBotoesNaTela(f, {S("LANCHES E BEBIDAS"), S("PORÇÕES E PETISCOS DA CASA"), S("PÃO DE QUEIJO"),
                                   S("SUCO NATURAL DE LARANJA 500ML")});
  kvtest::GuardarTela(f, S("venda-balcao-touch-1366.png"));
  kvtest::ConferirTextosNaTela(f);
  f.hide();
}

// The touch table map's actions, "Pagamento parcial [F10]" among them.
TEST_F(TelasTextos, TheTouchTableMapShowsItsActions) {
  for (int m = 1; m <= 12; ++m) mesa({.id = m});
  vendaBalcao();
  conn().exec(S("update venda set ven_024 = 'M', ven_025 = 3 where ven_001 = 700; "
                "update mesa set id_venda = 700 where mes_001 = 3"));
  TfrmVendaTouch f;
  f.show();
  kvtest::ConferirBotoesNaTela(f, {S("Pagamento parcial [F10]")});
  kvtest::GuardarTela(f, S("venda-touch-1366.png"));
  kvtest::ConferirTextosNaTela(f);
  f.hide();
}

// The customer record: "Lancar Crédito" and "Lancar Débito".
TEST_F(TelasTextos, TheCustomerRecordShowsItsAccountButtons) {
  auto f = CriarFormulario(S("TfrmDetalheCliente"), nullptr, {0});
  f->show();
  kvtest::ConferirBotoesNaTela(*f, {S("Lancar Crédito"), S("Lancar Débito")});
  kvtest::GuardarTela(*f, S("cadastro-cliente-1366.png"));
  kvtest::ConferirTextosNaTela(*f);
  f->hide();
}

// The reports menu's financial entries, "Detalhamento Recebimentos à Prazo" among them.
TEST_F(TelasTextos, TheFinancialReportsMenuShowsEveryEntry) {
  Tfrmmenu janela;
  InstalarKestrova(&janela);
  janela.showMaximized();
  janela.resize(kvtest::kTelaCaixa);
  auto* painel = janela.findChild<QFrame*>(S("SubMFinanceiro"));
  ASSERT_NE(painel, nullptr);
  painel->show();
  painel->raise();
  QStringList textos;
  for (auto* b : painel->findChildren<QToolButton*>()) textos << b->text();
  EXPECT_TRUE(textos.contains(S("Detalhamento Recebimentos à Prazo"))) << textos.join(S(" | ")).toStdString();
  kvtest::GuardarTela(*painel, S("menu-relatorios-financeiro-1366.png"));
  kvtest::ConferirTextosNaTela(*painel);
  janela.hide();
}

// Tiles of tables with large numbers and their amounts.
TEST_F(TelasTextos, TheTableTilesShowNumberAndAmountApart) {
  GravarGeralBoolean(S("MESAS_LIVRES"), true);
  for (int m = 1; m <= 200; ++m) mesa({.id = m, .numero = 1000 + m});
  venda({.id = 700, .mesa = 3, .total = 1284.5});
  item({.venda = 700, .item = 1, .produto = 9303, .qtde = 1, .preco = 1284.5});
  TfrmMesa mapa(nullptr);
  mapa.show();
  kvtest::GuardarTela(mapa, S("mapa-mesas-numeros-1366.png"));
  kvtest::ConferirTextosNaTela(mapa);
  mapa.hide();
}

// A new install: tables registered, none occupied, free tables not shown.
TEST_F(TelasTextos, TheEmptyTableMapSaysHowToShowTheFreeTables) {
  GravarGeralBoolean(S("MESAS_LIVRES"), false);
  for (int m = 1; m <= 10; ++m) mesa({.id = m});
  TfrmMesa mapa(nullptr);
  mapa.show();
  kvtest::GuardarTela(mapa, S("mapa-mesas-livres-1366.png"));
  kvtest::ConferirTextosNaTela(mapa);
  EXPECT_EQ(mapa.qrVendaMesa->RecordCount(), 0);
  ASSERT_TRUE(mapa.pnMesasLivres->isVisible());
  kvtest::ConferirBotoesNaTela(mapa, {S("Mostrar mesas livres")});
  mapa.btMostrarMesasLivres->click();
  EXPECT_TRUE(LerMesasLivres());
  EXPECT_EQ(mapa.qrVendaMesa->RecordCount(), 10);
  EXPECT_FALSE(mapa.pnMesasLivres->isVisible());
  mapa.hide();
  // With the setting on (or no table registered) the empty map says nothing.
  conn().exec(S("update mesa set id_venda = null; delete from mesa"));
  GravarGeralBoolean(S("MESAS_LIVRES"), false);
  TfrmMesa vazio(nullptr);
  vazio.show();
  EXPECT_FALSE(vazio.pnMesasLivres->isVisible());
  vazio.hide();
}

}  // namespace
