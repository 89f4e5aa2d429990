#include "sync/shell/SomMultimedia.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

ServicoSomMultimedia::ServicoSomMultimedia() = default;

ServicoSomMultimedia::~ServicoSomMultimedia() {
  if (player_) player_->stop();
}

bool ServicoSomMultimedia::Tocar(const QString& arquivo) {
  const QFileInfo f(arquivo);
  if (!f.isFile()) return false;
  if (!player_) {
    player_ = std::make_unique<QMediaPlayer>();
    saida_ = std::make_unique<QAudioOutput>();
    player_->setAudioOutput(saida_.get());
  }
  const QUrl url = QUrl::fromLocalFile(f.absoluteFilePath());
  if (player_->source() != url) player_->setSource(url);
  player_->stop();
  player_->play();
  return player_->error() == QMediaPlayer::NoError;
}
