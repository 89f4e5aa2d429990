// The checkout on a 1366x768 screen: after an item the quantity box and the
// item grid show the quantity with the decimal comma ("1,000", "1,500"), and
// the unit price with it too. The picture goes to docs/screens (TelaCaixa.h,
// GuardarTela).
#include <gtest/gtest.h>

#include "TelaCaixa.h"
#include "pdv_apoio.h"

namespace kvtest {
namespace {

class TelaPdv : public PdvFixture {
 protected:
  void SetUp() override {
    TelaDoCaixa();
    PdvFixture::SetUp();
    if (QGuiApplication::primaryScreen()->geometry().size() != kTelaCaixa)
      GTEST_SKIP() << "the screen of this process was made before the test (run it alone, as CTest does)";
  }
};

TEST_F(TelaPdv, TheCheckoutShowsQuantitiesWithTheDecimalComma) {
  QStringList direitos = kDireitosCaixa;
  direitos << QStringLiteral("b_altera_qtd_pdv");
  caixa(direitos);
  produtoPdv({.id = 9401, .nome = QStringLiteral("REFRIGERANTE LATA"), .preco = 5.5, .codigo = QStringLiteral("789100")});
  auto f = abrir();
  f->show();
  // An item, then the next code waiting for its quantity.
  entrar(*f, QStringLiteral("789100"));
  f->edtQuantidade->setText(QStringLiteral("1,5"));
  f->edtQuantidadeEnter();
  entrar(*f, QStringLiteral("789100"));
  GuardarTela(*f, "pdv-1366.png");
  EXPECT_EQ(f->edtQuantidade->text(), QStringLiteral("1,000"));
  EXPECT_EQ(f->grdItens->model()->index(0, 2).data().toString(), QStringLiteral("1,500"));
  // The quantity shown reads back as what it shows.
  f->edtQuantidadeEnter();
  EXPECT_EQ(f->grdItens->model()->index(1, 2).data().toString(), QStringLiteral("1,000"));
}

}  // namespace
}  // namespace kvtest
