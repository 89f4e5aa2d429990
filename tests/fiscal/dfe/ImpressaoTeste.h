#pragma once
// Readable texts and date-times in the failure messages of the fiscal tests.
#include <QString>
#include <ostream>

#include "fiscal/dfe/DataHora.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dfe {
inline void PrintTo(const DataHora& d, std::ostream* os) {
  *os << d.Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")).toStdString();
}
}  // namespace dfe
