// The iFood order cycle against the real server, with iFood as a local
// stand-in keeping its event queue and a fixed clock: what each event code
// does to known and unknown orders and which events are acknowledged, fetches
// and imports that fail, the status jobs handed over, the order copies and
// the housekeeping of the day folder, and the manual test's date repair.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <nlohmann/json.hpp>

#include "common/MerchantTeste.h"
#include "MorteNaInstrucao.h"
#include "PedidoImportadoTeste.h"
#include "QtApp.h"
#include "TestDatabase.h"
#include "common/IFoodConfig.h"
#include "common/MerchantIfood.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Cp1252.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "sync/channels/CicloIFood.h"

using nlohmann::json;

namespace {

// Housekeeping reads this as 13:00 UTC by default. The date also names the day folder (19-12-2026)
// and the log file (2026-12-19.txt), so paths in the cases depend on it.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 0, 0));

// A job the cycle handed to its scheduler callback: where it came from, how long it should wait,
// and the work itself. Recording it lets a case check the wait and run the work at once.
struct Entrega {
  QString fonte;
  int esperaMs;
  std::function<void()> trabalho;
};

class CicloIFoodTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return kAgora; });
    trabalho_ = std::make_unique<QTemporaryDir>();
    // A second folder beside the program folder of the base fixture: order files and LOGS go here,
    // while Ifood.txt is written to the program folder.
    app::setWorkDir(trabalho_->path());
    InstalarLogArquivosArea();
    DefinirGravadorPedidoIFood(std::make_shared<TGravadorPedidoMerchant>());
    kvtest::PrepararImportacaoMerchant(conn(), ifood, cep, kAgora);
    // The database outlives the case, so a trigger an earlier case left on venda would still
    // refuse every sale. The switch has to be on before criar(), because the configuration reads
    // it when it is built.
    conn().execScript(QStringLiteral("drop trigger if exists t_falha on venda; UPDATE EMPRESAS SET IFOOD_ATIVO = TRUE"));
    criar();
  }
  void TearDown() override {
    // The cycle goes first because it was built on the client and the configuration. The writer,
    // the log sink and the work folder are process-wide and would otherwise reach the next suite.
    ciclo_.reset();
    cliente_.reset();
    config_.reset();
    DefinirGravadorPedidoIFood(nullptr);
    DefinirSinkLog({});
    app::setWorkDir(QString());
    app::setClock({});
    DbTest::TearDown();
  }

  // The window's objects, read at its start (on the connection given, the
  // suite's by default).
  void criar(db::Connection* c = nullptr) {
    db::Connection& conexao = c ? *c : conn();
    // Dropped before the two assignments that follow, which destroy the old configuration and
    // client; the old cycle was built on both.
    ciclo_.reset();
    config_ = std::make_unique<TIFoodConfig>(conexao, QString::fromLatin1(TIFoodConfig::kVersaoMerchant));
    cliente_ = std::make_unique<TMerchantIfood>(conexao);
    ciclo_ = std::make_unique<TCicloIFood>(*config_, *cliente_,
                                           [this](const QString& f, int ms, std::function<void()> t) {
                                             // Nothing runs by itself here: a job only lands in
                                             // entregas, and a case that wants its effect calls
                                             // trabalho().
                                             entregas.push_back({f, ms, std::move(t)});
                                           });
  }
  TCicloIFood& ciclo() { return *ciclo_; }

  // An order iFood serves and whose actions it takes.
  void servir(const std::string& id, const std::function<void(json&)>& mudar = {}) {
    json j = kvtest::PedidoMerchantBase(id);
    if (mudar) mudar(j);
    ifood.servirPedido(QString::fromStdString(id), QByteArray::fromStdString(j.dump()));
    ifood.aceitarAcoes({QString::fromStdString(id)});
  }
  void evento(const QString& id, const char* codigo, const QString& pedido) {
    ifood.adicionarEvento(QStringLiteral("loja-42"), id, QString::fromLatin1(codigo), pedido);
  }
  // A sale of the order as an earlier cycle left it.
  void vendaConhecida(int id, const QString& pedido) {
    // Starts with confirmou_ifood false, cancelou_sistema true and ifood_cancelado_automatico
    // false, so marcas() reads "010" before the cycle touches the sale. The key "IFOOD:" plus the
    // order id is how marcas() finds the row again.
    ExecutarSQLParametros(conn(),
                          "INSERT INTO VENDA (VEN_001, EMP_001, VEN_004, SIT_001, CANAL, PEDIDO_IFOOD, CHAVE_INTEGRACAO,"
                          " CONFIRMOU_IFOOD, CANCELOU_SISTEMA, IFOOD_CANCELADO_AUTOMATICO, IFOOD_STATUS)"
                          " VALUES (:ID, 1, now(), 8, 1, :P, :CHAVE, false, true, false, 0)",
                          ArrayDeVariant(id, pedido, "IFOOD:" + pedido));
  }
  int inteiro(const QString& sql) {
    int n = 0;
    BuscarInteiro(conn(), n, sql);
    return n;
  }
  // Packs existence and flags into one comparable string: "110" means confirmed and cancelled by
  // the system but not automatically, and "sem venda" means no sale carries the order's key.
  QString marcas(const QString& pedido) {
    auto q = conn().exec(QStringLiteral("SELECT confirmou_ifood, cancelou_sistema, ifood_cancelado_automatico FROM venda"
                                        " WHERE chave_integracao = 'IFOOD:%1'")
                             .arg(pedido));
    if (q->rows() == 0) return QStringLiteral("sem venda");
    QString r;
    for (int c = 0; c < 3; ++c) r += q->value(0, c).toBool() ? QLatin1Char('1') : QLatin1Char('0');
    return r;
  }
  // Counts acknowledgements received, not events: one event acknowledged twice gives 2.
  int acks(const QString& evento) const { return int(ifood.reconhecidos().count(evento)); }
  // Counts the GET requests for this one order, which shows whether a cycle fetched it again or
  // left it alone.
  int buscas(const QString& pedido) const {
    return int(ifood.servidor.pedidos("GET", kvtest::SubstitutoIFood::CaminhoPedido(pedido)).size());
  }
  // An empty area reads the general log directly below LOGS; "IFOOD" reads the connector's log in
  // its own subfolder. A log that was never written gives an empty list.
  QStringList linhasLog(const QString& area) const {
    QFile f(workDir() + QStringLiteral("/LOGS/") + (area.isEmpty() ? QString() : area + QLatin1Char('/')) +
            QStringLiteral("2026-12-19.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r;
    // Each line starts with a timestamp of fixed width; its 22 characters are cut off so cases
    // compare the message only.
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      r << l.mid(QStringLiteral("yyyy-mm-dd hh:mm:ss - ").size());
    return r;
  }
  QString workDir() const { return trabalho_->path(); }
  QString pastaDia() const { return workDir() + QStringLiteral("/Pedidos/19-12-2026"); }
  void arquivoDia(const QString& nome, const QByteArray& conteudo) {
    QDir().mkpath(pastaDia());
    QFile f(pastaDia() + QLatin1Char('/') + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
  }
  // The refusal comes from a trigger named t_falha and lasts beyond the case. SetUp removes it
  // from venda only, so a case that puts it on another table has to drop it itself.
  void falharEm(const QString& tabela) { kvtest::FalharAoInserirEm(conn(), tabela); }

  kvtest::SubstitutoIFood ifood;
  kvtest::ServidorHttpLocal cep;
  std::vector<Entrega> entregas;

 private:
  std::unique_ptr<QTemporaryDir> trabalho_;
  std::unique_ptr<TIFoodConfig> config_;
  std::unique_ptr<TMerchantIfood> cliente_;
  std::unique_ptr<TCicloIFood> ciclo_;
};

// ---------------------------------------------------------------- end to end

TEST_F(CicloIFoodTest, APlacedOrderBecomesASaleWithItsFilesAndIsAcknowledged) {
  // Both settings run against the same database, so each pass uses its own order id; with a shared
  // id the second pass would find the first pass's sale instead of importing.
  for (const bool automatico : {false, true}) {
    SCOPED_TRACE(automatico ? "aceite automático" : "sem aceite automático");
    kvtest::PrepararImportacaoMerchant(conn(), ifood, cep, kAgora);
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), automatico);
    const QString id = automatico ? QStringLiteral("p-auto") : QStringLiteral("p-manual");
    const QString copia = workDir() + QStringLiteral("/Pedidos/IFOOD/19-12-2026/D") + id + QStringLiteral(".txt");
    servir(id.toStdString());
    evento(QStringLiteral("e-") + id, "PLACED", id);
    // Forgets the jobs of the previous pass, so the count of three further down belongs to this
    // cycle alone.
    entregas.clear();
    ciclo().PedidoIFoodVersaoMerchant();

    auto v = conn().exec(QStringLiteral("SELECT ven_024, sit_001, canal, ifood_status, pedido_ifood, confirmou_ifood,"
                                        " imprimir_automatico, pedido_integracao_finalizou FROM venda"
                                        " WHERE chave_integracao = 'IFOOD:%1'")
                             .arg(id));
    ASSERT_EQ(v->rows(), 1);
    EXPECT_EQ(v->value(0, 0).toString(), QStringLiteral("D"));
    EXPECT_EQ(v->value(0, 1).toInt(), 8);
    EXPECT_EQ(v->value(0, 2).toInt(), 1);
    EXPECT_EQ(v->value(0, 3).toInt(), 0);
    EXPECT_EQ(v->value(0, 4).toString(), id);
    EXPECT_EQ(v->value(0, 5).toBool(), automatico);
    EXPECT_EQ(v->value(0, 6).toBool(), automatico);
    EXPECT_TRUE(v->value(0, 7).toBool());
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM vendaitem i JOIN venda v ON v.ven_001 = i.ven_001"
                                     " WHERE v.pedido_ifood = '%1'")
                          .arg(id)),
              1);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM venda_pag_antecipado p JOIN venda v ON v.ven_001 = p.id_venda"
                                     " WHERE v.pedido_ifood = '%1' AND p.valor = 45 AND p.id_formapgto = 72")
                          .arg(id)),
              1);
    EXPECT_TRUE(QFileInfo::exists(programDir() + QStringLiteral("/Ifood.txt")));
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << copia.toStdString();
    const QByteArray guardado = f.readAll();
    ASSERT_TRUE(guardado.endsWith("\r\n"));
    EXPECT_EQ(json::parse(guardado.toStdString())["id"], id.toStdString());
    // Acknowledged when imported and again at the event's end; the queue is empty.
    EXPECT_EQ(acks(QStringLiteral("e-") + id), 2);
    EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
    // The confirmation goes out to iFood only with automatic acceptance; without it the order is
    // imported and its event acknowledged, but iFood hears nothing about the order.
    EXPECT_EQ(ifood.pedidosAcao(id, "confirm").size(), automatico ? 1u : 0u);
    EXPECT_TRUE(linhasLog(QString()).contains(QStringLiteral("PLC e-") + id));
    // The status jobs wait their 5 s as jobs of their own: none ran yet.
    ASSERT_EQ(entregas.size(), 3u);
    QStringList fontes;
    for (const Entrega& e : entregas) {
      fontes << e.fonte;
      EXPECT_EQ(e.esperaMs, 5000);
    }
    EXPECT_EQ(fontes, (QStringList{"BuscarDespacho", "BuscarProntoPraRetirar", "BuscarVendasCanceladas"}));
  }
}

// A cycle whose connection dies at each statement of an order's import and
// its confirmation: the database holds nothing of the order or all of it with
// its flags, the event waits in the queue, and the next cycle finishes the
// order with one confirmation, once.
class CicloIFoodMorteTest : public CicloIFoodTest, public ::testing::WithParamInterface<kvtest::PontoMortePedido> {};

TEST_P(CicloIFoodMorteTest, TheNextCycleFinishesTheOrderOnce) {
  // The point names the statement at which the connection dies (padrao), whether the order was
  // already stored by then (gravado), and whether iFood had already received the confirmation
  // (aceiteOuvido). The expectations after the broken cycle follow from the last two.
  const kvtest::PontoMortePedido& ponto = GetParam();
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), true);
  const QString id = QStringLiteral("p-morte");
  servir(id.toStdString());
  evento(QStringLiteral("e-morte"), "PLACED", id);
  const QString chave = QStringLiteral("IFOOD:") + id;
  // The one gap takes P after the broken cycle and A once a cycle has completed the order. This
  // local string hides the fixture's inteiro() within the test.
  const QString inteiro = QStringLiteral("impressao:1 confirmado:1 aceite:%1 itens:1 pagamentos:1");
  const auto confirmacoes = [&] { return ifood.pedidosAcao(id, "confirm").size(); };
  const auto antes = kvtest::LinhasPedidoImportado(conn());
  {
    // The cycle works on a connection of its own, which can be killed while conn() stays alive to
    // inspect what was left behind.
    auto vitima = database().connect();
    criar(vitima.get());
    {
      kvtest::MorteNaInstrucao morte(*vitima, database().connect(), QString::fromLatin1(ponto.padrao));
      EXPECT_ANY_THROW(ciclo().PedidoIFoodVersaoMerchant());
      ASSERT_TRUE(morte.morreu()) << "no statement matched";
    }
    // Has to happen inside this block: the configuration, client and cycle were built on vitima,
    // which is destroyed at its end.
    criar();  // the window's objects on a live connection again
  }
  if (ponto.gravado) {
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('P')));
  } else {
    EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), QStringLiteral("nada"));
    EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes) << "customer and products go back with the order";
  }
  EXPECT_EQ(ifood.eventosPendentes(), QStringList{QStringLiteral("e-morte")});
  // iFood may have heard a confirmation that the database never recorded. The next cycle then
  // sends it once more, so the total is 1 + 1 = 2; if the connection died before the request, it
  // is 0 + 1 = 1.
  const std::size_t ouvidas = ponto.aceiteOuvido ? 1 : 0;
  EXPECT_EQ(confirmacoes(), ouvidas);

  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('A')));
  EXPECT_EQ(confirmacoes(), ouvidas + 1) << "the next cycle confirms the order once";
  EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
  // A further event for the same order gives the cycle another chance to confirm it; the unchanged
  // count shows that the recorded acceptance holds it back.
  evento(QStringLiteral("e-morte-2"), "CONFIRMED", id);
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(confirmacoes(), ouvidas + 1) << "and no later cycle confirms it again";
  EXPECT_EQ(kvtest::EstadoPedidoImportado(conn(), chave), inteiro.arg(QLatin1Char('A')));
}
INSTANTIATE_TEST_SUITE_P(Pontos, CicloIFoodMorteTest, ::testing::ValuesIn(kvtest::kPontosMortePedido),
                         kvtest::NomePontoMorte);

TEST_F(CicloIFoodTest, TheHandedOverStatusJobsTellIFoodWhenTheyRun) {
  vendaConhecida(501, QStringLiteral("s-1"));
  // Puts the sale in the state the dispatch job reports. The cycle itself must send nothing, so
  // the request appears only after the recorded jobs are run.
  conn().execScript(QStringLiteral("UPDATE venda SET sit_001 = 6, b_taxa_entrega = true WHERE ven_001 = 501"));
  ifood.responderAcao(QStringLiteral("s-1"), "dispatch", 202);
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_TRUE(ifood.pedidosAcao(QStringLiteral("s-1"), "dispatch").empty());
  for (const Entrega& e : entregas) e.trabalho();
  EXPECT_EQ(ifood.pedidosAcao(QStringLiteral("s-1"), "dispatch").size(), 1u);
  // The job stores iFood's answer on the sale, so a non-empty value shows the request was
  // completed and recorded, not merely sent.
  EXPECT_FALSE(conn().exec("SELECT retorno_despachar FROM venda WHERE ven_001 = 501")->value(0, 0).toString().isEmpty());
}

// ---------------------------------------------------------------- the event table

TEST_F(CicloIFoodTest, EachCodeActsOnKnownAndUnknownOrdersAsTheTableSays) {
  struct Caso {
    const char* codigo;
    bool conhecido;
    int acks;            // of the event, in the first cycle
    bool fica;           // still queued after it
    const char* marcas;  // confirmou_ifood, cancelou_sistema, ifood_cancelado_automatico
    bool logado;         // "<short code> <event id>" in the general log
  };
  // A known sale starts as "010". "110" therefore means the event only added the confirmation, and
  // "001" that a cancellation cleared cancelou_sistema and set the automatic mark. For an unknown
  // order PLACED imports it unconfirmed ("000") and CONFIRMED imports it as already confirmed
  // ("100"), while a cancellation has no sale to act on and is left in the queue without
  // acknowledgement.
  const std::vector<Caso> casos{
      {"PLACED", false, 2, false, "000", true},
      {"CONFIRMED", false, 2, false, "100", true},
      {"PLACED", true, 2, false, "110", true},
      {"CONFIRMED", true, 2, false, "110", true},
      {"CANCELLED", false, 0, true, "sem venda", false},
      {"CANCELLATION_REQUESTED", false, 0, true, "sem venda", false},
      {"CANCELLED", true, 1, false, "001", false},
      {"CANCELLATION_REQUESTED", true, 1, false, "001", false},
      {"DISPATCHED", false, 1, false, "sem venda", true},
      {"CONCLUDED", true, 1, false, "010", true},
  };
  int n = 0;
  for (const Caso& c : casos) {
    ++n;
    // Ids numbered by row keep the rows independent, although they share one database, one queue
    // and one cycle object.
    const QString pedido = QStringLiteral("t-%1").arg(n), ev = QStringLiteral("ev-%1").arg(n);
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.codigo), c.conhecido ? "conhecido" : "novo").toStdString());
    servir(pedido.toStdString());
    if (c.conhecido) vendaConhecida(1000 + n, pedido);
    evento(ev, c.codigo, pedido);
    ciclo().PedidoIFoodVersaoMerchant();
    EXPECT_EQ(acks(ev), c.acks);
    EXPECT_EQ(ifood.eventosPendentes().contains(ev), c.fica);
    EXPECT_EQ(marcas(pedido), QString::fromLatin1(c.marcas));
    EXPECT_EQ(linhasLog(QString()).contains(kvtest::SubstitutoIFood::CodigoCurto(c.codigo) + QLatin1Char(' ') + ev),
              c.logado);
    // Nothing is ever asked of iFood for the order but its fetch.
    EXPECT_TRUE(ifood.pedidosAcao(pedido, "requestCancellation").empty());
    if (c.fica) {
      // It comes back, fetched again, and stays until the order is known.
      const int antes = buscas(pedido);
      ciclo().PedidoIFoodVersaoMerchant();
      EXPECT_EQ(buscas(pedido), antes + 1);
      EXPECT_TRUE(ifood.eventosPendentes().contains(ev));
      // The sale appearing is what lets the waiting cancellation act: in the next cycle the flags
      // go from "010" to "001" and the event leaves the queue. Ids from 2000 up stay clear of
      // those used for the known rows.
      vendaConhecida(2000 + n, pedido);
      ciclo().PedidoIFoodVersaoMerchant();
      EXPECT_FALSE(ifood.eventosPendentes().contains(ev));
      EXPECT_EQ(marcas(pedido), QStringLiteral("001"));
    }
  }
}

TEST_F(CicloIFoodTest, ARepeatedPlacedEventOnlyConfirmsTheImportedSale) {
  servir("r-1");
  evento(QStringLiteral("e-r1"), "PLACED", QStringLiteral("r-1"));
  ciclo().PedidoIFoodVersaoMerchant();
  // Taken after the first import, so an equal list after the second event shows that the repeat
  // added no rows.
  const QList<long long> depois = kvtest::LinhasPedidoImportado(conn());
  evento(QStringLiteral("e-r1b"), "PLACED", QStringLiteral("r-1"));
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), depois);
  // Only the confirmation flag is compared: the repeated PLACED finds the sale and sets it, as for
  // the known order in the table above.
  EXPECT_EQ(marcas(QStringLiteral("r-1")).left(1), QStringLiteral("1"));
  EXPECT_EQ(acks(QStringLiteral("e-r1b")), 2);
}

// ---------------------------------------------------------------- failures

// What the stand-in answers a request in one case.
struct Resposta {
  const char* nome;
  int status;
  QByteArray corpo;
};

TEST_F(CicloIFoodTest, AFetchThatFailsOrCannotBeReadIsNotAcknowledgedAndComesBack) {
  // Two failing statuses, then three answers with status 200 whose bodies are no usable order: not
  // JSON at all, JSON of the wrong type, and an object whose date cannot be read. A good status
  // alone must therefore not lead to an acknowledgement.
  const std::vector<Resposta> casos{
      {"erro do servidor", 500, R"({"error":"x"})"},
      {"não encontrado", 404, "{}"},
      {"texto que não é pedido", 200, "isto não é json"},
      {"lista em vez de objeto", 200, "[]"},
      {"data ilegível", 200, R"({"id":"f","displayId":"Df","createdAt":"ontem","items":[]})"},
  };
  int n = 0;
  for (const Resposta& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString pedido = QStringLiteral("f-%1").arg(++n), ev = QStringLiteral("ef-%1").arg(n);
    ifood.responderPedido(pedido, c.status, c.corpo);
    evento(ev, "PLACED", pedido);
    ciclo().PedidoIFoodVersaoMerchant();
    EXPECT_EQ(acks(ev), 0);
    EXPECT_TRUE(ifood.eventosPendentes().contains(ev));
    EXPECT_EQ(marcas(pedido), QStringLiteral("sem venda"));
    // Served properly, the next poll imports it.
    servir(pedido.toStdString());
    ciclo().PedidoIFoodVersaoMerchant();
    EXPECT_FALSE(ifood.eventosPendentes().contains(ev));
    EXPECT_EQ(marcas(pedido), QStringLiteral("000"));
  }
}

TEST_F(CicloIFoodTest, APlacedOrderRefusedTwiceIsRejectedWith501AndAcknowledged) {
  servir("x-1");
  servir("x-2");
  // Refuses the sale's header, which is handled differently from a failure in its lines: a placed
  // order is tried twice within the cycle and then rejected at iFood. When vendaitem fails
  // instead, as in the cases further down, the event stays queued and nothing is sent to iFood.
  falharEm(QStringLiteral("venda"));
  evento(QStringLiteral("e-x1"), "PLACED", QStringLiteral("x-1"));
  evento(QStringLiteral("e-x2"), "CONFIRMED", QStringLiteral("x-2"));
  const QList<long long> antes = kvtest::LinhasPedidoImportado(conn());
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);

  const auto rejeicoes = ifood.pedidosAcao(QStringLiteral("x-1"), "requestCancellation");
  // Stops the case here when no rejection arrived, since the next line reads the first element.
  ASSERT_EQ(rejeicoes.size(), 1u);
  const json corpo = json::parse(rejeicoes[0].corpo.toStdString());
  EXPECT_EQ(corpo["cancellationCode"], "501");
  // rfind with position 0 returns 0 only when the text begins with the prefix; the error that
  // follows it is left open.
  EXPECT_EQ(corpo["reason"].get<std::string>().rfind("venda NÃO gerada: ", 0), 0u) << corpo.dump();
  // A successful import is acknowledged twice, once when imported and once at the event's end.
  // Here only the second takes place.
  EXPECT_EQ(acks(QStringLiteral("e-x1")), 1);
  // A confirmed order gets one try and no rejection, and is acknowledged.
  EXPECT_TRUE(ifood.pedidosAcao(QStringLiteral("x-2"), "requestCancellation").empty());
  EXPECT_EQ(acks(QStringLiteral("e-x2")), 1);
  EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
  // Its copy is kept all the same.
  EXPECT_TRUE(QFileInfo::exists(workDir() + QStringLiteral("/Pedidos/IFOOD/19-12-2026/Dx-1.txt")));
}

TEST_F(CicloIFoodTest, APlacedOrderRefusedOnceIsImportedAtItsSecondTryAConfirmedOneIsNotTriedAgain) {
  struct Caso {
    const char* codigo;
    const char* marcas;  // of the order after the cycle
    int acks;
  };
  // For PLACED the first insert draws 1 from the sequence and is refused, the second try in the
  // same cycle draws 2 and passes, giving flags "000" and both acknowledgements. CONFIRMED stops
  // after the first refusal: no sale, and only the acknowledgement at the event's end.
  const std::vector<Caso> casos{{"PLACED", "000", 2}, {"CONFIRMED", "sem venda", 1}};
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    const QString pedido = QStringLiteral("u-%1").arg(++n), ev = QStringLiteral("eu-%1").arg(n);
    servir(pedido.toStdString());
    // The first header of the order is refused, the next ones are not (a
    // sequence is not rolled back with the refused order).
    conn().execScript(QStringLiteral(
        "drop sequence if exists falha_seq; create sequence falha_seq;"
        "create or replace function falhar_uma_vez() returns trigger language plpgsql as $$"
        " begin if nextval('falha_seq') = 1 then raise exception 'falha injetada'; end if; return new; end $$;"
        "drop trigger if exists t_falha on venda;"
        "create trigger t_falha before insert on venda for each row execute function falhar_uma_vez();"));
    evento(ev, c.codigo, pedido);
    ciclo().PedidoIFoodVersaoMerchant();
    EXPECT_EQ(marcas(pedido), QString::fromLatin1(c.marcas));
    EXPECT_EQ(acks(ev), c.acks);
    EXPECT_TRUE(ifood.pedidosAcao(pedido, "requestCancellation").empty());
    conn().execScript(QStringLiteral("drop trigger t_falha on venda"));
  }
}

// An order whose import keeps failing stops nothing: the next events go on,
// the order is tried again at the next polls and, after a few tries, set
// aside with one line in the connector's log, until it is asked for again.
TEST_F(CicloIFoodTest, AnOrderThatKeepsFailingIsSetAsideAndTheOthersStillArrive) {
  servir("l-1");
  servir("l-2");
  evento(QStringLiteral("e-l1"), "PLACED", QStringLiteral("l-1"));
  evento(QStringLiteral("e-l2"), "PLACED", QStringLiteral("l-2"));
  // The lines of l-1's sale fail, and only those.
  conn().execScript(QStringLiteral(
      "create or replace function falhar_teste() returns trigger language plpgsql as $$ begin"
      " if exists (select 1 from venda v where v.ven_001 = NEW.ven_001 and v.pedido_ifood = 'l-1') then"
      "   raise exception 'falha injetada'; end if; return NEW; end $$;"
      "create trigger t_falha before insert on vendaitem for each row execute function falhar_teste();"));
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(marcas(QStringLiteral("l-1")), QStringLiteral("sem venda"));
  EXPECT_EQ(inteiro("SELECT count(*) FROM vendaitem i JOIN venda v ON v.ven_001 = i.ven_001 WHERE v.pedido_ifood = 'l-2'"),
            1);
  // l-2 was imported and left the queue in the same cycle in which l-1 failed, so one broken order
  // does not hold up those behind it.
  EXPECT_EQ(ifood.eventosPendentes(), (QStringList{"e-l1"}));
  EXPECT_TRUE(ifood.pedidosAcao(QStringLiteral("l-1"), "requestCancellation").empty());
  EXPECT_TRUE(ciclo().Falhas().PostosDeLado().isEmpty());

  // The cycle above was the first try, so counting starts at 2; with the limit of 3 this runs two
  // more cycles and the last one sets the order aside.
  for (int passe = 2; passe <= TPedidosComFalha::kTentativas; ++passe) ciclo().PedidoIFoodVersaoMerchant();
  const int buscasAntes = buscas(QStringLiteral("l-1"));
  // One fetch for each try. The number is kept to show afterwards that an order set aside is not
  // fetched again.
  EXPECT_EQ(buscasAntes, TPedidosComFalha::kTentativas);
  const QList<TPedidosComFalha::Pedido> deLado = ciclo().Falhas().PostosDeLado();
  ASSERT_EQ(deLado.size(), 1);
  EXPECT_EQ(deLado[0].id, QStringLiteral("l-1"));
  EXPECT_EQ(deLado[0].numero, QStringLiteral("Dl-1"));
  EXPECT_TRUE(deLado[0].erro.contains(QStringLiteral("falha injetada")));
  const QStringList log = linhasLog(QStringLiteral("IFOOD"));
  // The wide filter proves there is a single such line whatever its wording, and the next one
  // checks that it names the order and the number of tries.
  EXPECT_EQ(log.filter(QStringLiteral("posto de lado")).size(), 1);
  EXPECT_EQ(log.filter(QStringLiteral("Pedido Dl-1 (l-1) posto de lado após 3 tentativas: ")).size(), 1);

  // Set aside: its event waits, the order is not fetched again.
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(buscas(QStringLiteral("l-1")), buscasAntes);
  EXPECT_EQ(ifood.eventosPendentes(), (QStringList{"e-l1"}));

  // Mended and asked for again: the next cycle imports it whole.
  conn().execScript(QStringLiteral("drop trigger t_falha on vendaitem"));
  // True only when the order was set aside. The call takes it off the list, so the second call
  // finds nothing and returns false.
  EXPECT_TRUE(ciclo().Falhas().TentarNovamente(QStringLiteral("l-1")));
  EXPECT_FALSE(ciclo().Falhas().TentarNovamente(QStringLiteral("l-1")));
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
  EXPECT_EQ(inteiro("SELECT count(*) FROM vendaitem i JOIN venda v ON v.ven_001 = i.ven_001 WHERE v.pedido_ifood = 'l-1'"),
            1);
  EXPECT_TRUE(ciclo().Falhas().PostosDeLado().isEmpty());
}

// The writer leaves nothing of an order whose lines failed; the next poll
// brings the order back whole.
TEST_F(CicloIFoodTest, AnImportFailingAfterItsHeaderLeavesNothingOfTheOrder) {
  servir("l-3");
  evento(QStringLiteral("e-l3"), "PLACED", QStringLiteral("l-3"));
  // The lines are inserted after the header, so at the moment of failure the sale row has already
  // been written. The equal row lists further down show that it was taken back together with the
  // rest.
  falharEm(QStringLiteral("vendaitem"));
  const QList<long long> antes = kvtest::LinhasPedidoImportado(conn());
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(kvtest::LinhasPedidoImportado(conn()), antes);
  EXPECT_EQ(ifood.eventosPendentes(), (QStringList{"e-l3"}));
  // Needed for the second cycle to succeed, and for later cases too, because SetUp does not drop
  // the trigger from this table.
  conn().execScript(QStringLiteral("drop trigger t_falha on vendaitem"));
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
}

TEST_F(CicloIFoodTest, WithoutEventsOrWithAFailedPollTheHousekeepingStillRuns) {
  const std::vector<Resposta> casos{
      {"204 sem eventos", 0, {}},
      {"erro", 503, R"({"message":"indisponível"})"},
      {"200 vazio", 200, ""},
      {"200 ilegível", 200, "{nada"},
  };
  for (const Resposta& c : casos) {
    SCOPED_TRACE(c.nome);
    ifood.responderPolling(c.status, c.corpo);
    // Created at 11:00 UTC, two hours before the fixed now, so it must be moved whatever the poll
    // answered. It is written again for each answer because the previous pass moved it away. From
    // the second pass on, Cancelados already holds a Dold.txt, so the move must also work with an
    // existing target.
    arquivoDia(QStringLiteral("Dold.txt"), R"({"id":"o","displayId":"Dold","createdAt":"2026-12-19T11:00:00Z"})");
    ciclo().PedidoIFoodVersaoMerchant();
    EXPECT_FALSE(QFileInfo::exists(pastaDia() + QStringLiteral("/Dold.txt")));
    EXPECT_TRUE(QFileInfo::exists(pastaDia() + QStringLiteral("/Cancelados/Dold.txt")));
    // A cycle hands over its three status jobs together, so after any number of cycles the count
    // is a multiple of three.
    EXPECT_EQ(entregas.size() % 3, 0u);
  }
  ASSERT_FALSE(ifood.servidor.pedidos("GET", kvtest::SubstitutoIFood::kCaminhoPolling).empty());
}

TEST_F(CicloIFoodTest, WithIFoodSwitchedOffNothingRuns) {
  conn().execScript(QStringLiteral("UPDATE EMPRESAS SET IFOOD_ATIVO = FALSE"));
  // The configuration was built in SetUp with iFood still on; without a rebuild the changed row
  // would have no effect on this case.
  criar();
  servir("o-1");
  evento(QStringLiteral("e-o1"), "PLACED", QStringLiteral("o-1"));
  arquivoDia(QStringLiteral("Dold.txt"), R"({"id":"o","displayId":"Dold","createdAt":"2026-12-19T11:00:00Z"})");
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_TRUE(ifood.servidor.pedidos().empty());
  EXPECT_TRUE(entregas.empty());
  // Two hours old and still in place: the switch stops the housekeeping as well as the polling and
  // the status jobs.
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + QStringLiteral("/Dold.txt")));
  // The switch is read once at start: switching it on later changes nothing yet.
  conn().execScript(QStringLiteral("UPDATE EMPRESAS SET IFOOD_ATIVO = TRUE"));
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_TRUE(ifood.servidor.pedidos().empty());
}

// ---------------------------------------------------------------- housekeeping

TEST_F(CicloIFoodTest, HousekeepingFilesOrdersFiveMinutesOldAsCancelled) {
  // Now is 10:00 local; iFood's times are UTC, three hours ahead.
  struct Caso {
    const char* nome;
    QString arquivo;
    QByteArray conteudo;
    QString movido;  // the file found in Cancelados afterwards (empty: none)
  };
  // With a null criado the createdAt key is left out altogether, which is the case of an order
  // without a date.
  const auto pedido = [](const char* display, const char* criado) {
    json j{{"id", "h"}, {"displayId", display}};
    if (criado) j["createdAt"] = criado;
    return QByteArray::fromStdString(j.dump(2));  // on several lines, as saved
  };
  // Now is 13:00:00 UTC. An order from 12:55:00 is exactly 300 seconds old and is moved; one from
  // 12:55:01 is 299 seconds old and stays. A missing date counts as old. A displayId that would
  // lead out of the folder and a file that is not an order leave the files where they are.
  const std::vector<Caso> casos{
      {"dez minutos", "D10.txt", pedido("D10", "2026-12-19T12:50:00Z"), "D10.txt"},
      {"cinco minutos exatos", "D5.txt", pedido("D5", "2026-12-19T12:55:00Z"), "D5.txt"},
      {"um segundo a menos", "D4.txt", pedido("D4", "2026-12-19T12:55:01Z"), {}},
      {"agora", "D0.txt", pedido("D0", "2026-12-19T13:00:00.000Z"), {}},
      {"de ontem", "Dontem.txt", pedido("Dontem", "2026-12-18T13:00:00Z"), "Dontem.txt"},
      {"sem data", "Dsem.txt", pedido("Dsem", nullptr), "Dsem.txt"},
      {"nome do arquivo diferente", "qualquer.txt", pedido("Doutro", "2026-12-19T12:00:00Z"), {}},
      {"nome que sai da pasta", "Dfora.txt", pedido("../Dfora", "2026-12-19T12:00:00Z"), {}},
      {"não é pedido", "lixo.txt", "não é json", {}},
  };
  for (const Caso& c : casos) arquivoDia(c.arquivo, c.conteudo);
  // The target of qualquer.txt, whose order calls itself Doutro. Its own content "{}" names no
  // order, so it can only be moved on account of the other file.
  arquivoDia(QStringLiteral("Doutro.txt"), "{}");
  // A file of the iFood copies' folder is never touched.
  QDir().mkpath(workDir() + QStringLiteral("/Pedidos/IFOOD/19-12-2026"));
  {
    QFile copia(workDir() + QStringLiteral("/Pedidos/IFOOD/19-12-2026/D10.txt"));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(pedido("D10", "2026-12-19T12:50:00Z"));
  }
  ciclo().VerificarPedido(false);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.movido.isEmpty()) {
      EXPECT_TRUE(QFileInfo::exists(pastaDia() + QLatin1Char('/') + c.arquivo));
    } else {
      EXPECT_FALSE(QFileInfo::exists(pastaDia() + QLatin1Char('/') + c.arquivo));
      EXPECT_TRUE(QFileInfo::exists(pastaDia() + QStringLiteral("/Cancelados/") + c.movido));
    }
  }
  // Named after the order inside, not after the listed file.
  EXPECT_FALSE(QFileInfo::exists(pastaDia() + QStringLiteral("/Doutro.txt")));
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + QStringLiteral("/Cancelados/Doutro.txt")));
  EXPECT_TRUE(QFileInfo::exists(workDir() + QStringLiteral("/Pedidos/IFOOD/19-12-2026/D10.txt")));
  // From the day folder, ../Dfora would lead to this path, so nothing may turn up here.
  EXPECT_FALSE(QFileInfo::exists(workDir() + QStringLiteral("/Pedidos/Dfora.txt")));
  // D10, D5, Dontem and Dsem from the table plus Doutro make five; a further file would mean
  // something was moved that should have stayed.
  EXPECT_EQ(QDir(pastaDia() + QStringLiteral("/Cancelados")).entryList(QDir::Files).size(), 5);
}

TEST_F(CicloIFoodTest, HousekeepingFollowsTheInstallationTimeZone) {
  // Five hours behind UTC: 10:00 local is 15:00 UTC.
  ini::IniFile(ArquivoConfig()).WriteInteger(QStringLiteral("INSTALACAO"), QStringLiteral("FUSO_HORARIO_MINUTOS"), -300);
  // Measured from 15:00 UTC, Da is four minutes old and stays, while Db is six minutes old and is
  // moved. With the default of three hours, now would be 13:00 UTC and both would lie in the
  // future, so the move of Db shows that the setting is used.
  arquivoDia(QStringLiteral("Da.txt"), R"({"displayId":"Da","createdAt":"2026-12-19T14:56:00Z"})");
  arquivoDia(QStringLiteral("Db.txt"), R"({"displayId":"Db","createdAt":"2026-12-19T14:54:00Z"})");
  ciclo().VerificarPedido(false);
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + QStringLiteral("/Da.txt")));
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + QStringLiteral("/Cancelados/Db.txt")));
  // True does nothing.
  arquivoDia(QStringLiteral("Dc.txt"), R"({"displayId":"Dc","createdAt":"2026-12-19T10:00:00Z"})");
  // Dc is five hours old by this setting, so only the argument keeps it in place.
  ciclo().VerificarPedido(true);
  EXPECT_TRUE(QFileInfo::exists(pastaDia() + QStringLiteral("/Dc.txt")));
}

// ---------------------------------------------------------------- the manual test

TEST_F(CicloIFoodTest, TheDateRepairCutsALongValueEverywhereItOccurs) {
  struct Caso {
    const char* nome;
    QString texto, esperado;
  };
  const QString longo = QStringLiteral("2026-12-19T12:50:00.123456X");  // 27 characters
  // A value longer than 19 characters under createdAt or deliveryDateTime is cut to its first 19,
  // so 2026-12-19T12:50:00.123456X becomes 2026-12-19T12:50:00. The same value is then replaced
  // wherever else it stands in the text, which is why x and y change too. A long value found only
  // under another key, a value of exactly 19 characters, an empty one and null stay as they are.
  const std::vector<Caso> casos{
      {"os dois valores e suas repetições",
       QStringLiteral(R"({"createdAt":"%1","x":"%1","delivery":{"deliveryDateTime":"2026-12-19T13:50:00.654321X"},"y":"2026-12-19T13:50:00.654321X"})")
           .arg(longo),
       QStringLiteral(R"({"createdAt":"2026-12-19T12:50:00","x":"2026-12-19T12:50:00","delivery":{"deliveryDateTime":"2026-12-19T13:50:00"},"y":"2026-12-19T13:50:00"})")},
      {"espaço depois dos dois pontos", QStringLiteral(R"({"createdAt" : "%1"})").arg(longo),
       QStringLiteral(R"({"createdAt" : "2026-12-19T12:50:00"})")},
      {"sem as chaves", QStringLiteral(R"({"id":"%1"})").arg(longo), QStringLiteral(R"({"id":"%1"})").arg(longo)},
      {"valor de 19", QStringLiteral(R"({"createdAt":"2026-12-19T12:50:00","id":"abcdefghijklmnopqrstuvwxyz0"})"),
       QStringLiteral(R"({"createdAt":"2026-12-19T12:50:00","id":"abcdefghijklmnopqrstuvwxyz0"})")},
      // Only the value is cut, never the text after it.
      {"valor com a zona", QStringLiteral(R"({"createdAt":"2026-12-19T12:50:00Z","id":"abcdefghijklmnopqrstuvwxyz0"})"),
       QStringLiteral(R"({"createdAt":"2026-12-19T12:50:00","id":"abcdefghijklmnopqrstuvwxyz0"})")},
      {"valor vazio", QStringLiteral(R"({"createdAt":"","deliveryDateTime":null})"),
       QStringLiteral(R"({"createdAt":"","deliveryDateTime":null})")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(TCicloIFood::TratarDataTime(c.texto).toStdString(), c.esperado.toStdString());
  }
}

TEST_F(CicloIFoodTest, TheManualTestRepairsABadTimestampAndImportsTheOrder) {
  json j = kvtest::PedidoMerchantBase("m-1");
  // Not readable as a date, so the first attempt to read the order fails and is logged; after the
  // cut to 19 characters the second attempt succeeds.
  j["createdAt"] = "2026-12-19T12:50:00.123456X";
  ciclo().TesteMerchant(QString::fromStdString(j.dump()));
  EXPECT_EQ(marcas(QStringLiteral("m-1")), QStringLiteral("000"));
  const QStringList log = linhasLog(QStringLiteral("IFOOD"));
  EXPECT_TRUE(log.contains(QStringLiteral("TfrmPrincipal.TesteMerchant: INICIALIZANDO TESTE MANUAL")));
  EXPECT_TRUE(log.contains(QStringLiteral("TfrmPrincipal.TestePOS: CONCLUIDO TESTE MANUAL")));
  // Exactly one line: the error belongs to the first reading, and the repaired text must not cause
  // another.
  EXPECT_TRUE(log.filter(QStringLiteral("ERRO AO SERIALIZAR JSON EM OBJETO: ")).size() == 1) << log.join('\n').toStdString();
  // Nothing was asked of iFood: no event, no confirmation.
  EXPECT_TRUE(ifood.reconhecidos().isEmpty());

  // An order without items imports nothing; one that cannot be read raises.
  json vazio = kvtest::PedidoMerchantBase("m-2");
  vazio["items"] = json::array();
  ciclo().TesteMerchant(QString::fromStdString(vazio.dump()));
  EXPECT_EQ(marcas(QStringLiteral("m-2")), QStringLiteral("sem venda"));
  // "amanhã" is shorter than 19 characters, so the repair has nothing to cut, the second reading
  // fails as well and the exception reaches the caller.
  EXPECT_ANY_THROW(ciclo().TesteMerchant(QStringLiteral("{\"createdAt\":\"amanhã\"}")));
}

}  // namespace

namespace {

// A token that serves several stores: the poll names this installation's
// merchants in x-polling-merchants, so the stand-in hands over only their
// events; another store's order is neither fetched, imported nor acknowledged
// here, and stays queued for its own installation.
TEST_F(CicloIFoodTest, ThePollAsksOnlyForTheInstallationsMerchants) {
  servir("p-nosso");
  evento(QStringLiteral("e-nosso"), "PLACED", QStringLiteral("p-nosso"));
  servir("p-outro");
  // Queued directly because evento() always uses loja-42. The order itself is served, so only the
  // merchant filter can keep it from being imported.
  ifood.adicionarEvento(QStringLiteral("outra-loja"), QStringLiteral("e-outro"), QStringLiteral("PLACED"),
                        QStringLiteral("p-outro"));
  ciclo().PedidoIFoodVersaoMerchant();
  const auto polls = ifood.servidor.pedidos("GET", kvtest::SubstitutoIFood::kCaminhoPolling);
  ASSERT_FALSE(polls.empty());
  EXPECT_EQ(polls.back().cabecalho("x-polling-merchants"), QByteArray("loja-42"));
  EXPECT_EQ(marcas(QStringLiteral("p-nosso")), QStringLiteral("000"));
  EXPECT_EQ(marcas(QStringLiteral("p-outro")), QStringLiteral("sem venda"));
  // No fetch at all: the other store's order was never looked at, rather than fetched and then
  // discarded.
  EXPECT_EQ(buscas(QStringLiteral("p-outro")), 0);
  EXPECT_EQ(acks(QStringLiteral("e-outro")), 0);
  EXPECT_EQ(ifood.eventosPendentes(), QStringList{QStringLiteral("e-outro")});

  // Several merchants of one installation: each named once, in the setting's order.
  EXPECT_EQ(TMerchantIfood::MerchantsPolling(QStringLiteral(" loja-42; loja-43 ,loja-42")),
            QStringLiteral("loja-42,loja-43"));
  EXPECT_EQ(TMerchantIfood::MerchantsPolling(QString()), QString());
  // The event of the second store is still queued from the first part. After the merchant list
  // grows and criar() reads it anew, the next poll names both stores, receives that event and
  // imports its order.
  conn().exec(QStringLiteral("UPDATE EMPRESAS SET IFOOD_MERCHANTID = 'loja-42,outra-loja' WHERE EMP_001 = 1"));
  criar();
  ciclo().PedidoIFoodVersaoMerchant();
  EXPECT_EQ(ifood.servidor.pedidos("GET", kvtest::SubstitutoIFood::kCaminhoPolling).back().cabecalho("x-polling-merchants"),
            QByteArray("loja-42,outra-loja"));
  EXPECT_EQ(marcas(QStringLiteral("p-outro")), QStringLiteral("000"));
  EXPECT_TRUE(ifood.eventosPendentes().isEmpty());
}

}  // namespace
