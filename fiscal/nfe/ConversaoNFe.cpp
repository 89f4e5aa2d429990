/*
 * Holds the conversions that need more than a code table lookup: enum values index arrays of
 * schemas or numbers, with a fallback for values out of range.
 */
#include "fiscal/nfe/ConversaoNFe.h"

#include <iterator>

namespace vvnNFe {

// Stops the build when a value is added after the last one named here, until this line is updated.
static_assert(std::size(tabLayOutSchema) == LayURLConsultaNFCe + 1 && std::size(tabSchemaNFe) == schCancConcFinanceira + 1);

namespace {

// Number of each layout and QR-code version, indexed by value.
constexpr double kVersaoDF[] = {2.0, 3.0, 3.1, 4.0};
constexpr double kVersaoQrCode[] = {0, 1, 2};

template <typename E, std::size_t N>
double NumeroDaVersao(E v, const double (&numeros)[N]) {
  // N comes from the array itself, so the bound follows when a row is added.
  return static_cast<std::size_t>(v) < N ? numeros[v] : 0;
}

}  // namespace

TSchemaNFe LayOutToSchema(TLayOut v) {
  return static_cast<std::size_t>(v) < std::size(tabLayOutSchema) ? tabLayOutSchema[v] : schErro;
}

QString ModeloDFToPrefixo(TvvnModeloDF v) {
  return v == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

double VersaoDFToDbl(TvvnVersaoDF v) { return NumeroDaVersao(v, kVersaoDF); }

double VersaoQrCodeToDbl(TvvnVersaoQrCode v) { return NumeroDaVersao(v, kVersaoQrCode); }

TvvnVersaoDF DblToVersaoDF(bool& ok, double d) {
  ok = true;
  // Tested from the highest down, so the first match is the nearest version not above d: 3.05
  // gives ve300.
  if (d >= 4.0) return ve400;
  if (d >= 3.1) return ve310;
  if (d >= 3.0) return ve300;
  return ve200;  // also NaN, which compares with nothing
}

void RegistrarTpEventoNFe() { dfe::RegistrarStrToTpEventoDFe(StrToTpEventoNFe, QStringLiteral("NFe")); }

}  // namespace vvnNFe
