#pragma once
// A database holding only the installed base schema and its seed (no version
// applied), for the schema upgrade tests. The test template is already at the
// current version, so these databases are made from template0 and loaded from
// db/base_schema.sql and db/base_seed.sql of the source tree (KV_SOURCE_DIR,
// or the first folder above the current one that holds db/base_schema.sql).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"

namespace kvtest {

class BancoBase {
 public:
  BancoBase();
  ~BancoBase();
  BancoBase(const BancoBase&) = delete;
  BancoBase& operator=(const BancoBase&) = delete;

  const QString& name() const { return name_; }
  std::unique_ptr<db::Connection> connect() const;

 private:
  QString name_;
};

// Fixture: a fresh base database per test, its connection installed as the
// main connection, a temporary program folder and a signed-out session.
class BancoBaseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  db::Connection& conn() { return *conn_; }
  const BancoBase& banco() const { return *banco_; }
  QString programDir() const { return dir_->path(); }

  // First column of the first row, as an integer (NULL gives 0).
  long long inteiro(const QString& sql);
  // The numbers in VERSAO, sorted, with repeats.
  std::vector<int> versoes();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<BancoBase> banco_;
  std::unique_ptr<db::Connection> conn_;
};

// 0..n, or 0..n without the numbers given.
std::vector<int> intervalo(int ultimo, std::initializer_list<int> sem = {});

}  // namespace kvtest
