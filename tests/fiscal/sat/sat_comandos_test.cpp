// The SAT component's command cycle and document commands against the test
// SAT library: a sale from InicializaCFe to the decoded CF-e and its files,
// the cancellation, the recovery of lost answers, the busy flag, the status,
// the logs, the code pages, the log file's secrets, the schema validation,
// batches, printing and mail.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../dfe/DuplosFiscais.h"
#include "apoio_cfe.h"
#include "documentos_teste.h"
#include "fiscal/dfe/Diviveviri.h"
#include "fiscal/sat/SATExtrato.h"
#include "fiscal/sat/VUVeDiviveviri.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/Clock.h"
#include "platform/mail/VUVeMail.h"
#include "sat_apoio.h"
#include "support/FerramentasTeste.h"

using namespace vvnSAT;

namespace {

// Literals hold accented Portuguese text in UTF-8, so they are decoded as such before being
// compared with the component's messages.
QString u(const char* s) { return QString::fromUtf8(s); }

QByteArray lerArquivo(const QString& caminho) { return kvtest::LerArquivoSAT(caminho); }
QByteArray golden(const char* nome) { return kvtest::GoldenSAT(nome); }

// The names of the functions the library received, in order.
QStringList funcoes(const kvtest::BibliotecaSATTeste& b) {
  QStringList r;
  // RTLD_NOLOAD gives a handle only to a library that is already in memory, so the list comes from
  // the copy loaded in this process and nothing new is loaded. The open still counts as a
  // reference, which the dlclose below gives back. Call this while the library is loaded.
  auto* h = ::dlopen(KV_SAT_TESTE, RTLD_NOW | RTLD_NOLOAD);
  auto chamada = reinterpret_cast<const char* (*)(int)>(::dlsym(h, "KVSAT_Chamada"));
  for (int i = 0; i < b.Chamadas(); ++i) r << QString::fromUtf8(chamada(i));
  ::dlclose(h);
  return r;
}

// Fixture of the whole suite: a component set up on a temporary folder, the recording test
// library, a fixed clock and a predictable session counter. The tests read the results on three
// sides: the component's own state, the calls the library recorded and the files below the folder.
class SATComandosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    // The fixed time ends up in the names of the sent files and in the stamps of the log, so the
    // tests can expect exact texts such as 20261219103015.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 30, 15)); });
    // Every session number is drawn through this lambda, so the tests can say which command got
    // which number.
    kvtest::PrepararSATTeste(sat, pasta, [this] { return proximaSessao++; });
    sat.OnGravarLog = [this](const QString& l, bool&) { log << l; };
    sat.Inicializar();
    // Reset after Inicializar, so that the recorded calls start with the test's own commands and a
    // count of 0 means that no command reached the library.
    biblioteca.Reiniciar();
  }
  // The clock is not part of the component, so the fixed one has to be taken off or it would
  // outlive the test.
  void TearDown() override { app::setClock({}); }

  // A Simples Nacional sale on the component's CF-e, sent.
  void Vender() {
    // Begins a new document on each call. A test that needs an earlier sale must copy its id or
    // XML before calling Vender again.
    sat.InicializaCFe();
    cfeteste::PreencherVendaSimples(sat.CFe, cfeteste::v007);
    sat.EnviarDadosVenda();
  }

  kvtest::DocumentosSATDoTeste registro;  // before the component: it creates its documents
  // Members are destroyed in reverse order of declaration, so the folder is removed only after the
  // component is gone.
  QTemporaryDir pasta;
  TVUVeSAT sat;
  kvtest::BibliotecaSATTeste biblioteca{u(KV_SAT_TESTE)};
  // Handed out and then incremented: the first command of a test runs as session 100, the next as
  // 101. A query the component makes by itself to recover an answer also takes a number.
  int proximaSessao = 100;
  // Each line the component hands to OnGravarLog, oldest first.
  QStringList log;
};

TEST_F(SATComandosTest, ASaleGoesFromInicializaCFeToTheDecodedCFeAndItsFiles) {
  sat.ConfigArquivos.SalvarEnvio = true;
  sat.ConfigArquivos.SalvarCFe = true;
  sat.ConfigArquivos.setSepararPorMes(true);
  sat.InicializaCFe();
  // The header expected from InicializaCFe, filled by the test helper on a separate document. It
  // is compared before the sale is filled in, while sat.CFe holds just what the component put
  // there.
  vvnCFe::TCFe cabecalho;
  cfeteste::PreencherCabecalho(cabecalho, cfeteste::v007);
  EXPECT_EQ(sat.CFe.ide, cabecalho.ide);
  EXPECT_EQ(sat.CFe.Emit.CNPJ, cabecalho.Emit.CNPJ);
  EXPECT_EQ(sat.CFe.infCFe.versaoDadosEnt, cabecalho.infCFe.versaoDadosEnt);

  cfeteste::PreencherVendaSimples(sat.CFe, cfeteste::v007);
  sat.EnviarDadosVenda();
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 6000);
  const QByteArray enviado = golden("simples_007_aplicacao.xml");
  // A recorded call is a list: 0 is the function's name, 1 the session, 2 the activation code, and
  // from 3 on the command's own arguments. For a sale, argument 3 is the XML, compared here byte
  // for byte with the golden file.
  EXPECT_EQ(biblioteca.UltimaChamada().value(3).toUtf8(), enviado);

  // The sent file: the current month's folder (a new CF-e has no date yet).
  const QString arqEnvio = pasta.filePath(u("Enviado/202612/AD20261219103015-000100-env.xml"));
  // The name is built from the clock and the session: AD, 20261219103015, then session 100 padded
  // to six digits as 000100, then -env. The content must be the same bytes the library received.
  EXPECT_EQ(lerArquivo(arqEnvio), enviado);

  // The device's CF-e came without a declaration; it is kept with one.
  ASSERT_EQ(sat.CFe.infCFe.ID.size(), 44);
  EXPECT_TRUE(sat.CFe.XMLOriginal().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe>"));
  // From here on sat.CFe holds the document decoded from the answer, so the number and the total
  // show that the reply replaced the sale that was filled in.
  EXPECT_EQ(sat.CFe.ide.nCFe, 1);
  EXPECT_EQ(sat.CFe.Total.vCFe, cfeteste::C("55.40"));
  // The received file goes by the issuer and the emission date inside the returned CF-e, not by
  // the clock. The path is worked out from the decoded document because that date comes from the
  // device.
  const QString recebido = sat.ConfigArquivos.CalcPath(QString(), sat.CFe.Emit.CNPJ,
                                                        QDateTime(sat.CFe.ide.dEmi().Data(), QTime())) +
                           u("AD") + sat.CFe.infCFe.ID + u(".xml");
  EXPECT_EQ(lerArquivo(recebido), sat.CFe.XMLOriginal());
  EXPECT_TRUE(log.contains(u("  Gravando XML Venda enviado: ") + arqEnvio));
  EXPECT_TRUE(log.contains(u("  Gravando XML Venda recebido: ") + recebido));
  EXPECT_TRUE(log.contains(u("  Inicio do Envio")));
}

TEST_F(SATComandosTest, TheLastSaleIsCancelledFromTheSale) {
  Vender();
  // Copied now, to be compared with the cancellation's own id after the command.
  const QString idVenda = sat.CFe.infCFe.ID;
  sat.ConfigArquivos.SalvarEnvio = true;
  sat.ConfigArquivos.SalvarCFeCanc = true;
  // Without arguments the key and the cancellation data are taken from the sale still loaded in
  // sat.CFe, so Vender has to come first.
  sat.CancelarUltimaVenda();
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 7000) << sat.RespostaComando.toStdString();
  // infCFe.ID holds just the 44 characters of the key. The device command and chCanc take it with
  // the CFe prefix.
  EXPECT_EQ(biblioteca.UltimaChamada().value(3), u("CFe") + idVenda);
  const QString idCanc = sat.Cancelamento()->ID();
  // ASSERT rather than EXPECT, since the file name checked below is built from this id.
  ASSERT_EQ(idCanc.size(), 44);
  EXPECT_NE(idCanc, idVenda);
  EXPECT_EQ(sat.Cancelamento()->chCanc(), u("CFe") + idVenda);
  // The sent file is named by the key to cancel, the received one by its own id.
  EXPECT_TRUE(QFile::exists(pasta.filePath(u("Enviado/ADC") + idVenda + u("-env.xml"))));
  const QByteArray recebido = lerArquivo(pasta.filePath(u("Cancelamentos/ADC") + idCanc + u(".xml")));
  EXPECT_TRUE(recebido.startsWith("<CFeCanc>")) << recebido.left(60).toStdString();  // saved as decoded
}

TEST_F(SATComandosTest, ParameterErrorsComeBeforeTheDeviceAndTheFiles) {
  sat.ConfigArquivos.SalvarEnvio = true;
  // Each case runs one command with one argument made only of blanks or line breaks, which must
  // count as not given.
  struct Caso {
    std::function<void()> comando;
    QString erro;
  } casos[] = {
      {[&] { sat.EnviarDadosVenda(QByteArray("  ")); }, u("Parâmetro: \"dadosVenda\" não informado")},
      {[&] { sat.CancelarUltimaVenda(" ", "<CFeCanc/>"); }, u("Parâmetro: \"chave\" não informado")},
      {[&] { sat.CancelarUltimaVenda("CFe1", "\r\n"); }, u("Parâmetro: \"dadosCancelamento\" não informado")},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(kvtest::MensagemErroSAT(c.comando), c.erro);
    // A refused command must leave the component free, or the next case would fail as busy instead
    // of with its own message.
    EXPECT_FALSE(sat.AguardandoResposta());
  }
  EXPECT_EQ(biblioteca.Chamadas(), 0);
  // SalvarEnvio is on, so a missing folder shows that the parameters are checked before anything
  // is written.
  EXPECT_FALSE(QDir(pasta.filePath(u("Enviado"))).exists());
}

TEST_F(SATComandosTest, ASentFileThatCannotBeWrittenStopsTheSaleBeforeTheDevice) {
  // An ordinary file takes the place of a parent folder, so creating the folder below it fails
  // whatever the permissions of the user running the test.
  QFile bloqueio(pasta.filePath(u("arquivo")));
  ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
  bloqueio.close();
  sat.ConfigArquivos.SalvarEnvio = true;
  sat.ConfigArquivos.setPastaEnvio(pasta.filePath(u("arquivo/Enviado")));  // below a file: no folder can be made
  sat.InicializaCFe();
  cfeteste::PreencherVendaSimples(sat.CFe, cfeteste::v007);
  // The sent file is written before the library is called. When that fails the sale stops with the
  // folder's message, no call is made and the busy flag is clear.
  EXPECT_TRUE(kvtest::MensagemErroSAT([&] { sat.EnviarDadosVenda(); }).startsWith(u("Não foi possível criar a pasta")));
  EXPECT_FALSE(sat.AguardandoResposta());
  EXPECT_EQ(biblioteca.Chamadas(), 0);
  // The end-to-end test saves its data in the same way, so it has to stop at the same point.
  EXPECT_TRUE(kvtest::MensagemErroSAT([&] { sat.TesteFimAFim("<CFe/>"); }).startsWith(u("Não foi possível criar a pasta")));
  EXPECT_FALSE(sat.AguardandoResposta());
  EXPECT_EQ(biblioteca.Chamadas(), 0);
}

TEST_F(SATComandosTest, AnItemWhoseCodeTheLayoutCannotCarryStopsTheSaleBeforeTheDevice) {
  sat.ConfigArquivos.SalvarEnvio = true;
  sat.InicializaCFe();
  cfeteste::PreencherVendaSimples(sat.CFe, cfeteste::v007);
  // Item 0 of the list is reported as Item 1 in the message: the texts count items from one.
  sat.CFe.Det.Items(0).Imposto.ICMS.CSOSN = dfe::csosn101;  // no ICMS group of the CF-e carries it
  // The layout problems are found while the XML is generated, so the error lists them after a
  // fixed opening line, and neither a file nor a call follows.
  const QString erro = kvtest::MensagemErroSAT([&] { sat.EnviarDadosVenda(); });
  EXPECT_TRUE(erro.startsWith(u("O CF-e não segue o leiaute e não foi enviado ao SAT:"))) << erro.toStdString();
  EXPECT_TRUE(erro.contains(u("Item 1: o código \"101\" não tem grupo de ICMS no CF-e"))) << erro.toStdString();
  EXPECT_FALSE(sat.AguardandoResposta());
  EXPECT_EQ(biblioteca.Chamadas(), 0);
  EXPECT_FALSE(QDir(pasta.filePath(u("Enviado"))).exists());
  // With a code it carries the same sale goes.
  sat.CFe.Det.Items(0).Imposto.ICMS.CSOSN = dfe::csosn102;
  // The same document is sent again with one field changed, so the refused attempt must have left
  // the rest of the sale intact.
  sat.EnviarDadosVenda();
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 6000);
}

TEST_F(SATComandosTest, ALostSaleAndALostCancellationAreRecoveredBySession) {
  // Recovery is made only when this is on: an answer under another session makes the component ask
  // for the one it sent.
  sat.ValidarNumeroSessaoResposta = true;
  sat.ConfigArquivos.SalvarCFe = true;
  sat.ConfigArquivos.SalvarCFeCanc = true;
  // The library processes the sale but answers it as session 777, as if the reply belonged to some
  // other command.
  biblioteca.Cenario("outra_sessao", "777");
  Vender();
  // The sale goes out as 100 and comes back as 777, so a ConsultarNumeroSessao follows. The sale
  // itself is not sent a second time, which would issue another document.
  EXPECT_EQ(funcoes(biblioteca), (QStringList{u("EnviarDadosVenda"), u("ConsultarNumeroSessao")}));
  // Argument 3 of the query is the session being looked for, 100. The query itself runs under the
  // next number.
  EXPECT_EQ(biblioteca.UltimaChamada().value(3), u("100"));
  EXPECT_EQ(sat.Resposta.numeroSessao, 100);
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 6000);
  ASSERT_EQ(sat.CFe.infCFe.ID.size(), 44);
  // A recovered sale must be decoded and saved like one answered at once, so both the loaded id
  // and the file are checked.
  EXPECT_TRUE(QFile::exists(sat.ConfigArquivos.CalcPath(QString(), QString(), QDateTime()) + u("AD") +
                            sat.CFe.infCFe.ID + u(".xml")));
  EXPECT_TRUE(log.contains(u("   Sessao [100] recuperada com sucesso")));

  // Now the same for a cancellation. The sale took 100 and its query 101, so this command runs as
  // 102 and its recovery as 103.
  biblioteca.Cenario("outra_sessao", "778");
  sat.CancelarUltimaVenda();
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 7000);
  EXPECT_EQ(biblioteca.UltimaChamada().value(0), u("ConsultarNumeroSessao"));
  const QString idCanc = sat.Cancelamento()->ID();
  ASSERT_EQ(idCanc.size(), 44);
  EXPECT_TRUE(QFile::exists(pasta.filePath(u("Cancelamentos/ADC") + idCanc + u(".xml"))));
}

TEST_F(SATComandosTest, TheSessionCheckFollowsItsSettings) {
  // One row for each way the check can go. outraSessao is the wrong session the library answers
  // with and vezes how many answers carry it; tentativas is how many queries the component may
  // make, and esquecer makes the library deny knowing the session. The rest is what is expected:
  // the message, the calls in order and the session left in Resposta.
  struct Caso {
    const char* nome;
    bool validar;
    int tentativas;
    const char* outraSessao;
    const char* vezes;
    bool esquecer;
    // MensagemErroSAT gives the text of the exception, or "<nenhum erro>" when the command raises
    // none.
    QString erro;
    QStringList chamadas;
    int sessaoFinal;
  } casos[] = {
      {"check off", false, 1, "777", "1", false, u("<nenhum erro>"), {u("ConsultarSAT")}, 777},
      {"one attempt", true, 1, "777", "1", false, u("<nenhum erro>"), {u("ConsultarSAT"), u("ConsultarNumeroSessao")}, 100},
      {"second mismatch", true, 1, "777", "2", false,
       u("ERRO: Sessao retornada pelo SAT [777], diferente da enviada [101]."),
       {u("ConsultarSAT"), u("ConsultarNumeroSessao")}, 777},
      {"two attempts", true, 2, "777", "2", false, u("<nenhum erro>"),
       {u("ConsultarSAT"), u("ConsultarNumeroSessao"), u("ConsultarNumeroSessao")}, 100},
      {"unknown while consulting", true, 1, "777", "1", true, u("ERRO: SAT nao respondeu a sessao [100]"),
       {u("ConsultarSAT"), u("ConsultarNumeroSessao")}, 101},
      {"session 0", true, 1, "0", "1", false, u("<nenhum erro>"), {u("ConsultarSAT")}, 0},
  };
  // Take "two attempts": ConsultarSAT goes as 100 and returns as 777, the first query goes as 101
  // and returns as 777 too, and the second brings back session 100. With one attempt the same
  // start ends in an error that quotes 101, the number of the query. An answer under session 0 is
  // accepted without a query.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Calls and numbering restart for each row, since the expected lists and the 100 and 101 in
    // the messages count from the start of the row.
    biblioteca.Reiniciar();
    proximaSessao = 100;
    sat.ValidarNumeroSessaoResposta = c.validar;
    sat.NumeroTentativasValidarSessao = c.tentativas;
    biblioteca.Cenario("outra_sessao", c.outraSessao);
    biblioteca.Cenario("outra_sessao_vezes", c.vezes);
    biblioteca.Cenario("esquecer_sessoes", c.esquecer ? "1" : "0");
    EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ConsultarSAT(); }), c.erro);
    EXPECT_EQ(funcoes(biblioteca), c.chamadas);
    EXPECT_EQ(sat.Resposta.numeroSessao, c.sessaoFinal);
    EXPECT_FALSE(sat.AguardandoResposta());
    // Whatever happened, the next command starts its own check.
    biblioteca.Cenario("esquecer_sessoes", "0");
    // A count of attempts or a busy state left over from the row above would show up in this
    // second, ordinary command.
    EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ConsultarSAT(); }), u("<nenhum erro>"));
    EXPECT_EQ(sat.Resposta.codigoDeRetorno, 8000);
  }
}

TEST_F(SATComandosTest, TheLastFiscalSessionIsNeverCheckedAndTheEndToEndTestRunsWithEmptyData) {
  sat.ValidarNumeroSessaoResposta = true;
  Vender();
  const QString id = sat.CFe.infCFe.ID;
  // Emptied so that the id found below can have come only from the answer to the query.
  sat.CFe.Clear();
  sat.ConsultarUltimaSessaoFiscal();  // answers the sale's session 100 to the command's 101
  // The check is on and the sessions differ, 100 against 101, yet this is the last call: no
  // ConsultarNumeroSessao followed, because another session is the normal answer of this command.
  EXPECT_EQ(funcoes(biblioteca).last(), u("ConsultarUltimaSessaoFiscal"));
  EXPECT_EQ(sat.Resposta.numeroSessao, 100);
  EXPECT_EQ(sat.CFe.infCFe.ID, id);

  sat.ConfigArquivos.SalvarEnvio = true;
  // Empty data is refused for a sale but accepted here, and it reaches the device as an empty
  // argument.
  sat.TesteFimAFim(QByteArray());
  EXPECT_EQ(biblioteca.UltimaChamada().value(0), u("TesteFimAFim"));
  EXPECT_EQ(biblioteca.UltimaChamada().value(3), QString());
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 9099);
}

TEST_F(SATComandosTest, ReentryIsRefusedAndTheFlagIsClearAfterAFailure) {
  QString reentrada;
  sat.OnAguardandoRespostaChange = [&] {
    // The handler runs while the first command is waiting and tries a second one from inside it.
    // The isEmpty test keeps it to a single attempt and preserves the first message.
    if (sat.AguardandoResposta() && reentrada.isEmpty()) reentrada = kvtest::MensagemErroSAT([&] { sat.ConsultarSAT(); });
  };
  sat.ConsultarSAT();
  EXPECT_EQ(reentrada, u("SAT ocupado!\r\nAguardando resposta da sessão 100"));
  // The refused inner command must not disturb the outer one, which still finishes with its own
  // answer.
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 8000);
  sat.OnAguardandoRespostaChange = {};

  // A hook that fails, and a library that lacks the function.
  sat.OnConsultarSAT = [](QString&) { throw EVUVeSATErro(u("falha do gancho")); };
  // The hook's exception must reach the caller unchanged, with the busy flag cleared and no text
  // left from an earlier answer.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ConsultarSAT(); }), u("falha do gancho"));
  EXPECT_FALSE(sat.AguardandoResposta());
  EXPECT_TRUE(sat.RespostaComando.isEmpty());
  EXPECT_TRUE(log.last().startsWith(u("NumeroSessao: 101")));  // FinalizaComando ran

  // A separate component on a library that lacks one function. The missing function is reported
  // when the command needs it, not at Inicializar, and the other commands go on working.
  TVUVeSAT outro;
  outro.setModelo(satDinamico_cdecl);
  outro.setNomeDLL(u(KV_SAT_TESTE_SEM_ULTIMA));
  outro.Inicializar();
  EXPECT_TRUE(kvtest::MensagemErroSAT([&] { outro.ConsultarUltimaSessaoFiscal(); })
                  .startsWith(u("Erro ao carregar a função: ConsultarUltimaSessaoFiscal")));
  EXPECT_FALSE(outro.AguardandoResposta());
  outro.ConsultarSAT();
  EXPECT_EQ(outro.Resposta.codigoDeRetorno, 8000);
}

TEST_F(SATComandosTest, HooksAnswerInsteadOfTheDevice) {
  QString recebido;
  // Builds a hook that keeps the data it was given and answers with a fixed text. recebido is
  // captured by reference because the hook runs later, inside the command.
  auto responde = [&](const char* texto) {
    return [&recebido, texto](const QString& dados, QString& r) {
      recebido = dados;
      r = QString::fromUtf8(texto);
    };
  };
  sat.OnEnviarDadosVenda = responde("0|06010|1999|Falta a tag <CFe>.|||");
  sat.OnCancelarUltimaVenda = responde("0|07002|1999|Cupom inválido.|||");
  sat.OnConsultarNumeroSessao = responde("0|11003|Sessão não existe||");
  // The answers are fields split by bars: session, return code, message, then the SEFAZ code and
  // message. This is the one answer here with the last two filled, so it alone should reach
  // OnMensagemSEFAZ.
  sat.OnConsultarSAT = [](QString& r) { r = u("0|08000|SAT em operação|1234|Mensagem da SEFAZ"); };
  sat.OnConsultarUltimaSessaoFiscal = [](QString& r) { r = u("0|19003|Nenhuma sessão fiscal encontrada||"); };
  QList<QPair<int, QString>> sefaz;
  sat.OnMensagemSEFAZ = [&](int c, const QString& m) { sefaz << qMakePair(c, m); };
  struct Caso {
    std::function<void()> comando;
    int codigo;
    QString dados;
  } casos[] = {
      {[&] { sat.EnviarDadosVenda(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe/>")); }, 6010,
       u("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe/>")},
      // Data that does not say it is UTF-8 is taken as 8-bit text and declared.
      {[&] { sat.CancelarUltimaVenda("CFe1", "<CFeCanc>S\xe3o</CFeCanc>"); }, 7002,
       u("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc>São</CFeCanc>")},
      {[&] { sat.ConsultarNumeroSessao(4321); }, 11003, u("4321")},
      {[&] { sat.ConsultarSAT(); }, 8000, QString()},
      {[&] { sat.ConsultarUltimaSessaoFiscal(); }, 19003, QString()},
  };
  for (const Caso& c : casos) {
    // Cleared for each case, because the hooks of the commands without data never write to it and
    // must compare equal to an empty text.
    recebido.clear();
    c.comando();
    EXPECT_EQ(sat.Resposta.codigoDeRetorno, c.codigo);
    EXPECT_EQ(recebido, c.dados);
  }
  // With a hook in place the library must not be called at all, so no command may appear there.
  EXPECT_EQ(biblioteca.Chamadas(), 0);
  EXPECT_EQ(sefaz, (QList<QPair<int, QString>>{qMakePair(1234, u("Mensagem da SEFAZ"))}));

  // Without a hook for the number, the session is drawn from the component's source.
  sat.OnGetNumeroSessao = {};
  quint32 limite = 0;
  // The source is given an upper limit and returns a number below it. The limit is kept so the
  // test can check the range the component asks for.
  sat.FonteSessao = [&limite](quint32 l) {
    limite = l;
    return 4242u;
  };
  // The answering hook is taken off so that the command reaches the library, where the drawn
  // session can be read back from the recorded call.
  sat.OnConsultarSAT = {};
  sat.ConsultarSAT();
  EXPECT_EQ(limite, 999999u);
  EXPECT_EQ(biblioteca.UltimaChamada().value(1), u("4242"));
  // A draw of 0 is no session: it stands for 999999, the number above the source's range.
  sat.FonteSessao = [](quint32) { return 0u; };
  sat.ConsultarSAT();
  EXPECT_EQ(biblioteca.UltimaChamada().value(1), u("999999"));
}

TEST_F(SATComandosTest, TheStatusReadsBothAnswerLengths) {
  biblioteca.Cenario("data_hora", "20261219103000");
  const QDateTime dh(QDate(2026, 12, 19), QTime(10, 30));
  // The answer may come with 27 or 28 fields. The text doubles as the expected field count, and
  // only the longer form carries LISTA_FINAL; every other field must be read the same in both.
  for (const char* campos : {"27", "28"}) {
    SCOPED_TRACE(campos);
    biblioteca.Cenario("status_campos", campos);
    sat.ConsultarStatusOperacional();
    ASSERT_EQ(sat.Resposta.codigoDeRetorno, 10000);
    EXPECT_EQ(sat.Resposta.RetornoLst.size(), QByteArray(campos).toInt());
    EXPECT_EQ(sat.Status.NSERIE, u("900004019"));
    EXPECT_EQ(sat.Status.LAN_MAC, u("00:11:22:33:44:55"));
    EXPECT_EQ(sat.Status.VER_LAYOUT, u("00.07"));
    EXPECT_EQ(sat.Status.NIVEL_BATERIA, batALTO);
    EXPECT_EQ(sat.Status.DH_ATUAL, dh);
    EXPECT_EQ(sat.Status.DH_CFe, dh);
    EXPECT_EQ(sat.Status.DH_ULTIMA, dh);
    EXPECT_EQ(sat.Status.LISTA_FINAL.isEmpty(), QByteArray(campos) == "27");
    EXPECT_EQ(sat.Status.LISTA_INICIAL.size(), 44);
    EXPECT_EQ(sat.Status.ESTADO_OPERACAO, opDESBLOQUEADO);
  }
  // The cast relies on the fixture having installed the test's network object, which keeps the LAN
  // values it was handed.
  auto& rede = static_cast<kvtest::RedeTeste&>(*sat.Rede());
  EXPECT_EQ(rede.lan, (QStringList{u("DHCP"), u("192.168.0.2"), u("255.255.255.0"), u("192.168.0.1"), u("8.8.8.8"),
                                   u("8.8.4.4")}));
  // A status that fails leaves both as they were.
  biblioteca.Cenario("ocupado", "1");
  // A busy device answers without status fields, so the values read before must stay instead of
  // being blanked.
  sat.ConsultarStatusOperacional();
  EXPECT_EQ(sat.Status.NSERIE, u("900004019"));
  // Only closing the component empties the status and the network data.
  sat.DesInicializar();
  EXPECT_TRUE(sat.Status.NSERIE.isEmpty());
  EXPECT_TRUE(rede.lan.isEmpty());
}

TEST_F(SATComandosTest, TheNetworkIsConfiguredFromTheDataOrFromTheSettings) {
  auto& rede = static_cast<kvtest::RedeTeste&>(*sat.Rede());
  // With no data given, the XML is taken from the component's network settings.
  sat.ConfigurarInterfaceDeRede(QByteArray());
  EXPECT_EQ(biblioteca.UltimaChamada().value(3).toUtf8(), rede.xml);
  const QByteArray wifi = "<config><tipoInter>WIFI</tipoInter><SSID>loja</SSID></config>";
  sat.ConfigurarInterfaceDeRede(wifi);
  // Data given by the caller is loaded into the settings as well as sent, so both sides end up
  // with the same XML.
  EXPECT_EQ(rede.xml, wifi);
  EXPECT_EQ(biblioteca.UltimaChamada().value(3).toUtf8(), wifi);
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 12000);
}

TEST_F(SATComandosTest, TheDeviceLogGoesToAStreamAListAndAFile) {
  // The device's clock is fixed too: its log lines carry its own date.
  ASSERT_TRUE(biblioteca.Cenario("data_hora", "20261219103015"));
  // Run first so that the device's log has a known command as its first entry.
  sat.ConsultarSAT();
  QBuffer fluxo;
  fluxo.setData(QByteArray(4096, 'x'));  // older content is replaced, not overwritten in part
  fluxo.open(QIODevice::ReadWrite);
  // One name with three forms, chosen by the argument: a stream, a list of lines or a file name.
  // Each call asks the device again.
  sat.ExtrairLogs(&fluxo);
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 15000);
  EXPECT_TRUE(fluxo.data().startsWith("20261219"));
  EXPECT_FALSE(fluxo.data().contains("xxxx"));
  EXPECT_TRUE(fluxo.data().contains("comando ConsultarSAT\r\n"));

  QStringList linhas;
  sat.ExtrairLogs(linhas);
  ASSERT_GE(linhas.size(), 3);
  // In the list each entry is a line without its line break, which is why the text can be matched
  // at the end.
  EXPECT_TRUE(linhas[0].endsWith(u("comando ConsultarSAT")));

  const QString arquivo = pasta.filePath(u("log-sat.txt"));
  sat.ExtrairLogs(arquivo);
  const QByteArray texto = lerArquivo(arquivo);
  // The extractions are commands too, so the log read last also lists the earlier ones.
  EXPECT_TRUE(texto.contains("comando ExtrairLogs\r\n"));
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ExtrairLogs(QString()); }), u("Nome para Arquivo de Log não especificado"));
}

TEST_F(SATComandosTest, AnswersAreReadInTheConfiguredCodePage) {
  // The library writes its answer in one encoding and the component reads it by the page number.
  // The second row shows that page 0 must also read Windows-1252 text correctly.
  struct Caso {
    const char* codificacao;
    quint16 pagina;
  } casos[] = {{"UTF-8", 65001}, {"WINDOWS-1252", 0}, {"WINDOWS-1252", 1252}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codificacao);
    biblioteca.Cenario("codificacao", c.codificacao);
    sat.Config.PaginaDeCodigo = c.pagina;
    sat.ConsultarSAT();
    EXPECT_EQ(sat.Resposta.mensagemRetorno, u("SAT em operação"));
    // The raw answer must be decoded too, not just the parsed message. Field 2, counted from zero,
    // is the message.
    EXPECT_EQ(sat.RespostaComando.section(QLatin1Char('|'), 2, 2), u("SAT em operação"));
  }
}

TEST_F(SATComandosTest, VerificarVersaoSATSaysWhatFailed) {
  // The layout version of the status, 00.07, is returned as a number. Asking for 0.08 fails
  // because it is above what the device reports.
  EXPECT_DOUBLE_EQ(sat.VerificarVersaoSAT(0.07), 0.07);
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.VerificarVersaoSAT(0.08); }).toStdString(),
            u("VerificarVersaoSAT: SAT não suporta a versão [0,08]").toStdString());  // the decimal comma of the screens
  biblioteca.Cenario("ocupado", "1");
  // A status command that fails has its own message, so it is not mistaken for an unsupported
  // version.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.VerificarVersaoSAT(0); }),
            u("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"));
  // The status succeeds with code 10000, but the word "versao" stands where the layout version
  // belongs and cannot be read as a number.
  sat.OnConsultaStatusOperacional = [](QString& r) {
    r = u("0|10000|Resposta com Sucesso.|||900004019|DHCP|||||||CONECTADO|ALTO|||||versao|||||||||0");
  };
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.VerificarVersaoSAT(0); }), u("VerificarVersaoSAT: Falha ao ler versão do SAT"));
}

TEST_F(SATComandosTest, TheLogFileNeverHoldsACodeOrANetworkSecret) {
  // The fixture's hook is taken off and a file named, so that the check is made on the text
  // actually written to disk.
  sat.OnGravarLog = {};
  sat.ArqLOG = pasta.filePath(u("vuvesat.log"));
  sat.TrocarCodigoDeAtivacao("12345678", 1, "87654321");
  EXPECT_EQ(biblioteca.UltimaChamada().value(2), u("12345678"));  // the device gets them
  EXPECT_EQ(biblioteca.UltimaChamada().value(4), u("87654321"));
  sat.ConfigurarInterfaceDeRede(
      "<config><tipoInter>ETHE</tipoInter><codigo>wifi-secreta</codigo><tipoLan>PPPoE</tipoLan>"
      "<usuario>loja</usuario><senha>pppoe-secreta</senha><proxy>1</proxy><proxy_senha>proxy-secreta</proxy_senha>"
      "</config>");
  // Masking must touch only the log: the device still receives the real password.
  EXPECT_TRUE(biblioteca.UltimaChamada().value(3).contains(u("pppoe-secreta")));
  const QByteArray texto = lerArquivo(sat.ArqLOG);
  // Covers both activation codes and the three kinds of network password. One of them left in
  // clear anywhere in the file fails the test.
  for (const char* segredo : {"12345678", "87654321", "wifi-secreta", "pppoe-secreta", "proxy-secreta"})
    EXPECT_FALSE(texto.contains(segredo)) << segredo;
  EXPECT_TRUE(texto.contains("TrocarCodigoDeAtivacao(********, 1, ******** )"));
  // Only the secret values are replaced. The tags and the user name stay, so the log can still be
  // used to follow a problem.
  EXPECT_TRUE(texto.contains("<usuario>loja</usuario><senha>***</senha>"));
  // Each line opens with day, month, two-digit year and the time down to milliseconds, taken from
  // the fixed clock.
  EXPECT_TRUE(texto.startsWith("19/12/26 10:30:15:000 - "));
}

TEST_F(SATComandosTest, SaleDataIsValidatedAgainstTheConfiguredSchema) {
  QString msg;
  // Checked before a schema is set, so the missing setting is what gets reported.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ValidarDadosVenda("<CFe/>", msg); }), u("Config.ArqSchema não informado"));
  // A schema of the application's sale data, from the layout's field tables
  // (items and taxes left open).
  const QString xsd = pasta.filePath(u("CfeAplicacao.xsd"));
  QFile f(xsd);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The literal starts right at the XML declaration, which must be the first thing in the
  // document; a line break before it would make the schema unreadable.
  f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
 <xs:simpleType name="CNPJ"><xs:restriction base="xs:string"><xs:pattern value="[0-9]{14}"/></xs:restriction></xs:simpleType>
 <xs:complexType name="Livre"><xs:sequence><xs:any minOccurs="0" maxOccurs="unbounded" processContents="skip"/></xs:sequence><xs:anyAttribute processContents="skip"/></xs:complexType>
 <xs:element name="CFe"><xs:complexType><xs:sequence><xs:element name="infCFe"><xs:complexType><xs:sequence>
  <xs:element name="ide"><xs:complexType><xs:sequence>
   <xs:element name="CNPJ" type="CNPJ"/>
   <xs:element name="signAC"><xs:simpleType><xs:restriction base="xs:string"><xs:minLength value="1"/><xs:maxLength value="344"/></xs:restriction></xs:simpleType></xs:element>
   <xs:element name="numeroCaixa"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{3}"/></xs:restriction></xs:simpleType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name="emit"><xs:complexType><xs:sequence>
   <xs:element name="CNPJ" type="CNPJ"/>
   <xs:element name="IE"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2,14}"/></xs:restriction></xs:simpleType></xs:element>
   <xs:element name="IM" minOccurs="0" type="xs:string"/>
   <xs:element name="cRegTribISSQN" minOccurs="0" type="xs:string"/>
   <xs:element name="indRatISSQN"><xs:simpleType><xs:restriction base="xs:string"><xs:enumeration value="S"/><xs:enumeration value="N"/></xs:restriction></xs:simpleType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name="dest" type="Livre"/>
  <xs:element name="entrega" minOccurs="0" type="Livre"/>
  <xs:element name="det" maxOccurs="500" type="Livre"/>
  <xs:element name="total" type="Livre"/>
  <xs:element name="pgto" type="Livre"/>
  <xs:element name="infAdic" minOccurs="0" type="Livre"/>
 </xs:sequence><xs:attribute name="versaoDadosEnt" use="required"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="0\.[0-9]{2}"/></xs:restriction></xs:simpleType></xs:attribute>
 </xs:complexType></xs:element></xs:sequence></xs:complexType></xs:element>
</xs:schema>
)");
  // Closed before use so that the buffered text is on disk when the validator opens the file.
  f.close();
  sat.Config.ArqSchema = xsd;
  sat.Config.setXmlSignLib(dfe::xsLibXml2);
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ValidarDadosVenda(" \n", msg); }), u("Parâmetro: \"dadosVenda\" não informado"));
  const QByteArray boa = golden("simples_007_aplicacao.xml");
  EXPECT_TRUE(sat.ValidarDadosVenda(boa, msg)) << msg.toStdString();
  EXPECT_TRUE(msg.isEmpty());
  QByteArray ruim = boa;
  // The one change is the till number, 001 to 1, which breaks the schema's pattern of exactly
  // three digits. If the golden file stopped holding that text, nothing would be replaced and the
  // next check would fail.
  ruim.replace("<numeroCaixa>001</numeroCaixa>", "<numeroCaixa>1</numeroCaixa>");
  EXPECT_FALSE(sat.ValidarDadosVenda(ruim, msg));
  // The message must name the field, so that the user can tell what to correct.
  EXPECT_TRUE(msg.contains(u("numeroCaixa"))) << msg.toStdString();
  EXPECT_EQ(biblioteca.Chamadas(), 0);  // no device command
}

// A device CF-e of the id given (the test library's answer, changed).
QByteArray comId(QByteArray xml, const QString& idAtual, const QByteArray& novo) {
  // The match includes the attribute's name and both quotes, so other places that mention the key
  // are left alone. With novo "3526" the attribute becomes Id="CFe3526".
  return xml.replace("Id=\"CFe" + idAtual.toLatin1() + '"', "Id=\"CFe" + novo + '"');
}

TEST_F(SATComandosTest, BatchesAreReadAndSaved) {
  Vender();
  // XMLOriginal opens with an XML declaration, which is not allowed in the middle of a document.
  // Cutting from <CFe leaves text that can go inside a batch.
  const QByteArray a = sat.CFe.XMLOriginal().mid(sat.CFe.XMLOriginal().indexOf("<CFe"));
  const QString idA = sat.CFe.infCFe.ID;
  // The second sale takes the place of the first in sat.CFe, hence the copies made above.
  Vender();
  const QByteArray b = sat.CFe.XMLOriginal().mid(sat.CFe.XMLOriginal().indexOf("<CFe"));
  const QString idB = sat.CFe.infCFe.ID;
  sat.CancelarUltimaVenda();
  const QByteArray canc = sat.Cancelamento()->AsXMLString();
  const QString idCanc = sat.Cancelamento()->ID();

  // resultado tells whether a batch element was found, not whether it held documents: an empty
  // LoteCFe gives true and plain CFe gives false.
  struct Caso {
    const char* nome;
    QByteArray texto;
    bool gravar;
    bool resultado;
    int vendas, cancelamentos;
    QStringList arquivos;  // below the temporary folder
  } casos[] = {
      {"no batch", "<CFe></CFe>", true, false, 0, 0, {}},
      {"empty batch", "<LoteCFe>  </LoteCFe>", true, true, 0, 0, {}},
      {"two sales, not saved", "<LoteCFe>" + a + "\r\n" + b + "</LoteCFe>", false, true, 2, 0, {}},
      {"two sales, saved", "<LoteCFe>" + a + "\r\n" + b + "</LoteCFe>", true, true, 2, 0,
       {u("Vendas/AD") + idA + u(".xml"), u("Vendas/AD") + idB + u(".xml")}},
      {"cancellations, saved", "<LoteCFeCanc>" + canc + "</LoteCFeCanc>", true, true, 0, 1,
       {u("Cancelamentos/ADC") + idCanc + u(".xml")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Both folders are removed before each case, or a file saved by an earlier one would satisfy
    // the checks.
    QDir(pasta.filePath(u("Vendas"))).removeRecursively();
    QDir(pasta.filePath(u("Cancelamentos"))).removeRecursively();
    const QString arquivo = pasta.filePath(u("lote.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.texto);
    f.close();
    EXPECT_EQ(sat.LerLoteCFe(arquivo, c.gravar), c.resultado);
    // The counts are those of this file alone, so each reading must replace the lists left by the
    // one before.
    EXPECT_EQ(sat.LoteCFe.Count(), c.vendas);
    EXPECT_EQ(static_cast<int>(sat.LoteCFeCanc.size()), c.cancelamentos);
    for (const QString& esperado : c.arquivos) EXPECT_TRUE(QFile::exists(pasta.filePath(esperado))) << esperado.toStdString();
  }
  EXPECT_EQ(sat.LoteCFe.Count(), 0);
  // The saved cancellation must be the same bytes that went into the batch, not a document
  // generated again.
  EXPECT_EQ(lerArquivo(pasta.filePath(u("Cancelamentos/ADC") + idCanc + u(".xml"))), canc);
  QFile f(pasta.filePath(u("lote.xml")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("<LoteCFe>" + a + b + "</LoteCFe>");
  f.close();
  sat.LerLoteCFe(pasta.filePath(u("lote.xml")), true);
  // Here the two sales touch with nothing between them. The file of the second must still hold
  // exactly its own text, with no byte of the first or of the closing tag.
  EXPECT_EQ(lerArquivo(pasta.filePath(u("Vendas/AD") + idB + u(".xml"))), b);
}

TEST_F(SATComandosTest, AnIdThatIsNotAnAccessKeyNamesNoFile) {
  sat.ConfigArquivos.SalvarCFe = true;
  Vender();
  const QString id = sat.CFe.infCFe.ID;
  const QByteArray doc = sat.CFe.XMLOriginal().mid(sat.CFe.XMLOriginal().indexOf("<CFe"));
  // Removes the file of the good sale, so that the folder's absence at the end proves that no bad
  // id was saved.
  QDir(pasta.filePath(u("Vendas"))).removeRecursively();

  // Three ids that must not become a file name: one that climbs out of the folder, one that is too
  // short, and a long run of digits that ends in a backslash and a letter.
  for (const QByteArray& ruim : {QByteArray("/../../fora"), QByteArray("3526"), QByteArray("3526121122233300018159900004019000001123456\\x")}) {
    SCOPED_TRACE(ruim.toStdString());
    // From the device's answer: the sale stays readable.
    const QByteArray falso = comId(doc, id, ruim);
    sat.OnEnviarDadosVenda = [&](const QString&, QString& r) {
      // A sale's answer carries the CF-e in base64 in its last field, so the altered document
      // takes the same route as a real reply.
      r = u("0|06000|0000|Emitido com sucesso + conteúdo notas.|||") + QString::fromLatin1(falso.toBase64());
    };
    sat.InicializaCFe();
    cfeteste::PreencherVendaSimples(sat.CFe, cfeteste::v007);
    EXPECT_TRUE(kvtest::MensagemErroSAT([&] { sat.EnviarDadosVenda(); })
                    .startsWith(u("Identificação do CF-e inválida para o nome do arquivo")));
    // The error comes after the answer was read and decoded. The sale was issued, so its code and
    // total must stay available to the caller even though no file was saved.
    EXPECT_EQ(sat.Resposta.codigoDeRetorno, 6000);
    EXPECT_EQ(sat.CFe.Total.vCFe, cfeteste::C("55.40"));
    EXPECT_FALSE(sat.AguardandoResposta());
    // From a batch file.
    const QString lote = pasta.filePath(u("lote.xml"));
    QFile f(lote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<LoteCFe>" + falso + "</LoteCFe>");
    f.close();
    // The same rule holds when a batch is saved, since the name there also comes from an id inside
    // the file.
    EXPECT_TRUE(kvtest::MensagemErroSAT([&] { sat.LerLoteCFe(lote, true); })
                    .startsWith(u("Identificação do CF-e inválida para o nome do arquivo")));
  }
  EXPECT_FALSE(QDir(pasta.filePath(u("Vendas"))).exists());
  // Where the first id would have led: from Vendas/AD the two steps up end in the temporary
  // folder, as fora.xml.
  EXPECT_FALSE(QFile::exists(pasta.filePath(u("fora.xml"))));
}

// A receipt that records which form was asked for. The base class is called first, so a check
// there that throws leaves no entry in chamadas.
class ExtratoGravador : public TVUVeSATExtratoClass {
 public:
  QStringList chamadas;
  void ImprimirExtrato(vvnCFe::TCFe* c) override {
    TVUVeSATExtratoClass::ImprimirExtrato(c);
    chamadas << u("completo");
  }
  void ImprimirExtratoResumido(vvnCFe::TCFe* c) override {
    TVUVeSATExtratoClass::ImprimirExtratoResumido(c);
    chamadas << u("resumido");
  }
  void ImprimirExtratoCancelamento(vvnCFe::TCFe* c, vvnCFe::TCFeCanc* k) override {
    TVUVeSATExtratoClass::ImprimirExtratoCancelamento(c, k);
    chamadas << u("cancelamento");
  }
};

TEST_F(SATComandosTest, PrintingChecksWhatIsLoaded) {
  // The checks have an order: first that a receipt component is linked, then that a document is
  // loaded.
  const QString semExtrato = u("Nenhum componente \"VUVeSATExtrato\" associado");
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ImprimirExtrato(); }), semExtrato);
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ImprimirExtratoCancelamento(); }), semExtrato);
  auto extrato = std::make_unique<ExtratoGravador>();
  // The component gets a plain pointer and the test keeps the ownership, which allows the receipt
  // to be destroyed further down.
  sat.setExtrato(extrato.get());
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ImprimirExtrato(); }), u("Nenhum CFe carregado na memória"));
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ImprimirExtratoResumido(); }), u("Nenhum CFe carregado na memória"));
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.ImprimirExtratoCancelamento(); }),
            u("Nenhum CFeCanc ou CFe carregado na memória"));
  // None of the three refused prints may have got as far as being recorded.
  EXPECT_TRUE(extrato->chamadas.isEmpty());
  Vender();
  sat.ImprimirExtrato();
  sat.ImprimirExtratoResumido();
  sat.ImprimirExtratoCancelamento();  // the sale's id is enough
  EXPECT_EQ(extrato->chamadas, (QStringList{u("completo"), u("resumido"), u("cancelamento")}));
  // The receipt points at the component's own CF-e, not at a copy, so it sees what is loaded
  // there.
  EXPECT_EQ(extrato->CFe, &sat.CFe);
  extrato.reset();  // the link goes with the receipt
  EXPECT_EQ(sat.Extrato(), nullptr);
}

TEST_F(SATComandosTest, TheCFeIsMailedOnTheLinkedMail) {
  // The missing mail component is reported even though no CF-e is loaded yet.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.EnviarEmail(u("a@b.com"), u("CF-e")); }),
            u("Componente VUVeMail não associado"));
  auto mail = std::make_unique<kvtest::MailGravador>();
  sat.setMAIL(mail.get());
  Vender();
  const QStringList corpo{u("<p>Seu cupom</p>")}, cc{u("c@d.com")}, anexos{u("/tmp/extra.pdf")};
  sat.EnviarEmail(u("a@b.com"), u("CF-e"), &corpo, &cc, &anexos);
  // The order matters as much as the content: the mail is cleared before it is filled and sent
  // last. The plain body is the HTML one without its tags, the CF-e goes from memory as AD, id and
  // .xml, and the extra attachment goes by its path.
  EXPECT_EQ(mail->chamadas,
            (QStringList{u("Clear"), u("To:a@b.com"), u("Subject:CF-e"), u("Body:<p>Seu cupom</p>"),
                         u("AltBody:Seu cupom"), u("ClearAttachments"),
                         u("Attach:AD") + sat.CFe.infCFe.ID + u(".xml=") + QString::fromUtf8(sat.CFe.XMLOriginal()),
                         u("File:/tmp/extra.pdf"), u("CC:c@d.com"), u("Send")}));
  mail.reset();
  // Destroying the mail must clear the component's link, which would otherwise point at freed
  // memory.
  EXPECT_EQ(sat.MAIL(), nullptr);
}

TEST_F(SATComandosTest, ModeloAndNomeDLLRules) {
  // The name is trimmed, and one that is empty or ends in a separator, of either kind, is
  // completed with SAT.DLL. A name with a file in it is kept.
  struct Caso {
    QString dado, esperado;
  } casos[] = {{QString(), u("SAT.DLL")},
               {u("  /opt/sat/  "), u("/opt/sat/SAT.DLL")},
               {u("C:\\SAT\\"), u("C:\\SAT\\SAT.DLL")},
               {u(" /opt/sat/libsat.so "), u("/opt/sat/libsat.so")}};
  for (const Caso& c : casos) {
    TVUVeSAT s;
    // Starts from a value other than the default, so the empty case must really replace something.
    s.setNomeDLL(u("x"));
    s.setNomeDLL(c.dado);
    EXPECT_EQ(s.NomeDLL(), c.esperado) << c.dado.toStdString();
    s.setNomeDLL(c.esperado);  // the same value again changes nothing
    EXPECT_EQ(s.NomeDLL(), c.esperado);
  }
  TVUVeSAT s;
  // This model works through the middleware, so it cannot be chosen before one is linked.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { s.setModelo(mfe_Diviveviri_XML); }),
            u("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  // The MF-e driver needs the SAT side's middleware (a bare one is refused
  // by its own test in sat_mfe_test.cpp).
  auto middleware = std::make_unique<TVUVeDiviveviri>();
  s.setDiviveviri(middleware.get());
  s.setModelo(mfe_Diviveviri_XML);
  EXPECT_EQ(s.Modelo(), mfe_Diviveviri_XML);
  // Destroyed while the model that uses it is still chosen. The link must go to null, and another
  // model can then be set.
  middleware.reset();
  EXPECT_EQ(s.Diviveviri(), nullptr);
  s.setModelo(satDinamico_cdecl);
  EXPECT_EQ(s.ModeloStr(), u("Emulador_SAT_Dinamico_cdecl"));
  // The fixture's component is already initialised, unlike s, so its model is fixed until it is
  // closed.
  EXPECT_EQ(kvtest::MensagemErroSAT([&] { sat.setModelo(satNenhum); }),
            u("Não é possível mudar o Modelo com o SAT Inicializado"));
}

}  // namespace
