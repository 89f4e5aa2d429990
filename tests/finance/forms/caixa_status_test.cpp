// The cash status form: the sessions of the date range with the figures and
// the five counts of the current one, every session report (its rows, or the
// empty-report message) through the preview on the CAMIMPCAIXA printer, and
// the session sheet read back from its PDF.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPlainTextEdit>
#include <optional>
#include <QTemporaryDir>

#include "../caixa_apoio.h"
#include "finance/forms/TfrmCaixaStatus.h"
#include "PdfTexto.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "QtApp.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"
#include "ScriptedDialogs.h"

namespace {

// Opens the status form over a seeded session and checks what a cashier would see: the list, the
// labelled figures, the reports in the preview and the PDF sheet. SetUp seeds the data and the
// printer name first, and each test then makes its own form with criar, whose arguments decide
// what is listed. The form's query qrCaixa is the shared state: its current row selects the
// session that the figures and reports describe, so moving it changes them. Previews are
// intercepted by a ModalScript and message boxes by dialogos, and both must be in place before the
// action that opens them.
class CaixaStatus : public caixatest::CaixaTest {
 protected:
  void SetUp() override {
    CaixaTest::SetUp();
    sessaoCompleta();
    // Session 5 opened on 16/12, one day before the default range of 17 to 18/12. It is therefore
    // missing from the ordinary list {6, 7} and appears only when the whole month is listed.
    conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, id_usuario, id_situacao) "
                               "values (5, 1, '2026-12-16 08:00', '08:00', 10, 1)"));
    // Stored before any form exists: the form is expected to hold this name in sCamImpCaixa once
    // created, and to hand it to every preview as its queue.
    GravarConfiguracaoTexto(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("HP_CAIXA"));
  }
  // No arguments opens the form as the menu does, {true, true} lists the month, and {false, false}
  // leaves the query closed. The factory returns a general form pointer, so ownership is released
  // and taken again under the concrete type; a form of another class would come out as null.
  std::unique_ptr<TfrmCaixaStatus> criar(const QVariantList& args = {}) {
    auto f = CriarFormulario(QStringLiteral("TfrmCaixaStatus"), nullptr, args);
    return std::unique_ptr<TfrmCaixaStatus>(dynamic_cast<TfrmCaixaStatus*>(f.release()));
  }
  // Walks the form's own query rather than a copy, so the current row moves while reading. The row
  // number is saved and put back, otherwise the figures checked afterwards would describe another
  // session. An open query with no rows gives an empty vector.
  static std::vector<int> sessoes(TfrmCaixaStatus& f) {
    std::vector<int> r;
    db::Query& q = *f.qrCaixa;
    const int atual = q.RecNo();
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName(QStringLiteral("id_caixa")).AsInteger());
    q.setRecNo(atual);
    return r;
  }
  // A member, so that it is already there when a message comes up while criar is still building
  // the form, as in the access refusal.
  ScriptedDialogs dialogos;
};

TEST_F(CaixaStatus, ListsTheDateRangeWithTheFiguresAndCountsOfTheNewestSession) {
  auto f = criar();  // as the main menu opens it: listed at once, yesterday and today
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Caixa - Status"));
  EXPECT_EQ(f->Label6->text(), QStringLiteral("RESUMO DE CAIXA"));
  EXPECT_EQ(f->dtInicial->date(), QDate(2026, 12, 17));
  EXPECT_EQ(f->dtFinal->date(), QDate(2026, 12, 18));
  EXPECT_EQ(sessoes(*f), (std::vector<int>{6, 7}));
  // The list ascends by number, yet the current row is the last one, so opening the form moves it
  // to the newest session. The walk in sessoes restored that position.
  EXPECT_EQ(f->IdCaixaAtual(), 7);
  EXPECT_EQ(f->sCamImpCaixa, QStringLiteral("HP_CAIXA"));
  // The figures agree with each other. Table sales of 143,00 are the 95,00, 40,00 and 8,00 of the
  // payment method report, and all sales add up to 143 + 100 + 50 + 12 + 35 = 340. The balance is
  // then 100 + 340 + 50 + 102 - 30 - 10 = 552. The closing date is blank because the session is
  // still open.
  struct Figura {
    const char* rotulo;
    const char* texto;
  } figuras[] = {{"ID CAIXA", "7"},
                 {"DATA DE ABERTURA", "18/12/2026"},
                 {"HORA DE ABERTURA", "08:00"},
                 {"DATA DE FECHAMENTO", ""},
                 {"CAIXA INICIAL", "R$ 100,00"},
                 {"VENDAS MESA", "R$ 143,00"},
                 {"VENDAS COMANDA", "R$ 12,00"},
                 {"SUPRIMENTO (+)", "R$ 50,00"},
                 {"RETIRADA (-)", "R$ 30,00"},
                 {"OUTROS CRÉDITOS (+)", "R$ 102,00"},
                 {"OUTROS DÉBITOS (-)", "R$ 10,00"},
                 {"TX. SERVIÇO / ENTREGA", "R$ 14,00"},
                 {"DESCONTOS", "R$ 5,00"},
                 {"DINHEIRO", "R$ 135,00"},
                 {"CARTAO DÉBITO", "R$ 77,00"},
                 {"FIADO / CREDIÁRIO", "R$ 15,00"},
                 {"ESTORNO DE VENDAS (-)", "R$ 70,00"},
                 {"COUVERT", "R$ 2,00"},
                 {"SALDO ATUAL", "R$ 552,00"},
                 {"STATUS", "ATIVO"},
                 {"USUÁRIO", "ANA"},
                 {"TERMINAL", "CAIXA-1"},
                 // the five counts: every sale begun in the session, in any state
                 {"MESA", "3"},
                 {"DELIVERY", "3"},
                 {"BALCAO", "2"},
                 {"COMANDA", "1"},
                 {"PDV", "2"}};
  for (const Figura& g : figuras)
    EXPECT_EQ(f->Figura(QString::fromUtf8(g.rotulo)), QString::fromUtf8(g.texto)) << g.rotulo;
  EXPECT_EQ(f->mmObservacao->toPlainText(), QStringLiteral("Troco conferido"));

  // Another row: its figures and counts.
  f->qrCaixa->First();
  // Only the query was moved; the figures and the counts follow its current row without another
  // call to the form.
  EXPECT_EQ(f->Figura(QStringLiteral("ID CAIXA")), QStringLiteral("6"));
  EXPECT_EQ(f->Figura(QStringLiteral("MESA")), QStringLiteral("1"));
  EXPECT_EQ(f->Figura(QStringLiteral("PDV")), QStringLiteral("0"));
  EXPECT_EQ(f->Figura(QStringLiteral("STATUS")), QStringLiteral("FECHADO"));

  // Another range: the list follows the pickers.
  f->dtInicial->setDate(QDate(2026, 12, 18));
  // Changing a single picker lists again at once, here for 18/12 alone.
  EXPECT_EQ(sessoes(*f), (std::vector<int>{7}));
  // Until the next statement the range runs backwards, from 19/12 to 18/12, and the form has to
  // bear that state because each picker is set separately.
  f->dtInicial->setDate(QDate(2026, 12, 19));
  f->dtFinal->setDate(QDate(2026, 12, 20));
  EXPECT_TRUE(sessoes(*f).empty());
  // With no current row the figures are blank, counts included. That differs from a session
  // without sales of a kind, which shows "0" as session 6 does for PDV.
  EXPECT_EQ(f->Figura(QStringLiteral("ID CAIXA")), QString());
  EXPECT_EQ(f->Figura(QStringLiteral("MESA")), QString());

  // The month of the management report; a form made without listing lists nothing.
  auto mes = criar({true, true});
  // The range covers the full calendar month, including the days after the current one, 18/12.
  EXPECT_EQ(mes->dtInicial->date(), QDate(2026, 12, 1));
  EXPECT_EQ(mes->dtFinal->date(), QDate(2026, 12, 31));
  EXPECT_EQ(sessoes(*mes), (std::vector<int>{5, 6, 7}));
  auto oculto = criar({false, false});
  // The query is closed here, not merely empty. The distinction matters for the button below: with
  // an open query and no rows, the same click shows a message instead of doing nothing.
  EXPECT_FALSE(oculto->qrCaixa->Active());
  oculto->btRetiradasClick();  // nothing listed: nothing happens
  // Loads one session by its number, whatever the date pickers hold.
  oculto->CarregarCaixa(7);
  EXPECT_EQ(sessoes(*oculto), (std::vector<int>{7}));
  // The listed row showed 135,00 for the same session because it also counts 40,00 of receivable
  // payments: 135 - 40 = 95.
  EXPECT_EQ(oculto->Figura(QStringLiteral("DINHEIRO")), QStringLiteral("R$ 95,00"));  // sale payments only

  // The user is changed before the form is made, since the access check runs during creation. The
  // refusal shows its message and then aborts, so criar throws and no form comes back.
  entrar(12, QStringLiteral("CAIO"));
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Acesso negado para o usuário CAIO!"));
  EXPECT_THROW(criar(), ui::AbortException);
}

TEST_F(CaixaStatus, EachReportGivesItsRowsThroughThePreview) {
  auto f = criar();
  // One report: the click that opens it, its title and the exact cells expected, in order. The
  // lambdas hold f by reference, so the form must outlive the table.
  struct Relatorio {
    const char* nome;
    std::function<void()> abrir;
    const char* titulo;
    std::vector<std::vector<const char*>> linhas;
  };
  // Several rows can be checked against the figures. The opening 100,00 is listed among the
  // supplies, though the supply figure counts only the 50,00. Sale 101 gives 100,00 of items plus
  // 8,00 service and 2,00 cover charge, less 5,00 discount, which is 105,00. Leaving the customer
  // names out removes a column, so that variant has eight cells instead of nine.
  const std::vector<Relatorio> relatorios = {
      {"withdrawals", [&] { f->btRetiradasClick(); }, "RELATÓRIO DE RETIRADAS",
       {{"18/12/2026 15:00", "Retirada/Sangria", "Deposito banco", "30,00"},
        {"18/12/2026 15:20", "Outro Débito", "Compra de gelo", "10,00"}}},
      {"withdrawals (side button)", [&] { f->btSangriaClick(); }, "RELATÓRIO DE RETIRADAS",
       {{"18/12/2026 15:00", "Retirada/Sangria", "Deposito banco", "30,00"},
        {"18/12/2026 15:20", "Outro Débito", "Compra de gelo", "10,00"}}},
      {"supplies", [&] { f->btSuprimentosClick(); }, "RELATÓRIO DE SUPRIMENTOS",
       {{"18/12/2026 08:00", "Suprimento", "", "100,00"},
        {"18/12/2026 09:00", "Suprimento", "Troco extra", "50,00"},
        {"18/12/2026 15:10", "Outro Crédito", "Devolucao de troco", "20,00"}}},
      {"sale discounts", [&] { f->ImprimeNomeCliente1Click(); }, "DESCONTO EM VENDAS",
       {{"101", "MESA 3", "100,00", "5,00", "105,00", "4", "1", "", ""}}},
      {"sale discounts without names", [&] { f->NaoImprimeNomeCliente1Click(); }, "DESCONTO EM VENDAS",
       {{"101", "MESA 3", "100,00", "5,00", "105,00", "4", "1", ""}}},
      {"item discounts", [&] { f->btDescontoItensClick(); }, "DESCONTO NOS ITENS",
       {{"101", "1", "PIZZA CALABRESA", "40,00", "1,50"}}},
      {"cancelled products", [&] { f->btCancelamentosClick(); }, "PRODUTOS CANCELADOS",
       {{"P", "101", "MESA 3", "REFRIGERANTE", "1,000", "10,00", "PEDIDO ERRADO", "", "18/12/2026 12:00"},
        {"V", "110", "BALCÃO", "PIZZA CALABRESA", "1,000", "70,00", "", "", "18/12/2026 13:40"}}},
      {"products sold", [&] { f->btProdutosVendidosClick(); }, "PRODUTOS VENDIDOS",
       {{"2", "REFRIGERANTE", "5,000", "65,00"}, {"1", "PIZZA CALABRESA", "3,000", "104,00"}}},
      {"profit", [&] { f->btLucroVendaClick(); }, "LUCRO DOS PRODUTOS VENDIDOS",
       {{"2", "REFRIGERANTE", "5,000", "65,00", "50,00"}, {"1", "PIZZA CALABRESA", "3,000", "104,00", "59,00"}}},
      {"returned products", [&] { f->btProdutosDevolvidosClick(); }, "PRODUTOS DEVOLVIDOS",
       {{"101", "MESA 3", "REFRIGERANTE", "1,000", "10,00", "BETO", "18/12/2026 17:00"}}},
      {"per payment method", [&] { f->btTotalizadorClick(); }, "TOTALIZADOR FORMA DE PAGAMENTO",
       {{"Mesa", "E", "95,00"},
        {"Mesa", "E", "40,00"},
        {"Balcão", "E", "50,00"},
        {"Delivery", "E", "30,00"},
        {"Pdv", "E", "20,00"},
        {"Pdv", "E", "15,00"},
        {"Comanda", "E", "12,00"},
        {"Delivery", "E", "25,00"},
        {"Delivery", "E", "45,00"},
        {"Mesa", "E", "8,00"}}},
      {"fees", [&] { f->btResumoTaxasClick(); }, "ACRÉSCIMOS E TAXAS EM VENDAS",
       {{"Delivery", "1", "30,00", "0,00", "1", "0"}, {"Mesa", "1", "100,00", "8,00", "4", "1"}}},
      {"deliveries and fees", [&] { f->btDetalhamentoEntregasClick(); }, "ACRÉSCIMOS E TAXAS EM VENDAS",
       {{"Balcão", "1", "0,00", "50,00"},
        {"Comanda", "1", "0,00", "12,00"},
        {"Delivery", "3", "6,00", "100,00"},
        {"Mesa", "2", "0,00", "43,00"},
        {"Pdv", "2", "0,00", "35,00"},
        {"Mesa", "1", "8,00", "100,00"}}},
      {"cover charge", [&] { f->btTaxaCouvertClick(); }, "TAXAS DE COUVERT",
       {{"Delivery", "30,00", "0,00", "1", "0"}, {"Mesa", "100,00", "2,00", "4", "1"}}},
      {"delivery detail", [&] { f->Delivery1Click(); }, "DETALHAMENTO DE VENDAS",
       {{"(11) 4444-5555", "RUA DAS FLORES, 12, CENTRO", "PIZZA CALABRESA", "24,00", "1,000", "24,00"}}},
      {"pick-up detail", [&] { f->DeliveryRetirada1Click(); }, "DETALHAMENTO DE VENDAS",
       {{"(11) 4444-5555", "RUA DAS FLORES, 12, CENTRO", "REFRIGERANTE", "15,00", "3,000", "45,00"}}},
      {"fiscal coupons", [&] { f->btCFEClick(); }, "CFE EMITIDOS", {{"106", "Pdv", "20,00", "123456"}}},
      {"sales on account", [&] { f->btVendasFiadoClick(); }, "VENDAS FIADO / CREDIÁRIO",
       {{"107", "Pdv", "PRAZO", "JOAO DA SILVA", "15,00"}, {"", "Outro", "PRAZO", "", "9,00"}}},
  };
  for (const Relatorio& r : relatorios) {
    SCOPED_TRACE(r.nome);
    // Stays empty when the click opens no preview, which the check after the click turns into a
    // failure under the report's name.
    std::optional<rel::Relatorio> visto;
    QString fila;
    // The handler copies the report and the queue name because the preview is gone once the click
    // returns. Returning 0 closes it without printing.
    auto modal = kvtest::ModalScript::of<TfrmVisualizaRelatorio>([&](TfrmVisualizaRelatorio& v) {
      visto = v.relatorio();
      fila = v.fila();
      return 0;
    });
    r.abrir();
    ASSERT_TRUE(visto.has_value());
    EXPECT_EQ(visto->titulo, QString::fromUtf8(r.titulo));
    EXPECT_EQ(fila, QStringLiteral("HP_CAIXA"));
    EXPECT_EQ(visto->cabecalho.value(1), QStringLiteral("Caixa: 7   Abertura: 18/12/2026 08:00   Usuário: ANA"));
    const auto* t = visto->primeiro<rel::BlocoTabela>();
    // An assertion rather than an expectation, since the pointer is used right below.
    ASSERT_NE(t, nullptr);
    // Both tables are flattened to one text, so a difference in row order, row count or any cell
    // fails, and the failure message shows the two tables whole.
    QStringList obtido, esperado;
    for (const QStringList& l : t->textos()) obtido << l.join(QLatin1Char('|'));
    for (const auto& l : r.linhas) {
      QStringList c;
      for (const char* v : l) c << QString::fromUtf8(v);
      esperado << c.join(QLatin1Char('|'));
    }
    EXPECT_EQ(obtido.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
  }
}

TEST_F(CaixaStatus, EmptyReportsAndAnEmptyListSayWhy) {
  // Opened at 17:00 on the same day as session 7, this session is the newest and becomes the
  // current one. It has no sales, no movements and no opening amount, so even the supplies report
  // has nothing to list.
  conn().exec(QStringLiteral("insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, id_usuario, id_situacao) "
                             "values (9, 1, '2026-12-18 17:00', '17:00', 11, 4)"));
  auto f = criar();
  // If session 7 were current instead, the actions below would open filled previews.
  ASSERT_EQ(f->IdCaixaAtual(), 9);
  const std::vector<std::function<void()>> acoes = {
      [&] { f->btRetiradasClick(); },          [&] { f->btSuprimentosClick(); },     [&] { f->ImprimeNomeCliente1Click(); },
      [&] { f->btDescontoItensClick(); },      [&] { f->btCancelamentosClick(); },   [&] { f->btProdutosVendidosClick(); },
      [&] { f->btLucroVendaClick(); },         [&] { f->btProdutosDevolvidosClick(); }, [&] { f->btTotalizadorClick(); },
      [&] { f->btResumoTaxasClick(); },        [&] { f->btDetalhamentoEntregasClick(); }, [&] { f->btTaxaCouvertClick(); },
      [&] { f->Delivery1Click(); },            [&] { f->btCFEClick(); },             [&] { f->btVendasFiadoClick(); }};
  // Has no handler: it is here to record any dialog that opens, and the check at the end expects
  // none from either part of the test.
  kvtest::ModalScript modal;
  for (const auto& a : acoes) {
    dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existem dados para exibir neste relatório!"));
    a();
  }
  // Now the list itself is empty, so the message is about the missing session and not about a
  // report without data.
  f->dtInicial->setDate(QDate(2026, 12, 19));
  f->dtFinal->setDate(QDate(2026, 12, 19));
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existe caixa selecionado para consultar!"));
  f->btRetiradasClick();
  EXPECT_TRUE(modal.shown().isEmpty());
  for (const auto& d : dialogos.shown()) EXPECT_EQ(d.icon, ui::Icon::Information);
}

TEST_F(CaixaStatus, TheSessionSheetReadsBackFromItsPdf) {
  auto f = criar();
  // The directory and the PDF in it are removed when the test ends.
  QTemporaryDir dir;
  const QString arquivo = dir.filePath(QStringLiteral("caixa.pdf"));
  f->ExportarRepCaixaPdf(arquivo);
  // The lambda reads the whole file and closes it on return, so the extraction works on bytes in
  // memory.
  const QString texto = kvtest::TextoPdfSimples([&] {
    QFile a(arquivo);
    a.open(QIODevice::ReadOnly);
    return a.readAll();
  }());
  // Most parts join a label to its value, or two such pairs, so they also prove that these stand
  // together on the sheet. Amounts carry no "R$" here, unlike the figures on screen, and the
  // session line has single spaces where the preview's header has three.
  for (const char* parte : {"RESUMO DE CAIXA", "RESTAURANTE MODELO LTDA", "Caixa: 7 Abertura: 18/12/2026 08:00 Usuário: ANA",
                            "ID CAIXA 7 STATUS ATIVO", "DATA DE ABERTURA 18/12/2026 HORA DE ABERTURA 08:00",
                            "CAIXA INICIAL 100,00", "VENDAS MESA 143,00 VENDAS DELIVERY 100,00",
                            "VENDAS BALCAO 50,00 VENDAS COMANDA 12,00", "TX. SERVIÇO / ENTREGA 14,00",
                            "ESTORNO DE VENDAS (-) 70,00", "DINHEIRO 135,00", "SALDO ATUAL 552,00",
                            "Quantidade de Vendas", "MESA 3 DELIVERY 3 BALCAO 2 COMANDA 1 PDV 2", "Troco conferido"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
}

}  // namespace
