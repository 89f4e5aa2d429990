#pragma once
// The network-configuration XML writer: one TRede becomes the device's
// "config" document. Each field goes through the generator's field rule; a
// broken rule is an alert, never a stop.
//
// The SSID, the key and the passwords must reach the device exactly: the
// writer's generator neither removes accents nor collapses blanks.
#include "fiscal/dfe/Gerador.h"
#include "fiscal/sat/Rede.h"

namespace vvnRede {

class TRedeW {
 public:
  // Bound to the settings for its lifetime; they stay their owner's.
  explicit TRedeW(const TRede& AOwner);

  dfe::TGerador Gerador;
  dfe::TGeradorOpcoes& Opcoes = Gerador.Opcoes;
  const TRede& Rede;

  // One run into Gerador.ArquivoFormatoXML (the UTF-8 declaration first);
  // true when no alert was raised.
  bool GerarXml();
};

}  // namespace vvnRede
