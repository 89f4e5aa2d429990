#pragma once
// Ordered, typed field descriptions of a plain record, so one walk serves the
// query-row copy, the INI helpers and the JSON mapping of the companion
// program's records.
//
// A record derives from CamposObjeto and names its members in order:
//   void DescreverCampos(DescritorCampos& d) override {
//     d.campo("ID", FID);
//     d.campo("DESCRICAO", FDescricao);
//   }
// The description is taken afresh at each walk, so records copy safely.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <variant>
#include <vector>

#include "platform/money/Currency.h"

enum class TipoCampo { Inteiro, Booleano, Numero, Texto, DataHora, Inteiro64, Moeda, Composto };

// A nested record or a list of records: how it is written and read.
struct CampoComposto {
  std::function<nlohmann::json()> escrever;  // null when there is nothing to write
  std::function<void(const nlohmann::json&)> ler;
};

// A conversion error of the JSON mapping (a value of the wrong kind, a text
// that is not an object, a date that is not ISO 8601).
class ErroConversaoJson : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CamposObjeto;
// Writes a whole record; reads a JSON object into a record. The text of
// ErroConversaoJson when the value is not an object.
inline constexpr const char* kObjetoJsonInvalido = "The input value is not a valid Object";

struct CampoObjeto {
  QString nome;
  std::variant<int*, bool*, double*, QString*, QDateTime*, qint64*, dfe::Currency*, CampoComposto*> valor;
  std::shared_ptr<CampoComposto> composto;  // owns what valor points at for Composto
  // A date-time member that holds a calendar date only (its time is not
  // meant): the statement texts of the table mappers write it without time.
  bool soData = false;
  TipoCampo tipo() const { return static_cast<TipoCampo>(valor.index()); }
};

nlohmann::json CamposParaJson(CamposObjeto& obj);
void CamposDeJson(CamposObjeto& obj, const nlohmann::json& j);

class DescritorCampos {
 public:
  template <class T>
  void campo(const QString& nome, T& membro) {
    campos_.append(CampoObjeto{nome, &membro, nullptr});
  }
  // A date member (no time of day): read and mapped as a date-time, written
  // by the statement texts as a date.
  void data(const QString& nome, QDateTime& membro) { campos_.append(CampoObjeto{nome, &membro, nullptr, true}); }
  // A nested record: absent or null leaves no record.
  template <class T>
  void campo(const QString& nome, std::unique_ptr<T>& membro) {
    auto c = std::make_shared<CampoComposto>();
    c->escrever = [&membro] { return membro ? CamposParaJson(*membro) : nlohmann::json(); };
    c->ler = [&membro](const nlohmann::json& v) {
      if (!v.is_object()) throw ErroConversaoJson(kObjetoJsonInvalido);
      auto novo = std::make_unique<T>();
      CamposDeJson(*novo, v);
      membro = std::move(novo);
    };
    composto(nome, std::move(c));
  }
  // A list of records: a JSON array (null elements are skipped).
  template <class T>
  void campo(const QString& nome, std::vector<std::unique_ptr<T>>& membro) {
    auto c = std::make_shared<CampoComposto>();
    c->escrever = [&membro] {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& r : membro)
        if (r) a.push_back(CamposParaJson(*r));
      return a;
    };
    c->ler = [&membro](const nlohmann::json& v) {
      if (!v.is_array()) throw std::invalid_argument("lista esperada");
      membro.clear();
      for (const auto& e : v) {
        if (e.is_null()) continue;
        if (!e.is_object()) throw ErroConversaoJson(kObjetoJsonInvalido);
        auto novo = std::make_unique<T>();
        CamposDeJson(*novo, e);
        membro.push_back(std::move(novo));
      }
    };
    composto(nome, std::move(c));
  }
  // A flag that reads any value other than a JSON Boolean as false, for
  // members whose senders put other kinds of value there.
  void flagTolerante(const QString& nome, bool& membro) {
    auto c = std::make_shared<CampoComposto>();
    c->escrever = [&membro] { return nlohmann::json(membro); };
    c->ler = [&membro](const nlohmann::json& v) { membro = v.is_boolean() && v.get<bool>(); };
    composto(nome, std::move(c));
  }
  // An amount some senders give as a flag instead: a JSON number is the
  // amount, a Boolean none (0); anything else raises as a wrong kind.
  void valorOuFlag(const QString& nome, dfe::Currency& membro) {
    auto c = std::make_shared<CampoComposto>();
    c->escrever = [&membro] { return nlohmann::json(membro.ToDouble()); };
    c->ler = [&membro, nome](const nlohmann::json& v) {
      if (v.is_number()) membro = dfe::Currency::DeDouble(v.get<double>());
      else if (v.is_boolean()) membro = dfe::Currency();
      else throw ErroConversaoJson(("'" + nome + "' is not an amount").toStdString());
    };
    composto(nome, std::move(c));
  }
  const QList<CampoObjeto>& campos() const { return campos_; }

 private:
  void composto(const QString& nome, std::shared_ptr<CampoComposto> c) {
    CampoComposto* p = c.get();
    campos_.append(CampoObjeto{nome, p, std::move(c)});
  }
  QList<CampoObjeto> campos_;
};

class CamposObjeto {
 public:
  virtual ~CamposObjeto() = default;
  virtual void DescreverCampos(DescritorCampos& d) = 0;
  // True when the field names are the JSON names as they are (only the first
  // letter lowered on writing): no leading "F" is taken off.
  virtual bool NomesLiterais() const { return false; }
  // True when dates are UTC: read without an offset as UTC, written in UTC
  // with milliseconds and "Z". Otherwise local, written without an offset.
  virtual bool DatasUtc() const { return false; }

  // The fields in the order the record names them.
  QList<CampoObjeto> Campos() {
    DescritorCampos d;
    DescreverCampos(d);
    return d.campos();
  }
};

// JSON names: the field name without a leading "F", first letter in lower
// case (FDisplayId -> displayId). Dates are ISO 8601 texts, written in UTC;
// money (Currency) is a JSON number of up to four decimals.
//
// CamposParaJson writes every field (a nested record only when there is one).
// CamposDeJson reads members matched without regard to case; absent or null
// members leave the field as it was; a member of the wrong kind raises
// ErroConversaoJson naming the field; a date text that is not ISO 8601 raises
// one whose message holds "is not a valid date and time" (a date read without
// an offset is UTC; an empty text leaves no date).
QString NomeJsonCampo(const QString& nome);

// Builds a record from a JSON text: none (nullptr) for an empty text or the
// literal null; ErroConversaoJson "The input value is not a valid Object" for
// a text that is not JSON or a value other than an object.
template <class T>
std::unique_ptr<T> RegistroDeJsonTexto(const QString& texto) {
  const std::string bruto = texto.trimmed().toStdString();
  if (bruto.empty()) return nullptr;
  const nlohmann::json j = nlohmann::json::parse(bruto, nullptr, false);
  if (j.is_discarded() || (!j.is_object() && !j.is_null())) throw ErroConversaoJson(kObjetoJsonInvalido);
  if (j.is_null()) return nullptr;
  auto r = std::make_unique<T>();
  CamposDeJson(*r, j);
  return r;
}
QString JsonTextoDeCampos(CamposObjeto& obj);

// A record that maps itself: FromJsonString / ToJsonString over the fields it
// describes.
template <class T>
class RegistroJson : public CamposObjeto {
 public:
  bool NomesLiterais() const override { return true; }
  bool DatasUtc() const override { return true; }
  static std::unique_ptr<T> FromJsonString(const QString& texto) { return RegistroDeJsonTexto<T>(texto); }
  QString ToJsonString() const { return JsonTextoDeCampos(const_cast<RegistroJson&>(*this)); }
};
