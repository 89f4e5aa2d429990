#pragma once
// The routines every fiscal printout drawn on the band report engine shares:
// the printout settings applied to a report and to its PDF filter, the logo
// loaded and placed, a memo's font shrunk until its text fits, a column legend
// spread across a width.
//
//   TDFeReportFortes::AjustarReport(*rlReport, ajustes);
//   TDFeReportFortes::AjustarMargem(*rlReport, ajustes);
//   if (!TDFeReportFortes::CarregarLogo(*rliLogo, logo)) ...;   // false: no logo
//   TDFeReportFortes::AjustarFiltroPDF(filtro, ajustes, arquivo);  // raises dfe::EVUVeDFeException
//
// The settings are the printout base's (dfe::TVUVeDFeReport: the DANFE,
// DANFC-e and CF-e components).
#include <QString>

#include "fiscal/dfe/DFeReport.h"
#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"

namespace vvnLayouts {

// The printouts design their fonts by character height in pixels; the engine takes points.
rpt::TRLFont FontePorPixels(double pixels, bool negrito = false, const QString& nome = QStringLiteral("Arial"));

class TDFeReportFortes {
 public:
  TDFeReportFortes() = delete;

  // Progress display and print dialog (only without the preview); with
  // copies above zero also the printer, duplex off and the number of copies.
  static void AjustarReport(rpt::TRLReport& FReport, const dfe::TVUVeDFeReport& AConfig);
  static void AjustarMargem(rpt::TRLReport& FReport, const dfe::TVUVeDFeReport& AConfig);
  // The file of the PDF: trimmed; a bare name goes to the program's folder;
  // a folder that is missing is created. Raises dfe::EVUVeDFeException
  // "Erro ao gerar PDF. Arquivo não informado" or "Erro ao gerar PDF.
  // Diretório: <folder> não pode ser criado".
  static void AjustarFiltroPDF(rpt::TRLPDFFilter& PDFFilter, const dfe::TVUVeDFeReport& AConfig, const QString& AFile);
  static void AjustarFiltroStream(rpt::TRLPDFFilter& PDFFilter, const dfe::TVUVeDFeReport& AConfig);
  // The logo from a file (its loading error raises) or from the text itself
  // as image bytes (Windows-1252); false, with no picture, when there is none.
  static bool CarregarLogo(rpt::TRLImage& ALogoImage, const QString& ALogo);
  // Lowers the memo's font one point at a time, down to TamanhoMinimo (at
  // least 1), until its whole text fits its width.
  static void DiminuirFonteSeNecessario(rpt::TRLMemo& ARLMemo, int TamanhoMinimo);
  // The text spread (its "|" become blanks) to the most characters whose
  // width stays below AWidth.
  static QString EspacejarTextoGrafico(const QString& AText, int AWidth, const rpt::TRLFont& AFonte);
  static void AjustarLogo(rpt::TRLImage& ALogoImage, const dfe::TExpandeLogoMarcaConfig& APropExpandeLogoMarca);
};

}  // namespace vvnLayouts
