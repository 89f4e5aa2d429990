// The closing summary sent to the owner's WhatsApp from the cash session
// report, against a local gateway stand-in: the owner's number, the fallback
// key and sender, both bodies and the greeting, the queue rows and messages of
// every pair of answers (no answer included), and the key kept out of logs.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <atomic>
#include <nlohmann/json.hpp>

#include "CaixaStatusSubstituto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "reports/forms/TfrmRelatorioCaixa.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

// Session 7 is still open and session 8 was closed on the day after it opened, so the two can show
// which day a greeting takes. The operator's name has quotes and accented letters, which puts both
// JSON escaping and UTF-8 to the test in the bodies sent.
const char* kDados = R"SQL(
  insert into usuarios (usu_001, usu_002, sit_001) values (10, 'JOSÉ "ZÉ"', 4);
  insert into caixa (id_caixa, id_empresa, data_abertura, data_fechamento, valor_inicial, id_usuario, id_situacao) values
    (7, 1, '2026-12-18 08:00', null, 0, 10, 4),
    (8, 1, '2026-12-18 09:00', '2026-12-19 01:30', 0, 10, 5);
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, classificacao, valor, id_formapgto) values
    (7, 1, 1, 'E', null, 0, 1), (8, 1, 1, 'E', null, 0, 1);
)SQL";

// The first eight bytes are what eventos() keeps of a stored file, so a row holding this document
// ends in "%PDF-1.4".
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4 fechamento\r\n");
// Long and distinctive, so that a plain byte search through the program's files can tell whether
// it was written there.
const QString kChave = QStringLiteral("3f2b9c1e-0000-4a6b-9d2e-5c7f8a9b0c1d");

// The gateway, the closing form and both clocks are replaced for each test. The replacement form
// writes its PDF under the number held in `caixa`, so that member has to be set before the button
// is pressed.
class WhatsRelatorioCaixaTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // Both clocks stand on the day after session 7 opened. A greeting that says 18/12/2026
    // therefore can't have taken its day from either of them.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    setRelogioServidor([](db::Connection&) { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    conn().execScript(QString::fromUtf8(kDados));
    Projeto.sEmpFantasia = QStringLiteral("BAR \"DO ZÉ\"");
    // Differs from the sessions' operator, user 10. The queue rows start with 1, so they record
    // who sends and not who ran the session.
    Projeto.iUsuario = 1;
    GravarGeralBoolean(QStringLiteral("ENVIAR_RELATORIO_CX_WHATS"), true);
    GravarGeralTexto(QStringLiteral("WHATS_URL_GATEWAY"), servidor.endereco());
    // The key goes through the secret setter, not the plain text one used for the address and the
    // sender.
    GravarSegredoConfiguracao(QStringLiteral("WHATS_CHAVE_PADRAO"), kChave);
    GravarGeralTexto(QStringLiteral("WHATS_TELEFONE_PADRAO"), QStringLiteral("5511999990000"));
    telefone(QStringLiteral("(11)98765-4321"));
    // The replaced creator is kept so that TearDown can put it back. The lambda holds `this`, so
    // it must not stay registered once the fixture is gone.
    anterior_ = SubstituirFormulario(QStringLiteral("TfrmCaixaStatus"),
                                     [this](QWidget* owner, const QVariantList&) -> std::unique_ptr<QDialog> {
                                       return std::make_unique<kvtest::CaixaStatusSubstituto>(owner, registro);
                                     });
    // Stands for the form's PDF output: a file in the program folder named after the session, such
    // as RelatorioCaixa7.PDF. The lambda must return void, because ASSERT_TRUE leaves it with a
    // bare return.
    registro.aoGerarPdf = [this](bool pdf) {
      if (!pdf) return;
      QFile f(app::resolve(QStringLiteral("RelatorioCaixa%1.PDF").arg(caixa)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(kPdf);
    };
  }
  // The form creator and the two clocks are set through free functions and would carry over into
  // the next test, so they are undone here before the database goes.
  void TearDown() override {
    SubstituirFormulario(QStringLiteral("TfrmCaixaStatus"), anterior_);
    setRelogioServidor({});
    app::setClock({});
    DbTest::TearDown();
  }
  void telefone(const QString& t) {
    conn().exec(QStringLiteral("update empresas set telefone_proprietario = $1 where emp_001 = 1"), {QVariant(t)});
  }
  // The gateway answers each post in turn with the next status (0: it closes
  // the connection without answering).
  void respostas(std::vector<int> status) {
    // The counter is shared by every copy of the handler and outlives this call. Each call to
    // respostas starts a new one at 0, so a loop can give each case its own sequence.
    auto n = std::make_shared<std::atomic<size_t>>(0);
    servidor.tratar([status, n](const kvtest::PedidoHttp&) {
      const size_t i = (*n)++;
      // Posts beyond the end of the list are answered 200. With {500} the first post is refused
      // and a second one would be accepted, so an unwanted second post shows up in the count of
      // requests and not as another error.
      const int s = i < status.size() ? status[i] : 200;
      // The result_message of a refusal is the text the form is expected to show below its own
      // heading.
      return kvtest::RespostaHttp{s, s == 200 ? QByteArray("{\"result\":\"ok\"}")
                                              : QByteArray("{\"result_message\":\"Número bloqueado\"}"),
                                  {}};
    });
  }
  // Gives one string per queue row, in the order of insertion: user, first five characters of the
  // text, sent flag, first eight of the file. A null becomes "-", so "1|Olá, |true|-" is a sent
  // row without a file and "1|-|false|%PDF-1.4" an unsent one without a text.
  QStringList eventos() {
    auto q = AbrirConsulta(conn(),
                           QStringLiteral("select usuario, coalesce(texto, '-') as texto, flag_enviado, "
                                          "coalesce(encode(arquivo, 'escape'), '-') as arquivo, data from EVENTOS_WHATS order by id"),
                           {});
    QStringList r;
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1|%2|%3|%4")
               .arg(q->FieldByName("usuario").AsString(), q->FieldByName("texto").AsString().left(5),
                    q->FieldByName("flag_enviado").AsBoolean() ? QStringLiteral("true") : QStringLiteral("false"),
                    q->FieldByName("arquivo").AsString().left(8));
    return r;
  }
  // The form with the session `caixa` current, the button pressed.
  QStringList pressionar(int idCaixa) {
    // Set before the click, since the PDF callback builds its file name from it.
    caixa = idCaixa;
    TfrmRelatorioCaixa f;
    f.FormShow();
    f.edCaixa->setText(QString::number(idCaixa));
    f.FiltrarCaixas();
    // Created after the filter has run, so the texts returned are those of the click alone. Any
    // dialog is let through and recorded; an empty list means that nothing was shown.
    ScriptedDialogs d;
    d.allowAll();
    f.btWhatsClick();
    return d.texts();
  }

  // Unless a test calls respostas, each post gets status 200 with an empty JSON object, which the
  // form takes as accepted.
  kvtest::ServidorHttpLocal servidor{QByteArray("{}"), 200};
  kvtest::RegistroCaixaStatus registro;
  CriadorFormulario anterior_;
  int caixa = 7;
};

// The typed number loses its brackets, hyphen and outer blanks and gets 55 in front:
// "(11)98765-4321" becomes 5511987654321, 13 characters, and is sent. The refused ones come to 14,
// 0, 11 and 15 characters. An empty phone stays empty in the message, without the 55.
TEST_F(WhatsRelatorioCaixaTest, TheOwnersPhoneAsTypedDecidesWhetherAnythingIsSent) {
  const struct {
    const char* fone;
    const char* recusa;  // the number the refusal names; null: sent
  } casos[] = {{"(11)98765-4321", nullptr},
               {" [11] 98765-4321 ", "5511 98765-4321"},  // a blank inside stays
               {"", ""},
               {"119876543", "55119876543"},
               {"(11) 9876543210", "5511 9876543210"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fone);
    // The cases share one database and one call record, so what an accepted case leaves behind
    // must go before the next one checks that both are empty.
    conn().exec(QStringLiteral("delete from EVENTOS_WHATS"));
    registro.chamadas.clear();
    telefone(QString::fromUtf8(c.fone));
    // The server keeps its requests from case to case, so each case is measured from the count
    // before it.
    const size_t antes = servidor.pedidos().size();
    const QStringList textos = pressionar(7);
    if (c.recusa) {
      QString esperado = QString::fromUtf8(c.recusa);
      // The table keeps the hyphen as typed, while the refusal names the number without it.
      esperado.remove(QLatin1Char('-'));
      EXPECT_EQ(textos, QStringList{QStringLiteral("Telefone %1 da empresa não preenchido corretamente, verifique!").arg(esperado)});
      EXPECT_EQ(servidor.pedidos().size(), antes);
      EXPECT_TRUE(registro.chamadas.isEmpty());  // no PDF produced
      EXPECT_TRUE(eventos().isEmpty());
    } else {
      EXPECT_TRUE(textos.isEmpty());
      // One post for the greeting and one for the document.
      EXPECT_EQ(servidor.pedidos().size(), antes + 2);
    }
  }
}

TEST_F(WhatsRelatorioCaixaTest, BothBodiesExactWithTheFallbackKeyAndSender) {
  EXPECT_TRUE(pressionar(7).isEmpty());
  const auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].caminho, QByteArray("/api/WhatsGw/Send"));
  EXPECT_TRUE(pedidos[0].cabecalho("Content-Type").startsWith("application/json"));
  // The session is still open: its opening day; a no-break space before the name.
  const QByteArray saudacao = QByteArray("Ol\xc3\xa1, \\r\\n\\r\\nSegue fechamento de caixa detalhado do dia 18/12/2026, "
                                         "operador\xc2\xa0JOS\xc3\x89 \\\"Z\xc3\x89\\\".");
  // Compared byte by byte, so the order of the fields counts too. Line breaks and quotes must be
  // escaped, while accented letters and the no-break space go as plain UTF-8.
  EXPECT_EQ(pedidos[0].corpo, QByteArray("{\"apikey\":\"") + kChave.toUtf8() +
                                  "\",\"phone_number\":\"5511999990000\",\"contact_phone_number\":\"5511987654321\","
                                  "\"message_custom_id\":\"BAR \\\"DO Z\xc3\x89\\\"\",\"message_type\":\"text\","
                                  "\"message_body\":\"" + saudacao + "\",\"check_status\":\"1\"}");
  // The document goes as base64 under a fixed file name without the session number, unlike the
  // file on disk.
  EXPECT_EQ(pedidos[1].corpo, QByteArray("{\"apikey\":\"") + kChave.toUtf8() +
                                  "\",\"phone_number\":\"5511999990000\",\"contact_phone_number\":\"5511987654321\","
                                  "\"message_custom_id\":\"BAR \\\"DO Z\xc3\x89\\\"\",\"message_type\":\"document\","
                                  "\"message_body\":\"" + kPdf.toBase64() +
                                  "\",\"download\":\"1\",\"message_body_mimetype\":\"application/pdf\","
                                  "\"message_body_filename\":\"RelatorioCaixa.pdf\"}");
  // The order matters: the form gets its query and its values before it is asked for the PDF, and
  // it is released at the end.
  EXPECT_EQ(registro.chamadas, (QStringList{QStringLiteral("criado"), QStringLiteral("sql:<qrCaixa3>"),
                                            QStringLiteral("valores:id_caixa=7;id_empresa=1"),
                                            QStringLiteral("fechamento:pdf"), QStringLiteral("liberado")}));
  // The PDF is only a step on the way to the post and must not stay in the program folder.
  EXPECT_FALSE(QFile::exists(app::resolve(QStringLiteral("RelatorioCaixa7.PDF"))));
}

TEST_F(WhatsRelatorioCaixaTest, TheCompanysOwnKeyAndSenderAndAClosedSessionsDay) {
  // With both columns filled, the company's values must win over the fallback key and sender that
  // SetUp has stored.
  conn().exec(QStringLiteral("update empresas set TOKEN_WHATS = 'chave-da-empresa', TELEFONE_WHATS = '5521988887777' "
                             "where emp_001 = 1"));
  pressionar(8);
  ASSERT_EQ(servidor.pedidos().size(), 2u);
  const auto j = nlohmann::json::parse(servidor.pedidos()[0].corpo.toStdString());
  EXPECT_EQ(j["apikey"], "chave-da-empresa");
  EXPECT_EQ(j["phone_number"], "5521988887777");
  // Session 8 opened on the 18th and closed at 01:30 on the 19th; the closing day is the one
  // named.
  EXPECT_EQ(QString::fromStdString(j["message_body"].get<std::string>()),
            SaudacaoFechamentoCaixa(QDate(2026, 12, 19), QStringLiteral("JOSÉ \"ZÉ\"")));
  // The day is also checked as literal text, so the test doesn't rest on the greeting function
  // alone.
  EXPECT_TRUE(QString::fromStdString(j["message_body"].get<std::string>()).contains(QStringLiteral("do dia 19/12/2026,")));
}

// An accepted document leaves a row with the greeting text and no file. A refused one leaves its
// bytes in an unsent row. When the greeting itself is refused the document is not posted at all,
// hence one post, but it is still queued with its bytes.
TEST_F(WhatsRelatorioCaixaTest, EachPairOfAnswersLeavesItsRowsAndMessage) {
  const QString erro = QStringLiteral("Erro no envio do Whats.\r\n\r\nNúmero bloqueado");
  const struct {
    const char* nome;
    std::vector<int> status;  // 0: no answer
    size_t posts;
    QStringList linhas;
    QStringList mensagens;
  } casos[] = {
      {"aceito e aceito", {200, 200}, 2, {"1|Olá, |true|-", "1|Olá, |true|-"}, {}},
      {"aceito e recusado", {200, 500}, 2, {"1|Olá, |true|-", "1|-|false|%PDF-1.4"}, {erro}},
      {"recusado", {500}, 1, {"1|Olá, |false|-", "1|-|false|%PDF-1.4"}, {erro}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().exec(QStringLiteral("delete from EVENTOS_WHATS"));
    const size_t antes = servidor.pedidos().size();
    respostas(c.status);
    EXPECT_EQ(pressionar(7), c.mensagens);
    EXPECT_EQ(servidor.pedidos().size() - antes, c.posts);
    EXPECT_EQ(eventos(), c.linhas);
    // The file is removed whatever the gateway answered.
    EXPECT_FALSE(QFile::exists(app::resolve(QStringLiteral("RelatorioCaixa7.PDF"))));
  }
}

TEST_F(WhatsRelatorioCaixaTest, NoAnswerIsQueuedWithItsMessageNotRaised) {
  QString fechado;
  {
    // The address is read while this server lives and used after the block has destroyed it, so
    // that nothing answers there.
    kvtest::ServidorHttpLocal outro;
    fechado = outro.endereco();
  }
  GravarGeralTexto(QStringLiteral("WHATS_URL_GATEWAY"), fechado);
  const QStringList textos = pressionar(7);
  ASSERT_EQ(textos.size(), 1);
  EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Erro no envio do Whats.\r\n\r\n")));
  // The reason for a failed connection is worded outside this test, so it is only required that
  // some text follows the heading.
  EXPECT_GT(textos[0].size(), QStringLiteral("Erro no envio do Whats.\r\n\r\n").size());
  // The same two rows as after a refused greeting.
  EXPECT_EQ(eventos(), (QStringList{QStringLiteral("1|Olá, |false|-"), QStringLiteral("1|-|false|%PDF-1.4")}));
}

TEST_F(WhatsRelatorioCaixaTest, SwitchedOffOrWithoutAPdfNothingHappensAndTheKeyIsInNoLog) {
  GravarGeralBoolean(QStringLiteral("ENVIAR_RELATORIO_CX_WHATS"), false);
  pressionar(7);
  // With the setting off, the closing form is not even created.
  EXPECT_TRUE(registro.chamadas.isEmpty());
  GravarGeralBoolean(QStringLiteral("ENVIAR_RELATORIO_CX_WHATS"), true);
  // Now the form runs but writes no file, and without a PDF neither a post nor a queue row may
  // follow.
  registro.aoGerarPdf = {};
  pressionar(7);
  EXPECT_TRUE(servidor.pedidos().empty());
  EXPECT_TRUE(eventos().isEmpty());
  // A refused send, then every file of the program folder but the settings
  // (where the key is stored ciphered) searched for the key.
  registro.aoGerarPdf = [](bool) {
    QFile f(app::resolve(QStringLiteral("RelatorioCaixa7.PDF")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kPdf);
  };
  respostas({500});
  pressionar(7);
  // Shows that the two presses before sent nothing and that this one did use the key, without
  // which the search below would prove little.
  ASSERT_EQ(servidor.pedidos().size(), 1u);
  QDirIterator it(app::programDir(), QDir::Files, QDirIterator::Subdirectories);
  // Counts the files searched, so that the test can't pass on a folder where there was nothing to
  // read.
  int lidos = 0;
  while (it.hasNext()) {
    const QString nome = it.next();
    if (nome.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) continue;
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(kChave.toUtf8())) << f.fileName().toStdString();
    ++lidos;
  }
  EXPECT_GT(lidos, 0);
}

}  // namespace
