#pragma once
// The key lookup over a JSON object that the channel readers share: the value
// of the first member with that name (blanks trimmed, letter case ignored),
// members visited in document order and a nested object searched where it
// appears, before the walk goes on; arrays are not entered.
//
// The walk keeps its own stack of open objects (one entry per level), so a
// document nested tens of thousands of levels deep (an online order can carry
// anything) cannot overflow the program's stack.
#include <QString>
#include <nlohmann/json_fwd.hpp>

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

// The text of one value as the lookup gives it.
QString TextoValorJson(const nlohmann::ordered_json& valor, bool nuloComoTexto);
