/*
 * Speaks text through espeak-ng behind the ServicoFala interface and keeps the one service the
 * program uses. Servico builds that service at the first request, and the engine starts later
 * still, at the first Vozes or Falar. The voice list is read once at that start, and the number
 * given to Falar is a position in it.
 */
#include "platform/speech/Fala.h"

#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <vector>

namespace fala {

namespace {

class ServicoEspeak : public ServicoFala {
 public:
  ~ServicoEspeak() override {
    // Only an engine that started successfully may be terminated.
    if (iniciado_) espeak_Terminate();
  }

  QStringList Vozes() override {
    iniciar();
    QStringList r;
    for (const Voz& v : vozes_) r << v.descricao;
    return r;
  }

  void Falar(int voz, const QString& texto) override {
    iniciar();
    if (voz < 0 || voz >= static_cast<int>(vozes_.size())) throw ErroFala("Nenhuma voz selecionada para a chamada.");
    if (espeak_SetVoiceByName(vozes_[static_cast<size_t>(voz)].identificador.constData()) != EE_OK)
      throw ErroFala("Não foi possível usar a voz selecionada.");
    // The length passed below includes the terminating zero that QByteArray keeps after its data.
    const QByteArray utf8 = texto.toUtf8();
    // Synchronous playback: the call returns when the sentence was played.
    const espeak_ERROR e = espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8, nullptr, nullptr);
    if (e != EE_OK) throw ErroFala("Não foi possível falar o texto da chamada.");
    espeak_Synchronize();
  }

 private:
  struct Voz {
    QString descricao;
    QByteArray identificador;
  };

  void iniciar() {
    if (iniciado_) return;
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCH_PLAYBACK, 0, nullptr, 0) < 0)
      throw ErroFala("O serviço de voz não está disponível neste computador.");
    // Set only after a successful start, so a failed one is tried again at the next call.
    iniciado_ = true;
    const espeak_VOICE** lista = espeak_ListVoices(nullptr);
    // The list ends with a null pointer.
    for (int i = 0; lista && lista[i]; ++i) {
      const espeak_VOICE* v = lista[i];
      Voz voz;
      voz.descricao = QString::fromUtf8(v->name ? v->name : "");
      // languages: a priority byte, then the language name.
      if (v->languages && v->languages[0] && v->languages[1])
        voz.descricao += QStringLiteral(" - ") + QString::fromUtf8(v->languages + 1);
      // Falar selects by this identifier; a voice without one falls back to its name.
      voz.identificador = QByteArray(v->identifier ? v->identifier : (v->name ? v->name : ""));
      vozes_.push_back(voz);
    }
  }

  bool iniciado_ = false;
  std::vector<Voz> vozes_;
};

std::shared_ptr<ServicoFala>& instalado() {
  // A local static is built at first use, whatever the initialisation order of other globals.
  static std::shared_ptr<ServicoFala> s;
  return s;
}

}  // namespace

std::shared_ptr<ServicoFala> NovoServicoEspeak() { return std::make_shared<ServicoEspeak>(); }

ServicoFala& Servico() {
  std::shared_ptr<ServicoFala>& s = instalado();
  if (!s) s = NovoServicoEspeak();
  // Do not keep the reference across DefinirServico, which may destroy the object behind it.
  return *s;
}

void DefinirServico(std::shared_ptr<ServicoFala> servico) { instalado() = std::move(servico); }

}  // namespace fala
