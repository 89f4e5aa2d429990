#pragma once
// The condition of a search by one column, the one builder of the search lists
// (TfrmModeloConsultaTabelaUnica and TfrmBuscaRegistro): the typed text always
// travels as a bound parameter, never in the SQL text.
#include <QString>
#include <QVariant>

#include "platform/db/DataSet.h"

// The typed text as a LIKE pattern piece: its own % and _ (and the escape
// character) are searched for, not used as wildcards.
QString EscaparLike(QString texto);

struct CondicaoBusca {
  QString condicao{};   // "preco = :numero", "upper(nome) like upper(:busca)" ...; empty: no condition
  QString parametro{};  // the parameter of the condition; empty: none
  QVariant valor{};
  bool valida = true;   // false: a number column and a text that is not a number (nothing to search)
};

struct OpcoesBusca {
  QString padraoTexto{};             // the pattern a text column is matched with (escaped, with its wildcards)
  bool semAcentos = false;           // the column's text compared without accents (remove_acentos)
  bool booleanoSemCondicao = false;  // a boolean column gives no condition
};

// Numbers compare equal to the typed number (an integer when it is one), texts
// match the pattern without regard to letter case, any other column compares
// equal to the text as typed.
CondicaoBusca MontarCondicaoBusca(const QString& coluna, db::FieldType tipo, const QString& texto,
                                  const OpcoesBusca& opcoes);
