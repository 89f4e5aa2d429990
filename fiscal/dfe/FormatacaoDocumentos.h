#pragma once
// The printed forms of the registration numbers, postal codes and phone
// numbers on the fiscal printouts. Each takes the text as stored (with or
// without punctuation), keeps its digits and writes them in the usual
// Brazilian form; a text that fits no form comes back as its digits, never
// cut or padded past recognition.
//
//   FormatarCNPJouCPF("12345678000195")   // "12.345.678/0001-95"
//   FormatarCEP(1310100)                  // "01310-100"
//   FormatarFone("11987654321")           // "(11)98765-4321"
//   FormatarIE("110042490114", "SP")      // "110.042.490.114"
#include <QString>

namespace dfe {

// 14 digits as 99.999.999/9999-99 (fewer are filled with zeros on the left).
QString FormatarCNPJ(const QString& CNPJ);
// 11 digits as 999.999.999-99 (fewer are filled with zeros on the left).
QString FormatarCPF(const QString& CPF);
// Empty stays empty; 14 digits a CNPJ; up to 11 a CPF; any other count the
// digits as they are.
QString FormatarCNPJouCPF(const QString& CNPJCPF);

// 99999-999; none (empty, zero) gives empty; more than 8 digits come back as they are.
QString FormatarCEP(const QString& CEP);
QString FormatarCEP(int CEP);

// 9999-9999, 99999-9999, (99)9999-9999, (99)99999-9999 and the toll-free
// 0800-999-9999; a leading trunk zero before an area code is dropped. Other
// counts come back as their digits.
QString FormatarFone(const QString& Fone);

// The state registration in the mask its state publishes, when its digits
// fit it; "ISENTO" (any case) as "ISENTO"; a registration with letters
// (a rural producer's) trimmed as given; any other the digits as they are.
QString FormatarIE(const QString& IE, const QString& UF);

}  // namespace dfe
