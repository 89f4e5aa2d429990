// Benchmark (not a timed test): one confirm of the settings screen and the
// upgrade's versions 5 to 8, with the settings writes batched and one by one.
// Run by hand:
//   build/bin/test_admin --gtest_also_run_disabled_tests --gtest_filter='*Benchmark*'
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "admin/SchemaUpgrade.h"
#include "admin/forms/TfrmConfiguracao.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

namespace {

class ConfiguracaoBenchmark : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
  }
  void TearDown() override {
    DefinirLotesConfiguracao(true);
    DbTest::TearDown();
  }
  // Median of n runs of f, in milliseconds; `antes` runs untimed before each.
  template <class Antes, class F>
  double mediana(int n, Antes antes, F f) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
      antes();
      QElapsedTimer r;
      r.start();
      f();
      t.push_back(static_cast<double>(r.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  }
};

TEST_F(ConfiguracaoBenchmark, DISABLED_ConfirmAndVersions5To8) {
  const int n = 5;
  for (const bool lotes : {false, true}) {
    DefinirLotesConfiguracao(lotes);
    std::unique_ptr<TfrmConfiguracao> f;
    auto preparar = [&](bool novo) {
      if (novo) QFile::remove(ArquivoConfiguracao());
      f = std::make_unique<TfrmConfiguracao>(nullptr, -1);
      f->FModoSalvarImp = true;
      f->FormShow();
    };
    const double novo = mediana(n, [&] { preparar(true); }, [&] { f->btConfirmarClick(); });
    const double cheio = mediana(n, [&] { preparar(false); }, [&] { f->btConfirmarClick(); });
    const double mostrar = mediana(n, [] {}, [&] { preparar(false); });
    const double versoes = mediana(
        n, [&] { ExecutaSQLTexto(conn(), QStringLiteral("delete from versao where versao_bd between 5 and 8")); },
        [&] { ExecutaVersaoBanco(conn(), 8); });
    std::printf("%s: confirm on a fresh configuracao.ini %.1f ms, on a full one %.1f ms; building and showing the "
                "screen %.1f ms; versions 5-8 %.1f ms\n",
                lotes ? "batched" : "one write per key", novo, cheio, mostrar, versoes);
  }
}

}  // namespace
