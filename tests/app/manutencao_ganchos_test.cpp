// What the program installs for the maintenance: the main form's backup and
// update hooks reach the routines of the maintenance, the SQL console opens by
// its class name, and the courier copy of an imported order is the delivery slip.
#include <gtest/gtest.h>

#include "../printing/impressoras_teste.h"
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
    // The hooks belong to the frmmenu() object that all tests share, so SetUp installs the
    // program's own set again and TearDown restores it before the database fixture closes. The
    // null argument means there is no main window here.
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
  // The pg_dump path written above does not exist, so the interactive call has to end in this
  // message, line break included.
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
  // One request per call: the second check asks the server again instead of reusing the first
  // answer.
  EXPECT_EQ(servidor.caminhos().size(), 2);

  // The factory hands back a general form pointer; the cast gives null, and the test fails, if
  // another class was registered under this name.
  auto f = CriarFormulario("TfrmExecutarScript", nullptr);
  EXPECT_TRUE(dynamic_cast<TfrmExecutarScript*>(f.get()));
}

TEST_F(ManutencaoGanchosTest, TheCourierCopyOfAnImportedOrderIsTheDeliverySlipAsAReprint) {
  // Rows left under number 880 are deleted first, items before their sale, so the inserts cannot
  // collide with them.
  conn().execScript(QStringLiteral(
      "delete from vendaitem where ven_001 = 880; delete from venda where ven_001 = 880;"
      "insert into venda (ven_001, emp_001, ven_029, ven_024, sit_001, ven_004, ven_009)"
      "  values (880, 1, 880, 'D', 8, localtimestamp, 30);"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001)"
      "  values (880, 1, 1, null, 1, 30, 30, 4);"));
  imptest::Impressoras impressoras;
  imptest::SecaoImpressora(QStringLiteral("DELIVERY"), 48);
  frmmenu().ganchos().ImprimirViaEntregador(880);
  const QStringList papeis = impressoras.textos(QStringLiteral("DELIVERY"));
  // An assertion that stops the test, because the lines below read papeis[0], which an empty list
  // does not have.
  ASSERT_EQ(papeis.size(), 1);
  EXPECT_TRUE(papeis[0].contains(QStringLiteral("Venda: 880"))) << papeis[0].toStdString();
  EXPECT_TRUE(papeis[0].contains(QStringLiteral("2a. VIA"))) << papeis[0].toStdString();
}

}  // namespace
