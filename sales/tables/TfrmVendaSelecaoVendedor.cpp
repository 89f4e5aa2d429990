/*
 * Lists the sellers by name and returns the one confirmed. The query is filled in the constructor,
 * the starting row is chosen when the form is shown, and confirming copies the current row's id
 * and name before closing.
 */
#include "sales/tables/TfrmVendaSelecaoVendedor.h"

#include "shell/Projeto.h"

TfrmVendaSelecaoVendedor::TfrmVendaSelecaoVendedor(QWidget* sender) : TfrmSelecaoGrade(sender) {
  setCaption(QStringLiteral("Seleção de Vendedor"));
  qrVendedor = qrLista;
  AbrirLista(QStringLiteral("select usu_001 as id_usuario, usu_002 as nome from usuarios"
                            " where sit_001 = 4 and b_funcao_vendedor order by usu_002"),
             {}, {{QStringLiteral("nome"), QStringLiteral("Vendedor"), QString()}});
  RecusarListaVazia(QStringLiteral("Não foi encontrado nenhum usuário com a função de vendedor!"));
}

void TfrmVendaSelecaoVendedor::FormShow() {
  TfrmSelecaoGrade::FormShow();
  // When the signed-in user is not in the list, the first seller by name is the starting row.
  if (!qrVendedor->Locate(QStringLiteral("id_usuario"), Projeto.iUsuario)) qrVendedor->First();
}

void TfrmVendaSelecaoVendedor::btConfirmaClick() {
  if (!TemLinhas()) return;
  id_usuario = qrVendedor->FieldByName(QStringLiteral("id_usuario")).AsInteger();
  nome_usuario = qrVendedor->FieldByName(QStringLiteral("nome")).AsString();
  Tag = 1;
  Close();
}
