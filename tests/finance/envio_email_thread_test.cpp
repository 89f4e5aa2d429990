// The closing e-mail's worker thread against a local SMTPS server: the
// attachment sent and deleted afterwards, also after a failed send, whose
// message is shown on the GUI thread; the thread object frees itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ContaEmailTeste.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "finance/TEnvioEmailThread.h"
#include "platform/ini/IniFile.h"
#include "shell/Email.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"

namespace {

class EnvioEmailThreadTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
    writeFile("tmp/Caixa18-12-2026(cod-7).pdf", "%PDF-1.4 caixa 7");
    anexo = programDir() + "/tmp/Caixa18-12-2026(cod-7).pdf";
  }
  // Runs the thread to its end and until it has freed itself.
  bool executar(bool deletaanexo) {
    QPointer<TEnvioEmailThread> t = new TEnvioEmailThread(
        "ZandriTech", "dono@exemplo.com.br", "Fechamento de caixa",
        "RESTAURANTE MODELO - Fechamento de caixa (mensagem automática)", anexo, deletaanexo, false);
    QDeadlineTimer prazo(20000);
    while (t && !prazo.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return t.isNull();
  }
  QString anexo;
};

TEST_F(EnvioEmailThreadTest, TheMailCarriesThePdfWhichIsDeletedAfterwards) {
  kvtest::ServidorSmtpsLocal servidor(kvtest::kRemetenteEmailTeste, kvtest::kSenhaEmailTeste);
  kvtest::GravarContaEmailLocal(servidor);
  ScriptedDialogs d;  // nothing may be shown
  ASSERT_TRUE(executar(true));
  const auto m = servidor.mensagens();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].para, (QList<QByteArray>{"dono@exemplo.com.br"}));
  EXPECT_TRUE(m[0].dados.contains("Subject: Fechamento de caixa\r\n"));
  EXPECT_TRUE(m[0].dados.contains("filename=\"Caixa18-12-2026(cod-7).pdf\""));
  EXPECT_TRUE(m[0].dados.contains(QByteArray("%PDF-1.4 caixa 7").toBase64()));
  EXPECT_FALSE(QFile::exists(anexo));
}

TEST_F(EnvioEmailThreadTest, AFailedSendIsShownOnTheGuiThreadAndStillDeletesTheFile) {
  ini::IniFile(ArquivoConfig()).EraseSection("INSTALACAO");  // no account
  ScriptedDialogs d;
  d.expectMessage(frmmenu().TituloAplicacao()).containing("Erro no envio do email, detalhe: ");
  ASSERT_TRUE(executar(true));
  QCoreApplication::processEvents();
  EXPECT_EQ(d.shown().size(), 1u);
  EXPECT_FALSE(QFile::exists(anexo));
}

TEST_F(EnvioEmailThreadTest, WithoutDeleteTheFileStays) {
  ini::IniFile(ArquivoConfig()).EraseSection("INSTALACAO");
  ScriptedDialogs d;
  d.expectMessage(frmmenu().TituloAplicacao()).containing("Erro no envio do email, detalhe: ");
  ASSERT_TRUE(executar(false));
  QCoreApplication::processEvents();
  EXPECT_TRUE(QFile::exists(anexo));
}

}  // namespace
