// What closing a table sale of twenty items paid three ways costs in
// statements, through the query layer: the guards under the sale's and the
// cash session's locks, the closing rows, the cash movements, the items'
// commissions and the sale closed. The count does not grow with the items or
// the payments beyond their rows going as sets.
#include <gtest/gtest.h>

#include "ContagemInstrucoes.h"
#include "FechamentoFixture.h"
#include "shell/MenuServices.h"

namespace kvtest {
namespace {

class FechamentoInstrucoesTest : public FechamentoTest {
 protected:
  void SetUp() override {
    FechamentoTest::SetUp();
    QStringList linhas;
    for (int i = 1; i <= 20; ++i) linhas << QStringLiteral("(700, 1, %1, %2, 1, 4.5, 4.5, 4, 'N')").arg(i).arg(100 + i % 3);
    conn().execScript(QStringLiteral("delete from vendaitem; insert into vendaitem (ven_001, emp_001, ite_001, mat_001,"
                                     " ite_002, ite_003, ite_005, sit_001, ite_012) values ") +
                      linhas.join(QStringLiteral(", ")));
  }
};

TEST_F(FechamentoInstrucoesTest, ATwentyItemSalePaidThreeWaysClosesInFewStatements) {
  ScriptedDialogs d;
  pagar(kDinheiro, 50);
  pagar(kCredito, 30);
  pagar(kPix, 20);
  ContagemInstrucoes contagem(frmmenu().Conexao());
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada);
  if (qEnvironmentVariableIsSet("KV_MOSTRAR_INSTRUCOES")) std::printf("%s", contagem.lista().c_str());
  EXPECT_LE(contagem.instrucoes(), 13) << contagem.lista();
  EXPECT_EQ(texto(QStringLiteral("select count(*) from caixaitem where id_venda = 700")), QStringLiteral("3"));
  EXPECT_EQ(texto(QStringLiteral("select string_agg(item::text, ',' order by item) from caixaitem where id_caixa = 5")),
            QStringLiteral("1,2,3"));
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from venda where ven_001 = 700")), QStringLiteral("1"));
}

}  // namespace
}  // namespace kvtest
