#pragma once
// Roll reports of the band report engine (the DANFC-e, the CF-e receipt) on
// the receipt printers of impressoras.ini. A report whose printer is one of
// those sectors — by the section's name ("CAIXA") or by the printer path the
// section gives (CaminhoImpressora) — is turned into printer tag text (its
// lines at their columns, the QR code as the printer's own, the logo as a
// raster image, a cut) and printed through a print session on that sector.
// Any other printer name is a queue of the system (QPrinter).
#include <QString>

// The sector of impressoras.ini a report printer name stands for, with its
// columns (COLUNAS); false when it names none.
bool SetorDaImpressoraRelatorio(const QString& impressora, QString& setor, int& colunas);

// Installs the above as the report engine's receipt printers (the program does
// it at start; tests that print roll reports too).
void InstalarImpressaoRelatorioRolo();
