#pragma once
// "Seleção de Vendedor": the seller of a new sale among the active users with
// the seller role; the signed-in user is preselected when he is one. The
// caller reads `id_usuario` and `nome_usuario` when Tag is 1. Without any
// seller the construction is refused ("Não foi encontrado nenhum usuário com a
// função de vendedor!" and the quiet cancellation).
#include "sales/entry/DialogoVenda.h"

class TfrmVendaSelecaoVendedor : public TfrmSelecaoGrade {
  Q_OBJECT
  Q_PROPERTY(int id_usuario MEMBER id_usuario)
  Q_PROPERTY(QString nome_usuario MEMBER nome_usuario)
 public:
  explicit TfrmVendaSelecaoVendedor(QWidget* sender);

  std::shared_ptr<db::Query> qrVendedor;  // id_usuario, nome

  int id_usuario = 0;
  QString nome_usuario;

  void FormShow() override;
  void btConfirmaClick() override;
};
