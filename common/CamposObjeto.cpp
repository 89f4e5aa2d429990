/*
 * Carries the fields a record describes to and from JSON. Both directions walk obj.Campos() and
 * let std::visit pick the conversion from the pointer type held by each field. Nested records and
 * lists supply their own read and write functions, which call back into CamposParaJson and
 * CamposDeJson, so the mapping recurses. Reading failures reach the caller as ErroConversaoJson.
 */
#include "common/CamposObjeto.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

#include "platform/text/Format.h"

QString NomeJsonCampo(const QString& nome) {
  QString n = nome;
  // The "F" goes only when a capital follows: FDisplayId gives displayId, but Fone keeps its
  // letter and gives fone.
  if (n.size() > 1 && n.startsWith(QLatin1Char('F')) && n[1].isUpper()) n.remove(0, 1);
  if (!n.isEmpty()) n[0] = n[0].toLower();
  return n;
}

namespace {

QString nomeJson(const CamposObjeto& obj, const QString& nome) {
  if (!obj.NomesLiterais()) return NomeJsonCampo(nome);
  QString n = nome;
  if (!n.isEmpty()) n[0] = n[0].toLower();
  return n;
}

QDateTime lerDataHora(const nlohmann::json& v, bool utc) {
  const QString t = QString::fromStdString(v.get<std::string>()).trimmed();
  if (t.isEmpty()) return {};
  QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate);
  if (!utc) return d;  // local dates as they always were: one that does not read is no date
  if (!d.isValid()) throw ErroConversaoJson(("'" + t + "' is not a valid date and time").toStdString());
  // A text without an offset is parsed as local time. The same clock reading is relabelled as UTC
  // here; otherwise toUTC would shift it by this computer's offset.
  if (d.timeSpec() == Qt::LocalTime) d = QDateTime(d.date(), d.time(), QTimeZone::utc());
  return d.toUTC();
}

qint64 lerInteiro64(const nlohmann::json& v) {
  // Unsigned values are tested first because is_number_integer is true for them too, and one above
  // the qint64 maximum would wrap to a negative number.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) throw std::out_of_range("inteiro");
    return static_cast<qint64>(u);
  }
  if (v.is_number_integer()) return v.get<qint64>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The limit lies just under 2^63, about 9.22e18, so the cast below is defined. It drops the
    // fraction: 2.9 becomes 2.
    if (!std::isfinite(d) || std::fabs(d) >= 9.0e18) throw std::out_of_range("inteiro");
    return static_cast<qint64>(d);
  }
  throw std::invalid_argument("tipo");
}

// A number as the channels send it: finite and within the amounts the system
// takes (a parser reads 1e400 as infinity).
double numero(const nlohmann::json& v) {
  if (!v.is_number()) throw std::invalid_argument("tipo");
  const double d = v.get<double>();
  if (!txt::ValorNaFaixa(d)) throw std::out_of_range("número");
  return d;
}

}  // namespace

nlohmann::json CamposParaJson(CamposObjeto& obj) {
  nlohmann::json j = nlohmann::json::object();
  for (const CampoObjeto& c : obj.Campos()) {
    const std::string chave = nomeJson(obj, c.nome).toStdString();
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, QString>)
            j[chave] = p->toStdString();
          else if constexpr (std::is_same_v<T, QDateTime>)
            j[chave] = !p->isValid()  ? std::string()
                       : obj.DatasUtc() ? p->toUTC().toString(Qt::ISODateWithMs).toStdString()
                                        : p->toString(Qt::ISODate).toStdString();
          else if constexpr (std::is_same_v<T, dfe::Currency>)
            j[chave] = p->ToDouble();
          else if constexpr (std::is_same_v<T, CampoComposto>) {
            nlohmann::json v = p->escrever();
            // A composite with nothing to write leaves its key out altogether, whereas an invalid
            // date is still written as an empty text.
            if (!v.is_null()) j[chave] = std::move(v);
          } else
            j[chave] = *p;
        },
        c.valor);
  }
  return j;
}

QString JsonTextoDeCampos(CamposObjeto& obj) { return QString::fromStdString(CamposParaJson(obj).dump()); }

void CamposDeJson(CamposObjeto& obj, const nlohmann::json& j) {
  if (!j.is_object()) throw ErroConversaoJson(kObjetoJsonInvalido);
  // The list holds pointers into obj and shares ownership of the composite readers, so it has to
  // outlive the walk. Fields are assigned as they are met: if a later one raises, the earlier ones
  // keep their new values.
  for (const CampoObjeto& c : obj.Campos()) {
    const QString nome = nomeJson(obj, c.nome);
    const nlohmann::json* v = nullptr;
    // Keys are stored in byte order and the first match wins, so with both "Id" and "id" present,
    // "Id" is taken.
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
              *p = lerDataHora(*v, obj.DatasUtc());
            else if constexpr (std::is_same_v<T, bool>)
              *p = v->get<bool>();
            else if constexpr (std::is_same_v<T, int>) {
              // Read as 64 bits first, so that 3000000000 is refused by the range check rather
              // than narrowed to another number.
              const qint64 n = lerInteiro64(*v);
              if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                throw std::out_of_range("inteiro");
              *p = static_cast<int>(n);
            } else if constexpr (std::is_same_v<T, qint64>)
              *p = lerInteiro64(*v);
            else if constexpr (std::is_same_v<T, dfe::Currency>)
              *p = dfe::Currency::DeDouble(numero(*v));
            else if constexpr (std::is_same_v<T, CampoComposto>)
              p->ler(*v);
            else
              *p = numero(*v);
          },
          c.valor);
    } catch (const ErroConversaoJson&) {
      // Has to precede the general handler, as this type is a std::exception too. It lets the date
      // message, or an inner record's field name, through unchanged.
      throw;
    } catch (const std::exception&) {
      // Type errors of the JSON library and the range errors thrown above all end here, gaining
      // the name of the field.
      throw ErroConversaoJson(("JSON: valor inválido no campo " + nome).toStdString());
    }
  }
}
