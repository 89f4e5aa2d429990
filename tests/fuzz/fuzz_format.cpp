// txt::Format with any format text and a few arguments of every kind, the
// Delphi-style FormatFloat and FormatDateTime patterns, and the number text
// round trip FloatToStr / TryStrToFloat.
#include <QDateTime>
#include <cmath>
#include <stdexcept>

#include "fuzz_apoio.h"
#include "platform/text/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  FuzzedDataProvider d(dados, tamanho);
  const QString formato = textoDe(d, 256);
  QVariantList args;
  const int n = d.ConsumeIntegralInRange(0, 5);
  for (int i = 0; i < n; ++i) {
    switch (d.ConsumeIntegralInRange(0, 5)) {
      case 0: args << d.ConsumeIntegral<int>(); break;
      case 1: args << QVariant::fromValue(d.ConsumeIntegral<qlonglong>()); break;
      case 2: args << QVariant::fromValue(d.ConsumeIntegral<qulonglong>()); break;
      case 3: args << d.ConsumeFloatingPoint<double>(); break;
      case 4: args << textoDe(d, 32); break;
      default: args << d.ConsumeBool(); break;
    }
  }
  try {
    const QString r = txt::Format(formato, args);
    // Every field is bounded: nothing near the gigabytes an unchecked width asks for.
    FUZZ_EXIGE(r.size() <= formato.size() * (txt::LIMITE_LARGURA_FORMATO + 400) + 64, "tamanho do resultado");
  } catch (const std::invalid_argument&) {
  }

  const double valor = d.ConsumeFloatingPoint<double>();
  const QString padrao = textoDe(d, 64);
  (void)txt::FormatFloat(padrao, valor);
  const QDateTime quando = QDateTime::fromMSecsSinceEpoch(d.ConsumeIntegralInRange<qint64>(-62135596800000LL, 253402300799000LL));
  (void)txt::FormatDateTime(padrao, quando);

  if (std::isfinite(valor)) {
    double lido = 0;
    FUZZ_EXIGE(txt::TryStrToFloat(txt::FloatToStr(valor), lido) && lido == valor, "FloatToStr lido de volta");
  }
  double lido = 0;
  (void)txt::TryStrToFloat(padrao, lido);
  QDateTime data;
  (void)txt::TryStrToDateTime(padrao, data);
  return 0;
}
