// The held counter sales' "Imprimir": the receipt of the selected sale reaches
// the cashier printer through the checkout closing form, created hidden by
// class name.
#include <gtest/gtest.h>

#include "FechamentoFixture.h"
#include "printing/impressoras_teste.h"
#include "sales/closing/RegistroFormularios.h"
#include "sales/entry/TfrmPesquisavendabalcao1.h"
#include "shell/Projeto.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class ReimpressaoVendaSalvaTest : public kvtest::FechamentoTest {
 protected:
  void SetUp() override {
    FechamentoTest::SetUp();
    conn().execScript(u("update venda set ven_024 = 'B', sit_001 = 21, numero_cupom = 41 where ven_001 = 700;"
                        "update mesa set id_venda = null; update empresas set b_pdv_coletivo = true;"));
    Projeto.sEmpFantasia = u("KESTROVA BURGER");
    RegistrarFormulariosFechamento();
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  }
  imptest::Impressoras imp;
};

TEST_F(ReimpressaoVendaSalvaTest, ImprimirPrintsTheSelectedSalesReceiptAndKeepsTheListOpen) {
  TfrmPesquisavendabalcao1 f;
  f.FormShow();
  ASSERT_EQ(f.IdVendaSelecionada(), 700);
  ScriptedDialogs d;  // no dialog
  f.cxButton1Click();
  const QStringList cupons = imp.textos(QStringLiteral("CAIXA"));
  ASSERT_EQ(cupons.size(), 1);
  EXPECT_TRUE(cupons[0].contains(u("Venda: 31"))) << cupons[0].toStdString();
  EXPECT_FALSE(f.Fechado());
  EXPECT_EQ(f.Tag, 0);
  // The sale stays on hold.
  EXPECT_EQ(texto(u("select sit_001 from venda where ven_001 = 700")), u("21"));
}

}  // namespace
