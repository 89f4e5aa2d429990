// The cash register's money screens on a 1366x768 screen: the opening's
// "Entrada" and the supply and withdrawal "Valor" typed as people type an
// amount, "100,00" and "20,00", read as that amount and shown with the
// decimal comma. The pictures go to docs/screens (TelaCaixa.h, GuardarTela).
#include <gtest/gtest.h>

#include <QApplication>

#include "../caixa_apoio.h"
#include "finance/forms/TfrmCaixaAberturaFechamento.h"
#include "finance/forms/TfrmCaixaLancaMovimento.h"
#include "platform/ui/CampoValor.h"
#include "ScriptedDialogs.h"
#include "TelaCaixa.h"

namespace {

class TelasCaixa : public caixatest::CaixaTest {
 protected:
  void SetUp() override {
    kvtest::TelaDoCaixa();
    CaixaTest::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kvtest::kTelaCaixa)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
  }
  // The text typed key by key into the field, then read as leaving it reads it.
  static void digitar(TCampoValor& campo, const QString& texto) {
    campo.setFocus();
    campo.selectAll();
    kvtest::DigitarTexto(campo, texto);
    EXPECT_TRUE(campo.commit());
  }
  ScriptedDialogs dialogos;
};

TEST_F(TelasCaixa, TheOpeningReadsEntradaAsPeopleTypeIt) {
  auto f = CriarFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"), nullptr, {QStringLiteral("A"), 0});
  auto& abertura = dynamic_cast<TfrmCaixaAberturaFechamento&>(*f);
  abertura.show();
  EXPECT_EQ(abertura.edValorDinheiro->text(), QStringLiteral("0,00"));
  digitar(*abertura.edValorDinheiro, QStringLiteral("100,00"));
  EXPECT_DOUBLE_EQ(abertura.edValorDinheiro->Value(), 100.0);
  EXPECT_EQ(abertura.edValorDinheiro->text(), QStringLiteral("100,00"));
  kvtest::GuardarTela(abertura, "caixa-abertura-1366.png");
  abertura.btConfirmarClick();
  EXPECT_EQ(linhas(QStringLiteral("select valor_inicial from caixa")), QStringLiteral("100"));
}

TEST_F(TelasCaixa, SupplyAndWithdrawalReadValorAsPeopleTypeIt) {
  conn().execScript(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
      "                   terminal) values (7, 1, '2026-12-18 08:00', '08:00', 100, 10, 4, 'CAIXA-1');"
      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, data) "
      "  values (7, 1, 1, 'E', '', 100, 0, '2026-12-18 08:00');"));
  Projeto.iIDCaixa = 7;
  struct Caso {
    const char* tipo;
    const char* tela;
  } const casos[] = {{"E", "caixa-suprimento-1366.png"}, {"S", "caixa-sangria-1366.png"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    auto f = CriarFormulario(QStringLiteral("TfrmCaixaLancaMovimento"), nullptr, {QString::fromLatin1(c.tipo)});
    auto& lanca = dynamic_cast<TfrmCaixaLancaMovimento&>(*f);
    lanca.FormShow();
    lanca.show();
    digitar(*lanca.edValor, QStringLiteral("20,00"));
    EXPECT_DOUBLE_EQ(lanca.edValor->Value(), 20.0);
    EXPECT_EQ(lanca.edValor->text(), QStringLiteral("20,00"));
    kvtest::GuardarTela(lanca, c.tela);
    // "1.234,56" is more than the session holds for a withdrawal: the amount read, not 1.234.
    digitar(*lanca.edValor, QStringLiteral("1.234,56"));
    EXPECT_DOUBLE_EQ(lanca.edValor->Value(), 1234.56);
  }
}

}  // namespace
