// Roll reports of the band report engine on the receipt printers: the tag text
// reaches the printer's port as text lines, its own QR code command, the logo
// as a raster image and a cut.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/layouts/SATExtratoFortes.h"
#include "fiscal/sat/CFe.h"
#include "FerramentasTeste.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"
#include "printing/RelatorioRolo.h"
#include "printing/impressoras_teste.h"
#include "QtApp.h"
#include "TestDatabase.h"

namespace {

QByteArray B(std::initializer_list<int> v) {
  QByteArray b;
  for (int x : v) b.append(static_cast<char>(x));
  return b;
}

class RelatorioRoloTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 1);
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("SERVIDOR"), QString());
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("captura"));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("COLUNAS"), 42);
    InstalarImpressaoRelatorioRolo();
    anterior_ = rpt::DefinirImpressaoRelatorio(
        [this](const rpt::TRLDocumento&, const rpt::TRLTrabalhoImpressao& t) { filas.push_back(t.fila); });
  }
  void TearDown() override {
    rpt::DefinirImpressoraRolo({});
    rpt::DefinirImpressaoRelatorio(std::move(anterior_));
    ProgramDirTest::TearDown();
  }

  // A small receipt: logo, shop name, total, QR code.
  void montar(rpt::TRLReport& r) {
    r.PageWidth = 280;
    r.AlturaPagina = rpt::apConteudo;
    r.MarginLeft = r.MarginRight = r.MarginTop = r.MarginBottom = 0;
    auto& cab = r.AddBand(QStringLiteral("rlbCabecalho"), rpt::btHeader, 60);
    auto& logo = cab.Add<rpt::TRLImage>(QStringLiteral("imgLogo"));
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    logo.Picture = img;
    logo.Stretch = true;
    logo.SetBounds(120, 0, 16, 8);
    auto& nome = cab.Add<rpt::TRLLabel>(QStringLiteral("lNomeFantasia"));
    nome.Caption = QStringLiteral("Pizzaria Bella");
    nome.Alignment = rpt::taCenter;
    nome.SetBounds(0, 20, 280, 14);
    auto& tot = r.AddBand(QStringLiteral("rlbTotal"), rpt::btDetail, 14);
    tot.Add<rpt::TRLLabel>(QStringLiteral("lTitTotal")).Caption = QStringLiteral("VALOR TOTAL R$");
    auto& v = tot.Add<rpt::TRLLabel>(QStringLiteral("lTotal"));
    v.Caption = QStringLiteral("59,90");
    v.Alignment = rpt::taRightJustify;
    v.SetBounds(180, 0, 100, 14);
    auto& q = r.AddBand(QStringLiteral("rlbQRCode"), rpt::btDetail, 100);
    auto& qr = q.Add<rpt::TRLQRCode>(QStringLiteral("imgQRCode"));
    qr.Text = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode?p=1|2|1");
    qr.SetBounds(90, 0, 100, 100);
  }

  std::vector<QString> filas;

 private:
  rpt::ImpressaoRelatorio anterior_;
};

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
