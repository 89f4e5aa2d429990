// What one typed code costs the keyboard checkout in statements: the lookup
// (with the product's switches, stock and promotion), the transaction with its
// lock, the item with its history line and terminal mark, its stock exit, the
// list and the totals shown again. The count is held so a change cannot add round
// trips to the cashier's main road unnoticed.
#include <gtest/gtest.h>

#include "ContagemInstrucoes.h"
#include "pdv_apoio.h"
#include "shell/MenuServices.h"

namespace {

class PdvInstrucoesTest : public kvtest::PdvFixture {
 protected:
  void SetUp() override {
    PdvFixture::SetUp();
    for (int i = 0; i < 12; ++i) {
      produtoPdv({.id = 9420 + i, .nome = QStringLiteral("PRODUTO %1").arg(i), .preco = 2.5 + i,
                  .codigo = QStringLiteral("78910%1").arg(i, 2, 10, QLatin1Char('0'))});
      estoque(9420 + i, 1, 100);
    }
  }
};

TEST_F(PdvInstrucoesTest, ATypedCodeCostsAtMostEightStatements) {
  // Signed in: the server's clock difference is known.
  SincronizarRelogioServidor(conn());
  auto f = abrir();
  entrar(*f, QStringLiteral("7891000"));  // the first code also opens the sale
  ASSERT_TRUE(f->cabecalho.aberta);
  kvtest::ContagemInstrucoes contagem(frmmenu().Conexao());
  for (int i = 1; i < 12; ++i) {
    contagem.zerar();
    entrar(*f, QStringLiteral("78910%1").arg(i, 2, 10, QLatin1Char('0')));
    SCOPED_TRACE(i);
    EXPECT_LE(contagem.instrucoes(), 8) << contagem.lista();
    if (i == 11 && qEnvironmentVariableIsSet("KV_MOSTRAR_INSTRUCOES")) std::printf("%s", contagem.lista().c_str());
  }
  EXPECT_EQ(f->qrItens->RecordCount(), 12);
  double esperado = 0;
  for (int i = 0; i < 12; ++i) esperado += 2.5 + i;
  EXPECT_NEAR(f->cabecalho.total_venda, esperado, 1e-9);
  EXPECT_NEAR(valor(QStringLiteral("select ven_009 from venda where ven_001 = %1").arg(f->cabecalho.ven_001)).toDouble(),
              esperado, 1e-9);
}

}  // namespace
