// The exchange with the MF-e middleware, against the test middleware: in the
// replaced wait on a fixed clock (no real sleep), and once on its own thread
// over real folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "fiscal/sat/VUVeDiviveviri.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/text/Cp1252.h"
#include "support/MiddlewareDiviveviriTeste.h"

namespace {

using kvtest::MiddlewareDiviveviriTeste;
using vvnSAT::EComandoDiviveviriException;
using vvnSAT::EDiviveviriException;
using vvnSAT::TVUVeDiviveviri;
using Cenario = MiddlewareDiviveviriTeste::Cenario;

// The texts compared here contain accents, such as "Método inválido", so the literals are decoded
// explicitly as UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }

// Appears in file names as 20261219102030 and is the moment from which elapsed time is measured.
const QDateTime kInicio(QDate(2026, 12, 19), QTime(10, 20, 30));
// Returned by the replaced session source, which makes file names, frames and answers predictable.
constexpr int kSessao = 4242;

// Lists files but not folders, in a fixed order. The sort is case-sensitive, so "ConsultarSAT-..."
// comes before "consultarsat-...". A folder that does not exist gives an empty list.
QStringList arquivos(const QString& pasta) {
  QStringList nomes = QDir(pasta).entryList(QDir::Files, QDir::Unsorted);
  nomes.sort();
  return nomes;
}

// Returns an empty string when the file cannot be opened, so a test that looks for missing text
// must first check that something was read.
QString lerArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return txt::FromCp1252(f.readAll());
}

// The message of the exchange's failure, and which of its two kinds it was.
struct Falha {
  // Empty when nothing was thrown. Otherwise it is the class name, which the log also puts before
  // the message.
  QString tipo;
  QString mensagem;
};
// Runs the call and turns either of the two exceptions into a value that can be compared. Another
// kind of exception passes through and fails the test, while no exception gives empty fields that
// match no expected failure.
template <class F>
Falha falhaDe(F&& f) {
  try {
    f();
  } catch (const EDiviveviriException& e) {
    return {QStringLiteral("EDiviveviriException"), e.Message()};
  } catch (const EComandoDiviveviriException& e) {
    return {QStringLiteral("EComandoDiviveviriException"), e.Message()};
  }
  return {};
}

// The members are public because the preparations in the failure table reach them through a
// DiviveviriTest reference, which protected access would not allow.
class DiviveviriTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    for (const char* p : {"in", "out"}) QDir(tmp.path()).mkpath(QLatin1String(p));
    in = tmp.filePath(QStringLiteral("in"));
    out = tmp.filePath(QStringLiteral("out"));
    mw = std::make_unique<MiddlewareDiviveviriTeste>(in, out);
    // mw now does its work whenever the component waits, and test time moves with those waits. A
    // timeout of many seconds therefore passes quickly.
    mw->InstalarNaEspera(kInicio);
    mfe.setPastaInput(in);
    mfe.setPastaOutput(out);
    // Replaces the random draw with a fixed number and records the limit it was asked for, so a
    // test can check how often and within what range numbers are drawn.
    mfe.FonteSessao = [this](quint32 limite) {
      limites << limite;
      return static_cast<quint32>(kSessao);
    };
    // Keeps the lines in memory in the order written, which lets tests check that an action was
    // logged before the failure that followed it.
    mfe.OnGravarLog = [this](const QString& linha, bool&) { log << linha; };
  }

  // ConsultarSAT with the activation code, as the MF-e driver asks it.
  void prepararConsulta() {
    // Clearing first matters for tests that send several times, since parameters left from an
    // earlier call would travel again. The session number is not added here because Enviar
    // supplies it.
    mfe.Clear();
    mfe.setNomeComponente(QStringLiteral("MF-e"));
    mfe.NomeMetodo = QStringLiteral("ConsultarSAT");
    mfe.AdicionarParametro(QStringLiteral("codigoDeAtivacao"), QStringLiteral("12345678"));
  }

  QString ultimaRequisicao() const { return txt::FromCp1252(mw->Requisicoes().last().bytes); }

  // Declared first so that the folder is removed after mw and mfe are destroyed.
  QTemporaryDir tmp;
  QString in, out;
  std::unique_ptr<MiddlewareDiviveviriTeste> mw;
  TVUVeDiviveviri mfe;
  QList<quint32> limites;
  QStringList log;
};

// Builds the expected request. The three texts are filled in by one arg call, so a "%1" inside a
// value would not be replaced by a later one. Nothing is escaped here: the parameters come in
// ready-made.
QString frame(int sessao, const QString& componente, const QString& metodo, const QString& parametros) {
  return QStringLiteral("<Diviveviri><Identificador><Valor>%1</Valor></Identificador><Componente Nome=\"%2\">"
                        "<Metodo Nome=\"%3\"><Parametros>%4</Parametros></Metodo></Componente></Diviveviri>")
      .arg(sessao)
      .arg(componente, metodo, parametros);
}
// The value goes in as it stands, so a case that expects escaping must pass the escaped text, such
// as "&lt;CFe&gt;".
QString par(const QString& nome, const QString& valor) {
  return QStringLiteral("<Parametro><Nome>") + nome + QStringLiteral("</Nome><Valor>") + valor +
         QStringLiteral("</Valor></Parametro>");
}
// An empty value is written as a self-closing element, not as an opening and a closing tag.
QString parVazio(const QString& nome) {
  return QStringLiteral("<Parametro><Nome>") + nome + QStringLiteral("</Nome><Valor/></Parametro>");
}

// ---------------------------------------------------------------- requests

struct CasoRequisicao {
  const char* nome;
  // Runs after the usual component and method are set, so a case may override them.
  std::function<void(TVUVeDiviveviri&)> preparar;
  int envios;  // Enviar(true) calls without Clear in between
  // Held as text and converted to Windows-1252 just before the comparison with the bytes sent.
  QString esperado;
  bool alerta;  // "Nenhum valor informado" among the alerts
  bool bemFormada = true;  // names go unescaped: an "&" in one breaks the document
};

// Each case fixes the exact bytes of one request. Plain values are escaped, a CDATA section passes
// untouched, and component and method names are written as given.
TEST_F(DiviveviriTest, RequestsAreOneLineByteForByte) {
  const QString s = QString::number(kSessao);
  const std::vector<CasoRequisicao> casos = {
      {"simples", [](TVUVeDiviveviri& m) { m.AdicionarParametro(u("codigoDeAtivacao"), u("12345678")); }, 1,
       frame(kSessao, u("MF-e"), u("ConsultarSAT"), par(u("numeroSessao"), s) + par(u("codigoDeAtivacao"), u("12345678"))),
       false},
      {"valor escapado",
       [](TVUVeDiviveviri& m) { m.AdicionarParametro(u("dadosVenda"), u("<CFe><x>a & b</x></CFe>")); }, 1,
       frame(kSessao, u("MF-e"), u("ConsultarSAT"),
             par(u("numeroSessao"), s) + par(u("dadosVenda"), u("&lt;CFe&gt;&lt;x&gt;a &amp; b&lt;/x&gt;&lt;/CFe&gt;"))),
       false},
      {"CDATA como veio",
       [](TVUVeDiviveviri& m) { m.AdicionarParametro(u("dadosVenda"), u("<![CDATA[<CFe><x>a & b</x></CFe>]]>")); }, 1,
       frame(kSessao, u("MF-e"), u("ConsultarSAT"),
             par(u("numeroSessao"), s) + par(u("dadosVenda"), u("<![CDATA[<CFe><x>a & b</x></CFe>]]>"))),
       false},
      {"nomes sem escape",
       [](TVUVeDiviveviri& m) {
         m.setNomeComponente(u("Descrição & Cia"));
         m.NomeMetodo = u("Método<1>");
       },
       1, frame(kSessao, u("Descrição & Cia"), u("Método<1>"), par(u("numeroSessao"), s)), false, false},
      {"valor vazio enviado com alerta", [](TVUVeDiviveviri& m) { m.Parametros << u("vazio="); }, 1,
       frame(kSessao, u("MF-e"), u("ConsultarSAT"), par(u("numeroSessao"), s) + parVazio(u("vazio"))), true},
      {"trocado e removido",
       [](TVUVeDiviveviri& m) {
         // Starting from a=1, b=2, c=3, the name "A" matches "a" without regard to case and takes
         // its place with the new spelling and value. Giving b an empty value removes it. What is
         // left is A=9 and c=3, in that order.
         m.AdicionarParametro(u("a"), u("1"));
         m.AdicionarParametro(u("b"), u("2"));
         m.AdicionarParametro(u("c"), u("3"));
         m.AdicionarParametro(u("A"), u("9"));
         m.AdicionarParametro(u("b"), QString());
       },
       1, frame(kSessao, u("MF-e"), u("ConsultarSAT"), par(u("numeroSessao"), s) + par(u("A"), u("9")) + par(u("c"), u("3"))),
       false},
      {"segundo Enviar sem Clear", [](TVUVeDiviveviri& m) { m.AdicionarParametro(u("a"), u("1")); }, 2,
       frame(kSessao, u("MF-e"), u("ConsultarSAT"), par(u("numeroSessao"), s) + par(u("numeroSessao"), s) + par(u("a"), u("1"))),
       false},
  };
  for (const CasoRequisicao& c : casos) {
    SCOPED_TRACE(c.nome);
    mfe.Clear();
    mfe.setNomeComponente(u("MF-e"));
    mfe.NomeMetodo = u("ConsultarSAT");
    c.preparar(mfe);
    // Enviar puts the session number in front of the list that is already there. Two calls without
    // Clear therefore leave it twice, which the last case records.
    for (int i = 0; i < c.envios; ++i) mfe.Enviar(true);
    // Windows-1252, no byte-order mark, no line break.
    EXPECT_EQ(mw->Requisicoes().last().bytes, txt::ToCp1252(c.esperado));
    // False just for the case with "&" and "<" in its names; its bytes are still sent and
    // compared.
    EXPECT_EQ(mw->Requisicoes().last().completa, c.bemFormada);
    // An empty value added straight to Parametros is sent and raises an alert, while
    // AdicionarParametro with an empty value drops the entry.
    EXPECT_EQ(mfe.Alertas().join(u("\n")).contains(u("Nenhum valor informado")), c.alerta) << mfe.Alertas().join(u("\n")).toStdString();
  }
}

TEST_F(DiviveviriTest, AValueOverNinetyNineCharactersIsSentWholeWithAnAlert) {
  prepararConsulta();
  // At 150 characters this exceeds the limit of 99, yet the limit raises an alert and does not cut
  // the value.
  const QString longo(150, QLatin1Char('x'));
  mfe.AdicionarParametro(u("dados"), longo);
  mfe.Enviar(true);
  EXPECT_EQ(mw->Requisicoes().last().Parametro(u("dados")), longo);
  EXPECT_TRUE(mfe.Alertas().join(u("\n")).contains(u("Tamanho maior que o máximo permitido")));
}

// ------------------------------------------------------------------ files

TEST_F(DiviveviriTest, TheRequestFileIsLowerCaseWithTheSessionAndNeverSeenHalfWritten) {
  prepararConsulta();
  // Enviar returns the text of the retorno element, not the document around it.
  EXPECT_EQ(mfe.Enviar(true), u("4242|08000|Resposta com Sucesso.|||"));
  ASSERT_EQ(mw->Requisicoes().size(), 1);
  EXPECT_EQ(mw->Requisicoes().first().arquivo, u("consultarsat-20261219102030-4242.xml"));
  // The request is written under .tmp and then renamed to .xml, so mw finds either nothing or a
  // complete file. The two log lines checked below show these steps.
  EXPECT_TRUE(mw->TemporariosVistos().isEmpty());
  // The list has one entry: a single number was drawn for the request, with 999999 as the limit.
  EXPECT_EQ(limites, QList<quint32>{999999});
  EXPECT_EQ(mfe.NumeroSessao(), kSessao);
  EXPECT_TRUE(log.contains(u("Criando arquivo: ") + in + u("/consultarsat-20261219102030-4242.tmp")));
  EXPECT_TRUE(log.contains(u("Renomeando arquivo: ") + in + u("/consultarsat-20261219102030-4242.tmp para: ") + in +
                           u("/consultarsat-20261219102030-4242.xml")));
  // The request was taken by mw, and the component removed the answer after reading it.
  EXPECT_TRUE(arquivos(in).isEmpty());
  EXPECT_TRUE(arquivos(out).isEmpty());
}

TEST_F(DiviveviriTest, ADrawOfZeroIsNoSession) {
  mfe.FonteSessao = [](quint32) { return 0u; };
  prepararConsulta();
  mfe.Enviar(true);
  // Zero would mean that there is no session, so a draw of zero is replaced by the highest number,
  // 999999.
  EXPECT_EQ(mfe.NumeroSessao(), 999999);
  ASSERT_EQ(mw->Requisicoes().size(), 1);
  EXPECT_EQ(mw->Requisicoes().first().arquivo, u("consultarsat-20261219102030-999999.xml"));
}

TEST_F(DiviveviriTest, ARequestNotTakenInFiveSecondsIsWrittenAgainUnderTheTime) {
  // In this scenario the first request stays unanswered and mw replies to the rewritten one.
  mw->cenario = Cenario::AposReescrita;
  prepararConsulta();
  EXPECT_EQ(mfe.Enviar(true), u("4242|08000|Resposta com Sucesso.|||"));
  const auto r = mw->Requisicoes();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].arquivo, u("consultarsat-20261219102030-4242.xml"));
  // The first look after five seconds: 50 ms, then 150 ms a round.
  EXPECT_EQ(r[1].arquivo, u("consultarsat-20261219102030-4242-102035.xml"));
  // The second file repeats the first byte for byte, session included, so an answer to either can
  // be matched. Its name adds the time of writing, 10:20:35, which keeps the two apart.
  EXPECT_EQ(r[1].bytes, r[0].bytes);
  // The first file is deleted when the second is written, so the same request does not wait twice
  // in the folder.
  EXPECT_TRUE(log.contains(u("Apagando arquivo não processado: ") + in + u("/consultarsat-20261219102030-4242.xml")));
  // Bounds the rewrite and its answer between five and six seconds of test time.
  EXPECT_GT(mw->Agora(), kInicio.addSecs(5));
  EXPECT_LT(mw->Agora(), kInicio.addSecs(6));
  EXPECT_TRUE(arquivos(in).isEmpty());
}

struct CasoTempo {
  // The time set on the component, which applies when the command brings none of its own.
  int timeout;
  int comando;  // TimeOutComando given to EnviaComando
  // The time the exchange is expected to wait, after the choice between the two values and the
  // lower bound.
  int segundos;
};

TEST_F(DiviveviriTest, NoAnswerFailsAfterTheTimeAllowedOnTheTestClock) {
  mw->cenario = Cenario::Nunca;
  // The command's time wins if it is not zero, and the result never falls below 25 seconds. So
  // 10/0 gives 25, 40/0 gives 40, 40/30 gives 30, and 30/12 takes the 12 and is raised to 25.
  const std::vector<CasoTempo> casos = {{10, 0, 25}, {0, 0, 25}, {25, 0, 25}, {40, 0, 40}, {40, 30, 30}, {30, 12, 25}};
  for (const CasoTempo& c : casos) {
    SCOPED_TRACE(testing::Message() << c.timeout << "/" << c.comando);
    // The test clock is not set back between cases, so each one measures from its own start.
    const QDateTime antes = mw->Agora();
    mfe.setTimeout(c.timeout);
    QElapsedTimer real;
    real.start();
    const Falha f = falhaDe([&] {
      // Calls the command directly because Enviar offers no way here to pass its time. The
      // document's content does not matter, since mw never answers it.
      mfe.ComandoDiviveviri().EnviaComando(kSessao, u("ConsultarSAT"), frame(kSessao, u("MF-e"), u("X"), {}), c.comando);
    });
    EXPECT_EQ(f.tipo, u("EComandoDiviveviriException"));
    EXPECT_EQ(f.mensagem, u("Sem Resposta do Diviveviri"));
    EXPECT_TRUE(mfe.ErroTimeout());
    const qint64 ms = antes.msecsTo(mw->Agora());
    EXPECT_GE(ms, c.segundos * 1000);
    // The loop looks again about every 150 ms, so it may overrun the limit by one round. The
    // margin of 200 ms allows for that.
    EXPECT_LT(ms, c.segundos * 1000 + 200);
    EXPECT_LT(real.elapsed(), 20000);  // the test clock's 25 s and more did not pass in real time
    EXPECT_TRUE(arquivos(in).isEmpty()) << arquivos(in).join(u(",")).toStdString();
    EXPECT_TRUE(log.last().startsWith(u("EComandoDiviveviriException: Sem Resposta")));
    // The request is removed before the failure is logged, so the deletion is the line before the
    // last.
    EXPECT_TRUE(log.at(log.size() - 2).startsWith(u("Apagando arquivo: ") + in));
  }
}

TEST_F(DiviveviriTest, TheAnswerIsMatchedBySessionAndOtherAnswersAreLeft) {
  mw->cenario = Cenario::OutraSessao;
  // A stale answer of yet another terminal, already there.
  QFile velho(out + u("/velho.xml"));
  ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
  // Belongs to session 17, not 4242. It is in the folder before the request is made, so the
  // component has to read past it.
  velho.write(txt::ToCp1252(MiddlewareDiviveviriTeste::MontarResposta(17, u("AP"), u("x"), u("17|08000|velho"))));
  velho.close();
  prepararConsulta();
  EXPECT_EQ(mfe.Enviar(true), u("4242|08000|Resposta com Sucesso.|||"));
  // Files of other sessions must survive, because whoever is waiting for them still has to read
  // them. The component deletes just the answer it took.
  EXPECT_EQ(arquivos(out), (QStringList{u("outra-4243.xml"), u("velho.xml")}));
  EXPECT_TRUE(arquivos(in).isEmpty());
  // The identifier, code and text of the matched answer stay readable after the call.
  EXPECT_EQ(mfe.ComandoDiviveviri().DiviveviriResposta().Identificador, kSessao);
  EXPECT_EQ(mfe.ComandoDiviveviri().DiviveviriResposta().Codigo, u("AP"));
  EXPECT_EQ(mfe.ComandoDiviveviri().DiviveviriResposta().Valor, u("Arquivo processado"));
}

TEST_F(DiviveviriTest, AnAnswerStillBeingWrittenIsReadAgainWithinTheSameLook) {
  mw->cenario = Cenario::EmEscrita;
  prepararConsulta();
  EXPECT_EQ(mfe.Enviar(true), u("4242|08000|Resposta com Sucesso.|||"));
  // An incomplete answer is neither accepted nor skipped: the component waits 500 ms and reads the
  // same file again.
  EXPECT_TRUE(mw->Esperas().contains(500));
  EXPECT_TRUE(arquivos(out).isEmpty());
}

TEST_F(DiviveviriTest, BackupsGoToTheDatedFolderUnderTheExchangeNames) {
  const QString bak = tmp.filePath(u("bak"));
  mfe.setPastaBackup(bak);
  // Causes a rewrite, so the backup must hold two requests beside the answer.
  mw->cenario = Cenario::AposReescrita;
  prepararConsulta();
  mfe.Enviar(true);
  // Copies go into a folder named after the day. Request copies keep their lower-case file names,
  // while the answer's name keeps the method's own spelling and has "resposta" before the session.
  EXPECT_EQ(arquivos(bak + u("/20261219")),
            (QStringList{u("ConsultarSAT-20261219102030-resposta-4242.xml"), u("consultarsat-20261219102030-4242-102035.xml"),
                         u("consultarsat-20261219102030-4242.xml")}));
  EXPECT_EQ(lerArquivo(bak + u("/20261219/ConsultarSAT-20261219102030-resposta-4242.xml")), mfe.UltimaResposta());
  // Only the beginning is compared, because the activation code is masked in the copy and the rest
  // would differ from what was sent.
  EXPECT_TRUE(lerArquivo(bak + u("/20261219/consultarsat-20261219102030-4242.xml")).startsWith(u("<Diviveviri>")));
}

// ----------------------------------------------------------------- results

struct CasoResultado {
  const char* nome;
  QString resposta;  // the answer document ("%1" the session)
  QString resultado;
  // The result split at "|", with empty fields kept so that the positions stay right.
  QStringList respostas;
};

TEST_F(DiviveviriTest, TheResultComesFromRetornoRespostaOrTheWholeAnswer) {
  const QString s = QString::number(kSessao);
  const QString id = u("<Identificador><Valor>%1</Valor></Identificador>").arg(kSessao);
  // Has neither retorno nor Resposta, which leaves the whole document as the result.
  const QString semNada = u("<Diviveviri>") + id + u("<DiviveviriResposta><Codigo>AP</Codigo></DiviveviriResposta></Diviveviri>");
  // A retorno element is looked for first, then Resposta, then the document as a whole. The text
  // is trimmed and unescaped before the split: " 1|&lt;a&gt;|3 " becomes "1|<a>|3" and three
  // pieces. A leading backslash and quote are dropped, and RETORNO in capitals is ordinary
  // content.
  const std::vector<CasoResultado> casos = {
      {"retorno", u("<Diviveviri>") + id + u("<Resposta><retorno> 1|&lt;a&gt;|3 </retorno></Resposta></Diviveviri>"),
       u("1|<a>|3"), {u("1"), u("<a>"), u("3")}},
      {"Resposta sem retorno", u("<Diviveviri>") + id + u("<Resposta>a|b</Resposta></Diviveviri>"), u("a|b"), {u("a"), u("b")}},
      {"resposta inteira", semNada, semNada, {semNada}},
      {"barra e aspas no inicio", u("<Diviveviri>") + id + u("<retorno>\\\"7|8</retorno></Diviveviri>"), u("7|8"),
       {u("7"), u("8")}},
      {"campo vazio", u("<Diviveviri>") + id + u("<retorno>a|b||d</retorno></Diviveviri>"), u("a|b||d"),
       {u("a"), u("b"), QString(), u("d")}},
      {"retorno em maiusculas nao conta", u("<Diviveviri>") + id + u("<Resposta>x<RETORNO>y</RETORNO></Resposta></Diviveviri>"),
       u("x<RETORNO>y</RETORNO>"), {u("x<RETORNO>y</RETORNO>")}},
  };
  for (const CasoResultado& c : casos) {
    SCOPED_TRACE(c.nome);
    // This hook replaces the complete answer document, while retorno replaces just the piece
    // inside it. The line breaks around the text show that UltimaResposta is trimmed.
    mw->resposta = [&](const kvtest::RequisicaoDiviveviri&) { return u("\r\n") + c.resposta + u("\r\n"); };
    prepararConsulta();
    EXPECT_EQ(mfe.Enviar(true), c.resultado);
    EXPECT_EQ(mfe.Respostas(), c.respostas);
    EXPECT_EQ(mfe.UltimaResposta(), c.resposta);
  }
}

TEST_F(DiviveviriTest, AnEEAnswerIsReturnedWhole) {
  mw->cenario = Cenario::EE;
  prepararConsulta();
  const QString r = mfe.Enviar(true);
  EXPECT_TRUE(r.startsWith(u("<?xml")));
  // Code EE does not raise an exception. The caller receives the whole document and has to look at
  // the code itself.
  EXPECT_TRUE(r.contains(u("<Codigo>EE</Codigo>")));
  EXPECT_EQ(mfe.ComandoDiviveviri().DiviveviriResposta().Codigo, u("EE"));
  EXPECT_EQ(mfe.ComandoDiviveviri().DiviveviriResposta().Valor, u("Erro no processamento"));
}

TEST_F(DiviveviriTest, AnswersAreReadInTheirEncoding) {
  using C = MiddlewareDiviveviriTeste::Codificacao;
  // The same accented text must come out of Windows-1252, UTF-8 and UTF-8 with a byte-order mark.
  for (C c : {C::Cp1252, C::Utf8, C::Utf8ComBom}) {
    SCOPED_TRACE(static_cast<int>(c));
    mw->codificacao = c;
    mw->retorno = [](const kvtest::RequisicaoDiviveviri&) { return u("4242|08000|Emissão concluída"); };
    prepararConsulta();
    EXPECT_EQ(mfe.Enviar(true), u("4242|08000|Emissão concluída"));
    // A byte-order mark left in the text would stand before the declaration and fail this check.
    EXPECT_TRUE(mfe.UltimaResposta().startsWith(u("<?xml")));
  }
}

TEST_F(DiviveviriTest, AnErroElementWithAnEmptyRetornoIsRaised) {
  mw->cenario = Cenario::Erro;
  prepararConsulta();
  const Falha f = falhaDe([&] { mfe.Enviar(true); });
  const QString erro = u("<Erro><Codigo>1004</Codigo><Valor>Método inválido</Valor></Erro>");
  // The exchange itself succeeded and the answer reported an error, hence this type and not the
  // one raised by the command for file and timeout failures.
  EXPECT_EQ(f.tipo, u("EDiviveviriException"));
  EXPECT_EQ(f.mensagem, erro);
  // The raised message, the stored error and the log line carry the same Erro element, tags
  // included.
  EXPECT_EQ(mfe.ErroResposta(), erro);
  EXPECT_TRUE(mfe.UltimaResposta().contains(erro));
  // No pieces are left after a failure, so a caller cannot take them for a result.
  EXPECT_TRUE(mfe.Respostas().isEmpty());
  EXPECT_EQ(log.last(), u("EDiviveviriException: ") + erro);
}

struct CasoFalha {
  const char* nome;
  // Receives the fixture and breaks one condition after the ordinary request has been prepared.
  std::function<void(DiviveviriTest&)> preparar;
  QString tipo;
  QString mensagem;
  QStringList emIn;  // what stays in the input folder
};

TEST_F(DiviveviriTest, EachFailureRaisesItsTextAfterLoggingIt) {
  const QString stem = u("consultarsat-20261219102030-4242");
  // The last case creates a folder under the final .xml name, so the rename fails and the .tmp
  // file stays behind. The other two stop before a file exists and leave the input folder empty.
  const std::vector<CasoFalha> casos = {
      {"sem metodo", [](DiviveviriTest& t) { t.mfe.NomeMetodo.clear(); }, u("EDiviveviriException"),
       u("NomeMetodo não definido"), {}},
      {"pasta de entrada ausente", [](DiviveviriTest& t) { t.mfe.setPastaInput(t.in + u("/nao/existe")); },
       u("EComandoDiviveviriException"), u("Erro ao criar o arquivo: ") + in + u("/nao/existe/") + stem + u(".tmp"), {}},
      {"renomear falha", [&](DiviveviriTest& t) { QDir(t.in).mkdir(stem + u(".xml")); },
       u("EComandoDiviveviriException"),
       u("Erro ao renomear o arquivo: ") + in + u("/") + stem + u(".tmp para: ") + in + u("/") + stem + u(".xml"),
       {stem + u(".tmp")}},
  };
  for (const CasoFalha& c : casos) {
    SCOPED_TRACE(c.nome);
    prepararConsulta();
    c.preparar(*this);
    // Cleared after the preparation, so the lines checked below come from the failing call.
    log.clear();
    const Falha f = falhaDe([&] { mfe.Enviar(true); });
    EXPECT_EQ(f.tipo, c.tipo);
    EXPECT_EQ(f.mensagem, c.mensagem);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), c.tipo + u(": ") + c.mensagem);
    EXPECT_TRUE(mfe.Respostas().isEmpty());
    EXPECT_EQ(arquivos(in), c.emIn);
    EXPECT_TRUE(mw->Requisicoes().isEmpty());
    // Undoes the case before the next one: the leftover file goes, then the blocking folder, and
    // the input path is set back. In the cases that made no folder, rmdir simply returns false.
    for (const QString& a : arquivos(in)) QFile::remove(in + u("/") + a);
    QDir(in).rmdir(stem + u(".xml"));
    mfe.setPastaInput(in);
  }
}

// ---------------------------------------------------- the other operations

TEST_F(DiviveviriTest, ASessionQueryAsksWithANewSessionAndTheAskedNumberAsParameter) {
  // A parameter left by the caller, which must not travel with the query. The list of names below
  // proves that it is dropped.
  mfe.AdicionarParametro(u("resto"), u("de antes"));
  mfe.ConsultarNumeroSessaoDiviveviri(77);
  const kvtest::RequisicaoDiviveviri r = mw->Requisicoes().last();
  // The query has a session of its own, 4242, by which its answer is matched. The 77 being asked
  // about travels just as a parameter.
  EXPECT_EQ(r.identificador, kSessao);
  EXPECT_EQ(r.componente, u("ConsultaNumeroSessao"));
  EXPECT_EQ(r.metodo, u("numeroSessao"));
  EXPECT_EQ(r.NomesParametros(), QStringList{u("numeroSessao")});
  EXPECT_EQ(r.Parametro(u("numeroSessao")), u("77"));
  EXPECT_TRUE(r.arquivo.startsWith(u("numerosessao-20261219102030-4242")));
  EXPECT_EQ(log.first(), u("ConsultarNumeroSessaoDiviveviri( 77 )"));
}

// With homologation on, an "H" is put before the method name; otherwise the name is stored
// unchanged.
TEST_F(DiviveviriTest, SetNomeMetodoMarksHomologation) {
  const struct {
    bool homologacao;
    const char* esperado;
  } casos[] = {{true, "HNfeStatusServico2Soap12"}, {false, "NfeStatusServico2Soap12"}};
  for (const auto& c : casos) {
    mfe.SetNomeMetodo(u("NfeStatusServico2Soap12"), c.homologacao);
    EXPECT_EQ(mfe.NomeMetodo, u(c.esperado));
  }
}

TEST_F(DiviveviriTest, TheOwnersSessionNumberWinsUnlessItIsZeroOrNegative) {
  const struct {
    int dono;
    int esperado;
  } casos[] = {{0, kSessao}, {-5, kSessao}, {555, 555}};
  for (const auto& c : casos) {
    // The handler receives the drawn number and may overwrite it through the reference. Answers of
    // 0 and -5 are refused and the draw of 4242 stays, while 555 is taken. The handler refers to
    // the loop's c, so it is replaced before the request after the loop.
    mfe.OnGetNumeroSessao = [&](int& n) {
      EXPECT_EQ(n, kSessao);
      n = c.dono;
    };
    EXPECT_EQ(mfe.GerarNumeroSessao(), c.esperado);
    EXPECT_EQ(mfe.NumeroSessao(), c.esperado);
  }
  // And the request travels under it.
  mfe.OnGetNumeroSessao = [](int& n) { n = 555; };
  prepararConsulta();
  mfe.Enviar(true);
  // The owner's number reaches both the frame and the parameter, so the answer is matched under it
  // too.
  EXPECT_EQ(mw->Requisicoes().last().identificador, 555);
  EXPECT_EQ(mw->Requisicoes().last().Parametro(u("numeroSessao")), u("555"));
}

TEST_F(DiviveviriTest, AMessageWithItsOwnDocumentGetsTheWholeAnswer) {
  // The session is drawn first and handed to the callback, which builds the complete document
  // around it. No session parameter is added by the exchange.
  const QString r = mfe.EnviarMensagem(u("EnviarPagamento"), [](int sessao) {
    return frame(sessao, u("VFP-e"), u("EnviarPagamento"), par(u("valorTotalVenda"), u("10.00")));
  });
  EXPECT_TRUE(r.contains(u("<retorno>4242|08000|Resposta com Sucesso.|||</retorno>")));
  // A message's file name goes from the method straight to the session, without the time that an
  // ordinary request has in between.
  EXPECT_TRUE(mw->Requisicoes().last().arquivo.startsWith(u("enviarpagamento-4242")));
  // The answer is returned as a document and not split, so the caller has to extract the fields.
  EXPECT_TRUE(mfe.Respostas().isEmpty());
  EXPECT_TRUE(log.first().startsWith(u("EnviarPagamento( <Diviveviri>")));
}

// ---------------------------------------------------------------- secrets

TEST_F(DiviveviriTest, SecretsAreMaskedInTheLogAndTheBackupsButSentToTheMiddleware) {
  const QString arqLog = tmp.filePath(u("mfe.log"));
  const QString bak = tmp.filePath(u("bak"));
  mfe.ArqLOG = arqLog;
  // The in-memory handler is taken out, and the lines are read back from the file instead.
  mfe.OnGravarLog = nullptr;
  mfe.setPastaBackup(bak);
  // Mixes secret and ordinary values in one set of settings: codigo, senha and proxy_senha must be
  // hidden, while SSID must stay readable.
  const QString rede = u("<config><tipoInter>WIFI</tipoInter><SSID>Loja</SSID><seg>WPA-PERSONAL</seg>"
                         "<codigo>chaveWifi9</codigo><tipoLan>PPPoE</tipoLan><usuario>joao</usuario>"
                         "<senha>senhaPppoe7</senha><proxy>1</proxy><proxy_senha>senhaProxy5</proxy_senha></config>");
  // Each value is distinct, so finding one in the log points to the field that let it through.
  const QStringList segredos = {u("ativa1111"), u("novo2222"), u("conf3333"), u("chaveWifi9"), u("senhaPppoe7"),
                                u("senhaProxy5"), u("cdata4444")};
  // Network settings escaped and in a CDATA section; the codes as the driver sends them.
  const struct {
    const char* metodo;
    QStringList parametros;
  } envios[] = {
      {"TrocarCodigoDeAtivacao",
       {u("codigoDeAtivacao=ativa1111"), u("opcao=1"), u("novoCodigo=novo2222"), u("confNovoCodigo=conf3333")}},
      {"ConfigurarInterfaceDeRede", {u("codigoDeAtivacao=ativa1111"), u("dadosConfiguracao=") + rede}},
      {"ConfigurarInterfaceDeRede",
       {u("codigoDeAtivacao=ativa1111"),
        u("dadosConfiguracao=<![CDATA[<config><codigo>cdata4444</codigo><SSID>Loja</SSID></config>]]>")}},
  };
  for (const auto& e : envios) {
    mfe.Clear();
    mfe.setNomeComponente(u("MF-e"));
    mfe.NomeMetodo = u(e.metodo);
    // Sets the list directly as name=value entries, replacing whatever Clear left.
    mfe.Parametros = e.parametros;
    mfe.Enviar(true);
  }
  QString requisicoes;
  // Uses the bytes mw received, to prove that masking did not touch what was sent.
  for (const auto& r : mw->Requisicoes()) requisicoes += txt::FromCp1252(r.bytes);
  QString copias;
  for (const QString& a : arquivos(bak + u("/20261219"))) copias += lerArquivo(bak + u("/20261219/") + a);
  const QString linhas = lerArquivo(arqLog);
  // Without these two guards the checks for absent secrets would also pass on an empty log or an
  // empty backup folder.
  ASSERT_FALSE(copias.isEmpty());
  ASSERT_TRUE(linhas.contains(u("Dados: <Diviveviri>")));
  for (const QString& s : segredos) {
    SCOPED_TRACE(s.toStdString());
    EXPECT_TRUE(requisicoes.contains(s));
    EXPECT_FALSE(linhas.contains(s));
    EXPECT_FALSE(copias.contains(s));
  }
  // What is not secret stays readable.
  EXPECT_TRUE(linhas.contains(u("<Nome>codigoDeAtivacao</Nome><Valor>*********</Valor>")));
  EXPECT_TRUE(linhas.contains(u("&lt;SSID&gt;Loja&lt;/SSID&gt;")));
  // Values inside the network settings become three asterisks whatever their length, both in
  // escaped text and in a CDATA section. The activation code's mask follows its length instead.
  EXPECT_TRUE(linhas.contains(u("&lt;senha&gt;***&lt;/senha&gt;")));
  EXPECT_TRUE(linhas.contains(u("<codigo>***</codigo><SSID>Loja</SSID>")));
  EXPECT_TRUE(linhas.contains(u("<Nome>opcao</Nome><Valor>1</Valor>")));
  // The log file: time-stamped lines ending in CR LF.
  EXPECT_TRUE(linhas.startsWith(u("19/12/26 10:20:30:000 - Sessão: 4242, Dados: ")));
  // Read as raw bytes, so the CR LF is seen exactly as it was written.
  EXPECT_TRUE(linhas.endsWith(u("\r\n")));
}

TEST(DiviveviriMascara, OnlyTheSecretValuesAreMasked) {
  // The mask has one asterisk per character but no fewer than four, so "12" becomes "****" and
  // "chave-1" seven asterisks. A secret name with an empty value must not spill over to the next
  // parameter, whose "1" stays. A codigo element outside a parameter is left alone.
  const struct {
    const char* entrada;
    const char* esperado;
  } casos[] = {
      {"<Parametro><Nome>codigoDeAtivacao</Nome><Valor>12345678</Valor></Parametro>",
       "<Parametro><Nome>codigoDeAtivacao</Nome><Valor>********</Valor></Parametro>"},
      {"<Nome>novoCodigo</Nome><Valor>12</Valor><Nome>x</Nome><Valor>12</Valor>",
       "<Nome>novoCodigo</Nome><Valor>****</Valor><Nome>x</Nome><Valor>12</Valor>"},
      {"<Nome>codigoDeAtivacao</Nome><Valor/><Nome>x</Nome><Valor>1</Valor>",
       "<Nome>codigoDeAtivacao</Nome><Valor/><Nome>x</Nome><Valor>1</Valor>"},
      {"sem parametros <codigo>1</codigo>", "sem parametros <codigo>1</codigo>"},
      {"<Construtor><Parametros><Parametro><Nome>chaveAcessoValidador</Nome><Valor>chave-1</Valor></Parametro>"
       "</Parametros></Construtor><Parametros><Parametro><Nome>Cnpj</Nome><Valor>112</Valor></Parametro>",
       "<Construtor><Parametros><Parametro><Nome>chaveAcessoValidador</Nome><Valor>*******</Valor></Parametro>"
       "</Parametros></Construtor><Parametros><Parametro><Nome>Cnpj</Nome><Valor>112</Valor></Parametro>"},
  };
  for (const auto& c : casos) EXPECT_EQ(vvnSAT::MascararSegredosDiviveviri(u(c.entrada)), u(c.esperado)) << c.entrada;
}

// ------------------------------------------------------------ the answer

TEST(DiviveviriResposta, FieldsAreReadWhereTheyAreAndKeptWhereTheyAreNot) {
  // A missing element keeps the earlier field value, with one exception: an Identificador without
  // Valor gives 0 and not the former 9. The first case also shows that "valor" in lower case is
  // accepted there.
  const struct {
    const char* nome;
    const char* xml;
    int identificador;
    const char* codigo;
    const char* valor;
  } casos[] = {
      {"completa",
       "<Diviveviri><Identificador><valor>12</valor></Identificador><DiviveviriResposta><Codigo>AP</Codigo>"
       "<Valor>ok &amp; pronto</Valor></DiviveviriResposta></Diviveviri>",
       12, "AP", "ok & pronto"},
      {"sem Diviveviri", "<Outro><Identificador><Valor>12</Valor></Identificador></Outro>", 9, "XX", "antes"},
      {"sem DiviveviriResposta", "<Diviveviri><Identificador><Valor>12</Valor></Identificador></Diviveviri>", 12, "XX",
       "antes"},
      {"Identificador sem Valor", "<Diviveviri><Identificador></Identificador></Diviveviri>", 0, "XX", "antes"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    vvnSAT::TDiviveviriResposta r;
    // Starting values that occur in no document, so a field that was kept can be told from one
    // that was read.
    r.Identificador = 9;
    r.Codigo = u("XX");
    r.Valor = u("antes");
    r.LerResposta(u(c.xml));
    EXPECT_EQ(r.Identificador, c.identificador);
    EXPECT_EQ(r.Codigo, u(c.codigo));
    EXPECT_EQ(r.Valor, u(c.valor));
  }
}

TEST(DiviveviriPastas, FoldersDefaultToTheProgramFolderAndEndInASeparator) {
  QTemporaryDir tmp;
  // The default folders are fixed when the object is constructed, so the program folder is set
  // just around that and reset at once, before other tests can be affected.
  app::setProgramDir(tmp.path());
  TVUVeDiviveviri mfe;
  app::setProgramDir(QString());
  EXPECT_EQ(mfe.PastaInput(), tmp.path() + u("/Diviveviri/Input/"));
  EXPECT_EQ(mfe.PastaOutput(), tmp.path() + u("/Diviveviri/Output/"));
  EXPECT_EQ(mfe.Timeout(), 30);
  EXPECT_TRUE(mfe.PastaBackup().isEmpty());
  // Surrounding spaces are removed and the separator is added, since file names are appended
  // directly to the folder.
  mfe.setPastaInput(u("  /mfe/entrada "));
  EXPECT_EQ(mfe.PastaInput(), u("/mfe/entrada/"));
  mfe.setPastaOutput(QString());
  // An empty folder stays empty. Adding a separator would turn it into the root.
  EXPECT_EQ(mfe.PastaOutput(), QString());
  // The backup folder, unlike the other two, is stored exactly as given, with its spaces and
  // without a separator.
  mfe.setPastaBackup(u(" /bak "));
  EXPECT_EQ(mfe.PastaBackup(), u(" /bak "));
}

// ------------------------------------------- its own thread, real folders

TEST(DiviveviriThread, TheMiddlewareOnItsOwnThreadAnswersOverRealFolders) {
  QTemporaryDir tmp;
  QDir(tmp.path()).mkpath(u("in"));
  QDir(tmp.path()).mkpath(u("out"));
  MiddlewareDiviveviriTeste mw(tmp.filePath(u("in")), tmp.filePath(u("out")));
  // Answers are written in stages, so the re-reading is exercised with two real threads. The
  // scenario is chosen before the thread starts.
  mw.cenario = Cenario::EmEscrita;
  mw.Iniciar();
  // No wait is replaced and no session source is set here, so this component sleeps in real time
  // and draws its own numbers.
  TVUVeDiviveviri mfe;
  mfe.setPastaInput(tmp.filePath(u("in")));
  mfe.setPastaOutput(tmp.filePath(u("out")));
  QStringList respostas;
  for (int i = 0; i < 3; ++i) {
    mfe.Clear();
    mfe.setNomeComponente(u("MF-e"));
    mfe.NomeMetodo = u("ConsultarStatusOperacional");
    mfe.AdicionarParametro(u("codigoDeAtivacao"), u("12345678"));
    const QString r = mfe.Enviar(true);
    // The first piece of the answer repeats the session. With no pieces, value(0) would give an
    // empty string and then 0, which is not a valid session.
    EXPECT_EQ(mfe.Respostas().value(0).toInt(), mfe.NumeroSessao());
    respostas << r;
  }
  // The thread is stopped before the recorded requests are read, so the list can no longer change
  // under the checks.
  mw.Parar();
  ASSERT_EQ(mw.Requisicoes().size(), 3);
  for (const auto& r : mw.Requisicoes()) {
    EXPECT_TRUE(r.completa) << r.bytes.constData();
    EXPECT_EQ(r.Parametro(u("codigoDeAtivacao")), u("12345678"));
  }
  // After three rounds no request or answer is left behind in either folder.
  EXPECT_TRUE(arquivos(tmp.filePath(u("in"))).isEmpty());
  EXPECT_TRUE(arquivos(tmp.filePath(u("out"))).isEmpty());
}

}  // namespace
