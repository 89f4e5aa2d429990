/*
 * Builds the SQL of the cash register report and runs the small lookups around it. The statements
 * are put together from shared pieces: soma and entradas make one conditional sum each,
 * colunasTotais lines them up for the single-register totals and for the list, and kJuncoes ties
 * each movement to its sale and payment form. These pieces rely on fixed aliases, CI for the
 * movement, C for the register, V for the sale and F for the payment form, so every statement
 * using them must define those names. The Montar functions and SqlCaixaLista only return text; the
 * caller binds the parameters. Refreshing stored totals is delegated to a function installed from
 * outside.
 */
#include "reports/ConsultasRelatorioCaixa.h"

#include <QDate>
#include <QTime>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

// A local static is created on first use, so it is ready even for a caller that runs during
// program start. It begins empty and is returned by reference so that it can be replaced.
AtualizadorTotaisCaixa& atualizador() {
  static AtualizadorTotaisCaixa a;
  return a;
}

using Valores = QVector<QPair<QString, QVariant>>;

std::unique_ptr<db::Query> abrir(db::Connection& conexao, const QString& sql, const Valores& valores) {
  auto q = NovaQuery(conexao);
  // The statement has to be set before the values, because the parameters are looked up by the
  // names it contains.
  DefinirSQL(*q, sql);
  for (const auto& [nome, valor] : valores) q->ParamByName(nome).setValue(valor);
  q->Open();
  return q;
}

// Sum of VALOR of the movements the condition takes.
QString soma(const QString& condicao, const QString& nome) {
  // The inner COALESCE turns a null value into 0 and the outer one does the same for a sum over no
  // rows, so the column is never null.
  return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN COALESCE(CI.VALOR, 0) ELSE 0 END), 0) AS %2")
      .arg(condicao, nome);
}

// The joins every list of this report makes from a movement.
const QString kJuncoes = QStringLiteral(
    "  LEFT JOIN VENDA V ON V.VEN_001 = CI.ID_VENDA AND V.EMP_001 = CI.ID_EMPRESA\n"
    "  LEFT JOIN FORMAPGTO F ON F.FOR_001 = CI.ID_FORMAPGTO AND F.EMP_001 = CI.ID_EMPRESA\n");

QString entradas(const QString& formas, const QString& extra, const QString& nome) {
  // The extra text is glued straight onto the condition, so it must be empty or begin with " AND
  // ".
  return soma(QStringLiteral("CI.TIPO_MOVIMENTO = 'E' AND F.SFI_CODIGO IN (%1)%2").arg(formas, extra), nome);
}

// Returns two scalar subqueries in one string, supplies before withdrawals, parted by "|" for
// colunasTotais to split; neither may therefore contain that character. Being subqueries, they are
// not multiplied by the number of movements. The arguments are SQL text: a parameter name or a
// column.
QString suprimentosSangrias(const QString& caixa, const QString& empresa) {
  return QStringLiteral(
             "(SELECT COALESCE(SUM(VALOR), 0) FROM SUPRIMENTO WHERE ID_CAIXA = %1 AND ID_EMP = %2 "
             "AND NOT COALESCE(CANCELADO, FALSE))")
             .arg(caixa, empresa) +
         QStringLiteral("|") +
         QStringLiteral(
             "(SELECT COALESCE(SUM(VALOR), 0) FROM SANGRIA WHERE ID_CAIXA = %1 AND ID_EMP = %2 "
             "AND NOT COALESCE(CANCELADO, FALSE))")
             .arg(caixa, empresa);
}

// The columns per kind of payment of the panel and of "Lista"; `transferencia`
// and `recebidas` are the kinds each of them counts.
QStringList colunasTotais(const QString& transferencia, const QString& recebidas, const QString& subtotal,
                          const QString& caixa, const QString& empresa) {
  const QStringList ss = suprimentosSangrias(caixa, empresa).split(QLatin1Char('|'));
  // Without the COALESCE a null classification would make the comparison unknown, and the movement
  // would drop out of the sum.
  const QString naoSuprimento = QStringLiteral(" AND COALESCE(CI.CLASSIFICACAO, '') <> 'S'");
  const QString devolucao = QStringLiteral("F.SFI_CODIGO = 1 AND CI.CLASSIFICACAO = 'D'");
  const QString recebido =
      QStringLiteral("CI.TIPO_MOVIMENTO = 'E' AND F.SFI_CODIGO IN (%1) AND CI.CLASSIFICACAO IN ('C', 'V')").arg(recebidas);
  // TOTAL spells its sums out again because a select list cannot refer to its own aliases.
  // Received 500, returns 20, opening 100, supplies 50 and withdrawals 80 give 500 - 20 + 100 + 50
  // - 80 = 550. It uses C.VALOR_INICIAL outside any sum, so the statement must group by it.
  return {
      entradas(QStringLiteral("1"), {}, QStringLiteral("TOTALDINHEIRO")),
      entradas(QStringLiteral("3"), {}, QStringLiteral("TOTALCREDITO")),
      entradas(QStringLiteral("4"), {}, QStringLiteral("TOTALDEBITO")),
      entradas(QStringLiteral("5"), naoSuprimento, QStringLiteral("TOTALPRAZO")),
      entradas(QStringLiteral("10"), {}, QStringLiteral("TOTALOUTROS")),
      entradas(transferencia, {}, QStringLiteral("TOTALTRANSFERENCIA")),
      entradas(QStringLiteral("12"), {}, QStringLiteral("TOTALONLINE")),
      entradas(QStringLiteral("19"), {}, QStringLiteral("TOTALCORTESIA")),
      soma(QStringLiteral("CI.TIPO_MOVIMENTO = 'E' AND F.SFI_CODIGO IN (%1) AND CI.CLASSIFICACAO = 'V'")
               .arg(subtotal),
           QStringLiteral("SUBTOTAL")),
      ss[0] + QStringLiteral(" AS TOTALSUPRIMENTOS"),
      ss[1] + QStringLiteral(" AS TOTALSANGRIAS"),
      entradas(recebidas, QStringLiteral(" AND CI.CLASSIFICACAO = 'C'"), QStringLiteral("TOTALRECEBIMENTOSFIADO")),
      soma(devolucao, QStringLiteral("TOTALDEVOLUCOES")),
      QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN COALESCE(CI.VALOR, 0) ELSE 0 END), 0) "
                     "- COALESCE(SUM(CASE WHEN %2 THEN COALESCE(CI.VALOR, 0) ELSE 0 END), 0) "
                     "+ COALESCE(C.VALOR_INICIAL, 0) + %3 - %4 AS TOTAL")
          .arg(recebido, devolucao, ss[0], ss[1]),
  };
}

}  // namespace

// A movement without a sale has a null situation, which counts as 1 and passes. Situation 19
// passes only when FINALIZOU_ENCOMENDA is true; null is not enough. The outer brackets keep the OR
// together when callers put AND around it.
QString CondicaoSituacaoMovimentoCaixa() {
  return QStringLiteral(
      "(COALESCE(V.SIT_001, 1) NOT IN (2, 6, 8, 19, 21) OR (V.SIT_001 = 19 AND V.FINALIZOU_ENCOMENDA = TRUE))");
}

AtualizadorTotaisCaixa DefinirAtualizadorTotaisCaixa(AtualizadorTotaisCaixa a) {
  // Hands back the function that was installed before, so a caller can put it back later.
  return std::exchange(atualizador(), std::move(a));
}

bool AtualizarTotaisCaixa(db::Connection& conexao, int idEmpresa, int idCaixa) {
  // With no function installed nothing is refreshed, and false tells the caller so.
  return atualizador() ? atualizador()(conexao, idEmpresa, idCaixa) : false;
}

// The window covers today and the five days before it, whole days: on the 10th at 15:00 it runs
// from the 5th at 00:00 to the 10th at 23:59:59.999. An older register is left out even if it is
// still open.
QVector<int> CaixasAbertosRecentes(db::Connection& conexao, const QDateTime& agora, int idEmpresa) {
  auto q = abrir(conexao,
                         QStringLiteral("SELECT ID_CAIXA FROM CAIXA WHERE DATA_FECHAMENTO IS NULL AND ID_EMPRESA = :EMP "
                                        "AND DATA_ABERTURA BETWEEN :INI AND :FIM"),
                         {{QStringLiteral("EMP"), idEmpresa},
                          {QStringLiteral("INI"), QDateTime(agora.date().addDays(-5), QTime(0, 0))},
                          {QStringLiteral("FIM"), QDateTime(agora.date(), QTime(23, 59, 59, 999))}});
  QVector<int> r;
  for (q->First(); !q->Eof(); q->Next()) r << static_cast<int>(q->FieldByName(QStringLiteral("ID_CAIXA")).AsInteger());
  return r;
}

// Starts from the movements, so a register appears only if at least one of them passes the
// conditions. The caller must bind ID_CAIXA and TURNO exactly when the matching flag is set, as
// the names exist in the text only then.
QString MontarSqlCaixas(bool comCaixa, bool comTurno) {
  QString sql = QStringLiteral(
                    "SELECT DISTINCT C.ID_CAIXA, C.DATA_ABERTURA, C.DATA_FECHAMENTO, C.HORA_ABERTURA, "
                    "C.HORA_FECHAMENTO, U.USU_002 AS NOME_USUARIO, C.VALOR_INICIAL , C.TURNO\n"
                    "  FROM CAIXAITEM CI\n"
                    "  LEFT JOIN CAIXA C ON C.ID_CAIXA = CI.ID_CAIXA AND C.ID_EMPRESA = CI.ID_EMPRESA\n"
                    "  LEFT JOIN USUARIOS U ON U.USU_001 = C.ID_USUARIO\n"
                    "  LEFT JOIN USUARIOS UF ON UF.USU_001 = C.ID_USUARIO_FECHAMENTO\n") +
                kJuncoes +
                QStringLiteral(" WHERE CAST(C.DATA_ABERTURA AS DATE) BETWEEN :DATAINI AND :DATAFIM\n"
                               "   AND C.ID_EMPRESA = :ID_EMPRESA\n   AND ") +
                CondicaoSituacaoMovimentoCaixa() + QStringLiteral("\n");
  if (comCaixa) sql += QStringLiteral("  AND C.ID_CAIXA = :ID_CAIXA ");
  if (comTurno) sql += QStringLiteral("  AND C.TURNO = :TURNO ");
  // Grouping and order go by column position: a column added to the select list means changing
  // these numbers too. Position 2 is the opening date.
  return sql + QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8 ORDER BY 2 ");
}

QString MontarSqlTotaisCaixa() {
  // Payment kind 19 is in the subtotal but not among the received kinds, so it does not enter
  // TOTAL. The register and company are parameters here, repeated inside the subqueries.
  QStringList colunas = colunasTotais(QStringLiteral("17"), QStringLiteral("1, 3, 4, 5, 10, 17, 12"),
                                      QStringLiteral("1, 3, 4, 5, 10, 17, 12, 19"), QStringLiteral(":CAI"), QStringLiteral(":ID_EMPRESA"));
  colunas << QStringLiteral("COALESCE(C.VALOR_INICIAL, 0) AS ABERTURA");
  return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) +
         QStringLiteral("\n  FROM CAIXAITEM CI\n"
                        "  JOIN CAIXA C ON C.ID_CAIXA = CI.ID_CAIXA AND C.ID_EMPRESA = CI.ID_EMPRESA\n") +
         kJuncoes +
         QStringLiteral(" WHERE C.ID_CAIXA = :CAI AND C.ID_EMPRESA = :ID_EMPRESA AND ") + CondicaoSituacaoMovimentoCaixa() +
         QStringLiteral("\n GROUP BY C.VALOR_INICIAL");
}

QString SqlCaixaLista() {
  // Counts kind 11 as the transfer where MontarSqlTotaisCaixa counts 17. The subqueries take the
  // register from the outer row, which is why C.ID_EMPRESA has to be in the GROUP BY although it
  // is not selected.
  const QStringList colunas = colunasTotais(QStringLiteral("11"), QStringLiteral("1, 3, 4, 5, 10, 11, 12"),
                                            QStringLiteral("1, 3, 4, 5, 10, 11, 12"), QStringLiteral("C.ID_CAIXA"), QStringLiteral("C.ID_EMPRESA"));
  return QStringLiteral(
             "SELECT C.ID_CAIXA, C.DATA_ABERTURA, C.DATA_FECHAMENTO, C.HORA_ABERTURA, C.HORA_FECHAMENTO, "
             "U.USU_002 AS NOME_USUARIO, C.VALOR_INICIAL, C.TURNO,\n       ") +
         colunas.join(QStringLiteral(",\n       ")) +
         QStringLiteral("\n  FROM CAIXA C\n"
                        "  JOIN CAIXAITEM CI ON CI.ID_CAIXA = C.ID_CAIXA AND CI.ID_EMPRESA = C.ID_EMPRESA\n"
                        "  LEFT JOIN USUARIOS U ON U.USU_001 = C.ID_USUARIO\n") +
         kJuncoes +
         QStringLiteral(" WHERE C.ID_EMPRESA = :EMP AND CAST(C.DATA_ABERTURA AS DATE) BETWEEN :INI AND :FIM\n"
                        "   AND (COALESCE(V.SIT_001, 1) NOT IN (2, 8, 19) OR (V.SIT_001 = 19 AND V.FINALIZOU_ENCOMENDA = TRUE))\n"
                        " GROUP BY C.ID_CAIXA, C.DATA_ABERTURA, C.DATA_FECHAMENTO, C.HORA_ABERTURA, C.HORA_FECHAMENTO, "
                        "U.USU_002, C.VALOR_INICIAL, C.TURNO, C.ID_EMPRESA\n"
                        " ORDER BY C.DATA_ABERTURA");
}

// Adds up all registers opened in the period. With no GROUP BY there is always exactly one row,
// holding zeros when nothing matches. Only movements classified 'V' are taken, and the transfer
// column joins kinds 11 and 17.
QString MontarSqlTotaisPagamento() {
  const QString naoSuprimento = QStringLiteral(" AND COALESCE(CI.CLASSIFICACAO, '') <> 'S'");
  const QStringList colunas{
      entradas(QStringLiteral("1"), {}, QStringLiteral("TOTALDINHEIRO")),
      entradas(QStringLiteral("3"), {}, QStringLiteral("TOTALCREDITO")),
      entradas(QStringLiteral("4"), {}, QStringLiteral("TOTALDEBITO")),
      entradas(QStringLiteral("5"), naoSuprimento, QStringLiteral("TOTALPRAZO")),
      entradas(QStringLiteral("10"), {}, QStringLiteral("TOTALOUTROS")),
      entradas(QStringLiteral("11, 17"), {}, QStringLiteral("TOTALTRANSFERENCIA")),
      entradas(QStringLiteral("12"), {}, QStringLiteral("TOTALONLINE")),
      entradas(QStringLiteral("19"), {}, QStringLiteral("TOTALCORTESIA")),
      entradas(QStringLiteral("1, 3, 4, 5, 10, 12"), {}, QStringLiteral("SUBTOTAL")),
  };
  return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) +
         QStringLiteral("\n  FROM CAIXAITEM CI\n"
                        "  JOIN CAIXA C ON C.ID_CAIXA = CI.ID_CAIXA AND C.ID_EMPRESA = CI.ID_EMPRESA\n") +
         kJuncoes +
         QStringLiteral(" WHERE CAST(C.DATA_ABERTURA AS DATE) BETWEEN :DATAINI AND :DATAFIM\n"
                        "   AND C.ID_EMPRESA = :ID_EMPRESA\n   AND ") +
         CondicaoSituacaoMovimentoCaixa() + QStringLiteral("\n   AND CI.CLASSIFICACAO = 'V'");
}
