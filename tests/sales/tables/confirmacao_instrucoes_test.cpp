// What confirming a table order costs in statements: the guards under the
// sale's locks, the items with their add-ons, history lines, stock links and
// production marks, the total and the guide, then the stored list and the
// totals shown again. The count stays the same for one item or twenty: the
// writes go as sets, so a change that puts a statement back per item fails.
#include <gtest/gtest.h>

#include "ContagemInstrucoes.h"
#include "montar_apoio.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

class ConfirmacaoInstrucoesTest : public MontarItensFixture {
 protected:
  void SetUp() override {
    MontarItensFixture::SetUp();
    for (int i = 0; i < 20; ++i)
      produto({.id = 9400 + i, .nome = QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')), .preco = 10.0 + i,
               .setor = 1 + i % 3, .impressora = i % 4});
  }
};

TEST_F(ConfirmacaoInstrucoesTest, ConfirmingOneOrTwentyItemsCostsTheSameFewStatements) {
  SincronizarRelogioServidor(conn());
  long long porItens[2] = {0, 0};
  int k = 0;
  for (int quantos : {1, 20}) {
    auto f = abrir();
    for (int i = 0; i < quantos; ++i) adicionar(*f, 9400 + i, QString::number(1 + i % 3));
    ASSERT_EQ(f->itens->Quantidade(), quantos);
    ContagemInstrucoes contagem(frmmenu().Conexao());
    f->btConfirmarClick();
    SCOPED_TRACE(quantos);
    EXPECT_LE(contagem.instrucoes(), 10) << contagem.lista();
    if (qEnvironmentVariableIsSet("KV_MOSTRAR_INSTRUCOES")) std::printf("%s", contagem.lista().c_str());
    porItens[k++] = contagem.instrucoes();
    EXPECT_EQ(f->itens->Quantidade(), 0);
  }
  EXPECT_EQ(porItens[0], porItens[1]);
  // What the twenty left behind.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700")), 21);
  EXPECT_EQ(inteiro(QStringLiteral("select count(distinct ite_001) from vendaitem where ven_001 = 700")), 21);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from historico_estoque where id_venda = 700 and tipo = 'SAIDA'"
                                   " and modulo = 'MESAS' and id_vendaitem > 0")),
            21);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700 and ite_011 = 'D' and"
                                   " ite_008 = 'N' and quantidade_impressao = ite_002")),
            21);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from movimentoestoque where id_venda = 700 and id_vendaitem is null")),
            0);
  EXPECT_EQ(linha(QStringLiteral("select round(ven_009::numeric, 2) = (select round(sum(ite_005)::numeric, 2) from"
                                 " vendaitem where ven_001 = 700) from venda where ven_001 = 700")),
            QStringLiteral("true"));
}

}  // namespace
}  // namespace kvtest
