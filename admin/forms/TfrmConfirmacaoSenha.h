#pragma once
// "Identifique-se para continuar": a user picks his name and types his password.
//
// Three uses:
// - a right column of USUARIOS (campo_permissao): a user holding that right
//   authorises an action (VerificaPermissao, IdentificarUsuario);
// - the word "true" (any letter case): only the signed-in user, with his own
//   password (ConfirmarSenhaUsuarioAtual);
// - the login (ModoLogin): any listed user with his password, who is then
//   loaded into the session by CarregaPermissoesUsuario.
// The result is in Tag (1 confirmed, 0 not) and id_usuario_retorno (the user,
// 0 when none). A right name outside the catalogue of USUARIOS rights is
// refused at construction (direitos::DireitoDesconhecido).
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/db/Query.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class QShowEvent;

class TfrmConfirmacaoSenha : public QDialog {
 public:
  struct ModoLogin {};

  TfrmConfirmacaoSenha(QWidget* owner, const QString& campo_permissao);
  TfrmConfirmacaoSenha(QWidget* owner, ModoLogin);
  ~TfrmConfirmacaoSenha() override;

  // ----- parameters and result
  QString campo_permissao;
  int id_usuario_retorno = 0;
  int Tag = 0;

  // ----- controls
  QLabel* Image1 = nullptr;
  QLabel* lbUsuario = nullptr;
  QLabel* lbSenha = nullptr;
  QComboBox* DBLookupComboBox1 = nullptr;  // key usu_001, list field usu_002 of qrUsuario
  QLineEdit* edSenha = nullptr;
  QPushButton* btConfirma = nullptr;  // "CONFIRMAR"
  QPushButton* btCancela = nullptr;   // "SAIR"

  db::Query qrUsuario;

  // ----- handlers
  void FormShow();
  // Enter and Escape as the form's key preview handles them; `foco` is the
  // control that has the focus.
  void FormKeyDown(int key, QWidget* foco);
  void btConfirmaClick();
  void btCancelaClick();

  // The user chosen in the list (usu_001), 0 when none; setKeyValue picks one
  // (no choice when the id is not listed).
  int KeyValue() const;
  void setKeyValue(int usuario);

  bool Login() const { return modo_ == Modo::Login; }
  bool UsuarioAtual() const { return modo_ == Modo::UsuarioAtual; }
  // True once a handler closed the dialog.
  bool Fechado() const { return fechado_; }

  // Shows the dialog modally (ExibirModal) and returns Tag.
  int ShowModal();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  enum class Modo { Permissao, UsuarioAtual, Login };
  TfrmConfirmacaoSenha(QWidget* owner, Modo modo, const QString& campo);
  void montar();
  void fechar();
  void confirmarLogin();
  void confirmarIdentificacao();
  void recusar();

  Modo modo_;
  QString coluna_;  // the right column, from the catalogue (Permissao mode)
  bool fechado_ = false;
};
