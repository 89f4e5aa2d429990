#include "fiscal/dfe/DFeSSLProvedores.h"

#include "fiscal/dfe/DFeHttpOpenSSL.h"
#include "fiscal/dfe/DFeHttpWinHttp.h"
#include "fiscal/dfe/DFeOpenSSL.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/DFeSSLCrypt.h"
#include "fiscal/dfe/DFeSSLHttp.h"
#include "fiscal/dfe/DFeSSLXmlSign.h"
#include "fiscal/dfe/DFeSSLXmlSignLibXml2.h"
#include "fiscal/dfe/DFeWinCrypt.h"
#include "fiscal/dfe/Excecoes.h"

namespace dfe {

namespace {

using Fabrica = std::unique_ptr<TDFeSSLProvedor> (*)(TDFeSSL&);

template <class T>
std::unique_ptr<TDFeSSLProvedor> criar(TDFeSSL& ssl) {
  return std::make_unique<T>(ssl);
}

struct LinhaProvedor {
  TipoProvedorSSL tipo;
  int valor;
  const char* nome;
  Fabrica fabrica;     // nullptr: refused
  const char* recusa;  // the fixed refusal; nullptr: not offered by this program yet
};

using T = TipoProvedorSSL;
// Rows without a factory and without a fixed text are providers this program
// does not offer: they are refused as an operation the facade does not support.
const LinhaProvedor PROVEDORES[] = {
    {T::Crypt, cryNone, "cryNone", &criar<TDFeSSLCryptClass>, nullptr},
    {T::Crypt, cryOpenSSL, "cryOpenSSL", &criar<TDFeOpenSSL>, nullptr},
    {T::Crypt, cryCapicom, "cryCapicom", nullptr,
     "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"},
    {T::Crypt, cryWinCrypt, "cryWinCrypt", &criar<TDFeWinCrypt>, nullptr},
    {T::Http, httpNone, "httpNone", &criar<TDFeSSLHttpClass>, nullptr},
    {T::Http, httpWinINet, "httpWinINet", &criar<TDFeHttpWinHttp>, nullptr},
    {T::Http, httpWinHttp, "httpWinHttp", &criar<TDFeHttpWinHttp>, nullptr},
    {T::Http, httpOpenSSL, "httpOpenSSL", &criar<TDFeHttpOpenSSL>, nullptr},
    {T::Http, httpIndy, "httpIndy", nullptr, "Suporte a \"httpIndy\" disponível apenas em MSWINDOWS"},
    {T::XmlSign, xsNone, "xsNone", &criar<TDFeSSLXmlSignClass>, nullptr},
    {T::XmlSign, xsXmlSec, "xsXmlSec", nullptr,
     "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"},
    // MSXML exists only on Windows: its choice signs with libxml2, which
    // serves the same contract, so a set-up that names it keeps signing.
    {T::XmlSign, xsMsXml, "xsMsXml", &criar<TDFeSSLXmlSignLibXml2>, nullptr},
    {T::XmlSign, xsMsXmlCapicom, "xsMsXmlCapicom", nullptr,
     "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE "
     "DFE_SEM_CAPICOM}"},
    {T::XmlSign, xsLibXml2, "xsLibXml2", &criar<TDFeSSLXmlSignLibXml2>, nullptr},
};

const LinhaProvedor* linha(TipoProvedorSSL tipo, int valor) {
  for (const LinhaProvedor& l : PROVEDORES)
    if (l.tipo == tipo && l.valor == valor) return &l;
  return nullptr;
}

}  // namespace

void VerificarProvedorSSL(TipoProvedorSSL tipo, int valor) {
  const LinhaProvedor* l = linha(tipo, valor);
  if (l && l->fabrica) return;
  if (l && l->recusa) throw EVUVeDFeException(QString::fromUtf8(l->recusa));
  const QString nome = l ? QString::fromLatin1(l->nome) : QString::number(valor);
  throw EVUVeDFeException(QLatin1Char('"') + nome + QStringLiteral("\" não suportado em: TDFeSSL"));
}

std::unique_ptr<TDFeSSLProvedor> CriarProvedorSSL(TipoProvedorSSL tipo, int valor, TDFeSSL& ssl) {
  VerificarProvedorSSL(tipo, valor);
  return linha(tipo, valor)->fabrica(ssl);
}

QString RecusaFixaProvedorSSL(TipoProvedorSSL tipo, int valor) {
  const LinhaProvedor* l = linha(tipo, valor);
  return l && l->recusa ? QString::fromUtf8(l->recusa) : QString();
}

}  // namespace dfe
