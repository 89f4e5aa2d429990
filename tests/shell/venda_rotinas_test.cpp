// Sale ids and the sale-id sequence, the sale record routines and the value lookups.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "util_apoio.h"

namespace {

// Goes through UTF-8, so accented literals such as "João" or "Usuário" compare correctly with text
// read from the database.
QString u(const char* s) { return QString::fromUtf8(s); }

class VendaRotinas : public kvtest::DbTest {
 protected:
  // Hides the base's static method, so it has to call it first for the database to exist. The rows
  // go in once for the whole suite and through a connection of their own that ends with this
  // method. Tests rely on these ids: user 3 is the only one marked as waiter here, and customer 8
  // has no CPF.
  static void SetUpTestSuite() {
    kvtest::DbTest::SetUpTestSuite();
    auto c = database().connect();
    kvtest::garantirEsquemaVenda(*c);
    c->execScript(QStringLiteral(R"SQL(
      insert into usuarios (usu_001, usu_002, usu_003) values (2, 'Maria', 'maria'), (3, 'João', 'joao'),
        (5, 'Guia Pedro', 'pedro');
      update usuarios set b_funcao_garcom = true where usu_001 = 3;
      insert into clientes (cli_001, emp_001, cli_002, cli_004) values (7, 1, 'Ana', '529.982.247-25'),
        (8, 1, 'Bia', null);
    )SQL"));
  }

  // Empties only the sale tables. Rows that a test puts into products, customers, companies,
  // payment methods or tables are not removed here, which is why such tests mostly clean up at
  // their end.
  void SetUp() override {
    kvtest::DbTest::SetUp();
    for (const char* t : {"vendaitem", "venda", "vendadesconto", "venda_pag_antecipado"})
      ExecutarSQL(QStringLiteral("delete from ") + QLatin1String(t));
    // After a restart the value 1 has not been handed out yet, so the next default id is 1 itself
    // and not 2.
    ExecutarSQL(QStringLiteral("alter sequence seq_venda_id restart 1"));
  }

  // A sale inserted the way the sale screens do it: with an explicit id.
  static void inserirVenda(int id, int empresa = 1) {
    // An explicit ven_001 does not move seq_venda_id. Tests use this to make the sequence lag
    // behind the ids in the table.
    ExecutarSQLParametros(
        QStringLiteral("insert into venda (ven_001, emp_001, sit_001, ven_024) values (:id, :emp, 0, 'B')"),
        ArrayDeVariant(id, empresa));
  }

  // Reads the sequence without using up a value, as nextval would. With is_called false,
  // last_value is still to be given: 1 after a restart at 1. With it true, the next is one higher:
  // 51 after setval to 50.
  long long proximoDaSequencia() {
    auto r =
        conn().exec(QStringLiteral("select case when is_called then last_value + 1 else last_value end "
                                   "from seq_venda_id"));
    return r->value(0, 0).toLongLong();
  }

  // Leaves ven_001 out so that the column default takes it from the sequence. The connection is a
  // parameter because the tests use this to act as the companion program on a session of its own.
  static int idPadrao(db::Connection& c) {
    return c.exec(QStringLiteral("insert into venda (emp_001) values (1) returning ven_001"))->value(0, 0).toInt();
  }
};

// ----------------------------------------------------------------- sale ids

TEST_F(VendaRotinas, ProximoIdVendaIsTheHighestIdPlusOneOverAllCompanies) {
  // An empty table gives 1, the lowest id.
  EXPECT_EQ(ProximoIdVenda(), 1);
  inserirVenda(5);
  inserirVenda(9);
  EXPECT_EQ(ProximoIdVenda(), 10);
  // Id 15 belongs to company 2 and still raises the result to 16: sale ids are counted across
  // companies, although the key of a sale includes the company.
  inserirVenda(15, 2);
  EXPECT_EQ(ProximoIdVenda(), 16);
}

TEST_F(VendaRotinas, ReiniciarSequenciaVendaPutsTheNextValueAfterTheId) {
  // Zero and negative ids are ignored and leave the sequence where it was. Moving it for them
  // would ask for a value below its minimum of 1, or for 1 again.
  ReiniciarSequenciaVenda(0);
  ReiniciarSequenciaVenda(-4);
  EXPECT_EQ(proximoDaSequencia(), 1);

  ReiniciarSequenciaVenda(10);
  EXPECT_EQ(proximoDaSequencia(), 11);
  // Moving the sequence must leave its other settings as they were: step 1, the full bigint range,
  // no cached values and no wrapping round.
  auto r =
      conn().exec(QStringLiteral("select increment_by, min_value, max_value, cache_size, cycle from pg_sequences "
                                 "where sequencename = 'seq_venda_id'"));
  EXPECT_EQ(r->value(0, 0).toLongLong(), 1);
  EXPECT_EQ(r->value(0, 1).toLongLong(), 1);
  EXPECT_EQ(r->value(0, 2).toLongLong(), 9223372036854775807LL);
  EXPECT_EQ(r->value(0, 3).toLongLong(), 1);
  EXPECT_FALSE(r->value(0, 4).toBool());

  // Never back: the companion program already took ids up to 50.
  conn().exec(QStringLiteral("select setval('seq_venda_id', 50)"));
  ReiniciarSequenciaVenda(10);
  EXPECT_EQ(proximoDaSequencia(), 51);
}

TEST_F(VendaRotinas, KestrovaInsertThenCompanionDefaultInsertGiveTwoSales) {
  // Sales of earlier days, inserted with explicit ids: the sequence lags behind.
  inserirVenda(40);
  // The highest id is now 41 while the sequence would still give 1.
  inserirVenda(41);
  // The routine picks the id, hands it to the callback, which does the insert, and returns the
  // same id.
  const int id = InserirVendaComProximoId([](int idVenda) { inserirVenda(idVenda); });
  EXPECT_EQ(id, 42);

  auto sinkora = database().connect();
  // Gives 43 only because the call before moved the sequence past 42. Had it stayed behind, the
  // default would have started from 1 again.
  const int idSinkora = idPadrao(*sinkora);
  EXPECT_EQ(idSinkora, 43);
  int vendas = 0;
  BuscarInteiro(vendas, QStringLiteral("select count(distinct ven_001) from venda where ven_001 in (42, 43)"));
  EXPECT_EQ(vendas, 2);

  // And the other way round: the companion's id is not taken again.
  EXPECT_EQ(InserirVendaComProximoId([](int idVenda) { inserirVenda(idVenda); }), 44);
}

TEST_F(VendaRotinas, InserirVendaComProximoIdNeverTakesAnIdTheSequenceMayStillGive) {
  inserirVenda(3);
  conn().exec(QStringLiteral("select setval('seq_venda_id', 80)"));  // ids handed out but not inserted
  // Two candidates compete: 4, from the highest id in the table, and 81, from the sequence. The
  // larger one must win, since ids up to 80 may be in use by a program that has not inserted its
  // sales yet.
  const int id = InserirVendaComProximoId([](int idVenda) { inserirVenda(idVenda); });
  EXPECT_EQ(id, 81);
  EXPECT_EQ(proximoDaSequencia(), 82);
}

TEST_F(VendaRotinas, InserirVendaComProximoIdRollsBackWithTheInsert) {
  inserirVenda(7);
  // The exception comes after the insert, when both the new row and the moved sequence are
  // pending. It must reach the caller unchanged, and the transaction the routine opened must be
  // closed by then.
  EXPECT_THROW(InserirVendaComProximoId([](int idVenda) {
                 inserirVenda(idVenda);
                 throw std::runtime_error("falhou depois do insert");
               }),
               std::runtime_error);
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(ProximoIdVenda(), 8);
  // This holds only if the sequence is moved by a transactional command such as alter sequence.
  // PostgreSQL does not undo setval or nextval on rollback.
  EXPECT_EQ(proximoDaSequencia(), 1);  // the restart went back with it
}

TEST_F(VendaRotinas, InserirVendaComProximoIdJoinsTheCallersTransaction) {
  {
    // The scope is never committed, so its destructor rolls back. The routine must leave that
    // decision to the caller: if it committed by itself, the sale would outlive the block and the
    // next id would be 2.
    db::TransactionScope tx(conn());
    InserirVendaComProximoId([](int idVenda) { inserirVenda(idVenda); });
    EXPECT_TRUE(conn().InTransaction());
    // rolled back at the end of the scope
  }
  EXPECT_EQ(ProximoIdVenda(), 1);
}

// Runs the two programs against each other. The callback keeps the transaction open while a thread
// does a default insert on a second connection, and a third connection watches that insert wait.
// When the callback returns, the transaction ends, the insert goes on and takes the next id.
TEST_F(VendaRotinas, ACompanionInsertMeanwhileWaitsAndTakesTheNextId) {
  inserirVenda(20);
  auto sinkora = database().connect();
  // A separate connection, because the companion's one is busy inside its blocked insert.
  auto monitor = database().connect();
  // Read before the thread starts, so that the companion's connection is never used from two
  // threads at once.
  const int pidSinkora = sinkora->backendPid();
  // 0 means the insert has not finished, -1 that it failed, and a positive number is the id it
  // got. It is atomic because the thread writes it while the test reads it.
  std::atomic<int> idSinkora{0};
  // Declared outside the callback so that it can be joined after the transaction has ended. A join
  // inside the callback would hang, as the thread waits for that very transaction.
  std::thread companheiro;
  bool esperou = false;

  const int id = InserirVendaComProximoId([&](int idVenda) {
    inserirVenda(idVenda);
    companheiro = std::thread([&] {
      // An exception that left the thread function would end the whole process, so a failure is
      // reported as -1 and shows up in the final comparison.
      try {
        idSinkora = idPadrao(*sinkora);
      } catch (const std::exception&) {
        idSinkora = -1;
      }
    });
    // The companion's insert must wait for this transaction.
    for (int i = 0; i < 6000 && !esperou; ++i) {
      // A lock request not yet granted proves that the insert is blocked in the database and not
      // merely slow to start. The loop asks every 10 ms and gives up after 6000 tries, about a
      // minute.
      auto r = monitor->exec(QStringLiteral("select count(*) from pg_locks where pid = $1 and not granted"),
                             {QVariant(pidSinkora)});
      esperou = r->value(0, 0).toInt() > 0;
      if (!esperou) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The transaction is still open at this point, so the companion cannot have an id yet.
    EXPECT_EQ(idSinkora.load(), 0);
  });
  companheiro.join();
  EXPECT_TRUE(esperou);
  EXPECT_EQ(id, 21);
  // The highest id was 20, this program took 21, and the waiting insert got 22. An insert that had
  // not waited could have drawn its value before the sequence was moved.
  EXPECT_EQ(idSinkora.load(), 22);
}

// ----------------------------------------------------------------- sale record routines

TEST_F(VendaRotinas, MarcarVendaContaTouchesOnlyTheSessionCompany) {
  inserirVenda(200);
  // The same sale id in company 2 serves as the control row: a routine that filtered by id alone
  // would change it too.
  inserirVenda(200, 2);
  // The session's user, who must end up in usu_001_2.
  Projeto.iUsuario = 3;
  MarcarVendaConta(200);
  // Sorted by company, so row 0 is the session's sale and row 1 the other one. The last column is
  // the distance in seconds between the stored time and the server's, with 5 seconds allowed for
  // the run itself.
  auto r = conn().exec(
      QStringLiteral("select emp_001, sit_001, usu_001_2, abs(extract(epoch from dat_001_2 - now()::timestamp)) "
                     "from venda where ven_001 = 200 order by emp_001"));
  EXPECT_EQ(r->value(0, 1).toInt(), 21);
  EXPECT_EQ(r->value(0, 2).toInt(), 3);
  EXPECT_LT(r->value(0, 3).toDouble(), 5.0);
  EXPECT_EQ(r->value(1, 1).toInt(), 0);
  EXPECT_TRUE(r->value(1, 2).isNull());
}

TEST_F(VendaRotinas, AtualizarStatusIntegracaoVendaOnTheSaleAndItsItems) {
  const QDateTime agora(QDate(2026, 4, 1), QTime(10, 20, 30));
  // A fixed clock lets the stored date be compared for equality. It has no milliseconds that could
  // be lost on the way through the database.
  app::setClock([agora] { return agora; });
  inserirVenda(300);
  // Everything starts at 1, so that a change to 0 is visible. The item of sale 301 must keep its
  // 1.
  ExecutarSQL(
      QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, status_integracao) values "
                     "(300, 1, 1, 1), (300, 1, 2, 1), (301, 1, 1, 1)"));
  AtualizarStatusIntegracaoVenda(300, false);
  // With union all the equal rows stay apart, giving one sale and two items. A plain union would
  // merge them into a single row.
  auto r = conn().exec(
      QStringLiteral("select status_integracao, data_atualizacao_integracao from venda where ven_001 = 300 union all "
                     "select status_integracao, data_atualizacao_integracao from vendaitem where ven_001 = 300"));
  ASSERT_EQ(r->rows(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r->value(i, 0).toInt(), 0);
    EXPECT_EQ(r->value(i, 1).toDateTime(), agora);
  }
  int outra = 0;
  BuscarInteiro(outra, QStringLiteral("select status_integracao from vendaitem where ven_001 = 301"));
  EXPECT_EQ(outra, 1);

  AtualizarStatusIntegracaoVenda(300, true);
  // The two items at 1 each add up to 2.
  BuscarInteiro(outra, QStringLiteral("select sum(status_integracao) from vendaitem where ven_001 = 300"));
  EXPECT_EQ(outra, 2);
  BuscarInteiro(outra, QStringLiteral("select status_integracao from venda where ven_001 = 300"));
  EXPECT_EQ(outra, 1);
}

// Only deliveries (type D) in status 0 move to 8, and only when dated from five days back to one
// day ahead, both ends included. With the clock at 10 June, 5 June and 11 June still move, while 4
// June and 12 June stay. A sale without a date stays as well, and so does an order whose entry
// form is open.
TEST_F(VendaRotinas, EncerrarDeliveriesAntigos) {
  const QDateTime agora(QDate(2026, 6, 10), QTime(12, 0, 0));
  app::setClock([agora] { return agora; });
  struct Caso {
    int id;
    const char* tipo;
    int situacao;
    QDateTime data;
    // The status expected after the run. For rows the routine must leave alone it equals situacao.
    int depois;
  };
  const Caso casos[] = {
      {1, "D", 0, agora.addDays(-6), 0},
      {2, "D", 0, agora.addDays(-5), 8},
      {3, "D", 0, agora.addDays(-4), 8},
      {4, "D", 0, agora, 8},
      {5, "D", 0, agora.addDays(1), 8},
      {6, "D", 0, agora.addDays(2), 0},
      {7, "M", 0, agora, 0},
      {8, "D", 1, agora, 1},
      {9, "D", 0, QDateTime(), 0},
      {10, "D", 0, agora, 0},  // its entry form is open on another terminal
      {11, "D", 0, agora, 8},  // its entry form was open there and is closed again
  };
  // An invalid QDateTime, as in case 9, is stored as null by way of an empty QVariant.
  for (const Caso& c : casos)
    ExecutarSQLParametros(
        QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004) "
                       "values (:id, 1, :tipo, :sit, :data)"),
        ArrayDeVariant(c.id, u(c.tipo), c.situacao, c.data.isValid() ? QVariant(c.data) : QVariant()));
  // The same order number in another company is that company's to move.
  ExecutarSQLParametros(QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004) "
                                       "values (4, 2, 'D', 0, :data)"),
                        ArrayDeVariant(agora));
  // A second connection plays the other terminal. It is declared before the locks, so it is
  // destroyed after them and is still there when they are released.
  auto outroTerminal = database().connect();
  // Lives until the test ends, so order 10 is still locked when the old deliveries are closed. The
  // lock on 11 lasts only for the inner block.
  TravaEdicaoPedidoDelivery digitando(*outroTerminal, 10);
  ASSERT_TRUE(digitando.Obtida());
  {
    TravaEdicaoPedidoDelivery fechado(*outroTerminal, 11);
    ASSERT_TRUE(fechado.Obtida());
    // While one terminal holds it, nobody else gets it, and everybody sees it held.
    TravaEdicaoPedidoDelivery aqui(conn(), 11);
    // Failing to get the lock is a normal outcome, told by Obtida and not by an exception.
    EXPECT_FALSE(aqui.Obtida());
    EXPECT_TRUE(PedidoDeliveryEmEdicao(11));
    EXPECT_TRUE(PedidoDeliveryEmEdicao(*outroTerminal, 11));
  }
  // The end of the block released the lock on 11, while 10 is still held.
  EXPECT_FALSE(PedidoDeliveryEmEdicao(11));
  EXPECT_TRUE(PedidoDeliveryEmEdicao(10));
  EncerrarDeliveriesAntigos();
  for (const Caso& c : casos) {
    int sit = -1;
    // The company is part of the filter because sale 4 exists in both companies.
    BuscarInteiro(sit, QStringLiteral("select sit_001 from venda where ven_001 = %1 and emp_001 = 1").arg(c.id));
    EXPECT_EQ(sit, c.depois) << "venda " << c.id;
  }
  int outraEmpresa = -1;
  BuscarInteiro(outraEmpresa, QStringLiteral("select sit_001 from venda where ven_001 = 4 and emp_001 = 2"));
  EXPECT_EQ(outraEmpresa, 0);
}

TEST_F(VendaRotinas, MarcarProdutoNaoIntegrado) {
  ExecutarSQL(
      QStringLiteral("insert into materiais (mat_001, emp_001, id_setor, integrado, sincronizado) values "
                     "(50, 1, 1, true, 1), (51, 1, 1, true, 1)"));
  // Clears both marks, integrado and sincronizado, on product 50. Product 51 starts out the same
  // and shows that nothing else is touched.
  MarcarProdutoNaoIntegrado(50);
  auto r = conn().exec(
      QStringLiteral("select mat_001, integrado, sincronizado from materiais where mat_001 in (50, 51) order by 1"));
  EXPECT_FALSE(r->value(0, 1).toBool());
  EXPECT_EQ(r->value(0, 2).toInt(), 0);
  EXPECT_TRUE(r->value(1, 1).toBool());
  EXPECT_EQ(r->value(1, 2).toInt(), 1);
}

TEST_F(VendaRotinas, IncrementarComprasCliente) {
  ExecutarSQL(QStringLiteral("update clientes set qtde_compra = 3 where cli_001 = 7"));
  ExecutarSQL(QStringLiteral("update clientes set qtde_compra = null where cli_001 = 8"));
  ExecutarSQL(
      QStringLiteral("insert into clientes (cli_001, emp_001, cli_002, qtde_compra) values (7, 2, 'Ana filial', 10)"));
  IncrementarComprasCliente(7);
  IncrementarComprasCliente(8);
  // Neither 0 nor a negative id may change a row. If -8 were taken for 8, that customer would end
  // at 3 and not at 2.
  IncrementarComprasCliente(0);
  IncrementarComprasCliente(-8);
  auto r = conn().exec(
      QStringLiteral("select cli_001, emp_001, qtde_compra from clientes where cli_001 in (7, 8) order by 1, 2"));
  ASSERT_EQ(r->rows(), 3);
  EXPECT_EQ(r->value(0, 2).toInt(), 4);
  EXPECT_EQ(r->value(1, 2).toInt(), 11);  // every row of that customer id
  EXPECT_EQ(r->value(2, 2).toInt(), 2);   // no count yet counts as 1
  // Removes the extra row, so that id 7 stands for a single customer again in the tests that look
  // up names and CPFs.
  ExecutarSQL(QStringLiteral("delete from clientes where cli_001 = 7 and emp_001 = 2"));
}

TEST_F(VendaRotinas, OrderCallPanelNumber) {
  ExecutarSQL(QStringLiteral("update empresas set painel_numero_chamada = null"));
  // A null counter counts as 0, so the first number is 1.
  EXPECT_EQ(ProximoNumeroChamadaPainel(), 1);
  ExecutarSQL(QStringLiteral("update empresas set painel_numero_chamada = 7 where emp_001 = 1"));
  ExecutarSQL(QStringLiteral(
      "insert into empresas (emp_001, emp_002, emp_004, painel_numero_chamada) values (2, 'FILIAL', '1', 30)"));
  // The number comes from the session company's 7, not from the 30 of company 2. Asking for it
  // changes nothing: the next line still gets 8.
  EXPECT_EQ(ProximoNumeroChamadaPainel(), 8);
  // Returns the new number and writes it to all companies, so company 2 drops from 30 to 8. The
  // distinct count of 1 and the maximum of 8 confirm this together.
  EXPECT_EQ(AvancarNumeroChamadaPainel(), 8);
  int diferentes = 0, numero = 0;
  BuscarInteiro(diferentes, QStringLiteral("select count(distinct painel_numero_chamada) from empresas"));
  BuscarInteiro(numero, QStringLiteral("select max(painel_numero_chamada) from empresas"));
  EXPECT_EQ(diferentes, 1);
  EXPECT_EQ(numero, 8);
  EXPECT_EQ(ProximoNumeroChamadaPainel(), 9);
  ExecutarSQL(QStringLiteral("update empresas set painel_numero_chamada = 0 where emp_001 = 1"));  // reset with F7
  // Only company 1 was reset and company 2 still holds 8, yet the count starts again at 1.
  EXPECT_EQ(AvancarNumeroChamadaPainel(), 1);
  ExecutarSQL(QStringLiteral("delete from empresas where emp_001 = 2"));
}

// ----------------------------------------------------------------- form and text helpers

TEST_F(VendaRotinas, BuscarDescricaoCodigo) {
  // Qt needs an application object before the first widget is created.
  kvtest::garantirAplicacao();
  QLineEdit edt;
  QLabel lbl;
  // The routine puts the code typed by the user in place of %d.
  const QString sql = u("select usu_002 from usuarios where usu_001 = %d");
  // Starts at a value that no call below returns, so the first check proves an assignment.
  int codigo = -1;

  // Blanks around the number are ignored.
  edt.setText(u(" 5 "));
  BuscarDescricaoCodigo(codigo, &edt, &lbl, true, u("Usuário"), sql);
  EXPECT_EQ(codigo, 5);
  EXPECT_EQ(lbl.text(), u("Guia Pedro"));

  ScriptedDialogs d;
  // The expected message is registered before the call that shows it. The name passed to the
  // routine becomes the start of its text.
  d.expectMessage(u("Atenção"), u("Usuário não encontrada(o)!"));
  edt.setText(u("77"));
  BuscarDescricaoCodigo(codigo, &edt, &lbl, true, u("Usuário"), sql);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(lbl.text(), QString());

  // Old text in the label shows that a failed lookup clears it and does not leave the name of
  // another record.
  lbl.setText(u("antigo"));
  edt.setText(u("abc"));  // not a number: code 0, not found, no message
  BuscarDescricaoCodigo(codigo, &edt, &lbl, false, u("Usuário"), sql);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(lbl.text(), QString());

  codigo = 9;
  lbl.setText(u("antigo"));
  edt.setText(u("   "));
  // An empty field resets the code and the label. No message is scripted for it, although the flag
  // for messages is true: leaving the field empty is not a failed search.
  BuscarDescricaoCodigo(codigo, &edt, &lbl, true, u("Usuário"), sql);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(lbl.text(), QString());
}

// A plain TEST without the fixture, as these two helpers need no database.
TEST(VendaRotinasTexto, FormatarNumeroPontoAndContemBits) {
  struct Numero {
    int casas;
    double valor;
    const char* texto;
  };
  // The separator is a point with no grouping of thousands, and the number is rounded to the given
  // decimals: 3.7 with none gives 4, and -1.23456 with three gives -1.235.
  const Numero numeros[] = {{2, 12.5, "12.50"},      {0, 3.7, "4"},
                            {3, -1.23456, "-1.235"}, {2, 1234567.891, "1234567.89"},
                            {2, 0, "0.00"},          {1, 0.04, "0.0"}};
  for (const Numero& n : numeros) EXPECT_EQ(FormatarNumeroPonto(n.casas, n.valor), u(n.texto)) << n.valor;

  struct Bits {
    int valor, mascara;
    bool contem;
  };
  // True when every bit of the mask is set in the value. 7 and 5 share 5, the whole mask, so it
  // holds; 5 and 7 also share 5, but the mask is 7, so it does not. An empty mask is contained in
  // any value, and -1 has all bits set.
  const Bits bits[] = {{7, 5, true}, {5, 7, false}, {0, 0, true}, {8, 8, true}, {8, 9, false}, {-1, 0x40000000, true}};
  for (const Bits& b : bits) EXPECT_EQ(ContemBits(b.valor, b.mascara), b.contem) << b.valor << " " << b.mascara;
}

// ----------------------------------------------------------------- lookups of a sale

class VendaConsultas : public VendaRotinas {
 protected:
  void SetUp() override {
    VendaRotinas::SetUp();
    // The 59 seconds show that texts cut the time to the minute: the result is 21:30, not 21:31.
    app::setClock([] { return QDateTime(QDate(2026, 7, 8), QTime(21, 30, 59)); });
    // Sale 100 has every field filled and 101 next to none; 102 to 104 vary the customer and the
    // CPF. Items in status 4 count as active and those in status 2 as cancelled. The item and the
    // prepayment of company 2, and the prepayment in status 3, are there to be left out of the
    // sums.
    conn().execScript(QStringLiteral(R"SQL(
      insert into venda (ven_001, emp_001, cli_001, nome_cliente, cpf_cliente, ven_024, canal, ven_025, id_guia,
                         id_usuario_conta, id_entregador, ven_027, nro_pessoas, ven_009, ven_008, ven_007,
                         desconto_total, troco_novo, total_pgto_antecipado, total_desconto_ifood,
                         taxa_adicional_ifood, data_abertura_novo, data_fechamento_novo)
        values (100, 1, 7, 'Ana', '', 'M', 2, 12, 5, 2, 3, 'aniversário', 4, 100.50, 10.00, 5.25, 7.5, 2.5, 30,
                3.10, 0.99, '2026-02-03 19:45:10', '2026-02-03 23:05:00');
      insert into venda (ven_001, emp_001, data_abertura_novo) values (101, 1, null);
      insert into venda (ven_001, emp_001, cli_001, cpf_cliente) values (102, 1, 7, '111.444.777-35'),
        (103, 1, 8, ''), (104, 1, 0, null);
      insert into vendaitem (ven_001, emp_001, ite_001, gar_001, sit_001, ite_005, desconto, tipo_produto) values
        (100, 1, 1, 3, 4, 40, 0, 0), (100, 1, 2, 2, 4, 60.5, 0, 0), (100, 1, 3, null, 2, 99, 1.5, 2),
        (100, 2, 4, null, 4, 1000, 0, 0);
      insert into vendaitem (ven_001, emp_001, ite_001, sit_001, ite_005) values (102, 1, 1, 2, 10), (102, 1, 2, 2, 5);
      insert into vendadesconto (id_venda, valor) values (100, 2.0), (100, 3.5), (102, 9);
      insert into venda_pag_antecipado (id_venda, id_empresa, valor, id_situacao) values
        (100, 1, 20.00, 4), (100, 1, 5.00, 4), (100, 1, 50, 3), (100, 2, 7, 4);
    )SQL"));
  }
};

// A lookup in both its forms: on the main connection and, where it has one, on
// the connection given.
#define SO_PRINCIPAL(R, f) #f, [](int v) -> R { return f(v); }, nullptr
// Expands to three initializers of a case: the routine's name for failure messages, the form on
// the main connection and the form on a given one. The lambdas choose the overload by its
// arguments, which a bare function name could not do.
#define NAS_DUAS(R, f) #f, [](int v) -> R { return f(v); }, [](db::Connection& c, int v) -> R { return f(c, v); }

TEST_F(VendaConsultas, NumbersOfASale) {
  // The last three fields are the results for sale 100, for sale 101, which exists but has null
  // fields, and for 999, which does not exist.
  struct Caso {
    const char* nome;
    std::function<double(int)> rotina;
    std::function<double(db::Connection&, int)> naConexao;
    double venda100, venda101, semVenda;
  };
  // Some results are sums. The items give 40 + 60.5 = 100.5, without the cancelled 99 and the 1000
  // of company 2. The discount rows give 2.0 + 3.5 = 5.5. The table balance is 100.50 less the
  // prepayments of 20 and 5, so 75.50, whereas the prepaid total of 30 is the field of the sale
  // itself.
  const Caso casos[] = {
      {NAS_DUAS(double, BuscarClienteVenda), 7, 0, 0},
      {SO_PRINCIPAL(double, BuscarCanalVenda), 2, 0, 0},
      {SO_PRINCIPAL(double, BuscarMesaVenda), 12, 0, 0},
      {SO_PRINCIPAL(double, BuscarGuiaVenda), 5, 0, 0},
      {NAS_DUAS(double, BuscarNumeroPessoas), 4, 0, 0},
      {NAS_DUAS(double, BuscarTotalVenda), 100.50, 0, 0},
      {NAS_DUAS(double, BuscarAcrescimoVenda), 10, 0, 0},
      {SO_PRINCIPAL(double, ObterAcrescimoVenda), 10, 0, 0},
      {SO_PRINCIPAL(double, BuscarDescontoVenda), 5.25, 0, 0},
      {NAS_DUAS(double, BuscarDescontoTotalVenda), 7.5, 0, 0},
      {SO_PRINCIPAL(double, BuscarTotalDescontosVenda), 5.5, 0, 0},
      {NAS_DUAS(double, BuscarTrocoVenda), 2.5, 0, 0},
      {SO_PRINCIPAL(double, BuscarTotalPagamentoAntecipado), 30, 0, 0},
      {SO_PRINCIPAL(double, BuscarSaldoMesa), 75.50, 0, 0},
      {NAS_DUAS(double, BuscarDescontoIfood), 3.10, 0, 0},
      {NAS_DUAS(double, BuscarTaxaAdicionalIfood), 0.99, 0, 0},
      {NAS_DUAS(double, TotalItensVenda), 100.5, 0, 0},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(c.rotina(100), c.venda100) << c.nome;
    EXPECT_DOUBLE_EQ(c.rotina(101), c.venda101) << c.nome;
    EXPECT_DOUBLE_EQ(c.rotina(999), c.semVenda) << c.nome;
  }
  EXPECT_DOUBLE_EQ(BuscarDescontoIfood(0), 0);
  // A negative id is not taken for its positive counterpart, sale 100.
  EXPECT_DOUBLE_EQ(BuscarTaxaAdicionalIfood(-100), 0);
  EXPECT_DOUBLE_EQ(BuscarDescontoItem(100, 3), 1.5);
  EXPECT_EQ(BuscarTipoProdutoItem(100, 3), 2);
  EXPECT_EQ(BuscarTipoProdutoItem(100, 9), 0);

  // The connection forms never reach for the main connection (a worker's own).
  auto propria = database().connect();
  // Without a main connection, only routines that keep to the connection they are given can still
  // return the expected values.
  frmmenu().setConexao(nullptr);
  for (const Caso& c : casos) {
    // A case built with nullptr has an empty std::function, and calling that would throw.
    if (!c.naConexao) continue;
    EXPECT_DOUBLE_EQ(c.naConexao(*propria, 100), c.venda100) << c.nome;
    EXPECT_DOUBLE_EQ(c.naConexao(*propria, 999), c.semVenda) << c.nome;
  }
  EXPECT_EQ(BuscarTipoProdutoItem(*propria, 100, 3), 2);
  // Put back before the test ends, because the routines that take no connection depend on it.
  frmmenu().setConexao(&conn());
}

TEST_F(VendaConsultas, TextsOfASale) {
  struct Caso {
    const char* nome;
    std::function<QString(int)> rotina;
    std::function<QString(db::Connection&, int)> naConexao;
    const char* venda100;
    const char* venda101;
  };
  // The account user comes out as the login, "maria", and the waiter as the name, "Maria". Item 3
  // has no waiter, so item 2 decides and not João's item 1. The active count leaves out the
  // cancelled item and the one of company 2, and comes as text.
  const Caso casos[] = {
      {NAS_DUAS(QString, BuscarNomeClienteVenda), "Ana", ""},
      {NAS_DUAS(QString, BuscarTipoVenda), "M", ""},
      {NAS_DUAS(QString, BuscarNomeGuiaVenda), "Guia Pedro", ""},
      {SO_PRINCIPAL(QString, BuscarUsuarioContaVenda), "maria", ""},
      {SO_PRINCIPAL(QString, BuscarNomesGarconsVenda), "Maria", ""},  // item 2, the highest with a waiter
      {NAS_DUAS(QString, BuscarMotivoVenda), "aniversário", ""},
      {NAS_DUAS(QString, QuantidadeItensAtivosVenda), "2", "0"},
      {NAS_DUAS(QString, DataAberturaVendaTexto), "03/02/26 19:45", ""},
      {NAS_DUAS(QString, DataFechamentoVendaTexto), "03/02/26 23:05", ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(c.rotina(100), u(c.venda100)) << c.nome;
    EXPECT_EQ(c.rotina(101), u(c.venda101)) << c.nome;
  }
  EXPECT_EQ(QuantidadeItensAtivosVenda(102), u("0"));           // every item cancelled
  // Differs from sale 101, which exists without an opening date and gives an empty text.
  EXPECT_EQ(DataAberturaVendaTexto(999), u("08/07/26 21:30"));  // no sale: now
  EXPECT_EQ(DataFechamentoVendaTexto(999), QString());

  auto propria = database().connect();
  frmmenu().setConexao(nullptr);
  for (const Caso& c : casos) {
    if (!c.naConexao) continue;
    EXPECT_EQ(c.naConexao(*propria, 100), u(c.venda100)) << c.nome;
  }
  frmmenu().setConexao(&conn());
}

#undef SO_PRINCIPAL
#undef NAS_DUAS

TEST_F(VendaConsultas, CpfAndCourierLeaveTheTextWhenThereIsNone) {
  struct Caso {
    int venda;
    const char* cpf;
  };
  // The sale's own CPF comes first, then the customer's. An empty string on the sale counts as
  // none, which is how sale 100 gets to Ana's.
  const Caso casos[] = {
      {100, "529.982.247-25"},  // none on the sale: the customer's
      {102, "111.444.777-35"},  // the sale's own
      {103, "anterior"},        // customer without a CPF
      {104, "anterior"},        // no customer
      {999, "anterior"},
  };
  for (const Caso& c : casos) {
    // The routine writes to the caller's string only when it finds something, so the earlier text
    // has to survive the other cases.
    QString cpf = u("anterior");
    BuscarCpfClienteVenda(c.venda, cpf);
    EXPECT_EQ(cpf, u(c.cpf)) << c.venda;
  }
  QString entregador = u("anterior");
  BuscarNomeEntregadorVenda(100, entregador);
  EXPECT_EQ(entregador, u("João"));
  entregador = u("anterior");
  BuscarNomeEntregadorVenda(101, entregador);
  EXPECT_EQ(entregador, u("anterior"));
}

// ----------------------------------------------------------------- products, company, payments, users, tables

TEST_F(VendaRotinas, LookupsOfAProduct) {
  // Product 15 and the text '15' in mat_004 of product 61 are chosen to collide, and '-1' in
  // product 62 looks like a number too.
  ExecutarSQL(QStringLiteral(
      "insert into materiais (mat_001, emp_001, id_setor, mat_003, mat_004, cso_codigo, tipo_produto, mat_021, ncm, "
      "peso, trabalha_grade) values "
      "(60, 1, 2, 'Pizza', '7891234567890', 102, 3, 4, '21069090', 0.35, true), "
      "(15, 1, 1, 'Suco d''uva', 'X15', 101, 0, 0, null, null, null), "
      "(61, 1, 1, 'Água', '15', 500, 0, 0, null, null, false), "
      "(62, 1, 1, 'Gelo', '-1', 900, 0, 0, null, null, false)"));
  EXPECT_EQ(BuscarTipoProduto(60), 3);
  EXPECT_EQ(BuscarSetorProduto(60), 2);
  EXPECT_EQ(BuscarMat021Produto(60), 4);
  EXPECT_EQ(BuscarNcmProduto(60), u("21069090"));
  EXPECT_DOUBLE_EQ(BuscarPesoProduto(60), 0.35);
  EXPECT_TRUE(ProdutoTrabalhaGrade(60));
  // Null in trabalha_grade counts as false, and the null weight of the same product reads as 0.
  EXPECT_FALSE(ProdutoTrabalhaGrade(15));
  EXPECT_EQ(BuscarNcmProduto(999), QString());
  EXPECT_DOUBLE_EQ(BuscarPesoProduto(15), 0);

  struct Csosn {
    const char* produto;
    const char* csosn;
  };
  // A text that is the code of a product wins over mat_004: "15" gives 101 from product 15, not
  // 500 from product 61. "-1" is no product code and is found through mat_004, like "X15" and the
  // 13-digit number, which would not fit in an int.
  const Csosn casos[] = {{"60", "102"},  {"15", "101"}, {"-1", "900"}, {"7891234567890", "102"},
                         {"X15", "101"}, {"999", ""},   {"", ""}};
  for (const Csosn& c : casos) EXPECT_EQ(BuscarCsosnProduto(u(c.produto)), u(c.csosn)) << c.produto;

  // A product is no duplicate of itself. With id 0, as in the third check, no product is exempt,
  // so any match counts.
  EXPECT_FALSE(ProdutoDescricaoDuplicada(60, u("Pizza")));
  EXPECT_TRUE(ProdutoDescricaoDuplicada(61, u("Pizza")));
  EXPECT_TRUE(ProdutoDescricaoDuplicada(0, u("Suco d'uva")));
  EXPECT_TRUE(ProdutoDescricaoExiste(u("Suco d'uva")));
  // Upper and lower case are told apart.
  EXPECT_FALSE(ProdutoDescricaoExiste(u("pizza")));
  // The quotes are part of the description searched for. Pasted into the statement as they are,
  // they would make the condition true for every product.
  EXPECT_FALSE(ProdutoDescricaoExiste(u("x' or '1'='1")));
  ExecutarSQL(QStringLiteral("delete from materiais where mat_001 in (15, 60, 61, 62)"));
}

TEST_F(VendaRotinas, LookupsOfTheCompany) {
  EXPECT_EQ(BuscarCnpjEmpresa(), u("47321586000150"));
  EXPECT_EQ(BuscarInscricaoEstadualEmpresa(), u("147258361911"));
  EXPECT_EQ(BuscarInscricaoMunicipalEmpresa(), u("12345678"));
  ExecutarSQL(QStringLiteral("update empresas set id_conta_padrao_cpagar_nfe = null, ramo_atividade = 0"));
  // No default account is reported as 0.
  EXPECT_EQ(BuscarContaPadraoNFe(), 0);
  EXPECT_FALSE(EmpresaEhMercado());
  ExecutarSQL(QStringLiteral("update empresas set id_conta_padrao_cpagar_nfe = 3, ramo_atividade = 1"));
  EXPECT_EQ(BuscarContaPadraoNFe(), 3);
  EXPECT_TRUE(EmpresaEhMercado());
  // Puts back null and 0, as the row of the company is shared with the other tests.
  ExecutarSQL(QStringLiteral("update empresas set id_conta_padrao_cpagar_nfe = null, ramo_atividade = 0"));
}

TEST_F(VendaRotinas, LookupsOfPaymentMethodsUsersAndTables) {
  EXPECT_EQ(BuscarNomeFormaPagamento(2), u("CARTAO DE CREDITO"));
  EXPECT_EQ(BuscarNomeFormaPagamento(99), QString());
  ExecutarSQL(QStringLiteral(
      "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values (30, 1, 'ONLINE', 12, 4)"));
  // Depends on sfi_codigo being 12. An unknown payment method, such as 99, gives false.
  EXPECT_TRUE(FormaPagamentoCodigo12(30));
  EXPECT_FALSE(FormaPagamentoCodigo12(1));
  EXPECT_FALSE(FormaPagamentoCodigo12(99));

  ExecutarSQL(QStringLiteral("update formapgto set bandeira_index = null where for_001 = 1"));
  ExecutarSQL(QStringLiteral("update formapgto set bandeira_index = 2 where for_001 = 2"));
  ExecutarSQL(QStringLiteral("update formapgto set bandeira_index = 0 where for_001 = 3"));
  // The stored index starts at 0 and the result at 1: 2 becomes 3 and 0 becomes 1. Null and an
  // unknown method both give -1, so they cannot be confused with the first entry.
  EXPECT_EQ(BuscarBandeiraFormaPagamento(1), -1);
  EXPECT_EQ(BuscarBandeiraFormaPagamento(2), 3);
  EXPECT_EQ(BuscarBandeiraFormaPagamento(3), 1);
  EXPECT_EQ(BuscarBandeiraFormaPagamento(99), -1);

  // With no method named IFOOD_VOUCHER the routine falls back to 10000000. Once the row exists,
  // its own id is returned.
  EXPECT_EQ(BuscarFormaPagamentoVoucherIfood(), 10000000);
  ExecutarSQL(
      QStringLiteral("insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) "
                     "values (10000005, 1, 'IFOOD_VOUCHER', 12, 4)"));
  EXPECT_EQ(BuscarFormaPagamentoVoucherIfood(), 10000005);
  ExecutarSQL(QStringLiteral("delete from formapgto where for_001 in (30, 10000005)"));

  EXPECT_FALSE(UsuarioEhGarcom());
  // User 3 was marked as waiter in the suite's setup; the routine looks at whoever is the
  // session's user.
  Projeto.iUsuario = 3;
  EXPECT_TRUE(UsuarioEhGarcom());

  // Id 8 and number 12 differ on purpose, so that mixing them up would show. A number without a
  // table gives 0.
  ExecutarSQL(QStringLiteral("insert into mesa (mes_001, emp_001, mes_002, mes_003) values (8, 1, 'MESA 12', 12)"));
  EXPECT_EQ(BuscarIdMesaPorNumero(12), 8);
  EXPECT_EQ(BuscarIdMesaPorNumero(13), 0);
  ExecutarSQL(QStringLiteral("delete from mesa where mes_001 = 8"));
}

}  // namespace
