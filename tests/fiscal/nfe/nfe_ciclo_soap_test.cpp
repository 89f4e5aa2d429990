// The SOAP cycle and the status service with the network replaced: the
// envelopes each layout sends, the answers read, the transport chain
// (OnTransmit, the middleware, the retry), refusals and the saved files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "SefazTeste.h"
#include "fiscal/dfe/Gerador.h"
#include "apoio_nfe_servicos.h"
#include "fiscal/dfe/DFeWebService.h"
#include "fiscal/nfe/ConsStatServ.h"
#include "fiscal/nfe/NFeWebServices.h"

using namespace vvnNFe;
using kvtest::mensagem;

namespace {

// Every envelope check here compares whole strings, so this must match what the service writes
// down to the last space. It opens the expected text of unsigned envelopes; one that carries a
// Signature is expected to start straight at the Envelope tag.
const QString kDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// Order and single spaces count, since this is pasted after "<soap12:Envelope " and compared as
// text. An equivalent set of namespaces in another order would fail the tests.
const QString kAtributos = QStringLiteral(
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
// First two lines of a refusal raised by the status service. The tests append "\r\n" and the
// particular reason, so a change of this text breaks all of them at once. Refusals of
// ServicoGravador come without it.
const QString kErroStatus =
    QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");

// `campos` replaces or adds fields of the status document; with none given, the tests count on an
// answer with cStat 107, cUF 35 and a receipt at 10:00:00 on 2026-12-19. The document arrives as
// UTF-8 bytes and is decoded before it is wrapped, or the accents of xMotivo would be lost.
QString respostaSoap(const QMap<QString, QString>& campos = {}) {
  return QStringLiteral(
             "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
             "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">") +
         QString::fromUtf8(kvtest::SefazTeste::documentoStatus(campos)) +
         QStringLiteral("</nfeResultMsg></soap:Body></soap:Envelope>");
}

// Filled by position from the arguments of OnTransmit. All four members are QString, so a change
// of their order would compile and silently swap the values.
struct Envio {
  QString dados, url, acao, mime;
};

// The base fixture supplies `nfe`, which lives for a whole test. Handlers, settings and recorded
// sends therefore carry over from one Executar to the next until the test changes them.
class CicloSoap : public kvtest::NFeServicosFixture {
 protected:
  // Answers every send with `resposta` and records it.
  void responderCom(const QString& resposta) {
    // The answer is captured by value because callers pass temporaries that are gone before the
    // send happens. Calling this again replaces the handler but keeps what `envios` already holds.
    // The last argument, the internal error code, stays untouched, so the send counts as a
    // success.
    nfe->OnTransmit = [this, resposta](const QString& Dados, const QString& URL, const QString& SoapAction,
                                       const QString& MimeType, QString& Resposta, int& http, int&) {
      envios.push_back({Dados, URL, SoapAction, MimeType});
      Resposta = resposta;
      http = 200;
    };
  }
  std::vector<Envio> envios;
};

// ------------------------------------------------------------------ envelopes

TEST_F(CicloSoap, EachLayoutSendsItsOwnEnvelopeByteForByte) {
  // Rows differ in more than the version. For SP 3.10 the action equals the service namespace,
  // while BA 3.10 uses a service without the "2" and appends the method name. The two 4.00 rows
  // differ in one letter of the action, "nfeStatusServicoNF" against "NFeStatusServicoNF", and the
  // comparison is case sensitive.
  const struct {
    const char* nome;
    const char* uf;
    TvvnVersaoDF versao;
    const char* url;
    const char* servico;
    const char* acao;
    const char* cabecalho;
  } casos[] = {
      {"4.00", "SP", ve400, "https://sefaz.teste/sp/NFeStatusServico4",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF", ""},
      {"3.10", "SP", ve310, "https://sefaz.teste/sp/NfeStatusServico2",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2", "<cUF>35</cUF><versaoDados>3.10</versaoDados>"},
      {"BA 3.10", "BA", ve310, "https://sefaz.teste/ba/NfeStatusServico",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico/NfeStatusServicoNF",
       "<cUF>29</cUF><versaoDados>3.10</versaoDados>"},
      {"BA 4.00", "BA", ve400, "https://sefaz.teste/ba/NFeStatusServico4",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/NFeStatusServicoNF", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    // Sends pile up over the rows, so without this the size check below would fail from the second
    // row on.
    envios.clear();
    // State and version are both set in every row, before the service is built, because `nfe`
    // still holds the values of the previous row.
    nfe->Configuracoes().WebServices().setUF(QString::fromLatin1(k.uf));
    nfe->Configuracoes().Geral().setVersaoDF(k.versao);
    responderCom(respostaSoap());
    TNFeStatusServico status(*nfe);
    EXPECT_TRUE(status.Executar());
    ASSERT_EQ(envios.size(), 1u);
    const QString versao = k.versao == ve400 ? QStringLiteral("4.00") : QStringLiteral("3.10");
    const QString uf = QString::number(nfe->Configuracoes().WebServices().UFCodigo());
    // The request has no blanks or line breaks between tags. For SP with 4.00 it reads tpAmb 2,
    // cUF 35, xServ STATUS under versao 4.00; the same text is later expected both inside the Body
    // and from DadosMsg().
    const QString dados = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") +
                          versao + QStringLiteral("\"><tpAmb>2</tpAmb><cUF>") + uf +
                          QStringLiteral("</cUF><xServ>STATUS</xServ></consStatServ>");
    const QString servico = QString::fromLatin1(k.servico);
    QString esperado = kDecl + QStringLiteral("<soap12:Envelope ") + kAtributos + QLatin1Char('>');
    // Looks at the first character: a row with header text expects a Header before the Body, a row
    // without it expects the Body right after the opening tag, not an empty Header.
    if (*k.cabecalho)
      esperado += QStringLiteral("<soap12:Header><nfeCabecMsg xmlns=\"") + servico + QStringLiteral("\">") +
                  QString::fromLatin1(k.cabecalho) + QStringLiteral("</nfeCabecMsg></soap12:Header>");
    esperado += QStringLiteral("<soap12:Body><nfeDadosMsg xmlns=\"") + servico + QStringLiteral("\">") + dados +
                QStringLiteral("</nfeDadosMsg></soap12:Body></soap12:Envelope>");
    EXPECT_EQ(envios[0].dados, esperado);
    EXPECT_EQ(envios[0].url, QString::fromLatin1(k.url));
    EXPECT_EQ(envios[0].acao, QString::fromLatin1(k.acao));
    EXPECT_EQ(status.DadosMsg(), dados);
    EXPECT_EQ(status.VersaoServico(), versao);
    // The header is only left out for the cycle.
    EXPECT_EQ(status.HeaderElement(), QStringLiteral("nfeCabecMsg"));
  }
}

TEST_F(CicloSoap, TheRequestIsValidAgainstTheOfficialSchema) {
  responderCom(respostaSoap());
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar());
  // The same schema file is used twice, by the component's own validator and then by xmllint, so a
  // validator that accepts too much is caught by the second opinion.
  const QString schema = nfe->GerarNomeArqSchema(LayNfeStatusServico, 4.0);
  QString erro;
  EXPECT_TRUE(nfe->SSL().Validar(status.DadosMsg(), schema, erro)) << erro.toStdString();

  // The folder and its files vanish when this object leaves scope, so it has to outlive both
  // xmllint runs.
  QTemporaryDir d;
  const QString arquivo = d.filePath(QStringLiteral("ped-sta.xml"));
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(status.DadosMsg().toUtf8());
  // Closing flushes the buffer. xmllint is another process and could otherwise read an empty or
  // cut file.
  f.close();
  QProcess xmllint;
  // xmllint reports schema errors on its error channel; merging the two lets readAll() put them
  // into the failure message.
  xmllint.setProcessChannelMode(QProcess::MergedChannels);
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, arquivo});
  // False after 30 seconds or when the program cannot be started, so a machine without xmllint
  // fails here instead of on a meaningless exit code.
  ASSERT_TRUE(xmllint.waitForFinished(30000));
  EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAll().toStdString();

  // The stand-in's answer template is valid against its schema too.
  const QString ret = d.filePath(QStringLiteral("sta.xml"));
  QFile r(ret);
  ASSERT_TRUE(r.open(QIODevice::WriteOnly));
  // Both extra fields are filled in so that their place and format in the answer are checked
  // against the schema as well.
  r.write(kvtest::SefazTeste::documentoStatus({{"dhRetorno", "2026-12-19T11:00:00-03:00"}, {"xObs", "obs"}}));
  r.close();
  QProcess outro;
  outro.setProcessChannelMode(QProcess::MergedChannels);
  outro.start(QStringLiteral("xmllint"),
              {QStringLiteral("--noout"), QStringLiteral("--schema"),
               kvtest::pastaSchemasNFe() + QStringLiteral("/retConsStatServ_v4.00.xsd"), ret});
  ASSERT_TRUE(outro.waitForFinished(30000));
  EXPECT_EQ(outro.exitCode(), 0) << outro.readAll().toStdString();
}

TEST(ConsStatServ, WritesTheRequestWithOrWithoutTheStateAndWithASuffix) {
  // The arguments are the version, the namespace attribute, a suffix for the root name and whether
  // cUF is written. The first object writes cUF 43; the second passes false and gets no cUF
  // element, and its suffix turns the root into consStatServNFe in both the opening and the
  // closing tag.
  TConsStatServ com(QStringLiteral("4.00"), QStringLiteral("xmlns=\"urn:x\""), QString(), true);
  com.tpAmb = dfe::taProducao;
  com.cUF = 43;
  EXPECT_EQ(com.GerarXML(), QStringLiteral("<consStatServ xmlns=\"urn:x\" versao=\"4.00\"><tpAmb>1</tpAmb><cUF>43</cUF>"
                                           "<xServ>STATUS</xServ></consStatServ>"));
  TConsStatServ sem(QStringLiteral("1.00"), QString(), QStringLiteral("NFe"), false);
  // tpAmb was not assigned on this object, so the 2 in the text is its default. The missing
  // namespace must leave no double blank before versao.
  EXPECT_EQ(sem.GerarXML(),
            QStringLiteral("<consStatServNFe versao=\"1.00\"><tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServNFe>"));
}

TEST(RetConsStatServ, ReadsTheAnswerFieldsInAnyNamespace) {
  TRetConsStatServ r;
  EXPECT_FALSE(r.LerXml());  // nothing to read
  // Every element carries the "ret:" prefix, so a reader that searched for the bare tag text would
  // find none of them.
  r.XmlRetorno = QStringLiteral(
      "<ret:retConsStatServ xmlns:ret=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><ret:tpAmb>1</ret:tpAmb>"
      "<ret:verAplic>SVRS2026</ret:verAplic><ret:cStat>107</ret:cStat><ret:xMotivo>Em operação</ret:xMotivo>"
      "<ret:cUF>43</ret:cUF><ret:dhRecbto>2026-12-19T10:11:12-03:00</ret:dhRecbto><ret:tMed>3</ret:tMed>"
      "<ret:xObs>nada</ret:xObs></ret:retConsStatServ>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, QStringLiteral("4.00"));
  EXPECT_EQ(r.tpAmb, dfe::taProducao);
  EXPECT_EQ(r.verAplic, QStringLiteral("SVRS2026"));
  EXPECT_EQ(r.cStat, 107);
  EXPECT_EQ(r.xMotivo, QStringLiteral("Em operação"));
  EXPECT_EQ(r.cUF, 43);
  // The clock time is taken as written: 10:11:12 with offset -03:00 stays 10:11:12 and is not
  // moved to UTC.
  EXPECT_EQ(r.dhRecbto, dfe::DataHora(2026, 12, 19, 10, 11, 12));
  EXPECT_EQ(r.tMed, 3);
  // The answer has no dhRetorno, and an absent date reads as zero rather than as an error.
  EXPECT_TRUE(r.dhRetorno.EhZero());
  EXPECT_EQ(r.xObs, QStringLiteral("nada"));

  // Text that breaks off in the middle is refused as a whole: cStat stays 0 although 107 can
  // already be seen in it, so a caller cannot mistake half an answer for a working service.
  TRetConsStatServ quebrado;
  quebrado.XmlRetorno = QStringLiteral("<retConsStatServ><cStat>107");
  EXPECT_FALSE(quebrado.LerXml());
  EXPECT_EQ(quebrado.cStat, 0);
}

// ------------------------------------------------------------------ answers

TEST_F(CicloSoap, OnlyCode107MeansTheServiceWorks) {
  // Codes 108 and 109 are proper answers, so Executar returns false without raising and the fields
  // are still filled. A caller has to check the result and not just wait for an exception.
  const struct {
    const char* cStat;
    const char* xMotivo;
    bool esperado;
  } casos[] = {{"107", "Serviço em Operação", true},
               {"108", "Serviço Paralisado Momentaneamente (curto prazo)", false},
               {"109", "Serviço Paralisado sem Previsão", false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.cStat);
    responderCom(respostaSoap({{"cStat", k.cStat}, {"xMotivo", QString::fromUtf8(k.xMotivo)}, {"xObs", "Volta já"}}));
    TNFeStatusServico status(*nfe);
    EXPECT_EQ(status.Executar(), k.esperado);
    EXPECT_EQ(status.cStat(), QString::fromLatin1(k.cStat).toInt());
    // Msg joins the reason and the observation with a line break, so 107 gives "Serviço em
    // Operação\r\nVolta já".
    EXPECT_EQ(status.Msg(), QString::fromUtf8(k.xMotivo) + QStringLiteral("\r\nVolta já"));
    EXPECT_EQ(status.xObs(), QStringLiteral("Volta já"));
    EXPECT_EQ(status.cUF(), 35);
    EXPECT_EQ(status.dhRecbto(), dfe::DataHora(2026, 12, 19, 10, 0, 0));
    EXPECT_EQ(nfe->Status(), stIdle);
  }
}

TEST_F(CicloSoap, TheAverageTimeSetsTheWaitOnlyWhenAsked) {
  auto& ws = nfe->Configuracoes().WebServices();
  // An arbitrary value unlike the one computed below, so that an unwanted write shows.
  ws.AguardarConsultaRet = 777;
  responderCom(respostaSoap({{"tMed", "3"}}));
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar());
  EXPECT_EQ(status.TMed(), 3);
  EXPECT_EQ(ws.AguardarConsultaRet, 777u);
  // With the flag on, tMed in seconds becomes a wait in milliseconds: 3 gives 3000. The first run,
  // with the flag still off, read the same tMed and left 777 alone. The same service object is run
  // twice, so a second Executar must work without rebuilding it.
  ws.AjustaAguardaConsultaRet = true;
  ASSERT_TRUE(status.Executar());
  EXPECT_EQ(ws.AguardarConsultaRet, 3000u);
}

TEST_F(CicloSoap, TheServiceShowsItsStatusWhileItRunsAndLogsTheAnswer) {
  std::vector<TStatusVUVeNFe> vistos;
  // The handler reads the status from `nfe`, so this also requires the new status to be in place
  // before the event fires. Two events are expected, one on entry and one on return to idle.
  nfe->OnStatusChange = [&](QObject*) { vistos.push_back(nfe->Status()); };
  QStringList log;
  nfe->OnGerarLog = [&](const QString& l, bool&) { log << l; };
  responderCom(respostaSoap({{"dhRetorno", "2026-12-19T11:30:00-03:00"}}));
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar());
  EXPECT_EQ(vistos, (std::vector<TStatusVUVeNFe>{stNFeStatusServico, stIdle}));
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[0], QStringLiteral("Inicio TNFeStatusServico"));
  // The layout is compared in full, including the blank before some line breaks. The state appears
  // as letters although the answer carries the code 35, and dates are shown as day/month/year
  // without the offset.
  EXPECT_EQ(log[1], QStringLiteral("Versão Layout: 4.00 \r\nAmbiente: 2\r\nVersão Aplicativo: SEFAZ_TESTE_4.00 \r\n"
                                   "Status Código: 107\r\nStatus Descrição: Serviço em Operação\r\nUF: SP\r\n"
                                   "Recebimento: 19/12/2026 10:00:00\r\nTempo Médio: 1\r\n"
                                   "Retorno: 19/12/2026 11:30:00\r\nObservação: \r\n"));
}

TEST_F(CicloSoap, TheResultMayComeUnderAnyOfTheThreeNamesPrefixedOrEscaped) {
  const QString doc = QString::fromUtf8(kvtest::SefazTeste::documentoStatus());
  QString escapado = doc;
  // The ampersand has to be replaced first. Done last, it would also hit the new entities and turn
  // "&lt;" into "&amp;lt;", which unescapes to "&lt;" instead of a tag.
  escapado.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"))
      .replace(QLatin1Char('>'), QStringLiteral("&gt;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  // The entries vary the element name and one more trait each: the second has a namespace prefix,
  // the third is in capitals with line breaks around the document, the fourth holds the document
  // as escaped text. All must yield exactly `doc`, so matching ignores case, outer blanks are
  // dropped and entities are decoded.
  const QString respostas[] = {
      QStringLiteral("<s:Envelope xmlns:s=\"x\"><s:Body><nfeStatusServicoNF2Result xmlns=\"y\">") + doc +
          QStringLiteral("</nfeStatusServicoNF2Result></s:Body></s:Envelope>"),
      QStringLiteral("<s:Envelope xmlns:s=\"x\"><s:Body><w:NfeStatusServicoNFResult xmlns:w=\"y\">") + doc +
          QStringLiteral("</w:NfeStatusServicoNFResult></s:Body></s:Envelope>"),
      QStringLiteral("<s:Envelope xmlns:s=\"x\"><s:Body><NFERESULTMSG xmlns=\"y\">\r\n  ") + doc +
          QStringLiteral("\r\n</NFERESULTMSG></s:Body></s:Envelope>"),
      QStringLiteral("<s:Envelope xmlns:s=\"x\"><s:Body><nfeResultMsg xmlns=\"y\">") + escapado +
          QStringLiteral("</nfeResultMsg></s:Body></s:Envelope>"),
  };
  for (const QString& r : respostas) {
    responderCom(r);
    TNFeStatusServico status(*nfe);
    EXPECT_TRUE(status.Executar()) << r.toStdString();
    EXPECT_EQ(status.RetWS(), doc);
  }
}

TEST_F(CicloSoap, AnAnswerWithoutResultRaisesWithTheStatusServiceText) {
  QStringList log;
  nfe->OnGerarLog = [&](const QString& l, bool&) { log << l; };
  const QString semResultado = QStringLiteral("<s:Envelope xmlns:s=\"x\"><s:Body><outra/></s:Body></s:Envelope>");
  responderCom(semResultado);
  TNFeStatusServico status(*nfe);
  // The received text is appended to the message, which lets a user see what the server really
  // sent. The log gets the same message behind "ERRO: ".
  EXPECT_EQ(mensagem([&] { status.Executar(); }),
            kErroStatus + QStringLiteral("\r\nErro ao obter resposta do webservice.\r\n") + semResultado);
  EXPECT_EQ(log.last(),
            QStringLiteral("ERRO: ") + kErroStatus + QStringLiteral("\r\nErro ao obter resposta do webservice.\r\n") +
                semResultado);
  EXPECT_EQ(nfe->Status(), stIdle);  // FinalizarServico ran

  // With no answer there is nothing to append, and the message must then end without a dangling
  // line break.
  responderCom(QString());
  EXPECT_EQ(mensagem([&] { status.Executar(); }),
            kErroStatus + QStringLiteral("\r\nErro ao obter resposta do webservice."));
}

TEST_F(CicloSoap, ARefusalTheLogHandlerTakesLetsTheCallerGoOn) {
  // Taking just the lines that begin with "ERRO: " leaves the start line alone. Setting `tratado`
  // on the error line is what turns the exception into a plain false from Executar.
  nfe->OnGerarLog = [](const QString& l, bool& tratado) { tratado = l.startsWith(QStringLiteral("ERRO: ")); };
  responderCom(QStringLiteral("<vazio/>"));
  TNFeStatusServico status(*nfe);
  // Starts as true so that the check below proves Executar returned false, rather than leaving the
  // variable untouched.
  bool resultado = true;
  EXPECT_NO_THROW(resultado = status.Executar());
  EXPECT_FALSE(resultado);
}

TEST_F(CicloSoap, WithVisualizarTheAnswerIsShownUnlessTheLogHandlerTookIt) {
  // Qt widgets need a QApplication before the first dialog is created.
  kvtest::ensureQApplication();
  ScriptedDialogs dialogos;
  dialogos.allowAll();
  responderCom(respostaSoap());
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar());
  EXPECT_TRUE(dialogos.shown().empty());  // off by default

  nfe->Configuracoes().WebServices().Visualizar = true;
  ASSERT_TRUE(status.Executar());
  ASSERT_EQ(dialogos.texts().size(), 1);  // the answer, not the "Inicio" line
  EXPECT_TRUE(dialogos.texts()[0].startsWith(QStringLiteral("Versão Layout: 4.00")));

  // Without this the dialog of the previous run would still be listed and the last check would
  // fail.
  dialogos.clearShown();
  // Visualizar is still on here, so the empty list shows that a handler which takes the line
  // suppresses the dialog.
  nfe->OnGerarLog = [](const QString&, bool& tratado) { tratado = true; };
  ASSERT_TRUE(status.Executar());
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(CicloSoap, AWriterTakesTheOptionsOfTheSettings) {
  auto& c = nfe->Configuracoes();
  c.Geral().RetirarAcentos = false;
  c.Geral().IdentarXML = true;
  c.Geral().setFormatoAlerta(QStringLiteral("%TAG%: %MSG%"));
  c.WebServices().QuebradeLinha = QStringLiteral(";");
  TNFeStatusServico status(*nfe);
  dfe::TGeradorOpcoes o;
  status.AjustarOpcoes(o);
  EXPECT_FALSE(o.RetirarAcentos);
  // Not set above, so this pins the value the options get when nobody touches the settings.
  EXPECT_TRUE(o.RetirarEspacos);
  EXPECT_TRUE(o.IdentarXML);
  EXPECT_EQ(o.FormatoAlerta, QStringLiteral("%TAG%: %MSG%"));
  EXPECT_EQ(o.QuebraLinha, QStringLiteral(";"));
}

// The dhRecbto of the shared SVRS authoriser, an hour ahead where the state
// keeps no daylight saving.
TEST_F(CicloSoap, TheSVRSReceiptTimeIsCorrectedOnlyWhereItMustBe) {
  // `agora` is the clock of the machine, `uf` the configured state and `cUF` the state in the
  // answer. Row one is 60 minutes ahead, 13:00 against 12:00, and is taken back to 12:00. Row two
  // is 45 minutes ahead, 13:00 against 12:15, and stays. The last two rows are also 60 minutes
  // ahead but must stay, which shows that the time difference alone does not trigger the
  // correction.
  const struct {
    const char* nome;
    const char* uf;
    QDateTime agora;
    const char* dhRecbto;
    const char* cUF;
    dfe::DataHora esperado;
  } casos[] = {
      {"SVRS uma hora adiante", "AC", QDateTime(QDate(2026, 12, 19), QTime(12, 0)), "2026-12-19T13:00:00-03:00", "12",
       dfe::DataHora(2026, 12, 19, 12, 0, 0)},
      {"SVRS dentro de 50 minutos", "AC", QDateTime(QDate(2026, 12, 19), QTime(12, 15)), "2026-12-19T13:00:00-03:00",
       "12", dfe::DataHora(2026, 12, 19, 13, 0, 0)},
      {"estado com horario de verao", "AC", QDateTime(QDate(2018, 12, 19), QTime(12, 0)),
       "2018-12-19T13:00:00-02:00", "35", dfe::DataHora(2018, 12, 19, 13, 0, 0)},
      {"outro autorizador", "SP", QDateTime(QDate(2026, 12, 19), QTime(12, 0)), "2026-12-19T13:00:00-03:00", "35",
       dfe::DataHora(2026, 12, 19, 13, 0, 0)},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    // The correction depends on the current time, so the clock is fixed before the service runs.
    fixarRelogio(k.agora);
    nfe->Configuracoes().WebServices().setUF(QString::fromLatin1(k.uf));
    responderCom(respostaSoap({{"dhRecbto", k.dhRecbto}, {"cUF", k.cUF}}));
    TNFeStatusServico status(*nfe);
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(status.dhRecbto(), k.esperado);
  }
}

// ------------------------------------------------------------------ the cycle

// A service of the base alone, recording its steps.
class ServicoGravador : public dfe::TDFeWebService {
 public:
  using dfe::TDFeWebService::TDFeWebService;
  // This name ends up in refusal texts, such as "URL não definida para: ServicoGravador".
  QString ClassName() const override { return QStringLiteral("ServicoGravador"); }
  // To be set between construction and Executar: the steps copy them into the protected fields
  // while the cycle runs. A service left without `url` is refused.
  QString url, dados;
  QStringList passos;

 protected:
  void DefinirURL() override {
    passos << QStringLiteral("DefinirURL");
    FPURL = url;
  }
  void DefinirServicoEAction() override {
    FPServico = QStringLiteral("urn:servico");
    // An asterisk stands for no action; the transport is then expected to receive an empty one.
    FPSoapAction = QStringLiteral("*");
  }
  void DefinirDadosMsg() override {
    passos << QStringLiteral("DefinirDadosMsg");
    FPDadosMsg = dados;
  }
  QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>1.00</versaoDados>"); }
  bool TratarResposta() override {
    passos << QStringLiteral("TratarResposta");
    // There is no result element to look for, so the raw answer is taken over whole, before the
    // check for an empty answer.
    FPRetWS = FPRetornoWS;
    VerificarSemResposta();
    return true;
  }
  void FinalizarServico() override { passos << QStringLiteral("FinalizarServico"); }
};

TEST_F(CicloSoap, AMissingAddressRaisesBeforeAnythingIsSentAndSkipsTheEnd) {
  // Installed although no send is expected: a send that did happen would be recorded, which gives
  // the empty `envios` below its meaning.
  responderCom(QStringLiteral("<r/>"));
  ServicoGravador s(*nfe);
  EXPECT_EQ(mensagem([&] { s.Executar(); }), QStringLiteral("URL não definida para: ServicoGravador"));
  EXPECT_TRUE(envios.empty());
  // Stops at the first step, so neither the data nor FinalizarServico was reached. This differs
  // from a bad answer to the status service, after which the status is back to idle.
  EXPECT_EQ(s.passos, QStringList{QStringLiteral("DefinirURL")});

  // The steps a service leaves to its subclasses refuse with their names.
  dfe::TDFeWebService base(*nfe);
  EXPECT_EQ(mensagem([&] { base.Executar(); }), QStringLiteral("DefinirURL não implementado para: TDFeWebService"));
}

TEST_F(CicloSoap, TheHeaderIsOmittedWhenEmptyAndAnAsteriskActionIsSentAsNone) {
  responderCom(QStringLiteral("<r/>"));
  ServicoGravador s(*nfe);
  s.url = QStringLiteral("https://sefaz.teste/x");
  s.dados = QStringLiteral("<a>á</a>");
  ASSERT_TRUE(s.Executar());
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_EQ(envios[0].acao, QString());
  // The header is the state code followed by what GerarVersaoDadosSoap returns, here cUF 35 and
  // version 1.00. The accented letter must come through unchanged rather than as an entity.
  EXPECT_EQ(envios[0].dados,
            kDecl + QStringLiteral("<soap12:Envelope ") + kAtributos +
                QStringLiteral("><soap12:Header><nfeCabecMsg xmlns=\"urn:servico\"><cUF>35</cUF><versaoDados>1.00"
                               "</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg "
                               "xmlns=\"urn:servico\"><a>á</a></nfeDadosMsg></soap12:Body></soap12:Envelope>"));
  EXPECT_EQ(s.passos, (QStringList{QStringLiteral("DefinirURL"), QStringLiteral("DefinirDadosMsg"),
                                   QStringLiteral("TratarResposta"), QStringLiteral("FinalizarServico")}));
}

TEST_F(CicloSoap, ASignedEnvelopeGoesWithoutDeclaration) {
  responderCom(QStringLiteral("<r/>"));
  ServicoGravador s(*nfe);
  s.url = QStringLiteral("https://sefaz.teste/x");
  // An empty Signature element in the data is enough to drop the declaration; no real signature is
  // needed for this.
  s.dados = QStringLiteral("<evento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></evento>");
  ASSERT_TRUE(s.Executar());
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_TRUE(envios[0].dados.startsWith(QStringLiteral("<soap12:Envelope "))) << envios[0].dados.toStdString();
}

TEST_F(CicloSoap, OneRetryFromTheErrorHandlerSendsTheSameEnvelopeOnceMore) {
  int vezes = 0;
  QStringList enviados;
  nfe->OnTransmit = [&](const QString& Dados, const QString&, const QString&, const QString&, QString& Resposta,
                        int& http, int& interno) {
    // Recorded before the failure branch, so the failed send is in the list too and can be
    // compared with the second one.
    enviados << Dados;
    if (++vezes == 1) {
      http = 503;
      interno = 12002;
      return;
    }
    Resposta = respostaSoap();
    http = 200;
  };
  std::vector<std::pair<int, int>> erros;
  nfe->OnTransmitError = [&](int HttpError, int InternalError, const QString& URL, const QString& DadosEnviados,
                             const QString& SoapAction, bool& Retentar, bool&) {
    erros.push_back({HttpError, InternalError});
    EXPECT_EQ(URL, QStringLiteral("https://sefaz.teste/sp/NFeStatusServico4"));
    EXPECT_EQ(DadosEnviados, enviados.last());
    EXPECT_FALSE(SoapAction.isEmpty());
    // True for the first error alone. An unconditional true would let a transport that keeps
    // failing loop without end.
    Retentar = erros.size() == 1;
  };
  TNFeStatusServico status(*nfe);
  EXPECT_TRUE(status.Executar());
  EXPECT_EQ(vezes, 2);
  ASSERT_EQ(enviados.size(), 2);
  EXPECT_EQ(enviados[0], enviados[1]);
  EXPECT_EQ(erros, (std::vector<std::pair<int, int>>{{503, 12002}}));
}

TEST_F(CicloSoap, ATransportErrorRaisesUnlessTheHandlerTakesIt) {
  // Reports just an internal error and leaves the answer and the HTTP code as they came in. With
  // no error handler set, that is enough to raise.
  nfe->OnTransmit = [](const QString&, const QString&, const QString&, const QString&, QString&, int&, int& interno) {
    interno = 1;
  };
  TNFeStatusServico status(*nfe);
  EXPECT_EQ(mensagem([&] { status.Executar(); }), kErroStatus + QStringLiteral("\r\nErro ao Transmitir"));

  // Handled: the loop ends without an answer, which the service then refuses.
  nfe->OnTransmitError = [](int, int, const QString&, const QString&, const QString&, bool&, bool& Tratado) {
    // Marking the error as handled silences the transport message but does not make the call
    // succeed: the service still finds no answer and raises its own refusal.
    Tratado = true;
  };
  EXPECT_EQ(mensagem([&] { status.Executar(); }),
            kErroStatus + QStringLiteral("\r\nErro ao obter resposta do webservice."));
}

TEST_F(CicloSoap, WithBothSaveSettingsOneCycleWritesFourFilesWithOnePrefix) {
  auto& c = nfe->Configuracoes();
  c.Geral().Salvar = true;
  c.WebServices().Salvar = true;
  responderCom(respostaSoap());
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar());
  QStringList arquivos = QDir(c.Arquivos().PathSalvar()).entryList({QStringLiteral("*.xml")}, QDir::Files);
  // Sorted by character code, "-" comes before ".", so "ped-sta-soap.xml" precedes "ped-sta.xml"
  // in the expected list. The shared prefix is the fixture's clock, 2026-12-19 10:00:00, written
  // without separators.
  arquivos.sort();
  EXPECT_EQ(arquivos, (QStringList{QStringLiteral("20261219100000-ped-sta-soap.xml"),
                                   QStringLiteral("20261219100000-ped-sta.xml"),
                                   QStringLiteral("20261219100000-sta-soap.xml"),
                                   QStringLiteral("20261219100000-sta.xml")}));
  QFile sta(QDir(c.Arquivos().PathSalvar()).filePath(QStringLiteral("20261219100000-sta.xml")));
  ASSERT_TRUE(sta.open(QIODevice::ReadOnly));
  EXPECT_TRUE(sta.readAll().contains("<cStat>107</cStat>"));
  QFile ped(QDir(c.Arquivos().PathSalvar()).filePath(QStringLiteral("20261219100000-ped-sta.xml")));
  ASSERT_TRUE(ped.open(QIODevice::ReadOnly));
  // Only the end is compared, which leaves open what the file holds before the request, such as a
  // declaration.
  EXPECT_TRUE(ped.readAll().endsWith(status.DadosMsg().toUtf8()));
}

TEST_F(CicloSoap, AnExpiredCertificateIsRefusedBeforeSending) {
  kvtest::OpcoesCertificado o;
  o.subject = QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA VENCIDA:11222333000181");
  o.senha = "1234";
  // Certificate times are written as two-digit year, month, day and time in UTC, so this one is
  // valid from 2020-01-01 to 2021-01-01, long before the fixture's clock.
  o.inicio = QStringLiteral("200101000000Z");
  o.fim = QStringLiteral("210101000000Z");
  // The authority comes first because it is handed to the next call to issue the certificate.
  const auto ac = kvtest::CriarAutoridadeTeste(pasta.path(), QStringLiteral("ac"), QStringLiteral("/C=BR/CN=AC TESTE"));
  const auto cert = kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("vencido"), ac, o);
  QFile f(cert.pfx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  auto& c = nfe->Configuracoes().Certificados();
  c.setDadosPFX(f.readAll());
  c.setSenha("1234");
  responderCom(respostaSoap());
  TNFeStatusServico status(*nfe);
  const QString vencimento = nfe->SSL().CertDataVenc().Formatar(QStringLiteral("dd/MM/yyyy"));
  // Midnight UTC on 2021-01-01 is still the evening of 2020-12-31 in Brazil, so the year shown
  // depends on the time zone of the machine.
  EXPECT_TRUE(vencimento.endsWith(QStringLiteral("/2021")) || vencimento.endsWith(QStringLiteral("/2020")));
  EXPECT_EQ(mensagem([&] { status.Executar(); }),
            kErroStatus + QStringLiteral("\r\nData de Validade do Certificado já expirou: ") + vencimento);
  EXPECT_TRUE(envios.empty());

  // The same service and certificate now get through, which shows that the date alone caused the
  // refusal.
  c.VerificarValidade = false;
  EXPECT_TRUE(status.Executar());
}

// ------------------------------------------------------------------ the middleware

class CicloMiddleware : public CicloSoap {
 protected:
  void SetUp() override {
    // The base has to run first, since it provides the `nfe` configured in the next lines.
    CicloSoap::SetUp();
    nfe->Configuracoes().Geral().setModeloDF(moNFCe);
    nfe->setDiviveviri(&middleware);
  }
  void TearDown() override {
    // `middleware` belongs to this class and is destroyed before the members of the base, so `nfe`
    // must let go of its pointer first.
    nfe->setDiviveviri(nullptr);
    CicloSoap::TearDown();
  }
  // Builds "p0", "p1" and so on, and puts `setima` at index 6, where the answer is expected. Below
  // seven pieces `setima` is ignored: pecas(3, x) gives p0, p1, p2.
  static QStringList pecas(int n, const QString& setima) {
    QStringList p;
    for (int i = 0; i < n; ++i) p << QStringLiteral("p%1").arg(i);
    if (n >= 7) p[6] = setima;
    return p;
  }
  kvtest::DiviveviriGravador middleware;
};

TEST_F(CicloMiddleware, AnNFCeGoesThroughTheMiddlewareWithItsParameters) {
  const QString resposta = respostaSoap();
  // Eight pieces, one more than needed: a surplus piece must not disturb the reading of the
  // seventh.
  middleware.resposta = pecas(8, QString::fromLatin1(resposta.toUtf8().toBase64()));
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar());
  EXPECT_EQ(status.RetornoWS(), resposta);
  EXPECT_EQ(middleware.NomeComponente(), QStringLiteral("NFCE"));
  EXPECT_EQ(middleware.metodo, QStringLiteral("NfeStatusServico2Soap12"));
  EXPECT_TRUE(middleware.metodoHomologacao);
  EXPECT_EQ(middleware.parametro(QStringLiteral("versaoDados")), QStringLiteral("4.00"));
  EXPECT_EQ(middleware.parametro(QStringLiteral("cUF")), QStringLiteral("35"));
  // The middleware gets the complete envelope in Base64, declaration included, and not just the
  // inner request.
  const QByteArray dados = QByteArray::fromBase64(middleware.parametro(QStringLiteral("dados")).toLatin1());
  EXPECT_TRUE(dados.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "));
  EXPECT_TRUE(dados.contains("<consStatServ "));
  EXPECT_EQ(middleware.chamadas.count(QStringLiteral("Enviar")), 1);
}

// Seven pieces succeed, with the seventh accepted as Base64 or as plain text. From three to six
// the third piece is the error text, hence "p2" in both rows. With fewer than three there is no
// such piece and a fixed text is used.
TEST_F(CicloMiddleware, TheAnswerNeedsSevenPiecesAndShorterOnesRefuse) {
  const QString resposta = respostaSoap();
  const struct {
    const char* nome;
    QStringList pecas;
    bool ok;
    QString texto;  // the refusal after the status service's text
  } casos[] = {
      {"sete, em Base64", pecas(7, QString::fromLatin1(resposta.toUtf8().toBase64())), true, {}},
      {"sete, em texto", pecas(7, resposta), true, {}},
      {"seis", pecas(6, {}), false, QStringLiteral("p2")},
      {"tres", pecas(3, {}), false, QStringLiteral("p2")},
      {"duas", pecas(2, {}), false, QStringLiteral("Resposta do Diviveviri inválida")},
      {"uma", pecas(1, {}), false, QStringLiteral("Resposta do Diviveviri inválida")},
      {"nenhuma", {}, false, QStringLiteral("Resposta do Diviveviri inválida")},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    middleware.resposta = k.pecas;
    TNFeStatusServico status(*nfe);
    if (k.ok) {
      EXPECT_TRUE(status.Executar());
      EXPECT_EQ(status.RetornoWS(), resposta);
    } else {
      EXPECT_EQ(mensagem([&] { status.Executar(); }), kErroStatus + QStringLiteral("\r\n") + k.texto);
    }
  }
}

TEST_F(CicloMiddleware, OnTransmitStillWinsOverTheMiddleware) {
  responderCom(respostaSoap());
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar());
  EXPECT_EQ(envios.size(), 1u);
  // The middleware is attached and the model is NFC-e, so its zero count shows that the handler
  // was chosen first and not merely in addition.
  EXPECT_EQ(middleware.chamadas.count(QStringLiteral("Enviar")), 0);
}

}  // namespace

namespace {

class ModeloChave : public kvtest::NFeServicosFixture {};

TEST_F(ModeloChave, TheModelOfAKeyComesFromItsDigitsElseFromTheSettings) {
  TNFeStatusServico s(*nfe);
  nfe->Configuracoes().Geral().setModeloDF(moNFe);
  // The model is the two digits after the first twenty: 35 2612 12345678000190 and then 65, 55 or
  // 57. Outer blanks and the "NFe" prefix in the second row must be skipped before counting. Code
  // 57 and a missing key both fall back to the configured model.
  const struct {
    const char* chave;
    TvvnModeloDF esperado;
  } casos[] = {
      {"35261212345678000190650010000000011000000010", moNFCe},
      {" NFe35261212345678000190550010000000011000000010 ", moNFe},
      {"35261212345678000190570010000000011000000010", moNFe},  // a CT-e: not a model of this component
      {"", moNFe},
  };
  for (const auto& k : casos) EXPECT_EQ(s.ModeloDaChave(QString::fromLatin1(k.chave)), k.esperado) << k.chave;
  // Turning the setting round separates the two sources: without a key the result follows the
  // setting, while a key with 55 still gives moNFe against it.
  nfe->Configuracoes().Geral().setModeloDF(moNFCe);
  EXPECT_EQ(s.ModeloDaChave(QString()), moNFCe);
  EXPECT_EQ(s.ModeloDaChave(QStringLiteral("35261212345678000190550010000000011000000010")), moNFe);
}

}  // namespace
