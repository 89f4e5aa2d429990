// What the band report engine costs: a three-page A4 report and an 80 mm
// receipt, laid out, written as PDF and as printer text. Run by hand
// (build/bin/kv_bench_relatorios [--vezes N]); the tests never run it.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/devices/PosPrinterTags.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"

namespace {

// Gives the whole load line, trimmed, or "?" where /proc/loadavg cannot be opened, so a missing
// reading still prints something. main calls it before and after the measurements, which shows
// whether the machine was busy while they ran.
QString cargaDaMaquina() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QStringLiteral("?");
}

// Calls f one time more than vezes, since the first call is not timed. After sorting, index size/2
// is the middle: 21 runs give index 10, while an even count such as 4 gives index 2, the upper of
// the two middle values. vezes must be at least 1, or the index would fall outside the empty
// vector; main clamps it.
double medianaMs(int vezes, const std::function<void()>& f) {
  std::vector<double> t;
  f();  // warm-up: fonts and caches
  for (int i = 0; i < vezes; ++i) {
    QElapsedTimer c;
    c.start();
    f();
    t.push_back(c.nsecsElapsed() / 1e6);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// An A4 report of three pages: header, column header, 220 item rows with a
// wrapped description, a summary and the footer "fl. n/N".
struct A4 {
  rpt::TRLReport r;
  // Row counter shared by OnNeedData and BeforePrint. Prepare does not start from zero by itself,
  // so the caller sets it to 0 before each run.
  int i = 0;
  rpt::TRLMemo* desc = nullptr;
  rpt::TRLLabel* valor = nullptr;
  // The callbacks capture this, and desc and valor point into the report's own bands, so the
  // object has to stay where it was built; a copy's callbacks would still work on the original.
  A4() {
    r.Title = QStringLiteral("Três páginas");
    auto& cab = r.AddBand(QStringLiteral("cab"), rpt::btHeader, 40);
    auto& t = cab.Add<rpt::TRLLabel>(QStringLiteral("t"));
    t.Caption = QStringLiteral("DANFE - DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA");
    t.Font.Bold = true;
    t.Font.Size = 12;
    auto& col = r.AddBand(QStringLiteral("col"), rpt::btColumnHeader, 16);
    col.Borders.DrawBottom = true;
    col.Add<rpt::TRLLabel>(QStringLiteral("c")).Caption = QStringLiteral("CÓDIGO  DESCRIÇÃO  QTD  VL. UNIT  VL. TOTAL");
    auto& sub = r.AddSubDetail(QStringLiteral("itens"));
    // The old value is compared and then incremented, so the row being printed sees i from 1 to
    // 220. The call that ends the list still increments, leaving 221.
    sub.OnNeedData = [this] { return i++ < 220; };
    auto& det = sub.AddBand(QStringLiteral("item"), rpt::btDetail, 12);
    desc = &det.Add<rpt::TRLMemo>(QStringLiteral("desc"));
    desc->SetBounds(60, 0, 400, 12);
    desc->Font.Size = 7;
    valor = &det.Add<rpt::TRLLabel>(QStringLiteral("v"));
    valor->SetBounds(600, 0, 110, 12);
    valor->Alignment = rpt::taRightJustify;
    valor->Font.Size = 7;
    // Fills the two controls from the current i: row 1 shows "3,90" and row 220 shows "660,90".
    det.BeforePrint = [this](bool&) {
      desc->SetText(QStringLiteral("PRODUTO DE TESTE NÚMERO %1 COM UMA DESCRIÇÃO").arg(i));
      valor->Caption = QStringLiteral("%1,90").arg(i * 3);
    };
    auto& res = r.AddBand(QStringLiteral("res"), rpt::btSummary, 60);
    auto& m = res.Add<rpt::TRLMemo>(QStringLiteral("dados"));
    m.SetBounds(0, 0, 700, 60);
    m.SetText(QStringLiteral("Informações complementares\nDocumento emitido por ME ou EPP optante pelo Simples Nacional"));
    auto& rod = r.AddBand(QStringLiteral("rod"), rpt::btFooter, 16);
    auto& fl = rod.Add<rpt::TRLSystemInfo>(QStringLiteral("fl"));
    fl.Info = rpt::itPagePreview;
    fl.Caption = QStringLiteral("fl. ");
    fl.SetBounds(600, 0, 110, 14);
    fl.Alignment = rpt::taRightJustify;
  }
};

// An 80 mm receipt: logo, issuer, 20 items, totals, QR code.
struct Cupom {
  rpt::TRLReport r;
  int i = 0;
  rpt::TRLLabel* item = nullptr;
  Cupom() {
    r.PageWidth = 302;
    r.AlturaPagina = rpt::apConteudo;
    r.MarginLeft = r.MarginRight = 1;
    r.MarginTop = r.MarginBottom = 2;
    auto& cab = r.AddBand(QStringLiteral("cab"), rpt::btHeader, 90);
    auto& logo = cab.Add<rpt::TRLImage>(QStringLiteral("logo"));
    // QImage leaves its pixels uninitialised, so the fill is what gives the logo the same content
    // in every run.
    QImage img(120, 50, QImage::Format_RGB32);
    img.fill(Qt::black);
    logo.Picture = img;
    logo.Stretch = true;
    logo.SetBounds(90, 0, 120, 50);
    auto& nome = cab.Add<rpt::TRLLabel>(QStringLiteral("nome"));
    nome.Caption = QStringLiteral("PIZZARIA BELLA LTDA");
    nome.Alignment = rpt::taCenter;
    nome.SetBounds(0, 60, 300, 14);
    auto& sub = r.AddSubDetail(QStringLiteral("itens"));
    sub.OnNeedData = [this] { return i++ < 20; };
    auto& det = sub.AddBand(QStringLiteral("item"), rpt::btDetail, 12);
    item = &det.Add<rpt::TRLLabel>(QStringLiteral("i"));
    item->Font.Size = 7;
    // The number is padded with zeros to three digits: row 1 prints "001" and row 20 prints "020".
    det.BeforePrint = [this](bool&) { item->Caption = QStringLiteral("%1 PIZZA GRANDE 1 UN X 59,90").arg(i, 3, 10, QChar('0')); };
    auto& q = r.AddBand(QStringLiteral("qr"), rpt::btSummary, 130);
    auto& qr = q.Add<rpt::TRLQRCode>(QStringLiteral("qr"));
    qr.Text = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode?p=35240612345678000190650010000001231000001234|2|1|1|ABCDEF");
    // Centred on the 300 units the name label spans: (300 - 130) / 2 = 85.
    qr.SetBounds(85, 0, 130, 130);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform plugin while being constructed. With
  // offscreen the benchmark needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int vezes = 21;
  // Stops one short of the end so that argv[k + 1] exists; a final --vezes without a value is
  // ignored. Text that is not a number converts to 0 and is raised to 1.
  for (int k = 1; k + 1 < argc; ++k)
    if (QByteArray(argv[k]) == "--vezes") vezes = std::max(1, QByteArray(argv[k + 1]).toInt());
  std::printf("carga no início: %s\n", qPrintable(cargaDaMaquina()));
  std::printf("mediana de %d execuções (ms)\n", vezes);

  // Writes into memory, so the PDF figure holds no disk time. The size returned is what main
  // prints.
  auto pdf = [](const rpt::TRLDocumento& d) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    rpt::GravarPdf(d, buf, {});
    return b.size();
  };

  {
    A4 a;
    rpt::TRLDocumento doc;
    // Without the reset, every run after the warm-up would start past 220 and lay out no items.
    // doc keeps the last layout, which the PDF and text measurements below reuse, so neither
    // includes layout time.
    const double montar = medianaMs(vezes, [&] { a.i = 0; doc = a.r.Prepare(); });
    const double p = medianaMs(vezes, [&] { pdf(doc); });
    const double t = medianaMs(vezes, [&] { (void)rpt::DespejoTexto(doc); });
    std::printf("A4 de %zu páginas: montar %.1f, PDF %.1f (%lld bytes), texto %.1f\n", doc.paginas.size(), montar, p,
                static_cast<long long>(pdf(doc)), t);
  }
  {
    Cupom c;
    rpt::TRLDocumento doc;
    const double montar = medianaMs(vezes, [&] { c.i = 0; doc = c.r.Prepare(); });
    const double p = medianaMs(vezes, [&] { pdf(doc); });
    dev::TOpcoesTraducao o;
    o.modelo = dev::ppEscPosEpson;
    QByteArray bytes;
    // Times both halves of the printer path together: the tagged text made from the layout, then
    // its translation into printer bytes. The last result stays in bytes for the size printed
    // below.
    const double t = medianaMs(vezes, [&] {
      bytes = dev::TraduzirTagsPos(rpt::TextoTagsRolo(doc, 48), o, dev::TModoTags::Traduzir);
    });
    std::printf("cupom de 80 mm (%.0f px de altura): montar %.1f, PDF %.1f, texto da impressora %.1f (%lld bytes)\n",
                doc.paginas.front().altura, montar, p, t, static_cast<long long>(bytes.size()));
  }
  std::printf("carga no fim: %s\n", qPrintable(cargaDaMaquina()));
  return 0;
}
