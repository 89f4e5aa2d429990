#pragma once
// What the tests of iFood merchant orders share: an order to build cases on
// and the database and settings an import needs (the companion's writer,
// payment codes, a city for the postal code, a valid token, iFood and the
// postal-code service as local stand-ins).
#include <QFile>
#include <nlohmann/json.hpp>
#include <string>

#include "ServidorHttpLocal.h"
#include "apoio_importacao_ifood.h"
#include "SubstitutoIFood.h"
#include "common/ClienteIFood.h"
#include "common/IFoodConfig.h"
#include "platform/app/AppPaths.h"
#include "platform/db/Connection.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace kvtest {

// A delivery of one pizza by the store, paid by card, of merchant "loja-42".
inline nlohmann::json PedidoMerchantBase(const std::string& id) {
  using nlohmann::json;
  return json{
      {"id", id},
      {"displayId", "D" + id},
      {"orderType", "DELIVERY"},
      {"orderTiming", "IMMEDIATE"},
      {"salesChannel", "IFOOD"},
      {"merchant", {{"id", "loja-42"}, {"name", "Pizzaria Teste"}}},
      {"customer",
       {{"id", "c9f1-uuid"},
        {"name", "Maria Souza"},
        {"documentNumber", "12345678909"},
        {"phone", {{"number", "0800 123"}, {"localizer", "4321"}}}}},
      {"delivery",
       {{"deliveredBy", "MERCHANT"},
        {"mode", "DEFAULT"},
        {"deliveryDateTime", "2026-12-19T13:50:00Z"},
        {"deliveryAddress", EnderecoEntregaIFood()}}},
      {"items", json::array({{{"id", "it-pizza"},
                              {"name", "Pizza Grande"},
                              {"externalCode", ""},
                              {"quantity", 1},
                              {"unitPrice", 40},
                              {"price", 40},
                              {"observations", ""},
                              {"options", json::array()}}})},
      {"total", {{"subTotal", 40}, {"deliveryFee", 5}, {"benefits", 0}, {"orderAmount", 45}, {"additionalFees", 0}}},
      {"payments",
       {{"prepaid", false},
        {"methods", json::array({{{"method", "CREDIT"}, {"type", "OFFLINE"}, {"value", 45}, {"card", {{"brand", "VISA"}}}}})}}},
  };
}

// Clears the orders of earlier cases and sets up the import (the writer is
// installed by the caller): payment codes 71 cash, 72 credit, 73 online, the
// postal code 60000000 answered by `cep`, iFood at `ifood` with a token valid
// an hour after `agora`, automatic acceptance off.
inline void PrepararImportacaoMerchant(db::Connection& c, SubstitutoIFood& ifood, ServidorHttpLocal& cep,
                                       const QDateTime& agora) {
  PrepararTabelasImportacaoIFood(c, cep, QStringLiteral("IFOOD_CREDIT"));
  GravarCredencialIFood(false, {ifood.base(), "c1d2e3f4-0000-1111-2222-333344445555", "segredo"});
  ExecutarSQLParametros(c,
                        "UPDATE EMPRESAS SET IFOOD_VERSAO = 'merchant', IFOOD_MERCHANTID = 'loja-42', IFOOD_TOKEN = :T,"
                        " IFOOD_VALIDADE = :V WHERE EMP_001 = 1",
                        ArrayDeVariant(seg::GuardarSegredo("token-valido"), agora.addSecs(3600)));
  QFile::remove(app::programDir() + "/Ifood.txt");
}

}  // namespace kvtest
