#pragma once
// The data sets a closing form hands to the sale receipt (printing/CupomVenda.h):
// the sale's items outside fraction groups, the fraction-group items, their
// add-ons (with the items' notes), the receivables of a sale on account and the
// customer. One set of SQL texts for every closing that prints a receipt (the
// checkout closing and its hidden printer, the table closing).
//
// Every text takes its values as bound parameters: :ID_VENDA and :ID_EMPRESA,
// the item sets also :FLAG_TAXA_10 (1 when the 10 % service columns count, else
// 0), the customer set :ID_CLIENTE and :ID_EMPRESA.
//
//   ConjuntosCupom c;
//   c.Abrir(conexao, {.idVenda = venda, .idCliente = cliente, .agruparItens = agrupa_itens_cupom});
//   ImprimeVendaPOS({.dsVenda = &registro, .dsDadosCliente = &c.qrDadosCliente, .dsVendaItem = &c.qrVendaItemRep,
//                    .dsVendaItemOpcional = &c.qrVendaItemOpcional, ...});
//
// Columns of the item sets: id_empresa, id_venda, nro_item, qtdevenda,
// vlrvenda, descricao_item_sem_tamanho, desc_tamanho, descricao_item (the name
// and " (" size caption ")" for an item sold by size, trimmed), observacao,
// data_hora_lancamento, cod_status, status, desconto (percentage),
// valor_desconto, valor_total, valor_taxa10, valor_total_taxa10, ordem_item,
// id_material, item_fracionado; the fraction set also qtd_fracao ("1/2",
// "1/3", "1/4" or empty), touch_pai and NomeTouchPai. The add-on sets:
// id_vendaitem (the item's nro_item), id_opcional, descricao, valor, ord.
#include <QString>

#include "platform/db/Query.h"
#include "printing/CupomVenda.h"

namespace db {
class Connection;
}

// How the add-ons are read.
enum class EstiloOpcionaisCupom {
  // The receipt of the checkout closing: the add-on register (OPCIONAL), its
  // price times the item's quantity, and one "Obs: " row per active item with a
  // note; the fraction groups' add-ons summed under the group's last part.
  Cupom,
  // The table closing's receipt: the add-on products (MATERIAIS, price
  // mat_008 as it is) and no note rows; the fraction groups' add-ons as the
  // checkout's (the register's, summed under the last part), without note rows.
  Mesa,
};

// The items of the sale outside fraction groups (item_fracionado null or 0)
// whose state is not 0, 1, 2 or 3, in item order. With `agrupar`, the items
// with an addition (acrescimo above 0) stay one line each and the others make
// one line per product, size, unit price, note, state and discount, the
// quantities and totals summed, the product id negated as item number, the
// sale's date as launch time, the discount percentage as valor_desconto and
// 999 as order number; lines in item-number order.
QString SqlVendaItemRep(bool agrupar = false);
// The items of the fraction groups (item_fracionado above 0), same states and columns.
QString SqlVendaItemFracionadoRep();
// The add-ons of the items outside fraction groups (a group's add-ons print
// once, in the fraction set), then, in Cupom style, the note rows; by item, then ord.
QString SqlVendaItemOpcional(EstiloOpcionaisCupom estilo = EstiloOpcionaisCupom::Cupom);
QString SqlVendaItemFracionadoOpcional(EstiloOpcionaisCupom estilo = EstiloOpcionaisCupom::Cupom);
// documento, data_vencimento, valor of the sale's receivables, in the order they were written.
QString SqlCreceberFiado();
// The sale's customer: nome, endereco (street, a blank, number), endereco_numero,
// bairro, cidade_desc, telefone1, cpf, endereco_complemento,
// endereco_referencia, celular1, telefone2, saldo_devolucao. No customer
// (:ID_CLIENTE not above 0): no row.
QString SqlDadosCliente();

struct FiltroConjuntosCupom {
  int idVenda = 0;
  int idCliente = 0;
  int idEmpresa = 0;  // 0: the session company (Projeto.iEmp)
  bool taxa10 = false;       // FLAG_TAXA_10
  bool agruparItens = false;  // SqlVendaItemRep(agrupar)
  EstiloOpcionaisCupom opcionais = EstiloOpcionaisCupom::Cupom;
};

// The six sets, reopened for each print.
class ConjuntosCupom {
 public:
  ConjuntosCupom() = default;
  ConjuntosCupom(const ConjuntosCupom&) = delete;
  ConjuntosCupom& operator=(const ConjuntosCupom&) = delete;

  db::Query qrVendaItemRep;
  db::Query qrVendaItemFracionadoRep;
  db::Query qrVendaItemOpcional;
  db::Query qrVendaItemFracionadoOpcional;
  db::Query qrCreceberFiado;
  db::Query qrDadosCliente;

  // (Re)opens every set on the connection for the sale. Database errors raise.
  void Abrir(db::Connection& conexao, const FiltroConjuntosCupom& filtro);

  // The receipt's options with the sale record, the payments and these sets;
  // the caller adds variation, messages, printer and copies.
  OpcoesVendaPOS Opcoes(db::DataSet* venda, db::DataSet* parcelas);
};
