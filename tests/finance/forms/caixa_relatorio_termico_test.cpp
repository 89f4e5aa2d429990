// The status form's thermal closing reports over a session that holds every
// kind of movement: what they read of the session (its row, the stored
// totals, the supplies and withdrawals, the sale figures), the detailed one
// printed at once on the cashier printer in the layout of its columns, the
// summary shown first and printed by the preview's "Confirmar".
#include <gtest/gtest.h>

#include <QDateEdit>

#include "../caixa_apoio.h"
#include "finance/ConsultasCaixa.h"
#include "finance/TextosCaixa.h"
#include "finance/forms/TfrmCaixaStatus.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"

namespace {

class CaixaRelatorioTermico : public caixatest::CaixaTest {
 protected:
  void SetUp() override {
    CaixaTest::SetUp();
    sessaoCompleta();
    // Change handed out: the closed sale's counts, the cancelled one's and company 2's do not.
    conn().execScript(QStringLiteral(
        "delete from trocogarcom;"
        "insert into trocogarcom (id_caixa, id_empresa, id_usuario, id_venda, valor) values "
        "  (7, 1, 11, 101, 3.5), (7, 1, 11, 110, 5), (7, 2, 11, 101, 9);"));
    GravarTotaisFechamento(conn(), 1, 7);
  }
  std::unique_ptr<TfrmCaixaStatus> criar(const QVariantList& args = {}) {
    auto f = CriarFormulario(QStringLiteral("TfrmCaixaStatus"), nullptr, args);
    return std::unique_ptr<TfrmCaixaStatus>(dynamic_cast<TfrmCaixaStatus*>(f.release()));
  }
  void colunas(int n) { ini::IniFile(ArquivoImpressoras()).WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("COLUNAS"), n); }
  static QString movimentos(const QVector<MovimentoListaCaixa>& l) {
    QStringList r;
    for (const MovimentoListaCaixa& m : l)
      r << m.data.toString(QStringLiteral("hh:mm")) + QLatin1Char('|') + m.observacao + QLatin1Char('|') + QString::number(m.valor);
    return r.join(QLatin1Char('\n'));
  }
  ScriptedDialogs dialogos;
};

TEST_F(CaixaRelatorioTermico, TheDetailedReportReadsTheSessionAndPrintsAtOnce) {
  auto f = criar();
  ASSERT_EQ(f->IdCaixaAtual(), 7);
  const DadosRelatorioCaixa d = f->DadosRelatorio();
  // The session row of the list (its cash, credit and debit hold the receivable payments).
  EXPECT_EQ(d.sessao.idCaixa, 7);
  EXPECT_EQ(d.sessao.nomeUsuario, QStringLiteral("ANA"));
  EXPECT_EQ(d.sessao.dataAbertura, QDate(2026, 12, 18));
  EXPECT_EQ(d.sessao.horaAbertura, QTime(8, 0));
  EXPECT_FALSE(d.sessao.dataFechamento.isValid());
  EXPECT_EQ(d.sessao.valorInicial, 100.0);
  EXPECT_EQ(d.sessao.pagamentoDinheiro, 135.0);
  EXPECT_EQ(d.sessao.totalSuprimento, 50.0);
  EXPECT_EQ(d.sessao.totalOutrosCreditos, 102.0);
  EXPECT_EQ(d.sessao.acrescimoVenda, 14.0);
  EXPECT_EQ(d.sessao.saldo, 552.0);
  EXPECT_EQ(d.sessao.qtdeMesa, 3);
  EXPECT_EQ(d.sessao.observacao, QStringLiteral("Troco conferido"));
  // The stored closing totals.
  EXPECT_EQ(d.armazenados.totalMesa, 108.0);
  EXPECT_EQ(d.armazenados.QuantidadeVendas(), 8);
  EXPECT_EQ(d.armazenados.totalIfood, 45.0);
  EXPECT_EQ(d.armazenados.fiado, 15.0);
  EXPECT_EQ(d.armazenados.transferencias, 55.0);
  // Supplies and other credits without the opening amount or receivable payments; withdrawals and other debits.
  EXPECT_EQ(movimentos(d.entradas), QStringLiteral("09:00|Troco extra|50\n15:10|Devolucao de troco|20"));
  EXPECT_EQ(movimentos(d.retiradas), QStringLiteral("15:00|Deposito banco|30\n15:20|Compra de gelo|10"));
  // The nine sales made in the session (the cancelled, the open and the previous
  // session's out), each worth its items and additions less its discount:
  // 101 100 + 10 - 5, 103 24 + 6, 104 45 (the others hold no items); courtesy 8,
  // discounts of the sales not cancelled, products sold, change of closed sales.
  EXPECT_EQ(d.vendas.totalVendas, 180.0);
  EXPECT_EQ(d.vendas.quantidadeVendas, 9);
  EXPECT_EQ(d.vendas.cortesia, 8.0);
  EXPECT_EQ(d.vendas.desconto, 7.0);
  EXPECT_EQ(d.vendas.produtos, 169.0);
  EXPECT_EQ(d.vendas.trocoEntregue, 3.5);
  EXPECT_FALSE(d.totaisModulo);
  GravarConfiguracaoBoolean(QStringLiteral("CAIXA_TOTAISMODULO"), true);
  GravarConfiguracaoBoolean(QStringLiteral("CAIXA_QTDEMODULO"), true);
  const DadosRelatorioCaixa comModulos = f->DadosRelatorio();
  EXPECT_TRUE(comModulos.totaisModulo);
  EXPECT_TRUE(comModulos.qtdeModulo);

  // Printed at once in the layout of the printer's columns; (180 - 8) / 9 sales
  // is 19.11.
  struct Caso {
    int colunas;
    const char* linha;  // a line only that layout prints
  } casos[] = {{48, "Ticket Medio:                     R$ 19,11"},
               {56, "Ticket Medio:                     R$ 19,11"},
               {32, "Produtos: R$ 169,00"},
               {42, "Deixado Conta: R$ 3,50"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colunas);
    colunas(c.colunas);
    captura->jobs.clear();
    f->ImprimeRelatorioDetalhadoCaixa(0);
    EXPECT_EQ(f->numero_colunas_impressora, c.colunas);
    const QString texto = MontarRelatorioDetalhadoCaixa(c.colunas, f->DadosRelatorio());
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.linha) + QStringLiteral("\r\n"))) << texto.toStdString();
    ASSERT_EQ(captura->jobs.size(), 1);
    EXPECT_EQ(captura->jobs[0], impressora.TraduzirTexto(texto));
    EXPECT_FALSE(impressora.Ativo());
  }

  // The hidden form of the closing has no list: it loads the session it is given.
  auto oculto = criar({false, false});
  captura->jobs.clear();
  oculto->ImprimeRelatorioDetalhadoCaixa(7);
  EXPECT_EQ(oculto->IdCaixaAtual(), 7);
  EXPECT_EQ(captura->jobs.size(), 1);
  // A session that does not exist prints nothing.
  auto outro = criar({false, false});
  captura->jobs.clear();
  outro->ImprimeRelatorioDetalhadoCaixa(99);
  EXPECT_TRUE(captura->jobs.isEmpty());
}

TEST_F(CaixaRelatorioTermico, TheSummaryIsShownFirstAndPrintedByItsConfirmation) {
  colunas(40);
  auto f = criar();
  QString mostrado;
  auto modal = kvtest::ModalScript::of<TfrmVisualizaRelatorioTexto>([&](TfrmVisualizaRelatorioTexto& v) {
    EXPECT_EQ(v.impressora(), QStringLiteral("CAIXA"));
    mostrado = v.textoImpressao();
    EXPECT_TRUE(captura->jobs.isEmpty());  // nothing printed before the confirmation
    v.btConfirmaClick();
    return 1;
  });
  f->ImprimeRelatorioResumidoCaixa();
  EXPECT_EQ(mostrado, MontarRelatorioResumidoCaixa(40, LerSessaoCaixaRelatorio(*f->qrCaixa)));
  EXPECT_TRUE(mostrado.contains(QStringLiteral("SALDO ATUAL                    R$ 552,00\r\n"))) << mostrado.toStdString();
  ASSERT_EQ(captura->jobs.size(), 1);
  EXPECT_EQ(captura->jobs[0], impressora.TraduzirTexto(mostrado));

  // Cancelled in the preview: nothing printed. An empty list: nothing shown.
  captura->jobs.clear();
  modal->setHandler([](QDialog& v) {
    dynamic_cast<TfrmVisualizaRelatorioTexto&>(v).btCancelarClick();
    return 0;
  });
  f->ImprimeRelatorioResumidoCaixa();
  EXPECT_TRUE(captura->jobs.isEmpty());
  f->dtInicial->setDate(QDate(2026, 12, 20));
  f->dtFinal->setDate(QDate(2026, 12, 20));
  const int vistos = modal->shown().size();
  f->ImprimeRelatorioResumidoCaixa();
  EXPECT_EQ(modal->shown().size(), vistos);
  auto oculto = criar({false, false});
  oculto->ImprimeRelatorioResumidoCaixa();
  EXPECT_EQ(modal->shown().size(), vistos);
}

}  // namespace
