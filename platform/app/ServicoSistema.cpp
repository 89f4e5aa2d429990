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
AbridorEndereco& abridorEndereco() {
  static AbridorEndereco a;
  return a;
}
AbridorArquivo& abridorArquivo() {
  static AbridorArquivo a;
  return a;
}
}  // namespace

bool AbrirPastaDoArquivo(const QString& arquivo) {
  const QString pasta = QFileInfo(arquivo).absolutePath();
  if (abridor()) return abridor()(pasta);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
}

AbridorPasta DefinirAbridorPasta(AbridorPasta a) { return std::exchange(abridor(), std::move(a)); }

bool AbrirEnderecoWeb(const QString& endereco) {
  // The address comes from a setting: only web pages are handed on, never a
  // local file or another program's scheme.
  const QUrl url(endereco.trimmed(), QUrl::StrictMode);
  const QString esquema = url.scheme().toLower();
  if (!url.isValid() || (esquema != QLatin1String("https") && esquema != QLatin1String("http")) || url.host().isEmpty())
    return false;
  if (abridorEndereco()) return abridorEndereco()(url.toString());
  return QDesktopServices::openUrl(url);
}

AbridorEndereco DefinirAbridorEndereco(AbridorEndereco a) { return std::exchange(abridorEndereco(), std::move(a)); }

bool AbrirArquivo(const QString& arquivo) {
  // Only a local file that is there: never an address or a path the desktop
  // would have to guess.
  const QFileInfo info(arquivo);
  if (arquivo.isEmpty() || !info.isFile()) return false;
  const QString caminho = info.absoluteFilePath();
  if (abridorArquivo()) return abridorArquivo()(caminho);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

AbridorArquivo DefinirAbridorArquivo(AbridorArquivo a) { return std::exchange(abridorArquivo(), std::move(a)); }

}  // namespace app
