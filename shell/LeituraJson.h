#pragma once
// The key lookup over a JSON object that the channel readers share: the value
// of the first member with that name (blanks trimmed, letter case ignored),
// members visited in document order and a nested object searched where it
// appears, before the walk goes on; arrays are not entered.
//
// One search serves a parsed document and a text: it runs on the events of a
// walk of the parsed tree, or on the parser's own events as it reads the text,
// where no tree is built at all. Either way it keeps its own stack of open
// containers (one bit per level), so a document nested a million levels deep
// (an online order can carry anything) cannot overflow the program's stack; a
// text searched without a tree is also never copied element by element, which
// a tree may be while it grows.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <string>

struct ModoBuscaJson {
  // null gives the text "null" (else nothing).
  bool nuloComoTexto = false;
  // The first member of that name ends the search whatever it holds; else a
  // member whose text is empty is passed over.
  bool primeiroAcerto = false;
};

// Strings give their content, numbers and booleans their JSON text, arrays
// nothing. A value that is not an object gives the empty text.
QString BuscarValorJson(const nlohmann::ordered_json& objeto, const QString& chave, ModoBuscaJson modo);
// The same over a JSON text (UTF-8), without building its tree; a text that is
// not one whole valid document gives the empty text.
QString BuscarValorJsonTexto(const std::string& texto, const QString& chave, ModoBuscaJson modo);

// The text of one value as the lookup gives it.
QString TextoValorJson(const nlohmann::ordered_json& valor, bool nuloComoTexto);
