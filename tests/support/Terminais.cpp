/*
 * Runs one test of this same program in several processes at once and collects what each printed.
 * The parent takes an exclusive advisory lock before starting the children, and each child stops
 * at a shared request for it while it sets up its connection. Once the parent sees them all queued
 * it releases the lock, so they go on together. Numbers travel back as marked lines on standard
 * output.
 */
#include "Terminais.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <thread>

#include "QtApp.h"
#include "TestDatabase.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace kvtest {

namespace {
// The lock the terminals wait on, so that they all start together.
constexpr int kLargada = 771401;
const QByteArray kMarca("NUMERO ");
}  // namespace

std::vector<QByteArray> RodarTerminais(const QString& banco, const QString& teste,
                                       const std::vector<AmbienteTerminal>& ambientes) {
  if (!QCoreApplication::instance()) ensureQApplication();
  db::ConnectionSettings s = TestDatabase::adminSettings();
  s.database = banco;
  auto largada = db::makeConnection(s);
  // Taken before any child starts; otherwise an early one would pass the gate alone.
  largada->exec(QStringLiteral("select pg_advisory_lock($1)"), {QVariant(kLargada)});
  std::vector<std::unique_ptr<QProcess>> processos;
  for (const AmbienteTerminal& a : ambientes) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_TERMINAL_BANCO"), banco);
    // Inserted last, so a terminal's own value wins over an inherited one.
    for (auto v = a.cbegin(); v != a.cend(); ++v) env.insert(v.key(), v.value());
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=") + teste, QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(p->waitForStarted(10000));
    processos.push_back(std::move(p));
  }
  // Every terminal waits on the lock before it is released.
  for (int i = 0; i < 12000; ++i) {
    // A key below 2^32 sits whole in objid, and a waiter shows as not granted. With 3 terminals
    // the loop ends at 3 waiters, or after about a minute at the least, and the release follows
    // either way.
    auto r = largada->exec(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and objid = $1 "
                                          "and not granted"),
                           {QVariant(kLargada)});
    if (r->value(0, 0).toInt() >= static_cast<int>(ambientes.size())) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  largada->exec(QStringLiteral("select pg_advisory_unlock($1)"), {QVariant(kLargada)});
  std::vector<QByteArray> saidas;
  for (auto& p : processos) {
    EXPECT_TRUE(p->waitForFinished(120000));
    const QByteArray saida = p->readAllStandardOutput();
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << saida.toStdString() << p->readAllStandardError().toStdString();
    saidas.push_back(saida);
  }
  return saidas;
}

// Null when no database is named in the environment, as in a run not started by RodarTerminais.
// The caller must keep the result alive while MenuServices uses its raw pointer.
std::unique_ptr<db::Connection> IniciarTerminal() {
  const QString banco = qEnvironmentVariable("KV_TERMINAL_BANCO");
  if (banco.isEmpty()) return nullptr;
  db::ConnectionSettings s = TestDatabase::adminSettings();
  s.database = banco;
  auto c = db::makeConnection(s);
  MenuServices::instance().setConexao(c.get());
  Projeto = TProjeto{};
  Projeto.iEmp = 1;
  Projeto.iUsuario = 1;
  // Shared, so that the waiters are all granted at once instead of one after another.
  c->exec(QStringLiteral("select pg_advisory_lock_shared($1)"), {QVariant(kLargada)});
  c->exec(QStringLiteral("select pg_advisory_unlock_shared($1)"), {QVariant(kLargada)});
  return c;
}

void ImprimirNumero(QByteArray& saida, long long numero) { saida += kMarca + QByteArray::number(numero) + '\n'; }

// Lines without the mark, such as GoogleTest's own, are skipped: "NUMERO 12" gives 12.
std::vector<int> NumerosImpressos(const QByteArray& saida) {
  std::vector<int> numeros;
  for (const QByteArray& linha : saida.split('\n'))
    if (linha.startsWith(kMarca)) numeros.push_back(linha.mid(kMarca.size()).toInt());
  return numeros;
}

}  // namespace kvtest
