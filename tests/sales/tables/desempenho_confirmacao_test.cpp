// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*DesempenhoConfirmacao*'):
// confirming 20 pending items of a table ("Confirmar - F4": the transaction,
// then the stored list and the totals read again), the confirmation's
// transaction alone, and the same statements with the same values sent by psql
// as one script in one transaction (psql's own start-up measured apart and
// taken off).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "montar_apoio.h"
#include "platform/app/Clock.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace kvtest {
namespace {

// The products 9400 to 9419, the lines added in the form, the script's inserts and both count
// checks depend on this number, so the form and psql always write equally many rows.
constexpr int kItens = 20;
constexpr int kVezes = 30;

// Sorts its own copy, so the caller's samples keep their order. With an even count it takes the
// upper of the two middle values: of 30 samples, index 15, the 16th smallest. The vector must not
// be empty.
double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Doubles each quote inside the text, so a terminal named D'AGUA becomes 'D''AGUA' and the script
// still parses.
QString literal(const QString& t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

class DesempenhoConfirmacaoTest : public MontarItensFixture {
 protected:
  void SetUp() override {
    MontarItensFixture::SetUp();
    // Prices run from 10 to 29, sectors cycle through 1 to 3 and printers through 0 to 3.
    // comVinteItens() and script() compute the same ids, and script() the same prices, from the
    // index, so a change here has to be made there too.
    for (int i = 0; i < kItens; ++i)
      produto({.id = 9400 + i, .nome = QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')), .preco = 10.0 + i,
               .setor = 1 + i % 3, .impressora = i % 4});
    mesa({.id = 4});
    venda({.id = 701, .mesa = 4});
    conn().execScript(QStringLiteral("analyze materiais; analyze vendaitem; analyze movimentoestoque;"));
  }

  // Each round has to start from empty tables: script() numbers its items 1 to 20 outright, and
  // the count checks expect exactly 20 rows for the sale.
  void limpar() {
    conn().execScript(QStringLiteral("delete from vendaitem; delete from historico_estoque; delete from movimentoestoque;"
                                     " delete from vendaitemopcional;"));
  }
  // Called before the timer starts, so opening the form and adding the items stay out of the
  // measurement. Quantities go 1, 2, 3, 1 and so on, the same formula script() uses.
  std::unique_ptr<TfrmMontarItensMesa> comVinteItens() {
    auto f = abrir();
    for (int i = 0; i < kItens; ++i) adicionar(*f, 9400 + i, QString::number(1 + i % 3));
    EXPECT_EQ(f->itens->Quantidade(), kItens);
    return f;
  }

  // The confirmation's statements with the values it writes, for sale 701.
  QString script() {
    // A transaction-level advisory lock is held until the commit at the end of the script, so it
    // covers every insert between.
    QString s = QStringLiteral("begin;\nselect pg_advisory_xact_lock(hashtext(lower('vendaitem')), 701);\n");
    const QString agora = literal(app::agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    const QString terminal = literal(NomeTerminal());
    for (int i = 0; i < kItens; ++i) {
      const int produto = 9400 + i, item = i + 1;
      const double qtd = 1 + i % 3, preco = 10.0 + i;
      // These rows are inserted while the text is being built, because the update further down
      // needs their generated ids as literals. psql's time therefore covers that update but not
      // these inserts.
      const int movimento = inteiro(QStringLiteral("insert into movimentoestoque (id_empresa, id_material, quantidade,"
                                                   " tipo_movimento, id_venda, id_setor) values (1, %1, %2, 'S', 701, 1)"
                                                   " returning id_movimento")
                                        .arg(produto)
                                        .arg(qtd));
      // The highest number is read again before each insert, as the confirmation does.
      s += QStringLiteral("select coalesce(max(ite_001), 0) from vendaitem where ven_001 = 701;\n");
      // For i = 4 this writes product 9404, quantity 2, price 14, total 28 and item 5. Each single
      // arg() fills every occurrence of the lowest placeholder left, so the order of the calls
      // matters. The last two values go in together, so a percent sign in the terminal's name is
      // not taken for a placeholder.
      s += QStringLiteral(
               "insert into vendaitem (emp_001, ven_001, mat_001, ite_002, ite_003, ite_005, ite_006, ite_001, gar_001,"
               " ite_013, ite_012, sit_001, ite_011, ite_008, tamanho, b_venda_tamanho, item_fracionado,"
               " quantidade_impressao, desconto, b_70pc_valor_unit, produto_referencia, nome_produto_referencia,"
               " calcula_comissao, data_registro, tipo_produto, nome_terminal) values (1, 701, %1, %2, %3, %4, '', %5,"
               " null, coalesce((select mat_021 from materiais where mat_001 = %1 and emp_001 = 1), 0), 'N', 4, 'N',"
               " 'N', '', false, null, %2, 0, null, null, null, false, %6, 0, %7);\n")
               .arg(produto)
               .arg(qtd)
               .arg(preco)
               .arg(qtd * preco)
               .arg(item)
               .arg(agora, terminal);
      s += QStringLiteral("insert into historico_estoque (tipo, modulo, qtde, id_produto, total, custo, fornecedor,"
                          " id_venda, id_vendaitem, usuario, data, obs) values ('SAIDA', 'MESAS', %1, %2, %3, 0, -1,"
                          " 701, %4, %5, %6, '');\n")
               .arg(qtd)
               .arg(produto)
               .arg(qtd * preco)
               .arg(item)
               .arg(Projeto.iUsuario)
               .arg(agora);
      // Ties the movement to its item, which had no number in the database when the movement was
      // inserted.
      s += QStringLiteral("update movimentoestoque set id_vendaitem = %1 where id_movimento = %2 and id_venda = 701"
                          " and id_empresa = 1;\n")
               .arg(item)
               .arg(movimento);
      s += QStringLiteral("UPDATE VENDAITEM SET ITE_013 = coalesce((select mat_021 from materiais"
                          " where mat_001 = VENDAITEM.MAT_001 and emp_001 = 1), 0), ITE_011 = 'D', ITE_008 = 'N',"
                          " QUANTIDADE_IMPRESSAO = %1 where VEN_001 = 701 and emp_001 = 1 and ITE_001 = %2;\n")
               .arg(qtd)
               .arg(item);
    }
    // The total is computed once, after the last item, and inside the same transaction.
    s += QStringLiteral("select fn_calcula_total_venda(701, 1);\nUPDATE VENDA SET ID_GUIA = NULL WHERE VEN_001 = 701;\n"
                        "commit;\n");
    return s;
  }

  // psql's wall time for the script, in milliseconds.
  double psql(const QString& texto) {
    // The file is removed when this object goes out of scope, so it has to live until psql has
    // ended.
    QTemporaryFile arquivo;
    EXPECT_TRUE(arquivo.open());
    arquivo.write(texto.toUtf8());
    // psql opens the file by name in another process and would miss whatever was still in the
    // write buffer.
    arquivo.flush();
    const db::ConnectionSettings s = database().settings();
    QProcess p;
    QElapsedTimer t;
    t.start();
    // -X keeps a personal psqlrc out of the measurement, and -o discards the rows of the selects.
    // Without ON_ERROR_STOP psql would carry on after a failed statement and still exit with 0.
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                     QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), s.server,
                                     QStringLiteral("-p"), QString::number(s.port), QStringLiteral("-U"), s.username,
                                     QStringLiteral("-d"), s.database, QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                     QStringLiteral("-f"), arquivo.fileName()});
    EXPECT_TRUE(p.waitForFinished(60000));
    const double ms = t.nsecsElapsed() / 1e6;
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return ms;
  }
};

TEST_F(DesempenhoConfirmacaoTest, DISABLED_ConfirmarVinteItens) {
  std::vector<double> confirmacao, transacao, comPsql, partida;
  for (int v = 0; v < kVezes; ++v) {
    limpar();
    {
      auto f = comVinteItens();
      QElapsedTimer t;
      t.start();
      f->btConfirmarClick();
      confirmacao.push_back(t.nsecsElapsed() / 1e6);
      ASSERT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 700")), kItens);
    }
    limpar();
    {
      auto f = comVinteItens();
      QElapsedTimer t;
      t.start();
      {
        // Same preparation as the first measurement, but without the click, so the difference
        // between the two medians is what the form does around the transaction.
        db::TransactionScope tx(conn());
        f->itens->GravarItensVenda(conn());
        tx.commit();
      }
      transacao.push_back(t.nsecsElapsed() / 1e6);
      f->itens->Esvaziar();
    }
    // The form's items belong to sale 700 and the script's to 701, so the rows just written need
    // no clearing here. Building the text, with its inserts, is over before psql() starts its
    // timer.
    const QString texto = script();
    comPsql.push_back(psql(texto));
    ASSERT_EQ(inteiro(QStringLiteral("select count(*) from vendaitem where ven_001 = 701")), kItens);
    // A trivial query through the same function costs psql's start, connection and exit, which is
    // what gets subtracted in the report.
    partida.push_back(psql(QStringLiteral("select 1;\n")));
  }
  std::printf("confirmação de %d itens, medianas de %d vezes:\n"
              "  Confirmar - F4 (transação, lista e totais relidos): %.3f ms\n"
              "  só a transação (GravarItensVenda e commit):         %.3f ms\n"
              "  psql, as mesmas instruções num script:              %.3f ms (partida do psql %.3f ms; líquido %.3f ms)\n",
              kItens, kVezes, mediana(confirmacao), mediana(transacao), mediana(comPsql), mediana(partida),
              mediana(comPsql) - mediana(partida));
}

}  // namespace
}  // namespace kvtest
