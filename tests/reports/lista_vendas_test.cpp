// The sale list against the real server: the text boundaries of the period,
// the closed states and the finished scheduled orders, the sale number and
// "Notas Emitidas", the total that is the sum of the rows listed, the
// consumer settling before the NFC-e (each case with its VENDA row), the
// emitter authorising, refusing or raising, and one online-menu import pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <stdexcept>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "reports/EmissaoNFCe.h"
#include "reports/RegistroFormularios.h"
#include "reports/forms/TfrmItensVendaHist.h"
#include "reports/forms/TfrmRelatorioHistoricoVendasCliente.h"
#include "reports/forms/TfrmTextoLivre.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"

namespace {

// 19/12/2026: 101 closed (an item of 40, addition 5, channel fee 2, discount
// 3), 102 in state 4 at 23:59:00 with no addition, 103 at 23:59:30 (in the
// whole end minute), 104 a
// finished scheduled order, 105 one not finished, 106 with its NFC-e, 107
// cancelled, 108 another company, 109 the day before; 110 an iFood order.
const char* kDados = R"SQL(
  delete from venda; delete from vendaitem; delete from venda_pag_antecipado; delete from clientes;
  delete from formapgto where for_001 in (901, 902);
  insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values (901, 1, 'PIX ONLINE', 12, 4), (902, 1, 'CARTAO APP', 12, 4);
  insert into clientes (cli_001, emp_001, cli_002) values (1, 1, 'CLIENTE UM');
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009, ven_007, ven_008, taxa_adicional_ifood,
                     desconto_total, ven_038, finalizou_encomenda, canal, id_ifood_novo, cli_001, cpf_cliente, ven_025) values
    (101, 1, 'M', 1, '2026-12-19 10:00:00', 50, 3, 5, 2, 0, null, null, 0, null, 1, '', 7),
    (102, 1, 'B', 4, '2026-12-19 23:59:00', 20, null, null, null, null, '', null, 0, null, null, null, null),
    (103, 1, 'P', 1, '2026-12-19 23:59:30', 7, 0, 0, 0, 0, null, null, 0, null, null, null, null),
    (104, 1, 'D', 19, '2026-12-19 12:00:00', 30, 0, 0, 0, 0, null, true, 0, null, null, null, null),
    (105, 1, 'D', 19, '2026-12-19 12:00:00', 11, 0, 0, 0, 0, null, false, 0, null, null, null, null),
    (106, 1, 'P', 1, '2026-12-19 12:00:00', 100, 0, 0, 0, 0, '3526', null, 0, null, null, null, null),
    (107, 1, 'P', 2, '2026-12-19 12:00:00', 13, 0, 0, 0, 0, null, null, 0, null, null, null, null),
    (108, 2, 'P', 1, '2026-12-19 12:00:00', 17, 0, 0, 0, 0, null, null, 0, null, null, null, null),
    (109, 1, 'P', 1, '2026-12-18 23:59:59', 19, 0, 0, 0, 0, null, null, 0, null, null, null, null);
  insert into vendaitem (ven_001, emp_001, ite_001, ite_002, ite_003, ite_005, sit_001) values
    (101, 1, 1, 1, 40, 40, 4), (101, 1, 2, 1, 9, 9, 2), (102, 1, 1, 2, 10, 20, 4), (103, 1, 1, 1, 7, 7, 4),
    (104, 1, 1, 1, 30, 30, 4), (105, 1, 1, 1, 11, 11, 4), (106, 1, 1, 1, 100, 100, 4), (107, 1, 1, 1, 13, 13, 4),
    (108, 2, 1, 1, 17, 17, 4), (109, 1, 1, 1, 19, 19, 4);
)SQL";

// Seeds the sales, stops the clock at 19/12/2026 15:00 and registers the report forms, so that
// both the tests and the list can create dialogs by name. The emitter, the form registry and the
// clock are global, so TearDown resets all three.
class ListaVendasTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(15, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
    DefinirRegistroFormularios(RegistrarFormulariosRelatorios);
  }
  void TearDown() override {
    // The emitter set by a test captures that test's local variables by reference, so it must not
    // stay registered once the test body has ended.
    DefinirEmissorNFCeVenda({});
    DefinirRegistroFormularios({});
    app::setClock({});
    DbTest::TearDown();
  }
  // Gives the listed sale numbers in listing order, joined by blanks, which checks selection and
  // order in one comparison. The walk ends at Eof, so First() puts the cursor back on a row for
  // whatever the test does next.
  static QString vendas(TfrmRelatorioHistoricoVendasCliente& f) {
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("ven_001").AsString();
    q.First();
    return r.join(QLatin1Char(' '));
  }
  // Reads the consumer columns straight from the table. A null becomes an invalid QVariant, so the
  // settling cases can tell null from 0 and from an empty text.
  QVariantList venda(int id) {
    auto r = conn().exec(QStringLiteral("select cli_001, cpf_cliente, nome_cliente from venda where ven_001 = %1 and emp_001 = 1").arg(id));
    QVariantList v;
    for (int i = 0; i < 3; ++i) v << (r->value(0, i).isNull() ? QVariant() : r->value(0, i));
    return v;
  }
  // The list selected on the sale.
  static void selecionar(TfrmRelatorioHistoricoVendasCliente& f, int id) {
    // Returning inside the loop is what leaves the cursor on the wanted sale; the issue button and
    // the double click then act on that row.
    for (f.qrRelatorio->First(); !f.qrRelatorio->Eof(); f.qrRelatorio->Next())
      if (f.qrRelatorio->FieldByName("ven_001").AsInteger() == id) return;
    // FAIL returns from this helper only. The calling test is marked as failed but goes on
    // running.
    FAIL() << "venda " << id << " fora da lista";
  }
};

TEST_F(ListaVendasTest, PeriodStatesNumberAndIssuedToggleWithTheTotalOfEverySale) {
  TfrmRelatorioHistoricoVendasCliente f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Lista de vendas"));
  f.FormShow();  // today on both dates, filtered at once
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 19));
  // The highest number comes first. 102 is in because state 4 counts as closed and its empty
  // document text counts as no document, just like a null.
  EXPECT_EQ(vendas(f), QStringLiteral("104 103 102 101"));
  EXPECT_EQ(f.lbVendas->text(), QStringLiteral("Vendas: 4"));
  // The total is the sum of the rows: 30 + 7 + 20 + 44 (105, not finished, and
  // 106, issued, are not listed and not counted).
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total: R$ 101,00"));
  // The same figure from an independent query: the company's closed sales of
  // the day without a document, each its live items, additions and iFood fee
  // less its discount.
  auto q = conn().exec(QStringLiteral(
      "select sum((select coalesce(sum(i.ite_005), 0) from vendaitem i where i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001 "
      "              and i.sit_001 = 4) + coalesce(v.ven_008, 0) + coalesce(v.taxa_adicional_ifood, 0) "
      "          - coalesce(nullif(v.desconto_total, 0), v.ven_007, 0)) "
      "  from venda v where v.emp_001 = 1 and v.ven_004 >= '2026-12-19' and v.ven_004 < '2026-12-20' "
      "   and (v.sit_001 in (1, 4) or (v.sit_001 = 19 and v.finalizou_encomenda)) and coalesce(v.ven_038, '') = ''"));
  // In 101 a desconto_total of 0 counts as not given, so the 3 in ven_007 is taken off. In 102 the
  // addition, fee and discounts are null, and without the coalesce its 20 would drop out of the
  // sum.
  EXPECT_DOUBLE_EQ(q->value(0, 0).toDouble(), 101.0);
  // Items 40 + 5 + 2 - 3 (the cancelled item left out); a sale without addition keeps its items.
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(3, 4), QStringLiteral("44,00"));
  // Grid rows follow the listing order 104, 103, 102, 101, so row 2 is sale 102 and row 3 is sale
  // 101.
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(2, 4), QStringLiteral("20,00"));
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(3, 5), QStringLiteral("Mesa"));
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(2, 5), QStringLiteral("Balcão"));
  // Sale 101 has canal 0, which is shown as PC.
  EXPECT_EQ(f.cxGrid->gridModel()->cellText(3, 7), QStringLiteral("PC"));

  // An empty sale number means no number filter. The issued option adds the issued sales to the
  // others: 101 plus the 100 of sale 106 gives 201. An end of 23:58 drops 102 and 103, leaving 30
  // + 44 = 74.
  struct Caso {
    const char* horaFim;
    const char* venda;
    bool emitidas;
    const char* esperado;
    const char* total;
  } casos[] = {
      {"23:59", "", true, "106 104 103 102 101", "Total: R$ 201,00"},
      {"23:58", "", false, "104 101", "Total: R$ 74,00"},  // 23:59:00 is past the end minute
      {"23:59", "106", false, "", "Total: R$ 0,00"},        // an empty list shows 0
      {"23:59", "106", true, "106", "Total: R$ 100,00"},
      {"23:59", "000102", false, "102", "Total: R$ 20,00"},  // the number as a whole number
  };
  // One form serves all the cases, so each case sets all three filters again; a value left from
  // the case before would change the result.
  for (const Caso& c : casos) {
    f.edHoraFim->setText(QString::fromLatin1(c.horaFim));
    f.edVenda->setText(QString::fromLatin1(c.venda));
    f.chkNotasEmitidas->setChecked(c.emitidas);
    // The handler takes the key by reference and sets it to 0 once it has used it, so it needs a
    // variable and not a constant.
    int f5 = Qt::Key_F5;
    f.FormKeyDown(f5, Qt::NoModifier);
    EXPECT_EQ(f5, 0);
    EXPECT_EQ(vendas(f), QString::fromLatin1(c.esperado)) << c.horaFim << "/" << c.venda;
    EXPECT_EQ(f.lbTotal->text(), QString::fromLatin1(c.total)) << c.esperado;
    EXPECT_TRUE(f.btFiltrar->isEnabled());
  }
}

TEST_F(ListaVendasTest, TheFilterButtonComesBackAfterAnError) {
  TfrmRelatorioHistoricoVendasCliente f;
  f.edHoraInicio->setText(QStringLiteral("99:99"));  // no time the server takes
  // The error has to reach the caller, and the button must be enabled again on that path too, or
  // the user could not correct the time and filter again.
  EXPECT_ANY_THROW(f.btFiltrarClick());
  EXPECT_TRUE(f.btFiltrar->isEnabled());
}

// Runs the handlers directly, without showing the dialog. The four ways out must behave alike: the
// form is closed and the text stays readable by the caller.
TEST_F(ListaVendasTest, FreeTextDialogClosesEveryWayAndKeepsItsText) {
  struct Caso {
    const char* como;
    std::function<void(TfrmTextoLivre&)> fechar;
  } casos[] = {
      {"Enter", [](TfrmTextoLivre& t) { int k = Qt::Key_Return; t.FormKeyDown(k, Qt::NoModifier); }},
      {"Esc", [](TfrmTextoLivre& t) { int k = Qt::Key_Escape; t.FormKeyDown(k, Qt::NoModifier); }},
      {"Confirmar", [](TfrmTextoLivre& t) { t.btConfirmarClick(); }},
      {"fechar", [](TfrmTextoLivre& t) { t.cxImage1Click(); }},
  };
  for (const Caso& c : casos) {
    // The dialog is created by its registered name, as the list does it. The pointer owns it, and
    // the typed reference below is valid only while that pointer lives.
    auto f = CriarFormulario(QStringLiteral("TfrmTextoLivre"), nullptr);
    auto& t = dynamic_cast<TfrmTextoLivre&>(*f);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Texto"));
    // Label and text travel as dynamic properties. The label must be set before FormShow, which
    // puts it on the form.
    t.setProperty("Rotulo", QStringLiteral("Informe o CPF/CNPJ"));
    t.FormShow();
    t.edtTexto->setText(QStringLiteral("123"));
    c.fechar(t);
    EXPECT_TRUE(t.Fechado()) << c.como;
    // Esc and the close image keep the typed text as well, so this property alone does not tell a
    // confirmed dialog from a dismissed one.
    EXPECT_EQ(t.property("Texto").toString(), QStringLiteral("123")) << c.como;
    EXPECT_EQ(t.LblTexto->text(), QStringLiteral("Informe o CPF/CNPJ"));
  }
}

TEST_F(ListaVendasTest, FreeTextDialogFocusesItsEditAndTheEditsEnterAndEscClose) {
  // Qt reports the main Enter key and the one on the keypad as two different keys, so both are
  // tried.
  for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
    auto f = CriarFormulario(QStringLiteral("TfrmTextoLivre"), nullptr);
    auto& t = dynamic_cast<TfrmTextoLivre&>(*f);
    // Starts with another text than the one typed later, so the last check can pass only if the
    // edit's content was written back.
    t.setProperty("Texto", QStringLiteral("12345678909"));
    // The script must exist before ExibirModal, which runs it while the dialog is open. Focus can
    // only be checked at that point.
    kvtest::ModalScript modal([&](QDialog& d) {
      auto& texto = dynamic_cast<TfrmTextoLivre&>(d);
      EXPECT_EQ(texto.focusWidget(), texto.edtTexto) << tecla;
      texto.edtTexto->setText(QStringLiteral("98765432100"));
      // Typed into the edit: the form's key preview takes it first.
      QKeyEvent ev(QEvent::KeyPress, tecla, Qt::NoModifier);
      // sendEvent delivers the key before it returns, so the closed state can be checked on the
      // next line.
      QApplication::sendEvent(texto.edtTexto, &ev);
      EXPECT_TRUE(texto.Fechado()) << tecla;
      return texto.result();
    });
    ExibirModal(t);
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmTextoLivre")});
    EXPECT_EQ(t.property("Texto").toString(), QStringLiteral("98765432100")) << tecla;
  }
}

// The customer dialog of the sale stands in: it keeps the arguments and its
// answer is set by the script.
struct ClienteSubstituto {
  QVariantList args;
  // A tag of 1 means the dialog was confirmed. With 0 its other values must be ignored, as the
  // cancelled case shows by filling them in.
  int tag = 0;
  // -1 means that no registered customer was chosen; the sale then gets a null customer and just
  // the name.
  int id = -1;
  QString cpf, nome;
};

TEST_F(ListaVendasTest, ConsumerSettlingCasesEachWithItsSaleRow) {
  ClienteSubstituto cli;
  const CriadorFormulario anterior =
      SubstituirFormulario(QStringLiteral("TfrmPDVCliente"), [&cli](QWidget* owner, const QVariantList& a) {
        cli.args = a;
        auto d = std::make_unique<QDialog>(owner);
        d->setObjectName(QStringLiteral("TfrmPDVCliente"));
        d->setProperty("Tag", cli.tag);
        d->setProperty("id_cliente", cli.id);
        d->setProperty("cpf", cli.cpf);
        d->setProperty("nome_cliente", cli.nome);
        return std::unique_ptr<QDialog>(std::move(d));
      });
  // A customer with a CPF asks nothing. A customer without one brings up the free-text dialog, and
  // its answer, even an empty one, replaces the consumer: the customer becomes null and the name
  // empty. No customer, be it null or 0, opens the customer dialog; if that is cancelled or
  // returns nothing, the row stays exactly as it was, including a 0 and the old name "C".
  struct Caso {
    const char* nome;
    const char* antes;  // the sale's consumer columns first
    const char* digitado;  // the free-text answer (null: not asked)
    ClienteSubstituto dialogo;
    QVariantList depois;
  } casos[] = {
      {"cliente com CPF", "cli_001 = 1, cpf_cliente = '111', nome_cliente = 'A'", nullptr, {}, {1, "111", "A"}},
      {"cliente sem CPF, digitado", "cli_001 = 1, cpf_cliente = '', nome_cliente = 'A'", "123.456.789-09", {},
       {QVariant(), "123.456.789-09", ""}},
      {"cliente sem CPF, vazio", "cli_001 = 1, cpf_cliente = null, nome_cliente = 'A'", "", {}, {QVariant(), "", ""}},
      {"sem cliente, escolhido", "cli_001 = null, cpf_cliente = '9', nome_cliente = 'B'", nullptr,
       {{}, 1, 1, "222", "CLIENTE UM"}, {1, "222", "CLIENTE UM"}},
      {"sem cliente, só o nome", "cli_001 = 0, cpf_cliente = '', nome_cliente = ''", nullptr, {{}, 1, -1, "", "JOSE"},
       {QVariant(), "", "JOSE"}},
      {"sem cliente, nada informado", "cli_001 = 0, cpf_cliente = '', nome_cliente = 'C'", nullptr, {{}, 1, -1, "", ""},
       {0, "", "C"}},
      {"sem cliente, cancelado", "cli_001 = null, cpf_cliente = '', nome_cliente = ''", nullptr, {{}, 0, 1, "x", "y"},
       {QVariant(), "", ""}},
  };
  TfrmRelatorioHistoricoVendasCliente f;
  for (const Caso& c : casos) {
    // All the cases reuse sale 101, so its three consumer columns are written afresh and no case
    // depends on the one before.
    conn().exec(QStringLiteral("update venda set %1 where ven_001 = 101 and emp_001 = 1").arg(QString::fromUtf8(c.antes)));
    // Copying the whole struct also clears the arguments recorded by the previous case.
    cli = c.dialogo;
    QStringList mostrados;
    kvtest::ModalScript modal([&](QDialog& d) {
      mostrados << d.metaObject()->className();
      if (auto* t = dynamic_cast<TfrmTextoLivre*>(&d)) {
        EXPECT_EQ(t->LblTexto->text(), QStringLiteral("Informe o CPF/CNPJ"));
        EXPECT_TRUE(t->edtTexto->text().isEmpty());
        t->edtTexto->setText(QString::fromUtf8(c.digitado));
        t->cxImage1Click();
      }
      // The same 0 is returned whether the case confirms or cancels, so the outcome has to come
      // from the dialogs' properties.
      return 0;
    });
    f.AcertarConsumidor(101);
    EXPECT_EQ(venda(101), c.depois) << c.nome;
    // Each case must show exactly the dialog it calls for, and none when the customer already has
    // a CPF.
    if (c.digitado) EXPECT_EQ(mostrados, QStringList{"TfrmTextoLivre"}) << c.nome;
    else if (QString::fromUtf8(c.antes).startsWith(QLatin1String("cli_001 = 1"))) EXPECT_TRUE(mostrados.isEmpty()) << c.nome;
    else EXPECT_EQ(mostrados, QStringList{"QDialog"}) << c.nome;
  }
  // The customer dialog got the sale's current consumer.
  EXPECT_EQ(cli.args, (QVariantList{0, QString(), QString()}));
  SubstituirFormulario(QStringLiteral("TfrmPDVCliente"), anterior);
}

// Issues three sales in turn from one open list. The fake emitter returns true for authorised,
// false for refused, or throws, and the list may be read again only after the first.
TEST_F(ListaVendasTest, TheEmitterAuthorisingRefusingOrRaising) {
  // Every consumer settled already: no dialog before the document.
  conn().exec(QStringLiteral("update venda set cli_001 = 1, cpf_cliente = '111'"));
  // A sale with this channel and an order id counts as an online order, which the request must
  // carry as Antecipado.
  conn().exec(QStringLiteral("update venda set canal = 2, id_ifood_novo = 'VM-9' where ven_001 = 101"));
  conn().exec(QStringLiteral("update venda set ven_038 = 'K0' where ven_001 = 103"));  // issued already
  std::vector<PedidoNFCeVenda> pedidos;
  QString comportamento;
  DefinirEmissorNFCeVenda([&](const PedidoNFCeVenda& p) {
    pedidos.push_back(p);
    // The generator writes the key on the sale in every case here, so a list
    // left alone still shows it.
    conn().exec(QStringLiteral("update venda set ven_038 = 'K' where ven_001 = %1").arg(p.venda));
    // The emitter's exception must not leave the click; its text appears in the error message
    // after the fixed heading.
    if (comportamento == QLatin1String("erro")) throw std::runtime_error("Rejeição: 539");
    return comportamento == QLatin1String("autoriza");
  });
  TfrmRelatorioHistoricoVendasCliente f;
  f.FormShow();
  // An assertion, because the steps below select these very sales and make no sense with another
  // list.
  ASSERT_EQ(vendas(f), QStringLiteral("104 102 101"));

  {
    comportamento = QStringLiteral("recusa");
    ScriptedDialogs d;
    // The answer to this question decides only whether the document is printed: the sale is sent
    // to the emitter after Yes and after No alike.
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja Imprimir NFCe?")).answer(ui::Yes);
    selecionar(f, 101);
    f.btEmitirNFCeClick();
    EXPECT_EQ(vendas(f), QStringLiteral("104 102 101"));  // left as it is
  }
  // Stops here if the count is wrong, since the next lines index the first request.
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].venda, 101);
  EXPECT_EQ(pedidos[0].empresa, 1);
  EXPECT_TRUE(pedidos[0].imprimirNota);
  EXPECT_TRUE(pedidos[0].Antecipado);  // an online order
  EXPECT_EQ(pedidos[0].empresaEmissao, 1);
  {
    comportamento = QStringLiteral("erro");
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja Imprimir NFCe?")).answer(ui::No);
    d.expectMessage(QStringLiteral("Erro"), QStringLiteral("Erro na emissão da NFCe:\n\nRejeição: 539"));
    selecionar(f, 102);
    f.btEmitirNFCeClick();
    // Sale 102 already carries a document in the table, so its still being listed proves that the
    // list was not read again after the error.
    EXPECT_EQ(vendas(f), QStringLiteral("104 102 101"));
  }
  EXPECT_FALSE(pedidos.back().imprimirNota);
  EXPECT_FALSE(pedidos.back().Antecipado);
  {
    comportamento = QStringLiteral("autoriza");
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), QStringLiteral("Deseja Imprimir NFCe?"));
    selecionar(f, 104);
    f.btEmitirNFCeClick();
    // All three sales got their document from the emitter, even the refused one and the failed
    // one, so this first new reading of the list finds nothing left.
    EXPECT_EQ(vendas(f), QString());  // filtered again: the issued sales leave the list
  }
  EXPECT_EQ(pedidos.size(), 3u);
  f.btEmitirNFCeClick();  // an empty list: nothing happens
  EXPECT_EQ(pedidos.size(), 3u);
}

// The detail must show the amount worked out by the list, 44 for sale 101, and not the 50 stored
// in its ven_009.
TEST_F(ListaVendasTest, DoubleClickOpensTheDetailWithTheListedTotal) {
  TfrmRelatorioHistoricoVendasCliente f;
  f.FormShow();
  selecionar(f, 101);
  kvtest::ModalScript modal([](QDialog& d) {
    auto& det = dynamic_cast<TfrmItensVendaHist&>(d);
    EXPECT_EQ(det.FPkVenda, 101);
    EXPECT_DOUBLE_EQ(det.TotalVenda, 44);
    EXPECT_EQ(det.lbTotal->text(), QStringLiteral("44,00"));
    return 0;
  });
  f.cxGridDblClick();
  EXPECT_EQ(modal.shown(), QStringList{"TfrmItensVendaHist"});
}

TEST_F(ListaVendasTest, ImportarPedidosRunsOneOnlineMenuPass) {
  kvtest::ServidorHttpLocal servidor;
  // The server answers with an empty order list, so the pass itself brings in no sale.
  servidor.rota("GET", "/api/partner/v1/orders", 200, "[]");
  // The base address ends in a slash and the import adds the resource name to it, which gives the
  // route above. It has to be in the settings before the button is clicked.
  ini::IniFile(ArquivoConfig())
      .WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("URL_API"), servidor.endereco() + "/api/partner/v1/");
  // The import needs the company's online menu switched on and a token; both are put back at the
  // end of the test.
  conn().exec(QStringLiteral("update empresas set comandaweb_ativo = true, comandaweb_token = 'chave-1' where emp_001 = 1"));
  TfrmRelatorioHistoricoVendasCliente f;
  f.FormShow();
  // Inserted after the list was filled, so 111 can appear only if the click filters again.
  conn().exec(QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, ven_009) "
                             "values (111, 1, 'D', 1, '2026-12-19 14:00', 8)"));
  f.btImportarPedidosClick();
  // One click makes exactly one request for orders and leaves no repeated polling behind it.
  EXPECT_EQ(servidor.pedidos("GET", "/api/partner/v1/orders").size(), 1u);
  EXPECT_EQ(vendas(f), QStringLiteral("111 104 103 102 101"));  // listed again afterwards
  conn().exec(QStringLiteral("update empresas set comandaweb_ativo = false, comandaweb_token = null where emp_001 = 1"));
}

}  // namespace
