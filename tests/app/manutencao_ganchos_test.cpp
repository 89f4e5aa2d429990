// What the program installs for the maintenance: the main form's backup and
// update hooks reach the routines of the maintenance, and the SQL console
// opens by its class name.
#include <gtest/gtest.h>

#include "admin/manutencao/TfrmExecutarScript.h"
#include "app/Instalacao.h"
#include "platform/ini/IniFile.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/ServidorTlsLocal.h"
#include "support/TestDatabase.h"

namespace {

class ManutencaoGanchosTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    InstalarKestrova(nullptr);
  }
  void TearDown() override {
    frmmenu().restaurarGanchos();
    DbTest::TearDown();
  }
};

TEST_F(ManutencaoGanchosTest, TheHooksRunTheBackupAndAskTheUpdateServer) {
  GanchosMenu& g = frmmenu().ganchos();
  GravarGeralTexto("EDREPOSITORIOBKP", "backup");
  GravarGeralTexto("EDCAMINHOPGDUMP", "/nao/existe/pg_dump");
  ScriptedDialogs d;
  d.expectMessage("Atenção", "Não foi possível acessar o aplicativo pg_dump no caminho:\r\n/nao/existe/pg_dump!");
  g.GerarBackupBanco(true);
  g.GerarBackupBanco(false);  // not interactive: nothing shown

  kvtest::ServidorHttpsLocal servidor;
  servidor.responder("/Kestrova/versao", "999.0.0.0");
  ini::IniFile cfg(ArquivoConfig());
  cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO", servidor.endereco());
  cfg.WriteString("INSTALACAO", "URL_ATUALIZACAO_CA", kvtest::ServidorTlsLocal::caFile());
  EXPECT_TRUE(g.ExisteAtualizacao());
  servidor.responder("/Kestrova/versao", "0.0.0.1");
  EXPECT_FALSE(g.ExisteAtualizacao());
  EXPECT_EQ(servidor.caminhos().size(), 2);

  auto f = CriarFormulario("TfrmExecutarScript", nullptr);
  EXPECT_TRUE(dynamic_cast<TfrmExecutarScript*>(f.get()));
}

}  // namespace
