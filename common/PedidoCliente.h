#pragma once
// The customer of an imported order and the city of its postal code.
//
// Both run on the connection they are given (the importing program's), inside
// the transaction the writer holds for the order. The postal-code lookup is a
// web request: the client runs it before that transaction opens
// (ResolverCidade), so no transaction waits on the network.
#include <QString>

namespace db {
class Connection;
}

// The CIDADES id of a postal code: the IBGE code of the city comes from the
// postal-code service (ViaCep, common/ConsultaCep.h) and the city is found by
// CID_003, in its dotted ("23.044.00") or plain ("2304400") form. With Ifood
// set, a postal code whose city is not found falls back to Cep_Restaurante.
// Errors (service unreachable, invalid postal code) are logged in the log
// area Dir and leave Id_Cidade as it was.
class TPedidoBuscarCodCidade {
 public:
  QString Dir;  // the connector's log area ("IFOOD\\"); empty: the general log
  QString Cep;
  QString Cidade;  // not used by the lookup
  int Id_Cidade = 0;
  bool Ifood = false;
  QString Cep_Restaurante;

  void Executar(db::Connection& conexao);

  // "2304400" -> "23.044.00"; empty for a text that is not 7 digits.
  static QString IbgePontuado(const QString& ibge);

 private:
  // The city of one postal code; 0 when not found.
  int cidadeDoCep(db::Connection& conexao, const QString& cep);
};

// The two-letter code of a Brazilian state given by its code or its name (any
// case, with or without accents: "ce", "Ceará"); empty when it is neither.
QString SiglaUf(const QString& estado);

// The customer's texts are cut to their columns; a state that is neither a
// code nor a state's name is written empty, and the address is logged (daily
// log) so that it can be placed by hand: the order keeps its customer.
class TPedidoCliente {
 public:
  QString nome_fantasia, razao, telefone, cpf, logradouro, numero, complemento, bairro, cep, cidade_desc, uf,
      referencia, Cep_Restaurante;
  long long id = 0;
  int id_empresa = 0;
  int id_bairro = 0;
  int id_cidade = 0;
  long long id_ifood = 0;
  // The connector's log area of the customer's and the city's errors; set
  // once by the connector, kept by Inicializar.
  QString Dir;

  // Every property cleared (texts empty, ids 0), the city not looked up yet.
  void Inicializar();

  // The city of the postal code when id_cidade is 0 or below (a web request;
  // run it before the order's transaction). Runs once per order.
  void ResolverCidade(db::Connection& conexao);

  // The customer id of the order: the company's customer whose CLI_002 is the
  // name in upper case is updated (his stored address kept when the order
  // has none), else a new one is inserted (CLI_001 taken under the table's
  // lock). Runs under a savepoint of the caller's transaction: when any step
  // fails, only this step is undone, the failure is logged and the answer is 0
  // (the sale is written without customer).
  long long BuscarCliente(db::Connection& conexao);

  // The order brought an address (street, number, district, postal code or city).
  bool TemEndereco() const;

 private:
  void gravar(db::Connection& conexao);
  bool cidadeResolvida_ = false;
};
