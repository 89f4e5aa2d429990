#include "sales/closing/RegistroVenda.h"

#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

QString NomeClienteEmpresa(int cli_001) {
  QString nome;
  if (cli_001 > 0)
    BuscarTexto(nome, QStringLiteral("select cli_002 from clientes where cli_001 = :CLI and emp_001 = :EMP"),
                ArrayDeVariant(cli_001, Projeto.iEmp));
  return nome;
}
