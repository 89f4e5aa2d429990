/*
 * Carries the calls, token handling, order files and sale records that the iFood clients share. A
 * call goes through Executar, which renews the token, prepares FAPI and sends; the answer's status
 * stays in FAPI, so it must be read before the next call. An import goes through ExecutarGravador,
 * which writes the sale in one transaction and keeps its id in FIdVendaGravada; AceitarEArquivar
 * then sends the confirmation owed and files the order. Products matched in the first step are
 * kept in FProdutos for the rows written later.
 */
#include "common/ClienteIFood.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/IntegracaoPedido.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Errors.h"
#include "platform/text/Mascara.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kAreaLog = QStringLiteral("IFOOD");

// Built on first use and handed out by reference, so DefinirGravadorPedidoIFood can swap the
// pointer itself.
std::shared_ptr<TGravadorPedidoIFood>& gravadorInstalado() {
  static std::shared_ptr<TGravadorPedidoIFood> g = std::make_shared<TGravadorPedidoIFood>();
  return g;
}

// The session lock every renewal of the iFood token takes, on the connection
// of the client; released on every way out. Held outside any transaction, so
// the request it covers keeps no transaction open.
class BloqueioToken {
 public:
  explicit BloqueioToken(db::Connection& c) : c_(c) {
    // Waits until any other session holding the lock lets go. If this throws, the destructor does
    // not run, so nothing is unlocked that was not locked.
    c_.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext($1))"), {QVariant(kNome)});
  }
  ~BloqueioToken() {
    // The destructor may run while another exception is on its way; one escaping from here would
    // end the program.
    try {
      c_.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext($1))"), {QVariant(kNome)});
    } catch (...) {
      // A lost connection has released it already.
    }
  }
  // A copy would unlock a second time, and early.
  BloqueioToken(const BloqueioToken&) = delete;
  BloqueioToken& operator=(const BloqueioToken&) = delete;

 private:
  // Lock and unlock must hash the same text. Whatever else renews this token has to use this name
  // too, or the two no longer exclude each other.
  static inline const QString kNome = QStringLiteral("EMPRESAS.IFOOD_TOKEN");
  db::Connection& c_;
};

// A file name taken from a channel: one plain name, no way out of its folder.
bool NomeSeguro(const QString& nome) {
  // ".." is refused anywhere in the name, so "a..b" fails as well as "..".
  return !nome.isEmpty() && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
         !nome.contains(QLatin1String("..")) && !nome.contains(QChar(0));
}

}  // namespace

TGravadorPedidoIFood& GravadorPedidoIFood() { return *gravadorInstalado(); }

void DefinirGravadorPedidoIFood(std::shared_ptr<TGravadorPedidoIFood> gravador) {
  // A null writer is replaced by the default one, so the pointer is never null and
  // GravadorPedidoIFood can dereference it unchecked. References handed out earlier may dangle
  // after a swap.
  gravadorInstalado() = gravador ? std::move(gravador) : std::make_shared<TGravadorPedidoIFood>();
}

// FFuncao refers to what FConfiguracao hands out, so FConfiguracao must stay declared before it in
// the class.
TClienteIFood::TClienteIFood(db::Connection& conexao)
    : FConfiguracao(conexao), FFuncao(FConfiguracao.Funcoes()),
      FPedidoInsert(std::make_unique<TIntegracaoPedido>(conexao)) {
  FPedidoInsert->DefinirAreaLog(kAreaLog);
}

TIntegracaoPedido& TClienteIFood::PedidoInsert() { return *FPedidoInsert; }

TClienteIFood::~TClienteIFood() = default;

// ---------------------------------------------------------------- the order's calls

void TClienteIFood::ACK(const QString& reference) {
  // The body is an array with one object: reference "abc" gives [{"id":"abc"}].
  const nlohmann::json corpo = nlohmann::json::array({{{"id", reference.toStdString()}}});
  Executar("POST", EnderecoPedido(ChamadaPedido::Eventos, reference), {QString::fromStdString(corpo.dump())});
}

QString TClienteIFood::BuscarPedido(const QString& reference) {
  return Executar("GET", EnderecoPedido(ChamadaPedido::Buscar, reference));
}

void TClienteIFood::ConfimarPedido(const QString& reference) {
  Executar("POST", EnderecoPedido(ChamadaPedido::Confirmar, reference));
  ExibirLog(QStringLiteral("Pedido Confirmado no IFOOD referencia: ") + reference);
}

QString TClienteIFood::ConfirmarDispacho(const QString& reference) {
  const QString r = Executar("POST", EnderecoPedido(ChamadaPedido::Despachar, reference));
  ExibirLog(QStringLiteral("Pedido dispachado no IFOOD referencia: ") + reference);
  return r;
}

int TClienteIFood::PedidoProntoParaRetirar(const QString& reference) {
  Executar("POST", EnderecoPedido(ChamadaPedido::ProntoParaRetirar, reference));
  return FAPI.resposeCode;
}

void TClienteIFood::ConfirmarCancelamento(const QString& reference) {
  Executar("POST", EnderecoPedido(ChamadaPedido::AceitarCancelamento, reference));
  ExibirLog(QStringLiteral("Pedido cancelado Confirmado no IFOOD referencia: ") + reference);
}

void TClienteIFood::ConfirmarCancelamentoNegado(const QString& reference) {
  Executar("POST", EnderecoPedido(ChamadaPedido::NegarCancelamento, reference));
  ExibirLog(QStringLiteral("cancelamento do pedido negado no IFOOD referencia: ") + reference);
}

void TClienteIFood::RejeitarPedido(const QString& idPedido, const QString& codigo, const QString& descricao) {
  DefinirPedidoPorId(idPedido);
  Rejeitar(codigo, descricao);
}

// ---------------------------------------------------------------- requests

void TClienteIFood::Cabecalho() {
  FAPI.Limpar();
  FAPI.ContentType = "application/json; charset=UTF-8";
  FAPI.CustomHeaders = {{"cache-control", "no-cache"}, {"Accept", "application/json"}};
}

QString TClienteIFood::Executar(const QByteArray& metodo, const QString& endereco, const QStringList& corpo,
                                const QList<QPair<QByteArray, QByteArray>>& cabecalhos) {
  // The token comes first because its renewal may use the same FAPI: PedirToken clears it and
  // sends a request of its own, which would wipe a URL or header set earlier.
  GerarToken();
  Cabecalho();
  FAPI.URL = endereco;
  FAPI.Method = metodo;
  FAPI.Params = corpo;
  // Appended after Cabecalho, which assigns the header list anew, and read after GerarToken, so
  // that a token just renewed is the one sent.
  FAPI.CustomHeaders.append({"Authorization", "Bearer " + FConfiguracao.TOKEN.toUtf8()});
  FAPI.CustomHeaders.append(cabecalhos);
  FUltimaResposta = FAPI.Consumir();
  return FUltimaResposta;
}

void TClienteIFood::ExibirLog(const QString& texto) {
  if (!Fmemo) return;
  Fmemo(app::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" : ") + Ocultar(texto));
}

QString TClienteIFood::Ocultar(const QString& texto) const {
  QString r = texto;
  // The stored secrets are replaced literally first; the general masking then covers what the
  // settings do not know.
  for (const QString& s : FConfiguracao.Segredos()) r.replace(s, QStringLiteral("***"));
  // Credentials of an answer (a verifier, a new token) are not among the stored ones yet.
  return txt::MascararSegredos(r);
}

// ---------------------------------------------------------------- token

QDateTime TClienteIFood::ValidadeToken(qint64 segundos) { return app::agora().addSecs(segundos - 600); }

// The validity is tested twice: once without the lock, so a valid token costs no database call,
// and once under it, after the stored token has been read again.
void TClienteIFood::RenovarTokenVencido(const std::function<void()>& renovar) {
  const auto vencido = [this] {
    // A validity that was never set counts as expired. ValidadeToken already takes 600 seconds
    // off: a token living 3600 seconds is renewed after 3000, before the API would refuse it.
    return !FConfiguracao.validade.isValid() || app::agora() > FConfiguracao.validade;
  };
  if (!vencido()) return;
  // Held until the function returns, so it also covers renovar and is released when renovar
  // throws.
  BloqueioToken bloqueio(FConfiguracao.Conexao());
  // Another terminal may have renewed it while this one waited.
  FConfiguracao.RecarregarToken();
  if (!vencido()) return;
  renovar();
}

void TClienteIFood::PedirToken(const QString& endereco, const QList<QPair<QString, QString>>& campos,
                               const std::function<void(const QString&)>& gravar) {
  FAPI.Limpar();
  const QString resposta =
      FAPI.EnviarFormulario(endereco, campos, {{"cache-control", "no-cache"}, {"Accept", "application/json"}});
  // Only a 200 reaches gravar. A refusal leaves the stored token as it was and returns normally,
  // so callers learn of it through the status and the log.
  if (FAPI.resposeCode == 200) {
    gravar(resposta);
    return;
  }
  ExibirLog(QStringLiteral("Gerar Token: ") + QString::fromUtf8(FAPI.StatusLine()) + QStringLiteral(" - ") +
            QString::fromUtf8(FAPI.Cabecalho("WWW-Authenticate")));
}

// ---------------------------------------------------------------- order files

QString TClienteIFood::PastaPedidosDia() {
  // The date is read at each call, so after midnight a file received the day before is no longer
  // found here.
  return app::resolve(QStringLiteral("Pedidos/") + app::agora().date().toString(QStringLiteral("dd-MM-yyyy")));
}

bool TClienteIFood::ExisteArquivoPedido(const QString& nome) {
  // The name is checked before it becomes part of a path.
  return NomeSeguro(nome) && QFileInfo(app::resolveIn(PastaPedidosDia(), nome + QStringLiteral(".txt"))).isFile();
}

bool TClienteIFood::MoverArquivoPedido(const QString& nome, const QString& subpasta, const QString& novoNome) {
  // Only the two file names are checked; subpasta must be a fixed name given by the code, never
  // text from a channel.
  if (!ExisteArquivoPedido(nome) || !NomeSeguro(novoNome)) return false;
  // Taken once, so that source and destination lie in the same day's folder even around midnight.
  const QString dia = PastaPedidosDia();
  const QString pasta = app::resolveIn(dia, subpasta);
  QDir().mkpath(pasta);
  const QString destino = pasta + QLatin1Char('/') + novoNome + QStringLiteral(".txt");
  // The same order filed again: the newer copy stays.
  if (QFileInfo::exists(destino)) QFile::remove(destino);
  // QFile::rename does not overwrite, which is why an existing target has to be removed first.
  return QFile::rename(app::resolveIn(dia, nome + QStringLiteral(".txt")), destino);
}

void TClienteIFood::CriarArqPedidos() { CriarArquivoPedidosNovos(); }

bool TClienteIFood::ExecutarGravador(const TPedidoImportacaoIFood& pedido, const std::function<void()>& aposGravar) {
  // True means that the order went through the writer and was committed. False covers three cases:
  // products refused, header refused, or already a sale; only the last sets FJaIntegrado.
  TGravadorPedidoIFood& g = GravadorPedidoIFood();
  bool aceito = false;
  int idVenda = 0;
  // Cleared first, so that a failed import does not leave the previous sale's id for
  // AceitarEArquivar to confirm.
  FIdVendaGravada = 0;
  FJaIntegrado = false;
  // Raised inside the transaction when the header was refused: the rows
  // written before it (customer, products) go back with it.
  struct CabecalhoRecusado {};
  // Runs before the transaction opens, so a slow network lookup holds no row locks.
  g.Preparar(pedido);
  // The order's rows in one transaction; the channel's call and the finished
  // mark only once they are committed.
  ResultadoGravacaoPedido resultado;
  try {
    // The steps depend on each other: the header needs the customer's id, and items and payments
    // need the sale's id.
    resultado = GravarPedidoUmaVez(FConfiguracao.Conexao(), [&] {
      aceito = g.ConsistirProdutos(pedido);
      // Leaves by a normal return, so the refusal is known outside only through aceito, tested
      // after the call.
      if (!aceito) return;
      const int idCliente = g.BuscarCliente(pedido);
      idVenda = g.GerarPedido(pedido, idCliente);
      // Only a negative id is a refusal; 0 is what the writer that writes nothing answers.
      if (idVenda < 0) throw CabecalhoRecusado{};
      g.GerarPedidoItens(pedido, idVenda);
      g.GerarPedidoPagamento(pedido, idVenda);
      // The finished mark and, with automatic acceptance, the print flag and
      // the acceptance owed: with the order, never after it.
      MarcarPedidoImportado(FConfiguracao.Conexao(), idVenda,
                            {.aceitaAutomatico = ConfigAceitaAutomaticamenteIntegracao(), .finalizou = true});
    });
  } catch (const CabecalhoRecusado&) {
    return false;
  }
  // Tested before aceito, because the steps may have got through the product check before the
  // duplicate was found.
  if (resultado == ResultadoGravacaoPedido::JaIntegrado) {
    FJaIntegrado = true;
    ExibirLog(QStringLiteral("Pedido já integrado."));
    return false;
  }
  if (!aceito) return false;
  // Set only after the commit, so the id never names a sale that was rolled back.
  FIdVendaGravada = idVenda;
  if (aposGravar) aposGravar();
  return true;
}

RespostaAceite TClienteIFood::EnviarConfirmacao(const QString& reference) {
  ConfimarPedido(reference);
  // Reads the status of the call just made; another request in between would replace it.
  return RespostaAceiteHttp(UltimoStatus());
}

void TClienteIFood::AceitarEArquivar(const QString& reference, const QString& nomeArquivo) {
  // The confirmation the sale owes (its flags went with it), sent and recorded.
  if (FIdVendaGravada > 0)
    EnviarAceitePendente(FConfiguracao.Conexao(), FIdVendaGravada, [&] { return EnviarConfirmacao(reference); });
  // Done whatever the confirmation's outcome: the sale exists, so its file must leave the day
  // folder. An unanswered confirmation remains owed and is sent by EnviarAceitesPendentes.
  ArquivarIntegrado(nomeArquivo);
}

int TClienteIFood::EnviarAceitesPendentes() {
  // The leading :: picks the free function; without it the name would find this member, which
  // hides it.
  return ::EnviarAceitesPendentes(FConfiguracao.Conexao(), OrigemPedido::IFood,
                                  [this](const QString& reference) { return EnviarConfirmacao(reference); });
}

void TClienteIFood::ArquivarIntegrado(const QString& nomeArquivo) {
  // The result is not looked at: the new-order flag is raised even when there was no file to move.
  MoverArquivoPedido(nomeArquivo, QStringLiteral("Integrados"), nomeArquivo);
  CriarArqPedidos();
  ExibirLog(QString());
}

bool TClienteIFood::VerificarSolicitacaoCancelamento(const QString& reference, const QString& ShortReference) {
  // The file goes by the short number, the sale by the full reference. The file is looked for
  // first, since its presence in the day folder means the order has not been filed as imported.
  if (ExisteArquivoPedido(ShortReference)) {
    // Received but not imported yet: only the file is filed.
    MoverArquivoPedido(ShortReference, QStringLiteral("Canceledos"), NomeArquivoCancelado(ShortReference));
    return true;
  }
  if (VerificarPedidoIntegrado(reference)) {
    ConfirmarCancelamento(reference);
    // The sale is deleted only on 202. With any other status, or no answer, it stays, so no sale
    // vanishes for a cancellation iFood did not take.
    if (FAPI.resposeCode == 202) ExcluirVendaDB(reference);
  }
  return true;
}

// ---------------------------------------------------------------- database

bool TClienteIFood::VerificarPedidoIntegrado(const QString& reference) {
  // Merchant order ids and POS-API references share one origin, so an order is
  // never imported again after a switch of API.
  return PedidoJaIntegrado(FConfiguracao.Conexao(), OrigemPedido::IFood, reference);
}

bool TClienteIFood::MarcarPedidoIntegrado(const QString& reference, const QString& sql) {
  // Looked up first so that the answer tells whether a sale exists; sql must take the key and then
  // the order id, as CondicaoPedidoIntegrado does.
  if (!VerificarPedidoIntegrado(reference)) return false;
  ExecutarSQLParametros(FConfiguracao.Conexao(), sql,
                        ArrayDeVariant(ChaveIntegracaoPedido(OrigemPedido::IFood, reference), reference.trimmed()));
  return true;
}

bool TClienteIFood::ConfirmarNaBase(const QString& reference) {
  return MarcarPedidoIntegrado(reference, FSQL.UpdatePedidoConnfirmado());
}

bool TClienteIFood::CancelarPedidoNoBanco(const QString& reference) {
  return MarcarPedidoIntegrado(reference, FSQL.UpdateCancelamentoPedido());
}

void TClienteIFood::ConfirmarPedidoIntegrado(int pIdVenda) {
  // 0 and below name no sale, for instance the id left by the writer that writes nothing.
  if (pIdVenda <= 0) return;
  ExecutarSQLParametros(FConfiguracao.Conexao(),
                        QStringLiteral("UPDATE VENDA SET PEDIDO_INTEGRACAO_FINALIZOU = TRUE WHERE VEN_001 = :ID"),
                        ArrayDeVariant(pIdVenda));
}

void TClienteIFood::ExcluirVendaDB(const QString& reference) {
  db::Connection& c = FConfiguracao.Conexao();
  // One transaction covers the lookup and the three deletes. FOR UPDATE locks the sale's row, so
  // nobody else changes it between being found and being deleted.
  db::TransactionScope tx(c);
  // Only the iFood order's sale: another channel's order may carry the same number.
  auto q = AbrirConsulta(c, QStringLiteral("SELECT VEN_001, EMP_001 FROM VENDA WHERE ") + CondicaoPedidoIntegrado() +
                                QStringLiteral(" FOR UPDATE"),
                         ArrayDeVariant(ChaveIntegracaoPedido(OrigemPedido::IFood, reference), reference.trimmed()));
  if (q->IsEmpty()) return;
  const int venda = q->FieldByName(QStringLiteral("VEN_001")).AsInteger();
  const int empresa = q->FieldByName(QStringLiteral("EMP_001")).AsInteger();
  // Payments and items go before the sale, so no step leaves rows pointing to a header already
  // gone.
  ExecutarSQLParametros(c, QStringLiteral("DELETE FROM VENDA_PAG_ANTECIPADO WHERE ID_VENDA = :V AND ID_EMPRESA = :E"),
                        ArrayDeVariant(venda, empresa));
  ExecutarSQLParametros(c, QStringLiteral("DELETE FROM VENDAITEM WHERE VEN_001 = :V AND EMP_001 = :E"),
                        ArrayDeVariant(venda, empresa));
  ExecutarSQLParametros(c, QStringLiteral("DELETE FROM VENDA WHERE VEN_001 = :V AND EMP_001 = :E"),
                        ArrayDeVariant(venda, empresa));
  tx.commit();
}

QList<QPair<QString, QString>> TClienteIFood::PedidosDaConsulta(const QString& sql) {
  auto q = AbrirConsulta(FConfiguracao.Conexao(), sql, {});
  // Null when the statement does not select ven_027; the second part of each pair is then empty.
  const db::Field* motivo = q->FindField(QStringLiteral("ven_027"));
  QList<QPair<QString, QString>> r;
  QSet<QString> vistos;
  for (q->First(); !q->Eof(); q->Next()) {
    const QString p = q->FieldByName(QStringLiteral("pedido_ifood")).AsString();
    // The first row of an order wins: rows A, B, A give A and B, with the reason taken from the
    // first A.
    if (p.isEmpty() || vistos.contains(p)) continue;
    vistos.insert(p);
    r.append({p, motivo ? motivo->AsString() : QString()});
  }
  return r;
}

void TClienteIFood::GravarRetornoDespacho(const QString& reference) {
  // Judges the last call made through FAPI, so it must directly follow ConfirmarDispacho for the
  // same order. Any other status writes nothing, and the dispatch is not recorded as told.
  if (FAPI.resposeCode != 202) return;
  ExecutarSQLParametros(FConfiguracao.Conexao(), FSQL.AtualizarBuscarDespacho(),
                        ArrayDeVariant(QString::fromUtf8(FAPI.StatusLine()), reference));
}

void TClienteIFood::BuscarDespacho() {
  // The whole list is read before the first call, so no query stays open during the requests.
  for (const auto& [pedido, motivo] : PedidosDaConsulta(FSQL.BuscarDespacho())) {
    ConfirmarDispacho(pedido);
    GravarRetornoDespacho(pedido);
  }
}

// ---------------------------------------------------------------- what both imports share

bool TClienteIFood::ConfigAceitaAutomaticamenteIntegracao() { return LerIntegracaoAceitaAutomatico(); }

QDateTime TClienteIFood::GetTimeInDate(const QDateTime& momento) { return QDateTime(momento.date(), QTime(0, 0)); }

QDateTime TClienteIFood::GetTimeInDateTime(const QDateTime& momento) {
  const QTime t = momento.time();
  // Rebuilt without milliseconds: 14:05:09.873 becomes 14:05:09.
  return QDateTime(momento.date(), QTime(t.hour(), t.minute(), t.second()));
}

bool TClienteIFood::CasarProduto(const void* chave, const QString& nome, const QString& id, const QString& codigo,
                                 dfe::Currency preco) {
  ExibirLog(QStringLiteral("Consistindo produto ") + nome + QStringLiteral(" código ") + codigo);
  // Item belongs to the writer and is reused for each product, so the id it yields is copied out
  // below before the next call overwrites it.
  TPedidoItem& it = FPedidoInsert->Item;
  it.id_empresa = 1;
  it.descricao = nome;
  it.ExternalId = id;
  it.ExternalCode = codigo;
  // Products without the store's code are known by iFood's id, kept on the
  // product created for them, so the next order finds the same product.
  it.item_id = id;
  it.valor_unitario = preco.ToDouble();
  const bool criado = it.ConsistirProdutos(false);
  // The key is the address of the order's line. The row step must ask with the same object, still
  // alive; a copy of the line would not be found.
  FProdutos[chave] = it.id_produto;
  return criado;
}

int TClienteIFood::ProdutoCasado(const void* chave) const {
  // Uses find because operator[] would insert an entry for an unknown line.
  const auto achado = FProdutos.find(chave);
  return achado == FProdutos.end() ? 0 : achado->second;
}

// Tells failures of the order itself, answered with -1, from those the caller must handle, which
// are thrown on.
long long TClienteIFood::GravarCabecalho(const std::function<void(TIntegracaoPedido&)>& preencher) {
  TIntegracaoPedido& v = *FPedidoInsert;
  long long id = -1;
  const auto recusado = [&](const char* motivo) {
    Justificativa = QStringLiteral("venda NÃO gerada: ") + QString::fromUtf8(motivo);
    ExibirLog(Justificativa);
    return -1LL;
  };
  try {
    v.Inicializar();
    preencher(v);
    id = v.GravarPedido();
  } catch (const db::ConnectionLost&) {
    // Not the order's fault: it must not be refused at iFood for it.
    throw;
  } catch (const db::Error& e) {
    // Already a sale: the caller's transaction tells it apart.
    if (TIntegracaoPedido::JaIntegrado(e)) throw;
    // The -1 reaches ExecutarGravador as a negative sale id and rolls everything back. After a
    // failed statement PostgreSQL accepts no more work in the transaction anyway.
    return recusado(e.what());
  } catch (const std::exception& e) {
    // Failures outside the database, such as one thrown by preencher, refuse the order in the same
    // way.
    return recusado(e.what());
  }
  ExibirLog(QStringLiteral("venda gravado ID: ") + QString::number(id));
  return id;
}

int TClienteIFood::FormaDoCodigo(db::Connection& c, const QString& code) {
  // Remains 0 when neither query finds a row, which is why the second result need not be tested.
  int forma = 0;
  // The ordering makes the choice stable when a code is mapped more than once.
  if (BuscarInteiro(c, forma, QStringLiteral("SELECT ID_FORMA FROM PGTOS_IFOOD WHERE CODE = :CODE ORDER BY ID"),
                    ArrayDeVariant(code)))
    return forma;
  BuscarInteiro(c, forma, QStringLiteral("SELECT FOR_001 FROM FORMAPGTO WHERE FOR_002 = :FORMA ORDER BY FOR_001"),
                ArrayDeVariant(QStringLiteral("NAO IDENTIFICADA")));
  return forma;
}

QString TClienteIFood::MoedaBrasil(dfe::Currency v) {
  QString t = v.Texto(2, QLatin1Char(','));
  // The sign is taken off before grouping; otherwise -123,00 would become "-.123,00".
  const bool negativo = t.startsWith(QLatin1Char('-'));
  if (negativo) t.remove(0, 1);
  // Walks left from the comma in steps of three: in 1234567,89 dots go in at 4 and then 1, giving
  // 1.234.567,89. For 123,00 the first position is 0, so no dot is set.
  for (qsizetype i = t.indexOf(QLatin1Char(',')) - 3; i > 0; i -= 3) t.insert(i, QLatin1Char('.'));
  return (negativo ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + t;
}

TClienteIFood::FracaoSabor TClienteIFood::FracaoDoNome(const QString& nome) {
  const QString inicio = nome.left(3);
  // DeBruto takes ten-thousandths: 5000 is 0.5 and 3330 is 0.333, so three thirds add up to 0.999,
  // not 1.
  if (inicio == QLatin1String("1/2")) return {2, dfe::Currency::DeBruto(5000)};
  if (inicio == QLatin1String("1/3")) return {3, dfe::Currency::DeBruto(3330)};
  if (inicio == QLatin1String("1/4")) return {4, dfe::Currency::DeBruto(2500)};
  return {};
}

std::vector<dfe::Currency> TClienteIFood::DescontoUmaVez(const std::vector<dfe::Currency>& valores,
                                                         dfe::Currency desconto) {
  std::vector<dfe::Currency> partes(valores.size());
  // Returns zeros when there is nothing to share out, and keeps front() and back() below from
  // being called on an empty list.
  if (valores.empty() || desconto == dfe::Currency()) return partes;
  // The parts are amounts taken off, so a negative one raises the first payment.
  if (desconto < dfe::Currency()) {
    partes.front() = desconto;
    return partes;
  }
  // One payment that covers the whole amount is preferred: payments 10 and 30 with 20 to give up
  // yield 0 and 20.
  for (size_t i = 0; i < valores.size(); ++i)
    if (valores[i] >= desconto) {
      partes[i] = desconto;
      return partes;
    }
  // No single payment is enough, so it is spread in order: payments 10 and 15 with 20 to give up
  // yield 10 and 10.
  dfe::Currency resta = desconto;
  for (size_t i = 0; i < valores.size() && resta > dfe::Currency(); ++i) {
    // A negative payment counts as zero, so it takes no share and cannot increase the rest.
    partes[i] = std::min(std::max(valores[i], dfe::Currency()), resta);
    resta -= partes[i];
  }
  // What no payment could hold stays with the last one.
  if (resta > dfe::Currency()) partes.back() += resta;
  // The parts add up to desconto even when the payments fall short: 5 and 10 against 20 yield 5
  // and 15.
  return partes;
}
