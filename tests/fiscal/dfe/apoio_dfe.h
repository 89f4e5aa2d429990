#pragma once
// Shared bits of the fiscal XML tests: readable values in failure messages,
// the test data folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>

#include "FerramentasTeste.h"
#include "ImpressaoTeste.h"
#include "fiscal/dfe/Excecoes.h"
#include "fiscal/dfe/Valor.h"
#include "platform/app/AppPaths.h"

namespace dfe {
inline void PrintTo(const Valor& v, std::ostream* os) {
  *os << "Valor(" << static_cast<int>(v.tipo()) << ", \"" << v.AsString().toStdString() << "\")";
}
}  // namespace dfe

namespace kvtest {

// A folder of the source tree (tests/fiscal/dfe/data).
inline QString pastaDadosTeste(const QString& relativo) { return PastaDadosTeste(relativo); }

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

inline QString pastaDadosDFe() { return pastaDadosTeste(QStringLiteral("tests/fiscal/dfe/data")); }

// The program folder of one test (the INI loaders read files of that folder
// only): a temporary folder while the object lives, the one before afterwards.
class PastaProgramaTeste {
 public:
  PastaProgramaTeste() : antes_(app::programDir()) { app::setProgramDir(pasta.path()); }
  ~PastaProgramaTeste() { app::setProgramDir(antes_); }
  PastaProgramaTeste(const PastaProgramaTeste&) = delete;
  PastaProgramaTeste& operator=(const PastaProgramaTeste&) = delete;
  QString filePath(const QString& nome) const { return pasta.filePath(nome); }
  QString path() const { return pasta.path(); }

  QTemporaryDir pasta;

 private:
  QString antes_;
};

}  // namespace kvtest
