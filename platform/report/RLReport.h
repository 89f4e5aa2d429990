#pragma once
// The band report engine of the fiscal printouts (DANFE, DANFC-e, CF-e
// receipt, events, voidings): a report is a list of bands holding controls,
// laid out on pages once and then drawn alike on a printer, into a PDF, an
// image or the preview.
//
//   rpt::TRLReport r(QStringLiteral("RLNFe"));
//   auto& cab = r.AddBand(QStringLiteral("rlbCabecalho"), rpt::btHeader, 40);
//   cab.Add<rpt::TRLLabel>(QStringLiteral("rllTitulo")).Caption = QStringLiteral("DANFE");
//   auto& itens = r.AddSubDetail(QStringLiteral("subItens"));
//   itens.OnNeedData = [&] { return i < n; };         // one more record?
//   auto& det = itens.AddBand(QStringLiteral("rlbItem"), rpt::btDetail, 12);
//   det.BeforePrint = [&](bool& imprimir) { ...fill the controls of record i...; };
//   rpt::TRLDocumento doc = rpt::Preparar(r);          // pages of r and the reports chained to it
//
// Units are report pixels at 96 per inch (an A4 page is 794 x 1123); margins
// are millimetres. Fonts are given in points and measured with the fonts the
// pages are drawn with (QFontMetricsF), so every output breaks lines and pages
// the same way. Arial, Times New Roman and Courier New are drawn with Liberation
// Sans, Serif and Mono (metric twins), Lucida Console with DejaVu Sans Mono.
//
// Laying out: the page header bands open every page, the title bands only the
// first, the column header bands follow on every page. The report's record
// loop (OnNeedData; without one, one record) prints the detail bands and,
// after them, every sub-detail with a record loop of its own (its column
// headers repeat on every page it continues on). Summary bands close the
// report, page footer bands sit at the foot of every page. Before a band is
// placed its hook and its controls' hooks run (they may hide, fill, resize or
// move), then its height is measured from its content; a band that does not fit
// goes to the next page whole. Page numbers are filled in once every page of
// the report is known.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace rpt {

constexpr double kDpi = 96.0;
constexpr double kPixelsPorMm = kDpi / 25.4;
inline double MmParaPixels(double mm) { return mm * kPixelsPorMm; }
// The paper width of a roll report, whole millimetres.
int LarguraRoloMm(double pixels);

// ----- fonts

struct TRLFont {
  QString Name = QStringLiteral("Arial");
  double Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  QColor Color = Qt::black;
  bool operator==(const TRLFont&) const = default;
};
// The family drawn for a font name ("Arial" -> "Liberation Sans" ...).
QString FamiliaRenderizador(const QString& nome);
// The font as drawn on a 96-dpi device (no hinting, so sizes scale exactly).
QFont FonteRenderizador(const TRLFont& fonte);
// Its metrics in report pixels.
QFontMetricsF Metricas(const TRLFont& fonte);
// The width of a text in report pixels.
double LarguraTexto(const TRLFont& fonte, const QString& texto);
// The text broken into lines no wider than `largura` (at blanks; a word wider
// than a line is cut between characters). CR LF, CR and LF break lines too.
QStringList QuebrarNaLargura(const TRLFont& fonte, const QString& texto, double largura);

enum TRLAlignment { taLeftJustify, taRightJustify, taCenter };
enum TRLLayout { tlTop, tlCenter, tlBottom };

// ----- the laid-out page: what every output draws

struct TRLElemento {
  enum Tipo { Texto, Linha, Retangulo, Imagem, Modulos };
  Tipo tipo = Texto;
  QString origem;  // the control's name
  QRectF rect;     // report pixels, on the page
  // Texto: one line of text.
  QString texto;
  TRLFont fonte;
  TRLAlignment alinhamento = taLeftJustify;
  bool rotacionado = false;  // drawn bottom to top (rect is the rotated box)
  bool altaQualidade = false;  // rotated text drawn at four times its size, scaled down
  QColor fundo;              // invalid: transparent
  // Linha (from the top left to the bottom right corner of rect), Retangulo.
  QColor cor = Qt::black;
  double espessura = 1;
  QColor preenchimento;  // Retangulo: invalid for none
  Qt::PenStyle estilo = Qt::SolidLine;  // Linha, Retangulo
  // Imagem: drawn into rect. Modulos: one pixel per module, black where set,
  // drawn as sharp rectangles (bar codes, QR codes).
  QImage imagem;
  // Modulos: what the code holds and its kind ("code128", "code128c", "qrcode"),
  // kept for the text outputs of receipt printers.
  QString dados;
  QString simbologia;
  // Page numbers: the text is built from these once the pages are counted.
  int infoPagina = 0;  // 0 none, else TRLInfoType + 1
  QString prefixo;
};

struct TRLPagina {
  double largura = 794;
  double altura = 1123;
  int relatorio = 0;  // which report of the job (0-based)
  int numero = 1;     // page number within its report
  int total = 1;      // pages of its report
  bool rolo = false;  // a roll page (width in whole millimetres, height from content)
  std::vector<TRLElemento> elementos;
};

struct TRLDocumento {
  QString titulo;
  std::vector<TRLPagina> paginas;
};

// ----- controls

class TRLBand;

class TRLCustomControl {
 public:
  explicit TRLCustomControl(QString name) : Name(std::move(name)) {}
  virtual ~TRLCustomControl() = default;
  TRLCustomControl(const TRLCustomControl&) = delete;
  TRLCustomControl& operator=(const TRLCustomControl&) = delete;

  QString Name;
  double Left = 0, Top = 0, Width = 100, Height = 16;
  bool Visible = true;
  int Tag = 0;  // the layouts keep a font role here
  // Runs before each print of the band; clear `PrintIt` to leave the control out this time.
  std::function<void(bool& PrintIt)> BeforePrint;

  void SetBounds(double left, double top, double width, double height);
  QRectF BoundsRect() const { return QRectF(Left, Top, Width, Height); }

  // The height the control takes with its content (a growing memo's lines).
  virtual double AlturaMedida() const { return Height; }
  // Whether its content makes its band taller (growing memos, wrapped labels).
  virtual bool Cresce() const { return false; }
  // Its elements on the page, its top left corner at `origem`.
  virtual void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const = 0;

 private:
  friend class Montador;
  friend class TRLBand;
  bool imprimir_ = true;
};

// A text on one line (or wrapped), optionally sized to its text.
class TRLLabel : public TRLCustomControl {
 public:
  using TRLCustomControl::TRLCustomControl;
  QString Caption;
  TRLFont Font;
  TRLAlignment Alignment = taLeftJustify;
  TRLLayout Layout = tlTop;
  bool AutoSize = true;   // width from the text (height from the font); the alignment's edge stays
  bool WordWrap = false;  // lines broken at the width; the height grows with them
  bool Rotacionado = false;  // drawn bottom to top; auto-size then sets the height
  // Rotated text drawn at four times its size and scaled into place (finer
  // glyph placement on printers that round small rotated fonts).
  bool RotacaoAltaQualidade = false;
  QColor Color;              // background; invalid: transparent

  // The text shown (page numbers build theirs).
  virtual QString TextoExibido() const { return Caption; }
  double AlturaMedida() const override;
  bool Cresce() const override { return WordWrap && AutoSize; }
  void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const override;

 protected:
  // Width of the label once sized.
  QRectF caixa() const;
  QStringList linhas() const;
};

// A multi-line text: Lines, or a text split at CR LF, CR or LF. It grows with
// its lines unless AutoSize is off; then only the lines that fit wholly print.
class TRLMemo : public TRLCustomControl {
 public:
  using TRLCustomControl::TRLCustomControl;
  QStringList Lines;
  TRLFont Font;
  TRLAlignment Alignment = taLeftJustify;
  bool AutoSize = true;
  bool WordWrap = true;
  QColor Color;

  void SetText(const QString& texto);
  QString Text() const;  // the lines joined with CR LF
  double ClientWidth() const { return Width; }
  // The lines as printed (wrapped at the width).
  QStringList LinhasImpressas() const;
  double AlturaMedida() const override;
  bool Cresce() const override { return AutoSize; }
  void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const override;
};

// A picture from a file or from bytes in memory.
class TRLImage : public TRLCustomControl {
 public:
  using TRLCustomControl::TRLCustomControl;
  QImage Picture;
  bool Scaled = false;   // fitted into the box, keeping its proportions
  bool Stretch = false;  // filling the box
  bool Center = false;

  // Loading raises std::runtime_error naming the file or "Imagem inválida".
  void LoadFromFile(const QString& arquivo);
  bool LoadFromData(const QByteArray& dados);  // false (and no picture) for bytes that are no image
  void Clear() { Picture = QImage(); }
  bool Empty() const { return Picture.isNull(); }
  void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const override;
};

// Lines, rectangles and filled panels.
class TRLDraw : public TRLCustomControl {
 public:
  enum Kind { dkLine, dkRectangle };
  using TRLCustomControl::TRLCustomControl;
  Kind DrawKind = dkRectangle;
  QColor PenColor = Qt::black;
  double PenWidth = 1;
  Qt::PenStyle PenStyle = Qt::SolidLine;  // Qt::DotLine for a dotted divider
  QColor BrushColor;  // invalid: not filled
  void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const override;
};

// A Code 128 bar code (subset B for text, C for pairs of digits).
class TRLBarcode : public TRLCustomControl {
 public:
  enum Subset { bcCode128B, bcCode128C };
  using TRLCustomControl::TRLCustomControl;
  QString Caption;
  Subset BarcodeType = bcCode128B;
  double ModuleWidth = 0;  // pixels per module; 0 fits the width
  bool Margins = true;     // a quiet zone of ten modules on each side
  void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const override;
};

// A QR code of a text, drawn into the largest square of the box.
class TRLQRCode : public TRLCustomControl {
 public:
  using TRLCustomControl::TRLCustomControl;
  QString Text;
  bool MarcaOrdemBytes = false;  // the UTF-8 bytes led by the byte-order mark
  void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const override;
};

enum TRLInfoType { itPageNumber, itLastPageNumber, itPagePreview /* "n/N" */ };

// A label whose text is a page counter; Caption is put before it.
class TRLSystemInfo : public TRLLabel {
 public:
  using TRLLabel::TRLLabel;
  TRLInfoType Info = itPageNumber;
  void Emitir(std::vector<TRLElemento>& saida, QPointF origem) const override;
};

// ----- bands

enum TRLBandType { btHeader, btTitle, btColumnHeader, btDetail, btSummary, btFooter };
// On which pages a band prints.
enum TRLPaginasBanda { pbTodas, pbSomentePrimeira, pbExcetoPrimeira };

struct TRLBorders {
  bool DrawTop = false, DrawBottom = false, DrawLeft = false, DrawRight = false;
  QColor Color = Qt::black;
  double Width = 1;
};

class TRLBand {
 public:
  TRLBand(QString name, TRLBandType type, double height) : Name(std::move(name)), BandType(type), Height(height) {}
  TRLBand(const TRLBand&) = delete;
  TRLBand& operator=(const TRLBand&) = delete;

  QString Name;
  TRLBandType BandType;
  double Height;
  // Where the band starts, in pixels right of the left margin (a layout with
  // a strip along the side of the page moves its bands past the strip).
  double Left = 0;
  bool Visible = true;
  bool AutoSize = false;        // height from the content alone (may shrink); off: grows only
  bool AlignToBottom = false;   // placed at the foot of the room left on the page
  TRLPaginasBanda Paginas = pbTodas;
  // Placed on the first page after other content, it opens the next page
  // first (a summary that must not share page 1 with the items).
  bool NovaPaginaNaPrimeira = false;
  TRLBorders Borders;
  QColor Color;  // background; invalid: none
  std::function<void(bool& PrintIt)> BeforePrint;

  template <class T>
  T& Add(const QString& name) {
    auto c = std::make_unique<T>(name);
    T& ref = *c;
    Controls.push_back(std::move(c));
    return ref;
  }
  TRLCustomControl* FindControl(const QString& name) const;
  // The band's height with the content it has now.
  double AlturaMedida() const;

  std::vector<std::unique_ptr<TRLCustomControl>> Controls;
};

// A group of bands with a record loop of its own, printed after each record of
// the report's detail (a sub-detail's btHeader / btColumnHeader bands open it,
// its btDetail bands print per record, its btSummary bands close it).
class TRLSubDetail {
 public:
  explicit TRLSubDetail(QString name) : Name(std::move(name)) {}
  QString Name;
  bool Visible = true;
  // Called before each record: true when there is one more. Empty: one record.
  std::function<bool()> OnNeedData;
  TRLBand& AddBand(const QString& name, TRLBandType type, double height);
  std::vector<std::unique_ptr<TRLBand>> Bands;
};

// How tall the pages are.
enum TRLAlturaPagina {
  apFixa,       // PageHeight, broken into pages
  apConteudo,   // one page exactly as tall as its content (receipt rolls)
  apIlimitada,  // one page, PageHeight at least, taller when the content is
};

class TRLReport;

// The printer the report goes to, with the settings of the job.
class TRLPrinterWrapper {
 public:
  // The printer chosen (empty: the system's default queue, as named by Qt).
  QString PrinterName() const;
  // The name as selected (empty: none chosen, the default printer).
  const QString& NomeSelecionado() const { return nome_; }
  void SelectPrinter(const QString& nome) { nome_ = nome; }
  bool SupportsDuplex() const;
  bool Duplex = false;
  int Copies = 1;
  // Tests replace how a printer is asked about duplex printing.
  static void DefinirConsultaDuplex(std::function<bool(const QString& impressora)> consulta);

 private:
  QString nome_;
};

class TRLReport {
 public:
  explicit TRLReport(QString name = QString()) : Name(std::move(name)) {}
  TRLReport(const TRLReport&) = delete;
  TRLReport& operator=(const TRLReport&) = delete;

  QString Name;
  QString Title;  // the document's title (PDF, print job)
  double PageWidth = 794, PageHeight = 1123;
  TRLAlturaPagina AlturaPagina = apFixa;
  double MarginTop = 10, MarginBottom = 10, MarginLeft = 10, MarginRight = 10;  // mm
  bool ShowProgress = true;
  bool PrintDialog = false;
  TRLPrinterWrapper Printer;
  // Reports printed after this one in the same job (pages numbered per report).
  TRLReport* NextReport = nullptr;
  std::function<bool()> OnNeedData;  // the detail's records; empty: one record
  std::function<void(bool& PrintIt)> BeforePrint;  // clear PrintIt: the report prints nothing

  TRLBand& AddBand(const QString& name, TRLBandType type, double height);
  TRLSubDetail& AddSubDetail(const QString& name);
  TRLBand* FindBand(const QString& name) const;

  // Laid-out pages of this report and of the chain after it.
  TRLDocumento Prepare();
  // Print: the print dialog first when PrintDialog (false: cancelled).
  bool Print();
  // The modal preview (through the dialog service); its print button prints,
  // through the print dialog when PrintDialog.
  void Preview();

  struct Item {
    std::unique_ptr<TRLBand> banda;
    std::unique_ptr<TRLSubDetail> sub;
  };
  std::vector<Item> Itens;  // in design order
};

// The pages of a report and of every report chained after it.
TRLDocumento Preparar(TRLReport& relatorio);

}  // namespace rpt
