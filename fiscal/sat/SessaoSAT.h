#pragma once
// The session number of a command to the SAT device or to the MF-e
// integrator.
#include "fiscal/dfe/ChaveAcesso.h"

namespace vvnSAT {

// A session from 1 to 999999, each equally likely: the source draws 0 to
// 999998, and its 0 stands for 999999, the one number above that range.
inline int SortearNumeroSessao(const dfe::FonteAleatoria& fonte) {
  const int sorteado = static_cast<int>(fonte(999999));
  return sorteado == 0 ? 999999 : sorteado;
}

}  // namespace vvnSAT
