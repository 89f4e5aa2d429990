#pragma once
// The records of the web store's answers: the list of new orders, an order's
// customer and an order's lines.
//
// FromJsonString reads a JSON text into a new record, ToJsonString writes the
// record back. A key is the field's name (camel case: "items", "idPedido");
// keys are matched without regard to letter case when reading, and a key the
// record does not know is passed over. The store writes numbers both as JSON
// numbers and as texts ("12", "12.50"): both read; a value of another kind
// (the store's bare false among them) reads as empty (0, empty text, false),
// and an element of a list that is not an object (the store puts bare false
// values among an order's lines) is passed over. Amounts keep four decimals.
// A text that is not JSON, or not an object at the top, raises
// ErroRegistroECommerce.
//
// The store's dates (dataPedido, dataNascimento) are texts and travel as the
// store wrote them.
#include <QString>
#include <QVector>
#include <optional>
#include <stdexcept>

class ErroRegistroECommerce : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The customer of an order (the answer of _dadosCliente.php).
class TECommercePedidosCliente {
 public:
  int idCliente = 0;
  int status = 0;
  QString nome;
  QString email;
  QString senha;
  QString dataNascimento;
  QString telefone;
  QString telefone2;
  QString endereco;
  QString numero;
  QString complemento;
  QString referencia;
  QString cidade;
  QString estado;
  QString nomeBairro;

  static TECommercePedidosCliente FromJsonString(const QString& texto);
  QString ToJsonString() const;
  bool operator==(const TECommercePedidosCliente&) const = default;
};

namespace UECommerce_Pedidos_Itens {

// One complement of a line (a topping, a part of a pizza: a name beginning
// with "1/2", "1/3" or "1/4" is that fraction of it).
class TComplementos {
 public:
  QString nome;
  double qtde = 0;
  double valor = 0;
  QString codigoPDV;
  // Local: whether the product was created for it (the store sends none).
  bool item_nao_vinculado = false;

  bool operator==(const TComplementos&) const = default;
};

// One line of an order.
class TItems {
 public:
  int id = 0;
  int idPedido = 0;
  int idPrato = 0;
  QString nomePrato;
  QString fotoPrato;
  QString detalhes;
  QString observacao;
  QString codigoPDV;
  double qtde = 0;
  double valor = 0;
  double valorExtra = 0;
  bool item_nao_vinculado = false;
  QVector<TComplementos> complementos;

  bool operator==(const TItems&) const = default;
};

}  // namespace UECommerce_Pedidos_Itens

// The lines of one order (the answer of _detalhesPedido.php, wrapped as
// {"Items": ...}).
class TECommercePedido {
 public:
  QVector<UECommerce_Pedidos_Itens::TItems> Items;

  static TECommercePedido FromJsonString(const QString& texto);
  QString ToJsonString() const;
  bool operator==(const TECommercePedido&) const = default;
};

namespace UECommerce_Pedidos {

// One order of the new-orders list.
class TItems {
 public:
  qint64 idPedido = 0;
  int canal = 0;
  int formaPagamento = 0;
  int idCliente = 0;
  int idEndereco = 0;
  int idMotoqueiro = 0;
  int situacao = 0;
  int tipoRetirada = 0;
  int integrado = 0;
  QString dataPedido;
  QString obs;
  double desconto = 0;
  double frete = 0;
  double taxa = 0;
  double total = 0;
  double troco = 0;
  double valorPagamento = 0;
  double valorPedido = 0;
  // Empty until the customer was read.
  std::optional<TECommercePedidosCliente> cliente;
  TECommercePedido items;

  bool operator==(const TItems&) const = default;
};

}  // namespace UECommerce_Pedidos

// The new orders (the answer of _pedidosNovos.php, wrapped as {"Items": ...}).
class TECommercePedidos {
 public:
  QVector<UECommerce_Pedidos::TItems> Items;

  static TECommercePedidos FromJsonString(const QString& texto);
  QString ToJsonString() const;
  bool operator==(const TECommercePedidos&) const = default;
};
