// The item editor of the outgoing invoice against the real server: the
// calculation of a line, its guard, the product reaction per purpose and
// state, the code lookups and the checks before saving.
#include <gtest/gtest.h>

#include <cmath>

#include "fiscal/emission/forms/TfrmDetalheNotaSaidaItem.h"
#include "nota_saida_apoio.h"
#include "platform/ui/Dialogs.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "support/ScriptedDialogs.h"

namespace {

using namespace kvtest;

// Each test starts with prepared data and one stored invoice, kNota, of the São Paulo customer
// with CFOP 5929 in its header. The line editors are opened on that invoice, and its 5929 is what
// a line falls back to when the product brings no CFOP.
class DetalheItemTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    PrepararDadosNotaSaida();
    InserirNota(kNota, kClienteSP, QStringLiteral("5929"), 0);
  }
  // Assigns through the dataset field, as an edit on the screen would, so the editor's reactions
  // (lookups, messages, calculation) have run when the call returns.
  static void definir(TfrmDetalheNotaSaidaItem& f, const char* campo, const QVariant& v) {
    f.qrCadastro->FieldByName(QLatin1String(campo)).setValue(v);
  }
  static double valor(TfrmDetalheNotaSaidaItem& f, const char* campo) {
    return f.qrCadastro->FieldByName(QLatin1String(campo)).AsFloat();
  }
};

TEST_F(DetalheItemTest, TheLineCalculation) {
  // The reduction comes off the tax and leaves the base whole: for CST 20 and 90, 100 x 18% = 18
  // less 33.33% is 12.00 on a base of 100. With CSOSN 101 the reduction of 50 has no effect and
  // the tax stays 18.00. CST 40, CSOSN 102 and CST 00 under regime 1 give no ICMS, though the base
  // is still 100.
  struct Caso {
    const char* nome;
    int regime;
    int cst, csosn;
    // A taxed line yields at least one cent: 1 x 0.01% is 0.0001, yet row minimo expects 0.01. A
    // base of zero yields no tax even at 18%, and there the discount percentage is 100, since a
    // subtotal of zero cannot be divided by.
    double quantidade, unitario, desconto, despesas, aliq, reducao, pis;
    bool automatico;
    // CFOP 1917 empties the ICMS base and tax and replaces both situation codes, while the total
    // and the PIS/COFINS base keep their 100.
    const char* cfop;
    // expected
    double total, subtotal, perc, base, icms, valorPis;
  } casos[] = {
      {"desconto", 3, 0, 102, 2, 10, 1, 0, 18, 0, 1.65, true, "5102", 19, 20, 5, 19, 3.42, 0.31},
      {"despesas", 3, 0, 102, 1, 10, 0, 5, 10, 0, 0, true, "5102", 15, 10, 0, 15, 1.50, 0},
      {"cst 20", 3, 20, 102, 1, 100, 0, 0, 18, 33.33, 0, true, "5102", 100, 100, 0, 100, 12.00, 0},
      {"cst 90", 3, 90, 102, 1, 100, 0, 0, 18, 33.33, 0, true, "5102", 100, 100, 0, 100, 12.00, 0},
      {"cst 40", 3, 40, 102, 1, 100, 0, 0, 18, 0, 0, true, "5102", 100, 100, 0, 100, 0, 0},
      {"minimo", 3, 0, 102, 1, 1, 0, 0, 0.01, 0, 0, true, "5102", 1, 1, 0, 1, 0.01, 0},
      {"csosn 101", 1, 0, 101, 1, 100, 0, 0, 18, 50, 0, true, "5102", 100, 100, 0, 100, 18.00, 0},
      {"csosn 102", 1, 0, 102, 1, 100, 0, 0, 18, 0, 0, true, "5102", 100, 100, 0, 100, 0, 0},
      {"cst 00 fora do regime normal", 1, 0, 102, 1, 100, 0, 0, 18, 0, 0, true, "5102", 100, 100, 0, 100, 0, 0},
      {"base zero", 3, 0, 102, 1, 0, 0, 0, 18, 0, 1.65, true, "5102", 0, 0, 100, 0, 0, 0},
      {"metade par", 3, 0, 102, 1, 1, 0, 0.25, 10, 0, 10, true, "5102", 1.25, 1, 0, 1.25, 0.12, 0.12},
      {"cfop 1917", 3, 0, 101, 1, 100, 0, 0, 18, 0, 0, true, "1917", 100, 100, 0, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The regime is stored before the editor is built, so the row's editor works under it. Regime
    // 3 decides the ICMS by the CST, regime 1 by the CSOSN.
    ExecutarSQLParametros(QStringLiteral("update empresas set crt_codigo = :r where emp_001 = 1"), QVariant(c.regime));
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    definir(f, "efetuar_calculos", c.automatico);
    definir(f, "cst", c.cst);
    definir(f, "csosn", c.csosn);
    definir(f, "cst_pis", 1);
    definir(f, "cst_cofins", 1);
    definir(f, "icms_aliq", c.aliq);
    definir(f, "icms_aliq_reducao", c.reducao);
    definir(f, "pis_aliq", c.pis);
    definir(f, "cofins_aliq", c.pis);
    definir(f, "quantidade", c.quantidade);
    definir(f, "valor_unitario", c.unitario);
    definir(f, "valor_desconto", c.desconto);
    definir(f, "valor_despesas", c.despesas);
    // Set last because 1917 overwrites the CST and CSOSN assigned above.
    definir(f, "cfop", QString::fromLatin1(c.cfop));
    EXPECT_DOUBLE_EQ(valor(f, "valor_total"), c.total);
    EXPECT_DOUBLE_EQ(valor(f, "valor_subtotal"), c.subtotal);
    EXPECT_NEAR(valor(f, "valor_desconto_perc"), c.perc, 1e-9);
    EXPECT_DOUBLE_EQ(valor(f, "valor_base_icms"), c.base);
    EXPECT_DOUBLE_EQ(valor(f, "valor_icms"), c.icms);
    EXPECT_DOUBLE_EQ(valor(f, "valor_pis"), c.valorPis);
    EXPECT_DOUBLE_EQ(valor(f, "valor_cofins"), c.valorPis);
    EXPECT_DOUBLE_EQ(valor(f, "valor_base_pis_cofins"), c.total);
    // Comparing with a std::string compares the characters; two const char pointers would only
    // compare addresses.
    if (c.cfop == std::string("1917")) {
      EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("cst")).AsInteger(), 40);
      EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("csosn")).AsInteger(), 400);
    }
  }
}

// With efetuar_calculos off, taxes typed by hand survive later edits, but the total and the
// discount percentage are still worked out: 3 x 10 - 3 = 27, and 3 of 30 is 10%.
TEST_F(DetalheItemTest, UntickedAutomaticCalculationKeepsTypedTaxesButNotTheTotal) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
  definir(f, "cst", 0);
  definir(f, "icms_aliq", 18.0);
  // Switched off before the taxes are typed and the quantity and price change; left on, the edits
  // below would replace 7.77 by 27 x 18% = 4.86.
  definir(f, "efetuar_calculos", false);
  definir(f, "valor_base_icms", 5.55);
  definir(f, "valor_icms", 7.77);
  definir(f, "valor_pis", 1.11);
  definir(f, "quantidade", 3.0);
  definir(f, "valor_unitario", 10.0);
  definir(f, "valor_desconto", 3.0);
  EXPECT_DOUBLE_EQ(valor(f, "valor_base_icms"), 5.55);
  EXPECT_DOUBLE_EQ(valor(f, "valor_icms"), 7.77);
  EXPECT_DOUBLE_EQ(valor(f, "valor_pis"), 1.11);
  EXPECT_DOUBLE_EQ(valor(f, "valor_total"), 27.0);
  EXPECT_DOUBLE_EQ(valor(f, "valor_desconto_perc"), 10.0);
}

// The calculation writes to other fields of the same record, and those writes must not start it
// again. The counter is read before and after each edit, because earlier assignments have already
// raised it.
TEST_F(DetalheItemTest, OneCalculationPerEditedField) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
  definir(f, "cst", 0);
  definir(f, "icms_aliq", 18.0);
  for (const char* campo : {"quantidade", "valor_unitario", "valor_desconto", "valor_despesas", "icms_aliq"}) {
    SCOPED_TRACE(campo);
    const int antes = f.calculos_executados;
    definir(f, campo, 4.0);
    EXPECT_EQ(f.calculos_executados - antes, 1);
    EXPECT_FALSE(f.flag_calculando);
  }
  EXPECT_DOUBLE_EQ(valor(f, "valor_total"), 16.0);  // 4 x 4 - 4 + 4
}

// The CFOP is chosen when the product is set. Purposes 0, 3 and 9 take 5102, 5202 and 5949 for the
// customer of SP and the same codes beginning with 6 for the one of RJ. Purposes 7 and 8 keep a
// CFOP already on the line, here 5411 and 5405. kProdutoSemCfop takes the header's 5929, even over
// a typed 5102.
TEST_F(DetalheItemTest, TheProductBringsTheCfopOfThePurposeAndState) {
  struct Caso {
    int finalidade;
    int cliente;
    int produto;
    const char* cfopAntes;
    const char* esperado;
  } casos[] = {
      {0, kClienteSP, kProduto, "", "5102"},       {0, kClienteRJ, kProduto, "", "6102"},
      {3, kClienteSP, kProduto, "", "5202"},       {3, kClienteRJ, kProduto, "", "6202"},
      {9, kClienteSP, kProduto, "", "5949"},       {9, kClienteRJ, kProduto, "", "6949"},
      {8, kClienteSP, kProduto, "", "5929"},       {8, kClienteRJ, kProduto, "5405", "5405"},
      {7, kClienteSP, kProduto, "5411", "5411"},   {0, kClienteSP, kProdutoSemCfop, "", "5929"},
      {3, kClienteRJ, kProdutoSemCfop, "5102", "5929"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.finalidade << " " << c.cliente << " " << c.produto);
    // Purpose and customer belong to the header, so they are changed in the table before the line
    // editor is built on it.
    ExecutarSQLParametros(QStringLiteral("update nota_saida set finalidade = :f, id_cliente = :c where id_nota_saida = :n"),
                          QVariantList{c.finalidade, c.cliente, kNota});
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    if (*c.cfopAntes) definir(f, "cfop", QString::fromLatin1(c.cfopAntes));
    definir(f, "id_material", c.produto);
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("cfop")).AsString(), QString::fromLatin1(c.esperado));
    EXPECT_FALSE(f.qrCadastro->FieldByName(QStringLiteral("cfop_descricao")).AsString().isEmpty());
  }
}

// One assignment of the product fills the descriptions, codes, rates, stock and price and also
// calculates the line. No quantity is typed, yet the total equals the price of 10, so a new line
// starts with a quantity of 1. COFINS is 10 x 7.6% = 0.76.
TEST_F(DetalheItemTest, TheProductFillsTheLineWithItsCodesRatesAndDescriptions) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 1 where emp_001 = 1"));
  TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("item")).AsInteger(), 1);
  definir(f, "id_material", kProduto);
  auto& q = *f.qrCadastro;
  EXPECT_EQ(q.FieldByName(QStringLiteral("descricao_material")).AsString(), QStringLiteral("CERVEJA LATA"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("codigo_material")).AsString(), QStringLiteral("7891001"));
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("estoque")).AsFloat(), 37.0);
  EXPECT_EQ(q.FieldByName(QStringLiteral("unidade")).AsString(), QStringLiteral("UN"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("ncm")).AsString(), QStringLiteral("22030000"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("cest_descricao")).AsString(), QStringLiteral("CERVEJA"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("cst_descricao")).AsString(), QStringLiteral("TRIBUTADA INTEGRALMENTE"));
  EXPECT_FALSE(q.FieldByName(QStringLiteral("cso_descricao")).AsString().isEmpty());
  EXPECT_DOUBLE_EQ(valor(f, "icms_aliq"), 18.0);
  EXPECT_DOUBLE_EQ(valor(f, "ipi_aliq"), 5.0);
  EXPECT_DOUBLE_EQ(valor(f, "valor_unitario"), 10.0);
  EXPECT_DOUBLE_EQ(valor(f, "valor_total"), 10.0);
  EXPECT_DOUBLE_EQ(valor(f, "valor_pis"), 0.16);  // 0.165: the half goes to the even cent
  EXPECT_DOUBLE_EQ(valor(f, "valor_cofins"), 0.76);
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  // The SQL writes the ids out: 7001 and 901 have to agree with kNota and kProduto.
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida_item where id_nota_saida = 7001 and item = 1"
                                   " and id_material = 901 and cfop = '5102' and id_situacao = 4 and efetuar_calculos"
                                   " and valor_total = 10 and valor_pis = 0.16")),
            1);
}

// A refused product leaves the line without one: the id goes back to null and no description is
// filled in. A product without a unit gets the same message as one that does not exist.
TEST_F(DetalheItemTest, InactiveUnknownOrUnitlessProductsAreRefused) {
  struct Caso {
    int produto;
    const char* mensagem;
  } casos[] = {{kProdutoInativo, "Não é possível adicionar estes item pois o produto encontra-se inativo!"},
               {999999, "Produto não encontrado!"},
               {kProdutoSemUnidade, "Produto não encontrado!"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.produto);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    definir(f, "id_material", c.produto);
    EXPECT_TRUE(f.qrCadastro->FieldByName(QStringLiteral("id_material")).IsNull());
    EXPECT_TRUE(f.qrCadastro->FieldByName(QStringLiteral("descricao_material")).IsNull());
  }
}

TEST_F(DetalheItemTest, UnknownCodesAreClearedWithTheirMessages) {
  struct Caso {
    const char* campo;
    // A QVariant because some codes are numbers while cest and cfop are text. The quotes in the
    // last CFOP are part of the value: the whole text is looked up as one code and matches none.
    QVariant valor;
    const char* descricao;
    const char* mensagem;
  } casos[] = {
      {"cst", 55, "cst_descricao", "CST não encontrada(o)!"},
      {"csosn", 999, "cso_descricao", "CSOSN não encontrada(o)!"},
      {"cst_pis", 77, "cst_pis_descricao", "CST não encontrada(o)!"},
      {"cst_cofins", 77, "cst_cofins_descricao", "CST não encontrada(o)!"},
      {"cest", QStringLiteral("9999999"), "cest_descricao", "CEST não encontrada(o)!"},
      {"cfop", QStringLiteral("7777"), "cfop_descricao", "CFOP não encontrada(o)!"},
      {"cfop", QStringLiteral("5' or '1'='1"), "cfop_descricao", "CFOP não encontrada(o)!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    definir(f, "id_material", kProduto);  // every code and description filled
    definir(f, c.campo, c.valor);
    // Null proves the clearing, since the product had filled both fields one step before.
    EXPECT_TRUE(f.qrCadastro->FieldByName(QLatin1String(c.campo)).IsNull());
    EXPECT_TRUE(f.qrCadastro->FieldByName(QLatin1String(c.descricao)).IsNull());
  }
}

// A net weight of 2 over a gross weight of 1 is refused, while equal weights pass. A discount and
// an addition are refused only when both are present, so a discount of 1 alone is saved.
TEST_F(DetalheItemTest, WeightsAndDiscountWithAdditionAreRefusedBeforeSaving) {
  struct Caso {
    double liquido, bruto, desconto, despesas;
    const char* mensagem;  // null: saved
  } casos[] = {
      {2, 1, 0, 0, "O peso líquido informado deve ser menor que o peso bruto!"},
      {1, 1, 0, 0, nullptr},
      {0, 0, 1, 1, "Não é possível informar desconto e acréscimo simultâneamente no item!"},
      {0.5, 1, 1, 0, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.liquido << " " << c.bruto << " " << c.desconto << " " << c.despesas);
    ExecutaSQLTexto(QStringLiteral("delete from nota_saida_item"));
    ScriptedDialogs d;
    if (c.mensagem) d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    definir(f, "id_material", kProduto);
    definir(f, "peso_unitario_liquido", c.liquido);
    definir(f, "peso_unitario_bruto", c.bruto);
    definir(f, "valor_desconto", c.desconto);
    definir(f, "valor_despesas", c.despesas);
    if (c.mensagem) {
      // The exception stops the save after the message, and the record stays in Insert so that the
      // user can correct it.
      EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
      EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Insert);
    } else {
      f.btSalvarClick();
    }
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida_item")), c.mensagem ? 0 : 1);
  }
}

// The same line is stored by two routes and the rows are compared. Both come to 3 x 7.35 - 1.05 =
// 21.00, with PIS 21 x 1.65% = 0.3465, kept as 0.35, and COFINS 21 x 7.6% = 1.596, kept as 1.60.
TEST_F(DetalheItemTest, UsedWithoutShowingItStoresWhatTheScreenStores) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  // Through the screen: line 1.
  {
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    definir(f, "id_material", kProduto);
    definir(f, "quantidade", 3.0);
    definir(f, "valor_unitario", 7.35);
    definir(f, "valor_desconto", 1.05);
    f.btSalvarClick();
  }
  // As the quote import: line 2 written with the same inputs and no taxes, then recalculated.
  ExecutaSQLTexto(QStringLiteral(
      "insert into nota_saida_item (id_nota_saida, id_empresa, item, id_material, cst, cfop, quantidade, valor_unitario,"
      " valor_desconto, icms_aliq, ipi_aliq, pis_aliq, cofins_aliq, cst_pis, cst_cofins, csosn, cest, ncm, unidade,"
      " id_situacao) values (7001, 1, 2, 901, 0, '5102', 3, 7.35, 1.05, 18, 5, 1.65, 7.6, 1, 1, 102, '0302100',"
      " '22030000', 'UN', 4)"));
  {
    // The third argument is the line number: 0 starts a new line, 2 opens the stored one.
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 2);
    // No field is changed here, so nothing starts the calculation by itself. It is called
    // directly, between Edit, which makes the record writable, and Post, which stores the results.
    f.qrCadastro->Edit();
    f.qrCadastroCalcFields();
    f.qrCadastro->Post();
  }
  const QString colunas = QStringLiteral(
      "id_material, cst, cfop, quantidade, valor_unitario, valor_total, valor_desconto, valor_despesas, icms_aliq,"
      " valor_base_icms, valor_icms, valor_base_pis_cofins, pis_aliq, cofins_aliq, valor_pis, valor_cofins, cst_pis,"
      " cst_cofins, csosn, cest, ncm, unidade, id_situacao, efetuar_calculos");
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from (select %1 from nota_saida_item where item = 1 except"
                                   " select %1 from nota_saida_item where item = 2) x")
                        .arg(colunas)),
            0);
  EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_icms from nota_saida_item where item = 2")), 3.78);  // 21 x 18%
}

// Saving stops at an empty required field and names it in the message. The product is set first
// and a single code then emptied, so nothing else is missing.
TEST_F(DetalheItemTest, ALineWithoutProductOrCodesIsRefused) {
  struct Caso {
    const char* limpar;  // null: no product at all
    const char* mensagem;
  } casos[] = {
      {nullptr, "O campo obrigatório ID Material não foi preenchido!"},
      {"ncm", "O campo obrigatório NCM não foi preenchido!"},
      {"cst_pis", "O campo obrigatório CST PIS não foi preenchido!"},
      {"csosn", "O campo obrigatório csosn não foi preenchido!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    if (c.limpar) {
      definir(f, "id_material", kProduto);
      // Clear is used instead of an unknown code, which would bring the lookup's own message
      // first.
      f.qrCadastro->FieldByName(QLatin1String(c.limpar)).Clear();
    }
    EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida_item")), 0);
  }
}

// Each action opens the search window and puts the key of the chosen row into its field; the
// change of that field then fills the description. Outside editing the window must not open at
// all.
TEST_F(DetalheItemTest, TheLookupsWriteTheChosenCodeAndOnlyWhileEditing) {
  struct Caso {
    void (TfrmDetalheNotaSaidaItem::*acao)();
    const char* campo;
    const char* chave;  // the returned column
    QVariant valor;
    const char* descricao;
    const char* buscaPor;  // the default search column
  } casos[] = {
      {&TfrmDetalheNotaSaidaItem::acBuscaMaterialExecute, "id_material", "mat_001", kProduto, "descricao_material", "Produto"},
      {&TfrmDetalheNotaSaidaItem::acBuscaCSTExecute, "cst", "icm_codigo", 20, "cst_descricao", "Descrição"},
      {&TfrmDetalheNotaSaidaItem::acBuscaCSOSNExecute, "csosn", "cso_codigo", 101, "cso_descricao", "Descrição"},
      {&TfrmDetalheNotaSaidaItem::acBuscaCFOPExecute, "cfop", "cfop_codigo", QStringLiteral("5405"), "cfop_descricao", "Descrição"},
      {&TfrmDetalheNotaSaidaItem::acBuscaCSTPISExecute, "cst_pis", "pis_codigo", 49, "cst_pis_descricao", "Descrição"},
      {&TfrmDetalheNotaSaidaItem::acBuscaCSTCOFINSExecute, "cst_cofins", "cof_codigo", 49, "cst_cofins_descricao", "Descrição"},
      {&TfrmDetalheNotaSaidaItem::acBuscaCESTExecute, "cest", "cest_codigo", QStringLiteral("0300100"), "cest_descricao", "NCM"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    TfrmDetalheNotaSaidaItem f(nullptr, kNota, 0);
    int mostradas = 0;
    // The script answers the modal window in place of a user: it checks the default search column,
    // moves to the wanted row and confirms. It stays in force for the whole pass, so a window
    // opened by the second call would be counted too.
    auto script = ModalScript::of<TfrmBuscaRegistro>([&](TfrmBuscaRegistro& b) {
      ++mostradas;
      EXPECT_EQ(b.cbCampoFiltro->currentText(), QString::fromUtf8(c.buscaPor));
      EXPECT_TRUE(b.qrBusca->Locate(QLatin1String(c.chave), c.valor));
      b.btConfirmaClick();
      return 1;
    });
    (f.*c.acao)();
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(db::compareValues(f.qrCadastro->FieldByName(QLatin1String(c.campo)).Value(), c.valor), 0);
    EXPECT_FALSE(f.qrCadastro->FieldByName(QLatin1String(c.descricao)).AsString().isEmpty());
    f.qrCadastro->Cancel();
    (f.*c.acao)();  // not editing: no dialog
    EXPECT_EQ(mostradas, 1);
  }
}

}  // namespace
