#pragma once
// Shared bits of the fiscal XML tests: readable values in failure messages,
// the test data folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <ostream>

#include "ImpressaoTeste.h"
#include "fiscal/dfe/Valor.h"

namespace dfe {
inline void PrintTo(const Valor& v, std::ostream* os) {
  *os << "Valor(" << static_cast<int>(v.tipo()) << ", \"" << v.AsString().toStdString() << "\")";
}
}  // namespace dfe

namespace kvtest {

// A folder of the source tree (tests/fiscal/dfe/data): KV_SOURCE_DIR, or
// found upwards from the test program and from the working folder.
inline QString pastaDadosTeste(const QString& relativo) {
  QStringList inicios = {qEnvironmentVariable("KV_SOURCE_DIR"), QDir::currentPath()};
  if (QCoreApplication::instance()) inicios.append(QCoreApplication::applicationDirPath());
  for (const QString& inicio : inicios) {
    if (inicio.isEmpty()) continue;
    for (QDir d(inicio);;) {
      if (QFileInfo(d.filePath(relativo)).isDir()) return d.filePath(relativo);
      if (!d.cdUp()) break;
    }
  }
  return QString();
}

inline QString pastaDadosDFe() { return pastaDadosTeste(QStringLiteral("tests/fiscal/dfe/data")); }

}  // namespace kvtest
