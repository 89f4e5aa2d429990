// The CF-e receipt base: the document it prints, the QR-code hint and text,
// the PDF sub-folder and its link with the SAT component.
#include <gtest/gtest.h>

#include <QBuffer>
#include <memory>
#include <stdexcept>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/SATExtrato.h"
#include "fiscal/sat/VUVeSAT.h"
#include "sat_apoio.h"

using namespace vvnSAT;
using dfe::Currency;
using dfe::DataHora;

namespace {

// The two blanks before the quoted name belong to the expected text here and in the next constant.
// Reducing them to one would break the comparison with MsgAppQRCode.
const QString kOlhoNaNota = QStringLiteral(
    "Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na AppStore (Apple) e PlayStore (Android)");
const QString kSuaNota = QStringLiteral(
    "Consulte o QR Code pelo aplicativo  \"Sua Nota Tem Valor\", disponível na AppStore (Apple) e PlayStore (Android)");

// Runs the call and returns the exception's text read as UTF-8, or the marker "<nenhum erro>" if
// nothing was thrown. A test can then compare the exact message, and an unexpected success shows
// up as a readable difference.
QString erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return QStringLiteral("<nenhum erro>");
}

// A printing subclass as the layouts write one: the base selects, it records.
class ExtratoGravado : public TVUVeSATExtratoClass {
 public:
  using TVUVeSATExtratoClass::ImprimirExtrato;
  // The base is called first because it sets CFe to the given document or, for null, to the
  // component's. Recording CFe afterwards stores the document really chosen and not the argument.
  // The using declaration keeps the other forms of ImprimirExtrato visible, which this override
  // would otherwise hide.
  void ImprimirExtrato(vvnCFe::TCFe* ACFe) override {
    TVUVeSATExtratoClass::ImprimirExtrato(ACFe);
    impressos.push_back(CFe);
  }
  // The pointers are not owned; they refer to documents of the test or of the component, and are
  // compared only by address.
  std::vector<vvnCFe::TCFe*> impressos;
};

TEST(SATExtrato, TheDocumentIsTheGivenOneElseTheLinkedComponentsElseAnError) {
  vvnCFe::TCFe dado;
  TVUVeSAT sat;
  {
    // The block gives this receipt a short life without any component. The one after it starts
    // afresh, so its complete layout is not left over from the summary printed here.
    TVUVeSATExtratoClass extrato;
    EXPECT_EQ(erro([&] { extrato.ImprimirExtrato(); }), QStringLiteral("Componente VUVeSAT não atribuído"));
    EXPECT_EQ(erro([&] { extrato.ImprimirExtratoCancelamento(&dado); }),
              QStringLiteral("Componente VUVeSAT não atribuído"));  // the cancellation has no component either
    extrato.ImprimirExtratoResumido(&dado);  // a given document needs no component
    EXPECT_EQ(extrato.CFe, &dado);
    EXPECT_EQ(extrato.LayOut(), lResumido);
  }
  TVUVeSATExtratoClass extrato;
  extrato.setVUVeSAT(&sat);
  extrato.ImprimirExtrato();
  // The addresses are compared, not the contents: the receipt points at the component's own
  // document, so a later change to sat.CFe is seen by the receipt too.
  EXPECT_EQ(extrato.CFe, &sat.CFe);
  EXPECT_EQ(extrato.LayOut(), lCompleto);
  extrato.ImprimirExtrato(&dado);
  EXPECT_EQ(extrato.CFe, &dado);

  // Without arguments the cancellation takes both of the component's documents.
  alignas(8) char canc[8];  // stands for the component's cancellation (only its address is compared)
  // No TCFeCanc exists behind this address, and the pointer is still set when sat is destroyed.
  // Nothing on this path, the component's destructor included, may read or free it.
  sat.CFeCanc = reinterpret_cast<vvnCFe::TCFeCanc*>(canc);
  extrato.ImprimirExtratoCancelamento();
  EXPECT_EQ(extrato.CFe, &sat.CFe);
  EXPECT_EQ(extrato.CFeCanc, sat.CFeCanc);
  EXPECT_EQ(extrato.LayOut(), lCancelamento);
}

TEST(SATExtrato, TheStreamFormsSelectTheSameAndKeepTheStream) {
  vvnCFe::TCFe dado;
  // The buffer is never opened, because the base class only keeps the pointer and writes nothing
  // to it.
  QBuffer saida;
  TVUVeSATExtratoClass extrato;
  struct Caso {
    std::function<void()> imprimir;
    TVUVeSATExtratoLayOut layout;
  } casos[] = {
      {[&] { extrato.ImprimirExtrato(&saida, &dado); }, lCompleto},
      {[&] { extrato.ImprimirExtratoResumido(&saida, &dado); }, lResumido},
  };
  for (const Caso& c : casos) {
    // Cleared before each form, so that the second case cannot pass on the stream left by the
    // first.
    extrato.Stream = nullptr;
    c.imprimir();
    EXPECT_EQ(extrato.Stream, &saida);
    EXPECT_EQ(extrato.CFe, &dado);
    EXPECT_EQ(extrato.LayOut(), c.layout);
  }
  // A subclass's override is what the component's printing reaches.
  ExtratoGravado gravado;
  TVUVeSAT sat;
  sat.setExtrato(&gravado);
  // Extrato() gives a more general type, hence the cast. The null document makes the base fall
  // back to the component's CFe, and the virtual call still lands in the recording subclass.
  static_cast<TVUVeSATExtratoClass*>(sat.Extrato())->ImprimirExtrato(nullptr);
  ASSERT_EQ(gravado.impressos.size(), 1u);
  EXPECT_EQ(gravado.impressos[0], &sat.CFe);
}

TEST(SATExtrato, TheHintFollowsTheFirstDocumentsStateAndIsKeptOnceSet) {
  struct Caso {
    // 35 selects the "De olho na nota" text. Another state such as 33, and a code of 0 as well,
    // get "Sua Nota Tem Valor".
    int uf;
    const QString* dica;
  } casos[] = {{35, &kOlhoNaNota}, {33, &kSuaNota}, {0, &kSuaNota}};
  for (const Caso& c : casos) {
    // A new receipt for each state is needed because the hint stays after the first print, as the
    // second half of this test shows.
    TVUVeSATExtratoClass extrato;
    vvnCFe::TCFe cfe;
    cfe.ide.cUF = c.uf;
    extrato.ImprimirExtrato(&cfe);
    EXPECT_EQ(extrato.MsgAppQRCode, *c.dica) << c.uf;
  }
  // The first print fixes it: a later CF-e of another state keeps it.
  TVUVeSATExtratoClass extrato;
  vvnCFe::TCFe sp, rj;
  sp.ide.cUF = 35;
  rj.ide.cUF = 33;
  extrato.ImprimirExtrato(&sp);
  extrato.ImprimirExtratoResumido(&rj);
  EXPECT_EQ(extrato.MsgAppQRCode, kOlhoNaNota);
  // A hint the program set is never replaced.
  TVUVeSATExtratoClass proprio;
  // Set before the first print, when the text would otherwise be empty and get filled. The
  // document used is the one of state 35, whose hint would have taken its place.
  proprio.MsgAppQRCode = QStringLiteral("Consulte no site da SEFAZ");
  proprio.ImprimirExtrato(&sp);
  EXPECT_EQ(proprio.MsgAppQRCode, QStringLiteral("Consulte no site da SEFAZ"));
}

TEST(SATExtrato, TheQRCodeContentJoinsKeyDateValueBuyerAndSignature) {
  const QString chave = QStringLiteral("35150811111111111111591234567890001672668828");
  const DataHora emissao(2015, 8, 9, 14, 5, 7);
  struct Caso {
    const char* valor;
    const char* documento;
    // What follows the key in the content. A buyer who gave no document leaves the field empty but
    // keeps its bar, so the text has two bars in a row and the number of fields never changes.
    const char* esperado;
  } casos[] = {
      {"12.5", "", "|20150809140507|12.50||ASSIN"},
      {"12.5", "  11122233396 ", "|20150809140507|12.50|11122233396|ASSIN"},
      {"1234567.891", "12345678000195", "|20150809140507|1234567.89|12345678000195|ASSIN"},  // no thousands separator
      {"0.005", "", "|20150809140507|0.01||ASSIN"},
      {"0", "", "|20150809140507|0.00||ASSIN"},
  };
  // A default-built QLocale holds the current default. It is kept to be put back after the loop,
  // since the default is shared by the whole process and would otherwise reach the tests that
  // follow.
  const QLocale antes;
  QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));  // a comma is this computer's separator
  for (const Caso& c : casos) {
    Currency valor;
    // The amount is read from text so that 0.005 arrives as written. It is the rounding case: two
    // decimals give 0.01, while 1234567.891 is cut to 1234567.89 and 12.5 is filled up to 12.50.
    ASSERT_TRUE(Currency::TentarDeTexto(QString::fromLatin1(c.valor), valor));
    EXPECT_EQ(TVUVeSATExtratoClass::CalcularConteudoQRCode(chave, emissao, valor, QLatin1String(c.documento),
                                                           QStringLiteral("ASSIN")),
              chave + QLatin1String(c.esperado))
        << c.valor;
  }
  QLocale::setDefault(antes);

  vvnCFe::TCFe cfe;
  cfe.infCFe.ID = chave;
  cfe.ide.dhEmi = emissao;
  cfe.Total.vCFe = Currency::DeDouble(12.5);
  cfe.Dest.CNPJCPF = QStringLiteral(" 11122233396");
  cfe.ide.assinaturaQRCODE = QStringLiteral("Q5DLkpdRijIRGY6YSSNsTWK1TztHL1vD0V1Jc4spo");
  // The form that takes a document must pick the same five values out of it: key, issue time,
  // total, buyer and signature. The blank before the buyer's number is trimmed here too, and the
  // signature goes through unchanged.
  EXPECT_EQ(TVUVeSATExtratoClass::CalcularConteudoQRCode(cfe),
            chave + QStringLiteral("|20150809140507|12.50|11122233396|Q5DLkpdRijIRGY6YSSNsTWK1TztHL1vD0V1Jc4spo"));
}

TEST(SATExtrato, PDFReceiptsGoToASATSubFolderWhenFoldersAreSeparated) {
  TVUVeSATExtratoClass extrato;
  extrato.setPathPDF(QStringLiteral("/tmp/recibos"));
  EXPECT_EQ(extrato.PathPDF(), QStringLiteral("/tmp/recibos/"));
  // The flag is set after the path and still changes the result, so the sub-folder is worked out
  // when PathPDF() is read and is not stored by setPathPDF.
  extrato.UsaSeparadorPathPDF = true;
  EXPECT_EQ(extrato.PathPDF(), QStringLiteral("/tmp/recibos/SAT/"));
  // Unlike PathPDF(), this returns the folder without a closing slash, whether or not the given
  // path had one; "/tmp/recibos/" must not become "/tmp/recibos//SAT".
  EXPECT_EQ(extrato.DefinirSubpastaPDF(QStringLiteral("/tmp/recibos")), QStringLiteral("/tmp/recibos/SAT"));
  EXPECT_EQ(extrato.DefinirSubpastaPDF(QStringLiteral("/tmp/recibos/")), QStringLiteral("/tmp/recibos/SAT"));
}

TEST(SATExtrato, TheDefaultsAreTheReceiptsOwn) {
  TVUVeSATExtratoClass e;
  EXPECT_TRUE(e.ImprimeQRCode && e.ImprimeMsgOlhoNoImposto && e.ImprimeCPFNaoInformado && e.ImprimeQRCodeLateral &&
              e.ImprimeLogoLateral && e.ImprimeDescAcrescItem && e.ImprimeEmUmaLinha);
  EXPECT_FALSE(e.ImprimeCodigoEan);
  EXPECT_EQ(e.Filtro, fiNenhum);
  EXPECT_EQ(e.LayOut(), lCompleto);
  EXPECT_TRUE(e.MsgAppQRCode.isEmpty());
  EXPECT_EQ(e.VUVeSAT(), nullptr);
  // The logo is a copy: changing the caller's picture afterwards leaves it.
  QImage logo(4, 4, QImage::Format_RGB32);
  logo.fill(Qt::red);
  e.setPictureLogo(logo);
  // QImage shares its pixels until one side writes. This fill makes the caller's image separate,
  // and the receipt keeps the red one.
  logo.fill(Qt::blue);
  EXPECT_EQ(e.PictureLogo().pixelColor(0, 0), QColor(Qt::red));
}

TEST(SATExtrato, TheLinkWithTheComponentGoesBothWaysAndIsClearedOnDestruction) {
  TVUVeSAT sat1, sat2;
  TVUVeSATExtratoClass extrato;
  extrato.setVUVeSAT(&sat1);
  EXPECT_EQ(sat1.Extrato(), &extrato);
  EXPECT_EQ(extrato.VUVeSAT(), &sat1);
  // Linking the same component again must not undo the link, which a setter that first unlinks the
  // old one could easily do.
  extrato.setVUVeSAT(&sat1);  // unchanged
  EXPECT_EQ(sat1.Extrato(), &extrato);

  // Relinking: the earlier component loses its receipt.
  extrato.setVUVeSAT(&sat2);
  // Both directions are checked at each step, because a component that still pointed at a receipt
  // now linked elsewhere would print through the wrong one.
  EXPECT_EQ(sat1.Extrato(), nullptr);
  EXPECT_EQ(sat2.Extrato(), &extrato);
  // And from the component's side: another receipt replaces this one.
  TVUVeSATExtratoClass outro;
  sat2.setExtrato(&outro);
  EXPECT_EQ(extrato.VUVeSAT(), nullptr);
  EXPECT_EQ(outro.VUVeSAT(), &sat2);
  // A receipt linked by a second component leaves the first.
  sat1.setExtrato(&outro);
  // One call changes three objects: sat1 gets the receipt, the receipt now names sat1, and sat2 is
  // left with none.
  EXPECT_EQ(sat2.Extrato(), nullptr);
  EXPECT_EQ(outro.VUVeSAT(), &sat1);
  outro.setVUVeSAT(nullptr);
  EXPECT_EQ(sat1.Extrato(), nullptr);

  // Destroying either side clears the other's link.
  auto temporario = std::make_unique<TVUVeSAT>();
  // Held by a unique_ptr so that the component can be destroyed at a chosen point while the
  // receipt lives on.
  extrato.setVUVeSAT(temporario.get());
  temporario.reset();
  EXPECT_EQ(extrato.VUVeSAT(), nullptr);
  // With the link cleared, printing gives the same error as a receipt that never had a component,
  // instead of reaching a destroyed one.
  EXPECT_EQ(erro([&] { extrato.ImprimirExtrato(); }), QStringLiteral("Componente VUVeSAT não atribuído"));
  {
    TVUVeSATExtratoClass curto;
    curto.setVUVeSAT(&sat1);
  }
  EXPECT_EQ(sat1.Extrato(), nullptr);
}

TEST(SATExtrato, AComponentOfAnotherClassIsRefused) {
  kvtest::DonoSATTeste outro;
  TVUVeSAT sat;
  TVUVeSATExtratoClass extrato;
  extrato.setVUVeSAT(&sat);
  // The setter's parameter type accepts this owner, so the refusal happens at run time. The check
  // has to come before the old link is dropped, or the refused call would leave the receipt
  // without a component.
  EXPECT_EQ(erro([&] { extrato.setVUVeSAT(&outro); }), QStringLiteral("VUVeSATExtrato.SAT deve ser do tipo TVUVeSAT"));
  EXPECT_EQ(extrato.VUVeSAT(), &sat);  // the link stays
  EXPECT_EQ(sat.Extrato(), &extrato);
}

}  // namespace
