/*
 * Writes an order of an online channel as a sale and then settles the acceptance owed to that
 * channel. GravarPedidoUmaVez opens the transaction and runs the connector's callback, inside
 * which GravarPedido inserts the VENDA row and MarcarPedidoImportado sets its flags. The
 * acceptance column links the two halves: 'P' commits with the sale, and EnviarAceitePendente,
 * which refuses to run inside a transaction, later turns it into 'A' or 'R'. A duplicate order is
 * settled by the unique index on the key, whatever PedidoJaIntegrado answered earlier.
 */
#include "common/IntegracaoPedido.h"

#include <QFile>
#include <stdexcept>

#include "common/LargurasColunas.h"
#include "common/TSQL.h"
#include "platform/app/AppPaths.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

// A blank id answers false without a query. The result says whether a row was found; the number
// read into achou is not used. A false answer reserves nothing: another pass may still write the
// order first, and the unique index then stops this one.
bool PedidoJaIntegrado(db::Connection& conexao, OrigemPedido origem, const QString& idPedido) {
  const QString id = idPedido.trimmed();
  if (id.isEmpty()) return false;
  int achou = 0;
  return BuscarInteiro(conexao, achou,
                       QStringLiteral("SELECT 1 FROM VENDA WHERE ") + CondicaoPedidoIntegrado() + QStringLiteral(" LIMIT 1"),
                       ArrayDeVariant(ChaveIntegracaoPedido(origem, id), id));
}

void CriarArquivoPedidosNovos() {
  QFile f(app::resolve(QStringLiteral("Ifood.txt")));
  // Truncating keeps the file at one line however many orders were written. If it cannot be opened
  // nothing is raised, since the order is committed by then.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("TremolinSistemas\r\n");
}

// The connection is kept by reference, so it must outlive the writer and its parts.
TIntegracaoPedido::TIntegracaoPedido(db::Connection& conexao)
    : Item(conexao), Pagamento(conexao), conexao_(conexao) {}

TIntegracaoPedido::~TIntegracaoPedido() = default;

void TIntegracaoPedido::Inicializar() {
  for (QString* t : {&tipo, &ven_023, &cpf_cliente, &pedido_ifood, &desconto_ifood, &observacao_ifood, &id_ifood_novo,
                     &DeliveryDateTime, &Nome_loja, &Merchant_id, &chave_integracao})
    t->clear();
  // The company goes to 0 as well, so it must be set again before GravarPedido: LocalizaCaixa
  // searches by it.
  id = 0;
  id_empresa = 0;
  id_cliente = 0;
  id_usuario = 0;
  entrega = total = desconto = 0;
  sequencia = 0;
  status = 0;
  data_hora = data_hora2 = QDateTime();
  id_caixa_abertura = 0;
  data_agendamento = hora_agendamento = QDateTime();
  b_taxa_entrega = false;
  ifood_status = 0;
  canal = 0;
  RETIRADA_BALCAO = false;
  total_desconto_ifood = TAXA_ADICIONAL_IFOOD = TrocoIfood = 0;
  confirmou_ifood = false;
}

// An empty table gives 0 + 1 = 1; a highest id of 41 gives 42. Nothing is reserved by asking.
long long TIntegracaoPedido::GetNewID() {
  int novo = 0;
  BuscarInteiro(conexao_, novo, QStringLiteral("SELECT COALESCE(MAX(VEN_001),0) + 1 AS ID FROM VENDA"));
  return novo;
}

// PostgreSQL does not roll a sequence back, so an order that fails after this call leaves a gap in
// the numbers.
long long TIntegracaoPedido::GetNewSequencia() {
  QVariant seq;
  BuscarVariant(conexao_, seq, QStringLiteral("SELECT nextval('seq_venda_id') as sequencia"));
  return seq.toLongLong();
}

TIntegracaoPedido::Resultado TIntegracaoPedido::GravarPedidoCompleto(const std::function<void()>& escrever,
                                                                      bool criarArquivoPedidos) {
  return GravarPedidoUmaVez(conexao_, escrever, criarArquivoPedidos);
}

ResultadoGravacaoPedido GravarPedidoUmaVez(db::Connection& conexao, const std::function<void()>& escrever,
                                           bool criarArquivoPedidos) {
  using Resultado = ResultadoGravacaoPedido;
  LargurasColunas::Esquecer();  // the columns as they are now
  try {
    db::TransactionScope tx(conexao);
    escrever();
    tx.commit();
  } catch (const db::ConnectionLost&) {
    // When the connection drops during the commit it is unknown whether the order was stored, so
    // neither result may be answered.
    throw;
  } catch (const db::Error& e) {
    // The exception has already left the scope of tx, so the transaction has ended before the
    // duplicate is reported.
    if (TIntegracaoPedido::JaIntegrado(e)) return Resultado::JaIntegrado;
    throw;
  }
  // Kestrova's panel must never look for an order that is not committed.
  if (criarArquivoPedidos) CriarArquivoPedidosNovos();
  return Resultado::Gravado;
}

// ---------------------------------------------------------------- flags and acceptance

void MarcarPedidoImportado(db::Connection& conexao, long long idVenda, const MarcasPedidoImportado& marcas) {
  // With no flag to set, the UPDATE below would have an empty SET list, which is not valid SQL.
  if (idVenda <= 0 || (!marcas.aceitaAutomatico && !marcas.finalizou)) return;
  QStringList colunas;
  if (marcas.finalizou) colunas << QStringLiteral("PEDIDO_INTEGRACAO_FINALIZOU = TRUE");
  if (marcas.aceitaAutomatico)
    colunas << QStringLiteral("IMPRIMIR_AUTOMATICO = TRUE") << QStringLiteral("CONFIRMOU_IFOOD = TRUE")
            << QStringLiteral("%1 = 'P'").arg(QLatin1String(kColunaAceiteIntegracao));
  ExecutarSQLParametros(conexao,
                        QStringLiteral("UPDATE VENDA SET %1 WHERE VEN_001 = :VEN").arg(colunas.join(QStringLiteral(", "))),
                        ArrayDeVariant(idVenda));
}

// 408 and 429 must be tested before the general refusal, because a refusal is final: it replaces
// the 'P' and the acceptance is not sent again. So 503 stays owed, while 404 and also 302 are
// recorded as refused.
RespostaAceite RespostaAceiteHttp(int status) {
  if (status >= 200 && status < 300) return RespostaAceite::Aceito;
  if (status <= 0 || status == 408 || status == 429 || status >= 500) return RespostaAceite::SemResposta;
  return RespostaAceite::Recusado;
}

namespace {

// Owed and not cancelled, here or by iFood.
const QString kAceiteDevido = QStringLiteral(
    "%1 = 'P' AND COALESCE(SIT_001, 0) <> 2 AND NOT COALESCE(IFOOD_CANCELADO_AUTOMATICO, FALSE)")
                                  .arg(QLatin1String(kColunaAceiteIntegracao));

// The sale's acceptance lock, a session advisory lock on the connection: held
// outside any transaction, over the channel's request; a lost connection
// releases it.
class CadeadoAceite {
 public:
  CadeadoAceite(db::Connection& c, long long idVenda) : c_(c), venda_(idVenda) {
    // The try form returns at once instead of waiting for the holder. PostgreSQL's two-key form
    // takes 32-bit integers, hence the cast. A session may take its own lock again, so this
    // excludes other connections only.
    obtido_ = c_.exec(QStringLiteral("SELECT pg_try_advisory_lock(hashtext($1), $2)"),
                      {QVariant(kNome), QVariant(static_cast<int>(venda_))})
                  ->value(0, 0)
                  .toBool();
  }
  // Only a lock that was obtained is released. No exception may leave the destructor, which can
  // run while another one is already unwinding.
  ~CadeadoAceite() {
    if (!obtido_) return;
    try {
      c_.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext($1), $2)"),
              {QVariant(kNome), QVariant(static_cast<int>(venda_))});
    } catch (...) {
      // A lost connection has released it already.
    }
  }
  // A copy would release the same lock a second time.
  CadeadoAceite(const CadeadoAceite&) = delete;
  CadeadoAceite& operator=(const CadeadoAceite&) = delete;
  bool obtido() const { return obtido_; }

 private:
  // Any program that must be kept out has to hash this same text; changing it on one side ends the
  // mutual exclusion.
  static inline const QString kNome = QStringLiteral("VENDA.ACEITE_INTEGRACAO");
  db::Connection& c_;
  long long venda_;
  bool obtido_ = false;
};

}  // namespace

QVector<AceitePendente> AceitesPendentes(db::Connection& conexao, OrigemPedido origem) {
  // The colon keeps an origin from matching another whose name merely begins with its own. SUBSTR
  // counts from 1: with a prefix of six characters, colon included, the order id starts at 7.
  const QString prefixo = NomeOrigemPedido(origem) + QLatin1Char(':');
  auto q = AbrirConsulta(conexao,
                         QStringLiteral("SELECT VEN_001, SUBSTR(CHAVE_INTEGRACAO, :TAM) FROM VENDA WHERE ") + kAceiteDevido +
                             QStringLiteral(" AND LEFT(CHAVE_INTEGRACAO, :TAMPREFIXO) = :PREFIXO ORDER BY VEN_001"),
                         ArrayDeVariant(prefixo.size() + 1, prefixo.size(), prefixo));
  QVector<AceitePendente> r;
  for (; !q->Eof(); q->Next()) r.push_back({q->Fields(0).AsLargeInt(), q->Fields(1).AsString()});
  return r;
}

bool EnviarAceitePendente(db::Connection& conexao, long long idVenda, const std::function<RespostaAceite()>& enviar) {
  // Inside a transaction, a rollback could undo the record of an answer the channel has already
  // given.
  if (idVenda <= 0 || conexao.InTransaction())
    throw std::logic_error("the acceptance of an imported order is sent after its commit");
  // Held until the function returns, so it covers the check, the request and the record.
  const CadeadoAceite cadeado(conexao, idVenda);
  if (!cadeado.obtido()) return false;  // another pass is sending it now
  // Read under the lock: a pass that held it before has recorded its answer.
  int devido = 0;
  if (!BuscarInteiro(conexao, devido, QStringLiteral("SELECT 1 FROM VENDA WHERE VEN_001 = :VEN AND ") + kAceiteDevido,
                     ArrayDeVariant(idVenda)))
    return false;
  // If enviar raises, the lock is released and the mark stays 'P', so a later pass tries again.
  const RespostaAceite resposta = enviar();
  if (resposta == RespostaAceite::SemResposta) return true;  // still owed: the next pass sends it
  // The condition on 'P' leaves alone a mark that something else changed while the request was
  // running.
  ExecutarSQLParametros(conexao,
                        QStringLiteral("UPDATE VENDA SET %1 = :RESPOSTA, %2 = LOCALTIMESTAMP WHERE VEN_001 = :VEN "
                                       "AND %1 = 'P'")
                            .arg(QLatin1String(kColunaAceiteIntegracao), QLatin1String(kColunaDataAceiteIntegracao)),
                        ArrayDeVariant(resposta == RespostaAceite::Aceito ? QStringLiteral("A") : QStringLiteral("R"),
                                       idVenda));
  return true;
}

int EnviarAceitesPendentes(db::Connection& conexao, OrigemPedido origem,
                           const std::function<RespostaAceite(const QString& idPedido)>& enviar) {
  int enviados = 0;
  // The list is only a snapshot; each sale is checked again under its lock. An error ends the loop
  // and the remaining sales stay owed.
  for (const AceitePendente& p : AceitesPendentes(conexao, origem))
    if (EnviarAceitePendente(conexao, p.idVenda, [&] { return enviar(p.idPedido); })) ++enviados;
  // Counts requests made, including those refused or left without an answer.
  return enviados;
}

long long TIntegracaoPedido::LocalizaCaixa() {
  int caixa = 0;
  BuscarInteiro(conexao_, caixa,
                QStringLiteral("select id_caixa from caixa where id_situacao = 4 and id_empresa = :EMP"
                               " order by id_caixa desc limit 1"),
                ArrayDeVariant(id_empresa));
  return caixa > 0 ? caixa : 0;
}

bool TIntegracaoPedido::JaIntegrado(const db::Error& erro) {
  // The SQLSTATE covers every unique index, so the index name in the message tells this one apart.
  // Renaming the index in the database would turn duplicates into raised errors.
  return erro.sqlState() == QLatin1String("23505") &&
         QString::fromUtf8(erro.what()).contains(QLatin1String("idx_venda_chave_integracao"));
}

long long TIntegracaoPedido::GravarPedido() {
  const TSQL sql;
  db::TransactionScope tx(conexao_);
  // The running number and the cash session are looked up here, replacing whatever the caller had
  // put in those two fields.
  id = InserirVendaComProximoId(conexao_, [&](int novo) {
    sequencia = GetNewSequencia();
    id_caixa_abertura = LocalizaCaixa();
    db::Query q(&conexao_);
    q.SQL.setText(sql.InserirVenda());
    auto p = [&](const char* nome, const QVariant& v) { q.ParamByName(QString::fromLatin1(nome)).setValue(v); };
    // The channel's texts, cut to their columns (the order ids stay whole).
    auto texto = [&](const char* nome, const QString& t) {
      // The parameter's name doubles as the column's name for the width lookup; a parameter named
      // otherwise would find no width and go in uncut.
      p(nome, LargurasColunas::Cortar(conexao_, QStringLiteral("venda"), QString::fromLatin1(nome), t));
    };
    p("ID", novo);
    p("ID_EMPRESA", id_empresa);
    p("ID_CLIENTE", id_cliente);
    p("ID_USUARIO", id_usuario);
    p("ENTREGA", ArredondarMoeda4(entrega));
    // Only desconto lowers the total; the DESCONTO column takes desconto_total. With total 50.00,
    // desconto 0 and desconto_total 5.00, the row holds TOTAL 50.00 and DESCONTO 5.00.
    p("TOTAL", ArredondarMoeda4(total - desconto));
    p("TIPO", tipo);
    p("SEQUENCIA", sequencia);
    p("STATUS", status);
    p("DATA_HORA", data_hora);
    p("DATA_HORA2", data_hora2);
    p("VEN_023", ven_023);
    texto("CPF_CLIENTE", cpf_cliente);
    p("ID_CAIXA_ABERTURA", id_caixa_abertura > 0 ? QVariant(id_caixa_abertura) : QVariant());
    p("PEDIDO_IFOOD", pedido_ifood);
    p("DESCONTO", ArredondarMoeda4(desconto_total));
    texto("DESCONTO_IFOOD", desconto_ifood);
    // Upper-casing can lengthen a text (ß becomes SS), so the cut to the column's width comes
    // after it.
    texto("OBSERVACAO_IFOOD", observacao_ifood.left(200).toUpper());
    p("DATA_AGENDAMENTO", data_agendamento.isValid() ? QVariant(data_agendamento.date()) : QVariant());
    p("HORA_AGENDAMENTO", hora_agendamento.isValid() ? QVariant(hora_agendamento.time()) : QVariant());
    p("B_TAXA_ENTREGA", b_taxa_entrega);
    p("IFOOD_STATUS", ifood_status);
    p("CANAL", canal);
    texto("ID_IFOOD_NOVO", id_ifood_novo);
    p("RETIRADA_BALCAO", RETIRADA_BALCAO);
    p("TOTAL_DESCONTO_IFOOD", ArredondarMoeda4(total_desconto_ifood));
    p("TAXA_ADICIONAL_IFOOD", ArredondarMoeda4(TAXA_ADICIONAL_IFOOD));
    p("TROCO_IFOOD", ArredondarMoeda4(TrocoIfood));
    p("TROCO_NOVO", TROCO_NOVO);
    p("CONFIRMOU_IFOOD", confirmou_ifood);
    p("DELIVERYDATETIME", DeliveryDateTime.trimmed().isEmpty() ? QVariant() : QVariant(DeliveryDateTime));
    texto("MERCHANT_ID", Merchant_id);
    texto("NOME_LOJA", Nome_loja);
    p("DESCONTO_TOTAL", desconto_total);
    p("VEN_025", ven_025 >= 1 ? QVariant(ven_025) : QVariant());
    // Nulls do not collide in a unique index by PostgreSQL's default, whereas two empty strings
    // would.
    p("CHAVE_INTEGRACAO", chave_integracao.isEmpty() ? QVariant() : QVariant(chave_integracao));
    q.ExecSQL();
  });
  sql.QtdeCompraCliente(conexao_, id_cliente);
  tx.commit();
  // Keeps this order's schedule from passing to the next one written with the same object.
  data_agendamento = hora_agendamento = QDateTime();
  return id;
}
