#include "platform/security/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>
#include <stdexcept>

namespace seg {
namespace {

const QString PREFIXO = QStringLiteral("pbkdf2_sha256$");
constexpr int TAMANHO_SAL = 16;
constexpr int TAMANHO_HASH = 32;
// Limits for counts read back from a stored value: a damaged or hostile row
// must not make a login spin for minutes.
constexpr int ITERACOES_MINIMAS = 1000;
constexpr int ITERACOES_MAXIMAS = 10000000;

QByteArray pbkdf2(const QByteArray& senha, const QByteArray& sal, int iteracoes, int tamanho) {
  QByteArray out(tamanho, '\0');
  if (PKCS5_PBKDF2_HMAC(senha.constData(), static_cast<int>(senha.size()),
                        reinterpret_cast<const unsigned char*>(sal.constData()), static_cast<int>(sal.size()),
                        iteracoes, EVP_sha256(), tamanho, reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 falhou");
  return out;
}

bool iguais(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

struct HashLido {
  int iteracoes = 0;
  QByteArray sal;
  QByteArray hash;
};

// Splits "pbkdf2_sha256$<iter>$<salt>$<hash>"; false when the text is not a well-formed hash.
bool lerHash(const QString& armazenada, HashLido& h) {
  if (!armazenada.startsWith(PREFIXO)) return false;
  const QStringList partes = armazenada.mid(PREFIXO.size()).split(QLatin1Char('$'));
  if (partes.size() != 3) return false;
  bool ok = false;
  h.iteracoes = partes[0].toInt(&ok);
  if (!ok || h.iteracoes < ITERACOES_MINIMAS || h.iteracoes > ITERACOES_MAXIMAS) return false;
  const auto sal = QByteArray::fromBase64Encoding(partes[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!sal || !hash || sal.decoded.isEmpty() || hash.decoded.size() < 16) return false;
  h.sal = sal.decoded;
  h.hash = hash.decoded;
  return true;
}

}  // namespace

QString HashSenha(const QString& senha) {
  QByteArray sal(TAMANHO_SAL, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), TAMANHO_SAL) != 1)
    throw std::runtime_error("não foi possível gerar bytes aleatórios para a senha");
  const QByteArray hash = pbkdf2(senha.toUtf8(), sal, ITERACOES_SENHA, TAMANHO_HASH);
  return PREFIXO + QString::number(ITERACOES_SENHA) + QLatin1Char('$') + QString::fromLatin1(sal.toBase64()) +
         QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool VerificaSenha(const QString& senha, const QString& armazenada) {
  if (!armazenada.startsWith(PREFIXO)) {
    // A row saved before passwords were hashed: the column holds the password
    // itself, compared as text.
    return iguais(senha.toUtf8(), armazenada.toUtf8());
  }
  HashLido h;
  if (!lerHash(armazenada, h)) return false;
  return iguais(pbkdf2(senha.toUtf8(), h.sal, h.iteracoes, static_cast<int>(h.hash.size())), h.hash);
}

bool SenhaPrecisaRehash(const QString& armazenada) {
  HashLido h;
  if (!lerHash(armazenada, h)) return true;
  return h.iteracoes < ITERACOES_SENHA;
}

}  // namespace seg
