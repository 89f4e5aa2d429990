#pragma once
// Stored form of user passwords (USUARIOS.usu_004).
//
// Every writer and every verifier of a user password goes through this module:
// the user register, the login and identification dialogs, the schema upgrade
// and the integration service.
//
// Stored form: "pbkdf2_sha256$<iterations>$<salt base64>$<hash base64>", a
// PBKDF2-HMAC-SHA256 of the UTF-8 password with a 16-byte random salt per
// password and a 32-byte result (about 90 characters, well inside the
// varchar(200) of usu_004).
#include <QString>

namespace seg {

// Iterations of new hashes. Older hashes keep the count they were made with
// (it is part of the stored text) and verify as they are.
constexpr int ITERACOES_SENHA = 120000;

// The stored form of a password, with a fresh random salt. Raises
// std::runtime_error when the system cannot provide random bytes.
QString HashSenha(const QString& senha);

// True when the typed password matches the stored value. A stored value that
// does not start with "pbkdf2_sha256$" was saved before passwords were hashed
// and holds the password itself as plain text: it is compared as text (a NULL
// or empty column then matches only an empty password). A malformed hash
// never matches.
bool VerificaSenha(const QString& senha, const QString& armazenada);

// True when the stored value should be replaced by a new HashSenha at the next
// successful verification: plain text, a malformed hash or fewer iterations
// than ITERACOES_SENHA.
bool SenhaPrecisaRehash(const QString& armazenada);

}  // namespace seg
