#pragma once
// Playing a sound file: one replaceable service, like the dialog service. A
// program that plays sounds installs its player at start (Sinkora: Qt
// Multimedia, sync/shell/SomMultimedia.h); tests install a fake that records
// what was asked, so nothing ever reaches a sound card.
#include <QString>

namespace media {

class ServicoSom {
 public:
  virtual ~ServicoSom() = default;
  // Starts playing the file and returns at once (the sound goes on playing).
  // Starting again while it plays starts it from the beginning. False when
  // the file cannot be played.
  virtual bool Tocar(const QString& arquivo) = 0;
};

// The installed service; until one is installed, one that plays nothing (and
// answers false). GUI thread only.
ServicoSom& servicoSom();
// Installs a service (not owned; nullptr: none). Returns the previous one.
ServicoSom* setServicoSom(ServicoSom* servico);

}  // namespace media
