#pragma once
// Golden texts: a text a test produced compared line by line with the file
// kept in the source tree. With KV_GRAVAR_REFERENCIA set the file is
// rewritten first (read the difference before keeping it).
#include <QString>

namespace kvtest {

// Fails the test at the first line that differs, naming the file and the line.
void ConferirReferencia(const QString& texto, const QString& pasta, const QString& nome);

}  // namespace kvtest
