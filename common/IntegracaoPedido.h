#pragma once
// The writer of imported orders: turns an order of an online channel into a
// sale of the shared database (VENDA, its VENDAITEM lines through Item, its
// advance payments through Pagamento, the customer through Cliente). The
// channel client fills the properties and calls the writes in order.
//
// Everything runs on the connection the writer is given, inside the
// transaction the client holds for the order, and raises on a database error:
// the client rolls the order back whole. GravarPedido takes the sale id under
// the sale-id lock (InserirVendaComProximoId) and the running number VEN_029
// from seq_venda_id; the order's chave_integracao makes a second import of the
// same order fail with a unique violation (JaIntegrado tells it apart).
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "common/ChaveIntegracao.h"
#include "common/PedidoCliente.h"
#include "common/PedidoItem.h"
#include "common/PedidoPagamento.h"

namespace db {
class Connection;
class Error;
}

// The already-imported test every connector makes before it asks for or
// writes an order: a sale holds the order's key; a sale written before keys
// existed (key empty) is matched by PEDIDO_IFOOD alone.
bool PedidoJaIntegrado(db::Connection& conexao, OrigemPedido origem, const QString& idPedido);
// (Its condition is CondicaoPedidoIntegrado, common/ChaveIntegracao.h.)

// How one order's write ended.
enum class ResultadoGravacaoPedido { Gravado, JaIntegrado };
// Writes one order whole or not at all on the connection: `escrever` runs in
// one transaction, which then commits. When the order's key is met (another
// pass or program wrote it first, even while this one was writing) everything
// is rolled back and the answer is JaIntegrado; any other error rolls back and
// raises. With criarArquivoPedidos the flag file Ifood.txt is written once the
// commit went through. Channel calls (acceptance, store reports) belong after
// a Gravado answer too: no transaction waits on the network.
ResultadoGravacaoPedido GravarPedidoUmaVez(db::Connection& conexao, const std::function<void()>& escrever,
                                           bool criarArquivoPedidos = false);

// ----- the flags of an imported order and the channel's acceptance
//
// An order is written with every flag it needs, in its own transaction: the
// connector runs MarcarPedidoImportado last inside it. With automatic
// acceptance (configuracao.ini [GERAL] INTEGRACAO_ACEITA_AUTOMATICO) that is
// the print flag IMPRIMIR_AUTOMATICO, CONFIRMOU_IFOOD and the acceptance owed
// to the channel (ACEITE_INTEGRACAO 'P', common/ChaveIntegracao.h), so the
// order the kitchen prints and the acceptance the customer hears of commit
// together, or not at all.
//
// After the commit the connector sends the acceptance through
// EnviarAceitePendente, which records how the channel answered: 'A' taken,
// 'R' refused (neither is sent again); without an answer the acceptance stays
// owed. Each pass of a connector first sends what its channel is still owed
// (EnviarAceitesPendentes): a pass that died after its commit, a channel that
// did not answer. The send holds the sale's acceptance lock (a session
// advisory lock) from the read of the owed mark to its record, so two passes
// or the two programs never send one acceptance twice; a sale cancelled
// meanwhile (state 2, or cancelled by iFood) is not accepted.
//
// No record can commit together with the channel's answer: a pass whose
// connection dies after the channel took the acceptance and before its record
// committed leaves it owed, and the next pass sends it once more.
struct MarcasPedidoImportado {
  bool aceitaAutomatico = false;  // print flag, CONFIRMOU_IFOOD, acceptance owed
  bool finalizou = false;         // PEDIDO_INTEGRACAO_FINALIZOU (iFood, web store)
};
void MarcarPedidoImportado(db::Connection& conexao, long long idVenda, const MarcasPedidoImportado& marcas);

// How a channel answered an acceptance.
enum class RespostaAceite { Aceito, Recusado, SemResposta };
// An HTTP status as such an answer: 2xx taken; none (0 or below), 408, 429 and
// 5xx no answer; any other refused.
RespostaAceite RespostaAceiteHttp(int status);

// The channel order ids (the part of the key after "<origin>:") and sale ids
// whose acceptance the origin still owes, oldest sale first.
struct AceitePendente {
  long long idVenda = 0;
  QString idPedido;
};
QVector<AceitePendente> AceitesPendentes(db::Connection& conexao, OrigemPedido origem);
// Sends the sale's acceptance when it is still owed and no other pass is
// sending it: `enviar` talks to the channel (no transaction is open) and its
// answer is recorded. True when it was sent. Database errors raise (the lock
// goes with the connection).
bool EnviarAceitePendente(db::Connection& conexao, long long idVenda, const std::function<RespostaAceite()>& enviar);
// Every acceptance the origin owes, oldest first (EnviarAceitePendente with
// the order id); answers how many were sent.
int EnviarAceitesPendentes(db::Connection& conexao, OrigemPedido origem,
                           const std::function<RespostaAceite(const QString& idPedido)>& enviar);

// (Re)writes the flag file Ifood.txt in the program folder, with which the
// connectors tell Kestrova's delivery panel that new orders were written. Call
// it only after an order's commit.
void CriarArquivoPedidosNovos();

class TIntegracaoPedido {
 public:
  explicit TIntegracaoPedido(db::Connection& conexao);
  ~TIntegracaoPedido();

  long long id = 0;
  int id_empresa = 0;
  long long id_cliente = 0;
  long long id_usuario = 0;
  double entrega = 0;
  double total = 0;
  double desconto = 0;
  QString tipo;
  long long sequencia = 0;
  int status = 0;
  QDateTime data_hora, data_hora2;
  QString ven_023;
  QString cpf_cliente;
  long long id_caixa_abertura = 0;
  QString pedido_ifood;
  double desconto_total = 0;
  QString desconto_ifood;
  QString observacao_ifood;
  QDateTime data_agendamento;  // null: none
  QDateTime hora_agendamento;  // null: none
  bool b_taxa_entrega = false;
  int ifood_status = 0;
  int canal = 0;
  QString id_ifood_novo;
  bool RETIRADA_BALCAO = false;
  double total_desconto_ifood = 0;
  double TAXA_ADICIONAL_IFOOD = 0;
  double TrocoIfood = 0;
  double TROCO_NOVO = 0;
  bool confirmou_ifood = false;
  QString DeliveryDateTime;
  QString Merchant_id;
  QString Nome_loja;
  int ven_025 = -1;
  int ven_029 = 0;  // not written
  QString Dir;      // the connector's log area; not used by the writer
  // "<origin>:<order id>" (common/ChaveIntegracao.h); empty: none.
  QString chave_integracao;

  TPedidoCliente Cliente;
  TPedidoItem Item;
  TPedidoPagamento Pagamento;

  // The connector's log area, for the header and its three parts alike.
  void DefinirAreaLog(const QString& area) { Dir = Cliente.Dir = Item.Dir = Pagamento.Dir = area; }

  // Writes the VENDA row and counts one more purchase of the customer;
  // answers the sale id. Raises on a database error (the caller's
  // transaction then takes the whole order back).
  long long GravarPedido();
  // Clears the header for a next order: texts empty, numbers, dates and flags
  // 0; TROCO_NOVO, desconto_total, ven_025, ven_029 and Dir keep their values
  // (connectors set them once), and the parts are not touched.
  void Inicializar();

  // The highest VEN_001 plus one as it stands now. GravarPedido does not use
  // it: it takes the id under the sale-id lock, so a sale a terminal inserts
  // meanwhile never gets the same id.
  long long GetNewID();
  // The next running number of seq_venda_id (VEN_029).
  long long GetNewSequencia();
  // The newest open cash session (state 4) of the order's company; 0 when it
  // has none (the sale is written without a session: the closing posts its
  // money into the session that takes it).
  long long LocalizaCaixa();

  using Resultado = ResultadoGravacaoPedido;
  // GravarPedidoUmaVez on the writer's connection: `escrever` fills the parts
  // and writes customer, products, header, lines and payments.
  Resultado GravarPedidoCompleto(const std::function<void()>& escrever, bool criarArquivoPedidos = false);

  // The error is the unique violation of chave_integracao: the order is
  // already a sale.
  static bool JaIntegrado(const db::Error& erro);

 private:
  db::Connection& conexao_;
};
