#pragma once
// What the two iFood clients (the merchant API, TMerchantIfood, and the older
// POS API, TPosAPIIFood) share: the interface the delivery screens use, the
// choice of client by the company's iFood version, the request preparation,
// the token renewal under one lock, the order files and the database
// operations on iFood sales.
//
// A client is made for one user action on the GUI thread (or one job of the
// companion) and freed after it. Operations never raise for HTTP trouble:
// UltimoStatus() is the HTTP status of the last call (-1 without an answer);
// 200 and 202 mean done (ComandoIFoodAceito).
//
// Token: every API call first renews the token when the clock is past its
// validity. The renewal takes a session lock of the database named for the
// token (no transaction is held over the request), reads the token again under
// it and asks for a new one only when it is still expired, so terminals and
// the companion renewing at once make one request and keep the token that
// request gave. The new token is written at once, so the client's connection
// must not be inside a transaction of its caller while it runs.
//
// Order files: Pedidos/<dd-mm-yyyy>/<short number>.txt below the program
// folder, moved into Integrados or Canceledos of that folder. A name holding
// a path separator or ".." is never moved. Order ids reach the URL paths as
// encoded path segments.
//
// Log view: the memo callback receives "dd/mm/yyyy hh:mm:ss : <text>" lines;
// none of them holds a secret.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "common/IFoodConfig.h"
#include "common/IFoodRegistros.h"
#include "common/IntegracaoPedido.h"
#include "common/TAPI.h"
#include "common/TSQL.h"
#include "platform/money/Currency.h"

class TIntegracaoPedido;

// The order being imported, of whichever API.
class TClienteIFood;
struct TPedidoImportacaoIFood {
  const TMerchantPedido* merchant = nullptr;
  const TPosAPIPedido* pos = nullptr;
  // The client importing it (its working values and the writer it keeps).
  TClienteIFood* cliente = nullptr;
};

// The import steps of Integrar. This one writes nothing (Kestrova imports no
// iFood order); the companion installs the writer of imported orders.
class TGravadorPedidoIFood {
 public:
  virtual ~TGravadorPedidoIFood() = default;
  // Before the order's transaction: what needs the network (the city of the
  // customer's postal code).
  virtual void Preparar(const TPedidoImportacaoIFood&) {}
  virtual bool ConsistirProdutos(const TPedidoImportacaoIFood&) { return true; }
  virtual int BuscarCliente(const TPedidoImportacaoIFood&) { return 0; }
  // The sale id; below 0 when the header could not be written (the order is
  // then rolled back whole).
  virtual int GerarPedido(const TPedidoImportacaoIFood&, int /*idCliente*/) { return 0; }
  virtual void GerarPedidoItens(const TPedidoImportacaoIFood&, int /*idVenda*/) {}
  virtual void GerarPedidoPagamento(const TPedidoImportacaoIFood&, int /*idVenda*/) {}
};
TGravadorPedidoIFood& GravadorPedidoIFood();
// Installs the writer (null: the one that writes nothing).
void DefinirGravadorPedidoIFood(std::shared_ptr<TGravadorPedidoIFood> gravador);

class TClienteIFood {
 public:
  virtual ~TClienteIFood();
  TClienteIFood(const TClienteIFood&) = delete;
  TClienteIFood& operator=(const TClienteIFood&) = delete;

  // ----- the order's calls, each client to its own API's address (EnderecoPedido)
  // The new events' acknowledgment.
  void ACK(const QString& reference);
  QString BuscarPedido(const QString& reference);
  void ConfimarPedido(const QString& reference);
  // The HTTP status of the ready-for-pickup call.
  int PedidoProntoParaRetirar(const QString& reference);
  // What the delivery screens call: the same.
  int ProntoParaRetirar(const QString& reference) { return PedidoProntoParaRetirar(reference); }
  QString ConfirmarDispacho(const QString& reference);
  // The customer's cancellation request accepted, and refused.
  void ConfirmarCancelamento(const QString& reference);
  void ConfirmarCancelamentoNegado(const QString& reference);

  // ----- what the delivery screens call
  // The cancellation request for the order set in Pedido.
  virtual void Rejeitar(const QString& codigo, const QString& descricao) = 0;
  // The same for an order known by its id alone (its short number the same).
  void RejeitarPedido(const QString& idPedido, const QString& codigo, const QString& descricao);
  int UltimoStatus() const { return FAPI.resposeCode; }
  // The text of the last answer (empty for a POST that was not answered 200).
  const QString& UltimaResposta() const { return FUltimaResposta; }

  // ----- shared by both clients
  // Customer asked to cancel: an order file not yet imported is filed as
  // cancelled; an imported order's cancellation is accepted and, on 202, the
  // sale removed. Always true.
  bool VerificarSolicitacaoCancelamento(const QString& reference, const QString& ShortReference);
  // Files the order and raises the new-order flag; the import steps go through
  // the order writer. False without an order.
  virtual bool Integrar() = 0;

  // ----- the import's steps, each over its API's order (the companion's
  // order writer runs them)
  virtual bool ConsistirProdutos() = 0;
  // Fills the customer part (before the order's transaction, with the city's
  // lookup); BuscarCliente writes it.
  virtual void PrepararCliente() = 0;
  virtual long long GerarPedido(long long idCliente) = 0;
  virtual void GerarPedidoItens(long long idVenda) = 0;
  virtual void GerarPedidoPagamento(long long idVenda) = 0;
  // The order's discounts by sponsor: the store's total (the answer) in
  // TotalDesconto, iFood's in TotalDescontoIFood and DescontoIFOOD "1" when
  // iFood pays a part of any ("0" otherwise).
  virtual dfe::Currency DescontoPedido() = 0;
  // iFood's couriers deliver the order.
  virtual bool IfoodEntrega() const = 0;

  // Working values of the import (overwritten by the next order).
  dfe::Currency TotalDesconto, TotalDescontoIFood;
  QString DescontoIFOOD;

  // Sends every confirmation an imported iFood order still owes (a cycle
  // that died after writing it, an unanswered call); answers how many were sent.
  int EnviarAceitesPendentes();

  bool VerificarPedidoIntegrado(const QString& reference);
  // iFood confirmed the imported order: its sale's CONFIRMOU_IFOOD becomes
  // true. False (nothing written) when the order is no sale.
  bool ConfirmarNaBase(const QString& reference);
  bool CancelarPedidoNoBanco(const QString& reference);
  void ConfirmarPedidoIntegrado(int pIdVenda);
  // The sale of the order with its items and online payments, in one transaction.
  void ExcluirVendaDB(const QString& reference);
  // Today's dispatched iFood orders not told yet: the dispatch is sent and, on
  // 202, the answer's status line kept in retorno_despachar.
  void BuscarDespacho();

  // ----- what both imports share
  // The writer of imported orders, kept for the client's life (log area IFOOD).
  TIntegracaoPedido& PedidoInsert();
  // Writes the customer part the client's PrepararCliente filled: the customer id.
  int BuscarCliente();
  // Why the last header was refused ("venda NÃO gerada: ..."); empty otherwise.
  QString Justificativa;
  // configuracao.ini [GERAL] INTEGRACAO_ACEITA_AUTOMATICO, read each time.
  static bool ConfigAceitaAutomaticamenteIntegracao();
  // The date (time 00:00) and the time of day (to the second) of a moment.
  static QDateTime GetTimeInDate(const QDateTime& momento);
  static QDateTime GetTimeInDateTime(const QDateTime& momento);

  TAPI& API() { return FAPI; }
  TIFoodConfig& Configuracao() { return FConfiguracao; }
  void setMemo(TLogView memo) { Fmemo = std::move(memo); }
  const TLogView& memo() const { return Fmemo; }
  QString Retorno;

  // Writes Ifood.txt in the program folder (the delivery panel's new-order flag).
  static void CriarArqPedidos();
  // The day folder of the order files (Pedidos/<dd-mm-yyyy> below the program folder).
  static QString PastaPedidosDia();

 protected:
  explicit TClienteIFood(db::Connection& conexao);

  virtual void GerarToken() = 0;
  virtual void DefinirPedidoPorId(const QString& idPedido) = 0;
  // The order calls the clients make alike, and the address of each in the client's API.
  enum class ChamadaPedido { Eventos, Buscar, Confirmar, Despachar, ProntoParaRetirar, AceitarCancelamento,
                             NegarCancelamento };
  virtual QString EnderecoPedido(ChamadaPedido chamada, const QString& reference) const = 0;
  // The name a cancelled order's file takes.
  virtual QString NomeArquivoCancelado(const QString& ShortReference) const = 0;

  // One API call: token, request preparation, bearer token (and the extra
  // headers given), send.
  QString Executar(const QByteArray& metodo, const QString& endereco, const QStringList& corpo = {},
                   const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {});
  void Cabecalho();
  void ExibirLog(const QString& texto);
  // Runs the renewal when the token is expired, under the token lock, after
  // reading the token again. Database errors raise.
  void RenovarTokenVencido(const std::function<void()>& renovar);
  // Sends the form to the token address; on 200 hands the answer to gravar,
  // otherwise writes the refusal to the log view. No answer raises.
  void PedirToken(const QString& endereco, const QList<QPair<QString, QString>>& campos,
                  const std::function<void(const QString&)>& gravar);
  // The new validity of a token that lives this many seconds.
  static QDateTime ValidadeToken(qint64 segundos);
  // The text with the secrets of the settings masked.
  QString Ocultar(const QString& texto) const;
  // The common end of Integrar: the order file into Integrados, the flag.
  void ArquivarIntegrado(const QString& nomeArquivo);
  // The end of an import that wrote a sale: the confirmation it owes (with
  // automatic acceptance) is sent at iFood and recorded; then
  // ArquivarIntegrado.
  void AceitarEArquivar(const QString& reference, const QString& nomeArquivo);
  // The import steps through the order writer, in one transaction that also
  // holds the sale's finished mark and, with automatic acceptance, its print
  // flag and the confirmation owed (MarcarPedidoImportado,
  // common/IntegracaoPedido.h); false when its product check refuses, the
  // header is refused (GerarPedido below 0: nothing of the order stays) or the
  // order is already a sale (FJaIntegrado). FIdVendaGravada is the sale
  // written. aposGravar (a channel call) runs after the commit.
  bool ExecutarGravador(const TPedidoImportacaoIFood& pedido, const std::function<void()>& aposGravar = {});
  // ConfimarPedido, its status as an acceptance's answer.
  RespostaAceite EnviarConfirmacao(const QString& reference);
  // Moves <name>.txt of the day folder into its sub-folder under a name; false
  // when there was nothing to move or a name is unsafe.
  static bool MoverArquivoPedido(const QString& nome, const QString& subpasta, const QString& novoNome);
  static bool ExisteArquivoPedido(const QString& nome);
  // (pedido_ifood, ven_027 when selected) of each order the statement selects, once each.
  QList<QPair<QString, QString>> PedidosDaConsulta(const QString& sql);
  // On 202, the last answer's status line into retorno_despachar of the order.
  void GravarRetornoDespacho(const QString& reference);
  // Runs the statement (key and order id bound) on the imported order's sale.
  bool MarcarPedidoIntegrado(const QString& reference, const QString& sql);

  // The matching of one item or option with its product (logged) (found or created by
  // the writer's item part, without search by name); the product is kept for
  // the row under the key. True when the product was created.
  bool CasarProduto(const void* chave, const QString& nome, const QString& id, const QString& codigo,
                    dfe::Currency preco);
  // The product the matching kept for the key (0: none).
  int ProdutoCasado(const void* chave) const;
  // Writes the header filled by preencher: the sale id, or -1 when it was
  // refused (Justificativa and the log view tell why). An order already a sale
  // and a lost connection are passed on.
  long long GravarCabecalho(const std::function<void(TIntegracaoPedido&)>& preencher);
  // The payment method of an iFood code: its mapping in PGTOS_IFOOD, else the
  // method named 'NAO IDENTIFICADA' (0 without one).
  static int FormaDoCodigo(db::Connection& c, const QString& code);
  // "R$ 1.234,50": the money of the log lines.
  static QString MoedaBrasil(dfe::Currency v);
  // The share of one flavour of a pizza named "1/2 ...", "1/3 ..." (0.333, as
  // the store has always charged it) or "1/4 ...": the number of parts and
  // the share; 0 parts for any other name.
  struct FracaoSabor {
    int partes = 0;
    dfe::Currency fracao;
  };
  static FracaoSabor FracaoDoNome(const QString& nome);
  // What each payment gives up of an amount the sale does not charge (the
  // delivery fee of an order iFood delivers), so that the payments add up to
  // the sale: all of it from the first payment (by its value) that covers it,
  // or, when none does, from each in order as far as it goes. A negative
  // amount is added to the first payment.
  static std::vector<dfe::Currency> DescontoUmaVez(const std::vector<dfe::Currency>& valores, dfe::Currency desconto);

  // ----- the parts of an order both imports write alike (common/ImportacaoIFood.cpp);
  // each client reads its own API's records into them.

  // The customer part started afresh for company 1 and, with a customer, its
  // name, phone, CPF and iFood id (0 when that is no number).
  void PreencherCliente(const IFoodComum::CamposCliente* cliente, const QString& telefone, const QString& cpf);
  // The delivery address into the customer part (district and city found by
  // their names: -1), then the city looked up.
  void PreencherEndereco(const IFoodComum::CamposEnderecoEntrega& e);

  // What the sale's headers of both APIs take from the order.
  struct CabecalhoIFood {
    QString id{};  // iFood's order id (pedido_ifood, the integration key)
    QString numero{};  // the short number people read
    QString cpf{};
    QString descontoIFood{};  // "1" when iFood pays a part of a discount
    dfe::Currency totalDescontoIFood{};
    dfe::Currency taxasAdicionais{};
    QDateTime agendadoUtc{};  // a scheduled order's time; none otherwise
    bool confirmado = false;  // the order is confirmed at iFood already
  };
  // The values every imported iFood sale's header holds: company 1, user 3,
  // a delivery sale ("D", status 8, channel 1, iFood status 0, VEN_023 "N")
  // made now for the customer, the order's keys, iFood's part of the
  // discounts, the additional fees, the confirmation (already made or owed by
  // the automatic acceptance) and a scheduled order's local date and time.
  void PreencherCabecalho(TIntegracaoPedido& v, long long idCliente, const CabecalhoIFood& c) const;

  // The product matching of an ordered line (item, option or sub-item), kept
  // under the line; its mark tells a product created for it. id: the
  // channel's id of the product.
  void CasarLinha(IFoodComum::CamposLinha& linha, const QString& id);
  // The matching pass over an order's items (each by its idDoItem) and their
  // options or sub-items (each by its id).
  template <class Item, class Parte>
  void CasarItens(const std::vector<std::unique_ptr<Item>>& itens, std::vector<std::unique_ptr<Parte>> Item::*partes,
                  std::type_identity_t<QString Item::*> idDoItem) {
    for (const auto& item : itens) {
      if (!item) continue;
      CasarLinha(*item, (*item).*idDoItem);
      for (const auto& parte : (*item).*partes)
        if (parte) CasarLinha(*parte, parte->id);
    }
  }
  // An item's note for the kitchen: its observations, then the names of its
  // free choices (parts without a price and without a code of the store),
  // separated by commas.
  template <class Parte>
  static QString ObservacaoDoItem(const QString& observacoes, const std::vector<std::unique_ptr<Parte>>& partes) {
    QStringList obs;
    if (!observacoes.isEmpty()) obs << observacoes;
    for (const auto& p : partes)
      if (p && p->price <= dfe::Currency() && p->externalCode.isEmpty()) obs << p->name;
    return obs.join(QLatin1Char(','));
  }
  // One row of the sale's items as the client works it out from its API's line.
  struct LinhaIFood {
    const IFoodComum::CamposLinha* linha = nullptr;  // name, code, matched product, mark
    QString id{};  // the channel's id of the product (ExternalId, item_id)
    double quantidade = 0;
    double valorUnitario = 0;
    std::optional<double> valorLinha{};  // a flavour's share of its pizza; none: unit price x quantity
    double desconto = 0;
    QString obs{};
  };
  // The row of an ordered product with this many options or sub-items, and
  // the row of one of them under it (a child of the item's package when the
  // item has one). sequencia counts the sale's rows; each write is logged
  // ("venda item gravado : <name>").
  void GravarItem(long long idVenda, int& sequencia, const LinhaIFood& l, int partes);
  void GravarParteDoItem(long long idVenda, int& sequencia, const LinhaIFood& l);
  // What every row shares (tipo: 0 a product, 1 an option or sub-item), its write and log line.
  void GravarLinha(long long idVenda, int& sequencia, const LinhaIFood& l, int tipo);

  // One payment as the client reads it from its API.
  struct PagamentoIFood {
    QString formaIFood{};  // its code in PGTOS_IFOOD (else 'NAO IDENTIFICADA')
    QString code{};  // the row's CODE_IFOOD
    dfe::Currency valor{};  // what it pays of the order
    dfe::Currency recebido{};  // what the row keeps: for cash, what the customer hands over
    dfe::Currency noLog{};  // the amount its log line shows
  };
  // The sale's payment rows, in order: each gives up its share of what the
  // sale does not charge (naoCobrado, DescontoUmaVez over their values); the
  // first carries the order's additional fees. Each write is logged
  // ("Gravando pagamento: <code> - <amount>").
  void GravarPagamentos(long long idVenda, const std::vector<PagamentoIFood>& pagamentos, dfe::Currency naoCobrado,
                        dfe::Currency taxasAdicionais);

  TIFoodConfig FConfiguracao;
  TAPI FAPI;
  TSQL FSQL;
  TFuncoesIFood& FFuncao;
  TLogView Fmemo;
  QString FUltimaResposta;
  int FIdVendaGravada = 0;
  bool FJaIntegrado = false;
  std::unique_ptr<TIntegracaoPedido> FPedidoInsert;
  // The product the matching pass found or created for each item and option.
  std::map<const void*, int> FProdutos;
};

// The companion's writer of one client's orders: runs the steps of the client
// C that imports the order (PrepararCliente, ConsistirProdutos, BuscarCliente,
// GerarPedido, GerarPedidoItens, GerarPedidoPagamento); an order of another
// client is the writer-that-writes-nothing's.
template <class C>
class TGravadorPedidoDoCliente : public TGravadorPedidoIFood {
 public:
  void Preparar(const TPedidoImportacaoIFood& p) override {
    if (C* c = cliente(p)) c->PrepararCliente();
  }
  bool ConsistirProdutos(const TPedidoImportacaoIFood& p) override {
    C* c = cliente(p);
    return c ? c->ConsistirProdutos() : TGravadorPedidoIFood::ConsistirProdutos(p);
  }
  int BuscarCliente(const TPedidoImportacaoIFood& p) override {
    C* c = cliente(p);
    return c ? c->BuscarCliente() : 0;
  }
  int GerarPedido(const TPedidoImportacaoIFood& p, int idCliente) override {
    C* c = cliente(p);
    return c ? static_cast<int>(c->GerarPedido(idCliente)) : 0;
  }
  void GerarPedidoItens(const TPedidoImportacaoIFood& p, int idVenda) override {
    if (C* c = cliente(p)) c->GerarPedidoItens(idVenda);
  }
  void GerarPedidoPagamento(const TPedidoImportacaoIFood& p, int idVenda) override {
    if (C* c = cliente(p)) c->GerarPedidoPagamento(idVenda);
  }

 private:
  static C* cliente(const TPedidoImportacaoIFood& p) { return dynamic_cast<C*>(p.cliente); }
};

// 200 and 202: the command was taken.
inline bool ComandoIFoodAceito(int status) { return status == 200 || status == 202; }

// IFOOD_VERSAO of the first company row; "pos-api" when there is none.
QString VersaoIFood(db::Connection& conexao);
// The client of the company's version: TPosAPIIFood for "pos-api",
// TMerchantIfood otherwise (main connection when none is given).
std::unique_ptr<TClienteIFood> CriarClienteIFood(db::Connection& conexao);
std::unique_ptr<TClienteIFood> CriarClienteIFood();
// Replaces the making of clients (tests of the screens); empty restores it.
void DefinirFabricaClienteIFood(std::function<std::unique_ptr<TClienteIFood>(db::Connection&)> fabrica);
