#pragma once
// Fixture of the report tests: a fresh database filled by the suite's SQL
// script, the offscreen Qt application and this computer's clock fixed (by
// default at 19/12/2026 15:00), given back when the case ends.
//
//   class CurvaAbcTest : public kvtest::RelatorioFixture {
//    protected:
//     CurvaAbcTest() : RelatorioFixture(kDados) {}
//   };
#include <QDateTime>
#include <QString>
#include <utility>

#include "QtApp.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"

namespace kvtest {

class RelatorioFixture : public DbTest {
 protected:
  explicit RelatorioFixture(const char* dados, QDateTime agora = QDateTime(QDate(2026, 12, 19), QTime(15, 0)))
      : dados_(dados), agora_(std::move(agora)) {}
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    const QDateTime agora = agora_;
    app::setClock([agora] { return agora; });
    conn().execScript(QString::fromUtf8(dados_));
  }
  void TearDown() override {
    app::setClock({});
    DbTest::TearDown();
  }

 private:
  const char* dados_;
  QDateTime agora_;
};

}  // namespace kvtest
