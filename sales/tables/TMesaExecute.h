#pragma once
// The occupancy of the restaurant tables: a table is occupied by a sale while
// MESA.ID_VENDA holds it and free when ID_VENDA is NULL. Each operation is one
// statement on the main connection (joining a transaction the caller has open
// there); database errors reach the caller.
class TMesaExecute {
 public:
  // Frees every table of the company that holds the sale: ID_VENDA and the
  // reservation (name, telephone, date, time) NULL, SIT_001 4. No such table
  // is no error.
  static void LiberarMesaPeloIdVenda(int _AIdEmpresa, int _AIdVenda);
};
