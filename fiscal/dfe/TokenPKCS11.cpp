#include "fiscal/dfe/TokenPKCS11.h"

#include <libp11.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QHash>
#include <mutex>

#include "fiscal/dfe/Excecoes.h"

namespace dfe {

namespace {

// One loaded module and its vagas, for the whole process: unloading would
// finalise the module under every other user of it, and its keys with it.
struct Modulo {
  std::mutex trava;
  PKCS11_CTX* ctx = nullptr;
  PKCS11_SLOT* vagas = nullptr;
  unsigned int nslots = 0;
};

std::mutex travaModulos;
// Reachable until the end, on purpose (see Modulo).
QHash<QString, Modulo*>* modulos = new QHash<QString, Modulo*>;

// The PKCS#11 code of the last failure libp11 queued (its own error library
// carries the module's answer as reason), else the OpenSSL code.
unsigned long codigoUltimoErro() {
  const unsigned long e = ERR_peek_last_error();
  ERR_clear_error();
  if (e == 0) return 0x5;  // CKR_GENERAL_ERROR
  if (static_cast<int>(ERR_GET_LIB(e)) == ERR_get_CKR_code()) return static_cast<unsigned long>(ERR_GET_REASON(e));
  return e;
}

Modulo& carregar(const QString& caminho) {
  std::lock_guard<std::mutex> l(travaModulos);
  if (Modulo* m = modulos->value(caminho)) return *m;
  auto m = std::make_unique<Modulo>();
  m->ctx = PKCS11_CTX_new();
  const QByteArray nome = caminho.toLocal8Bit();
  if (!m->ctx || PKCS11_CTX_load(m->ctx, nome.constData()) != 0 ||
      PKCS11_enumerate_slots(m->ctx, &m->vagas, &m->nslots) != 0) {
    ERR_clear_error();
    if (m->ctx) PKCS11_CTX_free(m->ctx);
    throw EVUVeDFeException(
        QStringLiteral("Provedor de Criptografia não encontrado. Verifique a configuração do Certificado"));
  }
  Modulo* r = m.release();
  modulos->insert(caminho, r);
  return *r;
}

class CertificadoToken : public TCertificadoToken {
 public:
  CertificadoToken(Modulo& m, PKCS11_SLOT* slot, PKCS11_CERT* cert) : m_(m), slot_(slot), cert_(cert) {
    X509_up_ref(cert->x509);
    x509_ = cert->x509;
  }
  ~CertificadoToken() override { X509_free(x509_); }

  X509* Certificado() const override { return x509_; }

  unsigned long DefinirPIN(const QByteArray& pin) override {
    std::lock_guard<std::mutex> l(m_.trava);
    ERR_clear_error();
    const int r = pin.isEmpty() ? PKCS11_logout(slot_) : PKCS11_login(slot_, 0, pin.constData());
    if (r == 0) return 0;
    const unsigned long codigo = codigoUltimoErro();
    return codigo == CKR_JA_CONECTADO ? 0 : codigo;
  }

  bool ComChave(const std::function<bool(EVP_PKEY*)>& usar) override {
    std::lock_guard<std::mutex> l(m_.trava);
    PKCS11_KEY* chave = PKCS11_find_key(cert_);
    EVP_PKEY* pkey = chave && chave->isPrivate ? PKCS11_get_private_key(chave) : nullptr;
    ERR_clear_error();
    const bool ok = usar(pkey);
    EVP_PKEY_free(pkey);
    return ok;
  }

 private:
  Modulo& m_;
  PKCS11_SLOT* slot_;
  PKCS11_CERT* cert_;
  X509* x509_ = nullptr;
};

}  // namespace

std::vector<std::unique_ptr<TCertificadoToken>> CertificadosDoToken(const QString& modulo) {
  std::vector<std::unique_ptr<TCertificadoToken>> lista;
  if (modulo.trimmed().isEmpty()) return lista;
  Modulo& m = carregar(modulo.trimmed());
  std::lock_guard<std::mutex> l(m.trava);
  for (unsigned int i = 0; i < m.nslots; ++i) {
    PKCS11_SLOT* slot = &m.vagas[i];
    if (!slot->token || !slot->token->initialized) continue;
    PKCS11_CERT* certs = nullptr;
    unsigned int n = 0;
    if (PKCS11_enumerate_certs(slot->token, &certs, &n) != 0) {
      ERR_clear_error();
      continue;
    }
    for (unsigned int k = 0; k < n; ++k)
      if (certs[k].x509) lista.push_back(std::make_unique<CertificadoToken>(m, slot, &certs[k]));
  }
  return lista;
}

}  // namespace dfe
