#include "reports/Relatorio.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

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

// One line of shaped text.
struct LinhaMedida {
  QList<QGlyphRun> glifos;  // from the line's top-left corner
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

// The shaped lines of one font, while a report is laid out.
class Medidor {
 public:
  struct PorFonte {
    QFont fonte;
    double alturaMinima = 0;  // the font's line height: an empty text's box
    QHash<QString, std::shared_ptr<const LinhaMedida>> linhas;
  };
  PorFonte& fonte(const QFont& f) {
    for (auto& p : fontes_)
      if (p->fonte.isCopyOf(f) || p->fonte == f) return *p;
    auto p = std::make_unique<PorFonte>();
    p->fonte = f;
    p->alturaMinima = QFontMetricsF(f).height();
    fontes_.push_back(std::move(p));
    return *fontes_.back();
  }
  static std::shared_ptr<const LinhaMedida> moldar(const QFont& f, const QString& t) {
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
    m->glifos = layout.glyphRuns();
    return m;
  }

 private:
  std::vector<std::unique_ptr<PorFonte>> fontes_;
};

// The measurer of the report being laid out (Montar); a text measured outside
// one is shaped for itself.
thread_local Medidor* medidorAtual = nullptr;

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
    auto it = pf.linhas.constFind(texto);
    if (it == pf.linhas.constEnd()) it = pf.linhas.insert(texto, Medidor::moldar(fonte, texto));
    // Fits with room to spare: the word wrap, which compares in 1/64 units,
    // would keep it on one line too. A text right at the edge goes the long way.
    if (*it && (*it)->largura + 1.0 / 32 < largura) {
      r.linha = *it;
      r.altura = std::max(r.linha->altura, pf.alturaMinima);
      return r;
    }
  }
  const QRectF b = QFontMetricsF(fonte).boundingRect(QRectF(0, 0, std::max(largura, 1.0), 1e7),
                                                     Qt::TextWordWrap | Qt::AlignLeft, texto);
  r.altura = std::max(b.height(), pf.alturaMinima);
  return r;
}

// The glyphs of a page, gathered per font and pen and drawn at its end.
class LoteGlifos {
 public:
  void adicionar(const QPainter& p, const QGlyphRun& g, const QPointF& origem) {
    Grupo* alvo = nullptr;
    const QColor cor = p.pen().color();
    const QTransform t = p.transform();
    for (Grupo& gr : grupos_)
      if (gr.fonte == g.rawFont() && gr.cor == cor && gr.transformacao == t) {
        alvo = &gr;
        break;
      }
    if (!alvo) {
      grupos_.push_back({g.rawFont(), cor, t, {}, {}});
      alvo = &grupos_.back();
    }
    alvo->indices += g.glyphIndexes();
    for (const QPointF& q : g.positions()) alvo->posicoes.push_back(q + origem);
  }
  void desenhar(QPainter& p) {
    for (const Grupo& gr : grupos_) {
      QGlyphRun run;
      run.setRawFont(gr.fonte);
      run.setGlyphIndexes(gr.indices);
      run.setPositions(gr.posicoes);
      p.save();
      p.setTransform(gr.transformacao);
      p.setPen(gr.cor);
      p.drawGlyphRun(QPointF(0, 0), run);
      p.restore();
    }
    grupos_.clear();
  }

 private:
  struct Grupo {
    QRawFont fonte;
    QColor cor;
    QTransform transformacao;
    QList<quint32> indices;
    QList<QPointF> posicoes;
  };
  std::vector<Grupo> grupos_;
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

// Draws the text in the cell (its padding taken off each side), vertically
// centred, where the painter's word-wrapped drawText puts it. The painter's
// font must be the one it was measured with.
void escrever(QPainter& p, const QRectF& celula, Qt::Alignment a, const TextoMedido& t) {
  if (t.texto.isEmpty()) return;
  const QRectF r = celula.adjusted(kRespiro, 0, -kRespiro, 0);
  if (!t.linha || comTextos) {
    p.drawText(r, static_cast<int>(a | Qt::AlignVCenter | Qt::TextWordWrap), t.texto);
    return;
  }
  const LinhaMedida& l = *t.linha;
  double x = 0;
  if (a & Qt::AlignRight)
    x = r.width() - l.avanco;
  else if (a & Qt::AlignHCenter)
    x = (r.width() - l.avanco) / 2;
  const QPointF origem(r.x() + x, r.y() + (r.height() - l.altura) / 2);
  for (const QGlyphRun& g : l.glifos) {
    if (loteAtual)
      loteAtual->adicionar(p, g, origem);
    else
      p.drawGlyphRun(origem, g);
  }
}

void fundo(QPainter& p, const QRectF& r, const QColor& cor) {
  p.fillRect(r, cor);
}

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

void BlocoTabela::carregar(db::DataSet& dados) {
  for (dados.First(); !dados.Eof(); dados.Next()) {
    QVector<QVariant> valores;
    for (const Coluna& c : colunas) {
      db::Field* f = dados.FindField(c.campo);
      valores.push_back(f ? f->Value() : QVariant());
    }
    QVariant grupo, tituloDoGrupo;
    if (!campoGrupo.isEmpty())
      if (db::Field* f = dados.FindField(campoGrupo)) grupo = f->Value();
    if (!campoTituloGrupo.isEmpty())
      if (db::Field* f = dados.FindField(campoTituloGrupo)) tituloDoGrupo = f->Value();
    adicionarLinha(valores, grupo, tituloDoGrupo);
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
  auto linhaCelulas = [=](const QStringList& celulas, const QFont& fonte, const QColor& cor, bool regra,
                          int juntar = 1) {
    QVector<double> wc = w;
    for (int i = 1; i < juntar && i < wc.size(); ++i) {
      wc[0] += wc[i];
      wc[i] = 0;
    }
    double h = 0;
    std::vector<TextoMedido> medidos;
    medidos.reserve(static_cast<size_t>(celulas.size()));
    for (int i = 0; i < celulas.size() && i < wc.size(); ++i) {
      medidos.push_back(wc[i] > 0 ? medir(fonte, wc[i] - 2 * kRespiro, celulas[i]) : TextoMedido{});
      if (wc[i] > 0) h = std::max(h, medidos.back().altura);
    }
    Faixa fx;
    fx.altura = h + 2 * kRespiro;
    const QColor linhaCor = e.linha;
    fx.desenhar = [=, medidos = std::move(medidos)](QPainter& p, const QRectF& rr) {
      if (cor.isValid()) fundo(p, rr, cor);
      p.setFont(fonte);
      for (size_t i = 0; i < medidos.size(); ++i)
        if (wc[i] > 0) escrever(p, QRectF(rr.left() + x[i], rr.top(), wc[i], rr.height()), al[i], medidos[i]);
      if (regra) {
        p.setPen(QPen(linhaCor, 0.5 * kPonto));
        p.drawLine(QPointF(rr.left(), rr.top()), QPointF(rr.right(), rr.top()));
        p.setPen(Qt::black);
      }
    };
    return fx;
  };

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
      r.push_back(g);
      parciais.fill(0.0);
      sombra = 0;
    }
    QStringList cel;
    for (int c = 0; c < colunas.size(); ++c) {
      cel << FormatarValor(l.valores.value(c), colunas[c].formato);
      if (!colunas[c].somar) continue;  // only the summed columns' totals are printed
      const double v = l.valores.value(c).toDouble();
      totais[c] += v;
      parciais[c] += v;
    }
    Faixa fx = linhaCelulas(cel, normal, (zebrado && (sombra++ % 2 == 1)) ? e.zebra : QColor(), false);
    fx.repetirNoTopo = cabecalho;
    r.push_back(fx);
    const bool fimGrupo = agrupar && (i + 1 == linhas_.size() || linhas_[i + 1].grupo != l.grupo);
    if (fimGrupo && temSoma) {
      QString rotulo = rotuloSubtotal;
      if (rotulo.contains(QLatin1String("%1"))) rotulo = rotulo.arg(FormatarValor(l.tituloGrupo, formatoGrupo));
      r.push_back(linhaSomas(rotulo, parciais, true));
    }
  }
  if (temSoma && linhaTotal) r.push_back(linhaSomas(rotuloTotal, totais, false));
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

}  // namespace

Montagem Montar(const Relatorio& relatorio) {
  const Estilo& e = relatorio.estilo;
  const double largura = relatorio.larguraPagina - 2 * e.margem;
  const bool continua = relatorio.alturaPagina <= 0;
  Montagem m;
  m.largura = relatorio.larguraPagina;
  // Each text and font shaped once for the whole report.
  Medidor medidor;
  Medidor* const anterior = medidorAtual;
  medidorAtual = &medidor;
  struct Repor {
    Medidor* anterior;
    ~Repor() { medidorAtual = anterior; }
  } repor{anterior};
  for (const auto& b : relatorio.blocos()) {
    QVector<Faixa> fs = b->faixas(e, largura);
    if (!fs.isEmpty() && b->espacoDepois > 0) {
      Faixa ar;
      ar.altura = b->espacoDepois;
      ar.desenhar = [](QPainter&, const QRectF&) {};
      fs.push_back(ar);
    }
    m.faixas += fs;
  }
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

void DesenharPagina(QPainter& p, const Relatorio& relatorio, const Montagem& montagem, int pagina) {
  const Estilo& e = relatorio.estilo;
  const double esquerda = e.margem, direita = montagem.largura - e.margem, largura = direita - esquerda;
  p.save();
  p.setPen(Qt::black);

  // Page header: title, "Emitido em:", the header lines, a rule.
  double y = e.margem;
  const double hTitulo = e.alturaLinha(e.titulo);
  p.setFont(e.fonte(e.titulo, true));
  p.drawText(QRectF(esquerda, y, largura * 0.7, hTitulo), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
             relatorio.expandir(relatorio.titulo));
  p.setFont(e.fonte(e.corpo));
  p.drawText(QRectF(esquerda + largura * 0.7, y, largura * 0.3, hTitulo),
             static_cast<int>(Qt::AlignRight | Qt::AlignVCenter),
             QStringLiteral("Emitido em: ") + txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), relatorio.emissao));
  y += hTitulo;
  p.setFont(e.fonte(e.subtitulo));
  const double hSub = e.alturaLinha(e.subtitulo);
  for (const QString& l : relatorio.cabecalho) {
    p.drawText(QRectF(esquerda, y, largura, hSub), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
               relatorio.expandir(l));
    y += hSub;
  }
  y += 2 * kPonto;
  p.setPen(QPen(e.linha, kPonto));
  p.drawLine(QPointF(esquerda, y), QPointF(direita, y));
  p.setPen(Qt::black);

  // The bands; their one-line texts go out together at the end of the page.
  if (pagina >= 0 && pagina < montagem.paginas.size()) {
    LoteGlifos lote;
    LoteGlifos* const anterior = loteAtual;
    loteAtual = &lote;
    try {
      for (const auto& pos : montagem.paginas[pagina].posicoes) {
        const Faixa& f = montagem.faixa(pos);
        p.save();
        f.desenhar(p, QRectF(esquerda, pos.topo, largura, f.altura));
        p.restore();
      }
    } catch (...) {
      loteAtual = anterior;
      throw;
    }
    loteAtual = anterior;
    lote.desenhar(p);
  }

  // Page number.
  const double hRodape = alturaRodape(e);
  p.setFont(e.fonte(e.corpo - 1));
  if (!relatorio.rodape.isEmpty())
    p.drawText(QRectF(esquerda, montagem.altura - e.margem - hRodape, largura * 0.7, hRodape),
               static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), relatorio.expandir(relatorio.rodape));
  p.drawText(QRectF(esquerda, montagem.altura - e.margem - hRodape, largura, hRodape),
             static_cast<int>(Qt::AlignRight | Qt::AlignVCenter),
             relatorio.paginacao.arg(pagina + 1).arg(montagem.paginas.size()));
  p.restore();
}

}  // namespace rel
