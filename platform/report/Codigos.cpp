/*
 * Encodes text as Code 128 symbol values and paints bar codes and QR codes as small greyscale
 * images. A symbol list begins with a start symbol, takes the data and is completed by fechar;
 * kPadroes, indexed by symbol value, then turns it into widths or pixels. SimbolosCode128 falls
 * back to subset B when subset C cannot hold the text, and SimbolosCode128Compacto mixes the two
 * for an odd run of digits. The QR functions hand bytes to libqrencode and copy its matrix.
 */
#include "platform/report/Codigos.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace rpt {

namespace {

// Bar and space widths of every Code 128 symbol (0 to 105), then the stop.
constexpr const char* kPadroes[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
// Switches from subset C to B in the middle of a code.
constexpr int kParaB = 100;
constexpr int kInicioB = 104;
constexpr int kInicioC = 105;
constexpr int kParada = 106;

int valorB(QChar ch) {
  const char16_t u = ch.unicode();
  // Subset B values are the character codes less 32, so 'A' (65) gives 33.
  return u >= 32 && u <= 127 ? u - 32 : '?' - 32;
}

// The check symbol and the stop after the start and data symbols.
void fechar(std::vector<int>& s) {
  // The start symbol is added unweighted and data symbols are weighted by position. For "1234" in
  // subset C: 105 + 1*12 + 2*34 = 185, and 185 % 103 gives 82. The list must already hold its
  // start symbol.
  long soma = s.front();
  for (size_t i = 1; i < s.size(); ++i) soma += static_cast<long>(i) * s[i];
  s.push_back(static_cast<int>(soma % 103));
  s.push_back(kParada);
}

QImage imagemBranca(int largura, int altura) {
  // At least one pixel each way, since a QImage of zero size is null and has no lines to write.
  QImage img(qMax(1, largura), qMax(1, altura), QImage::Format_Grayscale8);
  img.fill(255);
  return img;
}

}  // namespace

bool CabeEmCode128C(const QString& texto) {
  if (texto.isEmpty() || texto.size() % 2 != 0) return false;
  for (QChar c : texto)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

std::vector<int> SimbolosCode128(const QString& texto, bool subconjuntoC) {
  std::vector<int> s;
  const bool c = subconjuntoC && CabeEmCode128C(texto);
  s.push_back(c ? kInicioC : kInicioB);
  if (c) {
    // Two digits make one symbol: "07" becomes 7.
    for (int i = 0; i < texto.size(); i += 2) s.push_back(texto.mid(i, 2).toInt());
  } else {
    for (QChar ch : texto) s.push_back(valorB(ch));
  }
  fechar(s);
  return s;
}

std::vector<int> SimbolosCode128Compacto(const QString& texto) {
  const bool digitos = texto.size() >= 4 && std::all_of(texto.begin(), texto.end(), [](QChar c) {
                         return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                       });
  if (!digitos) return SimbolosCode128(texto, false);
  std::vector<int> s{kInicioC};
  // Rounds down to whole pairs: "12345" gives start C, 12, 34, the switch to B and then 21 for the
  // '5'.
  const int pares = static_cast<int>(texto.size()) / 2 * 2;
  for (int i = 0; i < pares; i += 2) s.push_back(texto.mid(i, 2).toInt());
  if (pares < texto.size()) {
    s.push_back(kParaB);
    s.push_back(valorB(texto.at(pares)));
  }
  fechar(s);
  return s;
}

std::vector<int> LargurasCode128(const std::vector<int>& simbolos) {
  // The values index kPadroes without a check, so they must lie between 0 and 106.
  std::vector<int> larguras;
  for (int v : simbolos)
    for (const char* p = kPadroes[v]; *p; ++p) larguras.push_back(*p - '0');
  return larguras;
}

QImage ModulosCode128(const QString& texto, bool subconjuntoC, int zonaQuieta) {
  std::vector<bool> barras;
  // Each symbol starts with a bar; bars and spaces alternate.
  for (int v : SimbolosCode128(texto, subconjuntoC)) {
    // A normal symbol has six widths and ends in a space, so the next can open with a bar; the
    // stop has a seventh width and closes the code with a bar.
    bool barra = true;
    for (const char* p = kPadroes[v]; *p; ++p) {
      barras.insert(barras.end(), static_cast<size_t>(*p - '0'), barra);
      barra = !barra;
    }
  }
  const int zona = qMax(0, zonaQuieta);
  // A normal symbol is 11 modules wide and the stop 13: "1234" in subset C takes 4*11 + 13 = 57,
  // or 77 with ten quiet modules on each side.
  QImage img = imagemBranca(static_cast<int>(barras.size()) + 2 * zona, 1);
  for (size_t i = 0; i < barras.size(); ++i)
    if (barras[i]) img.scanLine(0)[zona + static_cast<int>(i)] = 0;
  return img;
}

QImage ModulosQRCodeBytes(const QByteArray& dados) {
  // Version 0 lets the library pick the smallest size that fits. The unique_ptr frees the code on
  // every way out, exceptions included.
  std::unique_ptr<QRcode, void (*)(QRcode*)> qr(
      QRcode_encodeData(static_cast<int>(dados.size()), reinterpret_cast<const unsigned char*>(dados.constData()), 0,
                        QR_ECLEVEL_M),
      QRcode_free);
  if (!qr) throw std::runtime_error("Texto grande demais para um QR Code");
  const int n = qr->width;
  QImage img = imagemBranca(n + 2, n + 2);
  // Bit 0 of each byte tells whether the module is black; the other bits are the library's own
  // marks. The offset of one leaves the white border.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (qr->data[y * n + x] & 1) img.scanLine(y + 1)[x + 1] = 0;
  return img;
}

QImage ModulosQRCode(const QString& texto, bool marcaOrdemBytes) {
  QByteArray bytes = texto.toUtf8();
  if (marcaOrdemBytes) bytes.prepend("\xEF\xBB\xBF");
  return ModulosQRCodeBytes(bytes);
}

}  // namespace rpt
