/*
 * Turns the POS API's JSON answers into records, copying named members one at a time. Text that is
 * not a JSON object throws in ler; past that point a missing or oddly typed member just gives an
 * empty text or 0. The pointers membro returns lead into the parsed document, which must outlive
 * them.
 */
#include "common/IFoodRegistros.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

Json ler(const QString& texto) {
  // With false the parser returns a discarded value instead of throwing, hence the test that
  // follows.
  Json j = Json::parse(texto.toStdString(), nullptr, false);
  if (j.is_discarded()) throw ErroRegistroIFood("Resposta do iFood não é um JSON válido.");
  if (!j.is_object()) throw ErroRegistroIFood("Resposta do iFood em formato inesperado.");
  return j;
}

// The member of an object whose key equals the name without regard to case.
const Json* membro(const Json& objeto, const char* nome) {
  if (!objeto.is_object()) return nullptr;
  const QString procurado = QString::fromLatin1(nome);
  // Keys come in sorted order, so of two that differ only by case the first wins: "ID" before
  // "id".
  for (auto it = objeto.begin(); it != objeto.end(); ++it)
    if (QString::fromStdString(it.key()).compare(procurado, Qt::CaseInsensitive) == 0) return &it.value();
  return nullptr;
}

// Texts as they are, numbers in their JSON form, anything else empty.
QString texto(const Json& objeto, const char* nome) {
  const Json* v = membro(objeto, nome);
  if (!v) return {};
  if (v->is_string()) return QString::fromStdString(v->get<std::string>());
  if (v->is_number()) return QString::fromStdString(v->dump());
  return {};
}

// A whole number of seconds; a value out of range (or not a number) is 0.
qint64 inteiro(const Json& objeto, const char* nome) {
  const Json* v = membro(objeto, nome);
  if (!v) return 0;
  // Tested before is_number_integer, which is also true for unsigned numbers.
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) ? 0 : static_cast<qint64>(u);
  }
  if (v->is_number_integer()) return v->get<qint64>();
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // The limit stays under 2^63 (about 9.22e18), past which the cast is undefined; 3599.9 gives
    // 3599.
    return std::isfinite(d) && std::fabs(d) < 9.0e18 ? static_cast<qint64>(d) : 0;
  }
  // " 3600 " gives 3600, while "3600.5" gives 0.
  if (v->is_string()) return QString::fromStdString(v->get<std::string>()).trimmed().toLongLong();
  return 0;
}


}  // namespace

TPosAPICredencial TPosAPICredencial::JsonToClasse(const QString& t) {
  const Json j = ler(t);
  TPosAPICredencial c;
  c.Access_Token = texto(j, "access_token");
  c.Scope = texto(j, "scope");
  c.Token_Type = texto(j, "token_type");
  c.Expires_In = inteiro(j, "expires_in");
  return c;
}

TPosAPIPedido TPosAPIPedido::FromJsonString(const QString& t) {
  const Json j = ler(t);
  TPosAPIPedido p;
  p.Reference = texto(j, "reference");
  p.ShortReference = texto(j, "shortReference");
  return p;
}
