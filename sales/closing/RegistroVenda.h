#pragma once
// The one-row sale record a closing form keeps in memory (cdsVenda,
// cdsVendaMesa): its fields read by name and written through Edit and Post,
// and the customer's name that goes with a customer id.
#include <QString>
#include <QVariant>

#include "platform/db/MemTable.h"

class TRegistroVenda {
 public:
  explicit TRegistroVenda(db::MemTable& registro) : r_(registro) {}
  double Valor(const QString& campo) const { return r_.FieldByName(campo).AsFloat(); }
  int Inteiro(const QString& campo) const { return r_.FieldByName(campo).AsInteger(); }
  QString Texto(const QString& campo) const { return r_.FieldByName(campo).AsString(); }
  void Definir(const QString& campo, const QVariant& valor) {
    r_.Edit();
    r_.FieldByName(campo).setValue(valor);
    r_.Post();
  }

 private:
  db::MemTable& r_;
};

// CLIENTES.cli_002 of the session company's customer; empty for 0 or less and
// for a customer that is not there.
QString NomeClienteEmpresa(int cli_001);
