#pragma once
// The companion's sound player: Qt Multimedia behind media::ServicoSom.
#include <memory>

#include "platform/media/Som.h"

class QAudioOutput;
class QMediaPlayer;

class ServicoSomMultimedia : public media::ServicoSom {
 public:
  ServicoSomMultimedia();
  ~ServicoSomMultimedia() override;
  // One player, made on first use: the alert plays the same short file again
  // and again.
  bool Tocar(const QString& arquivo) override;

 private:
  std::unique_ptr<QAudioOutput> saida_;
  std::unique_ptr<QMediaPlayer> player_;
};
