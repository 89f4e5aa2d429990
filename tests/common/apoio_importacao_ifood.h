#pragma once
// What the import tests of both iFood clients (merchant and the older POS API)
// share: the tables cleared and the payment codes, city and postal-code
// service an import needs, and the fixture's readers of what was written.
// The clients differ in their credentials and in the code iFood gives a card
// paid on delivery, so those stay with each client's tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>

#include "PedidoImportadoTeste.h"
#include "ServidorHttpLocal.h"
#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace kvtest {

// The customer's delivery address of both clients' base orders: its postal
// code is the one the set-up below answers.
inline nlohmann::json EnderecoEntregaIFood() {
  return nlohmann::json{{"streetName", "Rua B"},     {"streetNumber", "20"}, {"neighborhood", "Centro"},
                        {"postalCode", "60000000"}, {"city", "Fortaleza"},  {"state", "CE"},
                        {"complement", "ap 3"},     {"reference", "praça"}};
}

// Clears the orders of earlier cases and sets up what any import reads:
// payment codes 71 cash, 72 the card code `codigoCartao`, 73 online, the
// city of 60000000 answered by `cep`, automatic acceptance off.
inline void PrepararTabelasImportacaoIFood(db::Connection& c, ServidorHttpLocal& cep, const QString& codigoCartao) {
  c.execScript(QStringLiteral(
                   "drop trigger if exists t_falha on vendaitem; drop trigger if exists t_falha on venda_pag_antecipado;"
                   "drop trigger if exists t_falha on venda;"
                   "delete from venda; delete from vendaitem; delete from venda_pag_antecipado;"
                   "delete from materiais where id_integracao is not null; delete from clientes where cli_001 > 0;"
                   "update pgtos_ifood set id_forma = null;"
                   "update pgtos_ifood set id_forma = 71 where code = 'CASH';"
                   "update pgtos_ifood set id_forma = 72 where code = '%1';"
                   "update pgtos_ifood set id_forma = 73 where code = 'IFOOD_ONLINE';"
                   "insert into cidades (cid_001, cid_002, cid_003) values (9101, 'FORTALEZA DE TESTE', '23.044.00')"
                   " on conflict do nothing")
                   .arg(codigoCartao));
  cep.rota("GET", "/ws/60000000/json/", 200, R"({"cep":"60000-000","ibge":"2304400"})");
  GravarConfiguracaoTexto(QStringLiteral("URL_CONSULTA_VIACEP"), cep.endereco());
  GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), false);
}

// The readers both clients' import tests check the written rows with; the
// order files go to the folder of 19/12/2026, the day both tests' clock shows.
class ImportacaoIFoodTest : public DbTest {
 protected:
  int inteiro(const QString& sql) {
    int n = 0;
    BuscarInteiro(conn(), n, sql);
    return n;
  }
  QVariant valor(const QString& sql) { return conn().exec(sql)->value(0, 0); }

  QList<PagamentoImportado> pagamentos(const QString& id) { return PagamentosPedidoImportado(conn(), id); }

  QString pastaDia() const { return programDir() + "/Pedidos/19-12-2026"; }
  void arquivoPedido(const QString& nome) {
    QDir().mkpath(pastaDia());
    QFile f(pastaDia() + "/" + nome + ".txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}\r\n");
  }

  void falharEm(const QString& tabela) { FalharAoInserirEm(conn(), tabela); }
};

}  // namespace kvtest
