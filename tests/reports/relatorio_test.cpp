// The list-report level: tables with groups and sums, labelled values, page
// breaks with the column captions repeated, and the three outputs (PDF,
// printer queue, preview).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "PdfTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "platform/app/Clock.h"
#include "platform/db/MemTable.h"
#include "reports/Relatorio.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"

namespace {

using rel::Formato;

// Holds the clock still and supplies the sample movements and columns that several tests share.
// The application object comes first, since the fonts, pages and dialogs used here need one.
class RelatorioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    // This time is printed in the heading, where the PDF test looks for "Emitido em: 18/12/2026
    // 14:05".
    app::setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(14, 5)); });
  }
  // Takes the fixed time away again, so that it does not reach tests run later in the same
  // process.
  void TearDown() override { app::setClock({}); }

  // Movements of two kinds, ordered by kind.
  static void movimentos(db::MemTable& t, int n) {
    t.addField(QStringLiteral("tipo"), db::FieldType::String, 20);
    t.addField(QStringLiteral("obs"), db::FieldType::String, 100);
    t.addField(QStringLiteral("data"), db::FieldType::DateTime);
    t.addField(QStringLiteral("valor"), db::FieldType::Float);
    // Comes after the field declarations, as the table is created from them, and before the first
    // Append.
    t.CreateDataSet();
    for (int i = 0; i < n; ++i) {
      t.Append();
      // The integer division puts the first half of the rows in one kind and the rest in the
      // other: with n = 4, rows 0 and 1 are withdrawals and 2 and 3 are debits. Rows of a kind
      // stay adjacent, which is the order the grouped reports expect.
      t.FieldByName(QStringLiteral("tipo")).setAsString(i < n / 2 ? QStringLiteral("Retirada/Sangria") : QStringLiteral("Outro Débito"));
      t.FieldByName(QStringLiteral("obs")).setAsString(QStringLiteral("Pagamento %1").arg(i + 1));
      // One minute per row from 08:00, so the third row reads 08:02 and even 240 rows end at 11:59
      // of the same day.
      t.FieldByName(QStringLiteral("data")).setAsDateTime(QDateTime(QDate(2026, 12, 18), QTime(8, 0).addSecs(60 * i)));
      // Halves are exact in binary, so sums carry no rounding error: the four rows of the grouped
      // test give 1000.5 + 1001.5 + 1002.5 + 1003.5 = 4008.
      t.FieldByName(QStringLiteral("valor")).setAsFloat(1000.5 + i);
      t.Post();
    }
  }
  // The field names must match those declared in movimentos. The closing true asks for the sums of
  // Valor, which appear as the subtotals and the total in the PDF.
  static QVector<rel::Coluna> colunas() {
    return {{QStringLiteral("Data"), QStringLiteral("data"), 2, Formato::DataHora},
            {QStringLiteral("Observação"), QStringLiteral("obs"), 4},
            {QStringLiteral("Valor"), QStringLiteral("valor"), 1.5, Formato::Moeda, true}};
  }
};

// An empty value depends on the format: money prints 0,00 while a date prints nothing. Money takes
// two decimals with a dot for the thousands, so 1234567.891 becomes 1.234.567,89, and even plain
// text writes a number with the decimal comma.
TEST_F(RelatorioTest, ValueFormats) {
  struct Caso {
    QVariant valor;
    Formato formato;
    const char* esperado;
  } casos[] = {
      {1234567.891, Formato::Moeda, "1.234.567,89"},
      {-5.5, Formato::Moeda, "-5,50"},
      {QVariant(), Formato::Moeda, "0,00"},
      {2.5, Formato::Decimal3, "2,500"},
      {7.0, Formato::Inteiro, "7"},
      {QDateTime(QDate(2026, 1, 2), QTime(3, 4)), Formato::DataHora, "02/01/2026 03:04"},
      {QDateTime(QDate(2026, 1, 2), QTime(3, 4)), Formato::Data, "02/01/2026"},
      {QTime(9, 7), Formato::Hora, "09:07"},
      {QVariant(), Formato::Data, ""},
      {1.5, Formato::Texto, "1,5"},
  };
  for (const Caso& c : casos) EXPECT_EQ(rel::FormatarValor(c.valor, c.formato), QString::fromUtf8(c.esperado)) << c.esperado;
}

TEST_F(RelatorioTest, GroupedTableWithSumsReadsBackFromThePdf) {
  db::MemTable t;
  movimentos(t, 4);
  rel::Relatorio r = rel::RelatorioLista(QStringLiteral("RELATÓRIO DE RETIRADAS"), {QStringLiteral("Caixa: 5")}, colunas(), t,
                                         QStringLiteral("tipo"), QStringLiteral("Tipo"));
  // Blocks follow one another in the report in the order they are added, so these fields come
  // after the list's own table.
  auto& campos = r.adicionar<rel::BlocoCampos>();
  campos.titulo = QStringLiteral("Caixa");
  campos.adicionar(QStringLiteral("Dinheiro"), 12.5, Formato::Moeda);
  campos.adicionar(QStringLiteral("Crédito"), 3.0, Formato::Moeda);
  campos.adicionar(QStringLiteral("Débito"), QVariant(), Formato::Moeda);
  // Columns but no rows: the table still prints its title, with "Nenhum registro." in place of
  // lines.
  auto& vazio = r.adicionar<rel::BlocoTabela>();
  vazio.titulo = QStringLiteral("Produtos Cancelados");
  vazio.colunas = colunas();

  // Finds the list's table and not the empty one, since that was added later.
  const auto* tabela = r.primeiro<rel::BlocoTabela>();
  ASSERT_NE(tabela, nullptr);
  ASSERT_EQ(tabela->quantidadeLinhas(), 4);
  // The table holds its cells already formatted, as they will be printed.
  EXPECT_EQ(tabela->textos()[2], (QStringList{QStringLiteral("18/12/2026 08:02"), QStringLiteral("Pagamento 3"),
                                              QStringLiteral("1.002,50")}));
  EXPECT_DOUBLE_EQ(tabela->soma(2), 4008.0);

  // The text is read back with runs of blanks reduced to one, so cells of a row can be searched as
  // one phrase. The subtotals 2.002,00 and 2.006,00 must add up to the total 4.008,00.
  const QString texto = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  for (const char* parte : {"RELATÓRIO DE RETIRADAS Emitido em: 18/12/2026 14:05", "Caixa: 5", "Data Observação Valor",
                            "Tipo: Retirada/Sangria", "18/12/2026 08:00 Pagamento 1 1.000,50",
                            "18/12/2026 08:01 Pagamento 2 1.001,50", "Subtotal 2.002,00", "Tipo: Outro Débito",
                            "Subtotal 2.006,00", "Total 4.008,00", "Dinheiro 12,50 Crédito 3,00", "Débito 0,00",
                            "Produtos Cancelados", "Nenhum registro.", "Página 1 de 1"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
  // The order of the groups is the order of the rows.
  EXPECT_LT(texto.indexOf(QStringLiteral("Retirada/Sangria")), texto.indexOf(QStringLiteral("Outro Débito")));
}

TEST_F(RelatorioTest, LongListsBreakPagesWithTheCaptionsOnEveryPage) {
  db::MemTable t;
  movimentos(t, 240);
  rel::Relatorio r = rel::RelatorioLista(QStringLiteral("LISTA"), {}, colunas(), t, QStringLiteral("tipo"),
                                         QStringLiteral("Tipo"));
  // Montar only computes where the bands go. The checks in this loop are on that layout; the PDF
  // is read afterwards to see that it has the same pages.
  const rel::Montagem m = rel::Montar(r);
  // Three pages guarantee one in the middle, which both continues a page and is continued by
  // another.
  ASSERT_GE(m.paginas.size(), 3);
  for (int i = 0; i < m.paginas.size(); ++i) {
    const auto& pos = m.paginas[i].posicoes;
    ASSERT_FALSE(pos.isEmpty());
    // Continued pages open with the captions drawn again.
    EXPECT_TRUE(i == 0 ? !pos.first().repetida : pos.first().repetida) << "page " << i;
    // No heading is left alone at the foot of a page.
    if (i + 1 < m.paginas.size()) {
      // manterComProxima marks a band that has to stay with the one after it. The last page is
      // left out, as nothing follows it.
      EXPECT_FALSE(m.faixa(pos.last()).manterComProxima) << "page " << i;
    }
    // Bands stay inside the text area.
    const auto& ultima = pos.last();
    EXPECT_LE(ultima.topo + m.faixa(ultima).altura, rel::kAlturaA4 - r.estilo.margem);
  }
  const QString texto = kvtest::TextoPdf(rel::PdfDoRelatorio(r));
  // A form feed ends a page in the extracted text; without SkipEmptyParts the last one would count
  // as an extra, empty page.
  const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(paginas.size(), m.paginas.size());
  for (int i = 0; i < paginas.size(); ++i) {
    EXPECT_TRUE(paginas[i].contains(QStringLiteral("Observação"))) << "page " << i;
    EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size()))) << "page " << i;
  }
  EXPECT_TRUE(texto.contains(QStringLiteral("Pagamento 240")));
  // Exactly one hit per row: a line lost at a page break would give fewer and a line drawn on both
  // pages would give more.
  EXPECT_EQ(texto.count(QStringLiteral("Pagamento ")), 240);
}

using Palavra = kvtest::PalavraPdf;
using kvtest::PalavrasPdf;

// Every text of a page drawn from its glyphs (a number put together from its
// characters' glyphs once the font has shaped a few hundred texts) sits where
// the painter's own drawText puts that text: the same words in the same boxes
// as the pages drawn text by text.
TEST_F(RelatorioTest, TextsDrawnFromTheirGlyphsSitWhereDrawTextPutsThem) {
  db::MemTable t;
  t.addField(QStringLiteral("numero"), db::FieldType::Integer);
  t.addField(QStringLiteral("chave"), db::FieldType::String, 44);
  t.addField(QStringLiteral("data"), db::FieldType::DateTime);
  t.addField(QStringLiteral("valor"), db::FieldType::Float);
  t.addField(QStringLiteral("nome"), db::FieldType::String, 40);
  t.CreateDataSet();
  // Enough rows to pass the few hundred texts after which numbers are put together from single
  // glyphs, so both ways of drawing occur in the one PDF.
  for (int i = 0; i < 700; ++i) {
    t.Append();
    // Scatters the digits and the lengths: row 1 gives 100037 and row 10 gives 387. The largest
    // product, 100037 * 699, still fits an int.
    t.FieldByName(QStringLiteral("numero")).setAsInteger(100037 * i % 999983);
    t.FieldByName(QStringLiteral("chave")).setAsString(QStringLiteral("3526%1 1%2-7").arg(i * 7919).arg(i % 13));
    // The remainder keeps the day within 1 to 30, all valid in November, and the last time is
    // 21:00, so the clock does not wrap past midnight.
    t.FieldByName(QStringLiteral("data")).setAsDateTime(QDateTime(QDate(2026, 11, 1 + i % 30), QTime(8, 0).addSecs(67 * i)));
    // Starts at -50000 and turns positive at row 41, which brings minus signs and thousands
    // separators into the comparison.
    t.FieldByName(QStringLiteral("valor")).setAsFloat(i * 1234.56 - 50000);
    t.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("Cliente Ávila %1").arg(i % 17));
    t.Post();
  }
  rel::Relatorio r = rel::RelatorioLista(
      QStringLiteral("LISTA DE DOCUMENTOS"), {QStringLiteral("PERÍODO: 01/11/2026 a 30/11/2026")},
      {{QStringLiteral("Número"), QStringLiteral("numero"), 1, Formato::Inteiro},
       {QStringLiteral("Chave"), QStringLiteral("chave"), 3},
       {QStringLiteral("Data"), QStringLiteral("data"), 1.6, Formato::DataHora, false, rel::Alinhamento::Centro},
       {QStringLiteral("Valor"), QStringLiteral("valor"), 1.4, Formato::Moeda, true},
       {QStringLiteral("Cliente"), QStringLiteral("nome"), 2}},
      t);
  r.rodape = QStringLiteral("Kestrova 2026");

  // The same pages, every text by drawText, as the PDF output sets its pages.
  const rel::Montagem m = rel::Montar(r);
  QByteArray porTexto;
  {
    // The inner block matters: the painter and the writer must be destroyed, which finishes the
    // PDF, before porTexto is read.
    QBuffer b(&porTexto);
    b.open(QIODevice::WriteOnly);
    QPdfWriter w(&b);
    w.setResolution(300);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Its lifetime is the switch: while it exists, DesenharPagina puts its texts down with
    // drawText.
    const rel::DesenhoComTextos comTextos;
    QPainter p(&w);
    for (int i = 0; i < m.paginas.size(); ++i) {
      // The writer already starts on its first page, so a call for page 0 would leave a blank one
      // in front.
      if (i > 0) w.newPage();
      // scale multiplies the current transform; without the reset the second page would be scaled
      // twice.
      p.resetTransform();
      // Turns layout units into dots: kPonto units make a point, 72 points an inch, and the writer
      // has 300 dots to the inch. The 300 must equal the resolution set above.
      p.scale(300 / (72.0 * rel::kPonto), 300 / (72.0 * rel::kPonto));
      rel::DesenharPagina(p, r, m, i);
    }
  }
  const QVector<Palavra> glifos = PalavrasPdf(rel::PdfDoRelatorio(r)), textos = PalavrasPdf(porTexto);
  // Guards against comparing two nearly empty lists. A row yields nine words, as the key has one
  // blank, the date one and the name two.
  ASSERT_GT(glifos.size(), 700 * 7);
  // The words are compared by position, which makes sense only if both lists have the same length.
  ASSERT_EQ(glifos.size(), textos.size());
  int fora = 0;
  for (qsizetype i = 0; i < glifos.size(); ++i) {
    const Palavra &a = glifos[i], &b = textos[i];
    // The largest shift among the four edges of the word's box.
    const double d = std::max({std::abs(a.x0 - b.x0), std::abs(a.y0 - b.y0), std::abs(a.x1 - b.x1), std::abs(a.y1 - b.y1)});
    if (a.texto != b.texto || d > 1e-3) {
      // Counts every difference but prints five, so that one general shift does not flood the
      // output with thousands of lines.
      if (++fora <= 5)
        ADD_FAILURE() << "word " << i << ": \"" << a.texto.toStdString() << "\" at " << a.x0 << "," << a.y0 << "-" << a.x1
                      << " against \"" << b.texto.toStdString() << "\" at " << b.x0 << "," << b.y0 << "-" << b.x1;
    }
  }
  EXPECT_EQ(fora, 0);
}

// A shaded row's background lies under its texts: the ones drawn from their
// glyphs at the end of the page and the ones the painter wraps over several
// lines as the row is drawn alike.
TEST_F(RelatorioTest, AShadedRowsBackgroundLiesUnderItsWrappedText) {
  rel::Relatorio r(QStringLiteral("SOMBRAS"));
  auto& t = r.adicionar<rel::BlocoTabela>();
  // The first column gets a small share of the width, so that the long text is forced to wrap.
  t.colunas = {{QStringLiteral("Nota"), QStringLiteral("nota"), 1}, {QStringLiteral("Resto"), QStringLiteral("resto"), 5}};
  t.adicionarLinha({QStringLiteral("x"), QString()});
  // The second row is shaded; its one text needs several lines of its narrow column.
  t.adicionarLinha({QStringLiteral("uma observação longa que não cabe numa linha da coluna estreita"), QString()});
  const QVector<QImage> paginas = rel::RenderizarPaginas(r, 150);
  ASSERT_EQ(paginas.size(), 1);
  // RGB32 pixels read back as opaque, like the value of QColor::rgb(), so the exact comparison
  // with the shading colour works.
  const QImage img = paginas[0].convertToFormat(QImage::Format_RGB32);
  const QRgb zebra = r.estilo.zebra.rgb();
  // The box starts inside out, so that any pixel found becomes its first corner. With no shaded
  // pixel x1 stays at -1 and the check after the loops fails.
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == zebra) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  ASSERT_GT(x1, x0);
  ASSERT_GT(y1, y0 + 20);  // several lines tall
  // Text under the background would be painted over, so dark pixels inside the shaded box show
  // that it was drawn on top.
  int escuros = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++escuros;
    }
  EXPECT_GT(escuros, 100);
}

TEST_F(RelatorioTest, FilePrinterQueueAndPreview) {
  db::MemTable t;
  movimentos(t, 2);
  const rel::Relatorio r = rel::RelatorioLista(QStringLiteral("SUPRIMENTOS"), {}, colunas(), t);

  QTemporaryDir dir;
  const QString arquivo = dir.filePath(QStringLiteral("rel.pdf"));
  rel::GerarPdf(r, arquivo);
  rel::GerarPdf(r, arquivo);  // replaced without a question
  EXPECT_TRUE(kvtest::TextoPdf(arquivo).contains(QStringLiteral("SUPRIMENTOS")));
  try {
    // GerarPdf does not create a missing folder: it throws, and the message names the full path.
    rel::GerarPdf(r, dir.filePath(QStringLiteral("falta/rel.pdf")));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Não foi possível gravar o arquivo ") + dir.filePath(QStringLiteral("falta/rel.pdf")));
  }

  QStringList filas, titulos;
  // Takes the place of the real printing and returns what was there before. The function holds
  // references to the two local lists, so it has to be put back before they go out of scope.
  auto anterior = rel::DefinirImpressao([&](const rel::Relatorio& rr, const QString& fila) {
    filas << fila;
    titulos << rr.titulo;
  });
  rel::Imprimir(r, QStringLiteral("EPSON_CAIXA"));
  ScriptedDialogs dialogos;
  dialogos.expectPrintSetup();  // accepted as proposed: the queue it was opened for
  // Stays at -1 if the preview never opens, which the check for one page would then report.
  int paginas = -1;
  kvtest::ModalScript modal([&](QDialog& f) {
    auto& v = dynamic_cast<TfrmVisualizaRelatorio&>(f);
    paginas = v.quantidadePaginas();
    EXPECT_EQ(v.relatorio().primeiro<rel::BlocoTabela>()->quantidadeLinhas(), 2);
    // Printing from the preview opens the print setup, which the scripted dialogs answer, so the
    // queue handed to Visualizar is the one expected in the list.
    v.btImprimirClick();
    // Ends the modal preview; Visualizar does not return before it is closed.
    v.btFecharClick();
    return 0;
  });
  rel::Visualizar(r, QStringLiteral("HP_ESCRITORIO"));
  rel::DefinirImpressao(anterior);
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmVisualizaRelatorio")});
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(filas, (QStringList{QStringLiteral("EPSON_CAIXA"), QStringLiteral("HP_ESCRITORIO")}));
  EXPECT_EQ(titulos, (QStringList{QStringLiteral("SUPRIMENTOS"), QStringLiteral("SUPRIMENTOS")}));
}

}  // namespace
