#pragma once
// Small helpers the NF-e writer's source files share (not for other users).
#include <QString>
#include <cstdint>

#include "platform/money/Currency.h"
#include "fiscal/dfe/TextoXML.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe::escrita {

inline const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");
inline const QString kMaximoOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");
inline constexpr int kBrasil = 1058;

inline QString digitos(const QString& s) { return txt::ApenasDigitos(s); }
inline bool emBranco(const QString& s) { return dfe::TrimControle(s).isEmpty(); }
// The occurrence of a row written only under a condition (-1 skips it).
inline int16_t se(bool condicao, int16_t ocorrencias) { return condicao ? ocorrencias : -1; }
inline bool positivo(dfe::Currency v) { return v > dfe::Currency(); }

}  // namespace vvnNFe::escrita
