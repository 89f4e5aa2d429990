#pragma once
// The one-row sale records of the closing forms (the checkout's cdsVenda, the
// counter's cdsVendaMesa): a field read, or written with the record posted.
#include <QString>
#include <QVariant>

#include "platform/db/MemTable.h"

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

}  // namespace registro_venda
