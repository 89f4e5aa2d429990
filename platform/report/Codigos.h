#pragma once
// The symbols the printouts draw: Code 128 bar codes and QR codes, as images
// of one pixel per module (black 0, white 255, Format_Grayscale8).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace rpt {

// The symbol values of a Code 128 text: start, data, check, stop. Subset C
// takes an even number of digits (pairs); any other text goes as subset B, whose
// characters outside ASCII 32 to 127 become "?".
std::vector<int> SimbolosCode128(const QString& texto, bool subconjuntoC);
// The symbols of a text that a label prints: subset C for a run of four or
// more digits (an odd last digit switched to subset B), subset B otherwise.
std::vector<int> SimbolosCode128Compacto(const QString& texto);
// The widths of the bars and spaces of the symbols, in modules, bar first.
std::vector<int> LargurasCode128(const std::vector<int>& simbolos);
// The bars: one row of modules, with `zonaQuieta` white modules on each side.
QImage ModulosCode128(const QString& texto, bool subconjuntoC, int zonaQuieta = 10);
// Whether the text can go as subset C.
bool CabeEmCode128C(const QString& texto);

// The QR code (byte mode, error level M) of the text's UTF-8 bytes, led by the
// byte-order mark when asked, with a quiet zone of one module. Raises
// std::runtime_error when the text does not fit a QR code.
QImage ModulosQRCode(const QString& texto, bool marcaOrdemBytes);
QImage ModulosQRCodeBytes(const QByteArray& dados);

}  // namespace rpt
