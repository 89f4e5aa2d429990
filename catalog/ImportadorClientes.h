#pragma once
// "Importador de Clientes" (TfrmImportadorClientes): the customers another
// restaurant system exported to a ";"-separated file come into the session
// company. Three header lines; then one customer per line, columns by position:
//
//   0 Nome  1 Telefone  2 Celular  3 Email  4 Aniversario  5 CpfCnpj  6 RgIe
//   7 Genero  8 Apelido  9 Cep  10 Bairro  11 Logradouro  12 Numero  13 Tipo
//   14 Condominio  15 Bloco  16 Apartamento  17 Complemento  18 Referencia
//   19 Cidade  20 Estado
//
// A customer is written as the register keeps one (catalog/Clientes.h): its
// defaults (active, a person, ...), the second name following the name, the
// city code of its city and state, sexo 'F', 'M' or 'N'. Its district is the
// company's district of that name compared without accents or letter case,
// created (delivery fee 0) when there is none.
//
// Opened by the main menu, the settings screen's data tools and the company
// screen with the owner alone ("TfrmImportadorClientes").
#include <functional>

#include "catalog/ImportacaoCsv.h"

namespace db {
class Connection;
}

// The state's two letters for the text of the Estado column (already in upper
// case): the name of a state as the exporter writes it ("SÃO PAULO", "PARÁ",
// compared exactly), otherwise the text's first two characters.
QString UfDoEstado(const QString& estado);
// 'F' for "FEMININO", 'M' for "MASCULINO", 'N' for anything else.
QString SexoDoGenero(const QString& genero);

// One data row as a customer of the company, in its own transaction on the
// connection (joining the caller's when one is open). Raises when the row
// cannot be written; then nothing of it (not even its new district) stays.
void ImportarLinhaCliente(db::Connection& conexao, const QString& linha, int empresa);
// Every data row of the file's lines (after the three header lines), each on
// its own; a row that fails (one without a name, too) is counted, logged in the
// daily log and skipped. aCadaLinha runs after each row (the wait window repaints).
ResultadoImportacao ImportarClientesCsv(db::Connection& conexao, const QStringList& linhas, int empresa,
                                        const std::function<void()>& aCadaLinha = {});

class TfrmImportadorClientes : public TfrmImportadorCsv {
  Q_OBJECT
 public:
  explicit TfrmImportadorClientes(QWidget* owner);

 protected:
  // Every row with the wait window up.
  ResultadoImportacao Importar(const QStringList& linhas) override;
};
