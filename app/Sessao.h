#pragma once
// The session of Kestrova: the sign-in that fills Projeto with company and
// user, the log-off, the cash selection and the cash commands of the main menu.
// The cash-session binding they use is shell/SessaoCaixa.h, the user check
// admin/Usuarios.h.
//
// GUI thread only. Database errors reach the caller.
#include <QString>

class QWidget;

// Installs the sign-in and the cash binding into the main form's hooks
// (ganchos().Logar and ganchos().carregaCaixaUsuario), the cash selection into
// the session's actions with the cash opening and closing form and the
// withdrawal and supply form (TfrmCaixaLancaMovimento), with the main window
// as the owner of the dialogs.
void InstalarSessao(QWidget* dono);

// Tfrmmenu.Logar: company 1 (qrEmpresa reopened) and its name, then the login dialog
// ("Identifique-se para continuar") until a listed user typed his password.
// False when the login was cancelled: nobody new is signed in and the caller
// ends the program (it never goes on without a signed-in user).
bool Logar();

// Tfrmmenu.btLogOffClick: a new login, then the cash session of the new user,
// the status texts and the user data of the main window. A cancelled login
// ends the program (frmmenu().Encerrar).
void btLogOffClick();

// Tfrmmenu.BtnSelecionarCaixaClick ("Alternar"): the cash selection in per-user
// mode, a message in shared mode; then the cash session and the status texts again.
void BtnSelecionarCaixaClick();

// ----- cash commands of the main menu ("Caixa >")

// The cash opening and closing form (finance/forms/TfrmCaixaAberturaFechamento.h)
// for the current session, modally: "A" opening, "F" closing. A refusal of the
// form leaves nothing shown. InstalarSessao makes it the session's action, so
// "Abrir", "Fechar" and the cash selection's "Novo Caixa" open it.
void AbrirCaixaAberturaFechamento(const QString& tipoMovimento);

// The cash movement form (TfrmCaixaLancaMovimento) for the current session,
// modally, owned by the main window: "E" supply, "S" withdrawal. InstalarSessao
// makes it the session's action, so "Sangria" and "Suprimento" open it.
void AbrirCaixaLancaMovimento(const QString& tipo);

// Sales with an NFC-e still waiting in contingency, over all companies.
int ContarNFCeContingencia();
// "Abrir": the cash session again, then the opening form.
void btAbrirCaixaClick();
// "Fechar": asks (Pergunta) about NFC-e in contingency, finishes the empty table sales
// when MESAS_FINALIZAR_FECHAMENTO is on, then the closing form.
void btFecharCaixaClick();
// "Sangria / Suprimento" (money out) and "Suprimento" (money in).
void btSangriaClick();
void btSuprimentoClick();
