#pragma once
// The rules every INI form of a fiscal document shares (the NF-e, its
// events, the CF-e): how the INI text or file is loaded and how its values
// read. A form routine loads its argument with CarregarIni and reads each key
// through the ini object; present-but-empty keys count as present
// (ValueExists), names match without regard to letter case.
//
//   ini::IniMemoria ini;
//   dfe::CarregarIni(textoOuArquivo, ini);
//   const double v = dfe::TextoParaDecimal(ini.ReadString("Total", "vNF", ""), 0);
//
// The readers are forgiving where a form is: a decimal that does not read is
// the default, an unknown state is 0. Only a date that is no date raises.
#include <QString>

#include "fiscal/dfe/DataHora.h"
#include "platform/money/Currency.h"
#include "platform/ini/IniAbstrato.h"

namespace dfe {

// Fills the ini with INI text or with the lines of an INI file. Text holding
// "[", "]" and "=" is INI text: each "\x" followed by two hexadecimal digits
// becomes the Windows-1252 character of that code (a pair that is not
// hexadecimal becomes a blank). Anything else is a file name, relative to the
// program folder; an empty one, one holding both "<" and ">", one longer than
// 254 characters or one outside the program folder raises "String INI
// informada não é válida.", a missing file "Arquivo: <name> não encontrado."
// (EVUVeDFeException). The file is read as UTF-8, or as Windows-1252 when it
// is no valid UTF-8.
void CarregarIni(const QString& AIniOuArquivo, ini::IniMemoria& AIni);

// True when the text is taken as INI text rather than a file name.
bool EhTextoIni(const QString& texto);

// Only the characters 0 to 9, in order.
QString ApenasDigitos(const QString& texto);

// Blanks trimmed; "." and "," are both decimal marks and only the last one
// counts (earlier ones are thousands marks): "1.234,5" and "1,234.5" are
// 1234.5. Empty or unreadable text gives the default.
double TextoParaDecimal(const QString& texto, double padrao = 0);

// An amount read as TextoParaDecimal reads it, but exact to four decimals
// (no trip through a double for plain digits); a number written otherwise
// ("1e3") through its double. Empty or unreadable text gives the default; a
// number beyond the money range raises std::overflow_error.
Currency TextoParaValor(const QString& texto, Currency padrao = Currency());

// "0" or empty is the zero date (no date). A trailing UTC offset or "Z" is
// dropped; "-", "." and "/" all separate the date, ":" the time; the date is
// day, month, year (or year first when it starts with four digits).
// Raises EVUVeDFeException for a text that is no date.
DataHora TextoParaDataHora(const QString& texto);

// The value with a date mask of the older program ("DD/MM/YYYY hh:nn:ss"
// when empty), "/" and ":" as separators whatever the locale.
QString FormatarDataHora(const QString& mascara, const DataHora& valor);

// The IBGE code of one of the 27 state abbreviations (upper case); 0 for any
// other text.
int SiglaUFParaCodigo(const QString& sigla);

}  // namespace dfe
