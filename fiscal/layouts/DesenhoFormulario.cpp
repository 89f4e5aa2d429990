/*
 * Adds labels, memos, lines and frames to a band, and restyles the controls of a finished report.
 * The small builders each return the control they added; the grid is composed from them and hands
 * back its empty value labels for the layout to fill. The restyling passes reach only controls
 * that exist when they run, so they belong after the bands are built.
 */
#include "fiscal/layouts/DesenhoFormulario.h"

#include "fiscal/layouts/DesenhoDANFe.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace vvnLayouts::desenho {

namespace {

template <class F>
void CadaControle(rpt::TRLReport& r, F&& f) {
  for (auto& item : r.Itens)
    if (item.banda)
      for (auto& c : item.banda->Controls) f(*c);
}
}  // namespace

rpt::TRLLabel& Texto(rpt::TRLBand& b, const QString& nome, const QString& texto, double esq, double topo,
                     const rpt::TRLFont& f, int tag, rpt::TRLAlignment a, double largura) {
  auto& l = b.Add<rpt::TRLLabel>(nome);
  l.Caption = texto;
  l.Font = f;
  l.Tag = tag;
  l.Alignment = a;
  // A width of zero or less lets the label size itself to its text; the 10 below is then just a
  // starting width.
  l.AutoSize = largura <= 0;
  l.SetBounds(esq, topo, largura > 0 ? largura : 10, AlturaFonte(f));
  return l;
}

rpt::TRLMemo& Memo(rpt::TRLBand& b, const QString& nome, double esq, double topo, double larg, double alt,
                   const rpt::TRLFont& f, int tag, rpt::TRLAlignment a) {
  auto& m = b.Add<rpt::TRLMemo>(nome);
  m.Font = f;
  m.Tag = tag;
  m.Alignment = a;
  m.SetBounds(esq, topo, larg, alt);
  return m;
}

rpt::TRLDraw& Linha(rpt::TRLBand& b, const QString& nome, double x1, double y1, double x2, double y2) {
  auto& d = b.Add<rpt::TRLDraw>(nome);
  d.DrawKind = rpt::TRLDraw::dkLine;
  // The ends become an origin and an extent, so they are given left to right and top to bottom; a
  // vertical line has width 0.
  d.SetBounds(x1, y1, x2 - x1, y2 - y1);
  return d;
}

rpt::TRLDraw& Quadro(rpt::TRLBand& b, const QString& nome, double esq, double topo, double larg, double alt) {
  auto& d = b.Add<rpt::TRLDraw>(nome);
  d.DrawKind = rpt::TRLDraw::dkRectangle;
  d.SetBounds(esq, topo, larg, alt);
  return d;
}

// The returned labels come row by row, in the order of the boxes, and belong to the band.
std::vector<rpt::TRLLabel*> Grade(rpt::TRLBand& b, const QString& prefixo, double esq, double topo, double largura,
                                  const std::vector<std::vector<Caixa>>& linhas, const EstiloGrade& estilo,
                                  bool quadroPorCaixa) {
  std::vector<rpt::TRLLabel*> valores;
  const double L = estilo.alturaLinha;
  if (!quadroPorCaixa) Quadro(b, prefixo + QStringLiteral("_Quadro"), esq, topo, largura, L * linhas.size());
  for (size_t i = 0; i < linhas.size(); ++i) {
    const double y = topo + L * i;
    // The first row needs no line, since the outer frame's top edge already closes it; likewise a
    // box at left edge 0 gets no divider.
    if (i > 0 && !quadroPorCaixa) Linha(b, prefixo + QStringLiteral("_Linha%1").arg(i), esq, y, esq + largura, y);
    for (const Caixa& c : linhas[i]) {
      const QString& valor = c.valor;
      if (quadroPorCaixa)
        Quadro(b, valor + QStringLiteral("_Quadro"), esq + c.esquerda, y, c.direita - c.esquerda, L);
      else if (c.esquerda > 0)
        Linha(b, valor + QStringLiteral("_Divisor"), esq + c.esquerda, y, esq + c.esquerda, y + L);
      Texto(b, valor + QStringLiteral("_Titulo"), QString::fromUtf8(c.titulo), esq + c.esquerda + 3, y + 1,
            estilo.titulo, estilo.tagTitulo);
      // Three pixels stay free on each side: a box from 0 to 100 gets a label 94 wide. The floor
      // of 4 also keeps the width positive, so Texto never makes a value label size itself.
      valores.push_back(&Texto(b, valor, QString(), esq + c.esquerda + 3, y + estilo.topoValor, estilo.valor,
                               estilo.tagValor, rpt::taLeftJustify, std::max(4.0, c.direita - c.esquerda - 6)));
    }
  }
  return valores;
}

void AplicarFace(rpt::TRLReport& r, TNomeFonte face) {
  CadaControle(r, [face](rpt::TRLCustomControl& c) {
    rpt::TRLFont* f = nullptr;
    if (auto* l = dynamic_cast<rpt::TRLLabel*>(&c))
      f = &l->Font;
    else if (auto* m = dynamic_cast<rpt::TRLMemo*>(&c))
      f = &m->Font;
    if (!f) return;
    switch (face) {
      case nfTimesNewRoman: f->Name = QStringLiteral("Times New Roman"); break;
      case nfCourierNew:
        f->Name = QStringLiteral("Courier New");
        // Courier New also drops one point, 9 to 8, but never below 1. Each call takes off another
        // point, so this face is applied once per report.
        f->Size = std::max(1.0, f->Size - 1);
        break;
      case nfArial: f->Name = QStringLiteral("Arial"); break;
    }
  });
}

// True means the default scale of 1 stands; false means a custom one was asked for. A NovaEscala
// of 120 on a 96 dpi screen gives 1.25, and 96 is assumed when there is no screen.
bool EscalaDaTela(const dfe::TVUVeDFeReport& AConfig, double& AEscala) {
  AEscala = 1.0;
  if (!AConfig.AlterarEscalaPadrao) return true;
  double dpi = 96;
  if (auto* tela = QGuiApplication::primaryScreen()) dpi = tela->logicalDotsPerInch();
  if (dpi > 0) AEscala = AConfig.NovaEscala / dpi;
  return false;
}

void EspessuraRetangulos(rpt::TRLReport& r, double largura) {
  CadaControle(r, [largura](rpt::TRLCustomControl& c) {
    if (auto* d = dynamic_cast<rpt::TRLDraw*>(&c); d && d->DrawKind == rpt::TRLDraw::dkRectangle)
      d->PenWidth = largura;
  });
}

}  // namespace vvnLayouts::desenho
