/*
 * Runs CancelarVenda against a test database and checks what a cancellation writes to the sale,
 * its closing, receivables, cash, stock, customer account, table and audit rows. Each fixture test
 * starts from the paid sale that SetUp inserts, with both clocks pinned so that timestamps compare
 * exactly. Scripted dialogs take the place of message boxes, so a test also states which messages
 * it accepts. The tests go from the full cancellation to refusal, rollback after a database error,
 * the justification prompt, the flags and the notice to a web store. Where nothing may change, a
 * text picture of the tables is compared before and after.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/Instalacao.h"
#include "cancelamento_apoio.h"
#include "common/IntegracaoEcommerce.h"
#include "ServidorHttpLocal.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/Caixa.h"
#include "shell/Cancelamento.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "TestDatabase.h"

namespace {

// The two instants are 90 seconds apart, so an assertion can tell which clock filled a column:
// 22:15:00 is expected in the sale and receivable dates, 22:16:30 in the audit row.
const QDateTime kServidor(QDate(2026, 7, 20), QTime(22, 15, 0));
const QDateTime kLocal(QDate(2026, 7, 20), QTime(22, 16, 30));

// Sale 500 of table 5, closed and paid in cash (total 60), customer 50:
//  - items 1 (pizza x2, note " sem cebola "), 2 (juice x1) active, 3 cancelled earlier;
//  - closing 1;
//  - cash session 10 (open): receipts 1 (50) and 2 (10) of the sale, a supply 3
//    of nobody's sale, and receipt 4 (5) already reversed by movement 5;
//    cash session 11 (closed): receipt 1 (7) of the sale;
//  - receivable 1 open (instalments 1 and 2 open, 3 paid), receivable 2 paid;
//  - 20 put on the customer's account (balance -20);
//  - table 5 holds it, with a reservation name.
class CancelarVendaTest : public kvtest::CancelamentoDbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    InstalarKestrova(nullptr);  // what the program installs when its window is created
    app::setClock([] { return kLocal; });
    setRelogioServidor([](db::Connection&) { return kServidor; });
    // cancelar() passes user 0, and the checks expect 1 in the user columns, so 0 falls back to
    // this signed-in user.
    Projeto.iUsuario = 1;
    // The amounts tie together: items 1 and 2 give 2 x 25 + 1 x 10 = 60, which is the sale total,
    // the closing value and receipts 1 and 2 (50 + 10). Item 3 is already at 2 and stays outside
    // that sum. The deletes empty dependent tables first, such as vendaitem before venda, and
    // customers numbered 0 or less are kept.
    conn().execScript(QStringLiteral(
        "delete from caixaitem; delete from caixa; delete from encerravenda; delete from creceber_parcela;"
        "delete from creceber; delete from movimentocontacliente; delete from movimentoestoque;"
        "delete from setor_estoque_material; delete from historico_estoque; delete from cancelamentos;"
        "delete from cancelamentos_item; update mesa set id_venda = null; delete from mesa; delete from vendaitem;"
        "delete from venda; delete from materiais_composicao; delete from materiais; delete from clientes where "
        "cli_001 > 0;"
        "insert into clientes (cli_001, emp_001, cli_002, saldo_atual) values (50, 1, 'ANA', -20);"
        "insert into materiais (mat_001, emp_001, mat_003, mat_008, mat_012, id_setor, sit_001) values"
        "  (9001, 1, 'PIZZA', 40, 10, 2, 4), (9002, 1, 'SUCO', 8, 2, 2, 4);"
        "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (9001, 1, 1, 10);"
        // Item 1 left stock sector 3 when it was sold; nothing names item 2.
        "insert into movimentoestoque (id_empresa, id_material, quantidade, tipo_movimento, id_venda, id_vendaitem,"
        "                              id_setor) values (1, 9001, 2, 'S', 500, 1, 3);"
        "insert into caixa (id_caixa, id_empresa, id_situacao, valor_inicial) values (10, 1, 4, 100), (11, 1, 5, 0);"
        "insert into venda (ven_001, emp_001, ven_024, ven_025, sit_001, ven_009, ven_027, cli_001, canal, "
        "                   id_caixa_abertura, status_integracao) values"
        "  (500, 1, 'M', 5, 1, 60, 'MESA 5', 50, 0, 10, 1);"
        "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, ite_006, sit_001) values"
        "  (500, 1, 1, 9001, 2, 25, 50, ' sem cebola ', 4), (500, 1, 2, 9002, 1, 10, 10, null, 4),"
        "  (500, 1, 3, 9001, 1, 25, 25, null, 2);"
        "insert into encerravenda (enc_001, emp_001, ven_001, cli_001, sit_001, enc_003) values (1, 1, 500, 50, 1, 60);"
        "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, "
        "                       id_encerravenda, item_encerravenda, classificacao, observacao) values"
        "  (10, 1, 1, 'E', 50, 1, 500, 1, 1, 'V', null), (10, 1, 2, 'E', 10, 1, 500, 1, 2, 'V', null),"
        "  (10, 1, 3, 'E', 30, 1, null, null, null, 'S', 'troco'),"
        "  (10, 1, 4, 'E', 5, 1, 500, 1, 3, 'V', null),"
        "  (10, 1, 5, 'S', 5, 1, 500, 1, 3, 'E', 'Estorno do movimento 4'),"
        "  (11, 1, 1, 'E', 7, 1, 500, 1, 4, 'V', null);"
        "insert into creceber (id_creceber, id_empresa, id_cliente, id_venda, valor, id_situacao) values"
        "  (1, 1, 50, 500, 40, 4), (2, 1, 50, 500, 20, 7);"
        "insert into creceber_parcela (parcela, id_creceber, id_empresa, valor, id_situacao) values"
        "  (1, 1, 1, 20, 4), (2, 1, 1, 10, 4), (3, 1, 1, 10, 7);"
        "insert into movimentocontacliente (id_empresa, id_cliente, valor, tipo_movimento, id_venda) values"
        "  (1, 50, 20, 'S', 500);"
        "insert into mesa (mes_001, emp_001, mes_002, sit_001, id_venda, nome_reserva, telefone_reserva) values"
        "  (5, 1, 'MESA 5', 4, 500, 'JOAO', '9999'), (6, 1, 'MESA 6', 4, null, null, null);"));
  }
  void TearDown() override {
    // The setter is a free function, so its clock is not tied to the fixture object. An empty
    // function takes the fixed server time away again before the next test.
    setRelogioServidor({});
    DbTest::TearDown();
  }

  // Everything a cancellation may touch, as text.
  QString retrato() {
    QString r;
    // A table that is not in this list escapes the before and after comparison, so a cancellation
    // that starts writing to another table needs it added here.
    for (const char* tabela :
         {"venda", "vendaitem", "encerravenda", "creceber", "creceber_parcela", "caixaitem", "caixa",
          "movimentoestoque", "setor_estoque_material", "historico_estoque", "movimentocontacliente", "clientes",
          "mesa", "cancelamentos", "cancelamentos_item", "materiais"}) {
      // Each row is cast to text as a whole and the rows are sorted by that text, so a change in
      // physical row order cannot make equal states differ. The coalesce covers an empty table,
      // for which string_agg gives null.
      r += QString::fromLatin1(tabela) + QLatin1Char(':') +
           valor(QStringLiteral("select coalesce(string_agg(t::text, E'\\n' order by t::text), '') from %1 t")
                     .arg(QString::fromLatin1(tabela)))
               .toString() +
           QLatin1Char('\n');
    }
    return r;
  }

  // With the first three flags true and the fourth false, cash, stock and account are reversed and
  // the success message appears. The flags test passes the opposite four and gets neither. The
  // last argument is the table that holds the sale.
  bool cancelar(const QString& justificativa, int usuario = 0) {
    return CancelarVenda(500, usuario, justificativa, true, true, true, false, 5);
  }
};

// The justification goes in with blanks on both sides, and the checks find it trimmed in the
// sale's note, the stock history, the audit rows and the log.
TEST_F(CancelarVendaTest, ClosedCashSaleIsTakenBackOnceInEveryTable) {
  ScriptedDialogs d;
  // The expectation has to be registered before the call, because the message comes up while
  // CancelarVenda is running.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
  ASSERT_TRUE(cancelar(QStringLiteral("  cliente desistiu  ")));

  // The sale.
  auto v =
      conn().exec(QStringLiteral("select sit_001, dat_001_2, dat_001_3, usu_001_2, usu_001_3, ven_027, "
                                 "       cancelou_sistema, ifood_cancelado_automatico, status_integracao "
                                 "  from venda where ven_001 = 500"));
  // Situation 2 is cancelled; the sale was inserted with 1.
  EXPECT_EQ(v->value(0, 0).toInt(), 2);
  EXPECT_EQ(v->value(0, 1).toDateTime(), kServidor);
  EXPECT_EQ(v->value(0, 2).toDateTime(), kServidor);
  EXPECT_EQ(v->value(0, 3).toInt(), 1);
  EXPECT_EQ(v->value(0, 4).toInt(), 1);
  // The old note "MESA 5" is kept, and the trimmed justification follows it after one blank.
  EXPECT_EQ(v->value(0, 5).toString(), QStringLiteral("MESA 5 cliente desistiu"));
  EXPECT_TRUE(v->value(0, 6).toBool());
  EXPECT_FALSE(v->value(0, 7).toBool());
  EXPECT_EQ(v->value(0, 8).toInt(), 0);  // to be sent again by the companion program

  // Closing, receivables (paid or not) and the open instalments.
  EXPECT_EQ(valor(QStringLiteral("select sit_001 from encerravenda where enc_001 = 1")).toInt(), 2);
  // The date literal is kServidor written out, so a receivable stamped from the local clock would
  // not be counted. Receivable 2 was at 7 before and must be among the two.
  EXPECT_EQ(contar(QStringLiteral("creceber"), QStringLiteral("id_situacao = 2 and id_usuario_cancelamento = 1 and "
                                                              "data_cancelamento = '2026-07-20 22:15:00'")),
            2);
  auto p = conn().exec(QStringLiteral("select parcela, id_situacao from creceber_parcela order by parcela"));
  EXPECT_EQ(p->value(0, 1).toInt(), 2);
  EXPECT_EQ(p->value(1, 1).toInt(), 2);
  // The paid instalment keeps its 7, although its receivable is cancelled. An update that picked
  // instalments by receivable alone would fail here.
  EXPECT_EQ(p->value(2, 1).toInt(), 7);

  // Cash: receipts 1 and 2 reversed once each; the supply, the movement reversed
  // earlier, its reversal and the closed session stay as they were.
  auto c =
      conn().exec(QStringLiteral("select item, tipo_movimento, classificacao, valor, observacao from caixaitem "
                                 " where id_caixa = 10 and item > 5 order by item"));
  // Session 10 ended at item 5, so items above 5 are the new movements. A third row would mean
  // that receipt 4 was reversed again: it is an 'E' movement of sale 500 as well, so choosing by
  // sale and type is not enough.
  ASSERT_EQ(c->rows(), 2);
  // The note names the reversed movement in the same form as seeded movement 5, "Estorno do
  // movimento 4".
  EXPECT_EQ(c->value(0, 4).toString(), QStringLiteral("Estorno do movimento 1"));
  EXPECT_EQ(c->value(1, 4).toString(), QStringLiteral("Estorno do movimento 2"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(c->value(i, 1).toString(), QStringLiteral("S"));
    EXPECT_EQ(c->value(i, 2).toString(), QStringLiteral("E"));
  }
  // A reversal carries the receipt's amount as a positive number; the type 'S' gives the
  // direction.
  EXPECT_DOUBLE_EQ(c->value(0, 3).toDouble(), 50);
  EXPECT_DOUBLE_EQ(c->value(1, 3).toDouble(), 10);
  // The receipt of 7 belongs to the sale too, but its session is closed, so no reversal may be
  // added there.
  EXPECT_EQ(contar(QStringLiteral("caixaitem"), QStringLiteral("id_caixa = 11")), 1);

  // Stock: each active item back where it was taken from (item 1 into sector 3,
  // where its sale movement took it; item 2, which no movement names, into its
  // product's sector 2), with their notes and history.
  auto m = conn().exec(QStringLiteral("select id_material, tipo_movimento, quantidade, observacao, id_setor, id_venda, "
                                      "       id_vendaitem = (select id_vendaitem from vendaitem where ven_001 = 500 "
                                      "                         and ite_001 = case id_material when 9001 then 1 else 2 end) "
                                      "  from movimentoestoque where tipo_movimento = 'E' order by id_material"));
  // The 'E' filter leaves out the seeded 'S' movement. Item 3 was cancelled earlier and must not
  // bring stock back a second time, hence two rows for three items.
  ASSERT_EQ(m->rows(), 2);
  // The item's note " sem cebola " is joined with a single blank and loses its trailing one. A
  // null note leaves just the prefix, whose final blank is part of the expected text.
  EXPECT_EQ(m->value(0, 3).toString(), QStringLiteral("ESTORNO DE VENDA sem cebola"));
  EXPECT_EQ(m->value(1, 3).toString(), QStringLiteral("ESTORNO DE VENDA "));
  EXPECT_EQ(m->value(0, 4).toInt(), 3);
  EXPECT_EQ(m->value(1, 4).toInt(), 2);
  for (int i = 0; i < 2; ++i) {
    // 2 - i is the sold quantity: 2 of product 9001 in row 0 and 1 of product 9002 in row 1.
    EXPECT_DOUBLE_EQ(m->value(i, 2).toDouble(), 2 - i);
    EXPECT_EQ(m->value(i, 5).toInt(), 500);
    // Column 6 is a comparison made in the query, with 9001 looked up as item 1 and any other
    // product as item 2. A null id_vendaitem would give null, which toBool reads as false.
    EXPECT_TRUE(m->value(i, 6).toBool());  // the item's row id, as the sale cancellation always named it
  }
  // SetUp inserts no stock row for product 9001 in sector 3, so the quantity of 2 comes from the
  // return alone.
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select quantidade from setor_estoque_material where id_material = 9001 "
                                        "and id_setor = 3"))
                       .toDouble(),
                   2);
  // The 10 already in sector 1 must stay. A return to wherever the product has stock would make it
  // 12.
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select quantidade from setor_estoque_material where id_material = 9001 "
                                        "and id_setor = 1"))
                       .toDouble(),
                   10);
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select quantidade from setor_estoque_material where id_material = 9002 "
                                        "and id_setor = 2"))
                       .toDouble(),
                   1);
  auto h =
      conn().exec(QStringLiteral("select tipo, modulo, id_produto, qtde, total, custo, fornecedor, id_venda, obs "
                                 "  from historico_estoque order by id_produto"));
  ASSERT_EQ(h->rows(), 2);
  EXPECT_EQ(h->value(0, 0).toString(), QStringLiteral("ENTRADA"));
  EXPECT_EQ(h->value(0, 1).toString(), QStringLiteral("CANCELAMENTO"));
  EXPECT_DOUBLE_EQ(h->value(0, 3).toDouble(), 2);
  // The history entry has a total of 0 although the item was sold for 50, and its supplier column
  // holds -1.
  EXPECT_DOUBLE_EQ(h->value(0, 4).toDouble(), 0);
  EXPECT_EQ(h->value(0, 6).toInt(), -1);
  EXPECT_EQ(h->value(0, 7).toInt(), 500);
  EXPECT_EQ(h->value(0, 8).toString(), QStringLiteral("cliente desistiu"));

  // The customer's account: 20 back, balance 0.
  EXPECT_DOUBLE_EQ(valor(QStringLiteral("select saldo_atual from clientes where cli_001 = 50")).toDouble(), 0);
  // The seeded account movement is of type 'S', so this counts only the counter-entry.
  EXPECT_EQ(contar(QStringLiteral("movimentocontacliente"),
                   QStringLiteral(
                       "tipo_movimento = 'E' and valor = 20 and observacao = 'Estono de venda' and id_venda = 500")),
            1);

  // The table is free and its reservation gone; the other table untouched.
  auto t = conn().exec(
      QStringLiteral("select id_venda, sit_001, nome_reserva, telefone_reserva from mesa where mes_001 = 5"));
  EXPECT_TRUE(t->isNull(0, 0));
  // The table was at 4 before as well, so this checks that its situation survives while the link
  // and the reservation are cleared.
  EXPECT_EQ(t->value(0, 1).toInt(), 4);
  EXPECT_TRUE(t->isNull(0, 2));
  EXPECT_TRUE(t->isNull(0, 3));

  // Audit rows: the sale, and the items that were not cancelled before.
  auto a = conn().exec(
      QStringLiteral("select id_venda, id_usuario, valor, data, imprimiu, justificativa from cancelamentos"));
  ASSERT_EQ(a->rows(), 1);
  // The audit value is the sale total of 60, without the 25 of the item cancelled earlier.
  EXPECT_DOUBLE_EQ(a->value(0, 2).toDouble(), 60);
  // The audit row takes the local clock, unlike the sale itself, which takes the server's.
  EXPECT_EQ(a->value(0, 3).toDateTime(), kLocal);
  EXPECT_FALSE(a->value(0, 4).toBool());
  EXPECT_EQ(a->value(0, 5).toString(), QStringLiteral("cliente desistiu"));
  auto ai =
      conn().exec(QStringLiteral("select item, id_material, qtde, valor, justificativa from cancelamentos_item "
                                 " order by item"));
  // Item 3 gets no audit row because it was already cancelled, yet the vendaitem count of 3
  // further down shows that its own row is stamped with the others.
  ASSERT_EQ(ai->rows(), 2);
  EXPECT_EQ(ai->value(0, 0).toInt(), 1);
  EXPECT_EQ(ai->value(1, 0).toInt(), 2);
  EXPECT_DOUBLE_EQ(ai->value(0, 2).toDouble(), 2);
  // This is the line total, 2 x 25, and not the unit price.
  EXPECT_DOUBLE_EQ(ai->value(0, 3).toDouble(), 50);
  EXPECT_EQ(ai->value(0, 4).toString(), QStringLiteral("Cancelamento Total Venda: cliente desistiu"));

  // Every item cancelled.
  EXPECT_EQ(contar(QStringLiteral("vendaitem"),
                   QStringLiteral("sit_001 = 2 and justificativa_cancelamento = 'CANCELAMENTO VENDA FINALIZADA' "
                                  "and id_usuario_cancelamento = 1")),
            3);

  // The failure test requires this line to be absent after failed attempts, so it may be logged
  // only once the database work has succeeded.
  EXPECT_TRUE(
      logDoDia().contains(QStringLiteral("[INFORMACAO]: Cancelou Venda: 500, Justificativa: cliente desistiu")));
}

TEST_F(CancelarVendaTest, ACancelledSaleIsRefusedAndNothingChanges) {
  {
    // The block ends this dialog script before the second one is created, so the stricter
    // expectations below stand alone.
    ScriptedDialogs d;
    d.allowAll();
    ASSERT_TRUE(cancelar(QStringLiteral("primeira vez")));
  }
  // The picture is taken after the first cancellation and already holds its reversals. A second
  // round of cash, stock or account entries would show up as extra rows.
  const QString antes = retrato();
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("A venda 500 já está cancelada!"));
  EXPECT_FALSE(cancelar(QStringLiteral("segunda vez")));
  EXPECT_EQ(retrato(), antes);

  // No sale at all: refused the same way, before any prompt.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda 999 não encontrada!"));
  // The justification is empty here and no script answers the prompt, so the sale has to be looked
  // up before a justification is asked for.
  EXPECT_FALSE(CancelarVenda(999, 0, QString(), true, true, true, false, 0));
  EXPECT_EQ(retrato(), antes);
}

TEST_F(CancelarVendaTest, AFailureHalfWayLeavesTheDatabaseAsItWas) {
  // One function serves all the triggers: it raises an error at whichever statement the current
  // trigger is attached to.
  conn().execScript(
      QStringLiteral("create function falha_teste() returns trigger language plpgsql as $$ "
                     "begin raise exception 'falha de teste'; end $$;"));
  const QString antes = retrato();
  // Failures early, in the middle and at the very last statement.
  for (const char* gatilho :
       {"before update on encerravenda", "before insert on movimentoestoque", "before update on mesa",
        "before insert on cancelamentos_item", "before update of status_integracao on vendaitem"}) {
    // The last trigger in the list names a column, so PostgreSQL fires it only for updates that
    // set status_integracao. Earlier updates of the items pass, and the failure comes at the later
    // statement.
    conn().execScript(QStringLiteral("create trigger gatilho_teste %1 for each row execute function falha_teste()")
                          .arg(QString::fromLatin1(gatilho)));
    ScriptedDialogs d;  // neither the success message nor anything else
    // The database error must reach the caller rather than turn into a false result.
    EXPECT_THROW(cancelar(QStringLiteral("vai falhar")), db::Error) << gatilho;
    // The last word of the trigger text is its table: "before update on mesa" gives "mesa".
    const QString gatilhoTabela = QString::fromLatin1(gatilho).section(QLatin1Char(' '), -1);
    // A trigger left in place would stop the following rounds at its own, earlier point, and the
    // later statements would not be tested.
    conn().execScript(QStringLiteral("drop trigger gatilho_teste on %1").arg(gatilhoTabela));
    // Equality here means that everything written before the failing statement was rolled back,
    // including the change to the sale itself.
    EXPECT_EQ(retrato(), antes) << gatilho;
  }
  EXPECT_FALSE(logDoDia().contains(QStringLiteral("Cancelou Venda")));

  // With the fault gone the same sale cancels normally.
  ScriptedDialogs d;
  // The retry would be refused as already cancelled if a failed attempt had left the sale at 2.
  d.allowAll();
  EXPECT_TRUE(cancelar(QStringLiteral("agora vai")));
}

TEST_F(CancelarVendaTest, AnEmptyJustificationIsAskedForAndWithoutOneNothingIsCancelled) {
  kvtest::ensureQApplication();
  QString resposta;
  QStringList janelas;
  // The lambda runs in place of the modal loop and returns the modal result. It holds resposta by
  // reference, so each block below can set a different answer before calling.
  auto modal = kvtest::ModalScript::of<TfrmMemo>([&](TfrmMemo& f) {
    janelas << f.windowTitle() + QLatin1Char('|') + f.lbTitulo->text() + QLatin1Char('|') + f.edTitulo->text();
    f.Memo1->setPlainText(resposta);
    // Tag 1 stands for a confirmed prompt and 0 for one that was given up.
    f.Tag = resposta.isEmpty() ? 0 : 1;
    return f.Tag;
  });

  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("É necessário uma justificativa!"));
    resposta.clear();
    // Three blanks count as no justification, so the prompt opens, and its empty answer ends the
    // attempt.
    EXPECT_FALSE(cancelar(QStringLiteral("   ")));
  }
  EXPECT_EQ(valor(QStringLiteral("select sit_001 from venda where ven_001 = 500")).toInt(), 1);
  // SetUp stored 1 here, so this flag is reset even when the prompt is given up, while the sale
  // keeps situation 1. A comparison of the full table picture would therefore not hold in this
  // test.
  EXPECT_EQ(valor(QStringLiteral("select status_integracao from venda where ven_001 = 500")).toInt(), 0);
  EXPECT_EQ(contar(QStringLiteral("cancelamentos")), 0);
  // Six is the seeded number of movements: five in session 10 and one in session 11.
  EXPECT_EQ(contar(QStringLiteral("caixaitem")), 6);

  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda cancelada com sucesso!"));
    resposta = QStringLiteral(" mesa errada ");
    EXPECT_TRUE(cancelar(QString()));
  }
  EXPECT_EQ(valor(QStringLiteral("select justificativa from cancelamentos")).toString(), QStringLiteral("mesa errada"));
  // The prompt opened twice, once for the blanks and once for the null string.
  ASSERT_EQ(janelas.size(), 2);
  EXPECT_EQ(janelas[0], QStringLiteral("Justificativa de Cancelamento|Venda|500"));
}

TEST_F(CancelarVendaTest, QuietFlagsAndUserChooseWhatIsDone) {
  ScriptedDialogs d;  // quiet: no message at all
  // User 7 is given explicitly and must win over the signed-in user 1. With no expectation
  // registered, the success message must stay away.
  ASSERT_TRUE(CancelarVenda(500, 7, QStringLiteral("sem estornos"), false, false, false, true, 0));
  EXPECT_EQ(valor(QStringLiteral("select usu_001_3 from venda where ven_001 = 500")).toInt(), 7);
  EXPECT_EQ(contar(QStringLiteral("vendaitem"), QStringLiteral("id_usuario_cancelamento = 7")), 3);
  EXPECT_EQ(contar(QStringLiteral("caixaitem")), 6);
  EXPECT_EQ(contar(QStringLiteral("movimentoestoque"), QStringLiteral("tipo_movimento = 'E'")), 0);
  // The one row is the seeded 'S' movement, so the customer's account got no counter-entry.
  EXPECT_EQ(contar(QStringLiteral("movimentocontacliente")), 1);
  // The table is freed and the audit rows written whatever the flags.
  EXPECT_EQ(contar(QStringLiteral("mesa"), QStringLiteral("id_venda is not null")), 0);
  EXPECT_EQ(contar(QStringLiteral("cancelamentos")), 1);
}

TEST_F(CancelarVendaTest, WebStoreOrdersTellTheStoreTheyWereCancelled) {
  kvtest::ensureQApplication();
  kvtest::ServidorHttpLocal loja(QByteArray("5"));
  // The store address is read from this ini file; pointing it at the local server lets the test
  // see the requests.
  ini::IniFile ini(TConfigECommerce::ArquivoIntegracaoLoja());
  ini.WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("URL"), loja.endereco() + QStringLiteral("/gerente1"));
  ini.WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("PREFIXO_TOKEN"), QStringLiteral("K7x2Pq9LmZ"));
  // The three sales differ in what decides the notice: 501 is of channel 2 with a numeric order,
  // 502 of channel 2 with an order that is not a number, and 503 of channel 1.
  conn().execScript(QStringLiteral(
      "update empresas set emp_014 = 'loja@exemplo.com.br' where emp_001 = 1;"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_009, canal, pedido_ifood) values"
      "  (501, 1, 'D', 1, 30, 2, '4321'), (502, 1, 'D', 1, 30, 2, 'LJ-77'), (503, 1, 'D', 1, 30, 1, '888');"));

  // pedido is the idPedido expected in the request. The order 'LJ-77' of sale 502 cannot be sent
  // as a number and goes out as 0.
  struct Caso {
    int venda;
    const char* pedido;  // nullptr: nothing sent
  } casos[] = {{501, "4321"}, {502, "0"}, {503, nullptr}};
  for (const Caso& c : casos) {
    ScriptedDialogs d;
    d.allowAll();
    // The server keeps adding to its list of request lines, so each case is judged by the growth
    // and not by the total.
    const int antes = loja.linhasPedido().size();
    ASSERT_TRUE(CancelarVenda(c.venda, 0, QStringLiteral("pedido cancelado"), true, true, true, false, 0));
    const QStringList pedidos = loja.linhasPedido();
    if (!c.pedido) {
      EXPECT_EQ(pedidos.size(), antes) << c.venda;
      continue;
    }
    // This has to stop the test on failure, because last() needs a list that is not empty.
    ASSERT_EQ(pedidos.size(), antes + 1) << c.venda;
    // Only the parts before and after the token are compared; its value is not checked.
    EXPECT_TRUE(
        pedidos.last().startsWith(QStringLiteral("GET /gerente1/_mudancaStatus.php?email=loja@exemplo.com.br&token=")))
        << pedidos.last().toStdString();
    EXPECT_TRUE(
        pedidos.last().endsWith(QStringLiteral("&idPedido=%1&situacao=5 HTTP/1.1").arg(QString::fromLatin1(c.pedido))))
        << pedidos.last().toStdString();
  }

  // A store that does not answer does not stop the cancellation.
  loja.responder(500, QByteArray("erro"));
  conn().execScript(
      QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, canal, pedido_ifood) values"
                     "  (504, 1, 'D', 1, 2, '9')"));
  ScriptedDialogs d;
  d.allowAll();
  EXPECT_TRUE(CancelarVenda(504, 0, QStringLiteral("x"), true, true, true, true, 0));
  EXPECT_EQ(valor(QStringLiteral("select sit_001 from venda where ven_001 = 504")).toInt(), 2);
}

}  // namespace
