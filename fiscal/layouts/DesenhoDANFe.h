#pragma once
// The builders the A4 DANFE layouts design their bands with: fonts by
// character height in pixels, labels (sized to their text or of a fixed
// width), lines, frames and memos, each with its font role in the tag.
#include <QString>
#include <cmath>

#include "fiscal/layouts/DFeReportFortes.h"
#include "platform/report/RLReport.h"

namespace vvnLayouts::desenho {

inline rpt::TRLFont Fonte(double pixels, bool negrito = false, const QString& nome = QStringLiteral("Arial")) {
  return FontePorPixels(pixels, negrito, nome);
}

inline double AlturaFonte(const rpt::TRLFont& f) { return std::ceil(rpt::Metricas(f).height()); }

// A label as wide as its text (largura 0) or of that width.
inline rpt::TRLLabel& Rotulo(rpt::TRLBand& b, const QString& nome, const QString& texto, double esq, double topo,
                             const rpt::TRLFont& f, int tag, rpt::TRLAlignment a = rpt::taLeftJustify,
                             double largura = 0) {
  auto& l = b.Add<rpt::TRLLabel>(nome);
  l.Caption = texto;
  l.Font = f;
  l.Tag = tag;
  l.Alignment = a;
  l.AutoSize = largura <= 0;
  l.SetBounds(esq, topo, largura > 0 ? largura : 10, AlturaFonte(f));
  return l;
}

inline rpt::TRLDraw& Linha(rpt::TRLBand& b, const QString& nome, double x1, double y1, double x2, double y2) {
  auto& d = b.Add<rpt::TRLDraw>(nome);
  d.DrawKind = rpt::TRLDraw::dkLine;
  d.SetBounds(x1, y1, x2 - x1, y2 - y1);
  return d;
}

inline rpt::TRLDraw& Quadro(rpt::TRLBand& b, const QString& nome, double esq, double topo, double larg, double alt) {
  auto& d = b.Add<rpt::TRLDraw>(nome);
  d.DrawKind = rpt::TRLDraw::dkRectangle;
  d.SetBounds(esq, topo, larg, alt);
  return d;
}

inline rpt::TRLMemo& Memo(rpt::TRLBand& b, const QString& nome, double esq, double topo, double larg, double alt,
                          const rpt::TRLFont& f, int tag, rpt::TRLAlignment a = rpt::taLeftJustify) {
  auto& m = b.Add<rpt::TRLMemo>(nome);
  m.Font = f;
  m.Tag = tag;
  m.Alignment = a;
  m.SetBounds(esq, topo, larg, alt);
  return m;
}

}  // namespace vvnLayouts::desenho
