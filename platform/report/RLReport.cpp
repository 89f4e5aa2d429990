/*
 * Lays reports out as pages of drawing elements, in report pixels. Controls measure themselves and
 * emit elements, bands group controls, and Montador runs the record loops, stacks the bands and
 * opens and closes pages. Preparar does this for a report and those chained to it, then fills in
 * the page counters, whose totals are unknown until a report is finished. Text is measured through
 * Metricas throughout, so wrapping, heights and boxes agree. Hooks run before a band is measured,
 * because they may change or drop what it prints.
 */
#include "platform/report/RLReport.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/report/Codigos.h"

namespace rpt {

int LarguraRoloMm(double pixels) { return static_cast<int>(std::lround(pixels / kPixelsPorMm)); }

// ----- fonts

QString FamiliaRenderizador(const QString& nome) {
  static const QHash<QString, QString> mapa = {
      {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
      {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
      {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
      {QStringLiteral("lucida console"), QStringLiteral("DejaVu Sans Mono")},
  };
  const QString chave = nome.trimmed().toLower();
  // A name missing from the table is passed on trimmed, in its own spelling; an empty one gets
  // Liberation Sans.
  return mapa.value(chave, nome.trimmed().isEmpty() ? QStringLiteral("Liberation Sans") : nome.trimmed());
}

QFont FonteRenderizador(const TRLFont& fonte) {
  QFont f(FamiliaRenderizador(fonte.Name));
  // Qt accepts only point sizes above zero, so smaller ones are raised to 1.
  f.setPointSizeF(qMax(1.0, fonte.Size));
  f.setBold(fonte.Bold);
  f.setItalic(fonte.Italic);
  f.setUnderline(fonte.Underline);
  // Unhinted advances are not snapped to the pixel grid of the measuring device, and without
  // kerning a word's width is the sum of its characters' advances.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::NoSubpixelAntialias));
  return f;
}

namespace {

// A 96-dpi device: the fonts' point sizes become report pixels.
QPaintDevice* dispositivoMedida() {
  static QImage img = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    // Qt wants dots per metre, and an inch is 0.0254 m: 96 dpi becomes 3780.
    i.setDotsPerMeterX(static_cast<int>(std::lround(kDpi / 0.0254)));
    i.setDotsPerMeterY(static_cast<int>(std::lround(kDpi / 0.0254)));
    return i;
  }();
  return &img;
}

// A filled box without border behind a control or a band; nothing for an invalid colour.
void emitirFundo(std::vector<TRLElemento>& saida, const QString& origem, const QRectF& caixa, const QColor& cor) {
  if (!cor.isValid()) return;
  TRLElemento e;
  e.tipo = TRLElemento::Retangulo;
  e.origem = origem;
  e.rect = caixa;
  e.cor = Qt::transparent;
  e.espessura = 0;
  e.preenchimento = cor;
  saida.push_back(e);
}

// One line of a label's or a memo's text.
TRLElemento linhaDeTexto(const QString& origem, const QString& texto, const TRLFont& fonte, TRLAlignment alinhamento,
                         const QRectF& caixa) {
  TRLElemento e;
  e.tipo = TRLElemento::Texto;
  e.origem = origem;
  e.texto = texto;
  e.fonte = fonte;
  e.alinhamento = alinhamento;
  e.rect = caixa;
  return e;
}

const QRegularExpression& quebraDeLinha() {
  // The pair is tried first, so "\r\n" counts as one break and not two.
  static const QRegularExpression r(QStringLiteral("\r\n|\r|\n"));
  return r;
}

}  // namespace

QFontMetricsF Metricas(const TRLFont& fonte) { return QFontMetricsF(FonteRenderizador(fonte), dispositivoMedida()); }

double LarguraTexto(const TRLFont& fonte, const QString& texto) { return Metricas(fonte).horizontalAdvance(texto); }

QStringList QuebrarNaLargura(const TRLFont& fonte, const QString& texto, double largura) {
  // Fills lines word by word and starts a new one when the next word would pass largura. Each
  // paragraph yields at least one line, so blank lines keep their height and an empty text gives
  // one empty line.
  const QFontMetricsF fm = Metricas(fonte);
  QStringList saida;
  for (const QString& paragrafo : texto.split(quebraDeLinha())) {
    QString linha;
    const QStringList palavras = paragrafo.split(QLatin1Char(' '));
    for (int i = 0; i < palavras.size(); ++i) {
      QString palavra = palavras[i];
      // Testing i as well keeps leading spaces: " a" splits into an empty word and "a", which the
      // second round joins with the space again.
      const QString tentativa = linha.isEmpty() && i == 0 ? palavra : linha + QLatin1Char(' ') + palavra;
      if (fm.horizontalAdvance(tentativa) <= largura || (linha.isEmpty() && palavra.isEmpty())) {
        linha = tentativa;
        continue;
      }
      if (!linha.isEmpty()) saida << linha;
      linha.clear();
      // A word wider than the line is cut between characters.
      while (palavra.size() > 1 && fm.horizontalAdvance(palavra) > largura) {
        // Starts at one character, so each round shortens the word and the loop ends even when
        // largura is zero.
        int n = 1;
        while (n < palavra.size() && fm.horizontalAdvance(palavra.left(n + 1)) <= largura) ++n;
        saida << palavra.left(n);
        palavra = palavra.mid(n);
      }
      // What remains of a cut word opens the next line, and following words may still join it.
      linha = palavra;
    }
    saida << linha;
  }
  return saida;
}

// ----- controls

void TRLCustomControl::SetBounds(double left, double top, double width, double height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

QStringList TRLLabel::linhas() const {
  const QString t = TextoExibido();
  if (WordWrap && !Rotacionado) return QuebrarNaLargura(Font, t, Width);
  // Without wrapping the breaks become spaces, so the label has exactly one line; caixa() relies
  // on this when it measures the first one.
  return QStringList{QString(t).replace(quebraDeLinha(), QStringLiteral(" "))};
}

QRectF TRLLabel::caixa() const {
  QRectF r = BoundsRect();
  // Wrapped and fixed-size labels keep the designed box; the rest of the method fits the box to a
  // single line.
  if (!AutoSize || WordWrap) return r;
  const QFontMetricsF fm = Metricas(Font);
  const double w = fm.horizontalAdvance(linhas().value(0));
  const double h = fm.height();
  if (Rotacionado) {
    // Bottom to top: the text runs up the box; its bottom edge stays.
    const double bottom = r.bottom();
    r.setHeight(w);
    r.moveBottom(bottom);
    r.setWidth(h);
    return r;
  }
  // Alignment decides what stays in place: the right edge, the centre or the left edge. A
  // right-aligned label at Left 100 with Width 80 and a text 50 wide ends up from 130 to 180.
  if (Alignment == taRightJustify)
    r.setLeft(r.right() - w);
  else if (Alignment == taCenter)
    r = QRectF(r.center().x() - w / 2, r.top(), w, r.height());
  else
    r.setWidth(w);
  r.setHeight(h);
  return r;
}

double TRLLabel::AlturaMedida() const {
  // A wrapped label may grow but not shrink: three lines of 15 in a Height of 20 measure 45, while
  // one line stays at 20.
  if (WordWrap && AutoSize && !Rotacionado)
    return qMax(Height, linhas().size() * Metricas(Font).height());
  return caixa().height();
}

void TRLLabel::Emitir(std::vector<TRLElemento>& saida, QPointF origem) const {
  const QRectF c = caixa().translated(origem);
  const QStringList ls = linhas();
  const double alturaLinha = Metricas(Font).height();
  double y = c.top();
  if (!Rotacionado && Layout != tlTop) {
    // The height the lines leave free: with a box of 40 and two lines of 15 it is 10, so the text
    // starts 5 down when centred and 10 down at the bottom.
    const double livre = c.height() - ls.size() * alturaLinha;
    y += Layout == tlCenter ? livre / 2 : livre;
  }
  emitirFundo(saida, Name, c, Color);
  for (const QString& l : ls) {
    TRLElemento e =
        linhaDeTexto(Name, l, Font, Alignment, Rotacionado ? c : QRectF(c.left(), y, c.width(), alturaLinha));
    e.rotacionado = Rotacionado;
    e.altaQualidade = Rotacionado && RotacaoAltaQualidade;
    saida.push_back(e);
    y += alturaLinha;
  }
}

void TRLSystemInfo::Emitir(std::vector<TRLElemento>& saida, QPointF origem) const {
  // Elements from this index on were added by this control; those before it belong to others and
  // must stay as they are.
  const size_t antes = saida.size();
  TRLLabel::Emitir(saida, origem);
  for (size_t i = antes; i < saida.size(); ++i) {
    if (saida[i].tipo != TRLElemento::Texto) continue;
    // Shifted by one so that zero can mean an element without a counter; preencherNumeros takes
    // the one off again.
    saida[i].infoPagina = static_cast<int>(Info) + 1;
    saida[i].prefixo = Caption;
    // Auto-size is redone once the number is known: keep the designed box.
    saida[i].rect = QRectF(origem + QPointF(Left, Top), QSizeF(Width, saida[i].rect.height()));
  }
}

void TRLMemo::SetText(const QString& texto) { Lines = texto.split(quebraDeLinha()); }

// Joins with "\r\n" whatever kind of break SetText was given.
QString TRLMemo::Text() const { return Lines.join(QStringLiteral("\r\n")); }

QStringList TRLMemo::LinhasImpressas() const {
  if (!WordWrap) return Lines;
  QStringList r;
  // Each stored line is wrapped separately, so the breaks in the memo's text survive.
  for (const QString& l : Lines) r += QuebrarNaLargura(Font, l, Width);
  return r;
}

double TRLMemo::AlturaMedida() const {
  if (!AutoSize) return Height;
  // Height is the minimum here: a memo grows with its lines but does not shrink.
  return qMax(Height, LinhasImpressas().size() * Metricas(Font).height());
}

void TRLMemo::Emitir(std::vector<TRLElemento>& saida, QPointF origem) const {
  const double alturaLinha = Metricas(Font).height();
  const QRectF c(origem + QPointF(Left, Top), QSizeF(Width, AlturaMedida()));
  emitirFundo(saida, Name, c, Color);
  // Adding line heights can miss the exact bottom by a rounding error; the slack of 0.01 in the
  // loop keeps the last line of a memo measured to fit.
  double y = c.top();
  for (const QString& l : LinhasImpressas()) {
    // Only whole lines: a fixed-height memo drops the lines that do not fit.
    if (y + alturaLinha > c.bottom() + 0.01) break;
    saida.push_back(linhaDeTexto(Name, l, Font, Alignment, QRectF(c.left(), y, c.width(), alturaLinha)));
    y += alturaLinha;
  }
}

void TRLImage::LoadFromFile(const QString& arquivo) {
  QImageReader leitor(arquivo);
  QImage img = leitor.read();
  if (img.isNull())
    throw std::runtime_error(
        QStringLiteral("Imagem inválida: %1 (%2)").arg(arquivo, leitor.errorString()).toStdString());
  // Reached only after a successful read, so a failed load keeps the earlier picture, whereas
  // LoadFromData clears it.
  Picture = img;
}

bool TRLImage::LoadFromData(const QByteArray& dados) {
  QImage img;
  if (dados.isEmpty() || !img.loadFromData(dados)) {
    Picture = QImage();
    return false;
  }
  Picture = img;
  return true;
}

void TRLImage::Emitir(std::vector<TRLElemento>& saida, QPointF origem) const {
  if (Picture.isNull()) return;
  const QRectF caixa(origem + QPointF(Left, Top), QSizeF(Width, Height));
  QRectF r;
  // Stretch wins over Scaled: it fills the box and ignores the proportions.
  if (Stretch) {
    r = caixa;
  } else if (Scaled) {
    // The largest size that keeps the proportions: a 200 x 100 picture in a 100 x 100 box becomes
    // 100 x 50.
    const QSizeF s = QSizeF(Picture.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
    r = QRectF(caixa.topLeft(), s);
  } else {
    // The picture's own size (its pixels as report pixels), cut at the box.
    r = QRectF(caixa.topLeft(), QSizeF(qMin<double>(Picture.width(), caixa.width()),
                                       qMin<double>(Picture.height(), caixa.height())));
  }
  if (Center && !Stretch) r.moveCenter(caixa.center());
  TRLElemento e;
  e.tipo = TRLElemento::Imagem;
  e.origem = Name;
  e.rect = r;
  // An unscaled picture is cropped from its top-left corner, also when centred: 300 pixels in a
  // box of 200 keep the left 200.
  e.imagem = (Stretch || Scaled) ? Picture
                                 : Picture.copy(0, 0, static_cast<int>(r.width()), static_cast<int>(r.height()));
  saida.push_back(e);
}

void TRLDraw::Emitir(std::vector<TRLElemento>& saida, QPointF origem) const {
  TRLElemento e;
  e.tipo = DrawKind == dkLine ? TRLElemento::Linha : TRLElemento::Retangulo;
  e.origem = Name;
  e.rect = QRectF(origem + QPointF(Left, Top), QSizeF(Width, Height));
  e.cor = PenColor;
  e.espessura = PenWidth;
  e.preenchimento = BrushColor;
  e.estilo = PenStyle;
  saida.push_back(e);
}

void TRLBarcode::Emitir(std::vector<TRLElemento>& saida, QPointF origem) const {
  if (Caption.isEmpty()) return;
  // SimbolosCode128 makes the same test; it is repeated here so that simbologia names the subset
  // really drawn.
  const bool c = BarcodeType == bcCode128C && CabeEmCode128C(Caption);
  TRLElemento e;
  e.tipo = TRLElemento::Modulos;
  e.origem = Name;
  e.imagem = ModulosCode128(Caption, c, Margins ? 10 : 0);
  e.dados = Caption;
  e.simbologia = c ? QStringLiteral("code128c") : QStringLiteral("code128");
  // The image width counts the quiet zones too, so 77 modules at a ModuleWidth of 1.5 give 115.5
  // and Width is ignored.
  const double largura = ModuleWidth > 0 ? ModuleWidth * e.imagem.width() : Width;
  e.rect = QRectF(origem + QPointF(Left, Top), QSizeF(largura, Height));
  saida.push_back(e);
}

void TRLQRCode::Emitir(std::vector<TRLElemento>& saida, QPointF origem) const {
  if (Text.isEmpty()) return;
  TRLElemento e;
  e.tipo = TRLElemento::Modulos;
  e.origem = Name;
  e.imagem = ModulosQRCode(Text, MarcaOrdemBytes);
  e.dados = Text;
  e.simbologia = QStringLiteral("qrcode");
  // The code stays square, centred across the box and held at its top: in 100 x 60 the side is 60
  // and the left edge moves in by 20.
  const double lado = qMin(Width, Height);
  e.rect = QRectF(origem + QPointF(Left + (Width - lado) / 2, Top), QSizeF(lado, lado));
  saida.push_back(e);
}

// ----- bands

TRLCustomControl* TRLBand::FindControl(const QString& name) const {
  for (const auto& c : Controls)
    if (c->Name.compare(name, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

double TRLBand::AlturaMedida() const {
  // An AutoSize band starts from zero and can shrink to its controls; otherwise Height is the
  // minimum and only controls that grow can raise it. A growing control at Top 10 that measures 45
  // makes a band of 30 into 55.
  double h = AutoSize ? 0 : Height;
  for (const auto& c : Controls) {
    // imprimir_ is set by prepararBanda, so a measure taken after the hooks leaves out the
    // controls they dropped.
    if (!c->Visible || !c->imprimir_) continue;
    if (AutoSize || c->Cresce()) h = qMax(h, c->Top + c->AlturaMedida());
  }
  return h;
}

TRLBand& TRLSubDetail::AddBand(const QString& name, TRLBandType type, double height) {
  Bands.push_back(std::make_unique<TRLBand>(name, type, height));
  // The band lives on the heap, so this reference stays valid when later additions make the vector
  // move.
  return *Bands.back();
}

TRLBand& TRLReport::AddBand(const QString& name, TRLBandType type, double height) {
  Item i;
  i.banda = std::make_unique<TRLBand>(name, type, height);
  Itens.push_back(std::move(i));
  return *Itens.back().banda;
}

TRLSubDetail& TRLReport::AddSubDetail(const QString& name) {
  Item i;
  i.sub = std::make_unique<TRLSubDetail>(name);
  Itens.push_back(std::move(i));
  return *Itens.back().sub;
}

TRLBand* TRLReport::FindBand(const QString& name) const {
  // Searches in the order of addition, bands of subdetails included, and returns the first match.
  for (const Item& i : Itens) {
    if (i.banda && i.banda->Name.compare(name, Qt::CaseInsensitive) == 0) return i.banda.get();
    if (i.sub)
      for (const auto& b : i.sub->Bands)
        if (b->Name.compare(name, Qt::CaseInsensitive) == 0) return b.get();
  }
  return nullptr;
}

// ----- laying out

class Montador {
 public:
  explicit Montador(TRLReport& r) : r_(r) {}

  // Works once per object, since the pages are moved out at the end. Totals are written last, when
  // the number of pages is final.
  std::vector<TRLPagina> montar() {
    bool imprimir = true;
    if (r_.BeforePrint) r_.BeforePrint(imprimir);
    if (!imprimir) return {};
    // The report's hook may set the page up (the printouts apply their
    // margin settings there): the page is measured after it.
    esquerda_ = MmParaPixels(r_.MarginLeft);
    topo_ = MmParaPixels(r_.MarginTop);
    fundoMargem_ = MmParaPixels(r_.MarginBottom);
    semQuebra_ = r_.AlturaPagina != apFixa;
    // The first page opens before the first call of OnNeedData, so header and title hooks run
    // ahead of the record loop, and a source without records still gives a page.
    novaPagina();
    registros(r_.OnNeedData, [&] {
      // Detail bands and subdetails run in the order they were added, once for each record.
      for (const TRLReport::Item& i : r_.Itens) {
        if (i.banda && i.banda->BandType == btDetail) imprimirBanda(*i.banda);
        if (i.sub) subDetalhe(*i.sub);
      }
    });
    // Summaries come after the last record and may still open a page, so they must precede the
    // closing of the last one.
    bandasDoTipo(btSummary, false);
    fecharPagina();
    const int total = static_cast<int>(paginas_.size());
    for (int k = 0; k < total; ++k) {
      paginas_[k].numero = k + 1;
      paginas_[k].total = total;
    }
    return std::move(paginas_);
  }

 private:
  // Runs a record loop: without a data source the body runs once.
  static void registros(const std::function<bool()>& dados, const std::function<void()>& corpo) {
    if (!dados) {
      corpo();
      return;
    }
    while (dados()) corpo();
  }

  bool nestaPagina(const TRLBand& b) const {
    const bool primeira = paginas_.size() == 1;
    // On page 1 this admits bands marked pbSomentePrimeira and rejects those for the other pages;
    // from page 2 on it is the reverse.
    return b.Paginas == pbTodas || (b.Paginas == pbSomentePrimeira) == primeira;
  }

  double limite() const {
    // A roll has no end; a quarter of the largest double leaves room for sums with it to stay
    // finite.
    if (semQuebra_) return std::numeric_limits<double>::max() / 4;
    return r_.PageHeight - fundoMargem_ - reservaRodape_;
  }

  // Hooks of the band and its controls; false when the band is left out.
  static bool prepararBanda(TRLBand& b) {
    if (!b.Visible) return false;
    // Clears the answers of the previous record, or a control left out once would stay out.
    for (auto& c : b.Controls) c->imprimir_ = true;
    bool imprimir = true;
    if (b.BeforePrint) b.BeforePrint(imprimir);
    // The hook can drop the band through its argument or by hiding it, so Visible is tested again.
    if (!imprimir || !b.Visible) return false;
    for (auto& c : b.Controls) {
      if (!c->Visible) continue;
      bool ci = true;
      if (c->BeforePrint) c->BeforePrint(ci);
      c->imprimir_ = ci;
    }
    return true;
  }

  void emitir(const TRLBand& b, double y, double h) {
    auto& els = paginas_.back().elementos;
    const double esquerda = esquerda_ + b.Left;
    // A band runs from its own Left to the right margin, whatever its controls need.
    const double largura = r_.PageWidth - esquerda - MmParaPixels(r_.MarginRight);
    const QRectF caixa(esquerda, y, largura, h);
    emitirFundo(els, b.Name, caixa, b.Color);
    auto borda = [&](bool desenhar, QPointF a, QPointF z) {
      if (!desenhar) return;
      TRLElemento e;
      e.tipo = TRLElemento::Linha;
      e.origem = b.Name;
      e.rect = QRectF(a, z);
      e.cor = b.Borders.Color;
      e.espessura = b.Borders.Width;
      els.push_back(e);
    };
    borda(b.Borders.DrawTop, caixa.topLeft(), caixa.topRight());
    borda(b.Borders.DrawBottom, caixa.bottomLeft(), caixa.bottomRight());
    borda(b.Borders.DrawLeft, caixa.topLeft(), caixa.bottomLeft());
    borda(b.Borders.DrawRight, caixa.topRight(), caixa.bottomRight());
    for (const auto& c : b.Controls)
      if (c->Visible && c->imprimir_) c->Emitir(els, QPointF(esquerda, y));
  }

  // Places one band; `repetindo` for the headers a new page repeats (they
  // never open another page themselves).
  void imprimirBanda(TRLBand& b, bool repetindo = false) {
    if (!b.Visible || !nestaPagina(b)) return;
    if (!prepararBanda(b)) return;
    // Measured after the hooks, which may have changed texts or left controls out.
    double h = b.AlturaMedida();
    // Applies only on page 1 once it has content; on later pages the band flows like any other.
    if (!repetindo && b.NovaPaginaNaPrimeira && paginas_.size() == 1 && conteudo_ && !semQuebra_) {
      novaPagina();
      // The page number has changed, so a band meant for the first page only is dropped here.
      if (!nestaPagina(b)) return;
    }
    // With the limit at 1000, y_ at 950 and a band of 80, a new page opens. Without conteudo_ a
    // band taller than the page would leave an empty page behind it; now it is placed where it is
    // and overruns.
    if (!repetindo && y_ + h > limite() && conteudo_) {
      novaPagina();
      if (!nestaPagina(b)) return;
      // The hooks ran for this record already; the measure stands.
    }
    double y = y_;
    // Pushes the band down to end at the limit, but not up over what is already printed.
    if (b.AlignToBottom && !semQuebra_) y = qMax(y_, limite() - h);
    emitir(b, y, h);
    y_ = y + h;
    // Headers and titles do not count as content, so a page that holds nothing else is not left
    // for a new one.
    if (b.BandType != btHeader && b.BandType != btColumnHeader && b.BandType != btTitle) conteudo_ = true;
  }

  void bandasDoTipo(TRLBandType tipo, bool repetindo) {
    for (const TRLReport::Item& i : r_.Itens)
      if (i.banda && i.banda->BandType == tipo) imprimirBanda(*i.banda, repetindo);
  }

  void cabecalhosSubDetalhe() {
    if (!subAtivo_) return;
    for (const auto& b : subAtivo_->Bands)
      if (b->BandType == btColumnHeader) imprimirBanda(*b, true);
  }

  void subDetalhe(TRLSubDetail& s) {
    if (!s.Visible) return;
    for (const auto& b : s.Bands)
      if (b->BandType == btHeader || b->BandType == btTitle) imprimirBanda(*b);
    // Its column headers open it here (a page they break to does not repeat
    // them yet) and repeat on every page its records continue on.
    for (const auto& b : s.Bands)
      if (b->BandType == btColumnHeader) imprimirBanda(*b);
    subAtivo_ = &s;
    registros(s.OnNeedData, [&] {
      for (const auto& b : s.Bands)
        if (b->BandType == btDetail) imprimirBanda(*b);
    });
    // Cleared before the closing bands, so a page that they open does not repeat the column
    // headers.
    subAtivo_ = nullptr;
    for (const auto& b : s.Bands)
      if (b->BandType == btSummary || b->BandType == btFooter) imprimirBanda(*b);
  }

  void novaPagina() {
    // The old page gets its footers while it is still the last in paginas_, where fecharPagina and
    // emitir work.
    if (!paginas_.empty()) fecharPagina();
    TRLPagina p;
    p.largura = r_.PageWidth;
    p.altura = r_.PageHeight;
    p.rolo = semQuebra_;
    paginas_.push_back(std::move(p));
    y_ = topo_;
    conteudo_ = false;
    // Room kept for the footers of this page.
    reservaRodape_ = 0;
    for (const TRLReport::Item& i : r_.Itens)
      if (i.banda && i.banda->BandType == btFooter && i.banda->Visible && nestaPagina(*i.banda))
        reservaRodape_ += i.banda->AlturaMedida();
    // The true flag keeps these bands from breaking the page, which would call this method again
    // from within itself.
    bandasDoTipo(btHeader, true);
    // The title opens the first page only; the column headers every page.
    if (paginas_.size() == 1) bandasDoTipo(btTitle, true);
    bandasDoTipo(btColumnHeader, true);
    cabecalhosSubDetalhe();
  }

  void fecharPagina() {
    // The reference holds because footers add elements to this page and never a page to the
    // vector.
    TRLPagina& p = paginas_.back();
    // Footers: at the foot of a fixed page, right after the content of a roll.
    std::vector<TRLBand*> rodapes;
    // prepararBanda comes last in the test, so hooks do not run for footers that this page does
    // not take.
    for (const TRLReport::Item& i : r_.Itens)
      if (i.banda && i.banda->BandType == btFooter && nestaPagina(*i.banda) && prepararBanda(*i.banda))
        rodapes.push_back(i.banda.get());
    double total = 0;
    for (TRLBand* b : rodapes) total += b->AlturaMedida();
    // On a fixed page the footers end together at the bottom margin; the next line moves them down
    // if the content already reaches further.
    double y = semQuebra_ ? y_ : r_.PageHeight - fundoMargem_ - total;
    y = qMax(y, y_);
    for (TRLBand* b : rodapes) {
      const double h = b->AlturaMedida();
      emitir(*b, y, h);
      y += h;
    }
    if (semQuebra_) {
      // Rounded up so no part of a pixel is cut: content to 512.3 with a margin of 10 gives 523.
      // With apConteudo that is the page height; otherwise PageHeight is the minimum.
      const double conteudo = std::ceil(y + fundoMargem_);
      p.altura = r_.AlturaPagina == apConteudo ? qMax(1.0, conteudo) : qMax(r_.PageHeight, conteudo);
    }
  }

  TRLReport& r_;
  // The last entry is the page being filled, so the size is also the current page number.
  std::vector<TRLPagina> paginas_;
  TRLSubDetail* subAtivo_ = nullptr;
  double esquerda_ = 0, topo_ = 0, fundoMargem_ = 0, reservaRodape_ = 0;
  // Top of the next band, measured from the top of the page.
  double y_ = 0;
  bool conteudo_ = false;
  bool semQuebra_ = false;
};

namespace {

// Page counters once the pages are known (the second pass).
void preencherNumeros(TRLPagina& p) {
  for (TRLElemento& e : p.elementos) {
    if (e.infoPagina == 0) continue;
    QString n;
    switch (static_cast<TRLInfoType>(e.infoPagina - 1)) {
      case itPageNumber: n = QString::number(p.numero); break;
      case itLastPageNumber: n = QString::number(p.total); break;
      case itPagePreview: n = QStringLiteral("%1/%2").arg(p.numero).arg(p.total); break;
    }
    e.texto = e.prefixo + n;
    // The final text has its own width, so the designed box is refitted around the edge or centre
    // that the alignment fixes.
    const double w = LarguraTexto(e.fonte, e.texto);
    if (e.alinhamento == taRightJustify)
      e.rect.setLeft(e.rect.right() - w);
    else if (e.alinhamento == taCenter)
      e.rect = QRectF(e.rect.center().x() - w / 2, e.rect.top(), w, e.rect.height());
    else
      e.rect.setWidth(w);
  }
}

}  // namespace

TRLDocumento Preparar(TRLReport& relatorio) {
  TRLDocumento doc;
  int indice = 0;
  // A chain that comes back to a report already printed stops there.
  std::vector<TRLReport*> vistos;
  for (TRLReport* r = &relatorio; r && std::find(vistos.begin(), vistos.end(), r) == vistos.end();
       r = r->NextReport, ++indice) {
    vistos.push_back(r);
    std::vector<TRLPagina> paginas = Montador(*r).montar();
    for (TRLPagina& p : paginas) {
      // Numbers and totals count within one report, and this index tells the reports apart: a
      // chain of two and three pages ends with 3/3.
      p.relatorio = indice;
      preencherNumeros(p);
      doc.paginas.push_back(std::move(p));
    }
  }
  // Read once laid out: the report's hook may have titled it.
  doc.titulo = relatorio.Title;
  return doc;
}

TRLDocumento TRLReport::Prepare() { return Preparar(*this); }

}  // namespace rpt
