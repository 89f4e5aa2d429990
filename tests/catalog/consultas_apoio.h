#pragma once
// The first value of a query on the main connection, for the catalogue tests'
// checks of what a form wrote (-1 or empty when no row came back).
#include <QString>

#include "shell/SqlHelpers.h"

namespace kvtest {

inline int inteiro(const QString& sql) {
  int v = -1;
  BuscarInteiro(v, sql);
  return v;
}

inline double decimal(const QString& sql) {
  double v = -1;
  BuscarDecimal(v, sql);
  return v;
}

inline QString texto(const QString& sql) {
  QString s;
  BuscarTexto(s, sql);
  return s;
}

}  // namespace kvtest
