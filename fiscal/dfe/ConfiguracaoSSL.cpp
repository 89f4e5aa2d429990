#include "fiscal/dfe/ConfiguracaoSSL.h"

#include "fiscal/dfe/DFeSSLProvedores.h"
#include "fiscal/dfe/Excecoes.h"

namespace dfe {

namespace {
struct Preset {
  TSSLLib lib;
  TSSLCryptLib crypt;
  TSSLHttpLib http;
  TSSLXmlSignLib xml;
};
// In the order the preset is worked out from the three providers.
constexpr Preset PRESETS[] = {
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libNone, cryNone, httpNone, xsNone},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomIndy, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};
}  // namespace

TConfiguracaoSSL::TConfiguracaoSSL()
    : aplicar_([](TipoProvedorSSL tipo, int valor) {
        if (tipo != TipoProvedorSSL::Crypt) return;
        if (const QString recusa = RecusaFixaProvedorSSL(tipo, valor); !recusa.isEmpty())
          throw EVUVeDFeException(recusa);
      }) {}

TConfiguracaoSSL::TConfiguracaoSSL(AplicarProvedorSSL aplicar) : aplicar_(std::move(aplicar)) {}

void TConfiguracaoSSL::setSSLLib(TSSLLib lib) {
  aplicando_ = true;
  try {
    for (const Preset& p : PRESETS)
      if (p.lib == lib) {
        setSSLCryptLib(p.crypt);
        setSSLHttpLib(p.http);
        setSSLXmlSignLib(p.xml);
      }
  } catch (...) {
    aplicando_ = false;
    throw;
  }
  aplicando_ = false;
  lib_ = lib;
}

void TConfiguracaoSSL::setSSLCryptLib(TSSLCryptLib v) {
  if (aplicar_) aplicar_(TipoProvedorSSL::Crypt, v);
  if (v == crypt_) return;
  crypt_ = v;
  recalcular();
}

void TConfiguracaoSSL::setSSLHttpLib(TSSLHttpLib v) {
  if (aplicar_) aplicar_(TipoProvedorSSL::Http, v);
  if (v == http_) return;
  http_ = v;
  recalcular();
}

void TConfiguracaoSSL::setSSLXmlSignLib(TSSLXmlSignLib v) {
  if (aplicar_) aplicar_(TipoProvedorSSL::XmlSign, v);
  if (v == xml_) return;
  xml_ = v;
  recalcular();
}

void TConfiguracaoSSL::recalcular() {
  if (aplicando_) return;
  lib_ = libCustom;
  for (const Preset& p : PRESETS)
    if (p.crypt == crypt_ && p.http == http_ && p.xml == xml_) {
      lib_ = p.lib;
      return;
    }
}

}  // namespace dfe
