#pragma once
// Speaking a sentence aloud (the call panel announces ready orders).
//
// One service for the whole program, replaceable: the program speaks through
// espeak-ng (the voices installed with it, by description); tests install a
// recorder so no test makes a sound or depends on the voices of the machine.
// GUI thread only; Falar returns when the sentence has been spoken.
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace fala {

// A failure of the speech service, its message in Portuguese.
class ErroFala : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ServicoFala {
 public:
  virtual ~ServicoFala() = default;
  // The descriptions of the installed voices, in the service's order. Raises
  // ErroFala when the service cannot be used.
  virtual QStringList Vozes() = 0;
  // Speaks the text with the voice at that position of Vozes() and returns
  // when done. Raises ErroFala when the position names no voice or the
  // service fails.
  virtual void Falar(int voz, const QString& texto) = 0;
};

// The installed service (espeak-ng unless another was installed).
ServicoFala& Servico();
// Installs a service (tests: a recorder); nullptr restores espeak-ng.
void DefinirServico(std::shared_ptr<ServicoFala> servico);

// The espeak-ng service, playing on the computer's sound output.
std::shared_ptr<ServicoFala> NovoServicoEspeak();

}  // namespace fala
