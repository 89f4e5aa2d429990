#pragma once
// The rows of a data set as an Office Open XML spreadsheet (libxlsxwriter): the
// spreadsheet output of the listings and management reports.
//
// One sheet "Planilha 1": row 1 the header (Tahoma 10 bold, left-aligned),
// then one row per record from the first (Tahoma 10), one column per exported
// field in field order (the visible fields only when asked). Cells: null an
// empty text; dates "dd/mm/yyyy", times "hh:nn:ss", dates with time
// "dd/mm/yyyy hh:nn:ss" as texts; floating-point fields as numbers rounded by
// the field's display format ("#0.000" when it has none), which is also the
// cell's number format; booleans "VERDADEIRO" / "FALSO"; every other field
// (integers, fixed-point numbers, texts) its text. The data set is left on its
// last record.
#include <QString>

namespace db {
class DataSet;
}

// Asks for the file (save dialog "MS Office OpenXML", extension .xlsx, the
// overwrite question) and writes it. Does nothing for an empty data set, a
// cancelled dialog or no column to export. A file that cannot be written
// raises std::runtime_error.
void ExportarDataSetXLSX(db::DataSet& dados, bool somenteVisiveis);

// Writes the spreadsheet to the file without asking; false (nothing written)
// when the data set is empty or no column is exported. Raises like the above.
bool GravarDataSetXLSX(db::DataSet& dados, bool somenteVisiveis, const QString& arquivo);
