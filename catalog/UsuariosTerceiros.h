#pragma once
// Couriers and tour guides: people of USUARIOS who work for the house without
// signing in, told apart by the role flags b_funcao_entregador and b_guia.
// The record form touches only its own columns, so the rights of such a row
// keep what the table gives them.
#include <QComboBox>

#include "catalog/Usuarios.h"

class TfrmDetalheUsuariosTerceiros : public TfrmModeloCadastroUsuario {
  Q_OBJECT
 public:
  // id_usuario 0: a new row.
  TfrmDetalheUsuariosTerceiros(QWidget* owner, int id_usuario);

  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edCelular;
  QComboBox* cbTipoComissionamento;  // "Padrão", "Personalizado"
  dbui::DBEdit* edComissaoGuia;
  QComboBox* cbTipoChavePix;         // "Cpf / CNPJ", "E-mail", "Celular", "Aleatória"
  dbui::DBEdit* edChavePix;
  dbui::DBEdit* edCpf;

  void FormShow() override;

 protected:
  void passoEdicao() override;
  void prepararGravacao() override;
};

class TfrmConsultaUsuariosTerceiros : public TfrmConsultaUsuariosBase {
  Q_OBJECT
 public:
  explicit TfrmConsultaUsuariosTerceiros(QWidget* owner);
  void btAbrirRegistroClick() override;
};
