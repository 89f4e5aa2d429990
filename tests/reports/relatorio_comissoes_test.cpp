// The commission change log against the real server: the waiter column
// ('VARIOS', one login, none), the status filter, a sale changed twice counted
// twice, a deleted sale at total 0, and the period edges.
#include <gtest/gtest.h>

#include <functional>

#include "RelatorioFixture.h"
#include "platform/app/Clock.h"
#include "reports/RegistroFormularios.h"
#include "reports/forms/TfrmGuiaConsumo.h"
#include "reports/forms/TfrmRelatorioComissoes.h"
#include "reports/forms/TfrmRelatorioVendasGarcons.h"
#include "reports/forms/TfrmRelatorioVendasGuia.h"
#include "reports/forms/TfrmRelatorioVendasVendedores.h"
#include "reports/linhas_dados.h"
#include "shell/forms/FormFactory.h"
#include "shell/MenuServices.h"

namespace {

// Sale 301 has one waiter item (ana), 302 two items of the same waiter
// (VARIOS), 303 none; 304 was deleted. Log rows 1 to 7: 6 before the period
// (the day before yesterday), 4 of another non-zero type.
const char* kDados = R"SQL(
  insert into usuarios (usu_001, usu_002, usu_003, sit_001) values
    (40, 'ANA GARCONETE', 'ana', 4), (41, 'BRUNO', 'bruno', 4), (42, 'CAIXA CENTRAL', 'cx', 4), (43, 'GERENTE', 'ger', 4);
  insert into venda (ven_001, emp_001, sit_001, ven_004, ven_009, ven_025) values
    (301, 1, 1, '2026-12-19 09:00', 100, 7), (302, 1, 1, '2026-12-19 09:00', 50, 8), (303, 1, 1, '2026-12-19 09:00', 30, null);
  insert into vendaitem (ven_001, emp_001, ite_001, gar_001, ite_005) values
    (301, 1, 1, 40, 100), (301, 1, 2, null, 0), (302, 1, 1, 41, 25), (302, 1, 2, 41, 25), (303, 1, 1, null, 30);
  insert into historico_comissao (id, data, usuario, observacao, valor_comissao, tipo, id_venda) values
    (1, '2026-12-19 10:00', 42, 'revogou', 10, 0, 301),
    (2, '2026-12-19 11:00', 42, 'alterou', 5, 2, 302),
    (3, '2026-12-19 12:00', 43, 'alterou de novo', 4, 2, 302),
    (4, '2026-12-18 00:00', 42, 'outro tipo', 3, 1, 303),
    (5, '2026-12-19 13:00', 42, 'venda apagada', 2, 0, 304),
    (6, '2026-12-17 23:59:59.999', 42, 'fora', 1, 0, 301),
    (7, '2026-12-19 23:59:59.5', 42, 'fim do dia', 1, 2, 303);
)SQL";

class RelatorioComissoesTest : public kvtest::RelatorioFixture {
 protected:
  RelatorioComissoesTest() : RelatorioFixture(kDados, QDateTime(QDate(2026, 12, 19), QTime(10, 0, 12))) {}
  // "log id / sale / table / user / status / waiter / sale total" per row.
  static QStringList linhas(TfrmRelatorioComissoes& f) {
    return kvtest::LinhasDados(*f.qrRelatorio,
                               {"id", "id_venda", "nummesa", "nomeusuario", "tipostatus", "nomegarcom", "totalvenda"},
                               QLatin1Char('/'));
  }
};

TEST_F(RelatorioComissoesTest, NewestFirstWithTheWaiterRuleAndTheTotals) {
  TfrmRelatorioComissoes f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Comissões"));
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 18));
  EXPECT_EQ(f.cbStatus->currentText(), QStringLiteral("TODOS"));
  EXPECT_EQ(linhas(f), (QStringList{"7/303//CAIXA CENTRAL/ALTERAR//30", "5/304//CAIXA CENTRAL/REVOGAR//0",
                                    "3/302/8/GERENTE/ALTERAR/VARIOS/50", "2/302/8/CAIXA CENTRAL/ALTERAR/VARIOS/50",
                                    "1/301/7/CAIXA CENTRAL/REVOGAR/ana/100", "4/303//CAIXA CENTRAL/ALTERAR//30"}));
  // The sale changed twice counts twice; the deleted one adds 0.
  EXPECT_EQ(f.lbTotalComissao->text(), QStringLiteral("  Total Comissão R$: 25,00"));
  EXPECT_EQ(f.lbTotalVenda->text(), QStringLiteral("Total Venda R$: 260,00"));
  EXPECT_EQ(f.qrRelatorio->RecNo(), 1);
}

TEST_F(RelatorioComissoesTest, StatusUserAndSaleFilters) {
  TfrmRelatorioComissoes f;
  const struct {
    const char* status;
    int usuario;
    const char* venda;
    QStringList ids;
    const char* totalVenda;
  } casos[] = {
      {"REVOGAR", -1, "", {"5", "1"}, "Total Venda R$: 100,00"},
      // Only type 2: the row of type 1 shows "ALTERAR" under "TODOS" alone.
      {"ALTERAR", -1, "", {"7", "3", "2"}, "Total Venda R$: 130,00"},
      {"TODOS", 43, "", {"3"}, "Total Venda R$: 50,00"},
      {"TODOS", -1, "302", {"3", "2"}, "Total Venda R$: 100,00"},
      {"REVOGAR", -1, "302", {}, "Total Venda R$: 0,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.status);
    f.cbStatus->setCurrentText(QLatin1String(c.status));
    f.lkUsuario->setChave(c.usuario);
    f.edVenda->setText(QLatin1String(c.venda));
    f.btFiltrarClick();
    QStringList ids;
    for (const QString& l : linhas(f)) ids << l.section(QLatin1Char('/'), 0, 0);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(f.lbTotalVenda->text(), QLatin1String(c.totalVenda));
  }
  // The period's first instant: the row at the last millisecond before it is out.
  f.cbStatus->setCurrentIndex(0);
  f.lkUsuario->Limpar();
  f.edVenda->clear();
  f.dtInicio->setDate(QDate(2026, 12, 17));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(f).size(), 7);
  EXPECT_EQ(linhas(f).value(6), QStringLiteral("6/301/7/CAIXA CENTRAL/REVOGAR/ana/100"));
}

// The menu reaches every form of the family by its class name, the real one.
TEST_F(RelatorioComissoesTest, TheMenuFindsEachFormByItsClassName) {
  DefinirRegistroFormularios(RegistrarFormulariosRelatorios);
  const struct {
    const char* classe;
    std::function<bool(QDialog*)> eh;
  } casos[] = {
      {"TfrmRelatorioVendasGarcons", [](QDialog* f) { return dynamic_cast<TfrmRelatorioVendasGarcons*>(f) &&
                                                             !dynamic_cast<TfrmRelatorioVendasGarconsPersonalizada*>(f); }},
      {"TfrmRelatorioVendasGarconsPersonalizada",
       [](QDialog* f) { return dynamic_cast<TfrmRelatorioVendasGarconsPersonalizada*>(f) != nullptr; }},
      {"TfrmRelatorioVendasVendedores", [](QDialog* f) { return dynamic_cast<TfrmRelatorioVendasVendedores*>(f) != nullptr; }},
      {"TfrmRelatorioVendasGuia", [](QDialog* f) { return dynamic_cast<TfrmRelatorioVendasGuia*>(f) &&
                                                          !dynamic_cast<TfrmRelatorioVendasGuiaPersonalizado*>(f); }},
      {"TfrmRelatorioVendasGuiaPersonalizado",
       [](QDialog* f) { return dynamic_cast<TfrmRelatorioVendasGuiaPersonalizado*>(f) != nullptr; }},
      {"TfrmGuiaConsumo", [](QDialog* f) { return dynamic_cast<TfrmGuiaConsumo*>(f) != nullptr; }},
      {"TfrmRelatorioComissoes", [](QDialog* f) { return dynamic_cast<TfrmRelatorioComissoes*>(f) != nullptr; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    auto f = CriarFormulario(QLatin1String(c.classe), nullptr);
    EXPECT_TRUE(c.eh(f.get()));
  }
  DefinirRegistroFormularios({});
}

}  // namespace
