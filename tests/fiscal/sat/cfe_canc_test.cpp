// The cancellation document: its writer in both modes against golden texts
// and the layout's rules, its reader on the device's cancellation, and its
// texts and files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "apoio_cfe_canc.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/sat/CFeCancR.h"
#include "fiscal/sat/CFeCancW.h"
#include "support/FerramentasTeste.h"

using namespace cfeteste;
using namespace vvnCFe;

namespace {

// What one run of the writer leaves behind: its verdict, the text and the alerts. Keeping the
// three apart lets a test expect a broken rule and still inspect the text that was written.
struct Execucao {
  bool ok = false;
  QString xml;
  QStringList alertas;
};
// Drives the writer directly instead of through GerarXML, because the alerts and the writer's own
// options are reached there. The document's options go in first and the two arguments after them,
// so the arguments are the values in force when GerarXml runs. The document is taken by non-const
// reference: writing in full mode also stores the signature's URI in it.
Execucao Escrever(TCFeCanc& canc, bool aplicacao, dfe::TvvnTagAssinatura assinatura = dfe::taSomenteSeAssinada,
                  bool ajustarNro = true) {
  TCFeCancW w(canc);
  w.AplicarOpcoesDoDocumento();
  w.Opcoes.GerarTagAssinatura = assinatura;
  w.Opcoes.AjustarTagNro = ajustarNro;
  Execucao e;
  e.ok = w.GerarXml(aplicacao);
  e.xml = w.Gerador.ArquivoFormatoXML;
  e.alertas = w.Gerador.ListaDeAlertas;
  return e;
}

// Joins the alerts into one string, so that a test can search them all with a single contains and
// print them when it fails.
QString Texto(const QStringList& l) { return l.join(QLatin1Char('\n')); }

// ------------------------------------------------------------------ whole documents

struct CasoGolden {
  // Serves twice: as the golden file's name without ".xml" and as the suffix of the test's name.
  // GoogleTest accepts only letters, digits and underscores there, and two cases may not share a
  // name.
  const char* nome;
  std::int64_t versao;
  // True writes the request that goes to the device. False writes the whole cancellation, and then
  // the test also fills in the fields the device adds.
  bool aplicacao;
  bool identado;
};
// The two request rows stand on either side of the version at which the buyer is dropped. The last
// two rows hold the same document and differ in indentation alone.
const CasoGolden kGoldens[] = {
    {"cancelamento_aplicacao_000", 0, true, false},     // the buyer goes with the request
    {"cancelamento_aplicacao_008", v008, true, false},  // from 0.07 it does not
    {"cancelamento_completo_007", v007, false, false},
    {"cancelamento_completo_008", v008, false, false},
    {"cancelamento_completo_008_identado", v008, false, true},
};

class GoldenCancelamento : public ::testing::TestWithParam<CasoGolden> {};

// Writes the same document twice, through Escrever to see the alerts and through GerarXML to get
// the bytes, and expects one text from both. That holds while Escrever's default arguments agree
// with what GerarXML itself uses.
TEST_P(GoldenCancelamento, MatchesItsGoldenWithoutAlerts) {
  const CasoGolden& c = GetParam();
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, c.versao);
  if (!c.aplicacao) PreencherCancelamentoDispositivo(canc);
  // Has to be set before Escrever, which copies the document's options into the writer.
  canc.IdentarXML = c.identado;
  const Execucao e = Escrever(canc, c.aplicacao);
  EXPECT_TRUE(e.ok);
  EXPECT_TRUE(e.alertas.isEmpty()) << Texto(e.alertas).toStdString();

  const QByteArray bytes = canc.GerarXML(c.aplicacao);
  // GerarXML keeps the bytes it returns, so XMLOriginal afterwards gives the text just written.
  EXPECT_EQ(bytes, canc.XMLOriginal());
  EXPECT_EQ(bytes, e.xml.toUtf8());
  const QString golden =
      QDir(kvtest::PastaDadosTeste(QStringLiteral("tests/fiscal/sat/data"))).filePath(QString::fromLatin1(c.nome) + ".xml");
  // With this variable set the golden is replaced by the present output before it is compared, so
  // such a run records the goldens instead of checking them. The inner QFile closes at the end of
  // the block, which flushes the bytes before the file is opened again for reading.
  if (qEnvironmentVariableIsSet("KV_GRAVAR_CFE")) {
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QFile f(golden);
  // Opened without the Text flag, so line ends are not translated and the indented golden is
  // compared byte for byte.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
  EXPECT_EQ(bytes, f.readAll());

  // Every text written reads back into the document it came from.
  TCFeCanc lido;
  lido.SetXMLString(bytes);
  // A request leaves out most of the document, so it is read to show that it parses, but equality
  // is asked of the full text alone.
  if (!c.aplicacao) {
    // Equality covers the data and not the writer's options: here lido still has RetirarAcentos at
    // its initial true while the filled document has it off.
    EXPECT_TRUE(lido == canc);
    // The options are not part of the text, so they must be set again by hand before the second
    // writing can give the same bytes.
    lido.RetirarAcentos = false;
    lido.IdentarXML = c.identado;
    EXPECT_EQ(lido.GerarXML(false), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Documentos, GoldenCancelamento, ::testing::ValuesIn(kGoldens),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// Fills the document with everything the device adds and expects none of it in the request: no Id,
// no versao, no dates, and emit, total and infAdic as empty pairs of tags.
TEST(CFeCancW, ApplicationModeWritesOnlyTheRequestsFields) {
  // The shape of the request, whatever else the document holds.
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, 0);
  PreencherCancelamentoDispositivo(canc);
  // Version zero keeps the document on the side of the rule where the buyer is still written,
  // whatever the helpers have set.
  canc.infCFe.versao = Currency();
  const QString sinal = Assinatura344();
  const QString esperado = QStringLiteral(
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"CFe%1\"><ide>"
                               "<CNPJ>11444777000161</CNPJ><signAC>%2</signAC><numeroCaixa>001</numeroCaixa></ide>"
                               "<emit></emit><dest><CPF>52998224725</CPF></dest><total></total><infAdic></infAdic>"
                               "</infCFe></CFeCanc>")
                               .arg(kChaveVenda, sinal);
  // The document carries a signature, so the default policy would write its block; taNunca keeps
  // it out of the compared text.
  const Execucao e = Escrever(canc, true, dfe::taNunca);
  EXPECT_EQ(e.xml, esperado);
  EXPECT_TRUE(e.ok) << Texto(e.alertas).toStdString();

  // Without a buyer and without observations.
  struct Caso {
    std::int64_t versao;
    const char* dest;
    const char* esperado;
  };
  // The length of the buyer's number picks the element: 14 digits give CNPJ, 11 give CPF, and an
  // empty one leaves dest as an empty pair. Version 600 still carries the buyer, while v007 and
  // v008 drop it even though it is filled in. The first two texts run up to </infCFe>, which shows
  // that nothing follows total.
  const Caso casos[] = {
      {0, "", "<dest></dest><total></total></infCFe>"},
      {0, "11222333000181", "<dest><CNPJ>11222333000181</CNPJ></dest><total></total></infCFe>"},
      {600, "52998224725", "<dest><CPF>52998224725</CPF></dest><total>"},
      {v007, "52998224725", "<dest></dest><total>"},
      {v008, "52998224725", "<dest></dest><total>"},
  };
  for (const Caso& c : casos) {
    TCFeCanc pedido;
    PreencherPedidoCancelamento(pedido, c.versao);
    pedido.Dest.CNPJCPF = QString::fromLatin1(c.dest);
    // These requests hold neither signature nor observations, so the default policy writes no
    // block and infAdic disappears altogether, unlike above, where an existing observation left an
    // empty pair.
    const Execucao r = Escrever(pedido, true);
    EXPECT_TRUE(r.xml.contains(QString::fromLatin1(c.esperado))) << c.versao << ": " << r.xml.toStdString();
    EXPECT_FALSE(r.xml.contains(QStringLiteral("<Signature")));
    EXPECT_FALSE(r.xml.contains(QStringLiteral("infAdic")));
  }
}

// Fixes the opening of the full document to the byte: versao, Id and chCanc in this order with two
// blanks before each of the last two, and the short numbers filled with zeros, as 125 becoming
// 000125 in nCFe.
TEST(CFeCancW, FullModeSpacesTheAttributesAsTheDeviceDoes) {
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  const QString xml = Escrever(canc, false).xml;
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe versao=\"0.08\"  Id=\"CFe") +
                             kChaveCancelamento + QStringLiteral("\"  chCanc=\"CFe") + kChaveVenda +
                             QStringLiteral("\"><dEmi>20240502</dEmi><hEmi>143015</hEmi><ide><cUF>35</cUF><cNF>000001</cNF>"
                                            "<mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>000125</nCFe>"
                                            "<dEmi>20240603</dEmi><hEmi>090507</hEmi><cDV>1</cDV>")))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<Reference URI=\"#CFe") + kChaveCancelamento + QStringLiteral("\">")));
  // Writing changes the document as well: the Reference's URI is derived from the cancellation's
  // key and stored in the signature. A test comparing a written document with an untouched one has
  // to allow for this.
  EXPECT_EQ(canc.signature.URI, QStringLiteral("#CFe") + kChaveCancelamento);
}

// ------------------------------------------------------------------ the rules of single fields

TEST(CFeCancW, AMidnightTimeAndAZeroDateAreLeftOut) {
  struct Caso {
    const char* nome;
    dfe::DataHora venda;   // infCFe's
    dfe::DataHora emissao;  // ide's
    // Text that must appear, long enough to include its neighbours. dEmi and hEmi occur both in
    // infCFe and in ide, so the element before or after shows which of the two is meant.
    const char* esperado;
    const char* ausente;
  };
  // A time of 00:00:00 counts as no time: 2024-06-03 without an hour gives dEmi 20240603 followed
  // directly by cDV. A zero date counts as no date, and 18991230 is how it would look if it were
  // written. Date and time are decided separately, so in infCFe a zero date with 14:30:15 still
  // gives hEmi alone.
  const Caso casos[] = {
      {"meia-noite na emissao", dfe::DataHora(2024, 5, 2, 14, 30, 15), dfe::DataHora(2024, 6, 3),
       "<dEmi>20240603</dEmi><cDV>", "<hEmi>000000</hEmi>"},
      {"meia-noite na venda", dfe::DataHora(2024, 5, 2), dfe::DataHora(2024, 6, 3, 9, 5, 7),
       "\"><dEmi>20240502</dEmi><ide>", "<hEmi>000000</hEmi>"},
      {"venda sem data", dfe::DataHora(), dfe::DataHora(2024, 6, 3, 9, 5, 7), "\"><ide><cUF>", "18991230"},
      {"venda so com hora", dfe::DataHora(dfe::DataHora().Data(), QTime(14, 30, 15)), dfe::DataHora(2024, 6, 3, 9, 5, 7),
       "\"><hEmi>143015</hEmi><ide>", "18991230"},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherPedidoCancelamento(canc, v008);
    PreencherCancelamentoDispositivo(canc);
    canc.infCFe.dhEmi = c.venda;
    canc.ide.dhEmi = c.emissao;
    const Execucao e = Escrever(canc, false);
    EXPECT_TRUE(e.xml.contains(QString::fromLatin1(c.esperado))) << c.nome << ": " << e.xml.toStdString();
    EXPECT_FALSE(e.xml.contains(QString::fromLatin1(c.ausente))) << c.nome;
    EXPECT_TRUE(e.ok) << c.nome << ": " << Texto(e.alertas).toStdString();
  }
  // ide's date is required: a zero one is an empty element and an alert.
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  // The time of a zero value is midnight, so hEmi is left out here too and cDV follows the empty
  // dEmi.
  canc.ide.dhEmi = dfe::DataHora();
  const Execucao e = Escrever(canc, false);
  EXPECT_TRUE(e.xml.contains(QStringLiteral("<nCFe>000125</nCFe><dEmi/><cDV>"))) << e.xml.toStdString();
  EXPECT_TRUE(Texto(e.alertas).contains(QStringLiteral("ID:B07/dEmi(Data de emissão) - Nenhum valor informado")))
      << Texto(e.alertas).toStdString();
}

TEST(CFeCancW, TheStateRegistrationIsItsDigitsInAFieldOfTwelve) {
  struct Caso {
    const char* ie;
    const char* esperado;
  };
  // Punctuation is dropped and blanks are added on the right up to twelve: "12.345-6" becomes
  // 123456 and six blanks. An empty registration becomes twelve blanks and raises no alert. Twelve
  // is a minimum width and not a limit, so fourteen digits go out whole and without an alert.
  const Caso casos[] = {
      {"12.345-6", "<IE>123456      </IE>"},
      {"", "<IE>            </IE>"},
      {"  ", "<IE>            </IE>"},
      {"111.111.111.111", "<IE>111111111111</IE>"},
      {"12345678901234", "<IE>12345678901234</IE>"},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherPedidoCancelamento(canc, v008);
    PreencherCancelamentoDispositivo(canc);
    canc.Emit.IE = QString::fromLatin1(c.ie);
    const Execucao e = Escrever(canc, false);
    EXPECT_TRUE(e.xml.contains(QString::fromLatin1(c.esperado))) << c.ie << ": " << e.xml.toStdString();
    EXPECT_TRUE(e.ok) << c.ie << ": " << Texto(e.alertas).toStdString();
  }
}

TEST(CFeCancW, TheAddressNumberIsAdjustedOnlyWhenNumericAndAsked) {
  struct Caso {
    const char* nro;
    // Goes to the writer's AjustarTagNro option; when false the number is written as it stands.
    bool ajustar;
    const char* esperado;
  };
  // A numeric value is trimmed and filled with zeros to three places, so " 7 " becomes 007. One
  // that is already longer, such as 1000, is kept, and S/N is not a number and passes unchanged.
  const Caso casos[] = {
      {"5", true, "<nro>005</nro>"},   {"42", true, "<nro>042</nro>"}, {"1000", true, "<nro>1000</nro>"},
      {"S/N", true, "<nro>S/N</nro>"}, {" 7 ", true, "<nro>007</nro>"}, {"5", false, "<nro>5</nro>"},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherPedidoCancelamento(canc, v008);
    PreencherCancelamentoDispositivo(canc);
    canc.Emit.EnderEmit.nro = QString::fromLatin1(c.nro);
    const QString xml = Escrever(canc, false, dfe::taSomenteSeAssinada, c.ajustar).xml;
    EXPECT_TRUE(xml.contains(QString::fromLatin1(c.esperado))) << c.nro << ": " << xml.toStdString();
  }
}

TEST(CFeCancW, TheSignaturePolicyDecidesTheBlock) {
  struct Caso {
    dfe::TvvnTagAssinatura politica;
    bool assinado;
    bool bloco;
  };
  // taSempre writes the block even for an unsigned document, and taNunca leaves it out even for a
  // signed one. The two remaining policies look at the signature and give opposite answers.
  const Caso casos[] = {
      {dfe::taNunca, true, false},
      {dfe::taSempre, false, true},
      {dfe::taSempre, true, true},
      {dfe::taSomenteSeAssinada, true, true},
      {dfe::taSomenteSeAssinada, false, false},
      {dfe::taSomenteParaNaoAssinada, false, true},
      {dfe::taSomenteParaNaoAssinada, true, false},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherPedidoCancelamento(canc, v008);
    PreencherCancelamentoDispositivo(canc);
    // The helper fills in a complete signature, so the unsigned cases are made by clearing it.
    if (!c.assinado) canc.signature.Clear();
    const QString xml = Escrever(canc, false, c.politica).xml;
    EXPECT_EQ(xml.contains(QStringLiteral("<Signature")), c.bloco) << c.politica << "/" << c.assinado;
    // The block stands after infCFe and closes the document.
    if (c.bloco) {
      EXPECT_TRUE(xml.contains(QStringLiteral("</infCFe><Signature"))) << xml.toStdString();
    }
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</CFeCanc>")));
  }
  // One value missing is not a signed document.
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  // The default policy asks for every value of the signature, so losing the certificate alone
  // drops the whole block and not just its element.
  canc.signature.X509Certificate.clear();
  EXPECT_FALSE(Escrever(canc, false).xml.contains(QStringLiteral("<Signature")));
}

TEST(CFeCancW, BrokenRulesAreAlertedWithTheFieldsDescriptions) {
  struct Caso {
    const char* nome;
    // Breaks one thing in a document that is otherwise valid, so the alert can be traced to that
    // change. Lambdas without captures convert to this plain function pointer.
    void (*alterar)(TCFeCanc&);
    // A part of the expected alert, compared as UTF-8 because the descriptions have accents. The
    // code before the slash identifies the field in the layout.
    const char* alerta;
  };
  // Limits differ between fields that look alike: the text from Assinatura344 is accepted in
  // signAC but is too short for assinaturaQRCODE. Numbers are checked by their written length, so
  // 1234 is too long for numeroCaixa.
  const Caso casos[] = {
      {"uf", [](TCFeCanc& c) { c.ide.cUF = 99; }, "ID:B02/cUF(Código IBGE da UF) - Conteúdo inválido"},
      {"assinatura curta", [](TCFeCanc& c) { c.ide.signAC = QStringLiteral("SGR"); },
       "ID:B11/signAC(Assinatura do Aplicativo Comercial) - Tamanho menor que o mínimo permitido"},
      {"qrcode", [](TCFeCanc& c) { c.ide.assinaturaQRCODE = Assinatura344(); },
       "ID:B12/assinaturaQRCODE(Assinatura Digital para uso em QRCODE) - Tamanho menor que o mínimo permitido"},
      {"caixa", [](TCFeCanc& c) { c.ide.numeroCaixa = 1234; },
       "ID:B13/numeroCaixa(Número do Caixa ao qual o SAT está conectado) - Tamanho maior que o máximo permitido"},
      {"serie", [](TCFeCanc& c) { c.ide.nserieSAT = 1234567890; }, "ID:B05/nserieSAT(Série do Documento Fiscal)"},
      {"cupom", [](TCFeCanc& c) { c.ide.nCFe = 1234567; }, "ID:B06/nCFe(Número do Cupom Fiscal Eletronico)"},
      // A longer code is written whole and alerted, never cut to six digits.
      {"codigo", [](TCFeCanc& c) { c.ide.cNF = 1234567; },
       "ID:B03/cNF(Código do Documento Fiscal) - Tamanho maior que o máximo permitido [1234567]"},
      {"dv", [](TCFeCanc& c) { c.ide.cDV = 10; }, "ID:B09/cDV(Digito Verificador)"},
      {"nome", [](TCFeCanc& c) { c.Emit.xNome.clear(); }, "ID:C03/xNome(Razão social ou Nome) - Nenhum valor informado"},
      {"logradouro", [](TCFeCanc& c) { c.Emit.EnderEmit.xLgr = QStringLiteral("A"); },
       "ID:C06/xLgr(Logradouro) - Tamanho menor que o mínimo permitido"},
      {"numero", [](TCFeCanc& c) { c.Emit.EnderEmit.nro.clear(); }, "ID:C07/nro(Número do Logradouro)"},
      {"municipio", [](TCFeCanc& c) { c.Emit.EnderEmit.xMun.clear(); }, "ID:C10/xMun(Nome do município)"},
      {"cep", [](TCFeCanc& c) { c.Emit.EnderEmit.CEP = 123456789; }, "ID:C11/CEP(CEP)"},
      {"ie longa", [](TCFeCanc& c) { c.Emit.IE = QStringLiteral("123456789012345"); },
       "ID:C12/IE(Inscrição Estadual) - Tamanho maior que o máximo permitido"},
      {"im longa", [](TCFeCanc& c) { c.Emit.IM = QStringLiteral("1234567890123456"); },
       "ID:C13/IM(Inscrição Municipal) - Tamanho maior que o máximo permitido"},
      {"total", [](TCFeCanc& c) { c.Total.vCFe = C("12345678901234.00"); }, "ID:W11/vCFe(Valor Total do CF-e)"},
      {"muitas observacoes",
       [](TCFeCanc& c) {
         // The helper has already put in one observation; ten copies of it make eleven, one more
         // than the maximum.
         for (int i = 0; i < 10; ++i) c.InfAdic.obsFisco.New() = c.InfAdic.obsFisco.Items(0);
       },
       "ID:Z03/obsFisco(Observações de interesse do Fisco) - Número de ocorrências maior que o máximo permitido - Máximo 10"},
      {"campo longo", [](TCFeCanc& c) { c.InfAdic.obsFisco.Items(0).xCampo = QStringLiteral("123456789012345678901"); },
       "ID:ZA02/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido"},
      {"campo vazio", [](TCFeCanc& c) { c.InfAdic.obsFisco.Items(0).xCampo = QStringLiteral("  "); },
       "ID:ZA02/xCampo(Identificação do Campo) - Nenhum valor informado"},
      {"campo vazio em 0.07",
       [](TCFeCanc& c) {
         // The same empty xCampo is alerted under another code in this version: Z04 here, ZA02 in
         // 0.08.
         c.infCFe.versao = C("0.07");
         c.InfAdic.obsFisco.Items(0).xCampo.clear();
       },
       "ID:Z04/xCampo(Identificação do Campo) - Nenhum valor informado"},
      {"texto vazio", [](TCFeCanc& c) { c.InfAdic.obsFisco.Items(0).xTexto.clear(); },
       "ID:Z05/xTexto(Conteúdo do Campo) - Nenhum valor informado"},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherPedidoCancelamento(canc, v008);
    PreencherCancelamentoDispositivo(canc);
    c.alterar(canc);
    const Execucao e = Escrever(canc, false);
    // A single alert is enough to make the writer's result false.
    EXPECT_FALSE(e.ok) << c.nome;
    EXPECT_TRUE(Texto(e.alertas).contains(QString::fromUtf8(c.alerta))) << c.nome << ": " << Texto(e.alertas).toStdString();
    // The document is written all the same.
    EXPECT_TRUE(e.xml.endsWith(QStringLiteral("</CFeCanc>"))) << c.nome;
    // GerarXML does not refuse a document with broken rules, so a caller that needs to know about
    // them has to look at the alerts.
    EXPECT_FALSE(canc.GerarXML(false).isEmpty());
  }
}

TEST(CFeCancW, AttributeValuesAreEscaped) {
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  // The quote would end the attribute and start a second one named x if it were written as it is.
  canc.infCFe.chCanc = QStringLiteral("CFe1\" x=\"2");
  // Holds the three characters that matter in an attribute. The ampersand has to be replaced
  // before the others or without touching their results, or "<" would end up as "&amp;lt;".
  canc.InfAdic.obsFisco.Items(0).xCampo = QStringLiteral("a<b&\"c");
  const QByteArray xml = canc.GerarXML(false);
  EXPECT_TRUE(xml.contains("chCanc=\"CFe1&quot; x=&quot;2\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<obsFisco xCampo=\"a&lt;b&amp;&quot;c\">")) << xml.toStdString();
  TCFeCanc lido;
  // Reading back shows that each character is escaped once and restored once.
  lido.SetXMLString(xml);
  EXPECT_EQ(lido.infCFe.chCanc, canc.infCFe.chCanc);
  EXPECT_EQ(lido.InfAdic.obsFisco.Items(0).xCampo, canc.InfAdic.obsFisco.Items(0).xCampo);
}

// ------------------------------------------------------------------ reading

// A cancellation as the device returns it: its own attribute order, accents
// in UTF-8, a signature block.
QByteArray CancelamentoDoDispositivo() {
  // The values match those of the two Preencher helpers, which lets the tests compare the model
  // read from it with a filled one. Id comes before versao and single blanks separate the
  // attributes, unlike in the writer's output, so a rewritten text can be told from this one. The
  // four values are given in a single arg call, which never searches an inserted value for further
  // markers.
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe Id=\"CFe%1\" chCanc=\"CFe%2\" versao=\"0.08\"><dEmi>20240502</dEmi>"
                         "<hEmi>143015</hEmi><ide><cUF>35</cUF><cNF>000001</cNF><mod>59</mod>"
                         "<nserieSAT>900004019</nserieSAT><nCFe>000125</nCFe><dEmi>20240603</dEmi><hEmi>090507</hEmi>"
                         "<cDV>1</cDV><CNPJ>11444777000161</CNPJ><signAC>%3</signAC><assinaturaQRCODE>%4</assinaturaQRCODE>"
                         "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ>"
                         "<xNome>Pizzaria Forno à Lenha Ltda</xNome><xFant>Forno à Lenha</xFant><enderEmit>"
                         "<xLgr>Avenida Paulista</xLgr><nro>1000</nro><xCpl>Loja 2</xCpl><xBairro>Bela Vista</xBairro>"
                         "<xMun>São Paulo</xMun><CEP>01310100</CEP></enderEmit><IE>111111111111</IE><IM>123456</IM></emit>"
                         "<dest><CPF>52998224725</CPF></dest><total><vCFe>57.30</vCFe></total><infAdic>"
                         "<obsFisco xCampo=\"xCampo1\"><xTexto>Cancelamento a pedido do cliente</xTexto></obsFisco>"
                         "</infAdic></infCFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                         "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
                         "<Reference URI=\"#CFe%1\"><Transforms>"
                         "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
                         "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
                         "<DigestValue>q1s2Ax8dZ0k9vYwLr5hC3mP7nT4eJ6uB0fK2gH8iW1o=</DigestValue></Reference></SignedInfo>"
                         "<SignatureValue>c2lnbmF0dXJlIG9mIHRoZSBTQVQgZGV2aWNl+/==</SignatureValue><KeyInfo><X509Data>"
                         "<X509Certificate>MIIBszCCAVmgAwIBAgIUZmFrZSBjZXJ0aWZpY2F0ZSBvZiB0aGUgU0FU</X509Certificate>"
                         "</X509Data></KeyInfo></Signature></CFeCanc>")
              .arg(kChaveCancelamento, kChaveVenda, Assinatura344(), Assinatura441()))
      .toUtf8();
}

TEST(CFeCancR, TheDevicesCancellationReadsIntoTheModel) {
  const QByteArray texto = CancelamentoDoDispositivo();
  TCFeCanc esperado;
  PreencherPedidoCancelamento(esperado, v008);
  PreencherCancelamentoDispositivo(esperado);
  // The helpers do not give the document this URI; it comes from the text's Reference and has to
  // be added to the expected model.
  esperado.signature.URI = QStringLiteral("#CFe") + kChaveCancelamento;

  // Into a document that held another cancellation: only the text's remains.
  TCFeCanc lido;
  // Old values are planted on purpose. If the reader did not clear first, the "velho" observation
  // would remain and the count would be two.
  PreencherPedidoCancelamento(lido, v007);
  lido.ide.numeroCaixa = 7;
  lido.Emit.xNome = QStringLiteral("Outro emitente");
  lido.InfAdic.obsFisco.New().xCampo = QStringLiteral("velho");
  lido.SetXMLString(texto);
  // The kept text takes no part in equality: lido holds one here and esperado has never been
  // written or read.
  EXPECT_TRUE(lido == esperado);
  EXPECT_EQ(lido.infCFe.ID, kChaveCancelamento);
  EXPECT_EQ(lido.infCFe.chCanc, QStringLiteral("CFe") + kChaveVenda);
  EXPECT_EQ(lido.infCFe.dhEmi, dfe::DataHora(2024, 5, 2, 14, 30, 15));
  EXPECT_EQ(lido.ide.dhEmi, dfe::DataHora(2024, 6, 3, 9, 5, 7));
  EXPECT_EQ(lido.Emit.xNome, QStringLiteral("Pizzaria Forno à Lenha Ltda"));
  EXPECT_EQ(lido.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(lido.signature.Digest, dfe::dgstSHA256);

  // What was read is what the document gives back, not a text written again.
  EXPECT_EQ(lido.XMLOriginal(), texto);
  // As long as a text is kept, AsXMLString returns it as it is. Writing it again would change the
  // attribute order.
  EXPECT_EQ(lido.AsXMLString(), texto);
  EXPECT_EQ(TCFeCancW(lido).ObterNomeArquivo(), kChaveCancelamento + QStringLiteral("-can-cfe.xml"));
  // Until the next cancellation.
  lido.ClearSessao();
  EXPECT_TRUE(lido.AsXMLString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe versao=\"0.08\""));
}

TEST(CFeCancR, TheKeyIsReadBareAndAbsentGroupsStayCleared) {
  struct Caso {
    const char* id;
    const char* chave;
  };
  // The prefix is removed whatever its case and a bare key is accepted too. This holds for Id
  // alone: chCanc keeps its "CFe" as it was read.
  const Caso casos[] = {
      {"CFe35240611222333000181599000040190001250000011", "35240611222333000181599000040190001250000011"},
      {"cfe35240611222333000181599000040190001250000011", "35240611222333000181599000040190001250000011"},
      {"35240611222333000181599000040190001250000011", "35240611222333000181599000040190001250000011"},
      {"", ""},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    canc.SetXMLString(QStringLiteral("<CFeCanc><infCFe Id=\"%1\" versao=\"x\"></infCFe></CFeCanc>")
                          .arg(QString::fromLatin1(c.id))
                          .toUtf8());
    EXPECT_EQ(canc.infCFe.ID, QString::fromLatin1(c.chave)) << c.id;
    // The version "x" is not a number and reads as zero without raising an error, unlike an
    // impossible date.
    EXPECT_EQ(canc.infCFe.versao, Currency()) << c.id;
    // An empty key is not refused either; the file name is then just the suffix.
    EXPECT_EQ(TCFeCancW(canc).ObterNomeArquivo(), QString::fromLatin1(c.chave) + QStringLiteral("-can-cfe.xml"));
  }

  // A text without the sale's date takes none from ide; missing groups read empty.
  TCFeCanc canc;
  // Filled beforehand, so that a group absent from the text must be emptied by the reader and
  // cannot merely happen to be empty.
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  QByteArray texto = CancelamentoDoDispositivo();
  // Removes the sale's date alone, since the one in ide has another value. Both places use the
  // same element names, so a reader that searched deeper than infCFe's own children would take
  // ide's date for the sale's.
  texto.replace("<dEmi>20240502</dEmi><hEmi>143015</hEmi>", "");
  // Cuts out the whole emit group; the 7 is the length of "</emit>", so that the closing tag goes
  // too.
  texto.replace(texto.indexOf("<emit>"), texto.indexOf("</emit>") + 7 - texto.indexOf("<emit>"), "");
  canc.SetXMLString(texto);
  EXPECT_EQ(canc.infCFe.dhEmi, dfe::DataHora());
  EXPECT_EQ(canc.ide.dhEmi, dfe::DataHora(2024, 6, 3, 9, 5, 7));
  EXPECT_TRUE(canc.Emit == vvnCFeCanc::TEmit{});
  EXPECT_EQ(canc.Total.vCFe, C("57.30"));
}

TEST(CFeCancR, AnImpossibleDateRaisesAndKeepsNoText) {
  TCFeCanc canc;
  const QByteArray bom = CancelamentoDoDispositivo();
  // A good text is read first, so that there is a kept text which the failed read could wrongly
  // leave in place.
  canc.SetXMLString(bom);
  QByteArray ruim = bom;
  // Month 13 and day 32 have the right number of digits, so the value fails as a date and not by
  // its length.
  ruim.replace("<dEmi>20240603</dEmi>", "<dEmi>20241332</dEmi>");
  EXPECT_THROW(canc.SetXMLString(ruim), std::invalid_argument);
  // Neither the text before nor the broken one stands for what was read.
  EXPECT_TRUE(canc.XMLOriginal().isEmpty());
  // The failure does not empty the document, so filled fields are no sign of a successful read. A
  // caller that catches the exception has to discard the document or read again.
  EXPECT_EQ(canc.infCFe.ID, kChaveCancelamento);
  EXPECT_EQ(canc.ide.cUF, 35);
}

// ------------------------------------------------------------------ the model, texts and files

TEST(ModeloCFeCanc, ClearKeepsWhatTheSessionClearDoesNot) {
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  // Gives the document a kept text, without which the check that ClearSessao drops it would prove
  // nothing.
  canc.GerarXML(true);

  TCFeCanc sessao = canc;
  // Prepares for another cancellation of the same application and issuer: the values that belong
  // to the device's answer go, while the software house's CNPJ, its signature, the till and the
  // state code remain.
  sessao.ClearSessao();
  EXPECT_TRUE(sessao.XMLOriginal().isEmpty());
  EXPECT_TRUE(sessao.infCFe == canc.infCFe);  // the key being cancelled stays
  EXPECT_EQ(sessao.ide.CNPJ, canc.ide.CNPJ);
  EXPECT_EQ(sessao.ide.signAC, canc.ide.signAC);
  EXPECT_EQ(sessao.ide.numeroCaixa, 1);
  EXPECT_EQ(sessao.ide.cUF, 35);
  EXPECT_EQ(sessao.ide.nCFe, 0);
  EXPECT_EQ(sessao.ide.dhEmi, dfe::DataHora());
  EXPECT_TRUE(sessao.ide.assinaturaQRCODE.isEmpty());
  EXPECT_TRUE(sessao.Emit == canc.Emit);
  EXPECT_TRUE(sessao.Dest.CNPJCPF.isEmpty());
  EXPECT_EQ(sessao.Total.vCFe, Currency());
  EXPECT_EQ(sessao.InfAdic.obsFisco.Count(), 0);
  EXPECT_TRUE(sessao.signature.DigestValue.isEmpty());

  TCFeCanc tudo = canc;
  // Goes further than ClearSessao and also empties the keys, the version, ide and the issuer.
  tudo.Clear();
  EXPECT_TRUE(tudo.infCFe.ID.isEmpty());
  EXPECT_TRUE(tudo.infCFe.chCanc.isEmpty());
  EXPECT_EQ(tudo.infCFe.versao, Currency());
  EXPECT_EQ(tudo.infCFe.dhEmi, canc.infCFe.dhEmi);  // the date and time stay
  EXPECT_TRUE(tudo.ide == vvnCFeCanc::Tide{});
  EXPECT_TRUE(tudo.Emit == vvnCFeCanc::TEmit{});
  EXPECT_FALSE(tudo.RetirarAcentos);  // the writer's options are not the document's

  // The views of a date and time each replace their own part.
  tudo.ide.dhEmi = dfe::DataHora(2024, 6, 3, 9, 5, 7);
  // Takes the date from the argument and ignores its 23:59:59, so the stored 09:05:07 survives.
  tudo.ide.setdEmi(dfe::DataHora(2025, 1, 2, 23, 59, 59));
  EXPECT_EQ(tudo.ide.dhEmi, dfe::DataHora(2025, 1, 2, 9, 5, 7));
  // The reverse: 18:00:01 is taken, the argument's day in 2000 is ignored and 2025-01-02 stays.
  tudo.ide.sethEmi(dfe::DataHora(2000, 1, 1, 18, 0, 1));
  EXPECT_EQ(tudo.ide.dhEmi, dfe::DataHora(2025, 1, 2, 18, 0, 1));
  // The date view comes back with its time at midnight.
  EXPECT_EQ(tudo.ide.dEmi(), dfe::DataHora(2025, 1, 2));
  EXPECT_EQ(tudo.ide.hEmi().Hora(), QTime(18, 0, 1));
}

TEST(ModeloCFeCanc, AccentedTextComesBackIntactAsUTF8) {
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  canc.InfAdic.obsFisco.Items(0).xCampo = QStringLiteral("Razão");
  canc.InfAdic.obsFisco.Items(0).xTexto = QStringLiteral("Devolução à cliente: pedido errado");
  const QByteArray xml = canc.GerarXML(false);
  // UTF-8 under the UTF-8 declaration, not the 8-bit code page.
  EXPECT_TRUE(xml.contains("Devolu\xC3\xA7\xC3\xA3o \xC3\xA0 cliente")) << xml.toStdString();
  // A lone E7 byte is the c with cedilla in Latin-1, which would be malformed under the UTF-8
  // declaration.
  EXPECT_FALSE(xml.contains("Devolu\xE7"));
  TCFeCanc lido;
  lido.SetXMLString(xml);
  EXPECT_EQ(lido.InfAdic.obsFisco.Items(0).xCampo, QStringLiteral("Razão"));
  EXPECT_EQ(lido.InfAdic.obsFisco.Items(0).xTexto, QStringLiteral("Devolução à cliente: pedido errado"));
  EXPECT_EQ(lido.Emit.EnderEmit.xMun, QStringLiteral("São Paulo"));

  // With the default filter the element texts lose their accents; the attribute keeps its own.
  TCFeCanc padrao;
  PreencherPedidoCancelamento(padrao, v008);
  PreencherCancelamentoDispositivo(padrao);
  // The helpers leave the filter off, though a new document starts with it on, so it has to be
  // switched on here.
  padrao.RetirarAcentos = true;
  padrao.InfAdic.obsFisco.Items(0) = canc.InfAdic.obsFisco.Items(0);
  lido.SetXMLString(padrao.GerarXML(false));
  EXPECT_EQ(lido.InfAdic.obsFisco.Items(0).xCampo, QStringLiteral("Razão"));
  EXPECT_EQ(lido.InfAdic.obsFisco.Items(0).xTexto, QStringLiteral("Devolucao a cliente: pedido errado"));
}

TEST(ModeloCFeCanc, FilesAreWrittenWholeAndReadBack) {
  QTemporaryDir pasta;
  TCFeCanc canc;
  PreencherPedidoCancelamento(canc, v008);
  PreencherCancelamentoDispositivo(canc);
  // Indentation puts line breaks into the text; without them the checks on line ends below would
  // have nothing to act on.
  canc.IdentarXML = true;
  const QByteArray xml = canc.GerarXML(false);
  const QString arquivo = pasta.filePath(QStringLiteral("canc.xml"));
  EXPECT_TRUE(canc.SaveToFile(arquivo));
  EXPECT_EQ(canc.NomeArquivo, arquivo);
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), xml);  // byte for byte: the indented text's own last line break only
  // The same QFile is opened again for writing below, and an open one cannot be opened a second
  // time.
  f.close();

  TCFeCanc lido;
  EXPECT_TRUE(lido.LoadFromFile(arquivo));
  EXPECT_EQ(lido.NomeArquivo, arquivo);
  // The URI that GerarXML stored in canc is also in the file, so the two signatures agree without
  // any adjustment.
  EXPECT_TRUE(lido == canc);
  EXPECT_EQ(lido.XMLOriginal(), xml);

  // Lines ended by LF alone come back closed by CR LF.
  QByteArray lf = xml;
  // Makes the file as an editor with LF line ends would save it. It is then opened without the
  // Text flag, so that no platform turns the line ends back.
  lf.replace("\r\n", "\n");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(lf);
  // Closing flushes the text to disk before LoadFromFile reads it by path.
  f.close();
  EXPECT_TRUE(lido.LoadFromFile(arquivo));
  EXPECT_EQ(lido.XMLOriginal(), xml);

  // A missing folder is not created, and the failure is the caller's.
  const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/canc.xml"));
  // The folder is missing and not just the file, so the file cannot be created. Saving and loading
  // both raise the same exception type instead of returning false.
  EXPECT_THROW(canc.SaveToFile(semPasta), dfe::EVUVeDFeException);
  EXPECT_FALSE(QFile::exists(semPasta));
  EXPECT_THROW(lido.LoadFromFile(semPasta), dfe::EVUVeDFeException);
}

TEST(ModeloCFeCanc, ABatchCreatesCancellationsWithTheirInitialValues) {
  TLoteCFeCancCollection lote;
  TCFeCanc& a = lote.New();
  a.ide.nCFe = 5;
  TCFeCanc& b = lote.New();
  EXPECT_EQ(lote.Count(), 2);
  // Adding the second item must not move the first, because callers go on using the reference that
  // New returned.
  EXPECT_EQ(&lote.Items(0), &a);
  EXPECT_EQ(lote.Items(0).ide.nCFe, 5);
  EXPECT_TRUE(b == TCFeCanc{});
  // Equality does not look at the options, so the initial values of the filter and the indentation
  // width are checked on their own.
  EXPECT_TRUE(b.RetirarAcentos);
  EXPECT_EQ(b.TamanhoIdentacao, 3);
  lote.Clear();
  EXPECT_EQ(lote.Count(), 0);
}

}  // namespace
