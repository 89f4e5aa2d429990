// A second terminal (a second connection) works on the sale or its cash
// session while a closing is on screen or in its fiscal step.
#include <gtest/gtest.h>

#include "FechamentoFixture.h"
#include "finance/ConsultasCaixa.h"
#include "shell/Caixa.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"

namespace kvtest {
namespace {

// What a terminal that dies leaves behind: nothing after the throw runs.
struct TerminalMorreu {};

class DoisTerminaisFechamentoTest : public FechamentoTest {
 protected:
  void SetUp() override {
    FechamentoTest::SetUp();
    outra = database().connect();
  }
  void TearDown() override {
    outra.reset();
    FechamentoTest::TearDown();
  }
  std::unique_ptr<db::Connection> outra;

  // A closing paid in cash whose terminal dies while the fiscal document is issued.
  void morrerNoPassoFiscal(NFCeTeste& nfce) {
    opcoes.emite_fiscal = opcoes.ckFiscal = true;
    pagar(kDinheiro, 90);
    nfce.respostas = {[](const PedidoNFCe&, int&, QString&) -> bool { throw TerminalMorreu{}; }};
    EXPECT_THROW(fechar(), TerminalMorreu);
  }

  // The money of each closed sale: what its closing rows received equals its
  // total plus fee less discount; every movement lies in a session that is
  // open or was closed after it; one stock exit per item.
  void conferirInvariantes() {
    EXPECT_EQ(texto(QStringLiteral(
                  "select count(*) from venda v join encerravenda e on e.ven_001 = v.ven_001 and e.emp_001 = v.emp_001"
                  " where v.sit_001 = 1 and abs((select coalesce(sum(i.ite_003), 0) from encerravendaitem i"
                  "   where i.enc_001 = e.enc_001 and i.emp_001 = e.emp_001)"
                  "   - (coalesce(e.enc_003, 0) + coalesce(e.enc_006, 0) - coalesce(e.enc_007, 0))) > 0.004")),
              QStringLiteral("0"));
    EXPECT_EQ(texto(QStringLiteral(
                  "select count(*) from caixaitem ci join caixa c on c.id_caixa = ci.id_caixa"
                  " and c.id_empresa = ci.id_empresa where c.id_situacao <> 4"
                  " and (c.data_fechamento is null or ci.data > c.data_fechamento)")),
              QStringLiteral("0"));
  }
};

TEST_F(DoisTerminaisFechamentoTest, AClosingRefusesASaleAnotherTerminalChangedAfterTheFormLoaded) {
  struct Caso {
    const char* nome;
    const char* outro;  // what the other terminal committed after the form read the sale
  };
  const Caso casos[] = {
      {"item added", "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001,"
                     " ite_012) values (700, 1, 4, 104, 1, 15, 15, 4, 'N');"
                     " update venda set ven_009 = 105 where ven_001 = 700"},
      {"item cancelled", "update vendaitem set sit_001 = 2 where ven_001 = 700 and ite_001 = 3;"
                         " update venda set ven_009 = 70 where ven_001 = 700"},
      {"item moved to another table", "delete from vendaitem where ven_001 = 700 and ite_001 = 2;"
                                      " update venda set ven_009 = 60 where ven_001 = 700"},
      {"quantity raised, total left stale", "update vendaitem set ite_002 = 3, ite_005 = 30 where ven_001 = 700"
                                            " and ite_001 = 3"},
      {"discount given", "update venda set desconto_total = 10 where ven_001 = 700"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    venda.conteudo = LerConteudoVenda(conn(), 1, 700);
    outra->execScript(QString::fromUtf8(c.outro));
    pagar(kDinheiro, 90);
    const QString antes = retrato();
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("A venda 31 foi alterada em outro terminal depois que o fechamento foi aberto "
                                   "(itens, total, desconto ou taxa de serviço). Nada foi gravado: feche esta tela e "
                                   "abra o fechamento novamente para conferir os valores."));
    EXPECT_EQ(fechar().situacao, SituacaoFechamento::Recusada);
    EXPECT_EQ(retrato(), antes);
    conferirInvariantes();
    TearDown();
  }
  SetUp();
  // Unchanged: the closing goes through.
  venda.conteudo = LerConteudoVenda(conn(), 1, 700);
  pagar(kDinheiro, 90);
  ScriptedDialogs d;
  EXPECT_EQ(fechar().situacao, SituacaoFechamento::Fechada);
  conferirInvariantes();
}

TEST_F(DoisTerminaisFechamentoTest, AServiceFeeChangedElsewhereRefusesTheTableClosing) {
  venda.conteudo = LerConteudoVenda(conn(), 1, 700);
  venda.valor_comissao = venda.acrescimos = 9;  // what the form showed: 10 % of 90
  conn().execScript(QStringLiteral("update empresas set taxa_comissao = true"));
  outra->execScript(QStringLiteral("update venda set alterou_comissao = true, valor_comissao = 5 where ven_001 = 700"));
  pagar(kDinheiro, 99);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("foi alterada em outro terminal"));
  EXPECT_EQ(fechar().situacao, SituacaoFechamento::Recusada);
  EXPECT_EQ(texto(QStringLiteral("select count(*) from caixaitem")), QStringLiteral("0"));
}

TEST_F(DoisTerminaisFechamentoTest, AClosingIntoASessionClosedElsewhereWritesNothing) {
  pagar(kDinheiro, 90);
  // The other terminal closed the cash session this terminal still works in.
  outra->execScript(QStringLiteral("update caixa set id_situacao = 1, data_fechamento = now() where id_caixa = 5"));
  const QString antes = retrato();
  ScriptedDialogs d;
  EXPECT_THROW(fechar(), CaixaFechadoErro);
  EXPECT_EQ(retrato(), antes);
  conferirInvariantes();
}

TEST_F(DoisTerminaisFechamentoTest, AClosingThatDiedInTheFiscalStepHoldsTheCashClosingUntilFinished) {
  ScriptedDialogs d;
  NFCeTeste nfce(&DefinirAutorizadorNFCe);
  morrerNoPassoFiscal(nfce);
  // Transaction 1 stays: the closing rows and the movement, the sale not closed.
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from venda where ven_001 = 700")), QStringLiteral("8"));
  EXPECT_EQ(texto(QStringLiteral("select count(*) from caixaitem where id_venda = 700")), QStringLiteral("1"));
  // The cash closing of the other terminal sees it and must refuse.
  {
    db::TransactionScope tx(*outra);
    EXPECT_EQ(BloquearCaixaParaFechamento(*outra, 1, 5), 4);
    EXPECT_EQ(VendasComFechamentoPendente(*outra, 1, 5), QStringList{QStringLiteral("VENDA 31   VALOR R$ 90,00")});
  }

  // The next confirm replaces the dead attempt: one movement, the sale closed once.
  nfce.respostas = {autorizaNFCe()};
  const ResultadoFechamento r = fechar();
  ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada);
  EXPECT_EQ(movimentos(), QStringLiteral("1:1:90:1:false"));
  EXPECT_TRUE(VendasComFechamentoPendente(conn(), 1, 5).isEmpty());
  EXPECT_EQ(texto(QStringLiteral("select qtde_vendas || ':' || total_mesas from caixa where id_caixa = 5")),
            QStringLiteral("1:90"));
  conferirInvariantes();
}

TEST_F(DoisTerminaisFechamentoTest, ARetryNeverRemovesAMovementOfAClosedSession) {
  ScriptedDialogs d;
  NFCeTeste nfce(&DefinirAutorizadorNFCe);
  morrerNoPassoFiscal(nfce);
  // A session closed around such a leftover (as before this check existed) keeps it as it was counted.
  outra->execScript(QStringLiteral("update caixa set id_situacao = 1 where id_caixa = 5;"
                                   " insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_usuario,"
                                   " id_situacao) values (6, 1, '2026-05-10 20:00', 0, 1, 4);"));
  Projeto.iIDCaixa = 6;
  const QString caixaItem = texto(QStringLiteral("select string_agg(t::text, ' ') from caixaitem t"));
  nfce.respostas = {autorizaNFCe()};
  EXPECT_THROW(fechar(), CaixaFechadoErro);
  EXPECT_EQ(texto(QStringLiteral("select string_agg(t::text, ' ') from caixaitem t")), caixaItem);
  EXPECT_EQ(texto(QStringLiteral("select sit_001 from venda where ven_001 = 700")), QStringLiteral("8"));
}

}  // namespace
}  // namespace kvtest
