#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QRegularExpression>

#include "platform/security/PasswordHash.h"

namespace {

using seg::HashSenha;
using seg::SenhaPrecisaRehash;
using seg::VerificaSenha;

TEST(PasswordHashTest, StoredFormRoundTripsAndFitsTheColumn) {
  for (const QString& senha : {QStringLiteral("548316"), QStringLiteral("*548316@"), QString(),
                               QStringLiteral("çãé ñ 密码"), QString(120, QLatin1Char('x'))}) {
    const QString h = HashSenha(senha);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pbkdf2_sha256\\$120000\\$[A-Za-z0-9+/=]{24}\\$[A-Za-z0-9+/=]{44}$"))
                    .match(h)
                    .hasMatch())
        << qPrintable(h);
    EXPECT_LE(h.size(), 200);
    EXPECT_TRUE(VerificaSenha(senha, h)) << qPrintable(senha);
    EXPECT_FALSE(SenhaPrecisaRehash(h));
  }
}

TEST(PasswordHashTest, WrongPasswordsDoNotMatch) {
  const QString h = HashSenha(QStringLiteral("548316"));
  for (const QString& errada : {QStringLiteral("548317"), QStringLiteral("548316 "), QStringLiteral(" 548316"),
                                QStringLiteral("54831"), QString(), h})
    EXPECT_FALSE(VerificaSenha(errada, h)) << qPrintable(errada);
}

TEST(PasswordHashTest, TwoHashesOfOnePasswordDiffer) {
  const QString a = HashSenha(QStringLiteral("segredo"));
  const QString b = HashSenha(QStringLiteral("segredo"));
  EXPECT_NE(a, b);
  EXPECT_NE(a.section(QLatin1Char('$'), 2, 2), b.section(QLatin1Char('$'), 2, 2));  // salts
  EXPECT_TRUE(VerificaSenha(QStringLiteral("segredo"), a));
  EXPECT_TRUE(VerificaSenha(QStringLiteral("segredo"), b));
}

TEST(PasswordHashTest, LegacyPlainTextIsComparedAsTextAndNeedsRehash) {
  struct Caso {
    const char* senha;
    const char* armazenada;
    bool confere;
  } casos[] = {
      {"1234", "1234", true}, {"1234", "12345", false}, {"abc", "ABC", false},
      {"", "", true},         {"x", "", false},         {"pbkdf2", "pbkdf2", true},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(VerificaSenha(QString::fromUtf8(c.senha), QString::fromUtf8(c.armazenada)), c.confere) << c.armazenada;
    EXPECT_TRUE(SenhaPrecisaRehash(QString::fromUtf8(c.armazenada)));
  }
  EXPECT_FALSE(VerificaSenha(QStringLiteral("1234"), QString()));  // a NULL column
}

TEST(PasswordHashTest, MalformedOrWeakerHashes) {
  const QString bom = HashSenha(QStringLiteral("s"));
  const QStringList partes = bom.split(QLatin1Char('$'));  // prefix, iterations, salt, hash
  const QString sal = partes[2], hash = partes[3];
  struct Caso {
    QString armazenada;
    bool confere;
  } casos[] = {
      {QStringLiteral("pbkdf2_sha256$"), false},
      {QStringLiteral("pbkdf2_sha256$120000$") + sal, false},
      {QStringLiteral("pbkdf2_sha256$abc$") + sal + QLatin1Char('$') + hash, false},
      {QStringLiteral("pbkdf2_sha256$999999999$") + sal + QLatin1Char('$') + hash, false},  // beyond the limit
      {QStringLiteral("pbkdf2_sha256$120000$%%%$") + hash, false},
      {QStringLiteral("pbkdf2_sha256$120000$") + sal + QLatin1Char('$') + hash + QLatin1Char('$'), false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(VerificaSenha(QStringLiteral("s"), c.armazenada), c.confere) << qPrintable(c.armazenada);
    EXPECT_TRUE(SenhaPrecisaRehash(c.armazenada)) << qPrintable(c.armazenada);
  }
  // The count is part of what is hashed.
  EXPECT_FALSE(
      VerificaSenha(QStringLiteral("s"), QStringLiteral("pbkdf2_sha256$120001$") + sal + QLatin1Char('$') + hash));
}

TEST(PasswordHashTest, HashWithFewerIterationsVerifiesAndAsksForRehash) {
  const QByteArray sal("0123456789abcdef");
  QByteArray out(32, '\0');
  ASSERT_EQ(PKCS5_PBKDF2_HMAC("antiga", 6, reinterpret_cast<const unsigned char*>(sal.constData()), 16, 10000,
                              EVP_sha256(), 32, reinterpret_cast<unsigned char*>(out.data())),
            1);
  const QString armazenada = QStringLiteral("pbkdf2_sha256$10000$") + QString::fromLatin1(sal.toBase64()) +
                             QLatin1Char('$') + QString::fromLatin1(out.toBase64());
  EXPECT_TRUE(VerificaSenha(QStringLiteral("antiga"), armazenada));
  EXPECT_FALSE(VerificaSenha(QStringLiteral("Antiga"), armazenada));
  EXPECT_TRUE(SenhaPrecisaRehash(armazenada));
}

}  // namespace
