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

QByteArray SenhaLojaCertificados() { return LerSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO")).toUtf8(); }

std::unique_ptr<TLojaCertificados> LojaCertificadosConfigurada() {
  return std::make_unique<TLojaCertificadosPasta>(PastaCertificados(), SenhaLojaCertificados());
}

QString ModuloTokenPKCS11() {
  const QString modulo = ini::IniFile(ArquivoConfig())
                             .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("MODULO_PKCS11"), QString())
                             .trimmed();
  if (modulo.isEmpty() || QDir::isAbsolutePath(modulo)) return modulo;
  return app::resolve(modulo);
}

}  // namespace dfe
