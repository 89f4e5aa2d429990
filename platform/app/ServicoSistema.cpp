#include "platform/app/ServicoSistema.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace app {

namespace {
AbridorPasta& abridor() {
  static AbridorPasta a;
  return a;
}
}  // namespace

bool AbrirPastaDoArquivo(const QString& arquivo) {
  const QString pasta = QFileInfo(arquivo).absolutePath();
  if (abridor()) return abridor()(pasta);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

AbridorPasta DefinirAbridorPasta(AbridorPasta a) { return std::exchange(abridor(), std::move(a)); }

}  // namespace app
