/*
 * Checks how passwords are turned into stored text, compared with it, and marked for renewal. Two
 * helpers build rows directly with OpenSSL and libsodium, so the older forms don't come from the
 * code being tested. New hashes must verify and need no renewal; plain text, PBKDF2 and Argon2id
 * of another cost must still verify but ask for one. Damaged or altered hashes must match nothing,
 * not even their own text.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <QRegularExpression>

#include "platform/security/PasswordHash.h"

namespace {

using seg::HashSenha;
using seg::SenhaPrecisaRehash;
using seg::VerificaSenha;

// A PBKDF2 row as stored before Argon2id.
QString hashPbkdf2(const QByteArray& senha, int iteracoes) {
  // A fixed salt of 16 bytes, the length passed to the call below, makes the row the same on each
  // run.
  const QByteArray sal("0123456789abcdef");
  QByteArray out(32, '\0');
  // OpenSSL answers 1 when it succeeds. The 32 bytes asked for are the size of a SHA-256 digest.
  EXPECT_EQ(PKCS5_PBKDF2_HMAC(senha.constData(), static_cast<int>(senha.size()),
                              reinterpret_cast<const unsigned char*>(sal.constData()), 16, iteracoes, EVP_sha256(), 32,
                              reinterpret_cast<unsigned char*>(out.data())),
            1);
  // Four fields parted by "$": the prefix, the rounds, the salt and the hash, the last two in
  // base64. The malformed cases further down split the row at the same signs.
  return QStringLiteral("pbkdf2_sha256$%1$").arg(iteracoes) + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') +
         QString::fromLatin1(out.toBase64());
}

// An Argon2id hash of another cost.
QString hashArgon2(const QByteArray& senha, unsigned long long passes, size_t memoria) {
  // libsodium answers 0 the first time and 1 when it was already set up; just a negative value is
  // a failure.
  EXPECT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  // The memory is given in bytes but written in KiB: 8 MiB appears as m=8192 in the text.
  EXPECT_EQ(crypto_pwhash_str_alg(out, senha.constData(), static_cast<unsigned long long>(senha.size()), passes,
                                  memoria, crypto_pwhash_ALG_ARGON2ID13),
            0);
  return QString::fromLatin1(out);
}

TEST(PasswordHashTest, StoredFormRoundTripsAndFitsTheColumn) {
  // Includes the empty password, one with characters outside Latin-1 and a long one; the length of
  // the result must not depend on them.
  for (const QString& senha : {QStringLiteral("548316"), QStringLiteral("*548316@"), QString(),
                               QStringLiteral("çãé ñ 密码"), QString(120, QLatin1Char('x'))}) {
    const QString h = HashSenha(senha);
    // Base64 without padding: 22 characters hold a salt of 16 bytes and 43 a hash of 32. The cost
    // is 19456 KiB (19 MiB) and two passes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\$argon2id\\$v=19\\$m=19456,t=2,p=1\\$[A-Za-z0-9+/]{22}\\$"
                                                  "[A-Za-z0-9+/]{43}$"))
                    .match(h)
                    .hasMatch())
        << qPrintable(h);
    // The form above comes to 97 characters, well within the limit.
    EXPECT_LE(h.size(), 200);
    EXPECT_TRUE(VerificaSenha(senha, h)) << qPrintable(senha);
    EXPECT_FALSE(SenhaPrecisaRehash(h));
  }
}

TEST(PasswordHashTest, WrongPasswordsDoNotMatch) {
  const QString h = HashSenha(QStringLiteral("548316"));
  // Near misses: a changed digit, a blank at either end, one character less, nothing. The last is
  // the stored hash itself, which must not work as a password.
  for (const QString& errada : {QStringLiteral("548317"), QStringLiteral("548316 "), QStringLiteral(" 548316"),
                                QStringLiteral("54831"), QString(), h})
    EXPECT_FALSE(VerificaSenha(errada, h)) << qPrintable(errada);
}

TEST(PasswordHashTest, TwoHashesOfOnePasswordDiffer) {
  const QString a = HashSenha(QStringLiteral("segredo"));
  const QString b = HashSenha(QStringLiteral("segredo"));
  EXPECT_NE(a, b);
  // The text starts with "$", so field 0 is empty and the salt is field 4.
  EXPECT_NE(a.section(QLatin1Char('$'), 4, 4), b.section(QLatin1Char('$'), 4, 4));  // salts
  EXPECT_TRUE(VerificaSenha(QStringLiteral("segredo"), a));
  EXPECT_TRUE(VerificaSenha(QStringLiteral("segredo"), b));
}

// Rows written before Argon2id still sign in, and are re-hashed then.
TEST(PasswordHashTest, OlderRowsVerifyAndAskForRehash) {
  struct Caso {
    const char* nome;
    QString armazenada;
    const char* senha;
    bool confere;
  };
  // A row without a known prefix counts as plain text and is compared exactly, letter case
  // included. "pbkdf2" alone lacks the rest of the prefix, so it is still a password.
  const Caso casos[] = {
      {"plain text", QStringLiteral("1234"), "1234", true},
      {"plain text, other", QStringLiteral("12345"), "1234", false},
      {"plain text, letter case", QStringLiteral("ABC"), "abc", false},
      {"plain text, empty", QString(), "", true},
      {"plain text, empty column", QString(), "x", false},
      {"plain text that looks like a prefix", QStringLiteral("pbkdf2"), "pbkdf2", true},
      {"PBKDF2 of 120000 rounds", hashPbkdf2("antiga", 120000), "antiga", true},
      {"PBKDF2 of 120000 rounds, other", hashPbkdf2("antiga", 120000), "Antiga", false},
      {"PBKDF2 of 10000 rounds", hashPbkdf2("antiga", 10000), "antiga", true},
      {"Argon2id of a lower cost", hashArgon2("antiga", 1, 8u * 1024 * 1024), "antiga", true},
      {"Argon2id of a higher cost", hashArgon2("antiga", 3, 32u * 1024 * 1024), "antiga", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(VerificaSenha(QString::fromUtf8(c.senha), c.armazenada), c.confere);
    // Asked for the rows that don't match too: the answer depends on the stored text alone, so it
    // says nothing about whether the password was right. A higher cost than the current one also
    // asks for renewal.
    EXPECT_TRUE(SenhaPrecisaRehash(c.armazenada));
  }
  EXPECT_FALSE(VerificaSenha(QStringLiteral("1234"), QString()));  // a NULL column
}

TEST(PasswordHashTest, MalformedOrOutOfBoundsHashesNeverMatch) {
  const QString pbkdf2 = hashPbkdf2("s", 120000);
  const QStringList p = pbkdf2.split(QLatin1Char('$'));  // prefix, iterations, salt, hash
  const QString sal = p[2], hash = p[3];
  const QString argon = HashSenha(QStringLiteral("s"));
  const QString salA = argon.section(QLatin1Char('$'), 4, 4), hashA = argon.section(QLatin1Char('$'), 5, 5);
  // Keeps the real salt and hash and changes just the cost, so a refusal comes from the cost and
  // not from damaged fields.
  auto argon2 = [&](const QString& custo) { return QStringLiteral("$argon2id$v=19$") + custo + QLatin1Char('$') + salA + QLatin1Char('$') + hashA; };
  // Cut short, overlong, out of range, or with one parameter changed; the password tried below is
  // the one the fields were made from.
  const QString casos[] = {
      QStringLiteral("pbkdf2_sha256$"),
      QStringLiteral("pbkdf2_sha256$120000$") + sal,
      QStringLiteral("pbkdf2_sha256$abc$") + sal + QLatin1Char('$') + hash,
      QStringLiteral("pbkdf2_sha256$999999999$") + sal + QLatin1Char('$') + hash,  // beyond the limit
      QStringLiteral("pbkdf2_sha256$120000$%%%$") + hash,
      QStringLiteral("pbkdf2_sha256$120000$") + sal + QLatin1Char('$') + hash + QLatin1Char('$'),
      QStringLiteral("pbkdf2_sha256$120001$") + sal + QLatin1Char('$') + hash,  // the count is part of what is hashed
      QStringLiteral("$argon2id$"),
      argon.left(argon.size() - 1),
      argon + QLatin1Char('$'),
      argon2(QStringLiteral("m=19457,t=2,p=1")),   // the cost is part of what is hashed
      argon2(QStringLiteral("m=4194304,t=2,p=1")),  // 4 GiB: beyond the limit, never computed
      argon2(QStringLiteral("m=19456,t=1000000,p=1")),
      argon2(QStringLiteral("m=19456,t=2,p=0")),
      argon2(QStringLiteral("m=19456,t=2")),
      QString(argon).replace(QStringLiteral("v=19"), QStringLiteral("v=16")),
      QString(argon).replace(QStringLiteral("argon2id"), QStringLiteral("argon2i")),
      QString(argon).replace(QStringLiteral("argon2id"), QStringLiteral("argon2x")),
  };
  for (const QString& c : casos) {
    EXPECT_FALSE(VerificaSenha(QStringLiteral("s"), c)) << qPrintable(c);
    // If a broken hash fell back to the plain text comparison, it would match itself here.
    EXPECT_FALSE(VerificaSenha(c, c)) << qPrintable(c);  // never compared as text
    EXPECT_TRUE(SenhaPrecisaRehash(c)) << qPrintable(c);
  }
}

}  // namespace
