// Courier sales history against the real server: the filters combined, the
// totals query, the reprint refused for a sale cancelled meanwhile and else
// handed to a stand-in closing form, and the list as an A4 report read back
// from its PDF and its spreadsheet.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTemporaryDir>

#include "FechamentoSubstituto.h"
#include "PdfTexto.h"
#include "PlanilhaLida.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioEntregador.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// Sales of December 2026 (201 to 203 listed; 204 in production, 205 in
// transit, 206 another company, 207 the next day at midnight, 208 the month
// before, 209 cancelled, 210 a table).
const char* kDados = R"SQL(
  update empresas set emp_003 = 'PIZZARIA BELLA' where emp_001 = 1;
  insert into usuarios (usu_001, usu_002, sit_001, b_funcao_entregador) values
    (10, 'ATENDENTE', 4, false), (20, 'JOAO MOTO', 4, true), (21, 'LUIZ MOTO', 4, true);
  insert into clientes (cli_001, emp_001, cli_002, cli_012, cli_013) values
    (1, 1, 'CLIENTE UM', '1111-1111', null), (2, 1, 'BAR D''ÁVILA', '2222-2222', '3333-3333'),
    (2, 2, 'OUTRA EMPRESA', null, null);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_007, ven_008, ven_029, cli_001,
                     usu_001_1, id_entregador, id_caixa_abertura, data_saida, data_fechamento_novo) values
    (201, 1, 'D', 1, '2026-12-01 00:00:00', 40, 2, 5, 1001, 1, 10, 20, 5, '2026-12-01 00:20', '2026-12-01 01:00'),
    (202, 1, 'D', 4, '2026-12-10 12:00:00', 60, null, null, 1002, 2, 10, 21, 5, null, null),
    (203, 1, 'D', 1, '2026-12-19 23:59:59.5', 25, 0, 1.5, 1003, 2, 10, 20, 6, null, null),
    (204, 1, 'D', 8, '2026-12-10 12:00:00', 10, 0, 0, 1004, 1, 10, 20, 5, null, null),
    (205, 1, 'D', 6, '2026-12-10 12:00:00', 10, 0, 0, 1005, 1, 10, 20, 5, null, null),
    (206, 2, 'D', 1, '2026-12-10 12:00:00', 10, 0, 0, 1006, 2, 10, 20, 5, null, null),
    (207, 1, 'D', 1, '2026-12-20 00:00:00', 10, 0, 0, 1007, 1, 10, 20, 5, null, null),
    (208, 1, 'D', 1, '2026-11-30 23:59:59', 10, 0, 0, 1008, 1, 10, 20, 5, null, null),
    (209, 1, 'D', 2, '2026-12-10 12:00:00', 10, 0, 0, 1009, 1, 10, 20, 5, null, null),
    (210, 1, 'M', 1, '2026-12-10 12:00:00', 10, 0, 0, 1010, 1, 10, 20, 5, null, null);
)SQL";

// The clock stands at 19 December 2026, from which the form takes its default period, the first of
// the month up to that day. The sales in the script are laid out around those two edges.
class RelatorioEntregadorTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
    // The menu's company query may still hold a row read earlier. Closed here, it has to be read
    // again and then gives the name the script has just set, which the PDF test looks for.
    frmmenu().qrEmpresa().Close();
  }
  void TearDown() override {
    app::setClock({});
    DbTest::TearDown();
  }
  // Lists the sale numbers in grid order and puts the cursor back on the first row. The reprint
  // test relies on this, as the button acts on the current row.
  static QString vendas(TfrmRelatorioEntregador& f) {
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("ven_001").AsString();
    q.First();
    return r.join(QLatin1Char(' '));
  }
  // Sets all four filters on each call, so none is left over from the case before. An empty text
  // or a courier of -1 means no filter.
  static void filtrar(TfrmRelatorioEntregador& f, const QString& cliente, int entregador, const QString& caixa,
                      const QString& venda) {
    f.lkCliente->edCodigo->setText(cliente);
    f.lkEntregador->setChave(entregador);
    f.edIdMovimento->setText(caixa);
    f.edNroVenda->setText(venda);
    f.btFiltrarClick();
  }
};

// The period takes in sale 201 at midnight of the first day and 203 half a second before the end
// of the last, but not 207 at the following midnight. The amounts are 40, 60 and 25, so the whole
// list gives 125 and customer 2 alone 60 + 25 = 85.
TEST_F(RelatorioEntregadorTest, FiltersCombineAndTheTotalsQuerySumsTheListedSales) {
  TfrmRelatorioEntregador f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Histórico  de Vendas"));
  EXPECT_FALSE(f.qrRelatorio->Active());  // filled only by "Filtrar"
  f.FormShow();
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 19));
  // The texts are typed into the form as they stand. `esperado` is the list as vendas() returns
  // it, and the expected count of sales is worked out from it.
  struct Caso {
    const char* cliente;
    int entregador;
    const char* caixa;
    const char* venda;
    const char* esperado;
    const char* total;
  } casos[] = {
      {"", -1, "", "", "201 202 203", "Total R$ 125,00"},
      {"2", -1, "", "", "202 203", "Total R$ 85,00"},
      {"2", 20, "", "", "203", "Total R$ 25,00"},
      {"", 20, "5", "", "201", "Total R$ 40,00"},
      {"", -1, "6", "203", "203", "Total R$ 25,00"},
      {"", -1, "5", "203", "", "Total R$ 0,00"},
      {"99", -1, "", "202", "202", "Total R$ 60,00"},  // an unknown customer is no filter
  };
  for (const Caso& c : casos) {
    filtrar(f, QString::fromUtf8(c.cliente), c.entregador, QString::fromUtf8(c.caixa), QString::fromUtf8(c.venda));
    EXPECT_EQ(vendas(f), QString::fromUtf8(c.esperado)) << c.cliente << "/" << c.entregador << "/" << c.caixa;
    EXPECT_EQ(f.lbTotal->text(), QString::fromUtf8(c.total)) << c.esperado;
    // Empty parts are skipped because splitting an empty text would otherwise give one part, and
    // the case without sales expects 0.
    EXPECT_EQ(f.lbNroVendas->text(),
              QStringLiteral("Nro. vendas: %1").arg(QString::fromUtf8(c.esperado).split(' ', Qt::SkipEmptyParts).size()));
  }
  filtrar(f, "2", -1, "", "");
  EXPECT_EQ(f.lkCliente->lbNome->text(), QStringLiteral("BAR D'ÁVILA"));
  // Back to the whole list, since the two sums below are those of all three sales.
  filtrar(f, "", -1, "", "");
  // 2 from sale 201, nothing from the null of 202 and 0 from 203. The surcharge is 5 + 1.5 in the
  // same way, so a null must not turn the sum into null.
  EXPECT_DOUBLE_EQ(f.qrTotais->FieldByName("total_desconto").AsFloat(), 2);
  EXPECT_DOUBLE_EQ(f.qrTotais->FieldByName("total_acrescimo").AsFloat(), 6.5);
  // A state-4 sale counts in the total; the grid shows its amount.
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(1, 9), QStringLiteral("60,00"));
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(0, 3), QStringLiteral("JOAO MOTO"));
}

TEST_F(RelatorioEntregadorTest, TheCustomerSearchFillsTheCodeAndTheName) {
  TfrmRelatorioEntregador f;
  f.FormShow();
  QStringList listados;
  // Set up before the search button is clicked, because that click doesn't return until the dialog
  // has closed. The script runs inside it, notes the customers listed and confirms one.
  auto busca = kvtest::ModalScript::of<TfrmBuscaRegistro>([&](TfrmBuscaRegistro& b) {
    for (b.qrBusca->First(); !b.qrBusca->Eof(); b.qrBusca->Next()) listados << b.qrBusca->Fields(1).AsString();
    // Code 2 exists in both companies. The search lists this company's customers only, so it can
    // only land on BAR D'ÁVILA.
    b.qrBusca->Locate(QStringLiteral("cli_001"), 2);
    b.btConfirmaClick();
    return 1;
  });
  f.lkCliente->btPesquisaClick();
  // This company's customers only.
  EXPECT_TRUE(listados.contains(QStringLiteral("BAR D'ÁVILA")));
  EXPECT_FALSE(listados.contains(QStringLiteral("OUTRA EMPRESA")));
  // The chosen customer must be there as typed text, as a name and as a number, and the filter
  // below must then work as if the code had been typed.
  EXPECT_EQ(f.lkCliente->edCodigo->text(), QStringLiteral("2"));
  EXPECT_EQ(f.lkCliente->lbNome->text(), QStringLiteral("BAR D'ÁVILA"));
  EXPECT_EQ(f.lkCliente->Codigo(), 2);
  f.btFiltrarClick();
  EXPECT_EQ(vendas(f), QStringLiteral("202 203"));
}

TEST_F(RelatorioEntregadorTest, ReprintRefusedForASaleCancelledMeanwhileElseHandedToTheClosingForm) {
  // Receives the arguments of each closing form that is created, so an empty list means the form
  // was never asked for.
  QList<QVariantList> pedidos;
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmPDVFechamento"),
                                       [&pedidos](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                                         return std::make_unique<kvtest::FechamentoSubstituto>(owner, args, pedidos);
                                       });
  TfrmRelatorioEntregador f;
  f.FormShow();
  f.btCupomClick();  // nothing listed yet: nothing happens
  EXPECT_TRUE(pedidos.isEmpty());
  f.btFiltrarClick();
  // Besides checking the list, this leaves the cursor on sale 201, the one cancelled next.
  ASSERT_EQ(vendas(f), QStringLiteral("201 202 203"));

  // Another terminal cancels sale 201 after the list was made.
  auto outro = database().connect();
  // Done through a second connection, so the form's list still holds 201 in its old state. The
  // refusal can only come if the state is read again at the click.
  outro->exec(QStringLiteral("update venda set sit_001 = 2 where ven_001 = 201 and emp_001 = 1"));
  {
    // The block ends the script, and with it the expected message, before the reprint that must go
    // through.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não é possível reimprimir este cupom pois a venda foi cancelada!"));
    f.btCupomClick();
  }
  EXPECT_TRUE(pedidos.isEmpty());

  // Moves on to sale 202, which nobody has cancelled.
  f.qrRelatorio->Next();
  f.btCupomClick();
  ASSERT_EQ(pedidos.size(), 1);
  // The arguments are passed by position, so their order and types are part of what the closing
  // form relies on: the sale number comes first, as an integer.
  EXPECT_EQ(pedidos[0], (QVariantList{202, false, 0.0}));
  if (anterior) SubstituirFormulario(QStringLiteral("TfrmPDVFechamento"), anterior);
}

TEST_F(RelatorioEntregadorTest, TheListAsAReportItsPdfAndItsSpreadsheet) {
  TfrmRelatorioEntregador f;
  f.FormShow();
  {
    // Before the first filter there is nothing to list, and the button must answer with a message
    // and no preview.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados para exibir!"));
    f.btRelatorioClick();  // nothing filtered yet
  }
  f.btFiltrarClick();
  const rel::Relatorio r = f.RelatorioLista();
  EXPECT_EQ(r.titulo, QStringLiteral("VENDAS POR ENTREGADOR"));
  EXPECT_EQ(r.variaveis.value("sPeriodo"), QStringLiteral("01/12/2026 à 19/12/2026"));
  const auto* t = r.primeiro<rel::BlocoTabela>();
  // Must hold before the table is used, as the lines below go through the pointer.
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->quantidadeLinhas(), 3);
  // Index 1 is the second sale, 202. It has neither a departure nor a closing time, and one text
  // is accordingly empty. Of the customer's two phone numbers the first is shown.
  EXPECT_EQ(t->textos()[1], (QStringList{"5", "202", "BAR D'ÁVILA", "LUIZ MOTO", "2222-2222", "10/12/2026 12:00", "",
                                         "60,00"}));
  // Column 7 holds the amounts, so 40 + 60 + 25 = 125, the same as the form's own total.
  EXPECT_DOUBLE_EQ(t->soma(7), 125);

  // Rendered directly from the report, without the preview, so a fault in the layout shows apart
  // from one in the buttons.
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  for (const char* s : {"VENDAS POR ENTREGADOR", "PIZZARIA BELLA", "Período: 01/12/2026 à 19/12/2026", "BAR D'ÁVILA",
                        "LUIZ MOTO", "Total 125,00", "Total Venda"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();

  // From the preview: "PDF" and "Excel" ask for the file and write it.
  QTemporaryDir pasta;
  ScriptedDialogs d;
  // The answers are used in the order of the clicks, the PDF's first. Its name has no extension
  // and its folder doesn't exist yet, while the file is later read as saida/lista.pdf, so both
  // must be supplied when it is written.
  d.expectFile().answer(pasta.filePath("saida/lista"));
  d.expectFile().answer(pasta.filePath("lista.xlsx"));
  kvtest::ModalScript modal([](QDialog& dlg) {
    // A cast to a reference throws if another dialog opens, so the script can't go on with the
    // wrong form.
    auto& v = dynamic_cast<TfrmVisualizaRelatorio&>(dlg);
    v.btPdfClick();
    v.btExcelClick();
    return 0;
  });
  // Opens the preview and runs the script above. Both the dialog answers and the modal script must
  // still be alive at this point.
  f.btRelatorioClick();
  EXPECT_EQ(modal.shown(), QStringList{"TfrmVisualizaRelatorio"});
  EXPECT_TRUE(kvtest::TextoPdf(pasta.filePath("saida/lista.pdf")).contains(QStringLiteral("LUIZ MOTO")));

  kvtest::Planilha x(pasta.filePath("lista.xlsx"));
  // One heading row and three sales, with no total row. Sale 202 is therefore in row 3 of the
  // sheet.
  EXPECT_EQ(x.linhas(), 4);
  EXPECT_EQ(x.celula("C1").valor, QStringLiteral("Cliente"));
  EXPECT_EQ(x.celula("C3").valor, QStringLiteral("BAR D'ÁVILA"));
  // The sheet keeps the seconds, which the printed list leaves out.
  EXPECT_EQ(x.celula("F3").valor, QStringLiteral("10/12/2026 12:00:00"));
  // An empty time must stay an empty cell and not become a number such as 0.
  EXPECT_FALSE(x.celula("G3").numero);
  // The amount has to be a real number with a display format, so that it can be summed in the
  // sheet; as text it would read "60,00".
  const kvtest::Celula total = x.celula("H3");
  EXPECT_TRUE(total.numero);
  EXPECT_EQ(total.valor, QStringLiteral("60"));
  EXPECT_EQ(total.formato, QStringLiteral("#,##0.00"));
  EXPECT_EQ(x.celula("B2").valor, QStringLiteral("201"));
}

}  // namespace
