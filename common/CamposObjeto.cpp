#include "common/CamposObjeto.h"

#include <stdexcept>

QString NomeJsonCampo(const QString& nome) {
  QString n = nome;
  if (n.size() > 1 && n.startsWith(QLatin1Char('F')) && n[1].isUpper()) n.remove(0, 1);
  if (!n.isEmpty()) n[0] = n[0].toLower();
  return n;
}

nlohmann::json CamposParaJson(CamposObjeto& obj) {
  nlohmann::json j = nlohmann::json::object();
  for (const CampoObjeto& c : obj.Campos()) {
    const std::string chave = NomeJsonCampo(c.nome).toStdString();
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, QString>)
            j[chave] = p->toStdString();
          else if constexpr (std::is_same_v<T, QDateTime>)
            j[chave] = p->isValid() ? p->toString(Qt::ISODate).toStdString() : std::string();
          else
            j[chave] = *p;
        },
        c.valor);
  }
  return j;
}

void CamposDeJson(CamposObjeto& obj, const nlohmann::json& j) {
  if (!j.is_object()) throw std::runtime_error("JSON: objeto esperado");
  for (const CampoObjeto& c : obj.Campos()) {
    const QString nome = NomeJsonCampo(c.nome);
    const nlohmann::json* v = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (QString::fromStdString(it.key()).compare(nome, Qt::CaseInsensitive) == 0) {
        v = &it.value();
        break;
      }
    if (!v || v->is_null()) continue;
    try {
      std::visit(
          [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, QString>)
              *p = QString::fromStdString(v->get<std::string>());
            else if constexpr (std::is_same_v<T, QDateTime>)
              *p = QDateTime::fromString(QString::fromStdString(v->get<std::string>()), Qt::ISODate);
            else if constexpr (std::is_same_v<T, bool>)
              *p = v->get<bool>();
            else if constexpr (std::is_same_v<T, int>) {
              if (!v->is_number()) throw std::runtime_error("tipo");
              *p = v->get<int>();
            } else {
              if (!v->is_number()) throw std::runtime_error("tipo");
              *p = v->get<double>();
            }
          },
          c.valor);
    } catch (const std::exception&) {
      throw std::runtime_error(("JSON: valor inválido no campo " + nome).toStdString());
    }
  }
}
