// The report preview over a list of several pages: the zoom steps and fits,
// the search with its marked place and the next and previous ones, the page
// set-up laying the pages out again, the print dialog before the printer and
// both exports read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>

#include "PdfTexto.h"
#include "PlanilhaLida.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "platform/app/Clock.h"
#include "platform/db/MemTable.h"
#include "reports/BuscaRelatorio.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmConfiguraPagina.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"

namespace {

using rel::Formato;

class VisualizaRelatorioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(14, 5)); });
    t_.addField(QStringLiteral("obs"), db::FieldType::String, 100);
    t_.addField(QStringLiteral("valor"), db::FieldType::Float);
    t_.CreateDataSet();
    for (int i = 1; i <= 120; ++i) {
      t_.Append();
      t_.FieldByName(QStringLiteral("obs")).setAsString(QStringLiteral("Pagamento %1").arg(i));
      t_.FieldByName(QStringLiteral("valor")).setAsFloat(i);
      t_.Post();
    }
    relatorio_ = rel::RelatorioLista(QStringLiteral("PAGAMENTOS"), {}, {{QStringLiteral("Observação"), QStringLiteral("obs"), 4},
                                                                         {QStringLiteral("Valor"), QStringLiteral("valor"), 1, Formato::Moeda, true}},
                                     t_);
  }
  void TearDown() override { app::setClock({}); }
  db::MemTable t_;
  rel::Relatorio relatorio_;
};

TEST_F(VisualizaRelatorioTest, ZoomStepsAndFits) {
  TfrmVisualizaRelatorio v(nullptr, relatorio_, QString());
  ASSERT_GE(v.quantidadePaginas(), 2);
  EXPECT_EQ(v.cbZoom->currentText(), QStringLiteral("100%"));
  // A4 at 96 dots per inch.
  EXPECT_EQ(v.ImagemPagina(0).width(), 794);
  v.btZoomMaisClick();
  EXPECT_DOUBLE_EQ(v.Zoom(), 1.25);
  EXPECT_EQ(v.cbZoom->currentText(), QStringLiteral("125%"));
  v.btZoomMenosClick();
  v.btZoomMenosClick();
  EXPECT_DOUBLE_EQ(v.Zoom(), 0.75);
  EXPECT_EQ(v.ImagemPagina(0).width(), qRound(rel::kLarguraA4 * 0.75 * 96 / (72 * rel::kPonto)));
  // Kept between the smallest and the largest step.
  v.DefinirZoom(10);
  EXPECT_DOUBLE_EQ(v.Zoom(), 4.0);
  v.btZoomMaisClick();
  EXPECT_DOUBLE_EQ(v.Zoom(), 4.0);
  v.DefinirZoom(0.01);
  EXPECT_DOUBLE_EQ(v.Zoom(), 0.25);
  // The fits: the page's width in the view, the whole page in it.
  v.show();
  QApplication::processEvents();
  const QSize area = v.sbPaginas->viewport()->size();
  v.AjustarLargura();
  EXPECT_EQ(v.cbZoom->currentIndex(), 0);
  EXPECT_LE(v.ImagemPagina(0).width(), area.width());
  EXPECT_GT(v.ImagemPagina(0).width(), area.width() - 60);
  v.AjustarPagina();
  EXPECT_EQ(v.cbZoom->currentIndex(), 1);
  EXPECT_LE(v.ImagemPagina(0).height(), area.height());
  EXPECT_LE(v.ImagemPagina(0).width(), area.width());
  v.hide();
}

TEST_F(VisualizaRelatorioTest, SearchMarksEachPlaceAndGoesRoundTheEnds) {
  TfrmVisualizaRelatorio v(nullptr, relatorio_, QString());
  const QImage limpa = v.ImagemPagina(0);
  // "Pagamento 11" is in the rows 11 and 110 to 119, whatever the case typed.
  v.edBusca->setText(QStringLiteral("pagamento 11"));
  v.Buscar(v.edBusca->text());
  ASSERT_EQ(v.Ocorrencias().size(), 11);
  EXPECT_EQ(v.OcorrenciaAtual(), 0);
  EXPECT_EQ(v.lbBusca->text(), QStringLiteral("1 de 11"));
  // The runs found are the rows as the page draws them.
  const rel::Montagem m = rel::Montar(v.relatorio());
  int vistos = 0;
  for (int p = 0; p < m.paginas.size(); ++p)
    for (const rel::TrechoPagina& t : rel::TrechosDaPagina(v.relatorio(), m, p))
      if (t.texto.startsWith(QStringLiteral("Pagamento 11"))) ++vistos;
  EXPECT_EQ(vistos, 11);
  // The first place is marked on its page: the page differs from its plain drawing there.
  const rel::Ocorrencia o = v.Ocorrencias().at(0);
  EXPECT_EQ(o.pagina, 0);
  const double e = 96.0 / (72.0 * rel::kPonto);
  const QPoint ponto = QPointF((o.area.left() + 2) * e, o.area.center().y() * e).toPoint();
  EXPECT_NE(v.ImagemPagina(0).pixel(ponto), limpa.pixel(ponto));
  // The last one is on a later page; "Próxima" goes round to the first.
  const int ultimaPagina = v.Ocorrencias().last().pagina;
  EXPECT_GT(ultimaPagina, 0);
  v.btBuscaAnteriorClick();
  EXPECT_EQ(v.OcorrenciaAtual(), 10);
  EXPECT_EQ(v.lbBusca->text(), QStringLiteral("11 de 11"));
  EXPECT_EQ(v.ImagemPagina(0), limpa);  // the mark left the first page
  v.btBuscaProximaClick();
  EXPECT_EQ(v.OcorrenciaAtual(), 0);
  v.btBuscaProximaClick();
  EXPECT_EQ(v.OcorrenciaAtual(), 1);
  // A text nobody has.
  v.edBusca->setText(QStringLiteral("LASANHA"));
  v.btBuscaProximaClick();
  EXPECT_TRUE(v.Ocorrencias().isEmpty());
  EXPECT_EQ(v.lbBusca->text(), QStringLiteral("Texto não encontrado."));
  EXPECT_EQ(v.ImagemPagina(0), limpa);
}

TEST_F(VisualizaRelatorioTest, PageSetUpLaysThePagesOutAgain) {
  TfrmVisualizaRelatorio v(nullptr, relatorio_, QString());
  const int retrato = v.quantidadePaginas();
  EXPECT_FALSE(v.Paisagem());
  EXPECT_NEAR(v.MargemMm(), 10.0, 0.01);
  {
    kvtest::ModalScript modal([](QDialog& d) {
      auto& f = dynamic_cast<TfrmConfiguraPagina&>(d);
      EXPECT_TRUE(f.rbRetrato->isChecked());
      f.rbPaisagem->setChecked(true);
      f.edMargem->setValue(5);
      f.btConfirmarClick();
      return 1;
    });
    v.btConfigurarPaginaClick();
  }
  EXPECT_TRUE(v.Paisagem());
  EXPECT_NEAR(v.MargemMm(), 5.0, 0.01);
  EXPECT_GT(v.ImagemPagina(0).width(), v.ImagemPagina(0).height());
  EXPECT_GT(v.quantidadePaginas(), retrato);  // fewer rows on a page on its side
  // What prints and exports is the page set up.
  EXPECT_TRUE(kvtest::TextoPdf(rel::PdfDoRelatorio(v.relatorio())).contains(QStringLiteral("Pagamento 120")));
  // Cancelled: nothing changes.
  {
    kvtest::ModalScript modal([](QDialog& d) {
      dynamic_cast<TfrmConfiguraPagina&>(d).rbRetrato->setChecked(true);
      return 0;
    });
    v.btConfigurarPaginaClick();
  }
  EXPECT_TRUE(v.Paisagem());
  // A roll report keeps its width.
  rel::Relatorio bobina = relatorio_;
  bobina.FormatoBobina();
  TfrmVisualizaRelatorio vb(nullptr, bobina, QString());
  const int largura = vb.ImagemPagina(0).width();
  vb.AplicarPagina(true, 2);
  EXPECT_EQ(vb.ImagemPagina(0).width(), largura);
}

TEST_F(VisualizaRelatorioTest, ThePrintDialogComesBeforeThePrinter) {
  QStringList filas;
  auto anterior = rel::DefinirImpressao([&](const rel::Relatorio&, const QString& fila) { filas << fila; });
  TfrmVisualizaRelatorio v(nullptr, relatorio_, QStringLiteral("HP_ESCRITORIO"));
  {
    ScriptedDialogs d;
    d.expectPrintSetup().cancel();
    v.btImprimirClick();
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown().at(0).text, QStringLiteral("HP_ESCRITORIO"));  // the queue proposed
  }
  EXPECT_TRUE(filas.isEmpty());
  {
    ScriptedDialogs d;
    d.expectPrintSetup().answer(QStringLiteral("EPSON_SALA"));
    v.btImprimirClick();
  }
  EXPECT_EQ(filas, QStringList{QStringLiteral("EPSON_SALA")});
  rel::DefinirImpressao(anterior);
}

TEST_F(VisualizaRelatorioTest, BothExportsWriteWhatThePreviewShows) {
  QTemporaryDir pasta;
  TfrmVisualizaRelatorio v(nullptr, relatorio_, QString());
  {
    ScriptedDialogs d;
    d.expectFile().answer(pasta.filePath(QStringLiteral("pagamentos")));
    v.btPdfClick();
  }
  const QString pdf = kvtest::TextoPdf(pasta.filePath(QStringLiteral("pagamentos.pdf")));
  for (const char* s : {"PAGAMENTOS", "Pagamento 1", "Pagamento 120", "7.260,00"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s;
  {
    ScriptedDialogs d;
    d.expectFile().answer(pasta.filePath(QStringLiteral("pagamentos.xlsx")));
    v.btExcelClick();
  }
  kvtest::Planilha x(pasta.filePath(QStringLiteral("pagamentos.xlsx")));
  EXPECT_EQ(x.linhas(), 121);
  EXPECT_EQ(x.celula("A1").valor, QStringLiteral("Observação"));
  EXPECT_EQ(x.celula("A121").valor, QStringLiteral("Pagamento 120"));
  EXPECT_EQ(x.celula("B121").valor, QStringLiteral("120"));
  // A report without a list offers no spreadsheet.
  rel::Relatorio texto(QStringLiteral("AVISO"));
  texto.adicionar<rel::BlocoTexto>().texto = QStringLiteral("Sem lista.");
  TfrmVisualizaRelatorio vt(nullptr, texto, QString());
  EXPECT_FALSE(vt.btExcel->isEnabled());
}

}  // namespace
