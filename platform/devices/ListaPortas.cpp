/*
 * Gathers printer addresses into one list, asking Qt for the serial ports and the spooler's
 * printers and reading /dev/usb for lp* entries.
 */
#include "platform/devices/ListaPortas.h"

#include <QDir>
#include <QPrinterInfo>
#include <QSerialPortInfo>

namespace dev {

QStringList PortasImpressoraEncontradas() {
  QStringList r;
  for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) r << p.systemLocation();
  const QDir usb(QStringLiteral("/dev/usb"));
  // QDir::System lets device nodes through; QDir::Files alone would skip them.
  for (const QString& n : usb.entryList({QStringLiteral("lp*")}, QDir::System | QDir::Files, QDir::Name))
    r << usb.filePath(n);
  r << QPrinterInfo::availablePrinterNames();
  r.removeDuplicates();
  return r;
}

}  // namespace dev
