// The shared routines of the fiscal printouts on the report engine.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "fiscal/dfe/Excecoes.h"
#include "fiscal/layouts/DFeReportFortes.h"
#include "platform/text/Ajuste.h"
#include "platform/text/Cp1252.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

using dfe::TExpandeLogoMarcaConfig;
using dfe::TVUVeDFeReport;
using vvnLayouts::TDFeReportFortes;

namespace {

// The duplex query is state shared by the whole program, so it is replaced before and released
// after every test. The stub answers yes, which keeps the results independent of the printers
// installed on the machine.
class DFeReportFortes : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    rpt::TRLPrinterWrapper::DefinirConsultaDuplex([](const QString&) { return true; });
  }
  void TearDown() override {
    // Without this the stub would stay in force for tests that run later in the same process.
    rpt::TRLPrinterWrapper::DefinirConsultaDuplex(nullptr);
    ProgramDirTest::TearDown();
  }

  // Returns a real encoded image without touching the disk. The sizes passed in differ between
  // uses, so the width read back tells which source was loaded.
  static QByteArray png(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
  }
};

// The dialog is wanted only with setup on and preview off. An empty printer name leaves the
// selected printer alone, and a copy count of 0 leaves the whole printer part alone: "ANTERIOR", 7
// copies and duplex on survive.
TEST_F(DFeReportFortes, AjustarReportAplicaImpressoraCopiasEDialogo) {
  struct Caso {
    const char* nome;
    int copias;
    bool setup, preview;
    const char* impressora;
    bool dialogo;
    const char* impressoraFinal;
    int copiasFinal;
    bool duplexFinal;
  };
  const Caso casos[] = {
      {"copias e impressora", 2, false, false, "HP_LASER", false, "HP_LASER", 2, false},
      {"setup sem preview", 1, true, false, "", true, "ANTERIOR", 1, false},
      {"setup com preview", 1, true, true, "", false, "ANTERIOR", 1, false},
      // Copies 0: printer, duplex and copies untouched; the flags still set.
      {"zero copias", 0, true, false, "HP_LASER", true, "ANTERIOR", 7, true},
      {"zero copias sem setup", 0, false, true, "HP_LASER", false, "ANTERIOR", 7, true},
      {"mesma impressora", 3, false, true, "ANTERIOR", false, "ANTERIOR", 3, false},
  };
  for (const Caso& c : casos) {
    rpt::TRLReport r;
    r.ShowProgress = false;
    // The flags start at the opposite of the expected result, so a routine that did not write them
    // would be noticed.
    r.PrintDialog = !c.dialogo;
    r.Printer.SelectPrinter(QStringLiteral("ANTERIOR"));
    r.Printer.Copies = 7;
    r.Printer.Duplex = true;
    TVUVeDFeReport a;
    a.MostraStatus = true;
    a.setNumCopias(c.copias);
    a.MostraSetup = c.setup;
    a.MostraPreview = c.preview;
    a.Impressora = QString::fromUtf8(c.impressora);
    TDFeReportFortes::AjustarReport(r, a);
    EXPECT_TRUE(r.ShowProgress) << c.nome;
    EXPECT_EQ(r.PrintDialog, c.dialogo) << c.nome;
    EXPECT_EQ(r.Printer.NomeSelecionado(), QString::fromUtf8(c.impressoraFinal)) << c.nome;
    EXPECT_EQ(r.Printer.Copies, c.copiasFinal) << c.nome;
    EXPECT_EQ(r.Printer.Duplex, c.duplexFinal) << c.nome;
  }
  // A printer without duplex keeps its setting.
  rpt::TRLPrinterWrapper::DefinirConsultaDuplex([](const QString&) { return false; });
  rpt::TRLReport r;
  r.Printer.Duplex = true;
  // Default settings would switch duplex off, as the rows above show, but here the query says the
  // printer has none, so the value set before must survive.
  TDFeReportFortes::AjustarReport(r, TVUVeDFeReport{});
  EXPECT_TRUE(r.Printer.Duplex);
}

// Four different values, so that two swapped sides would show. A margin of 0 is copied like the
// others and not taken as "not set".
TEST_F(DFeReportFortes, AjustarMargemCopiaAsQuatroMargens) {
  rpt::TRLReport r;
  TVUVeDFeReport a;
  a.MargemSuperior = 2;
  a.MargemInferior = 20;
  a.MargemEsquerda = 0;
  a.MargemDireita = 5.2;
  TDFeReportFortes::AjustarMargem(r, a);
  EXPECT_DOUBLE_EQ(r.MarginTop, 2);
  EXPECT_DOUBLE_EQ(r.MarginBottom, 20);
  EXPECT_DOUBLE_EQ(r.MarginLeft, 0);
  EXPECT_DOUBLE_EQ(r.MarginRight, 5.2);
}

// The name is trimmed, backslashes become slashes, a relative name is placed under the program
// folder and missing folders are created. Thus "pdf\nota.pdf" ends as pdf/nota.pdf below that
// folder.
TEST_F(DFeReportFortes, AjustarFiltroPDFResolveOArquivo) {
  const QString base = programDir();
  struct Caso {
    QString arquivo;
    QString esperado;  // empty: raises
    QString erro;
  };
  // A plain file where a folder would be needed: creating "ocupado/sub" then fails whatever rights
  // the user has.
  writeFile(QStringLiteral("ocupado"), "um arquivo, não uma pasta");
  const Caso casos[] = {
      {QStringLiteral("  nota.pdf  "), base + QStringLiteral("/nota.pdf"), {}},
      {base + QStringLiteral("/pdf/2024/06/nota.pdf"), base + QStringLiteral("/pdf/2024/06/nota.pdf"), {}},
      {QStringLiteral("pdf\\nota.pdf"), base + QStringLiteral("/pdf/nota.pdf"), {}},
      {QString(), {}, QStringLiteral("Erro ao gerar PDF. Arquivo não informado")},
      {QStringLiteral("   "), {}, QStringLiteral("Erro ao gerar PDF. Arquivo não informado")},
      {base + QStringLiteral("/ocupado/sub/nota.pdf"), {},
       QStringLiteral("Erro ao gerar PDF. Diretório: %1/ocupado/sub não pode ser criado").arg(base)},
  };
  for (const Caso& c : casos) {
    rpt::TRLPDFFilter f;
    f.ShowProgress = true;
    TVUVeDFeReport a;
    a.MostraStatus = false;
    if (c.esperado.isEmpty()) {
      try {
        TDFeReportFortes::AjustarFiltroPDF(f, a, c.arquivo);
        ADD_FAILURE() << "sem erro: " << c.arquivo.toStdString();
      } catch (const dfe::EVUVeDFeException& e) {
        EXPECT_EQ(e.Message(), c.erro);
      }
      // The file name is assigned only after all checks, so a filter that was refused still has
      // none.
      EXPECT_TRUE(f.FileName.isEmpty());
      continue;
    }
    TDFeReportFortes::AjustarFiltroPDF(f, a, c.arquivo);
    EXPECT_EQ(f.FileName, c.esperado);
    EXPECT_FALSE(f.ShowProgress);
    // The folder has to exist afterwards, including nested ones such as pdf/2024/06, since the
    // filter will write into it.
    EXPECT_TRUE(QFileInfo(c.esperado).dir().exists());
  }
  rpt::TRLPDFFilter s;
  TVUVeDFeReport semStatus;
  semStatus.MostraStatus = false;
  TDFeReportFortes::AjustarFiltroStream(s, semStatus);
  EXPECT_FALSE(s.ShowProgress);
}

// The logo setting holds either a path or the image bytes themselves. Text that is neither just
// gives false and an empty image, while an existing file that cannot be decoded raises.
TEST_F(DFeReportFortes, CarregarLogoDeArquivoEmbutidoOuInvalido) {
  writeFile(QStringLiteral("logo.png"), png(30, 10));
  writeFile(QStringLiteral("quebrado.png"), "isto não é imagem");
  // The bytes travel inside a string, one character per byte, which is how an embedded logo is
  // stored in the same setting as a path.
  const QString embutido = txt::FromCp1252(png(8, 4));
  struct Caso {
    QString logo;
    bool carregado;
    int largura;
  };
  const Caso casos[] = {
      {programDir() + QStringLiteral("/logo.png"), true, 30},
      {embutido, true, 8},
      {QStringLiteral("não existe e não é imagem"), false, 0},
      {QStringLiteral("   "), false, 0},
      {QString(), false, 0},
  };
  for (const Caso& c : casos) {
    rpt::TRLImage img(QStringLiteral("rliLogo"));
    img.Picture = QImage(5, 5, QImage::Format_RGB32);  // cleared first, always
    EXPECT_EQ(TDFeReportFortes::CarregarLogo(img, c.logo), c.carregado) << c.logo.left(20).toStdString();
    EXPECT_EQ(img.Empty(), !c.carregado);
    if (c.carregado) {
      EXPECT_EQ(img.Picture.width(), c.largura);
    }
  }
  rpt::TRLImage img(QStringLiteral("rliLogo"));
  EXPECT_THROW(TDFeReportFortes::CarregarLogo(img, programDir() + QStringLiteral("/quebrado.png")), std::runtime_error);
  // The old picture is dropped before loading starts, so a failed load leaves no stale logo
  // behind.
  EXPECT_TRUE(img.Empty());
}

TEST_F(DFeReportFortes, DiminuirFonteAteCaberOuAteOMinimo) {
  const QString longo = QStringLiteral("RUA DAS ACÁCIAS AMARELAS, 1234 - BAIRRO JARDIM DAS FLORES - SÃO PAULO");
  rpt::TRLFont f;
  f.Size = 10;
  // Fits at 10: kept.
  {
    rpt::TRLMemo m(QStringLiteral("m"));
    m.Font = f;
    // One pixel more than the text needs at size 10, so no reduction may take place.
    m.Width = rpt::LarguraTexto(f, longo) + 1;
    m.SetText(longo);
    TDFeReportFortes::DiminuirFonteSeNecessario(m, 6);
    EXPECT_DOUBLE_EQ(m.Font.Size, 10);
  }
  // Half the width: the largest size at which it fits.
  {
    rpt::TRLMemo m(QStringLiteral("m"));
    m.Font = f;
    m.Width = rpt::LarguraTexto(f, longo) / 2;
    m.SetText(longo);
    // The floor of 1 is far enough down not to decide the result; the width alone does.
    TDFeReportFortes::DiminuirFonteSeNecessario(m, 1);
    rpt::TRLFont cabe = m.Font;
    EXPECT_LE(rpt::LarguraTexto(cabe, longo), m.Width);
    // One size up must no longer fit, which proves that the reduction stopped at the first size
    // that did.
    cabe.Size += 1;
    EXPECT_GT(rpt::LarguraTexto(cabe, longo), m.Width);
  }
  // The floor: the minimum given, and 1 for a minimum of 0.
  for (auto [minimo, esperado] : {std::pair{7, 7.0}, std::pair{0, 1.0}, std::pair{-3, 1.0}}) {
    rpt::TRLMemo m(QStringLiteral("m"));
    m.Font = f;
    // No size makes the text fit in 5 pixels, so the reduction can only end at the floor. Two
    // lines of text are used to cover line breaks as well.
    m.Width = 5;
    m.SetText(longo + QStringLiteral("\r\n") + longo);
    TDFeReportFortes::DiminuirFonteSeNecessario(m, minimo);
    EXPECT_DOUBLE_EQ(m.Font.Size, esperado) << minimo;
  }
}

// The bars in the legend mark where blanks may be inserted. The routine widens the gaps one
// character at a time while the text stays below the width in pixels, keeping the first heading at
// the start and the last at the end.
TEST_F(DFeReportFortes, EspacejarTextoGraficoDaLegendaDasColunas) {
  const QString legenda = QStringLiteral("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total");
  rpt::TRLFont f;
  f.Size = 7;
  f.Bold = true;
  for (int largura : {200, 250, 320}) {
    const QString s = TDFeReportFortes::EspacejarTextoGrafico(legenda, largura, f);
    EXPECT_FALSE(s.contains(QLatin1Char('|')));
    EXPECT_TRUE(s.startsWith(QStringLiteral("#")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("Vl Total")));
    EXPECT_LT(rpt::LarguraTexto(f, s), largura);
    // One more character reaches the width.
    EXPECT_GE(rpt::LarguraTexto(f, txt::EspalharColunas(legenda, static_cast<int>(s.size()) + 1)), largura);
  }
  // Too narrow for the legend: it keeps its own length.
  const QString estreito = TDFeReportFortes::EspacejarTextoGrafico(legenda, 10, f);
  EXPECT_EQ(estreito.size(), legenda.size());
  // A width of 0 ends the same way as one that is too small.
  EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico(legenda, 0, f).size(), legenda.size());
}

// One positive value is enough for all four to be applied, zeros included: a top of 13 alone gives
// a rectangle at (0, 13) without width or height. With only zeros and negatives the designed
// bounds (4, 5, 60, 30) stay. The two flags are copied in either case.
TEST_F(DFeReportFortes, AjustarLogoPosicionaSoComValoresPositivos) {
  struct Caso {
    int altura, esquerda, topo, largura;
    bool dimensionar, esticar;
    QRectF esperado;
  };
  const Caso casos[] = {
      {0, 0, 0, 0, true, false, QRectF(4, 5, 60, 30)},
      {-1, 0, -5, 0, false, true, QRectF(4, 5, 60, 30)},
      {101, 2, 14, 268, false, true, QRectF(2, 14, 268, 101)},
      {0, 0, 13, 0, true, true, QRectF(0, 13, 0, 0)},
  };
  for (const Caso& k : casos) {
    TExpandeLogoMarcaConfig c;
    c.Altura = k.altura;
    c.Esquerda = k.esquerda;
    c.Topo = k.topo;
    c.Largura = k.largura;
    c.Dimensionar = k.dimensionar;
    c.Esticar = k.esticar;
    rpt::TRLImage img(QStringLiteral("rliLogo"));
    img.SetBounds(4, 5, 60, 30);
    TDFeReportFortes::AjustarLogo(img, c);
    EXPECT_EQ(img.Scaled, k.dimensionar);
    EXPECT_EQ(img.Stretch, k.esticar);
    EXPECT_EQ(img.BoundsRect(), k.esperado);
  }
}

}  // namespace
