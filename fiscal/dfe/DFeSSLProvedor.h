#pragma once
// What the three kinds of provider of the security facade (crypto, HTTP, XML
// signature) share: the link to their facade and their class name, which the
// refusal of an operation a provider does not offer names:
//   "SelecionarCertificado" não suportado em: TDFeSSLCryptClass   (NaoSuportado)
//   "CarregarCertificadoDeDadosPFX" não implementado em: ...      (NaoImplementado)
#include <QString>

namespace dfe {

class TDFeSSL;

class TDFeSSLProvedor {
 public:
  explicit TDFeSSLProvedor(TDFeSSL& ssl) : ssl_(ssl) {}
  virtual ~TDFeSSLProvedor() = default;
  TDFeSSLProvedor(const TDFeSSLProvedor&) = delete;
  TDFeSSLProvedor& operator=(const TDFeSSLProvedor&) = delete;

  // The provider's own class name ("TDFeOpenSSL").
  virtual QString ClassName() const = 0;
  TDFeSSL& FpDFeSSL() const { return ssl_; }

 protected:
  // Raise EVUVeDFeException "\"<operacao>\" não suportado em: <ClassName>"
  // and "... não implementado em: ...".
  [[noreturn]] void NaoSuportado(const char* operacao) const;
  [[noreturn]] void NaoImplementado(const char* operacao) const;

 private:
  TDFeSSL& ssl_;
};

}  // namespace dfe
