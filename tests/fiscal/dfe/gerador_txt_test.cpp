// The generator's TXT mode over small hand-made layouts: records appended per
// group id, placeholders filled first occurrence first, the final tidying.
#include <gtest/gtest.h>

#include "fiscal/dfe/Gerador.h"

using namespace dfe;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Two records under B01, one under C05, one group-only record.
TGerador Gerador() {
  TGerador g;
  g.CarregarLayoutTXT(u("<B01>   NOTA FISCAL|1\n\r<B01>   A|4.00|^ID^\n\r<B01>   B|CUF¨|NNF¨|XJUST¨\n\r"
                        "<C05>   C05|XLGR¨|NRO¨\n\r<C01>   C02|CNPJ¨\n\r<C01>   C02A|CPF¨\n\r<N01>   N\n\r"));
  return g;
}

TEST(GeradorTXT, LayoutLinesAndTheEmptyLinesOfLfCr) {
  const TGerador g = Gerador();
  ASSERT_EQ(g.LayoutArquivoTXT.size(), 14);
  EXPECT_EQ(g.LayoutArquivoTXT[0], u("<B01>   NOTA FISCAL|1"));
  EXPECT_TRUE(g.LayoutArquivoTXT[1].isEmpty());
}

TEST(GeradorTXT, RecordsPerIdAndFirstOccurrenceFilling) {
  TGerador g = Gerador();
  g.gtNivel("b01");  // ids are upper-cased
  EXPECT_EQ(g.IDNivel, u("B01"));
  // Appended records are closed by CR until the next field rejoins them with CR LF.
  EXPECT_EQ(g.ArquivoFormatoTXT(), u("<B01>   NOTA FISCAL|1\r<B01>   A|4.00|^ID^\r<B01>   B|CUF¨|NNF¨|XJUST¨\r"));
  g.gtCampo("cUF", "35");
  g.gtCampo("nNF", "12");
  g.gtCampo("nNF", "99");  // the placeholder is gone: nothing more to fill
  EXPECT_EQ(g.ArquivoFormatoTXT(), u("<B01>   NOTA FISCAL|1\r\n<B01>   A|4.00|^ID^\r\n<B01>   B|35|12|XJUST¨\r\n"));
  g.gtNivel("C05");
  g.gtCampo("xLgr", "RUA A");
  g.gtNivel("C05");  // a second group of the same id gets records of its own
  g.gtCampo("xLgr", "RUA B");
  g.gtCampo("nro", "7");  // and only they are filled: the first group's empty NRO stays its own
  EXPECT_TRUE(g.ArquivoFormatoTXT().endsWith(u("<C05>   C05|RUA A|NRO¨\r\n<C05>   C05|RUA B|7\r\n")));
  g.gtNivel("");  // no id: nothing appended, no record of any id filled
  g.gtCampo("xJust", "X");
  EXPECT_TRUE(g.ArquivoFormatoTXT().contains(u("|XJUST¨")));
  g.IDNivel = u("B01");  // a writer back in an earlier group's fields (after NFref) still reaches it
  g.gtCampo("xJust", "CONTINGENCIA");
  EXPECT_TRUE(g.ArquivoFormatoTXT().contains(u("<B01>   B|35|12|CONTINGENCIA\r\n")));
}

TEST(GeradorTXT, AdjustDropsUnfilledRecordsSetsTheIdEmptiesAndLowersNames) {
  TGerador g = Gerador();
  g.gtNivel("B01");
  g.gtCampo("cUF", "35");
  g.gtNivel("C01");
  g.gtCampo("CNPJ", "11222333000181");
  g.gtNivel("N01");
  g.gtNivel("C05");  // opened, nothing written: dropped
  g.gtAjustarRegistros("NFe3524");
  EXPECT_EQ(g.ArquivoFormatoTXT(), u("NOTA FISCAL|1\r\nA|4.00|NFe3524\r\nB|35||\r\nC02|11222333000181\r\nN\r\n"));

  TGerador h = Gerador();  // the CPF alternative keeps its record, with its name's last letter lowered
  h.gtNivel("C01");
  h.gtCampo("CPF", "11144477735");
  h.gtAjustarRegistros("X");
  EXPECT_EQ(h.ArquivoFormatoTXT(), u("C02a|11144477735\r\n"));
}

TEST(GeradorTXT, NameRuleKeepsShortNamesDigitsAndTheHeader) {
  struct Caso {
    const char* modelo;
    const char* esperado;
  } casos[] = {
      {"<X>  C02A|A¨", "C02a|1"}, {"<X>  YA|A¨", "YA|1"}, {"<X>  ZD01|A¨", "ZD01|1"},
      {"<X>  X25B|A¨", "X25b|1"}, {"<X>  nota fiscal|A¨", "nota fiscal|1"}, {"<X>   UA3|A¨", "UA3|1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    TGerador g;
    g.LayoutArquivoTXT = {u(c.modelo)};
    g.gtNivel("X");
    g.gtCampo("a", "1");
    g.gtAjustarRegistros("");
    EXPECT_EQ(g.ArquivoFormatoTXT(), u(c.esperado) + u("\r\n"));
  }
}

TEST(GeradorTXT, FieldsOfTheWritersReachTheForm) {
  TGerador g;
  g.LayoutArquivoTXT = {u("<B01> B|CUF¨|NATOP¨|DEMI¨"), u("<B01> A|4.00|^ID^")};
  g.wGrupo("ide", "B01");
  g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
  g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, u("VENDA & CIA\r\nLTDA"));  // unescaped; a line break would end the record
  g.wCampo(tcDat, "B09", "dEmi", 10, 10, 0, DataHora());
  g.wGrupo("/ide");
  EXPECT_EQ(g.IDNivel, QString());
  g.gtAjustarRegistros("NFe1");
  EXPECT_EQ(g.ArquivoFormatoTXT(), u("B|35|VENDA & CIALTDA|\r\nA|4.00|NFe1\r\n"));

  TGerador q;  // with the writers' line-break replacement
  q.Opcoes.QuebraLinha = u(";");
  q.LayoutArquivoTXT = {u("<Z01> Z|INFCPL¨")};
  q.wGrupo("infAdic", "Z01");
  q.wCampo(tcStr, "Z03", "infCpl", 1, 5000, 0, u("linha 1\nlinha 2"));
  q.gtAjustarRegistros("");
  EXPECT_EQ(q.ArquivoFormatoTXT(), u("Z|linha 1;linha 2\r\n"));

  // The separator or a control character inside a value never splits its
  // record: the later fields stay in their places, also when the line-break
  // replacement itself is the separator.
  TGerador p;
  p.Opcoes.QuebraLinha = u("|");
  p.LayoutArquivoTXT = {u("<I01> I|CPROD¨|XPROD¨|NCM¨")};
  p.wGrupo("prod", "I01");
  p.wCampo(tcStr, "I02", "cProd", 1, 60, 1, u("A1"));
  p.wCampo(tcStr, "I04", "xProd", 1, 120, 1, u("PIZZA|GRANDE\tBORDA\nRECHEADA"));
  p.wCampo(tcStr, "I05", "NCM", 2, 8, 1, u("19059090"));
  p.gtAjustarRegistros("");
  EXPECT_EQ(p.ArquivoFormatoTXT(), u("I|A1|PIZZA/GRANDE BORDA/RECHEADA|19059090\r\n"));
  EXPECT_EQ(p.ArquivoFormatoTXT().count(QLatin1Char('|')), 3);
}

TEST(GeradorTXT, WithoutLayoutNothingIsKeptAndRecordingNeedsNoLayout) {
  TGerador g;
  g.wGrupo("ide", "B01");
  g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
  g.gtAjustarRegistros("NFe1");
  EXPECT_TRUE(g.ArquivoFormatoTXT().isEmpty());
  EXPECT_TRUE(g.CamposTXTGravados.isEmpty());
  g.GravarCamposTXT = true;
  g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, u("VENDA"));
  ASSERT_EQ(g.CamposTXTGravados.size(), 1);
  EXPECT_EQ(g.CamposTXTGravados[0].first, u("B01"));
  EXPECT_EQ(g.CamposTXTGravados[0].second, u("natOp"));
}

}  // namespace
