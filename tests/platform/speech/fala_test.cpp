// The program's speech service refuses a voice position it does not have
// before anything is spoken (whether or not voices are installed here), and
// the installed service can be replaced and put back.
#include <gtest/gtest.h>

#include "platform/speech/Fala.h"

namespace {

class FalaMuda : public fala::ServicoFala {
 public:
  QStringList Vozes() override { return {QStringLiteral("muda")}; }
  void Falar(int, const QString& texto) override { ultimo = texto; }
  QString ultimo;
};

TEST(Fala, AVoicePositionOutsideTheListIsRefusedWithoutSpeaking) {
  const auto espeak = fala::NovoServicoEspeak();
  for (int voz : {-1, 100000})
    EXPECT_THROW(espeak->Falar(voz, QStringLiteral("teste")), fala::ErroFala) << voz;
}

TEST(Fala, TheInstalledServiceIsReplacedAndRestored) {
  auto muda = std::make_shared<FalaMuda>();
  fala::DefinirServico(muda);
  EXPECT_EQ(&fala::Servico(), muda.get());
  fala::Servico().Falar(0, QStringLiteral("olá"));
  EXPECT_EQ(muda->ultimo, QStringLiteral("olá"));
  fala::DefinirServico(nullptr);
  EXPECT_NE(&fala::Servico(), muda.get());
}

}  // namespace
