/*
 * Checks an online-store connector end to end: its settings, the HTTP requests it sends, its
 * reading of the answers and the JSON records it fills. Settings come from company row 1 of the
 * test database and from an ini file, so a test prepares both before it creates a client. The
 * client then talks to a local HTTP server that gives canned answers and records the requests, and
 * the assertions compare return values, client fields and recorded requests. The later tests need
 * neither database nor server: they call the record parsers and the static text helpers directly.
 */
#include <gtest/gtest.h>

#include "QtApp.h"
#include "TestDatabase.h"
#include "common/IntegracaoEcommerce.h"
#include "platform/app/AppPaths.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "ServidorHttpLocal.h"

#include <QFile>
#include <functional>

namespace {

// md5("K7x2Pq9LmZ" + "loja@exemplo.com.br"), worked out apart from the program.
const QString kToken = QStringLiteral("f56c606e1f0ffa73faac6318df475cd4");

// Fixture for the tests that need settings. It makes company 1 an active store with a known e-mail
// and leaves the ini file to configurar(), which a test calls before it builds a config or a
// client.
class IntegracaoEcommerceTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because the update below runs on conn(), which is inherited from
    // it.
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // This e-mail is the one hashed into kToken, so changing either without the other breaks the
    // token comparisons. Company 1 must already exist: an update that matches no row changes
    // nothing and raises no SQL error.
    conn().execScript(
        QStringLiteral("update empresas set emp_014 = 'loja@exemplo.com.br', ecommerce_ativo = true "
                       " where emp_001 = 1"));
  }

  // Writes the address and the token prefix and leaves the other keys of the section alone, which
  // the test of opening and closing relies on for its Status value. The default prefix is the one
  // kToken was worked out with.
  void configurar(const QString& url, const QString& prefixo = QStringLiteral("K7x2Pq9LmZ")) {
    ini::IniFile ini(TConfigECommerce::ArquivoIntegracaoLoja());
    ini.WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("URL"), url);
    ini.WriteString(QStringLiteral("INTEGRACAO"), QStringLiteral("PREFIXO_TOKEN"), prefixo);
  }
};

TEST_F(IntegracaoEcommerceTest, SettingsComeFromTheCompanyAndTheIniFile) {
  // The slash at the end is deliberate: the loaded URL is expected without it, so a script name
  // can be joined with a single slash.
  configurar(QStringLiteral("https://loja.exemplo.com.br/gerente1/"));
  TConfigECommerce config;
  EXPECT_EQ(config.URL, QStringLiteral("https://loja.exemplo.com.br/gerente1"));
  EXPECT_EQ(config.Email, QStringLiteral("loja@exemplo.com.br"));
  EXPECT_EQ(config.Token, kToken);
  EXPECT_TRUE(config.Ativo);
  // Blanks around the e-mail do not change the token.
  EXPECT_EQ(TConfigECommerce::CalcularToken(QStringLiteral("K7x2Pq9LmZ"), QStringLiteral("  loja@exemplo.com.br \t")),
            kToken);
}

// An answer counts as taken when its body reads as the number of the requested situation, 5 for a
// cancellation. The HTTP status plays no part in that, as the rows with 500 and 404 show.
TEST_F(IntegracaoEcommerceTest, CancelledStatusIsSentAndOnlyTheAnswerFiveCountsAsTaken) {
  kvtest::ServidorHttpLocal loja;
  configurar(loja.endereco() + QStringLiteral("/gerente1"));

  struct Caso {
    int status;
    const char* corpo;
    bool aceito;
    // Expected FResponse: the number read from the body, or -1 when the body is not a number. So
    // "2" gives false with 2, while "5 " gives false with -1.
    int resposta;
  } casos[] = {
      {200, "5", true, 5},  {200, "5 ", false, -1},  // a trailing blank is not a number
      {200, "2", false, 2}, {200, "<html><body>erro</body></html>", false, -1},
      {500, "5", true, 5},  // an error status is an answer like any other
      {404, "", false, -1},
  };
  // Counts the calls so that the server's record can be checked against it: a refused or failed
  // answer must not lead to a second request.
  int enviados = 0;
  for (const Caso& c : casos) {
    loja.responder(c.status, QByteArray(c.corpo));
    TIntegracaoEcommerce cliente;
    EXPECT_EQ(cliente.StatusCancelado(123), c.aceito) << c.corpo;
    EXPECT_EQ(cliente.FResponse, c.resposta) << c.corpo;
    ++enviados;
  }
  const QStringList pedidos = loja.linhasPedido();
  ASSERT_EQ(pedidos.size(), enviados);
  // The whole request line is compared, which fixes the order of the parameters and the '@' left
  // unencoded.
  EXPECT_EQ(pedidos.first(), QStringLiteral("GET /gerente1/_mudancaStatus.php?email=loja@exemplo.com.br&token=") +
                                 kToken + QStringLiteral("&idPedido=123&situacao=5 HTTP/1.1"));
}

TEST_F(IntegracaoEcommerceTest, NoStoreOrNoAnswerGivesFalseWithoutRaising) {
  {
    // No address configured: nothing is sent.
    configurar(QString());
    // With an empty address the call must still return normally, with the same -1 that stands for
    // an unusable answer.
    TIntegracaoEcommerce cliente;
    EXPECT_FALSE(cliente.StatusCancelado(7));
    EXPECT_EQ(cliente.FResponse, -1);
  }
  // The temporary server lives only inside the inner block. It lends a port number that was free a
  // moment ago, and it must be gone before the loop, or the first address would reach a live
  // server.
  int portaLivre = 0;
  {
    kvtest::ServidorHttpLocal temporario;
    portaLivre = temporario.porta();
  }
  // Three different ways to fail: a port where nobody listens, a scheme other than HTTP, and a
  // text that is no address at all.
  for (const QString& url : {QStringLiteral("http://127.0.0.1:%1/gerente1").arg(portaLivre),
                             QStringLiteral("ftp://127.0.0.1/gerente1"), QStringLiteral("nao e um endereco")}) {
    configurar(url);
    TIntegracaoEcommerce cliente;
    EXPECT_FALSE(cliente.StatusCancelado(7)) << url.toStdString();
    EXPECT_EQ(cliente.FResponse, -1) << url.toStdString();
  }
}


// A query value as the store's PHP reads it: '+' is a blank, %XX a byte.
QString valorRecebido(const QByteArray& caminho, const QString& chave) {
  // Without a '?' indexOf gives -1, so the cut starts at 0 and the whole text is searched.
  const QByteArray consulta = caminho.mid(caminho.indexOf('?') + 1);
  for (const QByteArray& par : consulta.split('&')) {
    const qsizetype igual = par.indexOf('=');
    if (QString::fromUtf8(par.left(igual)) != chave) continue;
    QByteArray v = par.mid(igual + 1);
    // The '+' must be replaced before the percent decoding. "pizza%2Bcentro" then comes out as
    // "pizza+centro"; in the opposite order the decoded '+' would become a blank.
    v.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(v));
  }
  // A marker instead of an empty string, so that a missing parameter is not mistaken for one sent
  // empty.
  return QStringLiteral("<ausente>");
}

TEST_F(IntegracaoEcommerceTest, SettingsReadTheStoreIdsAndTheTokenPrefixKeptAsASecret) {
  // The null in ecommerce_id2 is there to show that an unset id reads as an empty string and not
  // as "0".
  conn().execScript(QStringLiteral("update empresas set ecommerce_id1 = 11, ecommerce_id2 = null, ecommerce_id10 = 1010"
                                   " where emp_001 = 1"));
  // Here the prefix is stored in the form GuardarSegredo returns, while other tests store it as
  // plain text. Both must lead to the same token.
  configurar(QStringLiteral("http://127.0.0.1:1/gerente1"), seg::GuardarSegredo(QStringLiteral("K7x2Pq9LmZ")));
  TConfigECommerce config;
  EXPECT_EQ(config.Token, kToken);
  EXPECT_EQ(config._1, QStringLiteral("11"));
  EXPECT_EQ(config._2, QString());
  EXPECT_EQ(config._10, QStringLiteral("1010"));
  // Position 10 gives the same value as the field _10. The positions 0 and 11 are out of range and
  // give an empty string instead of failing.
  EXPECT_EQ(config.IdLoja(10), QStringLiteral("1010"));
  EXPECT_EQ(config.IdLoja(0), QString());
  EXPECT_EQ(config.IdLoja(11), QString());
  // Saving writes nothing, not even the ini file it read.
  const QString antes = [] {
    // The file is read in full before Gravar() runs, to have something to compare with afterwards.
    QFile f(TConfigECommerce::ArquivoIntegracaoLoja());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  }();
  // The value in memory is made to differ from the file first; otherwise a Gravar() that did write
  // could go unnoticed.
  config.URL = QStringLiteral("http://outro");
  config.Gravar();
  // A new object loads the settings again, so this checks what is stored and not the field just
  // changed.
  EXPECT_EQ(TConfigECommerce().URL, QStringLiteral("http://127.0.0.1:1/gerente1"));
  // Comparing the full text also catches a change to another key or to the layout, which reading
  // the URL back would miss.
  QFile f(TConfigECommerce::ArquivoIntegracaoLoja());
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(QString::fromUtf8(f.readAll()), antes);
}

// Table of the operations with the exact request each must produce. A change of script name,
// method, parameter order or situation number shows up here.
TEST_F(IntegracaoEcommerceTest, EveryOperationSendsItsScriptMethodAndQuery) {
  kvtest::ServidorHttpLocal loja;
  configurar(loja.endereco() + QStringLiteral("/gerente1"));
  const QString base = QStringLiteral("email=loja@exemplo.com.br&token=") + kToken;
  struct Caso {
    const char* nome;
    // Wraps operations with different signatures, some with an order number and some without, in
    // one callable type. The result is dropped, since this test looks at the request alone.
    std::function<void(TIntegracaoEcommerce&)> operacao;
    QByteArray metodo;
    QByteArray script;
    QString consulta;  // after email and token
    bool comSerial = false;  // the fetches name the installation first
  } casos[] = {
      {"AbrirLoja", [](TIntegracaoEcommerce& c) { c.AbrirLoja(); }, "GET", "/gerente1/_abreLoja.php", ""},
      {"FecharLoja", [](TIntegracaoEcommerce& c) { c.FecharLoja(); }, "GET", "/gerente1/_fechaLoja.php", ""},
      {"StatusLojaAberto", [](TIntegracaoEcommerce& c) { c.StatusLojaAberto(); }, "GET", "/gerente1/_testaLoja.php",
       ""},
      {"StatusEmPreparo", [](TIntegracaoEcommerce& c) { c.StatusEmPreparo(321); }, "GET",
       "/gerente1/_mudancaStatus.php", "&idPedido=321&situacao=2"},
      {"StatusEntrega", [](TIntegracaoEcommerce& c) { c.StatusEntrega(321); }, "GET", "/gerente1/_mudancaStatus.php",
       "&idPedido=321&situacao=3"},
      {"StatusEntregue", [](TIntegracaoEcommerce& c) { c.StatusEntregue(321); }, "GET",
       "/gerente1/_mudancaStatus.php", "&idPedido=321&situacao=4"},
      {"StatusCancelado", [](TIntegracaoEcommerce& c) { c.StatusCancelado(321); }, "GET",
       "/gerente1/_mudancaStatus.php", "&idPedido=321&situacao=5"},
      {"StatusIntegrado", [](TIntegracaoEcommerce& c) { c.StatusIntegrado(321); }, "POST",
       "/gerente1/_integracaoPedido.php", "&idPedido=321&integrado=1"},
      {"StatusClienteIntegrado", [](TIntegracaoEcommerce& c) { c.StatusClienteIntegrado(321); }, "GET",
       "/gerente1/_clienteIntegrado.php", "&idPedido=321&canal=Site"},
      {"Integrar", [](TIntegracaoEcommerce& c) { c.Integrar(); }, "GET", "/gerente1/_pedidosNovos.php", "", true},
  };
  // The serial number has to be in config.ini before the clients are created, because the request
  // for new orders is expected to start its query with it.
  ini::IniFile(app::resolve(QStringLiteral("config.ini")))
      .WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("NUMERO_SERIE_HD"), QStringLiteral("A1B2C3D4"));
  // The fetch of new orders is answered with the text for an empty list. With orders in the
  // answer, Integrar() would go on to ask for customers and lines, and the check for a single new
  // request would fail.
  loja.tratar([](const kvtest::PedidoHttp& p) {
    return kvtest::RespostaHttp{200, p.caminho.contains("pedidosNovos") ? "sem pedidos novos" : "1", {}};
  });
  for (const Caso& c : casos) {
    // The server keeps its record over the whole loop, so each case is measured from the count
    // before it.
    const size_t antes = loja.pedidos().size();
    TIntegracaoEcommerce cliente;
    c.operacao(cliente);
    // A local copy of the record, which keeps the reference taken from its last element valid for
    // the checks below.
    const std::vector<kvtest::PedidoHttp> enviados = loja.pedidos();
    ASSERT_EQ(enviados.size(), antes + 1) << c.nome;
    const kvtest::PedidoHttp& p = enviados.back();
    EXPECT_EQ(p.metodo, c.metodo) << c.nome;
    // For Integrar the expected query starts "serialHD=A1B2C3D4&email="; the other rows start
    // directly with "email=" and add their own parameters after the token.
    EXPECT_EQ(QString::fromUtf8(p.caminho), QString::fromUtf8(c.script) + QLatin1Char('?') +
                                                (c.comSerial ? QStringLiteral("serialHD=A1B2C3D4&") : QString()) +
                                                base + c.consulta)
        << c.nome;
    // This holds for the POST of StatusIntegrado as well: its order number and flag are in the
    // query and the body is empty.
    EXPECT_EQ(p.corpo, QByteArray()) << c.nome;
    EXPECT_EQ(p.cabecalho("cache-control"), QByteArray("no-cache")) << c.nome;
    // Only the start is compared, so a charset after the media type is allowed.
    EXPECT_TRUE(p.cabecalho("Content-Type").startsWith("application/json")) << c.nome;
    // The e-mail and the token travel in the query only.
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray()) << c.nome;
  }
}

// Runs the four status operations against the same set of answers, with the accepted number
// changing from one operation to the next.
TEST_F(IntegracaoEcommerceTest, StatusAnswersAreReadStrictly) {
  kvtest::ServidorHttpLocal loja;
  configurar(loja.endereco() + QStringLiteral("/gerente1"));
  using Op = bool (TIntegracaoEcommerce::*)(qint64);
  struct Operacao {
    const char* nome;
    Op op;
    // The situation number the operation sends, which is also the only number that counts as
    // accepted in the answer.
    int numero;
  } operacoes[] = {{"StatusEmPreparo", &TIntegracaoEcommerce::StatusEmPreparo, 2},
                   {"StatusEntrega", &TIntegracaoEcommerce::StatusEntrega, 3},
                   {"StatusEntregue", &TIntegracaoEcommerce::StatusEntregue, 4},
                   {"StatusCancelado", &TIntegracaoEcommerce::StatusCancelado, 5}};
  for (const Operacao& o : operacoes) {
    const QByteArray n = QByteArray::number(o.numero);
    // Picks a number that is valid for another operation but wrong for this one: 2 gives 3, 3
    // gives 4, 4 gives 5, and 5 goes back to 2.
    const QByteArray outro = QByteArray::number(o.numero == 5 ? 2 : o.numero + 1);
    // A blank or a plus sign before the number is accepted, but nothing may follow it. For number
    // 2, " 2" and "+2" give true with 2, while "2 ", "2\n" and "2.0" give false with -1.
    struct Caso {
      QByteArray corpo;
      bool aceito;
      int resposta;
    } casos[] = {
        {n, true, o.numero},   {" " + n, true, o.numero}, {n + " ", false, -1},   {n + "\n", false, -1},
        {outro, false, outro.toInt()}, {"<html><body>500</body></html>", false, -1}, {"", false, -1},
        {n + ".0", false, -1}, {"+" + n, true, o.numero},
    };
    for (const Caso& c : casos) {
      loja.responder(200, c.corpo);
      TIntegracaoEcommerce cliente;
      EXPECT_EQ((cliente.*o.op)(77), c.aceito) << o.nome << " [" << c.corpo.toStdString() << "]";
      EXPECT_EQ(cliente.FResponse, c.resposta) << o.nome << " [" << c.corpo.toStdString() << "]";
    }
  }
  // Open only for exactly "aberto".
  struct CasoLoja {
    // The answer is compared without trimming or folding case, so an extra blank or line break
    // means closed, just as an empty answer does.
    QByteArray corpo;
    bool aberta;
  } casosLoja[] = {{"aberto", true}, {"Aberto", false}, {"aberto ", false}, {" aberto", false},
                   {"aberto\n", false}, {"fechado", false}, {"", false}};
  for (const CasoLoja& c : casosLoja) {
    loja.responder(200, c.corpo);
    TIntegracaoEcommerce cliente;
    EXPECT_EQ(cliente.StatusLojaAberto(), c.aberta) << "[" << c.corpo.toStdString() << "]";
  }
}

TEST_F(IntegracaoEcommerceTest, TheEmailReachesTheStoreAsStoredWithTheTokenOfItsTrimmedForm) {
  // The server answers "1" to everything. That is not the 2 StatusEmPreparo needs, but its result
  // is not used here; only the recorded address matters.
  kvtest::ServidorHttpLocal loja("1");
  configurar(loja.endereco() + QStringLiteral("/gerente1"));
  struct Caso {
    const char* email;
    // A literal '+' must be sent as %2B, since a bare one would be read as a blank. Blanks and
    // tabs at the ends are kept, as %20 and %09.
    const char* consulta;  // the e-mail as it appears in the query
  } casos[] = {
      {"loja@exemplo.com.br", "loja@exemplo.com.br"},  // byte-identical
      {"pizza+centro@exemplo.com.br", "pizza%2Bcentro@exemplo.com.br"},
      {"  loja@exemplo.com.br \t", "%20%20loja@exemplo.com.br%20%09"},
      {"a&b=c#d%e@x.com", "a%26b%3Dc%23d%25e@x.com"},
      {"joão@café.com.br", "jo%C3%A3o@caf%C3%A9.com.br"},
      {"o.k-_~!$'()*,;:/?@x.com", "o.k-_~!$'()*,;:/?@x.com"},
  };
  for (const Caso& c : casos) {
    const QString email = QString::fromUtf8(c.email);
    // The e-mail goes in as a parameter because one of the cases contains a quote, which would end
    // an SQL literal early.
    db::Query q(&conn());
    q.SQL.setText(QStringLiteral("update empresas set emp_014 = :email where emp_001 = 1"));
    q.ParamByName(QStringLiteral("email")).setAsString(email);
    q.ExecSQL();
    // Created after the update and anew for every case, so that it works with the address just
    // stored.
    TIntegracaoEcommerce cliente;
    cliente.StatusEmPreparo(9);
    const QByteArray caminho = loja.pedidos().back().caminho;
    EXPECT_TRUE(caminho.startsWith(QByteArray("/gerente1/_mudancaStatus.php?email=") + c.consulta + "&token="))
        << caminho.toStdString();
    // The store reads back exactly what the company holds.
    EXPECT_EQ(valorRecebido(caminho, QStringLiteral("email")), email) << c.email;
    // The two parameters differ on purpose: the e-mail is sent with its surrounding blanks, but
    // the token is worked out from the trimmed form.
    EXPECT_EQ(valorRecebido(caminho, QStringLiteral("token")),
              TConfigECommerce::CalcularToken(QStringLiteral("K7x2Pq9LmZ"), email.trimmed()))
        << c.email;
  }
  // Blanks around the e-mail leave the token as it was.
  EXPECT_EQ(valorRecebido(loja.pedidos()[2].caminho, QStringLiteral("token")), kToken);
  // The index follows the order of the table, as each case sends one request: 0 is the plain
  // address and 2 is the same address with blanks around it.
  EXPECT_EQ(valorRecebido(loja.pedidos()[0].caminho, QStringLiteral("token")), kToken);
}

// The local state must follow what the store confirmed. Only a plain 200 counts: 204, a redirect,
// an error or no connection all give false and leave Status as it was.
TEST_F(IntegracaoEcommerceTest, OpeningAndClosingWriteTheStateOnlyAfterA200) {
  kvtest::ServidorHttpLocal loja;
  configurar(loja.endereco() + QStringLiteral("/gerente1"));
  struct Caso {
    bool abrir;
    int status;  // 0: no server listening
    bool ok;
    int gravado;  // Status in the ini file afterwards (9: the value before)
  } casos[] = {
      {true, 200, true, 1}, {false, 200, true, 0}, {true, 500, false, 9}, {false, 404, false, 9},
      {true, 204, false, 9}, {true, 301, false, 9}, {true, 0, false, 9},  {false, 0, false, 9},
  };
  for (const Caso& c : casos) {
    // 9 is a value neither operation writes, as opening writes 1 and closing writes 0, so finding
    // it afterwards proves the key was not touched.
    ini::IniFile(TConfigECommerce::ArquivoIntegracaoLoja()).WriteInteger(QStringLiteral("INTEGRACAO"),
                                                                         QStringLiteral("Status"), 9);
    if (c.status == 0)
      configurar(QStringLiteral("http://127.0.0.1:%1/gerente1").arg(kvtest::PortaSemServidor()));
    else
      configurar(loja.endereco() + QStringLiteral("/gerente1"));
    // With status 0 this setting has no effect, since the client was pointed at a port without a
    // server.
    loja.responder(c.status, "ok");
    TIntegracaoEcommerce cliente;
    EXPECT_EQ(c.abrir ? cliente.AbrirLoja() : cliente.FecharLoja(), c.ok) << c.abrir << " " << c.status;
    // The default of -1 is in no row of the table, so a key that had vanished would fail the check
    // too.
    EXPECT_EQ(ini::IniFile(TConfigECommerce::ArquivoIntegracaoLoja())
                  .ReadInteger(QStringLiteral("INTEGRACAO"), QStringLiteral("Status"), -1),
              c.gravado)
        << c.abrir << " " << c.status;
  }
}

// Records what the writer step saw.
class IntegracaoGravando : public TIntegracaoEcommerce {
 public:
  // Tells a pass that wrote nothing from one that wrote an empty list, which the copied orders
  // alone could not show.
  int gravacoes = 0;
  TECommercePedidos vistos;

 protected:
  // Stands in for the writing step and does not call the base one, so a pass ends with the orders
  // in memory.
  void GravarPedidos() override {
    ++gravacoes;
    // Copies the orders as they are at this moment. If customers or lines were added after the
    // writing step, the copy would differ from the final list.
    vistos = Pedidos();
  }
};

// The list comes as a bare array, unlike the records' own JSON, which wraps it in an object under
// "items". The first number does not fit in 32 bits, "frete" is a number written as text, and the
// second order has an upper-case key and is already marked as integrated.
const QByteArray kPedidosNovos = R"([
  {"idPedido": 9000000001, "canal": 2, "formaPagamento": 3, "idCliente": 41, "idEndereco": 7, "idMotoqueiro": 0,
   "situacao": 1, "tipoRetirada": 0, "integrado": 0, "dataPedido": "2026-12-19 18:30:00", "obs": "sem cebola",
   "desconto": 1.5, "frete": "6.00", "taxa": 0, "total": 52.4, "troco": 100, "valorPagamento": 100,
   "valorPedido": 47.9},
  {"IDPEDIDO": 9000000002, "integrado": 1, "idCliente": 42, "total": 10}
])";

// The null in "telefone2" must be read as an empty string and must not make the customer
// unreadable.
const QByteArray kCliente = R"({"idCliente": 41, "status": 1, "nome": "Maria Souza", "email": "maria@x.com",
  "senha": "", "dataNascimento": "1990-05-01", "telefone": "11999990000", "telefone2": null,
  "endereco": "Rua A", "numero": "10", "complemento": "ap 2", "referencia": "perto da praca",
  "cidade": "Sao Paulo", "estado": "SP"})";

// The store puts bare false values among the lines.
const QByteArray kItens = R"([false,
  {"id": 1, "idPedido": 900, "idPrato": 5, "nomePrato": "Pizza false, grande", "fotoPrato": "", "detalhes": "",
   "observacao": "", "codigoPDV": "101", "qtde": 1, "valor": 45.9, "valorExtra": 0, "item_nao_vinculado": false},
  {"id": 2, "idPedido": 900, "idPrato": 6, "nomePrato": "Refrigerante", "codigoPDV": "202", "qtde": "2",
   "valor": "1.0", "valorExtra": 0.25, "item_nao_vinculado": true}
  ,false])";

// Follows one full pass: the list is fetched, each order not yet integrated gets its customer and
// its lines, and then the writing step runs once.
TEST_F(IntegracaoEcommerceTest, NewOrdersAreReadWithTheirCustomerAndItems) {
  kvtest::ServidorHttpLocal loja;
  configurar(loja.endereco() + QStringLiteral("/gerente1"));
  // The three routes cover the scripts a pass asks for; the counts at the end show which of them
  // were used and how often.
  loja.rota("GET", "/gerente1/_pedidosNovos.php", 200, kPedidosNovos);
  loja.rota("GET", "/gerente1/_dadosCliente.php", 200, kCliente);
  loja.rota("GET", "/gerente1/_detalhesPedido.php", 200, kItens);

  IntegracaoGravando cliente;
  QStringList log;
  cliente.Fmemo = [&log](const QString& linha) { log << linha; };
  cliente.Integrar();
  EXPECT_TRUE(cliente.FtemPedido);
  EXPECT_EQ(cliente.gravacoes, 1);
  const TECommercePedidos& lidos = cliente.Pedidos();
  EXPECT_EQ(cliente.vistos, lidos);  // the writer step sees the complete orders
  ASSERT_EQ(lidos.Items.size(), 2);
  const UECommerce_Pedidos::TItems& p = lidos.Items[0];
  EXPECT_EQ(p.idPedido, Q_INT64_C(9000000001));
  EXPECT_EQ(p.canal, 2);
  EXPECT_EQ(p.idCliente, 41);
  EXPECT_EQ(p.obs, QStringLiteral("sem cebola"));
  EXPECT_DOUBLE_EQ(p.frete, 6.0);
  EXPECT_DOUBLE_EQ(p.total, 52.4);
  ASSERT_TRUE(p.cliente.has_value());
  EXPECT_EQ(p.cliente->nome, QStringLiteral("Maria Souza"));
  EXPECT_EQ(p.cliente->telefone2, QString());
  EXPECT_EQ(p.cliente->cidade, QStringLiteral("Sao Paulo"));
  ASSERT_EQ(p.items.Items.size(), 2);
  // The name contains "false," inside a string. It must survive the step that takes the bare false
  // values out of this answer.
  EXPECT_EQ(p.items.Items[0].nomePrato, QStringLiteral("Pizza false, grande"));
  EXPECT_FALSE(p.items.Items[0].item_nao_vinculado);
  EXPECT_EQ(p.items.Items[1].codigoPDV, QStringLiteral("202"));
  // The quantity arrives as the text "2" and must still be read as a number.
  EXPECT_DOUBLE_EQ(p.items.Items[1].qtde, 2.0);
  EXPECT_DOUBLE_EQ(p.items.Items[1].valorExtra, 0.25);
  EXPECT_TRUE(p.items.Items[1].item_nao_vinculado);
  // The order already integrated is listed but neither its customer nor its lines are asked for.
  EXPECT_EQ(lidos.Items[1].idPedido, Q_INT64_C(9000000002));
  EXPECT_FALSE(lidos.Items[1].cliente.has_value());
  EXPECT_TRUE(lidos.Items[1].items.Items.isEmpty());
  const auto clientes = loja.pedidos("GET", "/gerente1/_dadosCliente.php");
  ASSERT_EQ(clientes.size(), 1u);
  // Both ids come from the order itself, so the customer is asked for together with the address
  // chosen for that order.
  EXPECT_TRUE(clientes[0].caminho.endsWith("&idCliente=41&idEndereco=7")) << clientes[0].caminho.toStdString();
  const auto itens = loja.pedidos("GET", "/gerente1/_detalhesPedido.php");
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_TRUE(itens[0].caminho.endsWith("&idPedido=9000000001")) << itens[0].caminho.toStdString();
  // A pass that finds orders logs one line. Only its ending is compared, which leaves open what
  // stands before the colon.
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].endsWith(QStringLiteral(" : Buscando pedidos no ECOMMERCE"))) << log[0].toStdString();
}

// Separates failures a pass can live with from those that stop it. An unreadable customer leaves
// the order without one, but an unreadable list or unreadable lines prevent writing altogether.
TEST_F(IntegracaoEcommerceTest, NoNewOrdersOrUnreadableAnswers) {
  kvtest::ServidorHttpLocal loja;
  configurar(loja.endereco() + QStringLiteral("/gerente1"));
  struct Caso {
    const char* nome;
    QByteArray pedidos, cliente, itens;
    bool semEscrita;  // an unreadable answer stops the writing of the pass
    // Checked only in the rows that may write; the others leave the loop before the comparison.
    int listados;
    // At most 1, because the second order of the sample is already integrated. It is 1 even with
    // unreadable lines: the customer is still asked for in that pass.
    size_t pedidosCliente;  // customer requests made
  } casos[] = {
      {"sem pedidos", "sem pedidos novos", kCliente, kItens, false, 0, 0},
      {"cliente ilegivel", kPedidosNovos, "<html>erro</html>", kItens, false, 2, 1},
      {"cliente vazio", kPedidosNovos, "", kItens, false, 2, 1},
      {"itens ilegiveis", kPedidosNovos, kCliente, "<html>erro</html>", true, 0, 1},
      {"lista ilegivel", "<html>erro</html>", kCliente, kItens, true, 0, 0},
  };
  for (const Caso& c : casos) {
    // Earlier cases stay in the server's record, so the requests of this case are counted from
    // here.
    const size_t clientesAntes = loja.pedidos("GET", "/gerente1/_dadosCliente.php").size();
    const auto pedidosCliente = [&] { return loja.pedidos("GET", "/gerente1/_dadosCliente.php").size() - clientesAntes; };
    loja.rota("GET", "/gerente1/_pedidosNovos.php", 200, c.pedidos);
    loja.rota("GET", "/gerente1/_dadosCliente.php", 200, c.cliente);
    loja.rota("GET", "/gerente1/_detalhesPedido.php", 200, c.itens);
    IntegracaoGravando cliente;
    QStringList log;
    cliente.Fmemo = [&log](const QString& linha) { log << linha; };
    // The failure must stay inside Integrar(): it does not raise, it clears FPodeGravar and the
    // writing step is not reached.
    if (c.semEscrita) {
      EXPECT_NO_THROW(cliente.Integrar()) << c.nome;
      EXPECT_EQ(cliente.gravacoes, 0) << c.nome;
      EXPECT_FALSE(cliente.FPodeGravar) << c.nome;
      EXPECT_EQ(pedidosCliente(), c.pedidosCliente) << c.nome;
      continue;
    }
    cliente.Integrar();
    EXPECT_EQ(cliente.Pedidos().Items.size(), c.listados) << c.nome;
    EXPECT_EQ(cliente.FtemPedido, c.listados > 0) << c.nome;
    EXPECT_EQ(pedidosCliente(), c.pedidosCliente) << c.nome;
    if (c.listados > 0) {
      // The order goes on without a customer, its lines read.
      EXPECT_FALSE(cliente.Pedidos().Items[0].cliente.has_value()) << c.nome;
      EXPECT_EQ(cliente.Pedidos().Items[0].items.Items.size(), 2) << c.nome;
    } else {
      // An empty pass logs a second line after the one for the fetch, and that line ends with the
      // store's own text.
      ASSERT_EQ(log.size(), 2) << c.nome;
      EXPECT_TRUE(log[1].endsWith(QStringLiteral(" : sem pedidos novos"))) << c.nome;
    }
  }
}

// Every field gets a value that differs from its neighbours where possible, so that a field lost
// or swapped on the way through JSON breaks the equality.
TEST(RegistrosECommerce, RecordsRoundTripThroughTheirJson) {
  TECommercePedidosCliente cli;
  cli.idCliente = 41;
  cli.status = 2;
  // Accents and quotes here, and a line break in the address below, make the writer escape and the
  // reader undo it.
  cli.nome = QStringLiteral("José da Conceição \"Zé\"");
  cli.email = QStringLiteral("ze@x.com");
  cli.senha = QStringLiteral("s3nh@");
  cli.dataNascimento = QStringLiteral("1980-02-29");
  cli.telefone = QStringLiteral("11 3333-4444");
  cli.telefone2 = QStringLiteral("");
  cli.endereco = QStringLiteral("Av. São João\nfundos");
  cli.numero = QStringLiteral("1000");
  cli.complemento = QStringLiteral("sala 3");
  cli.referencia = QStringLiteral("ao lado do banco");
  cli.cidade = QStringLiteral("São Paulo");
  cli.estado = QStringLiteral("SP");
  EXPECT_EQ(TECommercePedidosCliente::FromJsonString(cli.ToJsonString()), cli);

  UECommerce_Pedidos_Itens::TItems linha;
  linha.id = 1;
  linha.idPedido = 900;
  linha.idPrato = 5;
  linha.nomePrato = QStringLiteral("Pizza meio a meio");
  linha.fotoPrato = QStringLiteral("https://x/y.png");
  linha.detalhes = QStringLiteral("borda recheada");
  linha.observacao = QStringLiteral("bem passada");
  linha.codigoPDV = QStringLiteral("0101");
  linha.qtde = 1.5;
  // The amounts have at most four decimals, because reading rounds to four. A value such as
  // 45.98751 would not come back equal.
  linha.valor = 45.9875;
  linha.valorExtra = 0.0001;
  linha.item_nao_vinculado = true;

  UECommerce_Pedidos::TItems pedido;
  pedido.idPedido = Q_INT64_C(9007199254740993);  // beyond a double's exact integers
  pedido.canal = 2;
  pedido.formaPagamento = 3;
  pedido.idCliente = 41;
  pedido.idEndereco = 7;
  pedido.idMotoqueiro = 8;
  pedido.situacao = 4;
  pedido.tipoRetirada = 1;
  pedido.integrado = 1;
  pedido.dataPedido = QStringLiteral("2026-12-19T18:30:00Z");
  pedido.obs = QStringLiteral("troco para 100");
  pedido.desconto = 1.25;
  pedido.frete = 6;
  pedido.taxa = 0.99;
  pedido.total = 1234567.8912;
  pedido.troco = 100;
  pedido.valorPagamento = 100;
  pedido.valorPedido = 47.9;
  pedido.cliente = cli;
  // Both lines start as the same copy, then the second gets another id and the opposite flag, so
  // that a change of order would be noticed.
  pedido.items.Items = {linha, linha};
  pedido.items.Items[1].id = 2;
  pedido.items.Items[1].item_nao_vinculado = false;

  // The second order has no customer. That absence must come back as an absence and not as a
  // customer with empty fields.
  TECommercePedidos pedidos;
  UECommerce_Pedidos::TItems semCliente;
  semCliente.idPedido = 3;
  pedidos.Items = {pedido, semCliente};
  const TECommercePedidos lidos = TECommercePedidos::FromJsonString(pedidos.ToJsonString());
  EXPECT_EQ(lidos, pedidos);
  EXPECT_FALSE(lidos.Items[1].cliente.has_value());
  EXPECT_EQ(TECommercePedido::FromJsonString(pedido.items.ToJsonString()), pedido.items);
  // Keys are the field names in camel case.
  EXPECT_TRUE(pedidos.ToJsonString().startsWith(QStringLiteral("{\"items\":[{\"idPedido\":9007199254740993,")))
      << pedidos.ToJsonString().toStdString();
}

TEST(RegistrosECommerce, ReadingMatchesKeysWithoutCaseAndTakesNumbersWrittenAsText) {
  // Reading is tolerant with single values: "6" and 7.0 become integers and 123 becomes the text
  // "123". What cannot be converted falls back to 0 or empty, as with null, "abc", an object, or
  // true where a number belongs. 99999999999 gives 0 and is not cut down to 32 bits.
  struct Caso {
    const char* json;
    int idCliente;
    QString nome;
    int status;
  } casos[] = {
      {R"({"idCliente": 5, "nome": "Ana", "status": 1})", 5, QStringLiteral("Ana"), 1},
      {R"({"IDCLIENTE": "6", "Nome": "Bia", "STATUS": "2"})", 6, QStringLiteral("Bia"), 2},
      {R"({"idcliente": 7.0, "nome": 123, "status": true})", 7, QStringLiteral("123"), 0},
      {R"({"idCliente": null, "nome": null, "outro": [1, 2]})", 0, QString(), 0},
      {R"({"idCliente": "abc", "nome": {"a": 1}})", 0, QString(), 0},
      {R"({"idCliente": 99999999999})", 0, QString(), 0},  // out of an integer's range
  };
  for (const Caso& c : casos) {
    const TECommercePedidosCliente cli = TECommercePedidosCliente::FromJsonString(QString::fromUtf8(c.json));
    EXPECT_EQ(cli.idCliente, c.idCliente) << c.json;
    EXPECT_EQ(cli.nome, c.nome) << c.json;
    EXPECT_EQ(cli.status, c.status) << c.json;
  }
  // Amounts keep four decimals.
  const TECommercePedido p = TECommercePedido::FromJsonString(
      QStringLiteral(R"({"ITEMS": [{"valor": 10.123456, "QTDE": "2,5", "valorExtra": "0.33336"}]})"));
  ASSERT_EQ(p.Items.size(), 1);
  // The fifth decimal decides: 10.123456 goes up to 10.1235, and the text "0.33336" goes up to
  // 0.3334.
  EXPECT_DOUBLE_EQ(p.Items[0].valor, 10.1235);
  EXPECT_DOUBLE_EQ(p.Items[0].valorExtra, 0.3334);
  // Tolerance ends at the outer shape. Empty text, an array, a bare string, a cut-off object and
  // HTML are not a JSON object, so they raise instead of giving an empty record.
  for (const char* ruim : {"", "[1, 2]", "\"texto\"", "{\"a\":", "<html></html>"})
    EXPECT_THROW(TECommercePedidosCliente::FromJsonString(QString::fromUtf8(ruim)), ErroRegistroECommerce) << ruim;
}

// NaN, the infinities and numbers past the amounts the system takes refuse
// the answer (the connector logs it and the pass writes nothing); a text that
// is no number at all still reads as 0.
TEST(RegistrosECommerce, NaNInfiniteAndOversizedAmountsRefuseTheAnswer) {
  // The cases cover numbers and texts in several fields. 1e400 is too large for a double, while
  // "1e20" is finite but still past the limit. The last row hides the bad value in a nested
  // "complementos" list, which must refuse the whole answer too.
  for (const char* linhas : {R"({"items": [{"valor": "NaN", "qtde": 1}]})", R"({"items": [{"valor": 5, "qtde": "inf"}]})",
                             R"({"items": [{"valor": 5, "qtde": 1, "valorExtra": "-Infinity"}]})",
                             R"({"items": [{"valor": 1e400, "qtde": 1}]})", R"({"items": [{"valor": "1e20", "qtde": 1}]})",
                             R"({"items": [{"valor": 5, "complementos": [{"valor": "nan", "qtde": 1}]}]})"}) {
    SCOPED_TRACE(linhas);
    EXPECT_THROW(TECommercePedido::FromJsonString(QString::fromUtf8(linhas)), ErroRegistroECommerce);
  }
  // The same rule holds for the list of orders, not just for the lines of one order.
  EXPECT_THROW(TECommercePedidos::FromJsonString(QStringLiteral(R"({"Items": [{"idPedido": 1, "total": "Infinity"}]})")),
               ErroRegistroECommerce);
  // The contrast case: "abc" gives 0 and the rest of the line is still read, with its quantity of
  // 2.
  const TECommercePedido p =
      TECommercePedido::FromJsonString(QStringLiteral(R"({"items": [{"valor": "abc", "qtde": "2"}]})"));
  ASSERT_EQ(p.Items.size(), 1);
  EXPECT_DOUBLE_EQ(p.Items[0].valor, 0);
  EXPECT_DOUBLE_EQ(p.Items[0].qtde, 2);
}

TEST(RegistrosECommerce, BareFalseValuesAreTakenOutOfTheLinesAnswer) {
  // A false is removed together with its comma, also outside the brackets, so that the rest is
  // valid JSON. Removal applies to whole values only: a member's value, text in a string, even
  // after an escaped quote, and longer words such as "falsehood" stay.
  struct Caso {
    const char* resposta;
    // The comparison is exact, so blanks left behind count: the row with three false values ends
    // as "[ {\"id\":1} ]".
    const char* limpa;
  } casos[] = {
      {"[false,{\"id\":1}]", "[{\"id\":1}]"},
      {"[{\"id\":1},false]", "[{\"id\":1}]"},
      {"[false, false ,{\"id\":1} , false]", "[ {\"id\":1} ]"},
      {"[{\"id\":1}],false", "[{\"id\":1}]"},
      {"false,[{\"id\":1}]", "[{\"id\":1}]"},
      // A member holding false and a text holding "false," stay as they are.
      {"[{\"a\":false,\"b\":\"false, ,false\"}]", "[{\"a\":false,\"b\":\"false, ,false\"}]"},
      {"[{\"a\": false}]", "[{\"a\": false}]"},
      {"[{\"e\":\"\\\"false,\"}]", "[{\"e\":\"\\\"false,\"}]"},
      {"[falsehood,isfalse]", "[falsehood,isfalse]"},
      {"[]", "[]"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TIntegracaoEcommerce::RetirarMarcasFalse(QString::fromUtf8(c.resposta)), QString::fromUtf8(c.limpa))
        << c.resposta;
}

// The characters that would split or alter a query, such as '+', '&', '=', '#' and '%', are
// encoded, while others such as '@', '/' and '?' pass unchanged.
TEST(RegistrosECommerce, QueryValuesAreEncodedOnlyWhereTheQueryNeedsIt) {
  struct Caso {
    const char* valor;
    // Encoding works on the UTF-8 bytes, so one character can give several groups: the euro sign
    // becomes %E2%82%AC. Control characters are encoded as well, the line break as %0A and 0x7F as
    // %7F.
    const char* codificado;
  } casos[] = {
      {"loja@exemplo.com.br", "loja@exemplo.com.br"},
      {"a+b&c=d#e%f g", "a%2Bb%26c%3Dd%23e%25f%20g"},
      {"ç€", "%C3%A7%E2%82%AC"},
      {"linha\nnova\x7f", "linha%0Anova%7F"},
      {"A-Z_a.z~0!*'();:@$,/?[]", "A-Z_a.z~0!*'();:@$,/?[]"},
      {"", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TIntegracaoEcommerce::CodificarValorConsulta(QString::fromUtf8(c.valor)), QString::fromUtf8(c.codificado))
        << c.valor;
}

}  // namespace
