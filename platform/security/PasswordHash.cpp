/*
 * Hashes passwords with Argon2id and checks a typed password against a stored value, picking the
 * check from the stored value's prefix. Stored hashes are parsed and their costs bounded before
 * any derivation runs, so a malformed one gives false instead of an exception. Exceptions are left
 * for failures of the crypto libraries. The rehash test uses the same parser and the same cost
 * constants as the hashing, so the two must change together.
 */
#include "platform/security/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace seg {
namespace {

// Shorter than the Argon2id prefix on purpose: "$argon2i$..." also goes to the Argon2 check and is
// refused there, rather than being compared as plain text.
const QString PREFIXO_ARGON2 = QStringLiteral("$argon2");
const QString PREFIXO_ARGON2ID = QStringLiteral("$argon2id$");
const QString PREFIXO_PBKDF2 = QStringLiteral("pbkdf2_sha256$");

// Limits for costs read back from a stored value: a damaged or hostile row
// must not make a sign-in spin for minutes or take gigabytes of memory.
constexpr int ITERACOES_MINIMAS = 1000;
constexpr int ITERACOES_MAXIMAS = 10000000;
// In KiB, like the "m=" field, while ARGON2_MEMORIA goes to libsodium in bytes. New hashes must
// stay within these limits, or argon2Aceitavel would refuse them.
constexpr qint64 ARGON2_MEMORIA_MAXIMA_KIB = 256 * 1024;
constexpr qint64 ARGON2_PASSES_MAXIMOS = 16;
constexpr qint64 ARGON2_LANES_MAXIMAS = 8;

// The static runs sodium_init once, even with several threads; a failure is remembered and every
// later call throws. sodium_init gives 1 when already initialised, hence ">= 0".
void iniciarSodium() {
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw std::runtime_error("não foi possível iniciar a biblioteca de criptografia (libsodium)");
}

// CRYPTO_memcmp takes a single length, so sizes must match first; its time does not depend on
// where the bytes differ.
bool iguais(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

// ---- Argon2id

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>" within the limits, with
// the 16-byte salt and 32-byte hash that HashSenha writes (22 and 43 Base64
// characters): a cut hash may still decode, to a shorter one, and must not pass.
bool argon2Aceitavel(const QString& armazenada) {
  static const QRegularExpression forma(QStringLiteral(
      "^\\$argon2id\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=([0-9]{1,10})\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}$"));
  const auto m = forma.match(armazenada);
  if (!m.hasMatch() || armazenada.size() >= static_cast<int>(crypto_pwhash_STRBYTES)) return false;
  // At most ten digits each, so the conversions cannot overflow 64 bits.
  const qint64 memoria = m.captured(1).toLongLong(), passes = m.captured(2).toLongLong(),
               lanes = m.captured(3).toLongLong();
  return memoria >= 8 && memoria <= ARGON2_MEMORIA_MAXIMA_KIB && passes >= 1 && passes <= ARGON2_PASSES_MAXIMOS &&
         lanes >= 1 && lanes <= ARGON2_LANES_MAXIMAS;
}

bool verificarArgon2(const QByteArray& senha, const QString& armazenada) {
  if (!argon2Aceitavel(armazenada)) return false;
  iniciarSodium();
  // Nothing is lost in Latin-1: the pattern has admitted only ASCII.
  const QByteArray texto = armazenada.toLatin1();  // NUL-terminated
  return crypto_pwhash_str_verify(texto.constData(), senha.constData(), static_cast<unsigned long long>(senha.size())) ==
         0;
}

// ---- PBKDF2 (rows hashed before Argon2id)

QByteArray pbkdf2(const QByteArray& senha, const QByteArray& sal, int iteracoes, int tamanho) {
  QByteArray out(tamanho, '\0');
  if (PKCS5_PBKDF2_HMAC(senha.constData(), static_cast<int>(senha.size()),
                        reinterpret_cast<const unsigned char*>(sal.constData()), static_cast<int>(sal.size()),
                        iteracoes, EVP_sha256(), tamanho, reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 falhou");
  return out;
}

// Meaningful only after lerPbkdf2 returns true; a refused text may leave iteracoes already set.
struct HashPbkdf2 {
  int iteracoes = 0;
  QByteArray sal;
  QByteArray hash;
};

// Splits "pbkdf2_sha256$<iter>$<salt>$<hash>"; false when the text is not a well-formed hash.
bool lerPbkdf2(const QString& armazenada, HashPbkdf2& h) {
  if (!armazenada.startsWith(PREFIXO_PBKDF2)) return false;
  const QStringList partes = armazenada.mid(PREFIXO_PBKDF2.size()).split(QLatin1Char('$'));
  if (partes.size() != 3) return false;
  bool ok = false;
  h.iteracoes = partes[0].toInt(&ok);
  if (!ok || h.iteracoes < ITERACOES_MINIMAS || h.iteracoes > ITERACOES_MAXIMAS) return false;
  // Without the abort option, invalid characters would be skipped and a damaged value would decode
  // to other bytes.
  const auto sal = QByteArray::fromBase64Encoding(partes[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The stored hash's size decides how many bytes are derived and compared: with an empty one,
  // iguais would match zero bytes for any password.
  if (!sal || !hash || sal.decoded.isEmpty() || hash.decoded.size() < 16) return false;
  h.sal = sal.decoded;
  h.hash = hash.decoded;
  return true;
}

bool verificarPbkdf2(const QByteArray& senha, const QString& armazenada) {
  HashPbkdf2 h;
  if (!lerPbkdf2(armazenada, h)) return false;
  return iguais(pbkdf2(senha, h.sal, h.iteracoes, static_cast<int>(h.hash.size())), h.hash);
}

}  // namespace

QString HashSenha(const QString& senha) {
  iniciarSodium();
  const QByteArray texto = senha.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  // libsodium draws a random salt, so hashing one password twice gives different strings; check
  // with VerificaSenha, not by equality.
  if (crypto_pwhash_str_alg(out, texto.constData(), static_cast<unsigned long long>(texto.size()), ARGON2_PASSES,
                            static_cast<size_t>(ARGON2_MEMORIA), crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("não foi possível calcular o hash da senha (memória insuficiente)");
  return QString::fromLatin1(out);
}

bool VerificaSenha(const QString& senha, const QString& armazenada) {
  const QByteArray texto = senha.toUtf8();
  if (armazenada.startsWith(PREFIXO_ARGON2)) return verificarArgon2(texto, armazenada);
  if (armazenada.startsWith(PREFIXO_PBKDF2)) return verificarPbkdf2(texto, armazenada);
  // A row saved before passwords were hashed: the column holds the password
  // itself, compared as text.
  return iguais(texto, armazenada.toUtf8());
}

bool SenhaPrecisaRehash(const QString& armazenada) {
  // PBKDF2 rows, unhashed rows and Argon2 values outside the limits all answer true here.
  if (!armazenada.startsWith(PREFIXO_ARGON2ID) || !argon2Aceitavel(armazenada)) return true;
  iniciarSodium();
  const QByteArray texto = armazenada.toLatin1();
  // Nonzero covers both differing costs and a string libsodium cannot read.
  return crypto_pwhash_str_needs_rehash(texto.constData(), ARGON2_PASSES, static_cast<size_t>(ARGON2_MEMORIA)) != 0;
}

}  // namespace seg
