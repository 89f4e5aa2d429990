// The cash session report against the closing's own routine, over a session
// holding every kind of sale: an open session's stored totals are what the
// closing would store (the receipts on account it keeps included), a closed
// session's are never written (a reprint and the A4 summary leave the whole
// CAIXA row as it was), and the sales figure, count and ticket of the closing
// reports are what an independent query of the session's sales gives; the
// sale list, the daily sales and the closing give one total for the day.
#include <gtest/gtest.h>

#include <QDialog>
#include <QRegularExpression>

#include "../caixa_apoio.h"
#include "finance/ConsultasCaixa.h"
#include "finance/RelatorioFechamentoCaixa.h"
#include "finance/TextosCaixa.h"
#include "platform/text/Format.h"
#include "PdfTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "reports/ConsultasRelatorioCaixa.h"
#include "reports/Saida.h"
#include "reports/forms/TfrmRelatorioCaixa.h"
#include "reports/forms/TfrmRelatorioHistoricoVendasCliente.h"
#include "reports/forms/TfrmRelatorioVendasDiaria.h"

namespace {

// The session's sales, each with its items, its additions and iFood's fee less
// its discount, written here without the program's expression.
const char* kVendasDaSessao = R"SQL(
  select count(*),
         coalesce(sum(coalesce((select sum(coalesce(i.ite_005, 0)) from vendaitem i
                                 where i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001 and i.sit_001 = 4), 0)
                      + coalesce(v.ven_008, 0) + coalesce(v.taxa_adicional_ifood, 0)
                      - coalesce(nullif(v.desconto_total, 0), v.ven_007, 0)), 0)
    from venda v
   where v.emp_001 = 1 and v.id_caixa_abertura = 7
     and (v.sit_001 in (1, 4) or (v.sit_001 = 19 and v.finalizou_encomenda))
)SQL";

class RelatorioCaixaTotais : public caixatest::CaixaTest {
 protected:
  void SetUp() override {
    CaixaTest::SetUp();
    sessaoCompleta();
    DefinirAtualizadorTotaisCaixa(AtualizarTotaisCaixaAberto);
  }
  void TearDown() override {
    DefinirAtualizadorTotaisCaixa({});
    CaixaTest::TearDown();
  }
  // Every stored column of the session's row.
  QString linhaCaixa() {
    return valor(QStringLiteral("select row_to_json(c)::text from caixa c where id_caixa = 7 and id_empresa = 1")).toString();
  }
  ScriptedDialogs dialogos;
};

TEST_F(RelatorioCaixaTotais, AnOpenSessionGetsWhatTheClosingWouldStoreReceiptsOnAccountKept) {
  // What the closing would write now, seen inside a transaction rolled back.
  const QString antes = linhaCaixa();
  const QString outraEmpresa =
      valor(QStringLiteral("select row_to_json(c)::text from caixa c where id_caixa = 7 and id_empresa = 2")).toString();
  QString esperada;
  {
    db::TransactionScope tx(conn());
    GravarTotaisFechamento(conn(), 1, 7);
    esperada = linhaCaixa();
  }
  ASSERT_EQ(linhaCaixa(), antes);
  ASSERT_NE(esperada, antes);
  TfrmRelatorioCaixa f;
  f.FormShow();
  EXPECT_EQ(linhaCaixa(), esperada);
  // The receipts on account counted by each payment stay (they were set to 0).
  EXPECT_EQ(valor(QStringLiteral("select total_recebimento_fiado from caixa where id_caixa = 7 and id_empresa = 1")).toDouble(),
            82.0);
  EXPECT_EQ(valor(QStringLiteral("select qtde_recebimento_fiado from caixa where id_caixa = 7 and id_empresa = 1")).toInt(), 5);
  // Company 2's session of the same number is not the report's.
  EXPECT_EQ(valor(QStringLiteral("select row_to_json(c)::text from caixa c where id_caixa = 7 and id_empresa = 2")).toString(),
            outraEmpresa);
}

TEST_F(RelatorioCaixaTotais, AReprintOfAClosedSessionLeavesEveryStoredColumnUnchanged) {
  GravarTotaisFechamento(conn(), 1, 7);
  // Closed, with a stored figure the movements would not give any more.
  conn().execScript(QStringLiteral(
      "update caixa set id_situacao = 1, data_fechamento = '2026-12-18 18:00', hora_fechamento = '18:00', "
      "  id_usuario_fechamento = 11, total_dinheiro = 123.45, total_recebimento_fiado = 30 "
      " where id_caixa = 7 and id_empresa = 1"));
  const QString antes = linhaCaixa();
  TfrmRelatorioCaixa f;
  f.FormShow();
  ASSERT_EQ(f.qrCaixa->FieldByName(QStringLiteral("id_caixa")).AsInteger(), 7);
  captura->jobs.clear();
  f.btImprimirClick();
  ASSERT_EQ(captura->jobs.size(), 1);
  // The reprint shows what the closing stored.
  EXPECT_TRUE(QString::fromLatin1(captura->jobs[0]).contains(QStringLiteral("123,45")));
  {
    kvtest::ModalScript modal([](QDialog&) { return 0; });
    f.btA4Click();
    EXPECT_EQ(modal.shown().size(), 1);
  }
  f.FormShow();
  EXPECT_EQ(linhaCaixa(), antes);
  // Nor does the routine itself write a closed session.
  EXPECT_FALSE(AtualizarTotaisCaixaAberto(conn(), 1, 7));
  EXPECT_EQ(linhaCaixa(), antes);
}

TEST_F(RelatorioCaixaTotais, TheClosingReportsCountTheSessionsSalesWithEachFeeOnce) {
  GravarTotaisFechamento(conn(), 1, 7);
  // An iFood fee, and a scheduled order finished in the session.
  conn().execScript(QStringLiteral(
      "update venda set taxa_adicional_ifood = 2.5 where ven_001 = 104 and emp_001 = 1;"
      "insert into venda (ven_001, emp_001, ven_024, canal, sit_001, id_caixa_abertura, ven_009, ven_008, "
      "                   finalizou_encomenda, ven_004) values (113, 1, 'D', 0, 19, 7, 17, 5, true, '2026-12-18 17:00');"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001) values "
      "  (113, 1, 1, 2, 1, 12, 12, 4);"));
  const QString antes = linhaCaixa();
  const FigurasCaixa figuras = LerFigurasCaixa(conn(), 1, 7);
  EXPECT_EQ(linhaCaixa(), antes);  // an open session is read, not written
  EXPECT_TRUE(figuras.aberto);
  auto q = conn().exec(QString::fromUtf8(kVendasDaSessao));
  const int quantidade = q->value(0, 0).toInt();
  const double total = q->value(0, 1).toDouble();
  EXPECT_EQ(figuras.vendas.quantidadeVendas, quantidade);
  EXPECT_NEAR(figuras.vendas.totalVendas, total, 0.001);
  // 101: 100 + 10 - 5; 103: 24 + 6; 104: 45 + 2.5; 113: 12 + 5; the sales
  // without items are worth their additions only.
  EXPECT_NEAR(total, 199.5, 0.001);
  EXPECT_EQ(quantidade, 10);

  const double liquido = total - figuras.vendas.cortesia;
  const QString ticket = txt::Format(QStringLiteral("%.2f"), {txt::ArredondarMoeda(liquido / quantidade)});
  DadosRelatorioCaixa d;
  d.sessao = figuras.sessao;
  d.armazenados = figuras.totais;
  d.vendas = figuras.vendas;
  const QString texto = MontarRelatorioDetalhadoCaixa(48, d);
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Vendas: +R\\$ %1\\r\\n")
                                                    .arg(QRegularExpression::escape(
                                                        txt::Format(QStringLiteral("%.2f"), {liquido}))))))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Quantidade de Vendas: +%1\\r\\n").arg(quantidade))));
  EXPECT_TRUE(texto.contains(QRegularExpression(
      QStringLiteral("Ticket Medio: +R\\$ %1\\r\\n").arg(QRegularExpression::escape(ticket)))))
      << texto.toStdString();

  // The A4 summary of the same session: its PDF shows the same count and ticket.
  const QString pdf = kvtest::TextoPdfSimples(rel::PdfDoRelatorio(
      MontarRelatorioFechamentoCaixa(conn(), LerDadosFechamentoCaixa(conn(), figuras.sessao, figuras.totais))));
  EXPECT_TRUE(pdf.contains(QStringLiteral("Atendimentos: %1").arg(quantidade))) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains(QStringLiteral("Ticket Médio: R$ %1").arg(ticket))) << pdf.toStdString();
}

// The session is the whole of the 18th's made sales: the sale list's footer,
// the daily row and the closing's sales figure are one total, the one the
// independent query gives, with one ticket.
TEST_F(RelatorioCaixaTotais, OneDayGivesOneTotalInTheListTheDailySalesAndTheClosing) {
  auto q = conn().exec(QString::fromUtf8(kVendasDaSessao));
  const int quantidade = q->value(0, 0).toInt();
  const double total = q->value(0, 1).toDouble();
  const QString textoTotal = txt::Format(QStringLiteral("%.2f"), {total});

  TfrmRelatorioHistoricoVendasCliente lista;
  lista.dtInicio->setDate(QDate(2026, 12, 18));
  lista.dtFim->setDate(QDate(2026, 12, 18));
  lista.chkNotasEmitidas->setChecked(true);
  lista.btFiltrarClick();
  EXPECT_EQ(lista.lbVendas->text(), QStringLiteral("Vendas: %1").arg(quantidade));
  EXPECT_EQ(lista.lbTotal->text(), QStringLiteral("Total: R$ ") + textoTotal);

  TfrmRelatorioVendasDiaria diaria;
  diaria.dtInicial->setDate(QDate(2026, 12, 18));
  diaria.dtFinal->setDate(QDate(2026, 12, 18));
  diaria.btFiltrarClick();
  db::MemTable& dia = *diaria.cdsDados;
  dia.First();
  ASSERT_FALSE(dia.Eof());
  EXPECT_NEAR(dia.FieldByName(QStringLiteral("totalvenda")).AsFloat(), total, 0.001);
  EXPECT_EQ(dia.FieldByName(QStringLiteral("qtdevendas")).AsInteger(), quantidade);

  const FigurasCaixa figuras = LerFigurasCaixa(conn(), 1, 7);
  EXPECT_NEAR(figuras.vendas.totalVendas, total, 0.001);
  EXPECT_EQ(figuras.vendas.quantidadeVendas, quantidade);
  EXPECT_NEAR(dia.FieldByName(QStringLiteral("cortesia")).AsFloat(), figuras.vendas.cortesia, 0.001);
  EXPECT_DOUBLE_EQ(dia.FieldByName(QStringLiteral("ticketmedio")).AsFloat(),
                   TicketMedioCaixa(figuras.vendas.totalVendas - figuras.vendas.cortesia, figuras.vendas.quantidadeVendas));
}

}  // namespace
