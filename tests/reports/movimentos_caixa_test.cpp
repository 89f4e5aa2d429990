// The cash movement reports against the real server: withdrawals and supplies
// (filters, cancelling with and without the right, the slip, the caption by
// kind), the totals per kind of payment (tiles, total label, the slip and the
// A4 grand total) and the receipts of sales on account (labels per kind, the
// Total column that no filter changes, the end minute).
#include <gtest/gtest.h>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "printing/impressoras_teste.h"
#include "reports/forms/TfrmRelatorioListagemPagamentos.h"
#include "reports/forms/TfrmRelatorioRecebimentosFiado.h"
#include "reports/forms/TfrmRelatorioSangriaSuprimento.h"
#include "reports/RegistroFormularios.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/forms/FormFactory.h"

namespace {

using imptest::Ouro;

const char* kSlipSangria = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
              Relatório de Sangria              |
            19/12/2026 à 19/12/2026             |
</linha_simples>|
Data           Obs                         Valor|
</linha_simples>|
19/12/26 09:00 TROCO                    R$ 12,50|
19/12/26 23:59 PAGAMENTO FORNECED       R$ 30,00|
</linha_simples>|
Total:                                  R$ 42,50|
</linha_simples>|
</corte>|
|)";

const char* kSlipPagamentos = R"(</zera></ae>                 PIZZARIA BELLA                 |
  Impressão: 19/12/2026 10:00 Operador: CAIXA1  |
</linha_simples>|
              LISTA DE PAGAMENTOS               |
</linha_simples>|
DINHEIRO                              R$ 1108,00|
DÉBITO                                  R$ 40,00|
CRÉDITO                                 R$ 50,00|
À PRAZO                                 R$ 30,00|
OUTRAS                                  R$ 20,00|
TRANSFERÊNCIAS                          R$ 28,00|
ONLINE                                  R$ 12,00|
CORTESIA                                R$ 10,00|
</linha_simples>|
|
                               Total R$ 1.288,00|
</corte>|
|)";

// Company 1: sessions 5 (1st of December), 6 (opened at 23:00 on the 19th) and
// 7 (November); company 2 has a session 5 too. Payment methods 21-30 of every
// kind; sale 302 cancelled, 303 a finished scheduled order. Withdrawals 1-6
// and one supply; receipts of receivables (sales on account) 1-3.
const char* kDados = R"SQL(
  update empresas set emp_003 = 'PIZZARIA BELLA' where emp_001 = 1;
  insert into usuarios (usu_001, usu_002, sit_001, permitir_excluir_sangria) values
    (10, 'ANA', 4, true), (11, 'BETO', 4, false);
  insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values
    (21, 1, 'DIN', 1, 4), (22, 1, 'CHEQUE', 2, 4), (23, 1, 'CREDITO', 3, 4), (24, 1, 'DEBITO', 4, 4),
    (25, 1, 'PRAZO', 5, 4), (26, 1, 'OUTRA', 10, 4), (27, 1, 'TED', 11, 4), (28, 1, 'PIX', 17, 4),
    (29, 1, 'ONLINE', 12, 4), (30, 1, 'CORTESIA', 19, 4), (21, 2, 'DIN B', 1, 4);
  insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_situacao) values
    (5, 1, '2026-12-01 08:00', 0, 4), (6, 1, '2026-12-19 23:00', 0, 4), (7, 1, '2026-11-30 08:00', 0, 4),
    (5, 2, '2026-12-10 08:00', 0, 4);
  insert into venda (ven_001, emp_001, sit_001, id_caixa_abertura, ven_009, finalizou_encomenda) values
    (301, 1, 1, 5, 100, false), (302, 1, 2, 5, 999, false), (303, 1, 19, 5, 5, true), (304, 1, 1, 6, 3, false),
    (305, 1, 1, 7, 1000, false), (301, 2, 1, 5, 77, false);
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto, id_venda,
                         id_creceber, data) values
    (5, 1, 1, 'E', 'V', 1000, 21, 301, null, '2026-12-01 09:00'),
    (5, 1, 2, 'E', 'V', 50, 23, 301, null, '2026-12-01 09:00'),
    (5, 1, 3, 'E', 'V', 40, 24, 301, null, '2026-12-01 09:00'),
    (5, 1, 4, 'E', 'V', 30, 25, 301, null, '2026-12-01 09:00'),
    (5, 1, 5, 'E', 'V', 20, 26, 301, null, '2026-12-01 09:00'),
    (5, 1, 6, 'E', 'V', 11, 27, 301, null, '2026-12-01 09:00'),
    (5, 1, 7, 'E', 'V', 17, 28, 301, null, '2026-12-01 09:00'),
    (5, 1, 8, 'E', 'V', 12, 29, 301, null, '2026-12-01 09:00'),
    (5, 1, 9, 'E', 'V', 10, 30, 301, null, '2026-12-01 09:00'),
    (5, 1, 10, 'E', 'C', 40, 21, null, 1, '2026-12-19 10:00'),
    (5, 1, 11, 'E', 'V', 999, 21, 302, null, '2026-12-01 09:00'),
    (5, 1, 12, 'E', 'V', 5, 21, 303, null, '2026-12-01 09:00'),
    (5, 1, 13, 'E', 'V', 8, 22, 301, null, '2026-12-01 09:00'),
    (5, 1, 14, 'E', 'S', 25, 21, null, null, '2026-12-01 08:00'),
    (5, 1, 15, 'E', 'C', 25, 23, null, 2, '2026-12-19 11:00'),
    (5, 1, 16, 'E', 'C', 15, 24, null, 2, '2026-12-19 12:00'),
    (5, 1, 17, 'E', 'C', 9, 22, null, 1, '2026-12-19 23:59:30'),
    (5, 1, 18, 'E', 'V', 100, 21, 301, null, '2026-12-19 10:30'),
    (5, 1, 19, 'E', 'C', 50, 21, null, 1, '2026-12-20 00:00:00'),
    (5, 1, 20, 'S', 'C', 5, 21, null, 1, '2026-12-19 10:40'),
    (6, 1, 1, 'E', 'V', 3, 21, 304, null, '2026-12-19 23:10'),
    (6, 1, 2, 'E', 'C', 12, 28, null, 3, '2026-12-19 13:00'),
    (7, 1, 1, 'E', 'V', 1000, 21, 305, null, '2026-11-30 09:00'),
    (5, 2, 1, 'E', 'V', 77, 21, 301, null, '2026-12-10 09:00');
  insert into clientes (cli_001, emp_001, cli_002) values (100, 1, 'MARIA'), (101, 1, 'JOSE'), (100, 2, 'OUTRA');
  insert into creceber (id_creceber, id_empresa, id_cliente, valor) values (1, 1, 100, 99), (2, 1, 101, 40), (3, 1, 100, 12);
  insert into sangria (id, id_emp, id_caixa, id_usuario, data, valor, motivo, cancelado) values
    (1, 1, 5, 10, '2026-12-19 09:00', 12.5, 'TROCO', false),
    (2, 1, 5, 11, '2026-12-19 23:59:59', 30, 'PAGAMENTO FORNECEDOR DE GELO', false),
    (3, 1, 6, 10, '2026-12-18 10:00', 7.25, 'LANCHE', false),
    (4, 1, 5, 10, '2026-12-19 11:00', 50, 'ERRO', true),
    (5, 2, 5, 10, '2026-12-19 10:00', 99, 'OUTRA EMPRESA', false),
    (6, 1, 6, 11, '2026-12-20 00:00:00', 5, 'AMANHA', false);
  insert into suprimento (id, id_emp, id_caixa, id_usuario, data, valor, motivo, cancelado) values
    (1, 1, 5, 10, '2026-12-19 08:00', 100, 'ABERTURA', false);
)SQL";

class MovimentosCaixaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 5)); });
    conn().execScript(QString::fromUtf8(kDados));
    frmmenu().qrEmpresa().Close();
    Projeto.sUsuario = QStringLiteral("CAIXA1");
    Projeto.iUsuario = 10;
    Projeto.iEmp = 1;
  }
  void TearDown() override {
    app::setClock({});
    DbTest::TearDown();
  }
  static QString ids(db::Query& q) {
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("id").AsString();
    q.First();
    return r.join(QLatin1Char(' '));
  }
  QString cancelado(const char* tabela, int id) {
    return conn()
        .exec(QStringLiteral("select cancelado::text from %1 where id = %2").arg(QLatin1String(tabela)).arg(id))
        ->value(0, 0)
        .toString();
  }
};

// ---- withdrawals and supplies

TEST_F(MovimentosCaixaTest, WithdrawalFiltersGiveTheirRowsAndTotal) {
  TfrmRelatorioSangriaSuprimento f(nullptr, toSangria);
  f.FormShow();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatorio de Sangrias"));
  EXPECT_EQ(f.edCaixa->text(), QStringLiteral("0"));
  EXPECT_EQ(f.cbTipo->currentIndex(), 0);
  struct Caso {
    QDate inicio;
    const char* caixa;
    int usuario;
    const char* valor;
    bool cancelados;
    int tipo;
    const char* linhas;
    const char* total;
  } casos[] = {
      {QDate(2026, 12, 19), "0", -1, "", false, 0, "1 2", "Total R$ 42,50"},  // 23:59:59 of the end day in
      {QDate(2026, 12, 18), "0", -1, "", false, 0, "3 1 2", "Total R$ 49,75"},
      {QDate(2026, 12, 19), "5", -1, "", false, 0, "1 2", "Total R$ 42,50"},
      {QDate(2026, 12, 18), "6", -1, "", false, 0, "3", "Total R$ 7,25"},
      {QDate(2026, 12, 19), "", 11, "", false, 0, "2", "Total R$ 30,00"},
      {QDate(2026, 12, 19), "0", -1, "12,50", false, 0, "1", "Total R$ 12,50"},
      {QDate(2026, 12, 19), "0", -1, "12.5", false, 0, "1", "Total R$ 12,50"},
      {QDate(2026, 12, 19), "0", -1, "12,49", false, 0, "", "Total R$ 0,00"},
      {QDate(2026, 12, 19), "0", -1, "", true, 0, "4", "Total R$ 50,00"},
      {QDate(2026, 12, 19), "0", -1, "", false, 1, "1", "Total R$ 100,00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linhas);
    f.dtInicio->setDate(c.inicio);
    f.edCaixa->setText(QString::fromLatin1(c.caixa));
    f.lkUsuario->setChave(c.usuario);
    f.edValor->setText(QString::fromLatin1(c.valor));
    f.chkCancelados->setChecked(c.cancelados);
    f.cbTipo->setCurrentIndex(c.tipo);
    f.btFiltrarClick();
    EXPECT_EQ(f.FTipoRelatorio, c.tipo == 1 ? toSuprimento : toSangria);
    EXPECT_EQ(ids(*f.qrRelatorio), QString::fromLatin1(c.linhas));
    EXPECT_EQ(f.lbTotal->text(), QString::fromLatin1(c.total));
  }
}

TEST_F(MovimentosCaixaTest, AnAmountThatIsNoNumberStopsWithItsMessage) {
  TfrmRelatorioSangriaSuprimento f;
  f.FormShow();
  f.edValor->setText(QStringLiteral("doze"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor inválido: doze"));
  EXPECT_THROW(f.btFiltrarClick(), ui::AbortException);
  EXPECT_EQ(ids(*f.qrRelatorio), QStringLiteral("1 2"));  // the list as it was
}

TEST_F(MovimentosCaixaTest, TheMenuOpensSuppliesCaptionedAndListedAsSupplies) {
  RegistrarFormulariosRelatorios();
  auto janela = CriarFormulario(QStringLiteral("TfrmRelatorioSangriaSuprimento"), nullptr, {1});
  auto* f = qobject_cast<TfrmRelatorioSangriaSuprimento*>(janela.get());
  ASSERT_NE(f, nullptr);
  f->FormShow();
  EXPECT_EQ(f->FTipoRelatorio, toSuprimento);
  EXPECT_EQ(f->cbTipo->currentText(), QStringLiteral("Suprimento"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatorio de Suprimentos"));
  EXPECT_EQ(ids(*f->qrRelatorio), QStringLiteral("1"));
  // "Filtrar" lists the kind the list shows.
  f->cbTipo->setCurrentIndex(0);
  f->btFiltrarClick();
  EXPECT_EQ(ids(*f->qrRelatorio), QStringLiteral("1 2"));
}

TEST_F(MovimentosCaixaTest, CancellingNeedsTheRightAsksRecordsWhoAndWhenAndTouchesOnlyTheRowOfItsKind) {
  TfrmRelatorioSangriaSuprimento f;
  f.FormShow();
  ASSERT_TRUE(f.qrRelatorio->Locate(QStringLiteral("id"), QVariantList{2}));
  Projeto.iUsuario = 11;  // BETO has no right and nobody identifies himself
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Usuário sem permissão para acessar este relatório!"));
    f.btExcluirClick();
  }
  EXPECT_EQ(cancelado("sangria", 2), QStringLiteral("false"));
  Projeto.iUsuario = 10;
  ASSERT_TRUE(f.qrRelatorio->Locate(QStringLiteral("id"), QVariantList{2}));
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o cancelamento da sangria selecionada?")).answer(ui::No);
    f.btExcluirClick();
  }
  EXPECT_EQ(cancelado("sangria", 2), QStringLiteral("false"));
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma o cancelamento da sangria selecionada?")).answer(ui::Yes);
    f.btExcluirClick();
  }
  EXPECT_EQ(cancelado("sangria", 2), QStringLiteral("true"));
  // Who cancelled it and when are kept with it.
  EXPECT_EQ(conn().exec(QStringLiteral("select id_usuario_cancelamento, data_cancelamento is not null from sangria "
                                       "where id = 2 and id_emp = 1"))
                ->value(0, 0)
                .toInt(),
            10);
  EXPECT_TRUE(conn().exec(QStringLiteral("select data_cancelamento is not null from sangria where id = 2"))->value(0, 0).toBool());
  EXPECT_EQ(cancelado("suprimento", 1), QStringLiteral("false"));  // same id, other table
  EXPECT_EQ(ids(*f.qrRelatorio), QStringLiteral("1"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 12,50"));
  // Listed among the cancelled, cancelling again changes nothing.
  f.chkCancelados->setChecked(true);
  f.btFiltrarClick();
  ASSERT_EQ(ids(*f.qrRelatorio), QStringLiteral("4 2"));
  ASSERT_TRUE(f.qrRelatorio->Locate(QStringLiteral("id"), QVariantList{2}));
  {
    ScriptedDialogs d;
    d.expectQuestion().answer(ui::Yes);
    f.btExcluirClick();
  }
  EXPECT_EQ(ids(*f.qrRelatorio), QStringLiteral("4 2"));
  EXPECT_EQ(conn().exec(QStringLiteral("select count(*) from sangria where cancelado"))->value(0, 0).toInt(), 2);
}

TEST_F(MovimentosCaixaTest, AWithdrawalOfAClosedSessionIsNotCancelled) {
  conn().execScript(QStringLiteral("update caixa set id_situacao = 1, data_fechamento = '2026-12-19 22:00' "
                                   "where id_caixa = 5 and id_empresa = 1"));
  Projeto.iUsuario = 10;
  TfrmRelatorioSangriaSuprimento f;
  f.FormShow();
  ASSERT_TRUE(f.qrRelatorio->Locate(QStringLiteral("id"), QVariantList{1}));
  {
    ScriptedDialogs d;
    d.expectQuestion().answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não é possível cancelar: o caixa deste movimento já foi fechado!"));
    f.btExcluirClick();
  }
  EXPECT_EQ(cancelado("sangria", 1), QStringLiteral("false"));
  EXPECT_TRUE(conn().exec(QStringLiteral("select id_usuario_cancelamento from sangria where id = 1"))->value(0, 0).isNull());
}

TEST_F(MovimentosCaixaTest, TheWithdrawalSlipGoldenAndItsPrint) {
  imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  TfrmRelatorioSangriaSuprimento f;
  f.FormShow();
  const QString slip = f.MontarSlip();
  EXPECT_TRUE(slip == Ouro(kSlipSangria)) << imptest::Diferenca(slip, Ouro(kSlipSangria));
  imptest::Impressoras imp;
  f.btImprimirClick();
  ASSERT_EQ(imp.textos(QStringLiteral("CAIXA")).size(), 1);
  EXPECT_TRUE(imp.textos(QStringLiteral("CAIXA")).value(0).contains(QStringLiteral("PAGAMENTO FORNECED ")));
  EXPECT_FALSE(imp.p.Ativo());
  // An empty list prints nothing.
  f.edCaixa->setText(QStringLiteral("999"));
  f.btFiltrarClick();
  f.btImprimirClick();
  EXPECT_EQ(imp.textos(QStringLiteral("CAIXA")).size(), 1);
  // A kind chosen but not yet listed does not retitle the listed rows.
  f.edCaixa->setText(QStringLiteral("0"));
  f.btFiltrarClick();
  f.cbTipo->setCurrentIndex(1);
  EXPECT_TRUE(f.MontarSlip().contains(QStringLiteral("Relatório de Sangria")));
}

// ---- totals per kind of payment

TEST_F(MovimentosCaixaTest, TotalsPerKindTilesListAndTotalLabel) {
  TfrmRelatorioListagemPagamentos f;
  EXPECT_EQ(f.dtInicio->date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.dtFim->date(), QDate(2026, 12, 19));
  EXPECT_EQ(f.lbDinheiro->text(), QStringLiteral("1.108,00"));  // session 6, opened at 23:00 of the end day, in
  EXPECT_EQ(f.lbCredito->text(), QStringLiteral("50,00"));
  EXPECT_EQ(f.lbDebito->text(), QStringLiteral("40,00"));
  EXPECT_EQ(f.lbPrazo->text(), QStringLiteral("30,00"));
  EXPECT_EQ(f.lbOutras->text(), QStringLiteral("20,00"));
  EXPECT_EQ(f.lbTransferencias->text(), QStringLiteral("28,00"));  // 11 and 17, each once
  EXPECT_EQ(f.lbOnline->text(), QStringLiteral("12,00"));
  EXPECT_EQ(f.lbCortesia->text(), QStringLiteral("10,00"));
  // Courtesy, cheque, receipts on account and supplies are not in the total.
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 1.288,00"));
  QStringList linhas;
  db::MemTable& t = *f.CdsDados;
  for (t.First(); !t.Eof(); t.Next())
    linhas << t.FieldByName("Forma").AsString() + QLatin1Char('=') + t.FieldByName("Total").AsString();
  EXPECT_EQ(linhas.join(QLatin1Char(' ')),
            QStringLiteral("DINHEIRO=1108 DÉBITO=40 CRÉDITO=50 À PRAZO=30 OUTRAS=20 TRANSFERÊNCIAS=28 ONLINE=12 CORTESIA=10"));

  // The session opened before the period, then a period without any.
  f.dtInicio->setDate(QDate(2026, 11, 30));
  f.btFiltrarClick();
  EXPECT_EQ(f.lbDinheiro->text(), QStringLiteral("2.108,00"));
  f.dtInicio->setDate(QDate(2026, 10, 1));
  f.dtFim->setDate(QDate(2026, 10, 31));
  f.btFiltrarClick();
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 0,00"));
  EXPECT_EQ(f.CdsDados->RecordCount(), 8);
}

TEST_F(MovimentosCaixaTest, TotalsPerKindSlipAndA4GrandTotal) {
  imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
  TfrmRelatorioListagemPagamentos f;
  const QString slip = f.MontarSlip();
  EXPECT_TRUE(slip == Ouro(kSlipPagamentos)) << imptest::Diferenca(slip, Ouro(kSlipPagamentos));
  imptest::Impressoras imp;
  f.ImprimirListaPagamentos();
  EXPECT_EQ(imp.textos(QStringLiteral("CAIXA")).size(), 1);

  const rel::Relatorio r = f.MontarRelatorio();
  EXPECT_EQ(r.titulo, QStringLiteral("RELATÓRIO LISTA DE PAGAMENTOS"));
  EXPECT_EQ(r.expandir(r.cabecalho.value(0)), QStringLiteral("DATA INICIAL: 01/12/2026"));
  EXPECT_EQ(r.expandir(r.cabecalho.value(1)), QStringLiteral("DATA FINAL: 19/12/2026"));
  ASSERT_EQ(r.blocos().size(), 1u);
  const auto* tabela = dynamic_cast<const rel::BlocoTabela*>(r.blocos().at(0).get());
  ASSERT_NE(tabela, nullptr);
  EXPECT_EQ(tabela->quantidadeLinhas(), 8);
  EXPECT_DOUBLE_EQ(tabela->soma(1), 1298.0);  // courtesy included on A4
  EXPECT_EQ(tabela->rotuloTotal, QStringLiteral("TOTAL GERAL:"));
}

// ---- receipts of sales on account

TEST_F(MovimentosCaixaTest, ReceiptsOnAccountPerKindAndTheUnfilteredTotalColumn) {
  TfrmRelatorioRecebimentosFiado f;
  auto valores = [&f] {
    QStringList r;
    db::Query& q = *f.qrRelatorio;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName("valor").AsString() + QLatin1Char('/') + q.FieldByName("total").AsString() +
               QLatin1Char('/') + q.FieldByName("cliente").AsString();
    q.First();
    return r.join(QLatin1Char(' '));
  };
  // Opened: today, 00:00 to 23:59 (the entry at 23:59:30 in); the plain sale
  // payment, the outgoing movement and tomorrow's receipt never listed.
  EXPECT_EQ(f.edHoraInicio->text(), QStringLiteral("00:00"));
  EXPECT_EQ(f.edHoraFim->text(), QStringLiteral("23:59"));
  EXPECT_EQ(valores(), QStringLiteral("40/101/MARIA 25/101/JOSE 15/101/JOSE 12/101/MARIA 9/101/MARIA"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 101,00"));
  EXPECT_EQ(f.lbDinheiro->text(), QStringLiteral("Dinheiro R$ 40,00"));
  EXPECT_EQ(f.lbCredito->text(), QStringLiteral("Crédito R$ 25,00"));
  EXPECT_EQ(f.lbDebito->text(), QStringLiteral("Débito R$ 15,00"));
  EXPECT_EQ(f.lbTransferencia->text(), QStringLiteral("Transferência R$ 21,00"));  // cheque and PIX

  f.lkFormaPgto->setChave(21);
  f.btFiltrarClick();
  EXPECT_EQ(valores(), QStringLiteral("40/101/MARIA"));
  EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Total R$ 40,00"));
  EXPECT_EQ(f.lbCredito->text(), QStringLiteral("Crédito R$ 0,00"));
  f.btLimparForma->click();
  EXPECT_EQ(f.lkFormaPgto->Chave(), -1);
  f.edIdMov->setText(QStringLiteral("6"));
  f.btFiltrarClick();
  EXPECT_EQ(valores(), QStringLiteral("12/101/MARIA"));

  // The end minute: 23:58 ends at 23:58:59.
  f.edIdMov->clear();
  f.edHoraFim->setText(QStringLiteral("23:58"));
  f.btFiltrarClick();
  EXPECT_EQ(valores(), QStringLiteral("40/92/MARIA 25/92/JOSE 15/92/JOSE 12/92/MARIA"));
  f.edHoraInicio->setText(QStringLiteral("11:00"));
  f.btFiltrarClick();
  EXPECT_EQ(valores(), QStringLiteral("25/52/JOSE 15/52/JOSE 12/52/MARIA"));
}

}  // namespace
