#pragma once
// The customer searches of the delivery desk and the address texts it shows.
//
// The phone search is one routine for the customer picker (TfrmAlterarCliente)
// and the panel's name-or-phone box: the typed number is cleaned, a number of
// nine characters loses its first one (a mobile number's leading 9, so that an
// old eight-digit number stored without it is found too), and the phone
// columns are compared with "-", blanks and brackets taken out of the stored
// values. The text always travels as the parameter :filtro.
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

enum class ColunasTelefone {
  // cli_012, cli_013 and cli_014 (the customer picker)
  Cadastro,
  // also celular1 and celular2, which match too when they read "9" and the
  // pattern (the panel's search)
  Celulares,
};

struct FiltroBuscaCliente {
  QString condicao;  // " and (...) ", to append to a WHERE over CLIENTES
  QString filtro;    // the value of :filtro
};

// The number as it is searched: cleaned (RemoverCaracteresEspeciais), and
// without its first character when it has nine.
QString NumeroBuscaTelefone(const QString& texto);
// Whether the text, cleaned (RemoverCaracteresEspeciais), reads as a number
// above 0: the boxes search it as a phone, anything else as a name (a blank
// left inside, "11 99876", keeps it a name).
bool LeComoTelefone(const QString& texto);
// The phone search (kind "T") over the columns given.
FiltroBuscaCliente MontarBuscaTelefone(const QString& texto, ColunasTelefone colunas);
// The name search (any other kind): the upper-cased name begins with the text
// as typed (its own % and _ are searched for, not wildcards).
FiltroBuscaCliente MontarBuscaNome(const QString& texto);

// The text of an address as the delivery screens show it: the street, then
// "," and the number, " - " and the district, " |" and the complement, " |"
// and the reference, each of these four only when not empty.
QString TextoEnderecoEntrega(const QString& endereco, const QString& numero, const QString& bairro,
                             const QString& complemento, const QString& referencia);
// The customer's main address text, from its CLIENTES row (cep_004, cli_008,
// cep_003, cli_009, cli_007); empty for a customer that does not exist.
QString TextoEnderecoPrincipalCliente(db::Connection& conexao, int idCliente);
QString TextoEnderecoPrincipalCliente(int idCliente);
