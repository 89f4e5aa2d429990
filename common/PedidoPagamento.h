#pragma once
// One advance payment of an imported order (venda_pag_antecipado), reused
// payment after payment. Runs on the connection given, inside the caller's
// transaction, and raises on a database error.
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

class TPedidoPagamento {
 public:
  explicit TPedidoPagamento(db::Connection& conexao) : conexao_(conexao) {}

  int id_venda = 0, id_empresa = 0;
  long long id_formapgto = 0;  // 0: FormaPagamentoPadrao
  double valor = 0;
  QDateTime data_hora;
  int id_situacao = 0;
  QString code;  // the channel's payment code
  bool FormaVinculada = false;
  double valor_adicional = 0;
  QString Dir;  // the connector's log area; not used by the writer

  void GerarPagamento();
  // The payment method named 'NAO IDENTIFICADA'; 0 when there is none.
  int FormaPagamentoPadrao();

 private:
  db::Connection& conexao_;
};
