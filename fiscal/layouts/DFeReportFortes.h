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
// The settings come from the printout base (the DANFE, DANFC-e and CF-e
// components), which fills a TAjustesImpressao from its own properties.
#include <QString>

#include "platform/report/RLReport.h"
#include "platform/report/Saidas.h"

namespace vvnLayouts {

// What the routines read of a printout's settings.
struct TAjustesImpressao {
  bool MostraStatus = true;    // progress display
  bool MostraSetup = false;    // the print dialog
  bool MostraPreview = true;
  int NumCopias = 1;
  QString Impressora;          // empty: the printer chosen already (the default)
  double MargemSuperior = 0;   // millimetres
  double MargemInferior = 0;
  double MargemEsquerda = 0;
  double MargemDireita = 0;
};

// The placement of a logo that fills the issuer's box (pixels).
struct TExpandeLogoMarcaConfig {
  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

class TDFeReportFortes {
 public:
  TDFeReportFortes() = delete;

  // Progress display and print dialog (only without the preview); with
  // copies above zero also the printer, duplex off and the number of copies.
  static void AjustarReport(rpt::TRLReport& FReport, const TAjustesImpressao& AConfig);
  static void AjustarMargem(rpt::TRLReport& FReport, const TAjustesImpressao& AConfig);
  // The file of the PDF: trimmed; a bare name goes to the program's folder;
  // a folder that is missing is created. Raises dfe::EVUVeDFeException
  // "Erro ao gerar PDF. Arquivo não informado" or "Erro ao gerar PDF.
  // Diretório: <folder> não pode ser criado".
  static void AjustarFiltroPDF(rpt::TRLPDFFilter& PDFFilter, const TAjustesImpressao& AConfig, const QString& AFile);
  static void AjustarFiltroStream(rpt::TRLPDFFilter& PDFFilter, const TAjustesImpressao& AConfig);
  // The logo from a file (its loading error raises) or from the text itself
  // as image bytes (Windows-1252); false, with no picture, when there is none.
  static bool CarregarLogo(rpt::TRLImage& ALogoImage, const QString& ALogo);
  // Lowers the memo's font one point at a time, down to TamanhoMinimo (at
  // least 1), until its whole text fits its width.
  static void DiminuirFonteSeNecessario(rpt::TRLMemo& ARLMemo, int TamanhoMinimo);
  // The text spread (its "|" become blanks) to the most characters whose
  // width stays below AWidth.
  static QString EspacejarTextoGrafico(const QString& AText, int AWidth, const rpt::TRLFont& AFonte);
  static void AjustarLogo(rpt::TRLImage& ALogoImage, const TExpandeLogoMarcaConfig& APropExpandeLogoMarca);
};

}  // namespace vvnLayouts
