// The certificate store that the settings name.
#include <QDir>

#include "fiscal/dfe/LojaCertificados.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"

namespace dfe {

// The setting is read from the file on each call, so a change takes effect without a restart. A
// blank value means "Certificados", and relative paths go through app::resolve.
QString PastaCertificados() {
  const QString pasta = ini::IniFile(ArquivoConfig())
                            .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("PASTA_CERTIFICADOS"), QString())
                            .trimmed();
  if (pasta.isEmpty()) return app::resolve(QStringLiteral("Certificados"));
  return QDir::isAbsolutePath(pasta) ? pasta : app::resolve(pasta);
}

QByteArray SenhaLojaCertificados() { return LerSegredoConfiguracao(QStringLiteral("EDNFCESENHACERTIFICADO")).toUtf8(); }

TLojaCertificadosEstacao::TLojaCertificadosEstacao(const QByteArray& senha) : senha_(senha) {}

TListaCertificados TLojaCertificadosEstacao::Listar() {
  // This object lives only for the call; the list is returned by value and outlives it.
  TDFeSSL ssl;
  ssl.setSSLCryptLib(cryWinCrypt);
  ssl.setSenha(senha_);
  ssl.LerCertificadosStore();
  return ssl.ListaCertificados();
}

std::unique_ptr<TDFeSSL> TLojaCertificadosEstacao::Carregar(const QString& numeroSerie) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->setSSLCryptLib(cryWinCrypt);
  // Serial number and password must be set before CarregarCertificado, which takes no arguments.
  // The caller owns the returned object.
  ssl->setNumeroSerie(numeroSerie);
  ssl->setSenha(senha_);
  ssl->CarregarCertificado();
  return ssl;
}

std::unique_ptr<TLojaCertificados> LojaCertificadosConfigurada() {
  // The password is read once, here; a store already created keeps the old one after the setting
  // changes.
  return std::make_unique<TLojaCertificadosEstacao>(SenhaLojaCertificados());
}

// Unlike the certificate folder, a blank setting has no default and comes back empty.
QString ModuloTokenPKCS11() {
  const QString modulo = ini::IniFile(ArquivoConfig())
                             .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("MODULO_PKCS11"), QString())
                             .trimmed();
  if (modulo.isEmpty() || QDir::isAbsolutePath(modulo)) return modulo;
  return app::resolve(modulo);
}

}  // namespace dfe
