// Processes, companion programs, this computer's names and addresses and the network tests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <stdexcept>

#include "ScriptedDialogs.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"
#include "util_apoio.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class UtilProcessos : public kvtest::ProgramDirTest {
 protected:
  kvtest::SistemaFalso sistema;
};

TEST_F(UtilProcessos, ProcessoEmExecucaoComparesTheFileNameIgnoringCase) {
  sistema.processo(10, u("/opt/kestrova/Sinkora"));
  sistema.processo(11, u("/usr/bin/sinkora-helper"));
  EXPECT_TRUE(ProcessoEmExecucao(u("sinkora")));
  EXPECT_TRUE(ProcessoEmExecucao(u("SINKORA")));
  EXPECT_TRUE(ProcessoEmExecucao(u("Sinkora-Helper")));
  EXPECT_FALSE(ProcessoEmExecucao(u("sink")));
  EXPECT_FALSE(ProcessoEmExecucao(u("/opt/kestrova/Sinkora")));  // a name, not a path
  EXPECT_FALSE(ProcessoEmExecucao(QString()));
}

TEST_F(UtilProcessos, EncerrarProcessoEndsOnlyThisUsersInstancesOfThisFolder) {
  const QString aqui = app::programDir();
  const qint64 eu = ::getuid();
  sistema.processo(20, aqui + u("/zandripainel"));
  sistema.processo(21, aqui + u("/ZANDRIPAINEL"));
  sistema.processo(22, aqui + u("/zandripainel"), eu + 1);        // another user's, same folder
  sistema.processo(23, u("/outra/pasta/zandripainel"));           // another installation
  sistema.processo(24, aqui + u("/bash"));
  os::ProcessInfo semCaminho;                                      // nothing to tell where it came from
  semCaminho.pid = 25;
  semCaminho.name = u("zandripainel");
  semCaminho.uid = eu;
  sistema.lista << semCaminho;
  EXPECT_TRUE(EncerrarProcesso(u("zandripainel")));
  EXPECT_EQ(sistema.encerrados, (QList<qint64>{20, 21}));

  // By its full path (letter case ignored), in this folder only.
  sistema.encerrados.clear();
  EXPECT_TRUE(EncerrarProcesso(aqui + u("/ZANDRIPAINEL")));
  EXPECT_EQ(sistema.encerrados, (QList<qint64>{20, 21}));

  sistema.encerrados.clear();
  EXPECT_FALSE(EncerrarProcesso(u("/outra/pasta/zandripainel")));
  EXPECT_FALSE(EncerrarProcesso(u("anydesk")));
  EXPECT_TRUE(sistema.encerrados.isEmpty());
}

TEST_F(UtilProcessos, EncerrarProcessoGivesTheOutcomeOfTheLastTermination) {
  sistema.processo(30, app::programDir() + u("/sinkora"));
  sistema.processo(31, app::programDir() + u("/sinkora"));
  sistema.recusados = {31};
  EXPECT_FALSE(EncerrarProcesso(u("sinkora")));
  sistema.recusados = {30};
  EXPECT_TRUE(EncerrarProcesso(u("sinkora")));
}

// Two instances really running: this installation's and another folder's (and,
// where the test may start one as another user, that user's in this folder).
// Leaving ends only the first.
class EncerrarInstancias : public kvtest::ProgramDirTest {
 protected:
  struct Instancia {
    std::unique_ptr<QProcess> processo = std::make_unique<QProcess>();
    bool rodando() { return processo->state() == QProcess::Running && !processo->waitForFinished(300); }
  };

  // A copy of a program that just waits, under the name of the instance.
  static QString copiar(const QString& pasta) {
    const QString destino = pasta + u("/kvinstancia");
    EXPECT_TRUE(QFile::copy(u("/bin/sleep"), destino));
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                       QFileDevice::ExeOther | QFileDevice::ReadOther);
    return destino;
  }
  static void iniciar(Instancia& i, const QString& programa, int usuario = -1) {
    if (usuario >= 0)
      i.processo->setChildProcessModifier([usuario] {
        if (::setgid(usuario) != 0 || ::setuid(usuario) != 0) ::_exit(97);
      });
    i.processo->start(programa, {u("60")});
    ASSERT_TRUE(i.processo->waitForStarted(5000)) << programa.toStdString();
  }
  static void finalizar(Instancia& i) {
    if (i.processo->state() == QProcess::NotRunning) return;
    i.processo->kill();
    i.processo->waitForFinished(5000);
  }
};

TEST_F(EncerrarInstancias, LeavingOneInstanceLeavesTheOthersRunning) {
  QTemporaryDir outraPasta;
  ASSERT_TRUE(outraPasta.isValid());
  const QString deste = copiar(programDir());
  const QString doOutro = copiar(outraPasta.path());
  Instancia minha, outraInstalacao, outroUsuario;
  iniciar(minha, deste);
  iniciar(outraInstalacao, doOutro);
  // Another user can be tried only where the test may switch users.
  const bool comOutroUsuario = ::geteuid() == 0;
  if (comOutroUsuario) {
    QFile::setPermissions(programDir(), QFile::permissions(programDir()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    iniciar(outroUsuario, deste, 65534);
  }

  EXPECT_TRUE(EncerrarProcesso(u("kvinstancia")));
  EXPECT_TRUE(minha.processo->waitForFinished(5000));
  EXPECT_EQ(minha.processo->exitStatus(), QProcess::CrashExit);  // ended by the signal
  EXPECT_TRUE(outraInstalacao.rodando());
  if (comOutroUsuario) {
    EXPECT_TRUE(outroUsuario.rodando());
  }
  for (Instancia* i : {&minha, &outraInstalacao, &outroUsuario}) finalizar(*i);
}

TEST_F(UtilProcessos, CompanionProgramNamesComeFromTheSettings) {
  EXPECT_EQ(ExecutavelPrograma(ProgramaExterno::Integracao), u("sinkora"));
  EXPECT_EQ(ExecutavelPrograma(ProgramaExterno::PainelChamada), u("zandripainel"));
  EXPECT_EQ(ExecutavelPrograma(ProgramaExterno::Sincronizador), u("zandrisync"));
  EXPECT_EQ(ExecutavelPrograma(ProgramaExterno::Suporte), u("anydesk"));
  GravarConfiguracaoTexto(u("EXECUTAVEL_INTEGRACAO"), u("Sinkora.bin"));
  GravarConfiguracaoTexto(u("EXECUTAVEL_PAINEL"), u("  "));
  EXPECT_EQ(ExecutavelPrograma(ProgramaExterno::Integracao), u("Sinkora.bin"));
  EXPECT_EQ(ExecutavelPrograma(ProgramaExterno::PainelChamada), u("zandripainel"));
}

TEST_F(UtilProcessos, IniciarProgramaIntegracaoStartsItOnceFromTheProgramFolder) {
  IniciarProgramaIntegracao();  // no file: nothing
  EXPECT_TRUE(sistema.iniciados.isEmpty());

  writeFile(u("Sinkora"), QByteArray("#!"));  // found without regard to letter case
  IniciarProgramaIntegracao();
  ASSERT_EQ(sistema.iniciados.size(), 1);
  EXPECT_EQ(sistema.iniciados[0].programa, programDir() + u("/Sinkora"));
  EXPECT_TRUE(sistema.iniciados[0].argumentos.isEmpty());
  EXPECT_EQ(sistema.iniciados[0].pasta, programDir());

  sistema.processo(40, u("/elsewhere/sinkora"));
  IniciarProgramaIntegracao();  // already running
  EXPECT_EQ(sistema.iniciados.size(), 1);

  // The setting may name another file, also with its full path.
  writeFile(u("integracao/sk-linux"), QByteArray("#!"));
  GravarConfiguracaoTexto(u("EXECUTAVEL_INTEGRACAO"), programDir() + u("/integracao/sk-linux"));
  IniciarProgramaIntegracao();
  ASSERT_EQ(sistema.iniciados.size(), 2);
  EXPECT_EQ(sistema.iniciados[1].programa, programDir() + u("/integracao/sk-linux"));
}

TEST_F(UtilProcessos, IniciarProgramaPassesTheArgumentsAsAVector) {
  EXPECT_TRUE(IniciarPrograma(u("/opt/anydesk"), {u("/s"), u("a b; rm -rf x")}));
  ASSERT_EQ(sistema.iniciados.size(), 1);
  EXPECT_EQ(sistema.iniciados[0].argumentos, (QStringList{u("/s"), u("a b; rm -rf x")}));
  EXPECT_EQ(sistema.iniciados[0].pasta, programDir());
}

TEST_F(UtilProcessos, NamesAndAddressesOfThisComputer) {
  EXPECT_EQ(NomeComputador(), u("caixa01"));
  EXPECT_EQ(NomeTerminal(), u("caixa01"));
  EXPECT_EQ(NomeHost(), u("caixa01"));
  EXPECT_EQ(EnderecoIPLocal(), u("192.168.10.20"));
}

TEST_F(UtilProcessos, ResolverEnderecoIP) {
  sistema.enderecos[u("servidor")] = {u("10.0.0.5"), u("10.0.0.6")};
  EXPECT_EQ(ResolverEnderecoIP(u("servidor")), u("10.0.0.5"));
  EXPECT_EQ(ResolverEnderecoIP(u(" servidor ")), u("10.0.0.5"));
  // localhost and this computer's own name: the address on the network.
  EXPECT_EQ(ResolverEnderecoIP(u("localhost")), u("192.168.10.20"));
  EXPECT_EQ(ResolverEnderecoIP(u("LocalHost")), u("192.168.10.20"));
  EXPECT_EQ(ResolverEnderecoIP(u("CAIXA01")), u("192.168.10.20"));
  EXPECT_THROW(ResolverEnderecoIP(u("sem-nome")), std::runtime_error);
}

// A local listening port for the connection tests.
struct Escuta {
  int fd = -1;
  int porta = 0;
  explicit Escuta(int fila) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, fila);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    porta = ntohs(a.sin_port);
  }
  ~Escuta() { ::close(fd); }
};

TEST_F(UtilProcessos, TestarConexaoTCPToAnOpenAndAClosedPort) {
  Escuta aberta(4);
  EXPECT_EQ(TestarConexaoTCP(2000, u("127.0.0.1"), aberta.porta), 0);

  int fechada = 0;
  {
    Escuta temporaria(1);
    fechada = temporaria.porta;
  }
  QElapsedTimer t;
  t.start();
  // Refused at once: nowhere near the minute it may wait.
  EXPECT_EQ(TestarConexaoTCP(60000, u("127.0.0.1"), fechada), ECONNREFUSED);
  EXPECT_LT(t.elapsed(), 30000);

  sistema.enderecos[u("servidor")] = {u("127.0.0.1")};
  EXPECT_EQ(TestarConexaoTCP(2000, u("servidor"), aberta.porta), 0);
  EXPECT_EQ(TestarConexaoTCP(2000, u("sem-nome"), aberta.porta), kConexaoHostDesconhecido);
}

TEST_F(UtilProcessos, TestarConexaoTCPGivesUpAfterTheTimeOut) {
  // Nobody accepts: once the queue holds a connection the kernel ignores new ones.
  Escuta cheia(0);
  std::vector<int> ocupantes;
  for (int i = 0; i < 4; ++i) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(cheia.porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ocupantes.push_back(s);
  }
  ::usleep(50 * 1000);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(TestarConexaoTCP(300, u("127.0.0.1"), cheia.porta), kConexaoTempoEsgotado);
  EXPECT_GE(t.elapsed(), 300);
  EXPECT_LT(t.elapsed(), 30000);
  for (int s : ocupantes) ::close(s);
}

TEST_F(UtilProcessos, TestarConexaoTCPRefusesAnEmptyHostOrPort) {
  ScriptedDialogs d;
  d.expectMessage(u("Atenção"), u("Host inválido"));
  EXPECT_THROW(TestarConexaoTCP(100, u("  "), 80), ui::AbortException);
  d.expectMessage(u("Atenção"), u("Porta inválida"));
  EXPECT_THROW(TestarConexaoTCP(100, u("127.0.0.1"), 0), ui::AbortException);
}

TEST_F(UtilProcessos, InternetDisponivelProbesTheConfiguredSiteAndNeverRaises) {
  EXPECT_EQ(SiteTesteInternet(), u("www.google.com"));
  GravarConfiguracaoTexto(u("SITE_TESTE_INTERNET"), u("sonda.exemplo"));
  EXPECT_FALSE(InternetDisponivel());  // the name does not resolve here
  EXPECT_EQ(sistema.consultados.last(), u("sonda.exemplo"));
}

TEST_F(UtilProcessos, UrlDisponivelSendsAHeadRequest) {
  qint64 tamanho = 0;
  {
    kvtest::ServidorHttpLocal s(QByteArray(1234, 'x'));  // the length the answer names
    EXPECT_TRUE(UrlDisponivel(s.endereco() + u("/Kestrova/extra.zip"), tamanho));
    EXPECT_EQ(tamanho, 1234);
    EXPECT_EQ(s.linhasPedido(), QStringList{u("HEAD /Kestrova/extra.zip HTTP/1.1")});
  }
  {
    kvtest::ServidorHttpLocal s(QByteArray(), 200);
    EXPECT_FALSE(UrlDisponivel(s.endereco() + u("/vazio"), tamanho));
    EXPECT_EQ(tamanho, 0);
  }
  {
    kvtest::ServidorHttpLocal s(QByteArrayLiteral("not found"), 404);
    EXPECT_FALSE(UrlDisponivel(s.endereco() + u("/faltando"), tamanho));
  }
  int fechada = 0;
  {
    Escuta temporaria(1);
    fechada = temporaria.porta;
  }
  EXPECT_THROW(UrlDisponivel(QStringLiteral("http://127.0.0.1:%1/x").arg(fechada), tamanho), std::runtime_error);
}

}  // namespace
