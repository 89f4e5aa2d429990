// One companion per installation: the guard in one process, a restart that
// frees it before the new instance starts, and two real processes (the
// second asks the first to show itself and ends).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>

#include "apoio_sinkora.h"
#include "sync/shell/FilaTrabalhos.h"
#include "shell/InstanciaUnica.h"
#include "sync/shell/ProgramaSinkora.h"

namespace {

class InstanciaUnicaTest : public kvtest::SinkoraTest {};

TEST_F(InstanciaUnicaTest, GuardaNumProcesso) {
  TInstanciaUnica a(programDir()), b(programDir());
  ASSERT_TRUE(a.Adquirir());
  EXPECT_TRUE(QFile::exists(TInstanciaUnica::ArquivoTrava(programDir())));
  EXPECT_FALSE(b.Adquirir());
  a.Liberar();
  EXPECT_TRUE(b.Adquirir());
  b.Liberar();
}

TEST_F(InstanciaUnicaTest, ReiniciarLiberaAGuardaAntesDeIniciarANova) {
  kvtest::LancadorFalso lancador;
  TInstanciaUnica guarda(programDir());
  ASSERT_TRUE(guarda.Adquirir());
  TfrmPrincipal j(conn());
  j.setInstancia(&guarda);
  bool livreAoIniciar = false;
  lancador.aoIniciar = [&] {
    TInstanciaUnica nova(programDir());
    livreAoIniciar = nova.Adquirir();
  };
  j.dxbrlrgbtn1Click();
  j.Fila().Processar();
  EXPECT_EQ(lancador.iniciados, QStringList{QCoreApplication::applicationFilePath()});
  EXPECT_TRUE(livreAoIniciar) << "the new instance found the guard free";
  EXPECT_FALSE(guarda.Ativa());

  // A start that fails: this one keeps running and takes the guard back.
  lancador.iniciar = false;
  lancador.aoIniciar = nullptr;
  ASSERT_TRUE(guarda.Adquirir());
  j.dxbrlrgbtn1Click();
  j.Fila().Processar();
  EXPECT_TRUE(guarda.Ativa());
  EXPECT_EQ(linhasLogGeral().filter(QStringLiteral("Não foi possível reiniciar")).size(), 1);
}

#ifdef KV_SINKORA
// The real program, from a folder of its own (a hard link of the executable:
// the program folder is the executable's).
class DoisProcessosTest : public kvtest::SinkoraTest {
 protected:
  bool esperar(const std::function<bool()>& condicao, int ms) {
    QDeadlineTimer prazo(ms);
    while (!condicao()) {
      if (prazo.hasExpired()) return false;
      QThread::msleep(50);
    }
    return true;
  }
  // The program in a folder of its own, with the test database's settings or none.
  bool prepararPasta(const QString& pasta, bool comBanco) {
    const QString exe = pasta + QStringLiteral("/sinkora");
    if (::link(KV_SINKORA, QFile::encodeName(exe).constData()) != 0 && !QFile::copy(QStringLiteral(KV_SINKORA), exe))
      return false;
    if (!comBanco) return true;
    const db::ConnectionSettings s = conn().settings();
    QFile cfg(pasta + QStringLiteral("/config.ini"));
    if (!cfg.open(QIODevice::WriteOnly)) return false;
    cfg.write("[BANCO_DADOS]\r\nSERVER=" + s.server.toUtf8() + "\r\nNOMEBD=" + s.database.toUtf8() +
              "\r\nPORTA=" + QByteArray::number(s.port) + "\r\nUSUARIO=" + s.username.toUtf8() + "\r\n");
    return true;
  }
  // Started from `pasta` itself, or from another working folder.
  bool iniciar(QProcess& p, const QString& pasta, const QString& pastaTrabalho = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/xdg"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(pastaTrabalho.isEmpty() ? pasta : pastaTrabalho);
    p.setProgram(pasta + QStringLiteral("/sinkora"));
    p.start();
    return p.waitForStarted(10000);
  }
  QString logGeral(const QString& pasta) {
    QFile f(pasta + QStringLiteral("/LOGS/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_F(DoisProcessosTest, SegundoTerminaEPrimeiroAparece) {
  QTemporaryDir pasta(QCoreApplication::applicationDirPath() + QStringLiteral("/sinkora-XXXXXX"));
  ASSERT_TRUE(pasta.isValid());
  ASSERT_TRUE(prepararPasta(pasta.path(), true));
  QProcess primeiro, segundo;
  ASSERT_TRUE(iniciar(primeiro, pasta.path()));
  const qint64 pid1 = primeiro.processId();
  ASSERT_TRUE(esperar([&] { return logGeral(pasta.path()).contains(QStringLiteral("Inicializando a aplicação")); }, 30000))
      << primeiro.readAllStandardError().toStdString();
  ASSERT_TRUE(iniciar(segundo, pasta.path()));
  EXPECT_TRUE(segundo.waitForFinished(20000));
  EXPECT_EQ(segundo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(segundo.exitCode(), 0);
  EXPECT_EQ(primeiro.state(), QProcess::Running);
  EXPECT_TRUE(esperar([&] { return logGeral(pasta.path()).contains(QStringLiteral("Nova inicialização do programa: janela exibida")); },
                      10000));
  EXPECT_EQ(logGeral(pasta.path()).count(QStringLiteral("Inicializando a aplicação")), 1) << "the second never started its window";

  ::kill(static_cast<pid_t>(pid1), SIGTERM);
  EXPECT_TRUE(primeiro.waitForFinished(10000));
  if (segundo.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(segundo.processId()), SIGKILL);
}

// Started from a shell in another folder: its settings are found and its
// files written in its program folder, nothing in the folder it came from.
TEST_F(DoisProcessosTest, IniciadoDeOutraPastaTrabalhaNaPastaDoPrograma) {
  QTemporaryDir pasta(QCoreApplication::applicationDirPath() + QStringLiteral("/sinkora-XXXXXX"));
  QTemporaryDir outra;
  ASSERT_TRUE(pasta.isValid() && outra.isValid());
  ASSERT_TRUE(prepararPasta(pasta.path(), true));
  QProcess p;
  ASSERT_TRUE(iniciar(p, pasta.path(), outra.path()));
  EXPECT_TRUE(esperar([&] { return logGeral(pasta.path()).contains(QStringLiteral("Inicializando a aplicação")); }, 30000))
      << p.readAllStandardError().toStdString();
  EXPECT_FALSE(logGeral(pasta.path()).contains(QStringLiteral("Erro de integração"))) << logGeral(pasta.path()).toStdString();
  EXPECT_TRUE(QFileInfo(pasta.path() + QStringLiteral("/LOGS/IFOOD")).isDir());
  EXPECT_EQ(QDir(outra.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  EXPECT_TRUE(p.waitForFinished(10000));
}

TEST_F(DoisProcessosTest, SemBancoAJanelaSobeERegistraPorQue) {
  QTemporaryDir pasta(QCoreApplication::applicationDirPath() + QStringLiteral("/sinkora-XXXXXX"));
  ASSERT_TRUE(pasta.isValid());
  ASSERT_TRUE(prepararPasta(pasta.path(), false));
  QProcess p;
  ASSERT_TRUE(iniciar(p, pasta.path()));
  EXPECT_TRUE(esperar([&] { return logGeral(pasta.path()).contains(QStringLiteral("Erro de integração: Não encontrei: ")); },
                      30000))
      << logGeral(pasta.path()).toStdString();
  // Still running (no dialog waits for anyone), stopped by its id.
  EXPECT_FALSE(p.waitForFinished(300));
  EXPECT_EQ(p.state(), QProcess::Running);
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  EXPECT_TRUE(p.waitForFinished(10000));
}
#endif

}  // namespace
