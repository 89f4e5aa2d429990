/*
 * Sends sales, their items, products and categories from the local database to the dashboard's
 * HTTP endpoints as JSON and records in the database what was accepted. TVendasThread opens a
 * connection of its own and runs a TVendas over a range of dates, sales first and then items.
 * TVendas keeps the sale being handled in FIdVenda, which has to be set before its result is
 * marked. TProdutosIntegrar sends each list in one request, and its Gerar methods leave the count
 * and the ids that Executar needs afterwards. Each body passes through JsonDashboard and postar.
 */
#include "sync/shell/Dashboard.h"

#include <QCoreApplication>
#include <cmath>

#include "common/FuncoesIFood.h"
#include "common/TDM.h"
#include "common/TSQL.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Mascara.h"
#include "shell/SqlHelpers.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kAreaVendas = QStringLiteral("VENDAS\\");
const QString kAreaProdutos = QStringLiteral("PRODUTOS\\");

std::string utf8(const QString& s) { return s.toStdString(); }

QString texto(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsString(); }
double numero(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsFloat(); }
long long inteiro(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsLargeInt(); }

QString endereco(const TConfigECommerce& config, const char* caminho, bool comSerial) {
  // URLDashboard is expected without a final slash, as one is added here.
  QString e = config.URLDashboard + QStringLiteral("/dashboard/") + QLatin1String(caminho);
  if (comSerial) e += QStringLiteral("?serialHD=") + TFuncoesIFood::NumeroSerieHD();
  return e;
}

// POSTs the text on the helper; the HTTP status, -1 without an answer.
int postar(TAPI& api, const QString& url, const QString& corpo) {
  api.Limpar();
  api.Method = "POST";
  api.URL = url;
  api.Params = QStringList{corpo};
  // The same TAPI object serves request after request; without this reset a call that got no
  // answer could be read with the status of the one before it.
  api.resposeCode = -1;
  api.Consumir();
  return api.resposeCode;
}

}  // namespace

QString JsonDashboard(const Json& objeto) {
  // The library escapes everything from 127 up as \uXXXX but writes the
  // usual controls in their short form: those become \u00XX too, and 127
  // goes back to itself.
  const std::string compacto = objeto.dump(-1, ' ', true, Json::error_handler_t::replace);
  // The dump is pure ASCII, as anything higher was escaped and invalid UTF-8 replaced, so it can
  // be walked byte by byte.
  std::string r;
  r.reserve(compacto.size());
  // Escapes occur only inside JSON strings; what lies between them is copied untouched.
  bool emTexto = false;
  for (size_t i = 0; i < compacto.size(); ++i) {
    const char c = compacto[i];
    if (!emTexto) {
      if (c == '"') emTexto = true;
      r += c;
      continue;
    }
    // A quote met here always closes the string, because an escaped one is consumed together with
    // its backslash further down.
    if (c == '"') {
      emTexto = false;
      r += c;
      continue;
    }
    if (c != '\\' || i + 1 >= compacto.size()) {
      r += c;
      continue;
    }
    // Taking the character after the backslash in the same step keeps pairs together. The text
    // C:\new is dumped as C:\\new: the two backslashes go out as one pair and the n after them is
    // an ordinary letter, not a line feed.
    const char e = compacto[++i];
    // DEL (127) is inside the range the dashboard reads as it is.
    if (e == 'u' && compacto.compare(i + 1, 4, "007f") == 0) {
      r += '\x7f';
      // Here i stands on the "u"; this skips the four digits and the loop's own increment moves
      // past the last one.
      i += 4;
      continue;
    }
    const char* curto = nullptr;
    switch (e) {
      case 'b': curto = "\\u0008"; break;
      case 'f': curto = "\\u000c"; break;
      case 'n': curto = "\\u000a"; break;
      case 'r': curto = "\\u000d"; break;
      case 't': curto = "\\u0009"; break;
      default: break;
    }
    if (curto) {
      r += curto;
    } else {
      r += '\\';
      r += e;
    }
  }
  return QString::fromStdString(r);
}

// ---------------------------------------------------------------- sales

TVendas::TVendas(db::Connection& conexao, TLogView memo)
    : Fmemo(std::move(memo)), conexao_(conexao), FConfig(std::make_unique<TConfigECommerce>(&conexao)) {
  FAPI.Dir_Log = kAreaVendas;
}

TVendas::~TVendas() = default;

void TVendas::Cabecalho() {
  FAPI.Limpar();
  FAPI.ContentType = "application/json; charset=UTF-8";
  FAPI.CustomHeaders = {{"cache-control", "no-cache"}, {"Accept", "application/json"}};
}

void TVendas::ExibirLog(const QString& texto) {
  // The request lines carry the token: masked before any log sees them.
  const QString mascarado = txt::MascararSegredos(texto);
  TFuncoesIFood::GravarLog(mascarado, kAreaVendas);
  if (Fmemo) Fmemo(app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" : ") + mascarado);
}

QVariantList TVendas::Intervalo() {
  // Without a start date the range is today according to the database server, not this machine's
  // clock. With one, FdataFim must be filled as well, in the same yyyy-MM-dd form, or the second
  // parameter is an invalid date.
  if (FdataIni.isEmpty()) {
    const QDate hoje = AbrirConsulta(conexao_, QStringLiteral("SELECT CURRENT_DATE AS HOJE"), {})->FieldByName(QStringLiteral("HOJE")).AsDateTime().date();
    return {hoje, hoje};
  }
  return {QDate::fromString(FdataIni, QStringLiteral("yyyy-MM-dd")), QDate::fromString(FdataFim, QStringLiteral("yyyy-MM-dd"))};
}

void TVendas::Executar() {
  ExibirLog(QStringLiteral("Iniciando buscas de vendas"));
  GetVendas();
  GetItens();
  ExibirLog(QStringLiteral("Fim"));
  ExibirLog(QString());
  ExibirLog(QString());
}

int TVendas::enviar(const char* caminho, const QString& corpo) {
  // The result is the mark for STATUS_INTEGRACAO, not the HTTP status: 200 gives 1, and anything
  // else, 201 and no answer included, gives 0.
  return postar(FAPI, endereco(*FConfig, caminho, true), corpo) == 200 ? 1 : 0;
}

int TVendas::EnviarVenda(const QString& request) { return enviar("_capturaVendas.php", request); }
int TVendas::EnviarVEndasItens(const QString& request) { return enviar("_capturaVendasItensMulti.php", request); }

void TVendas::GetVendas() {
  const QString sql = TSQL().BuscarVenda(!FManual);
  ExibirLog(sql);
  auto q = AbrirConsulta(conexao_, sql, Intervalo());
  const int total = q->RecordCount();
  int i = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    ++i;
    // AtualizarVenda takes no id: marcar reads it from this field, so it must be set before the
    // sale is sent and marked.
    FIdVenda = inteiro(*q, "IDVENDALOCAL");
    ExibirLog(QString::number(i) + QStringLiteral(" de ") + QString::number(total));
    ExibirLog(QStringLiteral("Iniciando integração da venda ID ") + QString::number(FIdVenda));
    const QDateTime dataHora = q->FieldByName(QStringLiteral("DATAHORA")).AsDateTime();
    const QDateTime dataCaixa = q->FieldByName(QStringLiteral("DATACAIXA")).AsDateTime();
    // An ordered object: the fields reach the dashboard in the order they are assigned below.
    Json venda;
    venda["email"] = utf8(FConfig->Email);
    venda["token"] = utf8(FConfig->Token);
    venda["idVendaLocal"] = FIdVenda;
    venda["dataHora"] = utf8(dataHora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    venda["subtotal"] = numero(*q, "SUBTOTAL");
    venda["descontos"] = numero(*q, "DESCONTO");
    venda["acrescimos"] = numero(*q, "ACRESCIMO");
    venda["total"] = numero(*q, "TOTAL");
    venda["valorCredito"] = numero(*q, "VALORCREDITO");
    venda["valorDebito"] = numero(*q, "VALORDEBITO");
    venda["valorDinheiro"] = numero(*q, "VALORDINHEIRO");
    venda["valorFiado"] = numero(*q, "VALORFIADO");
    venda["valorTransferencia"] = numero(*q, "VALORTRANSFERENCIA");
    venda["valorOnline"] = numero(*q, "VALORONLINE");
    venda["valorOutros"] = numero(*q, "VALOROUTROS");
    venda["valorComissao"] = numero(*q, "VALORCOMISSAO");
    venda["canal"] = inteiro(*q, "CANAL");
    venda["operador"] = utf8(texto(*q, "OPERADOR"));
    venda["tipoVenda"] = utf8(texto(*q, "TIPOVENDA"));
    venda["idcaixa"] = inteiro(*q, "IDCAIXA");
    venda["entregador"] = utf8(texto(*q, "ENTREGADOR"));
    venda["vendedor"] = utf8(texto(*q, "VENDEDOR"));
    venda["garcom"] = utf8(texto(*q, "GARCOM"));
    venda["status"] = utf8(texto(*q, "STATUS"));
    // A sale without a cash-session date sends an empty text, so the field is present in each
    // request.
    venda["dataCaixa"] = utf8(dataCaixa.isValid() ? dataCaixa.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    venda["nMesa"] = utf8(texto(*q, "NMESA"));
    venda["justificativa"] = utf8(texto(*q, "JUSTIFICATIVA"));
    const QString request = JsonDashboard(venda);
    // The request contains the account's token; ExibirLog masks the text before writing it.
    ExibirLog(QStringLiteral("Request: ") + request);
    // One request for each sale, marked at once. A refused sale is marked 0 and the loop goes on,
    // and what was marked before an interruption stays marked.
    AtualizarVenda(EnviarVenda(request));
  }
}

void TVendas::AtualizarVenda(int status) { marcar(TSQL().UpdateVenda(), status, "AtualizarVenda :"); }

void TVendas::AtualizarVendaItens(int status) { marcar(TSQL().UpdateVendaItens(), status, "AtualizarVendaItens :"); }

void TVendas::marcar(const QString& sql, int status, const char* passo) {
  try {
    db::Query q(&conexao_);
    q.SQL.setText(sql);
    q.ParamByName(QStringLiteral("STATUS_INTEGRACAO")).setValue(status);
    q.ParamByName(QStringLiteral("VEN_001")).setValue(FIdVenda);
    q.ExecSQL();
  } catch (const db::ConnectionLost&) {
    // Rethrown to end the run: with the connection gone the following marks would fail as well,
    // while their sales kept being sent. Other errors concern one sale and are only logged.
    throw;
  } catch (const std::exception& e) {
    // The sale stays as it was and goes again at the next run.
    ExibirLog(QLatin1String(passo) + QString::fromUtf8(e.what()));
  }
}

void TVendas::GetItens() {
  ExibirLog(QStringLiteral("Iniciando Busca dos itens das vendas finalizadas"));
  // A manual run walks the same query and dates as GetVendas does in manual mode; an automatic one
  // asks for the sales whose items are still pending.
  const QString sql = FManual ? TSQL().BuscarVenda(false) : TSQL().BuscarVendaItensNaoIntegrados();
  ExibirLog(sql);
  auto q = AbrirConsulta(conexao_, sql, Intervalo());
  // The ids are copied out and the query closed first, because each GetVendasItens opens a query,
  // sends a request and runs an update of its own.
  std::vector<long long> vendas;
  for (q->First(); !q->Eof(); q->Next()) vendas.push_back(inteiro(*q, "IDVENDALOCAL"));
  q.reset();
  int i = 0;
  for (const long long id : vendas) {
    ExibirLog(QString::number(++i) + QStringLiteral(" de ") + QString::number(vendas.size()));
    GetVendasItens(id);
  }
}

void TVendas::GetVendasItens(long long idVenda) {
  // Set for marcar, which AtualizarVendaItens calls with the status alone.
  FIdVenda = idVenda;
  const QString sql = TSQL().BuscarVendaItens(!FManual);
  ExibirLog(sql);
  auto q = AbrirConsulta(conexao_, sql, {idVenda});
  // A sale without item rows sends nothing and its item mark is left as it was.
  if (q->IsEmpty()) return;
  ExibirLog(QStringLiteral("Iniciando integração do item da venda ID ") + QString::number(idVenda));
  Json lista = Json::array();
  for (q->First(); !q->Eof(); q->Next())
    lista.push_back(Json{{"idVendaLocal", inteiro(*q, "IDVENDALOCAL")},
                         {"idItemLocal", inteiro(*q, "IDITEMLOCAL")},
                         {"valorItem", numero(*q, "VALORITEM")},
                         {"qtde", numero(*q, "QTDE")}});
  q.reset();
  Json corpo;
  corpo["email"] = utf8(FConfig->Email);
  corpo["token"] = utf8(FConfig->Token);
  corpo["list"] = lista;
  // All items of the sale go in one request, so they are accepted or refused together. The line
  // logged next shows the raw HTTP status while the mark is 1 or 0: an answer of 500 logs 500 and
  // marks 0.
  const int enviado = EnviarVEndasItens(JsonDashboard(corpo));
  ExibirLog(QStringLiteral("Response: ") + QString::number(FAPI.resposeCode));
  AtualizarVendaItens(enviado);
}

// ---------------------------------------------------------------- the thread

TVendasThread::TVendasThread(TLogView memo, bool manual, FabricaConexao fabrica)
    : Fmemo(std::move(memo)), FManual(manual), fabrica_(std::move(fabrica)) {
  // The object deletes itself once the thread ends: it must be created with new, and nobody may
  // delete it or use its pointer after that.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TVendasThread::Execute() {
  // An exception that escapes a thread's function ends the program, so a failed run ends as a log
  // line instead.
  try {
    // The thread works on a connection made for it, not on one shared with the window; a factory,
    // when given, supplies it instead.
    std::unique_ptr<db::Connection> conexao =
        fabrica_ ? fabrica_() : std::make_unique<db::Connection>(TDM::ConfiguracaoConexao());
    // A factory may hand over a connection that is already open.
    if (!conexao->Connected()) conexao->Connect();
    // The lines reach the log view on the GUI thread.
    TLogView memo;
    if (Fmemo)
      memo = [alvo = Fmemo](const QString& linha) {
        // The callback and the line are copied into the queued call, since this thread object may
        // be gone by the time the GUI thread gets to it. Without an application object the line is
        // dropped from the view; ExibirLog has already written it to the file.
        if (QCoreApplication* app = QCoreApplication::instance())
          QMetaObject::invokeMethod(app, [alvo, linha] { alvo(linha); }, Qt::QueuedConnection);
      };
    TVendas vendas(*conexao, memo);
    const QDate hoje = app::agora().date();
    // Run on the 20th, this gives the 10th as the start and the 20th as the end. As the start is
    // never empty, Intervalo does not ask the database for the date here.
    vendas.FdataIni = hoje.addDays(-10).toString(QStringLiteral("yyyy-MM-dd"));
    vendas.FdataFim = hoje.toString(QStringLiteral("yyyy-MM-dd"));
    vendas.FManual = FManual;
    vendas.Executar();
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("TVendasThread: ") + QString::fromUtf8(e.what()), kAreaVendas);
  }
}

// ---------------------------------------------------------------- products

TProdutosIntegrar::TProdutosIntegrar(db::Connection& conexao)
    : conexao_(conexao), FConfig(std::make_unique<TConfigECommerce>(&conexao)) {
  FAPI.Dir_Log = kAreaProdutos;
}

TProdutosIntegrar::~TProdutosIntegrar() = default;

int TProdutosIntegrar::enviar(const QString& url, const Json& lista) {
  Json corpo;
  corpo["email"] = utf8(FConfig->Email);
  corpo["token"] = utf8(FConfig->Token);
  corpo["list"] = lista;
  // Answers the raw HTTP status, or -1 without an answer, unlike the 1 or 0 of TVendas.
  return postar(FAPI, url, JsonDashboard(corpo));
}

void TProdutosIntegrar::marcar(const QString& sql) {
  try {
    db::Query q(&conexao_);
    q.SQL.setText(sql);
    // The statement has no parameters; Executar has already written the id list into it.
    q.ExecSQL();
  } catch (const db::ConnectionLost&) {
    throw;
  } catch (const std::exception& e) {
    // The mark only records that they were sent; nothing depends on it.
    TFuncoesIFood::GravarLog(QString::fromUtf8(e.what()), kAreaProdutos);
  }
}

void TProdutosIntegrar::Executar() {
  TFuncoesIFood::GravarLog(QStringLiteral("Iniciando a integração Produtos/Categoria"), kAreaProdutos);
  const Json produtos = GerarProdutos();
  // GerarProdutos has just set this count. Zero skips both the request and the update, whose
  // "IN()" would be invalid SQL.
  if (FtotalProdutos > 0) {
    const int status = enviar(endereco(*FConfig, "_capturaProdutos.php", true), produtos);
    // Both 200 and 201 count as accepted here. With any other status the products stay unmarked
    // and the categories are still sent.
    if (status == 200 || status == 201)
      marcar(QStringLiteral("UPDATE MATERIAIS SET INTEGRADO = TRUE WHERE MAT_001 IN(") + FidsProduto + QLatin1Char(')'));
  }
  const Json categorias = GerarCategorias();
  if (FTotalCategorias > 0) {
    // Unlike the other endpoints used here, this one is called without the serialHD parameter.
    const int status = enviar(endereco(*FConfig, "_capturaCategorias.php", false), categorias);
    if (status == 200 || status == 201)
      marcar(QStringLiteral("UPDATE CATEGORIA SET INTEGRADO = TRUE WHERE CAT_001 IN(") + FIdsCategoria + QLatin1Char(')'));
  }
  TFuncoesIFood::GravarLog(QStringLiteral("Finalizado a integração Produtos/Categoria"), kAreaProdutos);
}

Json TProdutosIntegrar::GerarProdutos() {
  const QString sql = TSQL().BuscarProdutos();
  TFuncoesIFood::GravarLog(QStringLiteral("SQL Produtos"), kAreaProdutos);
  TFuncoesIFood::GravarLog(sql, kAreaProdutos);
  auto q = AbrirConsulta(conexao_, sql, {});
  Json lista = Json::array();
  QStringList ids;
  for (q->First(); !q->Eof(); q->Next()) {
    const long long id = inteiro(*q, "ID");
    // The category's id travels as text here but as a number in GerarCategorias. Stock figures are
    // rounded to whole numbers, halves away from zero: 2.5 is sent as 3 and -2.5 as -3; cost and
    // price keep their decimals.
    lista.push_back(Json{{"idLocal", id},
                         {"idCategoriaLocal", utf8(texto(*q, "ID_CATEGORIA"))},
                         {"nomeProduto", utf8(TFuncoesIFood::preparaString(texto(*q, "DESCRICAO"), true))},
                         {"estoqueAtual", std::llround(numero(*q, "QUANTIDADE"))},
                         {"estoqueMin", std::llround(numero(*q, "ESTOQUEMIN"))},
                         {"custo", numero(*q, "CUSTO")},
                         {"valor", numero(*q, "VALOR")}});
    // Ids are numbers read from the table, never a text from outside.
    ids << QString::number(id);
  }
  FtotalProdutos = static_cast<int>(lista.size());
  // Holds exactly the ids in the list just built, ready for the IN clause: products 4, 9 and 12
  // give "4,9,12". Executar thus marks the rows that were sent and not others that appeared
  // meanwhile.
  FidsProduto = ids.join(QLatin1Char(','));
  return lista;
}

Json TProdutosIntegrar::GerarCategorias() {
  const QString sql = TSQL().BuscarCategorias();
  TFuncoesIFood::GravarLog(QStringLiteral("SQL DAS CATEGORIAS: ") + sql, kAreaProdutos);
  auto q = AbrirConsulta(conexao_, sql, {});
  Json lista = Json::array();
  QStringList ids;
  for (q->First(); !q->Eof(); q->Next()) {
    const long long id = inteiro(*q, "ID");
    lista.push_back(Json{{"idCategoriaLocal", id},
                         {"nomeCategoria", utf8(TFuncoesIFood::preparaString(texto(*q, "DESCRICAO"), true))}});
    ids << QString::number(id);
  }
  // Count and ids are replaced at each call, so Executar must use them before the list is
  // generated again.
  FTotalCategorias = static_cast<int>(lista.size());
  FIdsCategoria = ids.join(QLatin1Char(','));
  return lista;
}
