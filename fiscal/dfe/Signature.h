#pragma once
// The enveloped XML-DSig Signature block every fiscal document carries: its
// four variable values (reference URI, digest, signature, certificate) as
// the document models hold them, written through a generator of its own in
// the element order the fiscal layouts fix. The digest of the values is kept
// with them (SHA-1 unless they were read from a block signed otherwise), so a
// document written again after signing names the algorithms it was signed with.
#include <QString>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

class TSignature {
 public:
  TGerador Gerador;  // holds the written block in ArquivoFormatoXML
  QString URI;       // the whole URI attribute of Reference, "#" included
  QString DigestValue;
  QString SignatureValue;
  QString X509Certificate;
  TSSLDgst Digest = dgstSHA1;  // digest the values were made with

  TSignature() = default;
  TSignature(const TSignature& outra) { Assign(outra); }
  TSignature& operator=(const TSignature& outra) {
    Assign(outra);
    return *this;
  }

  // Empties the four values (and the digest goes back to SHA-1).
  void Clear();
  // The four values and their digest; the generator is not copied.
  void Assign(const TSignature& Source);
  // Equal values and digest; the generators, which copies do not share, are not compared.
  friend bool operator==(const TSignature& a, const TSignature& b) {
    return a.URI == b.URI && a.DigestValue == b.DigestValue && a.SignatureValue == b.SignatureValue &&
           a.X509Certificate == b.X509Certificate && a.Digest == b.Digest;
  }
  // Writes the block into Gerador (replacing what it held, alerts included);
  // true when no field rule was broken. A whole certificate is longer than
  // the 999 characters the rule allows: it is written whole with its length
  // alert, and writers do not look at the result.
  bool GerarXML();
  // The values of the first signature block of a signed text, read by tag
  // as the fiscal readers do: the URI of Reference, DigestValue,
  // SignatureValue, X509Certificate, and the digest its DigestMethod names.
  void LerXML(const QString& texto);
};

// Whether a writer with this policy writes the block of `assinatura`.
bool DeveGerarAssinatura(TvvnTagAssinatura politica, const TSignature& assinatura);

// What every document writer does with its signature, just before the end
// tag of its document element: when the policy says so, sets the URI, gives
// the block the writer's indentation, writes it and appends it to the
// writer's text. True when the block was written.
bool GerarTagAssinatura(TGerador& gerador, TSignature& assinatura, TvvnTagAssinatura politica, const QString& uri);

}  // namespace dfe
