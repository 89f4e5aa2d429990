#pragma once
// Shared bits of the fiscal XML tests: readable values in failure messages,
// the test data folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <ostream>

#include "FerramentasTeste.h"
#include "ImpressaoTeste.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/Valor.h"

namespace dfe {
inline void PrintTo(const Valor& v, std::ostream* os) {
  *os << "Valor(" << static_cast<int>(v.tipo()) << ", \"" << v.AsString().toStdString() << "\")";
}
}  // namespace dfe

namespace kvtest {

// A folder of the source tree (tests/fiscal/dfe/data).
inline QString pastaDadosTeste(const QString& relativo) { return PastaDadosTeste(relativo); }

inline QString pastaDadosDFe() { return pastaDadosTeste(QStringLiteral("tests/fiscal/dfe/data")); }

// The message of the EVUVeDFeException the call raises (empty when it raises none).
template <class F>
QString mensagem(F&& f) {
  try {
    f();
  } catch (const dfe::EVUVeDFeException& e) {
    return e.Message();
  }
  return QString();
}

}  // namespace kvtest
