#pragma once
// The session of this program: the login that fills Projeto with company and
// user, the log-off, and the binding of the session to a cash session (CAIXA).
//
// Cash modes of a company (EMPRESAS.b_pdv_coletivo of Projeto.iEmp):
// - shared (true): the newest open cash session serves every user;
// - per user (false, CaixaIndividual()): each user works in the cash session
//   chosen on this computer, kept in config.ini, section named after the user
//   (Projeto.sUsuario), key CAIXA.
// Projeto.iIDCaixa is 0 while no cash session is current.
//
// GUI thread only. Database errors reach the caller; Projeto keeps what was set
// before the failing step.
#include <QString>
#include <functional>

class QWidget;
namespace db {
class Connection;
}

// ----- what the main window lends the session routines
//
// The status texts, the user data of the main window, the integration lamps
// and the end of the program come from the main form's hooks
// (frmmenu().ganchos()). The forms of the cash register that this part opens
// come from here; an action left empty does nothing.
struct AcoesMenuSessao {
  QWidget* dono = nullptr;  // owner of the dialogs shown here (the main window)
  // The cash opening and closing form, modally, for cash session 0 and the
  // movement "A" (opening) or "F" (closing of the current session).
  std::function<void(const QString& tipoMovimento)> AbrirCaixaAberturaFechamento;
  // The cash movement form, modally: "E" supply (money in), "S" withdrawal (money out).
  std::function<void(const QString& tipo)> AbrirCaixaLancaMovimento;
};
void setAcoesMenuSessao(const AcoesMenuSessao& acoes);
const AcoesMenuSessao& acoesMenuSessao();

// Installs the sign-in and the cash binding into the main form's hooks
// (ganchos().Logar and ganchos().carregaCaixaUsuario) with the main window as
// the owner of the dialogs.
void InstalarSessao(QWidget* dono);

// ----- users

// Checks the user and the typed password against USUARIOS (active, not
// deleted) and, when they match, puts the user into the session: iUsuario,
// sUsuario, sLoginUsuario (the login given), the receipt lines and
// sSoftwareHouse. False, with the session unchanged, for an unknown, inactive
// or deleted user or a wrong password.
bool CarregaPermissoesUsuario(int usuario, const QString& login, const QString& senha);

// Loads the signed-in user (Projeto.iUsuario) again without the password test,
// after the user register changed users: name, login and receipt lines. False
// when the row is no longer active.
bool RecarregaPermissoesUsuario();

// True when the typed password matches the stored one (usu_004, a hash or a
// row saved before hashing holding the text itself). On a match a stored value
// in an older form is replaced by a new hash. The password is never logged.
bool ConfereSenhaUsuario(int usuario, const QString& senha, const QString& armazenada);

// Tfrmmenu.Logar: company 1 (qrEmpresa reopened) and its name, then the login dialog
// ("Identifique-se para continuar") until a listed user typed his password.
// False when the login was cancelled: nobody new is signed in and the caller
// ends the program (it never goes on without a signed-in user).
bool Logar();

// Tfrmmenu.btLogOffClick: a new login, then the cash session of the new user,
// the status texts and the user data of the main window. A cancelled login
// ends the program (frmmenu().Encerrar).
void btLogOffClick();

// ----- cash session

// True in per-user cash mode (the negation of EMPRESAS.b_pdv_coletivo).
bool CaixaIndividual();

// Loads the current cash session into Projeto (see the modes above). A per-user
// session found closed is dropped: Projeto's cash fields cleared and the user's
// config.ini section erased; an id that no longer exists leaves the key in place.
void CarregarCaixaAberto();
// Tfrmmenu.carregaCaixaUsuario: the same operation.
inline void carregaCaixaUsuario() { CarregarCaixaAberto(); }

// Per-user mode: when the chosen cash session was closed meanwhile, drops it as
// CarregarCaixaAberto does, says so and offers the cash selection.
void VerificaCaixaSelecionadoAberto();

// Tfrmmenu.VerificaCaixaAberto: makes sure a cash session is current, opening
// one (opening amount 0) when none is. Callers open their screen only when
// Projeto.iIDCaixa > 0 afterwards.
void VerificaCaixaAberto();

// The automatic opening on the given connection: inserts an open cash session
// for the user with the company's next id (the server's date and time) and
// returns its id. Two terminals opening at once never clash: the insert runs
// under the company's cash-session lock, and in shared mode a session another
// terminal opened meanwhile is used instead of a second one (its id returned).
int AbrirCaixaAutomatico(db::Connection& c, int iEmp, int iUsuario, bool bIndividual, const QString& terminal);

// The user's cash session on this computer: config.ini [Projeto.sUsuario] CAIXA.
void GravarCaixaUsuario(int idCaixa);
// Clears the session's cash fields and erases the user's config.ini section.
void LimparCaixaUsuario();

// Tfrmmenu.BtnSelecionarCaixaClick ("Alternar"): the cash selection in per-user
// mode, a message in shared mode; then the cash session and the status texts again.
void BtnSelecionarCaixaClick();

// ----- cash commands of the main menu ("Caixa >")

// Sales with an NFC-e still waiting in contingency, over all companies.
int ContarNFCeContingencia();
// "Abrir": the cash session again, then the opening form.
void btAbrirCaixaClick();
// "Fechar": asks about NFC-e in contingency, finishes the empty table sales
// when MESAS_FINALIZAR_FECHAMENTO is on, then the closing form.
void btFecharCaixaClick();
// "Sangria / Suprimento" (money out) and "Suprimento" (money in).
void btSangriaClick();
void btSuprimentoClick();
