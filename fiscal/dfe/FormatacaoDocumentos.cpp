/*
 * Turns stored registration numbers, postal codes and phones into their printed forms. The text is
 * reduced to its digits, and these go either through Mascarar or back bare when no form fits. A
 * mask writes '9' where a digit goes, so the digit count must equal the number of '9's before
 * Mascarar runs; the size tests, Preencher and DigitosDaMascara see to that. No state is kept
 * between calls.
 */
#include "fiscal/dfe/FormatacaoDocumentos.h"

#include "platform/text/CheckDigits.h"

namespace dfe {
namespace {

// Writes the digits into a mask of '9's and punctuation; the caller has
// checked that their count is the mask's.
QString Mascarar(const QString& digitos, QStringView mascara) {
  QString r;
  r.reserve(mascara.size());
  qsizetype i = 0;
  // Each '9' takes the next digit and any other character is copied: "01310100" in "99999-999"
  // gives "01310-100". With too few digits at() would run past the end; surplus digits would be
  // dropped unseen.
  for (const QChar c : mascara) r += c == QLatin1Char('9') ? digitos.at(i++) : c;
  return r;
}

qsizetype DigitosDaMascara(QStringView mascara) { return mascara.count(QLatin1Char('9')); }

QString Preencher(const QString& digitos, qsizetype tamanho) {
  return digitos.size() >= tamanho ? digitos : QString(tamanho - digitos.size(), QLatin1Char('0')) + digitos;
}

struct MascaraIE {
  const char* uf;
  const char* mascara;
};

// One row per published length: a state with two lengths has two rows.
constexpr MascaraIE kMascarasIE[] = {
    {"AC", "99.999.999/999-99"}, {"AL", "999999999"},        {"AP", "999999999"},
    {"AM", "99.999.999-9"},      {"BA", "999999-99"},        {"BA", "9999999-99"},
    {"CE", "99999999-9"},        {"DF", "99999999999-99"},   {"ES", "999.999.99-9"},
    {"GO", "99.999.999-9"},      {"MA", "999999999"},        {"MT", "9999999999-9"},
    {"MS", "99999999-9"},        {"MG", "999.999.999/9999"}, {"PA", "99-999999-9"},
    {"PB", "99999999-9"},        {"PR", "99999999-99"},      {"PE", "9999999-99"},
    {"PE", "99.9.999.9999999-9"}, {"PI", "99999999-9"},      {"RJ", "99.999.99-9"},
    {"RN", "99.999.999-9"},      {"RN", "99.9.999.999-9"},   {"RS", "999/9999999"},
    {"RO", "9999999999999-9"},   {"RR", "99999999-9"},       {"SC", "999.999.999"},
    {"SP", "999.999.999.999"},   {"SE", "99999999-9"},       {"TO", "99999999999"},
};

}  // namespace

QString FormatarCNPJ(const QString& CNPJ) {
  const QString d = txt::ApenasDigitos(CNPJ);
  // Empty text must stop here, or Preencher would turn it into fourteen zeros; beyond 14 digits
  // the mask would cut the tail.
  if (d.isEmpty() || d.size() > 14) return d;
  return Mascarar(Preencher(d, 14), u"99.999.999/9999-99");
}

QString FormatarCPF(const QString& CPF) {
  const QString d = txt::ApenasDigitos(CPF);
  if (d.isEmpty() || d.size() > 11) return d;
  return Mascarar(Preencher(d, 11), u"999.999.999-99");
}

QString FormatarCNPJouCPF(const QString& CNPJCPF) {
  const QString d = txt::ApenasDigitos(CNPJCPF);
  // 12 or 13 digits are not filled up to a CNPJ: FormatarCPF gets them and returns them bare,
  // being more than 11.
  if (d.size() == 14) return FormatarCNPJ(d);
  return FormatarCPF(d);
}

QString FormatarCEP(const QString& CEP) {
  const QString d = txt::ApenasDigitos(CEP);
  if (d.isEmpty() || d.count(QLatin1Char('0')) == d.size()) return QString();
  if (d.size() > 8) return d;
  return Mascarar(Preencher(d, 8), u"99999-999");
}

QString FormatarCEP(int CEP) { return CEP > 0 ? FormatarCEP(QString::number(CEP)) : QString(); }

QString FormatarFone(const QString& Fone) {
  QString d = txt::ApenasDigitos(Fone);
  // Tested before the trunk zero is dropped: "08001234567" would otherwise lose its zero and print
  // as "(80)0123-4567".
  if (d.size() == 11 && (d.startsWith(QLatin1String("0800")) || d.startsWith(QLatin1String("0300")) ||
                         d.startsWith(QLatin1String("0500")) || d.startsWith(QLatin1String("0900"))))
    return Mascarar(d, u"9999-999-9999");
  if ((d.size() == 11 || d.size() == 12) && d.startsWith(QLatin1Char('0'))) d.remove(0, 1);
  switch (d.size()) {
    case 8: return Mascarar(d, u"9999-9999");
    case 9: return Mascarar(d, u"99999-9999");
    case 10: return Mascarar(d, u"(99)9999-9999");
    case 11: return Mascarar(d, u"(99)99999-9999");
    default: return d;
  }
}

QString FormatarIE(const QString& IE, const QString& UF) {
  const QString t = IE.trimmed();
  if (t.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0) return QStringLiteral("ISENTO");
  // Letters are looked for before ApenasDigitos, which would drop them and leave a different
  // registration.
  for (const QChar c : t)
    if (c.isLetter()) return t;
  const QString d = txt::ApenasDigitos(t);
  const QString uf = UF.trimmed().toUpper();
  for (const MascaraIE& m : kMascarasIE) {
    const QString mascara = QString::fromLatin1(m.mascara);
    // The digit count picks between two rows of one state: for BA, 8 digits take "999999-99" and 9
    // take "9999999-99". It also guarantees Mascarar its precondition.
    if (uf == QLatin1String(m.uf) && DigitosDaMascara(mascara) == d.size()) return Mascarar(d, mascara);
  }
  return d;
}

}  // namespace dfe
