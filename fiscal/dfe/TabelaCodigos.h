#pragma once
// Code tables of the fiscal layouts: each enumeration's codes are a constexpr
// table of (text, value) rows, and every conversion is one of the two generic
// lookups below applied to its table. A table is the whole definition of its
// conversion: the row order matters (a missing text gives the first row, and
// where several rows share a text or a value the last one wins).
//
// Where a table lists every value once in declaration order, one X-macro list
// gives the enumeration and its table:
//   #define DFE_TIPO_AMBIENTE(X) X(taProducao, "1") X(taHomologacao, "2")
//   enum TvvnTipoAmbiente : uint8_t { DFE_TIPO_AMBIENTE(DFE_ENUM_VALOR) };
//   inline constexpr CodigoEnum<TvvnTipoAmbiente> tabTipoAmbiente[] = {DFE_TIPO_AMBIENTE(DFE_ENUM_CODIGO)};
#include <QAnyStringView>
#include <QString>
#include <cstddef>

#define DFE_ENUM_VALOR(valor, texto) valor,
#define DFE_ENUM_CODIGO(valor, texto) {texto, valor},

namespace dfe {

template <typename E>
struct CodigoEnum {
  const char* texto;  // UTF-8
  E valor;
};

// The value of the last row whose text equals s, letter case ignored, with ok
// true; the first row's value with ok false when no row has that text. Never raises.
template <typename E, std::size_t N>
E StrToEnumerado(bool& ok, QAnyStringView s, const CodigoEnum<E> (&tabela)[N]) {
  const CodigoEnum<E>* achado = nullptr;
  for (const CodigoEnum<E>& linha : tabela)
    if (QAnyStringView::compare(s, QAnyStringView(linha.texto), Qt::CaseInsensitive) == 0) achado = &linha;
  ok = achado != nullptr;
  return achado ? achado->valor : tabela[0].valor;
}

// The text of the last row with that value; empty when no row has it.
template <typename E, std::size_t N>
QString EnumeradoToStr(E valor, const CodigoEnum<E> (&tabela)[N]) {
  const char* texto = "";
  for (const CodigoEnum<E>& linha : tabela)
    if (linha.valor == valor) texto = linha.texto;
  return QString::fromUtf8(texto);
}

}  // namespace dfe
