/*
 * Converts the backup hours between TBackupFtpConfig and its JSON text. Reading runs from ler,
 * which accepts only a JSON object, through deJson for each slot that is present; writing goes
 * through paraJson. Malformed input ends in malformado, so callers meet one exception type.
 * Because Json keeps insertion order, the slots come out as hora1, hora2, hora3.
 */
#include "common/BackupFtpConfig.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void malformado() { throw ErroHorarioBackup("Horário de backup inválido."); }

Json paraJson(const THorario& h) { return Json{{"hora", h.Hora.toStdString()}, {"ativo", h.Ativo}}; }

THorario deJson(const Json& j) {
  if (!j.is_object()) malformado();
  THorario h;
  if (const auto it = j.find("hora"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) malformado();
    h.Hora = QString::fromStdString(it->get<std::string>());
  }
  if (const auto it = j.find("ativo"); it != j.end() && !it->is_null()) {
    // A whole number (the mapper writes 1 or 0; 1.0 reads as 1).
    if (!it->is_number()) malformado();
    const double v = it->get<double>();
    if (std::floor(v) != v) malformado();
    // The cast is made only when the number fits an int, since it would be undefined otherwise; a
    // larger one such as 1e12 becomes 0, which counts as inactive.
    h.Ativo = std::fabs(v) <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 0;
  }
  return h;
}

Json ler(const QString& texto) {
  if (texto.trimmed().isEmpty()) malformado();
  // With exceptions turned off, a syntax error yields a discarded value, which the next check
  // turns into ErroHorarioBackup.
  Json j = Json::parse(texto.toStdString(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) malformado();
  return j;
}

}  // namespace

QString THorario::ToJsonString() const { return QString::fromStdString(paraJson(*this).dump()); }

THorario THorario::FromJsonString(const QString& texto) { return deJson(ler(texto)); }

std::optional<THorario>& TBackupFtpConfig::slot(int numero) {
  if (numero == 1) return hora1;
  if (numero == 2) return hora2;
  if (numero == 3) return hora3;
  throw std::out_of_range("horário de backup: slot inexistente");
}

const std::optional<THorario>& TBackupFtpConfig::slot(int numero) const {
  // Reuses the selection above; the cast only hands back a reference and changes nothing.
  return const_cast<TBackupFtpConfig*>(this)->slot(numero);
}

QString TBackupFtpConfig::ToJsonString() const {
  Json j = Json::object();
  const char* const nomes[] = {"hora1", "hora2", "hora3"};
  for (int i = 0; i < 3; ++i) {
    const auto& s = slot(i + 1);
    j[nomes[i]] = s ? paraJson(*s) : Json(nullptr);
  }
  return QString::fromStdString(j.dump());
}

TBackupFtpConfig TBackupFtpConfig::FromJsonString(const QString& texto) {
  const Json j = ler(texto);
  TBackupFtpConfig c;
  const char* const nomes[] = {"hora1", "hora2", "hora3"};
  for (int i = 0; i < 3; ++i) {
    const auto it = j.find(nomes[i]);
    if (it == j.end() || it->is_null()) continue;
    c.slot(i + 1) = deJson(*it);
  }
  return c;
}
