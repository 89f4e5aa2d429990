#pragma once
// The CF-e as INI text, for integrations that hand a sale over as keys, and
// the SAT component's own CF-e written in the same form. The reader is
// TCFe::LoadFromIni (CFe.h); GerarIniCFe is the writer behind
// TVUVeSAT::GerarCFeIni.
//
// Both sides walk the same tables (CFeIni.cpp), one per section: the field,
// the keys the reader takes in their precedence ("cProd" before "Codigo"),
// what it reads when none is there (a fixed text, or the value the document
// already holds) and the key written. The sides are not symmetrical; what
// does not come back from the writer's text:
// - versaoDadosEnt is read from "versao", which holds infCFe.versao; ID,
//   versao and versaoSB are not read;
// - only the issue date is written, so the time reads as 00:00:00;
// - EhCombustivel is not written and cANP not read;
// - vCFeLei12741 is written in [DescAcrEntr] and read from [Total]; the
//   ISSQN totals are read from [Total] (where the ICMS totals of the same
//   names stand) or under their long names in [ISSQNtot]; the change is
//   written in each payment section and read from [Total];
// - the observations of one list only: InfAdic's up to layout 0.07 (by
//   infCFe.versao, the version the reader files them by), the document's
//   own from 0.08; the items' observations always come back.
#include <QString>

#include "fiscal/sat/CFe.h"

namespace vvnCFe {

// The document's INI text: sections in a fixed order, CR LF line ends and no
// blank lines; amounts with "." and dates "DD/MM/YYYY" whatever the locale.
// A "\x" in a value is written as the backslash's "\xHH" escape, so the
// reader gets it back from the text (a file's lines are read as they stand,
// escapes and all); a line break becomes a blank (a text can never turn a
// value into further keys or sections). The document is not changed.
QString GerarIniCFe(const TCFe& CFe);

}  // namespace vvnCFe
