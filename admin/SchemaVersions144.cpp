// Version 144: the iFood linking values kept in their stored form.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes144(std::vector<Versao>& l) {
  // 136 to 143 belong to changes made alongside this one and change nothing
  // in this tree.
  for (int n = 136; n < 144; ++n) l.push_back(Bloco(n).fim());
  // The refresh token and the authorisation code and verifier of the iFood
  // app linking are secrets now (platform/security/Segredos.h), stored ciphered
  // and longer than their clear text: their columns take any length.
  Bloco b(144);
  for (const char* coluna : {"ifood_authorizationCodeVerifier", "ifood_authorizationCode", "ifood_refreshToken"})
    b.sql(QStringLiteral("ALTER TABLE public.EMPRESAS ALTER COLUMN %1 TYPE text").arg(QString::fromLatin1(coluna)));
  l.push_back(b.fim());
}

}  // namespace versoes
