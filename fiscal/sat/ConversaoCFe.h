#pragma once
// The ICMS situation codes as the CF-e writes and reads them. The shared
// table leaves the codes only the SAT layout knows (01, 12, 13, 14, 21, 72,
// 73, 74) without a text; here each of them is its own two digits, and every
// other value keeps the shared code.
#include <QString>

#include "fiscal/dfe/ConversaoTributos.h"

namespace vvnCFe {

inline constexpr dfe::CodigoEnum<dfe::TvvnCSTIcms> tabCSTIcmsSAT[] = {
    {"01", dfe::cst01}, {"12", dfe::cst12}, {"13", dfe::cst13}, {"14", dfe::cst14},
    {"21", dfe::cst21}, {"72", dfe::cst72}, {"73", dfe::cst73}, {"74", dfe::cst74}};

inline QString CSTIcmsCFeToStr(dfe::TvvnCSTIcms v) {
  const QString s = dfe::EnumeradoToStr(v, tabCSTIcmsSAT);
  return s.isEmpty() ? dfe::CSTIcmsToStr(v) : s;
}
// A code that is in neither table reads as the shared reading table does.
inline dfe::TvvnCSTIcms StrToCSTIcmsCFe(bool& ok, const QString& s) {
  const dfe::TvvnCSTIcms v = dfe::StrToEnumerado(ok, s, tabCSTIcmsSAT);
  return ok ? v : dfe::StrToCSTIcms(ok, s);
}

}  // namespace vvnCFe
