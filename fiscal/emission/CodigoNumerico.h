#pragma once
// The numeric code (cNF) of the access key of the documents this system
// issues from an invoice or a sale, NF-e and NFC-e alike: the month and day
// of issue (no leading zeros) followed by the document number, read as one
// number. A code the key must not carry (0, repeated digits, ascending runs)
// gets 123 added. The code has eight digits: a longer one keeps its last
// eight, so the key stays 44 digits whatever the number.
//
//   CodigoNumericoDocumento(QDate(2026, 3, 5), 12)  // 3512
#include <QDate>

int CodigoNumericoDocumento(const QDate& emissao, qint64 numero);
