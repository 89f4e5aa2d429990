#pragma once
// The cashier printer's texts of receivables, in the POS printer's tag
// language, as pure builders over plain structs: the receipt of a receivable
// payment and the slip of the pending receivables of the control's list.
// Lines are separated by CR LF; amounts print as "R$ 0,00".
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

// The company lines of a receipt (EMPRESAS).
struct EmpresaRecibo {
  QString fantasia;  // emp_003
  QString cnpj;      // emp_004
  QString rua;       // cep_004
  QString numero;    // emp_007
  QString bairro;    // cep_003
  QString fone;      // emp_013
};

struct ClienteRecibo {
  QString nome, endereco, bairro, cidade, telefone, cpf;
};

struct LinhaRecibo {
  QString documento;
  QDate vencimento;
  double pagamento = 0;
};

struct DadosReciboReceber {
  EmpresaRecibo empresa;
  ClienteRecibo cliente;
  QDateTime data;             // the payment's date and time
  QVector<LinhaRecibo> linhas;  // every row of the payment, paid or not
  QString formaPagamento;
  double valorPago = 0;       // the recorded amount
  QString infoSistema;        // Projeto.sInfoDevSistema2
  QString versao;
};
QString MontarReciboReceber(const DadosReciboReceber& d);

// One row of the pending slip.
struct LinhaPendente {
  int idCReceber = 0;
  double valor = 0, pago = 0, restante = 0;
};
struct DadosPendentesReceber {
  QString fantasia;  // emp_003
  QDateTime impressao;
  QString operador;  // Projeto.sUsuario
  QString cliente;   // the current row's customer name
  QVector<LinhaPendente> linhas;
};
QString MontarPendentesReceber(const DadosPendentesReceber& d);
