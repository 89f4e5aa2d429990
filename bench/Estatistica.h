#pragma once
// What every measure of bench/ prints its figures with: the median of a set
// of runs and the machine's load average (quoted with the figures).
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace kvbench {

inline double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The run count of "--vezes N" on the command line, else `padrao`.
inline int Vezes(int argc, char** argv, int padrao) {
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--vezes") return QByteArray(argv[i + 1]).toInt();
  return padrao;
}

// The median time of `vezes` runs in milliseconds, after one warm-up run
// (fonts and caches).
inline double MedirMediana(int vezes, const std::function<void()>& f) {
  f();
  std::vector<double> t;
  for (int i = 0; i < vezes; ++i) {
    QElapsedTimer c;
    c.start();
    f();
    t.push_back(c.nsecsElapsed() / 1e6);
  }
  return Mediana(t);
}

// The 1, 5 and 15 minute load averages ("?" when they cannot be read).
inline QString CargaDaMaquina() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace kvbench
