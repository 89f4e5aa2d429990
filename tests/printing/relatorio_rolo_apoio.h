#pragma once
// The fixture of the roll report tests (the receipt reports of the band report
// engine, the fiscal ones included): the cashier's printer and a small receipt.
#include <gtest/gtest.h>

#include <QImage>
#include <initializer_list>
#include <vector>

#include "FerramentasTeste.h"
#include "QtApp.h"
#include "TestDatabase.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"
#include "printing/RelatorioRolo.h"

namespace imptest {

// The bytes given, as a byte array.
inline QByteArray B(std::initializer_list<int> v) {
  QByteArray b;
  for (int x : v) b.append(static_cast<char>(x));
  return b;
}

// The cashier's printer (model 1, 42 columns, the port "captura") and the
// roll printing installed; the jobs sent to a queue instead of a sector are
// kept in `filas`.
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

}  // namespace imptest
