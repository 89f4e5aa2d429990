#pragma once
// The settings of the web-store and dashboard tests: the HTTPS stand-in's test
// authority trusted (CA_BUNDLE), the installation serial fixed and the store's
// token prefix, with one base address of IntegracaoLoja.ini [INTEGRACAO].
#include <QString>

#include "ServidorTlsLocal.h"
#include "common/IntegracaoEcommerce.h"
#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"

namespace kvtest {

inline constexpr const char* kSerialTeste = "A1B2C3D4";
inline constexpr const char* kPrefixoTokenTeste = "K7x2Pq9LmZ";

inline void ConfigurarLojaTeste(const QString& chaveEndereco, const QString& endereco) {
  ini::IniFile cfg(app::resolve(QStringLiteral("config.ini")));
  cfg.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("CA_BUNDLE"), ServidorHttpsLocal::autoridade().certificado);
  cfg.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("NUMERO_SERIE_HD"), QString::fromLatin1(kSerialTeste));
  ini::IniFile loja(TConfigECommerce::ArquivoIntegracaoLoja());
  loja.WriteString(QStringLiteral("INTEGRACAO"), chaveEndereco, endereco);
  loja.WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("PREFIXO_TOKEN"), QString::fromLatin1(kPrefixoTokenTeste));
}

}  // namespace kvtest
