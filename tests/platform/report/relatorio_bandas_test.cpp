// The band report engine: laying out, page counters, chained reports, the
// outputs (PDF, text dump, HTML, printer job, preview) and the symbols.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/Codigos.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"
#include "support/FerramentasTeste.h"
#include "support/PdfTexto.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

using namespace rpt;

namespace {

// Puts a QApplication in place before each test, because Qt needs one before fonts can be measured
// or painted, and nearly all the expectations here depend on text metrics or rendered pages.
class RelatorioBandas : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ensureQApplication(); }
};

// The sample: a page header, a column header repeated on every page, a detail
// with a growing memo, a sub-detail of `linhas` rows with its own column
// header, a summary and the footer "fl. n/N".
struct Amostra {
  // The hooks set in the constructor capture `this`, so an object of this type must stay where it
  // was built: a copy or a move would leave them pointing at the old counter and label.
  TRLReport r{QStringLiteral("rlAmostra")};
  // Rows handed out so far. Nothing in the struct sets it back, so a test that lays the same
  // report out again puts it at 0 first; otherwise the sub-detail has no rows left.
  int linha = 0;
  int linhas = 80;
  // Points at the label inside the item band, which the band's hook rewrites for each row; the
  // label is reached through the band and not owned here.
  TRLLabel* item = nullptr;

  // The title goes both into the report and into the page header's label, so its text can be
  // looked for on each page as well as in the print job.
  explicit Amostra(const QString& titulo = QStringLiteral("Relatório de amostra"), int n = 80) : linhas(n) {
    r.Title = titulo;
    auto& cab = r.AddBand(QStringLiteral("rlbCabecalho"), btHeader, 30);
    auto& t = cab.Add<TRLLabel>(QStringLiteral("rllTitulo"));
    t.Caption = titulo;
    t.Font.Size = 14;
    t.Font.Bold = true;
    auto& colunas = r.AddBand(QStringLiteral("rlbColunas"), btColumnHeader, 18);
    colunas.Borders.DrawBottom = true;
    auto& c1 = colunas.Add<TRLLabel>(QStringLiteral("rllCodigo"));
    c1.Caption = QStringLiteral("Código");
    auto& c2 = colunas.Add<TRLLabel>(QStringLiteral("rllValor"));
    c2.Caption = QStringLiteral("Valor");
    // The right edge is 600 + 114 = 714, the same as that of the page counter in the footer.
    c2.SetBounds(600, 0, 114, 16);
    c2.Alignment = taRightJustify;

    auto& det = r.AddBand(QStringLiteral("rlbDetalhe"), btDetail, 20);
    auto& memo = det.Add<TRLMemo>(QStringLiteral("rlmObservacao"));
    memo.SetBounds(0, 2, 700, 16);
    // Mixes a lone CR with CR LF on purpose: both must end a line, giving three lines and not
    // four. They need more than the 16 pixels set above, so the band has to grow.
    memo.SetText(QStringLiteral("Primeira linha\rSegunda linha\r\nTerceira linha"));

    auto& sub = r.AddSubDetail(QStringLiteral("subItens"));
    // The counter moves on even in the call that answers false: with 3 rows the answers are true,
    // true, true, false, and `linha` ends at 4.
    sub.OnNeedData = [this] { return linha++ < linhas; };
    auto& subCab = sub.AddBand(QStringLiteral("rlbItensColunas"), btColumnHeader, 16);
    subCab.Add<TRLLabel>(QStringLiteral("rllItemCab")).Caption = QStringLiteral("Item");
    auto& itemBanda = sub.AddBand(QStringLiteral("rlbItem"), btDetail, 14);
    item = &itemBanda.Add<TRLLabel>(QStringLiteral("rllItem"));
    // Runs after the row was fetched, when `linha` has already moved on, so the captions go from
    // "Item 1" to "Item 80" and not from 0 to 79.
    itemBanda.BeforePrint = [this](bool&) { item->Caption = QStringLiteral("Item %1").arg(linha); };

    auto& resumo = r.AddBand(QStringLiteral("rlbResumo"), btSummary, 20);
    resumo.Add<TRLLabel>(QStringLiteral("rllFim")).Caption = QStringLiteral("Fim do relatório");
    auto& rod = r.AddBand(QStringLiteral("rlbRodape"), btFooter, 18);
    auto& fl = rod.Add<TRLSystemInfo>(QStringLiteral("rlsPagina"));
    fl.Info = itPagePreview;
    // The blank at the end belongs to the printed text: page 2 of 3 reads "fl. 2/3".
    fl.Caption = QStringLiteral("fl. ");
    fl.SetBounds(600, 0, 114, 16);
    fl.Alignment = taRightJustify;
  }
};

// Keeps the order in which the elements were emitted, which the sub-detail test relies on when it
// compares whole lists. Lines, images and symbols are left out, so a page with nothing but empty
// bands gives an empty list.
QStringList textosDaPagina(const TRLPagina& p) {
  QStringList t;
  for (const TRLElemento& e : p.elementos)
    if (e.tipo == TRLElemento::Texto) t << e.texto;
  return t;
}

// Writes the PDF to memory. The buffer writes straight into `bytes`, which is declared first so
// that it outlives it, and it must be open before the writer gets it.
QByteArray pdfDe(const TRLDocumento& doc, const TRLDocumentInfo& info = {}) {
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  GravarPdf(doc, b, info);
  return bytes;
}

TEST_F(RelatorioBandas, AmostraTemTodasAsPaginasNumeradasERepeteOsCabecalhos) {
  Amostra a;
  const TRLDocumento doc = a.r.Prepare();
  // With a single page the repeated headers and the running counter would prove nothing, so the
  // test stops here if the rows ever fit on one.
  ASSERT_GE(doc.paginas.size(), 2u);
  const int total = static_cast<int>(doc.paginas.size());
  int itens = 0;
  for (const TRLPagina& p : doc.paginas) {
    const QStringList t = textosDaPagina(p);
    EXPECT_TRUE(t.contains(QStringLiteral("Código"))) << "página " << p.numero;
    EXPECT_TRUE(t.contains(QStringLiteral("Item"))) << "página " << p.numero;
    EXPECT_TRUE(t.contains(QStringLiteral("fl. %1/%2").arg(p.numero).arg(total)));
    // The trailing blank tells a row ("Item 7") from the column header, which is just "Item" and
    // appears on each page.
    for (const QString& s : t)
      if (s.startsWith(QStringLiteral("Item "))) ++itens;
    // Nothing runs into the footer.
    for (const TRLElemento& e : p.elementos)
      EXPECT_LE(e.rect.bottom(), p.altura - MmParaPixels(10) + 0.01) << e.origem.toStdString();
  }
  // Summed over all pages, so a row lost or printed twice at a page break shows up here.
  EXPECT_EQ(itens, 80);
  // The memo's three lines, split at CR and at CR LF.
  const QStringList primeira = textosDaPagina(doc.paginas.front());
  EXPECT_TRUE(primeira.contains(QStringLiteral("Segunda linha")));
  EXPECT_TRUE(primeira.contains(QStringLiteral("Terceira linha")));
  EXPECT_TRUE(textosDaPagina(doc.paginas.back()).contains(QStringLiteral("Fim do relatório")));

  // The same counters are looked for again in the text read back from the PDF, which checks the
  // writer and not just the layout.
  const QString texto = kvtest::TextoPdf(pdfDe(doc));
  for (int n = 1; n <= total; ++n) EXPECT_TRUE(texto.contains(QStringLiteral("fl. %1/%2").arg(n).arg(total))) << n;
  // The extracted text carries one form feed for each page, so their number must match the pages
  // laid out.
  EXPECT_EQ(texto.count(QLatin1Char('\f')), total);
}

// Compares the whole layout with a stored dump, so a change in position, font or order that the
// other tests don't look at still makes a difference here.
TEST_F(RelatorioBandas, DespejoDaAmostraIgualAoArquivoDeReferencia) {
  Amostra a;
  const QString despejo = DespejoTexto(a.r.Prepare());
  const QString pasta = kvtest::PastaDadosTeste(QStringLiteral("tests/platform/report/data"));
  // An empty folder would make QDir fall back to the working directory, and the reference could
  // then be read or written in the wrong place.
  ASSERT_FALSE(pasta.isEmpty());
  const QString arquivo = QDir(pasta).filePath(QStringLiteral("amostra.txt"));
  // With the variable set the reference is rewritten first and then read back, so the comparison
  // below passes by construction. Set it just to accept an intended change of layout, and look at
  // the difference in the data file afterwards.
  if (qEnvironmentVariableIsSet("KV_GRAVAR_REFERENCIA")) {
    // Lives in this block alone, so it is flushed and closed before the same path is opened for
    // reading below.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(despejo.toUtf8());
  }
  QFile f(arquivo);
  // Opened without text mode: the bytes are compared as they are, and a checkout that changes the
  // line endings of the data file makes the test fail.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
  EXPECT_EQ(despejo.toStdString(), QString::fromUtf8(f.readAll()).toStdString());
}

TEST_F(RelatorioBandas, RelatoriosEncadeadosRecomecamANumeracaoNoMesmoTrabalho) {
  Amostra a(QStringLiteral("Primeiro"), 80);
  Amostra b(QStringLiteral("Segundo"), 3);
  // The chain is a plain pointer, so the second report has to be alive when the first one is
  // prepared.
  a.r.NextReport = &b.r;
  const TRLDocumento doc = a.r.Prepare();
  // Each page carries the index of the report it came from: 0 for the one prepared, 1 for the next
  // in the chain. Counting the zeros gives the length of the first report.
  const int primeiro = static_cast<int>(std::count_if(doc.paginas.begin(), doc.paginas.end(),
                                                      [](const TRLPagina& p) { return p.relatorio == 0; }));
  // The first report must have at least two pages; if it had one, its own "fl. 1/1" would satisfy
  // the check meant for the second.
  ASSERT_GE(primeiro, 2);
  // Three rows fit on one page, so the second report adds exactly one to the job.
  ASSERT_EQ(static_cast<int>(doc.paginas.size()), primeiro + 1);
  EXPECT_EQ(doc.paginas.back().relatorio, 1);
  EXPECT_EQ(doc.paginas.back().numero, 1);
  EXPECT_EQ(doc.paginas.back().total, 1);
  const QString texto = kvtest::TextoPdf(pdfDe(doc));
  // Both places take the same number: with 3 pages in the first report this looks for "fl. 3/3",
  // its last page. A total counted over the whole job would give "fl. 3/4" instead.
  EXPECT_TRUE(texto.contains(QStringLiteral("fl. %1/%1").arg(primeiro)));
  EXPECT_TRUE(texto.contains(QStringLiteral("fl. 1/1")));
  EXPECT_TRUE(texto.contains(QStringLiteral("Segundo")));
}

// The hooks must run before a band is measured. If the height were taken first, the hidden band
// would leave a gap of 40 and the memo would spill over the band below.
TEST_F(RelatorioBandas, GanchosEscondemRedimensionamEMovemAntesDaMedida) {
  TRLReport r;
  // Without margins the positions below can be worked out from the band heights alone.
  r.MarginTop = r.MarginBottom = r.MarginLeft = r.MarginRight = 0;
  auto& oculta = r.AddBand(QStringLiteral("oculta"), btDetail, 40);
  oculta.Add<TRLLabel>(QStringLiteral("l1")).Caption = QStringLiteral("não sai");
  oculta.BeforePrint = [](bool& imprimir) { imprimir = false; };
  auto& b = r.AddBand(QStringLiteral("cresce"), btDetail, 10);
  auto& memo = b.Add<TRLMemo>(QStringLiteral("m"));
  memo.SetBounds(0, 0, 300, 10);
  // Replaces the text and moves the memo while the band is still 10 tall; the band must then be
  // measured again as 5 + four lines.
  b.BeforePrint = [&](bool&) {
    memo.SetText(QStringLiteral("a\nb\nc\nd"));
    memo.Top = 5;
  };
  auto& depois = r.AddBand(QStringLiteral("depois"), btDetail, 10);
  auto& marca = depois.Add<TRLLabel>(QStringLiteral("marca"));
  marca.Caption = QStringLiteral("depois");
  marca.BeforePrint = [&](bool& imprimir) { imprimir = true; };
  const TRLDocumento doc = r.Prepare();
  // Asserted first because the next lines index page 0 directly.
  ASSERT_EQ(doc.paginas.size(), 1u);
  const auto& els = doc.paginas[0].elementos;
  for (const auto& e : els) EXPECT_NE(e.texto, QStringLiteral("não sai"));
  // The memo keeps its default font, so a default-built font gives the line height to expect.
  const double alturaLinha = Metricas(TRLFont{}).height();
  const auto d = std::find_if(els.begin(), els.end(), [](const TRLElemento& e) { return e.texto == "depois"; });
  // Stops the test before the iterator is dereferenced when the text isn't found.
  ASSERT_NE(d, els.end());
  // The hidden band takes no room; the memo moved down 5 and grew to four lines.
  EXPECT_NEAR(d->rect.top(), 5 + 4 * alturaLinha, 0.01);
}

// The printouts apply their margin settings and title in the report's hook:
// the page and the document take them on that very preparation, and again on the next.
TEST_F(RelatorioBandas, MargensETituloDoGanchoDoRelatorioValemNaMesmaPreparacao) {
  TRLReport r;
  // Starts from 10, which neither round below uses, so a page built with the margins from before
  // the hook can't pass by chance.
  r.MarginTop = r.MarginBottom = r.MarginLeft = r.MarginRight = 10;
  double margem = 0;
  r.BeforePrint = [&](bool&) {
    r.MarginLeft = r.MarginTop = margem;
    r.Title = QStringLiteral("margem %1").arg(margem);
  };
  auto& b = r.AddBand(QStringLiteral("b"), btDetail, 20);
  b.Add<TRLLabel>(QStringLiteral("l")).Caption = QStringLiteral("x");
  // Two rounds on the same report, from a wide margin to a narrow one: the second fails if
  // anything of the first preparation's page is kept.
  for (double m : {25.0, 3.0}) {
    SCOPED_TRACE(m);
    margem = m;
    const TRLDocumento doc = r.Prepare();
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_EQ(doc.titulo, QStringLiteral("margem %1").arg(m));
    ASSERT_FALSE(doc.paginas[0].elementos.empty());
    // Margins are in millimetres and positions in report pixels: at 96 pixels an inch, 25 mm is
    // about 94.5 pixels.
    EXPECT_NEAR(doc.paginas[0].elementos[0].rect.left(), MmParaPixels(m), 0.01);
    EXPECT_NEAR(doc.paginas[0].elementos[0].rect.top(), MmParaPixels(m), 0.01);
  }
}

// The page is 200 tall without margins. The header takes 20 of the first, leaving 180 for nine
// rows of 20; the second has all 200 and takes ten. The twentieth row is left for a third page,
// where the summary goes too.
TEST_F(RelatorioBandas, BandaSomenteNaPrimeiraPaginaERodapeAlinhadoAoFundo) {
  TRLReport r;
  r.MarginTop = r.MarginBottom = r.MarginLeft = r.MarginRight = 0;
  r.PageHeight = 200;
  int n = 0;
  r.OnNeedData = [&] { return n++ < 20; };
  auto& so1 = r.AddBand(QStringLiteral("so1"), btHeader, 20);
  so1.Paginas = pbSomentePrimeira;
  so1.Add<TRLLabel>(QStringLiteral("x")).Caption = QStringLiteral("canhoto");
  auto& det = r.AddBand(QStringLiteral("det"), btDetail, 20);
  det.Add<TRLLabel>(QStringLiteral("d")).Caption = QStringLiteral("linha");
  auto& resumo = r.AddBand(QStringLiteral("resumo"), btSummary, 30);
  // Without this the summary would follow the last row directly; with it, the band of 30 sits
  // against the foot of the page, its top at 200 - 30 = 170.
  resumo.AlignToBottom = true;
  resumo.Add<TRLLabel>(QStringLiteral("r")).Caption = QStringLiteral("dados adicionais");
  const TRLDocumento doc = r.Prepare();
  ASSERT_GE(doc.paginas.size(), 2u);
  EXPECT_TRUE(textosDaPagina(doc.paginas[0]).contains(QStringLiteral("canhoto")));
  for (size_t i = 1; i < doc.paginas.size(); ++i)
    EXPECT_FALSE(textosDaPagina(doc.paginas[i]).contains(QStringLiteral("canhoto")));
  // The first page holds the header and nine rows; the later ones ten.
  EXPECT_EQ(textosDaPagina(doc.paginas[0]).count(QStringLiteral("linha")), 9);
  EXPECT_EQ(textosDaPagina(doc.paginas[1]).count(QStringLiteral("linha")), 10);
  const auto& ult = doc.paginas.back().elementos;
  const auto e = std::find_if(ult.begin(), ult.end(), [](const TRLElemento& x) { return x.texto == "dados adicionais"; });
  ASSERT_NE(e, ult.end());
  EXPECT_NEAR(e->rect.top(), 200 - 30, 0.01);
}

// The detail fills 90 of the 100 pixels, so the sub-detail's header of 20 doesn't fit in the 10
// left and forces a new page. The band is both waiting to be printed and of the kind repeated on
// new pages, and must not come out once for each reason.
TEST_F(RelatorioBandas, CabecalhoDoSubDetalheQueQuebraAPaginaSaiUmaVez) {
  TRLReport r;
  r.MarginTop = r.MarginBottom = r.MarginLeft = r.MarginRight = 0;
  r.PageHeight = 100;
  // Has no controls, so the first page must yield no text at all; a header squeezed in at its foot
  // would show there.
  r.AddBand(QStringLiteral("det"), btDetail, 90);
  auto& sub = r.AddSubDetail(QStringLiteral("sub"));
  int n = 0;
  sub.OnNeedData = [&] { return n++ < 3; };
  sub.AddBand(QStringLiteral("subCab"), btColumnHeader, 20).Add<TRLLabel>(QStringLiteral("h")).Caption = QStringLiteral("Cab");
  sub.AddBand(QStringLiteral("subDet"), btDetail, 10).Add<TRLLabel>(QStringLiteral("d")).Caption = QStringLiteral("Linha");
  const TRLDocumento doc = r.Prepare();
  ASSERT_EQ(doc.paginas.size(), 2u);
  EXPECT_TRUE(textosDaPagina(doc.paginas[0]).isEmpty());
  // The full list is compared, in order, so a second "Cab" or a row printed before the header
  // fails.
  EXPECT_EQ(textosDaPagina(doc.paginas[1]),
            (QStringList{QStringLiteral("Cab"), QStringLiteral("Linha"), QStringLiteral("Linha"), QStringLiteral("Linha")}));
}

// A control can be emitted on its own, without a report: it appends its elements to the vector,
// placed from the origin given.
TEST_F(RelatorioBandas, MemoDeAlturaFixaImprimeSoLinhasInteiras) {
  TRLMemo m(QStringLiteral("m"));
  // Turns growth off, so the height set below is a limit and not a starting size.
  m.AutoSize = false;
  const double h = Metricas(m.Font).height();
  // Room for two and a half lines. The third would be cut through the middle, so just two are
  // expected.
  m.SetBounds(0, 0, 300, h * 2.5);
  m.SetText(QStringLiteral("um\r\ndois\rtrês\nquatro"));
  std::vector<TRLElemento> els;
  m.Emitir(els, QPointF());
  ASSERT_EQ(els.size(), 2u);
  EXPECT_EQ(els[1].texto, QStringLiteral("dois"));
  // The limit affects what is printed and not what is held: all four lines stay in the memo.
  EXPECT_EQ(m.Lines.size(), 4);
  // Whatever separators came in (CR LF, CR or LF), the text is joined again with CR LF.
  EXPECT_EQ(m.Text(), QStringLiteral("um\r\ndois\r\ntrês\r\nquatro"));
}

TEST_F(RelatorioBandas, RotuloAjustaLarguraPelaBordaDoAlinhamentoEQuebraPalavras) {
  TRLLabel l(QStringLiteral("l"));
  l.Caption = QStringLiteral("Texto");
  // The width the label shrinks to. The box runs from 100 to 300, so the text starts at 100, at
  // 300 - w or at 200 - w / 2, depending on the side that the alignment holds still.
  const double w = LarguraTexto(l.Font, l.Caption);
  for (auto [al, esquerda] : {std::pair{taLeftJustify, 100.0}, std::pair{taRightJustify, 300.0 - w},
                              std::pair{taCenter, 200.0 - w / 2}}) {
    l.Alignment = al;
    // Set again in each round, so each alignment starts from the same box whatever the round
    // before left in it.
    l.SetBounds(100, 0, 200, 10);
    std::vector<TRLElemento> els;
    l.Emitir(els, QPointF());
    ASSERT_EQ(els.size(), 1u);
    EXPECT_NEAR(els[0].rect.left(), esquerda, 0.01) << al;
    EXPECT_NEAR(els[0].rect.width(), w, 0.01);
  }
  TRLLabel q(QStringLiteral("q"));
  q.WordWrap = true;
  // Wide enough for two words, with one pixel to spare for rounding. Five words then break into
  // lines of two, two and one.
  q.SetBounds(0, 0, LarguraTexto(q.Font, QStringLiteral("palavra palavra")) + 1, 10);
  q.Caption = QStringLiteral("palavra palavra palavra palavra palavra");
  std::vector<TRLElemento> els;
  q.Emitir(els, QPointF());
  ASSERT_EQ(els.size(), 3u);
  EXPECT_EQ(els[0].texto, QStringLiteral("palavra palavra"));
  // The measured height follows the three lines and not the 10 set in the bounds.
  EXPECT_NEAR(q.AlturaMedida(), 3 * Metricas(q.Font).height(), 0.01);
  // Bottom to top: the auto-sized box stands upright, its bottom kept.
  TRLLabel v(QStringLiteral("v"));
  // With the text turned, its length runs along the height: the box becomes as tall as the text is
  // wide and is measured upwards from the bottom at 0 + 300.
  v.Rotacionado = true;
  v.Caption = QStringLiteral("CANHOTO");
  v.SetBounds(10, 0, 20, 300);
  els.clear();
  v.Emitir(els, QPointF());
  ASSERT_EQ(els.size(), 1u);
  EXPECT_TRUE(els[0].rotacionado);
  EXPECT_NEAR(els[0].rect.bottom(), 300, 0.01);
  EXPECT_NEAR(els[0].rect.height(), LarguraTexto(v.Font, v.Caption), 0.01);
}

TEST_F(RelatorioBandas, FontesDoProjetoUsamAsGemeasMetricas) {
  // The font name asked for and the family that must stand in for it. The last row is in lower
  // case, since the lookup ignores case.
  const std::pair<const char*, const char*> casos[] = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Lucida Console", "DejaVu Sans Mono"},
      {"arial", "Liberation Sans"},
  };
  for (auto [nome, familia] : casos) {
    TRLFont f;
    f.Name = QString::fromUtf8(nome);
    EXPECT_EQ(FamiliaRenderizador(f.Name), QString::fromUtf8(familia));
    // QFontInfo tells the family really in use, so this also fails where the fonts are not
    // installed, while the line above checks just the name mapping.
    EXPECT_EQ(QFontInfo(FonteRenderizador(f)).family(), QString::fromUtf8(familia)) << nome;
  }
  // Points become report pixels at 96 per inch: a 12-point em is 16 pixels
  // (Liberation Sans rises 0.905 em and falls 0.212 em).
  TRLFont doze;
  doze.Size = 12;
  // 16 x 1.117 is about 17.87 pixels. A font sized in points at some other screen resolution would
  // miss this.
  EXPECT_NEAR(Metricas(doze).ascent() + Metricas(doze).descent(), 16 * (0.905 + 0.212), 0.05);
}

TEST_F(RelatorioBandas, LarguraDoRoloEmMilimetrosEAlturaDoConteudo) {
  // Pixels become millimetres at 25.4 / 96 and are rounded to the nearest: 290 gives 76.7, so 77;
  // 1 gives 0.26, so 0; 2 gives 0.53, so 1.
  const std::pair<double, int> larguras[] = {{290, 77}, {280, 74}, {200, 53}, {302, 80}, {0, 0}, {1, 0}, {2, 1}};
  for (auto [px, mm] : larguras) EXPECT_EQ(LarguraRoloMm(px), mm) << px;

  // Both modes must go past the designed 400: a hundred rows of 10 make one page of 1000, with no
  // break.
  for (TRLAlturaPagina modo : {apConteudo, apIlimitada}) {
    TRLReport r;
    r.PageWidth = 290;
    r.PageHeight = 400;
    r.AlturaPagina = modo;
    r.MarginTop = r.MarginBottom = 0;
    int n = 0;
    r.OnNeedData = [&] { return n++ < 100; };
    r.AddBand(QStringLiteral("linha"), btDetail, 10).Add<TRLLabel>(QStringLiteral("l")).Caption = QStringLiteral("x");
    const TRLDocumento doc = r.Prepare();
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_TRUE(doc.paginas[0].rolo);
    EXPECT_DOUBLE_EQ(doc.paginas[0].altura, 1000);
    QTemporaryDir pasta;
    TRLPDFFilter filtro;
    filtro.FileName = pasta.filePath(QStringLiteral("rolo.pdf"));
    filtro.FilterPages(doc);
    // 77 mm wide (218 points); 1000 pixels tall (750 points).
    const QString info = kvtest::InfoPdf(filtro.FileName);
    // The run of blanks belongs to the text being matched, as the tool pads its labels into
    // columns.
    EXPECT_TRUE(info.contains(QStringLiteral("Page size:       218 x 750 pts"))) << info.toStdString();
  }
  // A short roll: from its content, or the designed height at least.
  for (auto [modo, altura] : {std::pair{apConteudo, 10.0}, std::pair{apIlimitada, 400.0}}) {
    TRLReport r;
    r.PageWidth = 290;
    r.PageHeight = 400;
    r.AlturaPagina = modo;
    r.MarginTop = r.MarginBottom = 0;
    // A band without controls still takes its designed height, here 10.
    r.AddBand(QStringLiteral("linha"), btDetail, 10);
    EXPECT_DOUBLE_EQ(r.Prepare().paginas[0].altura, altura);
  }
}

TEST_F(RelatorioBandas, Code128BeCeQRCodeDecodificamNaImagem) {
  struct Caso {
    const char* texto;
    TRLBarcode::Subset subset;
    const char* simbologia;
  };
  // The text, the subset asked for, and the name that the emitted element must carry. Subset C
  // packs two digits into a symbol, which is why the number of digits matters.
  const Caso casos[] = {
      {"NF-e 35/2024 Ok!", TRLBarcode::bcCode128B, "code128"},
      {"35240612345678000190550010000001231000001234", TRLBarcode::bcCode128C, "code128c"},
      {"123", TRLBarcode::bcCode128C, "code128"},  // odd digits go as subset B
  };
  for (const Caso& c : casos) {
    TRLReport r;
    r.PageWidth = 700;
    r.PageHeight = 200;
    r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 0;
    auto& b = r.AddBand(QStringLiteral("b"), btDetail, 100);
    auto& bc = b.Add<TRLBarcode>(QStringLiteral("bc"));
    bc.Caption = QString::fromUtf8(c.texto);
    bc.BarcodeType = c.subset;
    bc.ModuleWidth = 1;
    bc.SetBounds(10, 10, 600, 60);
    const TRLDocumento doc = r.Prepare();
    ASSERT_EQ(doc.paginas.size(), 1u);
    const auto& els = doc.paginas[0].elementos;
    // The symbol must be the page's one element, so the decoder below has nothing else to read.
    ASSERT_EQ(els.size(), 1u);
    EXPECT_EQ(els[0].simbologia, QString::fromUtf8(c.simbologia));
    // Decodes the painted page and compares the bytes with the original text, so the encoding, the
    // check symbol and the drawing of the bars are tested together.
    EXPECT_EQ(kvtest::DecodificarSimbolo(ImagemDaPagina(doc.paginas[0], 2)), QByteArray(c.texto)) << c.texto;
  }
  // Every symbol is eleven modules wide, the stop thirteen.
  for (int v = 0; v < 106; ++v) {
    // One character at a time, from the blank (32) up to "~" (126); after 95 values the count
    // starts over.
    QImage um = ModulosCode128(QString(QChar(32 + (v % 95))), false, 0);
    // A single character needs the start, the character and the check symbol, 11 modules each, and
    // then the stop: 33 + 13 = 46.
    EXPECT_EQ(um.width(), 11 * 3 + 13);
  }
  // Ends in accented letters, which take two bytes each in UTF-8, so the comparison below would
  // catch text encoded in another character set.
  const QString url = QStringLiteral("https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43240612345678000190650010000001231000001234|2|1|1|ãé");
  for (bool marca : {false, true}) {
    TRLReport r;
    r.PageWidth = 300;
    r.PageHeight = 300;
    r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 0;
    auto& b = r.AddBand(QStringLiteral("b"), btDetail, 300);
    auto& qr = b.Add<TRLQRCode>(QStringLiteral("qr"));
    qr.Text = url;
    qr.MarcaOrdemBytes = marca;
    qr.SetBounds(20, 20, 260, 260);
    const TRLDocumento doc = r.Prepare();
    QByteArray esperado = url.toUtf8();
    // With the flag on, the three bytes of the UTF-8 byte order mark must come before the text
    // inside the symbol itself.
    if (marca) esperado.prepend("\xEF\xBB\xBF");
    EXPECT_EQ(kvtest::DecodificarSimbolo(ImagemDaPagina(doc.paginas[0], 2)), esperado) << marca;
    // One module of quiet zone around the symbol.
    const QImage m = ModulosQRCode(url, marca);
    // One index serves the top row and the left column, since the symbol is square.
    for (int i = 0; i < m.width(); ++i) {
      EXPECT_EQ(m.pixelColor(i, 0), QColor(Qt::white));
      EXPECT_EQ(m.pixelColor(0, i), QColor(Qt::white));
    }
    // The finder pattern starts with a dark module, so black at (1, 1) shows that the margin is
    // one module and no wider.
    EXPECT_EQ(m.pixelColor(1, 1), QColor(Qt::black));
  }
}

TEST_F(RelatorioBandas, PdfLevaTituloCriadorPalavrasChaveEAutor) {
  Amostra a(QStringLiteral("DANFE 123"), 3);
  TRLPDFFilter f;
  QTemporaryDir pasta;
  f.FileName = pasta.filePath(QStringLiteral("nota.pdf"));
  // Differs from the report's own title, "DANFE 123", so the check below shows that the filter's
  // title is the one written.
  f.DocumentInfo.Title = QStringLiteral("Nota fiscal nº 123");
  f.DocumentInfo.Creator = QStringLiteral("Projeto VUVe (Componente NF-e)");
  f.DocumentInfo.Author = QStringLiteral("Kestrova relatórios");
  f.DocumentInfo.Keywords = QStringLiteral("NFe, DANFE, 35240612345678000190550010000001231000001234");
  f.FilterPages(a.r.Prepare());
  const QString info = kvtest::InfoPdf(f.FileName);
  EXPECT_TRUE(info.contains(QStringLiteral("Title:           Nota fiscal nº 123"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Creator:         Projeto VUVe (Componente NF-e)"))) << info.toStdString();
  // The second argument asks for the XML metadata, where the keywords and the author are looked
  // for.
  const QString meta = kvtest::InfoPdf(f.FileName, true);
  EXPECT_TRUE(meta.contains(QStringLiteral("<pdf:Keywords>NFe, DANFE, 35240612345678000190550010000001231000001234</pdf:Keywords>")))
      << meta.toStdString();
  EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>Kestrova relatórios</rdf:li>"))) << meta.toStdString();
  // A file that cannot be written.
  f.FileName = pasta.filePath(QStringLiteral("não/existe/nota.pdf"));
  // The folder doesn't exist in the fresh temporary one, so the file can't be opened. The row
  // counter isn't set back for this second layout, which then has no items; the failure doesn't
  // depend on them.
  EXPECT_THROW(f.FilterPages(a.r.Prepare()), std::runtime_error);
}

TEST_F(RelatorioBandas, HtmlTrazOsTextosEscapados) {
  TRLReport r(QStringLiteral("h"));
  r.AddBand(QStringLiteral("b"), btDetail, 20).Add<TRLLabel>(QStringLiteral("l")).Caption = QStringLiteral("A <b> & C");
  // Declared before the buffer that writes into it, as in `pdfDe`.
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  TRLHTMLFilter().FilterPages(r.Prepare(), b);
  const QString html = QString::fromUtf8(bytes);
  EXPECT_TRUE(html.contains(QStringLiteral("A &lt;b&gt; &amp; C")));
  // Holds for the whole output, so the page's own markup can't use a plain <b> tag for bold either
  // without breaking this test.
  EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
}

// Takes the place of the print function for as long as it lives and keeps the jobs instead of
// printing them. The function installed captures `this`, so the object must not be copied or
// moved.
class TrabalhoCapturado {
 public:
  TrabalhoCapturado() {
    // Installing a function returns the one that was there, which the destructor puts back so that
    // later tests don't call into a dead object.
    anterior_ = DefinirImpressaoRelatorio([this](const TRLDocumento& d, const TRLTrabalhoImpressao& t) {
      trabalhos.push_back(t);
      paginas.push_back(static_cast<int>(d.paginas.size()));
    });
  }
  ~TrabalhoCapturado() { DefinirImpressaoRelatorio(std::move(anterior_)); }
  // Filled together with `paginas`: the same index in both belongs to the same job.
  std::vector<TRLTrabalhoImpressao> trabalhos;
  std::vector<int> paginas;

 private:
  ImpressaoRelatorio anterior_;
};

TEST_F(RelatorioBandas, ImpressaoNaFilaComCopiasSemDuplexEDialogo) {
  TrabalhoCapturado cap;
  ScriptedDialogs d;
  Amostra a(QStringLiteral("Trabalho"), 3);
  // A network path is given, but the job must name the queue alone: "HP_LASER", without the
  // server.
  a.r.Printer.SelectPrinter(QStringLiteral("\\\\SERVIDOR\\HP_LASER"));
  a.r.Printer.Copies = 2;
  ASSERT_TRUE(a.r.Print());
  ASSERT_EQ(cap.trabalhos.size(), 1u);
  EXPECT_EQ(cap.trabalhos[0].fila, QStringLiteral("HP_LASER"));
  EXPECT_EQ(cap.trabalhos[0].copias, 2);
  EXPECT_FALSE(cap.trabalhos[0].duplex);
  EXPECT_EQ(cap.trabalhos[0].titulo, QStringLiteral("Trabalho"));

  // The print dialog chooses the printer; cancelled, nothing prints.
  a.r.PrintDialog = true;
  // Answers are queued before the call that opens the dialog.
  d.expectPrintSetup().answer(QStringLiteral("OUTRA"));
  // The first print used up the rows. Each further layout of the sample needs the counter back at
  // 0.
  a.linha = 0;
  ASSERT_TRUE(a.r.Print());
  ASSERT_EQ(cap.trabalhos.size(), 2u);
  EXPECT_EQ(cap.trabalhos[1].fila, QStringLiteral("OUTRA"));
  d.expectPrintSetup().cancel();
  a.linha = 0;
  // Cancelling shows twice: in the result, and in the number of jobs staying at 2.
  EXPECT_FALSE(a.r.Print());
  EXPECT_EQ(cap.trabalhos.size(), 2u);

  // The preview: closed prints nothing, its print button prints.
  a.r.PrintDialog = false;
  // Without an answer the preview is simply closed.
  d.expectPreview();
  a.linha = 0;
  a.r.Preview();
  EXPECT_EQ(cap.trabalhos.size(), 2u);
  d.expectPreview().answer(ui::Ok);
  a.linha = 0;
  a.r.Preview();
  EXPECT_EQ(cap.trabalhos.size(), 3u);
  // Two print dialogs and two previews so far, so index 2 is the first preview.
  ASSERT_EQ(d.shown().size(), 4u);
  EXPECT_EQ(d.shown()[2].kind, ScriptedDialogs::Kind::Preview);
  EXPECT_EQ(d.shown()[2].text, QStringLiteral("1"));
  // With the print dialog asked for, the preview's print button goes through it.
  a.r.PrintDialog = true;
  d.expectPreview().answer(ui::Ok);
  d.expectPrintSetup().answer(QStringLiteral("OUTRA"));
  a.linha = 0;
  a.r.Preview();
  ASSERT_EQ(cap.trabalhos.size(), 4u);
  EXPECT_EQ(cap.trabalhos[3].fila, QStringLiteral("OUTRA"));
  // The preview's button alone isn't enough here: cancelling the dialog it opens leaves the jobs
  // at 4.
  d.expectPreview().answer(ui::Ok);
  d.expectPrintSetup().cancel();
  a.linha = 0;
  a.r.Preview();
  EXPECT_EQ(cap.trabalhos.size(), 4u);
  // An empty name stays empty, and blanks around a name are dropped.
  EXPECT_EQ(FilaDaImpressora(QString()), QString());
  EXPECT_EQ(FilaDaImpressora(QStringLiteral(" EPSON ")), QStringLiteral("EPSON"));
}

TEST_F(RelatorioBandas, RoloViraTextoDeTagsDaImpressoraPOS) {
  TRLReport r;
  r.PageWidth = 290;
  r.AlturaPagina = apConteudo;
  r.MarginLeft = r.MarginRight = r.MarginTop = r.MarginBottom = 0;
  auto& b = r.AddBand(QStringLiteral("cab"), btHeader, 80);
  auto& logo = b.Add<TRLImage>(QStringLiteral("logo"));
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::black);
  logo.Picture = img;
  // Its middle is at 125 + 20 = 145, half of the 290 of the roll; that is what turns into the
  // centring tag. The symbol below is centred the same way, 85 + 60.
  logo.SetBounds(125, 0, 40, 20);
  logo.Stretch = true;
  auto& nome = b.Add<TRLLabel>(QStringLiteral("nome"));
  // Holds what looks like a printer tag, to check that text from a caption can't be taken for one.
  nome.Caption = QStringLiteral("Loja <n>");
  nome.Font.Bold = true;
  nome.SetBounds(0, 30, 290, 16);
  nome.Alignment = taCenter;
  auto& linha = b.Add<TRLDraw>(QStringLiteral("linha"));
  linha.DrawKind = TRLDraw::dkLine;
  // No height, so a horizontal rule, which becomes a single line tag and not an image.
  linha.SetBounds(0, 50, 290, 0);
  // Two labels at the same height must come out as one line of text, filled with blanks between
  // them.
  auto& total = r.AddBand(QStringLiteral("tot"), btDetail, 16);
  total.Add<TRLLabel>(QStringLiteral("t1")).Caption = QStringLiteral("TOTAL");
  auto& v = total.Add<TRLLabel>(QStringLiteral("t2"));
  v.Caption = QStringLiteral("12,50");
  v.Alignment = taRightJustify;
  v.SetBounds(190, 0, 100, 16);
  auto& q = r.AddBand(QStringLiteral("qr"), btDetail, 120);
  auto& qr = q.Add<TRLQRCode>(QStringLiteral("qrc"));
  qr.Text = QStringLiteral("https://exemplo/consulta?p=1");
  qr.SetBounds(85, 0, 120, 120);
  // The second argument is the width in characters, and the blanks expected below follow from it.
  const QString t = TextoTagsRolo(r.Prepare(), 40);
  const QStringList linhas = t.split(QStringLiteral("\r\n"));
  ASSERT_GE(linhas.size(), 5);
  EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("</zera></ce><raster>85;42;"))) << linhas[0].left(40).toStdString();
  // "Loja <n>" has 8 characters, so centring in 40 puts (40 - 8) / 2 = 16 blanks before it. The
  // control character 0x1F splits the caption's own "<n>" so that the printer doesn't read it as
  // bold, and it isn't counted in the width.
  EXPECT_EQ(linhas[1], QStringLiteral("</ae>") + QString(16, ' ') + QStringLiteral("<n>Loja <") + QChar(0x1F) +
                           QStringLiteral("n></n>"));
  EXPECT_EQ(linhas[2], QStringLiteral("</linha_simples>"));
  // 5 characters + 30 blanks + 5 characters fill the 40 columns, with the value against the right
  // edge.
  EXPECT_EQ(linhas[3], QStringLiteral("</ae>TOTAL") + QString(30, ' ') + QStringLiteral("12,50"));
  EXPECT_EQ(linhas[4], QStringLiteral("</ce><qrcode>https://exemplo/consulta?p=1</qrcode>"));
  EXPECT_TRUE(t.endsWith(QStringLiteral("</ae></corte>")));
  // 40 x 20 report pixels are 85 x 42 dots; every dot of the black logo is set.
  const QString raster = linhas[0].section(QStringLiteral("<raster>"), 1).section(QStringLiteral("</raster>"), 0, 0);
  // Skips the width and the height, which come before the second semicolon, and decodes the rest.
  const QByteArray bits = QByteArray::fromBase64(raster.section(QLatin1Char(';'), 2).toLatin1());
  // Rows are padded to whole bytes: 85 dots take 11, and 42 rows make 462.
  ASSERT_EQ(bits.size(), 11 * 42);
  EXPECT_EQ(static_cast<uchar>(bits[0]), 0xFF);
  EXPECT_EQ(static_cast<uchar>(bits[10]), 0xF8);  // 85 dots: five of the last byte
}

}  // namespace

namespace {

// A progress window that records what it is told and presses "Cancelar"
// after `cancelarApos` pages (0: never).
struct ProgressoGravado : TRLProgresso {
  int cancelarApos = 0;
  QString titulo;
  int paginas = 0;
  QList<int> feitas;
  int terminou = 0;
  void Iniciar(const QString& t, int n) override {
    titulo = t;
    paginas = n;
  }
  // Notes the page before deciding, so the one on which the cancellation falls is in the list too.
  // With `cancelarApos` at 2, page 1 answers true and page 2 false.
  bool Avancar(int f) override {
    feitas << f;
    return cancelarApos == 0 || f < cancelarApos;
  }
  // Counts instead of setting a flag, so a window closed twice in one run would be noticed.
  void Terminar() override { ++terminou; }
};

// A PDF export or print whose report or filter asks for the progress window
// goes page by page under it; "Cancelar" stops it before the next page and
// leaves no file; without the flag no window is asked for.
TEST_F(RelatorioBandas, LongExportsAndPrintsGoUnderTheProgressWindowAndCancel) {
  // Enough rows for at least four pages, so that cancelling after the second leaves pages that
  // must not be written.
  Amostra a(QStringLiteral("Relatório longo"), 400);
  // Laid out once and exported several times; the row counter matters again just for the prints
  // further down.
  const TRLDocumento doc = a.r.Prepare();
  ASSERT_GE(doc.paginas.size(), 4u);
  auto progresso = std::make_shared<ProgressoGravado>();
  // The previous window is kept to be put back at the end.
  auto anterior = DefinirProgresso(progresso);
  QTemporaryDir pasta;
  TRLPDFFilter filtro;
  filtro.FileName = pasta.filePath(QStringLiteral("longo.pdf"));

  filtro.ShowProgress = false;
  filtro.FilterPages(doc);
  EXPECT_TRUE(QFile::exists(filtro.FileName));
  // Still 0 because `Iniciar` was not called.
  EXPECT_EQ(progresso->paginas, 0);  // not asked for

  filtro.ShowProgress = true;
  filtro.FilterPages(doc);
  EXPECT_EQ(progresso->titulo, QStringLiteral("Relatório longo"));
  EXPECT_EQ(progresso->paginas, static_cast<int>(doc.paginas.size()));
  EXPECT_EQ(progresso->feitas.size(), progresso->paginas);
  EXPECT_EQ(progresso->terminou, 1);
  // The title stands in each page's header, so counting it in the PDF counts the pages written.
  EXPECT_EQ(kvtest::TextoPdf(filtro.FileName).count(QStringLiteral("Relatório longo")),
            static_cast<qsizetype>(doc.paginas.size()));

  // The pages are cleared but `terminou` is not, which is why 2 is expected after this second run.
  progresso->feitas.clear();
  progresso->cancelarApos = 2;
  EXPECT_THROW(filtro.FilterPages(doc), ui::AbortException);
  EXPECT_EQ(progresso->feitas, (QList<int>{1, 2}));  // no page after the cancellation
  EXPECT_EQ(progresso->terminou, 2);                 // the window goes away
  // The earlier exports left a complete file under this very name, so the cancelled one must
  // remove it too.
  EXPECT_FALSE(QFile::exists(filtro.FileName));     // no half file

  // A print carries the report's flag to its job.
  std::vector<bool> trabalhos;
  // The function captures a local vector by reference, so the previous one has to be back before
  // the test returns.
  auto impressao = DefinirImpressaoRelatorio(
      [&](const TRLDocumento&, const TRLTrabalhoImpressao& t) { trabalhos.push_back(t.progresso); });
  a.linha = 0;
  a.r.ShowProgress = true;
  a.r.Print();
  a.linha = 0;
  a.r.ShowProgress = false;
  a.r.Print();
  EXPECT_EQ(trabalhos, (std::vector<bool>{true, false}));
  DefinirImpressaoRelatorio(impressao);
  DefinirProgresso(anterior);

  // The program's own window: without a user it lets the job run to its end.
  filtro.FilterPages(doc);
  // The cancelled export left no file, so finding one here proves that this last run wrote it.
  // `ShowProgress` is still true, and the window is the one restored above.
  EXPECT_TRUE(QFile::exists(filtro.FileName));
}

}  // namespace
