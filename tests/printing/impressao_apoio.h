#pragma once
// The main form's printer replaced, for one test, by one whose ports are
// capture ports, and the status bar texts collected.
#include <QStringList>
#include <memory>

#include "platform/devices/PosPrinter.h"
#include "printing/ImpressoraPOS.h"

namespace imptest {

class ImpressoraDeTeste {
 public:
  ImpressoraDeTeste() {
    p.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<dev::PortaCaptura>(c, e); });
    DefinirPosPrinterPrincipal(&p);
    DefinirAvisoBarraStatus([this](const QString& t) { status << t; });
  }
  ~ImpressoraDeTeste() {
    DefinirPosPrinterPrincipal(nullptr);
    DefinirAvisoBarraStatus(nullptr);
  }
  ImpressoraDeTeste(const ImpressoraDeTeste&) = delete;
  ImpressoraDeTeste& operator=(const ImpressoraDeTeste&) = delete;

  dev::PosPrinter p;
  std::shared_ptr<dev::CapturaImpressao> cap = std::make_shared<dev::CapturaImpressao>();
  QStringList status;
};

}  // namespace imptest
