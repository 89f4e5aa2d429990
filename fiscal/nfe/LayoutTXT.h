#pragma once
// The record templates of the legacy pipe-separated TXT form of an NF-e, per
// layout version, as one text for the generator's TXT mode: every template
// "<ID>   NAME|TAG¨|TAG¨..." upper-cased and followed by LF and CR.
#include <QString>

namespace vvnNFe {

// "1.10", "2.00", "3.10" or "4.00" exactly; any other text gives "" (TXT mode off).
QString MontarLayoutTXT(const QString& Versao);

}  // namespace vvnNFe
