// Transactions whose statements fail and are caught by the caller, against the
// real server: the server aborts the transaction and COMMIT then only rolls
// back, so commit must raise unless a savepoint undid the failed step.
#include <gtest/gtest.h>

#include <functional>

#include "TestDatabase.h"
#include "platform/db/Connection.h"

namespace {

class TransactionTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().execScript(QStringLiteral("drop table if exists tx_item; create table tx_item (id integer primary key);"));
  }

 public:
  void inserir(int id) { conn().exec(QStringLiteral("insert into tx_item (id) values ($1)"), {QVariant(id)}); }
  // A statement that fails (duplicate key) and is caught, as a caller that goes on would.
  void inserirDuplicadoPegando(int id) {
    try {
      inserir(id);
      inserir(id);
      ADD_FAILURE() << "the duplicate insert did not fail";
    } catch (const db::TransactionRolledBack&) {
      throw;
    } catch (const db::Error&) {
    }
  }
  QString linhas() {
    auto r = conn().exec(QStringLiteral("select coalesce(string_agg(id::text, ',' order by id), '') from tx_item"));
    return r->value(0, 0).toString();
  }
};

TEST_F(TransactionTest, ACaughtFailureMakesCommitRaiseUnlessASavepointUndidTheStep) {
  struct Caso {
    const char* nome;
    std::function<void(TransactionTest&, db::Connection&)> passos;  // inside an owning TransactionScope
    bool commitFalha;
    const char* linhasDepois;
  };
  const std::vector<Caso> casos = {
      {"nothing fails", [](TransactionTest& t, db::Connection&) { t.inserir(1), t.inserir(2); }, false, "1,2"},
      {"caught duplicate key", [](TransactionTest& t, db::Connection&) { t.inserir(1), t.inserirDuplicadoPegando(1); },
       true, ""},
      {"caught failure, then more writes",
       [](TransactionTest& t, db::Connection&) {
         t.inserir(1);
         t.inserirDuplicadoPegando(5);
         try {
           t.inserir(2);  // refused: the transaction is aborted
         } catch (const db::Error&) {
         }
       },
       true, ""},
      {"caught failure in an inner scope that commits",
       [](TransactionTest& t, db::Connection& c) {
         t.inserir(1);
         db::TransactionScope inner(c);
         t.inserirDuplicadoPegando(3);
         EXPECT_THROW(inner.commit(), db::TransactionRolledBack);
       },
       true, ""},
      {"caught failure under a savepoint",
       [](TransactionTest& t, db::Connection& c) {
         t.inserir(1);
         try {
           db::SavepointScope passo(c);
           t.inserir(7);
           t.inserir(1);  // duplicate: the step is undone, row 7 with it
           passo.release();
         } catch (const db::Error&) {
         }
         t.inserir(2);
       },
       false, "1,2"},
      {"released savepoint keeps its writes",
       [](TransactionTest& t, db::Connection& c) {
         db::SavepointScope passo(c);
         t.inserir(4);
         passo.release();
         db::SavepointScope outro(c);
         t.inserir(6);
       },  // not released: undone at the end of its scope
       false, "4"},
      {"nested savepoints",
       [](TransactionTest& t, db::Connection& c) {
         db::SavepointScope fora(c);
         t.inserir(1);
         try {
           db::SavepointScope dentro(c);
           t.inserir(2);
           t.inserirDuplicadoPegando(2);
           dentro.release();  // raises: the failure of the inner step already aborted it
         } catch (const db::Error&) {
         }
         t.inserir(3);
         fora.release();
       },
       false, "1,3"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().exec(QStringLiteral("delete from tx_item"));
    bool falhou = false;
    QString mensagem;
    try {
      db::TransactionScope tx(conn());
      c.passos(*this, conn());
      tx.commit();
    } catch (const db::TransactionRolledBack& e) {
      falhou = true;
      mensagem = e.message();
    }
    EXPECT_EQ(falhou, c.commitFalha);
    if (falhou) {
      EXPECT_TRUE(mensagem.startsWith(QStringLiteral("A transação foi desfeita"))) << mensagem.toStdString();
      EXPECT_TRUE(mensagem.contains(QStringLiteral("duplicate key"))) << mensagem.toStdString();  // the cause
    }
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_EQ(linhas(), QString::fromLatin1(c.linhasDepois));
  }
}

TEST_F(TransactionTest, CommitOfTheConnectionRaisesAfterACaughtFailure) {
  conn().StartTransaction();
  inserir(1);
  inserirDuplicadoPegando(1);
  EXPECT_TRUE(conn().TransactionAborted());
  EXPECT_THROW(conn().Commit(), db::TransactionRolledBack);
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_FALSE(conn().TransactionAborted());
  // The connection works again, outside any transaction.
  inserir(9);
  EXPECT_EQ(linhas(), QStringLiteral("9"));
}

TEST_F(TransactionTest, ASavepointOutsideATransactionDoesNothing) {
  {
    db::SavepointScope passo(conn());
    inserir(1);
  }  // not released, but there was no transaction to undo it in
  try {
    db::SavepointScope passo(conn());
    inserir(1);
  } catch (const db::Error&) {
  }
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(linhas(), QStringLiteral("1"));
}

}  // namespace
