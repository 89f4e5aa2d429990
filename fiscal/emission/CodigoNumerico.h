#pragma once
// The numeric code (cNF) of the access key of the documents this system
// issues from an invoice or a sale, NF-e and NFC-e alike: the month and day
// of issue (no leading zeros) followed by the document number, read as one
// number. A code the key must not carry (0, repeated digits, ascending runs)
// gets 123 added. The code has eight digits: a longer one keeps its last
// eight, so the key stays 44 digits whatever the number (99999999 + 123
// becomes 122).
//
//   CodigoNumericoDocumento(QDate(2026, 3, 5), 12)  // 3512
#include <QDate>

// mes 1..12, dia 1..31, numero the document number (nNF); a negative number
// raises std::invalid_argument.
int GerarCodigoNumerico(int mes, int dia, qint64 numero);

inline int CodigoNumericoDocumento(const QDate& emissao, qint64 numero) {
  return GerarCodigoNumerico(emissao.month(), emissao.day(), numero);
}
