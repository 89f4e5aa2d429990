// The SAT component with the MF-e driver against the test middleware, on a
// fixed clock: a sale decoded and filed as with the library, every command's
// method and parameters, the wrapping of XML data, the activation codes, the
// command the MF-e lacks, the middleware's handlers while the driver lives,
// and the payment messages inside the component's busy flag.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "apoio_cfe.h"
#include "documentos_teste.h"
#include "fiscal/sat/SATMFe.h"
#include "fiscal/sat/VFPe.h"
#include "fiscal/sat/VUVeDiviveviri.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/Clock.h"
#include "platform/text/Cp1252.h"
#include "sat_apoio.h"
#include "support/FerramentasTeste.h"
#include "support/MiddlewareDiviveviriTeste.h"

using namespace vvnSAT;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QByteArray lerArquivo(const QString& caminho) { return kvtest::LerArquivoSAT(caminho); }
QByteArray golden(const char* nome) { return kvtest::GoldenSAT(nome); }

// The time handed to the middleware's wait, so that a run does not depend on the computer's clock.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 30, 15));

class SATMFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    for (const char* p : {"in", "out"}) QDir(pasta.path()).mkpath(QLatin1String(p));
    // The middleware and the component's side are given the same two folders, in and out. They
    // must exist before either uses them, which is why they are created first.
    mw = std::make_unique<kvtest::MiddlewareDiviveviriTeste>(pasta.filePath(u("in")), pasta.filePath(u("out")));
    mw->InstalarNaEspera(kAgora);
    mfe.setPastaInput(pasta.filePath(u("in")));
    mfe.setPastaOutput(pasta.filePath(u("out")));
    // Sessions come from a counter that starts at 100 and rises by one for each number asked, so a
    // test can predict the session of its first command and tell requests apart.
    kvtest::PrepararSATTeste(sat, pasta, [this] { return proximaSessao++; });
    sat.OnGetcodigoDeAtivacao = [](QByteArray& c) { c = "cod-ativ-91"; };
    sat.OnGravarLog = [this](const QString& l, bool&) { log << l; };
    // The middleware object has to be linked before the model is chosen. setModelo refuses
    // mfe_Diviveviri_XML without one and leaves the component with no model.
    sat.setDiviveviri(&mfe);
    sat.setModelo(mfe_Diviveviri_XML);
    sat.Inicializar();
  }

  // The last request received. With an empty list the index is -1 and value() returns a default
  // request instead of failing, so tests that need a real one check the count first.
  kvtest::RequisicaoDiviveviri ultima() const { return mw->Requisicoes().value(mw->Requisicoes().size() - 1); }
  // The payment messages belong to this driver class and not to the general one, hence the cast.
  // On a reference, dynamic_cast throws std::bad_cast if another model is active.
  TVUVeSATMFe_diviveviri_XML& driver() { return dynamic_cast<TVUVeSATMFe_diviveviri_XML&>(*sat.SAT()); }

  kvtest::DocumentosSATDoTeste registro;  // before the component: it creates its documents
  QTemporaryDir pasta;
  std::unique_ptr<kvtest::MiddlewareDiviveviriTeste> mw;
  TVUVeDiviveviri mfe;  // outlives the component
  // Members are destroyed in reverse order, so the component goes while the middleware objects and
  // the folder it was set up with still exist.
  TVUVeSAT sat;
  int proximaSessao = 100;
  QStringList log;
};

TEST_F(SATMFeTest, ASaleGoesThroughTheMiddlewareAndIsDecodedAndFiledAsWithTheLibrary) {
  const QByteArray cfe = golden("simples_007_completo.xml");
  // Stands in for the device's answer, a text of fields split by bars. The session is taken from
  // the request itself, so it matches the command, and the authorised document travels as base64
  // among the fields.
  mw->retorno = [&](const kvtest::RequisicaoDiviveviri& r) {
    return QString::number(r.identificador) + u("|06000|0000|Emitido com sucesso + conteúdo notas.|||") +
           QString::fromLatin1(cfe.toBase64()) +
           u("|20240502143015|CFe35240511222333000181599000040190001234567897|55.40||assinatura");
  };
  sat.ConfigArquivos.SalvarEnvio = true;
  sat.ConfigArquivos.SalvarCFe = true;
  sat.InicializaCFe();
  cfeteste::PreencherVendaSimples(sat.CFe, cfeteste::v007);
  // Sends the document filled in above. After it returns, sat.CFe holds the authorised document
  // from the answer and no longer just the sale that the application entered.
  sat.EnviarDadosVenda();

  // Fatal on purpose: the checks below read the last request, and a second one would mean that the
  // sale had been sent twice.
  ASSERT_EQ(mw->Requisicoes().size(), 1);
  const kvtest::RequisicaoDiviveviri r = ultima();
  EXPECT_TRUE(r.completa);
  EXPECT_EQ(r.componente, u("MF-e"));
  EXPECT_EQ(r.metodo, u("EnviarDadosVenda"));
  EXPECT_EQ(r.identificador, 100);
  EXPECT_EQ(r.NomesParametros(), (QStringList{u("numeroSessao"), u("codigoDeAtivacao"), u("dadosVenda"),
                                              u("nrDocumento")}));
  EXPECT_EQ(r.Parametro(u("numeroSessao")), u("100"));
  // The document number repeats the session number, so both parameters are 100 for the first
  // command of a test.
  EXPECT_EQ(r.Parametro(u("nrDocumento")), u("100"));
  EXPECT_EQ(r.Parametro(u("codigoDeAtivacao")), u("cod-ativ-91"));
  // The application's CF-e, on one line in a CDATA section, its runs of
  // blanks reduced to one.
  const QString aplicacao = QString::fromUtf8(golden("simples_007_aplicacao.xml"));
  // Makes sure that the stored document still has the double blanks. Without them the replacement
  // below would change nothing, and the reduction of blanks would go untested.
  ASSERT_TRUE(aplicacao.contains(u("Mesa 12  -  obrigado")));
  const QString enviado = QString(aplicacao).replace(u("Mesa 12  -  obrigado"), u("Mesa 12 - obrigado"));
  EXPECT_EQ(r.Parametro(u("dadosVenda")), enviado);
  // Parametro() gives the value without its wrapping, so the CDATA section is looked for in the
  // raw request, which is decoded from Windows-1252 first.
  EXPECT_TRUE(txt::FromCp1252(r.bytes).contains(u("<Valor><![CDATA[") + enviado + u("]]></Valor>")));

  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 6000);
  // The answer carries the key with "CFe" in front, while the document's ID is expected without
  // it.
  EXPECT_EQ(sat.CFe.infCFe.ID, u("35240511222333000181599000040190001234567897"));
  EXPECT_EQ(sat.CFe.XMLOriginal(), cfe);
  // The expected file is worked out from the component's own folder rule, using the issuer's CNPJ
  // and the issue date of the document received. The name is "AD", the key and ".xml".
  const QString recebido = sat.ConfigArquivos.CalcPath(QString(), sat.CFe.Emit.CNPJ,
                                                        QDateTime(sat.CFe.ide.dEmi().Data(), QTime())) +
                           u("AD") + sat.CFe.infCFe.ID + u(".xml");
  EXPECT_EQ(lerArquivo(recebido), cfe);
  EXPECT_TRUE(log.contains(u("  Gravando XML Venda recebido: ") + recebido));
  EXPECT_FALSE(sat.AguardandoResposta());
  // The middleware's own lines are in the SAT log, the code masked.
  bool linhaDoMiddleware = false;
  for (const QString& l : std::as_const(log))
    if (l.startsWith(u("Sessão: 100, Dados: "))) {
      linhaDoMiddleware = true;
      EXPECT_FALSE(l.contains(u("cod-ativ-91"))) << l.toStdString();
    }
  // Without this the loop would also pass when no line of the middleware reached the log, and the
  // masking would not have been tested at all.
  EXPECT_TRUE(linhaDoMiddleware);
}

TEST_F(SATMFeTest, EveryCommandIsItsMethodWithItsParametersInOrder) {
  struct Caso {
    const char* metodo;
    std::function<void()> chamar;
    QStringList parametros;  // after numeroSessao and with their values
  };
  // Several values change on the way. The CNPJ 11.222.333/0001-81 loses its punctuation and the
  // cancelled key loses its "CFe". The cancellation gets an XML declaration put in front, which
  // TesteFimAFim does not. AtivarMFe is the one command here that sends a parameter, subComando,
  // before the activation code.
  const Caso casos[] = {
      {"AssociarAssinatura", [&] { sat.AssociarAssinatura("11222333000181", "assinatura"); },
       {u("codigoDeAtivacao=cod-ativ-91"), u("cnpjValue=11222333000181"), u("assinaturaCNPJs=assinatura")}},
      {"AtivarMFe", [&] { sat.AtivarSAT(1, "11.222.333/0001-81", 23); },
       {u("subComando=1"), u("codigoDeAtivacao=cod-ativ-91"), u("CNPJ=11222333000181"), u("cUF=23")}},
      {"AtualizarSoftwareMFe", [&] { sat.AtualizarSoftwareSAT(); }, {u("codigoDeAtivacao=cod-ativ-91")}},
      {"BloquearMFe", [&] { sat.BloquearSAT(); }, {u("codigoDeAtivacao=cod-ativ-91")}},
      {"CancelarUltimaVenda",
       [&] { sat.CancelarUltimaVenda("CFe35240511222333000181599000040190001234567897", "<CFeCanc>\r\n  <x/>\r\n</CFeCanc>"); },
       {u("codigoDeAtivacao=cod-ativ-91"), u("chave=35240511222333000181599000040190001234567897"),
        u("dadosCancelamento=<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><x/></CFeCanc>")}},
      {"ComunicarCertificadoICPBRASIL", [&] { sat.ComunicarCertificadoICPBRASIL("MIIBcert"); },
       {u("codigoDeAtivacao=cod-ativ-91"), u("certificado=MIIBcert")}},
      {"ConsultarNumeroSessao", [&] { sat.ConsultarNumeroSessao(4321); },
       {u("codigoDeAtivacao=cod-ativ-91"), u("cNumeroDeSessao=4321")}},
      {"ConsultarMFe", [&] { sat.ConsultarSAT(); }, {}},
      {"ConsultarStatusOperacionalMFE", [&] { sat.ConsultarStatusOperacional(); }, {u("codigoDeAtivacao=cod-ativ-91")}},
      {"DesbloquearMFe", [&] { sat.DesbloquearSAT(); }, {u("codigoDeAtivacao=cod-ativ-91")}},
      {"ExtrairLogs", [&] { QStringList l; sat.ExtrairLogs(l); }, {u("codigoDeAtivacao=cod-ativ-91")}},
      {"TesteFimAFim", [&] { sat.TesteFimAFim("<CFe>\n\t<infCFe   versaoDadosEnt=\"0.07\">  </infCFe>\n</CFe>"); },
       {u("codigoDeAtivacao=cod-ativ-91"), u("dadosVenda=<CFe><infCFe versaoDadosEnt=\"0.07\"></infCFe></CFe>")}},
      {"TrocarCodigoDeAtivacao", [&] { sat.TrocarCodigoDeAtivacao("", 1, "87654321"); },
       {u("codigoDeAtivacao=cod-ativ-91"), u("opcao=1"), u("novoCodigo=87654321"), u("confNovoCodigo=87654321")}},
  };
  for (const Caso& c : casos) {
    const int antes = static_cast<int>(mw->Requisicoes().size());
    c.chamar();
    // Exactly one new request per command. It is fatal because ultima() would otherwise return the
    // previous command's request and the checks below would judge the wrong one.
    ASSERT_EQ(mw->Requisicoes().size(), antes + 1) << c.metodo;
    const kvtest::RequisicaoDiviveviri r = ultima();
    EXPECT_TRUE(r.completa) << c.metodo;
    EXPECT_EQ(r.componente, u("MF-e")) << c.metodo;
    EXPECT_EQ(r.metodo, QString::fromLatin1(c.metodo));
    QStringList obtidos;
    for (const auto& p : r.parametros) obtidos << p.first + u("=") + p.second;
    // The session comes first in every command, and its value must equal the request's own
    // identifier. A check further down ties that identifier to the component's current session.
    QStringList esperados{u("numeroSessao=") + QString::number(r.identificador)};
    esperados += c.parametros;
    EXPECT_EQ(obtidos, esperados) << c.metodo;
    EXPECT_EQ(r.identificador, sat.numeroSessao()) << c.metodo;
    EXPECT_FALSE(sat.AguardandoResposta()) << c.metodo;
  }
  // Every row of the driver's table is among the cases above, or in the
  // sale's and the network's own tests.
  QStringList testados{u("EnviarDadosVenda"), u("ConfigurarInterfaceDeRedeMFE")}, tabela;
  for (const Caso& c : casos) testados << QString::fromLatin1(c.metodo);
  for (const TComandoMFe& c : TVUVeSATMFe_diviveviri_XML::TabelaComandos()) tabela << QString::fromLatin1(c.metodo);
  // Sorted because the table's order is not what is tested. The lists keep duplicates, so a
  // command added to the driver's table without a case here, or listed twice, makes them differ.
  testados.sort();
  tabela.sort();
  EXPECT_EQ(tabela, testados);
}

TEST_F(SATMFeTest, XmlDataIsOneLineInCdataAndTheNetworkEndsInThreeBars) {
  struct Caso {
    const char* nome;
    const char* dados;
    bool rede;
    const char* esperado;
  } casos[] = {
      {"quebras CR LF, CR e LF", "<a>\r\n<b>1</b>\r<c>2</c>\n</a>", false, "<![CDATA[<a><b>1</b><c>2</c></a>]]>"},
      {"recuo", "<a>\n    <b> x   y </b>\n</a>", false, "<![CDATA[<a><b> x y </b></a>]]>"},
      {"tabulações", "<a>\t\t<b/>\t</a>", false, "<![CDATA[<a><b/></a>]]>"},
      {"rede", "<config>\r\n  <tipoInter>ETHE</tipoInter>\r\n</config>", true,
       "<![CDATA[<config><tipoInter>ETHE</tipoInter></config>|||]]>"},
      {"vazio", "", false, "<![CDATA[]]>"},
  };
  // Blanks between two tags disappear, while a run inside a text becomes one blank. In "recuo" the
  // indentation before <b> is dropped, but " x   y " becomes " x y " with its outer blanks kept.
  // The three bars of the network form go inside the CDATA section, after the last tag.
  for (const Caso& c : casos)
    EXPECT_EQ(TVUVeSATMFe_diviveviri_XML::EmbrulharXML(QString::fromUtf8(c.dados), c.rede), QString::fromUtf8(c.esperado))
        << c.nome;

  sat.ConfigurarInterfaceDeRede("<?xml version=\"1.0\"?>\r\n<config>\r\n   <tipoInter>ETHE</tipoInter>\r\n</config>");
  const kvtest::RequisicaoDiviveviri r = ultima();
  EXPECT_EQ(r.metodo, u("ConfigurarInterfaceDeRedeMFE"));
  EXPECT_EQ(r.NomesParametros(), (QStringList{u("numeroSessao"), u("codigoDeAtivacao"), u("dadosConfiguracao")}));
  // The bars are part of the parameter's value, so they are seen here as well as in the raw
  // request below.
  EXPECT_TRUE(r.Parametro(u("dadosConfiguracao")).endsWith(u("</config>|||")));
  EXPECT_FALSE(r.Parametro(u("dadosConfiguracao")).contains(QLatin1Char('\n')));
  EXPECT_TRUE(txt::FromCp1252(r.bytes).contains(u("</config>|||]]></Valor>")));
}

TEST_F(SATMFeTest, TheActivationCodeIsTheOneGivenOrTheConfiguredOne) {
  struct Caso {
    const char* nome;
    QByteArray dado;
    int opcao;
    QString esperado;
  } casos[] = {
      {"emergência", "CODIGO-EMERG", 2, u("CODIGO-EMERG")},
      {"vazio", "", 1, u("cod-ativ-91")},
  };
  for (const Caso& c : casos) {
    // In the first case the code given by the caller is sent with option 2. In the second the
    // empty code is replaced by the configured one, which is how the caller asks for it.
    sat.TrocarCodigoDeAtivacao(c.dado, c.opcao, "nova1234");
    const kvtest::RequisicaoDiviveviri r = ultima();
    EXPECT_EQ(r.Parametro(u("codigoDeAtivacao")), c.esperado) << c.nome;
    EXPECT_EQ(r.Parametro(u("opcao")), QString::number(c.opcao)) << c.nome;
    EXPECT_EQ(r.Parametro(u("novoCodigo")), u("nova1234")) << c.nome;
    EXPECT_EQ(r.Parametro(u("confNovoCodigo")), u("nova1234")) << c.nome;
  }
  // Neither code reaches the log.
  for (const QString& l : std::as_const(log)) {
    // The log is collected over both cases. The codes do travel in the requests, as the loop above
    // proves, so their absence here is the work of the logging.
    EXPECT_FALSE(l.contains(u("CODIGO-EMERG"))) << l.toStdString();
    EXPECT_FALSE(l.contains(u("nova1234"))) << l.toStdString();
  }
}

TEST_F(SATMFeTest, TheLastFiscalSessionIsNotProvidedAndNamesTheModel) {
  EXPECT_EQ(sat.ModeloStr(), u("MFe_Diviveviri_XML"));
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ConsultarUltimaSessaoFiscal(); }),
            u("Procedure: ConsultarUltimaSessaoFiscal \r\n não implementada para o SAT: MFe_Diviveviri_XML"));
  // The refusal comes before any request is written, so the middleware sees nothing and no answer
  // is waited for.
  EXPECT_TRUE(mw->Requisicoes().isEmpty());
  EXPECT_FALSE(sat.AguardandoResposta());
}

TEST_F(SATMFeTest, AMiddlewareThatDoesNotAnswerFailsTheCommandAndLeavesTheComponentIdle) {
  // In this scenario the middleware never replies, so the command can end only through the driver
  // giving up its wait.
  mw->cenario = kvtest::MiddlewareDiviveviriTeste::Cenario::Nunca;
  bool falhou = false;
  try {
    sat.ConsultarSAT();
  } catch (const std::exception&) {
    falhou = true;
  }
  EXPECT_TRUE(falhou);
  // The busy flag has to fall on the error path too; a component left busy would look as if it
  // were still waiting for an answer that will not come.
  EXPECT_FALSE(sat.AguardandoResposta());
  mw->cenario = kvtest::MiddlewareDiviveviriTeste::Cenario::Imediato;
  // The same component is used again without a new initialisation, which shows that a failed
  // command spoils nothing for the next one.
  sat.ConsultarSAT();
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 8000);
}

TEST(SATMFeModelo, TheMiddlewareMustBeLinkedAndOfTheSATSide) {
  // It fulfils the general dfe interface and so can be linked, but it is not the SAT side's own
  // class. The bodies do nothing because the model is refused before any of them matters.
  class OutroMiddleware : public dfe::TVUVeDiviveviri {
   public:
    void Clear() override {}
    void SetNomeMetodo(const QString&, bool) override {}
    void AdicionarParametro(const QString&, const QString&) override {}
    QString Enviar(bool) override { return {}; }
    QStringList Respostas() const override { return {}; }
  } outro;
  struct Caso {
    const char* nome;
    dfe::TVUVeDiviveviri* ligado;
  } casos[] = {{"nenhum", nullptr}, {"outro lado", &outro}};
  for (const Caso& c : casos) {
    TVUVeSAT sat;
    sat.setDiviveviri(c.ligado);
    // Linking raises no error for null or for the wrong class; the check is made when the model is
    // chosen, with the same message for both.
    EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.setModelo(mfe_Diviveviri_XML); }),
              u("Componente VUVeDiviveviri não atribuido a VUVeSAT"))
        << c.nome;
    // The failed choice must not be half done: the component reports no model instead of an MF-e
    // driver without middleware.
    EXPECT_EQ(sat.Modelo(), satNenhum) << c.nome;
    EXPECT_EQ(sat.ModeloStr(), u("Não Definido")) << c.nome;
  }
}

TEST(SATMFeModelo, TheMiddlewaresHandlersAreRestoredWhenTheDriverGoes) {
  TVUVeDiviveviri mfe;
  QStringList logOriginal;
  mfe.OnGetNumeroSessao = [](int& n) { n = 777; };
  mfe.OnGravarLog = [&](const QString& l, bool&) { logOriginal << l; };
  // A second source with a different number. GerarNumeroSessao() is expected to give 777 and not
  // 5, so the OnGetNumeroSessao handler has the last word over FonteSessao.
  mfe.FonteSessao = [](quint32) { return 5u; };

  struct Caso {
    const char* nome;
    // Receives the unique_ptr itself and not the component, because one of the ways to end the
    // driver is to destroy the component through reset().
    std::function<void(std::unique_ptr<TVUVeSAT>&)> encerrar;
  } casos[] = {
      {"troca de modelo", [](std::unique_ptr<TVUVeSAT>& s) { s->setModelo(satDinamico_stdcall); }},
      {"modelo nenhum", [](std::unique_ptr<TVUVeSAT>& s) { s->setModelo(satNenhum); }},
      {"destruição", [](std::unique_ptr<TVUVeSAT>& s) { s.reset(); }},
  };
  for (const Caso& c : casos) {
    logOriginal.clear();
    QStringList logSAT;
    auto sat = std::make_unique<TVUVeSAT>();
    sat->OnGravarLog = [&](const QString& l, bool&) { logSAT << l; };
    sat->FonteSessao = [](quint32) { return 4321u; };
    // The same middleware object serves all three cases, so a handler that one case failed to give
    // back would also disturb the next.
    sat->setDiviveviri(&mfe);
    sat->setModelo(mfe_Diviveviri_XML);
    sat->Inicializar();
    // While the driver lives: the session of the component's command and its log.
    sat->IniciaComando();
    // While the driver lives, the middleware must use the number of the command in progress, 4321.
    // With its own handler it would answer 777, and the request would not match the component's
    // session.
    EXPECT_EQ(mfe.GerarNumeroSessao(), 4321) << c.nome;
    sat->FinalizaComando(QByteArray());
    // Starting and ending a command may write log lines of their own. They are dropped so that the
    // comparison below sees just the middleware's line.
    logSAT.clear();
    mfe.DoLog(u("linha do middleware"));
    EXPECT_EQ(logSAT, QStringList{u("linha do middleware")}) << c.nome;
    EXPECT_TRUE(logOriginal.isEmpty()) << c.nome;
    sat->DesInicializar();

    c.encerrar(sat);
    // Both handlers are back: the session is 777 again and the next line goes to the original log.
    // After the destruction case this also shows that the middleware no longer calls into a
    // component that is gone.
    EXPECT_EQ(mfe.GerarNumeroSessao(), 777) << c.nome;
    mfe.DoLog(u("depois"));
    EXPECT_EQ(logOriginal, QStringList{u("depois")}) << c.nome;
  }
}

// ------------------------------------------------------------ payments

TEST_F(SATMFeTest, PaymentMessagesRunInsideTheBusyFlagAndTheLog) {
  // The reply echoes the request's method inside <retorno>, so each message below can prove that
  // its own method was sent and that its own answer was read.
  mw->resposta = [](const kvtest::RequisicaoDiviveviri& r) {
    return kvtest::MiddlewareDiviveviriTeste::MontarResposta(
        r.identificador, u("AP"), u("ok"), std::nullopt,
        u("<Resposta><IDPagamento>558</IDPagamento><retorno>") + r.metodo + u("</retorno></Resposta>"));
  };
  QList<bool> ocupado;
  // Records the flag at each change, which catches a missing, repeated or reversed change that a
  // check after the call would not show.
  sat.OnAguardandoRespostaChange = [&] { ocupado << sat.AguardandoResposta(); };

  TEnviarPagamento p;
  p.ChaveAcessoValidador = u("k");
  p.ValorTotalVenda = 20;
  auto rp = driver().EnviarPagamento(p);
  ASSERT_TRUE(rp);
  EXPECT_EQ(rp->IDPagamento, 558);
  // The driver writes the component's session into the message it was given, so p is changed by
  // the call. The same number appears in the name of the request file.
  EXPECT_EQ(p.Identificador, sat.numeroSessao());
  EXPECT_TRUE(ultima().arquivo.startsWith(u("enviarpagamento-") + QString::number(sat.numeroSessao()) + u(".")))
      << ultima().arquivo.toStdString();
  EXPECT_EQ(ocupado, (QList<bool>{true, false}));
  EXPECT_TRUE(log.contains(u("EnviarPagamento")));
  EXPECT_TRUE(sat.RespostaComando.contains(u("<IDPagamento>558</IDPagamento>")));

  TStatusPagamento s;
  EXPECT_EQ(driver().EnviarStatusPagamento(s)->Retorno, u("EnviarStatusPagamento"));
  TVerificarStatusValidador v;
  EXPECT_EQ(driver().VerificarStatusValidador(v)->Retorno, u("VerificarStatusValidador"));
  TRespostaFiscal f;
  // For this message the text of <retorno> is read into IdRespostaFiscal, where the two before it
  // put it in Retorno.
  EXPECT_EQ(driver().RespostaFiscal(f)->IdRespostaFiscal, u("RespostaFiscal"));
  EXPECT_TRUE(log.contains(u("RespostaFiscal")));

  // A failing message leaves the component idle and passes the error on.
  mw->cenario = kvtest::MiddlewareDiviveviriTeste::Cenario::Nunca;
  // The custom reply is removed along with the change of scenario, and the record is emptied so
  // that it holds only the changes of the failing call.
  mw->resposta = nullptr;
  ocupado.clear();
  EXPECT_THROW(driver().EnviarPagamento(p), EComandoDiviveviriException);
  // The flag rises and falls once even though the call throws, so the release does not depend on
  // an answer arriving.
  EXPECT_EQ(ocupado, (QList<bool>{true, false}));
  EXPECT_FALSE(sat.AguardandoResposta());

  // Not initialised: refused before anything is sent.
  const auto antes = mw->Requisicoes().size();
  sat.DesInicializar();
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { driver().EnviarPagamento(p); }),
            u("VUVeSAT não foi inicializado corretamente"));
  // The count taken before the call is unchanged: the check for initialisation comes ahead of
  // writing the request.
  EXPECT_EQ(mw->Requisicoes().size(), antes);
}

}  // namespace
