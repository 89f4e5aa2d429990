// The printer-tag translator with any text, model, code page and mode; and
// EscaparTagsPos: an escaped data text prints exactly as the literal text,
// whatever layout follows it.
#include "fuzz_apoio.h"
#include "platform/devices/PosPrinterTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  FuzzedDataProvider d(dados, tamanho);
  dev::TOpcoesTraducao o;
  // The same bytes decide every option, so a new draw or another order changes what the saved
  // corpus inputs mean.
  o.modelo = dev::ModeloPorIndice(d.ConsumeIntegralInRange(0, 13));
  o.pagina = static_cast<dev::TPosPaginaCodigo>(d.ConsumeIntegralInRange(0, 6));
  o.codificarPagina = d.ConsumeBool();
  o.colunas = d.ConsumeIntegralInRange(0, 200);
  o.linhasEntreCupons = d.ConsumeIntegralInRange(0, 20);
  o.cortaPapel = d.ConsumeBool();
  // The lower bounds below zero here and in the QR code and bar code numbers are meant: the
  // translator has to take such values too.
  o.espacoEntreLinhas = d.ConsumeIntegralInRange(-5, 300);
  o.qrcode.Tipo = d.ConsumeIntegralInRange(-2, 3);
  o.qrcode.LarguraModulo = d.ConsumeIntegralInRange(-2, 20);
  o.qrcode.ErrorLevel = d.ConsumeIntegralInRange(-2, 5);
  o.barras.LarguraLinha = d.ConsumeIntegralInRange(-2, 8);
  o.barras.Altura = d.ConsumeIntegralInRange(-2, 300);
  const auto modo = static_cast<dev::TModoTags>(d.ConsumeIntegralInRange(0, 2));
  const QString dado = textoDe(d, 512);
  // Takes everything left, so it must stay the last draw.
  const std::string resto = d.ConsumeRemainingBytesAsString();
  const QString layout = QString::fromUtf8(resto.data(), static_cast<qsizetype>(resto.size()));

  (void)dev::TraduzirTagsPos(layout, o, modo);
  (void)dev::TraduzirTagsPos(dado + layout, o, modo);

  // One call on the joined text must equal two separate calls. Were a tag half open at the end of
  // dado, or a style left on by it, layout would come out differently on the left side.
  const QByteArray escapado = dev::TraduzirTagsPos(dev::EscaparTagsPos(dado) + layout, o, modo);
  const QByteArray esperado =
      dev::TraduzirTagsPos(dado, o, dev::TModoTags::Literal) + dev::TraduzirTagsPos(layout, o, modo);
  FUZZ_EXIGE(escapado == esperado, "dado escapado virou comando");
  return 0;
}
