#pragma once
// The people of USUARIOS (one table for every company): the users who sign in
// (employees, waiters, sellers) with their rights, and what the list forms of
// users and of couriers and guides share.
//
// The rights are the columns of the rights catalogue (shell/DireitosUsuario.h):
// the record form's check boxes, the two default sets and "Copiar Permissões"
// come from it. Passwords are stored through platform/security (HashSenha).
//
// The administrator is user 1. Since every user whose name reads ADMINISTRADOR
// (any letter case) holds every right when signed in, no other row may take
// that name: both record forms refuse it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTabWidget>
#include <QVector>

#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "shell/forms/TfrmModeloConsultaTabelaUnica.h"

// The next user code over the whole table (highest plus one).
int ProximoCodigoUsuario();

// What the record forms over USUARIOS (users; couriers and guides) share: the
// check box "Ativo" (4 ticked, 3 cleared), the role combo "Funções" whose
// entries stand for role flags, the edit step, "Novo", "Excluir", and the save.
//
// The save runs the checks (messages) first, then posts holding the table's
// lock, so two terminals never take the same code (the insert computes it
// inside the statement and returns the row as inserted) and what is checked
// under the lock sees the other terminals' rows. After the save the form stays
// open in browse mode on the saved row.
//
// No row but user 1 may be named ADMINISTRADOR (any letter case): the name
// holds every right when its user signs in (UsuarioAdministrador), so it is
// refused with "O nome ADMINISTRADOR é reservado ao administrador do sistema!".
class TfrmModeloCadastroUsuario : public TfrmModeloCadastroSimples {
  Q_OBJECT
 public:
  dbui::DBEdit* edNome = nullptr;
  dbui::DBCheckBox* ckAtivo = nullptr;
  QComboBox* cbFuncoes = nullptr;

  void qrCadastroNewRecord() override;
  void qrCadastroBeforePost() override;
  void btNovoClick() override;
  // The edit step (also on show): edit mode, "Ativo" ticked, the role combo
  // filled anew and set to the first entry whose flag the row has.
  void btEditarClick() override;
  void btSalvarClick() override;
  void btExcluirClick() override;

 protected:
  // `funcoes`: the combo's entries, each with its role flag; choosing one sets
  // its flag and clears the other flags of `papeisLimpos`.
  TfrmModeloCadastroUsuario(QWidget* owner, const QStringList& funcoes, const QStringList& flags,
                            const QStringList& papeisLimpos);
  // The insert and update statements writing these columns.
  void DefinirColunasGravadas(const QStringList& colunas);
  // Child steps of the save: before the checks, the checks of its own (after
  // the role and the name, before "Ativo"), under the lock before the post (a
  // message refuses the save, shown once the lock is released) and after the
  // post, still under the lock.
  virtual void prepararGravacao() {}
  virtual void verificar() {}
  virtual QString recusaSobTrava() { return QString(); }
  virtual void depoisDeGravar() {}
  // More of the edit step.
  virtual void passoEdicao() {}

 private:
  void validar();
  QStringList funcoes_, flags_, papeisLimpos_;
  bool validado_ = false;
};

class TfrmDetalheUsuario : public TfrmModeloCadastroUsuario {
  Q_OBJECT
 public:
  // Asks first for the identification of a user holding b_acesso_usuarios;
  // cancelled or refused, no form is made (quiet cancellation). id_usuario 0:
  // a new user with the rights of a new user.
  TfrmDetalheUsuario(QWidget* owner, int id_usuario);

  QTabWidget* pgcUsuario;  // "Detalhes Básicos", "Módulos", "Relatórios"
  QTabWidget* pgcModulos;  // "Mesa", "Delivery", "Balcão", "PDV", "Caixa", "Pedidos", "Menu"
  dbui::DBEdit* edCodigo;
  dbui::DBEdit* edLogin;
  QLineEdit* edSenha;      // a typed password; empty keeps the stored one
  dbui::DBEdit* edComissao;
  dbui::DBEdit* edCelular;
  TBotaoPainel* btCopiarPermissoes = nullptr;
  // One check box per right column shown, by column name (lower case).
  QMap<QString, dbui::DBCheckBox*> ckDireitos;

  void FormShow() override;
  void qrCadastroNewRecord() override;
  void dsCadastroStateChange() override;
  void btCopiarPermissoesClick();

  // The check box of a right column (nullptr when it has none).
  dbui::DBCheckBox* ckDireito(const QString& coluna) const;

 protected:
  void verificar() override;
  QString recusaSobTrava() override;
  void depoisDeGravar() override;

 private:
  void montarDireitos();
  void aplicarPadraoNovo();
};

// The list of the people of USUARIOS: "Mostrar INATIVOS", the role combo
// "Função:" and "Inativar" besides "Novo" and "Abrir". "Filtrar" (and the
// showing) takes the situations and the role from the two controls; typing in
// the search box keeps the filters of the last search.
class TfrmConsultaUsuariosBase : public TfrmModeloConsultaTabelaUnica {
  Q_OBJECT
 public:
  struct Funcao {
    QString nome;    // entry of the combo
    QString filtro;  // condition added for it
  };
  QCheckBox* ckMostrarInativos;
  QComboBox* cmbFuncao;
  TBotaoPainel* btInativar;

  void FormShow() override;
  void btPesquisarClick() override;
  void btNovoClick() override;
  void btInativarClick();

 protected:
  TfrmConsultaUsuariosBase(QWidget* owner, const QString& sql, const QVector<int>& visiveis, const QVector<int>& filtros,
                           const QStringList& legendas, const QString& filtroFixo, const QVector<Funcao>& funcoes,
                           const QString& formularioCadastro);
  QString formularioCadastro_;

 private:
  QVector<Funcao> funcoes_;
};

class TfrmConsultaUsuarios : public TfrmConsultaUsuariosBase {
  Q_OBJECT
 public:
  explicit TfrmConsultaUsuarios(QWidget* owner);
  // Opens the row's user (not "administrador"), then reloads the signed-in
  // user, whose rights the form may have changed.
  void btAbrirRegistroClick() override;
};
