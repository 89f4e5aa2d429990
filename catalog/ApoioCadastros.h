#pragma once
// Small pieces the register forms of the catalogue share.
#include <QString>
#include <QVariantList>
#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

class QWidget;

// "Excluir" of a register that deletes softly: asks "Confirma a exclusão do
// registro? ..." and on Yes runs the statement (an UPDATE setting the
// situation to 3, its values bound in order). When the statement fails it
// offers to inactivate the record instead and runs the same statement again
// on Yes. False when the first question was answered No (nothing ran).
bool ExcluirRegistroInativando(const QString& sql, const QVariantList& valores);

// The city rule of the address forms: a city code set in `cidade` writes the
// city's name and its state's abbreviation into `nome` and `uf`; a code of no
// city shows "Cidade não encontrada(o)!", clears the code and cancels quietly.
// A null code does nothing.
void AplicarCidade(db::Field& cidade, db::Field& nome, db::Field& uf);

// The row of the local postal-code table (CEPS) with exactly this code, bound
// as a parameter: cid_001 and cid_002 (the city), cep_003 (the district),
// cep_004 (the street) and est_003 (the state). Empty when the code is absent.
std::unique_ptr<db::Query> ConsultarCepLocal(const QString& cep);
