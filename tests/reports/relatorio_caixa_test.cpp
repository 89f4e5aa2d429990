// The cash session report against the real server: the recalculation of the
// stored totals, the sessions recalculated on show, the list's state
// condition and its filters, the totals panel, "Lista", the rights refusals
// and the outputs handed to a stand-in status form.
#include <gtest/gtest.h>

#include <QDialog>

#include "CaixaStatusSubstituto.h"
#include "PdfTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "reports/ConsultasRelatorioCaixa.h"
#include "reports/RegistroFormularios.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioCaixa.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// Session 7 of company 1 (opened 18/12/2026, still open) holds every kind of
// movement; company 2 has a session 7 of its own. Payment methods: 1 cash,
// 2 credit, 3 debit, 10 cheque, 11 on account, 12 other, 13 transfer (11),
// 14 online, 15 courtesy, 4 PIX (17).
const char* kDados = R"SQL(
  insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values
    (10, 1, 'CHEQUE', 2, 4), (11, 1, 'FIADO', 5, 4), (12, 1, 'OUTRAS', 10, 4), (13, 1, 'TRANSF', 11, 4),
    (14, 1, 'ONLINE', 12, 4), (15, 1, 'CORTESIA', 19, 4), (1, 2, 'DINHEIRO', 1, 4);
  insert into usuarios (usu_001, usu_002, sit_001) values (10, 'MARIA', 4);
  insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_usuario, id_situacao, turno,
                     total_dinheiro, total_recebimento_fiado, qtde_recebimento_fiado) values
    (7, 1, '2026-12-18 08:00', 1050, 10, 4, 1, -1, 99, 9),
    (7, 2, '2026-12-18 08:00', 10, 10, 4, 1, -1, 99, 9);
  insert into venda (ven_001, emp_001, ven_024, sit_001, id_caixa_abertura, ven_009, canal, desconto_total, ven_008,
                     valor_couvert_f, valor_couvert_m) values
    (101, 1, 'M', 1, 7, 100, 0, 5, 12, 2, 0),
    (102, 1, 'B', 1, 7, 30, 0, 0, 0, 0, 0),
    (103, 1, 'D', 1, 7, 45, 1, 0, 0, 0, 0),
    (104, 1, 'D', 1, 7, 25, 2, 0, 0, 0, 0),
    (105, 1, 'D', 1, 7, 20, 0, 0, 0, 0, 0),
    (106, 1, 'P', 1, 7, 15, 0, 0, 0, 0, 0),
    (107, 1, 'M', 2, 7, 70, 0, 50, 9, 0, 0),
    (108, 1, 'M', 1, 7, 8, 0, 0, 0, 0, 0),
    (101, 2, 'M', 1, 7, 500, 0, 0, 0, 0, 0);
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, id_venda,
                         id_creceber) values
    (7, 1, 1, 'E', null, 1050, 1, null, null),
    (7, 1, 2, 'E', 'V', 60, 1, 101, null), (7, 1, 3, 'E', 'V', 40, 2, 101, null),
    (7, 1, 4, 'E', 'V', 30, 3, 102, null), (7, 1, 5, 'E', 'V', 45, 14, 103, null),
    (7, 1, 6, 'E', 'V', 25, 13, 104, null), (7, 1, 7, 'E', 'V', 20, 11, 105, null),
    (7, 1, 8, 'E', 'V', 10, 10, 106, null), (7, 1, 9, 'E', 'V', 5, 12, 106, null),
    (7, 1, 10, 'E', 'V', 70, 1, 107, null), (7, 1, 11, 'E', 'V', 8, 15, 108, null),
    (7, 1, 12, 'E', 'C', 25, 1, null, 70),
    (7, 1, 13, 'E', 'S', 100, 1, null, null),
    (7, 1, 14, 'S', 'R', 30, 1, null, null),
    (7, 1, 15, 'S', 'D', 20, 1, null, null),
    (7, 2, 1, 'E', 'V', 500, 1, 101, null);
  insert into suprimento (valor, id_caixa, id_emp, cancelado) values (100, 7, 1, false), (40, 7, 1, true), (5, 7, 2, false);
  insert into sangria (valor, id_caixa, id_emp, cancelado) values (30, 7, 1, false), (999, 7, 1, true);
)SQL";

// The routine that recalculates a session is replaced by one that only notes its calls and writes
// nothing. The seeded totals of session 7 (-1 in cash, 99 in receipts) are wrong on purpose, so a
// panel or list that read them would show it.
class RelatorioCaixaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    // The server's clock is set to the same moment as the program's, so the limits of days don't
    // depend on which of the two the code asks.
    setRelogioServidor([](db::Connection&) { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
    // Registers the report forms so they can be created by name; SubstituirFormulario swaps single
    // entries in some of the tests below.
    DefinirRegistroFormularios(RegistrarFormulariosRelatorios);
    // The closing's routine lives above the reports: here a stand-in records
    // what the report asks it to keep current (tests/finance run the real one).
    DefinirAtualizadorTotaisCaixa([this](db::Connection&, int empresa, int caixa) {
      // Noted as "company/session", since both companies have a session 7 and the number alone
      // would not tell them apart.
      atualizadas << QStringLiteral("%1/%2").arg(empresa).arg(caixa);
      return true;
    });
  }
  void TearDown() override {
    DefinirAtualizadorTotaisCaixa({});
    DefinirRegistroFormularios({});
    setRelogioServidor({});
    app::setClock({});
    DbTest::TearDown();
  }
  QString coluna(int caixa, int empresa, const QString& nome) {
    auto q = AbrirConsulta(conn(), QStringLiteral("select (%1)::text from caixa where id_caixa = :c and id_empresa = :e").arg(nome),
                           {caixa, empresa});
    return q->Fields(0).AsString();
  }
  // One entry for each call, repeats included, in the order they came.
  QStringList atualizadas;
  static QString caixas(TfrmRelatorioCaixa& f) {
    QStringList r;
    db::Query& q = *f.qrCaixa;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("id_caixa").AsString();
    // Back to the first row after the walk: the panel, the user's name and the buttons work on the
    // current row, and the tests use them right after this call.
    q.First();
    return r.join(QLatin1Char(' '));
  }
};

// The limit counts whole days back from 19/12: midnight of 14/12 is in, one second earlier is out.
// Session 7 of kDados is open since 18/12 and so comes along, for company 1 only.
TEST_F(RelatorioCaixaTest, OnShowOnlyOpenSessionsOfTheLastFiveDaysAreKeptCurrent) {
  conn().execScript(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, id_situacao, total_dinheiro) values "
      "  (20, 1, '2026-12-14 00:00', null, 4, -1),"           // five days ago at midnight: kept current
      "  (21, 1, '2026-12-13 23:59:59', null, 4, -1),"        // six days ago: not
      "  (22, 1, '2026-12-17 10:00', '2026-12-17 18:00', 5, -1),"  // closed: not
      "  (23, 1, '2026-12-19 23:30', null, 4, -1),"           // later today: kept current
      "  (20, 2, '2026-12-18 10:00', null, 4, -1);"));        // another company: not
  TfrmRelatorioCaixa f;
  f.FormShow();
  QStringList esperadas{QStringLiteral("1/7"), QStringLiteral("1/20"), QStringLiteral("1/23")};
  QStringList vistas = atualizadas;
  // Both lists are sorted as text ("1/20" before "1/7"), because the order of the calls doesn't
  // matter. A session handed over twice would still fail, as the lists would differ in length.
  vistas.sort();
  esperadas.sort();
  EXPECT_EQ(vistas, esperadas);
}

// A session needs at least one movement that counts: one without a sale is enough (31), while one
// of a cancelled sale is not (30). Session 34 has two movements and must still appear once.
TEST_F(RelatorioCaixaTest, TheListKeepsSessionsWithACountedMovementAndTheBoxesFilter) {
  conn().execScript(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, id_situacao, turno, id_usuario) values "
      "  (30, 1, '2026-12-17 00:00', '2026-12-17 20:00', 5, 2, 10),"  // only a cancelled sale's payment
      "  (31, 1, '2026-12-19 07:00', null, 4, 2, 10),"                 // only movements without a sale
      "  (32, 1, '2026-12-19 08:00', null, 4, 1, 10),"                 // no movement at all
      "  (33, 1, '2026-12-16 23:59', null, 4, 1, 10),"                 // before the period
      "  (34, 1, '2026-12-19 09:00', null, 4, 3, 10);"                 // a finished scheduled order; an open sale
      "insert into venda (ven_001, emp_001, ven_024, sit_001, id_caixa_abertura, ven_009, finalizou_encomenda) values "
      "  (301, 1, 'M', 2, 30, 10, false), (341, 1, 'D', 19, 34, 10, true), (342, 1, 'M', 8, 34, 10, false);"
      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, id_venda) values "
      "  (30, 1, 1, 'E', 'V', 10, 1, 301), (31, 1, 1, 'E', null, 50, 1, null), (33, 1, 1, 'E', null, 5, 1, null),"
      "  (34, 1, 1, 'E', 'V', 10, 1, 341), (34, 1, 2, 'E', 'V', 10, 1, 342);"));
  TfrmRelatorioCaixa f;
  f.FormShow();
  EXPECT_EQ(caixas(f), QStringLiteral("7 31 34"));
  // Reads session 7, the row caixas has just gone back to.
  EXPECT_EQ(f.qrCaixa->FieldByName("nome_usuario").AsString(), QStringLiteral("MARIA"));
  // Empty and "0" both leave a box out of the filter, and two filled boxes must both match:
  // session 31 is of shift 2, so "31" with "3" finds nothing. Shift 2 gives only 31 because 30 is
  // already out for its cancelled sale, and shift 1 gives only 7 because 32 and 33 are out too.
  const struct {
    const char* caixa;
    const char* turno;
    const char* lista;
  } casos[] = {{"7", "", "7"}, {"", "2", "31"}, {"0", "0", "7 31 34"}, {"", "1", "7"}, {"31", "3", ""}};
  for (const auto& c : casos) {
    f.edCaixa->setText(QString::fromLatin1(c.caixa));
    f.edTurno->setText(QString::fromLatin1(c.turno));
    f.FiltrarCaixas();
    EXPECT_EQ(caixas(f), QString::fromLatin1(c.lista)) << c.caixa << "/" << c.turno;
  }
}

// Each figure is the sum of session 7's movements by kind of payment. Left out are the 70 of
// cancelled sale 107 and the 500 of company 2. The 8 of courtesy and the 10 of cheque appear in
// none of the figures checked here.
TEST_F(RelatorioCaixaTest, ThePanelShowsTheSessionsTotalsInBrazilianFormat) {
  TfrmRelatorioCaixa f;
  f.FormShow();
  ASSERT_EQ(caixas(f), QStringLiteral("7"));
  // Cash: opening, sale, receipt and supply entries less the supply.
  EXPECT_EQ(f.lbDinheiro->text(), QStringLiteral("1.135,00"));
  // The sale of 100 was paid in two ways, 60 in cash and 40 on credit, so the figures follow the
  // payments and not the value of the sale.
  EXPECT_EQ(f.lbCredito->text(), QStringLiteral("40,00"));
  EXPECT_EQ(f.lbDebito->text(), QStringLiteral("30,00"));
  EXPECT_EQ(f.lbPrazo->text(), QStringLiteral("20,00"));
  EXPECT_EQ(f.lbOutras->text(), QStringLiteral("5,00"));
  // The panel's transfers are kind 17 only.
  EXPECT_EQ(f.lbTransferencias->text(), QStringLiteral("0,00"));
  EXPECT_EQ(f.lbOnline->text(), QStringLiteral("45,00"));
  EXPECT_EQ(f.lbAbertura->text(), QStringLiteral("Abertura 1.050,00"));
  // The cancelled 40 and company 2's 5 are left out; likewise the cancelled 999 of the next line.
  EXPECT_EQ(f.lbSuprimentos->text(), QStringLiteral("Suprimentos 100,00"));
  EXPECT_EQ(f.lbSangrias->text(), QStringLiteral("Sangrias 30,00"));
  // The value of the movement itself, not the 99 seeded in the session's stored total.
  EXPECT_EQ(f.lbRecebimentoPrazo->text(), QStringLiteral("Recebimento Prazo 25,00"));
  EXPECT_EQ(f.lbDevolucao->text(), QStringLiteral("Devolução 20,00"));
  // 225 received (cheque and kind 11 outside) - 20 returned + 1050 + 100 - 30.
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total 1.325,00"));
  // With no row every figure shows zero.
  f.edCaixa->setText(QStringLiteral("99"));
  // An empty list has to clear the panel, or it would go on showing the figures of session 7.
  f.FiltrarCaixas();
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total 0,00"));
  EXPECT_EQ(f.lbDinheiro->text(), QStringLiteral("0,00"));
}

// Both dates on 18/12 take in the whole day: session 40, opened at 23:59:59, is listed and session
// 41, opened a second later, is not.
TEST_F(RelatorioCaixaTest, TheListReportOfOneDay) {
  conn().execScript(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_situacao) values "
      "  (40, 1, '2026-12-18 23:59:59', 0, 4), (41, 1, '2026-12-19 00:00', 0, 4);"
      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto) values "
      "  (40, 1, 1, 'E', 'S', 3, 1), (41, 1, 1, 'E', 'S', 4, 1);"
      "insert into suprimento (valor, id_caixa, id_emp, cancelado) values (3, 40, 1, false), (4, 41, 1, false);"));
  TfrmRelatorioCaixa f;
  f.FormShow();
  f.dtInicial->setDate(QDate(2026, 12, 18));
  f.dtFinal->setDate(QDate(2026, 12, 18));
  // The report fills its own query from the dates on the form, so no filter click comes before it;
  // the rows are read from that query afterwards.
  const rel::Relatorio r = f.RelatorioLista();
  QStringList linhas;
  db::Query& q = *f.qrCaixaLista;
  for (q.First(); !q.Eof(); q.Next())
    linhas << QStringLiteral("%1 %2 %3 %4").arg(q.FieldByName("id_caixa").AsString(), q.FieldByName("subtotal").AsString(),
                                                q.FieldByName("totaltransferencia").AsString(), q.FieldByName("total").AsString());
  // The list counts kind 11 as transfer; the supply of session 40 is both an
  // entry and a supply.
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("7 225 25 1350"), QStringLiteral("40 0 0 3")}));
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(r));
  QStringList titulos;
  // The table has to stay the first block of the report, as static_cast doesn't check the type
  // when it runs.
  for (const rel::Coluna& c : static_cast<const rel::BlocoTabela&>(*r.blocos().at(0)).colunas) titulos << c.titulo;
  EXPECT_EQ(titulos.join(QLatin1Char('|')),
            QStringLiteral("Id. Mov|Abertura|Fechamento|Usuário|Vlr Aber.|Dinheiro|Crédito|Débito|Prazo|Outras|Online|"
                           "Sub-Total|Suprimento|Transf.|Sangria|Receb.|TOTAL R$"));
  // 1.353,00 is the line of totals, 1.350 of session 7 plus 3 of session 40, so it shows that the
  // sums cover both rows.
  for (const char* t : {"RELATÓRIO DE CAIXA", "Período: 18/12/2026 à 18/12/2026", "TOTAIS R$", "1.350,00", "1.353,00",
                        "MARIA"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();
}

// Each action has its own right and its own message, so both are switched off for user 10 and each
// click is tried with a script of its own.
TEST_F(RelatorioCaixaTest, RightsRefusalsStopDetailAndCorrection) {
  conn().execScript(QStringLiteral("update usuarios set relatorio_pagamentos = false, b_estornar_fechamento = false "
                                   "where usu_001 = 10"));
  Projeto.iUsuario = 10;
  TfrmRelatorioCaixa f;
  f.FormShow();
  // Started before the clicks, so that a form opened in spite of the refusal would be listed in
  // shown() at the end.
  kvtest::ModalScript modal([](QDialog&) { return 0; });
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário sem permissão para acessar este relatório!"));
    f.btDetalheClick();
  }
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário sem permissão estornar fechamento"));
    f.EditarConferencia1Click();
  }
  EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(RelatorioCaixaTest, DetailAndCorrectionOpenTheirFormsForTheCurrentSession) {
  QList<QVariantList> criados;
  auto anterior = SubstituirFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"),
                                       [&](QWidget* owner, const QVariantList& args) -> std::unique_ptr<QDialog> {
                                         criados << args;
                                         return std::make_unique<QDialog>(owner);
                                       });
  TfrmRelatorioCaixa f;
  f.FormShow();
  int idCaixaItem = -1;
  kvtest::ModalScript modal([&](QDialog& d) {
    // Only the detail form carries this property. The empty dialog of the correction has none, so
    // the 7 taken from the first click is not overwritten by the second.
    if (d.property("IdCaixa").isValid()) idCaixaItem = d.property("IdCaixa").toInt();
    return 0;
  });
  f.btDetalheClick();
  f.EditarConferencia1Click();
  EXPECT_EQ(idCaixaItem, 7);
  ASSERT_EQ(criados.size(), 1);
  // The correction passes its mode "R" and the number of the current session, in this order.
  EXPECT_EQ(criados[0], (QVariantList{QStringLiteral("R"), 7}));
  SubstituirFormulario(QStringLiteral("TfrmCaixaAberturaFechamento"), anterior);
}

class SaidasCaixaTest : public RelatorioCaixaTest {
 protected:
  void SetUp() override {
    // The base registers the forms first; the replacement has to come after that, and TearDown
    // undoes the two in reverse.
    RelatorioCaixaTest::SetUp();
    anterior_ = SubstituirFormulario(QStringLiteral("TfrmCaixaStatus"),
                                     [this](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                                       return std::make_unique<kvtest::CaixaStatusSubstituto>(owner, registro);
                                     });
  }
  void TearDown() override {
    SubstituirFormulario(QStringLiteral("TfrmCaixaStatus"), anterior_);
    RelatorioCaixaTest::TearDown();
  }
  // Belongs to the fixture and not to the form, because the calls are read after the form that
  // made them has been freed.
  kvtest::RegistroCaixaStatus registro;
  CriadorFormulario anterior_;
};

TEST_F(SaidasCaixaTest, PrintAndA4ReachTheStatusFormWithTheirQueryAndValues) {
  TfrmRelatorioCaixa f;
  f.FormShow();
  // FormShow has already handed over session 7, so the list is emptied to leave only what the
  // clicks ask for.
  atualizadas.clear();
  f.btA4Click();  // nothing kept current
  EXPECT_TRUE(atualizadas.isEmpty());
  f.btImprimirClick();  // the session handed to the closing's routine first
  EXPECT_EQ(atualizadas, QStringList{QStringLiteral("1/7")});
  // Both outputs follow the same path: create the form, give it the SQL, set the values, produce
  // the output, free it. The printed one also gets two dates, the first and last millisecond of
  // 18/12, the day session 7 was opened, although the clock stands at 19/12.
  EXPECT_EQ(registro.chamadas,
            (QStringList{QStringLiteral("criado"), QStringLiteral("sql:<qrCaixa3>"), QStringLiteral("valores:id_caixa=7;id_empresa=1"),
                         QStringLiteral("fechamento:preview"), QStringLiteral("liberado"), QStringLiteral("criado"),
                         QStringLiteral("sql:<qrCaixa2>"),
                         QStringLiteral("valores:data1=2026-12-18 00:00:00.000;data2=2026-12-18 23:59:59.999;id_caixa=7;id_empresa=1"),
                         QStringLiteral("detalhado:0"), QStringLiteral("liberado")}));
}

TEST_F(SaidasCaixaTest, TheStatusFormIsFreedAfterAFailureAndNothingActsWithoutARow) {
  TfrmRelatorioCaixa f;
  f.FormShow();
  registro.falharSaida = true;
  EXPECT_THROW(f.btImprimirClick(), std::runtime_error);
  EXPECT_EQ(registro.chamadas.last(), QStringLiteral("liberado"));
  registro.chamadas.clear();
  f.edCaixa->setText(QStringLiteral("99"));
  // With no session listed there is no current row, so the three buttons must return before the
  // form is even created: not so much as "criado" may be noted.
  f.FiltrarCaixas();
  f.btImprimirClick();
  f.btA4Click();
  f.btWhatsClick();
  EXPECT_TRUE(registro.chamadas.isEmpty());
}

}  // namespace
