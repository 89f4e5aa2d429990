// The closing summary of a cash session (the PDF the owner gets on WhatsApp):
// what it prints of a session that holds every kind of sale, the same report
// for a session without sales, and the send through the WhatsApp gateway with
// the EVENTOS_WHATS row it leaves.
#include <gtest/gtest.h>

#include <QFile>
#include <nlohmann/json.hpp>

#include "../caixa_apoio.h"
#include "finance/ConsultasCaixa.h"
#include "finance/EnvioRelatorioWhats.h"
#include "finance/RelatorioFechamentoCaixa.h"
#include "finance/forms/TfrmCaixaStatus.h"
#include "PdfTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ServidorHttpLocal.h"

namespace {

// Works through the status form: a test prepares a session in the database, lets the form write
// the PDF and searches the text read back from it.
class CaixaRelatorioFechamento : public caixatest::CaixaTest {
 protected:
  void SetUp() override {
    CaixaTest::SetUp();
    // The company starts with no key or number of its own and no owner's phone, so a test that
    // needs one has to set it.
    conn().execScript(QStringLiteral("delete from cancelamentos_item; delete from EVENTOS_WHATS;"
                                     "update empresas set emp_002 = 'PIZZARIA DO ZE', telefone_proprietario = null, "
                                     "  TOKEN_WHATS = null, TELEFONE_WHATS = null where emp_001 = 1;"));
  }
  // Passes no session number: the form picks the session itself, and pdfDoCaixa checks that it
  // picked the right one.
  std::unique_ptr<TfrmCaixaStatus> criar() {
    auto f = CriarFormulario(QStringLiteral("TfrmCaixaStatus"), nullptr, {});
    return std::unique_ptr<TfrmCaixaStatus>(dynamic_cast<TfrmCaixaStatus*>(f.release()));
  }
  // The summary of session `id` as PDF, read back (blank runs folded).
  QString pdfDoCaixa(int id) {
    // The report is written to a file named after the session, RelatorioCaixa7.PDF for session 7,
    // and is read back from there. The closing totals must already be stored by
    // GravarTotaisFechamento.
    auto f = criar();
    EXPECT_EQ(f->IdCaixaAtual(), id);
    f->RelatorioFechamentoWhats(true);
    QFile pdf(app::resolve(QStringLiteral("RelatorioCaixa%1.PDF").arg(id)));
    // EXPECT rather than ASSERT, because a Google Test ASSERT returns without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(pdf.open(QIODevice::ReadOnly));
    return kvtest::TextoPdfSimples(pdf.readAll());
  }
  ScriptedDialogs dialogos;
};

TEST_F(CaixaRelatorioFechamento, TheSummaryPrintsThePaymentKindsTheFiguresAndTheFiveLists) {
  sessaoCompleta();
  // Sets up the figures expected below. Commissions 8 and 2 give the waiter's 10,00. With no rate
  // of his own the guide gets 10 % of sale 102, 5,00 of 50,00, and his own consumption is not
  // counted. Informed are 300 in cash and 50 in transfers.
  conn().execScript(QStringLiteral(
      "update materiais set mat_004 = '7891000100103' where mat_001 = 1 and emp_001 = 1;"
      "update vendaitem set valor_comissao = 8 where ven_001 = 101 and emp_001 = 1 and ite_001 = 1;"
      "update vendaitem set valor_comissao = 2 where ven_001 = 101 and emp_001 = 1 and ite_001 = 2;"
      // NFC-e: 102 sent normally, 103 in contingency not yet sent (left out),
      // 106 in contingency and sent since, 110 cancelled.
      "update venda set xml_nfce = 'x', tipofiscal = 'NFCE' where emp_001 = 1 and ven_001 in (102, 103, 106, 110);"
      "update venda set nfce_contingencia = true, nfce_contingencia_enviada = false where emp_001 = 1 and ven_001 = 103;"
      "update venda set nfce_contingencia = true, nfce_contingencia_enviada = true where emp_001 = 1 and ven_001 = 106;"
      // Guide CAIO: sale 102 counts (commission 10 %), 109 is his own consumption.
      "update usuarios set comissao_guia = null where usu_001 = 12;"
      "update venda set id_guia = 12 where emp_001 = 1 and ven_001 = 102;"
      "update venda set id_guia = 12, flag_consumo = true where emp_001 = 1 and ven_001 = 109;"
      "insert into cancelamentos_item (id_venda, id_usuario, qtde, item, valor, data, justificativa, id_material) values "
      "  (101, 11, 1, 3, 10, '2026-12-18 12:07', 'PEDIDO ERRADO', 2);"
      "update caixa set valor_informado_dinheiro = 300, total_informado_transferencias = 50, "
      "  data_fechamento = '2026-12-18 18:00', hora_fechamento = '18:00', id_usuario_fechamento = 11 "
      " where id_caixa = 7 and id_empresa = 1;"));
  // Has to follow the script and precede the report: it stores the totals that are read back just
  // below for the expected figures.
  GravarTotaisFechamento(conn(), 1, 7);
  const QString t = pdfDoCaixa(7);
  const TotaisArmazenadosCaixa a = TotaisArmazenadosDoCaixa(conn(), 1, 7);

  for (const char* trecho :
       {"Relatório de Fechamento de Caixa", "PIZZARIA DO ZE", "Caixa: 7", "Emitido em:", "Abertura", "Fechamento",
        "18/12/2026 08:00", "ANA", "18/12/2026 18:00", "BETO", "Formas de Pagamento", "Líquido (R$)",
        "Informado (R$)", "Diferença (R$)", "Estatísticas", "Detalhe de Pagamentos", "Produtos Vendidos",
        "Vendas por Garçom", "Produtos Cancelados", "Vendas por Guia"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(trecho))) << trecho;

  // Payment kinds: informado - total; cash also against opening, supplies and withdrawals.
  const auto m = [](double v) { return rel::FormatarValor(v, rel::Formato::Moeda); };
  // The difference is the informed amount less the total, here 50 less the transfers.
  EXPECT_TRUE(t.contains(QStringLiteral("Transferência %1 50,00 %2").arg(m(a.transferencias), m(50 - a.transferencias))))
      << qPrintable(t);
  // The drawer should hold cash sales + opening 100 + supplies - withdrawals. With, say, 200 sold,
  // 30 supplied and 40 withdrawn that is 290, and the 300 informed would print a difference of
  // 10,00.
  EXPECT_TRUE(t.contains(QStringLiteral("Dinheiro %1 300,00 %2")
                             .arg(m(a.dinheiro), m(300 - (a.dinheiro + 100 + a.suprimento - a.retirada)))));
  // Nothing was informed for this kind, so it prints 0,00 and the whole total as a negative
  // difference.
  EXPECT_TRUE(t.contains(QStringLiteral("Prazo %1 0,00 %2").arg(m(a.fiado), m(-a.fiado))));

  // Figures: commission always 0, NFC-e without the unsent contingency and the cancelled one.
  EXPECT_TRUE(t.contains(QStringLiteral("Comissão: 0,00")));
  // The sales made in the session, the order slip's too.
  EXPECT_TRUE(t.contains(QStringLiteral("Atendimentos: 9")));
  // Counted are 102 and 106. Sale 102 is worth 50,00, as the guide's line shows, which leaves
  // 20,00 for 106 in the total of 70,00.
  EXPECT_TRUE(t.contains(QStringLiteral("Qtde Fiscal: 2")));
  EXPECT_TRUE(t.contains(QStringLiteral("Total Fiscal: 70,00")));

  // Products per product and price, by sale total descending (item total - discount; cost from mat_012 + mat_006).
  const qsizetype p1 = t.indexOf(QStringLiteral("1 7891000100103 PIZZA CALABRESA PIZZAS 40,00 2,000 78,50 1,50 30,00 48,50"));
  const qsizetype p2 = t.indexOf(QStringLiteral("REFRIGERANTE BEBIDAS 15,00 3,000 45,00 0,00 9,00 36,00"));
  const qsizetype p3 = t.indexOf(QStringLiteral("PIZZA CALABRESA PIZZAS 24,00 1,000 24,00 0,00 15,00 9,00"));
  // indexOf gives -1 for a text not found. With the first position above 0 and each next one
  // greater, the checks prove both that the three lines are there and that they are in order.
  EXPECT_GT(p1, 0) << qPrintable(t);
  EXPECT_GT(p2, p1);
  EXPECT_GT(p3, p2);
  // Waiter BETO: one order, 100,00 in 4 units, commission the plain sum (no percentage set).
  EXPECT_TRUE(t.contains(QStringLiteral("BETO 1 100,00 4,000 10,00")));
  // The cancelled item with its user, reason, table and module.
  EXPECT_TRUE(t.contains(QStringLiteral("REFRIGERANTE 1,000 10,00 BETO 18/12/2026 12:07 PEDIDO ERRADO 3 Mesa")));
  // Guide CAIO: 50,00 at the default 10 %.
  EXPECT_TRUE(t.contains(QStringLiteral("CAIO 1 50,00 5,00")));
}

TEST_F(CaixaRelatorioFechamento, ASessionWithoutSalesStillGivesItsPdf) {
  conn().execScript(QStringLiteral(
      "insert into caixa (id_caixa, id_empresa, data_abertura, hora_abertura, valor_inicial, id_usuario, id_situacao, "
      "                   terminal) values (20, 1, '2026-12-18 08:00', '08:00', 0, 10, 4, 'CAIXA-1');"));
  // Closing totals are stored for a session without sales as well, as they are for one with sales.
  GravarTotaisFechamento(conn(), 1, 20);
  // An older file of the session is replaced without asking.
  QFile velho(app::resolve(QStringLiteral("RelatorioCaixa20.PDF")));
  ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
  velho.write("antigo");
  // Closed before the report runs, so the old content is on disk and no open handle stands in the
  // way of replacing the file.
  velho.close();
  const QString t = pdfDoCaixa(20);
  // With no sales the average has nothing to divide by and must print as zero.
  EXPECT_TRUE(t.contains(QStringLiteral("Ticket Médio: R$ 0,00")));
  EXPECT_TRUE(t.contains(QStringLiteral("Atendimentos: 0")));
  EXPECT_TRUE(t.contains(QStringLiteral("Qtde Fiscal: 0")));
  // Splitting gives one part more than there are matches, so the size less 1 is the count: at
  // least one such line for each of the five lists.
  EXPECT_GE(t.split(QStringLiteral("Nenhum registro.")).size() - 1, 5);
}

// ----- reached by class name from the cash session report

TEST_F(CaixaRelatorioFechamento, AReportOpensTheSessionByAQueryTextAndNamedValues) {
  sessaoCompleta();
  auto f = criar();
  // Calls both methods by name, as a caller that knows only the class name would. The name and the
  // argument types must match the declared ones, or invokeMethod returns false. The direct
  // connection runs the call at once, so sql is filled when it returns.
  auto abrir = [&](const QString& consulta, const QVariantMap& valores) {
    QString sql;
    EXPECT_TRUE(QMetaObject::invokeMethod(f.get(), "TextoConsulta", Qt::DirectConnection, Q_RETURN_ARG(QString, sql),
                                          Q_ARG(QString, consulta)));
    EXPECT_TRUE(QMetaObject::invokeMethod(f.get(), "AbrirCaixaSql", Qt::DirectConnection, Q_ARG(QString, sql),
                                          Q_ARG(QVariantMap, valores)));
    return sql;
  };
  // Covers the whole day up to its last millisecond. The names must be those the query text uses.
  const QVariantMap dia{{QStringLiteral("data1"), QDateTime(QDate(2026, 12, 18), QTime(0, 0))},
                        {QStringLiteral("data2"), QDateTime(QDate(2026, 12, 18), QTime(23, 59, 59, 999))},
                        {QStringLiteral("id_caixa"), 7},
                        {QStringLiteral("id_empresa"), 1}};
  EXPECT_EQ(abrir(QStringLiteral("qrCaixa2"), dia), SqlCaixa2());
  EXPECT_EQ(f->IdCaixaAtual(), 7);
  EXPECT_EQ(f->qrCaixa->FieldByName("valor_inicial").AsFloat(), 100.0);  // company 1's session, not company 2's
  // A copy with other dates only: the session and company still match, so an empty result shows
  // that the dates take part in the filter.
  QVariantMap outroDia = dia;
  outroDia[QStringLiteral("data1")] = QDateTime(QDate(2026, 12, 17), QTime(0, 0));
  outroDia[QStringLiteral("data2")] = QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 999));
  abrir(QStringLiteral("qrCaixa2"), outroDia);
  EXPECT_TRUE(f->qrCaixa->IsEmpty());
  // This query needs no dates. Company 2 has a session 7 too, opened with 500, so the number alone
  // does not identify a session.
  EXPECT_EQ(abrir(QStringLiteral("qrCaixa3"), {{QStringLiteral("id_caixa"), 7}, {QStringLiteral("id_empresa"), 2}}),
            SqlCaixa3());
  EXPECT_EQ(f->qrCaixa->FieldByName("valor_inicial").AsFloat(), 500.0);
  // Called directly, not by name, so that the exception reaches the test without passing through
  // Qt's meta-object call. An unknown query name is an error, not an empty text.
  EXPECT_THROW(f->TextoConsulta(QStringLiteral("qrOutra")), std::invalid_argument);
}

// ----- the WhatsApp send

class EnvioWhatsCaixa : public CaixaRelatorioFechamento {
 protected:
  void SetUp() override {
    CaixaRelatorioFechamento::SetUp();
    // Stored with a slash at the end; the path received must still begin with a single one, as the
    // first test checks.
    GravarGeralTexto(QStringLiteral("WHATS_URL_GATEWAY"), servidor.endereco() + QStringLiteral("/"));
    GravarSegredoConfiguracao(QStringLiteral("WHATS_CHAVE_PADRAO"), QStringLiteral("chave-padrao"));
    GravarGeralTexto(QStringLiteral("WHATS_TELEFONE_PADRAO"), QStringLiteral("5511999990000"));
    arquivo = app::resolve(QStringLiteral("RelatorioCaixa7.PDF"));
    // The file is closed when this local object goes out of scope at the end of SetUp, so its
    // content is complete before a test sends it.
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
  }
  void telefone(const QString& t) {
    // The number is passed as a parameter, so brackets, quotes and blanks reach the column
    // unchanged.
    conn().exec(QStringLiteral("update empresas set telefone_proprietario = $1 where emp_001 = 1"), {QVariant(t)});
  }
  QString eventos() {
    // A null text or file shows as "-", which tells it apart from an empty one; the stored file is
    // shown as readable text so that it can be compared with conteudo.
    return linhas(QStringLiteral("select usuario, coalesce(texto, '-'), flag_enviado, coalesce(encode(arquivo, 'escape'), '-') "
                                 "from EVENTOS_WHATS order by id"));
  }
  // Answers 200 with an empty JSON object unless a test changes it, and keeps the requests it
  // received.
  kvtest::ServidorHttpLocal servidor{QByteArray("{}"), 200};
  QString arquivo;
  const QByteArray conteudo = QByteArrayLiteral("%PDF-1.4 resumo do caixa");
};

TEST_F(EnvioWhatsCaixa, AnAcceptedSendPostsTheExactBodyLeavesOneSentRowAndDeletesTheFile) {
  // The outer blanks, brackets and hyphen go, leaving the 11 digits 11987654321; with 55 in front
  // they become the 5511987654321 in the body.
  telefone(QStringLiteral("  (11)98765-4321 "));
  int id = 0;
  EXPECT_EQ(EnviarArquivoRelatorioCaixaWhats(conn(), 1, 10, arquivo, &id), ResultadoEnvioWhats::Enviado);
  const auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].metodo, QByteArray("POST"));
  EXPECT_EQ(pedidos[0].caminho, QByteArray("/api/WhatsGw/Send"));
  EXPECT_TRUE(pedidos[0].cabecalho("Content-Type").startsWith("application/json"));
  // The company has no key or number of its own: the installation's are used.
  EXPECT_EQ(pedidos[0].corpo,
            QByteArray("{\"apikey\":\"chave-padrao\",\"phone_number\":\"5511999990000\","
                       "\"contact_phone_number\":\"5511987654321\",\"message_custom_id\":\"Zandri Food\","
                       "\"message_type\":\"document\",\"message_body\":\"") +
                conteudo.toBase64() +
                QByteArray("\",\"download\":\"1\",\"message_body_mimetype\":\"application/pdf\","
                           "\"message_body_filename\":\"RelatorioCaixa.pdf\"}"));
  EXPECT_GT(id, 0);
  // The row of a sent report keeps no copy of the file, which is then deleted from disk as well.
  EXPECT_EQ(eventos(), QStringLiteral("10|Relatorio de Caixa enviado com sucesso!|true|-"));
  EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(EnvioWhatsCaixa, TheCompanysOwnKeyAndNumberGoIntoValidJsonEvenWithQuotes) {
  telefone(QStringLiteral("11987654321"));
  // The key is ab"c\d. Pasted unescaped into the body, its quote would end the string early.
  conn().exec(QStringLiteral("update empresas set TOKEN_WHATS = $1, TELEFONE_WHATS = '5511988887777' where emp_001 = 1"),
              {QVariant(QStringLiteral("ab\"c\\d"))});
  EnviarArquivoRelatorioCaixaWhats(conn(), 1, 10, arquivo);
  ASSERT_EQ(servidor.pedidos().size(), 1u);
  // parse throws on malformed JSON, so reaching the comparisons already proves that the body is
  // well formed.
  const auto j = nlohmann::json::parse(servidor.pedidos()[0].corpo.toStdString());
  EXPECT_EQ(j["apikey"], "ab\"c\\d");
  EXPECT_EQ(j["phone_number"], "5511988887777");
}

TEST_F(EnvioWhatsCaixa, ARejectedSendOrNoAnswerIsQueuedWithTheFile) {
  telefone(QStringLiteral("11987654321"));
  struct Caso {
    const char* nome;
    int status;  // 0: the gateway's address answers nothing
  };
  // The unreachable address comes last because it overwrites the gateway setting, which the first
  // case still needs.
  for (const Caso& c : {Caso{"recusado", 500}, Caso{"sem resposta", 0}}) {
    SCOPED_TRACE(c.nome);
    conn().exec(QStringLiteral("delete from EVENTOS_WHATS"));
    // Written anew in each pass, because the send before it removed the file.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    if (c.status) {
      servidor.responder(c.status, "{\"erro\":1}");
    } else {
      QString fechado;
      {
        // The server lives only inside this block. Once it is gone, its address is well formed but
        // nobody listens there any more.
        kvtest::ServidorHttpLocal outro;
        fechado = outro.endereco();
      }
      GravarGeralTexto(QStringLiteral("WHATS_URL_GATEWAY"), fechado);
    }
    EXPECT_EQ(EnviarArquivoRelatorioCaixaWhats(conn(), 1, 10, arquivo), ResultadoEnvioWhats::Enfileirado);
    // The queued row has no text, is marked as not sent and holds the file's content. The file on
    // disk can therefore go without losing the report.
    EXPECT_EQ(eventos(), QStringLiteral("10|-|false|") + QString::fromLatin1(conteudo));
    EXPECT_FALSE(QFile::exists(arquivo));
  }
}

TEST_F(EnvioWhatsCaixa, AnOwnerPhoneOfAnotherLengthSendsNothing) {
  // Brackets, hyphens and the like go; a blank stays and makes the number too long.
  for (const char* fone : {"(11) 98765-4321", "", "   ", "1198765432", "119876543210"}) {
    SCOPED_TRACE(fone);
    telefone(QString::fromUtf8(fone));
    EXPECT_EQ(EnviarArquivoRelatorioCaixaWhats(conn(), 1, 10, arquivo), ResultadoEnvioWhats::Ignorado);
  }
  EXPECT_TRUE(servidor.pedidos().empty());
  EXPECT_EQ(eventos(), QString());
  // Nothing was sent or queued, so the file on disk remains the only copy and is kept.
  EXPECT_TRUE(QFile::exists(arquivo));
  // The cleaning itself does not judge the length: it trims the ends, drops the marks, keeps the
  // inner blank and puts 55 in front. The refusal happens in the send.
  EXPECT_EQ(ContatoWhatsCaixa(QStringLiteral(" [11] {9876}\"5-4321/ ")), QStringLiteral("5511 987654321"));
}

}  // namespace
