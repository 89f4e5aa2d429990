// A run of the NF-e writer as a whole: the key and what it writes back, the
// same text twice, the root and the processed document, the signature
// policies, the supplement, the writer's own alerts and list limits byte for
// byte, the city normaliser over a small city file, and the mended faults.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <thread>

#include "apoio_nfe_w.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/TextoXML.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

// Runs the writer on small documents and compares text, alerts and written-back values, mostly
// exactly. PreencherDocumentoBase gives a document that writes without alerts, a test changes the
// part it is about, and GerarXml returns true when the alert list stays empty. Results are then
// read from two places: text, alerts and derived formats from the writer, and the key, the numeric
// code and the signature address from the document it was given. The alert cases share
// VerificarAlertas, and the city cases share a fixture with its own table file.
Currency c(double v) { return Currency::DeDouble(v); }

// The part that list-limit alerts have in common, cut off before the number, so that one filter
// finds them whatever the limit is.
const QString kMaximo = u8("Número de ocorrências maior que o máximo permitido - Máximo ");

// ----------------------------------------------------------------- the run

TEST(ExecucaoNFeW, OpcoesIniciais) {
  TNFe doc;
  TNFeW w(doc);
  EXPECT_FALSE(w.Opcoes.GerarTXTSimultaneamente);
  EXPECT_TRUE(w.Opcoes.GerarTagIPIparaNaoTributado());
  EXPECT_FALSE(w.Opcoes.NormatizarMunicipios);
  EXPECT_EQ(w.Opcoes.PathArquivoMunicipios, QString());
  // With this default an unsigned document ends in </infNFe></NFe>, which the key test below
  // relies on.
  EXPECT_EQ(w.Opcoes.GerarTagAssinatura, dfe::taSomenteSeAssinada);
  EXPECT_FALSE(w.Opcoes.ValidarInscricoes());
  EXPECT_FALSE(w.Opcoes.ValidarListaServicos());
  EXPECT_TRUE(w.Opcoes.CamposFatObrigatorios);
  EXPECT_EQ(w.Opcoes.ForcarGerarTagRejeicao938, fgtNunca);
  EXPECT_EQ(w.Opcoes.ForcarGerarTagRejeicao906, fgtNunca);
  EXPECT_EQ(w.IdCSRT, 0);
  EXPECT_EQ(w.Gerador.FIgnorarTagNivel, u8("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|"));
  EXPECT_EQ(w.Gerador.Opcoes.QuebraLinha, u8(";"));
}

// Both rules are given the same setting in each row, so a difference between the two results comes
// from the rules themselves.
TEST(ExecucaoNFeW, RegrasDeForcarTags) {
  struct Caso {
    TForcarGeracaoTag regra;
    dfe::TvvnTipoAmbiente ambiente;
    TvvnConsumidorFinal final;
    bool r938, r906;
  };
  // The row with cfNao tells the rules apart: under fgtSempre in production 938 holds and 906 does
  // not, because 906 also wants a final consumer. The other rows use a final consumer and give
  // equal results.
  const Caso casos[] = {
      {fgtNunca, dfe::taProducao, cfConsumidorFinal, false, false},
      {fgtSempre, dfe::taHomologacao, cfConsumidorFinal, true, true},
      {fgtSempre, dfe::taProducao, cfNao, true, false},
      {fgtSomenteProducao, dfe::taProducao, cfConsumidorFinal, true, true},
      {fgtSomenteProducao, dfe::taHomologacao, cfConsumidorFinal, false, false},
      {fgtSomenteHomologacao, dfe::taHomologacao, cfConsumidorFinal, true, true},
      {fgtSomenteHomologacao, dfe::taProducao, cfConsumidorFinal, false, false},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    doc.Ide.tpAmb = caso.ambiente;
    doc.Ide.indFinal = caso.final;
    TNFeW w(doc);
    w.Opcoes.ForcarGerarTagRejeicao938 = caso.regra;
    w.Opcoes.ForcarGerarTagRejeicao906 = caso.regra;
    EXPECT_EQ(w.ForcarGerarTagRejeicao938(), caso.r938) << caso.regra << "/" << caso.ambiente;
    EXPECT_EQ(w.ForcarGerarTagRejeicao906(), caso.r906) << caso.regra << "/" << caso.ambiente << "/" << caso.final;
  }
}

TEST(ExecucaoNFeW, ChaveGravadaNoDocumentoENomeDoArquivo) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // Computed from the document before the writer sees it, so that the key the writer builds is
  // compared with one it did not produce.
  const QString chave = ChaveDe(doc);
  Escritor e(doc);
  EXPECT_TRUE(e.w.GerarXml()) << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
  EXPECT_EQ(e.w.ChaveNFe, chave);
  // The run changes the document: the key, behind the prefix NFe, is stored in it.
  EXPECT_EQ(doc.infNFe.ID, u8("NFe") + chave);
  // The check digit is the last of the key's digits and is written back as a number.
  EXPECT_EQ(doc.Ide.cDV, chave.right(1).toInt());
  EXPECT_EQ(doc.Ide.cNF, 12345678);
  EXPECT_EQ(e.w.ObterNomeArquivo(), chave + u8("-nfe.xml"));
  EXPECT_EQ(e.w.Versao, u8("4.00"));
  EXPECT_TRUE(e.w.Usar_tcDe4);
  // From 3.10 on, amounts that may have two or four decimals use four; the version test below
  // walks through the thresholds.
  EXPECT_EQ(e.w.FormatoValor4ou2, dfe::tcDe4);
  EXPECT_EQ(e.w.FormatoValor10ou4, dfe::tcDe10);
  EXPECT_TRUE(e.w.Gerador.ArquivoFormatoXML.startsWith(u8("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe") + chave + u8("\"><ide>")));
  EXPECT_TRUE(e.w.Gerador.ArquivoFormatoXML.endsWith(u8("</infNFe></NFe>")));
}

// The version arrives as a double, so the thresholds must hold for values that are not exact in
// binary.
TEST(ExecucaoNFeW, EstadoDaExecucaoPorVersao) {
  struct Caso {
    double versao;
    const char* texto;
    bool de4;
    dfe::TvvnTipoCampo quatroOuDois, dezOuQuatro;
  };
  // 3.0999999999999996 is the double just below 3.1: it still is layout 3.10.
  const Caso casos[] = {
      {1.10, "1.10", false, dfe::tcDe2, dfe::tcDe4},
      {2.00, "2.00", false, dfe::tcDe2, dfe::tcDe10},
      {3.00, "3.00", false, dfe::tcDe2, dfe::tcDe10},
      {std::nextafter(3.1, 0.0), "3.10", true, dfe::tcDe4, dfe::tcDe10},
      {3.10, "3.10", true, dfe::tcDe4, dfe::tcDe10},
      {4.00, "4.00", true, dfe::tcDe4, dfe::tcDe10},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    // Filled as 4.00 for each row, with only the version number changed afterwards, so that
    // differences in the result come from that number alone.
    PreencherDocumentoBase(doc, 400, 55);
    doc.infNFe.Versao = caso.versao;
    Escritor e(doc);
    e.w.GerarXml();
    EXPECT_EQ(e.w.Versao, QString::fromLatin1(caso.texto));
    // The step to four decimals lies at 3.10: 3.00 still gives tcDe2.
    EXPECT_EQ(e.w.Usar_tcDe4, caso.de4) << caso.texto;
    EXPECT_EQ(e.w.FormatoValor4ou2, caso.quatroOuDois) << caso.texto;
    // This format changes at another version than the one above: 1.10 gives tcDe4 and 2.00 already
    // tcDe10.
    EXPECT_EQ(e.w.FormatoValor10ou4, caso.dezOuQuatro) << caso.texto;
    // indIEDest comes with 3.10, at the threshold exactly.
    EXPECT_EQ(e.w.Gerador.ArquivoFormatoXML.contains(u8("<indIEDest>")), caso.de4) << caso.texto;
  }
}

TEST(ExecucaoNFeW, DocumentoInalteradoDaOMesmoTextoDuasVezes) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  doc.Cobr.Dup.New().vDup = c(1);  // one alert, so the alert list is compared too
  Escritor e(doc);
  EXPECT_FALSE(e.w.GerarXml());
  const QString primeiro = e.w.Gerador.ArquivoFormatoXML;
  const QStringList alertas = e.w.Gerador.ListaDeAlertas;
  // The second run uses the same writer and a document that the first run has already written to.
  // Text or alerts left over would show up twice, and a write-back that changed the output would
  // show as a difference.
  EXPECT_FALSE(e.w.GerarXml());
  EXPECT_EQ(e.w.Gerador.ArquivoFormatoXML, primeiro);
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas, alertas);
  EXPECT_EQ(e.w.Gerador.Opcoes.NivelIdentacao(), 0);
}

TEST(ExecucaoNFeW, CodigoNumericoZeroESorteadoUmaVezEGravado) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 65);
  // Zero stands for "no code yet" and makes the writer draw one.
  doc.Ide.cNF = 0;
  Escritor e(doc);
  e.w.GerarXml();
  const int sorteios = e.sorteios;
  // How many draws are needed is not fixed, so only the lower bound is checked and the count is
  // kept for the second run.
  EXPECT_GE(sorteios, 1);
  EXPECT_NE(doc.Ide.cNF, 0);
  // The code in the document and the one inside the key must be the same number, so it has to be
  // drawn before the key is built.
  EXPECT_EQ(doc.Ide.cNF, dfe::ExtrairCodigoChaveAcesso(doc.infNFe.ID));
  EXPECT_TRUE(e.w.Gerador.ArquivoFormatoXML.contains(u8("<cNF>") + dfe::PreencherComZeros(doc.Ide.cNF, 8) + u8("</cNF>")));
  const QString primeiro = e.w.Gerador.ArquivoFormatoXML;
  e.w.GerarXml();
  // The second run finds the stored code and draws nothing. A new draw would give the same invoice
  // another key.
  EXPECT_EQ(e.sorteios, sorteios);
  EXPECT_EQ(e.w.Gerador.ArquivoFormatoXML, primeiro);
}

TEST(ExecucaoNFeW, CodigoNumericoPequenoComZerosAEsquerda) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // A code other than zero is taken as given. It is padded to eight places, so 4711 becomes
  // 00004711, and no draw takes place.
  doc.Ide.cNF = 4711;
  Escritor e(doc);
  e.w.GerarXml();
  EXPECT_TRUE(e.w.Gerador.ArquivoFormatoXML.contains(u8("<cNF>00004711</cNF>")));
  EXPECT_EQ(e.sorteios, 0);
}

// Once Avulsa names a CNPJ, the key carries that one in place of the issuer's.
TEST(ExecucaoNFeW, AvulsaDaOCNPJDaChave) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  doc.Avulsa.CNPJ = kCnpjDestinatario;
  Escritor e(doc);
  e.w.GerarXml();
  EXPECT_EQ(dfe::ExtrairCNPJCPFChaveAcesso(e.w.ChaveNFe), kCnpjDestinatario);
}

// A document with nothing in it must still run to the end and give the whole frame, with the
// missing parts reported through the false result.
TEST(ExecucaoNFeW, DocumentoVazioTemOQuadroCompletoEFalha) {
  TNFe doc;
  Escritor e(doc);
  EXPECT_FALSE(e.w.GerarXml());
  const QString& xml = e.w.Gerador.ArquivoFormatoXML;
  // The version was never set and is written as 0.00. The comparison stops at the prefix, before
  // the digits of the key.
  EXPECT_TRUE(xml.startsWith(u8("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"0.00\" Id=\"NFe")));
  // Required texts without a value appear as self-closing tags and are not left out.
  for (const char* parte : {"<ide>", "<natOp/>", "<emit>", "<xNome/>", "<dest>", "<total>", "<transp>", "</infNFe></NFe>"}) {
    EXPECT_TRUE(xml.contains(QString::fromLatin1(parte))) << parte;
  }
  // Version 0.00 lies below 4.00, and there an empty payment list writes no group. In 4.00 it
  // would write an empty pag and raise an alert.
  EXPECT_FALSE(xml.contains(u8("<pag>")));
}

// ----------------------------------------------------------------- processed document

void Protocolo(TNFe& doc) {
  doc.procNFe.tpAmb = dfe::taHomologacao;
  doc.procNFe.verAplic = u8("SP_NFE_PL_009");
  doc.procNFe.chNFe = u8("35240511222333000181550010000001231123456780");
  doc.procNFe.dhRecbto = DataHora(2024, 5, 31, 14, 5, 9);
  doc.procNFe.nProt = u8("135240000012345");
  doc.procNFe.digVal = u8("abc=");
  doc.procNFe.cStat = 100;
  // The markup characters are there on purpose: they must come out as &lt;, &gt; and &amp; in the
  // protocol's text.
  doc.procNFe.xMotivo = u8("Autorizado <uso> & ok");
}

// Compares the protocol block in full, so a change of order, a lost tag or an extra one is
// noticed.
TEST(ExecucaoNFeW, ProtocoloEmbrulhaEmNfeProc) {
  struct Caso {
    int versao;
    bool mensagem;
    const char* protocolo;
  };
  // The rows differ in two ways: 3.00 writes the receipt time without an offset and 3.10 adds
  // -03:00, and the second one also carries a message.
  const Caso casos[] = {
      {300, false,
       "<protNFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic>"
       "<chNFe>35240511222333000181550010000001231123456780</chNFe><dhRecbto>2024-05-31T14:05:09</dhRecbto>"
       "<nProt>135240000012345</nProt><digVal>abc=</digVal><cStat>100</cStat>"
       "<xMotivo>Autorizado &lt;uso&gt; &amp; ok</xMotivo></infProt></protNFe>"},
      {310, true,
       "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic>"
       "<chNFe>35240511222333000181550010000001231123456780</chNFe><dhRecbto>2024-05-31T14:05:09-03:00</dhRecbto>"
       "<nProt>135240000012345</nProt><digVal>abc=</digVal><cStat>100</cStat>"
       "<xMotivo>Autorizado &lt;uso&gt; &amp; ok</xMotivo><cMsg>0</cMsg><xMsg>Mensagem</xMsg></infProt></protNFe>"},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 55);
    Protocolo(doc);
    // A filled xMsg brings cMsg along, which is written as 0 although nobody set it.
    if (caso.mensagem) doc.procNFe.xMsg = u8("Mensagem");
    Escritor e(doc);
    e.w.GerarXml();
    const QString& xml = e.w.Gerador.ArquivoFormatoXML;
    const QString versao = e.w.Versao;
    EXPECT_TRUE(xml.startsWith(u8("<nfeProc versao=\"") + versao +
                               u8("\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">")))
        << caso.versao;
    // The protocol follows the closed NFe directly, and both stand inside nfeProc with the same
    // version number.
    EXPECT_TRUE(xml.endsWith(u8("</NFe>") + QString::fromUtf8(caso.protocolo) + u8("</nfeProc>")))
        << caso.versao << "\n" << xml.right(500).toStdString();
  }
}

TEST(ExecucaoNFeW, FusoDoProtocoloVemDaConfiguracaoEDaUFDoDocumento) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  Protocolo(doc);
  doc.Ide.cUF = 13;  // Amazonas: four hours behind UTC
  // City codes begin with the state's number, so 1302603 keeps the city in line with state 13.
  doc.Ide.cMunFG = 1302603;
  Escritor e(doc);
  e.w.TimeZoneConf.setModoDeteccao(dfe::tzVVN);
  e.w.GerarXml();
  // The clock time stays 14:05:09 and only the offset changes, here to -04:00. Times are labelled
  // with the zone and not converted to it.
  EXPECT_TRUE(e.w.Gerador.ArquivoFormatoXML.contains(u8("<dhRecbto>2024-05-31T14:05:09-04:00</dhRecbto>")));
  EXPECT_TRUE(e.w.Gerador.ArquivoFormatoXML.contains(u8("<dhEmi>2024-05-31T14:05:09-04:00</dhEmi>")));
}

// A zone kept in shared state would let one thread's offset turn up in the other's text.
TEST(ExecucaoNFeW, DoisEscritoresComFusosDiferentesAoMesmoTempo) {
  // Each writer holds its own zone choice: runs on two threads never mix them.
  auto executar = [](const char* fuso, QStringList* dhEmi) {
    for (int i = 0; i < 20; ++i) {
      TNFe doc;
      PreencherDocumentoBase(doc, 400, 65);
      Escritor e(doc);
      e.w.TimeZoneConf.setTimeZoneStr(QString::fromLatin1(fuso));
      e.w.GerarXml();
      dhEmi->append(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("dhEmi")));
    }
  };
  QStringList a, b;
  std::thread ta(executar, "-02:00", &a);
  std::thread tb(executar, "-05:00", &b);
  // Both threads must have ended before the lists are read.
  ta.join();
  tb.join();
  // One entry with the other thread's offset, or a missing one, is enough to make the lists
  // differ.
  EXPECT_EQ(a, QStringList(QList<QString>(20, u8("<dhEmi>2024-05-31T14:05:09-02:00</dhEmi>"))));
  EXPECT_EQ(b, QStringList(QList<QString>(20, u8("<dhEmi>2024-05-31T14:05:09-05:00</dhEmi>"))));
}

// ----------------------------------------------------------------- signature and supplement

TEST(ExecucaoNFeW, PoliticasDaAssinatura) {
  struct Caso {
    dfe::TvvnTagAssinatura politica;
    bool assinado;
    bool escreve;
  };
  // The four policies, each with a signed and an unsigned document. The last two policies are
  // exact opposites.
  const Caso casos[] = {
      {dfe::taNunca, true, false},
      {dfe::taNunca, false, false},
      {dfe::taSempre, false, true},
      {dfe::taSempre, true, true},
      {dfe::taSomenteSeAssinada, false, false},
      {dfe::taSomenteSeAssinada, true, true},
      {dfe::taSomenteParaNaoAssinada, false, true},
      {dfe::taSomenteParaNaoAssinada, true, false},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    // Model 65 with a supplement, so that the position of the signature behind it can be checked
    // as well.
    PreencherDocumentoBase(doc, 400, 65);
    doc.infNFeSupl.qrCode = QString(100, QLatin1Char('q'));
    doc.infNFeSupl.urlChave = u8("https://www.nfce.fazenda.sp.gov.br/consulta");
    // These three values are what makes the document count as signed here. With none of them set
    // it counts as unsigned.
    if (caso.assinado) {
      doc.signature.DigestValue = u8("ZGlnZXN0");
      doc.signature.SignatureValue = u8("c2lnbmF0dXJl");
      doc.signature.X509Certificate = u8("Y2VydA==");
    }
    Escritor e(doc);
    e.w.Opcoes.GerarTagAssinatura = caso.politica;
    e.w.GerarXml();
    const QString& xml = e.w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(xml.contains(u8("<Signature ")), caso.escreve) << caso.politica << "/" << caso.assinado;
    // The checks that follow concern a signature that was written, so rows without one end here.
    if (!caso.escreve) continue;
    // The reference is built from the key, stored in the document and written to the text; it must
    // match the Id of infNFe.
    EXPECT_EQ(doc.signature.URI, u8("#NFe") + e.w.ChaveNFe);
    EXPECT_TRUE(xml.contains(u8("<Reference URI=\"#NFe") + e.w.ChaveNFe + u8("\">")));
    const qsizetype supl = xml.indexOf(u8("</infNFeSupl>"));
    const qsizetype assinatura = xml.indexOf(u8("<Signature "));
    // The schema wants the supplement before the signature, and the signature last in NFe.
    EXPECT_GT(assinatura, supl);
    EXPECT_TRUE(xml.endsWith(u8("</Signature></NFe>")));
  }
}

TEST(ExecucaoNFeW, SuplementoCDATAESemEscape) {
  const QString consulta = u8("https://www.nfce.fazenda.sp.gov.br/consulta");
  // The zeros are filler to make the addresses long enough; comP comes to 104 characters.
  const QString semP = u8("https://nfce.sefaz.gov.br/qrcode?chNFe=1&nVersao=100&tpAmb=1") + QString(60, QLatin1Char('0'));
  const QString comP = u8("https://nfce.sefaz.gov.br/qrcode?p=1|2|1|1&x") + QString(60, QLatin1Char('0'));
  struct Caso {
    int versao;
    QString qrCode;
    QString esperado;
  };
  // The address decides the form: without a p parameter it goes into CDATA, with ?p= it is written
  // just as it stands. The 3.10 row drops urlChave, and the last row shows that an empty qrCode
  // drops the whole group even though urlChave is filled.
  const Caso casos[] = {
      {400, semP, u8("<infNFeSupl><qrCode><![CDATA[") + semP + u8("]]></qrCode><urlChave>") + consulta + u8("</urlChave></infNFeSupl>")},
      {400, comP, u8("<infNFeSupl><qrCode>") + comP + u8("</qrCode><urlChave>") + consulta + u8("</urlChave></infNFeSupl>")},
      {310, comP, u8("<infNFeSupl><qrCode>") + comP + u8("</qrCode></infNFeSupl>")},
      {400, QString(), QString()},
  };
  for (const Caso& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, 65);
    doc.infNFeSupl.qrCode = caso.qrCode;
    doc.infNFeSupl.urlChave = consulta;
    Escritor e(doc);
    EXPECT_TRUE(e.w.GerarXml()) << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
    EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("infNFeSupl")), caso.esperado) << caso.versao;
  }
}

// ----------------------------------------------------------------- CSRT

TEST(ExecucaoNFeW, CSRTNuncaEscritoNemNosAlertas) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  doc.infRespTec.CNPJ = kCnpjEmitente;  // contact fields missing: alerts
  const QString csrt = u8("SEGREDO-DO-RESPONSAVEL-TECNICO");
  Escritor e(doc);
  e.w.IdCSRT = 7;
  e.w.setCSRT(csrt);
  EXPECT_FALSE(e.w.GerarXml());
  EXPECT_FALSE(e.w.Gerador.ArquivoFormatoXML.contains(csrt));
  EXPECT_FALSE(e.w.Gerador.ListaDeAlertas.join(QString()).contains(csrt));
  // The id is padded to two places, so 7 is written as 07.
  EXPECT_TRUE(e.w.Gerador.ArquivoFormatoXML.contains(u8("<idCSRT>07</idCSRT><hashCSRT>")));
  // The computed hash goes to the text only, unlike the key and the numeric code, which are stored
  // in the document.
  EXPECT_EQ(doc.infRespTec.hashCSRT, QString());
}

// ----------------------------------------------------------------- alerts and list limits

struct CasoAlerta {
  const char* nome;
  int versao;
  int modelo;
  // Changes the base document after it is filled. As a plain function pointer it takes only
  // lambdas without a capture.
  void (*preparar)(TNFe&);
  std::vector<const char*> alertas;
};

// Gives each row a new document and a new writer, so that no alert passes from one row to the
// next.
void VerificarAlertas(std::initializer_list<CasoAlerta> casos) {
  for (const CasoAlerta& caso : casos) {
    TNFe doc;
    PreencherDocumentoBase(doc, caso.versao, caso.modelo);
    caso.preparar(doc);
    Escritor e(doc);
    // The return value and the alert list must agree: true goes with an empty list, false with any
    // entry.
    EXPECT_EQ(e.w.GerarXml(), caso.alertas.empty()) << caso.nome;
    QStringList esperados;
    for (const char* a : caso.alertas) esperados << QString::fromUtf8(a);
    // The whole list is compared, so an extra alert, a missing one or another order fails. A new
    // check in the writer may therefore need changes in many rows.
    EXPECT_EQ(e.w.Gerador.ListaDeAlertas, esperados) << caso.nome;
  }
}

TEST(ExecucaoNFeW, AlertasDaIdentificacaoEDasPartes) {
  VerificarAlertas({
      {"UF inválida", 400, 55, [](TNFe& d) { d.Ide.cUF = 99; },
       {"TAG:<ide> ID:B02/cUF(Código IBGE da UF) - Conteúdo inválido."}},
      {"município do fato gerador", 400, 55, [](TNFe& d) { d.Ide.cMunFG = 3550309; },
       {"TAG:<ide> ID:B12/cMunFG(Código do Município FG) - Conteúdo inválido."}},
      {"chave referenciada inválida; CT-e inválido", 400, 55,
       [](TNFe& d) {
         // This key has its full 44 digits and so raises the content alert alone. The 123 on the
         // next line is too short as well and raises two.
         d.Ide.NFref.New().refNFe = u8("35240511222333000181550010000000771876543211");
         d.Ide.NFref.New().refCTe = u8("123");
       },
       {"TAG:<ide><NFref> ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.",
        "TAG:<ide><NFref> ID:B20i/refCTe(Chave de acesso do CT-e referenciado) - Tamanho menor que o mínimo permitido [123].",
        "TAG:<ide><NFref> ID:B20i/refCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido."}},
      {"nota modelo 2 antes de 4.00, período inválido", 310, 55,
       [](TNFe& d) {
         TRefNF& r = d.Ide.NFref.New().RefNF;
         r.cUF = 35;
         // Two digits of the year, then two of the month: 2413 asks for month 13, while the 2404
         // used further down is April 2024.
         r.AAMM = u8("2413");
         r.CNPJ = kCnpjDestinatario;
         // The same model is refused here and accepted by the next row, which differs in the
         // version and in a valid period.
         r.modelo = 2;
         r.nNF = 1;
       },
       {"TAG:<ide><NFref><refNF> ID:B16/AAMM(Ano e Mês) - Periodo inválido.",
        "TAG:<ide><NFref><refNF> ID:B18/mod(Modelo do Documento Fiscal) - Modelo de documento inválido."}},
      {"nota modelo 2 em 4.00", 400, 55,
       [](TNFe& d) {
         TRefNF& r = d.Ide.NFref.New().RefNF;
         r.cUF = 35;
         r.AAMM = u8("2404");
         r.CNPJ = kCnpjDestinatario;
         r.modelo = 2;
         r.nNF = 1;
       },
       {}},
      {"1000 documentos referenciados: todos escritos, um alerta depois", 400, 55,
       [](TNFe& d) {
         for (int i = 0; i < 1000; ++i) d.Ide.NFref.New();
         // Index 999 is the last of the 1000 entries. Its two alerts come before the list alert,
         // which shows that the list is written to its end before the limit of 999 is reported.
         d.Ide.NFref.Items(999).refNFe = u8("1");
       },
       {"TAG:<ide><NFref> ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Tamanho menor que o mínimo permitido [1].",
        "TAG:<ide><NFref> ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.",
        "TAG:<ide> ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo permitido - Máximo 999."}},
      {"nota de produtor rural: UF e período", 400, 55,
       [](TNFe& d) {
         TRefNFP& r = d.Ide.NFref.New().RefNFP;
         r.cUF = 1;
         // Too short and not a valid period either, so one value gives a length alert and a
         // content alert, in that order.
         r.AAMM = u8("24");
         r.CNPJCPF = kCpfOutro;
         r.IE = u8("ISENTO");
         r.modelo = u8("04");
         r.nNF = 1;
       },
       {"TAG:<ide><NFref><refNFP> ID:B20b/cUF(Código IBGE da UF) - Conteúdo inválido.",
        "TAG:<ide><NFref><refNFP> ID:B20c/AAMM(Ano e Mês) - Tamanho menor que o mínimo permitido [24].",
        "TAG:<ide><NFref><refNFP> ID:B20c/AAMM(Ano e Mês) - Periodo inválido."}},
      {"nota modelo 1: UF", 400, 55,
       [](TNFe& d) {
         TRefNF& r = d.Ide.NFref.New().RefNF;
         r.cUF = 77;
         r.AAMM = u8("2404");
         r.CNPJ = kCnpjDestinatario;
         r.modelo = 1;
         r.nNF = 1;
       },
       {"TAG:<ide><NFref><refNF> ID:B15/cUF(Código IBGE da UF) - Conteúdo inválido."}},
      {"endereço do destinatário: município e UF", 310, 55,
       [](TNFe& d) {
         // São Paulo is 3550308. With its last digit raised by one the check digit no longer fits,
         // and the code is refused.
         d.Dest.EnderDest.cMun = 3550309;
         // A single letter fails twice, by length and by content.
         d.Dest.EnderDest.UF = u8("S");
       },
       {"TAG:<dest><enderDest> ID:E10/cMun(Código IBGE do município) - Conteúdo inválido.",
        "TAG:<dest><enderDest> ID:E12/UF(Sigla da UF) - Tamanho menor que o mínimo permitido [S].",
        "TAG:<dest><enderDest> ID:E12/UF(Sigla da UF) - Conteúdo inválido."}},
      {"retirada: UF e país", 400, 55,
       [](TNFe& d) {
         TRetirada& l = d.Retirada;
         l.CNPJCPF = kCnpjDestinatario;
         l.xLgr = u8("RUA");
         l.nro = u8("1");
         l.xBairro = u8("B");
         // A valid city, so the two alerts come from the state and the country alone.
         l.cMun = 3550308;
         l.xMun = u8("SAO PAULO");
         l.UF = u8("XX");
         l.cPais = 9;
       },
       {"TAG:<retirada> ID:F09/UF(Sigla da UF) - Conteúdo inválido.",
        "TAG:<retirada> ID:F11/cPais(Código do País) - Conteúdo inválido."}},
      {"endereço do emitente: município e UF", 400, 55,
       [](TNFe& d) {
         d.Emit.EnderEmit.cMun = 1234567;
         d.Emit.EnderEmit.UF = u8("XX");
       },
       {"TAG:<emit><enderEmit> ID:C10/cMun(Código IBGE do município) - Conteúdo inválido.",
        "TAG:<emit><enderEmit> ID:C12/UF(Sigla da UF) - Conteúdo inválido."}},
      {"avulsa sem UF", 400, 55,
       [](TNFe& d) {
         // The rest of the group is filled, which leaves the empty state as the single cause. It
         // is reported as missing and then as invalid.
         d.Avulsa.CNPJ = kCnpjDestinatario;
         d.Avulsa.xOrgao = u8("SEFAZ");
         d.Avulsa.matr = u8("1");
         d.Avulsa.xAgente = u8("A");
         d.Avulsa.repEmi = u8("R");
       },
       {"TAG:<avulsa> ID:D07/UF(Sigla da UF) - Nenhum valor informado.",
        "TAG:<avulsa> ID:D07/UF(Sigla da UF) - Conteúdo inválido."}},
      {"país do destinatário inválido", 400, 55, [](TNFe& d) { d.Dest.EnderDest.cPais = 9; },
       {"TAG:<dest><enderDest> ID:E14/cPais(Código do País) - Conteúdo inválido."}},
      {"entrega com município inválido", 400, 55,
       [](TNFe& d) {
         TEntrega& l = d.Entrega;
         l.CNPJCPF = kCnpjDestinatario;
         l.xLgr = u8("RUA");
         l.nro = u8("1");
         l.xBairro = u8("B");
         l.cMun = 3550309;
         l.xMun = u8("SAO PAULO");
         l.UF = u8("SP");
       },
       {"TAG:<entrega> ID:G07/cMun(Código IBGE do município) - Conteúdo inválido."}},
      {"11 autorizados: todos escritos, um alerta depois", 400, 55,
       [](TNFe& d) {
         // All eleven entries carry the same CPF. Repeating it raises no alert; only the number of
         // entries does.
         for (int i = 0; i < 11; ++i) d.autXML.New().CNPJCPF = kCpfOutro;
       },
       {"TAG: ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10."}},
  });
}

TEST(ExecucaoNFeW, AlertasDosGruposDeFechamento) {
  VerificarAlertas({
      {"UF da transportadora, município da retenção, UF do veículo", 400, 55,
       [](TNFe& d) {
         d.Transp.Transporta.UF = u8("XX");
         d.Transp.retTransp.CFOP = u8("5353");
         d.Transp.retTransp.cMunFG = 1234567;
         d.Transp.veicTransp.placa = u8("ABC1234");
         d.Transp.veicTransp.UF = u8("ZZ");
       },
       {"TAG:<transp><transporta> ID:X10/UF(Sigla da UF) - Conteúdo inválido.",
        "TAG:<transp><retTransp> ID:X17/cMunFG(Código do Município FG) - Conteúdo inválido.",
        "TAG:<transp><veicTransp> ID:X20/UF(Sigla da UF) - Conteúdo inválido."}},
      {"6 reboques: o alerta da lista antes dos reboques", 400, 55,
       [](TNFe& d) {
         for (int i = 0; i < 6; ++i) d.Transp.Reboque.New().placa = u8("ABC1234");
         // Index 5 is the sixth trailer. Its alert follows the list alert, so here the limit is
         // checked before the entries are written, the reverse of the referenced documents.
         d.Transp.Reboque.Items(5).UF = u8("XX");
       },
       {"TAG:<transp> ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo permitido - Máximo 5.",
        "TAG:<transp><reboque> ID:X24/UF(Sigla da UF) - Conteúdo inválido."}},
      {"121 duplicatas: o alerta depois da última", 400, 55,
       [](TNFe& d) {
         for (int i = 0; i < 121; ++i) {
           TDupCollectionItem& dup = d.Cobr.Dup.New();
           dup.nDup = QString::number(i + 1);
           dup.dVenc = DataHora(2024, 6, 30);
           dup.vDup = c(1);
         }
         // The 121st entry loses its number, and its alert stands before the one for the limit of
         // 120.
         d.Cobr.Dup.Items(120).nDup.clear();
       },
       {"TAG:<cobr><dup> ID:Y08/nDup(Número da duplicata) - Nenhum valor informado.",
        "TAG:<cobr> ID:Y07/dup(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 120."}},
      {"101 pagamentos: o alerta depois", 400, 65,
       [](TNFe& d) {
         // The base document already has one payment, so 100 more make 101 and the last one sits
         // at index 100.
         for (int i = 0; i < 100; ++i) d.pag.New().vPag = c(0.1);
         // A state without the matching CNPJ is an incomplete pair, and the alert asks for the
         // CNPJ.
         d.pag.Items(100).UFPag = u8("SP");
       },
       {"TAG:<pag><detPag> ID:YA03c/CNPJPag(CNPJ Transacional do Pagamento) - Nenhum valor informado.",
        "TAG: ID:YA01/pag() - Número de ocorrências maior que o máximo permitido - Máximo 100."}},
      {"observações: listas antes, nome do campo longo e vazio", 400, 55,
       [](TNFe& d) {
         for (int i = 0; i < 11; ++i) {
           TobsItem& o = d.InfAdic.obsCont.New();
           o.xCampo = u8("Campo");
           o.xTexto = u8("T");
         }
         // The text has 21 characters, one more than the field takes, and sits in the entry past
         // the limit, so that entry is still checked.
         d.InfAdic.obsCont.Items(10).xCampo = u8("123456789012345678901");
         for (int i = 0; i < 11; ++i) {
           TobsItem& o = d.InfAdic.obsFisco.New();
           o.xCampo = u8("Campo");
           o.xTexto = u8("T");
         }
         // Blanks alone count as no value in this list.
         d.InfAdic.obsFisco.Items(0).xCampo = u8("   ");
       },
       {"TAG:<infAdic> ID:Z04/obsCont(Observações de interesse do Contribuite) - Número de ocorrências maior que o máximo permitido - Máximo 10.",
        "TAG:<infAdic> ID:Z05/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido.",
        "TAG:<infAdic> ID:Z07/obsFisco(Observações de interesse do Fisco) - Número de ocorrências maior que o máximo permitido - Máximo 10.",
        "TAG:<infAdic> ID:Z08/xCampo(Identificação do Campo) - Nenhum valor informado."}},
      {"101 processos: o alerta depois", 400, 55,
       [](TNFe& d) {
         // The entries are valid in themselves, so the single alert is the one for the count.
         for (int i = 0; i < 101; ++i) {
           TprocRefCollectionItem& p = d.InfAdic.procRef.New();
           p.nProc = u8("P");
           p.indProc = ipOutros;
         }
       },
       {"TAG:<infAdic> ID:Z10/procRef() - Número de ocorrências maior que o máximo permitido - Máximo 100."}},
      {"UF de exportação, antes e depois de 3.10", 310, 55,
       [](TNFe& d) {
         // From 3.10 on the export group uses these two fields. The row after this one, on 3.00,
         // fills the older pair instead.
         d.exporta.UFSaidaPais = u8("XX");
         d.exporta.xLocExporta = u8("PORTO");
       },
       {"TAG:<exporta> ID:ZA02/UFSaidaPais(Sigla da UF onde ocorrerá o embarque dos produtos) - Conteúdo inválido."}},
      {"UF de embarque antes de 3.10", 300, 55,
       [](TNFe& d) {
         d.exporta.UFembarq = u8("XX");
         d.exporta.xLocEmbarq = u8("PORTO");
       },
       {"TAG:<exporta> ID:ZA02/UFEmbarq(Sigla da UF onde ocorrerá o embarque dos produtos) - Conteúdo inválido."}},
      {"31 fornecimentos diários: sem alerta", 400, 55,
       [](TNFe& d) {
         // 31 is exactly the limit and must pass; the next row goes one above it.
         for (int i = 1; i <= 31; ++i) {
           TForDiaCollectionItem& f = d.cana.fordia.New();
           f.dia = i;
           f.qtde = c(1);
         }
       },
       {}},
      {"32 fornecimentos e 11 deduções: alertas antes das listas", 400, 55,
       [](TNFe& d) {
         // The entry for day 32 raises no alert of its own; only the number of entries is
         // reported.
         for (int i = 1; i <= 32; ++i) {
           TForDiaCollectionItem& f = d.cana.fordia.New();
           f.dia = i;
           f.qtde = c(1);
         }
         for (int i = 0; i < 11; ++i) {
           TDeducCollectionItem& x = d.cana.deduc.New();
           x.xDed = u8("D");
           x.vDed = c(1);
         }
         // The alert for this last entry comes after both limit alerts, so the two lists are
         // counted before deductions are written.
         d.cana.deduc.Items(10).xDed.clear();
       },
       {"TAG:<cana> ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - Número de ocorrências maior que o máximo permitido - Máximo 31.",
        "TAG:<cana> ID:ZC10/deduc(Grupo de Deduções – Taxas e Contribuições) - Número de ocorrências maior que o máximo permitido - Máximo 10.",
        "TAG:<cana><deduc> ID:ZC11/xDed(Descrição da Dedução) - Nenhum valor informado."}},
  });
}

// Going over a limit is reported but never shortens the output.
TEST(ExecucaoNFeW, ListasAcimaDoLimiteSaoEscritasInteiras) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  for (int i = 0; i < 1000; ++i) doc.Ide.NFref.New();
  for (int i = 0; i < 11; ++i) doc.autXML.New().CNPJCPF = kCpfOutro;
  for (int i = 0; i < 6; ++i) doc.Transp.Reboque.New().placa = u8("ABC1234");
  for (int i = 0; i < 121; ++i) doc.Cobr.Dup.New().vDup = c(1);
  // Together with the payment of the base document this makes the 101 counted below.
  for (int i = 0; i < 100; ++i) doc.pag.New().vPag = c(1);
  for (int i = 0; i < 32; ++i) doc.cana.fordia.New().dia = i + 1;
  Escritor e(doc);
  e.w.GerarXml();
  const QString& xml = e.w.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(xml.count(u8("<NFref>")), 1000);
  EXPECT_EQ(xml.count(u8("<autXML>")), 11);
  EXPECT_EQ(xml.count(u8("<reboque>")), 6);
  EXPECT_EQ(xml.count(u8("<dup>")), 121);
  EXPECT_EQ(xml.count(u8("<detPag>")), 101);
  // The tag is searched with a blank after the name because it carries an attribute.
  EXPECT_EQ(xml.count(u8("<forDia ")), 32);
  // Six lists are over their limit, one alert for each. The filter is needed because other alerts
  // arise too, such as those for duplicates without a number.
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas.filter(kMaximo).size(), 6);
}

// ----------------------------------------------------------------- city normaliser

class NormalizadorNFeW : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    // One city per line as code, state and name. What is not listed here counts as unknown, and
    // the rows below make use of that.
    Gravar(u8("3550308;SP;São Paulo\n3304557;RJ;Rio de Janeiro\n3106200;MG;Belo Horizonte\n"
              "4106902;PR;Curitiba\n5300108;DF;Brasília\n"));
  }
  // Truncates the file, so a test can call it again to replace the table from SetUp. The file name
  // is fixed, since the writer is only told the directory.
  void Gravar(const QString& texto) {
    QFile f(QDir(pasta.path()).filePath(u8("VUVeIBGE.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
  }
  // The result of GerarXml is not looked at, because rows leave fields empty or zero on purpose
  // and only the text is compared.
  QString Executar(TNFe& doc, bool normatizar) {
    Escritor e(doc);
    e.w.Opcoes.NormatizarMunicipios = normatizar;
    e.w.Opcoes.PathArquivoMunicipios = pasta.path();
    e.w.GerarXml();
    return e.w.Gerador.ArquivoFormatoXML;
  }
  QTemporaryDir pasta;
};

// Runs each row once with the normaliser off and once with it on, so the table shows what the
// switch changes and what it leaves alone.
TEST_F(NormalizadorNFeW, LigadoEDesligado) {
  struct Caso {
    const char* nome;
    void (*preparar)(TNFe&);
    const char* grupo;
    const char* desligado;
    const char* ligado;
  };
  const Caso casos[] = {
      {"emitente sem código: buscado pelo nome e UF",
       [](TNFe& d) {
         d.Emit.EnderEmit.cMun = 0;
         // Lower case and without the accent, it still finds "São Paulo" in the table. Only the
         // code is filled in; the name stays as it was given.
         d.Emit.EnderEmit.xMun = u8("sao paulo");
       },
       "enderEmit", "<cMun>0</cMun><xMun>sao paulo</xMun><UF>SP</UF>", "<cMun>3550308</cMun><xMun>sao paulo</xMun><UF>SP</UF>"},
      {"destinatário sem nome: nome e UF da tabela",
       [](TNFe& d) {
         d.Dest.EnderDest.cMun = 3304557;
         d.Dest.EnderDest.xMun.clear();
         // The code wins over the state: 3304557 belongs to Rio de Janeiro, so SP is replaced by
         // RJ along with the missing name.
         d.Dest.EnderDest.UF = u8("SP");
       },
       "enderDest", "<cMun>3304557</cMun><xMun/><UF>SP</UF>", "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF>"},
      {"código fora da tabela: nome e UF vazios",
       [](TNFe& d) {
         // This code is not in the small table. With the name missing, the lookup finds nothing
         // and even the SP that was given becomes empty.
         d.Dest.EnderDest.cMun = 4314902;
         d.Dest.EnderDest.xMun.clear();
       },
       "enderDest", "<cMun>4314902</cMun><xMun/><UF>SP</UF>", "<cMun>4314902</cMun><xMun/><UF/>"},
      {"exterior fica como está",
       [](TNFe& d) {
         // A foreign country gives the fixed code 9999999, EXTERIOR and EX with the switch on or
         // off, so no lookup may touch it.
         d.Dest.EnderDest.cPais = 1600;
         d.Dest.EnderDest.cMun = 0;
         d.Dest.EnderDest.xMun.clear();
       },
       "enderDest", "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>", "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"},
      {"retirada normalizada",
       [](TNFe& d) {
         d.Retirada.CNPJCPF = kCnpjDestinatario;
         d.Retirada.xLgr = u8("RUA");
         d.Retirada.nro = u8("1");
         d.Retirada.xBairro = u8("B");
         // No code is set and it is written as 0 until the name and state find 4106902.
         d.Retirada.xMun = u8("Curitiba");
         d.Retirada.UF = u8("PR");
       },
       "retirada", "<cMun>0</cMun><xMun>Curitiba</xMun><UF>PR</UF>", "<cMun>4106902</cMun><xMun>Curitiba</xMun><UF>PR</UF>"},
      {"entrega nunca normalizada",
       [](TNFe& d) {
         // The same address as in the row before. Here the code stays 0 with the switch on as
         // well.
         d.Entrega.CNPJCPF = kCnpjDestinatario;
         d.Entrega.xLgr = u8("RUA");
         d.Entrega.nro = u8("1");
         d.Entrega.xBairro = u8("B");
         d.Entrega.xMun = u8("Curitiba");
         d.Entrega.UF = u8("PR");
       },
       "entrega", "<cMun>0</cMun><xMun>Curitiba</xMun><UF>PR</UF>", "<cMun>0</cMun><xMun>Curitiba</xMun><UF>PR</UF>"},
  };
  for (const Caso& caso : casos) {
    for (const bool ligado : {false, true}) {
      // A new document for each pass, because a run writes values back into the one it is given.
      TNFe doc;
      PreencherDocumentoBase(doc, 400, 55);
      caso.preparar(doc);
      const QString grupo = Grupo(Executar(doc, ligado), QString::fromLatin1(caso.grupo));
      const QString esperado = QString::fromUtf8(ligado ? caso.ligado : caso.desligado);
      EXPECT_TRUE(grupo.contains(esperado)) << caso.nome << (ligado ? " (ligado)\n" : " (desligado)\n")
                                             << grupo.toStdString();
    }
  }
}

TEST_F(NormalizadorNFeW, TabelaQuebradaInterrompeEAProximaExecucaoComecaLimpa) {
  // The second line has no separators and cannot be split into code, state and name.
  Gravar(u8("3550308;SP;São Paulo\nlinha quebrada\n"));
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // Without a name the normaliser has to turn to the table, which is what makes it read the broken
  // file.
  doc.Emit.EnderEmit.xMun.clear();
  Escritor e(doc);
  e.w.Opcoes.NormatizarMunicipios = true;
  e.w.Opcoes.PathArquivoMunicipios = pasta.path();
  // The exception leaves the run in the middle, with text and levels half built. The next run has
  // to start from nothing.
  EXPECT_THROW(e.w.GerarXml(), dfe::EVUVeDFeException);
  // The same writer, the table aside: the text a fresh writer gives.
  e.w.Opcoes.NormatizarMunicipios = false;
  e.w.GerarXml();
  // Filled in the same way as the first document, so that the two texts can differ only through
  // something left in the writer.
  TNFe outro;
  PreencherDocumentoBase(outro, 400, 55);
  outro.Emit.EnderEmit.xMun.clear();
  Escritor novo(outro);
  novo.w.GerarXml();
  EXPECT_EQ(e.w.Gerador.ArquivoFormatoXML, novo.w.Gerador.ArquivoFormatoXML);
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas, novo.w.Gerador.ListaDeAlertas);
}

// ----------------------------------------------------------------- faults mended

TEST(CorrecoesNFeW, NomeDoCampoDaObservacaoEscapadoNoAtributo) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  TobsItem& oc = doc.InfAdic.obsCont.New();
  // Quotes, ampersand and angle brackets inside an attribute value. The outer blanks are kept in
  // this list, while obsFisco below has them trimmed.
  oc.xCampo = u8(" a\"b&c<d ");
  oc.xTexto = u8("1");
  TobsItem& of = doc.InfAdic.obsFisco.New();
  of.xCampo = u8(" x'y>z ");
  of.xTexto = u8("2");
  Escritor e(doc);
  e.w.GerarXml();
  EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("infAdic")),
            u8("<infAdic><obsCont xCampo=\" a&quot;b&amp;c&lt;d \"><xTexto>1</xTexto></obsCont>"
               "<obsFisco xCampo=\"x&#39;y&gt;z\"><xTexto>2</xTexto></obsFisco></infAdic>"));
  const QByteArray bytes = ComItem(e.w.Gerador.ArquivoFormatoXML, 400).toUtf8();
  // A real parser has the last word on whether the attributes are well formed. XML_PARSE_NONET
  // keeps it from fetching anything.
  xmlDocPtr lido = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "nfe.xml", "UTF-8", XML_PARSE_NONET);
  EXPECT_NE(lido, nullptr);
  // The parsed tree belongs to the caller. xmlFreeDoc accepts a null pointer, so it may follow a
  // failed expectation.
  xmlFreeDoc(lido);
}

TEST(CorrecoesNFeW, PagamentoVazioEm400GeraAlerta) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // The base document comes with one payment, which has to go to leave the list empty.
  doc.pag.Clear();
  Escritor e(doc);
  EXPECT_FALSE(e.w.GerarXml());
  // The group is written even when empty, so the gap is visible in the text as well as in the
  // alert.
  EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("pag")), u8("<pag></pag>"));
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas, QStringList{u8("TAG:<pag> ID:YA01a/detPag() - Nenhum valor informado.")});
  // Before 4.00 no payment writes nothing, and that is no fault.
  TNFe antigo;
  PreencherDocumentoBase(antigo, 310, 65);
  antigo.pag.Clear();
  Escritor e310(antigo);
  EXPECT_TRUE(e310.w.GerarXml());
  EXPECT_EQ(Grupo(e310.w.Gerador.ArquivoFormatoXML, u8("pag")), QString());
}

TEST(CorrecoesNFeW, PaisNaoInformadoEBrasil) {
  TNFe doc;
  PreencherDocumentoBase(doc, 400, 55);
  // Zero and an empty name mean that no country was given. That is read as Brazil: no alert is
  // raised and the two country tags are left out, whereas a wrong code such as 9 is reported.
  doc.Dest.EnderDest.cPais = 0;
  doc.Dest.EnderDest.xPais.clear();
  doc.Emit.EnderEmit.cPais = 0;
  doc.Retirada.CNPJCPF = kCnpjDestinatario;
  doc.Retirada.xLgr = u8("RUA");
  doc.Retirada.nro = u8("1");
  doc.Retirada.xBairro = u8("B");
  // cPais is not set for this address at all, and the group has to end right after the state.
  doc.Retirada.cMun = 3304557;
  doc.Retirada.xMun = u8("RIO DE JANEIRO");
  doc.Retirada.UF = u8("RJ");
  Escritor e(doc);
  EXPECT_TRUE(e.w.GerarXml()) << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
  EXPECT_EQ(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("dest")),
            u8("<dest><CNPJ>11444777000161</CNPJ><xNome>CLIENTE EXEMPLO LTDA</xNome><enderDest><xLgr>AVENIDA BRASIL</xLgr>"
               "<nro>2000</nro><xBairro>JARDIM AMERICA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
               "<CEP>01402000</CEP></enderDest><indIEDest>9</indIEDest></dest>"));
  EXPECT_TRUE(Grupo(e.w.Gerador.ArquivoFormatoXML, u8("retirada"))
                  .contains(u8("<cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF></retirada>")));
}

TEST(ExecucaoNFeW, IndicadorIEAntesDe310GravadoComoContribuinte) {
  // One version on each side of the threshold, with the same starting value.
  for (const int versao : {300, 310}) {
    TNFe doc;
    PreencherDocumentoBase(doc, versao, 55);
    doc.Dest.indIEDest = dfe::inNaoContribuinte;
    Escritor e(doc);
    e.w.GerarXml();
    // The tag indIEDest exists from 3.10 on. Below that the run overwrites the field in the
    // document, so a caller finds inContribuinte there afterwards and not the value it had set.
    EXPECT_EQ(doc.Dest.indIEDest, versao < 310 ? dfe::inContribuinte : dfe::inNaoContribuinte) << versao;
  }
}

}  // namespace
