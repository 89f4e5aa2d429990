/*
 * Opens a sale for closing and turns the query's row into an editable one-row record in memory;
 * the customer's name is looked up separately.
 */
#include "sales/closing/RegistroVenda.h"

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

QString NomeClienteEmpresa(int cli_001) {
  QString nome;
  if (cli_001 > 0)
    BuscarTexto(nome, QStringLiteral("select cli_002 from clientes where cli_001 = :CLI and emp_001 = :EMP"),
                ArrayDeVariant(cli_001, Projeto.iEmp));
  return nome;
}

namespace registro_venda {

std::unique_ptr<db::Query> AbrirVenda(const QString& sql, int idVenda) {
  auto q = NovaQuery();
  DefinirSQL(*q, sql);
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (q->IsEmpty()) {
    ui::Aviso(QStringLiteral("Não é possível encerrar esta venda!"));
    // Callers read the first row without testing for an empty result, so they rely on control not
    // passing this point.
    ui::Abort();
  }
  return q;
}

void Copiar(db::MemTable& r, db::Query& q, const QStringList& reais, const QStringList& inteiros, bool dataAtual) {
  // Closing first lets the same table be filled again for another sale.
  r.Close();
  r.copyStructure(q);
  for (const QString& campo : reais) r.addField(campo, db::FieldType::Float);
  for (const QString& campo : inteiros) r.addField(campo, db::FieldType::Integer);
  if (dataAtual) r.addField(QStringLiteral("data_atual"), db::FieldType::DateTime);
  r.CreateDataSet();
  r.Append();
  // The query's columns were copied first and the form's own fields added after them, so the
  // positions agree on both sides.
  for (int i = 0; i < q.FieldCount(); ++i) r.Fields(i).setValue(q.Fields(i).Value());
  for (const QString& campo : reais) r.FieldByName(campo).setAsFloat(0.0);
  for (const QString& campo : inteiros) r.FieldByName(campo).setAsInteger(0);
  r.Post();
}

}  // namespace registro_venda
