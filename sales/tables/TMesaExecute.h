#pragma once
// The occupancy of the restaurant tables: a table is occupied by a sale while
// MESA.ID_VENDA holds it and free when ID_VENDA is NULL. Occupying and freeing
// both end any reservation of the table (name, telephone, date and time NULL,
// SIT_001 4); neither reads the row first, so occupying an occupied table
// replaces its sale.
//
// Each operation is one statement, its values bound to the statement's named
// parameters by name. The form without a connection runs on the main
// connection; both join a transaction the caller has open on that connection.
// Database errors reach the caller; a statement that matches no row is no error.
namespace db {
class Connection;
}

class TMesaExecute {
 public:
  // The table (MES_001) of the company holds the sale.
  static void OcuparMesa(int _AIdEmpresa, int _AIdMesa, int _AIdVenda);
  static void OcuparMesa(db::Connection& conexao, int _AIdEmpresa, int _AIdMesa, int _AIdVenda);
  // The table (MES_001) of the company is free.
  static void LiberarMesaPeloIdMesa(int _AIdEmpresa, int _AIdMesa);
  static void LiberarMesaPeloIdMesa(db::Connection& conexao, int _AIdEmpresa, int _AIdMesa);
  // Every table of the company that holds the sale is free.
  static void LiberarMesaPeloIdVenda(int _AIdEmpresa, int _AIdVenda);
  static void LiberarMesaPeloIdVenda(db::Connection& conexao, int _AIdEmpresa, int _AIdVenda);
  // Its statement, for a caller that sends it inside one of its own (a WITH
  // part): :ID_VENDA and :ID_EMPRESA.
  static QString SqlLiberarMesaPeloIdVenda();
};
