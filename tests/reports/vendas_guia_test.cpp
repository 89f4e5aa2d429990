// Guide sales against the real server: the default and a custom rate, a row
// per sale state, the per-table detail that needs a chosen guide, the day's
// consumption entry (insert, update on the same day, cancel), the open-tables
// question, the PIX block, and the customised variant with its slips.
#include <gtest/gtest.h>

#include "QtApp.h"
#include "RelatorioFixture.h"
#include "ScriptedDialogs.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "printing/impressoras_teste.h"
#include "reports/forms/TfrmGuiaConsumo.h"
#include "reports/forms/TfrmRelatorioVendasGuia.h"
#include "reports/linhas_dados.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"

namespace {

using imptest::Ouro;

// Guides: 50 JOAO (no rate of his own: 10 %; CPF and an e-mail PIX key), 51
// MARIA (12.5 %, type-1 commissioning, no CPF nor key). Sales of 19/12/2026:
// 401 JOAO closed at table 5, 402 JOAO still open at table 6 (the open table
// of the question), 403 JOAO cancelled, 404 JOAO a consumption, 405 MARIA
// closed at table 5 with the consumption flag never set, 406 JOAO the day before.
const char* kDados = R"SQL(
  update empresas set emp_003 = 'PIZZARIA BELLA' where emp_001 = 1;
  insert into usuarios (usu_001, usu_002, sit_001, b_guia, comissao_guia, cpf, tipo_chave_pix, chave_pix, tipo_comissionamento) values
    (50, 'GUIA JOAO', 4, true, null, '123.456.789-00', 1, 'joao@guia.com', null),
    (51, 'GUIA MARIA', 2, true, 12.5, null, null, null, 1),
    (52, 'CAIXA', 4, false, null, null, null, null, null);
  insert into venda (ven_001, emp_001, sit_001, ven_004, ven_009, ven_025, id_guia, id_caixa_abertura, flag_consumo,
                     desconto_total, valor_comissao) values
    (401, 1, 1, '2026-12-19 12:00:00', 100, 5, 50, 7, false, 10, 10),
    (402, 1, 8, '2026-12-19 23:59:59', 50, 6, 50, 7, false, 0, 0),
    (403, 1, 2, '2026-12-19 12:00:00', 70, 7, 50, 7, false, 0, 0),
    (404, 1, 1, '2026-12-19 12:00:00', 40, 7, 50, 7, true, 0, 0),
    (405, 1, 1, '2026-12-19 13:00:00', 200, 5, 51, 8, null, 0, 20),
    (406, 1, 1, '2026-12-18 13:00:00', 30, 5, 50, 7, false, 0, 0);
  insert into mesa (mes_001, emp_001, sit_001, id_venda) values (6, 1, 2, 402), (5, 1, 1, null);
)SQL";

class VendasGuiaTest : public kvtest::RelatorioFixture {
 protected:
  VendasGuiaTest() : RelatorioFixture(kDados, QDateTime(QDate(2026, 12, 19), QTime(10, 0, 12))) {}
  void SetUp() override {
    RelatorioFixture::SetUp();
    frmmenu().qrEmpresa().Close();
    Projeto.sUsuario = QStringLiteral("CAIXA1");
    Projeto.iUsuario = 52;
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  }
  static QStringList linhas(db::DataSet& q, const QStringList& campos) { return kvtest::LinhasDados(q, campos); }
  QStringList consumo() {
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("select id_guia, to_char(data, 'YYYY-MM-DD HH24:MI:SS') as dia, estacionamento, "
                                 "agenciamento, id_usuario from guia_consumo order by id_guia"));
    q.Open();
    return linhas(q, {"id_guia", "dia", "estacionamento", "agenciamento", "id_usuario"});
  }
  // A consumption form that types the amounts and confirms (or cancels).
  static std::unique_ptr<kvtest::ModalScript> Consumo(const QString& estacionamento, const QString& agenciamento,
                                                     bool confirmar = true) {
    return kvtest::ModalScript::of<TfrmGuiaConsumo>([=](TfrmGuiaConsumo& f) {
      f.edEstacionamento->setText(estacionamento);
      f.edAgenciamento->setText(agenciamento);
      confirmar ? f.btConfirmarClick() : f.btCancelarClick();
      return f.Confirmou ? 1 : 0;
    });
  }
};

const QStringList kCampos{"Garcom", "QuantidadePedidos", "TotalVenda", "Comissao"};

TEST_F(VendasGuiaTest, RowsPerGuideAndStateWithTheirRates) {
  TfrmRelatorioVendasGuia f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Vendas por Guia"));
  // Every guide is offered, active or not.
  EXPECT_EQ(f.lkGuia->count(), 2);
  // JOAO at 10 %, once per state; the cancelled sale, the consumption and the
  // day before are out; MARIA's sale without a consumption flag is in, at 12.5 %.
  EXPECT_EQ(linhas(*f.qrRelatorio, kCampos),
            (QStringList{"GUIA JOAO 1 100 10", "GUIA JOAO 1 50 5", "GUIA MARIA 1 200 25"}));
  EXPECT_EQ(f.lbComissao->text(), QStringLiteral("Comissão R$ 40,00"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 350,00"));
  EXPECT_EQ(linhas(*f.qrRelatorio, {"TipoPix", "chave_pix"}).value(0), QStringLiteral("E-mail joao@guia.com"));

  f.edMovimento->setText(QStringLiteral("8"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, kCampos), QStringList{"GUIA MARIA 1 200 25"});
  f.edMovimento->clear();
  f.lkGuia->setChave(50);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, kCampos).size(), 2);
}

TEST_F(VendasGuiaTest, PerTableDetailNeedsAChosenGuide) {
  TfrmRelatorioVendasGuia f;
  f.FormShow();
  EXPECT_FALSE(f.cxGrid->gridModel()->Columns(1).Visible);
  f.ckDetalharGuia->setChecked(true);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Para pesquisar por Mesa, é obrigatório a seleção do Guia!"));
    f.btFiltrarClick();
  }
  EXPECT_FALSE(f.cxGrid->gridModel()->Columns(1).Visible);
  f.lkGuia->setChave(50);
  f.btFiltrarClick();
  EXPECT_TRUE(f.cxGrid->gridModel()->Columns(1).Visible);
  EXPECT_EQ(linhas(*f.qrRelatorio, {"Garcom", "Mesa", "TotalVenda", "Comissao"}),
            (QStringList{"GUIA JOAO 5 100 10", "GUIA JOAO 6 50 5"}));
  f.edMesa->setText(QStringLiteral("6"));
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, {"Garcom", "Mesa", "TotalVenda", "Comissao"}), QStringList{"GUIA JOAO 6 50 5"});
  // Unticked: the plain rows again, the table column hidden.
  f.ckDetalharGuia->setChecked(false);
  f.btFiltrarClick();
  EXPECT_FALSE(f.cxGrid->gridModel()->Columns(1).Visible);
  EXPECT_EQ(linhas(*f.qrRelatorio, kCampos).size(), 2);
}

TEST_F(VendasGuiaTest, ConsumptionFormInsertsThenUpdatesTheSameDayAndCancelWritesNothing) {
  {
    TfrmGuiaConsumo f;
    f.id_guia = 50;
    f.data = QDateTime(QDate(2026, 12, 19), QTime(15, 30));
    f.FormShow();
    EXPECT_FALSE(f.ModoAlterar);
    f.edEstacionamento->setText(QStringLiteral("15,50"));
    f.edAgenciamento->setText(QStringLiteral("30"));
    f.btConfirmarClick();
    EXPECT_TRUE(f.Confirmou);
    EXPECT_TRUE(f.Fechado());
  }
  EXPECT_EQ(consumo(), QStringList{"50 2026-12-19 00:00:00 15,5 30 52"});
  {
    TfrmGuiaConsumo f;
    f.id_guia = 50;
    f.data = QDateTime(QDate(2026, 12, 19), QTime(18, 0));
    f.FormShow();
    EXPECT_TRUE(f.ModoAlterar);
    EXPECT_EQ(f.edEstacionamento->text(), QStringLiteral("15,50"));
    // Enter moves to the agency amount, Enter there confirms.
    f.edEstacionamento->setText(QStringLiteral("0"));
    f.edAgenciamento->setText(QStringLiteral("45,00"));
    int tecla = Qt::Key_Return;
    f.ControlKeyDown(f.edEstacionamento, tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    EXPECT_FALSE(f.Confirmou);
    tecla = Qt::Key_Return;
    f.ControlKeyDown(f.edAgenciamento, tecla, Qt::NoModifier);
    EXPECT_TRUE(f.Confirmou);
  }
  EXPECT_EQ(consumo(), QStringList{"50 2026-12-19 00:00:00 0 45 52"});
  // Two prints that both found no row: the second updates what the first wrote.
  {
    TfrmGuiaConsumo a, b;
    for (TfrmGuiaConsumo* f : {&a, &b}) {
      f->id_guia = 51;
      f->data = QDateTime(QDate(2026, 12, 19), QTime(9, 0));
      f->FormShow();
      EXPECT_FALSE(f->ModoAlterar);
    }
    a.edEstacionamento->setText(QStringLiteral("1"));
    a.btConfirmarClick();
    b.edEstacionamento->setText(QStringLiteral("2"));
    b.btConfirmarClick();
  }
  EXPECT_EQ(consumo(), (QStringList{"50 2026-12-19 00:00:00 0 45 52", "51 2026-12-19 00:00:00 2 0 52"}));
  {
    TfrmGuiaConsumo f;
    f.id_guia = 50;
    f.data = QDateTime(QDate(2026, 12, 19), QTime(0, 0));
    f.FormShow();
    f.edAgenciamento->setText(QStringLiteral("99"));
    f.btCancelarClick();
    EXPECT_FALSE(f.Confirmou);
    EXPECT_EQ(f.edAgenciamento->text(), QStringLiteral("0,00"));
  }
  {
    // Bad input: a message, nothing written, the form stays open.
    TfrmGuiaConsumo f;
    f.id_guia = 50;
    f.data = QDateTime(QDate(2026, 12, 19), QTime(0, 0));
    f.FormShow();
    f.edAgenciamento->setText(QStringLiteral("abc"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor inválido para Agenciamento: abc"));
    EXPECT_THROW(f.btConfirmarClick(), ui::AbortException);
    EXPECT_FALSE(f.Confirmou);
  }
  EXPECT_EQ(consumo(), (QStringList{"50 2026-12-19 00:00:00 0 45 52", "51 2026-12-19 00:00:00 2 0 52"}));
}

const char* kSlipJoao = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
                VENDAS POR GUIA                 |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
GUIA                  TOTAL VENDAS      COMISSAO|
</linha_simples>|
GUIA JOAO                R$ 100,00      R$ 10,00|
GUIA JOAO                 R$ 50,00       R$ 5,00|
GUIA MARIA               R$ 200,00      R$ 25,00|
</linha_simples>|
Total Venda:                           R$ 350,00|
Total Comissao:                         R$ 40,00|
Agenciamento:                           R$ 30,00|
|
Total Repasse:                          R$ 70,00|
|
</linha_simples>|
              Cpf: 123.456.789-00               |
             E-mail: joao@guia.com              |
</linha_simples>|
</corte>|)";

TEST_F(VendasGuiaTest, PassOnSlipAfterTheConsumptionAndTheOpenTablesQuestion) {
  TfrmRelatorioVendasGuia f;
  {
    // JOAO (the current row) has table 6 open: answered No, nothing printed,
    // but the amounts confirmed a moment before are stored, on the start day.
    f.dtFim->setDate(QDate(2026, 12, 21));
    auto modal = Consumo(QStringLiteral("0"), QStringLiteral("30,00"));
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Existe 1 mesa(s) em aberto. Deseja Imprimir?")).answer(ui::No);
    imptest::Impressoras imp;
    f.btImprimirClick();
    EXPECT_TRUE(imp.jobs.isEmpty());
    EXPECT_EQ(consumo(), QStringList{"50 2026-12-19 00:00:00 0 30 52"});
    f.dtFim->setDate(QDate(2026, 12, 19));
  }
  {
    auto modal = Consumo(QStringLiteral("0"), QStringLiteral("30,00"));
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Existe 1 mesa(s) em aberto. Deseja Imprimir?")).answer(ui::Yes);
    imptest::Impressoras imp;
    f.btImprimirClick();
    ASSERT_EQ(imp.textos(QStringLiteral("CAIXA")).size(), 1);
    EXPECT_FALSE(imp.p.Ativo());
  }
  // The slip: parking 0 leaves its line out, the agency adds to the pass-on,
  // JOAO's CPF and key close it.
  const QString slip = f.ImprimirGuias(0, 30);
  EXPECT_TRUE(slip == Ouro(kSlipJoao)) << imptest::Diferenca(slip, Ouro(kSlipJoao)) << slip.toStdString();
  // MARIA has no table open: no question; cancelling the consumption prints
  // no parking nor agency line; without CPF and key there is no PIX block.
  conn().exec(QStringLiteral("update mesa set id_venda = null"));
  f.lkGuia->setChave(51);
  f.btFiltrarClick();
  auto modal = Consumo(QStringLiteral("5"), QStringLiteral("5"), false);
  ScriptedDialogs d;
  imptest::Impressoras imp;
  f.btImprimirClick();
  const QString maria = imp.textos(QStringLiteral("CAIXA")).value(0);
  EXPECT_TRUE(maria.contains(QStringLiteral("Total Repasse:                          R$ 25,00"))) << maria.toStdString();
  EXPECT_FALSE(maria.contains(QStringLiteral("Agenciamento")));
  EXPECT_FALSE(maria.contains(QStringLiteral("Cpf")));
  EXPECT_TRUE(d.shown().empty());
}

const char* kSlipPersonalizado = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
                VENDAS POR GUIA                 |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
Guia                      Comissao  Total Vendas|
</linha_simples>|
GUIA JOAO                 R$ 10,00     R$ 100,00|
GUIA JOAO                  R$ 5,00      R$ 50,00|
GUIA MARIA                R$ 18,00     R$ 180,00|
</linha_simples>|
Total Vendas:                          R$ 330,00|
Total Comissao:                         R$ 33,00|
Estacionamento:                         R$ 12,00|
Total Repasse:                          R$ 45,00|
|
</linha_simples>|
</corte>|)";
const char* kSlipPersonalizadoMesa = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
                VENDAS POR GUIA                 |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
GUIA                  MESA      TOTAL   COMISSAO|
</linha_simples>|
GUIA JOAO                5  R$ 100,00   R$ 10,00|
GUIA JOAO                6   R$ 50,00    R$ 5,00|
</linha_simples>|
Total Venda:                           R$ 150,00|
Total Comissao:                         R$ 15,00|
Total Repasse:                          R$ 15,00|
|
</linha_simples>|
</corte>|)";

TEST_F(VendasGuiaTest, CustomisedCommissionAndItsSlips) {
  GravarConfiguracaoDecimal(QStringLiteral("MESAS_GUIA_PERCENTUAL_COMISSAO_PERSO"), 10);
  const struct {
    double m;
    QStringList linhas;
  } casos[] = {
      // JOAO is no type-1 guide: 10 % shown at ten times it. MARIA's closed
      // basis leaves out the sale's service commission (200 - 20).
      {10, {"GUIA JOAO 1 100 10", "GUIA JOAO 1 50 5", "GUIA MARIA 1 180 18"}},
      {5, {"GUIA JOAO 1 100 10", "GUIA JOAO 1 50 5", "GUIA MARIA 1 360 18"}},
      {0, {"GUIA JOAO 1 100 10", "GUIA JOAO 1 50 5", "GUIA MARIA 1 180 18"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.m);
    GravarConfiguracaoDecimal(QStringLiteral("MESAS_GUIA_PERCENTUAL_COMISSAO_MOSTRAR"), c.m);
    TfrmRelatorioVendasGuiaPersonalizado f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Vendas por Guia Personalizado"));
    EXPECT_EQ(linhas(*f.cdsDados, kCampos), c.linhas);
  }
  TfrmRelatorioVendasGuiaPersonalizado f;
  EXPECT_EQ(f.lbComissao->text(), QStringLiteral("Comissão R$ 33,00"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 330,00"));
  const QString slip = f.ImprimirGuias(12, 0);
  EXPECT_TRUE(slip == Ouro(kSlipPersonalizado)) << imptest::Diferenca(slip, Ouro(kSlipPersonalizado)) << slip.toStdString();
  f.lkGuia->setChave(50);
  f.ckDetalharGuia->setChecked(true);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.cdsDados, {"Garcom", "mesa", "TotalVenda", "Comissao"}),
            (QStringList{"GUIA JOAO 5 100 10", "GUIA JOAO 6 50 5"}));
  const QString mesa = f.ImprimirGuiasPorMesa(0, 0);
  EXPECT_TRUE(mesa == Ouro(kSlipPersonalizadoMesa)) << imptest::Diferenca(mesa, Ouro(kSlipPersonalizadoMesa))
                                                    << mesa.toStdString();
  // The consumption entry is the selected row's guide.
  f.cdsDados->setRecNo(2);
  auto modal = Consumo(QStringLiteral("7"), QStringLiteral("0"));
  ScriptedDialogs d;
  d.allowAll();
  imptest::Impressoras imp;
  f.btImprimirClick();
  EXPECT_EQ(consumo(), QStringList{"50 2026-12-19 00:00:00 7 0 52"});
}

// A closed sale without a discount or a service commission recorded keeps its
// whole value as the basis (a null does not empty the sum).
TEST_F(VendasGuiaTest, AClosedSaleWithoutDiscountOrCommissionKeepsItsWholeBasis) {
  conn().execScript(QStringLiteral("update venda set desconto_total = null, valor_comissao = null where ven_001 = 405"));
  GravarConfiguracaoDecimal(QStringLiteral("MESAS_GUIA_PERCENTUAL_COMISSAO_PERSO"), 10);
  GravarConfiguracaoDecimal(QStringLiteral("MESAS_GUIA_PERCENTUAL_COMISSAO_MOSTRAR"), 10);
  TfrmRelatorioVendasGuiaPersonalizado f;
  EXPECT_EQ(linhas(*f.cdsDados, kCampos).last(), QStringLiteral("GUIA MARIA 1 200 20"));
  auto q = conn().exec(QStringLiteral(
      "select sum(coalesce(ven_009, 0) + coalesce(desconto_total, 0) - coalesce(valor_comissao, 0)) from venda "
      " where id_guia = 51 and sit_001 = 1 and ven_004 >= '2026-12-19' and ven_004 < '2026-12-20'"));
  EXPECT_DOUBLE_EQ(q->value(0, 0).toDouble(), 200.0);
}

}  // namespace
