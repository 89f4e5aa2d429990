/*
 * Carries one settings object onto the engine's report, PDF filter and logo image, and fits text
 * to a width by measuring it. The routines keep nothing between calls: results go into the object
 * handed in or come back as the return value. A PDF's folder is made ready here, before the filter
 * gets the file name.
 */
#include "fiscal/layouts/DFeReportFortes.h"

#include <QDir>
#include <QFileInfo>

#include "fiscal/dfe/Excecoes.h"
#include "platform/app/AppPaths.h"
#include "platform/text/Ajuste.h"
#include "platform/text/Cp1252.h"

namespace vvnLayouts {

rpt::TRLFont FontePorPixels(double pixels, bool negrito, const QString& nome) {
  rpt::TRLFont f;
  f.Name = nome;
  // Pixels become points through the engine's resolution: were kDpi 96, 12 pixels would give 9
  // points.
  f.Size = pixels * 72.0 / rpt::kDpi;
  f.Bold = negrito;
  return f;
}

void TDFeReportFortes::AjustarReport(rpt::TRLReport& FReport, const dfe::TVUVeDFeReport& AConfig) {
  FReport.ShowProgress = AConfig.MostraStatus;
  FReport.PrintDialog = AConfig.MostraSetup && !AConfig.MostraPreview;
  // With zero or fewer copies the printer, duplex and copy count stay as they stand; the two flags
  // above are already set.
  if (AConfig.NumCopias() <= 0) return;
  rpt::TRLPrinterWrapper& p = FReport.Printer;
  if (!AConfig.Impressora.isEmpty() && AConfig.Impressora != p.PrinterName()) p.SelectPrinter(AConfig.Impressora);
  if (p.SupportsDuplex()) p.Duplex = false;
  if (p.Copies != AConfig.NumCopias()) p.Copies = AConfig.NumCopias();
}

void TDFeReportFortes::AjustarMargem(rpt::TRLReport& FReport, const dfe::TVUVeDFeReport& AConfig) {
  FReport.MarginTop = AConfig.MargemSuperior;
  FReport.MarginBottom = AConfig.MargemInferior;
  FReport.MarginLeft = AConfig.MargemEsquerda;
  FReport.MarginRight = AConfig.MargemDireita;
}

void TDFeReportFortes::AjustarFiltroPDF(rpt::TRLPDFFilter& PDFFilter, const dfe::TVUVeDFeReport& AConfig,
                                        const QString& AFile) {
  QString f = AFile.trimmed();
  if (f.isEmpty()) throw dfe::EVUVeDFeException(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
  // Names written the Windows way ("pdf\nota.pdf") separate folders with "\".
  f.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // "pdf/nota.pdf" has its slash at 3 and the folder "pdf"; "/nota.pdf" has it at 0, and the empty
  // folder becomes the root.
  const int barra = static_cast<int>(f.lastIndexOf(QLatin1Char('/')));
  if (barra < 0) {
    f = QDir(app::programDir()).filePath(f);
  } else {
    QString pasta = f.left(barra);
    if (pasta.isEmpty()) pasta = QStringLiteral("/");
    // Folder and file are both anchored to the program's folder, so the folder created is the one
    // the file goes into.
    if (QDir::isRelativePath(pasta)) {
      pasta = QDir(app::programDir()).filePath(pasta);
      f = QDir(app::programDir()).filePath(f);
    }
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
      throw dfe::EVUVeDFeException(QStringLiteral("Erro ao gerar PDF. Diretório: %1 não pode ser criado").arg(pasta));
    if (!QFileInfo(pasta).isDir())
      throw dfe::EVUVeDFeException(QStringLiteral("Erro ao gerar PDF. Diretório: %1 não pode ser criado").arg(pasta));
  }
  PDFFilter.ShowProgress = AConfig.MostraStatus;
  PDFFilter.FileName = f;
}

void TDFeReportFortes::AjustarFiltroStream(rpt::TRLPDFFilter& PDFFilter, const dfe::TVUVeDFeReport& AConfig) {
  PDFFilter.ShowProgress = AConfig.MostraStatus;
}

bool TDFeReportFortes::CarregarLogo(rpt::TRLImage& ALogoImage, const QString& ALogo) {
  // Cleared first, so an empty logo does not leave an earlier picture showing.
  ALogoImage.Clear();
  if (ALogo.trimmed().isEmpty()) return false;
  // Image bytes held as text may carry NUL characters, which no file name has.
  if (!ALogo.contains(QChar(0)) && QFileInfo(ALogo).isFile()) {
    ALogoImage.LoadFromFile(ALogo);
    return true;
  }
  // Not a file: the text is the picture's bytes.
  return ALogoImage.LoadFromData(txt::ToCp1252(ALogo));
}

void TDFeReportFortes::DiminuirFonteSeNecessario(rpt::TRLMemo& ARLMemo, int TamanhoMinimo) {
  rpt::TRLFont fonte = ARLMemo.Font;
  const double minimo = qMax(1, TamanhoMinimo);
  // The whole text measured as one piece.
  const QString texto = ARLMemo.Lines.join(QString());
  // From 9.5 with a minimum of 9, one step lands on 9, not 8.5. A font already at or below the
  // minimum keeps its size.
  while (fonte.Size > minimo && rpt::LarguraTexto(fonte, texto) > ARLMemo.ClientWidth())
    fonte.Size = qMax(minimo, fonte.Size - 1);
  ARLMemo.Font.Size = fonte.Size;
}

QString TDFeReportFortes::EspacejarTextoGrafico(const QString& AText, int AWidth, const rpt::TRLFont& AFonte) {
  int n = static_cast<int>(AText.size());
  // No room at all: the text keeps its own length rather than losing characters.
  if (AWidth <= 0) return txt::EspalharColunas(AText, n);
  double w = 0;
  // The blanks widen the text with every character: the width is reached.
  const int limite = n + 100000;
  // Stops at the first count whose width reaches AWidth, hence n - 1 below: if 14 columns reach
  // it, 13 are used. The first try is the text's length plus one, so the result never drops below
  // that length.
  while (w < AWidth && n < limite) {
    ++n;
    w = rpt::LarguraTexto(AFonte, txt::EspalharColunas(AText, n));
  }
  return txt::EspalharColunas(AText, n - 1);
}

void TDFeReportFortes::AjustarLogo(rpt::TRLImage& ALogoImage, const dfe::TExpandeLogoMarcaConfig& APropExpandeLogoMarca) {
  const dfe::TExpandeLogoMarcaConfig& c = APropExpandeLogoMarca;
  ALogoImage.Scaled = c.Dimensionar;
  ALogoImage.Stretch = c.Esticar;
  // With none of the four above zero the layout's own placement stays; one above zero applies all
  // four, zeros included.
  if (c.Altura > 0 || c.Esquerda > 0 || c.Topo > 0 || c.Largura > 0) {
    ALogoImage.Top = c.Topo;
    ALogoImage.Left = c.Esquerda;
    ALogoImage.Height = c.Altura;
    ALogoImage.Width = c.Largura;
  }
}

}  // namespace vvnLayouts
