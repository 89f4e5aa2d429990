/*
 * Posts, reverses and totals the money movements of a cash session. The posting routines end in
 * inserirItensCaixa, which checks that the session is open, takes the numbering lock and inserts
 * the rows, all in one transaction; a reversal is an ordinary posting with the direction turned
 * round. The running counters take the same open-session check and then add to the session's row.
 * The totals only read, and depend on the type and classification letters that the postings store.
 * Projeto supplies the current company, and for the balance also the session, so both must be set
 * before these routines run.
 */
#include "shell/Caixa.h"

#include <QVariant>
#include <QtGlobal>
#include <algorithm>

#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// Runs a query that yields a single sum and rounds it to cents. The SQL passed in must name both
// :CAIXA and :EMP, because both are bound here whatever the text says.
double somaCaixa(db::Connection& conexao, const QString& sql, int idCaixa) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, sql);
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);  // session ids repeat between companies
  q->Open();
  // An aggregate without GROUP BY yields one row even when nothing matches, and the callers turn
  // its NULL into 0 in SQL, so the empty case is only a fallback.
  return q->IsEmpty() ? 0.0 : txt::ArredondarMoeda(q->Fields(0).AsFloat());
}

}  // namespace

// The message carries the session number for the operator, and idCaixa_ keeps it for code that
// catches the error. Qt's toStdString() encodes as UTF-8, so what() has to be read back as UTF-8
// to keep the accents.
CaixaFechadoErro::CaixaFechadoErro(int idCaixa)
    : std::runtime_error(QStringLiteral("O caixa %1 foi fechado (ou não está mais aberto). Nada foi lançado nele: "
                                        "abra ou selecione um caixa aberto e tente novamente.")
                             .arg(idCaixa)
                             .toStdString()),
      idCaixa_(idCaixa) {}

// Reads and locks the session row in one statement. When a closing holds the row, the SELECT waits
// and, under read committed, then returns the row as the closing left it, so the state tested is
// the one after the wait.
bool BloquearCaixaAberto(db::Connection& conexao, int idCaixa, int idEmpresa) {
  // No session selected: the answer is given without a query, and no lock is taken.
  if (idCaixa <= 0) return false;
  // Key share: postings do not wait for each other here (their numbering lock
  // orders them), only for a closing that holds the row for update.
  auto q = NovaQuery(conexao);
  // In PostgreSQL a key-share lock does not conflict with an UPDATE that leaves the key columns
  // alone, so the counters below can still be raised while other postings hold this lock.
  DefinirSQL(*q, QStringLiteral("SELECT ID_SITUACAO FROM CAIXA WHERE ID_CAIXA = :CAIXA AND ID_EMPRESA = :EMP "
                                "FOR KEY SHARE"));
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->Open();
  // A session that is missing, belongs to another company or is in a state other than 4 gives the
  // same false; the caller cannot tell them apart.
  return !q->IsEmpty() && q->Fields(0).AsInteger() == 4;
}

void VerificarCaixaAberto(db::Connection& conexao, int idCaixa, int idEmpresa) {
  // Call this before the first write of a transaction, so that a refusal leaves nothing to undo.
  if (!BloquearCaixaAberto(conexao, idCaixa, idEmpresa)) throw CaixaFechadoErro(idCaixa);
}

namespace {

// Numbers and inserts movements of one cash session in one statement under
// the session's guard and numbering lock; with `empresaVenda` above 0 the
// sales they name move into the session in the same statement.
QVector<int> inserirItensCaixa(db::Connection& conexao, int idEmpresa, const QVector<ItemCaixa>& itens,
                               int empresaVenda, bool guardaFeita) {
  QVector<int> numeros;
  // An empty list ends here, before the clock is read or a lock is taken, so it raises no error
  // even when the session is closed.
  if (itens.isEmpty()) return numeros;
  // An amount past what the system takes (NaN, 1e20) is refused before
  // anything is written.
  for (const ItemCaixa& item : itens)
    if (!txt::ValorNaFaixa(item.dValor)) throw txt::ValorForaDaFaixaErro(item.dValor);
  // The session of the first movement counts for the whole list; the idCaixa of the others is not
  // looked at.
  const int idCaixa = itens.first().idCaixa;
  // Read once, so the movements of one call share the same date and time.
  const QDateTime agora = AgoraServidor(conexao);
  // Opened before the guard and the lock, since both last only until the end of the transaction:
  // with a scope opened later they would be gone before the INSERT.
  db::TransactionScope tx(conexao);
  // The session's guard (its row in key share, waiting for a closing that
  // holds it), then the numbering lock, in one statement of their own: the
  // INSERT below then reads the highest number with a snapshot taken after
  // the other poster committed.
  if (guardaFeita) {
    // The caller already holds the session row, so only the numbering lock is still needed. It
    // must come before the INSERT that reads the highest number.
    BloquearTabelaChave(conexao, QStringLiteral("caixaitem"), idCaixa);
  } else {
    // Doing both in one SELECT saves a round trip. The scalar subquery gives NULL when no such
    // session exists in the company, while the outer SELECT still returns its one row.
    auto g = NovaQuery(conexao);
    DefinirSQL(*g, QStringLiteral("SELECT (SELECT ID_SITUACAO FROM CAIXA WHERE ID_CAIXA = :CAIXA AND ID_EMPRESA = :EMP "
                                  "FOR KEY SHARE) AS SITUACAO, pg_advisory_xact_lock(hashtext('caixaitem'), :CAIXA)"));
    g->ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
    g->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
    g->Open();
    // NULL means there is no such session. The throw comes before any write, and the advisory lock
    // goes with the transaction.
    if (idCaixa <= 0 || g->Fields(0).IsNull() || g->Fields(0).AsInteger() != 4) throw CaixaFechadoErro(idCaixa);
  }
  // Two lists of SQL text: the VALUES rows, and the names of the sale parameters for the IN list
  // of the UPDATE.
  QStringList linhas, vendas;
  for (int i = 0; i < itens.size(); ++i) {
    // Builds one VALUES row per movement: the first position is its order from 1, the rest are
    // parameters numbered from 0. For i = 1 the row starts "(2, :T1, :VALOR1, :OBS1". Only numbers
    // enter the text; the values themselves are bound further down.
    linhas << QStringLiteral("(%1, :T%2, :VALOR%2, :OBS%2, :FORMA%2, :VEN%2, :ITEMENC%2, :ENC%2, :CLASS%2,"
                             " :ANTECIPADO%2, :CPAGAR%2, :CRECEBER%2, :ENCOMENDA%2)")
                  .arg(i + 1)
                  .arg(i);
    // Reuses the name :VENn from the VALUES row, so one bound value serves both places. A movement
    // without a sale stays out of the list, as its parameter is NULL.
    if (empresaVenda > 0 && itens[i].idVenda > 0) vendas << QStringLiteral(":VEN%1").arg(i);
  }
  db::Query q(&conexao);
  QString sql;
  // The UPDATE sits in a WITH clause that the INSERT never reads; PostgreSQL still runs a
  // data-modifying WITH to completion. Without any sale the clause is left out, since an empty IN
  // () is not valid SQL.
  if (!vendas.isEmpty())
    sql = QStringLiteral("WITH VENDAS AS (UPDATE VENDA SET ID_CAIXA_ABERTURA = :CAIXA WHERE VEN_001 IN (%1) "
                         "AND EMP_001 = :EMPVENDA) ")
              .arg(vendas.join(QStringLiteral(", ")));
  // Each movement gets the session's highest number plus its order: with 7 as the highest, three
  // movements become 8, 9 and 10, and an empty session starts at 1. The casts are needed because a
  // VALUES column that holds only NULLs is taken as text, which does not go into an integer or
  // boolean column by itself.
  sql += QStringLiteral(
             "INSERT INTO CAIXAITEM (ID_CAIXA, ID_EMPRESA, ITEM, TIPO_MOVIMENTO, VALOR, DATA, HORA, OBSERVACAO, "
             "  ID_FORMAPGTO, ID_VENDA, ITEM_ENCERRAVENDA, ID_ENCERRAVENDA, CLASSIFICACAO, ANTECIPADO, ID_CPAGAR, "
             "  ID_CRECEBER, VIA_ENCOMENDA) "
             "SELECT :CAIXA, :EMP, N.MAIOR + V.ORDEM, V.TIPO, V.VALOR, :DATA, :HORA, V.OBS, CAST(V.FORMA AS INTEGER), "
             "  CAST(V.VEN AS INTEGER), CAST(V.ITEMENC AS INTEGER), CAST(V.ENC AS INTEGER), V.CLASS, "
             "  CAST(V.ANTECIPADO AS BOOLEAN), CAST(V.CPAGAR AS INTEGER), CAST(V.CRECEBER AS INTEGER), "
             "  CAST(V.ENCOMENDA AS BOOLEAN) "
             "  FROM (SELECT COALESCE(MAX(ITEM), 0) AS MAIOR FROM CAIXAITEM "
             "         WHERE ID_CAIXA = :CAIXA AND ID_EMPRESA = :EMP) N, "
             "       (VALUES %1) V (ORDEM, TIPO, VALOR, OBS, FORMA, VEN, ITEMENC, ENC, CLASS, ANTECIPADO, CPAGAR, "
             "                      CRECEBER, ENCOMENDA) "
             "ORDER BY V.ORDEM "
             "RETURNING ITEM")
             .arg(linhas.join(QStringLiteral(", ")));
  q.SQL.setText(sql);
  q.ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
  q.ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  // This parameter exists only when the WITH clause was added, so the condition must match the one
  // that built the SQL.
  if (!vendas.isEmpty()) q.ParamByName(QStringLiteral("EMPVENDA")).setAsInteger(empresaVenda);
  q.ParamByName(QStringLiteral("DATA")).setAsDateTime(agora);
  q.ParamByName(QStringLiteral("HORA")).setAsTime(agora.time());
  for (int i = 0; i < itens.size(); ++i) {
    const ItemCaixa& item = itens[i];
    // Finds the parameter of the current movement: p("VALOR") for i = 2 is VALOR2. The names must
    // match those written into the VALUES rows above.
    auto p = [&](const char* nome) -> db::Param& {
      return q.ParamByName(QLatin1String(nome) + QString::number(i));
    };
    // Raised to capitals because the totals compare the column with 'E' and 'S'. The
    // classification below is stored as given, so callers have to pass it in capitals for the
    // totals to find it.
    p("T").setAsString(item.sTipoMovimento.toUpper());
    // Rounded before storing, so the sums add up whole cents.
    p("VALOR").setAsFloat(txt::ArredondarMoeda(item.dValor));
    p("OBS").setAsString(item.sObservacao);
    p("FORMA").setAsInteger(item.idFormaPgto);
    // A sale of 0 becomes NULL, so it cannot be taken for a real sale number by the queries that
    // join on this column.
    p("VEN").setValue(idOuNulo(item.idVenda));
    p("ITEMENC").setValue(idOuNulo(item.iItemEncerraVenda));
    p("ENC").setValue(idOuNulo(item.idEncerraVenda));
    p("CLASS").setAsString(item.sClassificacao);
    p("ANTECIPADO").setAsBoolean(item.bAntecipado);
    p("CPAGAR").setValue(idOuNulo(item.idCPagar));
    // NULL matters here: TotaisCaixaPorForma counts the rows whose ID_CRECEBER is not NULL, so a
    // stored 0 would pass for a receipt of a receivable.
    p("CRECEBER").setValue(idOuNulo(item.idCReceber));
    p("ENCOMENDA").setAsBoolean(item.bViaEncomenda);
  }
  // Opened rather than executed, because RETURNING hands back the numbers as rows.
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) numeros << q.Fields(0).AsInteger();
  // SQL does not promise an order for RETURNING. Numbers rise with the position in the list, so
  // sorting 9, 8, 10 into 8, 9, 10 puts them back beside their movements.
  std::sort(numeros.begin(), numeros.end());  // in the order of the movements given
  tx.commit();
  return numeros;
}

}  // namespace

// Passes 0 as the company of the sales, which leaves the sale in the session it is in. A caller
// that wants the sale to follow the money uses LancarItemCaixa.
int InserirItemCaixa(db::Connection& conexao, int idEmpresa, const ItemCaixa& item) {
  return inserirItensCaixa(conexao, idEmpresa, {item}, 0, false).value(0);
}

int LancarItemCaixa(db::Connection& conexao, const ItemCaixa& item) {
  // The sale belongs to the cash session that received its latest money. Sale
  // numbers repeat between companies: only the session company's sale moves.
  return inserirItensCaixa(conexao, Projeto.iEmp, {item}, Projeto.iEmp, false).value(0);
}

// With guardaFeita true the session state is not read again, so the caller's transaction must
// still be open and must hold the lock from BloquearCaixaAberto or VerificarCaixaAberto on this
// same connection.
QVector<int> LancarItensCaixa(db::Connection& conexao, const QVector<ItemCaixa>& itens, bool guardaFeita) {
  return inserirItensCaixa(conexao, Projeto.iEmp, itens, Projeto.iEmp, guardaFeita);
}

void LancarItemCaixa(int idCaixa, int idFormaPgto, const QString& sTipoMovimento, double dValor,
                     const QString& sObservacao, int idVenda, int idEncerraVenda, int iItemEncerraVenda, bool bAntecipado,
                     const QString& sClassificacao, int idCPagar, int idCReceber, bool bViaEncomenda) {
  // The number the movement received is dropped here; code that needs it calls the form that takes
  // a connection.
  LancarItemCaixa(ConexaoPrincipal(), ItemCaixa{.idCaixa = idCaixa,
                                                .idFormaPgto = idFormaPgto,
                                                .sTipoMovimento = sTipoMovimento,
                                                .dValor = dValor,
                                                .sObservacao = sObservacao,
                                                .idVenda = idVenda,
                                                .idEncerraVenda = idEncerraVenda,
                                                .iItemEncerraVenda = iItemEncerraVenda,
                                                .bAntecipado = bAntecipado,
                                                .sClassificacao = sClassificacao,
                                                .idCPagar = idCPagar,
                                                .idCReceber = idCReceber,
                                                .bViaEncomenda = bViaEncomenda});
}

bool EstornarMovimentoCaixa(int idCaixa, int iItem, int idEmpresa) {
  return EstornarMovimentoCaixa(ConexaoPrincipal(), idCaixa, iItem, idEmpresa);
}

// Reads the original together with its open session, turns type and classification round, and
// posts the result with LancarItemCaixa. An entry of 10.00 classified 'V' with number 3 becomes an
// exit of 10.00 classified 'E' with the note "Estorno do movimento 3". It does not look for an
// earlier reversal; EstornarCaixaVenda sorts those out before it calls.
bool EstornarMovimentoCaixa(db::Connection& conexao, int idCaixa, int iItem, int idEmpresa) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral(
                     "SELECT CI.ID_FORMAPGTO, CI.VALOR, CI.ID_CPAGAR, CI.ID_CRECEBER, CI.ITEM_ENCERRAVENDA, "
                     "       CI.ID_ENCERRAVENDA, CI.ANTECIPADO, CI.TIPO_MOVIMENTO, CI.ID_VENDA, CI.CLASSIFICACAO "
                     "  FROM CAIXAITEM CI "
                     "  JOIN CAIXA C ON C.ID_CAIXA = CI.ID_CAIXA AND C.ID_EMPRESA = CI.ID_EMPRESA "
                     " WHERE CI.ID_CAIXA = :CAIXA AND CI.ITEM = :ITEM AND CI.ID_EMPRESA = :EMP AND C.ID_SITUACAO = 4"));
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
  q->ParamByName(QStringLiteral("ITEM")).setAsInteger(iItem);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->Open();
  // This read takes no lock. If the session is closed between here and the posting, the guard in
  // LancarItemCaixa raises CaixaFechadoErro instead of false being returned.
  if (q->IsEmpty()) return false;

  auto campo = [&](const char* nome) -> db::Field& { return q->FieldByName(QString::fromLatin1(nome)); };
  QString tipo, classificacao;
  // An exit comes back as other credit whatever it was. SaldoCaixaAtual subtracts 'R' and 'D' and
  // adds 'C', so a withdrawal of 50.00 and its reversal cancel out.
  if (campo("TIPO_MOVIMENTO").AsString().toUpper() == QLatin1String("S")) {
    tipo = QStringLiteral("E");
    classificacao = QStringLiteral("C");
  } else {
    tipo = QStringLiteral("S");
    // A sale receipt gets 'E', which SaldoCaixaAtual does not subtract: the receipt leaves that
    // balance by itself once its closing is no longer at SIT_001 1, as CancelarVenda brings about.
    // With 'D' the same money would go out twice.
    classificacao = campo("CLASSIFICACAO").AsString().toUpper() == QLatin1String("V") ? QStringLiteral("E")
                                                                                      : QStringLiteral("D");
  }
  // The amount is posted without its sign, since the direction rests on the type alone. The sale,
  // closing, payable and receivable are carried over so the reversal can be traced to the same
  // documents.
  LancarItemCaixa(conexao, {.idCaixa = idCaixa,
                            .idFormaPgto = campo("ID_FORMAPGTO").AsInteger(),
                            .sTipoMovimento = tipo,
                            .dValor = qAbs(campo("VALOR").AsFloat()),
                            .sObservacao = QStringLiteral("Estorno do movimento %1").arg(iItem),
                            .idVenda = campo("ID_VENDA").AsInteger(),
                            .idEncerraVenda = campo("ID_ENCERRAVENDA").AsInteger(),
                            .iItemEncerraVenda = campo("ITEM_ENCERRAVENDA").AsInteger(),
                            .bAntecipado = campo("ANTECIPADO").AsBoolean(),
                            .sClassificacao = classificacao,
                            .idCPagar = campo("ID_CPAGAR").AsInteger(),
                            .idCReceber = campo("ID_CRECEBER").AsInteger()});
  return true;
}

double SaldoCaixaAtual() { return SaldoCaixaAtual(ConexaoPrincipal()); }

double SaldoCaixaAtual(db::Connection& conexao) {
  auto q = NovaQuery(conexao);
  // Four independent sums, each 0 when it finds nothing: opening 100.00, receipts 50.00, supplies
  // and credits 20.00, withdrawals and debits 30.00 give 140.00. The closing is tested with EXISTS
  // instead of a join, because several matching payment rows would otherwise count one receipt
  // more than once.
  DefinirSQL(*q, QStringLiteral(
                     "SELECT COALESCE((SELECT C.VALOR_INICIAL FROM CAIXA C "
                     "                  WHERE C.ID_CAIXA = :CAIXA AND C.ID_EMPRESA = :EMP), 0.00) "
                     "     + COALESCE((SELECT SUM(CI.VALOR) FROM CAIXAITEM CI "
                     "                   JOIN VENDA V ON V.VEN_001 = CI.ID_VENDA AND V.EMP_001 = CI.ID_EMPRESA "
                     "                  WHERE CI.ID_CAIXA = :CAIXA AND CI.ID_EMPRESA = :EMP "
                     "                    AND CI.TIPO_MOVIMENTO = 'E' AND CI.CLASSIFICACAO = 'V' "
                     "                    AND V.VEN_024 IN ('M', 'D', 'B', 'C', 'P') "
                     "                    AND EXISTS (SELECT 1 FROM ENCERRAVENDA EV "
                     "                                  JOIN ENCERRAVENDAITEM EI "
                     "                                    ON EI.ENC_001 = EV.ENC_001 AND EI.EMP_001 = EV.EMP_001 "
                     "                                 WHERE EV.VEN_001 = V.VEN_001 AND EV.EMP_001 = V.EMP_001 "
                     "                                   AND EV.SIT_001 = 1 AND EI.ITE_001 = CI.ITEM_ENCERRAVENDA)), 0.00) "
                     "     + COALESCE((SELECT SUM(CI.VALOR) FROM CAIXAITEM CI "
                     "                  WHERE CI.ID_CAIXA = :CAIXA AND CI.ID_EMPRESA = :EMP "
                     "                    AND CI.TIPO_MOVIMENTO = 'E' AND CI.CLASSIFICACAO IN ('S', 'C')), 0.00) "
                     "     - COALESCE((SELECT SUM(CI.VALOR) FROM CAIXAITEM CI "
                     "                  WHERE CI.ID_CAIXA = :CAIXA AND CI.ID_EMPRESA = :EMP "
                     "                    AND CI.TIPO_MOVIMENTO = 'S' AND CI.CLASSIFICACAO IN ('R', 'D')), 0.00) AS SALDO"));
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(Projeto.iIDCaixa);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  // No test for an empty result: a SELECT without FROM returns one row in any case.
  return txt::ArredondarMoeda(q->Fields(0).AsFloat());
}

void TotaisCaixaPorForma(int idCaixa, double& dDinheiro, double& dCheque, double& dDebito, double& dCredito,
                         double& dOutros, double& dTransferencia, double& dOnline) {
  TotaisCaixaPorForma(ConexaoPrincipal(), idCaixa, dDinheiro, dCheque, dDebito, dCredito, dOutros, dTransferencia,
                      dOnline);
}

void TotaisCaixaPorForma(db::Connection& conexao, int idCaixa, double& dDinheiro, double& dCheque, double& dDebito,
                         double& dCredito, double& dOutros, double& dTransferencia, double& dOnline) {
  // The query returns rows only for the kinds that had receipts, so without this the others would
  // keep whatever the caller's variables held.
  dDinheiro = dCheque = dDebito = dCredito = dOutros = dTransferencia = dOnline = 0;
  auto q = NovaQuery(conexao);
  // The LEFT JOIN keeps movements whose payment method is not in FORMAPGTO; they form a group with
  // a NULL kind, which the loop passes over.
  DefinirSQL(*q, QStringLiteral("SELECT F.SFI_CODIGO, SUM(CI.VALOR) AS TOTAL "
                                "  FROM CAIXAITEM CI "
                                "  LEFT JOIN FORMAPGTO F ON F.FOR_001 = CI.ID_FORMAPGTO AND F.EMP_001 = CI.ID_EMPRESA "
                                " WHERE CI.ID_CAIXA = :CAIXA AND CI.ID_EMPRESA = :EMP AND CI.TIPO_MOVIMENTO = 'E' "
                                "   AND CI.VALOR > 0 AND CI.ID_CRECEBER IS NOT NULL "
                                " GROUP BY F.SFI_CODIGO"));
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  while (!q->Eof()) {
    const double total = txt::ArredondarMoeda(q->Fields(1).AsFloat());
    if (!q->Fields(0).IsNull()) {
      // Codes 3 and 4 do not follow the order of the out parameters: 4 is debit and 3 is credit. A
      // kind without a case is not added to another one.
      switch (q->Fields(0).AsInteger()) {
        case 1: dDinheiro = total; break;
        case 2: dCheque = total; break;
        case 4: dDebito = total; break;
        case 3: dCredito = total; break;
        case 10: dOutros = total; break;
        case 11:
        // Two kinds share this value and arrive as separate rows, so it has to add: 30.00 of kind
        // 11 and 20.00 of kind 17 give 50.00, where an assignment would keep just the last row.
        case 17: dTransferencia = txt::ArredondarMoeda(dTransferencia + total); break;
        case 12: dOnline = total; break;
        default: break;
      }
    }
    q->Next();
  }
}

double TotalVendasCaixa(int idCaixa) { return TotalVendasCaixa(ConexaoPrincipal(), idCaixa); }

// Counts a sale in the session named by ID_CAIXA_ABERTURA, which LancarItemCaixa moves along with
// the money. A sale paid in two sessions therefore counts whole in the later one.
double TotalVendasCaixa(db::Connection& conexao, int idCaixa) {
  return somaCaixa(conexao, QStringLiteral("SELECT COALESCE(SUM(VEN_009), 0) FROM VENDA "
                                  " WHERE ID_CAIXA_ABERTURA = :CAIXA AND EMP_001 = :EMP AND SIT_001 = 1"),
                   idCaixa);
}

double TotalDescontoCaixa(int idCaixa) { return TotalDescontoCaixa(ConexaoPrincipal(), idCaixa); }

// Takes sales in any state but 2, so its set is wider than that of TotalVendasCaixa, which takes
// state 1 alone. A NULL state fails the comparison and stays out.
double TotalDescontoCaixa(db::Connection& conexao, int idCaixa) {
  return somaCaixa(conexao, QStringLiteral("SELECT COALESCE(SUM(COALESCE(DESCONTO_TOTAL, 0.00)), 0) FROM VENDA "
                                  " WHERE ID_CAIXA_ABERTURA = :CAIXA AND EMP_001 = :EMP AND SIT_001 <> 2"),
                   idCaixa);
}

double TotalAcrescimoCaixa(int idCaixa) { return TotalAcrescimoCaixa(ConexaoPrincipal(), idCaixa); }

// With VEN_008 at 15.00 and cover charges of 6.00 and 4.00 the sale adds 5.00. Each column has its
// own COALESCE, because one NULL would make the whole difference NULL and SUM would skip the sale.
double TotalAcrescimoCaixa(db::Connection& conexao, int idCaixa) {
  return somaCaixa(conexao, QStringLiteral("SELECT COALESCE(SUM(COALESCE(VEN_008, 0.0) - COALESCE(VALOR_COUVERT_F, 0.0) "
                                  "                    - COALESCE(VALOR_COUVERT_M, 0.0)), 0) FROM VENDA "
                                  " WHERE ID_CAIXA_ABERTURA = :CAIXA AND EMP_001 = :EMP AND SIT_001 <> 2"),
                   idCaixa);
}

double TotalComissaoCaixa(int idCaixa) { return TotalComissaoCaixa(ConexaoPrincipal(), idCaixa); }

// A waiter whose items carry 80.00 of commission and whose percentage is 50 adds 40.00; with a
// percentage of 0 or NULL, or no USUARIOS row, the full 80.00 counts. Rounding happens once, on
// the final sum, and not per waiter.
double TotalComissaoCaixa(db::Connection& conexao, int idCaixa) {
  // One amount per waiter, summed over the waiters (equal amounts of two
  // waiters both count).
  return somaCaixa(conexao, QStringLiteral(
                       "SELECT COALESCE(SUM(G.VALOR), 0) FROM ( "
                       "  SELECT VI.GAR_001, "
                       "         CASE WHEN COALESCE(U.PERC_COMISSAO_VENDEDOR, 0) > 0 "
                       "              THEN SUM(COALESCE(VI.VALOR_COMISSAO, 0)) * U.PERC_COMISSAO_VENDEDOR / 100 "
                       "              ELSE SUM(COALESCE(VI.VALOR_COMISSAO, 0)) END AS VALOR "
                       "    FROM VENDA V "
                       "    JOIN VENDAITEM VI ON VI.VEN_001 = V.VEN_001 AND VI.EMP_001 = V.EMP_001 "
                       "    LEFT JOIN USUARIOS U ON U.USU_001 = VI.GAR_001 "
                       "   WHERE V.ID_CAIXA_ABERTURA = :CAIXA AND V.EMP_001 = :EMP AND V.SIT_001 <> 2 AND VI.SIT_001 <> 2 "
                       "     AND VI.GAR_001 IS NOT NULL AND VI.ITE_005 > 0 "
                       "   GROUP BY VI.GAR_001, U.PERC_COMISSAO_VENDEDOR) G"),
                   idCaixa);
}

double TotalRecebidoCodigo19Caixa(int idCaixa) { return TotalRecebidoCodigo19Caixa(ConexaoPrincipal(), idCaixa); }

// Sums entries only. A reversal is an exit, so it does not lower this total.
double TotalRecebidoCodigo19Caixa(db::Connection& conexao, int idCaixa) {
  return somaCaixa(conexao, QStringLiteral("SELECT COALESCE(SUM(COALESCE(CI.VALOR, 0.00)), 0) "
                                  "  FROM CAIXAITEM CI "
                                  "  JOIN FORMAPGTO F ON F.FOR_001 = CI.ID_FORMAPGTO AND F.EMP_001 = CI.ID_EMPRESA "
                                  " WHERE CI.ID_CAIXA = :CAIXA AND CI.ID_EMPRESA = :EMP AND CI.TIPO_MOVIMENTO = 'E' "
                                  "   AND CI.CLASSIFICACAO = 'V' "
                                  "   AND F.SFI_CODIGO = 19"),
                   idCaixa);
}

double TotalRecebidoPeriodo(const QDateTime& dInicio, const QDateTime& dFim) {
  return TotalRecebidoPeriodo(ConexaoPrincipal(), dInicio, dFim);
}

// Both limits belong to the period, as BETWEEN includes its ends. CAIXAITEM.DATA is written from
// the server's clock, so the limits are compared with server time.
double TotalRecebidoPeriodo(db::Connection& conexao, const QDateTime& dInicio, const QDateTime& dFim) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT COALESCE(SUM(COALESCE(CI.VALOR, 0.00)), 0) "
                                "  FROM CAIXAITEM CI "
                                "  JOIN FORMAPGTO F ON F.FOR_001 = CI.ID_FORMAPGTO AND F.EMP_001 = CI.ID_EMPRESA "
                                " WHERE CI.DATA BETWEEN :INICIO AND :FIM AND CI.TIPO_MOVIMENTO = 'E' "
                                "   AND CI.CLASSIFICACAO = 'V' AND F.SFI_CODIGO = 19"));
  q->ParamByName(QStringLiteral("INICIO")).setAsDateTime(dInicio);
  q->ParamByName(QStringLiteral("FIM")).setAsDateTime(dFim);
  q->Open();
  return q->IsEmpty() ? 0.0 : txt::ArredondarMoeda(q->Fields(0).AsFloat());
}

void SomarRecebimentoFiadoCaixa(int idCaixa, int idEmpresa, double dValor) {
  SomarRecebimentoFiadoCaixa(ConexaoPrincipal(), idCaixa, idEmpresa, dValor);
}

void SomarRecebimentoFiadoCaixa(db::Connection& conexao, int idCaixa, int idEmpresa, double dValor) {
  // The scope comes before the check, so the lock on the session lasts until the counter is
  // written and a closing cannot slip in between.
  db::TransactionScope tx(conexao);
  VerificarCaixaAberto(conexao, idCaixa, idEmpresa);
  auto q = NovaQuery(conexao);
  // The database adds to the value it holds at that moment, so two terminals adding 10.00 and 5.00
  // to 100.00 reach 115.00 in either order. The casts are there because PostgreSQL's ROUND with a
  // number of decimals exists only for NUMERIC.
  DefinirSQL(*q, QStringLiteral("UPDATE CAIXA SET QTDE_RECEBIMENTO_FIADO = COALESCE(QTDE_RECEBIMENTO_FIADO, 0) + 1, "
                                "  TOTAL_RECEBIMENTO_FIADO = ROUND(CAST(COALESCE(TOTAL_RECEBIMENTO_FIADO, 0) AS NUMERIC) "
                                "                                  + CAST(:VALOR AS NUMERIC), 2) "
                                " WHERE ID_CAIXA = :CAIXA AND ID_EMPRESA = :EMP"));
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(txt::ArredondarMoeda(dValor));
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->ExecSQL();
  tx.commit();
}

void SomarSangriaSuprimentoCaixa(int idCaixa, int idEmpresa, bool bSangria, double dValor) {
  SomarSangriaSuprimentoCaixa(ConexaoPrincipal(), idCaixa, idEmpresa, bSangria, dValor);
}

void SomarSangriaSuprimentoCaixa(db::Connection& conexao, int idCaixa, int idEmpresa, bool bSangria, double dValor) {
  // A column name cannot be bound as a parameter, so it goes in as text. It comes from these two
  // literals alone, never from the caller.
  const QString coluna = bSangria ? QStringLiteral("TOTAL_SANGRIAS") : QStringLiteral("TOTAL_SUPRIMENTOS");
  db::TransactionScope tx(conexao);
  VerificarCaixaAberto(conexao, idCaixa, idEmpresa);
  auto q = NovaQuery(conexao);
  // One arg() call fills both places marked %1, so the column read and the column written are the
  // same.
  DefinirSQL(*q, QStringLiteral("UPDATE CAIXA SET %1 = ROUND(CAST(COALESCE(%1, 0) AS NUMERIC) + CAST(:VALOR AS NUMERIC), 2) "
                                " WHERE ID_CAIXA = :CAIXA AND ID_EMPRESA = :EMP")
                     .arg(coluna));
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(txt::ArredondarMoeda(dValor));
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(idCaixa);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->ExecSQL();
  tx.commit();
}

void RotinaVaziaCaixa(int, int, int, double) {}
