// What a 30-item NFC-e receipt costs on the report engine: laid out and
// written as PDF, and laid out and turned into receipt-printer tag text. Run
// by hand (build/bin/kv_bench_danfce [--vezes N]); the tests never run it.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/Estatistica.h"
#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "platform/report/Saidas.h"

namespace {

// Builds the fixed receipt that both measures share. Its figures must agree with one another: 30
// items of 15.00 give 450.00 in products, less 6.00 of discounts, so the note and its payment come
// to 444.00.
vvnNFe::TNFe Documento30Itens() {
  vvnNFe::TNFe n;
  n.infNFe.ID = QStringLiteral("NFe35261212345678000195650010000012341000012348");
  n.infNFe.Versao = 4.0;
  n.Ide.modelo = 65;
  n.Ide.nNF = 1234;
  n.Ide.serie = 1;
  n.Ide.dEmi = dfe::DataHora(2026, 12, 19, 20, 0, 0);
  n.Emit.CNPJCPF = QStringLiteral("12345678000195");
  n.Emit.xNome = QStringLiteral("PIZZARIA BELLA LTDA");
  n.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
  n.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
  n.Emit.EnderEmit.UF = QStringLiteral("SP");
  dfe::Currency total;
  for (int i = 1; i <= 30; ++i) {
    auto& d = n.Det.Add();
    d.Prod.nItem = i;
    d.Prod.cProd = QString::number(100 + i);
    d.Prod.xProd = QStringLiteral("PRODUTO DE TESTE NÚMERO %1 COM DESCRIÇÃO LONGA").arg(i);
    d.Prod.qCom = dfe::Currency::DeInteiro(2);
    d.Prod.uCom = QStringLiteral("UN");
    d.Prod.vUnCom = 7.5;
    d.Prod.vProd = dfe::Currency::DeDouble(15);
    // Items 5, 10, 15, 20, 25 and 30 get a discount of 1.00, so some lines of the receipt carry
    // one and others do not.
    if (i % 5 == 0) d.Prod.vDesc = dfe::Currency::DeDouble(1);
    total += d.Prod.vProd;
  }
  n.Total.ICMSTot.vProd = total;
  // Written by hand rather than summed: the six discounts of the loop. Changing the item count or
  // the step of five means changing this too.
  n.Total.ICMSTot.vDesc = dfe::Currency::DeInteiro(6);
  n.Total.ICMSTot.vNF = total - n.Total.ICMSTot.vDesc;
  // One payment of the exact net total, so it has to come after vNF is set.
  n.pag.Add().vPag = n.Total.ICMSTot.vNF;
  n.procNFe.cStat = 100;
  n.procNFe.nProt = QStringLiteral("135260000123456");
  n.infNFeSupl.qrCode = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode?p=35261212345678000195650010000012341000012348|2|1|1|ABCDEF");
  n.infNFeSupl.urlChave = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta");
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin while being constructed;
  // offscreen lets the program run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int vezes = kvbench::Vezes(argc, argv, 20);
  // Built once, outside the timed functions, so filling the document is not part of either figure.
  const vvnNFe::TNFe n = Documento30Itens();
  vvnLayouts::TVUVeNFeDANFCeFortes d;
  d.MostraPreview = false;
  d.MostraStatus = false;
  d.LarguraBobina = 290;
  d.MargemEsquerda = 1.5;
  d.MargemDireita = 5.2;
  qint64 bytes = 0;
  // Each run writes to a new buffer in memory, so no disk time is counted and no run appends to an
  // earlier one. The size printed is that of the last run.
  const double pdf = kvbench::MedirMediana(vezes, [&] {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    d.ImprimirDANFEPDF(buf, &n);
    bytes = b.size();
  });
  qsizetype caracteres = 0;
  // The layout is prepared again inside each run, so this figure covers preparation plus
  // conversion to text, not the conversion alone.
  const double texto = kvbench::MedirMediana(vezes, [&] {
    caracteres = rpt::TextoTagsRolo(d.PrepararDocumento(&n, false, false), 48).size();
  });
  std::printf("DANFC-e de 30 itens, mediana de %d vezes (carga %s)\n", vezes, qPrintable(kvbench::CargaDaMaquina()));
  std::printf("  PDF (fluxo):            %8.2f ms  (%lld bytes)\n", pdf, static_cast<long long>(bytes));
  std::printf("  texto da impressora:    %8.2f ms  (%lld caracteres)\n", texto, static_cast<long long>(caracteres));
  return 0;
}
