#pragma once
// Raw-data resources built into the program (cmake/Recursos.cmake,
// kv_recurso_bruto): texts and tables that travel inside the executable, read
// by name.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace app {

// A resource the program does not hold: "Recurso não encontrado: " + name.
class ErroRecurso : public std::runtime_error {
 public:
  explicit ErroRecurso(const QString& nome);
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// The bytes of the resource; raises ErroRecurso when it is not built in.
QByteArray LerRecurso(const QString& nome);
bool ExisteRecurso(const QString& nome);

}  // namespace app
