#pragma once
// Stored form of user passwords (USUARIOS.usu_004).
//
// Every writer and every verifier of a user password goes through this module:
// the user register, the login and identification dialogs, the schema upgrade
// and the integration service.
//
// Stored form of new hashes: Argon2id (libsodium's crypto_pwhash) of the UTF-8
// password with a 16-byte random salt per password, written as libsodium
// writes it: "$argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>" (about 97
// characters, well inside the varchar(200) of usu_004). It is memory-hard, so
// guessing costs far more than with the earlier PBKDF2, and one check takes a
// few tens of milliseconds at the cashier's sign-in.
//
// Older rows keep working: "pbkdf2_sha256$<iterations>$<salt base64>$<hash
// base64>" (PBKDF2-HMAC-SHA256) and plain text; both are re-hashed at the next
// successful sign-in (SenhaPrecisaRehash).
#include <QString>

namespace seg {

// Cost of new hashes: 19 MiB of memory, 2 passes, one lane.
constexpr unsigned long long ARGON2_PASSES = 2;
constexpr unsigned long long ARGON2_MEMORIA = 19ull * 1024 * 1024;

// The stored form of a password, with a fresh random salt. Raises
// std::runtime_error when the hash cannot be computed (no memory, no random bytes).
QString HashSenha(const QString& senha);

// True when the typed password matches the stored value. A stored value that
// is neither an Argon2 hash ("$argon2...") nor a PBKDF2 hash ("pbkdf2_sha256$")
// was saved before passwords were hashed and holds the password itself as
// plain text: it is compared as text (a NULL or empty column then matches only
// an empty password). A malformed hash, or one whose cost is beyond the limits
// a genuine row can have, never matches.
bool VerificaSenha(const QString& senha, const QString& armazenada);

// True when the stored value should be replaced by a new HashSenha at the next
// successful verification: plain text, PBKDF2, a malformed hash or an Argon2id
// hash of another cost.
bool SenhaPrecisaRehash(const QString& armazenada);

}  // namespace seg
