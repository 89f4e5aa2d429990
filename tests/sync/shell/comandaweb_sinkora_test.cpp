// The companion's online-menu channel against its TLS stand-in and the real
// server: the search window (also over midnight), the import pass with the
// companion's rules and its error box, automatic acceptance, the test order
// from a file, and the queue of status commands (order, letters, ids,
// outcomes logged, a connection lost in mid-run).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <atomic>
#include <chrono>
#include <thread>

#include "PedidoImportadoTeste.h"
#include "ScriptedDialogs.h"
#include "ServidorHttpLocal.h"
#include "SubstitutoComandaWeb.h"
#include "apoio_sinkora.h"
#include "common/IntegracaoComandaWeb.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/http/HttpClient.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "sync/shell/EventosComandaWeb.h"
#include "sync/shell/FilaTrabalhos.h"
#include "sync/shell/OperacoesPrograma.h"
#include "sync/shell/ProgramaSinkora.h"

namespace {

// The day and time the fixture's clock starts from. Expected values are worked out from 14:30 on
// 19/12/2026, so ten hours back is 04:30 the same day and "yesterday" is 18/12. Moving either
// constant means reworking the dates written out in the tests.
const QDate kHoje(2026, 12, 19);
const QDateTime kAgora(kHoje, QTime(14, 30, 0));

// An order of the partner; `topo` replaces or adds top-level members.
QByteArray pedidoJson(long long id, const QByteArray& tipo = "delivery", const QByteArray& canal = "site",
                      const QByteArray& extra = {}) {
  // The body is joined as raw text. `extra` lands between sales_channel and delivery_fee, so a
  // non-empty value must end with its own comma. The tests count on the sample's figures: fees 5,
  // 3 and 2.5, change for 50 on a total of 42, one active item of quantity 2 with a half option,
  // and one canceled item. Some members hold the word "null" as text rather than a JSON null,
  // which the import must treat as absent for item_id.
  return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"order_type":")" + tipo + R"(","sales_channel":")" + canal +
         R"(",)" + extra +
         R"("delivery_fee":"5.00","service_fee":3,"additional_fee":2.5,"total":42.0,"table_number":"12",
  "customer":{"name":"Joana","phone":"11999990000"},
  "delivery_address":{"street":"Rua A","number":"10","address_block":"null","address_lot":"7","neighborhood":"Centro",
    "complement":"","reference":"","postal_code":"01001000","city":"São Paulo","state":"SP"},
  "items":[{"status":"active","name":"Pizza","quantity":2,"unit_price":20,"observation":null,"external_code":"PZ",
            "item_id":"null","order_item_id":"OI-9",
            "options":[{"name":"1/2 Calabresa","quantity":1,"unit_price":30,"external_code":"CAL","option_id":"o1"}]},
           {"status":"canceled","name":"Refri","quantity":1,"unit_price":6,"external_code":"RF","item_id":"r",
            "options":[]}],
  "payments":[{"payment_method":"money","total":42,"change_for":50}],
  "discounts":[{"total":"2"}]})";
}

// Runs the online-menu client and its command queue against two local servers, one for the partner
// and one for the postcode lookup. State passes between calls through the database and the
// configuration file, not through a client object, so SetUp has to reset both.
class ComandaWebSinkoraTest : public kvtest::SinkoraTest {
 protected:
  // The base SetUp comes first because the steps below use its connection and configuration file.
  // Both servers must be running before the settings are written, since their addresses are what
  // gets stored.
  void SetUp() override {
    SinkoraTest::SetUp();
    // The lambda reads agora_ at the time of the call, so a test moves the program's clock just by
    // assigning to that member.
    app::setClock([this] { return agora_; });
    parceiro_ = std::make_unique<kvtest::SubstitutoComandaWeb>();
    cep_ = std::make_unique<kvtest::ServidorHttpLocal>();
    // The ibge digits are the same as those of the test city inserted below as '99.999.99', which
    // gives the postcode of the sample order a city row to match.
    cep_->rota("GET", "/ws/01001000/json/", 200, R"({"cep":"01001-000","localidade":"São Paulo","uf":"SP","ibge":"9999999"})");
    GravarConfiguracaoTexto(QStringLiteral("URL_CONSULTA_VIACEP"), cep_->endereco());
    // Automatic acceptance starts off, so an import pass sends no confirm unless a test turns it
    // on.
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), false);
    ini::IniFile config(ArquivoConfig());
    config.WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("URL_API"), parceiro_->raizUrl());
    // A blank search time makes the first pass start at 02:00 of the current day. A value left by
    // an earlier test would move the window that the tests compare exactly.
    config.WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"), QString());
    config.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("CA_BUNDLE"), kvtest::SubstitutoComandaWeb::caFile());
    // The database outlives a single test, so triggers, sales, imported products, customers and
    // payment links left by others are removed here. The triggers go before the deletes and are
    // dropped again here in case a test stopped before its own drop.
    conn().execScript(QStringLiteral(
        "update empresas set comandaweb_ativo = true, comandaweb_token = 'chave-123' where emp_001 = 1;"
        "drop trigger if exists t_recusa_venda on venda; drop trigger if exists t_recusa_marca on eventos_comandaweb;"
        "delete from venda; delete from vendaitem; delete from venda_pag_antecipado;"
        "delete from materiais where id_integracao is not null; delete from clientes where cli_001 > 0;"
        "update formapgto set link_comandaweb = null;"
        "insert into cidades (cid_001, cid_002, cid_003) values (99999, 'SAO PAULO DE TESTE', '99.999.99') on conflict do nothing;"
        "CREATE TABLE IF NOT EXISTS public.eventos_comandaweb(ID SERIAL, DATA TIMESTAMP, EXECUTOU BOOLEAN,"
        " EVENTO VARCHAR(10), OBS VARCHAR(2000), ID_PEDIDO VARCHAR(50));"
        "delete from eventos_comandaweb;"));
  }
  void TearDown() override {
    // The clock lambda holds a pointer to this fixture, so it is taken out before the fixture goes
    // away.
    app::setClock({});
    parceiro_.reset();
    cep_.reset();
    SinkoraTest::TearDown();
  }

  // Runs one import pass with a new client, as a separate run would. Whatever the next pass knows
  // must come from the sales table or the stored search time. Without a memo the pass runs with no
  // screen output.
  void passar(QPlainTextEdit* memo = nullptr) {
    TIntegracaoComandaWeb cliente(conn(), PoliticaPesquisaComandaWeb::Sinkora());
    cliente.memo = memo;
    cliente.BuscarPedidos();
  }
  QString dataPesquisa() {
    return ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"), QString());
  }
  QVariant um(const QString& sql) { return conn().exec(sql)->value(0, 0); }
  long long contar(const QString& sql) { return um(sql).toLongLong(); }
  // A snapshot of the imported rows. Tests take it before and after a pass and compare the two to
  // show that nothing was written.
  QList<long long> linhas() { return kvtest::LinhasPedidoImportado(conn()); }
  // `minuto` becomes the minute of the row's date (5 gives 10:05:00) and so sets the row's place
  // in the queue, whatever the insertion order. `executou` is pasted unquoted as an SQL literal,
  // which is how "null" becomes a real NULL. The other texts go between quotes without escaping,
  // so they must not contain a quote.
  void enfileirar(int minuto, const char* evento, const char* idPedido, const char* executou = "false") {
    conn().exec(QStringLiteral("insert into eventos_comandaweb (data, executou, evento, id_pedido) values "
                               "('2026-12-19 10:%1:00', %2, '%3', '%4')")
                    .arg(minuto, 2, 10, QLatin1Char('0'))
                    .arg(QLatin1String(executou), QLatin1String(evento), QLatin1String(idPedido)));
  }
  // Reads the SITE log of the day shown by the test clock, not of the real day.
  QStringList linhasSite() { return linhasLog(QStringLiteral("SITE"), agora_.date()); }

  QDateTime agora_ = kAgora;
  ScriptedDialogs dialogos_;
  std::unique_ptr<kvtest::SubstitutoComandaWeb> parceiro_;
  std::unique_ptr<kvtest::ServidorHttpLocal> cep_;
};

TEST_F(ComandaWebSinkoraTest, AJanelaOlhaDezHorasAtrasNaoAntesDeOntemEComecaAsDuasSemPesquisa) {
  const QDate ontem = kHoje.addDays(-1);
  // A readable stored time gives a start of that time minus ten hours, raised to yesterday 00:00
  // and lowered to now minus ten hours. For example 18/12 05:00 gives 17/12 19:00, raised to 18/12
  // 00:00, and 20/12 09:00 gives 19/12 23:00, lowered to 04:30. A blank or unreadable time gives
  // today 02:00 without these limits: at 00:30 that start still lies in the future.
  struct Caso {
    const char* gravado;
    QDateTime agora;
    QDateTime inicio;
  } casos[] = {
      {"", kAgora, QDateTime(kHoje, QTime(2, 0))},
      {"lixo", kAgora, QDateTime(kHoje, QTime(2, 0))},
      {"19/12/2026 09:30:00", kAgora, QDateTime(ontem, QTime(23, 30))},
      {"18/12/2026 20:00:00", kAgora, QDateTime(ontem, QTime(10, 0))},   // a day before: its own look-back
      {"18/12/2026 05:00:00", kAgora, QDateTime(ontem, QTime(0, 0))},    // never before yesterday 00:00
      {"14/12/2026 20:00:00", kAgora, QDateTime(ontem, QTime(0, 0))},
      // Over midnight: the orders closed before 02:00 stay in the window.
      {"18/12/2026 23:55:00", QDateTime(kHoje, QTime(0, 30)), QDateTime(ontem, QTime(13, 55))},
      {"19/12/2026 01:40:00", QDateTime(kHoje, QTime(1, 45)), QDateTime(ontem, QTime(15, 40))},
      {"", QDateTime(kHoje, QTime(0, 30)), QDateTime(kHoje, QTime(2, 0))},
      // A clock set back: not later than ten hours before now.
      {"20/12/2026 09:00:00", kAgora, QDateTime(kHoje, QTime(4, 30))},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.gravado) + " " + c.agora.toString().toStdString());
    // The clock is set before the client is asked, because both the limits and the 02:00 default
    // depend on the current time.
    agora_ = c.agora;
    ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"), QString::fromLatin1(c.gravado));
    TIntegracaoComandaWeb cliente(conn(), PoliticaPesquisaComandaWeb::Sinkora());
    EXPECT_EQ(cliente.LerDataPesquisa(), c.inicio);
  }
}

TEST_F(ComandaWebSinkoraTest, UmaPassagemGravaCadaPedidoUmaVezPulaOsJaIntegradosEOArquivoFicaNaPastaDeTrabalho) {
  // A legacy sale (before keys) of order 300; a sale of another channel with number 301 does not count.
  conn().execScript(QStringLiteral(
      "insert into venda (ven_001, emp_001, pedido_ifood) values (9000, 1, '300');"
      "insert into venda (ven_001, emp_001, pedido_ifood, chave_integracao) values (9001, 1, '301', 'ECOMMERCE:301');"));
  // Four entries, one import: 300 already has a sale without a key, "abc" and 0 are no usable ids,
  // and 301 exists only under another channel's key.
  parceiro_->lista(R"([{"id":300},{"id":"abc"},{"id":301},{"id":0}])");
  // 300 is scripted although it must not be requested. If the skip broke, the order would be
  // served and the request list below would show it.
  parceiro_->pedido(300, pedidoJson(300));
  parceiro_->pedido(301, pedidoJson(301));
  QPlainTextEdit memo;
  passar(&memo);

  EXPECT_EQ(parceiro_->linhas(), (QStringList{"GET orders", "GET orders/301"})) << "300 is skipped without a request";
  const auto chamadas = parceiro_->chamadas();
  ASSERT_FALSE(chamadas.empty());
  // The 02:00 start is sent with the same clock figures and a Z after them. The brackets of
  // status[] go out unencoded.
  EXPECT_EQ(chamadas[0].consulta, QByteArray("status[]=closed&updated_since=2026-12-19T02:00:00.000Z"));
  for (const auto& c : chamadas) EXPECT_EQ(c.chave, QByteArray("chave-123"));
  EXPECT_EQ(contar("select count(*) from venda where chave_integracao = 'COMANDAWEB:301'"), 1);
  // After the pass the stored search time is the clock's current time, not the time of an order.
  EXPECT_EQ(dataPesquisa(), QStringLiteral("19/12/2026 14:30:00"));
  EXPECT_FALSE(memo.toPlainText().contains(QStringLiteral("Pedido 300")));
  EXPECT_TRUE(memo.toPlainText().contains(QStringLiteral("Pedido 301 integrado com sucesso.")));
  QFile arquivo(workDir() + QStringLiteral("/Pedidos/VabroMenu/19-12-2026/Ped.301.txt"));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  // The saved file is the partner's answer byte for byte plus one CRLF, so the body must not be
  // parsed and written out again on its way to disk.
  EXPECT_EQ(arquivo.readAll(), pedidoJson(301) + "\r\n");

  // A second pass writes nothing new and asks for no order.
  const auto antes = linhas();
  // The twelve seconds tell the stored time from the clock: the second window starts at 04:30:00,
  // ten hours before the stored 14:30:00, and not at 04:30:12.
  agora_ = agora_.addSecs(12);
  passar();
  EXPECT_EQ(linhas(), antes);
  // The trailing slash in the filter leaves out the two list requests. The one match is the first
  // pass's request for 301.
  EXPECT_EQ(parceiro_->linhas().filter(QStringLiteral("GET orders/")).size(), 1);
  EXPECT_EQ(parceiro_->chamadas().back().consulta, QByteArray("status[]=closed&updated_since=2026-12-19T04:30:00.000Z"));
}

TEST_F(ComandaWebSinkoraTest, OCabecalhoSegueOTipoEOCanalDoPedido) {
  // Expected sale columns for one order type and channel. The fee in ven_008 is delivery_fee (5),
  // or service_fee (3) for closed_table, and the exact channel word "ifood" adds additional_fee
  // (2.5): 5 + 2.5 = 7.5 and 3 + 2.5 = 5.5. The table number is kept for deliveries as well.
  struct Caso {
    const char* tipo;
    const char* canal;
    const char* venTipo;
    int venCanal;
    double entrega;
    bool taxa, retirada;
    int mesa;
  } casos[] = {
      {"delivery", "site", "D", 2, 5.0, true, false, 12},
      {"delivery", "ifood", "D", 1, 7.5, true, false, 12},  // the iFood extra fee joins the additions
      {"delivery", "iFood", "D", 2, 5.0, true, false, 12},  // exact word only
      {"onsite", "site", "B", 2, 5.0, false, true, 12},
      {"closed_table", "site", "M", 2, 3.0, false, true, 12},
      {"closed_table", "ifood", "M", 1, 5.5, false, true, 12},
      {"takeout", "site", "D", 2, 5.0, false, true, 12},
  };
  long long id = 500;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + "/" + c.canal);
    // A new id for each case, because a repeated one would be skipped as already imported. The
    // first case becomes 501, the order whose lines are checked after the loop.
    ++id;
    parceiro_->lista("[{\"id\":" + QByteArray::number(id) + "}]");
    parceiro_->pedido(id, pedidoJson(id, c.tipo, c.canal));
    passar();
    auto r = conn().exec(QStringLiteral("select ven_024, canal, ven_008, b_taxa_entrega, retirada_balcao, ven_025, sit_001,"
                                        " troco_ifood, desconto_total, cli_001 from venda where pedido_ifood = '%1'")
                             .arg(id));
    ASSERT_EQ(r->rows(), 1);
    EXPECT_EQ(r->value(0, 0).toString(), QLatin1String(c.venTipo));
    EXPECT_EQ(r->value(0, 1).toInt(), c.venCanal);
    EXPECT_DOUBLE_EQ(r->value(0, 2).toDouble(), c.entrega);
    EXPECT_EQ(r->value(0, 3).toBool(), c.taxa);
    EXPECT_EQ(r->value(0, 4).toBool(), c.retirada);
    EXPECT_EQ(r->value(0, 5).toInt(), c.mesa);
    EXPECT_EQ(r->value(0, 6).toInt(), 1);
    EXPECT_DOUBLE_EQ(r->value(0, 7).toDouble(), 8.0) << "change for 50 on 42";
    // The discount comes as the text "2" in the JSON and must still be read as a number.
    EXPECT_DOUBLE_EQ(r->value(0, 8).toDouble(), 2.0);
    EXPECT_GT(r->value(0, 9).toLongLong(), 0);
  }
  // The lines: the canceled item is left out; the half option takes half the
  // quantity at twice the price; the item without id takes the line's id.
  auto l = conn().exec(QStringLiteral("select i.ite_002, i.ite_003, m.id_integracao from vendaitem i join venda v on v.ven_001 = "
                                      "i.ven_001 join materiais m on m.mat_001 = i.mat_001 where v.pedido_ifood = '501' "
                                      "order by i.ite_001"));
  ASSERT_EQ(l->rows(), 2);
  EXPECT_DOUBLE_EQ(l->value(0, 0).toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(l->value(0, 1).toDouble(), 20.0);
  // The item's item_id is the word "null" as text, which counts as no id, so order_item_id is
  // taken instead.
  EXPECT_EQ(l->value(0, 2).toString(), QStringLiteral("OI-9"));
  // The pizza's quantity 2 times the option's 1 is halved to 1, and the price 30 is doubled to 60.
  // The line amount stays 60, the same as 2 at 30.
  EXPECT_DOUBLE_EQ(l->value(1, 0).toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(l->value(1, 1).toDouble(), 60.0);
}

TEST_F(ComandaWebSinkoraTest, UmPedidoSemAsSuasListasTerminaAPassagemComAMensagemENadaGrava) {
  // Each case breaks the sample by a text replacement. Renaming a key makes its list missing while
  // the JSON stays valid, and the last case turns the payments list into an object. The "options"
  // case matches only the first item, since the canceled one has an empty list.
  struct Caso {
    const char* nome;
    QByteArray de, para;
  } casos[] = {
      {"sem items", R"("items":[)", R"("outros":[)"},
      {"sem payments", R"("payments":[)", R"("pagamentos":[)"},
      {"sem discounts", R"("discounts":[)", R"("descontos":[)"},
      {"item sem options", R"("options":[{)", R"("opcoes":[{)"},
      {"payments que não é lista", R"("payments":[{"payment_method":"money","total":42,"change_for":50}])",
       R"("payments":{"payment_method":"money"})"},
  };
  long long id = 700;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ++id;
    QByteArray corpo = pedidoJson(id);
    // Without this check, a change to the sample's text could make the replacement match nothing,
    // and the case would then import an intact order.
    ASSERT_TRUE(corpo.contains(c.de));
    corpo.replace(c.de, c.para);
    // 999 is a good order placed after the broken one. It shows that the pass stops at the error
    // instead of going on to the next order.
    parceiro_->lista("[{\"id\":" + QByteArray::number(id) + "},{\"id\":999}]");
    parceiro_->pedido(id, corpo);
    parceiro_->pedido(999, pedidoJson(999));
    const auto antes = linhas();
    // The expected box has to be registered before the pass that opens it.
    dialogos_.expectMessage(QStringLiteral("ZandriSync")).containing(QStringLiteral("Erro no Pedido. Detalhe: "));
    passar();
    EXPECT_EQ(linhas(), antes) << "the order is written whole or not at all";
    EXPECT_TRUE(parceiro_->linhas().filter(QStringLiteral("orders/999")).isEmpty()) << "the orders after it wait";
  }
}

TEST_F(ComandaWebSinkoraTest, ListaEPedidoSemDuzentosCabecalhoRecusadoEListaQueNaoELista) {
  // A list not answered 200: nothing, not even the search time.
  parceiro_->lista("[]", 503);
  QPlainTextEdit memo;
  passar(&memo);
  EXPECT_TRUE(memo.toPlainText().isEmpty());
  EXPECT_TRUE(dataPesquisa().isEmpty());
  // An empty list keeps the search time.
  parceiro_->lista("[]");
  passar(&memo);
  EXPECT_TRUE(dataPesquisa().isEmpty());

  // An order not answered 200 is skipped; the next one is imported.
  parceiro_->lista(R"([{"id":801},{"id":802}])");
  // A failed answer for one order does not end the pass, unlike an answer of 200 whose content is
  // broken. No box is expected here.
  parceiro_->pedido(801, "{}", 500);
  parceiro_->pedido(802, pedidoJson(802));
  passar();
  EXPECT_EQ(contar("select count(*) from venda where pedido_ifood in ('801', '802')"), 1);
  EXPECT_EQ(contar("select count(*) from venda where pedido_ifood = '802'"), 1);

  // The sale row refused: nothing under that id, and the next pass takes it.
  conn().execScript(QStringLiteral(
      "create or replace function f_recusa_venda() returns trigger language plpgsql as $$ begin "
      "if new.pedido_ifood = '803' then raise exception 'venda recusada'; end if; return new; end $$;"
      "create trigger t_recusa_venda before insert on venda for each row execute function f_recusa_venda();"));
  // The refused order comes first, so importing 804 shows that the pass goes on after a database
  // error and that the connection is still usable.
  parceiro_->lista(R"([{"id":803},{"id":804}])");
  parceiro_->pedido(803, pedidoJson(803));
  parceiro_->pedido(804, pedidoJson(804));
  const long long itens = contar("select count(*) from vendaitem");
  passar();
  EXPECT_EQ(contar("select count(*) from venda where pedido_ifood = '803'"), 0);
  EXPECT_EQ(contar("select count(*) from venda where pedido_ifood = '804'"), 1);
  // The two lines are the active pizza and its half option. A line of 803 left behind would raise
  // the count.
  EXPECT_EQ(contar("select count(*) from vendaitem"), itens + 2) << "only 804's lines";
  conn().exec(QStringLiteral("drop trigger t_recusa_venda on venda"));
  // The same list is served again. 803 is taken now because its failed attempt left no sale, while
  // 804 has one and is skipped.
  passar();
  EXPECT_EQ(contar("select count(*) from venda where pedido_ifood = '803'"), 1);

  // A list that is an object: the box, and the search time stays.
  ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"), QString());
  // The answer is 200 and has a list inside, but the top level is an object. The search time was
  // blanked just above, so finding it still blank shows that this pass stored none.
  parceiro_->lista(R"({"orders":[{"id":805}]})");
  dialogos_.expectMessage(QStringLiteral("ZandriSync")).containing(QStringLiteral("Erro no Pedido. Detalhe: "));
  passar();
  EXPECT_TRUE(dataPesquisa().isEmpty());
}

TEST_F(ComandaWebSinkoraTest, AceiteAutomaticoLigadoEDesligado) {
  // `statusAceite` is the partner's answer to the confirm. The first case scripts one as well,
  // although with acceptance off it must not be asked for.
  struct Caso {
    bool ligado;
    int statusAceite;
    long long id;
  } casos[] = {{false, 204, 901}, {true, 200, 902}, {true, 404, 903}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), c.ligado);
    parceiro_->lista("[{\"id\":" + QByteArray::number(c.id) + "}]");
    parceiro_->pedido(c.id, pedidoJson(c.id));
    parceiro_->comando("confirm", c.id, c.statusAceite);
    passar();
    const QString confirma = QStringLiteral("POST orders/%1/confirm").arg(c.id);
    EXPECT_EQ(parceiro_->linhas().count(confirma), c.ligado ? 1 : 0);
    // The coalesce lets a column that was never set count as false, which is what the case with
    // acceptance off expects.
    auto r = conn().exec(QStringLiteral("select coalesce(imprimir_automatico, false), coalesce(confirmou_ifood, false) from venda "
                                        "where pedido_ifood = '%1'")
                             .arg(c.id));
    ASSERT_EQ(r->rows(), 1);
    EXPECT_EQ(r->value(0, 0).toBool(), c.ligado) << "flagged even when the confirm was refused";
    // The flag follows the setting and not the partner's answer: with 404 it is true as well. It
    // therefore doesn't prove that the partner accepted the confirm.
    EXPECT_EQ(r->value(0, 1).toBool(), c.ligado);
  }
}

TEST_F(ComandaWebSinkoraTest, OPedidoDeTesteVemDoArquivoDaConfiguracaoSemPedidoAoParceiro) {
  QFile f(workDir() + QStringLiteral("/pedido_teste.json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The type and channel differ on purpose from what the sale must show. A normal import would
  // give type B for onsite and channel 1 for ifood, but the test order is stored as D and 2, with
  // the plain fee of 5 and status 8.
  f.write(pedidoJson(1001, "onsite", "ifood"));
  f.close();
  // Only the bare file name is configured, so it has to be resolved against the work folder where
  // the file was just written.
  ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("PEDIDO_TESTE"), QStringLiteral("pedido_teste.json"));
  TIntegracaoComandaWeb cliente(conn(), PoliticaPesquisaComandaWeb::Sinkora());
  const long long venda = cliente.PedidoTeste();
  ASSERT_GT(venda, 0);
  EXPECT_TRUE(parceiro_->chamadas().empty());
  auto r = conn().exec(QStringLiteral("select ven_024, canal, sit_001, ven_008 from venda where ven_001 = %1").arg(venda));
  EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("D"));
  EXPECT_EQ(r->value(0, 1).toInt(), 2);
  EXPECT_EQ(r->value(0, 2).toInt(), 8);
  EXPECT_DOUBLE_EQ(r->value(0, 3).toDouble(), 5.0);
  // The three lines are the pizza, its half option and the canceled drink, which a normal import
  // leaves out.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from vendaitem where ven_001 = %1").arg(venda)), 3) << "canceled items too";
  // The same client and file a second time: 0 means that no sale was created, where the first call
  // returned the sale's number.
  EXPECT_EQ(cliente.PedidoTeste(), 0) << "once";
}

TEST_F(ComandaWebSinkoraTest, UmAdicionalGratisSemIdAchaOProdutoPeloNomeEClienteSemEnderecoNaoECliente) {
  // The free add-on without id finds the product by its name, whatever its code.
  conn().exec(QStringLiteral("delete from materiais where mat_001 = 88001"));
  // The store's own code, G-LOJA, differs from the add-on's GEL, so only the name GELO can lead to
  // this product.
  conn().exec(QStringLiteral("insert into materiais (mat_001, emp_001, mat_003, mat_004) values (88001, 1, 'GELO', 'G-LOJA')"));
  // `de` and `para` rename a key so that the address or the customer goes missing. Either loss
  // leaves the sale without a customer, yet the sale itself must still be imported.
  struct Caso {
    const char* nome;
    QByteArray de, para;
    bool temCliente;
  } casos[] = {
      {"completo", {}, {}, true},
      {"sem delivery_address", R"("delivery_address":{)", R"("endereco":{)", false},
      {"sem customer", R"("customer":{)", R"("cliente":{)", false},
  };
  long long id = 1200;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ++id;
    QByteArray corpo = pedidoJson(id);
    corpo.replace(R"("options":[{"name":"1/2 Calabresa")",
                  R"("options":[{"name":"GELO","quantity":1,"unit_price":0,"external_code":"GEL","option_id":"null"},
                                {"name":"1/2 Calabresa")");
    if (!c.de.isEmpty()) corpo.replace(c.de, c.para);
    parceiro_->lista("[{\"id\":" + QByteArray::number(id) + "}]");
    parceiro_->pedido(id, corpo);
    passar();
    auto v = conn().exec(QStringLiteral("select ven_001, cli_001 from venda where pedido_ifood = '%1'").arg(id));
    ASSERT_EQ(v->rows(), 1);
    // A NULL cli_001 converts to 0, so "no customer" holds for both NULL and 0.
    EXPECT_EQ(v->value(0, 1).toLongLong() > 0, c.temCliente);
    EXPECT_EQ(um(QStringLiteral("select mat_001 from vendaitem where ven_001 = %1 and ite_001 = 2").arg(v->value(0, 0).toLongLong()))
                  .toLongLong(),
              88001);
    EXPECT_FALSE(um(QStringLiteral("select item_nao_vinculado from vendaitem where ven_001 = %1 and ite_001 = 2")
                        .arg(v->value(0, 0).toLongLong()))
                     .toBool());
  }
}

TEST_F(ComandaWebSinkoraTest, OSubstitutoAceitaStatusCruOuCodificadoEBarraDobradaEConfereAChave) {
  parceiro_->lista("[]");
  parceiro_->comando("ready", 5, 204);
  struct Caso {
    QByteArray metodo;
    const char* caminho;
    QByteArray chave;
    int status;
  } casos[] = {
      {"GET", "orders?status[]=closed&updated_since=x", "chave-123", 200},
      {"GET", "/orders?status%5B%5D=closed&updated_since=x", "chave-123", 200},
      {"GET", "/orders?status[]=open", "chave-123", 400},
      {"GET", "orders?status[]=closed", "outra", 401},
      {"POST", "/orders/5/ready", "chave-123", 204},
      {"POST", "orders/5/ready", "chave-123", 204},
      {"POST", "orders/6/ready", "chave-123", 404},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    http::Request r;
    r.method = c.metodo;
    r.url = parceiro_->raizUrl() + QString::fromLatin1(c.caminho);
    r.headers = {{"X-API-KEY", c.chave}};
    r.caFile = kvtest::SubstitutoComandaWeb::caFile();
    EXPECT_EQ(http::send(r).status(), c.status);
  }
}

// ------------------------------------------------------------------ the queue

TEST_F(ComandaWebSinkoraTest, AFilaSaiNaOrdemDaDataNosCaminhosCertosETodasSaoMarcadas) {
  // The rows are inserted out of date order, so sending them by id would give a different sequence
  // from the one expected below.
  enfileirar(5, "F", "12");
  enfileirar(1, "A", "12");
  enfileirar(3, "P", "12");
  enfileirar(2, "C", "13");
  // This row and the next have the earliest date. If a NULL or an already executed row were picked
  // up, its command would come first in the request list.
  enfileirar(0, "A", "14", "null");
  enfileirar(0, "A", "15", "true");
  for (const char* acao : {"confirm", "ready", "finalize"}) parceiro_->comando(acao, 12);
  parceiro_->comando("cancel", 13);
  QPlainTextEdit memo;
  // The result is the number of rows handled. The commands map as A to confirm, C to cancel, P to
  // ready and F to finalize.
  EXPECT_EQ(ExecutarEventosComandaWeb(conn(), &memo), 4);
  EXPECT_EQ(parceiro_->linhas(), (QStringList{"POST orders/12/confirm", "POST orders/13/cancel", "POST orders/12/ready",
                                              "POST orders/12/finalize"}));
  for (const auto& c : parceiro_->chamadas()) {
    EXPECT_EQ(c.chave, QByteArray("chave-123"));
    // The order's id travels in the path and the key in a header, so the commands carry no body.
    EXPECT_TRUE(c.corpo.isEmpty());
  }
  // The row inserted as already executed has no obs text, so it does not add to these four.
  EXPECT_EQ(contar("select count(*) from eventos_comandaweb where executou and obs = 'COMANDO EXECUTADO COM SUCESSO'"), 4);
  EXPECT_EQ(contar("select count(*) from eventos_comandaweb where executou is null and obs is null"), 1) << "null is never touched";
  EXPECT_TRUE(memo.toPlainText().startsWith(QStringLiteral("Executando comando \"A\" do Pedido 12.")));
  // A second run finds nothing and writes nothing.
  const QString antes = memo.toPlainText();
  EXPECT_EQ(ExecutarEventosComandaWeb(conn(), &memo), 0);
  EXPECT_EQ(memo.toPlainText(), antes);
  EXPECT_EQ(parceiro_->chamadas().size(), 4u);
}

TEST_F(ComandaWebSinkoraTest, LetrasEIdsDaFila) {
  // Ids are trimmed, and one that cannot be read or does not fit 64 bits becomes 0, which is still
  // sent. Letters are matched exactly, with no trimming or change of case: "a", "A " and "X" send
  // nothing.
  struct Caso {
    const char* evento;
    const char* id;
    const char* pedido;  // the request, empty: none
  } casos[] = {
      {"A", "21", "POST orders/21/confirm"}, {"P", " 22 ", "POST orders/22/ready"}, {"C", "abc", "POST orders/0/cancel"},
      {"F", "12a", "POST orders/0/finalize"}, {"F", "", "POST orders/0/finalize"},
      {"A", "99999999999999999999", "POST orders/0/confirm"}, {"X", "23", ""}, {"a", "24", ""}, {"A ", "25", ""},
      {"", "26", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.evento) + "/" + c.id);
    conn().exec(QStringLiteral("delete from eventos_comandaweb"));
    enfileirar(0, c.evento, c.id);
    const std::size_t antes = parceiro_->chamadas().size();
    EXPECT_EQ(ExecutarEventosComandaWeb(conn(), nullptr), 1);
    const QStringList novas = parceiro_->linhas().mid(static_cast<int>(antes));
    EXPECT_EQ(novas, *c.pedido ? QStringList{QString::fromLatin1(c.pedido)} : QStringList{});
    // The text is the same for a row with an unknown letter, which sent nothing, and for commands
    // the partner was not scripted to accept. It says that the row was handled, not that the
    // partner agreed.
    EXPECT_EQ(um("select obs from eventos_comandaweb where executou").toString(), QStringLiteral("COMANDO EXECUTADO COM SUCESSO"));
  }
  // The id parser takes a sign and the full 64-bit range, but only whole decimal numbers.
  // Fractions and hexadecimal give 0 rather than a partly read number.
  EXPECT_EQ(IdPedidoComandaWeb(QStringLiteral("-7")), -7);
  EXPECT_EQ(IdPedidoComandaWeb(QStringLiteral("9223372036854775807")), 9223372036854775807LL);
  EXPECT_EQ(IdPedidoComandaWeb(QStringLiteral("1.5")), 0);
  EXPECT_EQ(IdPedidoComandaWeb(QStringLiteral("0x1A")), 0);
}

TEST_F(ComandaWebSinkoraTest, CadaDesfechoDaFilaFicaNoLogSiteENaTela) {
  enfileirar(1, "A", "31");
  enfileirar(2, "P", "32");
  parceiro_->comando("confirm", 31, 204);  // ready of 32 is not scripted: 404
  QPlainTextEdit memo;
  ExecutarEventosComandaWeb(conn(), &memo);
  const QStringList esperadas{QStringLiteral("Comando \"A\" do Pedido 31: enviado (HTTP 204)."),
                              QStringLiteral("Comando \"P\" do Pedido 32: recusado pelo Cardápio Online (HTTP 404).")};
  // An exact comparison: one log line per command, in queue order, with nothing else in between.
  EXPECT_EQ(linhasSite(), esperadas);
  for (const QString& l : esperadas) EXPECT_TRUE(memo.toPlainText().contains(l)) << l.toStdString();

  // No server: the failure, and the row is marked all the same.
  ini::IniFile(ArquivoConfig()).WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("URL_API"),
                                           QStringLiteral("https://127.0.0.1:%1/api/partner/v1/").arg(kvtest::PortaSemServidor()));
  enfileirar(3, "F", "33");
  ExecutarEventosComandaWeb(conn(), &memo);
  ASSERT_EQ(linhasSite().size(), 3);
  // Only the start is compared, because the text in the brackets is the network error and can
  // differ between systems.
  EXPECT_TRUE(linhasSite().last().startsWith(QStringLiteral("Comando \"F\" do Pedido 33: não enviado ("))) << linhasSite().last().toStdString();
  EXPECT_EQ(contar("select count(*) from eventos_comandaweb where not executou"), 0);
}

TEST_F(ComandaWebSinkoraTest, UmaConexaoPerdidaNoMeioDeixaOsRestantesPendentes) {
  // The queue runs on a connection of its own, so that ending it leaves the fixture's connection
  // free to read the rows afterwards. Its server process id is read now, while the connection
  // still works.
  auto executor = database().connect();
  const long long pid = executor->exec(QStringLiteral("select pg_backend_pid()"))->value(0, 0).toLongLong();
  enfileirar(1, "A", "41");
  enfileirar(2, "P", "42");
  enfileirar(3, "F", "43");
  parceiro_->comando("confirm", 41);
  // While the second command is on its way, the executor's connection goes:
  // the partner answers it only once the connection is gone.
  auto observador = database().connect();
  std::atomic<bool> derrubada{false};
  parceiro_->soltarSeguradosQuando([&] { return derrubada.load(); });
  parceiro_->comando("ready", 42, 204, 60000);
  // Waits for the request of order 42 to arrive, then ends the executor's connection. Both waits
  // are limited to 6000 rounds of 10 ms, about a minute, so a failure cannot hang the test.
  std::thread derrubar([&] {
    for (int i = 0; i < 6000 && parceiro_->linhas().filter(QStringLiteral("orders/42")).isEmpty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    observador->exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    // pg_terminate_backend only signals the process. The answer may be released only after the
    // process has left pg_stat_activity, or the row could still be marked in time.
    for (int i = 0; i < 6000 && observador->exec(QStringLiteral("select 1 from pg_stat_activity where pid = %1").arg(pid))->rows() > 0;
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    derrubada = true;
  });
  EXPECT_ANY_THROW(ExecutarEventosComandaWeb(*executor, nullptr));
  // The thread uses local variables by reference, so it must end before they do and before the
  // results are read.
  derrubar.join();
  EXPECT_EQ(parceiro_->linhas(), (QStringList{"POST orders/41/confirm", "POST orders/42/ready"}));
  auto q = conn().exec(QStringLiteral("select id_pedido, executou from eventos_comandaweb order by data"));
  ASSERT_EQ(q->rows(), 3);
  // The first row keeps its mark although the connection was lost later, so a mark has to be
  // committed before the next command is sent. One transaction around the whole run would lose it.
  EXPECT_TRUE(q->value(0, 1).toBool());
  EXPECT_FALSE(q->value(1, 1).toBool()) << "sent but not marked: the next run sends it again";
  EXPECT_FALSE(q->value(2, 1).toBool());
}

// ------------------------------------------------------------------ the window

// A message box that, while it is open, posts a job to the window's runner
// and serves the event loop, as the real box does.
class CaixaQueServeOLaco : public ui::DialogService {
 public:
  // Takes the place of the current dialog service and puts it back on destruction. The queue is
  // held by reference and must outlive this object.
  explicit CaixaQueServeOLaco(TFilaTrabalhos& fila) : fila_(fila) { anterior_ = ui::setDialogs(this); }
  ~CaixaQueServeOLaco() override { ui::setDialogs(anterior_); }
  int message(const ui::MessageRequest& r) override {
    textos << r.text;
    // The job notes whether the box is open at the moment it runs. It holds a pointer to this
    // object, so the queue has to be emptied before the box is destroyed.
    fila_.Postar([this] { rodouDurante = aberta; });
    aberta = true;
    QCoreApplication::processEvents();
    // Tries to run the queue from inside the open box. If the queue allowed this, the job would
    // see `aberta` as true and set rodouDurante.
    fila_.Processar();
    aberta = false;
    return ui::Ok;
  }
  bool input(const ui::InputRequest&, QString&) override { return false; }
  QString file(const ui::FileRequest&) override { return {}; }
  QStringList textos;
  bool aberta = false;
  bool rodouDurante = false;

 private:
  TFilaTrabalhos& fila_;
  ui::DialogService* anterior_ = nullptr;
};

TEST_F(ComandaWebSinkoraTest, AJanelaRodaOClienteDoCompanheiroEUmErroNaoDeixaOutroTrabalhoComecar) {
  OperacoesSinkoraPrograma programa;
  // The program's real operations replace the fixture's for this test. `programa` is a local
  // variable, so the last line of the test must put the fixture's back before it goes out of
  // scope.
  DefinirOperacoesSinkora(&programa);
  TfrmPrincipal j(conn());
  ASSERT_TRUE(ExecutarProtegido([&] { j.FormCreate(); }));
  ASSERT_TRUE(j.TmrComandaWeb->Enabled());

  parceiro_->lista(R"([{"id":1101}])");
  parceiro_->pedido(1101, pedidoJson(1101));
  enfileirar(1, "A", "1101");
  parceiro_->comando("confirm", 1101);
  // Firing a timer only starts a named wait and does not queue the job yet. That is why the
  // Processar below must send nothing until both waits are fired by name.
  ASSERT_TRUE(j.TmrComandaWeb->Disparar());
  ASSERT_TRUE(j.TmrComandaWeb_Eventos->Disparar());
  j.Fila().Processar();
  EXPECT_TRUE(parceiro_->chamadas().empty()) << "nothing before the waits end";
  ASSERT_TRUE(j.Fila().EntregaPendente(QStringLiteral("ComandaWeb_Pedidos"))->Disparar());
  ASSERT_TRUE(j.Fila().EntregaPendente(QStringLiteral("ComandaWeb_Eventos"))->Disparar());
  j.Fila().Processar();
  // The confirm comes from the queued row, since automatic acceptance is off. The jobs run in the
  // order in which their waits ended, so the import comes before the command.
  EXPECT_EQ(parceiro_->linhas(), (QStringList{"GET orders", "GET orders/1101", "POST orders/1101/confirm"}));
  EXPECT_EQ(contar("select count(*) from venda where chave_integracao = 'COMANDAWEB:1101'"), 1);
  EXPECT_TRUE(j.memoLogSite->toPlainText().contains(QStringLiteral("Pedido 1101 integrado com sucesso.")));
  EXPECT_TRUE(j.memoLogSite->toPlainText().contains(QStringLiteral("Executando comando \"A\" do Pedido 1101.")));

  // An error of the pass: its box, and no other job runs while it is open.
  parceiro_->lista(R"({"erro":true})");
  {
    CaixaQueServeOLaco caixa(j.Fila());
    // The button queues the pass at once, with no wait to fire as there is for the timer.
    j.btnIntegracao->click();
    j.Fila().Processar();
    ASSERT_EQ(caixa.textos.size(), 1);
    EXPECT_TRUE(caixa.textos[0].startsWith(QStringLiteral("Erro no Pedido. Detalhe: ")));
    EXPECT_FALSE(caixa.rodouDurante);
    // Runs the job posted while the box was open, which was held back and not lost. This has to
    // happen inside the block, while `caixa` still exists.
    j.Fila().Processar();
    EXPECT_EQ(j.Fila().Tamanho(), 0u);
  }
  DefinirOperacoesSinkora(&operacoes_);
}

}  // namespace
