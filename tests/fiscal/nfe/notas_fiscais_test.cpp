// The NF-e document set: presets, signing with a test PKCS#12 (the NFC-e's QR
// code and second generation), schema validation and the signature check
// against independent tools, their texts, loading one or more documents from
// texts and files, names and folders, saving, printing and mail.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "../dfe/DuplosFiscais.h"
#include "apoio_nfe_assinatura.h"
#include "apoio_nfe_completa.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/app/Clock.h"
#include "platform/text/Cp1252.h"

using namespace kvtest;
using namespace vvnNFe;

namespace {

// Signing an NFC-e needs this value for its QR code. SetUp configures it for each test, and
// SemCSCANFCeNaoEAssinada empties it to show that an NFC-e is then refused while an NF-e still
// signs.
const QString kCSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// Records what the document set asks of its printout.
class DANFEGravador : public TImpressaoDANFe {
 public:
  // One recorded print request, in call order. The pointer is kept as received and later compared
  // by address, so the document must stay in its list until the test has made its checks.
  struct Chamada {
    QString op;
    // Null when the request came from the whole list; a single document passes its own address.
    const TNFe* nota;
  };
  std::vector<Chamada> chamadas;
  // A new document takes its Ide.tpImp from here when this printout is attached, which the presets
  // test shows by changing it to tiNFCe.
  dfe::TvvnTipoImpressao tipo = dfe::tiRetrato;
  QString ClassName() const override { return QStringLiteral("DANFEGravador"); }
  dfe::TvvnTipoImpressao TipoDANFE() const override { return tipo; }
  void ImprimirDANFE(const TNFe* n) override { chamadas.push_back({QStringLiteral("DANFE"), n}); }
  void ImprimirDANFECancelado(const TNFe* n) override { chamadas.push_back({QStringLiteral("Cancelado"), n}); }
  void ImprimirDANFEResumido(const TNFe* n) override { chamadas.push_back({QStringLiteral("Resumido"), n}); }
  void ImprimirDANFEPDF(const TNFe* n) override {
    chamadas.push_back({QStringLiteral("PDF"), n});
    // No file is written here. The path is only announced, and the mail test then expects exactly
    // this path among the attachments, so the two strings must change together.
    setArquivoPDF(QStringLiteral("/tmp/pdf/danfe.pdf"));
  }
  // Writes four bytes at the current position and does not empty the stream. Clearing older
  // content is left to the caller: over the five bytes of "velho" a plain overwrite would leave
  // "%PDFo", whereas the printing test expects "%PDF".
  void ImprimirDANFEPDF(QIODevice& s, const TNFe* n) override {
    chamadas.push_back({QStringLiteral("PDFStream"), n});
    s.write("%PDF");
  }
  void ImprimirDANFEResumidoPDF(const TNFe* n) override { chamadas.push_back({QStringLiteral("ResumidoPDF"), n}); }
  void ImprimirDANFEResumidoPDF(QIODevice& s, const TNFe* n) override {
    chamadas.push_back({QStringLiteral("ResumidoPDFStream"), n});
    s.write("%PDF");
  }
  void ImprimirEVENTO(const TNFe* n) override { chamadas.push_back({QStringLiteral("EVENTO"), n}); }
  void ImprimirEVENTOPDF(const TNFe* n) override { chamadas.push_back({QStringLiteral("EVENTOPDF"), n}); }
  // Both EVENTOPDF overloads record the same name, as do the two INUTPDF ones, so a test cannot
  // tell the file form from the stream form by op alone, unlike PDF and PDFStream.
  void ImprimirEVENTOPDF(QIODevice&, const TNFe* n) override { chamadas.push_back({QStringLiteral("EVENTOPDF"), n}); }
  void ImprimirINUTILIZACAO(const TNFe* n) override { chamadas.push_back({QStringLiteral("INUT"), n}); }
  void ImprimirINUTILIZACAOPDF(const TNFe* n) override { chamadas.push_back({QStringLiteral("INUTPDF"), n}); }
  void ImprimirINUTILIZACAOPDF(QIODevice&, const TNFe* n) override { chamadas.push_back({QStringLiteral("INUTPDF"), n}); }
};

QString tabelaQRCode() {
  return pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) + QStringLiteral("/servicos_nfce_qrcode_teste.ini");
}

class NotasFiscaisTest : public ::testing::Test {
 protected:
  // gtest runs this once per suite, before its first test, so the certificate environment is
  // shared by the tests and not built for each. NotasFiscaisAssinatura inherits it but is a suite
  // of its own: it builds the environment again, which is why the teardown resets the pointer
  // after deleting it.
  static void SetUpTestSuite() { amb_ = new AmbienteAssinaturaNFe; }
  static void TearDownTestSuite() {
    delete amb_;
    amb_ = nullptr;
  }

  void SetUp() override {
    // The clock is frozen so that results using the current date are repeatable. NomesEPastas
    // depends on it: December 2026 gives the month folder 202612, while the document's own
    // emission date gives 202405.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); });
    nfe = dfe::Criar<TVUVeNFe>();
    auto& c = nfe->Configuracoes();
    c.Geral().setSSLLib(dfe::libOpenSSL);
    c.Geral().setModeloDF(moNFCe);
    c.Geral().setIdCSC(QStringLiteral("1"));
    c.Geral().setCSC(kCSC);
    // This choice shows up in the QR code text as the "2" after the access key, so the signing
    // test's expected prefix changes with it.
    c.Geral().VersaoQRCode = veqr200;
    c.Arquivos().setIniServicos(tabelaQRCode());
    c.Arquivos().setPathSchemas(PastaEsquemas());
    c.Arquivos().setPathSalvar(pasta.path());
    c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("docs"));
    // Signing leaves no file behind unless a test asks for it; the save-on-signing test turns this
    // on itself.
    c.Arquivos().Salvar = false;
    c.Certificados().setArquivoPFX(amb_->empresa.pfx);
    c.Certificados().setSenha(kSenhaCertificadoNFe);
    c.WebServices().setUF(QStringLiteral("SP"));
    // A manual zone with a fixed offset keeps the generated times independent of the machine's own
    // time zone.
    c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
  }
  void TearDown() override {
    // The component goes first, while the frozen clock is still installed; the empty function then
    // removes the clock so that it does not leak into tests of other suites.
    nfe.reset();
    app::setClock({});
  }

  // A new document of the set filled as the tests' NFC-e (no QR code yet) or NF-e.
  NotaFiscal& NovaNota(bool nfce, int numero = 123) {
    // The reference points into the list. Tests hold one while adding further documents, so adding
    // must not move the earlier ones; Clear ends its life, and values needed afterwards have to be
    // copied first.
    NotaFiscal& n = nfe->NotasFiscais().Add();
    if (nfce) {
      PreencherNFCeCompleta(n.NFe());
      // The filling helper's supplement is dropped, so that a QR code found after signing can only
      // have been produced by the signing itself.
      n.NFe().infNFeSupl = TinfNFeSupl();
    } else {
      PreencherNFeCompleta(n.NFe(), 400);
    }
    // Set after the filling, which would otherwise overwrite it. The default 123 is the number the
    // signing test expects inside its error messages.
    n.NFe().Ide.nNF = numero;
    return n;
  }

  // The unsigned text the writer gives a document (no declaration).
  QString TextoNFe(bool nfce, int numero) {
    // A document outside the set is used, so asking for a text neither adds to the list under test
    // nor changes it. The same kind and number give the text a test can compare with after
    // loading.
    TNFe doc;
    if (nfce) PreencherNFCeCompleta(doc);
    else PreencherNFeCompleta(doc, 400);
    doc.Ide.nNF = numero;
    Escritor e(doc);
    e.w.GerarXml();
    return e.w.Gerador.ArquivoFormatoXML;
  }

  QString gravar(const QString& nome, const QByteArray& bytes) {
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    // EXPECT is used because gtest's ASSERT macros need a function returning void. The file is
    // closed when f goes out of scope, so the bytes are on disk before the caller loads the
    // returned path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return caminho;
  }

  static AmbienteAssinaturaNFe* amb_;
  // A fresh folder for each test, deleted with the fixture. SetUp points both the general save
  // path and the NF-e folder into it, so saved files of one test are not seen by another.
  QTemporaryDir pasta;
  std::unique_ptr<TVUVeNFe> nfe;
};
AmbienteAssinaturaNFe* NotasFiscaisTest::amb_ = nullptr;

// TextoNFe returns text without a declaration, whereas a loaded or signed document carries this
// one. Tests therefore put it in front of the expected text before comparing with XMLOriginal.
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// ------------------------------------------------------------------ signing

struct CasoAssinatura {
  const char* nome;
  bool nfce;
};

class NotasFiscaisAssinatura : public NotasFiscaisTest, public ::testing::WithParamInterface<CasoAssinatura> {};

TEST_P(NotasFiscaisAssinatura, AssinadaValidadaEVerificadaComoAsFerramentas) {
  const bool nfce = GetParam().nfce;
  NotaFiscal& n = NovaNota(nfce);
  n.Assinar();
  const QString assinado = n.XMLAssinado();
  // After signing both accessors give the same text: the signed one replaces what was generated
  // before it.
  EXPECT_EQ(assinado, n.XMLOriginal());
  EXPECT_TRUE(assinado.startsWith(kDeclaracao));
  // The space after the name matters: it matches the opening Signature element with its attribute
  // but not SignatureValue or SignatureMethod, which would raise the count.
  EXPECT_EQ(assinado.count(QStringLiteral("<Signature ")), 1);
  EXPECT_FALSE(n.NFe().signature.DigestValue.isEmpty());
  // The closing "<" makes the whole digest match, so a value that is only the beginning of the one
  // in the text would not pass.
  EXPECT_TRUE(assinado.contains(QStringLiteral("<DigestValue>") + n.NFe().signature.DigestValue + QStringLiteral("<")));
  if (nfce) {
    const QString qr = n.NFe().infNFeSupl.qrCode;
    // After the key come the QR code version (2), the environment (1) and the CSC identifier (1,
    // as SetUp configured it). The hash that follows is not spelled out here; it is only required
    // to be the same in the model and in the text.
    EXPECT_TRUE(qr.startsWith(QStringLiteral("https://qrcode.sp.sefaz.teste/qrcode?p=") + n.NumID() +
                              QStringLiteral("|2|1|1|")))
        << qr.toStdString();
    EXPECT_TRUE(assinado.contains(QStringLiteral("<infNFeSupl><qrCode>") + qr + QStringLiteral("</qrCode>")));
    EXPECT_TRUE(assinado.contains(
        QStringLiteral("<urlChave>https://consulta.sp.sefaz.teste/v2/consulta</urlChave></infNFeSupl>")));
  } else {
    EXPECT_FALSE(assinado.contains(QStringLiteral("infNFeSupl")));
  }

  EXPECT_NO_THROW(n.Validar());
  // The independent tools return an empty text when they have nothing to complain about. Pairing
  // each with the component's own check means that an error made both when writing and when
  // checking still shows.
  EXPECT_EQ(ErrosXmllint(assinado, QStringLiteral("nfe_v4.00.xsd")), QString());
  EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
  EXPECT_EQ(ErrosXmlsec(assinado, *amb_), QString());

  // One changed character of infNFe fails both verifiers.
  QString alterado = assinado;
  // "<xNome>" has 7 characters, so p is the first letter of the name. The swap on the next line
  // writes X, or Y when the letter already is X, so the text changes whatever the name starts
  // with.
  const qsizetype p = alterado.indexOf(QStringLiteral("<xNome>")) + 7;
  alterado[p] = alterado[p] == QLatin1Char('X') ? QLatin1Char('Y') : QLatin1Char('X');
  n.setXMLAssinado(alterado);
  EXPECT_FALSE(n.VerificarAssinatura());
  EXPECT_EQ(n.ErroValidacao(), QStringLiteral("Falha na validação da assinatura da nota: 123\n") +
                                   u8("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));
  EXPECT_NE(ErrosXmlsec(alterado, *amb_), QString());

  // A changed signature value: the user's message says so, as xmlsec1 refuses it too.
  QString valor = assinado;
  // "<SignatureValue>" has 16 characters, so an offset of 20 lands on the fifth character of the
  // value. Swapping between A and B keeps it valid base64, and infNFe is untouched: its digest
  // still matches, and the error must name SignatureValue instead.
  const qsizetype v = valor.indexOf(QStringLiteral("<SignatureValue>")) + 20;
  valor[v] = valor[v] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  n.setXMLAssinado(valor);
  EXPECT_FALSE(n.VerificarAssinatura());
  EXPECT_EQ(n.ErroValidacao(),
            QStringLiteral("Falha na validação da assinatura da nota: 123\n") + u8("SignatureValue não confere"));
  EXPECT_NE(ErrosXmlsec(valor, *amb_), QString());
}

// The case's name becomes the test's suffix, such as NFCe400, in place of a number. gtest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Documentos, NotasFiscaisAssinatura,
                         ::testing::Values(CasoAssinatura{"NFCe400", true}, CasoAssinatura{"NFe400", false}),
                         [](const ::testing::TestParamInfo<CasoAssinatura>& i) { return std::string(i.param.nome); });

TEST_F(NotasFiscaisTest, SegundaGeracaoMantemChaveCodigoEDataEAssinaturaDoPrimeiroTexto) {
  NotaFiscal& n = NovaNota(true);
  n.NFe().Ide.cNF = 0;  // drawn by the first generation, then kept
  n.Assinar();
  const QString id = n.NFe().infNFe.ID;
  const int cNF = n.NFe().Ide.cNF;
  EXPECT_NE(cNF, 0);
  const QString primeiro = n.XMLAssinado();
  // Generated again from the model: the same text, signature and QR code included.
  EXPECT_EQ(n.GerarXML(), primeiro);
  // The access key contains cNF, so drawing a new code in the second generation would change the
  // key, therefore infNFe, and the signature already made would no longer match.
  EXPECT_EQ(n.NFe().infNFe.ID, id);
  EXPECT_EQ(n.NFe().Ide.cNF, cNF);
  EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
}

TEST_F(NotasFiscaisTest, AssinarRecusaCertificadoDeOutraEmpresaEGravaQuandoPedido) {
  NotaFiscal& outra = NovaNota(true);
  // The issuer's CNPJ no longer agrees with the one in the test certificate, which is what makes
  // signing refuse.
  outra.NFe().Emit.CNPJCPF = kCnpjDestinatario;
  EXPECT_NE(mensagem([&] { outra.Assinar(); }), QString());
  EXPECT_TRUE(outra.XMLOriginal().isEmpty()) << "refused before anything was generated";
  // Destroys the refused document, so outra must not be used from here on.
  nfe->NotasFiscais().Clear();

  nfe->Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& n = NovaNota(true);
  n.Assinar();
  // Signing itself wrote this file; the test only works out the same path and reads it back. The
  // bytes must equal the signed text, not the one generated before the signature.
  QFile f(n.CalcularNomeArquivoCompleto());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  EXPECT_EQ(QString::fromUtf8(f.readAll()), n.XMLAssinado());
}

TEST_F(NotasFiscaisTest, InfNFeDiferenteNaSegundaGeracaoNaoPassaComoAssinado) {
  // It has to be an NFC-e: its text is generated a second time after signing to take in the QR
  // code, and that is where the two forms of infNFe are compared.
  NotaFiscal& n = NovaNota(true);
  // Something changes the model while the text is being signed: the QR
  // code's generation would write another infNFe under the old signature.
  nfe->SSL().AntesDeAssinar = [&n](QString&, const QString&, const QString&, const QString&, const QString&,
                                   const QString&) { n.NFe().Ide.natOp = QStringLiteral("OUTRA OPERACAO"); };
  const QString msg = mensagem([&] { n.Assinar(); });
  EXPECT_TRUE(msg.contains(QStringLiteral("difere do assinado"))) << msg.toStdString();
  // The callback holds n by reference, so it is removed before the test ends and the document goes
  // away.
  nfe->SSL().AntesDeAssinar = nullptr;
}

TEST_F(NotasFiscaisTest, NotaAssinadaCarregadaDeArquivoContinuaAssinada) {
  NotaFiscal& n = NovaNota(true);
  n.Assinar();
  const QString arquivo = gravar(QStringLiteral("assinada.xml"), n.XMLAssinado().toUtf8());
  // Signature and supplement are copied, not referenced, because the Clear below destroys the
  // document they belong to.
  const dfe::TSignature assinatura = n.NFe().signature;
  const TinfNFeSupl supl = n.NFe().infNFeSupl;
  nfe->NotasFiscais().Clear();
  ASSERT_TRUE(nfe->NotasFiscais().LoadFromFile(arquivo));
  NotaFiscal& lida = nfe->NotasFiscais()[0];
  // The loaded text already has its signature, so asking for the signed text returns it as it is
  // and does not sign again.
  EXPECT_EQ(lida.XMLAssinado(), lida.XMLOriginal());
  EXPECT_TRUE(lida.VerificarAssinatura()) << lida.ErroValidacao().toStdString();
  EXPECT_EQ(lida.NFe().signature, assinatura);
  EXPECT_EQ(lida.NFe().infNFeSupl, supl);
}

TEST_F(NotasFiscaisTest, XMLAssinadoVazioAssinaAntes) {
  NotaFiscal& n = NovaNota(false);
  // This check must come before the next one, since reading XMLAssinado on a document without a
  // signature generates and signs it as a side effect.
  EXPECT_TRUE(n.XMLOriginal().isEmpty());
  EXPECT_TRUE(n.XMLAssinado().contains(QStringLiteral("<SignatureValue>")));
  EXPECT_TRUE(n.VerificarAssinatura());
}

TEST_F(NotasFiscaisTest, SemCSCANFCeNaoEAssinada) {
  nfe->Configuracoes().Geral().setCSC(QString());
  NotaFiscal& n = NovaNota(true);
  // A plain try is used instead of mensagem because the exception's type is part of what is
  // checked. A call that returns normally is reported by ADD_FAILURE.
  try {
    n.Assinar();
    ADD_FAILURE() << "signed without a CSC";
  } catch (const EVUVeNFeException& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), TVUVeNFe::kErroSemCSC);
  }
  EXPECT_FALSE(n.Assinada());
  EXPECT_FALSE(n.XMLOriginal().contains(QStringLiteral("<Signature")));
  // An NF-e has no QR code: it signs without one.
  NotaFiscal& nfe55 = NovaNota(false);
  nfe55.Assinar();
  EXPECT_TRUE(nfe55.VerificarAssinatura());
}

// ------------------------------------------------------------------ presets

TEST_F(NotasFiscaisTest, NovaNotaTomaOsValoresDaConfiguracao) {
  DANFEGravador danfe;
  danfe.tipo = dfe::tiNFCe;
  nfe->setDANFE(&danfe);
  auto& c = nfe->Configuracoes();
  c.WebServices().Ambiente = dfe::taProducao;
  c.Geral().FormaEmissao = dfe::teOffLine;
  // The settings above must be in place before Add, as the new document copies them at that
  // moment. Model 65 comes from the moNFCe of SetUp, environment and emission type from the two
  // lines before, and tpImp from the attached printout.
  const TNFe& d = nfe->NotasFiscais().Add().NFe();
  EXPECT_EQ(d.Ide.tpNF, dfe::tnSaida);
  EXPECT_EQ(d.Ide.indPag, ipVista);
  EXPECT_EQ(d.Ide.verProc, QStringLiteral("VUVeNFe"));
  EXPECT_EQ(d.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(d.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
  EXPECT_EQ(d.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
  EXPECT_EQ(d.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(d.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
  EXPECT_EQ(d.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(d.infNFe.Versao, 4.0);
  EXPECT_EQ(d.Ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(d.Ide.tpEmis, dfe::teOffLine);
  EXPECT_EQ(d.Ide.tpImp, dfe::tiNFCe);
  // The component outlives the local printout, being destroyed only in TearDown, so the pointer is
  // withdrawn first. The printing and mail tests end the same way.
  nfe->setDANFE(nullptr);

  QObject outro;
  EXPECT_EQ(mensagem([&] { TNotasFiscais lista(&outro); }), QStringLiteral("AOwner deve ser do tipo TVUVeNFe"));
  EXPECT_EQ(nfe->NotasFiscais().GetNamePath(), QStringLiteral("NotaFiscal"));
  // Replacing an item is refused as such: even putting the document back in its own position
  // raises an error.
  EXPECT_NE(mensagem([&] { nfe->NotasFiscais().SetItem(0, nfe->NotasFiscais()[0]); }), QString());
  // The list holds one document, so index 1 is the first position past the end; it raises an
  // exception and does not return a document.
  EXPECT_THROW(nfe->NotasFiscais().Items(1), std::out_of_range);
}

// ------------------------------------------------------------------ validation texts

TEST_F(NotasFiscaisTest, ValidarDizOQueFalhouConformeExibirErroSchema) {
  // The flag only chooses which text the exception carries. The short one, a heading plus the
  // alerts, and the complete one, which adds the schema errors after a line break, are both stored
  // on the document in either case.
  for (const bool exibir : {true, false}) {
    nfe->Configuracoes().Geral().ExibirErroSchema = exibir;
    nfe->NotasFiscais().Clear();
    NotaFiscal& n = NovaNota(false, 321);
    n.NFe().Emit.xNome.clear();  // required: an alert and a schema error
    n.GerarXML();
    ASSERT_FALSE(n.Alertas().isEmpty());
    const QString msg = mensagem([&] { n.Validar(); });
    EXPECT_EQ(n.ErroValidacao(), QStringLiteral("Falha na validação dos dados da nota: 321\n") + n.Alertas());
    EXPECT_TRUE(n.ErroValidacaoCompleto().startsWith(n.ErroValidacao() + QLatin1Char('\n')));
    EXPECT_TRUE(n.ErroValidacaoCompleto().contains(QStringLiteral("xNome"))) << n.ErroValidacaoCompleto().toStdString();
    EXPECT_EQ(msg, exibir ? n.ErroValidacaoCompleto() : n.ErroValidacao());
    EXPECT_NE(ErrosXmllint(n.XMLOriginal(), QStringLiteral("nfe_v4.00.xsd")), QString()) << "xmllint refuses it too";
  }
  NotaFiscal& semNFe = nfe->NotasFiscais().Add();
  // Only the text is set, the model stays empty. That is why the signature error below names note
  // 0.
  semNFe.setXMLOriginal(QStringLiteral("<outro/>"));
  EXPECT_NE(mensagem([&] { semNFe.Validar(); }), QString());
  EXPECT_TRUE(semNFe.ErroValidacaoCompleto().endsWith(QStringLiteral("\nNFe não encontrada no XML")));
  EXPECT_FALSE(semNFe.VerificarAssinatura());
  EXPECT_EQ(semNFe.ErroValidacao(), QStringLiteral("Falha na validação da assinatura da nota: 0\nNFe não encontrada no XML"));
}

TEST_F(NotasFiscaisTest, VerificacaoDaListaSemNotasEComUmaAlterada) {
  QString erros;
  // An empty list counts as a failure, not as "nothing wrong", and the configured model decides
  // between NFCe and NFe in the message.
  EXPECT_FALSE(nfe->NotasFiscais().VerificarAssinatura(erros));
  EXPECT_EQ(erros, QStringLiteral("Nenhuma NFCe carregada"));
  nfe->Configuracoes().Geral().setModeloDF(moNFe);
  EXPECT_FALSE(nfe->NotasFiscais().VerificarAssinatura(erros));
  EXPECT_EQ(erros, QStringLiteral("Nenhuma NFe carregada"));

  NovaNota(false, 1).Assinar();
  NotaFiscal& b = NovaNota(false, 2);
  b.Assinar();
  EXPECT_TRUE(nfe->NotasFiscais().VerificarAssinatura(erros)) << erros.toStdString();
  // The text still held the message from the empty list, so this also shows that a successful
  // check empties it.
  EXPECT_EQ(erros, QString());
  // The number lies inside infNFe, so turning 2 into 3 without signing again breaks the digest of
  // the second document alone.
  b.setXMLAssinado(QString(b.XMLAssinado()).replace(QStringLiteral("<nNF>2<"), QStringLiteral("<nNF>3<")));
  EXPECT_FALSE(nfe->NotasFiscais().VerificarAssinatura(erros));
  // Only the failing document contributes, its text followed by one line feed; the valid first one
  // adds nothing, not even an empty line.
  EXPECT_EQ(erros, b.ErroValidacao() + QLatin1Char('\n'));
}

TEST_F(NotasFiscaisTest, RegrasDeNegocioPeloModuloRegistradoTextoRepetidoUmaVez) {
  NovaNota(false, 1).GerarXML();
  NovaNota(false, 2).GerarXML();
  QString erros;
  // No rules are registered yet, and this raises an error; the documents are not quietly accepted.
  EXPECT_NE(mensagem([&] { nfe->NotasFiscais().ValidarRegrasdeNegocios(erros); }), QString());
  // The registration is a free function, not part of the component, so it would outlast this test.
  // Registering an empty function further down restores the initial state, as is done for the ini
  // form too.
  DefinirRegrasNegocioNFe([](NotaFiscal&, QString& e) {
    e = u8("539 - Rejeição: Duplicidade de NF-e");
    return false;
  });
  EXPECT_FALSE(nfe->NotasFiscais().ValidarRegrasdeNegocios(erros));
  // Both documents are refused with the same words, yet the joined text holds them once. Each
  // document still keeps its own copy, as the next check on the second one shows.
  EXPECT_EQ(erros, u8("539 - Rejeição: Duplicidade de NF-e\n"));
  EXPECT_EQ(nfe->NotasFiscais()[1].ErroRegrasdeNegocios(), u8("539 - Rejeição: Duplicidade de NF-e"));
  DefinirRegrasNegocioNFe([](NotaFiscal&, QString&) { return true; });
  EXPECT_TRUE(nfe->NotasFiscais().ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(erros, QString());
  DefinirRegrasNegocioNFe({});

  EXPECT_NE(mensagem([&] { nfe->NotasFiscais().LoadFromIni(QStringLiteral("[infNFe]")); }), QString());
  DefinirFormularioIniNFe({[](NotaFiscal& n, const QString& ini) {
                             n.NFe().Ide.natOp = ini;
                             return true;
                           },
                           [](NotaFiscal& n) { return n.NFe().Ide.natOp; }});
  nfe->NotasFiscais().Clear();
  EXPECT_EQ(nfe->NotasFiscais().GerarIni(), QString());
  EXPECT_TRUE(nfe->NotasFiscais().LoadFromIni(QStringLiteral("[infNFe]")));
  EXPECT_EQ(nfe->NotasFiscais().GerarIni(), QStringLiteral("[infNFe]"));
  DefinirFormularioIniNFe({});
}

// ------------------------------------------------------------------ loading

TEST_F(NotasFiscaisTest, DuasNotasNumTextoComESemQuebraDeLinha) {
  const QString a = TextoNFe(false, 11), b = TextoNFe(true, 12);
  // The split must rely on the end of each document and not on a line break, so the same pair is
  // tried with CR LF between them and with nothing at all.
  for (const QString& meio : {QStringLiteral("\r\n"), QString()}) {
    nfe->NotasFiscais().Clear();
    ASSERT_TRUE(nfe->NotasFiscais().LoadFromString((kDeclaracao + a + meio + b).toUtf8()));
    ASSERT_EQ(nfe->NotasFiscais().Count(), 2);
    EXPECT_EQ(nfe->NotasFiscais()[0].XMLOriginal(), kDeclaracao + a);
    // The second document had no declaration in the joined text; each piece receives its own. The
    // line break between the two belongs to neither.
    EXPECT_EQ(nfe->NotasFiscais()[1].XMLOriginal(), kDeclaracao + b);
    EXPECT_EQ(nfe->NotasFiscais()[0].NFe().Ide.nNF, 11);
    EXPECT_EQ(nfe->NotasFiscais()[1].NFe().Ide.nNF, 12);
    EXPECT_EQ(nfe->NotasFiscais()[1].NFe().Ide.modelo, 65);
  }
}

TEST_F(NotasFiscaisTest, NfeProcCortadoDepoisDoSeuFimENaoEngoleANotaSeguinte) {
  TNFe doc;
  PreencherNFeCompleta(doc, 400);
  // With the protocol filled in, the writer wraps the document in an nfeProc; the assertion after
  // the generation makes sure of it, since the rest of the test would prove nothing about a bare
  // NFe.
  doc.procNFe.nProt = QStringLiteral("135240000000001");
  doc.procNFe.cStat = 100;
  doc.procNFe.xMotivo = u8("Autorizado o uso da NF-e");
  doc.procNFe.dhRecbto = DataHora(2024, 5, 31, 14, 6, 0);
  doc.procNFe.verAplic = QStringLiteral("SP_NFE_PL_009_V4");
  Escritor e(doc);
  e.w.GerarXml();
  const QString proc = e.w.Gerador.ArquivoFormatoXML;
  ASSERT_TRUE(proc.endsWith(QStringLiteral("</nfeProc>"))) << proc.right(40).toStdString();

  ASSERT_TRUE(nfe->NotasFiscais().LoadFromFile(gravar(QStringLiteral("proc.xml"), (kDeclaracao + proc).toUtf8())));
  ASSERT_EQ(nfe->NotasFiscais().Count(), 1);
  const NotaFiscal& n = nfe->NotasFiscais()[0];
  // The piece has to end at the wrapper's closing tag. Cut at the inner </NFe>, it would lose the
  // protocol that follows, and with it the status and message checked below.
  EXPECT_TRUE(n.XMLOriginal().endsWith(QStringLiteral("</nfeProc>")));
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_TRUE(n.Confirmada());
  EXPECT_EQ(n.Msg(), u8("Autorizado o uso da NF-e"));

  // A bare document before a processed one: two documents, not one piece.
  nfe->NotasFiscais().Clear();
  ASSERT_TRUE(nfe->NotasFiscais().LoadFromString(TextoNFe(false, 5) + proc));
  ASSERT_EQ(nfe->NotasFiscais().Count(), 2);
  EXPECT_EQ(nfe->NotasFiscais()[0].NFe().Ide.nNF, 5);
  EXPECT_FALSE(nfe->NotasFiscais()[0].XMLOriginal().contains(QStringLiteral("nfeProc")));
  EXPECT_EQ(nfe->NotasFiscais()[1].cStat(), 100);
}

TEST_F(NotasFiscaisTest, CodificacaoSemDeclaracaoUTF8EWindows1252) {
  const QString nome = u8("AÇAÍ DO JOÃO LTDA");
  const QString texto = TextoNFe(false, 7).replace(QStringLiteral("RESTAURANTE BOM SABOR LTDA"), nome);
  // Guards the replacement above: if the sample name were different, nothing would be replaced and
  // the accents would go untested.
  ASSERT_TRUE(texto.contains(nome));
  const QString semDeclaracao = gravar(QStringLiteral("utf8.xml"), texto.toUtf8());
  const QString cp1252 = gravar(QStringLiteral("cp1252.xml"),
                                txt::ToCp1252(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>") + texto));
  // The bytes differ but the result must not: Ç is C3 87 in the first file and C7 in the second.
  // Text without a declaration is read as UTF-8, the other according to the encoding it declares.
  for (const QString& arquivo : {semDeclaracao, cp1252}) {
    nfe->NotasFiscais().Clear();
    ASSERT_TRUE(nfe->NotasFiscais().LoadFromFile(arquivo));
    const NotaFiscal& n = nfe->NotasFiscais()[0];
    EXPECT_EQ(n.NFe().Emit.xNome, nome) << arquivo.toStdString();
    EXPECT_EQ(n.XMLOriginal(), kDeclaracao + texto) << "one UTF-8 declaration over the decoded text";
    EXPECT_EQ(n.NomeArq(), arquivo);
  }
}

TEST_F(NotasFiscaisTest, SegundaCargaAcrescentaENomeiaSoAsSuas) {
  const QString um = gravar(QStringLiteral("um.xml"), TextoNFe(false, 1).toUtf8());
  const QString dois = gravar(QStringLiteral("dois.xml"), (TextoNFe(false, 2) + TextoNFe(false, 3)).toUtf8());
  TNotasFiscais& lista = nfe->NotasFiscais();
  ASSERT_TRUE(lista.LoadFromFile(um));
  ASSERT_TRUE(lista.LoadFromFile(dois, true));
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0].NomeArq(), um);
  EXPECT_EQ(lista[1].NomeArq(), dois);
  EXPECT_EQ(lista[2].NomeArq(), dois);
  EXPECT_EQ(lista[2].NFe().Ide.nNF, 3);
  // The result tells whether the list holds documents, not whether this call added one. The text
  // adds nothing here and the answer is still true, while an empty list answers false to a text
  // without a note.
  EXPECT_TRUE(lista.LoadFromString(QByteArray("sem nota"))) << "the documents loaded before count";
  EXPECT_EQ(lista.Count(), 3);

  QByteArray bytes = TextoNFe(true, 9).toUtf8();
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  // The position is moved on purpose: loading must start at the beginning of the stream, or the
  // first ten bytes of the document would be lost.
  stream.seek(10);
  ASSERT_TRUE(lista.LoadFromStream(stream));
  EXPECT_EQ(lista[3].NFe().Ide.nNF, 9);
  // A stream has no path, so the document's file name stays empty and does not repeat the one from
  // the previous load.
  EXPECT_EQ(lista[3].NomeArq(), QString());
}

TEST_F(NotasFiscaisTest, LerXMLDecodificaUmaVezSo) {
  // The name is escaped on two levels: "&amp;amp;" must become "&amp;", and a second decoding
  // would make it a bare "&". The accents and the hyphen arrive as named and numeric entities.
  const QString texto = TextoNFe(false, 8)
                            .replace(QStringLiteral("<xNome>RESTAURANTE BOM SABOR LTDA</xNome>"),
                                     QStringLiteral("<xNome>A &amp;amp; B &lt;C&gt; &ccedil;&atilde;o &#45; D</xNome>"));
  NotaFiscal& n = nfe->NotasFiscais().Add();
  ASSERT_TRUE(n.LerXML(texto));
  EXPECT_EQ(n.NFe().Emit.xNome, u8("A &amp; B <C> ção - D"));
  // Decoding affects only the model; the kept text still has its entities exactly as they were
  // read.
  EXPECT_EQ(n.XMLOriginal(), kDeclaracao + texto);
  EXPECT_EQ(n.XML(), n.XMLOriginal());
  EXPECT_EQ(n.NFe().Ide.nNF, 8);
}

// ------------------------------------------------------------------ names, folders and files

TEST_F(NotasFiscaisTest, NomesEPastas) {
  auto& arq = nfe->Configuracoes().Arquivos();
  arq.setSepararPorMes(true);
  NotaFiscal& n = NovaNota(false);
  // The file name is built from the access key, which does not exist until the document has been
  // generated.
  EXPECT_EQ(mensagem([&] { n.CalcularNomeArquivo(); }), QStringLiteral("ID Inválido. Impossível Salvar XML"));
  n.GerarXML();
  const QString nome = n.NumID() + QStringLiteral("-nfe.xml");
  EXPECT_EQ(n.NumID().size(), 44);
  EXPECT_EQ(n.CalcularNomeArquivo(), nome);

  struct C {
    bool emissao;
    QString nome, pasta, esperado;
  };
  const QString base = pasta.filePath(QStringLiteral("docs/"));
  // A name with a path wins over the given folder; a bare name is joined to that folder; an empty
  // name becomes key plus "-nfe.xml", and a slash already at the folder's end is not doubled. Only
  // when no folder is given does the month subfolder apply, from the clock (202612) or the
  // emission date (202405).
  for (const C& c : {C{false, QString(), QString(), base + QStringLiteral("202612/") + nome},
                     C{true, QString(), QString(), base + QStringLiteral("202405/") + nome},
                     C{false, QStringLiteral("/x/y/nota.xml"), QStringLiteral("/outra"), QStringLiteral("/x/y/nota.xml")},
                     C{false, QStringLiteral("nota.xml"), QStringLiteral("/outra"), QStringLiteral("/outra/nota.xml")},
                     C{false, QString(), QStringLiteral("/outra/"), QStringLiteral("/outra/") + nome}}) {
    arq.EmissaoPathNFe = c.emissao;
    EXPECT_EQ(n.CalcularNomeArquivoCompleto(c.nome, c.pasta), c.esperado) << c.nome.toStdString();
  }

  arq.EmissaoPathNFe = true;
  ASSERT_TRUE(n.GravarXML());
  EXPECT_EQ(n.NomeArq(), base + QStringLiteral("202405/") + nome);
  QFile f(n.NomeArq());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), n.XMLOriginal());

  // A generation that changes the key renames the file in its folder.
  n.NFe().Ide.nNF = 124;
  n.GerarXML();
  EXPECT_EQ(n.NomeArq(), base + QStringLiteral("202405/") + n.NumID() + QStringLiteral("-nfe.xml"));
  // Makes sure that the new number really changed the key; otherwise the check above would hold
  // without any renaming.
  EXPECT_NE(n.NumID() + QStringLiteral("-nfe.xml"), nome);
}

TEST_F(NotasFiscaisTest, GravarXMLDaListaETXT) {
  TNotasFiscais& lista = nfe->NotasFiscais();
  EXPECT_FALSE(lista.GravarTXT());
  NovaNota(false, 1);
  NovaNota(false, 2);
  const QString destino = pasta.filePath(QStringLiteral("lote"));
  // The documents were not generated beforehand and the folder does not exist yet, so saving has
  // to take care of both. The trailing slash marks the path as a folder, and each file is named
  // after its own key.
  ASSERT_TRUE(lista.GravarXML(destino + QLatin1Char('/')));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lista[i].NomeArq(), destino + QLatin1Char('/') + lista[i].NumID() + QStringLiteral("-nfe.xml"));
    EXPECT_TRUE(QFile::exists(lista[i].NomeArq()));
  }

  // The XML name is used for both forms: the text goes beside it with the extension changed to
  // .txt, while NomeArq keeps pointing to the XML.
  ASSERT_TRUE(lista[0].GravarTXT(QStringLiteral("nota.xml"), destino));
  EXPECT_EQ(lista[0].NomeArq(), destino + QStringLiteral("/nota.xml"));
  QFile t(destino + QStringLiteral("/nota.txt"));
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QByteArray txt = t.readAll();
  EXPECT_FALSE(txt.startsWith("<?xml"));
  // The local variable and the namespace share the name txt. Before "::" the compiler does not
  // consider variables, so txt:: still reaches the namespace.
  EXPECT_EQ(txt, txt::ToCp1252(lista[0].GerarTXT()));
  EXPECT_FALSE(txt.isEmpty());

  ASSERT_TRUE(lista.GravarTXT());
  // Called on the list without a path, GravarTXT writes a single file with a fixed name in the
  // general save folder, which SetUp set to the temporary one.
  QFile todos(pasta.filePath(QStringLiteral("NFe.TXT")));
  ASSERT_TRUE(todos.open(QIODevice::ReadOnly));
  const QString conteudo = txt::FromCp1252(todos.readAll());
  EXPECT_TRUE(conteudo.startsWith(QStringLiteral("NOTA FISCAL|2\r\n"))) << conteudo.left(40).toStdString();
  // Each document's form without its own header of one: the file has one header, for both.
  const QString segunda = lista[1].GerarTXT();
  ASSERT_TRUE(segunda.startsWith(QStringLiteral("NOTA FISCAL|1\r\nA|")));
  // "NOTA FISCAL|1" has 13 characters and CR LF two more, so mid(15) drops the document's own
  // header and leaves the part from "A|" on, which is what the joined file must contain.
  EXPECT_TRUE(conteudo.contains(segunda.mid(15)));
  EXPECT_EQ(conteudo.count(QStringLiteral("NOTA FISCAL|")), 1);
  EXPECT_EQ(conteudo.count(QStringLiteral("\r\nA|")), 2);

  QByteArray bytes("lixo antigo que nao fica");
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadWrite);
  ASSERT_TRUE(lista[1].GravarStream(stream));
  // The whole buffer is compared, so nothing of the earlier content may remain before or after the
  // XML.
  EXPECT_EQ(QString::fromUtf8(bytes), lista[1].XMLOriginal());
}

// ------------------------------------------------------------------ printing and mail

TEST_F(NotasFiscaisTest, ImpressaoPeloDANFEEMensagensSemEle) {
  NotaFiscal& n = NovaNota(true);
  TNotasFiscais& lista = nfe->NotasFiscais();
  // Without a printout, a single document words the error by its own model, DANFCe or DANFe,
  // whatever the configuration says; the list uses the general DANFE.
  EXPECT_EQ(mensagem([&] { n.Imprimir(); }), QStringLiteral("Componente DANFCe não associado."));
  NotaFiscal& nf = NovaNota(false);
  EXPECT_EQ(mensagem([&] { nf.ImprimirPDF(); }), QStringLiteral("Componente DANFe não associado."));
  EXPECT_EQ(mensagem([&] { lista.Imprimir(); }), QStringLiteral("Componente DANFE não associado."));

  DANFEGravador danfe;
  nfe->setDANFE(&danfe);
  n.Imprimir();
  n.ImprimirPDF();
  QByteArray bytes("velho");
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadWrite);
  EXPECT_TRUE(n.ImprimirPDF(stream));
  EXPECT_EQ(bytes, QByteArray("%PDF"));
  // The list makes one request with a null document instead of one request per document, although
  // it holds two. The expected sequence below depends on that.
  lista.Imprimir();
  lista.ImprimirCancelado();
  lista.ImprimirResumido();
  lista.ImprimirPDF();
  lista.ImprimirResumidoPDF();
  lista.ImprimirResumidoPDF(stream);
  const std::vector<std::pair<QString, const TNFe*>> esperado = {
      {QStringLiteral("DANFE"), &n.NFe()},   {QStringLiteral("PDF"), &n.NFe()}, {QStringLiteral("PDFStream"), &n.NFe()},
      {QStringLiteral("DANFE"), nullptr},    {QStringLiteral("Cancelado"), nullptr},
      {QStringLiteral("Resumido"), nullptr}, {QStringLiteral("PDF"), nullptr}, {QStringLiteral("ResumidoPDF"), nullptr},
      {QStringLiteral("ResumidoPDFStream"), nullptr}};
  // ASSERT, not EXPECT: the loop indexes the recorded calls by the expected size and would read
  // past the end if fewer had been made.
  ASSERT_EQ(danfe.chamadas.size(), esperado.size());
  for (size_t i = 0; i < esperado.size(); ++i) {
    EXPECT_EQ(danfe.chamadas[i].op, esperado[i].first) << i;
    EXPECT_EQ(danfe.chamadas[i].nota, esperado[i].second) << i;
  }
  nfe->setDANFE(nullptr);
}

TEST_F(NotasFiscaisTest, EmailComXMLAnexosEPDF) {
  NotaFiscal& n = NovaNota(false);
  n.GerarXML();
  EXPECT_EQ(mensagem([&] { n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e")); }),
            QStringLiteral("Componente VUVeMail não associado"));
  MailGravador mail;
  DANFEGravador danfe;
  nfe->setMAIL(&mail);
  nfe->setDANFE(&danfe);
  const QStringList corpo{QStringLiteral("Segue a nota.")};
  const QStringList anexos{QStringLiteral("/tmp/boleto.pdf")};
  const QStringList cc{QStringLiteral("c@d.com")};
  // The fourth argument asks for the PDF. With true the printout is called and the path it
  // announced is attached; the second message passes false and must not contain that file.
  n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"), &corpo, true, &cc, &anexos);
  const QStringList& c = mail.chamadas;
  EXPECT_TRUE(c.contains(QStringLiteral("To:a@b.com")));
  EXPECT_TRUE(c.contains(QStringLiteral("CC:c@d.com")));
  EXPECT_TRUE(c.contains(QStringLiteral("Subject:NF-e")));
  // The XML is attached from memory under its key name, so the message does not depend on the
  // document having been saved.
  EXPECT_TRUE(c.contains(QStringLiteral("Attach:") + n.NumID() + QStringLiteral("-nfe.xml=") + n.XMLOriginal()));
  EXPECT_TRUE(c.contains(QStringLiteral("File:/tmp/boleto.pdf")));
  EXPECT_TRUE(c.contains(QStringLiteral("File:/tmp/pdf/danfe.pdf")));
  EXPECT_EQ(c.last(), QStringLiteral("Send"));
  EXPECT_EQ(nfe->Status(), stIdle);

  // Emptied so that the check below sees only the second message; c refers to this same list and
  // is emptied with it.
  mail.chamadas.clear();
  n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"), nullptr, false);
  EXPECT_FALSE(mail.chamadas.contains(QStringLiteral("File:/tmp/pdf/danfe.pdf")));
  nfe->setMAIL(nullptr);
  nfe->setDANFE(nullptr);
}

// ------------------------------------------------------------------ the schema check on loading

// A writer's document of the given layout, bare or (with a protocol) inside an nfeProc.
QByteArray DocumentoRecebido(int versao, bool protocolo) {
  TNFe doc;
  PreencherDocumentoBase(doc, versao, 55);
  AdicionarItemSimples(doc);
  if (protocolo) {
    doc.procNFe.tpAmb = dfe::taProducao;
    doc.procNFe.verAplic = u8("SP_NFE_PL_009_V4");
    doc.procNFe.chNFe = ChaveDe(doc);
    doc.procNFe.dhRecbto = DataHora(2024, 5, 31, 14, 5, 20);
    doc.procNFe.nProt = u8("135240000012345");
    doc.procNFe.digVal = u8("vFL68WETQ+wDZjT4i4p2Xx9h1yE=");
    doc.procNFe.cStat = 100;
    doc.procNFe.xMotivo = u8("Autorizado o uso da NF-e");
  }
  Escritor e(doc);
  // Nothing is signed here, but the 4.00 schema requires a Signature element in every NFe, so the
  // writer is told to emit the tag. Loading with validation accepts these documents, which shows
  // that it checks structure and not the signature.
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  e.w.GerarXml();
  return e.w.Gerador.ArquivoFormatoXML.toUtf8();
}

// The same document with its only item cut out (the 4.00 schema requires one).
QByteArray SemItem(QByteArray bytes) {
  // The space in "<det " keeps the search from stopping at longer names such as detPag. With the
  // item starting at 100 and "</det>" at 400, 400 + 6 - 100 = 306 bytes are removed, closing tag
  // included. The document must contain an item.
  const qsizetype ini = bytes.indexOf("<det ");
  return bytes.remove(ini, bytes.indexOf("</det>") + 6 - ini);
}

QString ErroAoCarregar(TNotasFiscais& set, const QByteArray& bytes) {
  try {
    // The returned bool is dropped, so an empty result means only that no EVUVeNFeException was
    // raised, not that a document was loaded; callers check Count for that. Other exceptions pass
    // through.
    set.LoadFromString(bytes);
  } catch (const EVUVeNFeException& e) {
    return e.Message();
  }
  return {};
}

class NotasFiscaisValidacaoAoCarregar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading needs neither a certificate nor a service table, so this fixture configures the
    // schema folder alone and leaves the clock as it is.
    nfe = dfe::Criar<TVUVeNFe>();
    nfe->Configuracoes().Arquivos().setPathSchemas(PastaEsquemas());
  }
  TNotasFiscais& set() { return nfe->NotasFiscais(); }
  std::unique_ptr<TVUVeNFe> nfe;
};

TEST_F(NotasFiscaisValidacaoAoCarregar, DesligadaPorPadraoCarregaComoAntes) {
  EXPECT_FALSE(set().ValidarEsquemaAoCarregar);
  EXPECT_EQ(ErroAoCarregar(set(), SemItem(DocumentoRecebido(400, false))), QString());
  EXPECT_EQ(set().Count(), 1);
  set().Clear();
  // With validation off, a text without an NF-e is a plain false; with it on,
  // RecusaNaoAcrescentaNada expects an exception with a message for the same text.
  EXPECT_FALSE(set().LoadFromString(QByteArray("<pedido><item>1</item></pedido>")));
}

TEST_F(NotasFiscaisValidacaoAoCarregar, ValidaOs400PeloQuadroELeOsAntigos) {
  set().ValidarEsquemaAoCarregar = true;
  struct Caso {
    const char* nome;
    int versao;
    bool protocolo;
  };
  for (const Caso& caso : {Caso{"NFe 4.00", 400, false}, Caso{"nfeProc 4.00", 400, true}, Caso{"NFe 3.10", 310, false}}) {
    SCOPED_TRACE(caso.nome);
    set().Clear();
    EXPECT_EQ(ErroAoCarregar(set(), DocumentoRecebido(caso.versao, caso.protocolo)), QString());
    ASSERT_EQ(set().Count(), 1);
    const TNFe& lido = set().Items(0).NFe();
    EXPECT_EQ(lido.Ide.nNF, 123);
    EXPECT_EQ(lido.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(lido.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    // The protocol number must be present exactly in the case that was wrapped, so validating an
    // nfeProc may not lose its outer part.
    EXPECT_EQ(lido.procNFe.nProt.isEmpty(), !caso.protocolo);
  }
  // A 3.10 document is not validated: the same cut is read.
  set().Clear();
  EXPECT_EQ(ErroAoCarregar(set(), SemItem(DocumentoRecebido(310, false))), QString());
  ASSERT_EQ(set().Count(), 1);
  EXPECT_EQ(set().Items(0).NFe().Det.Count(), 0);
}

TEST_F(NotasFiscaisValidacaoAoCarregar, RecusaNaoAcrescentaNada) {
  set().ValidarEsquemaAoCarregar = true;
  // A 4.00 document the schema refuses, bare or processed: the validator's text, nothing added.
  for (bool protocolo : {false, true}) {
    SCOPED_TRACE(protocolo ? "nfeProc" : "NFe");
    const QString erro = ErroAoCarregar(set(), SemItem(DocumentoRecebido(400, protocolo)));
    EXPECT_TRUE(erro.contains(QStringLiteral("det"))) << erro.toStdString();
    EXPECT_EQ(set().Count(), 0);
    EXPECT_THROW(set().Items(0), std::out_of_range);
  }
  // A text with no NF-e at all.
  EXPECT_EQ(ErroAoCarregar(set(), "<pedido><item>1</item></pedido>"), u8("Arquivo informado não é uma NF-e."));
  EXPECT_EQ(set().Count(), 0);
  // A text of two documents whose second is refused leaves the list as it was.
  ASSERT_TRUE(set().LoadFromString(DocumentoRecebido(400, false)));
  // The first of the two is valid on its own, but it may not stay behind: the list keeps the one
  // document it already had, where adding piece by piece would leave two.
  EXPECT_FALSE(ErroAoCarregar(set(), DocumentoRecebido(400, false) + "\n" + SemItem(DocumentoRecebido(400, false)))
                   .isEmpty());
  EXPECT_EQ(set().Count(), 1);
}

TEST_F(NotasFiscaisValidacaoAoCarregar, SemEsquemaNaPastaRecusa) {
  QTemporaryDir vazia;
  nfe->Configuracoes().Arquivos().setPathSchemas(vazia.path());
  set().ValidarEsquemaAoCarregar = true;
  // The schema is chosen by the outer element, nfe for a bare document and procNFe for a processed
  // one, and the message gives the full path that was looked for. The absence of a schema refuses
  // the document; it does not skip the validation.
  EXPECT_EQ(ErroAoCarregar(set(), DocumentoRecebido(400, false)),
            u8("Arquivo de schema não encontrado: ") + QDir(vazia.path()).filePath(QStringLiteral("nfe_v4.00.xsd")));
  EXPECT_EQ(ErroAoCarregar(set(), DocumentoRecebido(400, true)),
            u8("Arquivo de schema não encontrado: ") +
                QDir(vazia.path()).filePath(QStringLiteral("procNFe_v4.00.xsd")));
  EXPECT_EQ(set().Count(), 0);
  // Older layouts need no schema.
  EXPECT_EQ(ErroAoCarregar(set(), DocumentoRecebido(310, false)), QString());
  EXPECT_EQ(set().Count(), 1);

  // The file reader validates the same way and names what it added.
  set().Clear();
  nfe->Configuracoes().Arquivos().setPathSchemas(PastaEsquemas());
  const QString caminho = vazia.filePath(QStringLiteral("nota.xml"));
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(DocumentoRecebido(400, true));
  // Closed explicitly because f stays in scope: bytes still buffered would otherwise not be in the
  // file when it is loaded next.
  f.close();
  EXPECT_TRUE(set().LoadFromFile(caminho));
  ASSERT_EQ(set().Count(), 1);
  EXPECT_EQ(set().Items(0).NomeArq(), caminho);
  EXPECT_EQ(set().Items(0).NFe().procNFe.nProt, QStringLiteral("135240000012345"));
  // A file that cannot be found raises an exception, unlike a text without notes when validation
  // is off, and the document loaded just before remains in the list.
  EXPECT_THROW(set().LoadFromFile(vazia.filePath(QStringLiteral("nao-existe.xml"))), EVUVeNFeException);
  EXPECT_EQ(set().Count(), 1);
}

}  // namespace
