// What a five-page portrait DANFE costs on the report engine: the layout
// prepared alone, and prepared and written as PDF. Run by hand
// (build/bin/kv_bench_danfe [--vezes N]); the tests never run it.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/Estatistica.h"
#include "fiscal/layouts/NFeDANFeRL.h"

namespace {

// An authorised NF-e whose items fill five pages.
vvnNFe::TNFe DocumentoCincoPaginas(int itens) {
  // The items differ only in number, code and description, so the item count alone sets the length
  // of the document and its total: 150 items of 15.00 make 2250.00.
  vvnNFe::TNFe n;
  n.infNFe.ID = QStringLiteral("NFe35261212345678000195550010000012341000012348");
  n.infNFe.Versao = 4.0;
  n.Ide.modelo = 55;
  n.Ide.nNF = 1234;
  n.Ide.serie = 1;
  n.Ide.natOp = QStringLiteral("VENDA");
  n.Ide.tpNF = dfe::tnSaida;
  n.Ide.dEmi = dfe::DataHora(2026, 12, 19, 20, 0, 0);
  n.Emit.CNPJCPF = QStringLiteral("12345678000195");
  n.Emit.xNome = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS LTDA");
  n.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
  n.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
  n.Emit.EnderEmit.UF = QStringLiteral("SP");
  n.Dest.CNPJCPF = QStringLiteral("98765432000198");
  n.Dest.xNome = QStringLiteral("PIZZARIA BELLA LTDA");
  dfe::Currency total;
  for (int i = 1; i <= itens; ++i) {
    auto& d = n.Det.Add();
    d.Prod.nItem = i;
    d.Prod.cProd = QString::number(100 + i);
    d.Prod.xProd = QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i);
    d.Prod.NCM = QStringLiteral("21069090");
    d.Prod.CFOP = QStringLiteral("5102");
    d.Prod.qCom = dfe::Currency::DeInteiro(2);
    d.Prod.uCom = QStringLiteral("UN");
    d.Prod.vUnCom = 7.5;
    d.Prod.vProd = dfe::Currency::DeDouble(15);
    total += d.Prod.vProd;
  }
  n.Total.ICMSTot.vProd = total;
  // No item has a discount here, so the note's total equals the products' total.
  n.Total.ICMSTot.vNF = total;
  n.procNFe.cStat = 100;
  n.procNFe.nProt = QStringLiteral("135260000123456");
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is constructed, since the platform plugin is chosen there; no display
  // is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int vezes = kvbench::Vezes(argc, argv, 20);
  vvnLayouts::TVUVeNFeDANFeRL d;
  d.MostraPreview = false;
  d.MostraStatus = false;
  // As many items as five pages hold.
  int itens = 150;
  // The count starts at 150 and grows by 10 (160, 170 and so on) until the layout reaches five
  // pages, with the whole document rebuilt each time. The loop only raises the count, so a layout
  // that fits fewer items to a page can give more than five pages. It also prepares the layout at
  // least once before any timing starts.
  vvnNFe::TNFe n = DocumentoCincoPaginas(itens);
  while (d.PrepararDocumento(n).paginas.size() < 5) n = DocumentoCincoPaginas(itens += 10);
  // Taken from the measured runs and printed, so the report shows the real page count instead of
  // assuming five.
  size_t paginas = 0;
  // The prepared document is a temporary, so releasing it is timed along with building it.
  const double preparar = kvbench::MedirMediana(vezes, [&] { paginas = d.PrepararDocumento(n).paginas.size(); });
  qint64 bytes = 0;
  // Starts from the document again rather than from pages already prepared, so the gap between
  // this figure and the previous one approximates the cost of writing the PDF.
  const double pdf = kvbench::MedirMediana(vezes, [&] {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    d.ImprimirDANFEPDF(buf, &n);
    bytes = b.size();
  });
  std::printf("DANFE retrato de %d itens em %zu páginas, mediana de %d vezes (carga %s)\n", itens, paginas, vezes,
              qPrintable(kvbench::CargaDaMaquina()));
  std::printf("  preparação:             %8.2f ms\n", preparar);
  std::printf("  PDF (fluxo):            %8.2f ms  (%lld bytes)\n", pdf, static_cast<long long>(bytes));
  return 0;
}
