#pragma once
// Fixture of the sale dialog suites: a fresh database, widgets, and the table
// service's forms in the form factory. A suite adds its rows in its own SetUp.
#include "sales/tables/RegistroFormularios.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

namespace kvtest {

class DialogoVendaTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    RegistrarFormulariosMesas();
  }
};

}  // namespace kvtest
