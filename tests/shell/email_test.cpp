// The system's e-mail against a local SMTPS server: the account from the
// installation settings (its password ciphered), the XHTML body, the
// attachments that exist, and failures shown on the GUI thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <thread>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ServidorTlsLocal.h"
#include "TestDatabase.h"
#include "platform/ini/IniFile.h"
#include "shell/Email.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"

namespace {

// Gives each test a program folder, where the account settings live, and a QApplication, which the
// message dialogs and the event loop need.
class EmailTest : public kvtest::ProgramDirTest {
 protected:
  void SetUp() override {
    kvtest::ProgramDirTest::SetUp();
    kvtest::ensureQApplication();
  }
  // Points the stored account at the local server. The port comes from the running server and the
  // CA file lets its certificate be verified. The password is a parameter so that a test can store
  // one the server refuses.
  void configurar(int porta, const QString& senha) {
    GravarContaEmail({.remetente = "loja@exemplo.com.br",
                      .host = "127.0.0.1",
                      .porta = porta,
                      .senha = senha,
                      .caFile = kvtest::ServidorTlsLocal::caFile()});
  }
  // The start of every failure message; the tests append the detail they expect.
  static QString erroEsperado() { return QStringLiteral("Erro no envio do email, detalhe: "); }
};

TEST_F(EmailTest, AttachmentsThatExistReachTheServerInListOrder) {
  kvtest::ServidorSmtpsLocal servidor("loja@exemplo.com.br", "Senh@Forte1");
  configurar(servidor.porta(), "Senh@Forte1");
  EXPECT_FALSE(readFile("config.ini").contains("Senh@Forte1"));  // stored ciphered
  writeFile("tmp/caixa 12.pdf", "%PDF-1.4 caixa");
  writeFile("notas.zip", "PK zip");
  // The middle file is never created. It must be left out without a message and without stopping
  // the other two.
  const QStringList anexos{programDir() + "/tmp/caixa 12.pdf", programDir() + "/nao-existe.pdf", programDir() + "/notas.zip"};

  ScriptedDialogs d;  // nothing may be shown
  // The recipients come as one text with spaces around it and a semicolon between them. They must
  // arrive trimmed, as two envelope recipients of a single message.
  EXPECT_TRUE(EnviarEmail(" contador@exemplo.com.br; dono@exemplo.com.br ", "Fechamento de caixa",
                          "Loja <Centro> & Cia\r\nmensagem automática", anexos));
  const auto m = servidor.mensagens();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].para, (QList<QByteArray>{"contador@exemplo.com.br", "dono@exemplo.com.br"}));
  const QByteArray& dados = m[0].dados;
  EXPECT_TRUE(dados.contains("From: \"Sistema Zandri Tech\" <loja@exemplo.com.br>"));
  EXPECT_TRUE(dados.contains("\"Cliente Zandri Tech\" <dono@exemplo.com.br>"));
  EXPECT_TRUE(dados.contains("Subject: Fechamento de caixa\r\n"));
  // indexOf gives -1 for a missing name, so a > 0 together with b > a proves both that the two
  // attachments are present and that they keep the order of the list.
  const qsizetype a = dados.indexOf("filename=\"caixa 12.pdf\"");
  const qsizetype b = dados.indexOf("filename=\"notas.zip\"");
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);
  EXPECT_FALSE(dados.contains("nao-existe"));
  EXPECT_TRUE(QFile::exists(anexos[0]));  // attachments stay where they were

  // Builds the message without sending it, so the body can be checked as plain HTML and not in the
  // form it has on the wire.
  const mail::Mensagem html = MensagemEmail("loja@exemplo.com.br", "x@exemplo.com.br", "s",
                                            "Loja <Centro> & Cia\r\nmensagem automática", {});
  EXPECT_TRUE(html.html.contains("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
  EXPECT_TRUE(html.html.contains("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />"));
  EXPECT_TRUE(html.html.contains("content=\"text/html; charset=UTF-8\""));
  // The text has to be escaped before its line break becomes a br tag; in the other order the tag
  // itself would be escaped and shown as text.
  EXPECT_TRUE(html.html.contains("<h2>Loja &lt;Centro&gt; &amp; Cia<br />mensagem automática</h2>"));
}

TEST_F(EmailTest, ARefusedLoginIsShownAndNeverRaises) {
  kvtest::ServidorSmtpsLocal servidor("loja@exemplo.com.br", "Senh@Forte1");
  configurar(servidor.porta(), "outra-senha");
  ScriptedDialogs d;
  // Registered before the call, because on this thread the message appears while EnviarEmail is
  // still running.
  d.expectMessage(frmmenu().TituloAplicacao()).containing(erroEsperado() + "o servidor recusou o usuário ou a senha");
  EXPECT_FALSE(EnviarEmail("contador@exemplo.com.br", "Assunto", "Texto", {}));
  // Exactly one refused login: a wrong password is not tried again.
  EXPECT_EQ(servidor.loginsRecusados(), 1);
  EXPECT_FALSE(d.texts().join('\n').contains("outra-senha"));
}

TEST_F(EmailTest, AWorkersFailureIsShownOnTheGuiThread) {
  ScriptedDialogs d;
  ini::IniFile(ArquivoConfig()).EraseSection("INSTALACAO");  // no account at all
  // Starts as true, so the false checked below can only come from the call.
  bool enviado = true;
  std::thread trabalho([&] { enviado = EnviarEmail("contador@exemplo.com.br", "Assunto", "Texto", {}); });
  // The join comes before enviado is read, since the worker writes it through a reference.
  trabalho.join();
  EXPECT_FALSE(enviado);
  EXPECT_TRUE(d.shown().empty());  // nothing from the worker itself
  d.expectMessage(frmmenu().TituloAplicacao()).containing(erroEsperado() + "servidor de e-mail não configurado");
  // The worker only queued its message. It is shown when this thread processes its events, which
  // is why the expectation can still be registered after the join.
  QCoreApplication::processEvents();
  EXPECT_EQ(d.shown().size(), 1u);
}

}  // namespace

// One message: the recipients and copies in To, the blind copy only in the
// envelope (RCPT TO, no header names it), the reply-to addresses in Reply-To.
TEST_F(EmailTest, TheFiscalMailComponentSendsOneMessageWithBlindCopiesAndReplyTo) {
  kvtest::ServidorSmtpsLocal servidor("loja@exemplo.com.br", "Senh@Forte1");
  configurar(servidor.porta(), "Senh@Forte1");
  writeFile("danfe.pdf", "%PDF-1.4 danfe");
  ScriptedDialogs d;  // nothing may be shown

  TEmailSistema m;
  m.AddAddress("cliente@exemplo.com.br");
  m.Clear();  // forgets the earlier recipient
  m.AddAddress("cliente@exemplo.com.br");
  m.AddCC("contador@exemplo.com.br");
  m.AddBCC("oculto@exemplo.com.br");
  m.AddBCC("arquivo@exemplo.com.br");
  m.AddReplyTo("resposta@exemplo.com.br");
  m.AddReplyTo("fiscal@exemplo.com.br");
  m.setSubject("Sua NF-e");
  m.setBody("<p>Segue a nota</p>");
  m.setAltBody("Segue a nota");
  m.AddAttachment("<nfeProc/>", "../../fora/nota.xml");  // only the name counts
  m.AddAttachmentFile(programDir() + "/danfe.pdf");
  // Send returns nothing; the outcome is read from Enviado.
  m.Send();
  EXPECT_TRUE(m.Enviado());

  const auto msgs = servidor.mensagens();
  ASSERT_EQ(msgs.size(), 1u);
  // The envelope lists recipients, then copies, then blind copies, each group in the order it was
  // added.
  EXPECT_EQ(msgs[0].para, (QList<QByteArray>{"cliente@exemplo.com.br", "contador@exemplo.com.br",
                                             "oculto@exemplo.com.br", "arquivo@exemplo.com.br"}));
  const QByteArray& dados = msgs[0].dados;
  // The headers end at the first empty line. Cutting there keeps body and attachments out of the
  // header checks, while the blind addresses are searched for in the whole message.
  const QByteArray cabecalho = dados.left(dados.indexOf("\r\n\r\n"));
  // The second address is on a folded line: a line that starts with a space continues the header
  // above it.
  EXPECT_TRUE(cabecalho.contains("Reply-To: <resposta@exemplo.com.br>,\r\n <fiscal@exemplo.com.br>\r\n"))
      << cabecalho.toStdString();
  EXPECT_FALSE(dados.contains("oculto@exemplo.com.br"));
  EXPECT_FALSE(dados.contains("arquivo@exemplo.com.br"));
  EXPECT_FALSE(cabecalho.contains("Bcc"));
  EXPECT_TRUE(dados.contains("Subject: Sua NF-e\r\n"));
  EXPECT_TRUE(dados.contains("filename=\"nota.xml\""));
  EXPECT_TRUE(dados.contains("filename=\"danfe.pdf\""));
  EXPECT_FALSE(QFile::exists(programDir() + "/fora/nota.xml"));
  EXPECT_EQ(m.ResponderPara(), (QStringList{"resposta@exemplo.com.br", "fiscal@exemplo.com.br"}));

  // Blind copies alone: the To header says so; a bad reply-to address sends nothing.
  TEmailSistema so;
  so.AddBCC("oculto@exemplo.com.br");
  so.setSubject("Arquivo");
  so.Send();
  EXPECT_TRUE(so.Enviado());
  // The server keeps the messages of the whole test, so this one is at index 1, after the message
  // sent above.
  ASSERT_EQ(servidor.mensagens().size(), 2u);
  EXPECT_TRUE(servidor.mensagens()[1].dados.contains("To: undisclosed-recipients:;\r\n"));
  EXPECT_EQ(servidor.mensagens()[1].para, QList<QByteArray>{"oculto@exemplo.com.br"});
  TEmailSistema ruim;
  ruim.AddAddress("cliente@exemplo.com.br");
  // A line break inside a header value would begin a new header, here an extra Bcc. The address
  // must be refused before anything leaves, so the server's count stays at 2.
  ruim.AddReplyTo("a@b.com.br\r\nBcc: x@y.com.br");
  d.expectMessage(frmmenu().TituloAplicacao()).containing(erroEsperado() + "endereço de resposta inválido");
  ruim.Send();
  EXPECT_FALSE(ruim.Enviado());
  EXPECT_EQ(servidor.mensagens().size(), 2u);
}
