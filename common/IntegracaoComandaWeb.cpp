/*
 * Fetches closed orders from the online menu over HTTP, writes each one as a sale with its
 * customer, items, payments and discounts, and then tells the partner that it was accepted. A pass
 * first resends the acceptances still owed, then lists the orders since the last search, skips
 * those already stored and hands the rest to importar, which downloads the order and calls gravar.
 * The database work of gravar runs inside GravarPedidoCompleto, and the acceptance is sent only
 * after it reports success. comando leaves its outcome in ultimoStatus_, which the acceptance
 * callbacks read right after the call. sinkora() selects the companion's stricter rules, under
 * which an error in an order's data ends the whole pass; otherwise that order is counted as failed
 * and the pass goes on.
 */
#include "common/IntegracaoComandaWeb.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextCursor>
#include <nlohmann/json.hpp>

#include "common/ChaveIntegracao.h"
#include "common/FuncoesIFood.h"
#include "common/IntegracaoPedido.h"
#include "common/TAPI.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "shell/LeituraJson.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

using Json = nlohmann::ordered_json;

namespace {

// With nuloComoTexto a JSON null arrives as the text "null", which is why nulo and semNulo are
// applied to the fields read through campo.
const ModoBuscaJson kModo{.nuloComoTexto = true, .primeiroAcerto = true};
// The log area of the channel's errors (and of its writer's).
const QString kAreaLog = QStringLiteral("COMANDAWEB\\");

// Channel answers come in UTF-8; an older server answered in Latin-1.
std::string utf8(const QByteArray& corpo) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder's call gives a lazy result that is converted by this assignment, so hasError can
  // only be asked afterwards. Latin-1 gives every byte a character, so the second reading cannot
  // fail.
  QString texto = decoder(corpo);
  if (decoder.hasError()) texto = QString::fromLatin1(corpo);
  return texto.toStdString();
}

// Parses without raising; a text that is not JSON gives a discarded value.
// What lies deeper than any order goes is left out while parsing: a tree that
// grows copies a member with everything below it, one level per call, so a
// member nested tens of thousands of levels deep could overflow the stack.
Json analisar(const QByteArray& corpo) {
  constexpr int kProfundidadeMaxima = 256;
  // Returning false from the callback drops the value being parsed, and the last argument turns
  // exceptions off. A discarded value is neither object nor array, so callers must test the kind
  // before using the result.
  return Json::parse(
      utf8(corpo), [](int profundidade, Json::parse_event_t, Json&) { return profundidade <= kProfundidadeMaxima; }, false);
}

QString campo(const Json& objeto, const char* chave) {
  return BuscarValorJson(objeto, QString::fromLatin1(chave), kModo);
}

// An amount: a decimal number with a point; empty or unreadable is 0. NaN,
// an infinity or a number past the amounts the system takes is an error of
// the order, which is then refused whole.
double valor(const Json& objeto, const char* chave) {
  const QString t = campo(objeto, chave);
  // The range is tested before the reading because a failed reading ends as 0: an amount that is
  // too large must refuse the order, not enter the sale as zero.
  if (txt::NumeroForaDaFaixa(t))
    throw std::runtime_error(QStringLiteral("valor inválido no campo \"%1\": %2")
                                 .arg(QLatin1String(chave), t.trimmed())
                                 .toStdString());
  double v = 0;
  return txt::LerNumeroExterno(t, v) ? v : 0.0;
}

// Compares the whole trimmed text in any case, so "NULL" and " null " match but a name that merely
// contains the word does not.
bool nulo(const QString& t) { return t.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0; }
QString semNulo(const QString& t) { return nulo(t) ? QString() : t; }

// A container taken by its exact name at the top of the object; anything
// missing or of another kind reads as empty.
const Json& membro(const Json& objeto, const char* nome, Json::value_t tipo) {
  // The empty values are static because a reference is returned: a local one would be gone when
  // the caller read it. A found member is a reference into the object given, which must therefore
  // outlive its use.
  static const Json vazioObjeto = Json::object();
  static const Json vazioLista = Json::array();
  const Json& vazio = tipo == Json::value_t::object ? vazioObjeto : vazioLista;
  if (!objeto.is_object()) return vazio;
  const auto it = objeto.find(nome);
  if (it == objeto.end() || it->type() != tipo) return vazio;
  return *it;
}
const Json& lista(const Json& o, const char* nome) { return membro(o, nome, Json::value_t::array); }
const Json& objeto(const Json& o, const char* nome) { return membro(o, nome, Json::value_t::object); }

// One line of the order as it will be written.
struct Linha {
  QString descricao, codigo, itemId, obs;
  double quantidade = 0, valorUnitario = 0;
  // Empty on every other line, where no total of its own is set; gravar copies it to valor_linha
  // as it is.
  std::optional<double> total;  // a pizza's flavour: its share of the price
  int tipoProduto = 0;
  bool adicional = false;
  bool buscarNome = false;
  // This and naoVinculado are filled by gravar once the product has been looked for, and are read
  // back when the row is written.
  int idProduto = 0;
  bool naoVinculado = false;
};

// How the lines are read: the companion takes the order line's id for an
// item without one and finds a free add-on without id by its name; its test
// import writes canceled items too.
struct RegrasLinhas {
  bool completas = false;
  bool comCancelados = false;
  // Makes a missing "items", "options", "payments" or "discounts" an exception instead of an empty
  // list.
  bool listasObrigatorias = false;
};

// A list the order must carry (the companion's): missing or of another kind
// is an error of the order.
const Json& listaObrigatoria(const Json& o, const char* nome, bool obrigatoria) {
  if (obrigatoria) {
    const auto it = o.is_object() ? o.find(nome) : o.end();
    if (!o.is_object() || it == o.end() || !it->is_array())
      throw std::runtime_error(std::string("o pedido não traz a lista \"") + nome + "\"");
  }
  return lista(o, nome);
}

// Gives one flat list in which each item is followed directly by its options. gravar numbers the
// rows in this order, so the order must be kept.
std::vector<Linha> linhasDoPedido(const Json& pedido, const RegrasLinhas& regras) {
  std::vector<Linha> linhas;
  for (const Json& item : listaObrigatoria(pedido, "items", regras.listasObrigatorias)) {
    if (!item.is_object()) continue;
    // Skipping the item here leaves its options out too, as they are read further down in the same
    // turn.
    if (!regras.comCancelados && campo(item, "status") == QLatin1String("canceled")) continue;
    Linha l;
    l.valorUnitario = valor(item, "unit_price");
    l.codigo = campo(item, "external_code");
    l.quantidade = valor(item, "quantity");
    l.descricao = campo(item, "name");
    l.obs = semNulo(campo(item, "observation"));
    l.itemId = campo(item, "item_id");
    // Only the text "null" brings in the order line's id; an empty item_id stays empty.
    if (regras.completas && nulo(l.itemId)) l.itemId = campo(item, "order_item_id");
    const double q = l.quantidade;
    // The item is added before its options are read, which puts it ahead of them in the list.
    linhas.push_back(l);
    // The flavours of a pizza: their lines add up to its price to the cent.
    std::vector<size_t> partes;
    std::vector<double> precosPartes;
    for (const Json& opcao : listaObrigatoria(item, "options", regras.listasObrigatorias)) {
      if (!opcao.is_object()) continue;
      Linha o;
      o.adicional = true;
      o.tipoProduto = 1;
      o.descricao = campo(opcao, "name");
      o.codigo = campo(opcao, "external_code");
      o.itemId = campo(opcao, "option_id");
      const double n = valor(opcao, "quantity");
      const double p = valor(opcao, "unit_price");
      // The three conditions must hold together: the companion's rules, a price of 0 and a null
      // option_id. An add-on with a price is never marked for the search by name.
      o.buscarNome = regras.completas && p == 0 && nulo(o.itemId);
      // The fraction is recognised by the first three characters of the name alone, so "1/2
      // Calabresa" is a half and "Pizza 1/2" is an ordinary add-on.
      const QString inicio = o.descricao.left(3);
      if (inicio == QLatin1String("1/2")) {
        // For 2 pizzas with a half at 20.00 the line becomes quantity 1 at 40.00: the quantity is
        // the share of whole pizzas and the price that of a whole one. The option's own quantity n
        // is not used for fractions.
        o.quantidade = q * 0.5;
        o.valorUnitario = p * 2;
      } else if (inicio == QLatin1String("1/3")) {
        // Three decimals cannot hold a third: a third at 10.00 on one pizza gives 0.333 x 30.00 =
        // 9.99, which is why the flavours carry a total of their own.
        o.quantidade = q * 0.333;
        o.valorUnitario = p * 3;
      } else if (inicio == QLatin1String("1/4")) {
        o.quantidade = q * 0.25;
        o.valorUnitario = p * 4;
      } else {
        // An ordinary add-on is multiplied by the item's quantity: 2 portions on each of 3 burgers
        // are written as 6.
        o.quantidade = n * q;
        o.valorUnitario = p;
      }
      if (inicio == QLatin1String("1/2") || inicio == QLatin1String("1/3") || inicio == QLatin1String("1/4")) {
        // The size before push_back is the index this line is about to get. Indexes are kept, not
        // pointers, because the vector may move its elements as it grows.
        partes.push_back(linhas.size());
        precosPartes.push_back(p * q);
      }
      linhas.push_back(o);
    }
    // The totals come from price times quantity, not from the rounded fraction: three thirds at
    // 10.00 go in as 10.00 each and add up to 30.00, where the quantities alone would give 29.97.
    // The two vectors grow together, so position i is the same flavour in both.
    const std::vector<double> totais = TotaisDasPartes(precosPartes);
    for (size_t i = 0; i < partes.size(); ++i) linhas[partes[i]].total = totais[i];
  }
  return linhas;
}

// "Street, Bl: 12, Lt: 3": block and lot only when given ("NULL" is none).
QString logradouroCompleto(const Json& endereco) {
  QString r = campo(endereco, "street");
  const QString bloco = campo(endereco, "address_block");
  const QString lote = campo(endereco, "address_lot");
  // Both tests are needed, since a missing field may come as empty text and a JSON null as "null".
  // Street "Rua A", block "12" and a null lot give "Rua A, Bl: 12".
  if (!bloco.isEmpty() && !nulo(bloco)) r += QStringLiteral(", Bl: ") + bloco;
  if (!lote.isEmpty() && !nulo(lote)) r += QStringLiteral(", Lt: ") + lote;
  return r;
}

// A plain message box captioned with the companion's title.
void avisarErroPassagem(const QString& detalhe) {
  ui::Mensagem(QStringLiteral("Erro no Pedido. Detalhe: ") + detalhe, QStringLiteral("ZandriSync"), ui::Ok, ui::Icon::None,
               ui::Ok);
}

}  // namespace

// ------------------------------------------------------------------ settings

TConfigComandaWeb::TConfigComandaWeb(db::Connection& conexao) {
  BuscarPermissao(conexao, IntegracaoAtiva,
                  QStringLiteral("SELECT coalesce(comandaweb_ativo, false) FROM EMPRESAS WHERE emp_001 = 1"));
  Token = LerSegredoEmpresa(conexao, QStringLiteral("COMANDAWEB_TOKEN"), 1);
  // The trailing slashes are cut because enviar appends paths that begin with one; an address
  // ending in "//" loses both. An empty address stays empty, which comando and buscarPedidos take
  // as not configured.
  URL = ini::IniFile(ArquivoConfig())
            .ReadString(QString::fromLatin1(SECAO), QString::fromLatin1(CHAVE_URL), QString())
            .trimmed();
  while (URL.endsWith(QLatin1Char('/'))) URL.chop(1);
}

// ------------------------------------------------------------------ client

TIntegracaoComandaWeb::TIntegracaoComandaWeb(db::Connection& conexao, PoliticaPesquisaComandaWeb politica)
    : conexao_(conexao), politica_(politica), FConfig(conexao) {}

// Inserts at the start of the document, so the newest line is on top. The cursor is a separate
// one, so the view's own cursor is not used for writing, and without a memo nothing is shown.
void TIntegracaoComandaWeb::ExibirLog(const QString& texto) {
  if (!memo) return;
  QTextCursor cursor(memo->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(app::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" : ") + texto +
                    QLatin1Char('\n'));
}

// Every request of the channel passes here, so key and TLS settings are the same for all. The path
// must start with a slash and bring its own query, as it is joined to the address unchanged.
http::Response TIntegracaoComandaWeb::enviar(const QByteArray& metodo, const QString& caminho) {
  http::Request r;
  r.method = metodo;
  r.url = FConfig.URL + caminho;
  r.headers = {{"X-API-KEY", FConfig.Token.toUtf8()}, {"Accept", "application/json"}};
  if (metodo == "POST") r.headers.append(http::Header("Content-Type", "application/json"));
  // The installation's authorities beside the system's (a partner behind its own CA).
  r.caFile = AutoridadesInstalacao();
  r.tls12Minimo = true;
  return http::send(r);
}

// Afterwards ultimoStatus_ is 0 when nothing was sent, -1 when no answer came, and the HTTP status
// otherwise. The result alone cannot tell a refusal from a failed connection, so callers that need
// the difference read the field.
bool TIntegracaoComandaWeb::comando(long long id, const char* acao, const char* sucesso, const char* falha) {
  // Cleared first, so that a call that ends before sending does not leave the previous order's
  // status to be read as its own.
  ultimoStatus_ = 0;
  ultimoErro_.clear();
  if (FConfig.URL.isEmpty()) {
    ultimoErro_ = QStringLiteral("endereço do Cardápio Online não configurado");
    return false;
  }
  const http::Response r = enviar("POST", QStringLiteral("/orders/%1/%2").arg(id).arg(QString::fromLatin1(acao)));
  ultimoStatus_ = r.answered() ? r.status() : -1;
  if (!r.answered()) {
    ultimoErro_ = r.error();
    ExibirLog(QString::fromUtf8(falha) + QString::number(id));
    return false;
  }
  // Success is 200 or 204 only. Any other status returns false with ultimoErro_ empty, and the
  // reason is then in ultimoStatus_.
  if (r.status() != 200 && r.status() != 204) return false;
  ExibirLog(QString::fromUtf8(sucesso).arg(id));
  return true;
}

// The success text has a %1 for the id; the other one is a prefix to which the id is appended, and
// it is logged only when no answer came. The three commands below follow the same pattern.
bool TIntegracaoComandaWeb::AceitarPedido(long long id) {
  return comando(id, "confirm", "Pedido %1 Aceito.", "Pedido Aceito: ");
}
bool TIntegracaoComandaWeb::PedidoPronto(long long id) {
  return comando(id, "ready", "Pedido %1 Despachado.", "Pedido Pronto: ");
}
bool TIntegracaoComandaWeb::CancelarPedido(long long id) {
  return comando(id, "cancel", "Pedido %1 Cancelado.", "Pedido Cancelado: ");
}
bool TIntegracaoComandaWeb::FinalizarPedido(long long id) {
  return comando(id, "finalize", "Pedido %1 Finalizado.", "Pedido Finalizado: ");
}

// Asks the local database, not the partner, with the origin and the decimal id, the same pair from
// which gravar builds chave_integracao. A change to one must be made to the other, or stored
// orders would no longer be recognised.
bool TIntegracaoComandaWeb::PedidoIntegrado(long long pIdPedido) {
  return PedidoJaIntegrado(conexao_, OrigemPedido::ComandaWeb, QString::number(pIdPedido));
}

bool TIntegracaoComandaWeb::ConfigAceitaAutomaticamenteIntegracao() {
  return LerGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), false);
}

void TIntegracaoComandaWeb::AtualizarTroco(long long IdVenda, double pVlrTroco) {
  // Zero or negative change leaves the sale as it is, as when the customer pays with the exact
  // amount.
  if (pVlrTroco <= 0) return;
  ExecutarSQLParametros(conexao_, QStringLiteral("UPDATE VENDA SET TROCO_IFOOD = :TRO, TROCO_NOVO = :TRO WHERE VEN_001 = :VEN"),
                        ArrayDeVariant(ArredondarMoeda4(pVlrTroco), IdVenda));
}

// Writes whatever it is given, zero included; gravar calls it only for a sum above 0.
void TIntegracaoComandaWeb::AtualizarDesconto(long long IdVenda, double pVlrDesconto) {
  ExecutarSQLParametros(conexao_, QStringLiteral("UPDATE VENDA SET DESCONTO_TOTAL = :DES WHERE VEN_001 = :VEN"),
                        ArrayDeVariant(ArredondarMoeda4(pVlrDesconto), IdVenda));
}

bool TIntegracaoComandaWeb::EnviarAceite(long long idVenda, long long idPedido) {
  // The callback ignores the result of AceitarPedido and translates ultimoStatus_ instead, so that
  // EnviarAceitePendente learns whether the partner refused or did not answer.
  return EnviarAceitePendente(conexao_, idVenda, [&] {
    AceitarPedido(idPedido);
    return RespostaAceiteHttp(ultimoStatus_);
  });
}

int TIntegracaoComandaWeb::EnviarAceitesPendentes() {
  // The leading :: picks the free function of the same name; without it the method would be looked
  // up instead.
  return ::EnviarAceitesPendentes(conexao_, OrigemPedido::ComandaWeb, [&](const QString& id) {
    bool ok = false;
    const long long pedido = id.toLongLong(&ok);
    if (!ok) return RespostaAceite::Recusado;  // no id the partner could take
    AceitarPedido(pedido);
    return RespostaAceiteHttp(ultimoStatus_);
  });
}

// ------------------------------------------------------------------ search window

QDateTime TIntegracaoComandaWeb::LerDataPesquisa() const {
  const QDateTime agora = app::agora();
  const QString texto = ini::IniFile(ArquivoConfig())
                            .ReadString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"), QString())
                            .trimmed();
  QDateTime ultima = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  // With no readable date the search starts today, inicioSemPesquisa seconds after midnight: 3600
  // would mean 01:00.
  if (!ultima.isValid()) return QDateTime(agora.date(), QTime(0, 0)).addSecs(politica_.inicioSemPesquisa);
  // Going back a little makes searches overlap, so an order that reached the list late is still
  // seen; the repeats are dropped by PedidoIntegrado. With 600 seconds, a last search at 10:00
  // starts at 09:50.
  QDateTime inicio = ultima.addSecs(-politica_.recuoSegundos);
  // A last search in the future (a clock set back) must not hide what came since.
  const QDateTime maisTarde = agora.addSecs(-politica_.recuoSegundos);
  // If the clock now says 09:00 and the stored search 10:00, then 600 seconds of recuo give 08:50
  // instead of 09:50.
  if (inicio > maisTarde) inicio = maisTarde;
  // A negative diasLimite turns this limit off. 0 allows nothing before today's midnight and 7
  // nothing before midnight seven days ago, however old the stored date is.
  if (politica_.diasLimite >= 0) {
    const QDateTime limite(agora.date().addDays(-politica_.diasLimite), QTime(0, 0));
    if (inicio < limite) inicio = limite;
  }
  return inicio;
}

// The format must stay the one LerDataPesquisa parses, otherwise the date reads as invalid and the
// search falls back to the start of the day.
void TIntegracaoComandaWeb::GravarDataPesquisa(const QDateTime& momento) {
  ini::IniFile(ArquivoConfig())
      .WriteString(QStringLiteral("VABRO_MENU"), QStringLiteral("DATA_PESQUISA"),
                   momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

QString TIntegracaoComandaWeb::DataPesquisaIso(const QDateTime& inicio) {
  return inicio.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// ------------------------------------------------------------------ readers

QString TIntegracaoComandaWeb::getCamposJsonString(const QString& json, const QString& key) {
  return BuscarValorJsonTexto(json.toStdString(), key, kModo);
}

// The code is the position in the table plus one: "money" is 1, "pix" 4 and "ifood" 13, and an
// unknown name is 0. DefineFormaPagamento compares these numbers with LINK_COMANDAWEB, so new
// names belong at the end: one put in the middle would shift the codes after it.
int TIntegracaoComandaWeb::CodigoFormaPagamento(const QString& f) {
  static const char* const kCodigos[] = {"money",        "credit_card",   "debit_card", "pix",    "pix_auto",
                                         "meal_voucher", "food_voucher",  "bank_transfer", "bank_slip", "picpay",
                                         "debt_book",    "online_credit_card", "ifood"};
  for (int i = 0; i < static_cast<int>(std::size(kCodigos)); ++i)
    if (f == QLatin1String(kCodigos[i])) return i + 1;
  return 0;
}

// ORDER BY makes the choice steady when several forms carry the same link: the lowest FOR_001
// wins. With no linked form the payment goes to form 1.
int TIntegracaoComandaWeb::DefineFormaPagamento(const QString& pFormaPagamento) {
  int forma = 0;
  if (BuscarInteiro(conexao_, forma,
                    QStringLiteral("SELECT FOR_001 FROM FORMAPGTO WHERE LINK_COMANDAWEB = :WEB ORDER BY FOR_001"),
                    ArrayDeVariant(CodigoFormaPagamento(pFormaPagamento))))
    return forma;
  return 1;
}

void TIntegracaoComandaWeb::GravarPedido(const QString& nome, const QByteArray& texto) {
  // The companion keeps its order copies as its other channels do: under the
  // working folder, the text and a line break.
  if (sinkora()) {
    TFuncoesIFood::GravarArquivo(nome, QString::fromStdString(utf8(texto)), QStringLiteral("VabroMenu"));
    return;
  }
  const QString pasta =
      app::resolve(QStringLiteral("Pedidos/VabroMenu/") + app::agora().toString(QStringLiteral("dd-MM-yyyy")));
  QFile arquivo(pasta + QLatin1Char('/') + nome + QStringLiteral(".txt"));
  // The folder must exist before the file can be opened, and || keeps that order. A failure is
  // only logged, because the copy is no condition for importing the order; a second copy on the
  // same day replaces the first.
  if (!QDir().mkpath(pasta) || !arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      arquivo.write(texto) != texto.size()) {
    TFuncoesIFood::GravarLogErro(QStringLiteral("Integracao_VabroMenu.GravarPedido: ") + arquivo.errorString(), kAreaLog);
  }
}

// ------------------------------------------------------------------ the pass

void TIntegracaoComandaWeb::BuscarPedidos() {
  // Outside the companion, exceptions that leave the pass go on to the caller.
  if (!sinkora()) {
    buscarPedidos();
    return;
  }
  // The companion's pass ends at its first error with a message; the orders
  // not reached wait for the next pass.
  try {
    buscarPedidos();
  } catch (const db::Error& e) {
    avisarErroPassagem(e.message());
  } catch (const std::exception& e) {
    avisarErroPassagem(QString::fromUtf8(e.what()));
  }
}

void TIntegracaoComandaWeb::buscarPedidos() {
  passagem_ = {};
  if (FConfig.URL.isEmpty()) {
    ExibirLog(QStringLiteral("Endereço do Cardápio Online não configurado."));
    return;
  }
  // Taken before the list is requested: an order that changes while the pass runs is then later
  // than the stored date and is found next time.
  const QDateTime inicioPassagem = app::agora();
  // What an earlier pass wrote but could not accept goes first.
  EnviarAceitesPendentes();
  const http::Response r =
      enviar("GET", QStringLiteral("/orders?status[]=closed&updated_since=") + DataPesquisaIso(LerDataPesquisa()));
  // A missing answer ends here too. The search date is not moved, so the next pass asks for the
  // same period again.
  if (r.status() != 200) return;
  ExibirLog(QStringLiteral("Buscando Pedidos."));
  const Json resposta = analisar(r.body());
  // Outside the companion an answer that is not a list counts as an empty one.
  if (sinkora() && !resposta.is_array()) throw std::runtime_error("a lista de pedidos não veio como lista JSON");
  std::vector<TPedidosComandaWeb> pedidos;
  if (resposta.is_array())
    for (const Json& e : resposta) {
      bool ok = false;
      TPedidosComandaWeb p;
      const long long id = campo(e, "id").trimmed().toLongLong(&ok);
      // An id that is missing, not a number or not positive is dropped here and does not count in
      // listados.
      p.FIdPedido = ok ? id : -1;
      if (p.FIdPedido > 0) pedidos.push_back(p);
    }
  passagem_.listados = static_cast<int>(pedidos.size());
  // An empty list leaves the stored date alone, so the period keeps growing, up to diasLimite
  // where it is set, until an order appears.
  if (pedidos.empty()) return;
  // Under this policy the date moves on even if orders fail below; they are listed again only
  // while the overlap still reaches them.
  if (politica_.gravacao == PoliticaPesquisaComandaWeb::Gravacao::AntesDosPedidos) GravarDataPesquisa(inicioPassagem);

  for (const TPedidosComandaWeb& p : pedidos) {
    // Tested before importar so that a known order costs no download. The overlap of the searches
    // makes such repeats normal.
    if (PedidoIntegrado(p.FIdPedido)) {
      ++passagem_.ignorados;
      continue;
    }
    switch (importar(p.FIdPedido)) {
      case Resultado::Importado:
        ++passagem_.importados;
        break;
      // The order can be stored between the test above and the writing; gravar then reports it as
      // already there, and it counts as skipped, not as failed.
      case Resultado::JaIntegrado:
        ++passagem_.ignorados;
        break;
      case Resultado::Falhou:
        ++passagem_.falhas;
        break;
    }
  }
  // A single failure holds the date back, so the failed order is listed again; those that went in
  // are recognised and skipped. An exception that leaves the loop also keeps this line from
  // running.
  if (politica_.gravacao == PoliticaPesquisaComandaWeb::Gravacao::AposPassagemSemFalha && passagem_.falhas == 0)
    GravarDataPesquisa(inicioPassagem);
}

TIntegracaoComandaWeb::Resultado TIntegracaoComandaWeb::importar(long long idPedido) {
  const QString id = QString::number(idPedido);
  ExibirLog(QStringLiteral("Iniciada integração do Pedido ") + id);
  const http::Response r = enviar("GET", QStringLiteral("/orders/") + id);
  if (r.status() != 200) return Resultado::Falhou;
  // Copied before it is parsed, so an answer that gravar cannot read is kept as well.
  GravarPedido(QStringLiteral("Ped.") + id, r.body());
  long long idVenda = 0;
  const Resultado resultado = gravar(id, r.body(), false, idVenda);
  // The acceptance the sale owes (written with it, flags included).
  if (resultado == Resultado::Importado) EnviarAceite(idVenda, idPedido);
  // The acceptance does not change the result: the sale is already stored, and an acceptance still
  // owed is tried again by EnviarAceitesPendentes at the start of a later pass.
  return resultado;
}

long long TIntegracaoComandaWeb::PedidoTeste() {
  const QString nome =
      ini::IniFile(ArquivoConfig()).ReadString(QString::fromLatin1(TConfigComandaWeb::SECAO), QString::fromLatin1(CHAVE_PEDIDO_TESTE), QString()).trimmed();
  if (nome.isEmpty()) {
    ExibirLog(QStringLiteral("Arquivo do pedido de teste não configurado."));
    return 0;
  }
  // A relative name is taken from the working folder.
  return PedidoTeste(app::resolveIn(app::workDir(), nome));
}

// Gives the new sale's id, or 0 when the file cannot be read, has no id, is already stored or
// fails to import. Nothing is sent to the partner.
long long TIntegracaoComandaWeb::PedidoTeste(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) {
    ExibirLog(QStringLiteral("Pedido de teste não lido: ") + f.errorString());
    return 0;
  }
  const QByteArray json = f.readAll();
  const QString id = campo(analisar(json), "id");
  if (id.isEmpty() || PedidoIntegrado(id.toLongLong())) return 0;
  long long idVenda = 0;
  return gravar(id, json, true, idVenda) == Resultado::Importado ? idVenda : 0;
}

// idVenda is set while the transaction is still open, so it counts only when the result is
// Importado. A test import goes in as type "D", status 8 and channel 2, includes canceled items
// and owes no acceptance.
TIntegracaoComandaWeb::Resultado TIntegracaoComandaWeb::gravar(const QString& id, const QByteArray& json, bool teste,
                                                               long long& idVenda) {
  const Json pedido = analisar(json);
  if (!pedido.is_object()) {
    ExibirLog(QStringLiteral("Pedido ") + id + QStringLiteral(" com resposta inválida; fica para a próxima busca."));
    TFuncoesIFood::GravarLogErro(QStringLiteral("Integracao_VabroMenu: resposta inválida do pedido ") + id, kAreaLog);
    return Resultado::Falhou;
  }
  // Read once, so that confirmou_ifood and the acceptance marked at the end agree even if the
  // setting changes meanwhile.
  const bool aceitaAutomatico = ConfigAceitaAutomaticamenteIntegracao();
  const RegrasLinhas regras{.completas = sinkora(), .comCancelados = teste, .listasObrigatorias = sinkora()};

  auto falhou = [&](const std::exception& e) {
    ExibirLog(QStringLiteral("Erro ao integrar o Pedido ") + id + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    TFuncoesIFood::GravarLogErro(QStringLiteral("Integracao_VabroMenu: pedido ") + id + QStringLiteral(": ") + QString::fromUtf8(e.what()),
                                 kAreaLog);
  };
  TIntegracaoPedido venda(conexao_);
  venda.DefinirAreaLog(kAreaLog);
  venda.id_empresa = 1;
  venda.id_usuario = 1;
  double taxaAdicional = 0;
  try {
    // The header's amounts are read before the transaction, so one that is out of range refuses
    // the order before the city is looked up or a row written.
    venda.total = valor(pedido, "total");
    taxaAdicional = valor(pedido, "additional_fee");
    // The conditional chooses the field's name: a closed table brings its service fee and every
    // other order its delivery fee, both kept in entrega. A test reads delivery_fee whatever its
    // type.
    venda.entrega = valor(pedido, campo(pedido, "order_type") == QLatin1String("closed_table") && !teste ? "service_fee"
                                                                                                       : "delivery_fee");
  } catch (const std::runtime_error& e) {
    falhou(e);
    // The companion's pass ends here, with its message.
    if (sinkora()) throw;
    return Resultado::Falhou;
  }
  const QString tipoPedido = campo(pedido, "order_type");
  // Any order type other than the two named here, "delivery" included, becomes "D".
  venda.tipo = teste                                         ? QStringLiteral("D")
               : tipoPedido == QLatin1String("onsite")       ? QStringLiteral("B")
               : tipoPedido == QLatin1String("closed_table") ? QStringLiteral("M")
                                                             : QStringLiteral("D");
  venda.data_hora = venda.data_hora2 = app::agora();
  venda.ven_023 = QStringLiteral("N");
  venda.pedido_ifood = venda.id_ifood_novo = campo(pedido, "id");
  // A test is always channel 2, so the addition of the extra fee below does not apply to it. For a
  // real iFood order in the companion, a delivery fee of 5.00 and an extra of 2.00 give 7.00 in
  // entrega.
  venda.canal = !teste && campo(pedido, "sales_channel") == QLatin1String("ifood") ? 1 : 2;
  // iFood's orders carry their extra fee apart; the sale's additions hold it.
  if (sinkora() && venda.canal == 1 && taxaAdicional > 0) venda.entrega += taxaAdicional;
  venda.b_taxa_entrega = tipoPedido == QLatin1String("delivery");
  // Exact opposite of the line above: whatever is not "delivery" counts as picked up, table orders
  // included.
  venda.RETIRADA_BALCAO = !venda.b_taxa_entrega;
  const QString mesa = campo(pedido, "table_number").trimmed();
  venda.ven_025 = mesa.isEmpty() ? -1 : mesa.toInt();
  venda.status = teste ? 8 : 1;
  venda.confirmou_ifood = aceitaAutomatico;
  venda.chave_integracao = ChaveIntegracaoPedido(OrigemPedido::ComandaWeb, id);

  // The customer, when the order names one; its city is asked of the web now,
  // before the transaction. The companion asks for the address object too.
  const auto cliente = pedido.find("customer");
  // A customer without a name is no customer: a name is what finds him again.
  const bool temCliente = cliente != pedido.end() && cliente->is_object() &&
                          !semNulo(campo(*cliente, "name")).trimmed().isEmpty() &&
                          (!sinkora() || pedido.contains("delivery_address"));
  if (temCliente) {
    // Without an address object this is an empty one, and the fields below are read from it
    // without a test.
    const Json& endereco = objeto(pedido, "delivery_address");
    TPedidoCliente& c = venda.Cliente;
    c.Inicializar();
    c.id_empresa = 1;
    c.nome_fantasia = c.razao = campo(*cliente, "name");
    c.telefone = campo(*cliente, "phone");
    c.logradouro = logradouroCompleto(endereco);
    c.numero = campo(endereco, "number");
    c.complemento = campo(endereco, "complement");
    c.bairro = campo(endereco, "neighborhood");
    c.cep = campo(endereco, "postal_code");
    c.cidade_desc = campo(endereco, "city");
    c.uf = campo(endereco, "state");
    c.referencia = campo(endereco, "reference");
    // Runs after all the address fields are filled and before ResolverCidade, so that the word
    // "null" is neither looked up as a city nor stored.
    for (QString* t : {&c.logradouro, &c.numero, &c.complemento, &c.bairro, &c.cep, &c.cidade_desc, &c.uf, &c.referencia})
      *t = semNulo(*t);
    c.ResolverCidade(conexao_);
  }

  try {
    // An exception thrown inside this block undoes the order as a whole, so nothing in it should
    // catch an error and carry on. What it captures by reference, such as idVenda, keeps its value
    // even after a failure.
    const auto resultado = venda.GravarPedidoCompleto([&] {
      // The companion's lists are checked inside the order's transaction: a
      // malformed order leaves nothing behind.
      std::vector<Linha> linhas = linhasDoPedido(pedido, regras);
      const Json& pagamentos = listaObrigatoria(pedido, "payments", regras.listasObrigatorias);
      const Json& descontosPedido = listaObrigatoria(pedido, "discounts", regras.listasObrigatorias);
      // Done inside the transaction, so a customer written for an order that then fails does not
      // stay behind. An order without one gets 0.
      venda.id_cliente = temCliente ? venda.Cliente.BuscarCliente(conexao_) : 0;

      TPedidoItem& item = venda.Item;
      // Item is one record reused for every line, so the fields are set again each time and none
      // keeps the previous line's value. The sale's id, the sequence and the product are set apart
      // because they are not known in both loops.
      auto preencher = [&](const Linha& l) {
        item.id_empresa = 1;
        item.descricao = l.descricao;
        item.ExternalCode = item.ExternalId = l.codigo;
        item.item_id = l.itemId;
        item.valor_unitario = l.valorUnitario;
        item.quantidade = l.quantidade;
        item.iTotalSubitensItens = 0;
        item.desconto = 0;
        item.ite_008 = item.ite_011 = item.ite_012 = QStringLiteral("N");
        item.ite_013 = 0;
        item.sit_001 = 4;
        item.Tipo_produto = l.tipoProduto;
        item.obs = l.obs;
        item.valor_linha = l.total;
      };
      for (Linha& l : linhas) {
        preencher(l);
        // Cleared before each search, so that a line without a match does not inherit the product
        // of the line before.
        item.id_produto = 0;
        l.naoVinculado = item.ConsistirProdutos(l.buscarNome);
        // Kept in the line because the next turn overwrites the shared record. The products of all
        // lines are settled before the sale is written, and the second loop only copies them back.
        l.idProduto = item.id_produto;
      }

      // The sale goes first because the item and payment rows below carry its id.
      idVenda = venda.GravarPedido();
      ExibirLog(QStringLiteral("Venda gerada com ID ") + QString::number(idVenda));

      // Items and add-ons share one count: an item with two options takes 1 to 3 and the next item
      // starts at 4.
      int sequencia = 1;
      for (const Linha& l : linhas) {
        preencher(l);
        item.id_venda = static_cast<int>(idVenda);
        item.sequencia = sequencia++;
        item.id_produto = l.idProduto;
        item.item_nao_vinculado = l.naoVinculado;
        item.GravarPedidoItem();
        ExibirLog((l.adicional ? QStringLiteral("Venda item complemento gravada ") : QStringLiteral("Venda item gravada ")) +
                  l.descricao);
      }

      TPedidoPagamento& pagamento = venda.Pagamento;
      for (const Json& pg : pagamentos) {
        if (!pg.is_object()) continue;
        const QString metodo = campo(pg, "payment_method");
        pagamento.id_formapgto = DefineFormaPagamento(metodo);
        pagamento.id_venda = static_cast<int>(idVenda);
        pagamento.id_empresa = 1;
        pagamento.valor = valor(pg, "total");
        pagamento.data_hora = app::agora();
        pagamento.id_situacao = 4;
        const double trocoPara = valor(pg, "change_for");
        if (trocoPara > 0) {
          // With one payment the change is measured against the sale's total: 50.00 handed over
          // for 45.00 gives 5.00. With several it is measured against this payment's own part:
          // 50.00 for a part of 20.00 gives 30.00.
          const double troco = pagamentos.size() == 1 ? trocoPara - venda.total : trocoPara - pagamento.valor;
          AtualizarTroco(idVenda, troco);
          // The row then holds what was handed over, 50.00 in both examples, while the change
          // stands on the sale.
          pagamento.valor += troco;
        }
        pagamento.GerarPagamento();
        ExibirLog(QStringLiteral("Gerando pagamento ID ") + metodo + QStringLiteral(" valor ") +
                  txt::FloatToStr(venda.total));
      }

      // All the discounts end in a single amount on the sale: 3.00 and 2.00 are written as 5.00.
      double descontos = 0;
      for (const Json& d : descontosPedido)
        if (d.is_object()) descontos += valor(d, "total");
      if (descontos > 0) AtualizarDesconto(idVenda, descontos);
      // With automatic acceptance: the print flag and the acceptance owed,
      // in this transaction (the test import accepts nothing).
      MarcarPedidoImportado(conexao_, idVenda, {.aceitaAutomatico = aceitaAutomatico && !teste});
    });
    // Here the block did not produce a new sale, so idVenda must not be used and no acceptance is
    // sent.
    if (resultado == TIntegracaoPedido::Resultado::JaIntegrado) {
      ExibirLog(QStringLiteral("Pedido ") + id + QStringLiteral(" já integrado."));
      return Resultado::JaIntegrado;
    }
    ExibirLog(QStringLiteral("Pedido ") + id + QStringLiteral(" integrado com sucesso."));
    return Resultado::Importado;
  } catch (const db::ConnectionLost&) {
    // Listed ahead of db::Error so that a lost connection is not counted as this order's failure:
    // it leaves the pass, since the following orders could not be written either.
    throw;
  } catch (const db::Error& e) {
    // A database error fails this order alone, in the companion too, and the pass goes on to the
    // next.
    falhou(e);
    return Resultado::Falhou;
  } catch (const std::exception& e) {
    // What arrives here is mostly the order's own data, such as an amount out of range or a
    // required list that is missing.
    falhou(e);
    // The companion's pass ends here, with its message.
    if (sinkora()) throw;
    return Resultado::Falhou;
  }
}
