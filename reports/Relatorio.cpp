#include "reports/Relatorio.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/db/DataSet.h"
#include "platform/text/Format.h"

namespace rel {

namespace {

constexpr double kRespiro = 2 * kPonto;  // padding inside a cell, each side

// ----- texts measured once
//
// Every text of a report is measured for the width it gets when the bands are
// made, and drawn from that measure. A text that fits its width on one line
// keeps its shaped glyphs (shaped once per text and font in a layout: a list
// repeats its dates, amounts and names) and is drawn as those glyphs where
// the painter's word-wrapped drawText would put them; the glyphs of a page go
// out together, one run per font (DesenharPagina). A text that needs more
// lines, or holds a line break, a tab or right-to-left script, is measured and
// drawn by the painter's word wrap as it always was.

// What makes a font the same file at the same size on another thread, read
// by the thread that shaped with it (a font engine is its thread's alone).
struct ChaveFonte {
  QString familia, estilo;
  int peso = 0;
  QFont::Style inclinacao = QFont::StyleNormal;
  double tamanho = 0;      // pixels
  QByteArray head, maxp;   // the file's checksum and dates, its glyph count
};
std::shared_ptr<const ChaveFonte> chaveDaFonte(const QRawFont& f);

// One line of shaped text.
struct LinhaMedida {
  QList<QGlyphRun> glifos;  // from the line's top-left corner
  // The same glyphs as their parts, taken out once for the page's batch
  // (a cell drawn again shares them).
  struct Corrida {
    QRawFont fonte;
    std::shared_ptr<const ChaveFonte> chave;
    QList<quint32> indices;
    QList<QPointF> posicoes;
  };
  std::vector<Corrida> corridas;
  void guardarGlifos(QList<QGlyphRun> g) {
    glifos = std::move(g);
    corridas.clear();
    corridas.reserve(static_cast<size_t>(glifos.size()));
    for (const QGlyphRun& r : glifos) {
      const QRawFont f = r.rawFont();
      corridas.push_back({f, chaveDaFonte(f), r.glyphIndexes(), r.positions()});
    }
  }
  double largura = 0;       // without trailing blanks: what must fit
  double avanco = 0;        // what a right or centred alignment moves by
  double altura = 0;        // ascent and descent
};

// A text as measured for its width.
struct TextoMedido {
  QString texto;
  std::shared_ptr<const LinhaMedida> linha;  // set when it is drawn as one line of glyphs
  double altura = 0;                          // the height of the box it needs
};

// The texts the painter's drawText lays out differently from one plain line.
bool linhaSimples(const QString& t) {
  for (QChar c : t) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || u == 0x9C || u >= 0x0590) return false;
  }
  return true;
}

// One line of text shaped by the font's layout (nullptr when it is not one line).
std::shared_ptr<const LinhaMedida> moldar(const QFont& f, const QString& t) {
  QTextLayout layout(t, f);
  QTextOption opcao(Qt::AlignLeft);
  opcao.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(opcao);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  if (!l.isValid()) {
    layout.endLayout();
    return nullptr;
  }
  l.setLineWidth(0x01000000);
  const bool umaSo = !layout.createLine().isValid();
  layout.endLayout();
  if (!umaSo) return nullptr;
  auto m = std::make_shared<LinhaMedida>();
  m->largura = l.naturalTextWidth();
  m->avanco = l.horizontalAdvance();
  m->altura = l.ascent() + l.descent();
  m->guardarGlifos(layout.glyphRuns());
  return m;
}

// The characters of numbers, amounts, dates and keys (a blank only between
// others). Where a font shapes each of them as one glyph of its own, and
// every pair of them as the two glyphs one advance apart (no kerning, no
// ligature among them), a text made only of them is that sum of glyphs: it is
// put together from them instead of being shaped. A list's numbers are
// mostly texts met once (a document's number, a key), so this is most of
// the shaping a long list would do. Checked once per font and report, when
// the font has shaped enough texts for it to pay; any difference from the
// layout, in any pair or in the sample texts, leaves the font to the layout.
class Algarismos {
 public:
  static constexpr char16_t kCaracteres[] = u"0123456789.,:/-+%$ ";

  static std::unique_ptr<Algarismos> verificar(const QFont& f) {
    auto a = std::make_unique<Algarismos>();
    constexpr int n = static_cast<int>(std::size(kCaracteres)) - 1;
    for (int i = 0; i < n; ++i)
      if (!a->lerCaractere(f, kCaracteres[i])) return nullptr;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (!a->conferirPar(f, kCaracteres[i], kCaracteres[j])) return nullptr;
    for (const char16_t* amostra : {u"01/11/2026 14:05", u"1.234.567,89", u"-0,50", u"$ 10,00", u"100%",
                                    u"35261112345678000190590001234560001234567890", u"+55 11 3333-4444"})
      if (!a->igualAoLayout(f, QString::fromUtf16(amostra))) return nullptr;
    return a;
  }

  // The text put together from its characters; nullptr when it holds another
  // character or begins or ends with a blank.
  std::shared_ptr<const LinhaMedida> montar(const QString& t) const {
    const qsizetype n = t.size();
    if (n == 0 || t.front() == QLatin1Char(' ') || t.back() == QLatin1Char(' ')) return nullptr;
    QList<quint32> indices(n);
    QList<QPointF> posicoes(n);
    double x = 0;
    const Caractere* c = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
      c = caractere(t[i]);
      if (!c) return nullptr;
      indices[i] = c->glifo;
      posicoes[i] = QPointF(x, y_);
      x += c->avanco;
    }
    auto m = std::make_shared<LinhaMedida>();
    x -= c->avanco;  // the last one ends by its own width and advance
    m->largura = x + c->largura;
    m->avanco = x + c->avancoFinal;
    m->altura = altura_;
    QGlyphRun g;
    g.setRawFont(fonte_);
    g.setGlyphIndexes(indices);
    g.setPositions(posicoes);
    m->guardarGlifos({g});
    return m;
  }

 private:
  struct Caractere {
    bool lido = false;
    quint32 glifo = 0;
    double avanco = 0;       // to the next character's glyph
    double largura = 0;      // as the last character: the line's width from its glyph
    double avancoFinal = 0;  // as the last character: the line's advance from its glyph
  };
  const Caractere* caractere(QChar ch) const {
    const char16_t u = ch.unicode();
    return u < caracteres_.size() && caracteres_[u].lido ? &caracteres_[u] : nullptr;
  }

  // A one-glyph, one-run line of the font, that glyph at the line's start.
  bool lerCaractere(const QFont& f, char16_t ch) {
    const auto m = moldar(f, QString(QChar(ch)));
    if (!m || m->glifos.size() != 1 || m->glifos[0].glyphIndexes().size() != 1) return false;
    const QGlyphRun& g = m->glifos[0];
    const QPointF p = g.positions().value(0);
    if (ch == kCaracteres[0]) {  // the first: the font, baseline and height of all
      fonte_ = g.rawFont();
      y_ = p.y();
      altura_ = m->altura;
    } else if (g.rawFont() != fonte_ || p.y() != y_ || m->altura != altura_) {
      return false;
    }
    if (p.x() != 0) return false;
    Caractere& c = caracteres_[ch];
    c.lido = true;
    c.glifo = g.glyphIndexes()[0];
    c.largura = m->largura;
    c.avancoFinal = m->avanco;
    return true;
  }

  // The pair is its two glyphs, the second one advance of the first away
  // (the same advance after every character), and, unless it begins or ends
  // with a blank (never put together so), its width and advance are the
  // first's advance and the second's own.
  bool conferirPar(const QFont& f, char16_t a, char16_t b) {
    const auto m = moldar(f, QString(QChar(a)) + QChar(b));
    if (!m || m->glifos.size() != 1 || m->altura != altura_) return false;
    const QGlyphRun& g = m->glifos[0];
    const QList<quint32> ind = g.glyphIndexes();
    const QList<QPointF> pos = g.positions();
    Caractere& ca = caracteres_[a];
    const Caractere& cb = caracteres_[b];
    if (g.rawFont() != fonte_ || ind.size() != 2 || pos.size() != 2 || ind[0] != ca.glifo || ind[1] != cb.glifo ||
        pos[0].x() != 0 || pos[0].y() != y_ || pos[1].y() != y_)
      return false;
    if (b == kCaracteres[0]) ca.avanco = pos[1].x();  // the first pair of `a`
    if (pos[1].x() != ca.avanco) return false;
    return a == u' ' || b == u' ' ||
           (m->largura == ca.avanco + cb.largura && m->avanco == ca.avanco + cb.avancoFinal);
  }

  // Put together exactly as the layout shapes it (positions compared as
  // they are, not within a tolerance).
  bool igualAoLayout(const QFont& f, const QString& t) const {
    const auto a = montar(t), b = moldar(f, t);
    if (!a || !b || b->glifos.size() != 1) return false;
    const QGlyphRun &ga = a->glifos[0], &gb = b->glifos[0];
    const QList<QPointF> pa = ga.positions(), pb = gb.positions();
    if (ga.rawFont() != gb.rawFont() || ga.glyphIndexes() != gb.glyphIndexes() || pa.size() != pb.size() ||
        a->largura != b->largura || a->avanco != b->avanco || a->altura != b->altura)
      return false;
    for (qsizetype i = 0; i < pa.size(); ++i)
      if (pa[i].x() != pb[i].x() || pa[i].y() != pb[i].y()) return false;
    return true;
  }

  std::array<Caractere, 128> caracteres_{};
  QRawFont fonte_;
  double y_ = 0;
  double altura_ = 0;
};

// The shaped lines of one font, while a report is laid out.
class Medidor {
 public:
  // Texts a font shapes before its numbers are put together from their
  // characters (Algarismos): a short report never pays for the check.
  static constexpr int kMoldadosAntesDosAlgarismos = 200;

  struct PorFonte {
    QFont fonte;
    double alturaMinima = 0;  // the font's line height: an empty text's box
    // A text's line once it is measured (nullptr: not one line).
    struct Medida {
      bool feita = false;
      std::shared_ptr<const LinhaMedida> linha;
    };
    QHash<QString, Medida> linhas;
    int moldados = 0;
    bool algarismosVistos = false;  // checked (Algarismos::verificar), whatever came of it
    std::unique_ptr<const Algarismos> algarismos;

    std::shared_ptr<const LinhaMedida> linha(const QString& t) {
      if (algarismos)
        if (auto m = algarismos->montar(t)) return m;
      if (!algarismosVistos && ++moldados >= kMoldadosAntesDosAlgarismos) {
        algarismosVistos = true;
        algarismos = Algarismos::verificar(fonte);
      }
      return moldar(fonte, t);
    }
  };
  PorFonte& fonte(const QFont& f) {
    for (auto& p : fontes_)
      if (p->fonte.isCopyOf(f) || p->fonte == f) return *p;
    auto p = std::make_unique<PorFonte>();
    p->fonte = f;
    if (copiarFontes) {
      // A font of its own: one shared with another thread would swap its
      // engines back and forth with it.
      QFont propria;
      if (propria.fromString(f.toString()) && propria == f) p->fonte = propria;
    }
    p->alturaMinima = QFontMetricsF(p->fonte).height();
    fontes_.push_back(std::move(p));
    return *fontes_.back();
  }
  // The key of a font this thread shaped with, read once.
  std::shared_ptr<const ChaveFonte> chave(const QRawFont& f) {
    for (const auto& [fonte, c] : chaves_)
      if (fonte == f) return c;
    auto c = lerChave(f);
    chaves_.emplace_back(f, c);
    return c;
  }
  static std::shared_ptr<const ChaveFonte> lerChave(const QRawFont& f) {
    auto c = std::make_shared<ChaveFonte>();
    c->familia = f.familyName();
    c->estilo = f.styleName();
    c->peso = f.weight();
    c->inclinacao = f.style();
    c->tamanho = f.pixelSize();
    c->head = f.fontTable("head");
    c->maxp = f.fontTable("maxp");
    return c;
  }
  // Set for a thread measuring for a layout another thread makes.
  bool copiarFontes = false;

 private:
  std::vector<std::unique_ptr<PorFonte>> fontes_;
  std::vector<std::pair<QRawFont, std::shared_ptr<const ChaveFonte>>> chaves_;
};


// The measurer of the report being laid out (Montar); a text measured outside
// one is shaped for itself.
thread_local Medidor* medidorAtual = nullptr;

// Makes `m` this thread's measurer while it lives.
class UsandoMedidor {
 public:
  explicit UsandoMedidor(Medidor& m) : anterior_(medidorAtual) { medidorAtual = &m; }
  ~UsandoMedidor() { medidorAtual = anterior_; }
  UsandoMedidor(const UsandoMedidor&) = delete;
  UsandoMedidor& operator=(const UsandoMedidor&) = delete;

 private:
  Medidor* anterior_;
};

// The threads a long list's rows are measured on while Montar runs (none: this thread).
thread_local TrabalhoParalelo* paraleloAtual = nullptr;

std::shared_ptr<const ChaveFonte> chaveDaFonte(const QRawFont& f) {
  return medidorAtual ? medidorAtual->chave(f) : Medidor::lerChave(f);
}

TextoMedido medir(const QFont& fonte, double largura, const QString& texto) {
  TextoMedido r;
  r.texto = texto;
  Medidor local;
  Medidor::PorFonte& pf = (medidorAtual ? *medidorAtual : local).fonte(fonte);
  if (texto.isEmpty()) {
    r.altura = pf.alturaMinima;
    return r;
  }
  if (linhaSimples(texto)) {
    Medidor::PorFonte::Medida& medida = pf.linhas[texto];
    if (!medida.feita) {
      medida.linha = pf.linha(texto);
      medida.feita = true;
    }
    // Fits with room to spare: the word wrap, which compares in 1/64 units,
    // would keep it on one line too. A text right at the edge goes the long way.
    if (medida.linha && medida.linha->largura + 1.0 / 32 < largura) {
      r.linha = medida.linha;
      r.altura = std::max(r.linha->altura, pf.alturaMinima);
      return r;
    }
  }
  const QRectF b = QFontMetricsF(pf.fonte).boundingRect(QRectF(0, 0, std::max(largura, 1.0), 1e7),
                                                     Qt::TextWordWrap | Qt::AlignLeft, texto);
  r.altura = std::max(b.height(), pf.alturaMinima);
  return r;
}

// ----- pages drawn on another thread than their layout's
//
// The layout's glyphs carry its thread's fonts; a font engine and its
// FreeType face are not shared between threads, so a thread drawing those
// pages (DesenhoEmOutraThread) draws them with its own copy of each font,
// loaded by family and style and checked to be the same file.

}  // namespace

struct DesenhoEmOutraThread::Fontes {
  // The report's family, regular and bold, loaded by this thread ahead:
  // a copy at another size is made from one of them.
  struct Base {
    QRawFont fonte;
    QByteArray head, maxp;
  };
  std::vector<Base> bases;
  std::vector<std::pair<QRawFont, QRawFont>> copias;  // the layout's font, this thread's
};

namespace {

thread_local DesenhoEmOutraThread::Fontes* fontesDaThread = nullptr;

QRawFont fonteDaThread(const QRawFont& f, const ChaveFonte* chave) {
  if (!fontesDaThread) return f;
  for (const auto& [original, copia] : fontesDaThread->copias)
    if (original == f) return copia;
  // Only the key is read: the font itself is another thread's.
  if (!chave) throw std::runtime_error("fonte sem chave");
  QRawFont c;
  for (const auto& b : fontesDaThread->bases)
    if (b.fonte.familyName() == chave->familia && b.fonte.styleName() == chave->estilo && b.head == chave->head &&
        b.maxp == chave->maxp) {
      c = b.fonte;
      break;
    }
  if (!c.isValid()) {
    QFont q(chave->familia);
    q.setStyleName(chave->estilo);
    q.setWeight(static_cast<QFont::Weight>(chave->peso));
    q.setStyle(chave->inclinacao);
    q.setPixelSize(std::max(1, qRound(chave->tamanho)));
    q.setStyleStrategy(QFont::NoFontMerging);
    c = QRawFont::fromFont(q);
    if (!c.isValid() || c.familyName() != chave->familia || c.styleName() != chave->estilo || chave->head.isEmpty() ||
        c.fontTable("head") != chave->head || c.fontTable("maxp") != chave->maxp)
      throw std::runtime_error(QStringLiteral("A fonte %1 %2 não pôde ser carregada de novo para o desenho.")
                                   .arg(chave->familia, chave->estilo)
                                   .toStdString());
  }
  c.setPixelSize(chave->tamanho);
  fontesDaThread->copias.emplace_back(f, c);
  return c;
}

// The glyphs of a page, gathered per font and pen and drawn at its end, and
// the shaded backgrounds drawn under them, gathered per colour and drawn
// before anything else is drawn over them (desenharFundos).
class LoteGlifos {
 public:
  void fundo(const QPainter& p, const QRectF& r, const QColor& cor) {
    const QTransform t = p.transform();
    for (Fundo& f : fundos_)
      if (f.cor == cor && f.transformacao == t) {
        f.retangulos.push_back(r);
        return;
      }
    fundos_.push_back({cor, t, {r}});
  }
  // Before the painter draws anything itself: the backgrounds gathered so far
  // go under it.
  void desenharFundos(QPainter& p) {
    for (const Fundo& f : fundos_) {
      p.save();
      p.setTransform(f.transformacao);
      p.setPen(Qt::NoPen);
      p.setBrush(f.cor);
      // One by one: a viewer fills a lone rectangle on its pixel grid.
      for (const QRectF& r : f.retangulos) p.drawRect(r);
      p.restore();
    }
    fundos_.clear();
  }
  static constexpr qsizetype kGlifosPorPagina = 4096;
  void adicionar(const QPainter& p, const LinhaMedida::Corrida& g, const QPointF& origem) {
    Grupo* alvo = nullptr;
    const QColor cor = p.pen().color();
    const QTransform t = p.transform();
    const QRawFont& fonte = g.fonte;
    for (Grupo& gr : grupos_)
      if (gr.fonte == fonte && gr.cor == cor && gr.transformacao == t) {
        alvo = &gr;
        break;
      }
    if (!alvo) {
      grupos_.push_back({fonte, g.chave, cor, t, {}, {}});
      alvo = &grupos_.back();
      // A page of a list holds a few thousand glyphs.
      alvo->indices.reserve(kGlifosPorPagina);
      alvo->posicoes.reserve(kGlifosPorPagina);
    }
    alvo->indices += g.indices;
    for (const QPointF& q : g.posicoes) alvo->posicoes.push_back(q + origem);
  }
  void desenhar(QPainter& p) {
    desenharFundos(p);
    const bool pdf = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
    for (Grupo& gr : grupos_) {
      const QRawFont fonte = fonteDaThread(gr.fonte, gr.chave.get());
      QGlyphRun run;
      p.save();
      p.setTransform(gr.transformacao);
      p.setPen(gr.cor);
      if (pdf) {
        // The PDF engine writes every glyph's place as a number: placed on
        // a grid 64 times finer, with a font 64 times larger, those numbers
        // are whole (shorter to write and to compress). The grid is the
        // painter's own 1/64 of a unit, cut the way it cuts, so every glyph
        // lands where it would have.
        for (QPointF& q : gr.posicoes) q = QPointF(std::trunc(q.x() * kGrade), std::trunc(q.y() * kGrade));
        run.setRawFont(fonteNaGrade(fonte));
        p.scale(1.0 / kGrade, 1.0 / kGrade);
      } else {
        run.setRawFont(fonte);
      }
      run.setGlyphIndexes(gr.indices);
      run.setPositions(gr.posicoes);
      p.drawGlyphRun(QPointF(0, 0), run);
      p.restore();
    }
    grupos_.clear();
  }

 private:
  static constexpr double kGrade = 64;
  // The font at 64 times its size, made once per font for the thread.
  static QRawFont fonteNaGrade(const QRawFont& f) {
    thread_local std::vector<std::pair<QRawFont, QRawFont>> feitas;
    for (const auto& [original, grande] : feitas)
      if (original == f) return grande;
    if (feitas.size() >= 8) feitas.clear();
    QRawFont grande = f;
    grande.setPixelSize(f.pixelSize() * kGrade);
    feitas.emplace_back(f, grande);
    return grande;
  }
  struct Grupo {
    QRawFont fonte;
    std::shared_ptr<const ChaveFonte> chave;
    QColor cor;
    QTransform transformacao;
    QList<quint32> indices;
    QList<QPointF> posicoes;
  };
  std::vector<Grupo> grupos_;
  struct Fundo {
    QColor cor;
    QTransform transformacao;
    std::vector<QRectF> retangulos;
  };
  std::vector<Fundo> fundos_;
};

// The page being drawn (DesenharPagina) gathers one-line texts; a text drawn
// outside a page goes straight to the painter.
thread_local LoteGlifos* loteAtual = nullptr;
thread_local bool comTextos = false;

Qt::Alignment alinhar(Alinhamento a, Formato f) {
  switch (a) {
    case Alinhamento::Esquerda: return Qt::AlignLeft;
    case Alinhamento::Direita: return Qt::AlignRight;
    case Alinhamento::Centro: return Qt::AlignHCenter;
    case Alinhamento::Automatico: break;
  }
  return (f == Formato::Inteiro || f == Formato::Moeda || f == Formato::Decimal3 || f == Formato::Reais ||
          f == Formato::ReaisSemMilhar)
             ? Qt::AlignRight
             : Qt::AlignLeft;
}

void desenharLinha(QPainter& p, const QRectF& r, Qt::Alignment a, const LinhaMedida& l);

// Draws the text in the cell (its padding taken off each side), vertically
// centred, where the painter's word-wrapped drawText puts it. The painter's
// font must be the one it was measured with.
void escrever(QPainter& p, const QRectF& celula, Qt::Alignment a, const TextoMedido& t) {
  if (t.texto.isEmpty()) return;
  const QRectF r = celula.adjusted(kRespiro, 0, -kRespiro, 0);
  if (!t.linha || comTextos) {
    if (loteAtual) loteAtual->desenharFundos(p);
    p.drawText(r, static_cast<int>(a | Qt::AlignVCenter | Qt::TextWordWrap), t.texto);
    return;
  }
  const LinhaMedida& l = *t.linha;
  desenharLinha(p, r, a, l);
}

// Draws a one-line text in the rectangle, vertically centred, where the
// painter's drawText puts it. The painter's font must be the one it was
// measured with.
void desenharLinha(QPainter& p, const QRectF& r, Qt::Alignment a, const LinhaMedida& l) {
  double x = 0;
  if (a & Qt::AlignRight)
    x = r.width() - l.avanco;
  else if (a & Qt::AlignHCenter)
    x = (r.width() - l.avanco) / 2;
  const QPointF origem(r.x() + x, r.y() + (r.height() - l.altura) / 2);
  if (loteAtual)
    for (const LinhaMedida::Corrida& g : l.corridas) loteAtual->adicionar(p, g, origem);
  else
    for (size_t i = 0; i < l.corridas.size(); ++i) {
      if (fontesDaThread) {
        const LinhaMedida::Corrida& c = l.corridas[i];
        QGlyphRun daThread;
        daThread.setRawFont(fonteDaThread(c.fonte, c.chave.get()));
        daThread.setGlyphIndexes(c.indices);
        daThread.setPositions(c.posicoes);
        p.drawGlyphRun(origem, daThread);
      } else {
        p.drawGlyphRun(origem, l.glifos[static_cast<qsizetype>(i)]);
      }
    }
}

// A text of the page's header or foot: one line in the rectangle, no padding
// and no wrap (drawText's own), from its measure while it is still the text.
void escreverNaPagina(QPainter& p, const QRectF& r, Qt::Alignment a, const QString& texto, const TextoMedido& medido) {
  if (!comTextos && medido.linha && medido.texto == texto) {
    desenharLinha(p, r, a, *medido.linha);
    return;
  }
  if (loteAtual) loteAtual->desenharFundos(p);
  p.drawText(r, static_cast<int>(a | Qt::AlignVCenter), texto);
}

void fundo(QPainter& p, const QRectF& r, const QColor& cor) {
  if (loteAtual)
    loteAtual->fundo(p, r, cor);
  else
    p.fillRect(r, cor);
}

// The texts of a column's values as FormatarValor gives them, each value
// formatted once: a list repeats its dates and amounts. An amount is known by
// its value, a date by its day (and, with the time, by its minute): all that
// their texts are made of. Whole numbers (mostly a document's own), texts,
// times and empty values are formatted each time.
class TextosDaColuna {
 public:
  explicit TextosDaColuna(Formato f) : formato_(f) {}
  QString texto(const QVariant& v) {
    quint64 chave = 0;
    if (!chaveDe(v, chave)) return FormatarValor(v, formato_);
    auto it = textos_.constFind(chave);
    if (it == textos_.cend()) it = textos_.insert(chave, FormatarValor(v, formato_));
    return *it;
  }

 private:
  bool chaveDe(const QVariant& v, quint64& chave) const {
    if (!v.isValid() || v.isNull()) return false;
    switch (formato_) {
      case Formato::Moeda:
      case Formato::Decimal3:
      case Formato::Reais:
      case Formato::ReaisSemMilhar:
        chave = std::bit_cast<quint64>(v.toDouble());
        return true;
      case Formato::Data:
      case Formato::DataHora: {
        const QDateTime d = v.toDateTime();
        if (!d.isValid() || d.date().toJulianDay() < 0) return false;
        chave = static_cast<quint64>(d.date().toJulianDay());
        if (formato_ == Formato::DataHora) chave = chave * 1440u + static_cast<quint64>(d.time().hour() * 60 + d.time().minute());
        return true;
      }
      case Formato::Inteiro:
      case Formato::Texto:
      case Formato::Hora:
        break;
    }
    return false;
  }

  Formato formato_;
  QHash<quint64, QString> textos_;
};

// A heading: bold text on the heading shade.
Faixa faixaTitulo(const Estilo& e, double largura, const QString& texto) {
  const QFont f = e.fonte(e.subtitulo, true);
  Faixa fx;
  const TextoMedido t = medir(f, largura - 2 * kRespiro, texto);
  fx.altura = t.altura + 2 * kRespiro;
  fx.manterComProxima = true;
  const QColor cor = e.faixaTitulo;
  fx.desenhar = [f, t, cor](QPainter& p, const QRectF& r) {
    fundo(p, r, cor);
    p.setFont(f);
    escrever(p, r, Qt::AlignLeft, t);
  };
  return fx;
}

}  // namespace

// ------------------------------------------------------------------ style

QFont Estilo::fonte(double pontos, bool negrito) const {
  QFont f(familia);
  f.setPixelSize(static_cast<int>(std::lround(pontos * kPonto)));
  f.setBold(negrito);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

double Estilo::alturaLinha(double pontos) const { return QFontMetricsF(fonte(pontos)).height() + 2 * kRespiro; }

// ------------------------------------------------------------------ values

QString FormatarValor(const QVariant& valor, Formato formato) {
  if (!valor.isValid() || valor.isNull()) {
    if (formato == Formato::Moeda) return QStringLiteral("0,00");
    if (formato == Formato::Reais || formato == Formato::ReaisSemMilhar) return QStringLiteral("R$ 0,00");
    return QString();
  }
  switch (formato) {
    case Formato::Texto: {
      if (valor.typeId() == QMetaType::Double) return txt::FloatToStr(valor.toDouble());
      if (valor.typeId() == QMetaType::QDateTime) return txt::DateTimeToStr(valor.toDateTime());
      if (valor.typeId() == QMetaType::QDate) return txt::DateToStr(valor.toDate());
      return valor.toString();
    }
    case Formato::Inteiro: return QString::number(static_cast<long long>(std::llround(valor.toDouble())));
    case Formato::Moeda: return txt::FormatFloat(QStringLiteral("###,###,##0.00"), valor.toDouble());
    case Formato::Decimal3: return txt::FormatFloat(QStringLiteral("#,##0.000"), valor.toDouble());
    case Formato::Reais: return QStringLiteral("R$ ") + txt::FormatFloat(QStringLiteral("###,###,##0.00"), valor.toDouble());
    case Formato::ReaisSemMilhar: return QStringLiteral("R$ ") + txt::FormatFloat(QStringLiteral("0.00"), valor.toDouble());
    case Formato::Data: {
      const QDateTime d = valor.toDateTime();
      return d.isValid() ? txt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), d) : QString();
    }
    case Formato::DataHora: {
      const QDateTime d = valor.toDateTime();
      return d.isValid() ? txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), d) : QString();
    }
    case Formato::Hora: {
      const QTime t = valor.typeId() == QMetaType::QTime ? valor.toTime() : valor.toDateTime().time();
      return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
    }
  }
  return valor.toString();
}

// ------------------------------------------------------------------ table

// A list this long has its rows measured in parts at once, when the layout
// has threads for it (Montar with a TrabalhoParalelo).
constexpr size_t kLinhasParaMedirEmPartes = 2000;

void BlocoTabela::carregar(db::DataSet& dados) {
  dados.First();
  // The fields by their names once, then every record by them.
  QVector<db::Field*> campos;
  for (const Coluna& c : colunas) campos.push_back(dados.FindField(c.campo));
  db::Field* const fGrupo = campoGrupo.isEmpty() ? nullptr : dados.FindField(campoGrupo);
  db::Field* const fTitulo = campoTituloGrupo.isEmpty() ? nullptr : dados.FindField(campoTituloGrupo);
  for (; !dados.Eof(); dados.Next()) {
    QVector<QVariant> valores;
    valores.reserve(campos.size());
    for (db::Field* f : campos) valores.push_back(f ? f->Value() : QVariant());
    adicionarLinha(valores, fGrupo ? fGrupo->Value() : QVariant(), fTitulo ? fTitulo->Value() : QVariant());
  }
}

void BlocoTabela::adicionarLinha(const QVector<QVariant>& valores, const QVariant& grupo,
                                 const QVariant& tituloDoGrupo) {
  linhas_.push_back({valores, grupo, tituloDoGrupo.isValid() ? tituloDoGrupo : grupo});
}

QVector<QStringList> BlocoTabela::textos() const {
  QVector<QStringList> r;
  for (const Linha& l : linhas_) {
    QStringList t;
    for (int i = 0; i < colunas.size(); ++i) t << FormatarValor(l.valores.value(i), colunas[i].formato);
    r.push_back(t);
  }
  return r;
}

double BlocoTabela::soma(int coluna) const {
  double s = 0;
  for (const Linha& l : linhas_) s += l.valores.value(coluna).toDouble();
  return s;
}

QVector<Faixa> BlocoTabela::faixas(const Estilo& e, double largura) const {
  QVector<Faixa> r;
  if (!titulo.isEmpty()) r.push_back(faixaTitulo(e, largura, titulo));

  // Column edges from the shares.
  double total = 0;
  for (const Coluna& c : colunas) total += std::max(c.largura, 0.0);
  if (total <= 0) total = 1;
  QVector<double> x{0}, w;
  for (const Coluna& c : colunas) {
    w.push_back(largura * std::max(c.largura, 0.0) / total);
    x.push_back(x.back() + w.back());
  }
  QVector<Qt::Alignment> al;
  for (const Coluna& c : colunas) al.push_back(alinhar(c.alinhamento, c.formato));
  const QFont normal = e.fonte(e.corpo), negrito = e.fonte(e.corpo, true);

  // A row of cells: its height is the tallest wrapped cell.
  // `juntar` leading cells share the first cell's text (a closing row's label
  // over the columns it leaves blank).
  // What the rows of one look share: font, shade, rule and the cells' edges
  // (a few per table: rows, shaded rows, captions, closing rows).
  struct Forma {
    QFont fonte;
    QColor cor;
    bool regra = false;
    int juntar = 1;
    QVector<double> x, w;
    QVector<Qt::Alignment> al;
    QColor linhaCor;
  };
  std::vector<std::shared_ptr<const Forma>> formas;
  auto forma = [&](const QFont& fonte, const QColor& cor, bool regra, int juntar) {
    for (const auto& f : formas)
      if (f->regra == regra && f->juntar == juntar && f->cor == cor && (f->fonte.isCopyOf(fonte) || f->fonte == fonte))
        return f;
    auto f = std::make_shared<Forma>(Forma{fonte, cor, regra, juntar, x, w, al, e.linha});
    for (int i = 1; i < juntar && i < f->w.size(); ++i) {
      f->w[0] += f->w[i];
      f->w[i] = 0;
    }
    formas.push_back(f);
    return formas.back();
  };
  // Measures a row of cells of one look (on any thread: no state of the table's).
  auto medirLinha = [](const QStringList& celulas, std::shared_ptr<const Forma> g) {
    const QFont& fonte = g->fonte;
    const QVector<double>& wc = g->w;
    double h = 0;
    std::vector<TextoMedido> medidos;
    medidos.reserve(static_cast<size_t>(celulas.size()));
    for (int i = 0; i < celulas.size() && i < wc.size(); ++i) {
      medidos.push_back(wc[i] > 0 ? medir(fonte, wc[i] - 2 * kRespiro, celulas[i]) : TextoMedido{});
      if (wc[i] > 0) h = std::max(h, medidos.back().altura);
    }
    Faixa fx;
    fx.altura = h + 2 * kRespiro;
    fx.desenhar = [g = std::move(g), medidos = std::move(medidos)](QPainter& p, const QRectF& rr) {
      if (g->cor.isValid()) fundo(p, rr, g->cor);
      p.setFont(g->fonte);
      for (size_t i = 0; i < medidos.size(); ++i)
        if (g->w[i] > 0)
          escrever(p, QRectF(rr.left() + g->x[i], rr.top(), g->w[i], rr.height()), g->al[i], medidos[i]);
      if (g->regra) {
        if (loteAtual) loteAtual->desenharFundos(p);
        const QPen antes = p.pen();
        p.setPen(QPen(g->linhaCor, 0.5 * kPonto));
        p.drawLine(QPointF(rr.left(), rr.top()), QPointF(rr.right(), rr.top()));
        p.setPen(antes);
      }
    };
    fx.soFonte = true;
    return fx;
  };
  auto linhaCelulas = [&](const QStringList& celulas, const QFont& fonte, const QColor& cor, bool regra,
                          int juntar = 1) { return medirLinha(celulas, forma(fonte, cor, regra, juntar)); };

  QStringList legendas;
  for (const Coluna& c : colunas) legendas << c.titulo;
  Faixa cab = linhaCelulas(legendas, negrito, e.faixaTitulo, false);
  cab.manterComProxima = true;
  auto cabecalho = std::make_shared<const Faixa>(cab);
  r.push_back(cab);

  bool temSoma = std::any_of(colunas.begin(), colunas.end(), [](const Coluna& c) { return c.somar; });
  auto linhaSomas = [&](const QString& rotulo, const QVector<double>& somas, bool doGrupo) {
    QStringList cel;
    for (int i = 0; i < colunas.size(); ++i) {
      const Coluna& c = colunas[i];
      const bool mostrar = c.somar && (doGrupo || !c.somaSoNosGrupos);
      cel << (mostrar ? FormatarValor(somas[i], c.formatoSoma.value_or(c.formato)) : QString());
    }
    // The label takes the first cell and the blank ones after it.
    int juntar = 1;
    if (!cel.isEmpty() && !colunas[0].somar) {
      cel[0] = rotulo;
      while (juntar < colunas.size() && !colunas[juntar].somar) ++juntar;
    }
    Faixa fx = linhaCelulas(cel, negrito, QColor(), true, juntar);
    fx.repetirNoTopo = cabecalho;
    return fx;
  };

  if (linhas_.empty()) {
    Faixa fx = linhaCelulas(QStringList{textoVazio}, normal, QColor(), false);
    // One cell over the whole width.
    const TextoMedido t = medir(normal, largura - 2 * kRespiro, textoVazio);
    fx.desenhar = [normal, t](QPainter& p, const QRectF& rr) {
      p.setFont(normal);
      escrever(p, rr, Qt::AlignLeft, t);
    };
    r.push_back(fx);
    return r;
  }

  QVector<double> totais(colunas.size(), 0.0), parciais(colunas.size(), 0.0);
  auto textosDasColunas = [&] {
    std::vector<TextosDaColuna> t;
    for (const Coluna& c : colunas) t.emplace_back(c.formato);
    return t;
  };
  std::vector<TextosDaColuna> textosColunas = textosDasColunas();
  auto textosDaLinha = [&](const Linha& l, std::vector<TextosDaColuna>& textos) {
    QStringList cel;
    for (int c = 0; c < colunas.size(); ++c) cel << textos[static_cast<size_t>(c)].texto(l.valores.value(c));
    return cel;
  };
  // A long list's rows are measured on the threads of the layout's parallel
  // work, when it has some: here each row only takes its place and its look.
  struct Pendente {
    size_t linha;
    std::shared_ptr<const Forma> forma;
    qsizetype faixa;
  };
  std::vector<Pendente> pendentes;
  TrabalhoParalelo* const paralelo =
      paraleloAtual && paraleloAtual->threads() > 1 && linhas_.size() >= kLinhasParaMedirEmPartes ? paraleloAtual
                                                                                                 : nullptr;
  if (paralelo) pendentes.reserve(linhas_.size());
  const bool agrupar = !campoGrupo.isEmpty();
  int sombra = 0;
  for (size_t i = 0; i < linhas_.size(); ++i) {
    const Linha& l = linhas_[i];
    const bool novoGrupo = agrupar && (i == 0 || linhas_[i - 1].grupo != l.grupo);
    if (novoGrupo) {
      const QFont f = negrito;
      const TextoMedido t = medir(f, largura - 2 * kRespiro,
                                  (tituloGrupo.isEmpty() ? QString() : tituloGrupo + QStringLiteral(": ")) +
                                      FormatarValor(l.tituloGrupo, formatoGrupo));
      Faixa g;
      g.altura = t.altura + 2 * kRespiro;
      g.manterComProxima = true;
      g.repetirNoTopo = cabecalho;
      g.desenhar = [f, t](QPainter& p, const QRectF& rr) {
        p.setFont(f);
        escrever(p, rr, Qt::AlignLeft, t);
      };
      g.soFonte = true;
      r.push_back(std::move(g));
      parciais.fill(0.0);
      sombra = 0;
    }
    for (int c = 0; c < colunas.size(); ++c) {
      if (!colunas[c].somar) continue;  // only the summed columns' totals are printed
      const double v = l.valores.value(c).toDouble();
      totais[c] += v;
      parciais[c] += v;
    }
    const QColor cor = (zebrado && (sombra++ % 2 == 1)) ? e.zebra : QColor();
    if (paralelo) {
      pendentes.push_back({i, forma(normal, cor, false, 1), r.size()});
      r.push_back(Faixa{});
    } else {
      Faixa fx = linhaCelulas(textosDaLinha(l, textosColunas), normal, cor, false);
      fx.repetirNoTopo = cabecalho;
      r.push_back(std::move(fx));
    }
    const bool fimGrupo = agrupar && (i + 1 == linhas_.size() || linhas_[i + 1].grupo != l.grupo);
    if (fimGrupo && temSoma) {
      QString rotulo = rotuloSubtotal;
      if (rotulo.contains(QLatin1String("%1"))) rotulo = rotulo.arg(FormatarValor(l.tituloGrupo, formatoGrupo));
      r.push_back(linhaSomas(rotulo, parciais, true));
    }
  }
  if (temSoma && linhaTotal) r.push_back(linhaSomas(rotuloTotal, totais, false));
  if (paralelo) {
    // Each thread a run of rows, with its own measures and fonts.
    const int partes = static_cast<int>(std::min<size_t>(static_cast<size_t>(paralelo->threads()), pendentes.size()));
    Faixa* const destino = r.data();
    const size_t n = pendentes.size();
    paralelo->executar(partes, [&](int k) {
      Medidor proprio;
      proprio.copiarFontes = true;
      const UsandoMedidor usando(proprio);
      std::vector<TextosDaColuna> textos = textosDasColunas();
      const auto kk = static_cast<size_t>(k), pp = static_cast<size_t>(partes);
      for (size_t j = n * kk / pp; j < n * (kk + 1) / pp; ++j) {
        const Pendente& p = pendentes[j];
        Faixa fx = medirLinha(textosDaLinha(linhas_[p.linha], textos), p.forma);
        fx.repetirNoTopo = cabecalho;
        destino[p.faixa] = std::move(fx);
      }
    });
  }
  return r;
}

// ------------------------------------------------------------------ labelled values

QString BlocoCampos::valor(const QString& rotulo) const {
  for (const Campo& c : campos)
    if (c.rotulo == rotulo) return c.valor;
  return QString();
}

QVector<Faixa> BlocoCampos::faixas(const Estilo& e, double largura) const {
  QVector<Faixa> r;
  if (!titulo.isEmpty()) r.push_back(faixaTitulo(e, largura, titulo));
  const int n = std::max(porLinha, 1);
  const double celula = largura / n;
  const QFont normal = e.fonte(e.corpo), negrito = e.fonte(e.corpo, true);
  for (int i = 0; i < campos.size(); i += n) {
    // Label and value of each pair, measured for their parts of the cell.
    std::vector<std::pair<TextoMedido, TextoMedido>> linha;
    double h = 0;
    for (const Campo& c : campos.mid(i, n)) {
      linha.emplace_back(medir(normal, celula * 0.55 - 2 * kRespiro, c.rotulo),
                         medir(negrito, celula * 0.45 - 2 * kRespiro, c.valor));
      h = std::max({h, linha.back().first.altura, linha.back().second.altura});
    }
    Faixa fx;
    fx.altura = h + 2 * kRespiro;
    fx.desenhar = [=, linha = std::move(linha)](QPainter& p, const QRectF& rr) {
      for (size_t k = 0; k < linha.size(); ++k) {
        const QRectF cel(rr.left() + static_cast<double>(k) * celula, rr.top(), celula, rr.height());
        p.setFont(normal);
        escrever(p, QRectF(cel.left(), cel.top(), cel.width() * 0.55, cel.height()), Qt::AlignLeft, linha[k].first);
        p.setFont(negrito);
        escrever(p, QRectF(cel.left() + cel.width() * 0.55, cel.top(), cel.width() * 0.45, cel.height()), Qt::AlignRight,
                 linha[k].second);
      }
    };
    r.push_back(fx);
  }
  return r;
}

// ------------------------------------------------------------------ paragraph

QVector<Faixa> BlocoTexto::faixas(const Estilo& e, double largura) const {
  QVector<Faixa> r;
  if (!titulo.isEmpty()) r.push_back(faixaTitulo(e, largura, titulo));
  const QFont f = e.fonte(e.corpo, negrito);
  // One band per line, so a long text breaks across pages.
  const QStringList paragrafos = texto.split(QLatin1Char('\n'));
  for (const QString& par : paragrafos) {
    Faixa fx;
    const TextoMedido t = medir(f, largura - 2 * kRespiro, par);
    fx.altura = t.altura + 2 * kRespiro;
    fx.desenhar = [f, t](QPainter& p, const QRectF& rr) {
      p.setFont(f);
      escrever(p, rr, Qt::AlignLeft, t);
    };
    r.push_back(fx);
  }
  return r;
}

QVector<Faixa> BlocoImagem::faixas(const Estilo&, double largura) const {
  QVector<Faixa> r;
  if (imagem.isNull() || altura <= 0 || largura <= 0) return r;
  QSizeF tamanho = QSizeF(imagem.size()).scaled(QSizeF(largura, altura), Qt::KeepAspectRatio);
  Faixa fx;
  fx.altura = tamanho.height();
  const QImage img = imagem;
  const Alinhamento a = alinhamento;
  fx.desenhar = [img, tamanho, a](QPainter& p, const QRectF& rr) {
    double x = rr.left();
    if (a == Alinhamento::Centro) x += (rr.width() - tamanho.width()) / 2;
    if (a == Alinhamento::Direita) x += rr.width() - tamanho.width();
    p.drawImage(QRectF(QPointF(x, rr.top()), tamanho), img);
  };
  r.push_back(fx);
  return r;
}

// ------------------------------------------------------------------ report and layout

Relatorio::Relatorio(const QString& t) : titulo(t), emissao(app::agora()) {}

QString Relatorio::expandir(const QString& texto) const {
  if (!texto.contains(QLatin1Char('['))) return texto;
  static const QRegularExpression nome(QStringLiteral("\\[([A-Za-z_][A-Za-z0-9_]*)\\]"));
  QString r;
  qsizetype de = 0;
  for (auto it = nome.globalMatch(texto); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    r += texto.mid(de, m.capturedStart() - de) + variaveis.value(m.captured(1));
    de = m.capturedEnd();
  }
  return r + texto.mid(de);
}

void Relatorio::FormatoPaisagem() {
  larguraPagina = kAlturaA4;
  alturaPagina = kLarguraA4;
}

void Relatorio::FormatoBobina() {
  bobina = true;
  larguraPagina = kLarguraBobina;
  alturaPagina = 0;
  estilo.margem = 8.5 * kPonto;  // 3 mm
  estilo.corpo = 7;
  estilo.titulo = 9;
  estilo.subtitulo = 7;
}

namespace {

double alturaCabecalhoPagina(const Relatorio& r) {
  const Estilo& e = r.estilo;
  double h = e.alturaLinha(e.titulo);
  h += r.cabecalho.size() * e.alturaLinha(e.subtitulo);
  return h + 4 * kPonto;  // the rule and some air
}

double alturaRodape(const Estilo& e) { return e.alturaLinha(e.corpo - 1); }

QString textoEmissao(const Relatorio& r) {
  return QStringLiteral("Emitido em: ") + txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), r.emissao);
}

}  // namespace

struct TextosPagina {
  TextoMedido titulo, emissao, rodape;
  std::vector<TextoMedido> cabecalho;
};

Montagem Montar(const Relatorio& relatorio) { return Montar(relatorio, nullptr); }

Montagem Montar(const Relatorio& relatorio, TrabalhoParalelo* paralelo) {
  TrabalhoParalelo* const paraleloAntes = paraleloAtual;
  paraleloAtual = paralelo;
  struct ReporParalelo {
    TrabalhoParalelo* antes;
    ~ReporParalelo() { paraleloAtual = antes; }
  } reporParalelo{paraleloAntes};
  const Estilo& e = relatorio.estilo;
  const double largura = relatorio.larguraPagina - 2 * e.margem;
  const bool continua = relatorio.alturaPagina <= 0;
  Montagem m;
  m.largura = relatorio.larguraPagina;
  // Each text and font shaped once for the whole report.
  Medidor medidor;
  const UsandoMedidor usando(medidor);
  for (const auto& b : relatorio.blocos()) {
    QVector<Faixa> fs = b->faixas(e, largura);
    if (!fs.isEmpty() && b->espacoDepois > 0) {
      Faixa ar;
      ar.altura = b->espacoDepois;
      ar.desenhar = [](QPainter&, const QRectF&) {};
      fs.push_back(std::move(ar));
    }
    m.faixas.append(std::move(fs));
  }
  // The page texts, for the widths DesenharPagina gives them.
  auto pagina = std::make_shared<TextosPagina>();
  pagina->titulo = medir(e.fonte(e.titulo, true), largura * 0.7, relatorio.expandir(relatorio.titulo));
  pagina->emissao = medir(e.fonte(e.corpo), largura * 0.3, textoEmissao(relatorio));
  for (const QString& l : relatorio.cabecalho)
    pagina->cabecalho.push_back(medir(e.fonte(e.subtitulo), largura, relatorio.expandir(l)));
  if (!relatorio.rodape.isEmpty())
    pagina->rodape = medir(e.fonte(e.corpo - 1), largura * 0.7, relatorio.expandir(relatorio.rodape));
  m.textosPagina = std::move(pagina);
  m.topoConteudo = e.margem + alturaCabecalhoPagina(relatorio);
  const double fundoConteudo =
      continua ? std::numeric_limits<double>::max() : relatorio.alturaPagina - e.margem - alturaRodape(e);

  m.paginas.push_back({});
  double y = m.topoConteudo;
  for (int i = 0; i < m.faixas.size(); ++i) {
    const Faixa& f = m.faixas[i];
    // A band that keeps with the next ones moves with them: the run up to the
    // first band that does not.
    double bloco = f.altura;
    for (int k = i; k + 1 < m.faixas.size() && m.faixas[k].manterComProxima; ++k) bloco += m.faixas[k + 1].altura;
    const bool cabe = y + bloco <= fundoConteudo;
    if (!cabe && y > m.topoConteudo) {
      m.paginas.push_back({});
      y = m.topoConteudo;
      if (f.repetirNoTopo) {
        m.paginas.back().posicoes.push_back({i, true, y});
        y += f.repetirNoTopo->altura;
      }
    }
    m.paginas.back().posicoes.push_back({i, false, y});
    y += f.altura;
  }
  m.altura = continua ? y + alturaRodape(e) + e.margem : relatorio.alturaPagina;
  return m;
}

DesenhoComTextos::DesenhoComTextos() : anterior_(comTextos) { comTextos = true; }
DesenhoComTextos::~DesenhoComTextos() { comTextos = anterior_; }

DesenhoEmOutraThread::DesenhoEmOutraThread(const Estilo& estilo)
    : fontes_(std::make_unique<Fontes>()), anterior_(fontesDaThread) {
  fontesDaThread = fontes_.get();
  for (const bool negrito : {false, true}) {
    const QRawFont f = QRawFont::fromFont(estilo.fonte(estilo.corpo, negrito));
    if (f.isValid()) fontes_->bases.push_back({f, f.fontTable("head"), f.fontTable("maxp")});
  }
}
DesenhoEmOutraThread::~DesenhoEmOutraThread() { fontesDaThread = anterior_; }

void DesenharPagina(QPainter& p, const Relatorio& relatorio, const Montagem& montagem, int pagina) {
  const Estilo& e = relatorio.estilo;
  const double esquerda = e.margem, direita = montagem.largura - e.margem, largura = direita - esquerda;
  p.save();
  p.setPen(Qt::black);
  static const TextosPagina semMedida;
  const TextosPagina& medidos = montagem.textosPagina ? *montagem.textosPagina : semMedida;
  static const TextoMedido nenhum;
  auto medido = [](const std::vector<TextoMedido>& v, size_t i) -> const TextoMedido& {
    return i < v.size() ? v[i] : nenhum;
  };
  // The page's one-line texts go out together at its end.
  LoteGlifos lote;
  struct Lote {
    LoteGlifos* anterior;
    ~Lote() { loteAtual = anterior; }
  } repor{loteAtual};
  loteAtual = &lote;

  // Page header: title, "Emitido em:", the header lines, a rule.
  double y = e.margem;
  const double hTitulo = e.alturaLinha(e.titulo);
  p.setFont(e.fonte(e.titulo, true));
  escreverNaPagina(p, QRectF(esquerda, y, largura * 0.7, hTitulo), Qt::AlignLeft, relatorio.expandir(relatorio.titulo),
                   medidos.titulo);
  p.setFont(e.fonte(e.corpo));
  escreverNaPagina(p, QRectF(esquerda + largura * 0.7, y, largura * 0.3, hTitulo), Qt::AlignRight,
                   textoEmissao(relatorio), medidos.emissao);
  y += hTitulo;
  p.setFont(e.fonte(e.subtitulo));
  const double hSub = e.alturaLinha(e.subtitulo);
  for (qsizetype i = 0; i < relatorio.cabecalho.size(); ++i) {
    escreverNaPagina(p, QRectF(esquerda, y, largura, hSub), Qt::AlignLeft, relatorio.expandir(relatorio.cabecalho[i]),
                     medido(medidos.cabecalho, static_cast<size_t>(i)));
    y += hSub;
  }
  y += 2 * kPonto;
  p.setPen(QPen(e.linha, kPonto));
  p.drawLine(QPointF(esquerda, y), QPointF(direita, y));
  p.setPen(Qt::black);

  // The bands. A run of bands that change only the font shares one save.
  if (pagina >= 0 && pagina < montagem.paginas.size()) {
    bool guardado = false;
    for (const auto& pos : montagem.paginas[pagina].posicoes) {
      const Faixa& f = montagem.faixa(pos);
      if (!f.soFonte) {
        if (guardado) p.restore();
        guardado = false;
        // What the band draws itself goes over the backgrounds before it.
        lote.desenharFundos(p);
      }
      if (!guardado) p.save();
      guardado = f.soFonte;
      f.desenhar(p, QRectF(esquerda, pos.topo, largura, f.altura));
      if (!guardado) p.restore();
    }
    if (guardado) p.restore();
  }

  // Page number.
  const double hRodape = alturaRodape(e);
  p.setFont(e.fonte(e.corpo - 1));
  if (!relatorio.rodape.isEmpty())
    escreverNaPagina(p, QRectF(esquerda, montagem.altura - e.margem - hRodape, largura * 0.7, hRodape), Qt::AlignLeft,
                     relatorio.expandir(relatorio.rodape), medidos.rodape);
  lote.desenharFundos(p);
  p.drawText(QRectF(esquerda, montagem.altura - e.margem - hRodape, largura, hRodape),
             static_cast<int>(Qt::AlignRight | Qt::AlignVCenter),
             relatorio.paginacao.arg(pagina + 1).arg(montagem.paginas.size()));
  lote.desenhar(p);
  p.restore();
}

}  // namespace rel
