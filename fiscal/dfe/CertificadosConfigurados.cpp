// The certificate store that the settings name.
#include <QDir>

#include "fiscal/dfe/LojaCertificados.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"

namespace dfe {

QString PastaCertificados() {
  const QString pasta = ini::IniFile(ArquivoConfig())
                            .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("PASTA_CERTIFICADOS"), QString())
                            .trimmed();
  if (pasta.isEmpty()) return app::resolve(QStringLiteral("Certificados"));
  return QDir::isAbsolutePath(pasta) ? pasta : app::resolve(pasta);
}

std::unique_ptr<TLojaCertificados> LojaCertificadosConfigurada() {
  return std::make_unique<TLojaCertificadosPasta>(
      PastaCertificados(), LerSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO")).toUtf8());
}

}  // namespace dfe
