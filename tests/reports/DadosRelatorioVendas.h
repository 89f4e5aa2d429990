/*
 * Supplies one shared month of sales, cash movements, payables and invoices, and a fixture that
 * puts it behind each report test. The script is a single inline string, so several test sources
 * can include the header and still share one definition. The fixture hands the script and a fixed
 * instant to its base class on construction; SetUp then registers the report forms and closes the
 * company query, and TearDown takes the registration back before the base class cleans up. Tests
 * built on the fixture read the same rows, so a changed amount, date or state can shift the totals
 * of several listings at once.
 */
#pragma once
#include "RelatorioFixture.h"
#include "reports/RegistroFormularios.h"
#include "shell/MenuServices.h"
#include "shell/forms/FormFactory.h"

// One month of a bar (company 1; today 19/12/2026 10:00, the selector's period
// 01/12 to 19/12) for every listing of the report selector.
//
// Cash sessions: 7 opened 10/12, 8 opened 18/12 (company 1), 9 company 2.
// Units, payment methods (1 DINHEIRO, 2 CARTAO DE CREDITO) and the customer 0
// "NAO IDENTIFICADO" are the installed database's.
// Sales of company 1:
//   401 table 5, closed 10/12 12:00, seller LUIS, MARIA; fee 11 of which cover
//       4 + 2; moved sessions 7 and 8 (an advance); NFC-e 501; a cancelled
//       COCA equal to its sold one;
//   402 delivery by ZE, closed 10/12 19:00, LUIS, only a typed name; fee 7; NFC-e 502
//       in contingency, not sent; a price-0 gift;
//   403 counter, closed 18/12 13:00, BIA, JOSE; fee 2; NFC-e 503 sent after
//       contingency;
//   404 order slip 77, closed 18/12 20:00, no fiscal document;
//   405 table 6, cancelled 18/12 21:00, LUIS; its cancelled NFC-e 505;
//   406 PDV, closed 19/12 09:00, NFC-e 506 with no contingency flags, COCA at 4.50;
//   407 counter the day after the period, NFC-e 507;
//   408 table without any cash movement, 19/12 11:00, a key but no document;
//   410 November, NFC-e 490.
// 409 is company 2's.
// Payables: paid 30 on 10/12 and 50 on 12/12; open ones due 05/12, 15/12
// (without supplier), 20/12 (the day after the period), 21/12; a cancelled one.
// Purchase invoices: 03/12 and 20/12 of company 1, one not posted, one of
// company 2, one of November. Outgoing NF-e: 9001 and 9002 authorised, 9003
// cancelled, 9005 after the period, one of company 2.
inline const char* kDadosRelatorioVendas = R"SQL(
  update empresas set emp_003 = 'BAR DO ZE', comissao_vendedor = 5 where emp_001 = 1;
  insert into usuarios (usu_001, usu_002, usu_003, sit_001) values
    (10, 'CAIXA ANA', 'ana', 4), (11, 'GARCOM JOAO', 'joao', 4), (12, 'GARCOM PEDRO', 'pedro', 4),
    (13, 'ENTREGADOR ZE', 'ze', 4), (14, 'VENDEDOR LUIS', 'luis', 4), (15, 'BIA VENDEDORA', 'bia', 4);
  insert into clientes (cli_001, emp_001, cli_002) values (1, 1, 'MARIA SILVA'), (2, 1, 'JOSE SOUZA'),
    (1, 2, 'OUTRA EMPRESA');
  insert into categoria (cat_001, emp_001, cat_002, sit_001) values (11, 1, 'BEBIDAS', 4), (12, 1, 'PIZZAS', 4);
  insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, razao_social, tipo_pessoa, data_cadastro,
                          id_usuario_cadastro, id_situacao) values
    (1, 1, 'DISTRIBUIDORA SUL', 'SUL LTDA', 'J', '2026-01-01', 10, 4),
    (2, 1, 'FRIGORIFICO', 'FRIGO SA', 'J', '2026-01-01', 10, 4),
    (1, 2, 'FORNECEDOR EMP2', 'EMP2', 'J', '2026-01-01', 10, 4);
  insert into materiais (mat_001, emp_001, mat_003, mat_004, cat_001, uni_001, sit_001, mat_008, mat_012, mat_018,
                         id_fornecedor, cso_codigo, id_setor) values
    (1, 1, 'COCA COLA 350', '789', 11, 1, 4, 5, 2, 150, 1, 102, 1),
    (2, 1, 'PIZZA 8 PEDACOS', '100', 12, 1, 4, 50, 0, 0, 2, 500, 1),
    (3, 1, 'AGUA MINERAL', '55', 11, 1, 4, 4, 1, 300, 1, 102, 1),
    (4, 1, 'BRINDE', '4', 11, 1, 1, 0, null, null, null, 102, 1),
    (1, 2, 'COCA EMP2', '789', null, null, 4, 7, 3, 0, 1, 102, 1);
  insert into mesa (mes_001, emp_001, mes_002) values (5, 1, 'MESA 05'), (6, 1, 'MESA 06');
  insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001) values (1, 2, 'DINHEIRO EMP2', 1, 4);
  insert into caixa (id_caixa, id_empresa, data_abertura, id_usuario, id_situacao, observacao) values
    (7, 1, '2026-12-10 08:00', 10, 5, 'CAIXA DIA 10'), (8, 1, '2026-12-18 08:00', 10, 4, 'CAIXA DIA 18'),
    (9, 2, '2026-12-18 08:00', 10, 4, null);
  insert into venda (ven_001, emp_001, ven_024, sit_001, ven_004, cli_001, nome_cliente, id_caixa_abertura, ven_025,
                     ven_026, ven_029, ven_008, ven_009, ven_031, valor_couvert_f, valor_couvert_m, id_entregador,
                     id_vendedor, ven_038, xml_nfce, numero_cupom, ven_037, tipofiscal, nfce_contingencia,
                     nfce_contingencia_enviada) values
    (401, 1, 'M', 1, '2026-12-10 12:00', 1, null, 7, 5, null, 1001, 11, 71, 5, 4, 2, null, 14,
     'K401', '<x/>', 501, '2026-12-10 12:01', 'NFCE', false, false),
    (402, 1, 'D', 1, '2026-12-10 19:00', null, 'JOAO DA SILVA', 7, null, null, 1002, 7, 61, 0, null, null, 13, 14,
     'K402', '<x/>', 502, '2026-12-10 19:01', 'NFCE', true, false),
    (403, 1, 'B', 1, '2026-12-18 13:00', 2, null, 8, null, null, 1003, 2, 8, 0, 0, 0, null, 15,
     'K403', '<x/>', 503, '2026-12-18 13:01', 'NFCE', false, true),
    (404, 1, 'C', 1, '2026-12-18 20:00', 0, null, 8, null, 77, 1004, 0, 50, 0, null, null, null, null,
     null, null, null, null, null, null, null),
    (405, 1, 'M', 2, '2026-12-18 21:00', 0, null, 8, 6, null, 1005, 0, 10, 0, null, null, null, 14,
     'K405', '<x/>', 505, '2026-12-18 21:01', 'NFCE', false, false),
    (406, 1, 'P', 1, '2026-12-19 09:00', 0, null, 8, null, null, 1006, 0, 9, 0, null, null, null, null,
     'K406', '<x/>', 506, '2026-12-19 09:01', 'SAT', null, null),
    (407, 1, 'B', 1, '2026-12-20 10:00', 0, null, 8, null, null, 1007, 0, 4, 0, null, null, null, null,
     'K407', '<x/>', 507, '2026-12-20 10:01', 'NFCE', false, false),
    (408, 1, 'M', 1, '2026-12-19 11:00', 0, null, 8, 5, null, 1008, 0, 5, 0, null, null, null, null,
     'K408', null, 508, '2026-12-19 11:01', 'NFCE', false, false),
    (409, 2, 'B', 1, '2026-12-18 10:00', 0, null, 9, null, null, 1009, 3, 7, 0, null, null, null, 14,
     'K409', '<x/>', 509, '2026-12-18 10:01', 'NFCE', false, false),
    (410, 1, 'B', 1, '2026-11-15 12:00', 0, null, 7, null, null, 1010, 0, 20, 0, null, null, null, null,
     'K410', '<x/>', 490, '2026-11-15 12:01', 'NFCE', false, false);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, gar_001) values
    (401, 1, 1, 1, 2, 5, 10, 4, 11), (401, 1, 2, 2, 1, 50, 50, 4, 12), (401, 1, 3, 1, 2, 5, 10, 2, 11),
    (402, 1, 1, 2, 1, 50, 50, 4, 11), (402, 1, 2, 3, 1, 4, 4, 4, 11), (402, 1, 3, 4, 1, 0, 0, 4, 11),
    (403, 1, 1, 3, 2, 4, 8, 4, 11),
    (404, 1, 1, 2, 1, 50, 50, 4, 12),
    (405, 1, 1, 1, 2, 5, 10, 2, 12),
    (406, 1, 1, 1, 2, 4.5, 9, 4, null),
    (407, 1, 1, 3, 1, 4, 4, 4, null),
    (408, 1, 1, 1, 1, 5, 5, 4, 11),
    (409, 2, 1, 1, 1, 7, 7, 4, 11),
    (410, 1, 1, 1, 4, 5, 20, 4, null);
  insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, data, observacao, id_formapgto, id_venda,
                         classificacao) values
    (7, 1, 1, 'E', 71, '2026-12-10 12:30', 'VENDA', 1, 401, 'V'),
    (8, 1, 1, 'E', 20, '2026-12-18 09:00', 'ANTECIPADO', 2, 401, 'V'),
    (7, 1, 2, 'E', 61, '2026-12-10 19:30', 'VENDA', 1, 402, 'V'),
    (8, 1, 2, 'E', 8, '2026-12-18 13:10', 'VENDA', 2, 403, 'V'),
    (8, 1, 3, 'E', 50, '2026-12-18 20:10', 'VENDA', 1, 404, 'V'),
    (8, 1, 4, 'E', 10, '2026-12-18 21:00', 'VENDA', 1, 405, 'V'),
    (8, 1, 5, 'E', 9, '2026-12-19 09:05', 'VENDA', 2, 406, 'V'),
    (8, 1, 6, 'E', 4, '2026-12-20 10:05', 'VENDA', 1, 407, 'V'),
    (8, 1, 7, 'E', 100, '2026-12-18 08:00', 'SUPRIMENTO INICIAL', null, null, 'S'),
    (8, 1, 8, 'S', 30, '2026-12-18 15:00', 'SANGRIA COFRE', null, null, 'R'),
    (7, 1, 3, 'S', 12.5, '2026-12-10 16:00', 'GAS', null, null, 'D'),
    (7, 1, 4, 'E', 3, '2026-12-10 17:00', 'TROCO DEVOLVIDO', null, null, 'C'),
    (8, 1, 9, 'E', 15, '2026-12-18 16:00', 'ENTRADA SEM VENDA', 1, null, 'C'),
    (9, 2, 1, 'E', 7, '2026-12-18 10:00', 'VENDA', 1, 409, 'V'),
    (9, 2, 2, 'S', 1, '2026-12-18 11:00', 'SANGRIA EMP2', null, null, 'R');
  insert into trocogarcom (id_caixa, id_empresa, id_usuario, id_venda, valor) values
    (7, 1, 11, 401, 3.5), (8, 1, 11, 403, 1.5), (8, 1, 12, 404, 2), (8, 1, 12, 405, 9), (9, 2, 11, 409, 4);
  insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, observacao, id_caixa, id_usuario,
                                    data_hora, id_situacao) values
    (401, 1, 2, 20, 'PIX', 8, 10, '2026-12-18 09:00', 4),
    (404, 1, 1, 10, 'ESTORNO', 8, 10, '2026-12-18 19:00', 2),
    (404, 1, 1, 15, null, 8, 11, '2026-12-18 19:30', 4),
    (403, 1, 1, 3, null, 8, 10, '2026-12-18 12:00', 4),
    (405, 1, 1, 4, null, 8, 10, '2026-12-18 20:00', 4);
  insert into conta (id_conta, id_empresa, descricao, id_situacao) values (50, 1, 'DESPESAS GERAIS', 4);
  insert into cpagar (id_empresa, id_fornecedor, data, id_conta, nota, descricao, valor, data_vencimento, documento,
                      especie, id_usuario, valor_pago, id_situacao, data_pagamento) values
    (1, 1, '2026-11-20', 50, 11, 'BEBIDAS', 30, '2026-12-10', '1/2', 0, 10, 30, 7, '2026-12-10 15:00'),
    (1, 2, '2026-11-20', 50, 12, 'CARNES', 50, '2026-12-12', '1/1', 5, 10, 50, 7, '2026-12-12 10:00'),
    (1, 2, '2026-11-25', 50, 13, 'CARNES 2', 25, '2026-12-05', '1/3', 5, 10, null, 4, null),
    (1, null, '2026-12-01', 50, null, 'ALUGUEL', 10, '2026-12-15', 'AL', 9, 10, null, 4, null),
    (1, 1, '2026-12-02', 50, 14, 'BEBIDAS 2', 40, '2026-12-20', '2/2', 0, 10, null, 4, null),
    (1, 1, '2026-12-02', 50, 15, 'DEPOIS', 60, '2026-12-21', '1/1', 0, 10, null, 4, null),
    (1, 1, '2026-12-02', 50, 16, 'CANCELADA', 70, '2026-12-10', '1/1', 0, 10, null, 2, null),
    (2, 1, '2026-12-02', 50, 17, 'EMP2', 80, '2026-12-10', '1/1', 0, 10, 80, 7, '2026-12-10 11:00');
  insert into nota_entrada (id_empresa, id_fornecedor, id_usuario, id_situacao, numero, serie, data_emissao,
                            data_entrada, cfop, valor_total) values
    (1, 1, 10, 1, 7001, 1, '2026-12-01', '2026-12-03', '1102', 500.5),
    (1, 2, 10, 1, 7002, 2, '2026-12-19', '2026-12-20', '1403', 100),
    (1, 1, 10, 0, 7003, 1, '2026-12-05', '2026-12-05', '1102', 999),
    (2, 1, 10, 1, 7004, 1, '2026-12-05', '2026-12-05', '1102', 888),
    (1, 1, 10, 1, 7005, 1, '2026-11-27', '2026-11-28', '1102', 777);
  update cfop set cfop_descricao = 'Venda de mercadoria' where cfop_codigo = '5102';
  update cfop set cfop_descricao = 'Venda com ST' where cfop_codigo = '5405';
  insert into nota_saida (id_empresa, id_cliente, id_usuario, id_situacao, numero, modelo_especie, data_emissao,
                          data_saida, cfop, serie, valor_total) values
    (1, 1, 10, 11, 9001, 55, '2026-12-05', '2026-12-05', '5102', 1, 300),
    (1, 2, 10, 11, 9002, 55, '2026-12-12', '2026-12-13', '5405', 1, 120),
    (1, 1, 10, 2, 9003, 55, '2026-12-15', '2026-12-15', '5102', 1, 80),
    (1, 1, 10, 11, 9005, 55, '2026-12-20', '2026-12-20', '5102', 1, 55),
    (2, 1, 10, 11, 9004, 55, '2026-12-10', '2026-12-10', '5102', 1, 44);
)SQL";

// The month loaded, today fixed at 10:00 and the report forms registered.
class FixtureRelatorioVendas : public kvtest::RelatorioFixture {
 protected:
  // The instant and the script belong together, because the rows are placed around it. Sale 406 at
  // 09:00 is an hour old, 408 at 11:00 lies an hour ahead of the clock but still on the last day
  // of the period, and 407 on 20/12 falls outside it. The amounts fit each other too: sale 401 has
  // items of 10 + 50, and with the fee of 11 that makes its 71, the cancelled COCA of 10 not being
  // counted. Taking the covers 4 + 2 from that fee leaves 5, the value stored in ven_031.
  FixtureRelatorioVendas()
      : RelatorioFixture(kDadosRelatorioVendas, QDateTime(QDate(2026, 12, 19), QTime(10, 0))) {}
  // GoogleTest builds a new fixture object and calls this before each test body, so a test may
  // change rows, forms or filters without preparing the month itself. Companies 1 and 2
  // deliberately overlap in their numbers: both have a product 1, a customer 1, a supplier 1 and a
  // payment method 1. A join that matches the number but forgets the company therefore shows up as
  // a wrong name or a doubled row, for example COCA EMP2 next to COCA COLA 350.
  void SetUp() override {
    // An override replaces the base version, so the base preparation runs only because of this
    // call, and it comes first because the two steps below build on it. As a check figure for the
    // loaded month, the sale movements (class V) of company 1 up to 19/12 add up to 71 + 20 + 61 +
    // 8 + 50 + 10 + 9 = 229. Of these, 10 belong to the cancelled sale 405, which leaves 219; the
    // 4 of sale 407 come a day later.
    RelatorioFixture::SetUp();
    // Passes the function itself and does not call it here. The setter is a free function, so what
    // it stores lives outside this object and does not vanish with it; that is why TearDown has a
    // matching call. A test that reaches a report form through the registry needs this done before
    // its body starts.
    DefinirRegistroFormularios(RegistrarFormulariosRelatorios);
    // The script renames company 1 to BAR DO ZE and sets its commission to 5. A query that was
    // already open would go on holding the row it had read earlier, so it is closed here and has
    // to be opened again before it can deliver the new values. Moving this line above the base
    // SetUp would lose that guarantee.
    frmmenu().qrEmpresa().Close();
  }
  // GoogleTest calls this after the body even when an ASSERT ended the test early, so the
  // registration is taken back on failure as well. The steps run in the reverse order of SetUp.
  void TearDown() override {
    // The empty braces pass a default value, which replaces the registration made in SetUp.
    // Without this, later tests in the same process would start with the report forms still
    // registered and their results would depend on the order of execution.
    DefinirRegistroFormularios({});
    // Comes last, so that whatever the base class set up is still in place while the registration
    // is being removed. Leaving the call out would skip the base cleanup altogether, since an
    // override does not chain to it by itself.
    RelatorioFixture::TearDown();
  }
};
