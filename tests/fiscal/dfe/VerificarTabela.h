#pragma once
// Checks of the code tables.
//
// The rules every code table obeys through the generic pair: each row's text
// reads back as its value unless a later row has the same text; each row's
// value writes as its text unless a later row has the same value; an unknown
// text gives the first row with ok false.
#include <gtest/gtest.h>

#include <QString>
#include <cstddef>
#include <utility>

#include "fiscal/dfe/TabelaCodigos.h"

namespace kvtest {

inline bool mesmoTextoTabela(const char* a, const char* b) {
  return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

template <typename E, std::size_t N>
void verificarTabela(const dfe::CodigoEnum<E> (&tabela)[N], const char* nome) {
  SCOPED_TRACE(nome);
  for (std::size_t i = 0; i < N; ++i) {
    bool textoRepetido = false;
    bool valorRepetido = false;
    for (std::size_t j = i + 1; j < N; ++j) {
      textoRepetido = textoRepetido || mesmoTextoTabela(tabela[i].texto, tabela[j].texto);
      valorRepetido = valorRepetido || tabela[i].valor == tabela[j].valor;
    }
    bool ok = false;
    const E lido = dfe::StrToEnumerado(ok, QString::fromUtf8(tabela[i].texto), tabela);
    EXPECT_TRUE(ok) << tabela[i].texto;
    if (!textoRepetido) {
      EXPECT_EQ(lido, tabela[i].valor) << "texto " << tabela[i].texto;
    }
    if (!valorRepetido) {
      EXPECT_EQ(dfe::EnumeradoToStr(tabela[i].valor, tabela), QString::fromUtf8(tabela[i].texto));
    }
  }
  bool ok = true;
  EXPECT_EQ(dfe::StrToEnumerado(ok, QString::fromUtf8("\x01 nenhum código"), tabela), tabela[0].valor);
  EXPECT_FALSE(ok);
}

// A converter's value and ok flag for a text.
template <typename E>
std::pair<E, bool> ler(E (*conversor)(bool&, const QString&), const char* texto) {
  bool ok = false;
  const E valor = conversor(ok, QString::fromUtf8(texto));
  return {valor, ok};
}

}  // namespace kvtest

#define VERIFICAR(tabela) kvtest::verificarTabela(tabela, #tabela)
