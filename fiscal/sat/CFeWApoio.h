#pragma once
// Small helpers the CF-e writer's source files share (not for other users).
#include <QString>
#include <cstdint>

#include "fiscal/dfe/Currency.h"
#include "fiscal/dfe/TextoXML.h"
#include "platform/text/CheckDigits.h"

namespace vvnCFe::escritaCFe {

inline const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");
inline const QString kMaximoOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

// Layout versions as Currency ten-thousandths.
inline constexpr std::int64_t kVersao007 = 700;
inline constexpr std::int64_t kVersao008 = 800;
inline constexpr std::int64_t kVersao009 = 900;
inline constexpr std::int64_t kVersao010 = 1000;

inline QString digitos(const QString& s) { return txt::ApenasDigitos(s); }
inline bool emBranco(const QString& s) { return dfe::TrimControle(s).isEmpty(); }
// The occurrence of a row written only under a condition (-1 skips it).
inline std::int16_t se(bool condicao, std::int16_t ocorrencias) { return condicao ? ocorrencias : -1; }
inline bool positivo(dfe::Currency v) { return v > dfe::Currency(); }
// Whether a + b is above 0, also for values whose sum a Currency cannot hold
// (a read document may carry any number).
inline bool somaPositiva(dfe::Currency a, dfe::Currency b) {
  std::int64_t soma = 0;
  if (__builtin_add_overflow(a.Bruto(), b.Bruto(), &soma)) return a.Bruto() > 0;
  return soma > 0;
}

}  // namespace vvnCFe::escritaCFe
