#pragma once
// A stand-in for the customer record form TfrmDetalheCliente, as far as the
// dialogs that register a customer on the spot rely on it: a record form over
// CLIENTES of the session company (code, name, document, first phone, state)
// that takes the next code when saved. Put it in place with
// SubstituirFormulario("TfrmDetalheCliente", ...).
#include <memory>

#include "shell/Projeto.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace kvtest {

class CadastroClienteTeste : public TfrmModeloCadastroSimples {
 public:
  CadastroClienteTeste(QWidget* owner, int id) : TfrmModeloCadastroSimples(owner) {
    qrCadastro->SQL.setText(
        QStringLiteral("select cli_001, emp_001, cli_002, cli_004, cli_012, sit_001 from clientes"
                       " where cli_001 = :cli_001 and emp_001 = :id_empresa"));
    DefinirCodigoAutomatico(QStringLiteral("clientes"), QStringLiteral("cli_001"), QStringLiteral("emp_001"));
    Create(QStringLiteral("cli_001"), QStringLiteral("sit_001"), id, true, true, true);
  }
  void qrCadastroNewRecord() override {
    qrCadastro->FieldByName(QStringLiteral("emp_001")).setAsInteger(Projeto.iEmp);
    qrCadastro->FieldByName(QStringLiteral("sit_001")).setAsInteger(4);
  }
  // The creator to register in the factory.
  static std::unique_ptr<QDialog> Criar(QWidget* owner, const QVariantList& args) {
    return std::make_unique<CadastroClienteTeste>(owner, args.value(0).toInt());
  }
};

}  // namespace kvtest
