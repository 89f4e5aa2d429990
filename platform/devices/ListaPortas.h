#pragma once
// The ports a printer settings screen offers: the serial ports of this
// computer, its USB printer devices and the printers of its spooler (CUPS).
#include <QStringList>

namespace dev {

// Serial ports (their device paths), /dev/usb/lp* and the spooler's printer
// names, each once, in that order. Empty lists where a kind is absent.
QStringList PortasImpressoraEncontradas();

}  // namespace dev
