// The CF-e receipt on the report engine: fixture documents to PDF compared
// with golden texts (sale, summary and cancellation layouts, lateral QR code
// and logo), the key barcodes and QR codes read back from the page, the file
// names and folders, the stream forms and a preparation that fails.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <memory>

#include "apoio_layouts.h"
#include "fiscal/layouts/SATExtratoFortes.h"
#include "fiscal/sat/CFe.h"
#include "fiscal/sat/CFeCanc.h"
#include "platform/report/Saidas.h"
#include "support/FerramentasTeste.h"
#include "support/PdfTexto.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

using dfe::Currency;
using namespace vvnSAT;

namespace {

Currency C(double v) { return Currency::DeDouble(v); }

using kvtest::CarregarCFe;
using kvtest::CarregarCancelamento;

// The 44-digit keys expected from the normal_010_completo.xml sale and from the cancellation
// fixture. The tests below also spell them out in groups of four, with spaces in the receipt text
// and with underscores in the file names, so a new fixture key has to be changed in those tables
// too.
const QString kChaveVenda = QStringLiteral("35240511222333000181599000040190001234567897");
const QString kChaveCanc = QStringLiteral("35240611222333000181599000040190001250000011");

class SATExtratoFortes : public kvtest::ProgramDirTest {
 protected:
  // pastaPdf is derived from programDir(), so it is set after the base SetUp has run. The folder
  // is only named here, not created, because some tests check that it does not exist.
  void SetUp() override {
    kvtest::ensureQApplication();
    ProgramDirTest::SetUp();
    pastaPdf = QDir(programDir()).filePath(QStringLiteral("pdf"));
  }

  // Gives a component a known starting state: no preview or status window, QR code and logo not
  // lateral, PDF output into pastaPdf. It overwrites these members, so it must run before a case
  // makes its own changes.
  void Padrao(TVUVeSATExtratoFortes& e) {
    e.MostraPreview = false;
    e.MostraStatus = false;
    e.ImprimeQRCodeLateral = false;
    e.ImprimeLogoLateral = false;
    e.Filtro = fiPDF;
    e.setPathPDF(pastaPdf + QLatin1Char('/'));
  }

  static QString Pasta() { return kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/layouts")) + QStringLiteral("/data/extrato_fortes"); }

  // The PDF's text against its golden file, line by line.
  static void ConferirOuro(const QString& texto, const QString& nome) {
    kvtest::ConferirOuro(texto, Pasta(), nome);
  }


 public:
  // Writes a black 60x40 PNG into the program folder and returns its path for Logo. It is public
  // because the lambdas in Casos(), which are not members, call it through the fixture reference
  // they receive.
  QString logoPreto() {
    const QString arquivo = QDir(programDir()).filePath(QStringLiteral("logo.png"));
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.save(arquivo);
    return arquivo;
  }

 protected:
  QString pastaPdf;
};

// One receipt to compare with its golden text. nome is both the trace label and the golden's name,
// arquivo is the sale fixture, layOut picks the print call, and ajustar, which may be null,
// changes the component or the loaded document before printing.
struct CasoOuro {
  const char* nome;
  const char* arquivo;
  TVUVeSATExtratoLayOut layOut;
  std::function<void(SATExtratoFortes&, TVUVeSATExtratoFortes&, vvnCFe::TCFe&)> ajustar;
};

// Puts a discount, a surcharge and both apportionments on the first item, then adds a second item
// without the discount. The totals are plain assignments, so changing an item's amount here does
// not move them.
void ajustesNoItem(vvnCFe::TCFe& c) {
  vvnCFe::TProd& p = c.Det.Items(0).Prod;
  p.vDesc = C(1.5);
  p.vOutro = C(0.75);
  p.vRatDesc = C(0.4);
  p.vRatAcr = C(0.2);
  // New() may move the items in memory, so p is not used after this point and the first item is
  // fetched again by its index.
  vvnCFe::TDetCollectionItem& outro = c.Det.New();
  outro = c.Det.Items(0);
  // The assignment above copied the whole first item, its number included, so the number, the
  // description and the discount are replaced only after it.
  outro.nItem = 2;
  outro.Prod.xProd = QStringLiteral("Água mineral sem gás 500ml");
  outro.Prod.vDesc = Currency();
  c.Total.ICMSTot.vDesc = C(1.5);
  c.Total.ICMSTot.vOutro = C(0.75);
  c.Total.DescAcrEntr.vDescSubtot = C(0.4);
  c.Total.DescAcrEntr.vAcresSubtot = C(0.2);
}

// The table is built on the first call and then shared. A new entry also needs a golden named
// after its nome in the extrato_fortes data folder.
const std::vector<CasoOuro>& Casos() {
  static const std::vector<CasoOuro> casos = {
      {"normal_completo", "normal_010_completo.xml", lCompleto, nullptr},
      {"simples_completo", "simples_010_completo.xml", lCompleto, nullptr},
      {"ajustes_e_rateios", "normal_010_completo.xml", lCompleto,
       [](SATExtratoFortes&, TVUVeSATExtratoFortes&, vvnCFe::TCFe& c) { ajustesNoItem(c); }},
      {"combustivel", "combustivel_010_completo.xml", lCompleto, nullptr},
      {"servico_deducao_issqn", "servico_010_completo.xml", lCompleto,
       [](SATExtratoFortes&, TVUVeSATExtratoFortes&, vvnCFe::TCFe& c) {
         // Deduction and base are set separately, 5 and 45, and are looked for as "-5,00" and
         // "45,00". They are written before New(), so the copied second item carries them as well.
         vvnCFe::TImposto& imp = c.Det.Items(0).Imposto;
         imp.ISSQN.vDeducISSQN = C(5);
         imp.ISSQN.vBC = C(45);
         vvnCFe::TDetCollectionItem& outro = c.Det.New();
         outro = c.Det.Items(0);
         outro.nItem = 2;
       }},
      {"troco_observacoes_tributos", "simples_010_completo.xml", lCompleto,
       [](SATExtratoFortes&, TVUVeSATExtratoFortes& e, vvnCFe::TCFe& c) {
         // These amounts come back in TextosQueOsCasosPedem in printed form: the change as "7,30",
         // the total of taxes as "3,21" and the item's own share in brackets as "(1,07)".
         c.Pagto.vTroco = C(7.3);
         // The semicolon separates two notes; the expected texts look for the two halves one by
         // one, not for the joined string.
         c.InfAdic.infCpl = QStringLiteral("Mesa 12;Garçom: João");
         c.Total.vCFeLei12741 = C(3.21);
         c.Det.Items(0).Imposto.vItem12741 = C(1.07);
         e.Sistema = QStringLiteral("Kestrova");
         e.Site = QStringLiteral("www.kestrova.com.br");
         e.EspacoFinal = 20;
       }},
      {"producao_sem_consumidor_duas_linhas", "normal_010_completo.xml", lCompleto,
       [](SATExtratoFortes&, TVUVeSATExtratoFortes& e, vvnCFe::TCFe& c) {
         // Three things must vanish from this receipt: the test-environment marks, the consumer
         // line and the delivery address. Clearing Dest is not enough for the second one, which is
         // why ImprimeCPFNaoInformado is switched off below.
         c.ide.tpAmb = dfe::taProducao;
         c.Dest.Clear();
         c.Entrega.Clear();
         e.ImprimeCPFNaoInformado = false;
         e.ImprimeEmUmaLinha = false;
         e.ImprimeCodigoEan = true;
         c.Det.Items(0).infAdProd = QStringLiteral("safra 2019;tinto seco");
       }},
      {"resumido", "normal_010_completo.xml", lResumido, nullptr},
      {"qrcode_lateral", "normal_010_completo.xml", lCompleto,
       [](SATExtratoFortes&, TVUVeSATExtratoFortes& e, vvnCFe::TCFe&) { e.ImprimeQRCodeLateral = true; }},
      {"logo_lateral", "normal_010_completo.xml", lCompleto,
       [](SATExtratoFortes& t, TVUVeSATExtratoFortes& e, vvnCFe::TCFe&) {
         e.Logo = t.logoPreto();
         e.ImprimeLogoLateral = true;
       }},
      {"logo_no_topo", "simples_010_completo.xml", lResumido,
       [](SATExtratoFortes& t, TVUVeSATExtratoFortes& e, vvnCFe::TCFe&) { e.Logo = t.logoPreto(); }},
      {"cancelamento", "normal_010_completo.xml", lCancelamento, nullptr},
      {"cancelamento_lateral", "normal_010_completo.xml", lCancelamento,
       [](SATExtratoFortes&, TVUVeSATExtratoFortes& e, vvnCFe::TCFe& c) {
         // With this arrangement the receipt must show number 125 and serial 900.004.019, digits
         // that also stand inside kChaveCanc (...900004019 000125...), and must not contain the
         // "SAT N°:" label.
         e.ImprimeQRCodeLateral = true;
         c.ide.tpAmb = dfe::taProducao;
       }},
  };
  return casos;
}

// Prints the cases one after another through the file forms and compares the text extracted from
// the PDF, so a difference in wording or line order shows up under the case's name.
TEST_F(SATExtratoFortes, DocumentosIguaisAoOuro) {
  for (const CasoOuro& caso : Casos()) {
    SCOPED_TRACE(caso.nome);
    // Loaded again for each case because ajustar changes the document in place; a shared one would
    // carry one case's changes into the next.
    auto cfe = CarregarCFe(QString::fromLatin1(caso.arquivo));
    auto canc = CarregarCancelamento();
    TVUVeSATExtratoFortes e;
    Padrao(e);
    // Runs after Padrao, which would otherwise undo switches such as ImprimeQRCodeLateral.
    if (caso.ajustar) caso.ajustar(*this, e, *cfe);
    if (caso.layOut == lCancelamento)
      e.ImprimirExtratoCancelamento(cfe.get(), canc.get());
    else if (caso.layOut == lResumido)
      e.ImprimirExtratoResumido(cfe.get());
    else
      e.ImprimirExtrato(cfe.get());
    // Without a file there is no text to extract. The ASSERT leaves the whole test, so the cases
    // after a missing PDF are not run.
    ASSERT_TRUE(QFileInfo(e.ArquivoPDF()).isFile()) << e.ArquivoPDF().toStdString();
    ConferirOuro(kvtest::TextoPdf(e.ArquivoPDF()), QString::fromLatin1(caso.nome));
  }
}

// Reads the golden files themselves and prints nothing. A golden regenerated from a faulty receipt
// would satisfy the comparison above, but it fails here if a required text is gone or an unwanted
// one has appeared.
TEST_F(SATExtratoFortes, TextosQueOsCasosPedem) {
  struct Esperado {
    const char* caso;
    // Texts that must be in the golden, and below them texts that must not be. An empty list
    // checks nothing on that side.
    std::vector<const char*> tem;
    std::vector<const char*> naoTem;
  };
  const std::vector<Esperado> esperados = {
      {"normal_completo",
       {"EXTRATO N° 000000 do CUPOM FISCAL ELETRÔNICO - SAT", "TESTE", ">>>>>>>>>>", "TOTAL R$",
        "CPF/CNPJ Consumidor: 529.982.247-25", "ENDEREÇO DE ENTREGA: Rua das Flores, 123"},
       {"Simples Nacional"}},
      {"simples_completo", {"ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional"}, {}},
      {"ajustes_e_rateios",
       {"desconto sobre item", "-1,50", "acréscimo sobre item", "+0,75", "rateio de desconto sobre subtotal", "-0,40",
        "rateio de acréscimo sobre subtotal", "+0,20", "Total Bruto de Itens", "Desconto sobre subtotal",
        "Acréscimo sobre subtotal"},
       {}},
      {"servico_deducao_issqn", {"Dedução para ISSQN", "-5,00", "Base de cálculo ISSQN", "45,00"}, {}},
      {"troco_observacoes_tributos",
       {"Troco R$", "7,30", "OBSERVAÇÕES DO CONTRIBUINTE", "Mesa 12", "Garçom: João",
        "Valor aproximado dos Tributos deste Cupom", "3,21", "(1,07)", "Kestrova", "www.kestrova.com.br"},
       {}},
      {"producao_sem_consumidor_duas_linhas", {}, {"TESTE", ">>>>>", "CPF/CNPJ Consumidor", "ENDEREÇO DE ENTREGA"}},
      {"resumido", {"TOTAL R$"}, {"#|COD|DESC", "Vinho Tinto"}},
      {"cancelamento",
       {"CANCELAMENTO", "DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO", "DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO",
        "3524 0511 2223 3300 0181 5990 0004 0190 0012 3456 7897",
        "3524 0611 2223 3300 0181 5990 0004 0190 0012 5000 0011"},
       {}},
      {"cancelamento_lateral", {"EXTRATO N° 125 do CUPOM", "N° Série SAT 900.004.019"}, {"SAT N°:"}},
  };
  for (const Esperado& x : esperados) {
    SCOPED_TRACE(x.caso);
    QFile f(QDir(Pasta()).filePath(QString::fromLatin1(x.caso) + QStringLiteral(".txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // simplified() turns line breaks and runs of blanks into single spaces, so an expected text
    // may run over a line end in the golden but must itself be written with single spaces.
    const QString texto = QString::fromUtf8(f.readAll()).simplified();
    for (const char* t : x.tem) EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    for (const char* t : x.naoTem) EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << t;
  }
}

// Every symbol of the page, decoded from the modules it draws (scaled up,
// on a white border).
std::vector<QByteArray> SimbolosDaPagina(const rpt::TRLPagina& p, const QString& simbologia) {
  std::vector<QByteArray> r;
  for (const rpt::TRLElemento& e : p.elementos) {
    // Elements of other kinds are skipped and the rest keep the page's element order. The callers
    // compare by position, so drawing the same symbols in another order makes them fail.
    if (e.simbologia != simbologia) continue;
    r.push_back(kvtest::LerModulos(e.imagem));
  }
  return r;
}

// The cancellation receipt carries the symbols of both documents, the sale's first and the
// cancellation's second. The same lists are expected with the QR code below and beside the text.
TEST_F(SATExtratoFortes, CodigosDeBarrasEQRCodesLidosDaPagina) {
  // The UTF-8 byte-order mark. The QR codes drawn by this receipt start with these three bytes,
  // while TextoQRCode returns the text without them, so they are put in front of the expected
  // value.
  const QByteArray bom("\xEF\xBB\xBF");
  for (bool lateral : {false, true}) {
    SCOPED_TRACE(lateral ? "lateral" : "abaixo");
    auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
    auto canc = CarregarCancelamento();
    TVUVeSATExtratoFortes e;
    Padrao(e);
    e.ImprimeQRCodeLateral = lateral;
    // Yields the laid-out pages directly, so the symbols are read from their own images and not
    // from an exported file.
    const rpt::TRLDocumento doc = e.PrepararDocumento(cfe.get(), canc.get(), lCancelamento);
    // paginas[0] is read next, so an empty document has to end the test here; a second page would
    // also mean symbols left unread.
    ASSERT_EQ(doc.paginas.size(), 1u);
    const std::vector<QByteArray> barras = SimbolosDaPagina(doc.paginas[0], QStringLiteral("code128c"));
    // A key is drawn as two barcodes of 22 digits: the sale's become 3524051122233300018159 and
    // 9000040190001234567897. Code 128 set C packs digits in pairs, so both halves need an even
    // length.
    const std::vector<QByteArray> esperadas = {kChaveVenda.left(22).toLatin1(), kChaveVenda.mid(22).toLatin1(),
                                               kChaveCanc.left(22).toLatin1(), kChaveCanc.mid(22).toLatin1()};
    EXPECT_EQ(barras, esperadas);
    const std::vector<QByteArray> qrs = SimbolosDaPagina(doc.paginas[0], QStringLiteral("qrcode"));
    ASSERT_EQ(qrs.size(), 2u);
    EXPECT_EQ(qrs[0], bom + TVUVeSATExtratoFortes::TextoQRCode(*cfe).toUtf8());
    EXPECT_EQ(qrs[1], bom + TVUVeSATExtratoFortes::TextoQRCode(*canc).toUtf8());
    // The QR text opens with the key and then the issue time as yyyyMMddHHmmss, here 3 June 2024,
    // 09:05:07, with a bar after each.
    EXPECT_TRUE(TVUVeSATExtratoFortes::TextoQRCode(*canc).startsWith(kChaveCanc + QStringLiteral("|20240603090507|")));
  }
  // The sale's receipt: its two halves and its QR code.
  auto cfe = CarregarCFe(QStringLiteral("simples_010_completo.xml"));
  TVUVeSATExtratoFortes e;
  Padrao(e);
  // A sale layout needs no cancellation, so null is passed. Comparing whole lists also proves that
  // no further barcode or QR code is on the page.
  const rpt::TRLDocumento doc = e.PrepararDocumento(cfe.get(), nullptr, lCompleto);
  const QString id = cfe->infCFe.ID;
  EXPECT_EQ(SimbolosDaPagina(doc.paginas[0], QStringLiteral("code128c")),
            (std::vector<QByteArray>{id.left(22).toLatin1(), id.mid(22).toLatin1()}));
  EXPECT_EQ(SimbolosDaPagina(doc.paginas[0], QStringLiteral("qrcode")),
            (std::vector<QByteArray>{bom + TVUVeSATExtratoFortes::TextoQRCode(*cfe).toUtf8()}));
}

TEST_F(SATExtratoFortes, NomesPastasEFiltros) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  auto canc = CarregarCancelamento();
  struct Caso {
    const char* nome;
    TVUVeSATExtratoFiltro filtro;
    const char* nomeDocumento;
    bool cancelamento;
    bool separador;
    QString esperado;  // relative to the pdf folder; empty: nothing written
  };
  // Without a given name, the file is called after the key of the document being printed, so a
  // cancellation uses its own key and the CFeCan- prefix. A given name has its extension replaced
  // to suit the output: "cupom.pdf" becomes "cupom.html" under fiHTML. SVG and PNG write nothing.
  const Caso casos[] = {
      {"venda", fiPDF, "", false, false, QStringLiteral("CFe-3524_0511_2223_3300_0181_5990_0004_0190_0012_3456_7897.pdf")},
      {"cancelamento", fiPDF, "", true, false,
       QStringLiteral("CFeCan-3524_0611_2223_3300_0181_5990_0004_0190_0012_5000_0011.pdf")},
      {"pasta SAT", fiPDF, "", false, true,
       QStringLiteral("SAT/CFe-3524_0511_2223_3300_0181_5990_0004_0190_0012_3456_7897.pdf")},
      {"nome dado", fiPDF, "cupom", false, false, QStringLiteral("cupom.pdf")},
      {"html", fiHTML, "", false, false, QStringLiteral("CFe-3524_0511_2223_3300_0181_5990_0004_0190_0012_3456_7897.html")},
      {"html com nome", fiHTML, "cupom.pdf", true, false, QStringLiteral("cupom.html")},
      {"svg", fiSVG, "", false, false, QString()},
      {"png", fiPNG, "", true, false, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Starts without the folder, so a file found later was written by this case, and the SVG and
    // PNG cases can check that not even the folder was created.
    QDir(pastaPdf).removeRecursively();
    TVUVeSATExtratoFortes e;
    Padrao(e);
    e.UsaSeparadorPathPDF = c.separador;
    e.Filtro = c.filtro;
    // Left unset for an empty entry, so that the component forms the name itself.
    if (*c.nomeDocumento) e.setNomeDocumento(QString::fromLatin1(c.nomeDocumento));
    if (c.cancelamento)
      e.ImprimirExtratoCancelamento(cfe.get(), canc.get());
    else
      e.ImprimirExtrato(cfe.get());
    if (c.esperado.isEmpty()) {
      EXPECT_TRUE(e.ArquivoPDF().isEmpty());
      EXPECT_FALSE(QFileInfo::exists(pastaPdf));
      continue;
    }
    const QString esperado = QDir(pastaPdf).filePath(c.esperado);
    EXPECT_EQ(QFileInfo(e.ArquivoPDF()).absoluteFilePath(), QFileInfo(esperado).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(esperado).isFile());
    // Looks inside the HTML as well, since a file with the right name could still be empty.
    if (c.filtro == fiHTML) {
      QFile f(esperado);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("TOTAL R$")));
    }
  }
}

// The stream forms write a PDF even when Filtro asks for something else, fiPNG included, which
// writes nothing through the file form. Afterwards Filtro has its old value, Stream is null and no
// file name is reported.
TEST_F(SATExtratoFortes, FluxoGravaOPdfEDevolveOFiltro) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  auto canc = CarregarCancelamento();
  for (TVUVeSATExtratoFiltro filtro : {fiNenhum, fiHTML, fiPNG}) {
    TVUVeSATExtratoFortes e;
    Padrao(e);
    e.Filtro = filtro;
    QByteArray b;
    // The buffer writes into b through a pointer, so b is declared first and outlives it.
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    e.ImprimirExtratoCancelamento(&buf, cfe.get(), canc.get());
    EXPECT_EQ(e.Filtro, filtro);
    EXPECT_EQ(e.Stream, nullptr);
    EXPECT_TRUE(b.startsWith("%PDF"));
    EXPECT_TRUE(e.ArquivoPDF().isEmpty());
    EXPECT_TRUE(kvtest::TextoPdf(b).contains(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO")));
  }
  // The stream's PDF says what the file says.
  TVUVeSATExtratoFortes e;
  Padrao(e);
  e.ImprimirExtrato(cfe.get());
  // Taken before the stream form runs on the same component, so the comparison does not depend on
  // what that run leaves in ArquivoPDF.
  const QString arquivo = e.ArquivoPDF();
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  e.Filtro = fiNenhum;
  e.ImprimirExtrato(&buf, cfe.get());
  // Compares extracted text rather than bytes, so details of the PDF that do not reach the text
  // play no part.
  EXPECT_EQ(kvtest::TextoPdf(b), kvtest::TextoPdf(arquivo));

  // No document and no SAT component: the selection raises, Filtro comes back.
  for (int forma = 0; forma < 3; ++forma) {
    // Filtro starts as fiHTML, a value the stream form has to replace while it works, so finding
    // it again after the exception shows that it was restored on the error path too.
    TVUVeSATExtratoFortes s;
    Padrao(s);
    s.Filtro = fiHTML;
    QByteArray x;
    QBuffer bx(&x);
    bx.open(QIODevice::WriteOnly);
    try {
      if (forma == 0) s.ImprimirExtrato(&bx, nullptr);
      if (forma == 1) s.ImprimirExtratoResumido(&bx, nullptr);
      if (forma == 2) s.ImprimirExtratoCancelamento(&bx, nullptr, nullptr);
      // Reached only when the chosen form returned normally; a form that accepts a null document
      // fails the test here.
      ADD_FAILURE() << "sem exceção";
    } catch (const std::exception& ex) {
      EXPECT_STREQ(ex.what(), "Componente VUVeSAT não atribuído");
    }
    EXPECT_EQ(s.Filtro, fiHTML);
    EXPECT_EQ(s.Stream, nullptr);
    EXPECT_TRUE(x.isEmpty());
  }
}

// A preparation that fails is not reported to the caller as an exception, unlike a missing
// document. The signs of it are an empty ArquivoPDF, an empty stream and no output folder.
TEST_F(SATExtratoFortes, PreparacaoQueFalhaDeixaArquivoPDFVazio) {
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  auto canc = CarregarCancelamento();
  TVUVeSATExtratoFortes e;
  Padrao(e);
  // A good print comes first so that ArquivoPDF holds a name; finding it empty later proves that
  // the failed print cleared it.
  e.ImprimirExtrato(cfe.get());
  ASSERT_FALSE(e.ArquivoPDF().isEmpty());
  QDir(pastaPdf).removeRecursively();
  // A QR text no QR code holds: the layout cannot be prepared.
  cfe->ide.assinaturaQRCODE = QString(5000, QLatin1Char('A'));
  for (TVUVeSATExtratoLayOut l : {lCompleto, lCancelamento}) {
    if (l == lCancelamento)
      EXPECT_NO_THROW(e.ImprimirExtratoCancelamento(cfe.get(), canc.get()));
    else
      EXPECT_NO_THROW(e.ImprimirExtrato(cfe.get()));
    EXPECT_TRUE(e.ArquivoPDF().isEmpty());
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    EXPECT_NO_THROW(e.ImprimirExtrato(&buf, cfe.get()));
    EXPECT_TRUE(b.isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(pastaPdf));
}

TEST_F(SATExtratoFortes, PadroesDoReceiboDoMotor) {
  TVUVeSATExtratoFortes e;
  // The defaults are read before Padrao touches the component. The preparation further down relies
  // on the margins and paper width checked here.
  EXPECT_EQ(e.LarguraBobina, 302);
  EXPECT_EQ(e.EspacoFinal, 0);
  EXPECT_EQ(e.LogoWidth, 77);
  EXPECT_EQ(e.LogoHeigth, 50);
  EXPECT_FALSE(e.LogoStretch);
  EXPECT_TRUE(e.LogoAutoSize && e.LogoCenter && e.LogoVisible);
  EXPECT_EQ(e.MargemInferior, 4);
  EXPECT_EQ(e.MargemSuperior, 2);
  EXPECT_EQ(e.MargemEsquerda, 2);
  EXPECT_EQ(e.MargemDireita, 2);
  // The item line is as wide as the memo holds "*" in its font, less two.
  auto cfe = CarregarCFe(QStringLiteral("normal_010_completo.xml"));
  Padrao(e);
  const rpt::TRLDocumento doc = e.PrepararDocumento(cfe.get(), nullptr, lCompleto);
  QString linha;
  rpt::TRLFont fonte;
  double largura = 0;
  // Keeps the text, font and width of the first item line only; the later ones are passed over
  // once linha is filled.
  for (const rpt::TRLElemento& el : doc.paginas[0].elementos)
    if (el.origem == QLatin1String("mLinhaItem") && linha.isEmpty()) {
      linha = el.texto;
      fonte = el.fonte;
      largura = el.rect.width();
    }
  ASSERT_FALSE(linha.isEmpty());
  // Adds stars until their width reaches the memo's. With a memo 100 wide and stars of 7, 14 stars
  // give 98 and the loop stops at 15 (105), so the line may have at most 13 characters.
  QString estrelas;
  while (rpt::LarguraTexto(fonte, estrelas) < largura) estrelas += QLatin1Char('*');
  EXPECT_LE(linha.size(), estrelas.size() - 2);
  EXPECT_TRUE(linha.startsWith(QStringLiteral("001 Vinho Tinto 750ml"))) << linha.toStdString();
}

}  // namespace
