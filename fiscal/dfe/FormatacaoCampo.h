#pragma once
// How a field value becomes its text in a fiscal XML: sizes in code points,
// zero filling, integers and decimals read from a Valor, the date and time
// forms. The text generator (Gerador.h) and the writers that build a tree
// (fiscal/nfe/VUVeXmlWriter.h) share these, so a value is written the same
// way whichever writer carries it. No printf and no locale: "." is the
// separator these give, a writer swaps in its own.
#include <QString>
#include <QStringView>
#include <cstdint>

#include "fiscal/dfe/Conversao.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/Valor.h"

namespace dfe {

// The length of a text as the schemas count it: code points, a character
// outside the BMP counts one.
qsizetype ComprimentoCampo(QStringView s);

// Filled on the left with "0" up to `min` code points; a leading "-" stays in front.
QString PreencherZerosCampo(const QString& s, int min);

// An integer value of the given width; false (and 0) for anything that is not
// one: a fraction, a text that is no integer, a date, a Boolean, out of range.
// The empty value and a blank text read 0 and true.
bool LerInteiroCampo(const Valor& valor, bool de64bits, std::int64_t& n);

// The number with exactly `casas` decimals, "." as separator, half away from
// zero: Currency and integers exactly, doubles by FormatFloat's digits. With
// `suprimir` a whole value is written without decimals. False when the value
// is no number: then "0.00" ("0" with `suprimir`) and `zero` set. `zero`
// tells whether the value is 0.
bool FormatarDecimalCampo(const Valor& valor, int casas, bool suprimir, QString& texto, bool& zero);

// The empty value or a text of blanks and control characters only.
bool ValorEmBranco(const Valor& valor);

// The text of a date or time field: tcDat "yyyy-MM-dd", tcDatHor
// "yyyy-MM-ddTHH:mm:ss", tcHor "HH:mm:ss", tcDatCFe "yyyyMMdd", tcHorCFe
// "HHmmss", tcDatHorCFe "yyyyMMddHHmmss", tcDatVcto "dd/MM/yyyy", tcDatBol
// "ddMMyyyy"; empty for the other kinds.
QString FormatarDataCampo(TvvnTipoCampo tipo, const DataHora& d);

// A CNPJ or CPF field's number: the digits of the trimmed text; 1 to 11 of
// them are a CPF (filled to 11 with PreencheZeros), none or more than 11 a
// CNPJ (filled to 14 with PreencheZeros when it is required or has digits).
// A number longer than 14 is kept whole, so its length is alerted rather than
// a different number written.
struct NumeroCNPJCPF {
  QString numero;
  bool cpf = false;
};
NumeroCNPJCPF PrepararCNPJCPF(const QString& CNPJCPF, bool obrigatorio, bool PreencheZeros);
// Whether the number's digit count is one a CNPJ/CPF field accepts (0, 11, 14).
inline bool TamanhoCNPJCPFValido(const QString& numero) {
  return numero.isEmpty() || numero.size() == 11 || numero.size() == 14;
}

}  // namespace dfe
