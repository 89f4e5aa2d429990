// The dashboard uploads against an HTTPS stand-in (its test authority trusted
// through CA_BUNDLE) and the real server: which sales and items are marked
// by the answers, the bodies as the dashboard reads them, and that the token
// reaches no log line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <mutex>
#include <nlohmann/json.hpp>

#include "QtApp.h"
#include "ServidorTlsLocal.h"
#include "apoio_loja.h"
#include "TestDatabase.h"
#include "common/FuncoesIFood.h"
#include "common/IntegracaoEcommerce.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "sync/shell/Dashboard.h"

namespace {

using Json = nlohmann::ordered_json;

// The sales are placed around this moment: 900, 901 and 902 are of this day, 903 is 18 days older
// and falls outside the automatic range.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(22, 0, 0));
// Computed with the program's own function. The e-mail must equal the emp_014 set in SetUp, or the
// expected bodies would carry another token.
const QString kToken = TConfigECommerce::CalcularToken(QStringLiteral("K7x2Pq9LmZ"), QStringLiteral("loja@exemplo.com.br"));

class DashboardTest : public kvtest::DbTest {
 protected:
  // The rows cover the cases of the marks. Sale 900 is unsent (0) and 901 has a null mark, 902 is
  // already marked 1, and 903 is unsent but dated the 1st. Of the four items of 900, the second
  // has a null mark and the fourth has sit_001 3 instead of 4, which keeps it out of the upload.
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return kAgora; });
    painel_ = std::make_unique<kvtest::ServidorHttpsLocal>(kvtest::OpcoesHttps{});
    kvtest::ConfigurarLojaTeste(QStringLiteral("URL_DASHBOARD"), painel_->endereco() + "/");
    // Sinkora's start adds the category mark.
    conn().execScript(QStringLiteral(R"SQL(
      alter table categoria add column if not exists integrado boolean default false;
      update empresas set emp_014 = 'loja@exemplo.com.br' where emp_001 = 1;
      delete from vendaitem; delete from venda; delete from caixa where id_caixa = 77;
      insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_usuario, id_situacao)
        values (77, 1, '2026-12-19 08:00', 0, 1, 4);
      insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029, ven_009, desconto_total, ven_008, ven_007,
        id_caixa_abertura, canal, ven_004, status_integracao) values
        (900, 1, 'D', 1, 1, 56.5, 2, 0, 6, 77, 2, '2026-12-19 12:30:05', 0),
        (901, 1, 'B', 1, 2, 10, 0, 0, 0, 77, 0, '2026-12-19 13:00:00', null),
        (902, 1, 'B', 1, 3, 7, 0, 0, 0, 77, 0, '2026-12-19 13:10:00', 1),
        (903, 1, 'B', 1, 4, 9, 0, 0, 0, 77, 0, '2026-12-01 09:00:00', 0);
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012,
        item_fracionado, desconto, acrescimo, gar_001, ite_013, ite_011, ite_008, quantidade_impressao, numero_pedido,
        b_producao, b_entregue, status_integracao) values
        (900, 1, 1, 1, 1, 40, 40, 4, 'N', 0, 0, 0, 1, 0, 'N', 'N', 0, 1, false, false, 0),
        (900, 1, 2, 2, 2, 5.25, 10.5, 4, 'N', 0, 0, 0, 1, 0, 'N', 'N', 0, 1, false, false, null),
        (900, 1, 3, 3, 1, 6, 6, 4, 'N', 0, 0, 0, 1, 0, 'N', 'N', 0, 1, false, false, 0),
        (900, 1, 4, 4, 1, 9, 9, 3, 'N', 0, 0, 0, 1, 0, 'N', 'N', 0, 1, false, false, 0),
        (901, 1, 1, 1, 1, 10, 10, 4, 'N', 0, 0, 0, 1, 0, 'N', 'N', 0, 1, false, false, 0),
        (902, 1, 1, 1, 1, 7, 7, 4, 'N', 0, 0, 0, 1, 0, 'N', 'N', 0, 1, false, false, 1),
        (903, 1, 1, 1, 1, 9, 9, 4, 'N', 0, 0, 0, 1, 0, 'N', 'N', 0, 1, false, false, 0);
    )SQL"));
    // The sink may be called from the upload thread as well, so the list is guarded by the mutex.
    // It captures this fixture and must be removed before the fixture goes away.
    DefinirSinkLog([this](const QString& msg, const QString& area) {
      std::lock_guard<std::mutex> g(logLock_);
      logs_ << area + QStringLiteral(": ") + msg;
    });
  }
  void TearDown() override {
    // The sink goes first, so that nothing logged during the rest of the teardown reaches logs_.
    DefinirSinkLog({});
    app::setClock({});
    painel_.reset();
    DbTest::TearDown();
  }

  // The dashboard answers 200, or `status` to the requests whose body holds `marca`.
  void responder(const QByteArray& caminho, int status = 200, const QByteArray& marca = {}) {
    kvtest::RoteiroHttps r;
    // The answer is worked out per request. With an empty marca all requests get status; otherwise
    // only the bodies that hold it do. With 500 and "idVendaLocal":901, the request of sale 901
    // gets 500 and that of 900 gets 200. Calling this again for the same path replaces the earlier
    // answer.
    r.gerar = [status, marca](const kvtest::PedidoHttps& p) {
      kvtest::RoteiroHttps a;
      a.status = !marca.isEmpty() && p.corpo.contains(marca) ? status : (marca.isEmpty() ? status : 200);
      a.corpo = "ok";
      return a;
    };
    painel_->roteiro("POST", caminho, r);
  }
  QVariant um(const char* sql) { return conn().exec(QString::fromLatin1(sql))->value(0, 0); }
  std::vector<kvtest::PedidoHttps> pedidos(const char* caminho) {
    std::vector<kvtest::PedidoHttps> r;
    for (const kvtest::PedidoHttps& p : painel_->pedidos())
      if (p.caminho.startsWith(caminho)) r.push_back(p);
    return r;
  }
  // Maps a sale to the highest mark among its rows. Nulls are ignored by max, so 0 and null give
  // 0, and -1 appears only when all of them are null. One marked item is enough to give 1.
  std::map<long long, int> marcas(const char* tabela) {
    std::map<long long, int> r;
    auto q = conn().exec(QStringLiteral("select ven_001, coalesce(max(status_integracao), -1), coalesce(min(status_integracao), -1)"
                                        " from %1 group by ven_001").arg(QLatin1String(tabela)));
    for (int i = 0; i < q->rows(); ++i) r[q->value(i, 0).toLongLong()] = q->value(i, 1).toInt();
    return r;
  }
  // Runs the upload in the calling thread on the test's connection, so the marks can be read as
  // soon as it returns. The range and the mode are fields and have to be set before Executar.
  // Without a memo the view is empty.
  void enviarVendas(const QString& ini, const QString& fim, bool manual, QStringList* memo = nullptr) {
    TVendas vendas(conn(), memo ? TLogView([memo](const QString& l) { *memo << l; }) : TLogView());
    vendas.FdataIni = ini;
    vendas.FdataFim = fim;
    vendas.FManual = manual;
    vendas.Executar();
  }

  std::unique_ptr<kvtest::ServidorHttpsLocal> painel_;
  std::mutex logLock_;
  QStringList logs_;
};

TEST_F(DashboardTest, SalesAndItemsAreMarkedByTheAnswers) {
  // The sale 901 and its items are refused.
  responder("/dashboard/_capturaVendas.php", 500, "\"idVendaLocal\":901,");
  // The comma at the end of the mark belongs to the match: it ties the refusal to the number 901
  // and not to a longer one that starts with it.
  responder("/dashboard/_capturaVendasItensMulti.php", 500, "\"idVendaLocal\":901,");
  QStringList memo;
  enviarVendas(QStringLiteral("2026-12-19"), QStringLiteral("2026-12-19"), false, &memo);

  const auto vendas = pedidos("/dashboard/_capturaVendas.php");
  // 902 was sent before, 903 lies outside the range.
  ASSERT_EQ(vendas.size(), 2u);
  for (const auto& p : vendas) EXPECT_TRUE(p.caminho.endsWith("?serialHD=A1B2C3D4")) << p.caminho.toStdString();
  EXPECT_EQ(um("select status_integracao from venda where ven_001 = 900").toInt(), 1);
  // toInt gives 0 for null too, so this accepts a mark left null as well as one set to 0. Either
  // way the sale counts as not sent, which the second run confirms.
  EXPECT_EQ(um("select status_integracao from venda where ven_001 = 901").toInt(), 0);
  EXPECT_EQ(um("select status_integracao from venda where ven_001 = 902").toInt(), 1);
  EXPECT_EQ(um("select status_integracao from venda where ven_001 = 903").toInt(), 0);

  // The sale's members in the dashboard's order.
  // The sale 900, whichever went first.
  const Json venda = Json::parse(
      (vendas[0].corpo.contains("\"idVendaLocal\":900,") ? vendas[0] : vendas[1]).corpo.toStdString());
  // The keys come out in the order of the text because Json is the ordered variant; the default
  // nlohmann type would sort them and hide a change of order.
  std::vector<std::string> chaves;
  for (auto it = venda.begin(); it != venda.end(); ++it) chaves.push_back(it.key());
  const std::vector<std::string> ordem = {
      "email", "token", "idVendaLocal", "dataHora", "subtotal", "descontos", "acrescimos", "total", "valorCredito",
      "valorDebito", "valorDinheiro", "valorFiado", "valorTransferencia", "valorOnline", "valorOutros",
      "valorComissao", "canal", "operador", "tipoVenda", "idcaixa", "entregador", "vendedor", "garcom", "status",
      "dataCaixa", "nMesa", "justificativa"};
  EXPECT_EQ(chaves, ordem);
  EXPECT_EQ(venda["idVendaLocal"], 900);
  EXPECT_EQ(venda["dataHora"], "2026-12-19 12:30:05");
  EXPECT_EQ(venda["dataCaixa"], "2026-12-19");
  // The name comes from ven_024, which is 'D' for this sale.
  EXPECT_EQ(venda["tipoVenda"], "DELIVERY");
  EXPECT_EQ(venda["token"], kToken.toStdString());
  EXPECT_DOUBLE_EQ(venda["total"].get<double>(), 56.5);
  EXPECT_DOUBLE_EQ(venda["descontos"].get<double>(), 2.0);
  EXPECT_EQ(venda["canal"], 2);
  EXPECT_EQ(venda["idcaixa"], 77);
  // The status travels as text, unlike canal and idcaixa, which are numbers.
  EXPECT_EQ(venda["status"], "1");

  // Items: one request per sale with items not sent, the active ones only.
  const auto itens = pedidos("/dashboard/_capturaVendasItensMulti.php");
  // Sales 900 and 901 have items to send, while the only item of 902 is already marked. The
  // expected text below also fixes the number format and the meaning of valorItem: item 2 is 2
  // units at 5.25 with 10.5 in all, and 5.25 is sent, the price of one unit.
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(QString::fromUtf8((itens[0].corpo.contains("\"idVendaLocal\":900,") ? itens[0] : itens[1]).corpo).trimmed(),
            QStringLiteral(R"({"email":"loja@exemplo.com.br","token":"%1","list":[)"
                           R"({"idVendaLocal":900,"idItemLocal":1,"valorItem":40.0,"qtde":1.0},)"
                           R"({"idVendaLocal":900,"idItemLocal":2,"valorItem":5.25,"qtde":2.0},)"
                           R"({"idVendaLocal":900,"idItemLocal":3,"valorItem":6.0,"qtde":1.0}]})")
                .arg(kToken));
  EXPECT_EQ(marcas("vendaitem")[900], 1);
  // The refusal of one sale's items must not touch the other's: the item of 901 stays at 0 while
  // those of 900 are marked.
  EXPECT_EQ(um("select count(*) from vendaitem where ven_001 = 901 and status_integracao = 0").toInt(), 1);

  // A second run sends again only what was refused.
  responder("/dashboard/_capturaVendas.php");
  responder("/dashboard/_capturaVendasItensMulti.php");
  enviarVendas(QStringLiteral("2026-12-19"), QStringLiteral("2026-12-19"), false);
  const auto vendas2 = pedidos("/dashboard/_capturaVendas.php");
  // Two requests from the first run plus one from this one. The new request is therefore at index
  // 2, and it has to be the sale refused before.
  ASSERT_EQ(vendas2.size(), 3u);
  EXPECT_TRUE(vendas2[2].corpo.contains("\"idVendaLocal\":901,"));
  EXPECT_EQ(um("select status_integracao from venda where ven_001 = 901").toInt(), 1);
  EXPECT_EQ(pedidos("/dashboard/_capturaVendasItensMulti.php").size(), 3u);

  // No line of any log carries the token; the request line is there, masked.
  QStringList todas = memo;
  // Both outlets are checked: the lines given to the view and those given to the log sink.
  todas << logs_;
  for (const QString& l : todas) EXPECT_FALSE(l.contains(kToken)) << l.toStdString();
  // Finding the masked request proves that the body was logged at all; without it, the missing
  // token could simply mean that nothing was written.
  EXPECT_FALSE(memo.filter(QStringLiteral(" : Request: {\"email\":\"loja@exemplo.com.br\",\"token\":\"***\"")).isEmpty());
  EXPECT_FALSE(logs_.filter(QStringLiteral("VENDAS\\: Request: ")).isEmpty());
}

TEST_F(DashboardTest, TheManualRangeSendsEverySaleOfIt) {
  // In manual mode the mark does not matter, so 902 is sent although it is already 1. Both ends of
  // the range count as whole days: the end is given as a bare date, yet the sales after noon on
  // the 19th are included. A range without sales sends nothing.
  struct Caso {
    const char* ini;
    const char* fim;
    std::vector<long long> enviadas;
  } casos[] = {
      {"2026-12-19", "2026-12-19", {900, 901, 902}},
      {"2026-11-30", "2026-12-02", {903}},
      {"2026-12-01", "2026-12-19", {900, 901, 902, 903}},
      {"2027-01-01", "2027-01-31", {}},
  };
  responder("/dashboard/_capturaVendas.php");
  responder("/dashboard/_capturaVendasItensMulti.php");
  for (const Caso& c : casos) {
    const size_t antes = pedidos("/dashboard/_capturaVendas.php").size();
    const size_t itensAntes = pedidos("/dashboard/_capturaVendasItensMulti.php").size();
    enviarVendas(QString::fromLatin1(c.ini), QString::fromLatin1(c.fim), true);
    const auto todas = pedidos("/dashboard/_capturaVendas.php");
    std::vector<long long> enviadas;
    for (size_t i = antes; i < todas.size(); ++i)
      enviadas.push_back(Json::parse(todas[i].corpo.toStdString())["idVendaLocal"].get<long long>());
    // Sorted because the order in which the sales go out is not part of what is checked.
    std::sort(enviadas.begin(), enviadas.end());
    EXPECT_EQ(enviadas, c.enviadas) << c.ini;
    // Manual mode sends the items of every sale too, already sent or not.
    EXPECT_EQ(pedidos("/dashboard/_capturaVendasItensMulti.php").size() - itensAntes, c.enviadas.size()) << c.ini;
  }
}

TEST_F(DashboardTest, TheThreadUploadsOnItsOwnConnection) {
  responder("/dashboard/_capturaVendas.php");
  responder("/dashboard/_capturaVendasItensMulti.php");
  QStringList memo;
  const QThread* principal = QThread::currentThread();
  bool foraDaPrincipal = false;
  // Created with new because the thread deletes itself after it ends; the test must not delete it,
  // nor use t once the events have been processed. The factory gives the thread a connection of
  // its own instead of the test's.
  auto* t = new TVendasThread([&](const QString& l) {
    // The flag keeps its value once set, so a single line delivered outside the GUI thread is
    // enough to fail the test.
    foraDaPrincipal = foraDaPrincipal || QThread::currentThread() != principal;
    memo << l;
  }, false, [] { return database().connect(); });
  bool terminou = false;
  QObject::connect(t, &QThread::finished, [&] { terminou = true; });
  t->start();
  // wait blocks the GUI thread, so lines queued for it cannot arrive yet. They are delivered by
  // the processEvents calls that follow, and only then can memo be checked.
  ASSERT_TRUE(t->wait(60000));
  // The queued log lines, the end signal and the thread's own deletion.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(terminou);
  // The last ten days: 903 (the 1st) lies before them.
  EXPECT_EQ(pedidos("/dashboard/_capturaVendas.php").size(), 2u);
  // This sale began with a null mark, so null is treated as not sent in the thread's run too.
  EXPECT_EQ(um("select status_integracao from venda where ven_001 = 901").toInt(), 1);
  EXPECT_FALSE(memo.isEmpty());
  EXPECT_FALSE(foraDaPrincipal);  // the log view is fed on the GUI thread
}

TEST(JsonDashboardTexto, CharactersOutside32To127AreEscaped) {
  struct Caso {
    QString texto;
    const char* esperado;
  } casos[] = {
      {QStringLiteral("simples"), R"({"t":"simples"})"},
      {QStringLiteral("linha\nnova\ttab\r"), R"({"t":"linha\u000anova\u0009tab\u000d"})"},
      {QStringLiteral("ação"), R"({"t":"a\u00e7\u00e3o"})"},
      {QStringLiteral("€"), R"({"t":"\u20ac"})"},
      {QString::fromUtf8("\xF0\x9F\x98\x80"), R"({"t":"\ud83d\ude00"})"},
      {QStringLiteral("aspas \" e barra \\ n"), R"({"t":"aspas \" e barra \\ n"})"},
      {QStringLiteral("\x01\x7f"), "{\"t\":\"\\u0001\x7f\"}"},
  };
  for (const Caso& c : casos) {
    Json j;
    // The JSON library holds its strings as UTF-8, which is what toStdString gives; the escaping
    // is left to JsonDashboard.
    j["t"] = c.texto.toStdString();
    EXPECT_EQ(JsonDashboard(j).toStdString(), std::string(c.esperado)) << c.texto.toStdString();
  }
}

class ProdutosDashboardTest : public DashboardTest {
 protected:
  void SetUp() override {
    // The base has to run first, because it adds the column categoria.integrado that the script
    // below updates. The stock table is emptied, so only products with a row inserted here can be
    // sent: 7001 in one sector, 7002 in two, and 7003 in none.
    DashboardTest::SetUp();
    conn().execScript(QStringLiteral(R"SQL(
      delete from setor_estoque_material;
      update materiais set integrado = false;
      update categoria set integrado = false;
      delete from categoria where cat_001 in (501, 502);
      insert into categoria (cat_001, emp_001, cat_002) values (501, 1, 'Bebidas & Sucos'), (502, 1, E'Lanches\tfrios');
      delete from materiais where mat_001 in (7001, 7002, 7003);
      insert into materiais (mat_001, emp_001, mat_003, mat_004, mat_008, mat_012, mat_014, cat_001, sit_001) values
        (7001, 1, 'Suco de maçã', '7001', 8.5, 3.25, 5, 501, 4),
        (7002, 1, 'Pêssego X-Tudo', '7002', 22, 9, 2, 502, 4),
        (7003, 1, 'Sem estoque', '7003', 1, 1, 0, 502, 4);
      insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values
        (7001, 1, 1, 12), (7002, 1, 1, 3), (7002, 2, 1, 4);
    )SQL"));
  }
  QString categorias() {
    QStringList r;
    auto q = conn().exec(QStringLiteral("select cat_001, cat_002 from categoria order by cat_001"));
    for (int i = 0; i < q->rows(); ++i)
      r << QStringLiteral(R"({"idCategoriaLocal":%1,"nomeCategoria":"%2"})")
               .arg(q->value(i, 0).toLongLong())
               .arg(TFuncoesIFood::preparaString(q->value(i, 1).toString(), true).replace(QLatin1Char('\t'), QStringLiteral("\\u0009")));
    return r.join(QLatin1Char(','));
  }
};

TEST_F(ProdutosDashboardTest, ProductAndCategoryBodiesAndTheirMarks) {
  // Both 200 and 201 count as accepted. After 500 or 404 the rows stay unmarked, so a later run
  // can send them again.
  struct Caso {
    int status;
    bool marcado;
  } casos[] = {{200, true}, {201, true}, {500, false}, {404, false}};
  for (const Caso& c : casos) {
    // Clears the marks of the previous row; without this, the 500 row would find the products
    // already marked by the 201 row.
    conn().execScript(QStringLiteral("update materiais set integrado = false; update categoria set integrado = false"));
    responder("/dashboard/_capturaProdutos.php", c.status);
    responder("/dashboard/_capturaCategorias.php", c.status);
    TProdutosIntegrar produtos(conn());
    produtos.Executar();
    // The total and the ids describe what was gathered for sending, not what was accepted, so they
    // are the same for the refused rows. They count entries and not products: 7002 appears twice.
    EXPECT_EQ(produtos.FtotalProdutos, 3) << c.status;
    EXPECT_EQ(produtos.FidsProduto, QStringLiteral("7001,7002,7002")) << c.status;
    // Three entries went out but two products are marked, since both entries of 7002 belong to one
    // row of materiais.
    EXPECT_EQ(um("select count(*) from materiais where integrado").toInt(), c.marcado ? 2 : 0) << c.status;
    EXPECT_EQ(um("select count(*) from categoria where integrado").toInt(),
              c.marcado ? um("select count(*) from categoria").toInt() : 0)
        << c.status;
  }
  // The first request belongs to the row answered with 200. Its expected body fixes how names are
  // cleaned: "maçã" loses its accents, the "ê" of "Pêssego" stays and is escaped, and the hyphen
  // of "X-Tudo" is dropped.
  const auto produtos = pedidos("/dashboard/_capturaProdutos.php");
  ASSERT_FALSE(produtos.empty());
  EXPECT_TRUE(produtos[0].caminho.endsWith("?serialHD=A1B2C3D4"));
  // A product in two stock sectors is sent once for each.
  EXPECT_EQ(QString::fromUtf8(produtos[0].corpo).trimmed(),
            QStringLiteral(R"({"email":"loja@exemplo.com.br","token":"%1","list":[)"
                           R"({"idLocal":7001,"idCategoriaLocal":"501","nomeProduto":"Suco de maca","estoqueAtual":12,"estoqueMin":5,"custo":3.25,"valor":8.5},)"
                           R"({"idLocal":7002,"idCategoriaLocal":"502","nomeProduto":"P\u00eassego XTudo","estoqueAtual":3,"estoqueMin":2,"custo":9.0,"valor":22.0},)"
                           R"({"idLocal":7002,"idCategoriaLocal":"502","nomeProduto":"P\u00eassego XTudo","estoqueAtual":4,"estoqueMin":2,"custo":9.0,"valor":22.0}]})")
                .arg(kToken));
  const auto cats = pedidos("/dashboard/_capturaCategorias.php");
  ASSERT_FALSE(cats.empty());
  // Unlike the sales and the products, the categories are posted without the serialHD query.
  EXPECT_FALSE(cats[0].caminho.contains("serialHD"));
  EXPECT_EQ(QString::fromUtf8(cats[0].corpo).trimmed(),
            QStringLiteral(R"({"email":"loja@exemplo.com.br","token":"%1","list":[%2]})").arg(kToken, categorias()));
  // The & is removed and nothing takes its place, so the spaces on both sides of it remain.
  EXPECT_TRUE(cats[0].corpo.contains(R"({"idCategoriaLocal":501,"nomeCategoria":"Bebidas  Sucos"})"));
  EXPECT_TRUE(cats[0].corpo.contains(R"({"idCategoriaLocal":502,"nomeCategoria":"Lanches\u0009frios"})"));
  // The product and category uploads must keep the token out of the log as well, whether they were
  // accepted or refused.
  for (const QString& l : logs_) EXPECT_FALSE(l.contains(kToken)) << l.toStdString();
}

}  // namespace
