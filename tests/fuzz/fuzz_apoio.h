#pragma once
// What the fuzz drivers share: a failed property aborts with a message, so
// libFuzzer keeps the input that broke it as a crash.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdio>
#include <cstdlib>

#define FUZZ_EXIGE(cond, msg)                                                              \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "propriedade violada: %s (%s:%d)\n", msg, __FILE__, __LINE__); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

// A text from the input's bytes: UTF-8 (invalid sequences become U+FFFD).
inline QString textoDe(FuzzedDataProvider& d, size_t maximo) {
  const std::string s = d.ConsumeRandomLengthString(maximo);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
