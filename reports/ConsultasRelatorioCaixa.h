#pragma once
// The cash session report's queries and the recalculation of a session's
// stored totals (CAIXA.TOTAL_* and QTDE_*), with the rules of this report:
// they differ from the closing's own totals (finance/ConsultasCaixa.h), which
// the closing writes once; this one keeps open sessions current.
//
// Every statement is scoped to one company (a session is id_caixa together
// with id_empresa) and binds its values.
#include <QDateTime>
#include <QString>
#include <QVector>

namespace db {
class Connection;
}

// The movements a cash report counts, over CAIXAITEM joined (left) to VENDA
// as V: a movement without a sale counts as a closed one; cancelled (2),
// in-transit (6), open (8), scheduled (19) and reopened (21) sales are left
// out, except a scheduled order that was finished. The session list, its
// totals panel and the withdrawals and supplies report share it.
QString CondicaoSituacaoMovimentoCaixa();

// The stored totals of the session of the company Projeto.iEmp recomputed and
// written into its CAIXA row (one UPDATE, in a short transaction of its own).
// With somenteAberto the row is written only while the session is still open:
// a closing on another terminal that got there first keeps its own totals
// (the UPDATE waits for the closing's row lock and then finds it closed).
void RecalcularTotaisCaixa(db::Connection& conexao, int idCaixa, bool somenteAberto = false);
void RecalcularTotaisCaixa(int idCaixa);

// The sessions of the company still open that were opened from midnight five
// days before `agora` to the end of its day, in the order of the server.
QVector<int> CaixasAbertosRecentes(db::Connection& conexao, const QDateTime& agora, int idEmpresa);

// The session list: parameters DATAINI, DATAFIM (dates), ID_EMPRESA, and
// ID_CAIXA / TURNO when asked for.
QString MontarSqlCaixas(bool comCaixa, bool comTurno);
// The totals panel of one session: parameters CAI, ID_EMPRESA.
QString MontarSqlTotaisCaixa();
// The rows of "Lista": parameters INI, FIM (dates), EMP.
QString SqlCaixaLista();
// One row of sums of the sale payments (classification 'V') of the company's
// sessions opened in a period, per kind of payment (TOTALDINHEIRO ...
// TOTALCORTESIA, transfers 11 and 17 together) and SUBTOTAL (kinds 1, 3, 4, 5,
// 10 and 12): parameters DATAINI, DATAFIM (date-times), ID_EMPRESA.
QString MontarSqlTotaisPagamento();
