#pragma once
// The online menu's partner API client: imports the orders closed on the
// online menu as sales (through the imported-order writer,
// common/IntegracaoPedido.h) and sends the order status commands.
//
// Both programs link it; each gives its connection and its search-window
// policy. Requests go through the program's HTTP client with the header
// X-API-KEY (EMPRESAS.comandaweb_token of company 1, a secret). On the GUI
// thread; the memo, when given, gets one line per step at its top.
//
// One order is written whole or not at all, and once: its HTTP reads (the
// order, the city of its postal code) and its order file come first, then
// one transaction on the connection writes customer (a failure there leaves
// the sale without customer), products, header, lines, payments, discounts
// and, with automatic acceptance, the print flag and the acceptance owed; the
// acceptance is sent after the commit and recorded, and every pass first
// sends the acceptances still owed (common/IntegracaoPedido.h). The sale carries
// the key COMANDAWEB:<id> (common/ChaveIntegracao.h): an order another
// connection or program wrote first is rolled back and counted as already
// imported, and is not accepted again. A failed order is logged (memo, and
// the log area COMANDAWEB in the companion, the daily log in Kestrova) and
// left for the next pass; when the search time moves is the
// program's policy (below).
#include <QDateTime>
#include <QString>
#include <vector>

#include "common/TSQL.h"
#include "platform/http/HttpClient.h"

class QPlainTextEdit;
namespace db {
class Connection;
}

// The settings of the channel, read when created: IntegracaoAtiva and Token
// from EMPRESAS of company 1 (comandaweb_ativo, COMANDAWEB_TOKEN through
// LerSegredoEmpresa), URL the partner API root of this installation,
// config.ini [VABRO_MENU] URL_API (its path ends in api/partner/v1/); no
// address is built in: empty, nothing is sent.
class TConfigComandaWeb {
 public:
  explicit TConfigComandaWeb(db::Connection& conexao);

  QString URL;
  bool IntegracaoAtiva = false;
  QString Token;

  static constexpr const char* SECAO = "VABRO_MENU";
  static constexpr const char* CHAVE_URL = "URL_API";
};

// When the search window starts and when it moves: the window starts
// recuoSegundos before the last search, never before 00:00 of the day
// diasLimite days back (no bound when negative) nor later than recuoSegundos
// before now; without a readable last search it starts inicioSemPesquisa
// seconds after today 00:00 (negative: before it). The last search is
// written when a pass listed orders, either before they are imported or only
// when all of them were imported or skipped.
//
// The program also decides how much of the order the import takes (see
// Programa): Kestrova's reads the order as it always did; the companion's adds
// the iFood channel's extra fee, the order line's id when the item has none,
// the name search of a free add-on without id, asks for customer and address
// together, keeps its order files under the working folder, and takes an
// order without its item, payment or discount lists (or a list answer that is
// not a list) as an error that ends the pass with a message.
struct PoliticaPesquisaComandaWeb {
  enum class Gravacao { AntesDosPedidos, AposPassagemSemFalha };
  enum class Programa { Kestrova, Sinkora };
  int recuoSegundos = 600;
  int diasLimite = 1;
  Gravacao gravacao = Gravacao::AposPassagemSemFalha;
  int inicioSemPesquisa = -600;
  Programa programa = Programa::Kestrova;
  // Kestrova's: ten minutes back, not before yesterday 00:00, after a pass without failures.
  static PoliticaPesquisaComandaWeb Kestrova() { return {}; }
  // The companion's: ten hours back (a last search of an earlier day too, but
  // not before yesterday 00:00), today 02:00 without one, written as soon as a
  // list holds ids.
  static PoliticaPesquisaComandaWeb Sinkora() {
    return {36000, 1, Gravacao::AntesDosPedidos, 7200, Programa::Sinkora};
  }
};

class TPedidosComandaWeb {
 public:
  long long FIdPedido = -1;
};

class TIntegracaoComandaWeb {
 public:
  explicit TIntegracaoComandaWeb(db::Connection& conexao,
                                 PoliticaPesquisaComandaWeb politica = PoliticaPesquisaComandaWeb::Kestrova());

  QPlainTextEdit* memo = nullptr;  // not owned; null: no log lines

  // One import pass.
  void BuscarPedidos();

  // What the last pass did.
  struct Passagem {
    int listados = 0;    // ids in the answer
    int importados = 0;  // written as sales
    int ignorados = 0;   // already sales (before or during the pass)
    int falhas = 0;      // left for the next pass
  };
  const Passagem& UltimaPassagem() const { return passagem_; }

  // Sends every acceptance an imported order of the online menu still owes
  // (each pass does it first); answers how many were sent.
  int EnviarAceitesPendentes();

  // Status commands: POST without body to <root>/orders/<id>/<action>; true on 200 or 204.
  bool AceitarPedido(long long pIdPedido);
  bool PedidoPronto(long long pIdPedido);
  bool CancelarPedido(long long pIdPedido);
  bool FinalizarPedido(long long pIdPedido);
  // How the last status command ended: the HTTP status (-1: no answer, 0:
  // nothing sent) and, without an answer, why.
  int UltimoStatusComando() const { return ultimoStatus_; }
  const QString& UltimoErroComando() const { return ultimoErro_; }

  // The import of one order kept in a file (its JSON), with no request: the
  // older header (every order 'D', channel 2, state 8, additions from
  // delivery_fee alone) and every item, canceled ones too. Answers the sale id
  // (0 when the order was already a sale or the file is unreadable).
  long long PedidoTeste(const QString& arquivo);
  // The same with the file named in config.ini [VABRO_MENU] PEDIDO_TESTE
  // (relative to the working folder).
  long long PedidoTeste();
  static constexpr const char* CHAVE_PEDIDO_TESTE = "PEDIDO_TESTE";

  // The order is already a sale: its key, or, for sales written before keys
  // existed, PEDIDO_IFOOD.
  bool PedidoIntegrado(long long pIdPedido);
  // configuracao.ini [GERAL] INTEGRACAO_ACEITA_AUTOMATICO (default false).
  static bool ConfigAceitaAutomaticamenteIntegracao();
  void AtualizarTroco(long long IdVenda, double pVlrTroco);
  void AtualizarDesconto(long long IdVenda, double pVlrDesconto);

  // The start of the search window (see the policy).
  QDateTime LerDataPesquisa() const;
  // config.ini [VABRO_MENU] DATA_PESQUISA := the moment, "dd/MM/yyyy HH:mm:ss".
  void GravarDataPesquisa(const QDateTime& momento);
  // The window start as the API takes it: local clock time, milliseconds, "Z".
  static QString DataPesquisaIso(const QDateTime& inicio);

  // The value of the first member named key (trimmed, case ignored), nested
  // objects searched where they appear, arrays not; strings without quotes,
  // numbers as written, "null", "true", "false"; empty when not found or not JSON.
  static QString getCamposJsonString(const QString& json, const QString& key);
  // The payment method of a payment_method text: the FORMAPGTO linked to its
  // code (LINK_COMANDAWEB); 1 when none is.
  int DefineFormaPagamento(const QString& pFormaPagamento);
  // The platform's code of a payment_method text (0 for an unknown one).
  static int CodigoFormaPagamento(const QString& pFormaPagamento);

  // Pedidos/VabroMenu/<dd-mm-yyyy>/<nome>.txt below the program folder; a
  // failure is logged as the failed orders are and the import goes on. The companion's
  // goes through TFuncoesIFood::GravarArquivo (working folder, a line break
  // after the text, a failure in its general log).
  void GravarPedido(const QString& nome, const QByteArray& texto);

  const TConfigComandaWeb& Config() const { return FConfig; }

 private:
  http::Response enviar(const QByteArray& metodo, const QString& caminho);
  bool comando(long long id, const char* acao, const char* sucesso, const char* falha);
  enum class Resultado { Importado, JaIntegrado, Falhou };
  Resultado importar(long long id);
  // Writes the order object as a sale (all of it, or nothing and raises).
  Resultado gravar(const QString& id, const QByteArray& json, bool teste, long long& idVenda);
  void buscarPedidos();
  bool sinkora() const { return politica_.programa == PoliticaPesquisaComandaWeb::Programa::Sinkora; }
  void ExibirLog(const QString& texto);
  // The acceptance the sale owes, sent and recorded (EnviarAceitePendente).
  bool EnviarAceite(long long idVenda, long long idPedido);

  db::Connection& conexao_;
  PoliticaPesquisaComandaWeb politica_;
  TConfigComandaWeb FConfig;
  TSQL FSQL;
  Passagem passagem_;
  int ultimoStatus_ = 0;
  QString ultimoErro_;
};
