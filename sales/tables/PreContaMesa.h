#pragma once
// The two pre-bill forms of the table service (see PreConta.h for the seam the
// screens print through). Neither has a window: each reads its settings when it
// is created, selects the sale's header, items, add-ons, prepayments and
// fraction parts into its own data sets and hands them to the table layout of
// the receipt routine (ImprimeVendaPOSComRetorno, printing/CupomVenda.h).
//
//   TfrmRelatorioImpressaoMesa   the table map's and the order entry's "Conta":
//                                items by number, grouped in memory under the
//                                type's grouping switch (never for a mobile request)
//   TfrmControleMesaRelatorios   the instance the map (and the touch map) owns;
//                                the grouping is the item query's
//
// What is printed, beyond the data sets the routine reads:
//   - the lines are the items (or their grouped lines) and the fraction parts,
//     in item order, so a half-and-half item is listed and counted in TOTAL like
//     any other ("1/2", "1/3", "1/4" in the quantity column); the add-ons of a
//     fraction group, summed per add-on, follow the group's highest item;
//   - a grouped line is followed by the add-ons of every item merged into it.
// The cover charge is worked out in the header (total_couvert, valor_total_venda,
// valor_pessoa) and its caption handed on; the table layout does not print it.
#include <QString>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "printing/CupomVenda.h"
#include "sales/tables/PreConta.h"

namespace db {
class Connection;
}

// The description of a sale on the table screens: the table's MES_002 for a
// table sale, "COMANDA " + VEN_026 for an order slip, otherwise `outra`.
QString DescricaoVendaMesa(db::Connection& conexao, int idVenda, const QString& outra);

class TPreContaMesaBase : public TImpressoraPreConta {
 public:
  ~TPreContaMesaBase() override;

  // ----- settings read when created (configuracao.ini [GERAL])
  QString sMensagemTxServicoMesa, sMensagemTxServicoComanda;  // EDMENSAGEMTXSERVICO / ...COMANDA
  bool bAgruparMesa = false, bAgruparComanda = false;          // CKAGRUPARITENSIGUAISIMPRESSAO...
  bool bCouvertMesa = false, bCouvertComanda = false;          // CKCOUVERTMESA / ...COMANDA
  QString sMensagemCouvertMesa, sMensagemCouvertComanda;       // EDMENSAGEMCOUVERT...
  double dCouvertMascMesa = 0, dCouvertFemMesa = 0;            // EDVALORCOUVERTMASC / ...FEM
  double dCouvertMascComanda = 0, dCouvertFemComanda = 0;      // ...COMANDA
  bool bTaxaAdicionalComanda = false;                          // TAXAADICIONALCOMANDA

  // ----- the data sets of the last ImprimeVenda (or Preparar)
  std::shared_ptr<db::MemTable> qrVendaMesaRep;  // one row: id_venda, tipo_venda, descricao_mesa, observacoes,
                                                 // data_abertura, nro_pessoas, nro_couvert_m/_f, total_couvert,
                                                 // valor_total_venda, valor_pessoa, valor_comissao, vlr_total_venda
  std::shared_ptr<db::Query> qrVendaItemRep;     // nro_item, id_venda, id_material, qtdevenda, vlrvenda,
                                                 // descricao_item, valor_total, tipo_produto
  std::shared_ptr<db::Query> qrVendaItemOpcional;  // id_vendaitem, descricao ("Opcional: ... (Valor: ...)")
  std::shared_ptr<db::MemTable> qrVendaPagAntecipado;  // id_formapgto, valor, desc_formapag
  std::shared_ptr<db::Query> qrVendaItemFracionadoRep;  // the item columns and item_fracionado, qtd_fracao, produto_pai
  std::shared_ptr<db::MemTable> qrVendaItemFracionadoOpcional;  // id_vendaitem (the group's highest item),
                                                                // item_fracionado, descricao, valor
  // TfrmRelatorioImpressaoMesa's grouped lines (the item columns; empty when not grouped).
  std::shared_ptr<db::MemTable> CdsItemAgrupado;
  // What goes to the layout: the lines and the add-ons that follow them (by nro_item).
  std::shared_ptr<db::MemTable> cdsLinhas;
  std::shared_ptr<db::MemTable> cdsLinhasOpcionais;
  // The type's texts and switch as the last request chose them.
  QString sMensagemTxServico, sMensagemCouvert;
  bool bAgrupar = false;

  // Reads the sale into the data sets (steps 1 to 4); false when the sale is
  // not in the session company.
  bool Preparar(const PedidoPreConta& pedido);
  bool ImprimeVenda(const PedidoPreConta& pedido, QString& erro) override;
  // What ImprimeVenda hands to the receipt routine after Preparar.
  OpcoesVendaPOS Opcoes(const PedidoPreConta& pedido) const;
  CabecalhoPreConta CabecalhoVenda(int id_venda) override;

 protected:
  // relatorios: TfrmControleMesaRelatorios (grouping in the query); conexao:
  // where it reads (null: the main connection).
  TPreContaMesaBase(bool relatorios, db::Connection* conexao);
  db::Connection& conexao() const;
  bool existeVenda(int idVenda) const;

 private:
  void AbrirCabecalho(int idVenda, const QString& tipo, bool couvert, const PedidoPreConta& pedido);
  void AbrirItens(int idVenda, bool agruparNaConsulta);
  void AbrirOpcionais(int idVenda);
  void AbrirPagamentos(int idVenda);
  void AbrirFracionados(int idVenda);
  void MontarLinhas(bool agruparEmMemoria);

  TPreContaMesaBase(bool relatorios, db::Connection* conexao, int);
  bool relatorios_;
  db::Connection* conexao_;
};

class TfrmRelatorioImpressaoMesa : public TPreContaMesaBase {
 public:
  explicit TfrmRelatorioImpressaoMesa(db::Connection* conexao = nullptr) : TPreContaMesaBase(false, conexao) {}
};

class TfrmControleMesaRelatorios : public TPreContaMesaBase {
 public:
  explicit TfrmControleMesaRelatorios(db::Connection* conexao = nullptr) : TPreContaMesaBase(true, conexao) {}
};

// Installs the pre-bill forms as the seam's creator (the table service's registration).
void RegistrarPreContas();
