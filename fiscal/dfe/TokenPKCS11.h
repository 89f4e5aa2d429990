#pragma once
// The certificates of an A3 token or smart card, through its PKCS#11 module
// (libp11). The key never leaves the token: signing runs on it, after the
// PIN has been handed (DefinirPIN). A module is loaded once per process and
// stays loaded; every call into it runs under the module's own lock, so
// facades on different threads may share a token.
//
//   for (auto& c : CertificadosDoToken("/usr/lib/x86_64-linux-gnu/pkcs11/libeTPkcs11.so")) ...
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace dfe {

// PKCS#11 answers the PIN handling tells apart.
constexpr unsigned long CKR_PIN_INCORRETO = 0xA0;  // CKR_PIN_INCORRECT
constexpr unsigned long CKR_PIN_INVALIDO = 0xA1;   // CKR_PIN_INVALID
constexpr unsigned long CKR_PIN_TAMANHO = 0xA2;    // CKR_PIN_LEN_RANGE
constexpr unsigned long CKR_PIN_BLOQUEADO = 0xA4;  // CKR_PIN_LOCKED
constexpr unsigned long CKR_JA_CONECTADO = 0x100;  // CKR_USER_ALREADY_LOGGED_IN

class TCertificadoToken {
 public:
  virtual ~TCertificadoToken() = default;
  // The certificate as the token holds it (owned by this object).
  virtual X509* Certificado() const = 0;
  // Logs the token in with the PIN, or out with an empty one: 0 on success,
  // else the module's PKCS#11 code.
  virtual unsigned long DefinirPIN(const QByteArray& pin) = 0;
  // Runs `usar` with the certificate's private key on the token (null while
  // the token does not show it: not logged in, or no key for the
  // certificate), under the module's lock.
  virtual bool ComChave(const std::function<bool(EVP_PKEY*)>& usar) = 0;
};

// Every certificate of every token the module sees, in slot order. Raises
// EVUVeDFeException "Provedor de Criptografia não encontrado. Verifique a
// configuração do Certificado" when the module does not load.
std::vector<std::unique_ptr<TCertificadoToken>> CertificadosDoToken(const QString& modulo);

}  // namespace dfe
