#pragma once
// The fixture of the fiscal registers' tests: a fresh database, the registers'
// forms registered, the administrator of company 1 signed in, this computer
// named "caixa01" and scripted dialogs (an unexpected dialog fails the test).
#include <gtest/gtest.h>

#include <memory>

#include "fiscal/emission/forms/RegistroCadastrosFiscais.h"
#include "platform/os/SystemService.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace kvtest {

// This computer as the tests see it: only its name matters here.
class ComputadorNomeado : public os::SystemService {
 public:
  QString nome = QStringLiteral("caixa01");
  ComputadorNomeado() : anterior_(os::setSystemService(this)) {}
  ~ComputadorNomeado() override { os::setSystemService(anterior_); }
  QList<os::ProcessInfo> processes() override { return {}; }
  bool terminate(qint64) override { return false; }
  bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
  QString computerName() override { return nome; }
  QString hostName() override { return nome; }
  QStringList resolveIPv4(const QString&) override { return {}; }
  QString localIPv4() override { return QStringLiteral("127.0.0.1"); }
  bool moveToTrash(const QString&) override { return false; }
  void sleep(int) override {}

 private:
  os::SystemService* anterior_;
};

class CadastrosFiscaisTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    RegistrarFormulariosCadastrosFiscais();
    Projeto.iUsuario = 1;
    Projeto.iEmp = 1;
    computador_ = std::make_unique<ComputadorNomeado>();
    dialogos_ = std::make_unique<ScriptedDialogs>();
  }
  void TearDown() override {
    dialogos_.reset();
    computador_.reset();
    DbTest::TearDown();
  }
  static QString texto(const QString& sql) {
    QString v;
    BuscarTexto(v, sql);
    return v;
  }
  static int inteiro(const QString& sql) {
    int n = -1;
    BuscarInteiro(n, sql);
    return n;
  }
  std::unique_ptr<ComputadorNomeado> computador_;
  std::unique_ptr<ScriptedDialogs> dialogos_;
};

}  // namespace kvtest
