// Version 137: the iFood linking values kept in their stored form.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes137(std::vector<Versao>& l) {
  // The refresh token and the authorisation code and verifier of the iFood
  // app linking are secrets now (platform/security/Segredos.h), stored ciphered
  // and longer than their clear text: their columns take any length.
  Bloco b(137);
  for (const char* coluna : {"ifood_authorizationCodeVerifier", "ifood_authorizationCode", "ifood_refreshToken"})
    b.sql(QStringLiteral("ALTER TABLE public.EMPRESAS ALTER COLUMN %1 TYPE text").arg(QString::fromLatin1(coluna)));
  l.push_back(b.fim());
}

}  // namespace versoes
