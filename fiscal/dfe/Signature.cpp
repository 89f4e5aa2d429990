#include "fiscal/dfe/Signature.h"

#include "fiscal/dfe/Assinatura.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/dfe/TextoXML.h"

namespace dfe {
namespace {

// Values go in unfiltered (blanks and line breaks of a signed value must
// survive), but markup in a value read from an outside document must not
// become markup of ours; Base64 holds none of these characters.
QString semMarcacao(const QString& valor) {
  QString r = valor;
  return r.replace(QLatin1Char('&'), QLatin1String("&amp;"))
      .replace(QLatin1Char('<'), QLatin1String("&lt;"))
      .replace(QLatin1Char('>'), QLatin1String("&gt;"))
      .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

bool preenchido(const QString& s) { return !TrimControle(s).isEmpty(); }

}  // namespace

void TSignature::Clear() {
  URI.clear();
  DigestValue.clear();
  SignatureValue.clear();
  X509Certificate.clear();
  Digest = dgstSHA1;
}

void TSignature::Assign(const TSignature& Source) {
  if (&Source == this) return;
  URI = Source.URI;
  DigestValue = Source.DigestValue;
  SignatureValue = Source.SignatureValue;
  X509Certificate = Source.X509Certificate;
  Digest = Source.Digest;
}

bool TSignature::GerarXML() {
  // A fresh run: the options the writer gave (indentation) stay.
  const TGeradorOpcoes opcoes = Gerador.Opcoes;
  const QString prefixo = Gerador.Prefixo;
  Gerador = TGerador();
  Gerador.Opcoes = opcoes;
  Gerador.Prefixo = prefixo;
  TGerador& g = Gerador;
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  // The self-closing elements go in as start tags; these give the level back.
  g.FIgnorarTagIdentacao = QStringLiteral("|Reference URI|SignatureMethod|Transform Algorithm=\"http://www.w3.org/TR|/Transforms|/Reference|");
  auto algoritmo = [](const char* elemento, const QString& uri) {
    return QString::fromLatin1(elemento) + QStringLiteral(" Algorithm=\"") + uri + QStringLiteral("\"/");
  };

  g.wGrupo(QStringLiteral("Signature xmlns=\"") + kNamespaceXmlDsig + QLatin1Char('"'), QStringLiteral("XS01"));
  g.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
  g.wGrupo(algoritmo("CanonicalizationMethod", kAlgoritmoC14N), QStringLiteral("XS03"));
  g.wGrupo(algoritmo("SignatureMethod", MetodoAssinatura(Digest)), QStringLiteral("XS05"));
  g.wGrupo(QStringLiteral("Reference URI=\"") + semMarcacao(URI) + QLatin1Char('"'), QStringLiteral("XS07"));
  g.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
  g.wGrupo(algoritmo("Transform", kAlgoritmoEnveloped), QStringLiteral("SX12"));
  g.wGrupo(algoritmo("Transform", kAlgoritmoC14N), QStringLiteral("SX12"));
  g.wGrupo(QStringLiteral("/Transforms"));
  g.wGrupo(algoritmo("DigestMethod", MetodoDigest(Digest)), QStringLiteral("XS15"));
  g.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1, semMarcacao(DigestValue),
           QStringLiteral("Digest Value"), false);
  g.wGrupo(QStringLiteral("/Reference"));
  g.wGrupo(QStringLiteral("/SignedInfo"));
  g.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1, semMarcacao(SignatureValue),
           QStringLiteral("Signature Value"), false);
  g.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
  g.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
  g.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 999, 1, semMarcacao(X509Certificate),
           QStringLiteral("X509 Certificate"), false);
  g.wGrupo(QStringLiteral("/X509Data"));
  g.wGrupo(QStringLiteral("/KeyInfo"));
  g.wGrupo(QStringLiteral("/Signature"));
  return g.ListaDeAlertas.isEmpty();
}

void TSignature::LerXML(const QString& texto) {
  TLeitor leitor;
  leitor.Arquivo = texto;
  leitor.Grupo = texto;
  URI = leitor.rAtributo(QStringLiteral("Reference URI="));
  DigestValue = leitor.rCampo(tcStr, QStringLiteral("DigestValue")).AsString();
  SignatureValue = leitor.rCampo(tcStr, QStringLiteral("SignatureValue")).AsString();
  X509Certificate = leitor.rCampo(tcStr, QStringLiteral("X509Certificate")).AsString();
  const QString metodo = leitor.rAtributo(QStringLiteral("Algorithm"), QStringLiteral("<DigestMethod"));
  Digest = dgstSHA1;
  for (const TSSLDgst d : {dgstSHA256, dgstSHA512}) {
    if (metodo == MetodoDigest(d)) Digest = d;
  }
}

bool DeveGerarAssinatura(TvvnTagAssinatura politica, const TSignature& assinatura) {
  const bool d = preenchido(assinatura.DigestValue), s = preenchido(assinatura.SignatureValue),
             c = preenchido(assinatura.X509Certificate);
  switch (politica) {
    case taSempre: return true;
    case taNunca: return false;
    case taSomenteSeAssinada: return d && s && c;
    case taSomenteParaNaoAssinada: return !d && !s && !c;
  }
  return false;
}

bool GerarTagAssinatura(TGerador& gerador, TSignature& assinatura, TvvnTagAssinatura politica, const QString& uri) {
  if (!DeveGerarAssinatura(politica, assinatura)) return false;
  assinatura.URI = uri;
  assinatura.Gerador.Opcoes.IdentarXML = gerador.Opcoes.IdentarXML;
  assinatura.GerarXML();
  gerador.wTexto(assinatura.Gerador.ArquivoFormatoXML);
  return true;
}

}  // namespace dfe
