#pragma once
// The security libraries of a fiscal component's configuration: the preset
// (SSLLib) and the three providers it stands for (crypto, HTTP, XML
// signature). Choosing a preset sets the three; setting one provider works
// the preset out again. The positions of the values are what the settings
// store keeps (CBNFCETIPOEMISSAOSSLLIB, CBNFCECRYPTLIB, CBNFCEHTTPLIB,
// CBNFCEXMLSIGNLIB).
#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

class TConfiguracaoSSL {
 public:
  TSSLLib SSLLib() const { return lib_; }
  TSSLCryptLib SSLCryptLib() const { return crypt_; }
  TSSLHttpLib SSLHttpLib() const { return http_; }
  TSSLXmlSignLib SSLXmlSignLib() const { return xml_; }

  // Applies the preset's providers (crypto, HTTP, signature, in that order;
  // libCustom keeps them) and stores the preset when none of them was
  // refused. The crypto provider refuses cryCapicom, so both Capicom presets
  // raise EVUVeDFeException and change nothing.
  void setSSLLib(TSSLLib lib);
  void setSSLCryptLib(TSSLCryptLib v);
  void setSSLHttpLib(TSSLHttpLib v);
  void setSSLXmlSignLib(TSSLXmlSignLib v);

 private:
  void recalcular();
  TSSLLib lib_ = libNone;
  TSSLCryptLib crypt_ = cryNone;
  TSSLHttpLib http_ = httpNone;
  TSSLXmlSignLib xml_ = xsNone;
  bool aplicando_ = false;
};

}  // namespace dfe
