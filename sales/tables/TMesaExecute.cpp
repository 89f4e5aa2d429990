#include "sales/tables/TMesaExecute.h"

#include "shell/SqlHelpers.h"

void TMesaExecute::LiberarMesaPeloIdVenda(int _AIdEmpresa, int _AIdVenda) {
  ExecutarSQLParametros(QStringLiteral("UPDATE MESA "
                                       "   SET ID_VENDA = NULL, "
                                       "       SIT_001 = 4, "
                                       "       NOME_RESERVA = NULL, "
                                       "       TELEFONE_RESERVA = NULL, "
                                       "       DATA_RESERVA = NULL, "
                                       "       HORA_RESERVA = NULL "
                                       " WHERE ID_VENDA = :ID_VENDA "
                                       "   AND EMP_001 = :ID_EMPRESA"),
                        ArrayDeVariant(_AIdVenda, _AIdEmpresa));
}
