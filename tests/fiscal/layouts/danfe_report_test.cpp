// The DANFE report base: its settings, the texts of codes, names, units,
// quantities and values, the observation and process texts, the value
// calculations, the print operations a layout has not implemented, the link
// to the NF-e component and the PDF folder. Every case runs under the C and a
// German locale.
#include <QBuffer>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "apoio_danfe.h"
#include "fiscal/layouts/DANFeReport.h"
#include "fiscal/layouts/NFeDANFEClass.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "platform/app/Clock.h"

using namespace vvnLayouts;
using kvtest::Cur;
using vvnNFe::TNFe;

namespace {

// Separator expected between the lines of a two-line text; the tables below spell it out as \r\n
// inside their literals.
const QString CRLF = QStringLiteral("\r\n");

// Runs f and returns the message of the library's own exception. When f returns normally the
// result is "(nada)", so a comparison with an expected message fails with readable text instead of
// passing unnoticed. An exception of another type is not caught here and fails the test by itself.
QString Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const dfe::EVUVeDFeException& e) {
    return e.Message();
  }
  return QStringLiteral("(nada)");
}

// An empty fixture that gives these cases their own suite name. A TEST_P suite runs only when it
// is instantiated, which is the job of the macro on the next line.
class DANFeBase : public kvtest::LocalidadeDANFeTest {};
KV_LOCALIDADES_DANFE(DANFeBase);

TEST_P(DANFeBase, StartsWithTheSharedDefaults) {
  TVUVeDFeDANFeReport d;
  EXPECT_EQ(d.VUVeNFe(), nullptr);
  EXPECT_EQ(d.TipoDANFE(), dfe::tiRetrato);
  EXPECT_TRUE(d.QuebraLinhaEmDetalhamentos);
  EXPECT_FALSE(d.ImprimeTotalLiquido);
  EXPECT_EQ(d.ImprimeTributos, trbNormal);
  EXPECT_FALSE(d.ExibeICMSDesoneradoComoDesconto);
  EXPECT_FALSE(d.ExibeTotalTributosItem);
  EXPECT_EQ(d.ExibeInforAdicProduto, infDescricao);
  EXPECT_FALSE(d.ImprimeCodigoEan);
  EXPECT_TRUE(d.ImprimeInfContr);
  EXPECT_FALSE(d.ImprimeNomeFantasia);
  EXPECT_FALSE(d.ImprimeXPedNItemPed);
  EXPECT_TRUE(d.Protocolo.isEmpty());
  EXPECT_FALSE(d.Cancelada);
  EXPECT_TRUE(d.vTribFed.Zero() && d.vTribEst.Zero() && d.vTribMun.Zero());
  d.SetTipoDANFE(dfe::tiPaisagem);
  EXPECT_EQ(d.TipoDANFE(), dfe::tiPaisagem);
}

TEST_P(DANFeBase, CodesAndPrintedNames) {
  // The barcode replaces the product code only with the setting on and a real code present: blanks
  // and "SEM GTIN" fall back to cProd. Whichever is chosen comes out trimmed, so " 123 " prints as
  // "123".
  const struct {
    bool ean;
    const char* cEAN;
    const char* cProd;
    const char* esperado;
  } codigos[] = {
      {true, " 7891234567895 ", " 123 ", "7891234567895"}, {true, "SEM GTIN", " 123 ", "123"},
      {true, "   ", "123", "123"},                         {false, "7891234567895", " 123", "123"},
  };
  TVUVeDFeDANFeReport d;
  for (const auto& c : codigos) {
    d.ImprimeCodigoEan = c.ean;
    EXPECT_EQ(d.ManterCodigo(QString::fromUtf8(c.cEAN), QString::fromUtf8(c.cProd)), QString::fromUtf8(c.esperado))
        << c.cEAN;
  }
  // The trade name needs both the setting and a non-empty value; an empty xFant prints the legal
  // name instead of leaving a blank.
  const struct {
    bool fantasia;
    const char* xFant;
    const char* esperado;
  } nomes[] = {{true, "BAR DO ZÉ", "BAR DO ZÉ"}, {true, "", "JOSÉ LTDA"}, {false, "BAR DO ZÉ", "JOSÉ LTDA"}};
  for (const auto& c : nomes) {
    d.ImprimeNomeFantasia = c.fantasia;
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("JOSÉ LTDA"), QString::fromUtf8(c.xFant)),
              QString::fromUtf8(c.esperado));
  }
}

TEST_P(DANFeBase, UnitsQuantitiesAndUnitValuesTakeOneOrTwoLines) {
  TVUVeDFeDANFeReport d;
  // A second unit made up of spaces counts as absent, so no line break is left hanging after the
  // first.
  EXPECT_EQ(d.ManterUnidades(QStringLiteral(" UN "), QStringLiteral("  ")), QStringLiteral("UN"));
  EXPECT_EQ(d.ManterUnidades(QStringLiteral("CX"), QStringLiteral(" UN ")), QStringLiteral("CX") + CRLF + "UN");
  // The second line depends on the second number being above zero: 0 and -1 both leave a single
  // line. Under both locales the text must have a dot for thousands and a comma for decimals, so
  // 1234567.891 becomes "1.234.567,89".
  const struct {
    double com, trib;
    const char* quantidades;
    const char* valores;
  } casos[] = {
      {2, 0, "2,00", "2,00"},
      {2, 24, "2,00\r\n24,00", "2,00\r\n24,00"},
      {1234.5, -1, "1.234,50", "1.234,50"},
      {0.335, 1234567.891, "0,34\r\n1.234.567,89", "0,34\r\n1.234.567,89"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(d.ManterQuantidades(c.com, c.trib), QString::fromUtf8(c.quantidades)) << c.com;
    EXPECT_EQ(d.ManterValoresUnitarios(c.com, c.trib), QString::fromUtf8(c.valores)) << c.com;
  }
  // The decimals of the printout base apply.
  d.CasasDecimais()->setqCom(3);
  // Each setting governs both lines of its own column: with three decimals for quantities the
  // second one also changes, from "24,00" to "24,000".
  d.CasasDecimais()->setvUnCom(4);
  EXPECT_EQ(d.ManterQuantidades(2, 24), QStringLiteral("2,000") + CRLF + "24,000");
  EXPECT_EQ(d.ManterValoresUnitarios(1.5, 0), QStringLiteral("1,5000"));
}

TEST_P(DANFeBase, CSTOrCSOSNByTheIssuersRegime) {
  using namespace dfe;
  // Simples Nacional and MEI issuers print the CSOSN, which is 102 in every row, except when the
  // CST is 02, 15, 53 or 61: then the CST itself is printed. The other two regimes,
  // crtSimplesExcessoReceita included, print the CST.
  const struct {
    vvnNFe::TvvnCRT crt;
    TvvnCSTIcms cst;
    const char* esperado;
  } casos[] = {
      {vvnNFe::crtSimplesNacional, cst00, "102"}, {vvnNFe::crtMEI, cst40, "102"},
      {vvnNFe::crtSimplesNacional, cst02, "02"},  {vvnNFe::crtSimplesNacional, cst15, "15"},
      {vvnNFe::crtMEI, cst53, "53"},              {vvnNFe::crtSimplesNacional, cst61, "61"},
      {vvnNFe::crtRegimeNormal, cst00, "00"},     {vvnNFe::crtSimplesExcessoReceita, cst40, "40"},
  };
  TVUVeDFeDANFeReport d;
  for (const auto& c : casos)
    EXPECT_EQ(d.ManterCst(c.crt, csosn102, c.cst), QString::fromLatin1(c.esperado)) << c.crt << " " << c.esperado;
}

TEST_P(DANFeBase, DocumentsByTheirLength) {
  // An empty document gives an empty text, with neither label nor leading space. Shorter numbers
  // are taken as a CPF and padded with zeros on the left to 11 digits: "4567890" becomes
  // 00004567890 and prints as 000.045.678-90.
  const struct {
    const char* entrada;
    const char* esperado;
  } casos[] = {
      {"", ""},
      {"12345678000195", " CNPJ: 12.345.678/0001-95"},
      {"12345678909", " CPF: 123.456.789-09"},
      {"123.456.789-09", " CNPJ: 123.456.789-09"},  // 14 characters as stored: the label goes by the length
      {"4567890", " CPF: 000.045.678-90"},
  };
  TVUVeDFeDANFeReport d;
  for (const auto& c : casos)
    EXPECT_EQ(d.TrataDocumento(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

TEST_P(DANFeBase, ItemAdditionalInformationAndPurchaseOrderWithBothSeparators) {
  // One separator, a line break or " - " according to quebra, both precedes each non-empty text
  // and replaces every semicolon inside it. Thus " LOTE 5;VAL 12/26 " is trimmed and gives " -
  // LOTE 5 - VAL 12/26" without line breaks. A blank text adds no separator. For the purchase
  // order either field is enough, and the missing one leaves its label with nothing after it; with
  // both empty, or the setting off, nothing is printed.
  const struct {
    bool quebra;
    TinfAdcProd onde;
    bool pedido;
    const char* infAdProd;
    const char* xPed;
    const char* nItemPed;
    const char* infAd;
    const char* ped;
    const char* xprod;
  } casos[] = {
      {true, infDescricao, false, " LOTE 5;VAL 12/26 ", "", "", "\r\nLOTE 5\r\nVAL 12/26", "",
       "PRODUTO\r\nLOTE 5\r\nVAL 12/26"},
      {false, infDescricao, false, "LOTE 5;VAL 12/26", "", "", " - LOTE 5 - VAL 12/26", "",
       "PRODUTO - LOTE 5 - VAL 12/26"},
      {true, infSeparadamente, false, "LOTE 5", "", "", "", "", "PRODUTO"},
      {true, infNenhum, false, "LOTE 5", "", "", "", "", "PRODUTO"},
      {true, infDescricao, false, "   ", "", "", "", "", "PRODUTO"},
      {true, infDescricao, true, "", "PED;9", "7", "", "\r\nN.Pedido = PED\r\n9  N.Item = 7",
       "PRODUTO\r\nN.Pedido = PED\r\n9  N.Item = 7"},
      {false, infDescricao, true, "OBS", "", "7", " - OBS", " - N.Pedido =   N.Item = 7",
       "PRODUTO - OBS - N.Pedido =   N.Item = 7"},
      {true, infDescricao, true, "", "", "", "", "", "PRODUTO"},
      {true, infDescricao, false, "", "PED", "7", "", "", "PRODUTO"},
  };
  for (const auto& c : casos) {
    // A fresh document for each row, so that no text from the previous row remains in the item.
    TNFe nfe = kvtest::DocumentoComItem();
    nfe.Det.Items(0).infAdProd = QString::fromUtf8(c.infAdProd);
    nfe.Det.Items(0).Prod.xPed = QString::fromUtf8(c.xPed);
    nfe.Det.Items(0).Prod.nItemPed = QString::fromUtf8(c.nItemPed);
    TVUVeDFeDANFeReport d;
    d.QuebraLinhaEmDetalhamentos = c.quebra;
    d.ExibeInforAdicProduto = c.onde;
    d.ImprimeXPedNItemPed = c.pedido;
    SCOPED_TRACE(c.xprod);
    EXPECT_EQ(d.ManterinfAdProd(nfe, 0), QString::fromUtf8(c.infAd));
    EXPECT_EQ(d.ManterXPedNItemPed(nfe, 0), QString::fromUtf8(c.ped));
    // The description is the product name followed by the two texts above, in that order; each
    // text already carries its leading separator.
    EXPECT_EQ(d.ManterXProd(nfe, 0), QString::fromUtf8(c.xprod));
    // Outside the items every item text is empty.
    for (int fora : {-1, 1}) {
      EXPECT_TRUE(d.ManterinfAdProd(nfe, fora).isEmpty());
      EXPECT_TRUE(d.ManterXPedNItemPed(nfe, fora).isEmpty());
      EXPECT_TRUE(d.ManterXProd(nfe, fora).isEmpty());
    }
  }
}

// A layout's own additional information reaches the description.
class InfAdProdProprio : public TVUVeDFeDANFeReport {
 public:
  QString ManterinfAdProd(const TNFe&, int) const override { return QStringLiteral("[inf]"); }
  QString ManterXPedNItemPed(const TNFe&, int) const override { return QStringLiteral("[ped]"); }
};

TEST_P(DANFeBase, TheDescriptionGoesThroughTheLayoutsOverrides) {
  const TNFe nfe = kvtest::DocumentoComItem();
  InfAdProdProprio d;
  // ManterXProd has to call both methods virtually; a direct call to the base versions would lose
  // the bracketed texts. It also adds no separator of its own, which means an override must supply
  // any it wants.
  EXPECT_EQ(d.ManterXProd(nfe, 0), QStringLiteral("PRODUTO[inf][ped]"));
}

TEST_P(DANFeBase, TaxOfficeTaxpayerAndProcessTexts) {
  // The trailing "; " prepares the tax office's text for the taxpayer's text that follows it. It
  // is added only when both texts exist and the first does not already end in a semicolon, so
  // "FISCO;" stays as it is.
  const struct {
    const char* infAdFisco;
    const char* infCpl;
    const char* esperado;
  } fisco[] = {
      {"", "COMPL", ""},
      {"FISCO", "", "FISCO"},
      {"FISCO;", "COMPL", "FISCO;"},
      {"FISCO", "COMPL", "FISCO; "},
  };
  TVUVeDFeDANFeReport d;
  for (const auto& c : fisco) {
    TNFe nfe;
    nfe.InfAdic.infAdFisco = QString::fromUtf8(c.infAdFisco);
    nfe.InfAdic.infCpl = QString::fromUtf8(c.infCpl);
    EXPECT_EQ(d.ManterInfAdFisco(nfe), QString::fromUtf8(c.esperado)) << c.infAdFisco << "|" << c.infCpl;
    // The taxpayer's text comes back unchanged, whatever the tax office's text holds.
    EXPECT_EQ(d.ManterInfCompl(nfe), QString::fromUtf8(c.infCpl));
  }

  TNFe nfe;
  EXPECT_TRUE(d.ManterInfContr(nfe).isEmpty());
  EXPECT_TRUE(d.ManterObsFisco(nfe).isEmpty());
  EXPECT_TRUE(d.ManterProcreferenciado(nfe).isEmpty());
  auto& a = nfe.InfAdic.obsCont.Add();
  a.xCampo = QStringLiteral("A");
  a.xTexto = QStringLiteral("x");
  auto& b = nfe.InfAdic.obsCont.Add();
  b.xCampo = QStringLiteral("B");
  b.xTexto = QStringLiteral("y");
  // Copies the first observation into the tax office's list. The reference a is read here after a
  // second Add on its list, so this relies on the collection keeping earlier items in place.
  nfe.InfAdic.obsFisco.Add() = a;
  // Entries are joined by ";" with no space, and "; " closes the whole list; an empty list gives
  // no closing mark, as checked above.
  EXPECT_EQ(d.ManterInfContr(nfe), QStringLiteral("A: x;B: y; "));
  EXPECT_EQ(d.ManterObsFisco(nfe), QStringLiteral("A: x; "));
  d.ImprimeInfContr = false;
  EXPECT_TRUE(d.ManterInfContr(nfe).isEmpty());
  EXPECT_EQ(d.ManterObsFisco(nfe), QStringLiteral("A: x; "));  // no switch for the tax office's

  auto& p1 = nfe.InfAdic.procRef.Add();
  p1.nProc = QStringLiteral("123");
  p1.indProc = vvnNFe::ipSEFAZ;
  auto& p2 = nfe.InfAdic.procRef.Add();
  p2.nProc = QStringLiteral("456");
  p2.indProc = vvnNFe::ipJusticaFederal;
  // Same joining rule as the observations: a bare ";" between processes and "; " after the last.
  // The origin is printed as a name, not as its code.
  EXPECT_EQ(d.ManterProcreferenciado(nfe),
            QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: SEFAZ;"
                           "PROCESSO OU ATO CONCESSÓRIO Nº: 456 - ORIGEM: JUSTIÇA FEDERAL; "));
}

TEST_P(DANFeBase, ItemTotalAndApproximateTaxAsMoney) {
  TVUVeDFeDANFeReport d;
  // With ImprimeTotalLiquido off the discount passed in is ignored; with it on, 1234.50 less 34.50
  // prints as 1.200,00.
  EXPECT_EQ(d.ManterVprod(Cur(1234.5), Cur(34.5)), QStringLiteral("1.234,50"));
  d.ImprimeTotalLiquido = true;
  EXPECT_EQ(d.ManterVprod(Cur(1234.5), Cur(34.5)), QStringLiteral("1.200,00"));
  EXPECT_EQ(d.ManterVprod(Cur(1000000), Cur(0.005)), QStringLiteral("1.000.000,00"));  // 999.999,995 half up
  // With the setting off the text is a zero amount, not an empty string.
  EXPECT_EQ(d.ManterdvTotTrib(Cur(12.34)), QStringLiteral("0,00"));
  d.ExibeTotalTributosItem = true;
  EXPECT_EQ(d.ManterdvTotTrib(Cur(12.34)), QStringLiteral("12,34"));
  EXPECT_EQ(d.ManterdvTotTrib(Cur(-1234.5)), QStringLiteral("-1.234,50"));
}

// ------------------------------------------------------------------ values

TEST_P(DANFeBase, NetItemValueOverEveryFlagSet) {
  TNFe nfe = kvtest::DocumentoComItem();
  vvnNFe::TProd& p = nfe.Det.Items(0).Prod;
  p.vProd = Cur(100);
  p.vDesc = Cur(10);
  p.vOutro = Cur(3);
  p.vFrete = Cur(5);
  p.vSeg = Cur(2);
  nfe.Det.Items(0).Imposto.ICMS.vICMSDeson = Cur(4);
  // Item value 100, discount 10, other expenses 3, freight 5 and insurance 2. Freight and
  // insurance count as one block of 7, added once even when both flags are set. All four flags
  // give 100 - 10 + 3 + 7 = 100, the same as no flags at all; the last row, less the relieved ICMS
  // of 4, gives 96.
  const struct {
    TValorLiquidoFlag flags;
    bool deson;
    double esperado;
  } casos[] = {
      {{}, false, 100},
      {{TVLDesconto}, false, 90},
      {{TVLDesconto}, true, 86},
      {{TVLOutros}, false, 103},
      {{TVLFrete}, false, 107},  // freight brings the insurance too
      {{TVLSeguros}, false, 107},
      {{TVLFrete, TVLSeguros}, false, 107},
      {{TVLFrete, TVLDesconto, TVLOutros, TVLSeguros}, false, 100},
      {{TVLFrete, TVLDesconto, TVLOutros, TVLSeguros}, true, 96},
  };
  for (const auto& c : casos) {
    TVUVeDFeDANFeReport d;
    d.ExibeICMSDesoneradoComoDesconto = c.deson;
    EXPECT_EQ(d.CalcularValorLiquidoItem(nfe, 0, c.flags), Cur(c.esperado)) << c.esperado;
    EXPECT_TRUE(d.CalcularValorLiquidoItem(nfe, 1, c.flags).Zero());
  }
  TVUVeDFeDANFeReport d;
  // Called without flags, the method gives the results of the rows with all four flags: 100, then
  // 96 once the relieved ICMS counts as a discount.
  EXPECT_EQ(d.CalcularValorLiquidoItem(nfe, 0), Cur(100));
  d.ExibeICMSDesoneradoComoDesconto = true;
  EXPECT_EQ(d.CalcularValorLiquidoItem(nfe, 0), Cur(96));
  EXPECT_TRUE(d.CalcularValorLiquidoItem(nfe, -1).Zero());
}

TEST_P(DANFeBase, DiscountsWithAndWithoutRelievedICMS) {
  TNFe nfe = kvtest::DocumentoComItem();
  nfe.Det.Items(0).Prod.vDesc = Cur(1.25);
  nfe.Det.Items(0).Imposto.ICMS.vICMSDeson = Cur(0.3333);
  nfe.Total.ICMSTot.vDesc = Cur(7.5);
  nfe.Total.ICMSTot.vICMSDeson = Cur(2.0001);
  TVUVeDFeDANFeReport d;
  EXPECT_EQ(d.CalcularValorDescontoItem(nfe, 0), Cur(1.25));
  EXPECT_EQ(d.CalcularValorDescontoTotal(nfe), Cur(7.5));
  d.ExibeICMSDesoneradoComoDesconto = true;
  // The relieved ICMS is added to the discount with all four decimals kept: 1.25 + 0.3333 =
  // 1.5833, and in the total 7.5 + 2.0001 = 9.5001. Rounding to cents must not happen at this
  // stage.
  EXPECT_EQ(d.CalcularValorDescontoItem(nfe, 0), Cur(1.5833));
  EXPECT_EQ(d.CalcularValorDescontoTotal(nfe), Cur(9.5001));
  EXPECT_TRUE(d.CalcularValorDescontoItem(nfe, 1).Zero());
  EXPECT_TRUE(d.CalcularValorDescontoItem(nfe, -1).Zero());
}

// ------------------------------------------------------------------ printing

TEST_P(DANFeBase, EveryUnimplementedOperationNamesItselfAndTheClass) {
  TVUVeDFeDANFeReport base;
  TVUVeNFeDANFEClass danfe;
  TVUVeNFeDANFCEClass danfce;
  const TNFe nfe = kvtest::DocumentoComItem();
  QBuffer fluxo;
  // Every call goes through a pointer to the base, so the message has to take the class name from
  // the object itself and not from the class where the method is written.
  for (TVUVeDFeDANFeReport* d : {static_cast<TVUVeDFeDANFeReport*>(&base), static_cast<TVUVeDFeDANFeReport*>(&danfe),
                                 static_cast<TVUVeDFeDANFeReport*>(&danfce)}) {
    // The cancelled print is reported as "ImprimirDANFE" because it passes through the plain
    // print. The file and stream forms of an operation share one name in the message.
    const struct {
      std::function<void()> f;
      const char* operacao;
    } casos[] = {
        {[&] { d->ImprimirDANFE(); }, "ImprimirDANFE"},
        {[&] { d->ImprimirDANFECancelado(&nfe); }, "ImprimirDANFE"},
        {[&] { d->ImprimirDANFEResumido(); }, "ImprimirDANFEResumido"},
        {[&] { d->ImprimirDANFEPDF(&nfe); }, "ImprimirDANFEPDF"},
        {[&] { d->ImprimirDANFEPDF(fluxo); }, "ImprimirDANFEPDF"},
        {[&] { d->ImprimirDANFEResumidoPDF(); }, "ImprimirDANFEResumidoPDF"},
        {[&] { d->ImprimirDANFEResumidoPDF(fluxo, &nfe); }, "ImprimirDANFEResumidoPDF"},
        {[&] { d->ImprimirEVENTO(); }, "ImprimirEVENTO"},
        {[&] { d->ImprimirEVENTOPDF(); }, "ImprimirEVENTOPDF"},
        {[&] { d->ImprimirEVENTOPDF(fluxo); }, "ImprimirEVENTOPDF"},
        {[&] { d->ImprimirINUTILIZACAO(); }, "ImprimirINUTILIZACAO"},
        {[&] { d->ImprimirINUTILIZACAOPDF(); }, "ImprimirINUTILIZACAOPDF"},
        {[&] { d->ImprimirINUTILIZACAOPDF(fluxo, &nfe); }, "ImprimirINUTILIZACAOPDF"},
    };
    for (const auto& c : casos)
      EXPECT_EQ(Mensagem(c.f), QString::fromLatin1(c.operacao) + QStringLiteral(" não implementado em: ") +
                                   d->ClassName());
    // ImprimirDANFECancelado has just ended in an exception, and its flag must not remain set on
    // the printout.
    EXPECT_FALSE(d->Cancelada);
  }
  EXPECT_EQ(danfe.ClassName(), QStringLiteral("TVUVeNFeDANFEClass"));
  EXPECT_EQ(danfce.ClassName(), QStringLiteral("TVUVeNFeDANFCEClass"));
}

// A layout that implements only the plain print: it sees Cancelada while
// printing a cancelled document, and may fail.
class SoImprimeDANFE : public TVUVeNFeDANFEClass {
 public:
  bool falhar = false;
  // For each print, the document received and the value of Cancelada at that moment. The entry is
  // added before the possible throw, so failed prints are recorded too.
  std::vector<std::pair<const TNFe*, bool>> vistos;
  void ImprimirDANFE(const TNFe* ANFe = nullptr) override {
    vistos.emplace_back(ANFe, Cancelada);
    if (falhar) throw std::runtime_error("impressora desligada");
  }
};

TEST_P(DANFeBase, ACancelledPrintSetsCanceladaOnlyWhilePrintingEvenWhenItFails) {
  const TNFe nfe;
  // In the failing round the layout's own exception must reach the caller unchanged, and the flag
  // must still be cleared on the way out.
  for (bool falhar : {false, true}) {
    SoImprimeDANFE d;
    d.falhar = falhar;
    if (falhar)
      EXPECT_THROW(d.ImprimirDANFECancelado(&nfe), std::runtime_error);
    else
      d.ImprimirDANFECancelado(&nfe);
    EXPECT_FALSE(d.Cancelada);
    ASSERT_EQ(d.vistos.size(), 1u);
    EXPECT_EQ(d.vistos[0].first, &nfe);
    EXPECT_TRUE(d.vistos[0].second);
    d.falhar = false;
    // A plain print on the same object after a cancelled one must see the flag off; otherwise a
    // valid document would be printed as cancelled.
    d.ImprimirDANFE();
    EXPECT_FALSE(d.vistos.back().second);
  }
  // Set by a caller it stays until the next cancelled print clears it.
  SoImprimeDANFE d;
  d.Cancelada = true;
  // The previous value is not restored: the flag was true before the call and is false after it.
  d.ImprimirDANFECancelado();
  EXPECT_FALSE(d.Cancelada);
}

// ------------------------------------------------------------------ link

TEST_P(DANFeBase, TheLinkIsTwoWayAndAWrongClassKeepsTheOldOne) {
  // The components are declared before the printouts, so at the end of the test the printouts are
  // destroyed first and unlink themselves from components that still exist.
  auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
  auto outra = dfe::Criar<vvnNFe::TVUVeNFe>();
  TVUVeNFeDANFEClass d;
  TVUVeNFeDANFCEClass c;
  d.SetVUVeNFe(nfe.get());
  EXPECT_EQ(nfe->DANFE(), &d);
  QObject qualquer;
  TVUVeDFeDANFeReport naoComponente;  // a printout is no NF-e component either
  // The class is checked before the link is touched: after the exception both sides still point to
  // each other, as they did before the call.
  for (QObject* errado : {&qualquer, static_cast<QObject*>(&naoComponente)}) {
    EXPECT_EQ(Mensagem([&] { d.SetVUVeNFe(errado); }), QStringLiteral("VUVeDANFE.NFE deve ser do tipo TVUVeNFe"));
    EXPECT_EQ(d.VUVeNFe(), nfe.get());
    EXPECT_EQ(nfe->DANFE(), &d);
  }
  d.SetVUVeNFe(nfe.get());  // the same component: nothing changes
  EXPECT_EQ(nfe->DANFE(), &d);
  // Setting the link from the component's side must also update the printouts: the old one is
  // released and the new one learns its component.
  nfe->setDANFE(&c);  // the component takes another printout
  EXPECT_EQ(d.VUVeNFe(), nullptr);
  EXPECT_EQ(c.VUVeNFe(), nfe.get());
  // A printout serves one component at a time, so moving it clears the pointer held by the
  // component it leaves.
  c.SetVUVeNFe(outra.get());  // the printout moves
  EXPECT_EQ(nfe->DANFE(), nullptr);
  EXPECT_EQ(outra->DANFE(), &c);
}

TEST_P(DANFeBase, EitherDestructionOrderLeavesNoDanglingLink) {
  {  // the printout goes first
    auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
    auto d = std::make_unique<TVUVeNFeDANFEClass>();
    nfe->setDANFE(d.get());
    // The printout clears the component's pointer as it is destroyed. A later print through the
    // component then reports that none is associated instead of calling a destroyed object.
    d.reset();
    EXPECT_EQ(nfe->DANFE(), nullptr);
    EXPECT_EQ(Mensagem([&] { nfe->ImprimirEvento(); }), QStringLiteral("Componente DANFE não associado."));
  }
  {  // the component goes first
    auto d = std::make_unique<TVUVeNFeDANFCEClass>();
    auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
    d->SetVUVeNFe(nfe.get());
    nfe.reset();
    EXPECT_EQ(d->VUVeNFe(), nullptr);
    // With its component gone the printout still works: the folder comes back unchanged, since
    // there are no file settings left to apply.
    EXPECT_EQ(d->MontarCaminhoPDF(QStringLiteral("/tmp/x/")), QStringLiteral("/tmp/x/"));
  }
  {  // a printout owned by its component goes with it
    auto nfe = dfe::Criar<vvnNFe::TVUVeNFe>();
    // The component owns this printout, so the test must not delete it. Qt deletes children in the
    // QObject destructor, when the derived part of the owner is already gone, so unlinking must
    // not depend on that part. There is no assertion: the block passes if the destruction neither
    // crashes nor frees anything twice.
    auto* d = new TVUVeNFeDANFEClass(nfe.get());
    nfe->setDANFE(d);
    nfe.reset();
  }
  {  // a component owned by the printout goes with it
    auto d = std::make_unique<TVUVeNFeDANFEClass>();
    auto* nfe = new vvnNFe::TVUVeNFe(d.get());
    // Created with new so that it can be given an owner; Inicializar is therefore called by hand
    // before the component is linked.
    nfe->Inicializar();
    d->SetVUVeNFe(nfe);
    d.reset();
  }
}

// ------------------------------------------------------------------ PDF folder

class DANFeCaminhoPDF : public DANFeBase {
 protected:
  void SetUp() override {
    DANFeBase::SetUp();
    // The clock is fixed in December 2026, far from the issue date of March 2025 used below, so
    // the month in a folder name shows which of the two dates was taken.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(20, 15)); });
  }
  void TearDown() override {
    // Removes the fixed clock, which would otherwise stay in force for tests that run later in the
    // same process.
    app::setClock(nullptr);
    DANFeBase::TearDown();
  }
  // Ends with a slash, so the expected subfolders can be appended directly.
  QString base() const { return programDir() + QStringLiteral("/pdf/"); }
};
// A derived fixture is a suite of its own and needs its own instantiation; the one made for
// DANFeBase does not cover it.
KV_LOCALIDADES_DANFE(DANFeCaminhoPDF);

// Builds a document with just the fields that can end up in the folder name. The state
// registration is stored with dots, and the folder must show its digits alone; the same goes for a
// punctuated CNPJ.
TNFe Documento(int modelo, const char* cnpj, const dfe::DataHora& emissao) {
  TNFe nfe;
  nfe.Ide.modelo = modelo;
  nfe.Ide.dEmi = emissao;
  nfe.Emit.CNPJCPF = QString::fromLatin1(cnpj);
  nfe.Emit.IE = QStringLiteral("110.042.490.114");
  return nfe;
}

// A printout named as the report-template layouts are, which count from 1.
class DANFeModelo : public TVUVeNFeDANFEClass {
 public:
  // Nothing but the name differs from the parent class, so the folder code must tell from
  // ClassName whether the print index starts at 0 or at 1.
  QString ClassName() const override { return QStringLiteral("TVUVeNFeDANFEFR"); }
};

TEST_P(DANFeCaminhoPDF, FollowsTheFileSettingsOfTheDocumentBeingPrinted) {
  const dfe::DataHora marco(2025, 3, 10, 9, 30);
  // The model comes from the document; with model 0 the component's own model is used, and 57 has
  // no literal, so no folder is added. With two documents, index 1 selects the second when
  // counting from 0 and the first when counting from 1. Index 2 in the former case and index 0 in
  // the latter fall outside, and the base folder is kept.
  const struct {
    const char* nome;
    std::function<void(vvnNFe::TArquivosConfNFe&)> ajustar;
    int modelo;
    bool modeloFR;
    int indice;
    const char* esperado;  // below the base folder; "=" for the base itself
  } casos[] = {
      {"literal", [](auto& a) { a.AdicionarLiteral = true; }, 55, false, 0, "NFe"},
      {"literal NFC-e", [](auto& a) { a.AdicionarLiteral = true; }, 65, false, 0, "NFCe"},
      {"literal do componente", [](auto& a) { a.AdicionarLiteral = true; }, 0, false, 0, "NFe"},
      {"modelo desconhecido sem literal", [](auto& a) { a.AdicionarLiteral = true; }, 57, false, 0, "="},
      {"pasta do modelo", [](auto& a) { a.SepararPorModelo = true; }, 65, false, 0, "NFCe"},
      {"mês da emissão",
       [](auto& a) {
         // The month folder takes the issue date only when EmissaoPathNFe is on as well; the next
         // row leaves it off and gets the month of the clock.
         a.setSepararPorMes(true);
         a.EmissaoPathNFe = true;
       },
       55, false, 0, "202503"},
      {"mês de agora", [](auto& a) { a.setSepararPorMes(true); }, 55, false, 0, "202612"},
      {"CNPJ do segundo documento", [](auto& a) { a.SepararPorCNPJ = true; }, 55, false, 1, "98765432000198"},
      {"contado de 1", [](auto& a) { a.SepararPorCNPJ = true; }, 55, true, 1, "12345678000195"},
      {"índice fora", [](auto& a) { a.SepararPorCNPJ = true; }, 55, false, 2, "="},
      {"contado de 1, índice 0", [](auto& a) { a.SepararPorCNPJ = true; }, 55, true, 0, "="},
      {"tudo",
       [](auto& a) {
         // With everything on, the levels follow the order CNPJ, IE, model, year, month, literal.
         // Because the year has a folder of its own, the month shrinks from "202503" to "03"; the
         // model name and the literal are separate levels, hence NFCe twice.
         a.SepararPorCNPJ = true;
         a.SepararPorIE = true;
         a.SepararPorModelo = true;
         a.SepararPorAno = true;
         a.setSepararPorMes(true);
         a.EmissaoPathNFe = true;
         a.AdicionarLiteral = true;
       },
       65, false, 0, "12345678000195/110042490114/NFCe/2025/03/NFCe"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto nfe = dfe::Criar<kvtest::NFeComDocumentos>();
    // The two documents share model and date and differ in CNPJ, so the CNPJ folder reveals which
    // of them was selected.
    nfe->documentos = {Documento(c.modelo, "12.345.678/0001-95", marco), Documento(c.modelo, "98765432000198", marco)};
    c.ajustar(nfe->Configuracoes().Arquivos());
    std::unique_ptr<TVUVeNFeDANFEClass> d(c.modeloFR ? new DANFeModelo : new TVUVeNFeDANFEClass);
    d->SetVUVeNFe(nfe.get());
    d->FIndexImpressaoIndividual = c.indice;
    const QString esperado = QString::fromUtf8(c.esperado) == QLatin1String("=")
                                 ? base()
                                 : base() + QString::fromUtf8(c.esperado);
    EXPECT_EQ(d->MontarCaminhoPDF(base()), esperado);
    // Building the path also creates the folder, so a layout can write its PDF there straight
    // away.
    EXPECT_TRUE(QDir(esperado).exists());
    // The PDF folder reader takes it when the separator setting is on.
    d->setPathPDF(base());
    // Until UsaSeparadorPathPDF is set, the reader returns the configured folder as it is,
    // whatever the file settings say. Both sides go through cleanPath so that a trailing slash
    // makes no difference.
    EXPECT_EQ(QDir::cleanPath(d->PathPDF()), QDir::cleanPath(base()));
    d->UsaSeparadorPathPDF = true;
    EXPECT_EQ(QDir::cleanPath(d->PathPDF()), QDir::cleanPath(esperado));
  }
}

TEST_P(DANFeCaminhoPDF, WithoutDocumentsOrComponentTheFolderIsKept) {
  TVUVeNFeDANFEClass d;
  EXPECT_EQ(d.MontarCaminhoPDF(base()), base());
  auto nfe = dfe::Criar<kvtest::NFeComDocumentos>();
  // A setting that would add a folder is switched on, yet the document list is empty: with no
  // document to take a model from, the path must stay as given.
  nfe->Configuracoes().Arquivos().AdicionarLiteral = true;
  d.SetVUVeNFe(nfe.get());
  EXPECT_EQ(d.MontarCaminhoPDF(base()), base());
}

}  // namespace
