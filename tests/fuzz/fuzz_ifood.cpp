// The readers of iFood's answers with any text: a text they cannot read
// raises a conversion error (ErroConversaoJson) and nothing else; no input overflows or crashes
// (the corpus holds deeply nested documents). The store status is read the way
// the merchant client wraps the answer.
#include "common/IFoodRegistros.h"
#include "fuzz_apoio.h"

namespace {

template <typename F>
void lerSemOutroErro(F ler) {
  try {
    ler();
  } catch (const ErroConversaoJson&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
  lerSemOutroErro([&] { (void)TMerchantCredencial::JsonToClasse(texto); });
  lerSemOutroErro([&] { (void)TPosAPICredencial::JsonToClasse(texto); });
  lerSemOutroErro([&] { (void)TMerchantPedido::FromJsonString(texto); });
  lerSemOutroErro([&] { (void)TPosAPIPedido::FromJsonString(texto); });
  QString status = texto;
  status.replace(QStringLiteral("null"), QStringLiteral("\"\""));
  lerSemOutroErro([&] { (void)TMerchantStatus::FromJsonString(QStringLiteral("{\"Items\":") + status + QLatin1Char('}')); });
  return 0;
}
