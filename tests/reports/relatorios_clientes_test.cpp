// The customer account movements and the birthdays: their queries by a table
// of filters (customer 0 and every group, only manual movements, the period's
// edges; birthdays by day whatever the year, the last purchase), their
// "no data" messages, and the A4 models' groups and footers read back from
// the PDF.
#include <gtest/gtest.h>

#include "DadosClientesAuditoria.h"
#include "PdfTexto.h"
#include "ScriptedDialogs.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioClientes.h"
#include "reports/forms/TfrmVisualizaRelatorio.h"

namespace {

// Adds nothing to the shared fixture. The tests open a form's query, compare its rows, then build
// the report model from them and read the PDF text back.
class RelatoriosClientesTest : public FixtureClientesAuditoria {};

TEST_F(RelatoriosClientesTest, AccountMovementsByCustomerAndPeriod) {
  // The form opens on the first of the month up to today, with code 0 standing for all customers.
  TfrmRelatorioMovimentoContaCliente f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de movimento de conta cliente"));
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 19));
  EXPECT_EQ(f.lkCliente->edCodigo->text(), QStringLiteral("0"));
  struct Caso {
    const char* cliente;
    QDate inicio;
    QDate fim;
    const char* esperado;  // customer/kind/amount
  } casos[] = {
      // The sale's own movement and the one at midnight of the next day are out.
      {"0", {2026, 12, 1}, {2026, 12, 19}, "1/Crédito/100 1/Crédito/30 1/Débito/25 2/Débito/40"},
      {"", {2026, 12, 1}, {2026, 12, 19}, "1/Crédito/100 1/Crédito/30 1/Débito/25 2/Débito/40"},
      {"2", {2026, 11, 1}, {2026, 12, 19}, "2/Crédito/15 2/Débito/40"},
      {"1", {2026, 12, 1}, {2026, 12, 5}, "1/Crédito/100 1/Débito/25"},
      {"1", {2026, 12, 20}, {2026, 12, 20}, "1/Crédito/9"},
      {"3", {2026, 12, 1}, {2026, 12, 19}, ""},
  };
  // An empty code behaves like 0. The credit of 9 at midnight shows only when the period includes
  // the 20th, not in those ending on the 19th.
  for (const Caso& c : casos) {
    f.lkCliente->edCodigo->setText(QString::fromUtf8(c.cliente));
    f.dtInicio->setDate(c.inicio);
    f.dtFim->setDate(c.fim);
    // The return value tells whether there are rows; an empty expected text starts with the
    // terminating zero, so it expects false.
    EXPECT_EQ(f.AbrirMovimentos(), *c.esperado != 0) << c.cliente;
    EXPECT_EQ(linhas(*f.qrMovimento, {"id_cliente", "credito_debito", "valor"}), QString::fromUtf8(c.esperado))
        << c.cliente << " " << c.inicio.toString().toStdString();
  }
  {
    // This relies on the last case above having left customer 3 selected. The expected message
    // must be registered before the click that raises it.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Sem dados para exibir!"));
    f.btImprimirClick();  // customer 3 has no manual movement
  }
}

TEST_F(RelatoriosClientesTest, TheAccountModelGroupsPerCustomerAndPerCreditOrDebit) {
  TfrmRelatorioMovimentoContaCliente f;
  // The model is built from the open query, so there is no point in going on if it has no rows.
  ASSERT_TRUE(f.AbrirMovimentos());
  const rel::Relatorio r = f.RelatorioMovimento();
  EXPECT_EQ(r.titulo, QStringLiteral("RELATÓRIO DE MOVIMENTO CONTA DO CLIENTE"));
  QStringList clientes;
  QVector<const rel::BlocoTabela*> tabelas;
  // The casts give null for blocks of another kind, which sorts customer headers from movement
  // tables. The table pointers still belong to r and are valid only while it lives.
  for (const auto& b : r.blocos()) {
    if (auto* c = dynamic_cast<const rel::BlocoCampos*>(b.get()))
      clientes << c->titulo + QStringLiteral(" ") + c->valor(QStringLiteral("SALDO ATUAL")) + QStringLiteral(" ") +
                      c->valor(QStringLiteral("LIMITE CRÉDITO"));
    if (auto* t = dynamic_cast<const rel::BlocoTabela*>(b.get())) tabelas << t;
  }
  // The balance is the customer's current one, not the sum of the period: Maria's listed movements
  // give 100 + 30 - 25 = 105, yet 50,00 is shown.
  EXPECT_EQ(clientes, (QStringList{"CLIENTE: MARIA SILVA 50,00 200,00", "CLIENTE: JOSE SOUZA -30,00 100,00"}));
  ASSERT_EQ(tabelas.size(), 2);
  EXPECT_EQ(tabelas[0]->quantidadeLinhas(), 3);
  EXPECT_EQ(tabelas[0]->textos()[0], (QStringList{"02/12/2026 10:00", "Crédito", "100,00", "DEPOSITO", "CAIXA ANA"}));

  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  // The footers sum per kind within a customer: 130,00 is Maria's 100 + 30, 25,00 her debit and
  // 40,00 Jose's.
  for (const char* s : {"RELATÓRIO DE MOVIMENTO CONTA DO CLIENTE", "BAR DO ZE", "CLIENTE: MARIA SILVA", "SALDO ATUAL",
                        "LIMITE CRÉDITO", "TOTAL Crédito", "130,00", "TOTAL Débito", "25,00", "40,00", "DATA", "TIPO",
                        "VALOR", "OBSERVAÇÃO", "USUÁRIO", "Página 1 de 1"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();
  // Credits and debits are never added together.
  EXPECT_FALSE(pdf.contains(QStringLiteral("155,00")));
  // The search is case-sensitive, so the "TOTAL Crédito" footers do not match. The 155,00 ruled
  // out above would be 130,00 + 25,00.
  EXPECT_FALSE(pdf.contains(QStringLiteral("Total ")));

  QStringList mostrados;
  // The handler has to exist before the click, since the preview is modal. One recorded title
  // means that the preview opened exactly once.
  auto previa = kvtest::ModalScript::of<TfrmVisualizaRelatorio>([&](TfrmVisualizaRelatorio& v) {
    mostrados << v.windowTitle();
    return 0;
  });
  f.btImprimirClick();
  EXPECT_EQ(mostrados.size(), 1);
}

TEST_F(RelatoriosClientesTest, BirthdaysOfTheMonthByDayWithTheLastPurchase) {
  auto dlg = CriarFormulario(QStringLiteral("TfrmRelatorioAniversariantes"), nullptr);
  auto& f = dynamic_cast<TfrmRelatorioAniversariantes&>(*dlg);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório de Aniversariantes"));
  EXPECT_EQ(f.cbMes->currentText(), QStringLiteral("Dezembro"));
  struct Caso {
    int mes;
    const char* esperado;  // code/name/last purchase
  } casos[] = {
      // Born on the 1st first, whatever the year; ANA never bought; company 2 is out.
      {11, "3/ANA LIMA/ 2/JOSE SOUZA/19/12/2026 15:00 1/MARIA SILVA/20/12/2026 00:00"},
      {10, "4/PEDRO NOVEMBRO/"},
      {0, ""},
  };
  // Months are combo indexes counted from 0, so 11 is December and 0 is January.
  for (const Caso& c : casos) {
    f.cbMes->setCurrentIndex(c.mes);
    EXPECT_EQ(f.AbrirAniversariantes(), *c.esperado != 0);
    QStringList r;
    db::Query& q = *f.qrAniversariantes;
    // A customer without purchases has no date to format, so the text ends right after the slash,
    // as in "3/ANA LIMA/".
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName("codigo").AsString() + "/" + q.FieldByName("nome").AsString() + "/" +
               q.FieldByName("data_ultima_venda").AsDateTime().toString("dd/MM/yyyy hh:mm");
    EXPECT_EQ(r.join(' '), QString::fromUtf8(c.esperado)) << c.mes;
  }
  {
    // January is still selected from the last case, which is what makes the list empty here.
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum registro encontrado!"));
    f.btImprimirClick();  // January: nobody
  }
  // Go back to December and reopen the query, because the model takes its rows from it.
  f.cbMes->setCurrentIndex(11);
  ASSERT_TRUE(f.AbrirAniversariantes());
  const rel::Relatorio r = f.RelatorioAniversariantes();
  const auto* t = r.primeiro<rel::BlocoTabela>();
  ASSERT_NE(t, nullptr);
  // Maria, born on the 15th, is third in day order. The model prints the last purchase without the
  // time that the query carries.
  EXPECT_EQ(t->textos()[2], (QStringList{"1", "MARIA SILVA", "1111", "9999-1", "maria@x.com", "20/12/2026", "15/12/1980"}));
  // Column 5 is the last purchase, blank for Ana in the first row.
  EXPECT_EQ(t->textos()[0][5], QString());
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  for (const char* s : {"RELATÓRIO DE ANIVERSARIANTES", "Cód.", "Telefone 1", "Celular", "Email",
                        "Dt. Nasc.", "ANA LIMA", "Página 1 de 1"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(s))) << s << "\n" << pdf.toStdString();
}

}  // namespace
