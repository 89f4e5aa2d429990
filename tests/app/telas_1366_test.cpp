// The main road's screens on a 1366x768 screen (the offscreen platform set to
// that size): the main window, the table map and "Detalhe Mesa" with 200
// tables, the table and delivery closings and the product record. Every button of each is
// visible, inside the screen and the one thing under its centre (no region
// cuts it off, nothing covers it; one in a scrolled panel once scrolled to). Every other
// registered form that opens without a record is checked the same way. The pictures are kept in docs/screens/:
//   KV_GUARDAR_TELAS=$PWD/docs/screens KV_CTEST_ARGS="-R Telas1366" bash scripts/test.sh
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryFile>
#include <cstdlib>

#include "QtApp.h"
#include "TelaCaixa.h"
#include "ScriptedDialogs.h"
#include "VendaMesaFixture.h"

#include "app/Instalacao.h"
#include "app/RegistroFormularios.h"
#include "admin/forms/TfrmCadastrarMesa.h"
#include "app/Tfrmmenu.h"
#include "catalog/TfrmDetalheProduto.h"
#include "delivery/TfrmControleDeliveryFechamento.h"
#include "platform/app/Clock.h"
#include "reports/forms/TfrmConfiguraPagina.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "sales/closing/TfrmControleMesaFechamento.h"
#include "sales/tables/TfrmMesa.h"
#include "sales/entry/TfrmVendaItemFracionadoTouch.h"
#include "sales/entry/TfrmVendaTouchInsercao.h"
#include "sales/tables/TfrmMontarItensMesa.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

namespace {

const QSize kTela = kvtest::kTelaCaixa;
using kvtest::TelaDoCaixa;

class Telas1366 : public kvtest::VendaMesaFixture {
 protected:
  void SetUp() override {
    TelaDoCaixa();
    kvtest::ensureQApplication();
    VendaMesaFixture::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kTela)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
    RegistrarFormulariosKestrova();
    conn().exec(QStringLiteral("update empresas set b_pdv_coletivo = true"));
    GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), true);
    for (int m = 1; m <= 200; ++m) mesa({.id = m});
    produto({.id = 9301, .nome = QStringLiteral("PIZZA CALABRESA"), .preco = 42.0, .categoria = 1});
    categoria(1, QStringLiteral("PIZZAS"));
    venda({.id = 700, .mesa = 3, .total = 84.0});
    item({.venda = 700, .produto = 9301, .qtde = 2, .preco = 42.0});
    usuario(10, QStringLiteral("ANA"), {QStringLiteral("b_acesso_produtos"), QStringLiteral("b_acesso_caixa"),
                                        QStringLiteral("b_permite_fechamento_mesa_comanda"),
                                        QStringLiteral("b_permite_prefechamento_mesa_comanda")});
    entrarComo(10);
    dialogos.allowAll();
  }

  static void ConferirBotoes(QWidget& janela, const QStringList& obrigatorios) {
    kvtest::ConferirBotoesNaTela(janela, obrigatorios);
  }

  static void Guardar(QWidget& janela, const char* nome) { kvtest::GuardarTela(janela, nome); }

  ScriptedDialogs dialogos;
};

TEST_F(Telas1366, TheMainWindowOffersItsMenusAndTheTables) {
  Tfrmmenu janela;
  InstalarKestrova(&janela);
  frmmenu().ganchos().ConfigurarAtalhosPrincipais();
  janela.showMaximized();
  janela.resize(kTela);
  ConferirBotoes(janela, {QStringLiteral("Relatórios"), QStringLiteral("Financeiro"), QStringLiteral("Cadastros"),
                          QStringLiteral("Módulos")});
  EXPECT_TRUE(janela.PnlMesa->isVisible());
  Guardar(janela, "main-1366.png");
  janela.hide();
}

TEST_F(Telas1366, TheTableMapWith200TablesShowsEveryButton) {
  TfrmMesa mapa(nullptr);
  mapa.show();
  ConferirBotoes(mapa, {QStringLiteral("Conta"), QStringLiteral("Transferir"), QStringLiteral("Juntar")});
  Guardar(mapa, "mapa-mesas-1366.png");
  mapa.hide();
}

TEST_F(Telas1366, DetalheMesaShowsContaPagarAndConfirmar) {
  ArgumentosMontarItensMesa a;
  a.FMesaPK = 3;
  a.nroMesa = 3;
  a.FIdVenda = 700;
  a.FTipoTela = ttMesas;
  a.Status = 8;
  TfrmMontarItensMesa f(nullptr, a);
  f.show();
  ConferirBotoes(f, {QStringLiteral("Conta"), QStringLiteral("Pagar"), QStringLiteral("Confirmar - F4")});
  Guardar(f, "detalhe-mesa-1366.png");
  f.hide();
}

TEST_F(Telas1366, TheTableClosingShowsItsButtons) {
  TfrmControleMesaFechamento f(nullptr, 700, false, true);
  f.show();
  ConferirBotoes(f, {QStringLiteral("Confirmar"), QStringLiteral("Cancelar")});
  Guardar(f, "fechamento-mesa-1366.png");
  f.hide();
}

TEST_F(Telas1366, TheDeliveryClosingShowsItsButtons) {
  conn().execScript(QStringLiteral(
      "insert into venda (ven_001, emp_001, ven_029, ven_024, sit_001, ven_004, ven_008, ven_009)"
      "  values (800, 1, 800, 'D', 8, localtimestamp, 5, 89);"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001)"
      "  values (800, 1, 1, 9301, 2, 42, 84, 4);"));
  TfrmControleDeliveryFechamento f(nullptr, 800, false);
  f.show();
  ConferirBotoes(f, {QStringLiteral("Confirmar"), QStringLiteral("Cancelar"), QStringLiteral("Descontos"),
                     QStringLiteral("CPF")});
  Guardar(f, "fechamento-delivery-1366.png");
  f.hide();
}

TEST_F(Telas1366, TheTouchItemScreensShowTheirButtonsAndKeys) {
  {
    TfrmVendaTouchInsercao f(nullptr, 700, 10);
    f.show();
    f.CategoriaClick(1);
    ConferirBotoes(f, {QStringLiteral("Adicionar Produto"), QStringLiteral("Inserir Fracionado"),
                       QStringLiteral("1/2"), QStringLiteral("PIZZA CALABRESA"), QStringLiteral("ENTER"),
                       QStringLiteral("LIMPAR"), QStringLiteral("Ç"), QStringLiteral("Confirmar"),
                       QStringLiteral("Cancelar")});
    Guardar(f, "insercao-touch-1366.png");
    f.hide();
  }
  TfrmVendaItemFracionadoTouch f(nullptr, false, false);
  f.show();
  f.CategoriaClick(1);
  ConferirBotoes(f, {QStringLiteral("Adicionar Produto"), QStringLiteral("PIZZAS"), QStringLiteral("ENTER"),
                     QStringLiteral("Confirmar"), QStringLiteral("Cancelar")});
  Guardar(f, "fracionado-touch-1366.png");
  f.hide();
}

TEST_F(Telas1366, TheProductRecordFitsTheScreen) {
  TfrmDetalheProduto f(nullptr, 9301);
  f.show();
  EXPECT_LE(f.width(), kTela.width());
  ConferirBotoes(f, {QStringLiteral("Confirmar")});
  Guardar(f, "produto-1366.png");
  f.hide();
}

TEST_F(Telas1366, TheCourierReportsOpenByNameAndFitTheScreen) {
  for (const char* nome : {"TfrmRelatorioEntregasPorEntregador", "TfrmRelatorioEntregador"}) {
    SCOPED_TRACE(nome);
    auto f = CriarFormulario(QString::fromLatin1(nome), nullptr);
    ASSERT_EQ(QString::fromLatin1(f->metaObject()->className()), QString::fromLatin1(nome));
    f->show();
    ConferirBotoes(*f, {QStringLiteral("Filtrar")});
    f->hide();
  }
}

TEST_F(Telas1366, TheQuoteEditorFitsTheScreen) {
  identificacao->respostas = {1};
  auto f = CriarFormulario(QStringLiteral("TfrmOrcamento"), nullptr, {0});
  f->show();
  ConferirBotoes(*f, {QStringLiteral("Novo F2"), QStringLiteral("Salvar F6"), QStringLiteral("Imprimir F10"),
                      QStringLiteral("Sair F12")});
  f->hide();
}

TEST_F(Telas1366, TheStockMovementAndTransferOpenByNameAndFitTheScreen) {
  conn().exec(QStringLiteral("update usuarios set b_alteracao_estoque = true where usu_001 = 10"));
  auto anterior = DefinirDialogoIdentificacao([](QWidget*, const QString&, int& id) {
    id = 10;
    return true;
  });
  const struct {
    const char* nome;
    QVariantList args;
    const char* botao;
    const char* imagem;
  } casos[] = {{"TfrmMovimentoEstoque", {QStringLiteral("C"), 0}, "Confirmar", "movimento-estoque-1366.png"},
               {"TfrmTransferenciaestoque", {}, "Confirmar Transferência", "transferencia-estoque-1366.png"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto f = CriarFormulario(QString::fromLatin1(c.nome), nullptr, c.args);
    f->show();
    ConferirBotoes(*f, {QString::fromUtf8(c.botao)});
    Guardar(*f, c.imagem);
    f->hide();
  }
  DefinirDialogoIdentificacao(anterior);
}

TEST_F(Telas1366, TheSalesChartsAndShareReportsOpenByNameAndFitTheScreen) {
  struct Caso {
    const char* nome;
    QVariantList args;
    QStringList botoes;
  } casos[] = {
      {"TfrmGraficoVendas", {2}, {"Abrir", "Imprimir", "Sair"}},
      {"TfrmRelatorioVendasDiaria", {}, {"Filtrar", "Imprimir", "Cancelar"}},
      {"TfrmRelatorioVendasAnual", {}, {"Filtrar", "Imprimir", "Cancelar"}},
      {"TfrmRelatorioABC", {}, {"Filtrar", "Imprimir", "Cancelar"}},
      {"TfrmRelatorioABCPagamentos", {}, {"Filtrar", "Imprimir", "Sair"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto f = CriarFormulario(QString::fromLatin1(c.nome), nullptr, c.args);
    ASSERT_EQ(QString::fromLatin1(f->metaObject()->className()), QString::fromLatin1(c.nome));
    f->show();
    ConferirBotoes(*f, c.botoes);
    f->hide();
  }
}

TEST_F(Telas1366, TheReportPreviewAndItsPageSetUpFitTheScreen) {
  rel::Relatorio r(QStringLiteral("PAGAMENTOS"));
  auto& t = r.adicionar<rel::BlocoTabela>();
  t.colunas = {{QStringLiteral("Observação"), QStringLiteral("obs"), 4}};
  for (int i = 1; i <= 80; ++i) t.adicionarLinha({QStringLiteral("Pagamento %1").arg(i)});
  TfrmVisualizaRelatorio v(nullptr, r, QString());
  v.show();
  ConferirBotoes(v, {QStringLiteral("Imprimir"), QStringLiteral("Configurar Página"), QStringLiteral("PDF"),
                     QStringLiteral("Excel"), QStringLiteral("Fechar"), QStringLiteral("Anterior"),
                     QStringLiteral("Próxima"), QStringLiteral("+"), QStringLiteral("-")});
  v.AjustarLargura();
  ConferirBotoes(v, {QStringLiteral("Imprimir")});
  v.hide();
  TfrmConfiguraPagina p(nullptr, false, 10, false);
  p.show();
  ConferirBotoes(p, {QStringLiteral("Confirmar"), QStringLiteral("Cancelar"), QStringLiteral("Retrato"),
                     QStringLiteral("Paisagem")});
  p.hide();
}

// A new restaurant's first table: the register writes it free, the map lists
// it and typing its number finds it (as it finds a row older versions left
// without a state).
class PrimeiraMesa : public kvtest::VendaMesaFixture {
 protected:
  void SetUp() override {
    VendaMesaFixture::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosKestrova();
    usuario(10, QStringLiteral("ANA"), {});
    entrarComo(10);
  }
  ScriptedDialogs dialogos;
};

TEST_F(PrimeiraMesa, ARegisteredTableIsFreeOnTheMapAndFoundByItsNumber) {
  {
    TfrmCadastrarMesa cadastro(nullptr);
    cadastro.FormShow();  // "Novo": code and number 1
    ASSERT_EQ(cadastro.edNumero->text(), QStringLiteral("1"));
    cadastro.btSalvarClick();
  }
  EXPECT_EQ(inteiro(QStringLiteral("select sit_001 from mesa where mes_001 = 1")), 4);
  conn().exec(QStringLiteral("insert into mesa (mes_001, emp_001, mes_002, mes_003) values (2, 1, 'MESA 2', 2)"));

  // Listing the free tables (as the upgrade sets the terminals) or only the occupied ones.
  for (bool livres : {true, false}) {
    SCOPED_TRACE(livres ? "mesas livres" : "somente ocupadas");
    GravarGeralBoolean(QStringLiteral("MESAS_LIVRES"), livres);
    TfrmMesa mapa(nullptr);
    mapa.FormShow();
    EXPECT_EQ(mapa.qrVendaMesa->RecordCount(), livres ? 2 : 0);
    for (mapa.qrVendaMesa->First(); !mapa.qrVendaMesa->Eof(); mapa.qrVendaMesa->Next())
      EXPECT_EQ(mapa.qrVendaMesa->FieldByName(QStringLiteral("status")).AsInteger(), 4);
    for (const char* numero : {"1", "2"}) {
      SCOPED_TRACE(numero);
      dialogos.expectQuestion().containing(QStringLiteral("A mesa ainda não foi aberta, gostaria de abri-la?")).answer(ui::No);
      mapa.edMesa->setText(QString::fromLatin1(numero));
      mapa.edMesaKeyEnter();
    }
  }
}

}  // namespace

// The report, fiscal-register and delivery-batch forms opened by the menu and
// the checkout: each opens by its class name and shows every button on the screen.
TEST_F(Telas1366, TheReportAndRegisterFormsOpenByNameAndFitTheScreen) {
  const char* const nomes[] = {"TfrmRelatorioVendasGarcons", "TfrmRelatorioVendasGarconsPersonalizada",
                               "TfrmRelatorioVendasVendedores", "TfrmRelatorioVendasGuia",
                               "TfrmRelatorioComissoes", "TfrmRelatorioHistoricoEstoque",
                               "TfrmRelatorioProdutosVendidos", "TfrmRelatorioPedidos",
                               "TfrmRelatorioVendasClientes", "TfrmRelatorioMovimentoContaCliente",
                               "TfrmRelatorioAniversariantes", "TfrmRelatorioCancelamentosItem",
                               "TfrmRelatorioDescontos", "TfrmRelatorioCaixa", "TfrmRelatorioCaixaItem",
                               "TfrmRelatorioVendas",
                               "TfrmIBPT", "TfrmConfigNFCE", "TfrmAtualizarNCM_Produtos", "TfrmPDVMenuFiscalECF",
                               "TfrmDeliveryFinalizarEmLote"};
  for (const char* nome : nomes) {
    SCOPED_TRACE(nome);
    auto f = CriarFormulario(QString::fromLatin1(nome), nullptr);
    ASSERT_EQ(QString::fromLatin1(f->metaObject()->className()), QString::fromLatin1(nome));
    // A form registered to open maximised takes the whole screen.
    // (the offscreen platform keeps its place: it is put at the screen's corner).
    f->show();
    if (f->windowState() & Qt::WindowMaximized) f->move(0, 0);
    ConferirBotoes(*f, {});
    f->hide();
  }
}

// The outgoing NF-e list of the menu's "NFe": filters, list and every button.
TEST_F(Telas1366, TheOutgoingNFeListShowsEveryButton) {
  auto f = CriarFormulario(QStringLiteral("TfrmNFe"), nullptr);
  f->show();
  ConferirBotoes(*f, {QStringLiteral("Filtrar"), QStringLiteral("Incluir"), QStringLiteral("Alterar"),
                      QStringLiteral("Excluir"), QStringLiteral("Enviar"), QStringLiteral("Imprimir"),
                      QStringLiteral("Cancelar"), QStringLiteral("Relatório"), QStringLiteral("Opções"),
                      QStringLiteral("Sair")});
  Guardar(*f, "nfe-saida-1366.png");
  f->hide();
}

// The supplier NF-e import's item review opens only over an import form.
TEST_F(Telas1366, TheImportItemReviewFitsTheScreen) {
  conn().exec(QStringLiteral("update usuarios set b_acesso_nfe = true, sit_001 = 4 where usu_001 = 10"));
  auto importacao = CriarFormulario(QStringLiteral("TfrmControleNotaFiscalEntradaImportacao"), nullptr, {10});
  importacao->show();
  SCOPED_TRACE("import");
  ConferirBotoes(*importacao, {QStringLiteral("Selecionar"), QStringLiteral("Verificar e Importar Cadastros"),
                               QStringLiteral("Importar NFe")});
  auto revisao = CriarFormulario(QStringLiteral("TfrmImportacaoItensImportar"), nullptr,
                                 {QVariant::fromValue<QObject*>(importacao.get())});
  revisao->show();
  if (revisao->windowState() & Qt::WindowMaximized) revisao->move(0, 0);
  SCOPED_TRACE("review");
  ConferirBotoes(*revisao, {QStringLiteral("Cadastrar Novo Produto"), QStringLiteral("Importar NFe"),
                            QStringLiteral("Cancelar")});
  revisao->hide();
  importacao->hide();
}

// Every form the factory knows, opened as the menu opens it when it needs no
// record: the window fits the screen, no button of it is cut off or covered
// and no caption is wider than its control.
// A form that cannot open without its record (it raises) is left to its own tests.
class Telas1366Partes : public Telas1366, public ::testing::WithParamInterface<int> {};

TEST_P(Telas1366Partes, EveryRegisteredFormThatOpensWithoutARecordFitsTheScreen) {
  const int abertos = kvtest::ConferirFormulariosRegistrados(
      [](QDialog& f) {
        // A form registered to open maximised takes the whole screen (the offscreen platform keeps its place).
        if (f.windowState() & Qt::WindowMaximized) f.move(0, 0);
        ConferirBotoes(f, {});
        kvtest::ConferirTextosNaTela(f);
      },
      GetParam(), KV_PARTES_FORMULARIOS);
  EXPECT_GT(abertos, 0);
}
INSTANTIATE_TEST_SUITE_P(Partes, Telas1366Partes, ::testing::Range(0, KV_PARTES_FORMULARIOS));

// The main window and every drop-down menu of it, each shown in turn: no
// entry's caption is wider than the entry.
TEST_F(Telas1366, EveryMenuOfTheMainWindowShowsItsWholeCaptions) {
  Tfrmmenu janela;
  InstalarKestrova(&janela);
  frmmenu().ganchos().ConfigurarAtalhosPrincipais();
  janela.showMaximized();
  janela.resize(kTela);
  kvtest::ConferirTextosNaTela(janela);
  int paineis = 0;
  for (QFrame* painel : janela.findChildren<QFrame*>()) {
    if (!painel->property("Tag").isValid() || painel->parentWidget() != &janela) continue;
    SCOPED_TRACE(painel->objectName().toStdString());
    painel->show();
    painel->raise();
    kvtest::ConferirTextosNaTela(*painel);
    painel->hide();
    ++paineis;
  }
  EXPECT_GT(paineis, 10);
  janela.hide();
}
