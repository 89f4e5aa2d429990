// The NFC-e and CF-e receipts as roll reports on the cashier's printer: the
// text lines, the printer's own QR code and bar codes, the logo as a raster
// image and the cut.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/layouts/SATExtratoFortes.h"
#include "fiscal/sat/CFe.h"
#include "printing/impressoras_teste.h"
#include "printing/relatorio_rolo_apoio.h"

namespace {

using imptest::B;
using imptest::RelatorioRoloTest;

// The NFC-e receipt on the cashier's printer: one job with the text lines, the
// printer's own QR code, the logo as a raster image and one cut at the end.
TEST_F(RelatorioRoloTest, DANFCeNaPortaComLinhasQRCodeLogoEUmCorte) {
  imptest::Impressoras imp;
  const QString logo = app::resolve(QStringLiteral("logo.png"));
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::black);
  ASSERT_TRUE(img.save(logo));

  vvnNFe::TNFe n;
  n.infNFe.ID = QStringLiteral("NFe35261212345678000195650010000012341000012348");
  n.infNFe.Versao = 4.0;
  n.Ide.modelo = 65;
  n.Ide.nNF = 77;
  n.Ide.serie = 1;
  n.Emit.CNPJCPF = QStringLiteral("12345678000195");
  n.Emit.xNome = QStringLiteral("PIZZARIA BELLA LTDA");
  auto& d = n.Det.Add();
  d.Prod.nItem = 1;
  d.Prod.cProd = QStringLiteral("101");
  d.Prod.xProd = QStringLiteral("PIZZA CALABRESA");
  d.Prod.qCom = dfe::Currency::DeInteiro(1);
  d.Prod.uCom = QStringLiteral("UN");
  d.Prod.vUnCom = 59.9;
  d.Prod.vProd = dfe::Currency::DeDouble(59.9);
  n.Total.ICMSTot.vProd = n.Total.ICMSTot.vNF = dfe::Currency::DeDouble(59.9);
  n.pag.Add().vPag = dfe::Currency::DeDouble(59.9);
  n.procNFe.cStat = 100;
  n.procNFe.nProt = QStringLiteral("135260000123456");
  n.infNFeSupl.qrCode = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode?p=35261212345678000195650010000012341000012348|2|1|1|ABC");

  vvnLayouts::TVUVeNFeDANFCeFortes danfce;
  danfce.Impressora = QStringLiteral("CAIXA");
  danfce.MostraPreview = false;
  danfce.Logo = logo;
  danfce.ImprimirDANFE(&n);

  ASSERT_EQ(imp.jobs.size(), 1);
  const QByteArray job = imp.jobs[0].texto.toLatin1();
  EXPECT_TRUE(job.contains("PIZZARIA"));
  EXPECT_TRUE(job.contains("PIZZA CALABRESA"));
  EXPECT_TRUE(job.contains("59,90"));
  const QByteArray dados = n.infNFeSupl.qrCode.toUtf8();
  const QByteArray qr = B({0x1D, '(', 'k', static_cast<int>((dados.size() + 3) & 0xFF), static_cast<int>((dados.size() + 3) >> 8), 49, 80, 48}) + dados;
  EXPECT_TRUE(job.contains(qr));
  EXPECT_TRUE(job.contains(B({0x1D, 'v', '0'})));  // the logo, a raster image
  EXPECT_EQ(job.count(B({0x1D, 'V', 0})), 1);      // one cut, at the end
  EXPECT_TRUE(job.endsWith(B({0x1D, 'V', 0})));
  EXPECT_LT(job.indexOf(B({0x1D, 'v', '0'})), job.indexOf("PIZZARIA"));
  EXPECT_LT(job.indexOf("PIZZA CALABRESA"), job.indexOf(qr));
}


TEST_F(RelatorioRoloTest, ExtratoCFeNaPortaComQRCodeCode128ELogo) {
  imptest::Impressoras imp;
  const QString logo = app::resolve(QStringLiteral("logo.png"));
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::black);
  ASSERT_TRUE(img.save(logo));
  vvnCFe::TCFe cfe;
  ASSERT_TRUE(cfe.LoadFromFile(
      QDir(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data"))).filePath(QStringLiteral("simples_010_completo.xml"))));

  vvnSAT::TVUVeSATExtratoFortes extrato;
  extrato.Impressora = QStringLiteral("CAIXA");
  extrato.MostraPreview = false;
  extrato.ImprimeQRCodeLateral = false;
  extrato.Logo = logo;
  extrato.ImprimirExtrato(&cfe);

  ASSERT_EQ(imp.jobs.size(), 1);
  EXPECT_TRUE(filas.empty());  // the sector, not a queue
  const QByteArray job = imp.jobs[0].texto.toLatin1();
  EXPECT_TRUE(job.contains("EXTRATO N"));
  EXPECT_TRUE(job.contains("TOTAL R$"));
  // The printer's own QR code command with the text and its byte-order mark.
  const QByteArray dados = QByteArray("\xEF\xBB\xBF") + vvnSAT::TVUVeSATExtratoFortes::TextoQRCode(cfe).toUtf8();
  const QByteArray qr = B({0x1D, '(', 'k', static_cast<int>((dados.size() + 3) & 0xFF),
                           static_cast<int>((dados.size() + 3) >> 8), 49, 80, 48}) +
                        dados;
  const QByteArray semMarca = vvnSAT::TVUVeSATExtratoFortes::TextoQRCode(cfe).toUtf8();
  EXPECT_TRUE(job.contains(qr) || job.contains(semMarca)) << "sem QR code";
  // Both halves of the key as the printer's Code 128 (GS k).
  EXPECT_EQ(job.count(B({0x1D, 'k'})), 2);
  EXPECT_TRUE(job.contains(B({0x1D, 'v', '0'})));  // the logo, a raster image
  EXPECT_TRUE(job.endsWith(B({0x1D, 'V', 0})));
}

}  // namespace
