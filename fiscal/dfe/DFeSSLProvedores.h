#pragma once
// The one table of the facade's providers: for each setting value the
// provider it creates, or the text it is refused with.
#include <QString>
#include <memory>

#include "fiscal/dfe/DFeSSLProvedor.h"

namespace dfe {

enum class TipoProvedorSSL { Crypt, Http, XmlSign };

// The provider of that setting value, owned by the caller; raises
// EVUVeDFeException with the row's refusal when the value is not available.
std::unique_ptr<TDFeSSLProvedor> CriarProvedorSSL(TipoProvedorSSL tipo, int valor, TDFeSSL& ssl);
// Raises the refusal of a value that is not available; nothing otherwise.
void VerificarProvedorSSL(TipoProvedorSSL tipo, int valor);
// The fixed refusal text of a value that is never available here (empty otherwise).
QString RecusaFixaProvedorSSL(TipoProvedorSSL tipo, int valor);

}  // namespace dfe
