#pragma once
// The numeric code (cNF) of an NF-e or NFC-e this system issues.
//
// The code is the text of the month, the day and the document number, each
// written without leading zeros, read as a whole number. A value that does not
// fit the key's eight digits keeps its last eight (modulo 10^8). The values the
// authorities refuse as too obvious (0, repeated digits, ascending runs) get 123
// added (99999999 thus becomes 122: the code keeps its eight digits).

// mes 1..12, dia 1..31, numero the document number (nNF).
int GerarCodigoNumerico(int mes, int dia, long long numero);
