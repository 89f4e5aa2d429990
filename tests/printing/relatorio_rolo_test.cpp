// Roll reports of the band report engine on the receipt printers: the tag text
// reaches the printer's port as text lines, its own QR code command, the logo
// as a raster image and a cut.
#include <gtest/gtest.h>

#include "printing/impressoras_teste.h"
#include "printing/relatorio_rolo_apoio.h"

namespace {

using imptest::B;
using imptest::RelatorioRoloTest;

TEST_F(RelatorioRoloTest, RoloChegaAPortaComoTextoQRCodeRasterECorte) {
  for (const QString& nome : {QStringLiteral("caixa"), QStringLiteral("\\\\\\captura")}) {
    imptest::Impressoras imp;
    rpt::TRLReport r;
    montar(r);
    r.Printer.SelectPrinter(nome);
    r.Printer.Copies = 2;
    ASSERT_TRUE(r.Print());
    ASSERT_EQ(imp.jobs.size(), 2) << nome.toStdString();  // one job per copy
    const QByteArray job = imp.jobs[0].texto.toLatin1();
    EXPECT_TRUE(job.startsWith(B({0x1B, '@'})));
    EXPECT_TRUE(job.contains("Pizzaria Bella"));
    // 42 columns: the title on the left, the value ending at the right edge.
    EXPECT_TRUE(job.contains("VALOR TOTAL R$" + QByteArray(42 - 14 - 5, ' ') + "59,90"));
    // The logo: GS v 0, 16 x 8 report pixels are 34 x 17 dots (5 bytes a row).
    EXPECT_TRUE(job.contains(B({0x1D, 'v', '0', 0, 5, 0, 17, 0})));
    // The QR code with the printer's own command.
    const QByteArray dados = "https://www.nfce.fazenda.sp.gov.br/qrcode?p=1|2|1";
    QByteArray guarda = B({0x1D, '(', 'k', static_cast<int>(dados.size() + 3), 0, 49, 80, 48}) + dados;
    EXPECT_TRUE(job.contains(guarda));
    EXPECT_TRUE(job.contains(B({0x1D, '(', 'k', 3, 0, 49, 81, 48})));
    // The cut at the end.
    EXPECT_TRUE(job.endsWith(B({0x1D, 'V', 0})));
    EXPECT_LT(job.indexOf("Pizzaria"), job.indexOf("VALOR TOTAL"));
    EXPECT_LT(job.indexOf("VALOR TOTAL"), job.indexOf(guarda));
  }
  EXPECT_TRUE(filas.empty());
}

TEST_F(RelatorioRoloTest, ImpressoraQueNaoESetorVaiParaAFila) {
  imptest::Impressoras imp;
  rpt::TRLReport r;
  montar(r);
  r.Printer.SelectPrinter(QStringLiteral("\\\\SERVIDOR\\EPSON_TM"));
  ASSERT_TRUE(r.Print());
  EXPECT_TRUE(imp.jobs.isEmpty());
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0], QStringLiteral("EPSON_TM"));
  QString setor;
  int colunas = 0;
  EXPECT_TRUE(SetorDaImpressoraRelatorio(QStringLiteral(" Caixa "), setor, colunas));
  EXPECT_EQ(setor, QStringLiteral("CAIXA"));
  EXPECT_EQ(colunas, 42);
  EXPECT_FALSE(SetorDaImpressoraRelatorio(QString(), setor, colunas));
  EXPECT_FALSE(SetorDaImpressoraRelatorio(QStringLiteral("COZINHA"), setor, colunas));
}

TEST_F(RelatorioRoloTest, SetorQueNaoConfiguraLevantaErro) {
  imptest::Impressoras imp;
  imp.recusadas.insert(QStringLiteral("captura"));
  imp.recusadas.insert(QStringLiteral("\\\\\\captura"));
  rpt::TRLReport r;
  montar(r);
  r.Printer.SelectPrinter(QStringLiteral("CAIXA"));
  EXPECT_THROW(r.Print(), std::runtime_error);
  EXPECT_TRUE(imp.jobs.isEmpty());
}

}  // namespace
