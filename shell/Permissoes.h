#pragma once
// Access rights of the signed-in user and supervisor identification.
//
// A right is a boolean column of USUARIOS (shell/DireitosUsuario.h). Every
// routine here takes the right's column name from that catalogue only: any
// other name raises direitos::DireitoDesconhecido before a query is built.
// A guarded action asks VerificaPermissao; when the user lacks the right a
// supervisor who holds it may identify in the identification dialog
// (TfrmConfirmacaoSenha, which the program installs), and
// Projeto.iUsuarioRetornado names who authorised the action.
#include <QString>
#include <functional>
#include <memory>

#include "shell/forms/TfrmModelo.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The identification dialog: shown with the owner for a right column (or the
// word "true": only the signed-in user, with his own password), true when a
// user confirmed, who goes into idUsuario. The program installs the dialog
// (app/Instalacao.h); without one nobody can identify. Returns the previous one.
using DialogoIdentificacao = std::function<bool(QWidget* dono, const QString& campo, int& idUsuario)>;
DialogoIdentificacao DefinirDialogoIdentificacao(DialogoIdentificacao dialogo);

// The administrator holds every right: the user with id 1, and any user whose
// name in upper case is ADMINISTRADOR. The one place of this rule.
bool UsuarioAdministrador(int idUsuario, const QString& nome);

// True when the action guarded by the right may proceed: the signed-in user is
// the administrator or holds the right, or a supervisor holding it identified
// himself. Sets Projeto.iUsuarioRetornado to who authorised it (0 when nobody).
bool VerificaPermissao(const QString& campo);
// Whether the signed-in user holds the right (the administrator holds every
// one), without asking anybody: for what is only offered to those who hold it.
bool UsuarioTemDireito(const QString& campo);
bool PermiteReabrirMesaComanda();  // b_reabrir_mesa_comanda
bool PermiteRevogarComissao();     // b_revogar_comissao
// USUARIOS.b_logoff_pagar of the signed-in user, without a dialog; false when
// the row is missing.
bool PermiteLogoffPagar();

// Always asks for a user holding the right (also when the signed-in user holds
// it). idUsuario receives the identified user (0 when none); Projeto is not touched.
bool IdentificarUsuario(const QString& campo, int& idUsuario);

// The signed-in user types his password again.
bool ConfirmarSenhaUsuarioAtual();

// Tfrmmenu.VerificaPermissaoAcesso: with flag false, "Acesso negado para o
// usuário <name>!" and the quiet cancellation of the current action
// (ui::AbortException); true does nothing.
void VerificaPermissaoAcesso(bool flag);

// The justification prompt: `texto` receives the typed justification, empty
// when the prompt was cancelled.
void SolicitarJustificativa(const QString& nomeJanela, const QString& titulo, const QString& corpoTitulo, int idMesa,
                            QString& texto);

// "Justificativa": the justification and history dialog. Tag 1 when confirmed.
class TfrmMemo : public TfrmModelo {
 public:
  // The justification: an empty memo to type in; a table above 0 shows
  // "N° MESA: <table>" in the title strip, which otherwise shows the caption.
  static std::unique_ptr<TfrmMemo> Criar_Justificativa(const QString& Nome_Janela, const QString& Titulo,
                                                       const QString& Corpo_Titulo, int pIdMesa, QWidget* owner = nullptr);
  // The history: the same captions, "Histórico", and the history read-only.
  static std::unique_ptr<TfrmMemo> Criar_Historico(const QString& Nome_Janela, const QString& Titulo,
                                                   const QString& Corpo_Titulo, const QString& Historico,
                                                   QWidget* owner = nullptr);

  QLabel* lbTitulo = nullptr;
  QLineEdit* edTitulo = nullptr;
  QLabel* lbObs = nullptr;
  QLabel* lbNumCaracteres = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btConfirma = nullptr;  // "Confirmar"
  QPushButton* btCancela = nullptr;   // "Cancelar"

  void FormShow() override;
  void btConfirmaClick();
  void btCancelaClick();
  void Memo1Click();  // refreshes the character counter

  // Shows the dialog modally (ExibirModal) and returns Tag.
  int ShowModal();

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  explicit TfrmMemo(QWidget* owner);
};
