// The printout base: its settings and their clamps, the number formats, the
// PDF folder and name, and the printer-tag wrapping of the receipts.
#include "fiscal/dfe/DFeReport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include "ImpressaoTeste.h"
#include "TestDatabase.h"
#include "shell/Settings.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Opens the protected tag routine and stands for a layout that extends the folder.
class RelatorioTeste : public TVUVeDFeReport {
 public:
  using TVUVeDFeReport::EnvolverTextoComTag;
  // Empty at first, so the folder passes through unchanged until a test sets it.
  QString sufixo;
  // With "SAT" this returns "/srv/pdf/SAT", without a closing separator; the one seen at the end
  // of PathPDF's result is added by the base class.
  QString CompletarPathPDF(const QString& APathBase) const override { return APathBase + sufixo; }
};

// Tests that depend on the program folder or its stored settings use this fixture. The others sit
// in the suite DFeReport, since GoogleTest does not let TEST and TEST_F share a suite name.
class DFeReportTest : public kvtest::ProgramDirTest {};

}  // namespace

TEST_F(DFeReportTest, StartsWithTheSettingsEveryPrintoutShares) {
  TVUVeDFeReport r;
  EXPECT_EQ(r.NumCopias(), 1);
  EXPECT_TRUE(r.MostraPreview);
  EXPECT_FALSE(r.MostraSetup);
  EXPECT_TRUE(r.MostraStatus);
  EXPECT_TRUE(r.NomeDocumento().isEmpty());
  EXPECT_TRUE(r.ArquivoPDF().isEmpty());
  EXPECT_FALSE(r.UsaSeparadorPathPDF);
  // Holds while no text is stored for the issuing system; the next test stores one and gets that
  // instead.
  EXPECT_EQ(r.Sistema, TVUVeDFeReport::SistemaPadrao());
  EXPECT_DOUBLE_EQ(r.MargemInferior, 8);
  EXPECT_DOUBLE_EQ(r.MargemSuperior, 8);
  EXPECT_DOUBLE_EQ(r.MargemEsquerda, 6);
  EXPECT_DOUBLE_EQ(r.MargemDireita, 5.1);
  EXPECT_FALSE(r.ExpandeLogoMarca);
  EXPECT_FALSE(r.AlterarEscalaPadrao);
  EXPECT_EQ(r.NovaEscala, 96);

  const TCasasDecimais& c = *r.CasasDecimais();
  EXPECT_EQ(c.Formato(), tdetInteger);
  EXPECT_EQ(c.qCom(), 2);
  EXPECT_EQ(c.vUnCom(), 2);
  EXPECT_EQ(c.Aliquota(), 2);
  EXPECT_EQ(c.MaskqCom(), u(",0.00"));
  EXPECT_EQ(c.MaskvUnCom(), u(",0.00"));
  EXPECT_EQ(c.MaskAliquota(), u(",0.00"));
  EXPECT_EQ(c.objectName(), u("CasasDecimais"));
  // The report is the Qt parent of both settings objects, so they are destroyed with it and must
  // not be deleted by whoever asks for them.
  EXPECT_EQ(c.parent(), &r);

  const TExpandeLogoMarcaConfig& l = *r.ExpandeLogoMarcaConfig();
  EXPECT_EQ(l.Altura + l.Esquerda + l.Topo + l.Largura, 0);
  EXPECT_FALSE(l.Dimensionar);
  EXPECT_TRUE(l.Esticar);
  EXPECT_EQ(l.objectName(), u("ExpandeLogoMarcaConfig"));
  EXPECT_EQ(l.parent(), &r);
}

TEST_F(DFeReportTest, TheIssuingSystemLineIsASetting) {
  // Stored before the report is built, because the constructed object already carries the text in
  // its field.
  GravarGeralTexto(QString::fromLatin1(TVUVeDFeReport::CHAVE_SISTEMA_IMPRESSAO), u("Sistema da Revenda - (11) 5555-0000"));
  EXPECT_EQ(TVUVeDFeReport().Sistema, u("Sistema da Revenda - (11) 5555-0000"));
}

TEST(DFeReport, SettersClampOrIgnoreWhatIsOutOfRange) {
  // The accessors are plain function pointers, which the lambdas below convert to because they
  // capture nothing; adding a capture would stop the table from compiling.
  struct Caso {
    const char* nome;
    void (*definir)(TVUVeDFeReport&, int);
    int (*ler)(const TVUVeDFeReport&);
    int valor;
    int esperado;
  };
  auto copias = [](TVUVeDFeReport& r, int v) { r.setNumCopias(v); };
  auto lerCopias = [](const TVUVeDFeReport& r) { return r.NumCopias(); };
  auto qCom = [](TVUVeDFeReport& r, int v) { r.CasasDecimais()->setqCom(v); };
  auto lerqCom = [](const TVUVeDFeReport& r) { return r.CasasDecimais()->qCom(); };
  auto vUn = [](TVUVeDFeReport& r, int v) { r.CasasDecimais()->setvUnCom(v); };
  auto lervUn = [](const TVUVeDFeReport& r) { return r.CasasDecimais()->vUnCom(); };
  auto aliq = [](TVUVeDFeReport& r, int v) { r.CasasDecimais()->setAliquota(v); };
  auto lerAliq = [](const TVUVeDFeReport& r) { return r.CasasDecimais()->Aliquota(); };
  // Two policies meet here. A negative number of copies is ignored and the earlier value stays,
  // while decimal places are pulled to the nearest limit: 0 to 4 for qCom and Aliquota, 0 to 10
  // for vUnCom. So -1 copies leaves 1, but -1 places gives 0.
  const Caso casos[] = {
      {"copias -1 keeps 1", copias, lerCopias, -1, 1},
      {"copias 0", copias, lerCopias, 0, 0},
      {"copias 3", copias, lerCopias, 3, 3},
      {"qCom 7", qCom, lerqCom, 7, 4},
      {"qCom -1", qCom, lerqCom, -1, 0},
      {"qCom 3", qCom, lerqCom, 3, 3},
      {"vUnCom 12", vUn, lervUn, 12, 10},
      {"vUnCom 10", vUn, lervUn, 10, 10},
      {"vUnCom -3", vUn, lervUn, -3, 0},
      {"Aliquota -1", aliq, lerAliq, -1, 0},
      {"Aliquota 5", aliq, lerAliq, 5, 4},
      {"Aliquota 4", aliq, lerAliq, 4, 4},
  };
  for (const Caso& c : casos) {
    // Each row gets a new report, as "copias -1 keeps 1" relies on the initial value and not on
    // what an earlier row set.
    TVUVeDFeReport r;
    c.definir(r, c.valor);
    EXPECT_EQ(c.ler(r), c.esperado) << c.nome;
  }
}

// The masks are applied the Brazilian way whatever the locale says.
TEST(DFeReport, NumbersAreWrittenByPlacesOrMaskInTheBrazilianForm) {
  // Copies the default locale before it is replaced. The default belongs to the whole process, so
  // it is put back at the end; the checks between are EXPECT, which do not leave the function
  // before that.
  const QLocale anterior;
  // Under this locale 1234.5 would come out as "1,234.50", so a formatter that followed the
  // default locale could not produce the expected "1.234,50".
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Caso {
    const char* nome;
    TDetFormato formato;
    int casas;
    const char* mascara;
    double valor;
    const char* quantidade;     // FormatarQuantidade(valor, false)
    const char* quantidadeFor;  // FormatarQuantidade(valor, true)
    const char* unitario;
    const char* aliquota;
  };
  // A whole quantity drops its decimals when the flag is false, even under a mask: 3 with "0.000"
  // gives "3", and "3,000" when true. With tdetInteger the mask is ignored. Zero places also drops
  // the thousands separator and rounds halves up: 1234.5 gives "1235". An empty mask falls back to
  // two grouped places.
  const Caso casos[] = {
      {"initial", tdetInteger, 2, ",0.00", 1234.5, "1.234,50", "1.234,50", "1.234,50", "1.234,50"},
      {"whole", tdetInteger, 2, ",0.00", 2, "2", "2,00", "2,00", "2,00"},
      {"negative with decimals", tdetInteger, 2, ",0.00", -2.5, "-2,5", "-2,50", "-2,50", "-2,50"},
      {"three places", tdetInteger, 3, "", 1234567.8915, "1.234.567,892", "1.234.567,892", "1.234.567,892",
       "1.234.567,892"},
      {"no places", tdetInteger, 0, "", 1234.5, "1235", "1235", "1235", "1235"},
      {"mask", tdetMascara, 2, "#,##0.000", 2.5, "2,500", "2,500", "2,500", "2,500"},
      {"mask without grouping", tdetMascara, 2, "0.0", 1234.56, "1234,6", "1234,6", "1234,6", "1234,6"},
      {"empty mask is two places", tdetMascara, 2, "", 1234.5, "1.234,50", "1.234,50", "1.234,50", "1.234,50"},
      {"mask, whole quantity", tdetMascara, 2, "0.000", 3, "3", "3,000", "3,000", "3,000"},
  };
  for (const Caso& c : casos) {
    TVUVeDFeReport r;
    TCasasDecimais& d = *r.CasasDecimais();
    d.setFormato(c.formato);
    // One setting goes to all three numbers, so a row shows that they format alike apart from the
    // whole-quantity rule.
    d.setqCom(c.casas);
    d.setvUnCom(c.casas);
    d.setAliquota(c.casas);
    d.setMaskqCom(u(c.mascara));
    d.setMaskvUnCom(u(c.mascara));
    d.setMaskAliquota(u(c.mascara));
    EXPECT_EQ(r.FormatarQuantidade(c.valor, false), u(c.quantidade)) << c.nome;
    EXPECT_EQ(r.FormatarQuantidade(c.valor, true), u(c.quantidadeFor)) << c.nome;
    EXPECT_EQ(r.FormatarValorUnitario(c.valor), u(c.unitario)) << c.nome;
    EXPECT_EQ(r.FormatarAliquota(c.valor), u(c.aliquota)) << c.nome;
  }
  // Each number takes its own places.
  TVUVeDFeReport r;
  // Ten places are within the limit of the unit price alone; the quantity stops at four, so 0.125
  // is written "0,1250" by one and "0,1250000000" by the other.
  r.CasasDecimais()->setqCom(4);
  r.CasasDecimais()->setvUnCom(10);
  r.CasasDecimais()->setAliquota(0);
  EXPECT_EQ(r.FormatarQuantidade(0.125, false), u("0,1250"));
  EXPECT_EQ(r.FormatarValorUnitario(0.125), u("0,1250000000"));
  EXPECT_EQ(r.FormatarAliquota(17.5), u("18"));
  QLocale::setDefault(anterior);
}

TEST_F(DFeReportTest, PdfFolderAndNameSplitAndKeepTheirValues) {
  RelatorioTeste r;
  // No folder stored: the "pdf" folder of the program, found whatever its letter case.
  EXPECT_EQ(r.PathPDF(), QDir(programDir()).filePath(u("pdf")) + u("/"));
  // Created after the first reading, so the second expectation also shows that the folder is
  // looked up at each call and not remembered.
  ASSERT_TRUE(QDir(programDir()).mkdir(u("PDF")));
  EXPECT_EQ(r.PathPDF(), QDir(programDir()).filePath(u("PDF")) + u("/"));

  r.setPathPDF(u("  /srv/notas/2026/danfe-123.PDF "));
  // The ".PDF" ending, in either case, makes the last part a file name; it is split off and the
  // surrounding blanks are dropped. The "/srv/pdf" further down has no such ending and is taken
  // whole as a folder.
  EXPECT_EQ(r.PathPDF(), u("/srv/notas/2026/"));
  EXPECT_EQ(r.NomeDocumento(), u("danfe-123.PDF"));

  r.setNomeDocumento(u("cupom"));
  EXPECT_EQ(r.NomeDocumento(), u("cupom.pdf"));
  EXPECT_EQ(r.PathPDF(), u("/srv/notas/2026/"));

  // A name that carries a path replaces the stored folder too, where the plain "cupom" before it
  // left the folder alone.
  r.setNomeDocumento(u("/tmp/saida/extrato"));
  EXPECT_EQ(r.PathPDF(), u("/tmp/saida/"));
  EXPECT_EQ(r.NomeDocumento(), u("extrato.pdf"));

  r.setNomeDocumento(u("relatorio.v2"));  // an extension of its own is kept
  EXPECT_EQ(r.NomeDocumento(), u("relatorio.v2"));

  // Blank values change nothing.
  r.setPathPDF(QString());
  r.setPathPDF(u("   "));
  r.setNomeDocumento(QString());
  r.setNomeDocumento(u("  "));
  EXPECT_EQ(r.PathPDF(), u("/tmp/saida/"));
  EXPECT_EQ(r.NomeDocumento(), u("relatorio.v2"));

  // A folder alone gets its separator and leaves the name.
  r.setPathPDF(u(" /srv/pdf "));
  EXPECT_EQ(r.PathPDF(), u("/srv/pdf/"));
  EXPECT_EQ(r.NomeDocumento(), u("relatorio.v2"));

  // The layout's extension of the folder applies when asked, ends with a
  // separator, and never changes what is stored.
  r.sufixo = u("SAT");
  EXPECT_EQ(r.PathPDF(), u("/srv/pdf/"));
  r.UsaSeparadorPathPDF = true;
  EXPECT_EQ(r.PathPDF(), u("/srv/pdf/SAT/"));
  // Asked twice because the suffix must be added to the result and not to the stored folder;
  // otherwise this call would give "/srv/pdf/SAT/SAT/".
  EXPECT_EQ(r.PathPDF(), u("/srv/pdf/SAT/"));
  r.UsaSeparadorPathPDF = false;
  EXPECT_EQ(r.PathPDF(), u("/srv/pdf/"));

  // The base class leaves the folder as it is.
  TVUVeDFeReport base;
  base.setPathPDF(u("/srv/pdf"));
  base.UsaSeparadorPathPDF = true;
  EXPECT_EQ(base.PathPDF(), u("/srv/pdf/"));
}

// Closing tags follow the order of the opening ones and are not mirrored as in XML: "<e><n>"
// closes with "</e></n>". An empty value leaves the text untouched, as it would otherwise match at
// every position.
TEST(DFeReport, WrapsEveryOccurrenceOfAValueInItsPrinterTag) {
  const struct {
    const char* texto;
    const char* valor;
    const char* tag;
    const char* esperado;
  } casos[] = {
      {"Total 10,00 pago 10,00", "10,00", "<n>", "Total <n>10,00</n> pago <n>10,00</n>"},
      {"TOTAL R$ 5,00", "R$ 5,00", "<e><n>", "TOTAL <e><n>R$ 5,00</e></n>"},
      {"sem valor", "10,00", "<n>", "sem valor"},
      {"texto", "", "<n>", "texto"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(RelatorioTeste::EnvolverTextoComTag(u(c.texto), u(c.valor), u(c.tag)), u(c.esperado)) << c.texto;
}
