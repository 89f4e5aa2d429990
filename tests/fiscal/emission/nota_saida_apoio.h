/*
 * Fills the test database with fixed rows through plain SQL and offers small readers to check the
 * result. The functions build on each other: PrepararDadosNotaSaida clears the invoices and writes
 * the base records, PrepararNotaInterestadual adds a complete invoice on top of them, and
 * PrepararEmpresaEnvioNFe then adjusts company, customer and invoice for sending. They share state
 * only through the database and the fixed ids, so a later step called without the earlier ones
 * finds no rows to update. Tests that need other invoices can write them with InserirNota and
 * InserirItem after the base step.
 */
#pragma once
// The outgoing-invoice tests' data: the code tables' extra CFOPs, products
// with a CFOP for every purpose, a customer of the company's state (São
// Paulo) and one of Rio de Janeiro, a carrier, and invoices written directly.
#include <QString>

#include "platform/app/Clock.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/TestDatabase.h"

namespace kvtest {

// The SQL texts below repeat these ids as literals (501, 901, 7001), so changing a constant means
// changing the statements too.
constexpr int kClienteSP = 501;
constexpr int kClienteRJ = 502;
constexpr int kProduto = 901;
// This product has every CFOP column null, while 903 has a different sit_001 (3 instead of 4) and
// 904 has no unit; apart from such gaps they are ordinary products, so a test can aim at one
// missing value.
constexpr int kProdutoSemCfop = 902;
constexpr int kProdutoInativo = 903;
constexpr int kProdutoSemUnidade = 904;
constexpr int kNota = 7001;

// Deletes before it inserts, so it can run again on a database that already holds these rows.
// Items, references and duplicates go before the invoices they belong to, and stock rows before
// their products. Customer 501's state is written in lower case ('sp'), so code that compares it
// with 'SP' has to ignore case. Only product 901 gets stock, 37 units.
inline void PrepararDadosNotaSaida() {
  ExecutaSQLTexto(QStringLiteral(
      "delete from nota_saida_item; delete from nota_saida_doc_referenciado; delete from nota_saida_duplicata;"
      "delete from nota_saida;"
      "update empresas set numero_nfe = 41, serie_nfe = 3, crt_codigo = 1 where emp_001 = 1;"
      "insert into cfop (cfop_codigo, cfop_descricao) select c, 'CFOP ' || c from unnest(array["
      "'1917','2917','6202','6949','6411','5201','5410','5412','5413','5555','5556','6201','6410','6412','6413',"
      "'6555','6556']) c on conflict do nothing;"
      "delete from clientes where cli_001 in (501, 502);"
      "insert into clientes (cli_001, emp_001, cli_002, cli_004, cli_005, cep_004, cli_008, cidade_desc, uf, sit_001)"
      " values (501, 1, 'CLIENTE PAULISTA', '12345678909', '112233', 'RUA AUGUSTA', '10', 'SÃO PAULO', 'sp', 4),"
      "        (502, 1, 'CLIENTE CARIOCA', '98765432100', '445566', 'RUA DO OUVIDOR', '20', 'RIO DE JANEIRO', 'RJ', 4);"
      "delete from fornecedor where id_fornecedor = 601;"
      "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, tipo_pessoa, cnpj, inscricao_estadual,"
      " data_cadastro, id_usuario_cadastro, id_situacao)"
      " values (601, 1, 'TRANSPORTES RAPIDOS', 'J', '11222333000181', '123456', now(), 1, 4);"
      "delete from setor_estoque_material where id_material between 901 and 904;"
      "delete from materiais where mat_001 between 901 and 904;"
      "insert into materiais (mat_001, emp_001, id_setor, mat_003, mat_004, sit_001, uni_001, ncm, cst_consumidor,"
      " cfop_consumidor, cfop_venda_outra_uf, cfop_devolucao, cfop_devolucao_outra_uf, cfop_garantia,"
      " cfop_garantia_outra_uf, cso_codigo, cest, icms, ipi, pis, cofins, mat_008, pis_codigo_saida,"
      " cof_codigo_saida, codigo_anp) values"
      " (901, 1, 1, 'CERVEJA LATA', '7891001', 4, 1, '22030000', 0, '5102', '6102', '5202', '6202', '5949', '6949',"
      "  102, '0302100', 18, 5, 1.65, 7.6, 10.00, 1, 1, null),"
      " (902, 1, 1, 'AGUA MINERAL', '7891002', 4, 1, '22011000', 0, null, null, null, null, null, null,"
      "  102, null, null, null, null, null, 2.50, 49, 49, '820101001'),"
      " (903, 1, 1, 'PRODUTO INATIVO', '7891003', 3, 1, '22030000', 0, '5102', '6102', null, null, null, null,"
      "  102, null, 18, 0, 0, 0, 1, 1, 1, null),"
      " (904, 1, 1, 'SEM UNIDADE', '7891004', 4, null, '22030000', 0, '5102', '6102', null, null, null, null,"
      "  102, null, 18, 0, 0, 0, 1, 1, 1, null);"
      "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (901, 1, 1, 37);"));
}

// An invoice written directly (as the quote import does), in state `situacao`.
inline void InserirNota(int id, int cliente, const QString& cfop, int finalidade, int situacao = 0) {
  // Each named parameter takes one value, in order of first appearance: :id occurs twice but is
  // listed once, and also becomes the invoice number.
  ExecutarSQLParametros(
      QStringLiteral("insert into nota_saida (id_nota_saida, id_empresa, id_cliente, id_usuario, numero, modelo_especie,"
                     " cfop, finalidade, id_situacao, data_emissao) values (:id, 1, :cli, 1, :id, 6, :cfop, :fin, :sit,"
                     " date '2026-12-19')"),
      QVariantList{id, cliente, cfop, finalidade, situacao});
}

// A line written directly: quantity, price, discount, expenses and gross unit weight.
inline void InserirItem(int nota, int item, double quantidade, double unitario, double peso_bruto = 0,
                        double desconto = 0, double despesas = 0) {
  // The total is computed by the database as quantity x price - discount + expenses: 1 x 10 - 1 +
  // 0.5 = 9.5. The value list follows the parameters' first appearance in the SQL, so discount and
  // expenses come before the weight, unlike in the function's signature. Product 901, CFOP 5102
  // and the tax rates are fixed; a test that needs others updates the row afterwards.
  ExecutarSQLParametros(
      QStringLiteral("insert into nota_saida_item (id_nota_saida, id_empresa, item, id_material, cst, cfop, quantidade,"
                     " valor_unitario, valor_total, valor_desconto, valor_despesas, peso_unitario_bruto, cst_pis,"
                     " cst_cofins, csosn, ncm, unidade, id_situacao, icms_aliq, pis_aliq, cofins_aliq)"
                     " values (:nota, 1, :item, 901, 0, '5102', :q, :u, :q * :u - :d + :e, :d, :e, :p, 1, 1, 102,"
                     " '22030000', 'UN', 4, 18, 1.65, 7.6)"),
      QVariantList{nota, item, quantidade, unitario, desconto, despesas, peso_bruto});
}

// Starts at -1 so that, if the lookup leaves v untouched, the result cannot pass for 0, which the
// tests expect as a real state.
inline double Decimal(const QString& sql, const QVariantList& valores = {}) {
  double v = -1;
  BuscarDecimal(v, sql, valores);
  return v;
}

// The same for whole numbers, with the same -1 start.
inline int Inteiro(const QString& sql, const QVariantList& valores = {}) {
  int v = -1;
  BuscarInteiro(v, sql, valores);
  return v;
}

// The invoice kNota to Rio de Janeiro (interstate, with the pair's sharing
// rates): two items, an ECF reference, two duplicates and a carrier; the
// company in São Paulo under the normal regime.
inline void PrepararNotaInterestadual() {
  // Cities are deleted before the states they point to, and inserted after them. São Paulo's code
  // is stored with dots and Rio's without, so readers meet both forms. The icms_partilha row is
  // inserted without column names and depends on the table's column order: company state, customer
  // state, internal 20, interstate 12, FCP 2.
  ExecutaSQLTexto(QStringLiteral(
      "delete from cidades where cid_001 in (8801, 8802); delete from estados where est_001 in (8801, 8802);"
      "insert into estados (est_001, est_003) values (8801, 'SP'), (8802, 'RJ');"
      "insert into cidades (cid_001, cid_002, cid_003, est_001) values (8801, 'São Paulo', '3.550.308', 8801),"
      " (8802, 'Rio de Janeiro', '3304557', 8802);"
      "update empresas set cid_001 = 8801, cep_002 = '01310-100', crt_codigo = 3, resptec_cnpj = '99888777000166',"
      " resptec_contato = 'Suporte', aliqmunicipalpadrao = 1, aliqestadualpadrao = 2, aliqfednacionalpadrao = 3"
      " where emp_001 = 1;"
      "update clientes set cid_001 = 8802, cep_003 = 'CENTRO', cep_002 = '20040-000', situacao_ie = 'C'"
      " where cli_001 = 502;"
      "update materiais set orm_codigo = 0 where mat_001 = 901;"
      "delete from ibpt where ncm = '22030000';"
      "insert into ibpt (ncm, aliqmunicipal, aliqestadual, aliqfednacional) values ('22030000', 0, 10, 20);"
      "delete from icms_partilha where uf_empresa = 'SP';"
      "insert into icms_partilha values ('SP', 'RJ', 20, 12, 2);"));
  InserirNota(kNota, kClienteRJ, QStringLiteral("6102"), 0);
  // 2 x 50 = 100, a round base on which each percentage reads directly as an amount.
  InserirItem(kNota, 1, 2, 50);
  InserirItem(kNota, 2, 1, 10, 0, 1, 0.5);
  // InserirItem writes the NCM 22030000 on every line; this one is changed to a code for which no
  // ibpt row is added here, so the company's default rates have to apply.
  ExecutarSQLParametros(QStringLiteral("update nota_saida_item set ncm = '99999999' where id_nota_saida = :n and item = 2"),
                        QVariantList{kNota});
  // Carrier 601 comes from PrepararDadosNotaSaida. Duplicate 002 is inserted before 001, so that
  // only a read ordered by item returns them in sequence.
  ExecutaSQLTexto(QStringLiteral(
      "update nota_saida set numero_fatura = 'F1', id_transportador = 601, ind_pag = 4 where id_nota_saida = 7001;"
      "insert into nota_saida_doc_referenciado (id_nota_saida, id_empresa, item, tipo_doc, numero_ecf,"
      " numero_cupom_ecf, id_situacao) values (7001, 1, 1, 'ECF', 3, 1234, 4);"
      "insert into nota_saida_duplicata (id_nota_saida, id_empresa, item, numero_duplicata, valor, data_vencimento,"
      " id_situacao) values (7001, 1, 2, '002', 40, date '2027-02-01', 4), (7001, 1, 1, '001', 70,"
      " date '2027-01-01', 4);"));
}

// The company, customer and quote the send to the SEFAZ stand-in needs.
inline void PrepararEmpresaEnvioNFe() {
  // Must run after PrepararNotaInterestadual, because it updates that invoice and overwrites some
  // of its values: situacao_ie goes from C to N, and the technical responsible's CNPJ is replaced.
  // The reading test expects the earlier CNPJ, so this step belongs to the sending tests only.
  // Quote 4501 is created open (0) and linked to the invoice, so a send can be seen to close it.
  ExecutaSQLTexto(QStringLiteral(
      "update empresas set emp_004 = '11222333000181', emp_005 = '111222333444', emp_002 = 'EMPRESA TESTE',"
      " cep_004 = 'RUA A', emp_007 = '1', cep_003 = 'CENTRO', resptec_cnpj = '11444777000161',"
      " resptec_email = 'suporte@kestrova.com.br', resptec_fone = '6733334444' where emp_001 = 1;"
      "update clientes set cep_004 = 'RUA DO OUVIDOR', cli_008 = '20', situacao_ie = 'N' where cli_001 = 502;"
      "update nota_saida set tipo_consumidor = 'SIM', id_orcamento = 4501 where id_nota_saida = 7001;"
      "insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario, id_situacao) values (4501, 1, 502, 1, 0);"));
}

}  // namespace kvtest
