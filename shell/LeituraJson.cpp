#include "shell/LeituraJson.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The search, fed with the events of a document in its order (the parser's
// SAX events, or a walk of a parsed tree that gives the same ones).
class BuscaJson {
 public:
  BuscaJson(const QString& chave, ModoBuscaJson modo) : chave_(chave), modo_(modo) {}

  bool null() { return escalar(Json(nullptr)); }
  bool boolean(bool b) { return escalar(Json(b)); }
  bool number_integer(Json::number_integer_t n) { return escalar(Json(n)); }
  bool number_unsigned(Json::number_unsigned_t n) { return escalar(Json(n)); }
  bool number_float(Json::number_float_t d, const Json::string_t&) { return escalar(Json(d)); }
  bool string(Json::string_t& t) { return escalar(Json(t)); }
  bool binary(Json::binary_t&) { return escalar(Json()); }
  bool start_object(std::size_t = 0) { return abrir(true); }
  bool start_array(std::size_t = 0) { return abrir(false); }
  bool end_object() { return fechar(); }
  bool end_array() { return fechar(); }
  bool key(const Json::string_t& k) {
    mesmaChave_ = QString::fromStdString(k).trimmed().compare(chave_, Qt::CaseInsensitive) == 0;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
  // A scalar of a parsed tree.
  bool valor(const Json& v) { return escalar(v); }

  bool Achou() const { return achou_; }
  // The first hit in the order of the document (depth first, members in order).
  QString Resultado() const { return raizObjeto_ ? resultado_ : QString(); }

 private:
  // A member's value is searched when every container above it is an object.
  bool buscado() const { return !achou_ && mesmaChave_ && matrizes_ == 0 && !niveis_.empty(); }
  void acerto(const QString& texto) {
    resultado_ = texto;
    achou_ = modo_.primeiroAcerto || !texto.isEmpty();
  }
  bool escalar(const Json& v) {
    if (buscado()) acerto(TextoValorJson(v, modo_.nuloComoTexto));
    mesmaChave_ = false;
    return true;
  }
  bool abrir(bool objeto) {
    if (niveis_.empty()) raizObjeto_ = objeto;
    // An array member is a hit with nothing in it; an object member is searched, never a hit.
    if (!objeto && buscado()) acerto(QString());
    niveis_.push_back(objeto);
    if (!objeto) ++matrizes_;
    mesmaChave_ = false;
    return true;
  }
  bool fechar() {
    if (!niveis_.back()) --matrizes_;
    niveis_.pop_back();
    return true;
  }

  const QString chave_;
  const ModoBuscaJson modo_;
  std::vector<bool> niveis_;  // open containers, true for an object
  int matrizes_ = 0;          // open arrays: nothing below one is searched
  bool mesmaChave_ = false;   // the member whose value comes next has the name
  bool raizObjeto_ = false;
  bool achou_ = false;
  QString resultado_;
};

}  // namespace

QString TextoValorJson(const nlohmann::ordered_json& v, bool nuloComoTexto) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number() || v.is_boolean()) return QString::fromStdString(v.dump());
  if (v.is_null() && nuloComoTexto) return QStringLiteral("null");
  return QString();  // null, arrays, objects
}

QString BuscarValorJson(const nlohmann::ordered_json& objeto, const QString& chave, ModoBuscaJson modo) {
  if (!objeto.is_object()) return QString();
  BuscaJson busca(chave, modo);
  using Membro = Json::const_iterator;
  std::vector<std::pair<Membro, Membro>> abertos;
  busca.start_object();
  abertos.emplace_back(objeto.cbegin(), objeto.cend());
  while (!abertos.empty() && !busca.Achou()) {
    auto& [membro, fim] = abertos.back();
    if (membro == fim) {
      abertos.pop_back();
      busca.end_object();
      continue;
    }
    const Json& valor = membro.value();
    busca.key(membro.key());
    ++membro;
    if (valor.is_object()) {
      busca.start_object();
      abertos.emplace_back(valor.cbegin(), valor.cend());
    } else if (valor.is_array()) {
      busca.start_array();  // never entered: nothing below an array is searched
      busca.end_array();
    } else {
      busca.valor(valor);
    }
  }
  return busca.Resultado();
}

QString BuscarValorJsonTexto(const std::string& texto, const QString& chave, ModoBuscaJson modo) {
  BuscaJson busca(chave, modo);
  try {
    if (!Json::sax_parse(texto, &busca)) return QString();
  } catch (...) {
    return QString();
  }
  return busca.Resultado();
}
