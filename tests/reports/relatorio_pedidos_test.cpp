// Items launched per sale and sales by customer against the real server:
// tables of filters give the listed rows and the total; the product resolved
// by barcode (as text), by code or by name part, and the blank-delimited name condition
// when nothing resolves; cancelled items with who and when; modules and
// order slips; each sale counted once per customer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "DadosClientesAuditoria.h"
#include "reports/forms/TfrmRelatorioPedidos.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "reports/forms/TfrmRelatorioVendasClientes.h"

namespace {

// Adds nothing to FixtureClientesAuditoria and just gives the suite its name. The sales 301 to 307
// expected below come from that fixture's data, so an amount changed there changes the rows and
// totals written here.
class RelatorioPedidosTest : public FixtureClientesAuditoria {};

// One form serves the whole table, so a case sets all eight filters again, even to their empty
// value; otherwise it would inherit what the case before it chose. The end date is not touched and
// stays as the form opened it.
TEST_F(RelatorioPedidosTest, ItemsLaunchedByEveryFilter) {
  TfrmRelatorioPedidos f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Pedidos Emitidos"));
  EXPECT_EQ(f.Label6->text(), QStringLiteral("Lançamentos"));
  // A QWidget's mask is empty until one is set, so a filled one shows that the panel was given a
  // shape.
  EXPECT_FALSE(f.PnlDados->mask().isEmpty());
  EXPECT_EQ(f.lkGarcom->count(), 2);
  EXPECT_GE(f.lkCategoria->findText(QStringLiteral("PIZZAS")), 0);
  EXPECT_EQ(f.lkCategoria->findText(QStringLiteral("INATIVA")), -1);  // active categories only
  // Empty text, module 0 and the key -1 leave a filter off. The module is the combo's index: 1
  // keeps the counter sales 303 and 307, 2 the table sale 301, 3 the deliveries 302 and 306. Sale
  // 304 has no module, so it is listed at 0 but at none of the others.
  struct Caso {
    QDate inicio;
    const char* caixa;
    const char* venda;
    int modulo;
    const char* produto;
    int garcom;
    int categoria;
    bool cancelados;
    const char* esperado;  // sale/item
    // Cancelled items count in the total as well as in the list: 9 + 50 + 5 + 4 + 50 + 8 + 5 + 7 =
    // 138, where the two fives are the cancelled 301/3 and 306/1.
    const char* total;
  } casos[] = {
      {{2026, 12, 19}, "", "", 0, "", -1, -1, false, "301/1 301/2 301/3 302/1 303/1 304/1 306/1 307/1",
       "Total R$ 138,00"},
      {{2026, 12, 18}, "", "", 0, "", -1, -1, false,
       "301/1 301/2 301/3 302/1 303/1 304/1 305/1 306/1 307/1", "Total R$ 142,00"},
      {{2026, 12, 19}, "", "", 0, "", -1, -1, true, "301/3 306/1", "Total R$ 10,00"},
      {{2026, 12, 19}, "", "", 1, "", -1, -1, false, "303/1 307/1", "Total R$ 57,00"},
      {{2026, 12, 19}, "", "", 2, "", -1, -1, false, "301/1 301/2 301/3", "Total R$ 64,00"},
      {{2026, 12, 19}, "", "", 3, "", -1, -1, false, "302/1 306/1", "Total R$ 9,00"},
      {{2026, 12, 19}, "", "", 4, "", -1, -1, false, "", "Total R$ 0,00"},
      {{2026, 12, 19}, "7", "", 0, "", -1, -1, false, "301/1 301/2 301/3 302/1", "Total R$ 68,00"},
      {{2026, 12, 19}, "", "303", 0, "", -1, -1, false, "303/1", "Total R$ 50,00"},
      {{2026, 12, 19}, "", "", 0, "", 12, -1, false, "301/2 303/1", "Total R$ 100,00"},
      {{2026, 12, 19}, "", "", 0, "", -1, 12, false, "301/2 303/1", "Total R$ 100,00"},
      // By code: product 1 (its id, so company 2's product 1 too).
      {{2026, 12, 19}, "", "", 0, "789", -1, -1, false, "301/1 301/3 306/1 307/1", "Total R$ 26,00"},
      {{2026, 12, 19}, "", "", 0, "789", -1, -1, true, "301/3 306/1", "Total R$ 10,00"},
      {{2026, 12, 19}, "", "", 0, "AGUA", -1, -1, false, "302/1 304/1", "Total R$ 12,00"},
      // No barcode or code 8: the first product whose name holds it.
      {{2026, 12, 19}, "", "", 0, "8", -1, -1, false, "301/2 303/1", "Total R$ 100,00"},
      // No barcode or code 350: found by its name, "COCA COLA 350".
      {{2026, 12, 19}, "", "", 0, "350", -1, -1, false, "301/1 301/3 306/1 307/1", "Total R$ 26,00"},
      // The barcode compared as text: 055 is not 55, nor a code or a name.
      {{2026, 12, 19}, "", "", 0, "055", -1, -1, false, "", "Total R$ 0,00"},
      {{2026, 12, 19}, "", "", 0, "x' or '1'='1", -1, -1, false, "", "Total R$ 0,00"},
  };
  for (const Caso& c : casos) {
    f.dtInicio->setDate(c.inicio);
    f.edCaixa->setText(QString::fromUtf8(c.caixa));
    f.edVenda->setText(QString::fromUtf8(c.venda));
    f.cbModulo->setCurrentIndex(c.modulo);
    f.edProduto->setText(QString::fromUtf8(c.produto));
    f.lkGarcom->setChave(c.garcom);
    f.lkCategoria->setChave(c.categoria);
    f.ckSomenteCancelados->setChecked(c.cancelados);
    f.btFiltrarClick();
    // The rows are joined as the query returns them, so their order by sale and item is checked
    // along with which ones are there.
    EXPECT_EQ(linhas(*f.qrRelatorio, {"id_venda", "ite_001"}), QString::fromUtf8(c.esperado))
        << c.caixa << "/" << c.venda << "/" << c.modulo << "/" << c.produto << "/" << c.garcom;
    EXPECT_EQ(f.lbTotal->text(), QString::fromUtf8(c.total)) << c.esperado;
  }
}

TEST_F(RelatorioPedidosTest, ItemLinesShowModuleWaiterDiscountAndTheCancellation) {
  TfrmRelatorioPedidos f;  // today, every filter off
  // The rows are there without a click on the filter button: the form opens its query itself. An
  // empty field leaves nothing between its slashes, so "304///" is the order slip, with neither
  // module nor table. The waiter belongs to the item and not to the sale, as 301 shows with JOAO
  // and PEDRO.
  EXPECT_EQ(linhas(*f.qrRelatorio, {"id_venda", "modulo", "numero_mesa", "nome_garcom", "totaldesconto",
                                    "totalvenda", "data_cancel", "usuario_cancelamento"}),
            QStringLiteral("301/MESAS/5/GARCOM JOAO/1/9// "
                           "301/MESAS/5/GARCOM PEDRO/0/50// "
                           "301/MESAS/5/GARCOM JOAO/0/5/19/12/2026 12:30/CAIXA ANA "
                           "302/DELIVERY//GARCOM JOAO/0/4// "
                           "303/BALCAO//GARCOM PEDRO/0/50// "
                           "304///GARCOM JOAO/0/8// "
                           "306/DELIVERY//GARCOM JOAO/0/5/19/12/2026 15:10/GARCOM JOAO "
                           "307/BALCAO//GARCOM JOAO/0/7//"));
  f.ckSomenteCancelados->setChecked(true);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, {"justificativa_cancelamento", "comissao"}),
            QStringLiteral("CLIENTE DESISTIU/0 ERRO/0"));
}

TEST_F(RelatorioPedidosTest, SalesByCustomerCountEachSaleOnceAndSkipCancelledItems) {
  // The form is made by its class name. The cast to a reference throws if that name yields another
  // type, which ends the test here.
  auto dlg = CriarFormulario(QStringLiteral("TfrmRelatorioVendasClientes"), nullptr);
  auto& f = dynamic_cast<TfrmRelatorioVendasClientes&>(*dlg);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Vendas por Clientes"));
  // Customer -1 means no choice. A customer number is not unique across companies: 2 is JOSE SOUZA
  // in one and OUTRA EMPRESA in the other, so the filter gives both, 4 + 7 = 11. Amounts need not
  // match the item report: session 7 gives MARIA 60 for sale 301, whose uncancelled items are
  // listed there as 9 and 50.
  struct Caso {
    QDate inicio;
    int cliente;
    const char* caixa;
    const char* esperado;  // customer/purchases/total
    const char* total;
  } casos[] = {
      // MARIA's two records fall into one row; 306 (only item cancelled) and
      // company 2's customer 2 is its own row; the order slip 304 is the
      // seed's unidentified consumer (customer 0).
      {{2026, 12, 19}, -1, "", "JOSE SOUZA/1/4 MARIA SILVA/2/110 NAO IDENTIFICADO/1/8 OUTRA EMPRESA/1/7",
       "Total R$ 129,00"},
      {{2026, 12, 18}, -1, "", "JOSE SOUZA/2/8 MARIA SILVA/2/110 NAO IDENTIFICADO/1/8 OUTRA EMPRESA/1/7",
       "Total R$ 133,00"},
      {{2026, 12, 19}, -1, "7", "JOSE SOUZA/1/4 MARIA SILVA/1/60", "Total R$ 64,00"},
      {{2026, 12, 19}, 2, "", "JOSE SOUZA/1/4 OUTRA EMPRESA/1/7", "Total R$ 11,00"},
      {{2026, 12, 19}, 3, "", "", "Total R$ 0,00"},
  };
  for (const Caso& c : casos) {
    f.dtInicio->setDate(c.inicio);
    f.lkCliente->setChave(c.cliente);
    f.edIdMovimento->setText(QString::fromUtf8(c.caixa));
    f.btFiltrarClick();
    EXPECT_EQ(linhas(*f.qrRelatorio, {"nomecliente", "quantidadepedidos", "totalvenda"}).toStdString(),
              std::string(c.esperado))
        << c.cliente << "/" << c.caixa;
    EXPECT_EQ(f.lbTotal->text(), QString::fromUtf8(c.total)) << c.esperado;
    EXPECT_EQ(f.lkCliente->Chave(), c.cliente);  // the list refreshed keeps the choice
  }
  // Choosing customer 2 first gives the clear button something to undo: with that choice still in
  // force the filter would return two rows, not four.
  f.lkCliente->setChave(2);
  f.btLimparClienteClick();
  f.btFiltrarClick();
  EXPECT_EQ(f.qrRelatorio->RecordCount(), 4);
  // The fields below are read from the row Locate stops on, so a miss has to end the test.
  ASSERT_TRUE(f.qrRelatorio->Locate(QStringLiteral("nomecliente"), QStringLiteral("MARIA SILVA")));
  QStringList dados;
  for (const char* c : {"cpfcliente", "telefone", "telefone2", "nomebairro", "email", "rgie"})
    dados << f.qrRelatorio->FieldByName(QString::fromLatin1(c)).AsString();
  EXPECT_EQ(dados.join('/'), QStringLiteral("111.111.111-11/1111/2222/CENTRO/maria@x.com/RG1"));
}

TEST_F(RelatorioPedidosTest, TheProductSearchPutsTheChosenCodeInTheField) {
  TfrmRelatorioPedidos f;
  QStringList listados;
  // Set up before the click, because btBuscaProdutoClick returns only after the search form is
  // closed, and this script is what closes it.
  auto busca = kvtest::ModalScript::of<TfrmBuscaRegistro>([&](TfrmBuscaRegistro& b) {
    for (b.qrBusca->First(); !b.qrBusca->Eof(); b.qrBusca->Next()) listados << b.qrBusca->Fields(2).AsString();
    // Product id 2 has the code 100. After confirming, the id is expected in idProduto and the
    // code, as text, in the field.
    b.qrBusca->Locate(QStringLiteral("mat_001"), 2);
    b.btConfirmaClick();
    return 1;
  });
  f.btBuscaProdutoClick();
  // Active products of this company only.
  EXPECT_TRUE(listados.contains(QStringLiteral("PIZZA 8 PEDACOS")));
  EXPECT_FALSE(listados.contains(QStringLiteral("COCA EMP2")));
  EXPECT_EQ(f.edProduto->text(), QStringLiteral("100"));
  EXPECT_EQ(f.idProduto, 2);
  f.btFiltrarClick();
  EXPECT_EQ(linhas(*f.qrRelatorio, {"id_venda", "ite_001"}), QStringLiteral("301/2 303/1"));
}

TEST_F(RelatorioPedidosTest, DeleteClearsTheListsAndEscOrTheTitleCloses) {
  TfrmRelatorioPedidos f;
  for (rel::TLookupLista* l : {f.lkGarcom, f.lkCategoria}) {
    // Selects an entry first, so that the -1 below is the work of the Delete key and not the state
    // the list opened in.
    l->setCurrentIndex(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be read at once without
    // running the event loop.
    QApplication::sendEvent(l, &del);
    EXPECT_EQ(l->Chave(), -1);
  }
  int esc = Qt::Key_Escape;
  f.FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(f.Fechado());

  // A second form, because the first is already closed and Fechado() would be true whatever the
  // title did.
  TfrmRelatorioPedidos g;
  // The release is sent without a press before it, so the title must close the form on the release
  // alone.
  QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(g.pnTopo, &clique);
  EXPECT_TRUE(g.Fechado());
}

}  // namespace
