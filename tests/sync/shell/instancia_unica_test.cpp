// One companion per installation: the guard in one process, a restart that
// frees it before the new instance starts, and two real processes (the
// second asks the first to show itself and ends).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "apoio_sinkora.h"
#include "sync/shell/FilaTrabalhos.h"
#include "sync/shell/InstanciaUnica.h"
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
  QString logGeral(const QString& pasta) {
    QFile f(pasta + QStringLiteral("/LOGS/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
    return f.open(QIODevice::ReadOnly) ? txt::FromCp1252(f.readAll()) : QString();
  }
};

TEST_F(DoisProcessosTest, SegundoTerminaEPrimeiroAparece) {
  QTemporaryDir pasta(QCoreApplication::applicationDirPath() + QStringLiteral("/sinkora-XXXXXX"));
  ASSERT_TRUE(pasta.isValid());
  const QString exe = pasta.path() + QStringLiteral("/sinkora");
  if (::link(KV_SINKORA, QFile::encodeName(exe).constData()) != 0) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_SINKORA), exe));
  }
  const db::ConnectionSettings s = conn().settings();
  QFile cfg(pasta.path() + QStringLiteral("/config.ini"));
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
  cfg.write("[BANCO_DADOS]\r\nSERVER=" + s.server.toUtf8() + "\r\nNOMEBD=" + s.database.toUtf8() +
            "\r\nPORTA=" + QByteArray::number(s.port) + "\r\nUSUARIO=" + s.username.toUtf8() + "\r\n");
  cfg.close();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.path() + QStringLiteral("/xdg"));
  auto iniciar = [&](QProcess& p) {
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(pasta.path());
    p.setProgram(exe);
    p.start();
    return p.waitForStarted(10000);
  };
  QProcess primeiro, segundo;
  ASSERT_TRUE(iniciar(primeiro));
  const qint64 pid1 = primeiro.processId();
  ASSERT_TRUE(esperar([&] { return logGeral(pasta.path()).contains(QStringLiteral("Inicializando a aplicação")); }, 30000))
      << primeiro.readAllStandardError().toStdString();
  ASSERT_TRUE(iniciar(segundo));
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
#endif

}  // namespace
