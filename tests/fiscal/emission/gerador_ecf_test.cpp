// The fiscal printer's coupon of a sale and its card payments, against the
// printer and card-client doubles.
#include <gtest/gtest.h>

#include "EcfTefDuplo.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "fiscal/emission/GeradorECF.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/db/Query.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

using kvtest::EcfDuplo;
using kvtest::TefDuplo;

namespace {

// Decodes the literal as UTF-8, so expected texts with accents, such as "não encontrada", compare
// correctly with what the generator builds.
QString u(const char* s) { return QString::fromUtf8(s); }

// Gives each test one closed sale, number 800, with a simulated printer, card client and message
// boxes. Tests change the rows, the settings or the preparar functions first and build GerarECF
// afterwards, because the generator picks these up while it is built or while it emits.
class GeradorECFTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2026, 5, 10), QTime(21, 30, 5)); });
    // Waits are recorded instead of slept, so a test can check their number and length without
    // taking that time. The function holds this fixture, which is why TearDown has to reset it.
    app::setEspera([this](int ms) { esperas << ms; });
    dialogos = std::make_unique<ScriptedDialogs>();
    duplos = std::make_unique<kvtest::InstalarDuplosEcfTef>();
    // The default printer knows the rates 18 % and 7 % and the payment indices 1 to 3. A test that
    // needs another printer assigns its own function before it builds GerarECF, and that function
    // replaces this one completely, so rates and payment forms must be given again.
    duplos->prepararEcf = [](EcfDuplo& e) {
      e.aliquotas = {{QStringLiteral("01"), 18.0, QLatin1Char('T')}, {QStringLiteral("02"), 7.0, QLatin1Char('T')}};
      e.formas = {{QStringLiteral("1"), QStringLiteral("DINHEIRO")}, {QStringLiteral("2"), QStringLiteral("CARTAO")},
                  {QStringLiteral("3"), QStringLiteral("DEBITO")}};
      // The last coupon number before the sale. Opening a coupon takes the next one, hence the 101
      // that the tests expect.
      e.coo = 100;
    };
    Projeto.sInfoDevSistema1 = QStringLiteral("INFO1");
    Projeto.sInfoDevSistema2 = QStringLiteral("INFO2");
    // Sale 800 has three items, but the third has sit_001 = 2 and is expected to stay off the
    // coupon, so the total is 30 + 5 = 35, the same as the single cash payment. Rows that depend
    // on a sale are deleted before the sale itself. Products and the customer are upserted, so the
    // script works whether or not they exist, and a column not named in the update keeps its old
    // value.
    conn().execScript(
        u("delete from vendaitem; delete from encerravendaitem; delete from encerravenda; delete from venda;"
          "delete from formapgto; delete from ibpt;"
          "insert into materiais (mat_001, emp_001, mat_003, tipo_produto, b_peso_balanca, b_exporta_peso_balanca,"
          "  b_exige_alterar_preco_venda, uni_001, ncm, icms, cso_codigo, cst_consumidor, sit_001, id_setor) values"
          "  (101, 1, 'X-BURGER', 0, false, false, false, 1, '21069090', 18, 102, 0, 4, 1),"
          "  (102, 1, 'REFRI', 0, false, false, false, 1, '22021000', 0, 500, 60, 4, 1),"
          "  (103, 1, 'BATATA', 0, false, false, false, 2, '20052000', 7, 102, 0, 4, 1)"
          "  on conflict (mat_001, emp_001) do update set mat_003 = excluded.mat_003, uni_001 = excluded.uni_001,"
          "  ncm = excluded.ncm, icms = excluded.icms, cso_codigo = excluded.cso_codigo,"
          "  cst_consumidor = excluded.cst_consumidor;"
          "insert into ibpt (ncm, descricao, ex, tabela, aliqfednacional, aliqfedimportado, aliqestadual, aliqmunicipal)"
          "  values ('21069090', 'PREPARACOES', '', '0', 10, 12, 20, 1);"
          "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, sit_001, b_tef, codigo_ecf) values"
          "  (1, 1, 'DINHEIRO', 1, false, 4, false, 1), (2, 1, 'CARTAO', 3, false, 4, true, 2),"
          "  (3, 1, 'DEBITO', 4, false, 4, true, 3), (9, 1, 'VALE', 5, false, 4, false, 9);"
          "insert into clientes (cli_001, emp_001, cli_002, cli_004, cep_004, cli_008, cep_003, cidade_desc, uf, sit_001,"
          "  saldo_atual, limite_credito, b_limite_fiado, id_situacao_spc)"
          "  values (20, 1, 'MARIA', '11122233344', 'RUA A', '10', 'CENTRO', 'SANTOS', 'SP', 4, 0, 0, false, 1)"
          "  on conflict (cli_001, emp_001) do update set cli_002 = excluded.cli_002, cli_004 = excluded.cli_004,"
          "  cep_004 = excluded.cep_004, cli_008 = excluded.cli_008, cep_003 = excluded.cep_003,"
          "  cidade_desc = excluded.cidade_desc, uf = excluded.uf;"
          "insert into venda (ven_001, emp_001, ven_024, sit_001, nome_cliente) values (800, 1, 'B', 1, null);"
          "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001) values"
          "  (800, 1, 1, 101, 2, 15, 30, 4), (800, 1, 2, 102, 1, 5, 5, 4), (800, 1, 3, 103, 1, 9, 9, 2);"
          "insert into encerravenda (enc_001, emp_001, ven_001, enc_006, enc_007, ven_cpfconsum)"
          "  values (50, 1, 800, 0, 0, null);"
          "insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003, id_formapgto, troco_dinheiro) values"
          "  (1, 50, 1, 35, 1, 0);"));
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the printer and card doubles go first, then the
    // dialogs, and the database fixture last.
    duplos.reset();
    dialogos.reset();
    app::resetEspera();
    DbTest::TearDown();
  }

  void sql(const QString& s) { conn().execScript(s); }
  // Replaces the payments of the sale. The argument is a list of SQL tuples in the column order
  // shown: company, closing, row, amount, payment form, change. Amounts need a decimal point
  // because the text goes into the SQL unchanged.
  void pagamentos(const QString& valores) {
    sql(QStringLiteral("delete from encerravendaitem; insert into encerravendaitem (emp_001, enc_001, ite_001, ite_003,"
                       " id_formapgto, troco_dinheiro) values ") +
        valores);
  }
  // Reads a single value. The variant starts out invalid, and QVariant reports an invalid value as
  // null, so the isNull checks mean that nothing was stored.
  QVariant coluna(const QString& s) {
    QVariant v;
    BuscarVariant(conn(), v, s);
    return v;
  }
  // The printer commands of the coupon, without the connection's.
  QStringList cupom() const {
    // Works on a copy, so the recorded list keeps its Ativar and Desativar entries for the test
    // that checks the disconnection.
    QStringList l = duplos->comandosEcf;
    l.removeAll(QStringLiteral("Ativar"));
    l.removeAll(QStringLiteral("Desativar"));
    return l;
  }

  std::unique_ptr<ScriptedDialogs> dialogos;
  std::unique_ptr<kvtest::InstalarDuplosEcfTef> duplos;
  QList<int> esperas;
};

// The full path of a plain cash sale, compared as an exact list: the order of the commands matters
// as much as their arguments. X-BURGER goes with its rate as text, while REFRI goes as FF because
// its CSOSN is 500.
TEST_F(GeradorECFTest, CashCouponIsComposedSoldSubtotalledPaidClosedAndWrittenBack) {
  GerarECF g;
  ASSERT_TRUE(g.Emitir(800, 1)) << g.mensagem.toStdString();
  EXPECT_EQ(cupom(), (QStringList{
                         u("TestaPodeAbrirCupom"),
                         u("AbreCupom(;;)"),
                         u("VendeItem(101;X-BURGER;18,00;2;15,00;D;0,00;$;UN;-1)"),
                         u("VendeItem(102;REFRI;FF;1;5,00;D;0,00;$;UN;-1)"),
                         u("DefinirRodape"),
                         u("SubtotalizaCupom(0,00;INFO2)"),
                         u("EfetuaPagamento(1;35,00;)"),
                         u("FechaCupom(INFO1)"),
                     }));
  // The approximate taxes: X-BURGER from its NCM's row (30 x 10 %, 20 %, 1 %),
  // REFRI from the company's defaults (5 x 13.45 %, 18 %, 0 %).
  const dev::RodapeCupomECF& r = duplos->ecf->rodape;
  // Federal is 3.00 + 0.6725 = 3.6725, shown as 3.67; state is 6.00 + 0.90 = 6.90; municipal is
  // 0.30 + 0.
  EXPECT_DOUBLE_EQ(r.tributosFederal, 3.67);
  EXPECT_DOUBLE_EQ(r.tributosEstadual, 6.9);
  EXPECT_DOUBLE_EQ(r.tributosMunicipal, 0.3);
  EXPECT_EQ(r.fonteTributos, u("IBPT/FECOMERCIO (zXh3V4)"));
  EXPECT_TRUE(r.modoCompacto);
  EXPECT_FALSE(r.cupomMania || r.minasLegal || r.paraibaLegal || r.notaLegalDF);  // the company is in SP
  EXPECT_EQ(g.numero_cupom, 101);
  // The number has to reach the sale's row as well as the generator's field, since a later
  // cancellation compares the stored number with the printer's last one.
  EXPECT_EQ(coluna(u("select numero_cupom from venda where ven_001 = 800")).toInt(), 101);
  EXPECT_EQ(coluna(u("select tipofiscal || '/' || ven_038 from venda where ven_001 = 800")).toString(), u("ECF/101"));
  EXPECT_FALSE(coluna(u("select ven_037 from venda where ven_001 = 800")).isNull());
}

// The printer gets one signed amount, addition minus discount: 4 - 10 gives -6,00 and 5 - 3 gives
// 2,00. enc_007 holds the discount and enc_006 the addition. The same sale is emitted once per
// case, so a number stored by an earlier case does not stop a new emission.
TEST_F(GeradorECFTest, DiscountAndAdditionAreNettedOnTheCouponSubtotal) {
  struct Caso {
    const char* nome;
    double descto, acresc;
    const char* subtotal;
  } casos[] = {
      {"discount only", 4, 0, "SubtotalizaCupom(-4,00;INFO2)"},
      {"addition only", 0, 2.5, "SubtotalizaCupom(2,50;INFO2)"},
      {"larger discount keeps the difference", 10, 4, "SubtotalizaCupom(-6,00;INFO2)"},
      {"larger addition keeps the difference", 3, 5, "SubtotalizaCupom(2,00;INFO2)"},
      {"equal amounts cancel out", 3, 3, "SubtotalizaCupom(0,00;INFO2)"},
      {"neither", 0, 0, "SubtotalizaCupom(0,00;INFO2)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    sql(QStringLiteral("update encerravenda set enc_007 = %1, enc_006 = %2").arg(c.descto).arg(c.acresc));
    // The recorded commands outlive a generator. Without clearing them, "neither" would pass on
    // the 0,00 subtotal left behind by "equal amounts cancel out".
    duplos->comandosEcf.clear();
    GerarECF g;
    ASSERT_TRUE(g.Emitir(800, 1)) << g.mensagem.toStdString();
    EXPECT_TRUE(cupom().contains(u(c.subtotal))) << cupom().join(u(" | ")).toStdString();
  }
}

// The tax code decides before the rate does: 40 and 400 give II, 41 and 300 give NN, 60 and 500
// give FF, even when a rate is present, as with 40 and 18. The other codes send the rate with two
// decimals and a comma, so 12.5 becomes 12,50.
TEST_F(GeradorECFTest, RateTextsFollowTheCstOrCsosn) {
  struct Caso {
    const char* cst;
    double aliquota;
    const char* texto;
  } casos[] = {{"40", 18, "II"}, {"400", 18, "II"}, {"41", 7, "NN"},       {"300", 7, "NN"},
               {"60", 0, "FF"},  {"500", 0, "FF"},  {"00", 18, "18,00"},   {"102", 7, "7,00"},
               {"20", 12.5, "12,50"}};
  for (const auto& c : casos) EXPECT_EQ(AliquotaItemECF(u(c.cst), c.aliquota), u(c.texto)) << c.cst;

  // Regime normal (3) sends the CST in two digits: CST 0 is "00" and needs its rate.
  sql(u("update empresas set crt_codigo = 3; update materiais set cst_consumidor = 40 where mat_001 = 102"));
  GerarECF g;
  ASSERT_TRUE(g.Emitir(800, 1)) << g.mensagem.toStdString();
  // Two products, not three, because the item with sit_001 = 2 is left out. The assertion stops
  // the test here if the count differs, before the list is indexed.
  ASSERT_EQ(g.aProdutos.size(), 2u);
  EXPECT_EQ(g.aProdutos[0].ICMS_CSTCSOSN, u("00"));
  EXPECT_TRUE(cupom().contains(u("VendeItem(102;REFRI;II;1;5,00;D;0,00;$;UN;-1)")));
}

// The generator checks every rate and payment index before it opens the coupon and reports the
// failures together, so the operator sees them in one message. Changing REFRI's CSOSN from 500 to
// 102 makes it a taxed item, and its 4 % then has to exist on the printer too.
TEST_F(GeradorECFTest, MissingRatesAndIndicesAccumulateTheirLinesAndOpenNothing) {
  sql(u("update materiais set icms = 12 where mat_001 = 101;"
        "update materiais set cso_codigo = 102, icms = 4 where mat_001 = 102;"));
  pagamentos(u("(1, 50, 1, 20, 9, 0), (1, 50, 2, 15, 1, 0)"));
  duplos->prepararEcf = [](EcfDuplo& e) {
    e.aliquotas = {{QStringLiteral("01"), 18.0, QLatin1Char('T')}};
    e.formas = {{QStringLiteral("1"), QStringLiteral("DINHEIRO")}};
  };
  GerarECF g;
  EXPECT_FALSE(g.Emitir(800, 1));
  EXPECT_EQ(g.mensagem, u("Aliquota 12,00 do produto X-BURGER não encontrada no ECF!\n"
                          "Aliquota 4,00 do produto REFRI não encontrada no ECF!\n"
                          "Índice 9 da forma de pagamento VALE não encontrada no ECF!"));
  // Asking whether a coupon may be opened is the only command sent. As no coupon was opened there
  // is nothing to cancel, and the sale keeps no number.
  EXPECT_EQ(cupom(), QStringList{u("TestaPodeAbrirCupom")});
  EXPECT_TRUE(coluna(u("select numero_cupom from venda where ven_001 = 800")).isNull());
}

// With this setting the stored index 1 is looked up and sent as 01, so the printer's table must
// hold the two-digit form as well. One rate is enough here, since REFRI goes as FF and needs none.
TEST_F(GeradorECFTest, TwoDigitIndicesWhenTheSettingSaysSo) {
  GravarGeralTexto(u("ckECFindiceFormaPagDuasCasas"), u("1"));
  duplos->prepararEcf = [](EcfDuplo& e) {
    e.aliquotas = {{QStringLiteral("01"), 18.0, QLatin1Char('T')}};
    e.formas = {{QStringLiteral("01"), QStringLiteral("DINHEIRO")}};
  };
  GerarECF g;
  ASSERT_TRUE(g.Emitir(800, 1)) << g.mensagem.toStdString();
  EXPECT_TRUE(cupom().contains(u("EfetuaPagamento(01;35,00;)")));
}

// A document is what makes a coupon named: JOSE alone opens an anonymous one. The consumer's
// document from the closing goes with the sale's name, while the registered customer also brings
// an address, joined as street and number, district, city and state.
TEST_F(GeradorECFTest, AnonymousOrNamedCoupon) {
  struct Caso {
    const char* nome;
    const char* sql;
    const char* abertura;
  } casos[] = {
      {"a customer's name without a document stays anonymous",
       "update venda set nome_cliente = 'JOSE', cli_001 = null; update encerravenda set ven_cpfconsum = null",
       "AbreCupom(;;)"},
      {"the consumer's document with the sale's name, no address",
       "update venda set nome_cliente = 'JOSE', cli_001 = null; update encerravenda set ven_cpfconsum = '98765432100'",
       "AbreCupom(98765432100;JOSE;)"},
      {"the customer's document, name and address",
       "update venda set nome_cliente = null, cli_001 = 20; update encerravenda set ven_cpfconsum = ''",
       "AbreCupom(11122233344;MARIA;RUA A 10, CENTRO, SANTOS, SP)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case sets the name, the customer and the consumer's document together, so nothing from
    // the previous case shows through.
    sql(u(c.sql));
    duplos->comandosEcf.clear();
    GerarECF g;
    ASSERT_TRUE(g.Emitir(800, 1)) << g.mensagem.toStdString();
    // The opening is the second command, after TestaPodeAbrirCupom. value() returns an empty text
    // when the list is too short, so a missing command fails the comparison instead of stopping
    // the program.
    EXPECT_EQ(cupom().value(1), u(c.abertura));
  }
}

// Covers the two-way traffic of a card sale: the generator asks the client for each card payment,
// and the client calls back into the generator to register the payment, close the coupon and print
// the receipt. When the client confirms, the replies are written to the payment rows.
TEST_F(GeradorECFTest, CardPaymentsGoAfterTheOthersAndTheirConfirmationsWriteTheirRows) {
  GravarGeralTexto(u("cbTEFGP"), u("4"));
  // Rows 1 and 3 are card payments, row 2 cash: cash goes first.
  pagamentos(u("(1, 50, 1, 20, 2, 0), (1, 50, 2, 5, 1, 0), (1, 50, 3, 10, 3, 0)"));
  // The second reply says 1234.5 although its row is worth 10, so the rows expected below cannot
  // come from matching amounts. The large value also shows the thousands separator in the log.
  std::vector<dev::RespostaTEF> respostas{{u("CRT"), 11, u("REDECARD"), u("0001"), 20, u("VISA")},
                                          {u("CRT"), 12, u("CIELO"), u("0002"), 1234.5, u("ELO")}};
  duplos->prepararTef = [&](TefDuplo& t) {
    // One script answers one card payment, in order. Pagamento is the callback through which the
    // generator registers the amount on the printer, and returning true means the card was
    // approved.
    t.transacoes.push_back([](TefDuplo& tef, double valor, const QString& indice, int) {
      EXPECT_EQ(tef.Pagamento(indice, valor), 1);
      return true;
    });
    // On the last card the client finishes the coupon itself. The coupon has to be closed before
    // the linked receipt is opened, and the confirmation arrives after that receipt is closed.
    t.transacoes.push_back([&](TefDuplo& tef, double valor, const QString& indice, int coo) {
      EXPECT_EQ(tef.Pagamento(indice, valor), 1);
      EXPECT_EQ(tef.ComandaECF(dev::OperacaoECF::opeFechaCupom), 1);
      EXPECT_EQ(tef.AbreVinculado(QString::number(coo), indice, valor), 1);
      EXPECT_EQ(tef.ImprimeVia(dev::TipoRelatorioTEF::trVinculado, 1, {u("VIA CLIENTE"), u("APROVADO")}), 1);
      EXPECT_EQ(tef.ComandaECF(dev::OperacaoECF::opeFechaVinculado), 1);
      tef.OnDepoisConfirmarTransacoes(respostas);
      return true;
    });
  };
  GerarECF g;
  ASSERT_TRUE(g.Emitir(800, 1)) << g.mensagem.toStdString();
  // Each request carries the amount, the printer's payment index and the number of the open
  // coupon, 101. The client is started once, with the number from the setting, although there are
  // two cards.
  EXPECT_EQ(duplos->comandosTef, (QStringList{u("Inicializar(4)"), u("CRT(20,00;2;101)"), u("CRT(10,00;3;101)")}));
  const QStringList c = cupom();
  const auto pos = [&](const char* s) { return c.indexOf(u(s)); };
  EXPECT_LT(pos("EfetuaPagamento(1;5,00;)"), pos("EfetuaPagamento(2;20,00;)"));
  EXPECT_LT(pos("EfetuaPagamento(3;10,00;)"), pos("FechaCupom(INFO1)"));
  EXPECT_EQ(c.count(u("FechaCupom(INFO1)")), 1);  // the client closed it, not the generator
  // An index of zero or more means the command was found. The two receipt lines reach the printer
  // as one text joined by a line break.
  EXPECT_GE(pos("LinhaCupomVinculado(VIA CLIENTE\nAPROVADO)"), 0);
  EXPECT_EQ(g.numero_cupom, 101);

  auto q = AbrirConsulta(conn(),
                         u("select ite_001, tef_transacao, tef_confirmacao, tef_rede, tef_campo_11 from encerravendaitem"
                           " where enc_001 = 50 order by ite_001"),
                         {});
  QStringList linhas;
  for (q->First(); !q->Eof(); q->Next())
    linhas << QStringList{q->Fields(0).AsString(), q->Fields(1).AsString(), q->Fields(2).AsString(),
                          q->Fields(3).AsString(), q->Fields(4).AsString()}
                  .join(u("|"));
  // Rows 1 and 3 receive the replies in the order of the card payments. Cash row 2 stays without
  // card data, although it was the first one sent to the printer.
  EXPECT_EQ(linhas, (QStringList{u("1|0001|CRT ID: 11|REDECARD|VISA"), u("2||||"), u("3|0002|CRT ID: 12|CIELO|ELO")}));
  const QStringList& log = g.FVUVeTef().log;
  EXPECT_TRUE(log.contains(u("ComandaECFPagamento, IndiceECF: 2 Valor: 20,00")));
  EXPECT_TRUE(log.contains(u("VUVeTEFD1ComandaECFAbreVinculado, COO:101 IndiceECF: 3 Valor: 10,00")));
  EXPECT_TRUE(log.contains(u("VUVeTEFD1ComandaECFImprimeVia, Tipo: trVinculado Via: 1")));
  EXPECT_TRUE(log.contains(u("Confirmado: CRT ID: 12")));
  EXPECT_TRUE(log.contains(u("Rede: CIELONSU: 0002Valor: 1.234,50")));
  EXPECT_TRUE(log.contains(u("Campo 11: ELO")));
}

TEST_F(GeradorECFTest, ADeclinedCardCancelsThePendingOnesAndTheCoupon) {
  pagamentos(u("(1, 50, 1, 15, 1, 0), (1, 50, 2, 20, 2, 0)"));
  duplos->prepararTef = [](TefDuplo& t) {
    // With the client already marked as started, the expected commands begin with CRT and contain
    // no Inicializar.
    t.inicializados[dev::gpTefDial] = true;
    t.transacoes.push_back([](TefDuplo&, double, const QString&, int) { return false; });
  };
  // The message must be expected before Emitir runs, because the box appears inside that call.
  dialogos->expectMessage(u("Atenção"), u("Operação TEF cancelada!"));
  GerarECF g;
  EXPECT_FALSE(g.Emitir(800, 1));
  EXPECT_EQ(g.mensagem, u("Operação TEF cancelada!"));
  EXPECT_EQ(duplos->comandosTef, (QStringList{u("CRT(20,00;2;101)"), u("CancelarTransacoesPendentes")}));
  // The cash payment had already been registered when the card was declined, so the whole coupon
  // is cancelled, and the sale keeps no number.
  EXPECT_EQ(cupom().mid(cupom().size() - 2), (QStringList{u("EfetuaPagamento(1;15,00;)"), u("CancelaCupom")}));
  EXPECT_TRUE(coluna(u("select numero_cupom from venda where ven_001 = 800")).isNull());
}

// A failure after the opening cancels the coupon; one in the opening check does not, because the
// printer is still free. The message names the state at the moment of the failure, such as
// estVenda, although the coupon is cancelled in the same call.
TEST_F(GeradorECFTest, AnErrorMidCouponCancelsItAndNamesThePrinterState) {
  struct Caso {
    const char* comando;
    const char* mensagem;
    bool cancela;
  } casos[] = {
      {"VendeItem", "Erro : Falha de comunicação\nStatus do ECF: estVenda", true},
      {"EfetuaPagamento", "Erro : Falha de comunicação\nStatus do ECF: estPagamento", true},
      {"TestaPodeAbrirCupom", "Erro : Falha de comunicação\nStatus do ECF: estLivre", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    // The CancelaCupom recorded by the first two cases would otherwise be found in the third,
    // which expects none.
    duplos->comandosEcf.clear();
    duplos->prepararEcf = [&](EcfDuplo& e) {
      e.aliquotas = {{QStringLiteral("01"), 18.0, QLatin1Char('T')}};
      e.formas = {{QStringLiteral("1"), QStringLiteral("DINHEIRO")}};
      // Makes the named command fail with this text, which then appears in the message after "Erro
      // : ".
      e.falhas[u(c.comando)] = u("Falha de comunicação");
    };
    GerarECF g;
    EXPECT_FALSE(g.Emitir(800, 1));
    EXPECT_EQ(g.mensagem, u(c.mensagem));
    EXPECT_EQ(cupom().contains(u("CancelaCupom")), c.cancela);
    EXPECT_TRUE(coluna(u("select numero_cupom from venda where ven_001 = 800")).isNull());
  }
}

// Cancelling needs the sale's stored number to equal the one the printer reports, because the
// printer can undo only its latest coupon. In the last case neither number is known, and two
// unknown numbers must not count as a match.
TEST_F(GeradorECFTest, OnlyThePrintersLastCouponIsCancelled) {
  struct Caso {
    const char* nome;
    int cupomVenda;  // 0: none stored
    int cooEcf;      // -1: the printer cannot say
    bool cancela;
  } casos[] = {
      {"the last coupon", 101, 101, true},
      {"an older coupon", 99, 101, false},
      {"a printer that cannot say its number", 101, -1, false},
      {"a sale without a coupon on a printer that cannot say", 0, -1, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // ven_034 is cleared as well, because the first case fills it and the refused ones check that
    // it is still null.
    sql(QStringLiteral("update venda set ven_034 = null, numero_cupom = %1 where ven_001 = 800")
            .arg(c.cupomVenda ? QString::number(c.cupomVenda) : u("null")));
    duplos->comandosEcf.clear();
    duplos->prepararEcf = [&](EcfDuplo& e) {
      e.coo = c.cooEcf;
      e.cooIlegivel = c.cooEcf < 0;
    };
    {
      // The inner scope destroys the generator before the check after it, as the disconnection is
      // expected to be the last command.
      GerarECF g;
      EXPECT_EQ(g.Cancelar(800, 1), c.cancela);
      EXPECT_EQ(cupom().contains(u("CancelaCupom")), c.cancela);
      if (c.cancela) {
        EXPECT_EQ(coluna(u("select ven_034 from venda where ven_001 = 800")).toString(), u("101"));
      } else {
        EXPECT_EQ(g.mensagem, u("Não é possível cancelar pois o ECF permite apenas o cancelamento do último cupom "
                                "emitido, porém, esta venda não foi o último movimento no ECF."));
        EXPECT_TRUE(coluna(u("select ven_034 from venda where ven_001 = 800")).isNull());
      }
    }
    EXPECT_EQ(duplos->comandosEcf.last(), u("Desativar"));  // the generator let its printer go
  }
}

// The same stored settings are read for two uses, the coupon (false) and the menu (true). The
// stored values differ from the expected defaults, so each check shows whether a setting was taken
// or ignored: the coupon has 19200 baud, while the menu keeps 9600.
TEST_F(GeradorECFTest, PrinterSettingsOfTheCouponAndOfTheMenu) {
  for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
           {"CBECFPORTA", "COM3"}, {"CBECFMODELO", "5"}, {"CBECFBAUD", "19200"}, {"CBECFDATABITS", "7"},
           {"CBECFPARITY", "2"}, {"ckECFBloqueiaMouseTeclado", "1"}, {"edECFTimeOut", "9"},
           {"edECFMsgAguarde", "Aguarde"}, {"cbTEFGP", "6"}, {"edTEFEsperaSleep", "100"}, {"ckTEFSuportaSaque", "0"}})
    GravarGeralTexto(u(k), u(v));
  const dev::ConfiguracaoECF cupomEcf = TECF::ConfiguracaoTerminal(false);
  const dev::ConfiguracaoECF menuEcf = TECF::ConfiguracaoTerminal(true);
  EXPECT_EQ(cupomEcf.porta, u("COM3"));
  EXPECT_EQ(cupomEcf.modelo, 5);
  EXPECT_EQ(cupomEcf.baud, u("19200"));
  EXPECT_EQ(cupomEcf.dataBits, u("7"));
  EXPECT_EQ(cupomEcf.paridade, 2);
  EXPECT_FALSE(cupomEcf.bloqueiaMouseTeclado);  // the coupon keeps the lock off
  EXPECT_EQ(cupomEcf.timeOut, 9);
  EXPECT_EQ(cupomEcf.msgAguarde, u("Aguarde"));
  EXPECT_EQ(menuEcf.porta, u("COM3"));
  EXPECT_EQ(menuEcf.baud, u("9600"));  // the menu keeps the serial defaults
  EXPECT_EQ(menuEcf.paridade, 0);
  EXPECT_TRUE(menuEcf.bloqueiaMouseTeclado);
  const dev::ConfiguracaoTEF tef = TTEF::ConfiguracaoTerminal(false);
  EXPECT_EQ(tef.tipo, dev::gpVeSPague);
  EXPECT_EQ(tef.esperaSleep, 100);
  // No setting for this wait is written here, so 7 is the default. The same goes for
  // suportaDesconto below, whereas suportaSaque is false because its setting is 0.
  EXPECT_EQ(tef.esperaSTS, 7);
  EXPECT_FALSE(tef.suportaSaque);
  EXPECT_TRUE(tef.suportaDesconto);
  EXPECT_TRUE(tef.multiplosCartoes && tef.autoAtivarGP && tef.chqEmGerencial);
  EXPECT_FALSE(tef.autoEfetuarPagamento);
}

// The card client asks for the printer's condition as text. States without a letter of their own,
// such as estRequerZ and estBloqueada, share O.
TEST_F(GeradorECFTest, PrinterQuestionsOfTheCardClient) {
  GerarECF g;
  EcfDuplo& e = *duplos->ecf;
  TefDuplo& t = *duplos->tef;
  struct Caso {
    dev::EstadoECF estado;
    const char* letra;
  } casos[] = {{dev::EstadoECF::estLivre, "L"},    {dev::EstadoECF::estVenda, "V"},
               {dev::EstadoECF::estPagamento, "P"}, {dev::EstadoECF::estRelatorio, "R"},
               {dev::EstadoECF::estNaoFiscal, "N"}, {dev::EstadoECF::estRequerZ, "O"},
               {dev::EstadoECF::estBloqueada, "O"}};
  for (const auto& c : casos) {
    e.estado = c.estado;
    EXPECT_EQ(t.Info(dev::InfoECF::ineEstadoECF), u(c.letra)) << dev::NomeEstadoECF(c.estado).toStdString();
  }
  e.subtotal = 50;
  e.totalPago = 20.5;
  // The answer is what remains to be paid, 50 - 20.5 = 29.50, with a decimal point and not the
  // comma of the printer commands. The next question gives 0 although that amount is still open.
  EXPECT_EQ(t.Info(dev::InfoECF::ineSubTotal), u("29.50"));
  EXPECT_EQ(t.Info(dev::InfoECF::ineTotalAPagar), u("0"));

  // A printer that went away reconnects; when it cannot, these two clients get
  // "R" for the state before any client starts; anything else raises.
  e.ativo = false;
  EXPECT_EQ(t.Info(dev::InfoECF::ineSubTotal), u("29.50"));
  EXPECT_TRUE(e.ativo);
  e.ativo = false;
  e.recusaConexao = true;
  for (int gp : {int(dev::gpCliSiTef), int(dev::gpVeSPague)}) {
    t.gpAtual = gp;
    EXPECT_EQ(t.Info(dev::InfoECF::ineEstadoECF), u("R"));
    EXPECT_THROW(t.Info(dev::InfoECF::ineSubTotal), dev::ECFErro);
  }
  t.gpAtual = dev::gpTefDial;
  EXPECT_THROW(t.Info(dev::InfoECF::ineEstadoECF), dev::ECFErro);
  t.gpAtual = dev::gpCliSiTef;
  // Once the client is started, the R answer no longer applies and the lost connection raises an
  // error for the state question too.
  t.inicializados[dev::gpCliSiTef] = true;
  EXPECT_THROW(t.Info(dev::InfoECF::ineEstadoECF), dev::ECFErro);
}

TEST_F(GeradorECFTest, ClientMessagesWaitsAndCancellationsOfTheCardClient) {
  GerarECF g;
  EcfDuplo& e = *duplos->ecf;
  TefDuplo& t = *duplos->tef;
  TTEF& tt = g.FVUVeTef();

  // The question about other payments is answered No without asking; others are asked.
  EXPECT_EQ(t.ExibeMsg(dev::OperacaoMensagem::opmYesNo, PerguntaOutrasFormasTEF()), ui::No);
  dialogos->expectMessage(u("Atenção"), u("Imprimir segunda via?")).answer(ui::Yes);
  EXPECT_EQ(t.ExibeMsg(dev::OperacaoMensagem::opmYesNo, u("Imprimir segunda via?")), ui::Yes);
  dialogos->expectMessage(u("Atenção"), u("Transação aprovada"));
  t.ExibeMsg(dev::OperacaoMensagem::opmOK, u("Transação aprovada"));
  t.ExibeMsg(dev::OperacaoMensagem::opmExibirMsgCliente, u("INSIRA O CARTAO"));
  t.ExibeMsg(dev::OperacaoMensagem::opmExibirMsgOperador, u("AGUARDE"));
  // The customer's and the operator's texts go to separate logs, and only the customer's gets the
  // "Mensagem: " prefix.
  EXPECT_EQ(tt.log_cliente, QStringList{u("Mensagem: INSIRA O CARTAO")});
  EXPECT_EQ(tt.log_operador, QStringList{u("AGUARDE")});

  esperas.clear();
  t.ExibeMsg(dev::OperacaoMensagem::opmDestaqueVia, u("DESTAQUE A VIA"));
  // 15 waits of 200 ms make 3000 ms. The status text ends with the last number shown during the
  // wait, 1.
  EXPECT_EQ(esperas, QList<int>(15, 200));  // every 200 ms for 3 s
  EXPECT_EQ(tt.msg_status, u("Mensagem: DESTAQUE A VIA 1"));

  bool interromper = true;
  t.gpAtual = dev::gpTefDial;
  t.OnAguardaResp(u("IntPos.001"), 12, interromper);
  EXPECT_EQ(tt.msg_status, u("Aguardando: IntPos.001 12"));
  t.gpAtual = dev::gpCliSiTef;
  t.bloqueado = true;
  // Both flags are set beforehand to show that waiting under this client unlocks the input and
  // forgets an earlier cancellation, so that ESC can be used again.
  tt.b_cancelado = true;
  t.OnAguardaResp(u("23"), 3, interromper);
  EXPECT_FALSE(t.bloqueado);
  EXPECT_FALSE(tt.b_cancelado);
  EXPECT_EQ(tt.msg_status, u("Tecle \"ESC\" para cancelar."));

  // What gets undone depends on the printer's state: an open coupon is cancelled, a report is
  // closed, and states needing correction are corrected. A free or unknown printer receives no
  // command.
  struct Caso {
    dev::EstadoECF estado;
    const char* comando;  // empty: nothing
  } casos[] = {{dev::EstadoECF::estVenda, "CancelaCupom"},   {dev::EstadoECF::estPagamento, "CancelaCupom"},
               {dev::EstadoECF::estRelatorio, "FechaRelatorio"}, {dev::EstadoECF::estRequerZ, "CorrigeEstadoErro"},
               {dev::EstadoECF::estNaoFiscal, "CorrigeEstadoErro"}, {dev::EstadoECF::estLivre, ""},
               {dev::EstadoECF::estDesconhecido, ""}};
  for (const auto& c : casos) {
    e.estado = c.estado;
    e.comandos.clear();
    t.OnAntesCancelarTransacao(dev::RespostaTEF{});
    EXPECT_EQ(e.comandos, *c.comando ? QStringList{u(c.comando)} : QStringList{})
        << dev::NomeEstadoECF(c.estado).toStdString();
  }

  t.OnAntesFinalizarRequisicao(dev::RequisicaoTEF{u("ADM"), 7});
  t.OnMudaEstadoReq(u("reqEsperando"));
  EXPECT_TRUE(tt.log.endsWith(u("reqEsperando")));
  EXPECT_TRUE(tt.log.contains(u("Enviando: ADM ID: 7")));
}

// Subtotal, closing and cancellation go to the non-fiscal command when the printer is in
// estNaoFiscal and to the coupon command otherwise. opeImprimePagamentos sends nothing and still
// reports success with 1.
TEST_F(GeradorECFTest, PrinterCommandsOfTheCardClientFollowTheNonFiscalState) {
  GerarECF g;
  EcfDuplo& e = *duplos->ecf;
  TefDuplo& t = *duplos->tef;
  struct Caso {
    dev::OperacaoECF op;
    dev::EstadoECF estado;
    QStringList comandos;
  } casos[] = {
      {dev::OperacaoECF::opeSubTotalizaCupom, dev::EstadoECF::estVenda, {u("SubtotalizaCupom(0,00;INFO1)")}},
      {dev::OperacaoECF::opeSubTotalizaCupom, dev::EstadoECF::estNaoFiscal, {u("SubtotalizaNaoFiscal(0,00;INFO1)")}},
      {dev::OperacaoECF::opeFechaCupom, dev::EstadoECF::estPagamento, {u("FechaCupom(INFO1)")}},
      {dev::OperacaoECF::opeFechaCupom, dev::EstadoECF::estNaoFiscal, {u("FechaNaoFiscal(INFO1)")}},
      {dev::OperacaoECF::opeCancelaCupom, dev::EstadoECF::estVenda, {u("CancelaCupom")}},
      {dev::OperacaoECF::opeCancelaCupom, dev::EstadoECF::estNaoFiscal, {u("CancelaNaoFiscal")}},
      {dev::OperacaoECF::opeAbreGerencial, dev::EstadoECF::estLivre, {u("AbreRelatorioGerencial")}},
      {dev::OperacaoECF::opeFechaGerencial, dev::EstadoECF::estRelatorio, {u("FechaRelatorio")}},
      {dev::OperacaoECF::opePulaLinhas, dev::EstadoECF::estLivre, {u("PulaLinhas(5)"), u("CortaPapel")}},
      {dev::OperacaoECF::opeImprimePagamentos, dev::EstadoECF::estPagamento, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(dev::NomeOperacaoECF(c.op).toStdString());
    e.estado = c.estado;
    e.comandos.clear();
    EXPECT_EQ(t.ComandaECF(c.op), 1);
    EXPECT_EQ(e.comandos, c.comandos);
    EXPECT_EQ(g.FVUVeTef().log.last(), u("ComandaECF: ") + dev::NomeOperacaoECF(c.op));
  }
  e.falhas[u("FechaRelatorio")] = u("Sem papel");
  // A printer error comes back to the card client as 0 instead of leaving the callback as an
  // exception. Closing the linked receipt uses the same FechaRelatorio command as closing a
  // management report, so the failure set above reaches it.
  EXPECT_EQ(t.ComandaECF(dev::OperacaoECF::opeFechaVinculado), 0);
  EXPECT_EQ(t.Subtotaliza(-1.5), 1);
  // The client's own subtotal carries INFO2, as the generator's does, while the same operation
  // through ComandaECF carries INFO1.
  EXPECT_EQ(e.comandos.last(), u("SubtotalizaCupom(-1,50;INFO2)"));
  EXPECT_EQ(g.FVUVeTef().log.last(), u("ComandaECFSubtotaliza: DescAcre: -1,50"));
}

// ---------------------------------------------------------------- this installation's printer

class GeradorECFSemImpressoraTest : public kvtest::DbTest {};

TEST_F(GeradorECFSemImpressoraTest, NoGeneratorExistsAndTheCancellationReportsTheMessage) {
  EXPECT_THROW(
      {
        try {
          // The inner handler checks the message and throws again, so that EXPECT_THROW can also
          // check the type.
          GerarECF g;
        } catch (const dev::ECFErro& e) {
          EXPECT_EQ(e.mensagem(), u("ECF não disponível nesta instalação."));
          throw;
        }
      },
      dev::ECFErro);
  conn().execScript(u("delete from venda where ven_001 = 801;"
                      "insert into venda (ven_001, emp_001, ven_024, sit_001, numero_cupom, tipofiscal)"
                      "  values (801, 1, 'B', 1, 55, 'ECF');"));
  QString mensagem;
  // Here the same error does not escape: the function returns false and hands over the message.
  // The sale has a stored number, 55, yet no cancellation is written to its row.
  EXPECT_FALSE(CancelarCupomECF(801, 1, mensagem));
  EXPECT_EQ(mensagem, u("ECF não disponível nesta instalação."));
  QVariant v;
  BuscarVariant(conn(), v, u("select ven_034 from venda where ven_001 = 801"));
  EXPECT_TRUE(v.isNull());
}

}  // namespace
