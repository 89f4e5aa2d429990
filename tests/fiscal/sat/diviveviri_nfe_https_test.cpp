// NFC-e services through the real middleware exchange, end to end: the
// component writes its request into the test middleware's folders, and the
// test middleware carries each SOAP envelope (the "dados" parameter) to the
// SEFAZ stand-in over HTTPS, the way Ceará's middleware reaches the
// authority, answering with the SOAP answer in Base64 as the seventh piece.
// An NF-e with the same middleware linked still goes over HTTPS itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include "../nfe/apoio_nfe_https.h"
#include "../nfe/apoio_nfe_servicos.h"
#include "SefazTeste.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/WebServicesNFe.h"
#include "fiscal/sat/VUVeDiviveviri.h"
#include "platform/text/Cp1252.h"
#include "support/MiddlewareDiviveviriTeste.h"

namespace {

using namespace vvnNFe;
using kvtest::SefazTeste;

// Literals are decoded as UTF-8, so accented text in the source reaches the component as the right
// characters.
QString u(const char* s) { return QString::fromUtf8(s); }

// Serves as the reason for both the cancellation and the voiding. The NF-e schema wants 15 to 255
// characters for it, and this text has 36.
const QString kJust = u("Venda desfeita pelo cliente no caixa");

// The addresses of the stand-in for both models in SP, homologation.
const char* kTabela =
    "[NFCe_SP_H]\n"
    "RecepcaoEvento_1.00=https://sefaz.teste/sp-nfce/NFeRecepcaoEvento4\n"
    "NfeStatusServico_4.00=https://sefaz.teste/sp-nfce/NFeStatusServico4\n"
    "NfeAutorizacao_4.00=https://sefaz.teste/sp-nfce/NFeAutorizacao4\n"
    "NfeRetAutorizacao_4.00=https://sefaz.teste/sp-nfce/NFeRetAutorizacao4\n"
    "NfeConsultaProtocolo_4.00=https://sefaz.teste/sp-nfce/NFeConsultaProtocolo4\n"
    "NfeInutilizacao_4.00=https://sefaz.teste/sp-nfce/NFeInutilizacao4\n"
    "NfeConsultaCadastro_4.00=https://sefaz.teste/sp-nfce/CadConsultaCadastro4\n"
    "URL-QRCode_2.00=https://qrcode-h.sp.sefaz.teste/qrcode\n"
    "URL-ConsultaNFCe_2.00=https://consulta-h.sp.sefaz.teste/consulta\n"
    "\n"
    "[NFe_SP_H]\n"
    "NfeStatusServico_4.00=https://sefaz.teste/sp/NFeStatusServico4\n";

// The middleware method of each service and the stand-in's path it reaches.
const QMap<QString, QString> kCaminhos{
    {u("HNfeStatusServico2Soap12"), u("/sp-nfce/NFeStatusServico4")},
    {u("HNfeAutorizacaoLote12"), u("/sp-nfce/NFeAutorizacao4")},
    {u("HNfeConsulta2Soap12"), u("/sp-nfce/NFeConsultaProtocolo4")},
    {u("HRecepcaoEvento"), u("/sp-nfce/NFeRecepcaoEvento4")},
    {u("HNfeInutilizacao2Soap12"), u("/sp-nfce/NFeInutilizacao4")},
    {u("HCadConsultaCadastro2Soap12"), u("/sp-nfce/CadConsultaCadastro4")},
};

// Holds two components: nfe is the one under test, linked to the exchange, while ponte plays the
// middleware's own HTTPS client. A call runs from nfe through mfe and the folders to mw, whose
// handler posts with ponte to sefaz and hands the answer back the same way.
class DiviveviriNFeHttps : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, but TearDown still runs, so
    // TearDown has to cope with pointers that were never filled.
    ASSERT_TRUE(pasta.isValid());
    for (const char* p : {"in", "out"}) QDir(pasta.path()).mkpath(QLatin1String(p));
    // The status service is registered on the NF-e path as well as the NFC-e one, so a test can
    // tell from the recorded path which table section was used.
    sefaz.status("/sp/NFeStatusServico4");
    sefaz.status("/sp-nfce/NFeStatusServico4");
    // Authorisation, its return and the protocol query are registered together. The cancellation
    // test needs the last of these, because cancelling queries the protocol before it sends the
    // event.
    sefaz.autorizacao("/sp-nfce/NFeAutorizacao4", "/sp-nfce/NFeRetAutorizacao4", "/sp-nfce/NFeConsultaProtocolo4");
    sefaz.evento("/sp-nfce/NFeRecepcaoEvento4");
    // The code given here is the one the voiding test expects back in cStat.
    sefaz.inutilizacao("/sp-nfce/NFeInutilizacao4", 102);
    sefaz.cadastro("/sp-nfce/CadConsultaCadastro4", {{{"CNPJ", "11222333000181"},
                                                      {"IE", "110042490114"},
                                                      {"xNome", "PADARIA DO CENTRO LTDA"},
                                                      {"CNAE", "1091102"},
                                                      {"dIniAtiv", "2010-03-15"},
                                                      {"ender.xLgr", "RUA DAS FLORES"},
                                                      {"ender.nro", "100"},
                                                      {"ender.xBairro", "CENTRO"},
                                                      {"ender.cMun", "3550308"},
                                                      {"ender.xMun", "SAO PAULO"},
                                                      {"ender.CEP", "1001000"}}});
    // The helper that builds the table takes a path, so the template has to be on disk first.
    // Closing the file flushes it before the helper reads it.
    const QString modelo = pasta.filePath(u("modelo.ini"));
    QFile f(modelo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kTabela);
    f.close();
    tabela = kvtest::GravarTabelaServicosTeste(modelo, pasta.filePath(u("servicos.ini")), sefaz.endereco());
    ASSERT_FALSE(tabela.isEmpty());

    // Both sides must be given the same two folders. If they differed, requests would land where
    // mw does not look and the calls would end without an answer.
    mw = std::make_unique<kvtest::MiddlewareDiviveviriTeste>(pasta.filePath(u("in")), pasta.filePath(u("out")));
    // From here on mw works inside the component's wait, on a clock that starts at this moment.
    // The voiding test passes 2026 as its year, in step with this date.
    mw->InstalarNaEspera(QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)));
    mfe.setPastaInput(pasta.filePath(u("in")));
    mfe.setPastaOutput(pasta.filePath(u("out")));
    // The middleware's side: the envelope to the authority, its answer back.
    ponte = kvtest::ComponenteHttps(true, tabela, pasta);
    // Plays the middleware's part for one request. For example, HNfeConsulta2Soap12 maps to
    // /sp-nfce/NFeConsultaProtocolo4; "dados" is decoded from Base64, read as Windows-1252, turned
    // into UTF-8 and posted there. The handler uses ponte and sefaz through this, so both must
    // exist whenever a request is made.
    mw->retorno = [this](const kvtest::RequisicaoDiviveviri& r) {
      const QString caminho = kCaminhos.value(r.metodo);
      // A method absent from the map yields an empty path and an answer of three pieces, with no
      // seventh for the service to read. A new service needs an entry in the map as well as a path
      // on sefaz.
      if (caminho.isEmpty()) return QString::number(r.identificador) + u("|ER|Metodo desconhecido");
      const QByteArray envelope =
          txt::FromCp1252(QByteArray::fromBase64(r.Parametro(u("dados")).toLatin1())).toUtf8();
      // Envelopes are kept in the order they were sent, which lets a test take last() as the most
      // recent call.
      envelopes << QString::fromUtf8(envelope);
      // Posts through ponte, which has no middleware linked. With a link it would write a request
      // into the folders again instead of reaching sefaz.
      const QByteArray resposta =
          ponte->SSL().Enviar(envelope, sefaz.endereco() + caminho, QString(), u("application/soap+xml; charset=utf-8"));
      // Six pieces come before the Base64 text, as in "4242|AP|Arquivo processado|0|0|0|PD94...",
      // which puts it at index 6. The Base64 alphabet has no "|", so the answer cannot split into
      // further pieces.
      return QString::number(r.identificador) + u("|AP|Arquivo processado|0|0|0|") +
             QString::fromLatin1(resposta.toBase64());
    };
    componente(true);
  }
  // nfe goes first because it holds the address of mfe and is the one that starts requests. Once
  // it is gone nothing calls the handler, so ponte and mw can follow.
  void TearDown() override {
    nfe.reset();
    ponte.reset();
    mw.reset();
  }

  // Builds a fresh component for the wanted model and links it. SetUp calls it with true, and the
  // NF-e test calls it again with false to replace that component.
  void componente(bool modeloNFCe) {
    // On the first call there is no component yet. On a later one the link is cleared before the
    // assignment below destroys the old component.
    if (nfe) nfe->setDiviveviri(nullptr);
    nfe = kvtest::ComponenteHttps(modeloNFCe, tabela, pasta);
    // The link belongs to the component and not to the table, so it is set again on each new one.
    // It is a plain address, and mfe stays owned by the fixture.
    nfe->setDiviveviri(&mfe);
  }

  // The middleware's requests of one method.
  QList<kvtest::RequisicaoDiviveviri> pedidos(const char* metodo) const {
    QList<kvtest::RequisicaoDiviveviri> r;
    // The match is exact and case-sensitive, and the requests keep the order in which mw received
    // them.
    for (const auto& p : mw->Requisicoes())
      if (p.metodo == QLatin1String(metodo)) r << p;
    return r;
  }

  // Declared first and therefore destroyed last, so the folder is removed after the objects that
  // work in it.
  QTemporaryDir pasta;
  SefazTeste sefaz;
  QString tabela;
  std::unique_ptr<kvtest::MiddlewareDiviveviriTeste> mw;
  // Declared before nfe, so it outlives the component that points to it.
  vvnSAT::TVUVeDiviveviri mfe;
  std::unique_ptr<TVUVeNFe> ponte;
  std::unique_ptr<TVUVeNFe> nfe;
  QStringList envelopes;
};

TEST_F(DiviveviriNFeHttps, TheStatusOfTheNFCeServiceComesBackThroughTheFolders) {
  TNFeStatusServico& status = nfe->WebServices().StatusServico();
  ASSERT_TRUE(status.Executar()) << status.Msg().toStdString();
  EXPECT_EQ(status.cStat(), 107);
  const auto rs = pedidos("HNfeStatusServico2Soap12");
  ASSERT_EQ(rs.size(), 1);
  EXPECT_EQ(rs[0].componente, u("NFCE"));
  // The session number comes first, ahead of the service's own parameters. A status query concerns
  // no document, so the number, date and value sent with an authorisation are absent.
  EXPECT_EQ(rs[0].NomesParametros(), (QStringList{u("numeroSessao"), u("versaoDados"), u("cUF"), u("dados")}));
  EXPECT_EQ(rs[0].Parametro(u("cUF")), u("35"));
  // A single request at the authority shows that the component did not also post the query itself
  // beside the one forwarded by the handler.
  ASSERT_EQ(sefaz.pedidos().size(), 1u);
  EXPECT_EQ(sefaz.pedidos()[0].caminho, QByteArray("/sp-nfce/NFeStatusServico4"));
}

TEST_F(DiviveviriNFeHttps, AnNFCeIsAuthorisedThroughTheMiddlewareIntoItsNfeProc) {
  NotaFiscal& n = kvtest::NovaNotaHttps(*nfe, true, 801);
  ASSERT_TRUE(nfe->Enviar(u("1"), false, true)) << n.Msg().toStdString();

  const auto rs = pedidos("HNfeAutorizacaoLote12");
  ASSERT_EQ(rs.size(), 1);
  const kvtest::RequisicaoDiviveviri& r = rs[0];
  EXPECT_TRUE(r.completa);
  EXPECT_EQ(r.componente, u("NFCE"));
  // The session number travels twice, in the frame's identifier and as a parameter, and the two
  // must agree.
  EXPECT_EQ(r.Parametro(u("numeroSessao")).toInt(), r.identificador);
  EXPECT_EQ(r.Parametro(u("versaoDados")), u("4.00"));
  // NumID is also the key under which sefaz is asked for the protocol further down.
  EXPECT_EQ(r.Parametro(u("NumeroNFCe")), n.NumID());
  // The test NFC-e: issued 31/05/2024 14:05:09, R$ 10,00.
  EXPECT_EQ(r.Parametro(u("DataHoraNFCeGerado")), u("20240531140509"));
  // The amount is written with a point and two decimals, whatever the local notation, so R$ 10,00
  // becomes 10.00.
  EXPECT_EQ(r.Parametro(u("ValorNFCe")), u("10.00"));
  // "dados" is the whole SOAP envelope in Base64, the signed NFC-e inside.
  ASSERT_EQ(envelopes.size(), 1);
  // The check leaves the namespace prefix open and looks just for the element name after the
  // colon.
  EXPECT_TRUE(envelopes[0].contains(u(":Envelope"))) << envelopes[0].left(200).toStdString();
  EXPECT_TRUE(envelopes[0].contains(u("<enviNFe ")));
  EXPECT_TRUE(envelopes[0].contains(u("<Signature")));
  // Nothing reached the authority but through the middleware.
  ASSERT_EQ(sefaz.pedidos().size(), 1u);

  EXPECT_EQ(n.cStat(), 100);
  EXPECT_TRUE(n.Confirmada());
  // Needed beside the next comparison, which would also hold if both protocol numbers were empty.
  EXPECT_FALSE(n.NFe().procNFe.nProt.isEmpty());
  // The first section takes what follows the opening tag and the second cuts it at the closing
  // one: "a<nProt>123</nProt>b" gives "123</nProt>b" and then "123".
  EXPECT_EQ(n.NFe().procNFe.nProt, QString::fromUtf8(sefaz.protocolo(n.NumID())).section(u("<nProt>"), 1).section(u("</nProt>"), 0, 0));
  const QString proc = n.XMLOriginal();
  EXPECT_TRUE(proc.contains(u("<nfeProc "))) << proc.left(200).toStdString();
  // An empty list means that the stored document satisfies the schema of the note together with
  // its protocol.
  EXPECT_EQ(kvtest::ErrosEsquema(proc, u("procNFe_v4.00.xsd")), QStringList());
}

TEST_F(DiviveviriNFeHttps, ACancellationEventGoesThroughTheMiddlewareWithTheDocumentsFigures) {
  NotaFiscal& n = kvtest::NovaNotaHttps(*nfe, true, 802);
  ASSERT_TRUE(nfe->Enviar(u("1"), false, true)) << n.Msg().toStdString();
  // The event refers to an authorised note, so the rest of the test has no meaning unless this
  // holds.
  ASSERT_EQ(n.cStat(), 100);
  ASSERT_TRUE(nfe->Cancelamento(kJust, 78));

  const auto rs = pedidos("HRecepcaoEvento");
  ASSERT_EQ(rs.size(), 1);
  EXPECT_EQ(rs[0].Parametro(u("NumeroNFCe")), n.NumID());
  EXPECT_EQ(rs[0].Parametro(u("versaoDados")), u("4.00"));
  EXPECT_EQ(rs[0].Parametro(u("ValorNFCe")), u("10.00"));
  // Authorisation alone makes one request, as the test above shows, so this query belongs to the
  // cancellation. The last envelope is the event, hence the order is authorisation, query, event.
  EXPECT_EQ(pedidos("HNfeConsulta2Soap12").size(), 1);
  EXPECT_TRUE(envelopes.last().contains(u("<envEvento ")));

  // Fatal on purpose, because Items(0) is read right after it.
  ASSERT_EQ(nfe->EventoNFe().Evento().Count(), 1);
  const TInfEventoCollectionItem& item = nfe->EventoNFe().Evento().Items(0);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_FALSE(item.RetInfEvento.nProt.isEmpty());
  // Every exchange went through the middleware.
  EXPECT_EQ(sefaz.pedidos().size(), static_cast<size_t>(mw->Requisicoes().size()));
}

TEST_F(DiviveviriNFeHttps, VoidingAndTheRegistryQueryGoThroughTheMiddleware) {
  // The CNPJ is given with its punctuation here and as bare digits in the registry query below.
  ASSERT_TRUE(nfe->Inutilizar(u("11.222.333/0001-81"), kJust, 2026, 1, 30, 31));
  TNFeInutilizacao& inu = nfe->WebServices().Inutilizacao();
  EXPECT_EQ(inu.cStat(), 102);
  EXPECT_FALSE(inu.Protocolo().isEmpty());
  const auto vs = pedidos("HNfeInutilizacao2Soap12");
  ASSERT_EQ(vs.size(), 1);
  EXPECT_EQ(vs[0].componente, u("NFCE"));
  EXPECT_EQ(vs[0].Parametro(u("versaoDados")), u("4.00"));
  EXPECT_TRUE(envelopes.last().contains(u("<inutNFe ")));

  TNFeConsultaCadastro& cad = nfe->WebServices().ConsultaCadastro();
  cad.setCNPJ(u("11222333000181"));
  ASSERT_TRUE(cad.Executar()) << cad.Msg().toStdString();
  EXPECT_EQ(cad.cStat(), 111);
  const auto cs = pedidos("HCadConsultaCadastro2Soap12");
  ASSERT_EQ(cs.size(), 1);
  // Like the status query, the registry query concerns no document and carries the same four
  // parameters.
  EXPECT_EQ(cs[0].NomesParametros(), (QStringList{u("numeroSessao"), u("versaoDados"), u("cUF"), u("dados")}));
  EXPECT_TRUE(envelopes.last().contains(u("<ConsCad ")));
  EXPECT_EQ(sefaz.pedidos().size(), 2u);
}

TEST_F(DiviveviriNFeHttps, AnNFeWithTheMiddlewareLinkedStillGoesOverHttps) {
  // Replaces the NFC-e component from SetUp. componente() links the middleware again, so the model
  // is what differs from the other tests.
  componente(false);
  TNFeStatusServico& status = nfe->WebServices().StatusServico();
  ASSERT_TRUE(status.Executar()) << status.Msg().toStdString();
  EXPECT_EQ(status.cStat(), 107);
  // The folders were not used at all, although mfe is linked and mw is ready to answer.
  EXPECT_TRUE(mw->Requisicoes().isEmpty());
  ASSERT_EQ(sefaz.pedidos().size(), 1u);
  // The path comes from the [NFe_SP_H] section of the table, not from the NFC-e one.
  EXPECT_EQ(sefaz.pedidos()[0].caminho, QByteArray("/sp/NFeStatusServico4"));
  EXPECT_EQ(SefazTeste::acao(sefaz.pedidos()[0]),
            QByteArray("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"));
  // And the link is still there afterwards.
  EXPECT_EQ(nfe->Diviveviri(), &mfe);
}

}  // namespace
