#pragma once
// The fixture of the product tools' tests: a fresh database, the catalogue's
// forms registered, the administrator of company 1 signed in and scripted
// dialogs (an unexpected dialog fails the test).
#include <memory>

#include "catalog/RegistroFormularios.h"
#include "consultas_apoio.h"
#include "shell/Projeto.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace kvtest {

class FerramentaProdutoTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    RegistrarFormulariosCatalogo();
    Projeto.iUsuario = 1;
    Projeto.iEmp = 1;
    dialogos_ = std::make_unique<ScriptedDialogs>();
  }
  void TearDown() override {
    dialogos_.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<ScriptedDialogs> dialogos_;
};

}  // namespace kvtest
