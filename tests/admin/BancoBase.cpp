#include "BancoBase.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>

#include "QtApp.h"
#include "TestDatabase.h"
#include "platform/app/AppPaths.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace kvtest {
namespace {

QString pastaFontes() {
  const QString env = qEnvironmentVariable("KV_SOURCE_DIR");
  if (!env.isEmpty() && QFileInfo::exists(env + QStringLiteral("/db/base_schema.sql"))) return env;
  QDir d(QDir::currentPath());
  do {
    if (QFileInfo::exists(d.filePath(QStringLiteral("db/base_schema.sql")))) return d.absolutePath();
  } while (d.cdUp());
  return QString();
}

QString lerArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("não foi possível ler " + caminho).toStdString());
  return QString::fromUtf8(f.readAll());
}

}  // namespace

BancoBase::BancoBase() {
  static std::atomic<int> contador{0};
  name_ = QStringLiteral("kvb_%1_%2").arg(getpid()).arg(contador++);
  const QString fontes = pastaFontes();
  if (fontes.isEmpty()) throw std::runtime_error("db/base_schema.sql não encontrado (defina KV_SOURCE_DIR)");
  auto admin = db::makeConnection(TestDatabase::adminSettings());
  admin->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(name_));
  admin->exec(QStringLiteral("create database \"%1\" encoding 'UTF8' template template0").arg(name_));
  auto c = connect();
  c->execScript(lerArquivo(fontes + QStringLiteral("/db/base_schema.sql")));
  c->execScript(lerArquivo(fontes + QStringLiteral("/db/base_seed.sql")));
}

BancoBase::~BancoBase() {
  try {
    auto admin = db::makeConnection(TestDatabase::adminSettings());
    admin->exec(QStringLiteral("drop database if exists \"%1\" with (force)").arg(name_));
  } catch (...) {
  }
}

std::unique_ptr<db::Connection> BancoBase::connect() const {
  db::ConnectionSettings s = TestDatabase::adminSettings();
  s.database = name_;
  return db::makeConnection(s);
}

void BancoBaseTest::SetUp() {
  // Versions 5 to 8 re-save the settings through the settings screen.
  ensureQApplication();
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  app::setProgramDir(dir_->path());
  banco_ = std::make_unique<BancoBase>();
  conn_ = banco_->connect();
  MenuServices::instance().setConexao(conn_.get());
  db::ConnectionSettings s = TestDatabase::adminSettings();
  s.database = banco_->name();
  MenuServices::instance().setConnectionSettings(s);
  Projeto = TProjeto{};
  Projeto.iEmp = 1;
}

void BancoBaseTest::TearDown() {
  MenuServices::instance().setConexao(nullptr);
  conn_.reset();
  banco_.reset();
  app::setProgramDir(QString());
  dir_.reset();
}

long long BancoBaseTest::inteiro(const QString& sql) {
  auto r = conn_->exec(sql);
  return r->rows() > 0 ? r->value(0, 0).toLongLong() : 0;
}

std::vector<int> BancoBaseTest::versoes() {
  auto r = conn_->exec(QStringLiteral("select versao_bd from versao order by versao_bd"));
  std::vector<int> v;
  for (int i = 0; i < r->rows(); ++i) v.push_back(r->value(i, 0).toInt());
  return v;
}

std::vector<int> intervalo(int ultimo, std::initializer_list<int> sem) {
  std::vector<int> v;
  for (int i = 0; i <= ultimo; ++i)
    if (std::find(sem.begin(), sem.end(), i) == sem.end()) v.push_back(i);
  return v;
}

}  // namespace kvtest
