/*
 * Supplies one set of rows and a fixture that loads it, so that several report tests can count on
 * the same figures. SetUp fills the test database, fixes the clock and installs the form
 * registration, in that order after the base class; a test then opens a report and compares its
 * query through linhas. The clock and the registration are global to the process, so TearDown has
 * to give them back. The rows are shared, so adding or changing one can alter the totals expected
 * by tests of other reports.
 */
#pragma once
#include <QStringList>

#include "QtApp.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "reports/RegistroFormularios.h"
#include "shell/MenuServices.h"
#include "shell/forms/FormFactory.h"

// One fixture for the customer, items-launched and audit reports (today is
// 19/12/2026 10:00 in their tests).
//
// Customers of company 1: 1 MARIA SILVA (born 15/12/1980) and 5, a second
// record with all of MARIA's listed data; 2 JOSE SOUZA (01/12/1995);
// 3 ANA LIMA (01/12/2001, never bought); 4 PEDRO NOVEMBRO (November).
// Company 2 has its own customer 2 (OUTRA EMPRESA, born 10/12).
//
// Sales: 301 table 5 of MARIA (caixa 7) with two items and a cancelled one;
// 302 delivery of JOSE (caixa 7) with a price-0 gift; 303 counter of the
// second MARIA at 23:59:59 (caixa 8); 304 an order slip ('C') without
// customer; 305 PDV of JOSE the day before; 306 delivery of JOSE whose only
// item was cancelled; 307 company 2; 308 MARIA at midnight of the next day.
inline const char* kDadosClientesAuditoria = R"SQL(
  update empresas set emp_003 = 'BAR DO ZE' where emp_001 = 1;
  insert into usuarios (usu_001, usu_002, usu_003, sit_001, b_funcao_garcom) values
    (10, 'CAIXA ANA', 'ana', 4, false), (11, 'GARCOM JOAO', 'joao', 4, true),
    (12, 'GARCOM PEDRO', 'pedro', 4, true), (13, 'INATIVO', 'ina', 1, true);
  insert into clientes (cli_001, emp_001, cli_002, cli_004, cli_005, cli_012, cli_013, cep_003, email, dat_001_1,
                        celular1, data_nascimento, saldo_atual, limite_credito, observacao) values
    (1, 1, 'MARIA SILVA', '111.111.111-11', 'RG1', '1111', '2222', 'CENTRO', 'maria@x.com', '2026-01-01 08:00',
     '9999-1', '1980-12-15', 50, 200, 'CLIENTE ANTIGA'),
    (5, 1, 'MARIA SILVA', '111.111.111-11', 'RG1', '1111', '2222', 'CENTRO', 'maria@x.com', '2026-01-01 08:00',
     null, null, 0, 0, null),
    (2, 1, 'JOSE SOUZA', '222', null, '3333', null, 'BAIRRO NOVO', null, '2026-02-01 08:00',
     '9999-2', '1995-12-01', -30, 100, null),
    (3, 1, 'ANA LIMA', null, null, '4444', null, null, 'ana@x.com', null, null, '2001-12-01', 0, 0, null),
    (4, 1, 'PEDRO NOVEMBRO', null, null, null, null, null, null, null, null, '1990-11-20', 0, 0, null),
    (2, 2, 'OUTRA EMPRESA', '999', null, null, null, null, null, null, null, '1970-12-10', 0, 0, null);
  insert into movimentocontacliente (id_empresa, id_cliente, id_usuario, valor, tipo_movimento, observacao, data,
                                     id_venda, lancamento_manual) values
    (1, 1, 10, 100, 'E', 'DEPOSITO', '2026-12-02 10:00', null, true),
    (1, 1, 10, 30, 'E', 'PIX', '2026-12-19 23:59:59', null, true),
    (1, 1, 10, 25, 'S', 'AJUSTE', '2026-12-05 09:00', null, true),
    (1, 1, 10, 80, 'S', 'VENDA', '2026-12-06 12:00', 301, false),
    (1, 2, 11, 40, 'S', 'AJUSTE JOSE', '2026-12-10 12:00', null, true),
    (1, 2, 10, 15, 'E', 'NOVEMBRO', '2026-11-30 23:00', null, true),
    (1, 1, 10, 9, 'E', 'MEIA-NOITE', '2026-12-20 00:00', null, true),
    (2, 2, 10, 70, 'E', 'OUTRA', '2026-12-10 12:00', null, true);
  insert into categoria (cat_001, emp_001, cat_002, sit_001) values
    (11, 1, 'BEBIDAS', 4), (12, 1, 'PIZZAS', 4), (13, 1, 'INATIVA', 1);
  insert into materiais (mat_001, emp_001, mat_003, mat_004, cat_001, sit_001, mat_008) values
    (1, 1, 'COCA COLA 350', '789', 11, 4, 5), (2, 1, 'PIZZA 8 PEDACOS', '100', 12, 4, 50),
    (3, 1, 'AGUA MINERAL', '55', 11, 4, 4), (4, 1, 'BRINDE', '4', 11, 4, 0),
    (1, 2, 'COCA EMP2', '789', 11, 4, 7);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, cli_001, id_caixa_abertura, ven_025) values
    (301, 1, 'M', 1, '2026-12-19 12:00', 1, 7, 5), (302, 1, 'D', 1, '2026-12-19 13:00', 2, 7, null),
    (303, 1, 'B', 1, '2026-12-19 23:59:59', 5, 8, null), (304, 1, 'C', 1, '2026-12-19 14:00', 0, 8, null),
    (305, 1, 'P', 1, '2026-12-18 10:00', 2, 6, null), (306, 1, 'D', 1, '2026-12-19 15:00', 2, 8, null),
    (307, 2, 'B', 1, '2026-12-19 11:00', 2, 9, null), (308, 1, 'M', 1, '2026-12-20 00:00:00', 1, 9, 3);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_005, ite_006, sit_001, gar_001, desconto,
                         valor_comissao, justificativa_cancelamento, id_usuario_cancelamento, data_cancelamento) values
    (301, 1, 1, 1, 2, 10, 'SEM GELO', 1, 11, 1, 1, null, null, null),
    (301, 1, 2, 2, 1, 50, null, 1, 12, null, 5, null, null, null),
    (301, 1, 3, 1, 1, 5, null, 2, 11, null, 0, 'CLIENTE DESISTIU', 10, '2026-12-19 12:30:45'),
    (302, 1, 1, 3, 1, 4, null, 1, 11, 0, 0, null, null, null),
    (302, 1, 2, 4, 1, 0, null, 1, 11, 0, 0, null, null, null),
    (303, 1, 1, 2, 1, 50, null, 1, 12, 0, 5, null, null, null),
    (304, 1, 1, 3, 2, 8, null, 1, 11, 0, 0, null, null, null),
    (305, 1, 1, 3, 1, 4, null, 1, 11, 0, 0, null, null, null),
    (306, 1, 1, 1, 1, 5, null, 2, 11, 0, 0, 'ERRO', 11, '2026-12-19 15:10:00'),
    (307, 2, 1, 1, 1, 7, null, 1, 11, 0, 0, null, null, null),
    (308, 1, 1, 1, 1, 5, null, 1, 11, 0, 0, null, null, null);
  insert into cancelamentos (id, id_venda, id_usuario, valor, data, imprimiu, justificativa) values
    (1, 301, 10, 65, '2026-12-19 08:00', true, 'ERRO GARCOM'),
    (2, 302, 11, 4, '2026-12-19 23:59:59', false, 'CLIENTE'),
    (3, 303, 10, 50, '2026-12-18 12:00', true, 'ONTEM'),
    (4, 304, 10, 8, '2026-12-20 00:00:00', true, 'AMANHA');
  insert into cancelamentos_item (id, id_venda, id_usuario, qtde, item, valor, data, imprimiu, justificativa,
                                  id_material) values
    (1, 301, 10, 1, 3, 5, '2026-12-19 12:30', true, 'DESISTIU', 1),
    (2, 306, 11, 1.5, 1, 7.5, '2026-12-19 15:10', false, 'ERRO', 1),
    (3, 302, 10, 2, 1, 8, '2026-12-19 16:00', true, 'TROCA', 3),
    (4, 303, 10, 1, 1, 50, '2026-12-18 10:00', true, 'ONTEM', 2);
  insert into historico_transf_mesas (id, mesa_anterior, mesa_nova, data, usuario, observacao, id_venda_anterior,
                                      id_venda_nova) values
    (1, 5, 8, '2026-12-19 11:00', 10, null, 301, 309),
    (2, 8, 9, '2026-12-19 12:00', 11, null, 309, 310),
    (3, 3, 8, '2026-12-18 12:00', 10, null, 311, 309);
  insert into historico_transf_item (id, mesa_anterior, mesa_nova, id_material, item, data, usuario, observacao,
                                     id_venda_anterior, id_venda_nova, id_garcom, qtde, vlr_total) values
    (1, 5, 8, 1, 1, '2026-12-19 11:00', 10, null, 301, 309, 11, 2, 10),
    (2, 5, 9, 2, 2, '2026-12-19 11:30', 11, null, 301, 310, 12, 1, 50),
    (3, 7, 8, 3, 1, '2026-12-19 23:59:59', 10, null, 311, 309, 12, 0.5, 2),
    (4, 7, 8, 3, 1, '2026-12-20 00:00:00', 10, null, 311, 309, 12, 4, 16);
  insert into vendadesconto (id, valor, id_venda, data, motivo, id_usuario) values
    (1, 5, 301, '2026-12-19', 'CLIENTE VIP', 10), (2, 2.5, 302, '2026-12-19', 'AMIGO', 11),
    (3, 10, 303, '2026-12-20', 'AMANHA', 10), (4, 1, 304, '2026-12-18', 'ONTEM', 10);
  insert into log_script (script, tipo, data, usuario) values
    ('update a', 1, '2026-12-19 09:00', 10), ('update b', 1, '2026-12-18 00:00', 11),
    ('update c', 1, '2026-12-17 23:59:59', 10), ('update d', 2, '2026-12-19 23:59:59.500', 11);
)SQL";

// The fixture loaded, today fixed and the report forms registered.
class FixtureClientesAuditoria : public kvtest::DbTest {
 protected:
  // The base class comes first, as it provides the connection the script runs on.
  void SetUp() override {
    DbTest::SetUp();
    // Needed before a test creates a report form, since widgets cannot exist without the
    // application object.
    kvtest::ensureQApplication();
    // At 10:00 much of the day's data is still ahead of the clock, such as sale 303 at 23:59:59.
    // It counts as today's only where a report filters by the whole day and not up to the present
    // moment.
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0)); });
    // Many rows sit on the edges of the 19th: 23:59:59 belongs to the day, 00:00:00 of the 20th
    // does not, and the log entry at 23:59:59.500 is lost by a filter that ends at 23:59:59.
    // Customer 2 and product 1 exist in both companies, so a join by id without the company mixes
    // them. The stored balance of MARIA, 50, is not the sum of her movements: with 'E' in and 'S'
    // out they give 100 + 30 + 9 - 25 - 80 = 34.
    conn().execScript(QString::fromUtf8(kDadosClientesAuditoria));
    DefinirRegistroFormularios(RegistrarFormulariosRelatorios);
    // The menu's company query may still hold rows read before the script renamed company 1.
    // Closing it after the load makes the next opening read 'BAR DO ZE'.
    frmmenu().qrEmpresa().Close();
  }
  // Undoes the global settings before the base class closes down, so that a later test in the same
  // process sees neither the fixed date nor these forms.
  void TearDown() override {
    app::setClock({});
    DefinirRegistroFormularios({});
    DbTest::TearDown();
  }
  // The listed rows: the fields of a row joined by "/", rows by blanks.
  static QString linhas(db::Query& q, const QStringList& campos) {
    // With the fields cli_001 and cli_002, customers 2 and 3 give '2/JOSE SOUZA 3/ANA LIMA'.
    // Values may contain blanks themselves, so the string is meant for comparing as a whole and
    // not for splitting again. A query without rows gives an empty string.
    QStringList r;
    // Starts at the first row wherever the cursor stood, and keeps the order of the query, so a
    // wrong sort in a report shows up as a difference.
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList l;
      for (const QString& c : campos) l << q.FieldByName(c).AsString();
      r << l.join(QLatin1Char('/'));
    }
    // The loop leaves the cursor past the end; going back lets the caller read fields of the first
    // row afterwards.
    q.First();
    return r.join(QLatin1Char(' '));
  }
};
