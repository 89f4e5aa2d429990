// E-mail over SMTP with TLS from the first byte, against a local SMTPS server:
// what reaches the server, a refused login, an unverified certificate, and
// addresses that would change the envelope.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ServidorTlsLocal.h"
#include "platform/mail/Smtp.h"

namespace {

// The parts of a multipart message: headers and decoded body of each.
struct Parte {
  QByteArray cabecalhos;
  QByteArray corpo;
};

QList<Parte> partes(const QByteArray& mensagem) {
  const qsizetype b = mensagem.indexOf("boundary=\"");
  const QByteArray fronteira = "--" + mensagem.mid(b + 10, mensagem.indexOf('"', b + 10) - b - 10);
  QList<Parte> r;
  qsizetype i = mensagem.indexOf(fronteira + "\r\n");
  while (i >= 0) {
    const qsizetype inicio = i + fronteira.size() + 2;
    const qsizetype fim = mensagem.indexOf("\r\n" + fronteira, inicio);
    if (fim < 0) break;
    const QByteArray bloco = mensagem.mid(inicio, fim - inicio);
    const qsizetype sep = bloco.indexOf("\r\n\r\n");
    r << Parte{bloco.left(sep), QByteArray::fromBase64(bloco.mid(sep + 4))};
    i = mensagem.indexOf(fronteira + "\r\n", fim + 2);
  }
  return r;
}

// Time limits far above what a sanitized build on a loaded machine needs: no
// case here is about a time-out.
mail::Conta conta(int porta, const char* senha = "s3nha") {
  return mail::Conta{.host = "127.0.0.1", .porta = porta, .usuario = "loja@exemplo.com.br", .senha = senha,
                     .caFile = kvtest::ServidorTlsLocal::caFile(), .connectTimeoutMs = 60000, .timeoutMs = 90000};
}

mail::Mensagem mensagem(const QList<mail::Anexo>& anexos = {}) {
  mail::Mensagem m;
  m.remetente = {"loja@exemplo.com.br", "Sistema Zandri Tech"};
  m.destinatarios = {{"contador@exemplo.com.br", "Cliente Zandri Tech"}, {"dono@exemplo.com.br", ""}};
  m.assunto = "Fechamento de caixa – março";
  m.html = "<html><body><h2>Olá</h2></body></html>";
  m.anexos = anexos;
  return m;
}

TEST(Smtp, TheMessageReachesTheServerWithItsEnvelopeAndAttachments) {
  kvtest::ServidorSmtpsLocal servidor("loja@exemplo.com.br", "s3nha");
  QTemporaryDir d;
  QFile f(d.filePath("relatório caixa.pdf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray pdf("%PDF-1.4\n");
  for (int i = 0; i < 5000; ++i) pdf += static_cast<char>(i % 256);
  f.write(pdf);
  f.close();

  const mail::Resultado r = mail::enviar(conta(servidor.porta()), mensagem({{f.fileName(), ""}}));
  ASSERT_TRUE(r.ok) << r.erro.toStdString();
  const auto recebidas = servidor.mensagens();
  ASSERT_EQ(recebidas.size(), 1u);
  EXPECT_EQ(recebidas[0].usuario, "loja@exemplo.com.br");
  EXPECT_EQ(recebidas[0].de, "loja@exemplo.com.br");
  EXPECT_EQ(recebidas[0].para, (QList<QByteArray>{"contador@exemplo.com.br", "dono@exemplo.com.br"}));
  const QByteArray& dados = recebidas[0].dados;
  EXPECT_TRUE(dados.contains("From: \"Sistema Zandri Tech\" <loja@exemplo.com.br>\r\n"));
  EXPECT_TRUE(dados.contains("To: \"Cliente Zandri Tech\" <contador@exemplo.com.br>,\r\n <dono@exemplo.com.br>\r\n"));
  EXPECT_TRUE(dados.contains("Subject: =?UTF-8?B?"));
  const QList<Parte> p = partes(dados);
  ASSERT_EQ(p.size(), 2);
  EXPECT_TRUE(p[0].cabecalhos.contains("text/html; charset=UTF-8"));
  EXPECT_EQ(QString::fromUtf8(p[0].corpo), QString("<html><body><h2>Olá</h2></body></html>"));
  EXPECT_TRUE(p[1].cabecalhos.contains("Content-Disposition: attachment; filename*=UTF-8''relat%C3%B3rio%20caixa.pdf"));
  EXPECT_TRUE(p[1].cabecalhos.contains("application/pdf"));
  EXPECT_EQ(p[1].corpo, pdf);
}

TEST(Smtp, HeaderTextsCannotAddHeadersAndLongSubjectsAreFolded) {
  mail::Mensagem m = mensagem();
  m.assunto = "Caixa\r\nBcc: intruso@exemplo.com";
  m.remetente.nome = "Loja \"Centro\"\r\nX-Falso: 1";
  const QByteArray texto = mail::MontarMensagem(m);
  EXPECT_FALSE(texto.contains("\r\nBcc:"));
  EXPECT_FALSE(texto.contains("\r\nX-Falso"));
  EXPECT_TRUE(texto.contains("Subject: Caixa  Bcc: intruso@exemplo.com\r\n"));
  EXPECT_TRUE(texto.contains("From: \"Loja \\\"Centro\\\"  X-Falso: 1\" <loja@exemplo.com.br>\r\n"));

  m.assunto = QString(60, QChar(0x00e7));  // sixty "ç": several encoded words
  const QByteArray longo = mail::MontarMensagem(m);
  const qsizetype i = longo.indexOf("Subject: ");
  const QByteArray linha = longo.mid(i, longo.indexOf("\r\nMessage-ID") - i);
  QString decodificado;
  for (QByteArray palavra : linha.mid(9).split('\n')) {
    palavra = palavra.trimmed();
    ASSERT_TRUE(palavra.startsWith("=?UTF-8?B?") && palavra.endsWith("?=")) << palavra.constData();
    EXPECT_LE(palavra.size(), 75);
    decodificado += QString::fromUtf8(QByteArray::fromBase64(palavra.mid(10, palavra.size() - 12)));
  }
  EXPECT_EQ(decodificado, m.assunto);
}

TEST(Smtp, FailuresAreReportedInPortugueseWithoutThePassword) {
  kvtest::ServidorSmtpsLocal servidor("loja@exemplo.com.br", "s3nha");
  const mail::Resultado recusado = mail::enviar(conta(servidor.porta(), "senha-errada"), mensagem());
  EXPECT_FALSE(recusado.ok);
  EXPECT_TRUE(recusado.erro.contains("recusou o usuário ou a senha")) << recusado.erro.toStdString();
  EXPECT_FALSE(recusado.erro.contains("senha-errada"));
  EXPECT_EQ(servidor.loginsRecusados(), 1);
  EXPECT_TRUE(servidor.mensagens().empty());

  mail::Conta semAutoridade = conta(servidor.porta());
  semAutoridade.caFile.clear();  // the system's authorities do not know the test certificate
  const mail::Resultado naoVerificado = mail::enviar(semAutoridade, mensagem());
  EXPECT_FALSE(naoVerificado.ok);
  EXPECT_TRUE(naoVerificado.erro.contains("certificado")) << naoVerificado.erro.toStdString();
  EXPECT_TRUE(servidor.mensagens().empty());
}

TEST(Smtp, AddressesThatWouldChangeTheEnvelopeAreRefusedBeforeConnecting) {
  kvtest::ServidorSmtpsLocal servidor("loja@exemplo.com.br", "s3nha");
  for (const char* ruim : {"x@y>\r\nRCPT TO:<outro@exemplo.com", "sem-arroba", "a b@exemplo.com", "a@b@c", "@exemplo.com"}) {
    mail::Mensagem m = mensagem();
    m.destinatarios = {{QString::fromLatin1(ruim), ""}};
    const mail::Resultado r = mail::enviar(conta(servidor.porta()), m);
    EXPECT_FALSE(r.ok) << ruim;
    EXPECT_TRUE(r.erro.contains("destinatário inválido")) << r.erro.toStdString();
  }
  EXPECT_TRUE(servidor.comandos().isEmpty());
  EXPECT_TRUE(mail::EnderecoValido("nome.sobrenome+caixa@exemplo.com.br"));
}

}  // namespace
