#include <gtest/gtest.h>

#include "QtApp.h"
#include "TestDatabase.h"
#include "common/IntegracaoEcommerce.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "ServidorHttpLocal.h"

namespace {

// md5("K7x2Pq9LmZ" + "loja@exemplo.com.br"), worked out apart from the program.
const QString kToken = QStringLiteral("f56c606e1f0ffa73faac6318df475cd4");

class IntegracaoEcommerceTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    conn().execScript(
        QStringLiteral("update empresas set emp_014 = 'loja@exemplo.com.br', ecommerce_ativo = true "
                       " where emp_001 = 1"));
  }

  void configurar(const QString& url, const QString& prefixo = QStringLiteral("K7x2Pq9LmZ")) {
    ini::IniFile ini(TConfigECommerce::ArquivoIntegracaoLoja());
    ini.WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("URL"), url);
    ini.WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("PREFIXO_TOKEN"), prefixo);
  }
};

TEST_F(IntegracaoEcommerceTest, SettingsComeFromTheCompanyAndTheIniFile) {
  configurar(QStringLiteral("https://loja.exemplo.com.br/gerente1/"));
  TConfigECommerce config;
  EXPECT_EQ(config.URL, QStringLiteral("https://loja.exemplo.com.br/gerente1"));
  EXPECT_EQ(config.Email, QStringLiteral("loja@exemplo.com.br"));
  EXPECT_EQ(config.Token, kToken);
  EXPECT_TRUE(config.Ativo);
  // Blanks around the e-mail do not change the token.
  EXPECT_EQ(TConfigECommerce::CalcularToken(QStringLiteral("K7x2Pq9LmZ"), QStringLiteral("  loja@exemplo.com.br \t")),
            kToken);
}

TEST_F(IntegracaoEcommerceTest, CancelledStatusIsSentAndOnlyTheAnswerFiveCountsAsTaken) {
  kvtest::ServidorHttpLocal loja;
  configurar(loja.endereco() + QStringLiteral("/gerente1"));

  struct Caso {
    int status;
    const char* corpo;
    bool aceito;
    int resposta;
  } casos[] = {
      {200, "5", true, 5},  {200, "5 ", false, -1},  // a trailing blank is not a number
      {200, "2", false, 2}, {200, "<html><body>erro</body></html>", false, -1},
      {500, "5", true, 5},  // an error status is an answer like any other
      {404, "", false, -1},
  };
  int enviados = 0;
  for (const Caso& c : casos) {
    loja.responder(c.status, QByteArray(c.corpo));
    TIntegracaoEcommerce cliente;
    EXPECT_EQ(cliente.StatusCancelado(123), c.aceito) << c.corpo;
    EXPECT_EQ(cliente.FResponse, c.resposta) << c.corpo;
    ++enviados;
  }
  const QStringList pedidos = loja.linhasPedido();
  ASSERT_EQ(pedidos.size(), enviados);
  EXPECT_EQ(pedidos.first(), QStringLiteral("GET /gerente1/_mudancaStatus.php?email=loja@exemplo.com.br&token=") +
                                 kToken + QStringLiteral("&idPedido=123&situacao=5 HTTP/1.1"));
}

TEST_F(IntegracaoEcommerceTest, NoStoreOrNoAnswerGivesFalseWithoutRaising) {
  {
    // No address configured: nothing is sent.
    configurar(QString());
    TIntegracaoEcommerce cliente;
    EXPECT_FALSE(cliente.StatusCancelado(7));
    EXPECT_EQ(cliente.FResponse, -1);
  }
  int portaLivre = 0;
  {
    kvtest::ServidorHttpLocal temporario;
    portaLivre = temporario.porta();
  }
  for (const QString& url : {QStringLiteral("http://127.0.0.1:%1/gerente1").arg(portaLivre),
                             QStringLiteral("ftp://127.0.0.1/gerente1"), QStringLiteral("nao e um endereco")}) {
    configurar(url);
    TIntegracaoEcommerce cliente;
    EXPECT_FALSE(cliente.StatusCancelado(7)) << url.toStdString();
    EXPECT_EQ(cliente.FResponse, -1) << url.toStdString();
  }
}

}  // namespace
