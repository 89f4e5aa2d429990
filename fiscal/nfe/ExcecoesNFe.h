#pragma once
// The exception of the NF-e side: an EVUVeDFeException, so a caller that
// catches the lane's exception catches these too.
#include "fiscal/dfe/Excecoes.h"

namespace vvnNFe {

class EVUVeNFeException : public dfe::EVUVeDFeException {
 public:
  using dfe::EVUVeDFeException::EVUVeDFeException;
};

}  // namespace vvnNFe
