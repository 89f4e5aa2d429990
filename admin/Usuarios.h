#pragma once
// The users of the program: the password check and the loading of a user into
// the session (Projeto), as the sign-in and the identification dialog
// (TfrmConfirmacaoSenha) do it.
#include <QString>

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
