/*
 * Occupies and frees tables with a single UPDATE template on MESA, filled in with what ID_VENDA
 * becomes and which rows are addressed. The public methods pick those two pieces and the values,
 * and the overloads without a connection pass ConexaoPrincipal() to the ones that take it.
 */
#include "sales/tables/TMesaExecute.h"

#include <QVariantMap>

#include "platform/db/Query.h"
#include "shell/SqlHelpers.h"

namespace {

// The three statements share the settings; they differ in ID_VENDA and the row they address.
QString comando(const QString& idVenda, const QString& condicao) {
  // Both pieces are spliced into the SQL as they are, so they must be fixed text; ids go through
  // parameters. The company condition is part of the template, so no variant can touch another
  // company's tables.
  return QStringLiteral(
             "UPDATE MESA "
             "   SET ID_VENDA = %1, "
             "       SIT_001 = 4, "
             "       NOME_RESERVA = NULL, "
             "       TELEFONE_RESERVA = NULL, "
             "       DATA_RESERVA = NULL, "
             "       HORA_RESERVA = NULL "
             " WHERE %2 "
             "   AND EMP_001 = :ID_EMPRESA")
      .arg(idVenda, condicao);
}

// Runs the statement with each value bound to the parameter of its name.
void executar(db::Connection& conexao, const QString& sql, const QVariantMap& valores) {
  db::Query q(&conexao);
  q.SQL.setText(sql);
  // Keys are the parameter names without the colon and must match those in the statement: freeing
  // a table writes a literal NULL, so its map has no ID_VENDA.
  for (auto v = valores.cbegin(); v != valores.cend(); ++v) q.ParamByName(v.key()).setValue(v.value());
  q.ExecSQL();
}

}  // namespace

void TMesaExecute::OcuparMesa(db::Connection& conexao, int _AIdEmpresa, int _AIdMesa, int _AIdVenda) {
  executar(conexao, comando(QStringLiteral(":ID_VENDA"), QStringLiteral("MES_001 = :ID_MESA")),
           {{QStringLiteral("ID_EMPRESA"), _AIdEmpresa},
            {QStringLiteral("ID_MESA"), _AIdMesa},
            {QStringLiteral("ID_VENDA"), _AIdVenda}});
}

void TMesaExecute::LiberarMesaPeloIdMesa(db::Connection& conexao, int _AIdEmpresa, int _AIdMesa) {
  executar(conexao, comando(QStringLiteral("NULL"), QStringLiteral("MES_001 = :ID_MESA")),
           {{QStringLiteral("ID_EMPRESA"), _AIdEmpresa}, {QStringLiteral("ID_MESA"), _AIdMesa}});
}

QString TMesaExecute::SqlLiberarMesaPeloIdVenda() {
  // The WHERE clause tests the column that the same statement sets to NULL. This works because SQL
  // evaluates the condition on the row's values before the update.
  return comando(QStringLiteral("NULL"), QStringLiteral("ID_VENDA = :ID_VENDA"));
}

void TMesaExecute::LiberarMesaPeloIdVenda(db::Connection& conexao, int _AIdEmpresa, int _AIdVenda) {
  executar(conexao, SqlLiberarMesaPeloIdVenda(),
           {{QStringLiteral("ID_EMPRESA"), _AIdEmpresa}, {QStringLiteral("ID_VENDA"), _AIdVenda}});
}

void TMesaExecute::OcuparMesa(int _AIdEmpresa, int _AIdMesa, int _AIdVenda) {
  OcuparMesa(ConexaoPrincipal(), _AIdEmpresa, _AIdMesa, _AIdVenda);
}

void TMesaExecute::LiberarMesaPeloIdMesa(int _AIdEmpresa, int _AIdMesa) {
  LiberarMesaPeloIdMesa(ConexaoPrincipal(), _AIdEmpresa, _AIdMesa);
}

void TMesaExecute::LiberarMesaPeloIdVenda(int _AIdEmpresa, int _AIdVenda) {
  LiberarMesaPeloIdVenda(ConexaoPrincipal(), _AIdEmpresa, _AIdVenda);
}
