#pragma once
// The one-row sale records of the closing forms (the checkout's cdsVenda, the
// counter's cdsVendaMesa): a field read, or written with the record posted.
#include <QString>
#include <QVariant>

#include <QStringList>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

namespace registro_venda {

inline double Valor(const db::MemTable& r, const QString& campo) {
  return const_cast<db::MemTable&>(r).FieldByName(campo).AsFloat();
}
inline int Inteiro(const db::MemTable& r, const QString& campo) {
  return const_cast<db::MemTable&>(r).FieldByName(campo).AsInteger();
}
inline QString Texto(const db::MemTable& r, const QString& campo) {
  return const_cast<db::MemTable&>(r).FieldByName(campo).AsString();
}
inline void Definir(db::MemTable& r, const QString& campo, const QVariant& valor) {
  r.Edit();
  r.FieldByName(campo).setValue(valor);
  r.Post();
}

// Opens the record query of the sale (parameters VEN and EMP, the session
// company); a sale not found is refused: "Não é possível encerrar esta venda!"
// and ui::Abort().
std::unique_ptr<db::Query> AbrirVenda(const QString& sql, int idVenda);

// Makes the record the query's row with the form's own fields after it: the
// floats and integers at 0, and data_atual (a time) when asked. Posted.
void Copiar(db::MemTable& r, db::Query& q, const QStringList& reais, const QStringList& inteiros, bool dataAtual);

}  // namespace registro_venda
