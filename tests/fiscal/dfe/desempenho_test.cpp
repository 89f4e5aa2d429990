// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*Desempenho*'): writes a
// document of 990 items of 40 fields and reads every field of every item back
// by its item number, printing the times.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdio>

#include "apoio_dfe.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/Leitor.h"

namespace {

using namespace dfe;

constexpr int kItens = 990;
constexpr int kCampos = 40;

TvvnTipoCampo tipoDoCampo(int c) {
  static const TvvnTipoCampo tipos[] = {tcStr, tcInt, tcDe2, tcDe4, tcDat};
  return tipos[c % 5];
}

Valor valorDoCampo(int item, int c) {
  switch (tipoDoCampo(c)) {
    case tcStr: return QStringLiteral("Produto %1 campo %2 & cia").arg(item).arg(c);
    case tcInt: return item * 100 + c;
    case tcDe2: return Currency::DeBruto(item * 12300LL + c * 100);  // two decimals
    case tcDe4: return item + c / 10000.0;
    default: return DataHora(2024, 1 + c % 12, 1 + item % 28);
  }
}

// What the reader gives back for the value written.
Valor lidoDoCampo(int item, int c) {
  const Valor v = valorDoCampo(item, c);
  switch (tipoDoCampo(c)) {
    case tcDe2:
    case tcDe4: return v.AsFloat();
    default: return v;
  }
}

QString tagDoCampo(int c) { return QStringLiteral("campo%1").arg(c); }

TEST(DesempenhoXml, DISABLED_NovecentosENoventaItensDeQuarentaCampos) {
  QElapsedTimer relogio;
  relogio.start();
  TGerador g;
  g.wGrupo(QStringLiteral("infNFe versao=\"4.00\""));
  for (int i = 1; i <= kItens; ++i) {
    g.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(i), QStringLiteral("H01"));
    for (int c = 0; c < kCampos; ++c) {
      g.wCampo(tipoDoCampo(c), QStringLiteral("I%1").arg(c), tagDoCampo(c), 1, 60, 1, valorDoCampo(i, c));
    }
    g.wGrupo(QStringLiteral("/det"));
  }
  g.wGrupo(QStringLiteral("/infNFe"));
  const qint64 escrita = relogio.nsecsElapsed();
  ASSERT_TRUE(g.ListaDeAlertas.isEmpty()) << g.ListaDeAlertas.first().toStdString();

  relogio.restart();
  TLeitor l;
  l.Arquivo = g.ArquivoFormatoXML;
  for (int i = 1; i <= kItens; ++i) {
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("det"), QString(), i).isEmpty()) << i;
    for (int c = 0; c < kCampos; ++c) ASSERT_EQ(l.rCampo(tipoDoCampo(c), tagDoCampo(c)), lidoDoCampo(i, c)) << i << " " << c;
  }
  const qint64 leitura = relogio.nsecsElapsed();

  // Only the groups: one reader walking the items in order.
  relogio.restart();
  TLeitor grupos;
  grupos.Arquivo = g.ArquivoFormatoXML;
  for (int i = 1; i <= kItens; ++i) ASSERT_FALSE(grupos.rExtrai(1, QStringLiteral("det"), QString(), i).isEmpty());
  const qint64 soGrupos = relogio.nsecsElapsed();

  // The same items each from a reader of its own: every search starts at the top.
  relogio.restart();
  for (int i = 1; i <= kItens; ++i) {
    TLeitor novo;
    novo.Arquivo = g.ArquivoFormatoXML;
    ASSERT_FALSE(novo.rExtrai(1, QStringLiteral("det"), QString(), i).isEmpty());
  }
  const qint64 semRetomada = relogio.nsecsElapsed();

  std::printf("documento: %lld caracteres, %d itens x %d campos\n", static_cast<long long>(g.ArquivoFormatoXML.size()),
              kItens, kCampos);
  std::printf("escrita dos itens: %.1f ms\n", escrita / 1e6);
  std::printf("leitura de cada item pelo numero e de seus %d campos: %.1f ms\n", kCampos, leitura / 1e6);
  std::printf("so os grupos dos itens, em ordem: %.1f ms\n", soGrupos / 1e6);
  std::printf("so os grupos, cada um num leitor novo (busca desde o inicio): %.1f ms\n", semRetomada / 1e6);
}

}  // namespace
