// The drawn production report: its lines (title, order, date and waiter, the
// items grouped by fraction group with a rule after each group, ingredients,
// notes, customer, footer) and the same lines in the PDF it draws.
#include <gtest/gtest.h>

#include "PdfTexto.h"
#include "printing/RelatorioProducao.h"
#include "QtApp.h"

namespace {

// Checks one sample order in three forms: as the plain list of lines, as text read back from the
// PDF, and as the job handed to the print output. Each use builds the sample afresh, with two half
// pizzas in group 1 and a third item with no group. The print output is a callback set from
// outside, so the test that sets it also clears it.
RelatorioProducao Exemplo() {
  return RelatorioProducao{
      .mesaDelivery = QStringLiteral("Mesas 05"),
      .nomeMesa = QStringLiteral("festa"),
      .idVenda = 2001,
      .sDataHora = QStringLiteral("01/09/2026 12:00"),
      .garcom = QStringLiteral("GARÇOM: CARLOS"),
      .itens = {{.quantidade = QStringLiteral("1/2"), .produto = QStringLiteral("PIZZA CALABRESA"), .grupo = 1},
                {.quantidade = QStringLiteral("1/2"),
                 .produto = QStringLiteral("PIZZA MUSSARELA"),
                 .grupo = 1,
                 .observacoes = {QStringLiteral("BORDA CATUPIRY")}},
                {.quantidade = QStringLiteral("2,000"),
                 .produto = QStringLiteral("X-BURGUER COM UM NOME BEM COMPRIDO DEMAIS"),
                 .ingredientes = {{.quantidade = 30, .descricao = QStringLiteral("QUEIJO"), .unidade = QStringLiteral("G")}},
                 .observacoes = {QStringLiteral("SEM CEBOLA")}}},
      .cliente = QStringLiteral("MARIA SILVA"),
  };
}

TEST(RelatorioProducaoTest, LinhasDoRelatorio) {
  // Lines are 40 columns wide and the quantity column takes 7, which leaves 33 characters for a
  // name: the burger's is cut after COMPRID, inside the word, and goes on under the description
  // column. The item without a group still gets its own closing rule, and the quantity 30 prints
  // as 30,000.
  const QStringList esperado{
      QStringLiteral("Mesas 05 festa"),
      QStringLiteral("PEDIDO: 2001"),
      QStringLiteral("EMISSÃO: 01/09/2026 12:00 GARÇOM: CARLOS"),
      QString(40, QLatin1Char('-')),
      QStringLiteral("QTDE   DESCRIÇÃO"),
      QString(40, QLatin1Char('-')),
      QStringLiteral("1/2    PIZZA CALABRESA"),
      QStringLiteral("1/2    PIZZA MUSSARELA"),
      QStringLiteral("   BORDA CATUPIRY"),
      QString(40, QLatin1Char('-')),  // the group's rule, after its last item
      QStringLiteral("2,000  X-BURGUER COM UM NOME BEM COMPRID"),  // wrapped as the tickets wrap
      QStringLiteral("       O DEMAIS"),
      QStringLiteral("   INGREDIENTES"),
      QStringLiteral("   30,000  G QUEIJO"),
      QStringLiteral("   SEM CEBOLA"),
      QString(40, QLatin1Char('-')),
      QStringLiteral("CLIENTE: MARIA SILVA"),
      QStringLiteral("."),
  };
  EXPECT_EQ(LinhasRelatorioProducao(Exemplo()), esperado) << LinhasRelatorioProducao(Exemplo()).join(QStringLiteral("|\n")).toStdString();

  RelatorioProducao semCliente = Exemplo();
  semCliente.cliente.clear();
  EXPECT_FALSE(LinhasRelatorioProducao(semCliente).join(QLatin1Char('\n')).contains(QStringLiteral("CLIENTE")));
}

TEST(RelatorioProducaoTest, OPdfTemAsLinhasEACopiaVaiParaAFila) {
  kvtest::ensureQApplication();
  const QString texto = kvtest::TextoPdfSimples(PdfRelatorioProducao(Exemplo()));
  // The fragments have single blanks where the line list pads its columns with several.
  for (const char* trecho : {"PEDIDO: 2001", "EMISSÃO: 01/09/2026 12:00 GARÇOM: CARLOS", "1/2 PIZZA MUSSARELA",
                             "30,000 G QUEIJO", "CLIENTE: MARIA SILVA"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();

  QStringList filas;
  int copias = 0;
  DefinirSaidaRelatorioProducao([&](const QString& fila, const RelatorioProducao& r, int n) {
    filas << fila;
    copias = n;
    EXPECT_EQ(r.idVenda, 2001);
  });
  ImprimirRelatorioProducao(QStringLiteral("COZINHA"), Exemplo(), 2);
  // The callback holds references to filas and copias, so it is removed before they go out of
  // scope.
  DefinirSaidaRelatorioProducao({});
  EXPECT_EQ(filas, QStringList{QStringLiteral("COZINHA")});
  // The copies travel as a number in one call; a call per copy would put COZINHA in filas twice.
  EXPECT_EQ(copias, 2);
}

}  // namespace
