// The computer-information window: the terminal's name and address as the
// system reports them, read-only, and its ways out.
#include <gtest/gtest.h>

#include <functional>

#include "QtApp.h"
#include "admin/RegistroFormularios.h"
#include "admin/dialogs/TfrmInfoPc.h"
#include "shell/forms/FormFactory.h"
#include "shell/util_apoio.h"

namespace {

class InfoPcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ensureQApplication();
    RegistrarFormulariosAdmin();
  }
};

TEST_F(InfoPcTest, TheMenusMeuIpShowsTheTerminalsNameAndAddress) {
  kvtest::SistemaFalso sistema;
  sistema.nome = QStringLiteral("CAIXA-02");
  sistema.ip = QStringLiteral("192.168.0.42");
  QStringList vistos;
  auto modal = kvtest::ModalScript::of<TfrmInfoPc>([&](TfrmInfoPc& f) {
    vistos << f.windowTitle() << f.edNomePc->text() << f.edIP->text();
    EXPECT_TRUE(f.edNomePc->isReadOnly());
    EXPECT_TRUE(f.edIP->isReadOnly());
    f.btCancelarClick();
    return 0;
  });
  // As the main menu opens it: by class name, without an owner.
  auto f = CriarFormulario(QStringLiteral("TfrmInfoPc"), nullptr);
  ExibirModal(*f);
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("Informações da maquina"), QStringLiteral("CAIXA-02"),
                                 QStringLiteral("192.168.0.42")}));
  EXPECT_EQ(modal->shown(), QStringList{QStringLiteral("TfrmInfoPc")});
}

TEST_F(InfoPcTest, ShowingAgainReadsTheAddressAgain) {
  kvtest::SistemaFalso sistema;
  TfrmInfoPc f;
  f.FormShow();
  EXPECT_EQ(f.edIP->text(), QStringLiteral("192.168.10.20"));
  sistema.ip = QStringLiteral("10.0.0.7");  // the network changed meanwhile
  f.FormShow();
  EXPECT_EQ(f.edIP->text(), QStringLiteral("10.0.0.7"));
  EXPECT_EQ(f.edNomePc->text(), QStringLiteral("caixa01"));
}

TEST_F(InfoPcTest, CancelarAndEscClose) {
  kvtest::SistemaFalso sistema;
  const std::pair<const char*, std::function<void(TfrmInfoPc&)>> casos[] = {
      {"Cancelar", [](TfrmInfoPc& f) { f.btCancelarClick(); }},
      {"Esc",
       [](TfrmInfoPc& f) {
         int tecla = Qt::Key_Escape;
         f.FormKeyDown(tecla, Qt::NoModifier);
         EXPECT_EQ(tecla, 0) << "the key is consumed";
       }},
  };
  for (const auto& [nome, acao] : casos) {
    SCOPED_TRACE(nome);
    TfrmInfoPc f;
    f.show();
    ASSERT_FALSE(f.Fechado());
    acao(f);
    EXPECT_TRUE(f.Fechado());
    EXPECT_FALSE(f.isVisible());
  }
}

}  // namespace
