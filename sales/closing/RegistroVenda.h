#pragma once
// The one-row sale record a closing form keeps in memory (cdsVenda,
// cdsVendaMesa): its fields read by name and written through Edit and Post,
// and the customer's name that goes with a customer id.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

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

namespace registro_venda {

// Opens the record query of the sale (parameters VEN and EMP, the session
// company); a sale not found is refused: "Não é possível encerrar esta venda!"
// and ui::Abort().
std::unique_ptr<db::Query> AbrirVenda(const QString& sql, int idVenda);

// Makes the record the query's row with the form's own fields after it: the
// floats and integers at 0, and data_atual (a time) when asked. Posted.
void Copiar(db::MemTable& r, db::Query& q, const QStringList& reais, const QStringList& inteiros, bool dataAtual);

}  // namespace registro_venda
