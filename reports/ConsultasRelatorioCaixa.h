#pragma once
// The cash session report's queries, and the way it keeps an open session's
// stored totals (CAIXA.TOTAL_* and QTDE_*) current: through the closing's own
// routine (finance/ConsultasCaixa.h AtualizarTotaisCaixaAberto), which lives
// above the reports, so the program installs it here (app/Instalacao.cpp). A
// closed session's stored totals are the closing's and no report writes them.
//
// Every statement is scoped to one company (a session is id_caixa together
// with id_empresa) and binds its values.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

namespace db {
class Connection;
}

// The movements a cash report counts, over CAIXAITEM joined (left) to VENDA
// as V: a movement without a sale counts as a closed one; cancelled (2),
// in-transit (6), open (8), scheduled (19) and reopened (21) sales are left
// out, except a scheduled order that was finished. The session list, its
// totals panel and the withdrawals and supplies report share it.
QString CondicaoSituacaoMovimentoCaixa();

// Stores the closing's totals of a session that is still open; leaves a
// closed or missing session alone. True when written. Without an installed
// routine nothing is written.
using AtualizadorTotaisCaixa = std::function<bool(db::Connection& conexao, int idEmpresa, int idCaixa)>;
// Installs the routine and returns the previous one (empty: none).
AtualizadorTotaisCaixa DefinirAtualizadorTotaisCaixa(AtualizadorTotaisCaixa atualizador);
bool AtualizarTotaisCaixa(db::Connection& conexao, int idEmpresa, int idCaixa);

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
