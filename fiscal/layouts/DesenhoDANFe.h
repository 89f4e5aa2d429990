#pragma once
// The builders the A4 DANFE layouts design their bands with: fonts by
// character height in pixels, labels (sized to their text or of a fixed
// width), lines, frames and memos, each with its font role in the tag.
#include <QString>
#include <cmath>

#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/DesenhoFormulario.h"
#include "platform/report/RLReport.h"

namespace vvnLayouts::desenho {

// The font roles both A4 layouts keep in their controls' tags (each layout
// adds its own).
constexpr int kTagItem = 705;
constexpr int kTagDadosAdicionais = 20;
constexpr int kTagTitulo = 10;
constexpr int kTagBloco = 30;
constexpr int kTagRazaoSocial = 4;

inline rpt::TRLFont Fonte(double pixels, bool negrito = false, const QString& nome = QStringLiteral("Arial")) {
  return FontePorPixels(pixels, negrito, nome);
}

inline double AlturaFonte(const rpt::TRLFont& f) { return std::ceil(rpt::Metricas(f).height()); }

// A label as wide as its text (largura 0) or of that width; the lines,
// frames and memos are DesenhoFormulario.h's.
inline rpt::TRLLabel& Rotulo(rpt::TRLBand& b, const QString& nome, const QString& texto, double esq, double topo,
                             const rpt::TRLFont& f, int tag, rpt::TRLAlignment a = rpt::taLeftJustify,
                             double largura = 0) {
  return Texto(b, nome, texto, esq, topo, f, tag, a, largura);
}

}  // namespace vvnLayouts::desenho
