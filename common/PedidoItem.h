#pragma once
// One line of an imported order (VENDAITEM), reused line after line: a value
// the caller does not set keeps the previous line's (obs is emptied after each
// write).
//
// Everything runs on the connection given, inside the caller's transaction for
// the order, and raises on a database error: an order is written whole or not
// at all.
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Error;
}

class TPedidoItem {
 public:
  explicit TPedidoItem(db::Connection& conexao) : conexao_(conexao) {}

  int id_empresa = 0, id_venda = 0, sequencia = 0;
  int id_produto = 0;
  double quantidade = 0, valor_unitario = 0, valor_total = 0, quantidade_impressao = 0;
  // The line's total as the channel charges it (a pizza's flavour, whose
  // quantity is rounded); none: valor_unitario x quantidade. Emptied after
  // each write.
  std::optional<double> valor_linha;
  QString obs;
  QString ite_008, ite_011, ite_012;
  int ite_013 = 0, sit_001 = 0;
  double desconto = 0;
  bool item_nao_vinculado = false;
  int touch_pai = 0;
  int item_fracionado = 0;
  int Tipo_produto = 0;
  int id_produto_Pai = 0;
  QString ExternalCode, ExternalId;
  QString item_id;
  int iTotalSubitensItens = 0;
  QString descricao;
  QString log;  // what the last step did (nothing reads it)
  QString Dir;  // the connector's log area; not used by the writer

  // Finds the line's product in the line's company, or creates it; true when
  // it was created. By the channel's code (MAT_004 equal to ExternalCode or
  // ExternalId), then by the channel's product id (ID_INTEGRACAO = item_id):
  // a product created for a line keeps the channel's id there, so the next
  // order finds it whatever code the channel sends. With pBuscarNome (which
  // empties item_id), or when the line has neither code nor id, by the name as
  // sent, then in upper case. The texts "null" count as empty. A product it
  // creates takes the fixed defaults, the category 'DESCONHECIDO' (0 without
  // it) and the first stock sector (IdSetor); its name and the channel's id
  // are cut to their columns (so are the line's notes when it is written).
  bool ConsistirProdutos(bool pBuscarNome = false);
  // ConsistirProdutos, then id_produto.
  int GetIdProduto();
  // Writes the line (ITE_005 = valor_linha, or valor_unitario x quantidade, to
  // four decimals);
  // finds the product first when id_produto is 0 or below. obs is emptied
  // after it. A database error of this or ConsistirProdutos is kept in log,
  // written to the connector's log area (Dir) and raised: it ends the order.
  void GravarPedidoItem();
  // Package lines: a line without price with sub-items is a package's parent
  // (its vendatouchpai row is made). A database error is kept in log, written
  // to the connector's log area (Dir) and raised: it ends the order.
  bool ProdutoEhPacote();
  int BuscaProdutoPai();
  bool TrabalhaComPacote();
  void inicializar();

 private:
  int buscar(bool pBuscarNome);
  // The name a product created for the line gets: upper case, cut to its column.
  QString nomeProduto() const;
  bool consistir(bool pBuscarNome);
  void gravarLinha();
  // Keeps the step's error in log, writes it to the connector's log area (Dir)
  // and raises it again: the order ends. Call only from a handler of e.
  [[noreturn]] void falhou(const QString& passo, const db::Error& e);
  db::Connection& conexao_;
};

// Currency values keep four decimals.
double ArredondarMoeda4(double valor);

// The line totals of the flavours of one fractioned item, from the price of
// each as the channel gives it: each to the cent, the last taking what is
// left, so they add up to the item's price (their sum, to the cent).
std::vector<double> TotaisDasPartes(const std::vector<double>& precos);
