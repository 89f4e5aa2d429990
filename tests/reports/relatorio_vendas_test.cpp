// The report selector over one month of a bar: every position's rows and
// sums by a table (with the sale-type, category, supplier, customer and CFOP
// filters where they apply) and its "no data" message on an empty period; the
// filter boxes each position enables; the fiscal document lists written as PDF
// without dialogs; the financial summary's running balance; the roll output.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DadosRelatorioVendas.h"
#include "FerramentasTeste.h"
#include "PdfTexto.h"
#include "ScriptedDialogs.h"
#include "reports/ConsultasRelatorioVendas.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioVendas.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "shell/Settings.h"

namespace {

// Only names the suite; the month of sales, documents and accounts that the tables rely on comes
// from FixtureRelatorioVendas.
class RelatorioVendasTest : public FixtureRelatorioVendas {};

// A field as the cases write it: amounts with two decimals, dates day first.
QString Texto(db::Field& f) {
  const QVariant v = f.Value();
  // A null becomes empty text and so differs from zero: in the product list BRINDE has no cost and
  // shows nothing there, while the pizza's cost of 0 shows 0.00.
  if (v.isNull()) return {};
  switch (v.typeId()) {
    // Two fixed decimals make quantities, amounts and percentages comparable as text, whatever the
    // number of digits stored.
    case QMetaType::Double: return QString::number(v.toDouble(), 'f', 2);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default: return v.toString();
  }
}

// The rows joined, one per line, so a failure prints them.
std::string Juntas(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// Reads the named fields of every row, in the data set's order, as "a|b|c". The names are
// separated by single blanks, since a second blank would produce an empty field name.
QStringList Linhas(db::DataSet& d, const QString& campos) {
  QStringList r;
  const QStringList nomes = campos.split(QLatin1Char(' '));
  for (d.First(); !d.Eof(); d.Next()) {
    QStringList l;
    for (const QString& c : nomes) l << Texto(d.FieldByName(c));
    r << l.join(QLatin1Char('|'));
  }
  // Goes back to the first row, as the same data set is handed on to the templates afterwards.
  d.First();
  return r;
}

// The members after the expected rows have defaults, and the cases fill them by position. A new
// member in the middle would silently shift the values of the cases that go that far, so it
// belongs at the end.
struct Caso {
  int posicao;
  const char* campos;
  QStringList esperado;
  // 0 takes all sale types; 1 is the table sales, as the "Mesa" lines of position 4 show.
  int tipo = 0;            // "Filtrar por"
  int categoria = 0;       // category id (0: "(TODAS)")
  const char* fornecedor = "";
  const char* cliente = "";
  const char* cfop = "";
  // Null means that the case has no sum to check.
  const char* somaCampo = nullptr;
  double soma = 0;
};

// Puts a case into the filter boxes, the defaults included, so nothing remains from the case
// before. It returns void because the ASSERT macros need that; a failed one leaves this function
// but not the test that called it.
void Filtrar(TfrmRelatorioVendas& f, const Caso& c) {
  f.rgFiltro->setItemIndex(c.tipo);
  // The list is searched by category id, not by position or name; 0 picks the first entry,
  // "(TODAS)".
  f.cbFiltroCategoria->setCurrentIndex(c.categoria > 0 ? f.cbFiltroCategoria->findData(c.categoria) : 0);
  // findData gives -1 for an id that is not in the list, and the case would then run without a
  // category.
  ASSERT_GE(f.cbFiltroCategoria->currentIndex(), 0);
  f.edCodigofornecedor->setText(QString::fromUtf8(c.fornecedor));
  f.edCodCliente->setText(QString::fromUtf8(c.cliente));
  // setText does not move the focus, so the handler that resolves a typed code has to be called by
  // hand. The CFOP box below needs the same.
  f.lkCliente->edCodigoExit();
  f.edCFOP->setText(QString::fromUtf8(c.cfop));
  f.lkCFOP->edCodigoExit();
}

TEST_F(RelatorioVendasTest, EveryPositionListsItsRowsAndSums) {
  TfrmRelatorioVendas f(nullptr, 0);
  ASSERT_EQ(f.cbRelatorio->count(), 27);
  // The cases depend on this opening period, 1 to 19 December, and do not set it themselves.
  EXPECT_EQ(f.dtpDataInicial->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtpDataFinal->date(), QDate(2026, 12, 19));
  // Shared by positions 6, 8, 10 and 23, which must list the same documents; their values add up
  // to 71 + 8 + 9 = 88.
  const QStringList emitidos = {"501|71.00|MARIA SILVA", "503|8.00|JOSE SOUZA", "506|9.00|NAO IDENTIFICADO"};
  const QStringList cancelados = {"505|10.00|NAO IDENTIFICADO"};
  // Some expected figures are derived. In position 19 the balance accumulates, 102 - 50 = 52, then
  // 112 and 126, and a day's share of the payments is 30 of 80, or 37.50 %. In position 3 totgeral
  // covers all suppliers, 36 + 150 = 186, while the lines are those of the supplier asked for. In
  // position 20 the margin is taken on the cost: (5 - 2) / 2 gives 150 %.
  const Caso casos[] = {
      // Sales that moved a cash session, each once (401 moved two); the gift
      // is listed; 408 never reached a session, 407 is the next day.
      {0, "mat_004 qtdevenda vlrvenda", {"789|4.00|19.00", "100|3.00|150.00", "55|3.00|12.00", "4|1.00|0.00"}},
      {0, "mat_004 qtdevenda vlrvenda", {"789|2.00|10.00", "100|1.00|50.00"}, 1},
      {0, "mat_004 qtdevenda vlrvenda", {"100|3.00|150.00"}, 0, 12},
      {0, "mat_004 qtdevenda vlrvenda", {"4|1.00|0.00", "55|1.00|4.00"}, 2, 11},
      // One line per sale time and product: PIZZA twice under 10/12; the
      // gift (no price) and company 2's sale are out; 401's fee on its lines.
      {1,
       "ven_004 mat_004 qtdevenda vlrvenda taxa totgeral",
       {"10/12/2026|789|2.00|10.00|5.00|196.00", "10/12/2026|100|1.00|50.00|5.00|196.00",
        "10/12/2026|55|1.00|4.00|0.00|196.00", "10/12/2026|100|1.00|50.00|0.00|196.00",
        "18/12/2026|55|2.00|8.00|0.00|196.00", "18/12/2026|100|1.00|50.00|0.00|196.00",
        "19/12/2026|789|2.00|9.00|0.00|196.00", "19/12/2026|789|1.00|5.00|0.00|196.00"}},
      {1, "ven_004 mat_004 qtdevenda", {"10/12/2026|100|1.00", "10/12/2026|100|1.00", "18/12/2026|100|1.00"}, 0, 12},
      // The cancelled sale 405 once, and 401's cancelled item equal to it.
      {2, "mat_004 qtdevenda vlrvenda", {"789|4.00|20.00"}},
      {2, "mat_004 qtdevenda vlrvenda", {}, 3},
      // A product at two prices is two lines.
      {3,
       "mat_004 valor_unitario qtdevenda vlrvenda custo_produto nome_fantasia totgeral",
       {"55|4.00|3.00|12.00|1.00|DISTRIBUIDORA SUL|186.00", "789|4.50|2.00|9.00|2.00|DISTRIBUIDORA SUL|186.00",
        "789|5.00|3.00|15.00|2.00|DISTRIBUIDORA SUL|186.00"},
       0, 0, "1", "", "", "vlrvenda", 36},
      {3, "mat_004 qtdevenda vlrvenda", {"100|3.00|150.00"}, 0, 0, "2"},
      {3, "mat_004", {}, 0, 0, ""},
      // Fees less the cover charges, per waiter or courier, type and session day;
      // the sales with their fees (the counter sale's items 8 and fee 2).
      {4,
       "entregador tipo_venda data total_acrescimo_venda total_venda qtd_venda",
       {"ENTREGADOR ZE|Delivery|10/12/2026|7.00|61.00|1", "GARCOM JOAO|Mesa|10/12/2026|5.00|71.00|1",
        "GARCOM JOAO|Balcão|18/12/2026|2.00|10.00|1"}},
      {4, "entregador tipo_venda total_acrescimo_venda", {"GARCOM JOAO|Mesa|5.00"}, 1},
      {5, "entregador tipo_venda data total_acrescimo_venda total_venda qtd_venda", {"|Mesa|10/12/2026|6.00|71.00|1"}},
      {5, "entregador", {}, 3},
      // Tips of closed sales only.
      {12, "nome total", {"GARCOM JOAO|5.00", "GARCOM PEDRO|2.00"}},
      {13, "nome_vendedor total_vendas total_comissao", {"BIA VENDEDORA|8.00|0.40", "VENDEDOR LUIS|132.00|6.60"}},
      // Every state, the cancelled 405 included.
      {14,
       "nome_vendedor numero_venda nome_cliente total_venda total_comissao",
       {"VENDEDOR LUIS|1001|MARIA SILVA|71.00|3.55", "VENDEDOR LUIS|1002|JOAO DA SILVA|61.00|3.05",
        "VENDEDOR LUIS|1005|NAO IDENTIFICADO|10.00|0.50", "BIA VENDEDORA|1003|JOSE SOUZA|8.00|0.40"}},
      {17,
       "numero_venda mesa_comanda valor_venda valor_movimento responsavel situacao",
       {"1001|MESA 05|71.00|20.00|CAIXA ANA|PAGO", "1004|COMANDA 77|50.00|15.00|GARCOM JOAO|PAGO"}},
      {18, "numero_venda mesa_comanda valor_movimento situacao observacao", {"1004|COMANDA 77|10.00|CANCELADO|ESTORNO"}},
      // Consumer documents: the kind names the title only; the unsent
      // contingency document is out, the one sent later and the one without
      // flags are in.
      {6, "nro_cupom valor nome_cliente", emitidos, 0, 0, "", "", "", "valor", 88},
      {8, "nro_cupom valor nome_cliente", emitidos},
      {10, "nro_cupom valor nome_cliente", emitidos},
      {23, "nro_cupom valor nome_cliente", emitidos, 3, 12},
      {7, "nro_cupom valor nome_cliente", cancelados},
      {9, "nro_cupom valor nome_cliente", cancelados},
      {11, "nro_cupom valor nome_cliente", cancelados},
      {24, "nro_cupom valor nome_cliente", cancelados},
      // Outgoing NF-e: state, customer and CFOP.
      {15, "numero cfop valor_total situacao nome_cliente cfop_descricao",
       {"9001|5102|300.00|A|MARIA SILVA|Venda de mercadoria", "9002|5405|120.00|A|JOSE SOUZA|Venda com ST"},
       0, 0, "", "", "", "valor_total", 420},
      {15, "numero", {"9001"}, 0, 0, "", "", "5102"},
      {15, "numero", {"9002"}, 0, 0, "", "2", ""},
      {15, "numero", {}, 0, 0, "", "2", "5102"},
      {16, "numero situacao", {"9003|C"}},
      // A day with payments and no sales carries its negative balance on.
      {19,
       "data_pagamento total_creceber total_cpagar saldo acumulado percent_cpagar",
       {"10/12/2026|132.00|30.00|102.00|102.00|37.50", "12/12/2026|0.00|50.00|-50.00|52.00|62.50",
        "18/12/2026|60.00|0.00|60.00|112.00|0.00", "19/12/2026|14.00|0.00|14.00|126.00|0.00"}},
      // Cost 0 or none: 100 %.
      {20,
       "cod_ref descricao preco_custo preco_venda margem_calc categoria unidade",
       {"55|AGUA MINERAL|1.00|4.00|300.00|BEBIDAS|UN", "4|BRINDE||0.00|100.00|BEBIDAS|UN",
        "789|COCA COLA 350|2.00|5.00|150.00|BEBIDAS|UN", "100|PIZZA 8 PEDACOS|0.00|50.00|100.00|PIZZAS|UN"}},
      {20, "cod_ref", {"100"}, 0, 12},
      {21,
       "desc_tipo_movimento observacao classif valor nome_usuario",
       {"Entrada|TROCO DEVOLVIDO|Outro Crédito|3.00|CAIXA ANA", "Entrada|SUPRIMENTO INICIAL|Suprimento|100.00|CAIXA ANA",
        "Entrada|ENTRADA SEM VENDA|Outro Crédito|15.00|CAIXA ANA", "Saída|GAS|Outro Débito|12.50|CAIXA ANA",
        "Saída|SANGRIA COFRE|Retirada/Sangria|30.00|CAIXA ANA"}},
      // Neither the cancelled sale's entry nor the entry without a sale.
      {22, "desc_forma tipo_movimento total_forma data_inicial data_final",
       {"DINHEIRO|E|182.00|01/12/2026|19/12/2026", "CARTAO DE CREDITO|E|37.00|01/12/2026|19/12/2026"}},
      // Due the day after the end is listed; a payable without supplier too.
      {25, "data_vencimento valor nome_fornecedor especie_desc documento",
       {"05/12/2026|25.00|FRIGORIFICO|Duplicata|1/3", "15/12/2026|10.00||Não informado|AL",
        "20/12/2026|40.00|DISTRIBUIDORA SUL|Boleto|2/2"},
       0, 0, "", "", "", "valor", 75},
      {26, "numero data_entrada nome_fantasia valor_total cfop",
       {"7001|03/12/2026|DISTRIBUIDORA SUL|500.50|1102", "7002|20/12/2026|FRIGORIFICO|100.00|1403"},
       0, 0, "", "", "", "valor_total", 600.5},
  };
  for (const Caso& c : casos) {
    // Many cases share a position, so a failure needs the filters as well to be told apart.
    SCOPED_TRACE(testing::Message() << "posição " << c.posicao << " tipo " << c.tipo << " categoria " << c.categoria
                                    << " fornecedor '" << c.fornecedor << "' cliente '" << c.cliente << "' cfop '"
                                    << c.cfop << "'");
    // The position comes before the filters, as changing it enables or disables the boxes that
    // Filtrar then fills.
    f.cbRelatorio->setCurrentIndex(c.posicao);
    Filtrar(f, c);
    // AbrirPosicao runs the position's query and answers whether it has rows, so an empty expected
    // list must go with false.
    EXPECT_EQ(f.AbrirPosicao(c.posicao), !c.esperado.isEmpty());
    // Positions do not all use the same data set; DadosPosicao gives the one that belongs to this
    // position and that AbrirPosicao has just opened.
    db::DataSet& d = f.DadosPosicao(c.posicao);
    EXPECT_EQ(Juntas(Linhas(d, QString::fromLatin1(c.campos))), Juntas(c.esperado));
    if (c.somaCampo) {
      // SomarCampos returns one sum per field asked for, here a single one. The tolerance covers
      // the rounding of binary fractions.
      EXPECT_NEAR(rel::SomarCampos(d, {QString::fromLatin1(c.somaCampo)})[0], c.soma, 1e-9);
    }
    // Every template takes the open rows.
    if (!c.esperado.isEmpty()) {
      // The template is built from the rows already open, so it has to follow AbrirPosicao. Its
      // first table must hold one line per row, with headings and subtotals not counted.
      const rel::Relatorio r = f.ModeloPosicao(c.posicao);
      ASSERT_NE(r.primeiro<rel::BlocoTabela>(), nullptr);
      EXPECT_EQ(r.primeiro<rel::BlocoTabela>()->quantidadeLinhas(), c.esperado.size());
    }
  }
}

TEST_F(RelatorioVendasTest, AnEmptyPeriodShowsEachPositionsMessageAndNoPreview) {
  TfrmRelatorioVendas f(nullptr, 0);
  int previas = 0;
  // Closes a preview as soon as it opens and counts it. It stays in force to the end of the test,
  // for the empty period and for the one with rows.
  auto previa = kvtest::ModalScript::of<TfrmVisualizaRelatorio>([&](TfrmVisualizaRelatorio&) {
    ++previas;
    return 0;
  });
  f.dtpDataInicial->setDate(QDate(2027, 1, 1));
  f.dtpDataFinal->setDate(QDate(2027, 1, 31));
  for (int posicao = 0; posicao < 27; ++posicao) {
    if (posicao == 20) continue;  // the product list takes no period
    SCOPED_TRACE(posicao);
    f.cbRelatorio->setCurrentIndex(posicao);
    // Position 3 refuses to run without a valid supplier, and its message would then be another
    // one; 1 gets it as far as the empty result.
    f.edCodigofornecedor->setText(QStringLiteral("1"));
    // Positions 3, 20, 21, 22, 25 and 26 use the text without a period; the others, 23 and 24
    // included, name the period.
    const QString mensagem = (posicao == 3 || posicao >= 20) && !(posicao == 23 || posicao == 24)
                                 ? QStringLiteral("Sem dados para exibir!")
                                 : QStringLiteral("Sem dados no período selecionado!");
    EXPECT_EQ(TfrmRelatorioVendas::Posicoes()[posicao].semDados, mensagem);
    // A new script for each position, so that a message can only answer for the position that
    // showed it.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), mensagem);
    f.btImprimirClick();
  }
  EXPECT_EQ(previas, 0);
  // With rows the preview opens once.
  f.dtpDataInicial->setDate(QDate(2026, 12, 1));
  f.dtpDataFinal->setDate(QDate(2026, 12, 19));
  // Position 13 has two sellers in this period, so the same click now leads to the preview.
  f.cbRelatorio->setCurrentIndex(13);
  f.btImprimirClick();
  EXPECT_EQ(previas, 1);
}

TEST_F(RelatorioVendasTest, TheSupplierCodeIsAWholeNumberAndItsNameIsLookedUp) {
  TfrmRelatorioVendas f(nullptr, 3);
  // The second constructor argument is the position the selector opens on.
  EXPECT_EQ(f.cbRelatorio->currentIndex(), 3);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Fornecedor inválido, Por favor informe um fornecedor válido"));
    // Begins with a digit but is no whole number: the code must be refused as a whole and not read
    // as 1.
    f.edCodigofornecedor->setText(QStringLiteral("1 or 1=1"));
    f.btImprimirClick();
  }
  f.edCodigofornecedor->setText(QStringLiteral("2"));
  // Leaving the box is what looks the name up; setText alone does not do it.
  f.edCodigofornecedorExit();
  EXPECT_EQ(f.lbNomeFornecedor->text(), QStringLiteral("FRIGORIFICO"));
  {
    // Not a number: the message, the label as it was.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Erro"), QStringLiteral("'abc' não é um valor inteiro válido"));
    f.edCodigofornecedor->setText(QStringLiteral("abc"));
    f.edCodigofornecedorExit();
  }
  EXPECT_EQ(f.lbNomeFornecedor->text(), QStringLiteral("FRIGORIFICO"));
  // A name with a quote prints with it.
  conn().exec(QStringLiteral("update fornecedor set nome_fantasia = 'DISTRIBUIDORA D''AVILA' where id_fornecedor = 1"));
  // The test does not call the exit handler this time and the label last held FRIGORIFICO, so
  // opening and printing the position must bring the new name themselves.
  f.edCodigofornecedor->setText(QStringLiteral("1"));
  ASSERT_TRUE(f.AbrirPosicao(3));
  // The total 36,00 is supplier 1's three lines, 12 + 9 + 15.
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(f.ModeloPosicao(3)));
  for (const char* s : {"RELATÓRIO PRODUTOS VENDIDOS POR FORNECEDOR", "FORNECEDOR: DISTRIBUIDORA D'AVILA",
                        "Descrição do produto", "QTDE", "CUSTO", "VENDA", "TOTAL", "Valor Total: R$", "36,00"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();
}

TEST_F(RelatorioVendasTest, EachPositionEnablesTheFiltersItReads) {
  TfrmRelatorioVendas f(nullptr, 0);
  // The flags stand for the sale type, the category, the NF-e group and the supplier group, in the
  // same order as the members of FiltrosDaPosicao.
  struct CasoFiltro {
    int posicao;
    bool tipo, categoria, nfe, fornecedor;
  } const casos[] = {
      {0, true, true, false, false},   {1, true, true, false, false},   {2, true, true, false, false},
      {3, false, false, false, true},  {4, true, false, false, false},  {5, true, false, false, false},
      {6, false, false, false, false}, {12, false, false, false, false}, {14, false, false, false, false},
      {15, false, false, true, false}, {16, false, false, true, false}, {19, false, false, false, false},
      {20, false, true, false, false}, {24, false, false, false, false}, {26, false, false, false, false},
  };
  for (const CasoFiltro& c : casos) {
    SCOPED_TRACE(c.posicao);
    f.cbRelatorio->setCurrentIndex(c.posicao);
    EXPECT_EQ(f.rgFiltro->isEnabled(), c.tipo);
    EXPECT_EQ(f.cbFiltroCategoria->isEnabled(), c.categoria);
    EXPECT_EQ(f.lbCategoria->isEnabled(), c.categoria);
    EXPECT_EQ(f.gbFiltroNFe->isEnabled(), c.nfe);
    EXPECT_EQ(f.gbFornecedor->isEnabled(), c.fornecedor);
    // The rule also exists as a function apart from the form; both have to give the same answer
    // for a position.
    EXPECT_EQ(rel::FiltrosHabilitados(c.posicao), (rel::FiltrosDaPosicao{c.tipo, c.categoria, c.nfe, c.fornecedor}));
  }
  // A disabled box keeps its value but is not read: a category chosen for
  // position 0 does not filter position 4.
  f.cbRelatorio->setCurrentIndex(0);
  // Category 12 would matter if it were read: in position 0 it reduces the list to the pizza.
  f.cbFiltroCategoria->setCurrentIndex(f.cbFiltroCategoria->findData(12));
  f.cbRelatorio->setCurrentIndex(4);
  EXPECT_EQ(f.cbFiltroCategoria->currentData().toInt(), 12);
  ASSERT_TRUE(f.AbrirPosicao(4));
  // Three rows, as many as position 4 gives in the table of cases without a category.
  EXPECT_EQ(f.qrDados->RecordCount(), 3);
  // The list: "(TODAS)" first, then the company's categories.
  EXPECT_EQ(f.cbFiltroCategoria->itemText(0), QStringLiteral("(TODAS)"));
  // The expected count comes from the database and not from a constant, so a category added to the
  // fixture does not break it; the 1 is the "(TODAS)" entry.
  EXPECT_EQ(f.cbFiltroCategoria->count(), 1 + conn().exec(QStringLiteral("select count(*) from categoria where emp_001 = 1"))->value(0, 0).toInt());
  // i_where_nfe is an index into the lines of the NF-e query and points at the last but one. A
  // line added after that place moves it, and this check then fails.
  EXPECT_EQ(f.i_where_nfe, rel::LinhasSqlNFe().size() - 2);
}

TEST_F(RelatorioVendasTest, TheMenuOpensTheSelectorOnItsPosition) {
  for (int posicao : {4, 7, 8, 19}) {
    // The position travels as a creation argument, the way the form is opened by name without
    // access to its constructor.
    auto dlg = CriarFormulario(QStringLiteral("TfrmRelatorioVendas"), nullptr, {posicao});
    auto& f = dynamic_cast<TfrmRelatorioVendas&>(*dlg);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatórios"));
    EXPECT_EQ(f.cbRelatorio->currentIndex(), posicao);
    f.show();
    // The size is read while the form is shown, after the changes that showing it may bring.
    EXPECT_EQ(f.size(), QSize(528, 600));
    f.hide();
  }
}

TEST_F(RelatorioVendasTest, TheProductTemplatesOnA4AndOnTheRoll) {
  // Stored before anything is printed, since the roll output takes the name of its queue from this
  // setting.
  GravarGeralTexto(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("FILA-CAIXA"));
  QStringList filas;
  // Keeps copies, because the printing function receives a reference and the reports are examined
  // after the clicks that made them.
  QVector<rel::Relatorio> impressos;
  auto anterior = rel::DefinirImpressao([&](const rel::Relatorio& r, const QString& fila) {
    filas << fila;
    impressos << r;
  });
  TfrmRelatorioVendas f(nullptr, 1);
  ASSERT_TRUE(f.AbrirPosicao(1));
  const rel::Relatorio a4 = f.ModeloPosicao(1);
  EXPECT_FALSE(a4.bobina);
  // The products add up to 186,00 here, the eight lines of position 1 without 401's fee.
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(a4));
  for (const char* s : {"RELATÓRIO DE VENDA DE PRODUTOS", "10/12/2026", "18/12/2026", "Código", "Descrição", "Qtde.",
                        "Sub total:", "Total:", "PIZZA 8 PEDACOS", "186,00"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();

  // "Térmica (bobina)": printed on the CAMIMPCAIXA queue, no preview.
  f.cbRelatorio->setCurrentIndex(2);
  // Entry 1 is the roll. The choice stays set for the clicks on positions 4 and 5 that follow.
  f.rgImpressora->setItemIndex(1);
  f.btImprimirClick();
  f.cbRelatorio->setCurrentIndex(4);
  f.btImprimirClick();
  // Position 5 ignores the printer choice: its A4 preview.
  int previas = 0;
  // Set up only now: the two roll clicks above were expected to print without a preview, so there
  // was none to answer.
  auto previa = kvtest::ModalScript::of<TfrmVisualizaRelatorio>([&](TfrmVisualizaRelatorio&) {
    ++previas;
    return 0;
  });
  f.cbRelatorio->setCurrentIndex(5);
  f.btImprimirClick();
  // The printing function refers to the local lists, so it is put back as soon as the last click
  // is done.
  rel::DefinirImpressao(anterior);
  EXPECT_EQ(previas, 1);
  // Has to hold before impressos is indexed, as both lists grow together.
  ASSERT_EQ(filas, (QStringList{"FILA-CAIXA", "FILA-CAIXA"}));
  EXPECT_TRUE(impressos[0].bobina);
  const QString rolo = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(impressos[0]));
  EXPECT_TRUE(rolo.contains(QStringLiteral("SubTotal:"))) << rolo.toStdString();
  // The amount of position 2: four cancelled units of product 789 at 5 each.
  EXPECT_TRUE(rolo.contains(QStringLiteral("20,00")));
  // The second printed report is position 4, whose fees add up to 7 + 5 + 2 = 14,00.
  const QString taxas = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(impressos[1]));
  for (const char* s : {"ACRÉSCIMOS", "VENDA", "VL. ACR.", "QTD.", "V. VENDA", "SUB TOTAL", "TOTAL",
                        "ENTREGADOR ZE", "GARCOM JOAO", "14,00"})
    EXPECT_TRUE(taxas.contains(QString::fromUtf8(s))) << s << "\n" << taxas.toStdString();
}

TEST_F(RelatorioVendasTest, TheA4TemplatesCarryTheirTitlesColumnsAndFooters) {
  TfrmRelatorioVendas f(nullptr, 0);
  // The texts are titles, captions and sums that the template computes itself. For example
  // position 12 adds the tips 5 + 2 = 7, position 14 the sales 71 + 61 + 10 + 8 = 150 with a
  // commission of 7,50, and position 19 the receipts 132 + 60 + 14 = 206 less 80 of payments,
  // which leaves 126.
  struct CasoModelo {
    int posicao;
    QStringList textos;
  } const casos[] = {
      {5, {"TAXAS DE COUVERT", "VL. COUVERT", "QTD. VENDA", "GARÇOM / ENTREGADOR", "TOTAL VENDA", "SUB TOTAL", "6,00"}},
      {12, {"CAIXINHA DOS GARÇONS", "PERÍODO: 01/12/2026 a 19/12/2026", "GARÇOM", "VALOR", "Total:", "7,00"}},
      {13, {"COMISSÃO DE VENDAS", "VENDEDOR", "TOTAL VENDAS", "TOTAL COMISSÃO", "TOTAL:", "140,00", "7,00"}},
      {14, {"COMISSÃO DE VENDAS DETALHADO", "VENDEDOR: VENDEDOR LUIS", "VENDEDOR: BIA VENDEDORA", "CLIENTE",
            "COMISSÃO", "TOTAL:", "TOTAL FINAL:", "150,00", "7,50"}},
      {17, {"PAGAMENTOS PARCIAIS", "Mesa/Comanda", "Data Venda", "Data Movimento", "Responsável", "Vlr. Venda",
            "Valor Pgto.", "Status", "35,00", "COMANDA 77"}},
      {19, {"RESUMO FINANCEIRO", "DATA", "ACUMULADO", "RECEITAS", "DESPESAS", "SALDO", "TOTAL", "206,00", "80,00",
            "126,00", "-50,00"}},
      {20, {"LISTA DE PRODUTOS", "CÓDIGO", "DESCRIÇÃO", "UN", "CUSTO", "LUCRO %", "VENDA", "CATEGORIA", "300,00"}},
      {21, {"LISTAGEM DE SANGRIA E SUPRIMENTOS", "Entrada", "Saída", "TIPO DE MOVIMENTAÇÃO", "Total:", "118,00",
            "42,50"}},
      {22, {"LISTAGEM DE PAGAMENTOS", "DATA INICIAL: 01/12/2026", "DATA FINAL: 19/12/2026", "FORMA DE PAGAMENTO",
            "TOTAL", "182,00", "37,00"}},
      {25, {"RELATÓRIO DE CONTAS A PAGAR", "EMISSAO", "VENCIMENTO", "VALOR Á PAGAR", "FORNECEDOR", "NOTA", "Parcela",
            "TOTAL: R$", "75,00", "Página 1 / 1"}},
      {26, {"RELAÇÃO DE NOTA FISCAL DE COMPRA", "NÚMERO", "VALOR DA NOTA", "LANCTO", "TOTAL: R$", "600,50",
            "Quantidade de notas:"}},
  };
  for (const CasoModelo& c : casos) {
    SCOPED_TRACE(c.posicao);
    f.cbRelatorio->setCurrentIndex(c.posicao);
    ASSERT_TRUE(f.AbrirPosicao(c.posicao));
    const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(f.ModeloPosicao(c.posicao)));
    // Each text is searched on its own, so the check covers its presence and not its place on the
    // page.
    for (const QString& s : c.textos) EXPECT_TRUE(pdf.contains(s)) << s.toStdString() << "\n" << pdf.toStdString();
  }
  // Entries and withdrawals are not added together.
  f.cbRelatorio->setCurrentIndex(21);
  ASSERT_TRUE(f.AbrirPosicao(21));
  // 160,50 would be the entries 118,00 plus the withdrawals 42,50; each direction keeps its own
  // total.
  EXPECT_FALSE(kvtest::TextoPdfSimples(rel::PdfDoRelatorio(f.ModeloPosicao(21))).contains(QStringLiteral("160,50")));
}

TEST_F(RelatorioVendasTest, GeraRelatorioCFeWritesThePdfWithoutDialogs) {
  QTemporaryDir pasta;
  TfrmRelatorioVendas f(nullptr, 0);  // never shown
  // None of these folders exists yet, so the call has to create the whole path.
  const QString caminho = pasta.path() + QStringLiteral("/XML/2026/12/Relatorios/CFe emitidos.pdf");
  // The period is passed in and does not come from the date boxes. It runs to 31 December, so 507
  // joins the three documents of the form's own period: 88 + 4 = 92,00. The text "SAT" goes into
  // the title, and the last argument, "0", asks for no particular CFOP.
  ASSERT_TRUE(f.GeraRelatorioCFe(6, QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("SAT"), true, caminho,
                                 QStringLiteral("0")));
  // The document's own title is the list's, not a variable's name.
  EXPECT_TRUE(kvtest::InfoPdf(caminho).contains(QStringLiteral("RELATÓRIO DE CFe EMITIDOS (SAT)")))
      << kvtest::InfoPdf(caminho).toStdString();
  const QString texto = kvtest::TextoPdf(caminho).simplified();
  for (const char* s : {"RELATÓRIO DE CFe EMITIDOS (SAT)", "Nº CUPOM", "VALOR", "DT. EMISSÃO", "CLIENTE", "501",
                        "MARIA SILVA", "503", "506", "TOTAL R$", "92,00", "QUANTIDADE TOTAL", "VALORES DE PRODUTOS POR CSOSN",
                        "TOTAL PRODUTOS", "102 31,00", "500 50,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
  // The unsent contingency document is neither listed nor in the CSOSN totals;
  // the next day's 507 is in December.
  EXPECT_FALSE(texto.contains(QStringLiteral("502")));
  EXPECT_TRUE(texto.contains(QStringLiteral("507")));
  EXPECT_TRUE(texto.contains(QStringLiteral("QUANTIDADE TOTAL 4"))) << texto.toStdString();

  // A file there is replaced.
  const QString outro = pasta.path() + QStringLiteral("/canceladas.pdf");
  {
    // The block closes the old file, which writes it out, before the report takes its place.
    QFile a(outro);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("antigo");
  }
  // Position 9 with "NFCE": the name in the title follows the argument, while the position decides
  // between issued and cancelled.
  ASSERT_TRUE(f.GeraRelatorioCFe(9, QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("NFCE"), true, outro,
                                 QStringLiteral("0")));
  {
    QFile a(outro);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    // The PDF signature at the start proves that the old content was replaced and not appended to.
    EXPECT_TRUE(a.readAll().startsWith("%PDF"));
  }
  EXPECT_TRUE(kvtest::TextoPdf(outro).contains(QStringLiteral("RELATÓRIO DE CFe CANCELADOS (NFCE)")));

  // A past month: its own documents and its own CSOSN totals.
  const QString novembro = pasta.path() + QStringLiteral("/novembro/lista.pdf");
  ASSERT_TRUE(f.GeraRelatorioCFe(23, QDate(2026, 11, 1), QDate(2026, 11, 30), QStringLiteral("MFE"), true, novembro,
                                 QStringLiteral("0")));
  const QString nov = kvtest::TextoPdf(novembro).simplified();
  EXPECT_TRUE(nov.contains(QStringLiteral("RELATÓRIO DE CFe EMITIDOS (MFE)")));
  EXPECT_TRUE(nov.contains(QStringLiteral("490"))) << nov.toStdString();
  // The total by CSOSN follows the period as the list does: 20,00 for code 102 in November against
  // 31,00 in December.
  EXPECT_TRUE(nov.contains(QStringLiteral("102 20,00"))) << nov.toStdString();
  EXPECT_FALSE(nov.contains(QStringLiteral("501")));

  // An empty period: false and no file, not even its folder.
  const QString vazio = pasta.path() + QStringLiteral("/vazio/lista.pdf");
  EXPECT_FALSE(f.GeraRelatorioCFe(7, QDate(2027, 1, 1), QDate(2027, 1, 31), QStringLiteral("SAT"), true, vazio,
                                  QStringLiteral("0")));
  EXPECT_FALSE(QFile::exists(vazio));
  // The folder is made only once there are rows to write, so an empty period leaves no trace on
  // the disk.
  EXPECT_FALSE(QFile::exists(pasta.path() + QStringLiteral("/vazio")));
}

TEST_F(RelatorioVendasTest, TheNFeListTakesEveryCfopOrOnlyTheOneAsked) {
  QTemporaryDir pasta;
  TfrmRelatorioVendas f(nullptr, 15);
  // The CFOP "0" stands for all of them, and then the heading must not show it as a filter: "CFOP:
  // 0" is among the absent texts.
  struct CasoCfop {
    int posicao;
    const char* cfop;
    QStringList presentes;
    QStringList ausentes;
  } const casos[] = {
      {15, "0", {"SITUAÇÃO: Autorizadas", "9001", "9002", "420,00", "QUANTIDADE 2"}, {"9003", "9004", "9005", "CFOP: 0"}},
      {15, "5102", {"CFOP: 5102", "9001", "300,00", "QUANTIDADE 1"}, {"9002"}},
      {16, "0", {"SITUAÇÃO: Canceladas", "9003", "80,00"}, {"9001"}},
  };
  int n = 0;
  for (const CasoCfop& c : casos) {
    SCOPED_TRACE(c.cfop);
    // A file of its own for each case, so that a PDF left by the one before cannot satisfy the
    // checks.
    const QString caminho = pasta.path() + QStringLiteral("/nfe/%1.pdf").arg(++n);
    ASSERT_TRUE(f.GeraRelatorioCFe(c.posicao, QDate(2026, 12, 1), QDate(2026, 12, 19), QStringLiteral("NFe"), true,
                                   caminho, QString::fromLatin1(c.cfop)));
    const QString texto = kvtest::TextoPdf(caminho).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("RELATÓRIO DE NOTA FISCAL DE SAÍDA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PERÍODO: 01/12/2026 a 19/12/2026")));
    for (const QString& s : c.presentes) EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
    // The absent numbers matter as much as the present ones: with 5102 the list still has to look
    // right without 9002, and the cancelled list without 9001.
    for (const QString& s : c.ausentes) EXPECT_FALSE(texto.contains(s)) << s.toStdString();
  }
  // The CFOP text is a bound value: quotes in it only match nothing.
  EXPECT_FALSE(f.GeraRelatorioCFe(15, QDate(2026, 12, 1), QDate(2026, 12, 19), QStringLiteral("NFe"), true,
                                  pasta.path() + QStringLiteral("/x.pdf"), QStringLiteral("5102' or '1'='1")));
  EXPECT_FALSE(QFile::exists(pasta.path() + QStringLiteral("/x.pdf")));
}

TEST_F(RelatorioVendasTest, TheSummaryOfAPeriodWithoutPaidPayables) {
  TfrmRelatorioVendas f(nullptr, 19);
  // Starts after the payments of the 10th and the 12th, which leaves two days with receipts and
  // none with payables.
  f.dtpDataInicial->setDate(QDate(2026, 12, 13));
  f.dtpDataFinal->setDate(QDate(2026, 12, 19));
  ASSERT_TRUE(f.GeraRelatorioResumoFinanceiro());
  // With no payables in the period their share is 0.00 rather than a division by zero. Receipts
  // are 60 and 14 of 74, so 81.08 % and 18.92 %. The balance starts at zero with the period: 60 on
  // the 18th here, against 112 when the month is taken from its first day.
  EXPECT_EQ(Juntas(Linhas(*f.cdsResumoFinanceiro, QStringLiteral("data_pagamento percent_cpagar percent_creceber acumulado"))),
            Juntas({"18/12/2026|0.00|81.08|60.00", "19/12/2026|0.00|18.92|74.00"}));
  // Only payments: the balance runs negative.
  f.dtpDataInicial->setDate(QDate(2026, 12, 11));
  f.dtpDataFinal->setDate(QDate(2026, 12, 12));
  ASSERT_TRUE(f.GeraRelatorioResumoFinanceiro());
  // The opposite case: nothing received, so it is the receipts' share that has a zero total and
  // must come out as 0.00.
  EXPECT_EQ(Juntas(Linhas(*f.cdsResumoFinanceiro, QStringLiteral("total_creceber saldo acumulado percent_creceber"))),
            Juntas({"0.00|-50.00|-50.00|0.00"}));
}

}  // namespace
