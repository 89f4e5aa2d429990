#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "printing/CancelamentoImpressao.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"

namespace {

const QDateTime kLocal(QDate(2026, 9, 1), QTime(12, 0, 5));

class CancelamentoImpressaoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    app::setClock([] { return kLocal; });
    Projeto.iUsuario = 4;
    conn().execScript(QStringLiteral("delete from cancelamentos; delete from cancelamentos_item;"));
  }
};

TEST_F(CancelamentoImpressaoTest, TheAuditRowIsAlwaysWrittenAndTheTicketOnlyWhenTheTerminalPrints) {
  for (bool imprime : {false, true}) {
    SCOPED_TRACE(imprime);
    conn().execScript(QStringLiteral("delete from cancelamentos; delete from cancelamentos_item;"));
    frmmenu().GravaBoolean(QStringLiteral("IMPRIMIR_CANCELAMENTOS"), imprime);

    ImprimeCancelamentoVenda(700, QStringLiteral("cliente desistiu"), QStringLiteral("CAIXA"), 42.5);
    auto v = conn().exec(
        QStringLiteral("select id_venda, id_usuario, valor, data, imprimiu, justificativa from cancelamentos"));
    ASSERT_EQ(v->rows(), 1);
    EXPECT_EQ(v->value(0, 0).toInt(), 700);
    EXPECT_EQ(v->value(0, 1).toInt(), 4);
    EXPECT_DOUBLE_EQ(v->value(0, 2).toDouble(), 42.5);
    EXPECT_EQ(v->value(0, 3).toDateTime(), kLocal);
    EXPECT_EQ(v->value(0, 4).toBool(), imprime);
    EXPECT_EQ(v->value(0, 5).toString(), QStringLiteral("cliente desistiu"));

    ImprimeCancelamentoItem(700, 3, 9001, QStringLiteral("12"), QStringLiteral("PIZZA"), QStringLiteral("queimou"), 20,
                            0.5);
    auto i =
        conn().exec(QStringLiteral("select id_venda, id_usuario, item, qtde, valor, data, imprimiu, justificativa, "
                                   "       id_material from cancelamentos_item"));
    ASSERT_EQ(i->rows(), 1);
    EXPECT_EQ(i->value(0, 2).toInt(), 3);
    EXPECT_DOUBLE_EQ(i->value(0, 3).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(i->value(0, 4).toDouble(), 20);
    EXPECT_EQ(i->value(0, 6).toBool(), imprime);
    EXPECT_EQ(i->value(0, 7).toString(), QStringLiteral("queimou"));
    EXPECT_EQ(i->value(0, 8).toInt(), 9001);

    EXPECT_EQ(ImprimirTicketCancelamentoVenda(700, QString(), QStringLiteral("CAIXA"), 1), imprime);
    EXPECT_EQ(ImprimirTicketCancelamentoItem(700, 3, 9001, QString(), QString(), QString(), 1, 1), imprime);
  }
}

TEST_F(CancelamentoImpressaoTest, AJustificationLongerThanTheColumnIsCutNotRefused) {
  const QString longa(450, QLatin1Char('x'));
  ImprimeCancelamentoVenda(700, longa, QStringLiteral("CAIXA"), 1);
  ImprimeCancelamentoItem(700, 1, 9001, QString(), QString(), longa, 1, 1);
  EXPECT_EQ(conn().exec(QStringLiteral("select length(justificativa) from cancelamentos"))->value(0, 0).toInt(), 400);
  EXPECT_EQ(conn().exec(QStringLiteral("select length(justificativa) from cancelamentos_item"))->value(0, 0).toInt(),
            400);
}

}  // namespace
