// A long report's PDF drawn in parts at once, one thread a part, and the
// parts joined into one document: the same pages, texts, places and pixels
// as the document drawn in one part.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QThread>

#include "PdfTexto.h"
#include "QtApp.h"
#include "platform/app/Clock.h"
#include "platform/db/MemTable.h"
#include "reports/JuntarPdf.h"
#include "reports/Relatorio.h"
#include "reports/Saida.h"

namespace {

using rel::Formato;

class PdfEmPartesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(14, 5)); });
  }
  void TearDown() override { app::setClock({}); }

  // A list of `linhas` rows in groups, some with a note too long for its
  // column (wrapped by the painter), under a logo, with a box of values and
  // a paragraph after it: every kind of band on pages of its own.
  static rel::Relatorio relatorio(int linhas) {
    rel::Relatorio r(QStringLiteral("RELATÓRIO DE VENDAS POR GRUPO"));
    r.cabecalho << QStringLiteral("Restaurante Ávila") << QStringLiteral("PERÍODO: 01/11/2026 a 30/11/2026");
    r.rodape = QStringLiteral("Kestrova");
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    {
      QPainter p(&logo);
      p.fillRect(10, 10, 40, 20, Qt::yellow);
    }
    auto& img = r.adicionar<rel::BlocoImagem>();
    img.imagem = logo;
    img.altura = 30 * rel::kPonto;
    auto& t = r.adicionar<rel::BlocoTabela>();
    t.colunas = {{QStringLiteral("Nº"), QStringLiteral("n"), 1, Formato::Inteiro},
                 {QStringLiteral("Data"), QStringLiteral("d"), 1.6, Formato::DataHora},
                 {QStringLiteral("Cliente"), QStringLiteral("c"), 2.4},
                 {QStringLiteral("Valor"), QStringLiteral("v"), 1.2, Formato::Moeda, true}};
    t.campoGrupo = QStringLiteral("g");
    t.tituloGrupo = QStringLiteral("Garçom");
    for (int i = 0; i < linhas; ++i) {
      const QString cliente = i % 37 == 5 ? QStringLiteral("Cliente %1 com uma observação longa que não cabe numa linha da coluna").arg(i)
                                          : QStringLiteral("Cliente Ávila %1").arg(i % 61);
      t.adicionarLinha({100037 * i % 999983, QDateTime(QDate(2026, 11, 1 + i % 30), QTime(8, 0).addSecs(67 * i)),
                        cliente, i * 12.34 - 500},
                       QStringLiteral("Garçom %1").arg(i * 7 / linhas));
    }
    auto& campos = r.adicionar<rel::BlocoCampos>();
    campos.titulo = QStringLiteral("TOTAIS");
    campos.adicionar(QStringLiteral("QUANTIDADE"), QString::number(linhas));
    campos.adicionar(QStringLiteral("TOTAL"), t.soma(3), Formato::Moeda);
    auto& texto = r.adicionar<rel::BlocoTexto>();
    texto.titulo = QStringLiteral("OBSERVAÇÕES");
    texto.texto = QStringLiteral("Valores em reais. Cancelamentos fora da lista.");
    return r;
  }

  // The second document reads, sits and looks as the first.
  static void mesmoDocumento(const QByteArray& umaParte, const QByteArray& emPartes, int paginas) {
    const kvtest::LeituraPdf info = kvtest::LerPdf(emPartes);
    EXPECT_TRUE(info.erros.isEmpty()) << info.erros.toStdString();
    ASSERT_EQ(info.paginas, paginas);
    EXPECT_EQ(kvtest::TextoPdf(emPartes), kvtest::TextoPdf(umaParte));
    const QVector<kvtest::PalavraPdf> a = kvtest::PalavrasPdf(umaParte), b = kvtest::PalavrasPdf(emPartes);
    ASSERT_EQ(a.size(), b.size());
    int fora = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
      const double d = std::max({std::abs(a[i].x0 - b[i].x0), std::abs(a[i].y0 - b[i].y0), std::abs(a[i].x1 - b[i].x1),
                                 std::abs(a[i].y1 - b[i].y1)});
      if ((a[i].pagina != b[i].pagina || a[i].texto != b[i].texto || d > 1e-3) && ++fora <= 5)
        ADD_FAILURE() << "word " << i << ": \"" << b[i].texto.toStdString() << "\" page " << b[i].pagina
                      << " against \"" << a[i].texto.toStdString() << "\" page " << a[i].pagina;
    }
    EXPECT_EQ(fora, 0);
    for (const int pagina : {1, paginas / 2 + 1, paginas}) {
      const QImage x = kvtest::PaginaPdf(umaParte, pagina, 40), y = kvtest::PaginaPdf(emPartes, pagina, 40);
      ASSERT_FALSE(x.isNull());
      EXPECT_EQ(x, y) << "page " << pagina;
    }
  }
};

struct CasoPartes {
  const char* nome;
  int partes;
  bool paisagem;
  int linhas = 700;  // from 2,000 rows on, the rows are measured in parts too
};

void PrintTo(const CasoPartes& c, std::ostream* os) { *os << c.nome; }

class PdfEmPartesCasos : public PdfEmPartesTest, public ::testing::WithParamInterface<CasoPartes> {};

TEST_P(PdfEmPartesCasos, ThePartsJoinIntoTheDocumentDrawnInOnePart) {
  rel::Relatorio r = relatorio(GetParam().linhas);
  if (GetParam().paisagem) r.FormatoPaisagem();
  const int paginas = static_cast<int>(rel::Montar(r).paginas.size());
  ASSERT_GE(paginas, 8);
  if (GetParam().partes == 32) {
    ASSERT_LT(paginas, 32);
  }
  const QByteArray umaParte = rel::PdfDoRelatorioEmPartes(r, 1);
  const QByteArray emPartes = rel::PdfDoRelatorioEmPartes(r, GetParam().partes);
  ASSERT_NE(umaParte, emPartes);  // several parts: each embeds its own glyphs
  mesmoDocumento(umaParte, emPartes, paginas);
}

INSTANTIATE_TEST_SUITE_P(Partes, PdfEmPartesCasos,
                         ::testing::Values(CasoPartes{"Two", 2, false}, CasoPartes{"Three", 3, false},
                                           CasoPartes{"Five", 5, false}, CasoPartes{"Landscape", 3, true},
                                           // More parts than pages: one page a part.
                                           CasoPartes{"OnePageEach", 32, false},
                                           CasoPartes{"RowsMeasuredInParts", 4, false, 2600},
                                           CasoPartes{"RowsMeasuredInPartsLandscape", 7, true, 2300}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A long report's PDF is drawn in parts by itself, where the machine has more
// than one core, and reads as the one drawn in one part.
TEST_F(PdfEmPartesTest, ALongReportComesOutInPartsAndReadsTheSame) {
  const rel::Relatorio r = relatorio(3200);
  const int paginas = static_cast<int>(rel::Montar(r).paginas.size());
  ASSERT_GE(paginas, 60);
  const QByteArray pdf = rel::PdfDoRelatorio(r), umaParte = rel::PdfDoRelatorioEmPartes(r, 1);
  // Each part embeds the two fonts it drew with.
  const qsizetype fontes = pdf.count("/FontFile2");
  if (QThread::idealThreadCount() > 1)
    EXPECT_GT(fontes, 2);
  else
    EXPECT_EQ(fontes, 2);
  mesmoDocumento(umaParte, pdf, paginas);
}

// A short report stays one part: the document QPdfWriter wrote, as it was.
TEST_F(PdfEmPartesTest, AShortReportIsOnePart) {
  const rel::Relatorio r = relatorio(100);
  const QByteArray pdf = rel::PdfDoRelatorio(r);
  EXPECT_EQ(pdf.count("/FontFile2"), 2);
  EXPECT_EQ(kvtest::LerPdf(pdf).paginas, static_cast<int>(rel::Montar(r).paginas.size()));
}

// What the join refuses, rather than writing a document a reader would take
// apart differently.
TEST_F(PdfEmPartesTest, TheJoinRefusesWhatIsNotAPlainPart) {
  const QByteArray bom = rel::PdfDoRelatorioEmPartes(relatorio(60), 1);
  ASSERT_TRUE(bom.startsWith("%PDF-"));
  auto trocar = [&](const char* de, const char* para) {
    QByteArray b = bom;
    const qsizetype i = b.lastIndexOf(de);
    EXPECT_GE(i, 0) << de;
    return b.replace(i, static_cast<qsizetype>(qstrlen(de)), para);
  };
  const struct {
    const char* caso;
    QByteArray parte;
  } casos[] = {
      {"not a PDF", QByteArray("isto não é um PDF")},
      {"cut before its table", bom.left(bom.size() / 2)},
      {"an update appended", trocar("trailer\n<<\n", "trailer\n<<\n/Prev 9\n")},
      {"a page's parent missing", trocar("/Parent 3 0 R", "/Parent 99999 0 R")},
      {"a stream longer than the file", trocar("<< /Length ", "<< /Length 99999999")},
  };
  for (const auto& c : casos) EXPECT_THROW(rel::JuntarPdfs(std::vector<QByteArray>{bom, c.parte}), std::runtime_error) << c.caso;
  // Two good parts do join.
  const QByteArray dois = rel::JuntarPdfs(std::vector<QByteArray>{bom, bom});
  const kvtest::LeituraPdf info = kvtest::LerPdf(dois);
  EXPECT_TRUE(info.erros.isEmpty()) << info.erros.toStdString();
  EXPECT_EQ(info.paginas, 2 * kvtest::LerPdf(bom).paginas);
}

}  // namespace
