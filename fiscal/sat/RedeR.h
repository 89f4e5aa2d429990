#pragma once
// The network-configuration XML reader: a "config" document into a TRede.
// Every field present is read whatever the interface, LAN type and proxy
// say; tag names are compared without regard to case.
#include "fiscal/dfe/Leitor.h"
#include "fiscal/sat/Rede.h"

namespace vvnRede {

class TRedeR {
 public:
  explicit TRedeR(TRede& AOwner) : Rede(AOwner) {}

  dfe::TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TRede& Rede;

  // Clears the settings and reads the first config element of Leitor.Arquivo
  // into them (without one they stay cleared); always true.
  bool LerXml();
};

}  // namespace vvnRede
