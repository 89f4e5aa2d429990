#include "fiscal/dfe/Certificados.h"

#include "platform/text/CheckDigits.h"

namespace dfe {

void TDadosCertificado::Clear() {
  NumeroSerie.clear();
  subjectName_.clear();
  RazaoSocial.clear();
  CNPJ.clear();
  issuerName_.clear();
  Certificadora.clear();
  DataVenc = DataHora();
  DERBase64.clear();
  Tipo = tpcDesconhecido;
}

// The holder's name is the CN up to the colon that precedes its CNPJ or CPF
// ("EMPRESA LTDA:11222333000181"), or up to the next entry when it has none.
void TDadosCertificado::setSubjectName(const QString& subject) {
  if (subject == subjectName_) return;
  subjectName_ = subject;
  RazaoSocial.clear();
  CNPJ.clear();
  const qsizetype cn = subject.indexOf(QLatin1String("CN="));
  if (cn < 0) return;
  const qsizetype inicio = cn + 3;
  const qsizetype doisPontos = subject.indexOf(QLatin1Char(':'), inicio);
  qsizetype fim = doisPontos;
  if (fim < 0) fim = subject.indexOf(QLatin1Char(','), inicio);
  RazaoSocial = fim < 0 ? subject.mid(inicio) : subject.mid(inicio, fim - inicio);
  if (doisPontos < 0) return;
  const QString digitos = txt::ApenasDigitos(subject.mid(doisPontos + 1, 14));
  if (txt::CNPJValido(digitos) || txt::CPFValido(digitos)) CNPJ = digitos;
}

// The authority is the issuer's CN up to "RFB" ("AC SOLUTI Multipla v5" of
// "CN=AC SOLUTI Multipla v5, ..." / "AC XYZ RFB G4" gives "AC XYZ").
void TDadosCertificado::setIssuerName(const QString& issuer) {
  if (issuer == issuerName_) return;
  issuerName_ = issuer;
  Certificadora.clear();
  const qsizetype cn = issuer.indexOf(QLatin1String("CN="));
  if (cn < 0) return;
  const qsizetype inicio = cn + 3;
  qsizetype fim = issuer.indexOf(QLatin1String("RFB"), inicio);
  if (fim < 0) fim = issuer.indexOf(QLatin1Char(','), inicio);
  Certificadora = (fim < 0 ? issuer.mid(inicio) : issuer.mid(inicio, fim - inicio)).trimmed();
}

QString NormalizarNumeroSerie(const QString& numeroSerie) {
  QString s = numeroSerie;
  s.remove(QLatin1Char(' '));
  return s.trimmed().toUpper();
}

}  // namespace dfe
