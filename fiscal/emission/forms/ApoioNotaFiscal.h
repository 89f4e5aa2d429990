#pragma once
// What the invoice editors (incoming and outgoing, header and item) share:
// writing a field only when its value changes, a code field that looks its
// description up or its row, the lookup dialog that writes the chosen code into a field
// while the record is edited, and the carrier's fields.
#include <QStringList>
#include <QVector>
#include <initializer_list>
#include <utility>
#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"

namespace notafiscal {

// Writes a value only when it differs, so a write of the same value starts nothing.
void DefinirSeDiferente(db::DataSet& q, const QString& campo, const QVariant& valor);

// The code in `campo` looks its description up (BuscarTexto with the label
// `nome` and its " não encontrada(o)!" message): found, it fills
// `campoDescricao`; not found, code and description are emptied. An empty
// code changes nothing.
void DescricaoCodigo(db::DataSet& q, const QString& campo, const QString& campoDescricao, const QString& sql,
                     const QString& nome, bool texto);

// The row a code field names (`sql` with `valores`): none found, the message
// `naoEncontrado` and the code emptied, and null.
std::unique_ptr<db::Query> BuscarRegistro(db::Field& codigo, const QString& sql, const QVariantList& valores,
                                          const QString& naoEncontrado);

// Copies columns of a row into fields of the record: {field, column} each.
void CopiarCampos(db::DataSet& destino, db::DataSet& origem, std::initializer_list<std::pair<QString, QString>> campos);

// The generic search dialog (TfrmBuscaRegistro) over `sql`; the chosen
// first column goes into `campo`, if the record is still being edited.
void BuscarParaCampo(QWidget* dono, dbui::DBEdit* edit, db::DataSet& q, const QString& campo, const QString& sql,
                     const QVector<int>& campos, const QStringList& titulos, int padrao, const QString& filtro,
                     int largura, int altura);

// The fiscal code lookups of an item: CST, CSOSN, CFOP, CST PIS, CST COFINS, CEST.
enum class CodigoFiscal { CST, CSOSN, CFOP, CSTPIS, CSTCOFINS, CEST };
void BuscarCodigoFiscal(QWidget* dono, dbui::DBEdit* edit, db::DataSet& q, CodigoFiscal codigo);

// The carrier's name, CNPJ and IE from id_transportador (a supplier of the
// company); an unknown id shows "Transportador (fornecedor) não encontrado!"
// and is emptied; an empty one clears them.
void PreencherTransportador(db::DataSet& q);

// The carrier lookup of an invoice header: active suppliers of the company.
void BuscarTransportador(QWidget* dono, dbui::DBEdit* edit, db::DataSet& q);

}  // namespace notafiscal
