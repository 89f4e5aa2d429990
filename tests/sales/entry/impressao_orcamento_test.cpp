// The quote's printouts from plain values: the receipt text at 48 and 40
// columns (and with the setting missing or too small), with and without the
// company heading and the observation; the A4 report read back from its PDF.
#include <gtest/gtest.h>

#include <QImage>

#include "PdfTexto.h"
#include "QtApp.h"
#include "reports/Saida.h"
#include "sales/entry/ImpressaoOrcamento.h"

namespace {

// The figures agree with each other: 2 x 8,50 = 17 and 1,5 x 27 = 40,50 make 57,50, and the
// discount of 2 leaves the total of 55,50. The item values are given in the order code,
// description, quantity, price, a zero and total.
OrcamentoImpressao Orcamento(const QString& observacao) {
  OrcamentoImpressao o;
  o.id_orcamento = 7;
  o.data = QDateTime(QDate(2026, 5, 10), QTime(9, 30));
  o.nome_cliente = QStringLiteral("MARIA SILVA");
  o.nome_vendedor = QStringLiteral("JOAO");
  o.valor_total = 55.5;
  o.valor_desconto = 2;
  o.valor_acrescimo = 0;
  o.data_validade = QDate(2026, 6, 9);
  o.observacao = observacao;
  o.itens = {{QStringLiteral("1001"), QStringLiteral("FEIJAO CARIOCA"), 2, 8.5, 0, 17},
             {QStringLiteral("1002"), QStringLiteral("ARROZ INTEGRAL PARBOILIZADO 5KG"), 1.5, 27, 0, 40.5}};
  return o;
}

// The receipt takes this by pointer, and a null pointer leaves the heading out.
const EmpresaOrcamentoImpressao kEmpresa{QStringLiteral("PADARIA BOM GOSTO"), QStringLiteral("RUA DAS FLORES"),
                                         QStringLiteral("123"), QStringLiteral("CENTRO"),
                                         QStringLiteral("(11) 3333-4444")};

}  // namespace

TEST(ImpressaoOrcamento, ReceiptLayoutFollowsTheColumnsSetting) {
  // At 48 columns the price, quantity and total take 9 + 7 + 9 = 25 characters and the description
  // gets the other 23. A longer description is cut by characters, not at words, and goes on in the
  // next line: PARBOILI, then ZADO 5KG. The street is padded to 40 characters and the house number
  // to 8.
  const QStringList largas = {
      "</linha_simples>",
      "</ce>ORÇAMENTO",
      "</ae></linha_simples>",
      "</ae>PADARIA BOM GOSTO",
      "RUA DAS FLORES                          123     ",
      "CENTRO                                          ",
      "FONE: (11) 3333-4444                          ",
      "</linha_simples>",
      "</ae>Nro.: 7 Data: 10/05/2026",
      "Cliente: MARIA SILVA",
      "Vendedor: JOAO",
      "Valor Total: R$55,50",
      "Desconto: R$2,00",
      "Acréscimo: R$0,00",
      "</linha_simples>",
      "Descrição do item          Valor  Qtde.    Total",
      "</linha_simples>",
      "FEIJAO CARIOCA              8,50  2,000    17,00",
      "ARROZ INTEGRAL PARBOILI    27,00  1,500    40,50",
      "ZADO 5KG                                        ",
      "</linha_simples>",
      "Validade do orçamento: 09/06/2026",
      "</linha_simples>",
      "Observações: ",
      "Entregar na sexta",
      "</linha_simples>",
      "</corte>"};
  // At 40 columns the figures keep their 25 characters and the description shrinks to 15, so the
  // rice now needs three lines. The street field shrinks from 40 to 32, while the number keeps its
  // 8.
  const QStringList estreitas = {
      "</linha_simples>",
      "</ce>ORÇAMENTO",
      "</ae></linha_simples>",
      "</ae>PADARIA BOM GOSTO",
      "RUA DAS FLORES                  123     ",
      "CENTRO                                  ",
      "FONE: (11) 3333-4444                          ",  // the phone keeps its 40 columns
      "</linha_simples>",
      "</ae>Nro.: 7 Data: 10/05/2026",
      "Cliente: MARIA SILVA",
      "Vendedor: JOAO",
      "Valor Total: R$55,50",
      "Desconto: R$2,00",
      "Acréscimo: R$0,00",
      "</linha_simples>",
      "Descrição do item  Valor  Qtde.    Total",
      "</linha_simples>",
      "FEIJAO CARIOCA      8,50  2,000    17,00",
      "ARROZ INTEGRAL     27,00  1,500    40,50",
      "PARBOILIZADO 5K                         ",
      "G                                       ",
      "</linha_simples>",
      "Validade do orçamento: 09/06/2026",
      "</linha_simples>",
      "Observações: ",
      "Entregar na sexta",
      "</linha_simples>",
      "</corte>"};
  struct Caso {
    int colunas;
    // Null marks the one width that is checked by a single line instead of the whole text.
    const QStringList* esperado;
  } const casos[] = {{48, &largas}, {40, &estreitas}, {0, &largas}, {25, &largas}, {26, nullptr}, {60, &largas}};
  // Widths 0 and 25 fall back to the 48-column layout: 25 is used up by the figures and leaves no
  // room for a description. A setting of 60 gives the same 48-column text.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colunas);
    const QString texto = MontarCupomOrcamento(Orcamento(QStringLiteral("Entregar na sexta")), &kEmpresa, c.colunas);
    ASSERT_TRUE(texto.endsWith(QStringLiteral("</corte>")));
    if (!c.esperado) {
      // 26 columns: the narrowest layout that still has a description column.
      EXPECT_TRUE(texto.contains(QStringLiteral("\r\nF     8,50  2,000    17,00\r\n")));
      continue;
    }
    // Lines are separated by CR LF and none follows the cut mark. One there would add an empty
    // last entry and fail the comparison.
    EXPECT_EQ(texto.split(QStringLiteral("\r\n")), *c.esperado);
  }
}

TEST(ImpressaoOrcamento, HeadingAndObservationAreLeftOutWhenNotAsked) {
  struct Caso {
    bool empresa;
    QString observacao;
    bool comEmpresa, comObservacao;
  } const casos[] = {{false, QStringLiteral("Entregar"), false, true},
                     {true, QStringLiteral("   "), true, false},
                     {false, QString(), false, false}};
  // An observation of blanks alone counts as none, so its title is left out as well.
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.observacao + (c.empresa ? " empresa" : "")).toStdString());
    const QStringList l =
        MontarCupomOrcamento(Orcamento(c.observacao), c.empresa ? &kEmpresa : nullptr, 48).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.contains(QStringLiteral("</ae>PADARIA BOM GOSTO")), c.comEmpresa);
    EXPECT_EQ(l.contains(QStringLiteral("Observações: ")), c.comObservacao);
    // The quote's own lines follow the title's rule either way.
    EXPECT_EQ(l.value(c.comEmpresa ? 8 : 3), QStringLiteral("</ae>Nro.: 7 Data: 10/05/2026"));
    // Whichever blocks are left out, a rule still stands directly before the cut mark.
    EXPECT_EQ(l.value(l.size() - 2), QStringLiteral("</linha_simples>"));
  }
}

TEST(ImpressaoOrcamento, A4ReportReadsBackWithItsLinesAndLogo) {
  // Writing the PDF lays out text with fonts, which Qt allows only once an application object
  // exists.
  kvtest::ensureQApplication();
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::red);
  const rel::Relatorio r = MontarRelatorioOrcamento(Orcamento(QStringLiteral("Entregar na sexta")),
                                                    QStringLiteral("PADARIA BOM GOSTO"), logo);
  // Ends the test if the report has no picture block, because the next line goes through that
  // pointer.
  ASSERT_NE(r.primeiro<rel::BlocoImagem>(), nullptr);
  EXPECT_FALSE(r.primeiro<rel::BlocoImagem>()->faixas(r.estilo, 5000).isEmpty());
  // The report is checked through the text extracted from the finished PDF, so a value that is set
  // but never drawn would be missed here.
  const QString t = kvtest::TextoPdf(rel::PdfDoRelatorio(r));
  // Looks for pieces and not for a layout. Amounts on the A4 page have a space after the currency
  // sign, R$ 55,50, where the receipt prints R$55,50.
  for (const char* s : {"ORÇAMENTO", "PADARIA BOM GOSTO", "Nro.:", "MARIA SILVA", "JOAO", "R$ 55,50", "R$ 2,00",
                        "FEIJAO CARIOCA", "ARROZ INTEGRAL PARBOILIZADO 5KG", "1,500", "27,00", "40,50", "Validade:",
                        "09/06/2026", "Entregar na sexta", "Página 1 de 1"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // No picture, no band; no trade name, no name.
  const rel::Relatorio semLogo = MontarRelatorioOrcamento(Orcamento(QString()), QString(), QImage());
  // A null image must leave out the whole picture block, not add an empty one.
  EXPECT_EQ(semLogo.primeiro<rel::BlocoImagem>(), nullptr);
  EXPECT_FALSE(kvtest::TextoPdf(rel::PdfDoRelatorio(semLogo)).contains(QStringLiteral("PADARIA")));
}
