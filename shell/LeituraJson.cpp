#include "shell/LeituraJson.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

QString TextoValorJson(const nlohmann::ordered_json& v, bool nuloComoTexto) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number() || v.is_boolean()) return QString::fromStdString(v.dump());
  if (v.is_null() && nuloComoTexto) return QStringLiteral("null");
  return QString();  // null, arrays, objects
}

QString BuscarValorJson(const nlohmann::ordered_json& objeto, const QString& chave, ModoBuscaJson modo) {
  if (!objeto.is_object()) return QString();
  using Membro = nlohmann::ordered_json::const_iterator;
  std::vector<std::pair<Membro, Membro>> abertos;
  abertos.emplace_back(objeto.cbegin(), objeto.cend());
  while (!abertos.empty()) {
    auto& [membro, fim] = abertos.back();
    if (membro == fim) {
      abertos.pop_back();
      continue;
    }
    const nlohmann::ordered_json& valor = membro.value();
    const bool mesmaChave = QString::fromStdString(membro.key()).trimmed().compare(chave, Qt::CaseInsensitive) == 0;
    ++membro;
    if (valor.is_object()) {
      abertos.emplace_back(valor.cbegin(), valor.cend());
    } else if (mesmaChave) {
      QString texto = TextoValorJson(valor, modo.nuloComoTexto);
      if (modo.primeiroAcerto || !texto.isEmpty()) return texto;
    }
  }
  return QString();
}
