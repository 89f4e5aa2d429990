#pragma once
// The binding of the session to a cash session (CAIXA), which every screen
// that takes money relies on.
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

// ----- what the program lends the session routines
//
// The status texts, the user data of the main window, the integration lamps
// and the end of the program come from the main form's hooks
// (frmmenu().ganchos()). The forms of the cash register and the cash selection
// come from here: the program installs them (app/Sessao.h); an action left
// empty does nothing.
struct AcoesMenuSessao {
  QWidget* dono = nullptr;  // owner of the dialogs shown here (the main window)
  // The cash opening and closing form, modally, for cash session 0 and the
  // movement "A" (opening) or "F" (closing of the current session).
  std::function<void(const QString& tipoMovimento)> AbrirCaixaAberturaFechamento;
  // The cash movement form, modally: "E" supply (money in), "S" withdrawal (money out).
  std::function<void(const QString& tipo)> AbrirCaixaLancaMovimento;
  // The cash selection of the main menu (Tfrmmenu.BtnSelecionarCaixaClick).
  std::function<void()> SelecionarCaixa;
};
void setAcoesMenuSessao(const AcoesMenuSessao& acoes);
const AcoesMenuSessao& acoesMenuSessao();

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
