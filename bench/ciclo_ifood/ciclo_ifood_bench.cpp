// One iFood cycle with 20 new orders of 10 lines each against the local
// stand-in and the real server: the poll, 20 fetches, 20 imports (products
// found by the matching pass after the warm-up run), the copies, the
// acknowledgements and the housekeeping. Prints the median and the load.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "common/MerchantTeste.h"
#include "QtApp.h"
#include "TestDatabase.h"
#include "bench/Estatistica.h"
#include "common/MerchantIfood.h"
#include "platform/app/AppPaths.h"
#include "sync/channels/CicloIFood.h"

using nlohmann::json;

namespace {

// The fixture adds nothing to DbTest. Its single test serves the orders once, then in each pass
// clears the sales, queues fresh events and times one cycle, checking the result before the next
// pass.
class CicloIFoodBench : public kvtest::DbTest {};

TEST_F(CicloIFoodBench, VintePedidosDeDezLinhas) {
  kvtest::ensureQApplication();
  QTemporaryDir trabalho;
  app::setWorkDir(trabalho.path());
  DefinirGravadorPedidoIFood(std::make_shared<TGravadorPedidoMerchant>());
  kvtest::SubstitutoIFood ifood;
  kvtest::ServidorHttpLocal cep;
  kvtest::PrepararImportacaoMerchant(conn(), ifood, cep, QDateTime::currentDateTime());
  conn().execScript(QStringLiteral("UPDATE EMPRESAS SET IFOOD_ATIVO = TRUE"));
  constexpr int kPedidos = 20, kLinhas = 10;
  // The ids b-0 to b-19 stay the same for all passes, while the product names repeat from order to
  // order, so 200 lines name just 10 distinct products.
  for (int p = 0; p < kPedidos; ++p) {
    const std::string id = "b-" + std::to_string(p);
    json j = kvtest::PedidoMerchantBase(id);
    json itens = json::array();
    for (int l = 0; l < kLinhas; ++l)
      itens.push_back({{"id", "item-" + std::to_string(l)}, {"name", "Produto " + std::to_string(l)}, {"externalCode", ""},
                       {"quantity", 1}, {"unitPrice", 4}, {"price", 4}, {"observations", ""}, {"options", json::array()}});
    j["items"] = itens;
    // The totals agree with the lines: 10 lines of 1 x 4 give 40, plus 5 for delivery makes 45.
    j["total"] = {{"subTotal", 40}, {"deliveryFee", 5}, {"benefits", 0}, {"orderAmount", 45}, {"additionalFees", 0}};
    ifood.servirPedido(QString::fromStdString(id), QByteArray::fromStdString(j.dump()));
  }
  TIFoodConfig config(conn(), QString::fromLatin1(TIFoodConfig::kVersaoMerchant));
  TMerchantIfood cliente(conn());
  TCicloIFood ciclo(config, cliente, {});
  // Unset, non-numeric, zero or negative KV_PARES falls back to 7.
  const int vezes = qEnvironmentVariableIntValue("KV_PARES") > 0 ? qEnvironmentVariableIntValue("KV_PARES") : 7;
  std::vector<double> tempos;
  const QString cargaAntes = kvbench::CargaDaMaquina();
  // Runs vezes + 1 passes; pass 0 is the warm-up and its time is dropped, so the default makes 8
  // passes and 7 figures.
  for (int v = 0; v <= vezes; ++v) {
    // Sales left from the previous pass would carry the same order ids and add to the count
    // checked below.
    conn().execScript(QStringLiteral("delete from venda_pag_antecipado; delete from vendaitem; delete from venda;"));
    // The event id includes the pass, as in e1-0 and e2-0, so it never repeats although the order
    // id does.
    for (int p = 0; p < kPedidos; ++p)
      ifood.adicionarEvento(QStringLiteral("loja-42"), QStringLiteral("e%1-%2").arg(v).arg(p), QStringLiteral("PLACED"),
                            QStringLiteral("b-%1").arg(p));
    // Started after the clearing and queueing, so neither enters the figure.
    QElapsedTimer t;
    t.start();
    ciclo.PedidoIFoodVersaoMerchant();
    if (v > 0) tempos.push_back(t.nsecsElapsed() / 1e6);
    ASSERT_TRUE(ifood.eventosPendentes().isEmpty());
    int linhas = 0;
    BuscarInteiro(conn(), linhas, QStringLiteral("select count(*) from vendaitem"));
    // 20 orders of 10 lines must leave exactly 200 rows.
    ASSERT_EQ(linhas, kPedidos * kLinhas);
  }
  std::printf("ciclo iFood: %d pedidos novos de %d linhas: mediana %.1f ms (%d vezes), carga %s -> %s\n", kPedidos,
              kLinhas, kvbench::Mediana(tempos), vezes, qPrintable(cargaAntes), qPrintable(kvbench::CargaDaMaquina()));
  // Both settings outlive the test body, and the temporary folder is deleted when trabalho goes
  // out of scope.
  DefinirGravadorPedidoIFood(nullptr);
  app::setWorkDir(QString());
}

}  // namespace
