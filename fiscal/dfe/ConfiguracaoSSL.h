#pragma once
// The security libraries of a fiscal component's configuration: the preset
// (SSLLib) and the three providers it stands for (crypto, HTTP, XML
// signature). Choosing a preset sets the three; setting one provider works
// the preset out again. The positions of the values are what the settings
// store keeps (CBNFCETIPOEMISSAOSSLLIB, CBNFCECRYPTLIB, CBNFCEHTTPLIB,
// CBNFCEXMLSIGNLIB).
#include <functional>

#include "fiscal/dfe/DFeSSLProvedores.h"
#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

// Runs before a provider choice is stored, always (also for the value already
// held); raising refuses the choice and keeps the current one.
using AplicarProvedorSSL = std::function<void(TipoProvedorSSL tipo, int valor)>;

class TConfiguracaoSSL {
 public:
  // Refuses the crypto providers the facade never offers, with its texts (the
  // settings screen's preset).
  TConfiguracaoSSL();
  // Each choice goes through `aplicar` first: a fiscal component's
  // configuration hands it to its facade, one without component only stores.
  explicit TConfiguracaoSSL(AplicarProvedorSSL aplicar);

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
  AplicarProvedorSSL aplicar_;
  TSSLLib lib_ = libNone;
  TSSLCryptLib crypt_ = cryNone;
  TSSLHttpLib http_ = httpNone;
  TSSLXmlSignLib xml_ = xsNone;
  bool aplicando_ = false;
};

}  // namespace dfe
