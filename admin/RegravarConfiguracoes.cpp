#include "admin/RegravarConfiguracoes.h"

#include <QStringList>

#include "platform/ini/IniFile.h"
#include "shell/Settings.h"

namespace {

enum class Tipo { Logico, Inteiro, Texto };

// The kind of a key from the prefix of the control that edits it: check
// boxes (CK, CHB) hold booleans, spin edits (SE) and radio groups (RG) integers;
// edits, combos (text or index) and the named keys keep their text as it is.
Tipo tipoDaChave(const QString& chave) {
  const QString c = chave.toUpper();
  if (c.startsWith(QLatin1String("CK")) || c.startsWith(QLatin1String("CHB"))) return Tipo::Logico;
  if (c.startsWith(QLatin1String("SE")) || c.startsWith(QLatin1String("RG"))) return Tipo::Inteiro;
  return Tipo::Texto;
}

}  // namespace

void RegravarConfiguracoes() {
  const QString geral = QStringLiteral("GERAL");
  const QStringList chaves = ini::IniFile(ArquivoConfiguracao()).ReadSection(geral);
  for (const QString& chave : chaves) {
    // The service fee lives in EMPRESAS: reading and writing it back changes nothing.
    if (chave.compare(QLatin1String("TAXAADICIONAL"), Qt::CaseInsensitive) == 0) continue;
    switch (tipoDaChave(chave)) {
      case Tipo::Logico:
        GravarConfiguracaoBoolean(chave, LerConfiguracaoBoolean(chave, QString(), false));
        break;
      case Tipo::Inteiro:
        GravarConfiguracaoInteiro(chave, LerConfiguracaoInteiro(chave, QString(), 0));
        break;
      case Tipo::Texto:
        GravarConfiguracaoTexto(chave, LerConfiguracaoTexto(chave, QString(), QString()));
        break;
    }
  }
}
