/*
 * Checks the tickets printed when a sale or one of its items is cancelled, and the audit rows
 * stored with them. The plain tests compose a ticket from fixed data and compare it with a golden
 * text for each paper width; the database tests call the printing functions and read cancelamentos
 * and cancelamentos_item back. Clock, current user and the IMPRIMIR_CANCELAMENTOS setting are
 * global state that the printing functions read, so the fixture pins the first two and empties
 * both tables before a test. Tests whose outcome depends on the setting write it before they
 * print.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "printing/CancelamentoImpressao.h"
#include "printing/impressoras_teste.h"
#include "ScriptedDialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

using imptest::Diferenca;
using imptest::Impressoras;
using imptest::Ouro;

// The user line is cut at the paper width: "01/09/26 12:00 Usuario: " takes 24 columns, which
// leaves 8 of 32 for the name. The title is centred with 7 blanks on both sides of its 18
// characters.
const char* kVenda32 = R"(</zera>--------------------------------|
       CANCELAMENTO VENDA       |
--------------------------------|
01/09/26 12:00 Usuario: MARIA AP|
Venda: 700   Valor R$ 42,50|
Justificativa: cliente desistiu|
--------------------------------|
</corte>|)";

// The rules stay at 32 hyphens on this paper, while the title and the user line use all 42
// columns: 24 + 18 characters of the name.
const char* kVenda42 = R"(</zera>--------------------------------|
            CANCELAMENTO VENDA            |
--------------------------------|
01/09/26 12:00 Usuario: MARIA APARECIDA DO|
Venda: 700   Valor R$ 42,50|
Justificativa: cliente desistiu|
--------------------------------|
</corte>|)";

// Here the rules grow to 48 hyphens, and 24 characters of the name fit after the 24 columns before
// it.
const char* kVenda48 = R"(</zera>------------------------------------------------|
               CANCELAMENTO VENDA               |
------------------------------------------------|
01/09/26 12:00 Usuario: MARIA APARECIDA DOS SANT|
Venda: 700   Valor R$ 42,50|
Justificativa: cliente desistiu|
------------------------------------------------|
</corte>|)";

// The title has 17 visible characters and 16 of tags, 33 in all, one too many for 32 columns.
// Centring then counts the visible text: 7 + 17 + 8 = 32. The whole quantity 2 prints without
// decimals and leaves 27 columns for the description.
const char* kItem32 = R"(</zera>--------------------------------|
       <n><in>CANCELAMENTO ITEM</n></in>        |
--------------------------------|
01/09/26 12:00 Usuario: MARIA AP|
      Pedido: 700 Item: 3       |
          N. MESA: 12           |
--------------------------------|
QTDE   DESCRIÇÃO|
--------------------------------|
   2 PIZZA CALABRESA GRANDE COM |
--------------------------------|
</corte>|)";

// With room for the tags, centring counts them as characters: 4 + 33 + 5 = 42. The odd blank goes
// to the right. A quantity of 0.5 prints as 0,50, followed by 33 characters of the description.
const char* kItem42 = R"(</zera>--------------------------------|
    <n><in>CANCELAMENTO ITEM</n></in>     |
--------------------------------|
01/09/26 12:00 Usuario: MARIA APARECIDA DO|
           Pedido: 700 Item: 3            |
               N. MESA: 12                |
--------------------------------|
QTDE   DESCRIÇÃO|
--------------------------------|
 0,50 PIZZA CALABRESA GRANDE COM BORDA |
--------------------------------|
</corte>|)";

// An empty table number drops the whole "N. MESA" line instead of printing it blank. The title is
// padded as 7 + 33 + 8 = 48.
const char* kItem48 = R"(</zera>------------------------------------------------|
       <n><in>CANCELAMENTO ITEM</n></in>        |
------------------------------------------------|
01/09/26 12:00 Usuario: MARIA APARECIDA DOS SANT|
              Pedido: 700 Item: 3               |
------------------------------------------------|
QTDE   DESCRIÇÃO|
------------------------------------------------|
 0,50 PIZZA CALABRESA GRANDE COM BORDA RECHEA|
------------------------------------------------|
</corte>|)";

// The 5 seconds do not show on the tickets, which print 12:00, but the audit row must return the
// complete timestamp.
const QDateTime kLocal(QDate(2026, 9, 1), QTime(12, 0, 5));

class CancelamentoImpressaoTest : public kvtest::DbTest {
 protected:
  // The base SetUp runs first because conn() is used below. User 4 is the id expected in the audit
  // row.
  void SetUp() override {
    DbTest::SetUp();
    app::setClock([] { return kLocal; });
    Projeto.iUsuario = 4;
    conn().execScript(QStringLiteral("delete from cancelamentos; delete from cancelamentos_item;"));
  }
};

TEST_F(CancelamentoImpressaoTest, TheAuditRowIsAlwaysWrittenAndTheTicketOnlyWhenTheTerminalPrints) {
  for (bool imprime : {false, true}) {
    SCOPED_TRACE(imprime);
    // Both passes write one row per table, so the tables are emptied again; otherwise the second
    // pass would find two rows.
    conn().execScript(QStringLiteral("delete from cancelamentos; delete from cancelamentos_item;"));
    frmmenu().GravaBoolean(QStringLiteral("IMPRIMIR_CANCELAMENTOS"), imprime);

    ImprimeCancelamentoVenda(700, QStringLiteral("cliente desistiu"), QStringLiteral("CAIXA"), 42.5);
    auto v = conn().exec(
        QStringLiteral("select id_venda, id_usuario, valor, data, imprimiu, justificativa from cancelamentos"));
    ASSERT_EQ(v->rows(), 1);
    EXPECT_EQ(v->value(0, 0).toInt(), 700);
    EXPECT_EQ(v->value(0, 1).toInt(), 4);
    EXPECT_DOUBLE_EQ(v->value(0, 2).toDouble(), 42.5);
    EXPECT_EQ(v->value(0, 3).toDateTime(), kLocal);
    // The row exists in both passes; imprimiu records whether printing was switched on.
    EXPECT_EQ(v->value(0, 4).toBool(), imprime);
    EXPECT_EQ(v->value(0, 5).toString(), QStringLiteral("cliente desistiu"));

    // The value 20 comes before the quantity 0.5 in this call, while the query below lists qtde
    // before valor.
    ImprimeCancelamentoItem(700, 3, 9001, QStringLiteral("12"), QStringLiteral("PIZZA"), QStringLiteral("queimou"), 20,
                            0.5);
    auto i =
        conn().exec(QStringLiteral("select id_venda, id_usuario, item, qtde, valor, data, imprimiu, justificativa, "
                                   "       id_material from cancelamentos_item"));
    ASSERT_EQ(i->rows(), 1);
    EXPECT_EQ(i->value(0, 2).toInt(), 3);
    EXPECT_DOUBLE_EQ(i->value(0, 3).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(i->value(0, 4).toDouble(), 20);
    EXPECT_EQ(i->value(0, 6).toBool(), imprime);
    EXPECT_EQ(i->value(0, 7).toString(), QStringLiteral("queimou"));
    EXPECT_EQ(i->value(0, 8).toInt(), 9001);

    // The ticket functions return the state of the setting. An empty justification or description
    // is accepted.
    EXPECT_EQ(ImprimirTicketCancelamentoVenda(700, QString(), QStringLiteral("CAIXA"), 1), imprime);
    EXPECT_EQ(ImprimirTicketCancelamentoItem(700, 3, 9001, QString(), QString(), QString(), 1, 1), imprime);
  }
}

// Both tables keep the first 400 of the 450 characters; an insert refused for its length would
// leave no audit row at all.
TEST_F(CancelamentoImpressaoTest, AJustificationLongerThanTheColumnIsCutNotRefused) {
  const QString longa(450, QLatin1Char('x'));
  ImprimeCancelamentoVenda(700, longa, QStringLiteral("CAIXA"), 1);
  ImprimeCancelamentoItem(700, 1, 9001, QString(), QString(), longa, 1, 1);
  EXPECT_EQ(conn().exec(QStringLiteral("select length(justificativa) from cancelamentos"))->value(0, 0).toInt(), 400);
  EXPECT_EQ(conn().exec(QStringLiteral("select length(justificativa) from cancelamentos_item"))->value(0, 0).toInt(),
            400);
}

// ---------------------------------------------------------------- the tickets

TEST(TicketCancelamento, TextosEm32_42E48Colunas) {
  // The name has 32 characters and the description 41, so both are cut at all three widths: at 48
  // columns 24 characters of the name and 39 of the description remain.
  const QString usuario = QStringLiteral("MARIA APARECIDA DOS SANTOS SOUZA");
  const QString descricao = QStringLiteral("PIZZA CALABRESA GRANDE COM BORDA RECHEADA");
  struct Caso {
    int colunas;
    const char* venda;
    const char* item;
    double qtde;
    const char* mesa;
  };
  const Caso casos[] = {
      {32, kVenda32, kItem32, 2, "12"},  // the title's tags do not fit: centred on the visible text
      {42, kVenda42, kItem42, 0.5, "12"},
      {48, kVenda48, kItem48, 0.5, ""},  // the touch counter: no table line
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colunas);
    const DadosCancelamento d{.colunas = c.colunas, .agora = kLocal, .usuario = usuario};
    const QString venda = MontarTicketCancelamentoVenda(d, 700, QStringLiteral("cliente desistiu"), 42.5);
    EXPECT_TRUE(venda == Ouro(c.venda)) << Diferenca(venda, Ouro(c.venda));
    const QString item = MontarTicketCancelamentoItem(d, 700, 3, QString::fromLatin1(c.mesa), descricao, c.qtde);
    EXPECT_TRUE(item == Ouro(c.item)) << Diferenca(item, Ouro(c.item));
  }
}

// Text from the user, the table, the reason and the product may look like printer tags. It has to
// be escaped, or it would act as a command on the paper.
TEST(TicketCancelamento, DadosComTagsSaemComoTexto) {
  const DadosCancelamento d{.colunas = 48, .agora = kLocal, .usuario = QStringLiteral("ANA</corte>")};
  const QString venda = MontarTicketCancelamentoVenda(d, 1, QStringLiteral("</abre_gaveta>"), 1);
  const QString item = MontarTicketCancelamentoItem(d, 1, 1, QStringLiteral("<e>"), QStringLiteral("</corte>"), 1);
  for (const QString& t : {venda, item}) {
    // The one cut left is the ticket's own closing tag; the copies inside the user name and the
    // description must not count as tags.
    EXPECT_EQ(t.count(QStringLiteral("</corte>")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("</abre_gaveta>")));
    EXPECT_FALSE(t.contains(QStringLiteral("<e>")));
  }
}

TEST_F(CancelamentoImpressaoTest, OTicketDoItemSaiNaImpressoraDoSetorDoProdutoOuNaCozinha) {
  // id_setor is 1 for all four products, so it cannot be what picks the printer. mat_021 differs:
  // 1 goes to PIZZA, 3 to BAR, and both 0 and null fall back to COZINHA.
  conn().execScript(QStringLiteral(
      "delete from materiais where mat_001 between 9001 and 9004; "
      "insert into materiais (mat_001, emp_001, mat_003, id_setor, mat_021) values "
      "  (9001, 1, 'PIZZA', 1, 1), (9002, 1, 'SEM SETOR', 1, 0), (9003, 1, 'NULO', 1, null), "
      "  (9004, 1, 'BAR', 1, 3)"));
  for (const char* s : {"PIZZA", "COZINHA", "BAR", "CAIXA"}) imptest::SecaoImpressora(QString::fromLatin1(s), 42);
  frmmenu().GravaBoolean(QStringLiteral("IMPRIMIR_CANCELAMENTOS"), true);
  Projeto.sUsuario = QStringLiteral("MARIA");
  Impressoras imp;
  // The item call takes no printer name: the printer follows from the product id. The sale call
  // further down names its printer itself.
  ImprimeCancelamentoItem(700, 1, 9001, QStringLiteral("12"), QStringLiteral("PIZZA"), QStringLiteral("x"), 1, 1);
  ImprimeCancelamentoItem(700, 2, 9002, QString(), QStringLiteral("SEM SETOR"), QStringLiteral("x"), 1, 1);
  ImprimeCancelamentoItem(700, 3, 9003, QString(), QStringLiteral("NULO"), QStringLiteral("x"), 1, 1);
  ImprimeCancelamentoItem(700, 4, 9004, QString(), QStringLiteral("BAR"), QStringLiteral("x"), 1, 1);
  ImprimeCancelamentoVenda(700, QStringLiteral("x"), QStringLiteral("CAIXA"), 10);
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("PIZZA"), QStringLiteral("COZINHA"), QStringLiteral("COZINHA"),
                                      QStringLiteral("BAR"), QStringLiteral("CAIXA")}));
  // 42 columns: the 32-hyphen rule; the text model prints the text as composed.
  EXPECT_TRUE(imp.jobs[0].texto.contains(QStringLiteral("\r\n--------------------------------\r\n")));
  EXPECT_TRUE(imp.jobs[0].texto.contains(QStringLiteral("N. MESA: 12")));
  // The second job was printed with an empty table number and so has no table line.
  EXPECT_FALSE(imp.jobs[1].texto.contains(QStringLiteral("N. MESA")));
  EXPECT_TRUE(imp.jobs[4].texto.contains(QStringLiteral("CANCELAMENTO VENDA")));
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from cancelamentos_item where imprimiu"))->value(0, 0).toInt(), 4);

  // Off: the audit rows and no ticket.
  frmmenu().GravaBoolean(QStringLiteral("IMPRIMIR_CANCELAMENTOS"), false);
  ImprimeCancelamentoItem(700, 5, 9001, QString(), QStringLiteral("PIZZA"), QStringLiteral("x"), 1, 1);
  ImprimeCancelamentoVenda(701, QStringLiteral("x"), QStringLiteral("CAIXA"), 10);
  // Still the five jobs from before: with the setting off, the two calls above added rows but no
  // ticket.
  EXPECT_EQ(imp.jobs.size(), 5);
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from cancelamentos_item where not imprimiu"))->value(0, 0).toInt(),
            1);
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from cancelamentos where id_venda = 701"))->value(0, 0).toInt(), 1);
}

TEST_F(CancelamentoImpressaoTest, UmaFalhaDaImpressoraNaoDesfazOCancelamento) {
  imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  frmmenu().GravaBoolean(QStringLiteral("IMPRIMIR_CANCELAMENTOS"), true);
  Impressoras imp;
  imp.semPapel << QStringLiteral("CAIXA");
  ScriptedDialogs d;
  // The expected message is registered before the call, because the dialog appears while the
  // ticket is being printed.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi possível imprimir o cancelamento na impressora CAIXA\r\n"
                                                            "Detalhes do erro: Impressora sem papel"));
  // The result is true although the paper is out: it tells that printing was switched on, not that
  // a ticket came out.
  EXPECT_TRUE(ImprimirTicketCancelamentoVenda(700, QStringLiteral("x"), QStringLiteral("CAIXA"), 10));

  // A printer that cannot be set up prints nothing and says so in the status bar.
  imp.semPapel.clear();
  imp.recusadas << QStringLiteral("CAIXA");
  EXPECT_TRUE(ImprimirTicketCancelamentoVenda(700, QStringLiteral("x"), QStringLiteral("CAIXA"), 10));
  // A single status line shows that the paper failure above went to the dialog alone, while the
  // refused connection was reported here.
  EXPECT_EQ(imp.status, QStringList{QStringLiteral("Erro Impressora POS: Conexão recusada")});
  EXPECT_TRUE(imp.jobs.isEmpty());
}

}  // namespace
