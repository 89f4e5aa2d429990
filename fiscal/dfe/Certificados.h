#pragma once
// The facts of one digital certificate (ICP-Brasil A1 or A3) and the list of
// the certificates a store holds. The certificate itself is loaded and used
// through the security facade (DFeSSL.h); the store of this computer is
// LojaCertificados.h.
#include <QString>
#include <QVector>

#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/SSLTipos.h"

namespace dfe {

// The facts of one certificate.
class TDadosCertificado {
 public:
  QString NumeroSerie;  // the serial number's octets in upper-case hexadecimal
  QString ThumbPrint;   // SHA-1 of the certificate, upper-case hexadecimal
  QString RazaoSocial;  // the holder's name, from the subject's CN
  QString CNPJ;         // 14 digits (a company) or 11 (a person's CPF); empty when none
  QString Certificadora;        // the issuing authority, from the issuer's CN
  DataHora DataVenc;            // end of validity, this computer's wall clock
  DataHora DataInicioValidade;  // start of validity, likewise
  QString DERBase64;            // the certificate in DER, Base64, no line breaks
  TSSLTipoCertificado Tipo = tpcDesconhecido;

  // Empties the record, except ThumbPrint and DataInicioValidade, which every
  // load sets anew.
  void Clear();

  // "C=BR, O=..., OU=..., CN=EMPRESA LTDA:11222333000181"
  const QString& SubjectName() const { return subjectName_; }
  // Sets the subject and derives RazaoSocial and CNPJ from its CN (nothing
  // when the value is unchanged).
  void setSubjectName(const QString& subject);
  const QString& IssuerName() const { return issuerName_; }
  // Sets the issuer and derives Certificadora (nothing when unchanged).
  void setIssuerName(const QString& issuer);

 private:
  QString subjectName_;
  QString issuerName_;
};

// The certificates of a store, in the store's order.
class TListaCertificados : public QVector<TDadosCertificado> {
 public:
  using QVector<TDadosCertificado>::QVector;
  // Appends an empty record and returns it.
  TDadosCertificado& New() { return emplace_back(); }
  // Appends a copy and returns its index.
  qsizetype Add(const TDadosCertificado& d) {
    append(d);
    return size() - 1;
  }
  const TDadosCertificado& GetObject(qsizetype i) const { return at(i); }
  void SetObject(qsizetype i, const TDadosCertificado& d) { (*this)[i] = d; }
};

// A serial number as the facade and the stores compare it: no blanks, upper case.
QString NormalizarNumeroSerie(const QString& numeroSerie);

}  // namespace dfe
