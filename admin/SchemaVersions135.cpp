// Versions after 134: the secrets of the company row kept in their stored form.
#include "admin/SchemaVersions.h"

namespace versoes {

void Versoes135(std::vector<Versao>& l) {
  // The company's secrets are stored ciphered (platform/security/Segredos.h),
  // longer than their clear text: their columns take any length.
  Bloco b(135);
  for (const char* coluna : {"NFCE_SENHA", "NFCE_TOKEN", "IFOOD_LOGIN", "IFOOD_SENHA", "IFOOD_TOKEN", "COMANDAWEB_TOKEN"})
    b.sql(QStringLiteral("ALTER TABLE public.EMPRESAS ALTER COLUMN %1 TYPE text").arg(QString::fromLatin1(coluna)));
  l.push_back(b.fim());
}

}  // namespace versoes
