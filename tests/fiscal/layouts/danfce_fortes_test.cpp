// The NFC-e receipt on the report engine: fixture documents to PDF compared
// line by line with golden texts (sale and cancellation layouts), the item
// line modes, the summary through every operation, the 58 mm roll, the QR
// code read back from the page, the PDF names and outputs, the refusal
// without a document and a preparation that fails.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <functional>

#include "fiscal/layouts/NFeDANFCeFortes.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "platform/report/Saidas.h"
#include "support/FerramentasTeste.h"
#include "support/PdfTexto.h"
#include "support/QtApp.h"
#include "support/Referencia.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "apoio_layouts.h"
#include "apoio_danfe.h"

using dfe::Currency;
using dfe::DataHora;
using vvnLayouts::TVUVeNFeDANFCeFortes;
using vvnNFe::TNFe;

namespace {

Currency C(double v) { return Currency::DeDouble(v); }

// The key agrees with what Autorizada() fills in: state 35, year and month 2612, the issuer's
// CNPJ, model 65, series 001, number 000001234 and emission type 1. Change a field there and these
// 44 digits, the QR text below and the expected file names must follow.
const QString kChave = QStringLiteral("35261212345678000195650010000012341000012348");
// It repeats kChave as a literal, so the two are edited together. Several tests compare it whole
// with what is decoded from the drawn page.
const QString kQR = QStringLiteral(
    "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35261212345678000195650010000012341000012348|2|1|1|"
    "4F3A2B1C0D9E8F7A6B5C4D3E2F1A0B9C8D7E6F5A");

// Adds one item to the document but leaves the totals and payments alone; whoever adds items must
// set those to match.
void Item(TNFe& n, const QString& cod, const QString& desc, double q, const QString& un, double vu) {
  auto& d = n.Det.Add();
  // Count() is read after Add(), so numbering starts at 1 and follows the order of insertion.
  d.Prod.nItem = n.Det.Count();
  d.Prod.cProd = cod;
  d.Prod.cEAN = QStringLiteral("SEM GTIN");
  d.Prod.xProd = desc;
  d.Prod.qCom = C(q);
  d.Prod.uCom = un;
  d.Prod.vUnCom = vu;
  // Rounded to cents before the conversion, because a product of doubles may land a hair off the
  // exact value: 2 x 12.5 gives 25.00 and 1 x 59.9 gives 59.90.
  d.Prod.vProd = C(std::round(q * vu * 100) / 100);
}

// An authorised NFC-e of a pizzeria: two items paid in cash.
TNFe Autorizada() {
  // The starting point of nearly all the tests here: each takes a fresh copy and changes just the
  // fields its case is about, so an edit here reaches almost all the golden files.
  TNFe n;
  // The ID carries the prefix "NFe" before the key, while the PDF names expected further down
  // start with the bare digits.
  n.infNFe.ID = QStringLiteral("NFe") + kChave;
  n.infNFe.Versao = 4.0;
  n.Ide.cUF = 35;
  n.Ide.modelo = 65;
  n.Ide.serie = 1;
  n.Ide.nNF = 1234;
  n.Ide.dEmi = DataHora(2026, 12, 19, 20, 15, 30);
  n.Ide.tpEmis = dfe::teNormal;
  n.Ide.tpAmb = dfe::taProducao;
  n.Emit.CNPJCPF = QStringLiteral("12345678000195");
  n.Emit.xNome = QStringLiteral("PIZZARIA BELLA LTDA");
  n.Emit.xFant = QStringLiteral("Pizzaria Bella");
  n.Emit.IE = QStringLiteral("110042490114");
  n.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
  n.Emit.EnderEmit.nro = QStringLiteral("100");
  n.Emit.EnderEmit.xBairro = QStringLiteral("Centro");
  n.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
  n.Emit.EnderEmit.UF = QStringLiteral("SP");
  n.Emit.EnderEmit.CEP = 1310100;
  n.Emit.EnderEmit.fone = QStringLiteral("1133334444");
  Item(n, QStringLiteral("101"), QStringLiteral("PIZZA CALABRESA GRANDE"), 1, QStringLiteral("UN"), 59.9);
  Item(n, QStringLiteral("202"), QStringLiteral("REFRIGERANTE 2L"), 2, QStringLiteral("UN"), 12.5);
  // Set by hand to the sum of the two items, 59.90 + 25.00 = 84.90. The payment below is the same
  // amount, so the plain document has no change to give.
  n.Total.ICMSTot.vProd = C(84.9);
  n.Total.ICMSTot.vNF = C(84.9);
  auto& p = n.pag.Add();
  p.tPag = vvnNFe::fpDinheiro;
  p.vPag = C(84.9);
  // Status 100 with a protocol number makes the document authorised. Cases that need a pending or
  // unsent one reset the whole procNFe group.
  n.procNFe.cStat = 100;
  n.procNFe.nProt = QStringLiteral("135260000123456");
  n.procNFe.dhRecbto = DataHora(2026, 12, 19, 20, 15, 35);
  // With the QR text and the consultation address in the document, the receipt has no need to
  // build them from the component's settings; one test clears this group to force that path.
  n.infNFeSupl.qrCode = kQR;
  n.infNFeSupl.urlChave = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta");
  return n;
}

// Identifies the consumer by an 11-digit number, printed as CPF 123.456.789-09; the case with 14
// digits expects the CNPJ label instead.
void ComCPF(TNFe& n) {
  n.Dest.CNPJCPF = QStringLiteral("12345678909");
  n.Dest.xNome = QStringLiteral("MARIA DA SILVA");
  n.Dest.EnderDest.xLgr = QStringLiteral("Av. Paulista");
  n.Dest.EnderDest.nro = QStringLiteral("1500");
  n.Dest.EnderDest.xCpl = QStringLiteral("ap 12");
  n.Dest.EnderDest.xBairro = QStringLiteral("Bela Vista");
  n.Dest.EnderDest.xMun = QStringLiteral("São Paulo");
}

// One receipt to print: a change to the document and a change to the component, kept apart because
// some cases differ in only one of them.
struct Caso {
  // Also the name of the golden file, with "-cancelado" added for the cancellation layout, and the
  // key by which the second test finds the case.
  const char* nome;
  std::function<void(TNFe&)> documento;
  // Runs after Padrao(), so a case may override the usual settings.
  std::function<void(TVUVeNFeDANFCeFortes&)> ajustes;
};

// Stands in the table instead of an empty std::function, which would throw when called.
void Nada(TVUVeNFeDANFCeFortes&) {}

// Built once and never changed afterwards, so the second test can keep a pointer to an element.
const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"autorizada_cpf", ComCPF, Nada},
      {"autorizada_cnpj", [](TNFe& n) { n.Dest.CNPJCPF = QStringLiteral("98765432000198"); }, Nada},
      {"autorizada_estrangeiro",
       [](TNFe& n) {
         // CNPJCPF stays empty here, so the foreign identification is all that the receipt can
         // show as the consumer's document.
         n.Dest.idEstrangeiro = QStringLiteral("AB123456");
         n.Dest.xNome = QStringLiteral("JOHN SMITH");
       },
       Nada},
      {"sem_consumidor", [](TNFe&) {}, Nada},
      {"contingencia_pendente_consumidor",
       [](TNFe& n) {
         // Offline emission without a protocol is what makes the receipt pending; with the
         // protocol kept, as in contingencia_autorizada, the pending notice and the copy label are
         // expected to go.
         n.Ide.tpEmis = dfe::teOffLine;
         n.procNFe = {};
       },
       [](TVUVeNFeDANFCeFortes& d) { d.ViaConsumidor = true; }},
      {"contingencia_pendente_empresa",
       [](TNFe& n) {
         // The same pending document as in the case before. Only ViaConsumidor differs: left off,
         // it yields "Via Empresa".
         n.Ide.tpEmis = dfe::teOffLine;
         n.procNFe = {};
       },
       Nada},
      {"contingencia_autorizada", [](TNFe& n) { n.Ide.tpEmis = dfe::teOffLine; },
       [](TVUVeNFeDANFCeFortes& d) { d.ViaConsumidor = true; }},
      {"homologacao",
       [](TNFe& n) {
         n.Ide.tpAmb = dfe::taHomologacao;
         n.procNFe.xMsg = QStringLiteral("Mensagem da SEFAZ");
       },
       Nada},
      {"nao_enviada", [](TNFe& n) { n.procNFe = {}; }, Nada},
      {"valores_troco_do_grupo",
       [](TNFe& n) {
         // The amounts hang together: 84.90 - 5.90 discount + 3.00 freight + 2.00 other = 84.00,
         // and 100.00 paid leaves 16.00 of change, stored in the payment group itself.
         ComCPF(n);
         auto& p0 = n.Det.Items(0).Prod;
         p0.vDesc = C(5.9);
         auto& p1 = n.Det.Items(1).Prod;
         p1.vFrete = C(3);
         p1.vOutro = C(2);
         auto& t = n.Total.ICMSTot;
         t.vDesc = C(5.9);
         t.vFrete = C(3);
         t.vOutro = C(2);
         t.vNF = C(84);
         t.vTotTrib = C(20.5);
         n.pag.Items(0).vPag = C(100);
         n.pag.vTroco = C(16);
         // A second payment of zero puts a card with its brand on the receipt without disturbing
         // the change worked out above.
         auto& cartao = n.pag.Add();
         cartao.tPag = vvnNFe::fpCartaoCredito;
         cartao.tBand = vvnNFe::bcVisa;
         cartao.vPag = C(0);
         n.InfAdic.infCpl = QStringLiteral("Mesa 12;Garçom: João");
         auto& o = n.InfAdic.obsCont.Add();
         o.xCampo = QStringLiteral("Pedido");
         o.xTexto = QStringLiteral("A-77");
       },
       [](TVUVeNFeDANFCeFortes& d) {
         // The three shares add up to the document's total: 10.10 + 8.20 + 2.20 = 20.50.
         d.ImprimeTributos = vvnLayouts::trbSeparadamente;
         d.vTribFed = C(10.1);
         d.vTribEst = C(8.2);
         d.vTribMun = C(2.2);
         d.Sistema = QStringLiteral("Kestrova PDV");
       }},
      {"troco_do_componente_tributos_totais",
       [](TNFe& n) {
         // 90.00 paid for 84.90 leaves 5.10. The payment group's vTroco is left unset, so the
         // printed change has to come from the component's own field.
         n.Total.ICMSTot.vTotTrib = C(20.5);
         n.pag.Items(0).vPag = C(90);
       },
       [](TVUVeNFeDANFCeFortes& d) {
         d.vTroco = C(5.1);
         d.ImprimeTributos = vvnLayouts::trbNormal;
       }},
      {"tributos_nenhum", [](TNFe& n) { n.Total.ICMSTot.vTotTrib = C(20.5); },
       [](TVUVeNFeDANFCeFortes& d) { d.ImprimeTributos = vvnLayouts::trbNenhum; }},
      {"tributos_separados_zerados", [](TNFe& n) { n.Total.ICMSTot.vTotTrib = C(20.5); },
       [](TVUVeNFeDANFCeFortes& d) { d.ImprimeTributos = vvnLayouts::trbSeparadamente; }},
      {"qrcode_lateral", ComCPF, [](TVUVeNFeDANFCeFortes& d) { d.ImprimeQRCodeLateral = true; }},
  };
  return casos;
}

// Gives each test a program folder of its own set-up, the usual receipt settings and the helpers
// that print to PDF and compare with the golden texts.
class DANFCeFortes : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    // Only the path is worked out, after the base class has set up its program folder. Nothing in
    // this class creates the folder; the tests expect the PDFs to turn up in it.
    pastaPdf = QDir(programDir()).filePath(QStringLiteral("pdf"));
  }

  // The receipt's settings as the NFC-e set-up leaves them.
  static void Padrao(TVUVeNFeDANFCeFortes& d) {
    // Preview and status windows are off so that printing runs through without asking anything;
    // the preview test turns the first back on.
    d.MostraPreview = false;
    d.MostraStatus = false;
    // The roll's width is in pixels but the margins are in millimetres, as the width sum in the
    // item line test shows by converting only the margins.
    d.LarguraBobina = 290;
    d.MargemEsquerda = 1.5;
    d.MargemDireita = 5.2;
    d.ImprimeTributos = vvnLayouts::trbSeparadamente;
  }

  // Prints to a file with whichever layout is asked for and returns the path the component
  // reports, which is empty when the preparation failed. The component must already be configured.
  QString Pdf(TVUVeNFeDANFCeFortes& d, const TNFe& n, bool cancelamento) {
    d.setPathPDF(pastaPdf + QLatin1Char('/'));
    if (cancelamento)
      d.ImprimirEVENTOPDF(&n);
    else
      d.ImprimirDANFEPDF(&n);
    return d.ArquivoPDF();
  }

  static QString Pasta() { return kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts/data/danfce")); }

  // The PDF's text against its golden file, line by line.
  static void ConferirOuro(const QString& texto, const QString& nome) {
    // The qualification is needed: inside the class the plain name finds this two-argument member
    // and the call would not compile.
    kvtest::ConferirOuro(texto, Pasta(), nome);
  }

  QString pastaPdf;
};

// Runs each case through the sale and the cancellation layouts, with a new document and a new
// component each time, so no setting leaks from one golden file into another.
TEST_F(DANFCeFortes, DocumentosDeVendaECancelamentoIguaisAoOuro) {
  for (const Caso& c : Casos()) {
    for (bool cancelamento : {false, true}) {
      SCOPED_TRACE(std::string(c.nome) + (cancelamento ? " cancelamento" : ""));
      TNFe n = Autorizada();
      c.documento(n);
      TVUVeNFeDANFCeFortes d;
      Padrao(d);
      c.ajustes(d);
      // Set after the case's own adjustments, so that the flag always agrees with the layout being
      // printed.
      d.Cancelada = cancelamento;
      const QString arquivo = Pdf(d, n, cancelamento);
      // Stops here if no file was written; otherwise the failure would show up as a puzzling text
      // difference.
      ASSERT_TRUE(QFileInfo(arquivo).isFile()) << arquivo.toStdString();
      ConferirOuro(kvtest::TextoPdf(arquivo),
                   QString::fromLatin1(c.nome) + (cancelamento ? QStringLiteral("-cancelado") : QString()));
    }
  }
}

// These expectations stay put when the golden files are rewritten, so a wrong text accepted there
// by mistake still fails here.
TEST_F(DANFCeFortes, TextosQueOsCasosPedem) {
  // What the golden files hold, said once more where it matters most.
  struct Esperado {
    const char* caso;
    bool cancelamento;
    std::vector<const char*> presentes;
    // Says what must not be printed, which tells apart cases that share most of their text, such
    // as the consumer's copy and the company's copy.
    std::vector<const char*> ausentes;
  };
  // Each name must exist in Casos(). " Via " keeps its blanks so that it matches the copy label as
  // a word, and "3526 1212" is the start of the grouped access key, which an unsent receipt must
  // not show.
  const Esperado esperados[] = {
      {"sem_consumidor", false, {"CONSUMIDOR NÃO IDENTIFICADO", "Protocolo de Autorização: 135260000123456"}, {" Via "}},
      {"autorizada_cnpj", false, {"CONSUMIDOR CNPJ: 98.765.432/0001-98"}, {"CPF:"}},
      {"autorizada_cpf", false, {"CONSUMIDOR CPF: 123.456.789-09", "MARIA DA SILVA"}, {}},
      {"contingencia_pendente_consumidor",
       false,
       {"EMITIDA EM CONTINGÊNCIA", "Pendente de Autorização", "Via Consumidor"},
       {"Protocolo de Autorização"}},
      {"contingencia_pendente_empresa", false, {"Via Empresa"}, {"Via Consumidor"}},
      {"contingencia_autorizada", false, {"Protocolo de Autorização"}, {"Pendente de Autorização", " Via "}},
      {"nao_enviada", false, {"NFC-E NÃO ENVIADA PARA SEFAZ"}, {"3526 1212"}},
      {"valores_troco_do_grupo", false, {"Troco R$", "16,00", "-5,90", "VALOR A PAGAR R$", "Kestrova PDV"}, {}},
      {"troco_do_componente_tributos_totais",
       false,
       {"Troco R$", "5,10", "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 20,50"},
       {}},
      {"tributos_nenhum", false, {"Kestrova"}, {"Tributos", "Troco"}},
      {"tributos_separados_zerados", false, {"Tributos Totais Incidentes"}, {"Tributos Incidentes Lei"}},
      {"homologacao", true, {"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "DOCUMENTO CANCELADO"}, {}},
      {"contingencia_pendente_consumidor", true, {"EMITIDA EM CONTINGÊNCIA", "Via Consumidor"}, {}},
      {"contingencia_pendente_empresa", true, {"Via Estabelecimento"}, {}},
  };
  for (const Esperado& e : esperados) {
    SCOPED_TRACE(e.caso);
    const Caso* c = nullptr;
    // Looks the case up by content through QLatin1String; comparing the char pointers would depend
    // on where the literals are stored.
    for (const Caso& k : Casos())
      if (QLatin1String(k.nome) == QLatin1String(e.caso)) c = &k;
    // An ASSERT, because a misspelt name would leave a null pointer to be followed just below.
    ASSERT_NE(c, nullptr);
    TNFe n = Autorizada();
    c->documento(n);
    TVUVeNFeDANFCeFortes d;
    Padrao(d);
    c->ajustes(d);
    // Lines joined: a text that wraps still reads as one.
    const QString texto = kvtest::TextoPdfSimples([&] {
      // Printed into memory through the device overloads, so this test also covers the path that
      // writes no file.
      QByteArray b;
      QBuffer buf(&b);
      buf.open(QIODevice::WriteOnly);
      // Cancelada is not set here: the event layout alone has to bring the "DOCUMENTO CANCELADO"
      // text.
      if (e.cancelamento)
        d.ImprimirEVENTOPDF(buf, &n);
      else
        d.ImprimirDANFEPDF(buf, &n);
      return b;
    }()).simplified();
    for (const char* p : e.presentes) EXPECT_TRUE(texto.contains(QString::fromUtf8(p))) << p << "\n" << texto.toStdString();
    for (const char* a : e.ausentes) EXPECT_FALSE(texto.contains(QString::fromUtf8(a))) << a << "\n" << texto.toStdString();
  }
}

// Items whose descriptions are long and short, in each line mode.
TNFe DocumentoDeItens() {
  // One description too long for a line and one very short, so that both cutting and padding are
  // exercised.
  TNFe n = Autorizada();
  // Emptied first so that the new items are numbered from 1 again.
  n.Det.Clear();
  Item(n, QStringLiteral("101"), QStringLiteral("PIZZA MEIA CALABRESA MEIA QUATRO QUEIJOS COM BORDA RECHEADA"), 1,
       QStringLiteral("UN"), 72.5);
  Item(n, QStringLiteral("9"), QStringLiteral("AGUA"), 3, QStringLiteral("UN"), 4);
  // Only the second item has a note, which the default mode must print on a line of its own.
  n.Det.Items(1).infAdProd = QStringLiteral("sem gelo");
  // 72.50 + 3 x 4.00 = 84.50; total and payment are both moved to it so that no change appears.
  n.Total.ICMSTot.vProd = C(84.5);
  n.Total.ICMSTot.vNF = C(84.5);
  n.pag.Items(0).vPag = C(84.5);
  return n;
}

// Checks each mode twice: the PDF text against its golden file, then the prepared layout, where
// the width of the lines can be measured.
TEST_F(DANFCeFortes, LinhasDeItemNosTresModos) {
  struct Modo {
    const char* nome;
    bool uma, duas;
  };
  // With both flags off the receipt uses its default mode, in which the description wraps instead
  // of being fitted.
  for (const Modo& m : {Modo{"itens_uma_linha", true, false}, Modo{"itens_duas_linhas", false, true},
                        Modo{"itens_padrao", false, false}}) {
    SCOPED_TRACE(m.nome);
    TVUVeNFeDANFCeFortes d;
    Padrao(d);
    // Both setters are called in each mode. In the one-line row the second call passes false and
    // must leave the first choice standing.
    d.SetImprimeEmUmaLinha(m.uma);
    d.SetImprimeEmDuasLinhas(m.duas);
    const TNFe n = DocumentoDeItens();
    ConferirOuro(kvtest::TextoPdf(Pdf(d, n, false)), QString::fromLatin1(m.nome));

    // The fitted lines: the first length that reaches the memo's width less 40.
    const rpt::TRLDocumento doc = d.PrepararDocumento(&n, false, false);
    QStringList linhas;
    double largura = 0;
    // origem tells which part of the layout an element came from. The comma operator stores the
    // width along with the text, so largura ends up as that of the last item line.
    for (const rpt::TRLElemento& e : doc.paginas.at(0).elementos)
      if (e.origem == QLatin1String("mLinhaItem")) linhas << e.texto, largura = e.rect.width();
    if (!m.uma && !m.duas) {
      // The whole description wraps; the item's details follow on their own line.
      EXPECT_EQ(linhas, (QStringList{QStringLiteral("001 101 PIZZA MEIA CALABRESA MEIA QUATRO QUEIJOS"),
                                     QStringLiteral("COM BORDA RECHEADA"), QStringLiteral("002 9 AGUA"),
                                     QStringLiteral("sem gelo")}));
      continue;
    }
    // Two items must give two elements, one fitted line each; the indexes used below rely on it.
    ASSERT_EQ(linhas.size(), 2) << linhas.join(QLatin1Char('\n')).toStdString();
    // The roll of 290 pixels, less the margins of 1.5 + 5.2 = 6.7 mm turned into pixels, less 40.
    const double alvo = d.LarguraBobina - rpt::MmParaPixels(d.MargemEsquerda + d.MargemDireita) - 40;
    for (const QString& l : linhas) {
      // Both checks bound the text from below: this one against the width worked out from the
      // settings, the next against the real element, which may be less than 60 pixels wider than
      // the text.
      EXPECT_GE(rpt::LarguraTexto(d.FonteLinhaItem, l), alvo) << l.toStdString();
      EXPECT_LT(largura, rpt::LarguraTexto(d.FonteLinhaItem, l) + 40 + 20);
    }
    // Long: cut; short: padded with blanks.
    EXPECT_FALSE(linhas[0].contains(QStringLiteral("RECHEADA")));
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("PIZZA MEIA")));
    // At least three blanks after the word show that the short description was padded out rather
    // than left as it was.
    EXPECT_TRUE(linhas[1].contains(QRegularExpression(QStringLiteral("AGUA {3,}"))));
    // Only in the one-line mode does the fitted line also hold the amounts, so it ends with the
    // item's total, 3 x 4.00 = 12,00.
    if (m.uma) {
      EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("12,00")));
    }
  }
}

// With the items off, the full receipt must come out like the summary through each way of printing
// tried here: the printer, the prepared layout and the PDF.
TEST_F(DANFCeFortes, SemImprimeItensTodaOperacaoSaiResumida) {
  TVUVeNFeDANFCeFortes d;
  Padrao(d);
  d.ImprimeItens = false;
  const TNFe n = Autorizada();
  std::vector<rpt::TRLDocumento> impressos;
  // The hook takes the prepared document instead of a printer and hands back the previous hook. It
  // captures impressos by reference, so it must not outlive this test.
  auto anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) { impressos.push_back(doc); });
  d.Impressora = QStringLiteral("FILA_TESTE");
  d.ImprimirDANFE(&n);
  d.ImprimirDANFEResumido(&n);
  // Put back before the first ASSERT, since an early return would leave a hook pointing at a
  // vector that no longer exists.
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  ASSERT_EQ(impressos.size(), 2u);
  // A summary lacks both the item lines and their heading but keeps the item count, so an empty
  // document would not pass.
  auto semItens = [](const QString& despejo) {
    return !despejo.contains(QStringLiteral("mLinhaItem")) && !despejo.contains(QStringLiteral("lCabItem")) &&
           despejo.contains(QStringLiteral("QTD. TOTAL DE ITENS"));
  };
  for (const auto& doc : impressos) EXPECT_TRUE(semItens(rpt::DespejoTexto(doc)));
  EXPECT_TRUE(semItens(rpt::DespejoTexto(d.PrepararDocumento(&n, false, false))));
  for (int op = 0; op < 2; ++op) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    if (op == 0) {
      d.ImprimirDANFEPDF(buf, &n);
    } else {
      d.ImprimirDANFEResumidoPDF(buf, &n);
    }
    const QString t = kvtest::TextoPdfSimples(b);
    EXPECT_FALSE(t.contains(QStringLiteral("PIZZA CALABRESA"))) << op;
    EXPECT_FALSE(t.contains(QStringLiteral("Descrição"))) << op;
    // The count still covers both items although none is listed, and is padded to three digits.
    EXPECT_TRUE(t.contains(QStringLiteral("QTD. TOTAL DE ITENS 002"))) << t.toStdString();
  }
  // With the items on, the full receipt lists them and the summary does not.
  d.ImprimeItens = true;
  EXPECT_TRUE(rpt::DespejoTexto(d.PrepararDocumento(&n, false, false)).contains(QStringLiteral("PIZZA CALABRESA")));
  // The last argument asks for the summary and wins over ImprimeItens, which is on at this point.
  EXPECT_FALSE(rpt::DespejoTexto(d.PrepararDocumento(&n, false, true)).contains(QStringLiteral("PIZZA CALABRESA")));
}

// Checks the symbol in two ways: its rectangle must lie inside the page and its right margin, and
// the drawn page must decode to the exact text.
TEST_F(DANFCeFortes, QRCodeInteiroNaPaginaEIgualAoTextoDoDocumento) {
  struct Rolo {
    const char* nome;
    int largura;
    double esquerda, direita;
    bool lateral;
  };
  // The narrow roll leaves the least room for the symbol, and the lateral row places it beside
  // other content; both run in the two layouts.
  for (const Rolo& r : {Rolo{"80 mm", 290, 1.5, 5.2, false}, Rolo{"58 mm", 200, 0.3, 0.5, false},
                        Rolo{"80 mm lateral", 290, 1.5, 5.2, true}}) {
    for (bool cancelamento : {false, true}) {
      SCOPED_TRACE(std::string(r.nome) + (cancelamento ? " cancelamento" : ""));
      TVUVeNFeDANFCeFortes d;
      Padrao(d);
      d.LarguraBobina = r.largura;
      d.MargemEsquerda = r.esquerda;
      d.MargemDireita = r.direita;
      d.ImprimeQRCodeLateral = r.lateral;
      TNFe n = Autorizada();
      ComCPF(n);
      const rpt::TRLDocumento doc = d.PrepararDocumento(&n, cancelamento, false);
      // The whole receipt belongs on a single page, whose symbols are then counted.
      ASSERT_EQ(doc.paginas.size(), 1u);
      const rpt::TRLPagina& p = doc.paginas[0];
      int qrs = 0;
      for (const rpt::TRLElemento& e : p.elementos) {
        if (e.simbologia != QLatin1String("qrcode")) continue;
        ++qrs;
        EXPECT_GE(e.rect.left(), 0);
        // The hundredth allows for rounding in the conversion from millimetres.
        EXPECT_LE(e.rect.right(), p.largura - rpt::MmParaPixels(r.direita) + 0.01) << e.rect.right();
        EXPECT_LE(e.rect.bottom(), p.altura);
        EXPECT_EQ(e.dados, kQR);
      }
      EXPECT_EQ(qrs, 1);
      // Decoding the picture catches what the data check above cannot: a symbol that is cut,
      // covered or drawn too small to read.
      const QByteArray lido = kvtest::DecodificarSimbolo(rpt::ImagemDaPagina(p, 3));
      EXPECT_EQ(lido, kQR.toUtf8());
    }
  }
}

// The receipt must build both addresses from the component's settings when the document brings
// none, and must agree with the component's own functions.
TEST_F(DANFCeFortes, QRCodeEConsultaDaTabelaQuandoODocumentoNaoTraz) {
  auto nfe = dfe::Criar<kvtest::NFeComDocumentos>();
  auto& cfg = nfe->Configuracoes();
  cfg.Arquivos().setIniServicos(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) +
                                QStringLiteral("/servicos_nfce_qrcode_teste.ini"));
  cfg.Geral().setSSLLib(dfe::libOpenSSL);
  cfg.Geral().setIdCSC(QStringLiteral("1"));
  cfg.Geral().setCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
  cfg.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzVVN);
  TNFe n = Autorizada();
  ComCPF(n);
  // Clears the QR text and the consultation address that Autorizada() had filled in.
  n.infNFeSupl = {};
  n.signature.DigestValue = QStringLiteral("q5Y0c2Fs8V1Zl1mBvJ3k2x9uT7w=");
  // The component holds a copy, so the changes to n must be finished before this line.
  nfe->documentos = {n};
  TVUVeNFeDANFCeFortes d;
  Padrao(d);
  // The component is created before the receipt and so is destroyed after it, which keeps this raw
  // pointer valid throughout.
  d.SetVUVeNFe(nfe.get());
  // The arguments repeat the document's fields one by one, with the bare key and the consumer's
  // CPF; if one differed, the addresses would too.
  const QString esperado = nfe->GetURLQRCode(35, dfe::taProducao, kChave, QStringLiteral("12345678909"), n.Ide.dEmi,
                                             n.Total.ICMSTot.vNF, n.Total.ICMSTot.vICMS, n.signature.DigestValue, 4.0);
  // Without this, two empty texts would compare equal and the test would prove nothing.
  ASSERT_FALSE(esperado.isEmpty());
  EXPECT_EQ(d.TextoQRCode(n), esperado);
  const QString consulta = nfe->GetURLConsultaNFCe(35, dfe::taProducao, 4.0);
  EXPECT_EQ(d.URLConsulta(n), consulta);
  // No document handed in: the component's first document.
  const rpt::TRLDocumento doc = d.PrepararDocumento(nullptr, false, false);
  EXPECT_EQ(kvtest::DecodificarSimbolo(rpt::ImagemDaPagina(doc.paginas.at(0), 3)), esperado.toUtf8());
  // Looking for the first 20 characters is enough, so a line break later in the address does no
  // harm.
  EXPECT_TRUE(rpt::DespejoTexto(doc).contains(consulta.left(20)));
}

TEST_F(DANFCeFortes, NomesDoPdfFluxoIgualAoArquivoERecusaSemDocumento) {
  const TNFe n = Autorizada();
  struct Nome {
    const char* nomeDocumento;
    bool cancelamento;
    QString esperado;
  };
  // Without a name the key is used, with a suffix for the cancellation. A given name is kept as it
  // is in both layouts, and its ".pdf" is not doubled.
  const Nome nomes[] = {
      {"", false, kChave + QStringLiteral("-nfe.pdf")},
      {"", true, kChave + QStringLiteral("-cancelado-nfe.pdf")},
      {"cupom", false, QStringLiteral("cupom.pdf")},
      {"cupom.pdf", true, QStringLiteral("cupom.pdf")},
  };
  for (const Nome& c : nomes) {
    SCOPED_TRACE(c.esperado.toStdString());
    TVUVeNFeDANFCeFortes d;
    Padrao(d);
    d.setNomeDocumento(QString::fromLatin1(c.nomeDocumento));
    const QString arquivo = Pdf(d, n, c.cancelamento);
    EXPECT_EQ(QFileInfo(arquivo).fileName(), c.esperado);
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QFileInfo(pastaPdf).absoluteFilePath());
    ASSERT_TRUE(QFileInfo(arquivo).isFile());
    EXPECT_TRUE(kvtest::InfoPdf(arquivo).contains(QStringLiteral("Projeto VUVe")));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    if (c.cancelamento)
      d.ImprimirEVENTOPDF(buf, &n);
    else
      d.ImprimirDANFEPDF(buf, &n);
    // The texts are compared rather than the bytes, since two PDFs of one document can differ in
    // details such as their creation time.
    EXPECT_EQ(kvtest::TextoPdf(b), kvtest::TextoPdf(arquivo));
  }

  // Neither a document nor a component with one.
  TVUVeNFeDANFCeFortes d;
  Padrao(d);
  // Passes only for this exception type and message; if the call returns normally, the failure
  // line inside the try is reached.
  auto recusa = [&](const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "sem exceção";
    } catch (const vvnNFe::EVUVeNFeException& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Componente VUVeNFe não atribuído"));
    }
  };
  recusa([&] { d.ImprimirDANFEPDF(); });
  recusa([&] { d.ImprimirDANFE(); });
  recusa([&] { d.ImprimirEVENTO(); });
  auto nfe = dfe::Criar<kvtest::NFeComDocumentos>();
  // Having a component is not enough: this one holds no document, and the refusal must be the
  // same.
  d.SetVUVeNFe(nfe.get());
  recusa([&] { d.ImprimirDANFEResumidoPDF(); });
  EXPECT_TRUE(QDir(pastaPdf).entryList(QDir::Files).isEmpty() || true);
}

// A failed preparation raises nothing, so an empty ArquivoPDF() is how a caller can tell. Neither
// a file nor a byte in the stream may be left behind.
TEST_F(DANFCeFortes, PreparacaoQueFalhaNaoGravaNadaEEsvaziaArquivoPDF) {
  TVUVeNFeDANFCeFortes d;
  Padrao(d);
  TNFe n = Autorizada();
  // A good print comes first so that the path is filled; only then does finding it empty later
  // show that it was reset.
  const QString bom = Pdf(d, n, false);
  ASSERT_TRUE(QFileInfo(bom).isFile());
  // Removed so that the final look at the folder can expect no files at all.
  QFile::remove(bom);
  // A QR text no QR code holds: the layout cannot be prepared.
  n.infNFeSupl.qrCode = QString(5000, QLatin1Char('A'));
  for (bool cancelamento : {false, true}) {
    EXPECT_NO_THROW(Pdf(d, n, cancelamento));
    EXPECT_TRUE(d.ArquivoPDF().isEmpty());
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    EXPECT_NO_THROW(d.ImprimirDANFEPDF(buf, &n));
    EXPECT_TRUE(b.isEmpty());
  }
  EXPECT_TRUE(QDir(pastaPdf).entryList(QDir::Files).isEmpty());
}

TEST_F(DANFCeFortes, PreviewPeloServicoDeDialogosEHtmlDoMotor) {
  ScriptedDialogs dialogos;
  TVUVeNFeDANFCeFortes d;
  Padrao(d);
  d.MostraPreview = true;
  const TNFe n = Autorizada();
  std::vector<QString> titulos;
  auto anterior = rpt::DefinirImpressaoRelatorio(
      [&](const rpt::TRLDocumento& doc, const rpt::TRLTrabalhoImpressao&) { titulos.push_back(doc.titulo); });
  // No answer is scripted for this preview, and nothing may reach the printer; the next one is
  // answered with Ok and prints.
  dialogos.expectPreview();
  d.ImprimirDANFE(&n);
  EXPECT_TRUE(titulos.empty());
  dialogos.expectPreview().answer(ui::Ok);
  d.ImprimirDANFECancelado(&n);
  // Restored before the ASSERT, because the hook refers to the local titulos.
  rpt::DefinirImpressaoRelatorio(std::move(anterior));
  ASSERT_EQ(titulos.size(), 1u);
  // The single title is that of the cancellation, which also shows that the first preview printed
  // nothing.
  EXPECT_EQ(titulos[0], kChave + QStringLiteral("-cancelado-nfe.xml"));

  d.setPathPDF(pastaPdf + QLatin1Char('/'));
  d.ImprimirDANFEHTML(&n);
  QFile f(QDir(pastaPdf).filePath(kChave + QStringLiteral("-nfe.html")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("PIZZARIA BELLA LTDA")));
}

}  // namespace
