#pragma once
// The pending items of one sale: what the waiter picked for a table and has
// not confirmed yet, kept in memory apart from any widget, with the stock each
// item took, its add-ons and its note lines.
//
//   TItensPendentes p(idVenda);
//   int n = p.Adicionar({.idMaterial = 12, .descricao = "X-BURGUER", .quantidade = 2, .valorUnitario = 18,
//                        .idSetor = 1, .idGarcom = 20});        // stock taken now
//   p.Remover(n);                                                  // exactly that stock back
//   {
//     db::TransactionScope tx(c);
//     p.GravarItensVenda(c);                                                 // VENDAITEM rows, add-ons, history, marks
//     tx.commit();
//   }
//   p.Esvaziar();                                                  // the sale owns the items now
//
// Numbers: a pending item's number (nro_item) links its add-ons and notes; it
// is the number of pending items plus the sale's highest ITE_001 plus one (plus
// one alone when the sale has no active item), and never one this list used
// before, so a removal does not make two items share one number. The stored
// numbers are taken again when the items are written (GravarItensVenda).
//
// Money: valor_total is quantity x unit price, the wholesale total (the
// wholesale price times the quantity, in cents) when the quantity reaches the
// product's threshold, and what is left of it after a category promotion of the
// sale type, whose discount goes to `desconto` (so it is already out of the
// total, the one meaning of VENDAITEM.ite_005 and desconto).
//
// Stock: an item's own quantity (and each add-on that is a stock product) is
// taken out of its stock sector when the item is added (EstoquePendente.h);
// a part of a package carries what the composition dialog took, and the rest
// of its quantity (the dialog takes one package's worth, the part is that
// times the package quantity) is taken here; parts of a kit take nothing. Remover and VoltarEstoque give back exactly the takings;
// GravarItensVenda hands them to the stored items. Adding, removing and dropping write
// no stock-history line; GravarItensVenda writes one per item.
//
// Everything runs on the main connection for the session company, except
// GravarItensVenda, which runs on the connection the caller's transaction is open on.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "sales/entry/DialogosComposicao.h"
#include "sales/tables/EstoquePendente.h"

// The product line as the order entry adds it.
struct ProdutoPendente {
  int idMaterial = 0;
  QString descricao{};  // as chosen (the size name included)
  double quantidade = 0;
  double valorUnitario = 0;
  QString tamanho{};  // size code (tamanho_padrao)
  bool vendaTamanho = false;
  QString observacao{};
  int idGarcom = 0;
  bool calculaComissao = false;
  int idCategoria = 0;
  double qtdeAtacado = 0;
  double valorAtacado = 0;
  int idSetor = 0;  // stock sector
  QVector<OpcionalPendente> opcionais{};
};

// What differs between the screens that hold pending items. The table order
// entry keeps the defaults; the delivery item picker numbers its items 1, 2, 3
// ... for the visit (the delivery entry numbers them when it writes them),
// writes the stock-history lines as the stock moves and says "EXCLUSAO" on a
// removed item's return.
struct RegrasPendentes {
  // The numbers follow the sale's stored items; false: the visit's own count.
  bool numerarAposVenda = true;
  // Module of the "SAIDA" history lines written when an item (and each add-on
  // that is a stock product) takes its stock; empty: none (the lines come when stored).
  QString moduloSaida{};
  // Module of the "ENTRADA" lines written when the list is dropped (VoltarEstoque),
  // one per item and per add-on given back; empty: none.
  QString moduloRetorno{};
  // Note of a removed item's return movements, the item's name following it.
  QString observacaoRemocao = QStringLiteral("ESTORNO DE ITEM DA VENDA ");
};

// A pending item as written: its pending number and its stored item number.
struct ItemGravado {
  int nroPendente = 0;
  int item = 0;
};

class TItensPendentes {
 public:
  // tipoVenda: the sale type whose promotions apply ("M" table).
  explicit TItensPendentes(int idVenda, const QString& tipoVenda = QStringLiteral("M"), RegrasPendentes regras = {});
  ~TItensPendentes();
  TItensPendentes(const TItensPendentes&) = delete;
  TItensPendentes& operator=(const TItensPendentes&) = delete;

  // cdsItens (ordered by nro_item): id_empresa, nro_item, id_material,
  // qtdevenda, vlrvenda, valor_total, desconto, descricao_item, observacao,
  // desc_tamanho, b_venda_tamanho, data_hora_lancamento, id_garcom,
  // item_fracionado, produto_referencia, nome_produto_referencia,
  // calcula_comissao, touch_pai, tipo_produto, and the unused cod_status,
  // status, valor_taxa10, valor_total_taxa10, ordem_item, valor_desconto, acrescimo.
  std::shared_ptr<db::MemTable> cdsItens;
  // Add-ons (ordered by item): id_opcional, descricao, valor, qtde, item (the nro_item).
  std::shared_ptr<db::MemTable> cdsOpcionaisItens;
  // Note lines shown under the items (ordered by nro_item): nro_item, observacao.
  std::shared_ptr<db::MemTable> cdsItemObs;

  int idVenda() const { return idVenda_; }
  int Quantidade() const;
  bool Vazio() const { return Quantidade() == 0; }

  // The number the next pending item gets (reads the sale's stored items).
  int ProximoNumero();

  // Adds the product line as a pending item (plain item, or the package or kit
  // product itself) and takes its stock; returns its number. Raises on a
  // database error, having added and taken nothing.
  int Adicionar(const ProdutoPendente& produto);
  // Adds a part of a package or kit under its product (produtoReferencia):
  // quantity = part quantity x multiplier (1 when not above 0), the part's own
  // price and note, tipo_produto 1, touch_pai -1; it carries what the dialog
  // took and, when the dialog took any, takes what its quantity still lacks.
  int AdicionarParte(const PartePendente& parte, double multiplicador, int produtoReferencia,
                     const QString& nomeReferencia, int idGarcom);

  // Removes the item, giving its stock back (in one transaction: on a database
  // error the item stays as it was). False when there is no such item.
  bool Remover(int nroItem);
  // The item's note, and its note line "OBS: <note>" (replaced or added).
  void AlterarObservacao(int nroItem, const QString& observacao);
  QString Observacao(int nroItem) const;
  // Gives back the stock of every pending item and empties the list
  // (VoltarEstoqueItensEmAberto), in one transaction: on a database error
  // nothing went back and the list stays as it was.
  void VoltarEstoque();

  // What the item took out of stock.
  QVector<RetiradaEstoque> Retiradas(int nroItem) const;

  // Writes every pending item into the sale, in number order, on `conexao`
  // inside the caller's transaction: under the sale's item lock
  // (BloquearTabelaChave(c, "vendaitem", sale)) each stored number follows the
  // sale's highest ITE_001 (every state and company, as the insert of the
  // items sees it, for the writers that take no lock); one VENDAITEM row each
  // (marked with this terminal), its add-ons, the stock-history line "SAIDA"
  // "MESAS" (and one per add-on that took stock), the item's takings handed to
  // it, the production marks (ITE_013 the product's printer, ITE_011 'D',
  // ITE_008 'N', QUANTIDADE_IMPRESSAO), and the sale total recomputed
  // (fn_calcula_total_venda). Leaves the list as it is. The items go in one
  // statement and what hangs on their numbers in a second one. `bloquear`
  // false: the caller holds the item lock already.
  QVector<ItemGravado> GravarItensVenda(db::Connection& conexao, bool bloquear = true);
  // After the caller committed GravarItensVenda: empties the list; the stock now belongs to the sale.
  void Esvaziar();

 private:
  struct Pendente {
    QVector<RetiradaEstoque> retiradas;
    int opcionaisDesde = 1;  // takings from this index on are the item's add-ons
  };
  // Appends the item under its number (taken before its stock) with its add-ons and note lines.
  int acrescentar(int nro, const ProdutoPendente& p, double total, double desconto, int produtoReferencia,
                  const QString& nomeReferencia, int tipoProduto, const QVector<RetiradaEstoque>& retiradas);
  void linhaObservacao(int nroItem, const QString& texto, bool substituir);
  void apagarDetalhes(int nroItem);
  // The "ENTRADA" lines of what the item gives back when the list is dropped (the item is current).
  void HistoricoRetorno(db::Connection& conexao, int nro, const Pendente& pendente);

  int idVenda_;
  QString tipoVenda_;
  RegrasPendentes regras_;
  int ultimoNumero_ = 0;
  QMap<int, Pendente> pendentes_;
};
